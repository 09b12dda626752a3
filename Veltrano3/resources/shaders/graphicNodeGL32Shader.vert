#version 150 core

const int FirstPen = 0;
const int LastPen = 32;
const int DefaultPen = 1;
const int InitialPen = FirstPen - 1;
const int PenCount = LastPen - FirstPen + 1;

in vec3 vertexPosition;
// x: pen number, y: vertex kind, z: 1 when selected.
in vec4 customVertex;

uniform mat4 joblinesModelViewProjection;
uniform mat4 joblinesModelView;
uniform vec4 color;
uniform vec4 highlightedColor;
uniform bool useHighlightedColor;
uniform mat4 extraTransformation;
uniform bool useExtraTransformation;
uniform vec4 superiorPenColor;
uniform bool useSuperiorPenColor;
uniform int lastVisibleVertex;
uniform vec4 standardPenColors[PenCount];
uniform int standardPenShow[PenCount];
uniform vec4 superiorPenMapColors[PenCount];
uniform int superiorPenMapUse[PenCount];

out vec4 gVertexPosition;
out vec4 gCustomVertex;
out vec4 gVertexColor;
flat out int gVertexShow;

void main()
{
    vec4 point = vec4(vertexPosition, 1.0);
    // Selected vertices follow the manipulation being previewed.
    if (int(customVertex.z) == 1 && useExtraTransformation)
        point = extraTransformation * point;

    int pen = int(customVertex.x);
    bool validPen = pen > InitialPen && pen < PenCount;

    if (useHighlightedColor)
        gVertexColor = highlightedColor;
    else if (useSuperiorPenColor)
        gVertexColor = superiorPenColor;
    else if (validPen)
        gVertexColor = superiorPenMapUse[pen] > 0 ? superiorPenMapColors[pen] : standardPenColors[pen];
    else
        gVertexColor = color;

    gVertexShow = validPen ? standardPenShow[pen] : 1;
    // Line-order animation: the drawing stops after the given vertex.
    if (lastVisibleVertex > -1 && gl_VertexID > lastVisibleVertex)
        gVertexShow = 0;

    gl_Position = joblinesModelViewProjection * point;
    gVertexPosition = joblinesModelView * point;
    gCustomVertex = customVertex;
}

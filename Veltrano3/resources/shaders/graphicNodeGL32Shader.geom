#version 150 core

const int VVT_UNDEFINED = 0;
const int VVT_SELECT_PEN = 1;
const int VVT_MOVE_TO = 2;
const int VVT_LINE_TO = 3;
const int VVT_DOT = 4;

layout(lines) in;
// LINES_AND_DOTS_ONLY leaves out the markers (start squares, end arrows,
// grips): a line with its two widening lines or a dot's diamond, 6 vertices
// at most. Mesa's software renderer reserves and walks max_vertices outputs
// for every line, so while no marker is shown the material draws with this
// variant.
#ifdef LINES_AND_DOTS_ONLY
layout(line_strip, max_vertices = 6) out;
#else
// Start square 5 + line 2 + two widening lines 4 + arrow 3 + two times four grip squares 40.
layout(line_strip, max_vertices = 54) out;
#endif

in vec4 gVertexPosition[];
in vec4 gCustomVertex[];
in vec4 gVertexColor[];
flat in int gVertexShow[];

out vec4 fVertexColor;

uniform mat4 projectionMatrix;
uniform mat4 viewportMatrix;
uniform mat4 inverseViewportMatrix;
uniform vec4 inactiveColor;
uniform vec4 selectedColor;
uniform bool useSelectedColor;
uniform bool useExtraTransformation;
uniform bool showGripHandles;
uniform vec4 lineStartPointsColor;
uniform bool lineStartPointsShow;
uniform int lineStartPointsSize;
uniform vec4 lineEndPointArrowsColor;
uniform bool lineEndPointArrowsShow;
uniform int lineEndPointArrowsLength;
uniform int lineEndPointArrowsWidth;

// Below this window length a line has no direction to point an arrow along.
const float minimumArrowLineLength = 0.001;

vec4 windowPosition(vec4 clip)
{
    return viewportMatrix * (clip / clip.w);
}

vec4 clipPosition(vec4 window, float w)
{
    return (inverseViewportMatrix * window) * w;
}

bool isSelected(int i)
{
    return useSelectedColor || int(gCustomVertex[i].z) == 1;
}

vec4 selectionColor(int i)
{
    if (isSelected(i))
        return useExtraTransformation ? inactiveColor : selectedColor;
    return gVertexColor[i];
}

void emitOutline(vec4 clip, vec2 offsets[5], vec4 colour)
{
    vec4 window = windowPosition(clip);
    fVertexColor = colour;
    for (int k = 0; k < 5; ++k) {
        gl_Position = clipPosition(vec4(window.xy + offsets[k], window.zw), clip.w);
        EmitVertex();
    }
    EndPrimitive();
}

void emitSquare(vec4 clip, float o, vec4 colour)
{
    vec2 offsets[5] = vec2[5](vec2(-o, -o), vec2(o, -o), vec2(o, o), vec2(-o, o), vec2(-o, -o));
    emitOutline(clip, offsets, colour);
}

void emitDiamond(vec4 clip, float o, vec4 colour)
{
    vec2 offsets[5] = vec2[5](vec2(-o, 0.0), vec2(0.0, -o), vec2(o, 0.0), vec2(0.0, o), vec2(-o, 0.0));
    emitOutline(clip, offsets, colour);
}

void emitGrip(vec4 clip, vec4 colour)
{
    for (int size = 1; size <= 4; ++size)
        emitSquare(clip, float(size), colour);
}

// A selected line is drawn three pixels wide: beside lines of a pen in a
// colour near the selection colour, only the width tells that it is selected.
void emitBeside(vec4 clipA, vec4 clipB, vec4 colour)
{
    vec4 windowA = windowPosition(clipA);
    vec4 windowB = windowPosition(clipB);
    vec2 along = windowB.xy - windowA.xy;
    float length2D = length(along);
    if (length2D < minimumArrowLineLength)
        return;
    vec2 normal = vec2(-along.y, along.x) / length2D;
    for (int side = -1; side <= 1; side += 2) {
        vec2 offset = normal * float(side);
        fVertexColor = colour;
        gl_Position = clipPosition(vec4(windowA.xy + offset, windowA.zw), clipA.w);
        EmitVertex();
        fVertexColor = colour;
        gl_Position = clipPosition(vec4(windowB.xy + offset, windowB.zw), clipB.w);
        EmitVertex();
        EndPrimitive();
    }
}

void main()
{
    if (gVertexShow[0] <= 0)
        return;

    vec4 clipA = projectionMatrix * gVertexPosition[0];
    vec4 clipB = projectionMatrix * gVertexPosition[1];
    int kindA = int(gCustomVertex[0].y);
    int kindB = int(gCustomVertex[1].y);

#ifndef LINES_AND_DOTS_ONLY
    if (kindA == VVT_MOVE_TO && lineStartPointsShow)
        emitSquare(clipA, float(lineStartPointsSize) / 2.0, lineStartPointsColor);
#endif

    if (kindA == VVT_MOVE_TO || kindA == VVT_LINE_TO) {
        // A line takes its start vertex's pen; it counts as selected only
        // when both ends are.
        bool selectedLine = isSelected(0) && isSelected(1);
        fVertexColor = selectedLine ? selectionColor(0) : gVertexColor[0];
        gl_Position = clipA;
        EmitVertex();
        gl_Position = clipB;
        EmitVertex();
        EndPrimitive();
        if (selectedLine)
            emitBeside(clipA, clipB, selectionColor(0));
    } else if (kindA == VVT_DOT) {
        emitDiamond(clipA, 1.5, selectionColor(0));
    }

#ifndef LINES_AND_DOTS_ONLY
    if (kindB == VVT_LINE_TO && lineEndPointArrowsShow) {
        // Measured in window pixels, so the arrow keeps its size at any zoom.
        vec4 windowA = windowPosition(clipA);
        vec4 windowB = windowPosition(clipB);
        vec3 direction = windowB.xyz - windowA.xyz;
        float length2D = sqrt(direction.x * direction.x + direction.y * direction.y);
        if (length2D >= minimumArrowLineLength) {
            direction /= length2D;
            float arrowLength = float(lineEndPointArrowsLength);
            float arrowWidth = float(lineEndPointArrowsWidth);
            vec4 base = vec4(windowB.xyz - direction * arrowLength, windowB.w);
            fVertexColor = lineEndPointArrowsColor;
            gl_Position = clipPosition(vec4(base.x - direction.y * arrowWidth, base.y + direction.x * arrowWidth, base.z, base.w), clipB.w);
            EmitVertex();
            gl_Position = clipPosition(vec4(windowB.x, windowB.y, base.z, base.w), clipB.w);
            EmitVertex();
            gl_Position = clipPosition(vec4(base.x + direction.y * arrowWidth, base.y - direction.x * arrowWidth, base.z, base.w), clipB.w);
            EmitVertex();
            EndPrimitive();
        }
    }

    if (showGripHandles) {
        if (kindA == VVT_MOVE_TO || kindA == VVT_DOT)
            emitGrip(clipA, selectionColor(0));
        if (kindB == VVT_LINE_TO)
            emitGrip(clipB, selectionColor(1));
    }
#endif
}

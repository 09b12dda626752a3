#version 150 core

layout(lines) in;
layout(line_strip, max_vertices = 24) out;

in vec4 vertexColor[];
out vec4 color;

uniform mat4 projectionMatrix;
uniform mat4 viewportMatrix;
uniform mat4 inverseViewportMatrix;
uniform bool lineEndPointArrowsShow;
uniform int lineEndPointArrowsLength;
uniform int lineEndPointArrowsWidth;

// Below this window length a segment has no direction to point an arrow along.
const float minimumArrowSegmentLength = 0.001;

void main()
{
    vec4 start = projectionMatrix * gl_in[0].gl_Position;
    vec4 end = projectionMatrix * gl_in[1].gl_Position;

    gl_Position = start;
    color = vertexColor[0];
    EmitVertex();
    gl_Position = end;
    color = vertexColor[1];
    EmitVertex();
    EndPrimitive();

    if (!lineEndPointArrowsShow)
        return;

    // The arrow is measured in window pixels, so it keeps its size at any zoom.
    vec4 windowStart = viewportMatrix * (start / start.w);
    vec4 windowEnd = viewportMatrix * (end / end.w);
    vec3 direction = windowEnd.xyz - windowStart.xyz;
    float length2D = sqrt(direction.x * direction.x + direction.y * direction.y);
    if (!(length2D >= minimumArrowSegmentLength))
        return;
    direction /= length2D;

    float arrowLength = float(lineEndPointArrowsLength);
    float arrowWidth = float(lineEndPointArrowsWidth);
    vec4 base = vec4(windowEnd.xyz - direction * arrowLength, windowEnd.w);

    color = vertexColor[1];
    gl_Position = (inverseViewportMatrix * vec4(base.x - direction.y * arrowWidth, base.y + direction.x * arrowWidth, base.z, base.w)) * end.w;
    EmitVertex();
    gl_Position = (inverseViewportMatrix * vec4(windowEnd.x, windowEnd.y, base.z, base.w)) * end.w;
    EmitVertex();
    gl_Position = (inverseViewportMatrix * vec4(base.x + direction.y * arrowWidth, base.y - direction.x * arrowWidth, base.z, base.w)) * end.w;
    EmitVertex();
    EndPrimitive();
}

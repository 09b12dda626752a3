#version 150 core

// One segment of the chartSample strip as a line per enabled channel.
layout(lines) in;
layout(line_strip, max_vertices = 6) out;

in vec4 chartSample[];
out vec4 color;

uniform mat4 modelViewProjection;
uniform uint channelMask;
uniform vec4 channel1Color;
uniform vec4 channel2Color;
uniform vec4 channel3Color;

void line(float v0, float v1, vec4 c)
{
    color = c;
    gl_Position = modelViewProjection * vec4(chartSample[0].x, v0, 0.0, 1.0);
    EmitVertex();
    color = c;
    gl_Position = modelViewProjection * vec4(chartSample[1].x, v1, 0.0, 1.0);
    EmitVertex();
    EndPrimitive();
}

void main()
{
    if ((channelMask & 1u) != 0u)
        line(chartSample[0].y, chartSample[1].y, channel1Color);
    if ((channelMask & 2u) != 0u)
        line(chartSample[0].z, chartSample[1].z, channel2Color);
    if ((channelMask & 4u) != 0u)
        line(chartSample[0].w, chartSample[1].w, channel3Color);
}

#version 150 core

// One segment of the sample strip as a line per enabled channel.
layout(lines) in;
layout(line_strip, max_vertices = 6) out;

in vec4 sample[];
out vec4 color;

uniform mat4 modelViewProjection;
uniform uint channelMask;
uniform vec4 channel1Color;
uniform vec4 channel2Color;
uniform vec4 channel3Color;

void line(float v0, float v1, vec4 c)
{
    color = c;
    gl_Position = modelViewProjection * vec4(sample[0].x, v0, 0.0, 1.0);
    EmitVertex();
    color = c;
    gl_Position = modelViewProjection * vec4(sample[1].x, v1, 0.0, 1.0);
    EmitVertex();
    EndPrimitive();
}

void main()
{
    if ((channelMask & 1u) != 0u)
        line(sample[0].y, sample[1].y, channel1Color);
    if ((channelMask & 2u) != 0u)
        line(sample[0].z, sample[1].z, channel2Color);
    if ((channelMask & 4u) != 0u)
        line(sample[0].w, sample[1].w, channel3Color);
}

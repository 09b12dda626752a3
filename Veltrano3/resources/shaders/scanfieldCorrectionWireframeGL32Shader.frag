#version 150 core

in vec4 sampleColor;

out vec4 fragColor;

void main()
{
    fragColor = sampleColor;
}

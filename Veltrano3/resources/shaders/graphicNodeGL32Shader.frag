#version 150 core

in vec4 fVertexColor;

out vec4 fragColor;

void main()
{
    fragColor = fVertexColor;
}

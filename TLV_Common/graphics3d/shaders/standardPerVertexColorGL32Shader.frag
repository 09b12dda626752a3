#version 150 core

in vec4 theVertexColor;

out vec4 fragColor;

void main()
{
    fragColor = theVertexColor;
}

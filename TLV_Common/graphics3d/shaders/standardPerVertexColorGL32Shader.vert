#version 150 core

in vec3 vertexPosition;
in vec4 vertexColor;

out vec4 theVertexColor;

uniform mat4 modelViewProjection;

void main()
{
    theVertexColor = vertexColor;
    gl_Position = modelViewProjection * vec4(vertexPosition, 1.0);
}

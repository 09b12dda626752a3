#version 150 core

in vec3 vertexPosition;
in vec4 vertexTexCoord;

uniform mat4 modelViewProjection;

out vec2 texCoord;

void main()
{
    texCoord = vertexTexCoord.st;
    gl_Position = modelViewProjection * vec4(vertexPosition, 1.0);
}

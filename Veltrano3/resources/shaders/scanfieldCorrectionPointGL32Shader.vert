#version 150 core

in vec3 vertexPosition;

uniform mat4 modelViewProjection;

// The geometry stage places its marks and lines from the clip position.
out vec4 clipPosition;

void main()
{
    clipPosition = modelViewProjection * vec4(vertexPosition, 1.0);
}

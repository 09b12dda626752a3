#version 150 core

in vec3 vertexPosition;
in uint customUInt32Value;

uniform mat4 modelViewProjection;

flat out uint gSignalValue;

void main()
{
    gSignalValue = customUInt32Value;
    gl_Position = modelViewProjection * vec4(vertexPosition, 1.0);
}

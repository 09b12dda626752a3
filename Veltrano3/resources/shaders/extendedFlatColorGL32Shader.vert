#version 150 core

in vec3 vertexPosition;

// Supplied by the owner instead of the matrix Qt3D derives from a transform.
uniform mat4 joblinesModelViewProjection;

void main()
{
    gl_Position = joblinesModelViewProjection * vec4(vertexPosition, 1.0);
}

#version 150 core

// Vertices in window pixels, origin bottom left; the offset moves the quad
// into the chosen corner of the viewport.
in vec3 vertexPosition;
in vec4 vertexTexCoord;

uniform mat4 viewportMatrix;
uniform mat4 modelViewProjection;
uniform int imageWidth;
uniform int imageHeight;
uniform int imagePosition;

out vec2 texCoord;

void main()
{
    float viewportWidth = 2.0 * viewportMatrix[0][0];
    float viewportHeight = 2.0 * viewportMatrix[1][1];
    vec2 offset;
    if (imagePosition == 1)
        offset = vec2(viewportWidth - float(imageWidth), viewportHeight - float(imageHeight));
    else if (imagePosition == 2)
        offset = vec2(0.0, viewportHeight - float(imageHeight));
    else if (imagePosition == 3)
        offset = vec2(0.0, 0.0);
    else
        offset = vec2(viewportWidth - float(imageWidth), 0.0);
    texCoord = vertexTexCoord.st;
    gl_Position = modelViewProjection * vec4(vertexPosition.xy + offset, vertexPosition.z, 1.0);
}

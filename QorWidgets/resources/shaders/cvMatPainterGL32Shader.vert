#version 150 core

in vec3 vertex;
in vec3 normal;
in vec2 texCoord;

uniform int fitToWindow;
uniform vec2 windowSize;
uniform vec2 imageSize;
uniform mat4 projection;

out vec2 texc;

void main()
{
    vec2 corner = vertex.xy;
    vec2 position;
    texc = texCoord;
    if (fitToWindow != 0) {
        if (abs(imageSize.x) < 0.00001 || abs(imageSize.y) < 0.00001) {
            position = corner * windowSize;
        } else {
            float fittedWidth = windowSize.y * imageSize.x / imageSize.y;
            if (fittedWidth <= windowSize.x) {
                position = vec2(corner.x * fittedWidth + (windowSize.x - fittedWidth) / 2.0,
                                corner.y * windowSize.y);
            } else {
                float fittedHeight = windowSize.x * imageSize.y / imageSize.x;
                position = vec2(corner.x * windowSize.x,
                                corner.y * fittedHeight + (windowSize.y - fittedHeight) / 2.0);
            }
        }
    } else {
        // Each axis alone: a larger image shows the part from its start that fits.
        if (imageSize.x > windowSize.x) {
            position.x = corner.x * windowSize.x;
            texc.x = texCoord.x * windowSize.x / imageSize.x;
        } else {
            position.x = corner.x * imageSize.x;
        }
        if (imageSize.y > windowSize.y) {
            position.y = corner.y * windowSize.y;
            texc.y = texCoord.y * windowSize.y / imageSize.y;
        } else {
            position.y = corner.y * imageSize.y;
        }
    }
    gl_Position = projection * vec4(position, 0.0, 1.0);
}

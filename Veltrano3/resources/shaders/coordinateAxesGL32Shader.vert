#version 150 core

in vec3 vertexPosition;
in vec4 customVertex;
in vec4 vertexColor;

// The viewport camera's: eye coordinates are window pixels.
uniform mat4 viewProjectionMatrix;
uniform float lineLength;
uniform float halfWidth;
uniform float halfHeight;
uniform float distance;
uniform mat4 orientation;

out vec4 color;

void main()
{
    mat4 rotation = orientation;
    rotation[3] = vec4(0.0, 0.0, 0.0, 1.0);
    // Letter vertices carry their axis end; line vertices carry zero.
    bool letter = customVertex.x + customVertex.y + customVertex.z > 0.5;
    vec4 p = vec4(vertexPosition, 1.0);
    if (!letter)
        p = rotation * p;
    p.xy += vec2(lineLength + 2.0 * distance);
    if (letter) {
        vec4 end = rotation * vec4(customVertex.xyz, 0.0);
        p.xy += vec2(end.x + distance + halfWidth, end.y + distance + halfHeight);
    }
    color = vertexColor;
    gl_Position = viewProjectionMatrix * p;
}

#version 150 core

// x and y of the position, the temperature in w.
in vec4 customVertex;

uniform mat4 modelViewProjection;
uniform float startTemperature;
uniform float endTemperature;
uniform vec4 startColor;
uniform vec4 endColor;

out vec4 vertexColor;

void main()
{
    gl_Position = modelViewProjection * vec4(customVertex.x, customVertex.y, 0.0, 1.0);

    // The colours stay in place when the range is given backwards: the lower
    // temperature always maps to startColor.
    float lowest = min(startTemperature, endTemperature);
    float highest = max(startTemperature, endTemperature);
    float position = 0.5;
    if (abs(highest - lowest) > 0.00001)
        position = (customVertex.w - lowest) / (highest - lowest);
    position = clamp(position, 0.0, 1.0);
    vertexColor = (1.0 - position) * startColor + position * endColor;
}

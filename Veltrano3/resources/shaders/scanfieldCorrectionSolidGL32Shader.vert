#version 150 core

in vec3 vertexPosition;

uniform mat4 modelViewProjection;
uniform float zmin;
uniform float zmax;

out vec4 vertexColor;

// Five bands of width 0.2 from magenta over red, yellow, green and cyan to
// blue. Heights outside 0 ... 1 extrapolate the first or last band.
vec3 bandColor(float t)
{
    if (t <= 0.2)
        return mix(vec3(1.0, 0.0, 1.0), vec3(1.0, 0.0, 0.0), (t - 0.0) / 0.2);
    if (t <= 0.4)
        return mix(vec3(1.0, 0.0, 0.0), vec3(1.0, 1.0, 0.0), (t - 0.2) / 0.2);
    if (t <= 0.6)
        return mix(vec3(1.0, 1.0, 0.0), vec3(0.0, 1.0, 0.0), (t - 0.4) / 0.2);
    if (t <= 0.8)
        return mix(vec3(0.0, 1.0, 0.0), vec3(0.0, 1.0, 1.0), (t - 0.6) / 0.2);
    return mix(vec3(0.0, 1.0, 1.0), vec3(0.0, 0.0, 1.0), (t - 0.8) / 0.2);
}

void main()
{
    gl_Position = modelViewProjection * vec4(vertexPosition, 1.0);
    float t = 0.5;
    if (abs(zmax - zmin) > 0.00001)
        t = (vertexPosition.z - zmin) / (zmax - zmin);
    vertexColor = vec4(bandColor(t), 1.0);
}

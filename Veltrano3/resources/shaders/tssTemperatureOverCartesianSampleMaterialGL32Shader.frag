#version 150 core

in vec4 vertexColor;

out vec4 fragColor;

void main()
{
    vec2 fromCentre = gl_PointCoord * 2.0 - vec2(1.0);
    if (dot(fromCentre, fromCentre) > 1.0)
        discard;
    fragColor = vertexColor;
}

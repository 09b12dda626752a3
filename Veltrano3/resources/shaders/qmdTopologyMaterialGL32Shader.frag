#version 150 core

in vec4 vertexColor;

out vec4 fragColor;

void main()
{
    // Round points: the corners of the point's square stay transparent.
    vec2 fromCentre = gl_PointCoord - vec2(0.5);
    if (dot(fromCentre, fromCentre) >= 0.25)
        fragColor = vec4(vertexColor.rgb, 0.0);
    else
        fragColor = vertexColor;
}

#version 150 core

// Samples (x, c1, c2, c3) go to the geometry stage untransformed: it projects
// each channel itself.
in vec4 customVertex;
out vec4 chartSample;

void main()
{
    chartSample = customVertex;
}

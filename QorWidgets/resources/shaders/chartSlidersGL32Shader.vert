#version 150 core

// (position, type, selectable, selected) and the slider's own colour.
in vec4 customVertex;
in vec4 vertexColor;
out vec4 slider;
out vec4 sliderColor;

void main()
{
    slider = customVertex;
    sliderColor = vertexColor;
}

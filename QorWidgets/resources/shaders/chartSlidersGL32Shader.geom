#version 150 core

// Each slider point becomes a line across the whole viewport.
layout(points) in;
layout(line_strip, max_vertices = 2) out;

in vec4 slider[];
in vec4 sliderColor[];
out vec4 color;

uniform mat4 modelViewProjection;
uniform vec4 selectedColor;

void main()
{
    float p = slider[0].x;
    int type = int(slider[0].y);
    bool selectable = slider[0].z != 0.0;
    bool selected = slider[0].w != 0.0;
    vec4 c = (selectable && selected) ? selectedColor : sliderColor[0];
    if (type == 1) {
        float x = (modelViewProjection * vec4(p, 0.0, 0.0, 1.0)).x;
        color = c;
        gl_Position = vec4(x, -1.0, 0.0, 1.0);
        EmitVertex();
        color = c;
        gl_Position = vec4(x, 1.0, 0.0, 1.0);
        EmitVertex();
        EndPrimitive();
    } else if (type == 2) {
        float y = (modelViewProjection * vec4(0.0, p, 0.0, 1.0)).y;
        color = c;
        gl_Position = vec4(-1.0, y, 0.0, 1.0);
        EmitVertex();
        color = c;
        gl_Position = vec4(1.0, y, 0.0, 1.0);
        EmitVertex();
        EndPrimitive();
    }
}

#version 150 core

// The plane arrives as triangle strips, one per pair of rows j, j + 1, each
// listing for every column the sample of row j + 1, then that of row j. Row
// and column follow from the primitive number, and each sample is marked by
// exactly one triangle.
layout(triangles) in;
layout(line_strip, max_vertices = 10) out;

in vec4 clipPosition[];
out vec4 sampleColor;

uniform mat4 viewportMatrix;
uniform mat4 inverseViewportMatrix;
uniform vec4 color;
uniform vec4 selectedColor;
uniform int xDim;
uniform int yDim;
uniform int xSelected;
uniform int ySelected;
uniform int sampleStyle;

// One vertex 'offset' window pixels away from clip position c, so the marks
// keep their size at any zoom and depth.
void emitAt(vec4 c, vec2 offset)
{
    vec4 windowPosition = viewportMatrix * (c / c.w);
    gl_Position = (inverseViewportMatrix * (windowPosition + vec4(offset, 0.0, 0.0))) * c.w;
    EmitVertex();
}

void markSample(vec4 c, int number)
{
    int row = number / xDim;
    int column = number - row * xDim;
    sampleColor = (row == ySelected && column == xSelected) ? selectedColor : color;
    if (sampleStyle == 0) {
        emitAt(c, vec2(-1.5, 0.0));
        emitAt(c, vec2(0.0, -1.5));
        emitAt(c, vec2(1.5, 0.0));
        emitAt(c, vec2(0.0, 1.5));
        emitAt(c, vec2(-1.5, 0.0));
        EndPrimitive();
    } else {
        emitAt(c, vec2(-4.0, 0.0));
        emitAt(c, vec2(4.0, 0.0));
        EndPrimitive();
        emitAt(c, vec2(0.0, -4.0));
        emitAt(c, vec2(0.0, 4.0));
        EndPrimitive();
    }
}

void main()
{
    int perStrip = 2 * (xDim - 1);
    if (perStrip < 1 || yDim < 2)
        return;
    int strip = gl_PrimitiveIDIn / perStrip;
    int k = gl_PrimitiveIDIn - strip * perStrip;
    bool odd = (k - (k / 2) * 2) == 1;
    if (k != 0 && !odd)
        return;
    int column = (k + 1) / 2;
    // Row 0 is only the lower row of the first strip.
    if (strip == 0) {
        if (k == 0)
            markSample(clipPosition[1], 0);
        else
            markSample(clipPosition[2], column);
    }
    markSample(clipPosition[0], (strip + 1) * xDim + column);
}

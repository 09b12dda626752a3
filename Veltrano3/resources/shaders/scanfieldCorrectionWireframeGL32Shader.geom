#version 150 core

// The plane arrives as triangle strips like for the point program. Each
// lattice edge along a row or a column is drawn by exactly one triangle; the
// diagonals of the strips never.
layout(triangles) in;
layout(line_strip, max_vertices = 5) out;

in vec4 clipPosition[];
out vec4 sampleColor;

uniform vec4 color;
uniform int xDim;
uniform int yDim;

void emitVertex(int i)
{
    gl_Position = clipPosition[i];
    sampleColor = color;
    EmitVertex();
}

void main()
{
    int perStrip = 2 * (xDim - 1);
    if (perStrip < 1 || yDim < 2)
        return;
    int strip = gl_PrimitiveIDIn / perStrip;
    int k = gl_PrimitiveIDIn - strip * perStrip;
    bool odd = (k - (k / 2) * 2) == 1;
    int lastStripStart = perStrip * (yDim - 2);

    if (k == 0) {
        // The edge at column 0 between the strip's rows.
        emitVertex(0);
        emitVertex(1);
        EndPrimitive();
    } else if (odd) {
        // The lower row's edge from column m to m + 1, then up column m + 1.
        emitVertex(1);
        emitVertex(2);
        emitVertex(0);
        EndPrimitive();
    }
    if (!odd && gl_PrimitiveIDIn >= lastStripStart) {
        // The top row's edges, drawn by the last strip only.
        emitVertex(0);
        emitVertex(2);
        EndPrimitive();
    }
}

#pragma once

#include <QVector>
#include <QtGlobal>

// Boxes around parts of a line geometry, in the geometry's own coordinates,
// with which a pick skips the parts that its ray passes far from. They are
// built from the positions and kinds only, so selection changes keep them.
struct CPickingBounds
{
    enum BoxState : quint8
    {
        // Nothing in the part can be measured.
        Empty,
        Bounded,
        // The part must always be walked: a coordinate that is not finite, or
        // a first line end measured from the walk's start point.
        Unbounded
    };

    struct Box
    {
        float minimum[3];
        float maximum[3];
        BoxState state;
        // The last vertex of kind 2, 3 or 4 in a vertex block, -1 when none:
        // the walk's state after a skipped block.
        int lastLineVertex;
        // A vertex block's vertices [first, end).
        int first;
        int end;
    };

    // Vertex blocks tile the vertices that have a position and a custom
    // vertex. A block starts at every move or dot, whose measurement needs no
    // vertex before it, so that a block holds one path where paths are short;
    // a longer path is cut every BlockSize vertices.
    static constexpr int BlockSize = 64;

    // One box per segment, over the positions of the valid indices of its
    // index range.
    QVector<Box> strips;
    // One box per vertex block, over its vertices of kind 2, 3 and 4 and, for
    // a block that begins inside a path, the last such vertex before it.
    QVector<Box> blocks;

    // What the boxes were built from.
    quint64 generation = 0;
    int vertexCount = -1;
    int customVertexCount = -1;
    int indexCount = -1;
    int segmentCount = -1;
};

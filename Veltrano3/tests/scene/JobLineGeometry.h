#pragma once

#include "Veltrano3/scene/ExtendedComponentSceneNode.h"

#include <QVector3D>
#include <QVector4D>
#include <QVector>
#include <QWriteLocker>

// Job-line geometries written as (position, kind) lists, built the way the
// job-line decoder builds them: a move (2) starts a strip, a line end (3)
// continues it, a dot (4) is a strip holding its index twice, and a hidden
// vertex (kind below 2) gets no index.
struct JobLineVertex
{
    QVector3D position;
    int kind;
};

inline void buildJobLines(CExtendedComponentSceneNode& node, const QVector<JobLineVertex>& vertices)
{
    node.clearGeometry();
    QWriteLocker locker(node.geometryLock());
    node.beginAppend();
    uint next = uint(node.vertices().size());
    for (const JobLineVertex& vertex : vertices) {
        if (vertex.kind == 2 || vertex.kind == 4)
            node.newSegment();
        if (vertex.kind >= 2)
            node.addIndex(next);
        if (vertex.kind == 4)
            node.addIndex(next);
        node.addVertex(vertex.position);
        node.addCustomVertex(QVector4D(1.0f, float(vertex.kind), 0.0f, 0.0f));
        ++next;
    }
    node.endAppend();
}

/*
 * Copies the samples of a loaded grid into scene nodes, as indexed triangle strips for a
 * horizontal plane and as line strips for a vertical one. Both functions hold the node's geometry
 * write lock until they return and open a new segment before the indices of each strip.
 */
#include "Veltrano3/wizard/viewer/ScanfieldCorrectionPlaneGeometry.h"

#include "Veltrano3/scene/GraphicComponentSceneNode.h"
#include "Veltrano3/wizard/viewer/ScanfieldCorrectionGridState.h"

namespace ScanfieldCorrectionPlaneGeometry {

void fillHorizontalPlane(CGraphicComponentSceneNode* node, const CScanfieldCorrectionGridState& grid, int z)
{
    QWriteLocker locker(node->geometryLock());
    // The strips name vertices by position counted from 0, so the node must hold none before this
    // loop.
    for (const QVector3D& sample : grid.horizontalPlane(z))
        node->addVertex(sample);
    node->beginAppend();
    const QVector<QVector<uint>> strips = grid.horizontalPlaneStrips();
    for (const QVector<uint>& strip : strips) {
        node->newSegment();
        for (const uint index : strip)
            node->addIndex(index);
    }
    node->endAppend();
}

void fillVerticalPlane(CGraphicComponentSceneNode* node, const QVector<QVector<QVector3D>>& polylines)
{
    QWriteLocker locker(node->geometryLock());
    node->beginAppend();
    for (const QVector<QVector3D>& polyline : polylines) {
        node->newSegment();
        for (const QVector3D& sample : polyline)
            node->addIndexedVertex(sample);
    }
    node->endAppend();
    node->setPrimitiveType(Qt3DRender::QGeometryRenderer::LineStrip);
}

} // namespace ScanfieldCorrectionPlaneGeometry

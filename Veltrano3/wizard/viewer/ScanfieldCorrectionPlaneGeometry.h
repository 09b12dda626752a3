#pragma once

#include <QVector3D>
#include <QVector>

class CGraphicComponentSceneNode;
class CScanfieldCorrectionGridState;

// Fill plane nodes from a loaded grid, under each node's geometry lock; the
// caller clears the geometry before and commits it after.
namespace ScanfieldCorrectionPlaneGeometry {

// The samples of plane z as vertices (vertex y * xCount + x) and the
// triangle strips over them, each started with the restart index.
void fillHorizontalPlane(CGraphicComponentSceneNode* node, const CScanfieldCorrectionGridState& grid, int z);

// One line strip per polyline (a column's or a row's samples on each plane).
void fillVerticalPlane(CGraphicComponentSceneNode* node, const QVector<QVector<QVector3D>>& polylines);

} // namespace ScanfieldCorrectionPlaneGeometry

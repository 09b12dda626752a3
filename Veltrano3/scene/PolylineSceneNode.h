#pragma once

#include "Veltrano3/scene/GraphicComponentSceneNode.h"

#include <QList>
#include <QVector3D>

class CStandardFlatColorMaterial;

// An open line strip in one flat colour through a list of points (the
// selection frame's rubber band). Every effective setPoints rebuilds and
// commits the geometry at once.
class CPolylineSceneNode : public CGraphicComponentSceneNode
{
    Q_OBJECT

public:
    CPolylineSceneNode(Qt3DCore::QNode* parent, QObject* owner);
    ~CPolylineSceneNode() override;

    // Nothing happens for the stored list (exactly equal points; NaN never is).
    void setPoints(const QList<QVector3D>& points);
    void clearPoints();
    // Ignored off the application's thread.
    void setColor(const QColor& color);

    void updateGeometry() override;

private:
    CStandardFlatColorMaterial* m_material = nullptr;
    QList<QVector3D> m_points;
};

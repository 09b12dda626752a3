#pragma once

#include "Veltrano3/scene/GraphicComponentSceneNode.h"

#include <QColor>
#include <QVector3D>

class CCoordinateAxesMaterial;

// The small axis cross in a window corner, built in pixels once; the material
// places it and turns it with the camera. The 2D cross is black and never turns.
class CCoordinateAxes2DSceneNode : public CGraphicComponentSceneNode
{
    Q_OBJECT

public:
    CCoordinateAxes2DSceneNode(Qt3DCore::QNode* parent, QObject* owner);
    ~CCoordinateAxes2DSceneNode() override;

    CCoordinateAxesMaterial* material() const { return m_material; }
    void updateGeometry() override;

private:
    CCoordinateAxesMaterial* m_material = nullptr;
    float m_lineLength = 24.0f;
    float m_halfWidth = 2.4f;
    float m_halfHeight = 3.4f;
    float m_distance = 2.0f;
    QColor m_lineColor = Qt::black;
    QVector3D m_origin;
    QVector3D m_xEnd;
    QVector3D m_yEnd;
};

// The 3D cross: X, Y and Z in the axis colours, turned by the orientation the
// view hands it.
class CCoordinateAxes3DSceneNode : public CGraphicComponentSceneNode
{
    Q_OBJECT

public:
    CCoordinateAxes3DSceneNode(Qt3DCore::QNode* parent, QObject* owner);
    ~CCoordinateAxes3DSceneNode() override;

    CCoordinateAxesMaterial* material() const { return m_material; }
    void setOrientation(const QMatrix4x4& orientation);
    void updateGeometry() override;

private:
    CCoordinateAxesMaterial* m_material = nullptr;
    float m_lineLength = 24.0f;
    float m_halfWidth = 2.4f;
    float m_halfHeight = 3.4f;
    float m_distance = 2.0f;
    QVector3D m_origin;
    QVector3D m_xEnd;
    QVector3D m_yEnd;
    QVector3D m_zEnd;
};

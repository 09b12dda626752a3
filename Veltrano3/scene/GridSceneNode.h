#pragma once

#include "Veltrano3/scene/PageDataExtendedSceneNode.h"

#include <QVector3D>

class CStandardPerVertexColorMaterial;

// The grid on the first page: minor lines at the view's minor grid step and
// major lines every grid subdivision, generated only where they cross the
// view frustum inside the page. Redrawn on every change of the page data, of
// the view's grid dimensions and of the grid colour.
class CGridSceneNode : public CPageDataExtendedSceneNode
{
    Q_OBJECT

public:
    CGridSceneNode(Qt3DCore::QNode* parent, QObject* owner);
    ~CGridSceneNode() override;

    void createConnections();
    void updateGridDimensions();
    void updateGeometry() override;

    QVector3D corner(int index) const;

public slots:
    void process_veltranoOptionsVeShowGridChanged();
    void process_veltranoOptionsGridColorChanged();
    void process_pageDataChanged(QObject* sender) override;
    void process_gridDimensionsChanged(QObject* sender);

private:
    void buildGridLines();

    CStandardPerVertexColorMaterial* m_material = nullptr;
    QMetaObject::Connection m_gridDimensionsConnection;
    QVector3D m_corner0;
    QVector3D m_corner1;
    QVector3D m_corner2;
    QVector3D m_corner3;
};

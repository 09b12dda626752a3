#pragma once

#include "Veltrano3/scene/GraphicComponentSceneNode.h"

class CStandardFlatColorMaterial;

// One column or row of the correction grid across all Z planes, drawn as one
// polyline per plane in a flat colour.
class CSfcVerticalPlaneSceneNode : public CGraphicComponentSceneNode
{
    Q_OBJECT

public:
    CSfcVerticalPlaneSceneNode(Qt3DCore::QNode* parent, QObject* owner);
    ~CSfcVerticalPlaneSceneNode() override;

    int planeIndex() const { return m_planeIndex; }
    void setPlaneIndex(int index) { m_planeIndex = index; }
    CStandardFlatColorMaterial* material() const { return m_material; }

private:
    int m_planeIndex = 0;
    CStandardFlatColorMaterial* m_material = nullptr;
};

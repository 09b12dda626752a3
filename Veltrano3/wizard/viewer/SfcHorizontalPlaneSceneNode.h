#pragma once

#include "Veltrano3/scene/GraphicComponentSceneNode.h"

namespace Qt3DRender {
class QMaterial;
}

class CScanfieldCorrectionPointMaterial;
class CScanfieldCorrectionSolidMaterial;
class CScanfieldCorrectionWireframeMaterial;

// One Z plane of the correction grid: its samples as vertices, drawn through
// triangle strips as dots or crosses, a wireframe or a solid surface. Owns one
// material of each look and attaches the one of the view style. Starts
// disabled with no material attached.
class CSfcHorizontalPlaneSceneNode : public CGraphicComponentSceneNode
{
    Q_OBJECT

public:
    CSfcHorizontalPlaneSceneNode(Qt3DCore::QNode* parent, QObject* owner);
    ~CSfcHorizontalPlaneSceneNode() override;

    int planeIndex() const { return m_planeIndex; }
    void setPlaneIndex(int index) { m_planeIndex = index; }
    int viewStyle() const { return m_viewStyle; }

    // 0 dots, 1 crosses (any other value too), 2 wireframe, 3 solid.
    void setViewStyle(int style);

    CScanfieldCorrectionPointMaterial* pointMaterial() const { return m_pointMaterial; }
    CScanfieldCorrectionWireframeMaterial* wireframeMaterial() const { return m_wireframeMaterial; }
    CScanfieldCorrectionSolidMaterial* solidMaterial() const { return m_solidMaterial; }

private:
    Qt3DRender::QMaterial* materialOfStyle(int style) const;

    int m_planeIndex = 0;
    int m_viewStyle = -1;
    CScanfieldCorrectionPointMaterial* m_pointMaterial = nullptr;
    CScanfieldCorrectionWireframeMaterial* m_wireframeMaterial = nullptr;
    CScanfieldCorrectionSolidMaterial* m_solidMaterial = nullptr;
};

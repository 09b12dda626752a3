#pragma once

#include "Veltrano3/scene/GraphicComponentSceneNode.h"

class CStandardFlatColorMaterial;

// The viewer's reference cube: an 11 x 11 line grid on the faces x = -100,
// y = +100 and z = -100 of the cube -100 ... 100 that the grid's percent
// values span, in light grey.
class CScanfieldCorrectionGrid : public CGraphicComponentSceneNode
{
    Q_OBJECT

public:
    CScanfieldCorrectionGrid(Qt3DCore::QNode* parent, QObject* owner);
    ~CScanfieldCorrectionGrid() override;

    CStandardFlatColorMaterial* material() const { return m_material; }

public slots:
    void updateGeometry() override;

private:
    CStandardFlatColorMaterial* m_material = nullptr;
};

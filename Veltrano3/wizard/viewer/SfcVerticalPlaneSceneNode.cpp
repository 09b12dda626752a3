/*
 * Gives a grid plane one flat blue material for its whole life, attached in the constructor and
 * detached in the destructor while it still exists.
 */
#include "Veltrano3/wizard/viewer/SfcVerticalPlaneSceneNode.h"

#include "TLV_Common/graphics3d/StandardFlatColorMaterial.h"

CSfcVerticalPlaneSceneNode::CSfcVerticalPlaneSceneNode(Qt3DCore::QNode* parent, QObject* owner)
    : CGraphicComponentSceneNode(parent, owner)
    , m_material(new CStandardFlatColorMaterial(this))
{
    m_material->init();
    m_material->setColor(QColor(Qt::blue));
    addComponent(m_material);
}

CSfcVerticalPlaneSceneNode::~CSfcVerticalPlaneSceneNode()
{
    removeComponent(m_material);
}

#include "Veltrano3/scene/MoveRectSceneNode.h"

#include "TLV_Common/graphics3d/StandardPerVertexColorMaterial.h"
#include "TLV_Common/options/BooleanOption.h"
#include "TLV_Common/options/ColorOption.h"
#include "Veltrano3/scene/PageData.h"
#include "Veltrano3/shell/VeltranoLifetimeManager.h"
#include "Veltrano3/shell/VeltranoOptions.h"

CMoveRectSceneNode::CMoveRectSceneNode(Qt3DCore::QNode* parent, QObject* owner)
    : CPageDataExtendedSceneNode(parent, owner)
    , m_material(new CStandardPerVertexColorMaterial())
{
    if (CVeltranoOptions* options = CVeltranoLifetimeManager::getOptions()) {
        connect(options->getVectorEditorPageMoveRectShow(), &TLV_Common::CBooleanOption::valueChanged, this,
                &CMoveRectSceneNode::process_veltranoOptionsMoveRectShowChanged);
        connect(options->getVectorEditorPageMoveRectColor(), &TLV_Common::CColorOption::valueChanged, this,
                &CMoveRectSceneNode::process_veltranoOptionsMoveRectColorChanged);
    }
    m_material->init();
    addComponent(m_material);
}

CMoveRectSceneNode::~CMoveRectSceneNode()
{
    removeComponent(m_material);
    if (CVeltranoOptions* options = CVeltranoLifetimeManager::getOptions()) {
        disconnect(options->getVectorEditorPageMoveRectShow(), nullptr, this, nullptr);
        disconnect(options->getVectorEditorPageMoveRectColor(), nullptr, this, nullptr);
    }
}

void CMoveRectSceneNode::updateGeometry()
{
    clearGeometry();
    CVeltranoOptions* options = CVeltranoLifetimeManager::getOptions();
    if (!pageData() || !options)
        return;
    buildHeadOutlines([](CHeadProperties* head) { return head->scaledMarkFieldRect(); },
                      options->getVectorEditorPageMoveRectShow()->getValue(),
                      options->getVectorEditorPageMoveRectColor()->getValue(), QStringLiteral("Move rect"));
}

void CMoveRectSceneNode::process_veltranoOptionsMoveRectShowChanged(QObject*, bool, bool)
{
    updateGeometry();
    commitGeometry();
}

void CMoveRectSceneNode::process_veltranoOptionsMoveRectColorChanged(QObject*, QColor, QColor)
{
    updateGeometry();
    commitGeometry();
}

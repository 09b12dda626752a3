#include "Veltrano3/scene/ClipRectSceneNode.h"

#include "TLV_Common/graphics3d/StandardPerVertexColorMaterial.h"
#include "TLV_Common/options/BooleanOption.h"
#include "TLV_Common/options/ColorOption.h"
#include "Veltrano3/scene/PageData.h"
#include "Veltrano3/shell/VeltranoLifetimeManager.h"
#include "Veltrano3/shell/VeltranoOptions.h"

CClipRectSceneNode::CClipRectSceneNode(Qt3DCore::QNode* parent, QObject* owner)
    : CPageDataExtendedSceneNode(parent, owner)
    , m_material(new CStandardPerVertexColorMaterial())
{
    if (CVeltranoOptions* options = CVeltranoLifetimeManager::getOptions()) {
        connect(options->getVectorEditorPageClipRectShow(), &TLV_Common::CBooleanOption::valueChanged, this,
                &CClipRectSceneNode::process_veltranoOptionsClipRectShowChanged);
        connect(options->getVectorEditorPageClipRectColor(), &TLV_Common::CColorOption::valueChanged, this,
                &CClipRectSceneNode::process_veltranoOptionsClipRectColorChanged);
    }
    m_material->init();
    addComponent(m_material);
}

CClipRectSceneNode::~CClipRectSceneNode()
{
    removeComponent(m_material);
    if (CVeltranoOptions* options = CVeltranoLifetimeManager::getOptions()) {
        disconnect(options->getVectorEditorPageClipRectShow(), nullptr, this, nullptr);
        disconnect(options->getVectorEditorPageClipRectColor(), nullptr, this, nullptr);
    }
}

void CClipRectSceneNode::updateGeometry()
{
    clearGeometry();
    CVeltranoOptions* options = CVeltranoLifetimeManager::getOptions();
    if (!pageData() || !options)
        return;
    buildHeadOutlines([](CHeadProperties* head) { return head->clipFieldRect(); },
                      options->getVectorEditorPageClipRectShow()->getValue(),
                      options->getVectorEditorPageClipRectColor()->getValue(), QStringLiteral("Clip rect"));
}

void CClipRectSceneNode::process_veltranoOptionsClipRectShowChanged(QObject*, bool, bool)
{
    updateGeometry();
    commitGeometry();
}

void CClipRectSceneNode::process_veltranoOptionsClipRectColorChanged(QObject*, QColor, QColor)
{
    updateGeometry();
    commitGeometry();
}

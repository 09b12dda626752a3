/*
 * Draws the marking field outlines of the page heads and redraws them when their visibility or
 * colour option changes. The constructor connects both options to slots that rebuild the geometry
 * with updateGeometry and then commit it. The options object is fetched anew at each use and may
 * be null, in which case nothing is connected or built.
 */
#include "Veltrano3/scene/MarkRectSceneNode.h"

#include "TLV_Common/graphics3d/StandardPerVertexColorMaterial.h"
#include "TLV_Common/options/BooleanOption.h"
#include "TLV_Common/options/ColorOption.h"
#include "Veltrano3/scene/PageData.h"
#include "Veltrano3/shell/VeltranoLifetimeManager.h"
#include "Veltrano3/shell/VeltranoOptions.h"

CMarkRectSceneNode::CMarkRectSceneNode(Qt3DCore::QNode* parent, QObject* owner)
    : CPageDataExtendedSceneNode(parent, owner)
    , m_material(new CStandardPerVertexColorMaterial())
{
    if (CVeltranoOptions* options = CVeltranoLifetimeManager::getOptions()) {
        connect(options->getVectorEditorPageMarkRectShow(), &TLV_Common::CBooleanOption::valueChanged, this,
                &CMarkRectSceneNode::process_veltranoOptionsMarkRectShowChanged);
        connect(options->getVectorEditorPageMarkRectColor(), &TLV_Common::CColorOption::valueChanged, this,
                &CMarkRectSceneNode::process_veltranoOptionsMarkRectColorChanged);
    }
    // The material is created without a parent; addComponent makes this node its parent, so it is
    // deleted together with the node.
    m_material->init();
    addComponent(m_material);
}

CMarkRectSceneNode::~CMarkRectSceneNode()
{
    removeComponent(m_material);
    if (CVeltranoOptions* options = CVeltranoLifetimeManager::getOptions()) {
        disconnect(options->getVectorEditorPageMarkRectShow(), nullptr, this, nullptr);
        disconnect(options->getVectorEditorPageMarkRectColor(), nullptr, this, nullptr);
    }
}

void CMarkRectSceneNode::updateGeometry()
{
    // Cleared before the checks, so that without page data or options no old outlines remain.
    clearGeometry();
    CVeltranoOptions* options = CVeltranoLifetimeManager::getOptions();
    if (!pageData() || !options)
        return;
    buildHeadOutlines([](CHeadProperties* head) { return head->markFieldRect(); },
                      options->getVectorEditorPageMarkRectShow()->getValue(),
                      options->getVectorEditorPageMarkRectColor()->getValue(), QStringLiteral("Mark rect"));
}

void CMarkRectSceneNode::process_veltranoOptionsMarkRectShowChanged(QObject*, bool, bool)
{
    // The new value in the arguments is ignored because updateGeometry reads both options itself.
    // It does not commit, so the commit has to follow it.
    updateGeometry();
    commitGeometry();
}

void CMarkRectSceneNode::process_veltranoOptionsMarkRectColorChanged(QObject*, QColor, QColor)
{
    updateGeometry();
    commitGeometry();
}

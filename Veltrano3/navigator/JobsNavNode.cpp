/*
 * Shows jobs and their inner nodes while leaving out the first child of each, the parameter set.
 * createChildNodes() skips that child and getNodeIndex() lowers the controller's index to match,
 * so the two must change together.
 */
#include "Veltrano3/navigator/JobsNavNode.h"

#include "Veltrano3/resources/ResourceManager.h"
#include "Veltrano3/shell/VeltranoLifetimeManager.h"

#include "TLV_CAL/controllers/AbstractSystemController.h"
#include "TLV_CAL/nodes/AbstractNode.h"
#include "TLV_CAL/resources/ControllerResourcesManager.h"

#include <QHash>

CJobsNavNode::CJobsNavNode(QObject* owner, TLV_CAL::CAbstractSystemController* pControllerContext,
                           HNodeObject parentHandle)
    : CProxyNavNode(owner, pControllerContext, parentHandle)
{
}

// Controller index 3 becomes 2 and 1 becomes 0, while 0 and negative results pass unchanged. With
// no controller to ask, the lifetime manager's insert position is used.
int CJobsNavNode::getNodeIndex(HNodeObject nodeHandle)
{
    if (!m_controllerContext)
        return CVeltranoLifetimeManager::getJobNodeInsertPosition();
    const int index = m_controllerContext->getNodeIndex(nodeHandle);
    // The hidden parameter set is not counted.
    return index >= 1 ? index - 1 : index;
}

QIcon CJobsNavNode::getIcon()
{
    const QString subType = getSubType();
    QIcon icon;
    // Controllers with this feature at version 3 supply the icon themselves; for others the path
    // table is used, with a fallback path for unknown subtypes.
    if (m_controllerContext && m_controllerContext->hasFeatureVersion(QStringLiteral("ProvidesGuiResource"), 3)) {
        icon = TLV_CAL::CControllerResourcesManager::getIconForJobnode(m_controllerContext, subType);
    } else {
        const QString found = CResourceManager::instance()->m_jobNodeIconPaths.value(subType);
        const QString path = found.isEmpty() ? QStringLiteral(":/Resources/Icons/JobNodes/XOther/Unknown") : found;
        icon = iconOfFile(path);
    }
    return icon.isNull() ? QIcon() : icon;
}

void CJobsNavNode::createChildNodes()
{
    try {
        const HNodeObject own = getNodeHandle();
        if (own == kInvalidNavHandle || !m_controllerContext)
            return;
        const QList<HNodeObject> children = queryChildNodeHandles(own);
        // Starting at 1 skips the parameter set; a list of one handle gives no children.
        for (int i = 1; i < children.size(); ++i) {
            if (TLV_CAL::CAbstractNode* node = m_controllerContext->getNode(children.at(i)))
                addChild<CJobsNavNode>(node);
        }
    } catch (...) {
        reportException("CJobsNavNode::createChildNodes()");
    }
}

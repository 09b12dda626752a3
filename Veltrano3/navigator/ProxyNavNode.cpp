/*
 * Answers for one controller node: name and types come from an override if one is set, otherwise
 * from the node, and are empty when there is neither. The handle is fetched on first use and then
 * kept. createChildNodes() asks with that handle for the children and adds a CJobsNavNode for each
 * node found; subclasses replace it for other kinds of children.
 */
#include "Veltrano3/navigator/ProxyNavNode.h"

#include "Veltrano3/navigator/JobsNavNode.h"
#include "Veltrano3/resources/ResourceManager.h"

#include "TLV_CAL/controllers/AbstractSystemController.h"
#include "TLV_CAL/nodes/AbstractNode.h"

CProxyNavNode::CProxyNavNode(QObject* owner, TLV_CAL::CAbstractSystemController* controller,
                             HNodeObject parentHandle)
    : CAbstractNavNode(owner, controller, parentHandle)
{
}

void CProxyNavNode::setNode(TLV_CAL::CAbstractNode* node)
{
    if (node != m_node)
        m_node = node;
}

QString CProxyNavNode::getName() const
{
    if (!m_name.isEmpty())
        return m_name;
    return m_node ? m_node->getName() : QString();
}

QString CProxyNavNode::getTopType()
{
    if (!m_topType.isEmpty())
        return m_topType;
    return m_node ? m_node->getTopType() : QString();
}

QString CProxyNavNode::getSubType()
{
    if (!m_subType.isEmpty())
        return m_subType;
    return m_node ? m_node->getSubType() : QString();
}

// An invalid handle is not kept: the next call asks the node again. A valid one is returned from
// then on without touching m_node.
HNodeObject CProxyNavNode::getNodeHandle() const
{
    if (m_nodeHandle != kInvalidNavHandle)
        return m_nodeHandle;
    if (!m_node)
        return kInvalidNavHandle;
    m_nodeHandle = m_node->getNodeHandle();
    return m_nodeHandle;
}

bool CProxyNavNode::firstChildNodeIsUnnamedVarSet()
{
    return m_node && m_node->firstChildNodeIsUnnamedVarSet();
}

QIcon CProxyNavNode::getIcon()
{
    // Other top types have no icon here; subclasses supply theirs.
    if (getTopType() != QLatin1String("NAV"))
        return QIcon();
    const QString path = CResourceManager::instance()->m_topLevelIconPaths.value(getSubType());
    return iconOfFile(path);
}

void CProxyNavNode::createChildNodes()
{
    try {
        const HNodeObject own = getNodeHandle();
        if (own == kInvalidNavHandle || !m_controllerContext)
            return;
        for (HNodeObject handle : queryChildNodeHandles(own)) {
            if (TLV_CAL::CAbstractNode* node = m_controllerContext->getNode(handle))
                addChild<CJobsNavNode>(node);
        }
    } catch (...) {
        reportException("CProxyNavNode::createChildNodes()");
    }
}

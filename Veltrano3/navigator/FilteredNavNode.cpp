/*
 * Mirrors a source row under the same handle and passes questions of name, type, node and icon on
 * to it. The source is held by a guarded pointer, so once it is deleted the answers become empty
 * or null while the handle remains.
 */
#include "Veltrano3/navigator/FilteredNavNode.h"

// The base gets no controller, and the parent handle starts invalid: it must be set before
// registering for the row to join a parent's list.
CFilteredNavNode::CFilteredNavNode(QObject* owner, CAbstractNavNode* sourceNavNode)
    : CAbstractNavNode(owner, nullptr, kInvalidNavHandle)
    , m_sourceNavNode(sourceNavNode)
    , m_handle(sourceNavNode ? sourceNavNode->getNodeHandle() : kInvalidNavHandle)
{
}

HNodeObject CFilteredNavNode::getNodeHandle() const { return m_handle; }
QString CFilteredNavNode::getName() const { return m_sourceNavNode ? m_sourceNavNode->getName() : QString(); }
QString CFilteredNavNode::getTopType() { return m_sourceNavNode ? m_sourceNavNode->getTopType() : QString(); }
QString CFilteredNavNode::getSubType() { return m_sourceNavNode ? m_sourceNavNode->getSubType() : QString(); }

TLV_CAL::CAbstractSystemController* CFilteredNavNode::getControllerContext() const
{
    return m_sourceNavNode ? m_sourceNavNode->getControllerContext() : nullptr;
}

TLV_CAL::CAbstractNode* CFilteredNavNode::getNode() { return m_sourceNavNode ? m_sourceNavNode->getNode() : nullptr; }
QIcon CFilteredNavNode::getIcon() { return m_sourceNavNode ? m_sourceNavNode->getIcon() : QIcon(); }

void CFilteredNavNode::registerNavNodeAt(int row)
{
    NavNodeMap* map = navNodeMap();
    if (!map)
        return;
    map->insert(getNodeHandle(), this);
    if (CAbstractNavNode* parent = lookUp(getParentNodeHandle()))
        parent->insertChildNodeHandle(getNodeHandle(), row);
}

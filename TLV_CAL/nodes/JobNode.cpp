#include "TLV_CAL/nodes/JobNode.h"

#include "TLV_CAL/controllers/AbstractSystemController.h"
#include "TLV_CAL/nodes/VariableNode.h"

namespace TLV_CAL {

CJobNode::CJobNode(HNodeObject nodeHandle, CAbstractSystemController* controller, QObject* parent)
    : CAbstractJobNode(nodeHandle, controller, parent)
{
}

CJobNode::~CJobNode()
{
    destroyModifiedVariableConnections();
}

void CJobNode::processNodeEntered()
{
    CAbstractJobNode::processNodeEntered();
    createModifiedVariableConnections();
}

void CJobNode::createModifiedVariableConnections()
{
    if (auto* modified = qobject_cast<CVariableNode*>(findVariable(QStringLiteral("modified"))))
        m_modifiedConnection = connect(modified, &CVariableNode::nodeValueChanged, this,
                                       &CJobNode::process_modifiedVariableChanged);
}

// Cut as made, without a lookup (see the exec connection).
void CJobNode::destroyModifiedVariableConnections()
{
    disconnect(m_modifiedConnection);
}

bool CJobNode::isModified()
{
    return valueByNameAsBool(QStringLiteral("modified"), false);
}

void CJobNode::process_modifiedVariableChanged(QObject*)
{
    if (CAbstractSystemController* controller = getOwner())
        controller->processJobModifiedStateChanged(this);
}

} // namespace TLV_CAL

/*
 * Watches the "exec" variable of a job or job element and reads the element's mode from it.
 * Entering the node makes the connection, a change of the value is passed to the controller with
 * this node as argument, and destruction cuts the connection. The mode queries do not depend on
 * that connection: each looks the variable up again.
 */
#include "TLV_CAL/nodes/AbstractJobNode.h"

#include "TLV_CAL/controllers/AbstractSystemController.h"
#include "TLV_CAL/nodes/VariableNode.h"

namespace TLV_CAL {

namespace {

const QString kExec = QStringLiteral("exec");

} // namespace

CAbstractJobNode::CAbstractJobNode(HNodeObject nodeHandle, CAbstractSystemController* controller, QObject* parent)
    : CAbstractNode(nodeHandle, controller, parent)
{
    // A job node's children are known from its creation on.
    updateChildNodeHandles();
}

CAbstractJobNode::~CAbstractJobNode()
{
    destroyExecVariableConnections();
}

void CAbstractJobNode::processNodeEntered()
{
    createExecVariableConnections();
}

void CAbstractJobNode::createExecVariableConnections()
{
    // Without the variable no connection is made; m_execConnection stays empty and disconnecting
    // it later does nothing.
    if (auto* exec = qobject_cast<CVariableNode*>(findVariable(kExec)))
        m_execConnection = connect(exec, &CVariableNode::nodeValueChanged, this,
                                   &CAbstractJobNode::process_execVariableChanged);
}

// The connection made is cut as it is: a lookup here could mirror the
// variable again while the tree is being torn down.
void CAbstractJobNode::destroyExecVariableConnections()
{
    disconnect(m_execConnection);
}

void CAbstractJobNode::process_execVariableChanged(QObject*)
{
    if (CAbstractSystemController* controller = getOwner())
        controller->processExecStateChanged(this);
}

QString CAbstractJobNode::execValue(CAbstractNode* node)
{
    auto* exec = node ? qobject_cast<CVariableNode*>(node->findVariable(kExec)) : nullptr;
    // Lower case makes "Skip" and "SKIP" equal to the lower-case words the queries compare with.
    return exec ? exec->getValueAsString().toLower() : QString();
}

bool CAbstractJobNode::isSkipped(bool includeAncestors)
{
    const QString skip = QStringLiteral("skip");
    if (execValue(this) == skip)
        return true;
    if (!includeAncestors)
        return false;
    // Climbs past the job up to the root; ancestors without an "exec" variable give an empty text
    // and never match.
    for (CAbstractNode* ancestor = parentNode(); ancestor; ancestor = ancestor->parentNode())
        if (execValue(ancestor) == skip)
            return true;
    return false;
}

bool CAbstractJobNode::isNeutral()
{
    return execValue(this) == QLatin1String("neutral");
}

bool CAbstractJobNode::isViewOnly()
{
    return execValue(this) == QLatin1String("view only");
}

bool CAbstractJobNode::acceptsChildNodeOfType(const QString& topType, const QString& subType)
{
    // The counterpart of the base rule, which accepts only JOB:Job, and only in the job container.
    return canHasChildren() && topType == QLatin1String("JOB") && subType != QLatin1String("Job");
}

} // namespace TLV_CAL

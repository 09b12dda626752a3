/*
 * Switches a node between the text read at construction and the text given by the caller. Both
 * directions share write, which checks the handle against the saved path first.
 */
#include "QorWidgets/commands/SetNodeValueCommand.h"

#include "QorWidgets/commands/NodeHandleCheck.h"
#include "QorWidgets/consumers/SimpleNodeConsumer.h"
#include "QorWidgets/helpers/KovlinkQUtils.h"
#include "QorWidgets/helpers/NodeValueHelpers.h"

CSetNodeValueCommand::CSetNodeValueCommand(HController hc, HNodeObject hno, const QString& newValue,
                                           QUndoCommand* parent)
    : QUndoCommand(parent)
    , m_controllerHandle(hc)
    , m_nodeHandle(hno)
    , m_nodePath(CKovlinkQUtils::getNodeName(hc, hno))
    , m_shortName(shortenNodeName(m_nodePath, 32))
    , m_oldValue(CSimpleNodeConsumer::nodeValueToString(hc, hno))
    , m_newValue(newValue)
{
    // A virtual call from a constructor runs this class's version, so a derived class has to call
    // its own updateText again.
    updateText();
}

void CSetNodeValueCommand::updateText()
{
    setText(tr("Valuechange of %1").arg(m_shortName));
}

void CSetNodeValueCommand::redo()
{
    write(m_newValue);
}

void CSetNodeValueCommand::undo()
{
    write(m_oldValue);
}

void CSetNodeValueCommand::write(const QString& value)
{
    m_nodeHandle = QorWidgets::recheckNodeHandle(m_controllerHandle, m_nodeHandle, m_nodePath);
    // With a handle of -1 the node is left alone and the command keeps both texts.
    if (m_nodeHandle == -1)
        return;
    CSimpleNodeConsumer::setNodeValueFromString(m_controllerHandle, m_nodeHandle, value);
}

/*
 * Follows one node through creation and deletion by listening to its controller. The signals may
 * also tell of operations that other commands started, so the slots compare the id with that of
 * the last operation started here. A finished creation fills in the missing handle, a name changed
 * by the controller corrects the path, and deleteNode() finds the node by either.
 */
#include "Veltrano3/navigator/commands/NodeLifeCycleCommand.h"

#include "TLV_CAL/controllers/AbstractSystemController.h"

CNodeLifeCycleCommand::CNodeLifeCycleCommand(QUndoCommand* parent)
    : CGenericControllerCommand(parent)
{
}

void CNodeLifeCycleCommand::createControllerConnections(TLV_CAL::CAbstractSystemController* controller)
{
    // Without an argument the stored controller is used; if it has left the list, nothing is
    // connected.
    if (!controller)
        controller = getController();
    if (!controller)
        return;
    connect(controller, &TLV_CAL::CAbstractSystemController::operationFinished, this,
            &CNodeLifeCycleCommand::onOperationFinished);
    connect(controller, &TLV_CAL::CAbstractSystemController::reqestedNodeNameChanged, this,
            &CNodeLifeCycleCommand::onRequestedNodeNameChanged);
}

void CNodeLifeCycleCommand::destroyControllerConnections(TLV_CAL::CAbstractSystemController* controller)
{
    if (!controller)
        controller = getController();
    if (!controller)
        return;
    // The operationFinished connection ends with the command.
    disconnect(controller, &TLV_CAL::CAbstractSystemController::reqestedNodeNameChanged, this,
               &CNodeLifeCycleCommand::onRequestedNodeNameChanged);
}

void CNodeLifeCycleCommand::onOperationFinished(quint32 operationId, bool success)
{
    // A handle already known is kept, so the end of a deletion looks up nothing.
    if (operationId == m_operationId && success && m_nodeHandle == TLV_INVALID_HANDLE_VALUE)
        resolveNodeHandle();
}

void CNodeLifeCycleCommand::onRequestedNodeNameChanged(TLV_CAL::CAbstractSystemController* sender,
                                                       quint32 operationId, QString path, QString newName)
{
    Q_UNUSED(sender)
    guarded("CNodeLifeCycleCommand::onRequestedNodeNameChanged()", [&] {
        if (operationId != m_operationId || path.isEmpty() || newName.isEmpty())
            return;
        // The path ends with its last ".": the name follows directly.
        m_nodePath = path + newName;
        // The texts of the derived commands show m_nodePath, so the path has to be set first.
        updateText();
        emit textChanged(this);
    });
}

// Overwrites the handle with what the path names now; without a controller or a path it stays
// unchanged.
void CNodeLifeCycleCommand::resolveNodeHandle()
{
    TLV_CAL::CAbstractSystemController* controller = getController();
    if (controller && !m_nodePath.isEmpty())
        m_nodeHandle = controller->getNodeHandle(m_nodePath);
}

void CNodeLifeCycleCommand::deleteNode()
{
    TLV_CAL::CAbstractSystemController* controller = getController();
    if (!controller)
        return;
    // A node that can be found neither way is not asked for.
    if (resolveHandle(controller, m_nodeHandle, m_nodePath) == TLV_INVALID_HANDLE_VALUE)
        return;
    m_operationId = controller->deleteNode(m_nodeHandle);
}

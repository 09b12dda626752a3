/*
 * Turns the creation of a pen variable into an undo step: redo starts the creation under the
 * stored path and remembers the operation id, by which the inherited slots recognise their answer,
 * and undo deletes the node that the handle or the path then names.
 */
#include "Veltrano3/navigator/commands/CreatePenVariableCommand.h"

#include "TLV_CAL/controllers/AbstractSystemController.h"

#include <QCoreApplication>

CCreatePenVariableCommand::CCreatePenVariableCommand(TLV_CAL::CAbstractSystemController* controller,
                                                     const QString& driverName, const QString& path,
                                                     QUndoCommand* parent)
    : CNodeLifeCycleCommand(parent)
    , m_driverName(driverName)
{
    // Without a controller the path stays empty and no handle is set, so redo and undo both return
    // without sending anything.
    if (controller) {
        setController(controller);
        m_nodePath = path;
    }
    updateText();
    createControllerConnections();
}

CCreatePenVariableCommand::~CCreatePenVariableCommand()
{
    destroyControllerConnections();
}

void CCreatePenVariableCommand::updateText()
{
    setText(QCoreApplication::translate("Commands", "Create the penvariable %1").arg(m_nodePath));
}

void CCreatePenVariableCommand::redo()
{
    TLV_CAL::CAbstractSystemController* controller = getController();
    if (!controller)
        return;
    // The handle is resolved when the creation finished, or found through the path.
    m_operationId = controller->createPenVariable(m_driverName, m_nodePath);
}

void CCreatePenVariableCommand::undo()
{
    deleteNode();
}

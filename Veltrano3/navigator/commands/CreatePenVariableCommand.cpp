#include "Veltrano3/navigator/commands/CreatePenVariableCommand.h"

#include "TLV_CAL/controllers/AbstractSystemController.h"

CCreatePenVariableCommand::CCreatePenVariableCommand(TLV_CAL::CAbstractSystemController* controller,
                                                     const QString& driverName, const QString& path,
                                                     QUndoCommand* parent)
    : CGenericControllerCommand(controller, parent)
    , m_DriverName(driverName)
    , m_Path(path)
{
    setText(QObject::tr("Create the penvariable %1").arg(path));
}

void CCreatePenVariableCommand::redo()
{
    if (getController())
        getController()->createPenVariable(m_DriverName, m_Path);
}

void CCreatePenVariableCommand::undo()
{
    if (getController())
        getController()->deleteNode(m_Path);
}

#include "QorWidgets/commands/RemovePenVariableCommand.h"

CRemovePenVariableCommand::CRemovePenVariableCommand(HController hc, const QString& pen, const QString& driver,
                                                     const QString& device, const QString& variable,
                                                     QUndoCommand* parent)
    : QUndoCommand(parent)
    , m_controllerHandle(hc)
    , m_pen(pen)
    , m_driver(driver)
    , m_device(device)
    , m_variable(variable)
    , m_path(CAddPenVariableCommand::penVariablePath(pen, device, variable))
{
    updateText();
}

void CRemovePenVariableCommand::updateText()
{
    setText(tr("Remove penvariable %1 for driver %2 in pen %3").arg(m_variable, m_driver, m_pen));
}

void CRemovePenVariableCommand::redo()
{
    CAddPenVariableCommand::deletePenVariable(m_controllerHandle, m_path);
}

void CRemovePenVariableCommand::undo()
{
    CAddPenVariableCommand::createPenVariable(m_controllerHandle, m_driver, m_path);
}

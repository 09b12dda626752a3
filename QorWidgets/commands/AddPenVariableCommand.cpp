/*
 * Creates a pen variable on redo and deletes it on undo. The constructor stores the names and
 * works out the node path once, so both directions address the same node.
 */
#include "QorWidgets/commands/AddPenVariableCommand.h"

CAddPenVariableCommand::CAddPenVariableCommand(HController hc, const QString& pen, const QString& driver,
                                               const QString& device, const QString& variable, QUndoCommand* parent)
    : QUndoCommand(parent)
    , m_controllerHandle(hc)
    , m_pen(pen)
    , m_driver(driver)
    , m_device(device)
    , m_variable(variable)
    , m_path(penVariablePath(pen, device, variable))
{
    // Comes last because the text is built from the stored names.
    updateText();
}

// The driver is not part of the path: pen "p1", device "d1" and variable "v" give
// "usr.pens.p1.d1.v".
QString CAddPenVariableCommand::penVariablePath(const QString& pen, const QString& device, const QString& variable)
{
    return QStringLiteral("usr.pens.") + pen + QLatin1Char('.') + device + QLatin1Char('.') + variable;
}

void CAddPenVariableCommand::createPenVariable(HController hc, const QString& driver, const QString& path)
{
    // Named byte arrays keep the UTF-8 text alive while the call uses the raw pointers.
    const QByteArray driverName = driver.toUtf8();
    const QByteArray utf8 = path.toUtf8();
    CreatePenVar(hc, driverName.constData(), utf8.constData());
}

void CAddPenVariableCommand::deletePenVariable(HController hc, const QString& path)
{
    const QByteArray utf8 = path.toUtf8();
    DeleteNodeOnControllerByName(hc, utf8.constData());
}

void CAddPenVariableCommand::updateText()
{
    setText(tr("Create penvariable %1 for driver %2 in pen %3").arg(m_variable, m_driver, m_pen));
}

// QUndoStack::push calls redo, so pushing the command is what first creates the variable.
void CAddPenVariableCommand::redo()
{
    createPenVariable(m_controllerHandle, m_driver, m_path);
}

void CAddPenVariableCommand::undo()
{
    deletePenVariable(m_controllerHandle, m_path);
}

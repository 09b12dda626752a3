/*
 * Holds the names and path of a pen variable and the two opposite operations on it, from which
 * subclasses build redo and undo.
 */
#include "QorWidgets/commands/PenVariableCommand.h"

CPenVariableCommand::CPenVariableCommand(HController hc, const QString& pen, const QString& driver,
                                         const QString& device, const QString& variable, QUndoCommand* parent)
    : QUndoCommand(parent)
    , m_controllerHandle(hc)
    , m_pen(pen)
    , m_driver(driver)
    , m_device(device)
    , m_variable(variable)
    , m_path(penVariablePath(pen, device, variable))
{
}

// Pen "p1", device "d1" and variable "v" give "usr.pens.p1.d1.v"; the names are inserted
// unchanged, so a dot inside one adds a path level.
QString CPenVariableCommand::penVariablePath(const QString& pen, const QString& device, const QString& variable)
{
    return QStringLiteral("usr.pens.") + pen + QLatin1Char('.') + device + QLatin1Char('.') + variable;
}

void CPenVariableCommand::createPenVariable()
{
    // The local arrays must outlive the call, which receives pointers into them.
    const QByteArray driverName = m_driver.toUtf8();
    const QByteArray path = m_path.toUtf8();
    CreatePenVar(m_controllerHandle, driverName.constData(), path.constData());
}

void CPenVariableCommand::deletePenVariable()
{
    const QByteArray path = m_path.toUtf8();
    DeleteNodeOnControllerByName(m_controllerHandle, path.constData());
}

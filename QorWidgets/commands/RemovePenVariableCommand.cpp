/*
 * Adds the undo text to the shared pen-variable command.
 */
#include "QorWidgets/commands/RemovePenVariableCommand.h"

CRemovePenVariableCommand::CRemovePenVariableCommand(HController hc, const QString& pen, const QString& driver,
                                                     const QString& device, const QString& variable,
                                                     QUndoCommand* parent)
    : CPenVariableCommand(hc, pen, driver, device, variable, parent)
{
    // Cannot move to the base constructor, where updateText is still pure virtual.
    updateText();
}

void CRemovePenVariableCommand::updateText()
{
    // One arg call fills all three places in a single pass, so a "%2" inside a name stays as it
    // is.
    setText(tr("Remove penvariable %1 for driver %2 in pen %3").arg(m_variable, m_driver, m_pen));
}

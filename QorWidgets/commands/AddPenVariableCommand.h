/*
 * Declares the undoable creation of a pen variable, leaving the work to the shared base.
 */
#pragma once

#include "QorWidgets/commands/PenVariableCommand.h"

// Creates a pen variable for a driver; undo deletes it.
class QORWIDGETS_EXPORT CAddPenVariableCommand : public CPenVariableCommand
{
    // QUndoCommand is no QObject, so this macro supplies tr(), with "Commands" as translation
    // context.
    Q_DECLARE_TR_FUNCTIONS(Commands)

public:
    CAddPenVariableCommand(HController hc, const QString& pen, const QString& driver, const QString& device,
                           const QString& variable, QUndoCommand* parent = nullptr);

    void redo() override { createPenVariable(); }
    void undo() override { deletePenVariable(); }
    void updateText() override;
};

#pragma once

#include "QorWidgets/commands/PenVariableCommand.h"

// Deletes a pen variable; undo creates it again for its driver.
class QORWIDGETS_EXPORT CRemovePenVariableCommand : public CPenVariableCommand
{
    Q_DECLARE_TR_FUNCTIONS(Commands)

public:
    CRemovePenVariableCommand(HController hc, const QString& pen, const QString& driver, const QString& device,
                              const QString& variable, QUndoCommand* parent = nullptr);

    void redo() override { deletePenVariable(); }
    void undo() override { createPenVariable(); }
    void updateText() override;
};

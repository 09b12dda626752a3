#pragma once

#include "QorWidgets/commands/AddPenVariableCommand.h"

// Deletes a pen variable; undo creates it again for its driver.
class QORWIDGETS_EXPORT CRemovePenVariableCommand : public QUndoCommand
{
    Q_DECLARE_TR_FUNCTIONS(Commands)

public:
    CRemovePenVariableCommand(HController hc, const QString& pen, const QString& driver, const QString& device,
                              const QString& variable, QUndoCommand* parent = nullptr);

    void redo() override;
    void undo() override;
    virtual void updateText();

private:
    HController m_controllerHandle;
    QString m_pen;
    QString m_driver;
    QString m_device;
    QString m_variable;
    QString m_path;
};

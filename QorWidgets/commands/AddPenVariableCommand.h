#pragma once

#include "QorWidgets/QorWidgetsGlobal.h"
#include "TLV_Kovlink/api/Kovlink.h"

#include <QCoreApplication>
#include <QUndoCommand>

// Creates a pen variable ("usr.pens.<pen>.<device>.<variable>") for a driver;
// undo deletes it.
class QORWIDGETS_EXPORT CAddPenVariableCommand : public QUndoCommand
{
    Q_DECLARE_TR_FUNCTIONS(Commands)

public:
    CAddPenVariableCommand(HController hc, const QString& pen, const QString& driver, const QString& device,
                           const QString& variable, QUndoCommand* parent = nullptr);

    void redo() override;
    void undo() override;
    virtual void updateText();

    static QString penVariablePath(const QString& pen, const QString& device, const QString& variable);
    // The two halves both pen commands use.
    static void createPenVariable(HController hc, const QString& driver, const QString& path);
    static void deletePenVariable(HController hc, const QString& path);

protected:
    HController m_controllerHandle;
    QString m_pen;
    QString m_driver;
    QString m_device;
    QString m_variable;
    QString m_path;
};

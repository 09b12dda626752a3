#pragma once

#include "QorWidgets/QorWidgetsGlobal.h"
#include "TLV_Kovlink/api/Kovlink.h"

#include <QCoreApplication>
#include <QUndoCommand>

// Writes a node value given as text; undo writes the value read when the
// command was made.
class QORWIDGETS_EXPORT CSetNodeValueCommand : public QUndoCommand
{
    Q_DECLARE_TR_FUNCTIONS(Commands)

public:
    CSetNodeValueCommand(HController hc, HNodeObject hno, const QString& newValue, QUndoCommand* parent = nullptr);

    void redo() override;
    void undo() override;
    virtual void updateText();

    QString oldValue() const { return m_oldValue; }
    QString newValue() const { return m_newValue; }

private:
    void write(const QString& value);

    HController m_controllerHandle;
    HNodeObject m_nodeHandle;
    QString m_nodePath;
    QString m_shortName;
    QString m_oldValue;
    QString m_newValue;
};

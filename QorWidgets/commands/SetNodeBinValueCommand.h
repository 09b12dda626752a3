#pragma once

#include "QorWidgets/QorWidgetsGlobal.h"
#include "TLV_Kovlink/api/Kovlink.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QUndoCommand>

// Writes a BIN node value given with its 16-bit words in host order; undo
// writes the value read when the command was made. The writes run in the
// controller's task queue, so a redo and its undo arrive in order.
class QORWIDGETS_EXPORT CSetNodeBinValueCommand : public QUndoCommand
{
    Q_DECLARE_TR_FUNCTIONS(Commands)

public:
    CSetNodeBinValueCommand(HController hc, HNodeObject hno, const QByteArray& newValue, const QString& text,
                            QUndoCommand* parent = nullptr);

    void redo() override;
    void undo() override;

    QByteArray oldValue() const { return m_oldValue; }

private:
    void write(const QByteArray& value);

    HController m_controllerHandle;
    HNodeObject m_nodeHandle;
    QString m_nodePath;
    QString m_shortName;
    QByteArray m_oldValue;
    QByteArray m_newValue;
    QString m_text;
};

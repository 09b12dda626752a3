#pragma once

#include "QorWidgets/QorWidgetsGlobal.h"
#include "QorWidgets/helpers/ChunkedBytes.h"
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

    QByteArray oldValue() const { return m_oldValue.toByteArray(); }
    const CChunkedBytes& oldChunks() const { return m_oldValue; }
    const CChunkedBytes& newChunks() const { return m_newValue; }
    // Lets both values share the storage of what they have in common with the
    // writer's previous command: a long history of small edits to a large
    // value then holds little more than one copy.
    void shareBuffersWith(const CChunkedBytes& previousNew, const CChunkedBytes& previousOld);
    // The bytes both values hold, counting each piece once across `seen`.
    qint64 heldBytes(QSet<const char*>& seen) const;

private:
    void write(const QByteArray& value);

    HController m_controllerHandle;
    HNodeObject m_nodeHandle;
    QString m_nodePath;
    QString m_shortName;
    CChunkedBytes m_oldValue;
    CChunkedBytes m_newValue;
    QString m_text;
};

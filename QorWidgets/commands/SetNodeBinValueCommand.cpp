/*
 * Keeps a binary value before and after an edit as two chunked buffers that can share storage, and
 * puts one together in full only when it is written. The constructor reads the old value from the
 * node; redo and undo then both go through write, which checks the node handle and posts a task.
 * That task carries its own handles and bytes, so it does not need the command when it runs.
 */
#include "QorWidgets/commands/SetNodeBinValueCommand.h"

#include "QorWidgets/commands/NodeHandleCheck.h"
#include "QorWidgets/helpers/ControllerTaskQueue.h"
#include "QorWidgets/helpers/KovlinkQUtils.h"
#include "QorWidgets/helpers/NodeValueHelpers.h"
#include "QorWidgets/vectorfiles/RawLinesHelper.h"
#include "TLV_Common/diagnostics/HeapRelease.h"

CSetNodeBinValueCommand::CSetNodeBinValueCommand(HController hc, HNodeObject hno, const QByteArray& newValue,
                                                 const QString& text, QUndoCommand* parent)
    : QUndoCommand(parent)
    , m_controllerHandle(hc)
    , m_nodeHandle(hno)
    , m_nodePath(CKovlinkQUtils::getNodeName(hc, hno))
    , m_shortName(shortenNodeName(m_nodePath, 32))
    , m_newValue(newValue)
    , m_text(text)
{
    QByteArray oldValue = CKovlinkQUtils::getBinaryVariableValue(hc, hno);
    // The value is converted before it is chunked, because the new value is in host order and
    // equal pieces could not be matched otherwise.
    CRawLinesHelper::convertFromControllerEndianess(CRawLinesHelper::controllerByteOrder(), oldValue);
    m_oldValue = CChunkedBytes(oldValue);
    m_newValue.shareWith(m_oldValue);
    setText(text.isEmpty() ? tr("Valuechange of %1").arg(m_shortName) : text);
}

void CSetNodeBinValueCommand::redo()
{
    write(m_newValue.toByteArray());
}

void CSetNodeBinValueCommand::undo()
{
    write(m_oldValue.toByteArray());
}

void CSetNodeBinValueCommand::shareBuffersWith(const CChunkedBytes& previousNew, const CChunkedBytes& previousOld)
{
    // While earlier writes are still on their way, the node still holds what
    // the previous command found: the old value then equals that one.
    m_oldValue.shareWith(previousNew);
    m_oldValue.shareWith(previousOld);
    // This comes after the old value has taken over the earlier storage, so the new value joins
    // those same pieces.
    m_newValue.shareWith(m_oldValue);
    m_newValue.shareWith(previousNew);
}

qint64 CSetNodeBinValueCommand::heldBytes(QSet<const char*>& seen) const
{
    return m_oldValue.heldBytes(seen) + m_newValue.heldBytes(seen);
}

void CSetNodeBinValueCommand::write(const QByteArray& value)
{
    // The checked handle is kept for the next write. If it is -1, nothing is posted.
    m_nodeHandle = QorWidgets::recheckNodeHandle(m_controllerHandle, m_nodeHandle, m_nodePath);
    if (m_controllerHandle == -1 || m_nodeHandle == -1)
        return;
    const HController hc = m_controllerHandle;
    const HNodeObject hno = m_nodeHandle;
    CControllerTaskQueue::post(hc, [hc, hno, bytes = QByteArray(value)]() mutable {
        setBinaryNodeValue(hc, hno, bytes);
        // The whole value was put together for this write alone.
        const qint64 size = bytes.size();
        // The size is taken first, and the array is emptied before the heap is asked to give
        // memory back.
        bytes = QByteArray();
        TLV_Common::releaseFreedHeapMemory(size);
    });
}

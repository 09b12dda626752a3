/*
 * Moves a subtree to another parent or position and back. The constructor notes both parents by
 * handle and path and the old visible index; redo and undo then call move() with the two ends
 * exchanged. There a handle is tried first, and the path if the handle no longer names a node.
 * What move() finds is written back to the stored handles and serves the next call.
 */
#include "Veltrano3/navigator/commands/MoveSubtreeCommand.h"

#include "TLV_CAL/controllers/AbstractSystemController.h"
#include "TLV_CAL/nodes/AbstractNode.h"
#include "Veltrano3/navigator/InvisibleNodeFilter.h"

#include <QCoreApplication>

CMoveSubtreeCommand::CMoveSubtreeCommand(TLV_CAL::CAbstractNode* node, TLV_CAL::CAbstractNode* newParent,
                                         int newIndex, QUndoCommand* parent)
    : CGenericControllerCommand(parent)
    , m_newIndex(newIndex)
{
    TLV_CAL::CAbstractNode* oldParent = node ? node->parentNode() : nullptr;
    // Both parents must belong to one controller. Otherwise no controller is set, the text stays
    // empty, and redo and undo do nothing.
    if (!oldParent || !newParent || node->getOwner() != newParent->getOwner())
        return;
    setController(node->getOwner());
    m_nodeHandle = node->getNodeHandle();
    m_nodeName = node->getName();
    m_oldParentHandle = oldParent->getNodeHandle();
    m_oldParentPath = oldParent->getFullName();
    m_newParentHandle = newParent->getNodeHandle();
    m_newParentPath = newParent->getFullName();
    m_newParentNormalizedName = newParent->getNormalizedName(32);
    m_lastIndex = oldParent->childNodeHandlesCount() - 1;
    CInvisibleNodeFilter visible(oldParent, nullptr);
    m_oldIndex = visible.childNodeHandlesIndexOf(m_nodeHandle);
    updateText();
}

void CMoveSubtreeCommand::updateText()
{
    const char* text = nullptr;
    if (m_oldParentHandle == m_newParentHandle && m_lastIndex > 0) {
        // The ends are tested before the single steps. With m_lastIndex 4 and m_oldIndex 2, new
        // index 0 reads as first, 1 as up, 3 as down and 4 as last; from old index 1, a move to 0
        // reads as first, not as up.
        if (m_newIndex == 0)
            text = QT_TRANSLATE_NOOP("Commands", "Make the node %1 the first one on its level.");
        else if (m_newIndex == m_lastIndex)
            text = QT_TRANSLATE_NOOP("Commands", "Make the node %1 the last one on its level.");
        else if (m_newIndex == m_oldIndex - 1)
            text = QT_TRANSLATE_NOOP("Commands", "Move the node %1 up one step on its level.");
        else if (m_newIndex == m_oldIndex + 1)
            text = QT_TRANSLATE_NOOP("Commands", "Move the node %1 down one step on its level.");
    }
    if (text) {
        setText(QCoreApplication::translate("Commands", text).arg(m_nodeName));
        return;
    }
    setText(QCoreApplication::translate("Commands", "Move node %1 to index %2 of node %3.")
                .arg(m_nodeName, QString::number(m_newIndex), m_newParentNormalizedName));
}

void CMoveSubtreeCommand::redo()
{
    move(m_oldParentPath, m_newParentHandle, m_newParentPath, m_newIndex);
}

void CMoveSubtreeCommand::undo()
{
    move(m_newParentPath, m_oldParentHandle, m_oldParentPath, m_oldIndex);
}

void CMoveSubtreeCommand::move(const QString& nodeParentPath, HNodeObject& targetHandle, const QString& targetPath,
                               int index)
{
    TLV_CAL::CAbstractSystemController* controller = getController();
    if (!controller)
        return;
    // nodeParentPath is where the node lies before this move: the old parent for redo, the new one
    // for undo.
    resolveHandle(controller, m_nodeHandle, nodeParentPath + QLatin1Char('.') + m_nodeName);
    resolveHandle(controller, targetHandle, targetPath);
    if (m_nodeHandle == TLV_INVALID_HANDLE_VALUE || targetHandle == TLV_INVALID_HANDLE_VALUE)
        return;
    m_operationId = controller->moveSubtree(m_nodeHandle, targetHandle, index);
}

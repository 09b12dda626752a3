/*
 * Runs the delete command backwards: redo() restores subtree data and undo() deletes the node. The
 * clipboard is read at construction, not in redo().
 */
#include "Veltrano3/navigator/commands/ClipboardPasteSubtreeCommand.h"

#include "TLV_CAL/nodes/AbstractNode.h"

#include <QCoreApplication>

CClipboardPasteSubtreeCommand::CClipboardPasteSubtreeCommand(TLV_CAL::CAbstractNode* parentNode, int index,
                                                             QUndoCommand* parent)
    : CDeleteNodeCommand(nullptr, parent)
{
    // Without a parent the command gets no controller, connections or text here.
    if (!parentNode)
        return;
    setController(parentNode->getOwner());
    m_index = index;
    m_parentPath = parentNode->getFullName();
    readSubtreeFromClipboard();
    createControllerConnections();
    updateText();
}

void CClipboardPasteSubtreeCommand::updateText()
{
    // Both go in with one arg() call, so a "%2" inside the node name stays as it is.
    setText(QCoreApplication::translate("Commands", "Paste subtree %1 from clipboard in %2.")
                .arg(m_nodeName, m_parentPath));
}

void CClipboardPasteSubtreeCommand::redo()
{
    restoreSubtreeData();
}

void CClipboardPasteSubtreeCommand::undo()
{
    deleteNode();
}

/*
 * Builds a cut from two steps of the base, copy and delete, and an undo that loads the subtree
 * back.
 */
#include "Veltrano3/navigator/commands/ClipboardCutSubtreeCommand.h"

#include <QCoreApplication>

CClipboardCutSubtreeCommand::CClipboardCutSubtreeCommand(TLV_CAL::CAbstractNode* node, QUndoCommand* parent)
    : CDeleteNodeCommand(node, parent)
{
    updateText();
}

void CClipboardCutSubtreeCommand::updateText()
{
    setText(QCoreApplication::translate("Commands", "Cut subtree %1 to clipboard.").arg(m_nodePath));
}

void CClipboardCutSubtreeCommand::redo()
{
    guarded("CClipboardCutSubtreeCommand::redo()", [this] {
        // The copy comes first, while the subtree still exists; if it throws, nothing is deleted.
        copySubtreeToClipboard();
        deleteNode();
    });
}

void CClipboardCutSubtreeCommand::undo()
{
    guarded("CClipboardCutSubtreeCommand::undo()", [this] { restoreSubtreeData(); });
}

#pragma once

#include "Veltrano3/navigator/commands/DeleteNodeCommand.h"

// Loads the subtree on the clipboard into a parent; undo deletes the pasted
// root under the name the controller gave it.
class CClipboardPasteSubtreeCommand : public CDeleteNodeCommand
{
public:
    CClipboardPasteSubtreeCommand(TLV_CAL::CAbstractNode* parentNode, int index, QUndoCommand* parent = nullptr);

    void updateText() override;
    void redo() override;
    void undo() override;
};

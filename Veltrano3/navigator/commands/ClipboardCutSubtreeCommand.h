#pragma once

#include "Veltrano3/navigator/commands/DeleteNodeCommand.h"

// Puts a subtree on the clipboard and deletes it; undo loads it back.
class CClipboardCutSubtreeCommand : public CDeleteNodeCommand
{
public:
    explicit CClipboardCutSubtreeCommand(TLV_CAL::CAbstractNode* node, QUndoCommand* parent = nullptr);

    void updateText() override;
    void redo() override;
    void undo() override;
};

#pragma once

#include "Veltrano3/navigator/commands/DeleteNodeCommand.h"

// Copies a subtree into another parent of the same controller; undo deletes
// the copy under the name the controller gave it.
class CCopySubtreeCommand : public CDeleteNodeCommand
{
public:
    CCopySubtreeCommand(TLV_CAL::CAbstractNode* sourceNode, TLV_CAL::CAbstractNode* targetNode, int index,
                        QUndoCommand* parent = nullptr);

    void updateText() override;
    void redo() override;
    void undo() override;

private:
    QString m_sourcePath;
};

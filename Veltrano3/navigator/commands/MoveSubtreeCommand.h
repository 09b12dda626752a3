#pragma once

#include "TLV_Kovlink/api/Kovlink.h"
#include "Veltrano3/navigator/commands/GenericControllerCommand.h"

namespace TLV_CAL {
class CAbstractNode;
}

// Moves a node's subtree to an index below a new parent, and back.
class CMoveSubtreeCommand : public CGenericControllerCommand
{
    Q_OBJECT
public:
    CMoveSubtreeCommand(TLV_CAL::CAbstractNode* node, TLV_CAL::CAbstractNode* newParent, int newIndex,
                        QUndoCommand* parent);

    void redo() override;
    void undo() override;

private:
    // Handles, not pointers: the tree may rebuild its node objects meanwhile.
    HNodeObject m_Node;
    HNodeObject m_NewParent;
    int m_NewIndex;
    HNodeObject m_OldParent;
    int m_OldIndex;
};

#include "Veltrano3/navigator/commands/MoveSubtreeCommand.h"

#include "TLV_CAL/controllers/AbstractSystemController.h"
#include "TLV_CAL/nodes/AbstractNode.h"

CMoveSubtreeCommand::CMoveSubtreeCommand(TLV_CAL::CAbstractNode* node, TLV_CAL::CAbstractNode* newParent,
                                         int newIndex, QUndoCommand* parent)
    : CGenericControllerCommand(node->getOwner(), parent)
    , m_Node(node->getNodeHandle())
    , m_NewParent(newParent ? newParent->getNodeHandle() : TLV_INVALID_HANDLE_VALUE)
    , m_NewIndex(newIndex)
    , m_OldParent(node->getParentNodeHandle())
    , m_OldIndex(-1)
{
    if (TLV_CAL::CAbstractNode* oldParent = getController() ? getController()->getNode(m_OldParent) : nullptr)
        m_OldIndex = oldParent->childNodeHandlesIndexOf(m_Node);
    setText(QObject::tr("Move %1").arg(node->getFullName()));
}

void CMoveSubtreeCommand::redo()
{
    if (getController())
        getController()->moveSubtree(m_Node, m_NewParent, m_NewIndex);
}

void CMoveSubtreeCommand::undo()
{
    if (getController())
        getController()->moveSubtree(m_Node, m_OldParent, m_OldIndex);
}

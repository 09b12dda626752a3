/*
 * Saves a subtree at construction, restores it below the target in redo() and deletes the copy in
 * undo(), using the base's delete and restore the other way round.
 */
#include "Veltrano3/navigator/commands/CopySubtreeCommand.h"

#include "TLV_CAL/nodes/AbstractNode.h"

#include <QCoreApplication>

CCopySubtreeCommand::CCopySubtreeCommand(TLV_CAL::CAbstractNode* sourceNode, TLV_CAL::CAbstractNode* targetNode,
                                         int index, QUndoCommand* parent)
    : CDeleteNodeCommand(nullptr, parent)
{
    // The command holds a single controller, so nodes of different owners end the setup here,
    // before any data is saved.
    if (!sourceNode || !targetNode || sourceNode->getOwner() != targetNode->getOwner())
        return;
    setController(sourceNode->getOwner());
    m_index = index;
    m_parentPath = targetNode->getFullName();
    m_sourcePath = sourceNode->getFullName();
    saveSubtreeData(sourceNode);
    createControllerConnections();
    updateText();
}

void CCopySubtreeCommand::updateText()
{
    setText(QCoreApplication::translate("Commands", "Copy subtree %1 to %2.").arg(m_sourcePath, m_parentPath));
}

void CCopySubtreeCommand::redo()
{
    restoreSubtreeData();
}

void CCopySubtreeCommand::undo()
{
    deleteNode();
}

#pragma once

#include "Veltrano3/navigator/commands/GenericControllerCommand.h"

namespace TLV_CAL {
class CAbstractNode;
}

// Moves a node to a visible position below a parent of the same controller;
// undo moves it back to its old parent and visible position.
class CMoveSubtreeCommand : public CGenericControllerCommand
{
public:
    CMoveSubtreeCommand(TLV_CAL::CAbstractNode* node, TLV_CAL::CAbstractNode* newParent, int newIndex,
                        QUndoCommand* parent = nullptr);

    void updateText() override;
    void redo() override;
    void undo() override;

private:
    // Finds the node under the parent path and the target, then moves.
    void move(const QString& nodeParentPath, HNodeObject& targetHandle, const QString& targetPath, int index);

    HNodeObject m_nodeHandle = TLV_INVALID_HANDLE_VALUE;
    HNodeObject m_oldParentHandle = TLV_INVALID_HANDLE_VALUE;
    HNodeObject m_newParentHandle = TLV_INVALID_HANDLE_VALUE;
    QString m_nodeName;
    QString m_oldParentPath;
    QString m_newParentPath;
    QString m_newParentNormalizedName;
    int m_lastIndex = -1;
    int m_oldIndex = -1;
    int m_newIndex;
};

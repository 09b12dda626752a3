#pragma once

#include "Veltrano3/navigator/commands/NodeLifeCycleCommand.h"

namespace TLV_CAL {
class CAbstractNode;
}

// Deletes a subtree and keeps its text, so that undo loads it back at the
// same visible position. The base of cut, paste and copy.
class CDeleteNodeCommand : public CNodeLifeCycleCommand
{
public:
    explicit CDeleteNodeCommand(TLV_CAL::CAbstractNode* node, QUndoCommand* parent = nullptr);
    ~CDeleteNodeCommand() override;

    void updateText() override;
    void redo() override;
    void undo() override;
    void createControllerConnections(TLV_CAL::CAbstractSystemController* controller = nullptr) override;
    void destroyControllerConnections(TLV_CAL::CAbstractSystemController* controller = nullptr) override;
    // Takes over the name the controller gave a loaded subtree's root.
    void onNewSubtreeLoaded(TLV_CAL::CAbstractSystemController* sender, quint32 operationId, QString path,
                            QString newSubtreeName);

    void restoreSubtreeData();
    void copySubtreeToClipboard();
    void readSubtreeFromClipboard();
    void saveSubtreeData(TLV_CAL::CAbstractNode* node);

protected:
    QString m_nodeName;
    QString m_parentPath;
    HNodeObject m_parentHandle = TLV_INVALID_HANDLE_VALUE;
    QString m_subtreeData;
};

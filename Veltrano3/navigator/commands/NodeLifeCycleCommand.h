#pragma once

#include "Veltrano3/navigator/commands/GenericControllerCommand.h"

// The base of the commands that create or delete a node. It follows the
// controller's answers: the name a controller chose for a created node and
// the handle of a node once its creation finished.
class CNodeLifeCycleCommand : public CGenericControllerCommand
{
public:
    explicit CNodeLifeCycleCommand(QUndoCommand* parent = nullptr);

    virtual void createControllerConnections(TLV_CAL::CAbstractSystemController* controller = nullptr);
    virtual void destroyControllerConnections(TLV_CAL::CAbstractSystemController* controller = nullptr);
    virtual void onOperationFinished(quint32 operationId, bool success);
    virtual void onRequestedNodeNameChanged(TLV_CAL::CAbstractSystemController* sender, quint32 operationId,
                                            QString path, QString newName);

    void resolveNodeHandle();
    // Deletes the node, found by handle or else by path.
    void deleteNode();

protected:
    HNodeObject m_nodeHandle = TLV_INVALID_HANDLE_VALUE;
    QString m_nodePath;
    QString m_nodeType;
    int m_index = -1;
};

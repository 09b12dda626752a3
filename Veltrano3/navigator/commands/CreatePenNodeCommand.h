#pragma once

#include "Veltrano3/navigator/commands/CreateNodeCommand.h"

#include <QMetaObject>

class QTimer;

// Creates a "JOB:UsePen" node and writes the pen's name into its "p_name"
// parameter once the controller has reported that parameter.
class CCreatePenNodeCommand : public CCreateNodeCommand
{
public:
    CCreatePenNodeCommand(TLV_CAL::CAbstractNode* parentNode, const QString& name, const QString& penName, int index,
                          QUndoCommand* parent = nullptr);
    ~CCreatePenNodeCommand() override;

    void redo() override;
    void undo() override;
    void onOperationFinished(quint32 operationId, bool success) override;

    // How long a created node's "p_name" is waited for; by default the
    // protocol's request time-out.
    void setPenNameTimeout(int milliseconds) { m_penNameTimeout = milliseconds; }

private:
    QString penNamePath() const;
    // Writes the pen name when the parameter is known; false otherwise.
    bool writePenName(TLV_CAL::CAbstractSystemController* controller);
    void waitForPenName(TLV_CAL::CAbstractSystemController* controller);
    void stopWaiting();
    void onPenNameTimeout();

    QString m_penName;
    bool m_creating = false;
    int m_penNameTimeout;
    QTimer* m_penNameTimer = nullptr;
    QMetaObject::Connection m_nodeCreatedConnection;
};

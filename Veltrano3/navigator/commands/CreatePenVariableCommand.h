#pragma once

#include "Veltrano3/navigator/commands/NodeLifeCycleCommand.h"

// Creates a pen variable of a driver under a path, and deletes it again.
class CCreatePenVariableCommand : public CNodeLifeCycleCommand
{
public:
    CCreatePenVariableCommand(TLV_CAL::CAbstractSystemController* controller, const QString& driverName,
                              const QString& path, QUndoCommand* parent = nullptr);
    ~CCreatePenVariableCommand() override;

    void updateText() override;
    void redo() override;
    void undo() override;

private:
    QString m_driverName;
};

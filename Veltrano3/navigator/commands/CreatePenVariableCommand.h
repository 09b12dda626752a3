#pragma once

#include "Veltrano3/navigator/commands/GenericControllerCommand.h"

// Creates a pen variable of a driver under a path, and deletes it again.
class CCreatePenVariableCommand : public CGenericControllerCommand
{
    Q_OBJECT
public:
    CCreatePenVariableCommand(TLV_CAL::CAbstractSystemController* controller, const QString& driverName,
                              const QString& path, QUndoCommand* parent);

    void redo() override;
    void undo() override;

private:
    QString m_DriverName;
    QString m_Path;
};

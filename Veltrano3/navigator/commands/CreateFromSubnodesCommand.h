#pragma once

#include "Veltrano3/navigator/commands/GenericControllerCommand.h"

#include <QByteArray>

namespace TLV_CAL {
class CAbstractNode;
}

// Asks the controller to build a node's line data from its subnodes; undo
// writes the line data back as it was.
class CCreateFromSubnodesCommand : public CGenericControllerCommand
{
public:
    explicit CCreateFromSubnodesCommand(TLV_CAL::CAbstractNode* node, QUndoCommand* parent = nullptr);

    void updateText() override;
    void redo() override;
    void undo() override;

private:
    HNodeObject m_createFromSubnodesHandle = TLV_INVALID_HANDLE_VALUE;
    HNodeObject m_dataHandle = TLV_INVALID_HANDLE_VALUE;
    QString m_nodePath;
    // In host byte order, the form a write takes.
    QByteArray m_oldData;
};

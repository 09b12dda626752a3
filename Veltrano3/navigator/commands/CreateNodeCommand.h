#pragma once

#include "Veltrano3/navigator/commands/NodeLifeCycleCommand.h"

namespace TLV_CAL {
class CAbstractNode;
}

// Creates one node of a type below a parent at a visible position; undo
// deletes it under the name the controller gave it.
class CCreateNodeCommand : public CNodeLifeCycleCommand
{
public:
    CCreateNodeCommand(TLV_CAL::CAbstractNode* parentNode, const QString& name, const QString& type, int index,
                       QUndoCommand* parent = nullptr);
    ~CCreateNodeCommand() override;

    void updateText() override;
    void redo() override;
    void undo() override;
};

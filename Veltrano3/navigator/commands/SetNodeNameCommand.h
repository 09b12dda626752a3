#pragma once

#include "Veltrano3/navigator/commands/GenericControllerCommand.h"

namespace TLV_CAL {
class CAbstractNode;
}

// Renames a node; undo gives it its old name back. The node is found again
// under its parent's path and the name it carries at that moment.
class CSetNodeNameCommand : public CGenericControllerCommand
{
public:
    CSetNodeNameCommand(TLV_CAL::CAbstractNode* node, const QString& newName, QUndoCommand* parent = nullptr);

    void updateText() override;
    void redo() override;
    void undo() override;

private:
    void rename(const QString& currentName, const QString& newName);

    HNodeObject m_nodeHandle = TLV_INVALID_HANDLE_VALUE;
    QString m_normalizedName;
    QString m_parentPath;
    QString m_oldName;
    QString m_newName;
};

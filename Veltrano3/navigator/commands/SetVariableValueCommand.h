/*
 * Declares the undoable change of a variable's value, whose redo and undo share one private write.
 */
#pragma once

#include "Veltrano3/navigator/commands/GenericControllerCommand.h"

namespace TLV_CAL {
class CVariableNode;
}

// Writes a variable's value given as text; undo writes the old text.
class CSetVariableValueCommand : public CGenericControllerCommand
{
public:
    CSetVariableValueCommand(TLV_CAL::CVariableNode* node, const QString& newValue, QUndoCommand* parent = nullptr);

    void updateText() override;
    void redo() override;
    void undo() override;

private:
    // place names the calling method in the message for a text that is no number.
    void write(const QString& value, const char* place);

    HNodeObject m_nodeHandle = TLV_INVALID_HANDLE_VALUE;
    QString m_nodePath;
    QString m_normalizedName;
    QString m_oldValue;
    QString m_newValue;
    // Read once in the constructor; decides whether the text is converted to a number first.
    QString m_nodeType;
};

#pragma once

#include "Veltrano3/navigator/commands/GenericControllerCommand.h"

#include <QByteArray>

namespace TLV_CAL {
class CBinVariableNode;
}

// Writes the bytes of a "VAR:BIN" variable, given in host byte order; undo
// writes the bytes it had.
class CSetBinVariableValueCommand : public CGenericControllerCommand
{
public:
    CSetBinVariableValueCommand(TLV_CAL::CBinVariableNode* node, const QByteArray& newValue, bool storeLocal,
                                const QString& description, QUndoCommand* parent = nullptr);

    void updateText() override;
    void redo() override;
    void undo() override;

private:
    HNodeObject resolve(TLV_CAL::CAbstractSystemController* controller);

    HNodeObject m_nodeHandle = TLV_INVALID_HANDLE_VALUE;
    QString m_nodePath;
    QString m_normalizedName;
    QByteArray m_oldValue;
    QByteArray m_newValue;
    bool m_storeLocal;
    bool m_firstRedo = true;
    QString m_description;
};

/*
 * Writes a variable's value from text and can write the former text back. The constructor notes
 * the node's handle, path, type and old value as text; redo and undo both pass through write,
 * which picks the controller call by the node type. Real types are converted first, other types go
 * out as the text itself.
 */
#include "Veltrano3/navigator/commands/SetVariableValueCommand.h"

#include "TLV_CAL/controllers/AbstractSystemController.h"
#include "TLV_CAL/nodes/VariableNode.h"
#include "Veltrano3/shell/ProgramConstants.h"
#include "Veltrano3/shell/VeltranoMessageHandler.h"

#include <QCoreApplication>

CSetVariableValueCommand::CSetVariableValueCommand(TLV_CAL::CVariableNode* node, const QString& newValue,
                                                   QUndoCommand* parent)
    : CGenericControllerCommand(parent)
    , m_newValue(newValue)
{
    if (node) {
        setController(node->getOwner());
        m_nodeHandle = node->getNodeHandle();
        m_nodePath = node->getFullName();
        m_normalizedName = node->getNormalizedName(32);
        m_oldValue = node->getValueAsString();
        m_nodeType = node->getType();
    }
    updateText();
}

void CSetVariableValueCommand::updateText()
{
    setText(QCoreApplication::translate("Commands", "Valuechange of %1").arg(m_normalizedName));
}

void CSetVariableValueCommand::redo()
{
    write(m_newValue, "CSetVariableValueCommand::redo()");
}

// The old text passes through the same conversion as a new one.
void CSetVariableValueCommand::undo()
{
    write(m_oldValue, "CSetVariableValueCommand::undo()");
}

void CSetVariableValueCommand::write(const QString& value, const char* place)
{
    TLV_CAL::CAbstractSystemController* controller = getController();
    if (!controller || resolveHandle(controller, m_nodeHandle, m_nodePath) == TLV_INVALID_HANDLE_VALUE)
        return;
    const bool real32 = m_nodeType == QLatin1String("VAR:REAL32");
    const bool real64 = m_nodeType == QLatin1String("VAR:REAL64");
    if (!real32 && !real64) {
        m_operationId = controller->setNodeValueAsString(m_nodeHandle, value);
        return;
    }
    // QString reads numbers in the C locale. A text that is no number is
    // refused rather than written as 0.
    bool ok = false;
    // Just one of the two conversions runs, so ok tells about that one. A REAL32 is parsed as
    // float directly: "1e39" is too large and is refused there, while a REAL64 takes it. " 2.5 "
    // passes after trimming, "2,5" fails.
    const float single = real32 ? value.trimmed().toFloat(&ok) : 0.0f;
    const double number = real64 ? value.trimmed().toDouble(&ok) : 0.0;
    if (!ok) {
        CVeltranoMessageHandler::instance()->appendMessage(
            VT_OperationFailed, this, QString::fromLatin1(place), QStringLiteral("OPERATION"),
            QStringLiteral("Convert the text \"%1\" to a number for the variable %2").arg(value, m_nodePath),
            QStringLiteral("CAUSE"), QStringLiteral("The text is no number."), QStringLiteral("REMEDY"),
            QStringLiteral("Enter a number with a decimal point."));
        // m_operationId keeps its former value, since no request went out.
        return;
    }
    m_operationId = real32 ? controller->setNodeValueAsFloat(m_nodeHandle, single)
                           : controller->setNodeValueAsFloat64(m_nodeHandle, number);
}

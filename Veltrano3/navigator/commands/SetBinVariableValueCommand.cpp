/*
 * Keeps the undoable write of one binary variable. The constructor copies what it needs from the
 * node (handle, path, display name, old bytes), so redo and undo work without the node pointer.
 * Both fetch the controller anew, look the node up through resolve and send the bytes, keeping the
 * returned operation id in m_operationId.
 */
#include "Veltrano3/navigator/commands/SetBinVariableValueCommand.h"

#include "QorWidgets/vectorfiles/RawLinesHelper.h"
#include "TLV_CAL/controllers/AbstractSystemController.h"
#include "TLV_CAL/nodes/BinVariableNode.h"

#include <QCoreApplication>

CSetBinVariableValueCommand::CSetBinVariableValueCommand(TLV_CAL::CBinVariableNode* node, const QByteArray& newValue,
                                                         bool storeLocal, const QString& description,
                                                         QUndoCommand* parent)
    : CGenericControllerCommand(parent)
    , m_newValue(newValue)
    , m_storeLocal(storeLocal)
    , m_description(description)
{
    if (node) {
        setController(node->getOwner());
        m_nodeHandle = node->getNodeHandle();
        m_nodePath = node->getFullName();
        m_normalizedName = node->getNormalizedName(32);
        // Read in the controller's byte order, written in the host's.
        m_oldValue = node->getValue();
        // A node without an owner has no known byte order, so its bytes stay as read.
        if (node->getOwner())
            CRawLinesHelper::convertFromControllerEndianess(node->getOwner()->byteOrder(), m_oldValue);
    }
    updateText();
}

void CSetBinVariableValueCommand::updateText()
{
    setText(m_description.isEmpty()
                ? QCoreApplication::translate("Commands", "Valuechange of %1").arg(m_normalizedName)
                : m_description);
}

// Gives the invalid handle for a null controller too, so callers may use the controller once this
// result is valid, without a null check of their own.
HNodeObject CSetBinVariableValueCommand::resolve(TLV_CAL::CAbstractSystemController* controller)
{
    return controller ? resolveHandle(controller, m_nodeHandle, m_nodePath) : TLV_INVALID_HANDLE_VALUE;
}

void CSetBinVariableValueCommand::redo()
{
    TLV_CAL::CAbstractSystemController* controller = getController();
    if (resolve(controller) == TLV_INVALID_HANDLE_VALUE)
        return;
    // Only the redo of the push may take the bytes as the local value at once.
    if (m_firstRedo && m_storeLocal)
        m_operationId = controller->setNodeValueAsBinaryAndStoreLocal(m_nodeHandle, m_newValue);
    else
        m_operationId = controller->setNodeValueAsBinary(m_nodeHandle, m_newValue);
    // A redo after an undo thus takes the plain write, whatever m_storeLocal says.
    m_firstRedo = false;
}

void CSetBinVariableValueCommand::undo()
{
    TLV_CAL::CAbstractSystemController* controller = getController();
    if (resolve(controller) != TLV_INVALID_HANDLE_VALUE)
        m_operationId = controller->setNodeValueAsBinary(m_nodeHandle, m_oldValue);
}

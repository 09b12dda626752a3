/*
 * Collects at construction what both directions need: the node's path, the handles of its
 * variables "create_from_subnodes" and "data", and the old bytes. redo() sets the first variable
 * to true, undo() writes the old bytes into the second. Both go through resolveHandle() first and
 * store the id of the operation they start.
 */
#include "Veltrano3/navigator/commands/CreateFromSubnodesCommand.h"

#include "QorWidgets/vectorfiles/RawLinesHelper.h"
#include "TLV_CAL/controllers/AbstractSystemController.h"
#include "TLV_CAL/nodes/BinVariableNode.h"

#include <QCoreApplication>

CCreateFromSubnodesCommand::CCreateFromSubnodesCommand(TLV_CAL::CAbstractNode* node, QUndoCommand* parent)
    : CGenericControllerCommand(parent)
{
    if (node) {
        setController(node->getOwner());
        m_nodePath = node->getFullName();
        // A variable that is not found leaves its handle at TLV_INVALID_HANDLE_VALUE.
        if (TLV_CAL::CAbstractNode* trigger = node->findVariable(QStringLiteral("create_from_subnodes")))
            m_createFromSubnodesHandle = trigger->getNodeHandle();
        if (TLV_CAL::CAbstractNode* data = node->findVariable(QStringLiteral("data"))) {
            m_dataHandle = data->getNodeHandle();
            auto* bytes = qobject_cast<TLV_CAL::CBinVariableNode*>(data);
            if (bytes && node->getOwner()) {
                // The bytes are taken now, before redo() makes the controller build new ones.
                m_oldData = bytes->getValue();
                CRawLinesHelper::convertFromControllerEndianess(node->getOwner()->byteOrder(), m_oldData);
            }
        }
    }
    updateText();
}

void CCreateFromSubnodesCommand::updateText()
{
    setText(QCoreApplication::translate("Commands", "Create new line data for the node %1 from its subnodes.")
                .arg(m_nodePath));
}

void CCreateFromSubnodesCommand::redo()
{
    TLV_CAL::CAbstractSystemController* controller = getController();
    if (!controller)
        return;
    // Setting the variable makes the controller build the line data.
    if (resolveHandle(controller, m_createFromSubnodesHandle, m_nodePath + QStringLiteral("..create_from_subnodes"))
        != TLV_INVALID_HANDLE_VALUE)
        m_operationId = controller->setNodeValueAsBool(m_createFromSubnodesHandle, true);
}

void CCreateFromSubnodesCommand::undo()
{
    TLV_CAL::CAbstractSystemController* controller = getController();
    if (!controller)
        return;
    // For a node "a.b" the path is "a.b..data", with two dots before the variable. Without a valid
    // handle nothing is written and m_operationId keeps its value.
    if (resolveHandle(controller, m_dataHandle, m_nodePath + QStringLiteral("..data")) != TLV_INVALID_HANDLE_VALUE)
        m_operationId = controller->setNodeValueAsBinary(m_dataHandle, m_oldData);
}

/*
 * Renames one node through its controller and can take that back. Redo and undo both end in
 * rename, which gets the two names in opposite order.
 */
#include "Veltrano3/navigator/commands/SetNodeNameCommand.h"

#include "TLV_CAL/controllers/AbstractSystemController.h"
#include "TLV_CAL/nodes/AbstractNode.h"

#include <QCoreApplication>

CSetNodeNameCommand::CSetNodeNameCommand(TLV_CAL::CAbstractNode* node, const QString& newName, QUndoCommand* parent)
    : CGenericControllerCommand(parent)
    , m_newName(newName)
{
    if (node) {
        setController(node->getOwner());
        m_nodeHandle = node->getNodeHandle();
        m_normalizedName = node->getNormalizedName(32);
        if (TLV_CAL::CAbstractNode* parentNode = node->parentNode())
            m_parentPath = parentNode->getFullName();
        m_oldName = node->getName();
    }
    updateText();
}

void CSetNodeNameCommand::updateText()
{
    setText(QCoreApplication::translate("Commands", "Namechange of %1").arg(m_normalizedName));
}

void CSetNodeNameCommand::redo()
{
    rename(m_oldName, m_newName);
}

void CSetNodeNameCommand::undo()
{
    rename(m_newName, m_oldName);
}

// currentName has to be the name the node bears now, as it completes the path for the lookup. With
// parent path "A" and a change from "Pen" to "Ink", redo looks for "A.Pen" and undo for "A.Ink".
void CSetNodeNameCommand::rename(const QString& currentName, const QString& newName)
{
    TLV_CAL::CAbstractSystemController* controller = getController();
    if (!controller)
        return;
    if (resolveHandle(controller, m_nodeHandle, m_parentPath + QLatin1Char('.') + currentName)
        != TLV_INVALID_HANDLE_VALUE)
        m_operationId = controller->renameNode(m_nodeHandle, newName);
}

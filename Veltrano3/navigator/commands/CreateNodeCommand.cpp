/*
 * Sends a create request and keeps its id in m_operationId, so that the answer can be matched when
 * it arrives. undo() leaves the delete to the base.
 */
#include "Veltrano3/navigator/commands/CreateNodeCommand.h"

#include "TLV_CAL/controllers/AbstractSystemController.h"
#include "TLV_CAL/nodes/AbstractNode.h"

#include <QCoreApplication>

CCreateNodeCommand::CCreateNodeCommand(TLV_CAL::CAbstractNode* parentNode, const QString& name, const QString& type,
                                       int index, QUndoCommand* parent)
    : CNodeLifeCycleCommand(parent)
{
    if (parentNode) {
        setController(parentNode->getOwner());
        // With the parent "usr.pens" and the name "red" the path is "usr.pens.red".
        m_nodePath = parentNode->getFullName() + QLatin1Char('.') + name;
        m_nodeType = type;
        m_index = index;
    }
    updateText();
    createControllerConnections();
}

CCreateNodeCommand::~CCreateNodeCommand()
{
    destroyControllerConnections();
}

void CCreateNodeCommand::updateText()
{
    setText(QCoreApplication::translate("Commands", "Create node %1 of type %2.").arg(m_nodePath, m_nodeType));
}

void CCreateNodeCommand::redo()
{
    // A handle from an earlier run is dropped, so that CCreatePenNodeCommand, which resolves the
    // handle while it is invalid, looks it up again after a repeated redo.
    m_nodeHandle = TLV_INVALID_HANDLE_VALUE;
    TLV_CAL::CAbstractSystemController* controller = getController();
    if (!controller)
        return;
    // The handle follows when the operation finished, from the path the
    // controller may have corrected before.
    m_operationId = controller->createNode(m_nodePath, m_nodeType, m_index);
}

void CCreateNodeCommand::undo()
{
    deleteNode();
}

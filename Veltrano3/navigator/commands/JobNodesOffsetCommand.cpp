/*
 * Sends the stored offset to the controller on redo and its negative on undo, so (5, -2) is taken
 * back by (-5, 2). Both go through offsetBy(), which leaves out moves too small to count.
 */
#include "Veltrano3/navigator/commands/JobNodesOffsetCommand.h"

#include "TLV_CAL/controllers/AbstractSystemController.h"

#include <QCoreApplication>

CJobNodesOffsetCommand::CJobNodesOffsetCommand(TLV_CAL::CAbstractNode* viewedNode,
                                               const QList<TLV_CAL::CAbstractNode*>& nodesToChange, QPointF offset,
                                               QUndoCommand* parent)
    : CJobNodesCommandBaseClass(viewedNode, nodesToChange, parent)
    , m_offset(offset)
{
    updateText();
}

void CJobNodesOffsetCommand::updateText()
{
    setText(QCoreApplication::translate("Commands", "Move the selection by (%1,%2).")
                .arg(number(m_offset.x()), number(m_offset.y())));
}

void CJobNodesOffsetCommand::redo()
{
    offsetBy(m_offset);
}

void CJobNodesOffsetCommand::undo()
{
    offsetBy(-m_offset);
}

void CJobNodesOffsetCommand::offsetBy(QPointF offset)
{
    // One component is enough: (0, 0.5) is sent, and a component below the limit goes along
    // unchanged. Nothing is sent when both count as zero.
    if (!isNonZero(offset.x()) && !isNonZero(offset.y()))
        return;
    send([offset](TLV_CAL::CAbstractSystemController* controller, HNodeObject viewed, const QList<HNodeObject>& nodes) {
        return controller->jobNodesOffset(viewed, nodes, offset);
    });
}

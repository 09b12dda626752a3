/*
 * Scales the stored nodes by two factors about a fixed origin and takes this back with the
 * reciprocals: (2, 0.5) is undone by (0.5, 2). A factor that counts as zero on either axis stops
 * both directions, since it would flatten the selection and leave no usable reciprocal.
 */
#include "Veltrano3/navigator/commands/JobNodesScaleCommand.h"

#include "TLV_CAL/controllers/AbstractSystemController.h"

#include <QCoreApplication>

CJobNodesScaleCommand::CJobNodesScaleCommand(TLV_CAL::CAbstractNode* viewedNode,
                                             const QList<TLV_CAL::CAbstractNode*>& nodesToChange, QPointF scale,
                                             QPointF origin, QUndoCommand* parent)
    : CJobNodesCommandBaseClass(viewedNode, nodesToChange, parent)
    , m_scale(scale)
    , m_origin(origin)
{
    updateText();
}

void CJobNodesScaleCommand::updateText()
{
    setText(QCoreApplication::translate("Commands", "Scale the selection by (%1,%2).")
                .arg(number(m_scale.x()), number(m_scale.y())));
}

void CJobNodesScaleCommand::redo()
{
    scaleBy(m_scale);
}

void CJobNodesScaleCommand::undo()
{
    // The check keeps the reciprocals finite.
    if (isNonZero(m_scale.x()) && isNonZero(m_scale.y()))
        scaleBy(QPointF(1.0 / m_scale.x(), 1.0 / m_scale.y()));
}

void CJobNodesScaleCommand::scaleBy(QPointF scale)
{
    // Tests the stored factors, not the argument: a factor of 1e7 has the reciprocal 1e-7, which
    // is below the limit, and its undo would otherwise be dropped.
    if (!isNonZero(m_scale.x()) || !isNonZero(m_scale.y()))
        return;
    const QPointF origin = m_origin;
    send([scale, origin](TLV_CAL::CAbstractSystemController* controller, HNodeObject viewed,
                         const QList<HNodeObject>& nodes) { return controller->jobNodesScale(viewed, nodes, scale, origin); });
}

/*
 * Rotates the stored nodes by the angle on redo and by its negative on undo, about the same
 * centre; 90 degrees is undone by -90. Both directions reach the controller through rotateBy().
 */
#include "Veltrano3/navigator/commands/JobNodesRotateCommand.h"

#include "TLV_CAL/controllers/AbstractSystemController.h"

#include <QCoreApplication>

CJobNodesRotateCommand::CJobNodesRotateCommand(TLV_CAL::CAbstractNode* viewedNode,
                                               const QList<TLV_CAL::CAbstractNode*>& nodesToChange, float angle,
                                               QPointF rotationCenter, QUndoCommand* parent)
    : CJobNodesCommandBaseClass(viewedNode, nodesToChange, parent)
    , m_angle(angle)
    , m_rotationCenter(rotationCenter)
{
    updateText();
}

void CJobNodesRotateCommand::updateText()
{
    // The float angle widens to double: 0.1f is about 0.10000000149, which six significant digits
    // show as 0.1.
    setText(QCoreApplication::translate("Commands", "Rotate selection by %1 degree around the point (%2, %3).")
                .arg(number(m_angle), number(m_rotationCenter.x()), number(m_rotationCenter.y())));
}

void CJobNodesRotateCommand::redo()
{
    rotateBy(m_angle);
}

void CJobNodesRotateCommand::undo()
{
    rotateBy(-m_angle);
}

void CJobNodesRotateCommand::rotateBy(float angle)
{
    // The angle is not reduced to one turn, so 360 is sent like other angles.
    if (!isNonZero(angle))
        return;
    const QPointF center = m_rotationCenter;
    send([angle, center](TLV_CAL::CAbstractSystemController* controller, HNodeObject viewed,
                         const QList<HNodeObject>& nodes) { return controller->jobNodesRotate(viewed, nodes, angle, center); });
}

/*
 * Shears the stored nodes about an origin and undoes this with the inverse. Redo and undo first
 * pass the same three checks: factors that do nothing, a controller that is gone, and a shear
 * without an inverse, which is reported. Undo then takes one of two ways: negated factors for a
 * shear along one axis, the inverted matrix for one along both.
 */
#include "Veltrano3/navigator/commands/JobNodesSlantCommand.h"

#include "TLV_CAL/controllers/AbstractSystemController.h"
#include "Veltrano3/shell/ProgramConstants.h"
#include "Veltrano3/shell/VeltranoMessageHandler.h"

#include <QCoreApplication>
#include <QTransform>

#include <cmath>

CJobNodesSlantCommand::CJobNodesSlantCommand(TLV_CAL::CAbstractNode* viewedNode,
                                             const QList<TLV_CAL::CAbstractNode*>& nodesToChange,
                                             QPointF slantFactors, QPointF slantOrigin, QUndoCommand* parent)
    : CJobNodesCommandBaseClass(viewedNode, nodesToChange, parent)
    , m_slantFactors(slantFactors)
    , m_slantOrigin(slantOrigin)
{
    updateText();
}

void CJobNodesSlantCommand::updateText()
{
    setText(QCoreApplication::translate("Commands", "Shear the selection by (%1,%2).")
                .arg(number(m_slantFactors.x()), number(m_slantFactors.y())));
}

bool CJobNodesSlantCommand::isTrivial() const
{
    return !isNonZero(m_slantFactors.x()) && !isNonZero(m_slantFactors.y());
}

bool CJobNodesSlantCommand::refuseSingular(const char* place)
{
    const double fx = m_slantFactors.x();
    const double fy = m_slantFactors.y();
    // 1 - fx*fy is the determinant of the shear: factors 2 and 0.5 give 0 and are refused, 0.5 and
    // 0.5 give 0.75 and pass. With one factor zero it is 1, so a shear along one axis passes.
    if (std::abs(1.0 - fx * fy) > 1e-6)
        return false;
    CVeltranoMessageHandler::instance()->appendMessage(
        VT_OperationFailed, this, QString::fromLatin1(place), QStringLiteral("OPERATION"), text(),
        QStringLiteral("CAUSE"),
        QStringLiteral("The shear factors %1 and %2 flatten the selection onto a line; it could not be undone.")
            .arg(number(fx), number(fy)),
        QStringLiteral("REMEDY"), QStringLiteral("Choose factors whose product is not 1."));
    return true;
}

void CJobNodesSlantCommand::redo()
{
    // refuseSingular() comes last because it shows a message: a trivial shear or a missing
    // controller ends the call silently.
    if (isTrivial() || !getController() || refuseSingular("CJobNodesSlantCommand::redo()"))
        return;
    const QPointF factors = m_slantFactors;
    const QPointF origin = m_slantOrigin;
    send([factors, origin](TLV_CAL::CAbstractSystemController* controller, HNodeObject viewed,
                           const QList<HNodeObject>& nodes) { return controller->jobNodesSlant(viewed, nodes, factors, origin); });
}

void CJobNodesSlantCommand::undo()
{
    if (isTrivial() || !getController() || refuseSingular("CJobNodesSlantCommand::undo()"))
        return;
    const QPointF origin = m_slantOrigin;
    const double fx = m_slantFactors.x();
    const double fy = m_slantFactors.y();
    // The two cases must stay apart: with both factors 0.5, shearing back by -0.5 and -0.5 would
    // leave the selection scaled by 1 - 0.5*0.5 = 0.75.
    if (!isNonZero(fx) || !isNonZero(fy)) {
        // Along one axis the negated factors are the exact inverse.
        const QPointF negated = -m_slantFactors;
        send([negated, origin](TLV_CAL::CAbstractSystemController* controller, HNodeObject viewed,
                               const QList<HNodeObject>& nodes) {
            return controller->jobNodesSlant(viewed, nodes, negated, origin);
        });
        return;
    }
    // Along both axes they are not: the inverse of the whole shear about the
    // origin (x' = x + fx*y, y' = fy*x + y) goes as a matrix.
    const QTransform shear = QTransform::fromTranslate(-origin.x(), -origin.y()) * QTransform(1.0, fy, fx, 1.0, 0.0, 0.0)
        * QTransform::fromTranslate(origin.x(), origin.y());
    // The product above applies its left factor first: origin to zero, shear, and back. inverted()
    // returns the identity for a singular matrix, a case that refuseSingular() has already turned
    // away.
    const QTransform inverse = shear.inverted();
    send([inverse](TLV_CAL::CAbstractSystemController* controller, HNodeObject viewed, const QList<HNodeObject>& nodes) {
        return controller->jobNodesTransform(viewed, nodes, inverse);
    });
}

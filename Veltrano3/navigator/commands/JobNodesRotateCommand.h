#pragma once

#include "Veltrano3/navigator/commands/JobNodesCommandBaseClass.h"

#include <QPointF>

// Rotates job nodes about a centre; undo rotates them back about it.
class CJobNodesRotateCommand : public CJobNodesCommandBaseClass
{
public:
    CJobNodesRotateCommand(TLV_CAL::CAbstractNode* viewedNode, const QList<TLV_CAL::CAbstractNode*>& nodesToChange,
                           float angle, QPointF rotationCenter, QUndoCommand* parent = nullptr);

    void updateText() override;
    void redo() override;
    void undo() override;

private:
    void rotateBy(float angle);

    float m_angle;
    QPointF m_rotationCenter;
};

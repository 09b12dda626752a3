#pragma once

#include "Veltrano3/navigator/commands/JobNodesCommandBaseClass.h"

#include <QPointF>

// Scales job nodes about an origin; undo scales by the reciprocal factors.
class CJobNodesScaleCommand : public CJobNodesCommandBaseClass
{
public:
    CJobNodesScaleCommand(TLV_CAL::CAbstractNode* viewedNode, const QList<TLV_CAL::CAbstractNode*>& nodesToChange,
                          QPointF scale, QPointF origin, QUndoCommand* parent = nullptr);

    void updateText() override;
    void redo() override;
    void undo() override;

private:
    void scaleBy(QPointF scale);

    QPointF m_scale;
    QPointF m_origin;
};

#pragma once

#include "Veltrano3/navigator/commands/JobNodesCommandBaseClass.h"

#include <QPointF>

// Shears job nodes about an origin; undo sends the exact inverse about the
// same origin.
class CJobNodesSlantCommand : public CJobNodesCommandBaseClass
{
public:
    CJobNodesSlantCommand(TLV_CAL::CAbstractNode* viewedNode, const QList<TLV_CAL::CAbstractNode*>& nodesToChange,
                          QPointF slantFactors, QPointF slantOrigin, QUndoCommand* parent = nullptr);

    void updateText() override;
    void redo() override;
    void undo() override;

private:
    bool isTrivial() const;
    // A shear along both axes with 1 - fx*fy near zero flattens the
    // selection and has no inverse: it is refused with a message.
    bool refuseSingular(const char* place);

    QPointF m_slantFactors;
    QPointF m_slantOrigin;
};

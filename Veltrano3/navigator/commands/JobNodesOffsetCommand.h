/*
 * Holds one offset and applies it in both directions through offsetBy(), so redo and undo differ
 * just in the sign.
 */
#pragma once

#include "Veltrano3/navigator/commands/JobNodesCommandBaseClass.h"

#include <QPointF>

// Moves job nodes by an offset; undo moves them back.
class CJobNodesOffsetCommand : public CJobNodesCommandBaseClass
{
public:
    CJobNodesOffsetCommand(TLV_CAL::CAbstractNode* viewedNode, const QList<TLV_CAL::CAbstractNode*>& nodesToChange,
                           QPointF offset, QUndoCommand* parent = nullptr);

    void updateText() override;
    void redo() override;
    void undo() override;

private:
    void offsetBy(QPointF offset);

    // Set once by the constructor, in the viewed node's coordinates.
    QPointF m_offset;
};

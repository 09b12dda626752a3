#pragma once

#include <QtPlugin>

class QColor;

// The colours and marker sizes in which a view wants its job scene nodes
// drawn; the nodes ask their owner for it. The operations keep their order (the
// contract with plug-ins); the destructor comes last.
class ISceneNodeViewStyle
{
public:
    virtual QColor standardPenColor() = 0;
    virtual QColor selectedColor() = 0;
    virtual QColor inactiveColor() = 0;
    virtual bool isHighlightShown() = 0;
    virtual QColor highlightColor() = 0;
    virtual bool isLineStartPointShown() = 0;
    virtual QColor lineStartPointColor() = 0;
    virtual int lineStartPointSize() = 0;
    virtual bool isLineEndPointArrowShown() = 0;
    virtual QColor lineEndPointArrowColor() = 0;
    virtual int lineEndPointArrowLength() = 0;
    virtual int lineEndPointArrowWidth() = 0;
    virtual QColor previewHeadLineColor() = 0;
    virtual QColor previewJumpLineColor() = 0;
    virtual QColor previewTailLineColor() = 0;
    virtual QColor previewMainLineColor() = 0;

    virtual ~ISceneNodeViewStyle() = default;
};

#define ISceneNodeViewStyle_iid "telvor.widgets.ISceneNodeViewStyle/1.0"
Q_DECLARE_INTERFACE(ISceneNodeViewStyle, ISceneNodeViewStyle_iid)

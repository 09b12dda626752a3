#pragma once

#include <QRect>
#include <QtPlugin>

// Asked by scene nodes for the pixel rectangle of the viewport that shows them.
class IGLViewport
{
public:
    virtual QRect getGLViewport() = 0;
};

#define IGLViewport_iid "telvor.widgets.IGLViewport/1.0"
Q_DECLARE_INTERFACE(IGLViewport, IGLViewport_iid)

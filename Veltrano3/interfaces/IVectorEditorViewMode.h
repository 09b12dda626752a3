#pragma once

#include "Veltrano3/interfaces/VectorEditorModes.h"

#include <QtPlugin>

// The 2D or 3D view of a vector editor.
class IVectorEditorViewMode
{
public:
    virtual VectorEditorViewMode getViewMode() = 0;
    virtual void setViewMode(VectorEditorViewMode mode) = 0;

protected:
    ~IVectorEditorViewMode() = default;
};

#define IVectorEditorViewMode_iid "telvor.widgets.IVectorEditorViewMode/1.1"
Q_DECLARE_INTERFACE(IVectorEditorViewMode, IVectorEditorViewMode_iid)

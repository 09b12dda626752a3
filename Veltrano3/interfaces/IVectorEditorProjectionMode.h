/*
 * Reads, sets and checks the projection behind an abstract interface found by its id string. The
 * destructor is protected, so a holder of this pointer can use the object but not delete it.
 */
#pragma once

#include "Veltrano3/interfaces/VectorEditorModes.h"

#include <QtPlugin>

// The parallel or perspective projection of a vector editor.
class IVectorEditorProjectionMode
{
public:
    virtual VectorEditorProjectionMode getProjectionMode() = 0;
    virtual void setProjectionMode(VectorEditorProjectionMode mode) = 0;
    virtual bool isProjectionModeAllowed(VectorEditorProjectionMode mode) = 0;

protected:
    ~IVectorEditorProjectionMode() = default;
};

#define IVectorEditorProjectionMode_iid "telvor.widgets.IVectorEditorProjectionMode/1.0"
Q_DECLARE_INTERFACE(IVectorEditorProjectionMode, IVectorEditorProjectionMode_iid)

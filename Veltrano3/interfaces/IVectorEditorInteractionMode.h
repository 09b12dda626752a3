/*
 * Reads, sets and checks one mode value behind an abstract interface that qobject_cast finds by
 * its id string. The protected destructor keeps callers from deleting the implementing object
 * through this type.
 */
#pragma once

#include "Veltrano3/interfaces/VectorEditorModes.h"

#include <QtPlugin>

// Whether a vector editor works on whole objects or edits them.
class IVectorEditorInteractionMode
{
public:
    virtual VectorEditorInteractionMode getInteractionMode() = 0;
    virtual void setInteractionMode(VectorEditorInteractionMode mode) = 0;
    virtual bool isInteractionModeAllowed(VectorEditorInteractionMode mode) = 0;

protected:
    ~IVectorEditorInteractionMode() = default;
};

#define IVectorEditorInteractionMode_iid "telvor.widgets.IVectorEditorInteractionMode/1.0"
Q_DECLARE_INTERFACE(IVectorEditorInteractionMode, IVectorEditorInteractionMode_iid)

/*
 * Reads, sets and checks the manipulator's mode behind an abstract interface that qobject_cast
 * finds by its id string. Ownership stays with the implementing class, since the protected
 * destructor forbids deleting through this type.
 */
#pragma once

#include "Veltrano3/interfaces/VectorEditorModes.h"

#include <QtPlugin>

// How a vector editor's manipulator transforms the selected objects.
class IVectorEditorTransformationMode
{
public:
    virtual VectorEditorTransformationMode getTransformationMode() = 0;
    virtual void setTransformationMode(VectorEditorTransformationMode mode) = 0;
    virtual bool isTransformationModeAllowed(VectorEditorTransformationMode mode) = 0;

protected:
    ~IVectorEditorTransformationMode() = default;
};

#define IVectorEditorTransformationMode_iid "telvor.widgets.IVectorEditorTransformationMode/1.0"
Q_DECLARE_INTERFACE(IVectorEditorTransformationMode, IVectorEditorTransformationMode_iid)

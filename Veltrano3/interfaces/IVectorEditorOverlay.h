#pragma once

#include <QtPlugin>

class CVectorEditorSceneNode;

// An overlay object (a plug-in's decoration of scene nodes) learns the node it
// was just added to. The operations keep their order (the contract with
// plug-ins); the destructor comes last.
class IVectorEditorOverlay
{
public:
    virtual void setOverlayHost(CVectorEditorSceneNode* host) = 0;

    virtual ~IVectorEditorOverlay() = default;
};

#define IVectorEditorOverlay_iid "telvor.widgets.IVectorEditorOverlay/1.0"
Q_DECLARE_INTERFACE(IVectorEditorOverlay, IVectorEditorOverlay_iid)

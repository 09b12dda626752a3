/*
 * Starts, aborts and queries a preview update through an abstract interface whose public virtual
 * destructor lets an owner delete through it.
 */
#pragma once

#include <QtPlugin>

// The job preview of a vector editor.
class IVectorEditorPreview
{
public:
    virtual ~IVectorEditorPreview() = default;
    virtual void startPreviewUpdate() = 0;
    virtual void abortPreviewUpdate() = 0;
    virtual bool isPreviewUpdating() = 0;
    virtual bool isPreviewVisible() = 0;
};

#define IVectorEditorPreview_iid "telvor.widgets.IVectorEditorPreview/1.0"
Q_DECLARE_INTERFACE(IVectorEditorPreview, IVectorEditorPreview_iid)

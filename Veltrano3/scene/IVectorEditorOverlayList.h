#pragma once

#include <QList>
#include <QtPlugin>

class QObject;
struct QMetaObject;

// The overlays that decorate one scene node, at most one looked up per class.
// The list does not own them. Deliberately without a virtual destructor:
// nobody deletes through it.
class IVectorEditorOverlayList
{
public:
    // The first overlay of exactly that class (not of a subclass); null for
    // none or a null type.
    virtual QObject* findOverlay(const QMetaObject* type) = 0;
    virtual bool hasOverlayLike(QObject* overlay) = 0;
    virtual bool hasOverlay(const QMetaObject* type) = 0;
    virtual void addOverlay(QObject* overlay) = 0;
    // Removes the listed overlay of the same class as 'overlay', which need not
    // be 'overlay' itself.
    virtual void removeOverlay(QObject* overlay) = 0;
    virtual QList<QObject*> overlays() = 0;
};

#define IVectorEditorOverlayList_iid "telvor.widgets.IVectorEditorOverlayList/1.0"
Q_DECLARE_INTERFACE(IVectorEditorOverlayList, IVectorEditorOverlayList_iid)

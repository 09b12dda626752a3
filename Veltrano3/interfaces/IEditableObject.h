#pragma once

#include <QList>
#include <QtPlugin>

class CRay3D;
class QMouseEvent;

// An object that can be edited vertex by vertex. The view forwards the mouse
// events it would otherwise give the selection manager. The operations keep
// their order.
class IEditableObject
{
public:
    virtual ~IEditableObject() = default;
    virtual bool isEditing() = 0;
    virtual void setEditing(bool editing) = 0;
    // Indices of the object's own parts within tolerance of the ray.
    virtual QList<int> getObjectsNearRay(const CRay3D& ray, double tolerance) = 0;
    // Finds and remembers the parts under the mouse; called before every press.
    virtual void updateObjectsNearRay(const CRay3D& ray, float tolerance) = 0;
    virtual void processMousePressEvent(QMouseEvent* event, float tolerance, const CRay3D& ray) = 0;
    virtual void processMouseMoveEvent(QMouseEvent* event) = 0;
    virtual void processMouseReleaseEvent(QMouseEvent* event) = 0;
    virtual void processMouseDoubleClickEvent(QMouseEvent* event) = 0;
};

#define IEditableObject_iid "telvor.widgets.IEditableObject/1.0"
Q_DECLARE_INTERFACE(IEditableObject, IEditableObject_iid)

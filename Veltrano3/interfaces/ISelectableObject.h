#pragma once

#include <QtPlugin>

class CRay3D;

// A scene object the user can select. An object that the selection manager
// follows announces each change with its own signal selectionChanged.
// The operations keep their order.
class ISelectableObject
{
public:
    virtual bool isSelected() = 0;
    virtual void setSelected(bool selected) = 0;
    // Within tolerance world units of the ray.
    virtual bool isNearRay(const CRay3D& ray, double tolerance) = 0;
    // A selected part of the object lies within tolerance of the ray.
    virtual bool isOnSelection(const CRay3D& ray, double tolerance) = 0;

protected:
    ~ISelectableObject() = default;
};

#define ISelectableObject_iid "telvor.widgets.ISelectableObject/1.0"
Q_DECLARE_INTERFACE(ISelectableObject, ISelectableObject_iid)

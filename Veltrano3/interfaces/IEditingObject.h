#pragma once

#include <QtPlugin>

class CJobSceneNode;

// Through which a vector editor tells which object it is editing.
class IEditingObject
{
public:
    virtual ~IEditingObject() = default;
    // The job scene node being edited; null in object mode or when the
    // edited object is no job scene node.
    virtual CJobSceneNode* editingObject() = 0;
};

#define IEditingObject_iid "telvor.widgets.IEditingObject/1.0"
Q_DECLARE_INTERFACE(IEditingObject, IEditingObject_iid)

#pragma once

#include <QtPlugin>

// Debug dump of an object's transformations, asked for every scene node when
// the user wants a geometry dump. Deliberately without a virtual destructor:
// nobody deletes through it.
class ITransformationInfo
{
public:
    virtual void showTransformations() = 0;
};

#define ITransformationInfo_iid "telvor.widgets.ITransformationInfo/1.0"
Q_DECLARE_INTERFACE(ITransformationInfo, ITransformationInfo_iid)

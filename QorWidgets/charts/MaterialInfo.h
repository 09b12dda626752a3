#pragma once

#include <QtPlugin>

// Debug dump of a material's parameters, found on any material by qobject_cast.
class IMaterialInfo
{
public:
    virtual void showMaterialInfo() = 0;
};

#define IMaterialInfo_iid "telvor.widgets.IMaterialInfo/1.0"
Q_DECLARE_INTERFACE(IMaterialInfo, IMaterialInfo_iid)

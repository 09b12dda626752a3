#pragma once

#include <QtPlugin>

// Debug dump of a geometry's content, found on any geometry by qobject_cast.
class IGeometryInfo
{
public:
    virtual void showGeometryInfo() = 0;
};

#define IGeometryInfo_iid "telvor.widgets.IGeometryInfo/1.0"
Q_DECLARE_INTERFACE(IGeometryInfo, IGeometryInfo_iid)

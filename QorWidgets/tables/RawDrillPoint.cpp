/*
 * Builds drill point rows, copies them with another path type and compares them within rounding.
 */
#include "QorWidgets/tables/RawDrillPoint.h"

#include <QtGlobal>

CRawDrillPoint::CRawDrillPoint(int32_t type_, float x_, float y_, float z_, float a_, float px_, float py_)
    : type(type_), x(x_), y(y_), z(z_), a(a_), px(px_), py(py_)
{
}

CRawDrillPoint CRawDrillPoint::withType(int32_t newType) const
{
    CRawDrillPoint copy(*this);
    copy.type = newType;
    return copy;
}

bool CRawDrillPoint::operator==(const CRawDrillPoint& other) const
{
    // The tolerance is relative to the smaller magnitude, about one part in 100000, so large
    // coordinates may differ by more than small ones.
    return type == other.type && qFuzzyCompare(x, other.x) && qFuzzyCompare(y, other.y) &&
           qFuzzyCompare(z, other.z) && qFuzzyCompare(a, other.a) && qFuzzyCompare(px, other.px) &&
           qFuzzyCompare(py, other.py);
}

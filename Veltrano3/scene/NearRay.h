#pragma once

#include "TLV_Common/graphics3d/Box3D.h"

#include <QVector3D>

// Whether the ray passes the box widened on every side by the tolerance.
inline bool boxIsNearRay(CBox3D box, const CRay3D& ray, double tolerance)
{
    if (!box.isValid())
        return false;
    const float grow = float(tolerance);
    const QVector3D margin(grow, grow, grow);
    box.setExtents(box.minimum() - margin, box.maximum() + margin);
    return box.intersects(ray);
}

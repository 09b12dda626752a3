#pragma once

#include "Veltrano3/scene/AbstractPickingManager.h"

#include <QVector3D>

// Measures the distances between the pick ray and the component's points and
// segments; a part is near when the tolerance is strictly greater than its
// distance. Every operation reads the component under its geometry lock.
// On an extended component, boxes around strips and vertex blocks let the
// walks skip the parts the ray passes far from; the answers stay those of the
// full walk.
class CRayCollisionPickingManager : public CAbstractPickingManager
{
    Q_OBJECT

public:
    explicit CRayCollisionPickingManager(QObject* parent = nullptr);
    ~CRayCollisionPickingManager() override;

    bool isNearRay(const CRay3D& ray, double tolerance, const QMatrix4x4& matrix,
                   CGraphicComponentSceneNode* component) override;
    bool isOnSelection(const CRay3D& ray, double tolerance, const QMatrix4x4& matrix,
                       CGraphicComponentSceneNode* component) override;
    QList<int> getIndicesNearRay(const CRay3D& ray, double tolerance, const QMatrix4x4& matrix,
                                 CGraphicComponentSceneNode* component, bool* selectedHit) override;

    // One strip of index positions [start, start + count); the caller holds
    // the component's geometry lock for reading.
    bool isStripNearRay(const CRay3D& ray, double tolerance, const QMatrix4x4& matrix,
                        CGraphicComponentSceneNode* component, uint start, uint count);
    // The closest distance between the ray's forward half and the segment;
    // FLT_MAX for a segment parallel to the ray.
    static double rayDistanceToSegment(const CRay3D& ray, const QVector3D& p0, const QVector3D& p1);

    // Off: every part is walked without the box test (for comparisons).
    void setBoundsTestEnabled(bool enabled) { m_boundsTestEnabled = enabled; }

private:
    bool m_boundsTestEnabled = true;
};

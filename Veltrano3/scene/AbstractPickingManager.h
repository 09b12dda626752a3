#pragma once

#include <QList>
#include <QMatrix4x4>
#include <QObject>

class CGraphicComponentSceneNode;
class CRay3D;

// Decides which line strips, vertices and segments of a geometry component a
// pick ray meets. Each operation takes the ray, the tolerance in the ray's
// units, the matrix that maps the component's vertices into the ray's space
// and the component.
class CAbstractPickingManager : public QObject
{
    Q_OBJECT

public:
    explicit CAbstractPickingManager(QObject* parent = nullptr);
    ~CAbstractPickingManager() override;

    // Some line-strip segment or single point lies within the tolerance.
    virtual bool isNearRay(const CRay3D& ray, double tolerance, const QMatrix4x4& matrix,
                           CGraphicComponentSceneNode* component) = 0;
    // A selected vertex, or a segment between two selected vertices, lies
    // within the tolerance.
    virtual bool isOnSelection(const CRay3D& ray, double tolerance, const QMatrix4x4& matrix,
                               CGraphicComponentSceneNode* component) = 0;
    // The indices of the vertices near the ray, ascending; selectedHit tells
    // whether a hit vertex, or both ends of a hit segment, are selected.
    virtual QList<int> getIndicesNearRay(const CRay3D& ray, double tolerance, const QMatrix4x4& matrix,
                                         CGraphicComponentSceneNode* component, bool* selectedHit) = 0;
};

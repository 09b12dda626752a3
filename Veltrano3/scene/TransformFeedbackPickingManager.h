/*
 * Overrides the picking queries of the abstract manager, so that code working through the base
 * type runs unchanged when nothing is to be picked.
 */
#pragma once

#include "Veltrano3/scene/AbstractPickingManager.h"

// The picking strategy that finds nothing: none of its operations reads the
// component.
class CTransformFeedbackPickingManager : public CAbstractPickingManager
{
    Q_OBJECT

public:
    explicit CTransformFeedbackPickingManager(QObject* parent = nullptr);
    ~CTransformFeedbackPickingManager() override;

    bool isNearRay(const CRay3D& ray, double tolerance, const QMatrix4x4& matrix,
                   CGraphicComponentSceneNode* component) override;
    bool isOnSelection(const CRay3D& ray, double tolerance, const QMatrix4x4& matrix,
                       CGraphicComponentSceneNode* component) override;
    // The result is an empty list, and selectedHit keeps the value it had before the call.
    QList<int> getIndicesNearRay(const CRay3D& ray, double tolerance, const QMatrix4x4& matrix,
                                 CGraphicComponentSceneNode* component, bool* selectedHit) override;
};

/*
 * Answers each picking query with a constant, without looking at the ray, tolerance, matrix or
 * component.
 */
#include "Veltrano3/scene/TransformFeedbackPickingManager.h"

CTransformFeedbackPickingManager::CTransformFeedbackPickingManager(QObject* parent)
    : CAbstractPickingManager(parent)
{
}

CTransformFeedbackPickingManager::~CTransformFeedbackPickingManager() = default;

bool CTransformFeedbackPickingManager::isNearRay(const CRay3D&, double, const QMatrix4x4&, CGraphicComponentSceneNode*)
{
    return false;
}

bool CTransformFeedbackPickingManager::isOnSelection(const CRay3D&, double, const QMatrix4x4&,
                                                     CGraphicComponentSceneNode*)
{
    return false;
}

QList<int> CTransformFeedbackPickingManager::getIndicesNearRay(const CRay3D&, double, const QMatrix4x4&,
                                                               CGraphicComponentSceneNode*, bool*)
{
    // The flag behind the last parameter is not written, so a caller that reads it must have set
    // it beforehand.
    return {};
}

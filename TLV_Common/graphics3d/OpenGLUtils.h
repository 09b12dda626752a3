/*
 * Gathers stateless helpers for Qt3D scenes in a class without data members, so calls need no
 * instance and share nothing through it. The coordinate helpers take the camera and the viewport
 * rectangle anew with each call, so both must belong to the window the position was measured in.
 * Results come back by value; the exception is adjustSize, which also works on its caller's
 * variables.
 */
#pragma once

#include "TLV_Common/TLV_CommonGlobal.h"
#include "TLV_Common/graphics3d/Box3D.h"
#include "TLV_Common/graphics3d/Ray3D.h"

#include <Qt3DRender/QAttribute>
#include <Qt3DRender/QCameraLens>
#include <Qt3DRender/QGeometryRenderer>

#include <QList>
#include <QMatrix4x4>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QVector3D>
#include <QVector4D>

namespace Qt3DCore {
// Forward declarations are enough, since these classes appear below as pointers; a source file
// that uses them needs the full headers.
class QComponent;
class QEntity;
class QNode;
} // namespace Qt3DCore
namespace Qt3DRender {
class QCamera;
}
// Taken by const reference in showFrustumInfo, so the full type is not needed here.
class CFrustum;

// Static helpers for the Qt3D scenes: node lists, window/clip/world
// coordinates, pick tolerances, camera fitting, bounding boxes, debug dumps,
// OpenGL limits and enumeration names.
class TLV_COMMON_EXPORT COpenGLUtils
{
public:
    // The zero defaults make an unfilled range read as (0, 0), which is what getPointSizeRange
    // gives without a context.
    struct POINT_SIZE_RANGE
    {
        float minSize = 0.0f;
        float maxSize = 0.0f;
    };

    // The lists hold plain pointers and own nothing: an entry dangles once its node is deleted, so
    // do not keep a list across changes to the scene.
    static QList<Qt3DCore::QNode*> allChildNodes(Qt3DCore::QNode* node);
    static QList<Qt3DCore::QComponent*> childComponents(Qt3DCore::QNode* node);
    static QList<Qt3DCore::QEntity*> childEntities(Qt3DCore::QNode* node);
    static QList<Qt3DCore::QComponent*> allChildComponents(Qt3DCore::QNode* node);
    static QList<Qt3DCore::QEntity*> allChildEntities(Qt3DCore::QNode* node);

    static QVector4D clip2win(const QVector4D& clip, const QMatrix4x4& viewport);
    // Expects the viewport matrix already inverted, unlike clip2win, and takes w as a separate
    // argument.
    static QVector4D win2clip(const QVector4D& window, const QMatrix4x4& inverseViewport, float w);

    static CRay3D windowCoordinatesToObjectRay(Qt3DRender::QCamera* camera, const QRect& viewport,
                                               const QPoint& position);
    static QVector3D unprojectToViewPlane(Qt3DRender::QCamera* camera, const QRect& viewport, const QPoint& position);
    static QVector3D windowToObjectCoordinates(Qt3DRender::QCamera* camera, const QRect& viewport,
                                               const QPoint& position, double depth);

    static int getMouseExtend() { return 2; }
    static float getHorizontalWorldMouseExtend(Qt3DRender::QCamera* camera, const QRect& viewport);
    static float getVerticalWorldMouseExtend(Qt3DRender::QCamera* camera, const QRect& viewport);
    static float getWorldMouseExtend(Qt3DRender::QCamera* camera, const QRect& viewport, const QPoint& position,
                                     double depth);

    // width and height are non-const references, so the caller's own variables can change; pass
    // copies if the old values are still needed.
    static float adjustSize(float& width, float& height, const QSize& size);
    static bool calculateZoomParameters(const CBox3D& box, const QSize& size, Qt3DRender::QCamera* camera);
    static CBox3D geometryRendererBoundingBox(Qt3DRender::QGeometryRenderer* renderer);

    static void showCameraInfo(Qt3DRender::QCamera* camera, QString indent);
    static void showFrustumInfo(const CFrustum& frustum, QString indent);
    static void showGeometryRendererInfo(Qt3DRender::QGeometryRenderer* renderer, QString indent);

    // Takes a plain unsigned int, which keeps OpenGL headers out of this one.
    static QString getGLErrorAsString(unsigned int error);
    static QString primitiveTypeAsString(Qt3DRender::QGeometryRenderer::PrimitiveType type);
    static QString primitiveTypeDescription(Qt3DRender::QGeometryRenderer::PrimitiveType type);
    static QString projectionTypeAsString(Qt3DRender::QCameraLens::ProjectionType type);
    static QString attributeTypeAsString(Qt3DRender::QAttribute::AttributeType type);
    static QString vertexBaseTypeAsString(Qt3DRender::QAttribute::VertexBaseType type);

    // OpenGL limits of the current context; 0 (or (0, 0)) without one.
    static int getMaxTextureSize();
    static int getMax3DTextureSize();
    static int getMaxDrawBuffers();
    static int getMaxElementsIndices();
    static int getMaxElementsVertices();
    static int getMaxVaryingFloats();
    static int getMaxVertexAttribs();
    static POINT_SIZE_RANGE getPointSizeRange();
};

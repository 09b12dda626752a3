/*
 * Stateless helpers around a Qt 3D scene: they walk the node tree, map window pixels to world
 * positions, fit a camera to a box, measure a mesh and turn cameras, renderers and enum values
 * into text. The pixel mapping rests on windowCoordinatesToObjectRay(), whose ray
 * unprojectToViewPlane() and windowToObjectCoordinates() cut with a plane; getWorldMouseExtend()
 * then measures between such cuts. The OpenGL limit queries need a context that is current on the
 * calling thread. A null node, camera or renderer is answered with an empty or zero result, or
 * with no output, rather than an error.
 */
#include "TLV_Common/graphics3d/OpenGLUtils.h"

#include "TLV_Common/graphics3d/Frustum.h"
#include "TLV_Common/graphics3d/Plane3D.h"
#include "TLV_Common/util/MathUtil.h"

#include <Qt3DCore/QComponent>
#include <Qt3DCore/QEntity>
#include <Qt3DRender/QBuffer>
#include <Qt3DRender/QCamera>
#include <Qt3DRender/QGeometry>

#include <QDebug>
#include <QOpenGLContext>
#include <QOpenGLFunctions>

#include <cmath>
#include <cstring>

namespace {

// Looks one level down and keeps the order of childNodes(); with T = QNode each child passes the
// cast, which is how allChildNodes() uses it.
template <typename T>
QList<T*> directChildren(Qt3DCore::QNode* node)
{
    QList<T*> found;
    if (!node)
        return found;
    for (Qt3DCore::QNode* child : node->childNodes()) {
        if (auto* typed = qobject_cast<T*>(child))
            found.append(typed);
    }
    return found;
}

// Depth first, with a match listed before its own descendants; the start node itself is not
// tested. A match does not end the descent, so entities nested in entities are found too.
// Components are found by their parent in the tree, not by the entities they have been added to.
template <typename T>
void collectBelow(Qt3DCore::QNode* node, QList<T*>& found)
{
    if (!node)
        return;
    for (Qt3DCore::QNode* child : node->childNodes()) {
        if (!child)
            continue;
        if (auto* typed = qobject_cast<T*>(child))
            found.append(typed);
        collectBelow(child, found);
    }
}

// OpenGL leaves the output untouched when it rejects a name, so the initial 0 stands for "not
// supported" as well as "no current context".
int glInteger(unsigned int name)
{
    QOpenGLContext* context = QOpenGLContext::currentContext();
    if (!context)
        return 0;
    GLint value = 0;
    context->functions()->glGetIntegerv(GLenum(name), &value);
    return int(value);
}

void dumpLine(const QString& line)
{
    qDebug().noquote() << line;
}

// An unnamed object is labelled with its class, for example "Qt3DRender::QCamera".
QString objectLabel(const QObject& object)
{
    return object.objectName().isEmpty() ? QString::fromLatin1(object.metaObject()->className()) : object.objectName();
}

} // namespace

QList<Qt3DCore::QNode*> COpenGLUtils::allChildNodes(Qt3DCore::QNode* node)
{
    return directChildren<Qt3DCore::QNode>(node);
}

QList<Qt3DCore::QComponent*> COpenGLUtils::childComponents(Qt3DCore::QNode* node)
{
    return directChildren<Qt3DCore::QComponent>(node);
}

QList<Qt3DCore::QEntity*> COpenGLUtils::childEntities(Qt3DCore::QNode* node)
{
    return directChildren<Qt3DCore::QEntity>(node);
}

QList<Qt3DCore::QComponent*> COpenGLUtils::allChildComponents(Qt3DCore::QNode* node)
{
    QList<Qt3DCore::QComponent*> found;
    collectBelow(node, found);
    return found;
}

QList<Qt3DCore::QEntity*> COpenGLUtils::allChildEntities(Qt3DCore::QNode* node)
{
    QList<Qt3DCore::QEntity*> found;
    collectBelow(node, found);
    return found;
}

// Divides by w to get normalised device coordinates, then applies the viewport matrix: clip (2, 1,
// 0, 2) becomes (1, 0.5, 0, 1) before the matrix. A w within 1e-5 of zero is replaced by 1, so
// such a point is passed on undivided instead of blowing up to infinity.
QVector4D COpenGLUtils::clip2win(const QVector4D& clip, const QMatrix4x4& viewport)
{
    float w = clip.w();
    if (std::fabs(w) <= 1e-5f)
        w = 1.0f;
    return viewport * QVector4D(clip.x() / w, clip.y() / w, clip.z() / w, 1.0f);
}

// Undoes clip2win(), but the caller must supply the original clip w, since the division removed it
// from the window position. With w = 2, the normalised point (1, 0.5, 0, 1) returns to (2, 1, 0,
// 2). Points whose w clip2win() replaced by 1 come back only if 1 is passed here.
QVector4D COpenGLUtils::win2clip(const QVector4D& window, const QMatrix4x4& inverseViewport, float w)
{
    return (inverseViewport * window) * w;
}

CRay3D COpenGLUtils::windowCoordinatesToObjectRay(Qt3DRender::QCamera* camera, const QRect& viewport,
                                                  const QPoint& position)
{
    if (!camera)
        return CRay3D();
    // Mouse positions count y down from the top, while unproject() counts it up from the bottom:
    // in a viewport 600 high, y = 0 becomes 600 and y = 600 becomes 0.
    const float y = float(viewport.height() - position.y());
    const QMatrix4x4 view = camera->viewMatrix();
    const QMatrix4x4 projection = camera->projectionMatrix();
    // Window depth 0 lies on the near plane and 1 on the far plane. Two points are needed because
    // perspective rays fan out from the camera while orthographic rays run parallel, so the view
    // vector alone would not give the direction for each pixel.
    const QVector3D nearPoint = QVector3D(float(position.x()), y, 0.0f).unproject(view, projection, viewport);
    const QVector3D farPoint = QVector3D(float(position.x()), y, 1.0f).unproject(view, projection, viewport);
    // Into the scene for every projection: segment picking looks only ahead
    // of the ray's origin, which lies on the near plane.
    return CRay3D(nearPoint, (farPoint - nearPoint).normalized());
}

// The plane goes through the view centre at right angles to the view direction, so the result has
// the same depth as the view centre. With a symmetric projection, the middle of the viewport maps
// to the view centre itself.
QVector3D COpenGLUtils::unprojectToViewPlane(Qt3DRender::QCamera* camera, const QRect& viewport,
                                             const QPoint& position)
{
    if (!camera)
        return QVector3D();
    const CRay3D ray = windowCoordinatesToObjectRay(camera, viewport, position);
    const CPlane3D plane(camera->viewCenter(), camera->viewVector());
    return ray.point(plane.intersection(ray));
}

// Here depth is a world z coordinate, not a window depth between 0 and 1. The plane z = depth
// stays fixed whatever way the camera faces, so the result is meaningful only while the ray is not
// parallel to the xy plane.
QVector3D COpenGLUtils::windowToObjectCoordinates(Qt3DRender::QCamera* camera, const QRect& viewport,
                                                  const QPoint& position, double depth)
{
    if (!camera)
        return QVector3D();
    const CRay3D ray = windowCoordinatesToObjectRay(camera, viewport, position);
    const CPlane3D plane(QVector3D(0.0f, 0.0f, float(depth)), QVector3D(0.0f, 0.0f, 1.0f));
    return ray.point(plane.intersection(ray));
}

namespace {

// The world point 'shift' pixels away from the view centre's window position.
QVector3D shiftedViewCentre(Qt3DRender::QCamera* camera, const QRect& viewport, const QVector3D& shift)
{
    // The camera is dereferenced without a test, so callers check it for null first.
    const QMatrix4x4 view = camera->viewMatrix();
    const QMatrix4x4 projection = camera->projectionMatrix();
    // project() also returns the window depth in z. The shifts used have z = 0, so the point is
    // unprojected at the depth of the view centre and the move is purely sideways or upwards.
    const QVector3D window = camera->viewCenter().project(view, projection, viewport);
    return (window + shift).unproject(view, projection, viewport);
}

} // namespace

// World distance covered by two pixels, measured along world x, so it matches the on-screen
// distance when the camera's right axis is x. If 500 pixels show 10 world units, the result is
// 0.04. Other projections get 0, because their scale changes with depth and no single figure would
// hold.
float COpenGLUtils::getHorizontalWorldMouseExtend(Qt3DRender::QCamera* camera, const QRect& viewport)
{
    if (!camera || camera->projectionType() != Qt3DRender::QCameraLens::OrthographicProjection)
        return 0.0f;
    return std::fabs(shiftedViewCentre(camera, viewport, QVector3D(2, 0, 0)).x() - camera->viewCenter().x());
}

// Vertical counterpart, measured along world y. Both project() and unproject() count y upwards, so
// no flip is needed, and the absolute value makes the direction irrelevant.
float COpenGLUtils::getVerticalWorldMouseExtend(Qt3DRender::QCamera* camera, const QRect& viewport)
{
    if (!camera || camera->projectionType() != Qt3DRender::QCameraLens::OrthographicProjection)
        return 0.0f;
    return std::fabs(shiftedViewCentre(camera, viewport, QVector3D(0, 2, 0)).y() - camera->viewCenter().y());
}

// Averages a horizontal and a vertical span on the plane z = depth, each reaching two pixels to
// either side of the position. Spans of 0.4 and 0.2 give 0.3, which is the size of four pixels,
// not of two as in the functions above. Because it works with rays it also serves perspective
// cameras, where the result varies with the position.
float COpenGLUtils::getWorldMouseExtend(Qt3DRender::QCamera* camera, const QRect& viewport, const QPoint& position,
                                        double depth)
{
    auto at = [&](int dx, int dy) {
        return windowToObjectCoordinates(camera, viewport, position + QPoint(dx, dy), depth);
    };
    const QVector3D horizontal = at(2, 0) - at(-2, 0);
    const QVector3D vertical = at(0, 2) - at(0, -2);
    return float((double(horizontal.length()) + double(vertical.length())) * 0.5);
}

// Enlarges one of the two lengths in place until they have the aspect ratio of 'size', and returns
// that ratio; neither length shrinks, so the original extent stays covered. For a 200 x 100 window
// the ratio is 2: a 4 x 1 extent becomes 4 x 2, and a 1 x 4 extent becomes 8 x 4.
float COpenGLUtils::adjustSize(float& width, float& height, const QSize& size)
{
    // Guards the divisions below: with a nearly flat extent or an empty window the lengths are
    // left as they are and the ratio is reported as 1.
    const float smallest = 1.1920929e-6f;
    if (width < smallest || height < smallest || size.width() == 0 || size.height() == 0)
        return 1.0f;
    const float ratio = float(size.width()) / float(size.height());
    if (width / height >= ratio)
        height = width / ratio;
    else
        width = height * ratio;
    return ratio;
}

// Frames the box's x and y extent, with y up and the camera level with the box centre in x and y;
// the z extent plays no part in the size. The early false leaves the camera untouched.
bool COpenGLUtils::calculateZoomParameters(const CBox3D& box, const QSize& size, Qt3DRender::QCamera* camera)
{
    if (box.isNull() || size.width() == 0 || size.height() == 0 || !camera)
        return false;
    try {
        float width = box.size().x();
        float height = box.size().y();
        const float aspect = adjustSize(width, height, size);
        // Half the height over the tangent of half the field of view: a height of 2 gives 1 /
        // tan(10°), about 5.67. The 10 here is half of the 20 passed to setFieldOfView(), so the
        // two must change together.
        const float distance = float((double(height) / 2.0) / std::tan(10.0 * TLV_Common::CMathUtil::pi() / 180.0));
        const QVector3D centre = box.center();
        camera->setFieldOfView(20.0f);
        camera->setAspectRatio(aspect);
        camera->setPosition(QVector3D(centre.x(), centre.y(), distance));
        camera->setViewCenter(centre);
        camera->setUpVector(QVector3D(0.0f, 1.0f, 0.0f));
        // An orthographic near plane may lie behind the camera, but a perspective one must be
        // positive. For a distance of 10 the range is -1 to 19 in the first case and 1 to 21 in
        // the second.
        if (camera->projectionType() == Qt3DRender::QCameraLens::OrthographicProjection) {
            camera->setFarPlane(1.9f * distance);
            camera->setNearPlane(-0.1f * distance);
        } else {
            camera->setFarPlane(2.1f * distance);
            camera->setNearPlane(0.1f * distance);
        }
        // The orthographic projection takes its extent from these four edges, the perspective one
        // from field of view and aspect ratio; both sets are filled in whatever the current type.
        camera->setLeft(-width / 2);
        camera->setRight(width / 2);
        camera->setTop(height / 2);
        camera->setBottom(-height / 2);
        return true;
    } catch (...) {
        return false;
    }
}

// Reads the buffers on the CPU side and accepts one layout: three-float positions with 16-bit
// indices. Other layouts are logged and give a null box. Only vertices that an index refers to
// count, so unused ones do not widen the result.
CBox3D COpenGLUtils::geometryRendererBoundingBox(Qt3DRender::QGeometryRenderer* renderer)
{
    const QString error = QStringLiteral("COpenGLUtils::geometryRendererBoundingBox() error - ");
    CBox3D box;
    if (!renderer || !renderer->geometry())
        return box;
    try {
        Qt3DRender::QAttribute* position = nullptr;
        Qt3DRender::QAttribute* index = nullptr;
        // The loop runs to the end, so if several attributes qualify, the last one is taken.
        for (Qt3DRender::QAttribute* attribute : renderer->geometry()->attributes()) {
            if (attribute->attributeType() == Qt3DRender::QAttribute::VertexAttribute
                && attribute->name() == Qt3DRender::QAttribute::defaultPositionAttributeName())
                position = attribute;
            else if (attribute->attributeType() == Qt3DRender::QAttribute::IndexAttribute)
                index = attribute;
        }
        if (!position) {
            dumpLine(error + QStringLiteral("no vertex attribute found"));
            return box;
        }
        if (position->vertexBaseType() != Qt3DRender::QAttribute::Float) {
            dumpLine(error + QStringLiteral("unsupported vertexBaseType in the vertex attribute"));
            return box;
        }
        if (position->vertexSize() != 3) {
            dumpLine(error + QStringLiteral("unsupported vertexSize in the vertex attribute"));
            return box;
        }
        if (!index) {
            dumpLine(error + QStringLiteral("no index attribute found"));
            return box;
        }
        if (index->vertexBaseType() != Qt3DRender::QAttribute::UnsignedShort) {
            dumpLine(error + QStringLiteral("unsupported vertexBaseType in the index attribute"));
            return box;
        }
        if (!position->buffer() || !index->buffer())
            return box;
        const QByteArray positions = position->buffer()->data();
        const QByteArray indices = index->buffer()->data();
        // Everything is counted in floats from here on, which relies on stride and offset being
        // multiples of four bytes.
        const qint64 floatCount = positions.size() / 4;
        const qint64 strideFloats = position->byteStride() / 4;
        const qint64 offsetFloats = position->byteOffset() / 4;
        const float* floats = reinterpret_cast<const float*>(positions.constData());
        const int indexCount = indices.size() / 2;
        for (int i = 0; i < indexCount; ++i) {
            quint16 vertex;
            std::memcpy(&vertex, indices.constData() + 2 * i, 2);
            // For a stride of 24 and an offset of 12 bytes, vertex 2 starts at float 2 * 6 + 3 =
            // 15. Widening before the multiplication keeps a large stride from overflowing int.
            const qint64 at = qint64(vertex) * strideFloats + offsetFloats;
            // All three floats must lie inside the buffer, so the example above needs at least 18.
            // An index beyond the data, such as a restart value of 65535 in a small mesh, is
            // skipped and the rest still count.
            if (at < 0 || at + 3 > floatCount)
                continue;
            box.unite(QVector3D(floats[at], floats[at + 1], floats[at + 2]));
        }
        return box;
    } catch (...) {
        // An exception discards the partly built box, so a caller does not mistake it for the full
        // extent.
        return CBox3D();
    }
}

// The heading is written without the indent, which applies to the value lines below it.
void COpenGLUtils::showCameraInfo(Qt3DRender::QCamera* camera, QString indent)
{
    if (!camera)
        return;
    try {
        dumpLine(QStringLiteral("%1:").arg(objectLabel(*camera)));
        // Streaming through QDebug into a string lets one generic lambda format text, numbers,
        // vectors and matrices. The temporary QDebug ends with its statement, so the text is
        // complete before it is printed. QDebug puts quotes around a QString, so the projection
        // type appears quoted.
        auto line = [&](const char* label, const auto& value) {
            QString text;
            QDebug(&text).nospace() << value;
            dumpLine(indent + QString::fromLatin1(label) + QLatin1Char(' ') + text);
        };
        line("projection type  :", projectionTypeAsString(camera->projectionType()));
        line("field of view    :", camera->fieldOfView());
        line("aspect ratio     :", camera->aspectRatio());
        line("position         :", camera->position());
        line("viewCenter       :", camera->viewCenter());
        line("up vector        :", camera->upVector());
        line("view vector      :", camera->viewVector());
        line("left             :", camera->left());
        line("right            :", camera->right());
        line("top              :", camera->top());
        line("bottom           :", camera->bottom());
        line("far plane        :", camera->farPlane());
        line("near plane       :", camera->nearPlane());
        line("viewMatrix       :", camera->viewMatrix());
        line("projectionMatrix :", camera->projectionMatrix());
    } catch (...) {
    }
}

// Same layout as showCameraInfo(); the lambda can take a fixed type because all the values are
// corner points.
void COpenGLUtils::showFrustumInfo(const CFrustum& frustum, QString indent)
{
    try {
        dumpLine(QStringLiteral("%1:").arg(objectLabel(frustum)));
        auto line = [&](const char* label, const QVector3D& value) {
            QString text;
            QDebug(&text).nospace() << value;
            dumpLine(indent + QString::fromLatin1(label) + QLatin1Char(' ') + text);
        };
        line("nearTopLeft     :", frustum.nearTopLeft());
        line("nearTopRight    :", frustum.nearTopRight());
        line("nearBottomRight :", frustum.nearBottomRight());
        line("nearBottomLeft  :", frustum.nearBottomLeft());
        line("farTopLeft      :", frustum.farTopLeft());
        line("farTopRight     :", frustum.farTopRight());
        line("farBottomRight  :", frustum.farBottomRight());
        line("farBottomLeft   :", frustum.farBottomLeft());
    } catch (...) {
    }
}

// Prints no heading of its own, so the caller has to say which renderer is meant. Unlike the
// bounding box function it accepts any attribute layout, and without a geometry it stops after the
// "attributes:" line.
void COpenGLUtils::showGeometryRendererInfo(Qt3DRender::QGeometryRenderer* renderer, QString indent)
{
    if (!renderer)
        return;
    try {
        auto line = [&](const QString& text) { dumpLine(indent + text); };
        line(QStringLiteral("primitiveType: %1").arg(primitiveTypeAsString(renderer->primitiveType())));
        line(QStringLiteral("vertexCount: %1").arg(renderer->vertexCount()));
        line(QStringLiteral("verticesPerPatch: %1").arg(renderer->verticesPerPatch()));
        line(QStringLiteral("firstVertex: %1").arg(renderer->firstVertex()));
        line(QStringLiteral("instanceCount: %1").arg(renderer->instanceCount()));
        line(QStringLiteral("firstInstance: %1").arg(renderer->firstInstance()));
        line(QStringLiteral("indexOffset: %1").arg(renderer->indexOffset()));
        line(QStringLiteral("primitiveRestartEnabled: %1").arg(renderer->primitiveRestartEnabled() ? 1 : 0));
        line(QStringLiteral("restartIndexValue: %1").arg(renderer->restartIndexValue()));
        line(QStringLiteral("attributes:"));
        if (!renderer->geometry())
            return;
        // Attribute details go one level deeper by doubling the indent; with an empty indent both
        // levels line up. They use dumpLine() directly because the lambda would add the indent a
        // third time.
        const QString twice = indent + indent;
        for (Qt3DRender::QAttribute* attribute : renderer->geometry()->attributes()) {
            line(QStringLiteral("\"%1\"").arg(attribute->name()));
            dumpLine(twice + QStringLiteral("type: %1").arg(attributeTypeAsString(attribute->attributeType())));
            dumpLine(twice + QStringLiteral("count: %1").arg(attribute->count()));
            dumpLine(twice + QStringLiteral("byteOffset %1").arg(attribute->byteOffset()));
            dumpLine(twice + QStringLiteral("byteStride %1").arg(attribute->byteStride()));
            dumpLine(twice + QStringLiteral("divisor %1").arg(attribute->divisor()));
            dumpLine(twice + QStringLiteral("vertexBaseType %1").arg(vertexBaseTypeAsString(attribute->vertexBaseType())));
            dumpLine(twice + QStringLiteral("vertexSize: %1").arg(attribute->vertexSize()));
        }
    } catch (...) {
    }
}

// A code not listed gives an empty string, not a placeholder text, so callers can test for it;
// 0x0506, an incomplete framebuffer, is one such code.
QString COpenGLUtils::getGLErrorAsString(unsigned int error)
{
    switch (error) {
    case 0: return QStringLiteral("No error");
    case 0x0500: return QStringLiteral("Invalid enum");
    case 0x0501: return QStringLiteral("Invalid value");
    case 0x0502: return QStringLiteral("Invalid operation");
    case 0x0505: return QStringLiteral("Out of memory");
    default: return QString();
    }
}

// Switches on the number so that a value outside the enum still reaches the default. The numbers
// equal OpenGL's own primitive codes; 7 to 9 belonged to the old quad and polygon types and
// therefore give "Unknown".
QString COpenGLUtils::primitiveTypeAsString(Qt3DRender::QGeometryRenderer::PrimitiveType type)
{
    switch (int(type)) {
    case 0: return QStringLiteral("Points");
    case 1: return QStringLiteral("Lines");
    case 2: return QStringLiteral("LineLoop");
    case 3: return QStringLiteral("LineStrip");
    case 4: return QStringLiteral("Triangles");
    case 5: return QStringLiteral("TriangleStrip");
    case 6: return QStringLiteral("TriangleFan");
    case 10: return QStringLiteral("LinesAdjacency");
    case 11: return QStringLiteral("LineStripAdjacency");
    case 12: return QStringLiteral("TrianglesAdjacency");
    case 13: return QStringLiteral("TriangleStripAdjacency");
    case 14: return QStringLiteral("Patches");
    default: return QStringLiteral("Unknown");
    }
}

// Longer wording for the same numbers as primitiveTypeAsString(); a type added to one needs a case
// in the other.
QString COpenGLUtils::primitiveTypeDescription(Qt3DRender::QGeometryRenderer::PrimitiveType type)
{
    switch (int(type)) {
    case 0: return QStringLiteral("List of points");
    case 1: return QStringLiteral("List of lines");
    case 2: return QStringLiteral("Connected group of lines connected at ends forming a loop");
    case 3: return QStringLiteral("Connected group of lines");
    case 4: return QStringLiteral("List of triangles");
    case 5: return QStringLiteral("List of connected triangles");
    case 6: return QStringLiteral("List of connected triagles where all triangles share the first vertex");
    case 10: return QStringLiteral("Allows geometry shader to access adjacent lines in a line list");
    case 11: return QStringLiteral("Allows geometry shader to access adjacent lines in a line strip");
    case 12: return QStringLiteral("Allows geometry shader to access adjacent triangles in a triangle list");
    case 13: return QStringLiteral("Allows geometry shader to access adjacent triangles in a triangle strip");
    case 14:
        return QStringLiteral("Only primitive type accepted by tesselation shader where a patch consists of "
                              "arbitrary number of vertices");
    default: return QStringLiteral("Unknown primitive type");
    }
}

QString COpenGLUtils::projectionTypeAsString(Qt3DRender::QCameraLens::ProjectionType type)
{
    switch (int(type)) {
    case 0: return QStringLiteral("Orthographic projection");
    case 1: return QStringLiteral("Perspective projection");
    case 2: return QStringLiteral("Frustum projection");
    case 3: return QStringLiteral("Custom projection");
    default: return QStringLiteral("Unknown projection type");
    }
}

QString COpenGLUtils::attributeTypeAsString(Qt3DRender::QAttribute::AttributeType type)
{
    switch (int(type)) {
    case 0: return QStringLiteral("Vertex Attribute");
    case 1: return QStringLiteral("Index Attribute");
    case 2: return QStringLiteral("Draw Indirect Attribute");
    default: return QStringLiteral("Unknown attribute type");
    }
}

// The enum value is the index into the table, so the names must keep the order of
// QAttribute::VertexBaseType: 3 is "UnsignedShort", 7 is "Float". The range check keeps an
// unexpected value from reading past the nine entries.
QString COpenGLUtils::vertexBaseTypeAsString(Qt3DRender::QAttribute::VertexBaseType type)
{
    static const char* const names[] = {"Byte", "UnsignedByte", "Short",     "UnsignedShort", "Int",
                                        "UnsignedInt", "HalfFloat", "Float", "Double"};
    const int value = int(type);
    if (value < 0 || value >= int(sizeof(names) / sizeof(names[0])))
        return QStringLiteral("Unknown vertexBaseType");
    return QString::fromLatin1(names[value]);
}

// A side length in texels, not a total number of texels.
int COpenGLUtils::getMaxTextureSize()
{
    return glInteger(0x0D33);
}

int COpenGLUtils::getMax3DTextureSize()
{
    return glInteger(0x8073);
}

int COpenGLUtils::getMaxDrawBuffers()
{
    return glInteger(0x8824);
}

// OpenGL defines this and the vertex count below as recommended sizes for one ranged draw call;
// larger calls are allowed but may be slower.
int COpenGLUtils::getMaxElementsIndices()
{
    return glInteger(0x80E9);
}

int COpenGLUtils::getMaxElementsVertices()
{
    return glInteger(0x80E8);
}

// Counts single float components, so a four-component varying uses up four of them.
int COpenGLUtils::getMaxVaryingFloats()
{
    return glInteger(0x8B4B);
}

// Counts attribute slots of up to four components each; a 4 x 4 matrix attribute occupies four
// slots.
int COpenGLUtils::getMaxVertexAttribs()
{
    return glInteger(0x8869);
}

COpenGLUtils::POINT_SIZE_RANGE COpenGLUtils::getPointSizeRange()
{
    POINT_SIZE_RANGE range;
    QOpenGLContext* context = QOpenGLContext::currentContext();
    if (!context)
        return range;
    // The query writes two floats, smallest size first, so the array must hold both; the zeros
    // remain if OpenGL rejects the query.
    GLfloat values[2] = {0.0f, 0.0f};
    context->functions()->glGetFloatv(0x0B12, values);
    range.minSize = values[0];
    range.maxSize = values[1];
    return range;
}

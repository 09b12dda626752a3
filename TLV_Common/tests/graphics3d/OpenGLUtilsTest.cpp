/*
 * Checks the COpenGLUtils helpers and CGLWindowFrame on plain Qt3D objects, with no window and no
 * current OpenGL context. The expected values come from small cameras, boxes and buffers, so a
 * failing number can be worked out again on paper. rendererWith builds the indexed geometry for
 * the bounding box test, and collectDebug gathers the Qt messages its failure cases must log.
 * Those messages land in s_debugLines, the only state at file scope, which has to be cleared
 * before each capture. Nodes created with new hang under an entity on the test's stack, which
 * deletes them when the test ends.
 */
#include "TLV_Common/graphics3d/DynamicGeometry.h"
#include "TLV_Common/graphics3d/GLWindowFrame.h"
#include "TLV_Common/graphics3d/OpenGLUtils.h"

#include <Qt3DCore/QEntity>
#include <Qt3DCore/QTransform>
#include <Qt3DRender/QBuffer>
#include <Qt3DRender/QCamera>
#include <Qt3DRender/QGeometry>
#include <Qt3DRender/QGeometryRenderer>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Lives at namespace scope because a Qt message handler is a plain function pointer and cannot
// carry a capture.
QStringList s_debugLines;
// Ignores type and context, so any Qt message logged while it is installed counts, not just debug
// output.
void collectDebug(QtMsgType, const QMessageLogContext&, const QString& text)
{
    s_debugLines.append(text);
}

TEST(OpenGLUtilsTest, SizesAndCoordinates)
{
    // adjustSize changes width and height in place and returns the aspect ratio of size. It only
    // enlarges the side that is too short: 1 x 4 for 200 x 100 pixels needs a ratio of 2, so the
    // width grows to 8. A zero width or a zero pixel width leaves both values alone and returns 1.
    struct AdjustCase
    {
        float width;
        float height;
        QSize size;
        float newWidth;
        float newHeight;
        float ratio;
    };
    const AdjustCase cases[] = {
        {4, 1, {100, 100}, 4, 4, 1},
        {1, 4, {200, 100}, 8, 4, 2},
        {0, 4, {200, 100}, 0, 4, 1},
        {3, 2, {0, 100}, 3, 2, 1},
        {2, 1, {200, 100}, 2, 1, 2},
    };
    for (const auto& c : cases) {
        // Copies, because the call writes to its arguments and the table row is still needed for
        // the failure text.
        float width = c.width;
        float height = c.height;
        EXPECT_FLOAT_EQ(c.ratio, COpenGLUtils::adjustSize(width, height, c.size)) << c.width << "x" << c.height;
        EXPECT_FLOAT_EQ(c.newWidth, width);
        EXPECT_FLOAT_EQ(c.newHeight, height);
    }

    QMatrix4x4 viewport;
    viewport.viewport(0, 0, 100, 50);
    EXPECT_EQ(COpenGLUtils::clip2win(QVector4D(0.5f, -0.5f, 0, 1), viewport),
              COpenGLUtils::clip2win(QVector4D(0.5f, -0.5f, 0, 0), viewport))
        << "w = 0 counts as 1";
    // Dividing by w = 2 gives (0.5, 1), which the 100 x 50 viewport maps to x = 1.5 * 50 = 75 and
    // y = 2 * 25 = 50. The way back needs the same w as its last argument, since the division has
    // removed it from the coordinates.
    const QVector4D window = COpenGLUtils::clip2win(QVector4D(1, 2, 0, 2), viewport);
    EXPECT_EQ(QVector4D(1, 2, 0, 2), COpenGLUtils::win2clip(window, viewport.inverted(), 2)) << "back to the clip point";
    EXPECT_EQ(2, COpenGLUtils::getMouseExtend());
}

TEST(OpenGLUtilsTest, CameraFittingAndPickTolerance)
{
    Qt3DRender::QCamera camera;
    camera.lens()->setOrthographicProjection(-1, 1, -1, 1, 0.1f, 10);
    camera.setPosition(QVector3D(0, 0, 5));
    const CBox3D box(QVector3D(-2, -1, 0), QVector3D(6, 3, 1));
    // A null box, an empty window side and a null camera are each refused with false, and the
    // camera must keep its old position and lens.
    EXPECT_FALSE(COpenGLUtils::calculateZoomParameters(CBox3D(), QSize(100, 100), &camera));
    EXPECT_FALSE(COpenGLUtils::calculateZoomParameters(box, QSize(0, 100), &camera));
    EXPECT_FALSE(COpenGLUtils::calculateZoomParameters(box, QSize(100, 100), nullptr));
    EXPECT_EQ(QVector3D(0, 0, 5), camera.position()) << "unchanged after refusals";
    EXPECT_FLOAT_EQ(1, camera.right());

    // The box is 8 x 4 and the window ratio is 2, so no side has to grow: the lens spans -4 to 4
    // across and -2 to 2 upwards. ASSERT stops here on failure, as the checks below make sense
    // only for a fitted camera.
    ASSERT_TRUE(COpenGLUtils::calculateZoomParameters(box, QSize(200, 100), &camera));
    // Half the fitted height over the tangent of 10 degrees: 2 / 0.1763 is about 11.34. The far
    // plane then lies near 21.55 and the near plane near -1.13, which is behind the eye and
    // possible only because the projection is orthographic.
    const float distance = float(4.0 / 2.0 / std::tan(10.0 * 3.14159265358979323846 / 180.0));
    EXPECT_NEAR(distance, camera.position().z(), 1e-4);
    EXPECT_EQ(QVector3D(2, 1, 0.5f), camera.viewCenter());
    EXPECT_FLOAT_EQ(2, camera.aspectRatio());
    EXPECT_FLOAT_EQ(-4, camera.left());
    EXPECT_FLOAT_EQ(2, camera.top());
    EXPECT_NEAR(1.9f * distance, camera.farPlane(), 1e-4);
    EXPECT_NEAR(-0.1f * distance, camera.nearPlane(), 1e-4);

    // 100 x 100 pixels over 8 world units: 2 pixels are 0.16 units.
    camera.lens()->setOrthographicProjection(-4, 4, -4, 4, -10, 10);
    camera.setPosition(QVector3D(0, 0, 5));
    camera.setViewCenter(QVector3D(0, 0, 0));
    const QRect viewport(0, 0, 100, 100);
    EXPECT_NEAR(0.16f, COpenGLUtils::getHorizontalWorldMouseExtend(&camera, viewport), 1e-4);
    EXPECT_NEAR(0.16f, COpenGLUtils::getVerticalWorldMouseExtend(&camera, viewport), 1e-4);
    // The general extent is twice the horizontal or vertical one, so it covers 4 pixels of 0.08
    // units here.
    EXPECT_NEAR(0.32f, COpenGLUtils::getWorldMouseExtend(&camera, viewport, QPoint(50, 50), 0.0), 1e-4);
    // Pixel 50 of 100 falls on the middle of the span, and pixel 0 on its edge: left is -4, while
    // the top row is +4 because window y runs downwards.
    EXPECT_NEAR(0, COpenGLUtils::unprojectToViewPlane(&camera, viewport, QPoint(50, 50)).x(), 1e-4);
    EXPECT_NEAR(-4, COpenGLUtils::unprojectToViewPlane(&camera, viewport, QPoint(0, 0)).x(), 1e-4);
    EXPECT_NEAR(4, COpenGLUtils::unprojectToViewPlane(&camera, viewport, QPoint(0, 0)).y(), 1e-4) << "y grows up";

    Qt3DRender::QCamera perspective;
    perspective.lens()->setPerspectiveProjection(45, 1, 0.1f, 100);
    EXPECT_EQ(0.0f, COpenGLUtils::getHorizontalWorldMouseExtend(&perspective, viewport));
    perspective.setPosition(QVector3D(0, 0, 10));
    perspective.setViewCenter(QVector3D(0, 0, 0));
    // The last argument picks the plane z = 0, which the ray from (0, 0, 10) through the centre
    // pixel meets at the origin.
    const QVector3D onPlane = COpenGLUtils::windowToObjectCoordinates(&perspective, viewport, QPoint(50, 50), 0.0);
    EXPECT_NEAR(0, onPlane.length(), 1e-3) << "the perspective ray meets the plane";
}

// Whatever the projection, the ray through a window point starts on the near
// plane and runs away from the eye into the scene; through the window's
// centre it meets the view centre.
TEST(OpenGLUtilsTest, WindowRaysRunFromTheNearPlaneIntoTheScene)
{
    const QRect viewport(0, 0, 100, 100);
    // Each projection is tried from straight above the view centre and from a slant, because a ray
    // that is right only along the z axis would pass the first kind alone.
    struct Case
    {
        const char* name;
        bool perspective;
        QVector3D position;
    };
    const Case cases[] = {
        {"orthographic from above", false, {1, 2, 10}},
        {"perspective from above", true, {1, 2, 10}},
        {"orthographic at a slant", false, {6, -3, 8}},
        {"perspective at a slant", true, {6, -3, 8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Qt3DRender::QCamera camera;
        if (c.perspective)
            camera.lens()->setPerspectiveProjection(45, 1, 0.5f, 100);
        else
            camera.lens()->setOrthographicProjection(-4, 4, -4, 4, 0.5f, 100);
        camera.setPosition(c.position);
        camera.setViewCenter(QVector3D(1, 2, 0));
        const QVector3D intoScene = (camera.viewCenter() - camera.position()).normalized();

        const CRay3D centre = COpenGLUtils::windowCoordinatesToObjectRay(&camera, viewport, QPoint(50, 50));
        EXPECT_NEAR(1.0, QVector3D::dotProduct(centre.direction(), intoScene), 1e-4);
        // The ray starts on the near plane, so its origin lies 0.5 ahead of the eye along the view
        // direction, for both lenses.
        EXPECT_NEAR(0.5, QVector3D::dotProduct(centre.origin() - camera.position(), intoScene), 1e-3);
        EXPECT_NEAR(0, centre.distance(camera.viewCenter()), 1e-3);
        // Ahead of the origin, not behind it.
        EXPECT_GT(centre.projectedDistance(camera.viewCenter()), 0.0f);

        for (const QPoint corner : {QPoint(0, 0), QPoint(99, 99)}) {
            const CRay3D ray = COpenGLUtils::windowCoordinatesToObjectRay(&camera, viewport, corner);
            // The bound is loose on purpose of the lens: with 45 degrees and aspect 1 a corner ray
            // leaves the axis by about 30 degrees, a cosine near 0.86, while orthographic rays
            // stay parallel at 1.
            EXPECT_GT(QVector3D::dotProduct(ray.direction(), intoScene), 0.5f) << corner.x();
            EXPECT_NEAR(1.0, ray.direction().length(), 1e-5);
        }
    }
}

// Builds a renderer owned by parent, with three declared positions and four 16-bit indices. The
// two parameters alter only how the attributes describe the data, never the bytes, so a caller can
// ask for a layout that the bounding box code has to refuse.
Qt3DRender::QGeometryRenderer* rendererWith(Qt3DCore::QNode* parent, unsigned int positionSize, bool index16)
{
    auto* renderer = new Qt3DRender::QGeometryRenderer(parent);
    auto* geometry = new Qt3DRender::QGeometry(renderer);
    auto* positions = new Qt3DRender::QBuffer(geometry);
    const float values[] = {1, 2, 3, -4, 5, 6, 7, -8, 9, 100, 100, 100};
    positions->setData(QByteArray(reinterpret_cast<const char*>(values), sizeof(values)));
    // The stride is in bytes, 4 for each float. Three vertices of size 3 use 36 of the 48 bytes,
    // and three of size 4 use exactly 48, so both descriptions stay within the buffer.
    auto* position = new Qt3DRender::QAttribute(positions, Qt3DRender::QAttribute::defaultPositionAttributeName(),
                                                Qt3DRender::QAttribute::Float, positionSize, 3, 0,
                                                positionSize * 4);
    geometry->addAttribute(position);
    auto* indexBuffer = new Qt3DRender::QBuffer(geometry);
    const quint16 indices[] = {0, 1, 2, 40};
    indexBuffer->setData(QByteArray(reinterpret_cast<const char*>(indices), sizeof(indices)));
    auto* index = new Qt3DRender::QAttribute(geometry);
    index->setAttributeType(Qt3DRender::QAttribute::IndexAttribute);
    // The buffer keeps its 16-bit values either way. Read as 32-bit, four indices would need 16
    // bytes where only 8 exist, so that case depends on the type being refused before any index is
    // read.
    index->setVertexBaseType(index16 ? Qt3DRender::QAttribute::UnsignedShort : Qt3DRender::QAttribute::UnsignedInt);
    index->setBuffer(indexBuffer);
    index->setCount(4);
    geometry->addAttribute(index);
    renderer->setGeometry(geometry);
    return renderer;
}

TEST(OpenGLUtilsTest, BoundingBoxOfIndexedPositions)
{
    Qt3DCore::QEntity owner;
    const CBox3D box = COpenGLUtils::geometryRendererBoundingBox(rendererWith(&owner, 3, true));
    ASSERT_TRUE(box.isValid());
    EXPECT_EQ(QVector3D(-4, -8, 3), box.minimum()) << "vertex 3 is not indexed; index 40 lies outside";
    EXPECT_EQ(QVector3D(7, 5, 9), box.maximum());

    struct FailureCase
    {
        unsigned int positionSize;
        bool index16;
        const char* message;
    };
    const FailureCase failures[] = {
        {4, true, "COpenGLUtils::geometryRendererBoundingBox() error - unsupported vertexSize in the vertex attribute"},
        {3, false,
         "COpenGLUtils::geometryRendererBoundingBox() error - unsupported vertexBaseType in the index attribute"},
    };
    for (const auto& failure : failures) {
        s_debugLines.clear();
        // The handler is global to the process, so the former one goes back right after the call,
        // before an expectation can fail and while nothing else is being logged.
        const QtMessageHandler previous = qInstallMessageHandler(collectDebug);
        const CBox3D none =
            COpenGLUtils::geometryRendererBoundingBox(rendererWith(&owner, failure.positionSize, failure.index16));
        qInstallMessageHandler(previous);
        EXPECT_TRUE(none.isNull());
        // Comparing the whole list demands exactly one message, so an extra line fails as well as
        // a missing one.
        EXPECT_EQ(QStringList{QString::fromLatin1(failure.message)}, s_debugLines);
    }
    EXPECT_TRUE(COpenGLUtils::geometryRendererBoundingBox(nullptr).isNull());
}

TEST(OpenGLUtilsTest, NodeListsAndNames)
{
    // The components get their place by parent alone and are never attached with addComponent, so
    // the lists below must come from the node tree.
    Qt3DCore::QEntity root;
    auto* child = new Qt3DCore::QEntity(&root);
    auto* grandChild = new Qt3DCore::QEntity(child);
    auto* plainNode = new Qt3DCore::QNode(&root);
    auto* nestedComponent = new Qt3DCore::QTransform(plainNode);
    auto* directComponent = new Qt3DCore::QTransform(&root);

    // Despite its name this list stops at direct children: grandChild and nestedComponent are
    // absent. allChildEntities and allChildComponents do go deeper, the latter even through a
    // plain node, and list nested finds before later siblings.
    EXPECT_EQ((QList<Qt3DCore::QNode*>{child, plainNode, directComponent}), COpenGLUtils::allChildNodes(&root));
    EXPECT_EQ((QList<Qt3DCore::QEntity*>{child}), COpenGLUtils::childEntities(&root));
    EXPECT_EQ((QList<Qt3DCore::QEntity*>{child, grandChild}), COpenGLUtils::allChildEntities(&root));
    EXPECT_EQ((QList<Qt3DCore::QComponent*>{directComponent}), COpenGLUtils::childComponents(&root));
    EXPECT_EQ((QList<Qt3DCore::QComponent*>{nestedComponent, directComponent}),
              COpenGLUtils::allChildComponents(&root));
    EXPECT_TRUE(COpenGLUtils::allChildNodes(nullptr).isEmpty());

    EXPECT_EQ("", COpenGLUtils::getGLErrorAsString(0x0503));
    EXPECT_EQ("Invalid operation", COpenGLUtils::getGLErrorAsString(0x0502));
    EXPECT_EQ("LineStrip", COpenGLUtils::primitiveTypeAsString(Qt3DRender::QGeometryRenderer::LineStrip));
    // The value 7 is not a named primitive type, so the fallback text is expected. Each helper has
    // its own fallback wording, which the checks below pin separately.
    EXPECT_EQ("Unknown", COpenGLUtils::primitiveTypeAsString(Qt3DRender::QGeometryRenderer::PrimitiveType(7)));
    EXPECT_EQ("Unknown primitive type",
              COpenGLUtils::primitiveTypeDescription(Qt3DRender::QGeometryRenderer::PrimitiveType(99)));
    EXPECT_EQ("Frustum projection",
              COpenGLUtils::projectionTypeAsString(Qt3DRender::QCameraLens::FrustumProjection));
    EXPECT_EQ("Unknown attribute type",
              COpenGLUtils::attributeTypeAsString(Qt3DRender::QAttribute::AttributeType(3)));
    EXPECT_EQ("Double", COpenGLUtils::vertexBaseTypeAsString(Qt3DRender::QAttribute::Double));
    EXPECT_EQ("Unknown vertexBaseType",
              COpenGLUtils::vertexBaseTypeAsString(Qt3DRender::QAttribute::VertexBaseType(9)));

    // No OpenGL context is current here.
    EXPECT_EQ(0, COpenGLUtils::getMaxTextureSize());
    EXPECT_EQ(0, COpenGLUtils::getMaxVertexAttribs());
    EXPECT_EQ(0.0f, COpenGLUtils::getPointSizeRange().maxSize);
}

TEST(OpenGLUtilsTest, WindowFrameIsAClosedLineStrip)
{
    Qt3DCore::QEntity scene;
    auto* frame = new CGLWindowFrame(&scene);
    frame->setColor(Qt::red);
    EXPECT_EQ(QColor(Qt::red), frame->color());
    Qt3DRender::QGeometryRenderer* renderer = nullptr;
    for (auto* component : frame->components())
        renderer = renderer ? renderer : qobject_cast<Qt3DRender::QGeometryRenderer*>(component);
    ASSERT_NE(nullptr, renderer);
    EXPECT_EQ("WindowFrame", renderer->objectName());
    EXPECT_EQ(Qt3DRender::QGeometryRenderer::LineStrip, renderer->primitiveType());
    auto* geometry = qobject_cast<CDynamicGeometry*>(renderer->geometry());
    ASSERT_NE(nullptr, geometry);
    ASSERT_EQ(5u, geometry->vertexCount());
    // A line strip does not join its ends by itself, so the first corner is stored again as the
    // fifth vertex.
    EXPECT_EQ(geometry->vertexAt(0), geometry->vertexAt(4));
    EXPECT_EQ(QVector3D(0.9999f, 0.9999f, 0), geometry->vertexAt(2));
    // The pointer taken above is read again afterwards, so createGeometry has to refill the same
    // geometry object, and it must not attach a further component to the frame.
    frame->createGeometry();
    EXPECT_EQ(5u, geometry->vertexCount()) << "rebuilt, not appended";
    EXPECT_EQ(2, frame->components().size());
}

} // namespace

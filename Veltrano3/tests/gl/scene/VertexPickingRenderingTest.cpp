// Picking agrees with what the user sees: the job-line geometry drawn by a
// running Qt3D render aspect under Xvfb, and pick rays through its pixels.
#include "Veltrano3/scene/ExtendedComponentSceneNode.h"
#include "Veltrano3/scene/RayCollisionPickingManager.h"

#include "TLV_Common/graphics3d/Ray3D.h"
#include "TLV_Common/graphics3d/StandardFlatColorMaterial.h"
#include "TestSupport/Qt3DCaptureWindow.h"
#include "support/RenderedFrames.h"

#include <QImage>
#include <QWriteLocker>

#include <gtest/gtest.h>

namespace {

struct Vertex
{
    QVector3D position;
    int kind;
};

// A path that passes a hidden vertex (an unknown command of the job lines),
// a second path and a dot (drawn as a diamond only by the job-line shader);
// the hidden vertex lies off every line.
const Vertex Lines[] = {
    {{-0.8f, -0.6f, 0}, 2}, {{-0.8f, 0.6f, 0}, 3}, {{0.7f, 0.7f, 0}, 0}, {{0.0f, 0.6f, 0}, 3},
    {{0.3f, -0.6f, 0}, 2},  {{0.8f, -0.2f, 0}, 3}, {{0.5f, 0.3f, 0}, 4},
};

// The ray looking down on the pixel's centre; the capture window shows x and y
// in [-1, 1].
CRay3D rayThrough(const QImage& image, int column, int row)
{
    const float x = float(column) / float(image.width() - 1) * 2.0f - 1.0f;
    const float y = 1.0f - float(row) / float(image.height() - 1) * 2.0f;
    return CRay3D(QVector3D(x, y, 5.0f), QVector3D(0, 0, -1));
}

// A white pixel within two pixels of 'point'; null when there is none.
QPoint drawnPixelNear(const QImage& image, const QPoint& point)
{
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx) {
            const QPoint candidate = point + QPoint(dx, dy);
            if (image.rect().contains(candidate) && image.pixelColor(candidate) == QColor(Qt::white))
                return candidate;
        }
    return QPoint();
}

TEST(VertexPickingRendering, DrawnPixelsAreThoseThePickFinds)
{
    TestSupport::Qt3DCaptureWindow window;
    auto* node = new CExtendedComponentSceneNode(window.scene(), nullptr);
    auto* material = new CStandardFlatColorMaterial(node);
    material->init();
    material->setColor(Qt::white);
    node->addComponent(material);
    node->clearGeometry();
    {
        QWriteLocker locker(node->geometryLock());
        node->beginAppend();
        uint index = 0;
        for (const Vertex& vertex : Lines) {
            if (vertex.kind == 2 || vertex.kind == 4)
                node->newSegment();
            if (vertex.kind >= 2)
                node->addIndex(index);
            if (vertex.kind == 4)
                node->addIndex(index);
            node->addVertex(vertex.position);
            node->addCustomVertex(QVector4D(1, float(vertex.kind), 0, 0));
            ++index;
        }
        node->endAppend();
    }
    node->sceneNodeRegistered(0);

    const QImage image = RenderedFrames::settledFrame(window);
    ASSERT_FALSE(image.isNull());
    RenderedFrames::keep(image, "vertex-picking.png");
    const double pixel = 2.0 / double(image.width() - 1);

    CRayCollisionPickingManager manager;
    int white = 0;
    for (int row = 0; row < image.height(); ++row) {
        for (int column = 0; column < image.width(); ++column) {
            if (image.pixelColor(column, row) != QColor(Qt::white))
                continue;
            ++white;
            // A drawn pixel lies on a line.
            ASSERT_TRUE(manager.isNearRay(rayThrough(image, column, row), 2.0 * pixel, QMatrix4x4(), node))
                << column << ", " << row;
        }
    }
    EXPECT_GT(white, image.width() / 2);

    // A click on the drawn line that passes the hidden vertex hits both its
    // ends; the hidden vertex itself is neither drawn nor picked.
    const QPoint onLine = drawnPixelNear(image, RenderedFrames::pixelOf(image, -0.4f, 0.6f));
    ASSERT_FALSE(onLine.isNull());
    bool selected = true;
    EXPECT_EQ(manager.getIndicesNearRay(rayThrough(image, onLine.x(), onLine.y()), 2.0 * pixel, QMatrix4x4(), node,
                                        &selected),
              QList<int>({1, 3}));
    EXPECT_FALSE(selected);
    const QPoint hidden = RenderedFrames::pixelOf(image, 0.7f, 0.7f);
    EXPECT_TRUE(drawnPixelNear(image, hidden).isNull());
    EXPECT_TRUE(manager.getIndicesNearRay(rayThrough(image, hidden.x(), hidden.y()), 2.0 * pixel, QMatrix4x4(), node,
                                          &selected)
                    .isEmpty());

    // The second path, once selected, lies under the mouse as part of the
    // selection where it is drawn.
    const QPoint second = drawnPixelNear(image, RenderedFrames::pixelOf(image, 0.55f, -0.4f));
    ASSERT_FALSE(second.isNull());
    const CRay3D secondRay = rayThrough(image, second.x(), second.y());
    EXPECT_FALSE(manager.isOnSelection(secondRay, 2.0 * pixel, QMatrix4x4(), node));
    node->selectSegment(1);
    EXPECT_TRUE(manager.isOnSelection(secondRay, 2.0 * pixel, QMatrix4x4(), node));
    EXPECT_FALSE(manager.isOnSelection(rayThrough(image, onLine.x(), onLine.y()), 2.0 * pixel, QMatrix4x4(), node));
}

} // namespace

// Scene nodes drawn by a running Qt3D render aspect under Xvfb.
#include "Veltrano3/scene/GraphicComponentSceneNode.h"
#include "Veltrano3/scene/PolylineSceneNode.h"

#include "TLV_Common/graphics3d/StandardFlatColorMaterial.h"
#include "TestSupport/Qt3DCaptureWindow.h"
#include "support/RenderedFrames.h"

#include <Qt3DRender/QCamera>

#include <QCoreApplication>
#include <QImage>
#include <QPointer>

#include <gtest/gtest.h>

namespace {

using RenderedFrames::keep;
using RenderedFrames::settledFrame;

// Whether a pixel of 'colour' lies in the column 'x' between the rows.
bool columnHas(const QImage& image, int x, int top, int bottom, const QColor& colour)
{
    // The rows are clamped to the image, so callers may pass a band such as row - 2 to row + 2
    // close to an edge. A band wholly outside runs no iteration and gives false. The column is not
    // clamped and must lie inside the image.
    for (int y = qMax(0, top); y <= qMin(image.height() - 1, bottom); ++y) {
        if (image.pixelColor(x, y) == colour)
            return true;
    }
    return false;
}

int windowRow(const QImage& image, float y) // y in [-1, 1], upwards
{
    // Image rows count downwards while y points up, hence the flip: in an image 101 pixels high, y
    // = 0.5 gives 0.5 * 0.5 * 100 = row 25 and y = -0.5 gives row 75.
    return qRound((1.0f - y) * 0.5f * float(image.height() - 1));
}

int windowColumn(const QImage& image, float x)
{
    // No flip here: x = -1 is column 0 and x = 1 the last one, so 0.5 in a 101 pixel wide image is
    // column 75.
    return qRound((x + 1.0f) * 0.5f * float(image.width() - 1));
}

TEST(SceneNodeRendering, TwoStripsOfOneGeometryStaySeparate)
{
    TestSupport::Qt3DCaptureWindow window;
    auto* node = new CGraphicComponentSceneNode(window.scene(), nullptr);
    auto* material = new CStandardFlatColorMaterial(node);
    material->init();
    material->setColor(Qt::white);
    node->addComponent(material);

    node->clearGeometry();
    {
        QWriteLocker locker(node->geometryLock());
        node->beginAppend();
        node->newSegment();
        node->addIndexedVertex(QVector3D(-0.8f, -0.5f, 0));
        node->addIndexedVertex(QVector3D(-0.2f, -0.5f, 0));
        // Starts the second strip. Without it vertex 2 would be joined to vertex 3 by a line from
        // (-0.2, -0.5) to (0.2, 0.5), which crosses x = 0, the column the last check searches.
        node->newSegment();
        node->addIndexedVertex(QVector3D(0.2f, 0.5f, 0));
        node->addIndexedVertex(QVector3D(0.8f, 0.5f, 0));
        node->endAppend();
        node->setPrimitiveType(Qt3DRender::QGeometryRenderer::LineStrip);
    }
    node->sceneNodeRegistered(0);

    const QImage image = settledFrame(window);
    ASSERT_FALSE(image.isNull());
    keep(image, "two-strips.png");
    const int lower = windowRow(image, -0.5f);
    const int upper = windowRow(image, 0.5f);
    // Two rows of slack on either side absorb the rounding of windowRow and of the line's
    // rasterisation.
    EXPECT_TRUE(columnHas(image, windowColumn(image, -0.5f), lower - 2, lower + 2, Qt::white));
    EXPECT_TRUE(columnHas(image, windowColumn(image, 0.5f), upper - 2, upper + 2, Qt::white));
    // A strip joined to the next would cross the middle column.
    EXPECT_FALSE(columnHas(image, windowColumn(image, 0.0f), 0, image.height() - 1, Qt::white));
}

TEST(SceneNodeRendering, PolylineDrawsInItsColourAndClearingRemovesIt)
{
    TestSupport::Qt3DCaptureWindow window;
    // A view 200 units wide puts x = 50 at 0.5 in the window coordinates of the helpers. The line
    // therefore spans -0.5 to 0.5: the samples at -0.4, 0 and 0.4 lie on it, the one at 0.75
    // beyond its end.
    window.camera()->lens()->setOrthographicProjection(-100.0f, 100.0f, -100.0f, 100.0f, 0.1f, 100.0f);
    auto* polyline = new CPolylineSceneNode(window.scene(), nullptr);
    polyline->setColor(Qt::red);
    polyline->setPoints({QVector3D(-50, 0, 0), QVector3D(50, 0, 0)});

    const QImage image = settledFrame(window);
    ASSERT_FALSE(image.isNull());
    keep(image, "polyline.png");
    const int row = windowRow(image, 0.0f);
    for (float x : {-0.4f, 0.0f, 0.4f})
        EXPECT_TRUE(columnHas(image, windowColumn(image, x), row - 2, row + 2, Qt::red)) << x;
    EXPECT_FALSE(columnHas(image, windowColumn(image, 0.75f), 0, image.height() - 1, Qt::red));
    // Searches from the top edge down to just above the tolerance band, so a line that is too
    // thick or drawn a second time higher up fails.
    EXPECT_FALSE(columnHas(image, windowColumn(image, 0.0f), 0, row - 3, Qt::red));

    polyline->clearPoints();
    const QImage cleared = settledFrame(window);
    keep(cleared, "polyline-cleared.png");
    EXPECT_FALSE(columnHas(cleared, windowColumn(cleared, 0.0f), 0, cleared.height() - 1, Qt::red));
}

// Three levels: a group, a polyline under it and a geometry node under that.
CVectorEditorSceneNode* smallSubtree(Qt3DCore::QNode* parent, int i)
{
    // Each node is the QObject child of the one before, so deleting the group deletes the other
    // two with it.
    auto* group = new CVectorEditorSceneNode(parent, nullptr);
    auto* polyline = new CPolylineSceneNode(group, nullptr);
    polyline->setColor(QColor::fromHsv(i % 360, 255, 255));
    // Spreads the lines over 100 heights: i = 0 gives -0.9, i = 50 gives 0.0, i = 99 gives 0.882,
    // and i = 100 starts again at -0.9.
    const float y = -0.9f + 1.8f * float(i % 100) / 100.0f;
    polyline->setPoints({QVector3D(-0.9f, y, 0), QVector3D(0.9f, y, 0)});
    auto* strips = new CGraphicComponentSceneNode(polyline, nullptr);
    strips->clearGeometry();
    {
        QWriteLocker locker(strips->geometryLock());
        strips->beginAppend();
        strips->newSegment();
        strips->addIndexedVertex(QVector3D(0, y, 0));
        strips->addIndexedVertex(QVector3D(0.1f, y, 0));
        strips->endAppend();
    }
    strips->sceneNodeRegistered(0);
    return group;
}

TEST(SceneNodeRendering, SubtreesMadeAndDeletedWhileRenderingLeaveNoNodes)
{
    TestSupport::Qt3DCaptureWindow window;
    ASSERT_FALSE(window.capture().isNull());
    // The baseline is counted after a first capture, so nodes that exist by then are not taken for
    // leftovers at the end.
    const int startingNodes = window.scene()->findChildren<Qt3DCore::QNode*>().size();

    int created = 0;
    int destroyed = 0;
    QList<CVectorEditorSceneNode*> alive;
    for (int i = 0; i < 1000; ++i) {
        CVectorEditorSceneNode* group = smallSubtree(window.scene(), i);
        // findChildren searches the whole subtree but leaves out the group itself, which is why it
        // is appended.
        QList<Qt3DCore::QNode*> nodes = group->findChildren<Qt3DCore::QNode*>();
        nodes.append(group);
        for (Qt3DCore::QNode* node : nodes) {
            ++created;
            QObject::connect(node, &QObject::destroyed, [&destroyed] { ++destroyed; });
        }
        alive.append(group);
        // Keep a few subtrees on screen; delete the oldest.
        if (alive.size() > 20)
            alive.takeFirst()->detachAndDeleteLater();
        // Captures after i = 99, 199 and so on up to 999, which makes ten frames drawn while
        // subtrees come and go.
        if (i % 100 == 99) {
            ASSERT_FALSE(window.capture().isNull()) << i;
        }
    }
    keep(window.capture(), "subtrees.png");
    // The loop leaves the 20 newest subtrees alive; they have to go too before the counts can
    // match.
    for (CVectorEditorSceneNode* group : alive)
        group->detachAndDeleteLater();
    // Deferred deletions otherwise wait for an event loop to deliver them. Sending them here
    // completes them before the nodes are counted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(window.capture().isNull());

    EXPECT_EQ(destroyed, created);
    EXPECT_EQ(window.scene()->findChildren<Qt3DCore::QNode*>().size(), startingNodes);
}

} // namespace

// The 2D manipulators' grips as Mesa draws them under Xvfb, and their
// lifetime under a running aspect engine.
#include "Veltrano3/editor/Move2DManipulator.h"
#include "Veltrano3/editor/Rotate2DManipulator.h"
#include "Veltrano3/editor/Scale2DManipulator.h"
#include "Veltrano3/interfaces/IGLCamera.h"
#include "Veltrano3/interfaces/ISelectionBoundsrect.h"
#include "Veltrano3/scene/GenericHandle.h"

#include "TLV_Common/graphics3d/GLViewport.h"
#include "support/RenderedFrames.h"

#include <Qt3DRender/QCamera>
#include <Qt3DRender/QCameraLens>

#include <QCoreApplication>
#include <QPointer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using namespace RenderedFrames;

// Draws each 2D manipulator around a fixed selection and measures its black pixels in a captured
// frame, then creates and deletes manipulators in bulk to see that no nodes stay behind.
// CCaptureOwner gives the manipulators their bounds, camera and viewport, all tied to the capture
// window. The expected positions hold only for this window size, projection and bounds, so a
// change to one of them means new numbers in the tests.
const QSize WindowSize(200, 200);

// Bounds (-10, -5)..(10, 5) seen at 0.5 world units per pixel, like the view.
class CCaptureOwner : public QObject, public ISelectionBoundsrect, public IGLCamera, public IGLViewport
{
    Q_OBJECT
    Q_INTERFACES(ISelectionBoundsrect IGLCamera IGLViewport)

public:
    explicit CCaptureOwner(TestSupport::Qt3DCaptureWindow& window) : m_window(window)
    {
        window.setClearColor(Qt::white);
        // 100 world units across 200 pixels give the 0.5 units per pixel that pixel() relies on.
        window.camera()->lens()->setOrthographicProjection(-50.0f, 50.0f, -50.0f, 50.0f, 0.1f, 100.0f);
    }
    CBox3D selectionBounds() override { return CBox3D(QVector3D(-10, -5, 0), QVector3D(10, 5, 0)); }
    void invalidateSelectionBounds() override {}
    Qt3DRender::QCamera* getGLCamera() override { return m_window.camera(); }
    QRect getGLViewport() override { return QRect(QPoint(0, 0), WindowSize); }

private:
    // Not owned: the tests declare the window before the owner, so it outlives this reference.
    TestSupport::Qt3DCaptureWindow& m_window;
};

// The window pixel of a world point.
QPoint pixel(double x, double y)
{
    // World y runs up and image y runs down, hence the minus; (-5, 0) gives pixel (90, 100).
    return QPoint(qRound(100.0 + 2.0 * x), qRound(100.0 - 2.0 * y));
}

QRect around(const QPoint& centre, int half)
{
    // A QRect made from two points includes both, so the square is 2 * half + 1 wide: half 8 round
    // (127, 83) covers x 119..135 and y 75..91.
    return QRect(centre - QPoint(half, half), centre + QPoint(half, half));
}

} // namespace

TEST(ManipulatorsRendering, ScaleGripsAreEightPixelSquaresSevenPixelsOutside)
{
    TestSupport::Qt3DCaptureWindow window(WindowSize);
    CCaptureOwner owner(window);
    new CScale2DManipulator(window.scene(), &owner);

    const QImage image = settledFrame(window);
    ASSERT_FALSE(image.isNull());
    keep(image, "scale-manipulator.png");
    // Top-right corner (10, 5) is pixel (120, 90); the grip's centre lies
    // 7 pixels further out on both axes.
    const QRect topRight = boundsOf(image, Qt::black, around(QPoint(127, 83), 8), 60);
    EXPECT_NEAR(8, topRight.width(), 1);
    EXPECT_NEAR(8, topRight.height(), 1);
    EXPECT_NEAR(127, topRight.center().x(), 1);
    EXPECT_NEAR(83, topRight.center().y(), 1);
    const QRect midLeft = boundsOf(image, Qt::black, around(QPoint(73, 100), 8), 60);
    EXPECT_NEAR(8, midLeft.width(), 1);
    EXPECT_TRUE(near(image.pixelColor(pixel(0, 0)), Qt::white)) << "nothing drawn on the selection";
}

TEST(ManipulatorsRendering, MoveFrameRunsOutsideTheBounds)
{
    TestSupport::Qt3DCaptureWindow window(WindowSize);
    CCaptureOwner owner(window);
    new CMove2DManipulator(window.scene(), &owner);

    const QImage image = settledFrame(window);
    ASSERT_FALSE(image.isNull());
    keep(image, "move-manipulator.png");
    // The frame line lies 4.5 pixels outside the bounds (x 80..120, y 90..110).
    const QRect frame = boundsOf(image, Qt::black, QRect(60, 70, 80, 60), 60);
    // Line centres fall on half pixels: 80 - 4.5 = 75.5 lies in pixel 75 and 120 + 4.5 = 124.5 in
    // pixel 124. QRect::right() and bottom() name the last pixel included.
    EXPECT_NEAR(75, frame.left(), 1);
    EXPECT_NEAR(124, frame.right(), 1);
    EXPECT_NEAR(85, frame.top(), 1);
    EXPECT_NEAR(114, frame.bottom(), 1);
    EXPECT_TRUE(near(image.pixelColor(pixel(0, 0)), Qt::white));
}

TEST(ManipulatorsRendering, RotationArrowsShowTheirImages)
{
    TestSupport::Qt3DCaptureWindow window(WindowSize);
    CCaptureOwner owner(window);
    new CRotate2DManipulator(window.scene(), &owner);

    const QImage image = settledFrame(window);
    ASSERT_FALSE(image.isNull());
    keep(image, "rotate-manipulator.png");
    // 16 x 16 arrows, 9 pixels outside; the centre grip on the bounds centre.
    for (const QPoint& centre : {QPoint(129, 81), QPoint(100, 81), QPoint(71, 119), QPoint(100, 100)}) {
        const QRect drawn = boundsOf(image, Qt::black, around(centre, 10), 60);
        ASSERT_FALSE(drawn.isEmpty()) << centre.x() << "," << centre.y();
        // The search reaches 10 pixels out but the drawing has to fit in 8, so an arrow that is
        // too large or off centre shows up instead of being cut off by the search area.
        EXPECT_TRUE(around(centre, 8).contains(drawn)) << centre.x() << "," << centre.y();
        EXPECT_GE(drawn.width(), 8) << centre.x() << "," << centre.y();
    }
    EXPECT_TRUE(near(image.pixelColor(pixel(-5, 0)), Qt::white));
}

TEST(ManipulatorsRendering, ManipulatorsComeAndGoWithoutLeavingNodes)
{
    TestSupport::Qt3DCaptureWindow window(WindowSize);
    CCaptureOwner owner(window);
    ASSERT_FALSE(window.capture().isNull()) << "the aspect engine runs";
    // findChildren() searches the whole subtree, so this baseline also counts nodes nested deeper.
    // It is taken after the first capture, so whatever that adds is already in it.
    const int before = window.scene()->findChildren<Qt3DCore::QNode*>().size();

    const std::function<CGenericManipulator*()> makers[] = {
        [&] { return new CMove2DManipulator(window.scene(), &owner); },
        [&] { return new CRotate2DManipulator(window.scene(), &owner); },
        [&] { return new CScale2DManipulator(window.scene(), &owner); },
    };
    for (const auto& make : makers) {
        QList<QPointer<Qt3DCore::QNode>> nodes;
        for (int cycle = 0; cycle < 1000; ++cycle) {
            CGenericManipulator* manipulator = make();
            // Cycles 0, 100, ..., 900 are sampled. A QPointer turns null when its node is
            // destroyed, so it also catches a node that left the scene but still lives, which the
            // child count below cannot see.
            if (cycle % 100 == 0) {
                nodes.append(manipulator);
                for (Qt3DCore::QNode* node : manipulator->findChildren<Qt3DCore::QNode*>())
                    nodes.append(node);
            }
            delete manipulator;
            // Lets the engine take the changes in batches, as between frames.
            if (cycle % 50 == 49)
                QCoreApplication::processEvents();
        }
        // processEvents() does not deliver deferred deletes posted at its own loop level, so they
        // are flushed here before the nodes are counted.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        int alive = 0;
        for (const QPointer<Qt3DCore::QNode>& node : nodes)
            alive += node.isNull() ? 0 : 1;
        EXPECT_EQ(0, alive);
        EXPECT_EQ(before, window.scene()->findChildren<Qt3DCore::QNode*>().size());
    }
    EXPECT_FALSE(window.capture().isNull()) << "still renders";
}

#include "ManipulatorsRenderingTest.moc"

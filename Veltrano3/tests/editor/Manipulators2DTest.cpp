// The 2D manipulators under a real parallel camera: grips placed on the
// owner's selection bounds, the press/drag/release protocol and the requests
// each drag emits.
#include "Veltrano3/editor/Move2DManipulator.h"
#include "Veltrano3/editor/RectangleHandle.h"
#include "Veltrano3/editor/Rotate2DManipulator.h"
#include "Veltrano3/editor/Scale2DManipulator.h"
#include "Veltrano3/editor/SquareHandle.h"
#include "Veltrano3/interfaces/IGLCamera.h"
#include "Veltrano3/interfaces/ISelectionBoundsrect.h"
#include "Veltrano3/resources/ResourceManager.h"
#include "Veltrano3/scene/BitmapHandle.h"
#include "Veltrano3/shell/InputOptions.h"
#include "Veltrano3/shell/VeltranoOptions.h"

#include "TLV_Common/graphics3d/GLViewport.h"
#include "TLV_Common/options/FloatOption.h"

#include <Qt3DCore/QEntity>
#include <Qt3DCore/QTransform>
#include <Qt3DRender/QCamera>
#include <Qt3DRender/QCameraLens>

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The window is 200 pixels square, so the world origin lies at pixel (100, 100). The owner's lens
// and window() both count on that half size of 100.
const QRect Viewport(0, 0, 200, 200);

// Answers bounds, camera and viewport like the view does.
class CManipulatorOwner : public QObject, public ISelectionBoundsrect, public IGLCamera, public IGLViewport
{
    Q_OBJECT
    Q_INTERFACES(ISelectionBoundsrect IGLCamera IGLViewport)

public:
    // The camera looks down the z axis at the origin with y up, so world x runs right and world y
    // runs up in the window.
    CManipulatorOwner()
    {
        camera.setPosition(QVector3D(0, 0, 10));
        camera.setViewCenter(QVector3D(0, 0, 0));
        camera.setUpVector(QVector3D(0, 1, 0));
        setWorldPerPixel(0.5);
    }
    // Sets the lens so that one pixel covers the given world size: 0.5 gives a view from -50 to
    // 50. The stored size has to change along with it, as window() calculates with it.
    // Manipulators learn of the change through processPixelDimensionsChanged().
    void setWorldPerPixel(double size)
    {
        const float half = float(100.0 * size);
        camera.lens()->setOrthographicProjection(-half, half, -half, half, 0.1f, 100.0f);
        worldPerPixel = size;
    }
    CBox3D selectionBounds() override { return bounds; }
    // Nothing to drop, because the bounds are a plain member that tests set directly.
    void invalidateSelectionBounds() override {}
    Qt3DRender::QCamera* getGLCamera() override { return &camera; }
    QRect getGLViewport() override { return Viewport; }

    // The window position of a world point (y down in the window).
    QPoint window(double x, double y) const
    {
        // Turns y round and rounds to whole pixels. At 0.5 units per pixel the world point (13, 0)
        // becomes (126, 100), and (0, 12) becomes (100, 76).
        return QPoint(qRound(100.0 + x / worldPerPixel), qRound(100.0 - y / worldPerPixel));
    }

    Qt3DRender::QCamera camera;
    // 20 units wide and 10 high round the origin. The factors and origins in the tables below are
    // worked out from these sides.
    CBox3D bounds {QVector3D(-10, -5, 0), QVector3D(10, 5, 0)};
    double worldPerPixel = 0.5;
};

// A camera without bounds.
class CCameraOnlyOwner : public QObject, public IGLCamera, public IGLViewport
{
    Q_OBJECT
    Q_INTERFACES(IGLCamera IGLViewport)

public:
    CCameraOnlyOwner()
    {
        camera.setPosition(QVector3D(0, 0, 10));
        camera.setViewCenter(QVector3D(0, 0, 0));
        camera.setUpVector(QVector3D(0, 1, 0));
        // 100 units over 200 pixels, the same 0.5 units per pixel as the other owner starts with.
        camera.lens()->setOrthographicProjection(-50, 50, -50, 50, 0.1f, 100.0f);
    }
    Qt3DRender::QCamera* getGLCamera() override { return &camera; }
    QRect getGLViewport() override { return Viewport; }
    Qt3DRender::QCamera camera;
};

// The event is handed straight to the manipulator, so no window, focus or event queue takes part.
void press(CGenericManipulator& manipulator, const QPoint& at, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QMouseEvent event(QEvent::MouseButtonPress, QPointF(at), Qt::LeftButton, Qt::LeftButton, modifiers);
    manipulator.mousePressEvent(&event);
}

// A move has no causing button; what counts is which buttons are held. With Qt::NoButton for them
// it is a plain hover.
void move(CGenericManipulator& manipulator, const QPoint& to, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
          Qt::MouseButtons buttons = Qt::LeftButton)
{
    QMouseEvent event(QEvent::MouseMove, QPointF(to), Qt::NoButton, buttons, modifiers);
    manipulator.mouseMoveEvent(&event);
}

// At a release the button is the cause and is no longer among the held ones.
void release(CGenericManipulator& manipulator, const QPoint& at, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QMouseEvent event(QEvent::MouseButtonRelease, QPointF(at), Qt::LeftButton, Qt::NoButton, modifiers);
    manipulator.mouseReleaseEvent(&event);
}

// Press, a move past the threshold, a move to the end and the release there.
void drag(CGenericManipulator& manipulator, const QPoint& from, const QPoint& to,
          Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    press(manipulator, from, modifiers);
    // This step is 20 pixels in Manhattan length and so starts the operation. The crossing move
    // makes no update, which is why another move to the end follows.
    move(manipulator, from + QPoint(10, 10), modifiers);
    move(manipulator, to, modifiers);
    release(manipulator, to, modifiers);
}

// Gives null for a position the manipulator has no grip for. gripWindow() uses the result
// directly, so ask it only for grips that exist.
CGenericHandle* handleAt(CGenericManipulator& manipulator, int position)
{
    for (CGenericHandle* handle : manipulator.handles())
        if (handle->handlePosition() == position)
            return handle;
    return nullptr;
}

QPointF centreOf(CGenericHandle* handle)
{
    // The fourth column of the matrix holds the translation, which is the grip's centre in world
    // units.
    const QVector3D t = handle->transform()->matrix().column(3).toVector3D();
    return QPointF(double(t.x()), double(t.y()));
}

class Manipulators2DTest : public ::testing::Test
{
protected:
    // Both option files lie in a fresh temporary folder, so the options start from their defaults,
    // whatever settings the machine has.
    Manipulators2DTest()
        : inputOptions(folder.filePath(QStringLiteral("InputOptions.ini"))),
          options(folder.filePath(QStringLiteral("Veltrano.ini")), nullptr)
    {
    }

    // Builds a manipulator on the fixture's owner unless another one is given, and hands over the
    // option sources afterwards. The caller owns the result.
    template <typename Manipulator>
    std::unique_ptr<Manipulator> make(QObject* on = nullptr)
    {
        auto manipulator = std::make_unique<Manipulator>(nullptr, on ? on : &owner);
        manipulator->setOptionSources(&inputOptions, &options);
        return manipulator;
    }

    // The window pixel at a grip's present centre. Ask again after anything that moves the grips,
    // such as a zoom or a moved rotation centre.
    QPoint gripWindow(CGenericManipulator& manipulator, int position)
    {
        const QPointF centre = centreOf(handleAt(manipulator, position));
        return owner.window(centre.x(), centre.y());
    }

    // Declared before the options because their file paths are made from it; members are
    // initialised in this order and destroyed in reverse.
    QTemporaryDir folder;
    CInputOptions inputOptions;
    CVeltranoOptions options;
    CManipulatorOwner owner;
};

// A manipulator with the base's protocol and no transformation of its own.
class CCountingManipulator : public CGenericManipulator
{
public:
    CCountingManipulator(QObject* owner) : CGenericManipulator(nullptr, owner)
    {
        // Called here and not left to the base constructor, where a virtual call would not reach
        // this class's createHandles(). The grips must exist before the next line gives them size
        // and place.
        createHandles();
        processPixelDimensionsChanged(owner);
    }
    using CGenericManipulator::roundToStep;
    // Counts calls of updateOperation(), so the tests can tell which events of a drag lead to
    // work.
    int updates = 0;

protected:
    void createHandles() override
    {
        appendHandle(new CSquareHandle(this, owner(), CGenericHandle::TopRight));
    }
    void updateOperation() override { ++updates; }
};

} // namespace

TEST_F(Manipulators2DTest, PressOffTheGripsStaysIdleAndOnlyHovers)
{
    CCountingManipulator manipulator(&owner);
    QSignalSpy started(&manipulator, &CGenericManipulator::operationStarted);
    // The middle of the bounds, while the single grip sits outside their top right corner.
    press(manipulator, owner.window(0, 0));
    EXPECT_EQ(nullptr, manipulator.activeHandle());
    // 20 pixels would be far enough to start, but without an active grip there is nothing to drag.
    move(manipulator, owner.window(0, 0) + QPoint(20, 0));
    EXPECT_EQ(0, started.count());
    EXPECT_EQ(0, manipulator.updates);

    // The helper still reports the left button as held. Hovering works all the same, because no
    // grip was taken at the press.
    move(manipulator, manipulator.handles().isEmpty() ? QPoint() : owner.window(centreOf(manipulator.handles()[0]).x(),
                                                                                 centreOf(manipulator.handles()[0]).y()));
    EXPECT_EQ(manipulator.handles()[0], manipulator.hoveredHandle());
    ASSERT_NE(nullptr, QGuiApplication::overrideCursor());
    move(manipulator, owner.window(0, 0));
    EXPECT_EQ(nullptr, manipulator.hoveredHandle());
}

TEST_F(Manipulators2DTest, ThresholdIsMoreThanThreePixelsManhattan)
{
    CCountingManipulator manipulator(&owner);
    const QPointF grip = centreOf(manipulator.handles()[0]);
    const QPoint at = owner.window(grip.x(), grip.y());
    QSignalSpy started(&manipulator, &CGenericManipulator::operationStarted);
    QSignalSpy finished(&manipulator, &CGenericManipulator::operationFinished);

    press(manipulator, at);
    ASSERT_NE(nullptr, manipulator.activeHandle());
    // 2 + 1 = 3 pixels from the press point is still a click; 2 + 2 = 4 starts the operation. Both
    // distances count from the press, not from the previous move.
    move(manipulator, at + QPoint(2, 1));
    EXPECT_EQ(0, started.count()) << "3 px do not start";
    EXPECT_FALSE(manipulator.isOperationRunning());
    move(manipulator, at + QPoint(2, 2));
    EXPECT_EQ(1, started.count()) << "4 px start";
    EXPECT_EQ(0, manipulator.updates) << "the crossing move does not update yet";
    EXPECT_TRUE(manipulator.isOperationRunning());
    move(manipulator, at + QPoint(5, 5));
    EXPECT_EQ(1, manipulator.updates);
    move(manipulator, at + QPoint(5, 5));
    EXPECT_EQ(1, manipulator.updates) << "same window position again does nothing";
    release(manipulator, at + QPoint(5, 5));
    // The release updates once more even though the mouse has not moved since, so the final
    // position counts in any case.
    EXPECT_EQ(2, manipulator.updates);
    EXPECT_EQ(1, finished.count());
    EXPECT_EQ(nullptr, manipulator.activeHandle());
}

TEST_F(Manipulators2DTest, ReleaseWithoutMovementFinishesOnceWithoutStarting)
{
    CCountingManipulator manipulator(&owner);
    const QPointF grip = centreOf(manipulator.handles()[0]);
    QSignalSpy started(&manipulator, &CGenericManipulator::operationStarted);
    QSignalSpy finished(&manipulator, &CGenericManipulator::operationFinished);
    press(manipulator, owner.window(grip.x(), grip.y()));
    release(manipulator, owner.window(grip.x(), grip.y()));
    EXPECT_EQ(0, started.count());
    // A plain click is still closed with one finish and one update, so listeners can get a finish
    // without a start before it.
    EXPECT_EQ(1, finished.count());
    EXPECT_EQ(1, manipulator.updates);
    // A number without a position name gives a fixed text.
    EXPECT_EQ("Unknown", CGenericHandle::handlePositionName(12));
}

TEST_F(Manipulators2DTest, GripsKeepTheirPixelSizeOutsideTheBounds)
{
    CCountingManipulator manipulator(&owner);
    CGenericHandle* grip = manipulator.handles()[0];
    EXPECT_DOUBLE_EQ(0.5, manipulator.pixelWidth());
    // 8 pixels at 0.5 units are 4 units. The grip's centre lies 7 pixels, or 3.5 units, outside
    // the corner (10, 5).
    EXPECT_NEAR(4.0, grip->size().width(), 1e-5);
    EXPECT_NEAR(4.0, grip->size().height(), 1e-5);
    EXPECT_NEAR(10.0 + 3.5, centreOf(grip).x(), 1e-5);
    EXPECT_NEAR(5.0 + 3.5, centreOf(grip).y(), 1e-5);

    owner.setWorldPerPixel(0.25);
    // The owner changed its lens only; with this call the manipulator measures the pixel again. 7
    // pixels are now 1.75 units, while the size in pixels stays 8.
    manipulator.processPixelDimensionsChanged(&owner);
    EXPECT_NEAR(2.0, grip->size().width(), 1e-5) << "zooming in by two halves the world size";
    EXPECT_NEAR(10.0 + 1.75, centreOf(grip).x(), 1e-5);
    EXPECT_EQ(QSize(8, 8), grip->pixelSize());
}

TEST_F(Manipulators2DTest, WithoutBoundsTheGripsGatherRoundTheNullBox)
{
    CCameraOnlyOwner cameraOnly;
    // The local variable hides the helper function move() within this test.
    auto move = make<CMove2DManipulator>(&cameraOnly);
    auto scale = make<CScale2DManipulator>(&cameraOnly);
    EXPECT_NEAR(0.0, centreOf(move->handles()[0]).x(), 1e-6);
    EXPECT_NEAR(0.0, centreOf(move->handles()[0]).y(), 1e-6);
    // The empty box lies at the origin, so only the 7 pixels of distance remain, which is 3.5
    // units outwards from zero.
    EXPECT_NEAR(3.5, centreOf(handleAt(*scale, CGenericHandle::TopRight)).x(), 1e-5);
    EXPECT_NEAR(-3.5, centreOf(handleAt(*scale, CGenericHandle::BottomLeft)).y(), 1e-5);
}

TEST_F(Manipulators2DTest, BitmapGripWithoutImageFallsBackToUnitHalfExtents)
{
    QObject plainOwner;
    // The folder is fresh, so no such file exists and the grip has no image to take a size from.
    CBitmapHandle handle(nullptr, &plainOwner, CGenericHandle::TopLeft, folder.filePath(QStringLiteral("none.png")));
    EXPECT_TRUE(handle.pixelSize().isEmpty());
    // Zero is accepted and reported as it is; the corners then come out at one unit from the
    // centre, so the quad does not collapse to a point.
    handle.setSize(QSizeF(0.0, 0.0));
    EXPECT_EQ(QSizeF(0.0, 0.0), handle.size());
    handle.updateGeometry();
    ASSERT_EQ(4, handle.vertices().size());
    EXPECT_EQ(QVector3D(-1, 1, 0), handle.vertices()[0]);
    EXPECT_EQ(QVector3D(1, -1, 0), handle.vertices()[2]);
}

TEST_F(Manipulators2DTest, GripNamesAfterTheFirstBuild)
{
    auto move = make<CMove2DManipulator>();
    auto scale = make<CScale2DManipulator>();
    auto rotate = make<CRotate2DManipulator>();
    EXPECT_EQ("Move 2D Manipulator", move->objectName());
    // The names are put together from the position and the kind of grip, so a change to either
    // text shows up here.
    EXPECT_EQ("BoundingBox Rectangle Handle", move->handles()[0]->objectName());
    EXPECT_EQ("TopLeft Square Handle", handleAt(*scale, CGenericHandle::TopLeft)->objectName());
    EXPECT_EQ("RotationCenter Bitmap Handle", handleAt(*rotate, CGenericHandle::RotationCenter)->objectName());
    EXPECT_EQ(QSize(16, 16), handleAt(*rotate, CGenericHandle::RotationCenter)->pixelSize())
        << "the drawn grip images are in the resources";
    EXPECT_EQ(8, scale->handles().size());
    EXPECT_EQ(9, rotate->handles().size());
}

TEST_F(Manipulators2DTest, MoveRestrictsToTheLongerAxisOnlyWithExactlyTheOption)
{
    struct Case
    {
        // At 0.5 units per pixel, 20 right and 6 up is an offset of (10, 3), which Ctrl cuts to
        // (10, 0). With equal distances, as in (10, 10), y wins and gives (0, -5).
        QPoint by; // window pixels, y down
        Qt::KeyboardModifiers modifiers;
        QPointF offset; // world
    };
    // 0.5 world units per pixel.
    const Case cases[] = {
        {{20, -6}, Qt::ControlModifier, {10, 0}},
        {{6, -20}, Qt::ControlModifier, {0, 10}},
        {{10, 10}, Qt::ControlModifier, {0, -5}},
        {{20, -6}, Qt::ControlModifier | Qt::ShiftModifier, {10, 3}},
        {{20, -6}, Qt::NoModifier, {10, 3}},
    };
    for (const Case& c : cases) {
        // A new manipulator for each case, so nothing from the previous drag carries over.
        auto manipulator = make<CMove2DManipulator>();
        QSignalSpy translate(manipulator.get(), &CMove2DManipulator::performTranslate);
        const QPoint from = owner.window(10.0 + 3.0, 0.0); // on the frame band
        drag(*manipulator, from, from + c.by, c.modifiers);
        // The preview follows the moves, but the request comes once for a whole drag.
        ASSERT_EQ(1, translate.count()) << c.by.x() << "," << c.by.y();
        const QPointF offset = translate.at(0).at(0).toPointF();
        EXPECT_NEAR(c.offset.x(), offset.x(), 1e-4) << c.by.x() << "," << c.by.y();
        EXPECT_NEAR(c.offset.y(), offset.y(), 1e-4) << c.by.x() << "," << c.by.y();
    }
}

TEST_F(Manipulators2DTest, MoveBackToThePressPointFinishesWithoutTranslating)
{
    auto manipulator = make<CMove2DManipulator>();
    QSignalSpy translate(manipulator.get(), &CMove2DManipulator::performTranslate);
    QSignalSpy preview(manipulator.get(), &CGenericManipulator::transformationChanged);
    QSignalSpy finished(manipulator.get(), &CGenericManipulator::operationFinished);
    const QPoint from = owner.window(13.0, 0.0);
    // The helper goes 10 pixels off and back, so the operation does start; what is missing at the
    // end is a distance.
    drag(*manipulator, from, from);
    EXPECT_EQ(1, finished.count());
    EXPECT_EQ(0, translate.count());
    ASSERT_FALSE(preview.isEmpty());
    // A default QMatrix4x4 is the identity: the last preview must take back the shift shown on the
    // way.
    EXPECT_EQ(QMatrix4x4(), preview.last().at(0).value<QMatrix4x4>());
}

TEST_F(Manipulators2DTest, FrameGripIsOnlyTheBandUnlessDirect)
{
    auto manipulator = make<CMove2DManipulator>();
    CGenericHandle* frame = manipulator->handles()[0];
    // The bounds' right edge is x = 10; one pixel is 0.5 units.
    EXPECT_FALSE(frame->contains(QPointF(0.0, 0.0)));
    // One pixel outside the edge is not yet on the band, five pixels outside is.
    EXPECT_FALSE(frame->contains(QPointF(10.5, 0.0)));
    EXPECT_TRUE(frame->contains(QPointF(12.5, 0.0)));

    press(*manipulator, owner.window(0, 0));
    EXPECT_EQ(nullptr, manipulator->activeHandle());
    manipulator->resetOperation();

    // In direct mode the inside of the frame counts as well, so the point that was refused above
    // now hovers and can be pressed.
    manipulator->setDirectManipulation(true);
    move(*manipulator, owner.window(0, 0), Qt::NoModifier, Qt::NoButton);
    EXPECT_EQ(frame, manipulator->hoveredHandle());
    ASSERT_NE(nullptr, QGuiApplication::overrideCursor());
    // Cursors are compared by their pictures, since a pixmap cursor has no shape of its own to
    // tell it by.
    EXPECT_EQ(CResourceManager::instance()->m_handCursor.pixmap().toImage(),
              QGuiApplication::overrideCursor()->pixmap().toImage())
        << "the hand cursor";
    press(*manipulator, owner.window(0, 0));
    EXPECT_EQ(frame, manipulator->activeHandle());
    manipulator->resetOperation();
    // The reset ends direct mode too, so it has to be switched on again for each such drag.
    EXPECT_FALSE(manipulator->isDirectManipulation());
}

TEST_F(Manipulators2DTest, RotationAnglesAreCounterClockwiseInZeroTo360)
{
    struct Case
    {
        // The angle is the turn about this centre from the press to the release. In the second
        // case the press is at 90 degrees and the release at 0, so the turn is -90, reported as
        // 270.
        QPointF centre; // where the rotation centre is dropped
        QPointF to;     // the mouse at release
        double angle;
    };
    // The top-right arrow's centre is (14.5, 9.5).
    const Case cases[] = {
        {{10.5, 9.5}, {10.5, 19.5}, 90.0},  // press right of the centre, mouse above
        {{14.5, 6.0}, {24.5, 6.0}, 270.0},  // press above, mouse right
        {{10.5, 9.5}, {10.5, -0.5}, 270.0}, // press right, mouse below
    };
    for (const Case& c : cases) {
        auto manipulator = make<CRotate2DManipulator>();
        QSignalSpy rotated(manipulator.get(), &CRotate2DManipulator::performRotate);
        // The first drag moves the rotation centre, the second turns. The spy watches both, so the
        // single signal also shows that moving the centre requests no rotation.
        drag(*manipulator, gripWindow(*manipulator, CGenericHandle::RotationCenter), owner.window(c.centre.x(), c.centre.y()));
        EXPECT_NEAR(c.centre.x(), double(manipulator->rotationCenter().x()), 1e-4);
        const QPoint arrow = gripWindow(*manipulator, CGenericHandle::TopRight);
        // Moving the centre must leave the corner arrows where they are, as the angles above count
        // from this point.
        ASSERT_EQ(owner.window(14.5, 9.5), arrow);
        drag(*manipulator, arrow, owner.window(c.to.x(), c.to.y()));
        ASSERT_EQ(1, rotated.count());
        EXPECT_NEAR(c.angle, rotated.at(0).at(0).toDouble(), 1e-3);
        EXPECT_NEAR(c.centre.x(), rotated.at(0).at(1).toPointF().x(), 1e-4);
        EXPECT_NEAR(c.centre.y(), rotated.at(0).at(1).toPointF().y(), 1e-4);
    }
}

TEST_F(Manipulators2DTest, StepsRoundHalvesUpwards)
{
    TLV_Common::CFloatOption* step = options.getVectorEditorStepWidthRotate();
    ASSERT_DOUBLE_EQ(15.0, step->getValue());
    // A half step goes towards plus infinity: 7.5 becomes 15, but -7.5 becomes 0 and not -15. 352
    // is 23.47 steps, so 23 * 15 = 345.
    const std::pair<double, double> cases[] = {{352.0, 345.0}, {7.5, 15.0}, {7.4, 0.0}, {-7.5, 0.0}, {0.0, 0.0}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(c.second, CCountingManipulator::roundToStep(c.first, step)) << c.first;
    // A step of zero switches rounding off and gives the value back unchanged, where a division
    // would fail.
    step->setValue(0.0);
    EXPECT_DOUBLE_EQ(7.4, CCountingManipulator::roundToStep(7.4, step)) << "no step";
}

TEST_F(Manipulators2DTest, SteppedRotationNeedsExactlyTheStepModifier)
{
    struct Case
    {
        QPointF to;
        Qt::KeyboardModifiers modifiers;
        // 5.7 degrees is less than half a step of 15 and rounds to 0. A turn by nothing is not
        // requested.
        int rotations;
        double angle;
    };
    // Centre (10.5, 9.5), press on the arrow at (14.5, 9.5): angle 0.
    const Case cases[] = {
        {{30.5, 6.5}, Qt::ControlModifier, 1, 345.0},               // about 351.5
        {{30.5, 13.0}, Qt::ControlModifier, 1, 15.0},               // about 9.9
        {{30.5, 11.5}, Qt::ControlModifier, 0, 0.0},                // about 5.7
        {{30.5, 13.0}, Qt::ControlModifier | Qt::ShiftModifier, 1, 9.926}, // not stepped
    };
    for (const Case& c : cases) {
        auto manipulator = make<CRotate2DManipulator>();
        QSignalSpy rotated(manipulator.get(), &CRotate2DManipulator::performRotate);
        drag(*manipulator, gripWindow(*manipulator, CGenericHandle::RotationCenter), owner.window(10.5, 9.5));
        // The press lies level with the moved centre and to its right, so the angle at release is
        // the whole turn.
        drag(*manipulator, owner.window(14.5, 9.5), owner.window(c.to.x(), c.to.y()), c.modifiers);
        ASSERT_EQ(c.rotations, rotated.count()) << c.to.x() << "," << c.to.y();
        if (c.rotations) {
            EXPECT_NEAR(c.angle, rotated.at(0).at(0).toDouble(), 1e-3);
        }
    }
}

TEST_F(Manipulators2DTest, SlantFromTheTopFollowsTheMouseAboutTheOppositeEdge)
{
    struct Case
    {
        Qt::KeyboardModifiers modifiers;
        // Sideways distance over height: 3 / 10 = 0.3 about the lower edge, and 3 / 5 = 0.6 about
        // the middle with Shift. With Ctrl both land on the step at 0.5.
        double kx;
        QPointF origin;
    };
    // Bounds (-10, -5)..(10, 5); the mouse ends 3 units right of the centre.
    const Case cases[] = {
        {Qt::NoModifier, 0.3, {0, -5}},
        {Qt::ShiftModifier, 0.6, {0, 0}},
        {Qt::ControlModifier, 0.5, {0, -5}},
        {Qt::ControlModifier | Qt::ShiftModifier, 0.5, {0, 0}},
    };
    for (const Case& c : cases) {
        auto manipulator = make<CRotate2DManipulator>();
        QSignalSpy slanted(manipulator.get(), &CRotate2DManipulator::performSlant);
        QSignalSpy preview(manipulator.get(), &CGenericManipulator::transformationChanged);
        drag(*manipulator, gripWindow(*manipulator, CGenericHandle::TopMid), owner.window(3.0, 12.0), c.modifiers);
        ASSERT_EQ(1, slanted.count()) << int(c.modifiers);
        EXPECT_NEAR(c.kx, slanted.at(0).at(0).toPointF().x(), 1e-6) << int(c.modifiers);
        EXPECT_EQ(0.0, slanted.at(0).at(0).toPointF().y());
        EXPECT_EQ(c.origin, slanted.at(0).at(1).toPointF()) << int(c.modifiers);
        // The preview moves the origin's edge nowhere and shears the rest.
        const QMatrix4x4 matrix = preview.last().at(0).value<QMatrix4x4>();
        const QVector3D origin(float(c.origin.x()), float(c.origin.y()), 0.0f);
        EXPECT_LT((matrix.map(origin) - origin).length(), 1e-5f);
        // A point 5 units above the origin moves sideways by 5 times the factor, for 0.3 by 1.5
        // units.
        EXPECT_NEAR(c.kx * 5.0, double(matrix.map(origin + QVector3D(0, 5, 0)).x()) - c.origin.x(), 1e-5);
    }
}

TEST_F(Manipulators2DTest, FlatSelectionCannotBeSlantedFromTheTop)
{
    // Without height the slant factor would divide by zero, so the drag must end without a
    // request. The bounds are set before the manipulator is built, which places its grips from
    // them.
    owner.bounds = CBox3D(QVector3D(-10, 0, 0), QVector3D(10, 0, 0));
    auto manipulator = make<CRotate2DManipulator>();
    QSignalSpy slanted(manipulator.get(), &CRotate2DManipulator::performSlant);
    drag(*manipulator, gripWindow(*manipulator, CGenericHandle::TopMid), owner.window(3.0, 12.0));
    EXPECT_EQ(0, slanted.count());
}

TEST_F(Manipulators2DTest, MovedRotationCentreHoldsUntilTheSelectionChanges)
{
    auto manipulator = make<CRotate2DManipulator>();
    QSignalSpy rotated(manipulator.get(), &CRotate2DManipulator::performRotate);
    // On one axis: the mouse went further in x, so y stays.
    drag(*manipulator, gripWindow(*manipulator, CGenericHandle::RotationCenter), owner.window(6.0, 2.0),
         Qt::ControlModifier);
    EXPECT_NEAR(6.0, double(manipulator->rotationCenter().x()), 1e-4);
    // Going 6 units in x and 2 in y with Ctrl keeps the longer way and drops the 2.
    EXPECT_NEAR(0.0, double(manipulator->rotationCenter().y()), 1e-4);
    EXPECT_EQ(owner.window(6.0, 0.0), gripWindow(*manipulator, CGenericHandle::RotationCenter));

    drag(*manipulator, gripWindow(*manipulator, CGenericHandle::BottomLeft), owner.window(20.0, 20.0));
    ASSERT_EQ(1, rotated.count());
    EXPECT_NEAR(6.0, rotated.at(0).at(1).toPointF().x(), 1e-4) << "the next corner drag uses the moved centre";

    QSignalSpy updated(manipulator.get(), &CVectorEditorSceneNode::updated);
    // A moved centre belongs to one selection. New bounds put it back to their middle, here the
    // origin, and the grip follows.
    manipulator->selectionBoundsChanged(&owner);
    EXPECT_GE(updated.count(), 1);
    EXPECT_NEAR(0.0, double(manipulator->rotationCenter().x()), 1e-6);
    EXPECT_EQ(owner.window(0.0, 0.0), gripWindow(*manipulator, CGenericHandle::RotationCenter));
}

TEST_F(Manipulators2DTest, ScaleDragsAsATable)
{
    struct Case
    {
        int grip;
        QPointF to;
        Qt::KeyboardModifiers modifiers;
        int requests;
        // A corner takes the larger factor for both axes and keeps each sign. To (-30, -10) the
        // width gives -20 / 20 = -1 and the height 15 / 10 = 1.5, so the result is (-1.5, 1.5).
        QPointF scale;
        // The point that stays put: the opposite corner or edge, or the middle with Shift. Shift
        // also halves the base length, so reaching x = 20 gives 20 / 10 = 2.
        QPointF origin;
    };
    // Bounds (-10, -5)..(10, 5).
    const Case cases[] = {
        {CGenericHandle::BottomRight, {30, -10}, Qt::NoModifier, 1, {2, 2}, {-10, 5}},
        {CGenericHandle::BottomRight, {-30, -10}, Qt::NoModifier, 1, {-1.5, 1.5}, {-10, 5}},
        {CGenericHandle::MidRight, {-10, 0}, Qt::NoModifier, 0, {0, 1}, {-10, 0}},
        {CGenericHandle::MidRight, {11, 0}, Qt::ControlModifier, 1, {1, 1}, {-10, 0}},
        {CGenericHandle::MidRight, {20, 0}, Qt::ShiftModifier, 1, {2, 1}, {0, 0}},
        {CGenericHandle::TopMid, {0, 10}, Qt::NoModifier, 1, {1, 1.5}, {0, -5}},
    };
    for (const Case& c : cases) {
        // To x = 11 with Ctrl the factor is 21 / 20 = 1.05, stepped to 1. Scaling by 1 is still
        // requested, unlike a rotation by 0.
        auto manipulator = make<CScale2DManipulator>();
        QSignalSpy scaled(manipulator.get(), &CScale2DManipulator::performScale);
        QSignalSpy preview(manipulator.get(), &CGenericManipulator::transformationChanged);
        drag(*manipulator, gripWindow(*manipulator, c.grip), owner.window(c.to.x(), c.to.y()), c.modifiers);
        const QString label = CGenericHandle::handlePositionName(c.grip) + QString(" to %1,%2").arg(c.to.x()).arg(c.to.y());
        EXPECT_NEAR(c.scale.x(), manipulator->scale().x(), 1e-5) << qPrintable(label);
        EXPECT_NEAR(c.scale.y(), manipulator->scale().y(), 1e-5) << qPrintable(label);
        // Dragging the right side onto the left one gives the factor 0. The preview shows it, but
        // no request goes out.
        ASSERT_EQ(c.requests, scaled.count()) << qPrintable(label);
        ASSERT_FALSE(preview.isEmpty());
        const QMatrix4x4 matrix = preview.last().at(0).value<QMatrix4x4>();
        EXPECT_NEAR(c.scale.x(), double(matrix(0, 0)), 1e-5) << qPrintable(label);
        if (c.requests) {
            EXPECT_NEAR(c.scale.x(), scaled.at(0).at(0).toPointF().x(), 1e-5) << qPrintable(label);
            EXPECT_NEAR(c.scale.y(), scaled.at(0).at(0).toPointF().y(), 1e-5) << qPrintable(label);
            EXPECT_EQ(c.origin, scaled.at(0).at(1).toPointF()) << qPrintable(label);
        }
    }
}

TEST_F(Manipulators2DTest, WithoutInputOptionsNoModifierCounts)
{
    auto manipulator = make<CScale2DManipulator>();
    // Replaces the input options that make() had set. Without them Shift and Ctrl mean nothing, so
    // the factor is 30 / 20 = 1.5 about the left edge.
    manipulator->setOptionSources(nullptr, &options);
    QSignalSpy scaled(manipulator.get(), &CScale2DManipulator::performScale);
    drag(*manipulator, gripWindow(*manipulator, CGenericHandle::MidRight), owner.window(20, 0),
         Qt::ShiftModifier | Qt::ControlModifier);
    ASSERT_EQ(1, scaled.count());
    EXPECT_NEAR(1.5, scaled.at(0).at(0).toPointF().x(), 1e-5) << "neither centred nor stepped";
    EXPECT_EQ(QPointF(-10, 0), scaled.at(0).at(1).toPointF());
}

TEST_F(Manipulators2DTest, DestroyedManipulatorsLeaveNoNodesAndNoGripCursor)
{
    Qt3DCore::QEntity root;
    for (int kind = 0; kind < 3; ++kind) {
        std::unique_ptr<CGenericManipulator> manipulator;
        if (kind == 0)
            manipulator = std::make_unique<CMove2DManipulator>(&root, &owner);
        else if (kind == 1)
            manipulator = std::make_unique<CRotate2DManipulator>(&root, &owner);
        else
            manipulator = std::make_unique<CScale2DManipulator>(&root, &owner);
        // Guarded pointers taken while the nodes still exist; after the destruction each one must
        // have turned null.
        QList<QPointer<QObject>> nodes;
        for (Qt3DCore::QNode* node : manipulator->findChildren<Qt3DCore::QNode*>())
            nodes.append(node);
        ASSERT_GE(nodes.size(), 4);
        for (CGenericHandle* handle : manipulator->handles()) {
            // The frame grip is hit on its band only.
            const QPoint on = handle->handlePosition() == CGenericHandle::BoundingBox
                                  ? owner.window(13.0, 0.0)
                                  : gripWindow(*manipulator, handle->handlePosition());
            move(*manipulator, on, Qt::NoModifier, Qt::NoButton);
            EXPECT_EQ(handle, manipulator->hoveredHandle()) << qPrintable(handle->objectName());
            // Leaves the grip for the window's corner, so the next grip is entered from outside
            // and not straight from its neighbour.
            move(*manipulator, QPoint(199, 199), Qt::NoModifier, Qt::NoButton);
        }
        // Destroyed while hovering a grip.
        move(*manipulator, owner.window(13.0, 0.0), Qt::NoModifier, Qt::NoButton);
        manipulator.reset();
        for (const QPointer<QObject>& node : nodes)
            EXPECT_TRUE(node.isNull()) << kind;
        // The root outlives the manipulators and is used again for the next kind, so none of them
        // may leave a child behind.
        EXPECT_TRUE(root.childNodes().isEmpty()) << kind;
        // The override cursor itself stays set after the destruction; what has to be gone is the
        // grip's shape, replaced by the arrow.
        ASSERT_NE(nullptr, QGuiApplication::overrideCursor());
        EXPECT_EQ(Qt::ArrowCursor, QGuiApplication::overrideCursor()->shape()) << kind;
    }
}

#include "Manipulators2DTest.moc"

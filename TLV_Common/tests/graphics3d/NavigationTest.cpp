/*
 * Sends synthetic mouse, wheel and key events to a CGeneric3DWindow and checks what they do to its
 * camera. The derived window opens up protected members and starts from a fixed orthographic view,
 * so expected positions can be worked out from pixel distances. Rotation, pan and zoom are each
 * checked against the point where they began or the point under the mouse, which shows up drift
 * over several events. Further tests cover configurable bindings, degenerate input and the focus
 * reason.
 */
#include "TLV_Common/graphics3d/Generic3DWindow.h"
#include "TLV_Common/graphics3d/OpenGLUtils.h"
#include "TLV_Common/options/MouseInputOption.h"
#include "TestSupport/WaitBounds.h"

#include <Qt3DRender/QCamera>

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

// Reaches the navigation steps a derived window may use.
class NavigationWindow : public CGeneric3DWindow
{
public:
    using CGeneric3DWindow::focusReason;
    using CGeneric3DWindow::m_navigationMode;
    using CGeneric3DWindow::m_triggerRotate;
    using CGeneric3DWindow::mousePosToSphere;
    using CGeneric3DWindow::zoom;
    using CGeneric3DWindow::zoomAnimation;

    NavigationWindow()
    {
        // A view volume of 1024 x 768 units matches the window's 1024 x 768 pixels, so one pixel
        // is one world unit at the start.
        camera()->lens()->setOrthographicProjection(-512, 512, -384, 384, -1000, 1000);
        camera()->setPosition(QVector3D(0, 0, 100));
        camera()->setViewCenter(QVector3D(0, 0, 0));
        camera()->setUpVector(QVector3D(0, 1, 0));
    }

    // The first argument is the button that changed, the second all buttons down after the press,
    // so it has to include the first.
    void press(Qt::MouseButton button, Qt::MouseButtons held, QPoint at, Qt::KeyboardModifiers modifiers = {})
    {
        QMouseEvent event(QEvent::MouseButtonPress, at, at, at, button, held, modifiers);
        QCoreApplication::sendEvent(this, &event);
    }
    // A move has no button of its own; which buttons are down is told by the held set alone.
    void move(Qt::MouseButtons held, QPoint to, Qt::KeyboardModifiers modifiers = {})
    {
        QMouseEvent event(QEvent::MouseMove, to, to, to, Qt::NoButton, held, modifiers);
        QCoreApplication::sendEvent(this, &event);
    }
    // Reports no button as held any more, even if the press before it named two.
    void release(Qt::MouseButton button, QPoint at, Qt::KeyboardModifiers modifiers = {})
    {
        QMouseEvent event(QEvent::MouseButtonRelease, at, at, at, button, Qt::NoButton, modifiers);
        QCoreApplication::sendEvent(this, &event);
    }
    void wheel(QPoint at, int delta)
    {
        // The delta goes in as a vertical angle; 120 is one notch of a common mouse wheel.
        QWheelEvent event(at, at, QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        // sendEvent() delivers directly and returns after handling, so the camera can be checked
        // at once.
        QCoreApplication::sendEvent(this, &event);
    }
    void key(int key)
    {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(this, &event);
    }
    // World point on the view plane beneath a window pixel, for the camera as it is now.
    QVector3D under(QPoint at) { return COpenGLUtils::unprojectToViewPlane(camera(), getGLViewport(), at); }
};

void expectNear(const QVector3D& expected, const QVector3D& actual, float tolerance)
{
    // The tolerance is relative for components above 1 and absolute below, so that values near 0
    // do not demand an exact match.
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(expected[i], actual[i], tolerance * std::max(1.0f, std::fabs(expected[i]))) << i;
}

bool finite(const QVector3D& v)
{
    return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z());
}

TEST(NavigationTest, RotationDependsOnlyOnPressAndCurrentPoint)
{
    NavigationWindow first;
    first.press(Qt::RightButton, Qt::RightButton, {512, 384});
    first.move(Qt::RightButton, {600, 384});
    first.move(Qt::RightButton, {650, 300});
    NavigationWindow second;
    // Same press and same last point as the first window, but a different way between them. Adding
    // up a rotation per move would end in a different place.
    second.press(Qt::RightButton, Qt::RightButton, {512, 384});
    second.move(Qt::RightButton, {400, 500});
    second.move(Qt::RightButton, {520, 100});
    second.move(Qt::RightButton, {650, 300});
    EXPECT_EQ(CGeneric3DWindow::NavigationRotate, second.m_navigationMode);
    // Two cameras that never moved would agree as well, so the turn itself has to be shown.
    EXPECT_GT((first.camera()->position() - QVector3D(0, 0, 100)).length(), 1.0f) << "the camera turned";
    expectNear(first.camera()->position(), second.camera()->position(), 1e-5f);
    expectNear(first.camera()->upVector(), second.camera()->upVector(), 1e-5f);
    EXPECT_EQ(QVector3D(0, 0, 0), first.camera()->viewCenter());

    // Back on the press point: the camera stays where the previous move left it.
    const QVector3D before = second.camera()->position();
    second.move(Qt::RightButton, {512, 384});
    EXPECT_EQ(before, second.camera()->position());
    second.release(Qt::RightButton, {512, 384});
    EXPECT_EQ(CGeneric3DWindow::NavigationNone, second.m_navigationMode);
}

TEST(NavigationTest, BindingsMatchButtonsAndModifiersExactly)
{
    NavigationWindow window;
    // The modifier is part of the binding: an extra Ctrl must keep the right button from starting
    // a rotation.
    window.press(Qt::RightButton, Qt::RightButton, {500, 300}, Qt::ControlModifier);
    window.move(Qt::RightButton, {600, 350}, Qt::ControlModifier);
    EXPECT_EQ(CGeneric3DWindow::NavigationNone, window.m_navigationMode);
    EXPECT_EQ(QVector3D(0, 0, 100), window.camera()->position()) << "Ctrl+right does not rotate";
    window.release(Qt::RightButton, {600, 350}, Qt::ControlModifier);

    window.press(Qt::MiddleButton, Qt::MiddleButton | Qt::LeftButton, {500, 300});
    window.move(Qt::MiddleButton | Qt::LeftButton, {600, 350});
    EXPECT_EQ(CGeneric3DWindow::NavigationNone, window.m_navigationMode) << "middle with left held is no pan";
    EXPECT_EQ(QVector3D(0, 0, 100), window.camera()->position());
    window.release(Qt::MiddleButton, {600, 350});

    // Right pressed while left is already down is a pan, although right alone rotates.
    window.press(Qt::RightButton, Qt::LeftButton | Qt::RightButton, {500, 300});
    EXPECT_EQ(CGeneric3DWindow::NavigationPan, window.m_navigationMode);
    ASSERT_NE(nullptr, QGuiApplication::overrideCursor());
    EXPECT_EQ(Qt::ClosedHandCursor, QGuiApplication::overrideCursor()->shape());
    window.move(Qt::LeftButton | Qt::RightButton, {520, 300});
    // 20 pixels to the right are 20 units, and the camera goes the other way, to x = -20.
    EXPECT_NEAR(-20, window.camera()->position().x(), 1e-3) << "the scene follows the mouse";
    // Letting go of either button ends the pan, here the one that was down first.
    window.release(Qt::LeftButton, {520, 300});
    EXPECT_EQ(CGeneric3DWindow::NavigationNone, window.m_navigationMode);
    // overrideCursor() is null when no override is left, so the plain arrow stands in for it.
    EXPECT_NE(Qt::ClosedHandCursor, QGuiApplication::overrideCursor() ? QGuiApplication::overrideCursor()->shape()
                                                                     : Qt::ArrowCursor);
}

TEST(NavigationTest, PanKeepsTheWorldPointUnderTheCursor)
{
    NavigationWindow window;
    // Position and view centre are shifted by the same amount, which keeps the view direction but
    // takes the camera off the origin.
    window.camera()->setPosition(QVector3D(30, -20, 100));
    window.camera()->setViewCenter(QVector3D(30, -20, 0));
    const QPoint start(300, 200);
    const QVector3D grabbed = window.under(start);
    window.press(Qt::MiddleButton, Qt::MiddleButton, start);
    window.move(Qt::MiddleButton, {340, 260});
    // The second move partly goes back. The grabbed point has to be under the final position, with
    // no error gathered on the way.
    window.move(Qt::MiddleButton, {410, 222});
    expectNear(grabbed, window.under({410, 222}), 1e-4f);
    window.release(Qt::MiddleButton, {410, 222});
}

TEST(NavigationTest, WheelZoomsAboutTheMouse)
{
    NavigationWindow window;
    // The three spies show that zooming about a point changes the projection alone, in a single
    // step, and leaves the camera where it is.
    QSignalSpy projection(window.camera(), &Qt3DRender::QCamera::projectionMatrixChanged);
    QSignalSpy position(window.camera(), &Qt3DRender::QCamera::positionChanged);
    QSignalSpy viewCenter(window.camera(), &Qt3DRender::QCamera::viewCenterChanged);
    const QPoint mouse(300, 200);
    const QVector3D pointed = window.under(mouse);
    window.wheel(mouse, 120);
    // One notch divides the visible height by 1.087890625, from 768 to about 705.95. The width
    // follows by the ratio 4:3, to about 941.27.
    EXPECT_NEAR(768 / 1.087890625, window.camera()->top() - window.camera()->bottom(), 1e-3);
    EXPECT_NEAR(768 / 1.087890625 * (1024.0 / 768.0), window.camera()->right() - window.camera()->left(), 1e-3);
    expectNear(pointed, window.under(mouse), 1e-4f);
    EXPECT_EQ(1, projection.count());
    EXPECT_EQ(0, position.count());
    EXPECT_EQ(0, viewCenter.count());

    const float height = window.camera()->top() - window.camera()->bottom();
    window.wheel({1024, 768}, 120);
    EXPECT_LT(window.camera()->top() - window.camera()->bottom(), height) << "the far corner is inside";
    const float afterCorner = window.camera()->top() - window.camera()->bottom();
    // A point outside the window is ignored, so the height stays exactly the same.
    window.wheel({-1, 5}, 120);
    EXPECT_EQ(afterCorner, window.camera()->top() - window.camera()->bottom());
    // A notch backwards multiplies by the same factor, the reverse of the step forwards.
    window.wheel({500, 400}, -120);
    EXPECT_NEAR(afterCorner * 1.087890625, window.camera()->top() - window.camera()->bottom(), 1e-3);
}

TEST(NavigationTest, AxisRestrictionKeysAndAnimatedZoom)
{
    NavigationWindow window;
    window.key(Qt::Key_X);
    EXPECT_EQ(CGeneric3DWindow::ZoomAxisNone, window.zoomAxisRestriction()) << "ignored while keeping the aspect";
    window.setMaintainAspectRatioOnZoom(false);
    window.key(Qt::Key_X);
    EXPECT_EQ(CGeneric3DWindow::ZoomAxisX, window.zoomAxisRestriction());
    window.key(Qt::Key_X);
    EXPECT_EQ(CGeneric3DWindow::ZoomAxisNone, window.zoomAxisRestriction());
    // Y takes the place of X; the two restrictions are not combined.
    window.key(Qt::Key_X);
    window.key(Qt::Key_Y);
    EXPECT_EQ(CGeneric3DWindow::ZoomAxisY, window.zoomAxisRestriction());
    window.wheel({512, 384}, 120);
    EXPECT_FLOAT_EQ(1024, window.camera()->right() - window.camera()->left()) << "only y zooms";
    EXPECT_LT(window.camera()->top() - window.camera()->bottom(), 768);
    window.key(Qt::Key_Escape);
    EXPECT_EQ(CGeneric3DWindow::ZoomAxisNone, window.zoomAxisRestriction());

    NavigationWindow animated;
    // A delta of 0 leaves the view as it is, so no animation may remain that somebody could wait
    // for.
    animated.zoom(0, QPoint(-1, -1), true);
    EXPECT_EQ(nullptr, animated.zoomAnimation()) << "nothing changes, no group is left";
    animated.zoom(120, QPoint(100, 100), true);
    ASSERT_NE(nullptr, animated.zoomAnimation());
    // The animation has to run to its end and then be gone, while qWaitFor() keeps processing
    // events. The final height is that of the zoom without animation.
    EXPECT_TRUE(QTest::qWaitFor([&] { return animated.zoomAnimation() == nullptr; }, TestSupport::WaitBoundMs));
    EXPECT_NEAR(768 / 1.087890625, animated.camera()->top() - animated.camera()->bottom(), 1e-2);
}

TEST(NavigationTest, TrackballPoints)
{
    NavigationWindow window; // 1024 x 768: r = 384, centre (512, 384)
    const double r = 384;
    struct Case
    {
        CGeneric3DWindow::ETrackballMode mode;
        int d;
        double x;
        double z;
    };
    // The hyperbolic mode changes formula at r / sqrt(2), about 271.53, so 271 and 272 lie on
    // either side. At 271 the sphere gives z = 272.06, at 272 the hyperbola gives 384 * 384 / 544
    // = 271.06. In sphere mode, 450 is beyond the radius and is pulled back to the rim at x = 384
    // with z = 0.
    const Case cases[] = {
        {CGeneric3DWindow::TrackballHyperbolic, 0, 0, r},
        {CGeneric3DWindow::TrackballHyperbolic, 271, 271, std::sqrt(r * r - 271.0 * 271)},
        {CGeneric3DWindow::TrackballHyperbolic, 272, 272, r * r / (2 * 272.0)},
        {CGeneric3DWindow::TrackballHyperbolic, 384, 384, r / 2},
        {CGeneric3DWindow::TrackballSphere, 271, 271, std::sqrt(r * r - 271.0 * 271)},
        {CGeneric3DWindow::TrackballSphere, 384, 384, 0},
        {CGeneric3DWindow::TrackballSphere, 450, 384, 0},
    };
    for (const auto& c : cases) {
        window.setTrackballMode(c.mode);
        const QVector3D p = window.mousePosToSphere(QPoint(512 + c.d, 384));
        EXPECT_NEAR(c.x, p.x(), 1e-3) << c.mode << " " << c.d;
        EXPECT_NEAR(0, p.y(), 1e-3);
        EXPECT_NEAR(c.z, p.z(), 1e-3) << c.mode << " " << c.d;
    }
    // The two hyperbolic formulas meet at d = r / sqrt(2).
    EXPECT_NEAR(std::sqrt(r * r - 271.0 * 271), r * r / (2 * 271.0), 1.0);
    window.setTrackballMode(CGeneric3DWindow::TrackballHyperbolic);
    // Pixel row 0 is 384 rows above the centre and gives +384, so the sign is turned against
    // window coordinates.
    EXPECT_NEAR(r, window.mousePosToSphere(QPoint(512, 0)).y(), 1e-3) << "y grows upwards";
}

TEST(NavigationTest, DegenerateRotationsNeverLoseTheCamera)
{
    // Both points on the rim: parallel trackball vectors, cos may round above 1.
    NavigationWindow rim;
    rim.setTrackballMode(CGeneric3DWindow::TrackballSphere);
    // 1000 is 488 pixels from the centre, well beyond the radius of 384, so these points all end
    // up on the rim. A cosine rounded above 1 would make acos() return NaN, which would then
    // spread into the camera.
    rim.press(Qt::RightButton, Qt::RightButton, {1000, 384});
    rim.move(Qt::RightButton, {1010, 384});
    rim.move(Qt::RightButton, {1020, 385});
    EXPECT_TRUE(finite(rim.camera()->position()));
    EXPECT_TRUE(finite(rim.camera()->upVector()));

    // A window without area gives r = 0.
    for (auto mode : {CGeneric3DWindow::TrackballSphere, CGeneric3DWindow::TrackballHyperbolic}) {
        NavigationWindow empty;
        // Dividing by this radius or normalising a zero vector could give NaN or infinity, so both
        // trackball modes are tried.
        empty.resize(0, 0);
        empty.setTrackballMode(mode);
        empty.press(Qt::RightButton, Qt::RightButton, {0, 0});
        empty.move(Qt::RightButton, {3, 4});
        empty.move(Qt::RightButton, {-5, 2});
        EXPECT_TRUE(finite(empty.camera()->position())) << mode;
        EXPECT_TRUE(finite(empty.camera()->upVector())) << mode;
    }
}

TEST(NavigationTest, RotateBindingReadFromTheOptionFile)
{
    QTemporaryDir folder;
    QSettings file(folder.filePath("options.ini"), QSettings::IniFormat);
    // Group and name have to be those under which the window's rotate trigger is stored, or read()
    // would not find the new binding.
    TLV_Common::CMouseInputOption changed(QStringLiteral("3DNavigation"), QStringLiteral("TriggerRotate"),
                                          Qt::MiddleButton, Qt::ShiftModifier);
    changed.write(file);
    file.sync();

    NavigationWindow window;
    // Reading replaces the binding in this window, and the presses below have to follow it without
    // a new window being made.
    window.m_triggerRotate->read(file);
    window.press(Qt::RightButton, Qt::RightButton, {500, 300});
    window.move(Qt::RightButton, {600, 350});
    EXPECT_EQ(QVector3D(0, 0, 100), window.camera()->position()) << "the right button no longer rotates";
    window.release(Qt::RightButton, {600, 350});

    // Both the new button and its modifier are given, as bindings match exactly.
    window.press(Qt::MiddleButton, Qt::MiddleButton, {500, 300}, Qt::ShiftModifier);
    EXPECT_EQ(CGeneric3DWindow::NavigationRotate, window.m_navigationMode);
    window.move(Qt::MiddleButton, {600, 350}, Qt::ShiftModifier);
    EXPECT_NE(QVector3D(0, 0, 100), window.camera()->position());
    window.release(Qt::MiddleButton, {600, 350}, Qt::ShiftModifier);
    EXPECT_EQ(CGeneric3DWindow::NavigationNone, window.m_navigationMode);
}

TEST(NavigationTest, FocusReasonComesFromAnyWindowContainer)
{
    NavigationWindow window;
    // The value before any container has received focus.
    EXPECT_EQ(Qt::OtherFocusReason, window.focusReason());
    // The container owns the window it holds.
    std::unique_ptr<QWidget> container(QWidget::createWindowContainer(new QWindow()));
    QFocusEvent tab(QEvent::FocusIn, Qt::TabFocusReason);
    // The event goes to a container that holds some other window, so the tested window can learn
    // of it only by watching beyond its own events.
    QCoreApplication::sendEvent(container.get(), &tab);
    EXPECT_EQ(Qt::TabFocusReason, window.focusReason()) << "not only the container of this window";
    QWidget plain;
    QFocusEvent mouse(QEvent::FocusIn, Qt::MouseFocusReason);
    // A widget that is no container must leave the remembered reason alone, so the tab reason from
    // before still stands.
    QCoreApplication::sendEvent(&plain, &mouse);
    EXPECT_EQ(Qt::TabFocusReason, window.focusReason()) << "other widgets do not count";
}

} // namespace

/*
 * Drives the chart plot widget as a user would, with key, mouse and focus events, and checks the
 * layer list, the camera and the sliders afterwards. Events are delivered synchronously, so
 * results can be read right after each one. Keyboard and mouse moves of sliders need slider
 * movement enabled, and the F8 zoom needs scene zooming enabled. Expected positions depend on the
 * visible range, so those tests set the view with zoomTo first.
 */
#include "QorWidgets/charts/ChartPlotGeometry.h"
#include "QorWidgets/charts/ChartPlotWidget.h"
#include "QorWidgets/charts/GenericChartDataSceneNode.h"

#include <Qt3DRender/QCamera>
#include <Qt3DRender/QMaterial>

#include <QFocusEvent>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using C = CChartSlidersContainer;

namespace {

// Sends the focus event directly, so the test does not depend on the window system activating a
// window.
void focusIn(CChartPlotWidget& plot)
{
    QFocusEvent event(QEvent::FocusIn, Qt::OtherFocusReason);
    QCoreApplication::sendEvent(&plot, &event);
}

void mouse(CChartPlotWidget& plot, QEvent::Type type, Qt::MouseButton button, QPoint position)
{
    // Qt reports the buttons still held after the event: none for a release, the given one for a
    // press or a drag. A move with NoButton is a plain hover.
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent event(type, position, position, button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(&plot, &event);
}

// 200 x 100 pixels showing x 0..200, y -50..50: one unit per pixel.
void setUpUnitView(CChartPlotWidget& plot)
{
    plot.resize(200, 100);
    plot.zoomTo(QVector2D(0, -50), QVector2D(200, 50));
}

} // namespace

TEST(ChartPlotWidgetTest, LayerListAndNames)
{
    CChartPlotWidget plot;
    ASSERT_EQ(plot.dataLayerCount(), 1);
    EXPECT_EQ(plot.dataLayer(0)->objectName(), "PlotData0");
    plot.appendFastDataLayer();
    EXPECT_EQ(plot.dataLayer(1)->objectName(), "PlotData1");
    EXPECT_EQ(plot.material(1)->qt_metacast("telvor.widgets.IExtendedChartMaterialProperties/1.0"), nullptr);
    plot.removeDataLayer(0);
    plot.appendDataLayer();
    // After the removal one layer is left, so the new one is again called PlotData1. Names follow
    // the list length at the time of adding and are not unique; code must not look layers up by
    // name.
    ASSERT_EQ(plot.dataLayerCount(), 2);
    EXPECT_EQ(plot.dataLayer(0)->objectName(), "PlotData1");
    EXPECT_EQ(plot.dataLayer(1)->objectName(), "PlotData1");
    EXPECT_NE(plot.geometry(1), nullptr);
    EXPECT_NE(plot.sliders(), nullptr);
    EXPECT_EQ(plot.sliders()->objectName(), "PlotAreaSliders");

    // With two layers, 2 is the first index past the end. Lookups outside the list give null and a
    // removal there changes nothing.
    for (int index : {-1, 2, 100}) {
        EXPECT_EQ(plot.dataLayer(index), nullptr);
        EXPECT_EQ(plot.geometry(index), nullptr);
        EXPECT_EQ(plot.material(index), nullptr);
        plot.removeDataLayer(index);
    }
    EXPECT_EQ(plot.dataLayerCount(), 2);
}

TEST(ChartPlotWidgetTest, ZoomTo)
{
    CChartPlotWidget plot;
    Qt3DRender::QCamera* camera = plot.camera();
    QSignalSpy projection(camera, &Qt3DRender::QCamera::projectionMatrixChanged);
    plot.zoomTo(QVector2D(0, -1), QVector2D(10, 3));
    // Several lens values change, yet listeners get a single projection signal and never see a
    // half-updated view.
    EXPECT_EQ(projection.count(), 1);
    // The lens is symmetric about the camera, which sits at the centre of the rectangle: a width
    // of 10 gives -5 to 5, a height of 4 gives -2 to 2, and the centre is (5, 1).
    EXPECT_FLOAT_EQ(camera->left(), -5.0f);
    EXPECT_FLOAT_EQ(camera->right(), 5.0f);
    EXPECT_FLOAT_EQ(camera->bottom(), -2.0f);
    EXPECT_FLOAT_EQ(camera->top(), 2.0f);
    EXPECT_FLOAT_EQ(camera->nearPlane(), 100.0f);
    EXPECT_FLOAT_EQ(camera->farPlane(), -100.0f);
    EXPECT_EQ(camera->position(), QVector3D(5, 1, 90));
    EXPECT_EQ(camera->viewCenter(), QVector3D(5, 1, 0));
    EXPECT_EQ(camera->upVector(), QVector3D(0, 1, 0));
    EXPECT_FALSE(camera->signalsBlocked());

    // A constant curve gets one unit around its value, not a singular projection.
    plot.zoomTo(QVector2D(0, 4), QVector2D(10, 4));
    EXPECT_FLOAT_EQ(camera->bottom(), -0.5f);
    EXPECT_FLOAT_EQ(camera->top(), 0.5f);
    // Element (1, 1) is the vertical scale, 2 / (top - bottom), which a zero height would leave
    // undefined.
    EXPECT_FALSE(std::isnan(camera->projectionMatrix()(1, 1)));
}

TEST(ChartPlotWidgetTest, F8ZoomsToTheDataOnlyWhenEnabledAndNotEmpty)
{
    CChartPlotWidget plot;
    plot.appendDataLayer();
    Qt3DRender::QCamera* camera = plot.camera();
    const QMatrix4x4 before = camera->projectionMatrix();
    QTest::keyClick(&plot, Qt::Key_F8);
    plot.setSceneZoomingEnabled(true);
    QTest::keyClick(&plot, Qt::Key_F8);
    // Covers both key presses: the first came with zooming off, the second with zooming on but two
    // empty layers.
    EXPECT_EQ(camera->projectionMatrix(), before);

    plot.geometry(0)->appendCustomVertices({QVector4D(10, 1, 0, 0), QVector4D(20, 3, 0, 0)});
    plot.geometry(1)->appendCustomVertices({QVector4D(30, -1, 0, 0), QVector4D(40, 2, 0, 0)});
    // The extents are dropped so that the zoom works from the samples themselves and not from an
    // earlier start value.
    plot.geometry(1)->invalidateBoundingBox();
    plot.geometry(0)->invalidateBoundingBox();
    plot.setSceneZoomingEnabled(false);
    QTest::keyClick(&plot, Qt::Key_F8);
    EXPECT_EQ(camera->projectionMatrix(), before);
    plot.setSceneZoomingEnabled(true);
    QTest::keyClick(&plot, Qt::Key_F8);
    // The view is the union of both layers: x 10 to 40 and y -1 to 3, so 30 wide and 4 high around
    // (25, 1).
    EXPECT_FLOAT_EQ(camera->right() - camera->left(), 30.0f);
    EXPECT_FLOAT_EQ(camera->top() - camera->bottom(), 4.0f);
    EXPECT_EQ(camera->viewCenter(), QVector3D(25, 1, 0));
}

TEST(ChartPlotWidgetTest, TabWithMovementDisabledPassesFocusOn)
{
    CChartPlotWidget plot;
    focusIn(plot);
    // The slider is selectable, so the only thing that keeps Tab from choosing it is that movement
    // was not enabled.
    plot.sliders()->addVerticalSlider(1.0f, Qt::black, true, false);
    QSignalSpy next(&plot, &CGeneric3DWindow::focusNextRequested);
    QTest::keyClick(&plot, Qt::Key_Tab);
    EXPECT_EQ(next.count(), 1);
    EXPECT_EQ(plot.selectedSlider(), -1);
    EXPECT_FALSE(plot.sliders()->getSelectedAt(0));
}

TEST(ChartPlotWidgetTest, TabWalksTheSelectableSliders)
{
    CChartPlotWidget plot;
    plot.setSlidersMovementEnabled(true);
    focusIn(plot);
    C* sliders = plot.sliders();
    // Only the middle slider is selectable, so Tab has to skip index 0 and finds nothing after
    // index 1.
    sliders->addVerticalSlider(1.0f, Qt::black, false, false);
    sliders->addVerticalSlider(2.0f, Qt::black, true, false);
    sliders->addVerticalSlider(3.0f, Qt::black, false, false);
    QSignalSpy next(&plot, &CGeneric3DWindow::focusNextRequested);
    QTest::keyClick(&plot, Qt::Key_Tab);
    EXPECT_EQ(next.count(), 0);
    EXPECT_EQ(plot.selectedSlider(), 1);
    EXPECT_TRUE(sliders->getSelectedAt(1));
    QTest::keyClick(&plot, Qt::Key_Tab);
    // With no selectable slider left, Tab asks for the next widget. The selection itself stays
    // until the focus really leaves, which the FocusOut event below brings about.
    EXPECT_EQ(next.count(), 1);
    EXPECT_TRUE(sliders->getSelectedAt(1));
    QFocusEvent out(QEvent::FocusOut, Qt::OtherFocusReason);
    QCoreApplication::sendEvent(&plot, &out);
    EXPECT_FALSE(sliders->getSelectedAt(1));
    EXPECT_EQ(plot.selectedSlider(), -1);
}

TEST(ChartPlotWidgetTest, ArrowKeysMoveTheSelectedSliderWithinTheVisibleRange)
{
    CChartPlotWidget plot;
    plot.setSlidersMovementEnabled(true);
    focusIn(plot);
    QVector<QVector4D> samples;
    // The x values are 0, 13, 23 and so on up to 1003. The first gap is 13 and the others are 10,
    // so the Control step can be told from the plain step.
    for (int i = 0; i <= 100; ++i)
        samples.append(QVector4D(i * 10.0f + (i > 0 ? 3.0f : 0.0f), 0, 0, 0));
    plot.geometry(0)->appendCustomVertices(samples);
    // The visible x range of 0 to 100 is much smaller than the data, which shows that step sizes
    // come from the data and limits from the view.
    plot.zoomTo(QVector2D(0, 0), QVector2D(100, 10));
    C* sliders = plot.sliders();
    sliders->addVerticalSlider(50.0f, Qt::black, true, false);
    sliders->setSelectedAt(0, true, TLV_Common::IMMEDIATE);
    ASSERT_EQ(plot.selectedSlider(), 0);

    struct Step
    {
        float start;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        float end;
    };
    // The plain step is 10.03 rounded to 10 and the Shift step 50.15 rounded to 50. A step that
    // would leave the view is dropped and not shortened: 95 stays 95 because 105 is outside, while
    // 0 is still inside.
    const Step steps[] = {
        {50, Qt::Key_Left, Qt::NoModifier, 40},     // 1 % of 1003, rounded
        {50, Qt::Key_Left, Qt::ShiftModifier, 0},   // 5 %, rounded
        {50, Qt::Key_Left, Qt::ControlModifier, 37}, // first two samples' distance
        {50, Qt::Key_Right, Qt::NoModifier, 60},
        {0, Qt::Key_Left, Qt::NoModifier, 0},       // -10 is not visible
        {95, Qt::Key_Right, Qt::NoModifier, 95},
        {50, Qt::Key_Up, Qt::NoModifier, 50},       // a vertical slider ignores Up
    };
    for (const Step& s : steps) {
        // Each case starts from its own position; the selection made above lasts through the loop.
        sliders->setPositionAt(0, s.start, TLV_Common::IMMEDIATE);
        QTest::keyClick(&plot, s.key, s.modifiers);
        EXPECT_FLOAT_EQ(sliders->getPositionAt(0), s.end) << s.start << " key " << s.key;
    }
}

TEST(ChartPlotWidgetTest, MousePicksAndDragsSelectableSliders)
{
    CChartPlotWidget plot;
    setUpUnitView(plot);
    plot.setSlidersMovementEnabled(true);
    C* sliders = plot.sliders();
    sliders->addVerticalSlider(50.0f, Qt::black, true, false);
    sliders->addVerticalSlider(120.0f, Qt::black, false, false);

    // Not selectable: nothing happens.
    mouse(plot, QEvent::MouseButtonPress, Qt::LeftButton, QPoint(120, 50));
    mouse(plot, QEvent::MouseMove, Qt::LeftButton, QPoint(130, 50));
    // Two moves are needed, because the first would act only on the press position and could hide
    // a drag.
    mouse(plot, QEvent::MouseMove, Qt::LeftButton, QPoint(140, 50));
    mouse(plot, QEvent::MouseButtonRelease, Qt::LeftButton, QPoint(140, 50));
    EXPECT_EQ(plot.selectedSlider(), -1);
    EXPECT_FLOAT_EQ(sliders->getPositionAt(1), 120.0f);

    // The pan binding (middle button) picks nothing.
    mouse(plot, QEvent::MouseButtonPress, Qt::MiddleButton, QPoint(50, 50));
    mouse(plot, QEvent::MouseButtonRelease, Qt::MiddleButton, QPoint(50, 50));
    EXPECT_EQ(plot.selectedSlider(), -1);

    // One pixel beside the slider at 50 still picks it, so picking has some tolerance.
    mouse(plot, QEvent::MouseButtonPress, Qt::LeftButton, QPoint(51, 50));
    EXPECT_EQ(plot.selectedSlider(), 0);
    EXPECT_TRUE(sliders->getSelectedAt(0));
    // A move acts on the position recorded before it: the press, then 70.
    mouse(plot, QEvent::MouseMove, Qt::LeftButton, QPoint(70, 50));
    mouse(plot, QEvent::MouseMove, Qt::LeftButton, QPoint(90, 50));
    const float dragged = sliders->getPositionAt(0);
    // Dragging leaves the slider on a whole number. The last move went to 90, but the position
    // follows the 70 recorded before it.
    EXPECT_FLOAT_EQ(dragged, std::round(dragged));
    EXPECT_NEAR(dragged, 70.0f, 1.0f);
    mouse(plot, QEvent::MouseButtonRelease, Qt::LeftButton, QPoint(90, 50));
    mouse(plot, QEvent::MouseMove, Qt::NoButton, QPoint(150, 50));
    // The second hover would carry the slider to 150 if the release had not ended the drag.
    mouse(plot, QEvent::MouseMove, Qt::NoButton, QPoint(160, 50));
    EXPECT_FLOAT_EQ(sliders->getPositionAt(0), dragged);
}

// Has no expectations of its own: it passes when building a widget, removing its first layer and
// destroying it with a fast layer and a slider still present runs through five times.
TEST(ChartPlotWidgetTest, OpenAndCloseRepeatedly)
{
    for (int i = 0; i < 5; ++i) {
        auto plot = std::make_unique<CChartPlotWidget>();
        plot->appendFastDataLayer();
        plot->sliders()->addHorizontalSlider(1.0f, Qt::red, true, true);
        plot->removeDataLayer(0);
    }
}

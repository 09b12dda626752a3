/*
 * Drives the A-scan view and the measured-data view with synthetic records and samples, then
 * checks stored vertices, camera ranges, sliders, text fields and rendered pixels. Image records
 * reach the A-scan view through a stack it empties on its timer, while samples are handed to the
 * measured-data view directly and wait there until a tick appends them to both plots. Both views
 * take in data only while they are shown, so the tests wait for the window to be exposed first.
 * Many tests call onTimer() themselves, which makes the transfer synchronous. The two
 * measured-data plots share their horizontal range and slider positions but keep separate vertical
 * ranges.
 */
#include "QorWidgets/charts/ChartMaterialProperties.h"
#include "QorWidgets/charts/ChartPlotFrameGraph.h"
#include "QorWidgets/charts/ChartPlotGeometry.h"
#include "QorWidgets/charts/ChartPlotWidget.h"
#include "QorWidgets/charts/ChartSlidersContainer.h"
#include "QorWidgets/charts/ChartWidget.h"
#include "VeltranoPlugins/QmdViewsPlugin/data/QmdImageData.h"
#include "VeltranoPlugins/QmdViewsPlugin/data/ThreadSafeDataStack.h"
#include "VeltranoPlugins/QmdViewsPlugin/views/MeasuredDataView.h"
#include "VeltranoPlugins/QmdViewsPlugin/views/QmdAScanView.h"
#include "TestSupport/Qt3DCaptureWindow.h"
#include "TestSupport/WaitBounds.h"

#include <QLineEdit>
#include <QTest>
#include <Qt3DRender/QCamera>
#include <Qt3DRender/QRenderCapture>
#include <Qt3DRender/QRenderSettings>
#include <Qt3DRender/QRenderStateSet>
#include <QDir>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

// The rectangle a plot's camera shows, as (left, bottom, right, top).
QVector4D shownRange(CChartPlotWidget* plot)
{
    // The camera's left, right, bottom and top are offsets from its view centre, so the centre is
    // added to each. This way a pan, which moves only the camera, shows up as well as a zoom,
    // which changes the projection.
    Qt3DRender::QCamera* camera = plot->camera();
    const QVector3D centre = camera->viewCenter();
    return QVector4D(centre.x() + camera->left(), centre.y() + camera->bottom(), centre.x() + camera->right(),
                     centre.y() + camera->top());
}

void expectRange(CChartPlotWidget* plot, QVector4D expected)
{
    // The tolerance grows with the expected value: 0.001 near zero, but about 2.6 for 262143,
    // where float arithmetic on the camera's centre and offsets is coarser.
    const QVector4D range = shownRange(plot);
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(range[i], expected[i], std::max(1e-3f, std::fabs(expected[i]) * 1e-5f)) << "component " << i;
}

CQmdImageData* rowRecord(int rows, int columns)
{
    // The caller owns the record until it pushes it onto a stack. The bytes count up and wrap
    // after 255, so column 200 holds 200 and column 256 holds 0 again; a test can derive each
    // expected height from the index alone.
    auto* record = new CQmdImageData;
    record->m_rows = quint32(rows);
    record->m_columns = quint32(columns);
    record->m_data = new QByteArray(rows * columns, '\0');
    for (int i = 0; i < rows * columns; ++i)
        (*record->m_data)[i] = char(i & 0xff);
    return record;
}

QString field(const QWidget& view, const char* name)
{
    // A field that does not exist yields a marker instead of an empty text, because several tests
    // expect an empty field and would otherwise pass on a misspelt name.
    auto* edit = view.findChild<QLineEdit*>(QLatin1String(name));
    return edit ? edit->text() : QStringLiteral("<missing>");
}

QVector<QVector4D> samples(int first, int count, float snr, float distance)
{
    // Each sample holds its position in x, the signal/noise ratio in y and the distance in z.
    // Positions go up by one from `first`, so consecutive calls can continue a sequence.
    QVector<QVector4D> result;
    for (int i = first; i < first + count; ++i)
        result.append(QVector4D(float(i), snr, distance, 0));
    return result;
}

} // namespace

TEST(AScanViewGl, PlotsOneRowAsUnsignedBytesAndIgnoresOtherRecords)
{
    CThreadSafeDataStack<CQmdImageData*> stack;
    CQmdAScanView view(&stack);
    CChartPlotWidget* plot = view.chartWidget()->plotWidget();
    ASSERT_NE(plot, nullptr);
    ASSERT_NE(plot->geometry(0), nullptr);
    EXPECT_EQ(plot->geometry(0)->customVertexCount(), 0u);
    expectRange(plot, QVector4D(0, 0, 2047, 255));

    // Hidden: nothing is taken or drawn.
    stack.push(rowRecord(1, 2048));
    // A direct call stands in for the tick, so the check does not depend on when the view's own
    // timer fires.
    view.onTimer();
    EXPECT_EQ(plot->geometry(0)->customVertexCount(), 0u);

    view.resize(805, 478);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    stack.push(rowRecord(1, 2048));
    ASSERT_TRUE(QTest::qWaitFor([&] { return plot->geometry(0)->customVertexCount() == 2048u; }, TestSupport::WaitBoundMs));
    CChartPlotGeometry* geometry = plot->geometry(0);
    // The indices sit at the edges of the byte range: 127 and 128 straddle the sign bit, 255 and
    // 256 the wrap back to 0, and 2047 is the last column, with byte 255. A byte read as signed
    // would turn 128 into -128.
    for (unsigned int i : {0u, 127u, 128u, 200u, 255u, 256u, 2047u}) {
        const QVector4D vertex = geometry->customVertexAt(i);
        EXPECT_EQ(vertex.x(), float(i));
        EXPECT_EQ(vertex.y(), float(i & 0xff)) << "byte " << i;
    }
    expectRange(plot, QVector4D(0, 0, 2047, 255));

    stack.push(rowRecord(1, 1000));
    // The horizontal range ends at the last column, not at the column count: 1000 columns give 0
    // to 999. The vertical range stays at 0 to 255 whatever the bytes are.
    ASSERT_TRUE(QTest::qWaitFor([&] { return geometry->customVertexCount() == 1000u; }, TestSupport::WaitBoundMs));
    expectRange(plot, QVector4D(0, 0, 999, 255));

    // Two rows, or no bytes: taken and deleted, the chart stays.
    CQmdImageData* noBytes = rowRecord(1, 10);
    delete noBytes->m_data;
    // Cleared after the delete, so that the record does not keep a pointer to freed bytes when it
    // is itself deleted.
    noBytes->m_data = nullptr;
    for (CQmdImageData* record : {rowRecord(2, 500), noBytes}) {
        stack.push(record);
        // Taken by the view, or by this wait, which then owns it.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !std::unique_ptr<CQmdImageData>(stack.pop()); },
                                    TestSupport::WaitBoundMs));
        // That nothing changes cannot be waited for, so a fixed pause lets the event loop run the
        // view's timer before the chart is compared with its earlier state.
        QTest::qWait(80);
        EXPECT_EQ(geometry->customVertexCount(), 1000u);
        expectRange(plot, QVector4D(0, 0, 999, 255));
    }
}

class MeasuredDataViewGl : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The view has to be exposed before a test feeds it, since a hidden view only buffers its
        // samples. A failed assertion here keeps the test body from running, so the tests can use
        // both plots, their geometry and their sliders without checking for null.
        view.resize(804, 654);
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
        top = view.snRatioPlot();
        bottom = view.distancePlot();
        ASSERT_TRUE(top && bottom && top->geometry(0) && bottom->geometry(0) && top->sliders() && bottom->sliders());
    }

    CMeasuredDataView view;
    // Borrowed from the view and valid as long as it lives; the fixture does not delete them.
    CChartPlotWidget* top = nullptr;
    CChartPlotWidget* bottom = nullptr;
};

TEST_F(MeasuredDataViewGl, StartsAndResetsToTheInitialRangeAndSliders)
{
    EXPECT_EQ(view.windowTitle(), QStringLiteral("QMD Measured Data"));
    expectRange(top, QVector4D(0, 0, 512, 262143));
    expectRange(bottom, QVector4D(0, 0, 512, 100));
    for (CChartPlotWidget* plot : {top, bottom}) {
        // Both plots start with the same two slider positions, roughly one fifth and four fifths
        // of the initial range of 0 to 512.
        EXPECT_EQ(plot->sliders()->getPositionAt(0), 102.0f);
        EXPECT_EQ(plot->sliders()->getPositionAt(1), 410.0f);
    }
    // Each plot lets the user drag one slider, the top one slider 0 and the bottom one slider 1.
    // The other slider in each plot just follows its twin.
    EXPECT_TRUE(top->sliders()->getSelectableAt(0));
    EXPECT_FALSE(top->sliders()->getSelectableAt(1));
    EXPECT_FALSE(bottom->sliders()->getSelectableAt(0));
    EXPECT_TRUE(bottom->sliders()->getSelectableAt(1));

    QStringList enabled;
    for (QLineEdit* edit : view.findChildren<QLineEdit*>()) {
        EXPECT_TRUE(edit->isReadOnly()) << edit->objectName().toStdString();
        if (edit->isEnabled())
            enabled << edit->objectName();
    }
    // Sorted because the comparison should not depend on the order in which the child widgets are
    // found. The two enabled fields belong to the draggable sliders: the ratio at slider 0 and the
    // distance at slider 1.
    enabled.sort();
    EXPECT_EQ(enabled, QStringList({"led_distanceValue2", "led_snRatioValue1"}));

    // 600 samples reach past the initial right edge of 512, so the reset has a changed range to
    // restore as well as vertices to remove.
    view.process_newMeasuredData(samples(0, 600, 7.0f, 42.0f));
    view.onTimer();
    EXPECT_EQ(top->geometry(0)->customVertexCount(), 600u);
    view.resetMeasuredData();
    EXPECT_EQ(top->geometry(0)->customVertexCount(), 0u);
    EXPECT_EQ(bottom->geometry(0)->customVertexCount(), 0u);
    expectRange(top, QVector4D(0, 0, 512, 262143));
    expectRange(bottom, QVector4D(0, 0, 512, 100));
}

TEST_F(MeasuredDataViewGl, FirstBatchFillsAllFieldsAndFlatCurvesGetAVisibleRange)
{
    // The divisors are powers of two, so the values are exact in float. Slider 0 at 102 reads 1000
    // + 25.5 and 40 + 12.75; slider 1 at 410 reads 1000 + 102.5 and 40 + 51.25. The last sample,
    // 599, sets the upper edges to 1149.75 and 114.875.
    QVector<QVector4D> batch;
    for (int i = 0; i < 600; ++i)
        batch.append(QVector4D(float(i), 1000.0f + float(i) / 4.0f, 40.0f + float(i) / 8.0f, 0));
    view.process_newMeasuredData(batch);
    view.onTimer();
    EXPECT_EQ(field(view, "led_position1"), QStringLiteral("102.0"));
    EXPECT_EQ(field(view, "led_snRatioValue1"), QStringLiteral("1025.500000"));
    EXPECT_EQ(field(view, "led_distanceValue1"), QStringLiteral("52.750000"));
    EXPECT_EQ(field(view, "led_position2"), QStringLiteral("410.0"));
    EXPECT_EQ(field(view, "led_snRatioValue2"), QStringLiteral("1102.500000"));
    EXPECT_EQ(field(view, "led_distanceValue2"), QStringLiteral("91.250000"));
    // The plot geometry's extent grows from its reset bounds at the origin.
    expectRange(top, QVector4D(0, 0, 599, 1149.75f));
    expectRange(bottom, QVector4D(0, 0, 599, 114.875f));

    // Without the reset the extent of the first batch would remain and hide how a flat curve is
    // treated. With all values at 0 the range would have no height, so half a unit is added on
    // each side.
    view.resetMeasuredData();
    view.process_newMeasuredData(samples(0, 300, 0.0f, 0.0f));
    view.onTimer();
    expectRange(top, QVector4D(0, -0.5f, 299, 0.5f));
    expectRange(bottom, QVector4D(0, -0.5f, 299, 0.5f));
    // A stored zero is written out as a number; an empty field means that there is no sample at
    // the slider.
    EXPECT_EQ(field(view, "led_snRatioValue1"), QStringLiteral("0.000000"));
    // Slider 1 (410) lies right of the last stored sample.
    EXPECT_EQ(field(view, "led_position2"), QStringLiteral("410.0"));
    EXPECT_EQ(field(view, "led_snRatioValue2"), QString());
    EXPECT_EQ(field(view, "led_distanceValue2"), QString());
}

// The device sends its first samples in small batches: slider 1 (410) lies
// beyond the first ones, and its fields fill once its sample has arrived.
TEST_F(MeasuredDataViewGl, ASliderBeyondTheFirstBatchShowsItsValuesOnceTheSampleArrives)
{
    // The ratio is twice the position and the distance half of it, so slider 0 at 102 reads 204
    // and 51, and slider 1 at 410 reads 820 and 205.
    QVector<QVector4D> all;
    for (int i = 0; i < 1000; ++i)
        all.append(QVector4D(float(i), 2.0f * float(i), 0.5f * float(i), 0));
    view.process_newMeasuredData(all.mid(0, 200));
    view.onTimer();
    EXPECT_EQ(field(view, "led_snRatioValue1"), QStringLiteral("204.000000"));
    EXPECT_EQ(field(view, "led_snRatioValue2"), QString());
    EXPECT_EQ(field(view, "led_distanceValue2"), QString());

    // Still short of 410, then past it.
    view.process_newMeasuredData(all.mid(200, 210));
    // The samples now end at position 409, one short of the slider. The next batch begins with 410
    // itself, and the fields must fill although nobody moves the slider.
    view.onTimer();
    EXPECT_EQ(field(view, "led_distanceValue2"), QString());
    view.process_newMeasuredData(all.mid(410, 590));
    view.onTimer();
    EXPECT_EQ(field(view, "led_position2"), QStringLiteral("410.0"));
    EXPECT_EQ(field(view, "led_snRatioValue2"), QStringLiteral("820.000000"));
    EXPECT_EQ(field(view, "led_distanceValue2"), QStringLiteral("205.000000"));
    EXPECT_EQ(field(view, "led_snRatioValue1"), QStringLiteral("204.000000"));
    EXPECT_EQ(field(view, "led_distanceValue1"), QStringLiteral("51.000000"));
}

TEST_F(MeasuredDataViewGl, SlidersAreMirroredAndReadOnlyStoredSamples)
{
    // The first 500 samples hold only zeros and the second 500 rise from zero, so a lookup that
    // confused the position in the batch with the position in the whole curve would show wrong
    // values.
    view.process_newMeasuredData(samples(0, 500, 0, 0));
    QVector<QVector4D> batch;
    for (int i = 0; i < 500; ++i)
        batch.append(QVector4D(float(500 + i), float(i), float(2 * i), 0));
    view.process_newMeasuredData(batch);
    view.onTimer();

    // What the plot does while the user drags slider 0 of the top plot.
    top->sliders()->setPositionAt(0, 730.6f, TLV_Common::GeometryUploadMode(0));
    // The twin slider and the fields follow within the call, with no tick in between. The fraction
    // is cut off for the lookup: 730.6 reads sample 730, the 230th step of the second batch, hence
    // 230 and 460. Rounding up would give 231.
    EXPECT_FLOAT_EQ(bottom->sliders()->getPositionAt(0), 730.6f);
    EXPECT_EQ(field(view, "led_position1"), QStringLiteral("730.6"));
    EXPECT_EQ(field(view, "led_snRatioValue1"), QStringLiteral("230.000000"));
    EXPECT_EQ(field(view, "led_distanceValue1"), QStringLiteral("460.000000"));

    // The same in the other direction: the bottom plot's slider 1 moves the top one. Position 999
    // is the last stored sample.
    bottom->sliders()->setPositionAt(1, 999.0f, TLV_Common::GeometryUploadMode(0));
    EXPECT_FLOAT_EQ(top->sliders()->getPositionAt(1), 999.0f);
    EXPECT_EQ(field(view, "led_position2"), QStringLiteral("999.0"));
    EXPECT_EQ(field(view, "led_snRatioValue2"), QStringLiteral("499.000000"));
    EXPECT_EQ(field(view, "led_distanceValue2"), QStringLiteral("998.000000"));

    // Outside the stored samples the values stay empty.
    for (float outside : {-0.5f, -3.0f, 1000.0f, 5000.0f}) {
        // -0.5 is the delicate case: cut to an integer it becomes 0 and would show the first
        // sample, so the sign has to be tested before the conversion. 1000 is the first position
        // past the last stored sample, 999.
        top->sliders()->setPositionAt(0, outside, TLV_Common::GeometryUploadMode(0));
        EXPECT_EQ(field(view, "led_snRatioValue1"), QString()) << outside;
        EXPECT_EQ(field(view, "led_distanceValue1"), QString()) << outside;
    }
}

TEST_F(MeasuredDataViewGl, HorizontalZoomAndPanAreShared)
{
    // The zoom names the top plot's full height, so only the horizontal part changes. The bottom
    // plot must take over 100 to 300 and keep its own 0 to 100.
    top->zoomTo(QVector2D(100, 0), QVector2D(300, 262143));
    EXPECT_NEAR(shownRange(bottom).x(), 100.0f, 1e-2f);
    EXPECT_NEAR(shownRange(bottom).z(), 300.0f, 1e-2f);
    EXPECT_NEAR(shownRange(bottom).y(), 0.0f, 1e-2f);
    EXPECT_NEAR(shownRange(bottom).w(), 100.0f, 1e-2f);

    // Panning moves the camera without a new projection.
    Qt3DRender::QCamera* camera = bottom->camera();
    // Position and view centre move by the same amount, so the camera keeps looking straight at
    // the plot and its left and right offsets stay the same. Sharing that reacted only to a
    // changed projection would miss this. The range of 100 to 300 becomes 150 to 350 in both
    // plots.
    camera->setPosition(camera->position() + QVector3D(50, 0, 0));
    camera->setViewCenter(camera->viewCenter() + QVector3D(50, 0, 0));
    EXPECT_NEAR(shownRange(top).x(), 150.0f, 1e-2f);
    EXPECT_NEAR(shownRange(top).z(), 350.0f, 1e-2f);
    // The vertical tolerance is wider because floats just below 262143 lie 1/64 apart, which is
    // already more than the hundredth allowed horizontally.
    EXPECT_NEAR(shownRange(top).y(), 0.0f, 1.0f);
    EXPECT_NEAR(shownRange(top).w(), 262143.0f, 1.0f);

    // Vertical zoom stays with its plot.
    bottom->zoomTo(QVector2D(150, 20), QVector2D(350, 30));
    EXPECT_NEAR(shownRange(top).y(), 0.0f, 1.0f);
    EXPECT_NEAR(shownRange(top).w(), 262143.0f, 1.0f);
}

TEST_F(MeasuredDataViewGl, BuffersWhileHiddenWithinTheMaximumAndAppendsOnceShown)
{
    // The maximum is raised and then lowered; the last value must reach the geometry of both
    // plots.
    view.setMaximumSampleCount(100000);
    view.setMaximumSampleCount(2000);
    EXPECT_EQ(top->geometry(0)->maxSampleCount(), 2000u);
    EXPECT_EQ(bottom->geometry(0)->maxSampleCount(), 2000u);

    view.hide();
    // The 100 batches hold the positions 0 to 9999. With a maximum of 2000, those from 8000 on
    // remain.
    for (int batch = 0; batch < 100; ++batch)
        view.process_newMeasuredData(samples(batch * 100, 100, float(batch), 1.0f));
    view.onTimer();
    EXPECT_EQ(top->geometry(0)->customVertexCount(), 0u);
    // Only the newest samples the plots can hold are kept.
    EXPECT_EQ(view.pendingSampleCount(), 2000);

    view.show();
    // No direct onTimer() here: once shown, the view has to hand over the buffered samples by
    // itself while the event loop runs.
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.pendingSampleCount() == 0; }, TestSupport::WaitBoundMs));
    EXPECT_EQ(top->geometry(0)->customVertexCount(), 2000u);
    EXPECT_EQ(bottom->geometry(0)->customVertexCount(), 2000u);
    // Index 0 is the oldest sample still held. The range below nevertheless starts at 0 and not at
    // 8000, as the extent includes the origin.
    EXPECT_EQ(top->geometry(0)->customVertexAt(0).x(), 8000.0f);
    EXPECT_EQ(top->geometry(0)->maxCustomVertex().x(), 9999.0f);
    expectRange(bottom, QVector4D(0, 0, 9999, 1));
}

TEST(AScanViewGl, RendersTheCurveAtTheHeightOfEachByte)
{
    CThreadSafeDataStack<CQmdImageData*> stack;
    CQmdAScanView view(&stack);
    CChartPlotWidget* plot = view.chartWidget()->plotWidget();
    ASSERT_NE(plot, nullptr);
    auto* lastPass = plot->frameGraph()->findChild<Qt3DRender::QRenderStateSet*>();
    ASSERT_NE(lastPass, nullptr);
    // The capture node is a child of the frame graph node found above, so it takes its picture
    // from that branch and is deleted with it.
    auto* capture = new Qt3DRender::QRenderCapture(lastPass);
    // Frames are rendered continuously, so a capture request is served even when nothing in the
    // scene changes.
    plot->renderSettings()->setRenderPolicy(Qt3DRender::QRenderSettings::Always);
    // llvmpipe garbles smoothed lines; the position is what is checked here.
    auto* properties = qobject_cast<IChartMaterialProperties*>(static_cast<QObject*>(plot->material(0)));
    ASSERT_NE(properties, nullptr);
    properties->setLineSmooth(false);
    const QColor curve = properties->channel1Color();

    view.resize(805, 478);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    stack.push(rowRecord(1, 2048));
    ASSERT_TRUE(QTest::qWaitFor([&] { return plot->geometry(0)->customVertexCount() == 2048u; }, TestSupport::WaitBoundMs));
    // Runs the geometry's timer slot now instead of at its next tick. The call goes by name, so
    // the assertion also fails if no such slot exists.
    ASSERT_TRUE(QMetaObject::invokeMethod(plot->geometry(0), "onTimer", Qt::DirectConnection));
    plot->requestUpdate();
    // The first picture is dropped, since it may come from a frame begun before the new vertices
    // were in place; the second one is examined.
    TestSupport::captureFrame(capture);
    const QImage image = TestSupport::captureFrame(capture);
    ASSERT_FALSE(image.isNull());
    image.save(qEnvironmentVariable("VELTRANO_BINARY_DIR", QDir::tempPath()) + "/qmd-ascan.png");

    // Turns plot coordinates into a pixel. Image rows count downwards, so the height is flipped:
    // 255 lands in row 0 and 0 in the last row.
    const auto pixelOf = [&](float x, float y) {
        return QPoint(qRound(x / 2047.0f * float(image.width() - 1)),
                      qRound((1.0f - y / 255.0f) * float(image.height() - 1)));
    };
    // Looks at three columns by five rows around the point and allows 40 steps per colour channel,
    // which absorbs rounding and blending at the line's edge. Points outside the image are
    // skipped, because QImage cannot read a pixel there.
    const auto curveNear = [&](QPoint at) {
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const QPoint p = at + QPoint(dx, dy);
                const QRgb c = image.rect().contains(p) ? image.pixel(p) : 0;
                if (image.rect().contains(p) && qAbs(qRed(c) - curve.red()) <= 40
                    && qAbs(qGreen(c) - curve.green()) <= 40 && qAbs(qBlue(c) - curve.blue()) <= 40)
                    return true;
            }
        return false;
    };
    // Column 200 holds byte 200. Column 1200 holds 1200 - 1024 = 176, which would be -80 if read
    // as signed.
    EXPECT_TRUE(curveNear(pixelOf(200, 200)));
    // A byte above 127 read as signed would sit below the plot instead.
    EXPECT_TRUE(curveNear(pixelOf(1200, 1200 & 0xff)));
    // The counter-check: at column 200 the curve is far above 40, so a match there would mean that
    // the colour test accepts the background.
    EXPECT_FALSE(curveNear(pixelOf(200, 40)));
}

TEST_F(MeasuredDataViewGl, DraggingAndWheelZoomWithTheMouseReachTheOtherPlot)
{
    QVector<QVector4D> batch;
    for (int i = 0; i <= 512; ++i)
        batch.append(QVector4D(float(i), float(i) * 2.0f, float(i) / 8.0f, 0));
    view.process_newMeasuredData(batch);
    view.onTimer();
    // Uses the range shown at the moment of the call, so the pixel still fits after the range has
    // changed.
    const auto pixelX = [](CChartPlotWidget* plot, float x) {
        const QVector4D range = shownRange(plot);
        return qRound((x - range.x()) / (range.z() - range.x()) * float(plot->width()));
    };

    struct Drag
    {
        // `plot` receives the mouse events and `twin` must follow. `from` has to be the slider's
        // current position, or the press would not take hold of it.
        CChartPlotWidget* plot;
        CChartPlotWidget* twin;
        unsigned int slider;
        float from;
        float to;
        const char* position;
        const char* snr;
        const char* distance;
    };
    const Drag drags[] = {
        {top, bottom, 0, 102, 300, "led_position1", "led_snRatioValue1", "led_distanceValue1"},
        {bottom, top, 1, 410, 250, "led_position2", "led_snRatioValue2", "led_distanceValue2"},
    };
    for (const Drag& drag : drags) {
        SCOPED_TRACE(drag.position);
        const int y = drag.plot->height() / 2;
        QTest::mousePress(drag.plot, Qt::LeftButton, Qt::NoModifier, QPoint(pixelX(drag.plot, drag.from), y));
        // The plot moves the slider to the previous mouse position: one more step.
        for (float x : {(drag.from + drag.to) / 2, drag.to, drag.to + 1})
            QTest::mouseMove(drag.plot, QPoint(pixelX(drag.plot, x), y));
        QTest::mouseRelease(drag.plot, Qt::LeftButton, Qt::NoModifier, QPoint(pixelX(drag.plot, drag.to + 1), y));
        const float moved = drag.plot->sliders()->getPositionAt(drag.slider);
        // The mouse moves in whole pixels, so the slider ends near the target, not exactly on it.
        // The expected texts are therefore derived from the position reached: 300.4 would give
        // 300.4, 600.000000 and 37.500000.
        EXPECT_NEAR(moved, drag.to, 3.0f);
        EXPECT_EQ(drag.twin->sliders()->getPositionAt(drag.slider), moved);
        const int index = int(moved);
        EXPECT_EQ(field(view, drag.position), QString::number(double(moved), 'f', 1));
        EXPECT_EQ(field(view, drag.snr), QString::number(index * 2.0, 'f', 6));
        EXPECT_EQ(field(view, drag.distance), QString::number(index / 8.0, 'f', 6));
    }

    const QVector4D before = shownRange(bottom);
    const QPoint centre(top->width() / 2, top->height() / 2);
    // An angle delta of 240 is two notches of a common mouse wheel. The event is delivered
    // directly, so the zoom and its transfer to the other plot are done when sendEvent returns.
    QWheelEvent wheel(QPointF(centre), QPointF(top->mapToGlobal(centre)), QPoint(), QPoint(0, 240), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(top, &wheel);
    const QVector4D zoomed = shownRange(top);
    ASSERT_LT(zoomed.z() - zoomed.x(), before.z() - before.x());
    EXPECT_NEAR(shownRange(bottom).x(), zoomed.x(), 1e-2f);
    EXPECT_NEAR(shownRange(bottom).z(), zoomed.z(), 1e-2f);
    EXPECT_NEAR(shownRange(bottom).y(), before.y(), 1e-3f);
    EXPECT_NEAR(shownRange(bottom).w(), before.w(), 1e-3f);
}

namespace {

// Counts the calls that put samples into the ring.
class CountingGeometry : public CChartPlotGeometry
{
public:
    void appendCustomVertex(const QVector4D& sample) override
    {
        // Counts and then forwards, so the geometry still works as usual. Both methods are
        // virtual: a batch append that stored its samples through the single one would be noticed
        // here too.
        ++singleAppends;
        CChartPlotGeometry::appendCustomVertex(sample);
    }
    void appendCustomVertices(const QVector<QVector4D>& samples) override
    {
        ++batchAppends;
        CChartPlotGeometry::appendCustomVertices(samples);
    }

    int singleAppends = 0;
    int batchAppends = 0;
};

} // namespace

TEST_F(MeasuredDataViewGl, SamplesOfOneTickAreAppendedInOneCallPerPlot)
{
    CountingGeometry* counted[2] = {new CountingGeometry, new CountingGeometry};
    CChartPlotWidget* plots[2] = {top, bottom};
    for (int i = 0; i < 2; ++i) {
        // Set by hand because this geometry replaces the one the view configured, and all 10000
        // samples have to fit. The plots are switched over before any samples arrive.
        counted[i]->setMaxSampleCount(view.getMaximumSampleCount());
        plots[i]->setLayerGeometry(0, counted[i]);
        ASSERT_EQ(plots[i]->geometry(0), counted[i]);
    }

    for (int batch = 0; batch < 100; ++batch)
        view.process_newMeasuredData(samples(batch * 100, 100, float(batch), 2.0f));
    // One tick must merge the 100 deliveries into a single append per plot. Index 9999 holding
    // position 9999 shows that their order was kept.
    view.onTimer();
    for (CountingGeometry* geometry : counted) {
        EXPECT_EQ(geometry->batchAppends, 1);
        EXPECT_EQ(geometry->singleAppends, 0);
        EXPECT_EQ(geometry->customVertexCount(), 10000u);
        EXPECT_EQ(geometry->customVertexAt(9999).x(), 9999.0f);
    }
    EXPECT_EQ(view.pendingSampleCount(), 0);

    // Nothing pending, or hidden: no append at all.
    view.onTimer();
    view.hide();
    // These samples stay in the hidden view's buffer, so the counters and the vertex count must
    // not move.
    view.process_newMeasuredData(samples(10000, 100, 1.0f, 1.0f));
    view.onTimer();
    for (CountingGeometry* geometry : counted) {
        EXPECT_EQ(geometry->batchAppends, 1);
        EXPECT_EQ(geometry->singleAppends, 0);
        EXPECT_EQ(geometry->customVertexCount(), 10000u);
    }
}

TEST_F(MeasuredDataViewGl, RendersSignalNoiseRatioOnTopAndDistanceBelow)
{
    struct Rendered
    {
        CChartPlotWidget* plot;
        Qt3DRender::QRenderCapture* capture;
        QColor curve;
    };
    QList<Rendered> rendered;
    for (CChartPlotWidget* plot : {top, bottom}) {
        auto* lastPass = plot->frameGraph()->findChild<Qt3DRender::QRenderStateSet*>();
        ASSERT_NE(lastPass, nullptr);
        plot->renderSettings()->setRenderPolicy(Qt3DRender::QRenderSettings::Always);
        auto* properties = qobject_cast<IChartMaterialProperties*>(static_cast<QObject*>(plot->material(0)));
        ASSERT_NE(properties, nullptr);
        properties->setLineSmooth(false);
        // Both channels get the same colour, so the check does not depend on which of them a plot
        // draws with.
        properties->setChannel1Color(Qt::red);
        properties->setChannel2Color(Qt::red);
        rendered.append({plot, new Qt3DRender::QRenderCapture(lastPass), QColor(Qt::red)});
    }

    // The ratio rises over the samples, the distance falls.
    QVector<QVector4D> batch;
    for (int i = 0; i < 600; ++i)
        batch.append(QVector4D(float(i), float(i), float(599 - i), 0));
    view.process_newMeasuredData(batch);
    view.onTimer();
    // Both curves span 0 to 599 in each direction, so one conversion to pixels serves both plots.
    expectRange(top, QVector4D(0, 0, 599, 599));
    expectRange(bottom, QVector4D(0, 0, 599, 599));

    const auto curveNear = [](const QImage& image, QPoint at, const QColor& colour) {
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const QPoint p = at + QPoint(dx, dy);
                if (!image.rect().contains(p))
                    continue;
                const QRgb c = image.pixel(p);
                if (qAbs(qRed(c) - colour.red()) <= 40 && qAbs(qGreen(c) - colour.green()) <= 40
                    && qAbs(qBlue(c) - colour.blue()) <= 40)
                    return true;
            }
        return false;
    };
    for (int i = 0; i < rendered.size(); ++i) {
        const Rendered& r = rendered.at(i);
        SCOPED_TRACE(i == 0 ? "signal/noise ratio" : "distance");
        ASSERT_TRUE(QMetaObject::invokeMethod(r.plot->geometry(0), "onTimer", Qt::DirectConnection));
        r.plot->requestUpdate();
        TestSupport::captureFrame(r.capture);
        const QImage image = TestSupport::captureFrame(r.capture);
        ASSERT_FALSE(image.isNull());
        image.save(qEnvironmentVariable("VELTRANO_BINARY_DIR", QDir::tempPath())
                   + (i == 0 ? "/qmd-snratio.png" : "/qmd-distance.png"));
        const auto pixelOf = [&](float x, float y) {
            return QPoint(qRound(x / 599.0f * float(image.width() - 1)),
                          qRound((1.0f - y / 599.0f) * float(image.height() - 1)));
        };
        for (float x : {100.0f, 200.0f, 400.0f, 500.0f}) {
            // At 100 the ratio stands at 100 and the distance at 499. The mirrored height must be
            // empty, so plots with swapped curves would fail both checks. The chosen positions
            // keep away from the middle, where the two curves would cross.
            const float shown = i == 0 ? x : 599.0f - x;
            EXPECT_TRUE(curveNear(image, pixelOf(x, shown), r.curve)) << x;
            EXPECT_FALSE(curveNear(image, pixelOf(x, 599.0f - shown), r.curve)) << x;
        }
    }
}

/*
 * Checks QorOscillographViewer on two levels. Its static mapping functions are called directly
 * with small inputs, while the widget tests run a viewer inside a proxy against simulated
 * controller nodes below usr.pol. Those tests set values on the controller side, connect through
 * boundViewer, wait until the values have reached the viewer, and read them back through getters
 * or by counting pixels in a grabbed image. Pixels are matched by exact color, so the tests that
 * count curve pixels switch antialiasing and the legend off. The last tests create the widget
 * without a controller, once directly and once through the Designer plug-in library.
 */
#include "support/SimpleWidgetTest.h"

#include "oscillograph/Records.h"

#include "QorSim/PolarisationFixture.h"
#include "QorWidgets/oscillograph/OscillographViewer.h"
#include "TestSupport/WaitBounds.h"

#include <QContextMenuEvent>
#include <QBuffer>
#include <QFile>
#include <QFontMetrics>
#include <QPluginLoader>
#include <QUiLoader>
#include <QtUiPlugin/QDesignerCustomWidgetCollectionInterface>
#include <QImage>
#include <QShortcut>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

#include <atomic>
#include <chrono>
#include <cmath>
#include <functional>
#include <thread>
#include <utility>

using namespace FrameProxyTesting;

using OscillographTesting::record;

namespace {

// The braces pick the vector's iterator-range constructor, as char pointers can't become uint8_t
// elements. Each char turns into its unsigned value: a char of -1 is stored as 255.
std::vector<uint8_t> bytesOf(const QByteArray& bytes) { return {bytes.begin(), bytes.end()}; }

// Opens what the widget keeps to itself for painting.
class Viewer : public QorOscillographViewer
{
public:
    using QorOscillographViewer::QorOscillographViewer;
    using QorOscillographViewer::dataSamples;
    using QorOscillographViewer::getAmplitudeF2;
    using QorOscillographViewer::getAmplitudeF4;
    using QorOscillographViewer::getPhaseF4;
    using QorOscillographViewer::getReferenceAmplitudeF4;
    using QorOscillographViewer::getReferencePhaseF4;
    using QorOscillographViewer::referenceSamples;

    // Runs once, right after the viewer bound itself and read the cache.
    std::function<void()> afterBinding;
    void process_connectionStateChanged(HController hc) override
    {
        QorOscillographViewer::process_connectionStateChanged(hc);
        // A disconnection arrives as -1 and must not use the hook up. std::exchange empties the
        // member before the call, so a notification that arrives while the hook is running finds
        // nothing left to run.
        if (hc != -1 && afterBinding)
            std::exchange(afterBinding, nullptr)();
    }
};

// Atomic because the count goes up on another thread: the test that reads it sleeps in a loop
// without running events, so nothing on its own thread could call the listener.
std::atomic<int> g_DataModified{0};
void countDataModified(HController, HNodeObject, void*, int) { ++g_DataModified; }

using Points = std::vector<std::pair<int, int>>;

Points validPositions(const QVector<QorOscillographViewer::CurvePoint>& points)
{
    Points out;
    for (const auto& point : points)
        if (point.valid)
            out.emplace_back(point.position.x(), point.position.y());
    return out;
}

// The polylines of a path, each as its list of points.
std::vector<Points> runs(const QPainterPath& path)
{
    std::vector<Points> out;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        // A move-to opens a new run and the other elements extend the last one. out.back() is
        // valid from the first element on, because a non-empty QPainterPath begins with a move-to.
        // Move (5,55), line (15,55), move (35,55) gives one run of two points and one of a single
        // point.
        if (e.isMoveTo())
            out.emplace_back();
        out.back().emplace_back(int(e.x), int(e.y));
    }
    return out;
}

// Counts only exact matches and leaves alpha out of the comparison. An edge pixel blended by
// antialiasing has another color and isn't counted.
int pixelsOf(const QImage& image, const QColor& color)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += image.pixelColor(x, y).rgb() == color.rgb() ? 1 : 0;
    return count;
}

// Sample s at index i of n lands at x = 5 + i * width / n and y = 5 + height * (1 - s * gain).
// Three samples over 90 pixels are 30 apart, not 45, so the last point is at 65 and doesn't reach
// the right edge. Gain scales from the bottom edge: 0.5 at gain 2 gives 5 + 100 * 0 = 5, the top.
TEST(OscillographMappingTest, GainOneSpansTheAreaAndGainTwoLiftsTheMiddle)
{
    const std::vector<float> samples{0.0f, 0.5f, 1.0f};
    // Bottom edge (H), middle line and top edge, shifted by the 5-pixel margin.
    EXPECT_EQ(validPositions(QorOscillographViewer::convertData(samples, 90, 100, 1.0f, 0, 0)),
              (Points{{5, 105}, {35, 55}, {65, 5}}));
    const auto doubled = QorOscillographViewer::convertData({0.5f}, 90, 100, 2.0f, 0, 0);
    EXPECT_EQ(validPositions(doubled), (Points{{5, 5}}));
    // Offsets move the curve; positive y goes down.
    EXPECT_EQ(validPositions(QorOscillographViewer::convertData({0.5f}, 90, 100, 1.0f, 7, 3)), (Points{{12, 58}}));
}

// Nine samples over 90 pixels are 10 apart. 1.2 would map to y = -15 and -0.3 to y = 135, both
// outside 5 to 105, so each ends the current polyline and the next valid sample starts a new one
// instead of being joined across the gap. The NaN at the end has no position and adds no point.
TEST(OscillographMappingTest, SamplesOutsideTheAreaSplitThePath)
{
    const std::vector<float> samples{0.5f, 0.5f, 1.2f, 0.5f, 0.5f, -0.3f, 0.5f, 0.5f, std::nanf("")};
    const QPainterPath path
        = QorOscillographViewer::generatePath(QorOscillographViewer::convertData(samples, 90, 100, 1.0f, 0, 0));
    EXPECT_EQ(runs(path),
              (std::vector<Points>{{{5, 55}, {15, 55}}, {{35, 55}, {45, 55}}, {{65, 55}, {75, 55}}}));

    // Shifted left: the samples left of the area are left out, the curve starts inside.
    const QPainterPath shifted = QorOscillographViewer::generatePath(
        QorOscillographViewer::convertData({0.5f, 0.5f, 0.5f, 0.5f}, 40, 100, 1.0f, -15, 0));
    // The step is 40 / 4 = 10 and the start is 5 - 15 = -10, so x runs -10, 0, 10, 20. The first
    // two lie left of the margin at 5, which leaves one run from 10 to 20.
    EXPECT_EQ(runs(shifted), (std::vector<Points>{{{10, 55}, {20, 55}}}));
    EXPECT_TRUE(QorOscillographViewer::generatePath(QorOscillographViewer::convertData({}, 40, 100, 1.0f, 0, 0))
                    .isEmpty());
}

// With 720 samples the index acts as an angle in degrees and the second argument as a phase added
// to it, with the sine moved into 0 to 1. Index 450 is 90 degrees past a full turn, hence 1.0;
// index 540 with phase 90 is 630 degrees, where the sine is -1, hence 0.0.
TEST(OscillographMappingTest, TestDataIsASineOverTwoPeriods)
{
    const std::vector<float> sine = QorOscillographViewer::generateTestData(720, 0);
    const std::vector<float> cosine = QorOscillographViewer::generateTestData(720, 90);
    ASSERT_EQ(sine.size(), 720u);
    EXPECT_NEAR(sine[0], 0.5f, 1e-3f);
    EXPECT_NEAR(sine[450], 1.0f, 1e-3f);
    EXPECT_NEAR(cosine[0], 1.0f, 1e-3f);
    EXPECT_NEAR(cosine[540], 0.0f, 1e-3f);
}

// The angle is the phase modulo 180, halved and cut to whole degrees, with the sign kept: 200
// leaves 20 and gives 10, 179.9 gives 89.95 and so 89, and 360 leaves 0. NaN has no integer value
// and is expected to give 0.
TEST(OscillographEllipseTest, PhaseTurnsTheDrawingByHalfItsRemainder)
{
    const struct
    {
        float phase;
        int degrees;
    } cases[] = {{90.0f, 45}, {200.0f, 10}, {-90.0f, -45}, {179.9f, 89}, {360.0f, 0}, {std::nanf(""), 0}};
    for (const auto& row : cases)
        EXPECT_EQ(QorOscillographViewer::ellipseRotation(row.phase), row.degrees) << row.phase;
}

class OscillographViewerTest : public CSimpleWidgetTest
{
protected:
    void SetUp() override
    {
        QorSim::loadPolarisationFixture(nodes->tree());
        CSimpleWidgetTest::SetUp();
    }

    void store(const char* node, const QByteArray& bytes)
    {
        controllerSets(std::string("usr.pol.") + node, QorSim::CSimValue::bin(bytesOf(bytes)));
    }

    // A viewer on the fixture's nodes, connected, shown in an active window.
    Viewer* boundViewer(QorOscillographViewer::DrawingStyle style = QorOscillographViewer::Oscillograph,
                        std::function<void()> afterBinding = nullptr)
    {
        // The proxy is the viewer's parent and deletes it; callers get a plain pointer that they
        // must not delete.
        auto* viewer = new Viewer(&proxy);
        // The hook, the style and the node names have to be in place before
        // connectExternalController below, because the connection is what makes the viewer bind
        // and read.
        viewer->afterBinding = std::move(afterBinding);
        viewer->setDrawingStyle(style);
        // This size fixes the numbers used by the drawing tests: without the 5-pixel margins the
        // area is 290 by 190, with its centre at (150, 100).
        viewer->setGeometry(0, 0, 300, 200);
        viewer->set_qor_node_name("usr.pol.data");
        viewer->setReferenceNodeName("usr.pol.reference");
        viewer->setAmplitudeF2NodeName("usr.pol.a2");
        viewer->setPhaseF2NodeName("usr.pol.p2");
        viewer->setAmplitudeF4NodeName("usr.pol.a4");
        viewer->setPhaseF4NodeName("usr.pol.p4");
        viewer->setReferenceAmplitudeF2NodeName("usr.pol.refA2");
        viewer->setReferencePhaseF2NodeName("usr.pol.refP2");
        viewer->setReferenceAmplitudeF4NodeName("usr.pol.refA4");
        viewer->setReferencePhaseF4NodeName("usr.pol.refP4");
        // Attached after the setters and before the connection, so the spy holds just the
        // registrations that follow from connecting.
        spy = std::make_unique<QSignalSpy>(viewer, &QorOscillographViewer::register_node_name);
        proxy.resize(300, 200);
        proxy.setWidgetHost(&host);
        proxy.connectExternalController(ctrl);
        proxy.show();
        proxy.activateWindow();
        // Qt delivers shortcuts only to the active window, so the key tests would see no reaction
        // without this wait.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&proxy));
        settle(50);
        return viewer;
    }

    std::unique_ptr<QSignalSpy> spy;
};

TEST_F(OscillographViewerTest, RegistersTenNamesStaysEnabledAndFollowsTheRecords)
{
    store("data", record("cosine.bin"));
    store("reference", record("sine.bin"));
    Viewer* viewer = boundViewer();
    ASSERT_EQ(spy->count(), 10);
    const char* expected[] = {"data", "reference", "a2", "p2", "a4", "p4", "refA2", "refP2", "refA4", "refP4"};
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(spy->at(i).at(1).toString(), QString("usr.pol.") + expected[i]);
        EXPECT_TRUE(spy->at(i).at(2).toString().isEmpty());
    }
    EXPECT_TRUE(viewer->isEnabled());
    EXPECT_TRUE(waitFor([&] {
        return viewer->dataSamples().size() == 720u && viewer->referenceSamples().size() == 720u;
    })) << viewer->dataSamples().size() << " " << viewer->referenceSamples().size();

    // A change of the data node redraws the curve.
    store("data", record("three.bin"));
    ASSERT_TRUE(waitFor([&] { return viewer->dataSamples().size() == 3; }));
    EXPECT_EQ(viewer->dataSamples(), (std::vector<float>{0.0f, 0.5f, 1.0f}));
    store("reference", record("three-swapped.bin"));
    ASSERT_TRUE(waitFor([&] { return viewer->referenceSamples().size() == 3; }));

    // A disconnection leaves the curves; the widget is never disabled.
    proxy.connectExternalController(-1);
    settle(50);
    EXPECT_TRUE(viewer->isEnabled());
    EXPECT_EQ(viewer->dataSamples().size(), 3u);

    // No menu opens.
    QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(10, 10), viewer->mapToGlobal(QPoint(10, 10)));
    QApplication::sendEvent(viewer, &menu);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

// The image is checked with both curves first. Otherwise the later count of 0 data pixels could
// also come from a curve that was never drawn.
TEST_F(OscillographViewerTest, ShortDataRecordDrawsOnlyTheReference)
{
    store("reference", record("sine.bin"));
    store("data", record("cosine.bin"));
    Viewer* viewer = boundViewer();
    viewer->setAntialiasing(false);
    viewer->setDrawLegend(false);
    const QColor data = viewer->getDataColor();
    const QColor reference = viewer->getReferenceColor();
    ASSERT_TRUE(waitFor([&] { return !viewer->dataSamples().empty() && !viewer->referenceSamples().empty(); }));
    QImage image = viewer->grab().toImage();
    EXPECT_GT(pixelsOf(image, data), 100);
    EXPECT_GT(pixelsOf(image, reference), 100);

    // The header takes 272 bytes, the length of the record without samples, so 271 is one byte too
    // few. The viewer must drop the 720 old samples instead of keeping the last good curve, and
    // the reference goes on being drawn.
    store("data", record("cosine.bin").left(271));
    ASSERT_TRUE(waitFor([&] { return viewer->dataSamples().empty(); }));
    image = viewer->grab().toImage();
    EXPECT_EQ(pixelsOf(image, data), 0);
    EXPECT_GT(pixelsOf(image, reference), 100);
}

TEST_F(OscillographViewerTest, RecordChangedWhileTheConnectionIsMadeIsShown)
{
    store("reference", record("sine.bin"));
    // The controller's change is handled after the viewer read the cache but
    // before the proxy has finished connecting.
    Viewer* viewer = boundViewer(QorOscillographViewer::Oscillograph, [&] {
        // Registered here, after the viewer's own binding, so this listener comes after the
        // proxy's one for the same node.
        ASSERT_EQ(RegisterOnNodeModified(ctrl, "usr.pol.data", &countDataModified, nullptr), 0);
        const int before = g_DataModified.load();
        store("data", record("cosine.bin"));
        // Listeners run in order of registration: the proxy's has run when this one has.
        const auto end = std::chrono::steady_clock::now() + TestSupport::WaitBound;
        // Sleeping instead of running the event loop keeps this thread busy, so work that the
        // change queued to it is still waiting when the hook returns to the proxy.
        while (g_DataModified.load() == before && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        UnregisterOnNodeModifiedSingle(ctrl, "usr.pol.data", &countDataModified);
        EXPECT_GT(g_DataModified.load(), before);
    });
    EXPECT_TRUE(waitFor([&] {
        return viewer->dataSamples().size() == 720u && viewer->referenceSamples().size() == 720u;
    })) << viewer->dataSamples().size() << " " << viewer->referenceSamples().size();
}

// Pins which width property reaches the reference curve: setLineWidthReferenceData leaves its
// pixel count unchanged, while setLineWidthData widens it. At width 6 the curve must cover more
// than three times the pixels it had at the initial width.
TEST_F(OscillographViewerTest, CrossedPenPropertiesShapeTheOtherCurve)
{
    store("reference", record("sine.bin"));
    Viewer* viewer = boundViewer();
    viewer->setAntialiasing(false);
    viewer->setDrawLegend(false);
    // The record is read after the binding; a loaded machine may take a while.
    ASSERT_TRUE(waitFor([&] { return !viewer->referenceSamples().empty(); }));
    const int thin = pixelsOf(viewer->grab().toImage(), viewer->getReferenceColor());
    ASSERT_GT(thin, 0);
    viewer->setLineWidthReferenceData(6);
    EXPECT_EQ(pixelsOf(viewer->grab().toImage(), viewer->getReferenceColor()), thin);
    viewer->setLineWidthData(6);
    EXPECT_GT(pixelsOf(viewer->grab().toImage(), viewer->getReferenceColor()), 3 * thin);
}

// Uses a blue scale line as a probe. With the legend off its pixels show through both rows; with
// it on none may be left, so the box has to cover the gaps between the letters too.
TEST_F(OscillographViewerTest, LegendBoxCoversBothRows)
{
    Viewer* viewer = boundViewer();
    viewer->setAntialiasing(false);
    viewer->setOtherScaleLinesColor(Qt::blue);
    // The last vertical scale line runs under both legend rows.
    const int W = viewer->width() - 10;
    // The division comes first, in whole numbers: W is 300 - 10 = 290, 290 / 4 is 72, and the
    // third line stands at 216. Dividing last would give 217 and miss the line.
    const int x = 3 * (W / 4);
    const int rowsBottom = 5 + 2 * QFontMetrics(viewer->font()).boundingRect(viewer->getLegendData()).height();
    const auto lineUnderLegend = [&] {
        const QImage image = viewer->grab().toImage();
        int count = 0;
        for (int y = 5; y < rowsBottom; ++y)
            count += image.pixelColor(x, y) == QColor(Qt::blue) ? 1 : 0;
        return count;
    };
    viewer->setDrawLegend(false);
    EXPECT_GT(lineUnderLegend(), 4);
    viewer->setDrawLegend(true);
    EXPECT_EQ(lineUnderLegend(), 0);
}

// A gain outside the range is ignored, not clamped: after 0.005 and 150 the value is still the
// initial 1.0, not the upper limit. 100.5 is refused as well, while 100 itself is accepted.
TEST_F(OscillographViewerTest, GainsStayWithinTheirRange)
{
    Viewer* viewer = boundViewer();
    viewer->setGainData(0.005f);
    viewer->setGainData(150.0f);
    EXPECT_EQ(viewer->getGainData(), 1.0f);
    viewer->setGainReferenceData(100.5f);
    EXPECT_EQ(viewer->getGainReferenceData(), 1.0f);
    viewer->setGainData(100.0f);
    EXPECT_EQ(viewer->getGainData(), 100.0f);
}

void wheel(QWidget* widget, int delta, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers)
{
    QWheelEvent event(QPointF(20, 20), QPointF(widget->mapToGlobal(QPoint(20, 20))), QPoint(), QPoint(0, delta), buttons,
                      modifiers, Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &event);
}

// One notch adds 0.012, or 0.06 with Shift, to one of the two gains. No button means the data
// curve and the left button the reference; Ctrl, the right button or both buttons leave both gains
// alone.
TEST_F(OscillographViewerTest, WheelChangesTheGainOfTheCurveItsButtonsName)
{
    const struct
    {
        Qt::MouseButtons buttons;
        Qt::KeyboardModifiers modifiers;
        float data;
        float reference;
    } cases[] = {
        {Qt::NoButton, Qt::NoModifier, 1.012f, 1.0f},
        {Qt::LeftButton, Qt::NoModifier, 1.0f, 1.012f},
        {Qt::NoButton, Qt::ShiftModifier, 1.06f, 1.0f},
        {Qt::LeftButton, Qt::ShiftModifier, 1.0f, 1.06f},
        {Qt::NoButton, Qt::ControlModifier, 1.0f, 1.0f},
        {Qt::NoButton, Qt::ShiftModifier | Qt::ControlModifier, 1.0f, 1.0f},
        {Qt::RightButton, Qt::NoModifier, 1.0f, 1.0f},
        {Qt::LeftButton | Qt::RightButton, Qt::NoModifier, 1.0f, 1.0f},
    };
    Viewer* viewer = boundViewer();
    for (const auto& row : cases) {
        viewer->setGainData(1.0f);
        viewer->setGainReferenceData(1.0f);
        wheel(viewer, 120, row.buttons, row.modifiers);
        EXPECT_FLOAT_EQ(viewer->getGainData(), row.data) << int(row.buttons) << " " << int(row.modifiers);
        EXPECT_FLOAT_EQ(viewer->getGainReferenceData(), row.reference) << int(row.buttons) << " "
                                                                       << int(row.modifiers);
    }
    // A step that would leave the range is dropped.
    viewer->setGainData(0.011f);
    // The step is added, not multiplied: 0.011 - 0.012 is below zero and so outside the range, and
    // the gain stays at 0.011.
    wheel(viewer, -120, Qt::NoButton, Qt::NoModifier);
    EXPECT_FLOAT_EQ(viewer->getGainData(), 0.011f);
}

// Plain Home resets the data curve and Ctrl+Home the reference curve. The starting values all
// differ from 1.0 and 0, so each wait ends only when its three modifiers have moved back.
TEST_F(OscillographViewerTest, HomeAnimatesTheModifiersBack)
{
    Viewer* viewer = boundViewer();
    viewer->setGainData(3.0f);
    viewer->setXOffsetData(40);
    viewer->setYOffsetData(-25);
    viewer->setGainReferenceData(0.5f);
    viewer->setXOffsetReferenceData(-8);
    viewer->setYOffsetReferenceData(12);
    QTest::keyClick(viewer, Qt::Key_Home);
    // Animated, not set at once: read before the event loop runs again, as a
    // fixed pause could outlast the whole animation on a loaded machine.
    EXPECT_NE(viewer->getGainData(), 1.0f);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return viewer->getGainData() == 1.0f && viewer->getXOffsetData() == 0 && viewer->getYOffsetData() == 0; },
        TestSupport::WaitBoundMs));
    EXPECT_EQ(viewer->getGainReferenceData(), 0.5f);
    QTest::keyClick(viewer, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return viewer->getGainReferenceData() == 1.0f && viewer->getXOffsetReferenceData() == 0
                && viewer->getYOffsetReferenceData() == 0;
        },
        TestSupport::WaitBoundMs));
}

// Calls the connection handler again on the same viewer. If it created its shortcuts anew each
// time, Qt would find several for one key and report them as ambiguous instead of activated, and
// the keys would stop working.
TEST_F(OscillographViewerTest, ArrowKeysMoveOneStepAfterRepeatedConnections)
{
    Viewer* viewer = boundViewer();
    for (int connection = 0; connection < 3; ++connection) {
        SCOPED_TRACE(connection);
        viewer->process_connectionStateChanged(ctrl);
        const int x = viewer->getXOffsetData();
        const int y = viewer->getYOffsetData();
        QTest::keyClick(viewer, Qt::Key_Right);
        EXPECT_EQ(viewer->getXOffsetData(), x + 1);
        // Shift makes the step 10: from x + 1 it goes to x + 1 - 10 = x - 9. The Up key below does
        // the same for y.
        QTest::keyClick(viewer, Qt::Key_Left, Qt::ShiftModifier);
        EXPECT_EQ(viewer->getXOffsetData(), x - 9);
        QTest::keyClick(viewer, Qt::Key_Down);
        EXPECT_EQ(viewer->getYOffsetData(), y + 1);
        QTest::keyClick(viewer, Qt::Key_Up, Qt::ShiftModifier);
        EXPECT_EQ(viewer->getYOffsetData(), y - 9);
        const int reference = viewer->getXOffsetReferenceData();
        QTest::keyClick(viewer, Qt::Key_Right, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(viewer->getXOffsetReferenceData(), reference + 10);
    }
    // The number hasn't grown after four connections. It equals four arrows with four modifier
    // combinations each, 16, plus Home and Ctrl+Home.
    EXPECT_EQ(viewer->findChildren<QShortcut*>().size(), 18);
}

// The ellipse style, drawn from the amplitude and phase nodes.
struct EllipseCase
{
    const char* name;
    float a2;
    float a4;
    float p4;
    bool namesMissing;
    int rotation;
};

void PrintTo(const EllipseCase& row, std::ostream* out) { *out << row.name; }

class OscillographEllipseNodesTest : public OscillographViewerTest, public ::testing::WithParamInterface<EllipseCase>
{
};

TEST_P(OscillographEllipseNodesTest, DrawsFromTheNodes)
{
    const EllipseCase& row = GetParam();
    controllerSets("usr.pol.a2", QorSim::CSimValue::real32(row.a2));
    controllerSets("usr.pol.a4", QorSim::CSimValue::real32(row.a4));
    controllerSets("usr.pol.p4", QorSim::CSimValue::real32(row.p4));
    Viewer* viewer = boundViewer(QorOscillographViewer::Ellipse);
    EXPECT_TRUE(viewer->findChildren<QShortcut*>().isEmpty());
    if (row.namesMissing) {
        viewer->setAmplitudeF2NodeName("usr.pol.none");
        viewer->setAmplitudeF4NodeName("usr.pol.none");
        viewer->setReferenceAmplitudeF2NodeName("usr.pol.none");
        viewer->setReferenceAmplitudeF4NodeName("usr.pol.none");
        // Read right after the renaming, without a wait: an amplitude whose node is missing counts
        // as 0 at once, not as its last value.
        EXPECT_EQ(viewer->getReferenceAmplitudeF4(), 0.0f);
        EXPECT_EQ(viewer->getAmplitudeF4(), 0.0f);
    }
    ASSERT_TRUE(waitFor([&] {
        return viewer->getAmplitudeF4() == (row.namesMissing ? 0.0f : row.a4) && viewer->getPhaseF4() == row.p4;
    }));
    EXPECT_EQ(QorOscillographViewer::ellipseRotation(viewer->getPhaseF4()), row.rotation);

    const QPoint centre(150, 100);
    const QPainterPath line
        = QorOscillographViewer::getLinePath(centre, 290, 190, 1.0f, viewer->getAmplitudeF4(), viewer->getPhaseF4());
    const QPainterPath ellipse = QorOscillographViewer::getEllipsePath(
        centre, 290, 190, 1.0f, viewer->getAmplitudeF2(), viewer->getAmplitudeF4(), viewer->getPhaseF4());
    if (row.namesMissing) {
        // Every point lies on the centre; Qt keeps only the first of equal points.
        for (const QPainterPath* path : {&line, &ellipse}) {
            for (int i = 0; i < path->elementCount(); ++i)
                EXPECT_EQ(QPointF(path->elementAt(i)), QPointF(centre));
        }
        return;
    }
    // One element for each degree from 0 to 360, both ends included, so element t of both paths
    // belongs to the same angle.
    ASSERT_EQ(line.elementCount(), 361);
    ASSERT_EQ(ellipse.elementCount(), 361);
    if (row.a2 != 0.0f)
        return;
    for (int t = 0; t <= 360; ++t) {
        const QPointF onLine = QPointF(line.elementAt(t)) - centre;
        const QPointF onEllipse = QPointF(ellipse.elementAt(t)) - centre;
        // With a2 at 0 the ellipse shrinks to a line in the same direction, at three quarters of
        // the length: 40 pixels from the centre on the line means 30 on the ellipse.
        EXPECT_NEAR(onEllipse.x(), 0.75 * onLine.x(), 1e-3) << t;
        EXPECT_NEAR(onEllipse.y(), 0.75 * onLine.y(), 1e-3) << t;
    }
}

const EllipseCase g_EllipseCases[] = {
    {"Phase90", 0.1f, 0.2f, 90.0f, false, 45},
    {"Phase200", 0.1f, 0.2f, 200.0f, false, 10},
    {"PhaseMinus90", 0.1f, 0.2f, -90.0f, false, -45},
    {"NoF2CollapsesOntoTheLine", 0.0f, 0.25f, 30.0f, false, 15},
    {"AmplitudesMissing", 0.1f, 0.2f, 60.0f, true, 30},
};

INSTANTIATE_TEST_SUITE_P(Rows, OscillographEllipseNodesTest, ::testing::ValuesIn(g_EllipseCases),
                         [](const ::testing::TestParamInfo<EllipseCase>& info) { return info.param.name; });

TEST(OscillographToolTipTest, NamesTheControlsOfEachStyle)
{
    const QString common = "<TR><TD>Mousewheel&nbsp;up</TD><TD>Increase gain</TD></TR>"
                           "<TR><TD>Mousewheel&nbsp;down</TD><TD>Decrease gain</TD></TR>";
    QorOscillographViewer viewer;
    EXPECT_EQ(viewer.toolTip(),
              "<HTML><TABLE width='300'>" + common
                  + "<TR><TD>Cursor&nbsp;up</TD><TD>Move up</TD></TR>"
                    "<TR><TD>Cursor&nbsp;down</TD><TD>Move down</TD></TR>"
                    "<TR><TD>Cursor&nbsp;right</TD><TD>Move right</TD></TR>"
                    "<TR><TD>Cursor&nbsp;left</TD><TD>Move left</TD></TR>"
                    "<TR><TD></TD><TD></TD></TR>"
                    "<TR><TD>CTRL&nbsp;Mousewheel&nbsp;up</TD><TD>Inscrease gain (Referencedata)</TD></TR>"
                    "<TR><TD>CTRL&nbsp;Mousewheel&nbsp;down</TD><TD>Decrease gain (Referencedata)</TD></TR>"
                    "<TR><TD>CTRL&nbsp;Cursor&nbsp;up</TD><TD>Move up (Referencedata)</TD></TR>"
                    "<TR><TD>CTRL&nbsp;Cursor&nbsp;down</TD><TD>Move down (Referencedata)</TD></TR>"
                    "<TR><TD>CTRL&nbsp;Cursor&nbsp;right</TD><TD>Move right (Referencedata)</TD></TR>"
                    "<TR><TD>CTRL&nbsp;Cursor&nbsp;left</TD><TD>Move left (Referencedata)</TD></TR>"
                    "</TABLE></HTML>");
    viewer.setDrawingStyle(QorOscillographViewer::Ellipse);
    viewer.setReferenceColor(Qt::green);
    EXPECT_EQ(viewer.toolTip(),
              "<HTML><TABLE width='300'>"
              "<TR><TD COLSPAN='2'>The length of the line represents the linear polarization.</TD>"
              "<TR><TD COLSPAN='2'></TD></TR>"
                  + common + "</TABLE></HTML>");
}

TEST(OscillographDesignerTest, FormInDesignerShowsTheTestCurves)
{
    QPluginLoader library(QStringLiteral(QORWIDGETS_PLUGIN_DIR "/designer/libQorWidgets.so"));
    auto* collection = qobject_cast<QDesignerCustomWidgetCollectionInterface*>(library.instance());
    ASSERT_NE(collection, nullptr) << library.errorString().toStdString();
    // Designer initialises its plug-ins before it builds a form.
    for (QDesignerCustomWidgetInterface* plugin : collection->customWidgets())
        if (plugin->name() == "QorOscillographViewer")
            plugin->initialize(nullptr);
    QUiLoader loader;
    // Removes the default folders, so the widget can come only from the folder added next.
    loader.clearPluginPaths();
    loader.addPluginPath(QStringLiteral(QORWIDGETS_PLUGIN_DIR "/designer"));
    QByteArray form = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ui version=\"4.0\">\n <class>Form</class>\n"
                      " <widget class=\"QorOscillographViewer\" name=\"QorOscillographViewer_1\">\n"
                      "  <property name=\"geometry\"><rect><x>0</x><y>0</y><width>400</width><height>200</height>"
                      "</rect></property>\n"
                      "  <property name=\"antialising\"><bool>false</bool></property>\n"
                      "  <property name=\"drawLegend\"><bool>false</bool></property>\n"
                      " </widget>\n <customwidgets>\n  <customwidget>\n   <class>QorOscillographViewer</class>\n"
                      "   <extends>QWidget</extends>\n   <header>OscillographViewer.h</header>\n"
                      "  </customwidget>\n </customwidgets>\n</ui>\n";
    // The buffer reads from form without copying it, so form must stay alive until load has
    // returned.
    QBuffer buffer(&form);
    ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
    std::unique_ptr<QWidget> built(loader.load(&buffer));
    ASSERT_TRUE(built) << loader.errorString().toStdString();
    // The plug-in library holds its own copy of the class: reached by name.
    QWidget* viewer = built.get();
    ASSERT_STREQ(viewer->metaObject()->className(), "QorOscillographViewer");
    const QColor data = viewer->property("dataColor").value<QColor>();
    const QColor reference = viewer->property("referenceColor").value<QColor>();
    const QImage image = viewer->grab().toImage();
    image.save(QStringLiteral("oscillograph-designer.png"));
    EXPECT_GT(pixelsOf(image, data), 300);
    EXPECT_GT(pixelsOf(image, reference), 300);
    // Two periods: the data curve (a cosine) starts at the top, the reference (a sine) in the middle.
    const auto firstRow = [&](const QColor& color) {
        // Scans column 6, just inside the margin of 5, from the top down. A color that isn't found
        // gives -1, which lies outside both tolerances below.
        for (int y = 0; y < image.height(); ++y)
            if (image.pixelColor(6, y).rgb() == color.rgb())
                return y;
        return -1;
    };
    // The area is 190 high from row 5, so 1.0 sits at row 5 and 0.5 at 5 + 95 = 100. The sine is
    // steep there: a period covers 195 pixels, so one pixel is about 1.8 degrees and lifts the
    // curve by about 3 rows, which the wider tolerance of 8 allows for.
    EXPECT_NEAR(firstRow(data), 5, 2);
    EXPECT_NEAR(firstRow(reference), 100, 8);
}

} // namespace

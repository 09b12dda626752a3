// The chart widget on a real X screen: its layout at the reference size of a
// 1920 x 1080 screen, the axes through the real widget, the designer's test
// curve, and many charts opened and closed.
#include "QorWidgets/charts/ChartAxisPainter.h"
#include "QorWidgets/charts/ChartPlotFrameGraph.h"
#include "QorWidgets/charts/ChartPlotWidget.h"
#include "QorWidgets/charts/ChartWidget.h"
#include "QorWidgets/charts/CustomPaintWidget.h"
#include "TestSupport/Qt3DCaptureWindow.h"

#include <Qt3DRender/QRenderCapture>
#include <Qt3DRender/QRenderSettings>
#include <Qt3DRender/QRenderStateSet>

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QPluginLoader>
#include <QProcess>
#include <QScreen>
#include <QTest>
#include <QtUiPlugin/QDesignerCustomWidgetCollectionInterface>

#include <gtest/gtest.h>

#include <mutex>

namespace {

// Set in the child's environment by rerunOnFullHdScreen(). A process that finds it set does not
// start a further one, which keeps the rerun from nesting without end.
const char* const PrivateScreenMarker = "VELTRANO_CHART_PRIVATE_SCREEN";

bool onFullHdScreen()
{
    QScreen* screen = QGuiApplication::primaryScreen();
    return screen && screen->size() == QSize(1920, 1080);
}

// Runs this one test again in a process of its own on a private 1920 x 1080
// Xvfb screen; true when it ran there (the caller then returns).
bool rerunOnFullHdScreen()
{
    if (onFullHdScreen())
        return false;
    // Reached only when the screen has another size. In the child this is a failure, and returning
    // true still makes the caller skip its own checks.
    if (qEnvironmentVariableIsSet(PrivateScreenMarker)) {
        ADD_FAILURE() << "the private screen is not 1920 x 1080";
        return true;
    }
    const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
    // Names exactly the running test, for example
    // --gtest_filter=ChartWidgetGlTest.LayoutAndAxesOnAFullHdScreen, so the child does not repeat
    // the rest of the suite.
    const QString filter = QStringLiteral("--gtest_filter=%1.%2").arg(info->test_suite_name(), info->name());
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(PrivateScreenMarker, "1");
    // Overrides an inherited platform such as offscreen, which would not use the X screen that
    // xvfb-run provides.
    environment.insert("QT_QPA_PLATFORM", "xcb");
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    // With -a, xvfb-run picks a free display number, so runs side by side do not collide.
    child.start(QStringLiteral("xvfb-run"), {"-a", "-s", "-screen 0 1920x1080x24 +extension GLX",
                                             QCoreApplication::applicationFilePath(), filter});
    if (!child.waitForStarted(10000)) {
        ADD_FAILURE() << "xvfb-run did not start";
        return true;
    }
    if (!child.waitForFinished(120000)) {
        child.kill();
        // Waits for the killed process to end, so that QProcess is not destroyed while it still
        // runs.
        child.waitForFinished();
        ADD_FAILURE() << "the run on the private screen did not end";
        return true;
    }
    const QString output = QString::fromLocal8Bit(child.readAll());
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    // The exit code alone is not enough: a run whose filter matched no test, or whose test was
    // skipped, can also end with 0.
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
    return true;
}

// The plain QFrame children of the chart. QLabel derives from QFrame and would be found too, so
// the class name is compared exactly.
QList<QFrame*> strips(CChartWidget& chart)
{
    QList<QFrame*> frames;
    for (QFrame* frame : chart.findChildren<QFrame*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (QString(frame->metaObject()->className()) == "QFrame")
            frames << frame;
    }
    return frames;
}

// Tells the axes apart by their present shape: wider than tall is horizontal, a square counts as
// vertical. The answer is therefore only meaningful once the layout has given the areas their
// sizes.
CCustomPaintWidget* axisArea(CChartWidget& chart, bool horizontal)
{
    for (CCustomPaintWidget* area : chart.findChildren<CCustomPaintWidget*>()) {
        if ((area->width() > area->height()) == horizontal)
            return area;
    }
    return nullptr;
}

// Resizes the chart until its plot is exactly the given size.
void sizePlot(CChartWidget& chart, QSize plotSize)
{
    QWidget* container = chart.findChild<QWidget*>("PlotWidgetContainer");
    // Each round adds what the plot still lacks: a plot of 420 x 260 that should be 500 x 300
    // makes the chart 80 wider and 40 taller. The layout may answer late or not one to one, hence
    // the wait and up to five rounds.
    for (int attempt = 0; attempt < 5 && container->size() != plotSize; ++attempt) {
        chart.resize(chart.size() + plotSize - container->size());
        QTest::qWait(50);
    }
    ASSERT_EQ(container->size(), plotSize);
}

// One fixed pixel format lets two grabs be compared as whole images and leaves alpha out of it.
QImage grabbed(QWidget* widget)
{
    return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

bool hasDarkPixelIn(const QImage& image, const QRect& rect)
{
    // Callers pass boxes that reach past the image; clipping keeps pixel() in range, and a box
    // wholly outside gives false.
    const QRect r = rect.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (qGray(image.pixel(x, y)) < 128)
                return true;
    return false;
}

TEST(ChartWidgetGlTest, LayoutAndAxesOnAFullHdScreen)
{
    // Must come before any widget is made: when the child ran the test, nothing is left to do
    // here.
    if (rerunOnFullHdScreen())
        return;
    CChartWidget chart;
    EXPECT_EQ(chart.referenceSize(), 1080);
    ASSERT_EQ(strips(chart).size(), 4);
    QLabel* title = chart.findChild<QLabel*>();
    EXPECT_EQ(title->minimumHeight(), 54);
    for (QFrame* strip : strips(chart))
        EXPECT_EQ(qMax(strip->minimumWidth(), strip->minimumHeight()), 16);

    chart.resize(700, 500);
    chart.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&chart));
    EXPECT_EQ(axisArea(chart, false)->minimumWidth(), 86);
    EXPECT_EQ(axisArea(chart, false)->width(), 86);
    sizePlot(chart, QSize(500, 300));

    // x 0..100 over 500 px: labels at 20 .. 80 under their ticks.
    CChartPlotWidget* plot = chart.plotWidget();
    plot->zoomTo(QVector2D(0, 0), QVector2D(100, 100));
    QCoreApplication::processEvents();
    CCustomPaintWidget* xAxis = axisArea(chart, true);
    ASSERT_EQ(xAxis->width(), 500);
    const QImage x = grabbed(xAxis);
    const QFontMetrics xMetrics(xAxis->font());
    // int(10.8 + 1 + 3) = 14. The label boxes start below the ticks, so a tick is not mistaken for
    // text.
    const int labelTop = int(1080 * 0.01 + 1 + 3);
    for (int v = 0; v <= 100; v += 20) {
        // 500 px for 100 units is 5 px a unit, so the label "20" is centred on px 100.
        const int px = v * 5;
        const QString text = QString::number(v);
        const QRect box(px - xMetrics.horizontalAdvance(text) / 2, labelTop, xMetrics.horizontalAdvance(text),
                        xMetrics.height());
        // The end labels would be centred on the edges, px 0 and 500, with half of their text
        // outside the area; they are expected to be left out.
        const bool drawn = v != 0 && v != 100;
        EXPECT_EQ(hasDarkPixelIn(x, box.adjusted(1, 0, -1, 0)), drawn) << v;
        // 100 falls on px 500, one past the last column 499, where no pixel can be read.
        if (px < 500) {
            EXPECT_LT(qGray(x.pixel(px, 10)), 128) << v; // major tick
        }
    }
    EXPECT_LT(qGray(x.pixel(50, 7)), 128);    // minor tick at 10
    EXPECT_GE(qGray(x.pixel(50, 10)), 128);   // shorter than a major one

    // y 0..100 over 300 px: only "50", centred on py 149.
    CCustomPaintWidget* yAxis = axisArea(chart, false);
    ASSERT_EQ(yAxis->height(), 300);
    const QImage y = grabbed(yAxis);
    const QFontMetrics yMetrics(yAxis->font());
    // int(85 - 10.8) = 74, the left end of the major ticks. The boxes below stop at column 71 so
    // that they see label text and no tick.
    const int majorEnd = int(85 - 1080 * 0.01);
    EXPECT_LT(qGray(y.pixel(84, 149)), 128);
    EXPECT_TRUE(hasDarkPixelIn(y, QRect(0, 149 - yMetrics.height() / 2, majorEnd - 2, yMetrics.height())));
    EXPECT_FALSE(hasDarkPixelIn(y, QRect(0, 0, majorEnd - 2, 149 - yMetrics.height() / 2 - 2)));
    // The height of 300 runs past the bottom edge; hasDarkPixelIn() clips it.
    EXPECT_FALSE(hasDarkPixelIn(y, QRect(0, 149 + yMetrics.height() / 2 + 2, majorEnd - 2, 300)));

    // The labels follow a zoom within one turn of the event loop.
    plot->zoomTo(QVector2D(1000, 0), QVector2D(1100, 100));
    QCoreApplication::processEvents();
    const QImage moved = grabbed(xAxis);
    const QString label = QStringLiteral("1020");
    const QRect box(100 - xMetrics.horizontalAdvance(label) / 2, labelTop, xMetrics.horizontalAdvance(label),
                    xMetrics.height());
    EXPECT_TRUE(hasDarkPixelIn(moved, box));
    // Needed beside the box check: the old "20" lay inside the same box, so a stale picture would
    // pass that check alone.
    EXPECT_NE(moved, x);
}

// Finds the factory for CChartWidget in the built plugin library; null when the library does not
// load or does not offer the class. The loader is static, so repeated calls use the same one.
QDesignerCustomWidgetInterface* chartPlugin()
{
    static QPluginLoader loader(qEnvironmentVariable("VELTRANO_BINARY_DIR") + "/plugins/designer/libQorWidgets.so");
    auto* collection = qobject_cast<QDesignerCustomWidgetCollectionInterface*>(loader.instance());
    if (!collection)
        return nullptr;
    for (QDesignerCustomWidgetInterface* plugin : collection->customWidgets()) {
        if (plugin->name() == "CChartWidget")
            return plugin;
    }
    return nullptr;
}

// Each channel may be off by up to 39, which allows for blended edge pixels: 200 against 161
// matches, against 160 does not.
bool nearColour(QRgb pixel, const QColor& colour)
{
    return qAbs(qRed(pixel) - colour.red()) < 40 && qAbs(qGreen(pixel) - colour.green()) < 40
        && qAbs(qBlue(pixel) - colour.blue()) < 40;
}

TEST(ChartWidgetGlTest, DesignerChartShowsItsTestCurveAndOutlinesSubareas)
{
    QDesignerCustomWidgetInterface* plugin = chartPlugin();
    ASSERT_NE(plugin, nullptr);
    // Created without a parent, so the unique_ptr owns it. The test knows it only as a QWidget and
    // reaches the chart through property names, as a designer does.
    std::unique_ptr<QWidget> chart(plugin->createWidget(nullptr));
    ASSERT_NE(chart, nullptr);
    chart->setProperty("plotAreaBackgroundColor", QColor(Qt::white));
    chart->resize(400, 300);
    chart->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(chart.get()));
    const QColor curve = chart->property("channel1Color").value<QColor>();
    QWidget* container = chart->findChild<QWidget*>("PlotWidgetContainer");
    ASSERT_NE(container, nullptr);
    // The curve shows on the X screen once the layer's data reached the GPU.
    const bool shown = QTest::qWaitFor(
        [&]() {
            // Window 0 means the whole screen, so the container's place has to be given in screen
            // coordinates.
            const QPoint at = container->mapToGlobal(QPoint(0, 0));
            const QImage image =
                QGuiApplication::primaryScreen()->grabWindow(0, at.x(), at.y(), container->width(), container->height())
                    .toImage();
            int hits = 0;
            for (int py = 0; py < image.height(); ++py)
                for (int px = 0; px < image.width(); ++px)
                    hits += nearColour(image.pixel(px, py), curve) ? 1 : 0;
            // More than 20 matching pixels are asked for, so a few stray ones do not pass for a
            // curve.
            return hits > 20;
        },
        15000);
    EXPECT_TRUE(shown) << "no pixel of the curve colour " << curve.name().toStdString();

    EXPECT_FALSE(chart->property("subareasShow").toBool());
    chart->setProperty("subareasShow", true);
    EXPECT_TRUE(chart->property("subareasShow").toBool());
    int panels = 0;
    for (QFrame* frame : chart->findChildren<QFrame*>(QString(), Qt::FindDirectChildrenOnly))
        panels += frame->frameShape() == QFrame::Panel && frame->frameShadow() == QFrame::Raised ? 1 : 0;
    EXPECT_EQ(panels, 9);
}

// Guards g_Messages: Qt calls the message handler on whichever thread logs, and Qt 3D works on
// several.
std::mutex g_MessagesLock;
QStringList g_Messages;

// Keeps warnings and worse. The handler has to be a plain function, which is why its list is
// global.
void collectMessages(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtDebugMsg || type == QtInfoMsg)
        return;
    std::lock_guard<std::mutex> guard(g_MessagesLock);
    g_Messages << message;
}

TEST(ChartWidgetGlTest, TwentyChartsOpenRenderAndCloseCleanly)
{
    {
        // The lock is released before the charts run; held any longer, the first warning would
        // block in collectMessages().
        std::lock_guard<std::mutex> guard(g_MessagesLock);
        g_Messages.clear();
    }
    const QtMessageHandler previous = qInstallMessageHandler(collectMessages);
    for (int i = 0; i < 20; ++i) {
        auto chart = std::make_unique<CChartWidget>();
        CChartPlotWidget* plot = chart->plotWidget();
        auto* lastPass = plot->frameGraph()->findChild<Qt3DRender::QRenderStateSet*>();
        // A child of the frame graph node, so it becomes part of the rendering path and is
        // destroyed with the chart.
        auto* capture = new Qt3DRender::QRenderCapture(lastPass);
        // Renders continuously, so a capture request gets its frame even when nothing in the scene
        // changes.
        plot->renderSettings()->setRenderPolicy(Qt3DRender::QRenderSettings::Always);
        chart->resize(300, 200);
        chart->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(chart.get()));
        EXPECT_FALSE(TestSupport::captureFrame(capture).isNull()) << i;
        // Closed inside the loop with the collector installed, so that messages from the teardown
        // count as well.
        chart.reset();
        QCoreApplication::processEvents();
    }
    // Leaves time for late messages before the previous handler returns.
    QTest::qWait(100);
    qInstallMessageHandler(previous);
    std::lock_guard<std::mutex> guard(g_MessagesLock);
    EXPECT_TRUE(g_Messages.isEmpty()) << g_Messages.join('\n').toStdString();
}

} // namespace

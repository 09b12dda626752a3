/*
 * Checks the read-only displays, gauge, peak meter, LED and progress bar, mostly by grabbing them
 * and classifying pixels. The colour helpers use thresholds instead of exact values so that
 * smoothed edges and shading still count, and Dial with labelBoxes computes where the gauge should
 * have drawn. Ranges and values are normally set on the node before bound() connects the widget.
 * After each test of the fixture, TearDown also verifies that no write was sent.
 */
#include "BoundWidgetFixture.h"

#include "QorWidgets/simple/QorSimpleCircularGauge.h"
#include "QorWidgets/simple/QorSimpleLed.h"
#include "QorWidgets/simple/QorSimplePeakMeter.h"
#include "QorWidgets/simple/QorSimpleProgressBar.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace FrameProxyTesting;

namespace {

// Makes the gradient function and the constructors of the gauge reachable for the tests.
class TestGauge : public QorSimpleCircularGauge
{
public:
    using QorSimpleCircularGauge::colorArcGradient;
    using QorSimpleCircularGauge::QorSimpleCircularGauge;
};

// Compares channels with each other, so text blended with a light background still counts: half
// magenta on white is about (255, 127, 255) and passes, while greys fail.
bool isMagenta(QRgb pixel) { return qRed(pixel) - qGreen(pixel) > 60 && qBlue(pixel) - qGreen(pixel) > 60; }
bool isNeedle(QRgb pixel) { return qBlue(pixel) > 90 && qRed(pixel) < 60 && qGreen(pixel) < 60; }

// The gauge drawn on 220 x 220: dial square (5, 5)-(214, 214), side 210.
struct Dial
{
    // The middle of 5 and 214 in whole pixels, (5 + 214) / 2 = 109; the radius is half of the side
    // 210.
    static constexpr int centre = 109;
    static constexpr int radius = 105;
    // Angles run clockwise from three o'clock because y grows downwards: at(270, 40) is (109, 69),
    // straight above the centre.
    static QPoint at(double degrees, int r)
    {
        const double a = degrees * M_PI / 180.0;
        return QPoint(centre + int(std::trunc(r * std::cos(a))), centre + int(std::trunc(r * std::sin(a))));
    }
};

// The label boxes of a 0..70 scale, placed as the dial's geometry says.
std::vector<QRect> labelBoxes(const QFont& font)
{
    const QFontMetrics metrics(font);
    auto box = [&](int value, double angle, int r) {
        QRect b = metrics.boundingRect(QString::number(value));
        b.setWidth(b.width() + 10);
        // The point on the dial is the box's top left corner; labels on the right are then shifted
        // left so that they end inside the dial.
        b.moveTopLeft(Dial::at(angle, r));
        return b;
    };
    const int r = Dial::radius - 15;
    QRect low = box(0, 130, Dial::radius - 10);
    QRect high = box(70, 50, Dial::radius - 10);
    high.translate(-high.width(), 0);
    QRect l1 = box(10, 175, r), l2 = box(20, 215, r), l3 = box(30, 255, r);
    l3.translate(-(l3.width() / 2), 0);
    QRect l4 = box(40, 295, r);
    l4.moveRight(Dial::at(295, r).x() + l4.width() / 8);
    // With the extra 5 degrees, left and right labels are no mirror images, so 40, 50 and 60 take
    // over the height of 30, 20 and 10.
    l4.setTop(l3.top());
    QRect l5 = box(50, 335, r);
    l5.translate(-(l5.width() + 5), 0);
    l5.moveTop(l2.top());
    QRect l6 = box(60, 15, r);
    l6.translate(-(l6.width() + 5), 0);
    l6.moveTop(l1.top());
    return {low, l1, l2, l3, l4, l5, l6, high};
}

int magentaIn(const QImage& image, const QRect& area)
{
    int count = 0;
    // Clipping keeps pixel() within the image when a box reaches over its border.
    const QRect inside = area.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            count += isMagenta(image.pixel(x, y)) ? 1 : 0;
    return count;
}

bool needleAt(const QImage& image, double degrees)
{
    // Three points on one ray must match, so a single stray pixel is not taken for the needle.
    for (int r : {25, 40, 55})
        if (!isNeedle(image.pixel(Dial::at(degrees, r))))
            return false;
    return true;
}

class SimpleIndicatorsTest : public BoundWidgetTest
{
protected:
    // Changes the range in the tree and announces it, then settles, so a widget bound or a value
    // sent afterwards meets the new limits.
    void setRange(const char* path, float minimum, float maximum)
    {
        nodes->tree().setRange(path, minimum, maximum);
        nodes->notifyFields(path, 0x2000 | 0x1 | 0x80 | 0x100);
        settle();
    }
    void TearDown() override
    {
        // Display only: nothing is ever written.
        EXPECT_EQ(sets(), 0u);
        BoundWidgetTest::TearDown();
    }
};

TEST_F(SimpleIndicatorsTest, GaugeLabelsAndNeedleFollowTheDial)
{
    setRange("usr.vars.Int32", 0, 70);
    controllerSets("usr.vars.Int32", QorSim::CSimValue::int32(35));
    auto* gauge = bound<TestGauge>("usr.vars.Int32");
    gauge->resize(220, 220);
    gauge->setValuesColor(Qt::magenta);
    ASSERT_TRUE(gauge->isEnabled());
    EXPECT_EQ(gauge->getMinValue(), 0);
    EXPECT_EQ(gauge->getMaxValue(), 70);
    EXPECT_EQ(gauge->getValue(), 35);
    EXPECT_EQ(gauge->toolTip(), "usr.vars.Int32\nMin: 0\nMax: 70");

    QImage image = grabOf(gauge);
    // The sum over the boxes must equal the count for the whole image. That holds only when no
    // label lies outside its box and no label pixel is counted twice by overlapping boxes.
    int inBoxes = 0;
    for (const QRect& box : labelBoxes(gauge->getValuesFont())) {
        const int ink = magentaIn(image, box);
        EXPECT_GT(ink, 3) << box.x() << "," << box.y();
        inBoxes += ink;
    }
    EXPECT_EQ(magentaIn(image, image.rect()), inBoxes); // no other labels
    // 35 is the middle of 0..70: 130 + 35 * 4 = 270 degrees, straight up.
    EXPECT_TRUE(needleAt(image, 270));

    // Setting color3 shows only at the next repaint.
    gauge->setErrorColor(Qt::cyan);
    EXPECT_EQ(gauge->getErrorColor(), QColor(Qt::cyan));

    controllerSets("usr.vars.Int32", QorSim::CSimValue::int32(0));
    ASSERT_TRUE(waitFor([&]() { return gauge->getValue() == 0; }));
    EXPECT_TRUE(needleAt(grabOf(gauge), 130));

    proxy.disconnectExternalController(ctrl);
    ASSERT_TRUE(waitFor([&]() { return !gauge->isEnabled(); }));
    EXPECT_EQ(gauge->getValue(), 0);
}

TEST_F(SimpleIndicatorsTest, GaugeUnboundOrWithAnEmptyRangeShowsNoLabels)
{
    TestGauge unbound;
    unbound.resize(220, 220);
    unbound.setValuesColor(Qt::magenta);
    // Value text and scale labels get the same colour, so one count can show that only the value
    // text is drawn.
    unbound.setCurrentValueColor(Qt::magenta);
    QImage image = grabOf(&unbound);
    EXPECT_TRUE(needleAt(image, 270));
    // Only the value text "00000" shows, in its box below the centre.
    const QRect valueBox(QPoint(Dial::centre - 52, Dial::centre + 10), QPoint(Dial::centre + 52, Dial::centre + 49));
    EXPECT_GT(magentaIn(image, valueBox), 10);
    EXPECT_EQ(magentaIn(image, image.rect()), magentaIn(image, valueBox));
    const QFontMetrics metrics(unbound.getCurrentValueFont());
    EXPECT_GE(valueBox.width(), metrics.horizontalAdvance("00000"));

    // Minimum equal to maximum leaves no span to divide by; the needle must rest at the start
    // angle of 130 and no scale labels may appear.
    setRange("usr.vars.Int32", 5, 5);
    controllerSets("usr.vars.Int32", QorSim::CSimValue::int32(5));
    auto* gauge = bound<TestGauge>("usr.vars.Int32");
    gauge->resize(220, 220);
    gauge->setValuesColor(Qt::magenta);
    EXPECT_EQ(gauge->getMinValue(), gauge->getMaxValue());
    image = grabOf(gauge);
    EXPECT_TRUE(needleAt(image, 130));
    EXPECT_EQ(magentaIn(image, image.rect()), 0);
}

TEST_F(SimpleIndicatorsTest, GaugeArcGradientStops)
{
    TestGauge gauge;
    // The gradient runs from the full end of the scale to the empty one, so a percentage p lies at
    // 1 - p / 100: warning at 0.15, okay at 0.40. The neighbouring stops are 0.05 to either side,
    // giving 0.10 and 0.20, 0.35 and 0.45.
    gauge.setWarningColorPercentage(85);
    gauge.setOkayColorPercentage(60);
    const QGradientStops stops = gauge.colorArcGradient(QRect(-50, -50, 100, 100)).stops();
    const double expected[] = {0, 0.10, 0.15, 0.20, 0.35, 0.45, 1};
    ASSERT_EQ(stops.size(), 7);
    for (int i = 0; i < 7; ++i)
        EXPECT_NEAR(stops[i].first, expected[i], 1e-6) << i;
    EXPECT_EQ(stops[0].second, QColor(Qt::red));
    EXPECT_EQ(stops[2].second, QColor(Qt::yellow));
    EXPECT_EQ(stops[6].second, QColor(Qt::green));
}

bool isWindow(QRgb pixel) { return QColor(pixel) == QColor(QApplication::palette().color(QPalette::Window).rgb()); }
bool isBlue(QRgb pixel) { return qBlue(pixel) > 150 && qRed(pixel) < 90; }
bool isBlack(QRgb pixel) { return qGray(pixel) < 40; }

TEST_F(SimpleIndicatorsTest, PeakMeterShowsTheGradientUpToTheLevel)
{
    controllerSets("usr.vars.Int32", QorSim::CSimValue::int32(25));
    auto* vertical = bound<QorSimplePeakMeter>("usr.vars.Int32");
    vertical->setDirection(QorSimplePeakMeter::Vertical);
    vertical->resize(20, 100);
    auto* horizontal = new QorSimplePeakMeter(&proxy);
    horizontal->set_qor_node_name("usr.vars.Int32");
    // The proxy is already connected when the second meter is added, so the connections must be
    // refreshed to bind it.
    proxy.refresh_connections(true);
    ASSERT_TRUE(waitFor([&]() { return horizontal->isEnabled(); }));
    horizontal->resize(200, 20);
    // The pixel positions below rest on a level of 25 out of 100.
    ASSERT_EQ(vertical->getMaxValue(), 100);

    const QImage v = grabOf(vertical);
    for (int y = 0; y < 100; ++y) {
        // These rows are left out because black is drawn across the middle; row 50 is checked for
        // it below.
        if (y >= 48 && y <= 52)
            continue;
        const QRgb pixel = v.pixel(10, y);
        // A quarter of 100 rows fills from the bottom, so the edge is near row 75. Rows 74 to 76
        // and the last one stay unchecked to allow for rounding and the border.
        if (y <= 73) {
            EXPECT_TRUE(isWindow(pixel)) << y;
        } else if (y >= 77 && y <= 98) {
            EXPECT_TRUE(isBlue(pixel)) << y;
        }
    }
    EXPECT_TRUE(isBlack(v.pixel(10, 50)));

    const QImage h = grabOf(horizontal);
    for (int x = 0; x < 200; ++x) {
        // Row 4 runs above the black in the middle. The edge is near 200 / 4 = 50, so columns 48
        // to 51 are not judged.
        const QRgb pixel = h.pixel(x, 4);
        if (x >= 52) {
            EXPECT_TRUE(isWindow(pixel)) << x;
        } else if (x >= 1 && x <= 47) {
            EXPECT_TRUE(isBlue(pixel)) << x;
        }
    }
    EXPECT_TRUE(isBlack(h.pixel(100, 10)));

    // Unbound, the whole gradient shows.
    proxy.disconnectExternalController(ctrl);
    ASSERT_TRUE(waitFor([&]() { return !horizontal->isEnabled(); }));
    QorSimplePeakMeter unbound;
    unbound.resize(200, 20);
    const QImage u = grabOf(&unbound);
    EXPECT_TRUE(isBlue(u.pixel(10, 4)));
    // Without a level to cut it off, the gradient reaches its red end at the right.
    EXPECT_GT(qRed(u.pixel(195, 4)), 200);
    EXPECT_TRUE(isBlack(u.pixel(100, 10)));
}

// A minimum above the maximum is no usable range; meter and bar both fall back to the limits of
// int.
TEST_F(SimpleIndicatorsTest, InvertedNodeRangeGivesTheFull32BitRange)
{
    setRange("usr.vars.Int32", 10, 5);
    auto* meter = bound<QorSimplePeakMeter>("usr.vars.Int32");
    EXPECT_EQ(meter->getMinValue(), std::numeric_limits<int>::min());
    EXPECT_EQ(meter->getMaxValue(), std::numeric_limits<int>::max());
    auto* bar = new QorSimpleProgressBar(&proxy);
    bar->set_qor_node_name("usr.vars.Int32");
    proxy.refresh_connections(true);
    ASSERT_TRUE(waitFor([&]() { return bar->isEnabled(); }));
    EXPECT_EQ(bar->minimum(), std::numeric_limits<int>::min());
    EXPECT_EQ(bar->maximum(), std::numeric_limits<int>::max());
}

// Samples the middle of the LED, away from its rim; each call grabs anew and so shows the current
// state.
QColor centreOf(QWidget* led) { return grabOf(led).pixelColor(led->width() / 2, led->height() / 2); }
bool greenish(const QColor& c) { return c.green() > c.red() + 40 && c.green() > c.blue() + 40; }
bool reddish(const QColor& c) { return c.red() > c.green() + 40 && c.red() > c.blue() + 40; }
// Red and green must both exceed blue, which neither pure red nor pure green meets.
bool yellowish(const QColor& c) { return c.red() > c.blue() + 40 && c.green() > c.blue() + 40; }
bool greyish(const QColor& c) { return std::abs(c.red() - c.green()) < 25 && std::abs(c.green() - c.blue()) < 25; }

TEST_F(SimpleIndicatorsTest, LedShowsTheBooleanAndStaysEnabled)
{
    auto* led = bound<QorSimpleLed>("usr.vars.Bool");
    led->resize(32, 32);
    EXPECT_TRUE(led->isEnabled());
    EXPECT_TRUE(greenish(centreOf(led)));
    EXPECT_EQ(led->toolTip(), "usr.vars.Bool\nVAR:BOOLEAN");

    led->setTrueLedColor(QorSimpleLed::YELLOW_LED);
    // No wait is needed: the colour is a local property and the grab repaints the widget.
    EXPECT_TRUE(yellowish(centreOf(led)));
    led->resetTrueLedColor();

    controllerSets("usr.vars.Bool", QorSim::CSimValue::boolean(false));
    ASSERT_TRUE(waitFor([&]() { return reddish(centreOf(led)); }));

    // A right click opens no menu.
    QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(5, 5), led->mapToGlobal(QPoint(5, 5)));
    // sendEvent delivers at once; processing events afterwards lets a menu that opens late appear
    // before the check.
    QApplication::sendEvent(led, &menu);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);

    proxy.disconnectExternalController(ctrl);
    ASSERT_TRUE(waitFor([&]() { return greyish(centreOf(led)); }));
    // The LED signals the lost connection by its grey colour alone and does not become disabled
    // like the other displays here.
    EXPECT_TRUE(led->isEnabled());
}

TEST_F(SimpleIndicatorsTest, ProgressBarShowsPercentAndItsToolTips)
{
    setRange("usr.vars.Int32", 0, 200);
    controllerSets("usr.vars.Int32", QorSim::CSimValue::int32(150));
    auto* bar = bound<QorSimpleProgressBar>("usr.vars.Int32");
    ASSERT_TRUE(bar->isEnabled());
    EXPECT_EQ(bar->value(), 150);
    // 150 of 0..200 is 75 percent.
    EXPECT_EQ(bar->text(), "75%");
    // The tool tip built while binding has the type and three decimals; the next value update
    // replaces it with the shorter form awaited below.
    EXPECT_EQ(bar->toolTip(), "usr.vars.Int32\nVAR:INT32\nMin: 0.000\nMax: 200.000");

    // Sending the same value again is enough, since the update itself renews the tool tip.
    controllerSets("usr.vars.Int32", QorSim::CSimValue::int32(150));
    ASSERT_TRUE(waitFor([&]() { return bar->toolTip() == "usr.vars.Int32\nMin: 0\nMax: 200"; }))
        << bar->toolTip().toStdString();

    setRange("usr.vars.Int32", 0, 1000000);
    controllerSets("usr.vars.Int32", QorSim::CSimValue::int32(150));
    // Limits are printed with six significant digits, so 1000000, which has seven, turns into
    // 1e+06.
    ASSERT_TRUE(waitFor([&]() { return bar->toolTip() == "usr.vars.Int32\nMin: 0\nMax: 1e+06"; }))
        << bar->toolTip().toStdString();
}

} // namespace

/*
 * Checks the tick painter, the chart widget's layout, properties and axes, and the paint area the
 * axes are drawn in. The painter tests build a grid from a view centre and extent, draw it into a
 * QImage, and compare both the returned ticks and labels and single pixels. The chart tests work
 * on a chart that is not made visible; zooming its plot must update the grid and emit
 * gridDimensionsChanged within the call. One of them then draws the x axis with the painter and
 * compares it with a grab of the widget, which ties the two halves together.
 */
#include "QorWidgets/charts/ChartAxisPainter.h"
#include "QorWidgets/charts/ChartMaterialProperties.h"
#include "QorWidgets/charts/ChartPlotWidget.h"
#include "QorWidgets/charts/ChartWidget.h"
#include "QorWidgets/charts/CustomPaintWidget.h"
#include "QorWidgets/charts/ExtendedChartMaterialProperties.h"

#include <Qt3DRender/QCamera>
#include <Qt3DRender/QMaterial>

#include <QApplication>
#include <QFontDatabase>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QMetaProperty>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <functional>

namespace {

// Reference size in pixels and the label spacing derived from it, 1080 * 0.065 = 70.2 px. The
// camera test applies the same factor to the chart's own referenceSize().
constexpr int R1080 = 1080;
constexpr double Spacing1080 = R1080 * 0.065;

QFont labelFont()
{
    // A pixel size, unlike a point size, does not depend on the screen's DPI, so the label metrics
    // stay the same.
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(12);
    return font;
}

// Counts pixels that are not white in a rectangle of the image.
int inkIn(const QImage& image, const QRect& rect)
{
    // Clipping keeps pixelColor() inside the image. If the rectangle lies wholly outside, the
    // intersection is empty, the loops do not run and the result is 0.
    int count = 0;
    const QRect r = rect.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            count += image.pixelColor(x, y) != Qt::white ? 1 : 0;
    return count;
}

// A chart whose protected helpers the tests call.
class InspectedChart : public CChartWidget
{
public:
    using CChartWidget::floatToString;
};

TEST(ChartWidgetTest, FloatToStringIsAlwaysTheCLocale)
{
    // A default-constructed QLocale copies the current default. It is kept because setDefault()
    // acts on the whole process and would carry over into later tests.
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // With decimals at -1 the text has as many digits as the value needs: 3.0 gives "3" and 0.125
    // stays "0.125". From 0 upwards the count is fixed, so 12.0 with 2 gives "12.00" and 1234.4
    // with 0 gives "1234". German would use a decimal comma instead of the point.
    const struct
    {
        double value;
        int decimals;
        const char* text;
    } cases[] = {{2.5, -1, "2.5"}, {3.0, -1, "3"}, {12.0, 2, "12.00"}, {-0.5, 1, "-0.5"}, {100.0, -1, "100"},
                 {0.125, -1, "0.125"}, {1234.4, 0, "1234"}};
    for (const auto& c : cases)
        EXPECT_EQ(InspectedChart::floatToString(c.value, c.decimals).toStdString(), c.text) << c.value;
    // This is reached even when a case fails, because EXPECT, unlike ASSERT, does not leave the
    // function.
    QLocale::setDefault(previous);
}

TEST(ChartAxisPainterTest, XAxisLabelsEveryTwentySkippingTheEnds)
{
    // The view is centred on 50 with extent 100, so x runs from 0 to 100 over 500 px, 5 px per
    // unit. The steps are in axis units and the painter divides them further: labels every 10
    // would be 50 px apart, less than the 70.2 px wanted, so they come every 20, or 100 px.
    const CChartAxisGrid grid = CChartAxisPainter::gridFor(50, 0.5, 100, 1, 500, 300, Spacing1080);
    EXPECT_FLOAT_EQ(grid.majorStepX, 100.0f);
    EXPECT_FLOAT_EQ(grid.minorStepX, 10.0f);
    EXPECT_FLOAT_EQ(grid.firstMajorX, 0.0f);
    QImage image(500, 60, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    const QFont font = labelFont();
    const CChartAxisPaintResult result =
        CChartAxisPainter::paintXAxis(&painter, image.rect(), grid, R1080, Spacing1080, Qt::black, font);
    painter.end();

    // The ticks 0, 20, 40, 60, 80 and 100 count as labelled, although the two ends get no text
    // below.
    ASSERT_EQ(result.labelledTicks.size(), 6);
    QStringList texts;
    const QFontMetricsF metrics(font);
    for (const auto& label : result.labels) {
        texts << label.first;
        // Centred under its tick.
        const double px = label.first.toDouble() * 5.0;
        // The label position is the top left corner of the text, so half its width is added to
        // reach the centre. The tolerance of 1 px allows for whole-pixel positions.
        EXPECT_NEAR(label.second.x() + metrics.horizontalAdvance(label.first) / 2.0, px, 1.0) << label.first.toStdString();
        // The major tick length is 1080 * 0.01 = 10.8 px; with 1 and 3 px added that is 14.8, cut
        // to 14.
        EXPECT_EQ(label.second.y(), int(R1080 * 0.01 + 1 + 3));
        EXPECT_GT(inkIn(image, QRect(label.second, metrics.size(0, label.first).toSize())), 0);
    }
    EXPECT_EQ(texts, QStringList({"20", "40", "60", "80"}));
    // The axis line on the top edge; major ticks reach 11 px, minor ones 8.
    EXPECT_EQ(image.pixelColor(250, 0), Qt::black);
    // Row 7 is crossed by minor and major ticks, row 10 by major ones alone. The loop stops before
    // 100, whose pixel 500 would lie outside the 500 px wide image.
    for (int v = 10; v < 100; v += 10) {
        const int px = v * 5;
        const bool major = v % 20 == 0;
        EXPECT_EQ(image.pixelColor(px, 7), Qt::black) << v;
        EXPECT_EQ(image.pixelColor(px, 10) == Qt::black, major) << v;
    }
    // Pixel 25 is value 5, halfway between two minor ticks, and must stay background.
    EXPECT_EQ(image.pixelColor(25, 5), Qt::white);
}

TEST(ChartAxisPainterTest, YAxisLabelsFiftyCentredOnItsTick)
{
    // The y range 0 to 100 over 300 px gives 3 px per unit. Labels every 20 would be 60 px apart,
    // below the 70.2 px spacing, so they come every 50, which is 150 px.
    const CChartAxisGrid grid = CChartAxisPainter::gridFor(0.5, 50, 1, 100, 500, 300, Spacing1080);
    EXPECT_FLOAT_EQ(grid.majorStepY, 100.0f);
    QImage image(86, 300, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    const QFont font = labelFont();
    const CChartAxisPaintResult result =
        CChartAxisPainter::paintYAxis(&painter, image.rect(), grid, R1080, Spacing1080, Qt::black, font);
    painter.end();
    const QFontMetricsF metrics(font);
    EXPECT_EQ(result.labelledTicks, QList<double>({0.0, 50.0, 100.0}));
    ASSERT_EQ(result.labels.size(), 1);
    EXPECT_EQ(result.labels.at(0).first, "50");
    // Ticks run to the left from the axis line in column 85, so a major one ends at 85 - 10.8 =
    // 74.2. The text ends 3 px before that and is centred on row 149, the middle of the image.
    const double majorEnd = 85 - R1080 * 0.01;
    EXPECT_EQ(result.labels.at(0).second,
              QPoint(int(majorEnd - 3 - metrics.horizontalAdvance("50")), int(149 - metrics.height() / 2)));
    // Tick at py 149 from the right edge, the axis line on the right edge.
    EXPECT_EQ(image.pixelColor(80, 149), Qt::black);
    EXPECT_EQ(image.pixelColor(85, 10), Qt::black);
    EXPECT_GT(inkIn(image, QRect(result.labels.at(0).second, metrics.size(0, "50").toSize())), 0);
}

TEST(ChartAxisPainterTest, FloatStepsCanDropTheUpperTick)
{
    // The view runs from -1 to 1 at 150 px per unit, so labels 0.5 apart are 75 px apart. The
    // expected list stops at 0.5, because steps added up in float need not land on the upper edge
    // of 1.0.
    const CChartAxisGrid grid = CChartAxisPainter::gridFor(0, 0, 1, 2, 500, 300, Spacing1080);
    QImage image(86, 300, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    const CChartAxisPaintResult result =
        CChartAxisPainter::paintYAxis(&painter, image.rect(), grid, R1080, Spacing1080, Qt::black, labelFont());
    painter.end();
    const QList<double> expected = {-1.0, -0.5, 0.0, 0.5};
    // The sizes must match before the loop, which indexes both lists. The values are compared with
    // a tolerance because they come from float steps.
    ASSERT_EQ(result.labelledTicks.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(result.labelledTicks.at(i), expected.at(i), 1e-6);
    QStringList texts;
    for (const auto& label : result.labels)
        texts << label.first;
    EXPECT_TRUE(texts.contains("-0.5"));
}

TEST(ChartAxisPainterTest, DegenerateRangesDrawNothingAndEnd)
{
    QImage image(100, 40, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    // Each case defeats a plain loop over ticks: an extent of 0 gives no step, comparisons with
    // NaN are false, and infinity has no end. Near 1e20 neighbouring doubles are 16384 apart, so
    // adding a step derived from 1e-3 changes nothing and the loop would not advance.
    const struct
    {
        double centre;
        double extent;
    } cases[] = {{0, 0}, {1e20, 1e-3}, {0, std::nan("")}, {0, std::numeric_limits<double>::infinity()}};
    for (const auto& c : cases) {
        const CChartAxisGrid grid = CChartAxisPainter::gridFor(c.centre, 0, c.extent, 1, 100, 40, Spacing1080);
        const CChartAxisPaintResult result =
            CChartAxisPainter::paintXAxis(&painter, image.rect(), grid, R1080, Spacing1080, Qt::black, labelFont());
        // Coming back from the call is already part of the check. The limit of 20 then rules out a
        // long run of ticks without fixing the exact number.
        EXPECT_LE(result.labelledTicks.size(), 20) << c.centre << " " << c.extent;
    }
}

TEST(ChartWidgetTest, LayoutFollowsTheShownParts)
{
    CChartWidget chart;
    const int r = chart.referenceSize();
    auto* title = chart.findChild<QLabel*>();
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text(), "Chart title");
    EXPECT_EQ(title->minimumHeight(), int(r * double(0.05f)));
    QWidget* container = chart.findChild<QWidget*>("PlotWidgetContainer");
    ASSERT_NE(container, nullptr);
    EXPECT_EQ(chart.focusProxy(), container);
    EXPECT_EQ(container->focusPolicy(), Qt::StrongFocus);
    EXPECT_EQ(chart.focusPolicy(), Qt::StrongFocus);

    // Not shown: an exposed plot window without OpenGL leaves Qt3D's backend
    // nodes behind, which the sanitizer build reports.
    const auto visible = [](QWidget* widget) { return !widget->isHidden(); };
    const auto strips = [&]() {
        // Top, left, right, bottom, in creation order.
        QList<QFrame*> frames;
        for (QFrame* frame : chart.findChildren<QFrame*>(QString(), Qt::FindDirectChildrenOnly)) {
            // QLabel and other children derive from QFrame too, so findChildren() returns them as
            // well. Comparing the class name leaves just the plain frames used as edge strips.
            if (QString(frame->metaObject()->className()) == "QFrame")
                frames << frame;
        }
        return frames;
    };
    ASSERT_EQ(strips().size(), 4);
    QFrame* top = strips().at(0);
    QFrame* left = strips().at(1);
    QFrame* right = strips().at(2);
    QFrame* bottom = strips().at(3);
    // The factor is a float widened to double, and the expectation repeats this because the cut to
    // int can depend on it: for a reference size of 1000, 0.015f gives 14.9999997 and so 14, where
    // 0.015 gives 15.
    EXPECT_EQ(top->minimumHeight(), int(r * double(0.015f)));
    // The helper asks isHidden(), because isVisible() is false for all children of a window that
    // has not been shown.
    EXPECT_FALSE(visible(top));
    EXPECT_FALSE(visible(left));
    EXPECT_TRUE(visible(right));
    EXPECT_FALSE(visible(bottom));

    // The top strip takes the place of the title, so the two swap.
    chart.setChartTitleShow(false);
    EXPECT_TRUE(visible(top));
    EXPECT_FALSE(visible(title));
    // The bottom strip needs both the x axis and its title switched off. Without the title alone
    // it stays hidden, without both it appears, and bringing the title back hides it again. The
    // left strip below follows the same rule, with the two switched off in the other order.
    chart.setXAxisTitleShow(false);
    EXPECT_FALSE(visible(bottom));
    chart.setXAxisShow(false);
    EXPECT_TRUE(visible(bottom));
    chart.setXAxisTitleShow(true);
    EXPECT_FALSE(visible(bottom));
    chart.setYAxisShow(false);
    EXPECT_FALSE(visible(left));
    chart.setYAxisTitleShow(false);
    EXPECT_TRUE(visible(left));
}

// One row per property: a value to set and, where it reaches layer 0's
// material, what the material reports afterwards.
struct PropertyCase
{
    const char* name;
    QVariant value;
    std::function<QVariant(CChartWidget&)> fromMaterial;
};

IChartMaterialProperties* plain(CChartWidget& chart)
{
    // qobject_cast gives null when the material does not implement the interface. The callers
    // dereference the result unchecked, so layer 0 must exist and have a material of a fitting
    // kind.
    return qobject_cast<IChartMaterialProperties*>(static_cast<QObject*>(chart.plotWidget()->material(0)));
}

IExtendedChartMaterialProperties* extended(CChartWidget& chart)
{
    // Symbol radius and channel styles are read through this interface, line width and colours
    // through the plain one.
    return qobject_cast<IExtendedChartMaterialProperties*>(static_cast<QObject*>(chart.plotWidget()->material(0)));
}

TEST(ChartWidgetTest, EveryPropertyReadsBackWhatWasSet)
{
    QFont font(QStringLiteral("Liberation Serif"), 17);
    // fromValue() keeps the enum's own type in the variant, which the comparison below relies on
    // to recognise a style.
    const auto style = [](CChartPlotMaterial::ESampleStyle s) { return QVariant::fromValue(s); };
    // Each value has to differ from the chart's default, because the loop below first checks that
    // the property does not hold it yet. A new property of the chart needs a row here, or the
    // coverage check fails.
    const std::vector<PropertyCase> cases = {
        {"chartTitleShow", false, {}},
        {"chartTitleHeight", 0.1, {}},
        {"chartTitleString", QString("Focus"), {}},
        {"chartTitleFont", font, {}},
        {"xAxisTitleShow", false, {}},
        {"xAxisTitleHeight", 0.04, {}},
        {"xAxisTitleString", QString("x / mm"), {}},
        {"xAxisTitleFont", font, {}},
        {"xAxisShow", false, {}},
        {"xAxisHeight", 0.06, {}},
        {"xAxisFont", font, {}},
        {"xAxisTicColor", QColor(Qt::red), {}},
        {"yAxisTitleShow", false, {}},
        {"yAxisTitleWidth", 0.05, {}},
        {"yAxisTitleString", QString("z / µm"), {}},
        {"yAxisTitleFont", font, {}},
        {"yAxisShow", false, {}},
        {"yAxisWidth", 0.1, {}},
        {"yAxisFont", font, {}},
        {"yAxisTicColor", QColor(Qt::blue), {}},
        {"borderSize", 0.02, {}},
        {"plotAreaBackgroundColor", QColor(Qt::yellow), {}},
        {"plotAreaBorderColor", QColor(Qt::green), {}},
        {"plotAreaBorderShow", false, {}},
        {"symbolRadius", 4.5, [](CChartWidget& c) { return QVariant(double(extended(c)->symbolRadius())); }},
        {"lineWidth", 2.5, [](CChartWidget& c) { return QVariant(double(plain(c)->lineWidth())); }},
        {"channel1Color", QColor(Qt::cyan), [](CChartWidget& c) { return QVariant(plain(c)->channel1Color()); }},
        {"channel1Style", style(CChartPlotMaterial::Circle),
         [](CChartWidget& c) { return QVariant::fromValue(CChartPlotMaterial::ESampleStyle(extended(c)->channel1Style())); }},
        {"channel2Color", QColor(Qt::magenta), [](CChartWidget& c) { return QVariant(plain(c)->channel2Color()); }},
        {"channel2Style", style(CChartPlotMaterial::Square),
         [](CChartWidget& c) { return QVariant::fromValue(CChartPlotMaterial::ESampleStyle(extended(c)->channel2Style())); }},
        {"channel3Color", QColor(Qt::darkCyan), [](CChartWidget& c) { return QVariant(plain(c)->channel3Color()); }},
        {"channel3Style", style(CChartPlotMaterial::Triangle),
         [](CChartWidget& c) { return QVariant::fromValue(CChartPlotMaterial::ESampleStyle(extended(c)->channel3Style())); }},
    };
    CChartWidget chart;
    // The table covers every property the chart declares (subareasShow below).
    const QMetaObject* meta = chart.metaObject();
    // Starting at propertyOffset() leaves out the properties inherited from QWidget and QObject.
    for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
        const QString name = meta->property(i).name();
        EXPECT_TRUE(name == "subareasShow" || std::any_of(cases.begin(), cases.end(), [&](const PropertyCase& c) {
                        return name == c.name;
                    })) << name.toStdString();
    }
    // Styles compare as their numbers, fonts by their description.
    const auto same = [](const QVariant& a, const QVariant& b) {
        if (a.userType() == qMetaTypeId<CChartPlotMaterial::ESampleStyle>())
            return a.toInt() == b.toInt();
        if (a.userType() == QMetaType::QFont)
            return a.value<QFont>().toString() == b.value<QFont>().toString();
        return a == b;
    };
    for (const PropertyCase& c : cases) {
        SCOPED_TRACE(c.name);
        // For an undeclared name, setProperty() would add a dynamic property that reads back
        // whatever was set, so the name is checked first.
        ASSERT_GE(meta->indexOfProperty(c.name), 0);
        EXPECT_FALSE(same(chart.property(c.name), c.value));
        ASSERT_TRUE(chart.setProperty(c.name, c.value));
        EXPECT_TRUE(same(chart.property(c.name), c.value)) << chart.property(c.name).toString().toStdString();
        // An empty std::function tests as false; those rows are checked through the property
        // alone.
        if (c.fromMaterial) {
            EXPECT_TRUE(same(c.fromMaterial(chart), c.value));
        }
    }
    // Outside Designer the sub-areas are never outlined.
    chart.setSubareasShow(true);
    EXPECT_FALSE(chart.subareasShow());
    for (QFrame* frame : chart.findChildren<QFrame*>(QString(), Qt::FindDirectChildrenOnly))
        EXPECT_EQ(frame->frameShape(), QFrame::NoFrame);
}

TEST(ChartWidgetTest, FastLayerZeroHasNoStylesAndEmptyPlotNoAxisUpdate)
{
    CChartWidget chart;
    CChartPlotWidget* plot = chart.plotWidget();
    plot->removeDataLayer(0);
    // The spy is created after the layer is removed, so the count covers the zoom calls alone.
    QSignalSpy grids(&chart, &CChartWidget::gridDimensionsChanged);
    // Without any layer the axes keep their grid.
    plot->zoomTo(QVector2D(0, 0), QVector2D(100, 100));
    EXPECT_EQ(grids.count(), 0);
    EXPECT_FLOAT_EQ(chart.grid().firstMajorX, 0.5f);

    plot->appendFastDataLayer();
    // A fast layer keeps colours but no styles: the call is accepted, yet the style still reads
    // Line and the symbol radius 1.0, while the colour set next is read back.
    chart.setChannel2Style(CChartPlotMaterial::Circle);
    EXPECT_EQ(chart.channel2Style(), CChartPlotMaterial::Line);
    EXPECT_DOUBLE_EQ(chart.symbolRadius(), 1.0);
    chart.setChannel2Color(Qt::red);
    EXPECT_EQ(chart.channel2Color(), QColor(Qt::red));
    plot->zoomTo(QVector2D(0, 0), QVector2D(100, 100));
    EXPECT_EQ(grids.count(), 1);
    EXPECT_DOUBLE_EQ(chart.grid().xMaximum, 100.0);
}

TEST(ChartWidgetTest, AxesFollowTheCameraAtOnce)
{
    CChartWidget chart;
    // The same font is used for the expected image at the end; a different one would change the
    // label pixels.
    chart.setXAxisFont(labelFont());
    chart.resize(700, 500);
    // A window that is not shown gets no layout pass by itself, so the sizes are computed here.
    // Without a plot width the zoom could not be turned into a useful grid.
    chart.layout()->activate();
    ASSERT_GT(chart.plotWidget()->width(), 0);
    QSignalSpy grids(&chart, &CChartWidget::gridDimensionsChanged);
    chart.plotWidget()->zoomTo(QVector2D(0, -1), QVector2D(100, 1));
    // The count is taken before any event is processed, which proves that the grid follows within
    // zoomTo() itself.
    ASSERT_EQ(grids.count(), 1);
    EXPECT_EQ(grids.at(0).at(0).value<QObject*>(), &chart);
    EXPECT_DOUBLE_EQ(chart.grid().xMinimum, 0.0);
    EXPECT_DOUBLE_EQ(chart.grid().xMaximum, 100.0);
    EXPECT_DOUBLE_EQ(chart.grid().yMinimum, -1.0);
    QCoreApplication::processEvents();

    // The x-axis area shows what the axis function draws for that grid.
    CCustomPaintWidget* xAxis = nullptr;
    for (CCustomPaintWidget* area : chart.findChildren<CCustomPaintWidget*>()) {
        // The x-axis area is the one wider than it is tall; the y-axis area is upright.
        if (area->width() > area->height())
            xAxis = area;
    }
    ASSERT_NE(xAxis, nullptr);
    // QImage comparison needs equal formats, so the grab is converted to the format of the
    // expected image.
    const QImage shown = xAxis->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QImage expected(xAxis->size(), QImage::Format_RGB32);
    expected.fill(xAxis->palette().color(QPalette::Window));
    QPainter painter(&expected);
    CChartAxisPainter::paintXAxis(&painter, expected.rect(), chart.grid(), chart.referenceSize(),
                                  chart.referenceSize() * 0.065, Qt::black, labelFont());
    painter.end();
    EXPECT_EQ(shown, expected);
    // The corner lies on the axis line along the top edge. If it had the background colour, two
    // blank images would have passed the comparison above.
    EXPECT_NE(shown.pixelColor(0, 0), xAxis->palette().color(QPalette::Window));
}

TEST(CustomPaintWidgetTest, ListenersDrawInsideTheFrame)
{
    CCustomPaintWidget widget;
    widget.setFrameStyle(QFrame::Box | QFrame::Plain);
    widget.resize(60, 40);
    widget.setAutoFillBackground(true);
    // Fixed colours make the pixel checks independent of the desktop style. A plain box frame is
    // drawn in WindowText, and the auto-filled background uses Window.
    QPalette palette = widget.palette();
    palette.setColor(QPalette::Window, Qt::white);
    palette.setColor(QPalette::WindowText, Qt::black);
    widget.setPalette(palette);
    // This first grab has no listener connected and shows the widget drawing its frame and
    // background by itself.
    const QImage frameOnly = widget.grab().toImage();
    EXPECT_EQ(frameOnly.pixelColor(0, 0), Qt::black);
    EXPECT_EQ(frameOnly.pixelColor(30, 20), Qt::white);

    QWidget* sender = nullptr;
    QObject::connect(&widget, &CCustomPaintWidget::paint, [&](QWidget* from, QPainter* painter) {
        sender = from;
        // The fill covers x 20 to 39 and y 10 to 29, so (30, 20) turns red while (5, 5) stays
        // background and (0, 0) stays frame.
        painter->fillRect(QRect(20, 10, 20, 20), Qt::red);
    });
    // grab() paints the widget before it returns, so the listener has run and sender is set by the
    // next line.
    const QImage drawn = widget.grab().toImage();
    EXPECT_EQ(sender, &widget);
    EXPECT_EQ(drawn.pixelColor(30, 20), QColor(Qt::red));
    EXPECT_EQ(drawn.pixelColor(0, 0), Qt::black);
    EXPECT_EQ(drawn.pixelColor(5, 5), Qt::white);
}

} // namespace

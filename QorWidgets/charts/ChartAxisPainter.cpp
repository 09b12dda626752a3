/*
 * Turns a chart's visible range into ticks at power-of-ten steps with number labels, and draws
 * them with QPainter. gridFor() derives bounds, steps and first major ticks; both paint methods
 * take that grid, ask labelRhythm() which ticks get a label, walk the ticks through forEachTick(),
 * and place the text in a second pass once the labelled values are known. No state is kept between
 * calls, so the grid has to be built again when the range or the plot size changes.
 */
#include "QorWidgets/charts/ChartAxisPainter.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QRegularExpression>
#include <QStaticText>

#include <cmath>
#include <limits>

namespace {

constexpr double kFloatEpsilon = 1.1920929e-7;
constexpr double kDoubleEpsilon = 2.220446e-16;
// Tick lengths scale with the reference size: at 500 a major x tick ends at 500 * 0.01 + 1 = 6 and
// a minor one at 4.3.
constexpr double kMajorTickFraction = 0.01;
constexpr double kMinorTickFraction = 0.0066;
// A range of more ticks than this is not drawn tick by tick (it could not be
// seen anyway); it only arises from degenerate ranges.
constexpr int kMaximumTicks = 100000;

// Takes the data length covered by labelSpacing pixels and rounds it up to a power of ten. An
// extent of 10 on 400 pixels with spacing 80 gives 2, hence a step of 10. A zero extent gives a
// step of 0, which firstMajor() and the paint methods catch.
float powerOfTenStep(double extent, double labelSpacing, double pixels)
{
    return float(std::pow(10.0, std::ceil(std::log10(std::fabs(extent * labelSpacing / pixels)))));
}

// Every k-th minor tick carries a label; decimals enough for step / n.
void labelRhythm(float majorStep, double scale, double labelSpacing, double fractionEpsilon, int& k, int& decimals)
{
    // Pixels per major step. With spacing 80, 500 pixels gives k = 2 (labels 100 pixels apart),
    // 400 gives k = 5 (200 apart), and 150 gives k = 10, a label per major step.
    const double period = double(majorStep) * scale;
    int n = 1;
    if (period / 5.0 > labelSpacing)
        n = 2;
    else if (period * 0.5 > labelSpacing)
        n = 5;
    double whole = 0.0;
    const double fraction = std::modf(double(majorStep) / n, &whole);
    // A step of 1 with n = 2 leaves the fraction 0.5, and log10(2) rounds up to one decimal. The
    // epsilon test also keeps 1 / fraction from dividing by zero.
    decimals = fraction > fractionEpsilon ? int(std::ceil(std::log10(1.0 / fraction))) : 0;
    k = n == 1 ? 10 : n;
}

// The ticks from one major step below the first major up to the maximum,
// accumulated in float steps as the axis always has; calls tick(value, major).
template <class Tick>
void forEachTick(float firstMajor, float majorStep, float minorStep, double minimum, double maximum, int k, Tick tick)
{
    // Starting one major step early covers the minor ticks before the first major and keeps i
    // aligned with it. For minimum 3 and steps 10 and 1 it starts at 0, skips 0 to 2, and with k =
    // 5 labels 5 and 10.
    double v = double(firstMajor) - double(majorStep);
    const double expected = (maximum - v) / double(minorStep);
    // The extra 2 leaves room for rounding in the accumulated steps. A zero or NaN step makes
    // expected non-finite, so the loop ends after at most one pass.
    const int limit = std::isfinite(expected) && expected < kMaximumTicks ? int(expected) + 2 : 0;
    for (int i = 0; v <= maximum && i <= limit; ++i) {
        if (v >= minimum)
            tick(v, i % k == 0);
        // Far from zero a small step can vanish in rounding; without this check the same tick
        // would be repeated up to the limit.
        const double next = v + double(minorStep);
        if (next == v)
            break;
        v = next;
    }
}

} // namespace

float CChartAxisPainter::firstMajor(double minimum, float step)
{
    // Written as a negated comparison so that a NaN step is rejected too.
    if (!(step > 0.0f) || !std::isfinite(step) || !std::isfinite(minimum))
        return 0.0f;
    // The smallest multiple of the step not below the minimum, found at once
    // rather than by stepping there from 0.
    double value = std::ceil(minimum / double(step)) * double(step);
    // Rounding in the division can push ceil() one multiple too far; this takes it back. Normally
    // it does nothing: minimum 3 and step 10 give 10, and 0 is below 3.
    if (value - double(step) >= minimum)
        value -= double(step);
    return float(value);
}

CChartAxisGrid CChartAxisPainter::gridFor(double centreX, double centreY, double width, double height, int plotWidth,
                                          int plotHeight, double labelSpacing)
{
    CChartAxisGrid grid;
    grid.xMinimum = centreX - width / 2.0;
    grid.xMaximum = centreX + width / 2.0;
    grid.yMinimum = centreY - height / 2.0;
    grid.yMaximum = centreY + height / 2.0;
    grid.majorStepX = powerOfTenStep(width, labelSpacing, plotWidth);
    // Half the spacing lets y ticks sit closer: an extent of 10 on 400 pixels with spacing 80
    // gives step 1 here but 10 for x.
    grid.majorStepY = powerOfTenStep(height, labelSpacing * 0.5, plotHeight);
    grid.minorStepX = grid.majorStepX * 0.1f;
    grid.minorStepY = grid.majorStepY * 0.1f;
    grid.firstMajorX = firstMajor(grid.xMinimum, grid.majorStepX);
    grid.firstMajorY = firstMajor(grid.yMinimum, grid.majorStepY);
    return grid;
}

CChartAxisPaintResult CChartAxisPainter::paintXAxis(QPainter* painter, const QRect& rect, const CChartAxisGrid& grid,
                                                    int referenceSize, double labelSpacing, const QColor& tickColor,
                                                    const QFont& font)
{
    CChartAxisPaintResult result;
    const double range = std::fabs(grid.xMaximum - grid.xMinimum);
    // An empty result means nothing was drawn. The negated tests also stop NaN ranges and steps.
    if (!painter || !(range > kFloatEpsilon) || !(std::fabs(grid.minorStepX) > kFloatEpsilon))
        return result;
    const double w = rect.width();
    painter->setPen(QPen(tickColor, 1));
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->drawLine(rect.left(), rect.top(), rect.right(), rect.top());

    const double scale = w / range;
    const double majorLength = referenceSize * kMajorTickFraction + 1.0;
    const double minorLength = referenceSize * kMinorTickFraction + 1.0;
    int k = 10;
    int decimals = 0;
    labelRhythm(grid.majorStepX, scale, labelSpacing, kDoubleEpsilon, k, decimals);
    // Tick and label positions count from the painter's x = 0, while the base line follows rect,
    // so the two line up when rect starts at the origin.
    forEachTick(grid.firstMajorX, grid.majorStepX, grid.minorStepX, grid.xMinimum, grid.xMaximum, k,
                [&](double v, bool major) {
                    const double px = (v - grid.xMinimum) * scale;
                    if (major)
                        result.labelledTicks << v;
                    painter->drawLine(QPointF(px, 1.0), QPointF(px, major ? majorLength : minorLength));
                });

    // Lines are drawn without antialiasing to stay crisp; it is switched on for the text.
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setRenderHint(QPainter::TextAntialiasing, true);
    painter->setFont(font);
    const QFontMetricsF metrics(font);
    for (int j = 0; j < result.labelledTicks.size(); ++j) {
        const double v = result.labelledTicks.at(j);
        const QString text = floatToString(v, decimals);
        const double tw = metrics.horizontalAdvance(text);
        const double px = (v - grid.xMinimum) * scale;
        const bool first = j == 0;
        const bool last = j == result.labelledTicks.size() - 1;
        // The first label is dropped if its left half would start before pixel 0: a 30 pixel text
        // centred at 10 needs 15. Its tick stays, both drawn and in labelledTicks.
        if (first && tw / 2.0 > px)
            continue;
        // A single label counts as the first, so it is not tested against the right edge.
        if (last && !first && tw / 2.0 + px > w)
            continue;
        const QPoint at(int(px - tw / 2.0), int(majorLength + 3.0));
        painter->drawStaticText(at, QStaticText(text));
        result.labels << qMakePair(text, at);
    }
    return result;
}

CChartAxisPaintResult CChartAxisPainter::paintYAxis(QPainter* painter, const QRect& rect, const CChartAxisGrid& grid,
                                                    int referenceSize, double labelSpacing, const QColor& tickColor,
                                                    const QFont& font)
{
    CChartAxisPaintResult result;
    const double range = std::fabs(grid.yMaximum - grid.yMinimum);
    if (!(range > kFloatEpsilon) || !(std::fabs(grid.minorStepY) > kFloatEpsilon))
        return result;
    const double h = rect.height() - 1;
    const double right = rect.width() - 1;
    if (painter) {
        painter->setPen(QPen(tickColor, 1));
        painter->setRenderHint(QPainter::Antialiasing, false);
        painter->drawLine(rect.right(), rect.bottom(), rect.right(), rect.top());
    }

    // Pixel rows grow downwards, so values are subtracted from the bottom row. At height 200 and
    // range 0 to 10 the scale is 20: value 0 lands on row 199 and value 5 on row 99.
    const double scale = (h + 1.0) / range;
    const double majorEnd = right - referenceSize * kMajorTickFraction;
    const double minorEnd = right - referenceSize * kMinorTickFraction;
    int k = 10;
    int decimals = 0;
    labelRhythm(grid.majorStepY, scale, labelSpacing, kFloatEpsilon, k, decimals);
    forEachTick(grid.firstMajorY, grid.majorStepY, grid.minorStepY, grid.yMinimum, grid.yMaximum, k,
                [&](double v, bool major) {
                    const double py = h - (v - grid.yMinimum) * scale;
                    if (major)
                        result.labelledTicks << v;
                    if (painter)
                        painter->drawLine(QPointF(right, py), QPointF(major ? majorEnd : minorEnd, py));
                });

    if (painter) {
        painter->setRenderHint(QPainter::Antialiasing, true);
        painter->setRenderHint(QPainter::TextAntialiasing, true);
        painter->setFont(font);
    }
    const QFontMetricsF metrics(font);
    const double th = metrics.height();
    for (int j = 0; j < result.labelledTicks.size(); ++j) {
        const double v = result.labelledTicks.at(j);
        const QString text = floatToString(v, decimals);
        const double tw = metrics.horizontalAdvance(text);
        const double py = h - (v - grid.yMinimum) * scale;
        const bool first = j == 0;
        const bool last = j == result.labelledTicks.size() - 1;
        // The lowest value comes first, so the first label is checked against the bottom edge and
        // the last against the top.
        if (first && th / 2.0 + py > h + 1.0)
            continue;
        if (last && !first && th / 2.0 > py)
            continue;
        // Right-aligned: the text ends 3 pixels left of the major ticks, whatever its width.
        const QPoint at(int(majorEnd - 3.0 - tw), int(py - th / 2.0));
        if (painter)
            painter->drawStaticText(at, QStaticText(text));
        result.labels << qMakePair(text, at);
    }
    return result;
}

QString CChartAxisPainter::floatToString(double value, int decimals)
{
    if (decimals >= 0)
        return QStringLiteral("%1").arg(value, 0, 'f', decimals);
    // Runs on text with six decimals, so it cannot eat zeros of the integer part: 2.500000 becomes
    // 2.5 and 10.000000 becomes 10.
    static const QRegularExpression trailingZeros(QStringLiteral("\\.?0*$"));
    return QStringLiteral("%1").arg(value, 0, 'f', 6).remove(trailingZeros);
}

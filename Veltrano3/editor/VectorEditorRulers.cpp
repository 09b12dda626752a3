/*
 * Works out where a ruler's ticks and labels go and paints the horizontal ruler, the vertical
 * ruler and the corner between them. Both rulers fill the background, ask marks() for positions in
 * pixels from the start of the range, then draw ticks, labels and the unit. The vertical ruler
 * passes its range from bottom to top and flips the positions while painting. No state is kept
 * between calls, and each paint function restores the painter.
 */
#include "Veltrano3/editor/VectorEditorRulers.h"

#include <QFontMetrics>
#include <QLocale>
#include <QPainter>
#include <QPalette>
#include <QRect>

#include <algorithm>
#include <cmath>

namespace VectorEditorRulers {

namespace {

// Drawn at the right end of the horizontal ruler and the bottom of the vertical one; the nearest
// label must leave it room.
const QString Unit = QStringLiteral("mm");

// Also turns away NaN and infinity, which a plain comparison with zero would not do for infinity.
bool positiveAndFinite(double value)
{
    return std::isfinite(value) && value > 0.0;
}

QString labelText(double value, int decimals)
{
    // Uses the default locale's decimal separator but no grouping, so 12500 stays "12500".
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(value, 'f', decimals);
}

void line(QPainter* painter, int x1, int y1, int x2, int y2)
{
    painter->drawLine(x1, y1, x2, y2);
}

// The ruler's background and its one-pixel bevel.
void paintBackground(QPainter* painter, const QRect& area, const QPalette& palette, bool horizontal)
{
    const int x0 = area.x();
    const int y0 = area.y();
    const int w = area.width();
    const int h = area.height();
    // Without antialiasing the bevel lines stay one sharp pixel wide.
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->fillRect(area, palette.color(QPalette::Window));
    painter->setPen(palette.color(QPalette::Dark));
    if (horizontal) {
        line(painter, x0, y0, x0 + w, y0);
        line(painter, x0 + w, y0, x0 + w, y0 + h);
        line(painter, x0, y0 + h - 1, x0 + w - 1, y0 + h - 1);
        painter->setPen(palette.color(QPalette::Light));
        line(painter, x0, y0 + 1, x0 + w - 1, y0 + 1);
        line(painter, x0, y0 + h, x0 + w, y0 + h);
    } else {
        line(painter, x0, y0, x0, y0 + h);
        line(painter, x0, y0 + h, x0 + w, y0 + h);
        line(painter, x0 + w - 1, y0, x0 + w - 1, y0 + h - 1);
        painter->setPen(palette.color(QPalette::Light));
        line(painter, x0 + 1, y0, x0 + 1, y0 + h - 1);
        line(painter, x0 + w, y0, x0 + w, y0 + h);
    }
}

void prepareTicks(QPainter* painter, const QPalette& palette)
{
    painter->setPen(QPen(palette.color(QPalette::Shadow), 1));
    // Tick positions are fractional; antialiasing keeps their spacing looking even.
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setRenderHint(QPainter::TextAntialiasing, true);
}

// Whether label 'index' of 'count' fits: the first must keep 'startReserve'
// pixels before it free, the last 'endReserve' pixels at the end.
bool labelFits(int index, int count, double position, double halfWidth, double length, double startReserve,
               double endReserve)
{
    if (index == 0)
        return position - halfWidth >= startReserve;
    // With length 400 and endReserve 27, a last label of half width 10 fits up to position 363.
    // Labels in between are not checked.
    if (index == count - 1)
        return position + halfWidth <= length - endReserve;
    return true;
}

} // namespace

// Derives the decimals from the size of the step's fractional part: 20 gives 0, 0.5 gives
// ceil(0.301) = 1 and 0.01 gives 2.
int decimalsForStep(double step)
{
    if (!std::isfinite(step))
        return 0;
    const double fraction = step - std::floor(step);
    // Treats a tiny remainder as a whole step, which also keeps the division below away from zero.
    if (fraction <= 1.1920928955078125e-7)
        return 0;
    // The tolerance keeps 0.01 at two decimals whatever its binary rounding.
    return std::max(0, int(std::ceil(std::log10(1.0 / fraction) - 1e-9)));
}

QFont labelFont(double pointSize)
{
    QFont font(QStringLiteral("Arial"));
    // Any other size leaves the font at its default size, as QFont rejects sizes that are not
    // positive.
    if (positiveAndFinite(pointSize))
        font.setPointSizeF(pointSize);
    return font;
}

// Ticks cover start inclusive to end exclusive. An equal start and end makes the scale infinite
// and the result invalid; a reversed range gives a valid result without ticks.
CVectorEditorRulerMarks marks(double length, double start, double end, double origin, double majorStep,
                              double minorStep)
{
    CVectorEditorRulerMarks result;
    const double scale = length / std::fabs(end - start);
    if (!positiveAndFinite(length) || !positiveAndFinite(majorStep) || !positiveAndFinite(minorStep) ||
        !positiveAndFinite(scale) || !std::isfinite(start) || !std::isfinite(end) || !std::isfinite(origin))
        return result;

    double labelStep = majorStep;
    // Labels move closer together once they would still be over 100 pixels apart. A major step of
    // 10 at 30 pixels per unit spans 300 pixels: a fifth is 60, a half 150, so labels come every
    // 5. At 60 pixels per unit a fifth is 120, so they come every 2.
    const bool fifth = labelStep * scale / 5.0 > 100.0;
    const bool half = !fifth && labelStep * scale / 2.0 > 100.0;
    if (fifth)
        labelStep /= 5.0;
    else if (half)
        labelStep /= 2.0;
    result.decimals = decimalsForStep(labelStep);

    // The major grid line at or below the start, so that every tenth tick
    // falls on one.
    const double first = origin + std::floor((start - origin) / majorStep) * majorStep;
    // For origin 0, major step 10 and start 23, first is 20; for start -23 it is -30, since floor
    // rounds down.
    if (!std::isfinite(first))
        return result;
    result.valid = true;
    // More ticks than pixels say nothing; the bound also ends the loop where
    // adding a step no longer changes the value.
    const double leadIn = std::min(majorStep / minorStep, 1e4);
    // For length 500 and steps 10 and 1 the bound is 2000 + 10 + 4 = 2014; leadIn pays for ticks
    // skipped before the start.
    const long long limit = (long long)(4.0 * length + leadIn) + 4;
    for (long long k = 0; k < limit; ++k) {
        // Multiplying instead of adding up steps keeps rounding errors from accumulating.
        double value = first + double(k) * minorStep;
        if (!(end > value))
            break;
        // k has still counted this tick, so the tens stay aligned with 'first' and not with the
        // start.
        if (value < start)
            continue;
        // Snaps a rounding residue to exact zero for the label; with a minor step of 0.1, anything
        // closer than 1e-7.
        if (std::fabs(value) < minorStep * 1e-6)
            value = 0.0;
        // Counts minor steps, so long ticks match the major grid when majorStep is ten times
        // minorStep. Halves are drawn long, whereas fifths get a label on a short tick.
        const bool decade = k % 10 == 0;
        const bool isLong = decade || (half && k % 5 == 0);
        const bool labelled = isLong || (fifth && k % 2 == 0);
        const double position = (value - start) * scale;
        result.ticks.append({position, isLong});
        if (labelled)
            result.labels.append({value, labelText(value, result.decimals), position});
    }
    return result;
}

void paintHorizontal(QPainter* painter, const QRect& area, const QPalette& palette,
                     const CVectorEditorRulerState* state, double pointSize)
{
    if (!painter)
        return;
    painter->save();
    paintBackground(painter, area, palette, true);
    // Without a state, or with marks that are not valid, only the background is painted.
    if (state) {
        const int x0 = area.x();
        const int y0 = area.y();
        const int w = area.width();
        const int h = area.height();
        const CVectorEditorRulerMarks found = marks(w, state->topLeft.x(), state->bottomRight.x(),
                                                    state->gridOrigin.x(), state->majorStep, state->minorStep);
        if (!found.valid) {
            painter->restore();
            return;
        }
        prepareTicks(painter, palette);
        for (const CVectorEditorRulerTick& tick : found.ticks) {
            const double x = x0 + tick.position;
            const double bottom = y0 + h - 1;
            // With a point size of 10, long ticks are 9 pixels and short ones 6, growing upwards
            // from the bottom edge.
            painter->drawLine(QPointF(x, bottom), QPointF(x, bottom - (tick.isLong ? 0.9 : 0.6) * pointSize));
        }
        const QFont font = labelFont(pointSize);
        // Measuring for the painter's device makes the widths match the text as drawn there.
        const QFontMetrics metrics(font, painter->device());
        painter->setFont(font);
        painter->setPen(palette.color(QPalette::WindowText));
        const int unitWidth = metrics.horizontalAdvance(Unit);
        const int count = found.labels.size();
        for (int i = 0; i < count; ++i) {
            const CVectorEditorRulerLabel& label = found.labels.at(i);
            const double halfWidth = metrics.horizontalAdvance(label.text) / 2.0;
            // The unit starts unitWidth + 4 before the end, so a reserve of unitWidth + 7 leaves
            // at least 3 pixels between it and the last label.
            if (!labelFits(i, count, label.position, halfWidth, w, 0.0, unitWidth + 7))
                continue;
            painter->drawText(QRectF(x0 + label.position - halfWidth, y0 + 1, 2.0 * halfWidth + 1.0, h),
                              Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, label.text);
        }
        painter->drawText(QRectF(x0 + w - unitWidth - 4, y0 + 1, unitWidth + 1, h),
                          Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, Unit);
    }
    painter->restore();
}

void paintVertical(QPainter* painter, const QRect& area, const QPalette& palette,
                   const CVectorEditorRulerState* state, double pointSize)
{
    if (!painter)
        return;
    painter->save();
    paintBackground(painter, area, palette, false);
    if (state) {
        const int x0 = area.x();
        const int y0 = area.y();
        const int w = area.width();
        const int h = area.height();
        // The range starts at the bottom because its values grow upwards while painter y grows
        // downwards.
        const CVectorEditorRulerMarks found = marks(h, state->bottomRight.y(), state->topLeft.y(),
                                                    state->gridOrigin.y(), state->majorStep, state->minorStep);
        if (!found.valid) {
            painter->restore();
            return;
        }
        prepareTicks(painter, palette);
        for (const CVectorEditorRulerTick& tick : found.ticks) {
            // Flips the position: at height 300, position 115 lies 185 pixels below the top.
            const double y = y0 + h - tick.position;
            const double right = x0 + w - 1;
            painter->drawLine(QPointF(right, y), QPointF(right - (tick.isLong ? 0.9 : 0.6) * pointSize, y));
        }
        const QFont font = labelFont(pointSize);
        const QFontMetrics metrics(font, painter->device());
        painter->setFont(font);
        painter->setPen(palette.color(QPalette::WindowText));
        const int unitWidth = metrics.horizontalAdvance(Unit);
        const int count = found.labels.size();
        // Read upwards: the text runs along the painter's x turned by -90 degrees.
        for (int i = 0; i < count; ++i) {
            const CVectorEditorRulerLabel& label = found.labels.at(i);
            const double halfWidth = metrics.horizontalAdvance(label.text) / 2.0;
            // The first label is the lowest here, next to the unit, so the reserve moves to the
            // start.
            if (!labelFits(i, count, label.position, halfWidth, h, unitWidth + 7, 0.0))
                continue;
            // Saved per label, since translation and rotation would otherwise add up from one
            // label to the next.
            painter->save();
            painter->translate(x0 + 1, y0 + h - label.position);
            painter->rotate(-90.0);
            painter->drawText(QRectF(-halfWidth, 0.0, 2.0 * halfWidth + 1.0, w),
                              Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, label.text);
            painter->restore();
        }
        // This transform needs no save of its own; the final restore() undoes it.
        painter->translate(x0 + 1, y0 + h - 4);
        painter->rotate(-90.0);
        painter->drawText(QRectF(0.0, 0.0, unitWidth + 1, w), Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, Unit);
    }
    painter->restore();
}

// Needs no ruler state: it fills the square and draws a bevel on all four sides.
void paintCorner(QPainter* painter, const QRect& area, const QPalette& palette)
{
    if (!painter)
        return;
    painter->save();
    const int x0 = area.x();
    const int y0 = area.y();
    const int w = area.width();
    const int h = area.height();
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->fillRect(area, palette.color(QPalette::Window));
    painter->setPen(palette.color(QPalette::Dark));
    line(painter, x0, y0, x0 + w, y0);
    line(painter, x0, y0, x0, y0 + h);
    line(painter, x0, y0 + h - 1, x0 + w - 1, y0 + h - 1);
    line(painter, x0 + w - 1, y0, x0 + w - 1, y0 + h - 1);
    // The light lines at the top and left sit one pixel inside the dark ones, which gives the
    // raised edge.
    painter->setPen(palette.color(QPalette::Light));
    line(painter, x0 + 1, y0 + 1, x0 + w - 2, y0 + 1);
    line(painter, x0 + 1, y0 + 1, x0 + 1, y0 + h - 2);
    line(painter, x0, y0 + h, x0 + w, y0 + h);
    line(painter, x0 + w, y0, x0 + w, y0 + h);
    painter->restore();
}

} // namespace VectorEditorRulers

/*
 * Paints a square diagram with two circles, each with a marked angle, and two radii from a common
 * centre. The angle setters only store a value and request a repaint; paintEvent() then draws
 * everything again from the members. Later strokes cover earlier ones, so the drawing order
 * matters.
 */
#include "Veltrano3/wizard/InitFocusMeasureGraphics.h"

#include <QPainter>

#include <cmath>

namespace {

// Integer division drops the half pixel: edges 20 and 79 give 49.
QPoint centreOf(const QRect& square)
{
    return QPoint((square.left() + square.right()) / 2, (square.top() + square.bottom()) / 2);
}

// Screen y grows downwards, so increasing degrees run clockwise: 90 lies below the centre. Callers
// pass 360 minus the angle to get the usual counterclockwise sense.
QPoint pointOnCircle(const QPoint& centre, int radius, double degrees)
{
    const double radians = degrees * M_PI / 180.0;
    return QPoint(int(std::trunc(centre.x() + radius * std::cos(radians))),
                  int(std::trunc(centre.y() + radius * std::sin(radians))));
}

void drawDot(QPainter& painter, const QPoint& centre, int diameter)
{
    painter.drawEllipse(QRect(centre.x() - diameter / 2, centre.y() - diameter / 2, diameter, diameter));
}

} // namespace

CInitFocusMeasureGraphics::CInitFocusMeasureGraphics(QWidget* parent)
    : QWidget(parent)
{
}

void CInitFocusMeasureGraphics::setInnerAngle(float angle)
{
    m_innerAngle = angle;
    // Only schedules the repaint; several changes in a row may be painted once.
    update();
}

void CInitFocusMeasureGraphics::setOuterAngle(float angle)
{
    m_outerAngle = angle;
    update();
}

void CInitFocusMeasureGraphics::drawAxisLabels(QPainter& painter, const QRect& square)
{
    const int h = (square.bottom() - square.top() + 1) / 2;
    painter.drawText(QRect(QPoint(square.left() + 15, square.top()), QPoint(square.right(), square.top() + 19)),
                     Qt::AlignHCenter, QStringLiteral("Y"));
    painter.drawText(QRect(QPoint(square.right() - 10, square.top() - 16 + h),
                           QPoint(square.right() + 7, square.top() + 83 + h)),
                     Qt::AlignLeft, QStringLiteral("X"));
}

void CInitFocusMeasureGraphics::drawCircle(QPainter& painter, const QRect& square, int radius, float angle,
                                           bool highlighted)
{
    const QPoint c = centreOf(square);
    const QRect circle(c.x() - radius, c.y() - radius, 2 * radius, 2 * radius);
    painter.drawEllipse(circle);
    // Pen and brush are restored at the end. The caller draws the second circle with the same
    // painter, and a brush left black would fill it.
    const QPen pen = painter.pen();
    const QBrush brush = painter.brush();
    painter.setBrush(QBrush(Qt::black, Qt::SolidPattern));
    if (highlighted) {
        painter.setPen(QPen(Qt::red, 4, Qt::SolidLine));
        // Qt counts arcs in sixteenths of a degree, counterclockwise from the right: 45 degrees
        // become 720.
        painter.drawArc(circle, 0, int(angle * 16));
        painter.setPen(pen);
    }
    // The dots grow with their distance from the angle: the smallest marks it.
    static const int diameters[] = {9, 8, 7, 6, 5};
    for (int i = 0; i < 5; ++i) {
        // Two rows of dots start 45 degrees either side of the angle and close in on it by 9
        // degrees a step. For an angle of 45 they run from 270 to 306 and from 360 to 324, around
        // the marked point at 315, while the diameter falls from 9 to 5.
        const double t = 9.0 * i;
        drawDot(painter, pointOnCircle(c, radius, t + 360.0 - angle - 45.0), diameters[i]);
        drawDot(painter, pointOnCircle(c, radius, (90.0 - t) + 360.0 - angle - 45.0), diameters[i]);
    }
    const QPoint p = pointOnCircle(c, radius, 360.0 - double(angle));
    painter.drawEllipse(QRect(p.x() - 2, p.y() - 2, 4, 4));
    painter.setPen(QPen(Qt::black, 1, Qt::SolidLine));
    painter.drawLine(c, p);
    painter.setPen(pen);
    painter.setBrush(brush);
}

void CInitFocusMeasureGraphics::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The shorter side sets the square, which sits at the top left; the rest of a longer widget
    // stays unpainted.
    const int size = qMin(width(), height());
    QRect square(QPoint(0, 0), QPoint(size - 1, size - 1));
    painter.setBrush(QBrush(Qt::white, Qt::SolidPattern));
    painter.setPen(QPen(Qt::white, 1));
    painter.drawRect(square);

    painter.setPen(QPen(Qt::black, 1, Qt::SolidLine));
    square.adjust(5, 5, -5, -5);
    painter.setBrush(Qt::NoBrush);
    drawAxisLabels(painter, square);

    square.adjust(15, 15, -15, -15);
    painter.drawRect(square);
    // A shorter side of 400 gives a square from 20 to 379, a half of 180 and radii of 140 and 80.
    const int half = (square.right() - square.left() + 1) / 2;
    const QPoint c = centreOf(square);
    drawCircle(painter, square, half - 40, m_outerAngle, m_highlightOuterAngle);
    drawCircle(painter, square, half - 100, m_innerAngle, m_highlightInnerAngle);

    painter.setBrush(QBrush(Qt::black, Qt::SolidPattern));
    painter.setPen(QPen(Qt::black, 1));
    // These two lengths are fixed in pixels and do not follow the widget size.
    const QPoint top(c.x(), c.y() - 125);
    const QPoint right(c.x() + 65, c.y());
    painter.drawLine(c, top);
    painter.drawLine(c, right);

    painter.setPen(QPen(Qt::black, 1, Qt::DashDotLine));
    painter.drawLine(QPoint(c.x(), square.bottom() + 10), QPoint(c.x(), square.top() - 10));
    painter.drawLine(QPoint(square.left() - 10, c.y()), QPoint(square.right() + 10, c.y()));

    // Drawn after the black lines and the axes so that the red covers them.
    painter.setPen(QPen(Qt::red, 4, Qt::SolidLine));
    if (m_highlightInnerRadius)
        painter.drawLine(c, right);
    if (m_highlightOuterRadius)
        painter.drawLine(c, top);

    // The end points come last and stay visible on top of the red lines.
    painter.setPen(QPen(Qt::black, 1));
    for (const QPoint& point : {top, right, c})
        painter.drawEllipse(point, 4, 4);
}

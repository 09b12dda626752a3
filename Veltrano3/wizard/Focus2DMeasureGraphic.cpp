/*
 * Draws a sketch for the focus measurement: a large circle with an angle and dots that shrink
 * towards it, and a small overview with three numbered positions. setAngle stores the angle and
 * requests a repaint; paintEvent then draws everything anew from it. The drawing helpers share one
 * painter and put back the pen and brush they change, so each starts from the black pen and white
 * brush set in paintEvent.
 */
#include "Veltrano3/wizard/Focus2DMeasureGraphic.h"

#include <QPainter>

#include <cmath>

namespace {

// The point at `degrees` counter-clockwise from 3 o'clock on the circle.
QPointF onCircle(const QPointF& centre, double radius, double degrees)
{
    // M_PI / 180 turns degrees into radians. The sine is negated because y grows downwards in a
    // widget: 90 degrees with radius 50 gives a point 50 above the centre.
    const double radians = degrees * M_PI / 180.0;
    return centre + QPointF(radius * std::cos(radians), -radius * std::sin(radians));
}

QRectF dot(const QPointF& centre, double size)
{
    return QRectF(centre.x() - size / 2.0, centre.y() - size / 2.0, size, size);
}

} // namespace

CFocus2DMeasureGraphic::CFocus2DMeasureGraphic(QWidget* parent)
    : QWidget(parent)
{
}

void CFocus2DMeasureGraphic::setAngle(double angle)
{
    m_angle = angle;
    // Only schedules the painting, so several changes in a row may end in one repaint.
    update();
}

void CFocus2DMeasureGraphic::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The shorter side sets the square, anchored at the top left; a wider widget stays empty on
    // the right.
    const int size = qMin(width(), height());
    painter.setPen(QPen(Qt::black, 1, Qt::SolidLine));
    painter.setBrush(QBrush(Qt::white, Qt::SolidPattern));
    painter.drawRect(QRect(0, 0, size, size));

    const QRect inner = QRect(0, 0, size, size).adjusted(5, 5, -5, -5);
    // The circle's area starts 60 further in to make room for the overview. For a side of 300 the
    // area is 230 wide from 65, and the circle, inset by 30 more, is 170 wide with its centre at
    // 180. The side must exceed 130 for the circle to have a positive width.
    drawFocusCircle(painter, QRectF(inner.adjusted(60, 60, 0, 0)), m_angle);
    drawOverview(painter, QRect(inner.topLeft(), QSize(100, 100)));
}

void CFocus2DMeasureGraphic::drawFocusCircle(QPainter& painter, const QRectF& area, double angle)
{
    const QRectF circle = area.adjusted(30, 30, -30, -30);
    const double radius = circle.width() / 2.0;
    const QPointF centre = circle.center();
    painter.drawEllipse(circle);

    const QPen pen = painter.pen();
    const QBrush brush = painter.brush();
    painter.setBrush(QBrush(Qt::black, Qt::SolidPattern));
    // The marks of the centre and of 0°.
    painter.drawEllipse(dot(centre, 10));
    painter.drawEllipse(QRectF(circle.right() - 20, centre.y() - 5, 10, 10));

    const QPointF point = onCircle(centre, radius, angle);
    painter.setPen(QPen(Qt::red, 3));
    // drawArc counts in sixteenths of a degree, counter-clockwise from 3 o'clock as onCircle does:
    // 30 degrees become 480.
    painter.drawArc(QRectF(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius), 0,
                    int(std::lround(angle * 16.0)));
    painter.setPen(pen);

    // The dots blur away from the angle of best focus.
    double size = 10.0;
    // Five pairs close in on the angle from both sides: 45 degrees away with size 10, then 36 with
    // 9, down to 9 with 6. The dot of size 5 at the angle itself completes the series.
    for (int f = 0; f <= 36; f += 9, size -= 1.0) {
        painter.drawEllipse(dot(onCircle(centre, radius, angle + 45 - f), size));
        painter.drawEllipse(dot(onCircle(centre, radius, angle - 45 + f), size));
    }
    painter.drawEllipse(dot(point, 5));

    painter.setPen(QPen(Qt::black, 1, Qt::DashLine));
    painter.drawLine(centre, QPointF(circle.right(), centre.y()));
    painter.drawLine(centre, point);
    // The overview is drawn next with the same painter and needs the solid pen and white brush
    // back.
    painter.setPen(pen);
    painter.setBrush(brush);
}

void CFocus2DMeasureGraphic::drawOverview(QPainter& painter, const QRect& square)
{
    // right() and bottom() of a QRect are the last pixel inside: 100 wide from 5 ends at 104.
    const int l = square.left();
    const int t = square.top();
    const int r = square.right();
    const int b = square.bottom();
    const QPen pen = painter.pen();
    painter.setPen(QPen(Qt::black, 1, Qt::DashDotLine));
    painter.drawLine(l, b, l, t - 5);
    painter.drawLine(l, b, r + 5, b);
    painter.setPen(pen);
    painter.drawLine(l, t, r, t);
    painter.drawLine(r, t, r, b);

    painter.drawText(QRect(l + 10, b - 20, 20, 20), Qt::AlignHCenter, QStringLiteral("1"));
    // Labels 2 and 3 and the dots below use fixed widget coordinates, while label 1 follows the
    // square. They fit together for a square starting at 5, 5, so a change of the inset in
    // paintEvent has to be made here too.
    painter.drawText(QRect(25, 75, 20, 20), Qt::AlignHCenter, QStringLiteral("2"));
    painter.drawText(QRect(35, 65, 20, 20), Qt::AlignHCenter, QStringLiteral("3"));

    const QBrush brush = painter.brush();
    painter.setBrush(QBrush(Qt::black, Qt::SolidPattern));
    for (const QPoint& corner : {QPoint(55, 55), QPoint(70, 40), QPoint(85, 25)})
        painter.drawEllipse(QRect(corner, QSize(5, 5)));
    painter.setBrush(brush);
}

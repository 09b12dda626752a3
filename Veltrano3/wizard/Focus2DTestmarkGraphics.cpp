/*
 * Draws the circle pattern of one scan field quadrant into the largest square that fits the
 * widget. The setters store a value and ask for a repaint, and paintEvent() works out radius and
 * spacing anew from the stored values. The number of circles fixes the geometry, while the number
 * to mark limits how many are drawn.
 */
#include "Veltrano3/wizard/Focus2DTestmarkGraphics.h"

#include <QPainter>

#include <cmath>

CFocus2DTestmarkGraphics::CFocus2DTestmarkGraphics(QWidget* parent)
    : QWidget(parent)
{
}

void CFocus2DTestmarkGraphics::setNumberOfCircles(int number)
{
    m_numberOfCircles = number;
    update();
}

void CFocus2DTestmarkGraphics::setCirclesToMark(int number)
{
    m_circlesToMark = number;
    update();
}

void CFocus2DTestmarkGraphics::setCircleSize(double percent)
{
    m_circleSize = percent;
    update();
}

void CFocus2DTestmarkGraphics::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const int size = qMin(width(), height());
    QRect square(QPoint(0, 0), QPoint(size - 1, size - 1));
    painter.setBrush(QBrush(Qt::white, Qt::SolidPattern));
    painter.setPen(QPen(Qt::white, 1));
    painter.drawRect(square);
    painter.setPen(QPen(Qt::black, 1, Qt::SolidLine));

    // The quadrant's outer edges.
    square.adjust(34, 34, -34, -34);
    painter.drawLine(square.topRight(), square.topLeft());
    painter.drawLine(square.topRight(), square.bottomRight());
    // One pixel further in, so the circles stay inside the edge lines.
    square.adjust(1, 1, -1, -1);
    const int x1 = square.left();
    const int y1 = square.top();
    const int x2 = square.right();
    const int y2 = square.bottom();

    // N circles: the first centred on the origin, the last touching the far
    // corner's edges, neighbours 2r + g apart along the diagonal.
    const double diagonal = (x2 - x1 + 1) * std::sqrt(2.0);
    const double s = m_circleSize / 100.0;
    const int n = m_numberOfCircles;
    // With a side of 100, 9 circles and 50 percent, the diagonal is 141.4, the radius 4.11 and the
    // gap 8.73. The step is then 11.99 along each axis, and the last circle reaches 8 * 11.99 +
    // 4.11, about 100, which is the far edge.
    const double radius = s * diagonal / ((2.0 * n - 1.0) + s * (std::sqrt(2.0) - 1.0));
    // One circle leaves no gap to share out.
    const double gap = n > 1 ? (1.0 - s) * (diagonal - radius * (std::sqrt(2.0) - 1.0)) / (n - 1) : 0.0;
    const double step = (2.0 * radius + gap) * std::sin(M_PI / 4.0);
    const int extent = int(std::trunc(2.0 * radius));

    painter.setBrush(QBrush(Qt::white, Qt::SolidPattern));
    QPoint origin(0, 0);
    for (int i = 0; i < m_circlesToMark; ++i) {
        // Widget y grows downwards, so moving up the diagonal subtracts from y2; taking off the
        // radius turns the centre into the top left corner.
        const QRect circle(int(std::trunc(x1 - radius + i * step)), int(std::trunc(y2 - radius - i * step)), extent,
                           extent);
        painter.drawEllipse(circle);
        if (i == 0)
            origin = QPoint((circle.left() + circle.right()) / 2, (circle.top() + circle.bottom()) / 2);
    }

    painter.drawText(QRect(QPoint(origin.x() + 5, y1 - 30), QPoint(origin.x() + 5 + x2 - x1 - 15, y1 - 11)),
                     Qt::AlignLeft, QStringLiteral("Y"));
    painter.drawText(QRect(QPoint(x2 + 20, origin.y() - 16), QPoint(x2 + 37, origin.y() + 83)), Qt::AlignLeft,
                     QStringLiteral("X"));

    // The axes come after the circles, whose white fill would cover lines drawn earlier.
    painter.setPen(QPen(Qt::black, 1, Qt::DashDotLine));
    painter.drawLine(QPoint(origin.x(), y2 + 30), QPoint(origin.x(), y1 - 30));
    painter.drawLine(QPoint(x1 - 30, origin.y()), QPoint(x2 + 30, origin.y()));
}

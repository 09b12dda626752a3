/*
 * Paints the focus circle for the chosen angle towards the lower right and a fixed picture of
 * three stacked planes in the upper left. setAngle() stores the angle and requests a repaint. The
 * circle comes from the 2D graphic's static drawing routine, so both measuring pages show it
 * alike.
 */
#include "Veltrano3/wizard/Focus3DMeasureGraphic.h"

#include "Veltrano3/wizard/Focus2DMeasureGraphic.h"

#include <QPainter>
#include <QPolygon>

CFocus3DMeasureGraphic::CFocus3DMeasureGraphic(QWidget* parent)
    : QWidget(parent)
{
}

void CFocus3DMeasureGraphic::setAngle(double angle)
{
    m_angle = angle;
    update();
}

void CFocus3DMeasureGraphic::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const int size = qMin(width(), height());
    painter.setPen(QPen(Qt::black, 1, Qt::SolidLine));
    painter.setBrush(QBrush(Qt::white, Qt::SolidPattern));
    painter.drawRect(QRect(QPoint(0, 0), QPoint(size - 1, size - 1)));

    const QRect inner = QRect(QPoint(0, 0), QPoint(size - 1, size - 1)).adjusted(5, 5, -5, -5);
    // drawFocusCircle() takes the painter's pen and brush as they are, so it must run before
    // drawOverview(), which changes both.
    CFocus2DMeasureGraphic::drawFocusCircle(painter, QRectF(inner.adjusted(60, 60, 0, 0)), m_angle);
    drawOverview(painter);
}

void CFocus3DMeasureGraphic::drawOverview(QPainter& painter)
{
    // The planes, numbered from the bottom up, in the square from (5, 5) to (104, 104).
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(QBrush(Qt::lightGray, Qt::Dense1Pattern));
    for (int y : {30, 50, 70})
        painter.drawPolygon(QPolygon({QPoint(19, y), QPoint(100, y), QPoint(86, y + 14), QPoint(5, y + 14)}));
    // The axis is broken from y 35 to 44 and from 56 to 65, about to the lower edge of a plane, so
    // it seems to pass behind the sheets.
    painter.drawLine(50, 23, 50, 35);
    painter.drawLine(50, 44, 50, 56);
    painter.drawLine(50, 65, 50, 77);
    painter.setBrush(QBrush(Qt::black, Qt::SolidPattern));
    painter.drawPolygon(QPolygon({QPoint(47, 25), QPoint(53, 25), QPoint(50, 16)}));
    painter.drawText(QRect(54, 6, 12, 12), QStringLiteral("Z"));
    const char* const numbers[] = {"3", "2", "1"};
    for (int i = 0; i < 3; ++i)
        painter.drawText(QRect(104, 25 + 20 * i, 12, 12), QLatin1String(numbers[i]));
    // Three dots above the 3 hint at further planes.
    for (int y : {5, 12, 19})
        painter.drawEllipse(QPointF(107, y), 1, 1);
}

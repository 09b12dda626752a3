/*
 * Paints up to 11 nested squares with their axes, one square per table row, and colours the
 * segments by whether they have a value. The selection, a segment type and a square number, comes
 * in through two setters that announce it by signal and repaint at once, while model changes only
 * schedule a repaint. paintEvent() reads model and selection anew each time, works from the
 * outermost square inward and draws the red line of a selected axis segment last, on top of the
 * rest.
 */
#include "Veltrano3/wizard/MeasuredSquaresGraphic.h"

#include <QPainter>

#include <algorithm>

using Model = C2DTestmarkMeasureTableModel;

CEnter2DMeasuredSquaresGraphic::CEnter2DMeasuredSquaresGraphic(QWidget* parent)
    : QWidget(parent)
{
}

void CEnter2DMeasuredSquaresGraphic::setModel(C2DTestmarkMeasureTableModel* model)
{
    // The old model may live on, so its connections are dropped by hand; otherwise its changes
    // would go on repainting this widget.
    for (const QMetaObject::Connection& connection : qAsConst(m_modelConnections))
        disconnect(connection);
    m_modelConnections.clear();
    m_model = model;
    if (model) {
        // update() only queues a paint event, so a burst of model signals can end in a single
        // repaint.
        const auto repaintLater = [this] { update(); };
        m_modelConnections << connect(model, &QAbstractItemModel::dataChanged, this, repaintLater)
                           << connect(model, &QAbstractItemModel::modelReset, this, repaintLater)
                           << connect(model, &QAbstractItemModel::layoutChanged, this, repaintLater)
                           << connect(model, &QAbstractItemModel::rowsInserted, this, repaintLater)
                           << connect(model, &QAbstractItemModel::rowsRemoved, this, repaintLater)
                           << connect(model, &QAbstractItemModel::rowsMoved, this, repaintLater);
    }
    update();
}

void CEnter2DMeasuredSquaresGraphic::setSegmentType(C2DTestmarkMeasureTableModel::ESegmentType t)
{
    m_segmentType = t;
    // Sent on every call, even for an unchanged type, so a receiver that calls back here has to
    // break the circle itself.
    emit newSegmentType(t);
    repaint();
}

void CEnter2DMeasuredSquaresGraphic::setRectangleNr(int nr)
{
    m_rectangleNr = nr;
    emit newRectangleNr(nr);
    repaint();
}

void CEnter2DMeasuredSquaresGraphic::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    const int side = std::min(width() - 1, height() - 1);
    const QRect outer(QPoint(0, 0), QPoint(side, side));
    QPen pen = painter.pen();
    pen.setColor(Qt::white);
    pen.setWidth(1);
    pen.setStyle(Qt::SolidLine);
    painter.setPen(pen);
    painter.setBrush(QBrush(Qt::white, Qt::SolidPattern));
    painter.drawRect(outer);

    const QRect inner = outer.adjusted(5, 5, -5, -5);
    auto penOf = [&painter](Qt::GlobalColor color, int width) {
        QPen p = painter.pen();
        p.setColor(color);
        p.setWidth(width);
        return p;
    };
    painter.setPen(penOf(Qt::darkGray, 1));

    const int rows = m_model ? m_model->rowCount() : 0;
    const int n = std::min(rows, 11);
    if (n < 1)
        return;
    // The spacing shrinks as squares are added: 1 row gives 28 pixels, 5 rows 20, 11 rows 8. The
    // total inset n * step peaks at 7 and 8 rows with 112 pixels a side, which the widget must
    // have room for.
    const int step = 2 * (15 - n);
    const QPoint c = inner.center();
    // Up to 11 rows the axes end at the outermost square; with more they run on to the edge of the
    // drawing area.
    if (rows <= 11) {
        painter.drawLine(c.x(), inner.top() + step, c.x(), inner.bottom() - step);
        painter.drawLine(inner.left() + step, c.y(), inner.right() - step, c.y());
    } else {
        painter.drawLine(c.x(), inner.top(), c.x(), inner.bottom());
        painter.drawLine(inner.left(), c.y(), inner.right(), c.y());
    }

    QRect s = inner;
    // Square i ends up inset by (n - i) * step, so number 0 is the innermost.
    for (int i = n - 1; i >= 0; --i) {
        s.adjust(step, step, -step, -step);
        // Sets the pen and also tells whether the segment has a value, which the axis segments use
        // to add an arrowhead. The selection is tested first, so a selected segment is red even
        // without a value.
        auto segmentPen = [&](Model::ESegmentType t) {
            if (m_segmentType == t && m_rectangleNr == i)
                painter.setPen(penOf(Qt::red, 4));
            else if (m_model->hasValue(t, i))
                painter.setPen(penOf(Qt::darkGreen, 3));
            else
                painter.setPen(penOf(Qt::darkGray, 1));
            return m_model->hasValue(t, i);
        };
        const int half = step / 2;
        segmentPen(Model::ST_PLUS_H);
        painter.drawLine(s.right(), s.top(), s.right(), s.bottom());
        segmentPen(Model::ST_MINUS_H);
        painter.drawLine(s.left(), s.top(), s.left(), s.bottom());
        segmentPen(Model::ST_PLUS_W);
        // Widget coordinates grow downwards, so the plus side of the height axis is the top edge.
        painter.drawLine(s.left(), s.top(), s.right(), s.top());
        segmentPen(Model::ST_MINUS_W);
        painter.drawLine(s.left(), s.bottom(), s.right(), s.bottom());
        if (segmentPen(Model::ST_PLUS_X)) {
            painter.drawLine(s.right() - half, c.y() - half, s.right(), c.y());
            painter.drawLine(s.right() - half, c.y() + half, s.right(), c.y());
        }
        painter.drawLine(s.right() - step, c.y(), s.right(), c.y());
        if (segmentPen(Model::ST_MINUS_X)) {
            painter.drawLine(s.left() + half, c.y() - half, s.left(), c.y());
            painter.drawLine(s.left() + half, c.y() + half, s.left(), c.y());
        }
        painter.drawLine(s.left() + step, c.y(), s.left(), c.y());
        if (segmentPen(Model::ST_PLUS_Y)) {
            painter.drawLine(c.x() - half, s.top() + half, c.x(), s.top());
            painter.drawLine(c.x() + half, s.top() + half, c.x(), s.top());
        }
        painter.drawLine(c.x(), s.top() + step, c.x(), s.top());
        if (segmentPen(Model::ST_MINUS_Y)) {
            painter.drawLine(c.x() - half, s.bottom() - half, c.x(), s.bottom());
            painter.drawLine(c.x() + half, s.bottom() - half, c.x(), s.bottom());
        }
        if (i == 0)
            painter.drawLine(c.x(), s.bottom() - step, c.x(), s.bottom());

        painter.setPen(penOf(Qt::darkGray, 1));
        int gap = 2;
        // Square i gets i + 1 ticks, in groups of five: ticks 0 to 4 stand 8, 11, 14, 17 and 20
        // pixels right of the axis, tick 5 at 26.
        for (int k = 0; k <= i; ++k) {
            if (k % 5 == 0)
                gap += 3;
            const int x = c.x() + 3 + 3 * k + gap;
            painter.drawLine(x, s.bottom(), x, s.bottom() - (step + 2) / 2);
        }
    }

    // The same inset as in the loop: with 5 squares and number 1 it is (5 - 1) * 20 = 80, so the
    // line starts on the edge of square 1.
    const int d = (n - m_rectangleNr) * step;
    QPoint from;
    switch (m_segmentType) {
    case Model::ST_PLUS_X: from = QPoint(inner.right() - d, c.y()); break;
    case Model::ST_MINUS_X: from = QPoint(inner.left() + d, c.y()); break;
    case Model::ST_PLUS_Y: from = QPoint(c.x(), inner.top() + d); break;
    case Model::ST_MINUS_Y: from = QPoint(c.x(), inner.bottom() - d); break;
    // The sides of a square get no line to the centre; their red comes from the loop alone.
    default: return;
    }
    painter.setPen(penOf(Qt::red, 4));
    painter.drawLine(from, c);
}

#include "QorWidgets/lut/LutEditorGraphics.h"

#include "QorWidgets/lut/LutModel.h"

#include <QDebug>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include <vector>

CLutEditorGraphics::CLutEditorGraphics(QWidget* parent)
    : QWidget(parent)
{
    setMinimumSize(m_frame.size());
    setMaximumSize(m_frame.size());
}

void CLutEditorGraphics::setModel(CLutModel* model)
{
    if (m_model)
        disconnect(m_model, &QAbstractItemModel::dataChanged, this, nullptr);
    m_model = model;
    if (m_model)
        connect(m_model, &QAbstractItemModel::dataChanged, this, [this] { repaint(); });
}

QRect CLutEditorGraphics::plotArea() const
{
    return m_frame.adjusted(m_margin, m_margin, -m_margin, -m_margin);
}

bool CLutEditorGraphics::drawsCell(int index) const
{
    const int fixed = m_mode == RowView ? m_currentRow : m_currentColumn;
    return m_model && index >= 0 && index < CLutModel::Size && fixed >= 0 && fixed < CLutModel::Size;
}

bool CLutEditorGraphics::isEditablePoint(int index) const
{
    return m_mode == RowView ? m_model->isEditable(m_currentRow, index) : m_model->isEditable(index, m_currentColumn);
}

bool CLutEditorGraphics::pointCentre(int index, QPointF* centre) const
{
    if (!drawsCell(index))
        return false;
    const QRect plot = plotArea();
    const double w = plot.width();
    const double h = plot.height();
    const int count = m_mode == RowView ? m_model->columnCount() : m_model->rowCount();
    const double percent = m_mode == RowView ? m_model->percentage(m_currentRow, index)
                                             : m_model->percentage(index, m_currentColumn);
    const QPointF origin(plot.width() / 2 + m_margin + m_pointWidth / 2, plot.height() / 2 + m_margin + m_pointWidth / 2);
    *centre = origin + QPointF(-w / 2 + double(index) / count * w, -h / 2 - (percent - 100.0) / 100.0 * h);
    return true;
}

void CLutEditorGraphics::paintEvent(QPaintEvent* event)
{
    if (!event) {
        QWidget::paintEvent(event);
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 1));
    painter.drawRect(m_frame);
    if (!m_model)
        return;
    const QRect plot = plotArea();
    painter.setPen(QPen(Qt::gray, 1));
    painter.drawRect(plot);
    painter.setPen(QPen(Qt::blue, 1, Qt::DotLine));
    for (int y = m_margin + 20; y < plot.height(); y += 20)
        painter.drawLine(m_margin, y, m_margin + plot.width(), y);

    const int count = m_mode == RowView ? m_model->columnCount() : m_model->rowCount();
    std::vector<QPointF> points(std::size_t(qMax(count, 0)));
    std::vector<bool> drawn(points.size(), false);
    for (int i = 0; i < count; ++i) {
        QPointF centre;
        drawn[std::size_t(i)] = pointCentre(i, &centre);
        // An undrawn point stands at the origin of the translated plot.
        points[std::size_t(i)] = drawn[std::size_t(i)] ? centre : QPointF(plot.width() / 2 + m_margin + m_pointWidth / 2,
                                                                           plot.height() / 2 + m_margin + m_pointWidth / 2);
    }
    painter.setPen(QPen(Qt::lightGray, 1));
    for (std::size_t i = 1; i < points.size(); ++i)
        painter.drawLine(points[i - 1], points[i]);
    for (int i = 0; i < count; ++i) {
        if (!drawn[std::size_t(i)])
            continue;
        const bool editable = isEditablePoint(i);
        painter.setPen(QPen(editable ? m_editableColor : m_otherColor, editable ? m_pointWidth : m_pointWidth / 2,
                            Qt::SolidLine, Qt::RoundCap));
        painter.drawPoint(points[std::size_t(i)]);
    }
}

// Points are hit by their drawn geometry, not by the colour under the cursor:
// reading the screen's pixels needs a screen grab that some platforms refuse,
// and the curve drawn in the same colour would count as a point.
int CLutEditorGraphics::hitTest(const QPoint& pos) const
{
    if (pos.x() < m_margin || pos.x() > (m_frame.right() - m_frame.left() - m_margin) + 1)
        return -1;
    const int candidate =
        int(double(pos.x() - m_margin) / ((m_frame.right() - m_frame.left() - m_margin - 2) - m_margin) * 64);
    // The candidate or a neighbour may be the point drawn under the cursor.
    for (int i = candidate - 1; i <= candidate + 1; ++i) {
        QPointF centre;
        if (!pointCentre(i, &centre) || !isEditablePoint(i))
            continue;
        const QPointF distance = QPointF(pos) - centre;
        if (std::abs(distance.x()) <= m_pointWidth && std::abs(distance.y()) <= m_pointWidth)
            return i;
    }
    return -1;
}

void CLutEditorGraphics::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const int index = hitTest(event->pos());
    qDebug() << "CLutEditorGraphics: clicked element" << index;
    if (index == -1)
        return;
    if (m_mode == RowView)
        emit elementClicked(m_currentRow, index);
    else
        emit elementClicked(index, m_currentColumn);
}

bool CLutEditorGraphics::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        const int index = hitTest(static_cast<QHelpEvent*>(event)->pos());
        const int row = m_mode == RowView ? m_currentRow : index;
        const int column = m_mode == RowView ? index : m_currentColumn;
        if (m_model && row >= 0 && row < CLutModel::Size && column >= 0 && column < CLutModel::Size)
            setToolTip(QString::number(m_model->percentage(row, column), 'f', 2));
        else
            setToolTip(QString::number(index));
    }
    return QWidget::event(event);
}

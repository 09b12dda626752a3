/*
 * Paints an integer node as a level meter. Node events reach updateValueFromControllerValue or the
 * indicator, whose callbacks lead back into the widget's setters, and each setter repaints.
 * paintEvent first fills the whole area with the gradient and then covers the part above the level
 * with the window colour, so the visible rest is the bar.
 */
#include "QorWidgets/simple/QorSimplePeakMeter.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QLinearGradient>
#include <QPainter>

QorSimplePeakMeter::QorSimplePeakMeter(QWidget* parent)
    : QFrame(parent)
    , m_indicator(this, {[this]() { updateMinMaxFromController(); }, [this]() { updateValueFromControllerValue(); },
                         [this]() { setValue(0); }, {},
                         [this](const QString& newName, const QString& oldName) {
                             emit register_node_name(this, newName, oldName);
                         }})
{
    setEnabled(false);
    setContextMenuPolicy(Qt::DefaultContextMenu);
    setMinimumSize(20, 20);
}

QorSimplePeakMeter::~QorSimplePeakMeter() = default;

void QorSimplePeakMeter::setRange(int a, int b)
{
    // Each setter paints at once, so one paint sees the new minimum beside the old maximum.
    setMinValue(std::min(a, b));
    setMaxValue(std::max(a, b));
}

void QorSimplePeakMeter::updateMinMaxFromController()
{
    const QPair<int, int> range = m_indicator.integerRange();
    setMinValue(range.first);
    setMaxValue(range.second);
}

void QorSimplePeakMeter::updateValueFromControllerValue()
{
    setValue(m_indicator.valueAsInt32());
    updateMinMaxFromController();
    setToolTip(m_indicator.rangeToolTip());
    repaint();
}

void QorSimplePeakMeter::paintEvent(QPaintEvent*)
{
    const int w = width();
    const int h = height();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);

    // The gradient starts at the bottom left corner and runs up for Vertical, to the right for
    // Horizontal.
    QLinearGradient gradient(QPointF(0, h - 1), m_direction == Vertical ? QPointF(0, 0) : QPointF(w - 1, h - 1));
    gradient.setColorAt(0, m_color1);
    // Each break is a blend 0.2 wide. With 0.5 and 0.9, colour 1 holds up to 0.4, colour 2 from
    // 0.6 to 0.8, and colour 3 is reached at 1.0. The bounds matter because QGradient rejects
    // positions outside 0 to 1.
    gradient.setColorAt(qBound(0.0, m_break1 - 0.1, 1.0), m_color1);
    gradient.setColorAt(qBound(0.0, m_break1 + 0.1, 1.0), m_color2);
    gradient.setColorAt(qBound(0.0, m_break2 - 0.1, 1.0), m_color2);
    gradient.setColorAt(qBound(0.0, m_break2 + 0.1, 1.0), m_color3);
    gradient.setColorAt(1, m_color3);
    painter.setBrush(gradient);
    painter.drawRect(QRect(0, 0, w, h));

    const CSimpleNodeConsumer* node = consumer();
    // Without a node the full gradient stays visible. The last test prevents a division by zero,
    // which can come up in passing: going from 0..10 to 10..20, the paint after setMinValue sees
    // 10 and 10.
    if (node->getControllerHandle() != -1 && node->getNodeObjectHandle() != -1 && m_maxValue != m_minValue) {
        const qint64 value = m_indicator.valueAsInt32();
        const qint64 length = m_direction == Vertical ? h : w;
        // 64-bit: the range may span every 32-bit value. Not clamped.
        const qint64 level = (value - m_minValue) * length / (qint64(m_maxValue) - m_minValue);
        const QColor window = QApplication::palette().color(QPalette::Window);
        painter.setBrush(window);
        painter.setPen(window);
        // With value 25 in 0..100 and a length of 200, level is 25 * 200 / 100 = 50. Vertical
        // covers y 0 to 149 and leaves the lower 50; Horizontal covers from x 50 on, and what runs
        // past the right edge is clipped.
        if (m_direction == Vertical)
            painter.drawRect(QRectF(QPointF(0, 0), QPointF(w - 1, double(h - 1 - level))));
        else
            painter.drawRect(QRectF(QPointF(double(level), 0), QPointF(double(w - 1 + level), h - 1)));
    }

    // Drawn last so that the middle line lies over both the bar and its cover, in either
    // direction.
    painter.setPen(QPen(Qt::black, 2));
    painter.drawLine(QPoint(0, h / 2), QPoint(w - 1, h / 2));
}

bool QorSimplePeakMeter::event(QEvent* e)
{
    if (m_indicator.binding().handleEvent(e, [this](QContextMenuEvent* menuEvent) { contextMenuEvent(menuEvent); }))
        return true;
    return QFrame::event(e);
}

void QorSimplePeakMeter::contextMenuEvent(QContextMenuEvent* e) { m_indicator.binding().openContextMenu(e); }

void QorSimplePeakMeter::process_connectionStateChanged(HController hc) { m_indicator.connectionStateChanged(hc); }
void QorSimplePeakMeter::process_basePathChanged(QString newBasePath) { m_indicator.basePathChanged(newBasePath); }
void QorSimplePeakMeter::value_changed(QString) { updateValueFromControllerValue(); }
void QorSimplePeakMeter::flags_changed(uint) { m_indicator.flagsChanged(); }
void QorSimplePeakMeter::process_node_created_slot(QString varname) { consumer()->process_node_created_slot(varname); }
void QorSimplePeakMeter::process_node_deleted_slot(HNodeObject HNO) { consumer()->process_node_deleted_slot(HNO); }

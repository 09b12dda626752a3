#include "QorWidgets/simple/QorSimpleCircularGauge.h"

#include <QContextMenuEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

QorSimpleCircularGauge::QorSimpleCircularGauge(QWidget* parent)
    : QFrame(parent)
    , m_indicator(this, {[this]() { updateMinMaxFromController(); }, [this]() { updateValueFromControllerValue(); },
                         [this]() {
                             m_value = 0;
                             repaint();
                         },
                         {},
                         [this](const QString& newName, const QString& oldName) {
                             emit register_node_name(this, newName, oldName);
                         }})
    , m_currentValueFont(font())
    , m_valuesFont(font())
{
    setEnabled(false);
    setContextMenuPolicy(Qt::DefaultContextMenu);
    setMinimumSize(50, 50);
}

QorSimpleCircularGauge::~QorSimpleCircularGauge() = default;

void QorSimpleCircularGauge::setMinValue(int value)
{
    m_minValue = value;
    repaint();
}

void QorSimpleCircularGauge::setMaxValue(int value)
{
    m_maxValue = value;
    repaint();
}

void QorSimpleCircularGauge::setValue(int value)
{
    m_value = value;
    repaint();
}

void QorSimpleCircularGauge::setRange(int a, int b)
{
    setMinValue(std::min(a, b));
    setMaxValue(std::max(a, b));
}

#define QOR_GAUGE_SETTER(Setter, Type, member) \
    void QorSimpleCircularGauge::Setter(Type value) \
    {                                            \
        member = value;                          \
        update();                                \
    }

QOR_GAUGE_SETTER(setCenterRadius, int, m_centerRadius)
QOR_GAUGE_SETTER(setColorArcWidth, int, m_colorArcWidth)
QOR_GAUGE_SETTER(setColorArcOffset, int, m_colorArcOffset)
QOR_GAUGE_SETTER(setOkayColorPercentage, int, m_okayPercentage)
QOR_GAUGE_SETTER(setWarningColorPercentage, int, m_warningPercentage)
QOR_GAUGE_SETTER(setOkayColor, const QColor&, m_color1)
QOR_GAUGE_SETTER(setWarningColor, const QColor&, m_color2)
QOR_GAUGE_SETTER(setIndicatorColor, const QColor&, m_indicatorColor)
QOR_GAUGE_SETTER(setValuesColor, const QColor&, m_valuesColor)
QOR_GAUGE_SETTER(setShowCurrentValue, int, m_showCurrentValue)
QOR_GAUGE_SETTER(setShowValues, int, m_showValues)
QOR_GAUGE_SETTER(setValuesFont, const QFont&, m_valuesFont)

void QorSimpleCircularGauge::resetCurrentValueColor()
{
    m_currentValueColor = Qt::black;
    update();
}

void QorSimpleCircularGauge::resetCurrentValueFont()
{
    m_currentValueFont = font();
    update();
}

QPoint QorSimpleCircularGauge::getCirclePointFor(float angle, int radius)
{
    const double radians = double(angle) * M_PI / 180.0;
    return QPoint(int(std::trunc(radius * std::cos(radians))), int(std::trunc(radius * std::sin(radians))));
}

void QorSimpleCircularGauge::updateMinMaxFromController()
{
    const QPair<int, int> range = m_indicator.integerRange();
    setMinValue(range.first);
    setMaxValue(range.second);
}

void QorSimpleCircularGauge::updateValueFromControllerValue()
{
    setValue(m_indicator.valueAsInt32());
    updateMinMaxFromController();
    setToolTip(m_indicator.rangeToolTip());
    repaint();
}

void QorSimpleCircularGauge::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    const int s = std::min(width(), height());
    const QRect square(QPoint(5, 5), QPoint(s - 6, s - 6));
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 2, Qt::SolidLine));
    painter.translate(square.center());
    const QRect dial = square.translated(-square.center());
    drawColorArc(&painter, dial);
    drawScale(painter.pen(), &painter, dial);
    drawCurrentValue(&painter, painter.brush(), dial);
    drawValues(painter.pen(), &painter, dial);
    drawIndicator(painter.brush(), painter.pen(), &painter, dial);
}

QConicalGradient QorSimpleCircularGauge::colorArcGradient(const QRect& arcSquare) const
{
    const float warning = (100 - m_warningPercentage) / 100.0f;
    const float okay = (100 - m_okayPercentage) / 100.0f;
    QConicalGradient gradient(QRectF(arcSquare).center(), -60);
    gradient.setColorAt(0, m_color3);
    gradient.setColorAt(double(warning - 0.05f), m_color3);
    gradient.setColorAt(double(warning), m_color2);
    gradient.setColorAt(double(warning + 0.05f), m_color2);
    gradient.setColorAt(double(okay - 0.05f), m_color2);
    gradient.setColorAt(double(okay + 0.05f), m_color1);
    gradient.setColorAt(1, m_color1);
    return gradient;
}

void QorSimpleCircularGauge::drawColorArc(QPainter* painter, const QRect& dial)
{
    const int inset = m_colorArcWidth / 2 + m_colorArcOffset;
    const QRect arc = dial.adjusted(inset, inset, -inset, -inset);
    painter->save();
    painter->setPen(QPen(QBrush(colorArcGradient(arc)), m_colorArcWidth, Qt::SolidLine));
    painter->drawArc(arc, 315 * 16, 270 * 16);
    painter->restore();
}

void QorSimpleCircularGauge::drawScale(QPen pen, QPainter* painter, const QRect& dial)
{
    const int radius = dial.width() / 2;
    pen.setColor(Qt::black);
    pen.setStyle(Qt::SolidLine);
    pen.setWidth(1);
    painter->setPen(pen);
    for (int angle = STARTANGLE; angle <= ENDANGLE; angle += 5)
        painter->drawLine(getCirclePointFor(angle, radius - 7), getCirclePointFor(angle, radius - 10));
    pen.setWidth(2);
    painter->setPen(pen);
    for (int angle = STARTANGLE; angle <= ENDANGLE; angle += SHOWNVALUESDIST)
        painter->drawLine(getCirclePointFor(angle, radius), getCirclePointFor(angle, radius - 10));
}

void QorSimpleCircularGauge::drawCurrentValue(QPainter* painter, QBrush, const QRect& dial)
{
    if (m_showCurrentValue == 0)
        return;
    const int side = dial.width();
    painter->setBrush(Qt::NoBrush);
    painter->setFont(m_currentValueFont);
    painter->setPen(QPen(QBrush(m_currentValueColor), 2.0, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    const QRect box(QPoint(-(side / 4), side / 20), QPoint(-(side / 4) + side / 2 - 1, side / 20 + 39));
    QString text = consumer()->getNodeValue();
    if (text.isEmpty())
        text = QStringLiteral("00000");
    painter->drawText(box, Qt::AlignCenter, text);
}

void QorSimpleCircularGauge::drawValues(QPen pen, QPainter* painter, const QRect& dial)
{
    if (m_showValues == 0)
        return;
    const int minimum = CSimpleIndicatorBinding::truncated(consumer()->getNodeMinimum());
    const int maximum = CSimpleIndicatorBinding::truncated(consumer()->getNodeMaximum());
    if (minimum >= maximum)
        return;
    pen.setColor(m_valuesColor);
    pen.setWidth(1);
    painter->setPen(pen);
    painter->setFont(m_valuesFont);
    const QFontMetrics metrics(m_valuesFont);
    const int radius = dial.width() / 2;
    const float step = float(qint64(maximum) - minimum) / SHOWNVALUES;

    struct Label
    {
        QString text;
        QRect box;
    };
    // The box of a text with its top-left corner on the anchor.
    auto labelAt = [&](qint64 value, float angle, int labelRadius) {
        const QString text = QString::number(value);
        QRect box = metrics.boundingRect(text);
        box.setWidth(box.width() + 10);
        box.moveTopLeft(getCirclePointFor(angle, labelRadius));
        return Label{text, box};
    };
    auto scaleValue = [&](int k) { return qint64(float(minimum) + float(k) * step); };

    Label low = labelAt(minimum, 130, radius - 10);
    Label high = labelAt(maximum, 50, radius - 10);
    high.box.translate(-high.box.width(), 0);
    Label l1 = labelAt(scaleValue(1), 175, radius - 15);
    Label l2 = labelAt(scaleValue(2), 215, radius - 15);
    Label l3 = labelAt(scaleValue(3), 255, radius - 15);
    l3.box.translate(-(l3.box.width() / 2), 0);
    Label l4 = labelAt(scaleValue(4), 295, radius - 15);
    const QPoint anchor4 = getCirclePointFor(295, radius - 15);
    l4.box.moveRight(anchor4.x() + l4.box.width() / 8);
    l4.box.setTop(l3.box.top());
    Label l5 = labelAt(scaleValue(5), 335, radius - 15);
    l5.box.translate(-(l5.box.width() + 5), 0);
    l5.box.moveTop(l2.box.top());
    Label l6 = labelAt(scaleValue(6), 15, radius - 15);
    l6.box.translate(-(l6.box.width() + 5), 0);
    l6.box.moveTop(l1.box.top());

    for (const Label* label : {&low, &l1, &l2, &l3, &l4})
        painter->drawText(label->box, Qt::AlignLeft, label->text);
    for (const Label* label : {&high, &l5, &l6})
        painter->drawText(label->box, Qt::AlignRight, label->text);
}

void QorSimpleCircularGauge::drawIndicator(QBrush brush, QPen pen, QPainter* painter, const QRect& dial)
{
    brush.setStyle(Qt::SolidPattern);
    brush.setColor(m_indicatorColor);
    pen = QPen(Qt::black, 1, Qt::SolidLine);
    painter->setBrush(brush);
    painter->setPen(pen);
    painter->drawEllipse(QRect(-m_centerRadius, -m_centerRadius, 2 * m_centerRadius, 2 * m_centerRadius));

    const int side = dial.width();
    const qint64 value = m_indicator.valueAsInt32();
    // 64-bit: the range may span every 32-bit value. Not clamped.
    const qint64 angle = m_maxValue == m_minValue
        ? 0
        : (value - m_minValue) * 280 / (qint64(m_maxValue) - m_minValue);
    QPainterPath needle;
    needle.moveTo(-5, 0);
    needle.lineTo(0, side / 2 - 25);
    needle.lineTo(5, 0);
    needle.closeSubpath();
    painter->rotate(double(40 + angle));
    painter->drawPath(needle);
}

bool QorSimpleCircularGauge::event(QEvent* e)
{
    if (m_indicator.binding().handleEvent(e, [this](QContextMenuEvent* menuEvent) { contextMenuEvent(menuEvent); }))
        return true;
    return QFrame::event(e);
}

void QorSimpleCircularGauge::contextMenuEvent(QContextMenuEvent* e) { m_indicator.binding().openContextMenu(e); }

void QorSimpleCircularGauge::process_connectionStateChanged(HController hc) { m_indicator.connectionStateChanged(hc); }
void QorSimpleCircularGauge::process_basePathChanged(QString newBasePath) { m_indicator.basePathChanged(newBasePath); }
void QorSimpleCircularGauge::value_changed(QString) { updateValueFromControllerValue(); }
void QorSimpleCircularGauge::flags_changed(uint) { m_indicator.flagsChanged(); }
void QorSimpleCircularGauge::process_node_created_slot(QString varname) { consumer()->process_node_created_slot(varname); }
void QorSimpleCircularGauge::process_node_deleted_slot(HNodeObject HNO) { consumer()->process_node_deleted_slot(HNO); }

/*
 * Draws a round lamp by putting its colour into an SVG text, rendering that to a pixmap and
 * showing it in a child label, which also holds the margin and alignment. The setters for index,
 * state and diameter ignore an unchanged value, store a new one, emit their signal and only then
 * call renderLamp, so a directly connected slot runs while the label still has the old pixmap.
 */
#include "QorWidgets/generic/MultiColorLed.h"

#include <QFont>
#include <QFontMetrics>
#include <QLabel>
#include <QResizeEvent>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

CMultiColorLed::CMultiColorLed(QWidget* parent, Qt::WindowFlags flags)
    : QWidget(parent, flags)
    , m_label(new QLabel(this))
    , m_colors{QColor(30, 230, 39), QColor(245, 237, 65), QColor(241, 189, 69), QColor(232, 28, 28)}
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_label);
    setDiameter(QFontMetrics(QFont()).height());
    // m_colorIndex starts at -1, so 0 counts as a change and this call renders the lamp.
    setColorIndex(0);
}

CMultiColorLed::~CMultiColorLed() = default;

void CMultiColorLed::setColorIndex(int index)
{
    if (index == m_colorIndex)
        return;
    m_colorIndex = index;
    emit colorIndexChanged(index);
    renderLamp();
}

void CMultiColorLed::setActiveState(bool active)
{
    if (active == m_activeState)
        return;
    m_activeState = active;
    emit activeStateChanged(active);
    renderLamp();
}

void CMultiColorLed::setDiameter(int diameter)
{
    if (diameter == m_diameter)
        return;
    m_diameter = diameter;
    emit diameterChanged(diameter);
    renderLamp();
    m_label->setMinimumSize(side(), side());
}

Qt::Alignment CMultiColorLed::getAlignment() const { return m_label->alignment(); }
void CMultiColorLed::setAlignment(Qt::Alignment alignment) { m_label->setAlignment(alignment); }
int CMultiColorLed::getMargin() const { return m_label->margin(); }

void CMultiColorLed::setMargin(int margin)
{
    if (margin == m_label->margin())
        return;
    m_label->setMargin(margin);
    m_label->setMinimumSize(side(), side());
}

// The margin lies on both sides of the lamp: margin 3 and diameter 16 give 22.
int CMultiColorLed::side() const { return 2 * m_label->margin() + m_diameter; }

QSize CMultiColorLed::minimumSizeHint() const { return QSize(side(), side()); }

void CMultiColorLed::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (event->oldSize() != event->size())
        renderLamp();
}

void CMultiColorLed::renderLamp() { m_label->setPixmap(createPixmap()); }

QColor CMultiColorLed::shownColor() const
{
    // The index is limited only here: 7 shows the red of entry 3, while getColorIndex still
    // returns 7.
    QColor color = m_colors.at(std::clamp(m_colorIndex, 0, 3));
    if (!m_activeState) {
        const double r = color.redF();
        const double g = color.greenF();
        const double b = color.blueF();
        // A grey of similar brightness; the weights add up to 1, so the level stays within 0..1.
        // The red (232, 28, 28) gives sqrt(0.256), about 0.506, a grey near 129.
        const float level = float(std::sqrt(0.299 * r * r + 0.587 * g * g + 0.114 * b * b));
        color = QColor::fromRgbF(level, level, level);
    }
    return color;
}

QString CMultiColorLed::lampSvg(const QColor& color)
{
    // Radius 14.5 plus half the 3.0 stroke is 16, so the ring just touches the edge of the 32 x 32
    // view box.
    return QStringLiteral(
               "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n"
               "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"32mm\" height=\"32mm\" viewBox=\"0 0 32 32\" "
               "version=\"1.1\">\n"
               "  <g>\n"
               "    <circle cx=\"16.0\" cy=\"16.0\" r=\"14.5\" style=\"opacity:1;fill:%1;fill-opacity:1;"
               "fill-rule:nonzero;stroke:#404040;stroke-width:3.0;stroke-miterlimit:4;stroke-dasharray:none;"
               "stroke-opacity:1\"/>\n"
               "  </g>\n"
               "</svg>\n")
        .arg(color.name(QColor::HexRgb));
}

QPixmap CMultiColorLed::createPixmap()
{
    // The smallest of the three wins: diameter 20 in a 50 x 12 widget gives 12. A size of 0 or an
    // SVG that cannot be read yields a null pixmap, which leaves the label without a lamp.
    const int s = std::min({m_diameter, width(), height()});
    QPixmap lamp;
    if (s <= 0 || !lamp.loadFromData(lampSvg(shownColor()).toUtf8(), "svg"))
        return QPixmap();
    return lamp.scaled(s, s, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

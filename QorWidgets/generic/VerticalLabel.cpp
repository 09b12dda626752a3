/*
 * Paints a label's text turned by a quarter, relying on QLabel for the text, alignment and font.
 * The size hints swap width and height for the layout; paintEvent places the text as if it were
 * horizontal, with its centre on a chosen point, and turns the painter about that point.
 */
#include "QorWidgets/generic/VerticalLabel.h"

#include <QPainter>

CVerticalLabel::CVerticalLabel(const QString& text, QWidget* parent)
    : QLabel(text, parent)
{
}

CVerticalLabel::CVerticalLabel(QWidget* parent)
    : CVerticalLabel(QStringLiteral("Vertical Label"), parent)
{
}

CVerticalLabel::~CVerticalLabel() = default;

void CVerticalLabel::setRotation(ERotation rotation)
{
    if (rotation == m_rotation)
        return;
    m_rotation = rotation;
    // Both rotations need the same space, so a repaint is enough and the layout need not be told.
    update();
}

QSize CVerticalLabel::sizeHint() const { return QLabel::sizeHint().transposed(); }
QSize CVerticalLabel::minimumSizeHint() const { return QLabel::minimumSizeHint().transposed(); }

void CVerticalLabel::paintEvent(QPaintEvent* event)
{
    // The frame only: the label's own horizontal text is not drawn.
    QFrame::paintEvent(event);
    QPainter painter(this);
    painter.save();
    const QFontMetricsF metrics(painter.font());
    const float a = float(metrics.horizontalAdvance(text()));
    const float h = float(metrics.height());
    const float ascent = float(metrics.ascent());
    const float descent = float(metrics.descent());
    const float fw = float(frameWidth());
    const float W = float(width());
    const float H = float(height());
    const Qt::Alignment align = alignment();

    // For the alignments below, (cx, cy) is the text's centre and (tx, ty) the start of its
    // baseline before turning. Turned text is h wide and a high, hence h / 2 in cx and a / 2 in
    // cy. Left with fw 1, a 40 and h 16: cx = 9 and tx = -11, so the centre is at -11 + 20 = 9.
    float cx = W / 2;
    float tx = 0;
    if (align & Qt::AlignLeft) {
        cx = fw + h / 2;
        tx = fw - a / 2 + h / 2;
    } else if (align & Qt::AlignHCenter) {
        cx = W / 2;
        tx = (W - a) / 2;
    } else if (align & Qt::AlignRight) {
        cx = W - fw - h / 2;
        tx = W - fw - a / 2 - h / 2;
    }
    float cy = H / 2;
    float ty = 0;
    if (align & Qt::AlignTop) {
        cy = a / 2 + fw;
        ty = a / 2 + fw + ascent - h / 2;
    } else if (align & Qt::AlignVCenter) {
        cy = H / 2;
        ty = (H - h) / 2 + ascent;
    } else if (align & Qt::AlignBottom) {
        cy = H - fw - a / 2;
        ty = H - fw - descent - a / 2 + h / 2;
    }

    painter.translate(double(cx), double(cy));
    // Positive angles turn clockwise in Qt: -90 makes the text run upwards, while -270 equals +90
    // and runs downwards.
    painter.rotate(m_rotation == rot_90 ? -90.0 : -270.0);
    painter.translate(double(-cx), double(-cy));
    painter.drawText(QPointF(double(tx), double(ty)), text());
    painter.restore();
}

#include "QorWidgets/generic/GenericColorSelectButton.h"

#include <QApplication>
#include <QColorDialog>
#include <QCoreApplication>
#include <QPainter>

CGenericColorSelectButton::CGenericColorSelectButton(QWidget* parent)
    : QPushButton(parent)
    , m_defaultColor(QStringLiteral("darkblue"))
    , m_color(m_defaultColor)
{
    connect(this, &QPushButton::clicked, this, &CGenericColorSelectButton::on_clicked);
}

CGenericColorSelectButton::~CGenericColorSelectButton()
{
    disconnect(this, &QPushButton::clicked, this, &CGenericColorSelectButton::on_clicked);
}

void CGenericColorSelectButton::setColor(const QColor& color)
{
    if (color == m_color)
        return;
    m_color = color;
    emit colorChanged(m_color);
    update();
}

void CGenericColorSelectButton::setShowAlpha(bool showAlpha)
{
    if (showAlpha == m_showAlpha)
        return;
    m_showAlpha = showAlpha;
    update();
}

QColor CGenericColorSelectButton::selectColorFromDialog(const QColor& initial, bool showAlpha)
{
    QColorDialog::ColorDialogOptions options;
    if (showAlpha)
        options |= QColorDialog::ShowAlphaChannel;
    const QColor picked = QColorDialog::getColor(initial, QApplication::activeWindow(),
                                                 QCoreApplication::translate("CUserInterfaceUtils", "Select Color"),
                                                 options);
    return picked.isValid() ? picked : initial;
}

void CGenericColorSelectButton::on_clicked(bool) { setColor(selectColorFromDialog(m_color, m_showAlpha)); }

void CGenericColorSelectButton::paintEvent(QPaintEvent* event)
{
    QPushButton::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setOpacity(1.0);
    const QColor outline = isEnabled() ? QColor(Qt::black) : QApplication::palette().color(QPalette::Dark);

    QColor swatch = m_color;
    swatch.setAlpha(255);
    painter.setPen(QPen(outline, 1, Qt::SolidLine));
    painter.setBrush(QBrush(swatch, Qt::SolidPattern));
    painter.drawRect(QRect(QPoint(6, 6), QPoint(width() - 8, height() - 8)));

    if (!m_showAlpha)
        return;
    QFont font;
    font.setFamily(QStringLiteral("Times New Roman"));
    painter.setFont(font);
    painter.setBrush(Qt::transparent);
    QColor sign = qGray(m_color.rgb()) > 76.5 ? QColor(Qt::black) : QColor(Qt::white);
    if (!isEnabled())
        sign = outline;
    painter.setPen(QPen(sign, 1));
    painter.drawText(QPoint(10, height() - 9), QStringLiteral("\u03B1"));
}

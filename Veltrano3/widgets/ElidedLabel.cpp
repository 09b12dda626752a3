/*
 * Painting and tool tip both compare shownText with the full text, so the tip appears exactly when
 * the text is cut.
 */
#include "Veltrano3/widgets/ElidedLabel.h"

#include <QHelpEvent>
#include <QPainter>
#include <QStyle>
#include <QToolTip>

CElidedLabel::CElidedLabel(QWidget* parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
}

QSize CElidedLabel::minimumSizeHint() const
{
    QSize size = QLabel::minimumSizeHint();
    const QMargins margins = contentsMargins();
    // QLabel would ask for the width of the whole text, and a layout could then never make the
    // label narrow enough to cut it.
    size.setWidth(fontMetrics().horizontalAdvance(QStringLiteral("...")) + margins.left() + margins.right()
                  + 2 * margin());
    return size;
}

QString CElidedLabel::shownText() const
{
    // The same room as the rectangle in paintEvent; the two must change together.
    const int room = contentsRect().width() - 2 * margin();
    return fontMetrics().elidedText(text(), Qt::ElideMiddle, room);
}

void CElidedLabel::paintEvent(QPaintEvent* event)
{
    const QString shown = shownText();
    if (shown == text()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    drawFrame(&painter);
    const QRect room = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    style()->drawItemText(&painter, room, int(QStyle::visualAlignment(layoutDirection(), alignment())), palette(),
                          isEnabled(), shown, foregroundRole());
}

bool CElidedLabel::event(QEvent* event)
{
    // A tool tip set by the owner wins and is left to QLabel.
    if (event->type() == QEvent::ToolTip && toolTip().isEmpty()) {
        auto* help = static_cast<QHelpEvent*>(event);
        if (shownText() != text())
            QToolTip::showText(help->globalPos(), text(), this);
        else
            QToolTip::hideText();
        // Handled even without a tip, so the event does not travel on to the parent.
        return true;
    }
    return QLabel::event(event);
}

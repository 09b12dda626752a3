/*
 * Gives the height of the text wrapped at the current width in both size hints, and has the layout
 * ask again when the width or the font changes.
 */
#include "Veltrano3/widgets/WrappingLabel.h"

#include <QEvent>
#include <QResizeEvent>

CWrappingLabel::CWrappingLabel(QWidget* parent)
    : QLabel(parent)
{
    setWordWrap(true);
}

int CWrappingLabel::wrappedHeight() const
{
    // A width of 0 is raised to 1, so the height is still computed for a real width.
    return QLabel::heightForWidth(qMax(1, width()));
}

QSize CWrappingLabel::minimumSizeHint() const
{
    return QSize(QLabel::minimumSizeHint().width(), wrappedHeight());
}

QSize CWrappingLabel::sizeHint() const
{
    return QSize(QLabel::sizeHint().width(), wrappedHeight());
}

void CWrappingLabel::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    // Another width wraps the text anew.
    if (event->size().width() != event->oldSize().width())
        updateGeometry();
}

void CWrappingLabel::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        updateGeometry();
}

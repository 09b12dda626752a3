/*
 * Emits doubleClicked for a left double click before QTextEdit handles the event, so directly
 * connected receivers run before the word is selected.
 */
#include "Veltrano3/widgets/ExtendedTextEdit.h"

#include <QMouseEvent>

CExtendedTextEdit::CExtendedTextEdit(QWidget* parent)
    : QTextEdit(parent)
{
}

void CExtendedTextEdit::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->type() == QEvent::MouseButtonDblClick && event->button() == Qt::LeftButton)
        emit doubleClicked(this, event->pos(), event->globalPos());
    QTextEdit::mouseDoubleClickEvent(event);
}

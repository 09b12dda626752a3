#include "QorWidgets/simple/FocusLineEdit.h"

#include <QTimer>

CFocusLineEdit::CFocusLineEdit(QWidget* parent)
    : QLineEdit(parent)
{
}

void CFocusLineEdit::focusInEvent(QFocusEvent* e)
{
    QLineEdit::focusInEvent(e);
    // A mouse press after the focus would drop an immediate selection again.
    QTimer::singleShot(0, this, &QLineEdit::selectAll);
    emit focusIn();
}

void CFocusLineEdit::focusOutEvent(QFocusEvent* e)
{
    QLineEdit::focusOutEvent(e);
    emit focusOut();
}

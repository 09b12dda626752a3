/*
 * Passes each context-menu event on as a signal; the event pointer is valid only during the
 * handler.
 */
#include "QorWidgets/jobs/QorJobSelectorComboBox.h"

#include <QContextMenuEvent>

QorJobSelectorComboBox::QorJobSelectorComboBox(QWidget* parent)
    : QComboBox(parent)
{
}

void QorJobSelectorComboBox::contextMenuEvent(QContextMenuEvent* event)
{
    emit requestContextMenu(event);
}

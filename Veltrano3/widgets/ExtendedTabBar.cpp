/*
 * Maps mouse presses and double clicks to a tab index and emits it without calling QTabBar's
 * handlers; clicks beside the tabs emit nothing.
 */
#include "Veltrano3/widgets/ExtendedTabBar.h"

#include <QMouseEvent>

CExtendedTabBar::CExtendedTabBar(QWidget* parent)
    : QTabBar(parent)
{
}

void CExtendedTabBar::mousePressEvent(QMouseEvent* event)
{
    const int index = tabAt(event->pos());
    if (index >= 0)
        emit tabClicked(index, event->button());
}

void CExtendedTabBar::mouseDoubleClickEvent(QMouseEvent* event)
{
    const int index = tabAt(event->pos());
    if (index >= 0)
        emit tabDoubleClicked(index, event->button());
}

/*
 * Opens the list on the first focus only; focus that returns later, as after closing the list,
 * does not.
 */
#include "Veltrano3/widgets/ExtendedComboBox.h"

#include <QFocusEvent>

CExtendedComboBox::CExtendedComboBox(QWidget* parent)
    : QComboBox(parent)
{
}

void CExtendedComboBox::focusInEvent(QFocusEvent* event)
{
    QComboBox::focusInEvent(event);
    if (m_firstFocusPending && m_popupOnFirstFocus && event)
        showPopup();
    m_firstFocusPending = false;
}

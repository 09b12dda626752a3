/*
 * The state found at construction decides what the destructor does. The object must outlive the
 * guard, while null makes the guard do nothing.
 */
#include "TLV_Common/helpers/SignalBlocker.h"

#include <QObject>

CSignalBlocker::CSignalBlocker(QObject* object)
    : m_object(object)
{
    if (m_object) {
        m_wasBlocked = m_object->signalsBlocked();
        if (!m_wasBlocked)
            m_object->blockSignals(true);
    }
}

CSignalBlocker::~CSignalBlocker()
{
    if (m_object && !m_wasBlocked)
        m_object->blockSignals(false);
}

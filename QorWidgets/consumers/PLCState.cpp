/*
 * Keeps a state word and signals when it changes.
 */
#include "QorWidgets/consumers/PLCState.h"

CPLCState::CPLCState(QObject* parent)
    : QObject(parent)
{
}

void CPLCState::setState(int value)
{
    const quint32 word = quint32(value);
    if (word == m_state)
        return;
    // Needs the old m_state: 0x10 to 0x30 gives 0x20.
    m_changedBits = word ^ m_state;
    m_state = word;
    emit PLCChanged();
}

#pragma once

#include "QorWidgets/QorWidgetsGlobal.h"

#include <QObject>

// The last PLC state word a widget saw, with the bits of its last change.
class QORWIDGETS_EXPORT CPLCState : public QObject
{
    Q_OBJECT

public:
    explicit CPLCState(QObject* parent = nullptr);

    // Emits PLCChanged when the value differs from the current state.
    void setState(int value);
    int state() const { return int(m_state); }
    quint32 changedBits() const { return m_changedBits; }

    bool isDeviceFailure() const { return m_state & 0x02; }
    bool isJobReady() const { return m_state & 0x10; }
    bool isJobActive() const { return m_state & 0x20; }

signals:
    void PLCChanged();

private:
    quint32 m_state = 0;
    quint32 m_changedBits = 0;
};

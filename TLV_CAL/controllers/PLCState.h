#pragma once

#include "TLV_CAL/TLV_CALGlobal.h"

#include <QObject>
#include <QString>

namespace TLV_CAL {

class CAbstractSystemController;

// The last known PLC state word of one controller. Its controller is the only
// writer; everybody else reads the bits and listens to stateChanged.
class TLV_CAL_EXPORT CPLCState : public QObject
{
    Q_OBJECT
    friend class CAbstractSystemController;

public:
    CPLCState();

    unsigned int getState() const { return m_state; }

    bool isDeviceAwake() const { return isBitSet(0x1); }
    bool isDeviceFailure() const { return isBitSet(0x2); }
    bool isDeviceReady() const { return isBitSet(0x4); }
    bool isDeviceSetup() const { return isBitSet(0x8); }
    bool isJobReady() const { return isBitSet(0x10); }
    bool isJobActive() const { return isBitSet(0x20); }
    bool isJobCompleted() const { return isBitSet(0x40); }
    bool isJobFailed() const { return isBitSet(0x80); }
    bool isSystemSafe() const { return isBitSet(0x100); }
    bool isJobPaused() const { return isBitSet(0x200); }
    bool isJobPiloted() const { return isBitSet(0x400); }
    bool isJobPreloaded() const { return isBitSet(0x800); }
    bool isJobStopping() const { return isBitSet(0x1000); }
    bool isReadyForPowerOff() const { return isBitSet(0x2000); }
    bool isSystemReady() const { return isBitSet(0x4000); }
    bool isAttention() const { return isBitSet(0x8000); }
    bool isSystemSafeRequest() const { return isBitSet(0x10000); }
    bool isJobPreload() const { return isBitSet(0x20000); }

    // JOB_READY or JOB_ACTIVE.
    bool hasSelectedJob() const { return (m_state & 0x30) != 0; }

    // "$" and at least four lower-case hexadecimal digits.
    QString getStateAsString() const;
    // The names of the set bits, from bit 0 upwards, joined by "\r\n".
    QString toString() const;
    QString devStateToString() const;
    QString jobStateToString() const;

signals:
    void stateChanged(QObject* sender);

protected:
    void setState(unsigned int state);
    void setBit(unsigned int mask) { m_state |= mask; }
    void clearBit(unsigned int mask) { m_state &= ~mask; }
    bool isBitSet(unsigned int mask) const { return (m_state & mask) == mask; }
    static QString intToHexString(unsigned int value);

private:
    unsigned int m_state = 0;
};

} // namespace TLV_CAL

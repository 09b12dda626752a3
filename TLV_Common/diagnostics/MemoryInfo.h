#pragma once

#include "TLV_Common/TLV_CommonGlobal.h"

#include <QFile>
#include <QObject>
#include <QString>
#include <QTimer>

namespace TLV_Common {

// Samples the memory use of this process once a second and reports the
// bytes in use and their share (0..1) of the physical memory. It samples only
// while something is connected to memoryUsageChanged, and once at once when
// the first receiver connects, so that a new listener has a figure at once.
//
// On Linux the figures come from /proc: the process's resident memory (the
// resident pages of /proc/self/statm, which is VmRSS) and MemTotal.
class TLV_COMMON_EXPORT CMemoryInfo : public QObject
{
    Q_OBJECT

public:
    explicit CMemoryInfo(QObject* parent = nullptr);
    ~CMemoryInfo() override;

    // Whether the once-a-second sampling runs.
    bool isSampling() const { return m_timer.isActive(); }

    static QString byteSizeAsString(quint64 size, int decimals);
    // Writes the system's and the process's memory figures to the debug channel.
    static void debugMemoryInfo();

signals:
    void memoryUsageChanged(quint64 usedMemoryValue, float usedMemoryPercent);

protected:
    void connectNotify(const QMetaMethod& signal) override;
    void disconnectNotify(const QMetaMethod& signal) override;

private slots:
    void onTimer();

private:
    void followReceivers();
    quint64 readResidentMemory();

    QTimer m_timer;
    // Kept open: a sample reads it again from its start.
    QFile m_statm;
};

} // namespace TLV_Common

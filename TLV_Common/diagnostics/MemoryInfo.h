#pragma once

#include "TLV_Common/TLV_CommonGlobal.h"

#include <QObject>
#include <QString>
#include <QTimer>

namespace TLV_Common {

// Samples the memory use of this process five times a second and reports
// the bytes in use and their share (0..1) of the physical memory.
//
// On Linux the figures come from /proc/meminfo and /proc/self/status: the
// process's private resident memory is RssAnon + RssShmem (VmRSS when the
// kernel does not report those), the total is MemTotal.
class TLV_COMMON_EXPORT CMemoryInfo : public QObject
{
    Q_OBJECT

public:
    explicit CMemoryInfo(QObject* parent = nullptr);
    ~CMemoryInfo() override;

    static QString byteSizeAsString(quint64 size, int decimals);
    // Writes the system's and the process's memory figures to the debug channel.
    static void debugMemoryInfo();

signals:
    void memoryUsageChanged(quint64 usedMemoryValue, float usedMemoryPercent);

private slots:
    void onTimer();

private:
    QTimer m_timer;
};

} // namespace TLV_Common

#pragma once

#include <QObject>
#include <QPointer>

namespace TLV_Common {
class CMemoryInfo;
} // namespace TLV_Common

// Warns once when the program's memory use passes a threshold, then stays
// silent for a pause before it warns again.
class CMemoryWatcher : public QObject
{
    Q_OBJECT
public:
    // Follows `source` when given (the program's one memory reader), else a
    // reader of its own.
    CMemoryWatcher(QObject* parent, int thresholdMb, TLV_Common::CMemoryInfo* source = nullptr);

    TLV_Common::CMemoryInfo* getMemoryInfo() const;
    int getThreshold() const { return m_Threshold; }
    bool isArmed() const { return m_Armed; }
    // Tests shorten the pause; 60 s otherwise.
    void setRearmPauseMs(int milliseconds) { m_RearmPauseMs = milliseconds; }

signals:
    void memoryWarning(int threshold_mb, int usedMemory);

private slots:
    void onMemoryUsageChanged(quint64 usedMemoryValue, float usedMemoryPercent);
    void onMemoryWarning();

private:
    QPointer<TLV_Common::CMemoryInfo> m_MemoryInfo;
    int m_Threshold;
    int m_RearmPauseMs = 60 * 1000;
    bool m_Armed = true;
};

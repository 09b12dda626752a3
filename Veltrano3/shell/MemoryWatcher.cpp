/*
 * Turns memory readings into a one-shot warning: a reading above the threshold disarms the watcher
 * and emits the signal, whose own slot here starts the timer that arms it again.
 */
#include "Veltrano3/shell/MemoryWatcher.h"

#include "TLV_Common/diagnostics/MemoryInfo.h"

#include <QTimer>
#include <QtDebug>

CMemoryWatcher::CMemoryWatcher(QObject* parent, int thresholdMb, TLV_Common::CMemoryInfo* source)
    : QObject(parent),
      m_MemoryInfo(source ? source : new TLV_Common::CMemoryInfo(this)),
      m_Threshold(thresholdMb)
{
    connect(m_MemoryInfo.data(), &TLV_Common::CMemoryInfo::memoryUsageChanged, this, &CMemoryWatcher::onMemoryUsageChanged);
    connect(this, &CMemoryWatcher::memoryWarning, this, &CMemoryWatcher::onMemoryWarning);
}

TLV_Common::CMemoryInfo* CMemoryWatcher::getMemoryInfo() const
{
    return m_MemoryInfo.data();
}

void CMemoryWatcher::onMemoryUsageChanged(quint64 usedMemoryValue, float /*usedMemoryPercent*/)
{
    // Bytes to whole MB, rounded down: with a threshold of 1024, a reading of 1024.9 MB stays
    // silent and 1025 MB warns. A negative threshold counts as 0.
    const quint64 usedMb = usedMemoryValue >> 20;
    if (!m_Armed || usedMb <= static_cast<quint64>(qMax(0, m_Threshold)))
        return;
    // Disarmed before the emit, so a reading arriving during the handlers can't warn again.
    m_Armed = false;
    emit memoryWarning(m_Threshold, static_cast<int>(qMin<quint64>(usedMb, INT_MAX)));
}

void CMemoryWatcher::onMemoryWarning()
{
    qDebug() << "onMemoryWarning";
    QTimer::singleShot(m_RearmPauseMs, this, [this] { m_Armed = true; });
}

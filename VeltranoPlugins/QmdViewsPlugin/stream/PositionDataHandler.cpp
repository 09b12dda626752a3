/*
 * Polls a queue for two-part packets and emits each accepted one as a single batch of samples. The
 * object lives on a thread it owns, and a run() delivered there holds that thread until the
 * running flag is cleared. Calibration, offsets and the sample counter sit behind separate locks,
 * so other threads can change them while the loop works. Stopping is final: a later run() returns
 * without reading the queue.
 */
#include "VeltranoPlugins/QmdViewsPlugin/stream/PositionDataHandler.h"

#include "VeltranoPlugins/QmdViewsPlugin/messages/PluginMessageHandler.h"
#include "VeltranoPlugins/QmdViewsPlugin/stream/BigEndianWords.h"

#include <QThread>

CPositionDataHandler::CPositionDataHandler(PositionQueue* positionQueue)
    : m_Thread(new QThread), m_PositionQueue(positionQueue)
{
    m_Thread->setObjectName(QStringLiteral("PositionDataHandlerThread"));
    m_Thread->start(QThread::NormalPriority);
    // Slots reached through queued connections now run on the new thread. Qt allows the move only
    // for an object without a parent.
    moveToThread(m_Thread.get());
}

CPositionDataHandler::~CPositionDataHandler()
{
    stop();
}

void CPositionDataHandler::setCalibration(float calibration)
{
    QWriteLocker locker(&m_CalibrationLock);
    m_Calibration = calibration;
}

void CPositionDataHandler::setWedgeOffsets(const QList<float>& offsets)
{
    QWriteLocker locker(&m_OffsetsLock);
    m_WedgeOffsets = offsets;
}

void CPositionDataHandler::reset()
{
    {
        QWriteLocker locker(&m_SampleCounterLock);
        m_SampleCounter = 0;
    }
    // Emitted after the lock is released, so a directly connected slot does not run while the
    // counter is held.
    emit resetMeasuredData();
}

bool CPositionDataHandler::isRunning() const
{
    QReadLocker locker(&m_RunningLock);
    return m_Running;
}

void CPositionDataHandler::setRunning(bool running)
{
    QWriteLocker locker(&m_RunningLock);
    m_Running = running && !m_Stopped;
}

void CPositionDataHandler::stop()
{
    {
        QWriteLocker locker(&m_RunningLock);
        m_Stopped = true;
        m_Running = false;
    }
    // Called without the lock: the loop needs it in isRunning() to see the cleared flag, and
    // waiting here while holding it would deadlock.
    endThread();
}

void CPositionDataHandler::endThread()
{
    // Already null when the destructor follows an explicit stop().
    if (!m_Thread)
        return;
    // quit() takes effect once run() has returned, so wait() also lasts through the packet being
    // converted. The caller must be on another thread.
    m_Thread->quit();
    m_Thread->wait();
    m_Thread.reset();
}

void CPositionDataHandler::run()
{
    try {
        setRunning(true);
        while (isRunning()) {
            std::unique_ptr<QList<QByteArray>> packet(m_PositionQueue->dequeue());
            if (!packet) {
                QThread::msleep(10);
                QThread::yieldCurrentThread();
                continue;
            }
            // value() gives an empty array for a missing entry, so a short list falls into the
            // size checks below.
            const QByteArray wedgePositions = packet->value(0);
            const QByteArray localMaxima = packet->value(1);
            packet.reset();
            // Integer division ignores trailing bytes: 41 bytes of maxima count as 10 points.
            const int wedgeCount = wedgePositions.size() / 2;
            const int maximumCount = localMaxima.size() / 4;
            if (maximumCount == 0)
                continue;
            if (wedgeCount != maximumCount) {
                // Later mismatches are skipped silently for the life of this object; reset() does
                // not re-arm the report.
                if (!m_MismatchWarned) {
                    m_MismatchWarned = true;
                    CPluginMessageHandler::instance()->appendError(
                        QStringLiteral("QmdViewsPlugin::CPositionDataHandler::processPositionBuffer"),
                        tr("Protocol violation detected"),
                        tr("The buffer sizes for wedgePos and localMax data differ. Skipping the damaged position "
                           "data packet."),
                        tr("If this problem occurs on the first position data packet after start, maybe the "
                           "currently used QMD firmware version is not suited for this version of the QMD views "
                           "plugin. "));
                }
                continue;
            }
            processPositionBuffer(wedgePositions, localMaxima);
        }
    } catch (...) {
        CPluginMessageHandler::instance()->appendException(
            QStringLiteral("QmdViewsPlugin::CPositionDataHandler::run"));
    }
}

void CPositionDataHandler::processPositionBuffer(const QByteArray& wedgePositions, const QByteArray& localMaxima)
{
    const int points = localMaxima.size() / 4;
    const auto* wedges = reinterpret_cast<const unsigned char*>(wedgePositions.constData());
    const auto* maxima = reinterpret_cast<const unsigned char*>(localMaxima.constData());
    QVector<QVector4D> samples;
    {
        // Held for the whole packet, so that a reset made meanwhile is not
        // overwritten but numbers the next packet from 0.
        QWriteLocker counterLocker(&m_SampleCounterLock);
        quint32 counter = m_SampleCounter;
        float calibration;
        {
            QReadLocker locker(&m_CalibrationLock);
            calibration = m_Calibration;
        }
        QList<float> offsets;
        {
            QReadLocker locker(&m_OffsetsLock);
            offsets = m_WedgeOffsets;
        }
        samples.reserve(points);
        // The first point of a packet gives no sample.
        for (int i = 1; i < points; ++i) {
            const quint32 wedge = read16(wedges + 2 * i);
            const quint32 word = read32(maxima + 4 * i);
            // The low 11 bits are the raw distance, the next 18 the ratio; the top three are
            // ignored. 0x19064 gives raw 100 and ratio 50; with calibration 0.5 and offset 2 the
            // distance is 52.
            const quint32 raw = word & 0x7FF;
            const quint32 snr = (word >> 11) & 0x3FFFF;
            // An index beyond the list, such as 3 with three offsets, counts as offset 0.
            const float offset = int(wedge) < offsets.size() ? offsets.at(int(wedge)) : 0.0f;
            const float distance = float(raw) * calibration + offset;
            samples.append(QVector4D(float(counter), float(snr), distance, 0.0f));
            ++counter;
        }
        m_SampleCounter = counter;
    }
    // A packet of one point still emits, with an empty list.
    emit newMeasuredData(samples);
}

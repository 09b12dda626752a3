#pragma once

#include "TLV_Common/helpers/ThreadSafeQueue.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QReadWriteLock>
#include <QVector4D>
#include <QVector>

#include <memory>

class QThread;

// Turns the device's position packets (a wedge index and a local-maximum word
// per point) into samples of signal/noise ratio and distance, scaled by the
// CCD calibration and the offset of each wedge, on a thread of its own.
class CPositionDataHandler : public QObject
{
    Q_OBJECT
public:
    using PositionQueue = TLV_Common::CThreadSafeQueue<QList<QByteArray>*>;

    explicit CPositionDataHandler(PositionQueue* positionQueue);
    ~CPositionDataHandler() override;

    void setCalibration(float calibration);
    void setWedgeOffsets(const QList<float>& offsets);
    // The next sample is numbered 0; a packet in conversion keeps its numbers.
    void reset();

    bool isRunning() const;
    void setRunning(bool running);

signals:
    void resetMeasuredData();
    void newMeasuredData(QVector<QVector4D> newData);

public slots:
    void run();
    void stop();

private:
    void processPositionBuffer(const QByteArray& wedgePositions, const QByteArray& localMaxima);
    void endThread();

    std::unique_ptr<QThread> m_Thread;
    mutable QReadWriteLock m_RunningLock{QReadWriteLock::Recursive};
    bool m_Running = false;
    bool m_Stopped = false;
    PositionQueue* m_PositionQueue;

    mutable QReadWriteLock m_CalibrationLock{QReadWriteLock::Recursive};
    float m_Calibration = 1.0f;
    mutable QReadWriteLock m_OffsetsLock{QReadWriteLock::Recursive};
    QList<float> m_WedgeOffsets;
    QReadWriteLock m_SampleCounterLock{QReadWriteLock::Recursive};
    quint32 m_SampleCounter = 0;

    bool m_MismatchWarned = false;
};

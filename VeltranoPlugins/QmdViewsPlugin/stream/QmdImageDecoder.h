#pragma once

#include "VeltranoPlugins/QmdViewsPlugin/data/ThreadSafeDataStack.h"

#include "TLV_Common/helpers/ThreadSafeQueue.h"

#include <QObject>
#include <QReadWriteLock>

#include <memory>

class CQmdImageData;
class QThread;

// Third stage of the device stream: on a thread of its own it takes
// compressed frames from the frame queue (shared with the other decoders),
// decodes them, hands the middle row to the A-scan stack and the image,
// turned and flipped as the user chose, to the B-scan stack, and queues a
// copy for the image saver when the frame is to be kept.
class CQmdImageDecoder : public QObject
{
    Q_OBJECT
public:
    using FrameQueue = TLV_Common::CThreadSafeQueue<CQmdImageData*>;
    using ImageStack = CThreadSafeDataStack<CQmdImageData*>;

    // The saver falls behind on a slow disk; beyond this the oldest waiting
    // image is dropped, so that memory stays bounded.
    static constexpr int MaximumQueuedSaves = 256;

    CQmdImageDecoder(FrameQueue* frameQueue, FrameQueue* saveQueue, ImageStack* bScanStack, ImageStack* aScanStack);
    ~CQmdImageDecoder() override;

    bool isRunning() const;
    void setRunning(bool running);

public slots:
    void run();
    void stop();

private:
    void decodeFrame(CQmdImageData* frame);
    void endThread();

    std::unique_ptr<QThread> m_Thread;
    mutable QReadWriteLock m_RunningLock{QReadWriteLock::Recursive};
    bool m_Running = false;
    // A run that starts after stop must not start looping.
    bool m_Stopped = false;
    FrameQueue* m_FrameQueue;
    FrameQueue* m_SaveQueue;
    ImageStack* m_BScanStack;
    ImageStack* m_AScanStack;
    bool m_SizeWarned = false;
};

#pragma once

#include "TLV_CAL/TLV_CALGlobal.h"
#include "TLV_Common/helpers/ThreadSafeQueue.h"

#include <QObject>
#include <QReadWriteLock>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>

class QThread;

namespace TLV_CAL {

class CTssPacketData;

using CTssPacketQueue = TLV_Common::CThreadSafeQueue<CTssPacketData*>;

// Moves packets from the input to the output queue of a signal-stream data
// manager on a thread of its own ("TssDataHandlerThread"), restoring the
// payload's byte order on the way. The thread sleeps until a packet is queued.
class TLV_CAL_EXPORT CTssDataHandler : public QObject
{
    Q_OBJECT

public:
    // Starts the thread and moves the handler onto it; the queues are the
    // caller's and outlive the handler.
    CTssDataHandler(QObject* parent, CTssPacketQueue* inputQueue, CTssPacketQueue* outputQueue);
    ~CTssDataHandler() override;

    // 4321: the payload is big-endian 16-bit words; 1234: left as it is.
    void setByteOrder(unsigned int byteOrder);

    // Restores the byte order of a payload in place: for 4321 the two bytes of
    // each 16-bit word are exchanged; an odd last byte stays as it is.
    static void restoreByteOrder(QByteArray& payload, unsigned int byteOrder);

public slots:
    // The processing loop; started with a queued invocation, runs until stop().
    void run();
    // Ends the loop and the thread; called from the owner's thread.
    void stop();

signals:
    void newPacketProcessed();

private:
    bool isRunning() const;
    // Sleeps until the input queue got a packet or stop() was called.
    void waitForInput();
    void wake(bool stopping);

    std::unique_ptr<QThread> m_thread;
    mutable QReadWriteLock m_lock{QReadWriteLock::Recursive};
    bool m_running = false;
    bool m_stopRequested = false;
    CTssPacketQueue* m_inputQueue;
    CTssPacketQueue* m_outputQueue;
    std::atomic<unsigned int> m_byteOrder{0};
    std::mutex m_wakeMutex;
    std::condition_variable m_wakeUp;
    bool m_inputQueued = false; // guarded by m_wakeMutex, like m_wakeToStop
    bool m_wakeToStop = false;
};

} // namespace TLV_CAL

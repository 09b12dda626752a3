/*
 * Runs a worker loop between two packet queues. An enqueue on the input side calls the listener,
 * which wakes the loop; the loop takes packets until the queue is empty, swaps payload bytes where
 * needed, passes each packet on and emits a signal for it. Shutdown goes through stop(), which
 * sets the flags, wakes the loop and joins the thread.
 */
#include "TLV_CAL/signalstreams/TssDataHandler.h"

#include "TLV_CAL/messages/CALMessageHandler.h"
#include "TLV_CAL/signalstreams/TssPacketData.h"
#include "TLV_Common/activities/ActivityGuard.h"
#include "TLV_Common/activities/BackgroundActivity.h"

#include <QThread>

#include <utility>

namespace TLV_CAL {

CTssDataHandler::CTssDataHandler(QObject* parent, CTssPacketQueue* inputQueue, CTssPacketQueue* outputQueue)
    : QObject(parent)
    , m_thread(std::make_unique<QThread>())
    , m_inputQueue(inputQueue)
    , m_outputQueue(outputQueue)
{
    // Created here, on the owner's thread, before the loop may ask for it.
    TLV_Common::CBackgroundActivity::instance();
    // The thread object itself stays on the creating thread, which joins it.
    m_thread->setObjectName(QStringLiteral("TssDataHandlerThread"));
    if (m_inputQueue)
        m_inputQueue->setEnqueuedListener([this] { wake(false); });
    m_thread->start(QThread::NormalPriority);
    // Qt refuses to move an object that has a parent. Only a handler without one runs its queued
    // slots, run() included, on the new thread.
    if (!parent)
        moveToThread(m_thread.get());
}

CTssDataHandler::~CTssDataHandler()
{
    stop();
}

void CTssDataHandler::setByteOrder(unsigned int byteOrder)
{
    m_byteOrder.store(byteOrder);
}

void CTssDataHandler::restoreByteOrder(QByteArray& payload, unsigned int byteOrder)
{
    if (byteOrder != 4321 || payload.size() < 2)
        return;
    char* bytes = payload.data();
    const int words = payload.size() / 2;
    // Swaps in pairs: 12 34 56 becomes 34 12 56.
    for (int i = 0; i < words; ++i)
        std::swap(bytes[2 * i], bytes[2 * i + 1]);
}

bool CTssDataHandler::isRunning() const
{
    QReadLocker locker(&m_lock);
    return m_running;
}

void CTssDataHandler::run()
{
    {
        QWriteLocker locker(&m_lock);
        // A stop that came before the queued start wins.
        if (m_stopRequested)
            return;
        m_running = true;
    }
    try {
        while (isRunning()) {
            CTssPacketData* packet = m_inputQueue ? m_inputQueue->dequeue() : nullptr;
            if (!packet) {
                waitForInput();
                continue;
            }
            const unsigned int byteOrder = m_byteOrder.load();
            // The initial order 0 also enters this branch, but restoreByteOrder changes nothing
            // for it.
            if (!packet->data.isEmpty() && byteOrder != 1234) {
                TLV_Common::CActivityGuard busy(TLV_Common::CBackgroundActivity::instance());
                restoreByteOrder(packet->data, byteOrder);
            }
            // Ownership goes to the output queue here, so the packet must not be touched
            // afterwards.
            if (m_outputQueue)
                m_outputQueue->enqueue(packet);
            else
                delete packet;
            emit newPacketProcessed();
        }
    } catch (...) {
        CCALMessageHandler::instance()->appendException(this, QStringLiteral("CTssDataHandler::run"));
    }
}

void CTssDataHandler::wake(bool stopping)
{
    {
        std::lock_guard<std::mutex> lock(m_wakeMutex);
        m_inputQueued = true;
        m_wakeToStop = m_wakeToStop || stopping;
    }
    m_wakeUp.notify_one();
}

void CTssDataHandler::waitForInput()
{
    std::unique_lock<std::mutex> lock(m_wakeMutex);
    // A packet queued since the last look has set the flag already.
    m_wakeUp.wait(lock, [this] { return m_inputQueued || m_wakeToStop; });
    // One flag stands for any number of queued packets. That is enough because run() sleeps again
    // only after a dequeue has returned null.
    m_inputQueued = false;
}

void CTssDataHandler::stop()
{
    {
        QWriteLocker locker(&m_lock);
        m_running = false;
        m_stopRequested = true;
    }
    if (m_inputQueue)
        m_inputQueue->setEnqueuedListener({});
    // The wake must follow the cleared running flag, otherwise the loop could look, find itself
    // still running and go back to sleep.
    wake(true);
    if (m_thread) {
        // Once run() has returned, quit() ends the thread's event loop and wait() joins it.
        // Resetting the pointer lets the destructor call stop() again after an explicit stop.
        m_thread->quit();
        m_thread->wait();
        m_thread.reset();
    }
}

} // namespace TLV_CAL

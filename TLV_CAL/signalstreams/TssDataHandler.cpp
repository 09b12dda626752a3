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
    m_thread->start(QThread::NormalPriority);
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
                QThread::msleep(5);
                QThread::yieldCurrentThread();
                continue;
            }
            const unsigned int byteOrder = m_byteOrder.load();
            if (!packet->data.isEmpty() && byteOrder != 1234) {
                TLV_Common::CActivityGuard busy(TLV_Common::CBackgroundActivity::instance());
                restoreByteOrder(packet->data, byteOrder);
            }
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

void CTssDataHandler::stop()
{
    {
        QWriteLocker locker(&m_lock);
        m_running = false;
        m_stopRequested = true;
    }
    if (m_thread) {
        m_thread->quit();
        m_thread->wait();
        m_thread.reset();
    }
}

} // namespace TLV_CAL

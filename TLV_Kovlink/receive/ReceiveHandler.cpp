#include "TLV_Kovlink/receive/ReceiveHandler.h"

#include "TLV_Kovlink/bitmaps/BitmapHandlers.h"
#include "TLV_Kovlink/codec/TagCodec.h"
#include "TLV_Kovlink/model/Controller.h"
#include "TLV_Kovlink/model/ControllerCollection.h"
#include "TLV_Kovlink/model/UploadPenHandler.h"
#include "TLV_Kovlink/notifications/NodeNotificationHandlers.h"
#include "TLV_Kovlink/notifications/SessionHandlers.h"
#include "TLV_Kovlink/notifications/UploadFontHandler.h"
#include "TLV_Kovlink/streams/StreamHandlerRegistration.h"
#include "TLV_Kovlink/sysmsg/RequestSysMsgHandler.h"

#include <pthread.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace TLV_Kovlink {

CReceiveHandler::CReceiveHandler(CController& controller)
    : m_controller(controller),
      m_pendingResponses(waitLimitFromEnvironment()),
      m_handlerManager(std::make_unique<CRequestHandlerManager>())
{
    registerHandlers();
}

CReceiveHandler::~CReceiveHandler()
{
    m_stop.store(true);
    // A handler still waiting for an answer would hold up the join until its limit.
    m_pendingResponses.abortAll();
    wakeDispatcher();
    if (m_dispatcher.joinable()) {
        // The last owner of a controller may let go of it on its own dispatcher thread.
        if (m_dispatcher.get_id() == std::this_thread::get_id())
            m_dispatcher.detach();
        else
            m_dispatcher.join();
    }
    m_handlerManager.reset();
    auto lock = m_queueLock.lock();
    m_queue.clear();
}

int32_t CReceiveHandler::waitLimitFromEnvironment()
{
    const char* text = std::getenv("LV_REQUESTTIMEOU");
    if (!text || !*text)
        return CPendingResponseMap::DEFAULT_TIMEOUT_UNITS;
    char* end = nullptr;
    errno = 0;
    const long value = std::strtol(text, &end, 10);
    if (errno != 0 || end == text || *end != '\0' || value <= 0 || value > INT32_MAX)
        return CPendingResponseMap::DEFAULT_TIMEOUT_UNITS;
    return int32_t(value);
}

void CReceiveHandler::registerHandlers()
{
    CController* controller = &m_controller;
    m_handlerManager->registerHandler("SetModified", std::make_unique<CRequestNoResponseHandler>(controller));
    m_handlerManager->registerHandler("GetVeltranoBasePath", std::make_unique<CRequestNAKHandler>(controller));
    m_handlerManager->registerHandler("SysMsg", std::make_unique<CRequestSysMsgHandler>(controller));
    m_handlerManager->registerHandler("UploadPen", std::make_unique<CRequestUploadPenHandler>(controller));
    m_handlerManager->registerHandler("UploadFont", std::make_unique<CRequestUploadFontHandler>(controller));
    registerNodeNotificationHandlers(*m_handlerManager, controller);
    registerSessionHandlers(*m_handlerManager, controller);
    registerBitmapHandlers(*m_handlerManager, controller);
    registerSignalStreamHandlers(*m_handlerManager, controller);
}

void CReceiveHandler::start()
{
    if (!m_dispatcher.joinable())
        m_dispatcher = std::thread(&CReceiveHandler::dispatcherLoop, this);
}

void CReceiveHandler::wakeDispatcher()
{
    auto lock = m_queueLock.lock();
    m_queueLock.notifyAll();
}

size_t CReceiveHandler::queuedRequestCount()
{
    auto lock = m_queueLock.lock();
    return m_queue.size();
}

bool CReceiveHandler::waitForQueuedRequests(std::chrono::milliseconds limit)
{
    if (m_dispatcher.get_id() == std::this_thread::get_id())
        return true;
    const auto deadline = CMutexCondition::Clock::now() + limit;
    auto lock = m_queueLock.lock();
    const uint64_t target = m_queuedCount;
    auto done = [&]() { return m_doneCount >= target; };
    while (!done()) {
        const auto now = CMutexCondition::Clock::now();
        if (now >= deadline || m_stop.load() || m_controller.isConnectionLost() || !m_dispatcher.joinable() ||
            !m_queueLock.isActive())
            return false;
        m_queueLock.waitWhileLocked(lock, done,
                                    std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now));
    }
    return true;
}

void CReceiveHandler::onFrame(const uint16_t* words, uint32_t wordCount)
{
    try {
        std::unique_ptr<TAGOBJECT> tree;
        if (parseFrame(words, wordCount, tree) != CODEC_OK || !tree)
            return;
        CControllerCollection::logIfAlive(&m_controller, tree.get(), LOG_INCOMING);
        if (tree->type() == TAG_REQUEST) {
            auto lock = m_queueLock.lock();
            m_queue.push_back(std::move(tree));
            ++m_queuedCount;
            m_queueLock.notifyAll();
        } else if (tree->type() == TAG_RESPONSE) {
            m_pendingResponses.deliver(std::move(tree)); // a stray answer is dropped there
        }
    } catch (...) {
        // A frame that cannot be handled is lost; the receive thread goes on.
    }
}

void CReceiveHandler::dispatcherLoop()
{
    pthread_setname_np(pthread_self(), "KovlinkDispatch");
    while (!m_stop.load() && m_controller.isAlive() && !m_controller.isConnectionLost()) {
        std::unique_ptr<TAGOBJECT> tree;
        {
            auto lock = m_queueLock.lock();
            if (m_queue.empty()) {
                // Idle, it looks at the controller's state once a second.
                m_queueLock.waitWhileLocked(lock, [&]() {
                    return !m_queue.empty() || m_stop.load() || m_controller.isConnectionLost();
                });
                continue;
            }
            tree = std::move(m_queue.front());
            m_queue.pop_front();
        }
        if (!m_controller.isDisconnecting() && tree->type() == TAG_REQUEST) {
            try {
                if (!m_handlerManager->dispatch(tree.get()))
                    m_controller.sendNak(frameRequestId(tree.get()));
            } catch (...) {
                // A failing handler loses its request, never the dispatcher thread.
            }
        }
        auto lock = m_queueLock.lock();
        ++m_doneCount;
        m_queueLock.notifyAll();
    }
}

} // namespace TLV_Kovlink

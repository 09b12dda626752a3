/*
 * Passes system messages to the registered callbacks and keeps each one findable by id while they
 * run. addMessage stores a clone and gives the callbacks only the id; they come back for the texts
 * on the same thread, which is why the mutex is recursive. Messages, cached XML and the callback
 * list share that mutex, so other threads wait until a dispatch is over.
 */
#include "TLV_Kovlink/sysmsg/MessageManager.h"

#include <exception>

namespace TLV_Kovlink {

using Guard = std::lock_guard<std::recursive_mutex>;

CMessageManager& CMessageManager::instance()
{
    // Never destroyed: messages may still be reported while the process exits.
    static CMessageManager* manager = new CMessageManager();
    return *manager;
}

void CMessageManager::addMessage(CSystemMessageBase& message)
{
    Guard guard(m_mutex);
    // A callback may unregister entries; the entries of this message stay alive.
    const std::vector<std::shared_ptr<CSysMessageCallback>> callbacks = m_callbacks;
    message.setPendingCount(int32_t(callbacks.size()));
    const uint32_t id = message.getId();
    // Drops any XML cached under this id, as xmlText would otherwise return the text of an earlier
    // message.
    m_xml.erase(id);
    m_messages[id] = message.clone();
    if (message.getPendingCount() > 0) {
        // Callbacks run under the recursive mutex so that they can fetch texts.
        for (const auto& callback : callbacks) {
            // Looked up again before and after each call, because a callback may remove the
            // message, which invalidates the iterator and ends the loop.
            auto stored = m_messages.find(id);
            if (stored == m_messages.end())
                break;
            try {
                callback->call(id);
            } catch (...) {
                // A callback's failure must not stop the others or the dispatcher.
            }
            stored = m_messages.find(id);
            if (stored != m_messages.end()) {
                // A stored count of 3 falls to 2, 1 and 0, and the message goes with the last
                // callback.
                stored->second->setPendingCount(stored->second->getPendingCount() - 1);
                if (stored->second->getPendingCount() <= 0)
                    removeMessage(id);
            }
        }
    }
    // Needed when no callback is registered; for a message already removed it does nothing.
    removeMessage(id);
}

CSystemMessageBase* CMessageManager::findMessage(uint32_t id)
{
    Guard guard(m_mutex);
    auto found = m_messages.find(id);
    return found == m_messages.end() ? nullptr : found->second.get();
}

void CMessageManager::removeMessage(uint32_t id)
{
    Guard guard(m_mutex);
    m_messages.erase(id);
    m_xml.erase(id);
}

bool CMessageManager::rawText(uint32_t id, std::string& text)
{
    Guard guard(m_mutex);
    CSystemMessageBase* message = findMessage(id);
    if (!message)
        return false;
    text = message->toRawText();
    return true;
}

bool CMessageManager::xmlText(uint32_t id, std::string& text)
{
    Guard guard(m_mutex);
    CSystemMessageBase* message = findMessage(id);
    if (!message)
        return false;
    auto cached = m_xml.find(id);
    if (cached == m_xml.end())
        cached = m_xml.emplace(id, message->toXml()).first;
    // Copied out under the lock, since the cached entry disappears together with its message.
    text = cached->second;
    return true;
}

void CMessageManager::addCallback(std::unique_ptr<CSysMessageCallback> callback)
{
    if (!callback)
        return;
    Guard guard(m_mutex);
    m_callbacks.push_back(std::move(callback));
}

bool CMessageManager::removeCallback(CSysMessageCallback::Form form, const void* function)
{
    Guard guard(m_mutex);
    for (auto entry = m_callbacks.begin(); entry != m_callbacks.end(); ++entry) {
        // Form and address must both match. A function registered twice needs two calls to be
        // gone.
        if ((*entry)->form() == form && (*entry)->functionAddress() == function) {
            m_callbacks.erase(entry);
            return true;
        }
    }
    return false;
}

void CMessageManager::removeAllCallbacks()
{
    Guard guard(m_mutex);
    // A dispatch already running on this thread works on its own copy of the list and still calls
    // the removed callbacks.
    m_callbacks.clear();
}

size_t CMessageManager::callbackCount() const
{
    Guard guard(m_mutex);
    return m_callbacks.size();
}

} // namespace TLV_Kovlink

#pragma once

#include "TLV_Kovlink/base/TELVORObject.h"
#include "TLV_Kovlink/sysmsg/SysMessageCallback.h"
#include "TLV_Kovlink/sysmsg/SystemMessage.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace TLV_Kovlink {

// Kovlink's process-wide keeper of system messages: a message is stored under
// its id while the registered callbacks run, so that they can fetch its texts.
class CMessageManager : public CTELVORObject {
public:
    // The one manager, created on first use (safe from any thread), never replaced.
    static CMessageManager& instance();

    // Stores a copy, runs every callback in registration order, then forgets the
    // copy. The caller keeps its own message.
    void addMessage(CSystemMessageBase& message);
    // The stored message, or none. Valid while the caller holds lock() or is
    // inside a callback.
    CSystemMessageBase* findMessage(uint32_t id);
    void removeMessage(uint32_t id);
    // The texts of a stored message; false when no message has the id.
    // The XML stays the same while the message is stored.
    bool rawText(uint32_t id, std::string& text);
    bool xmlText(uint32_t id, std::string& text);

    // Registration lists (the exported registration functions use these).
    void addCallback(std::unique_ptr<CSysMessageCallback> callback);
    // Removes the first entry of that form and function; false when there is none.
    bool removeCallback(CSysMessageCallback::Form form, const void* function);
    void removeAllCallbacks();
    size_t callbackCount() const;

    std::unique_lock<std::recursive_mutex> lock() { return std::unique_lock<std::recursive_mutex>(m_mutex); }

private:
    CMessageManager() = default;
    ~CMessageManager() override = default;

    mutable std::recursive_mutex m_mutex;
    std::vector<std::shared_ptr<CSysMessageCallback>> m_callbacks;
    std::map<uint32_t, std::unique_ptr<CSystemMessageBase>> m_messages;
    // The XML of a stored message is made once, so that its length call and
    // text call agree although it holds the time it was made.
    std::map<uint32_t, std::string> m_xml;
};

} // namespace TLV_Kovlink

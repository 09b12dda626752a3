/*
 * Puts plain functions in front of the process-wide message manager: callbacks of three signatures
 * are wrapped and added or removed there, and stored messages are looked up there by id. The
 * manager's found-or-not answers become 0, a length or a negative code here. No state is kept in
 * between, so a length query and the later text copy are two separate lookups, and the second can
 * fail after the first succeeded.
 */
#include "TLV_Kovlink/services/SystemMessageRegistration.h"

#include "TLV_Kovlink/sysmsg/MessageManager.h"

#include <cstring>

namespace TLV_Kovlink {

namespace {

int32_t copyText(bool found, const std::string& text, char* buffer, int32_t length)
{
    if (!found)
        return -15;
    // Room for the terminator is required: a text of 5 characters needs a length of at least 6.
    // The test for length <= 0 comes first because -1 would turn into a huge size_t and pass the
    // comparison.
    if (!buffer || length <= 0 || size_t(length) <= text.size())
        return -3;
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return 0;
}

int32_t removed(bool found)
{
    return found ? 0 : -12;
}

} // namespace

void registerOnSysMsg(SysMsgFunction function)
{
    CMessageManager::instance().addCallback(std::make_unique<CSysMessageCallback>(function));
}

void registerOnSysMsgExt(SysMsgExtFunction function, void* userData)
{
    CMessageManager::instance().addCallback(std::make_unique<CSysMessageCallback>(function, userData));
}

void registerOnSystemMessage(SystemMessageFunction function, void* userData)
{
    CMessageManager::instance().addCallback(std::make_unique<CSysMessageCallback>(function, userData));
}

void unregisterAllSystemMessageCallbacks()
{
    CMessageManager::instance().removeAllCallbacks();
}

int32_t unregisterOnSysMsgSingle(SysMsgFunction function)
{
    // The pointer is passed without its type, so the form goes with it to tell which signature the
    // entry must have.
    return removed(CMessageManager::instance().removeCallback(CSysMessageCallback::Form::Simple,
                                                              reinterpret_cast<const void*>(function)));
}

int32_t unregisterOnSysMsgSingleExt(SysMsgExtFunction function)
{
    return removed(CMessageManager::instance().removeCallback(CSysMessageCallback::Form::Extended,
                                                              reinterpret_cast<const void*>(function)));
}

int32_t unregisterOnSystemMessageSingle(SystemMessageFunction function)
{
    return removed(CMessageManager::instance().removeCallback(CSysMessageCallback::Form::ControllerIndependent,
                                                              reinterpret_cast<const void*>(function)));
}

int32_t systemMessageXmlLength(int32_t messageId)
{
    std::string text;
    return CMessageManager::instance().xmlText(uint32_t(messageId), text) ? int32_t(text.size()) : -15;
}

int32_t systemMessageRawTextLength(int32_t messageId)
{
    std::string text;
    return CMessageManager::instance().rawText(uint32_t(messageId), text) ? int32_t(text.size()) : -15;
}

int32_t systemMessageXml(int32_t messageId, char* buffer, int32_t length)
{
    std::string text;
    const bool found = CMessageManager::instance().xmlText(uint32_t(messageId), text);
    return copyText(found, text, buffer, length);
}

int32_t systemMessageRawText(int32_t messageId, char* buffer, int32_t length)
{
    std::string text;
    const bool found = CMessageManager::instance().rawText(uint32_t(messageId), text);
    return copyText(found, text, buffer, length);
}

} // namespace TLV_Kovlink

// System-message and error callbacks, and the texts of a system message.

#include "TLV_Kovlink/api/ApiSupport.h"
#include "TLV_Kovlink/api/Kovlink.h"

#include "TLV_Kovlink/model/Controller.h"
#include "TLV_Kovlink/model/ControllerCollection.h"
#include "TLV_Kovlink/services/SystemMessageRegistration.h"

using TLV_Kovlink::CControllerCollection;
using TLV_Kovlink::Api::findController;
using TLV_Kovlink::Api::guarded;

extern "C" {

int RegisterOnSysMsg(HController ctrl, TLV_SysMsgCallback fn)
{
    return guarded(-15, [&]() {
        if (!findController(ctrl))
            return -15;
        TLV_Kovlink::registerOnSysMsg(fn);
        return 0;
    });
}

int RegisterOnSysMsgExt(HController ctrl, TLV_SysMsgCallbackExt fn, void* user)
{
    return guarded(-15, [&]() {
        if (!findController(ctrl))
            return -15;
        TLV_Kovlink::registerOnSysMsgExt(fn, user);
        return 0;
    });
}

int RegisterOnSystemMessage(TLV_SystemMessageCallback fn, void* user)
{
    return guarded(-15, [&]() {
        TLV_Kovlink::registerOnSystemMessage(fn, user);
        return 0;
    });
}

int UnregisterOnSysMsg(HController ctrl)
{
    return guarded(-15, [&]() {
        if (!findController(ctrl))
            return -15;
        TLV_Kovlink::unregisterAllSystemMessageCallbacks();
        return 0;
    });
}

int UnregisterOnSystemMessage(void)
{
    return guarded(-15, []() {
        TLV_Kovlink::unregisterAllSystemMessageCallbacks();
        return 0;
    });
}

int UnregisterOnSysMsgSingle(HController ctrl, TLV_SysMsgCallback fn)
{
    return guarded(-15, [&]() {
        if (!findController(ctrl))
            return -15;
        return int(TLV_Kovlink::unregisterOnSysMsgSingle(fn));
    });
}

int UnregisterOnSysMsgSingleExt(HController ctrl, TLV_SysMsgCallbackExt fn)
{
    return guarded(-15, [&]() {
        if (!findController(ctrl))
            return -15;
        return int(TLV_Kovlink::unregisterOnSysMsgSingleExt(fn));
    });
}

int UnregisterOnSystemMessageSingle(TLV_SystemMessageCallback fn)
{
    return guarded(-15, [&]() { return int(TLV_Kovlink::unregisterOnSystemMessageSingle(fn)); });
}

int RegisterOnError(TLV_ErrorCallback fn)
{
    return guarded(-15, [&]() {
        CControllerCollection::instance().registerErrorCallback(fn);
        return 0;
    });
}

int UnregisterOnError(void)
{
    return guarded(-15, []() {
        CControllerCollection::instance().unregisterErrorCallbacks();
        return 0;
    });
}

int UnregisterOnErrorSingle(TLV_ErrorCallback fn)
{
    return guarded(-15, [&]() { return int(CControllerCollection::instance().unregisterErrorCallback(fn)); });
}

int GetSystemMessageXMLLen(int messageId)
{
    return guarded(-15, [&]() { return int(TLV_Kovlink::systemMessageXmlLength(messageId)); });
}

int GetSystemMessageXML(int messageId, char* buffer, int length)
{
    return guarded(-15, [&]() { return int(TLV_Kovlink::systemMessageXml(messageId, buffer, length)); });
}

int GetSysMsgXMLLen(HController, int messageId)
{
    return GetSystemMessageXMLLen(messageId);
}

int GetSysMsgXML(HController, int messageId, char* buffer, int length)
{
    return GetSystemMessageXML(messageId, buffer, length);
}

int GetSysMsgRawTextLen(HController, int messageId)
{
    return guarded(-15, [&]() { return int(TLV_Kovlink::systemMessageRawTextLength(messageId)); });
}

int GetSysMsgRawText(HController, int messageId, char* buffer, int length)
{
    return guarded(-15, [&]() { return int(TLV_Kovlink::systemMessageRawText(messageId, buffer, length)); });
}

} // extern "C"

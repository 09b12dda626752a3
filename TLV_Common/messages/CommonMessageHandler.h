#pragma once

#include "TLV_Common/TLV_CommonGlobal.h"
#include "TLV_Common/messages/CommonMessageIds.h"
#include "TLV_Common/messages/GenericMessageHandler.h"

namespace TLV_Common {

// The message handler of this library. Report with
//   CCommonMessageHandler::instance()->appendMessage(WCL_FileReadError, this,
//       "CClass::method()", "FILE", fileName);
class TLV_COMMON_EXPORT CCommonMessageHandler : public CGenericMessageHandler
{
    Q_OBJECT

public:
    // The one handler, created without parent on first use (any thread).
    static CCommonMessageHandler* instance();
    // Whether the handler exists, without creating it.
    static bool exists();

    QString moduleExceptionName() override;

private:
    explicit CCommonMessageHandler(QObject* parent = nullptr);
    ~CCommonMessageHandler() override;

    static void releaseInstance();

    static CCommonMessageHandler* g_Instance;
};

} // namespace TLV_Common

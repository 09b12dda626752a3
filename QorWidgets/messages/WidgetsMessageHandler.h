#pragma once

#include "QorWidgets/QorWidgetsGlobal.h"
#include "QorWidgets/messages/WidgetsMessageIds.h"
#include "TLV_Common/messages/GenericMessageHandler.h"

// The message handler of the widget library. Report with
//   CWidgetsMessageHandler::instance()->appendMessage(QWL_FileNotFound, this,
//       "CClass::method()", "FILE", fileName);
class QORWIDGETS_EXPORT CWidgetsMessageHandler : public TLV_Common::CGenericMessageHandler
{
    Q_OBJECT

public:
    // The one handler, created without parent on first use.
    static CWidgetsMessageHandler* instance();

    QString moduleExceptionName() override;

private:
    explicit CWidgetsMessageHandler(QObject* parent = nullptr);
    ~CWidgetsMessageHandler() override;

    static void releaseInstance();

    static CWidgetsMessageHandler* g_Instance;
};

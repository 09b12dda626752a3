#pragma once

#include "TLV_Common/messages/GenericMessageHandler.h"

// The program's message handler: every class of the program reports its
// messages ("VT_" and "PLG_" identifiers) and caught exceptions here. All
// behaviour comes from the common base; this class names the identifier of
// the program's exceptions.
class CVeltranoMessageHandler : public TLV_Common::CGenericMessageHandler
{
    Q_OBJECT

public:
    // The one handler, created without parent on first use (any thread) and
    // handed to deleteLater when the application ends.
    static CVeltranoMessageHandler* instance();

    explicit CVeltranoMessageHandler(QObject* parent = nullptr);
    ~CVeltranoMessageHandler() override;

    QString moduleExceptionName() override;

private:
    static void releaseInstance();
};

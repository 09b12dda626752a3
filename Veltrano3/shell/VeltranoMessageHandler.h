#pragma once

#include "TLV_CAL/messages/KovlinkMessageHandler.h"
#include "TLV_Common/messages/GenericMessageHandler.h"

// The program's message handler: every class of the program reports its
// messages ("VT_" and "PLG_" identifiers), failed Kovlink calls and caught
// exceptions here. All behaviour comes from the two bases; this class names
// the identifier of the program's exceptions.
class CVeltranoMessageHandler : public TLV_Common::CGenericMessageHandler, public TLV_CAL::CKovlinkMessageHandler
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

#pragma once

#include "TLV_CAL/callbacks/GenericCallbackHandler.h"
#include "TLV_Kovlink/api/Kovlink.h"

#include <QString>

namespace TLV_CAL {

// Carries Kovlink's library-wide error callback (queued to its receivers).
class TLV_CAL_EXPORT CErrorMessageHandler : public CGenericCallbackHandler
{
    Q_OBJECT

public:
    explicit CErrorMessageHandler(QObject* parent = nullptr);

    void processErrorMessage(HController controllerHandle, int errorCode, const char* errorDescription);

signals:
    void newErrorMessage(HController controllerHandle, int errorCode, QString errorDescription);
};

} // namespace TLV_CAL

#pragma once

#include "TLV_CAL/callbacks/GenericCallbackHandler.h"
#include "TLV_Kovlink/api/Kovlink.h"

#include <QString>

namespace TLV_CAL {

// The system-message signal on its own; the callback manager carries system
// messages through its node-notifications handler instead.
class TLV_CAL_EXPORT CSystemMessageHandler : public CGenericCallbackHandler
{
    Q_OBJECT

public:
    explicit CSystemMessageHandler(QObject* parent = nullptr);

signals:
    void newSystemMessage(HController controllerHandle, QString xmlMessageData);
};

} // namespace TLV_CAL

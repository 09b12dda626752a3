/*
 * Declares the handler that turns a PLC state callback into a Qt signal.
 */
#pragma once

#include "TLV_CAL/callbacks/GenericCallbackHandler.h"
#include "TLV_Kovlink/api/Kovlink.h"

namespace TLV_CAL {

// Carries the PLC-state callback (queued to its receivers).
class TLV_CAL_EXPORT CControllerNotificationsHandler : public CGenericCallbackHandler
{
    Q_OBJECT

public:
    explicit CControllerNotificationsHandler(QObject* parent = nullptr);

    void processPlcStateChanged(HController controllerHandle, unsigned int value, unsigned int reserved);

signals:
    // Queued connections copy the arguments, so Qt's meta-type system must know their types.
    void plcStateChanged(HController controllerHandle, uint value, uint reserved);
};

} // namespace TLV_CAL

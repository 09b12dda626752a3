#pragma once

#include "TLV_CAL/controllers/AbstractSystemController.h"

// Whether there is a controller and it is connected.
inline bool isConnected(const TLV_CAL::CAbstractSystemController* controller)
{
    return controller && controller->isConnected();
}

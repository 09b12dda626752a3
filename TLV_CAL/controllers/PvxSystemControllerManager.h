#pragma once

#include "TLV_CAL/TLV_CALGlobal.h"

#include <QString>

namespace TLV_CAL {

// Identifiers of the second controller family; none are enumerated.
class TLV_CAL_EXPORT CPvxSystemControllerManager
{
public:
    static int getPvxController_Count() { return 0; }
    static int getPvxController_BusDeviceFunction(int index);
    static QString getPvxController_FriendlyHardwareId(int index);
    // The number of a "PVX#n" identifier; -1 and a report for another type.
    static int getPvxController_BusDeviceFunction(const QString& friendlyHardwareId);
};

} // namespace TLV_CAL

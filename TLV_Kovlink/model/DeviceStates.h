#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace TLV_Kovlink {

// The four state machines a device's firmware runs.
enum class EDeviceMachine { Activation, Error, Parameter, Power };

// The activation numbers the library reports.
enum : int32_t {
    DEVICE_ACTIVATION_INACTIVE = 1,
    DEVICE_ACTIVATION_ACTIVE = 2,
    DEVICE_ACTIVATION_ACTIVATING = 3,
    DEVICE_ACTIVATION_DEACTIVATING = 4,
    DEVICE_ACTIVATION_DEACTIVATION_ERROR = 6,
};

// "activation", "error", "parameter" or "power".
const char* deviceMachineName(EDeviceMachine machine);
// The number of a controller state name (exact text); the machine's undefined
// number for a name the library does not know.
int32_t deviceStateNumber(EDeviceMachine machine, const std::string& stateName);
int32_t undefinedDeviceState(EDeviceMachine machine);
// The state names the library knows, sorted by text.
std::vector<std::string> deviceStateNames(EDeviceMachine machine);

} // namespace TLV_Kovlink

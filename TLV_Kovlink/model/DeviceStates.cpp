/*
 * Translates the state names of the four device state machines into numbers and lists the known
 * names. Each machine has its own constant map, and both lookups go through one selector that
 * picks it. A machine's undefined number lies above the numbers in its map (for example 8 for the
 * error machine, whose states run from 1 to 7), so an unknown name cannot pass for a known state.
 */
#include "TLV_Kovlink/model/DeviceStates.h"

#include <map>

namespace TLV_Kovlink {

namespace {

using StateTable = std::map<std::string, int32_t>;

const StateTable& table(EDeviceMachine machine)
{
    // Several names share a number, such as "gettingRes" and "activating" with 3, so a number
    // cannot be turned back into one name. The maps are built once, on the first call, and live
    // until the program ends, so the returned reference stays valid.
    static const StateTable activation{
        {"inactive", 1},         {"active", 2},
        {"providingRes", 3},     {"provided", 3},
        {"gettingRes", 3},       {"gettingComplete", 3},
        {"activating", 3},       {"deactivate_check", 4},
        {"powerOff", 4},         {"busy", 4},
        {"withdrawingRes", 4},   {"errorWithdraw", 4},
        {"deactivating", 4}};
    static const StateTable error{{"ok", 1},         {"recover", 2}, {"recoverError", 3}, {"reset", 4},
                                  {"resetError", 5}, {"failure", 6}, {"notReady", 7}};
    static const StateTable parameter{{"idle", 1}, {"eval", 2}, {"reeval", 3}, {"presuspend", 4}, {"suspended", 5}};
    static const StateTable power{{"checkReadyToStandby", 1}, {"emergencyOff", 2},        {"down", 3},
                                  {"goingDownToStandby", 4},  {"goingDownToOff", 5},      {"goingOffToDown", 6},
                                  {"goingReadyToStandby", 7}, {"goingStandbyToDown", 8},  {"goingStandbyToReady", 9},
                                  {"off", 10},                {"ready", 11},              {"standby", 12}};
    switch (machine) {
    case EDeviceMachine::Activation: return activation;
    case EDeviceMachine::Error: return error;
    case EDeviceMachine::Parameter: return parameter;
    // The power machine is handled after the switch, which also gives a value outside the
    // enumeration a defined result.
    case EDeviceMachine::Power: break;
    }
    return power;
}

} // namespace

const char* deviceMachineName(EDeviceMachine machine)
{
    switch (machine) {
    case EDeviceMachine::Activation: return "activation";
    case EDeviceMachine::Error: return "error";
    case EDeviceMachine::Parameter: return "parameter";
    case EDeviceMachine::Power: break;
    }
    return "power";
}

int32_t undefinedDeviceState(EDeviceMachine machine)
{
    switch (machine) {
    case EDeviceMachine::Activation: return 7;
    case EDeviceMachine::Error: return 8;
    case EDeviceMachine::Parameter: return 6;
    case EDeviceMachine::Power: break;
    }
    return 13;
}

int32_t deviceStateNumber(EDeviceMachine machine, const std::string& stateName)
{
    const StateTable& states = table(machine);
    const auto found = states.find(stateName);
    // Upper and lower case count: "Active" is not "active" and gives 7 for the activation machine.
    return found == states.end() ? undefinedDeviceState(machine) : found->second;
}

std::vector<std::string> deviceStateNames(EDeviceMachine machine)
{
    std::vector<std::string> names;
    for (const auto& entry : table(machine))
        names.push_back(entry.first);
    return names;
}

} // namespace TLV_Kovlink

/*
 * Checks two independent lookups: device state names to numbers for a given machine, and path
 * strings to lists split at semicolons.
 */
#include "TLV_Kovlink/model/DeviceStates.h"
#include "TLV_Kovlink/model/PathHandler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using TLV_Kovlink::EDeviceMachine;

TEST(DeviceStates, MapsControllerNamesToNumbersAndUnknownNamesToUndefined)
{
    struct Case {
        EDeviceMachine machine;
        const char* name;
        int32_t number;
    };
    // The number for an unknown name depends on the machine: 7 for Activation but 8 for Error,
    // where 7 is the real state notReady. A number therefore has no meaning without its machine.
    for (const Case& test : {Case{EDeviceMachine::Activation, "busy", 4}, Case{EDeviceMachine::Activation, "provided", 3},
                             Case{EDeviceMachine::Activation, "Active", 7}, Case{EDeviceMachine::Activation, "", 7},
                             Case{EDeviceMachine::Error, "notReady", 7}, Case{EDeviceMachine::Error, "bogus", 8},
                             Case{EDeviceMachine::Parameter, "suspended", 5}, Case{EDeviceMachine::Parameter, "x", 6},
                             Case{EDeviceMachine::Power, "standby", 12}, Case{EDeviceMachine::Power, "x", 13}})
        EXPECT_EQ(TLV_Kovlink::deviceStateNumber(test.machine, test.name), test.number) << test.name;
    // The list is alphabetical and is no index into the numbers: notReady stands second here but
    // has number 7.
    EXPECT_EQ(TLV_Kovlink::deviceStateNames(EDeviceMachine::Error),
              (std::vector<std::string>{"failure", "notReady", "ok", "recover", "recoverError", "reset", "resetError"}));
}

TEST(PathHandler, SplitsEveryKindAtSemicolonsInOrder)
{
    TLV_Kovlink::CPathHandler paths;
    EXPECT_TRUE(paths.getPathList("pen").empty());
    // Three semicolons give four parts, so empty parts are kept, while a kind that was not set
    // gives an empty list.
    paths.setPath("pen", "/a;;/b;");
    paths.setPath("font", "/fonts");
    EXPECT_EQ(paths.getPathList("pen"), (std::vector<std::string>{"/a", "", "/b", ""}));
    EXPECT_EQ(paths.getPathList("font"), (std::vector<std::string>{"/fonts"}));
    EXPECT_EQ(paths.path("pen"), "/a;;/b;");
}

#include "api/ApiFixture.h"

#include <string>

using namespace ApiTesting;

namespace {

struct ErrorCall {
    char function;
    int code;
    std::string text;
    HController ctrl;
};
// One log for every test of this file; each test starts it empty.
CallLog<ErrorCall> errorCalls;

void onErrorA(int code, const char* text, HController ctrl)
{
    errorCalls.add({'A', code, text ? text : "(null)", ctrl});
}

void onErrorB(int code, const char* text, HController ctrl)
{
    errorCalls.add({'B', code, text ? text : "(null)", ctrl});
}

} // namespace

TEST_F(ApiTest, BusyProbeReportsTheOccupantToEveryErrorCallbackInOrder)
{
    errorCalls.clear();
    ASSERT_EQ(RegisterOnError(&onErrorA), 0);
    ASSERT_EQ(RegisterOnError(&onErrorB), 0);
    simulator.discovery().setOccupant("10.1.2.3");
    EXPECT_EQ(ProbeRemoteController(simulator.address().c_str(), simulator.discoveryPort()), 0);
    ASSERT_TRUE(errorCalls.waitFor(2));
    EXPECT_FALSE(errorCalls.waitFor(3, 300ms));
    const auto calls = errorCalls.calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].function, 'A');
    EXPECT_EQ(calls[1].function, 'B');
    for (const ErrorCall& call : calls) {
        EXPECT_EQ(call.code, 2);
        EXPECT_EQ(call.text, "10.1.2.3");
        EXPECT_EQ(call.ctrl, -1);
    }
    // The probe did not ask again.
    EXPECT_EQ(simulator.discovery().requests().size(), 1u);
    EXPECT_EQ(ControllerCount(), 0);
}

TEST_F(ApiTest, SingleErrorRemovalTakesOneEntryOfThatFunction)
{
    errorCalls.clear();
    ASSERT_EQ(RegisterOnError(&onErrorA), 0);
    ASSERT_EQ(RegisterOnError(&onErrorA), 0);
    EXPECT_EQ(UnregisterOnErrorSingle(&onErrorB), -12);
    EXPECT_EQ(UnregisterOnErrorSingle(&onErrorA), 0);
    simulator.discovery().setOccupant("10.9.9.9");
    EXPECT_EQ(ProbeRemoteController(simulator.address().c_str(), simulator.discoveryPort()), 0);
    ASSERT_TRUE(errorCalls.waitFor(1));
    EXPECT_FALSE(errorCalls.waitFor(2, 300ms));
    EXPECT_EQ(UnregisterOnError(), 0);
    EXPECT_EQ(UnregisterOnErrorSingle(&onErrorA), -12);
}

// Real time: a controller that stops answering gives the connection back to a
// disconnecting user within a few seconds, not after the request wait limit.
#include "api/NodeApiFixture.h"

#include <chrono>
#include <functional>
#include <thread>

using namespace ApiTesting;

namespace {

struct SilenceCase
{
    const char* name;
    // Makes the simulator stop answering the connected client.
    std::function<void(QorSim::CSimulator&)> silence;
};

void PrintTo(const SilenceCase& c, std::ostream* out)
{
    *out << c.name;
}

class UnansweredDisconnectTest : public NodeApiTest, public ::testing::WithParamInterface<SilenceCase>
{
protected:
    bool waitForCommand(const std::string& command)
    {
        const auto deadline = std::chrono::steady_clock::now() + 2s;
        while (countCommand(command) == 0 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(5ms);
        return countCommand(command) > 0;
    }
};

} // namespace

TEST_P(UnansweredDisconnectTest, DisconnectReturnsWithinFiveSecondsAndALaterConnectWorks)
{
    GetParam().silence(simulator);

    const auto start = std::chrono::steady_clock::now();
    DisconnectController(ctrl);
    const auto elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_LT(elapsed, 5s);
    // Sent all the same, only not waited for long.
    EXPECT_TRUE(waitForCommand("ND_DecNotifyTree"));
    EXPECT_TRUE(waitForCommand("AppLeave"));
    EXPECT_EQ(ControllerCount(), 0);

    // The controller answers again: a new connection works.
    simulator.clearAnswerFaults();
    const HController again = detect();
    EXPECT_GT(again, 0);
    DisconnectController(again);
}

INSTANTIATE_TEST_SUITE_P(
    Silences, UnansweredDisconnectTest,
    ::testing::Values(
        SilenceCase{"NeverAnswers",
                    [](QorSim::CSimulator& simulator) {
                        simulator.setAnswerFault("", QorSim::CAnswerFault::noAnswer());
                    }},
        // A head announcing a large frame whose bytes never come: the answers
        // behind it are never seen as frames.
        SilenceCase{"StalledByCorruptHead",
                    [](QorSim::CSimulator& simulator) {
                        simulator.sendBytes({0x00, 0x1C, 0x00, 0x10, 0x00, 0x00, 0x00, 0x00});
                    }}),
    [](const ::testing::TestParamInfo<SilenceCase>& info) { return std::string(info.param.name); });

// Discovery with the protocol's real waits: 5 s for a reply, an occupied
// controller asked again five times, one second apart.

#include "../TransportFixture.h"

using namespace TLV_Kovlink;
using namespace TransportTesting;

namespace {

class RealTimeDiscovery : public TransportTest
{
protected:
    // Default-constructed timings put the real waits in force before the test body runs.
    RealTimeDiscovery() { setTransportTimings(CTransportTimings()); }
};

TEST_F(RealTimeDiscovery, SilentControllerGivesMinusSevenAfterFiveSeconds)
{
    simulator.discovery().setMode(QorSim::DiscoveryMode::Silent);
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(discover(), DISCOVERY_NO_REPLY);
    const auto elapsed = std::chrono::steady_clock::now() - started;
    // The lower bound sits 100 ms under the five seconds, and the upper one leaves a loaded
    // machine two seconds to spare.
    EXPECT_GE(elapsed, 4900ms);
    EXPECT_LT(elapsed, 7s);
}

TEST_F(RealTimeDiscovery, OccupiedControllerGivesMinusOneAfterAboutFiveSecondsWithoutQuickFlag)
{
    simulator.discovery().setOccupant("192.168.7.7");
    const auto started = std::chrono::steady_clock::now();
    // Passing 0 leaves the quick flag out, so the repeated asking runs in full: five pauses of one
    // second make up the 4.9 s expected below.
    EXPECT_EQ(discover(0), DISCOVERY_FAILED);
    const auto elapsed = std::chrono::steady_clock::now() - started;
    EXPECT_GE(elapsed, 4900ms);
    EXPECT_LT(elapsed, 8s);
    const auto occupied = processEvents.reportsWithCode(TRANSPORT_CONTROLLER_OCCUPIED);
    // Asking several times must still yield a single report. The assertion is fatal because the
    // next line reads element 0.
    ASSERT_EQ(occupied.size(), 1u);
    EXPECT_EQ(occupied[0].text, "192.168.7.7");
}

} // namespace

// A controller that does not answer discovery: Kovlink waits for its reply
// as long as it waits in the field.

#include "support/BridgeFixture.h"
#include "support/ControllerFixture.h"

#include "QorSim/DiscoveryResponder.h"
#include "TLV_CAL/controllers/AbstractSystemController.h"
#include "TLV_CAL/controllers/SystemControllerList.h"
#include "TLV_CAL/messages/CALMessageHandler.h"

using namespace TLV_CAL;
using namespace TLV_CAL_Tests;

class ControllerDiscoveryTest : public CControllerTest
{
};

TEST_F(ControllerDiscoveryTest, AControllerWithoutDiscoveryReplyIsReportedOnceAndStaysDisconnected)
{
    sim.simulator.discovery().setMode(QorSim::DiscoveryMode::Silent);
    CAbstractSystemController* controller = addController();
    CReportRecorder recorder;
    CStateLog log(controller);
    controller->connectDevice(false);
    ASSERT_TRUE(waitUntil([&] { return controller->connectThread() == nullptr; }, 30000));
    EXPECT_EQ(log.states(), (QList<int>{Connecting, Disconnected}));
    const QList<CReport> reports = recorder.reportsOf(CAL_CouldNotConnectToController);
    ASSERT_EQ(reports.size(), 1);
    EXPECT_EQ(reports[0].parameters.value("IP").toString(), QString::fromStdString(sim.simulator.address()));
    EXPECT_EQ(reports[0].parameters.value("PORT").toString(), QString::number(sim.simulator.discoveryPort()));
    EXPECT_EQ(reports[0].sender, controller);
    EXPECT_EQ(recorder.reports().size(), 1);
}

TEST_F(ControllerDiscoveryTest, AnOccupiedControllerIsReportedAndStaysDisconnected)
{
    sim.simulator.discovery().setMode(QorSim::DiscoveryMode::Occupied);
    sim.simulator.discovery().setOccupant("10.1.2.3");
    CAbstractSystemController* controller = addController();
    CReportRecorder recorder;
    controller->connectDevice(false);
    EXPECT_TRUE(waitUntil([&] { return !recorder.reportsOf(CAL_ControllerOccupied).isEmpty(); }, 30000));
    EXPECT_TRUE(waitUntil([&] { return controller->getConnectionState() == Disconnected && !controller->connectThread(); },
                          30000));
}

#include "receive/ControllerFixture.h"

#include "QorSim/DefaultCommands.h"

#include <gtest/gtest.h>

using namespace TLV_Kovlink;
using namespace ControllerTesting;

TEST_F(ControllerTest, CollectionCreatesConnectsAndRemovesAController)
{
    controller.reset(); // the fixture's own controller leaves first
    const QorSim::CDefaultCommands commands = QorSim::installDefaultCommands(simulator);
    simulator.frames().clear();
    CControllerCollection& collection = CControllerCollection::instance();
    const int32_t handle = collection.createController(simulator.address().c_str(), simulator.discoveryPort());
    ASSERT_GT(handle, 0);
    EXPECT_EQ(collection.controllerCount(), 1u);
    auto found = collection.getController(handle);
    ASSERT_TRUE(found);
    EXPECT_TRUE(found->isConnected());
    EXPECT_EQ(found->hostAddress(), simulator.address());
    found.reset();

    collection.removeController(handle); // the last owner: disconnects and destroys
    EXPECT_TRUE(simulator.frames().waitForCommand("AppLeave", 5s));
    EXPECT_EQ(collection.controllerCount(), 0u);
    EXPECT_EQ(collection.getController(handle), nullptr);
}

TEST_F(ControllerTest, FailedDiscoveryCreatesNoController)
{
    TLV_Kovlink::CTransportTimings timings = TLV_Kovlink::getTransportTimings();
    timings.discoveryReplyTimeout = 100ms;
    TLV_Kovlink::setTransportTimings(timings);
    simulator.discovery().stop();
    CControllerCollection& collection = CControllerCollection::instance();
    EXPECT_EQ(collection.createController(simulator.address().c_str(), simulator.discoveryPort()), -1);
    EXPECT_EQ(collection.controllerCount(), 0u);
}

TEST_F(ControllerTest, SecondDisconnectDoesNothing)
{
    EXPECT_EQ(controller->disconnect(), 0);
    EXPECT_TRUE(controller->isDisconnected());
    const size_t frames = simulator.frames().size();
    EXPECT_EQ(controller->disconnect(), 0);
    EXPECT_EQ(simulator.frames().size(), frames);
}

// The controller's view of its signal-stream channels and data connections,
// answered by the simulator over loopback.

#include "support/BridgeFixture.h"
#include "support/TssFixture.h"

#include "QorSim/DataCommands.h"
#include "TLV_CAL/controllers/AbstractSystemController.h"
#include "TLV_CAL/messages/CALMessageIds.h"

using namespace TLV_CAL;
using namespace TLV_CAL_Tests;

// The controller is added before it is connected, so the same queries can be checked in both
// states: empty or false at first, then exactly what the simulator lists.
TEST_F(CTssTest, ChannelsAndAxesAreAnsweredExactlyAsTheControllerListsThem)
{
    controller = addController();
    ASSERT_TRUE(controller);
    EXPECT_EQ(controller->getTssInfo(), QString());
    EXPECT_FALSE(controller->hasTssChannel("Pos"));
    ASSERT_TRUE(connectWith(tssTestChannels()));

    // The order is the controller's own and is not sorted: QmdB stands before QmdA.
    EXPECT_EQ(controller->getTssChannels(), (QStringList{"Pos", "Alpha", "Trig", "Temp", "QmdB", "QmdA", "Text"}));
    // Index 2 is the third channel. value() yields an empty pair for a short list, so a missing
    // entry fails the comparison instead of stopping the program.
    EXPECT_EQ(controller->getTssChannelInfo().value(2), qMakePair(QString("Trig"), QString("digital16bit")));
    EXPECT_EQ(controller->getTssAxes("Pos"), (QStringList{"X", "Y", "Z"}));
    EXPECT_EQ(controller->getTssAxes("Nope"), QStringList());
    EXPECT_TRUE(controller->hasTssChannel("Trig"));
    // Channel names are compared with their case.
    EXPECT_FALSE(controller->hasTssChannel("trig"));
    EXPECT_TRUE(controller->tssChannelHasAxis("Trig", "Gate"));
    // Axes are looked up within the named channel: X exists, but on Pos.
    EXPECT_FALSE(controller->tssChannelHasAxis("Trig", "X"));
    EXPECT_FALSE(controller->tssChannelHasAxis("Nope", "Gate"));

    const QString report = controller->getTssInfo();
    EXPECT_TRUE(report.startsWith(
        QString("The controller %1 supports the following timed signal streams:\n").arg(controller->getName())));
    // Channels are numbered from 1 and axes from 0. The heading of channel 2 closes the expected
    // text to prove that nothing follows the third axis.
    EXPECT_TRUE(report.contains("   Channeltype 1\n"
                                "      Name:                    Pos\n"
                                "      GetCoordinateSystemName: mmCartesianSample\n"
                                "         Axis 0: X\n"
                                "         Axis 1: Y\n"
                                "         Axis 2: Z\n"
                                "   Channeltype 2\n"))
        << report.toStdString();
    EXPECT_TRUE(report.endsWith("   Channeltype 7\n"
                                "      Name:                    Text\n"
                                "      GetCoordinateSystemName: text\n"
                                "         No Axisnames found\n"))
        << report.toStdString();
}

TEST_F(CTssTest, AControllerWithoutChannelsSaysSoInItsReport)
{
    ASSERT_TRUE(connectWith({}));
    EXPECT_TRUE(controller->getTssChannels().isEmpty());
    EXPECT_EQ(controller->getTssInfo(),
              QString("The controller %1 supports the following timed signal streams:\n"
                      "   No TimedSignalStream-Types found\n")
                  .arg(controller->getName()));
}

// The largest int, 2147483647, stands for "no connection". A refused request returns it and makes
// one report naming the failed function, with the controller as sender.
TEST_F(CTssTest, ARefusedConnectionIsReportedAndGivesNoConnection)
{
    ASSERT_TRUE(connectWith(tssTestChannels()));
    CReportRecorder recorder;
    sim.commands.data->setRefuseDataRequests(true);
    EXPECT_EQ(controller->requestTssDataConnection("Pos", QString()), 2147483647);
    const QList<CReport> reports = recorder.reportsOf(CAL_KovlinkFunctionCallFailed);
    ASSERT_EQ(reports.size(), 1);
    EXPECT_EQ(reports[0].parameters.value("NAME").toString(), QString("RequestTssDataConnection"));
    EXPECT_EQ(reports[0].sender, controller);

    // Lifting the refusal shows that the earlier failure leaves nothing behind: the same call now
    // gives a usable id.
    sim.commands.data->setRefuseDataRequests(false);
    const int id = controller->requestTssDataConnection("Pos", QString());
    EXPECT_NE(id, 2147483647);
    EXPECT_FALSE(controller->cancelTssDataConnection(2147483647));
    // Cancelling the "no connection" value fails locally, without a command to the controller. The
    // count rises only for the real id below.
    EXPECT_EQ(sentCount("CancelTimedSignalStreamData"), 0);
    EXPECT_TRUE(controller->cancelTssDataConnection(id));
    EXPECT_EQ(sentCount("CancelTimedSignalStreamData"), 1);
}

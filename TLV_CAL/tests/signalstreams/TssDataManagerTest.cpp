// The signal-stream data manager of a controller connected to the simulator:
// channel lists, registration, reference-counted requests and the following
// of the connection state.

#include "support/BridgeFixture.h"
#include "support/TssFixture.h"

#include "QorSim/DataCommands.h"
#include "QorSim/SignalStreamCommands.h"
#include "TLV_CAL/controllers/AbstractSystemController.h"
#include "TLV_CAL/messages/CALMessageIds.h"
#include "TLV_CAL/signalstreams/TssCartesianSampleData.h"
#include "TLV_CAL/signalstreams/TssDataManager.h"
#include "TLV_CAL/signalstreams/TssDigitalAxisOverCartesianSampleData.h"
#include "TLV_CAL/signalstreams/TssDigitial16bitData.h"
#include "TLV_CAL/signalstreams/TssQmdTopologyData.h"
#include "TLV_CAL/signalstreams/TssTemperatureOverCartesianSampleData.h"

#include <QSignalSpy>

using namespace TLV_CAL;
using namespace TLV_CAL_Tests;

TEST_F(CTssTest, ChannelListsAreSortedByTypeAndTwoPayloadChannelsAreReported)
{
    CReportRecorder recorder;
    ASSERT_TRUE(connectWith(tssTestChannels()));
    EXPECT_EQ(manager->operationState(), Operating);
    EXPECT_EQ(manager->getCartesianSampleChannels(), (QStringList{"Alpha", "Pos"}));
    EXPECT_EQ(manager->getDigital16bitChannels(), QStringList{"Trig"});
    EXPECT_EQ(manager->getTemperatureChannels(), QStringList{"Temp"});
    EXPECT_EQ(manager->getQmdPayloadChannels(), (QStringList{"QmdB", "QmdA"}));
    const QList<CReport> reports = recorder.reportsOf(CAL_ParameterValidationFailed);
    ASSERT_EQ(reports.size(), 1);
    EXPECT_EQ(reports[0].parameters.value("PARAM").toString(), QString("qmdPayloadChannels.count()"));
    EXPECT_EQ(reports[0].place, QString("CTssDataManager::buildChannelInfo()"));
}

TEST_F(CTssTest, RegistrationGivesOneIdPerNameAndBuildsCombinationsFromTheirSources)
{
    ASSERT_TRUE(connectWith(tssTestChannels()));
    EXPECT_EQ(manager->registerChannel("Text"), 0u);
    EXPECT_EQ(manager->registerChannel("Nope"), 0u);

    // The combination comes first and takes the lowest id; its sources follow,
    // base first.
    const unsigned int combination = manager->registerChannel("  Trig.Gate@Pos ");
    EXPECT_EQ(combination, 1u);
    EXPECT_EQ(manager->channelId("Pos"), 2u);
    EXPECT_EQ(manager->channelId("Trig"), 3u);
    EXPECT_EQ(manager->registerChannel("Pos"), 2u);
    auto* digitalAxis = qobject_cast<CTssDigitalAxisOverCartesianSampleData*>(manager->getGeometry(combination));
    ASSERT_TRUE(digitalAxis);
    EXPECT_EQ(digitalAxis->channelName(), QString("Trig.Gate@Pos"));
    EXPECT_TRUE(qobject_cast<CTssCartesianSampleData*>(manager->getGeometry(2)));
    EXPECT_TRUE(qobject_cast<CTssDigitial16bitData*>(manager->getGeometry(3)));
    EXPECT_TRUE(qobject_cast<CTssQmdTopologyData*>(manager->getGeometry(manager->registerChannel("QmdA"))));

    struct Case
    {
        const char* name;
        bool valid;
    };
    for (const Case& test : {Case{"Temp.Heat@Alpha", true}, Case{"Trig.X@Pos", false}, Case{"Trig.Gate@Temp", false},
                             Case{"a@b.c", false}, Case{"Trig.Gate", false}, Case{"Pos.X@Alpha", false}})
        EXPECT_EQ(manager->isValidCombinationChannelName(test.name), test.valid) << test.name;
    EXPECT_TRUE(qobject_cast<CTssTemperatureOverCartesianSampleData*>(
        manager->getGeometry(manager->registerChannel("Temp.Heat@Alpha"))));
    EXPECT_EQ(manager->getGeometry(0), nullptr);
    EXPECT_EQ(manager->getGeometry(99), nullptr);
}

TEST_F(CTssTest, RequestsShareOneConnectionAndARefusalTriesAgainLater)
{
    ASSERT_TRUE(connectWith(tssTestChannels()));
    const unsigned int id = manager->registerChannel("Pos");
    CTssAbstractData* data = manager->getGeometry(id);

    CReportRecorder recorder;
    sim.commands.data->setRefuseDataRequests(true);
    manager->requestDataForChannel(id);
    EXPECT_EQ(data->connectionId(), 2147483647);
    const QList<CReport> refused = recorder.reportsOf(CAL_OperationFailed);
    ASSERT_EQ(refused.size(), 1);
    EXPECT_EQ(refused[0].sender, controller);
    EXPECT_EQ(refused[0].place, QString("CTssAbstractData::requestData()"));
    EXPECT_EQ(refused[0].parameters.value("OPERATION").toString(), QString("requestTssData"));
    EXPECT_EQ(refused[0].parameters.value("CAUSE").toString(),
              QString("New TSS data connection not possible while another TSS data connection is running."));
    EXPECT_EQ(refused[0].parameters.value("REMEDY").toString(),
              QString("Wait until currently running TSS data connection has finished or abort it and try again."));

    sim.commands.data->setRefuseDataRequests(false);
    const int requestsBefore = sentCount("RequestTimedSignalStreamData");
    manager->requestDataForChannel(id);
    manager->requestDataForChannel(id);
    EXPECT_EQ(sentCount("RequestTimedSignalStreamData"), requestsBefore + 1);
    EXPECT_NE(data->connectionId(), 2147483647);

    const int cancelsBefore = sentCount("CancelTimedSignalStreamData");
    manager->abortDataForChannel(id);
    EXPECT_EQ(sentCount("CancelTimedSignalStreamData"), cancelsBefore);
    manager->abortDataForChannel(id);
    EXPECT_EQ(sentCount("CancelTimedSignalStreamData"), cancelsBefore + 1);
    EXPECT_EQ(data->connectionId(), 2147483647);
    manager->abortDataForChannel(id);
    manager->abortDataForChannel(0);
    EXPECT_EQ(sentCount("CancelTimedSignalStreamData"), cancelsBefore + 1);
}

TEST_F(CTssTest, ADisconnectClosesEveryConnectionAndAReconnectKeepsTheIds)
{
    ASSERT_TRUE(connectWith(tssTestChannels()));
    const unsigned int pos = manager->registerChannel("Pos");
    const unsigned int trig = manager->registerChannel("Trig");
    manager->requestDataForChannel(pos);
    manager->requestDataForChannel(pos);
    manager->requestDataForChannel(trig);
    const int cancelsBefore = sentCount("CancelTimedSignalStreamData");
    QSignalSpy states(manager, &CTssDataManager::operatingStateChanged);

    controller->disconnectDevice();
    EXPECT_EQ(manager->operationState(), NotOperating);
    EXPECT_EQ(sentCount("CancelTimedSignalStreamData"), cancelsBefore + 2);
    EXPECT_EQ(manager->getGeometry(pos)->connectionId(), 2147483647);
    EXPECT_EQ(manager->getGeometry(pos)->requestCount(), 0);
    EXPECT_TRUE(manager->getCartesianSampleChannels().isEmpty());
    EXPECT_TRUE(manager->getQmdPayloadChannels().isEmpty());
    ASSERT_EQ(states.size(), 1);
    EXPECT_EQ(states[0][0].value<DataManagerOperatingState>(), NotOperating);

    CTssAbstractData* before = manager->getGeometry(pos);
    ASSERT_TRUE(connectThreaded(controller));
    EXPECT_EQ(manager->operationState(), Operating);
    EXPECT_EQ(manager->registerChannel("Pos"), pos);
    EXPECT_EQ(manager->getGeometry(pos), before);
    EXPECT_EQ(manager->getCartesianSampleChannels(), (QStringList{"Alpha", "Pos"}));
}

TEST_F(CTssTest, AChannelListUpdateReportsWhatWasAddedAndRemoved)
{
    ASSERT_TRUE(connectWith(tssTestChannels()));
    QSignalSpy changes(manager, &CTssDataManager::channelsChanged);
    std::vector<QorSim::CSimChannel> channels = tssTestChannels();
    channels.erase(channels.begin());                                   // "Pos"
    channels.push_back({"Beta", "mmCartesianSample", {"X"}});
    channels.push_back({"Cold", "degreeCelsius", {}});
    sim.commands.data->setChannels(channels);
    ASSERT_NE(sim.commands.data->signalStreams()->announceChannelUpdate(), 0u);
    ASSERT_TRUE(waitUntil([&] { return changes.size() == 1; }));
    EXPECT_EQ(changes[0][0].toStringList(), (QStringList{"Beta", "Cold"}));
    EXPECT_EQ(changes[0][1].toStringList(), QStringList{"Pos"});
    EXPECT_EQ(manager->getCartesianSampleChannels(), (QStringList{"Alpha", "Beta"}));

    // Not while the manager is not operating.
    controller->disconnectDevice();
    changes.clear();
    manager->process_tssChannelsChanged(controller);
    EXPECT_TRUE(changes.isEmpty());
}

/*
 * Feeds state words into a QorPlcConsumerBase and checks which signals come out and what word it
 * keeps. The first two tests hand over words directly and need no controller; the last one lets
 * the consumer fetch its word from a simulated controller when the connection changes. PlcSignals
 * listens on both the state object and the consumer, so one short text shows the low-level change
 * and the high-level signal it led to. The spies must exist before the first word arrives, or its
 * signals go uncounted.
 */
#include "QorWidgets/consumers/PlcConsumerBase.h"

#include "api/ApiFixture.h"
#include "QorSim/SessionCommands.h"

#include <QRegularExpression>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

// Records every signal of a consumer as one word per change.
class PlcSignals
{
public:
    explicit PlcSignals(QorPlcConsumerBase& consumer)
        : changed(&consumer.plcState(), &CPLCState::PLCChanged)
        , jobReady(&consumer, &QorPlcConsumerBase::plc_job_ready)
        , jobActive(&consumer, &QorPlcConsumerBase::plc_job_active)
        , devicesReady(&consumer, &QorPlcConsumerBase::plc_devices_ready)
        , devicesFailure(&consumer, &QorPlcConsumerBase::plc_devices_failure)
    {
    }
    // "changed ready active devices failure" counts, e.g. "1 1 0 0 0".
    std::string counts()
    {
        // The text is built before the spies are cleared, so each call covers only the signals
        // since the previous call. A second call with nothing in between gives "0 0 0 0 0".
        std::string text = std::to_string(changed.count()) + " " + std::to_string(jobReady.count()) + " "
                           + std::to_string(jobActive.count()) + " " + std::to_string(devicesReady.count()) + " "
                           + std::to_string(devicesFailure.count());
        for (QSignalSpy* spy : {&changed, &jobReady, &jobActive, &devicesReady, &devicesFailure})
            spy->clear();
        return text;
    }

    QSignalSpy changed;
    QSignalSpy jobReady;
    QSignalSpy jobActive;
    QSignalSpy devicesReady;
    QSignalSpy devicesFailure;
};

TEST(PlcConsumerBaseTest, EachChangeGivesAtMostOneHighLevelSignal)
{
    // All steps run on one consumer, so a row is judged against the word before it and only newly
    // set bits count. Going from 0x39 to 0x3D adds bit 2 and gives devices ready; going on to 0x3F
    // adds bit 1 and gives devices failure.
    const struct
    {
        int word;
        const char* counts; // changed, job ready, job active, devices ready, devices failure
    } steps[] = {
        {0x30, "1 1 0 0 0"}, // job ready and active at once: ready wins
        {0x10, "1 0 0 0 0"}, // only cleared job active
        {0x10, "0 0 0 0 0"}, // the same word again
        {0x11, "1 0 0 0 0"}, // bit 0 alone
        {0x19, "1 0 0 0 0"}, // bit 3 alone
        {0x39, "1 0 1 0 0"},
        {0x3D, "1 0 0 1 0"},
        {0x3F, "1 0 0 0 1"},
        {0x06, "1 0 0 0 0"}, // clearing only
    };
    QorPlcConsumerBase consumer;
    PlcSignals spies(consumer);
    for (const auto& step : steps) {
        consumer.process_controllerPlcStateChanged(step.word);
        EXPECT_EQ(spies.counts(), step.counts) << std::hex << step.word;
        EXPECT_EQ(consumer.get_last_state(), step.word);
    }
    // Losing the controller clears the word without a high-level signal.
    consumer.process_connectionStateChanged(-1);
    EXPECT_EQ(spies.counts(), "1 0 0 0 0");
    EXPECT_EQ(consumer.get_last_state(), 0);
    // The word is already 0 after the first loss, so a second loss is no change and even
    // PLCChanged stays silent.
    consumer.process_connectionStateChanged(-1);
    EXPECT_EQ(spies.counts(), "0 0 0 0 0");
}

TEST(PlcConsumerBaseTest, BitTestsAndTimeStamp)
{
    QorPlcConsumerBase consumer;
    // 0x32 is binary 11 0010: bit 1 is device failure, bit 4 job ready and bit 5 job active.
    consumer.process_controllerPlcStateChanged(0x32);
    EXPECT_TRUE(consumer.plcState().isDeviceFailure());
    EXPECT_TRUE(consumer.plcState().isJobReady());
    EXPECT_TRUE(consumer.plcState().isJobActive());
    EXPECT_TRUE(QRegularExpression("^\\d\\d/\\d\\d/\\d\\d  \\d\\d:\\d\\d:\\d\\d$")
                    .match(consumer.TimeStamp())
                    .hasMatch())
        << consumer.TimeStamp().toStdString();
    EXPECT_EQ(consumer.property("controllerProxy").toString(), "QorControllerProxy_1");
    consumer.setProperty("tooltip", "Job");
    EXPECT_EQ(consumer.toolTip(), "Job");
    EXPECT_NE(consumer.qt_metacast("telvor.widgets.IPlcStateChange/1.0"), nullptr);
}

class PlcConsumerSimulatorTest : public ApiTesting::ApiTest
{
};

TEST_F(PlcConsumerSimulatorTest, ConnectionReadsTheControllersStateWord)
{
    const HController ctrl = detect();
    ASSERT_GE(ctrl, 0);
    // The word is set before the consumer connects, so the consumer can only have it from its own
    // read on connection. 0x14 sets bits 2 and 4 at once, and job ready wins over devices ready.
    commands.session->setPlcState(0, 0x14);
    QorPlcConsumerBase consumer;
    PlcSignals spies(consumer);
    QSignalSpy errors(&consumer, &QorPlcConsumerBase::report_error);
    consumer.process_connectionStateChanged(ctrl);
    EXPECT_EQ(consumer.get_last_state(), 0x14);
    EXPECT_EQ(spies.counts(), "1 1 0 0 0");
    EXPECT_EQ(errors.count(), 0);
    EXPECT_EQ(consumer.get_controller_handle(), ctrl);

    // No controller has this handle, so the read fails. The failure is reported once and the word
    // drops from 0x14 to 0 instead of keeping the state of the former controller.
    consumer.process_connectionStateChanged(4711);
    ASSERT_EQ(errors.count(), 1);
    EXPECT_EQ(errors.at(0).at(1).toString(), "Error: can not read state from controller 4711");
    EXPECT_EQ(consumer.get_last_state(), 0);
    DisconnectController(ctrl);
}

} // namespace

/*
 * Runs the requests of a session, from the feature list and AppEnter to the boot poll, and
 * compares their arguments and results with what the simulator recorded or was told to answer.
 * Tests choose the controller's abilities with setFeatures(), which can decide whether a request
 * goes out and with which arguments. The simulator's state is set through commands.session, and a
 * test that needs another answer replaces the command's handler. The last group runs
 * waitUntilBooted() on a second thread and stops it from the test thread in four ways.
 */
#include "requests/RequestFixture.h"

#include "TLV_Kovlink/requests/SessionRequests.h"
#include "TLV_Kovlink/services/LibraryIdentity.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace TLV_Kovlink;
using namespace RequestTesting;

namespace {

using Items = std::vector<std::string>;

// Two leading INT32, then one triple per feature: name, flags, version. CFeatureRecord has version
// before flags, so a record {"X", 1, 0} corresponds to NAME X, INT32 0, INT32 1.
const Items builtInFeatures = {"INT32 0", "INT32 0", "NAME InactiveDevicesByDrv", "INT32 0", "INT32 1",
                               "NAME TimedSignalStreamIntegerTimestamp", "INT32 0", "INT32 1"};

} // namespace

TEST_F(RequestTest, FeatureListSendsTheBuiltInRecordsFlagsBeforeVersionAndAttributesOnce)
{
    CLibraryRequestFeatureList first;
    EXPECT_GT(run(first), 0);
    auto sent = sentArguments("FeatureList");
    // appendAttributesFeature() takes neither a request nor a controller, so records appended
    // earlier in the process can follow the built-in ones. That is why just the front of the list
    // is compared.
    ASSERT_GE(sent.size(), builtInFeatures.size());
    EXPECT_EQ(Items(sent.begin(), sent.begin() + long(builtInFeatures.size())), builtInFeatures);

    // The application calls this before every connect.
    appendAttributesFeature();
    appendAttributesFeature();
    // sentArguments() reads the first recorded FeatureList, which would otherwise still be the one
    // from before the append.
    simulator.frames().clear();
    CLibraryRequestFeatureList second;
    EXPECT_GT(run(second), 0);
    sent = sentArguments("FeatureList");
    int attributes = 0;
    for (size_t i = 0; i + 2 < sent.size(); ++i)
        if (sent[i] == "NAME Attributes") {
            ++attributes;
            EXPECT_EQ(sent[i + 1], "INT32 0");
            EXPECT_EQ(sent[i + 2], "INT32 1");
        }
    EXPECT_EQ(attributes, 1);
}

TEST_F(RequestTest, FeatureListOnALostConnectionGivesMinusOne)
{
    controller->markConnectionLost();
    CLibraryRequestFeatureList request;
    EXPECT_EQ(run(request), -1);
}

TEST_F(RequestTest, FpgaCheckIsSentOnlyForVersionOneWithFlagsZero)
{
    struct Case {
        std::vector<CFeatureRecord> features;
        bool sent;
    };
    const Case cases[] = {
        {{{"SupportsFpgaCompatibilityCheck", 1, 0}}, true},
        {{{"SupportsFpgaCompatibilityCheck", 1, 1}}, false},
        {{{"SupportsFpgaCompatibilityCheck", 2, 0}}, false},
        {{}, false},
    };
    for (const Case& c : cases) {
        // Without this, a command recorded for the first case would count as sent in the later
        // ones.
        simulator.frames().clear();
        controller->setFeatures(0, 0, c.features);
        CLibraryRequestFpgaFeatureCheck request;
        // The result is 0 whether or not the check goes out, so the recording has to tell the
        // cases apart.
        EXPECT_EQ(run(request), 0);
        EXPECT_EQ(wasSent("CheckFpgaCompatibility"), c.sent) << c.features.size();
    }
}

TEST_F(RequestTest, GuiResourceKindIsSentOnlyAboveVersionOneAndBytesKeepTheControllersOrder)
{
    commands.session->setGuiResource("", "gui.rcc", {1, 2, 3, 4, 5});
    commands.session->setGuiResource("qch", "help.qch", {9, 8, 7});

    // At version 1 the kind is not passed on: "qch" was asked for, but the request goes out
    // without arguments and brings back the default resource, gui.rcc.
    controller->setFeatures(0, 0, {{"ProvidesGuiResource", 1, 0}});
    CLibraryRequestProvideGuiResource oldController("qch");
    ASSERT_EQ(run(oldController), 0);
    EXPECT_EQ(sentArguments("ProvideGuiResource"), Items{});
    EXPECT_EQ(oldController.resourceName, "gui.rcc");
    // A BIN of three words with the odd flag: five bytes.
    EXPECT_EQ(oldController.bytes, (std::vector<uint8_t>{1, 2, 3, 4, 5}));

    simulator.frames().clear();
    controller->setFeatures(0, 0, {{"ProvidesGuiResource", 2, 0}});
    // provideGuiResource allocates the buffer and the caller frees it with delete[]. After the nak
    // below the pointer is null, so there is nothing to free.
    uint8_t* buffer = nullptr;
    int32_t length = 0;
    ASSERT_EQ(provideGuiResource(controller.get(), buffer, length, "qch"), 0);
    EXPECT_EQ(sentArguments("ProvideGuiResource"), Items{"STRING qch"});
    ASSERT_EQ(length, 3);
    EXPECT_EQ(std::vector<uint8_t>(buffer, buffer + length), (std::vector<uint8_t>{9, 8, 7}));
    delete[] buffer;

    simulator.setCommandHandler("ProvideGuiResource",
                                [](const QorSim::CCommandContext& c) { return QorSim::CAnswer::nak(c.requestId()); });
    EXPECT_EQ(provideGuiResource(controller.get(), buffer, length, ""), -15);
    EXPECT_EQ(buffer, nullptr);
}

TEST_F(RequestTest, SessionCommandsSendTheirArgumentsInCatalogueOrder)
{
    CLibraryRequestAppEnter enter("Veltrano", "client-1");
    EXPECT_EQ(run(enter), 0);
    EXPECT_EQ(sentArguments("AppEnter"), (Items{"NAME Veltrano", "STRING client-1"}));
    // The simulator announced its features before it answered.
    EXPECT_EQ(commands.session->enteredApplication(), "Veltrano");

    CLibraryRequestVersionNumber version({3, 1, 4, 1}, "3.1.4.1");
    EXPECT_EQ(run(version), 0);
    EXPECT_EQ(sentArguments("CheckVersionNumber"),
              (Items{"INT32 3", "INT32 1", "INT32 4", "INT32 1", "STRING 3.1.4.1"}));

    CLibraryRequestGetFilesystem filesystem;
    EXPECT_EQ(run(filesystem), 0);
    EXPECT_EQ(sentArguments("GetFilesystem"), (Items{"NAME ", "NAME ", "BOOLEAN 1", "INT32 63"}));

    CLibraryRequestPilotStart pilot(1);
    // PilotStart gives a positive number on success, where the other commands in this test give 0.
    EXPECT_GT(run(pilot), 0);
    EXPECT_EQ(sentArguments("PilotStart"), Items{"INT32 1"});

    CLibraryRequestExecScript script("print(1)");
    EXPECT_EQ(run(script), 0);
    EXPECT_EQ(commands.session->scripts().front(), "print(1)");
}

TEST_F(RequestTest, AttributeListStoresCompleteTriplesAndStopsAtTheFirstBrokenOne)
{
    simulator.setCommandHandler("GetAttributeList", [](const QorSim::CCommandContext& c) {
        QorSim::CAnswer answer;
        auto& piece = answer.addPiece(c.requestId());
        piece.addChild<TOBJ_INT32>(5);
        piece.addChild<TOBJ_NAME>("Visible");
        piece.addChild<TOBJ_INT32>(1);
        // The second triple ends after its name. The first one is still stored and the request
        // still returns 0; an id of -1 marks attribute 6 as unknown.
        piece.addChild<TOBJ_INT32>(6);
        piece.addChild<TOBJ_NAME>("Broken");
        return answer;
    });
    CLibraryRequestGetAttributeList request;
    EXPECT_EQ(run(request), 0);
    EXPECT_EQ(sentArguments("GetAttributeList"), Items{"BOOLEAN 1"});
    EXPECT_EQ(controller->attributeType(5).name, "Visible");
    EXPECT_EQ(controller->attributeType(6).id, -1);

    // A connection that closes before the answer gives -15 here, not the -7 of a plain waited
    // command.
    simulator.setAnswerFault("GetAttributeList", QorSim::CAnswerFault::closeConnection());
    CLibraryRequestGetAttributeList unanswered;
    EXPECT_EQ(run(unanswered), -15);
}

TEST_F(RequestTest, PlcStateHandsTheSecondWordToBothOutputs)
{
    // Two different values, so the test can tell which word arrives: it is the 9, in both outputs.
    commands.session->setPlcState(7, 9);
    uint32_t first = 0, second = 0;
    EXPECT_EQ(getPlcState(controller.get(), first, second), 0);
    EXPECT_EQ(first, 9u);
    EXPECT_EQ(second, 9u);

    simulator.setCommandHandler("PLC_GetState",
                                [](const QorSim::CCommandContext& c) { return QorSim::CAnswer::ack(c.requestId()); });
    EXPECT_EQ(getPlcState(controller.get(), first, second), -15);
}

TEST_F(RequestTest, BootStatusAnsweredByNakIsZeroAndNotBooted)
{
    simulator.setCommandHandler("GetBootStatus",
                                [](const QorSim::CCommandContext& c) { return QorSim::CAnswer::nak(c.requestId()); });
    CLibraryRequestGetBootStatus request;
    // The nak is read as a status and not as a failure, so execute() still returns 0 and the
    // outputs say that the controller has not booted.
    EXPECT_EQ(run(request), 0);
    EXPECT_FALSE(request.booted);
    EXPECT_EQ(request.firstStatus, 0);
}

TEST_F(RequestTest, BootPollAsksUntilTheControllerHasBooted)
{
    commands.session->setBootAfter(3);
    EXPECT_EQ(controller->waitUntilBooted(std::chrono::milliseconds(5), std::chrono::seconds(20)), 0);
    // Three requests are answered with not booted and the fourth with booted: 3 + 1 = 4.
    EXPECT_EQ(commands.session->bootStatusRequests(), 4);
}

TEST_F(RequestTest, BootPollEndsAtItsLimit)
{
    commands.session->setBootAfter(1000000);
    const auto start = std::chrono::steady_clock::now();
    // Running into the 200 ms limit gives -7, which keeps it apart from the -15 of a poll that was
    // stopped.
    EXPECT_EQ(controller->waitUntilBooted(std::chrono::milliseconds(5), std::chrono::milliseconds(200)), -7);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
}

namespace {

enum class PollStop { Abort, Disconnect, ConnectionLost, Shutdown };

std::string pollStopName(const ::testing::TestParamInfo<PollStop>& info)
{
    // Indexed by the enumerator's value, so the names must stay in the order of PollStop.
    // GoogleTest accepts just letters, digits and underscores in them.
    static const char* const names[] = {"Abort", "Disconnect", "ConnectionLost", "Shutdown"};
    return names[int(info.param)];
}

// WithParamInterface adds the parameter alone. RequestTest already brings in ::testing::Test, and
// TestWithParam would bring it in a second time.
class BootPollStopTest : public RequestTest, public ::testing::WithParamInterface<PollStop>
{
};

} // namespace

TEST_P(BootPollStopTest, EndsTheBootPollAtOnce)
{
    commands.session->setBootAfter(1000000);
    // Shutdown reaches the controller through the collection, so it has to be registered there.
    CControllerCollection::instance().addController(controller);
    std::atomic<int32_t> result{1};
    // The limit of five minutes lies far beyond the test, so a stop that went unnoticed would end
    // in -7 much later.
    std::thread poll([&]() { result = controller->waitUntilBooted(std::chrono::milliseconds(20), std::chrono::minutes(5)); });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Two status requests show that the poll is running and has asked more than once before it is
    // stopped.
    while (commands.session->bootStatusRequests() < 2 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    switch (GetParam()) {
    case PollStop::Abort:
        controller->stopBootPoll();
        break;
    case PollStop::Disconnect:
        controller->disconnect();
        break;
    case PollStop::ConnectionLost:
        controller->markConnectionLost();
        break;
    case PollStop::Shutdown:
        // The connect thread still holds the controller; the collection lets go.
        CControllerCollection::instance().removeAllControllers();
        break;
    }
    poll.join();
    EXPECT_EQ(result.load(), -15);
}

// Test names end in the text from pollStopName, for example
// Stops/BootPollStopTest.EndsTheBootPollAtOnce/Abort.
INSTANTIATE_TEST_SUITE_P(Stops, BootPollStopTest,
                         ::testing::Values(PollStop::Abort, PollStop::Disconnect, PollStop::ConnectionLost,
                                           PollStop::Shutdown),
                         pollStopName);

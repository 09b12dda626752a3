/*
 * Runs the data requests against the simulator and checks both ends: the result and outputs the
 * caller gets, and the arguments recorded on the wire. Default handlers answer until a test
 * installs its own for a command, and that one then stays for the rest of the test. A request
 * object answered by a NAK returns -15, while a request whose feature is absent returns -10 before
 * anything is sent. The signal stream tests also follow the answer into the controller's stream
 * manager, which keeps the channel list and the connections.
 */
#include "requests/RequestFixture.h"

#include "TLV_Kovlink/requests/DataRequests.h"
#include "TLV_Kovlink/services/TimedSignalStreamManager.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace TLV_Kovlink;
using namespace RequestTesting;

namespace {

using Items = std::vector<std::string>;

// Answers with a NAK under the id of the request being handled, so the caller sees a refusal and
// not a timeout.
QorSim::CommandHandler refuse()
{
    return [](const QorSim::CCommandContext& c) { return QorSim::CAnswer::nak(c.requestId()); };
}

// userData must point to an int that is alive whenever the callback runs; the first argument is
// ignored.
void countCall(int32_t, void* userData)
{
    ++*static_cast<int*>(userData);
}

} // namespace

TEST_F(RequestTest, XmlDumpAsksForTheFormOnlyFromVersionTwoAndNeedsTheFeature)
{
    struct Case {
        std::vector<CFeatureRecord> features;
        bool form;
        int32_t result;
        Items arguments;
    };
    // These four arguments are the same with either version; the form argument, where there is
    // one, goes in front of them.
    const Items rest{"STRING out.xml", "INT32 1", "STRING usr.job.J", "BOOLEAN 1"};
    auto with = [&rest](Items head) {
        head.insert(head.end(), rest.begin(), rest.end());
        return head;
    };
    // Without the feature the placeholder text is not compared, as nothing may be sent. Version 1
    // drops the form argument although form is true. Version 2 sends it inverted: true becomes
    // UINT16 0 and false becomes UINT16 1.
    const Case cases[] = {
        {{}, true, -10, {"(not sent)"}},
        {{{"XMLJobFileFormat", 1, 0}}, true, 0, rest},
        {{{"XMLJobFileFormat", 2, 0}}, true, 0, with({"UINT16 0"})},
        {{{"XMLJobFileFormat", 2, 0}}, false, 0, with({"UINT16 1"})},
    };
    for (const Case& c : cases) {
        // Frames of the case before must go, or the checks below could see an earlier XMLDump.
        simulator.frames().clear();
        controller->setFeatures(0, 0, c.features);
        std::string text;
        EXPECT_EQ(dumpTreeAsXml(controller.get(), "usr.job.J", "out.xml", true, c.form, text), c.result);
        if (c.result == 0) {
            EXPECT_EQ(sentArguments("XMLDump"), c.arguments);
            EXPECT_EQ(text, "<?xml version=\"1.0\"?><Data/>");
        } else {
            EXPECT_FALSE(wasSent("XMLDump"));
        }
    }
}

TEST_F(RequestTest, XmlLoadNeedsItsFeatureAndIsSentAsLoadDataXml)
{
    EXPECT_EQ(loadDataXml(controller.get(), "a.xml", "<a/>"), -10);
    EXPECT_FALSE(wasSent("LoadDataXml"));
    controller->setFeatures(0, 0, {{"XMLDataLoad", 1, 0}});
    EXPECT_EQ(loadDataXml(controller.get(), "a.xml", "<a/>"), 0);
    EXPECT_EQ(sentArguments("LoadDataXml"), (Items{"STRING a.xml", "STRING <a/>"}));
    // The feature is still set, so this refusal comes from the simulator and gives -15, not -10.
    simulator.setCommandHandler("LoadDataXml", refuse());
    EXPECT_EQ(loadDataXml(controller.get(), "", "<a/>"), -15);
}

TEST_F(RequestTest, TextBuildAndDumpCarryTheirArgumentsAndAnswers)
{
    std::string reported;
    EXPECT_EQ(buildTreeFromText(controller.get(), "usr.job", "j.qor", "J {}", reported), 0);
    EXPECT_EQ(sentArguments("ND_QorBuild"), (Items{"NAME usr.job", "INT32 0", "NAME j.qor", "STRING J {}"}));
    EXPECT_EQ(reported, "usr.job.Built");

    std::string dump;
    EXPECT_EQ(dumpTreeAsText(controller.get(), "usr.job.J", "", dump), 0);
    // The empty third parameter adds nothing to the frame; the path is the only argument.
    EXPECT_EQ(sentArguments("ND_QorDump"), Items{"NAME usr.job.J"});
    EXPECT_EQ(dump, "usr.job.Demo {}\n");

    simulator.setCommandHandler("ND_QorBuild", refuse());
    // A known value shows that a refused build leaves the caller's string alone.
    reported = "kept";
    EXPECT_EQ(buildTreeFromText(controller.get(), "usr.job", "", "J {}", reported), -15);
    EXPECT_EQ(reported, "kept");
}

TEST_F(RequestTest, FontBytesArriveInTheirOrderWithTheOddFlag)
{
    const uint8_t font[] = {1, 2, 3, 4, 5};
    EXPECT_EQ(uploadFont(controller.get(), font, sizeof font), 0);
    const auto frame = simulator.frames().waitForCommand("FontUpload", 5s);
    ASSERT_TRUE(frame);
    const auto* bin = tagCast<TOBJ_BIN>(frame->child(1));
    ASSERT_TRUE(bin);
    // Five bytes take (5 + 1) / 2 = 3 words, and the odd flag marks the low byte of the last word
    // as padding.
    ASSERT_EQ(bin->wordCount(), 3u);
    EXPECT_TRUE(bin->isOdd());
    // The words on the wire, big-endian: 01 02 03 04 05 00.
    EXPECT_EQ(bin->data()[0], 0x0102);
    EXPECT_EQ(bin->data()[1], 0x0304);
    EXPECT_EQ(bin->data()[2], 0x0500);
    // The simulator uses the flag to get back to five bytes, without the pad.
    EXPECT_EQ(commands.data->fonts().front(), (std::vector<uint8_t>{1, 2, 3, 4, 5}));
}

TEST_F(RequestTest, CorrectionGridTakesTheDataBytesWithoutThePad)
{
    // Two words marked as odd stand for 2 * 2 - 1 = 3 data bytes, the count expected below.
    commands.data->setCorrectionGrid({3, 4, 0, 0}, {-10, -20, 0, 10, 20, 0}, {0x0102, 0x0300}, true);
    TLV_CORRECTION_GRID grid{};
    CLibraryRequestGetCorrectionGrid request(&grid);
    ASSERT_EQ(run(request), 0);
    EXPECT_EQ(grid.integers[1], 4);
    EXPECT_DOUBLE_EQ(grid.values[4], 20.0);
    ASSERT_EQ(grid.byteCount, 3);
    ASSERT_NE(grid.data, nullptr);
    uint16_t first = 0;
    // The buffer holds the first word in the host's order, so it reads back as 0x0102 on a host of
    // either byte order.
    std::memcpy(&first, grid.data, 2);
    EXPECT_EQ(first, 0x0102);
    // The buffer belongs to the caller once the request has succeeded, and is released with
    // delete[].
    delete[] grid.data;

    // An answer that stops early fills what it has and no data.
    commands.data->setCorrectionGrid({3, 4}, {}, {}, false);
    TLV_CORRECTION_GRID partial{};
    CLibraryRequestGetCorrectionGrid shortRequest(&partial);
    // The result is -15 although integers[1] already holds 4, so a caller has to look at the
    // result before using the grid. With data still null there is nothing to delete.
    EXPECT_EQ(run(shortRequest), -15);
    EXPECT_EQ(partial.integers[1], 4);
    EXPECT_EQ(partial.data, nullptr);
}

TEST_F(RequestTest, ChannelTypesReplaceTheListAndTellTheCallbacksOnce)
{
    int updates = 0;
    CTimedSignalStreamManager& streams = controller->signalStreams();
    streams.registerChannelsCallback(&countCall, &updates);
    commands.data->setChannels({{"CommandedScannerPositionXY", "mmCartesianSample", {"X", "Y"}}});
    EXPECT_EQ(queryTssChannelTypes(controller.get()), 0);
    EXPECT_EQ(updates, 1);
    auto channels = streams.channelTypes();
    ASSERT_EQ(channels.size(), 1u);
    EXPECT_EQ(channels[0].name, "CommandedScannerPositionXY");
    EXPECT_EQ(channels[0].axes, (Items{"X", "Y"}));
    EXPECT_EQ(streams.channelTypeOf("CommandedScannerPositionXY"), "mmCartesianSample");

    // A refusal neither empties the list nor calls back: one channel and one update remain.
    simulator.setCommandHandler("QueryTimedSignalStreamChannelTypes", refuse());
    EXPECT_EQ(queryTssChannelTypes(controller.get()), -15);
    EXPECT_EQ(streams.channelTypes().size(), 1u);
    EXPECT_EQ(updates, 1);
}

TEST_F(RequestTest, MalformedChannelGroupKeepsTheGroupsBeforeItAndTellsNobody)
{
    int updates = 0;
    controller->signalStreams().registerChannelsCallback(&countCall, &updates);
    simulator.setCommandHandler("QueryTimedSignalStreamChannelTypes", [](const QorSim::CCommandContext& c) {
        QorSim::CAnswer answer;
        auto& piece = answer.addPiece(c.requestId());
        piece.addChild<TOBJ_NAME>("Good");
        piece.addChild<TOBJ_STRING>("text");
        // With a count of zero no axes follow, so this group is complete.
        piece.addChild<TOBJ_UINT16>(uint16_t(0));
        piece.addChild<TOBJ_NAME>("Bad");
        piece.addChild<TOBJ_STRING>("text");
        // Two axes are announced, but an INT32 stands where the first one belongs, which makes the
        // group malformed.
        piece.addChild<TOBJ_UINT16>(uint16_t(2));
        piece.addChild<TOBJ_INT32>(1);
        return answer;
    });
    EXPECT_EQ(queryTssChannelTypes(controller.get()), -15);
    // The list was filled up to the error, while the callbacks are kept for an answer read to its
    // end, so updates stays 0.
    ASSERT_EQ(controller->signalStreams().channelTypes().size(), 1u);
    EXPECT_EQ(controller->signalStreams().channelTypes()[0].name, "Good");
    EXPECT_EQ(updates, 0);

    simulator.setCommandHandler("QueryTimedSignalStreamChannelTypes", [](const QorSim::CCommandContext& c) {
        QorSim::CAnswer answer;
        answer.addPiece(c.requestId());
        return answer;
    });
    // An answer without any group is an error as well, and the list keeps its one entry.
    EXPECT_EQ(queryTssChannelTypes(controller.get()), -15);
    EXPECT_EQ(controller->signalStreams().channelTypes().size(), 1u);
}

TEST_F(RequestTest, DataConnectionsAreEnteredUnderTheirIdsAndNakChangesNothing)
{
    CTimedSignalStreamManager& streams = controller->signalStreams();
    const int32_t id = streams.requestDataConnection("TrackedLaserSwitchingTime", "fast");
    EXPECT_EQ(id, 1);
    EXPECT_EQ(sentArguments("RequestTimedSignalStreamData"), (Items{"NAME TrackedLaserSwitchingTime", "STRING fast"}));
    EXPECT_EQ(streams.connection(id), std::make_pair(std::string("TrackedLaserSwitchingTime"), std::string("fast")));

    simulator.setCommandHandler("RequestTimedSignalStreamData", refuse());
    // Run directly, the request returns -15 and leaves connectionId at -1. The manager's method
    // returns only the id, so its caller sees -1 for the same refusal.
    CLibraryRequestReqTssData refused("X", "");
    EXPECT_EQ(run(refused), -15);
    EXPECT_EQ(refused.connectionId, -1);
    EXPECT_EQ(streams.requestDataConnection("X"), -1);

    CLibraryRequestCancelTssData cancel(id);
    // Only the handler for new connections was replaced, so the cancellation still gets its
    // default answer.
    EXPECT_EQ(run(cancel), 0);
    EXPECT_EQ(sentArguments("CancelTimedSignalStreamData"), Items{"INT32 1"});
    // The entry outlives the cancellation.
    EXPECT_EQ(streams.connection(id).first, "TrackedLaserSwitchingTime");
}

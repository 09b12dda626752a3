/*
 * Plays the controller's side of signal streaming through the simulator and checks what the
 * client's stream manager hands to its callbacks. Most tests build a BlockFrame, send it as a
 * request and read the copies that BlockCollector keeps. Where a block must be dropped, a valid
 * block is sent after it: blocks are handled in order, so once the later one has arrived the
 * earlier one has been dealt with, and no test has to wait for a timeout to prove an absence.
 * Further tests cover connection names, the renewed channel query after an update, and the
 * simulator's own block generator.
 */
#include "streams/StreamTesting.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

using namespace TLV_Kovlink;
using namespace StreamTesting;

namespace {

// One pairing of what the feature list calls for and what the block carries. The name becomes part
// of the test's name, so it has to be unique and made of letters, digits or underscores, as
// GoogleTest requires.
struct TimeStampCase {
    const char* name;
    bool listed;       // the controller lists "TimedSignalStreamIntegerTimestamp"
    bool integerSent;  // the block carries UINT64 time stamps
};

class TimeStampTest : public StreamTest, public ::testing::WithParamInterface<TimeStampCase> {};

} // namespace

// A block of the wrong time-stamp kind is dropped; a block of the right kind
// is delivered with the other pair of stamps zero.
TEST_P(TimeStampTest, KeepsOnlyTheTimeStampKindTheFeatureListCallsFor)
{
    const TimeStampCase& c = GetParam();
    if (c.listed)
        listIntegerTimeStamps();
    BlockFrame first;
    first.integerTimeStamps = c.integerSent;
    first.blockNumber = 1;
    const uint32_t firstId = sendControllerRequest(first.make());
    // The marker has the kind of stamp the client expects, so it gets through in all four cases.
    // Its arrival shows that the first block has already been handled, whether it was delivered or
    // dropped.
    BlockFrame marker;
    marker.integerTimeStamps = c.listed;
    marker.blockNumber = 2;
    sendControllerRequest(marker.make());

    const bool firstFits = c.listed == c.integerSent;
    // Two blocks arrive when the kinds agree. When integer stamps are listed but real ones sent,
    // just the marker arrives, so the front block has number 2 instead of 1.
    ASSERT_TRUE(collector.waitForCount(firstFits ? 2 : 1));
    const auto blocks = collector.blocks();
    ASSERT_EQ(blocks.size(), firstFits ? 2u : 1u);
    const CTssRecordCopy& block = blocks.front();
    EXPECT_EQ(block.blockNumber, firstFits ? 1 : 2);
    EXPECT_EQ(block.hasIntegerTimeStamps, c.listed ? 1 : 0);
    if (c.listed) {
        EXPECT_EQ(block.startTimeStampInt, 64u);
        EXPECT_EQ(block.endTimeStampInt, 128u);
        EXPECT_EQ(block.startTimeStamp, 0.0);
        EXPECT_EQ(block.endTimeStamp, 0.0);
    } else {
        EXPECT_EQ(block.startTimeStampInt, 0u);
        EXPECT_EQ(block.endTimeStampInt, 0u);
        // BlockFrame turns its default ticks into seconds at 32e9 ticks a second: 64 gives 2e-9
        // and 128 gives 4e-9.
        EXPECT_DOUBLE_EQ(block.startTimeStamp, 2e-9);
        EXPECT_DOUBLE_EQ(block.endTimeStamp, 4e-9);
    }
    EXPECT_EQ(block.samplesPerSec, 10000);
    // A wait of zero looks at the frames recorded so far. That is enough here because the block
    // sent after this one has already been delivered.
    EXPECT_FALSE(simulator.frames().waitForResponse(firstId, 0ms)) << "a data block is never answered";
}

INSTANTIATE_TEST_SUITE_P(Kinds, TimeStampTest,
                         ::testing::Values(TimeStampCase{"IntegerListedRealSent", true, false},
                                           TimeStampCase{"RealListedIntegerSent", false, true},
                                           TimeStampCase{"IntegerListedIntegerSent", true, true},
                                           TimeStampCase{"RealListedRealSent", false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StreamTest, BinLengthLeavesOutThePadByteOfAnOddPayload)
{
    listIntegerTimeStamps();
    // The payload travels as 16-bit words, so an odd byte count needs a pad in the low half of the
    // last word. Three words marked odd are 6 - 1 = 5 bytes, and 0x0500 contributes just its 0x05.
    // An empty payload is valid and is delivered with size 0.
    const struct {
        std::vector<uint16_t> words;
        bool odd;
        int32_t size;
    } cases[] = {{{0x0102, 0x0304, 0x0500}, true, 5},
                 {{0x0102, 0x0304, 0x0506, 0x0700}, true, 7},
                 {{0x0102, 0x0304}, false, 4},
                 {{}, false, 0}};
    for (const auto& c : cases) {
        BlockFrame frame;
        frame.words = c.words;
        frame.odd = c.odd;
        // The address comparison picks the first case. Its 0x0003 has bit 0 set and must read as
        // aborted; 0x0002 in the others must not.
        frame.flags = &c == cases ? 0x0003 : 0x0002; // only bit 0 means aborted
        sendControllerRequest(frame.make());
    }
    ASSERT_TRUE(collector.waitForCount(std::size(cases)));
    const auto blocks = collector.blocks();
    for (size_t i = 0; i < std::size(cases); ++i) {
        ASSERT_EQ(blocks[i].payload.size(), size_t(cases[i].size)) << i;
        EXPECT_EQ(blocks[i].aborted, i == 0 ? 1 : 0) << i;
        // The payload is the words in host order.
        if (cases[i].size >= 2) {
            // Copied out with memcpy because the payload is a byte buffer, which may not be read
            // through a uint16_t pointer. The size check above keeps the empty case from being
            // read.
            uint16_t first;
            std::memcpy(&first, blocks[i].payload.data(), 2);
            EXPECT_EQ(first, 0x0102);
        }
    }
}

TEST_F(StreamTest, MalformedBlocksAreDroppedWithoutAnswer)
{
    listIntegerTimeStamps();
    // Children: 0 NAME, 1-3 INT32, 4 INT16 flags, 5-6 stamps, 7 samples/s, 8 BIN.
    const std::vector<std::function<void(TOBJ_REQUEST&)>> faults{
        [](TOBJ_REQUEST& r) { delete r.lastChild(); },                   // no payload
        [](TOBJ_REQUEST& r) { delete r.child(4); },                      // no flags
        [](TOBJ_REQUEST& r) { delete r.child(7); },                      // no samples per second
        [](TOBJ_REQUEST& r) { delete r.child(6); },                      // one time stamp
        [](TOBJ_REQUEST& r) { r.addChild<TOBJ_INT32>(0); delete r.child(8); }, // INT32 for the payload
    };
    std::vector<uint32_t> ids;
    for (const auto& fault : faults) {
        auto request = BlockFrame().make();
        fault(*request);
        ids.push_back(sendControllerRequest(std::move(request)));
    }
    // Sent last as a marker. The spoiled blocks keep the default number 0, so a 9 in front proves
    // that none of them got through.
    BlockFrame good;
    good.blockNumber = 9;
    sendControllerRequest(good.make());
    ASSERT_TRUE(collector.waitForCount(1));
    const auto blocks = collector.blocks();
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_EQ(blocks[0].blockNumber, 9);
    for (const uint32_t id : ids)
        EXPECT_FALSE(simulator.frames().waitForResponse(id, 0ms)) << id;
}

TEST_F(StreamTest, BlocksCarryTheNamesOfTheirConnectionOnceItIsKnown)
{
    listIntegerTimeStamps();
    // The controller sends the first block before it answers the request.
    simulator.setCommandHandler("RequestTimedSignalStreamData", [this](const QorSim::CCommandContext& context) {
        BlockFrame early;
        early.connectionId = 7;
        context.session.sendFrame(*early.make());
        // The answer leaves once the client has handled the block.
        collector.waitForCount(1);
        QorSim::CAnswer answer;
        answer.addPiece(context.requestId()).addChild<TOBJ_INT32>(7);
        return answer;
    });
    // The id 7 comes back from the handler's answer. Once this call has returned, later blocks of
    // connection 7 are expected to carry the requested name and specifier.
    ASSERT_EQ(controller->signalStreams().requestDataConnection("TrackedLaserSwitchingTime", "fast"), 7);
    BlockFrame later;
    later.connectionId = 7;
    sendControllerRequest(later.make());
    // No one requested connection 8, so knowing one connection must not lend its name to another.
    BlockFrame stranger;
    stranger.connectionId = 8;
    sendControllerRequest(stranger.make());

    ASSERT_TRUE(collector.waitForCount(3));
    const auto blocks = collector.blocks();
    EXPECT_EQ(blocks[0].channelName, "unknown");
    EXPECT_EQ(blocks[0].channelSpecifier, "");
    EXPECT_EQ(blocks[1].channelName, "TrackedLaserSwitchingTime");
    EXPECT_EQ(blocks[1].channelSpecifier, "fast");
    EXPECT_EQ(blocks[2].channelName, "unknown");
    EXPECT_EQ(blocks[2].channelSpecifier, "");
}

namespace {

// Counts the calls of the channels callback. The callback is a plain function, so the object
// travels as userData and must outlive the registration's use.
struct UpdateCounter {
    std::mutex mutex;
    std::condition_variable changed;
    int calls = 0;

    static void count(int32_t, void* userData)
    {
        auto* self = static_cast<UpdateCounter*>(userData);
        std::lock_guard<std::mutex> guard(self->mutex);
        ++self->calls;
        self->changed.notify_all();
    }
    int value()
    {
        std::lock_guard<std::mutex> guard(mutex);
        return calls;
    }
    bool waitFor(int count)
    {
        std::unique_lock<std::mutex> lock(mutex);
        // The predicate is checked before sleeping, so a call that came before the wait is not
        // missed. The result is false when five seconds pass without enough calls.
        return changed.wait_for(lock, 5s, [&]() { return calls >= count; });
    }
};

} // namespace

TEST_F(StreamTest, ChannelUpdateIsAcknowledgedThenTheChannelsAreQueriedAgain)
{
    UpdateCounter updates;
    controller->signalStreams().registerChannelsCallback(&UpdateCounter::count, &updates);
    // Set before the announcement, because the client's query that follows reads this list.
    commands.data->setChannels({{"SyncMessages", "text", {}}, {"TrackedScannerPositionXYZ", "mmCartesianSample", {"X", "Y", "Z"}}});

    const uint32_t id = streams->announceChannelUpdate();
    ASSERT_NE(id, 0u);
    const auto answer = simulator.frames().waitForResponse(id, 5s);
    ASSERT_TRUE(answer);
    EXPECT_TRUE(tagCast<TOBJ_ACK>(answer->child(0)));
    // The callback runs once the new list is in place, so both the acknowledgement and the query
    // are among the frames read next.
    ASSERT_TRUE(updates.waitFor(1));

    // The query follows the acknowledgement.
    const auto frames = simulator.frames().frames();
    // The frame count stands for "not found", and std::min keeps the first match of each. Both
    // positions come from the same snapshot and can be compared directly.
    size_t ackAt = frames.size(), queryAt = frames.size();
    for (size_t i = 0; i < frames.size(); ++i) {
        if (frames[i].isResponse() && frames[i].id == id)
            ackAt = std::min(ackAt, i);
        if (frames[i].command == "QueryTimedSignalStreamChannelTypes")
            queryAt = std::min(queryAt, i);
    }
    EXPECT_LT(ackAt, queryAt);
    const auto channels = controller->signalStreams().channelTypes();
    ASSERT_EQ(channels.size(), 2u);
    EXPECT_EQ(channels[1].name, "TrackedScannerPositionXYZ");
    EXPECT_EQ(channels[1].axes, (std::vector<std::string>{"X", "Y", "Z"}));

    // A malformed group: acknowledged too, the complete groups before it stay,
    // and no callback runs.
    simulator.setCommandHandler("QueryTimedSignalStreamChannelTypes", [](const QorSim::CCommandContext& c) {
        QorSim::CAnswer answer;
        auto& piece = answer.addPiece(c.requestId());
        piece.addChild<TOBJ_NAME>("Good");
        piece.addChild<TOBJ_STRING>("digital16bit");
        piece.addChild<TOBJ_UINT16>(uint16_t(0));
        // The group "Broken" announces one axis, but another number follows where the axis name
        // belongs. "Good" before it is complete with a count of 0.
        piece.addChild<TOBJ_NAME>("Broken");
        piece.addChild<TOBJ_STRING>("text");
        piece.addChild<TOBJ_UINT16>(uint16_t(1));
        piece.addChild<TOBJ_UINT16>(uint16_t(1));
        return answer;
    });
    const uint32_t second = streams->announceChannelUpdate();
    const auto secondAnswer = simulator.frames().waitForResponse(second, 5s);
    ASSERT_TRUE(secondAnswer);
    EXPECT_TRUE(tagCast<TOBJ_ACK>(secondAnswer->child(0)));
    // A request behind it on the dispatcher thread: the query has been handled.
    BlockFrame marker;
    // This test does not list the integer time-stamp feature, so the marker must carry real stamps
    // or it would be dropped and the wait would fail.
    marker.integerTimeStamps = false;
    sendControllerRequest(marker.make());
    ASSERT_TRUE(collector.waitForCount(1));
    EXPECT_EQ(updates.value(), 1);
    // The answer replaces the earlier list of two channels instead of adding to it, and just the
    // group before the broken one remains.
    ASSERT_EQ(controller->signalStreams().channelTypes().size(), 1u);
    EXPECT_EQ(controller->signalStreams().channelTypes()[0].name, "Good");
}

TEST_F(StreamTest, SimulatorStreamsNumberedBlocksAtItsRateUntilTheStreamEnds)
{
    QorSim::CSignalStreamSettings settings;
    // 1000 samples a second in blocks of 10 make each block 0.01 s long. The settings have to be
    // in place before the connection is requested, since the request starts the stream.
    settings.samplesPerSecond = 1000;
    settings.samplesPerBlock = 10;
    settings.integerTimeStamps = false;
    settings.blocksPerStream = 3;
    streams->setSettings(settings);
    const int32_t id = controller->signalStreams().requestDataConnection("CommandedScannerPositionXYZ");
    ASSERT_GT(id, 0);
    ASSERT_TRUE(collector.waitForCount(3));
    ASSERT_TRUE(streams->waitForBlocks(id, 3, 5s));
    EXPECT_TRUE(streams->activeConnections().empty());
    const auto blocks = collector.blocks();
    ASSERT_EQ(blocks.size(), 3u);
    for (int32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(blocks[size_t(i)].blockNumber, i + 1);
        // The total stays 0 while the stream runs and is given with the last block alone. Block
        // numbers start at 1, so index 2 is block 3 of 3.
        EXPECT_EQ(blocks[size_t(i)].totalBlockCount, i == 2 ? 3 : 0);
        EXPECT_DOUBLE_EQ(blocks[size_t(i)].startTimeStamp, 0.01 * i);
        EXPECT_DOUBLE_EQ(blocks[size_t(i)].endTimeStamp, 0.01 * (i + 1));
        EXPECT_EQ(blocks[size_t(i)].samplesPerSec, 1000);
        // Ten samples of three 4-byte coordinates each.
        EXPECT_EQ(blocks[size_t(i)].payload.size(), 10u * 12u);
    }
}

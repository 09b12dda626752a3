/*
 * Exercises signal streams through the C interface: listing channels, opening and cancelling data
 * connections, receiving blocks in a callback, and recording to csv or binary files. Each test
 * calls connect() first, which prepares the simulator and then detects it. After that a test
 * compares two sides, namely what the interface returns, delivers or writes, and which frames and
 * active connections the simulator has seen. Tests that send blocks of their own stop the
 * simulator's streams first and recognise their blocks by a fixed block number, since earlier
 * blocks may still be on their way.
 */
#include "api/ApiFixture.h"
#include "streams/StreamTesting.h"

#include "QorSim/SessionCommands.h"
#include "QorSim/SignalStreamCommands.h"
#include "TestSupport/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <sstream>
#include <thread>

using namespace ApiTesting;
using namespace TLV_Kovlink;

namespace {

using TestSupport::linesOf;

// Connected through the C interface to a controller with these channels.
class SignalStreamApiTest : public ApiTest
{
protected:
    // Channels, features and stream settings have to be in place before detect(), so that the
    // controller already offers them when the library connects. The kind of time stamp is set
    // twice, as an announced feature and as a simulator setting, and the two must agree.
    void connect(bool integerTimeStamps)
    {
        commands.data->setChannels({{"TrackedScannerPositionXYZ", "mmCartesianSample", {"X", "Y", "Z"}},
                                    {"TrackedLaserSwitchingTime", "digital32bit", {}}});
        std::vector<QorSim::CSimFeature> features{{"CorrectionGrid", 1, 0}};
        if (integerTimeStamps)
            features.push_back({"TimedSignalStreamIntegerTimestamp", 1, 0});
        commands.session->setFeatures(features);
        QorSim::CSignalStreamSettings settings;
        settings.integerTimeStamps = integerTimeStamps;
        commands.data->signalStreams()->setSettings(settings);
        ctrl = detect();
        ASSERT_GT(ctrl, 0);
    }

    ~SignalStreamApiTest() override
    {
        // Runs after a failed assertion as well, when a recorder may still be active. With none
        // running, StopTssRecorder just returns 0.
        StopTssRecorder();
        commands.data->signalStreams()->stop();
        UnregisterOnTssData(ctrl);
        UnregisterOnUpdateTssChannels(ctrl);
    }

    // Collects the number in child 1 of each recorded frame with this command. Frames without an
    // INT32 there are skipped; order and repeats are kept, so a connection cancelled twice would
    // show in the size.
    std::vector<int32_t> sentIds(const std::string& command)
    {
        std::vector<int32_t> ids;
        for (const auto& frame : simulator.frames().frames())
            if (frame.command == command)
                if (const auto* id = tagCast<TOBJ_INT32>(frame.child(1)))
                    ids.push_back(id->value);
        return ids;
    }

    HController ctrl = -1;
};

void countUpdate(HController, void* user)
{
    // The value has no meaning; only the number of entries is used.
    static_cast<CallLog<int>*>(user)->add(1);
}

} // namespace

TEST_F(SignalStreamApiTest, ChannelListIsCopiedWithTypesAndAxes)
{
    connect(true);
    TLV_TSSINFO* info = GetTssInfo(ctrl);
    ASSERT_NE(info, nullptr);
    ASSERT_EQ(info->count, 2);
    EXPECT_STREQ(info->channels[0]->name, "TrackedScannerPositionXYZ");
    EXPECT_STREQ(info->channels[0]->type, "mmCartesianSample");
    ASSERT_EQ(info->channels[0]->axisCount, 3);
    EXPECT_STREQ(info->channels[0]->axes[2], "Z");
    EXPECT_STREQ(info->channels[1]->type, "digital32bit");
    EXPECT_EQ(info->channels[1]->axisCount, 0);
    DestroyTssInfo(info);

    // An offset of 1000 gives a handle that belongs to no controller. As with feature lists, the
    // result is an empty list that still has to be destroyed.
    TLV_TSSINFO* unknown = GetTssInfo(ctrl + 1000);
    ASSERT_NE(unknown, nullptr);
    EXPECT_EQ(unknown->count, 0);
    EXPECT_EQ(unknown->channels, nullptr);
    DestroyTssInfo(unknown);
    DestroyTssInfo(nullptr);
}

TEST_F(SignalStreamApiTest, ChannelUpdateIsAcknowledgedThenQueriedThenAnnounced)
{
    connect(true);
    CallLog<int> updates;
    ASSERT_EQ(RegisterOnUpdateTssChannels(ctrl, &countUpdate, &updates), 0);
    // A null callback is refused, and the registration before it must survive, since the test goes
    // on to wait for its call.
    EXPECT_EQ(RegisterOnUpdateTssChannels(ctrl, nullptr, nullptr), -15);
    commands.data->setChannels({{"SyncMessages", "digital16bit", {}}});
    // Marks where the frames of this update begin, so that those from connecting are left out of
    // the comparison.
    const size_t before = simulator.frames().size();
    const uint32_t id = commands.data->signalStreams()->announceChannelUpdate();
    ASSERT_NE(id, 0u);
    // The callback comes last. Once it has run, both frames are recorded and the new channel list
    // can be read without another wait.
    ASSERT_TRUE(updates.waitFor(1));
    const auto frames = simulator.frames().frames();
    std::vector<std::string> seen;
    for (size_t i = before; i < frames.size(); ++i)
        seen.push_back(frames[i].isResponse() && frames[i].id == id ? "ACK" : frames[i].command);
    EXPECT_EQ(seen, (std::vector<std::string>{"ACK", "QueryTimedSignalStreamChannelTypes"}));
    TLV_TSSINFO* info = GetTssInfo(ctrl);
    ASSERT_EQ(info->count, 1);
    EXPECT_STREQ(info->channels[0]->name, "SyncMessages");
    DestroyTssInfo(info);

    // A group without its axis count: the complete group before it stays, nobody is told.
    simulator.setCommandHandler("QueryTimedSignalStreamChannelTypes", [](const QorSim::CCommandContext& context) {
        // A channel group is a name, a type and an axis count. "Complete" has the count 0, so no
        // axis names follow; "Broken" ends after its type.
        QorSim::CAnswer answer;
        auto& piece = answer.addPiece(context.requestId());
        piece.addChild<TOBJ_NAME>("Complete");
        piece.addChild<TOBJ_STRING>("text");
        piece.addChild<TOBJ_UINT16>(uint16_t(0));
        piece.addChild<TOBJ_NAME>("Broken");
        piece.addChild<TOBJ_STRING>("text");
        return answer;
    });
    const uint32_t second = commands.data->signalStreams()->announceChannelUpdate();
    ASSERT_TRUE(simulator.frames().waitForResponse(second, 5s));
    ASSERT_TRUE(simulator.frames().waitFor(
        [&](const QorSim::CRecordedFrame& frame) {
            // The id above that of the second announcement tells this query from the one made for
            // the first update.
            return frame.command == "QueryTimedSignalStreamChannelTypes" && frame.id > second;
        },
        5s));
    // The channel list changes on the dispatcher thread after the answer.
    for (int i = 0; i < 250; ++i) {
        // Since the callback stays silent for a broken answer, the list itself is polled, up to
        // 250 times 20 ms, or 5 s. Every round gets a fresh copy and must destroy it.
        info = GetTssInfo(ctrl);
        const bool replaced = info->count == 1 && std::string(info->channels[0]->name) == "Complete";
        DestroyTssInfo(info);
        if (replaced)
            break;
        std::this_thread::sleep_for(20ms);
    }
    info = GetTssInfo(ctrl);
    ASSERT_EQ(info->count, 1);
    EXPECT_STREQ(info->channels[0]->name, "Complete");
    DestroyTssInfo(info);
    // Still the one call from the first update.
    EXPECT_EQ(updates.calls().size(), 1u);
}

TEST_F(SignalStreamApiTest, DataConnectionWithoutSpecifierSendsAnEmptyOne)
{
    connect(true);
    // Starts at 0, so the -1 expected next must have been written by the failing call.
    int id = 0;
    EXPECT_EQ(RequestTssDataConnection(ctrl, nullptr, nullptr, &id), -4);
    EXPECT_EQ(id, -1);
    EXPECT_EQ(RequestTssDataConnection(ctrl, "NoSuchChannel", nullptr, &id), -15);
    EXPECT_EQ(id, -1);
    ASSERT_EQ(RequestTssDataConnection(ctrl, "TrackedScannerPositionXYZ", nullptr, &id), 0);
    EXPECT_GT(id, 0);
    const auto request = simulator.frames().waitFor(
        [](const QorSim::CRecordedFrame& frame) {
            const auto* channel = tagCast<TOBJ_NAME>(frame.child(1));
            return frame.command == "RequestTimedSignalStreamData" && channel
                   && channel->text() == "TrackedScannerPositionXYZ";
        },
        5s);
    ASSERT_TRUE(request);
    const TAGOBJECT* specifier = request->child(2);
    ASSERT_NE(specifier, nullptr);
    // The specifier may arrive as a string or as a name object. Either is accepted, as only its
    // empty text matters.
    const auto* text = tagCast<TOBJ_STRING>(specifier);
    const auto* name = tagCast<TOBJ_NAME>(specifier);
    ASSERT_TRUE(text || name);
    EXPECT_EQ(text ? text->text() : name->text(), "");

    // Cancelling on an unknown controller answers -12, not the -15 of most other calls. It also
    // sends nothing: the frames checked below hold just the one cancel with this id.
    EXPECT_EQ(CancelTssDataConnection(ctrl + 1000, -1), -12);
    EXPECT_EQ(CancelTssDataConnection(ctrl, id), 0);
    EXPECT_EQ(sentIds("CancelTimedSignalStreamData"), std::vector<int32_t>{id});
}

// A connection ended by the program, by the C interface or by the recorder's
// stop, leaves no entry in the connection table: a live layer shown and hidden
// over a shift opens one connection each time. A block that still comes under
// such an id is named as one never opened.
TEST_F(SignalStreamApiTest, CancelledConnectionsLeaveNoEntryBehind)
{
    connect(true);
    // Gathers four ids, three cancelled through the C interface and one by stopping the recorder.
    std::vector<int32_t> ended;
    for (int round = 0; round < 3; ++round) {
        int id = -1;
        ASSERT_EQ(RequestTssDataConnection(ctrl, "TrackedScannerPositionXYZ", nullptr, &id), 0);
        ASSERT_EQ(CancelTssDataConnection(ctrl, id), 0);
        ended.push_back(id);
    }
    TestSupport::TemporaryFolder folder;
    const char* channels[] = {"TrackedScannerPositionXYZ"};
    ASSERT_EQ(StartTssRecorder(ctrl, channels, 1, 0, folder.path().c_str()), 0);
    // The recorder does not hand out its connection id, so it is read from the simulator, and this
    // must happen before the stop ends the connection.
    const std::vector<int32_t> recorded = commands.data->signalStreams()->activeConnections();
    ASSERT_EQ(recorded.size(), 1u);
    ASSERT_EQ(StopTssRecorder(), 0);
    ended.push_back(recorded[0]);
    commands.data->signalStreams()->stop();

    StreamTesting::BlockCollector collector;
    ASSERT_EQ(RegisterOnTssData(ctrl, &StreamTesting::BlockCollector::receive, &collector), 0);
    StreamTesting::BlockFrame block;
    block.blockNumber = 4343;
    block.words = {0x0102};
    for (const int32_t id : ended) {
        block.connectionId = id;
        simulator.sendRequest(*block.make());
    }
    // Keeps only blocks with this test's number. If one of the first four received is a stray,
    // only three names are found and the loop below waits for a fifth block.
    const auto names = [&collector] {
        std::vector<std::string> found;
        for (const auto& received : collector.blocks())
            if (received.blockNumber == 4343)
                found.push_back(received.channelName);
        return found;
    };
    // A block of a stream still on its way may come first.
    for (size_t count = ended.size(); names().size() < ended.size(); ++count)
        ASSERT_TRUE(collector.waitForCount(count));
    EXPECT_EQ(names(), std::vector<std::string>(ended.size(), "unknown"));
}

// Runs its test once with integer time stamps and once with real ones.
class TimeStampKindTest : public SignalStreamApiTest, public ::testing::WithParamInterface<bool>
{
};

TEST_P(TimeStampKindTest, BlocksCarryOnlyTheirKindOfTimeStampAndTheirLength)
{
    const bool integer = GetParam();
    connect(integer);
    int id = -1;
    ASSERT_EQ(RequestTssDataConnection(ctrl, "TrackedScannerPositionXYZ", "mine", &id), 0);
    commands.data->signalStreams()->stop();
    StreamTesting::BlockCollector collector;
    ASSERT_EQ(RegisterOnTssData(ctrl, &StreamTesting::BlockCollector::receive, &collector), 0);

    StreamTesting::BlockFrame block;
    block.connectionId = id;
    block.blockNumber = 4242;
    block.integerTimeStamps = integer;
    // One second is 32,000,000,000 ticks. The same start is therefore expected as 32000000000 in
    // the integer form and as 1.0 in the real form.
    block.startTicks = 32000000000ull;
    block.endTicks = 64000000000ull;
    // Four words are 8 bytes. The odd flag takes the last byte off, which leaves the payload of 7
    // bytes checked below.
    block.words = {0x0102, 0x0304, 0x0506, 0x0700};
    block.odd = true;
    simulator.sendRequest(*block.make());
    // A block for an id that was never opened is still delivered, under the channel name
    // "unknown".
    block.connectionId = id + 100; // never opened
    simulator.sendRequest(*block.make());

    ASSERT_TRUE(collector.waitForCount(2));
    const auto blocks = collector.blocks();
    std::vector<CTssRecordCopy> mine;
    for (const auto& received : blocks)
        if (received.blockNumber == 4242)
            mine.push_back(received);
    ASSERT_EQ(mine.size(), 2u);
    EXPECT_EQ(mine[0].channelName, "TrackedScannerPositionXYZ");
    EXPECT_EQ(mine[0].channelSpecifier, "mine");
    EXPECT_EQ(mine[0].payload.size(), 7u);
    EXPECT_EQ(mine[0].hasIntegerTimeStamps, integer ? 1 : 0);
    // The fields of the other kind must be zero, so a reader can tell which ones are filled.
    if (integer) {
        EXPECT_EQ(mine[0].startTimeStampInt, 32000000000ull);
        EXPECT_EQ(mine[0].startTimeStamp, 0.0);
        EXPECT_EQ(mine[0].endTimeStamp, 0.0);
    } else {
        EXPECT_EQ(mine[0].startTimeStamp, 1.0);
        EXPECT_EQ(mine[0].startTimeStampInt, 0u);
        EXPECT_EQ(mine[0].endTimeStampInt, 0u);
    }
    EXPECT_EQ(mine[1].channelName, "unknown");
}

INSTANTIATE_TEST_SUITE_P(IntegerAndReal, TimeStampKindTest, ::testing::Bool());

TEST_F(SignalStreamApiTest, RecorderWritesCsvUntilStopWhichCancelsEveryConnection)
{
    connect(true);
    TestSupport::TemporaryFolder folder;
    const char* channels[] = {"TrackedScannerPositionXYZ", "TrackedLaserSwitchingTime"};
    ASSERT_EQ(StartTssRecorder(ctrl, channels, 2, 0, folder.path().c_str()), 0);
    std::vector<std::string> lines;
    // Waits up to 5 s for 103 lines: the heading, an empty line and 101 samples, one more than a
    // block of 100 holds.
    for (int i = 0; i < 250 && lines.size() < 103; ++i) {
        std::this_thread::sleep_for(20ms);
        lines = linesOf(TestSupport::readFile(folder.file("TrackedScannerPositionXYZ_00000.csv")));
    }
    ASSERT_GE(lines.size(), 103u);
    EXPECT_EQ(lines[0], "Timestamp (days:hours:minutes:seconds:milliseconds); X%1 Y; Z");
    EXPECT_EQ(lines[1], "");
    // 10,000 samples a second: samples 1 to 9 of a block at 0 ms, the tenth at 1 ms.
    EXPECT_EQ(lines[10].substr(0, 11), "0:0:0:0:0; ");
    // Sample n stands at index n + 1 and is stamped n times 0.1 ms. Index 11 is sample 10, at 1
    // ms; index 101 is sample 100, at 10 ms.
    EXPECT_EQ(lines[11].substr(0, 11), "0:0:0:0:1; ");
    EXPECT_EQ(lines[101].substr(0, 12), "0:0:0:0:10; ");

    std::vector<int32_t> opened;
    for (const auto& frame : simulator.frames().frames())
        if (frame.command == "RequestTimedSignalStreamData")
            opened.push_back(int32_t(frame.id));
    ASSERT_EQ(opened.size(), 2u);
    // Must be read before the stop, which cancels these connections.
    const std::vector<int32_t> active = commands.data->signalStreams()->activeConnections();
    ASSERT_EQ(StopTssRecorder(), 0);
    const std::vector<int32_t> cancelled = sentIds("CancelTimedSignalStreamData");
    // Compared as sets because the order of cancelling is left open. The size check after it rules
    // out an id cancelled twice.
    EXPECT_EQ(std::set<int32_t>(cancelled.begin(), cancelled.end()), std::set<int32_t>(active.begin(), active.end()));
    EXPECT_EQ(cancelled.size(), 2u);
    EXPECT_EQ(StopTssRecorder(), 0);
}

TEST_F(SignalStreamApiTest, RecorderStartFailsWhenAChannelIsRefused)
{
    connect(true);
    TestSupport::TemporaryFolder folder;
    const char* channels[] = {"TrackedScannerPositionXYZ", "NoSuchChannel"};
    EXPECT_EQ(StartTssRecorder(ctrl, channels, 2, 0, folder.path().c_str()), -15);
    // The first channel was already opened when the second was refused, so the failing start has
    // to cancel that one connection itself.
    EXPECT_EQ(sentIds("CancelTimedSignalStreamData").size(), 1u);
    EXPECT_EQ(StartTssRecorder(ctrl + 1000, channels, 1, 0, folder.path().c_str()), -15);
}

TEST_F(SignalStreamApiTest, RecorderInBinaryModeWritesTheLittleEndianHeader)
{
    connect(true);
    TestSupport::TemporaryFolder folder;
    const char* channels[] = {"TrackedScannerPositionXYZ"};
    ASSERT_EQ(StartTssRecorder(ctrl, channels, 1, 1, folder.path().c_str()), 0);
    const std::string file = folder.file("TrackedScannerPositionXYZ_00000.bin");
    // The header takes 24 fixed bytes and the 17 characters of the type name. The 1200 bytes after
    // it are 100 samples of 12 bytes.
    for (int i = 0; i < 250 && TestSupport::readFile(file).size() < 24 + 17 + 1200; ++i)
        std::this_thread::sleep_for(20ms);
    ASSERT_EQ(StopTssRecorder(), 0);

    // Reads the header independently of the library, little-endian and without padding: a 4-byte
    // length n, n characters of type name, then from offset 4 + n (here 21) the start and end
    // ticks with 8 bytes each and a 4-byte sample rate.
    const std::string script = "import struct, sys\n"
                               "d = open(sys.argv[1], 'rb').read()\n"
                               "n, = struct.unpack_from('<i', d, 0)\n"
                               "s, e, r = struct.unpack_from('<QQi', d, 4 + n)\n"
                               "print(n, d[4:4 + n].decode(), s, e, r)\n";
    ASSERT_TRUE(TestSupport::writeFile(folder.file("read.py"), script));
    std::string output;
    // If the pipe cannot be opened, the output stays empty and the comparison below fails.
    if (FILE* pipe = popen(("/usr/bin/python3 " + folder.file("read.py") + " " + file).c_str(), "r")) {
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, pipe))
            output += buffer;
        pclose(pipe);
    }
    // The first block opened the file: 100 samples, 3,200,000 ticks apart.
    EXPECT_EQ(output, "17 mmCartesianSample 0 320000000 10000\n");
}

#include "streams/StreamTesting.h"

#include "TLV_Kovlink/requests/DataRequests.h"
#include "TLV_Kovlink/services/SystemMessageRegistration.h"
#include "TLV_Kovlink/streams/TssRecorder.h"
#include "TLV_Kovlink/sysmsg/MessageManager.h"
#include "TestSupport/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <map>
#include <sstream>
#include <sys/stat.h>

using namespace TLV_Kovlink;
using namespace StreamTesting;

namespace {

using TestSupport::linesOf;

// Every file of a folder with its content.
std::map<std::string, std::string> folderContents(const std::string& path)
{
    std::map<std::string, std::string> contents;
    if (DIR* folder = opendir(path.c_str())) {
        while (const dirent* entry = readdir(folder)) {
            const std::string name = entry->d_name;
            if (name != "." && name != "..")
                contents[name] = TestSupport::readFile(path + "/" + name);
        }
        closedir(folder);
    }
    return contents;
}

// The standard output of a command line.
std::string outputOf(const std::string& command)
{
    std::string output;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, pipe))
            output += buffer;
        pclose(pipe);
    }
    return output;
}

class RecorderTest : public StreamTest {
protected:
    void SetUp() override
    {
        StreamTest::SetUp();
        commands.data->setChannels({{"TrackedScannerPositionXYZ", "mmCartesianSample", {"X", "Y", "Z"}},
                                    {"TrackedLaserSwitchingTime", "digital32bit", {}},
                                    {"SyncMessages", "digital16bit", {}}});
        listIntegerTimeStamps();
        ASSERT_EQ(queryTssChannelTypes(controller.get()), 0);
    }

    std::vector<int32_t> cancelledIds()
    {
        std::vector<int32_t> ids;
        for (const auto& frame : simulator.frames().frames())
            if (frame.command == "CancelTimedSignalStreamData")
                if (const auto* id = tagCast<TOBJ_INT32>(frame.child(1)))
                    ids.push_back(id->value);
        return ids;
    }

    TestSupport::TemporaryFolder folder;
};

} // namespace

TEST_F(RecorderTest, TwoChannelsInCsvRecordUntilStopWhichCancelsEveryConnection)
{
    // The controller keeps streaming after the cancellation: the files must not change anyway.
    simulator.setCommandHandler("CancelTimedSignalStreamData", [](const QorSim::CCommandContext& context) {
        QorSim::CAnswer answer;
        answer.addPiece(context.requestId()).addChild<TOBJ_INT32>(tagCast<TOBJ_INT32>(context.argument(0))->value);
        return answer;
    });
    CTssRecorder recorder(controller, {"TrackedScannerPositionXYZ", "TrackedLaserSwitchingTime"}, folder.path(), false);
    ASSERT_TRUE(recorder.start());
    const std::vector<int32_t> ids = recorder.connectionIds();
    ASSERT_EQ(ids.size(), 2u);
    EXPECT_EQ(controller->signalStreams().connection(ids[0]).second, "TssRecorder");
    for (const int32_t id : ids)
        ASSERT_TRUE(collector.waitForDelivered(id, 3));
    ASSERT_TRUE(recorder.waitUntilIdle(30s));

    const auto position = linesOf(TestSupport::readFile(folder.file("TrackedScannerPositionXYZ_00000.csv")));
    ASSERT_GE(position.size(), 2u + 300u);
    EXPECT_EQ(position[0], "Timestamp (days:hours:minutes:seconds:milliseconds); X%1 Y; Z");
    EXPECT_EQ(position[1], "");
    // 10,000 samples a second in blocks of 100: the first nine of every block at 0 ms.
    EXPECT_EQ(position[2], "0:0:0:0:0; 0; 0; -0");
    EXPECT_EQ(position[10], "0:0:0:0:0; 8; 4; -8");
    EXPECT_EQ(position[11], "0:0:0:0:1; 9; 4.5; -9");
    EXPECT_EQ(position[101], "0:0:0:0:10; 99; 49.5; -99");
    EXPECT_EQ(position[102], "0:0:0:0:0; 100; 50; -100");
    const auto switching = linesOf(TestSupport::readFile(folder.file("TrackedLaserSwitchingTime_00000.csv")));
    ASSERT_GE(switching.size(), 2u + 300u);
    EXPECT_EQ(switching[0], "Timestamp (days:hours:minutes:seconds:milliseconds); Value");
    EXPECT_EQ(switching[12], "0:0:0:0:1; 65546"); // its own stamps: sample 10 at 1 ms

    recorder.stop();
    EXPECT_EQ(cancelledIds(), ids);
    const auto stopped = folderContents(folder.path());
    // On a slow machine the recording may already have rolled over to _00001.
    EXPECT_EQ(stopped.count("TrackedScannerPositionXYZ_00000.csv"), 1u);
    EXPECT_EQ(stopped.count("TrackedLaserSwitchingTime_00000.csv"), 1u);
    // Blocks keep coming and reach the data callbacks, but no file changes.
    const size_t seen = collector.blocks().size();
    ASSERT_TRUE(collector.waitForCount(seen + 4));
    EXPECT_EQ(folderContents(folder.path()), stopped);
}

TEST_F(RecorderTest, BinaryHeaderIsLittleEndianForAnIndependentReader)
{
    CTssRecorder recorder(controller, {"TrackedScannerPositionXYZ"}, folder.path(), true);
    ASSERT_TRUE(recorder.start());
    ASSERT_TRUE(collector.waitForDelivered(recorder.connectionIds().at(0), 2));
    ASSERT_TRUE(recorder.waitUntilIdle(30s));
    recorder.stop();

    const std::string script =
        "import struct, sys\n"
        "d = open(sys.argv[1], 'rb').read()\n"
        "n, = struct.unpack_from('<i', d, 0)\n"
        "t = d[4:4 + n].decode()\n"
        "s, e, r = struct.unpack_from('<QQi', d, 4 + n)\n"
        "x, y, z = struct.unpack_from('<fff', d, 24 + n + 12 * 3)\n"
        "print(n, t, s, e, r, x, y, z, (len(d) - 24 - n) % 12)\n";
    TestSupport::writeFile(folder.file("read.py"), script);
    const std::string output =
        outputOf("/usr/bin/python3 " + folder.file("read.py") + " " + folder.file("TrackedScannerPositionXYZ_00000.bin"));
    // The first block opened the file: samples 0 to 99, 3,200,000 ticks apart.
    EXPECT_EQ(output, "17 mmCartesianSample 0 320000000 10000 3.0 1.5 -3.0 0\n");
}

TEST_F(RecorderTest, RefusedChannelFailsTheStartAndCancelsTheConnectionsBefore)
{
    EXPECT_FALSE(startCurrentTssRecorder(controller, {"TrackedScannerPositionXYZ", "NoSuchChannel"}, folder.path(),
                                         false));
    const auto cancelled = cancelledIds();
    ASSERT_EQ(cancelled.size(), 1u);
    EXPECT_TRUE(streams->activeConnections().empty());
    stopCurrentTssRecorder(); // nothing left to stop

    // A later start works, and stopping the current recorder cancels it.
    ASSERT_TRUE(startCurrentTssRecorder(controller, {"SyncMessages"}, folder.path(), false));
    ASSERT_EQ(streams->activeConnections().size(), 1u);
    const int32_t id = streams->activeConnections()[0];
    ASSERT_TRUE(streams->waitForBlocks(id, 1, 5s));
    stopCurrentTssRecorder();
    EXPECT_EQ(cancelledIds().back(), id);
    EXPECT_TRUE(streams->activeConnections().empty());
}

TEST_F(RecorderTest, BlockSentBeforeTheConnectionAnswerIsRecordedUnderTheChannelsHeader)
{
    simulator.setCommandHandler("RequestTimedSignalStreamData", [this](const QorSim::CCommandContext& context) {
        for (int64_t first : {0, 3}) {
            const auto bytes = QorSim::CSignalStreamState::makePayload("digital16bit", first, 3, 32000000);
            BlockFrame early;
            early.connectionId = 5;
            early.words.assign(bytes.size() / 2, 0);
            std::memcpy(early.words.data(), bytes.data(), bytes.size());
            context.session.sendFrame(*early.make());
        }
        // The answer leaves once the first block has reached every data callback.
        collector.waitForDelivered(5, 1);
        QorSim::CAnswer answer;
        answer.addPiece(context.requestId()).addChild<TOBJ_INT32>(5);
        return answer;
    });
    CTssRecorder recorder(controller, {"SyncMessages"}, folder.path(), false);
    ASSERT_TRUE(recorder.start());
    // A marker behind the early blocks: both have been handled.
    sendControllerRequest(BlockFrame().make());
    ASSERT_TRUE(collector.waitForCount(3));
    ASSERT_TRUE(recorder.waitUntilIdle(30s));
    const auto lines = linesOf(TestSupport::readFile(folder.file("SyncMessages_00000.csv")));
    EXPECT_EQ(lines, (std::vector<std::string>{"Timestamp (days:hours:minutes:seconds:milliseconds); Value", "",
                                               "0:0:0:0:0; 0", "0:0:0:0:1; 1", "0:0:0:0:2; 2", "0:0:0:0:3; 3",
                                               "0:0:0:0:4; 4", "0:0:0:0:5; 5"}));
    EXPECT_EQ(collector.blocks()[0].channelName, "unknown");
}

namespace {

struct MessageLog {
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::string> texts;

    static void receive(int32_t messageId, void* userData)
    {
        auto* self = static_cast<MessageLog*>(userData);
        std::string text;
        CMessageManager::instance().rawText(uint32_t(messageId), text);
        std::lock_guard<std::mutex> guard(self->mutex);
        self->texts.push_back(text);
        self->changed.notify_all();
    }
};

} // namespace

TEST_F(RecorderTest, FileErrorIsReportedAsSystemMessageAndStopsOnlyThatWriter)
{
    MessageLog log;
    registerOnSystemMessage(&MessageLog::receive, &log);
    // The position file cannot be created: a folder has its name.
    ASSERT_EQ(mkdir(folder.file("TrackedScannerPositionXYZ_00000.csv").c_str(), 0700), 0);
    CTssRecorder recorder(controller, {"TrackedScannerPositionXYZ", "SyncMessages"}, folder.path(), false);
    ASSERT_TRUE(recorder.start());
    {
        std::unique_lock<std::mutex> lock(log.mutex);
        ASSERT_TRUE(log.changed.wait_for(lock, 5s, [&]() { return !log.texts.empty(); }));
        EXPECT_NE(log.texts[0].find("CL_TSS_RECORDER_FILE_ERROR"), std::string::npos) << log.texts[0];
        EXPECT_NE(log.texts[0].find("TrackedScannerPositionXYZ_00000.csv"), std::string::npos) << log.texts[0];
    }
    const auto ids = recorder.connectionIds();
    ASSERT_TRUE(collector.waitForDelivered(ids[1], 3));
    ASSERT_TRUE(recorder.waitUntilIdle(30s));
    recorder.stop();
    unregisterAllSystemMessageCallbacks();
    EXPECT_EQ(recorder.fileErrorCount(), 1u);
    EXPECT_GE(linesOf(TestSupport::readFile(folder.file("SyncMessages_00000.csv"))).size(), 2u + 200u);
}

TEST_F(RecorderTest, StopAfterTheControllerDisconnectedSendsNothing)
{
    CTssRecorder recorder(controller, {"SyncMessages"}, folder.path(), false);
    ASSERT_TRUE(recorder.start());
    ASSERT_EQ(controller->disconnect(), 0);
    const size_t framesBefore = simulator.frames().size();
    recorder.stop(); // a cancellation now would wait for the whole wait limit
    EXPECT_EQ(simulator.frames().size(), framesBefore);
    EXPECT_TRUE(recorder.connectionIds().empty());
}

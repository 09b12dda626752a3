/*
 * Drives the library's C interface as a client program would and checks the plain return codes
 * against a simulated controller, whose recorded frames show what went over the connection. Most
 * tests obtain a handle with detect() and then follow it through feature lists, the two logs or
 * removal. The controller collection is a single instance shared by the tests; two of them reach
 * into it directly, to set features or to append log text without any traffic. Callbacks store
 * what they receive in logs at namespace scope, which the tests read afterwards.
 */
#include "api/ApiFixture.h"

#include "TLV_Kovlink/model/Controller.h"
#include "TLV_Kovlink/model/ControllerCollection.h"
#include "TestSupport/TemporaryFolder.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>

using namespace ApiTesting;

TEST_F(ApiTest, NestedInitialisationKeepsControllersUntilTheLastDeinit)
{
    // Two initialisations need two deinitialisations. The count goes 0, 1, 2, then back to 1,
    // where the controller must stay, and to 0, where it is removed and told AppLeave.
    ASSERT_EQ(InitKovlink(), 0);
    ASSERT_EQ(InitKovlink(), 0);
    const HController ctrl = detect();
    ASSERT_GT(ctrl, 0);
    ASSERT_TRUE(simulator.waitForClient(5s));
    EXPECT_EQ(ControllerCount(), 1);

    EXPECT_EQ(DeinitKovlink(), 0);
    EXPECT_EQ(IsInitialized(), 1);
    EXPECT_EQ(ControllerCount(), 1);
    // Proving that nothing was sent takes the full 200 ms. The later wait for the same command
    // returns as soon as the frame is there, so its 5 s is only an upper bound.
    EXPECT_FALSE(simulator.frames().waitForCommand("AppLeave", 200ms));
    int version = 0;
    int flags = 0;
    // Only -15, the answer for an unknown handle, is ruled out. Whether the controller supports
    // the format does not matter here.
    EXPECT_NE(SupportsXMLJobFormat(ctrl, &version, &flags), -15);

    EXPECT_EQ(DeinitKovlink(), 0);
    EXPECT_EQ(IsInitialized(), 0);
    EXPECT_TRUE(simulator.frames().waitForCommand("AppLeave", 5s));
    EXPECT_EQ(ControllerCount(), 0);

    // The old handle answers as an unknown controller everywhere.
    TLV_FEATURELIST* features = GetFeatureList(ctrl);
    ASSERT_NE(features, nullptr);
    EXPECT_EQ(features->count, 0);
    EXPECT_EQ(features->features, nullptr);
    DestroyFeatureList(features);
    // The value 77 marks the outputs, so a failing call that wrote to them would show.
    version = flags = 77;
    EXPECT_EQ(SupportsXMLJobFormat(ctrl, &version, &flags), -15);
    EXPECT_EQ(version, 77);
    EXPECT_EQ(GetNodeFromCache(ctrl, "usr.a"), -1);
    EXPECT_EQ(GetNode(ctrl, nullptr), -1);
    EXPECT_EQ(GetNodeInfo(ctrl, 1), nullptr);
    EXPECT_EQ(EnableVariableCache(ctrl), -15);
    EXPECT_EQ(RegisterOnSysMsg(ctrl, [](HController, int) {}), -15);
    EXPECT_EQ(RegisterOnPLCChanged(ctrl, [](HController, int, int) {}), -15);
    DisconnectController(ctrl); // ignored
}

TEST_F(ApiTest, FeatureListOfAnUnknownControllerIsEmpty)
{
    // An unknown handle yields an allocated, empty list and not null. The caller therefore
    // destroys it like any other list, and destroying null is accepted too.
    TLV_FEATURELIST* features = GetFeatureList(-1);
    ASSERT_NE(features, nullptr);
    EXPECT_EQ(features->count, 0);
    EXPECT_EQ(features->features, nullptr);
    DestroyFeatureList(features);
    DestroyFeatureList(nullptr);
}

TEST_F(ApiTest, FeatureListIsCopiedInTheControllersOrder)
{
    const HController ctrl = detect();
    ASSERT_GT(ctrl, 0);
    auto controller = TLV_Kovlink::CControllerCollection::instance().getController(ctrl);
    ASSERT_TRUE(controller);
    // Each entry is a name, a version and flags. The 2 and 4 of the second entry come back both in
    // the copied list and through SupportsXMLJobFormat.
    controller->setFeatures(0, 0, {{"Watchdog", 1, 0}, {"XMLJobFileFormat", 2, 4}});
    TLV_FEATURELIST* features = GetFeatureList(ctrl);
    ASSERT_NE(features, nullptr);
    ASSERT_EQ(features->count, 2);
    EXPECT_STREQ(features->features[0]->name, "Watchdog");
    EXPECT_STREQ(features->features[1]->name, "XMLJobFileFormat");
    EXPECT_EQ(features->features[1]->version, 2);
    EXPECT_EQ(features->features[1]->flags, 4);
    DestroyFeatureList(features);
    int version = 0;
    int flags = 0;
    EXPECT_EQ(SupportsXMLJobFormat(ctrl, &version, &flags), 0);
    EXPECT_EQ(version, 2);
    EXPECT_EQ(flags, 4);
    // Without the feature a known controller answers -2, which differs from the -15 of an unknown
    // one, and the outputs again stay untouched.
    controller->setFeatures(0, 0, {});
    version = flags = 77;
    EXPECT_EQ(SupportsXMLJobFormat(ctrl, &version, &flags), -2);
    EXPECT_EQ(version, 77);
    EXPECT_EQ(flags, 77);
}

TEST_F(ApiTest, DeinitWithoutInitOnlyLowersTheCount)
{
    const HController ctrl = detect();
    ASSERT_GT(ctrl, 0);
    EXPECT_EQ(DeinitKovlink(), 0); // count -1: nothing is torn down
    EXPECT_EQ(ControllerCount(), 1);
    EXPECT_EQ(InitKovlink(), 0); // back to 0
    EXPECT_EQ(InitKovlink(), 0);
    EXPECT_EQ(DeinitKovlink(), 0); // from 1 to 0: the tear-down
    EXPECT_EQ(ControllerCount(), 0);
    EXPECT_EQ(IsInitialized(), 0);
}

TEST_F(ApiTest, ProbeOfAFreeControllerClosesItsConnectionAtOnce)
{
    EXPECT_EQ(ProbeRemoteController(simulator.address().c_str(), simulator.discoveryPort()), 1);
    EXPECT_EQ(ControllerCount(), 0);
    // Checked without waiting, so the probe has to close its connection before it returns.
    EXPECT_EQ(simulator.clientCount(), 0u);
    simulator.discovery().stop();
    // The timings are read, changed in one field and written back, which keeps the other values.
    // The short timeout limits how long the next two calls wait for a reply that cannot come.
    TLV_Kovlink::CTransportTimings timings = TLV_Kovlink::getTransportTimings();
    timings.discoveryReplyTimeout = 100ms;
    TLV_Kovlink::setTransportTimings(timings);
    EXPECT_EQ(ProbeRemoteController(simulator.address().c_str(), simulator.discoveryPort()), 0);
    EXPECT_EQ(DetectRemoteController(simulator.address().c_str(), simulator.discoveryPort()), -1);
    EXPECT_EQ(ControllerCount(), 0);
}

TEST_F(ApiTest, UniqueHandlesAreConsecutiveAndNeverReused)
{
    const int first = GetUniqueHandle();
    const int second = GetUniqueHandle();
    EXPECT_EQ(second, first + 1);
    // Controllers draw their handles from the same sequence: after 7 and 8, a detected controller
    // gets 9 or more.
    const HController ctrl = detect();
    EXPECT_GT(ctrl, second);
}

TEST_F(ApiTest, ApplicationNameStaysReadableAfterItIsReplaced)
{
    SetApplicationName("First");
    // The pointer is held across the next SetApplicationName, so the text behind it must be
    // neither freed nor overwritten by the new name.
    const char* first = GetApplicationName();
    SetApplicationName("Second");
    EXPECT_STREQ(GetApplicationName(), "Second");
    EXPECT_STREQ(first, "First");
    SetApplicationName(nullptr);
    EXPECT_STREQ(GetApplicationName(), "");
    EXPECT_STREQ(GetKovlinkVersionString(), "1.1.8.9999");
}

namespace {

CallLog<std::string> requestLogLines;

void onRequestLog(HController, const char* line, void* user)
{
    // A line counts only if the pointer given at registration comes back. With any other pointer
    // the log stays empty and the test's wait fails.
    if (user == &requestLogLines)
        requestLogLines.add(line);
}

} // namespace

TEST_F(ApiTest, RequestLogKeepsItsCallbackAndDeletesAnOldFile)
{
    TestSupport::TemporaryFolder folder;
    const std::string path = folder.file("requests.log");
    ASSERT_TRUE(TestSupport::writeFile(path, "old"));
    EXPECT_EQ(SetRequestLogFilename(path.c_str(), 1, 10), 0);
    // The old file must be gone as soon as the name is set, before any entry is written.
    EXPECT_FALSE(std::ifstream(path).good());
    EXPECT_EQ(RegisterOnRequestLog(&onRequestLog, &requestLogLines), 0);
    // Neither registering null nor unregistering removes the callback, although both return 0: the
    // lines awaited below arrive after these two calls.
    EXPECT_EQ(RegisterOnRequestLog(nullptr, nullptr), 0);
    EXPECT_EQ(UnregisterOnRequestLog(), 0);
    const HController ctrl = detect();
    ASSERT_GT(ctrl, 0);
    DisconnectController(ctrl);
    ASSERT_TRUE(requestLogLines.waitFor(1));
    const auto lines = requestLogLines.calls();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                            [](const std::string& line) { return line.find("AppLeave") != std::string::npos; }));
    const std::string text = TestSupport::readFile(path);
    EXPECT_NE(text.find("AppLeave"), std::string::npos);
    EXPECT_EQ(text.find("old"), std::string::npos);
}

TEST_F(ApiTest, TheRequestLogsSizeLimitIsGivenInMegabytes)
{
    TestSupport::TemporaryFolder folder;
    const std::string path = folder.file("request.log");
    EXPECT_EQ(SetRequestLogFilename(path.c_str(), 1, 1), 0);
    const uint64_t limit = 1024 * 1024;
    // Ten entries make 1,000,000 bytes and fit into the limit of 1,048,576, an eleventh does not.
    // So 35 entries fill three files with ten each and leave five in the current one. A full file
    // must exceed 1,048,576 - 100,000 - 100 = 948,476 bytes.
    const std::string text(100000, 'r');
    // 3.5 MB of entries: the current file and three full ones.
    for (int i = 0; i < 35; ++i)
        TLV_Kovlink::CControllerCollection::instance().appendToRequestLogFile(text);
    for (const std::string& file : {path, path + ".1", path + ".2", path + ".3"}) {
        std::ifstream stream(file, std::ios::binary | std::ios::ate);
        ASSERT_TRUE(stream.good()) << file;
        const uint64_t size = uint64_t(stream.tellg());
        EXPECT_LE(size, limit) << file;
        if (file != path) {
            EXPECT_GT(size, limit - text.size() - 100) << file;
        }
    }
    EXPECT_FALSE(std::ifstream(path + ".4").good());
    SetRequestLogFilename(nullptr, 0, 0);
}

namespace {

struct LogEntry {
    int type;
    std::string message;
};
CallLog<LogEntry> logEntries;

void onLog(int type, const char*, const char* message, void* user)
{
    if (user == &logEntries)
        logEntries.add({type, message});
}

} // namespace

TEST_F(ApiTest, LogDropsEntriesBelowTheLevelAndRefusesUnknownTypes)
{
    EXPECT_EQ(RegisterOnLog(&onLog, &logEntries), 0);
    // At level 2 an entry of type 1 is dropped yet reported as success, while type 3 passes. Types
    // 4 and -1 are refused with -15 whatever the level.
    EXPECT_EQ(SetLogLevel(2), 0);
    EXPECT_EQ(GetLogLevel(), 2);
    EXPECT_EQ(Log(1, "dropped %d", 1), 0);
    EXPECT_EQ(Log(4, "refused"), -15);
    EXPECT_EQ(Log(-1, "refused"), -15);
    EXPECT_EQ(Log(3, "kept %d", 3), 0);
    EXPECT_EQ(UnregisterOnLog(), 0);
    // Without a callback Log still returns 0, but the entry must not reach the list, which is why
    // exactly one is expected.
    EXPECT_EQ(Log(3, "after"), 0);
    EXPECT_EQ(SetLogLevel(0), 0);
    const auto entries = logEntries.calls();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].type, 3);
    EXPECT_NE(entries[0].message.find("kept 3"), std::string::npos);
}

TEST_F(ApiTest, RecorderOfAnUnknownControllerFailsAndStopAlwaysSucceeds)
{
    const char* channels[] = {"a"};
    EXPECT_EQ(StartTssRecorder(-1, channels, 1, 1, "x"), -15);
    EXPECT_EQ(StopTssRecorder(), 0);
}

// A controller removed while another thread calls into it: the calls answer
// as for a known or an unknown controller, never with freed memory.
TEST_F(ApiTest, CallsRacingWithDisconnectSeeALiveOrAnUnknownController)
{
    const HController ctrl = detect();
    ASSERT_GT(ctrl, 0);
    std::atomic<bool> stop{false};
    std::atomic<int> unexpected{0};
    std::thread caller([&]() {
        char name[16];
        while (!stop.load()) {
            TLV_FEATURELIST* features = GetFeatureList(ctrl);
            if (!features)
                ++unexpected;
            DestroyFeatureList(features);
            int version = 0;
            int flags = 0;
            // While the controller is known the answer is 0 or -2, depending on the feature; once
            // it is removed, -15.
            const int supports = SupportsXMLJobFormat(ctrl, &version, &flags);
            if (supports != 0 && supports != -2 && supports != -15)
                ++unexpected;
            const int named = GetNodeName(ctrl, 1, name, int(sizeof name));
            if (named != -15 && named != -10 && named != -3 && named != 0)
                ++unexpected;
        }
    });
    // The pauses on both sides of the disconnect let the loop run with the handle known and then
    // unknown.
    std::this_thread::sleep_for(50ms);
    DisconnectController(ctrl);
    std::this_thread::sleep_for(50ms);
    stop.store(true);
    // The thread uses local variables by reference, so it must have ended before they are read for
    // the verdict or go out of scope.
    caller.join();
    EXPECT_EQ(unexpected.load(), 0);
    EXPECT_EQ(ControllerCount(), 0);
    EXPECT_TRUE(simulator.frames().waitForCommand("AppLeave", 5s));
}

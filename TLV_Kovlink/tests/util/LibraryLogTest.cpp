/*
 * Checks the path of a log entry from logLibraryEntry through the process-wide CLogger to its two
 * outputs, a file and a callback. The fixture supplies a temporary log path and a vector that
 * recordCall fills through the user data pointer, and its destructor resets the logger. Tests that
 * compare whole stamps install fixedMoment as the time source; the others run on the real clock
 * and match or strip the stamp by pattern. The cases cover the entry's format, level filtering, a
 * file that cannot be opened, an overlong message and writers on several threads.
 */
#include "TLV_Kovlink/util/LibraryLog.h"

#include "TestSupport/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <ctime>
#include <regex>
#include <sstream>
#include <thread>
#include <vector>

using namespace TLV_Kovlink;

namespace {

// The texts are held as strings, so a test can look at them after the callback's pointers are
// gone.
struct LogCall {
    int32_t type;
    std::string time;
    std::string message;
    void* userData;
};

// The user data must point to the vector of calls. It is also stored in the record, so a test can
// check that the logger passed it on unchanged.
void recordCall(int32_t type, const char* timeText, const char* message, void* userData)
{
    static_cast<std::vector<LogCall>*>(userData)->push_back({type, timeText, message, userData});
}

// The moment is built from local calendar fields, so its stamp reads 2024-03-05 09:07:03:045 in
// whatever time zone the test runs. Month 2 counts from January as 0, hence March, and -1 lets
// mktime work out daylight saving. The 45 ms are added afterwards because time_t holds whole
// seconds here.
std::chrono::system_clock::time_point fixedMoment()
{
    std::tm local{};
    local.tm_year = 2024 - 1900;
    local.tm_mon = 2;
    local.tm_mday = 5;
    local.tm_hour = 9;
    local.tm_min = 7;
    local.tm_sec = 3;
    local.tm_isdst = -1;
    return std::chrono::system_clock::from_time_t(std::mktime(&local)) + std::chrono::milliseconds(45);
}

// The logger is per process: each test leaves it as it found it.
class LibraryLogTest : public ::testing::Test {
protected:
    LibraryLogTest() : path(folder.file("library.log")) {}

    // The callback's user data is this fixture's vector, so it has to be unregistered before the
    // members are destroyed, or a later test's entry would be written into a dead object.
    ~LibraryLogTest() override
    {
        CLogger& logger = CLogger::instance();
        logger.setLogLevel(0);
        logger.setLogFilename(nullptr);
        logger.setLogCallback(nullptr, nullptr);
        logger.setTimeSource(nullptr);
    }

    // Declared before the path, which the constructor derives from it; members are initialised in
    // declaration order.
    TestSupport::TemporaryFolder folder;
    const std::string path;
    std::vector<LogCall> calls;
};

} // namespace

TEST_F(LibraryLogTest, EntryIsTimeStampTagAndMessageWithoutLineBreak)
{
    CLogger& logger = CLogger::instance();
    logger.setTimeSource(&fixedMoment);
    logger.setLogFilename(path.c_str());
    logger.setLogCallback(&recordCall, &calls);
    EXPECT_EQ(logLibraryEntry(LOG_TYPE_WARNING, "%s", "text"), 0);
    EXPECT_EQ(TestSupport::readFile(path), "2024-03-05 09:07:03:045 [WARNING] text");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].type, 2);
    EXPECT_EQ(calls[0].time, "2024-03-05 09:07:03:045");
    EXPECT_EQ(calls[0].message, "text");
    EXPECT_EQ(calls[0].userData, &calls);

    EXPECT_EQ(logLibraryEntry(LOG_TYPE_SUCCESS, "done %d of %d\n", 3, 4), 0);
    EXPECT_EQ(logLibraryEntry(LOG_TYPE_INFORMATION, "a"), 0);
    EXPECT_EQ(logLibraryEntry(LOG_TYPE_ERROR, "b"), 0);
    // Entries are appended to the earlier one, and the only line break comes from the message that
    // carried its own, so the stamp of the second entry follows "text" directly.
    EXPECT_EQ(TestSupport::readFile(path), "2024-03-05 09:07:03:045 [WARNING] text"
                                           "2024-03-05 09:07:03:045 [SUCCESS] done 3 of 4\n"
                                           "2024-03-05 09:07:03:045 [INFO] a"
                                           "2024-03-05 09:07:03:045 [ERROR] b");
}

TEST_F(LibraryLogTest, LevelDropsLowerTypesAndTypesOutsideTheRangeAreRefused)
{
    CLogger& logger = CLogger::instance();
    logger.setLogCallback(&recordCall, &calls);
    logger.setLogFilename(path.c_str());
    logger.setLogLevel(2);
    EXPECT_EQ(logger.logLevel(), 2);
    const struct {
        int32_t type;
        int32_t result;
        // With level 2, types 0 and 1 are dropped yet still return 0, while 4 and -1 lie outside
        // the range and return -15. A result of 0 therefore does not tell that the entry was kept.
        bool kept;
    } cases[] = {{0, 0, false}, {1, 0, false}, {2, 0, true}, {3, 0, true}, {4, -15, false}, {-1, -15, false}};
    std::string expectedFile;
    for (const auto& entry : cases) {
        const size_t before = calls.size();
        EXPECT_EQ(logLibraryEntry(entry.type, "type %d;", entry.type), entry.result) << entry.type;
        EXPECT_EQ(calls.size(), before + (entry.kept ? 1 : 0)) << entry.type;
        // The tag brings its own surrounding spaces: for type 2 the expected piece is " [WARNING]
        // type 2;", which is what remains of the entry once its stamp is removed.
        if (entry.kept)
            expectedFile += CLogger::typeTag(entry.type) + std::string("type ") + std::to_string(entry.type) + ";";
    }
    const std::string file = TestSupport::readFile(path);
    // No fixed time source is set in this test, so the stamps vary and are stripped before
    // comparing.
    EXPECT_EQ(std::regex_replace(file, std::regex("\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d:\\d{3}"), ""),
              expectedFile);
    // Through a plain pointer, so that the compiler's format check lets the null through.
    int32_t (*entryFunction)(int32_t, const char*, ...) = &logLibraryEntry;
    EXPECT_EQ(entryFunction(LOG_TYPE_ERROR, nullptr), -4);
}

TEST_F(LibraryLogTest, UnwritableFileLosesTheEntryButTheCallbackGetsIt)
{
    CLogger& logger = CLogger::instance();
    // The parent folder does not exist, so the file cannot be created; the call still returns 0.
    const std::string unwritable = folder.file("missing-folder/library.log");
    logger.setLogFilename(unwritable.c_str());
    logger.setLogCallback(&recordCall, &calls);
    EXPECT_EQ(logLibraryEntry(LOG_TYPE_ERROR, "kept"), 0);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].message, "kept");
    EXPECT_EQ(TestSupport::readFile(unwritable), "");

    // Unregistered: the file alone gets entries.
    logger.setLogCallback(nullptr, nullptr);
    // A usable path set later takes effect for the next entry, without any reset of the logger.
    logger.setLogFilename(path.c_str());
    EXPECT_EQ(logLibraryEntry(LOG_TYPE_ERROR, "file only"), 0);
    EXPECT_EQ(calls.size(), 1u);
    EXPECT_NE(TestSupport::readFile(path).find(" [ERROR] file only"), std::string::npos);
}

TEST_F(LibraryLogTest, LongMessageIsCutToTheBufferAndNeverOverruns)
{
    CLogger::instance().setLogCallback(&recordCall, &calls);
    const std::string longText(20000, 'x');
    EXPECT_EQ(logLibraryEntry(LOG_TYPE_INFORMATION, "%s", longText.c_str()), 0);
    ASSERT_EQ(calls.size(), 1u);
    // One place of the buffer goes to the terminating null, so the callback gets one character
    // less than the buffer's size.
    EXPECT_EQ(calls[0].message, std::string(CLogger::MESSAGE_BUFFER_SIZE - 1, 'x'));
}

TEST_F(LibraryLogTest, EntriesOfManyThreadsNeverInterleaveInTheFile)
{
    CLogger::instance().setLogFilename(path.c_str());
    const std::string payload(300, 'p');
    std::vector<std::thread> threads;
    for (int thread = 0; thread < 4; ++thread)
        threads.emplace_back([thread, &payload]() {
            for (int i = 0; i < 200; ++i)
                logLibraryEntry(LOG_TYPE_INFORMATION, "%d:%d %s\n", thread, i, payload.c_str());
        });
    // All writers must have finished before the file is read, or the count below would fall short.
    for (std::thread& thread : threads)
        thread.join();
    std::istringstream lines(TestSupport::readFile(path));
    // The whole line has to match, with exactly 300 payload characters, so a piece of another
    // thread's entry inside it would show.
    const std::regex entry("\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d:\\d{3} \\[INFO\\] [0-3]:\\d+ p{300}");
    std::string line;
    int count = 0;
    while (std::getline(lines, line)) {
        EXPECT_TRUE(std::regex_match(line, entry)) << line.substr(0, 80);
        ++count;
    }
    // Four threads of 200 entries each; a lost or split entry changes the number of lines.
    EXPECT_EQ(count, 800);
}

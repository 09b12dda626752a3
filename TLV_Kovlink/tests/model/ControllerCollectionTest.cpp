#include "TLV_Kovlink/codec/TagTypes.h"
#include "TLV_Kovlink/model/Controller.h"
#include "TLV_Kovlink/model/ControllerCollection.h"
#include "TLV_Kovlink/model/RequestLogFormat.h"
#include "TLV_Kovlink/services/LibraryIdentity.h"

#include "TestSupport/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <fstream>
#include <mutex>
#include <regex>
#include <stdexcept>
#include <thread>

using namespace TLV_Kovlink;
using namespace std::chrono_literals;

namespace {

struct ErrorCalls {
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::string> calls;
    std::thread::id thread;
};
ErrorCalls* errorCalls = nullptr;

void record(const std::string& call)
{
    std::lock_guard<std::mutex> guard(errorCalls->mutex);
    errorCalls->calls.push_back(call);
    errorCalls->thread = std::this_thread::get_id();
    errorCalls->changed.notify_all();
}

class ControllerCollectionTest : public ::testing::Test {
protected:
    ControllerCollectionTest() { errorCalls = &calls; }
    ~ControllerCollectionTest() override { CControllerCollection::destroyInstance(); }

    bool waitForCalls(size_t count)
    {
        std::unique_lock<std::mutex> lock(calls.mutex);
        return calls.changed.wait_for(lock, 5s, [&]() { return calls.calls.size() >= count; });
    }

    ErrorCalls calls;
};

} // namespace

TEST_F(ControllerCollectionTest, EachErrorCallbackIsCalledOnceInOrderOnTheNotificationThread)
{
    CControllerCollection& collection = CControllerCollection::instance();
    // A throwing callback neither stops the others nor the notification thread.
    collection.registerErrorCallback([](int32_t, const char*, int32_t) { throw std::runtime_error("broken"); });
    collection.registerErrorCallback([](int32_t code, const char* text, int32_t handle) {
        record("A " + std::to_string(code) + " " + text + " " + std::to_string(handle));
    });
    collection.registerErrorCallback([](int32_t code, const char* text, int32_t handle) {
        record("B " + std::to_string(code) + " " + text + " " + std::to_string(handle));
    });
    collection.reportError(1, "gone", 7);
    collection.reportError(4, nullptr, -1);
    ASSERT_TRUE(waitForCalls(4));
    std::lock_guard<std::mutex> guard(calls.mutex);
    EXPECT_EQ(calls.calls, (std::vector<std::string>{"A 1 gone 7", "B 1 gone 7", "A 4  -1", "B 4  -1"}));
    EXPECT_NE(calls.thread, std::this_thread::get_id());
}

TEST_F(ControllerCollectionTest, UnregisteringSingleErrorCallbackReportsMissingOnes)
{
    CControllerCollection& collection = CControllerCollection::instance();
    const ErrorFunction function = [](int32_t, const char*, int32_t) {};
    collection.registerErrorCallback(function);
    EXPECT_EQ(collection.unregisterErrorCallback(function), 0);
    EXPECT_EQ(collection.unregisterErrorCallback(function), -12);
}

TEST_F(ControllerCollectionTest, RemovedControllerLivesOnWhileAnotherThreadUsesIt)
{
    CControllerCollection& collection = CControllerCollection::instance();
    auto controller = std::make_shared<CController>(0, "127.0.0.1");
    const int32_t handle = controller->handle();
    collection.addController(controller);
    controller.reset();
    EXPECT_EQ(collection.controllerCount(), 1u);

    std::shared_ptr<CController> inUse = collection.getController(handle);
    ASSERT_TRUE(inUse);
    collection.removeController(handle);
    EXPECT_EQ(collection.getController(handle), nullptr);
    EXPECT_EQ(collection.controllerCount(), 0u);
    // Destruction waits for the user to let go.
    EXPECT_TRUE(inUse->isAlive());
    EXPECT_EQ(inUse->handle(), handle);
    inUse.reset();
}

TEST_F(ControllerCollectionTest, ClientIdIsAUuidMadeOnceAndIdentityIsKept)
{
    CControllerCollection& collection = CControllerCollection::instance();
    const std::string id = collection.clientId();
    EXPECT_TRUE(std::regex_match(id, std::regex("[0-9a-f]{8}-[0-9a-f]{4}-1[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}")))
        << id;
    EXPECT_EQ(collection.clientId(), id);

    EXPECT_EQ(collection.applicationVersion()[0], -1);
    setApplicationName("Veltrano");
    setApplicationVersion(3, 1, 0, 12, "3.1.0.12");
    EXPECT_EQ(collection.applicationName(), "Veltrano");
    EXPECT_EQ(collection.applicationVersion(), (std::array<int32_t, 4>{{3, 1, 0, 12}}));
    EXPECT_EQ(collection.versionText(), "3.1.0.12");
}

TEST_F(ControllerCollectionTest, RequestLogFileStartsEmptyAndGetsSeparatedEntries)
{
    TestSupport::TemporaryFolder folder;
    const std::string path = folder.file("requests.log");
    ASSERT_TRUE(TestSupport::writeFile(path, "old entries\n"));
    CControllerCollection& collection = CControllerCollection::instance();
    collection.setRequestLogFilename(path, true);
    EXPECT_EQ(TestSupport::readFile(path), "");

    TOBJ_REQUEST request;
    request.requestId = 12;
    request.addChild<TOBJ_NAME>("AppLeave");
    CController controller(0, "192.168.0.7");
    collection.logMessage(&controller, &request, LOG_OUTGOING);
    const std::string text = TestSupport::readFile(path);
    const std::regex entry("\n\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d:\\d{3}   \\(\\d+\\.\\d{3}s\\)\n"
                           "Info: APP->192\\.168\\.0\\.7\n"
                           "Request \\(id: 12; flags: 0; size \\d+; 1/1\\):\n"
                           "NAME AppLeave\n\n"
                           "\\*( \\*){33}\n");
    EXPECT_TRUE(std::regex_match(text, entry)) << text;
}

namespace {

// The entries ("entry NNN" each) in a request-log file, in file order.
std::vector<int> entryNumbers(const std::string& path)
{
    std::vector<int> numbers;
    const std::regex entry("entry (\\d+)");
    const std::string text = TestSupport::readFile(path);
    for (auto it = std::sregex_iterator(text.begin(), text.end(), entry); it != std::sregex_iterator(); ++it)
        numbers.push_back(std::stoi((*it)[1]));
    return numbers;
}

bool exists(const std::string& path)
{
    return std::ifstream(path).good();
}

} // namespace

TEST_F(ControllerCollectionTest, ASizeLimitedRequestLogRollsOverAndKeepsABoundedNumberOfFiles)
{
    const struct {
        const char* what;
        uint64_t limit;
        size_t textSize; // of each entry's text, before the separator line
        int entries;
        int filesLeft;  // the current one and the numbered ones
        int entriesLeft;
    } cases[] = {
        // An entry is its text, a line feed and a separator line: 369 bytes here.
        {"no limit", 0, 300, 40, 1, 40},
        {"two entries per file", 1000, 300, 8, 4, 8},
        {"more than kept", 1000, 300, 40, 1 + CControllerCollection::kKeptRequestLogs,
         2 * (1 + CControllerCollection::kKeptRequestLogs)},
        {"an entry larger than the limit", 100, 300, 3, 3, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TestSupport::TemporaryFolder folder;
        const std::string path = folder.file("request.log");
        CControllerCollection& collection = CControllerCollection::instance();
        collection.setRequestLogFilename(path, true, c.limit);
        for (int i = 0; i < c.entries; ++i) {
            std::string text = "entry " + std::to_string(1000 + i) + " ";
            text.resize(c.textSize, 'x');
            collection.appendToRequestLogFile(text);
        }
        std::vector<std::string> files{path};
        for (int number = 1; number <= CControllerCollection::kKeptRequestLogs + 1; ++number)
            files.push_back(path + "." + std::to_string(number));
        int left = 0;
        std::vector<int> all; // oldest file first
        for (size_t i = 0; i < files.size(); ++i) {
            if (!exists(files[i]))
                continue;
            ++left;
            EXPECT_EQ(int(i), left - 1) << "no gap in the numbering at " << files[i];
            const std::string text = TestSupport::readFile(files[i]);
            if (c.limit > 0 && c.textSize < c.limit) {
                EXPECT_LE(text.size(), c.limit) << files[i];
            }
            const std::vector<int> numbers = entryNumbers(files[i]);
            EXPECT_FALSE(numbers.empty()) << files[i];
            all.insert(all.begin(), numbers.begin(), numbers.end());
        }
        EXPECT_EQ(left, c.filesLeft);
        // Whole entries in order, the newest last; only the oldest files went.
        ASSERT_FALSE(all.empty());
        EXPECT_EQ(all.back(), 1000 + c.entries - 1);
        for (size_t i = 1; i < all.size(); ++i)
            EXPECT_EQ(all[i], all[i - 1] + 1);
        EXPECT_EQ(int(all.size()), c.entriesLeft);

        // A fresh start takes the numbered files away too.
        collection.setRequestLogFilename(path, true, c.limit);
        for (const std::string& file : files)
            EXPECT_FALSE(exists(file)) << file;
    }
}

TEST(RequestLogFormatTest, ResponseHeadAndEveryValueKind)
{
    TOBJ_RESPONSE response;
    response.requestId = 9;
    response.partWord1 = 3;
    response.partWord2 = 2;
    response.status = uint16_t(-2);
    response.addChild<TOBJ_ACK>();
    response.addChild<TOBJ_STRING>("text");
    response.addChild<TOBJ_BOOLEAN>(false);
    response.addChild<TOBJ_INT16>(-3);
    response.addChild<TOBJ_UINT32>(4000000000u);
    response.addChild<TOBJ_REAL64>(0.25);
    response.addChild<TOBJ_INT64>(-42);
    response.addChild<TOBJ_BUTTON>(uint16_t(5));
    const uint8_t bytes[] = {1, 2, 3};
    response.addChild(TOBJ_BIN::fromBytes(bytes, 3));
    const std::string text = requestLogFrameText(&response);
    EXPECT_EQ(text, "Response (id: 9; flags: 0; stat: -2; size " + std::to_string(response.totalSize()) +
                        "; 2/3)\nACK \nSTRING text\nBOOLEAN False\nINT16 -3\nUINT32 4000000000\nREAL64 0.25\n"
                        "INT64 -42\nBUTTON ID: 5\nBIN *** ByteSize: 3 ***\n");
    TOBJ_NAME notAFrame("x");
    EXPECT_EQ(requestLogFrameText(&notAFrame), "Unknown TAGOBJECT\n");
}

TEST(ControllerFeaturesTest, FindFeatureTakesTheFirstExactName)
{
    CController controller(0, "127.0.0.1");
    controller.setFeatures(1, 2, {{"Watchdog", 1, 0}, {"watchdog", 2, 0}, {"Watchdog", 3, 1}});
    const auto found = controller.findFeature("Watchdog");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->version, 1);
    EXPECT_FALSE(controller.findFeature("Watch"));
    CControllerCollection::destroyInstance();
}

TEST(ControllerPermissionsTest, OperationIsAllowedOnlyForAnAllowedMaskedFlagWord)
{
    COpPerms permissions;
    permissions.set("modify", COpPerm(0x12, {0x02, 0x00}));
    permissions.set("delete", COpPerm(0x01, {}));
    CController controller(0, "127.0.0.1");
    controller.setOperationPermissions(permissions);
    const struct {
        const char* operation;
        uint32_t flags;
        bool allowed;
    } cases[] = {
        {"modify", 0x02, true},  {"modify", 0x0E, true},  {"modify", 0x00, true}, {"modify", 0x10, false},
        {"modify", 0x12, false}, {"delete", 0x01, false}, {"rename", 0x00, false},
    };
    for (const auto& entry : cases)
        EXPECT_EQ(controller.isOperationAllowed(entry.operation, entry.flags), entry.allowed)
            << entry.operation << " " << entry.flags;
    CControllerCollection::destroyInstance();
}

TEST(ControllerPermissionsTest, AttributeTypesAreReplacedByIdAndFoundByNameInIdOrder)
{
    CController controller(0, "127.0.0.1");
    controller.setAttributeType({7, "EditorHint", 3});
    controller.setAttributeType({2, "Unit", 3});
    controller.setAttributeType({5, "EditorHint", 1});
    controller.setAttributeType({2, "Unit", 4});
    EXPECT_EQ(controller.attributeType(2).type, 4);
    EXPECT_EQ(controller.attributeTypeByName("EditorHint").id, 5);
    const CAttributeType unknown = controller.attributeType(99);
    EXPECT_EQ(unknown.id, -1);
    EXPECT_EQ(unknown.name, "");
    EXPECT_EQ(unknown.type, 0);
    CControllerCollection::destroyInstance();
}

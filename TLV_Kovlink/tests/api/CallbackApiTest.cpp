#include "api/NodeApiFixture.h"

#include "QorSim/SessionCommands.h"

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

using namespace ApiTesting;

namespace {

struct Event {
    std::string what;
    HController ctrl;
    HNodeObject node;
    void* user;
    std::thread::id thread;
    int value;
};
// One log for every test of this file; each test starts it empty.
CallLog<Event> events;

int currentInt32(HController ctrl, HNodeObject node)
{
    int value = -1;
    GetNodeValueInt32(ctrl, node, &value);
    return value;
}

void onValueExt(HController ctrl, HNodeObject node, void* user)
{
    // A callback may read the node through the interface.
    events.add({"value", ctrl, node, user, std::this_thread::get_id(), currentInt32(ctrl, node)});
}

void onValueGlobal(HController ctrl, HNodeObject node, void* user)
{
    events.add({"global", ctrl, node, user, std::this_thread::get_id(), 0});
}

void onValuePlain(HController ctrl, HNodeObject node)
{
    events.add({"plain", ctrl, node, nullptr, std::this_thread::get_id(), 0});
}

void onPlc(HController ctrl, int value, int reserved)
{
    events.add({"plc", ctrl, reserved, nullptr, std::this_thread::get_id(), value});
}

void onPlcExt(HController ctrl, int value, int reserved, void* user)
{
    events.add({"plcExt", ctrl, reserved, user, std::this_thread::get_id(), value});
}

void onNodeCreated(HController ctrl, const char* path, void* user)
{
    events.add({std::string("created ") + path, ctrl, 0, user, std::this_thread::get_id(), 0});
}

void onStartCreated(HController ctrl, void* user)
{
    events.add({"start", ctrl, 0, user, std::this_thread::get_id(), 0});
}

void onEndCreated(HController ctrl, void* user)
{
    events.add({"end", ctrl, 0, user, std::this_thread::get_id(), 0});
}

void onDeleted(HController ctrl, HNodeObject node, void* user)
{
    events.add({"deleted", ctrl, node, user, std::this_thread::get_id(), 0});
}

void onDeletedGlobal(HController ctrl, HNodeObject node, void* user)
{
    events.add({"deletedGlobal", ctrl, node, user, std::this_thread::get_id(), 0});
}

void onState(HController ctrl, HNodeObject node, int newState, int oldState, int result, void* user)
{
    events.add({"state " + std::to_string(oldState) + ">" + std::to_string(newState) + " " + std::to_string(result),
                ctrl, node, user, std::this_thread::get_id(), 0});
}

// The address of a function named as another function type (never called
// through it): removal by the wrong form must not find the entry.
template <class To, class From>
To sameAddress(From function)
{
    return reinterpret_cast<To>(reinterpret_cast<void (*)()>(function));
}

std::vector<std::string> names(const std::vector<Event>& list)
{
    std::vector<std::string> result;
    for (const Event& event : list)
        result.push_back(event.what);
    return result;
}

} // namespace

TEST_F(NodeApiTest, ValueCallbacksRunOnceAtOnceThenOnTheDispatcherThreadWithTheirUserData)
{
    events.clear();
    const HNodeObject h = node("usr.vars.Int32");
    int user = 0;
    int globalUser = 0;
    ASSERT_EQ(RegisterOnValueChangedGlobal(ctrl, &onValueGlobal, &globalUser), 0);
    ASSERT_EQ(RegisterOnValueChangedExt(ctrl, "usr.vars.Int32", &onValueExt, &user), 0);
    ASSERT_TRUE(events.waitFor(1));
    Event first = events.calls().back();
    EXPECT_EQ(first.what, "value");
    EXPECT_EQ(first.thread, std::this_thread::get_id());
    EXPECT_EQ(first.user, &user);
    EXPECT_EQ(first.node, h);
    EXPECT_EQ(first.value, 42);

    const size_t before = events.calls().size();
    TLV_Kovlink::TOBJ_INT32 five(5);
    nodes->notifyModified("usr.vars.Int32", &five);
    ASSERT_TRUE(events.waitFor(before + 2));
    const auto calls = events.calls();
    ASSERT_EQ(calls.size(), before + 2);
    EXPECT_EQ(calls[before].what, "global");
    EXPECT_EQ(calls[before].user, &globalUser);
    EXPECT_EQ(calls[before + 1].what, "value");
    EXPECT_EQ(calls[before + 1].user, &user);
    EXPECT_EQ(calls[before + 1].value, 5);
    EXPECT_EQ(calls[before + 1].ctrl, ctrl);
    EXPECT_NE(calls[before + 1].thread, std::this_thread::get_id());
    EXPECT_EQ(calls[before].thread, calls[before + 1].thread);
}

TEST_F(NodeApiTest, PlainAndExtendedRegistrationsOfOneFunctionAreToldApart)
{
    events.clear();
    const char* path = "usr.vars.Int32";
    ASSERT_EQ(RegisterOnValueChangedExt(ctrl, path, &onValueExt, nullptr), 0);
    ASSERT_EQ(RegisterOnValueChanged(ctrl, path, &onValuePlain), 0);
    // The same address named as the plain form finds no plain entry.
    EXPECT_EQ(UnregisterOnValueChangedSingle(ctrl, path, sameAddress<TLV_NodeCallback>(&onValueExt)), -12);
    EXPECT_EQ(UnregisterOnValueChangedSingleExt(ctrl, path, sameAddress<TLV_NodeCallbackExt>(&onValuePlain)),
              -12);
    EXPECT_EQ(UnregisterOnValueChangedSingleExt(ctrl, path, &onValueExt), 0);
    EXPECT_EQ(UnregisterOnValueChangedSingleExt(ctrl, path, &onValueExt), -12);
    ASSERT_TRUE(events.waitFor(2));
    const size_t before = events.calls().size();
    nodes->notifyModified(path);
    ASSERT_TRUE(events.waitFor(before + 1));
    EXPECT_FALSE(events.waitFor(before + 2, 200ms));
    EXPECT_EQ(events.calls().back().what, "plain");
    EXPECT_EQ(UnregisterOnValueChanged(ctrl, path), 0);
    EXPECT_EQ(UnregisterOnValueChanged(ctrl, "usr.vars.Missing"), -15);
    EXPECT_EQ(RegisterOnFlagsChanged(ctrl, "usr.vars.Missing", &onValuePlain), -15);
}

TEST_F(NodeApiTest, PlcRegistrationCallsEveryEntryWithTheCurrentState)
{
    events.clear();
    int user = 0;
    EXPECT_EQ(RegisterOnPLCChanged(ctrl, nullptr), -15);
    EXPECT_EQ(RegisterOnPLCChangedExt(ctrl, nullptr, &user), -15);
    commands.session->setPlcState(0, 3);
    ASSERT_EQ(RegisterOnPLCChanged(ctrl, &onPlc), 0);
    ASSERT_EQ(RegisterOnPLCChangedExt(ctrl, &onPlcExt, &user), 0);
    ASSERT_TRUE(events.waitFor(3));
    auto calls = events.calls();
    EXPECT_EQ(names(calls), (std::vector<std::string>{"plc", "plc", "plcExt"}));
    for (const Event& call : calls) {
        EXPECT_EQ(call.value, 3);
        EXPECT_EQ(call.node, 3); // reserved
    }
    EXPECT_EQ(calls[2].user, &user);

    nodes->sendPlcState(7, 9);
    ASSERT_TRUE(events.waitFor(5));
    calls = events.calls();
    EXPECT_EQ(calls[3].value, 9);
    EXPECT_EQ(calls[3].node, 7);
    EXPECT_NE(calls[3].thread, std::this_thread::get_id());
    EXPECT_EQ(UnregisterOnPLCChangedSingle(ctrl, sameAddress<TLV_PLCChangedCallback>(&onPlcExt)), -12);
    EXPECT_EQ(UnregisterOnPLCChangedSingleExt(ctrl, &onPlcExt), 0);
    EXPECT_EQ(UnregisterOnPLCChanged(ctrl), 0);
    EXPECT_EQ(UnregisterOnPLCChangedSingle(ctrl, &onPlc), -12);
}

TEST_F(NodeApiTest, PlcRegistrationNeverCallsAWordOlderThanAnAnnouncementItWaitedThrough)
{
    events.clear();
    int user = 0;
    commands.session->setPlcState(0, 16);
    ASSERT_EQ(RegisterOnPLCChanged(ctrl, &onPlc), 0);
    ASSERT_TRUE(events.waitFor(1));
    // The controller announces a new word, then answers the query of a second
    // registration with the word it read before.
    QorSim::CNodeTreeCommands* announcer = nodes.get();
    simulator.setCommandHandler("PLC_GetState", [announcer](const QorSim::CCommandContext& context) {
        announcer->sendPlcState(0, 32);
        std::this_thread::sleep_for(200ms);
        QorSim::CAnswer answer;
        auto& piece = answer.addPiece(context.requestId());
        piece.addChild<TLV_Kovlink::TOBJ_UINT32>(0);
        piece.addChild<TLV_Kovlink::TOBJ_UINT32>(16);
        return answer;
    });
    ASSERT_EQ(RegisterOnPLCChangedExt(ctrl, &onPlcExt, &user), 0);
    // The announcement and the registration each call both entries.
    ASSERT_TRUE(events.waitFor(5));
    const auto calls = events.calls();
    EXPECT_EQ(calls.back().value, 32);
    for (const char* name : {"plc", "plcExt"}) {
        const auto last = std::find_if(calls.rbegin(), calls.rend(), [&](const Event& e) { return e.what == name; });
        ASSERT_NE(last, calls.rend()) << name;
        EXPECT_EQ(last->value, 32) << name;
    }
    EXPECT_EQ(UnregisterOnPLCChanged(ctrl), 0);
}

TEST_F(NodeApiTest, CreationNotificationIsFramedByStartAndEnd)
{
    events.clear();
    int user = 0;
    ASSERT_EQ(RegisterOnStartOfNodeCreatedRequest(ctrl, &onStartCreated, &user), 0);
    ASSERT_EQ(RegisterOnNodeCreatedExt(ctrl, &onNodeCreated, &user), 0);
    ASSERT_EQ(RegisterOnEndOfNodeCreatedRequest(ctrl, &onEndCreated, &user), 0);
    nodes->tree().add("usr.vars", "Fresh", "VAR:INT32", QorSim::CSimValue::int32(1));
    nodes->notifyCreated({"usr.vars.Fresh"});
    ASSERT_TRUE(events.waitFor(3));
    const auto calls = events.calls();
    EXPECT_EQ(names(calls), (std::vector<std::string>{"start", "created usr.vars.Fresh", "end"}));
    for (const Event& call : calls) {
        EXPECT_EQ(call.user, &user);
        EXPECT_EQ(call.ctrl, ctrl);
    }
    EXPECT_GT(GetNodeFromCache(ctrl, "usr.vars.Fresh"), 0);
    EXPECT_EQ(UnregisterOnNodeCreatedSingle(ctrl, sameAddress<TLV_NodeCreatedCallback>(&onNodeCreated)), -12);
    EXPECT_EQ(UnregisterOnNodeCreatedSingleExt(ctrl, &onNodeCreated), 0);
    EXPECT_EQ(UnregisterOnStartOfNodeCreatedRequest(ctrl), 0);
    EXPECT_EQ(UnregisterOnEndOfNodeCreatedRequest(ctrl), 0);
}

TEST_F(NodeApiTest, DeletionCallsTheControllerWideEntriesBeforeTheNodes)
{
    events.clear();
    const HNodeObject h = node("usr.vars.Text");
    int user = 0;
    ASSERT_EQ(RegisterOnNodeDeletedExt(ctrl, h, &onDeleted, &user), 0);
    ASSERT_EQ(RegisterOnNodeDeletedGlobal(ctrl, &onDeletedGlobal, &user), 0);
    nodes->notifyDeleted({"usr.vars.Text"});
    ASSERT_TRUE(events.waitFor(2));
    const auto calls = events.calls();
    EXPECT_EQ(names(calls), (std::vector<std::string>{"deletedGlobal", "deleted"}));
    EXPECT_EQ(calls[1].node, h);
    // The callbacks run before the node leaves the maps: wait until it has.
    for (int i = 0; i < 500 && GetNodeFromCache(ctrl, "usr.vars.Text") > 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(RegisterOnNodeDeleted(ctrl, h, [](HController, HNodeObject) {}), -15);
    EXPECT_EQ(UnregisterOnNodeDeletedGlobalSingle(ctrl, &onDeleted), -12);
    EXPECT_EQ(UnregisterOnNodeDeletedGlobalSingle(ctrl, &onDeletedGlobal), 0);
}

TEST_F(NodeApiTest, StateCallbacksFollowTheValueSetterOnTheCallersThread)
{
    events.clear();
    const HNodeObject h = node("usr.vars.Int32");
    int user = 0;
    ASSERT_EQ(RegisterOnNodeStateChanged(ctrl, h, &onState, &user), 0);
    ASSERT_EQ(SetNodeValueInt32(ctrl, h, 5), 0);
    ASSERT_TRUE(events.waitFor(2));
    const auto calls = events.calls();
    EXPECT_EQ(calls[0].what.substr(0, 8), "state 3>");
    for (const Event& call : calls) {
        EXPECT_EQ(call.thread, std::this_thread::get_id());
        EXPECT_EQ(call.user, &user);
    }
    EXPECT_EQ(calls.back().what, "state 5>6 0");
    EXPECT_EQ(UnregisterOnNodeStateChangedSingle(ctrl, h, &onState), 0);
    EXPECT_EQ(UnregisterOnNodeStateChangedSingle(ctrl, h, &onState), -12);
}

TEST_F(ApiTest, RegistrationsForAnUnknownControllerAreRefused)
{
    events.clear();
    auto plain = [](HController, HNodeObject) {};
    auto ext = [](HController, HNodeObject, void*) {};
    EXPECT_EQ(RegisterOnValueChanged(-1, "usr.a", plain), -15);
    EXPECT_EQ(RegisterOnValueChangedGlobal(-1, ext, nullptr), -15);
    EXPECT_EQ(RegisterOnNameChangedGlobal(-1, ext, nullptr), -15);
    EXPECT_EQ(RegisterOnNodeWillDeletedGlobal(-1, ext, nullptr), -15);
    EXPECT_EQ(RegisterOnNodeStateChangedGlobal(-1, nullptr, nullptr), -15);
    EXPECT_EQ(RegisterOnNodeMoved(-1, nullptr, nullptr), -15);
    EXPECT_EQ(UnregisterOnNodeMoved(-1), -15);
    EXPECT_EQ(UnregisterOnFlagsChanged(-1, "usr.a"), -15);
    EXPECT_EQ(RegisterOnNodeModified(-1, "usr.a", nullptr, nullptr), -15);
}

namespace {

// A controller without node cache: registrations read and subscribe nodes.
class UncachedNodeApiTest : public ApiTest
{
protected:
    UncachedNodeApiTest() : nodes(QorSim::installNodeTreeCommands(simulator)) {}

    void SetUp() override
    {
        ApiTest::SetUp();
        ctrl = detect();
        ASSERT_GT(ctrl, 0);
    }

    std::shared_ptr<QorSim::CNodeTreeCommands> nodes;
    HController ctrl = -1;
};

} // namespace

TEST_F(UncachedNodeApiTest, ValueRegistrationCreatesReadsCallsAndSubscribesTheNode)
{
    events.clear();
    EXPECT_EQ(GetNodeFromCache(ctrl, "usr.vars.Int32"), -1);
    ASSERT_EQ(RegisterOnValueChangedExt(ctrl, "usr.vars.Int32", &onValueExt, nullptr), 0);
    ASSERT_TRUE(events.waitFor(1));
    EXPECT_EQ(events.calls().front().value, 42);
    EXPECT_TRUE(simulator.frames().waitForCommand("ND_Get", 1s));
    EXPECT_TRUE(simulator.frames().waitForCommand("ND_IncNotify", 1s));
    const HNodeObject h = GetNode(ctrl, "usr.vars.Int32");
    EXPECT_EQ(events.calls().front().node, h);
    // Without the cache, a read asks the controller.
    const size_t mark = simulator.frames().size();
    EXPECT_EQ(ReadNode(ctrl, h), 0);
    EXPECT_GT(simulator.frames().size(), mark);
    // A node object that nobody asked for is not there to be unregistered.
    EXPECT_EQ(UnregisterOnValueChanged(ctrl, "usr.vars.Real32"), -15);
    EXPECT_EQ(UnregisterOnValueChanged(ctrl, "usr.vars.Int32"), 0);
}

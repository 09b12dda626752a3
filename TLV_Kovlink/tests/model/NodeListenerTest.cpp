/*
 * Registers value and PLC state callbacks on nodes and on the controller, lets the simulated
 * session send changes, and checks which callbacks run, in what order and on which thread. Each
 * record struct is handed over as user data, and its static function casts the pointer back. A
 * value listener is called on the registering thread at registration; notified changes arrive on
 * the dispatcher thread, so the tests poll with waitUntil before they look. The later tests
 * re-enter the library from a callback, block inside one, and free user data under load.
 */
#include "model/NodeCacheFixture.h"

#include "QorSim/SessionCommands.h"

#include <atomic>
#include <memory>

using namespace TLV_Kovlink;
using namespace NodeCacheTesting;

namespace {

class NodeListeners : public NodeCacheTest {};

struct CValueRecord {
    CEventLog log;
    std::thread::id thread;
    static void own(int32_t, int32_t node, void* user)
    {
        auto* self = static_cast<CValueRecord*>(user);
        self->thread = std::this_thread::get_id();
        self->log.add("own " + std::to_string(node));
    }
    static void global(int32_t, int32_t node, void* user)
    {
        static_cast<CValueRecord*>(user)->log.add("global " + std::to_string(node));
    }
};

TEST_F(NodeListeners, ValueListenerWithoutCacheReadsSubscribesOnceAndCallsAtOnce)
{
    CNodeObject* node = controller->getOrCreateNodeObject("usr.vars.Int32", true);
    ASSERT_NE(node, nullptr);
    CValueRecord record;
    ASSERT_EQ(node->listenerManager().addValueListenerExt(&CValueRecord::own, &record), 0);
    // Called once, at once, on this thread, with the value already read.
    const std::string handle = std::to_string(node->handle());
    EXPECT_EQ(record.log.all(), std::vector<std::string>{"own " + handle});
    EXPECT_EQ(record.thread, std::this_thread::get_id());
    EXPECT_EQ(node->getValueText(), "42");
    flushRequests();
    // One read by name, then one subscription; a repeated ND_Get would mean the value was fetched
    // again for the listener.
    EXPECT_EQ(requests({"ND_Get", "ND_IncNotify"}), (std::vector<std::string>{"ND_Get usr.vars.Int32", "ND_IncNotify"}));
    EXPECT_EQ(sentArguments("ND_IncNotify"),
              std::vector<std::string>{"INT64 " + std::to_string(nodes->tree().idOf("usr.vars.Int32"))});

    // A second listener subscribes nothing more.
    CValueRecord second;
    ASSERT_EQ(node->listenerManager().addValueListenerExt(&CValueRecord::own, &second), 0);
    flushRequests();
    EXPECT_EQ(countCommand("ND_IncNotify"), 1u);
    // Removal matches on the function alone. Both entries use own, and the one for record goes
    // while second stays, as the logs below show: record gets no further own line.
    EXPECT_EQ(node->listenerManager().removeValueListenerExt(&CValueRecord::own), 0);
    // A function that was not registered gives -12.
    EXPECT_EQ(node->listenerManager().removeValueListener([](int32_t, int32_t) {}), -12);

    // A notified INT32 calls the global callback first, then the node's own.
    controller->listenerManager().setValueChangedGlobal(&CValueRecord::global, &record);
    nodes->notifyModifiedById(node->nodeId(), std::make_unique<TOBJ_INT32>(7));
    // second is called last, so once it holds two entries (registration and notification) the
    // global line is already in record.
    ASSERT_TRUE(waitUntil([&]() { return second.log.size() == 2; }));
    EXPECT_EQ(record.log.all(), (std::vector<std::string>{"own " + handle, "global " + handle}));
    EXPECT_EQ(node->getValueText(), "7");

    // An INT32 for a STRING node changes nothing and calls nothing.
    CNodeObject* text = controller->getOrCreateNodeObject("usr.vars.String", true);
    CValueRecord textRecord;
    ASSERT_EQ(text->listenerManager().addValueListenerExt(&CValueRecord::own, &textRecord), 0);
    ASSERT_EQ(text->varType(), TLV_Kovlink::VAR_TYPE_STRING);
    // No value callback will come for the refused tag, so the node-modified callback, which still
    // runs, tells the test that the notification has been handled.
    std::atomic<int> modified{0};
    controller->listenerManager().setNodeModifiedGlobal(
        [](int32_t, int32_t, void* user, int32_t) { ++*static_cast<std::atomic<int>*>(user); }, &modified);
    nodes->notifyModifiedById(text->nodeId(), std::make_unique<TOBJ_INT32>(3));
    ASSERT_TRUE(waitUntil([&]() { return modified.load() == 1; }));
    EXPECT_EQ(textRecord.log.size(), 1u);
    EXPECT_EQ(record.log.size(), 2u);
    EXPECT_EQ(text->getValueText(), "text");
}

struct CPlcRecord {
    CEventLog log;
    static void call(int32_t, int32_t value, int32_t reserved, void* user)
    {
        static_cast<CPlcRecord*>(user)->log.add(std::to_string(value) + "," + std::to_string(reserved));
    }
};

TEST_F(NodeListeners, PlcListenersGetTheStateAtRegistrationAndSwappedNotifications)
{
    // Registration reports the second number in both arguments: (5, 7) gives "7,7". A notification
    // delivers its pair in reverse: (1, 2) gives "2,1".
    commands.session->setPlcState(5, 7);
    CPlcRecord first;
    CPlcRecord second;
    ASSERT_EQ(controller->listenerManager().addPlcListenerExt(&CPlcRecord::call, &first), 0);
    EXPECT_EQ(countCommand("PLC_GetState"), 1u);
    EXPECT_EQ(first.log.all(), std::vector<std::string>{"7,7"});
    ASSERT_EQ(controller->listenerManager().addPlcListenerExt(&CPlcRecord::call, &second), 0);
    // Adding second calls first again too, so a PLC listener must expect repeated states.
    EXPECT_EQ(first.log.all(), (std::vector<std::string>{"7,7", "7,7"}));
    EXPECT_EQ(second.log.all(), std::vector<std::string>{"7,7"});

    nodes->sendPlcState(1, 2);
    // first is checked without a wait of its own, which relies on listeners being called in the
    // order of registration.
    ASSERT_TRUE(waitUntil([&]() { return second.log.size() == 2; }));
    EXPECT_EQ(first.log.all().back(), "2,1");
    EXPECT_EQ(second.log.all().back(), "2,1");
    EXPECT_EQ(controller->listenerManager().addPlcListenerExt(nullptr, nullptr), -15);
}

// A value callback that, on the dispatcher thread, reads another node and
// registers a listener on a third (which reads that node from the controller).
struct CReentrantRecord {
    CController* controller = nullptr;
    // Raised after registration, so that the call made while registering does nothing and the work
    // waits for the notification.
    std::atomic<bool> armed{false};
    std::atomic<bool> done{false};
    std::string readText;
    static void inner(int32_t, int32_t, void*) {}
    static void call(int32_t, int32_t, void* user)
    {
        auto* self = static_cast<CReentrantRecord*>(user);
        // exchange lowers the flag as it tests it, so the body runs once per arming even if more
        // calls follow.
        if (!self->armed.exchange(false))
            return;
        self->readText = self->controller->getOrCreateNodeObject("usr.vars.Real64", true)->getValueText();
        CNodeObject* third = self->controller->getOrCreateNodeObject("usr.vars.Bool", true);
        third->listenerManager().addValueListenerExt(&CReentrantRecord::inner, nullptr);
        third->listenerManager().addFlagsListenerExt(&CReentrantRecord::inner, nullptr);
        self->done.store(true);
    }
};

TEST_F(NodeListeners, CallbackCallingBackIntoTheLibraryOnTheDispatcherCompletes)
{
    controller->readNode(controller->getOrCreateNodeObject("usr.vars.Real64", true));
    CNodeObject* node = controller->getOrCreateNodeObject("usr.vars.Int32", true);
    CReentrantRecord record;
    record.controller = controller.get();
    ASSERT_EQ(node->listenerManager().addValueListenerExt(&CReentrantRecord::call, &record), 0);
    record.armed.store(true);
    nodes->notifyModifiedById(node->nodeId(), std::make_unique<TOBJ_INT32>(1));
    // done is stored after the nested calls have returned; a deadlock in one of them would leave
    // it false and end this wait as a failure.
    ASSERT_TRUE(waitUntil([&]() { return record.done.load(); }));
    EXPECT_EQ(record.readText, "2.250000");
    EXPECT_EQ(controller->findNodeObjectByName("usr.vars.Bool")->getValueText(), "TRUE");
}

// A callback that, like a blocking hand-over to a GUI thread, waits on the
// dispatcher thread until another thread has registered and unregistered.
struct CBlockingRecord {
    std::atomic<bool> entered{false};
    std::atomic<bool> otherThreadDone{false};
    std::atomic<bool> sawOtherThreadDone{false};
    static void noop(int32_t, int32_t, void*) {}
    static void call(int32_t, int32_t, void* user)
    {
        auto* self = static_cast<CBlockingRecord*>(user);
        if (self->entered.exchange(true))
            return;
        // Keeps the outcome of the wait: true when the other thread finished while this call was
        // still running, false when 5 seconds passed first.
        self->sawOtherThreadDone.store(
            waitUntil([&]() { return self->otherThreadDone.load(); }, std::chrono::milliseconds(5000)));
    }
};

TEST_F(NodeListeners, AnotherThreadRegistersWhileADispatcherCallbackWaitsForIt)
{
    ASSERT_EQ(controller->enableVariableCache(), 0);
    CNodeObject* node = controller->findNodeObjectByName("stat.counters.C2");
    CBlockingRecord record;
    ASSERT_EQ(node->listenerManager().addValueListenerExt(&CBlockingRecord::call, &record), 0);
    // Lowered so that the wait below ends on the notified call, not on an earlier one. Left up, it
    // would also make that call return without waiting.
    record.entered.store(false);
    nodes->notifyModifiedById(node->nodeId(), std::make_unique<TOBJ_INT32>(9));
    ASSERT_TRUE(waitUntil([&]() { return record.entered.load(); }));
    // The dispatcher is inside the callback now; the lists stay usable.
    ASSERT_EQ(node->listenerManager().addValueListenerExt(&CBlockingRecord::noop, nullptr), 0);
    EXPECT_EQ(node->listenerManager().removeValueListenerExt(&CBlockingRecord::noop), 0);
    controller->listenerManager().setValueChangedGlobal(&CBlockingRecord::noop, nullptr);
    controller->listenerManager().setValueChangedGlobal(nullptr, nullptr);
    // Has to come before the removal below. That removal waits for the running call, and the call
    // waits for this flag; in the other order the call would sit out its 5 seconds and record
    // false.
    record.otherThreadDone.store(true);
    // Removing the running entry waits for its call to end.
    EXPECT_EQ(node->listenerManager().removeValueListenerExt(&CBlockingRecord::call), 0);
    // Can be read right away because the removal returned after the call had ended and stored its
    // result.
    EXPECT_TRUE(record.sawOtherThreadDone.load());
}

// User data that must not be touched after its listener was removed.
struct CFloodTarget {
    std::atomic<int> calls{0};
    static void call(int32_t, int32_t, void* user) { ++static_cast<CFloodTarget*>(user)->calls; }
    // The function of the short-lived entries, so that removal finds them.
    static void callShortLived(int32_t, int32_t, void* user) { ++static_cast<CFloodTarget*>(user)->calls; }
};

TEST_F(NodeListeners, RegisteringAndUnregisteringDuringANotificationFloodIsSafe)
{
    ASSERT_EQ(controller->enableVariableCache(), 0);
    CNodeObject* node = controller->findNodeObjectByName("stat.counters.C1");
    ASSERT_NE(node, nullptr);
    const int64_t id = node->nodeId();
    CFloodTarget steady;
    ASSERT_EQ(node->listenerManager().addValueListenerExt(&CFloodTarget::call, &steady), 0);

    std::atomic<bool> stop{false};
    std::thread flood([&]() {
        for (int i = 0; i < 5000 && !stop.load(); ++i)
            nodes->notifyModifiedById(id, std::make_unique<TOBJ_INT32>(i));
    });
    ASSERT_TRUE(waitUntil([&]() { return steady.calls.load() > 50; }));
    // Each target is freed right after its removal: a late call would be a
    // use after free (caught by the sanitizers).
    for (int round = 0; round < 300; ++round) {
        auto target = std::make_unique<CFloodTarget>();
        ASSERT_EQ(node->listenerManager().addValueListenerExt(&CFloodTarget::callShortLived, target.get()), 0);
        // The target's address is now held twice, by the node's entry and by the global callback.
        // Both must let go before the round ends and frees it: the global one is pointed back at
        // steady, the entry is removed.
        controller->listenerManager().setValueChangedGlobal(&CFloodTarget::callShortLived, target.get());
        std::this_thread::yield();
        controller->listenerManager().setValueChangedGlobal(&CFloodTarget::call, &steady);
        ASSERT_EQ(node->listenerManager().removeValueListenerExt(&CFloodTarget::callShortLived), 0);
        EXPECT_GE(target->calls.load(), 1); // the call at registration
    }
    const int before = steady.calls.load();
    EXPECT_EQ(controller->disconnect(), 0);
    stop.store(true);
    // The thread uses the fixture and locals by reference, so it must end before they do. Then the
    // controller is released while steady, still registered with it, is alive.
    flood.join();
    controller.reset();
    EXPECT_GT(before, 50);
}

} // namespace

/*
 * Checks how proxies on an externally supplied handle bind widgets to nodes, share that handle and
 * pass on node events, and how a proxy finds its undo stack. The event tests create or modify
 * nodes in the simulator, wait until the notification reaches a signal or a widget, and then
 * settle before comparing, so that a duplicate delivery is caught too. Signals may come from other
 * threads, so recorded results are either queued to a receiver object or guarded by a mutex.
 */
#include "support/FrameProxyFixture.h"

#include "QorWidgets/consumers/NodePrimitive.h"
#include "QorWidgets/helpers/ControllerTaskQueue.h"

#include "TLV_Kovlink/codec/TagTypes.h"

#include <QSignalSpy>

#include <mutex>

using namespace FrameProxyTesting;

namespace {

class FrameProxyBindingTest : public FrameProxyTest
{
protected:
    void modify(const char* path, int value)
    {
        const TLV_Kovlink::TOBJ_INT32 tag(value);
        nodes->notifyModified(path, &tag);
    }
};

// Two proxies share one handle and leave one after the other. Nodes A, B and C are announced with
// two, one and no proxies connected, so the first proxy ends with one name and the second with
// two.
TEST_F(FrameProxyBindingTest, SharedExternalHandleRegistersControllerCallbacksOnce)
{
    auto first = std::make_unique<CQorFrameProxy>();
    auto second = std::make_unique<CQorFrameProxy>();
    // Recorded on the GUI thread (the signal comes from Kovlink's threads).
    QObject receiver;
    QStringList firstCreated;
    QStringList secondCreated;
    QObject::connect(first.get(), &CQorFrameProxy::node_created, &receiver,
                     [&](QString name) { firstCreated << name; });
    QObject::connect(second.get(), &CQorFrameProxy::node_created, &receiver,
                     [&](QString name) { secondCreated << name; });
    first->connectExternalController(ctrl);
    second->connectExternalController(ctrl);
    EXPECT_EQ(CQorFrameProxy::connectionCount(ctrl), 2);
    // Connecting leaves work in the controller's queue; a node announced before that work is done
    // could be missed.
    ASSERT_TRUE(CControllerTaskQueue::waitForIdle(ctrl, TestSupport::WaitBoundMs));

    const auto announce = [&](const char* name) {
        nodes->tree().add("usr.vars", name, "VAR:INT32");
        nodes->notifyCreated({std::string("usr.vars.") + name});
        // A fixed wait instead of a condition, because the counts must also prove that no second
        // or unwanted signal arrives.
        settle(300);
    };
    announce("A");
    EXPECT_EQ(firstCreated.count(), 1);
    EXPECT_EQ(secondCreated.count(), 1);
    EXPECT_EQ(secondCreated.value(0), "usr.vars.A");

    first->disconnectExternalController(ctrl);
    // The queue is drained after a disconnect as well, so B is announced only once the first
    // proxy's removal is complete.
    ASSERT_TRUE(CControllerTaskQueue::waitForIdle(ctrl, TestSupport::WaitBoundMs));
    announce("B");
    EXPECT_EQ(firstCreated.count(), 1);
    EXPECT_EQ(secondCreated.count(), 2);

    second->disconnectExternalController(ctrl);
    ASSERT_TRUE(CControllerTaskQueue::waitForIdle(ctrl, TestSupport::WaitBoundMs));
    announce("C");
    EXPECT_EQ(secondCreated.count(), 2);
    EXPECT_EQ(CQorFrameProxy::connectionCount(ctrl), 0);
}

TEST_F(FrameProxyBindingTest, ExternalHandleOfMinusOneLeavesTheProxyUnbound)
{
    CQorFrameProxy proxy;
    auto* widget = new TestNodeWidget(&proxy, "usr.vars.Int32");
    proxy.connectExternalController(-1);
    // A handle of -1 still counts as external, although the proxy is not connected; the two
    // queries answer different questions.
    EXPECT_TRUE(proxy.isConnectedToExternalController());
    EXPECT_FALSE(proxy.isConnected());
    EXPECT_EQ(proxy.getControllerHandle(), -1);
    EXPECT_EQ(widget->handles, QList<HController>{-1});

    // Hiding a proxy that was handed an external handle closes nothing.
    proxy.connectExternalController(ctrl);
    proxy.show();
    proxy.hide();
    EXPECT_EQ(proxy.getControllerHandle(), ctrl);
    EXPECT_EQ(countCommand("AppLeave"), 0u);
    EXPECT_NE(node("usr.vars.Int32"), -1);
    proxy.disconnectExternalController(ctrl);
}

TEST_F(FrameProxyBindingTest, WidgetsOfOnePathShareOneRelayAndEachGetsEveryChangeOnce)
{
    CQorFrameProxy proxy;
    auto* a = new TestNodeWidget(&proxy, "usr.vars.Int32");
    auto* b = new TestNodeWidget(&proxy, "usr.vars.Int32");
    // A bare name without a path gets no relay and receives no values.
    auto* unbound = new TestNodeWidget(&proxy, "Int32");
    proxy.connectExternalController(ctrl);
    // The two widgets on Int32 add one key between them. stat.job.SelectedNode is present although
    // no widget here asks for it.
    EXPECT_EQ(proxy.getAllNodePrimitives().keys(), (QStringList{"stat.job.SelectedNode", "usr.vars.Int32"}));

    modify("usr.vars.Int32", 7);
    ASSERT_TRUE(waitFor([&]() { return a->values.size() >= 1 && b->values.size() >= 1; }));
    // The wait ends at the first value for both widgets; settling gives a repeated 7 time to
    // appear and fail the exact comparison.
    settle();
    EXPECT_EQ(a->values, QStringList{"7"});
    EXPECT_EQ(b->values, QStringList{"7"});
    EXPECT_TRUE(unbound->values.isEmpty());

    // Moving one widget away leaves the other bound.
    a->bindTo("usr.vars.Int64");
    modify("usr.vars.Int32", 8);
    ASSERT_TRUE(waitFor([&]() { return b->values.size() >= 2; }));
    settle();
    EXPECT_EQ(a->values, QStringList{"7"});
    EXPECT_EQ(b->values, (QStringList{"7", "8"}));
    EXPECT_TRUE(proxy.getAllNodePrimitives().contains("usr.vars.Int64"));

    // The relay goes with its last widget.
    b->bindTo("usr.vars.Real32");
    EXPECT_FALSE(proxy.getAllNodePrimitives().contains("usr.vars.Int32"));
    proxy.disconnectExternalController(ctrl);
    // Disconnecting removes the relay for stat.job.SelectedNode too, not just those of the
    // widgets.
    EXPECT_TRUE(proxy.getAllNodePrimitives().isEmpty());
}

TEST_F(FrameProxyBindingTest, SelectNodeSendsPrivilegeAroundTheValue)
{
    CQorFrameProxy proxy;
    new TestNodeWidget(&proxy, "usr.vars.Select");
    new TestNodeWidget(&proxy, "usr.vars.String");
    // The direct connections run the lambdas in the emitting thread, so each access to the list
    // takes this lock, including those in the wait conditions.
    std::mutex lock;
    QStringList order;
    // The texts live only while the signals are emitted: read them directly.
    QObject::connect(&proxy, &CQorFrameProxy::priv_changed_callback, &proxy,
                     [&](HNodeObject, const char*) { std::lock_guard<std::mutex> g(lock); order << "priv"; },
                     Qt::DirectConnection);
    QObject::connect(&proxy, &CQorFrameProxy::value_changed_callback, &proxy,
                     [&](HNodeObject, const char* value) {
                         std::lock_guard<std::mutex> g(lock);
                         order << QString("value ") + value;
                     },
                     Qt::DirectConnection);
    proxy.connectExternalController(ctrl);
    const TLV_Kovlink::TOBJ_STRING select("c");
    nodes->notifyModified("usr.vars.Select", &select);
    // The Select change accounts for three entries: priv, value c, priv. The String change adds
    // only two, value other and priv, which makes five. Waiting for each group before sending on
    // keeps the two from mixing.
    ASSERT_TRUE(waitFor([&]() { std::lock_guard<std::mutex> g(lock); return order.size() >= 3; }));
    const TLV_Kovlink::TOBJ_STRING text("other");
    nodes->notifyModified("usr.vars.String", &text);
    ASSERT_TRUE(waitFor([&]() { std::lock_guard<std::mutex> g(lock); return order.size() >= 5; }));
    settle();
    {
        std::lock_guard<std::mutex> g(lock);
        EXPECT_EQ(order, (QStringList{"priv", "value c", "priv", "value other", "priv"}));
    }
    proxy.disconnectExternalController(ctrl);
}

TEST_F(FrameProxyBindingTest, UndoStackComesFromTheWidgetHost)
{
    CQorFrameProxy proxy;
    EXPECT_EQ(proxy.getUndoStack(), nullptr);
    QObject plainHost;
    proxy.setWidgetHost(&plainHost);
    // A host that is a plain QObject offers no undo stack, which gives null just like having no
    // host.
    EXPECT_EQ(proxy.getUndoStack(), nullptr);
    TestHost host;
    proxy.setWidgetHost(&host);
    EXPECT_EQ(proxy.getWidgetHost(), &host);
    EXPECT_EQ(proxy.getUndoStack(), &host.stack);
    EXPECT_EQ(proxy.objectName(), "CQorFrameProxy_1");
    // Neither address nor port was set in this test, so these are the proxy's defaults.
    EXPECT_EQ(proxy.property("controllerIp").toString(), "192.168.1.42");
    EXPECT_EQ(proxy.property("controllerPort").toInt(), 1610);
}

} // namespace

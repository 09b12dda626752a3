/*
 * Drives proxies that open their own connection to the simulator instead of being handed a handle.
 * A test sets address and port, then works through show and hide and watches the proxy's handle,
 * the handles its widget recorded and the simulator's client count. The auto-connect delay decides
 * whether a show connects at all, and once a hide has closed the connection a later show does not
 * reopen it.
 */
#include "support/FrameProxyFixture.h"

#include "QorWidgets/helpers/ControllerTaskQueue.h"
#include "TestSupport/WaitBounds.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

using namespace FrameProxyTesting;

namespace {

// Proxies that connect by themselves to the simulator's address.
class FrameProxyOwnConnectionTest : public ApiTesting::ApiTest
{
protected:
    void SetUp() override
    {
        ApiTest::SetUp();
        nodes = QorSim::installNodeTreeCommands(simulator);
    }
    void address(CQorFrameProxy& proxy)
    {
        proxy.set_controller_ip_address(QString::fromStdString(simulator.address()));
        proxy.set_controller_port(simulator.discoveryPort());
    }
    void sendSystemMessage(const char* name)
    {
        auto request = QorSim::CSimulator::makeRequest("SysMsg");
        request->addChild<TLV_Kovlink::TOBJ_NAME>(name);
        request->addChild<TLV_Kovlink::TOBJ_INT16>(0);
        request->addChild<TLV_Kovlink::TOBJ_INT16>(0);
        simulator.sendRequest(*request);
    }

    std::shared_ptr<QorSim::CNodeTreeCommands> nodes;
};

TEST_F(FrameProxyOwnConnectionTest, ConnectsOnceAfterTheFirstShowAndClosesOnHide)
{
    CQorFrameProxy proxy;
    address(proxy);
    auto* widget = new TestNodeWidget(&proxy, "usr.vars.Int32");
    proxy.set_auto_connect_delay(300);
    QElapsedTimer clock;
    clock.start();
    proxy.show();
    // Half of the 300 ms delay has passed here, so there must be no handle yet.
    QTest::qWait(150);
    EXPECT_EQ(proxy.getControllerHandle(), -1);
    ASSERT_TRUE(QTest::qWaitFor([&]() { return proxy.isConnected(); }, TestSupport::WaitBoundMs));
    // The bound lies 20 ms under the delay to allow for a timer that fires slightly early.
    EXPECT_GE(clock.elapsed(), 280);
    EXPECT_FALSE(proxy.isConnectedToExternalController());
    EXPECT_EQ(widget->handles.last(), proxy.getControllerHandle());

    // A system message arrives formatted (no tables here: time stamp and text).
    QObject receiver;
    QStringList texts;
    QObject::connect(&proxy, &CQorFrameProxy::new_text, &receiver, [&](QString text) { texts << text; });
    // Work queued while connecting is finished before the message goes out.
    ASSERT_TRUE(CControllerTaskQueue::waitForIdle(proxy.getControllerHandle(), TestSupport::WaitBoundMs));
    sendSystemMessage("MSG_Test");
    ASSERT_TRUE(QTest::qWaitFor([&]() { return texts.count() == 1; }, TestSupport::WaitBoundMs));
    const QString text = texts.at(0);
    EXPECT_TRUE(text.contains("NAME=MSG_Test")) << text.toStdString();
    EXPECT_TRUE(QRegularExpression("^\\d\\d/\\d\\d/\\d\\d  \\d\\d:\\d\\d:\\d\\d ").match(text).hasMatch())
        << text.toStdString();

    // Copied before the hide, because the proxy then reports -1 and the wait on the queue below
    // still needs the handle.
    const HController hc = proxy.getControllerHandle();
    proxy.hide();
    EXPECT_EQ(proxy.getControllerHandle(), -1);
    EXPECT_TRUE(simulator.frames().waitForCommand("AppLeave", TestSupport::WaitBound));
    // The connection ends in the controller's queue.
    EXPECT_TRUE(CControllerTaskQueue::waitForIdle(hc, TestSupport::WaitBoundMs));
    EXPECT_EQ(widget->handles.last(), -1);

    // Later shows never connect again.
    proxy.show();
    // Twice the delay, long enough for a second automatic connection to show itself.
    QTest::qWait(600);
    EXPECT_EQ(proxy.getControllerHandle(), -1);
    EXPECT_EQ(simulator.clientCount(), 1u);
}

TEST_F(FrameProxyOwnConnectionTest, NoDelayNeverConnects)
{
    CQorFrameProxy proxy;
    address(proxy);
    proxy.show();
    // No delay was set, so address and port alone must not make a show connect.
    QTest::qWait(400);
    EXPECT_EQ(proxy.getControllerHandle(), -1);
    EXPECT_EQ(simulator.clientCount(), 0u);
}

} // namespace

/*
 * Points a proxy at a loopback address where discovery finds nothing and checks that it stays
 * without a handle.
 */
#include "support/FrameProxyFixture.h"

#include "QorSim/LoopbackAddress.h"

#include <QTest>

using namespace FrameProxyTesting;

// Nobody answers at this address: discovery fails.
TEST(FrameProxyUnreachableTest, AddressWithoutControllerTellsTheWidgetsNoHandleTwice)
{
    CQorFrameProxy proxy;
    proxy.set_controller_ip_address(QString::fromStdString(QorSim::uniqueLoopbackAddress()));
    auto* widget = new TestNodeWidget(&proxy, "usr.vars.Int32");
    proxy.process_connectionStateChanged();
    // The exact list makes a third report of -1 fail just as a single one would.
    EXPECT_EQ(widget->handles, (QList<HController>{-1, -1}));
    EXPECT_EQ(proxy.getControllerHandle(), -1);
    EXPECT_FALSE(proxy.isConnected());
    EXPECT_TRUE(proxy.getAllNodePrimitives().isEmpty() || proxy.getAllNodePrimitives().size() == 1);
}

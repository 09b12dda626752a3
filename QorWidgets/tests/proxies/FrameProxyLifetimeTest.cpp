#include "support/FrameProxyFixture.h"

#include "QorWidgets/helpers/ControllerTaskQueue.h"

#include <QTest>

#include <memory>

using namespace FrameProxyTesting;

namespace {

// Proxies come and go while the controller floods 50 nodes with changes: no
// callback may reach a proxy or relay that is gone (checked under ASan/TSan).
class FrameProxyLifetimeTest : public FrameProxyTest
{
protected:
    void SetUp() override
    {
        nodes->tree().addBulkVariables(50);
        FrameProxyTest::SetUp();
        for (int i = 0; i < 50; ++i)
            paths << QString("usr.bulk.G0.V%1").arg(i);
    }

    std::unique_ptr<CQorFrameProxy> formWithWidgets(QList<TestNodeWidget*>& widgets)
    {
        auto proxy = std::make_unique<CQorFrameProxy>();
        for (const QString& path : paths)
            widgets << new TestNodeWidget(proxy.get(), path);
        return proxy;
    }
    int received(const QList<TestNodeWidget*>& widgets)
    {
        int count = 0;
        for (TestNodeWidget* widget : widgets)
            count += widget->values.size();
        return count;
    }

    QStringList paths;
};

TEST_F(FrameProxyLifetimeTest, ProxiesOfBothKindsGoWhileNodesChange)
{
    std::vector<std::string> flooded;
    for (const QString& path : paths)
        flooded.push_back(path.toStdString());
    nodes->startModifiedFlood(flooded, 500, 20000);

    int delivered = 0;
    for (int round = 0; round < 4; ++round) {
        QList<TestNodeWidget*> widgets;
        auto proxy = formWithWidgets(widgets);
        proxy->connectExternalController(ctrl);
        for (int i = 0; i < 5; ++i) {
            QTest::qWait(20);
            widgets[i]->bindTo(paths[(i + round + 1) % paths.size()]);
            proxy->refresh_connections(true);
        }
        QTest::qWait(50);
        delivered += received(widgets);
        // The owner releases first, as the program does; the destructor alone must be clean too.
        if (round % 2 == 0)
            proxy->disconnectExternalController(ctrl);
        proxy.reset();
    }
    EXPECT_GT(delivered, 0);

    for (int round = 0; round < 2; ++round) {
        QList<TestNodeWidget*> widgets;
        auto proxy = formWithWidgets(widgets);
        proxy->set_controller_ip_address(QString::fromStdString(simulator.address()));
        proxy->set_controller_port(simulator.discoveryPort());
        proxy->set_enable_cache(true);
        proxy->process_connectionStateChanged();
        ASSERT_TRUE(proxy->isConnected());
        QTest::qWait(100);
        widgets[0]->bindTo(paths[1]);
        proxy->refresh_connections(true);
        QTest::qWait(50);
        const HController hc = proxy->getControllerHandle();
        proxy.reset();
        // The connection ends in the controller's queue, before the fixture's simulator does.
        EXPECT_TRUE(CControllerTaskQueue::waitForIdle(hc, 10000));
    }
    nodes->stopFlood();
    QTest::qWait(50);
}

} // namespace

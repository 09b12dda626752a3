// A controller flooding node notifications never holds the GUI thread: a
// disconnect or a lost link ends the connection in time, the event loop keeps
// running, and receivers may call back into the controller.

#include "support/BridgeFixture.h"
#include "support/ControllerFixture.h"

#include "QorSim/NodeTree.h"
#include "QorSim/NotificationFloods.h"
#include "TLV_CAL/controllers/AbstractSystemController.h"
#include "TLV_CAL/nodes/AbstractNode.h"
#include "TestSupport/WaitBounds.h"

#include <QElapsedTimer>
#include <QTimer>

#include <atomic>
#include <thread>

using namespace TLV_CAL;
using namespace TLV_CAL_Tests;

namespace {

// The sanitizer build runs everything several times slower; the bounds of
// the product build are scaled, not dropped.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kSlowdown = 4;
#else
constexpr int kSlowdown = 1;
#endif

struct CFloodCase
{
    const char* name;
    bool dropLink;
};

class NotificationFloodTest : public CControllerTest, public ::testing::WithParamInterface<CFloodCase>
{
protected:
    void TearDown() override
    {
        stop = true;
        if (flood.joinable())
            flood.join();
    }

    std::atomic<bool> stop{false};
    std::thread flood;
};

} // namespace

TEST_P(NotificationFloodTest, TheConnectionEndsInTimeWhileTheGuiKeepsRunning)
{
    CAbstractSystemController* controller = connectedWithTree();
    ASSERT_TRUE(controller);
    const HNodeObject counter = controller->getNodeHandle(QStringLiteral("usr.vars.Int32"));
    CStateLog states(controller);

    // A receiver that looks nodes up and starts operations from inside the batch end.
    int created = 0;
    int lookedUp = 0;
    QObject::connect(controller, &CAbstractSystemController::nodeCreated, controller,
                     [&](CAbstractSystemController* sender, QString name) {
                         ++created;
                         if (sender->getNode(name) && sender->findExistingNode(name))
                             ++lookedUp;
                         sender->getDeviceNodes();
                         sender->setNodeValueAsInt(counter, created);
                     });

    QElapsedTimer sinceTick;
    qint64 longestGap = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        longestGap = std::max(longestGap, sinceTick.restart());
    });
    sinceTick.start();
    ticker.start(10);

    flood = std::thread([this] { QorSim::floodCreateDelete(*sim.nodes, "usr.vars", "F", 10000, &stop); });
    ASSERT_TRUE(waitUntil([&] { return created >= 500; }, TestSupport::WaitBoundMs));

    QElapsedTimer clock;
    clock.start();
    if (GetParam().dropLink)
        sim.simulator.closeClientConnection();
    else
        controller->disconnectDevice();
    ASSERT_TRUE(waitUntil([&] { return controller->getConnectionState() == Disconnected; }, 5000 * kSlowdown));
    EXPECT_LT(clock.elapsed(), 5000 * kSlowdown);
    EXPECT_EQ(states.states(), (QList<int>{Disconnecting, Disconnected}));
    // The loop keeps turning after the end too.
    const qint64 end = clock.elapsed();
    waitUntil([&] { return clock.elapsed() > end + 200; }, 1000);
    EXPECT_LT(longestGap, 1000 * kSlowdown);
    EXPECT_GT(lookedUp, 0);
}

INSTANTIATE_TEST_SUITE_P(Ends, NotificationFloodTest,
                         ::testing::Values(CFloodCase{"Disconnect", false}, CFloodCase{"ForcedReset", true}),
                         [](const ::testing::TestParamInfo<CFloodCase>& info) { return std::string(info.param.name); });

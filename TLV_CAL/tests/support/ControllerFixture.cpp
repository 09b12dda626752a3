/*
 * Gives controller tests a simulated device and a controller list that connects to it by
 * identifier. SetUp() starts the simulator first, then tests add controllers and wait for them
 * with waitUntil(), which keeps the event loop running so that state changes can arrive.
 */
#include "support/ControllerFixture.h"

#include "support/BridgeFixture.h"

#include "QorSim/LoopbackAddress.h"
#include "QorSim/NodeSetCommands.h"
#include "QorSim/NodeTree.h"
#include "TLV_CAL/controllers/AbstractSystemController.h"
#include "TLV_CAL/controllers/SystemControllerList.h"

namespace TLV_CAL_Tests {

CSimulatedController::CSimulatedController()
    : simulator(loopbackOptions())
{
    commands = QorSim::installDefaultCommands(simulator);
    nodes = QorSim::installNodeTreeCommands(simulator);
    writes = QorSim::installNodeSetCommands(simulator);
}

CSimulatedController::~CSimulatedController() = default;

QString CSimulatedController::identifier() const
{
    return QStringLiteral("QOR#%1:%2")
        .arg(QString::fromStdString(simulator.address()))
        .arg(simulator.discoveryPort());
}

CStateLog::CStateLog(TLV_CAL::CAbstractSystemController* controller)
{
    // A state announced from another thread is queued to this object's thread, so the list needs
    // no lock but grows only when the event loop runs.
    connect(controller, &TLV_CAL::CAbstractSystemController::connectionStateChanged, this,
            [this](TLV_CAL::CAbstractSystemController*, TLV_CAL::SystemControllerConnectionState newState,
                   TLV_CAL::SystemControllerConnectionState oldState) {
                m_changes.append({int(newState), int(oldState)});
            });
}

QList<int> CStateLog::states() const
{
    QList<int> result;
    for (const auto& change : m_changes)
        result << change.first;
    return result;
}

CControllerTest::CControllerTest() = default;

CControllerTest::~CControllerTest()
{
    // The controllers go while the simulator they are connected to still exists.
    list.reset();
}

void CControllerTest::SetUp()
{
    ASSERT_TRUE(sim.simulator.start()) << sim.simulator.errorText();
    list = std::make_unique<TLV_CAL::CSystemControllerList>();
}

TLV_CAL::CAbstractSystemController* CControllerTest::addController(const QString& identifier)
{
    const int before = list->size();
    list->add(identifier);
    // An identifier the list did not take leaves its size unchanged and yields null; otherwise the
    // new controller is the last entry.
    return list->size() > before ? list->last() : nullptr;
}

bool CControllerTest::connectThreaded(TLV_CAL::CAbstractSystemController* controller, int timeoutMs)
{
    controller->connectDevice(false);
    return waitUntil([controller] { return controller->getConnectionState() == TLV_CAL::Connected; }, timeoutMs);
}

bool connectWithTree(TLV_CAL::CAbstractSystemController* controller, int timeoutMs)
{
    controller->connectDevice(false);
    // One time-out covers both conditions, whereas connectedWithTree() waits for the connection
    // first and then allows the tree another 20000 ms.
    return waitUntil(
        [controller] {
            return controller->getConnectionState() == TLV_CAL::Connected && controller->createNodeTreeIsFinished();
        },
        timeoutMs);
}

TLV_CAL::CAbstractSystemController* CControllerTest::connectedWithTree()
{
    TLV_CAL::CAbstractSystemController* controller = addController();
    // A failure is recorded but does not end the function, so the caller may get null or a
    // controller that is not connected.
    EXPECT_TRUE(controller && connectThreaded(controller));
    EXPECT_TRUE(controller
                && waitUntil([controller] { return controller->createNodeTreeIsFinished(); }, 20000));
    return controller;
}

} // namespace TLV_CAL_Tests

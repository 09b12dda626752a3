#pragma once

#include "QorSim/DefaultCommands.h"
#include "QorSim/Simulator.h"
#include "TLV_CAL/controllers/SystemControllerTypes.h"
#include "TestSupport/WaitBounds.h"

#include <QList>
#include <QObject>
#include <QString>

#include <gtest/gtest.h>

#include <memory>
#include <utility>

namespace QorSim {
class CNodeSetCommands;
class CNodeTreeCommands;
} // namespace QorSim

namespace TLV_CAL {
class CAbstractSystemController;
class CSystemControllerList;
} // namespace TLV_CAL

namespace TLV_CAL_Tests {

// A simulated controller on a loopback address of its own, serving the node
// fixture, and its friendly hardware identifier.
struct CSimulatedController
{
    CSimulatedController();
    ~CSimulatedController();
    QString identifier() const;

    QorSim::CSimulator simulator;
    QorSim::CDefaultCommands commands;
    std::shared_ptr<QorSim::CNodeTreeCommands> nodes;
    std::shared_ptr<QorSim::CNodeSetCommands> writes;
};

// The connection states a controller announced, in order.
class CStateLog : public QObject
{
public:
    explicit CStateLog(TLV_CAL::CAbstractSystemController* controller);
    QList<std::pair<int, int>> changes() const { return m_changes; }
    QList<int> states() const;

private:
    QList<std::pair<int, int>> m_changes;
};

// connectDevice(false), then waits until the controller is Connected and its
// node tree is complete.
bool connectWithTree(TLV_CAL::CAbstractSystemController* controller, int timeoutMs = TestSupport::WaitBoundMs);

// A started simulator and a controller list; tests add controllers by
// identifier and connect them threaded.
class CControllerTest : public ::testing::Test
{
protected:
    CControllerTest();
    ~CControllerTest() override;

    void SetUp() override;

    TLV_CAL::CAbstractSystemController* addController(const QString& identifier);
    TLV_CAL::CAbstractSystemController* addController() { return addController(sim.identifier()); }
    // connectDevice(false), then waits for Connected.
    bool connectThreaded(TLV_CAL::CAbstractSystemController* controller, int timeoutMs = TestSupport::WaitBoundMs);
    // A controller added and connected threaded whose tree is complete.
    TLV_CAL::CAbstractSystemController* connectedWithTree();

    CSimulatedController sim;
    std::unique_ptr<TLV_CAL::CSystemControllerList> list;
};

} // namespace TLV_CAL_Tests

// Device categories and lookups of a connected controller, the device
// operations and the device notifications they cause.

#include "support/BridgeFixture.h"
#include "support/ControllerFixture.h"

#include "QorSim/DeviceCommands.h"
#include "QorSim/NodeTree.h"
#include "QorSim/StructureNotifications.h"
#include "TLV_CAL/controllers/AbstractSystemController.h"
#include "TLV_CAL/messages/CALMessageIds.h"
#include "TLV_CAL/nodes/DeviceNode.h"

#include <QSignalSpy>

#include <functional>

using namespace TLV_CAL;
using namespace TLV_CAL_Tests;

namespace {

using Map = QMap<QString, QStringList>;

// Keeps the order of the list, so the comparisons below check the sorting as well as the contents.
// The pointers must not be null.
QStringList namesOf(const QList<CDeviceNode*>& devices)
{
    QStringList names;
    for (CDeviceNode* device : devices)
        names << device->getName();
    return names;
}

// Prepares a simulated controller with devices. The connection is left to connect(), so that a
// test can first reshape the driver tree.
class DeviceQueriesTest : public CControllerTest
{
protected:
    void SetUp() override
    {
        // The device tree, the commands and the structure notifications are set up before the base
        // class's SetUp() runs.
        sim.nodes->tree().loadDeviceFixture();
        // L2 starts out active, which the activation test needs in order to see a second
        // activation refused.
        sim.nodes->tree().setValue("drv.Laser1.L2.active", QorSim::CSimValue::boolean(true));
        devices = QorSim::installDeviceCommands(sim.simulator, sim.nodes, sim.writes);
        QorSim::installStructureNotifications(sim.simulator, sim.nodes);
        CControllerTest::SetUp();
    }

    // Call it after the last addDriver(): those edits go straight into the simulated tree and send
    // no notification, so a mirror built earlier would not learn of them.
    void connect()
    {
        controller = connectedWithTree();
        ASSERT_TRUE(controller);
    }

    // Adds a driver with an optional classification and its devices, in order.
    void addDriver(const std::string& driver, const std::string& classification,
                   const std::vector<std::string>& deviceNames)
    {
        QorSim::CNodeTree& tree = sim.nodes->tree();
        tree.add("drv", driver, "VAR:SET");
        // An empty classification leaves the node out altogether, instead of adding one with an
        // empty value.
        if (!classification.empty())
            tree.add("drv." + driver, "Classification", "VAR:STRING", QorSim::CSimValue::string(classification));
        for (const std::string& device : deviceNames)
            tree.add("drv." + driver, device, "VAR:SET");
    }

    // Kept so that a test can change a device's state from the simulator's side.
    std::shared_ptr<QorSim::CDeviceCommands> devices;
    // Null until connect() has run.
    CAbstractSystemController* controller = nullptr;
};

} // namespace

TEST_F(DeviceQueriesTest, CategoriesAndLookupsFollowTheDriversClassifications)
{
    // Clears the fixture's own drivers, so that the exact lists below depend on the added ones
    // alone.
    for (const char* driver : {"drv.Scanner", "drv.Laser", "drv.Laser1"})
        sim.nodes->tree().remove(driver);
    addDriver("A", "Scanhead", {"a1"});
    addDriver("B", "", {"b1"});
    addDriver("C", "Laser", {"c2", "c1"});
    addDriver("Flash", "", {"f1"});
    connect();

    // Drivers without a classification go under "All Drivers", which is why B is there while A and
    // C are not. Flash has no classification either, yet it appears in no category.
    EXPECT_EQ(controller->getDeviceCategories(),
              (Map{{"All Drivers", {"B"}}, {"Laser", {"C"}}, {"Scanhead", {"A"}}}));
    // Sorted by name: c2 was added before c1 but comes second. The enumerator selects the same
    // devices as the text.
    EXPECT_EQ(namesOf(controller->getDeviceNodes(QStringLiteral("Laser"))), (QStringList{"c1", "c2"}));
    EXPECT_EQ(namesOf(controller->getDeviceNodes(CDeviceNode::Laser)), (QStringList{"c1", "c2"}));
    EXPECT_TRUE(controller->getDeviceNodes(CDeviceNode::EClassification(8)).isEmpty());
    // The empty classification: the drivers without one.
    EXPECT_EQ(namesOf(controller->getDeviceNodes(QString())), (QStringList{"b1", "f1"}));
    // Without an argument the devices of all drivers come back, sorted by name. f1 is among them
    // although its driver Flash is in no category.
    EXPECT_EQ(namesOf(controller->getDeviceNodes()), (QStringList{"a1", "b1", "c1", "c2", "f1"}));
    // For a single driver the order of the tree is kept, so c2 stays ahead of c1.
    EXPECT_EQ(namesOf(controller->getDeviceNodesByDriver(QStringLiteral("C"))), (QStringList{"c2", "c1"}));

    CDeviceNode* c1 = controller->getDeviceNode(QStringLiteral("c1"));
    ASSERT_TRUE(c1);
    // Looking up by name and by handle must lead to the same object, not to two mirrors of one
    // device.
    EXPECT_EQ(controller->getDeviceNode(c1->getDeviceHandle()), c1);
    EXPECT_EQ(controller->getDriverForDevice(QStringLiteral("c1")), "C");
    // Any child counts, not only devices: the first driver that has one.
    EXPECT_EQ(controller->getDriverForDevice(QStringLiteral("Classification")), "A");
    EXPECT_TRUE(controller->getDriverForDevice(QStringLiteral("none")).isEmpty());
}

TEST_F(DeviceQueriesTest, WhenEveryDriverIsClassifiedAllDriversListsThemAll)
{
    // As above, the fixture's drivers would otherwise show up in the map.
    for (const char* driver : {"drv.Scanner", "drv.Laser", "drv.Laser1"})
        sim.nodes->tree().remove(driver);
    // The drivers get no devices: categories are built from the drivers themselves.
    addDriver("A", "Scanhead", {});
    addDriver("C", "Laser", {});
    // Head has no classification, but does not count as an unclassified driver. Nothing is then
    // left for "All Drivers", which lists A and C instead, and Head itself stays out.
    addDriver("Head", "", {});
    connect();
    EXPECT_EQ(controller->getDeviceCategories(),
              (Map{{"All Drivers", {"A", "C"}}, {"Laser", {"C"}}, {"Scanhead", {"A"}}}));
}

TEST_F(DeviceQueriesTest, ActivationRunsThroughTheControllersStates)
{
    connect();
    CDeviceNode* l1 = controller->getDeviceNode(QStringLiteral("L1"));
    CDeviceNode* l2 = controller->getDeviceNode(QStringLiteral("L2"));
    ASSERT_TRUE(l1 && l2);
    // The states as plain numbers, recorded for L1 alone.
    QList<QPair<int, int>> steps;
    QObject::connect(controller, &CAbstractSystemController::deviceActivationStateChanged, controller,
                     [&](CAbstractSystemController* sender, CDeviceNode* device, TLV_DEVICE_ACTIVATION_STATE from,
                         TLV_DEVICE_ACTIVATION_STATE to) {
                         if (sender == controller && device == l1)
                             steps << qMakePair(int(from), int(to));
                     });
    // Results arrive later through a signal and are matched to their call by the identifier that
    // the call returned.
    QMap<uint, bool> finished;
    QObject::connect(controller, &CAbstractSystemController::operationFinished, controller,
                     [&](uint id, bool success) { finished.insert(id, success); });
    CReportRecorder recorder;

    const uint id = controller->activateDevice(l1);
    ASSERT_NE(id, 0u);
    // Waits for the result and both state changes, without assuming which comes first.
    ASSERT_TRUE(waitUntil([&] { return finished.contains(id) && steps.size() >= 2; }));
    EXPECT_TRUE(finished.value(id));
    // Two steps, with state 3 passed on the way: 1 to 3, then 3 to 2, which reads as "active".
    EXPECT_EQ(steps, (QList<QPair<int, int>>{{1, 3}, {3, 2}}));
    EXPECT_EQ(l1->getActivationStateAsString(), "active");

    // L2 has been active since SetUp(). The call still returns an identifier, and the refusal
    // follows as a finished operation without success plus one report giving the reason.
    const uint again = controller->activateDevice(l2);
    ASSERT_TRUE(waitUntil([&] { return finished.contains(again); }));
    EXPECT_FALSE(finished.value(again));
    const QList<CReport> refused = recorder.reportsOf(CAL_ActivateDeviceFailed);
    ASSERT_EQ(refused.size(), 1);
    EXPECT_EQ(refused[0].parameters.value("REASON").toString(), "It seems that the device is already active.");

    // The controller's error state changes on request.
    QSignalSpy errors(controller, &CAbstractSystemController::deviceErrorStateChanged);
    // Set at the simulator and not through an operation, so the mirror can learn of it only from a
    // notification.
    devices->setState("dev.L1.states.error.currentState", "failure");
    ASSERT_TRUE(waitUntil([&] { return errors.count() == 1; }));
    EXPECT_EQ(errors.at(0).at(1).value<CDeviceNode*>(), l1);
    EXPECT_EQ(l1->getErrorState(), TLV_DEVICE_ERROR_FAILURE);
}

TEST_F(DeviceQueriesTest, OperationsOnANullDeviceStartNothingAndDrawNoIdentifier)
{
    connect();
    CDeviceNode* l1 = controller->getDeviceNode(QStringLiteral("L1"));
    ASSERT_TRUE(l1);
    // Draws an identifier as the reference for the last line of the test.
    const uint first = controller->setDeviceManaged(l1);
    ASSERT_NE(first, 0u);
    // Wrapped in one signature so that a single loop can pass null to each of the six operations.
    const std::function<uint(CDeviceNode*)> operations[] = {
        [&](CDeviceNode* d) { return controller->activateDevice(d); },
        [&](CDeviceNode* d) { return controller->deactivateDevice(d); },
        [&](CDeviceNode* d) { return controller->resetDevice(d); },
        [&](CDeviceNode* d) { return controller->setDeviceManaged(d); },
        [&](CDeviceNode* d) { return controller->setDeviceUnmanaged(d); },
        [&](CDeviceNode* d) { return controller->deleteDeviceNode(d); },
    };
    for (const auto& operation : operations)
        EXPECT_EQ(operation(nullptr), 0u);
    // Shows that the null calls used up no identifiers: if the first was 5, this one is 6 and not
    // 12.
    EXPECT_EQ(controller->setDeviceUnmanaged(l1), first + 1);
}

TEST_F(DeviceQueriesTest, ACreatedDeviceIsAnnouncedOnceItIsMirrored)
{
    connect();
    QList<CDeviceNode*> created;
    QObject::connect(controller, &CAbstractSystemController::deviceCreated, controller,
                     [&](CAbstractSystemController*, CDeviceNode* device) { created << device; });
    // Starts as true, so the check for false further down also fails if the handler below never
    // ran for L9.
    bool foundBeforeMirroring = true;
    // As the navigator does: the new node is mirrored when it is announced.
    QObject::connect(controller, &CAbstractSystemController::nodeCreated, controller,
                     [&](CAbstractSystemController* sender, QString name) {
                         if (name != "drv.Laser.L9")
                             return;
                         // Asks Kovlink for the handle and then the mirror for that handle. The
                         // lookup finds nothing yet and creates nothing. It is getNode() that
                         // mirrors the device, after which deviceCreated can carry the object.
                         const HDevice device = GetDevice(sender->getControllerHandle(), "L9");
                         foundBeforeMirroring = sender->getDeviceNode(device) != nullptr;
                         sender->getNode(name);
                     });
    QMap<uint, bool> finished;
    QObject::connect(controller, &CAbstractSystemController::operationFinished, controller,
                     [&](uint id, bool success) { finished.insert(id, success); });
    CReportRecorder recorder;

    const uint id = controller->createDeviceNode(QStringLiteral("Laser"), QStringLiteral("L9"));
    ASSERT_TRUE(waitUntil([&] { return finished.contains(id) && !created.isEmpty(); }));
    EXPECT_TRUE(finished.value(id));
    EXPECT_FALSE(foundBeforeMirroring);
    ASSERT_EQ(created.size(), 1);
    EXPECT_EQ(created[0]->getFullName(), "drv.Laser.L9");
    // The condition is never met, so this simply waits 300 ms, time in which a second announcement
    // would show up.
    waitUntil([] { return false; }, 300);
    EXPECT_EQ(created.size(), 1);

    // Unlike a null device, an empty driver name still leads to operationFinished, without
    // success, and to a report naming the parameter.
    const uint refused = controller->createDeviceNode(QString(), QStringLiteral("x"));
    ASSERT_TRUE(waitUntil([&] { return finished.contains(refused); }));
    EXPECT_FALSE(finished.value(refused));
    const QList<CReport> reports = recorder.reportsOf(CAL_ParameterValidationFailed);
    ASSERT_EQ(reports.size(), 1);
    EXPECT_EQ(reports[0].parameters.value("PARAM").toString(), "driverName");
}

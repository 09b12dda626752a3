// The mirror following the controller by itself: callback registration and
// wiring, the reactions to structure, value, PLC and job-line notifications.

#include "support/BridgeFixture.h"
#include "support/ControllerFixture.h"

#include "QorSim/JobCommands.h"
#include "QorSim/NodeTree.h"
#include "QorSim/StructureNotifications.h"
#include "TLV_CAL/callbacks/CallbackManager.h"
#include "TLV_CAL/controllers/AbstractSystemController.h"
#include "TLV_CAL/controllers/PLCState.h"
#include "TLV_CAL/controllers/QorSystemController.h"
#include "TLV_CAL/messages/CALMessageIds.h"
#include "TLV_CAL/nodes/AbstractNode.h"
#include "TLV_CAL/nodes/VariableNode.h"
#include "TestSupport/WaitBounds.h"

#include <QCoreApplication>
#include <QMap>
#include <QPointer>
#include <QSignalSpy>
#include <QThread>

#include <algorithm>

using namespace TLV_CAL;
using namespace TLV_CAL_Tests;

namespace {

// Starts each test with a connected controller whose node tree is fully mirrored. Tests change the
// simulated tree, send the matching notification and wait for the mirror and its signals to
// follow.
class LiveMirrorTest : public CControllerTest
{
protected:
    void SetUp() override
    {
        // The base class comes first, since connecting needs the simulator and the list it
        // provides.
        CControllerTest::SetUp();
        controller = connectedWithTree();
        ASSERT_TRUE(controller);
        // A copy of the handle of this connection. After a disconnect it still names the old
        // connection, which the first test uses to play a late delivery.
        handle = controller->getControllerHandle();
    }

    // What the controller announced, in order, as "<signal> <name>".
    void record(QStringList& log)
    {
        // The controller is also the context of the connections, so they end with it. The lambdas
        // keep a reference to the log, which has to outlive the notifications a test causes.
        auto* c = controller;
        QObject::connect(c, &CAbstractSystemController::nodeCreating, c,
                         [&log](CAbstractSystemController*, QString name) { log << "creating " + name; });
        QObject::connect(c, &CAbstractSystemController::nodeCreated, c,
                         [&log](CAbstractSystemController*, QString name) { log << "created " + name; });
        QObject::connect(c, &CAbstractSystemController::nodeDeleting, c,
                         [&log](CAbstractSystemController*, CAbstractNode* node) {
                             // The object still exists at this signal and can be asked for its
                             // path. By nodeDeleted it may be gone, so that signal carries a
                             // handle and the log shows a number.
                             log << "deleting " + node->getFullName();
                         });
        QObject::connect(c, &CAbstractSystemController::nodeDeleted, c,
                         [&log](CAbstractSystemController*, HNodeObject node) { log << "deleted " + QString::number(node); });
        QObject::connect(c, &CAbstractSystemController::nodeMoving, c,
                         [&log](CAbstractSystemController*, CAbstractNode* node, CAbstractNode*, CAbstractNode*, int,
                                int) { log << "moving " + node->getName(); });
        // Carries handles rather than nodes, because a moved node need not have a mirror object.
        QObject::connect(c, &CAbstractSystemController::nodeMoved, c,
                         [&log](CAbstractSystemController*, HNodeObject node, HNodeObject, HNodeObject, int, int) {
                             log << "moved " + QString::number(node);
                         });
    }

    // Asks Kovlink's cache and not the controller, so looking up a handle does not itself create a
    // mirror object. The tests for unmirrored nodes depend on that.
    HNodeObject nodeHandle(const char* path) { return GetNodeFromCache(handle, path); }

    CAbstractSystemController* controller = nullptr;
    HController handle = TLV_INVALID_HANDLE_VALUE;
};

// Exposes the registration steps of a real Qor controller.
class CExposedController : public CQorSystemController
{
public:
    explicit CExposedController(const QString& identifier) : CQorSystemController(identifier) {}
    using CAbstractSystemController::registerCallbacks;
    using CAbstractSystemController::unregisterCallbacks;
};

} // namespace

TEST_F(LiveMirrorTest, CallbacksAreRegisteredAtConnectAndUndoneAtDisconnect)
{
    // Recording starts before the disconnect, because the refusals of interest would come from
    // unregistering.
    CReportRecorder recorder;
    // A family that was never registered could not be unregistered silently.
    controller->disconnectDevice();
    EXPECT_TRUE(recorder.reportsOf(CAL_KovlinkFunctionCallFailed).isEmpty());

    // A late delivery for the old handle finds no slot of the controller.
    CCallbackManager* bridge = CCallbackManager::instance();
    // QObject::disconnect() serves as a query: it returns false if there was no such connection to
    // remove.
    EXPECT_FALSE(QObject::disconnect(bridge->getNodeNotificationsHandler(), &CNodeNotificationsHandler::nodeCreated,
                                     controller, &CAbstractSystemController::processNodeCreated));
    EXPECT_FALSE(QObject::disconnect(bridge->getNodeNotificationsHandler(),
                                     &CNodeNotificationsHandler::nodeValueChanged, controller,
                                     &CAbstractSystemController::processNodeValueChanged));
    // Emits the bridge's signal by hand with the old handle. If the slot were still connected,
    // nodeCreating could follow.
    QSignalSpy creating(controller, &CAbstractSystemController::nodeCreating);
    emit bridge->getNodeNotificationsHandler()->nodeCreated(handle, QStringLiteral("usr.vars.Late"));
    EXPECT_EQ(creating.count(), 0);

    // Connecting again must wire the slots anew. This time the query returns true, and in doing so
    // it removes the job-line connection for the rest of the test.
    ASSERT_TRUE(connectThreaded(controller));
    EXPECT_TRUE(QObject::disconnect(bridge->getJobLinesHandler(), &CJobLinesHandler::newJobLinesPacketReceived,
                                    controller, &CAbstractSystemController::processNewJobLinesPacket));
}

TEST_F(LiveMirrorTest, RefusedRegistrationsAreReportedByNameAndTheRestAreStillMade)
{
    // Created directly and not through the list, because the test calls its registration steps
    // itself.
    CExposedController exposed(sim.identifier());
    exposed.connectDevice(false);
    ASSERT_TRUE(waitUntil([&] { return exposed.getConnectionState() == Connected; }, TestSupport::WaitBoundMs));
    // Read before Kovlink drops the controller, as the handle is what names it in the call below.
    const HController gone = exposed.getControllerHandle();
    // Kovlink forgets the controller: every call for its handle is refused.
    DisconnectController(gone);

    // Made after the connect, so that it holds just the reports of the two calls below.
    CReportRecorder recorder;
    // With the handle gone, each registration is refused. Neither call may stop at its first
    // refusal, or the names would fall short of the expected count.
    exposed.registerCallbacks();
    exposed.unregisterCallbacks();
    QStringList names;
    for (const CReport& report : recorder.reportsOf(CAL_KovlinkFunctionCallFailed)) {
        // Each report has to name the controller whose registration was refused.
        EXPECT_EQ(report.sender, &exposed);
        names << report.parameters.value(QStringLiteral("NAME")).toString();
    }
    // 21 registrations followed by 21 unregistrations, in the order of the calls. Indices 0 to 20
    // are the first group and 21 to 41 the second, so 21 + 11 is the counterpart of index 11.
    ASSERT_EQ(names.size(), 42);
    EXPECT_EQ(names.at(0), "RegisterOnStartOfNodeCreatedRequest");
    EXPECT_EQ(names.at(6), "RegisterOnNodeWillBeDelteedGlobalRequest");
    EXPECT_EQ(names.at(11), "RegisterOnPLCChanged");
    EXPECT_EQ(names.at(20), "RegisterOnDevicePowerStateChanged");
    EXPECT_EQ(names.at(21 + 11), "UnregisterOnPLCChangedSingle");
    const QList<CReport> reports = recorder.reportsOf(CAL_KovlinkFunctionCallFailed);
    // The reports name the public operation that the step belongs to, even though the steps were
    // called directly here.
    EXPECT_EQ(reports.first().place, "TLV_CAL::CAbstractSystemController::connectDevice()");
    EXPECT_EQ(reports.last().place, "TLV_CAL::CAbstractSystemController::disconnectDevice()");
    exposed.disconnectDevice();
}

TEST_F(LiveMirrorTest, ACreationBatchIsAnnouncedNodeByNodeAndEndsWithAllCreated)
{
    QStringList log;
    record(log);
    // The parent has a mirror object, so its list of child handles can be checked before and after
    // the batch.
    CAbstractNode* vars = controller->findExistingNode(QStringLiteral("usr.vars"));
    ASSERT_TRUE(vars);
    const int before = vars->childNodeHandlesCount();
    // Changing the simulated tree tells nobody. The notification for all three nodes goes out as
    // one batch afterwards.
    for (const char* name : {"N1", "N2", "N3"})
        sim.nodes->tree().add("usr.vars", name, "VAR:INT32", QorSim::CSimValue::int32(1), 1);
    sim.nodes->notifyCreated({"usr.vars.N1", "usr.vars.N2", "usr.vars.N3"});
    // Two signals for each of the three nodes.
    ASSERT_TRUE(waitUntil([&] { return log.size() >= 6; }));

    // The created signals wait for the end of the batch: all three "creating" entries come before
    // the first "created".
    EXPECT_EQ(log, (QStringList{"creating usr.vars.N1", "creating usr.vars.N2", "creating usr.vars.N3",
                                "created usr.vars.N1", "created usr.vars.N2", "created usr.vars.N3"}));
    // The parent's list takes in the new handles even though the nodes themselves have no mirror
    // objects yet.
    EXPECT_EQ(vars->childNodeHandlesCount(), before + 3);
    for (const char* path : {"usr.vars.N1", "usr.vars.N2", "usr.vars.N3"}) {
        const HNodeObject node = nodeHandle(path);
        int index = -1;
        // Takes the position from Kovlink, so the check is that the mirror keeps its children in
        // Kovlink's order. A return value of 0 means success.
        ASSERT_EQ(GetNodeIndex(handle, node, &index), 0);
        EXPECT_EQ(vars->childNodeHandlesIndexOf(node), index) << path;
        // Mirrored only when somebody asks.
        EXPECT_FALSE(controller->findExistingNode(node)) << path;
    }

    // Below a parent that has no mirror object: only the signals.
    log.clear();
    // Fresh is announced but nobody asks for it, so it stays unmirrored. That makes it the parent
    // without an object when X is created below it.
    sim.nodes->tree().add("usr.vars", "Fresh", "VAR:SET");
    sim.nodes->notifyCreated({"usr.vars.Fresh"});
    sim.nodes->tree().add("usr.vars.Fresh", "X", "VAR:INT32");
    sim.nodes->notifyCreated({"usr.vars.Fresh.X"});
    ASSERT_TRUE(waitUntil([&] { return log.size() >= 4; }));
    // Skips the first two entries, which belong to Fresh itself.
    EXPECT_EQ(log.mid(2), (QStringList{"creating usr.vars.Fresh.X", "created usr.vars.Fresh.X"}));
    EXPECT_FALSE(controller->findExistingNode(QStringLiteral("usr.vars.Fresh")));
    EXPECT_FALSE(controller->findExistingNode(QStringLiteral("usr.vars.Fresh.X")));
}

TEST_F(LiveMirrorTest, DeletedNodesLeaveTheMirrorAndAreAnnouncedAtTheBatchEnd)
{
    QStringList log;
    record(log);
    // A QPointer turns null when its object is destroyed, which lets the test wait for the end of
    // the node without touching it.
    QPointer<CAbstractNode> int32 = controller->findExistingNode(QStringLiteral("usr.vars.Int32"));
    ASSERT_TRUE(int32);
    // Read now, since the object can no longer be asked once it has been deleted.
    const HNodeObject node = int32->getNodeHandle();
    CAbstractNode* vars = int32->parentNode();

    sim.nodes->notifyDeleted({"usr.vars.Int32"});
    // The signals and the destruction of the object are separate events, so both are waited for.
    ASSERT_TRUE(waitUntil([&] { return log.size() >= 2 && !int32; }));
    EXPECT_EQ(log, (QStringList{"deleting usr.vars.Int32", "deleted " + QString::number(node)}));
    EXPECT_FALSE(vars->childNodeHandlesContains(node));

    // An unmirrored node deleted: its mirrored parent's list follows, no signal.
    log.clear();
    sim.nodes->tree().add("usr.vars", "Loose", "VAR:INT32");
    sim.nodes->notifyCreated({"usr.vars.Loose"});
    ASSERT_TRUE(waitUntil([&] { return log.size() >= 2; }));
    const HNodeObject loose = nodeHandle("usr.vars.Loose");
    ASSERT_TRUE(vars->childNodeHandlesContains(loose));
    sim.nodes->notifyDeleted({"usr.vars.Loose"});
    // No signal is due for this deletion, so the parent's list is what the test watches.
    ASSERT_TRUE(waitUntil([&] { return !vars->childNodeHandlesContains(loose); }));
    // Still the two entries from creating Loose: the deletion added none.
    EXPECT_EQ(log.size(), 2);
}

TEST_F(LiveMirrorTest, ADeletedSubtreeAnnouncesEachMirroredDescendantDeepestFirst)
{
    // The root and four descendants, each of which must have a mirror object when the test starts.
    const QStringList paths{"usr.job.J1", "usr.job.J1.Rect", "usr.job.J1.Rect.Width", "usr.job.J1.Label",
                            "usr.job.J1.Label.Content"};
    // nodeDeleted delivers a handle, by which time the object cannot be asked for its path. This
    // map turns the handle back into one.
    QMap<HNodeObject, QString> pathOf;
    QList<QPointer<CAbstractNode>> objects;
    for (const QString& path : paths) {
        CAbstractNode* node = controller->findExistingNode(path);
        ASSERT_TRUE(node) << path.toStdString();
        pathOf.insert(node->getNodeHandle(), path);
        objects << node;
    }

    // A view holding a descendant lets go when it is announced, before the
    // object tells its own end.
    CAbstractNode* held = controller->findExistingNode(QStringLiteral("usr.job.J1.Rect.Width"));
    // Starts as true, so the test also fails if nodeDestroying is never emitted. The lambda
    // records whether the view still held the node at that moment.
    bool heldAtItsEnd = true;
    QObject::connect(held, &CAbstractNode::nodeDestroying, controller, [&] { heldAtItsEnd = held != nullptr; });
    QStringList log;
    // Plays the view: it drops its pointer while the object is still valid.
    QObject::connect(controller, &CAbstractSystemController::nodeDeleting, controller,
                     [&](CAbstractSystemController*, CAbstractNode* node) {
                         if (node == held)
                             held = nullptr;
                         log << "deleting " + node->getFullName();
                     });
    QObject::connect(controller, &CAbstractSystemController::nodeDeleted, controller,
                     [&](CAbstractSystemController*, HNodeObject node) { log << "deleted " + pathOf.value(node); });

    // Kovlink announces only the root.
    sim.nodes->notifyDeleted({"usr.job.J1"});
    // Waits for the root's last signal and for the destruction of all five objects, whichever is
    // later.
    ASSERT_TRUE(waitUntil([&] {
        return log.contains("deleted usr.job.J1")
               && std::none_of(objects.begin(), objects.end(), [](const QPointer<CAbstractNode>& o) { return o; });
    }));
    EXPECT_FALSE(heldAtItsEnd);
    EXPECT_EQ(held, nullptr);

    // The root first, each descendant whole and deepest first, the root's
    // end with the batch.
    ASSERT_EQ(log.size(), 2 * paths.size()) << log.join(", ").toStdString();
    EXPECT_EQ(log.first(), "deleting usr.job.J1");
    EXPECT_EQ(log.last(), "deleted usr.job.J1");
    QStringList order;
    // Walks the entries between the root's two, in pairs. With ten entries i takes the values 1,
    // 3, 5 and 7, one for each descendant.
    for (int i = 1; i + 2 < log.size(); i += 2) {
        ASSERT_TRUE(log[i].startsWith("deleting ")) << log[i].toStdString();
        const QString path = log[i].mid(int(strlen("deleting ")));
        EXPECT_EQ(log[i + 1], "deleted " + path);
        order << path;
    }
    // A descendant's parent must come later in the order, as Rect does after Width. A parent
    // missing from the order gives -1 and fails too. Direct children of the root are exempt,
    // because the root is not in this list yet.
    for (int i = 0; i < order.size(); ++i) {
        const QString parent = order[i].left(order[i].lastIndexOf('.'));
        EXPECT_TRUE(parent == "usr.job.J1" || order.indexOf(parent) > i) << order[i].toStdString();
    }
    order << "usr.job.J1";
    // Sorted before comparing, because siblings such as Rect and Label may go in either order.
    // What counts is that each path occurs exactly once.
    QStringList sorted = order;
    sorted.sort();
    QStringList expected = paths;
    expected.sort();
    EXPECT_EQ(sorted, expected);
    for (const QString& path : paths)
        EXPECT_EQ(controller->findExistingNode(path), nullptr) << path.toStdString();
    // Tearing the mirror down walks only live parents.
    controller->disconnectDevice();
    EXPECT_EQ(controller->getConnectionState(), Disconnected);
}

TEST_F(LiveMirrorTest, AWillBeDeletedSubtreeGoesChildrenFirstWithoutDeletedSignals)
{
    QStringList log;
    record(log);
    // Both ends of the subtree are watched: the announced root and a node three levels below it.
    QPointer<CAbstractNode> jobs = controller->findExistingNode(QStringLiteral("usr.job"));
    QPointer<CAbstractNode> width = controller->findExistingNode(QStringLiteral("usr.job.J1.Rect.Width"));
    ASSERT_TRUE(jobs && width);
    // Shows that the controller refers to this node beforehand, which gives the check for null at
    // the end its meaning.
    ASSERT_EQ(controller->getSubNode_UsrJob(), jobs);

    sim.nodes->notifyWillBeDeleted("usr.job");
    ASSERT_TRUE(waitUntil([&] { return !jobs && !width; }));
    // Gives late signals another 100 ms to reach the log, so that the exact count below would
    // catch them.
    waitUntil([] { return false; }, 100);

    // usr.job, two jobs with Rect, Width, Label and Content each: one
    // announcement per object, every child before its parent.
    ASSERT_EQ(log.size(), 11) << log.join(", ").toStdString();
    for (int i = 0; i < log.size(); ++i) {
        ASSERT_TRUE(log[i].startsWith("deleting usr.job")) << log[i].toStdString();
        const QString path = log[i].mid(int(strlen("deleting ")));
        // Finds the parent's entry, which must have a higher index than the child's. The root is
        // exempt, since its own parent is not being deleted.
        const int parent = log.indexOf("deleting " + path.left(path.lastIndexOf('.')));
        EXPECT_TRUE(path == "usr.job" || parent > i) << path.toStdString();
    }
    EXPECT_EQ(log.last(), "deleting usr.job");
    // No reference of the controller outlives its node.
    EXPECT_EQ(controller->getSubNode_UsrJob(), nullptr);
}

TEST_F(LiveMirrorTest, MovesReparentMirroredNodesAndEditChildListsOfOthers)
{
    QStringList log;
    record(log);
    CAbstractNode* vars = controller->findExistingNode(QStringLiteral("usr.vars"));
    CAbstractNode* set = controller->findExistingNode(QStringLiteral("usr.vars.Set"));
    CAbstractNode* real = controller->findExistingNode(QStringLiteral("usr.vars.Real32"));
    ASSERT_TRUE(vars && set && real);

    // Takes the old path, the new path and the index under the new parent.
    sim.nodes->notifyMoved("usr.vars.Real32", "usr.vars.Set.Real32", 0);
    ASSERT_TRUE(waitUntil([&] { return log.size() >= 2; }));
    // A mirrored node is announced before and after its move.
    EXPECT_EQ(log, (QStringList{"moving Real32", "moved " + QString::number(real->getNodeHandle())}));
    // The object itself was moved to the new parent, so pointers to it stay valid. The moving flag
    // must be cleared again by then.
    EXPECT_EQ(real->parentNode(), set);
    EXPECT_FALSE(real->isMoving());

    log.clear();
    // Announced but not asked for, so Loose has a handle in its parent's list and no mirror
    // object.
    sim.nodes->tree().add("usr.vars", "Loose", "VAR:INT32");
    sim.nodes->notifyCreated({"usr.vars.Loose"});
    ASSERT_TRUE(waitUntil([&] { return log.size() >= 2; }));
    const HNodeObject loose = nodeHandle("usr.vars.Loose");
    sim.nodes->notifyMoved("usr.vars.Loose", "usr.vars.Set.Loose", 0);
    ASSERT_TRUE(waitUntil([&] { return log.size() >= 3; }));
    // nodeMoving needs a node object to pass on and is left out here, while nodeMoved gets by with
    // the handle. The two skipped entries come from the creation.
    EXPECT_EQ(log.mid(2), (QStringList{"moved " + QString::number(loose)}));
    // The handle passes from one child list to the other, and the move does not cause the node to
    // be mirrored.
    EXPECT_FALSE(vars->childNodeHandlesContains(loose));
    EXPECT_TRUE(set->childNodeHandlesContains(loose));
    EXPECT_FALSE(controller->findExistingNode(loose));
}

TEST_F(LiveMirrorTest, ARenameIsReadBack)
{
    CAbstractNode* node = controller->findExistingNode(QStringLiteral("usr.vars.Int64"));
    ASSERT_TRUE(node);
    QSignalSpy renamed(controller, &CAbstractSystemController::nodeRenamed);
    // The node is named by its identifier in the simulated tree, looked up under the old path.
    sim.nodes->notifyRenamed(sim.nodes->tree().idOf("usr.vars.Int64"), "Big");
    ASSERT_TRUE(waitUntil([&] { return renamed.count() == 1; }));
    // The same object carries the new name, so a rename does not replace the mirror node.
    EXPECT_EQ(renamed.at(0).at(1).value<CAbstractNode*>(), node);
    EXPECT_EQ(node->getName(), "Big");
}

TEST_F(LiveMirrorTest, TheControllersOwnOperationsComeBackAsNotifications)
{
    // Makes the simulator answer structure commands with notifications. Without it the waits below
    // would have nothing to wait for.
    QorSim::installStructureNotifications(sim.simulator, sim.nodes);
    QStringList log;
    record(log);
    // The shared log has no entry for renames, so this test adds one.
    QObject::connect(controller, &CAbstractSystemController::nodeRenamed, controller,
                     [&log](CAbstractSystemController*, CAbstractNode* node) { log << "renamed " + node->getName(); });
    CAbstractNode* real = controller->findExistingNode(QStringLiteral("usr.vars.Real64"));
    CAbstractNode* set = controller->findExistingNode(QStringLiteral("usr.vars.Set"));
    QPointer<CAbstractNode> text = controller->findExistingNode(QStringLiteral("usr.vars.Text"));
    ASSERT_TRUE(real && set && text);
    // The "deleted" entry shows the handle, which must be read while the node still exists.
    const HNodeObject textHandle = text->getNodeHandle();

    // Each operation returns a nonzero identifier at once and takes effect through a later
    // notification. Waiting for that before the next call fixes the order in the log.
    ASSERT_NE(controller->renameNode(real->getNodeHandle(), QStringLiteral("Double")), 0u);
    ASSERT_TRUE(waitUntil([&] { return log.contains("renamed Double"); }));
    // The node is logged as "Double" from here on, so the rename must have reached the mirror
    // first.
    ASSERT_NE(controller->moveSubtree(real, set, 0), 0u);
    ASSERT_TRUE(waitUntil([&] { return real->parentNode() == set; }));
    ASSERT_NE(controller->deleteNode(text), 0u);
    ASSERT_TRUE(waitUntil([&] { return !text && log.contains("deleted " + QString::number(textHandle)); }));
    // Kovlink may re-announce the moved node's name; the order of the rest holds.
    log.removeAll("renamed Double");
    // Joined into one string so that a mismatch prints as readable text.
    EXPECT_EQ(log.join(", ").toStdString(),
              QStringList({"moving Double", "moved " + QString::number(real->getNodeHandle()), "deleting usr.vars.Text",
                           "deleted " + QString::number(textHandle)})
                  .join(", ")
                  .toStdString());
}

TEST_F(LiveMirrorTest, ValuesAndPlcWordsReachOnlyTheirOwnControllerOnTheGuiThread)
{
    // A second simulator with the same paths, to tell apart deliveries that are sorted by
    // controller from those sorted by path alone.
    CSimulatedController second;
    ASSERT_TRUE(second.simulator.start());
    CAbstractSystemController* other = addController(second.identifier());
    ASSERT_TRUE(other && connectThreaded(other));
    // The second tree must be complete too, or its value change might find no mirrored variable to
    // report.
    ASSERT_TRUE(waitUntil([other] { return other->createNodeTreeIsFinished(); }, TestSupport::WaitBoundMs));

    auto* variable = qobject_cast<CVariableNode*>(controller->findExistingNode(QStringLiteral("usr.vars.Int32")));
    ASSERT_TRUE(variable);
    QStringList order;
    // Stays false once a single delivery has come on another thread.
    bool onGuiThread = true;
    QObject::connect(variable, &CVariableNode::nodeValueChanged, controller, [&](QObject*) {
        order << "node";
        onGuiThread = onGuiThread && QThread::currentThread() == qApp->thread();
    });
    QObject::connect(controller, &CAbstractSystemController::nodeValueChanged, controller,
                     [&](CAbstractSystemController* sender, CVariableNode* changed) {
                         // Anything but the expected sender and variable is logged as "other",
                         // which would break the comparison below.
                         order << (sender == controller && changed == variable ? "controller" : "other");
                         onGuiThread = onGuiThread && QThread::currentThread() == qApp->thread();
                     });
    QSignalSpy otherValues(other, &CAbstractSystemController::nodeValueChanged);

    // The same path changes on the second controller first: nothing here.
    const TLV_Kovlink::TOBJ_INT32 value(77);
    // Once the second controller has signalled, a delivery to the wrong one would have left an
    // extra entry in the order.
    second.nodes->notifyModified("usr.vars.Int32", &value);
    ASSERT_TRUE(waitUntil([&] { return otherValues.count() == 1; }));
    sim.nodes->notifyModified("usr.vars.Int32", &value);
    ASSERT_TRUE(waitUntil([&] { return order.size() >= 2; }));
    // The variable announces its new value first, then the controller, with one signal from each.
    EXPECT_EQ(order, (QStringList{"node", "controller"}));
    EXPECT_TRUE(onGuiThread);

    QSignalSpy plcHere(controller, &CAbstractSystemController::plcStateChanged);
    QSignalSpy plcThere(other, &CAbstractSystemController::plcStateChanged);
    second.nodes->sendPlcState(0, 0x5);
    ASSERT_TRUE(waitUntil([&] { return plcThere.count() == 1; }));
    // An absent signal cannot be waited for, so 50 ms are allowed for a stray one before the count
    // is checked.
    waitUntil([] { return false; }, 50);
    EXPECT_EQ(plcHere.count(), 0);
    // The word that was sent is also kept in the state object of the controller that received it.
    EXPECT_EQ(other->getPLCState()->getState(), 0x5u);
}

TEST_F(LiveMirrorTest, SelectedNodeBoardNameAndJobLinesBecomeControllerSignals)
{
    QSignalSpy selected(controller, &CAbstractSystemController::selectedNodeChanged);
    QSignalSpy named(controller, &CAbstractSystemController::controllerNameChanged);
    // The new value is a path in text form. The controller resolves it, so the signal carries the
    // mirrored node and not the string.
    const TLV_Kovlink::TOBJ_STRING job("usr.job.J1");
    sim.nodes->notifyModified("stat.job.SelectedNode", &job);
    const TLV_Kovlink::TOBJ_STRING board("Bench 7");
    // The board name is part of the controller's display name, which is why its change comes out
    // as controllerNameChanged.
    sim.nodes->notifyModified("sys.BoardName", &board);
    // Both changes have to arrive, exactly once each.
    ASSERT_TRUE(waitUntil([&] { return selected.count() == 1 && named.count() == 1; }));
    EXPECT_EQ(selected.at(0).at(1).value<CAbstractNode*>(), controller->findExistingNode(QStringLiteral("usr.job.J1")));

    // Supplies the lines that the simulator returns for the request below.
    sim.commands.jobs->setLines({0x0102, 0x0304}, 1);
    QSignalSpy packets(controller, &CAbstractSystemController::newJobLinesPacket);
    const HNodeObject j1 = nodeHandle("usr.job.J1");
    // The return value 0 says just that the request was accepted. The lines arrive later as
    // packets, so the spy has to be attached before this call.
    ASSERT_EQ(GetJobLines(handle, j1, 0, 9), 0);
    ASSERT_TRUE(waitUntil([&] { return packets.count() > 0; }));
    // The packet names its job by the mirrored node, and the 9 passed with the request comes back
    // in it, which ties an answer to its request.
    EXPECT_EQ(packets.at(0).at(1).value<CAbstractNode*>(), controller->findExistingNode(j1));
    EXPECT_EQ(packets.at(0).at(2).toUInt(), 9u);
}

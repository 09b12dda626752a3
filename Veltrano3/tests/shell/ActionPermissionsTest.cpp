// The permission records of controllers, devices, nodes, pens, the clipboard,
// arranging and tree views, over nodes served by the simulator.
#include "support/BridgeFixture.h"
#include "support/ControllerFixture.h"
#include "support/PluginHome.h"
#include "support/StartupScenario.h"

#include "QorSim/JobCommands.h"
#include "QorSim/NodeTree.h"
#include "QorSim/PlcStateCommands.h"
#include "TLV_CAL/controllers/QorSystemController.h"
#include "TLV_CAL/controllers/SystemControllerList.h"
#include "TLV_CAL/nodes/AbstractNode.h"
#include "Veltrano3/docks/DockWidgetView.h"
#include "Veltrano3/interfaces/IClipboardPermissions.h"
#include "Veltrano3/interfaces/INavigatorFilter.h"
#include "Veltrano3/interfaces/ITreeNodeStateByNodeHandle.h"
#include "Veltrano3/mainwindow/MainWindow.h"
#include "Veltrano3/plugins/PluginManager.h"
#include "Veltrano3/shell/ContextManager.h"
#include "Veltrano3/shell/VeltranoLifetimeManager.h"
#include "TestSupport/WaitBounds.h"

#include <QSet>
#include <QWidget>

#include <gtest/gtest.h>

#include <iterator>
#include <memory>

using Manager = CVeltranoLifetimeManager;
using QorSim::CSimValue;
using StartupScenario::shutDown;
using TLV_CAL::CAbstractNode;
using TLV_CAL::CAbstractSystemController;

namespace {

// A record as a row of 0 and 1, in field order.
template <typename Record>
std::string bits(const Record& record)
{
    static_assert(sizeof(Record) % sizeof(bool) == 0, "records hold bools only");
    // Reads the record as an array of bool, so character i stands for the i-th declared field. A
    // field added or moved in a record shifts the expected rows of this scenario.
    const auto* fields = reinterpret_cast<const bool*>(&record);
    std::string row;
    // The row is as long as the record, so a field added at the end also breaks the comparison
    // instead of going unnoticed.
    for (size_t i = 0; i < sizeof(Record) / sizeof(bool); ++i)
        row += fields[i] ? '1' : '0';
    return row;
}

// A controller in whatever connection state the test sets.
class CStatedController : public TLV_CAL::CQorSystemController
{
public:
    // The using declaration below makes the inherited setter callable from the scenario, which can
    // then hold a state such as Connecting for as long as a check needs it.
    explicit CStatedController(const QString& identifier) : CQorSystemController(identifier) { }
    using CAbstractSystemController::setConnectionState;
};

// A view whose clipboard and tree answers the test sets.
class CPermissionsView : public QWidget, public IClipboardPermissions, public ITreeNodeStateByNodeHandle
{
    Q_OBJECT
    Q_INTERFACES(IClipboardPermissions ITreeNodeStateByNodeHandle)
public:
    bool canCut() override { return cut; }
    bool canCopy() override { return copy; }
    bool canPaste() override { return paste; }
    // asked() has to stand left of the &&. It returns true, so the flag decides the answer; with
    // the operands swapped, a false flag would skip the recording of the handle.
    bool hasChildren(HNodeObject handle) override { return asked(handle) && children; }
    bool hasExpandedChildWithChildren(HNodeObject handle) override { return asked(handle) && expandedChild; }
    bool isExpanded(HNodeObject handle) override { return asked(handle) && expanded; }
    bool isSubtreeExpanded(HNodeObject handle) override { return asked(handle) && subtreeExpanded; }

    bool cut = false, copy = false, paste = false;
    bool children = false, expandedChild = false, expanded = false, subtreeExpanded = false;
    // A set, because one tree state may put several questions about the same node. The comparison
    // then tells which nodes were asked about, not how often.
    QSet<HNodeObject> askedHandles;

private:
    bool asked(HNodeObject handle)
    {
        askedHandles.insert(handle);
        return true;
    }
};

} // namespace

// The environment tells the scenario how the program was started:
// RESTRICTED set means with "controller" on the command line and a navigator
// filter that hides the arranged job's children.
STARTUP_SCENARIO(ActionPermissions)
{
    // The presence of the variable decides, not its value.
    const bool restricted = qEnvironmentVariableIsSet("RESTRICTED");
    TLV_CAL_Tests::CSimulatedController sim;
    QorSim::CNodeTree& tree = sim.nodes->tree();
    tree.loadDeviceFixture();
    tree.loadFolderFixture();
    // Makes L1 the active device of the device table below, where it can be deactivated but not
    // deleted.
    tree.setValue("drv.Laser1.L1.states.activation.currentState", CSimValue::string("active"));
    // The known types are read first and written back with one more, so those of the simulator
    // stay. A job node keeps its sub type when it is listed here, and the filter of the restricted
    // run goes by "JOB:Rectangle".
    std::vector<std::string> types = sim.commands.jobs->jobNodeTypes(0);
    types.push_back("Rectangle");
    sim.commands.jobs->setJobNodeTypes(0, types);
    // A visible node beside one the filter hides: moving it would pass a row nobody sees.
    tree.add("usr.job", "Mix", "JOB:Job");
    tree.addUnnamedSet("usr.job.Mix");
    tree.add("usr.job.Mix", "T", "JOB:Text");
    tree.add("usr.job.Mix", "R", "JOB:Rectangle");
    // Four equal children give a first, a middle and a last place to ask about. As rectangles they
    // are also hidden together in the restricted run.
    tree.add("usr.job", "Arr", "JOB:Job");
    tree.addUnnamedSet("usr.job.Arr");
    for (const char* child : {"R0", "R1", "R2", "R3"})
        tree.add("usr.job.Arr", child, "JOB:Rectangle");
    // The tree is complete before the simulator starts, so the controller connected later finds
    // every node in its first reading.
    ASSERT_TRUE(sim.simulator.start()) << sim.simulator.errorText();

    Manager* manager = Manager::instance();
    manager->initPrepare();
    if (restricted) {
        // If several plug-ins offer the interface, the last one found is used.
        QObject* filter = nullptr;
        if (CPluginManager* plugins = Manager::getPluginManager())
            for (QObject* plugin : plugins->getPlugins())
                if (qobject_cast<INavigatorFilter*>(plugin))
                    filter = plugin;
        // Without a filter the restricted run would go on with every node visible and fail later
        // with a misleading row.
        ASSERT_TRUE(filter);
        filter->setProperty("hiddenNodeClassNames", QStringList{QStringLiteral("JOB:Rectangle")});
        // The navigator reads the lists again when the filter announces a change.
        ASSERT_TRUE(QMetaObject::invokeMethod(filter, "announceChange"));
    }
    TLV_CAL::CSystemControllerList* list = Manager::getSystemControllerList();
    // The arrange checks depend on places in the list, so entries left by the startup have to go
    // first.
    list->clear();
    list->add(sim.identifier());
    // The second and third controllers are never connected here. They serve as the disconnected
    // case and as neighbours in the list.
    list->add(QStringLiteral("QOR#127.0.0.1:7"));
    list->add(QStringLiteral("QOR#127.0.0.1:8"));
    ASSERT_EQ(list->count(), 3);
    CAbstractSystemController* a = list->at(0);
    CAbstractSystemController* b = list->at(1);
    CAbstractSystemController* c = list->at(2);
    ASSERT_TRUE(TLV_CAL_Tests::connectWithTree(a));
    // A missing node is reported with its path at the place of the lookup, and the null pointer is
    // still returned.
    const auto node = [a](const char* path) {
        CAbstractNode* found = a->getNode(QString::fromLatin1(path));
        EXPECT_NE(found, nullptr) << path;
        return found;
    };

    // ------------------------------------------------------ controllers
    CStatedController connecting(QStringLiteral("QOR#127.0.0.1:5"));
    connecting.setConnectionState(TLV_CAL::Connecting);
    CStatedController disconnecting(QStringLiteral("QOR#127.0.0.1:6"));
    disconnecting.setConnectionState(TLV_CAL::Disconnecting);
    // canAdd, canRemove, canConnect, canDisconnect, canManage.., hasController, canSave.., canView..
    struct ControllerCase
    {
        const char* what;
        CAbstractSystemController* controller;
        bool jobActive;
        std::string expected;
    };
    // Read by field order, "11100100" for the disconnected controller means add, remove, connect
    // and hasController. An active job takes one field from the connected one: "10011111" becomes
    // "10010111", with canManage off.
    const ControllerCase controllers[] = {
        {"disconnected", b, false, "11100100"},      {"connecting", &connecting, false, "10000100"},
        {"disconnecting", &disconnecting, false, "10000100"}, {"connected", a, false, "10011111"},
        {"connected, job active", a, true, "10010111"}, {"none", nullptr, false, "10000000"},
    };
    for (const ControllerCase& testCase : controllers) {
        // The job state reaches the controller through the connection some time after it is sent,
        // so the check waits until the controller reports it.
        if (testCase.controller == a) {
            sim.nodes->sendPlcState(0, testCase.jobActive ? QorSim::CPlcStateCommands::kJobActive : 0);
            ASSERT_TRUE(TLV_CAL_Tests::waitUntil([&] { return a->isJobActive() == testCase.jobActive; },
                TestSupport::WaitBoundMs));
        }
        std::string expected = testCase.expected;
        // A controller named on the command line takes away adding and removing, the first two
        // fields. The disconnected row "11100100" becomes "00100100".
        if (restricted)
            expected[0] = expected[1] = '0';
        EXPECT_EQ(bits(manager->getControllerPermissions(testCase.controller)), expected) << testCase.what;
    }
    // By pointer the same controller gives "11100100". The overload taking a handle has nothing to
    // look up and answers with zeros, canAdd included.
    EXPECT_EQ(bits(manager->getControllerPermissions(b->getControllerHandle())), std::string(8, '0'))
        << "a disconnected controller has no handle";
    // The job announced for the last connected case is still active, since the case without a
    // controller sends nothing. That is why canManage is off here.
    EXPECT_EQ(bits(manager->getControllerPermissions(a->getControllerHandle())), restricted ? "00010111" : "10010111");
    EXPECT_EQ(bits(manager->getControllerPermissions(HController(TLV_INVALID_HANDLE_VALUE))), std::string(8, '0'));

    // ------------------------------------------------------------ arrange
    // Controllers by their place in the list; nodes of level 0 as their owner.
    EXPECT_EQ(bits(manager->getArrangePermissions(b)), "1111");
    EXPECT_EQ(bits(manager->getArrangePermissions(a)), "0011");
    EXPECT_EQ(bits(manager->getArrangePermissions(c)), "1100");
    EXPECT_EQ(bits(manager->getArrangePermissions(a->getRootNode())), "0011");
    // A valid controller with an invalid node handle means the controller itself, so the answer is
    // that of its place in the list.
    EXPECT_EQ(bits(manager->getArrangePermissions(a->getControllerHandle(), TLV_INVALID_HANDLE_VALUE)), "0011");
    // Job nodes by their place among the visible children (the unnamed set is not one).
    // Only a node the filter shows is held back by hidden siblings; hidden
    // nodes have no row to move past.
    const std::pair<const char*, std::string> jobNodes[] = {
        {"usr.job.Arr.R0", "0011"}, {"usr.job.Arr.R1", "1111"}, {"usr.job.Arr.R3", "1100"},
        {"usr.job.Arr", "1100"},    {"usr.vars.Int32", "0000"}, {"usr.job.Mix.T", "0011"},
    };
    for (const auto& [path, expected] : jobNodes) {
        // QByteArray compares the text; two const char pointers would compare their addresses. T
        // has the hidden R as its sibling in the restricted run, so its "0011" becomes "0000",
        // while the hidden rectangles of Arr keep their rows.
        const bool hiddenSiblings = restricted && QByteArray(path) == "usr.job.Mix.T";
        EXPECT_EQ(bits(manager->getArrangePermissions(node(path))), hiddenSiblings ? "0000" : expected) << path;
    }
    EXPECT_EQ(bits(manager->getArrangePermissions(a->getControllerHandle(), node("usr.job.Arr.R1")->getNodeHandle())),
              "1111");
    EXPECT_EQ(bits(manager->getArrangePermissions(HController(TLV_INVALID_HANDLE_VALUE), TLV_INVALID_HANDLE_VALUE)),
              "0000");
    // The restricted run differs in the checks so far and ends here. It needs its own shutDown()
    // because the return skips the one at the end.
    if (restricted) {
        shutDown();
        return;
    }
    // With both neighbours gone, the one controller left has no place to move to. The pointer b is
    // not used again until it is fetched anew for the wizard checks.
    list->remove(c);
    list->remove(b);
    EXPECT_EQ(bits(manager->getArrangePermissions(a)), "0000");

    // ------------------------------------------------------------ devices
    // isDevicesNode, isDevice, hasController, canDelete, canActivate,
    // canDeactivate, canSetManaged, canSetUnmanaged, canReset
    const std::pair<const char*, std::string> devices[] = {
        {"dev", "101000000"},
        {"drv.Laser1.L1", "011001101"}, // active, modifiable, resettable
        {"drv.Laser1.L2", "011110100"}, // inactive, modifiable
        {"drv.Laser1", "001000000"},
    };
    for (const auto& [path, expected] : devices) {
        EXPECT_EQ(bits(manager->getDevicePermissions(node(path))), expected) << path;
        // The overload taking handles must lead to the same record as the one taking the node.
        EXPECT_EQ(bits(manager->getDevicePermissions(a->getControllerHandle(), node(path)->getNodeHandle())), expected)
            << path;
    }
    // The cast names the node overload. Without a node even hasController is off, though every
    // node in the table has it on.
    EXPECT_EQ(bits(manager->getDevicePermissions(static_cast<CAbstractNode*>(nullptr))), std::string(9, '0'));
    EXPECT_EQ(bits(manager->getDevicePermissions(a->getControllerHandle(), TLV_INVALID_HANDLE_VALUE)),
              std::string(9, '0'));

    // -------------------------------------------------------------- nodes
    // canCreate, canDelete, canRename, canEditValue, canToggleSelection,
    // canCopyValue, canCopyName, canCopyPath, isConnectedRootNode,
    // canShowInVectorEditor, canShowInNodeProperties, canShowInInspector
    CAbstractNode* unnamed = node("usr.job.Arr.R0")->parentNode()->childNodesAt(0);
    ASSERT_NE(unnamed, nullptr);
    ASSERT_TRUE(unnamed->getName().isEmpty());
    // Int32 "111101110011" and Bin "111000110011" differ in canEditValue and canCopyValue. The
    // unnamed set cannot have its name copied, but its path can.
    const std::pair<CAbstractNode*, std::string> nodes[] = {
        {node("dev"), "000000000011"},
        {node("drv.Laser1.L1"), "000000000011"},
        {node("usr.vars.Set"), "111000110011"},
        {node("usr.vars.Bin"), "111000110011"},
        {node("usr.vars.Int32"), "111101110011"},
        {unnamed, "111000010111"},
        // The root stays, whatever the controller allows.
        {a->getRootNode(), "100000011011"},
        {node("usr.job.Arr"), "111010110111"},
    };
    // Keeps the rows by index into nodes. The wizard checks at the end derive their expected rows
    // from them, so the order of nodes must not change in between.
    std::vector<std::string> unguarded;
    for (const auto& [subject, expected] : nodes) {
        unguarded.push_back(bits(manager->getNodePermissions(subject)));
        EXPECT_EQ(unguarded.back(), expected) << subject->getFullName().toStdString();
        EXPECT_EQ(bits(manager->getNodePermissions(a->getControllerHandle(), subject->getNodeHandle())),
                  unguarded.back());
    }
    EXPECT_EQ(bits(manager->getNodePermissions(static_cast<CAbstractNode*>(nullptr))), std::string(12, '0'));
    // A valid node handle does not help when the controller handle is invalid.
    EXPECT_EQ(bits(manager->getNodePermissions(HController(TLV_INVALID_HANDLE_VALUE), unnamed->getNodeHandle())),
              std::string(12, '0'));

    // --------------------------------------------------------------- pens
    // isPenContainer, canDeletePen, canCreatePenSection, canDeletePenSection
    const std::pair<const char*, std::string> pens[] = {
        {"usr.pens", "1000"},
        {"usr.pens.Pen0", "0110"},
        {"usr.pens.Pen0.Section", "0001"},
        {"usr.vars.Int32", "0000"},
    };
    for (const auto& [path, expected] : pens)
        EXPECT_EQ(bits(manager->getPenPermissions(node(path))), expected) << path;
    EXPECT_EQ(bits(manager->getPenPermissions(static_cast<CAbstractNode*>(nullptr))), "0000");

    // ------------------------------------------ clipboard and tree state
    CContextManager* contexts = Manager::getContextManager();
    auto* view = new CPermissionsView;
    // Copy stays off, so the expected "1010" also shows that the fields are not mixed up.
    view->cut = view->paste = true;
    CDockWidgetView dock;
    dock.setView(view);
    const HController handleA = a->getControllerHandle();
    const HNodeObject int32 = node("usr.vars.Int32")->getNodeHandle();
    EXPECT_EQ(bits(manager->getClipboardPermissions(handleA, int32)), "0000") << "no view";
    // The context is the dock, but the answers come from the view inside it.
    contexts->setViewContext(&dock);
    EXPECT_EQ(bits(manager->getClipboardPermissions(handleA, int32)), "1010");
    // Without a node nothing is allowed, although the view would still answer yes to cut and
    // paste.
    EXPECT_EQ(bits(manager->getClipboardPermissions(handleA, TLV_INVALID_HANDLE_VALUE)), "0000");
    QWidget plain;
    contexts->setViewContext(&plain);
    EXPECT_EQ(bits(manager->getClipboardPermissions()), "0000") << "no interface";
    // The dock becomes the context again, so the view that allows cut and paste is active when the
    // wizard checks ask for the clipboard.
    contexts->setViewContext(&dock);

    // canExpandNode, canExpandSubtree, canCollapseNode, canCollapseSubtree
    struct TreeCase
    {
        bool children, expandedChild, expanded, subtreeExpanded;
        std::string expected;
    };
    // Without children the other answers do not count. In the third row the node is open with an
    // open child but not fully expanded: the subtree can still be expanded, and node and subtree
    // can both be collapsed, "0111".
    const TreeCase trees[] = {
        {false, true, true, true, "0000"},
        {true, false, false, false, "1100"},
        {true, true, true, false, "0111"},
        {true, false, true, true, "0010"},
    };
    for (const TreeCase& testCase : trees) {
        view->children = testCase.children;
        view->expandedChild = testCase.expandedChild;
        view->expanded = testCase.expanded;
        view->subtreeExpanded = testCase.subtreeExpanded;
        EXPECT_EQ(bits(manager->getTreeNodeState(view, int32)), testCase.expected);
    }
    // The loop above left the handle of Int32 in the set, which would spoil the comparison.
    view->askedHandles.clear();
    // Given a controller handle, the view is asked about the whole-life handle of the controller,
    // not about the connection handle passed in.
    manager->getTreeNodeState(view, handleA);
    EXPECT_EQ(view->askedHandles, QSet<HNodeObject>{a->getWholeLifeHandle()});
    view->askedHandles.clear();
    EXPECT_EQ(bits(manager->getTreeNodeState(view, TLV_INVALID_HANDLE_VALUE)), "0000");
    // The view must not even be asked about an invalid handle.
    EXPECT_TRUE(view->askedHandles.isEmpty());
    EXPECT_EQ(bits(manager->getTreeNodeState(&plain, int32)), "0000");

    // ------------------------------------------------ correction wizard
    // Open for A: only A may manage its correction; B and the guarded node
    // fields are off, values and names may still be copied.
    sim.nodes->sendPlcState(0, 0);
    ASSERT_TRUE(TLV_CAL_Tests::waitUntil([&] { return !a->isJobActive(); }, TestSupport::WaitBoundMs));
    list->add(QStringLiteral("QOR#127.0.0.1:7"));
    // The controller was removed above, so the old pointer must not be used; the new entry is
    // fetched from the list.
    b = list->at(1);
    // The slot takes no controller, so the context has to name it before the call.
    contexts->setControllerContext(a);
    manager->on_action_controllerManageScanfieldCorrection_triggered();
    // Even hasController and canDisconnect are off for the connected controller; canManage is the
    // one field left.
    EXPECT_EQ(bits(manager->getControllerPermissions(a)), "00001000");
    EXPECT_EQ(bits(manager->getControllerPermissions(b)), "00000000");
    for (size_t i = 0; i < std::size(nodes); ++i) {
        std::string expected = unguarded[i];
        // The guarded fields are canCreate, canDelete, canRename and canToggleSelection. Int32
        // goes from "111101110011" to "000101110011", so canEditValue stays on.
        for (const size_t guarded : {0, 1, 2, 4})
            expected[guarded] = '0';
        EXPECT_EQ(bits(manager->getNodePermissions(nodes[i].first)), expected)
            << nodes[i].first->getFullName().toStdString();
    }
    EXPECT_EQ(bits(manager->getClipboardPermissions()), "0000");
    shutDown();
}

TEST(ActionPermissions, FollowConnectionJobStateWizardAndViews)
{
    PluginHome home;
    ASSERT_TRUE(PluginHome::copy(PluginHome::fixture("NavigatorFilterPlugin"), home.addFolder()));
    // The scenario reads its mode from the environment, so a value left from elsewhere would turn
    // this run into the restricted one.
    qunsetenv("RESTRICTED");
    const auto result = home.run("ActionPermissions");
    EXPECT_EQ(result.exitCode, 0) << result.output.toStdString();
}

TEST(ActionPermissions, NamedControllerAndHidingFilterTakeAddRemoveAndArrangeAway)
{
    PluginHome home;
    ASSERT_TRUE(PluginHome::copy(PluginHome::fixture("NavigatorFilterPlugin"), home.addFolder()));
    qputenv("RESTRICTED", "1");
    // The controller named here is not one of those the scenario puts into its list. Naming one at
    // all is what takes adding and removing away.
    const auto result = home.run("ActionPermissions", {QStringLiteral("--controller"), QStringLiteral("QOR#127.0.0.1:9")});
    // Unset before the check, so that later runs of this test program do not inherit the
    // restriction.
    qunsetenv("RESTRICTED");
    EXPECT_EQ(result.exitCode, 0) << result.output.toStdString();
}

#include "ActionPermissionsTest.moc"

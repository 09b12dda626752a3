// The lifetime manager's device, reorder, pen-variable, correction-wizard and
// plug-in view commands against simulated controllers.
#include "support/BridgeFixture.h"
#include "support/ControllerFixture.h"
#include "support/FloatingPlacement.h"
#include "support/SimulatorRequests.h"
#include "support/StartupScenario.h"
#include "plugins/fixtures/RecordingPlugin.h"

#include "QorSim/FrameLog.h"
#include "QorSim/NodeTree.h"
#include "QorSim/SessionCommands.h"
#include "TLV_CAL/controllers/AbstractSystemController.h"
#include "TLV_CAL/controllers/SystemControllerList.h"
#include "TLV_CAL/nodes/AbstractNode.h"
#include "TLV_CAL/nodes/DeviceNode.h"
#include "TestSupport/ModalAnswer.h"
#include "Veltrano3/docks/DockManager.h"
#include "Veltrano3/mainwindow/MainWindow.h"
#include "Veltrano3/mainwindow/Toast.h"
#include "Veltrano3/navigator/NewDeviceDialog.h"
#include "Veltrano3/plugins/PluginManager.h"
#include "Veltrano3/shell/ContextManager.h"
#include "Veltrano3/shell/VeltranoLifetimeManager.h"
#include "Veltrano3/shell/VeltranoMessageHandler.h"
#include "Veltrano3/wizard/DistortionWizard.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolBar>
#include <QUndoStack>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>

using Manager = CVeltranoLifetimeManager;
using Slot = void (Manager::*)();
using TLV_CAL::CAbstractNode;
using TLV_CAL::CAbstractSystemController;
using TLV_CAL_Tests::CSimulatedController;
using TLV_CAL_Tests::waitUntil;

namespace {

namespace K = TLV_Kovlink;

// A device of the driver "Laser1" as the controller describes it; without
// "active" it cannot be modified, without "reset" it cannot be reset.
void addDevice(QorSim::CNodeTree& tree, const std::string& name, bool active, bool managed, bool modifiable,
               bool resettable)
{
    // The driver side of a device holds its switches and its state, while the "reset" node goes
    // below "dev". For "D1" the two branches are "drv.Laser1.D1" and "dev.D1".
    const std::string driverPath = "drv.Laser1." + name;
    tree.add("drv.Laser1", name, "VAR:SET");
    if (modifiable)
        tree.add(driverPath, "active", "VAR:BOOLEAN", QorSim::CSimValue::boolean(active));
    // Unlike "active" and "reset", "managed" is there for each device, so leaving out a flag's
    // node never takes away the managed state.
    tree.add(driverPath, "managed", "VAR:BOOLEAN", QorSim::CSimValue::boolean(managed));
    tree.add(driverPath, "states", "VAR:SET");
    tree.add(driverPath + ".states", "activation", "VAR:SET");
    // The reported state follows the parameter even when no "active" node was added. "Fixed"
    // therefore reads as inactive, although it has no node that could switch it.
    tree.add(driverPath + ".states.activation", "currentState", "VAR:STRING",
             QorSim::CSimValue::string(active ? "active" : "inactive"));
    tree.add("dev", name, "VAR:SET");
    if (resettable)
        tree.add("dev." + name, "reset", "VAR:BOOLEAN", QorSim::CSimValue::boolean(false));
}

// The boolean writes the simulator received, "path=1" or "path=0", in order.
QStringList booleanWrites(CSimulatedController& sim)
{
    // The list is rebuilt from the recorded frames on each call. Callers take its size before a
    // command and later look only at what lies behind that position.
    QStringList writes;
    for (const QorSim::CRecordedFrame& frame : sim.simulator.frames().frames()) {
        // Both set commands count as writes, so a test does not depend on which of the two the
        // program picks for a node.
        if (!frame.isRequest() || (frame.command != "ND_Set" && frame.command != "ND_Set_Sync"))
            continue;
        // A path and a flag have to be found before an entry is made, and -1 means that no flag
        // was seen yet. Clearing both afterwards lets one frame with several writes give several
        // entries.
        QString path;
        int value = -1;
        // The walk starts at the second child of the frame and goes through its siblings. A node
        // may be given by name or by identifier; an identifier is turned back into a path with the
        // simulator's own tree, so both forms compare equal.
        for (const K::TAGOBJECT* tag = frame.child(1); tag; tag = tag->nextSibling()) {
            if (const auto* name = K::tagCast<K::TOBJ_NAME>(tag))
                path = QString::fromStdString(name->text());
            else if (const auto* id = K::tagCast<K::TOBJ_INT64>(tag))
                path = QString::fromStdString(sim.nodes->tree().pathOf(id->value));
            else if (const auto* flag = K::tagCast<K::TOBJ_BOOLEAN>(tag))
                value = flag->value ? 1 : 0;
            // A name tag "dev.flash.WriteNow" followed by a true flag gives
            // "dev.flash.WriteNow=1". Tags of other types in between are skipped and leave the
            // collected half untouched.
            if (!path.isEmpty() && value >= 0) {
                writes << QStringLiteral("%1=%2").arg(path).arg(value);
                path.clear();
                value = -1;
            }
        }
    }
    return writes;
}

// How many controller operations 'call' started: a refused device creation on
// either side draws an operation identifier and sends nothing.
int operationsStarted(CAbstractSystemController* controller, const std::function<void()>& call)
{
    // The count relies on identifiers being handed out one after the other. With 7 drawn here and
    // one operation started by the call, the second probe draws 9 and the result is 9 - 7 - 1 = 1;
    // without an operation it draws 8 and the result is 0.
    const uint before = controller->createDeviceNode(QString(), QString());
    call();
    const uint after = controller->createDeviceNode(QString(), QString());
    return int(after - before) - 1;
}

bool connectAndMirror(CAbstractSystemController* controller)
{
    // The tree is awaited only after the connection stands, because the second wait is skipped
    // when the first one fails. Callers need both: node lookups go to the program's own copy of
    // the tree, which is filled after connecting.
    controller->connectDevice(false);
    return waitUntil([controller] { return controller->getConnectionState() == TLV_CAL::Connected; }, 30000)
           && waitUntil([controller] { return controller->createNodeTreeIsFinished(); }, 20000);
}

// A plug-in with one view.
class CViewPlugin : public TRecordingPlugin<ITelvorPlugin>
{
    Q_OBJECT
    Q_INTERFACES(ITelvorPlugin)
public:
    CViewPlugin() : TRecordingPlugin(QStringLiteral("View plug-in"))
    {
        // The action carries the view's id as the "UUID" property, which is the link between a
        // triggered action and getGuiWidget. The plug-in is the action's parent and so deletes it.
        auto* action = new QAction(QStringLiteral("Plug-in view"), this);
        action->setProperty("UUID", viewId());
        m_Actions = {action};
    }
    // The view may already have gone with the dock that took it over. The guarded pointer is null
    // then, and deleting null does nothing, so the view is not deleted twice.
    ~CViewPlugin() override { delete m_View; }

    static QUuid viewId() { return QUuid(QStringLiteral("{5f0c2a6e-93b1-4c8e-b0a4-7d21e6c9f301}")); }
    QAction* viewAction() const { return m_Actions.first(); }
    // The view is made on the first request and the same widget is returned afterwards. The
    // scenario depends on this identity when it asks the dock manager which dock holds the view.
    // An unknown id gets null.
    QWidget* getGuiWidget(const QUuid& id) override
    {
        if (id != viewId())
            return nullptr;
        if (!m_View)
            m_View = new QLabel(QStringLiteral("plug-in view"));
        return m_View;
    }

private:
    QPointer<QWidget> m_View;
};

// The first bar with exactly this title wins, and a missing one gives null. Titles are translated
// texts, so callers have to pass them through the window's own translation.
QToolBar* toolBar(QMainWindow* window, const QString& title)
{
    for (QToolBar* bar : window->findChildren<QToolBar*>())
        if (bar->windowTitle() == title)
            return bar;
    return nullptr;
}

} // namespace

// The sections share one program instance and run in a fixed order: the simulated trees are filled
// before the simulators start, both controllers are mirrored before any node is looked up, and
// later sections work on the state that earlier ones left. The TEST at the end starts this body by
// its name and judges it by the exit code.
STARTUP_SCENARIO(DeviceAndNodeActions)
{
    CSimulatedController sim;
    QorSim::CNodeTree& tree = sim.nodes->tree();
    // The flags of the devices below are active, managed, modifiable and resettable, in this
    // order. They are chosen so that a refusal has a single cause: D2 is active but has no reset
    // node, D5 has a reset node but is inactive, and "Fixed" differs from D1 only in that it
    // cannot be modified.
    tree.loadDeviceFixture();
    addDevice(tree, "D1", false, false, true, false);
    addDevice(tree, "D2", true, true, true, false);
    addDevice(tree, "D3", false, false, true, false);
    addDevice(tree, "D4", true, true, true, true);
    addDevice(tree, "D5", false, false, true, true);
    addDevice(tree, "Fixed", false, false, false, false);
    // A job with a leading unnamed set and four visible children; one with a single one.
    tree.add("usr.job", "R", "JOB:Job");
    // The unnamed set takes raw index 0, so A to D sit at the raw indices 1 to 4 while a user sees
    // them as 0 to 3.
    tree.addUnnamedSet("usr.job.R");
    for (const char* child : {"A", "B", "C", "D"})
        tree.add("usr.job.R", child, "JOB:Rectangle");
    tree.add("usr.job", "S", "JOB:Job");
    tree.addUnnamedSet("usr.job.S");
    tree.add("usr.job.S", "Only", "JOB:Rectangle");
    tree.add("dev", "flash", "VAR:SET");
    tree.add("dev.flash", "WriteNow", "VAR:BOOLEAN", QorSim::CSimValue::boolean(false));
    ASSERT_TRUE(sim.simulator.start()) << sim.simulator.errorText();
    // The second controller's firmware has no correction grid.
    CSimulatedController other;
    // This is a copy of the feature list, which has to be handed back with setFeatures to take
    // effect. That happens before the simulator starts, so the program never sees this controller
    // with the feature.
    auto features = other.commands.session->features();
    features.erase(std::remove_if(features.begin(), features.end(),
                                  [](const QorSim::CSimFeature& f) { return f.name == "CorrectionGrid"; }),
                   features.end());
    other.commands.session->setFeatures(features);
    ASSERT_TRUE(other.simulator.start()) << other.simulator.errorText();

    Manager* manager = Manager::instance();
    manager->initPrepare();
    TLV_CAL::CSystemControllerList* list = Manager::getSystemControllerList();
    CContextManager* contexts = Manager::getContextManager();
    QUndoStack* undo = Manager::getUndoStack();
    list->add(sim.identifier());
    list->add(other.identifier());
    // The list index follows the order of the two add calls above: "live" is the simulator with
    // the devices and jobs, "second" the one without the correction grid.
    CAbstractSystemController* live = list->at(0);
    CAbstractSystemController* second = list->at(1);
    ASSERT_TRUE(connectAndMirror(live));
    ASSERT_TRUE(connectAndMirror(second));
    // Commands that are called later without a context menu request, such as creating a device or
    // saving the configuration, are expected to act on this controller.
    contexts->setControllerContext(live);

    // Devices: each command writes its node only when its conditions hold.
    const auto device = [live](const char* name) -> TLV_CAL::CDeviceNode* {
        return live->getDeviceNode(QLatin1String(name));
    };
    // These checks make sure that the mirrored devices carry the flags given to the simulator.
    // Otherwise a refusal in the table could pass for the wrong reason, for instance because the
    // device was not found.
    ASSERT_TRUE(device("D2") && device("D2")->isActive());
    ASSERT_TRUE(device("D1") && !device("D1")->isActive() && device("D1")->canBeModified());
    ASSERT_TRUE(device("Fixed") && !device("Fixed")->canBeModified());
    CAbstractNode* variable = live->getNode(QStringLiteral("usr.vars.Int32"));
    ASSERT_TRUE(variable);
    // The targets are looked up once, when the table is built, but their state is read by the
    // commands while the loop runs. The order of the rows therefore matters: "toggle active" on D4
    // needs the device still active, and "reset" needs that too.
    const struct
    {
        const char* what;
        Slot slot;
        CAbstractNode* target;
        // The number of operations the controller object should start, which also covers refusals:
        // they send nothing and could not be told from a slow request by watching the simulator
        // alone.
        int operations;
        QString written; // the boolean write, or the deleted node
    } deviceCases[] = {
        // The refusals come first: the writes below change the states.
        {"activate active", &Manager::on_action_deviceActivate_triggered, device("D2"), 0, {}},
        {"activate unmodifiable", &Manager::on_action_deviceActivate_triggered, device("Fixed"), 0, {}},
        {"deactivate inactive", &Manager::on_action_deviceDeactivate_triggered, device("D1"), 0, {}},
        {"reset inactive", &Manager::on_action_deviceReset_triggered, device("D5"), 0, {}},
        {"reset without reset node", &Manager::on_action_deviceReset_triggered, device("D2"), 0, {}},
        {"set managed managed", &Manager::on_action_deviceSetManaged_triggered, device("D2"), 0, {}},
        {"set unmanaged unmanaged", &Manager::on_action_deviceSetUnmanaged_triggered, device("D1"), 0, {}},
        {"delete active", &Manager::on_action_deviceDelete_triggered, device("D2"), 0, {}},
        {"delete unmodifiable", &Manager::on_action_deviceDelete_triggered, device("Fixed"), 0, {}},
        {"toggle activation of no device", &Manager::on_action_deviceToggleActivationState_triggered, variable, 0, {}},
        {"toggle managed of no device", &Manager::on_action_deviceToggleManagedState_triggered, variable, 0, {}},
        // Before D4's activation changes.
        {"reset", &Manager::on_action_deviceReset_triggered, device("D4"), 1, "dev.D4.reset=1"},
        {"activate", &Manager::on_action_deviceActivate_triggered, device("D1"), 1, "drv.Laser1.D1.active=1"},
        {"deactivate", &Manager::on_action_deviceDeactivate_triggered, device("D2"), 1, "drv.Laser1.D2.active=0"},
        {"toggle inactive", &Manager::on_action_deviceToggleActivationState_triggered, device("D3"), 1,
         "drv.Laser1.D3.active=1"},
        {"toggle active", &Manager::on_action_deviceToggleActivationState_triggered, device("D4"), 1,
         "drv.Laser1.D4.active=0"},
        // Requested, though the controller cannot carry it out.
        {"toggle unmodifiable", &Manager::on_action_deviceToggleActivationState_triggered, device("Fixed"), 1, {}},
        {"set managed", &Manager::on_action_deviceSetManaged_triggered, device("D1"), 1, "drv.Laser1.D1.managed=1"},
        {"set unmanaged", &Manager::on_action_deviceSetUnmanaged_triggered, device("D2"), 1,
         "drv.Laser1.D2.managed=0"},
        {"toggle unmanaged", &Manager::on_action_deviceToggleManagedState_triggered, device("D3"), 1,
         "drv.Laser1.D3.managed=1"},
        {"toggle managed", &Manager::on_action_deviceToggleManagedState_triggered, device("D4"), 1,
         "drv.Laser1.D4.managed=0"},
        {"delete", &Manager::on_action_deviceDelete_triggered, device("D5"), 1, "drv.Laser1.D5"},
    };
    for (const auto& c : deviceCases) {
        SCOPED_TRACE(c.what);
        // The sizes taken here mark where this row's requests begin, since the simulator keeps the
        // requests of all earlier rows.
        const int writes = booleanWrites(sim).size();
        const int deletes = simulatorRequests(sim, "ND_Del").size();
        EXPECT_EQ(operationsStarted(live,
                                    [&] {
                                        // The slots take no argument and find their target in the
                                        // context menu object, so it has to be set right before
                                        // each call. The check after the call shows that the
                                        // object is cleared again, also when the command was
                                        // refused.
                                        manager->process_requestContextMenu(nullptr, c.target, QPoint());
                                        (manager->*c.slot)();
                                    }),
                  c.operations);
        EXPECT_EQ(manager->getContextMenuObject(), nullptr);
        // No expected text means that only the operation count is checked. That holds for the
        // refusals and also for "toggle unmodifiable", which starts one operation without a write
        // that could be compared.
        if (c.written.isEmpty())
            continue;
        // An expected write contains "=", as in "drv.Laser1.D1.active=1", and a deletion is only a
        // path, as in "drv.Laser1.D5". The sign decides which kind of request is searched.
        const bool isDelete = !c.written.contains(QLatin1Char('='));
        const auto sent = [&] {
            return isDelete ? simulatorRequests(sim, "ND_Del").mid(deletes) : booleanWrites(sim).mid(writes);
        };
        // The request reaches the simulator some time after the slot returns, hence the wait. The
        // comparison with a one-entry list then also fails on a wrong path or an additional write
        // that has arrived by that time.
        EXPECT_TRUE(waitUntil([&] { return !sent().isEmpty(); }));
        EXPECT_EQ(sent(), QStringList{c.written});
    }

    // A device is created from the dialog's type and name; the navigator
    // follows the operation below "dev". An empty name creates nothing.
    qRegisterMetaType<CAbstractSystemController*>();
    // The spy can only store the controller argument in a readable form because its pointer type
    // was registered just before.
    QSignalSpy started(manager, &Manager::loadFileOperationStarted);
    // The name is bound here and the returned function is run on a widget later. It answers false
    // for anything but the device dialog, so a different window is left alone.
    const auto answerDevice = [](const QString& name) {
        return [name](QWidget* widget) {
            auto* dialog = qobject_cast<CNewDeviceDialog*>(widget);
            if (!dialog)
                return false;
            // The driver's category first, then the driver, then the name over the proposal.
            auto* category = dialog->findChild<QComboBox*>(QStringLiteral("cbo_category"));
            auto* type = dialog->findChild<QComboBox*>(QStringLiteral("cbo_type"));
            // The driver combo box depends on the chosen category, so categories are tried in turn
            // until "Laser1" is offered. The condition is tested before each switch, which leaves
            // the matching category selected when the loop ends.
            for (int i = 0; i < category->count() && type->findText(QStringLiteral("Laser1")) < 0; ++i)
                category->setCurrentIndex(i);
            type->setCurrentText(QStringLiteral("Laser1"));
            dialog->findChild<QLineEdit*>(QStringLiteral("edt_name"))->setText(name);
            dialog->accept();
            return true;
        };
    };
    {
        // The answer has to be in place before the slot is called, because the slot does not
        // return while its dialog is open. The block ends its life before the next answer, with
        // another name, is set up.
        TestSupport::ModalAnswer answer(answerDevice(QString()));
        manager->on_action_deviceCreate_triggered();
    }
    EXPECT_EQ(started.count(), 0);
    {
        TestSupport::ModalAnswer answer(answerDevice(QStringLiteral("L9")));
        manager->on_action_deviceCreate_triggered();
    }
    // The count is asserted because the lines below read the first entry. One entry after both
    // dialogs also shows that the empty name did not report an operation late.
    ASSERT_EQ(started.count(), 1);
    EXPECT_EQ(started.first().at(0).value<CAbstractSystemController*>(), live);
    // Zero would mean that no operation was started. The handle checked next is that of "dev",
    // although the node itself is created below the driver.
    EXPECT_NE(started.first().at(1).toUInt(), 0u);
    EXPECT_EQ(started.first().at(2).value<HNodeObject>(), live->getSubNode_Dev()->getNodeHandle());
    // The requests are joined into one text because only the path is of interest, whatever else a
    // creation request contains.
    EXPECT_TRUE(waitUntil([&] { return simulatorRequests(sim, "ND_New").join(QLatin1Char('\n')).contains("drv.Laser1.L9"); }));

    // Saving the configuration asks the controller to write its flash.
    const int writesBeforeSave = booleanWrites(sim).size();
    manager->on_action_controllerSaveConfiguration_triggered();
    EXPECT_TRUE(waitUntil([&] { return booleanWrites(sim).mid(writesBeforeSave).contains("dev.flash.WriteNow=1"); }));
    // And says so once it is done.
    EXPECT_TRUE(waitUntil([&] {
        // The message names the controller, so the wait does not end on a toast left by something
        // else. The text is streamed on failure to show what stood there instead.
        return CToast::sharedToast()->message()
               == QStringLiteral("The device configuration and the default pen were saved to %1.").arg(live->getName());
    })) << CToast::sharedToast()->message().toStdString();

    // Reordering among the visible children: one undoable move each, with the
    // index the controller expects; the unnamed set counts in the raw indices.
    const struct
    {
        const char* node;
        Slot slot;
        int index; // -1: nothing moves
    } moveCases[] = {
        {"usr.job.R.B", &Manager::on_action_editMakeFirst_triggered, 0},
        {"usr.job.R.C", &Manager::on_action_editMoveUp_triggered, 1},
        {"usr.job.R.B", &Manager::on_action_editMoveDown_triggered, 2},
        {"usr.job.R.B", &Manager::on_action_editMakeLast_triggered, 4},
        {"usr.job.R.A", &Manager::on_action_editMakeFirst_triggered, -1},
        {"usr.job.R.A", &Manager::on_action_editMoveUp_triggered, -1},
        {"usr.job.R.D", &Manager::on_action_editMoveDown_triggered, -1},
        {"usr.job.R.D", &Manager::on_action_editMakeLast_triggered, -1},
        {"usr.job.S.Only", &Manager::on_action_editMoveUp_triggered, -1},
        {"usr.job.S.Only", &Manager::on_action_editMakeLast_triggered, -1},
    };
    for (const auto& c : moveCases) {
        SCOPED_TRACE(c.node);
        CAbstractNode* node = live->getNode(QLatin1String(c.node));
        ASSERT_TRUE(node);
        // Cutting off the last part turns "usr.job.R.B" into the parent "usr.job.R", which the
        // request has to name as the destination.
        const QString parent = QString::fromLatin1(c.node).section(QLatin1Char('.'), 0, -2);
        // The number of requests so far is also the index of the next one: with 2 recorded, the
        // move is entry 2 and its undo entry 3.
        const int moves = simulatorRequests(sim, "JobMoveSubtree").size();
        const int commands = undo->index();
        manager->process_requestContextMenu(nullptr, node, QPoint());
        (manager->*c.slot)();
        if (c.index < 0) {
            // A move that changes nothing must not leave an undo step behind, as the user would
            // then undo without seeing any effect.
            EXPECT_EQ(undo->index(), commands);
            continue;
        }
        // This has to be an assertion: without a new command, the undo below would take back some
        // earlier step and confuse the rows that follow.
        ASSERT_EQ(undo->index(), commands + 1);
        ASSERT_TRUE(waitUntil([&] { return simulatorRequests(sim, "JobMoveSubtree").size() > moves; }));
        EXPECT_EQ(simulatorRequests(sim, "JobMoveSubtree").at(moves), QStringLiteral("%1 %2 %3").arg(c.node, parent).arg(c.index));
        // Undo moves it back below the same parent.
        undo->undo();
        ASSERT_TRUE(waitUntil([&] { return simulatorRequests(sim, "JobMoveSubtree").size() > moves + 1; }));
        // Only node and parent are compared, since the index of the way back is left open. The
        // blank at the end keeps a parent whose name merely begins with the expected one from
        // matching.
        EXPECT_TRUE(simulatorRequests(sim, "JobMoveSubtree").at(moves + 1).startsWith(QStringLiteral("%1 %2 ").arg(c.node, parent)));
    }

    // Add to pen: the device variable's place below the pen, undoable.
    QAction penEntry;
    // The slot has no parameter and the data sits in the triggered action, so the call goes
    // through a real action and a connection instead of calling the slot directly.
    QObject::connect(&penEntry, &QAction::triggered, manager, &Manager::on_action_addPenVarToPen_triggered);
    const int commandsBeforePen = undo->index();
    // Two incomplete entries come first: a list that stops after the device, then a plain string
    // instead of a list. Neither may push an undo command.
    penEntry.setData(QStringList{QStringLiteral("dev.L1.power"), QStringLiteral("L1")});
    penEntry.trigger();
    penEntry.setData(QStringLiteral("dev.L1.power.max"));
    penEntry.trigger();
    EXPECT_EQ(undo->index(), commandsBeforePen);
    // The four parts are variable, device, driver and pen. The part after "dev." is kept and
    // placed below the pen, so "dev.L1.power.max" with "Pen3" becomes
    // "usr.pens.Pen3.L1.power.max".
    penEntry.setData(QStringList{QStringLiteral("dev.L1.power.max"), QStringLiteral("L1"), QStringLiteral("Laser1"),
                                 QStringLiteral("Pen3")});
    penEntry.trigger();
    EXPECT_EQ(undo->index(), commandsBeforePen + 1);
    EXPECT_TRUE(waitUntil([&] { return tree.exists("usr.pens.Pen3.L1.power.max"); }));
    // Undo finds the node through the program's own node cache, which learns
    // of it from the controller's notification.
    EXPECT_TRUE(waitUntil([&] { return live->getNode(QStringLiteral("usr.pens.Pen3.L1.power.max")) != nullptr; }));
    // Being the first request of its kind, this also shows that the two incomplete entries sent
    // nothing. A missing request yields an empty text and a failed comparison instead of an access
    // out of range.
    EXPECT_EQ(simulatorRequests(sim, "DrvCreatePenVar").value(0), QStringLiteral("Laser1 usr.pens.Pen3.L1.power.max"));
    undo->undo();
    EXPECT_TRUE(waitUntil([&] { return !tree.exists("usr.pens.Pen3.L1.power.max"); }));

    // One correction wizard at a time; while it is open the job tool bars rest.
    CMainWindow* window = manager->getMainWindow();
    ASSERT_TRUE(window);
    QToolBar* jobBar = toolBar(window, CMainWindow::tr("Job"));
    QToolBar* createBar = toolBar(window, CMainWindow::tr("Create"));
    ASSERT_TRUE(jobBar && createBar);
    // Here the context menu object is the controller itself, not a node as in the sections before.
    manager->process_requestContextMenu(nullptr, live, QPoint());
    manager->on_action_controllerManageScanfieldCorrection_triggered();
    // The guarded pointer turns null when the wizard is deleted, which is how the checks below
    // recognise its end.
    QPointer<CDistortionWizard> wizard = window->findChild<CDistortionWizard*>();
    ASSERT_TRUE(wizard);
    EXPECT_EQ(wizard->getController(), live);
    EXPECT_TRUE(wizard->isVisible());
    EXPECT_FALSE(wizard->isModal());
    EXPECT_FALSE(jobBar->isEnabled());
    EXPECT_FALSE(createBar->isEnabled());
    // The other controller's request neither opens a second wizard nor shows this one.
    wizard->hide();
    // The wizard was hidden first so that staying hidden proves something: had it been visible
    // already, a request that wrongly showed it could not be noticed.
    manager->process_requestContextMenu(nullptr, second, QPoint());
    manager->on_action_controllerManageScanfieldCorrection_triggered();
    EXPECT_FALSE(wizard->isVisible());
    EXPECT_EQ(window->findChildren<CDistortionWizard*>().size(), 1);
    // No new context menu request precedes this call, so it is meant for the context controller.
    // That is "live", the owner of the hidden wizard, which is therefore shown again instead of a
    // second one being made.
    manager->on_action_controllerManageScanfieldCorrection_triggered();
    EXPECT_TRUE(wizard->isVisible());
    EXPECT_EQ(window->findChildren<CDistortionWizard*>().size(), 1);
    wizard->close();
    // A deletion posted with deleteLater waits for the event loop, which does not run here.
    // Delivering these events by hand lets the wizard go before its pointer and the tool bars are
    // checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(wizard.isNull());
    EXPECT_TRUE(jobBar->isEnabled());
    EXPECT_TRUE(createBar->isEnabled());
    // The member is free again: the other controller gets its wizard.
    manager->process_requestContextMenu(nullptr, second, QPoint());
    manager->on_action_controllerManageScanfieldCorrection_triggered();
    wizard = window->findChild<CDistortionWizard*>();
    ASSERT_TRUE(wizard);
    EXPECT_EQ(wizard->getController(), second);
    EXPECT_FALSE(jobBar->isEnabled());
    // Cancel, Escape and Finish only end the dialog: the wizard goes all the same.
    wizard->reject();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(wizard.isNull());
    EXPECT_TRUE(jobBar->isEnabled());

    // Without the correction grid the viewer is refused with a message.
    ASSERT_FALSE(second->hasFeature(QStringLiteral("CorrectionGrid")));
    // The spy is created only now, so the single expected message belongs to the viewer request
    // and not to the wizard steps before it.
    QSignalSpy messages(CVeltranoMessageHandler::instance(), &CVeltranoMessageHandler::newMessage);
    manager->process_requestContextMenu(nullptr, second, QPoint());
    manager->on_action_controllerViewScanfieldCorrection_triggered();
    ASSERT_EQ(messages.count(), 1);
    // The arguments are read by position: 0 is the source object, 4 the message id, 5 the
    // reporting method and 6 the parameters.
    EXPECT_EQ(messages.first().at(0).value<QObject*>(), nullptr);
    EXPECT_EQ(messages.first().at(4).toString(), QStringLiteral("VT_OperationFailed"));
    EXPECT_EQ(messages.first().at(5).toString(),
              QStringLiteral("CVeltranoLifetimeManager::on_action_controllerViewScanfieldCorrection_triggered()"));
    const auto parameters = messages.first().at(6).value<TLV_Common::TMessageParameters>();
    // The operation is named with the text of the window's own action, so the message uses the
    // same words as the menu entry.
    EXPECT_EQ(parameters.value(QStringLiteral("OPERATION")).toString(),
              window->getAction(QStringLiteral("controllerViewScanfieldCorrection"))->text());
    EXPECT_EQ(parameters.value(QStringLiteral("CAUSE")).toString(),
              QStringLiteral("The firmware you are currently using does not support this operation."));
    EXPECT_EQ(parameters.value(QStringLiteral("REMEDY")).toString(),
              QStringLiteral("Upgrade your firmware to a more up to date version and try again."));

    // Plug-in views: an action without a view id opens nothing; the first
    // open makes a floating dock, a second one shows that dock again.
    CDockManager* docks = Manager::getDockManager();
    if (!docks->getDockHost())
        docks->setDockHost(window);
    auto* plugin = new CViewPlugin;
    plugin->setParent(qApp);
    Manager::getPluginManager()->addPlugin(plugin, QFileInfo());
    const int dockCount = docks->getDockWidgetCount();
    // The action is tried first with no "UUID" property at all and then with a null id. The dock
    // count must stay the same in both cases.
    QAction bare;
    QObject::connect(&bare, &QAction::triggered, manager, &Manager::onNewPluginView);
    bare.trigger();
    bare.setProperty("UUID", QUuid());
    bare.trigger();
    EXPECT_EQ(docks->getDockWidgetCount(), dockCount);
    // The test makes no connection for this action: that it opens a view shows that registering
    // the plug-in linked it.
    plugin->viewAction()->trigger();
    // The count is asserted first because the new dock is then taken from the end of the list.
    ASSERT_EQ(docks->getDockWidgetCount(), dockCount + 1);
    QDockWidget* dock = docks->getDockWidgets().last();
    EXPECT_TRUE(dock->isFloating());
    EXPECT_TRUE(dock->isVisible());
    EXPECT_TRUE(FloatingPlacement::overTheCentralArea(dock, window));
    // The dock was given the id: it holds the plug-in's view.
    EXPECT_EQ(docks->findDockWidgetByView(plugin->getGuiWidget(CViewPlugin::viewId())), dock);
    // Hiding the dock separates showing it again from doing nothing. The unchanged count
    // afterwards rules out a second dock for the same view.
    dock->hide();
    plugin->viewAction()->trigger();
    EXPECT_EQ(docks->getDockWidgetCount(), dockCount + 1);
    EXPECT_TRUE(dock->isVisible());

    manager->process_mainWindowDestroying(window);
}

TEST(LifetimeManagerDeviceAndNodeActions, DevicesReorderingPensWizardAndPluginViews)
{
    // The temporary directory serves as the home of the started program and is removed with its
    // contents after the run, so no settings carry over from or to other tests.
    QTemporaryDir home;
    const auto result = StartupScenario::run("DeviceAndNodeActions", home.path());
    ASSERT_EQ(result.exitCode, 0) << result.output.toStdString();
}

#include "DeviceAndNodeActionsTest.moc"

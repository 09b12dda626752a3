// Actions by identifier, their slotMap, copies and connections, and the
// context-menu groups, each scenario a start-up in a child process (see
// support/StartupScenario.h).
#include "support/CapturedDebugOutput.h"
#include "support/ControllerFixture.h"
#include "support/PluginHome.h"
#include "QorSim/NodeTree.h"
#include "support/StartupScenario.h"

#include "TLV_CAL/controllers/AbstractSystemController.h"
#include "TLV_CAL/controllers/SystemControllerList.h"
#include "TLV_CAL/nodes/AbstractNode.h"
#include "TLV_Common/filetypes/FileTypeManager.h"
#include "TLV_Common/options/BooleanOption.h"
#include "Veltrano3/interfaces/IFollowNodeContext.h"
#include "Veltrano3/interfaces/ILockView.h"
#include "Veltrano3/mainwindow/MainWindow.h"
#include "Veltrano3/plugins/PluginManager.h"
#include "Veltrano3/shell/ContextManager.h"
#include "Veltrano3/shell/VeltranoEnvironment.h"
#include "Veltrano3/shell/VeltranoLifetimeManager.h"
#include "Veltrano3/shell/VeltranoOptions.h"
#include "TestSupport/WaitBounds.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QFileDialog>
#include <QMenu>
#include <QPixmap>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gmock/gmock.h>

#include <algorithm>

using StartupScenario::shutDown;
using StartupScenario::text;

namespace {

using Manager = CVeltranoLifetimeManager;

CMainWindow* mainWindow()
{
    // Asked afresh on each call, because the manager answers null once the window has closed.
    // Scenarios therefore check it right after initPrepare.
    return Manager::instance()->getMainWindow();
}

QAction* action(const char* name)
{
    // Takes the bare name, such as "nodeRename", without the "Veltrano3::" of the identifiers or
    // the "action_" of the object names.
    return mainWindow()->getAction(QLatin1String(name));
}

// The number of connections to an object's signal (a protected count of QObject).
struct SignalReceivers : QObject
{
    static int of(QObject* object, const char* signal)
    {
        return static_cast<SignalReceivers*>(object)->receivers(signal);
    }
};

int triggeredReceivers(QAction* action)
{
    // Counts connections, not receivers: a slot connected twice counts twice, so an exact number
    // also rules out double connections.
    return SignalReceivers::of(action, SIGNAL(triggered(bool)));
}

// The menus and tool buttons showing an action listen to it too.
int shownBy(QAction* action)
{
    // Other widgets that an action was added to, such as a tool bar itself, are in this list as
    // well but are not counted.
    const QList<QWidget*> widgets = action->associatedWidgets();
    return int(std::count_if(widgets.begin(), widgets.end(), [](QWidget* widget) {
        return qobject_cast<QMenu*>(widget) || qobject_cast<QToolButton*>(widget);
    }));
}

void expectPassed(const StartupScenario::Result& result)
{
    // The exit code means something only if the child came to its end. The ASSERT leaves just this
    // helper, so it is the last call in the tests that use it.
    ASSERT_TRUE(result.finished);
    EXPECT_EQ(result.exitCode, 0) << text(result.output);
}

// The object names of a menu's entries, "-" for a separator.
QStringList entries(QMenu* menu)
{
    QStringList names;
    // Entries without an object name come out as empty strings, so an unexpected one still shows
    // in a comparison.
    for (QAction* entry : menu->actions())
        names.append(entry->isSeparator() ? QStringLiteral("-") : entry->objectName());
    return names;
}

// Can be locked but knows nothing of contexts, which should leave the view submenu with its two
// lock entries. Q_INTERFACES makes the interface reachable through qobject_cast, and the moc file
// included at the end belongs to these classes.
class FakeLockView : public QObject, public ILockView
{
    Q_OBJECT
    Q_INTERFACES(ILockView)
public:
    bool isViewLocked() const override { return locked; }
    void setViewLocked(bool value) override { locked = value; }
    // Public, so that a test can set the starting state directly.
    bool locked = false;
};

// Adds the second interface, for which the submenu offers a separator and two more entries. Both
// interfaces are listed again for the meta-object system.
class FakeFollowingView : public FakeLockView, public IFollowNodeContext
{
    Q_OBJECT
    Q_INTERFACES(ILockView IFollowNodeContext)
public:
    bool isFollowingNodeContext() const override { return following; }
    void setFollowNodeContext(bool value) override { following = value; }
    bool following = false;
};

} // namespace

// ------------------------------------------------------------ maps and copies

STARTUP_SCENARIO(ActionMaps)
{
    Manager* manager = Manager::instance();
    // Creates the main window and fills the action maps; what follows reads them.
    manager->initPrepare();
    ASSERT_TRUE(mainWindow());
    const QMap<QString, QAction*> actions = manager->getActions();
    const QMap<QString, QMetaMethod>& slotMap = manager->getActionSlotMap();
    // value(0) gives null for an empty list, so a plug-in that was not loaded fails the next check
    // instead of reading outside the list.
    QObject* plugin = Manager::getPluginManager()->getPlugins().value(0);
    ASSERT_TRUE(plugin);
    QAction* pluginLoad = plugin->findChild<QAction*>(QStringLiteral("pluginLoadAction"));
    ASSERT_TRUE(pluginLoad);

    // From the name in the main window to the last part of the identifier, for the few where they
    // differ. Names not listed here stand for themselves.
    const QMap<QString, QString> renamed {{"controllerOpenWebservices", "openWebservices"},
                                          {"controllerOpenWebInterface", "openWebInterface"},
                                          {"controllerOpenSmbPath", "openSmbPath"},
                                          {"vePreviewToggleUpdateState", "vePreviewToggleUpdate"}};
    // These actions exist in the main window but must not turn up in the map under any identifier.
    const QStringList withoutIdentifier {"fileSavePenAs", "zoomToFrame", "nodeShowConfigurationInNodeProperties"};
    int identified = 0;
    // Walks the main window's own list of names, so an action added there is checked here without
    // a change to the test, unless it needs an entry in one of the two tables above.
    for (const QString& name : CMainWindow::actionNames()) {
        QAction* own = mainWindow()->getAction(name);
        ASSERT_TRUE(own) << text(name);
        EXPECT_EQ(own->objectName(), QStringLiteral("action_") + name);
        if (withoutIdentifier.contains(name)) {
            // Searches the values rather than a key, so the action would be found under an
            // unexpected identifier too.
            EXPECT_FALSE(actions.values().contains(own)) << text(name);
            continue;
        }
        // controllerOpenSmbPath, for example, becomes Veltrano3::openSmbPath, while its slot keeps
        // the long name on_action_controllerOpenSmbPath_triggered.
        const QString identifier = QStringLiteral("Veltrano3::") + renamed.value(name, name);
        ++identified;
        // The plug-in's action wins over the program's.
        EXPECT_EQ(actions.value(identifier), name == QLatin1String("fileLoad") ? pluginLoad : own) << text(name);
        // A missing identifier yields an invalid method, which the next line catches.
        const QMetaMethod slot = slotMap.value(identifier);
        ASSERT_TRUE(slot.isValid()) << text(identifier);
        EXPECT_EQ(QString::fromLatin1(slot.methodSignature()), QStringLiteral("on_action_%1_triggered()").arg(name));
    }
    // Equal sizes mean that the slot map holds nothing beyond the identifiers checked in the loop.
    EXPECT_EQ(slotMap.size(), identified);
    // Fails if one of the three exceptions is no longer a name of the main window: it would then
    // be subtracted without having been skipped.
    EXPECT_EQ(identified, CMainWindow::actionNames().size() - withoutIdentifier.size());

    // Undo, redo, languages and recent files are not among the names walked above, so they are
    // looked up one by one.
    EXPECT_EQ(actions.value("Veltrano3::editUndo"), mainWindow()->getUndoAction());
    EXPECT_EQ(actions.value("Veltrano3::editRedo"), mainWindow()->getRedoAction());
    // Available because the test put a file named Veltrano_de.qm into the translations folder
    // before the start-up.
    QAction* german = actions.value("Veltrano3::language_de");
    ASSERT_TRUE(german);
    EXPECT_EQ(german->data().toString(), QStringLiteral("de"));
    EXPECT_TRUE(actions.value("Veltrano3::language_en"));
    EXPECT_EQ(actions.value("Veltrano3::fileMostRecentlyUsed01"), manager->getMostRecentlyUsedActions().first());
    EXPECT_EQ(actions.value("Veltrano3::fileMostRecentlyUsed04"), manager->getMostRecentlyUsedActions().last());
    // These actions have an identifier but no slot of their own in the map, which is also why
    // editUndo cannot be copied below.
    for (const char* identifier :
         {"Veltrano3::editUndo", "Veltrano3::language_de", "Veltrano3::fileMostRecentlyUsed01"})
        EXPECT_FALSE(slotMap.contains(QLatin1String(identifier))) << identifier;

    // Copies.
    {
        // Catches the messages of the three refused copies. Only two are expected: editUndo does
        // exist as an action and is refused silently for want of a slot.
        CapturedDebugOutput debug;
        EXPECT_EQ(manager->createActionCopy("Veltrano3::zoomToFrame", mainWindow(), true), nullptr);
        EXPECT_EQ(manager->createActionCopy("Veltrano3::fileSavePenAs", mainWindow(), true), nullptr);
        EXPECT_EQ(manager->createActionCopy("Veltrano3::editUndo", mainWindow(), true), nullptr);
        EXPECT_EQ(CapturedDebugOutput::lines(),
                  (QStringList {"Action Veltrano3::zoomToFrame does not exist.",
                                "Action Veltrano3::fileSavePenAs does not exist."}));
    }
    // The original gets its own text, tool tip, shortcut and icon first, so that the copy cannot
    // match it by chance through empty values.
    QAction* rename = action("nodeRename");
    QPixmap pixmap(8, 8);
    pixmap.fill(Qt::cyan);
    rename->setIcon(QIcon(pixmap));
    rename->setText(QStringLiteral("Rename"));
    rename->setToolTip(QStringLiteral("Renames the node"));
    rename->setShortcut(QKeySequence(QStringLiteral("F2")));
    // Parent of both copies, which it deletes when the scenario ends.
    QObject owner;
    // The last argument is the enabled state of the copy. With false the copy is disabled while
    // the original stays enabled, so the two states are separate.
    QAction* copy = manager->createActionCopy("Veltrano3::nodeRename", &owner, false);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->parent(), &owner);
    EXPECT_EQ(copy->text(), QStringLiteral("Rename"));
    EXPECT_EQ(copy->toolTip(), QStringLiteral("Renames the node"));
    EXPECT_EQ(copy->shortcut(), QKeySequence(QStringLiteral("F2")));
    // QIcon has no comparison, so the painted images are compared.
    EXPECT_EQ(copy->icon().pixmap(8).toImage(), rename->icon().pixmap(8).toImage());
    EXPECT_FALSE(copy->isEnabled());
    EXPECT_TRUE(rename->isEnabled());
    // The copy is in no menu or tool button, so this one connection is the one to its slot.
    EXPECT_EQ(triggeredReceivers(copy), 1);
    // The identifier leads to the action of the plug-in, so the copy carries the plug-in's text.
    QAction* pluginCopy = manager->createActionCopy("Veltrano3::fileLoad", &owner, true);
    ASSERT_TRUE(pluginCopy);
    EXPECT_EQ(pluginCopy->text(), QStringLiteral("Plug-in load"));
    EXPECT_EQ(triggeredReceivers(pluginCopy), 1);
    shutDown();
}

TEST(ActionMaps, MapIdentifiersToActionsAndSlotsAndCopyThem)
{
    PluginHome home;
    // The plug-in and the translation file must be in place before run starts the child, as both
    // are looked for at start-up.
    ASSERT_TRUE(PluginHome::copy(PluginHome::fixture("RecordingBasePlugin"), home.addFolder()));
    // Only the file name makes a language available.
    const QString translations = home.path() + QStringLiteral("/Translations");
    ASSERT_TRUE(QDir().mkpath(translations));
    // Left without content, since only its name counts here.
    QFile marker(translations + QStringLiteral("/Veltrano_de.qm"));
    ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
    marker.close();
    // The name must be that of the STARTUP_SCENARIO above.
    expectPassed(home.run("ActionMaps"));
}

// ------------------------------------------------------------- connections

STARTUP_SCENARIO(GuiConnections)
{
    Manager* manager = Manager::instance();
    manager->initPrepare();
    ASSERT_TRUE(mainWindow());

    // Actions that no slot listens to. They are still expected to have the connections of action
    // groups, menus and tool buttons.
    const QStringList unconnected {"optionsLanguage",
                                   "zoomToFrame",
                                   "veLayersToggleActiveState",
                                   "nodeShowInVectorEditor",
                                   "nodeShowInNodeProperties",
                                   "nodeShowInInspector",
                                   "nodeShowConfigurationInNodeProperties"};
    // The main window's exclusive action groups listen to their actions too.
    const auto grouped = [](const QString& name) {
        // QActionGroup connects itself to the triggered signal of its members. Only groups owned
        // by the main window are counted.
        QAction* action = mainWindow()->getAction(name);
        return action->actionGroup() && action->actionGroup()->parent() == mainWindow();
    };
    // The expected number is a sum: an action with a slot, in an exclusive group and shown in one
    // menu has 1 + 1 + 1 = 3 connections. One too many would point to a slot connected twice.
    for (const QString& name : CMainWindow::actionNames())
        EXPECT_EQ(triggeredReceivers(mainWindow()->getAction(name)),
                  (unconnected.contains(name) ? 0 : 1) + (grouped(name) ? 1 : 0) + shownBy(mainWindow()->getAction(name)))
            << text(name);
    // The previous-message action goes to the slot of the longer name.
    EXPECT_TRUE(QObject::disconnect(action("messageShowPrev"), SIGNAL(triggered()), manager,
                                    SLOT(on_action_messageShowPrevious_triggered())));

    // The display actions follow their options.
    CVeltranoOptions* options = Manager::getOptions();
    // The order of the pairs matches the start values in the array below; both are read with the
    // same index.
    const std::pair<const char*, TLV_Common::CBooleanOption*> displays[] = {
        {"veShowGrid", options->getVectorEditorGridShow()},
        {"veShowLineStartPoints", options->getVectorEditorObjectsLineStartPointsShow()},
        {"veShowLineDirection", options->getVectorEditorObjectsLineEndPointArrowsShow()},
        {"veHighlightNavigatorSubtree", options->getVectorEditorObjectsHighlightedShow()}};
    const bool defaults[] = {true, false, false, true};
    for (int i = 0; i < 4; ++i) {
        QAction* display = action(displays[i].first);
        EXPECT_EQ(display->isChecked(), defaults[i]) << displays[i].first;
        EXPECT_TRUE(display->isEnabled()) << displays[i].first;
        // Set to the opposite of the start value, so the action has to follow a real change: the
        // grid goes from on to off, the line start points from off to on.
        displays[i].second->setValue(!defaults[i]);
        EXPECT_EQ(display->isChecked(), !defaults[i]) << displays[i].first;
    }

    // Closing the main window shuts everything down through its destroying
    // signal; at that moment no action is connected any more.
    QStringList stillConnected;
    // Context of the connection: it ends when the watcher goes, and with it the access to the list
    // that the lambda writes to.
    QObject watcher;
    // Collects names instead of checking inside the lambda, so one comparison later shows all of
    // them. Action groups get no allowance here, unlike above, so their connections must be gone
    // as well.
    QObject::connect(mainWindow(), &CMainWindow::destroying, &watcher, [&stillConnected](QObject* sender) {
        auto* window = static_cast<CMainWindow*>(sender);
        for (const QString& name : CMainWindow::actionNames())
            if (triggeredReceivers(window->getAction(name)) > shownBy(window->getAction(name)))
                stillConnected.append(name);
    });
    manager->showGUI();
    // Queued, so the window closes only once the event loop below is running.
    QTimer::singleShot(0, mainWindow(), &QWidget::close);
    // If closing does not end the loop within ten seconds, it ends with code 3, and the comparison
    // with 0 fails instead of the child hanging.
    QTimer::singleShot(10000, qApp, [] { QCoreApplication::exit(3); });
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_EQ(stillConnected, QStringList());
    // Closing has already taken everything down, which is why this scenario ends without a call to
    // shutDown.
    EXPECT_EQ(manager->getMainWindow(), nullptr);
    EXPECT_EQ(Manager::getOptions(), nullptr);
    EXPECT_EQ(Manager::getPluginManager(), nullptr);
    EXPECT_EQ(Manager::getContextManager(), nullptr);
    EXPECT_EQ(Manager::getSystemControllerList(), nullptr);
    EXPECT_EQ(Manager::getEnvironment(), nullptr);
}

TEST(ActionConnections, EveryActionReachesItsSlotUntilTheMainWindowCloses)
{
    PluginHome home;
    // A question before closing would wait for an answer that nobody gives in the child process.
    home.setOption(QStringLiteral("Preferences/ConfirmVeltranoShutdown"), false);
    expectPassed(home.run("GuiConnections"));
}

// ------------------------------------------------------ context-menu groups

STARTUP_SCENARIO(ContextMenuGroups)
{
    Manager* manager = Manager::instance();
    manager->initPrepare();
    ASSERT_TRUE(mainWindow());

    // One row: the actions of group are switched on or off according to enabled, then add fills an
    // empty menu that must show exactly expected.
    struct Case
    {
        // A plain function pointer, which the lambdas below convert to because they capture
        // nothing.
        void (*add)(Manager*, QMenu*);
        QStringList group;
        QStringList enabled;
        // Object names in menu order, with "-" for a separator, as entries returns them.
        QStringList expected;
    };
    const auto arrange = [](Manager* m, QMenu* menu) { m->addEditArrangeActions(menu); };
    const auto controller = [](Manager* m, QMenu* menu) { m->addControllerActions(menu); };
    const auto tree = [](Manager* m, QMenu* menu) { m->addEditTreeviewActions(menu); };
    // Wrapped like the others to fit the pointer type; the count that addFileActions returns is
    // dropped here and checked separately below.
    const auto file = [](Manager* m, QMenu* menu) { m->addFileActions(menu); };
    const QStringList arrangeGroup {"editMakeFirst", "editMoveUp", "editMoveDown", "editMakeLast"};
    const QStringList controllerGroup {"controllerConnect",
                                       "controllerDisconnect",
                                       "controllerRemove",
                                       "controllerManageScanfieldCorrection",
                                       "controllerViewScanfieldCorrection",
                                       "controllerOpenWebservices",
                                       "controllerOpenWebInterface",
                                       "controllerOpenSmbPath",
                                       "controllerSaveConfiguration"};
    const QStringList treeGroup {"editExpandNode", "editExpandSubtree", "editCollapseNode", "editCollapseSubtree"};
    // All 14 file actions. With all of them enabled and no node context, 10 are offered:
    // fileLoadJob, fileClearAndLoad, fileLoadPen and fileLoadFont are missing.
    const QStringList fileGroup {"fileLoadJob",
                                 "fileClearAndLoad",
                                 "fileSaveJob",
                                 "fileSaveJobAs",
                                 "fileSaveJobWithDependencies",
                                 "fileLoadSubtree",
                                 "fileSaveSubtree",
                                 "fileLoadPen",
                                 "fileSavePen",
                                 "fileSavePenAs",
                                 "fileLoadFont",
                                 "fileLoadVectorgraphics",
                                 "fileSaveVectorgraphics",
                                 "rawlinesCreateFromSubnodes"};
    // Several rows name the enabled actions out of order to show that the menu follows the order
    // of the group. A group with something to show ends with a separator and one without adds
    // nothing at all; the file group gets no separator in either case.
    const Case cases[] = {
        {arrange, arrangeGroup, {"editMakeLast", "editMoveUp"}, {"action_editMoveUp", "action_editMakeLast", "-"}},
        {arrange, arrangeGroup, {}, {}},
        {controller,
         controllerGroup,
         {"controllerSaveConfiguration", "controllerConnect", "controllerOpenSmbPath"},
         {"action_controllerConnect", "action_controllerOpenSmbPath", "action_controllerSaveConfiguration", "-"}},
        {controller, controllerGroup, {}, {}},
        {tree, treeGroup, {"editCollapseSubtree"}, {"action_editCollapseSubtree", "-"}},
        {tree, treeGroup, {}, {}},
        // Without a node context the load actions of the three folders never show.
        {file,
         fileGroup,
         fileGroup,
         {"action_fileSaveJob", "action_fileSaveJobAs", "action_fileSaveJobWithDependencies", "action_fileLoadSubtree",
          "action_fileSaveSubtree", "action_fileSavePen", "action_fileSavePenAs", "action_fileLoadVectorgraphics",
          "action_fileSaveVectorgraphics", "action_rawlinesCreateFromSubnodes"}},
        {file, fileGroup, {"fileSavePen"}, {"action_fileSavePen"}},
    };
    for (const Case& testCase : cases) {
        // Sets the whole group, not just the enabled names, so no state is left over from the row
        // before.
        for (const QString& name : testCase.group)
            mainWindow()->getAction(name)->setEnabled(testCase.enabled.contains(name));
        QMenu menu;
        testCase.add(manager, &menu);
        EXPECT_EQ(entries(&menu), testCase.expected) << text(testCase.enabled.join(' '));
    }
    // Relies on the last row of the table, which left fileSavePen as the only enabled file action.
    QMenu counted;
    EXPECT_EQ(manager->addFileActions(&counted), 1);

    // The load actions of the job, pen and font folders on their nodes only.
    TLV_CAL_Tests::CSimulatedController simulated;
    QorSim::CNodeTree& nodeTree = simulated.nodes->tree();
    nodeTree.loadFolderFixture();
    // Devices L1 and L2 of the driver Laser1, pens with and without a section
    // of L1, and a device without a driver.
    nodeTree.loadDeviceFixture();
    // Pen P1 gets a section for device L1 and P2 only a value of its own, so P1 alone is offered
    // for variables of L1. Orphan is a device without a driver.
    nodeTree.add("usr.pens", "P1", "VAR:SET");
    nodeTree.add("usr.pens.P1", "L1", "VAR:SET");
    nodeTree.add("usr.pens", "P2", "VAR:SET");
    nodeTree.add("usr.pens.P2", "Power", "VAR:SET");
    nodeTree.add("dev", "Orphan", "VAR:SET");
    nodeTree.add("dev.Orphan", "states", "VAR:SET");
    ASSERT_TRUE(simulated.simulator.start()) << simulated.simulator.errorText();
    TLV_CAL::CSystemControllerList* controllers = Manager::getSystemControllerList();
    controllers->add(simulated.identifier());
    // The controller that the line above has just added.
    TLV_CAL::CAbstractSystemController* connected = controllers->last();
    connected->connectDevice(false);
    // Connecting and building the node tree run in the event loop and finish one after the other.
    // Both waits are needed, because the nodes are looked up below, and both are bounded so that a
    // failure cannot hang.
    ASSERT_TRUE(QTest::qWaitFor([&] { return connected->getConnectionState() == TLV_CAL::Connected; },
        TestSupport::WaitBoundMs));
    ASSERT_TRUE(QTest::qWaitFor([&] { return connected->createNodeTreeIsFinished(); }, TestSupport::WaitBoundMs));
    CContextManager* contexts = Manager::getContextManager();
    contexts->setControllerContext(connected);
    // A context change recomputes the action states: the states this case
    // needs are set after it.
    const auto enableLoads = [&] {
        // Turns on the six load actions and turns off the rest. As all six are enabled for each
        // folder, one that is missing from a menu was left out because of the folder.
        for (const QString& name : fileGroup)
            mainWindow()->getAction(name)->setEnabled(name.startsWith(QLatin1String("fileLoad"))
                                                      || name == QLatin1String("fileClearAndLoad"));
    };
    // The job folder adds fileLoadJob and fileClearAndLoad, pens and fonts one load action each.
    // Their parent gets only the two that all of them share, subtree and vector graphics.
    const std::pair<TLV_CAL::CAbstractNode*, QStringList> nodes[] = {
        {connected->getSubNode_UsrJob(),
         {"action_fileLoadJob", "action_fileClearAndLoad", "action_fileLoadSubtree", "action_fileLoadVectorgraphics"}},
        {connected->getSubNode_UsrPens(),
         {"action_fileLoadSubtree", "action_fileLoadPen", "action_fileLoadVectorgraphics"}},
        {connected->getSubNode_UsrDataFonts(),
         {"action_fileLoadSubtree", "action_fileLoadFont", "action_fileLoadVectorgraphics"}},
        {connected->getSubNode_Usr(), {"action_fileLoadSubtree", "action_fileLoadVectorgraphics"}},
    };
    for (const auto& node : nodes) {
        ASSERT_TRUE(node.first);
        contexts->setNodeContext(node.first);
        enableLoads();
        QMenu menu;
        // The returned number must equal the entries shown, for example 4 for the job folder and 2
        // for the parent.
        EXPECT_EQ(manager->addFileActions(&menu), node.second.size());
        EXPECT_EQ(entries(&menu), node.second) << text(node.first->getPath());
    }
    contexts->setNodeContext(nullptr);

    // "Add to pen" for device variables.
    TLV_CAL::CAbstractNode* deviceVariable = connected->getNode(QStringLiteral("dev.L1.states.error"));
    ASSERT_TRUE(deviceVariable);
    QMenu penMenu;
    manager->addAddToPenSubmenu(deviceVariable, &penMenu);
    // A separator, the submenu and another separator. Fatal, because the entries are then read by
    // position.
    ASSERT_EQ(penMenu.actions().size(), 3);
    EXPECT_TRUE(penMenu.actions().at(0)->isSeparator());
    EXPECT_TRUE(penMenu.actions().at(2)->isSeparator());
    QMenu* penSubmenu = penMenu.actions().at(1)->menu();
    ASSERT_TRUE(penSubmenu);
    EXPECT_EQ(penSubmenu->title(), QStringLiteral("Add to pen"));
    // Only P1: P2 has no section for L1.
    ASSERT_EQ(penSubmenu->actions().size(), 1);
    QAction* penEntry = penSubmenu->actions().first();
    EXPECT_EQ(penEntry->text(), QStringLiteral("P1"));
    // What the slot finds in the entry: path of the variable, device, driver and pen, in this
    // order.
    EXPECT_EQ(penEntry->data().toStringList(), (QStringList {"dev.L1.states.error", "L1", "Laser1", "P1"}));
    // Once to the slot (the menu listens to its entries as well).
    const int receivers = triggeredReceivers(penEntry);
    // disconnect returns true only if the connection existed. The count must then be lower by
    // exactly one, whatever else listens to the entry.
    EXPECT_TRUE(QObject::disconnect(penEntry, &QAction::triggered, manager,
                                    &CVeltranoLifetimeManager::on_action_addPenVarToPen_triggered));
    EXPECT_EQ(triggeredReceivers(penEntry), receivers - 1);
    // The device folder itself, a node outside it and a device without a driver add nothing. For
    // L2, which has a driver but no section in a pen, a lone separator remains.
    const std::pair<TLV_CAL::CAbstractNode*, QStringList> penCases[] = {
        {connected->getSubNode_Dev(), {}},
        {connected->getSubNode_UsrJob(), {}},
        {connected->getNode(QStringLiteral("dev.Orphan.states")), {}},
        // A driver, but no pen has a section of the device.
        {connected->getNode(QStringLiteral("dev.L2.states")), {"-"}},
    };
    for (const auto& penCase : penCases) {
        ASSERT_TRUE(penCase.first);
        QMenu menu;
        manager->addAddToPenSubmenu(penCase.first, &menu);
        EXPECT_EQ(entries(&menu), penCase.second) << text(penCase.first->getFullName());
    }

    // The save dialog of a job.
    TLV_CAL::CAbstractNode* job = connected->getSubNode_UsrJob()->childNodesAt(0);
    ASSERT_TRUE(job);
    const TLV_Common::CFileTypeManager* fileTypes = connected->getFileTypeManager();
    ASSERT_TRUE(fileTypes);
    const QString extension = fileTypes->getDefaultExtensionForCategory(TLV_Common::FileCategoryJob);
    // Shows that a missing job leaves the dialog as it was, still one for opening and with its old
    // filters.
    QFileDialog untouched;
    // Keeps to the dialog drawn by Qt, so the checks do not depend on the one of the platform.
    untouched.setOption(QFileDialog::DontUseNativeDialog);
    const QStringList filtersBefore = untouched.nameFilters();
    manager->prepareSaveJobFileDialog(&untouched, connected, nullptr);
    EXPECT_EQ(untouched.nameFilters(), filtersBefore);
    EXPECT_EQ(untouched.acceptMode(), QFileDialog::AcceptOpen);
    QFileDialog dialog;
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    manager->prepareSaveJobFileDialog(&dialog, connected, job);
    // The file type manager joins its filters with ";;", while the dialog returns them as a list.
    EXPECT_EQ(dialog.nameFilters(),
              fileTypes->getFilterStringForCategory(TLV_Common::FileCategoryJob, true)
                  .split(QStringLiteral(";;"), Qt::SkipEmptyParts));
    EXPECT_EQ(dialog.selectedNameFilter(), fileTypes->getFilterStringForGroup(TLV_Common::FileGroupJob));
    // The extension includes its dot and the default suffix does not, so the dot is put back for
    // the comparison.
    EXPECT_EQ(QLatin1Char('.') + dialog.defaultSuffix(), extension);
    // Both sides are made absolute, so a different spelling of the same folder does not matter.
    EXPECT_EQ(QDir(dialog.directory()).absolutePath(), QDir(Manager::getEnvironment()->getJobsPath()).absolutePath());
    ASSERT_EQ(dialog.selectedFiles().size(), 1);
    EXPECT_EQ(QFileInfo(dialog.selectedFiles().first()).fileName(), job->getName() + extension);
    EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptSave);
    EXPECT_EQ(dialog.fileMode(), QFileDialog::AnyFile);
    contexts->setControllerContext(nullptr);

    // The "View" submenu of views that can be locked and follow contexts.
    for (const bool locked : {false, true}) {
        FakeLockView lockOnly;
        lockOnly.locked = locked;
        QMenu menu;
        manager->addViewLockSubmenu(&lockOnly, &menu);
        ASSERT_EQ(menu.actions().size(), 1);
        EXPECT_EQ(menu.actions().first()->text(), QStringLiteral("View"));
        QMenu* submenu = menu.actions().first()->menu();
        ASSERT_TRUE(submenu);
        const QList<QAction*> lockEntries = submenu->actions();
        // A view without the follow interface gets the two lock entries and no separator.
        ASSERT_EQ(lockEntries.size(), 2);
        EXPECT_EQ(lockEntries.at(0)->text(), QStringLiteral("Unlocked"));
        EXPECT_EQ(lockEntries.at(1)->text(), QStringLiteral("Locked"));
        for (QAction* entry : lockEntries) {
            EXPECT_TRUE(entry->isCheckable());
            EXPECT_TRUE(entry->isEnabled());
            // Fatal, because the next line goes through the pointer.
            ASSERT_TRUE(entry->actionGroup());
            EXPECT_TRUE(entry->actionGroup()->isExclusive());
        }
        EXPECT_EQ(lockEntries.at(1)->isChecked(), locked);
        EXPECT_EQ(lockEntries.at(0)->isChecked(), !locked);

        FakeFollowingView following;
        following.locked = locked;
        // Following the node context has to check the fifth entry and leave the fourth, for the
        // job context, unchecked.
        following.following = true;
        QMenu followMenu;
        manager->addViewLockSubmenu(&following, &followMenu);
        ASSERT_EQ(followMenu.actions().size(), 1);
        const QList<QAction*> all = followMenu.actions().first()->menu()->actions();
        // Unlocked, Locked, a separator and the two follow entries, read by position below.
        ASSERT_EQ(all.size(), 5);
        EXPECT_TRUE(all.at(2)->isSeparator());
        EXPECT_EQ(all.at(3)->text(), QStringLiteral("Follows job context"));
        EXPECT_EQ(all.at(4)->text(), QStringLiteral("Follows node context"));
        EXPECT_TRUE(all.at(4)->isChecked());
        EXPECT_FALSE(all.at(3)->isChecked());
        // Locking disables the follow entries but does not alter which one is checked.
        EXPECT_EQ(all.at(3)->isEnabled(), !locked);
        EXPECT_EQ(all.at(4)->isEnabled(), !locked);
        // Two separate groups: in one exclusive group, choosing what to follow would uncheck the
        // lock state.
        EXPECT_NE(all.at(3)->actionGroup(), all.at(0)->actionGroup());
    }
    QMenu empty;
    FakeLockView view;
    // A missing view adds nothing to the menu, and a missing menu is accepted without effect.
    manager->addViewLockSubmenu(nullptr, &empty);
    manager->addViewLockSubmenu(&view, nullptr);
    EXPECT_TRUE(empty.actions().isEmpty());
    shutDown();
}

TEST(ContextMenuGroups, OfferOnlyEnabledActionsOfTheirGroup)
{
    PluginHome home;
    expectPassed(home.run("ContextMenuGroups"));
}

#include "ActionMapTest.moc"

// The context menus of the views as a user sees them: every menu runs
// modally, and the modal helper reads its entries and closes it.
#include "docks/FakeViews.h"
#include "support/BridgeFixture.h"
#include "support/CapturedDebugOutput.h"
#include "support/ControllerFixture.h"
#include "support/ManualContexts.h"
#include "support/PluginHome.h"
#include "support/SimulatorRequests.h"
#include "support/StartupScenario.h"

#include "QorSim/JobCommands.h"
#include "QorSim/NodeTree.h"
#include "TLV_CAL/controllers/AbstractSystemController.h"
#include "TLV_CAL/controllers/SystemControllerList.h"
#include "TLV_CAL/nodes/AbstractJobNode.h"
#include "TLV_CAL/nodes/AbstractNode.h"
#include "TLV_Common/diagnostics/Profiler.h"
#include "TLV_Common/options/BooleanOption.h"
#include "TestSupport/ModalAnswer.h"
#include "Veltrano3/docks/DockManager.h"
#include "Veltrano3/docks/DockWidgetView.h"
#include "Veltrano3/docks/NodePropertiesDockWidget.h"
#include "Veltrano3/editor/VectorEditorDockWidget.h"
#include "Veltrano3/editor/VectorEditorViewWidget.h"
#include "Veltrano3/interfaces/ICustomUiPlugin.h"
#include "Veltrano3/interfaces/IEditingObject.h"
#include "Veltrano3/interfaces/IVectorEditorAnimation.h"
#include "Veltrano3/interfaces/IVectorEditorLayers.h"
#include "Veltrano3/interfaces/IVectorEditorPreview.h"
#include "Veltrano3/interfaces/IVectorEditorProjectionMode.h"
#include "Veltrano3/interfaces/IVectorEditorViewMode.h"
#include "Veltrano3/mainwindow/MainWindow.h"
#include "Veltrano3/navigator/ControllerNavNode.h"
#include "Veltrano3/navigator/DeviceContainerNavNode.h"
#include "Veltrano3/navigator/FontContainerNavNode.h"
#include "Veltrano3/plugins/PluginManager.h"
#include "Veltrano3/scene/JobSceneNode.h"
#include "Veltrano3/shell/ContextManager.h"
#include "Veltrano3/shell/ProgramConstants.h"
#include "Veltrano3/shell/VeltranoLifetimeManager.h"
#include "Veltrano3/shell/VeltranoMessageHandler.h"
#include "Veltrano3/shell/VeltranoOptions.h"
#include "Veltrano3/views/NodePropertiesViewWidget.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QFile>
#include <QMenu>
#include <QPointer>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using Manager = CVeltranoLifetimeManager;
using QorSim::CSimValue;
using StartupScenario::shutDown;
using TLV_CAL::CAbstractNode;
using TLV_CAL::CAbstractSystemController;

namespace {

const QPoint Position(40, 40);

// One line per visible entry: "-" for a separator; otherwise the text, " (off)"
// when disabled, " [x]" or " [ ]" when checkable, " =data" when it carries
// data; a submenu's entries follow indented by two blanks.
QStringList describe(QMenu* menu, const QString& indent = QString())
{
    QStringList lines;
    for (QAction* action : menu->actions()) {
        // Separators are taken before the visibility test, so hidden or neighbouring ones still
        // count as lines. That is why some expectations hold "-|-" or end in "-".
        if (action->isSeparator()) {
            lines << indent + QLatin1Char('-');
            continue;
        }
        if (!action->isVisible())
            continue;
        // The marks are appended in a fixed order: a disabled, checked entry reads "Show list
        // (off) [x]", and data would follow last.
        QString line = indent + action->text();
        if (!action->isEnabled())
            line += QStringLiteral(" (off)");
        if (action->isCheckable())
            line += action->isChecked() ? QStringLiteral(" [x]") : QStringLiteral(" [ ]");
        const QVariant data = action->data();
        // A string list is joined with commas, as in "=dev.L1.reset,L1,Laser1,Pen1"; other data is
        // shown through toString(), so a layer index reads "=1".
        if (data.isValid())
            line += QStringLiteral(" =") + (data.type() == QVariant::StringList
                                                 ? data.toStringList().join(QLatin1Char(','))
                                                 : data.toString());
        lines << line;
        // Each level adds two blanks. Checks further down rely on this to tell top-level entries
        // from submenu entries.
        if (action->menu())
            lines << describe(action->menu(), indent + QStringLiteral("  "));
    }
    return lines;
}

// What was read while the menu was open. The entries are kept as text because the menu may be gone
// when the caller compares them.
struct ShownMenu
{
    QStringList entries;
    // The number of profiler sections open while the menu was running, which shows how many
    // guarded operations it ran under.
    quint32 openProfiledSections = 0;
    // Becomes null when the menu is deleted, so a caller can check that the menu was freed.
    QPointer<QMenu> menu;
};

// Runs an operation that opens a menu; 'whileOpen' may act on the open menu
// before the helper closes it (unless it was closed already).
ShownMenu openMenu(const std::function<void()>& operation,
                   const std::function<void(QMenu*)>& whileOpen = std::function<void(QMenu*)>())
{
    ShownMenu shown;
    // Called while operation() below is still held up by the open menu, which is why the answer
    // object has to exist before the operation starts. A widget that is no menu is refused with
    // false. If no menu comes up, the entries stay empty.
    TestSupport::ModalAnswer answer([&](QWidget* widget) {
        auto* menu = qobject_cast<QMenu*>(widget);
        if (!menu)
            return false;
        // Read before 'whileOpen' runs, since that may change the program's state or close the
        // menu.
        shown.entries = describe(menu);
        shown.openProfiledSections = TLV_Common::CProfiler::instance()->openSections();
        shown.menu = menu;
        if (whileOpen)
            whileOpen(menu);
        if (QPointer<QMenu>(menu) && menu->isVisible())
            menu->close();
        return true;
    });
    operation();
    return shown;
}

// An operation that must not show a menu; one that appears anyway is closed
// so that the test goes on, and reported.
bool showsNoMenu(const std::function<void()>& operation)
{
    bool appeared = false;
    // A modal menu would hold up operation() for good. Its nested event loop still serves timers,
    // so this one finds the popup, notes it and closes it, and the operation returns. It keeps
    // firing every 20 ms, so a second popup would be closed too.
    QTimer guard;
    guard.setInterval(20);
    QObject::connect(&guard, &QTimer::timeout, [&] {
        if (QWidget* popup = QApplication::activePopupWidget()) {
            appeared = true;
            popup->close();
        }
    });
    guard.start();
    operation();
    // If the operation returns without entering an event loop, the timer has not fired and the
    // answer is true.
    return !appeared;
}

// Searches depth first: an entry is compared before its own submenu is entered, and the first
// match wins. The text must match exactly. Returns null when nothing matches.
QAction* entryOf(QMenu* menu, const QString& text)
{
    for (QAction* action : menu->actions()) {
        if (action->text() == text)
            return action;
        if (action->menu())
            if (QAction* inner = entryOf(action->menu(), text))
                return inner;
    }
    return nullptr;
}

// Chooses an entry as a user would, so that the menu closes with it.
void choose(QMenu* menu, const QString& text)
{
    QAction* entry = entryOf(menu, text);
    // A failed ASSERT leaves only this function; the calling lambda goes on, and the open menu is
    // then closed by openMenu().
    ASSERT_TRUE(entry) << text.toStdString();
    // A disabled entry cannot be chosen, so the menu is closed and nothing runs. The callers
    // expect just that: no effect, whether the entry was disabled or did nothing.
    if (!entry->isEnabled()) {
        menu->close();
        return;
    }
    // Making the entry active and pressing Return goes through the menu's own key handling.
    // Calling trigger() would run the action but leave the menu open.
    menu->setActiveAction(entry);
    QTest::keyClick(menu, Qt::Key_Return);
}

// A vector editor with every interface its menu reads.
class CFakeEditor : public QWidget,
                    public IEditingObject,
                    public IVectorEditorViewMode,
                    public IVectorEditorProjectionMode,
                    public IVectorEditorPreview,
                    public IVectorEditorAnimation,
                    public IVectorEditorLayers,
                    public ILockView
{
    Q_OBJECT
    Q_INTERFACES(IEditingObject IVectorEditorViewMode IVectorEditorProjectionMode IVectorEditorPreview
                     IVectorEditorAnimation IVectorEditorLayers ILockView)
public:
    CJobSceneNode* editingObject() override { return edited; }
    // Fixed to 3D, so the menu must tick "View mode 3D" and leave the 2D entry unticked.
    VectorEditorViewMode getViewMode() override { return ViewMode3D; }
    void setViewMode(VectorEditorViewMode) override { }
    // The enumerator with value zero; the expectations show it as the parallel mode.
    VectorEditorProjectionMode getProjectionMode() override { return VectorEditorProjectionMode{}; }
    void setProjectionMode(VectorEditorProjectionMode) override { }
    bool isProjectionModeAllowed(VectorEditorProjectionMode) override { return true; }
    // Starting and aborting merely flip the flag, which decides between "Update preview" and
    // "Cancel preview" in the next menu.
    void startPreviewUpdate() override { updating = true; }
    void abortPreviewUpdate() override { updating = false; }
    bool isPreviewUpdating() override { return updating; }
    bool isPreviewVisible() override { return true; }
    bool isAnimationSupported() override { return true; }
    bool canStartAnimation() override { return true; }
    // As with the preview, the flag alone switches the menu between "Start animation" and "Stop
    // animation".
    void startAnimation() override { running = true; }
    void stopAnimation() override { running = false; }
    bool isAnimationRunning() override { return running; }
    bool canIncreaseAnimationSpeed() override { return true; }
    void increaseAnimationSpeed() override { }
    // Speeding up is possible and slowing down is not, so a running animation must offer "Increase
    // animation speed" without its counterpart.
    bool canDecreaseAnimationSpeed() override { return false; }
    void decreaseAnimationSpeed() override { }
    int layerCount() override { return 3; }
    QString layerName(int index) override { return QStringLiteral("Layer %1").arg(index); }
    // Of the three layers the middle one is off, which gives "Layer 0 [x]", "Layer 1 [ ]" and
    // "Layer 2 [x]".
    bool isLayerActive(int index) override { return index != 1; }
    void setLayerActive(int, bool) override { }
    QIcon layerIcon(int) override { return QIcon(); }
    bool isViewLocked() const override { return false; }
    void setViewLocked(bool) override { }

    // Borrowed, not owned: the scenarios point it at scene nodes on their own stack. Null means
    // that no job is being edited, which gives the menu with the view modes.
    CJobSceneNode* edited = nullptr;
    bool updating = false;
    bool running = false;

signals:
    void viewLockStateChanged(bool locked);
};

CAbstractNode* nodeOf(CAbstractSystemController* controller, const char* path)
{
    // EXPECT is used because a function that returns a value cannot hold an ASSERT. A missing node
    // is reported with its path, and null still goes back to the caller.
    CAbstractNode* node = controller->getNode(QLatin1String(path));
    EXPECT_NE(node, nullptr) << path;
    return node;
}

void prepareTree(TLV_CAL_Tests::CSimulatedController& sim)
{
    // Adds the nodes whose menus are compared below. Both callers do this before the simulator
    // starts and the program connects, so the program meets the finished tree.
    QorSim::CNodeTree& tree = sim.nodes->tree();
    tree.loadFolderFixture();
    tree.loadDeviceFixture();
    // An active device is offered "Deactivate" in its menu.
    tree.setValue("drv.Laser1.L1.states.activation.currentState", CSimValue::string("active"));
    // The types already known are read, extended by three and written back as one list, so none of
    // them is lost.
    std::vector<std::string> types = sim.commands.jobs->jobNodeTypes(0);
    for (const char* type : {"Job", "RawLines", "Rectangle"})
        types.push_back(type);
    sim.commands.jobs->setJobNodeTypes(0, types);
    // The current value and the two choices below become the "Execution mode" submenu: the entries
    // are parted by a carriage return, and "skip" is the one that is ticked.
    tree.add("usr.job.J0", "exec", "VAR:SELECT", CSimValue::string("skip"));
    tree.setSelectEntries("usr.job.J0.exec", "execute\rskip");
    tree.add("usr.job", "Lines", "JOB:RawLines");
    // Gives Pen1 a section for the device L1. This makes Pen1 appear under "Add to pen" for the
    // variable dev.L1.reset.
    tree.add("usr.pens.Pen1", "L1", "VAR:SET");
    tree.setFlags("dev.L1.reset", 0x200); // may go into a pen
    tree.addControllerFonts({"arial"});
}

QStringList split(const char* lines)
{
    // Blanks around the bars are kept, so "View|  Locked [ ]" gives "View" and "  Locked [ ]",
    // matching the indented lines of describe().
    return QString::fromUtf8(lines).split(QLatin1Char('|'));
}

// Entries compared as one line, so that a failure reads as the menu.
std::string flat(const QStringList& entries)
{
    return entries.join(QLatin1Char('|')).toStdString();
}

// A macro rather than a function, so that a failure names the line of the check and further text
// can be streamed to it.
#define EXPECT_ENTRIES(actual, expected) EXPECT_EQ(flat(actual), flat(expected))

} // namespace

// Run by name from the TEST cases at the end of the file. The sections build on one another:
// nodes, fakes and dock widgets made in one are used in later ones, so moving a section can change
// the menus expected after it.
STARTUP_SCENARIO(ContextMenus)
{
    TLV_CAL_Tests::CSimulatedController sim;
    prepareTree(sim);
    ASSERT_TRUE(sim.simulator.start()) << sim.simulator.errorText();

    Manager* manager = Manager::instance();
    manager->initPrepare();
    setContextsByHand();
    CMainWindow* window = manager->getMainWindow();
    ASSERT_TRUE(window);
    CContextManager* contexts = Manager::getContextManager();
    TLV_CAL::CSystemControllerList* list = Manager::getSystemControllerList();
    // Emptied first, so that the two controllers added next are known to stand at positions 0 and
    // 1.
    list->clear();
    list->add(sim.identifier());
    // This one is never connected here, so its menu shows the disconnected state beside the
    // connected one of the first controller.
    list->add(QStringLiteral("QOR#127.0.0.1:7"));
    CAbstractSystemController* a = list->at(0);
    CAbstractSystemController* b = list->at(1);
    ASSERT_TRUE(TLV_CAL_Tests::connectWithTree(a));
    QWidget* navigator = window->getNavigatorView();
    ASSERT_TRUE(navigator);
    // The menus are compared for the navigator as the current view; the vector editor section
    // changes this and puts it back.
    contexts->setViewContext(navigator);
    const auto navigatorMenu = [&](QObject* object) {
        return openMenu([&] { manager->showContextMenuForNavigator(navigator, object, Position); });
    };

    // ------------------------------------------------- navigator: controllers
    // Without "controller" on the command line the empty area offers "Add".
    ShownMenu empty = navigatorMenu(nullptr);
    EXPECT_ENTRIES(empty.entries, split("Add"));
    // One profiled section for the empty area, against the two counted for a node's menu further
    // down.
    EXPECT_EQ(empty.openProfiledSections, 1u);

    contexts->setControllerContext(a);
    // The first of two controllers can only go down, so "Move up" and "Make first" are missing.
    // There is no "Remove" while it is connected.
    const QStringList connectedController =
        split("Disconnect|Manage scan field correction...|View scan field correction...|Save configuration|-|"
              "Expand subtree|Collapse|-|Move down|Make last|-");
    EXPECT_ENTRIES(navigatorMenu(a).entries, connectedController);
    // A navigator row wrapped around the controller must give the same menu as the controller
    // object itself.
    CControllerNavNode controllerRow(nullptr, a);
    EXPECT_ENTRIES(navigatorMenu(&controllerRow).entries, connectedController);
    // The root node is no row of the navigator: no tree entries.
    EXPECT_ENTRIES(navigatorMenu(a->getRootNode()).entries,
              split("Disconnect|Manage scan field correction...|View scan field correction...|Save configuration|-|"
                    "Move down|Make last|-"));
    // Last in the list and not connected: it can only go up, it may be removed, and it has no
    // subtree to expand or collapse.
    contexts->setControllerContext(b);
    EXPECT_ENTRIES(navigatorMenu(b).entries, split("Connect|Remove|-|Make first|Move up|-"));

    // ------------------------------------------------------ navigator: nodes
    contexts->setControllerContext(a);
    // The container of the jobs is a fixed node: it can take new jobs, but renaming, deleting,
    // cutting and copying it are off. It has no entry for the vector editor and none for
    // rearranging.
    CAbstractNode* jobs = nodeOf(a, "usr.job");
    contexts->setNodeContext(jobs);
    ShownMenu jobsMenu = navigatorMenu(jobs);
    EXPECT_ENTRIES(jobsMenu.entries,
              split("Show in Node Properties|  New window|Show in Inspector|  New window|-|Create job|Load job...|"
                    "Clear and load...|Load subtree...|Rename (off)|Delete (off)|-|Cut (off)|Copy (off)|Paste (off)|-|"
                    "Expand subtree|Collapse|-|Nodename to clipboard|Nodepath to clipboard"));
    // Both navigator operations run under the profiler guard.
    EXPECT_EQ(jobsMenu.openProfiledSections, 2u);

    // A movable job: execution modes, its form, the arrange entries.
    CAbstractNode* job = nodeOf(a, "usr.job.J0");
    contexts->setNodeContext(job);
    EXPECT_ENTRIES(navigatorMenu(job).entries,
              split("Show in Vector Editor|  New window|Show in Node Properties|  New window|Show in Inspector|"
                    "  New window|-|Execution mode|  execute [ ]|  skip [x]|-|Save job as...|"
                    "Save job with dependencies...|Load subtree...|Save subtree...|Rename|Deselect|"
                    "Delete job|-|Load UI-File...|-|Cut|Copy|Paste (off)|-|Expand subtree|Collapse|-|"
                    "Move down|Make last|-|Nodename to clipboard|Nodepath to clipboard"));

    // An active device offers its configuration.
    CAbstractNode* device = nodeOf(a, "drv.Laser1.L1");
    // Both entries that show the device use a "New window" submenu. The data
    // showDeviceConfiguration sets the second apart, as it asks for the configuration instead of
    // the node.
    contexts->setNodeContext(device);
    EXPECT_ENTRIES(navigatorMenu(device).entries,
                   split("Show in Node Properties|  New window|Show in Inspector|  New window|-|"
                         "Show configuration in Node Properties|  New window =showDeviceConfiguration|Deactivate|"
                         "Set managed|Reset|-|Nodename to clipboard (off)|Nodepath to clipboard (off)"));

    // Any other navigator row offers its tree entries alone; none apply here.
    CFontContainerNavNode fonts(nullptr, a);
    EXPECT_TRUE(showsNoMenu([&] { manager->showContextMenuForNavigator(navigator, &fonts, Position); }));

    // --------------------------------------------------------------- inspector
    CFakeView lockable;
    // The two fakes differ in whether they can be locked: the first gets the "View" submenu with
    // the lock state, the second adds nothing of its own, so without a node its menu stays away.
    CPlainView plain;
    // The leading bar is cut off again with mid(1) before the text is split, as it would otherwise
    // give an empty first entry.
    const QString lockMenu = QStringLiteral("|View|  Unlocked [x]|  Locked [ ]");
    // One node and the entries it alone accounts for; the lock submenu comes from the view and is
    // appended in the loop.
    struct InspectorCase
    {
        const char* path;
        const char* entries;
    };
    // The cases differ in what can be done with the value. The two jobs have none to edit or copy,
    // a text can be edited and loaded from a text file, and binary data can only go through files.
    const InspectorCase inspectorCases[] = {
        {"usr.job.Lines", "Create node...|Rename|Edit variable value (off)|Select|Delete|-|Value to clipboard (off)|"
                          "Nodename to clipboard|Nodepath to clipboard|-|Edit properties... (off)|-"},
        {"usr.job.J0", "Create node...|Rename|Edit variable value (off)|Deselect|Delete job|-|"
                       "Value to clipboard (off)|Nodename to clipboard|Nodepath to clipboard|-|"
                       "Edit properties... (off)|-"},
        {"usr.vars.Text", "Create node...|Rename|Edit variable value|Delete|-|Value to clipboard|"
                          "Nodename to clipboard|Nodepath to clipboard|-|Load from text file...|-|"
                          "Edit properties...|-"},
        {"usr.vars.Bin", "Create node...|Rename|Edit variable value (off)|Load from file...|Save to file...|Delete|-|"
                         "Value to clipboard (off)|Nodename to clipboard|Nodepath to clipboard|-|"
                         "Edit properties...|-"},
        // A device variable that may go into a pen, and a pen with its device's section.
        {"dev.L1.reset", "Create node...|Rename|Edit variable value|Delete|-|Value to clipboard|"
                         "Nodename to clipboard|Nodepath to clipboard|-|-|Add to pen|"
                         "  Pen1 =dev.L1.reset,L1,Laser1,Pen1|-|Edit properties...|-"},
    };
    for (const InspectorCase& inspectorCase : inspectorCases) {
        CAbstractNode* node = nodeOf(a, inspectorCase.path);
        const QStringList entries =
            openMenu([&] { manager->showContextMenuForInspectorView(&lockable, node, Position); }).entries;
        EXPECT_ENTRIES(entries, split(inspectorCase.entries) + lockMenu.mid(1).split(QLatin1Char('|')))
            << inspectorCase.path;
    }
    // Neither a node nor a lockable view leaves nothing to offer.
    EXPECT_TRUE(showsNoMenu([&] { manager->showContextMenuForInspectorView(&plain, nullptr, Position); }));

    // ----------------------------------------------------------- other views
    EXPECT_EQ(openMenu([&] {
                  manager->showContextMenuForMessageView(window->getMessageView(), nullptr, Position);
              }).entries,
              split("Show details [ ]|Show list (off) [x]|-|Delete current|Delete all|-|Show previous|"
                    "Show next (off)|Focus last [x]"));
    // A real view widget, since the follow entries need a view that can follow a context.
    // Following nodes is switched on, so that entry is ticked and the one for jobs is not.
    CVectorEditorViewWidget follower;
    follower.setFollowNodeContext(true);
    // The three operations share one signature and must behave alike, so they are called through
    // member pointers: no menu for the plain view, the lock entries for the lockable one, and the
    // follow entries on top for the follower.
    for (auto operation : {&Manager::showContextMenuForJobControlView, &Manager::showContextMenuForNodePropertiesView,
                           &Manager::showContextMenuForUiFileContainer}) {
        EXPECT_TRUE(showsNoMenu([&] { (manager->*operation)(&plain, nullptr, Position); }));
        EXPECT_ENTRIES(openMenu([&] { (manager->*operation)(&lockable, nullptr, Position); }).entries,
                  split("View|  Unlocked [x]|  Locked [ ]"));
        EXPECT_ENTRIES(openMenu([&] { (manager->*operation)(&follower, nullptr, Position); }).entries,
                  split("View|  Unlocked [x]|  Locked [ ]|  -|  Follows job context [ ]|  Follows node context [x]"));
    }

    // ---------------------------------------------------------- vector editor
    CFakeEditor editor;
    // The editor lives on the stack, so the navigator is made the current view again at the end of
    // this section.
    contexts->setViewContext(&editor);
    CVeltranoOptions* options = Manager::getOptions();
    // Set explicitly, so that the ticks of the three display entries do not depend on stored or
    // default options.
    options->getVectorEditorObjectsLineStartPointsShow()->setValue(true);
    options->getVectorEditorObjectsLineEndPointArrowsShow()->setValue(false);
    options->getVectorEditorObjectsHighlightedShow()->setValue(false);
    const auto editorMenu = [&] {
        return openMenu([&] { manager->showContextMenuForVectorEditorView(&editor, nullptr, Position); }).entries;
    };
    // The expected menu is put together from pieces, because each state of the editor changes one
    // part and leaves the others as they are.
    const char* const modeSubmenus = "View mode|  View mode 2D [ ]|  View mode 3D [x]|Projection mode|"
                                     "  Projection mode parallel [x]|  Projection mode perspective [ ]";
    const char* const layersAndMore = "Layers|  Layer 0 [x] =0|  Layer 1 [ ] =1|  Layer 2 [x] =2|Clear TSS data|-";
    const char* const lockDisplayZoom =
        "-|View|  Unlocked [x]|  Locked [ ]|-|Show start points [x]|Show line direction [ ]|"
        "Highlight Navigator subtree [ ]|-|Zoom in (off)|Zoom out (off)|Zoom to all objects (off)|"
        "Zoom to selection (off)|Zoom to page (off)";
    // Idle state: the preview can be updated and the animation started.
    EXPECT_ENTRIES(editorMenu(), split(modeSubmenus) + split(layersAndMore) + split("Update preview|-|Start animation")
                                + split(lockDisplayZoom));
    // Running states and the 2D limit.
    editor.updating = true;
    editor.running = true;
    // With the limit to 2D both mode submenus must go, so the menu begins with the layers.
    options->getVectorEditorCommonLimitTo2D()->setValue(true);
    EXPECT_ENTRIES(editorMenu(), split(layersAndMore)
                                + split("Cancel preview|-|Stop animation|Increase animation speed")
                                + split(lockDisplayZoom));
    // Switched back, since a later check expects "View mode" as the first entry again.
    options->getVectorEditorCommonLimitTo2D()->setValue(false);

    // Editing a raw-lines job: its own menu, every entry enabled.
    CJobSceneNode lines(nullptr, nullptr);
    // qobject_cast gives null if the node is not a job node; the scene node then would have no
    // job.
    lines.setJobNode(qobject_cast<TLV_CAL::CAbstractJobNode*>(nodeOf(a, "usr.job.Lines")));
    editor.edited = &lines;
    const QStringList rawLines = editorMenu();
    // Keeps the lines that contain "(off)". The five zoom entries are off in every editor menu
    // here, so nothing else may turn up.
    EXPECT_ENTRIES(rawLines.filter(QStringLiteral("(off)")),
              split("Zoom in (off)|Zoom out (off)|Zoom to all objects (off)|Zoom to selection (off)|"
                    "Zoom to page (off)"));
    // Keeps the lines that do not begin with a blank, which are the top-level entries, as
    // describe() indents those of submenus.
    EXPECT_ENTRIES(rawLines.filter(QRegularExpression(QStringLiteral("^[^ ]"))),
              split("Cut|Copy|Paste|Modify selection|Edit selection...|Delete selection|Add offset...|Set Pen ID...|"
                    "Modify vertices|Modify paths|Create from subnodes|Optimize...|Shuffle|-|"
                    "Show line direction [ ]|-|Zoom in (off)|Zoom out (off)|Zoom to all objects (off)|"
                    "Zoom to selection (off)|Zoom to page (off)"));
    // The remaining lines carry the two-blank indent. They are merely counted, 26 in all, instead
    // of being spelled out.
    EXPECT_EQ(rawLines.filter(QStringLiteral("  ")).size(), 9 + 10 + 7);
    // No object was passed for this menu, so the handle must come from the job that the editor is
    // editing.
    EXPECT_EQ(manager->getContextMenuNodeHandle(), quint32(lines.jobNode()->getNodeHandle()));
    // A job scene node of another job gives the modes menu.
    CJobSceneNode other(nullptr, nullptr);
    // J0 is a job too, but not one of raw lines.
    other.setJobNode(qobject_cast<TLV_CAL::CAbstractJobNode*>(job));
    editor.edited = &other;
    EXPECT_EQ(editorMenu().first(), QStringLiteral("View mode"));
    // Ends the editing state, so the editor no longer points at the scene node.
    editor.edited = nullptr;
    contexts->setViewContext(navigator);

    // --------------------------------------------------------- show-in submenus
    CDockManager* docks = Manager::getDockManager();
    // Number 3 is created before number 1 on purpose: the submenu must list them by number and not
    // by the order of creation.
    QDockWidget* editorThree = docks->createDockWidget(CVectorEditorDockWidget::staticMetaObject, 3);
    QDockWidget* editorOne = docks->createDockWidget(CVectorEditorDockWidget::staticMetaObject, 1);
    QDockWidget* properties = docks->createDockWidget(CNodePropertiesDockWidget::staticMetaObject, 2);
    ASSERT_TRUE(editorThree && editorOne && properties);
    contexts->setNodeContext(job);
    // Takes the place of the opened menu for which the submenus are built.
    QMenu parent;
    manager->updateVectorEditorViewsSubmenu(&parent);
    QMenu* editors = window->getAction(QStringLiteral("nodeShowInVectorEditor"))->menu();
    ASSERT_TRUE(editors);
    EXPECT_ENTRIES(describe(editors), QStringList({editorOne->windowTitle(), editorThree->windowTitle(), "-",
                                              "New window"}));
    manager->updateInspectorViewsSubmenu(&parent);
    // No inspector is docked, so "New window" stands alone, without the separator that follows
    // listed views.
    EXPECT_ENTRIES(describe(window->getAction(QStringLiteral("nodeShowInInspector"))->menu()), split("New window"));
    // The configuration action: shown for a device, hidden for another node,
    // left alone without one; its entries ask for the device configuration.
    QAction* configuration = window->getAction(QStringLiteral("nodeShowConfigurationInNodeProperties"));
    // The order matters: the device shows the action, the job hides it, and the last case has no
    // node and must find it still hidden. With the device directly before it, the last case would
    // find it visible.
    const std::pair<CAbstractNode*, bool> configurationCases[] = {{device, true}, {job, false}, {nullptr, false}};
    for (const auto& [node, visible] : configurationCases) {
        contexts->setNodeContext(node);
        manager->updateConfigurationNodePropertiesViewsSubmenu(&parent);
        EXPECT_EQ(configuration->isVisible(), visible) << (node ? node->getFullName().toStdString() : "none");
    }
    // The last case left no node, so the device is set again to have its submenu built. The docked
    // properties view now appears there, with the same data as "New window".
    contexts->setNodeContext(device);
    manager->updateConfigurationNodePropertiesViewsSubmenu(&parent);
    ASSERT_TRUE(configuration->menu());
    EXPECT_ENTRIES(describe(configuration->menu()),
              QStringList({properties->windowTitle() + " =showDeviceConfiguration", "-",
                           "New window =showDeviceConfiguration"}));
    // Choosing a listed view shows the node there.
    contexts->setNodeContext(job);
    // The job becomes the context again before its menu is opened, and the entry is chosen inside
    // the callback, as the submenu belongs to the menu that is running.
    openMenu([&] { manager->showContextMenuForNavigator(navigator, job, Position); },
             [&](QMenu* menu) {
                 // The submenu is fetched from the action, which gets a new one for each opened
                 // menu; its parent must therefore be the menu that is open now.
                 QMenu* submenu = window->getAction(QStringLiteral("nodeShowInNodeProperties"))->menu();
                 ASSERT_TRUE(submenu);
                 EXPECT_EQ(submenu->parent(), menu);
                 ASSERT_EQ(submenu->actions().first()->text(), properties->windowTitle());
                 // trigger() runs the entry without closing the menu; openMenu() closes it
                 // afterwards.
                 submenu->actions().first()->trigger();
             });
    // The dock widget only hosts the view, so the view itself is asked which node it shows.
    auto* propertiesView =
        qobject_cast<CNodePropertiesViewWidget*>(static_cast<CDockWidgetView*>(properties)->getView());
    ASSERT_TRUE(propertiesView);
    EXPECT_EQ(propertiesView->getViewedNode(), job);

    // The device container acts on "dev" (the menu's object from now on).
    CDeviceContainerNavNode devices(nullptr, a);
    // With no node as context, the entries must come from the container row alone. The submenu for
    // the properties also lists the dock widget created above, ahead of the separator.
    contexts->setNodeContext(nullptr);
    EXPECT_ENTRIES(navigatorMenu(&devices).entries,
                   split("Show in Node Properties") << "  " + properties->windowTitle()
                       << split("  -|  New window|Show in Inspector|  New window|-|Create device...|-|"
                                "Expand subtree|Collapse|-|Nodename to clipboard (off)|Nodepath to clipboard (off)"));
    // The menu's object is the node behind the row, not the row object that was passed in. It is
    // still known after the menu has closed.
    EXPECT_EQ(manager->getContextMenuObject(), a->getSubNode_Dev());
    EXPECT_EQ(manager->getContextMenuNodeHandle(), quint32(a->getSubNode_Dev()->getNodeHandle()));

    // ------------------------------------------------ objects that go away
    // The connection drops while the device container's menu is open: the
    // chosen entry then finds neither the node nor a connected controller.
    contexts->setNodeContext(nullptr);
    contexts->setControllerContext(a);
    // The guarded pointer shows when the program has deleted its node, which the callback waits
    // for.
    QPointer<CAbstractNode> dev = a->getSubNode_Dev();
    openMenu([&] { manager->showContextMenuForNavigator(navigator, &devices, Position); },
             [&](QMenu* menu) {
                 sim.simulator.closeClientConnection();
                 // Waiting processes events while the menu stays open. Both conditions are needed:
                 // the choice is to meet a controller that is no longer connected and a node that
                 // no longer exists.
                 EXPECT_TRUE(TLV_CAL_Tests::waitUntil(
                     [&] { return a->getConnectionState() != TLV_CAL::Connected && dev.isNull(); },
                         TestSupport::WaitBoundMs));
                 // The manager must have dropped its own reference by now, or the chosen entry
                 // would work with a deleted node.
                 EXPECT_EQ(manager->getContextMenuObject(), nullptr);
                 choose(menu, QStringLiteral("Create device..."));
             });
    // A dialog opened by the entry would still be found here as the active modal widget.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    contexts->setViewContext(nullptr);
    shutDown();
}

// A deleted node while its menu is open: the entry does nothing.
STARTUP_SCENARIO(ContextMenuOfDeletedNode)
{
    TLV_CAL_Tests::CSimulatedController sim;
    // The simulator's own tree is enough here; prepareTree() is not needed for J1.
    ASSERT_TRUE(sim.simulator.start()) << sim.simulator.errorText();
    Manager* manager = Manager::instance();
    manager->initPrepare();
    setContextsByHand();
    CMainWindow* window = manager->getMainWindow();
    TLV_CAL::CSystemControllerList* list = Manager::getSystemControllerList();
    list->clear();
    list->add(sim.identifier());
    CAbstractSystemController* a = list->at(0);
    ASSERT_TRUE(TLV_CAL_Tests::connectWithTree(a));
    QWidget* navigator = window->getNavigatorView();
    CContextManager* contexts = Manager::getContextManager();
    contexts->setViewContext(navigator);
    contexts->setControllerContext(a);
    // Guarded, because the node is deleted by the program while this variable is still in use.
    QPointer<CAbstractNode> job = nodeOf(a, "usr.job.J1");
    contexts->setNodeContext(job);
    // Counts the requests that "Rename" would send out. None after the choice means that the entry
    // stopped at the missing node.
    QSignalSpy renames(manager, &Manager::renameNodeOperationRequested);
    openMenu([&] { manager->showContextMenuForNavigator(navigator, job, Position); },
             [&](QMenu* menu) {
                 sim.nodes->notifyDeleted({"usr.job.J1"});
                 // The report from the controller side takes effect later, so the entry is chosen
                 // only once the program's node object is gone.
                 EXPECT_TRUE(TLV_CAL_Tests::waitUntil([&] { return job.isNull(); }, TestSupport::WaitBoundMs));
                 choose(menu, QStringLiteral("Rename"));
             });
    EXPECT_EQ(renames.count(), 0);
    contexts->setViewContext(nullptr);
    shutDown();
}

STARTUP_SCENARIO(ContextMenusWithNamedController)
{
    Manager* manager = Manager::instance();
    manager->initPrepare();
    CMainWindow* window = manager->getMainWindow();
    ASSERT_TRUE(window);
    QWidget* navigator = window->getNavigatorView();
    CContextManager* contexts = Manager::getContextManager();
    contexts->setViewContext(navigator);
    // No "Add" (nothing else applies, so nothing is shown), and no "Remove".
    EXPECT_TRUE(showsNoMenu([&] { manager->showContextMenuForNavigator(navigator, nullptr, Position); }));
    TLV_CAL::CSystemControllerList* list = Manager::getSystemControllerList();
    ASSERT_GE(list->count(), 1);
    // Taken from the end of the list, as other controllers may stand before the one named on the
    // command line.
    CAbstractSystemController* named = list->at(list->count() - 1);
    contexts->setControllerContext(named);
    const QStringList entries =
        openMenu([&] { manager->showContextMenuForNavigator(navigator, named, Position); }).entries;
    // A disconnected controller offers "Connect" as usual. "Remove", which the first scenario
    // finds for such a controller, must be missing.
    EXPECT_TRUE(entries.contains(QStringLiteral("Connect"))) << entries.join(',').toStdString();
    EXPECT_FALSE(entries.contains(QStringLiteral("Remove")));
    EXPECT_FALSE(entries.contains(QStringLiteral("Add...")));
    contexts->setViewContext(nullptr);
    shutDown();
}

// The custom-UI test plug-in reads VELTRANO_FIXTURE_CONTEXT_MENU and
// VELTRANO_FIXTURE_VIEWS when asked, so the scenario switches them itself.
STARTUP_SCENARIO(ContextMenusOfPlugin)
{
    TLV_CAL_Tests::CSimulatedController sim;
    prepareTree(sim);
    ASSERT_TRUE(sim.simulator.start()) << sim.simulator.errorText();
    Manager* manager = Manager::instance();
    manager->initPrepare();
    CMainWindow* window = manager->getMainWindow();
    ASSERT_TRUE(window);
    // Looks for a plug-in by its interface, not by name. If several offer it the last one is
    // taken; if none does, the plug-in folder was not prepared and the scenario stops.
    QObject* plugin = nullptr;
    for (QObject* candidate : Manager::getPluginManager()->getPlugins())
        if (qobject_cast<ICustomUiPlugin*>(candidate))
            plugin = candidate;
    ASSERT_TRUE(plugin);
    CContextManager* contexts = Manager::getContextManager();
    TLV_CAL::CSystemControllerList* list = Manager::getSystemControllerList();
    list->clear();
    list->add(sim.identifier());
    CAbstractSystemController* a = list->at(0);
    ASSERT_TRUE(TLV_CAL_Tests::connectWithTree(a));
    QWidget* navigator = window->getNavigatorView();
    contexts->setViewContext(navigator);
    contexts->setControllerContext(a);
    CAbstractNode* job = nodeOf(a, "usr.job.J0");
    CAbstractNode* device = nodeOf(a, "drv.Laser1.L1");
    CFakeEditor editor;
    CJobSceneNode lines(nullptr, nullptr);
    lines.setJobNode(qobject_cast<TLV_CAL::CAbstractJobNode*>(nodeOf(a, "usr.job.Lines")));
    // Editing raw lines gives the menu that holds the "Shuffle" entry.
    editor.edited = &lines;

    // An identifier without an action drops only its entry.
    {
        // Has to exist before the menu is built, since that is when the missing action is
        // reported. The action's name was set in the environment by the TEST that starts this
        // scenario.
        CapturedDebugOutput debug;
        const QStringList entries =
            openMenu([&] { manager->showContextMenuForVectorEditorView(&editor, nullptr, Position); }).entries;
        EXPECT_FALSE(entries.contains(QStringLiteral("Shuffle")));
        // The neighbouring entry shows that the rest of the menu was still built.
        EXPECT_TRUE(entries.contains(QStringLiteral("Optimize...")));
        EXPECT_TRUE(CapturedDebugOutput::lines().contains(
            QStringLiteral("Action Veltrano3::rawlinesShuffle does not exist.")));
    }

    // Hiding the node-properties views takes both submenus away and hides
    // the configuration action, also for a device.
    qputenv("VELTRANO_FIXTURE_VIEWS", "1,3,5,6,7");
    // Changing the variable does nothing to actions that already exist; this call makes them
    // follow, and it is needed again after the variable is removed.
    manager->updateViewActions();
    contexts->setNodeContext(device);
    const QStringList hidden =
        openMenu([&] { manager->showContextMenuForNavigator(navigator, device, Position); }).entries;
    // The first three lines are enough: the properties entry has lost its indented "New window",
    // while the inspector entry has kept it.
    EXPECT_ENTRIES(hidden.mid(0, 3), split("Show in Node Properties|Show in Inspector|  New window"));
    EXPECT_FALSE(window->getAction(QStringLiteral("nodeShowInNodeProperties"))->menu());
    EXPECT_FALSE(window->getAction(QStringLiteral("nodeShowConfigurationInNodeProperties"))->isVisible());
    EXPECT_FALSE(window->getAction(QStringLiteral("nodeShowConfigurationInNodeProperties"))->menu());
    qunsetenv("VELTRANO_FIXTURE_VIEWS");
    manager->updateViewActions();

    // A plug-in that claims the menus but fills none: nothing is shown; it
    // is told the node under the mouse for three views, all ones elsewhere.
    qputenv("VELTRANO_FIXTURE_CONTEXT_MENU", "refuse");
    // Empties the plug-in's record, so that the list compared below begins with the first menu
    // opened here.
    plugin->setProperty("calls", QStringList());
    CFakeView lockable;
    // Handles are turned into unsigned numbers before printing, to match the text that the plug-in
    // records.
    const QString none = QString::number(quint32(TLV_INVALID_HANDLE_VALUE));
    const QString controller = QString::number(quint32(a->getControllerHandle()));
    // Builds the line expected for one call: the kind of view, the controller's handle and the
    // node's handle. Without a node both handles are the invalid one. The last arg() takes two
    // strings and fills the second and third place at once.
    const auto handles = [&](int kind, CAbstractNode* node) {
        return QStringLiteral("fillContextMenu(%1,%2,%3)")
            .arg(kind)
            .arg(node ? controller : none, node ? QString::number(quint32(node->getNodeHandle())) : none);
    };
    // These seven calls and their order fix the list compared below, so a call that is added or
    // moved changes that list as well.
    EXPECT_TRUE(showsNoMenu([&] { manager->showContextMenuForNavigator(navigator, job, Position); }));
    EXPECT_TRUE(showsNoMenu([&] { manager->showContextMenuForInspectorView(&lockable, job, Position); }));
    EXPECT_TRUE(showsNoMenu([&] { manager->showContextMenuForVectorEditorView(&editor, nullptr, Position); }));
    EXPECT_TRUE(showsNoMenu(
        [&] { manager->showContextMenuForMessageView(window->getMessageView(), nullptr, Position); }));
    EXPECT_TRUE(showsNoMenu([&] { manager->showContextMenuForJobControlView(&lockable, job, Position); }));
    EXPECT_TRUE(showsNoMenu([&] { manager->showContextMenuForNodePropertiesView(&lockable, job, Position); }));
    EXPECT_TRUE(showsNoMenu([&] { manager->showContextMenuForUiFileContainer(&lockable, job, Position); }));
    // Navigator and inspector pass on the job under the mouse, and the editor passes on the job
    // being edited although it was given null. The last three views were given the job too, yet
    // the plug-in must see no node.
    EXPECT_ENTRIES(plugin->property("calls").toStringList(),
              QStringList({handles(0, job), handles(5, job), handles(3, lines.jobNode()), handles(1, nullptr),
                           handles(2, nullptr), handles(4, nullptr), handles(6, nullptr)}));

    // One that fills the menu: only its entries, and the menu is freed after.
    qputenv("VELTRANO_FIXTURE_CONTEXT_MENU", "fill");
    ShownMenu filled = openMenu([&] { manager->showContextMenuForInspectorView(&lockable, job, Position); });
    EXPECT_ENTRIES(filled.entries, split("Plug-in entry"));
    // deleteLater() takes effect only when its posted event is handled, so that event is delivered
    // by hand before the pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(filled.menu.isNull());
    // Removed so that the plug-in no longer claims menus during the shutdown.
    qunsetenv("VELTRANO_FIXTURE_CONTEXT_MENU");
    contexts->setViewContext(nullptr);
    shutDown();
}

namespace {

// A right click as a user makes it: the press (which selects and activates
// the view) and the context-menu event it brings.
void rightClick(QWidget* target, QPoint at)
{
    // The press activates the view in the program (a real click does);
    // here the view under the mouse is made the active view first.
    for (QWidget* widget = target; widget; widget = widget->parentWidget())
        if (widget->metaObject()->indexOfSignal("requestContextMenu(QObject*,QObject*,QPoint)") >= 0) {
            // The walk goes from the clicked widget up to the nearest one with this signal, found
            // by its signature so that the class need not be known. Stopping there keeps an outer
            // widget from taking its place; if none has the signal, the context stays as it was.
            Manager::getContextManager()->setViewContext(widget);
            break;
        }
    QTest::mousePress(target, Qt::RightButton, Qt::NoModifier, at);
    // QTest sends only the mouse events, so the context-menu event is made here, with the point
    // both in the widget's and in screen coordinates.
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, target->mapToGlobal(at));
    // Delivered directly, so this call returns once the menu has been closed, and the release
    // below comes after it.
    QApplication::sendEvent(target, &event);
    QTest::mouseRelease(target, Qt::RightButton, Qt::NoModifier, at);
}

// Searches the first column depth first for an exact text and returns an invalid index if there is
// none. A view without a model ends the same way. The index is good only until the model changes.
QModelIndex rowOf(QAbstractItemView* view, const QString& text, const QModelIndex& parent = QModelIndex())
{
    QAbstractItemModel* model = view->model();
    for (int row = 0; model && row < model->rowCount(parent); ++row) {
        const QModelIndex index = model->index(row, 0, parent);
        if (index.data().toString() == text)
            return index;
        const QModelIndex inner = rowOf(view, text, index);
        if (inner.isValid())
            return inner;
    }
    return QModelIndex();
}

// Right-clicks the row in the tree view, first making it visible.
void rightClickRow(QAbstractItemView* view, const QModelIndex& index)
{
    if (auto* tree = qobject_cast<QTreeView*>(view))
        for (QModelIndex parent = index.parent(); parent.isValid(); parent = parent.parent())
            tree->expand(parent);
    // Scrolling must come before visualRect(), whose result depends on the current scroll
    // position; a row outside the viewport could not be clicked.
    view->scrollTo(index);
    rightClick(view->viewport(), view->visualRect(index).center());
}

} // namespace

STARTUP_SCENARIO(ContextMenuRequestsOfTheViews)
{
    TLV_CAL_Tests::CSimulatedController sim;
    // Stops the scenario if the helper fails fatally, since an ASSERT in a helper leaves only the
    // helper.
    ASSERT_NO_FATAL_FAILURE(serveRawLinesJob(sim));
    ASSERT_TRUE(sim.simulator.start()) << sim.simulator.errorText();

    Manager* manager = Manager::instance();
    manager->initPrepare();
    CMainWindow* window = manager->getMainWindow();
    ASSERT_TRUE(window);
    // The clicks need real row positions, so the window is shown and waited for, unlike in the
    // scenarios that call the manager directly.
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    TLV_CAL::CSystemControllerList* list = Manager::getSystemControllerList();
    list->clear();
    list->add(sim.identifier());
    CAbstractSystemController* controller = list->at(0);
    ASSERT_TRUE(TLV_CAL_Tests::connectWithTree(controller));

    // The navigator: a job node's menu.
    auto* navigator = qobject_cast<QTreeView*>(window->getNavigatorView());
    ASSERT_TRUE(navigator);
    QModelIndex linesRow;
    // The condition stores the row it finds, so the wait ends with an index that can be checked.
    ASSERT_TRUE(TLV_CAL_Tests::waitUntil([&] { return (linesRow = rowOf(navigator, QStringLiteral("Lines"))).isValid(); },
                                         TestSupport::WaitBoundMs));
    // The row shows as soon as the controller names the job; its actions
    // follow once the job's node is read.
    ASSERT_TRUE(TLV_CAL_Tests::waitUntil(
        [&] {
            TLV_CAL::CAbstractNode* lines = nodeOf(controller, "usr.job.Lines");
            // A job that can be renamed serves as the sign that its node has been read.
            return lines && lines->canBeRenamed();
        },
        TestSupport::WaitBoundMs));
    QCoreApplication::processEvents();
    // Looked up again, because the events processed in between may have changed the model and made
    // the earlier index stale.
    linesRow = rowOf(navigator, QStringLiteral("Lines"));
    ASSERT_TRUE(linesRow.isValid());
    const ShownMenu jobMenu = openMenu([&] { rightClickRow(navigator, linesRow); });
    EXPECT_TRUE(jobMenu.entries.contains(QStringLiteral("Rename"))) << flat(jobMenu.entries);
    // Compares only the beginning of the entry, so its ending does not matter.
    EXPECT_TRUE(std::any_of(jobMenu.entries.begin(), jobMenu.entries.end(),
                            [](const QString& entry) { return entry.startsWith(QLatin1String("Load vectorgraphics")); }))
        << flat(jobMenu.entries);
    EXPECT_TRUE(jobMenu.entries.contains(QStringLiteral("Nodepath to clipboard"))) << flat(jobMenu.entries);

    // The message view: a message's menu.
    CVeltranoMessageHandler::instance()->appendMessage(VT_FileNotFound, nullptr, QStringLiteral("Test::place()"),
                                                       QStringLiteral("FILE"), QStringLiteral("missing.jobx"));
    auto* messages = window->getMessageView()->findChild<QTreeView*>(QStringLiteral("tre_Messages"));
    ASSERT_TRUE(messages);
    // The message may reach the model some time after it was handed to the handler.
    ASSERT_TRUE(TLV_CAL_Tests::waitUntil([&] { return messages->model()->rowCount() > 0; }, TestSupport::WaitBoundMs));
    // The message just added is expected in the last row.
    const QModelIndex message = messages->model()->index(messages->model()->rowCount() - 1, 0);
    messages->setCurrentIndex(message);
    const ShownMenu messageMenu = openMenu([&] { rightClickRow(messages, message); });
    // value(0) gives an empty string for an empty list, so a menu that did not open fails the
    // check instead of ending the program. Only the beginning is compared, as describe() appends
    // the tick.
    EXPECT_TRUE(messageMenu.entries.value(0).startsWith(QLatin1String("Show details"))) << flat(messageMenu.entries);
    EXPECT_TRUE(messageMenu.entries.contains(QStringLiteral("Delete current"))) << flat(messageMenu.entries);

    // The job-control view: its view menu.
    auto* jobControlDock = qobject_cast<CDockWidgetView*>(window->getJobControlDockWidget());
    ASSERT_TRUE(jobControlDock);
    QWidget* jobControl = jobControlDock->getView();
    ASSERT_TRUE(jobControl);
    // This view has no row to aim at, so the click goes to its centre.
    const ShownMenu jobControlMenu = openMenu([&] { rightClick(jobControl, jobControl->rect().center()); });
    EXPECT_EQ(jobControlMenu.entries.value(0), QStringLiteral("View")) << flat(jobControlMenu.entries);

    // An inspector on the raw-lines job: a row's node menu.
    Manager::getContextManager()->setNodeContext(nodeOf(controller, "usr.job.Lines"));
    manager->on_action_viewInspector_triggered();
    QWidget* inspector = nullptr;
    // A docked view is reached through its dock widget, others stand in the list directly. The
    // inspector is recognised by its class name, and the last match is kept.
    for (QWidget* view : manager->getViews()) {
        if (auto* dock = qobject_cast<CDockWidgetView*>(view))
            view = dock->getView();
        if (view && view->inherits("CInspectorViewWidget"))
            inspector = view;
    }
    ASSERT_TRUE(inspector);
    auto* rows = inspector->findChild<QTreeView*>();
    ASSERT_TRUE(rows);
    // A new inspector may still be without a model or rows, and both are needed for the click.
    ASSERT_TRUE(TLV_CAL_Tests::waitUntil([&] { return rows->model() && rows->model()->rowCount() > 0; },
        TestSupport::WaitBoundMs));
    const ShownMenu inspectorMenu = openMenu([&] { rightClickRow(rows, rows->model()->index(0, 0)); });
    EXPECT_EQ(inspectorMenu.entries.value(0), QStringLiteral("Create node...")) << flat(inspectorMenu.entries);
    EXPECT_TRUE(inspectorMenu.entries.contains(QStringLiteral("Nodepath to clipboard"))) << flat(inspectorMenu.entries);

    shutDown();
}

namespace {

void expectScenarioPasses(const char* scenario, const QStringList& arguments = QStringList())
{
    // Each scenario gets a home and a run of its own, so the state one leaves behind cannot reach
    // the next.
    PluginHome home;
    const auto result = home.run(scenario, arguments);
    // Checked apart from the exit code, to tell a scenario that did not come to its end from one
    // that ended with failures.
    EXPECT_TRUE(result.finished) << scenario;
    EXPECT_EQ(result.exitCode, 0) << result.output.toStdString();
}

} // namespace

TEST(ContextMenus, OfferWhatFitsTheObjectUnderTheMouse)
{
    expectScenarioPasses("ContextMenus");
}

TEST(ContextMenus, ARightClickInEachViewOpensThatViewsMenu)
{
    expectScenarioPasses("ContextMenuRequestsOfTheViews");
}

TEST(ContextMenus, EntryOfANodeDeletedWhileTheMenuIsOpenDoesNothing)
{
    expectScenarioPasses("ContextMenuOfDeletedNode");
}

TEST(ContextMenus, NamedControllerTakesAddAndRemoveAway)
{
    // The address needs no server: the scenario expects the named controller to be disconnected
    // and to offer "Connect".
    expectScenarioPasses("ContextMenusWithNamedController",
                         {QStringLiteral("--controller"), QStringLiteral("QOR#127.0.0.1:9")});
}

TEST(ContextMenus, CustomUiPluginSuppliesOrSuppressesTheMenus)
{
    // Does not use expectScenarioPasses(), because the two plug-ins must be copied into the home
    // before the run.
    PluginHome home;
    const QString folder = home.addFolder();
    ASSERT_TRUE(PluginHome::copy(PluginHome::fixture("CustomUiPlugin"), folder));
    ASSERT_TRUE(PluginHome::copy(PluginHome::fixture("RecordingBasePlugin"), folder));
    // Set before the run, so that the started program finds it in its environment, and removed
    // afterwards so that later tests do not inherit it. The scenario looks for this same action
    // name in the debug output.
    qputenv("VELTRANO_FIXTURE_MISSING_ACTION", "Veltrano3::rawlinesShuffle");
    const auto result = home.run("ContextMenusOfPlugin");
    qunsetenv("VELTRANO_FIXTURE_MISSING_ACTION");
    EXPECT_EQ(result.exitCode, 0) << result.output.toStdString();
}

#include "ContextMenusTest.moc"

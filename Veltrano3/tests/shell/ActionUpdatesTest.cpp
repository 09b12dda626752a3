// Action states from the context controller, node and active view, and the
// raw-lines and vector-editor actions that the active view carries out.
#include "support/BridgeFixture.h"
#include "support/ControllerFixture.h"
#include "support/ManualContexts.h"
#include "support/PluginHome.h"
#include "support/StartupScenario.h"
#include "views/MessageFixture.h"

#include "QorSim/JobCommands.h"
#include "QorSim/NodeTree.h"
#include "QorSim/PlcStateCommands.h"
#include "QorSim/SessionCommands.h"
#include "TLV_CAL/controllers/AbstractSystemController.h"
#include "TLV_CAL/controllers/SystemControllerList.h"
#include "TLV_CAL/nodes/AbstractNode.h"
#include "TLV_Common/options/BooleanOption.h"
#include "Veltrano3/docks/DockManager.h"
#include "Veltrano3/docks/ExtendedDockWidget.h"
#include "Veltrano3/docks/InspectorDockWidget.h"
#include "Veltrano3/editor/VeLayersComboBox.h"
#include "Veltrano3/interfaces/IFollowNodeContext.h"
#include "Veltrano3/interfaces/ILockView.h"
#include "Veltrano3/interfaces/IRawLinesModifier.h"
#include "Veltrano3/interfaces/ISelectionDetails.h"
#include "Veltrano3/interfaces/IVectorEditorAnimation.h"
#include "Veltrano3/interfaces/IVectorEditorInteractionMode.h"
#include "Veltrano3/interfaces/IVectorEditorLayers.h"
#include "Veltrano3/interfaces/IVectorEditorPreview.h"
#include "Veltrano3/interfaces/IVectorEditorProjectionMode.h"
#include "Veltrano3/interfaces/IVectorEditorTransformationMode.h"
#include "Veltrano3/interfaces/IVectorEditorViewMode.h"
#include "Veltrano3/interfaces/IZoomHandler.h"
#include "Veltrano3/mainwindow/MainWindow.h"
#include "Veltrano3/resources/ResourceManager.h"
#include "Veltrano3/shell/ContextManager.h"
#include "Veltrano3/shell/VeltranoEnvironment.h"
#include "Veltrano3/shell/VeltranoLifetimeManager.h"
#include "Veltrano3/shell/VeltranoOptions.h"
#include "Veltrano3/views/JobSelectorContainerWidget.h"
#include "Veltrano3/views/MessageViewWidget.h"
#include "TestSupport/WaitBounds.h"

#include <QAction>
#include <QIcon>
#include <QImage>
#include <QStringList>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

using Manager = CVeltranoLifetimeManager;
using QorSim::CSimValue;
using StartupScenario::shutDown;
using TLV_CAL::CAbstractNode;
using TLV_CAL::CAbstractSystemController;

namespace {

// The # operator turns the method name into the recorded text, so RECORD(fill) appends "fill" to
// calls.
#define RECORD(operation)                                                                                             \
    void operation() override { calls << QStringLiteral(#operation); }

// A view that answers the raw-lines, preview, animation, layer, mode, zoom,
// lock and follow interfaces and records what it is told.
class CFakeEditor : public QWidget,
                    public IRawLinesModifier,
                    public IVectorEditorPreview,
                    public IVectorEditorAnimation,
                    public IVectorEditorLayers,
                    public IVectorEditorViewMode,
                    public IVectorEditorTransformationMode,
                    public IVectorEditorProjectionMode,
                    public IVectorEditorInteractionMode,
                    public IZoomHandler,
                    public ISelectionDetails,
                    public ILockView,
                    public IFollowNodeContext
{
    Q_OBJECT
    Q_INTERFACES(IRawLinesModifier IVectorEditorPreview IVectorEditorAnimation IVectorEditorLayers
                     IVectorEditorViewMode IVectorEditorTransformationMode IVectorEditorProjectionMode
                         IVectorEditorInteractionMode IZoomHandler ISelectionDetails ILockView IFollowNodeContext)
public:
    // All bits are set, so the fake itself forbids no raw-lines operation.
    quint32 permissionMask() override { return ~0u; }
    RECORD(selectAllVertices) RECORD(deselectAllVertices) RECORD(invertSelection) RECORD(selectNextVertex)
    RECORD(selectPreviousVertex) RECORD(selectNextPath) RECORD(selectPreviousPath) RECORD(selectPath)
    RECORD(deselectPath) RECORD(editSelection) RECORD(deleteSelection) RECORD(clipboardCut) RECORD(clipboardCopy)
    RECORD(clipboardPaste) RECORD(addDot) RECORD(insertVertex) RECORD(deleteVertex) RECORD(newLine)
    RECORD(prependLine) RECORD(appendLine) RECORD(split) RECORD(join) RECORD(open) RECORD(connect)
    RECORD(pathMakeFirst) RECORD(pathMoveUp) RECORD(pathMoveDown) RECORD(pathMakeLast) RECORD(pathReverse)
    RECORD(pathClose) RECORD(pathSetStartPoint) RECORD(createFromSubnodes) RECORD(fill) RECORD(optimize)
    RECORD(shuffle) RECORD(setPenId) RECORD(addOffset)

    void startPreviewUpdate() override { updating = true; }
    void abortPreviewUpdate() override { updating = false; }
    bool isPreviewUpdating() override { return updating; }
    // The same flag that setLayerActive() writes for layer 1. This ties the layer to the preview:
    // switching the layer on makes the preview visible.
    bool isPreviewVisible() override { return previewShown; }

    bool isAnimationSupported() override { return true; }
    bool canStartAnimation() override { return true; }
    void startAnimation() override { running = true; }
    void stopAnimation() override { running = false; }
    bool isAnimationRunning() override { return running; }
    // Increase and decrease answer opposites, so one flag shows each of the two actions once on
    // and once off.
    bool canIncreaseAnimationSpeed() override { return faster; }
    void increaseAnimationSpeed() override { }
    bool canDecreaseAnimationSpeed() override { return !faster; }
    void decreaseAnimationSpeed() override { }

    int layerCount() override { return 2; }
    QString layerName(int index) override { return index == 1 ? QStringLiteral("JobPreview") : QStringLiteral("Grid"); }
    bool isLayerActive(int index) override { return index == 1 && previewShown; }
    // Writes to layer 0 are ignored; the scenario switches the preview layer alone.
    void setLayerActive(int index, bool active) override
    {
        if (index == 1)
            previewShown = active;
    }
    QIcon layerIcon(int) override { return QIcon(); }

    VectorEditorViewMode getViewMode() override { return viewMode; }
    void setViewMode(VectorEditorViewMode mode) override { viewMode = mode; }
    VectorEditorTransformationMode getTransformationMode() override { return transformation; }
    void setTransformationMode(VectorEditorTransformationMode mode) override { transformation = mode; }
    // Rotation is refused so that the three transformation actions do not all carry the same
    // state.
    bool isTransformationModeAllowed(VectorEditorTransformationMode mode) override
    {
        return mode != TransformationModeRotate;
    }

    // Only perspective projection and edit mode are allowed.
    VectorEditorProjectionMode getProjectionMode() override { return projection; }
    // Stores any mode without asking whether it is allowed. The forwarding checks use this to read
    // a mode back that the next method refuses.
    void setProjectionMode(VectorEditorProjectionMode mode) override { projection = mode; }
    bool isProjectionModeAllowed(VectorEditorProjectionMode mode) override { return mode == ProjectionModePerspective; }
    VectorEditorInteractionMode getInteractionMode() override { return interaction; }
    void setInteractionMode(VectorEditorInteractionMode mode) override { interaction = mode; }
    bool isInteractionModeAllowed(VectorEditorInteractionMode mode) override { return mode == InteractionModeEdit; }

    RECORD(zoomIn) RECORD(zoomOut) RECORD(zoomToSelection) RECORD(zoomToAllObjects) RECORD(zoomToPage)
    int selectableCount() override { return selectable; }
    // This count and the one before it decide the zoom actions; the scenario sets both per case.
    // The answers after them are fixed.
    int selectedCount() override { return selected; }
    int markedObjectCount() override { return 0; }
    int selectedObjectIndex() override { return -1; }
    bool isMarkedObjectSelected() override { return false; }
    bool selectionChangedOnPress() override { return false; }

    bool isViewLocked() const override { return locked; }
    void setViewLocked(bool lock) override { locked = lock; }
    bool isFollowingNodeContext() const override { return following; }
    void setFollowNodeContext(bool follow) override { following = follow; }

    QStringList calls;
    bool updating = false, previewShown = false, running = false, faster = true;
    // The view and transformation modes start with values that the forwarding checks then change,
    // so a call that never arrives is noticed. Projection and interaction start with the mode the
    // fake allows.
    VectorEditorViewMode viewMode = ViewMode3D;
    VectorEditorTransformationMode transformation = TransformationModeNone;
    VectorEditorProjectionMode projection = ProjectionModePerspective;
    VectorEditorInteractionMode interaction = InteractionModeEdit;
    int selectable = 0, selected = 0;
    bool locked = false, following = false;
};

// QIcon has no comparison of its own. Drawing at one size into one pixel format makes two icons
// comparable by their pixels.
QImage imageOf(const QIcon& icon)
{
    return icon.pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32);
}

// "1" per action in that state, in the order given.
std::string states(CMainWindow* window, const QStringList& names, bool (QAction::*state)() const)
{
    std::string row;
    for (const QString& name : names) {
        QAction* action = window->getAction(name);
        // An unknown name gives '?', which matches no expected row. A mistyped action therefore
        // shows up as a failed comparison and not as a crash.
        row += !action ? '?' : (action->*state)() ? '1' : '0';
    }
    return row;
}

std::string enabled(CMainWindow* window, const QStringList& names)
{
    return states(window, names, &QAction::isEnabled);
}

std::string visible(CMainWindow* window, const QStringList& names)
{
    return states(window, names, &QAction::isVisible);
}

} // namespace

STARTUP_SCENARIO(ActionUpdates)
{
    TLV_CAL_Tests::CSimulatedController sim;
    QorSim::CNodeTree& tree = sim.nodes->tree();
    // Job nodes only keep their sub type when the controller lists it.
    std::vector<std::string> types = sim.commands.jobs->jobNodeTypes(0);
    // The jobs Plain, Named and Lines below depend on this, as the file and delete checks tell
    // jobs from other job nodes.
    types.push_back("Job");
    sim.commands.jobs->setJobNodeTypes(0, types);
    tree.loadFolderFixture();
    tree.loadDeviceFixture();
    tree.setValue("drv.Laser1.L1.states.activation.currentState", CSimValue::string("active"));
    // Plain and Named differ in the "fileName" child, which decides whether the job itself can be
    // saved.
    tree.add("usr.job", "Plain", "JOB:Job");
    tree.add("usr.job", "Named", "JOB:Job");
    tree.add("usr.job.Named", "fileName", "VAR:STRING");
    tree.setValue("usr.job.Named.fileName", CSimValue::string("named.job"));
    tree.add("usr.job", "Lines", "JOB:RawLines");
    // A child of a pen that is no section, for the check of the delete text.
    tree.add("usr.pens.Pen0", "Width", "VAR:REAL32");
    ASSERT_TRUE(sim.simulator.start()) << sim.simulator.errorText();

    Manager* manager = Manager::instance();
    manager->initPrepare();
    // From here on the scenario sets each context and calls the matching update method itself, so
    // every expected row follows from a known call.
    setContextsByHand();
    CMainWindow* window = manager->getMainWindow();
    ASSERT_TRUE(window);
    CContextManager* contexts = Manager::getContextManager();
    TLV_CAL::CSystemControllerList* list = Manager::getSystemControllerList();
    list->clear();
    list->add(sim.identifier());
    // This controller stays disconnected for the whole scenario.
    list->add(QStringLiteral("QOR#127.0.0.1:7"));
    CAbstractSystemController* a = list->at(0);
    CAbstractSystemController* b = list->at(1);
    ASSERT_TRUE(TLV_CAL_Tests::connectWithTree(a));
    // The main window may have no job selector, so its tool tips are checked where there is one.
    CJobSelectorContainerWidget* container = window->getJobSelectorContainerWidget();
    QAction* start = window->getAction(QStringLiteral("controllerJobStart"));
    QAction* abort = window->getAction(QStringLiteral("controllerJobAbort"));

    // ------------------------------------------------------------ job actions
    manager->updateControllerJobActions(b);
    EXPECT_EQ(enabled(window, {"controllerJobStart", "controllerJobAbort"}), "00");
    EXPECT_EQ(start->toolTip(), QStringLiteral("No controller selected"));
    EXPECT_EQ(abort->toolTip(), QStringLiteral("No controller selected"));
    if (container) {
        EXPECT_EQ(container->toolTip(), QStringLiteral("No controller selected"));
    }
    const QString name = a->getName();
    // The two states are mirror images: a ready controller can start a job, a running job can be
    // aborted.
    const std::pair<uint32_t, std::string> plcStates[] = {{QorSim::CPlcStateCommands::kJobReady, "10"},
                                                          {QorSim::CPlcStateCommands::kJobActive, "01"}};
    for (const auto& [bits, expected] : plcStates) {
        // The session answers a later "PLC_GetState" with the same word, so the
        // controller's own first question cannot undo the announcement.
        sim.commands.session->setPlcState(0, bits);
        sim.nodes->sendPlcState(0, bits);
        // A lambda cannot capture a structured binding by reference in C++17, so the value is
        // copied into a variable of its own. Both flags have to match, as the old state may still
        // be there when the new word is on its way.
        ASSERT_TRUE(TLV_CAL_Tests::waitUntil([&, bits = bits] {
            return a->isJobActive() == (bits == QorSim::CPlcStateCommands::kJobActive)
                   && a->isJobReady() == (bits == QorSim::CPlcStateCommands::kJobReady);
        }, TestSupport::WaitBoundMs));
        manager->updateControllerJobActions(a);
        EXPECT_EQ(enabled(window, {"controllerJobStart", "controllerJobAbort"}), expected) << bits;
    }
    // After the loop the tool tips name the controller, which also shows that the "No controller
    // selected" texts from above were replaced.
    EXPECT_EQ(start->toolTip(), QStringLiteral("Start job on controller %1").arg(name));
    EXPECT_EQ(abort->toolTip(), QStringLiteral("Abort job on controller %1").arg(name));
    if (container) {
        EXPECT_EQ(container->toolTip(), QStringLiteral("Jobs on controller %1").arg(name));
    }
    // Goes back to the ready state in the same two steps as the loop, the session answer first and
    // then the announcement. The wizard checks rely on it: a start action that is off there is not
    // off for want of a ready controller.
    sim.commands.session->setPlcState(0, QorSim::CPlcStateCommands::kJobReady);
    sim.nodes->sendPlcState(0, QorSim::CPlcStateCommands::kJobReady);
    ASSERT_TRUE(TLV_CAL_Tests::waitUntil([&] { return !a->isJobActive(); }, TestSupport::WaitBoundMs));

    // ----------------------------------------------------------- file actions
    const QStringList fileActions = {"fileLoad",          "fileClearAndLoad",       "fileSave",
                                     "fileSaveJob",       "fileLoadSubtree",        "fileSaveSubtree",
                                     "fileLoadVectorgraphics", "fileLoadDistortion", "fileSavePen"};
    const auto node = [a](const char* path) { return a->getNode(QString::fromLatin1(path)); };
    struct FileCase
    {
        const char* what;
        CAbstractSystemController* controller;
        CAbstractNode* node;
        std::string expected;
    };
    // The first two digits follow the connection, the rest the node. A job without a file name
    // gives "111011000"; the name adds the fourth digit, fileSaveJob. Raw lines can take vector
    // graphics, the root a distortion and a pen can be saved. In the second row the job belongs to
    // the connected controller, yet the disconnected one in the context keeps all actions off.
    const FileCase files[] = {
        {"disconnected", b, nullptr, "000000000"},
        {"disconnected, job", b, node("usr.job.Named"), "000000000"},
        {"connected, no node", a, nullptr, "110000000"},
        {"root", a, a->getRootNode(), "110000010"},
        {"usr.job", a, node("usr.job"), "110010000"},
        {"job without file name", a, node("usr.job.Plain"), "111011000"},
        {"job with file name", a, node("usr.job.Named"), "111111000"},
        {"raw lines", a, node("usr.job.Lines"), "110010100"},
        {"pen", a, node("usr.pens.Pen0"), "110000001"},
    };
    // A reference to the manager's own list, so the loops below work on the actions of the
    // program.
    const QList<QAction*>& recent = manager->getMostRecentlyUsedActions();
    ASSERT_FALSE(recent.isEmpty());
    // Hidden while the list is empty, and Qt enables no hidden action.
    for (QAction* action : recent)
        action->setVisible(true);
    for (const FileCase& testCase : files) {
        // Both contexts are set for each case, so nothing is left over from the case before.
        contexts->setControllerContext(testCase.controller);
        contexts->setNodeContext(testCase.node);
        manager->updateFileActions();
        EXPECT_EQ(enabled(window, fileActions), testCase.expected) << testCase.what;
        for (QAction* action : recent)
            EXPECT_EQ(action->isEnabled(), testCase.controller == a) << testCase.what;
    }

    // ----------------------------------------------------- controller actions
    const QStringList controllerActions = {"controllerConnect",         "controllerDisconnect",
                                           "controllerSaveConfiguration", "controllerOpenWebservices",
                                           "controllerOpenWebInterface",  "controllerOpenSmbPath"};
    // The connected controller can be disconnected and have its configuration saved; the last
    // three actions stay off even for it. The disconnected one can be connected and nothing else.
    const std::pair<CAbstractSystemController*, std::string> controllers[] = {{a, "011000"}, {b, "100000"}};
    for (const auto& [controller, expected] : controllers) {
        // Every action is enabled first, so a '0' proves that the update switched it off.
        for (const QString& name : controllerActions)
            window->getAction(name)->setEnabled(true);
        manager->updateControllerActions(controller);
        EXPECT_EQ(enabled(window, controllerActions), expected) << (controller == a);
    }

    // The Create tool bar follows the context node's controller, else the
    // context controller.
    contexts->setControllerContext(b);
    contexts->setNodeContext(node("usr.job.Plain"));
    manager->updateJobCreationActions();
    EXPECT_FALSE(window->getNodeCreationActions().isEmpty());
    contexts->setNodeContext(nullptr);
    manager->updateJobCreationActions();
    EXPECT_TRUE(window->getNodeCreationActions().isEmpty());

    // ---------------------------------------------------------- node texts
    QAction* nodeDelete = window->getAction(QStringLiteral("nodeDelete"));
    // The text depends on the node and its place: a section below a pen and the variable Width
    // below the same pen get different texts. The raw lines and the missing node fall back to the
    // plain "Delete".
    const std::pair<CAbstractNode*, const char*> deleteTexts[] = {
        {node("usr.pens.Pen0.Section"), "Delete pen section"},
        // A pen's variable is no section.
        {node("usr.pens.Pen0.Width"), "Delete"},
        {node("usr.pens.Pen0"), "Delete pen"},
        {node("usr.job.Plain"), "Delete job"},
        {node("usr.job.Lines"), "Delete"},
        {nullptr, "Delete"}};
    for (const auto& [target, text] : deleteTexts) {
        // The text is emptied each time, because the expected one must come from this call and not
        // from an earlier row.
        nodeDelete->setText(QString());
        manager->updateNodeDeleteActionText(target);
        EXPECT_EQ(nodeDelete->text(), QLatin1String(text));
    }
    QAction* toggle = window->getAction(QStringLiteral("nodeToggleSelection"));
    // With an invalid node handle the update returns without touching the action, so the marker
    // text survives.
    toggle->setText(QStringLiteral("unset"));
    manager->updateNodeToggleSelectionAction(a->getControllerHandle(), TLV_INVALID_HANDLE_VALUE);
    EXPECT_EQ(toggle->text(), QStringLiteral("unset"));
    // The controller has a selected node from the start. It must not be Plain, or the row that
    // expects "Select" would ask about the selected node.
    CAbstractNode* selected = a->getSelectedNode();
    ASSERT_TRUE(selected);
    ASSERT_NE(selected, node("usr.job.Plain"));
    const std::tuple<CAbstractNode*, const char*, const char*> toggleTexts[] = {
        {node("usr.job.Plain"), "Select", "Select the current node"},
        {selected, "Deselect", "Deselect the current node"}};
    for (const auto& [target, text, toolTip] : toggleTexts) {
        manager->updateNodeToggleSelectionAction(a->getControllerHandle(), target->getNodeHandle());
        EXPECT_EQ(toggle->text(), QLatin1String(text));
        EXPECT_EQ(toggle->toolTip(), QLatin1String(toolTip));
    }

    // A deletable pen takes sections; a section is deleted on its own.
    const QStringList penActions = {"nodeDeletePen", "nodeCreatePenSection", "nodeDeletePenSection", "nodeDeleteJob"};
    const std::pair<const char*, std::string> pens[] = {
        {"usr.pens.Pen0", "1100"}, {"usr.pens.Pen0.Section", "0010"}, {"usr.job.Plain", "0001"}};
    for (const auto& [path, expected] : pens) {
        manager->updateNodeActions(node(path));
        EXPECT_EQ(enabled(window, penActions), expected) << path;
    }

    // ------------------------------------------------------- device toggles
    // The toggles look like the action that undoes the current state.
    QAction* activation = window->getAction(QStringLiteral("deviceToggleActivationState"));
    QAction* managed = window->getAction(QStringLiteral("deviceToggleManagedState"));
    // The second row has no device at all: the toggle then takes the look of the activate action
    // and is disabled.
    const std::pair<CAbstractNode*, bool> devices[] = {{node("drv.Laser1.L1"), true}, {nullptr, false}};
    for (const auto& [device, active] : devices) {
        manager->updateDeviceActions(device);
        QAction* expected = window->getAction(active ? "deviceDeactivate" : "deviceActivate");
        EXPECT_EQ(activation->text(), expected->text()) << active;
        EXPECT_EQ(activation->shortcut(), expected->shortcut()) << active;
        // Holds for these two rows, where the active device is also the one that exists.
        EXPECT_EQ(activation->isEnabled(), active);
        // The expected look is taken from the action that is enabled at the moment, with
        // "deviceSetManaged" as the fallback when there is no device. The check so needs no
        // knowledge of the managed state of L1.
        QAction* managedLook = window->getAction(
            window->getAction("deviceSetUnmanaged")->isEnabled() ? "deviceSetUnmanaged" : "deviceSetManaged");
        EXPECT_EQ(managed->text(), managedLook->text());
    }

    // ------------------------------------------------------ correction wizard
    contexts->setControllerContext(a);
    contexts->setNodeContext(node("usr.job.Named"));
    manager->on_action_controllerManageScanfieldCorrection_triggered();
    // The rows below read the actions as they are, so each group concerned is updated once by hand
    // after the wizard has opened.
    manager->updateFileActions();
    manager->updateControllerActions(a);
    manager->updateControllerJobActions(a);
    manager->updateNodeActions(node("usr.job.Named"));
    manager->updateEditActions();
    // Two of the thirteen actions stay on, "fileLoad" and the wizard's own action.
    // "fileClearAndLoad" was on for this node in the file checks and the controller is ready to
    // start, so those zeros come from the wizard.
    EXPECT_EQ(enabled(window, {"fileLoad", "fileClearAndLoad", "controllerJobStart", "controllerJobAbort",
                               "controllerManageScanfieldCorrection", "controllerDisconnect",
                               "controllerOpenWebInterface", "nodeCreate", "nodeDelete", "nodeRename",
                               "nodeToggleSelection", "editCut", "editDelete"}),
              "1000100000000");
    // The wizard belongs to the first controller, and the action is off for any other one.
    manager->updateControllerActions(b);
    EXPECT_EQ(enabled(window, {"controllerManageScanfieldCorrection"}), "0");

    // -------------------------------------------------------------- forwarding
    CFakeEditor editor;
    // The navigator is the active view now and has none of the editor's interfaces. The triggers
    // below must pass without reaching the fake, which exists but is not the context.
    contexts->setViewContext(window->getNavigatorView());
    // Each entry serves twice: with "rawlines" in front it is the action name, and with a small
    // first letter it is the method of the view.
    const QStringList rawLines = {
        "SelectAllVertices", "DeselectAllVertices", "InvertSelection", "SelectNextVertex", "SelectPreviousVertex",
        "SelectNextPath", "SelectPreviousPath", "SelectPath", "DeselectPath", "EditSelection", "DeleteSelection",
        "ClipboardCut", "ClipboardCopy", "ClipboardPaste", "AddDot", "InsertVertex", "DeleteVertex", "NewLine",
        "PrependLine", "AppendLine", "Split", "Join", "Open", "Connect", "PathMakeFirst", "PathMoveUp",
        "PathMoveDown", "PathMakeLast", "PathReverse", "PathClose", "PathSetStartPoint", "CreateFromSubnodes", "Fill",
        "Optimize", "Shuffle", "SetPenId", "AddOffset"};
    for (const QString& action : rawLines)
        window->getAction(QStringLiteral("rawlines") + action)->trigger();
    window->getAction(QStringLiteral("veAnimationToggle"))->trigger();
    EXPECT_TRUE(editor.calls.isEmpty());
    EXPECT_FALSE(editor.running);

    contexts->setViewContext(&editor);
    for (const QString& action : rawLines) {
        // Emptied for each action, so the comparison also fails when one trigger causes two calls
        // or the wrong one.
        editor.calls.clear();
        window->getAction(QStringLiteral("rawlines") + action)->trigger();
        QString operation = action;
        // For example "SelectAllVertices" becomes "selectAllVertices", the text that RECORD
        // stores.
        operation[0] = operation[0].toLower();
        EXPECT_EQ(editor.calls, QStringList{operation}) << action.toStdString();
    }
    // Start or stop depends on isAnimationRunning(), so the same action triggered twice returns to
    // the initial state.
    window->getAction(QStringLiteral("veAnimationToggle"))->trigger();
    EXPECT_TRUE(editor.running);
    window->getAction(QStringLiteral("veAnimationToggle"))->trigger();
    EXPECT_FALSE(editor.running);
    // The fake starts in 3D, so the value read back must come from this trigger. The next three
    // checks start from other modes in the same way.
    window->getAction(QStringLiteral("veViewMode2D"))->trigger();
    EXPECT_EQ(editor.viewMode, ViewMode2D);
    window->getAction(QStringLiteral("veTransformationModeScale"))->trigger();
    EXPECT_EQ(editor.transformation, TransformationModeScale);
    window->getAction(QStringLiteral("veProjectionModeParallel"))->trigger();
    EXPECT_EQ(editor.projection, ProjectionModeParallel);
    window->getAction(QStringLiteral("veInteractionModeObject"))->trigger();
    EXPECT_EQ(editor.interaction, InteractionModeObject);
    // Each row names the flag by a pointer to member, since two actions work on following and two
    // on locked.
    const std::tuple<const char*, bool CFakeEditor::*, bool> switches[] = {
        {"veFollowNodeContext", &CFakeEditor::following, true}, {"veFollowJobContext", &CFakeEditor::following, false},
        {"veLockView", &CFakeEditor::locked, true},              {"veUnlockView", &CFakeEditor::locked, false}};
    for (const auto& [action, flag, value] : switches) {
        // Set to the opposite first; a trigger that does nothing would otherwise pass when the
        // flag already has the value.
        editor.*flag = !value;
        window->getAction(QLatin1String(action))->trigger();
        EXPECT_EQ(editor.*flag, value) << action;
    }
    // The triggers left modes that the fake refuses. The state checks below expect the allowed
    // mode to be the current one.
    editor.projection = ProjectionModePerspective;
    editor.interaction = InteractionModeEdit;

    // Toggling the preview layer refreshes the preview actions.
    editor.previewShown = false;
    // With the preview layer hidden there is nothing to update or to cancel.
    manager->updateVePreviewActions();
    EXPECT_EQ(enabled(window, {"vePreviewPerformUpdate", "vePreviewCancelUpdate", "vePreviewToggleUpdateState"}),
              "000");
    // Stands in for an entry of the layer menu. The layer number travels in the data of the
    // action, and 1 is the layer that the fake calls "JobPreview".
    QAction layerAction;
    layerAction.setData(1);
    QObject::connect(&layerAction, &QAction::triggered, manager, &Manager::on_action_veLayersToggleActiveState_triggered);
    layerAction.trigger();
    EXPECT_TRUE(editor.previewShown);
    // No update method is called in between, so the slot itself must have refreshed the actions.
    // With the preview shown and no update running, performing and toggling are on and cancelling
    // is off.
    EXPECT_EQ(enabled(window, {"vePreviewPerformUpdate", "vePreviewCancelUpdate", "vePreviewToggleUpdateState"}),
              "101");
    window->getAction(QStringLiteral("vePreviewToggleUpdateState"))->trigger();
    EXPECT_TRUE(editor.updating);
    // The state shown by the toggle comes from this call, which reads isPreviewUpdating() of the
    // fake.
    manager->updateVePreviewActions();
    QAction* previewToggle = window->getAction(QStringLiteral("vePreviewToggleUpdateState"));
    EXPECT_TRUE(previewToggle->isChecked());
    // While an update runs, the toggle offers what it would do next and borrows the text of the
    // cancel action. After the second trigger it borrows that of the perform action.
    EXPECT_EQ(previewToggle->text(), window->getAction(QStringLiteral("vePreviewCancelUpdate"))->text());
    previewToggle->trigger();
    EXPECT_FALSE(editor.updating);
    manager->updateVePreviewActions();
    EXPECT_FALSE(previewToggle->isChecked());
    EXPECT_EQ(previewToggle->text(), window->getAction(QStringLiteral("vePreviewPerformUpdate"))->text());

    // --------------------------------------------------- vector-editor states
    editor.running = true;
    // Together with the running animation this gives "01101": start off, stop and toggle on,
    // faster off, slower on.
    editor.faster = false;
    manager->updateVeAnimationActions();
    EXPECT_EQ(enabled(window, {"veAnimationStart", "veAnimationStop", "veAnimationToggle", "veAnimationIncreaseSpeed",
                               "veAnimationDecreaseSpeed"}),
              "01101");
    EXPECT_TRUE(window->getAction(QStringLiteral("veAnimationToggle"))->isChecked());
    // The view mode is still 2D from the trigger in the forwarding checks.
    manager->updateVeViewModeActions();
    EXPECT_TRUE(window->getAction(QStringLiteral("veViewMode2D"))->isChecked());
    // The transformation is still Scale, which turns the group on except for the refused rotation.
    manager->updateVeTransformationActions();
    EXPECT_EQ(enabled(window, {"veTransformationModeMove", "veTransformationModeRotate", "veTransformationModeScale"}),
              "101");
    // Without a transformation mode all three are off, although the fake would still allow moving
    // and scaling.
    editor.transformation = TransformationModeNone;
    manager->updateVeTransformationActions();
    EXPECT_EQ(enabled(window, {"veTransformationModeMove", "veTransformationModeRotate", "veTransformationModeScale"}),
              "000");
    manager->updateVeLayersComboBox();
    // The box exists only when the window has built it, as with the job selector above.
    if (CVeLayersComboBox* box = window->getVeLayersComboBox()) {
        EXPECT_TRUE(box->isEnabled());
    }
    // The fake allows the perspective alone, and the reset after the forwarding checks made it the
    // current mode.
    manager->updateVeProjectionModeActions();
    EXPECT_EQ(enabled(window, {"veProjectionModeParallel", "veProjectionModePerspective"}), "01");
    EXPECT_TRUE(window->getAction(QStringLiteral("veProjectionModePerspective"))->isChecked());

    // The interaction icons follow the view mode (the edit pictures differ
    // between 2D and 3D, the object pictures do not).
    const QImage edit2D = imageOf(QIcon(CResourceManager::getInteractionModeEdit2DIconPath()));
    const QImage edit3D = imageOf(QIcon(CResourceManager::getInteractionModeEdit3DIconPath()));
    // If the two pictures were equal, the loop below could not tell whether the icon follows the
    // view mode.
    ASSERT_NE(edit2D, edit3D);
    const std::pair<VectorEditorViewMode, QImage> interactionIcons[] = {{ViewMode2D, edit2D}, {ViewMode3D, edit3D}};
    for (const auto& [mode, icon] : interactionIcons) {
        editor.viewMode = mode;
        manager->updateVeInteractionActions();
        EXPECT_EQ(enabled(window, {"veInteractionModeObject", "veInteractionModeEdit"}), "01");
        EXPECT_EQ(imageOf(window->getAction(QStringLiteral("veInteractionModeEdit"))->icon()), icon) << mode;
    }

    // Zoom to frame is left as it is.
    const QStringList zoom = {"zoomIn", "zoomOut", "zoomToPage", "zoomToSelection", "zoomToAllObjects", "zoomToFrame"};
    window->getAction(QStringLiteral("zoomToFrame"))->setEnabled(true);
    // Zooming in, out and to the page needs just a zoom handler. Three selectable objects add
    // zooming to all, "111011", and one selected object adds zooming to the selection, "111111".
    const std::tuple<int, int, std::string> zoomCases[] = {{0, 0, "111001"}, {3, 0, "111011"}, {3, 1, "111111"}};
    // Inside the loop, selected is the count and hides the node pointer of the same name above.
    for (const auto& [selectable, selected, expected] : zoomCases) {
        editor.selectable = selectable;
        editor.selected = selected;
        manager->updateZoomActions();
        EXPECT_EQ(enabled(window, zoom), expected) << selectable << selected;
    }

    // A view without the interfaces disables every vector-editor action.
    QWidget plain;
    contexts->setViewContext(&plain);
    // All of these are methods without arguments and with the same return type, which lets one
    // list hold their addresses.
    for (auto update : {&Manager::updateVeViewModeActions, &Manager::updateVeTransformationActions,
                        &Manager::updateVePreviewActions, &Manager::updateVeAnimationActions,
                        &Manager::updateVeLayersComboBox, &Manager::updateVeProjectionModeActions,
                        &Manager::updateVeInteractionActions, &Manager::updateZoomActions})
        (manager->*update)();
    EXPECT_EQ(enabled(window, {"veViewMode2D", "veTransformationModeMove", "vePreviewToggleUpdateState",
                               "veAnimationStart", "veAnimationToggle", "veProjectionModePerspective",
                               "veInteractionModeEdit"}),
              "0000000");
    // The frame action was enabled by hand and keeps its state here too; the other zoom actions
    // lose theirs with the zoom handler.
    EXPECT_EQ(enabled(window, zoom), "000001");
    // Without a view mode the icons are the 2D ones.
    EXPECT_EQ(imageOf(window->getAction(QStringLiteral("veInteractionModeEdit"))->icon()), edit2D);
    if (CVeLayersComboBox* box = window->getVeLayersComboBox()) {
        EXPECT_FALSE(box->isEnabled());
    }

    // "Show grid" flips its option without any editor.
    TLV_Common::CBooleanOption* grid = Manager::getOptions()->getVectorEditorGridShow();
    // The option may start with either value, so both checks compare with what it was before.
    const bool before = grid->getValue();
    // The plain widget is still the active view, so the option changes with no editor interface in
    // reach.
    window->getAction(QStringLiteral("veShowGrid"))->trigger();
    EXPECT_EQ(grid->getValue(), !before);
    EXPECT_EQ(window->getAction(QStringLiteral("veShowGrid"))->isChecked(), !before);
    // The plain widget is a local variable. The context lets go of it before the program shuts
    // down and the variable ends.
    contexts->setViewContext(nullptr);
    shutDown();
}

TEST(ActionUpdates, FollowControllerNodeWizardAndActiveView)
{
    PluginHome home;
    // The scenario runs in a program of its own, so its failures come back as the exit code and
    // its messages as the output. No plug-in is needed here.
    const auto result = home.run("ActionUpdates");
    EXPECT_EQ(result.exitCode, 0) << result.output.toStdString();
}

// The custom-UI test plug-in answers the view kinds listed in
// VELTRANO_FIXTURE_VIEWS on every call.
STARTUP_SCENARIO(ActionUpdatesOfViewsLayoutAndMessages)
{
    Manager* manager = Manager::instance();
    manager->initPrepare();
    CMainWindow* window = manager->getMainWindow();
    ASSERT_TRUE(window);
    // Without the plug-in the environment variable set below would have no effect, and the view
    // checks would fail for the wrong reason.
    ASSERT_TRUE(manager->getCustomUiPlugin());
    CContextManager* contexts = Manager::getContextManager();

    // ----------------------------------------------------------- view actions
    const QStringList viewActions = {"viewJobControl", "viewVectorEditor",    "viewNodeProperties",
                                     "viewInspector",  "viewUiFileContainer", "viewTssRecorder"};
    // The two rows are opposites, so each action is seen once on and once off.
    const std::pair<const char*, std::string> kinds[] = {{"1,3,5,7", "010101"}, {"1,2,4,6", "101010"}};
    for (const auto& [views, expected] : kinds) {
        // Takes effect at the next update, since the plug-in looks at the variable on every call.
        qputenv("VELTRANO_FIXTURE_VIEWS", views);
        manager->updateViewActions();
        EXPECT_EQ(enabled(window, viewActions), expected) << views;
        EXPECT_EQ(visible(window, viewActions), expected) << views;
    }

    // -------------------------------------------------------- options actions
    CVeltranoEnvironment* environment = Manager::getEnvironment();
    ASSERT_TRUE(environment);
    // Kept so that the folder can be put back after it was changed for the check.
    const QString appData = environment->appDataPath();
    const QStringList explore = {"optionsExploreDocuments", "optionsExploreApplicationData"};
    // The first check expects both actions, which needs two different folders to begin with.
    ASSERT_NE(appData, environment->documentsPath());
    manager->updateOptionsActions();
    EXPECT_EQ(visible(window, explore), "11");
    // With both paths leading to the same folder, one action is enough and the one for the
    // application data is hidden.
    environment->setAppDataPath(environment->documentsPath());
    manager->updateOptionsActions();
    EXPECT_EQ(visible(window, explore), "10");
    environment->setAppDataPath(appData);

    // -------------------------------------------------------- message actions
    auto* messageView = qobject_cast<CMessageViewWidget*>(window->getMessageView());
    ASSERT_TRUE(messageView);
    // The view gets its own list back after the checks; the two lists below are local variables.
    TLV_Common::CMessageList* programList = messageView->getMessageList();
    TLV_Common::CMessageList list;
    TLV_Common::CMessageList empty;
    using MessageFixture::CustomMessage;
    auto* first = new CustomMessage(QStringLiteral("first"), 1);
    auto* middle = new CustomMessage(QStringLiteral("middle"), 1);
    auto* last = new CustomMessage(QStringLiteral("last"), 1);
    for (TLV_Common::CAbstractMessage* message : {first, middle, last})
        list.append(message);
    // A child message is not in the list.
    auto* child = new CustomMessage(QStringLiteral("child"), 1);
    // The parent links the child to the first message without putting it into the list.
    child->setParent(first);
    struct MessageCase
    {
        const char* what;
        TLV_Common::CMessageList* list;
        TLV_Common::CAbstractMessage* current;
        std::string expected;
    };
    // A current message from the list can be deleted; the first has no previous one and the last
    // no next one. The child gives "0111": it is not in the list, so it cannot be deleted itself,
    // but the steps to both sides are open. Deleting all depends on the list alone.
    const MessageCase messages[] = {
        {"no current message", &list, nullptr, "0100"},  {"first", &list, first, "1101"},
        {"middle", &list, middle, "1111"},               {"last", &list, last, "1110"},
        {"child of a message", &list, child, "0111"},    {"empty list", &empty, nullptr, "0000"},
    };
    for (const MessageCase& testCase : messages) {
        messageView->setMessageList(testCase.list);
        contexts->setMessageContext(testCase.current);
        manager->updateMessageActions();
        EXPECT_EQ(enabled(window, {"messageDeleteCurrent", "messageDeleteAll", "messageShowPrev", "messageShowNext"}),
                  testCase.expected)
            << testCase.what;
    }
    // The context is emptied first, because the last messages came from the local lists that are
    // given up here.
    contexts->setMessageContext(nullptr);
    messageView->setMessageList(programList);

    // --------------------------------------------------------- layout actions
    window->resize(1400, 900);
    // The dock checks below work with real layouts, such as tab bars, so the window has to be
    // shown and exposed first.
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    CDockManager* docks = Manager::getDockManager();
    // Docks from the startup would count towards the limit tested below.
    docks->closeAllDockWidgets();
    // Creates an inspector dock, puts it into the top area and returns it, so each call adds one
    // to the dock count.
    const auto addDock = [docks] {
        auto* dock = qobject_cast<CExtendedDockWidget*>(
            docks->createDockWidget(CInspectorDockWidget::staticMetaObject, -1));
        docks->addDockWidget(Qt::TopDockWidgetArea, dock);
        return dock;
    };
    QList<CExtendedDockWidget*> opened;
    // Seven docks are just below the limit: splitting is still possible with seven and no longer
    // with eight.
    for (int i = 0; i < 7; ++i)
        opened << addDock();
    ASSERT_EQ(docks->getDockWidgetCount(), 7);
    CExtendedDockWidget* active = opened.first();
    // The same dock is made the active one each time before the update runs, so the rows differ by
    // the view context passed in and by the state of the docks.
    const auto layout = [&](QWidget* viewContext) {
        active->setActiveDock(true);
        contexts->setViewContext(viewContext);
        manager->updateLayoutActions();
        return enabled(window, {"layoutSplitHorz", "layoutSplitVert", "layoutRemoveView", "layoutReset"});
    };
    EXPECT_EQ(layout(active), "1111");
    // The context is a dock other than the active one. Nothing can be split or removed then, but
    // the layout can still be reset.
    EXPECT_EQ(layout(opened.at(1)), "0001");
    EXPECT_EQ(layout(nullptr), "0001");
    // A floating dock can be removed but not split. The check after it docks again shows that
    // floating was the cause.
    active->setFloating(true);
    EXPECT_EQ(layout(active), "0011");
    active->setFloating(false);
    EXPECT_EQ(layout(active), "1111");
    // The eighth dock reaches the limit, so both split actions go off while removing stays on.
    CExtendedDockWidget* eighth = addDock();
    EXPECT_EQ(layout(active), "0011");
    // Back to seven docks, so the row after tabifying cannot be explained by the limit.
    docks->removeDockWidget(eighth);
    // Puts the active dock into one tab group with its neighbour; a tabified dock can no longer be
    // split.
    window->getDockHost()->tabifyDockWidget(opened.at(1), active);
    // The host makes the tab bar when it lays the docks out.
    ASSERT_TRUE(QTest::qWaitFor([&] { return docks->isTabified(active); }, TestSupport::WaitBoundMs));
    EXPECT_EQ(layout(active), "0011");
    // The context lets go of the dock before the program shuts down.
    contexts->setViewContext(nullptr);
    shutDown();
}

TEST(ActionUpdates, FollowViewsLayoutMessagesAndFolders)
{
    PluginHome home;
    // The plug-in has to be in the add-on folder before the program starts, because the scenario
    // expects it right after the startup.
    ASSERT_TRUE(PluginHome::copy(PluginHome::fixture("CustomUiPlugin"), home.addFolder()));
    const auto result = home.run("ActionUpdatesOfViewsLayoutAndMessages");
    EXPECT_EQ(result.exitCode, 0) << result.output.toStdString();
}

#include "ActionUpdatesTest.moc"

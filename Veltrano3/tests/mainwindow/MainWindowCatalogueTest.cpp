// The form's catalogue of actions, read from the built form: order, texts,
// shortcuts, icons and initial states of every action.
#include "Veltrano3/mainwindow/MainWindow.h"
#include "ui_FMainWindow.h"

#include <QAction>
#include <QDomDocument>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QMap>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Checks a constructed main window, and the form description it comes from, against one
// hand-written table of actions. The first test builds the window, reads the form's members as an
// array and compares the action at each index with the table row at the same index, so the row
// order counts as much as the contents. Icons are compared as rendered pictures, which is why the
// pictures are collected and proved distinct before the actions are visited. The second test needs
// no window: it runs lupdate on the .ui file, parses the resulting XML and looks up the same
// table's texts there.
enum Flags { Checkable = 1, Checked = 2, Disabled = 4, NoMenuRole = 8 };

// One expected action. The strings are literals with static lifetime, so the pointers need no
// owner. A null pointer means the row has no such value, and what follows from that differs by
// field: a null shortcut is checked to be absent, while a null tooltip is not checked.
struct Row
{
    // Full object name, which is also the member name in the form. It must start with the seven
    // characters of "action_", because the loop cuts that many off to get the short name the
    // window is asked for.
    const char* name;
    // Source text as written in the form, including a mnemonic marker such as the ampersand in
    // "&Close". It must never be null, as the second loop over the table skips null texts but the
    // first test converts this one without asking.
    const char* text;
    // Compared character by character, so the trailing space in entries such as "Select a file and
    // load it " is part of the expected value and must survive any tidying of the table.
    const char* toolTip;
    // Key sequence in the textual form that QKeySequence parses, such as "Ctrl+Shift+S". In
    // "Ctrl++" the first plus separates and the second is the key itself.
    const char* shortcut;
    // Path relative to :/Resources/Icons/, subfolder included. Several rows may share one, as the
    // two save actions do with FileSave.svg.
    const char* icon;
    // Combination of the Flags bits. 0 describes a plain action: enabled, neither checkable nor
    // checked, with Qt's default menu role. Disabled marks the exception, so its bit is set when
    // the action is expected not to be enabled.
    int flags;
};

// clang-format off
const Row Catalogue[] = {
    {"action_fileLoad", "Load file...", "Select a file and load it ", "Ctrl+O", "FileLoad.svg", 0},
    {"action_fileClearAndLoad", "Clear and load...", "Deletes all loaded jobs and pens from the controller and opens a new job.", nullptr, "FileClearAndLoad.svg", 0},
    {"action_fileSave", "Save file", nullptr, "Ctrl+S", "FileSave.svg", 0},
    {"action_fileSaveAs", "Save file as...", nullptr, "Ctrl+Shift+S", "FileSave.svg", 0},
    {"action_fileLoadJob", "Load job...", "Select a job file and load it ", nullptr, nullptr, 0},
    {"action_fileSaveJob", "Save job", "Save a job with a known filename without asking for it ", nullptr, nullptr, 0},
    {"action_fileSaveJobAs", "Save job as...", "Save a job into a file ", nullptr, nullptr, 0},
    {"action_fileSaveJobWithDependencies", "Save job with dependencies...", "Save a job including it's dependencies (pens) into a file ", nullptr, nullptr, 0},
    {"action_fileLoadSubtree", "Load subtree...", "Select a subtree file and load it ", nullptr, nullptr, 0},
    {"action_fileSaveSubtree", "Save subtree...", "Save a subtree into a file ", nullptr, nullptr, 0},
    {"action_fileLoadPen", "Load pen...", "Select a pen file and load it ", nullptr, nullptr, 0},
    {"action_fileSavePen", "Save pen", "Save a pen into a file ", nullptr, nullptr, 0},
    {"action_fileSavePenAs", "Save pen as...", "Save pen into a file", nullptr, nullptr, 0},
    {"action_fileLoadFont", "Load font...", "Select a font file and load it ", nullptr, nullptr, 0},
    {"action_fileLoadVectorgraphics", "Load vectorgraphics...", "Select a vectorgraphics file and load it", nullptr, nullptr, 0},
    {"action_fileSaveVectorgraphics", "Save to vectorgraphics...", "Save Raw Lines data into a vectorgraphics file ", nullptr, nullptr, 0},
    {"action_fileLoadDistortion", "Load distortion...", "Select a distortion file and load it ", nullptr, nullptr, 0},
    {"action_fileSaveDistortion", "Save distortion...", "Save the distortion into a file", nullptr, nullptr, 0},
    {"action_fileClose", "&Close", nullptr, nullptr, "Shutdown.svg", 0},
    {"action_editCut", "Cut", nullptr, "Ctrl+X", "Cut.svg", 0},
    {"action_editCopy", "Copy", nullptr, "Ctrl+C", "Copy.svg", 0},
    {"action_editPaste", "Paste", nullptr, "Ctrl+V", "Paste.svg", 0},
    {"action_editSelectAll", "Select all", "Select all objects", "Ctrl+A", "Selection/SelectAll.svg", Disabled},
    {"action_editDeselectAll", "Deselect all", "Deselect all objects", "Ctrl+D", "Selection/DeselectAll.svg", Disabled},
    {"action_editInvertSelection", "Invert selection", "Invert the current selection", nullptr, "Selection/InvertSelection.svg", Disabled},
    {"action_editSelectNext", "Select next", "Select next object", nullptr, "Selection/SelectNext.svg", Disabled},
    {"action_editSelectPrev", "Select previous", "Select previous object", nullptr, "Selection/SelectPrev.svg", Disabled},
    {"action_editDelete", "Delete", "Delete", "Del", nullptr, 0},
    {"action_editExpandNode", "Expand", "Expands the current node", nullptr, nullptr, 0},
    {"action_editExpandSubtree", "Expand subtree", "Expands the current subtree", nullptr, nullptr, 0},
    {"action_editCollapseNode", "Collapse", "Collapses the current node", nullptr, nullptr, 0},
    {"action_editCollapseSubtree", "Collapse subtree", "Collapses the current subtree", nullptr, nullptr, 0},
    {"action_editMakeFirst", "Make first", "Make the current node the first one", nullptr, "Navigation/UpToFirst.svg", 0},
    {"action_editMoveUp", "Move up", "Move the current node up one step", nullptr, "Navigation/Up.svg", 0},
    {"action_editMoveDown", "Move down", "Move the current node down one step", nullptr, "Navigation/Down.svg", 0},
    {"action_editMakeLast", "Make last", "Make the current node the last one", nullptr, "Navigation/DownToLast.svg", 0},
    {"action_controllerAdd", "Add", "Add a new controller to the list", nullptr, "ControllerAdd.svg", 0},
    {"action_controllerRemove", "Remove", "Remove the selected controller from the list", nullptr, "ControllerRemove.svg", Disabled},
    {"action_controllerConnect", "Connect", "Connect the selected controller", nullptr, "ControllerConnect.svg", Disabled},
    {"action_controllerDisconnect", "Disconnect", "Disconnect the selected controller", nullptr, "ControllerDisconnect.svg", Disabled},
    {"action_controllerManageScanfieldCorrection", "Manage scan field correction...", "Show the Scan Field Correction Wizard for the selected controller", nullptr, nullptr, 0},
    {"action_controllerViewScanfieldCorrection", "View scan field correction...", "View scanfield correction", nullptr, nullptr, 0},
    {"action_controllerOpenWebservices", "Controller services...", "Open the controller services of the selected controller", nullptr, nullptr, 0},
    {"action_controllerOpenWebInterface", "Open web interface...", "Open the web interface for the selected controller.", nullptr, nullptr, 0},
    {"action_controllerOpenSmbPath", "Open SMB path...", "Open the SMB path for the selected controller", nullptr, nullptr, 0},
    {"action_controllerSaveConfiguration", "Save configuration", "Saves the device configuration and the default pen to the controller.", nullptr, nullptr, 0},
    {"action_controllerJobStart", "Job start", "Starts the selected job", nullptr, "JobStart.svg", 0},
    {"action_controllerJobAbort", "Job abort", "Aborts the selected job", nullptr, "JobAbort.svg", 0},
    {"action_viewJobControl", "Job Control", "Open a new Job Control view", nullptr, "Views/JobControl.svg", 0},
    {"action_viewVectorEditor", "Vector Editor", "Open a new Vector Editor view", nullptr, "Views/VectorEditor.svg", 0},
    {"action_viewNodeProperties", "Node Properties", "Open a new Node Properties view", nullptr, "Views/NodeProperties.svg", 0},
    {"action_viewInspector", "Inspector", "Open a new Inspector view", nullptr, "Views/Inspector.svg", 0},
    {"action_viewUiFileContainer", "UI File Container", "Open a new UI File Container view", nullptr, "Views/UIFileContainer.svg", 0},
    {"action_layoutSplitHorz", "Split horizontal", nullptr, nullptr, "LayoutSplitHorz.svg", 0},
    {"action_layoutSplitVert", "Split vertical", nullptr, nullptr, "LayoutSplitVert.svg", 0},
    {"action_layoutRemoveView", "Remove view", nullptr, nullptr, "LayoutRemove.svg", 0},
    {"action_layoutReset", "Reset layout", nullptr, nullptr, "LayoutReset.svg", 0},
    {"action_layoutLoad", "Load layout...", nullptr, nullptr, "LayoutLoad.svg", 0},
    {"action_layoutSave", "Save layout...", nullptr, nullptr, "LayoutSave.svg", 0},
    {"action_messageShowDetails", "Show details", "Shows details of the focused message.", nullptr, "ShowDetails.svg", Checkable},
    {"action_messageShowList", "Show list", "Shows all messages in a list.", nullptr, "ShowList.svg", Checkable},
    {"action_messageShowNext", "Show next", "Shows the next message.", nullptr, "Navigation/Down.svg", 0},
    {"action_messageShowPrev", "Show previous", "Shows the previous message.", nullptr, "Navigation/Up.svg", 0},
    {"action_messageDeleteCurrent", "Delete current", "Deletes the current message.", nullptr, "DeleteCurrentMessage.svg", 0},
    {"action_messageDeleteAll", "Delete all", "Delete all messages.", nullptr, "DeleteAllMessages.svg", 0},
    {"action_messageFocusLast", "Focus last", "Always focus the last message.", nullptr, "Navigation/DownToLast.svg", Checkable},
    {"action_optionsExploreDocuments", "Explore documents...", "Explore documents", nullptr, "Explore.svg", 0},
    {"action_optionsExploreApplicationData", "Explore application data...", "Explore application data", nullptr, "Explore.svg", 0},
    {"action_optionsPreferences", "Preferences...", "Preferences", "Ctrl+P", "Preferences.svg", 0},
    {"action_optionsLanguage", "Language", nullptr, nullptr, nullptr, 0},
    {"action_helpAboutVeltrano", "About...", nullptr, nullptr, nullptr, NoMenuRole},
    {"action_helpAboutPlugins", "About plugins...", nullptr, nullptr, "DockWidgets/Plugin_18x18.svg", NoMenuRole},
    {"action_helpAboutQt", "About Qt...", nullptr, nullptr, nullptr, NoMenuRole},
    {"action_helpManual", "Online Manuals", "Open the manual", nullptr, "Manual.svg", 0},
    {"action_zoomIn", "Zoom in", "Increase view scale", "+", "Zoom/ZoomIn.svg", Disabled},
    {"action_zoomOut", "Zoom out", "Decrease view scale", "-", "Zoom/ZoomOut.svg", Disabled},
    {"action_zoomToFrame", "Zoom to frame", "Scale view by rubberband tool", nullptr, nullptr, Disabled},
    {"action_zoomToSelection", "Zoom to selection", "Scale view to current selection", nullptr, "Zoom/ZoomToSelection.svg", Disabled},
    {"action_zoomToAllObjects", "Zoom to all objects", "Scale view to all objects", nullptr, "Zoom/ZoomToAllObjects.svg", Disabled},
    {"action_zoomToPage", "Zoom to page", "Fit page to window", nullptr, "Zoom/ZoomToPage.svg", Disabled},
    {"action_nodeCreate", "Create node...", "Creates a new node.", nullptr, nullptr, 0},
    {"action_nodeDelete", "Delete", "Deletes the current node.", nullptr, nullptr, 0},
    {"action_nodeDeleteConfirmed", "Delete...", "Deletes the current node.", nullptr, nullptr, 0},
    {"action_nodeRename", "Rename", "Edit the name of the current node", "F2", nullptr, 0},
    {"action_nodeEditVariableValue", "Edit variable value", nullptr, "Return", nullptr, 0},
    {"action_nodeLoadBinaryValueFromFile", "Load from file...", nullptr, nullptr, nullptr, 0},
    {"action_nodeSaveBinaryValueToFile", "Save to file...", nullptr, nullptr, nullptr, 0},
    {"action_nodeToggleSelection", "Select", "Select the current node.", "Ctrl+Return", nullptr, 0},
    {"action_nodeCopyValueToClipboard", "Value to clipboard", "Copies the value of the current node to the clipboard.", nullptr, nullptr, 0},
    {"action_nodeCopyNameToClipboard", "Nodename to clipboard", "Copies the name of the current node to the clipboard.", nullptr, nullptr, 0},
    {"action_nodeCopyPathToClipboard", "Nodepath to clipboard", "Copies the path of the current node to the clipboard.", nullptr, nullptr, 0},
    {"action_nodeShowInVectorEditor", "Show in Vector Editor", nullptr, nullptr, "Views/VectorEditor.svg", 0},
    {"action_nodeShowInNodeProperties", "Show in Node Properties", nullptr, nullptr, "Views/NodeProperties.svg", 0},
    {"action_nodeShowInInspector", "Show in Inspector", nullptr, nullptr, "Views/Inspector.svg", 0},
    {"action_nodeCreateJob", "Create job", "Creates a new job.", nullptr, nullptr, 0},
    {"action_nodeDeleteJob", "Delete job", "Deletes a job.", nullptr, nullptr, 0},
    {"action_nodeCreatePen", "Create pen...", "Creates a new pen.", nullptr, "JobNodes/XOther/Pen.png", 0},
    {"action_nodeDeletePen", "Delete pen", "Deletes a pen.", nullptr, nullptr, 0},
    {"action_nodeCreatePenSection", "Create pen section...", "Creates a new pen section.", nullptr, "JobNodes/XOther/PenSection.png", 0},
    {"action_nodeDeletePenSection", "Delete pen section", "Deletes a pen section.", nullptr, nullptr, 0},
    {"action_nodeDeleteFont", "Delete font", "Deletes a font.", nullptr, nullptr, 0},
    {"action_veViewMode2D", "View mode 2D", "Set the Vector Editor view mode to 2D", nullptr, "VectorEditor/ViewMode2D.svg", Checkable},
    {"action_veViewMode3D", "View mode 3D", "Set the Vector Editor view mode to 3D", nullptr, "VectorEditor/ViewMode3D.svg", Checkable | Disabled},
    {"action_veProjectionModeParallel", "Projection mode parallel", "Set the Vector Editor projection mode to parallel projection", nullptr, "VectorEditor/ProjectionModeParallel.svg", Checkable | Checked},
    {"action_veProjectionModePerspective", "Projection mode perspective", "Set the Vector Editor projection mode to perspective projection", nullptr, "VectorEditor/ProjectionModePerspective.svg", Checkable},
    {"action_veInteractionModeObject", "Object mode", "Set the Vector Editor interaction mode to Object Mode", nullptr, "VectorEditor/InteractionModeObject2D.svg", Checkable | Disabled},
    {"action_veInteractionModeEdit", "Edit Mode", "Set the Vector Editor interaction mode to Edit Mode", nullptr, "VectorEditor/InteractionModeEdit2D.svg", Checkable},
    {"action_veTransformationModeMove", "Move", "Move selected entities", nullptr, "VectorEditor/TransformationModeMove2D.svg", Checkable | Disabled},
    {"action_veTransformationModeRotate", "Rotate", "Rotate selected entities", nullptr, "VectorEditor/TransformationModeRotate2D.svg", Checkable | Disabled},
    {"action_veTransformationModeScale", "Scale", "Scale or stretch selected entities", nullptr, "VectorEditor/TransformationModeScale2D.svg", Checkable | Disabled},
    {"action_veLockView", "Lock view", "Lock the view", nullptr, nullptr, 0},
    {"action_veUnlockView", "Unlock view", "Unlock the view", nullptr, nullptr, 0},
    {"action_veFollowJobContext", "Follow job context", "Let the view follow the job context.", nullptr, nullptr, 0},
    {"action_veFollowNodeContext", "Follow node context", "Let the view follow the node context.", nullptr, nullptr, 0},
    {"action_veShowGrid", "Show grid", "Toggles the visibility of the grid ", nullptr, "VectorEditor/Grid.png", Checkable},
    {"action_veShowLineStartPoints", "Show start points", "Toggles the visibility of the line start points", nullptr, "VectorEditor/LineStart.png", Checkable},
    {"action_veShowLineDirection", "Show line direction", "Toggles the visibility of the line direction arrows", nullptr, "VectorEditor/LineDirection.png", Checkable},
    {"action_veHighlightNavigatorSubtree", "Highlight Navigator subtree", "Toggles the highlighting for the current Navigator view subtree", nullptr, nullptr, Checkable},
    {"action_vePreviewPerformUpdate", "Update preview", "Updates the job preview.", nullptr, "VectorEditor/previewUpdate.svg", 0},
    {"action_vePreviewCancelUpdate", "Cancel preview", "Cancels an active job preview update.", nullptr, "VectorEditor/previewCancel.svg", 0},
    {"action_vePreviewToggleUpdateState", "Toggle preview state", "Toggles the job preview update state.", nullptr, "VectorEditor/previewUpdate.svg", Checkable},
    {"action_veLayersToggleActiveState", "Layers", "Toggles the layer visibility.", nullptr, nullptr, 0},
    {"action_veAnimationStart", "Start animation", nullptr, nullptr, "VectorEditor/AnimationStart.svg", 0},
    {"action_veAnimationStop", "Stop animation", nullptr, nullptr, "VectorEditor/AnimationStop.svg", 0},
    {"action_veAnimationToggle", "Toggle animation state", nullptr, "Space", "VectorEditor/Animation.svg", Checkable},
    {"action_veAnimationIncreaseSpeed", "Increase animation speed", nullptr, "Ctrl++", "VectorEditor/AnimationAccelerate.svg", 0},
    {"action_veAnimationDecreaseSpeed", "Decrease animation speed", nullptr, "Ctrl+-", "VectorEditor/AnimationDeccelerate.svg", 0},
    {"action_deviceCreate", "Create device...", "Create a new device", nullptr, nullptr, 0},
    {"action_deviceDelete", "Delete device", "Delete the current device", nullptr, nullptr, 0},
    {"action_deviceActivate", "Activate", "Activate the current device", nullptr, nullptr, 0},
    {"action_deviceDeactivate", "Deactivate", "Deactivate the current device", nullptr, nullptr, 0},
    {"action_deviceToggleActivationState", "Toggle activation state", "Toggles the device activation state.", nullptr, nullptr, 0},
    {"action_deviceSetManaged", "Set managed", "Set the current device managed", nullptr, nullptr, 0},
    {"action_deviceSetUnmanaged", "Set unmanaged", "Set the current device unmanaged", nullptr, nullptr, 0},
    {"action_deviceToggleManagedState", "Toggle managed state", "Toggles the device managed state.", nullptr, nullptr, 0},
    {"action_deviceReset", "Reset", "Reset the current device", nullptr, nullptr, 0},
    {"action_rawlinesSelectAllVertices", "Select all vertices", "Select all vertices", nullptr, "RawLines/SelectAllVertices.svg", 0},
    {"action_rawlinesDeselectAllVertices", "Deselect all vertices", "Deselect all vertices", nullptr, "RawLines/DeselectAllVertices.svg", 0},
    {"action_rawlinesInvertSelection", "Invert vertex selection", "Invert the current selection of vertices", nullptr, "RawLines/InvertVertexSelection.svg", 0},
    {"action_rawlinesSelectNextVertex", "Select next vertex", "Select the next vertex of the current one", nullptr, "RawLines/SelectNextVertex.svg", 0},
    {"action_rawlinesSelectPreviousVertex", "Select previous vertex", "Select the previous vertex of the current one", nullptr, "RawLines/SelectPreviousVertex.svg", 0},
    {"action_rawlinesSelectNextPath", "Select next path", "Select all vertices of the next path", nullptr, "RawLines/SelectNextPath.svg", 0},
    {"action_rawlinesSelectPreviousPath", "Select previous path", "Select all vertices of the previous path", nullptr, "RawLines/SelectPreviousPath.svg", 0},
    {"action_rawlinesSelectPath", "Select path", "Select all vertices of the path at the current position", nullptr, "RawLines/SelectPath.svg", 0},
    {"action_rawlinesDeselectPath", "Deselect path", "Deselect all vertices of the path at the current position", nullptr, "RawLines/DeselectPath.svg", 0},
    {"action_rawlinesEditSelection", "Edit selection...", "Edit the position and the pen of all selected vertices", nullptr, "RawLines/EditSelection.svg", 0},
    {"action_rawlinesDeleteSelection", "Delete selection", "Delete all selected vertices", nullptr, "RawLines/DeleteSelection.svg", 0},
    {"action_rawlinesClipboardCut", "Cut", "Copy all selected vertices to the clipboard and then delete them", nullptr, nullptr, 0},
    {"action_rawlinesClipboardCopy", "Copy", "Copy all selected vertices to the clipboard", nullptr, nullptr, 0},
    {"action_rawlinesClipboardPaste", "Paste", "Paste the contents of the clipboard to the Rawlines data", nullptr, nullptr, 0},
    {"action_rawlinesAddDot", "Add dot", "Add a dot at the current position", nullptr, "RawLines/AddDot.svg", 0},
    {"action_rawlinesInsertVertex", "Insert vertex", "Insert a vertex at the current path", nullptr, "RawLines/InsertVertex.svg", 0},
    {"action_rawlinesDeleteVertex", "Delete vertex", "Delete the vertex at the current position", nullptr, "RawLines/DeleteVertex.svg", 0},
    {"action_rawlinesNewLine", "New line", "Create a new line at the current position", nullptr, "RawLines/NewLine.svg", 0},
    {"action_rawlinesPrependLine", "Prepend line", "Prepend a line from the current position to the selected vertex ", nullptr, "RawLines/PrependLine.svg", 0},
    {"action_rawlinesAppendLine", "Append line", "Append a line from the selected vertex to the current position", nullptr, "RawLines/AppendLine.svg", 0},
    {"action_rawlinesSplit", "Split", "Split the vertex at the current position", nullptr, "RawLines/Split.svg", 0},
    {"action_rawlinesJoin", "Join", "Join two vertices", nullptr, "RawLines/Join.svg", 0},
    {"action_rawlinesOpen", "Open", "Remove the line between two vertices", nullptr, "RawLines/Open.svg", 0},
    {"action_rawlinesConnect", "Connect", "Connect two vertices with a line", nullptr, "RawLines/Connect.svg", 0},
    {"action_rawlinesPathMakeFirst", "Make path first", "Move all vertices of the current path to the beginning of the vertex list", nullptr, "RawLines/PathMakeFirst.svg", 0},
    {"action_rawlinesPathMoveUp", "Move path up", "Move all vertices of the current path in front of the position of the first vertex of the previous path", nullptr, "RawLines/PathMoveUp.svg", 0},
    {"action_rawlinesPathMoveDown", "Move path down", "Move all vertices of the current path in front of the position of the first vertex of the path after next", nullptr, "RawLines/PathMakeLast.svg", 0},
    {"action_rawlinesPathMakeLast", "Make path last", "Move all vertices of the current path to the end of the vertex list", nullptr, "RawLines/PathMoveDown.svg", 0},
    {"action_rawlinesPathReverse", "Reverse path", "Reverse the direction of the current path", nullptr, "RawLines/PathReverse.svg", 0},
    {"action_rawlinesPathClose", "Close path", "Close the current path", nullptr, nullptr, 0},
    {"action_rawlinesPathSetStartPoint", "Set as start point", "Defines the vertex at the current position as new start point for the path it belongs to", nullptr, "RawLines/SetAsStartPoint.svg", 0},
    {"action_rawlinesCreateFromSubnodes", "Create from subnodes", "Recreate all vertices from the content of the subtree of this node", nullptr, "RawLines/CreateFromSubnodes.svg", 0},
    {"action_rawlinesFill", "Fill", "Fill all closed paths", nullptr, nullptr, 0},
    {"action_rawlinesOptimize", "Optimize...", "Optimize all paths", nullptr, nullptr, 0},
    {"action_rawlinesShuffle", "Shuffle", "Arrange all paths in random order", nullptr, nullptr, 0},
    {"action_loadUiFile", "Load UI-File...", nullptr, nullptr, nullptr, 0},
    {"action_loadFromTextFile", "Load from text file...", nullptr, nullptr, nullptr, 0},
    {"action_nodeEditProperties", "Edit properties...", "Edit properties of user created variables", nullptr, nullptr, 0},
    {"action_nodeShowConfigurationInNodeProperties", "Show configuration in Node Properties", "Show in Node Properties", nullptr, "Views/NodeProperties.svg", 0},
    {"action_viewTssRecorder", "Timed Signal Stream Recorder", "Opens the Timed Signal Stream Recorder", nullptr, nullptr, 0},
    {"action_veClearTssData", "Clear TSS data", "Cleares TSS data in the Vector Editor", nullptr, nullptr, 0},
    {"action_rawlinesAddOffset", "Add offset...", nullptr, nullptr, nullptr, 0},
    {"action_rawlinesSetPenId", "Set Pen ID...", nullptr, nullptr, nullptr, 0},
};
// clang-format on

QImage imageAt32(const QIcon& icon)
{
    // A fixed size and pixel format make two renderings comparable: QImage's comparison looks at
    // dimensions and format as well as pixels, so pictures from different sources could otherwise
    // differ without looking different. An icon that yields no pixmap ends up as a null image, and
    // two null images compare equal.
    return icon.pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32);
}

} // namespace

// Walks table and form in step. ASSERT is used where going on would dereference null or compare
// meaningless pictures, EXPECT elsewhere, so one run can report several wrong properties across
// many actions.
TEST(MainWindowCatalogue, FormHoldsEveryActionInOrderWithItsTextsShortcutIconAndState)
{
    // The window has to outlive everything below: the form pointer is obtained from it, and the
    // actions are expected to be its children, which Qt deletes together with their parent.
    CMainWindow window(nullptr, nullptr, nullptr, nullptr, nullptr);
    // Fetched from the window rather than set up separately, so the checks see the actions after
    // the window's constructor has worked on them.
    Ui::FMainWindow* form = window.getUi();
    // Taken from the table itself, so a new row changes the expected form size too. With 10 rows
    // the form would have to be 13 pointers large. An action added to the form without a row, or a
    // row without an action, therefore stops the build instead of shifting the comparison.
    constexpr int actionCount = int(sizeof(Catalogue) / sizeof(Catalogue[0]));
    // The form is a row of pointers: the actions first, then the central
    // widget, the menu bar and the status bar.
    static_assert(sizeof(Ui::FMainWindow) == (actionCount + 3) * sizeof(void*), "unexpected form members");
    // Views the form object as an array whose element i is its i-th member. This depends on the
    // members being plain pointers without gaps and on the actions being declared first. The size
    // check above covers the number of members but not their order or kind, which the checks on
    // the next line and on object names in the loop cover.
    QAction* const* actions = reinterpret_cast<QAction* const*>(form);
    // Index actionCount is the slot just behind the last action. Finding the central widget there
    // confirms that the run of actions ends where the table does.
    EXPECT_EQ(reinterpret_cast<QWidget* const*>(form)[actionCount], form->centralWidget);

    // Every icon path is a distinct picture, so comparing pictures tells the path.
    QMap<QString, QImage> pictures;
    // Collects one picture per path. Rows sharing an icon insert the same key again, which
    // replaces the entry with an equal picture, so the pairwise comparison below never meets one
    // path twice.
    for (const Row& row : Catalogue) {
        if (!row.icon)
            continue;
        // The key has to be built exactly as in the lookup further down, since a key that differs
        // would return a null image there.
        const QString path = QStringLiteral(":/Resources/Icons/") + QLatin1String(row.icon);
        // The leading ":/" makes Qt look in the compiled-in resources. The check comes before the
        // icon is made because QIcon does not report a missing file; it would merely yield an
        // empty pixmap. Stopping here names the path at fault.
        ASSERT_TRUE(QFile::exists(path)) << row.icon;
        // Loaded straight from the resource, independently of the form, to serve as the reference
        // the action's own icon is held against.
        pictures.insert(path, imageAt32(QIcon(path)));
    }
    // Visits each unordered pair once by starting the inner loop one past the outer position: 4
    // pictures give 3 + 2 + 1 = 6 comparisons. If two icons looked alike, an action carrying the
    // wrong one would pass unnoticed. Two icons that fail to render also stop the test here, as
    // their null images are equal.
    for (auto first = pictures.cbegin(); first != pictures.cend(); ++first)
        for (auto second = std::next(first); second != pictures.cend(); ++second)
            ASSERT_NE(first.value(), second.value()) << first.key().toStdString() << " " << second.key().toStdString();

    // Short names gathered in table order, compared as a whole with the window's own list after
    // the loop.
    QStringList names;
    // The same index selects the row and the form member, so a single row moved in the table makes
    // the rows between its old and new place fail as well.
    for (int index = 0; index < actionCount; ++index) {
        const Row& row = Catalogue[index];
        QAction* action = actions[index];
        // Adds the row's name to failure messages raised in this iteration; without it they would
        // show the differing values but not which action they belong to.
        SCOPED_TRACE(row.name);
        // Drops the seven characters of "action_", so "action_fileLoad" becomes "fileLoad". This
        // is done before the checks because they use names.last() as the current action's short
        // name.
        names << QString::fromLatin1(row.name).mid(7);
        // Fatal on purpose, since the lines after it dereference the pointer.
        ASSERT_NE(action, nullptr);
        // Ties the position to the name. Since the pointer was found by index alone, this is what
        // shows that the row and the member at that index belong together.
        EXPECT_EQ(action->objectName(), QLatin1String(row.name));
        // Ownership check: with the window as parent, the action is deleted along with it and
        // needs no separate cleanup.
        EXPECT_EQ(action->parent(), &window);
        // The lookup by short name must hand out the very same object, not merely one with equal
        // properties, so pointers are compared.
        EXPECT_EQ(window.getAction(names.last()), action);
        // The expected value is the untranslated source text. A translation in effect while the
        // window is built would make this and the tooltip check fail.
        EXPECT_EQ(action->text(), QString::fromUtf8(row.text));
        // Rows without a tooltip are skipped rather than expected to be empty, because QAction
        // answers toolTip() with a text derived from its own text when none was set. The save
        // action, for example, would report "Save file".
        if (row.toolTip) {
            EXPECT_EQ(action->toolTip(), QString::fromUtf8(row.toolTip));
        }
        // Unlike the tooltip, this is checked for every row: a null entry expects an empty
        // sequence, so a shortcut that appears on an action without one in the table is caught.
        EXPECT_EQ(action->shortcut(), row.shortcut ? QKeySequence(QLatin1String(row.shortcut)) : QKeySequence());
        // Each state is masked out of the row's flags by itself. For action_veViewMode3D the value
        // is 1 | 4 = 5, which gives checkable, not checked and not enabled.
        EXPECT_EQ(action->isCheckable(), bool(row.flags & Checkable));
        // The message list action is the one exception to the table: its row holds only Checkable,
        // yet it is expected to be checked in the constructed window. For the other rows the
        // Checked bit decides, as in action_veProjectionModeParallel with 1 | 2 = 3.
        EXPECT_EQ(action->isChecked(), bool(row.flags & Checked) || names.last() == QLatin1String("messageShowList"));
        EXPECT_EQ(action->isEnabled(), !(row.flags & Disabled));
        // The mask binds tighter than the conditional, so this reads as (flags & 8) ? NoRole :
        // TextHeuristicRole. The latter is Qt's default and lets macOS move an action into the
        // application menu because of its text, for instance one starting with "About"; NoRole
        // keeps the action in the menu it was put in.
        EXPECT_EQ(action->menuRole(), row.flags & NoMenuRole ? QAction::NoRole : QAction::TextHeuristicRole);
        if (row.icon) {
            // The path is present because the first loop stored a picture for every row with an
            // icon. The lookup returns a null image for an unknown key, so both loops must go on
            // covering the same rows.
            const QImage picture = pictures.value(QStringLiteral(":/Resources/Icons/") + QLatin1String(row.icon));
            // An action whose icon is missing renders to a null image and fails here, as the
            // reference picture is not null.
            EXPECT_EQ(imageAt32(action->icon()), picture);
        } else if (names.last() != QLatin1String("helpAboutVeltrano")) {
            // Rows without an icon must really have none. The about action is left out because it
            // carries an icon that the table does not list; that it has one is checked after the
            // loop.
            EXPECT_TRUE(action->icon().isNull());
        }
    }
    // List equality covers order and length, so a name that is missing, added, repeated or moved
    // in the window's list fails, even when the individual lookups in the loop succeeded.
    EXPECT_EQ(CMainWindow::actionNames(), names);
    // Only the presence of an icon is required here, not a particular picture.
    EXPECT_FALSE(form->action_helpAboutVeltrano->icon().isNull());

    // Spot values as the catalogue states them.
    EXPECT_EQ(form->action_veAnimationToggle->shortcut(), QKeySequence(Qt::Key_Space));
    // A lone "+" has to come out as the plus key, although the same character separates the parts
    // of longer sequences.
    EXPECT_EQ(form->action_zoomIn->shortcut(), QKeySequence(Qt::Key_Plus));
    // "Del" in the table is the short spelling of the Delete key.
    EXPECT_EQ(form->action_editDelete->shortcut(), QKeySequence(Qt::Key_Delete));
    // Modifier and key code occupy different bits, so adding them yields one combined key.
    // Key_Return is the main Return key, distinct from Key_Enter on the keypad.
    EXPECT_EQ(form->action_nodeToggleSelection->shortcut(), QKeySequence(Qt::CTRL + Qt::Key_Return));
    EXPECT_EQ(imageAt32(form->action_rawlinesPathMoveDown->icon()),
              pictures.value(QStringLiteral(":/Resources/Icons/RawLines/PathMakeLast.svg")));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Veltrano"));
}

// Extracts the texts with the real lupdate tool instead of searching the .ui file, so the check
// covers what translators are actually offered, including the context name under which the texts
// are looked up at run time.
TEST(MainWindowCatalogue, LupdateFindsTheFormTextsInTheFormContext)
{
    // Removes itself and its contents when the test ends, on early exits from an ASSERT too. Being
    // declared before the QFile below, it is destroyed after it, so the file is closed by the time
    // the folder is deleted.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString ts = folder.filePath("form.ts");
    QProcess lupdate;
    // The program comes from a build-time macro, the source root from the environment at run time,
    // so the test needs both to be set. Arguments go as a list and are not split at spaces, which
    // keeps paths with blanks intact. Leaving out locations drops the line references, which are
    // not used here.
    lupdate.start(VELTRANO_LUPDATE, {"-silent", "-locations", "none",
                                     qEnvironmentVariable("VELTRANO_SOURCE_DIR") + "/Veltrano3/mainwindow/FMainWindow.ui",
                                     "-ts", ts});
    // Waits up to 120000 ms, that is two minutes, rather than the default of 30 seconds. The
    // result is also false when the program could not be started, so this must hold before the
    // exit code means anything.
    ASSERT_TRUE(lupdate.waitForFinished(120000));
    // The tool's error output is read only if the check fails, and then becomes part of the
    // message.
    ASSERT_EQ(lupdate.exitCode(), 0) << lupdate.readAllStandardError().toStdString();
    QFile file(ts);
    QDomDocument document;
    // The left side runs first: the parser reads from the device and needs it open, and a failed
    // open skips parsing. Malformed XML makes the right side false.
    ASSERT_TRUE(file.open(QIODevice::ReadOnly) && document.setContent(&file));
    // Maps a context name to its source texts. A set is enough because the same text may serve
    // several actions, as "Delete" does, and only its presence matters.
    QMap<QString, QSet<QString>> contexts;
    // Follows the layout of a .ts file: the root holds context elements, each with one name and a
    // series of message elements carrying a source text. Asking for the next sibling of the last
    // element gives a null element, which ends either loop.
    for (QDomElement context = document.documentElement().firstChildElement("context"); !context.isNull();
         context = context.nextSiblingElement("context"))
        for (QDomElement message = context.firstChildElement("message"); !message.isNull();
             message = message.nextSiblingElement("message"))
            contexts[context.firstChildElement("name").text()].insert(message.firstChildElement("source").text());
    // Exactly one context is required, named after the form's class. It also guards the next line,
    // as first() must not be called on an empty map.
    ASSERT_EQ(contexts.keys(), QStringList{"FMainWindow"});
    const QSet<QString>& sources = contexts.first();
    // Covers the three fields a user can see. Shortcuts are among them because Qt forms treat them
    // as translatable strings; object names and icon paths are not.
    for (const Row& row : Catalogue)
        for (const char* text : {row.text, row.toolTip, row.shortcut})
            if (text) {
                // Looks in one direction only: texts in the form that have no row, such as menu
                // titles, do no harm. The match is exact, trailing spaces included, and the loop
                // continues after a failure so that all missing texts are listed in one run.
                EXPECT_TRUE(sources.contains(QString::fromUtf8(text))) << row.name << ": " << text;
            }
    // The window title is not translated.
    EXPECT_FALSE(sources.contains("Veltrano"));
}

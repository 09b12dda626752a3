// The enabled, checked and visible states, texts and looks of the main-window
// actions, and the raw-lines and vector-editor actions that the active view
// carries out.
#include "Veltrano3/shell/ActionSlotRunner.h"
#include "Veltrano3/shell/VeltranoLifetimeManager.h"

#include "TLV_CAL/controllers/AbstractSystemController.h"
#include "TLV_CAL/nodes/AbstractNode.h"
#include "TLV_CAL/nodes/BinVariableNode.h"
#include "TLV_CAL/signalstreams/TssAbstractData.h"
#include "TLV_CAL/signalstreams/TssDataManager.h"
#include "TLV_Common/helpers/SmartReference.h"
#include "TLV_Common/messages/AbstractMessage.h"
#include "TLV_Common/messages/MessageList.h"
#include "TLV_Common/options/BooleanOption.h"
#include "Veltrano3/docks/DockManager.h"
#include "Veltrano3/docks/DockWidgetView.h"
#include "Veltrano3/editor/VeLayersComboBox.h"
#include "Veltrano3/editor/VectorEditorViewWidget.h"
#include "Veltrano3/interfaces/ICustomUiPlugin.h"
#include "Veltrano3/interfaces/IFollowNodeContext.h"
#include "Veltrano3/interfaces/ILockView.h"
#include "Veltrano3/interfaces/IRawLinesModifier.h"
#include "Veltrano3/interfaces/ISelectionDetails.h"
#include "Veltrano3/interfaces/ISelectionPermissions.h"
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
#include "Veltrano3/shell/ControllerConnection.h"
#include "Veltrano3/shell/VeltranoEnvironment.h"
#include "Veltrano3/shell/VeltranoMessageHandler.h"
#include "Veltrano3/shell/VeltranoOptions.h"
#include "Veltrano3/views/JobSelectorContainerWidget.h"
#include "Veltrano3/views/MessageViewWidget.h"

#include <QAction>
#include <QHash>
#include <QWindow>

#include <functional>

using TLV_CAL::CAbstractNode;
using TLV_CAL::CAbstractSystemController;

namespace {

bool isJobSubType(CAbstractNode* node, const char* subType)
{
    return node && node->getTopType() == QLatin1String("JOB") && node->getSubType() == QLatin1String(subType);
}

bool isJobNode(CAbstractNode* node)
{
    return isJobSubType(node, "Job");
}

// Runs an operation's body; a failure is reported under its own place and
// keeps the states set so far.
template <typename Body>
void guarded(QObject* manager, const char* operation, Body body)
{
    LifetimeManagerSlots::reported(manager, operation, body);
}

// Icon, text, tool tip and (optionally) shortcut of one action onto another.
void copyLook(QAction* target, const QAction* source, bool withShortcut)
{
    if (!target || !source)
        return;
    target->setIcon(source->icon());
    target->setText(source->text());
    target->setToolTip(source->toolTip());
    if (withShortcut)
        target->setShortcut(source->shortcut());
}

void setChecked(QAction* action, bool checked)
{
    if (action && action->isChecked() != checked)
        action->setChecked(checked);
}

} // namespace

// The main window's actions by name; a missing action takes no state.
class CActionStates
{
public:
    explicit CActionStates(CMainWindow* window) : m_Window(window) { }
    QAction* operator[](const char* name) const { return m_Window->getAction(QLatin1String(name)); }
    void enable(const char* name, bool enabled) const
    {
        if (QAction* action = (*this)[name])
            action->setEnabled(enabled);
    }
    void enableIfChanged(const char* name, bool enabled) const
    {
        if (QAction* action = (*this)[name]; action && action->isEnabled() != enabled)
            action->setEnabled(enabled);
    }

private:
    CMainWindow* m_Window;
};

#define ACTION_UPDATE(operation)                                                                                      \
    if (!m_MainWindow || m_MainWindow->isClosing())                                                                   \
        return;                                                                                                       \
    const CActionStates actions(m_MainWindow);                                                                        \
    guarded(this, operation, [&]

void CVeltranoLifetimeManager::updateFileActions()
{
    ACTION_UPDATE("updateFileActions") {
        CAbstractSystemController* controller = m_ContextManager ? m_ContextManager->getControllerContext() : nullptr;
        auto* node = qobject_cast<CAbstractNode*>(m_ContextManager ? m_ContextManager->getNodeContext() : nullptr);
        const bool connected = isConnected(controller);
        for (const char* name : {"fileLoad", "fileLoadJob", "fileLoadPen", "fileLoadFont"})
            actions.enable(name, connected);
        actions.enable("fileClearAndLoad", connected && !m_CorrectionWizard);
        const bool job = connected && isJobNode(node);
        for (const char* name : {"fileSave", "fileSaveAs", "fileSaveJobAs", "fileSaveJobWithDependencies"})
            actions.enable(name, job);
        actions.enable("fileSaveJob", job && !node->valueByNameAsString(QStringLiteral("fileName"), QString()).isEmpty());
        CAbstractNode* usrJob = connected ? controller->getSubNode_UsrJob() : nullptr;
        const bool belowUsrJob = usrJob && node && node->isChildOf(usrJob);
        actions.enable("fileLoadSubtree", node && usrJob && node->canHasChildren() && (node == usrJob || belowUsrJob));
        actions.enable("fileSaveSubtree", job && belowUsrJob);
        actions.enable("fileSavePen", connected && node && node->isPenNode());
        actions.enable("fileSavePenAs", connected && node && node->isPenNode());
        const bool rawLines = connected && isJobSubType(node, "RawLines");
        for (const char* name : {"fileLoadVectorgraphics", "fileSaveVectorgraphics", "rawlinesCreateFromSubnodes"})
            actions.enable(name, rawLines);
        const bool root = connected && node && node == controller->getRootNode();
        actions.enable("fileLoadDistortion", root);
        actions.enable("fileSaveDistortion", root);
        for (QAction* recent : m_MostRecentlyUsedActions)
            recent->setEnabled(connected);
    });
}

void CVeltranoLifetimeManager::updateEditActions()
{
    updateEditClipboardActions();
    updateEditDeleteAction();
    updateEditTreeviewActions();
    updateEditArrangeActions();
    updateEditSelectActions();
}

void CVeltranoLifetimeManager::updateEditClipboardActions()
{
    ACTION_UPDATE("updateEditClipboardActions") {
        const ClipboardActionPermissions permissions = getClipboardPermissions();
        actions.enable("editCut", permissions.canCut);
        actions.enable("editCopy", permissions.canCopy);
        actions.enable("editPaste", permissions.canPaste);
    });
}

void CVeltranoLifetimeManager::updateEditDeleteAction()
{
    ACTION_UPDATE("updateEditDeleteAction") {
        auto* selection = qobject_cast<ISelectionPermissions*>(getActiveView());
        actions.enable("editDelete", !m_CorrectionWizard && selection && selection->canDeleteSelection());
    });
}

void CVeltranoLifetimeManager::updateEditTreeviewActions()
{
    ACTION_UPDATE("updateEditTreeviewActions") {
        const TreeNodeState state = getTreeNodeState(getActiveView(), HNodeObject(m_ContextMenuNodeHandle));
        actions.enable("editExpandNode", state.canExpandNode);
        actions.enable("editExpandSubtree", state.canExpandSubtree);
        actions.enable("editCollapseNode", state.canCollapseNode);
        actions.enable("editCollapseSubtree", state.canCollapseSubtree);
    });
}

void CVeltranoLifetimeManager::updateEditArrangeActions()
{
    ACTION_UPDATE("updateEditArrangeActions") {
        auto* node = qobject_cast<CAbstractNode*>(m_ContextManager ? m_ContextManager->getNodeContext() : nullptr);
        const ArrangeActionPermissions permissions =
            node ? getArrangePermissions(node)
                 : getArrangePermissions(m_ContextManager ? m_ContextManager->getControllerContext() : nullptr);
        const std::pair<const char*, bool> flags[] = {{"editMakeFirst", permissions.canMakeFirst},
                                                      {"editMoveUp", permissions.canMoveUp},
                                                      {"editMoveDown", permissions.canMoveDown},
                                                      {"editMakeLast", permissions.canMakeLast}};
        for (const auto& [name, flag] : flags) {
            QAction* action = actions[name];
            if (!action)
                continue;
            if (action->isVisible() != flag)
                action->setVisible(flag);
            action->setEnabled(flag);
        }
    });
}

void CVeltranoLifetimeManager::updateEditSelectActions()
{
    ACTION_UPDATE("updateEditSelectActions") {
        auto* view = qobject_cast<ISelectionPermissions*>(getActiveView());
        actions.enable("editSelectAll", view && view->canSelectAll());
        actions.enable("editDeselectAll", view && view->canDeselectAll());
        actions.enable("editInvertSelection", view && view->canInvertSelection());
        actions.enable("editSelectNext", view && view->canSelectNext());
        actions.enable("editSelectPrev", view && view->canSelectPrevious());
    });
}

void CVeltranoLifetimeManager::updateViewActions()
{
    ACTION_UPDATE("updateViewActions") {
        ICustomUiPlugin* plugin = getCustomUiPlugin();
        const std::pair<const char*, int> kinds[] = {{"viewJobControl", 2},   {"viewVectorEditor", 3},
                                                     {"viewNodeProperties", 4}, {"viewInspector", 5},
                                                     {"viewUiFileContainer", 6}, {"viewTssRecorder", 7}};
        for (const auto& [name, kind] : kinds) {
            QAction* action = actions[name];
            if (!action)
                continue;
            const bool available = !plugin || plugin->isViewAvailable(kind);
            action->setEnabled(available);
            action->setVisible(available);
        }
    });
}

void CVeltranoLifetimeManager::updateLayoutActions()
{
    if (!m_DockManager)
        return;
    ACTION_UPDATE("updateLayoutActions") {
        const int count = m_DockManager->getDockWidgetCount();
        QWidget* view = m_ContextManager ? m_ContextManager->getViewContext() : nullptr;
        auto* dock = qobject_cast<CDockWidgetView*>(view);
        const bool active = dock && dock == m_DockManager->getActiveDockWidget();
        const bool splittable = active && m_DockManager->getDockWidgetState(dock) == 0 && count < 8;
        actions.enable("layoutSplitHorz", splittable);
        actions.enable("layoutSplitVert", splittable);
        actions.enable("layoutRemoveView", active && count > 0);
        actions.enable("layoutReset", true);
    });
}

void CVeltranoLifetimeManager::updateMessageActions()
{
    ACTION_UPDATE("updateMessageActions") {
        TLV_Common::CAbstractMessage* current = m_ContextManager ? m_ContextManager->getMessageContext() : nullptr;
        auto* view = qobject_cast<CMessageViewWidget*>(m_MainWindow->getMessageView());
        TLV_Common::CMessageList* list = view ? view->getMessageList() : nullptr;
        const int count = list ? list->count() : 0;
        // Without a list both index tests pass.
        const int index = list && current ? list->indexOf(current) : -2;
        actions.enable("messageDeleteCurrent", current && !current->parent());
        actions.enable("messageDeleteAll", count > 0);
        actions.enable("messageShowPrev", current && index != 0);
        actions.enable("messageShowNext", current && index != count - 1);
    });
}

void CVeltranoLifetimeManager::updateOptionsActions()
{
    ACTION_UPDATE("updateOptionsActions") {
        if (QAction* documents = actions["optionsExploreDocuments"])
            documents->setVisible(true);
        if (QAction* appData = actions["optionsExploreApplicationData"])
            appData->setVisible(m_Environment && m_Environment->appDataPath() != m_Environment->documentsPath());
    });
}

void CVeltranoLifetimeManager::updateZoomActions()
{
    ACTION_UPDATE("updateZoomActions") {
        QWidget* view = getActiveView();
        const bool zoom = qobject_cast<IZoomHandler*>(view) != nullptr;
        auto* details = zoom ? qobject_cast<ISelectionDetails*>(view) : nullptr;
        for (const char* name : {"zoomIn", "zoomOut", "zoomToPage"})
            actions.enable(name, zoom);
        actions.enable("zoomToSelection", details && details->selectedCount() > 0);
        actions.enable("zoomToAllObjects", details && details->selectableCount() > 0);
    });
}

void CVeltranoLifetimeManager::updateJobCreationActions()
{
    ACTION_UPDATE("updateJobCreationActions") {
        auto* node = qobject_cast<CAbstractNode*>(m_ContextManager ? m_ContextManager->getNodeContext() : nullptr);
        CAbstractSystemController* controller =
            node ? node->getControllerContext() : m_ContextManager ? m_ContextManager->getControllerContext() : nullptr;
        m_MainWindow->updateJobCreationActions(controller, node);
    });
}

void CVeltranoLifetimeManager::updateVeViewModeActions()
{
    ACTION_UPDATE("updateVeViewModeActions") {
        auto* view = qobject_cast<IVectorEditorViewMode*>(getActiveView());
        actions.enable("veViewMode2D", view);
        actions.enable("veViewMode3D", view);
        if (!view)
            return;
        const int mode = view->getViewMode();
        if (mode == ViewMode2D)
            setChecked(actions["veViewMode2D"], true);
        else if (mode == ViewMode3D)
            setChecked(actions["veViewMode3D"], true);
    });
}

void CVeltranoLifetimeManager::updateVeProjectionModeActions()
{
    ACTION_UPDATE("updateVeProjectionModeActions") {
        auto* view = qobject_cast<IVectorEditorProjectionMode*>(getActiveView());
        const std::pair<const char*, VectorEditorProjectionMode> modes[] = {
            {"veProjectionModeParallel", ProjectionModeParallel},
            {"veProjectionModePerspective", ProjectionModePerspective}};
        for (const auto& [name, mode] : modes) {
            const bool allowed = view && view->isProjectionModeAllowed(mode);
            actions.enable(name, allowed);
            if (allowed && view->getProjectionMode() == mode)
                setChecked(actions[name], true);
        }
    });
}

void CVeltranoLifetimeManager::updateVeInteractionActions()
{
    ACTION_UPDATE("updateVeInteractionActions") {
        QWidget* widget = getActiveView();
        auto* view = qobject_cast<IVectorEditorInteractionMode*>(widget);
        actions.enable("veInteractionModeObject", view && view->isInteractionModeAllowed(InteractionModeObject));
        actions.enable("veInteractionModeEdit", view && view->isInteractionModeAllowed(InteractionModeEdit));
        auto* viewMode = qobject_cast<IVectorEditorViewMode*>(widget);
        const bool flat = !viewMode || viewMode->getViewMode() == ViewMode2D;
        if (QAction* object = actions["veInteractionModeObject"])
            object->setIcon(QIcon(flat ? CResourceManager::getInteractionModeObject2DIconPath()
                                       : CResourceManager::getInteractionModeObject3DIconPath()));
        if (QAction* edit = actions["veInteractionModeEdit"])
            edit->setIcon(QIcon(flat ? CResourceManager::getInteractionModeEdit2DIconPath()
                                     : CResourceManager::getInteractionModeEdit3DIconPath()));
    });
}

void CVeltranoLifetimeManager::updateVeTransformationActions()
{
    ACTION_UPDATE("updateVeTransformationActions") {
        auto* view = qobject_cast<IVectorEditorTransformationMode*>(getActiveView());
        const bool transforming = view && view->getTransformationMode() != TransformationModeNone;
        const std::tuple<const char*, VectorEditorTransformationMode, QString> modes[] = {
            {"veTransformationModeMove", TransformationModeMove, CResourceManager::getTransformationModeMove2DIconPath()},
            {"veTransformationModeRotate", TransformationModeRotate,
             CResourceManager::getTransformationModeRotate2DIconPath()},
            {"veTransformationModeScale", TransformationModeScale,
             CResourceManager::getTransformationModeScale2DIconPath()}};
        for (const auto& [name, mode, icon] : modes) {
            actions.enableIfChanged(name, transforming && view->isTransformationModeAllowed(mode));
            if (QAction* action = actions[name])
                action->setIcon(QIcon(icon));
        }
    });
}

void CVeltranoLifetimeManager::updateVePreviewActions()
{
    ACTION_UPDATE("updateVePreviewActions") {
        QWidget* widget = getActiveView();
        auto* view = qobject_cast<IVectorEditorPreview*>(widget);
        const bool shown = view && view->isPreviewVisible();
        const bool updating = view && view->isPreviewUpdating();
        actions.enable("vePreviewPerformUpdate", shown && !updating);
        actions.enable("vePreviewCancelUpdate", shown && updating);
        actions.enable("vePreviewToggleUpdateState", shown);
        QAction* toggle = actions["vePreviewToggleUpdateState"];
        if (view)
            setChecked(toggle, updating);
        if (widget)
            copyLook(toggle, actions[updating ? "vePreviewCancelUpdate" : "vePreviewPerformUpdate"], true);
    });
}

void CVeltranoLifetimeManager::updateVeAnimationActions()
{
    ACTION_UPDATE("updateVeAnimationActions") {
        auto* view = qobject_cast<IVectorEditorAnimation*>(getActiveView());
        const bool usable = view && view->isAnimationSupported() && view->canStartAnimation();
        const bool running = usable && view->isAnimationRunning();
        actions.enable("veAnimationStart", usable && !running);
        actions.enable("veAnimationStop", running);
        actions.enable("veAnimationToggle", usable);
        if (usable)
            setChecked(actions["veAnimationToggle"], running);
        actions.enable("veAnimationIncreaseSpeed", running && view->canIncreaseAnimationSpeed());
        actions.enable("veAnimationDecreaseSpeed", running && view->canDecreaseAnimationSpeed());
        copyLook(actions["veAnimationToggle"], actions[running ? "veAnimationStop" : "veAnimationStart"], false);
    });
}

void CVeltranoLifetimeManager::updateVeLayersComboBox()
{
    ACTION_UPDATE("updateVeLayersComboBox") {
        CVeLayersComboBox* box = m_MainWindow->getVeLayersComboBox();
        if (!box)
            return;
        auto* layers = qobject_cast<IVectorEditorLayers*>(getActiveView());
        box->setLayers(layers);
        box->setEnabled(layers != nullptr);
    });
}

void CVeltranoLifetimeManager::updateControllerActions(CAbstractSystemController* controller)
{
    ACTION_UPDATE("updateControllerActions") {
        const ControllerActionPermissions permissions = getControllerPermissions(controller);
        actions.enable("controllerAdd", permissions.canAdd);
        actions.enable("controllerRemove", permissions.canRemove);
        actions.enable("controllerConnect", permissions.canConnect);
        actions.enable("controllerDisconnect", permissions.canDisconnect);
        actions.enable("controllerManageScanfieldCorrection", permissions.canManageScanfieldCorrection);
        actions.enable("controllerViewScanfieldCorrection", permissions.canViewScanfieldCorrection);
        actions.enable("controllerSaveConfiguration", permissions.canSaveConfiguration);
        for (const char* name : {"controllerOpenWebservices", "controllerOpenWebInterface", "controllerOpenSmbPath"})
            actions.enable(name, false);
    });
}

void CVeltranoLifetimeManager::updateControllerJobActions(CAbstractSystemController* controller)
{
    ACTION_UPDATE("updateControllerJobActions") {
        QAction* start = actions["controllerJobStart"];
        QAction* abort = actions["controllerJobAbort"];
        CJobSelectorContainerWidget* container = m_MainWindow->getJobSelectorContainerWidget();
        if (isConnected(controller)) {
            const QString name = controller->getName();
            if (start) {
                start->setEnabled(!m_CorrectionWizard && controller->isJobStartAllowed());
                start->setToolTip(tr("Start job on controller %1").arg(name));
            }
            if (abort) {
                abort->setEnabled(!m_CorrectionWizard && controller->isJobAbortAllowed());
                abort->setToolTip(tr("Abort job on controller %1").arg(name));
            }
            if (container) {
                container->setController(controller);
                container->setToolTip(tr("Jobs on controller %1").arg(name));
            }
            return;
        }
        const QString none = tr("No controller selected");
        for (QAction* action : {start, abort})
            if (action) {
                action->setEnabled(false);
                action->setToolTip(none);
            }
        if (container) {
            container->setController(nullptr);
            container->setToolTip(none);
        }
    });
}

void CVeltranoLifetimeManager::updateDeviceActions(CAbstractNode* node)
{
    ACTION_UPDATE("updateDeviceActions") {
        CAbstractSystemController* controller =
            node ? node->getOwner() : (m_ContextManager ? m_ContextManager->getControllerContext() : nullptr);
        const DeviceActionPermissions permissions = getDevicePermissions(node);
        actions.enable("deviceCreate", isConnected(controller));
        actions.enable("deviceDelete", permissions.canDelete);
        actions.enable("deviceActivate", permissions.canActivate);
        actions.enable("deviceDeactivate", permissions.canDeactivate);
        actions.enable("deviceToggleActivationState", permissions.canActivate || permissions.canDeactivate);
        actions.enable("deviceSetManaged", permissions.canSetManaged);
        actions.enable("deviceSetUnmanaged", permissions.canSetUnmanaged);
        actions.enable("deviceToggleManagedState", permissions.canSetManaged || permissions.canSetUnmanaged);
        actions.enable("deviceReset", permissions.canReset);
        const auto lookFrom = [&](const char* toggle, const char* whenEnabled, const char* otherwise) {
            QAction* preferred = actions[whenEnabled];
            copyLook(actions[toggle], preferred && preferred->isEnabled() ? preferred : actions[otherwise], true);
        };
        lookFrom("deviceToggleActivationState", "deviceDeactivate", "deviceActivate");
        lookFrom("deviceToggleManagedState", "deviceSetUnmanaged", "deviceSetManaged");
    });
}

void CVeltranoLifetimeManager::updateNodeActions(CAbstractNode* node)
{
    ACTION_UPDATE("updateNodeActions") {
        CAbstractSystemController* controller =
            node ? node->getOwner() : (m_ContextManager ? m_ContextManager->getControllerContext() : nullptr);
        const bool connected = isConnected(controller);
        const NodeActionPermissions permissions = getNodePermissions(node);
        const PenActionPermissions pens = getPenPermissions(node);
        const auto childOf = [&](CAbstractNode* parent) { return connected && node && parent && node->isChildOf(parent); };
        const bool jobChild = childOf(connected ? controller->getSubNode_UsrJob() : nullptr);
        const bool fontChild = childOf(connected ? controller->getSubNode_UsrDataFonts() : nullptr);
        auto* binary = qobject_cast<TLV_CAL::CBinVariableNode*>(node);
        const std::pair<const char*, bool> flags[] = {
            {"nodeCreate", permissions.canCreate},
            {"nodeDelete", permissions.canDelete},
            {"nodeDeleteConfirmed", permissions.canDelete},
            {"nodeRename", permissions.canRename},
            {"nodeEditVariableValue", permissions.canEditValue},
            {"nodeLoadBinaryValueFromFile", binary && binary->canBeModified()},
            {"nodeSaveBinaryValueToFile", binary != nullptr},
            {"nodeToggleSelection", permissions.canToggleSelection},
            {"nodeCopyValueToClipboard", permissions.canCopyValue},
            {"nodeCopyNameToClipboard", permissions.canCopyName},
            {"nodeCopyPathToClipboard", permissions.canCopyPath},
            {"nodeShowInVectorEditor", permissions.canShowInVectorEditor},
            {"nodeShowInNodeProperties", permissions.canShowInNodeProperties},
            {"nodeShowInInspector", permissions.canShowInInspector},
            {"nodeCreateJob", connected},
            {"nodeCreatePen", connected},
            {"nodeDeleteJob", permissions.canDelete && jobChild},
            {"nodeDeleteFont", permissions.canDelete && fontChild},
            {"nodeDeletePen", pens.canDeletePen},
            {"nodeCreatePenSection", pens.canCreatePenSection},
            {"nodeDeletePenSection", pens.canDeletePenSection},
        };
        for (const auto& [name, flag] : flags)
            actions.enable(name, flag);
        if (permissions.canToggleSelection)
            updateNodeToggleSelectionText(node);
    });
}

void CVeltranoLifetimeManager::updateNodeDeleteActionText(CAbstractNode* node)
{
    ACTION_UPDATE("updateNodeDeleteActionText") {
        QAction* action = actions["nodeDelete"];
        if (!action)
            return;
        // A pen's own variables (its colour, its width) lie at a section's level.
        if (node && node->isPenSectionNode() && node->getType() == QLatin1String("VAR:SET"))
            action->setText(tr("Delete pen section", "Text for action_nodeDelete when deleting a pensection"));
        else if (node && node->isPenNode())
            action->setText(tr("Delete pen", "Text for action_nodeDelete when deleting a pen"));
        else if (isJobNode(node))
            action->setText(tr("Delete job", "Text for action_nodeDelete when deleting a job"));
        else
            action->setText(tr("Delete", "Text for action_nodeDelete when deleting a mormal node"));
    });
}

void CVeltranoLifetimeManager::updateNodeToggleSelectionText(CAbstractNode* node)
{
    if (!node)
        return;
    ACTION_UPDATE("updateNodeToggleSelectionText") {
        QAction* action = actions["nodeToggleSelection"];
        if (!action)
            return;
        CAbstractSystemController* owner = node->getOwner();
        if (!owner || owner->getSelectedNode() == node) {
            action->setText(tr("Deselect", "The text for action_nodeToggleSelection, if the current node is selected"));
            action->setToolTip(tr("Deselect the current node",
                                  "The tooltip for action_nodeToggleSelection, if the current node is selected"));
        } else {
            action->setText(
                tr("Select", "The text for action_nodeToggleSelection, if the current node is not selected"));
            action->setToolTip(tr("Select the current node",
                                  "The tooltip for action_nodeToggleSelection, if the current node is not selected"));
        }
    });
}

#undef ACTION_UPDATE

// ------------------------------------------------------------ active view

namespace {

using ViewCall = std::function<void(QWidget*)>;

template <typename Interface>
ViewCall on(void (Interface::*operation)())
{
    return [operation](QWidget* view) {
        if (auto* target = qobject_cast<Interface*>(view))
            (target->*operation)();
    };
}

template <typename Interface, typename Value>
ViewCall with(void (Interface::*operation)(Value), Value value)
{
    return [operation, value](QWidget* view) {
        if (auto* target = qobject_cast<Interface*>(view))
            (target->*operation)(value);
    };
}

// Action name without "action_" -> what the active view does for it.
const QHash<QByteArray, ViewCall>& viewCalls()
{
    static const QHash<QByteArray, ViewCall> calls = [] {
        using R = IRawLinesModifier;
        const std::pair<const char*, void (R::*)()> rawLines[] = {
            {"SelectAllVertices", &R::selectAllVertices},
            {"DeselectAllVertices", &R::deselectAllVertices},
            {"InvertSelection", &R::invertSelection},
            {"SelectNextVertex", &R::selectNextVertex},
            {"SelectPreviousVertex", &R::selectPreviousVertex},
            {"SelectNextPath", &R::selectNextPath},
            {"SelectPreviousPath", &R::selectPreviousPath},
            {"SelectPath", &R::selectPath},
            {"DeselectPath", &R::deselectPath},
            {"EditSelection", &R::editSelection},
            {"DeleteSelection", &R::deleteSelection},
            {"ClipboardCut", &R::clipboardCut},
            {"ClipboardCopy", &R::clipboardCopy},
            {"ClipboardPaste", &R::clipboardPaste},
            {"AddDot", &R::addDot},
            {"InsertVertex", &R::insertVertex},
            {"DeleteVertex", &R::deleteVertex},
            {"NewLine", &R::newLine},
            {"PrependLine", &R::prependLine},
            {"AppendLine", &R::appendLine},
            {"Split", &R::split},
            {"Join", &R::join},
            {"Open", &R::open},
            {"Connect", &R::connect},
            {"PathMakeFirst", &R::pathMakeFirst},
            {"PathMoveUp", &R::pathMoveUp},
            {"PathMoveDown", &R::pathMoveDown},
            {"PathMakeLast", &R::pathMakeLast},
            {"PathReverse", &R::pathReverse},
            {"PathClose", &R::pathClose},
            {"PathSetStartPoint", &R::pathSetStartPoint},
            {"CreateFromSubnodes", &R::createFromSubnodes},
            {"Fill", &R::fill},
            {"Optimize", &R::optimize},
            {"Shuffle", &R::shuffle},
            {"SetPenId", &R::setPenId},
            {"AddOffset", &R::addOffset},
        };
        QHash<QByteArray, ViewCall> table;
        for (const auto& [name, operation] : rawLines)
            table.insert(QByteArray("rawlines") + name, on(operation));
        using A = IVectorEditorAnimation;
        table.insert("veAnimationStart", on(&A::startAnimation));
        table.insert("veAnimationStop", on(&A::stopAnimation));
        table.insert("veAnimationIncreaseSpeed", on(&A::increaseAnimationSpeed));
        table.insert("veAnimationDecreaseSpeed", on(&A::decreaseAnimationSpeed));
        table.insert("veAnimationToggle", [](QWidget* view) {
            if (auto* animation = qobject_cast<A*>(view))
                animation->isAnimationRunning() ? animation->stopAnimation() : animation->startAnimation();
        });
        using P = IVectorEditorPreview;
        table.insert("vePreviewPerformUpdate", on(&P::startPreviewUpdate));
        table.insert("vePreviewCancelUpdate", on(&P::abortPreviewUpdate));
        table.insert("vePreviewToggleUpdateState", [](QWidget* view) {
            if (auto* preview = qobject_cast<P*>(view))
                preview->isPreviewUpdating() ? preview->abortPreviewUpdate() : preview->startPreviewUpdate();
        });
        table.insert("veFollowNodeContext", with(&IFollowNodeContext::setFollowNodeContext, true));
        table.insert("veFollowJobContext", with(&IFollowNodeContext::setFollowNodeContext, false));
        table.insert("veLockView", with(&ILockView::setViewLocked, true));
        table.insert("veUnlockView", with(&ILockView::setViewLocked, false));
        table.insert("veViewMode2D", with(&IVectorEditorViewMode::setViewMode, ViewMode2D));
        table.insert("veViewMode3D", with(&IVectorEditorViewMode::setViewMode, ViewMode3D));
        using PM = IVectorEditorProjectionMode;
        table.insert("veProjectionModeParallel", with(&PM::setProjectionMode, ProjectionModeParallel));
        table.insert("veProjectionModePerspective", with(&PM::setProjectionMode, ProjectionModePerspective));
        using IM = IVectorEditorInteractionMode;
        table.insert("veInteractionModeObject", with(&IM::setInteractionMode, InteractionModeObject));
        table.insert("veInteractionModeEdit", with(&IM::setInteractionMode, InteractionModeEdit));
        using TM = IVectorEditorTransformationMode;
        table.insert("veTransformationModeMove", with(&TM::setTransformationMode, TransformationModeMove));
        table.insert("veTransformationModeRotate", with(&TM::setTransformationMode, TransformationModeRotate));
        table.insert("veTransformationModeScale", with(&TM::setTransformationMode, TransformationModeScale));
        return table;
    }();
    return calls;
}

} // namespace

void CVeltranoLifetimeManager::runViewAction(const char* actionName)
{
    // These slots act on the active view only; the action object is dropped.
    TLV_Common::CSmartReference guard(&m_ContextMenuObject);
    const QByteArray name(actionName);
    guarded(this, QByteArray("on_action_" + name + "_triggered").constData(), [&] {
        const auto toggleOption = [&](TLV_Common::CBooleanOption* option) {
            if (!option)
                return;
            option->setValue(!option->getValue());
            if (QAction* action = m_MainWindow ? m_MainWindow->getAction(QLatin1String(name)) : nullptr)
                action->setChecked(option->getValue());
        };
        if (name == "veShowGrid")
            toggleOption(m_StandardOptions ? m_StandardOptions->getVectorEditorGridShow() : nullptr);
        else if (name == "veShowLineStartPoints")
            toggleOption(m_StandardOptions ? m_StandardOptions->getVectorEditorObjectsLineStartPointsShow() : nullptr);
        else if (name == "veShowLineDirection")
            toggleOption(m_StandardOptions ? m_StandardOptions->getVectorEditorObjectsLineEndPointArrowsShow()
                                           : nullptr);
        else if (name == "veHighlightNavigatorSubtree")
            toggleOption(m_StandardOptions ? m_StandardOptions->getVectorEditorObjectsHighlightedShow() : nullptr);
        else if (name == "veClearTssData") {
            CAbstractSystemController* controller =
                m_ContextManager ? m_ContextManager->getControllerContext() : nullptr;
            if (TLV_CAL::CTssDataManager* data = controller ? controller->getTssDataManager() : nullptr) {
                const QStringList channels = data->getCartesianSampleChannels() + data->getDigital16bitChannels()
                                             + data->getQmdPayloadChannels();
                for (const QString& channel : channels)
                    if (const unsigned int id = data->channelId(channel))
                        if (TLV_CAL::CTssAbstractData* geometry = data->getGeometry(id)) {
                            geometry->CRingBufferGeometry::resetGeometry();
                            geometry->applyGeometry();
                        }
            }
            for (QWidget* view : getViews())
                if (auto* editor = qobject_cast<CVectorEditorViewWidget*>(view)) {
                    editor->clearTssSceneData();
                    if (QWindow* window = editor->windowHandle())
                        window->requestUpdate();
                }
        } else if (name == "veLayersToggleActiveState") {
            auto* action = qobject_cast<QAction*>(sender());
            auto* layers = qobject_cast<IVectorEditorLayers*>(getActiveView());
            if (!action || !layers)
                return;
            bool valid = false;
            int index = action->data().toInt(&valid);
            if (!valid)
                index = -1;
            layers->setLayerActive(index, !layers->isLayerActive(index));
            if (layers->layerName(index) == QLatin1String("JobPreview"))
                updateVePreviewActions();
        } else if (const ViewCall call = viewCalls().value(name)) {
            call(getActiveView());
        }
    });
}

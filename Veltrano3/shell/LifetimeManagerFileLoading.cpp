/*
 * Opens a chosen file by matching its extension against the controller's file type groups and
 * handing it to the job, pen, font or distortion loader. Each loader starts an operation on the
 * controller and gets an id back, where 0 means nothing was started. Job, pen and font loads share
 * one helper that announces the operation and records the path as recently used at once, while a
 * distortion load records it only after it finishes successfully. Around this sit helpers that
 * build context menus and set up the save dialog for jobs, and a long row of action slots, most of
 * which just pass a fixed identifier to runViewAction().
 */
#include "Veltrano3/shell/VeltranoLifetimeManager.h"

#include "QorWidgets/commands/PenVariableCommand.h"
#include "QorWidgets/commands/SetNodeValueCommand.h"
#include "QorWidgets/messages/WidgetsMessageHandler.h"
#include "QorWidgets/simple/QorSimpleUiContainer.h"
#include "TLV_CAL/controllers/AbstractSystemController.h"
#include "TLV_CAL/controllers/SystemControllerList.h"
#include "TLV_CAL/nodes/AbstractNode.h"
#include "TLV_Common/filetypes/FileTypeManager.h"
#include "TLV_CAL/messages/CALMessageHandler.h"
#include "TLV_CAL/nodes/AbstractNode.h"
#include "TLV_Common/diagnostics/MemoryInfo.h"
#include "TLV_Common/filetypes/FileTypeManager.h"
#include "TLV_Common/options/ApplicationOptions.h"
#include "TLV_Common/options/PathListOption.h"
#include "TLV_Common/graphics3d/GpuInfo.h"
#include "TLV_Common/helpers/MRUNameStack.h"
#include "TLV_Common/helpers/SmartReference.h"
#include "TLV_Common/log/ApplicationLog.h"
#include "TLV_Common/messages/AbstractMessage.h"
#include "TLV_Common/messages/MessageDatabase.h"
#include "TLV_Common/messages/MessageList.h"
#include "TLV_Common/messages/MessageManager.h"
#include "TLV_Common/messages/MessageUtilities.h"
#include "TLV_Common/options/BooleanOption.h"
#include "TLV_Common/options/IntegerOption.h"
#include "TLV_Common/options/StringOption.h"
#include "TLV_Common/util/StringUtil.h"
#include "TLV_Kovlink/api/Kovlink.h"
#include "Veltrano3/docks/DockManager.h"
#include "Veltrano3/docks/DockWidgetView.h"
#include "Veltrano3/docks/ViewManager.h"
#include "Veltrano3/editor/VectorEditorOverlayManager.h"
#include "Veltrano3/editor/VectorEditorViewWidget.h"
#include "Veltrano3/help/HelpManager.h"
#include "Veltrano3/interfaces/ICustomUiPlugin.h"
#include "Veltrano3/interfaces/IFollowNodeContext.h"
#include "Veltrano3/interfaces/ILockView.h"
#include "Veltrano3/interfaces/IViewInitialisation.h"
#include "Veltrano3/interfaces/VectorEditorModes.h"
#include "Veltrano3/mainwindow/MainWindow.h"
#include "Veltrano3/navigator/commands/GenericControllerCommand.h"
#include "Veltrano3/plugins/PluginManager.h"
#include "Veltrano3/resources/ResourceManager.h"
#include "Veltrano3/shell/ActionSlotRunner.h"
#include "Veltrano3/shell/CommandLineOptions.h"
#include "Veltrano3/shell/ContextManager.h"
#include "Veltrano3/shell/GlobalOptions.h"
#include "Veltrano3/shell/InputOptions.h"
#include "Veltrano3/shell/ProgramConstants.h"
#include "Veltrano3/shell/UserInterfaceUtils.h"
#include "Veltrano3/shell/VeltranoEnvironment.h"
#include "Veltrano3/shell/VeltranoMessageHandler.h"
#include "Veltrano3/shell/VeltranoOptions.h"
#include "Veltrano3/shell/VersionInfo.h"
#include "Veltrano3/startup/OpenGLCheck.h"

#include <QAction>
#include <QActionGroup>
#include <QClipboard>
#include <QFileDialog>
#include <QMenu>
#include <QApplication>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QFileInfo>
#include <QHostInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QReadWriteLock>
#include <QScreen>
#include <QSettings>
#include <QStandardPaths>
#include <QStyle>
#include <QStyleFactory>
#include <QSysInfo>
#include <QThread>
#include <QTranslator>
#include <QUndoStack>
#include <QtDebug>
#include <QtUiPlugin/QDesignerCustomWidgetInterface>

#include <cstdlib>
#include <exception>
#include <functional>
#include <memory>

using TLV_Common::CApplicationEnvironment;
using TLV_Common::CApplicationLog;

// ------------------------------------------------------------- file loading

void CVeltranoLifetimeManager::loadFile(TLV_CAL::CAbstractSystemController* controller, const QString& path)
{
    // A missing controller, an empty path or a controller without a file type manager ends the
    // call silently. Messages are posted only from here on, because they need the controller as
    // their source.
    if (!controller || path.isEmpty() || !controller->getFileTypeManager())
        return;
    // Held as a plain pointer for the length of this call; the controller keeps the file type
    // manager.
    const TLV_Common::CFileTypeManager* types = controller->getFileTypeManager();
    // Builds the one message used for each refusal in this method. Placeholder names and their
    // values alternate in the argument list, so a new pair has to be added as name first, then
    // text. The lambda captures by reference and must not outlive the call.
    const auto refuse = [&](const QString& cause, const QString& remedy) {
        CVeltranoMessageHandler::instance()->appendMessage(
            VT_OperationFailed, controller, QStringLiteral("CVeltranoLifetimeManager::loadFile()"),
            QStringLiteral("OPERATION"), tr("Loading the file %1").arg(path), QStringLiteral("CAUSE"), cause,
            QStringLiteral("REMEDY"), remedy);
    };
    // Checked before the type, so a mistyped path is reported as missing and not as a wrong kind
    // of file.
    if (!QFileInfo::exists(path)) {
        refuse(tr("The file does not exist."), tr("Choose an existing file."));
        return;
    }
    // suffix() gives the part after the last dot, without the dot, so the dot is put back for the
    // group lookup. For example "Logo.v2.PEN" becomes ".pen", and a name without a dot becomes
    // just ".".
    const QString extension = QStringLiteral(".") + QFileInfo(path).suffix().toLower();
    // The first matching group wins, so the order matters if an extension belongs to more than one
    // group. Jobs opened this way pass false for both clearFirst and select. The fallback message
    // lists the accepted kinds by taking the dialog filter string and turning its ";;" separators
    // into commas; the dst group is left out of that list although it has a branch of its own.
    if (types->hasFileExtensionOfGroup(extension, TLV_Common::FileGroupJob))
        loadJobFile(controller, path, false, false);
    else if (types->hasFileExtensionOfGroup(extension, TLV_Common::FileGroupPen))
        loadPenFile(controller, path);
    else if (types->hasFileExtensionOfGroup(extension, TLV_Common::FileGroupFont))
        loadFontFile(controller, path);
    else if (types->hasFileExtensionOfGroup(extension, TLV_Common::FileGroupDstx)
             || types->hasFileExtensionOfGroup(extension, TLV_Common::FileGroupDst))
        // A ".dst" is refused there with its own reason.
        loadDistortionFile(controller, path);
    else
        refuse(tr("Load file opens only %1; this file is none of them.")
                   .arg(types->getFilterStringForGroupList({TLV_Common::FileGroupJob, TLV_Common::FileGroupPen,
                                                            TLV_Common::FileGroupFont, TLV_Common::FileGroupDstx})
                            .replace(QStringLiteral(";;"), QStringLiteral(", "))),
               tr("Choose a file of one of these kinds; a drawing loads into a raw-lines job with File > Load "
                  "vectorgraphics."));
}

// Copies the configured search directories into the controller. The job, pen and font loaders call
// it before starting their load, so a directory changed in the options takes effect with the next
// load. The controller is not checked here, so callers must have done it.
void CVeltranoLifetimeManager::applySearchPaths(TLV_CAL::CAbstractSystemController* controller)
{
    // Without the options object no path is changed at all, not even the bitmap path, which comes
    // from the environment.
    if (!m_StandardOptions)
        return;
    controller->setPenPath(m_StandardOptions->getPensPath()->getValue());
    controller->setFontPath(m_StandardOptions->getFontsPath()->getValue());
    if (m_Environment)
        controller->setBitmapPath(m_Environment->getDefaultDataPath(CVeltranoEnvironment::RasterGraphics));
}

namespace {

// Lets a loader announce its target even when the controller has no such node: a null node becomes
// the invalid handle instead of a dereference.
HNodeObject nodeHandleOf(const TLV_CAL::CAbstractNode* node)
{
    return node ? node->getNodeHandle() : TLV_INVALID_HANDLE_VALUE;
}

} // namespace

// Offers the pens to which a device variable can be added. The device is read from the node's full
// name, which must begin with "dev", and only pens that already have a section for this device are
// listed. If the name does not fit, the device has no driver or no pens exist, the menu is left
// untouched.
void CVeltranoLifetimeManager::addAddToPenSubmenu(TLV_CAL::CAbstractNode* node, QMenu* menu)
{
    if (!node || !menu || !node->getOwner())
        return;
    TLV_CAL::CAbstractSystemController* controller = node->getOwner();
    const QString fullName = node->getFullName();
    const QStringList parts = fullName.split(QLatin1Char('.'));
    // With "dev.laser.power" the device is "laser". A bare "dev" has too few parts, and
    // "dev..power" has an empty device name; both are rejected. The size test has to come first,
    // as at(1) requires a second part.
    if (parts.size() < 2 || parts.at(0).isEmpty() || parts.at(1).isEmpty() || parts.at(0) != QLatin1String("dev"))
        return;
    const QString device = parts.at(1);
    const QString driver = controller->getDriverForDevice(device);
    if (driver.isEmpty())
        return;
    const QStringList pens = controller->getAllPenNames(true);
    if (pens.isEmpty())
        return;
    menu->addSeparator();
    // The submenu is a child of the menu and is destroyed with it, so nobody has to delete it
    // after the menu has been shown.
    auto* submenu = new QMenu(tr("Add to pen"), menu);
    menu->addMenu(submenu);
    int entries = 0;
    for (const QString& pen : pens) {
        // A pen without a section for the device gets no entry.
        if (!controller->getAllPenSections(pen).contains(device))
            continue;
        QAction* entry = submenu->addAction(pen);
        // All entries share one slot, so what distinguishes them travels in the action's data:
        // full variable name, device, driver, pen. The order is a contract with the slot that
        // reads the list; change both together.
        entry->setData(QStringList{fullName, device, driver, pen});
        connect(entry, &QAction::triggered, this, &CVeltranoLifetimeManager::on_action_addPenVarToPen_triggered);
        ++entries;
    }
    // No pen has a section for this device, so the empty submenu is taken out again. Its action is
    // removed from the menu before the submenu, which owns that action, is deleted.
    if (entries == 0) {
        menu->removeAction(submenu->menuAction());
        delete submenu;
        return;
    }
    // Added again, so it stays the last entry before the closing separator.
    menu->addMenu(submenu);
    menu->addSeparator();
}

// Adds a "View" entry with the lock state of the view and, if the view supports it, the choice of
// which context it follows. A view that does not implement ILockView gets no entry. The menu is
// taken as a plain QWidget, so only QWidget functions such as addAction() are available on it.
void CVeltranoLifetimeManager::addViewLockSubmenu(QObject* view, QWidget* menu)
{
    if (!view || !menu)
        return;
    ILockView* lockView = qobject_cast<ILockView*>(view);
    // Optional, unlike the lock interface: a null result only drops the second pair of entries.
    IFollowNodeContext* follower = qobject_cast<IFollowNodeContext*>(view);
    if (!lockView)
        return;
    auto* submenu = new QMenu(menu);
    // Read once while the menu is built; the entries show the state of that moment and do not
    // follow later changes.
    const bool locked = lockView->isViewLocked();
    // A pair of exclusive, checkable copies in the submenu.
    const auto addPair = [&](const char* first, const QString& firstText, const char* second, const QString& secondText,
                             bool secondChecked, bool enabled) {
        // Each pair has its own group. With one group for both pairs, choosing a context to follow
        // would uncheck the lock state.
        auto* group = new QActionGroup(menu);
        group->setExclusive(true);
        // The identifiers are the ones the slots below pass to runViewAction(), here with the
        // action prefix in front. The copies get the menu as parent and so live as long as it
        // does.
        const std::pair<QAction*, QString> copies[] = {
            {createActionCopy(ActionIdentifierPrefix + QLatin1String(first), menu, enabled), firstText},
            {createActionCopy(ActionIdentifierPrefix + QLatin1String(second), menu, enabled), secondText}};
        for (int i = 0; i < 2; ++i) {
            QAction* copy = copies[i].first;
            // createActionCopy() may yield null; that entry is then skipped and the other one of
            // the pair is still added.
            if (!copy)
                continue;
            copy->setCheckable(true);
            // Index 1 is the second action, so exactly one of the two is checked. For a locked
            // view secondChecked is true: "Unlocked" gets false and "Locked" gets true.
            // setChecked() does not emit triggered(), so showing the state does not count as
            // choosing the entry.
            copy->setChecked(i == 1 ? secondChecked : !secondChecked);
            copy->setText(copies[i].second);
            group->addAction(copy);
            submenu->addAction(copy);
        }
    };
    // Stays enabled in both states, otherwise a locked view could not be unlocked from this menu.
    addPair("veUnlockView", tr("Unlocked"), "veLockView", tr("Locked"), locked, true);
    if (follower) {
        submenu->addSeparator();
        // The followed context can be changed only while the view is unlocked. In a locked view
        // the pair is still shown with its current state, but disabled.
        addPair("veFollowJobContext", tr("Follows job context"), "veFollowNodeContext", tr("Follows node context"),
                follower->isFollowingNodeContext(), !locked);
    }
    // A QWidget has no addMenu(), so the submenu is hung on an ordinary action, which also carries
    // the visible title.
    auto* viewAction = new QAction(tr("View"), menu);
    viewAction->setMenu(submenu);
    menu->addAction(viewAction);
}

// Configures the dialog for saving a job but does not show it; the caller runs it and reads the
// chosen name. If any argument or the file type manager is missing, the dialog keeps its former
// settings.
void CVeltranoLifetimeManager::prepareSaveJobFileDialog(QFileDialog* dialog,
                                                        TLV_CAL::CAbstractSystemController* controller,
                                                        TLV_CAL::CAbstractNode* jobNode)
{
    if (!dialog || !controller || !jobNode || !controller->getFileTypeManager())
        return;
    const TLV_Common::CFileTypeManager* fileTypes = controller->getFileTypeManager();
    // The filter string is one text with ";;" between the filters, whereas the dialog wants a
    // list.
    dialog->setNameFilters(fileTypes->getFilterStringForCategory(TLV_Common::FileCategoryJob, true)
                               .split(QStringLiteral(";;"), Qt::SkipEmptyParts));
    // Selects among the filters set just before, so the list has to be in place first.
    dialog->selectNameFilter(fileTypes->getFilterStringForGroup(TLV_Common::FileGroupJob));
    const QString extension = fileTypes->getDefaultExtensionForCategory(TLV_Common::FileCategoryJob);
    // Two forms are needed: the suffix without its leading dot for the dialog's default, and the
    // extension with the dot for the proposed file name below.
    QString suffix = extension;
    if (suffix.startsWith(QLatin1Char('.')))
        suffix.remove(0, 1);
    dialog->setDefaultSuffix(suffix);
    if (m_Environment)
        dialog->setDirectory(m_Environment->getJobsPath());
    // Proposes the job's name plus the default extension. It follows setDirectory() so that the
    // proposal is made in the jobs directory.
    dialog->selectFile(jobNode->getName() + extension);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    // AnyFile accepts a name that does not exist yet, which a new job needs.
    dialog->setFileMode(QFileDialog::AnyFile);
}

// ------------------------------------------------------------ action slots
// Bodies come with the Parts of the actions; the declarations let the slot
// map and the connections find them now.

void CVeltranoLifetimeManager::on_action_messageShowPrev_triggered()
{
    // A second action name for the same command; the behaviour is kept in one place.
    on_action_messageShowPrevious_triggered();
}

void CVeltranoLifetimeManager::on_action_optionsLanguage_triggered()
{
}

void CVeltranoLifetimeManager::on_action_zoomToFrame_triggered()
{
}

// Pattern of the forwarding slots that follow: the identifier is the slot's name without
// "on_action_" and "_triggered", and has no action prefix. It is a plain string the compiler
// cannot check, so a renamed action has to be changed in both the slot name and the string.
void CVeltranoLifetimeManager::on_action_veViewMode2D_triggered()
{
    runViewAction("veViewMode2D");
}

void CVeltranoLifetimeManager::on_action_veViewMode3D_triggered()
{
    runViewAction("veViewMode3D");
}

void CVeltranoLifetimeManager::on_action_veProjectionModeParallel_triggered()
{
    runViewAction("veProjectionModeParallel");
}

void CVeltranoLifetimeManager::on_action_veProjectionModePerspective_triggered()
{
    runViewAction("veProjectionModePerspective");
}

void CVeltranoLifetimeManager::on_action_veInteractionModeObject_triggered()
{
    runViewAction("veInteractionModeObject");
}

void CVeltranoLifetimeManager::on_action_veInteractionModeEdit_triggered()
{
    runViewAction("veInteractionModeEdit");
}

void CVeltranoLifetimeManager::on_action_veTransformationModeMove_triggered()
{
    runViewAction("veTransformationModeMove");
}

void CVeltranoLifetimeManager::on_action_veTransformationModeRotate_triggered()
{
    runViewAction("veTransformationModeRotate");
}

void CVeltranoLifetimeManager::on_action_veTransformationModeScale_triggered()
{
    runViewAction("veTransformationModeScale");
}

// This slot and the next three carry the identifiers used by addViewLockSubmenu(); a rename here
// has to be repeated there, or the submenu asks for an action under the old name.
void CVeltranoLifetimeManager::on_action_veLockView_triggered()
{
    runViewAction("veLockView");
}

void CVeltranoLifetimeManager::on_action_veUnlockView_triggered()
{
    runViewAction("veUnlockView");
}

void CVeltranoLifetimeManager::on_action_veFollowJobContext_triggered()
{
    runViewAction("veFollowJobContext");
}

void CVeltranoLifetimeManager::on_action_veFollowNodeContext_triggered()
{
    runViewAction("veFollowNodeContext");
}

void CVeltranoLifetimeManager::on_action_veShowGrid_triggered()
{
    runViewAction("veShowGrid");
}

void CVeltranoLifetimeManager::on_action_veShowLineStartPoints_triggered()
{
    runViewAction("veShowLineStartPoints");
}

void CVeltranoLifetimeManager::on_action_veShowLineDirection_triggered()
{
    runViewAction("veShowLineDirection");
}

void CVeltranoLifetimeManager::on_action_veHighlightNavigatorSubtree_triggered()
{
    runViewAction("veHighlightNavigatorSubtree");
}

void CVeltranoLifetimeManager::on_action_vePreviewPerformUpdate_triggered()
{
    runViewAction("vePreviewPerformUpdate");
}

void CVeltranoLifetimeManager::on_action_vePreviewCancelUpdate_triggered()
{
    runViewAction("vePreviewCancelUpdate");
}

void CVeltranoLifetimeManager::on_action_vePreviewToggleUpdateState_triggered()
{
    runViewAction("vePreviewToggleUpdateState");
}

void CVeltranoLifetimeManager::on_action_veLayersToggleActiveState_triggered()
{
    runViewAction("veLayersToggleActiveState");
}

void CVeltranoLifetimeManager::on_action_veAnimationStart_triggered()
{
    runViewAction("veAnimationStart");
}

void CVeltranoLifetimeManager::on_action_veAnimationStop_triggered()
{
    runViewAction("veAnimationStop");
}

void CVeltranoLifetimeManager::on_action_veAnimationToggle_triggered()
{
    runViewAction("veAnimationToggle");
}

void CVeltranoLifetimeManager::on_action_veAnimationIncreaseSpeed_triggered()
{
    runViewAction("veAnimationIncreaseSpeed");
}

void CVeltranoLifetimeManager::on_action_veAnimationDecreaseSpeed_triggered()
{
    runViewAction("veAnimationDecreaseSpeed");
}

// The rawlines slots take the same path as the view slots above. They hold no selection or
// geometry of their own and do not check whether the current view can carry out the command.
void CVeltranoLifetimeManager::on_action_rawlinesSelectAllVertices_triggered()
{
    runViewAction("rawlinesSelectAllVertices");
}

void CVeltranoLifetimeManager::on_action_rawlinesDeselectAllVertices_triggered()
{
    runViewAction("rawlinesDeselectAllVertices");
}

void CVeltranoLifetimeManager::on_action_rawlinesInvertSelection_triggered()
{
    runViewAction("rawlinesInvertSelection");
}

void CVeltranoLifetimeManager::on_action_rawlinesSelectNextVertex_triggered()
{
    runViewAction("rawlinesSelectNextVertex");
}

void CVeltranoLifetimeManager::on_action_rawlinesSelectPreviousVertex_triggered()
{
    runViewAction("rawlinesSelectPreviousVertex");
}

void CVeltranoLifetimeManager::on_action_rawlinesSelectNextPath_triggered()
{
    runViewAction("rawlinesSelectNextPath");
}

void CVeltranoLifetimeManager::on_action_rawlinesSelectPreviousPath_triggered()
{
    runViewAction("rawlinesSelectPreviousPath");
}

void CVeltranoLifetimeManager::on_action_rawlinesSelectPath_triggered()
{
    runViewAction("rawlinesSelectPath");
}

void CVeltranoLifetimeManager::on_action_rawlinesDeselectPath_triggered()
{
    runViewAction("rawlinesDeselectPath");
}

void CVeltranoLifetimeManager::on_action_rawlinesEditSelection_triggered()
{
    runViewAction("rawlinesEditSelection");
}

void CVeltranoLifetimeManager::on_action_rawlinesDeleteSelection_triggered()
{
    runViewAction("rawlinesDeleteSelection");
}

void CVeltranoLifetimeManager::on_action_rawlinesClipboardCut_triggered()
{
    runViewAction("rawlinesClipboardCut");
}

void CVeltranoLifetimeManager::on_action_rawlinesClipboardCopy_triggered()
{
    runViewAction("rawlinesClipboardCopy");
}

void CVeltranoLifetimeManager::on_action_rawlinesClipboardPaste_triggered()
{
    runViewAction("rawlinesClipboardPaste");
}

void CVeltranoLifetimeManager::on_action_rawlinesAddDot_triggered()
{
    runViewAction("rawlinesAddDot");
}

void CVeltranoLifetimeManager::on_action_rawlinesInsertVertex_triggered()
{
    runViewAction("rawlinesInsertVertex");
}

void CVeltranoLifetimeManager::on_action_rawlinesDeleteVertex_triggered()
{
    runViewAction("rawlinesDeleteVertex");
}

void CVeltranoLifetimeManager::on_action_rawlinesNewLine_triggered()
{
    runViewAction("rawlinesNewLine");
}

void CVeltranoLifetimeManager::on_action_rawlinesPrependLine_triggered()
{
    runViewAction("rawlinesPrependLine");
}

void CVeltranoLifetimeManager::on_action_rawlinesAppendLine_triggered()
{
    runViewAction("rawlinesAppendLine");
}

void CVeltranoLifetimeManager::on_action_rawlinesSplit_triggered()
{
    runViewAction("rawlinesSplit");
}

void CVeltranoLifetimeManager::on_action_rawlinesJoin_triggered()
{
    runViewAction("rawlinesJoin");
}

void CVeltranoLifetimeManager::on_action_rawlinesOpen_triggered()
{
    runViewAction("rawlinesOpen");
}

void CVeltranoLifetimeManager::on_action_rawlinesConnect_triggered()
{
    runViewAction("rawlinesConnect");
}

void CVeltranoLifetimeManager::on_action_rawlinesPathMakeFirst_triggered()
{
    runViewAction("rawlinesPathMakeFirst");
}

void CVeltranoLifetimeManager::on_action_rawlinesPathMoveUp_triggered()
{
    runViewAction("rawlinesPathMoveUp");
}

void CVeltranoLifetimeManager::on_action_rawlinesPathMoveDown_triggered()
{
    runViewAction("rawlinesPathMoveDown");
}

void CVeltranoLifetimeManager::on_action_rawlinesPathMakeLast_triggered()
{
    runViewAction("rawlinesPathMakeLast");
}

void CVeltranoLifetimeManager::on_action_rawlinesPathReverse_triggered()
{
    runViewAction("rawlinesPathReverse");
}

void CVeltranoLifetimeManager::on_action_rawlinesPathClose_triggered()
{
    runViewAction("rawlinesPathClose");
}

void CVeltranoLifetimeManager::on_action_rawlinesPathSetStartPoint_triggered()
{
    runViewAction("rawlinesPathSetStartPoint");
}

void CVeltranoLifetimeManager::on_action_rawlinesCreateFromSubnodes_triggered()
{
    runViewAction("rawlinesCreateFromSubnodes");
}

void CVeltranoLifetimeManager::on_action_rawlinesFill_triggered()
{
    runViewAction("rawlinesFill");
}

void CVeltranoLifetimeManager::on_action_rawlinesOptimize_triggered()
{
    runViewAction("rawlinesOptimize");
}

void CVeltranoLifetimeManager::on_action_rawlinesShuffle_triggered()
{
    runViewAction("rawlinesShuffle");
}

void CVeltranoLifetimeManager::on_action_nodeShowConfigurationInNodeProperties_triggered()
{
}

void CVeltranoLifetimeManager::on_action_veClearTssData_triggered()
{
    runViewAction("veClearTssData");
}

void CVeltranoLifetimeManager::on_action_rawlinesAddOffset_triggered()
{
    runViewAction("rawlinesAddOffset");
}

void CVeltranoLifetimeManager::on_action_rawlinesSetPenId_triggered()
{
    runViewAction("rawlinesSetPenId");
}

// Starts loading a job. The flags clearFirst and select are handed on to the controller unchanged.
// The call returns once the load has been started or refused, and the outcome reaches listeners
// through loadFileOperationStarted(), not through a return value.
void CVeltranoLifetimeManager::loadJobFile(TLV_CAL::CAbstractSystemController* controller, const QString& path,
                                           bool clearFirst, bool select)
{
    if (!controller)
        return;
    // Has to precede loadJob(), so that the controller already has the current pen, font and
    // bitmap directories when the load begins.
    applySearchPaths(controller);
    const uint operation = controller->loadJob(path, clearFirst, select);
    // The directory is remembered even if the load was refused, so the next dialog that uses the
    // jobs path opens where the user last chose a file.
    if (m_Environment)
        m_Environment->setJobsPath(QFileInfo(path).absolutePath());
    // The handle, not the node pointer, goes into the signal. It is fetched after the load call,
    // and is the invalid handle if there is no job node.
    const HNodeObject target = nodeHandleOf(controller->getSubNode_UsrJob());
    followStartedLoad(operation, path, [&] { emit loadFileOperationStarted(controller, operation, target); });
}

// Same sequence as loadJobFile(): search paths, load, remembered directory, announcement. The
// target named in the signal is the user pens node.
void CVeltranoLifetimeManager::loadPenFile(TLV_CAL::CAbstractSystemController* controller, const QString& path)
{
    if (!controller)
        return;
    applySearchPaths(controller);
    const uint operation = controller->loadPen(path, QString());
    if (m_Environment)
        m_Environment->setPensPath(QFileInfo(path).absolutePath());
    const HNodeObject target = nodeHandleOf(controller->getSubNode_UsrPens());
    followStartedLoad(operation, path, [&] { emit loadFileOperationStarted(controller, operation, target); });
}

// Font variant of the same sequence, with the user fonts node as target.
void CVeltranoLifetimeManager::loadFontFile(TLV_CAL::CAbstractSystemController* controller, const QString& path)
{
    if (!controller)
        return;
    applySearchPaths(controller);
    const uint operation = controller->loadFont(path);
    if (m_Environment)
        m_Environment->setFontsPath(QFileInfo(path).absolutePath());
    const HNodeObject target = nodeHandleOf(controller->getSubNode_UsrDataFonts());
    followStartedLoad(operation, path, [&] { emit loadFileOperationStarted(controller, operation, target); });
}

// Common end of the job, pen and font loaders. The signal is passed in as a callback because each
// loader has its own target, and it is invoked before this method returns, so the callers'
// by-reference captures remain valid. The result tells whether an operation was started; the
// loaders here do not use it.
bool CVeltranoLifetimeManager::followStartedLoad(uint operation, const QString& path,
                                                 const std::function<void()>& announce)
{
    // Refused before it was sent (not connected, too large, unreadable, no
    // node): nothing to follow, and a file that would be refused again is
    // not offered again.
    if (operation == 0)
        return false;
    // From here on the operation has a valid id. The path enters the recent files when the load
    // starts, so it stays there even if the operation fails later.
    announce();
    *m_MostRecentlyUsedList << path;
    return true;
}

// Differs from the other loaders: it returns the operation id to the caller, does not emit
// loadFileOperationStarted(), does not apply the search paths, and waits for success before
// recording the path. 0 means that nothing was started, whether through a missing controller, the
// old format or a refusal by the controller.
uint CVeltranoLifetimeManager::loadDistortionFile(TLV_CAL::CAbstractSystemController* controller,
                                                  const QString& path)
{
    if (!controller)
        return 0;
    // Compared in lower case, so "Field.DST" is caught too. This return comes before the directory
    // is remembered, so an old-format file leaves the distortions path as it was.
    if (QFileInfo(path).suffix().toLower() == QLatin1String("dst")) {
        CVeltranoMessageHandler::instance()->appendMessage(VT_DeprecatedFileFormat, controller,
                                                           QStringLiteral("CVeltranoLifetimeManager::loadDistortionFile()"), QStringLiteral("FORMAT"),
                                                           QStringLiteral("dst"));
        return 0;
    }
    const uint operation = controller->loadDistortion(path);
    // Done before the id is tested, so a file the controller refused still updates the directory.
    if (m_Environment)
        m_Environment->setDistortionsPath(QFileInfo(path).absolutePath());
    if (operation == 0)
        return 0;
    // Only a file the controller took is offered again: a refused one would
    // be refused again.
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = connect(controller, &TLV_CAL::CAbstractSystemController::operationFinished, this,
                          [this, operation, path, connection](uint finished, bool success) {
                              // The signal reports each operation the controller finishes, so
                              // others are passed over and the handler stays connected. If this
                              // load has id 7, a finished 6 is ignored and only 7 goes further.
                              if (finished != operation)
                                  return;
                              // The handler serves one operation and removes itself, whether the
                              // load succeeded or not; otherwise one more would remain for each
                              // distortion loaded. The connection is held in a shared pointer
                              // because the lambda must be created before connect() can return the
                              // value it needs here.
                              QObject::disconnect(*connection);
                              // A failed load leaves the list as it is. The list is tested at this
                              // point because the handler runs later than the method that
                              // installed it.
                              if (success && m_MostRecentlyUsedList)
                                  *m_MostRecentlyUsedList << path;
                          });
    // Returned while the load may still be running; the caller can match the id against
    // operationFinished.
    return operation;
}

// The lifetime manager's slots behind the File actions and the file entries
// of the context menus: files loaded into a controller or a node, and jobs,
// pens, subtrees, distortions and raw lines saved to disk.
#include "Veltrano3/shell/ActionSlotRunner.h"
#include "Veltrano3/shell/VeltranoLifetimeManager.h"

#include "QorWidgets/container/ResourceRootFormBuilder.h"
#include "QorWidgets/vectorfiles/RawLinesHelper.h"
#include "TLV_CAL/controllers/AbstractSystemController.h"
#include "TLV_CAL/nodes/AbstractJobNode.h"
#include "TLV_CAL/nodes/AbstractNode.h"
#include "TLV_CAL/nodes/VariableNode.h"
#include "TLV_CAL/resources/ControllerResourcesManager.h"
#include "TLV_Common/filetypes/FileTypeManager.h"
#include "TLV_Common/helpers/MRUNameStack.h"
#include "TLV_Common/helpers/SmartReference.h"
#include "TLV_Common/options/BooleanOption.h"
#include "TLV_Common/util/FileUtil.h"
#include "Veltrano3/docks/DockManager.h"
#include "Veltrano3/docks/DockWidgetView.h"
#include "Veltrano3/docks/UiFileContainerDockWidget.h"
#include "Veltrano3/interfaces/IViewedNode.h"
#include "Veltrano3/mainwindow/MainWindow.h"
#include "Veltrano3/shell/ContextManager.h"
#include "Veltrano3/shell/OperationToast.h"
#include "Veltrano3/shell/UserFileReader.h"
#include "Veltrano3/shell/VeltranoEnvironment.h"
#include "Veltrano3/shell/VeltranoMessageHandler.h"
#include "Veltrano3/shell/VeltranoOptions.h"
#include "Veltrano3/views/UiFileContainerViewWidget.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>
#include <QTextStream>

#include <exception>
#include <memory>

using TLV_CAL::CAbstractNode;
using TLV_CAL::CAbstractSystemController;
using TLV_Common::CFileTypeManager;

using LifetimeManagerSlots::runAction;

namespace {

// The slots that name the controller and node context take them from the
// context manager alone, not from the context-menu object.
CAbstractSystemController* contextController(CContextManager* contexts)
{
    // A null manager and a manager without a current controller both come out as null, so the
    // slots need only one test before they use the result.
    return contexts ? contexts->getControllerContext() : nullptr;
}

CAbstractNode* contextNode(CContextManager* contexts)
{
    // The cast also gives null when the node context is an object of another class, so one null
    // test covers no manager, no context and an unsuitable context.
    return contexts ? qobject_cast<CAbstractNode*>(contexts->getNodeContext()) : nullptr;
}

QString extensionOf(const QString& path)
{
    // Only the part after the last dot counts, in lower case and with its dot put back:
    // "Part.v2.JOB" gives ".job". A name without a suffix gives a lone ".". The load slots compare
    // this form with the extensions of a file group.
    return QStringLiteral(".") + QFileInfo(path).suffix().toLower();
}

// A null node is answered with false, so callers may pass an unchecked context. Both type names
// are compared exactly, including upper and lower case.
bool isJobOfSubType(CAbstractNode* node, const char* subType)
{
    return node && node->getTopType() == QLatin1String("JOB") && node->getSubType() == QLatin1String(subType);
}

// What an open or save dialog shows. The dialogs answer an empty name when
// the user cancelled.
struct FileDialogSetup
{
    QString title;
    // Either a folder alone or a folder followed by a proposed file name; the open slots pass the
    // first, most save slots the second.
    QString start;
    QString filters;
    // The filter that is active when the dialog opens. Qt writes the user's own choice back into
    // this string, which is why the ask functions pass its address.
    QString selected;
};

// The setup is taken by value because Qt changes its selected filter; the caller's copy keeps the
// original, and a braced temporary can be passed directly.
QString askOpenFileName(QWidget* parent, FileDialogSetup setup)
{
    return QFileDialog::getOpenFileName(parent, setup.title, setup.start, setup.filters, &setup.selected,
                                        CFileTypeManager::getDefaultFileDialogOptions());
}

QString askSaveFileName(QWidget* parent, FileDialogSetup setup)
{
    return QFileDialog::getSaveFileName(parent, setup.title, setup.start, setup.filters, &setup.selected,
                                        CFileTypeManager::getDefaultFileDialogOptions());
}

// The category supplies the whole filter list and the group only the entry selected at the start.
// The result holds copies of the strings, so a temporary type manager may be passed as the first
// argument.
FileDialogSetup categoryDialog(const CFileTypeManager& types, const QString& title, const QString& start,
                               TLV_Common::VeltranoFileCategory category, TLV_Common::VeltranoFileGroup group)
{
    return {title, start, types.getFilterStringForCategory(category, true), types.getFilterStringForGroup(group)};
}

// The group's filter is both the whole list and the selected entry, so the dialog offers no other
// kind of file.
FileDialogSetup groupDialog(const CFileTypeManager& types, const QString& title, const QString& start,
                            TLV_Common::VeltranoFileGroup group)
{
    return {title, start, types.getFilterStringForGroup(group), types.getFilterStringForGroup(group)};
}

// The resource root of the controller's forms; one that no file lies in when
// the controller has no resources, so that a form may name no file at all.
QString formResourceRoot(CAbstractSystemController* controller)
{
    const QString root =
        CResourceRootFormBuilder::resourceRootOf(TLV_CAL::CControllerResourcesManager::jobnodeEditorPath(controller));
    return root.isEmpty() ? QStringLiteral(":/.no-controller-resources") : root;
}

// Whether the form file's bytes are built by the checked form builder; why
// not, when they are not.
bool isBuildableForm(const QByteArray& bytes, const QString& path, const QString& root, QString* problem)
{
    CResourceRootFormBuilder builder(root, path);
    // This is a trial build: the widget gets no parent, is never shown and is destroyed on return.
    // Only whether it came into being counts; the visible form is created later by showFormOfJob.
    const std::unique_ptr<QWidget> form(builder.loadChecked(bytes, nullptr, problem));
    return form != nullptr;
}

// Shows the form for the job in a form view of its own among the docks.
void showFormOfJob(CDockManager* docks, const QString& file, const QString& root, TLV_CAL::CAbstractNode* job)
{
    QDockWidget* dock = docks ? docks->createDockWidget(CUiFileContainerDockWidget::staticMetaObject, -1) : nullptr;
    // Without a dock nothing is shown, but the job keeps its new form text, because the load slot
    // stores that before it calls this function.
    if (!dock)
        return;
    docks->addDockWidget(Qt::DockWidgetArea(int(docks->getAllowedAreas())), dock);
    dock->show();
    auto* viewDock = qobject_cast<CDockWidgetView*>(dock);
    auto* view = viewDock ? qobject_cast<CUiFileContainerViewWidget*>(viewDock->getView()) : nullptr;
    if (!view)
        return;
    // The view gets the same root that the trial build used, so both resolve the form's resources
    // against one place. The job is attached only after the file is named.
    view->setCheckedUiFileName(file, root);
    if (job)
        static_cast<IViewedNode*>(view)->setViewedNode(job);
}

// A file read whole as UTF-8, whatever its real encoding; false when it
// does not exist, cannot be opened or holds more than `limit` bytes (reported).
bool readUtf8Text(const QString& path, qint64 limit, QString& text, QObject* sender, const QString& place)
{
    QByteArray bytes;
    // On failure the caller's text stays as it was, since it is assigned only after the whole file
    // has been read.
    if (!CUserFileReader::read(path, limit, bytes, sender, place))
        return false;
    QTextStream stream(bytes);
    // The codec must be set before the first read, or the stream would decode with the system's
    // locale and spoil non-ASCII text on some machines. A UTF-16 or UTF-32 byte order mark still
    // takes precedence, as the stream detects those by default.
    stream.setCodec("UTF-8");
    text = stream.readAll();
    return true;
}

// Removes the job's backup once the save operation reports success; a
// refused save keeps it, since it may be the job's only copy on disk. The
// backup's name is taken before the save, while it still names the file the
// backup was written under.
void removeBackupAfterSave(CVeltranoLifetimeManager* manager, CAbstractSystemController* controller, uint operation,
                           const QString& backup)
{
    // Operation 0 stands for a save that was not started, and an empty name for a clean-up that is
    // switched off. In both cases no connection is made, so none is left waiting for a signal that
    // will not come.
    if (operation == 0 || backup.isEmpty())
        return;
    // The handler has to disconnect itself, but its lambda is built before connect returns the
    // handle. Sharing the handle through a pointer lets the lambda see the value assigned
    // afterwards; a plain copy would still be empty. With the manager as context object, the
    // connection also ends when either side is destroyed.
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = QObject::connect(controller, &CAbstractSystemController::operationFinished, manager,
                                   [connection, operation, backup](uint finished, bool success) {
                                       // The controller reports all its operations through this
                                       // signal. With save 7 pending, the end of operation 6 is
                                       // ignored and the handler stays connected until 7 arrives.
                                       if (finished != operation)
                                           return;
                                       // The handler serves one save only. It disconnects on
                                       // failure too, so that a later signal carrying the same
                                       // number cannot delete a backup that was meant to be kept.
                                       QObject::disconnect(*connection);
                                       if (success)
                                           CVeltranoLifetimeManager::autoSaveCleanupFile(backup, 0);
                                   });
}

} // namespace

// ------------------------------------------------------------------ loading

void CVeltranoLifetimeManager::on_action_fileLoad_triggered()
{
    // Each slot hands its work to runAction as a lambda, together with the slot's own name. A
    // return inside the lambda ends only that body; control goes back to runAction.
    runAction(this, &m_ContextMenuObject, "on_action_fileLoad_triggered", [this] {
        // The dialog runs its own event loop, in which the controller can be destroyed. The
        // guarded pointer then turns null instead of dangling, which is why the slots here hold
        // their context this way across a dialog.
        const QPointer<CAbstractSystemController> controller = contextController(m_ContextManager);
        if (!controller || !controller->getFileTypeManager() || !m_Environment)
            return;
        const CFileTypeManager* types = controller->getFileTypeManager();
        using namespace TLV_Common;
        const QString filters = types->getFilterStringForGroupList(
            {FileGroupJob, FileGroupPen, FileGroupFont, FileGroupDstx, FileGroupAll});
        const QString file = askOpenFileName(m_MainWindow, {tr("Load File"), m_Environment->getJobsPath(), filters,
                                                            types->getFilterStringForGroup(FileGroupJob)});
        // The result is passed on without a test: the name is empty after a cancel and the
        // controller null if it went away meanwhile, so loadFile has to accept both.
        loadFile(controller, file);
    });
}

void CVeltranoLifetimeManager::on_action_fileClearAndLoad_triggered()
{
    runAction(this, &m_ContextMenuObject, "on_action_fileClearAndLoad_triggered", [this] {
        const QPointer<CAbstractSystemController> controller = contextController(m_ContextManager);
        if (!controller || !m_Environment)
            return;
        // The question comes before the file dialog, so a user who wants to keep the changes is
        // not made to choose a file first. With nothing modified the box is skipped.
        const QStringList modified = controller->getModifiedJobNodeNames();
        if (!modified.isEmpty()) {
            QString question =
                tr("The following nodes on controller %1 are modified, but not saved: ").arg(controller->getName()) +
                QLatin1Char('\n');
            for (const QString& name : modified)
                question += QStringLiteral("   %1 ").arg(name) + QLatin1Char('\n');
            question += QLatin1Char('\n') + tr("Do you really want to clear all modified nodes?");
            QMessageBox box(QMessageBox::Question, tr("Clear And Load Job File"), question,
                            QMessageBox::Yes | QMessageBox::No);
            // Controller and node names go into this text. Without the plain format Qt could take
            // a name that looks like markup for rich text, which would alter the name and swallow
            // the line breaks of the list.
            box.setTextFormat(Qt::PlainText);
            // Pressing Enter must not throw away unsaved work, so No is the default.
            box.setDefaultButton(QMessageBox::No);
            // Anything but an explicit Yes, including closing the box, ends the slot with nothing
            // cleared. The controller is tested again because the box ran an event loop.
            if (box.exec() != QMessageBox::Yes || !controller)
                return;
        }
        // The file types are fetched after the question, not before it, since a pointer taken
        // earlier could be out of date by now.
        const CFileTypeManager* types = controller->getFileTypeManager();
        if (!types)
            return;
        const QString file = askOpenFileName(
            m_MainWindow, categoryDialog(*types, tr("Clear And Load Job File"), m_Environment->getJobsPath(),
                                         TLV_Common::FileCategoryJob, TLV_Common::FileGroupJob));
        // The controller may have gone, or lost its file types with its
        // connection, while the dialog was open.
        if (file.isEmpty() || !controller || !(types = controller->getFileTypeManager()))
            return;
        applySearchPaths(controller);
        // The user can type any name, so the extension is tested again here. A file that is not of
        // the job group is ignored and the controller's jobs stay. The first flag asks for
        // clearing; the second selects the loaded job and is true when there are no options to
        // consult.
        if (types->hasFileExtensionOfGroup(extensionOf(file), TLV_Common::FileGroupJob))
            loadJobFile(controller, file, true,
                        !m_StandardOptions || m_StandardOptions->getPreferencesSelectJobOnClearAndLoad()->getValue());
    });
}

// Starts the load of a subtree file below the node; what the load job and
// load subtree slots share.
static void loadSubtreeBelow(CVeltranoLifetimeManager* manager, CAbstractSystemController* controller,
                             CAbstractNode* node, const QString& file, CVeltranoEnvironment* environment)
{
    // The load is only started here; the number it returns identifies it when its end is reported.
    // The insert position comes from the manager's shared setting, so both calling slots place the
    // subtree in the same way.
    const uint operation =
        controller->loadSubtreeFromFile(node, file, CVeltranoLifetimeManager::getJobNodeInsertPosition());
    environment->setJobsPath(QFileInfo(file).path());
    const QString target = node->getFullName();
    // The callback captures this function's locals by reference, so followStartedLoad has to call
    // it before returning and must not keep it for later.
    manager->followStartedLoad(operation, file, [&] {
        emit manager->loadSubtreeOperationStarted(controller, operation, target);
    });
}

void CVeltranoLifetimeManager::on_action_fileLoadJob_triggered()
{
    runAction(this, &m_ContextMenuObject, "on_action_fileLoadJob_triggered", [this] {
        const QPointer<CAbstractSystemController> controller = contextController(m_ContextManager);
        if (!controller || !controller->getFileTypeManager() || !m_Environment)
            return;
        const CFileTypeManager* types = controller->getFileTypeManager();
        const QString file =
            askOpenFileName(m_MainWindow, categoryDialog(*types, tr("Load Job File"), m_Environment->getJobsPath(),
                                                         TLV_Common::FileCategoryJob, TLV_Common::FileGroupJob));
        // The controller may have lost its file types with its connection
        // while the dialog was open.
        if (file.isEmpty() || !controller || !(types = controller->getFileTypeManager()))
            return;
        // The extension of the chosen name decides what happens, not the filter picked in the
        // dialog. A name that belongs to neither the job nor the subtree group ends the slot
        // without loading anything.
        const QString extension = extensionOf(file);
        if (types->hasFileExtensionOfGroup(extension, TLV_Common::FileGroupJob)) {
            // Unlike Clear And Load, both flags are false: the jobs already on the controller
            // stay, and the preference for selecting the loaded job is not consulted.
            loadJobFile(controller, file, false, false);
        } else if (types->hasFileExtensionOfGroup(extension, TLV_Common::FileGroupSubtree)) {
            // The node is looked up only now, because a job file needs none and must load without
            // a node context. The subtree therefore goes below the node that is current after the
            // dialog closes.
            const QPointer<CAbstractNode> node = contextNode(m_ContextManager);
            if (!node)
                return;
            applySearchPaths(controller);
            loadSubtreeBelow(this, controller, node, file, m_Environment);
        }
    });
}

void CVeltranoLifetimeManager::on_action_fileLoadSubtree_triggered()
{
    runAction(this, &m_ContextMenuObject, "on_action_fileLoadSubtree_triggered", [this] {
        const QPointer<CAbstractSystemController> controller = contextController(m_ContextManager);
        // Here the target is fixed before the dialog opens, so a change of context in the meantime
        // does not redirect the subtree to another node. If the node itself disappears, the test
        // after the dialog ends the slot.
        const QPointer<CAbstractNode> node = contextNode(m_ContextManager);
        if (!controller || !node || !controller->getFileTypeManager() || !m_Environment)
            return;
        const QString file =
            askOpenFileName(m_MainWindow, groupDialog(*controller->getFileTypeManager(), tr("Load Subtree File"),
                                                      m_Environment->getJobsPath(), TLV_Common::FileGroupSubtree));
        if (file.isEmpty() || !controller || !node)
            return;
        applySearchPaths(controller);
        loadSubtreeBelow(this, controller, node, file, m_Environment);
    });
}

void CVeltranoLifetimeManager::on_action_fileLoadPen_triggered()
{
    runAction(this, &m_ContextMenuObject, "on_action_fileLoadPen_triggered", [this] {
        const QPointer<CAbstractSystemController> controller = contextController(m_ContextManager);
        if (!controller || !m_Environment)
            return;
        // The filters come from a default file type manager instead of the controller's, so this
        // dialog needs no file types from the controller. The temporary lives until the end of the
        // statement, which covers the whole dialog.
        const QString file = askOpenFileName(
            m_MainWindow, categoryDialog(CFileTypeManager(), tr("Load Pen File"), m_Environment->getPensPath(),
                                         TLV_Common::FileCategoryPen, TLV_Common::FileGroupPen));
        if (!file.isEmpty() && controller)
            loadPenFile(controller, file);
    });
}

void CVeltranoLifetimeManager::on_action_fileLoadFont_triggered()
{
    runAction(this, &m_ContextMenuObject, "on_action_fileLoadFont_triggered", [this] {
        const QPointer<CAbstractSystemController> controller = contextController(m_ContextManager);
        if (!controller || !m_Environment)
            return;
        const QString file = askOpenFileName(
            m_MainWindow, categoryDialog(CFileTypeManager(), tr("Load Font File"), m_Environment->getFontsPath(),
                                         TLV_Common::FileCategoryFont, TLV_Common::FileGroupFont));
        // An empty name means the user cancelled. The controller is tested again because it may
        // have gone while the dialog was open.
        if (!file.isEmpty() && controller)
            loadFontFile(controller, file);
    });
}

// The answer says whether the user chose a file, not whether it was loaded. A caller that needs
// the outcome finds the number of the started load in m_lastDistortionLoad, which is 0 if none was
// started.
bool CVeltranoLifetimeManager::on_action_fileLoadDistortion_triggered()
{
    bool chosen = false;
    // Reset before anything can return early; otherwise a cancelled dialog would leave the number
    // of an earlier load in place, and it would look like a new one.
    m_lastDistortionLoad = 0;
    runAction(this, &m_ContextMenuObject, "on_action_fileLoadDistortion_triggered", [this, &chosen] {
        const QPointer<CAbstractSystemController> controller = contextController(m_ContextManager);
        // A node context must exist for the action to run, but the load itself uses only the
        // controller and the file, so the node is not kept.
        if (!controller || !contextNode(m_ContextManager) || !m_Environment)
            return;
        const QString file = askOpenFileName(
            m_MainWindow,
            categoryDialog(CFileTypeManager(), tr("Load Distortion File"), m_Environment->getDistortionsPath(),
                           TLV_Common::FileCategoryDistortionDstx, TLV_Common::FileGroupDstx));
        if (file.isEmpty())
            return;
        // Set before the load is tried, so a refused file or a controller lost during the dialog
        // still counts as a choice.
        chosen = true;
        if (controller)
            m_lastDistortionLoad = loadDistortionFile(controller, file);
        // Also when an old-format file was refused: the user looked there.
        m_Environment->setDistortionsPath(QFileInfo(file).path());
    });
    // The lambda sets this local by reference, so the result is right only as long as runAction
    // runs the body before it returns.
    return chosen;
}

void CVeltranoLifetimeManager::on_action_fileLoadVectorgraphics_triggered()
{
    runAction(this, &m_ContextMenuObject, "on_action_fileLoadVectorgraphics_triggered", [this] {
        const QPointer<CAbstractSystemController> controller = contextController(m_ContextManager);
        const QPointer<CAbstractNode> node = contextNode(m_ContextManager);
        // Only a job of sub type "RawLines" can take the lines. The helper answers a null node
        // with false, so no separate test is needed.
        if (!controller || !isJobOfSubType(node, "RawLines") || !m_Environment)
            return;
        const QString file = askOpenFileName(
            m_MainWindow,
            categoryDialog(CFileTypeManager(), tr("Load Vectorgraphics File"), m_Environment->getVectorGraphicsPath(),
                           TLV_Common::FileCategoryVectorGraphicImport, TLV_Common::FileGroupAllVectorImport));
        if (file.isEmpty() || !controller || !node)
            return;
        // Failures are reported by the helper itself, the controller as their sender.
        CRawLinesHelper::loadRawLinesFromFile(controller->getControllerHandle(), node->getNodeHandle(), file,
                                              m_StandardOptions, controller);
        // The folder is remembered whatever became of the import, so the next dialog opens where
        // the user last looked.
        m_Environment->setVectorGraphicsPath(QFileInfo(file).path());
    });
}

void CVeltranoLifetimeManager::on_action_loadFromTextFile_triggered()
{
    runAction(this, &m_ContextMenuObject, "on_action_loadFromTextFile_triggered", [this] {
        const QPointer<CAbstractSystemController> controller = getActionControllerContext();
        // The cast rejects any node that is not a variable, since only a variable has a value the
        // text could replace. The guarded pointer then watches it during the dialog.
        const QPointer<TLV_CAL::CVariableNode> variable = qobject_cast<TLV_CAL::CVariableNode*>(getActionNodeContext());
        if (!controller || !variable || !controller->getFileTypeManager() || !m_Environment)
            return;
        const QString file =
            askOpenFileName(m_MainWindow, categoryDialog(*controller->getFileTypeManager(), tr("Load text file"),
                                                         m_Environment->getDataPath8(), TLV_Common::FileCategoryAll,
                                                         TLV_Common::FileGroupAll));
        // The tests after the dialog run from left to right: no file is opened after a cancel or
        // once the variable has gone. The controller is not tested again because nothing below
        // uses it.
        QString text;
        // A text for a variable of a job, under the job bound.
        if (file.isEmpty() || !variable
            || !readUtf8Text(file, TLV_Common::CFileUtil::MaxJobFileBytes, text, this,
                             QStringLiteral("CVeltranoLifetimeManager::on_action_loadFromTextFile_triggered")))
            return;
        variable->setValueAsString(text);
        // Text files and form files remember their folders separately, under paths 8 and 7, so
        // using one dialog does not move the starting folder of the other.
        m_Environment->setDataPath8(QFileInfo(file).path());
    });
}

void CVeltranoLifetimeManager::on_action_loadUiFile_triggered()
{
    runAction(this, &m_ContextMenuObject, "on_action_loadUiFile_triggered", [this] {
        const QPointer<CAbstractSystemController> controller = getActionControllerContext();
        // This raw pointer is used only until the dialog opens; afterwards jobNode stands for the
        // job, because it turns null if the job is destroyed.
        auto* job = qobject_cast<TLV_CAL::CAbstractJobNode*>(getActionNodeContext());
        // The form text is kept in a variable named "userInterface" somewhere below the job. A job
        // without it, or with a node of another class under that name, has nowhere to store a form
        // and the slot ends.
        const QPointer<TLV_CAL::CVariableNode> form =
            job ? qobject_cast<TLV_CAL::CVariableNode*>(job->findDescendantByName(QStringLiteral("userInterface")))
                : nullptr;
        if (!controller || !form || !controller->getFileTypeManager() || !m_Environment)
            return;
        // A disconnect while the dialog is open takes the job away.
        const QPointer<CAbstractNode> jobNode(job);
        const QString file = askOpenFileName(
            m_MainWindow,
            categoryDialog(*controller->getFileTypeManager(), tr("Load UI File"), m_Environment->getDataPath7(),
                           TLV_Common::FileCategoryUserInterface, TLV_Common::FileGroupUi));
        if (file.isEmpty() || !form || !controller || !jobNode || !QFileInfo::exists(file))
            return;
        // The form goes to the controller and is shown as the controller's
        // forms are: checked, and built only when it reaches nothing outside
        // the controller's resources. A refused file is said why and kept
        // away; it is checked before it is read, so that its size is bounded.
        const QString root = formResourceRoot(controller);
        static const QString place = QStringLiteral("CVeltranoLifetimeManager::on_action_loadUiFile_triggered()");
        QByteArray bytes;
        // This text separates two kinds of read failure. A failed read that leaves it empty ends
        // the slot at once; one that fills it goes on to the shared report below.
        QString problem;
        // A job's form, under the bound of a controller's form; a larger one is reported as such.
        if (!CUserFileReader::read(file, CResourceRootFormBuilder::MaxFormBytes, bytes, this, place, &problem)
            && problem.isEmpty())
            return;
        // The order matters: if the read already gave a problem, the builder is not run and the
        // first reason is kept. Otherwise the trial build decides and fills in its own reason.
        if (!problem.isEmpty() || !isBuildableForm(bytes, file, root, &problem)) {
            CVeltranoMessageHandler::instance()->appendMessage(
                VT_OperationFailed, controller, place, QStringLiteral("OPERATION"), tr("Loading the form %1").arg(file),
                QStringLiteral("CAUSE"), problem);
            // Both values go into one arg call, which replaces the markers in a single pass. With
            // two chained calls, a file named "a%2.ui" would have part of its name replaced by the
            // problem text.
            QMessageBox::warning(m_MainWindow, tr("Load UI File"),
                                 tr("The file %1 cannot be shown as a form: %2.").arg(QFileInfo(file).fileName(), problem));
            // Nothing has been changed up to here, so a refused file leaves the job's previous
            // form and the remembered folder as they were.
            return;
        }
        if (!form || !jobNode)
            return;
        // The text is decoded from the very bytes that passed the trial build; the file is not
        // read a second time for the variable.
        QTextStream stream(bytes);
        stream.setCodec("UTF-8");
        const QString text = stream.readAll();
        form->setValueAsString(text);
        m_Environment->setDataPath7(QFileInfo(file).path());
        // The view is opened last, when the variable already holds the new text, so the job it is
        // attached to matches the form it shows.
        showFormOfJob(m_DockManager, file, root, jobNode);
    });
}

// ------------------------------------------------------------------- saving

// Sends the job save and does the bookkeeping every job save shares: the
// backup clean-up once the save succeeded, the Jobs folder and the list.
static void saveJobToFile(CVeltranoLifetimeManager* manager, CAbstractSystemController* controller, CAbstractNode* job,
                          const QString& file, int withDependencies)
{
    CVeltranoOptions* options = CVeltranoLifetimeManager::getOptions();
    // Without options the backup is kept. An empty backup name is then what tells
    // removeBackupAfterSave to do nothing.
    const bool removeBackup = options && options->getAutoSaveDeleteOnSaveJob()->getValue();
    const QString backup = removeBackup ? manager->autoSaveFileName(job) : QString();
    const uint operation = controller->saveJob(file, job->getFullName(), withDependencies, 1);
    // The handler is connected after the save was sent, because only then is the operation's
    // number known. It therefore catches an end that is reported later than this line.
    removeBackupAfterSave(manager, controller, operation, backup);
    // The folder and the recent list are updated as soon as the save is sent, without waiting for
    // its result. Only the removal of the backup depends on success.
    if (CVeltranoEnvironment* environment = CVeltranoLifetimeManager::getEnvironment())
        environment->setJobsPath(QFileInfo(file).path());
    *manager->getMostRecentlyUsedList() << file;
}

// The save dialog of Save and Save as: the Jobs folder, the job's name and
// the default job extension.
static QString askJobFileName(QWidget* parent, CAbstractNode* job, CVeltranoEnvironment* environment)
{
    const CFileTypeManager types;
    // The parts are joined without adding a separator, so the folder must end in one and the
    // extension must bring its dot: "C:/Jobs/", "Ring" and ".ext" give "C:/Jobs/Ring.ext".
    const QString start =
        environment->getJobsPath() + job->getName() + types.getDefaultExtensionForCategory(TLV_Common::FileCategoryJob);
    // This is a free function, so tr is called through the manager's class, which keeps the text
    // in the same translation context as the slots.
    return askSaveFileName(parent, categoryDialog(types, CVeltranoLifetimeManager::tr("Save Job File"), start,
                                                  TLV_Common::FileCategoryJob, TLV_Common::FileGroupJob));
}

void CVeltranoLifetimeManager::on_action_fileSave_triggered()
{
    runAction(this, &m_ContextMenuObject, "on_action_fileSave_triggered", [this] {
        const QPointer<CAbstractNode> job = getActionNodeContext();
        // The save goes to the controller that owns the job, not to the one in the context
        // manager. A job without an owner cannot be saved and ends the slot.
        if (!isJobOfSubType(job, "Job") || !job->getOwner() || !m_Environment)
            return;
        // A job that already knows its file is saved there again without a question, with the
        // dependency flag it was stored with. Only a job without a file name brings up the dialog,
        // and its first save goes without dependencies.
        QString file = job->valueByNameAsString(QStringLiteral("fileName"), QString());
        int withDependencies = 0;
        if (!file.isEmpty()) {
            withDependencies = job->valueByNameAsBool(QStringLiteral("storedWithDependencies"), false) ? 1 : 0;
        } else {
            file = askJobFileName(m_MainWindow, job, m_Environment);
            // The dialog ran an event loop, so both the job and its link to a controller are
            // tested again before they are used.
            if (file.isEmpty() || !job || !job->getOwner())
                return;
        }
        saveJobToFile(this, job->getOwner(), job, file, withDependencies);
    });
}

void CVeltranoLifetimeManager::on_action_fileSaveAs_triggered()
{
    runAction(this, &m_ContextMenuObject, "on_action_fileSaveAs_triggered", [this] {
        const QPointer<CAbstractNode> job = getActionNodeContext();
        if (!isJobOfSubType(job, "Job") || !job->getOwner() || !m_Environment)
            return;
        const QString file = askJobFileName(m_MainWindow, job, m_Environment);
        // Save as passes 0 for the dependencies even if the job was last stored with them, unlike
        // Save, which keeps the stored setting.
        if (!file.isEmpty() && job && job->getOwner())
            saveJobToFile(this, job->getOwner(), job, file, 0);
    });
}

void CVeltranoLifetimeManager::on_action_fileSaveJob_triggered()
{
    runAction(this, &m_ContextMenuObject, "on_action_fileSaveJob_triggered", [this] {
        const QPointer<CAbstractSystemController> controller = contextController(m_ContextManager);
        // A raw pointer is enough here, because this slot opens no dialog between fetching the job
        // and using it.
        auto* job = contextNode(m_ContextManager);
        if (!controller || !isJobOfSubType(job, "Job"))
            return;
        const QString file = job->valueByNameAsString(QStringLiteral("fileName"), QString());
        // Unlike on_action_fileSave_triggered, this slot does not ask for a name: a job that has
        // never been given a file is left unsaved.
        if (file.isEmpty())
            return;
        saveJobToFile(this, controller, job, file,
                      job->valueByNameAsBool(QStringLiteral("storedWithDependencies"), false) ? 1 : 0);
    });
}

// Save job as and save job with dependencies: the prepared dialog object,
// then the save with the dependency flag.
static void saveJobWithDialog(CVeltranoLifetimeManager* manager, CContextManager* contexts, const QString& title,
                              int withDependencies)
{
    const QPointer<CAbstractSystemController> controller = contextController(contexts);
    const QPointer<CAbstractNode> node = contextNode(contexts);
    if (!controller || !node)
        return;
    // Start folder and filters are left empty because prepareSaveJobFileDialog gets the dialog
    // before it opens. That call therefore has to come before exec.
    QFileDialog dialog(manager->getMainWindow(), title, QString(), QString());
    manager->prepareSaveJobFileDialog(&dialog, controller, node);
    if (dialog.exec() != QDialog::Accepted || !controller || !node)
        return;
    const QStringList files = dialog.selectedFiles();
    // The save takes exactly one file, so no selection, several files or an empty name all end the
    // function.
    if (files.size() != 1 || files.first().isEmpty())
        return;
    saveJobToFile(manager, controller, node, files.first(), withDependencies);
}

void CVeltranoLifetimeManager::on_action_fileSaveJobAs_triggered()
{
    runAction(this, &m_ContextMenuObject, "on_action_fileSaveJobAs_triggered",
                  [this] { saveJobWithDialog(this, m_ContextManager, tr("Save Job File"), 0); });
}

void CVeltranoLifetimeManager::on_action_fileSaveJobWithDependencies_triggered()
{
    runAction(this, &m_ContextMenuObject, "on_action_fileSaveJobWithDependencies_triggered",
                  [this] { saveJobWithDialog(this, m_ContextManager, tr("Save Job File With Dependencies"), 1); });
}

// What the save pen as, save subtree and save distortion dialogs offer: the
// kind's folder with the node's name and extension.
struct NodeSaveDialog
{
    QString title;
    // Getter and setter are given as member pointers so that one function can serve every kind.
    // The two must belong to the same folder, or saving a pen would move the starting folder of
    // another dialog.
    QString (CVeltranoEnvironment::*folder)();
    void (CVeltranoEnvironment::*rememberFolder)(const QString&);
    // Appended directly to the node's name, so it has to include the leading dot.
    QString extension;
    QString filters;
    QString selected;
};

// Shows the dialog for the node context; a chosen file is handed to the
// request, its folder remembered for the kind and its name listed.
template <typename Request>
static void saveNodeWithDialog(CVeltranoLifetimeManager* manager, const NodeSaveDialog& save, Request request)
{
    // This template is not a member of the manager, so it reaches the contexts and the environment
    // through the static getters.
    CContextManager* contexts = CVeltranoLifetimeManager::getContextManager();
    CVeltranoEnvironment* environment = CVeltranoLifetimeManager::getEnvironment();
    const QPointer<CAbstractSystemController> controller = contextController(contexts);
    const QPointer<CAbstractNode> node = contextNode(contexts);
    if (!controller || !node || !environment)
        return;
    const QString start = (environment->*save.folder)() + node->getName() + save.extension;
    const QString file = askSaveFileName(manager->getMainWindow(), {save.title, start, save.filters, save.selected});
    if (file.isEmpty() || !controller || !node)
        return;
    // The folder and the recent list follow only after the request has returned. If it throws,
    // neither is updated; a save that fails later on the controller does not undo them.
    request(controller, node, file);
    (environment->*save.rememberFolder)(QFileInfo(file).path());
    *manager->getMostRecentlyUsedList() << file;
}

void CVeltranoLifetimeManager::on_action_fileSavePenAs_triggered()
{
    runAction(this, &m_ContextMenuObject, "on_action_fileSavePenAs_triggered", [this] {
        const CFileTypeManager types;
        // Only the two filter strings of this setup are used, so title and start stay empty;
        // saveNodeWithDialog works out the start from the folder and the node's name.
        const FileDialogSetup filters =
            categoryDialog(types, QString(), QString(), TLV_Common::FileCategoryPen, TLV_Common::FileGroupPen);
        saveNodeWithDialog(this,
                           {tr("Save Pen File"), &CVeltranoEnvironment::getPensPath, &CVeltranoEnvironment::setPensPath,
                            types.getDefaultExtensionForCategory(TLV_Common::FileCategoryPen), filters.filters,
                            filters.selected},
                           [](CAbstractSystemController* controller, CAbstractNode* node, const QString& file) {
                               controller->savePen(file, node->getFullName());
                           });
    });
}

void CVeltranoLifetimeManager::on_action_fileSavePen_triggered()
{
    runAction(this, &m_ContextMenuObject, "on_action_fileSavePen_triggered", [this] {
        const QPointer<CAbstractSystemController> controller = contextController(m_ContextManager);
        const QPointer<CAbstractNode> node = contextNode(m_ContextManager);
        if (!controller || !node || !m_Environment)
            return;
        const QString folder = m_Environment->getPensPath();
        // No dialog is shown: the file name follows from the pen's name alone, so saving the same
        // pen again targets the same file as long as the pens folder is unchanged.
        const QString file =
            folder + node->getName() + CFileTypeManager().getDefaultExtensionForCategory(TLV_Common::FileCategoryPen);
        // The save is started while the arguments are evaluated, and its number lets the toast
        // wait for that operation. The path gets native separators only in the message; the save
        // and the recent list use the unchanged form.
        toastWhenSucceeded(controller, controller->savePen(file, node->getFullName()),
                           tr("The pen %1 was saved to %2.").arg(node->getName(), QDir::toNativeSeparators(file)));
        m_Environment->setPensPath(folder);
        *m_MostRecentlyUsedList << file;
    });
}

void CVeltranoLifetimeManager::on_action_fileSaveSubtree_triggered()
{
    runAction(this, &m_ContextMenuObject, "on_action_fileSaveSubtree_triggered", [this] {
        const CFileTypeManager types;
        // Subtrees are described by a file group, not a category, so the filters and the default
        // extension below are both taken from that group.
        const FileDialogSetup filters = groupDialog(types, QString(), QString(), TLV_Common::FileGroupSubtree);
        saveNodeWithDialog(
            this,
            {tr("Save Subtree File"), &CVeltranoEnvironment::getJobsPath, &CVeltranoEnvironment::setJobsPath,
             types.getDefaultExtensionForGroup(TLV_Common::FileGroupSubtree), filters.filters, filters.selected},
            [](CAbstractSystemController* controller, CAbstractNode* node, const QString& file) {
                // The subtree save takes the node itself, whereas the pen save names its node by
                // its full name.
                controller->saveSubtreeToFile(node, file);
            });
    });
}

void CVeltranoLifetimeManager::on_action_fileSaveDistortion_triggered()
{
    runAction(this, &m_ContextMenuObject, "on_action_fileSaveDistortion_triggered", [this] {
        const CFileTypeManager types;
        const FileDialogSetup filters = categoryDialog(
            types, QString(), QString(), TLV_Common::FileCategoryDistortionDstx, TLV_Common::FileGroupDstx);
        saveNodeWithDialog(this,
                           {tr("Save Distortion File"), &CVeltranoEnvironment::getDistortionsPath,
                            &CVeltranoEnvironment::setDistortionsPath,
                            types.getDefaultExtensionForCategory(TLV_Common::FileCategoryDistortionDstx),
                            filters.filters, filters.selected},
                           [](CAbstractSystemController* controller, CAbstractNode*, const QString& file) {
                               // The request ignores the node, since the distortion is saved from
                               // the controller. A node context is still required, because
                               // saveNodeWithDialog proposes the node's name as the file name.
                               controller->saveDistortion(file);
                           });
    });
}

void CVeltranoLifetimeManager::on_action_fileSaveVectorgraphics_triggered()
{
    runAction(this, &m_ContextMenuObject, "on_action_fileSaveVectorgraphics_triggered", [this] {
        const QPointer<CAbstractSystemController> controller = contextController(m_ContextManager);
        const QPointer<CAbstractNode> node = contextNode(m_ContextManager);
        if (!controller || !isJobOfSubType(node, "RawLines") || !m_Environment)
            return;
        // The dialog starts in the folder alone and proposes no name, unlike the pen, subtree and
        // distortion saves. The export category supplies the filters here, where the load slot
        // uses the import category.
        const QString file = askSaveFileName(
            m_MainWindow, categoryDialog(CFileTypeManager(), tr("Save As Vectorgraphics File"),
                                         m_Environment->getVectorGraphicsPath(),
                                         TLV_Common::FileCategoryVectorGraphicExport, TLV_Common::FileGroupPyl));
        if (file.isEmpty() || !controller || !node)
            return;
        // The helper works on handles, so controller and node must both still exist at this point;
        // the test after the dialog makes sure of that. The file is not added to the recent list.
        CRawLinesHelper::saveRawLinesToFile(controller->getControllerHandle(), node->getNodeHandle(), file);
        m_Environment->setVectorGraphicsPath(QFileInfo(file).path());
    });
}

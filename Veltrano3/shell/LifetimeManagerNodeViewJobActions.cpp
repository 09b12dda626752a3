// The lifetime manager's slots that act on one node (create, delete, rename,
// select, copy, binary values), open views in new floating docks, forward zoom
// requests and turn the vector editor's manipulator requests into undo commands.
#include "Veltrano3/shell/ActionSlotRunner.h"
#include "Veltrano3/shell/VeltranoLifetimeManager.h"

#include "QorWidgets/vectorfiles/RawLinesHelper.h"
#include "TLV_CAL/controllers/AbstractSystemController.h"
#include "TLV_CAL/nodes/AbstractNode.h"
#include "TLV_CAL/nodes/BinVariableNode.h"
#include "TLV_CAL/nodes/VariableNode.h"
#include "TLV_Common/filetypes/FileTypeManager.h"
#include "TLV_Common/helpers/MRUNameStack.h"
#include "TLV_Common/helpers/SmartReference.h"
#include "TLV_Common/util/FileUtil.h"
#include "Veltrano3/docks/DockManager.h"
#include "Veltrano3/docks/DockWidgetView.h"
#include "Veltrano3/docks/ExtendedDockWidget.h"
#include "Veltrano3/docks/NodePropertiesDockWidget.h"
#include "Veltrano3/docks/UiFileContainerDockWidget.h"
#include "Veltrano3/docks/ViewManager.h"
#include "Veltrano3/editor/VectorEditorDockWidget.h"
#include "Veltrano3/interfaces/IFollowNodeContext.h"
#include "Veltrano3/interfaces/ILockView.h"
#include "Veltrano3/interfaces/INodeContextListener.h"
#include "Veltrano3/interfaces/IVectorEditorViewMode.h"
#include "Veltrano3/interfaces/IViewedNode.h"
#include "Veltrano3/interfaces/IZoomHandler.h"
#include "Veltrano3/mainwindow/MainWindow.h"
#include "Veltrano3/shell/UserFileReader.h"
#include "Veltrano3/navigator/NewNodeDialog.h"
#include "Veltrano3/navigator/NewPenSectionDialog.h"
#include "Veltrano3/navigator/commands/CreateNodeCommand.h"
#include "Veltrano3/navigator/commands/DeleteNodeCommand.h"
#include "Veltrano3/navigator/commands/JobNodesOffsetCommand.h"
#include "Veltrano3/navigator/commands/JobNodesRotateCommand.h"
#include "Veltrano3/navigator/commands/JobNodesScaleCommand.h"
#include "Veltrano3/navigator/commands/JobNodesSlantCommand.h"
#include "Veltrano3/shell/ContextManager.h"
#include "Veltrano3/shell/ControllerConnection.h"
#include "Veltrano3/shell/ProgramConstants.h"
#include "Veltrano3/shell/VeltranoEnvironment.h"
#include "Veltrano3/shell/VeltranoMessageHandler.h"
#include "Veltrano3/signalstreams/TssRecorderDockWidget.h"
#include "Veltrano3/views/EditNodeProperties.h"
#include "Veltrano3/views/NodePropertiesViewWidget.h"
#include "Veltrano3/views/UiFileContainerViewWidget.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>
#include <QPointer>
#include <QSaveFile>
#include <QUndoStack>
#include <QtDebug>

#include <cmath>
#include <exception>
#include <memory>

using TLV_CAL::CAbstractNode;
using TLV_CAL::CAbstractSystemController;

using LifetimeManagerSlots::runAction;

namespace {

// Pushes a controller command; its operation identifier is known once pushed.
uint pushCommand(QObject* manager, QUndoStack* stack, CGenericControllerCommand* command)
{
    // Ownership starts here, so a missing stack deletes the command on return and gives 0 as the
    // identifier. QUndoStack takes the command over at push, which is why the pointer is released
    // only in that call.
    std::unique_ptr<CGenericControllerCommand> owned(command);
    if (!stack)
        return 0;
    // The connection has to exist before the push: QUndoStack::push runs the command's redo at
    // once, and a text change during that first run would otherwise not reach the manager.
    QObject::connect(command, SIGNAL(textChanged(QUndoCommand*)), manager,
                     SLOT(process_undoCommandTextChanged(QUndoCommand*)));
    stack->push(owned.release());
    return command->getOperationId();
}

// Replaces the global clipboard, not the mouse selection that X11 keeps separately.
void copyToClipboard(const QString& text)
{
    QApplication::clipboard()->setText(text, QClipboard::Clipboard);
}

// Below the single-precision epsilon a manipulator value is noise.
constexpr double g_Threshold = 1.1920929e-07;

// The comparison is strict and ignores the sign: -0.5 counts, 0.00000005 does not. NaN compares
// false and so counts as noise, while an infinite value passes.
bool significant(double value)
{
    return std::fabs(value) > g_Threshold;
}

} // namespace

// Builds a slot that runs its body only when there is an action node. The body is pasted in as
// text and sees `this` and the guarded pointer `node`. It is a single macro argument, so a comma
// outside parentheses would split it. #slot passes the slot's own name to runAction.
#define NODE_ACTION(slot, body)                                                                        \
    void CVeltranoLifetimeManager::slot()                                                              \
    {                                                                                                  \
        runAction(this, &m_ContextMenuObject, #slot, [this] {                                          \
            const QPointer<CAbstractNode> node = getActionNodeContext();                               \
            if (node)                                                                                  \
                body;                                                                                  \
        });                                                                                            \
    }

// Asks for name, type and index in a modal dialog and creates the node below the action node.
// Unlike the pen and job slots, it emits no createNodeOperationStarted afterwards.
void CVeltranoLifetimeManager::on_action_nodeCreate_triggered()
{
    runAction(this, &m_ContextMenuObject, "on_action_nodeCreate_triggered", [this] {
        // exec() runs its own event loop, in which the parent may be destroyed. The QPointer then
        // turns null, and the second test after the dialog stops before the pointer is used.
        const QPointer<CAbstractNode> parent = getActionNodeContext();
        if (!parent)
            return;
        CNewNodeDialog dialog(m_MainWindow);
        dialog.setModal(true);
        dialog.setParentNode(parent);
        if (dialog.exec() != QDialog::Accepted || !parent)
            return;
        const QString name = dialog.getNodeName();
        const QString topType = dialog.getTopType();
        const QString subType = dialog.getSubType();
        if (name.isEmpty() || topType.isEmpty() || subType.isEmpty())
            return;
        // The type is handed over as one string with a colon between its parts: top type VAR and
        // sub type SET give "VAR:SET", the form that the pen slots write out as a literal.
        pushCommand(this, m_UndoStack,
                    new CCreateNodeCommand(parent, name, topType + QLatin1Char(':') + subType, dialog.getIndex()));
    });
}

void CVeltranoLifetimeManager::on_action_nodeCreateJob_triggered()
{
    runAction(this, &m_ContextMenuObject, "on_action_nodeCreateJob_triggered", [this] {
        // For the type "Job" createJobNode takes its parent from the connected controller and does
        // not look at the action, so an enabled state is not checked on this path.
        if (m_MainWindow)
            createJobNode(m_MainWindow->getNodeCreationActions().value(QStringLiteral("Job")), QStringLiteral("Job"));
    });
}

// Creates a VAR:SET node below the controller's pens node under a name the user types, then
// announces the operation with the identifier from the undo command.
void CVeltranoLifetimeManager::on_action_nodeCreatePen_triggered()
{
    runAction(this, &m_ContextMenuObject, "on_action_nodeCreatePen_triggered", [this] {
        CAbstractNode* actionNode = getActionNodeContext();
        // The action node's owner takes precedence; the controller context is the fallback when no
        // node is in context. The QPointer is needed because the controller has to outlast the
        // name question below.
        const QPointer<CAbstractSystemController> controller =
            actionNode ? actionNode->getOwner() : (m_ContextManager ? m_ContextManager->getControllerContext() : nullptr);
        if (!isConnected(controller) || !controller->getSubNode_UsrPens())
            return;
        bool ok = false;
        // The text box starts with "New Pen". Cancel leaves ok false, and an accepted but empty
        // text is refused as well, so no nameless pen is created.
        const QString name = QInputDialog::getText(QApplication::activeWindow(), tr("Create New Pen"), tr("Pen name:"),
                                                   QLineEdit::Normal, QStringLiteral("New Pen"), &ok);
        if (!ok || name.isEmpty() || !controller)
            return;
        // The question ran an event loop: the pens node is read again.
        CAbstractNode* pens = controller->getSubNode_UsrPens();
        if (!pens)
            return;
        // The trailing dot lets a receiver join path and name directly: a pens node with the full
        // name "A.B" gives "A.B.", and with the name "New Pen" that makes "A.B.New Pen".
        const QString path = pens->getFullName() + QLatin1Char('.');
        const uint id = pushCommand(
            this, m_UndoStack, new CCreateNodeCommand(pens, name, QStringLiteral("VAR:SET"), getJobNodeInsertPosition()));
        // Sent after the push, since the identifier comes from pushCommand. Path and name were
        // worked out beforehand and do not depend on what the push did to the tree.
        emit createNodeOperationStarted(controller, id, path, name);
    });
}

// Adds a section to the pen in context. The choices come from the pen named "default", a section
// the pen already has is refused with a message, and the new one is inserted by its sorted
// position.
void CVeltranoLifetimeManager::on_action_nodeCreatePenSection_triggered()
{
    runAction(this, &m_ContextMenuObject, "on_action_nodeCreatePenSection_triggered", [this] {
        const QPointer<CAbstractNode> pen = getActionNodeContext();
        // The owner gets a guard of its own because the dialog runs an event loop; pen and owner
        // are both tested again once it closes.
        const QPointer<CAbstractSystemController> owner = pen ? pen->getOwner() : nullptr;
        CAbstractNode* pens = owner ? owner->getSubNode_UsrPens() : nullptr;
        // Two conditions identify a pen: it lies below the pens node and its level is exactly 3. A
        // descendant at level 4, such as a node inside a pen, is turned away without a message.
        if (!pens || !pen->isDescendantOf(pens) || pen->getLevel() != 3)
            return;
        CAbstractNode* defaultPen = pens->getChildByName(QStringLiteral("default"));
        // With no pen called "default" the list is empty and the dialog still opens.
        const QStringList offered = defaultPen ? defaultPen->childNodeNames() : QStringList();
        CNewPenSectionDialog dialog(m_MainWindow);
        dialog.setModal(true);
        dialog.setPen(pen);
        dialog.setPenSections(offered);
        if (dialog.exec() != QDialog::Accepted || !pen || !owner)
            return;
        const QString section = dialog.getPenSection();
        if (section.isEmpty())
            return;
        // Read after the dialog has closed, so the duplicate test and the index use the names the
        // pen has now. It is a local list, and sorting it does not reorder the pen's children.
        QStringList names = pen->childNodeNames();
        if (names.contains(section)) {
            CVeltranoMessageHandler::instance()->appendMessage(
                VT_OperationAborted, this,
                QStringLiteral("CVeltranoLifetimeManager::on_action_nodeCreatePenSection_triggered()"),
                QStringLiteral("OPERATION"), tr("Create pen section"), QStringLiteral("CAUSE"),
                tr("The pen \"%1\" already has a section \"%2\"!").arg(pen->getName(), section),
                QStringLiteral("REMEDY"), tr("Try again and select another pen section"));
            return;
        }
        // Sections stay in alphabetical order.
        names.append(section);
        // QString's less-than compares character codes, so capitals come before small letters.
        // With sections "Fill" and "Line", adding "Hatch" sorts to Fill, Hatch, Line and yields
        // index 1. The index counts in the sorted list, so it matches the pen's real child
        // positions only while the existing sections are in this same order.
        std::sort(names.begin(), names.end());
        const int index = names.indexOf(section);
        const QString path = pen->getFullName() + QLatin1Char('.');
        const uint id =
            pushCommand(this, m_UndoStack, new CCreateNodeCommand(pen, section, QStringLiteral("VAR:SET"), index));
        emit createNodeOperationStarted(owner, id, path, section);
    });
}

namespace {

// Pushes the deletion; the views follow it only for a node below a parent.
void deleteNode(CVeltranoLifetimeManager* manager, QUndoStack* stack, CAbstractNode* node,
                void (CVeltranoLifetimeManager::*started)(CAbstractSystemController*, uint, HNodeObject, HNodeObject))
{
    // Parent, handles and owner are read before the push, because the push executes the deletion
    // and the node should not be touched after it.
    CAbstractNode* parent = node->parentNode();
    // The invalid handle only fills the variable: without a parent the signal below is not
    // emitted, so it does not reach a receiver.
    const HNodeObject parentHandle = parent ? parent->getNodeHandle() : TLV_INVALID_HANDLE_VALUE;
    const HNodeObject handle = node->getNodeHandle();
    const QPointer<CAbstractSystemController> owner = node->getOwner();
    const uint id = pushCommand(manager, stack, new CDeleteNodeCommand(node));
    // The parent pointer serves merely as a null test here; the receivers get the handles saved
    // above. The signal comes in as a member pointer, which lets this free function emit it on the
    // manager.
    if (parent)
        (manager->*started)(owner, id, parentHandle, handle);
}

// The question before a deletion; true for Yes.
bool deletionConfirmed(CAbstractNode* node)
{
    // Only an explicit Yes counts; No or closing the box declines. The box runs an event loop, so
    // callers hold the node in a QPointer and test it again after a Yes.
    return QMessageBox::question(nullptr, CVeltranoLifetimeManager::tr("Delete Node"),
                                 CVeltranoLifetimeManager::tr("Do you really want to delete the node %1?")
                                         .arg(node->getFullName()),
                                 QMessageBox::Yes | QMessageBox::No)
           == QMessageBox::Yes;
}

} // namespace

// The started signal is named here, so the slots made by this macro and by the asking one announce
// a deletion in the same way.
#define DELETE_ACTION(slot)                                                                            \
    NODE_ACTION(slot, deleteNode(this, m_UndoStack, node, &CVeltranoLifetimeManager::deleteNodeOperationStarted))
// A pen's, a pen section's or a font's deletion cannot be undone: it asks first.
#define DELETE_ASKED_ACTION(slot)                                                                      \
    NODE_ACTION(slot, {                                                                                \
        if (deletionConfirmed(node) && node)                                                           \
            deleteNode(this, m_UndoStack, node, &CVeltranoLifetimeManager::deleteNodeOperationStarted); \
    })

// The plain and the job deletion start at once, while pen, pen section and font go through the
// question first. Moving a slot from one macro to the other is all it takes to change that.
DELETE_ACTION(on_action_nodeDelete_triggered)
DELETE_ACTION(on_action_nodeDeleteJob_triggered)
DELETE_ASKED_ACTION(on_action_nodeDeletePen_triggered)
DELETE_ASKED_ACTION(on_action_nodeDeletePenSection_triggered)
DELETE_ASKED_ACTION(on_action_nodeDeleteFont_triggered)

#undef DELETE_ASKED_ACTION
#undef DELETE_ACTION

void CVeltranoLifetimeManager::on_action_nodeDeleteConfirmed_triggered()
{
    // A written-out slot with the same question and the same deletion as the asking macro; the
    // text matches the one in deletionConfirmed, so a change of wording concerns both places.
    runAction(this, &m_ContextMenuObject, "on_action_nodeDeleteConfirmed_triggered", [this] {
        const QPointer<CAbstractNode> node = getActionNodeContext();
        if (!node)
            return;
        const QMessageBox::StandardButton answer =
            QMessageBox::question(nullptr, tr("Delete Node"),
                                  tr("Do you really want to delete the node %1?").arg(node->getFullName()),
                                  QMessageBox::Yes | QMessageBox::No);
        // The node may have gone while the question was open. The guarded pointer is then null,
        // and a Yes has no effect.
        if (answer == QMessageBox::Yes && node)
            deleteNode(this, m_UndoStack, node, &CVeltranoLifetimeManager::deleteNodeOperationStarted);
    });
}

// Renaming and value editing are only requested here: the signal carries the active view along
// with the node, and without an active view nothing is emitted. The toggle and copy slots act
// directly. Copying a value needs a CVariableNode; for another kind of node the cast gives null
// and the clipboard keeps its content.
NODE_ACTION(on_action_nodeRename_triggered, if (QWidget* source = getActiveView())
                                                emit renameNodeOperationRequested(source, node))
NODE_ACTION(on_action_nodeEditVariableValue_triggered, if (QWidget* source = getActiveView())
                                                           emit editVariableValueOperationRequested(source, node))
NODE_ACTION(on_action_nodeToggleSelection_triggered, process_performChangeSelection(node))
NODE_ACTION(on_action_nodeCopyNameToClipboard_triggered, copyToClipboard(node->getName()))
NODE_ACTION(on_action_nodeCopyPathToClipboard_triggered, copyToClipboard(node->getFullName()))
NODE_ACTION(on_action_nodeCopyValueToClipboard_triggered,
            if (auto* variable = qobject_cast<TLV_CAL::CVariableNode*>(node))
                copyToClipboard(variable->getValueAsString()))

void CVeltranoLifetimeManager::on_action_nodeEditProperties_triggered()
{
    runAction(this, &m_ContextMenuObject, "on_action_nodeEditProperties_triggered", [this] {
        // Without a parent the editor frees itself once closed.
        auto* editor = new CEditNodeProperties(nullptr);
        editor->setAttribute(Qt::WA_DeleteOnClose);
        // show() returns at once, unlike exec(), so the slot ends while the editor is still open.
        // Application modality is what keeps input away from the other windows meanwhile, and the
        // heap allocation lets the editor outlive this function.
        editor->setWindowModality(Qt::ApplicationModal);
        editor->setNode(qobject_cast<TLV_CAL::CVariableNode*>(getActionNodeContext()));
        editor->show();
    });
}

// Toggles the selection: the node the owner reports as selected is deselected, a different one is
// selected. A null node, one that cannot be selected or one without an owner is ignored, so
// callers need not check first.
void CVeltranoLifetimeManager::process_performChangeSelection(CAbstractNode* node)
{
    if (!node || !node->canBeSelected())
        return;
    CAbstractSystemController* owner = node->getOwner();
    if (!owner)
        return;
    if (owner->getSelectedNode() == node)
        owner->deselectJob(node);
    else
        owner->selectJob(node);
}

// Reads a file chosen by the user, converts it to the controller's byte order and sets it as the
// node's value. The value is set directly on the controller and not through the undo stack.
void CVeltranoLifetimeManager::on_action_nodeLoadBinaryValueFromFile_triggered()
{
    runAction(this, &m_ContextMenuObject, "on_action_nodeLoadBinaryValueFromFile_triggered", [this] {
        const QPointer<CAbstractNode> node = getActionNodeContext();
        const QPointer<CAbstractSystemController> owner = node ? node->getOwner() : nullptr;
        if (!owner || !owner->getFileTypeManager() || !m_Environment)
            return;
        const TLV_Common::CFileTypeManager* types = owner->getFileTypeManager();
        // Presets the dialog's filter. The dialog writes the user's choice back into this string,
        // which is not read again.
        QString selected = types->getFilterStringForGroup(TLV_Common::FileGroupAll);
        const QString file = QFileDialog::getOpenFileName(
            m_MainWindow, tr("Load Binary Value From File"), m_Environment->getRasterGraphicsPath(),
            types->getFilterStringForGroup(TLV_Common::FileGroupAll), &selected,
            TLV_Common::CFileTypeManager::getDefaultFileDialogOptions());
        // Covers a cancelled dialog, which returns an empty name, and a node or controller that
        // disappeared while the dialog was open.
        if (file.isEmpty() || !node || !owner)
            return;
        // A binary value of a job, under the job bound.
        QByteArray bytes;
        // When the read fails, the slot ends before the node, the remembered folder and the recent
        // list are changed.
        if (!CUserFileReader::read(file, TLV_Common::CFileUtil::MaxJobFileBytes, bytes, this,
                                   QStringLiteral("CVeltranoLifetimeManager::on_action_nodeLoadBinaryValueFromFile_triggered")))
            return;
        // The conversion works on the buffer itself and must come before the value is set, which
        // takes the bytes as they are.
        CRawLinesHelper::convertToControllerEndianess(owner->byteOrder(), bytes);
        owner->setNodeValueAsBinary(node->getNodeHandle(), bytes);
        // Only a completed load moves the remembered folder: "/a/b/c.bin" stores "/a/b". The save
        // slot starts in and updates the same folder, so the two dialogs follow each other.
        m_Environment->setRasterGraphicsPath(QFileInfo(file).path());
        if (m_MostRecentlyUsedList)
            *m_MostRecentlyUsedList << file;
    });
}

void CVeltranoLifetimeManager::on_action_nodeSaveBinaryValueToFile_triggered()
{
    runAction(this, &m_ContextMenuObject, "on_action_nodeSaveBinaryValueToFile_triggered", [this] {
        const QPointer<CAbstractNode> node = getActionNodeContext();
        // The owner is only tested for presence; the value itself is later read from the node, not
        // through the controller.
        if (!node || !node->getOwner() || !m_Environment)
            return;
        const TLV_Common::CFileTypeManager types;
        QString selected = types.getFilterStringForGroup(TLV_Common::FileGroupAll);
        const QString file = QFileDialog::getSaveFileName(
            m_MainWindow, tr("Save Binary Value To File"), m_Environment->getRasterGraphicsPath(),
            types.getFilterStringForGroup(TLV_Common::FileGroupAll), &selected,
            TLV_Common::CFileTypeManager::getDefaultFileDialogOptions());
        // The node is checked and read before the file is touched, and the file
        // replaced only once it is written whole.
        auto* binary = qobject_cast<TLV_CAL::CBinVariableNode*>(node.data());
        // One null test covers two cases: the cast gives null for a node that was destroyed during
        // the dialog as well as for one that is no CBinVariableNode.
        if (file.isEmpty() || !binary)
            return;
        // Taken after the dialog has closed, so the file receives the value the node holds at that
        // moment and not the one from when the slot began.
        const QByteArray bytes = binary->getValue();
        QSaveFile output(file);
        // QSaveFile writes to a temporary file and puts it in place at commit(); leaving early
        // discards it and an existing file stays as it was. A short write counts as failure. An
        // empty value writes 0 bytes, which equals its size, so an empty file is still committed.
        if (!output.open(QIODevice::WriteOnly) || output.write(bytes) != bytes.size() || !output.commit())
            return;
        m_Environment->setRasterGraphicsPath(QFileInfo(file).path());
        if (m_MostRecentlyUsedList)
            *m_MostRecentlyUsedList << file;
    });
}

#undef NODE_ACTION

// Two paths share this method. "Job" goes below the job node of a connected controller, and the
// user is asked for its name. Other types go below the node in context and are named after their
// type.
void CVeltranoLifetimeManager::createJobNode(QAction* action, const QString& type)
{
    CAbstractSystemController* controller = m_ContextManager ? m_ContextManager->getControllerContext() : nullptr;
    const bool isJob = type == QLatin1String("Job");
    QPointer<CAbstractNode> parent;
    if (isJob) {
        if (!isConnected(controller))
            return;
        parent = controller->getSubNode_UsrJob();
    } else {
        // A disabled action stops the creation here, so calling the method directly does not get
        // round the menu state. A null action counts as enabled.
        parent = m_ContextManager ? qobject_cast<CAbstractNode*>(m_ContextManager->getNodeContext()) : nullptr;
        if (action && !action->isEnabled())
            return;
    }
    // The type has to be one of the sub types the controller lists, compared with case: "job" does
    // not match "Job". This is tested before the name question, so an unsupported type is not
    // asked about.
    if (!parent || !controller || !controller->getJobnodeSubTypes().contains(type, Qt::CaseSensitive))
        return;
    QString name = type;
    if (isJob) {
        name = askForNewJobName(parent, type);
        // An empty name ends the creation. The parent is tested once more because it may have been
        // destroyed while the name was being asked for.
        if (name.isEmpty() || !parent)
            return;
    }
    // The signal names the parent's own controller, read before the push together with the path.
    const QPointer<CAbstractSystemController> owner = parent->getOwner();
    const QString path = parent->getFullName() + QLatin1Char('.');
    // The type string is the prefix plus the type, so "Job" becomes "JOB:Job". The insert position
    // is asked for at this point, after the name question.
    const uint id = pushCommand(this, m_UndoStack,
                                new CCreateNodeCommand(parent, name, QStringLiteral("JOB:") + type,
                                                       getJobNodeInsertPosition()));
    emit createNodeOperationStarted(owner, id, path, name);
}

// Zoom requests go to the view context, or to the view its dock hosts.
#define ZOOM_ACTION(slot, operation)                                                                   \
    void CVeltranoLifetimeManager::slot()                                                              \
    {                                                                                                  \
        runAction(this, &m_ContextMenuObject, #slot, [this] {                                          \
            QObject* view = m_ContextManager ? m_ContextManager->getViewContext() : nullptr;           \
            if (auto* dock = qobject_cast<CDockWidgetView*>(view))                                     \
                view = dock->getView();                                                                \
            if (auto* zoom = view ? qobject_cast<IZoomHandler*>(view) : nullptr)                       \
                zoom->operation();                                                                     \
        });                                                                                            \
    }

// The second argument is the IZoomHandler method that is called. If the view context is a dock,
// its inner view takes its place first; a context that is null or does not implement IZoomHandler
// makes the request do nothing.
ZOOM_ACTION(on_action_zoomIn_triggered, zoomIn)
ZOOM_ACTION(on_action_zoomOut_triggered, zoomOut)
ZOOM_ACTION(on_action_zoomToSelection_triggered, zoomToSelection)
ZOOM_ACTION(on_action_zoomToAllObjects_triggered, zoomToAllObjects)
ZOOM_ACTION(on_action_zoomToPage_triggered, zoomToPage)

#undef ZOOM_ACTION

namespace {

// A new floating dock with the lowest free number; null when the dock manager
// gave none (it has reported why).
QDockWidget* openFloatingDock(CDockManager* docks, const QMetaObject& dockClass)
{
    if (!docks)
        return nullptr;
    QDockWidget* dock = docks->createDockWidget(dockClass, -1);
    if (!dock)
        return nullptr;
    docks->addDockWidget(Qt::DockWidgetArea(int(docks->getAllowedAreas())), dock);
    // The dock is added to an area first and then detached. It is not shown here: callers do that
    // through showFloatingDock, which leaves them room to set size and position beforehand.
    dock->setFloating(true);
    return dock;
}

} // namespace

void CVeltranoLifetimeManager::on_action_viewNodeProperties_triggered()
{
    runAction(this, &m_ContextMenuObject, "on_action_viewNodeProperties_triggered", [this] {
        auto* dock = qobject_cast<CNodePropertiesDockWidget*>(
            openFloatingDock(m_DockManager, CNodePropertiesDockWidget::staticMetaObject));
        if (!dock)
            return;
        // Shown before the node is looked up, so without an action node the dock still opens, with
        // no node set.
        m_DockManager->showFloatingDock(dock);
        CAbstractNode* node = getActionNodeContext();
        if (!node)
            return;
        auto* action = qobject_cast<QAction*>(sender());
        // One slot serves two kinds of menu entry, told apart by the text stored in the action's
        // data. If the sender is no QAction, the cast gives null and the ordinary properties are
        // shown.
        const bool deviceConfiguration =
            action && action->data().toString() == QLatin1String("showDeviceConfiguration");
        if (auto* view = qobject_cast<CNodePropertiesViewWidget*>(dock->getView()))
            view->setViewedNode(node, deviceConfiguration);
    });
}

void CVeltranoLifetimeManager::on_action_viewTssRecorder_triggered()
{
    runAction(this, &m_ContextMenuObject, "on_action_viewTssRecorder_triggered", [this] {
        qDebug("on_action_viewTssRecorder_triggered");
        QDockWidget* dock = openFloatingDock(m_DockManager, CTssRecorderDockWidget::staticMetaObject);
        if (!dock)
            return;
        m_DockManager->showFloatingDock(dock);
        // The target is assigned once the dock has been created and shown; if no dock could be
        // opened, this step is not reached.
        assignTargetToNewView(dock);
    });
}

void CVeltranoLifetimeManager::on_action_viewUiFileContainer_triggered()
{
    runAction(this, &m_ContextMenuObject, "on_action_viewUiFileContainer_triggered", [this] {
        if (!m_DockManager)
            return;
        const TLV_Common::CFileTypeManager types;
        QString selected = types.getFilterStringForGroup(TLV_Common::FileGroupUi);
        const QString file = QFileDialog::getOpenFileName(
            m_MainWindow, tr("Load UI File"), getAppDataPath(),
            types.getFilterStringForCategory(TLV_Common::FileCategoryUserInterface, true), &selected,
            TLV_Common::CFileTypeManager::getDefaultFileDialogOptions());
        // The file is chosen before a dock is made, so cancelling the dialog leaves no empty dock
        // behind.
        if (file.isEmpty())
            return;
        auto* dock = qobject_cast<CDockWidgetView*>(
            openFloatingDock(m_DockManager, CUiFileContainerDockWidget::staticMetaObject));
        if (!dock)
            return;
        m_DockManager->showFloatingDock(dock);
        auto* view = qobject_cast<CUiFileContainerViewWidget*>(dock->getView());
        if (!view)
            return;
        // The file name is set first and the node after it. Without an action node the view keeps
        // the file and gets no node.
        view->setUiFileName(file);
        if (CAbstractNode* node = getActionNodeContext())
            static_cast<IViewedNode*>(view)->setViewedNode(node);
    });
}

// Opens a new vector editor. Started from the entry "action_viewVectorEditor" it just receives the
// node in context; started another way it also takes over the view mode the open editors agree on
// and is locked to the node.
void CVeltranoLifetimeManager::on_action_viewVectorEditor_triggered()
{
    runAction(this, &m_ContextMenuObject, "on_action_viewVectorEditor_triggered", [this] {
        if (!m_DockManager)
            return;
        // A mode that all open editors share.
        bool common = false;
        // A placeholder value that is used only once common is true, which means an open editor
        // has supplied a real mode.
        VectorEditorViewMode mode{};
        // Collected before the new dock is opened, so the new editor's own mode does not take part
        // in the comparison. Without a view manager the list is empty and common stays false.
        const QList<QWidget*> editors =
            m_ViewManager ? m_ViewManager->getViewsByClassName(QStringLiteral("CVectorEditorDockWidget"))
                          : QList<QWidget*>();
        bool first = true;
        for (QWidget* editor : editors) {
            auto* viewMode = qobject_cast<IVectorEditorViewMode*>(CDockWidgetView::getViewOfDockWidget(editor));
            if (!viewMode)
                continue;
            const VectorEditorViewMode current = viewMode->getViewMode();
            // The first editor with a mode sets the reference and the others must equal it. Modes
            // A, A, A give A as common; A, B stop at the second one with common false; a single
            // editor always agrees with itself. Editors without the interface are passed over.
            if (first) {
                mode = current;
                common = true;
                first = false;
            } else if (current != mode) {
                common = false;
                break;
            }
        }
        auto* dock = qobject_cast<CDockWidgetView*>(
            openFloatingDock(m_DockManager, CVectorEditorDockWidget::staticMetaObject));
        if (!dock)
            return;
        // Size and screen are settled before the dock is shown, so it does not appear in one place
        // and then jump to another.
        if (auto* extended = qobject_cast<CExtendedDockWidget*>(dock)) {
            extended->applyDefaultFloatingSize();
            extended->moveToActiveScreen();
        }
        m_DockManager->showFloatingDock(dock);
        CAbstractNode* node = getActionNodeContext();
        QWidget* view = dock->getView();
        // The dock stays open when there is no node; only the node-related setup below is left
        // out.
        if (!node || !view)
            return;
        // From a show-in entry the editor stays on the node.
        const bool forNode = !sender() || sender()->objectName() != QLatin1String("action_viewVectorEditor");
        if (forNode) {
            if (auto* follow = qobject_cast<IFollowNodeContext*>(view))
                follow->setFollowNodeContext(true);
            if (auto* viewMode = qobject_cast<IVectorEditorViewMode*>(view); viewMode && common)
                viewMode->setViewMode(mode);
        }
        // Hands the node to the view directly, without a change of the global node context.
        // Following is switched on before this call and the lock is set after it, so the view gets
        // its node while it is still unlocked.
        if (auto* listener = qobject_cast<INodeContextListener*>(view))
            listener->onNodeContextChanged(node, nullptr);
        if (forNode) {
            if (auto* lock = qobject_cast<ILockView*>(view))
                lock->setViewLocked(true);
        }
    });
}

// Body shared by the four transformation slots. The refusal test runs first, even for tiny values.
// The `makeCommand` text is evaluated only after both tests pass, so a refused request allocates
// no command. These slots do not go through runAction and therefore catch exceptions themselves;
// one that escaped would run into Qt's signal delivery.
#define TRANSFORMATION_SLOT(slot, nameText, pushed, makeCommand)                                       \
    {                                                                                                  \
        const QString place = QStringLiteral("CVeltranoLifetimeManager::" #slot "()");                 \
        try {                                                                                          \
            const QString name = tr(nameText, "The requested transformation type");                    \
            if (isJobNodeTransformationRefused(viewedNode, nodes, name, place) || !(pushed))           \
                return;                                                                                \
            pushCommand(this, m_UndoStack, makeCommand);                                               \
        } catch (...) {                                                                                \
            CVeltranoMessageHandler::instance()->appendException(this, place);                         \
        }                                                                                              \
    }

// The third macro argument decides what is worth an undo step. For translation and slanting one
// axis is enough: an offset of (0, 2) is pushed, (0, 0) is not. Scaling needs both factors above
// the threshold, so (0, 2) is dropped there. Rotation tests only the angle; a center is passed on
// untested.
void CVeltranoLifetimeManager::process_performJobNodesTranslate(CAbstractNode* viewedNode, QList<CAbstractNode*> nodes,
                                                                QPointF offset)
TRANSFORMATION_SLOT(process_performJobNodesTranslate, "translation", significant(offset.x()) || significant(offset.y()),
                    new CJobNodesOffsetCommand(viewedNode, nodes, offset))

void CVeltranoLifetimeManager::process_performJobNodesRotate(CAbstractNode* viewedNode, QList<CAbstractNode*> nodes,
                                                             float angle, QPointF center)
TRANSFORMATION_SLOT(process_performJobNodesRotate, "rotation", significant(angle),
                    new CJobNodesRotateCommand(viewedNode, nodes, angle, center))

void CVeltranoLifetimeManager::process_performJobNodesScale(CAbstractNode* viewedNode, QList<CAbstractNode*> nodes,
                                                            QPointF factors, QPointF center)
TRANSFORMATION_SLOT(process_performJobNodesScale, "scaling", significant(factors.x()) && significant(factors.y()),
                    new CJobNodesScaleCommand(viewedNode, nodes, factors, center))

void CVeltranoLifetimeManager::process_performJobNodesSlant(CAbstractNode* viewedNode, QList<CAbstractNode*> nodes,
                                                            QPointF angles, QPointF center)
TRANSFORMATION_SLOT(process_performJobNodesSlant, "slanting", significant(angles.x()) || significant(angles.y()),
                    new CJobNodesSlantCommand(viewedNode, nodes, angles, center))

#undef TRANSFORMATION_SLOT

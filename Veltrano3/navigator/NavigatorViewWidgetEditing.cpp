// The navigator's editing: clipboard, deletion, and following the node
// operations it or the shell started until the controller reports them.
#include "Veltrano3/navigator/NavigatorViewWidget.h"

#include "Veltrano3/navigator/AbstractNavNode.h"
#include "Veltrano3/navigator/DeviceContainerNavNode.h"
#include "Veltrano3/navigator/InvisibleNodeFilter.h"
#include "Veltrano3/navigator/NavigatorViewModel.h"
#include "Veltrano3/navigator/commands/ClipboardCutSubtreeCommand.h"
#include "Veltrano3/navigator/commands/ClipboardPasteSubtreeCommand.h"
#include "Veltrano3/navigator/commands/DeleteNodeCommand.h"
#include "Veltrano3/shell/InputOptions.h"
#include "Veltrano3/shell/VeltranoLifetimeManager.h"

#include "TLV_CAL/controllers/AbstractSystemController.h"
#include "TLV_CAL/controllers/SystemControllerList.h"
#include "TLV_CAL/nodes/AbstractNode.h"
#include "TLV_CAL/nodes/DeviceNode.h"
#include "QorWidgets/vectorfiles/RawLinesHelper.h"
#include "TLV_Common/filetypes/FileTypeManager.h"
#include "TLV_Common/options/GenericInputOption.h"

#include <QApplication>
#include <QClipboard>
#include <QDrag>
#include <QDropEvent>
#include <QFileInfo>
#include <QMouseEvent>
#include <QMimeData>
#include <QUndoStack>

#include <memory>

using TLV_CAL::CAbstractNode;
using TLV_CAL::CAbstractSystemController;

namespace {

const QMimeData* clipboardData()
{
    const QClipboard* clipboard = QGuiApplication::clipboard();
    return clipboard ? clipboard->mimeData() : nullptr;
}

bool hasNodeTree(const QMimeData* data)
{
    return data && data->hasFormat(CAbstractNode::getNodeTreeMimeType());
}

enum class FileKind { None, Job, Pen, Drawing };

// What a dropped file becomes on a node; the first rule that matches counts.
FileKind fileKind(const QString& path, CAbstractNode* node)
{
    CAbstractSystemController* controller = node->getOwner();
    const TLV_Common::CFileTypeManager* types = controller ? controller->getFileTypeManager() : nullptr;
    if (!types)
        return FileKind::None;
    const QString extension = QLatin1Char('.') + QFileInfo(path).suffix().toLower();
    CAbstractNode* root = controller->getRootNode();
    if (types->hasFileExtensionOfGroup(extension, TLV_Common::FileGroupJob)
        && (node == root || node == controller->getSubNode_UsrJob()))
        return FileKind::Job;
    if (types->hasFileExtensionOfGroup(extension, TLV_Common::FileGroupPen)
        && (node == root || node == controller->getSubNode_UsrPens()))
        return FileKind::Pen;
    if (types->hasFileExtensionOfCategory(extension, TLV_Common::FileCategoryVectorGraphicImport)
        && node->getSubType() == QLatin1String("RawLines"))
        return FileKind::Drawing;
    return FileKind::None;
}

// Only local files that exist and are plain files are taken; other URLs are ignored.
QStringList droppedFiles(const QMimeData* data)
{
    QStringList files;
    for (const QUrl& url : data->urls()) {
        const QFileInfo file(url.isLocalFile() ? url.toLocalFile() : QString());
        if (url.isLocalFile() && file.exists() && file.isFile())
            files << file.absoluteFilePath();
    }
    return files;
}

// Whether the copied node was a job: a child of the controller's jobs node.
bool wasJob(const QMimeData* data, CAbstractNode* jobs)
{
    const QString fullName = CAbstractNode::getNodeFullNameFromMimeData(data);
    return jobs && !fullName.isEmpty() && fullName.section(QLatin1Char('.'), 0, -2) == jobs->getFullName();
}

// Where a paste onto the node puts the copy: a copied job into Jobs, right
// after the job it is pasted onto; anything else into the node when it takes
// such a child (a job takes elements), else beside it, right after it, when
// its parent does (an element beside an element); a null parent where
// neither takes it.
struct PastePlace
{
    CAbstractNode* parent = nullptr;
    int index = -1;
    // A copied job where Jobs takes no new job: it goes nowhere else.
    bool refused = false;
};

PastePlace pastePlace(CAbstractNode* node, const QMimeData* data)
{
    PastePlace place;
    if (!node || node->getLevel() < 1 || !hasNodeTree(data))
        return place;
    const QStringList type = CAbstractNode::getNodeTypeFromMimeData(data).split(QLatin1Char(':'));
    if (type.size() < 2 || type.at(0).isEmpty() || type.at(1).isEmpty())
        return place;
    CAbstractSystemController* controller = node->getOwner();
    CAbstractNode* jobs = controller ? controller->getSubNode_UsrJob() : nullptr;
    if (wasJob(data, jobs) && (node == jobs || node->isDescendantOf(jobs))) {
        // A copied job stays a job, whatever its kind: it goes into Jobs,
        // right after the job it was pasted onto or into.
        if (!jobs->acceptsChildNodeOfType(QStringLiteral("JOB"), QStringLiteral("Job"))) {
            place.refused = true;
            return place;
        }
        place.parent = jobs;
        if (node == jobs) {
            place.index = CVeltranoLifetimeManager::getJobNodeInsertPosition();
            return place;
        }
        CAbstractNode* job = node;
        while (job->parentNode() && job->parentNode() != jobs)
            job = job->parentNode();
        CInvisibleNodeFilter visible(jobs, nullptr);
        const int at = visible.childNodeHandlesIndexOf(job->getNodeHandle());
        place.index = at < 0 ? CVeltranoLifetimeManager::getJobNodeInsertPosition() : at + 1;
        return place;
    }
    if (node->acceptsChildNodeOfType(type.at(0), type.at(1))) {
        place.parent = node;
        place.index = CVeltranoLifetimeManager::getJobNodeInsertPosition();
        return place;
    }
    CAbstractNode* parent = node->parentNode();
    if (!parent || parent->getLevel() < 1 || !parent->acceptsChildNodeOfType(type.at(0), type.at(1)))
        return place;
    // Positions count without a job node's parameter set, as the controller counts them.
    CInvisibleNodeFilter visible(parent, nullptr);
    const int at = visible.childNodeHandlesIndexOf(node->getNodeHandle());
    if (at < 0)
        return place;
    place.parent = parent;
    place.index = at + 1;
    return place;
}

} // namespace

CAbstractSystemController* CNavigatorViewWidget::editedController() const
{
    return m_ContextNode ? m_ContextNode->getOwner() : m_ContextController;
}

quint32 CNavigatorViewWidget::pushCommand(CGenericControllerCommand* command)
{
    std::unique_ptr<CGenericControllerCommand> owned(command);
    QUndoStack* stack = m_UndoStack ? m_UndoStack : CVeltranoLifetimeManager::getUndoStack();
    if (!stack)
        return 0;
    if (CVeltranoLifetimeManager* shell = CVeltranoLifetimeManager::instance())
        connect(command, SIGNAL(textChanged(QUndoCommand*)), shell, SLOT(process_undoCommandTextChanged(QUndoCommand*)));
    stack->push(owned.release());
    return command->getOperationId();
}

// ---- permissions

bool CNavigatorViewWidget::canCopy()
{
    bool allowed = false;
    guarded("isAllowedCopyDataToClipboard", [&] { allowed = m_ContextNode && m_ContextNode->isMoveableJobNode(); });
    return allowed;
}

bool CNavigatorViewWidget::canCut()
{
    bool allowed = false;
    guarded("isAllowedCutDataToClipboard", [&] { allowed = m_ContextNode && m_ContextNode->isMoveableJobNode(); });
    return allowed;
}

bool CNavigatorViewWidget::canPaste()
{
    bool allowed = false;
    guarded("isAllowedPasteDataFromClipboard",
            [&] { allowed = pastePlace(m_ContextNode, clipboardData()).parent != nullptr; });
    return allowed;
}

bool CNavigatorViewWidget::canDeleteSelection()
{
    bool allowed = false;
    guarded("isAllowedDeleteSelection", [&] {
        CAbstractSystemController* controller = editedController();
        if (!controller)
            return;
        if (!m_ContextNode) {
            allowed = controller->getConnectionState() == TLV_CAL::Disconnected;
            return;
        }
        CAbstractNode* fonts = controller->getSubNode_UsrDataFonts();
        allowed = m_ContextNode->isMoveableJobNode()
                  || (m_ContextNode->canBeDeleted()
                      && ((fonts && m_ContextNode->isChildOf(fonts)) || m_ContextNode->isPenNode()
                          || m_ContextNode->isPenSectionNode() || m_ContextNode->isDeviceNode()));
    });
    return allowed;
}

// ---- operations

void CNavigatorViewWidget::copy()
{
    guarded("copyDataToClipboard", [&] {
        if (!m_ContextNode || m_ContextNode->getLevel() < 1)
            return;
        if (QMimeData* data = m_ContextNode->getNodeCompleteMimeData())
            QGuiApplication::clipboard()->setMimeData(data);
    });
}

void CNavigatorViewWidget::cut()
{
    guarded("cutDataToClipboard", [&] {
        CAbstractNode* node = m_ContextNode;
        if (!node || node->getLevel() < 1)
            return;
        CAbstractNode* parent = node->parentNode();
        const HNodeObject handle = node->getNodeHandle();
        CAbstractSystemController* controller = node->getOwner();
        const quint32 id = pushCommand(new CClipboardCutSubtreeCommand(node));
        if (parent)
            process_deleteNodeOperationStarted(controller, id, parent->getNodeHandle(), handle);
    });
}

void CNavigatorViewWidget::paste()
{
    guarded("pasteDataFromClipboard", [&] {
        PastePlace place = pastePlace(m_ContextNode, clipboardData());
        // Where the rules name no place, the node is asked to take the copy
        // and the controller decides.
        if (!place.parent && !place.refused && m_ContextNode && m_ContextNode->getLevel() >= 1
            && hasNodeTree(clipboardData()))
            place = {m_ContextNode, CVeltranoLifetimeManager::getJobNodeInsertPosition()};
        if (!place.parent)
            return;
        const QString fullName = place.parent->getFullName();
        CAbstractSystemController* controller = place.parent->getOwner();
        const quint32 id = pushCommand(new CClipboardPasteSubtreeCommand(place.parent, place.index));
        process_loadSubtreeOperationStarted(controller, id, fullName);
    });
}

void CNavigatorViewWidget::deleteSelection()
{
    guarded("deleteSelection", [&] {
        CAbstractSystemController* controller = editedController();
        if (!controller)
            return;
        CAbstractNode* const node = m_ContextNode;
        if (!node) {
            if (controller->getConnectionState() == TLV_CAL::Disconnected && m_Controllers)
                m_Controllers->remove(controller);
            return;
        }
        if (auto* device = qobject_cast<TLV_CAL::CDeviceNode*>(node)) {
            // Devices are deleted on the controller at once; there is no undo.
            if (device->getOwner() && device->canBeDeleted())
                device->getOwner()->deleteDeviceNode(device);
            return;
        }
        CAbstractNode* parent = node->parentNode();
        const HNodeObject handle = node->getNodeHandle();
        CAbstractSystemController* owner = node->getOwner();
        const quint32 id = pushCommand(new CDeleteNodeCommand(node));
        if (parent)
            process_deleteNodeOperationStarted(owner, id, parent->getNodeHandle(), handle);
    });
}

// ---- following node operations

void CNavigatorViewWidget::process_createNodeOperationStarted(CAbstractSystemController* pController, uint operationId,
                                                              QString nodePath, QString requestedNodeName)
{
    m_PendingCreate = {pController, operationId, nodePath, requestedNodeName};
}

void CNavigatorViewWidget::process_deleteNodeOperationStarted(CAbstractSystemController* pController, uint operationId,
                                                              HNodeObject parentNodeHandle, HNodeObject nodeHandle)
{
    m_PendingDelete = {pController, operationId, parentNodeHandle, nodeHandle};
}

void CNavigatorViewWidget::process_loadSubtreeOperationStarted(CAbstractSystemController* pController,
                                                               uint operationId, QString parentNodeName)
{
    qDebug() << "process_loadSubtreeOperationStarted";
    m_PendingSubtreeLoad = {pController, operationId, parentNodeName, QString()};
}

void CNavigatorViewWidget::process_reqestedNodeNameChanged(CAbstractSystemController* sender, uint operationId,
                                                           QString path, QString newName)
{
    guarded("process_reqestedNodeNameChanged", [&] {
        PendingNodeOperation& pending = m_PendingCreate;
        if (!sender || sender != pending.controller || operationId != pending.operationId || path != pending.path)
            return;
        pending.name = newName;
        if (selectNodeByPath(sender, pending.path + pending.name))
            pending = PendingNodeOperation();
    });
}

void CNavigatorViewWidget::process_nodeCreated(CAbstractSystemController* sender, QString nodeName)
{
    guarded("process_nodeCreated", [&] {
        if (!sender)
            return;
        if (sender == m_PendingCreate.controller && m_PendingCreate.path + m_PendingCreate.name == nodeName) {
            selectNodeByPath(sender, nodeName);
            m_PendingCreate = PendingNodeOperation();
        } else if (sender == m_PendingSubtreeLoad.controller && !m_PendingSubtreeLoad.name.isEmpty()
                   && m_PendingSubtreeLoad.path + QLatin1Char('.') + m_PendingSubtreeLoad.name == nodeName) {
            selectNodeByPath(sender, nodeName);
            m_PendingSubtreeLoad = PendingNodeOperation();
        }
    });
}

void CNavigatorViewWidget::process_loadSubtreeOperationFinished(CAbstractSystemController* sender, uint operationId,
                                                                QString path, QString newSubtreeName)
{
    guarded("process_loadSubtreeOperationFinished", [&] {
        PendingNodeOperation& pending = m_PendingSubtreeLoad;
        if (!sender || sender != pending.controller || operationId != pending.operationId || path != pending.path)
            return;
        pending.name = newSubtreeName;
        // The rows may come later: then the creation report completes it.
        if (selectNodeByPath(sender, pending.path + QLatin1Char('.') + pending.name))
            pending = PendingNodeOperation();
    });
}

void CNavigatorViewWidget::process_nodeDeleted(CAbstractSystemController* sender, HNodeObject nodeHandle)
{
    guarded("process_nodeDeleted", [&] {
        if (!sender || sender != m_PendingDelete.controller || nodeHandle != m_PendingDelete.nodeHandle)
            return;
        const HNodeObject parent = m_PendingDelete.parentHandle;
        m_PendingDelete = PendingDeleteOperation();
        selectNodeByHandle(sender, parent);
    });
}

bool CNavigatorViewWidget::selectNodeByPath(CAbstractSystemController* controller, const QString& fullName)
{
    if (!controller)
        return false;
    const HNodeObject handle = controller->getNodeHandle(fullName);
    CAbstractNavNode* node = navNode(handle);
    CAbstractNavNode* parent = node ? navNode(node->getParentNodeHandle()) : nullptr;
    const QModelIndex row = node ? displayedIndex(handle) : QModelIndex();
    const QModelIndex parentRow = parent ? displayedIndex(parent->getNodeHandle()) : QModelIndex();
    if (!row.isValid() || !parentRow.isValid())
        return false;
    if (!QTreeView::isExpanded(parentRow))
        expand(parentRow);
    const CInputOptions* input = CVeltranoLifetimeManager::getInputOptions();
    const Qt::KeyboardModifiers skip =
        input && input->getSkipFollowingNewNodes() ? input->getSkipFollowingNewNodes()->modifiers() : Qt::AltModifier;
    if (heldKeyboardModifiers() != skip)
        selectDisplayed(row);
    scrollTo(row, QAbstractItemView::EnsureVisible);
    return true;
}

void CNavigatorViewWidget::selectNodeByHandle(CAbstractSystemController* controller, HNodeObject handle)
{
    if (!controller)
        return;
    const QModelIndex row = displayedIndex(handle);
    if (!row.isValid())
        return;
    selectDisplayed(row);
    scrollTo(row);
}

void CNavigatorViewWidget::process_loadFileOperationStarted(CAbstractSystemController* pController, uint,
                                                            HNodeObject parentNodeHandle)
{
    if (!pController)
        return;
    CAbstractNavNode* target = navNode(parentNodeHandle);
    CAbstractNode* root = pController->getRootNode();
    if (!target && root && pController->getParentNodeHandle(parentNodeHandle) == root->getNodeHandle()) {
        // A new device's parent is not shown: its folder is the controller row's "Devices".
        if (CAbstractNavNode* controllerRow = navNode(HNodeObject(pController->getWholeLifeHandle())))
            for (int i = 0; i < controllerRow->childNodeHandlesCount() && !target; ++i)
                target = qobject_cast<CDeviceContainerNavNode*>(navNode(controllerRow->childNodeHandlesAt(i)));
    }
    const QModelIndex row = target ? displayedIndex(target->getNodeHandle()) : QModelIndex();
    if (!row.isValid())
        return;
    if (!QTreeView::isExpanded(row))
        expand(row);
    scrollTo(row);
}

void CNavigatorViewWidget::process_renameNodeOperationRequested(QWidget* eventSource, CAbstractNode* pNode)
{
    guarded("process_renameNodeOperationRequested", [&] {
        if (eventSource != this || !pNode)
            return;
        const QModelIndex row = displayedIndex(pNode->getNodeHandle());
        if (row.isValid())
            edit(row);
    });
}

// ---- starting a drag

void CNavigatorViewWidget::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        m_DragTimer.start();
        m_DragStartPosition = event->pos();
        m_DragPending = true;
    }
    CExtendedTreeView::mousePressEvent(event);
}

void CNavigatorViewWidget::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_DragPending) {
        CExtendedTreeView::mouseMoveEvent(event);
        return;
    }
    const int distance = (m_DragStartPosition - event->pos()).manhattanLength();
    if (distance == 0)
        return;
    const QModelIndex pressed = indexAt(m_DragStartPosition);
    CAbstractNavNode* pressedNavNode = pressed.isValid() ? navNode(HNodeObject(toSource(pressed).internalId())) : nullptr;
    CAbstractNode* node = pressedNavNode ? pressedNavNode->getNode() : nullptr;
    if (node && distance >= QApplication::startDragDistance()
        && m_DragTimer.elapsed() > QApplication::startDragTime()) {
        m_Model->setDraggedNode(node);
        auto* drag = new QDrag(this);
        drag->setMimeData(node->getNodeInfoMimeData());
        drag->setPixmap(pressedNavNode->getIcon().pixmap(16, 16));
        execDrag(drag);
        // Dropped or cancelled: the node is no longer the drag's.
        m_Model->setDraggedNode(nullptr);
        m_DragPending = false;
        return;
    }
    m_LastMousePosition = event->pos();
}

void CNavigatorViewWidget::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_DragPending) {
        m_Model->setDraggedNode(nullptr);
        m_DragPending = false;
    }
    CExtendedTreeView::mouseReleaseEvent(event);
}

Qt::DropAction CNavigatorViewWidget::execDrag(QDrag* drag)
{
    return drag->exec(Qt::CopyAction | Qt::MoveAction | Qt::LinkAction);
}

Qt::KeyboardModifiers CNavigatorViewWidget::heldKeyboardModifiers() const
{
    return QGuiApplication::queryKeyboardModifiers();
}

// ---- files dropped from outside

CAbstractNode* CNavigatorViewWidget::connectedNodeAt(const QPoint& position) const
{
    const QModelIndex row = indexAt(position);
    CAbstractNavNode* rowNavNode = row.isValid() ? navNode(HNodeObject(toSource(row).internalId())) : nullptr;
    CAbstractNode* node = rowNavNode ? rowNavNode->getNode() : nullptr;
    CAbstractSystemController* controller = node ? node->getOwner() : nullptr;
    if (!controller || controller->getConnectionState() != TLV_CAL::Connected || !controller->getFileTypeManager())
        return nullptr;
    return node;
}

void CNavigatorViewWidget::dragEnterEvent(QDragEnterEvent* event)
{
    const QMimeData* data = event->mimeData();
    if (!data)
        return;
    if (event->dropAction() == Qt::CopyAction && data->hasUrls()) {
        event->accept();
        return;
    }
    // Nodes are not dragged inside a filtered tree.
    if (!m_Filter)
        CExtendedTreeView::dragEnterEvent(event);
}

void CNavigatorViewWidget::dragMoveEvent(QDragMoveEvent* event)
{
    const QMimeData* data = event->mimeData();
    if (!data)
        return;
    if (event->dropAction() != Qt::CopyAction || !data->hasUrls()) {
        if (!m_Filter)
            CExtendedTreeView::dragMoveEvent(event);
        return;
    }
    event->ignore();
    guarded("dragMoveEvent", [&] {
        CAbstractNode* node = connectedNodeAt(event->pos());
        if (!node)
            return;
        for (const QString& file : droppedFiles(data))
            if (fileKind(file, node) != FileKind::None) {
                event->accept();
                return;
            }
    });
}

void CNavigatorViewWidget::dropEvent(QDropEvent* event)
{
    const QMimeData* data = event->mimeData();
    if (!data)
        return;
    if (!data->hasUrls()) {
        if (!m_Filter)
            CExtendedTreeView::dropEvent(event);
        return;
    }
    event->ignore();
    guarded("dropEvent", [&] {
        CAbstractNode* node = connectedNodeAt(event->pos());
        if (!node)
            return;
        CAbstractSystemController* controller = node->getOwner();
        CVeltranoLifetimeManager* shell = CVeltranoLifetimeManager::instance();
        for (const QString& file : droppedFiles(data)) {
            switch (fileKind(file, node)) {
            case FileKind::Job: shell->loadJobFile(controller, file, false, false); break;
            case FileKind::Pen: shell->loadPenFile(controller, file); break;
            case FileKind::Drawing:
                CRawLinesHelper::loadRawLinesFromFile(controller->getControllerHandle(), node->getNodeHandle(), file,
                                                      shell->getApplicationOptions(), controller);
                break;
            case FileKind::None: break;
            }
        }
        event->accept();
    });
}

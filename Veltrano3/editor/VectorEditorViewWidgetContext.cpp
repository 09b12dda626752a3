// How the vector editor view chooses its job and controller: node and
// controller contexts, follow flag and view lock, connection changes,
// dropped navigator nodes and the saved state in the layout file.
#include "Veltrano3/editor/VectorEditorViewWidget.h"

#include "Veltrano3/editor/SceneNodeSelectionManager.h"
#include "Veltrano3/scene/JobSceneNode.h"

#include "Veltrano3/mainwindow/Toast.h"
#include "Veltrano3/scene/JobSceneManager.h"
#include "Veltrano3/scene/PageData.h"
#include "Veltrano3/shell/ContextManager.h"
#include "Veltrano3/shell/ProgramConstants.h"
#include "Veltrano3/shell/VeltranoLifetimeManager.h"
#include "Veltrano3/shell/VeltranoMessageHandler.h"
#include "Veltrano3/shell/VeltranoOptions.h"
#include "Veltrano3/signalstreams/TssSceneManager.h"

#include "TLV_CAL/controllers/AbstractSystemController.h"
#include "TLV_CAL/controllers/SystemControllerList.h"
#include "TLV_CAL/nodes/AbstractNode.h"
#include "TLV_Common/options/StringListOption.h"

#include <QDataStream>
#include <QDropEvent>
#include <QMimeData>
#include <QTimer>

using TLV_CAL::CAbstractNode;
using TLV_CAL::CAbstractSystemController;

namespace {

// Keeps two targets, the node and controller on show and a desired pair of names that outlives
// them. Context changes, drops, connection events and restored layout data lead to setViewedNode,
// mostly with setViewedController after it, while the view lock decides whether the application's
// node context may replace what is shown. When a locked view loses its node, the names stay
// behind, and a later connection of the same controller starts a polling search that ends in
// showing the node or releasing the lock. A second timer fits the view once the restored node's
// lines have stopped growing.
constexpr qint32 WidgetDataVersion = 3;

// A view or projection mode of a saved state, kept to 0 or 1.
int clampedMode(qint32 mode)
{
    // For example, -4 becomes 0 and 7 becomes 1, so the enum casts in setWidgetData get a number
    // from this range even from odd layout data.
    return mode < 0 ? 0 : (mode > 1 ? 1 : mode);
}

} // namespace

// ------------------------------------------------------------------ contexts

void CVectorEditorViewWidget::applyNodeContext(CAbstractNode* context)
{
    // A context that is no displayable job node empties the view, but its owner still becomes the
    // viewed controller below; a null context clears both.
    setViewedNode(CJobSceneManager::isDisplayableJobNode(context) ? context : nullptr);
    setViewedController(context ? context->getOwner() : nullptr);
}

void CVectorEditorViewWidget::onControllerContextChanged(CAbstractSystemController* currentContext,
                                                         CAbstractSystemController*)
{
    try {
        setViewedController(currentContext);
    } catch (...) {
        reportException(QStringLiteral("CVectorEditorViewWidget::onControllerContextChanged()"));
    }
}

// The new context is recorded and highlighted even while the view is locked; the lock only keeps
// it from being shown. Connection handling relies on m_nodeContext being current in both cases.
void CVectorEditorViewWidget::onNodeContextChanged(CAbstractNode* currentContext, CAbstractNode*)
{
    try {
        if (currentContext == m_nodeContext)
            return;
        m_nodeContext = currentContext;
        updateHighlighting();
        if (m_viewLocked)
            return;
        applyNodeContext(currentContext);
    } catch (...) {
        reportException(QStringLiteral("CVectorEditorViewWidget::onNodeContextChanged()"));
    }
}

void CVectorEditorViewWidget::onViewContextChanged(QWidget* currentContext, QWidget* previousContext)
{
    try {
        const auto isNavigator = [](QWidget* widget) {
            return widget && widget->inherits("CNavigatorDockWidget");
        };
        // Both directions count: the highlighting is refreshed when a navigator becomes the view
        // context and when it stops being it. Moves between other views change nothing here.
        if (isNavigator(currentContext) || isNavigator(previousContext))
            updateHighlighting();
    } catch (...) {
        reportException(QStringLiteral("CVectorEditorViewWidget::onViewContextChanged()"));
    }
}

// Locking leaves the shown node untouched. Unlocking catches up at once with the context manager's
// current node, since changes that came during the lock were not applied. Without a context
// manager the view is emptied.
void CVectorEditorViewWidget::setViewLocked(bool locked)
{
    if (locked == m_viewLocked)
        return;
    m_viewLocked = locked;
    emit viewLockStateChanged(locked);
    if (!locked) {
        CContextManager* contexts = CVeltranoLifetimeManager::getContextManager();
        applyNodeContext(contexts ? contexts->getNodeContext() : nullptr);
    }
}

void CVectorEditorViewWidget::setFollowNodeContext(bool follow)
{
    // Only the signal depends on a real change. The node context below is applied on every call to
    // an unlocked view, so setting the same value again still refreshes what is shown.
    if (follow != m_followNodeContext) {
        m_followNodeContext = follow;
        emit followNodeContextStateChanged(follow);
    }
    if (!m_viewLocked) {
        CContextManager* contexts = CVeltranoLifetimeManager::getContextManager();
        applyNodeContext(contexts ? contexts->getNodeContext() : nullptr);
    }
}

void CVectorEditorViewWidget::process_activeStateChanged(bool newActiveState)
{
    if (m_active == newActiveState)
        return;
    m_active = newActiveState;
    // Only the step from inactive to active hands on the selection; repeated reports of the same
    // state end above, so the context is not sent again.
    if (m_active)
        updateResourceContext();
}

// A view that does not follow the node context hands a single selected job
// object on as the application's context, so the other views follow it.
void CVectorEditorViewWidget::updateResourceContext()
{
    try {
        if (m_followNodeContext || !m_selectionManager)
            return;
        const QList<QObject*> selected = m_selectionManager->selectedObjects();
        // An empty or multiple selection names no single job, so the context stays as it is.
        if (selected.size() != 1)
            return;
        auto* jobSceneNode = qobject_cast<CJobSceneNode*>(selected.first());
        TLV_CAL::CAbstractJobNode* jobNode = jobSceneNode ? jobSceneNode->jobNode() : nullptr;
        if (jobNode)
            emit resourceContextChanged(jobNode->getOwner(), jobNode);
    } catch (...) {
        reportException(QStringLiteral("CVectorEditorViewWidget::updateResourceContext()"));
    }
}

// ------------------------------------------------------------------ controllers and nodes going away

void CVectorEditorViewWidget::watchViewedNode(CAbstractNode* node)
{
    // Calling this again for the same node must not add a second connection, or one destruction
    // would be handled twice. A change of node disconnects the old one first, so its end no longer
    // reaches this view.
    if (m_watchedViewedNode == node)
        return;
    if (m_watchedViewedNode)
        QObject::disconnect(m_watchedViewedNode, &CAbstractNode::nodeDestroying, this,
                            &CVectorEditorViewWidget::process_nodeDestroying);
    m_watchedViewedNode = node;
    if (node)
        QObject::connect(node, &CAbstractNode::nodeDestroying, this, &CVectorEditorViewWidget::process_nodeDestroying);
}

// Empties the view when its node or controller goes away. The desired names are copied first
// because they can be cleared on the way, as the second branch does; a locked view gets them back
// at the end. Locked to node N of controller C, it ends up showing nothing but still holding N and
// C, which is what the Connected case looks for.
void CVectorEditorViewWidget::forgetViewedNode()
{
    const QString desiredNodeName = m_desiredNodeName;
    const QString desiredControllerId = m_desiredControllerId;
    if (getViewedNode()) {
        setViewedNode(nullptr);
    } else if (m_watchedViewedNode) {
        // The job scene manager dropped a deleted root on its own.
        CAbstractNode* previous = m_watchedViewedNode;
        // The previous pointer is saved before this call, which resets m_watchedViewedNode; the
        // signal below still has to name the node that went away.
        watchViewedNode(nullptr);
        if (m_pageData)
            m_pageData->setViewedNode(nullptr);
        m_desiredNodeName.clear();
        m_desiredControllerId.clear();
        emit viewedNodeChanged(nullptr, previous);
    }
    setViewedController(nullptr);
    // What a locked view shows comes back with its controller's next connection.
    if (m_viewLocked) {
        m_desiredNodeName = desiredNodeName;
        m_desiredControllerId = desiredControllerId;
    }
}

void CVectorEditorViewWidget::process_nodeDestroying(QObject* sender)
{
    try {
        // The sender is only compared by address, not used as a node, as it is already being
        // destroyed. The null test keeps a null sender from matching an empty watch pointer.
        if (sender && sender == m_watchedViewedNode.data())
            forgetViewedNode();
    } catch (...) {
        reportException(QStringLiteral("CVectorEditorViewWidget::process_nodeDestroying()"));
    }
}

void CVectorEditorViewWidget::process_systemControllerConnectionStateChanged(
    CAbstractSystemController* sender, TLV_CAL::SystemControllerConnectionState newState,
    TLV_CAL::SystemControllerConnectionState)
{
    if (!sender)
        return;
    try {
        switch (newState) {
        case TLV_CAL::Disconnected:
            emit viewedNodeChanged(nullptr, nullptr);
            break;
        case TLV_CAL::Connected:
            if (m_viewLocked) {
                // A locked view is matched by the saved hardware id and not by pointer, because
                // its viewed controller was reset when the node was forgotten. The search starts
                // at attempt 0.
                if (!m_desiredControllerId.isEmpty() && m_desiredControllerId == sender->getFriendlyHardwareId())
                    showDesiredNodeOnceTreeComplete(sender, 0);
            } else if (sender == m_viewedController && sender->getConnectionState() != TLV_CAL::Disconnected) {
                if (m_tssSceneManager)
                    m_tssSceneManager->setViewedController(sender);
                updateMachineModels(sender);
            }
            break;
        case TLV_CAL::Disconnecting:
            if (m_nodeContext && m_nodeContext->getOwner() == sender)
                forgetViewedNode();
            break;
        default:
            break;
        }
    } catch (...) {
        reportException(QStringLiteral("CVectorEditorViewWidget::process_systemControllerConnectionStateChanged()"));
    }
}

// The mirrored tree is still being built when the connection is announced;
// scene nodes must not be made for node objects that are replaced meanwhile.
void CVectorEditorViewWidget::showDesiredNodeOnceTreeComplete(CAbstractSystemController* controller, int attempt)
{
    constexpr int RetryMs = 50;
    constexpr int Attempts = 1200;
    // Checked anew on each attempt, since the user may unlock the view, drop another node or lose
    // the connection between two of them. Any of these ends the search quietly, and if two
    // searches overlap, the first to show a node ends the other.
    if (!controller || !m_viewLocked || controller->getConnectionState() != TLV_CAL::Connected ||
        m_desiredControllerId != controller->getFriendlyHardwareId() || getViewedNode())
        return;
    if (!controller->createNodeTreeIsFinished()) {
        // 1200 retries of 50 ms give the tree at least 60 seconds. After that the search stops
        // without releasing the lock; the desired names remain, so the next connection starts a
        // new one.
        if (attempt < Attempts) {
            // The controller may be deleted while the timer runs. The guarded pointer is then null
            // and the next attempt returns at its first test. With this as the timer's context,
            // the call is dropped if the view itself is gone.
            QPointer<CAbstractSystemController> guarded(controller);
            QTimer::singleShot(RetryMs, this, [this, guarded, attempt] {
                showDesiredNodeOnceTreeComplete(guarded, attempt + 1);
            });
        }
        return;
    }
    // Only a complete tree can prove that the node is missing, so the lock is released here and
    // not during the retries.
    if (CAbstractNode* node = controller->getNode(m_desiredNodeName))
        showRestoredNode(node);
    else
        releaseLostLock(m_desiredNodeName, controller->getName());
}

void CVectorEditorViewWidget::showRestoredNode(CAbstractNode* node)
{
    setViewedNode(node);
    setViewedController(node->getOwner());
    fitOnceDrawn();
}

void CVectorEditorViewWidget::fitOnceDrawn()
{
    // One timer, owned by the view, serves all restores. Starting again while it runs begins a new
    // measurement.
    if (!m_fitTimer) {
        m_fitTimer = new QTimer(this);
        m_fitTimer->setInterval(200);
        QObject::connect(m_fitTimer, &QTimer::timeout, this, &CVectorEditorViewWidget::fitIfSettled);
    }
    m_fitTicks = 0;
    // Dropping the old box keeps the extent of an earlier node from passing as the previous tick
    // of this one.
    m_fitBox = CBox3D();
    m_fitTimer->start();
}

void CVectorEditorViewWidget::fitIfSettled()
{
    // Lines come element by element: the box must stay the same for a tick.
    constexpr int MostTicks = 150;
    const CBox3D box = m_jobLinesLayer ? m_jobLinesLayer->boundingBox() : CBox3D();
    // With 200 ms per tick, 150 ticks limit the wait to about 30 seconds. The timer also ends when
    // the view has lost its node, as there is nothing left to fit.
    if (++m_fitTicks > MostTicks || !getViewedNode()) {
        m_fitTimer->stop();
        return;
    }
    // Two valid, equal boxes in a row are needed. If the ticks see A, B, B, the third one fits,
    // about 600 ms after the start. Without the validity tests, a view with no lines yet could
    // pass as settled.
    const bool same = box.isValid() && m_fitBox.isValid() && box.minimum() == m_fitBox.minimum() &&
                      box.maximum() == m_fitBox.maximum();
    m_fitBox = box;
    // A window that is not exposed keeps the timer running, so the fit happens when it appears,
    // provided the tick limit has not been reached.
    if (!same || !m_window || !m_window->isExposed())
        return;
    m_fitTimer->stop();
    zoomToAllObjects(false);
}

// The name by value: it may be the desired name that is cleared here.
void CVectorEditorViewWidget::releaseLostLock(QString nodeName, const QString& controllerName, bool entryGone)
{
    // The names are cleared before unlocking, because setViewLocked(false) immediately applies the
    // current node context and the given-up target must not linger beside it.
    m_desiredNodeName.clear();
    m_desiredControllerId.clear();
    setViewLocked(false);
    // A controller entry that is gone says nothing of the node: the others may have it.
    const QString information =
        entryGone ? tr("The VectorEditor view was locked to %1 of the controller entry %2, which the controller list "
                       "no longer holds. The view lock was released.")
                        .arg(nodeName, controllerName)
                  : tr("The VectorEditor view was locked to %1, which %2 does not have. The view lock was released.")
                        .arg(nodeName, controllerName);
    CVeltranoMessageHandler::instance()->appendMessage(
        VT_Information, this, QStringLiteral("CVectorEditorViewWidget::releaseLostLock()"),
        QStringLiteral("INFORMATION"), information, QStringLiteral("DESCRIPTION"), QString(), QStringLiteral("REMEDY"),
        tr("The view follows the navigator again; lock it anew to keep it on a node."));
}

// Covers a controller that is deleted while on show. A locked view keeps the desired names through
// forgetViewedNode, so a controller with the same hardware id can bring the node back on
// connecting.
void CVectorEditorViewWidget::process_systemControllerDestroying(CAbstractSystemController* sender)
{
    if (sender && sender == m_viewedController)
        forgetViewedNode();
}

// ------------------------------------------------------------------ drag and drop

void CVectorEditorViewWidget::acceptDisplayableDrag(QDropEvent* event)
{
    const QMimeData* mime = event->mimeData();
    // Decided from the dragged data alone, without looking up the node, as this runs for every
    // drag move. The lookup and the identity check follow in dropEvent.
    if (mime && mime->hasFormat(CAbstractNode::getNodeInfoMimeType()) &&
        CJobSceneManager::isDisplayableJobPath(CAbstractNode::getNodeNameFromMimeData(mime),
                                               CAbstractNode::getNodeFullNameFromMimeData(mime),
                                               CAbstractNode::getNodeTypeFromMimeData(mime)))
        event->acceptProposedAction();
}

void CVectorEditorViewWidget::dragEnterEvent(QDragEnterEvent* event)
{
    acceptDisplayableDrag(event);
}

void CVectorEditorViewWidget::dragMoveEvent(QDragMoveEvent* event)
{
    acceptDisplayableDrag(event);
}

// Shows the dropped node and pins it by switching on both the lock and following. The user is told
// only about what was actually switched; a drop on a view that already has both is silent.
void CVectorEditorViewWidget::dropEvent(QDropEvent* event)
{
    try {
        const QMimeData* mime = event ? event->mimeData() : nullptr;
        TLV_CAL::CSystemControllerList* list = CVeltranoLifetimeManager::getSystemControllerList();
        if (!mime || !list || list->count() == 0)
            return;
        CAbstractNode* node = list->findDroppedNode(mime);
        // Handles are per process: a drag from another program instance may
        // name an unrelated node of ours.
        if (!node || node->getFullName() != CAbstractNode::getNodeFullNameFromMimeData(mime))
            return;
        // Both flags are taken before anything is switched, because the message below depends on
        // the state before the drop.
        const bool followSwitched = !m_followNodeContext;
        const bool lockSwitched = !m_viewLocked;
        // Locked first, so that following does not take the node context
        // instead of the dropped node.
        if (lockSwitched)
            setViewLocked(true);
        if (followSwitched)
            setFollowNodeContext(true);
        setViewedNode(node);
        setViewedController(node->getOwner());
        event->acceptProposedAction();
        if (!followSwitched && !lockSwitched)
            return;
        QString information;
        QString remedy = tr("You may switch it back by the help of the context menu or the caption buttons of the view.");
        if (followSwitched && lockSwitched) {
            information = tr("FollowNodeContext and ViewLock were activated for the VectorEditor view automatically.");
            remedy = tr("You may switch them back by the help of the context menu or the caption buttons of the view.");
        } else if (followSwitched) {
            information = tr("FollowNodeContext was activated for the VectorEditor view automatically.");
        } else {
            information = tr("The view was locked for the VectorEditor view automatically.");
        }
        CVeltranoMessageHandler::instance()->appendMessage(
            VT_Information, this, QStringLiteral("CVectorEditorViewWidget::dropEvent()"), QStringLiteral("INFORMATION"),
            information, QStringLiteral("DESCRIPTION"), QString(), QStringLiteral("REMEDY"), remedy);
        CToast::showToast(QStringLiteral("%1\n%2").arg(information, remedy));
    } catch (...) {
        reportException(QStringLiteral("CVectorEditorViewWidget::dropEvent()"));
    }
}

// ------------------------------------------------------------------ saved state

QByteArray CVectorEditorViewWidget::getWidgetData() const
{
    QString controllerId;
    QString nodeName;
    // A locked view saves its desired target and not the node on show, so a layout saved while the
    // controller is disconnected still holds the lock's target.
    if (m_viewLocked) {
        controllerId = m_desiredControllerId;
        nodeName = m_desiredNodeName;
    } else if (CAbstractNode* node = getViewedNode()) {
        controllerId = node->getOwner() ? node->getOwner()->getFriendlyHardwareId() : QString();
        nodeName = node->getFullName();
    }
    // Empty rather than null strings: readers see a length of 0.
    if (controllerId.isNull())
        controllerId = QLatin1String("");
    if (nodeName.isNull())
        nodeName = QLatin1String("");
    QByteArray data;
    QDataStream stream(&data, QIODevice::WriteOnly);
    // The order and types here must match the reads in setWidgetData. A new field needs a higher
    // WidgetDataVersion and a version test there, or layouts saved earlier would be read out of
    // step.
    stream << WidgetDataVersion << qint32(m_viewMode) << qint32(m_projectionMode) << m_viewLocked
           << m_followNodeContext << m_activeLayerNames << controllerId << nodeName;
    return data;
}

// Restores what getWidgetData wrote, including older layouts: version 1 has neither projection
// mode nor layer names, version 2 adds the mode, version 3 the names. False means the data could
// not be read; true also covers a saved node that cannot be shown yet.
bool CVectorEditorViewWidget::setWidgetData(const QByteArray& data, int)
{
    try {
        // Everything is read and checked before anything is applied: a
        // damaged layout file leaves the view as it is.
        QDataStream stream(data);
        qint32 version = 0;
        qint32 viewMode = 0;
        qint32 projectionMode = 0;
        bool locked = false;
        bool follow = false;
        QStringList layerNames;
        QString controllerId;
        QString nodeName;
        stream >> version >> viewMode;
        if (version >= 2)
            stream >> projectionMode;
        stream >> locked >> follow;
        if (version >= 3) {
            qint32 count = 0;
            // The count is read by hand so that it can be checked against the bytes left before
            // any name is read. With 40 bytes left, at most 10 names are accepted; a larger or
            // negative count marks the data as damaged.
            stream >> count;
            // Each name takes at least its four length bytes.
            if (stream.status() != QDataStream::Ok || count < 0 || count > (data.size() - stream.device()->pos()) / 4)
                return false;
            for (qint32 i = 0; i < count && stream.status() == QDataStream::Ok; ++i) {
                QString name;
                stream >> name;
                layerNames.append(name);
            }
        }
        stream >> controllerId >> nodeName;
        // A failed read leaves the stream in its error state, so this one test covers all the
        // fields read before it.
        if (stream.status() != QDataStream::Ok)
            return false;

        setViewMode(VectorEditorViewMode(clampedMode(viewMode)));
        if (version >= 2)
            setProjectionMode(VectorEditorProjectionMode(clampedMode(projectionMode)));
        // The lock comes before the follow flag, so that setFollowNodeContext does not pull the
        // node context into a view being restored as locked. An unlocked view takes the current
        // context here, and the saved node may replace it further down.
        setViewLocked(locked);
        setFollowNodeContext(follow);
        if (version >= 3) {
            m_activeLayerNames = layerNames;
        } else if (CVeltranoOptions* options = CVeltranoLifetimeManager::getOptions()) {
            // Layouts before version 3 carry no layer names, so the most recently used ones from
            // the options stand in. The layer state is updated afterwards because it depends on
            // the names chosen here.
            m_activeLayerNames = options->getVectorEditorLayersMostRecentlyUsed()->getValue();
        }
        updateJobLinesLayerState();

        TLV_CAL::CSystemControllerList* list = CVeltranoLifetimeManager::getSystemControllerList();
        // Without a saved node the restore is complete: modes, flags and layers are already
        // applied.
        if (controllerId.isEmpty() || nodeName.isEmpty() || !list)
            return true;
        const int index = list->indexOf(controllerId);
        if (index < 0) {
            // The controller of the lock is no entry of the list (any more):
            // a view left empty by it is released; one showing a node keeps it.
            if (locked && !getViewedNode())
                releaseLostLock(nodeName, controllerId, true);
            return true;
        }
        CAbstractSystemController* controller = list->at(index);
        const bool connected = controller && controller->getConnectionState() == TLV_CAL::Connected;
        // The node is looked up only on a connected controller. Otherwise it counts as not found
        // yet, and the last branch keeps its names for later.
        CAbstractNode* node = connected ? controller->getNode(nodeName) : nullptr;
        if (node) {
            // The lock is given up only if the controller is connected, its tree is complete and
            // the view is empty. With any of these unmet, the node may still arrive or another one
            // is on show, so the names are kept instead.
            showRestoredNode(node);
        } else if (locked && connected && controller->createNodeTreeIsFinished() && !getViewedNode()) {
            releaseLostLock(nodeName, controller->getName());
        } else {
            m_desiredNodeName = nodeName;
            m_desiredControllerId = controllerId;
            // Not locked: the node comes with the next context; a locked
            // view looks for it once its controller's tree is complete.
            if (locked && connected)
                showDesiredNodeOnceTreeComplete(controller, 0);
        }
        return true;
    } catch (...) {
        return false;
    }
}

#include "Veltrano3/docks/ViewManager.h"

#include "TLV_CAL/controllers/AbstractSystemController.h"
#include "TLV_CAL/nodes/AbstractNode.h"
#include "Veltrano3/docks/DockWidgetView.h"
#include "Veltrano3/interfaces/IViewedController.h"
#include "Veltrano3/interfaces/IViewedNode.h"
#include "Veltrano3/shell/ProgramConstants.h"
#include "Veltrano3/shell/VeltranoMessageHandler.h"

#include <QDockWidget>

namespace {

const quint32 NoHandle = 0xFFFFFFFFu;

const char* const NodeSignal = SIGNAL(viewedNodeChanged(TLV_CAL::CAbstractNode*, TLV_CAL::CAbstractNode*));
const char* const NodeSlot = SLOT(process_viewedNodeChanged(TLV_CAL::CAbstractNode*, TLV_CAL::CAbstractNode*));
const char* const ControllerSignal =
    SIGNAL(viewedControllerChanged(TLV_CAL::CAbstractSystemController*, TLV_CAL::CAbstractSystemController*));
const char* const ControllerSlot = SLOT(
    process_viewedControllerChanged(TLV_CAL::CAbstractSystemController*, TLV_CAL::CAbstractSystemController*));

quint32 handleOf(TLV_CAL::CAbstractNode* node)
{
    return node ? node->getNodeHandle() : NoHandle;
}

quint32 handleOf(TLV_CAL::CAbstractSystemController* controller)
{
    return controller ? controller->getWholeLifeHandle() : NoHandle;
}

} // namespace

CViewManager::CViewManager(QObject* parent)
    : QObject(parent)
{
}

CViewManager::~CViewManager() = default;

QList<QWidget*> CViewManager::getViewsByClassName(const QString& className) const
{
    QList<QWidget*> views;
    for (QWidget* dock : m_Views)
        if (QLatin1String(dock->metaObject()->className()) == className)
            views.append(dock);
    return views;
}

QList<QWidget*> CViewManager::getViewsOfNode(quint32 handle) const
{
    return m_DocksByContent.value(handle);
}

quint32 CViewManager::contentHandle(QWidget* dock)
{
    QWidget* view = CDockWidgetView::getViewOfDockWidget(dock);
    if (!view)
        return NoHandle;
    if (const auto* nodeView = qobject_cast<IViewedNode*>(view)) {
        if (TLV_CAL::CAbstractNode* node = nodeView->getViewedNode())
            return handleOf(node);
    }
    if (const auto* controllerView = qobject_cast<IViewedController*>(view)) {
        if (TLV_CAL::CAbstractSystemController* controller = controllerView->getViewedController())
            return handleOf(controller);
    }
    return NoHandle;
}

void CViewManager::index(quint32 handle, QWidget* dock)
{
    if (handle == NoHandle)
        return;
    QList<QWidget*>& docks = m_DocksByContent[handle];
    if (!docks.contains(dock))
        docks.append(dock);
}

void CViewManager::unindex(quint32 handle, QWidget* dock)
{
    const auto found = m_DocksByContent.find(handle);
    if (found == m_DocksByContent.end())
        return;
    found->removeAll(dock);
    if (found->isEmpty())
        m_DocksByContent.erase(found);
}

void CViewManager::process_dockWidgetCreated(QDockWidget* dockWidget)
{
    if (!dockWidget || m_Views.contains(dockWidget))
        return;
    m_Views.append(dockWidget);
    if (QWidget* view = CDockWidgetView::getViewOfDockWidget(dockWidget))
        if (!m_DockOfView.contains(view))
            m_DockOfView.insert(view, dockWidget);
    index(contentHandle(dockWidget), dockWidget);
    connectView(dockWidget);
    emit viewAdded(dockWidget);
}

void CViewManager::process_dockWidgetDestroying(QDockWidget* dockWidget)
{
    if (!dockWidget || !m_Views.contains(dockWidget))
        return;
    if (dockWidget == m_ActiveView) {
        m_ActiveView = nullptr;
        emit activeViewChanged(nullptr);
    }
    emit viewRemoving(dockWidget);
    // The dock may be half destroyed: its lists are found by value.
    for (auto it = m_DocksByContent.begin(); it != m_DocksByContent.end();) {
        it->removeAll(dockWidget);
        it = it->isEmpty() ? m_DocksByContent.erase(it) : std::next(it);
    }
    for (auto it = m_DockOfView.begin(); it != m_DockOfView.end();) {
        if (it.value() != dockWidget) {
            ++it;
            continue;
        }
        disconnect(it.key(), nullptr, this, nullptr);
        it = m_DockOfView.erase(it);
    }
    m_Views.removeAll(dockWidget);
    disconnectView(dockWidget);
}

void CViewManager::connectView(QWidget* dock)
{
    auto* viewDock = qobject_cast<CDockWidgetView*>(dock);
    if (!viewDock)
        return;
    connect(viewDock, &CDockWidgetView::becameActiveView, this, &CViewManager::process_becameActiveView,
            Qt::UniqueConnection);
    connect(this, &CViewManager::activeViewChanged, viewDock, &CDockWidgetView::on_activeViewChanged,
            Qt::UniqueConnection);
    QWidget* view = viewDock->getView();
    if (!view)
        return;
    const QString placeText = QStringLiteral("CViewManager::connectView()");
    if (qobject_cast<IViewedNode*>(view) && !connect(view, NodeSignal, this, NodeSlot, Qt::UniqueConnection))
        CVeltranoMessageHandler::instance()->appendMessage(VT_ConnectToSignalFailed, this, placeText,
                                                           QStringLiteral("SIGNAL"),
                                                           QStringLiteral("CDockWidgetView::viewedNodeChanged()"));
    if (qobject_cast<IViewedController*>(view)
        && !connect(view, ControllerSignal, this, ControllerSlot, Qt::UniqueConnection))
        CVeltranoMessageHandler::instance()->appendMessage(
            VT_ConnectToSignalFailed, this, placeText, QStringLiteral("SIGNAL"),
            QStringLiteral("CDockWidgetView::viewedControllerChanged()"));
}

void CViewManager::disconnectView(QWidget* dock)
{
    // The dock may be half destroyed, so nothing of its own is asked; its
    // view was disconnected with the view map.
    disconnect(dock, nullptr, this, nullptr);
    disconnect(this, nullptr, dock, nullptr);
}

void CViewManager::setActiveView(QWidget* widget)
{
    if (widget == m_ActiveView)
        return;
    m_ActiveView = widget;
    emit activeViewChanged(widget);
}

void CViewManager::process_activeDockWidgetChanged(QDockWidget* dockWidget)
{
    setActiveView(dockWidget);
}

void CViewManager::process_becameActiveView(QWidget* pWidget)
{
    setActiveView(pWidget);
}

void CViewManager::moveContent(QObject* view, quint32 current, quint32 previous)
{
    auto* viewWidget = qobject_cast<QWidget*>(view);
    QWidget* dock = viewWidget ? m_DockOfView.value(viewWidget) : nullptr;
    if (!dock || !m_Views.contains(dock) || current == previous)
        return;
    if (previous != NoHandle)
        unindex(previous, dock);
    index(current, dock);
}

void CViewManager::process_viewedNodeChanged(TLV_CAL::CAbstractNode* currentViewedNode,
                                             TLV_CAL::CAbstractNode* previousViewedNode)
{
    try {
        if (currentViewedNode == previousViewedNode)
            return;
        moveContent(sender(), handleOf(currentViewedNode), handleOf(previousViewedNode));
    } catch (...) {
        CVeltranoMessageHandler::instance()->appendException(nullptr,
                                                             QStringLiteral("CViewManager::process_viewedNodeChanged()"));
    }
}

void CViewManager::process_viewedControllerChanged(TLV_CAL::CAbstractSystemController* currentViewedController,
                                                   TLV_CAL::CAbstractSystemController* previousViewedController)
{
    try {
        if (currentViewedController == previousViewedController)
            return;
        moveContent(sender(), handleOf(currentViewedController), handleOf(previousViewedController));
    } catch (...) {
        CVeltranoMessageHandler::instance()->appendException(
            nullptr, QStringLiteral("CViewManager::process_viewedControllerChanged()"));
    }
}

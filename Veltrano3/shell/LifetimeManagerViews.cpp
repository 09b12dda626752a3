// The lifetime manager's share of the docks and views: wiring the dock
// manager to the view manager, and the answers about open views.
#include "Veltrano3/docks/DockManager.h"
#include "Veltrano3/docks/DockWidgetView.h"
#include "Veltrano3/docks/ViewManager.h"
#include "Veltrano3/shell/ContextManager.h"
#include "Veltrano3/shell/VeltranoLifetimeManager.h"

// Wires the dock manager's signals into the view manager, and the view manager's signals on to the
// context manager and this object, so dock events arrive here as view events. The queries unwrap
// dock widgets into the views they hold, and with the needed manager unset they give an empty list
// or null.
CDockManager* CVeltranoLifetimeManager::getDockManager()
{
    return instance()->m_DockManager;
}

// Needs both managers set, else it connects nothing. Qt keeps duplicate connections, so a second
// call would make each slot run twice per signal.
void CVeltranoLifetimeManager::connectDockAndViewManagers()
{
    if (!m_DockManager || !m_ViewManager)
        return;
    connect(m_DockManager, &CDockManager::dockWidgetCreated, m_ViewManager, &CViewManager::process_dockWidgetCreated);
    connect(m_DockManager, &CDockManager::dockWidgetDestroying, m_ViewManager,
            &CViewManager::process_dockWidgetDestroying);
    connect(m_DockManager, &CDockManager::activeDockWidgetChanged, m_ViewManager,
            &CViewManager::process_activeDockWidgetChanged);
    // The context manager is optional; without it only this link is left out.
    if (m_ContextManager)
        connect(m_ViewManager, &CViewManager::activeViewChanged, m_ContextManager,
                &CContextManager::process_activeViewChanged);
    connect(m_ViewManager, &CViewManager::viewAdded, this, &CVeltranoLifetimeManager::process_viewAdded);
    connect(m_ViewManager, &CViewManager::viewRemoving, this, &CVeltranoLifetimeManager::process_viewRemoving);
}

QList<QWidget*> CVeltranoLifetimeManager::getViews() const
{
    QList<QWidget*> views;
    if (!m_ViewManager)
        return views;
    // A dock that yields no view is skipped, so the list can be shorter than the view manager's.
    for (QWidget* dock : m_ViewManager->getViews())
        if (QWidget* view = CDockWidgetView::getViewOfDockWidget(dock))
            views.append(view);
    return views;
}

QList<QWidget*> CVeltranoLifetimeManager::getViewsOfType(const QString& className) const
{
    QList<QWidget*> views;
    // Compares the exact class name, with any namespace; objects of derived classes don't match.
    for (QWidget* view : getViews())
        if (QLatin1String(view->metaObject()->className()) == className)
            views.append(view);
    return views;
}

QWidget* CVeltranoLifetimeManager::getViewByDockNumber(int dockNumber) const
{
    if (!m_DockManager)
        return nullptr;
    return CDockWidgetView::getViewOfDockWidget(m_DockManager->findDockWidgetByNumber(dockNumber));
}

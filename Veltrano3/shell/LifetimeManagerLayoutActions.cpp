// The lifetime manager's layout actions and the actions that open or feed
// view docks.
#include "Veltrano3/shell/VeltranoLifetimeManager.h"

#include "TLV_CAL/controllers/AbstractSystemController.h"
#include "TLV_Common/helpers/SmartReference.h"
#include "TLV_Common/filetypes/FileTypeManager.h"
#include "Veltrano3/docks/DockManager.h"
#include "Veltrano3/docks/ExtendedDockWidget.h"
#include "Veltrano3/docks/InspectorDockWidget.h"
#include "Veltrano3/docks/ViewManager.h"
#include "Veltrano3/editor/VectorEditorDockWidget.h"
#include "Veltrano3/editor/VectorEditorViewWidget.h"
#include "Veltrano3/help/HelpDockWidget.h"
#include "Veltrano3/interfaces/IViewedNode.h"
#include "Veltrano3/mainwindow/MainWindow.h"
#include "Veltrano3/shell/VeltranoEnvironment.h"
#include "Veltrano3/shell/VeltranoMessageHandler.h"
#include "Veltrano3/views/NodePropertiesViewWidget.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMainWindow>
#include <QPointer>
#include <QTimer>

namespace {

QString layoutActionPlace(const char* slot)
{
    return QStringLiteral("CVeltranoLifetimeManager::%1()").arg(QLatin1String(slot));
}

// Returns the filter list for a file dialog and writes the filter to preselect through the
// pointer, which must not be null.
QString layoutFilters(QString* selected)
{
    TLV_Common::CFileTypeManager types;
    *selected = types.getFilterStringForGroup(TLV_Common::FileGroupLayout);
    return types.getFilterStringForCategory(TLV_Common::FileCategoryLayout, true);
}

// Two docks side by side share the host's width. A host not yet shown (the
// first start) has no width of its own yet: they share it once it is laid out.
void shareDocksWidth(CDockManager* manager, const QList<QDockWidget*>& docks)
{
    // Expects at least two docks, since the deferred branch reads the first two by index.
    QMainWindow* host = manager ? manager->getDockHost() : nullptr;
    if (!host)
        return;
    if (!host->isVisible()) {
        // The manager and the docks may be deleted before the timer fires, so the lambda holds
        // guarded pointers and tests each one. The host is the timer's context object, so the call
        // is dropped if the host goes first.
        const QPointer<CDockManager> guarded(manager);
        const QList<QPointer<QDockWidget>> pending{docks.at(0), docks.at(1)};
        // A zero timeout runs once the events now pending are handled. The lambda calls back only
        // if the host is visible by then, so there is one second try at most and no endless chain
        // of timers.
        QTimer::singleShot(0, host, [guarded, pending] {
            if (guarded && pending.at(0) && pending.at(1) && guarded->getDockHost()
                && guarded->getDockHost()->isVisible())
                shareDocksWidth(guarded, {pending.at(0), pending.at(1)});
        });
        return;
    }
    // Integer division loses at most one pixel: a host 1001 wide gives 500 to each dock, and equal
    // numbers keep the shares equal.
    const int half = host->width() / 2;
    manager->resizeDocks(docks, {half, half}, Qt::Horizontal);
}

} // namespace

void CVeltranoLifetimeManager::on_action_viewInspector_triggered()
{
    // Stands first so that it covers the early returns and the exception path below.
    TLV_Common::CSmartReference guard(&m_ContextMenuObject);
    try {
        if (!m_DockManager)
            return;
        QDockWidget* dock = m_DockManager->createDockWidget(CInspectorDockWidget::staticMetaObject, -1);
        // The dock manager has reported a failed creation.
        if (!dock)
            return;
        // The dock is given to the host first and floated afterwards, so it has an area to return
        // to when it is docked again. The cast reads the allowed areas as one area, which requires
        // the manager to allow exactly one.
        m_DockManager->addDockWidget(Qt::DockWidgetArea(int(m_DockManager->getAllowedAreas())), dock);
        dock->setFloating(true);
        m_DockManager->showFloatingDock(dock);
        // Comes last, when the dock is in place and its view can take a target.
        assignTargetToNewView(dock);
    } catch (...) {
        CVeltranoMessageHandler::instance()->appendException(this, layoutActionPlace("on_action_viewInspector_triggered"));
    }
}

// The manual does not depend on a node or controller, so the new dock gets no target and the
// context-menu object is left alone.
void CVeltranoLifetimeManager::on_action_helpManual_triggered()
{
    if (!m_DockManager)
        return;
    QDockWidget* dock = m_DockManager->createDockWidget(CHelpDockWidget::staticMetaObject, -1);
    if (!dock)
        return;
    m_DockManager->addDockWidget(Qt::DockWidgetArea(int(m_DockManager->getAllowedAreas())), dock);
    dock->setFloating(true);
    // Size and position are set after floating and before showing, so the window does not appear
    // somewhere else first. The size comes before the move because a placement on the screen may
    // depend on it.
    if (auto* extended = qobject_cast<CExtendedDockWidget*>(dock)) {
        extended->applyDefaultFloatingSize();
        extended->moveToActiveScreen();
    }
    m_DockManager->showFloatingDock(dock);
}

void CVeltranoLifetimeManager::on_action_viewJobControl_triggered()
{
    TLV_Common::CSmartReference guard(&m_ContextMenuObject);
    try {
        if (!m_MainWindow)
            return;
        // There is one job control dock at most. An existing one is only shown again and keeps its
        // target.
        if (QWidget* dock = m_MainWindow->getJobControlDockWidget()) {
            if (!dock->isVisible())
                dock->show();
            return;
        }
        m_MainWindow->createJobControlDock();
        m_MainWindow->placeJobControlDock();
        // The creation reports no result here, so the dock is asked for again and a missing one is
        // skipped.
        if (QWidget* dock = m_MainWindow->getJobControlDockWidget())
            assignTargetToNewView(dock);
    } catch (...) {
        CVeltranoMessageHandler::instance()->appendException(this,
                                                             layoutActionPlace("on_action_viewJobControl_triggered"));
    }
}

namespace {

// A second dock of the active dock's class beside or below it, both of half
// the active dock's extent.
QDockWidget* splitActiveDock(CDockManager* manager, Qt::Orientation orientation)
{
    QDockWidget* active = manager ? manager->getActiveDockWidget() : nullptr;
    if (!active)
        return nullptr;
    // Measured before the split, which changes the active dock's size. An active dock 801 wide
    // gives 400 for each half.
    const int half = (orientation == Qt::Horizontal ? active->width() : active->height()) / 2;
    // The meta object gives the dock's actual class, so splitting an inspector dock opens another
    // inspector dock.
    QDockWidget* dock = manager->createDockWidget(*active->metaObject(), -1);
    if (!dock)
        return nullptr;
    // The order is needed: the new dock must be in the layout and visible before sizes can be
    // shared out between the two.
    manager->splitDockWidget(active, dock, orientation);
    dock->show();
    manager->resizeDocks({active, dock}, {half, half}, orientation);
    return dock;
}

} // namespace

void CVeltranoLifetimeManager::on_action_layoutSplitHorz_triggered()
{
    TLV_Common::CSmartReference guard(&m_ContextMenuObject);
    // Null covers both no active dock and a failed creation, and nothing is assigned then.
    if (QDockWidget* dock = splitActiveDock(m_DockManager, Qt::Horizontal))
        assignTargetToNewView(dock);
}

void CVeltranoLifetimeManager::on_action_layoutSplitVert_triggered()
{
    TLV_Common::CSmartReference guard(&m_ContextMenuObject);
    if (QDockWidget* dock = splitActiveDock(m_DockManager, Qt::Vertical))
        assignTargetToNewView(dock);
}

void CVeltranoLifetimeManager::on_action_layoutRemoveView_triggered()
{
    // The active dock is tested first, so with none active the command does nothing.
    if (m_DockManager && m_DockManager->getActiveDockWidget())
        m_DockManager->removeDockWidget(m_DockManager->getActiveDockWidget());
}

// Works in passes: close the old docks, create the new ones, place them, show them and give them
// targets, then share the width.
void CVeltranoLifetimeManager::on_action_layoutReset_triggered()
{
    TLV_Common::CSmartReference guard(&m_ContextMenuObject);
    if (!m_DockManager)
        return;
    // The old docks go first, so that the new ones are not arranged among them.
    m_DockManager->closeAllDockWidgets();
    QList<QDockWidget*> docks;
    // A class whose dock could not be created is left out, so the list may be shorter than the
    // choice and the code below goes by its actual size.
    for (const QMetaObject* dockClass : getLayoutResetDockClasses())
        if (QDockWidget* dock = m_DockManager->createDockWidget(*dockClass, -1))
            docks.append(dock);
    const auto area = Qt::DockWidgetArea(int(m_DockManager->getAllowedAreas()));
    // Two docks are set side by side, the first on the left. The first has to be placed before it
    // can be split. Any other number is simply added to the area one after another.
    if (docks.size() == 2) {
        m_DockManager->addDockWidget(area, docks.at(0));
        m_DockManager->splitDockWidget(docks.at(0), docks.at(1), Qt::Horizontal);
    } else {
        for (QDockWidget* dock : qAsConst(docks))
            m_DockManager->addDockWidget(area, dock);
    }
    // Runs only after all docks are placed, so no dock is shown at a passing position.
    for (QDockWidget* dock : qAsConst(docks)) {
        dock->show();
        assignTargetToNewView(dock);
    }
    // The size test also protects the function's access to the first two entries.
    if (docks.size() == 2)
        shareDocksWidth(m_DockManager, docks);
}

// A cancelled dialog returns an empty name and leaves both the layout and the remembered folder as
// they were.
void CVeltranoLifetimeManager::on_action_layoutLoad_triggered()
{
    if (!m_Environment)
        return;
    QString selected;
    const QString filters = layoutFilters(&selected);
    const QString fileName =
        QFileDialog::getOpenFileName(m_MainWindow, tr("Load Layout File"), m_Environment->getLayoutsPath(), filters,
                                     &selected, TLV_Common::CFileTypeManager::getDefaultFileDialogOptions());
    // A typed name the dialog let through is not passed on when it is missing.
    if (fileName.isEmpty() || !QFileInfo::exists(fileName) || !m_DockManager)
        return;
    m_DockManager->loadLayout(fileName);
    // The next load or save dialog starts in this folder, as both read the same path.
    m_Environment->setLayoutsPath(QFileInfo(fileName).absolutePath());
}

void CVeltranoLifetimeManager::on_action_layoutSave_triggered()
{
    if (!m_Environment)
        return;
    QString selected;
    const QString filters = layoutFilters(&selected);
    // Suggests a file name inside the remembered folder, so the user can accept the dialog at
    // once.
    const QString start = QDir(m_Environment->getLayoutsPath()).filePath(QStringLiteral("layout.lay3"));
    const QString fileName = QFileDialog::getSaveFileName(m_MainWindow, tr("Save Layout File"), start, filters,
                                                          &selected,
                                                          TLV_Common::CFileTypeManager::getDefaultFileDialogOptions());
    // Unlike loading, the file itself need not exist yet, but its folder must, because no folder
    // is created here.
    if (fileName.isEmpty() || !QFileInfo(fileName).absoluteDir().exists() || !m_DockManager)
        return;
    m_DockManager->saveLayout(fileName);
    m_Environment->setLayoutsPath(QFileInfo(fileName).absolutePath());
}

namespace {

// The docks of one class whose window title is the sending entry's text.
QList<QWidget*> docksNamedBySender(CViewManager* views, QObject* sender, const char* className, QAction** action)
{
    *action = qobject_cast<QAction*>(sender);
    // The action is already written for the caller at this point, so it is set even when the list
    // comes back empty. The sender is a parameter because a free function cannot call the
    // protected sender().
    QList<QWidget*> docks;
    if (!views || !*action)
        return docks;
    // Title and entry text must be equal to the letter. If two docks bear the same title, both are
    // returned and both get the node.
    for (QWidget* dock : views->getViewsByClassName(QLatin1String(className)))
        if (dock->windowTitle() == (*action)->text())
            docks.append(dock);
    return docks;
}

QWidget* dockView(QWidget* dock)
{
    // A widget that is not a view dock gives null, which the callers' casts pass through.
    auto* viewDock = qobject_cast<CDockWidgetView*>(dock);
    return viewDock ? viewDock->getView() : nullptr;
}

} // namespace

namespace {

// The action node, else the root node of the action controller.
TLV_CAL::CAbstractNode* showInTargetNode(const CVeltranoLifetimeManager& manager)
{
    if (TLV_CAL::CAbstractNode* node = manager.getActionNodeContext())
        return node;
    TLV_CAL::CAbstractSystemController* controller = manager.getActionControllerContext();
    return controller ? controller->getRootNode() : nullptr;
}

} // namespace

void CVeltranoLifetimeManager::on_action_nodeShowInInspector_triggered()
{
    TLV_Common::CSmartReference guard(&m_ContextMenuObject);
    TLV_CAL::CAbstractNode* node = showInTargetNode(*this);
    if (!node)
        return;
    QAction* action = nullptr;
    // A dock whose view does not implement IViewedNode is passed over without a message.
    for (QWidget* dock : docksNamedBySender(m_ViewManager, sender(), "CInspectorDockWidget", &action))
        if (auto* viewed = qobject_cast<IViewedNode*>(dockView(dock)))
            viewed->setViewedNode(node);
}

void CVeltranoLifetimeManager::on_action_nodeShowInNodeProperties_triggered()
{
    TLV_Common::CSmartReference guard(&m_ContextMenuObject);
    TLV_CAL::CAbstractNode* node = showInTargetNode(*this);
    if (!node)
        return;
    QAction* action = nullptr;
    const QList<QWidget*> docks = docksNamedBySender(m_ViewManager, sender(), "CNodePropertiesDockWidget", &action);
    // Needed here because the entry's data is read below; the inspector slot only walks the list,
    // which is empty without an action.
    if (!action)
        return;
    // The entry's data selects the mode: this one text asks for the device configuration, and
    // other data or none gives the ordinary properties.
    const bool deviceConfiguration = action->data().toString() == QLatin1String("showDeviceConfiguration");
    for (QWidget* dock : docks)
        if (auto* view = qobject_cast<CNodePropertiesViewWidget*>(dockView(dock)))
            view->setViewedNode(node, deviceConfiguration);
}

void CVeltranoLifetimeManager::on_action_nodeShowInVectorEditor_triggered()
{
    TLV_Common::CSmartReference guard(&m_ContextMenuObject);
    // Only the action node counts here. There is no fallback to the controller's root as in the
    // two slots above.
    TLV_CAL::CAbstractNode* node = getActionNodeContext();
    if (!node)
        return;
    QAction* action = nullptr;
    // The view is taken from the editor dock itself through viewWidget() and not through
    // dockView().
    for (QWidget* dock : docksNamedBySender(m_ViewManager, sender(), "CVectorEditorDockWidget", &action))
        if (auto* editor = qobject_cast<CVectorEditorDockWidget*>(dock))
            if (auto* viewed = qobject_cast<IViewedNode*>(static_cast<QWidget*>(editor->viewWidget())))
                viewed->setViewedNode(node);
}

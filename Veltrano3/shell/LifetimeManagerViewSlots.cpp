// Views coming and going: their own actions, and the signal-stream data a
// leaving vector editor showed.
#include "Veltrano3/shell/VeltranoLifetimeManager.h"

#include "TLV_CAL/controllers/AbstractSystemController.h"
#include "TLV_CAL/signalstreams/TssAbstractData.h"
#include "TLV_CAL/signalstreams/TssDataManager.h"
#include "Veltrano3/editor/VectorEditorViewWidget.h"
#include "Veltrano3/interfaces/ICustomUiPlugin.h"
#include "Veltrano3/mainwindow/MainWindow.h"
#include "Veltrano3/shell/ContextManager.h"
#include "Veltrano3/shell/VeltranoMessageHandler.h"

#include <QAction>

namespace {

// Custom-UI view kinds.
constexpr int CustomNavigatorView = 0;
constexpr int CustomMessageView = 1;
constexpr int CustomInspectorView = 5;

// Asks the custom-UI plug-in for the view's actions; what it throws is reported.
bool addCustomViewActions(QObject* manager, ICustomUiPlugin* customUi, int kind, QWidget* view)
{
    if (!customUi)
        return false;
    try {
        if (!customUi->hasCustomViewActions(kind))
            return false;
        customUi->addCustomViewActions(kind, view);
    } catch (...) {
        CVeltranoMessageHandler::instance()->appendException(
            manager, QStringLiteral("ICustomUiPlugin::addCustomViewActions()"));
    }
    // Reached after an exception too. The caller then treats the view as served and does not add
    // the default actions to a possibly half-filled one.
    return true;
}

} // namespace

// Chooses by the exact class name, so a subclass with its own meta-object gets nothing here. The
// view must not be null, as its meta-object is read at once.
void CVeltranoLifetimeManager::installViewActions(QWidget* view)
{
    const QByteArray className = view->metaObject()->className();
    if (className == "CNavigatorViewWidget") {
        installNavigatorViewActions();
        return;
    }
    if (!m_MainWindow || !m_MainWindow->getUi())
        return;
    if (className == "CMessageViewWidget") {
        QWidget* messageView = m_MainWindow->getMessageView();
        // An empty action list marks a view not yet equipped; without this test, a view added
        // again would get its actions twice.
        if (messageView && messageView->actions().isEmpty())
            addCustomViewActions(this, getCustomUiPlugin(), CustomMessageView, messageView);
    } else if (className == "CInspectorViewWidget") {
        if (view->actions().isEmpty())
            addCustomViewActions(this, getCustomUiPlugin(), CustomInspectorView, view);
    }
}

void CVeltranoLifetimeManager::installNavigatorViewActions()
{
    if (!m_MainWindow || !m_MainWindow->getUi())
        return;
    QWidget* navigator = m_MainWindow->getNavigatorView();
    // Any action already present ends the call, so neither the plug-in nor the default set is
    // added a second time.
    if (!navigator || !navigator->actions().isEmpty())
        return;
    if (addCustomViewActions(this, getCustomUiPlugin(), CustomNavigatorView, navigator))
        return;
    // Their shortcuts work while the navigator has the focus.
    for (const char* name : {"nodeRename", "nodeToggleSelection", "nodeDelete"}) {
        QAction* action = m_MainWindow->getAction(QLatin1String(name));
        if (!action)
            continue;
        // This changes the main window's own action object, not a copy. The shortcut then needs
        // the focus in a widget the action was added to, or in one of its children, hence the
        // addAction that follows.
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        navigator->addAction(action);
    }
}

// Does something only for a vector editor; null and other views fail the cast and return. The
// channels are those of the current controller context.
void CVeltranoLifetimeManager::clearSignalStreamSceneData(QWidget* view)
{
    auto* editor = qobject_cast<CVectorEditorViewWidget*>(view);
    if (!editor)
        return;
    TLV_CAL::CAbstractSystemController* controller =
        m_ContextManager ? m_ContextManager->getControllerContext() : nullptr;
    if (TLV_CAL::CTssDataManager* manager = controller ? controller->getTssDataManager() : nullptr) {
        for (const QString& channel : manager->getCartesianSampleChannels() + manager->getDigital16bitChannels()) {
            const unsigned int id = manager->channelId(channel);
            // Id 0 is treated as no channel, so no geometry is asked for it.
            if (id == 0)
                continue;
            if (TLV_CAL::CTssAbstractData* geometry = manager->getGeometry(id)) {
                // The reset is followed by an apply for each channel, in this order, so that what
                // is applied is the reset geometry.
                geometry->resetGeometry();
                geometry->applyGeometry();
            }
        }
    }
    // Runs also without a controller or data manager, so the editor's own scene data is cleared in
    // either case.
    editor->clearTssSceneData();
}

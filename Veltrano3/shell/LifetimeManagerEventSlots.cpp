// What the lifetime manager does when a context, a controller, an option, a
// dock, the message list or the undo stack changes: keeping the action
// states, the status bar and the controllers' settings in step.
#include "Veltrano3/shell/ActionSlotRunner.h"
#include "Veltrano3/shell/VeltranoLifetimeManager.h"

#include "TLV_CAL/controllers/AbstractSystemController.h"
#include "TLV_CAL/controllers/QorSystemController.h"
#include "TLV_CAL/controllers/SystemControllerList.h"
#include "TLV_CAL/nodes/AbstractNode.h"
#include "TLV_CAL/nodes/DeviceNode.h"
#include "TLV_CAL/nodes/VariableNode.h"
#include "TLV_CAL/resources/ControllerResourcesManager.h"
#include "TLV_Common/messages/MessageData.h"
#include "TLV_Common/options/BooleanOption.h"
#include "TLV_Common/options/IntegerOption.h"
#include "TLV_Common/options/PathListOption.h"
#include "TLV_Common/options/StringOption.h"
#include "Veltrano3/docks/DockManager.h"
#include "Veltrano3/mainwindow/MainWindow.h"
#include "Veltrano3/mainwindow/Toast.h"
#include "Veltrano3/shell/ContextManager.h"
#include "Veltrano3/shell/ProgramConstants.h"
#include "Veltrano3/shell/VeltranoEnvironment.h"
#include "Veltrano3/shell/VeltranoMessageHandler.h"
#include "Veltrano3/shell/VeltranoOptions.h"

#include <QAction>
#include <QUndoStack>

#include <exception>

using TLV_CAL::CAbstractNode;
using TLV_CAL::CAbstractSystemController;

namespace {

// No exception leaves a slot; it is reported under the slot's name.
using LifetimeManagerSlots::reported;

} // namespace

// Null stands for three cases alike: no context manager, no node context, or a context object that
// is not a node.
TLV_CAL::CAbstractNode* CVeltranoLifetimeManager::currentContextNode() const
{
    return qobject_cast<CAbstractNode*>(m_ContextManager ? m_ContextManager->getNodeContext() : nullptr);
}

// Meant to be called once: the connections are made without Qt::UniqueConnection, so a second call
// would run each slot twice per signal. A missing controller list or dock manager just leaves its
// own slots unconnected.
void CVeltranoLifetimeManager::connectEventSources()
{
    // Every controller of the list, not only the context controller, gets
    // the connect steps and the firmware check; queued, so that the slot
    // runs after the controller has finished its own state change.
    if (m_ControllerList)
        connect(m_ControllerList, &TLV_CAL::CSystemControllerList::connectionStateChanged, this,
                &CVeltranoLifetimeManager::process_systemControllerConnectionStateChanged, Qt::QueuedConnection);
    // These are ordinary connections, not queued ones, so within one thread the layout actions are
    // refreshed before the dock manager's emit returns.
    if (m_DockManager) {
        connect(m_DockManager, &CDockManager::activeDockWidgetChanged, this,
                &CVeltranoLifetimeManager::process_activeDockWidgetChanged);
        connect(m_DockManager, &CDockManager::dockWidgetCountChanged, this,
                &CVeltranoLifetimeManager::process_dockWidgetCountChanged);
        connect(m_DockManager, &CDockManager::dockWidgetStateChanged, this,
                &CVeltranoLifetimeManager::process_dockWidgetStateChanged);
        connect(m_DockManager, &CDockManager::layoutLoaded, this, &CVeltranoLifetimeManager::process_layoutLoaded);
    }
}

// ------------------------------------------------------------- contexts

void CVeltranoLifetimeManager::process_controllerContextChanged(CAbstractSystemController* current,
                                                                CAbstractSystemController*)
{
    // Moves the signal connections from the controller wired last to the new one, then refreshes
    // what depends on the controller. Old connections are cut before new ones are made, so being
    // given the same controller twice does not double them.
    reported(this, "process_controllerContextChanged", [&] {
        // The controller wired last, not the previous context as given: that
        // one may have been deleted since.
        if (CAbstractSystemController* previous = m_WiredContextController) {
            // Cuts everything this controller sends to the lifetime manager, including the lambdas
            // below, since they are connected with this as their context. The connection state
            // signal comes from the controller list and is not touched.
            disconnect(previous, nullptr, this, nullptr);
            if (m_MainWindow) {
                // Towards the main window just the two monitor signals are cut, by name, so that
                // other connections between the controller and the window stay.
                disconnect(previous, &CAbstractSystemController::cpuLoadChanged, m_MainWindow,
                           &CMainWindow::setStatusBarFirmwareCpuLoad);
                disconnect(previous, &CAbstractSystemController::memoryUsageChanged, m_MainWindow,
                           &CMainWindow::setStatusBarFirmwareMemory);
            }
        }
        // Stored even when null; the next change then has nothing to disconnect.
        m_WiredContextController = current;
        if (current) {
            if (m_MainWindow && current->getConnectionState() == TLV_CAL::Disconnected)
                m_MainWindow->updateJobCreationActions(current, nullptr);
            connect(current, &CAbstractSystemController::deviceActivationStateChanged, this,
                    &CVeltranoLifetimeManager::process_deviceActivationStateChanged);
            connect(current, &CAbstractSystemController::deviceErrorStateChanged, this,
                    &CVeltranoLifetimeManager::process_deviceErrorStateChanged);
            connect(current, &CAbstractSystemController::deviceManagedStateChanged, this,
                    &CVeltranoLifetimeManager::process_deviceManagedStateChanged);
            connect(current, &CAbstractSystemController::plcStateChanged, this,
                    &CVeltranoLifetimeManager::process_plcStateChanged);
            // The status bar names the controller: a new display mode or board name renames it.
            connect(current, &CAbstractSystemController::controllerNameChanged, this,
                    [this](CAbstractSystemController* renamed) { updateMainWindowStatusBarInfo(renamed); });
            // A change in whether the controller answers goes to the status bar as well; the bool
            // is dropped, as updateMainWindowStatusBarInfo() takes only the controller.
            connect(current, &CAbstractSystemController::answeringChanged, this,
                    [this](CAbstractSystemController* silent, bool) { updateMainWindowStatusBarInfo(silent); });
            if (m_MainWindow) {
                // Both monitor connections must exist before announceMonitors() is called below,
                // or the announced values would miss the status bar.
                connect(current, &CAbstractSystemController::cpuLoadChanged, m_MainWindow,
                        &CMainWindow::setStatusBarFirmwareCpuLoad);
                connect(current, &CAbstractSystemController::memoryUsageChanged, m_MainWindow,
                        &CMainWindow::setStatusBarFirmwareMemory);
                // A controller that connected before it became the context told
                // its values to nobody; the status bar would stay empty.
                current->announceMonitors();
            }
        }
        // Runs for a null controller too, so that losing the context also brings the actions and
        // the status bar up to date.
        updateFileActions();
        updateNodeActions(currentContextNode());
        updateDeviceActions(currentContextNode());
        updateControllerActions(current);
        updateControllerJobActions(current);
        updateMainWindowStatusBarInfo(current);
    });
}

void CVeltranoLifetimeManager::process_nodeContextChanged(QObject* current, QObject*)
{
    reported(this, "process_nodeContextChanged", [&] {
        // A context that is not a node becomes null, and the updates still run, so the actions
        // don't keep the state of the node left behind. The node comes from the signal's argument
        // here, not from currentContextNode().
        auto* node = qobject_cast<CAbstractNode*>(current);
        updateFileActions();
        updateEditClipboardActions();
        updateEditDeleteAction();
        updateEditTreeviewActions();
        updateJobCreationActions();
        updateNodeActions(node);
        updateDeviceActions(node);
    });
}

void CVeltranoLifetimeManager::process_messageContextChanged(TLV_Common::CAbstractMessage*,
                                                             TLV_Common::CAbstractMessage*)
{
    reported(this, "process_messageContextChanged", [&] { updateMessageActions(); });
}

void CVeltranoLifetimeManager::on_messageListCountChanged()
{
    updateMessageActions();
}

// ------------------------------------------------------------ controllers

void CVeltranoLifetimeManager::process_systemControllerAdded(CAbstractSystemController* controller)
{
    // Without options there is no display mode to hand on, so the controller keeps the one it has.
    // Controllers that are not Qor controllers fail the cast below and are skipped.
    if (!m_StandardOptions)
        return;
    if (auto* qor = qobject_cast<TLV_CAL::CQorSystemController*>(controller))
        qor->setNameDisplayMode(
            TLV_CAL::QorNameDisplayMode(m_StandardOptions->getGUIControllerNameDisplayMode()->getValue()));
}

// Treats each listed controller as if it had just been added. The arguments are ignored and the
// mode is read from the option again, so the option must already hold its new value when it
// signals.
void CVeltranoLifetimeManager::process_controllerNameDisplayModeChanged(QObject*, int, int)
{
    if (!m_ControllerList)
        return;
    for (int i = 0; i < m_ControllerList->count(); ++i)
        process_systemControllerAdded(m_ControllerList->at(i));
}

void CVeltranoLifetimeManager::process_systemControllerConnectionStateChanged(
    CAbstractSystemController* controller, TLV_CAL::SystemControllerConnectionState newState,
    TLV_CAL::SystemControllerConnectionState)
{
    // Sends the user's settings to a controller that has just connected, refreshes the actions if
    // it is the context controller, and last turns away firmware that is not supported.
    reported(this, "process_systemControllerConnectionStateChanged", [&] {
        // Delivered queued: the controller may have left the list meanwhile.
        if (!controller || !m_ControllerList || m_ControllerList->indexOf(controller) < 0)
            return;
        // newState is the state at the time of the signal; as the call is queued, the controller
        // may have moved on by now.
        if (newState == TLV_CAL::Connected) {
            if (m_StandardOptions) {
                controller->setPenPath(m_StandardOptions->getPensPath()->getValue());
                controller->setFontPath(m_StandardOptions->getFontsPath()->getValue());
                if (m_Environment)
                    controller->setBitmapPath(
                        m_Environment->getDefaultDataPath(CVeltranoEnvironment::RasterGraphics));
                TLV_CAL::CControllerResourcesManager::instance()->updateControllerTranslations(
                    controller, m_StandardOptions->getPreferencesLanguage()->getValue());
            }
            updateHelpFiles(controller);
            // The client time is only switched on here. With the option off the controller is left
            // as it is; switching off goes through
            // process_preferencesUseClientTime_valueChanged().
            if (m_StandardOptions && m_StandardOptions->getPreferencesClientTime()->getValue())
                controller->setUseClientTime(true);
        } else if (newState == TLV_CAL::Disconnecting) {
            TLV_CAL::CControllerResourcesManager::instance()->updateControllerTranslations(controller, QString());
        }
        // Actions and status bar show the context controller alone. Any other controller gets its
        // settings above but changes nothing in the window.
        if (m_ContextManager && controller == m_ContextManager->getControllerContext()) {
            updateFileActions();
            updateDeviceActions(currentContextNode());
            updateControllerActions(controller);
            updateControllerJobActions(controller);
            updateMainWindowStatusBarInfo(controller);
        }
        if (newState != TLV_CAL::Connected)
            return;
        // A controller without this variable can't be checked: the slot ends and the connection
        // stays open.
        auto* buildName = qobject_cast<TLV_CAL::CVariableNode*>(
            controller->getNode(QStringLiteral("stat.firmware.BuildName")));
        if (!buildName)
            return;
        const QString firmware = buildName->getValueAsString();
        // A plain prefix test: "fw-2.7" goes on to the disconnect, while "fw-3.1" returns here and
        // stays connected.
        if (!firmware.startsWith(QLatin1String("fw-2")))
            return;
        // The name was read into a local string beforehand, so the message below doesn't have to
        // ask the node again after the disconnect.
        controller->disconnectDevice(false);
        CVeltranoMessageHandler::instance()->appendMessage(
            VT_UnsupportedFirmware, this, QStringLiteral("process_systemControllerConnectionStateChanged"),
            QStringLiteral("CONTROLLER"), controller->getFriendlyHardwareId(), QStringLiteral("FIRMWARE"), firmware);
    });
}

void CVeltranoLifetimeManager::process_deviceActivationStateChanged(CAbstractSystemController*,
                                                                    TLV_CAL::CDeviceNode* device,
                                                                    TLV_DEVICE_ACTIVATION_STATE,
                                                                    TLV_DEVICE_ACTIVATION_STATE)
{
    // All three device signals end in the same check and update. The controller parameter is
    // unnamed and unused there, so null will do.
    process_deviceManagedStateChanged(nullptr, device);
}

void CVeltranoLifetimeManager::process_deviceErrorStateChanged(CAbstractSystemController*,
                                                               TLV_CAL::CDeviceNode* device, TLV_DEVICE_ERROR_STATE,
                                                               TLV_DEVICE_ERROR_STATE)
{
    process_deviceManagedStateChanged(nullptr, device);
}

void CVeltranoLifetimeManager::process_deviceManagedStateChanged(CAbstractSystemController*,
                                                                 TLV_CAL::CDeviceNode* device)
{
    // The device actions describe the current node, so a change in any other device is ignored. It
    // is found by comparing pointers.
    if (device && m_ContextManager && m_ContextManager->getNodeContext() == device)
        updateDeviceActions(device);
}

void CVeltranoLifetimeManager::process_plcStateChanged(CAbstractSystemController* controller)
{
    // Protects the actions from a controller that is not the context controller: updating with it
    // would show its state in place of the current one.
    if (!controller || !m_ContextManager || controller != m_ContextManager->getControllerContext())
        return;
    updateControllerActions(controller);
    updateControllerJobActions(controller);
}

// ---------------------------------------------------------------- options

void CVeltranoLifetimeManager::process_preferencesUseClientTime_valueChanged(QObject*, bool newValue, bool)
{
    if (!m_ControllerList)
        return;
    // Every controller in the list gets the new value, whether it is connected or not, and both
    // switching on and switching off are passed on.
    for (int i = 0; i < m_ControllerList->count(); ++i)
        if (CAbstractSystemController* controller = m_ControllerList->at(i))
            controller->setUseClientTime(newValue);
}

void CVeltranoLifetimeManager::process_MessageListFocusLast_valueChanged(QObject*, bool newValue, bool)
{
    if (!m_StandardOptions || !m_MainWindow)
        return;
    // setChecked() emits toggled() but not triggered(), so a slot on triggered() does not run and
    // can't write the option back.
    if (QAction* focusLast = m_MainWindow->getAction(QStringLiteral("messageFocusLast")))
        focusLast->setChecked(newValue);
}

void CVeltranoLifetimeManager::process_MessageListViewMode_valueChanged(QObject*, int newValue, int)
{
    if (!m_StandardOptions || !m_MainWindow)
        return;
    QAction* list = m_MainWindow->getAction(QStringLiteral("messageShowList"));
    QAction* details = m_MainWindow->getAction(QStringLiteral("messageShowDetails"));
    // The two actions are changed as a pair; if one is missing, the other is left alone too.
    if (!list || !details)
        return;
    // Value 1 shows the details, any other value the list. With 1, the list action is unchecked
    // and enabled, the details action checked and disabled. Disabling the action of the mode on
    // display keeps a click from unchecking it.
    const bool detailsShown = newValue == 1;
    list->setChecked(!detailsShown);
    list->setEnabled(detailsShown);
    details->setChecked(detailsShown);
    details->setEnabled(!detailsShown);
}

// ------------------------------------------------- docks, clipboard, undo

void CVeltranoLifetimeManager::process_activeDockWidgetChanged(QDockWidget*)
{
    // The dock given is not needed: this slot and the two after it lead to the same update, which
    // takes no argument.
    updateLayoutActions();
}

void CVeltranoLifetimeManager::process_dockWidgetCountChanged(int)
{
    updateLayoutActions();
}

void CVeltranoLifetimeManager::process_dockWidgetStateChanged(QDockWidget*)
{
    updateLayoutActions();
}

void CVeltranoLifetimeManager::process_layoutLoaded()
{
}

void CVeltranoLifetimeManager::process_clipboardDataChanged()
{
    updateEditClipboardActions();
}

// Keeps the texts of the undo and redo actions right when a command changes its text while it is
// on the stack. A command that is neither the next to undo nor the next to redo changes neither
// text.
void CVeltranoLifetimeManager::process_undoCommandTextChanged(QUndoCommand* command)
{
    if (!m_UndoStack || !m_MainWindow || !command)
        return;
    // The index points at the command that redo would run; undo takes the one before. With three
    // commands and index 2, command(2) belongs to redo and command(1) to undo. At index 3
    // command(3) is null, which can't equal the command tested above, so the redo text stays.
    const int index = m_UndoStack->index();
    if (m_UndoStack->command(index) == command && m_MainWindow->getRedoAction())
        m_MainWindow->getRedoAction()->setText(m_UndoStack->redoText());
    // At index 0 there is nothing to undo, and index - 1 would be negative.
    if (index > 0 && m_UndoStack->command(index - 1) == command && m_MainWindow->getUndoAction())
        m_MainWindow->getUndoAction()->setText(m_UndoStack->undoText());
}

// --------------------------------------------------------------- messages

void CVeltranoLifetimeManager::on_newMessageReceived(TLV_Common::CAbstractMessage* message)
{
    // Messages of another class give null here and lead to no toast.
    auto* data = qobject_cast<TLV_Common::CMessageData*>(message);
    // Severity 3 alone raises a toast; messages with any other value are passed over here.
    if (!data || data->getSeverityId() != 3)
        return;
    QString text = data->getCaption();
    // The first text that is not empty wins, in the order caption, cause, symbolic name. With no
    // caption and the cause "No link", the toast reads "No link".
    if (text.isEmpty())
        text = data->getCause();
    if (text.isEmpty())
        text = data->getSymbolicName();
    CToast::showErrorToast(text);
}

// The lifetime manager's slots for the commands on controllers and devices.
#include "Veltrano3/shell/VeltranoLifetimeManager.h"

#include "TLV_CAL/controllers/AbstractSystemController.h"
#include "TLV_CAL/controllers/QorSystemController.h"
#include "TLV_CAL/controllers/SystemControllerList.h"
#include "TLV_CAL/nodes/AbstractNode.h"
#include "Veltrano3/shell/OperationToast.h"
#include "TLV_CAL/nodes/DeviceNode.h"
#include "TLV_Common/helpers/SmartReference.h"
#include "TLV_Common/options/IntegerOption.h"
#include "Veltrano3/dialogs/IpParameterDialog.h"
#include "Veltrano3/maintenance/WebServicesView.h"
#include "Veltrano3/mainwindow/MainWindow.h"
#include "Veltrano3/navigator/NewDeviceDialog.h"
#include "Veltrano3/shell/ContextManager.h"
#include "Veltrano3/shell/ProgramConstants.h"
#include "Veltrano3/shell/VeltranoMessageHandler.h"
#include "Veltrano3/shell/VeltranoOptions.h"
#include "Veltrano3/wizard/DistortionWizard.h"
#include "Veltrano3/wizard/viewer/ScanfieldCorrectionViewer.h"

#include <QAction>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QSpinBox>
#include <QToolBar>
#include <QUrl>

#include <memory>
#include <utility>

using TLV_CAL::CAbstractSystemController;
using TLV_CAL::CDeviceNode;

namespace {

// One constant feeds both the saved port option and the controller identifier built in the add
// slot, so the two can't differ.
const int g_ControllerPort = 1610;

// Builds the place text for messages: "on_action_controllerOpenSmbPath_triggered" becomes
// "CVeltranoLifetimeManager::on_action_controllerOpenSmbPath_triggered()". The name is passed by
// hand, so a renamed slot needs its string changed as well.
QString actionPlace(const char* method)
{
    return QStringLiteral("CVeltranoLifetimeManager::%1()").arg(QLatin1String(method));
}

// A null controller is in no state, so the result is false whatever state is asked for. The slots
// rely on this: after a true result they use the pointer without a null test of their own.
bool isState(CAbstractSystemController* controller, TLV_CAL::SystemControllerConnectionState state)
{
    return controller && controller->getConnectionState() == state;
}

// The web services, web interface and file share exist on Qor controllers only.
TLV_CAL::CQorSystemController* qorController(CAbstractSystemController* controller)
{
    // Both the reported type and the class must fit. A null, a controller of another type or a
    // failed cast all give null, which the callers take as "nothing to do".
    if (!controller || controller->getControllerType() != TLV_CAL::SystemControllerTypeQor)
        return nullptr;
    return qobject_cast<TLV_CAL::CQorSystemController*>(controller);
}

} // namespace

// Finds the controller a command works on. The object under the context menu wins; if it is null
// or not a controller, for example because the menu was opened on a node, the controller context
// of the context manager is used. The result can be null when there is no context manager or no
// context.
CAbstractSystemController* CVeltranoLifetimeManager::getActionControllerContext() const
{
    if (auto* controller = qobject_cast<CAbstractSystemController*>(m_ContextMenuObject))
        return controller;
    return m_ContextManager ? m_ContextManager->getControllerContext() : nullptr;
}

// Same order of choice as for the controller, but for nodes. A menu opened on a controller fails
// the first cast, so the current node context becomes the target.
TLV_CAL::CAbstractNode* CVeltranoLifetimeManager::getActionNodeContext() const
{
    if (auto* node = qobject_cast<TLV_CAL::CAbstractNode*>(m_ContextMenuObject))
        return node;
    return m_ContextManager ? qobject_cast<TLV_CAL::CAbstractNode*>(m_ContextManager->getNodeContext()) : nullptr;
}

// Remembers what the menu was opened on and then picks the function that shows the menu. The
// target has to be stored first, because the action slots later ask getActionControllerContext()
// and getActionNodeContext(), which look at m_ContextMenuObject before the current context.
void CVeltranoLifetimeManager::process_requestContextMenu(QObject* sender, QObject* contextObject, QPoint position)
{
    m_ContextMenuObject = contextObject;
    auto* node = qobject_cast<TLV_CAL::CAbstractNode*>(contextObject);
    // An object that is not a node resets the handle to the invalid value, so no handle of an
    // earlier menu is left over. Object and handle are stored even when the sender is null and no
    // menu appears.
    m_ContextMenuNodeHandle = node ? node->getNodeHandle() : TLV_INVALID_HANDLE_VALUE;
    if (!sender)
        return;
    using MenuOperation = void (CVeltranoLifetimeManager::*)(QObject*, QObject*, QPoint);
    MenuOperation operation = nullptr;
    // These two views are recognised by pointer, which needs the main window; without it the
    // sender falls through to the comparison by class name.
    if (m_MainWindow && sender == m_MainWindow->getNavigatorView()) {
        operation = &CVeltranoLifetimeManager::showContextMenuForNavigator;
    } else if (m_MainWindow && sender == m_MainWindow->getMessageView()) {
        operation = &CVeltranoLifetimeManager::showContextMenuForMessageView;
    } else {
        // The other views are told apart by their class.
        static const std::pair<const char*, MenuOperation> byClass[] = {
            {"CJobControlViewWidget", &CVeltranoLifetimeManager::showContextMenuForJobControlView},
            {"CVectorEditorViewWidget", &CVeltranoLifetimeManager::showContextMenuForVectorEditorView},
            {"CNodePropertiesViewWidget", &CVeltranoLifetimeManager::showContextMenuForNodePropertiesView},
            {"CInspectorViewWidget", &CVeltranoLifetimeManager::showContextMenuForInspectorView},
            {"CUiFileContainerViewWidget", &CVeltranoLifetimeManager::showContextMenuForUiFileContainer}};
        // className() gives the name of the most derived class with its own meta-object. The
        // comparison is exact, so a renamed view, or a subclass with its own Q_OBJECT, must be
        // entered in the table or it gets no menu.
        const char* className = sender->metaObject()->className();
        for (const auto& [name, candidate] : byClass)
            if (qstrcmp(className, name) == 0)
                operation = candidate;
    }
    // A sender that matched nothing leaves the pointer null: the target stays stored, but no menu
    // is shown.
    if (operation)
        (this->*operation)(sender, contextObject, position);
}

// Asks for an IP address, starting from the one saved last, saves the accepted one and adds a
// controller for it unless the list already has that identifier.
void CVeltranoLifetimeManager::on_action_controllerAdd_triggered()
{
    TLV_Common::CSmartReference guard(&m_ContextMenuObject);
    if (!m_StandardOptions || !m_ControllerList)
        return;
    // Options and spin boxes are paired by index, so this array and the one of the boxes must keep
    // the same order, from part 1 to part 4.
    TLV_Common::CIntegerOption* const parts[] = {
        m_StandardOptions->getIPConnectionDialogAddressPart1(), m_StandardOptions->getIPConnectionDialogAddressPart2(),
        m_StandardOptions->getIPConnectionDialogAddressPart3(), m_StandardOptions->getIPConnectionDialogAddressPart4()};
    // The main window is the dialog's parent, but the unique_ptr deletes the dialog on every
    // return path; otherwise each use would leave one more hidden child until the window goes.
    const std::unique_ptr<IpParameterDialog> dialog(new IpParameterDialog(m_MainWindow));
    QSpinBox* const boxes[] = {dialog->spn_IpPart1, dialog->spn_IpPart2, dialog->spn_IpPart3, dialog->spn_IpPart4};
    for (int i = 0; i < 4; ++i)
        boxes[i]->setValue(parts[i]->getValue());
    // Cancelling returns before the options are written, so the previously saved address survives.
    if (dialog->exec() != QDialog::Accepted)
        return;
    for (int i = 0; i < 4; ++i)
        parts[i]->setValue(boxes[i]->value());
    // The port is not read from the dialog but is the fixed one; it is saved next to the address
    // parts.
    m_StandardOptions->getIPConnectionDialogPort()->setValue(g_ControllerPort);
    // The chained arg() calls fill %1 to %5 in turn, lowest marker first. The inserted values are
    // plain numbers, so none of them can bring in a new marker.
    const QString identifier = QStringLiteral("QOR#%1.%2.%3.%4:%5")
                                   .arg(boxes[0]->value())
                                   .arg(boxes[1]->value())
                                   .arg(boxes[2]->value())
                                   .arg(boxes[3]->value())
                                   .arg(g_ControllerPort);
    // A negative index means the identifier is not in the list yet. For a known one nothing is
    // added, although the options above have been updated already.
    if (m_ControllerList->indexOf(identifier) < 0)
        m_ControllerList->add(identifier);
}

void CVeltranoLifetimeManager::on_action_controllerConnect_triggered()
{
    TLV_Common::CSmartReference guard(&m_ContextMenuObject);
    CAbstractSystemController* controller = getActionControllerContext();
    // Only a fully disconnected controller is told to connect; one that is connected or still
    // disconnecting ignores the command.
    if (isState(controller, TLV_CAL::Disconnected))
        controller->connectDevice(false);
}

void CVeltranoLifetimeManager::on_action_controllerDisconnect_triggered()
{
    TLV_Common::CSmartReference guard(&m_ContextMenuObject);
    CAbstractSystemController* controller = getActionControllerContext();
    if (!isState(controller, TLV_CAL::Connected))
        return;
    // The clearing slot has to run before the disconnect, while the controller is still connected.
    // The controller was looked up before this call, and the same pointer is used afterwards.
    on_action_veClearTssData_triggered();
    controller->disconnectDevice(false);
}

void CVeltranoLifetimeManager::on_action_controllerRemove_triggered()
{
    TLV_Common::CSmartReference guard(&m_ContextMenuObject);
    CAbstractSystemController* controller = getActionControllerContext();
    // A controller has to be disconnected before it can leave the list; in any other state the
    // command does nothing.
    if (m_ControllerList && isState(controller, TLV_CAL::Disconnected))
        m_ControllerList->remove(controller);
}

void CVeltranoLifetimeManager::on_action_controllerSaveConfiguration_triggered()
{
    TLV_Common::CSmartReference guard(&m_ContextMenuObject);
    CAbstractSystemController* controller = getActionControllerContext();
    // The save is started while the arguments are evaluated, and its result goes to
    // toastWhenSucceeded() along with the controller and the finished text.
    if (isState(controller, TLV_CAL::Connected))
        toastWhenSucceeded(controller, controller->saveConfiguration(),
                           tr("The device configuration and the default pen were saved to %1.").arg(controller->getName()));
}

void CVeltranoLifetimeManager::on_action_controllerJobStart_triggered()
{
    TLV_Common::CSmartReference guard(&m_ContextMenuObject);
    CAbstractSystemController* controller = getActionControllerContext();
    // The connection is the one condition tested here and in the abort slot.
    if (isState(controller, TLV_CAL::Connected))
        controller->startJob();
}

void CVeltranoLifetimeManager::on_action_controllerJobAbort_triggered()
{
    TLV_Common::CSmartReference guard(&m_ContextMenuObject);
    CAbstractSystemController* controller = getActionControllerContext();
    if (isState(controller, TLV_CAL::Connected))
        controller->abortJob();
}

void CVeltranoLifetimeManager::on_action_controllerOpenWebservices_triggered()
{
    TLV_Common::CSmartReference guard(&m_ContextMenuObject);
    TLV_CAL::CQorSystemController* controller = qorController(getActionControllerContext());
    if (!controller)
        return;
    // The view has no parent and show() returns at once, so nothing here owns it: WA_DeleteOnClose
    // frees it when it is closed. Application modality blocks the other windows meanwhile, without
    // a nested event loop as exec() would run. The connection state is not tested, so a
    // disconnected Qor controller gets the view too.
    auto* view = new CWebServicesView(nullptr, controller);
    view->setAttribute(Qt::WA_DeleteOnClose);
    view->setWindowModality(Qt::ApplicationModal);
    view->show();
}

void CVeltranoLifetimeManager::on_action_controllerOpenWebInterface_triggered()
{
    TLV_Common::CSmartReference guard(&m_ContextMenuObject);
    TLV_CAL::CQorSystemController* controller = qorController(getActionControllerContext());
    if (!controller)
        return;
    // A false result means the desktop did not take the request, and that is what gets reported.
    // True says only that the URL was handed over, not that the page loaded.
    if (!QDesktopServices::openUrl(QUrl(QStringLiteral("http://") + controller->getIpAddressString())))
        CVeltranoMessageHandler::instance()->appendMessage(
            VT_APIFunctionCallFailed, this,
            QStringLiteral("CVeltranoLifetimeManager::on_action_controllerOpenWebInterface_triggered"),
            QStringLiteral("NAME"), QStringLiteral("QDesktopServices::openUrl"));
}

void CVeltranoLifetimeManager::on_action_controllerOpenSmbPath_triggered()
{
    TLV_Common::CSmartReference guard(&m_ContextMenuObject);
    TLV_CAL::CQorSystemController* controller = qorController(getActionControllerContext());
    if (!controller)
        return;
    // Linux file managers resolve a network share as smb://, not as file://host.
    const QString address = controller->getIpAddressString();
    if (QDesktopServices::openUrl(QUrl(QStringLiteral("smb://%1/").arg(address))))
        return;
    // The action is looked up just for its text, which names the operation in the message. Without
    // a main window or such an action the text stays empty and the message is still sent.
    QAction* action = m_MainWindow ? m_MainWindow->getAction(QStringLiteral("controllerOpenSmbPath")) : nullptr;
    CVeltranoMessageHandler::instance()->appendMessage(
        VT_OperationFailed, controller, actionPlace("on_action_controllerOpenSmbPath_triggered"),
        QStringLiteral("OPERATION"), action ? action->text() : QString(), QStringLiteral("CAUSE"),
        QStringLiteral("It seems to be that the contorller \"%1\" currently does not support this operation.")
            .arg(address));
}

void CVeltranoLifetimeManager::on_action_controllerViewScanfieldCorrection_triggered()
{
    TLV_Common::CSmartReference guard(&m_ContextMenuObject);
    CAbstractSystemController* controller = getActionControllerContext();
    if (!isState(controller, TLV_CAL::Connected))
        return;
    // The feature decides, not the connection alone: a connected controller without
    // "CorrectionGrid" gets the message below instead of the viewer.
    if (controller->hasFeature(QStringLiteral("CorrectionGrid"))) {
        // exec() blocks this slot until the viewer is closed; the unique_ptr then deletes it,
        // although the main window is its parent.
        const std::unique_ptr<CScanfieldCorrectionViewer> viewer(new CScanfieldCorrectionViewer(m_MainWindow, controller));
        viewer->setModal(true);
        viewer->exec();
        return;
    }
    QAction* action = m_MainWindow ? m_MainWindow->getAction(QStringLiteral("controllerViewScanfieldCorrection")) : nullptr;
    CVeltranoMessageHandler::instance()->appendMessage(
        VT_OperationFailed, nullptr, actionPlace("on_action_controllerViewScanfieldCorrection_triggered"),
        QStringLiteral("OPERATION"), action ? action->text() : QString(), QStringLiteral("CAUSE"),
        QStringLiteral("The firmware you are currently using does not support this operation."),
        QStringLiteral("REMEDY"), QStringLiteral("Upgrade your firmware to a more up to date version and try again."));
}

namespace {

// What the open correction wizard blocks: the job-control dock and the
// "Job" and "Create" tool bars, each when present.
void enableJobControls(CMainWindow* window, bool enable)
{
    if (!window)
        return;
    if (QWidget* dock = window->getJobControlDockWidget())
        dock->setEnabled(enable);
    // The bars are found by their window title, so these texts must be translated in the same
    // context as the titles themselves. A bar whose title differs from both is left as it is.
    const QString titles[] = {QCoreApplication::translate("FMainWindow", "Job"),
                              QCoreApplication::translate("FMainWindow", "Create")};
    for (QToolBar* bar : window->findChildren<QToolBar*>()) {
        for (const QString& title : titles) {
            if (bar->windowTitle() == title)
                bar->setEnabled(enable);
        }
    }
}

} // namespace

// Keeps at most one correction wizard, held in m_CorrectionWizard. None yet: it is created and
// shown. Already visible for this controller: it is raised. Registered for another controller, or
// a wizard of another class: the command does nothing.
void CVeltranoLifetimeManager::on_action_controllerManageScanfieldCorrection_triggered()
{
    TLV_Common::CSmartReference guard(&m_ContextMenuObject);
    CAbstractSystemController* controller = getActionControllerContext();
    if (!isState(controller, TLV_CAL::Connected))
        return;
    auto* wizard = qobject_cast<CDistortionWizard*>(m_CorrectionWizard.data());
    if (m_CorrectionWizard && (!wizard || wizard->getController() != controller))
        return;
    if (!wizard) {
        wizard = new CDistortionWizard(controller, m_MainWindow);
        m_CorrectionWizard = wizard;
        // The unlocking hangs on the destruction of the wizard, so it happens however the wizard
        // goes away. The overload has to be named because the slot exists with and without an
        // argument.
        connect(wizard, &QObject::destroyed, this,
                qOverload<QObject*>(&CVeltranoLifetimeManager::onDistortionWizardDestroyed));
        wizard->setAttribute(Qt::WA_DeleteOnClose);
        // Finish, Cancel and Escape only hide a dialog: the wizard goes then
        // too, or the job controls and the correction viewer stay locked.
        connect(wizard, &QDialog::finished, wizard, &QObject::deleteLater);
        // The wizard leaves the main window usable, which is why the job controls are disabled
        // separately below.
        wizard->setModal(false);
    }
    if (wizard->isVisible()) {
        wizard->raise();
        return;
    }
    wizard->show();
    // Counterpart of the call in onDistortionWizardDestroyed(), which enables the same controls
    // again.
    enableJobControls(m_MainWindow, false);
}

void CVeltranoLifetimeManager::onDistortionWizardDestroyed()
{
    // Cleared first, so that the action update at the end runs with no wizard registered.
    m_CorrectionWizard = nullptr;
    enableJobControls(m_MainWindow, true);
    // The controller's actions rested while the wizard was open.
    updateControllerActions(m_ContextManager ? m_ContextManager->getControllerContext() : nullptr);
}

// The destroyed signal comes from the QObject destructor, when the wizard part of the object is
// already gone. The pointer must not be used as a wizard any more and is ignored.
void CVeltranoLifetimeManager::onDistortionWizardDestroyed(QObject* obj)
{
    Q_UNUSED(obj)
    onDistortionWizardDestroyed();
}

namespace {

// The device of the node target with its owner, or null.
CDeviceNode* targetDevice(TLV_CAL::CAbstractNode* node)
{
    // A null node or one of another class fails the cast. The owner is tested here because the
    // slots call getOwner()-> on the result without testing it again.
    auto* device = qobject_cast<CDeviceNode*>(node);
    return device && device->getOwner() && device->isDeviceNode() ? device : nullptr;
}

} // namespace

void CVeltranoLifetimeManager::on_action_deviceActivate_triggered()
{
    TLV_Common::CSmartReference guard(&m_ContextMenuObject);
    CDeviceNode* device = targetDevice(getActionNodeContext());
    // An already active device is left alone, so repeating the command sends nothing to the
    // controller; the deactivate slot mirrors this.
    if (device && device->canBeModified() && !device->isActive())
        device->getOwner()->activateDevice(device);
}

void CVeltranoLifetimeManager::on_action_deviceDeactivate_triggered()
{
    TLV_Common::CSmartReference guard(&m_ContextMenuObject);
    CDeviceNode* device = targetDevice(getActionNodeContext());
    if (device && device->canBeModified() && device->isActive())
        device->getOwner()->deactivateDevice(device);
}

void CVeltranoLifetimeManager::on_action_deviceToggleActivationState_triggered()
{
    TLV_Common::CSmartReference guard(&m_ContextMenuObject);
    TLV_CAL::CAbstractNode* node = getActionNodeContext();
    if (!node || !node->getOwner())
        return;
    CDeviceNode* device = targetDevice(node);
    if (device && device->canBeModified() && device->isActive())
        node->getOwner()->deactivateDevice(device);
    else
        node->getOwner()->activateDevice(device);
}

void CVeltranoLifetimeManager::on_action_deviceReset_triggered()
{
    TLV_Common::CSmartReference guard(&m_ContextMenuObject);
    CDeviceNode* device = targetDevice(getActionNodeContext());
    // Reset needs an active device, and canBeResetted() takes the place of canBeModified() here.
    if (device && device->canBeResetted() && device->isActive())
        device->getOwner()->resetDevice(device);
}

void CVeltranoLifetimeManager::on_action_deviceSetManaged_triggered()
{
    TLV_Common::CSmartReference guard(&m_ContextMenuObject);
    CDeviceNode* device = targetDevice(getActionNodeContext());
    // Unlike activation, changing the managed state does not ask canBeModified(); the present
    // state is the one thing tested.
    if (device && !device->isManaged())
        device->getOwner()->setDeviceManaged(device);
}

void CVeltranoLifetimeManager::on_action_deviceSetUnmanaged_triggered()
{
    TLV_Common::CSmartReference guard(&m_ContextMenuObject);
    CDeviceNode* device = targetDevice(getActionNodeContext());
    if (device && device->isManaged())
        device->getOwner()->setDeviceUnmanaged(device);
}

void CVeltranoLifetimeManager::on_action_deviceToggleManagedState_triggered()
{
    TLV_Common::CSmartReference guard(&m_ContextMenuObject);
    TLV_CAL::CAbstractNode* node = getActionNodeContext();
    if (!node || !node->getOwner())
        return;
    CDeviceNode* device = targetDevice(node);
    if (device && device->isManaged())
        node->getOwner()->setDeviceUnmanaged(device);
    else
        node->getOwner()->setDeviceManaged(device);
}

void CVeltranoLifetimeManager::on_action_deviceDelete_triggered()
{
    TLV_Common::CSmartReference guard(&m_ContextMenuObject);
    CDeviceNode* device = targetDevice(getActionNodeContext());
    // The node decides through canBeDeleted(); the deletion itself goes through the owning
    // controller.
    if (device && device->canBeDeleted())
        device->getOwner()->deleteDeviceNode(device);
}

void CVeltranoLifetimeManager::on_action_deviceCreate_triggered()
{
    TLV_Common::CSmartReference guard(&m_ContextMenuObject);
    TLV_CAL::CAbstractNode* node = getActionNodeContext();
    // The owner of the target node comes before the context controller. A node without an owner
    // gives null and ends the slot below; the context controller is used only when there is no
    // node at all.
    CAbstractSystemController* controller =
        node ? node->getOwner() : (m_ContextManager ? m_ContextManager->getControllerContext() : nullptr);
    if (!isState(controller, TLV_CAL::Connected))
        return;
    // Read from the connected controller before the dialog opens, as the dialog offers the device
    // types from this map.
    const QMap<QString, QStringList> categories = controller->getDeviceCategories();
    const std::unique_ptr<CNewDeviceDialog> dialog(new CNewDeviceDialog(m_MainWindow));
    dialog->setModal(true);
    dialog->setController(controller);
    dialog->setDeviceCategories(categories);
    if (dialog->exec() != QDialog::Accepted)
        return;
    const QString type = dialog->getDeviceType();
    const QString name = dialog->getDeviceName();
    // Accepting the dialog is not enough: with an empty type or name no device is created and no
    // message is given.
    if (type.isEmpty() || name.isEmpty())
        return;
    // The returned operation number goes out with the signal, so that receivers can tell this
    // operation from others. The "Dev" node is given as the place of the change, or the invalid
    // handle if the controller has none.
    const uint operation = controller->createDeviceNode(type, name);
    TLV_CAL::CAbstractNode* dev = controller->getSubNode_Dev();
    emit loadFileOperationStarted(controller, operation, dev ? dev->getNodeHandle() : TLV_INVALID_HANDLE_VALUE);
}

/*
 * Shows one node of a controller on a page of a stack: an editor form loaded from a UI file, a
 * page for a container node, the controller page or an empty page. Context changes, drops,
 * reconnections and restored layouts all end in setViewedNode(), which picks the page, fills it,
 * switches the stack and tells listeners. The viewed node can vanish with its controller, so its
 * path and the controller's id are kept beside the pointer and serve to find it again. The lock
 * decides whether the view follows the node context or keeps its node. Option changes and form
 * loads lead to applySettings(), which adapts the widgets inside the form.
 */
#include "Veltrano3/views/NodePropertiesViewWidget.h"

#include "TLV_CAL/controllers/AbstractSystemController.h"
#include "TLV_CAL/controllers/QorSystemController.h"
#include "TLV_CAL/controllers/SystemControllerList.h"
#include "TLV_CAL/nodes/AbstractNode.h"
#include "TLV_CAL/nodes/DeviceNode.h"
#include "TLV_CAL/resources/ControllerResourcesManager.h"
#include "TLV_Common/options/BooleanOption.h"
#include "TLV_Common/options/FloatOption.h"
#include "TLV_Common/options/FontOption.h"
#include "Veltrano3/maintenance/ControllerRootNodeWidget.h"
#include "Veltrano3/mainwindow/Toast.h"
#include "Veltrano3/shell/ContextManager.h"
#include "Veltrano3/shell/ProgramConstants.h"
#include "Veltrano3/shell/VeltranoLifetimeManager.h"
#include "Veltrano3/shell/VeltranoMessageHandler.h"
#include "Veltrano3/shell/VeltranoOptions.h"
#include "Veltrano3/views/DeviceRootNodeWidget.h"
#include "Veltrano3/views/IgnoreWheelEventFilter.h"
#include "Veltrano3/views/JobRootNodeWidget.h"
#include "Veltrano3/views/PensRootNodeWidget.h"
#include "Veltrano3/views/UiFileContainerViewWidget.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDataStream>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QEvent>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFrame>
#include <QLabel>
#include <QVBoxLayout>
#include <QGridLayout>
#include <QLayout>
#include <QMimeData>
#include <QScrollArea>
#include <QStackedWidget>

using TLV_CAL::CAbstractNode;
using TLV_CAL::CAbstractSystemController;
using TLV_CAL::CControllerResourcesManager;
using TLV_CAL::CDeviceNode;
using Manager = CVeltranoLifetimeManager;

namespace {

CAbstractSystemController* ownerOf(CAbstractNode* node)
{
    return node ? node->getOwner() : nullptr;
}

bool formExists(const QString& file)
{
    return !file.isEmpty() && QFileInfo::exists(file);
}

// Without an options object the controller page counts as enabled. The constructor asks once
// whether to make the page, process_controllerContextChanged() asks again on each change:
// switching the option off stops the address updates at once, switching it on gives a page only to
// views made afterwards.
bool enableControllerPage()
{
    CVeltranoOptions* options = Manager::getOptions();
    return !options || options->getPreferencesEnableCsNodeProperties()->getValue();
}

} // namespace

CNodePropertiesViewWidget::CNodePropertiesViewWidget(QWidget* parent)
    : QWidget(parent), m_WheelFilter(new CIgnoreWheelEventFilter(this))
{
    m_GridLayout = new QGridLayout(this);
    m_GridLayout->setContentsMargins(0, 0, 0, 0);
    m_GridLayout->setSpacing(0);
    // The scroll area and the stack take their places before the pages are
    // made inside the stack: a page moved to another parent is styled anew
    // with all its children under the program's style sheet, and so was
    // every page twice more at each start.
    m_ScrollArea = new QScrollArea(this);
    m_ScrollArea->setObjectName(QStringLiteral("NodePropertiesScrollArea"));
    // The stack is stretched to the viewport and scrolls only where its minimum size is larger,
    // which is why the size policies set in fitStackToCurrentPage() decide about the scroll bars.
    m_ScrollArea->setWidgetResizable(true);
    m_ScrollArea->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    m_GridLayout->addWidget(m_ScrollArea, 0, 0);
    m_Stack = new QStackedWidget();
    m_ScrollArea->setWidget(m_Stack);
    m_EmptyPage = new QFrame(m_Stack);
    m_EmptyPage->setFrameShape(QFrame::StyledPanel);
    m_EmptyPage->setFrameShadow(QFrame::Plain);
    m_EmptyPage->setContextMenuPolicy(Qt::CustomContextMenu);
    {
        // A node without a form of its own says so instead of showing another node's page.
        auto* layout = new QVBoxLayout(m_EmptyPage);
        auto* noForm = new QLabel(tr("No form for this node"), m_EmptyPage);
        noForm->setObjectName(QStringLiteral("lab_noForm"));
        noForm->setAlignment(Qt::AlignCenter);
        layout->addWidget(noForm);
    }
    m_UiFileContainer = new CUiFileContainerViewWidget(m_Stack);
    if (QLayout* layout = m_UiFileContainer->layout())
        layout->setContentsMargins(0, 0, 0, 0);
    m_JobRootNodeWidget = new CJobRootNodeWidget(m_Stack);
    m_PensRootNodeWidget = new CPensRootNodeWidget(m_Stack);
    m_DeviceRootNodeWidget = new CDeviceRootNodeWidget(m_Stack);
    if (enableControllerPage())
        m_ControllerRootNodeWidget = new CControllerRootNodeWidget(m_Stack);
    // The page constants serve as stack indexes, so the order of this list has to agree with them.
    // The controller page is optional and stands last, where its absence shifts no other index.
    for (QWidget* page : {static_cast<QWidget*>(m_EmptyPage), static_cast<QWidget*>(m_UiFileContainer),
                          static_cast<QWidget*>(m_JobRootNodeWidget), static_cast<QWidget*>(m_PensRootNodeWidget),
                          static_cast<QWidget*>(m_DeviceRootNodeWidget),
                          static_cast<QWidget*>(m_ControllerRootNodeWidget)}) {
        if (!page)
            continue;
        // A page that refuses drops lets Qt pass the drag on to the parent widgets, up to this
        // view, whose own handlers take the node.
        page->setAcceptDrops(false);
        // The policy is recorded before fitStackToCurrentPage() first overwrites it; afterwards
        // the original could not be read back from a hidden page.
        m_PagePolicies.insert(page, page->sizePolicy());
        m_Stack->addWidget(page);
    }
    m_Stack->setCurrentIndex(ControllerPage);
    // Called by hand because currentChanged is connected only further down, after the first page
    // has been chosen.
    fitStackToCurrentPage();
    // The viewport's resize events go to eventFilter(), which hands the new width to the
    // controller page. Without that page there is nothing to tell.
    if (m_ControllerRootNodeWidget)
        m_ScrollArea->viewport()->installEventFilter(this);
    connect(m_Stack, &QStackedWidget::currentChanged, this, &CNodePropertiesViewWidget::fitStackToCurrentPage);

    if (CVeltranoOptions* options = Manager::getOptions()) {
        connect(options->getScriptEditorFont(), &TLV_Common::CFontOption::valueChanged, this,
                &CNodePropertiesViewWidget::applySettings);
        connect(options->getScriptEditorFontsize(), &TLV_Common::CFloatOption::valueChanged, this,
                &CNodePropertiesViewWidget::applySettings);
        connect(options->getGUISpinboxArrows(), &TLV_Common::CBooleanOption::valueChanged, this,
                &CNodePropertiesViewWidget::applySettings);
        connect(options->getGUIMousewheel(), &TLV_Common::CBooleanOption::valueChanged, this,
                &CNodePropertiesViewWidget::applySettings);
    }
    connect(m_EmptyPage, &QWidget::customContextMenuRequested, this,
            &CNodePropertiesViewWidget::process_customContextMenuRequested);
    connect(m_UiFileContainer, &CUiFileContainerViewWidget::requestContextMenu, this,
            &CNodePropertiesViewWidget::requestContextMenu);
    connect(m_UiFileContainer, &CUiFileContainerViewWidget::classNamesWhiteListChanged, this,
            &CNodePropertiesViewWidget::classNamesWhiteListChanged);
    // Every form the container loads, also on a reload after a language
    // change or an activation change, gets the options' settings.
    connect(m_UiFileContainer, &CUiFileContainerViewWidget::classNamesWhiteListChanged, this,
            &CNodePropertiesViewWidget::applySettings);
    if (TLV_CAL::CSystemControllerList* list = Manager::getSystemControllerList()) {
        // The form page follows this view's node alone: an unlocked view stays
        // empty when its controller comes back.
        disconnect(list, nullptr, m_UiFileContainer, nullptr);
        connect(list, &TLV_CAL::CSystemControllerList::connectionStateChanged, this,
                &CNodePropertiesViewWidget::process_systemControllerConnectionStateChanged);
    }
    if (CContextManager* contexts = Manager::getContextManager()) {
        connect(contexts, &CContextManager::controllerContextChanged, this,
                &CNodePropertiesViewWidget::process_controllerContextChanged);
        // A view opened while a controller is current reaches it too.
        process_controllerContextChanged(contexts->getControllerContext(), nullptr);
    }
    setAcceptDrops(true);
}

// The connections are cut here because Qt's own disconnect comes only in the QObject destructor,
// after the members of this class are gone. A signal arriving between the two would reach a half
// destroyed view.
CNodePropertiesViewWidget::~CNodePropertiesViewWidget()
{
    if (TLV_CAL::CSystemControllerList* list = Manager::getSystemControllerList())
        disconnect(list, nullptr, this, nullptr);
    if (m_ViewedNode)
        disconnect(m_ViewedNode, nullptr, this, nullptr);
    if (m_ActivationController)
        disconnect(m_ActivationController, nullptr, this, nullptr);
}

// Meant for catch blocks: the exception is not an argument, only the place where it was caught is
// passed along.
void CNodePropertiesViewWidget::report(const char* place)
{
    CVeltranoMessageHandler::instance()->appendException(this, QString::fromLatin1(place));
}

int CNodePropertiesViewWidget::currentPage() const
{
    return m_Stack->currentIndex();
}

QSize CNodePropertiesViewWidget::getContentSizeHint() const
{
    return m_UiFileContainer ? m_UiFileContainer->getContentSizeHint() : sizeHint();
}

// ---- page choice

TLV_CAL::CAbstractNode* CNodePropertiesViewWidget::getViewedNode() const
{
    // This is the node that was chosen, not always the one the form is bound to: for a device node
    // the container holds the node from getDevNodeRef() or getDrvNodeRef() instead.
    return m_ViewedNode;
}

// The ordinary way in: an active device shows its parameter form, an inactive one its
// configuration form. The overload with true asks for the configuration form of an active device
// as well.
void CNodePropertiesViewWidget::setViewedNode(CAbstractNode* node)
{
    setViewedNode(node, false);
}

void CNodePropertiesViewWidget::setViewedNode(CAbstractNode* node, bool showDeviceConfiguration)
{
    try {
        // There is no early return for an unchanged node, so calling again with the other flag
        // exchanges the form of the same device. The lock is not looked at here either; callers
        // that must respect it test it themselves.
        m_ShowDeviceConfiguration = showDeviceConfiguration;
        CAbstractNode* previous = m_ViewedNode;
        CAbstractSystemController* controller = ownerOf(node);
        // The activation signal belongs to the controller, not to the node, so it is reconnected
        // only when the owner changes. Moving between two nodes of one controller keeps the single
        // connection; connecting each time would run the slot once more per visited node.
        if (controller != m_ActivationController) {
            if (m_ActivationController)
                disconnect(m_ActivationController, &CAbstractSystemController::deviceActivationStateChanged, this,
                           &CNodePropertiesViewWidget::process_deviceActivationStateChanged);
            if (controller)
                connect(controller, &CAbstractSystemController::deviceActivationStateChanged, this,
                        &CNodePropertiesViewWidget::process_deviceActivationStateChanged);
            m_ActivationController = controller;
        }

        // The controller page is the answer for no node, for a node without an owner and for a
        // node of level 0. Deeper nodes start from the empty page and leave it only if one of the
        // branches below recognizes them.
        int page = ControllerPage;
        QString form;
        CAbstractNode* reference = nullptr;
        if (node && controller && node->getLevel() != 0) {
            page = EmptyPage;
            const QString topType = node->getTopType();
            if (topType == QLatin1String("JOB")) {
                form = CControllerResourcesManager::jobnodeEditorName(controller, node->getSubType());
                page = FormPage;
            } else if (node->isDeviceNode()) {
                // If the cast fails, the page stays empty. For an active device with
                // showDeviceConfiguration false, the form is the parameter editor and the
                // reference getDevNodeRef(); with true, or when the device is inactive, they are
                // the configuration editor and getDrvNodeRef(). Form and reference must be chosen
                // as a pair.
                if (auto* device = qobject_cast<CDeviceNode*>(node)) {
                    if (device->isActive() && !showDeviceConfiguration) {
                        form = CControllerResourcesManager::deviceParamEditorName(controller, device->driverName());
                        reference = device->getDevNodeRef();
                    } else {
                        form = CControllerResourcesManager::deviceConfigEditorName(controller, device->driverName());
                        reference = device->getDrvNodeRef();
                    }
                    page = FormPage;
                }
            } else if (node->isPenSectionNode()) {
                // A pen section has no driver of its own at hand, so the driver is looked up by
                // the node's name, which is taken as the device name.
                form = CControllerResourcesManager::devicePenEditorName(
                    controller, controller->getDriverForDevice(node->getName()));
                page = FormPage;
            } else if (topType == QLatin1String("VAR") && node->getSubType() == QLatin1String("SET")) {
                if (node->isJobContainerNode())
                    page = JobsPage;
                else if (node->isPenContainerNode())
                    page = PensPage;
                else if (node->isDeviceContainerNode())
                    page = DevicesPage;
            }
        }
        // A controller without that editor: the node has no form, silently.
        if (page == FormPage && !formExists(form))
            page = EmptyPage;

        // One nodeDestroying connection exists for the viewed node. Connecting again for an
        // unchanged node would double it, and leaving the old one would let nodes that are no
        // longer shown call back.
        if (previous != node) {
            if (previous)
                disconnect(previous, &CAbstractNode::nodeDestroying, this,
                           &CNodePropertiesViewWidget::process_nodeDestroying);
            if (node)
                connect(node, &CAbstractNode::nodeDestroying, this, &CNodePropertiesViewWidget::process_nodeDestroying);
        }
        m_ViewedNode = node;
        // Path and controller id are what a reconnection and a saved layout work with. Passing
        // null clears them, unlike forgetViewedNode(), which drops the pointer but leaves both.
        m_DesiredNodeName = node ? node->getFullName() : QString();
        m_DesiredControllerId = node && controller ? controller->getFriendlyHardwareId() : QString();

        // The new page gets its content before the stack turns to it, so it does not appear with
        // the previous node. For a form, the file is set before the node, and a null reference
        // falls back to the chosen node itself.
        switch (page) {
        case FormPage:
            m_UiFileContainer->setUiFileName(form);
            m_UiFileContainer->setViewedNode(reference ? reference : node);
            break;
        case JobsPage:
            m_JobRootNodeWidget->setNode(node);
            break;
        case PensPage:
            m_PensRootNodeWidget->setNode(node);
            break;
        case DevicesPage:
            m_DeviceRootNodeWidget->setNode(node);
            break;
        default:
            break;
        }
        if (page != m_Stack->currentIndex())
            switchPage(m_Stack->currentIndex(), page);
        // Unlocking makes the container follow the context by itself; off its
        // page it binds nothing.
        if (page != FormPage && m_UiFileContainer->getViewedNode())
            m_UiFileContainer->setViewedNode(nullptr);
        // Sent after the page is in place, and also when the node is the same as before, so
        // listeners can receive two equal pointers.
        emit viewedNodeChanged(node, previous);
        applySettings();
    } catch (...) {
        report("CNodePropertiesViewWidget::setViewedNode()");
    }
}

// A stacked widget is as large as its largest page: the controller page alone
// would make every small form scroll sideways. Only the page shown counts.
void CNodePropertiesViewWidget::fitStackToCurrentPage()
{
    // Qt counts a page with an Ignored policy as zero in the size of the stack. The page shown
    // gets its recorded policy back. For example, with a hidden page 900 wide and a shown one 300
    // wide, the stack asks for 300 and not 900.
    QWidget* current = m_Stack->currentWidget();
    for (int index = 0; index < m_Stack->count(); ++index) {
        QWidget* page = m_Stack->widget(index);
        page->setSizePolicy(page == current ? m_PagePolicies.value(page, page->sizePolicy())
                                            : QSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored));
    }
}

bool CNodePropertiesViewWidget::eventFilter(QObject* watched, QEvent* event)
{
    // The event is only observed: it still goes to the base class, so the scroll area handles its
    // resize as usual.
    if (watched == m_ScrollArea->viewport() && event->type() == QEvent::Resize && m_ControllerRootNodeWidget)
        m_ControllerRootNodeWidget->setShownWidth(m_ScrollArea->viewport()->width());
    return QWidget::eventFilter(watched, event);
}

void CNodePropertiesViewWidget::switchPage(int oldPage, int newPage)
{
    // The stack turns first and the old page is emptied afterwards, so the user does not see the
    // form being cleared. Changing the index also runs fitStackToCurrentPage() through
    // currentChanged.
    m_Stack->setCurrentIndex(newPage);
    if (oldPage == FormPage) {
        // The node is released before the form is unloaded, the same order as in
        // forgetViewedNode().
        m_UiFileContainer->setViewedNode(nullptr);
        m_UiFileContainer->setUiFileName(QString());
    } else if (oldPage == JobsPage) {
        m_JobRootNodeWidget->setNode(nullptr);
    }
    emit stackedWidgetChanged(m_Stack->widget(newPage), m_Stack->widget(oldPage));
}

void CNodePropertiesViewWidget::process_deviceActivationStateChanged(CAbstractSystemController* sender,
                                                                     CDeviceNode* pDeviceNode,
                                                                     TLV_DEVICE_ACTIVATION_STATE,
                                                                     TLV_DEVICE_ACTIVATION_STATE)
{
    try {
        // Signals for other devices of the same controller arrive here too and are dropped, as are
        // those from a controller that is not connected.
        if (!(sender && sender->isConnected()) || !pDeviceNode || !m_ViewedNode || pDeviceNode != m_ViewedNode)
            return;
        const bool active = pDeviceNode->isActive();
        CAbstractNode* reference = active ? pDeviceNode->getDevNodeRef() : pDeviceNode->getDrvNodeRef();
        // The form already fits the state if the container holds the matching reference. Example:
        // an active device is shown with its getDevNodeRef() node and gets deactivated; isActive()
        // is now false, getDrvNodeRef() differs from the held node, and the configuration form is
        // loaded. A repeated signal then ends here.
        if (m_UiFileContainer->getViewedNode() == reference)
            return;
        const QString form =
            active ? CControllerResourcesManager::deviceParamEditorName(sender, pDeviceNode->driverName())
                   : CControllerResourcesManager::deviceConfigEditorName(sender, pDeviceNode->driverName());
        // Without a file for the new state the form loaded before stays, together with its node.
        if (!formExists(form))
            return;
        m_UiFileContainer->setUiFileName(form);
        m_UiFileContainer->setViewedNode(reference);
    } catch (...) {
        report("CNodePropertiesViewWidget::process_deviceActivationStateChanged()");
    }
}

void CNodePropertiesViewWidget::forgetViewedNode()
{
    // Lets go of the node without choosing another page: the stack stays where it is, and the
    // container and the job page give up their pointers. The desired path and controller id are
    // left untouched on purpose, since the reconnection reads them.
    CAbstractNode* previous = m_ViewedNode;
    if (previous)
        disconnect(previous, &CAbstractNode::nodeDestroying, this, &CNodePropertiesViewWidget::process_nodeDestroying);
    m_ViewedNode = nullptr;
    m_UiFileContainer->setViewedNode(nullptr);
    m_UiFileContainer->setUiFileName(QString());
    m_JobRootNodeWidget->setNode(nullptr);
    emit viewedNodeChanged(nullptr, previous);
}

void CNodePropertiesViewWidget::process_nodeDestroying(QObject* sender)
{
    // Only addresses are compared, nothing is called on the sender, and a signal from a node that
    // is no longer viewed changes nothing.
    if (sender && sender == m_ViewedNode)
        forgetViewedNode();
}

void CNodePropertiesViewWidget::onNodeContextChanged(CAbstractNode* currentContext, CAbstractNode*)
{
    try {
        // The lock is tested here and not in setViewedNode(), so a locked view ignores the
        // selection elsewhere but still takes a dropped, restored or reconnected node.
        if (!m_Locked)
            setViewedNode(currentContext);
    } catch (...) {
        report("CNodePropertiesViewWidget::onNodeContextChanged()");
    }
}

void CNodePropertiesViewWidget::setViewLocked(bool locked)
{
    // Repeated calls with the same state send no signal and, above all, do not make an unlocked
    // view jump to the context node again.
    if (locked == m_Locked)
        return;
    m_Locked = locked;
    m_UiFileContainer->setViewLocked(locked);
    emit viewLockStateChanged(locked);
    // Locking keeps the node shown. Unlocking replaces it at once with the current context node,
    // or with none, and so discards whatever was shown while locked.
    if (!locked) {
        CContextManager* contexts = Manager::getContextManager();
        setViewedNode(contexts ? contexts->getNodeContext() : nullptr);
    }
}

void CNodePropertiesViewWidget::process_systemControllerConnectionStateChanged(
    CAbstractSystemController* sender, TLV_CAL::SystemControllerConnectionState newState,
    TLV_CAL::SystemControllerConnectionState)
{
    // The controller is recognized by its hardware id and not by its pointer, so the comparison
    // also works for an id that came from a saved layout.
    if (!sender || m_DesiredControllerId.isEmpty() || sender->getFriendlyHardwareId() != m_DesiredControllerId)
        return;
    // A locked view goes through both branches in turn: on Disconnecting it forgets the node but
    // keeps the path, on Connected it asks the controller for the node at that path. An unlocked
    // view leaves the return to the context.
    if (newState == TLV_CAL::Connected) {
        if (m_Locked && !m_DesiredNodeName.isEmpty())
            setViewedNode(sender->getNode(m_DesiredNodeName));
    } else if (newState == TLV_CAL::Disconnecting) {
        // The desired path and controller stay for the reconnection.
        forgetViewedNode();
    }
}

void CNodePropertiesViewWidget::process_controllerContextChanged(CAbstractSystemController* currentContext,
                                                                 CAbstractSystemController*)
{
    if (!m_ControllerRootNodeWidget || !enableControllerPage())
        return;
    // The address comes from the Qor controller type alone; another type, or no controller, gives
    // the page an empty address.
    auto* qor = qobject_cast<TLV_CAL::CQorSystemController*>(currentContext);
    m_ControllerRootNodeWidget->setHostAddress(qor ? qor->getIpAddressString() : QString());
}

void CNodePropertiesViewWidget::process_customContextMenuRequested(QPoint point)
{
    emit requestContextMenu(this, m_ViewedNode, mapToGlobal(point));
}

// ---- options for the form's widgets

void CNodePropertiesViewWidget::applySettings()
{
    // Runs on option changes, after each form load and at the end of setViewedNode(), so it has to
    // be repeatable on the same widgets. Without a form there is nothing to adapt.
    QWidget* form = m_UiFileContainer ? m_UiFileContainer->getForm() : nullptr;
    if (!form)
        return;
    CVeltranoOptions* options = Manager::getOptions();
    // Without options both are false: spin boxes show no buttons and the mouse wheel is filtered.
    const bool arrows = options && options->getGUISpinboxArrows()->getValue();
    const bool wheel = options && options->getGUIMousewheel()->getValue();
    // The search is recursive, so editors nested in group boxes or tabs of the form are found too.
    // The Qor widgets are recognized by class name, which needs no header of theirs.
    const QList<QWidget*> widgets = form->findChildren<QWidget*>();
    QList<QWidget*> editors;
    for (QWidget* widget : widgets)
        if (widget->inherits("QorSimpleScriptEditor"))
            editors << widget;
    if (!editors.isEmpty()) {
        QFont font = options ? options->getScriptEditorFont()->getValue()
                             : QFontDatabase::systemFont(QFontDatabase::FixedFont);
        // The size option is a float and the point size an integer, so the fraction is cut off:
        // 10.8 becomes 10.
        font.setPointSize(options ? int(options->getScriptEditorFontsize()->getValue()) : 10);
        for (QWidget* editor : editors)
            editor->setFont(font);
    }
    for (QWidget* widget : widgets) {
        auto* spinBox = qobject_cast<QAbstractSpinBox*>(widget);
        if (spinBox)
            spinBox->setButtonSymbols(arrows ? QAbstractSpinBox::UpDownArrows : QAbstractSpinBox::NoButtons);
        if (spinBox || widget->inherits("QorSimpleComboBox")) {
            // The filter is removed in both cases: with the wheel enabled this undoes an earlier
            // installation, with it disabled the filter is put back right after. Repeated calls
            // thus leave one filter or none.
            widget->removeEventFilter(m_WheelFilter);
            if (!wheel)
                widget->installEventFilter(m_WheelFilter);
        }
    }
}

// ---- interfaces

QStringList CNodePropertiesViewWidget::getClassNamesWhiteList() const
{
    return m_UiFileContainer ? m_UiFileContainer->getClassNamesWhiteList() : QStringList();
}

void CNodePropertiesViewWidget::retranslateUi()
{
    // Only the container is passed on to, and only while its page is shown; on the other pages it
    // has no form loaded.
    if (m_Stack->currentIndex() == FormPage)
        m_UiFileContainer->retranslateUi();
}

QByteArray CNodePropertiesViewWidget::getWidgetData() const
{
    QByteArray data;
    QDataStream stream(&data, QIODevice::WriteOnly);
    QString controllerId;
    QString nodePath;
    // A locked view saves the desired path and id, not the viewed node, so a layout saved while
    // the controller is disconnected still names the node. An unlocked view saves what it shows,
    // or two empty strings.
    if (m_Locked) {
        controllerId = m_DesiredControllerId;
        nodePath = m_DesiredNodeName;
    } else if (m_ViewedNode) {
        CAbstractSystemController* owner = ownerOf(m_ViewedNode);
        controllerId = owner ? owner->getFriendlyHardwareId() : QString();
        nodePath = m_ViewedNode->getFullName();
    }
    // The order is the format: version, lock, controller id, node path. setWidgetData() reads the
    // fields in the same order and with the same types, so a change here needs one there.
    stream << qint32(1) << m_Locked << controllerId << nodePath;
    return data;
}

bool CNodePropertiesViewWidget::setWidgetData(const QByteArray& data, int)
{
    try {
        // No saved data is not a failure: the view keeps its state and reports success.
        if (data.isEmpty())
            return true;
        QDataStream stream(data);
        qint32 version = 0;
        bool locked = false;
        QString controllerId;
        QString nodePath;
        stream >> version >> locked;
        if (stream.status() != QDataStream::Ok)
            return false;
        // The lock comes before the node, because unlocking moves the view to the context node and
        // would overwrite a node restored earlier.
        setViewLocked(locked);
        stream >> controllerId >> nodePath;
        if (stream.status() != QDataStream::Ok)
            return false;
        if (!controllerId.isEmpty() && !nodePath.isEmpty()) {
            TLV_CAL::CSystemControllerList* list = Manager::getSystemControllerList();
            const int index = list ? list->indexOf(controllerId) : -1;
            CAbstractSystemController* controller = index >= 0 ? list->at(index) : nullptr;
            if (controller) {
                CAbstractNode* node =
                    (controller && controller->isConnected()) ? controller->getNode(nodePath) : nullptr;
                if (node) {
                    setViewedNode(node);
                } else {
                    // The controller is known but cannot deliver the node yet. Remembering id and
                    // path lets process_systemControllerConnectionStateChanged() show it in a
                    // locked view once the controller connects.
                    m_DesiredControllerId = controllerId;
                    m_DesiredNodeName = nodePath;
                }
            }
        }
        return true;
    } catch (...) {
        return false;
    }
}

// ---- drops

void CNodePropertiesViewWidget::dragEnterEvent(QDragEnterEvent* event)
{
    // During the drag the format alone decides. The node itself is looked up on the drop, which
    // can therefore still be refused if the list finds none.
    if (event->mimeData()->hasFormat(CAbstractNode::getNodeInfoMimeType()))
        event->acceptProposedAction();
}

void CNodePropertiesViewWidget::dragMoveEvent(QDragMoveEvent* event)
{
    if (event->mimeData()->hasFormat(CAbstractNode::getNodeInfoMimeType()))
        event->acceptProposedAction();
}

void CNodePropertiesViewWidget::dropEvent(QDropEvent* event)
{
    if (viewDroppedNode(event->mimeData()))
        event->acceptProposedAction();
}

bool CNodePropertiesViewWidget::viewDroppedNode(const QMimeData* mime)
{
    TLV_CAL::CSystemControllerList* list = Manager::getSystemControllerList();
    CAbstractNode* node = list ? list->findDroppedNode(mime) : nullptr;
    if (!node)
        return false;
    // A dropped node is shown whether the view is locked or not. An unlocked view is then locked,
    // since the next context change would otherwise replace the node; the message and the toast
    // explain that. A view already locked changes its node without either.
    setViewedNode(node);
    if (!m_Locked) {
        setViewLocked(true);
        const QString information = tr("The view was locked for the NodeProperties view automatically.");
        const QString remedy =
            tr("You may switch it back by the help of the context menu or the caption buttons of the view.");
        CVeltranoMessageHandler::instance()->appendMessage(
            VT_Information, this, QStringLiteral("CNodePropertiesViewWidget::dropEvent()"),
            QStringLiteral("INFORMATION"), information, QStringLiteral("DESCRIPTION"), QString(),
            QStringLiteral("REMEDY"), remedy);
        CToast::showToast(QStringLiteral("%1\n%2").arg(information, remedy));
    }
    return true;
}

/*
 * Shows the job state of a controller as a logo that is lit, dark or blinking, together with job
 * buttons, a job selector, durations and a collapsible PLC panel. Two controllers are tracked:
 * m_plcSource follows the context and sends the PLC changes that move the job state machine, while
 * m_viewedController is bound to the frame proxy and the panel and stays put when the view is
 * locked. An active job runs a second state machine, driven by m_blinkTimer, that swaps the logo.
 * m_desiredControllerId remembers the viewed controller as text, so that a later connection event
 * can bring it back.
 */
#include "Veltrano3/views/JobControlViewWidget.h"

#include "Veltrano3/widgets/ElidedLabel.h"

#include "QorWidgets/jobs/QorJobAbort.h"
#include "QorWidgets/jobs/QorJobStart.h"
#include "QorWidgets/proxies/QorFrameProxy.h"
#include "QorWidgets/simple/QorSimpleJobSelector.h"
#include "QorWidgets/simple/QorSimpleLabel.h"
#include "TLV_CAL/controllers/AbstractSystemController.h"
#include "TLV_CAL/controllers/PLCState.h"
#include "TLV_CAL/controllers/SystemControllerList.h"
#include "TLV_CAL/nodes/AbstractNode.h"
#include "TLV_Common/options/BooleanOption.h"
#include "Veltrano3/shell/CommandLineOptions.h"
#include "Veltrano3/shell/ContextManager.h"
#include "Veltrano3/shell/ControllerConnection.h"
#include "Veltrano3/shell/SupportMode.h"
#include "Veltrano3/shell/VeltranoLifetimeManager.h"
#include "Veltrano3/shell/VeltranoMessageHandler.h"
#include "Veltrano3/shell/VeltranoOptions.h"
#include "Veltrano3/views/PlcViewWidget.h"

#include <QDataStream>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGridLayout>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QSignalTransition>
#include <QSpacerItem>
#include <QVBoxLayout>

#include <exception>

using TLV_CAL::CAbstractSystemController;
using TLV_CAL::CSystemControllerList;
using TLV_CAL::SystemControllerConnectionState;
using Manager = CVeltranoLifetimeManager;

namespace {

// Serves as object name and as translation context. It has to equal the context written out in the
// QT_TRANSLATE_NOOP calls, or the lookups fall back to the English source text.
const char* const g_Form = "FJobControlViewWidget";

// Builds the place from the operation name, so "setViewedController" is reported as
// CJobControlViewWidget::setViewedController(). A null exception means that something other than a
// std::exception was thrown, and the place is then all there is to report.
void reportJobControlException(QObject* sender, const char* operation, const std::exception* exception)
{
    const QString place = QStringLiteral("CJobControlViewWidget::%1()").arg(QLatin1String(operation));
    if (exception)
        CVeltranoMessageHandler::instance()->appendException(sender, place, QString::fromLocal8Bit(exception->what()));
    else
        CVeltranoMessageHandler::instance()->appendException(sender, place);
}

// Runs the body and turns an exception into a report, because Qt does not support exceptions
// passing through signal delivery. Nothing is rolled back: steps done before the throw stay done.
// A return inside the body leaves the lambda, not the calling method.
template <class Body>
void guarded(QObject* sender, const char* operation, Body body)
{
    try {
        body();
    } catch (const std::exception& exception) {
        reportJobControlException(sender, operation, &exception);
    } catch (...) {
        reportJobControlException(sender, operation, nullptr);
    }
}

// A state machine cannot start again before its stop has been processed, so a
// start requested meanwhile runs on its "stopped" signal.
void restartMachine(QStateMachine& machine, bool& restartPending)
{
    // isRunning() stays true until the queued stop is handled. Further requests in that time set
    // the same flag again, so they end in one start, with the initial state that was set last.
    if (machine.isRunning()) {
        restartPending = true;
        machine.stop();
    } else {
        machine.start();
    }
}

// The lambda keeps references to the machine and the flag, so the flag must live as long as the
// machine. The machine is also the context object, which ends the connection when it is destroyed.
void connectRestart(QStateMachine& machine, bool& restartPending)
{
    QObject::connect(&machine, &QStateMachine::stopped, &machine, [&machine, &restartPending] {
        if (restartPending) {
            // Cleared before the start, so that a later deliberate stop is not answered with
            // another restart.
            restartPending = false;
            machine.start();
        }
    });
}
} // namespace

// The order matters: pixmaps are loaded before setupUi puts them on widgets, and the connections
// and updates after it use the widgets it creates. No state machine runs yet; that waits for a
// controller.
CJobControlViewWidget::CJobControlViewWidget(QWidget* parent)
    : QWidget(parent),
      m_stateJobReady(&m_jobStateMachine),
      m_stateJobActive(&m_jobStateMachine),
      m_stateJobNotReady(&m_jobStateMachine),
      m_stateLogoOn(&m_blinkStateMachine),
      m_stateLogoOff(&m_blinkStateMachine)
{
    // Called ahead of the loads below, which read from resource paths.
    CPlcViewWidget::initialiseResources();
    m_logoOn.load(QStringLiteral(":/Veltrano/Resources/Application/Veltrano_logo_on.svg.png"));
    m_logoOff.load(QStringLiteral(":/Veltrano/Resources/Application/Veltrano_logo_off.svg.png"));
    m_iconDown.load(QStringLiteral(":/Resources/Icons/DownIcon.png"));
    m_iconUp.load(QStringLiteral(":/Resources/Icons/UpIcon.png"));
    setupUi();

    connect(this, &CJobControlViewWidget::pixmapChanged, m_ui.lab_telvorHead, &QLabel::setPixmap);
    connect(m_ui.btn_showPlc, &QPushButton::clicked, this, &CJobControlViewWidget::onShowPlcButtonClicked);
    createStateMachine();
    setContextMenuPolicy(Qt::CustomContextMenu);
    // With the Ignored policy a layout disregards the height hint and gives the widget whatever
    // height is left.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Ignored);
    connect(this, &QWidget::customContextMenuRequested, this,
            &CJobControlViewWidget::process_customContextMenuRequested);
    // The list can be null; the widget then works without connection events.
    if (CSystemControllerList* list = Manager::getSystemControllerList())
        connect(list, &CSystemControllerList::connectionStateChanged, this,
                &CJobControlViewWidget::process_systemControllerConnectionStateChanged);
    setAcceptDrops(true);
    updateControllerLabel();
    updatePlcStatesShowStatus(false);
    // No controller is viewed yet, so this hides the value fields that need a connected one.
    updateWidgetVisibility();
}

// The outside signals are cut first, so that none arrives while the widget is being taken down.
// Dropping the viewed controller then releases the proxy and the panel and still emits
// viewedControllerChanged if one was set.
CJobControlViewWidget::~CJobControlViewWidget()
{
    if (CSystemControllerList* list = Manager::getSystemControllerList())
        disconnect(list, nullptr, this, nullptr);
    if (m_plcSource)
        disconnect(m_plcSource, nullptr, this, nullptr);
    m_blinkTimer.stop();
    // An exception that left a destructor would end the program, so the call is guarded here as
    // well.
    guarded(this, "setViewedController", [this] { setViewedControllerUnguarded(nullptr); });
    m_blinkStateMachine.stop();
    m_jobStateMachine.stop();
}

void CJobControlViewWidget::setupUi()
{
    setObjectName(QLatin1String(g_Form));
    resize(340, 240);
    QFont formFont = font();
    formFont.setPointSize(9);
    formFont.setWeight(50);
    setFont(formFont);

    m_ui.verticalLayout = new QVBoxLayout(this);
    m_ui.verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    m_ui.verticalLayout->setSpacing(0);
    m_ui.verticalLayout->setContentsMargins(0, 0, 0, 0);
    m_ui.verticalLayout->setSizeConstraint(QLayout::SetMinimumSize);

    // The job widgets are created as children of this proxy, and attachViewedController connects
    // the proxy and the PLC panel, nothing else. A new widget that shows controller data belongs
    // below the proxy too.
    auto* proxy = new CQorFrameProxy(this);
    m_ui.QorControllerProxy_1 = proxy;
    proxy->setObjectName(QStringLiteral("QorControllerProxy_1"));
    proxy->setFrameShape(QFrame::StyledPanel);
    proxy->setFrameShadow(QFrame::Sunken);
    proxy->setLineWidth(1);
    proxy->setMinimumSize(0, 0);
    proxy->setProperty("enable_cache", true);
    proxy->set_enable_cache(true);
    m_ui.verticalLayout->addWidget(proxy);

    auto* grid = new QGridLayout(proxy);
    m_ui.gridLayout = grid;
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setSpacing(6);
    grid->setContentsMargins(11, 11, 11, 11);

    QFont smallFont = formFont;
    smallFont.setPointSize(8);
    smallFont.setStyleStrategy(QFont::PreferAntialias);
    QFont valueFont = smallFont;
    valueFont.setWeight(50);

    // A null font leaves the label with the font it inherits from its parents.
    const auto label = [proxy](const char* name, const QFont* labelFont) {
        auto* widget = new QLabel(proxy);
        widget->setObjectName(QLatin1String(name));
        if (labelFont)
            widget->setFont(*labelFont);
        return widget;
    };
    const auto caption = [&](const char* name) {
        QLabel* widget = label(name, &smallFont);
        widget->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        widget->setMaximumSize(16777214, 16777214);
        return widget;
    };
    // Gives the value fields one common width range: they start at 135 pixels and grow with the
    // column up to 407.
    const auto valueField = [](QWidget* widget) {
        widget->setMinimumWidth(135);
        widget->setMaximumSize(407, 16777215);
        widget->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    };
    // The node name tells the label which controller value to show, for example
    // stat.job.LastMarkTime2 for the second of the last durations.
    const auto duration = [proxy](const char* name, const char* node) {
        auto* widget = new QorSimpleLabel(proxy);
        widget->setObjectName(QLatin1String(name));
        widget->set_qor_node_name(QLatin1String(node));
        widget->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return widget;
    };

    m_ui.lab_telvorHead = label("lab_telvorHead", nullptr);
    // A fixed size also sets the minimum height, and minimumSizeHint reads these 52 pixels back
    // from the label.
    m_ui.lab_telvorHead->setFixedSize(52, 52);
    m_ui.lab_telvorHead->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_ui.lab_telvorHead->setPixmap(m_logoOn);
    m_ui.lab_telvorHead->setScaledContents(true);
    m_ui.lab_telvorHead->setAlignment(Qt::AlignCenter);
    grid->addWidget(m_ui.lab_telvorHead, 0, 0);

    m_ui.btn_QorJobStart = new QorJobStart(proxy);
    m_ui.btn_QorJobAbort = new QorJobAbort(proxy);
    m_ui.btn_QorJobStart->setObjectName(QStringLiteral("btn_QorJobStart"));
    m_ui.btn_QorJobAbort->setObjectName(QStringLiteral("btn_QorJobAbort"));
    // The casts give both entries one type; a braced list of two different pointer types would not
    // compile here.
    for (QWidget* button : {static_cast<QWidget*>(m_ui.btn_QorJobStart), static_cast<QWidget*>(m_ui.btn_QorJobAbort)}) {
        button->setMinimumSize(64, 64);
        // Minimum and maximum height are both 64, so the buttons can stretch in width alone, from
        // 64 to 128.
        button->setMaximumSize(128, 64);
        button->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::MinimumExpanding);
    }
    grid->addWidget(m_ui.btn_QorJobStart, 0, 1);
    grid->addWidget(m_ui.btn_QorJobAbort, 0, 2);
    // Column 3 takes the spare width, which keeps the logo and the buttons together on the left.
    grid->addItem(new QSpacerItem(0, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 3);

    m_ui.lab_Controller = caption("lab_Controller");
    grid->addWidget(m_ui.lab_Controller, 1, 0);
    // A long name with its state is cut in the middle, never at the address.
    m_ui.lab_controllerName = new CElidedLabel(proxy);
    m_ui.lab_controllerName->setObjectName(QStringLiteral("lab_controllerName"));
    m_ui.lab_controllerName->setFont(valueFont);
    valueField(m_ui.lab_controllerName);
    m_ui.lab_controllerName->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Spans columns 1 and 2, so the values line up under the two buttons.
    grid->addWidget(m_ui.lab_controllerName, 1, 1, 1, 2);

    m_ui.lab_selectedjob = caption("lab_selectedjob");
    grid->addWidget(m_ui.lab_selectedjob, 2, 0);
    m_ui.qsj_job = new QorSimpleJobSelector(proxy);
    m_ui.qsj_job->setObjectName(QStringLiteral("qsj_job"));
    valueField(m_ui.qsj_job);
    m_ui.qsj_job->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_ui.qsj_job->setFrame(true);
    grid->addWidget(m_ui.qsj_job, 2, 1, 1, 2);

    m_ui.lab_Jobduration = caption("lab_Jobduration");
    grid->addWidget(m_ui.lab_Jobduration, 3, 0);
    m_ui.qsl_marktime = duration("qsl_marktime", "stat.job.MarkTime");
    m_ui.qsl_marktime->setFont(valueFont);
    valueField(m_ui.qsl_marktime);
    grid->addWidget(m_ui.qsl_marktime, 3, 1, 1, 2);

    m_ui.lab_duration1 = label("lab_duration1", nullptr);
    m_ui.lab_duration2 = label("lab_duration2", nullptr);
    m_ui.lab_duration3 = label("lab_duration3", nullptr);
    m_ui.qsl_duration1 = duration("qsl_duration1", "stat.job.LastMarkTime");
    m_ui.qsl_duration2 = duration("qsl_duration2", "stat.job.LastMarkTime2");
    m_ui.qsl_duration3 = duration("qsl_duration3", "stat.job.LastMarkTime3");
    grid->addWidget(m_ui.lab_duration1, 4, 0);
    grid->addWidget(m_ui.qsl_duration1, 4, 1, 1, 2);
    grid->addWidget(m_ui.lab_duration2, 5, 0);
    grid->addWidget(m_ui.qsl_duration2, 5, 1, 1, 2);
    grid->addWidget(m_ui.lab_duration3, 6, 0);
    grid->addWidget(m_ui.qsl_duration3, 6, 1, 1, 2);

    m_ui.btn_showPlc = new QPushButton(proxy);
    m_ui.btn_showPlc->setObjectName(QStringLiteral("btn_showPlc"));
    m_ui.btn_showPlc->setFlat(true);
    m_ui.btn_showPlc->setCheckable(false);
    m_ui.btn_showPlc->setIcon(QIcon(m_iconDown));
    m_ui.btn_showPlc->setMinimumSize(64, 0);
    m_ui.btn_showPlc->setMaximumSize(64, 20);
    m_ui.btn_showPlc->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    grid->addWidget(m_ui.btn_showPlc, 7, 0);
    m_ui.wgt_collapsableWidget = new CPlcViewWidget(proxy);
    m_ui.wgt_collapsableWidget->setObjectName(QStringLiteral("wgt_collapsableWidget"));
    m_ui.wgt_collapsableWidget->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::MinimumExpanding);
    // The panel covers rows 7 and 8 next to the button in row 7, so it can grow without stretching
    // the button's row alone.
    grid->addWidget(m_ui.wgt_collapsableWidget, 7, 1, 2, 2);
    // Row 9 takes the spare height and keeps the rows above it packed at the top.
    grid->addItem(new QSpacerItem(20, 1, QSizePolicy::Minimum, QSizePolicy::Expanding), 9, 0, 1, 3);

    setWindowTitle(QStringLiteral("Job Control"));
    // Fills in the texts of the widgets above, so it has to run after the last of them has been
    // created.
    retranslateUi();
}

// Can run again at any time after setupUi, for instance after a language change. It resets texts
// but leaves the viewed controller and the panel's open or closed state alone.
void CJobControlViewWidget::retranslateUi()
{
    // Hides QObject::tr inside this method, because these texts belong to the form's context and
    // not to the class's own.
    const auto tr = [](const char* text) { return QCoreApplication::translate(g_Form, text); };
    m_ui.lab_Controller->setText(tr(QT_TRANSLATE_NOOP("FJobControlViewWidget", "Controller:")));
    m_ui.lab_selectedjob->setText(tr(QT_TRANSLATE_NOOP("FJobControlViewWidget", "Selected job:")));
    m_ui.lab_Jobduration->setText(tr(QT_TRANSLATE_NOOP("FJobControlViewWidget", "Job duration:")));
    m_ui.lab_duration1->setText(tr(QT_TRANSLATE_NOOP("FJobControlViewWidget", "Last duration 1:")));
    m_ui.lab_duration2->setText(tr(QT_TRANSLATE_NOOP("FJobControlViewWidget", "Last duration 2:")));
    m_ui.lab_duration3->setText(tr(QT_TRANSLATE_NOOP("FJobControlViewWidget", "Last duration 3:")));
    const QString zero = tr(QT_TRANSLATE_NOOP("FJobControlViewWidget", "0 ms"));
    for (QorSimpleLabel* value : {m_ui.qsl_marktime, m_ui.qsl_duration1, m_ui.qsl_duration2, m_ui.qsl_duration3}) {
        // A bound label shows the controller's value; only an idle one gets the placeholder.
        if (!isViewedControllerConnected())
            value->setText(zero);
    }
    // The node name goes through the translation table like a text. It is set again when the
    // result differs, so an ordinary language change leaves the label's binding untouched.
    const QString markTime = tr(QT_TRANSLATE_NOOP("FJobControlViewWidget", "stat.job.MarkTime"));
    if (m_ui.qsl_marktime->get_qor_node_name() != markTime)
        m_ui.qsl_marktime->set_qor_node_name(markTime);
    m_ui.btn_showPlc->setToolTip(tr(QT_TRANSLATE_NOOP("FJobControlViewWidget", "Show/hide PLC states")));
    // Has to follow the general tooltip, which it replaces with the one that fits the panel's
    // present state.
    updatePlcButton();
    updateControllerLabel();
}

// The names are read from the meta objects, so renaming one of these classes cannot leave a stale
// string behind.
QStringList CJobControlViewWidget::getClassNamesWhiteList() const
{
    return {QLatin1String(QorSimpleJobSelector::staticMetaObject.className()),
            QLatin1String(QorJobStart::staticMetaObject.className()),
            QLatin1String(QorJobAbort::staticMetaObject.className()),
            QLatin1String(QPushButton::staticMetaObject.className())};
}

// Wires both machines without starting them. Each of the three job states has a transition to the
// other two but none to itself, so a repeated jobActive during an active job changes nothing and
// the blinking keeps its rhythm.
void CJobControlViewWidget::createStateMachine()
{
    connect(&m_stateJobNotReady, &QState::entered, this, &CJobControlViewWidget::onTelvorHeadOff);
    connect(&m_stateJobReady, &QState::entered, this, &CJobControlViewWidget::onTelvorHeadOn);
    connect(&m_stateJobActive, &QState::entered, this, &CJobControlViewWidget::onTelvorHeadStartBlinking);
    // A machine leaves the old state before it enters the new one. On the way from active to ready
    // the blinking therefore stops first, and the lit logo set on entry is the one that remains.
    connect(&m_stateJobActive, &QState::exited, this, &CJobControlViewWidget::onTelvorHeadStopBlinking);

    m_stateJobNotReady.addTransition(this, &CJobControlViewWidget::jobReady, &m_stateJobReady);
    m_stateJobNotReady.addTransition(this, &CJobControlViewWidget::jobActive, &m_stateJobActive);
    m_stateJobReady.addTransition(this, &CJobControlViewWidget::jobActive, &m_stateJobActive);
    m_stateJobReady.addTransition(this, &CJobControlViewWidget::jobNotReady, &m_stateJobNotReady);
    m_stateJobActive.addTransition(this, &CJobControlViewWidget::jobReady, &m_stateJobReady);
    m_stateJobActive.addTransition(this, &CJobControlViewWidget::jobNotReady, &m_stateJobNotReady);
    connectRestart(m_jobStateMachine, m_jobRestartPending);

    // Each phase lasts one interval, so at 500 ms the logo is lit for half a second, dark for half
    // a second, and repeats once per second.
    m_blinkTimer.setInterval(500);
    connectRestart(m_blinkStateMachine, m_blinkRestartPending);
    connect(&m_stateLogoOn, &QState::entered, this, &CJobControlViewWidget::onTelvorHeadOn);
    connect(&m_stateLogoOff, &QState::entered, this, &CJobControlViewWidget::onTelvorHeadOff);
    // Both transitions wait for the same timer; the state that is active at the timeout decides
    // which way the logo switches.
    m_stateLogoOn.addTransition(&m_blinkTimer, &QTimer::timeout, &m_stateLogoOff);
    m_stateLogoOff.addTransition(&m_blinkTimer, &QTimer::timeout, &m_stateLogoOn);

    if (CVeltranoOptions* options = Manager::getOptions()) {
        // With this option the three rows of last durations appear or disappear at once, without
        // waiting for a controller event.
        if (TLV_Common::CBooleanOption* option = options->getGUIEnhancedLastJobDuration())
            connect(option, &TLV_Common::CBooleanOption::valueChanged, this, [this] { updateWidgetVisibility(); });
    }
}

// Also affects blinking in progress, since QTimer applies a new interval to a running timer.
void CJobControlViewWidget::setBlinkInterval(int milliseconds)
{
    m_blinkTimer.setInterval(milliseconds);
}

// Shared by the not ready state and the dark blink phase. The picture goes out as a signal, and
// the logo label is one receiver of it.
void CJobControlViewWidget::onTelvorHeadOff()
{
    emit pixmapChanged(m_logoOff);
}

void CJobControlViewWidget::onTelvorHeadOn()
{
    emit pixmapChanged(m_logoOn);
}

void CJobControlViewWidget::onTelvorHeadStartBlinking()
{
    // Blinking begins with the lit logo; the first change to dark comes one full interval later.
    m_blinkStateMachine.setInitialState(&m_stateLogoOn);
    restartMachine(m_blinkStateMachine, m_blinkRestartPending);
    m_blinkTimer.start();
}

void CJobControlViewWidget::onTelvorHeadStopBlinking()
{
    // Without this, a restart still waiting for the stopped signal would bring the blink machine
    // back after the job has ended.
    m_blinkRestartPending = false;
    m_blinkStateMachine.stop();
    m_blinkTimer.stop();
}

// Takes the first state from the current PLC state, so the logo is right at once and need not wait
// for the next change. Without a controller or a PLC state the machine is left as it is.
void CJobControlViewWidget::startJobStateMachine(CAbstractSystemController* controller)
{
    if (!controller)
        return;
    const TLV_CAL::CPLCState* plc = controller->getPLCState();
    if (!plc)
        return;
    QState* initial = &m_stateJobNotReady;
    if (plc->isJobReady())
        initial = &m_stateJobReady;
    else if (plc->isJobActive())
        initial = &m_stateJobActive;
    m_jobStateMachine.setInitialState(initial);
    restartMachine(m_jobStateMachine, m_jobRestartPending);
}

void CJobControlViewWidget::stopJobStateMachine()
{
    // Cancels a start that still waits for an earlier stop; otherwise the machine would come back
    // by itself.
    m_jobRestartPending = false;
    m_jobStateMachine.stop();
    // A stopped machine leaves no state, so the blinking of an active job ends here.
    onTelvorHeadStopBlinking();
}

// Translates the PLC state into one of the widget's own signals, which the transitions from
// createStateMachine listen to. A null sender or a missing PLC state emits nothing, so the logo
// keeps its last state.
void CJobControlViewWidget::process_plcStateChanged(CAbstractSystemController* sender)
{
    if (!sender)
        return;
    const TLV_CAL::CPLCState* plc = sender->getPLCState();
    if (!plc)
        return;
    if (plc->isJobActive())
        emit jobActive();
    else if (plc->isJobReady())
        emit jobReady();
    else
        emit jobNotReady();
    // Support mode adds the full PLC state as the logo's tooltip, refreshed with each state
    // change.
    if (isSupportMode())
        m_ui.lab_telvorHead->setToolTip(plc->getStateAsString() + QStringLiteral(":\r\n\r\n") + plc->toString());
}

void CJobControlViewWidget::onControllerContextChanged(CAbstractSystemController* currentContext,
                                                       CAbstractSystemController*)
{
    guarded(this, "onControllerContextChanged", [&] {
        // The logo follows the context controller, also while the view is locked.
        if (m_plcSource) {
            // Removes this one slot and no more: the same object may also be the viewed
            // controller, whose name and answering signals have to stay connected.
            disconnect(m_plcSource, &CAbstractSystemController::plcStateChanged, this,
                       &CJobControlViewWidget::process_plcStateChanged);
            stopJobStateMachine();
        }
        m_plcSource = currentContext;
        if (currentContext) {
            connect(currentContext, &CAbstractSystemController::plcStateChanged, this,
                    &CJobControlViewWidget::process_plcStateChanged);
            startJobStateMachine(currentContext);
        }
        // A locked view keeps its controller. The unguarded variant is enough because this already
        // runs inside guarded, so an exception is reported once, under this method's name.
        if (!m_viewLocked)
            setViewedControllerUnguarded(currentContext);
    });
}

// Entry point for callers that are not inside guarded; code that already is calls the unguarded
// variant directly.
void CJobControlViewWidget::setViewedController(CAbstractSystemController* controller)
{
    guarded(this, "setViewedController", [&] { setViewedControllerUnguarded(controller); });
}

// Needs a non-null controller. The proxy is bound by handle and the panel by pointer, and both
// must name the same controller.
void CJobControlViewWidget::attachViewedController(CAbstractSystemController* controller)
{
    m_ui.QorControllerProxy_1->connectExternalController(controller->getControllerHandle());
    m_ui.wgt_collapsableWidget->setController(controller);
}

// Counterpart of attachViewedController. The proxy is told which handle to let go, so the old
// controller must still be at hand when this is called.
void CJobControlViewWidget::detachViewedController(CAbstractSystemController* controller)
{
    m_ui.QorControllerProxy_1->disconnectExternalController(controller->getControllerHandle());
    m_ui.wgt_collapsableWidget->setController(nullptr);
}

// Swaps the viewed controller in a fixed order: release the old one, store the new one, bind it,
// refresh the display, then tell listeners. Null is allowed and leaves the view empty.
void CJobControlViewWidget::setViewedControllerUnguarded(CAbstractSystemController* controller)
{
    CAbstractSystemController* previous = m_viewedController;
    // Setting the same controller again does nothing and emits nothing, which is why a reconnect
    // of the viewed one has to attach it separately.
    if (controller == previous)
        return;
    if (isConnected(previous)) {
        detachViewedController(previous);
        stopJobStateMachine();
    }
    if (previous) {
        // Done whether or not the old controller is connected, because these connections were made
        // without regard to that.
        disconnect(previous, &CAbstractSystemController::controllerNameChanged, this,
                   &CJobControlViewWidget::updateControllerLabel);
        disconnect(previous, &CAbstractSystemController::answeringChanged, this,
                   &CJobControlViewWidget::process_answeringChanged);
    }
    m_viewedController = controller;
    // The label names the controller: a new display mode or board name renames it.
    if (controller) {
        connect(controller, &CAbstractSystemController::controllerNameChanged, this,
                &CJobControlViewWidget::updateControllerLabel);
        connect(controller, &CAbstractSystemController::answeringChanged, this,
                &CJobControlViewWidget::process_answeringChanged);
    }
    // Remembers the id for a later reconnect. Setting null clears it, so no connection event will
    // bring a controller back until a new id is set.
    m_desiredControllerId = controller ? controller->getFriendlyHardwareId() : QString();
    // A connected controller that does not answer becomes the viewed one but stays unbound;
    // process_answeringChanged binds it once it answers.
    if (isConnected(controller) && controller->isAnswering()) {
        attachViewedController(controller);
        startJobStateMachine(controller);
    }
    updateControllerLabel();
    updateWidgetVisibility();
    // Emitted last, so listeners that query the widget find the new controller and a refreshed
    // display.
    emit viewedControllerChanged(controller, previous);
}

void CJobControlViewWidget::process_answeringChanged(CAbstractSystemController* sender, bool answering)
{
    guarded(this, "process_answeringChanged", [&] {
        // A late signal from a controller that is no longer viewed, or not connected, must not
        // change the bindings.
        if (!sender || sender != m_viewedController || !isConnected(sender))
            return;
        if (answering)
            attachViewedController(sender);
        else
            detachViewedController(sender);
        // Adds or removes the "does not answer" note in the label.
        updateControllerLabel();
    });
}

void CJobControlViewWidget::process_systemControllerConnectionStateChanged(CAbstractSystemController* sender,
                                                                           SystemControllerConnectionState newState,
                                                                           SystemControllerConnectionState)
{
    // Events are matched by hardware id and not by pointer, because m_viewedController is null
    // while the widget waits for a lost controller to return.
    if (!sender || m_desiredControllerId.isEmpty() || m_desiredControllerId != sender->getFriendlyHardwareId())
        return;
    guarded(this, "process_systemControllerConnectionStateChanged", [&] {
        switch (newState) {
        case TLV_CAL::Connected:
            // The controller may have been chosen before it was connected.
            // setViewedControllerUnguarded would return early for it, so the binding is made here
            // directly.
            if (sender == m_viewedController)
                attachViewedController(sender);
            else
                setViewedControllerUnguarded(sender);
            break;
        case TLV_CAL::Disconnecting:
            // Comes before the pointer is cleared and while the sender can still supply its
            // handle.
            detachViewedController(sender);
            // Forgotten without a signal: the desired id brings it back.
            m_viewedController = nullptr;
            break;
        default:
            // The remaining states leave the bindings and the visibility as they are.
            return;
        }
        updateWidgetVisibility();
    });
}

bool CJobControlViewWidget::isViewedControllerConnected() const
{
    return isConnected(m_viewedController);
}

// Counts as off when the options or this single option are not available.
bool CJobControlViewWidget::isEnhancedLastJobDuration()
{
    CVeltranoOptions* options = Manager::getOptions();
    TLV_Common::CBooleanOption* option = options ? options->getGUIEnhancedLastJobDuration() : nullptr;
    return option && option->getValue();
}

// Picks text and enabled state together. A viewed controller gives its name, enabled if it is
// connected and answers; a remembered id gives its address, disabled; with neither, the dashes
// remain.
void CJobControlViewWidget::updateControllerLabel()
{
    QString text = QStringLiteral("---");
    bool enabled = false;
    if (m_viewedController) {
        text = m_viewedController->getName();
        enabled = isViewedControllerConnected();
        if (enabled && !m_viewedController->isAnswering()) {
            text = tr("%1 - does not answer").arg(text);
            enabled = false;
        }
    } else if (!m_desiredControllerId.isEmpty()) {
        // Takes what lies between the first # and the next colon, so an id like name#host:port
        // yields host. An id without # yields nothing and leaves the dashes.
        const QString address =
            m_desiredControllerId.section(QLatin1Char('#'), 1).section(QLatin1Char(':'), 0, 0);
        if (!address.isEmpty())
            text = address;
    }
    m_ui.lab_controllerName->setText(text);
    m_ui.lab_controllerName->setEnabled(enabled);
}

// Hides the values, not their captions, while no connected controller is viewed. The last duration
// rows are hidden whole and need the option as well.
void CJobControlViewWidget::updateWidgetVisibility()
{
    const bool connected = isViewedControllerConnected();
    m_ui.qsl_marktime->setVisible(connected);
    m_ui.lab_controllerName->setVisible(connected);
    m_ui.qsj_job->setVisible(connected);
    const bool durations = connected && isEnhancedLastJobDuration();
    for (QWidget* widget : {static_cast<QWidget*>(m_ui.lab_duration1), static_cast<QWidget*>(m_ui.lab_duration2),
                            static_cast<QWidget*>(m_ui.lab_duration3), static_cast<QWidget*>(m_ui.qsl_duration1),
                            static_cast<QWidget*>(m_ui.qsl_duration2), static_cast<QWidget*>(m_ui.qsl_duration3)})
        widget->setVisible(durations);
    updateControllerLabel();
}

void CJobControlViewWidget::onShowPlcButtonClicked()
{
    updatePlcStatesShowStatus(!m_showPlcStates);
}

void CJobControlViewWidget::showPlcStates()
{
    updatePlcStatesShowStatus(true);
}

void CJobControlViewWidget::hidePlcStates()
{
    updatePlcStatesShowStatus(false);
}

// The one place that changes m_showPlcStates together with the button and the panel, so the three
// agree.
void CJobControlViewWidget::updatePlcStatesShowStatus(bool doShow)
{
    m_showPlcStates = doShow;
    updatePlcButton();
    if (doShow)
        m_ui.wgt_collapsableWidget->setUncollapsedView();
    else
        m_ui.wgt_collapsableWidget->setCollapsedView();
    // minimumSizeHint depends on the flag, so the parent layout must be told to ask for it again.
    updateGeometry();
}

void CJobControlViewWidget::updatePlcButton()
{
    m_ui.btn_showPlc->setIcon(QIcon(m_showPlcStates ? m_iconUp : m_iconDown));
    m_ui.btn_showPlc->setToolTip(m_showPlcStates
                                     ? QCoreApplication::translate("CJobControlViewWidget", "Hide PLC states")
                                     : QCoreApplication::translate("CJobControlViewWidget", "Show PLC states"));
}

// Adds up the rows by hand so that the height follows the open or closed panel. Margins, logo and
// four gaps give 11 + 52 + 24 + 11 = 98; with four rows of 20 pixels a closed panel makes 178. An
// open panel counts its own minimum height in place of the last row.
QSize CJobControlViewWidget::minimumSizeHint() const
{
    const QLayout* layout = m_ui.gridLayout;
    const int spacing = layout->spacing();
    int height = layout->contentsMargins().top() + m_ui.lab_telvorHead->minimumHeight() + spacing
                 + m_ui.lab_controllerName->sizeHint().height() + spacing + m_ui.qsj_job->sizeHint().height()
                 + spacing + m_ui.qsl_marktime->sizeHint().height() + spacing;
    height += m_showPlcStates ? m_ui.wgt_collapsableWidget->minimumSizeHint().height()
                              : m_ui.qsl_marktime->sizeHint().height();
    height += layout->contentsMargins().bottom();
    return QSize(0, height);
}

QSize CJobControlViewWidget::sizeHint() const
{
    return minimumSizeHint();
}

// The source is null for a drag from another program. Whether the controller exists is not checked
// until the drop.
void CJobControlViewWidget::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->source() && event->mimeData()->hasFormat(TLV_CAL::CAbstractNode::getNodeInfoMimeType()))
        event->acceptProposedAction();
}

void CJobControlViewWidget::dropEvent(QDropEvent* event)
{
    // Only drags of this program name its controllers.
    if (event->source() && viewDroppedController(event->mimeData()))
        event->acceptProposedAction();
}

// Views the controller whose handle the data carries and returns false, with the view unchanged,
// if a handle is invalid or no listed controller has it. The view is not locked by this, so an
// unlocked one moves on with the next context change.
bool CJobControlViewWidget::viewDroppedController(const QMimeData* data)
{
    if (!data || !data->hasFormat(TLV_CAL::CAbstractNode::getNodeInfoMimeType()))
        return false;
    const HNodeObject node = TLV_CAL::CAbstractNode::getNodeHandleFromMimeData(data);
    const HController handle = CAbstractSystemController::getControllerHandleFromMimeData(data);
    // -1 marks a missing handle. The node handle is tested but not used further: the controller
    // alone decides what is shown.
    if (node == static_cast<HNodeObject>(-1) || handle == static_cast<HController>(-1))
        return false;
    CSystemControllerList* list = Manager::getSystemControllerList();
    // Testing the list in the loop condition lets a null list fall through to the false result.
    for (int i = 0; list && i < list->count(); ++i) {
        CAbstractSystemController* controller = list->at(i);
        if (controller && controller->getControllerHandle() == handle) {
            setViewedController(controller);
            return true;
        }
    }
    return false;
}

void CJobControlViewWidget::process_customContextMenuRequested(QPoint point)
{
    // The point arrives in widget coordinates, while receivers get a screen position. The context
    // object is null when no controller is viewed.
    emit requestContextMenu(this, m_viewedController.data(), mapToGlobal(point));
}

void CJobControlViewWidget::setViewLocked(bool locked)
{
    if (locked == m_viewLocked)
        return;
    // Stored before the signal, so a listener that asks for the lock state gets the new value.
    m_viewLocked = locked;
    emit viewLockStateChanged(locked);
    if (!locked) {
        CContextManager* contexts = Manager::getContextManager();
        // Unlocking catches up with the current context at once. Without a context manager or a
        // context controller the view becomes empty.
        setViewedController(contexts ? contexts->getControllerContext() : nullptr);
    }
}

// Writes version, lock flag, controller id and panel flag, in the order in which setWidgetData
// reads them; change both together.
QByteArray CJobControlViewWidget::getWidgetData() const
{
    QByteArray data;
    QDataStream stream(&data, QIODevice::WriteOnly);
    QString controllerId;
    if (m_viewLocked)
        controllerId = m_viewedController ? m_viewedController->getFriendlyHardwareId() : m_desiredControllerId;
    else
        controllerId = QStringLiteral("");
    stream << qint32(1) << m_viewLocked << controllerId << m_showPlcStates;
    return data;
}

// Restores what getWidgetData wrote. False means that the head could not be read or something
// threw; in the second case, parts already applied, such as the lock, stay applied.
bool CJobControlViewWidget::setWidgetData(const QByteArray& data, int)
{
    try {
        QDataStream stream(data);
        qint32 version = 0;
        bool locked = false;
        QString controllerId;
        stream >> version >> locked;
        if (stream.status() != QDataStream::Ok)
            return false;
        // Must come before the controller is restored: unlocking switches to the context
        // controller and would replace the restored one.
        setViewLocked(locked);
        stream >> controllerId;
        if (!controllerId.isEmpty()) {
            CSystemControllerList* list = Manager::getSystemControllerList();
            const int index = list ? list->indexOf(controllerId) : -1;
            CAbstractSystemController* controller = index >= 0 ? list->at(index) : nullptr;
            if (isConnected(controller)) {
                setViewedController(controller);
            } else {
                // Not in the list or not connected yet: the id is kept, and
                // process_systemControllerConnectionStateChanged views the controller when it
                // connects.
                m_desiredControllerId = controllerId;
                updateControllerLabel();
            }
        }
        // Data that ends before the panel flag is accepted and leaves the panel closed.
        if (stream.atEnd()) {
            updatePlcStatesShowStatus(false);
        } else {
            bool show = false;
            stream >> show;
            updatePlcStatesShowStatus(show);
        }
        return true;
    } catch (...) {
        return false;
    }
}

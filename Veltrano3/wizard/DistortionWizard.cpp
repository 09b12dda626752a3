/*
 * Runs the scan field correction wizard: it creates the pages, hands them the device and job
 * paths, and loads or unloads the special job they mark with. Pages send requests by signal; a
 * small state machine turns them into controller operations, whose ids are kept to match the
 * answers that arrive later. A page change goes through process_currentIdChanged, which
 * deactivates the old page before it activates the new one. The wizard also manages an info window
 * and three property windows, which have no parent, and it refuses to close during a job or an
 * improvement calculation unless the controller disconnects.
 */
#include "Veltrano3/wizard/DistortionWizard.h"

#include "Veltrano3/shell/ProgramConstants.h"
#include "Veltrano3/shell/VeltranoLifetimeManager.h"
#include "Veltrano3/shell/VeltranoMessageHandler.h"
#include "Veltrano3/shell/VeltranoOptions.h"
#include "Veltrano3/views/NodePropertiesViewWidget.h"
#include "Veltrano3/wizard/AbstractWizardPage.h"
#include "Veltrano3/wizard/CorrectionTypePage.h"
#include "Veltrano3/wizard/Enter2DMeasurePage.h"
#include "Veltrano3/wizard/Exec2DTestmarkPage.h"
#include "Veltrano3/wizard/Exec3DFocusTestmarkPage.h"
#include "Veltrano3/wizard/Focus2DMeasurePage.h"
#include "Veltrano3/wizard/Focus2DTestmark.h"
#include "Veltrano3/wizard/Focus3DTestmarkMeasurePage.h"
#include "Veltrano3/wizard/ImportPage.h"
#include "Veltrano3/wizard/ImproveMeasurePage.h"
#include "Veltrano3/wizard/ImproveTestmarkPage.h"
#include "Veltrano3/wizard/ImproveWarningPage.h"
#include "Veltrano3/wizard/InitFocusMeasurePage.h"
#include "Veltrano3/wizard/InitFocusPage.h"
#include "Veltrano3/wizard/IntroPage.h"
#include "Veltrano3/wizard/OpticalPathPage.h"
#include "Veltrano3/wizard/PlaceholderPages.h"
#include "Veltrano3/wizard/SaveCorrectionPage.h"
#include "Veltrano3/wizard/SpecifyParamsPage.h"
#include "Veltrano3/wizard/TestmarkMeasurePage.h"
#include "Veltrano3/wizard/ZMappingPage.h"

#include "TLV_CAL/nodes/AbstractNode.h"
#include "TLV_CAL/nodes/DeviceNode.h"
#include "TLV_Common/diagnostics/TraceFunctionHelper.h"
#include "TLV_Common/environment/ApplicationEnvironment.h"
#include "TLV_Common/options/BooleanOption.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDialog>
#include <QEvent>
#include <QFile>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QMessageBox>
#include <QPointer>
#include <QRegularExpression>
#include <QState>
#include <QStateMachine>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTimer>
#include <QVBoxLayout>

#include <exception>

using TLV_CAL::CAbstractSystemController;

namespace {

// Written by closePropertyWindow and read back by showPropertyWindow. They lie outside the class,
// so they outlast a single wizard.
QByteArray g_lineParGeometry;
QByteArray g_laserDeviceGeometry;
QByteArray g_penGeometry;

CVeltranoOptions* programOptions()
{
    return CVeltranoLifetimeManager::getOptions();
}

bool wizardOptionValue(TLV_Common::CBooleanOption* option)
{
    return option && option->getValue();
}

TLV_Common::CBooleanOption* autoOpenInfo()
{
    return programOptions() ? programOptions()->getDistortionWizardAutoOpenInfo() : nullptr;
}

// A check box that shows and writes a boolean option.
QCheckBox* optionCheckBox(const QString& text, TLV_Common::CBooleanOption* option, QWidget* parent)
{
    auto* box = new QCheckBox(text, parent);
    // Set before the connection is made, so showing the option's value does not write it back.
    box->setChecked(wizardOptionValue(option));
    // Without an option the box still appears but stores nothing. The option is also the
    // connection's context, so the lambda is not called after the option is gone.
    if (option)
        QObject::connect(box, &QCheckBox::stateChanged, option,
                         [option](int state) { option->setValue(state == Qt::Checked); });
    return box;
}

} // namespace

CDistortionWizard::CDistortionWizard(CAbstractSystemController* controller, QWidget* parent)
    : QWizard(parent)
    , m_controller(controller)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("FDistortionWizard"));
    resize(650, 500);
    setWizardStyle(QWizard::ModernStyle);
    setWindowTitle(QCoreApplication::translate("FDistortionWizard", "Manage Scan Field Correction"));
    QMetaObject::connectSlotsByName(this);

    // The order matters: the state machine connects to signals of the pages, so these must exist
    // first, and the info window takes its height from the size set above.
    createPages();
    buildStateMachine();
    buildInfoWindow();
    setWindowFlags((windowFlags() | Qt::CustomizeWindowHint) & ~Qt::WindowContextHelpButtonHint);
    // The pages were connected to this signal in createPages, so each CAbstractWizardPage gets the
    // starting device path here.
    emit newBaseDev(m_baseDev);

    if (m_controller) {
        connect(m_controller.data(), &CAbstractSystemController::connectionStateChanged, this,
                &CDistortionWizard::process_systemControllerConnectionStateChanged);
        connect(m_controller.data(), &CAbstractSystemController::specialJobCreated, this,
                &CDistortionWizard::process_specialJobCreated);
        connect(m_controller.data(), &CAbstractSystemController::operationFinished, this,
                &CDistortionWizard::process_operationFinished);
        connect(m_controller.data(), &CAbstractSystemController::plcStateChanged, this,
                &CDistortionWizard::process_plcStateChanged);
    }
    // Connected after the pages are in place, so their onCurrentIdChanged slots run before this
    // one.
    connect(this, &QWizard::currentIdChanged, this, &CDistortionWizard::process_currentIdChanged,
            Qt::UniqueConnection);
    connect(this, &QWizard::helpRequested, this, [this] {
        if (m_infoWindow->isVisible())
            closeInfo();
        else
            showInfo();
    });

    setStartId(Page_Intro);
    setOption(QWizard::HaveHelpButton, true);
    setButtonText(QWizard::CancelButton, tr("Close"));
    setButtonText(QWizard::HelpButton, tr("Info"));

    if (wizardOptionValue(autoOpenInfo()))
        QTimer::singleShot(100, this, &CDistortionWizard::showInfo);

    if (m_controller) {
        // The controller's name only chooses a file name: nothing in it may
        // lead out of the private folder.
        QString name = m_controller->getName();
        // A name such as "Scan 1/../A" becomes "Scan1A".
        name.remove(QRegularExpression(QStringLiteral("[^A-Za-z0-9_-]")));
        m_tempDir = std::make_unique<QTemporaryDir>(TLV_Common::CApplicationEnvironment().tempPath()
                                                    + QStringLiteral("DistortionWizard-XXXXXX"));
        // Without a usable folder neither file name is set here.
        if (m_tempDir->isValid()) {
            const QString folder = m_tempDir->path() + QLatin1Char('/');
            m_backupFileName = QStringLiteral("%1%2 distortion backup.dstx").arg(folder, name);
            m_extrapolationFileName = QStringLiteral("%1%2 extrapolation data.zed").arg(folder, name);
        }
    }
}

CDistortionWizard::~CDistortionWizard()
{
    if (m_infoWindow && m_infoWindow->isVisible())
        m_infoWindow->close();
    if (m_controller) {
        // Ending the job may change the PLC state, and the slot must not work on a wizard that is
        // being taken down.
        disconnect(m_controller.data(), &CAbstractSystemController::plcStateChanged, this,
                   &CDistortionWizard::process_plcStateChanged);
        // Ended directly, not through the state machine, which is about to go with the wizard; the
        // returned id is not needed.
        m_controller->endSpecialJob();
    }
    // The improvement task writes into the temporary folder: it ends first.
    if (auto* improve = qobject_cast<CImproveMeasurePage*>(page(Page_ImproveMeasure)))
        improve->waitForCalculation();
    // The temporary folder goes with its files.
    m_tempDir.reset();
    // These windows were created without a parent, so Qt does not delete them with the wizard.
    delete m_infoWindow;
    delete m_lineParWindow;
    delete m_laserDeviceWindow;
    delete m_penWindow;
}

QString CDistortionWizard::pageTraceName(int id)
{
    // Indexed by page id, so the order has to follow the page ids, with Page_Error last; a new id
    // needs its name at the same position.
    static const char* const names[] = {"Page_Intro",
                                        "Page_OpticalPath",
                                        "Page_CorrectionType",
                                        "Page_SpecifyHeadParams",
                                        "Page_2DTestmark",
                                        "Page_2DEnterMeasure",
                                        "Page_2DVerifyTestmark",
                                        "Page_SaveCorrection",
                                        "Page_InitFocus",
                                        "Page_InitFocusMeasure",
                                        "Page_2DTestmarkMeasure",
                                        "Page_CalcRaytracing",
                                        "Page_Focus2DMeasure",
                                        "Page_Focus2DTestmark",
                                        "Page_Exec3DFocusTestmark",
                                        "Page_3DFocusTestmarkMeasure",
                                        "Page_Import",
                                        "Page_ZMapping",
                                        "Page_ImproveWarning",
                                        "Page_ImproveTestmark",
                                        "Page_ImproveMeasure",
                                        "Page_Wildcard",
                                        "Page_Error"};
    // Also covers the id -1 that QWizard reports when no page is current.
    if (id < 0 || id > Page_Error)
        return QStringLiteral("Page_Unkown");
    return QLatin1String(names[id]);
}

void CDistortionWizard::createPages()
{
    CAbstractSystemController* controller = m_controller;
    setWizardPage(Page_Intro, new CIntroPage(controller, this));
    setWizardPage(Page_OpticalPath, new COpticalPathPage(controller, this));
    setWizardPage(Page_CorrectionType, new CCorrectionTypePage(controller, this));
    setWizardPage(Page_SpecifyHeadParams, new CSpecifyParamsPage(controller, this));
    // The same class serves pages 4 and 6; the flag is true for the verifying one.
    setWizardPage(Page_2DTestmark, new CExec2DTestmarkPage(controller, false, this));
    setWizardPage(Page_2DEnterMeasure, new CEnter2DMeasurePage(controller, this));
    setWizardPage(Page_2DVerifyTestmark, new CExec2DTestmarkPage(controller, true, this));
    setWizardPage(Page_SaveCorrection, new CSaveCorrectionPage(controller, this));
    setWizardPage(Page_Wildcard, new CWildcardPage(this));
    setWizardPage(Page_Error, new CErrorPage(this));
    setWizardPage(Page_Import, new CImportPage(controller, this));
    setWizardPage(Page_Focus2DTestmark, new CFocus2DTestmark(controller, this));
    setWizardPage(Page_InitFocus, new CInitFocusPage(controller, this));
    setWizardPage(Page_InitFocusMeasure, new CInitFocusMeasurePage(controller, this));
    setWizardPage(Page_CalcRaytracing, new CCalcRaytracingPage(controller, this));
    setWizardPage(Page_2DTestmarkMeasure, new C2DTestmarkMeasurePage(controller, this));
    setWizardPage(Page_Focus2DMeasure, new CFocus2DMeasurePage(controller, this));
    setWizardPage(Page_Exec3DFocusTestmark, new CExec3DFocusTestmarkPage(controller, this));
    setWizardPage(Page_3DFocusTestmarkMeasure, new C3DFocusTestmarkMeasurePage(controller, this));
    setWizardPage(Page_ZMapping, new CZMappingPage(controller, this));
    setWizardPage(Page_ImproveWarning, new CImproveWarningPage(controller, this));
    setWizardPage(Page_ImproveTestmark, new CImproveTestmarkPage(controller, this));
    auto* improveMeasure = new CImproveMeasurePage(controller, this);
    setWizardPage(Page_ImproveMeasure, improveMeasure);
    // A running improvement locks the Close button like a running job, so a change of it goes
    // through the same slot.
    connect(improveMeasure, &CImproveMeasurePage::calculatingChanged, this, &CDistortionWizard::process_plcStateChanged);
}

// Adds a page under its id, or puts it in the place of the one there, and connects it to the
// wizard's paths and page changes. Pages not derived from CAbstractWizardPage get the size
// handling but none of these connections.
void CDistortionWizard::setWizardPage(int id, QWizardPage* page)
{
    // QWizard refuses an id that is already taken.
    if (this->page(id))
        removePage(id);
    setPage(id, page);
    // The wizard sizes itself to a page when it is shown; a page that grows
    // later (its controller's values and units arriving) is followed.
    page->installEventFilter(this);
    // A fixed minimum size in a form may be smaller than the label's text
    // with the fonts at hand; a squeezed layout would then cut the text.
    for (QLabel* label : page->findChildren<QLabel*>())
        if (!label->wordWrap() && !label->text().isEmpty())
            label->setMinimumSize(label->minimumSize().expandedTo(label->minimumSizeHint()));
    auto* wizardPage = qobject_cast<CAbstractWizardPage*>(page);
    if (!wizardPage)
        return;
    connect(this, &CDistortionWizard::newBaseJob, wizardPage, &CAbstractWizardPage::setBaseJob);
    connect(this, &CDistortionWizard::newBaseDev, wizardPage, &CAbstractWizardPage::setBaseDev);
    // While the constructor runs, the wizard's own slot is not connected yet and the step below
    // does nothing; it matters for a page set later, whose slot would otherwise run last.
    connect(this, &QWizard::currentIdChanged, wizardPage, &CAbstractWizardPage::onCurrentIdChanged);
    // Qt calls slots in connection order: the wizard's own handling moves behind the page's.
    if (disconnect(this, &QWizard::currentIdChanged, this, &CDistortionWizard::process_currentIdChanged))
        connect(this, &QWizard::currentIdChanged, this, &CDistortionWizard::process_currentIdChanged,
                Qt::UniqueConnection);
}

bool CDistortionWizard::eventFilter(QObject* watched, QEvent* event)
{
    // The request arrives before the layout has been done again, so the size is checked in the
    // next round of the event loop.
    if (event->type() == QEvent::LayoutRequest && watched == currentPage())
        QTimer::singleShot(0, this, &CDistortionWizard::fitCurrentPage);
    return QWizard::eventFilter(watched, event);
}

void CDistortionWizard::fitCurrentPage()
{
    QWizardPage* shown = currentPage();
    if (!shown || !isVisible())
        return;
    // Squeezed below its minimum, a page cuts its labels or its drawing.
    const QSize missing = (shown->minimumSizeHint() - shown->size()).expandedTo(QSize(0, 0));
    // The window grows by what is missing and does not shrink. A page of 640 by 450 that needs 700
    // by 400 lacks 60 by 0, so a window of 650 by 500 becomes 710 by 500.
    if (missing.width() > 0 || missing.height() > 0)
        resize(size() + missing);
}

// Four states track the special job. Requests come from the pages, answers from the wizard's own
// signals; entering loading or unloading starts the matching controller operation. A signal with
// no transition in the current state is ignored, so a request sent during loading has no effect.
void CDistortionWizard::buildStateMachine()
{
    m_stateMachine = new QStateMachine(this);
    for (QState*& state : m_states)
        state = new QState(m_stateMachine);
    QState* none = m_states[NoSpecialJob];
    QState* loading = m_states[SpecialJobLoading];
    QState* loaded = m_states[SpecialJobLoaded];
    QState* unloading = m_states[SpecialJobUnloading];

    auto* intro = qobject_cast<CIntroPage*>(page(Page_Intro));
    auto* opticalPath = qobject_cast<COpticalPathPage*>(page(Page_OpticalPath));
    auto* correctionType = qobject_cast<CCorrectionTypePage*>(page(Page_CorrectionType));
    // Unloading is allowed from the empty state too, so a destroy request reaches the controller
    // even when no job is known here.
    for (QState* from : {none, loaded}) {
        from->addTransition(intro, &CIntroPage::destroySpecialJob, unloading);
        from->addTransition(opticalPath, &COpticalPathPage::destroySpecialJob, unloading);
    }
    // There is no such transition from loaded, so a job that is already there is kept when a page
    // asks again.
    none->addTransition(correctionType, &CCorrectionTypePage::needSpecialJob, loading);
    // Pages 6 and 19 request the job themselves (page 4's request is left unconnected).
    if (auto* verify = qobject_cast<CExec2DTestmarkPage*>(page(Page_2DVerifyTestmark)))
        none->addTransition(verify, &CExec2DTestmarkPage::needSpecialJob, loading);
    if (auto* improveTestmark = qobject_cast<CImproveTestmarkPage*>(page(Page_ImproveTestmark)))
        none->addTransition(improveTestmark, &CImproveTestmarkPage::needSpecialJob, loading);
    loading->addTransition(this, &CDistortionWizard::specialJobLoaded, loaded);
    loading->addTransition(this, &CDistortionWizard::specialJobLoadFailed, none);
    unloading->addTransition(this, &CDistortionWizard::specialJobUnloaded, none);
    unloading->addTransition(this, &CDistortionWizard::specialJobLoaded, loaded);

    connect(loading, &QState::entered, this, &CDistortionWizard::loadSpecialJob);
    connect(unloading, &QState::entered, this, &CDistortionWizard::unloadSpecialJob);
    m_stateMachine->setInitialState(none);
    // The start takes effect once the event loop runs; until then no state is active.
    m_stateMachine->start();
}

CDistortionWizard::SpecialJobState CDistortionWizard::specialJobState() const
{
    for (int state = NoSpecialJob; state <= SpecialJobUnloading; ++state) {
        if (m_stateMachine->configuration().contains(m_states[state]))
            return SpecialJobState(state);
    }
    // Reached while the machine has not started yet, when its configuration is empty.
    return NoSpecialJob;
}

bool CDistortionWizard::isSpecialJobMachineRunning() const
{
    return m_stateMachine->isRunning();
}

void CDistortionWizard::loadSpecialJob()
{
    if (!m_controller)
        return;
    // The 3D job is the default. Improve is asked before 2D, so improving a 2D field loads
    // TestmarkImprove and not Pincushion.
    QString name = QStringLiteral("Testmark3D");
    if (field(QStringLiteral("Improve")).toBool())
        name = QStringLiteral("TestmarkImprove");
    else if (field(QStringLiteral("2D")).toBool())
        name = QStringLiteral("Pincushion");
    m_beginOperationId = m_controller->beginSpecialJob(name, false);
}

void CDistortionWizard::unloadSpecialJob()
{
    if (m_controller)
        m_endOperationId = m_controller->endSpecialJob();
}

void CDistortionWizard::process_specialJobCreated(uint operationId, bool success, HNodeObject nodeHandle)
{
    // Answers that belong to another operation than the last loadSpecialJob are passed over.
    if (operationId != m_beginOperationId)
        return;
    if (!success) {
        emit specialJobLoadFailed();
        return;
    }
    emit specialJobLoaded();
    if (!m_controller)
        return;
    // The base path goes out after specialJobLoaded; until it arrives, jobVariablePath in the
    // pages still builds on the old one.
    if (TLV_CAL::CAbstractNode* node = m_controller->getNode(nodeHandle)) {
        // The program's node may not hang in its tree yet when the result
        // arrives; the library's cache knows the whole path already.
        QString fullName = TLV_CAL::CAbstractNode::getFullName(m_controller->getControllerHandle(), nodeHandle);
        if (fullName.isEmpty())
            fullName = node->getFullName();
        emit newBaseJob(fullName);
    }
}

void CDistortionWizard::setBackupOperation(uint operationId)
{
    // Id and state change together: id 0 means the backup could not be started and counts as
    // failed at once, another id waits for its answer in process_operationFinished.
    m_backupOperationId = operationId;
    m_backupState = operationId ? BackupSaving : BackupFailed;
}

void CDistortionWizard::process_operationFinished(uint operationId, bool success)
{
    // Id 0 stands for no backup pending, so it must not match an answer. The id is cleared before
    // backupFinished is sent, so a slot that registers another backup from there does not lose it.
    if (operationId != 0 && operationId == m_backupOperationId) {
        m_backupOperationId = 0;
        m_backupState = success ? BackupSaved : BackupFailed;
        emit backupFinished(success);
        return;
    }
    if (operationId != m_endOperationId)
        return;
    // An unload that failed leaves the job in place, so the state machine has to go back to
    // loaded.
    if (success)
        emit specialJobUnloaded();
    else
        emit specialJobLoaded();
}

void CDistortionWizard::process_plcStateChanged()
{
    // Runs on PLC changes and on calculatingChanged. Close is enabled when neither a job nor an
    // improvement is running; without a controller just the improvement counts.
    if (QAbstractButton* close = button(QWizard::CancelButton))
        close->setEnabled(!(m_controller && m_controller->isJobActive()) && !isImproving());
}

void CDistortionWizard::process_systemControllerConnectionStateChanged(CAbstractSystemController* sender,
                                                                      TLV_CAL::SystemControllerConnectionState newState,
                                                                      TLV_CAL::SystemControllerConnectionState)
{
    const QString context = QStringLiteral("CDistortionWizard::process_systemControllerConnectionStateChanged()");
    try {
        if (sender && newState == TLV_CAL::Disconnecting) {
            CVeltranoMessageHandler::instance()->appendMessage(VT_DistortionWizardClosed, this, context);
            // The PLC state is stale now: the disconnect closes also during a test mark.
            m_closingForDisconnect = true;
            // closeEvent runs inside this call and finds the flag already set, so it neither
            // refuses nor asks.
            close();
        }
    } catch (const std::exception& e) {
        CVeltranoMessageHandler::instance()->appendException(this, context, QString::fromLocal8Bit(e.what()));
    } catch (...) {
        CVeltranoMessageHandler::instance()->appendException(this, context);
    }
}

void CDistortionWizard::process_currentIdChanged(int id)
{
    // A repeated signal for the same page must not deactivate and activate it again.
    if (id == m_lastPageId)
        return;
    TLV_Common::CTraceFunctionHelper::trace(
        QStringLiteral("%1 --> %2").arg(pageTraceName(m_lastPageId), pageTraceName(id)));
    // The old page goes first: its deactivate switches off the custom buttons and resets the
    // button row, which would undo what the new page sets up in activate.
    if (auto* previous = qobject_cast<CAbstractWizardPage*>(page(m_lastPageId)))
        previous->deactivate();
    if (auto* current = qobject_cast<CAbstractWizardPage*>(page(id))) {
        current->activate();
        m_infoBrowser->setHtml(current->getInfoText());
    }
    // Each property window closes on a page change unless its option says to keep it open; a
    // missing option means closing.
    if (!wizardOptionValue(programOptions() ? programOptions()->getDistortionWizardKeepOpenLaserDevice() : nullptr))
        closeLaserDeviceWindow();
    if (!wizardOptionValue(programOptions() ? programOptions()->getDistortionWizardKeepOpenLaserPen() : nullptr))
        closePenWindow();
    if (!wizardOptionValue(programOptions() ? programOptions()->getDistortionWizardKeepOpenLinePar() : nullptr))
        closeLineParWindow();
    m_lastPageId = id;
    QTimer::singleShot(0, this, &CDistortionWizard::fitCurrentPage);
    // From here on closingConfirmed asks before values are lost, even if the user goes back to the
    // first page.
    if (id != Page_Intro && id >= 0)
        m_leftIntro = true;
}

void CDistortionWizard::buildInfoWindow()
{
    // Created without a parent, so it is a window of its own and the destructor has to delete it.
    m_infoWindow = new QDialog(nullptr, Qt::WindowStaysOnTopHint);
    m_infoWindow->setObjectName(QStringLiteral("FDistortionWizardInfo"));
    auto* layout = new QVBoxLayout(m_infoWindow);
    m_infoBrowser = new QTextBrowser(m_infoWindow);
    layout->addWidget(m_infoBrowser);
    m_infoCheckBox = optionCheckBox(tr("Open when starting wizard"), autoOpenInfo(), m_infoWindow);
    layout->addWidget(m_infoCheckBox);
    m_infoWindow->resize(400, height() * 90 / 100);
    m_infoWindow->setWindowTitle(tr("Scan Field Correction Info"));
    m_infoWindow->setModal(false);
}

void CDistortionWizard::placeInfoWindow()
{
    // Puts the window at the wizard's right edge; a hidden one is placed by the next showInfo.
    if (m_infoWindow->isVisible())
        m_infoWindow->move(pos() + QPoint(width(), 0));
}

void CDistortionWizard::showInfo()
{
    // QDialog::open() would make the window window-modal; it stays modeless.
    m_infoWindow->show();
    m_infoWindow->raise();
    // Room is made before placing, since this may move the wizard and the info window is placed
    // from its position.
    makeRoomForInfoWindow();
    placeInfoWindow();
}

void CDistortionWizard::makeRoomForInfoWindow()
{
    // Right of a centred wizard the info window runs off a narrow screen and
    // its text is cut off, or a window manager pushes it over the wizard: the
    // wizard moves left as far as the screen lets it, and where that is not
    // enough the window narrows to the room beside the wizard.
    const QScreen* shown = screen();
    if (!shown)
        return;
    const QRect free = shown->availableGeometry();
    const int infoFrame = m_infoWindow->frameGeometry().width() - m_infoWindow->width();
    // Width left beside the wizard for the info window's contents. With frames left out, a free
    // width of 1000 and a wizard of 700 leave 300, so a window of 400 narrows to 300 if
    // kInfoWindowNarrowest permits; otherwise it keeps its width.
    const int room = free.width() - frameGeometry().width() - infoFrame;
    if (room < m_infoWindow->width() && room >= kInfoWindowNarrowest)
        m_infoWindow->resize(room, m_infoWindow->height());
    const int infoWidth = m_infoWindow->frameGeometry().width();
    // How far the info window would stick out on the right. On a screen from 0 to 1280, a wizard
    // of 700 at 290 and an info window of 400 reach 1390, an overhang of 110.
    const int overhang = pos().x() + width() + infoWidth - (free.x() + free.width());
    // Limited by the space left of the wizard, so the move does not push its left edge off the
    // screen; zero or less means no move is needed or possible.
    const int shift = qMin(overhang, frameGeometry().left() - free.left());
    if (shift > 0)
        move(pos() - QPoint(shift, 0));
}

void CDistortionWizard::closeInfo()
{
    if (m_infoWindow->isVisible())
        m_infoWindow->close();
}

void CDistortionWizard::setVisible(bool visible)
{
    QWizard::setVisible(visible);
    if (visible) {
        if (wizardOptionValue(autoOpenInfo()))
            showInfo();
    } else {
        // Closing the dialog hides it through this method, so the info window does not stay behind
        // alone.
        closeInfo();
    }
}

void CDistortionWizard::moveEvent(QMoveEvent* event)
{
    QWizard::moveEvent(event);
    placeInfoWindow();
}

void CDistortionWizard::resizeEvent(QResizeEvent* event)
{
    QWizard::resizeEvent(event);
    // A page that makes the wizard taller would push Back and Next below the
    // screen: the wizard moves up as far as the screen lets it.
    if (isVisible() && screen()) {
        const QRect free = screen()->availableGeometry();
        const int overhang = frameGeometry().bottom() - free.bottom();
        // An overhang of 40 with 25 free above moves the wizard up by 25, so the title bar stays
        // within reach.
        const int shift = qMin(overhang, frameGeometry().top() - free.top());
        if (shift > 0)
            move(pos() - QPoint(0, shift));
    }
    // A page that widens the wizard would push it under the info window.
    if (m_infoWindow && m_infoWindow->isVisible()) {
        makeRoomForInfoWindow();
        placeInfoWindow();
    }
}

void CDistortionWizard::keyPressEvent(QKeyEvent* event)
{
    // The keypad's Enter would run Next in the middle of typing a value.
    if (event->key() == Qt::Key_Enter)
        return;
    QDialog::keyPressEvent(event);
}

bool CDistortionWizard::isImproving() const
{
    auto* improve = qobject_cast<CImproveMeasurePage*>(page(Page_ImproveMeasure));
    return improve && improve->isCalculating();
}

// True means the window has to stay open. An improvement refuses silently, a running job with a
// message; a disconnect overrides both.
bool CDistortionWizard::refuseClosing()
{
    // The improvement cannot be stopped half way; its controls are disabled.
    if (!m_closingForDisconnect && isImproving())
        return true;
    if (m_closingForDisconnect || !m_controller || !m_controller->isJobActive())
        return false;
    QMessageBox::critical(this, tr("Closing not allowed"),
                          tr("Closing is not allowed during the execution of the testmark.\n Abort the "
                             "testmark and close the dialog afterwards."),
                          QMessageBox::Ok);
    return true;
}

bool CDistortionWizard::closingConfirmed()
{
    // No question when closeEvent has already settled it, when the controller is disconnecting, or
    // when the user has not gone beyond the first page.
    if (m_closingWithoutQuestion || m_closingForDisconnect || !m_leftIntro)
        return true;
    QMessageBox question(QMessageBox::Question, tr("Close the wizard"),
                         tr("Close the scan field correction wizard? The values entered so far are lost."),
                         QMessageBox::Yes | QMessageBox::No, this);
    question.setObjectName(QStringLiteral("FCloseWizardQuestion"));
    question.setDefaultButton(QMessageBox::No);
    return question.exec() == QMessageBox::Yes;
}

void CDistortionWizard::closeEvent(QCloseEvent* event)
{
    if (refuseClosing()) {
        event->ignore();
        return;
    }
    // Only the user's own close (the window's close button) is asked about; the
    // program closes the wizard without a question (a disconnect, its end).
    if (event->spontaneous() && !closingConfirmed()) {
        event->ignore();
        return;
    }
    // QWizard::closeEvent calls reject on a visible dialog, which would ask the question a second
    // time. The flag holds that back, and the earlier value returns afterwards in case the window
    // stayed open.
    const bool without = m_closingWithoutQuestion;
    m_closingWithoutQuestion = true;
    // Closing may delete the wizard, so the flag is restored only if it still exists.
    QPointer<CDistortionWizard> self(this);
    QWizard::closeEvent(event);
    if (self)
        m_closingWithoutQuestion = without;
}

void CDistortionWizard::reject()
{
    // Reached by Escape and the Close button as well as from closeEvent. Refusal is tested first,
    // so the user is not asked about a close that cannot happen.
    if (refuseClosing())
        return;
    if (!closingConfirmed())
        return;
    QWizard::reject();
}

int CDistortionWizard::countActiveLaserDevices() const
{
    if (!m_controller)
        return 0;
    int count = 0;
    for (TLV_CAL::CDeviceNode* device : m_controller->getDeviceNodes(TLV_CAL::CDeviceNode::Laser)) {
        if (device && device->isActive())
            ++count;
    }
    return count;
}

// Returns the active laser device when there is exactly one. For none or several it returns null,
// and with report set it tells the user which of the two it was.
TLV_CAL::CDeviceNode* CDistortionWizard::findActiveLaserDevice(bool report)
{
    TLV_CAL::CDeviceNode* found = nullptr;
    int count = 0;
    if (m_controller) {
        for (TLV_CAL::CDeviceNode* device : m_controller->getDeviceNodes(TLV_CAL::CDeviceNode::Laser)) {
            if (device && device->isActive()) {
                found = device;
                ++count;
            }
        }
    }
    if (count == 1)
        return found;
    if (report) {
        if (count == 0)
            QMessageBox::critical(this, tr("No active Laser Device found"),
                                  tr("Please make sure to have a laser device created and activated."),
                                  QMessageBox::Ok);
        else
            QMessageBox::critical(this, tr("Too many Laser Devices found"),
                                  tr("Please make sure to have exactly one laser device activated."), QMessageBox::Ok);
    }
    return nullptr;
}

TLV_CAL::CAbstractNode* CDistortionWizard::findLaserDeviceNode()
{
    return findActiveLaserDevice(true);
}

TLV_CAL::CAbstractNode* CDistortionWizard::findPenNode()
{
    TLV_CAL::CDeviceNode* device = findActiveLaserDevice(true);
    if (!device)
        return nullptr;
    // A device was found, so m_controller is set. A device named "laser1" leads to
    // "usr.pens.default.laser1".
    TLV_CAL::CAbstractNode* pen = m_controller->findExistingNode(QStringLiteral("usr.pens.default.") + device->getName());
    if (!pen)
        QMessageBox::warning(this, tr("Warning"),
                             tr("No pen for the laser device %1 found. Please make sure, you have one laser device "
                                "activated.")
                                 .arg(device->getName()));
    return pen;
}

TLV_CAL::CAbstractNode* CDistortionWizard::findLineParNode()
{
    TLV_CAL::CAbstractNode* linePar =
        m_controller ? m_controller->findExistingNode(QStringLiteral("usr.pens.default.linepar")) : nullptr;
    if (!linePar)
        QMessageBox::warning(this, tr("Warning"), tr("No linepar in default pen."));
    return linePar;
}

QDialog* CDistortionWizard::buildPropertyWindow(TLV_CAL::CAbstractNode* node, TLV_Common::CBooleanOption* keepOpen,
                                                bool grid)
{
    // No parent: the window is kept in a member and deleted by the destructor or before it is
    // rebuilt.
    auto* window = new QDialog(nullptr, Qt::WindowStaysOnTopHint);
    auto* outer = new QVBoxLayout(window);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* view = new CNodePropertiesViewWidget(window);
    view->setViewedNode(node);
    if (grid) {
        auto* viewLayout = new QGridLayout;
        viewLayout->setContentsMargins(0, 0, 0, 0);
        viewLayout->addWidget(view);
        outer->addLayout(viewLayout);
    } else {
        auto* viewLayout = new QVBoxLayout;
        viewLayout->setContentsMargins(0, 0, 0, 0);
        viewLayout->addWidget(view);
        outer->addLayout(viewLayout);
    }
    auto* checkLayout = new QVBoxLayout;
    checkLayout->setContentsMargins(9, -9, 0, 9);
    checkLayout->addWidget(optionCheckBox(tr("Keep open during this wizard session"), keepOpen, window));
    outer->addLayout(checkLayout);
    window->setModal(false);
    // The form's own size leaves out the view's frame and the check box row,
    // which then cost the form scroll bars: the window takes what its layout
    // needs for the whole form, within the screen.
    QSize size = view->getContentSizeHint() + QSize(15, 15);
    // The larger of form and layout wins in each direction: 415 by 315 and 400 by 355 give 415 by
    // 355.
    size = size.expandedTo(window->sizeHint() + QSize(15, 15));
    if (const QScreen* shown = screen())
        size = size.boundedTo(shown->availableGeometry().size());
    window->resize(size);
    return window;
}

// Shared by the three property windows; the references let it fill in the caller's own window,
// flag and geometry. The window is built on the first call and later shown again where it was last
// closed.
void CDistortionWizard::showPropertyWindow(QDialog*& window, bool& notBuilt, QByteArray& savedGeometry,
                                           TLV_CAL::CAbstractNode* (CDistortionWizard::*findNode)(),
                                           TLV_Common::CBooleanOption* keepOpen, bool grid)
{
    if (notBuilt) {
        TLV_CAL::CAbstractNode* node = (this->*findNode)();
        // The search has already told the user why. The flag stays set, so the next call tries
        // again.
        if (!node)
            return;
        delete window;
        window = buildPropertyWindow(node, keepOpen, grid);
        notBuilt = false;
    } else {
        window->restoreGeometry(savedGeometry);
    }
    window->show();
    window->raise();
}

void CDistortionWizard::closePropertyWindow(QDialog* window, QByteArray& savedGeometry)
{
    if (!window || !window->isVisible())
        return;
    savedGeometry = window->saveGeometry();
    window->close();
}

void CDistortionWizard::showLineParWindow()
{
    // The one window that uses the grid variant; its node does not depend on the laser device.
    showPropertyWindow(m_lineParWindow, m_lineParNotBuilt, g_lineParGeometry, &CDistortionWizard::findLineParNode,
                       programOptions() ? programOptions()->getDistortionWizardKeepOpenLinePar() : nullptr, true);
}

void CDistortionWizard::closeLineParWindow()
{
    closePropertyWindow(m_lineParWindow, g_lineParGeometry);
}

void CDistortionWizard::showLaserDeviceWindow()
{
    // Needs exactly one active laser device to build the window; after that the same window is
    // shown again without a new search.
    showPropertyWindow(m_laserDeviceWindow, m_laserDeviceNotBuilt, g_laserDeviceGeometry,
                       &CDistortionWizard::findLaserDeviceNode,
                       programOptions() ? programOptions()->getDistortionWizardKeepOpenLaserDevice() : nullptr, false);
}

void CDistortionWizard::closeLaserDeviceWindow()
{
    closePropertyWindow(m_laserDeviceWindow, g_laserDeviceGeometry);
}

void CDistortionWizard::showPenWindow()
{
    // The pen follows from the active laser device, so the first call fails if there is none, if
    // there are several or if the device has no pen.
    showPropertyWindow(m_penWindow, m_penNotBuilt, g_penGeometry, &CDistortionWizard::findPenNode,
                       programOptions() ? programOptions()->getDistortionWizardKeepOpenLaserPen() : nullptr, false);
}

void CDistortionWizard::closePenWindow()
{
    closePropertyWindow(m_penWindow, g_penGeometry);
}

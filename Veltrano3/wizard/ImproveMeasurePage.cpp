/*
 * Runs the improvement of the scan field correction as a chain of steps on the GUI thread, with
 * the file and library work in a worker task. calculateData() copies the grid and locks the page;
 * the chain then waits for a running backup save, reloads the backup if the correction was
 * improved before, and starts the task. onBackupFinished(), onOperationFinished() and
 * onTaskFinished() resume it after each wait. Once the page is locked, every way out has to pass
 * through finish(), which unlocks it and reports the outcome.
 */
#include "Veltrano3/wizard/ImproveMeasurePage.h"

#include "TLV_CAL/controllers/AbstractSystemController.h"
#include "TLV_Common/activities/ActivityGuard.h"
#include "TLV_Common/activities/BackgroundActivity.h"
#include "TLV_Kovlink/api/Kovlink.h"
#include "Veltrano3/shell/ProgramConstants.h"
#include "Veltrano3/shell/VeltranoMessageHandler.h"
#include "Veltrano3/wizard/DistortionWizard.h"
#include "Veltrano3/wizard/IImproveDistortionHelper.h"
#include "Veltrano3/wizard/ImproveMeasureHeaderModel.h"
#include "Veltrano3/wizard/ImproveMeasureTableModel.h"

#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QWizard>
#include <QtConcurrent>

#include "ui_ImproveMeasurePage.h"

CImproveMeasurePage::CImproveMeasurePage(TLV_CAL::CAbstractSystemController* controller, QWidget* parent)
    : CAbstractWizardPage(controller, parent)
    , ui(std::make_unique<Ui::FImproveMeasurePage>())
{
    ui->setupUi(this);
    connect(ui->btn_load, &QPushButton::clicked, ui->tableView, &CImproveMeasureTableWidget::loadFromZedFile);
    connect(ui->btn_save, &QPushButton::clicked, ui->tableView, &CImproveMeasureTableWidget::writeToZedFile);
    connect(ui->btn_reset, &QPushButton::clicked, ui->tableView, &CImproveMeasureTableWidget::resetData);
    connect(ui->btn_calc, &QPushButton::clicked, this, &CImproveMeasurePage::calculateData);
    ui->btn_load->setToolTip(ui->tableView->loadActionText());
    ui->btn_save->setToolTip(ui->tableView->saveActionText());
    ui->btn_reset->setToolTip(ui->tableView->resetActionText());
    connect(&m_watcher, &QFutureWatcher<bool>::finished, this, &CImproveMeasurePage::onTaskFinished);
    if (m_controller)
        connect(m_controller.data(), &TLV_CAL::CAbstractSystemController::operationFinished, this,
                &CImproveMeasurePage::onOperationFinished);
}

CImproveMeasurePage::~CImproveMeasurePage()
{
    waitForCalculation();
}

// Covers only the worker task: while the page waits for the backup save or the reload, the watcher
// is not running and this returns at once.
void CImproveMeasurePage::waitForCalculation()
{
    if (m_watcher.isRunning())
        m_watcher.waitForFinished();
}

void CImproveMeasurePage::activate()
{
    CAbstractWizardPage::activate();
    if (QWizard* wiz = wizard())
        wiz->setButtonLayout({QWizard::Stretch, QWizard::NextButton, QWizard::HelpButton});
    // The wizard is looked up here because a page has none until it is added to one. The unique
    // connection keeps a repeated activate() from making onBackupFinished() run several times for
    // one signal.
    if (auto* distortionWizard = qobject_cast<CDistortionWizard*>(wizard()))
        connect(distortionWizard, &CDistortionWizard::backupFinished, this, &CImproveMeasurePage::onBackupFinished,
                Qt::UniqueConnection);
}

void CImproveMeasurePage::initializePage()
{
    // The models are created on the first visit only; doing it again would leave the old ones
    // behind and connected.
    if (!m_model) {
        m_headerModel = new CImproveMeasureHeaderModel(this);
        ui->tableView->setHeaderModel(m_headerModel);
        m_model = new CImproveMeasureTableModel(m_controller, this);
        ui->tableView->setContentModel(m_model);
        connect(m_model, &CImproveMeasureTableModel::dataModifiedChanged, this,
                &CImproveMeasurePage::processDataModifiedChanged);
    }
    ui->tableView->setSystemController(m_controller);
    ui->tableView->init();
    ui->tableView->resizeAllColumns();
    processDataModifiedChanged();
}

void CImproveMeasurePage::processDataModifiedChanged()
{
    if (m_model)
        ui->btn_calc->setEnabled(m_model->isDataModified() && !m_calculating);
}

// The wizard asks again when completeChanged() is emitted, which setCalculating() does, so Next
// stays disabled for as long as a calculation runs.
bool CImproveMeasurePage::isComplete() const
{
    return !m_calculating && CAbstractWizardPage::isComplete();
}

bool CImproveMeasurePage::validatePage()
{
    if (!m_model || !m_model->isDataModified())
        return true;
    return QMessageBox::question(this, tr("Continue to next page?"),
                                 tr("<p>It seems that you did not click <b>Calculate</b>.</p><p>Do you really want to "
                                    "continue to the next page?</p><ul><li>Click <b>Yes</b> to continue to next "
                                    "page</li><li>Click <b>No</b> to stay on this page</li></ul>"),
                                 QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
           == QMessageBox::Yes;
}

IImproveDistortionHelper* CImproveMeasurePage::helper() const
{
    QWizard* wiz = wizard();
    return wiz ? qobject_cast<IImproveDistortionHelper*>(wiz) : nullptr;
}

void CImproveMeasurePage::reportFailure(const QString& operation, const QString& cause, const QString& remedy)
{
    CVeltranoMessageHandler::instance()->appendMessage(VT_OperationFailed, m_controller.data(),
                                                       QStringLiteral("CImproveMeasurePage::calculateData()"),
                                                       QStringLiteral("OPERATION"), operation,
                                                       QStringLiteral("CAUSE"), cause,
                                                       QStringLiteral("REMEDY"), remedy);
}

void CImproveMeasurePage::setCalculating(bool calculating)
{
    // The flag must be set before the calls below, since processDataModifiedChanged() and
    // isComplete() read it. Calculate is not in the list because its state also depends on the
    // modified flag.
    m_calculating = calculating;
    for (QWidget* widget : {static_cast<QWidget*>(ui->tableView), static_cast<QWidget*>(ui->btn_load),
                            static_cast<QWidget*>(ui->btn_save), static_cast<QWidget*>(ui->btn_reset)})
        widget->setEnabled(!calculating);
    processDataModifiedChanged();
    emit calculatingChanged(calculating);
    emit completeChanged();
}

void CImproveMeasurePage::calculateData()
{
    IImproveDistortionHelper* improveHelper = helper();
    if (m_calculating || !m_model || !improveHelper || !m_controller)
        return;
    // The task works on this copy: edits and loads cannot reach the file.
    m_snapshot = m_model->grid();
    m_zedPath = improveHelper->getExtrapolationFileName();
    m_handle = m_controller->getControllerHandle();
    const QString operation = QStringLiteral("ImproveScanfieldCorrection");
    // This exit comes before setCalculating(true), so it returns without finish() and
    // calculationFinished() is not emitted.
    if (m_zedPath.isEmpty()) {
        reportFailure(operation, tr("There is no folder for the extrapolation data file."));
        return;
    }
    // Locked before the backup is checked, so that neither an edit nor a second click gets in
    // while the page waits.
    setCalculating(true);
    // The backup must be complete before the correction changes.
    auto* distortionWizard = qobject_cast<CDistortionWizard*>(wizard());
    if (distortionWizard && distortionWizard->backupState() == CDistortionWizard::BackupSaving) {
        m_waitingForBackup = true;
        return;
    }
    continueCalculation();
}

void CImproveMeasurePage::onBackupFinished()
{
    // A backup save that ends while no calculation is waiting must not start one.
    if (!m_waitingForBackup)
        return;
    m_waitingForBackup = false;
    continueCalculation();
}

void CImproveMeasurePage::continueCalculation()
{
    IImproveDistortionHelper* improveHelper = helper();
    const QString operation = QStringLiteral("ImproveScanfieldCorrection");
    // Checked again, because time may have passed waiting for the backup. The page is locked by
    // now, so a plain return would leave it disabled.
    if (!improveHelper || !m_controller) {
        finish(false);
        return;
    }
    auto* distortionWizard = qobject_cast<CDistortionWizard*>(wizard());
    if (distortionWizard && distortionWizard->backupState() == CDistortionWizard::BackupFailed) {
        reportFailure(operation, tr("The backup of the current correction could not be saved."),
                      tr("Go back to the improve test mark and save the backup again."));
        finish(false);
        return;
    }
    // A first calculation starts its task at once. A later one loads the backup, and
    // onOperationFinished() starts the task when that has ended.
    if (!improveHelper->isCorrectionImproved()) {
        startTask();
        return;
    }
    // Improving the improved correction again would add the deviations twice.
    const QString backup = improveHelper->getBackupFileName();
    if (backup.isEmpty() || !QFileInfo::exists(backup)) {
        reportFailure(operation, tr("The backup of the correction that was saved before the test mark is missing."),
                      tr("Go back to the improve test mark and save the backup again."));
        finish(false);
        return;
    }
    m_reloadOperationId = m_controller->loadDistortion(backup);
    // An id of 0 is taken as a load that did not start, so there is no operationFinished() to wait
    // for.
    if (m_reloadOperationId == 0) {
        reportFailure(operation, tr("The backup of the correction could not be loaded again."));
        finish(false);
    }
}

void CImproveMeasurePage::onOperationFinished(uint operationId, bool success)
{
    // The id singles out the reload among the controller's operations. With no reload pending the
    // member is 0, hence the separate test for an id of 0.
    if (operationId == 0 || operationId != m_reloadOperationId)
        return;
    m_reloadOperationId = 0;
    if (!success) {
        reportFailure(QStringLiteral("ImproveScanfieldCorrection"),
                      tr("The backup of the correction could not be loaded again."));
        finish(false);
        return;
    }
    startTask();
}

// Runs on a worker thread, so it is static and touches no member of the page. The old file is
// removed first; if the write then fails, no earlier grid is left at the path. Only a return value
// of 0 from the library counts as success.
bool CImproveMeasurePage::improve(const CImproveGrid& grid, const QString& path, HController controller)
{
    TLV_Common::CActivityGuard busy(TLV_Common::CBackgroundActivity::instance());
    QFile::remove(path);
    if (!grid.saveZedFile(path, nullptr))
        return false;
    const int head = GetHead(controller, 0);
    const int correction = GetActiveScanfieldCorrection(controller, head);
    return ImproveScanfieldCorrection(controller, correction, path.toUtf8().constData()) == 0;
}

void CImproveMeasurePage::startTask()
{
    // The lambda owns copies of the grid, the path and the handle, so the members may change while
    // it runs. Its end arrives in onTaskFinished().
    m_watcher.setFuture(QtConcurrent::run(
        [grid = m_snapshot, path = m_zedPath, handle = m_handle] { return improve(grid, path, handle); }));
}

void CImproveMeasurePage::onTaskFinished()
{
    // A future can finish without a result, for instance after an exception, and result() may be
    // read only when there is one.
    const bool success = m_watcher.future().resultCount() > 0 && m_watcher.result();
    if (success) {
        // Recorded so that the next calculation reloads the backup first. Clearing the modified
        // flag below keeps Calculate disabled until the data change again.
        if (IImproveDistortionHelper* improveHelper = helper())
            improveHelper->setCorrectionImproved(true);
        if (m_model)
            m_model->setDataModified(false);
    } else {
        reportFailure(QStringLiteral("ImproveScanfieldCorrection"),
                      QStringLiteral("ImproveScanfieldCorrection failed for an unknown reason."), QString());
    }
    finish(success);
}

void CImproveMeasurePage::finish(bool success)
{
    setCalculating(false);
    emit calculationFinished(success);
}

/*
 * Gives the wizard's pages their shared behaviour: activate and deactivate tie the current page to
 * the wizard's buttons, and the path helpers turn the base paths announced by the wizard into
 * variable paths. The test mark page adds a job on top: it writes the job mode into the special
 * job, starts or aborts it through the controller and follows the PLC state to update its label
 * and the Next button. A derived page that overrides activate or deactivate has to call the base
 * version, or these connections are missing or left behind.
 */
#include "Veltrano3/wizard/AbstractWizardPage.h"

#include "TLV_CAL/controllers/AbstractSystemController.h"
#include "TLV_CAL/nodes/SelectVariableNode.h"

#include <QLabel>
#include <QWizard>

namespace {

void setPageButtonLayout(QWizard* wizard)
{
    // This replaces the whole button row, so a custom button shows up just when a page sets
    // another layout after the base activate.
    if (wizard)
        wizard->setButtonLayout({QWizard::Stretch, QWizard::BackButton, QWizard::NextButton, QWizard::HelpButton});
}

} // namespace

CAbstractWizardPage::CAbstractWizardPage(TLV_CAL::CAbstractSystemController* controller, QWidget* parent)
    : QWizardPage(parent)
    , m_controller(controller)
{
}

void CAbstractWizardPage::activate()
{
    QWizard* wiz = wizard();
    if (!wiz)
        return;
    setPageButtonLayout(wiz);
    // A second activate without a deactivate in between must not deliver each click twice.
    connect(wiz, &QWizard::customButtonClicked, this, &CAbstractWizardPage::onCustomButtonClicked,
            Qt::UniqueConnection);
}

void CAbstractWizardPage::deactivate()
{
    QWizard* wiz = wizard();
    if (!wiz)
        return;
    disconnect(wiz, &QWizard::customButtonClicked, this, &CAbstractWizardPage::onCustomButtonClicked);
    // The next page starts without the custom buttons this one may have enabled, so deactivate has
    // to run before that page's activate.
    wiz->setOption(QWizard::HaveCustomButton1, false);
    wiz->setOption(QWizard::HaveCustomButton2, false);
    wiz->setOption(QWizard::HaveCustomButton3, false);
    setPageButtonLayout(wiz);
}

void CAbstractWizardPage::onCustomButtonClicked(int which)
{
    switch (which) {
    case QWizard::CustomButton1:
        emit customButton1Clicked();
        break;
    case QWizard::CustomButton2:
        emit customButton2Clicked();
        break;
    case QWizard::CustomButton3:
        emit customButton3Clicked();
        break;
    default:
        break;
    }
}

void CAbstractWizardPage::setBaseDev(QString baseDev)
{
    m_baseDev = baseDev;
    emit newBaseDev(m_baseDev);
}

void CAbstractWizardPage::setBaseJob(QString baseJob)
{
    m_baseJob = baseJob;
    emit newBaseJob(m_baseJob);
}

void CAbstractWizardPage::onCurrentIdChanged()
{
    // The signal reaches each page, so a page first checks that it is the one shown.
    if (wizard() && wizard()->currentPage() == this)
        pageBecameCurrent();
}

void CAbstractWizardPage::pageBecameCurrent() {}

void CAbstractWizardPage::setInfoText(QString text)
{
    m_infoText = text;
}

QString CAbstractWizardPage::getInfoText()
{
    return m_infoText;
}

QString CAbstractWizardPage::getBaseDev()
{
    return m_baseDev;
}

QString CAbstractWizardPage::getBaseJob()
{
    return m_baseJob;
}

QString CAbstractWizardPage::devVariablePath(QString name)
{
    // No separator is added: the name brings its own dot, as ".config" does on the correction type
    // page.
    return getBaseDev() + name;
}

QString CAbstractWizardPage::jobVariablePath(QString name)
{
    // Base "usr.job" and name "mode" give "usr.job..mode".
    return getBaseJob() + QStringLiteral("..") + name;
}

CAbstractTestmarkPage::CAbstractTestmarkPage(TLV_CAL::CAbstractSystemController* controller, QWidget* parent)
    : CAbstractWizardPage(controller, parent)
{
}

QString CAbstractTestmarkPage::jobModeText(int mode)
{
    switch (mode) {
    case JM_ZCIRCLES:
        return QStringLiteral("Z Circles");
    case JM_SQUARES:
        return QStringLiteral("Squares");
    case JM_ZDIAGONAL:
        return QStringLiteral("Z Diagonal");
    case JM_ZVOLUMELEVEL:
        return QStringLiteral("Z Volume Level");
    default:
        return QString();
    }
}

bool CAbstractTestmarkPage::isComplete() const
{
    // Next stays disabled while a job is active; without a controller nothing holds it back.
    return !(m_controller && m_controller->isJobActive());
}

void CAbstractTestmarkPage::activate()
{
    CAbstractWizardPage::activate();
    if (m_controller)
        connect(m_controller.data(), &TLV_CAL::CAbstractSystemController::plcStateChanged, this,
                &CAbstractTestmarkPage::updateJobState, Qt::UniqueConnection);
    prepareSpecialJob();
}

void CAbstractTestmarkPage::deactivate()
{
    CAbstractWizardPage::deactivate();
    if (m_controller)
        disconnect(m_controller.data(), &TLV_CAL::CAbstractSystemController::plcStateChanged, this,
                   &CAbstractTestmarkPage::updateJobState);
}

void CAbstractTestmarkPage::setStatusLabel(QLabel* label)
{
    m_statusLabel = label;
    if (m_statusLabel)
        m_statusLabel->clear();
}

void CAbstractTestmarkPage::setJobMode(EJobMode mode)
{
    m_jobMode = mode;
}

void CAbstractTestmarkPage::prepareSpecialJob()
{
    if (m_jobMode == JM_NONE || !m_controller)
        return;
    auto* mode = qobject_cast<TLV_CAL::CSelectVariableNode*>(m_controller->getNode(jobVariablePath(QStringLiteral("mode"))));
    const QString text = jobModeText(m_jobMode);
    if (mode && !text.isEmpty())
        mode->setCurrentText(text);
}

void CAbstractTestmarkPage::startTestmarkJob()
{
    if (!m_controller || !m_controller->isJobStartAllowed())
        return;
    // Written again here, since the mode or the job may have changed since activate.
    prepareSpecialJob();
    m_controller->startJob();
    if (m_statusLabel) {
        m_statusLabel->setText(tr("Starting test mark job."));
        m_statusLabel->show();
    }
}

void CAbstractTestmarkPage::abortTestmarkJob()
{
    if (m_controller)
        m_controller->abortJob();
    // updateJobState changes the text without showing the label, so after an abort it stays hidden
    // until the next start.
    if (m_statusLabel)
        m_statusLabel->hide();
}

void CAbstractTestmarkPage::updateJobState()
{
    if (m_statusLabel && m_controller) {
        if (m_controller->isJobActive())
            m_statusLabel->setText(tr("Processing test mark job."));
        // Tested second, so when both are true the completed text wins.
        if (m_controller->isJobReady())
            m_statusLabel->setText(tr("Test mark job completed."));
    }
    // Makes QWizard ask isComplete again, with or without a label.
    emit completeChanged();
}

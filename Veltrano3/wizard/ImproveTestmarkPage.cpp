/*
 * Runs a wizard page that is connected to the controller only while it is active. activate() binds
 * the page's controller proxy and links and then requests the special job; deactivate() undoes the
 * bindings. Leaving with Next starts a backup save, whose operation id is passed to the wizard for
 * the later improvement.
 */
#include "Veltrano3/wizard/ImproveTestmarkPage.h"

#include "Veltrano3/wizard/DistortionWizard.h"
#include "Veltrano3/wizard/IImproveDistortionHelper.h"

#include <QWizard>

#include "ui_ImproveTestmarkPage.h"

CImproveTestmarkPage::CImproveTestmarkPage(TLV_CAL::CAbstractSystemController* controller, QWidget* parent)
    : CAbstractTestmarkPage(controller, parent)
    , ui(std::make_unique<Ui::FImproveTestmarkPage>())
{
    ui->setupUi(this);
    // These two connections last as long as the page, so the base paths also follow while the page
    // is inactive.
    connect(this, &CAbstractWizardPage::newBaseDev, ui->QorBasePath_dev, &QorBasePath::setPathName);
    connect(this, &CAbstractWizardPage::newBaseJob, ui->QorBasePath_job, &QorBasePath::setPathName);
}

CImproveTestmarkPage::~CImproveTestmarkPage() = default;

void CImproveTestmarkPage::activate()
{
    CAbstractWizardPage::activate();
    // In a wizard of another class the links stay unconnected.
    if (auto* wiz = qobject_cast<CDistortionWizard*>(wizard())) {
        // The links open the wizard's windows whatever their targets say.
        m_activeConnections << connect(ui->lbl_laserDefaultPen, &QLabel::linkActivated, wiz,
                                       [wiz] { wiz->showPenWindow(); });
        m_activeConnections << connect(ui->lbl_lineparDefaultPen, &QLabel::linkActivated, wiz,
                                       [wiz] { wiz->showLineParWindow(); });
        m_activeConnections << connect(ui->lbl_laserDevice, &QLabel::linkActivated, wiz,
                                       [wiz] { wiz->showLaserDeviceWindow(); });
    }
    if (m_controller) {
        // The handle is kept so that deactivate() releases exactly the one bound here.
        m_boundHandle = m_controller->getControllerHandle();
        ui->QorControllerProxy_1->connectExternalController(m_boundHandle);
    }
    // Emitted last, when the proxy is already bound.
    emit needSpecialJob();
}

void CImproveTestmarkPage::deactivate()
{
    if (m_controller)
        ui->QorControllerProxy_1->disconnectExternalController(m_boundHandle);
    // Without this, every further visit would add a connection and one click would open the window
    // several times.
    for (const QMetaObject::Connection& connection : qAsConst(m_activeConnections))
        disconnect(connection);
    m_activeConnections.clear();
    CAbstractWizardPage::deactivate();
}

bool CImproveTestmarkPage::validatePage()
{
    QWizard* wiz = wizard();
    auto* helper = wiz ? qobject_cast<IImproveDistortionHelper*>(wiz) : nullptr;
    // Without a helper or controller the page lets Next pass and no backup is started.
    if (!helper || !m_controller)
        return true;
    const uint operationId = m_controller->saveDistortionXML(helper->getBackupFileName());
    // The improvement waits for this save and refuses when it failed.
    if (auto* distortionWizard = qobject_cast<CDistortionWizard*>(wiz))
        distortionWizard->setBackupOperation(operationId);
    // A new backup is a new starting point, so an earlier improvement no longer counts.
    helper->setCorrectionImproved(false);
    return true;
}

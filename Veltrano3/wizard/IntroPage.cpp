/*
 * Turns the operator's choice among radio buttons into the next wizard page. The toggled handlers
 * pass a page number to choose(), which stores it for nextId() and sets the laser warnings.
 * Loading from a file takes a detour: validatePage() starts the load and refuses Next, and after a
 * success the operationFinished handler calls next() itself, with m_loaded letting that second
 * pass through. activate() and deactivate() signal when the special job is to go or is needed.
 */
#include "Veltrano3/wizard/IntroPage.h"

#include "Veltrano3/shell/VeltranoLifetimeManager.h"
#include "Veltrano3/wizard/DistortionWizard.h"

#include "TLV_CAL/controllers/AbstractSystemController.h"

#include "ui_IntroPage.h"

CIntroPage::CIntroPage(TLV_CAL::CAbstractSystemController* controller, QWidget* parent)
    : CAbstractWizardPage(controller, parent)
    , ui(std::make_unique<Ui::FIntroPage>())
{
    ui->setupUi(this);
    setInfoText(tr("<h2>Manage the scan field correction</h2><p>A scan field without correction is distorted due to "
                   "optical reasons. The correction compensates this distortion. Only this way input and output "
                   "coordinates correlate.</p>"));
    connect(ui->rb_SaveToFile, &QRadioButton::toggled, this, &CIntroPage::onSaveToggled);
    connect(ui->rb_LoadFromFile, &QRadioButton::toggled, this, &CIntroPage::onLoadToggled);
    connect(ui->rb_Create, &QRadioButton::toggled, this, &CIntroPage::onCreateToggled);
    connect(ui->rb_Verify, &QRadioButton::toggled, this, &CIntroPage::onVerifyToggled);
    connect(ui->rb_Import, &QRadioButton::toggled, this, &CIntroPage::onImportToggled);
    connect(ui->rb_Adjust, &QRadioButton::toggled, this, &CIntroPage::onAdjustToggled);
    connect(ui->rb_Improve, &QRadioButton::toggled, this, &CIntroPage::onImproveToggled);
    connect(ui->rb_Reset, &QRadioButton::toggled, this, &CIntroPage::onResetToggled);
    registerField(QStringLiteral("SaveWithBack"), this, "SaveWithBack");
    // Without a property name the field takes a button's default property, checked, so it tells
    // whether Improve is chosen.
    registerField(QStringLiteral("Improve"), ui->rb_Improve);
    ui->lbl_warningTooManyLasers->hide();
    ui->lbl_warningNoLaserActive->hide();
    ui->rb_LoadFromFile->setChecked(true);
    // setChecked() sends toggled only when the state changes, so a button already checked by the
    // form would leave m_nextId at 22. The direct call sets 7 in either case.
    onLoadToggled(true);
    ui->rb_Import->setVisible(m_controller && m_controller->hasFeature(QStringLiteral("XMLDataLoad")));
    ui->rb_Improve->setEnabled(m_controller && m_controller->hasFeature(QStringLiteral("ImproveSFC")));
    ui->rb_Adjust->hide();
}

CIntroPage::~CIntroPage() = default;

void CIntroPage::choose(int nextId, bool clearSaveWithBack, bool checkLasers)
{
    m_nextId = nextId;
    // Import and Reset leave the field as it stands; the other choices clear it.
    if (clearSaveWithBack)
        setField(QStringLiteral("SaveWithBack"), false);
    if (!checkLasers) {
        ui->lbl_warningTooManyLasers->hide();
        ui->lbl_warningNoLaserActive->hide();
        return;
    }
    // wizard() is null until the page has been added to one; the warnings then keep their state.
    auto* wiz = qobject_cast<CDistortionWizard*>(wizard());
    if (!wiz)
        return;
    const int lasers = wiz->countActiveLaserDevices();
    // With 0 active lasers the first label shows, with 2 or more the second, with exactly 1
    // neither. They only inform, as m_nextId is already set.
    ui->lbl_warningNoLaserActive->setVisible(lasers == 0);
    ui->lbl_warningTooManyLasers->setVisible(lasers > 1);
}

void CIntroPage::onLoadToggled(bool checked)
{
    // toggled is also sent by the button that goes off. The test ignores that, so the newly chosen
    // button decides; the other handlers do the same.
    if (checked)
        choose(7, true, false);
}

void CIntroPage::onSaveToggled(bool checked)
{
    if (checked)
        choose(7, true, false);
}

void CIntroPage::onCreateToggled(bool checked)
{
    if (checked)
        choose(1, true, true);
}

void CIntroPage::onVerifyToggled(bool checked)
{
    if (checked)
        choose(6, true, true);
}

void CIntroPage::onImportToggled(bool checked)
{
    if (checked)
        choose(16, false, false);
}

void CIntroPage::onAdjustToggled(bool checked)
{
    if (checked)
        choose(21, true, true);
}

void CIntroPage::onImproveToggled(bool checked)
{
    if (checked)
        choose(18, true, true);
}

void CIntroPage::onResetToggled(bool checked)
{
    if (checked)
        choose(21, false, false);
}

bool CIntroPage::validatePage()
{
    // QWizard asks nextId() on every button update, so the file dialog runs
    // here, once per Next. The load runs on in the controller: the wizard
    // stays until it has succeeded, and a refused file keeps it here.
    if (!ui->rb_LoadFromFile->isChecked())
        return true;
    // True only around the next() call in the handler below. It is used up here, so a later Next
    // starts a new load.
    if (m_loaded) {
        m_loaded = false;
        return true;
    }
    // While a load is running, further clicks on Next are refused instead of starting a second
    // one.
    if (m_loadOperation != 0 || !m_controller)
        return false;
    CVeltranoLifetimeManager* shell = CVeltranoLifetimeManager::instance();
    if (!shell || !shell->on_action_fileLoadDistortion_triggered())
        return false;
    m_loadOperation = shell->lastDistortionLoadOperation();
    if (m_loadOperation == 0)
        return false;
    disconnect(m_loadFinished);
    m_loadFinished = connect(m_controller.data(), &TLV_CAL::CAbstractSystemController::operationFinished, this,
                             [this](uint operation, bool success) {
                                 if (operation != m_loadOperation)
                                     return;
                                 // Reset before success is tested, so after a failed load the
                                 // operator can press Next again.
                                 m_loadOperation = 0;
                                 disconnect(m_loadFinished);
                                 // By the time the load ends the operator may have left the page
                                 // or picked another choice, and then the wizard must not move by
                                 // itself.
                                 if (!success || !wizard() || wizard()->currentPage() != this ||
                                     !ui->rb_LoadFromFile->isChecked())
                                     return;
                                 m_loaded = true;
                                 wizard()->next();
                                 // next() asks validatePage(), which clears the flag on its way;
                                 // the line after it covers the case that it was not asked.
                                 m_loaded = false;
                             });
    return false;
}

void CIntroPage::activate()
{
    CAbstractWizardPage::activate();
    if (field(QStringLiteral("OpticalPath_ProcessLaser")).toBool())
        emit destroySpecialJob();
}

void CIntroPage::deactivate()
{
    CAbstractWizardPage::deactivate();
    if (ui->rb_Verify->isChecked())
        emit needSpecialJob();
}

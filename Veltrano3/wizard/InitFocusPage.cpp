/*
 * Lets the operator define and mark two concentric circles of dots, on top of the job handling of
 * CAbstractTestmarkPage. The constructor fixes the job mode and gives the pattern check its one
 * rule; a change in the check makes QWizard ask isComplete() again, which needs both the base
 * class and the check to agree. activate() and deactivate() make and drop the window links of one
 * visit, while pageBecameCurrent() connects the controller proxy and then updates the job state.
 */
#include "Veltrano3/wizard/InitFocusPage.h"

#include "Veltrano3/wizard/DistortionWizard.h"
#include "Veltrano3/wizard/MeasureValueText.h"
#include "Veltrano3/wizard/PatternCheck.h"
#include "Veltrano3/wizard/FocusPageLinks.h"

#include "ui_InitFocusPage.h"

CInitFocusPage::CInitFocusPage(TLV_CAL::CAbstractSystemController* controller, QWidget* parent)
    : CAbstractTestmarkPage(controller, parent)
    , ui(std::make_unique<Ui::CInitFocusPage>())
{
    ui->setupUi(this);
    setJobMode(JM_ZCIRCLES);
    setInfoText(tr(
        "<h2>Specify and execute the preliminary focus test mark</h2><p>The <em>Test pattern</em> consists of "
        "2&#160;concentric circles. Specify the <i>Inner</i> and <i>Outer circle radius</i> relative to the scan field "
        "axis.</p><p>Along the circumference a number of <i>Dots on each circle</i> will be output while the scan "
        "head's focus translator is being moved from its minimal to its maximal Z&#160;position.</p><p>The test "
        "pattern will be output with the parameters specified in Output parameters; where Dot on-time is the exposure "
        "time for 1 dot and Jump speed is used to jump to the next dot position. The Dot pre-delay and Dot post-delay "
        "are delays before and after marking the dots.</p><p><b>Procedure</b></p><ol><li>Specify the <em>Test "
        "pattern</em> and the <em>Output parameters</em>.<hr><b>WARNING</b><br>Visible or invisible laser radiation "
        "can cause severe retinal and corneal burns (blindness), burns on the skin, and may pose a fire and dust "
        "explosion risk.<ul><li>To avoid injury and to reduce the risk of fire, follow the control measures and "
        "safety guidelines provided by the standard EN 60825 for laser safety, and those established by your Laser "
        "Safety Officer (LSO), Radiation Safety Officer (RSO), or safety department of your business or "
        "institution.</li></ul><hr></li><li>Click <b>Start job</b> (play button) and wait until the test mark is "
        "done.</li><li>Click <b>Next</b>.</li></ol>"));
    setStatusLabel(ui->lab_marking);
    m_patternCheck = new CPatternCheck(ui->gb_circle, ui->QorJobStart_1, this);
    // An empty string stands for no problem, which is what isComplete() tests. Inner 20 and outer
    // 15 give a message with 20.000 and 15.000 in it; equal radii pass, since only a larger inner
    // one is refused.
    m_patternCheck->addRule([this] {
        const double inner = ui->adsb_innerRadius->value();
        const double outer = ui->adsb_outerRadius->value();
        return inner > outer ? tr("Inner circle radius (%1) cannot be more than Outer circle radius (%2).")
                                   .arg(valueText(inner), valueText(outer))
                             : QString();
    });
    // Both boxes are watched because the rule compares them: correcting either one can settle the
    // conflict.
    m_patternCheck->watch(ui->adsb_innerRadius);
    m_patternCheck->watch(ui->adsb_outerRadius);
    connect(m_patternCheck, &CPatternCheck::changed, this, &QWizardPage::completeChanged);
    connect(this, &CAbstractWizardPage::newBaseDev, ui->QorBasePath_dev, &QorBasePath::setPathName);
    connect(this, &CAbstractWizardPage::newBaseJob, ui->QorBasePath_job, &QorBasePath::setPathName);
}

// Needs the complete Ui class from ui_InitFocusPage.h, so it cannot move to the header.
CInitFocusPage::~CInitFocusPage() = default;

int CInitFocusPage::nextId() const
{
    return CDistortionWizard::Page_InitFocusMeasure;
}

bool CInitFocusPage::isComplete() const
{
    return CAbstractTestmarkPage::isComplete() && m_patternCheck->problem().isEmpty();
}

void CInitFocusPage::activate()
{
    CAbstractTestmarkPage::activate();
    // The cast gives null if the page sits in another kind of wizard. The connections are kept so
    // that deactivate() can drop them.
    m_activeConnections << connectWindowLinks(qobject_cast<CDistortionWizard*>(wizard()), ui->lbl_laserDefaultPen,
                                              ui->lbl_lineparDefaultPen, ui->lbl_laserDevice);
}

void CInitFocusPage::deactivate()
{
    CAbstractTestmarkPage::deactivate();
    disconnectAll(m_activeConnections);
}

void CInitFocusPage::pageBecameCurrent()
{
    // Hidden before updateJobState(), so whatever that call does with the status label is not
    // undone here.
    ui->lab_marking->hide();
    if (m_controller)
        ui->QorControllerProxy_1->connectExternalController(m_controller->getControllerHandle());
    updateJobState();
}

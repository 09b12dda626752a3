/*
 * Offers the device to correct as radio buttons and turns the choice into the id of the next
 * wizard page. The buttons are also registered as wizard fields, so other pages can read the
 * choice by name. Activating the page with the processing laser chosen emits destroySpecialJob.
 */
#include "Veltrano3/wizard/OpticalPathPage.h"

#include "ui_OpticalPathPage.h"

COpticalPathPage::COpticalPathPage(TLV_CAL::CAbstractSystemController* controller, QWidget* parent)
    : CAbstractWizardPage(controller, parent)
    , ui(std::make_unique<Ui::FOpticalPathPage>())
{
    ui->setupUi(this);
    setInfoText(tr("<h2>Choose the device</h2><p>A scan field without correction is distorted due to optical "
                   "reasons. The correction compensates this distortion. Only this way input and output coordinates "
                   "correlate.</p><p>Furthermore optical paths are specific to the devices that are listed on this "
                   "page. That is why the scan field has to be corrected separately for each device.</p><hr><b>TIP</b>"
                   "<br>The scan field for the processing laser has to be corrected first, before correcting the scan "
                   "field for any other device.<hr><p>Devices, that are shown grayed out, are not implemented "
                   "yet.</p>"));
    registerField(QStringLiteral("OpticalPath_ProcessLaser"), ui->rb_ProcessLaser);
    registerField(QStringLiteral("OpticalPath_PointingLaser"), ui->rb_PointingLaser);
    registerField(QStringLiteral("OpticalPath_VideoCaptureDevice"), ui->rb_VideoCaptureDevice);
}

COpticalPathPage::~COpticalPathPage() = default;

int COpticalPathPage::nextId() const
{
    // The last return covers the video device and also the case that no button is checked.
    if (ui->rb_ProcessLaser->isChecked())
        return 2;
    if (ui->rb_PointingLaser->isChecked())
        return 21;
    return 22;
}

void COpticalPathPage::activate()
{
    CAbstractWizardPage::activate();
    // Tested on activation, not on the click: coming back to the page with the processing laser
    // still chosen emits the signal again.
    if (field(QStringLiteral("OpticalPath_ProcessLaser")).toBool())
        emit destroySpecialJob();
}

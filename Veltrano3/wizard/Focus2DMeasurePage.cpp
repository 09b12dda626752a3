/*
 * Shows the circle measurements of the 2D focus test mark as a table and a chart, and ties the
 * table to a drawing of the angle. The constructor builds the form and hands the base class the
 * name of the controller variable to work on. On entry activate() prepares the Calculate button
 * and the controller proxy, and pageBecameCurrent() loads the table afresh. The "2,5D" wizard
 * field steers both the button and the choice of the next page.
 */
#include "Veltrano3/wizard/Focus2DMeasurePage.h"

#include "Veltrano3/wizard/DistortionWizard.h"

#include "ui_Focus2DMeasurePage.h"

CFocus2DMeasurePage::CFocus2DMeasurePage(TLV_CAL::CAbstractSystemController* controller, QWidget* parent)
    : CFocusMeasurePage(controller, QStringLiteral(".m_zmd.zmp_text"), parent)
    , ui(std::make_unique<Ui::CFocus2DMeasurePage>())
{
    ui->setupUi(this);
    setInfoText(tr(
        "<h1>Measure the 2D focus test mark</h1><p><b>Procedure</b></p><ol><li>In the first table row in column "
        "<em>Angle</em>, click the table cell.<br>In the illustration this action highlights the angle that shall be "
        "measured. The first row corresponds to the circle at the coordinate origin.</li><li>On the workpiece, "
        "measure the required angle and type its value in the table cell.</li><hr><b>TIP</b><br>For a good "
        "correction the angle in the first table row has to be as small as possible but less than 45&deg; in any "
        "case. To reduce this angle increase the value of Z min (<em>Z max</em> minus <em>Z min</em> is equivalent "
        "to 360&deg;) and output the test mark from the previous page once again.<hr><li>Repeat the previous steps "
        "for the next row, i.e. the next outer circle, until the remaining circles are measured.</li><li>Check if the "
        "columns <i>Light path length</i> and <em>Focus translator</em> are strictly increasing from row to row. The "
        "values should approximately lie on a parabola. If this is true then the measurement is correct. You can "
        "correct outlier values later on.<li>Click <b>Next</b>.</li></ol>"));
    setupTable(ui->tableView, ui->ChartWidget);
    // The signal carries the angle straight to the drawing, so the illustration follows the table
    // and the page needs no copy of the value.
    connect(this, &CFocusMeasurePage::newAngleSelected, ui->widget, &CFocus2DMeasureGraphic::setAngle);
    connect(this, &CAbstractWizardPage::newBaseDev, ui->QorBasePath_dev, &QorBasePath::setPathName);
    connect(this, &CAbstractWizardPage::newBaseJob, ui->QorBasePath_job, &QorBasePath::setPathName);
}

CFocus2DMeasurePage::~CFocus2DMeasurePage()
{
    // The view goes with the form after the model: detach it first.
    ui->tableView->setModel(nullptr);
}

int CFocus2DMeasurePage::nextId() const
{
    // In the 2,5D flow this page's table is enough for the Z map, so the 3D test mark and its
    // measuring page are passed over.
    return field(QStringLiteral("2,5D")).toBool() ? CDistortionWizard::Page_ZMapping
                                                   : CDistortionWizard::Page_Exec3DFocusTestmark;
}

void CFocus2DMeasurePage::activate()
{
    CFocusMeasurePage::activate();
    // Only the 2,5D flow calculates its Z map here; the 3D flow measures planes first.
    ui->btn_calc->setVisible(field(QStringLiteral("2,5D")).toBool());
    // Without a controller the form still opens; its proxy just stays unconnected.
    if (m_controller)
        ui->QorControllerProxy_1->connectExternalController(m_controller->getControllerHandle());
}

void CFocus2DMeasurePage::pageBecameCurrent()
{
    reload();
}

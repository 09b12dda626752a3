/*
 * Takes the angle measured in each marked plane, offers the calculation and shows its log.
 * Entering the page clears the old log and reloads the table. Loaded or edited rows mark the model
 * as modified, a click on Calculate clears the mark, and validatePage() asks for confirmation
 * while it is set. The log reaches a bound text field as plain text, and renderStatus() replaces
 * it with a formatted version when it contains tags.
 */
#include "Veltrano3/wizard/Focus3DTestmarkMeasurePage.h"

#include "Veltrano3/wizard/CalculationLogText.h"
#include "Veltrano3/wizard/DistortionWizard.h"
#include "Veltrano3/wizard/Focus2DMeasureTableModel.h"

#include <QMessageBox>

#include "ui_Focus3DTestmarkMeasurePage.h"

C3DFocusTestmarkMeasurePage::C3DFocusTestmarkMeasurePage(TLV_CAL::CAbstractSystemController* controller,
                                                         QWidget* parent)
    : CFocusMeasurePage(controller, QStringLiteral(".m_zmd.zmv_text"), parent)
    , ui(std::make_unique<Ui::C3DFocusTestmarkMeasurePage>())
{
    ui->setupUi(this);
    // On a screen of 768 lines the chart would keep too little height for its
    // plot and tick labels: the frame adds no second margin, the base paths
    // (nothing to show) take no row, and the chart keeps its minimum.
    ui->verticalLayout->setContentsMargins(0, 0, 0, 0);
    ui->QorBasePath_job->hide();
    ui->QorBasePath_dev->hide();
    ui->ChartWidget->setMinimumHeight(150);
    setInfoText(tr(
        "<h1>Measure the 3D focus test mark</h1><p><b>Procedure</b></p><ol><li>In the first table row in column "
        "<i>Angle</i>, click the table cell.<br>In the illustration this action highlights the angle that shall be "
        "measured. The first row corresponds to the datum plane.</li><li>On the workpiece, measure the required angle "
        "that has been done in the corresponding plane and type its value in the table cell.<hr><b>TIP</b><br>For a "
        "good correction the angle in the first table row has to be as near as possible to 360&deg;. To increase the "
        "angle decrease the value of <i>Zmax</i> (<i>Zmax</i> minus <i>Zmin</i> is equivalent to 360&deg;) and "
        "output the test mark from the previous page once again.<hr><li>Repeat the previous step for the next row, "
        "i.e. the next plane nearer to the scan head until all the remaining circles are measured.</li><li>Check if "
        "column <i>Light path length</i> is strictly increasing and the column <i>Focus translator</i> is strictly "
        "decreasing from row to row. The values should approximately lie on a parabola. If this is true the "
        "measurement is correct. You can correct outlier values later on.</li><li>Click <b>Calculate</b> and wait "
        "until the calculation is <i>complete</i>.</li><li>Click <b>Next</b>.</ol>"));
    setupTable(ui->tableView, ui->ChartWidget);
    connect(this, &CFocusMeasurePage::newAngleSelected, ui->widget, &CFocus3DMeasureGraphic::setAngle);
    connect(this, &CAbstractWizardPage::newBaseJob, ui->QorBasePath_job, &QorBasePath::setPathName);
    connect(this, &CAbstractWizardPage::newBaseDev, ui->QorBasePath_dev, &QorBasePath::setPathName);
    // The mark falls at the click, not when the calculation ends, so validatePage() can tell
    // whether Calculate was pressed since the last change, but not how it turned out.
    connect(ui->btn_calc, &QPushButton::clicked, model(), &CFocus2DMeasureTableModel::clearModified);
    connect(ui->lab_calcStatus, &QTextEdit::textChanged, this, &C3DFocusTestmarkMeasurePage::renderStatus);
}

void C3DFocusTestmarkMeasurePage::renderStatus()
{
    // The bound display shows the log as plain text, line by line; only a
    // text with tags is shown anew.
    const QString log = ui->lab_calcStatus->toPlainText();
    // setHtml() below changes the text and so calls this slot again from within; the flag stops
    // that inner call. The empty text after clear() holds no tag and returns here too.
    if (m_renderingStatus || !log.contains(QLatin1Char('<')))
        return;
    m_renderingStatus = true;
    ui->lab_calcStatus->setHtml(calculationLogHtml(log));
    // The formatting is no operator input, so the document is left marked as unmodified.
    ui->lab_calcStatus->document()->setModified(false);
    m_renderingStatus = false;
}

C3DFocusTestmarkMeasurePage::~C3DFocusTestmarkMeasurePage()
{
    // Detached while the view and the model both still exist: this body runs before the members
    // and the base class are destroyed.
    ui->tableView->setModel(nullptr);
}

int C3DFocusTestmarkMeasurePage::nextId() const
{
    // Both flows meet at the Z mapping page, whether they come from here or from the 2,5D branch
    // of the 2D measuring page.
    return CDistortionWizard::Page_ZMapping;
}

void C3DFocusTestmarkMeasurePage::activate()
{
    CFocusMeasurePage::activate();
    if (m_controller)
        ui->QorControllerProxy_1->connectExternalController(m_controller->getControllerHandle());
}

void C3DFocusTestmarkMeasurePage::pageBecameCurrent()
{
    // The bound display shows the status again with the controller's next change.
    ui->lab_calcStatus->clear();
    ui->lab_calcStatus->document()->setModified(false);
    reload();
}

bool C3DFocusTestmarkMeasurePage::validatePage()
{
    // QWizard calls this when the operator clicks Next; an unmodified model passes without a
    // question.
    if (!model()->isModified())
        return true;
    // No is the default button, so a hasty Enter stays on the page.
    return QMessageBox::question(
               this, tr("Continue to next page?"),
               tr("<p>It seems that you did not click <b>Calculate</b>.</p><p>Do you really want to continue to the "
                  "next page?</p><ul><li>Click <b>Yes</b> to continue to next page</li><li>Click <b>No</b> to stay "
                  "on this page</li></ul>"),
               QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
           == QMessageBox::Yes;
}

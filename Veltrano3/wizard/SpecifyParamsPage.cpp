/*
 * Asks for the scan head details that fit the chosen kind of correction. initializePage reads the
 * fields "2D", "2,5D" and "3D" to choose the visible widgets and the help text, and nextId reads
 * the same fields to choose the following page, so both must agree on the names. activate connects
 * the form's controller proxy to the controller, and deactivate releases the same handle.
 */
#include "Veltrano3/wizard/SpecifyParamsPage.h"

#include "Veltrano3/wizard/DistortionWizard.h"

#include <QPointer>
#include <QTimer>
#include <QWizard>

#include "ui_SpecifyParamsPage.h"

CSpecifyParamsPage::CSpecifyParamsPage(TLV_CAL::CAbstractSystemController* controller, QWidget* parent)
    : CAbstractWizardPage(controller, parent)
    , ui(std::make_unique<Ui::FSpecifyParamsPage>())
{
    ui->setupUi(this);
    // Connected for the page's whole life, not just while it is active, so the path widget also
    // follows a device announced earlier.
    connect(this, &CAbstractWizardPage::newBaseDev, ui->QorBasePath_dev, &QorBasePath::setPathName);
}

CSpecifyParamsPage::~CSpecifyParamsPage() = default;

void CSpecifyParamsPage::activate()
{
    // The base is left out on purpose: the wizard keeps the previous page's buttons.
    if (!m_controller)
        return;
    // Remembered so that deactivate releases exactly this handle, even if the controller object
    // has gone by then.
    m_boundHandle = m_controller->getControllerHandle();
    ui->QorControllerProxy_1->connectExternalController(m_boundHandle);
}

void CSpecifyParamsPage::deactivate()
{
    // -1 means nothing is bound: a second deactivate, or one after an activate without a
    // controller, does nothing.
    if (m_boundHandle == -1)
        return;
    ui->QorControllerProxy_1->disconnectExternalController(m_boundHandle);
    m_boundHandle = -1;
}

void CSpecifyParamsPage::initializePage()
{
    const bool twoD = field(QStringLiteral("2D")).toBool();
    if (twoD) {
        ui->gb_params->hide();
    } else if (field(QStringLiteral("2,5D")).toBool()) {
        ui->gb_params->show();
        // Widgets keep their state between visits, so this branch and the 3D one set all three Z
        // range widgets. Otherwise a change from 2,5D to 3D would leave the range hidden.
        ui->lab_zRange->hide();
        ui->asdb_zRange->hide();
        ui->aul_zRange->hide();
    } else if (field(QStringLiteral("3D")).toBool()) {
        ui->gb_params->show();
        ui->lab_zRange->show();
        ui->asdb_zRange->show();
        ui->aul_zRange->show();
    } else {
        // Going back inside the wizard's own page switch would corrupt its
        // history: step back once the switch has ended.
        QPointer<QWizard> wiz = wizard();
        // With this page as context the timer drops the call if the page is destroyed first. The
        // test inside covers a wizard that has gone or has already moved to another page.
        QTimer::singleShot(0, this, [wiz, this] {
            if (wiz && wiz->currentPage() == this)
                wiz->back();
        });
    }
    if (twoD)
        setInfoText(tr(
            "<h2>Specify some details</h2><dl><dt><b>Advanced Parameter</b></dt><dd>Line handling scale sets the value "
            "of the quotient of scan field size divided by a field size that is larger and reserved for line handling. "
            "The <em>Line handling scale</em> does not reduce the warranted scan field size. It affects the field size "
            "that is being used for line handling. We recommend leaving this value at its factory setting of 0.9. This "
            "means that a field size is being used for line handling that is 10&#160;&#037; larger than the scan field "
            "size. Larger values than 0.9 will have a negative impact on the line handling and thus the output quality "
            "in the outer scan field region.</dd></dl>"));
    else
        setInfoText(tr(
            "<h2>Specify some details</h2><dl><dt><b>Scan head details (This group is available depending on the scan "
            "head model)</b></dt><dd>Take the value for <em>Scanner geometry</em> and <em>Z range</em> from the order "
            "documents or the type label. Measure the <em>Working distance</em> from the real setup as there can be a "
            "minor difference to the written value. The <em>Working distance</em> is measured between the lower scan "
            "head edge (not the optics) and the processing base plane.</dd><br><dt><b>Advanced Parameter</b></dt><dd><i>"
            "Line handling scale</i> sets the value of the quotient of scan field size divided by a field size that is "
            "larger and reserved for line handling. The <em>Line handling scale</em> does not reduce the warranted scan "
            "field size. It affects the field size that is being used for line handling. We recommend leaving this "
            "value at its factory setting of 0.9. This means that a field size is being used for line handling that is "
            "10&#160;&#037; larger than the scan field size. Larger values than 0.9 will have a negative impact on the "
            "line handling and thus the output quality in the outer scan field region.</dd></dl>"));
}

void CSpecifyParamsPage::cleanupPage()
{
    // Undoes the hiding done for 2D.
    ui->gb_params->show();
}

int CSpecifyParamsPage::nextId() const
{
    // QWizard asks for the next id repeatedly, also to update its buttons, so this has to stay
    // free of side effects. With no kind chosen it leads to the error page, the same case in which
    // initializePage steps back.
    if (field(QStringLiteral("2D")).toBool())
        return CDistortionWizard::Page_2DTestmark;
    if (field(QStringLiteral("2,5D")).toBool() || field(QStringLiteral("3D")).toBool())
        return CDistortionWizard::Page_InitFocus;
    return CDistortionWizard::Page_Error;
}

/*
 * Lets the operator set the circle pattern and start the marking job, while a drawing beside the
 * form follows the inputs. The constructor makes the links that last as long as the page;
 * activate() adds those needed while the page is in use, and deactivate() drops them again. A
 * pattern check watches the Z range and, together with the base class, decides through
 * isComplete() whether the wizard may go on.
 */
#include "Veltrano3/wizard/Focus2DTestmark.h"

#include "Veltrano3/wizard/DistortionWizard.h"
#include "Veltrano3/wizard/MeasureValueText.h"
#include "Veltrano3/wizard/PatternCheck.h"
#include "Veltrano3/wizard/FocusPageLinks.h"

#include "ui_Focus2DTestmark.h"

CFocus2DTestmark::CFocus2DTestmark(TLV_CAL::CAbstractSystemController* controller, QWidget* parent)
    : CAbstractTestmarkPage(controller, parent)
    , ui(std::make_unique<Ui::CFocus2DTestmark>())
{
    ui->setupUi(this);
    setJobMode(JM_ZDIAGONAL);
    setInfoText(tr(
        "<h2>Specify and execute the 2D focus test mark</h2><p>It is sufficient to output this test pattern in one "
        "<i>Quadrant</i> only.</p><p>The <em>Test pattern</em> consists of a number of circles that are equally "
        "spaced along the scan field quadrant's diagonal. The first circle is positioned at the coordinate origin and "
        "the outermost circle touches the edges in the scan field corner.</p><p>If the test mark shall be only output "
        "in the scan field center but not in the outer region, that is the case if e.g. the message <em>Lens "
        "positioning range exceeded</em> occurred, then reduce <em>Circles to mark</em> in relation to <em>Number of "
        "circles</em>.</p><p>Specify the <em>Number of circles</em> and the <em>Size of circles</em> in a way that "
        "the resulting <em>Radius</em> is suitable for the measuring device that you want to use.</p><p>Along the "
        "circumference of each circle a number of dots (<i>Dots on each circle</i>) will be output while the scan "
        "head's focus translator is being moved from its minimal to its maximal Z&nbsp;position, <em>Z&nbsp;min</em> "
        "and <em>Z&nbsp;max</em>.</p><p>For a good correction the angle between the X axis and the smallest dot of "
        "the innermost circle has to be as small as possible but less than 45&deg; in any case. To reduce this angle "
        "increase the value of <em>Z&nbsp;min</em> (<em>Z&nbsp;max</em> minus <em>Z min</em> is equivalent to "
        "360&deg;) and output the test mark again.</p><p>For orientation and measurement later on 2&nbsp;additional "
        "dots will be output within each circle. The dots mark the circle center and the 0&deg; position. The "
        "direction of rotation is counterclockwise. To improve the output of these dots adjust the <em>Center dot "
        "on-time</em> in the <em>Test pattern</em> group.</p><p>The test pattern will be output with the parameters "
        "specified in Output parameters; where Dot on-time is the exposure time for 1 dot and Jump speed is used to "
        "jump to the next dot position. The Dot pre-delay and Dot post-delay are delays before and after marking the "
        "dots.If Just first and last circle is activated the only the first and last circle will be "
        "marked.</p><p><b>Procedure</b></p><ol><li>Specify the <em>Test pattern</em> and the <em>Output "
        "parameters</em>.</li><hr><b>WARNING</b><br>Visible or invisible laser radiation can cause severe retinal and "
        "corneal burns (blindness), burns on the skin, and may pose a fire and dust explosion risk.<ul><li>To avoid "
        "injury and to reduce the risk of fire, follow the control measures and safety guidelines provided by the "
        "standard EN 60825 for laser safety, and those established by your Laser Safety Officer (LSO), Radiation "
        "Safety Officer (RSO), or safety department of your business or institution.</li></ul><hr><li>Click "
        "<b>Start job</b> (play button) and wait until the test mark is done.</li><li>Click "
        "<b>Next</b>.</li></ol>"));
    setStatusLabel(ui->lab_marking);
    m_patternCheck = new CPatternCheck(ui->groupBox, ui->QorJobStart_1, this);
    // A rule answers with the message to show, or with an empty string when it finds nothing
    // wrong. Equal limits pass: 10 and 10 give no message, while 20 for Z min and 10 for Z max do.
    m_patternCheck->addRule([this] {
        const double lowest = ui->QorSimpleDoubleSpinBox_2->value();
        const double highest = ui->QorSimpleDoubleSpinBox_3->value();
        return lowest > highest ? tr("Z min (%1) cannot be above Z max (%2).").arg(valueText(lowest), valueText(highest))
                                : QString();
    });
    // The rule reads both spin boxes, so both are watched; a change in either can create or settle
    // the conflict.
    m_patternCheck->watch(ui->QorSimpleDoubleSpinBox_2);
    m_patternCheck->watch(ui->QorSimpleDoubleSpinBox_3);
    // QWizard asks isComplete() again when completeChanged is emitted; without this link the Next
    // button would keep its old state after the Z range is corrected.
    connect(m_patternCheck, &CPatternCheck::changed, this, &QWizardPage::completeChanged);
    connect(this, &CAbstractWizardPage::newBaseDev, ui->QorBasePath_dev, &QorBasePath::setPathName);
    connect(this, &CAbstractWizardPage::newBaseJob, ui->QorBasePath_job, &QorBasePath::setPathName);
}

// Defined here, where the Ui class is complete, because unique_ptr needs the full type to delete
// the form.
CFocus2DTestmark::~CFocus2DTestmark() = default;

int CFocus2DTestmark::nextId() const
{
    return CDistortionWizard::Page_Focus2DMeasure;
}

bool CFocus2DTestmark::isComplete() const
{
    // An empty problem text means that the pattern rules are met; the base class's own conditions
    // still apply.
    return CAbstractTestmarkPage::isComplete() && m_patternCheck->problem().isEmpty();
}

void CFocus2DTestmark::activate()
{
    CAbstractTestmarkPage::activate();
    // Links made on activation are collected for deactivate(). If they stayed in place, a second
    // visit would connect the same signals again and run the slots twice per change.
    m_activeConnections << connectWindowLinks(qobject_cast<CDistortionWizard*>(wizard()), ui->lbl_laserDefaultPen,
                                              ui->lbl_lineparDefaultPen, ui->lbl_laserDevice);
    CFocus2DTestmarkGraphics* drawing = ui->widget;
    m_activeConnections << connect(ui->asis_numberOfCircles, QOverload<int>::of(&QSpinBox::valueChanged), drawing,
                                   &CFocus2DTestmarkGraphics::setNumberOfCircles);
    m_activeConnections << connect(ui->asis_circlesToMark, QOverload<int>::of(&QSpinBox::valueChanged), drawing,
                                   &CFocus2DTestmarkGraphics::setCirclesToMark);
    m_activeConnections << connect(ui->asds_sizeOfCircles, QOverload<double>::of(&QDoubleSpinBox::valueChanged),
                                   drawing, &CFocus2DTestmarkGraphics::setCircleSize);
    // valueChanged reports changes, not the present state, so the current values are pushed once
    // by hand; otherwise the drawing would keep its defaults of 9 circles, 4 marked and 50 percent
    // until a field changes.
    drawing->setNumberOfCircles(ui->asis_numberOfCircles->value());
    drawing->setCirclesToMark(ui->asis_circlesToMark->value());
    drawing->setCircleSize(ui->asds_sizeOfCircles->value());
    // Connected after the drawing's links exist, so spin box values that change from here on reach
    // the drawing as well.
    if (m_controller)
        ui->QorControllerProxy_1->connectExternalController(m_controller->getControllerHandle());
    // The quadrant value is focused and selected, so typing replaces it at once.
    ui->asis_quadrant->setFocus(Qt::OtherFocusReason);
    ui->asis_quadrant->selectAll();
}

void CFocus2DTestmark::deactivate()
{
    CAbstractTestmarkPage::deactivate();
    // The constructor's links are not in this list and stay in force between visits.
    disconnectAll(m_activeConnections);
}

void CFocus2DTestmark::pageBecameCurrent()
{
    // Hide first: whatever updateJobState() then does to the label stands.
    ui->lab_marking->hide();
    updateJobState();
}

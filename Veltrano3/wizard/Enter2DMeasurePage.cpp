/*
 * Takes the dimensions measured on a test mark and lets the wizard go on once the controller has
 * calculated with them. The form is bound to base paths that arrive through newBaseDev and
 * newBaseJob, and activate() watches the node behind the Calculate button. That node's text drives
 * the page: TRUE locks the wizard buttons, FALSE marks the calculation complete and records the
 * entered values. Later edits are compared with that record, and a difference withdraws the status
 * text and Next.
 */
#include "Veltrano3/wizard/Enter2DMeasurePage.h"

#include "Veltrano3/wizard/DistortionWizard.h"

#include "TLV_CAL/nodes/BoolVariableNode.h"

#include <QAbstractButton>
#include <QStringList>
#include <QWizard>

#include "ui_Enter2DMeasurePage.h"

CEnter2DMeasurePage::CEnter2DMeasurePage(TLV_CAL::CAbstractSystemController* controller, QWidget* parent)
    : CAbstractWizardPage(controller, parent)
    , ui(std::make_unique<Ui::FEnter2DMeasurePage>())
{
    // Creates the widgets, so it has to precede every other use of ui below.
    ui->setupUi(this);
    // The form's minimum would squeeze its own rows: the page keeps what they need.
    setMinimumSize(minimumSize().expandedTo(minimumSizeHint()));
    setInfoText(tr(
        "<h1>Measure the largest complete square</h1><hr><b>TIP</b><br>Make sure that the numbering ticks on the "
        "workpiece and on the screen are oriented the same direction when measuring. Otherwise the measurement and "
        "therefore the correction would not be correct.<hr><p><b>Procedure</b></p><ol><li>On the workpiece, find the "
        "largest complete square.</li><li>Count the numbering ticks at this square and type the number in "
        "<i>Measured square</i></li><li>Measure all dimensions required in group <i>Measured values</i> and type "
        "them in.</li><li>Select the <i>Correction algorithm</i> that shall be used.<br>Use the <b>Parabola "
        "trapezoid</b> correction algorithm in general, but with the following exception.<br>If the test mark "
        "covers only a small fraction of the possible scan field at its center then the <i>Parabola trapezoid</i> "
        "correction algorithm provides a suboptimal scan field correction. In this case, use the <b>Parabola "
        "average</b> correction algorithm. The quantification of the term \"small fraction\" is object of "
        "inquiry.</li><li>Click <b>Calculate</b> and wait until the calculation is complete.</li><li>Click "
        "<b>Next</b>.</ol>"));
    ui->lab_calcStatus->setText(QString());
    connect(this, &CAbstractWizardPage::newBaseDev, ui->QorBasePath_dev, &QorBasePath::setPathName);
    connect(this, &CAbstractWizardPage::newBaseJob, ui->QorBasePath_job, &QorBasePath::setPathName);
    connect(ui->aisb_msrSquare, &QSpinBox::textChanged, this, &CEnter2DMeasurePage::onMeasureValueChanged);
    // The slot ignores its text argument and reads the widgets itself; the lambda only adapts the
    // index signal to the slot's signature.
    connect(ui->qorb_corrAlgorithm, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            [this](int index) { onMeasureValueChanged(ui->qorb_corrAlgorithm->itemText(index)); });
    // The casts give the list one element type, which a braced list in a range-based for needs.
    for (QDoubleSpinBox* box :
         {static_cast<QDoubleSpinBox*>(ui->asdb_xExt1), static_cast<QDoubleSpinBox*>(ui->asdb_xExt2),
          static_cast<QDoubleSpinBox*>(ui->asdb_xInt), static_cast<QDoubleSpinBox*>(ui->asdb_yExt),
          static_cast<QDoubleSpinBox*>(ui->asdb_yInt1), static_cast<QDoubleSpinBox*>(ui->asdb_yInt2)})
        connect(box, &QDoubleSpinBox::textChanged, this, &CEnter2DMeasurePage::onMeasureValueChanged);
}

// Defined here because unique_ptr needs the complete Ui class to delete it, and the ui header is
// included above.
CEnter2DMeasurePage::~CEnter2DMeasurePage() = default;

void CEnter2DMeasurePage::activate()
{
    CAbstractWizardPage::activate();
    if (!m_controller)
        return;
    // Looked up again on every visit: the node object may have gone meanwhile.
    const QString path = ui->QorBasePath_dev->getPathName() + ui->btn_calculate->get_qor_node_name();
    // An existing node takes precedence over the remembered one; getNode() is asked only when
    // neither is there. The path is built only here, so a base path that changes later takes
    // effect at the next activate().
    if (auto* node = qobject_cast<TLV_CAL::CBoolVariableNode*>(m_controller->findExistingNode(path)))
        m_calcNode = node;
    else if (!m_calcNode)
        m_calcNode = qobject_cast<TLV_CAL::CBoolVariableNode*>(m_controller->getNode(path));
    // UniqueConnection keeps a repeated activate() from connecting the slot twice, which would
    // handle each value change twice.
    if (m_calcNode)
        connect(m_calcNode.data(), &TLV_CAL::CVariableNode::nodeValueChanged, this,
                &CEnter2DMeasurePage::onCalcValueChanged, Qt::UniqueConnection);
    ui->QorControllerProxy_1->connectExternalController(m_controller->getControllerHandle());
}

void CEnter2DMeasurePage::deactivate()
{
    CAbstractWizardPage::deactivate();
    // The slot switches buttons that all pages of the wizard share, so it must not react while
    // another page is current.
    if (m_calcNode)
        disconnect(m_calcNode.data(), &TLV_CAL::CVariableNode::nodeValueChanged, this,
                   &CEnter2DMeasurePage::onCalcValueChanged);
}

void CEnter2DMeasurePage::initializePage()
{
    // A result from an earlier pass does not count: Next stays disabled until the node reports
    // FALSE again.
    m_calculationComplete = false;
    emit completeChanged();
}

bool CEnter2DMeasurePage::isComplete() const
{
    return m_calculationComplete;
}

int CEnter2DMeasurePage::nextId() const
{
    return CDistortionWizard::Page_2DVerifyTestmark;
}

void CEnter2DMeasurePage::setWizardButtonsEnabled(bool enabled)
{
    QWizard* wiz = wizard();
    if (!wiz)
        return;
    for (QWizard::WizardButton which : {QWizard::BackButton, QWizard::NextButton, QWizard::CancelButton})
        wiz->button(which)->setEnabled(enabled);
}

void CEnter2DMeasurePage::onCalcValueChanged()
{
    if (!m_calcNode)
        return;
    // Read as text, so that a failed read is not taken for a finished calculation.
    const QString value = m_calcNode->getValueAsString().toUpper();
    if (value == QLatin1String("TRUE")) {
        ui->lab_calcStatus->setText(tr("Calculating..."));
        m_calculationComplete = false;
        emit completeChanged();
        // After completeChanged: the wizard's own update would enable Back again.
        setWizardButtonsEnabled(false);
        return;
    }
    if (value == QLatin1String("FALSE")) {
        ui->lab_calcStatus->setText(tr("Calculation complete"));
        m_calculationComplete = true;
        // Taken when the calculation ends, not when it starts; onMeasureValueChanged() measures
        // later edits against this text.
        m_calculatedValues = measuredValuesText();
    } else {
        ui->lab_calcStatus->setText(QString());
        m_calculationComplete = false;
    }
    // Here the order is reversed: this enables Next too, and completeChanged then lets the wizard
    // set it from isComplete(). After an unreadable value Next therefore ends up disabled while
    // Back and Cancel work again.
    setWizardButtonsEnabled(true);
    emit completeChanged();
}

QString CEnter2DMeasurePage::measuredValuesText() const
{
    QStringList texts{ui->aisb_msrSquare->text(), ui->qorb_corrAlgorithm->currentText()};
    for (const QDoubleSpinBox* box :
         {static_cast<QDoubleSpinBox*>(ui->asdb_xExt1), static_cast<QDoubleSpinBox*>(ui->asdb_xExt2),
          static_cast<QDoubleSpinBox*>(ui->asdb_xInt), static_cast<QDoubleSpinBox*>(ui->asdb_yExt),
          static_cast<QDoubleSpinBox*>(ui->asdb_yInt1), static_cast<QDoubleSpinBox*>(ui->asdb_yInt2)})
        texts << box->text();
    // The separator keeps neighbouring fields apart: "1" and "23" would otherwise join to the same
    // "123" as "12" and "3".
    return texts.join(QLatin1Char('\n'));
}

// Before a calculation is complete, each change clears the status and disables Next. Afterwards a
// signal that leaves all eight texts as recorded is ignored, as is one that arrives while the
// algorithm index is -1.
void CEnter2DMeasurePage::onMeasureValueChanged(const QString& /*text*/)
{
    // An algorithm box without a choice is the form filling it anew, no edit.
    if (m_calculationComplete &&
        (ui->qorb_corrAlgorithm->currentIndex() < 0 || measuredValuesText() == m_calculatedValues))
        return;
    ui->lab_calcStatus->setText(QString());
    if (wizard())
        wizard()->button(QWizard::NextButton)->setEnabled(false);
}

/*
 * Runs the page that marks the 3D focus pattern plane by plane and asks the operator to move the
 * work piece in between. The job and the page share one boolean variable: false means the job
 * waits, true releases it. activate looks the variable up, sets it to true and listens to it;
 * onContinueValueChanged then shows a box each time it turns false during an active job. The box
 * runs a nested event loop, so the page can be hidden, deactivated or destroyed while the question
 * is open, and the code after it has to allow for that. Separately, the page checks Z min against
 * Z max and colours the plane settings when they exceed the working volume.
 */
#include "Veltrano3/wizard/Exec3DFocusTestmarkPage.h"

#include "Veltrano3/wizard/DistortionWizard.h"
#include "Veltrano3/wizard/MeasureValueText.h"
#include "Veltrano3/wizard/PatternCheck.h"
#include "Veltrano3/wizard/FocusPageLinks.h"

#include "TLV_CAL/nodes/FloatVariableNode.h"

#include <QAbstractButton>
#include <QDebug>
#include <QLineEdit>
#include <QMessageBox>

#include <memory>

#include "ui_Exec3DFocusTestmarkPage.h"

using TLV_CAL::CBoolVariableNode;
using TLV_CAL::CFloatVariableNode;
using TLV_CAL::CVariableNode;

namespace {

const char* const g_redText = "color:red";

// The value of a plane variable with its unit, ready for rich text.
std::pair<QString, QString> planeValue(TLV_CAL::CAbstractNode* node)
{
    // A missing node or one of another type shows as "?" without a unit, so the operator still
    // gets the question.
    auto* variable = qobject_cast<CFloatVariableNode*>(node);
    if (!variable)
        return {QStringLiteral("?"), QString()};
    // Six significant digits hide the float's rounding: 0.1f widened to double is 0.100000001...,
    // shown as 0.1. The unit is escaped because it goes into rich text.
    return {QString::number(double(variable->getValue()), 'g', 6), variable->getUnit().toHtmlEscaped()};
}

} // namespace

CExec3DFocusTestmarkPage::CExec3DFocusTestmarkPage(TLV_CAL::CAbstractSystemController* controller, QWidget* parent)
    : CAbstractTestmarkPage(controller, parent)
    , ui(std::make_unique<Ui::CExec3DFocusTestmarkPage>())
{
    ui->setupUi(this);
    setJobMode(JM_ZVOLUMELEVEL);
    setInfoText(QStringLiteral(
        "<h2>Specify and execute the 3D focus test mark</h2><p>The <em>Test pattern</em> consists of a circle with a "
        "<em>Radius</em>. The circle is centered to the scan field. Along its circumference the number of <em>Dots "
        "per circle</em> will be output while the scan head\u2019s focus translator is being moved from its minimal "
        "to its maximal Z&nbsp;position, <em>Z&nbsp;min</em> and <em>Z&nbsp;max</em>.This will be repeated for a "
        "number of <em>Planes</em> equally spaced by <em>Delta&nbsp;Z</em>.</p><p>The working distance is the distance between the scan head\u2019s (not the optic\u2019s) "
        "lowest edge and the datum plane of the working volume. The working volume is between its datum plane and "
        "the scan head.The datum plane is the plane to be marked first. <em>Z height</em> shows the height of the "
        "current plane above the datum plane within the working volume. <em>Target distance</em> shows the distance "
        "between the scan head\u2019s (not the optic\u2019s) lowest edge and the plane at Z height. With <em>Target "
        "distance</em> equals working distance minus <em>Z height</em> both reference points, datum plane and the "
        "scan head\u2019s lowest edge, are equivalent and only a matter of your preference for measurement during the "
        "following procedure.</p><p>The test pattern will be output with the parameters specified in Output "
        "parameters. Dot on-time is the time used for the dots along the circumference of the circle. The Jump speed "
        "is used to jump to the next dot position. The Dot pre-delay and Dot post-delay are delays before and after "
        "marking these dots.</p><p><b>Procedure</b></p><ol><li>Specify the <em>Test pattern</em> and the <em>Output "
        "parameters</em>.</li><li>Insert the work piece.</li><hr><b>WARNING</b><br>Visible or invisible laser "
        "radiation can cause severe retinal and corneal burns (blindness), burns on the skin, and may pose a fire and "
        "dust explosion risk.<ul><li>To avoid injury and to reduce the risk of fire, follow the control measures and "
        "safety guidelines provided by the standard EN 60825 for laser safety, and those established by your Laser "
        "Safety Officer (LSO), Radiation Safety Officer (RSO), or safety department of your business or "
        "institution.</li></ul><hr><li>Click <b>Start job</b> (play button).</li><li>Position the work piece along "
        "the Z axis at the value given in <em>Z height</em> or <em>Target distance</em>.</li><li>Click "
        "<b>Continue</b> and wait until the test mark is done.<br><em>Z height</em> and <em>Target distance</em> "
        "will show values for the next plane to mark.</li><li>Repeat steps 4 and 5 until all planes are "
        "covered.</li><li>Click <b>Next</b>.</li></ol>"));
    setStatusLabel(ui->lab_marking);
    // The page marks every plane of the volume, one after the other on
    // Continue: the note that only one plane were supported is not so.
    for (QWidget* note : {static_cast<QWidget*>(ui->label_14), static_cast<QWidget*>(ui->label_15),
                          static_cast<QWidget*>(ui->label_16)})
        note->hide();
    m_patternCheck = new CPatternCheck(ui->groupBox, ui->QorJobStart_1, this);
    // Z min 5 with Z max -5 gives a problem text and holds back Next; equal values are accepted.
    // The text is empty when there is no problem, which is what isComplete tests.
    m_patternCheck->addRule([this] {
        const double lowest = ui->QorSimpleDoubleSpinBox_3->value();
        const double highest = ui->QorSimpleDoubleSpinBox_4->value();
        return lowest > highest ? tr("Z min (%1) cannot be above Z max (%2).").arg(valueText(lowest), valueText(highest))
                                : QString();
    });
    m_patternCheck->watch(ui->QorSimpleDoubleSpinBox_3);
    m_patternCheck->watch(ui->QorSimpleDoubleSpinBox_4);
    connect(m_patternCheck, &CPatternCheck::changed, this, &QWizardPage::completeChanged);
    connect(this, &CAbstractWizardPage::newBaseDev, ui->QorBasePath_dev, &QorBasePath::setPathName);
    connect(this, &CAbstractWizardPage::newBaseJob, ui->QorBasePath_job, &QorBasePath::setPathName);
}

CExec3DFocusTestmarkPage::~CExec3DFocusTestmarkPage()
{
    // The box has no parent and lives in onContinueValueChanged, which may still be waiting in
    // exec. Ending it here lets that call return; it then finds its guarded pointer to the page
    // null and touches no member.
    closeContinueBox();
}

int CExec3DFocusTestmarkPage::nextId() const
{
    return CDistortionWizard::Page_3DFocusTestmarkMeasure;
}

bool CExec3DFocusTestmarkPage::isComplete() const
{
    return CAbstractTestmarkPage::isComplete() && m_patternCheck->problem().isEmpty();
}

void CExec3DFocusTestmarkPage::activate()
{
    CAbstractTestmarkPage::activate();
    if (m_controller) {
        // If the device has no such variable, nothing is connected and the warning stays off,
        // since planesExceedWorkingVolume then answers false.
        if (auto* height =
                qobject_cast<CFloatVariableNode*>(m_controller->findExistingNode(devVariablePath(QStringLiteral(".zvh")))))
            m_activeConnections << connect(height, &CVariableNode::nodeValueChanged, this,
                                           &CExec3DFocusTestmarkPage::updatePlanesWarning);
    }
    m_activeConnections << connect(ui->aisp_level, QOverload<int>::of(&QSpinBox::valueChanged), this,
                                   &CExec3DFocusTestmarkPage::updatePlanesWarning);
    m_activeConnections << connect(ui->adsp_delta, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
                                   &CExec3DFocusTestmarkPage::updatePlanesWarning);
    // The connections above report changes only, so the values already in the boxes need this
    // first check.
    updatePlanesWarning();
    // The layout belongs to the whole wizard. Buttons not listed, such as Cancel and Finish, are
    // not shown.
    if (QWizard* wiz = wizard())
        wiz->setButtonLayout({QWizard::Stretch, QWizard::BackButton, QWizard::NextButton, QWizard::HelpButton});

    if (m_controller) {
        const QString path = jobVariablePath(QStringLiteral("zVolume.continue"));
        qDebug() << path << "usr.job.SpecialJob.Testmark3D..zVolume.continue";
        // Null when the variable is missing or not a boolean; the page then asks no questions.
        m_continueNode = qobject_cast<CBoolVariableNode*>(m_controller->getNode(path));
        if (m_continueNode) {
            qDebug() << "Value: " << m_continueNode->getValueAsString();
            // A new job starts with a released hand-shake; a variable just
            // mirrored may have no value read yet: it is written all the same.
            if (m_continueNode->setValue(true) == 0)
                m_controller->setNodeValueAsBool(m_continueNode->getNodeHandle(), true);
            // Connected after the release above. A late report of that true would do no harm
            // either, as the slot acts only on false.
            m_activeConnections << connect(m_continueNode.data(), &CVariableNode::nodeValueChanged, this,
                                           &CExec3DFocusTestmarkPage::onContinueValueChanged);
        }
    }
    updateJobState();
    m_activeConnections << connectWindowLinks(qobject_cast<CDistortionWizard*>(wizard()), ui->lbl_laserDefaultPen,
                                              ui->lbl_lineparDefaultPen, ui->lbl_laserDevice);
}

void CExec3DFocusTestmarkPage::deactivate()
{
    // Disconnected before the node pointer is cleared and the base class shuts down, so that no
    // value change starts a new question meanwhile. A box already open is not closed here; its
    // answer then finds m_continueNode null.
    disconnectAll(m_activeConnections);
    m_continueNode = nullptr;
    CAbstractTestmarkPage::deactivate();
}

void CExec3DFocusTestmarkPage::pageBecameCurrent()
{
    ui->lab_marking->hide();
    if (m_controller)
        ui->QorControllerProxy_1->connectExternalController(m_controller->getControllerHandle());
    updateJobState();
}

bool CExec3DFocusTestmarkPage::planesExceedWorkingVolume()
{
    // Looked up on each call, so a node that appears or goes away after activation is taken into
    // account.
    auto* height = m_controller ? qobject_cast<CFloatVariableNode*>(
                                      m_controller->findExistingNode(devVariablePath(QStringLiteral(".zvh"))))
                                : nullptr;
    if (!height)
        return false;
    // With 5 planes and a Delta Z of 10 the product is 50: a height of 40 is exceeded, a height of
    // 50 is not. The product is compared directly, so Delta Z and the height must be in the same
    // unit.
    const double planes = double(ui->aisp_level->value()) * ui->adsp_delta->value();
    return planes > double(height->getValue());
}

// Only a visual hint; isComplete does not depend on it. An empty style sheet takes the colour away
// again.
void CExec3DFocusTestmarkPage::updatePlanesWarning()
{
    // On the boxes' text fields: the bound boxes set their own style sheets
    // whenever the controller reports their values.
    const QString style = planesExceedWorkingVolume() ? QLatin1String(g_redText) : QString();
    for (QAbstractSpinBox* box : {static_cast<QAbstractSpinBox*>(ui->aisp_level),
                                  static_cast<QAbstractSpinBox*>(ui->adsp_delta)}) {
        if (auto* text = box->findChild<QLineEdit*>())
            text->setStyleSheet(style);
    }
}

// Slot for the hand-shake variable. It goes on only for false during an active job; true is the
// released state, and without a job there is nothing to answer.
void CExec3DFocusTestmarkPage::onContinueValueChanged()
{
    if (!m_controller || !m_controller->isJobActive() || !m_continueNode || m_continueNode->getValue())
        return;
    // The job waits already: one box answers it.
    if (m_continueBox)
        return;
    // Read when the job stops, so the box names the position of the plane to be marked next.
    const auto height = planeValue(m_controller->getNode(jobVariablePath(QStringLiteral("zVolume.actZheight"))));
    const auto distance = planeValue(m_controller->getNode(jobVariablePath(QStringLiteral("zVolume.actTargetDist"))));
    // Without a parent the box is not deleted along with the page; this function owns it and frees
    // it on every return.
    auto box = std::make_unique<QMessageBox>();
    box->setWindowTitle(tr("Continue test mark"));
    box->setText(tr("<ol><li>Position the work piece along the Z axis at %1 %2 (<em>Z height</em>) or at %3 %4 "
                    "(<em>Target distance</em>).</li><li>Click <b>Continue</b> and wait until the test mark is "
                    "done.</li></ol>")
                     .arg(height.first, height.second, distance.first, distance.second));
    // Abort has the reject role and is the only such button, so Escape or closing the box counts
    // as Abort and stops the job.
    box->setStandardButtons(QMessageBox::Yes | QMessageBox::Abort);
    box->setDefaultButton(QMessageBox::Yes);
    // Only the caption changes; the answer is still Yes.
    box->button(QMessageBox::Yes)->setText(tr("Continue"));
    // Set before exec, because its event loop can call this slot again, hide the page or destroy
    // it. The first case relies on this pointer to avoid a second box, the others to close this
    // one.
    m_continueBox = box.get();
    m_continueBoxDismissed = false;
    QPointer<CExec3DFocusTestmarkPage> self(this);
    const int answer = box->exec();
    // The wizard may have gone meanwhile, or closed the box when it closed.
    if (!self)
        return;
    m_continueBox = nullptr;
    // The box was closed by the page, not answered by the operator, so the job is neither released
    // nor aborted.
    if (m_continueBoxDismissed)
        return;
    if (answer == QMessageBox::Yes) {
        // Checked again because deactivate may have cleared the pointer while the box was open.
        if (m_continueNode)
            m_continueNode->setValue(true);
    } else if (answer == QMessageBox::Abort) {
        // The job is aborted before the variable is touched, and the variable is set to false
        // because true would release the next plane.
        if (m_controller)
            m_controller->abortJob();
        if (m_continueNode)
            m_continueNode->setValue(false);
    }
}

void CExec3DFocusTestmarkPage::closeContinueBox()
{
    if (!m_continueBox)
        return;
    // Set before done, since the waiting slot reads it once exec returns and would otherwise take
    // the result for an answer. The slot itself clears m_continueBox.
    m_continueBoxDismissed = true;
    m_continueBox->done(QMessageBox::NoButton);
}

void CExec3DFocusTestmarkPage::hideEvent(QHideEvent* event)
{
    // Closing the wizard (a lost connection) takes the question with it.
    closeContinueBox();
    CAbstractTestmarkPage::hideEvent(event);
}

/*
 * Collects the four measured values of the focus mark, starts the controller's calculation and
 * opens the way to the next page once a Z map is reported. activate() looks up the controller's
 * nodes and connects boxes, nodes and button; deactivate() takes these connections back. Typed
 * edits and changed measurements set m_calculationPending, a click on Calculate or the calculate
 * node going back to false clears it, and validatePage() asks the operator while it is set. The Z
 * map node feeds m_zMapValid, which alone decides isComplete(). Focus changes choose the dimension
 * that the drawing shows in red.
 */
#include "Veltrano3/wizard/InitFocusMeasurePage.h"

#include "Veltrano3/wizard/DistortionWizard.h"

#include "TLV_CAL/nodes/VariableNode.h"

#include <QApplication>
#include <QDebug>
#include <QLineEdit>
#include <QMessageBox>

#include "ui_InitFocusMeasurePage.h"

using TLV_CAL::CBoolVariableNode;
using TLV_CAL::CVariableNode;

CInitFocusMeasurePage::CInitFocusMeasurePage(TLV_CAL::CAbstractSystemController* controller, QWidget* parent)
    : CAbstractWizardPage(controller, parent)
    , ui(std::make_unique<Ui::CInitFocusMeasurePage>())
{
    ui->setupUi(this);
    setInfoText(tr("<h2>Measure the preliminary focus test mark</h2><p><b>Procedure</b></p><ol><li>Click an input "
                   "box.<br>In the illustration this action highlights the distance or angle that shall be measured "
                   "on the workpiece.</li><li>On the workpiece, measure the required distance or angle and type its "
                   "value in the input box.</li><li>Repeat the previous steps for the remaining input "
                   "boxes.</li><li>Click <b>Calculate</b> and wait until the calculation is done.</li><li>Click "
                   "<b>Next</b>.</li></ol>"));
    ui->lbl_status->setText(QString());
    // These connections last as long as the page, unlike those made in activate(), so the base
    // paths and the drawn angles also follow changes that arrive between two visits.
    connect(this, &CAbstractWizardPage::newBaseDev, ui->QorBasePath_dev, &QorBasePath::setPathName);
    connect(this, &CAbstractWizardPage::newBaseJob, this, &CInitFocusMeasurePage::findCalculateNode);
    CInitFocusMeasureGraphics* drawing = ui->widget;
    // QOverload picks the variant of the signal that carries a double. The drawing is the context
    // object, so the connection ends with it.
    connect(ui->adsb_innerFocus, QOverload<double>::of(&QDoubleSpinBox::valueChanged), drawing,
            [drawing](double angle) { drawing->setInnerAngle(float(angle)); });
    connect(ui->adsb_outerFocus, QOverload<double>::of(&QDoubleSpinBox::valueChanged), drawing,
            [drawing](double angle) { drawing->setOuterAngle(float(angle)); });
}

// Defined here, where the Ui class is complete: unique_ptr cannot delete a type that the header
// only declares.
CInitFocusMeasurePage::~CInitFocusMeasurePage() = default;

int CInitFocusMeasurePage::nextId() const
{
    return CDistortionWizard::Page_2DTestmark;
}

bool CInitFocusMeasurePage::isComplete() const
{
    // The flag starts as true, so Next is not held back before a Z map node has been read. QWizard
    // updates Next on completeChanged, hence the emits where the flag may have changed.
    return m_zMapValid;
}

void CInitFocusMeasurePage::findCalculateNode()
{
    // qobject_cast gives null for a node of another type as well, so m_calculateNode has to be
    // tested before each use.
    m_calculateNode = m_controller ? qobject_cast<CBoolVariableNode*>(
                                         m_controller->getNode(jobVariablePath(QStringLiteral("zCircles.calculate"))))
                                   : nullptr;
}

void CInitFocusMeasurePage::markCalculationPending()
{
    m_calculationPending = true;
}

void CInitFocusMeasurePage::activate()
{
    CAbstractWizardPage::activate();
    m_activeConnections << connect(qApp, &QApplication::focusChanged, this, &CInitFocusMeasurePage::onFocusChanged);
    // A spin box finishes its editing with every focus loss as well: only an
    // editing that typed something is an edit (steps are written at once and
    // come back as a change of the measured variable).
    m_typedBoxes.clear();
    // The casts give the braced list a single element type, which the range-based for needs.
    for (QDoubleSpinBox* box : {static_cast<QDoubleSpinBox*>(ui->adsb_innerRadius),
                                static_cast<QDoubleSpinBox*>(ui->adsb_outerRadius),
                                static_cast<QDoubleSpinBox*>(ui->adsb_innerFocus),
                                static_cast<QDoubleSpinBox*>(ui->adsb_outerFocus)}) {
        // textEdited comes from typing only, not from a text set by code, so a value arriving from
        // the controller does not mark its box as typed.
        if (auto* text = box->findChild<QLineEdit*>())
            m_activeConnections << connect(text, &QLineEdit::textEdited, this,
                                           [this, box] { m_typedBoxes.insert(box); });
        m_activeConnections << connect(box, &QAbstractSpinBox::editingFinished, this, [this, box] {
            // remove() is true only for a box in the set and takes it out at once: typing 12.5 and
            // pressing Enter marks the calculation pending, and the focus loss that follows finds
            // nothing to remove.
            if (m_typedBoxes.remove(box))
                markCalculationPending();
        });
    }
    if (m_controller) {
        // Covers what the typed boxes miss: a step or a change made elsewhere shows up as a new
        // value of one of these variables.
        for (const char* name : {".m_rtz2.lr0", ".m_rtz2.lr1", ".m_rtz2.fa0", ".m_rtz2.fa1"}) {
            auto* measured =
                qobject_cast<CVariableNode*>(m_controller->findExistingNode(devVariablePath(QLatin1String(name))));
            if (measured)
                m_activeConnections << connect(measured, &CVariableNode::nodeValueChanged, this,
                                               &CInitFocusMeasurePage::markCalculationPending);
        }
    }
    m_activeConnections << connect(ui->btn_calc, &QPushButton::clicked, this,
                                   &CInitFocusMeasurePage::onCalculateClicked);

    const QString zMapPath = devVariablePath(QStringLiteral(".m_rtz2.hasZMap"));
    m_zMapNode = m_controller ? qobject_cast<CBoolVariableNode*>(m_controller->findExistingNode(zMapPath)) : nullptr;
    if (m_zMapNode) {
        // Read here because the signal connected next reports later changes only.
        m_zMapValid = m_zMapNode->getValue();
        m_activeConnections << connect(m_zMapNode.data(), &CVariableNode::nodeValueChanged, this,
                                       &CInitFocusMeasurePage::onZMapNodeChanged);
    } else {
        qDebug() << "Node " << zMapPath << " was not found!";
    }
    if (m_controller)
        ui->QorControllerProxy_1->connectExternalController(m_controller->getControllerHandle());

    // The special job may have been made anew since the last visit.
    findCalculateNode();
    if (m_calculateNode)
        m_activeConnections << connect(m_calculateNode.data(), &CVariableNode::nodeValueChanged, this,
                                       &CInitFocusMeasurePage::onCalculateNodeChanged);
    ui->lbl_status->setText(QString());
    // onFocusChanged is connected by now, so giving the first box the focus can highlight the
    // inner radius in the drawing.
    ui->adsb_innerRadius->setFocus(Qt::OtherFocusReason);
    ui->adsb_innerRadius->selectAll();
    // Next follows the Z map read just now, not the state of the last visit.
    emit completeChanged();
}

void CInitFocusMeasurePage::deactivate()
{
    CAbstractWizardPage::deactivate();
    // Without this, a second visit would add a second set of connections and the handlers would
    // run twice for each signal.
    for (const QMetaObject::Connection& connection : qAsConst(m_activeConnections))
        disconnect(connection);
    m_activeConnections.clear();
    m_zMapNode = nullptr;
}

void CInitFocusMeasurePage::pageBecameCurrent()
{
    emit completeChanged();
}

void CInitFocusMeasurePage::onCalculateClicked()
{
    if (!m_controller)
        return;
    // Looked up afresh for the click, so it does not depend on m_calculateNode still pointing to a
    // living node.
    auto* trigger = qobject_cast<CBoolVariableNode*>(
        m_controller->getNode(jobVariablePath(QStringLiteral("zCircles.calculate"))));
    if (!trigger)
        return;
    // A variable just mirrored may have no value read yet: it is written all the same.
    if (trigger->setValue(true) == 0)
        m_controller->setNodeValueAsBool(trigger->getNodeHandle(), true);
    // Cleared on the request, not on the result: whether Next opens is left to the Z map.
    m_calculationPending = false;
    emit completeChanged();
}

void CInitFocusMeasurePage::onCalculateNodeChanged()
{
    // Only the way back to false clears the flag, so a calculation that was started elsewhere
    // settles the question too; a change to true leaves it alone.
    if (m_calculateNode && !m_calculateNode->getValue())
        m_calculationPending = false;
}

void CInitFocusMeasurePage::onZMapNodeChanged()
{
    // The QPointer is null once the node has been destroyed, which counts as having no Z map.
    m_zMapValid = m_zMapNode ? m_zMapNode->getValue() : false;
    emit completeChanged();
}

void CInitFocusMeasurePage::onFocusChanged(QWidget* /*old*/, QWidget* now)
{
    CInitFocusMeasureGraphics* drawing = ui->widget;
    // A spin box hands its focus on to its text field.
    const auto focused = [now](QWidget* box) { return now && (now == box || box->isAncestorOf(now)); };
    const bool innerRadius = focused(ui->adsb_innerRadius);
    const bool outerRadius = focused(ui->adsb_outerRadius);
    const bool innerAngle = focused(ui->adsb_innerFocus);
    const bool outerAngle = focused(ui->adsb_outerFocus);
    // Focus that moves to a button or out of the application keeps the last highlight, so the
    // drawing still shows the dimension last worked on.
    if (!(innerRadius || outerRadius || innerAngle || outerAngle))
        return;
    // All four are written together, so the highlight of the box just left goes out.
    drawing->m_highlightInnerRadius = innerRadius;
    drawing->m_highlightOuterRadius = outerRadius;
    drawing->m_highlightInnerAngle = innerAngle;
    drawing->m_highlightOuterAngle = outerAngle;
    drawing->update();
}

bool CInitFocusMeasurePage::validatePage()
{
    // QWizard calls this when Next is pressed, and false keeps the page. No is the default button
    // below, so a hasty Enter stays here.
    if (!m_calculationPending)
        return true;
    const QMessageBox::StandardButton answer = QMessageBox::question(
        this, tr("Continue to next page?"),
        tr("<p>It seems that you did not click <b>Calculate</b>.</p><p>Do you really want to continue to the next "
           "page?</p><ul><li>Click <b>Yes</b> to continue to next page</li><li>Click <b>No</b> to stay on this "
           "page</li></ul>"),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    return answer == QMessageBox::Yes;
}

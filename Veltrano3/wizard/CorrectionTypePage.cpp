/*
 * Lets the user pick one of three correction types and writes the choice to the device's ".config"
 * variable at once. initializePage enables the types that the feature flags allow and checks the
 * button matching the current value; a click then goes through onSelectionChanged into the node.
 * The value read at the start and the value last chosen are kept side by side, and their
 * difference decides in validatePage and nextId whether a restart notice appears and which page
 * follows. Leaving the page asks for the special job.
 */
#include "Veltrano3/wizard/CorrectionTypePage.h"

#include "TLV_CAL/controllers/AbstractSystemController.h"
#include "TLV_CAL/nodes/FeatureData.h"
#include "TLV_CAL/nodes/VariableNode.h"

#include <QDebug>
#include <QMessageBox>

#include "ui_CorrectionTypePage.h"

namespace {

// These texts are both compared with the node's value and written to it, so they have to match the
// controller's spelling exactly and must not be translated.
const QString k2D = QStringLiteral("2D with flat field lens");
const QString k3DFlatField = QStringLiteral("3D cartesian with flat field lens");
const QString k3D = QStringLiteral("3D cartesian field correction");

} // namespace

CCorrectionTypePage::CCorrectionTypePage(TLV_CAL::CAbstractSystemController* controller, QWidget* parent)
    : CAbstractWizardPage(controller, parent)
    , ui(std::make_unique<Ui::FCorrectionTypePage>())
{
    ui->setupUi(this);
    setInfoText(tr(
        "<h2>Choose a correction type</h2><dl><dt><b>2D flat field correction</b></dt><dd>This corrects the scan "
        "field in the processing plane; where the working distance between the lower scan head edge (not the optics) "
        "and the processing plane depends on the focal length of the f-Theta flat field lens.</dd><br><dt><b>3D "
        "Cartesian correction with flat field lens</b></dt><dd>This corrects the scan field in the processing volume; "
        "where the working distance between the lower scan head edge (not the optics) and the processing base plane "
        "depends on the focal length of the f-Theta flat field lens and where the processing volume height depends "
        "on the focus translator in use.</dd><br><dt><b>3D Cartesian field correction</b></dt><dd>This corrects the "
        "scan field in the processing volume; where the working distance between the lower scan head edge (not the "
        "optics) and the processing base plane as well as the processing volume height depend on the focus "
        "translator in use.</dd></dl>"));
    // The wizard reads the field "2D" when it picks the special job to load, so renaming it here
    // changes that choice.
    registerField(QStringLiteral("2D"), ui->rb_2DflatField);
    registerField(QStringLiteral("2,5D"), ui->rb_3DflatField);
    registerField(QStringLiteral("3D"), ui->rb_3D);
    // released comes from a user's click, not from setChecked, so preselecting a button in
    // initializePage writes nothing to the controller.
    connect(ui->rb_2DflatField, &QRadioButton::released, this, &CCorrectionTypePage::onSelectionChanged);
    connect(ui->rb_3DflatField, &QRadioButton::released, this, &CCorrectionTypePage::onSelectionChanged);
    connect(ui->rb_3D, &QRadioButton::released, this, &CCorrectionTypePage::onSelectionChanged);
}

CCorrectionTypePage::~CCorrectionTypePage() = default;

void CCorrectionTypePage::initializePage()
{
    if (m_controller) {
        const TLV_CAL::CFeatureData* feature = m_controller->getFeature(QStringLiteral("CorrectionUpdate"));
        // Without the feature all three types are disabled. Flags 0x9, for example, enable 2D and
        // 3D cartesian and show the not-supported note for the middle one; 0x4 is just logged.
        const int flags = feature ? feature->getFlags() : 0;
        if (feature) {
            qDebug().noquote() << "************************************";
            qDebug().noquote() << "*  2D FLAT FIELD CORRECTION supported: " << bool(flags & 0x1);
            qDebug().noquote() << "*  3D CARTESIAN WITH FLAT FIELD LENS supported: " << bool(flags & 0x2);
            qDebug().noquote() << "*  2D DYNAMIC FLAT FIELD CORRECTION supported: " << bool(flags & 0x4);
            qDebug().noquote() << "*  3D CARTESIAN FIELD CORRECTION supported:" << bool(flags & 0x8);
            qDebug().noquote() << "************************************";
        }
        ui->rb_2DflatField->setEnabled(flags & 0x1);
        ui->le_2dflatfield_not_supported->setVisible(!(flags & 0x1));
        ui->rb_3DflatField->setEnabled(flags & 0x2);
        ui->le_3dflatfield_not_supported->setVisible(!(flags & 0x2));
        ui->rb_3D->setEnabled(flags & 0x8);
        ui->le_3d_cartesian_not_supported->setVisible(!(flags & 0x8));
    }

    m_modeNode = m_controller
        ? qobject_cast<TLV_CAL::CVariableNode*>(m_controller->findExistingNode(devVariablePath(QStringLiteral(".config"))))
        : nullptr;
    if (!m_modeNode)
        return;
    m_initialMode = m_modeNode->getValueAsString();
    m_chosenMode = m_initialMode;
    // Auto-exclusive buttons cannot all be unchecked directly.
    for (QRadioButton* button : {ui->rb_2DflatField, ui->rb_3DflatField, ui->rb_3D}) {
        button->setAutoExclusive(false);
        button->setChecked(false);
        button->setAutoExclusive(true);
    }
    // A value that matches none of the three leaves all buttons unchecked.
    if (m_initialMode == k2D)
        ui->rb_2DflatField->setChecked(true);
    else if (m_initialMode == k3DFlatField)
        ui->rb_3DflatField->setChecked(true);
    else if (m_initialMode == k3D)
        ui->rb_3D->setChecked(true);
}

void CCorrectionTypePage::onSelectionChanged()
{
    if (!m_modeNode)
        return;
    QString mode;
    if (ui->rb_2DflatField->isChecked())
        mode = k2D;
    else if (ui->rb_3DflatField->isChecked())
        mode = k3DFlatField;
    else if (ui->rb_3D->isChecked())
        mode = k3D;
    if (mode.isEmpty())
        return;
    m_chosenMode = mode;
    m_modeNode->setValueAsString(mode);
}

bool CCorrectionTypePage::typeChanged() const
{
    // Going back to the original type counts as no change, and without a node nothing has changed.
    return m_modeNode && m_chosenMode != m_initialMode;
}

bool CCorrectionTypePage::validatePage()
{
    // The notice does not hold the user back: the page validates either way.
    if (typeChanged() && m_controller && !m_controller->hasFeature(QStringLiteral("SFCModeChangeNoFwRestartNeeded")))
        QMessageBox::information(
            this, QStringLiteral("Restart firmware"),
            QStringLiteral("Please save the configuration on the next page,\nrestart the firmware and restart the "
                           "Distortion Wizard."),
            QMessageBox::Ok);
    return true;
}

int CCorrectionTypePage::nextId() const
{
    // Page 3 specifies the head parameters, page 7 saves the correction: a change that needs a
    // firmware restart skips straight to saving.
    if (m_controller && m_controller->hasFeature(QStringLiteral("SFCModeChangeNoFwRestartNeeded")))
        return 3;
    return typeChanged() ? 7 : 3;
}

void CCorrectionTypePage::deactivate()
{
    CAbstractWizardPage::deactivate();
    // Sent on Back as well as on Next; the wizard's state machine acts on it just while no special
    // job is loaded or on its way.
    emit needSpecialJob();
}

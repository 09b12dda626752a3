/*
 * Saves the scan field correction to a file or the configuration to the controller, and shows the
 * outcome of each. A button's slot starts an operation on the controller and keeps its id;
 * onOperationFinished later compares the id and sets the matching label to Saved or Unsaved. While
 * an outcome is pending the label is empty. A successful file save also writes the new file name
 * into the variable dev.dist_xy.dst_name, which supplies the proposal for the next save.
 */
#include "Veltrano3/wizard/SaveCorrectionPage.h"

#include "Veltrano3/interfaces/IExtendedApplicationEnvironment.h"
#include "Veltrano3/shell/UserInterfaceUtils.h"
#include "Veltrano3/shell/VeltranoEnvironment.h"
#include "Veltrano3/shell/VeltranoLifetimeManager.h"

#include "TLV_CAL/nodes/VariableNode.h"
#include "TLV_Common/filetypes/FileTypeManager.h"

#include <QAbstractButton>
#include <QFileDialog>
#include <QFileInfo>
#include <QTimer>
#include <QWizard>

#include "ui_SaveCorrectionPage.h"

namespace {

const QString kSaved = QStringLiteral("Saved");
const QString kUnsaved = QStringLiteral("Unsaved");

// This text and kNoteStart both stop inside an open list. The constructor appends the restart step
// where the controller needs one and then the closing tags.
const char* const kInfoWithoutRestart =
    "<h2>Save the scan field correction</h2><p><em>Save to file</em> saves the scan field correction to a *.dstx file "
    "for later use.</p><p><em>Save to controller</em> saves the scan field correction and the configuration of all "
    "devices to the controller\u2019s nonvolatile memory. This way the information will not be lost when rebooting "
    "the controller.</p><p><b>Procedure</b></p><ul><li>Click <b>Save to controller</b> and where necessary <b>Save "
    "to file</b>.</li>";

const char* const kNoteStart =
    "<html><head/><body><p><span style = \"font-weight:600;\">IMPORTANT</span></p><p>Rebooting clears the "
    "controller\u2019s volatile memory from data.</p><p>To apply the scan field correction</p><ul><li><span style = "
    "\"font-family:'Times New Roman'; font-size:7pt;\" />Click <span style =\"font-weight:600;\">Save to "
    "controller.</span></li>";

IExtendedApplicationEnvironment* environment()
{
    return CVeltranoLifetimeManager::getEnvironment();
}

} // namespace

CSaveCorrectionPage::CSaveCorrectionPage(TLV_CAL::CAbstractSystemController* controller, QWidget* parent)
    : CAbstractWizardPage(controller, parent)
    , ui(std::make_unique<Ui::FSaveCorrectionPage>())
{
    ui->setupUi(this);
    if (m_controller) {
        // May stay null here; dstNameNode() looks again when the name is needed.
        m_dstNameNode = qobject_cast<TLV_CAL::CVariableNode*>(
            m_controller->findExistingNode(QStringLiteral("dev.dist_xy.dst_name")));
        const bool noRestart = m_controller->hasFeature(QStringLiteral("SFCDataChangeNoFwRestartNeeded"));
        QString info = QString::fromUtf8(kInfoWithoutRestart);
        QString note = QString::fromUtf8(kNoteStart);
        if (!noRestart) {
            info += QStringLiteral("<li>Restart the firmware</li>");
            note += QStringLiteral("<li><span style = \"font-family:'Times New Roman'; font-size:7pt;\"/>Restart the "
                                   "firmware.</span></li>");
        }
        setInfoText(info + QStringLiteral("</ul>"));
        ui->lbl_important->setText(note + QStringLiteral("<hr/></body></html>"));
        ui->lbl_restartFw->hide();
        m_operationConnection = connect(m_controller.data(), &TLV_CAL::CAbstractSystemController::operationFinished,
                                        this, &CSaveCorrectionPage::onOperationFinished);
    }
    connect(ui->pb_saveFile, &QPushButton::clicked, this, &CSaveCorrectionPage::onFileSaveDistortion_triggered);
    connect(ui->pb_saveNvram, &QPushButton::clicked, this,
            &CSaveCorrectionPage::onControllerSaveConfiguration_triggered);
}

CSaveCorrectionPage::~CSaveCorrectionPage()
{
    // The ui member is destroyed before the QObject base cuts its connections, so an operation
    // ending in between would reach a slot whose labels are gone.
    disconnect(m_operationConnection);
}

void CSaveCorrectionPage::activate()
{
    if (QWizard* wiz = wizard())
        wiz->setButtonLayout(
            {QWizard::Stretch, QWizard::BackButton, QWizard::NextButton, QWizard::FinishButton, QWizard::HelpButton});
}

void CSaveCorrectionPage::initializePage()
{
    // After the wizard's own page change, which hides Back on a page it thinks final.
    QTimer::singleShot(0, this, &CSaveCorrectionPage::updateBackButton);
}

void CSaveCorrectionPage::updateBackButton()
{
    if (wizard())
        wizard()->button(QWizard::BackButton)->show();
}

// Runs when the operator goes back, so the next visit doesn't begin with an old outcome. The
// operation ids stay: a save still under way can set its label later.
void CSaveCorrectionPage::cleanupPage()
{
    ui->lab_saveFile->setText(kUnsaved);
    ui->lab_saveNvram->setText(kUnsaved);
}

QString CSaveCorrectionPage::proposedFileName(const QString& dstName)
{
    QString name = dstName;
    // Backslashes are turned first so that section() finds the last component on either kind of
    // path: "C:\jobs\..\lens.dstx" gives "lens.dstx". A path that ends with a separator or with
    // ".." gives an empty text, and then no name is proposed.
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    name = name.section(QLatin1Char('/'), -1);
    name.remove(QStringLiteral(".."));
    return name.trimmed();
}

TLV_CAL::CVariableNode* CSaveCorrectionPage::dstNameNode()
{
    // Gone or never mirrored: looked up again, mirrored now when needed.
    if (!m_dstNameNode && m_controller)
        m_dstNameNode =
            qobject_cast<TLV_CAL::CVariableNode*>(m_controller->getNode(QStringLiteral("dev.dist_xy.dst_name")));
    // Still null without a controller or when the node is of another type; callers have to check.
    return m_dstNameNode;
}

void CSaveCorrectionPage::onFileSaveDistortion_triggered()
{
    ui->lab_saveFile->setText(QString());
    if (!m_controller)
        return;
    TLV_Common::CFileTypeManager* types = m_controller->getFileTypeManager();
    QString proposed;
    if (TLV_CAL::CVariableNode* node = dstNameNode())
        proposed = proposedFileName(node->getValueAsString());
    // The folder "D:/corr/" and the proposal "/lens.dstx" become "D:/corr/lens.dstx" once the
    // folder has lost its own slash below. An empty proposal gets no slash, so the folder is
    // passed on unchanged.
    if (!proposed.isEmpty())
        proposed.prepend(QLatin1Char('/'));
    // Without a connection nothing can be saved: no dialog, and no outcome to wait for.
    if (!types || m_controller->getConnectionState() != TLV_CAL::Connected) {
        ui->lab_saveFile->setText(kUnsaved);
        return;
    }
    IExtendedApplicationEnvironment* env = environment();
    QString folder = env ? env->getDistortionsPath() : QString();
    // The folder ends with a separator; the proposal brings its own.
    if (!proposed.isEmpty() && (folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\'))))
        folder.chop(1);
    QString selected = types->getFilterStringForGroup(TLV_Common::FileGroupDstx);
    const QString file = QFileDialog::getSaveFileName(
        this, tr("Save Distortion File"), folder + proposed,
        types->getFilterStringForCategory(TLV_Common::FileCategoryDistortionDstx, true), &selected,
        CUserInterfaceUtils::getDefaultFileDialogOptions());
    if (file.isEmpty()) {
        ui->lab_saveFile->setText(kUnsaved);
        return;
    }
    // One id is kept for file saves: a second save replaces it, and the outcome of the first no
    // longer touches the label.
    m_fileOperationId = m_controller->saveDistortionXML(file);
    if (env)
        env->setDistortionsPath(QFileInfo(file).path());
    // Held back until the operation succeeds, so a failed save leaves the variable as it was. Qt's
    // dialog returns forward slashes on Windows too, hence the single separator.
    m_savedFileName = file.section(QLatin1Char('/'), -1);
    // Nothing was started (not connected): no outcome will come.
    if (m_fileOperationId == 0)
        ui->lab_saveFile->setText(kUnsaved);
}

void CSaveCorrectionPage::onControllerSaveConfiguration_triggered()
{
    ui->lab_saveNvram->setText(QString());
    // Without a connection the id becomes 0, which matches no operation, so the outcome of an
    // earlier save is ignored from then on.
    if (m_controller && m_controller->getConnectionState() == TLV_CAL::Connected)
        m_configOperationId = m_controller->saveConfiguration();
    else
        m_configOperationId = 0;
    if (m_configOperationId == 0)
        ui->lab_saveNvram->setText(kUnsaved);
}

void CSaveCorrectionPage::onOperationFinished(uint operationId, bool success)
{
    // Both ids start at 0, meaning nothing was started; without the test for 0, an operation
    // reported with that id would match them. Operations begun elsewhere fail the comparison and
    // change nothing.
    if (operationId != 0 && operationId == m_fileOperationId) {
        ui->lab_saveFile->setText(success ? kSaved : kUnsaved);
        if (success)
            if (TLV_CAL::CVariableNode* node = dstNameNode())
                node->setValueAsString(m_savedFileName);
    }
    if (operationId != 0 && operationId == m_configOperationId)
        ui->lab_saveNvram->setText(success ? kSaved : kUnsaved);
}

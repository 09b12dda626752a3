/*
 * Lets the user save the current correction from a wizard page. The save dialog opens in the
 * distortions folder with a file name derived from a controller node; the chosen folder is
 * remembered for the next time.
 */
#include "Veltrano3/wizard/ImproveWarningPage.h"

#include "TLV_CAL/nodes/VariableNode.h"
#include "TLV_Common/filetypes/FileTypeManager.h"
#include "Veltrano3/shell/UserInterfaceUtils.h"
#include "Veltrano3/shell/VeltranoEnvironment.h"
#include "Veltrano3/shell/VeltranoLifetimeManager.h"
#include "Veltrano3/wizard/SaveCorrectionPage.h"

#include <QFileDialog>
#include <QFileInfo>

#include "ui_ImproveWarningPage.h"

CImproveWarningPage::CImproveWarningPage(TLV_CAL::CAbstractSystemController* controller, QWidget* parent)
    : CAbstractWizardPage(controller, parent)
    , ui(std::make_unique<Ui::FImproveWarningPage>())
{
    ui->setupUi(this);
    // Looked up once. If the node does not exist or has another type, the pointer stays null and
    // no name is proposed.
    if (m_controller)
        m_dstNameNode = qobject_cast<TLV_CAL::CVariableNode*>(
            m_controller->findExistingNode(QStringLiteral("dev.dist_xy.dst_name")));
    connect(ui->pb_saveFile, &QPushButton::clicked, this, &CImproveWarningPage::onFileSaveDistortion_triggered);
}

CImproveWarningPage::~CImproveWarningPage() = default;

void CImproveWarningPage::onFileSaveDistortion_triggered()
{
    // Null without a controller as well, so past this test m_controller can be used unchecked.
    TLV_Common::CFileTypeManager* types = m_controller ? m_controller->getFileTypeManager() : nullptr;
    if (!types)
        return;
    // The controller's name proposes a file in the folder, never a path elsewhere:
    // a name from outside is reduced to a bare file name before it becomes a path.
    QString proposed = m_dstNameNode ? CSaveCorrectionPage::proposedFileName(m_dstNameNode->getValueAsString())
                                     : QString();
    if (!proposed.isEmpty())
        proposed.prepend(QLatin1Char('/'));
    CVeltranoEnvironment* env = CVeltranoLifetimeManager::getEnvironment();
    QString folder = env ? env->getDistortionsPath() : QString();
    // Avoids a doubled separator: "D:/dist/" and "/a.dstx" give "D:/dist/a.dstx". Without a
    // proposed name the folder keeps its ending.
    if (!proposed.isEmpty() && (folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\'))))
        folder.chop(1);
    QString selected = types->getFilterStringForGroup(TLV_Common::FileGroupDstx);
    const QString file = QFileDialog::getSaveFileName(
        this, tr("Save Distortion File"), folder + proposed,
        types->getFilterStringForCategory(TLV_Common::FileCategoryDistortionDstx, true), &selected,
        CUserInterfaceUtils::getDefaultFileDialogOptions());
    // Cancelling saves nothing and keeps the remembered folder.
    if (file.isEmpty())
        return;
    m_controller->saveDistortionXML(file);
    // Stores the folder alone, without the file name.
    if (env)
        env->setDistortionsPath(QFileInfo(file).path());
}

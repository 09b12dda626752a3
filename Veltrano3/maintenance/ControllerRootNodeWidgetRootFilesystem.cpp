#include "Veltrano3/maintenance/ControllerRootNodeWidget.h"

#include "ui_ControllerRootNodeWidget.h"

#include "TLV_CAL/ssh/QorSsh.h"
#include "TLV_Common/activities/ActivityGuard.h"
#include "TLV_Common/activities/ForegroundActivity.h"
#include "TLV_Common/options/ApplicationOptions.h"
#include "TLV_Common/options/IntegerOption.h"
#include "TLV_Common/options/StringOption.h"
#include "Veltrano3/maintenance/RootFilesystemCommands.h"
#include "Veltrano3/maintenance/WatchedTasks.h"
#include "Veltrano3/shell/UserInterfaceUtils.h"
#include "Veltrano3/widgets/PlainTextAppend.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidgetItem>
#include <QMessageBox>
#include <QPointer>
#include <QProgressBar>
#include <QProgressDialog>
#include <QSpinBox>
#include <QTabWidget>
#include <QThread>

#include <QTextEdit>

#include <algorithm>
#include <limits>
#include <optional>

using TLV_CAL::CQorSsh;

// ---------------------------------------------------------------------------
// Root file system install through the rescue system

using namespace RootFilesystemCommands;

void CControllerRootNodeWidget::sleepFor(std::chrono::milliseconds time) const
{
    // A widget on its way out does not sit out the controller's waits.
    const auto end = std::chrono::steady_clock::now() + time;
    while (!m_closing) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return;
        QThread::msleep(static_cast<unsigned long>(std::min<qint64>(left.count(), 50)));
    }
}

bool CControllerRootNodeWidget::applyRescueBoot(bool enable)
{
    emit doLog(QStringLiteral("Connecting with SSH..."));
    Session session = getSSHConnection();
    if (!session) {
        emit doLog(QStringLiteral("!!! Connecting with SSH failed"));
        return false;
    }
    if (enable) {
        emit updateFromZipFileText(tr("Enabling rescueboot"));
        emit doLog(QStringLiteral("Enabling Rescueboot"));
        session->execute(SET_RESCUE_BOOT);
        m_rescueHostKeys = true;
    } else {
        emit updateFromZipFileText(tr("Disabling rescueboot"));
        emit doLog(QStringLiteral("Disabling Rescueboot"));
        session->execute(CLEAR_RESCUE_BOOT);
        m_rescueHostKeys = false;
    }
    session.reset();
    emit updateFromZipFileText(tr("Rebooting"));
    emit doLog(QStringLiteral("Rebooting..."));
    rebootAndReconnect();
    // Nothing goes to a system whose key the user did not accept.
    if (m_hostKeyRefused)
        return false;
    if (!enable && !m_variant.isWebServices())
        waitForFirmwareControl(m_environment.timing.firmwareControlPolls);
    return true;
}

void CControllerRootNodeWidget::rebootAndDropSession(Session& session)
{
    if (session)
        session->reboot();
    {
        std::lock_guard<std::mutex> lock(m_connectionMutex);
        if (m_sshSession == session)
            m_sshSession.reset();
    }
    session.reset();
}

void CControllerRootNodeWidget::rebootAndReconnect()
{
    Session session = getSSHConnection();
    rebootAndDropSession(session);
    m_hostKeyRefused = false;

    const CMaintenanceTiming& timing = m_environment.timing;
    const int attempts = m_variant.rebootAttempts(timing);
    const qint64 step = std::max<qint64>(1, timing.countdownStep.count());
    for (int attempt = 0; attempt < attempts && !m_closing; ++attempt) {
        const qint64 wait = (attempt == 0 ? timing.rebootFirstWait : timing.rebootRetryWait).count();
        for (qint64 waited = 0; waited < wait && !m_closing; waited += step) {
            emit updateFromZipFileText(tr("Waiting for QOR to reboot"));
            sleepFor(std::chrono::milliseconds(std::min(step, wait - waited)));
        }
        emit installText(QStringLiteral("Trying to reconnect with SSH..."));
        if (reconnect() || m_hostKeyRefused)
            return;
    }
}

void CControllerRootNodeWidget::waitForFirmwareControl(int limit)
{
    const CMaintenanceTiming& timing = m_environment.timing;
    int failed = 0;
    while (!m_closing) {
        if (const Session session = getSSHConnection()) {
            const CCommandResult result = session->execute(FIRMWARE_CONTROL_PROCESSES);
            if (result.started && QString::fromStdString(result.output).contains(QLatin1String("fwctl"))) {
                if (!m_variant.isWebServices())
                    sleepFor(timing.firmwareControlSettlePause);
                return;
            }
        }
        if (++failed >= limit)
            return;
        sleepFor(timing.firmwareControlPollPause);
    }
}

bool CControllerRootNodeWidget::installRootFilesystem(const QFileInfo& file)
{
    const bool view = m_variant.isWebServices();
    const QString path = file.absoluteFilePath();
    if (!file.exists()) {
        QMetaObject::invokeMethod(
            this,
            [this, path] {
                QMessageBox::critical(this, tr("Error"), tr("File %0 does not exist.").arg(path), QMessageBox::Ok,
                                      QMessageBox::NoButton);
            },
            Qt::QueuedConnection);
        return false;
    }

    emit updateFromZipFileText(tr("Creating MD5 Hash"));
    const QPair<QByteArray, bool> digest = localFileMd5(path);
    if (!digest.second) {
        if (!view)
            emit doLog(QStringLiteral("!!! Could not generate MD5-Hash of ") + path);
        return false;
    }
    const QString localMd5 = QString::fromLatin1(digest.first.toHex()).toLower();
    if (!view)
        emit doLog(QStringLiteral("MD5-Hash of local file ") + path + QStringLiteral(" : ") + localMd5);

    const QString local = QDir::fromNativeSeparators(path);
    const QString remote = QString::fromLatin1(REMOTE_PACKAGE);

    emit updateFromZipFileText(tr("Applying rescueboot - This might take a while"));
    emit updateFromZipFilePercentage(7);
    if (!applyRescueBoot(true)) {
        emit installText(tr("Applying Rescueboot failed"));
        emit doLog(QStringLiteral("!!! Applying Rescueboot failed"));
        return false;
    }

    if (!view) {
        emit installText(tr("Reconnecting with SSH..."));
        emit doLog(QStringLiteral("Reconnecting..."));
    }
    Session session = getSSHConnection();
    if (!session) {
        emit installText(tr("Could not reconnect with SSH..."));
        emit doLog(QStringLiteral("!!! Could not reconnect with SSH..."));
        return false;
    }

    emit updateFromZipFilePercentage(9);
    if (!view && !isRescueSystem()) {
        emit doLog(QStringLiteral("!!! RESCUEBOOT could not be enabled"));
        emit installText(tr("Aborting update!"));
        return false;
    }

    emit doLog(QStringLiteral("Stopping S60swupdate process"));
    session->execute(STOP_SWUPDATE_SERVICE);
    sleepFor(m_environment.timing.firmwareControlPollPause);

    emit updateFromZipFilePercentage(12);
    emit updateFromZipFileText(tr("Uploading Buildrootfile - This might take a while"));
    emit doLog(QStringLiteral("Uploading Buildrootfile ") + local);
    emit installText(tr("Uploading file...") + local);
    try {
        uploadFileWithProgress(session, QFile::encodeName(local).toStdString(), remote.toStdString(), file);
    } catch (...) {
        // The digests below tell whether it arrived.
    }

    emit installText(tr("Upload completed.\nGenerating MD5 Sum"));
    emit doLog(QStringLiteral("Upload completed. Generating MD5 Sum"));
    emit updateFromZipFileText(tr("Generating MD5 sum"));
    emit updateFromZipFilePercentage(22);
    sleepFor(m_environment.timing.firmwareControlPollPause);

    const QString remoteMd5 = remoteFileMd5(remote);
    emit doLog(QStringLiteral("MD5Sum from file on QOR now: ") + remoteMd5);
    emit doLog(QStringLiteral("MD5Sum of localfile:         ") + localMd5);
    if (remoteMd5 != localMd5) {
        emit doLog(QStringLiteral("!!! MD5Sums do not match! Aborting update!"));
        emit installText(tr("MD5Sums do not match. Aborting update!"));
        emit installText(tr("Disabling rescueboot..."));
        if (const Session current = getSSHConnection())
            current->execute(CLEAR_RESCUE_BOOT);
        m_rescueHostKeys = false;
        emit installText(tr("Rebooting..."));
        session.reset();
        rebootAndReconnect();
        return false;
    }

    emit updateFromZipFilePercentage(25);
    emit updateFromZipFileText(tr("Applying update - This might take a while"));
    emit installText(tr("Applying update..."));
    emit doLog(QStringLiteral("MD5Sums match! Applying update"));

    const std::string command = QStringLiteral("/usr/bin/swupdate -v -i %0%1")
                                    .arg(remote, view ? QStringLiteral(" 2>&1") : QString())
                                    .toStdString();
    QString allOutput;
    const auto show = [this, view, &allOutput](const std::string& output, const std::string& errorOutput) {
        // The view takes standard output alone.
        for (const QString& part :
             {QString::fromStdString(output), view ? QString() : QString::fromStdString(errorOutput)}) {
            if (part.trimmed().isEmpty())
                continue;
            allOutput += part;
            emit installOutput(view ? part : part.trimmed());
            if (!view)
                emit doLog(part.trimmed());
        }
    };
    const CCommandResult result = runWatchedCommand(m_tasks, session, command, show, OUTPUT_PASS);
    // The verdict is this command's own exit code.
    const bool installed = result.started && result.exitCode == 0;
    emit updateFromZipFileText(tr("Deleting updatefile"));
    emit updateFromZipFilePercentage(28);
    show(result.output, view ? std::string() : result.errorOutput);
    if (view)
        emit doLog(QStringLiteral("STDOUT:   \n") + allOutput);

    emit installText(tr("Deleting updatefile..."));
    emit doLog(QStringLiteral("Deleting ") + remote);
    session->execute("rm -f " + remote.toStdString());
    session.reset();

    emit updateFromZipFileText(tr("Disabling rescueboot - This might take a while"));
    emit updateFromZipFilePercentage(30);
    if (!applyRescueBoot(false)) {
        emit installText(tr("Applying Rescueboot failed"));
        emit doLog(QStringLiteral("!!! Applying Rescueboot failed"));
        return false;
    }
    emit updateFromZipFileText(tr("Deleting updatefile"));
    emit updateFromZipFilePercentage(33);
    if (!installed) {
        emit installText(tr("Failed to install Buildroot."));
        emit doLog(QStringLiteral("FAILED TO INSTALL BUILDROOT."));
        return false;
    }
    emit installText(tr("New root filesystem was installed."));
    emit doLog(QStringLiteral("NEW ROOT FILESYSTEM INSTALLED SUCCESSFULLY"));
    return true;
}

void CControllerRootNodeWidget::chooseUpdateZipFile()
{
    m_systemUpdate->chooseUpdateZipFile();
}

void CControllerRootNodeWidget::updateSystemFromZipFile()
{
    m_systemUpdate->updateSystemFromZipFile();
}

bool CControllerRootNodeWidget::extractUpdateFiles(const TLV_CAL::CZipArchiveReader& reader, QString* failure)
{
    return m_systemUpdate->extractUpdateFiles(reader, failure);
}

void CControllerRootNodeWidget::askSaveUpdateProtocol()
{
    m_systemUpdate->askSaveUpdateProtocol();
}

bool CControllerRootNodeWidget::writeUpdateProtocol(const QString& fileName, const QDateTime& time)
{
    return m_systemUpdate->writeUpdateProtocol(fileName, time);
}

void CControllerRootNodeWidget::startRootFilesystemInstall()
{
    // One install at a time: the session is replaced at every reboot.
    if (m_rootFilesystemRun || m_systemUpdate->isRunning())
        return;
    ui->te_stdout->clear();
    const QFileInfo file(QDir::fromNativeSeparators(ui->le_buildrootFile->text()));
    QPointer<CControllerRootNodeWidget> self(this);
    const auto ask = [](const QString& title, const QString& text) {
        return QMessageBox::warning(nullptr, title, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
               == QMessageBox::Yes;
    };
    if (!file.baseName().startsWith(QLatin1String("QOR4_rootfs"))
        && !ask(tr("Wrong file"), tr("This file seems to be no rootfs-file.\nAre you sure to continue?")))
        return;
    if (self && file.suffix() != QLatin1String("swu")
        && !ask(tr("Wrong filetype"), tr("This file seems to be no SWU-file.\nAre you sure to continue?")))
        return;
    if (!self
        || !ask(tr("Possible data loss"), tr("This will clear all data from the QOR including the firmware and "
                                              "possibly your jobs.\nAre you sure to continue?")))
        return;
    if (!self || m_rootFilesystemRun || m_closing)
        return;

    RootFilesystemRun run;
    run.buttonEnabled = !ui->btn_uploadBuildroot->testAttribute(Qt::WA_ForceDisabled);
    ui->btn_uploadBuildroot->setEnabled(false);
    ui->pb_upload->setRange(0, 0);
    run.status = connect(this, &CControllerRootNodeWidget::progressText, ui->lbl_status, &QLabel::setText);
    run.output = connect(this, &CControllerRootNodeWidget::commandOutput, ui->te_stdout,
                         [edit = ui->te_stdout](const QString& text) { appendPlainText(edit, text); });
    run.follow = connect(ui->te_stdout, &QTextEdit::textChanged, ui->te_stdout, &QTextEdit::ensureCursorVisible);
    m_rootFilesystemRun = run;
    // The task reads the path that was asked about, not the field's later text.
    m_rootFilesystemPath = file.filePath();
    m_tasks.run([this] { runRootFilesystemInstall(); });
}

void CControllerRootNodeWidget::endRootFilesystemRun()
{
    if (!m_rootFilesystemRun)
        return;
    disconnect(m_rootFilesystemRun->status);
    disconnect(m_rootFilesystemRun->output);
    disconnect(m_rootFilesystemRun->follow);
    ui->pb_upload->setRange(0, 100);
    ui->btn_uploadBuildroot->setEnabled(m_rootFilesystemRun->buttonEnabled);
    m_rootFilesystemRun.reset();
}

CControllerRootNodeWidget::Session CControllerRootNodeWidget::reconnect()
{
    return getSSHConnection();
}

void CControllerRootNodeWidget::runRootFilesystemInstall()
{
    {
        TLV_Common::CActivityGuard busy(TLV_Common::CForegroundActivity::instance());
        const QFileInfo file(m_rootFilesystemPath);
        if (installRootFilesystem(file)) {
            emit progressText(tr("New root filesystem was installed."));
            emit doLog(QStringLiteral("New root filesystem was installed."));
        } else {
            emit progressText(tr("Failed to install new buildroot."));
            emit doLog(QStringLiteral("Failed to install new buildroot."));
            emit showErrorBox(tr("Error"), tr("Failed to install buildroot."));
        }
    }
    QMetaObject::invokeMethod(this, [this] { endRootFilesystemRun(); }, Qt::QueuedConnection);
    emit doDisconnect();
}

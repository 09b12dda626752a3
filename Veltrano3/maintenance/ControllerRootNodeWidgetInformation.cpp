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
// Information: temperatures, sizes, version report and production number

void CControllerRootNodeWidget::refreshTemperatures()
{
    if (m_closing || m_temperatureRefreshRunning.exchange(true))
        return;
    QPointer<CControllerRootNodeWidget> self(this);
    const QFuture<void> task = m_tasks.run([this] {
        // Held for the whole read, so a disconnect cannot take the session away.
        QMutexLocker lock(&m_sshMutex);
        const Session session = getSSHConnection();
        if (!session)
            return;
        emit newTemperature1(session->getTemperature(CQorSsh::HWMON0_TEMP1).value);
        emit newTemperature2(session->getTemperature(CQorSsh::HWMON0_TEMP2).value);
    });
    CMaintenanceTaskPool::waitFor(task);
    if (self)
        m_temperatureRefreshRunning = false;
}

QString CControllerRootNodeWidget::runCommandInBackground(const Session& session, const QString& command)
{
    if (!session)
        return QString();
    const std::string line = command.toStdString();
    const QFuture<std::string> task = m_tasks.run([session, line] { return session->execute(line).output; });
    CMaintenanceTaskPool::waitFor(task);
    try {
        return QString::fromStdString(task.result());
    } catch (...) {
        return QString();
    }
}

void CControllerRootNodeWidget::refreshVersionReport()
{
    const Session session = getSSHConnection();
    // No restore of the override cursor here: the busy cursor belongs to the
    // activity guards, and an unpaired restore would end another one's early.
    if (!session)
        return;
    QPointer<CControllerRootNodeWidget> self(this);
    const QString report = runCommandInBackground(session, QStringLiteral("cat /tmp/version_report.txt"));
    if (self)
        emit newSysInfo(report.trimmed());
}

CCommandResult CControllerRootNodeWidget::executeInBackground(const Session& session, const std::string& command)
{
    if (!session)
        return CCommandResult();
    if (!onGuiThread())
        return session->execute(command);
    // Nothing of the widget is used after the wait: it may be gone by then.
    const QFuture<CCommandResult> task = m_tasks.run([session, command] { return session->execute(command); });
    CMaintenanceTaskPool::waitFor(task);
    try {
        return task.result();
    } catch (...) {
        return CCommandResult();
    }
}

void CControllerRootNodeWidget::refreshFreeVarSpace()
{
    const Session session = getSSHConnection();
    if (!session)
        return;
    QPointer<CControllerRootNodeWidget> self(this);
    const CCommandResult result = executeInBackground(session, "df -h /var | tail -n1 | awk '{ print $4 }'");
    if (self)
        emit newFreeVarPartionSpace(result.started ? QString::fromStdString(result.output).trimmed() : tr("Unknown"));
}

void CControllerRootNodeWidget::refreshVarTotalSpace()
{
    const Session session = getSSHConnection();
    if (!session)
        return;
    QPointer<CControllerRootNodeWidget> self(this);
    const CCommandResult result = executeInBackground(session, "lsblk | grep '/var' | awk '{ print $4 }'");
    if (self)
        emit newVarPartionTotalSpace(result.started ? QString::fromStdString(result.output).trimmed() : tr("Unknown"));
}

void CControllerRootNodeWidget::refreshProductionNumber()
{
    const Session session = getSSHConnection();
    if (!session)
        return;
    QPointer<CControllerRootNodeWidget> self(this);
    const CCommandResult result =
        executeInBackground(session, "cd /tmp && xxd /dev/mtd6 | head -n 1 | cut --b 11-32 | tr -d ' '");
    if (!self)
        return;
    // A number that could not be read is said so, never shown as 0.
    const QString unreadable = tr("Unknown: it could not be read");
    if (!result.started) {
        emit newProductionNumber(unreadable);
        return;
    }
    const QString hex = QString::fromStdString(result.output).trimmed();
    qDebug().noquote() << hex;
    bool readable = false;
    hex.left(2).toUInt(&readable, 16);
    emit newProductionNumber(readable && hex.size() >= 2 ? TLV_CAL::productionNumberFromHex(hex) : unreadable);
}

// ---------------------------------------------------------------------------
// General: clean-up and support information

void CControllerRootNodeWidget::cleanupFilesystem()
{
    const Session session = getSSHConnection();
    if (!session)
        return;
    QPointer<CControllerRootNodeWidget> self(this);
    CCommandResult result;
    {
        TLV_Common::CActivityGuard busy(TLV_Common::CForegroundActivity::instance());
        result = executeInBackground(session, "rm -rf /var/crash/* && rm -rf /var/tmp/supportinfo*");
        if (!self)
            return;
        refreshFreeVarSpace();
        if (!self)
            return;
    }
    if (succeeded(result))
        QMessageBox::information(this, tr("Cleanup"), tr("Removed all crash files and temporary data."),
                                 QMessageBox::Ok, QMessageBox::NoButton);
    else
        QMessageBox::critical(this, tr("Cleanup"), tr("Could not clean up the filesystem."), QMessageBox::Ok,
                              QMessageBox::NoButton);
}

uint64_t CControllerRootNodeWidget::retrieveSupportInfo(const QString& fileName)
{
    const Session session = getSSHConnection();
    if (!session)
        return 0;
    const uint64_t bytes = session->generateSupportInfo(localName(fileName)).value;
    session->execute("rm -rf /var/tmp/supportinfo*");
    emit supportInfoFinished();
    return bytes;
}

void CControllerRootNodeWidget::saveSupportInfo()
{
    if (QMessageBox::question(this, tr("Supportinfo"),
                              tr("This function retrieves the Supportinfo from the controller.\nThis procedure may "
                                 "take some time.\nContinue?"),
                              QMessageBox::Yes | QMessageBox::No, QMessageBox::NoButton)
        != QMessageBox::Yes)
        return;
    const QString fileName = QFileDialog::getSaveFileName(this, QStringLiteral("Save supportinfo"),
                                                          QStringLiteral("supportinfo.tgz"), QString());
    if (fileName.isEmpty())
        return;

    auto* bar = new QProgressBar();
    bar->setRange(0, 0);
    bar->setValue(0);
    bar->setTextVisible(false);
    m_supportInfoDialog = new QProgressDialog(this);
    m_supportInfoDialog->setLabelText(tr("Retrieving Supportinfo..."));
    m_supportInfoDialog->setAutoClose(false);
    m_supportInfoDialog->setAutoReset(false);
    m_supportInfoDialog->setBar(bar);
    m_supportInfoDialog->setCancelButton(nullptr);
    m_supportInfoDialog->setWindowModality(Qt::WindowModal);
    m_supportInfoDialog->setMinimumDuration(100);

    uint64_t bytes = 0;
    QPointer<CControllerRootNodeWidget> self(this);
    {
        // The busy cursor belongs to the GUI thread, which waits here.
        TLV_Common::CActivityGuard busy(TLV_Common::CForegroundActivity::instance());
        const QFuture<uint64_t> task = m_tasks.run([this, fileName] { return retrieveSupportInfo(fileName); });
        CMaintenanceTaskPool::waitFor(task);
        if (!self)
            return;
        try {
            bytes = task.result();
        } catch (...) {
            bytes = 0;
        }
    }
    m_supportInfoDialog->hide();
    delete m_supportInfoDialog;
    m_supportInfoDialog = nullptr;
    if (bytes > 0)
        QMessageBox::information(this, tr("Supportinfo"),
                                 tr("Saved the supportinfo to %1").arg(QDir::toNativeSeparators(fileName)),
                                 QMessageBox::Ok, QMessageBox::NoButton);
    else
        QMessageBox::critical(this, tr("Supportinfo"), tr("Could not retrieve the supportinfo."), QMessageBox::Ok,
                              QMessageBox::NoButton);
}

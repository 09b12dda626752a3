// Backups of modified jobs on a timer, their clean-up, and the new-job name
// dialog of the lifetime manager.
#include "Veltrano3/shell/ActionSlotRunner.h"
#include "Veltrano3/shell/VeltranoLifetimeManager.h"

#include "TLV_CAL/controllers/AbstractSystemController.h"
#include "TLV_CAL/controllers/SystemControllerList.h"
#include "TLV_CAL/nodes/AbstractNode.h"
#include "TLV_Common/environment/ApplicationEnvironment.h"
#include "TLV_Common/filetypes/FileTypeManager.h"
#include "TLV_Common/log/ApplicationLog.h"
#include "TLV_Common/options/BooleanOption.h"
#include "TLV_Common/options/IntegerOption.h"
#include "Veltrano3/mainwindow/MainWindow.h"
#include "Veltrano3/shell/VeltranoEnvironment.h"
#include "Veltrano3/shell/VeltranoMessageHandler.h"
#include "Veltrano3/shell/VeltranoOptions.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QInputDialog>
#include <QLineEdit>

#include <unistd.h>

#include <exception>
#include <memory>

namespace {

// Keeps backups of modified jobs up to date and removes old ones. autoSaveInit connects the timer
// and autoSaveUpdate starts it according to the options; a tick then goes from the controller list
// to the controllers and on to their modified jobs. A save ends later, when the controller emits
// operationFinished, and only then does the new file take the backup's place. autoSaveFileName
// decides the path for both backup and clean-up of a job, so the two agree on the file. The dialog
// for a new job's name stands apart from this and uses none of the timer's state.
const QString g_BackupPattern = QStringLiteral("*.~*");

using LifetimeManagerSlots::reported;

// Callers pass the parentheses, and for overloads the parameter type, themselves: "autoSaveInit()"
// becomes "CVeltranoLifetimeManager::autoSaveInit()".
QString place(const char* method)
{
    return QStringLiteral("CVeltranoLifetimeManager::%1").arg(QLatin1String(method));
}

// The controller names the file: only an absolute path without "..", whose
// folder is an existing directory of this user, may receive a backup.
bool isTrustedJobFile(const QString& fileName)
{
    // The ".." test covers the whole string, so a harmless name such as "/jobs/a..b" is refused
    // too. autoSaveFileName then falls back to a name built from the node.
    if (!QDir::isAbsolutePath(fileName) || fileName.contains(QLatin1String("..")))
        return false;
    // Only the folder is examined; the job file itself need not exist.
    const QFileInfo folder(QFileInfo(fileName).absolutePath());
    return folder.exists() && folder.isDir() && folder.ownerId() == uint(::getuid());
}

// A node name as a single file name.
QString safeFileStem(QString name)
{
    // The separators go first: "a./.b" becomes "a..b" and then "ab". In the opposite order the
    // ".." would appear only after its own check. The result may be empty, which autoSaveFileName
    // handles.
    name.remove(QLatin1Char('/'));
    name.remove(QLatin1Char('\\'));
    name.remove(QLatin1String(".."));
    return name;
}

// Where a backup is written first; it matches the backup pattern and keeps
// the suffix that chooses the file format.
QString temporaryBackupName(const QString& backupName)
{
    // For example, "/jobs/part.~x" gives "/jobs/~part.~x". Staying in the same folder lets the
    // later rename work without copying, and a leftover file is found by the folder clean-up.
    const QFileInfo info(backupName);
    return info.absolutePath() + QLatin1String("/~") + info.fileName();
}

} // namespace

void CVeltranoLifetimeManager::autoSaveInit()
{
    reported(this, place("autoSaveInit()"), [this] {
        // The unique connection keeps a repeated call from starting two backup passes per tick.
        connect(&m_AutoSaveTimer, &QTimer::timeout, this, &CVeltranoLifetimeManager::on_autoSaveTimer,
                Qt::UniqueConnection);
        autoSaveUpdate();
    });
}

void CVeltranoLifetimeManager::autoSaveUpdate()
{
    // Applies the current options to the timer; call it again after they change. The timer is
    // stopped first, so it stays off when the options are missing or automatic saving is disabled,
    // and otherwise starts a full new period.
    reported(this, place("autoSaveUpdate()"), [this] {
        if (m_AutoSaveTimer.isActive())
            m_AutoSaveTimer.stop();
        if (!m_StandardOptions)
            return;
        const int interval =
            CVeltranoOptions::getAutoSavePeriodInMs(m_StandardOptions->getAutoSaveExecuteOnTimerPeriod()->getValue());
        if (interval != m_AutoSaveTimer.interval())
            m_AutoSaveTimer.setInterval(interval);
        if (m_StandardOptions->getAutoSaveExecuteOnTimerActive()->getValue())
            m_AutoSaveTimer.start();
    });
}

void CVeltranoLifetimeManager::autoSaveDeInit()
{
    reported(this, place("autoSaveDeInit()"), [this] {
        if (m_AutoSaveTimer.isActive())
            m_AutoSaveTimer.stop();
        // This ends only the ticks. Handlers of saves already under way stay connected and still
        // finish their files.
        disconnect(&m_AutoSaveTimer, &QTimer::timeout, this, &CVeltranoLifetimeManager::on_autoSaveTimer);
    });
}

void CVeltranoLifetimeManager::autoSaveStartupCleanup()
{
    if (!m_StandardOptions || !m_Environment)
        return;
    const int days =
        CVeltranoOptions::getAutoSaveAgeLimitInDays(m_StandardOptions->getAutoSaveDeleteOnStartAgeLimit()->getValue());
    // Both folders are cleaned whatever autoSaveUseJobPath says now, as backups may date from a
    // time when the other folder was chosen.
    autoSaveCleanupFolder(m_Environment->getJobsPath(), days);
    autoSaveCleanupFolder(m_Environment->getAutoSavePath(), days);
}

void CVeltranoLifetimeManager::on_autoSaveTimer()
{
    if (m_StandardOptions && m_StandardOptions->getAutoSaveExecuteOnTimerActive()->getValue())
        autoSaveBackup();
}

void CVeltranoLifetimeManager::autoSaveBackup()
{
    reported(this, place("autoSaveBackup()"), [this] {
        if (!m_ControllerList)
            return;
        // One controller's failure ends this pass; the next pass starts again.
        for (int i = 0; i < m_ControllerList->size(); ++i) {
            // The flag is cleared by the last statement of the body, so it stays true if the body
            // is left by an exception. A controller that is skipped because it is not ready
            // returns normally and does not end the pass.
            bool failed = true;
            reported(this, place("autoSaveBackup(CAbstractSystemController)"), [&] {
                autoSaveBackup(m_ControllerList->at(i));
                failed = false;
            });
            if (failed)
                return;
        }
    });
}

void CVeltranoLifetimeManager::autoSaveBackup(TLV_CAL::CAbstractSystemController* controller)
{
    if (!controller || !m_MainWindow || m_MainWindow->isClosing())
        return;
    // A controller that is not connected or is running a job is passed over; its modified jobs get
    // their turn at a later tick.
    if (controller->getConnectionState() != TLV_CAL::Connected || controller->isJobActive())
        return;
    for (TLV_CAL::CAbstractNode* job : controller->getModifiedJobNodes())
        reported(this, place("autoSaveBackup(CAbstractNode)"), [&] { autoSaveBackup(job); });
}

void CVeltranoLifetimeManager::autoSaveBackup(TLV_CAL::CAbstractNode* jobNode)
{
    if (!jobNode)
        return;
    TLV_CAL::CAbstractSystemController* controller = jobNode->getOwner();
    if (!controller || jobNode->valueByNameAsBool(QStringLiteral("autosaved"), false))
        return;
    const QString backupName = autoSaveFileName(jobNode);
    if (backupName.isEmpty()) {
        TLV_Common::CApplicationLog::instance()->warn(
            QStringLiteral("No backup name for the job %1; it is not backed up.").arg(jobNode->getFullName()));
        return;
    }
    // The previous backup is replaced only by a save that succeeded.
    const QString temporaryName = temporaryBackupName(backupName);
    // A leftover from an earlier attempt has to go, or the existence test in the handler could
    // take it for the result of this save.
    QFile::remove(temporaryName);
    // The id is known only after saveJob returns, but the handler is connected before that. Both
    // therefore share the id and the connection through pointers that the lambda keeps alive.
    auto operation = std::make_shared<uint>(0);
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = connect(controller, &TLV_CAL::CAbstractSystemController::operationFinished, this,
                          [operation, connection, temporaryName, backupName](uint id, bool success) {
                              // The signal also reports the controller's other operations, so
                              // foreign ids are ignored and the handler keeps waiting.
                              if (id != *operation)
                                  return;
                              QObject::disconnect(*connection);
                              if (success && QFileInfo::exists(temporaryName)) {
                                  // QFile::rename does not overwrite an existing file, so the old
                                  // backup must be removed first.
                                  QFile::remove(backupName);
                                  if (QFile::rename(temporaryName, backupName))
                                      return;
                              }
                              QFile::remove(temporaryName);
                          });
    *operation = controller->saveJob(temporaryName, jobNode->getFullName(), 1, 0);
    // An id of 0 means that no operation was started and no signal will match, so the handler is
    // taken down here.
    if (*operation == 0) {
        disconnect(*connection);
        QFile::remove(temporaryName);
    }
}

void CVeltranoLifetimeManager::autoSaveCleanup(TLV_CAL::CAbstractNode* jobNode, int ageLimitDays)
{
    reported(this, place("autoSaveCleanup(CAbstractNode)"), [&] {
        const QString name = autoSaveFileName(jobNode);
        if (!name.isEmpty())
            autoSaveCleanupFile(name, ageLimitDays);
    });
}

void CVeltranoLifetimeManager::autoSaveCleanupFolder(const QString& folder, int ageLimitDays)
{
    // Without this test an empty setting could direct the deletion at a folder that was not
    // chosen.
    if (folder.isEmpty())
        return;
    const QString path = TLV_Common::CApplicationEnvironment::includeTrailingPathSeparator(folder);
    // The pattern may match directories as well; autoSaveCleanupFile leaves them alone through its
    // isFile() test.
    const QStringList entries = QDir(path).entryList({g_BackupPattern}, QDir::NoFilter, QDir::NoSort);
    for (const QString& entry : entries)
        autoSaveCleanupFile(path + entry, ageLimitDays);
}

void CVeltranoLifetimeManager::autoSaveCleanupFile(const QString& path, int ageLimitDays)
{
    const QFileInfo info(path);
    if (!info.exists() || !info.isFile())
        return;
    // A limit of 0 deletes regardless of age. Otherwise the age must exceed the limit: with 7, a
    // file 7 days old stays and one of 8 days goes. daysTo counts midnights passed, not full
    // 24-hour spans.
    if (ageLimitDays == 0 || info.lastModified().daysTo(QDateTime::currentDateTime()) > ageLimitDays)
        QFile::remove(path); // a file that cannot be removed stays
}

QString CVeltranoLifetimeManager::autoSaveFileName(TLV_CAL::CAbstractNode* jobNode)
{
    if (!jobNode)
        return QString();
    TLV_CAL::CAbstractSystemController* controller = jobNode->getOwner();
    if (!controller || !controller->getFileTypeManager())
        return QString();
    const QString fileName = jobNode->valueByNameAsString(QStringLiteral("fileName"), QString());
    // A backup next to the job file is preferred; the folder from the options is used only when
    // the node has no file name or the name is refused.
    if (!fileName.isEmpty() && isTrustedJobFile(fileName))
        return TLV_Common::CFileTypeManager::toBackupFileName(fileName);
    const QString stem = safeFileStem(jobNode->getName());
    if (stem.isEmpty() || !m_Environment || !m_StandardOptions)
        return QString();
    QString folder = m_StandardOptions->getAutoSaveUseJobPath()->getValue() ? m_Environment->getJobsPath()
                                                                            : m_Environment->getAutoSavePath();
    if (folder.isEmpty())
        return QString();
    folder = TLV_Common::CApplicationEnvironment::includeTrailingPathSeparator(folder);
    return folder + stem + controller->getFileTypeManager()->getBackupExtensionForCategory(TLV_Common::FileCategoryJob);
}

// Returns a non-empty name not used among the parent's children, or an empty string if the user
// cancels. Without a parent no name counts as taken. The comparison is case-sensitive, so "Job"
// and "job" can exist side by side.
QString CVeltranoLifetimeManager::askForNewJobName(TLV_CAL::CAbstractNode* parent, const QString& baseName)
{
    const auto taken = [parent](const QString& name) {
        return parent && parent->childNodeNames().contains(name, Qt::CaseSensitive);
    };
    QString proposal = baseName;
    if (taken(baseName)) {
        int number = 2;
        // With "Job" and "Job2" taken, the proposal is "Job3". The search stops at 999 without
        // testing that number, which is acceptable because the entry is checked again below.
        while (number < 999 && taken(baseName + QString::number(number)))
            ++number;
        proposal = baseName + QString::number(number);
    }
    QString label = tr("Please enter a job name:");
    for (;;) {
        bool accepted = false;
        const QString entry =
            QInputDialog::getText(nullptr, tr("New Job"), label, QLineEdit::Normal, proposal, &accepted);
        if (!accepted)
            return QString();
        if (!entry.isEmpty() && !taken(entry))
            return entry;
        // An empty or taken entry brings the dialog back with the same proposal, not with the text
        // just typed.
        label = tr("Jobname already used.\nPlease enter a job name:");
    }
}

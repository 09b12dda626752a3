/*
 * Runs shell commands and file transfers on the controller to manage a folder of job files and one
 * text file that names the selected job. Each operation asks the provider for a session when it is
 * called, and a null session ends it with an empty or false result or without effect. Nothing is
 * cached between calls, so the two reading methods give what the controller holds at that moment.
 */
#include "Veltrano3/maintenance/AutoLoadManager.h"

#include "TLV_CAL/ssh/ControllerShellText.h"
#include "TLV_CAL/ssh/QorSsh.h"
#include "Veltrano3/maintenance/MaintenanceSession.h"
#include "Veltrano3/maintenance/SshConnectionProvider.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>

using TLV_CAL::CQorSsh;
using TLV_CAL::insideSingleQuotes;

// The cast gives null for a provider that is no QObject; the manager then has no Qt parent that
// would delete it.
CAutoLoadManager::CAutoLoadManager(ISshConnectionProvider* provider)
    : QObject(dynamic_cast<QObject*>(provider))
    , m_provider(provider)
    , m_autoLoadPath(QStringLiteral("/var/data/jobs/autoload"))
    , m_autoSelectFile(QStringLiteral("/var/data/jobs/autoselect.txt"))
{
}

QString CAutoLoadManager::remoteJobPath(const QString& jobFileName) const
{
    return QStringLiteral("%1/%2").arg(m_autoLoadPath, jobFileName);
}

QStringList CAutoLoadManager::listAutoloadJobs()
{
    const auto session = m_provider ? m_provider->getSSHConnection() : nullptr;
    if (!session)
        return QStringList();
    // Changing into the folder first makes the pattern expand to bare file names instead of full
    // paths. If cd fails, && skips ls, so no names of another folder get into the list.
    const CCommandResult result =
        session->execute(QStringLiteral("cd '%1' && ls *.jobx").arg(insideSingleQuotes(m_autoLoadPath)).toStdString());
    if (!result.started)
        return QStringList();
    // Without job files ls complains on standard error only.
    QStringList refused;
    const QStringList jobs = TLV_CAL::parseAutoloadJobList(QString::fromStdString(result.output), &refused);
    for (const QString& name : qAsConst(refused))
        qWarning().noquote() << QStringLiteral("The controller lists the auto-load job \"%1\", which is no plain file "
                                               "name in %2; it is left out.")
                                    .arg(name, m_autoLoadPath);
    return jobs;
}

bool CAutoLoadManager::addJob(const QString& localFile)
{
    if (localFile.isEmpty() || !m_provider)
        return false;
    const QFileInfo file(localFile);
    if (!file.exists())
        return false;
    const auto session = m_provider->getSSHConnection();
    if (!session)
        return false;
    const uint64_t sent = session->uploadFile(localName(localFile), remoteJobPath(file.fileName()).toStdString());
    // A transfer that stops early counts as failed: 600 bytes sent of a file of 1000 gives false.
    return sent == static_cast<uint64_t>(file.size());
}

bool CAutoLoadManager::downloadJob(const QString& jobFileName, const QString& localFile)
{
    // Only a name of a file in the auto-load folder, whatever the controller listed.
    if (!TLV_CAL::isPlainFileName(jobFileName))
        return false;
    const auto session = m_provider ? m_provider->getSSHConnection() : nullptr;
    if (!session)
        return false;
    const uint64_t received = session->downloadFile(remoteJobPath(jobFileName).toStdString(), localName(localFile));
    // The client gives 0 for a download that broke off; a job file is never empty.
    return received > 0 && received == static_cast<uint64_t>(QFileInfo(localFile).size());
}

void CAutoLoadManager::removeJob(const QString& jobFileName)
{
    if (!TLV_CAL::isPlainFileName(jobFileName))
        return;
    const auto session = m_provider ? m_provider->getSSHConnection() : nullptr;
    if (!session)
        return;
    session->execute(QStringLiteral("rm -f '%1/%2'")
                         .arg(insideSingleQuotes(m_autoLoadPath), insideSingleQuotes(jobFileName))
                         .toStdString());
}

QString CAutoLoadManager::readAutoSelectJob()
{
    const auto session = m_provider ? m_provider->getSSHConnection() : nullptr;
    if (!session)
        return QString();
    // One argument is enough, because arg replaces every occurrence of %1. The test in front of
    // cat turns an absent file into empty output instead of an error.
    const CCommandResult result = session->execute(
        QStringLiteral("if [ -f '%1' ]; then cat '%1'; fi").arg(insideSingleQuotes(m_autoSelectFile)).toStdString());
    if (!result.started)
        return QString();
    return TLV_CAL::autoSelectJobFromFile(QString::fromStdString(result.output));
}

void CAutoLoadManager::setAutoSelectJob(const QString& jobFileName)
{
    const auto session = m_provider ? m_provider->getSSHConnection() : nullptr;
    if (!session)
        return;
    const QString file = insideSingleQuotes(m_autoSelectFile);
    if (jobFileName.isEmpty()) {
        session->execute(QStringLiteral("rm -f '%1'").arg(file).toStdString());
        return;
    }
    const QString name =
        QString::fromStdString(CQorSsh::shellQuote(TLV_CAL::autoSelectEntry(jobFileName).toStdString()));
    // printf, unlike echo, never takes a job name such as "-n" for an option.
    session->execute(QStringLiteral("printf '%s\\n' %1 > '%2'").arg(name, file).toStdString());
}

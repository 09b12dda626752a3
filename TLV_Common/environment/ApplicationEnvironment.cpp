#include "TLV_Common/environment/ApplicationEnvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QSet>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtDebug>

#include "TLV_Common/messages/CommonMessageHandler.h"
#include "TLV_Common/messages/CommonMessageIds.h"

#include <cerrno>
#include <functional>
#include <map>
#include <memory>

#include <sys/stat.h>
#include <unistd.h>

namespace TLV_Common {

namespace {

QString separator()
{
    return QString(QDir::separator());
}

QString nativeFolder(const QString& path)
{
    return CApplicationEnvironment::includeTrailingPathSeparator(QDir::toNativeSeparators(path));
}

QString settingsFolder(QSettings::Scope scope, const QString& organisation, const QString& application)
{
    QSettings settings(QSettings::IniFormat, scope, organisation, application);
    return QFileInfo(settings.fileName()).path();
}

// A real folder (not a symbolic link) of the effective user that nobody else
// may write into; 'ownerOnly' also refuses any right of group and others.
bool isUsersOwnFolder(const QString& path, bool ownerOnly)
{
    struct stat status {};
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return false;
    const mode_t forbidden = ownerOnly ? mode_t(S_IRWXG | S_IRWXO) : mode_t(S_IWOTH);
    return S_ISDIR(status.st_mode) && status.st_uid == ::geteuid() && (status.st_mode & forbidden) == 0;
}

// Creates the folders 'parts' below 'base' one at a time, each new one with
// mode 0700, and checks every folder on the way, so that no other user can
// have planted or can swap any of them. The last one must be private to the
// user. Empty when that cannot be had; 'refused' then names the folder at fault.
QString makePrivateFolder(const QString& base, const QStringList& parts, QString* refused)
{
    // A base that is a link the user made (a cache folder on another disk) is fine.
    QString folder = QFileInfo(base).canonicalFilePath();
    if (folder.isEmpty() || !isUsersOwnFolder(folder, false)) {
        *refused = base;
        return QString();
    }
    for (int index = 0; index < parts.size(); ++index) {
        folder += QLatin1Char('/') + parts.at(index);
        const bool made = ::mkdir(QFile::encodeName(folder).constData(), 0700) == 0;
        if ((!made && errno != EEXIST) || !isUsersOwnFolder(folder, index == parts.size() - 1)) {
            *refused = folder;
            return QString();
        }
    }
    return folder;
}

// A name as one folder-name part.
QString folderNamePart(QString name)
{
    name.replace(QLatin1Char('/'), QLatin1Char('_'));
    return name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") ? QStringLiteral("_") : name;
}

QString applicationFolderName()
{
    return folderNamePart(QCoreApplication::applicationName());
}

// The folder of the user's own for temporary files: below the session's
// run-time folder when there is one, else below the application's cache folder.
QString privateTemporaryFolder(QString* refused)
{
    QStringList parts;
    if (!QCoreApplication::organizationName().isEmpty())
        parts << folderNamePart(QCoreApplication::organizationName());
    parts << applicationFolderName();
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QDir::isAbsolutePath(runtime) && QFileInfo(runtime).isDir())
        return makePrivateFolder(runtime, parts, refused);
    // The application's cache location is the generic one followed by the
    // organisation and application names.
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (cache.isEmpty() || !QDir().mkpath(cache)) {
        *refused = cache;
        return QString();
    }
    return makePrivateFolder(cache, parts << QStringLiteral("Temp"), refused);
}

// A fresh folder of this process per refused folder and kind, so that every
// environment object of the process answers the same one and the refusal is
// reported once (by `announce`, with the folder used or empty). Removed with
// everything in it when the process ends.
QString fallbackFolder(const QString& refused, const QString& suffix,
                       const std::function<void(const QString& used)>& announce)
{
    static QMutex lock;
    static std::map<QString, std::unique_ptr<QTemporaryDir>> folders;
    QMutexLocker locker(&lock);
    std::unique_ptr<QTemporaryDir>& folder = folders[suffix + QLatin1Char('|') + refused];
    if (!folder) {
        folder = std::make_unique<QTemporaryDir>(QDir::tempPath() + QLatin1Char('/') + applicationFolderName()
                                                 + suffix + QStringLiteral("-XXXXXX"));
        announce(folder->isValid() ? folder->path() : QString());
    }
    return folder->isValid() ? folder->path() : QString();
}

QString fallbackTemporaryFolder(const QString& refused)
{
    return fallbackFolder(refused, QString(), [&refused](const QString& used) {
        qWarning().noquote() << QStringLiteral("The temporary folder %1 is not the user's own (a symbolic link, "
                                               "another owner or open to others) or cannot be made; "
                                               "temporary files go to %2 for this run.")
                                    .arg(QDir::toNativeSeparators(refused),
                                         used.isEmpty() ? QStringLiteral("no folder") : QDir::toNativeSeparators(used));
    });
}

// Takes away what group and others may do with a folder of the user's own
// (an earlier version made the program's folders with the umask's rights),
// then checks it as isUsersOwnFolder does.
bool makeUsersOwnFolder(const QString& path, bool ownerOnly)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat status {};
    if (::lstat(name.constData(), &status) != 0 || !S_ISDIR(status.st_mode) || status.st_uid != ::geteuid())
        return false;
    const mode_t taken = ownerOnly ? mode_t(S_IRWXG | S_IRWXO) : mode_t(S_IWGRP | S_IWOTH);
    if ((status.st_mode & taken) != 0)
        ::chmod(name.constData(), status.st_mode & 07777 & ~taken);
    return isUsersOwnFolder(path, ownerOnly);
}

// The folder that holds a program folder: one of the user's own loses what
// group and others could write; one of another owner (a shared parent the
// user chose) must take no writes from others, unless its sticky bit keeps
// them from replacing what is in it.
bool makeSafeFolderAbove(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat status {};
    if (::lstat(name.constData(), &status) != 0 || !S_ISDIR(status.st_mode))
        return false;
    if (status.st_uid == ::geteuid())
        return makeUsersOwnFolder(path, false);
    return (status.st_mode & (S_IWGRP | S_IWOTH)) == 0 || (status.st_mode & S_ISVTX) != 0;
}

// A fresh private folder of this process for the settings when the
// configuration folder is not the user's own: the settings of this run go
// there and are gone when it ends. Reported once per refused folder.
QString fallbackConfigFolder(const QString& refused)
{
    return fallbackFolder(refused, QStringLiteral("-Config"), [&refused](const QString& folder) {
        const QString used = folder.isEmpty() ? QStringLiteral("no folder") : QDir::toNativeSeparators(folder);
        const QString cause = QStringLiteral("The configuration folder \"%1\" is not the user's own (a symbolic "
                                             "link, another owner or open to others); the settings of this run "
                                             "are kept in %2 and are lost when the program ends.")
                                  .arg(QDir::toNativeSeparators(refused), used);
        qWarning().noquote() << cause;
        CCommonMessageHandler::instance()->appendMessage(
            WCL_OperationFailed, nullptr, QStringLiteral("CApplicationEnvironment::configPath()"),
            QStringLiteral("OPERATION"),
            QStringLiteral("Use the configuration folder \"%1\"").arg(QDir::toNativeSeparators(refused)),
            QStringLiteral("CAUSE"), cause, QStringLiteral("REMEDY"),
            QStringLiteral("Remove the folder (or the link) or make it yours with no rights for others, "
                           "then start the program again."));
    });
}

} // namespace

CApplicationEnvironment::CApplicationEnvironment(QObject* parent)
    : QObject(parent)
{
}

QString CApplicationEnvironment::documentsPath()
{
    if (m_DocumentsPath.isEmpty()) {
        m_DocumentsPath = userDocuments();
        makePath(m_DocumentsPath);
    }
    return m_DocumentsPath;
}

QString CApplicationEnvironment::configPath()
{
    const QString documents = documentsPath();
    const QString path = documents + QStringLiteral("Config") + separator();
    // Holds the option file with the SSH password and the known host keys: the
    // user's alone, also when an earlier version made it readable to others.
    // No other user may have planted it or be able to swap it: the documents
    // folder is a real folder of the user's own (not a link, which another
    // user could have put in its place) that takes no writes from others, and
    // so is the folder above it (a link the user made further up is fine).
    // Without the trailing separator, or lstat would follow a link.
    // The folder is made only where no other user could have chosen the place.
    const QString documentsFolder = QDir::cleanPath(documents);
    const QString above = QFileInfo(QFileInfo(documentsFolder).path()).canonicalFilePath();
    const bool safePlace = !above.isEmpty() && makeSafeFolderAbove(above) && makeUsersOwnFolder(documentsFolder, false);
    if (safePlace)
        makePath(path);
    if (!safePlace || !makeUsersOwnFolder(QDir::cleanPath(path), true)) {
        const QString fallback = fallbackConfigFolder(QDir::cleanPath(path));
        return fallback.isEmpty() ? QString() : nativeFolder(fallback);
    }
    return path;
}

QString CApplicationEnvironment::logPath()
{
    const QString path = documentsPath() + QStringLiteral("Log") + separator();
    makePath(path);
    keepProgramFolderToUser(path);
    return path;
}

void CApplicationEnvironment::keepProgramFolderToUser(const QString& path)
{
    const QString folder = QDir::cleanPath(QDir::fromNativeSeparators(path));
    if (folder.isEmpty())
        return;
    const QByteArray name = QFile::encodeName(folder);
    struct stat status {};
    const mode_t othersWrite = S_IWGRP | S_IWOTH;
    if (::lstat(name.constData(), &status) != 0 || !S_ISDIR(status.st_mode) || (status.st_mode & othersWrite) == 0)
        return;
    if (status.st_uid == ::geteuid() && ::chmod(name.constData(), status.st_mode & 07777 & ~othersWrite) == 0)
        return;
    // Reported once per folder and process.
    static QMutex lock;
    static QSet<QString> reported;
    {
        QMutexLocker locker(&lock);
        if (reported.contains(folder))
            return;
        reported.insert(folder);
    }
    const QString cause = QStringLiteral("Other users may write into the folder \"%1\", which is not the user's own; "
                                         "they could plant or replace the files the program keeps there.")
                              .arg(QDir::toNativeSeparators(folder));
    qWarning().noquote() << cause;
    CCommonMessageHandler::instance()->appendMessage(
        WCL_OperationFailed, nullptr, QStringLiteral("CApplicationEnvironment::keepProgramFolderToUser()"),
        QStringLiteral("OPERATION"), QStringLiteral("Use the folder \"%1\"").arg(QDir::toNativeSeparators(folder)),
        QStringLiteral("CAUSE"), cause, QStringLiteral("REMEDY"),
        QStringLiteral("Make the folder yours without write rights for others, or choose another documents folder, "
                       "then start the program again."));
}

QString CApplicationEnvironment::appDataPath()
{
    if (m_AppDataPath.isEmpty()) {
        m_AppDataPath = systemAppData();
        makePath(m_AppDataPath);
    }
    return m_AppDataPath;
}

QString CApplicationEnvironment::binaryPath()
{
    if (m_BinaryPath.isEmpty())
        m_BinaryPath = nativeFolder(QCoreApplication::applicationDirPath());
    return m_BinaryPath;
}

QString CApplicationEnvironment::resourceBasePath()
{
    const QString installed = QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../share/")
                                              + QCoreApplication::applicationName());
    if (!QCoreApplication::applicationName().isEmpty() && QFileInfo(installed).isDir())
        return nativeFolder(installed);
    return binaryPath();
}

QString CApplicationEnvironment::messagesPath()
{
    const QString path =
        m_MessagesPath.isEmpty() ? resourceBasePath() + QStringLiteral("Messages") + separator() : m_MessagesPath;
    makePath(path);
    return path;
}

QString CApplicationEnvironment::translationsPath()
{
    const QString path = m_TranslationsPath.isEmpty() ? resourceBasePath() + QStringLiteral("Translations") + separator()
                                                      : m_TranslationsPath;
    makePath(path);
    return path;
}

QString CApplicationEnvironment::tempPath()
{
    if (m_TempPath.isEmpty()) {
        QString refused;
        QString folder = privateTemporaryFolder(&refused);
        if (folder.isEmpty())
            folder = fallbackTemporaryFolder(refused);
        m_TempPath = nativeFolder(folder);
    }
    return m_TempPath;
}

void CApplicationEnvironment::setDocumentsPath(const QString& path)
{
    const QString normalised = includeTrailingPathSeparator(path);
    if (normalised == m_DocumentsPath)
        return;
    m_DocumentsPath = normalised;
    makePath(m_DocumentsPath);
}

void CApplicationEnvironment::setMessagesPath(const QString& path)
{
    m_MessagesPath = nativeFolder(path);
}

void CApplicationEnvironment::setTranslationsPath(const QString& path)
{
    m_TranslationsPath = nativeFolder(path);
}

void CApplicationEnvironment::setAppDataPath(const QString& path)
{
    const QString normalised = includeTrailingPathSeparator(path);
    if (normalised == m_AppDataPath)
        return;
    m_AppDataPath = normalised;
    makePath(m_AppDataPath);
}

QString CApplicationEnvironment::userDocuments()
{
    return nativeFolder(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
        + QCoreApplication::organizationName() + separator() + QCoreApplication::applicationName() + separator();
}

QString CApplicationEnvironment::systemDocuments()
{
    return nativeFolder(settingsFolder(QSettings::SystemScope, QString(), QString()))
        + QCoreApplication::organizationName() + separator() + QCoreApplication::applicationName() + separator();
}

QString CApplicationEnvironment::systemAppData()
{
    checkApplicationNames();
    // Users cannot write a machine-wide folder on Linux: the user's data
    // folder (XDG data home) takes its place.
    return nativeFolder(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
        + QCoreApplication::organizationName() + separator() + QCoreApplication::applicationName() + separator();
}

QString CApplicationEnvironment::userAppData()
{
    return nativeFolder(qSettingsLocation(UserScopeApplication)) + QCoreApplication::applicationName() + separator();
}

QString CApplicationEnvironment::includeTrailingPathSeparator(const QString& path)
{
    if (path.isEmpty() || path.endsWith(QDir::separator()))
        return path;
    return path + QDir::separator();
}

void CApplicationEnvironment::makePath(const QString& path)
{
    if (path.isEmpty() || QFileInfo(path).isDir())
        return;
    // Every folder made here is the user's alone, whatever the umask.
    const QString clean = QDir::cleanPath(QDir::fromNativeSeparators(path));
    const QStringList parts = clean.split(QLatin1Char('/'));
    QString folder;
    for (int index = 0; index < parts.size(); ++index) {
        folder += index == 0 ? parts.at(0) : QLatin1Char('/') + parts.at(index);
        if (folder.isEmpty())
            continue;
        ::mkdir(QFile::encodeName(folder).constData(), 0700);
    }
}

QString CApplicationEnvironment::pidString()
{
    return QString::number(QCoreApplication::applicationPid(), 10);
}

QString CApplicationEnvironment::mangledPidString()
{
    return mangledPidString(QCoreApplication::applicationPid());
}

QString CApplicationEnvironment::mangledPidString(qint64 pid)
{
    const QString digits = QString::number(pid, 10);
    QString result;
    result.reserve(digits.size());
    for (const QChar character : digits)
        result.append(QChar(character.unicode() + 49));
    return result;
}

void CApplicationEnvironment::checkApplicationNames()
{
    if (QCoreApplication::organizationName().isEmpty())
        qCritical("QCoreApplication::organizationName() not set.");
    if (QCoreApplication::applicationName().isEmpty())
        qCritical("QCoreApplication::applicationName() not set.");
}

QString CApplicationEnvironment::qSettingsLocation(int type)
{
    const QString organisation = QCoreApplication::organizationName();
    const QString application = QCoreApplication::applicationName();
    switch (type) {
    case UserScopeApplication:
        checkApplicationNames();
        return settingsFolder(QSettings::UserScope, organisation, application);
    case UserScopeOrganisation:
        checkApplicationNames();
        return settingsFolder(QSettings::UserScope, organisation, QString());
    case SystemScopeApplication:
        checkApplicationNames();
        return settingsFolder(QSettings::SystemScope, organisation, application);
    case SystemScopeOrganisation:
        checkApplicationNames();
        return settingsFolder(QSettings::SystemScope, organisation, QString());
    default:
        return QDir::homePath();
    }
}

} // namespace TLV_Common

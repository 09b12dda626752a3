#include "TLV_Common/environment/ApplicationEnvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QtDebug>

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
    const QString path = documentsPath() + QStringLiteral("Config") + separator();
    makePath(path);
    return path;
}

QString CApplicationEnvironment::logPath()
{
    const QString path = documentsPath() + QStringLiteral("Log") + separator();
    makePath(path);
    return path;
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
        m_TempPath = nativeFolder(QDir::tempPath());
        makePath(m_TempPath);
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
    if (path.isEmpty())
        return;
    QDir folder(path);
    if (!folder.exists())
        folder.mkpath(QStringLiteral("."));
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

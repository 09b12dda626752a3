#pragma once

#include "TLV_Common/TLV_CommonGlobal.h"

#include <QObject>
#include <QString>

namespace TLV_Common {

// Where the application keeps its files. Every folder is returned with
// native separators and a trailing separator and is created when first asked
// for (except the executable's folder). Fresh instances give the defaults;
// one instance is used by one thread at a time.
//
// On Linux:
// - documents: the user's documents folder, then organisation and application;
// - application data: there is no machine-wide program-data folder that
//   users may write, so the user's data folder (XDG data home) followed by
//   organisation and application stands in for it;
// - "Messages" and "Translations": beside the executable in a build tree, and
//   below ../share/<application>/ when the program is installed (that folder
//   exists beside the executable's folder);
// - temporary files: a folder of the user's own, never the shared system
//   folder, where other users could read, plant or replace files:
//   $XDG_RUNTIME_DIR/<organisation>/<application>/ when the session has a
//   run-time folder, else <application's cache folder>/Temp/. The folder has
//   mode 0700; one that is a symbolic link, belongs to another user or is open
//   to others is not used: the process then takes a fresh private folder of
//   its own (reported once) that goes away when it ends. Empty only when not
//   even that can be made.
class TLV_COMMON_EXPORT CApplicationEnvironment : public QObject
{
    Q_OBJECT

public:
    enum SettingsLocationType
    {
        UserScopeApplication = 0,
        UserScopeOrganisation = 1,
        SystemScopeApplication = 2,
        SystemScopeOrganisation = 3
    };

    explicit CApplicationEnvironment(QObject* parent = nullptr);

    QString documentsPath();
    QString configPath();
    QString logPath();
    QString appDataPath();
    QString binaryPath();
    QString messagesPath();
    QString translationsPath();
    QString tempPath();

    void setDocumentsPath(const QString& path);
    void setAppDataPath(const QString& path);
    // Other folders for the message databases and translations (tests);
    // empty gives the default again.
    void setMessagesPath(const QString& path);
    void setTranslationsPath(const QString& path);

    static QString userDocuments();
    static QString systemDocuments();
    static QString systemAppData();
    static QString userAppData();
    static QString includeTrailingPathSeparator(const QString& path);
    static void makePath(const QString& path);
    // A program folder that already exists (an earlier version or the umask
    // may have made it open): one of the user's own loses the write rights of
    // group and others; one that stays open to them is reported once.
    static void keepProgramFolderToUser(const QString& path);
    static QString pidString();
    static QString mangledPidString();
    // The mangling of mangledPidString for a given process identifier.
    static QString mangledPidString(qint64 pid);

protected:
    static QString qSettingsLocation(int type);

private:
    // The folder below which "Messages" and "Translations" live.
    QString resourceBasePath();
    static void checkApplicationNames();

    QString m_AppDataPath;
    QString m_DocumentsPath;
    QString m_BinaryPath;
    QString m_TempPath;
    QString m_MessagesPath;
    QString m_TranslationsPath;
};

} // namespace TLV_Common

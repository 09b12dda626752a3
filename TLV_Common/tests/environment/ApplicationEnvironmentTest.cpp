#include "../messages/MessageTestSupport.h"

#include "TLV_Common/environment/ApplicationEnvironment.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#include <gtest/gtest.h>

using namespace TLV_Common;
using MessageTestSupport::RedirectedHome;

namespace {

class ExposedEnvironment : public CApplicationEnvironment
{
public:
    using CApplicationEnvironment::qSettingsLocation;
};

bool isFolder(const QString& path)
{
    return QFileInfo(path).isDir();
}

} // namespace

TEST(ApplicationEnvironment, ConfigAndLogFoldersLieBelowTheDocumentsFolderAndAreCreated)
{
    RedirectedHome home("Org", "App");
    const QString documents = home.home() + "/Documents/Org/App/";
    ASSERT_FALSE(isFolder(documents));

    CApplicationEnvironment environment;
    EXPECT_EQ(environment.configPath(), documents + "Config/");
    EXPECT_TRUE(isFolder(documents + "Config/"));
    EXPECT_EQ(environment.logPath(), documents + "Log/");
    EXPECT_TRUE(isFolder(documents + "Log/"));
    EXPECT_EQ(environment.documentsPath(), documents);
}

TEST(ApplicationEnvironment, ApplicationDataUsesTheUsersDataFolder)
{
    RedirectedHome home("Org", "App");
    CApplicationEnvironment environment;
    EXPECT_EQ(environment.appDataPath(), home.home() + "/data/Org/App/");
    EXPECT_TRUE(isFolder(home.home() + "/data/Org/App/"));
    // Qt reads the user's settings folder once per process, so compare with Qt's own answer.
    const QString settingsFolder
        = QFileInfo(QSettings(QSettings::IniFormat, QSettings::UserScope, "Org", "App").fileName()).path();
    EXPECT_EQ(CApplicationEnvironment::userAppData(), settingsFolder + "/App/");
}

TEST(ApplicationEnvironment, SetDocumentsPathOverridesUntilClearedWithAnEmptyPath)
{
    RedirectedHome home("Org", "App");
    const QString base = home.home() + "/base";
    CApplicationEnvironment environment;
    environment.setDocumentsPath(base);
    EXPECT_EQ(environment.documentsPath(), base + "/");
    EXPECT_TRUE(isFolder(base));
    EXPECT_EQ(environment.logPath(), base + "/Log/");

    // The same folder again changes and creates nothing.
    ASSERT_TRUE(QDir(base).removeRecursively());
    environment.setDocumentsPath(base + "/");
    EXPECT_FALSE(isFolder(base));

    environment.setDocumentsPath(QString());
    EXPECT_EQ(environment.documentsPath(), home.home() + "/Documents/Org/App/");

    // Another instance does not see the first one's setting.
    EXPECT_EQ(CApplicationEnvironment().documentsPath(), home.home() + "/Documents/Org/App/");
}

TEST(ApplicationEnvironment, MessagesAndTranslationsLieBesideTheBinaryInABuildTree)
{
    RedirectedHome home("Org", "EnvironmentTestAppWithoutShareFolder");
    CApplicationEnvironment environment;
    const QString binary = QCoreApplication::applicationDirPath() + "/";
    EXPECT_EQ(environment.binaryPath(), binary);
    const QString messages = binary + "Messages/";
    const bool existed = isFolder(messages);
    EXPECT_EQ(environment.messagesPath(), messages);
    EXPECT_TRUE(isFolder(messages));
    if (!existed)
        QDir(messages).removeRecursively();
}

TEST(ApplicationEnvironment, MessagesAndTranslationsLieBelowShareWhenInstalled)
{
    const QString application = "EnvironmentTest" + QString::number(QCoreApplication::applicationPid());
    RedirectedHome home("Org", application);
    const QString shareRoot = QDir::cleanPath(QCoreApplication::applicationDirPath() + "/../share");
    const QString share = shareRoot + "/" + application;
    if (!QDir().mkpath(share))
        GTEST_SKIP() << "cannot create " << share.toStdString();
    CApplicationEnvironment environment;
    EXPECT_EQ(environment.translationsPath(), share + "/Translations/");
    EXPECT_EQ(environment.messagesPath(), share + "/Messages/");
    EXPECT_TRUE(isFolder(share + "/Messages"));
    QDir(share).removeRecursively();
    QDir().rmdir(shareRoot); // only when no other test still uses it
}

TEST(ApplicationEnvironment, TrailingSeparatorIsAddedOnlyWhenMissing)
{
    const std::pair<const char*, const char*> cases[] = {
        {"", ""}, {"/data", "/data/"}, {"/data/", "/data/"}, {"/data\\", "/data\\/"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CApplicationEnvironment::includeTrailingPathSeparator(c.first), c.second) << c.first;
}

TEST(ApplicationEnvironment, PidIsMangledIntoLetters)
{
    EXPECT_EQ(CApplicationEnvironment::mangledPidString(4711), "ehbb");
    EXPECT_EQ(CApplicationEnvironment::mangledPidString(9012345678LL), "jabcdefghi");
    EXPECT_EQ(CApplicationEnvironment::pidString(), QString::number(QCoreApplication::applicationPid()));
    EXPECT_EQ(CApplicationEnvironment::mangledPidString(),
              CApplicationEnvironment::mangledPidString(QCoreApplication::applicationPid()));
}

TEST(ApplicationEnvironment, SettingsLocationsFollowQtsIniRules)
{
    RedirectedHome home("Org", "App");
    const auto folderOf = [](QSettings::Scope scope, const QString& application) {
        return QFileInfo(QSettings(QSettings::IniFormat, scope, "Org", application).fileName()).path();
    };
    EXPECT_EQ(ExposedEnvironment::qSettingsLocation(CApplicationEnvironment::UserScopeApplication),
              folderOf(QSettings::UserScope, "App"));
    EXPECT_EQ(ExposedEnvironment::qSettingsLocation(CApplicationEnvironment::SystemScopeOrganisation),
              folderOf(QSettings::SystemScope, QString()));
    EXPECT_EQ(ExposedEnvironment::qSettingsLocation(17), QDir::homePath());
    EXPECT_EQ(QDir::homePath(), home.home());
    EXPECT_FALSE(isFolder(home.home() + "/config"));
}

TEST(ApplicationEnvironment, TemporaryFolderIsQtsWithATrailingSeparator)
{
    CApplicationEnvironment environment;
    EXPECT_EQ(environment.tempPath(), QDir::tempPath() + "/");
}

/*
 * Checks where the application environment puts its folders, that it creates them, and which
 * rights they get. Each test that looks at folders first redirects the home folder and the
 * organisation and application names, then asks an environment for paths and inspects the disk.
 * The later tests use a fixture with its own run-time and cache folders, and plant links, open
 * folders or folders of another user before the first path is asked for. They then expect a
 * private replacement folder, and a warning or report that comes once however often the path is
 * requested. Cases that need another owner run only as root.
 */
#include "../messages/MessageTestSupport.h"

#include "TLV_Common/environment/ApplicationEnvironment.h"

#include "TestSupport/ScopedEnvironment.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

#include <sys/stat.h>
#include <unistd.h>

using namespace TLV_Common;
using MessageTestSupport::RedirectedHome;

namespace {

// Makes the inherited function public, so that the tests can call it directly.
class ExposedEnvironment : public CApplicationEnvironment
{
public:
    using CApplicationEnvironment::qSettingsLocation;
};

// Follows symbolic links, so a link to a folder counts as a folder here; statusOf() below looks at
// the file system entry itself.
bool isFolder(const QString& path)
{
    return QFileInfo(path).isDir();
}

} // namespace

TEST(ApplicationEnvironment, ConfigAndLogFoldersLieBelowTheDocumentsFolderAndAreCreated)
{
    RedirectedHome home("Org", "App");
    const QString documents = home.home() + "/Documents/Org/App/";
    // If the folder were already there, the checks below would not show that the environment
    // creates it.
    ASSERT_FALSE(isFolder(documents));

    CApplicationEnvironment environment;
    EXPECT_EQ(environment.configPath(), documents + "Config/");
    EXPECT_TRUE(isFolder(documents + "Config/"));
    // It holds the option file with the SSH password.
    EXPECT_EQ(QFile::permissions(documents + "Config/"),
              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadUser | QFile::WriteUser
                  | QFile::ExeUser);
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
    // This is the folder of the INI settings, not the data folder that appDataPath() returns.
    EXPECT_EQ(CApplicationEnvironment::userAppData(), settingsFolder + "/App/");
}

TEST(ApplicationEnvironment, SetDocumentsPathOverridesUntilClearedWithAnEmptyPath)
{
    RedirectedHome home("Org", "App");
    const QString base = home.home() + "/base";
    CApplicationEnvironment environment;
    environment.setDocumentsPath(base);
    // The path was given without a separator and comes back with one, so callers can append a file
    // name directly.
    EXPECT_EQ(environment.documentsPath(), base + "/");
    EXPECT_TRUE(isFolder(base));
    EXPECT_EQ(environment.logPath(), base + "/Log/");

    // The same folder again changes and creates nothing.
    ASSERT_TRUE(QDir(base).removeRecursively());
    // With the separator this equals the stored path, so the call returns without creating the
    // folder that was just removed.
    environment.setDocumentsPath(base + "/");
    EXPECT_FALSE(isFolder(base));

    // An empty path drops the override, and the default below the home folder applies again.
    environment.setDocumentsPath(QString());
    EXPECT_EQ(environment.documentsPath(), home.home() + "/Documents/Org/App/");

    // Another instance does not see the first one's setting.
    EXPECT_EQ(CApplicationEnvironment().documentsPath(), home.home() + "/Documents/Org/App/");
}

TEST(ApplicationEnvironment, MessagesAndTranslationsLieBesideTheBinaryInABuildTree)
{
    // The long name makes it unlikely that a share folder for this application exists, and without
    // one the paths fall back to the folder of the binary.
    RedirectedHome home("Org", "EnvironmentTestAppWithoutShareFolder");
    CApplicationEnvironment environment;
    const QString binary = QCoreApplication::applicationDirPath() + "/";
    EXPECT_EQ(environment.binaryPath(), binary);
    const QString messages = binary + "Messages/";
    // Asking for the path creates the folder beside the real test binary. One that was there
    // before may hold message files of the build, so only a folder made by this test is removed.
    const bool existed = isFolder(messages);
    EXPECT_EQ(environment.messagesPath(), messages);
    EXPECT_TRUE(isFolder(messages));
    if (!existed)
        QDir(messages).removeRecursively();
}

TEST(ApplicationEnvironment, MessagesAndTranslationsLieBelowShareWhenInstalled)
{
    // The process id keeps test runs that go on at the same time from using and deleting each
    // other's share folder.
    const QString application = "EnvironmentTest" + QString::number(QCoreApplication::applicationPid());
    RedirectedHome home("Org", application);
    const QString shareRoot = QDir::cleanPath(QCoreApplication::applicationDirPath() + "/../share");
    const QString share = shareRoot + "/" + application;
    // The folder beside the binary's may be read-only, which says nothing about the environment,
    // so the test is skipped and not failed. The share folder has to exist before the paths are
    // asked for, as its presence selects the installed layout.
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
    // An empty path stays empty, as adding a separator would turn it into the root folder. A
    // backslash does not count as a separator here, so a slash is still added after it.
    const std::pair<const char*, const char*> cases[] = {
        {"", ""}, {"/data", "/data/"}, {"/data/", "/data/"}, {"/data\\", "/data\\/"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CApplicationEnvironment::includeTrailingPathSeparator(c.first), c.second) << c.first;
}

TEST(ApplicationEnvironment, PidIsMangledIntoLetters)
{
    // Each decimal digit becomes the letter that many places after a: 4 gives e, 7 gives h and 1
    // gives b, so 4711 becomes ehbb.
    EXPECT_EQ(CApplicationEnvironment::mangledPidString(4711), "ehbb");
    // This value does not fit into 32 bits, so it would come out wrong if the id were narrowed on
    // the way. Its digits also cover the whole range from a to j.
    EXPECT_EQ(CApplicationEnvironment::mangledPidString(9012345678LL), "jabcdefghi");
    EXPECT_EQ(CApplicationEnvironment::pidString(), QString::number(QCoreApplication::applicationPid()));
    EXPECT_EQ(CApplicationEnvironment::mangledPidString(),
              CApplicationEnvironment::mangledPidString(QCoreApplication::applicationPid()));
}

TEST(ApplicationEnvironment, SettingsLocationsFollowQtsIniRules)
{
    RedirectedHome home("Org", "App");
    // Takes the expected folder from QSettings itself, as the rules differ between systems. An
    // empty application name gives the organisation's own file.
    const auto folderOf = [](QSettings::Scope scope, const QString& application) {
        return QFileInfo(QSettings(QSettings::IniFormat, scope, "Org", application).fileName()).path();
    };
    EXPECT_EQ(ExposedEnvironment::qSettingsLocation(CApplicationEnvironment::UserScopeApplication),
              folderOf(QSettings::UserScope, "App"));
    EXPECT_EQ(ExposedEnvironment::qSettingsLocation(CApplicationEnvironment::SystemScopeOrganisation),
              folderOf(QSettings::SystemScope, QString()));
    // A location number that is not known gives the home folder.
    EXPECT_EQ(ExposedEnvironment::qSettingsLocation(17), QDir::homePath());
    EXPECT_EQ(QDir::homePath(), home.home());
    // Asking for a settings location must not create the folder.
    EXPECT_FALSE(isFolder(home.home() + "/config"));
}

namespace {

// Warnings written while it lives.
class CapturedWarnings
{
public:
    // The list is shared by all instances, so a new one also empties what an older one has
    // collected. Use one at a time, and read the lines before making the next.
    CapturedWarnings() : m_previous(qInstallMessageHandler(&CapturedWarnings::record)) { lines().clear(); }
    ~CapturedWarnings() { qInstallMessageHandler(m_previous); }
    // A copy would put the previous handler back a second time, possibly while another one is in
    // use.
    CapturedWarnings(const CapturedWarnings&) = delete;
    CapturedWarnings& operator=(const CapturedWarnings&) = delete;

    static QStringList& lines()
    {
        // A Qt message handler is a plain function without a context pointer, so the lines have to
        // be kept in static storage.
        static QStringList captured;
        return captured;
    }

private:
    static void record(QtMsgType type, const QMessageLogContext&, const QString& text)
    {
        if (type == QtWarningMsg)
            lines().append(text);
    }

    QtMessageHandler m_previous;
};

// The defaults describe a path that could not be read. Mode 0 never equals the 0700 the tests
// expect, so a folder that was not created fails the check.
struct PathStatus
{
    bool exists = false;
    bool isLink = false;
    bool isFolder = false;
    uid_t owner = 0;
    mode_t mode = 0;
};

PathStatus statusOf(const QString& path)
{
    struct stat status {};
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return {};
    // The mask removes the file type bits but keeps set-user, set-group and sticky bits along with
    // the rights, so a comparison with 0700 also fails when one of those is set.
    return {true, S_ISLNK(status.st_mode), S_ISDIR(status.st_mode), status.st_uid, mode_t(status.st_mode & 07777)};
}

// A test home with its own run-time and cache folders.
class ApplicationEnvironmentTempPath : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        // The temporary folder may be reached through a link. The resolved path keeps links that
        // belong to the system out of the tests.
        root = QDir(folder.path()).canonicalPath();
        runtime = root + "/runtime";
        cache = root + "/cache";
        ASSERT_TRUE(QDir().mkpath(runtime));
        // The mode mkpath() gives depends on the umask, so it is set explicitly. A run-time folder
        // open to others would be a reason to refuse it and would spoil the tests that expect it
        // to be used.
        ASSERT_EQ(::chmod(QFile::encodeName(runtime).constData(), 0700), 0);
        // Set after home was constructed, so these values replace any that it may have set for the
        // same variables. The cache folder is only named here and not created, which lets a test
        // see whether it was touched.
        variables.set("XDG_RUNTIME_DIR", runtime.toStdString());
        variables.set("XDG_CACHE_HOME", cache.toStdString());
    }

    QTemporaryDir folder;
    RedirectedHome home{"Org", "App"};
    TestSupport::ScopedEnvironment variables;
    QString root;
    QString runtime;
    QString cache;
};

} // namespace

TEST_F(ApplicationEnvironmentTempPath, LiesBelowTheRuntimeFolderIsPrivateAndReused)
{
    CapturedWarnings warnings;
    const QString expected = runtime + "/Org/App/";
    CApplicationEnvironment environment;
    EXPECT_EQ(environment.tempPath(), expected);
    const PathStatus status = statusOf(expected);
    EXPECT_TRUE(status.isFolder);
    EXPECT_EQ(status.mode, mode_t(0700));
    EXPECT_EQ(status.owner, ::geteuid());

    // The file shows that later calls take the folder as it is, neither emptying it nor making a
    // new one.
    QFile kept(expected + "kept");
    ASSERT_TRUE(kept.open(QIODevice::WriteOnly));
    kept.close();
    EXPECT_EQ(environment.tempPath(), expected);
    EXPECT_EQ(CApplicationEnvironment().tempPath(), expected);
    EXPECT_TRUE(QFileInfo::exists(expected + "kept"));
    // While the run-time folder can be used, the fallback must leave no trace in the cache.
    EXPECT_FALSE(QFileInfo::exists(cache));
    EXPECT_EQ(warnings.lines(), QStringList());
}

TEST_F(ApplicationEnvironmentTempPath, WithoutARuntimeFolderLiesBelowTheApplicationsCacheFolder)
{
    // The first pass removes the variable, the second points it at a folder that does not exist;
    // both have to end in the cache. The second pass also finds the Temp folder of the first and
    // must accept it again.
    for (const bool set : {false, true}) {
        TestSupport::ScopedEnvironment withoutRuntime;
        if (set)
            withoutRuntime.set("XDG_RUNTIME_DIR", (root + "/missing").toStdString());
        else
            withoutRuntime.unset("XDG_RUNTIME_DIR");
        CapturedWarnings warnings;
        const QString expected = cache + "/Org/App/Temp/";
        EXPECT_EQ(QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + "/Temp/", expected);
        EXPECT_EQ(CApplicationEnvironment().tempPath(), expected) << set;
        EXPECT_EQ(statusOf(expected).mode, mode_t(0700));
        EXPECT_EQ(warnings.lines(), QStringList());
    }
}

TEST_F(ApplicationEnvironmentTempPath, AFolderOthersCouldHavePlantedIsNotUsedAndReportedOnce)
{
    const struct
    {
        const char* name;
        const char* planted; // below the run-time folder
        // Returns false when the case cannot be set up, for instance without root rights.
        std::function<bool(const QString& planted, const QString& elsewhere)> plant;
    } cases[] = {
        {"symbolic link", "Org/App",
         [](const QString& planted, const QString& elsewhere) {
             // The target is private and belongs to the user, so the link itself is the only
             // reason left to refuse the path.
             return QDir().mkpath(elsewhere) && ::chmod(QFile::encodeName(elsewhere).constData(), 0700) == 0
                 && QFile::link(elsewhere, planted);
         }},
        {"folder open to all", "Org/App",
         [](const QString& planted, const QString&) {
             return QDir().mkpath(planted) && ::chmod(QFile::encodeName(planted).constData(), 0777) == 0;
         }},
        {"open folder on the way", "Org",
         [](const QString& planted, const QString&) {
             // Only the upper folder is open and App does not exist yet. Whoever can write to Org
             // could replace App later, so the folders on the way have to be checked as well.
             return QDir().mkpath(planted) && ::chmod(QFile::encodeName(planted).constData(), 0777) == 0;
         }},
        {"folder of another user", "Org/App",
         [](const QString& planted, const QString&) {
             // Only the superuser can give a folder away.
             return ::geteuid() == 0 && QDir().mkpath(planted)
                 && ::chmod(QFile::encodeName(planted).constData(), 0700) == 0
                 && ::chown(QFile::encodeName(planted).constData(), 65534, 65534) == 0;
         }},
    };
    int index = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A base of its own for each case, such as runtime/1 and runtime/2, so that folders
        // planted earlier have no effect.
        const QString base = runtime + "/" + QString::number(++index);
        ASSERT_TRUE(QDir().mkpath(base + "/Org"));
        TestSupport::ScopedEnvironment caseRuntime;
        caseRuntime.set("XDG_RUNTIME_DIR", base.toStdString());
        const QString planted = base + "/" + c.planted;
        // Clears the place for the planted entry. This matters for the case that plants Org, as
        // Org was created just above.
        QDir(planted).removeRecursively();
        QDir().rmdir(planted);
        const QString elsewhere = root + "/elsewhere" + QString::number(index);
        if (!c.plant(planted, elsewhere)) {
            // Only a normal user may be unable to plant a case; for root it is an error and not a
            // reason to skip.
            EXPECT_NE(::geteuid(), 0u) << "cannot plant";
            continue;
        }

        CapturedWarnings warnings;
        const QString temp = CApplicationEnvironment().tempPath();
        ASSERT_FALSE(temp.isEmpty());
        // The replacement has to lie outside the whole run-time folder of the case, not just
        // beside the planted entry.
        EXPECT_FALSE(temp.startsWith(base)) << temp.toStdString();
        const PathStatus status = statusOf(temp);
        EXPECT_TRUE(status.isFolder && !status.isLink);
        EXPECT_EQ(status.mode, mode_t(0700));
        EXPECT_EQ(status.owner, ::geteuid());
        // Nothing may have been written through the link. In the other cases this folder does not
        // exist, and its list is empty too.
        EXPECT_EQ(QDir(elsewhere).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());

        // Every environment of the process takes the same folder; the case is reported once.
        EXPECT_EQ(CApplicationEnvironment().tempPath(), temp);
        // Two environments have asked by now, yet there is one warning. It names both the refused
        // folder and the one used in its place.
        ASSERT_EQ(warnings.lines().size(), 1);
        EXPECT_TRUE(warnings.lines().first().contains(planted)) << warnings.lines().first().toStdString();
        EXPECT_TRUE(warnings.lines().first().contains(QDir::cleanPath(temp))) << warnings.lines().first().toStdString();
    }
}

TEST_F(ApplicationEnvironmentTempPath, TheProgramsFoldersAreTheUsersAloneWhateverTheUmask)
{
    // With no umask, a folder made with default rights would be open to all, so a mode of 0700 can
    // only come from the environment. The mask belongs to the process, so all paths are asked for
    // before it is put back.
    const mode_t previousMask = ::umask(0);
    CApplicationEnvironment environment;
    const QString documents = environment.documentsPath();
    const QString config = environment.configPath();
    const QString log = environment.logPath();
    ::umask(previousMask);
    // The folders on the way count too, so Documents and Documents/Org are checked along with
    // those that were asked for.
    for (const QString& folder : {home.home() + "/Documents", home.home() + "/Documents/Org", documents, config, log}) {
        SCOPED_TRACE(folder.toStdString());
        EXPECT_EQ(statusOf(folder).mode, mode_t(0700));
    }
}

TEST_F(ApplicationEnvironmentTempPath, AConfigurationFolderOthersCouldHavePlantedIsNotUsedAndReportedOnce)
{
    const struct
    {
        const char* name;
        std::function<bool(const QString& config, const QString& elsewhere)> plant;
    } cases[] = {
        {"symbolic link",
         [](const QString& config, const QString& elsewhere) {
             return QDir().mkpath(elsewhere) && ::chmod(QFile::encodeName(elsewhere).constData(), 0700) == 0
                 && QFile::link(elsewhere, config);
         }},
        {"folder of another user",
         [](const QString& config, const QString&) {
             return ::geteuid() == 0 && QDir().mkpath(config)
                 && ::chown(QFile::encodeName(config).constData(), 65534, 65534) == 0;
         }},
        {"folder above of another user",
         [](const QString& config, const QString&) {
             // The path has no separator at its end, so path() gives the documents folder and not
             // Config itself.
             const QString above = QFileInfo(config).path();
             // Config stays with the test user here. The owner of the folder above could still
             // swap it, which is why it must be refused.
             return ::geteuid() == 0 && QDir().mkpath(config)
                 && ::chmod(QFile::encodeName(above).constData(), 0777) == 0
                 && ::chown(QFile::encodeName(above).constData(), 65534, 65534) == 0;
         }},
        // The documents folder itself swapped for a link to a folder of the
        // other user's choosing.
        {"documents folder that is a link",
         [](const QString& config, const QString& elsewhere) {
             const QString documents = QFileInfo(config).path();
             // Removing the folder works because it is still empty, and it has to go before a link
             // can take its name.
             return QDir().mkpath(elsewhere) && ::chmod(QFile::encodeName(elsewhere).constData(), 0700) == 0
                 && QDir().rmdir(documents) && QFile::link(elsewhere, documents);
         }},
    };
    int index = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString documents = root + "/documents" + QString::number(++index) + "/";
        const QString config = documents + "Config";
        const QString elsewhere = root + "/elsewhere" + QString::number(index);
        ASSERT_TRUE(QDir().mkpath(documents));
        if (!c.plant(config, elsewhere)) {
            EXPECT_NE(::geteuid(), 0u) << "cannot plant";
            continue;
        }
        // Reports left over from an earlier case would break the count of exactly one below.
        MessageTestSupport::discardPendingReports();
        MessageTestSupport::ReportRecorder reports;
        CapturedWarnings warnings;
        CApplicationEnvironment environment;
        environment.setDocumentsPath(documents);
        const QString used = environment.configPath();
        ASSERT_FALSE(used.isEmpty());
        // The replacement must not lie anywhere below the documents folder, even when only Config
        // was planted.
        EXPECT_FALSE(used.startsWith(documents)) << used.toStdString();
        const PathStatus status = statusOf(used);
        EXPECT_TRUE(status.isFolder && !status.isLink);
        EXPECT_EQ(status.mode, mode_t(0700));
        EXPECT_EQ(status.owner, ::geteuid());
        // Writing a file shows that the replacement can be used, and the next check shows that it
        // did not end up behind the link.
        QFile written(used + "Veltrano.ini");
        ASSERT_TRUE(written.open(QIODevice::WriteOnly));
        written.close();
        EXPECT_EQ(QDir(elsewhere).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());

        // The second call must give the same folder without a second warning or report, otherwise
        // settings could be split over two places.
        EXPECT_EQ(environment.configPath(), used);
        ASSERT_EQ(warnings.lines().size(), 1);
        EXPECT_TRUE(warnings.lines().first().contains(config)) << warnings.lines().first().toStdString();
        ASSERT_EQ(reports.reports.size(), 1u);
        EXPECT_TRUE(reports.reports[0].parameters.value("OPERATION").toString().contains(config));
    }

    // Folders an earlier version made open to all are the user's: they are
    // closed and used, the organisation's folder above the documents too.
    const QString organisation = root + "/organisation-open";
    const QString documents = organisation + "/documents-open/";
    ASSERT_TRUE(QDir().mkpath(documents + "Config"));
    ASSERT_TRUE(QDir().mkpath(documents + "Log"));
    // All four belong to the test user, so the environment is able to close them and needs no
    // replacement.
    for (const QString& open : {organisation, documents, documents + "Config", documents + "Log"})
        ASSERT_EQ(::chmod(QFile::encodeName(open).constData(), 0777), 0);
    MessageTestSupport::discardPendingReports();
    MessageTestSupport::ReportRecorder reports;
    CApplicationEnvironment environment;
    environment.setDocumentsPath(documents);
    EXPECT_EQ(environment.configPath(), documents + "Config/");
    EXPECT_EQ(environment.logPath(), documents + "Log/");
    EXPECT_EQ(statusOf(documents + "Config").mode, mode_t(0700));
    for (const QString& closed : {organisation, documents, documents + "Log"}) {
        SCOPED_TRACE(closed.toStdString());
        // Config must be exactly 0700, while these only have to lose write access for group and
        // others: 0755 would pass, as 0755 & 022 is 0, but 0777 leaves 022.
        EXPECT_EQ(statusOf(closed).mode & mode_t(022), mode_t(0));
    }
    // Closing a folder of the user's own is done silently.
    EXPECT_TRUE(reports.reports.empty());
}

// A log folder others may write, and that the user cannot close, is reported.
TEST_F(ApplicationEnvironmentTempPath, ALogFolderOthersMayWriteAndThatIsNotTheUsersIsReportedOnce)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to give the folder to another user";
    const QString documents = root + "/documents-shared-log/";
    ASSERT_TRUE(QDir().mkpath(documents + "Log"));
    ASSERT_EQ(::chmod(QFile::encodeName(documents + "Log").constData(), 0777), 0);
    // Root creates the folder and sets its mode first, then gives it away, so that it belongs to a
    // different user than the one running the test.
    ASSERT_EQ(::chown(QFile::encodeName(documents + "Log").constData(), 65534, 65534), 0);
    MessageTestSupport::discardPendingReports();
    MessageTestSupport::ReportRecorder reports;
    CapturedWarnings warnings;
    CApplicationEnvironment environment;
    environment.setDocumentsPath(documents);
    // Called twice to show that the second request adds neither a report nor a warning.
    environment.logPath();
    environment.logPath();
    ASSERT_EQ(reports.reports.size(), 1u);
    EXPECT_TRUE(reports.reports[0].parameters.value("CAUSE").toString().contains(documents + "Log"));
    EXPECT_EQ(warnings.lines().size(), 1);
}

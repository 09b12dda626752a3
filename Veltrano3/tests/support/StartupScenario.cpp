/*
 * Runs a start-up scenario in a child process of the same test program and hands its outcome to
 * the parent. Registrar objects fill a table of names and bodies during static initialisation, in
 * parent and child alike. start() passes the scenario's name and folders through environment
 * variables and filters the child down to StartupChild.Run, which reads them back, prepares the
 * lifetime manager and calls the body. run() adds the bounded wait and collects exit code and
 * output.
 */
#include "support/StartupScenario.h"

#include "Veltrano3/mainwindow/MainWindow.h"
#include "Veltrano3/shell/VeltranoLifetimeManager.h"
#include "Veltrano3/shell/VersionInfo.h"
#include "TestSupport/WaitBounds.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace StartupScenario {

namespace {

QMap<QString, std::function<void()>>& scenarios()
{
    // Built on first use, because registrars in other source files may run before this file's own
    // statics are initialised.
    static QMap<QString, std::function<void()>> all;
    return all;
}

} // namespace

Registrar::Registrar(const char* name, std::function<void()> body)
{
    // Names are the keys, so a second scenario of the same name replaces the first.
    scenarios().insert(QString::fromLatin1(name), std::move(body));
}

Options withArguments(const QStringList& arguments)
{
    Options options;
    options.arguments = arguments;
    return options;
}

namespace {

QProcessEnvironment scenarioEnvironment(const char* name, const QString& home, const Options& options)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("VELTRANO_SCENARIO"), QString::fromLatin1(name));
    environment.insert(QStringLiteral("HOME"), home);
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/data"));
    environment.insert(QStringLiteral("LANG"), options.language);
    // LC_ALL and LC_MESSAGES outrank LANG, so an inherited value would defeat options.language.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANGUAGE", "GTEST_FILTER", "XDG_DOCUMENTS_DIR"})
        environment.remove(QString::fromLatin1(variable));
    environment.insert(QStringLiteral("VELTRANO_SCENARIO_MESSAGES"),
                       options.messagesPath.isEmpty() ? buildMessagesPath() : options.messagesPath);
    environment.insert(QStringLiteral("VELTRANO_SCENARIO_TRANSLATIONS"),
                       options.translationsPath.isEmpty() ? home + QStringLiteral("/Translations")
                                                          : options.translationsPath);
    // By default the child gets a path below its own home that is not created here, so the
    // machine's GPUs don't affect the result.
    environment.insert(QStringLiteral("VELTRANO_SCENARIO_GPUS"),
                       options.gpuRoot.isEmpty() ? home + QStringLiteral("/no-sysfs") : options.gpuRoot);
    return environment;
}

} // namespace

std::unique_ptr<QProcess> start(const char* name, const QString& home, const Options& options)
{
    auto child = std::make_unique<QProcess>();
    child->setProcessEnvironment(scenarioEnvironment(name, home, options));
    child->setProcessChannelMode(QProcess::MergedChannels);
    child->start(QCoreApplication::applicationFilePath(),
                 QStringList{QStringLiteral("--gtest_filter=StartupChild.Run")} + options.arguments);
    return child;
}

Result run(const char* name, const QString& home, const Options& options)
{
    std::unique_ptr<QProcess> started = start(name, home, options);
    QProcess& child = *started;
    Result result;
    result.finished = child.waitForFinished(TestSupport::ProcessWaitBoundMs);
    if (!result.finished)
        child.kill();
    // kill() only asks for the end; this second wait lets the process go before its status and
    // output are read. For a child already finished it returns at once.
    child.waitForFinished(5000);
    // exitCode() means nothing after a crash or kill, so both give -1, which can't be taken for
    // success.
    result.exitCode = child.exitStatus() == QProcess::NormalExit ? child.exitCode() : -1;
    result.output = QString::fromLocal8Bit(child.readAll());
    return result;
}

QString documents(const QString& home)
{
    return home + QStringLiteral("/Documents/Quorvale/Veltrano/");
}

QString globalConfig(const QString& home)
{
    // Must match XDG_CONFIG_HOME in scenarioEnvironment: home "/tmp/h" puts the child's
    // configuration below "/tmp/h/config".
    return home + QStringLiteral("/config/Quorvale/Veltrano/Config/");
}

QString buildMessagesPath()
{
    return QString::fromLocal8Bit(qgetenv("VELTRANO_BINARY_DIR")) + QStringLiteral("/bin/Messages/");
}

void setApplicationNames()
{
    const CVersionInfo versionInfo;
    QCoreApplication::setOrganizationName(versionInfo.getValue(CVersionInfo::tr("Company name")));
    QCoreApplication::setApplicationName(QStringLiteral("Veltrano"));
    QCoreApplication::setApplicationVersion(versionInfo.getFileVersion());
}

QString readText(const QString& path)
{
    QFile file(path);
    // A file that can't be opened reads as a null string, so isEmpty() doesn't tell it from an
    // empty file.
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

void expectSucceeded(const Result& result)
{
    EXPECT_TRUE(result.finished);
    EXPECT_EQ(result.exitCode, 0) << text(result.output);
}

void runInFreshHome(const char* name)
{
    // Outlives the child, since run() returns only after waiting; the folder goes at the end of
    // this function.
    QTemporaryDir home;
    expectSucceeded(run(name, home.path()));
}

void shutDown()
{
    CVeltranoLifetimeManager* manager = CVeltranoLifetimeManager::instance();
    manager->process_mainWindowDestroying(manager->getMainWindow());
}

} // namespace StartupScenario

// The entry of every child process.
TEST(StartupChild, Run)
{
    const QString name = QString::fromLocal8Bit(qgetenv("VELTRANO_SCENARIO"));
    // In an ordinary run of the whole test program the variable is unset and this test skips.
    if (name.isEmpty())
        GTEST_SKIP() << "runs only as the child of a start-up test";
    // An unknown name yields an empty function, which the assertion turns into a failed child.
    auto body = StartupScenario::scenarios().value(name);
    ASSERT_TRUE(body) << name.toStdString();
    // Set before the manager is first fetched, as Qt derives standard folders from these names.
    StartupScenario::setApplicationNames();
    CVeltranoLifetimeManager* manager = CVeltranoLifetimeManager::instance();
    manager->setResourceFolders(QString::fromLocal8Bit(qgetenv("VELTRANO_SCENARIO_MESSAGES")),
                                QString::fromLocal8Bit(qgetenv("VELTRANO_SCENARIO_TRANSLATIONS")));
    manager->setGpuInfoRoot(QString::fromLocal8Bit(qgetenv("VELTRANO_SCENARIO_GPUS")));
    body();
}

namespace {

// A test that leaves the program's objects alive (a scenario that never
// closes the main window, an in-process fixture) still ends the help index's
// thread before the application goes, as closing the program does: the
// thread reads through the database driver, which goes with the application.
class HelpIndexEnd : public testing::Environment
{
public:
    void TearDown() override
    {
        QCoreApplication* application = QCoreApplication::instance();
        auto* manager = application ? application->findChild<CVeltranoLifetimeManager*>(
                                          QString(), Qt::FindDirectChildrenOnly)
                                    : nullptr;
        if (manager)
            manager->releaseHelpManager();
    }
};

// Registered during static initialisation, before the tests run; gtest owns and deletes the
// object.
[[maybe_unused]] testing::Environment* const g_helpIndexEnd = testing::AddGlobalTestEnvironment(new HelpIndexEnd);

} // namespace

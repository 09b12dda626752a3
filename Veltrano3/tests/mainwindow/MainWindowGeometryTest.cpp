// Where the main window opens, which layout file it reads, and what it
// writes when it goes; each start-up runs in a child process.
#include "support/StartupScenario.h"

#include "TLV_Common/messages/GenericMessageHandler.h"
#include "Veltrano3/mainwindow/MainWindow.h"
#include "Veltrano3/shell/VeltranoLifetimeManager.h"
#include "Veltrano3/shell/VeltranoMessageHandler.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <gmock/gmock.h>

using Manager = CVeltranoLifetimeManager;

namespace {

// Starts the program's objects, records the main window's messages, and
// tears the window down as an accepted close does.
void startAndStop(const QString& expectedMessage)
{
    // The order of these two locals matters. The receiver is destroyed before the list, and its
    // destruction drops the connection, so the lambda can't write to a list that is already gone.
    QStringList messages;
    QObject receiver;
    // Connected before initPrepare(), because the messages of interest are sent during start-up.
    // The direct connection runs the lambda inside the emit, so the list is complete when it is
    // compared below, without an event loop turning in between.
    QObject::connect(CVeltranoMessageHandler::instance(), &TLV_Common::CGenericMessageHandler::newMessage, &receiver,
                     [&](QObject* from, QDate, QTime, TLV_Common::TMessageTime, QString identifier, QString place,
                         TLV_Common::TMessageParameters parameters) {
                         // An entry is identifier, place and file joined by single spaces, the
                         // form in which the scenarios pass their expected message. Messages from
                         // other senders are dropped.
                         if (qobject_cast<CMainWindow*>(from))
                             messages << identifier + " " + place + " " + parameters.value("FILE").toString();
                     },
                     Qt::DirectConnection);
    Manager* manager = Manager::instance();
    manager->initPrepare();
    CMainWindow* window = manager->getMainWindow();
    // A failed assertion returns from this helper only, so a scenario must not rely on the window
    // after calling it.
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->pos(), QPoint(200, 200));
    EXPECT_EQ(window->size(), QSize(400, 400));
    // An empty expected message stands for no message from the window, not for one empty entry.
    // Any other text must be the only message.
    EXPECT_EQ(messages, expectedMessage.isEmpty() ? QStringList() : QStringList{expectedMessage});
    // The new position differs from the starting one, so 230, 240 in the options file can only
    // come from the shutdown. The move therefore has to come before the two calls below.
    window->move(230, 240);
    window->deInit();
    manager->process_mainWindowDestroying(window);
}

} // namespace

STARTUP_SCENARIO(GeometryFirstStart)
{
    startAndStop(QString());
}

STARTUP_SCENARIO(GeometryMissingCommandLineLayout)
{
    startAndStop(QStringLiteral("VT_FileNotFound CMainWindow::loadLayout() /nonexistent/chosen.lay3"));
}

// The child expects no message from the window for a missing default layout, while the parent
// finds the note in the log file. Together they pin down that this case is only logged.
TEST(MainWindowGeometry, FirstStartLogsTheMissingDefaultLayoutAndWritesItAtTheEnd)
{
    // The directory is removed when the test leaves its scope, so everything the child wrote has
    // to be read here.
    QTemporaryDir home;
    const auto result = StartupScenario::run("GeometryFirstStart", home.path());
    EXPECT_EQ(result.exitCode, 0) << result.output.toStdString();
    const QString documents = StartupScenario::documents(home.path());
    EXPECT_THAT(StartupScenario::readText(documents + "Log/application.log").toStdString(),
                testing::HasSubstr("standard.lay3 not found. Using default."));
    EXPECT_TRUE(QFile::exists(documents + "Config/standard.lay3"));
    QSettings options(documents + "Config/Veltrano.ini", QSettings::IniFormat);
    EXPECT_EQ(options.value("CMainWindow/size").toSize(), QSize(400, 400));
}

TEST(MainWindowGeometry, ACommandLineLayoutIsReportedWhenMissingAndNoLayoutIsWritten)
{
    QTemporaryDir home;
    const auto result = StartupScenario::run(
        "GeometryMissingCommandLineLayout", home.path(),
        StartupScenario::withArguments({QStringLiteral("--layout"), QStringLiteral("/nonexistent/chosen.lay3")}));
    EXPECT_EQ(result.exitCode, 0) << result.output.toStdString();
    const QString documents = StartupScenario::documents(home.path());
    // Unlike a first start without arguments, this run leaves no default layout behind.
    EXPECT_FALSE(QFile::exists(documents + "Config/standard.lay3"));
    EXPECT_THAT(StartupScenario::readText(documents + "Log/application.log").toStdString(),
                testing::Not(testing::HasSubstr("not found. Using default.")));
    // Position and size are still stored here: 230, 240 is the moved position, and 400 x 400 is
    // the starting size, which the child left alone.
    QSettings options(documents + "Config/Veltrano.ini", QSettings::IniFormat);
    EXPECT_EQ(options.value("CMainWindow/pos").toPoint(), QPoint(230, 240));
    EXPECT_EQ(options.value("CMainWindow/size").toSize(), QSize(400, 400));
}

STARTUP_SCENARIO(GeometryNoReload)
{
    startAndStop(QString());
}

TEST(MainWindowGeometry, WithoutReloadNothingIsReadOrLogged)
{
    QTemporaryDir home;
    const QString documents = StartupScenario::documents(home.path());
    {
        // The inner scope matters: QSettings writes pending changes at the latest in its
        // destructor, so the option is on disk before the child starts.
        QSettings seeded(documents + "Config/Veltrano.ini", QSettings::IniFormat);
        seeded.setValue(QStringLiteral("Preferences/ReloadLayout"), false);
    }
    const auto result = StartupScenario::run("GeometryNoReload", home.path());
    EXPECT_EQ(result.exitCode, 0) << result.output.toStdString();
    // This looks for the bare file name rather than the whole sentence, so any mention of the
    // default layout in the log fails the test.
    EXPECT_THAT(StartupScenario::readText(documents + "Log/application.log").toStdString(),
                testing::Not(testing::HasSubstr("standard.lay3")));
}

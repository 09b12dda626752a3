// Preferences set in the dialog outlive a restart of the program, and the
// real program started on the same home keeps them.
#include "preferences/support/PreferencesDialogDriver.h"
#include "support/ProgramProbe.h"
#include "support/StartupScenario.h"

#include "Veltrano3/mainwindow/MainWindow.h"
#include "Veltrano3/preferences/VeltranoCommonPrefWidget.h"
#include "Veltrano3/preferences/VeltranoGuiPrefWidget.h"
#include "Veltrano3/shell/VeltranoLifetimeManager.h"

#include <QAction>
#include <QCheckBox>
#include <QProcess>
#include <QRadioButton>
#include <QTemporaryDir>

#include <gmock/gmock.h>

#include <signal.h>

using Manager = CVeltranoLifetimeManager;
using namespace PreferencesDriver;

namespace {

using StartupScenario::text;

void startUp()
{
    // The steps run in this order, and the window must exist before openPreferences(), which takes
    // its action from the main window.
    Manager* manager = Manager::instance();
    manager->initPrepare();
    manager->showGUI();
    manager->initComplete();
}

void shutDown()
{
    Manager::instance()->process_mainWindowDestroying(Manager::instance()->getMainWindow());
}

// Opens the dialog through the main window's preferences action.
void openPreferences(const std::function<void(CPreferencesDialog&)>& body)
{
    QAction* action = Manager::instance()->getMainWindow()->getAction(QStringLiteral("optionsPreferences"));
    ASSERT_TRUE(action);
    // Triggering the window's own action also covers the link from the action to the dialog, which
    // a direct call of the slot would leave out.
    withDialog([action] { action->trigger(); }, body);
}

// The three values as Python's configparser reads them from Veltrano.ini.
QString storedByPython(const QString& home)
{
    QProcess python;
    // A reader other than QSettings checks the file itself. Without interpolation a percent sign
    // in a value stays plain text, and optionxform keeps the case of the keys. read() skips a
    // missing file silently, but the lookup of the group then fails and gives a non-zero exit
    // code.
    python.start(QStringLiteral("python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import configparser, sys\n"
                                 "ini = configparser.ConfigParser(interpolation=None)\n"
                                 "ini.optionxform = str\n"
                                 "ini.read(sys.argv[1])\n"
                                 "print(ini['Preferences']['ShowToasts'], ini['GUI']['ControllerNameDisplayMode'],\n"
                                 "      ini['GUI']['AutoConnectControllers'])\n"),
                  StartupScenario::documents(home) + QStringLiteral("Config/Veltrano.ini")});
    // The error text is returned in place of the values, so the caller's comparison fails and
    // shows the reason.
    if (!python.waitForFinished(60000) || python.exitCode() != 0)
        return QStringLiteral("python failed: ") + QString::fromLocal8Bit(python.readAllStandardError());
    return QString::fromUtf8(python.readAllStandardOutput()).trimmed();
}

} // namespace

STARTUP_SCENARIO(PreferencesBeforeRestart)
{
    startUp();
    openPreferences([](CPreferencesDialog& dialog) {
        auto* common = dialog.findChild<CVeltranoCommonPrefWidget*>();
        auto* gui = dialog.findChild<CVeltranoGuiPrefWidget*>();
        ASSERT_TRUE(common && gui);
        click(*common, "chb_autoReconnect");
        // The GUI controls lie behind the Common tab until this click; the mouse clicks below need
        // them on show.
        showTab(gui);
        click(*gui, "cb_showToasts");
        click(*gui, "rb_controllerNameDisplayModeHostAtIp");
        click(dialog, "btn_Ok");
    });
    shutDown();
}

STARTUP_SCENARIO(PreferencesAfterRestart)
{
    startUp();
    openPreferences([](CPreferencesDialog& dialog) {
        auto* common = dialog.findChild<CVeltranoCommonPrefWidget*>();
        auto* gui = dialog.findChild<CVeltranoGuiPrefWidget*>();
        ASSERT_TRUE(common && gui);
        EXPECT_TRUE(child<QCheckBox>(*common, "chb_autoReconnect")->isChecked());
        showTab(gui);
        EXPECT_FALSE(child<QCheckBox>(*gui, "cb_showToasts")->isChecked());
        EXPECT_TRUE(child<QRadioButton>(*gui, "rb_controllerNameDisplayModeHostAtIp")->isChecked());
        // Cancel keeps this run to reading, so the file still holds what the first process stored.
        click(dialog, "btn_Cancel");
    });
    shutDown();
}

TEST(PreferencesRestart, ChosenPreferencesOutliveARestartAndTheRealProgram)
{
    QTemporaryDir home;
    const auto before = StartupScenario::run("PreferencesBeforeRestart", home.path());
    // All later steps read the settings this run leaves in the shared home, so there is no point
    // in going on without it.
    ASSERT_EQ(before.exitCode, 0) << text(before.output);
    // Toasts were clicked off, the chosen name button has index 4, and the click on the reconnect
    // box turned its option on.
    EXPECT_EQ(storedByPython(home.path()), QStringLiteral("false 4 true"));
    const auto after = StartupScenario::run("PreferencesAfterRestart", home.path());
    EXPECT_EQ(after.exitCode, 0) << text(after.output);

    // The real program, ended as a desktop session ends it, keeps them.
    const QString documents = StartupScenario::documents(home.path());
    // The scenarios used the same home. A log left by them could already contain the start line
    // and end the wait below too early.
    QFile::remove(documents + QStringLiteral("Log/application.log"));
    QProcess program;
    program.setProcessEnvironment(ProgramProbe::freshHomeEnvironment(home.path()));
    program.setProcessChannelMode(QProcess::MergedChannels);
    program.start(qEnvironmentVariable("VELTRANO_BINARY_DIR") + QStringLiteral("/bin/Veltrano"),
                  {QStringLiteral("--noPlugins")});
    ASSERT_TRUE(program.waitForStarted(10000));
    QFile log(documents + QStringLiteral("Log/application.log"));
    bool started = false;
    // At most 600 rounds of 100 ms, about a minute, and fewer if the program ends by itself.
    for (int i = 0; i < 600 && !started && program.state() == QProcess::Running; ++i) {
        // Serves as the pause between two looks at the log and also lets QProcess notice that the
        // program has ended.
        program.waitForFinished(100);
        // Opening fails until the program has created its log; the next round tries again. Opening
        // it anew each time reads the text from the start.
        if (log.open(QIODevice::ReadOnly)) {
            started = log.readAll().contains(" Quorvale Veltrano, version ");
            log.close();
        }
    }
    ASSERT_TRUE(started) << program.readAll().toStdString();
    ::kill(pid_t(program.processId()), SIGTERM);
    ASSERT_TRUE(program.waitForFinished(20000)) << program.readAll().toStdString();
    EXPECT_EQ(program.exitCode(), 0) << program.readAll().toStdString();
    // Checked after the program has ended, so its start and its shut-down must both have left the
    // three values alone.
    EXPECT_EQ(storedByPython(home.path()), QStringLiteral("false 4 true"));
}

// The real program against the simulator program's demo controller, under
// Xvfb, stopped from outside while a dialog is open: the dialog is closed as
// cancelled and the program ends as on a confirmed close, with its settings
// written, exit code 0 and no crash dump. A refused quit question keeps the
// program, which the next stop still ends. Stopped while the vector editor
// draws a running job, the program frees the editor's OpenGL resources.
#include "support/ProgramProbe.h"
#include "TestSupport/WaitBounds.h"

#include <QDir>
#include <QSettings>

namespace {

using namespace ProgramProbe;

struct OpenDialog
{
    const char* name;
    const char* menu;   // the menu bar entry
    const char* action; // the action in that menu
    const char* dialogClass;
    const char* title; // empty: not checked
};

std::ostream& operator<<(std::ostream& stream, const OpenDialog& dialog)
{
    return stream << dialog.name;
}

const OpenDialog kDialogs[] = {
    {"FileDialog", "&File", "action_fileClearAndLoad", "QFileDialog", "Clear And Load Job File"},
    {"QuitQuestion", "&File", "action_fileClose", "QMessageBox", ""},
    {"MessageBox", "About", "action_helpAboutQt", "QMessageBox", "About Qt"},
    {"Preferences", "&File", "action_optionsPreferences", "CPreferencesDialog", ""},
};

class ShutdownEndToEnd : public EndToEndTest
{
protected:
    void SetUp() override
    {
        const QString identifier = startSimulator({QStringLiteral("--demo")});
        ASSERT_FALSE(identifier.isEmpty()) << simulator.readAll().toStdString();
        // The probe's start, but with the quit question on.
        const QString options = optionFile();
        reportFile = home.filePath(QStringLiteral("navigator.json"));
        {
            QSettings seeded(options, QSettings::IniFormat);
            seeded.setValue(QStringLiteral("Preferences/ConfirmVeltranoShutdown"), true);
        }
        QProcessEnvironment environment = freshHomeEnvironment(home.path());
        // Beside what the test was given: the sanitizer build keeps Mesa loaded so.
        environment.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(VELTRANO_NAVIGATOR_PROBE_LIBRARY " ")
                                                             + environment.value(QStringLiteral("LD_PRELOAD")));
        environment.insert(QStringLiteral("VELTRANO_NAVIGATOR_PROBE"), reportFile);
        QStringList objects{QStringLiteral("job_start_btn"), QStringLiteral("job_abort_btn")};
        for (const OpenDialog& dialog : kDialogs)
            objects << QLatin1String(dialog.action);
        environment.insert(QStringLiteral("VELTRANO_NAVIGATOR_PROBE_OBJECTS"), objects.join(QLatin1Char(',')));
        program.setProcessEnvironment(environment);
        program.setProcessChannelMode(QProcess::MergedChannels);
        program.start(qEnvironmentVariable("VELTRANO_BINARY_DIR") + QStringLiteral("/bin/Veltrano"),
                      {QStringLiteral("--controller"), identifier});
        ASSERT_TRUE(program.waitForStarted(TestSupport::WaitBoundMs));
    }

    QString optionFile() const
    {
        return home.filePath(QStringLiteral("Documents/Quorvale/Veltrano/Config/Veltrano.ini"));
    }

    QStringList crashDumps() const
    {
        return QDir(home.filePath(QStringLiteral("Documents/Quorvale/Veltrano/Log")))
            .entryList({QStringLiteral("*.dmp")}, QDir::Files);
    }

    static QJsonValue menuBarEntry(const QJsonObject& state, const QString& text)
    {
        for (const QJsonValue& entry : state.value("menuBar").toArray())
            if (entry.toObject().value("text").toString() == text)
                return entry.toObject().value("centre");
        return QJsonValue(QJsonValue::Undefined);
    }

    static QString modalClass(const QJsonObject& state)
    {
        return state.value("modal").toObject().value("class").toString();
    }

    // Opens the menu and triggers the action in it, as a user does, until
    // the dialog `dialogClass` shows; an early click may reach the window
    // before it is mapped, so both clicks are repeated.
    ::testing::AssertionResult openDialog(const OpenDialog& dialog)
    {
        const auto ready = [&](const QJsonObject& state) {
            return !menuBarEntry(state, dialog.menu).isUndefined() &&
                   reportedObject(state, dialog.action).value("enabled").toBool();
        };
        if (!waitForReport(ready, 60000))
            return ::testing::AssertionFailure() << "no enabled " << dialog.action << " in "
                                                 << QJsonDocument(report).toJson().toStdString();
        const auto shown = [&](const QJsonObject& state) { return modalClass(state) == dialog.dialogClass; };
        QElapsedTimer opening;
        opening.start();
        do {
            if (!click(pointOf(menuBarEntry(report, dialog.menu))))
                return ::testing::AssertionFailure() << "no click";
            // The action's entry in the open menu (its tool button may show too).
            const auto entryIn = [&](const QJsonObject& state) {
                const QString text = plain(reportedObject(state, dialog.action).value("text").toString());
                return text.isEmpty() ? QJsonObject() : menuEntry(state.value("popupMenu").toArray(), text);
            };
            if (waitForReport([&](const QJsonObject& state) { return entryIn(state).contains("centre"); }, 2000))
                click(pointOf(entryIn(report).value("centre")));
            // A loaded machine can take seconds to show the dialog: clicking again
            // meanwhile would hit another entry of a menu opened anew.
        } while (!waitForReport([](const QJsonObject& state) { return !modalClass(state).isEmpty(); }, 15000) &&
                 opening.elapsed() < TestSupport::WaitBoundMs && program.state() == QProcess::Running);
        if (!shown(report))
            return ::testing::AssertionFailure() << dialog.dialogClass << " not shown: "
                                                 << QJsonDocument(report).toJson().toStdString();
        return ::testing::AssertionSuccess();
    }

    // SIGTERM; true when the program then ended with code 0.
    bool terminated()
    {
        ::kill(pid_t(program.processId()), SIGTERM);
        return program.waitForFinished(TestSupport::ProcessWaitBoundMs) &&
               program.exitStatus() == QProcess::NormalExit && program.exitCode() == 0;
    }
};

class ShutdownWithDialog : public ShutdownEndToEnd, public ::testing::WithParamInterface<OpenDialog>
{
};

TEST_P(ShutdownWithDialog, SigtermClosesTheDialogAsCancelledAndEndsTheProgramCleanly)
{
    const OpenDialog& dialog = GetParam();
    ASSERT_TRUE(openDialog(dialog));
    if (*dialog.title) {
        EXPECT_EQ(report.value("modal").toObject().value("title").toString(), QLatin1String(dialog.title));
    }
    screenshot(QStringLiteral("shutdown-%1.png").arg(QLatin1String(dialog.name)));

    EXPECT_TRUE(terminated()) << program.readAll().toStdString() << threadsOf(program.processId());
    EXPECT_EQ(crashDumps(), QStringList());
    QSettings written(optionFile(), QSettings::IniFormat);
    EXPECT_TRUE(written.contains(QStringLiteral("CMainWindow/size"))) << written.allKeys().join(' ').toStdString();
    // A cancelled dialog changes no option.
    EXPECT_TRUE(written.value(QStringLiteral("Preferences/ConfirmVeltranoShutdown")).toBool());
}

INSTANTIATE_TEST_SUITE_P(EachDialogKind, ShutdownWithDialog, ::testing::ValuesIn(kDialogs),
                         [](const ::testing::TestParamInfo<OpenDialog>& info) { return info.param.name; });

// "No" to the quit question keeps the program and leaves nothing behind: the
// next close asks again, and a stop from outside still ends it.
TEST_F(ShutdownEndToEnd, ARefusedQuitQuestionKeepsTheProgramAndTheNextCloseAsksAgain)
{
    const OpenDialog& quit = kDialogs[1];
    ASSERT_TRUE(openDialog(quit));
    ASSERT_TRUE(runTool(QStringLiteral("xdotool key Escape")));
    ASSERT_TRUE(waitForReport([](const QJsonObject& state) { return !state.contains("modal"); }))
        << QJsonDocument(report).toJson().toStdString();
    EXPECT_EQ(program.state(), QProcess::Running);

    ASSERT_TRUE(openDialog(quit));
    EXPECT_EQ(program.state(), QProcess::Running);
    EXPECT_TRUE(terminated()) << program.readAll().toStdString();
    EXPECT_EQ(crashDumps(), QStringList());
}

// The editor's renderer frees its OpenGL resources on its own thread as the
// program ends; Qt3D says when it cannot, and aborts when it frees them from
// another thread.
TEST_F(ShutdownEndToEnd, SigtermWhileTheEditorDrawsARunningJobEndsTheProgramCleanly)
{
    const auto enabled = [](const QJsonObject& state, const char* name) {
        const QJsonObject entry = reportedObject(state, name);
        return entry.value("enabled").toBool() && entry.value("visible").toBool();
    };
    ASSERT_TRUE(waitForReport(
        [&](const QJsonObject& state) {
            return enabled(state, "job_start_btn") && !navigatorRowCentre(state, "Jobs", QString()).isUndefined();
        },
        60000))
        << QJsonDocument(report).toJson().toStdString();
    // A click makes "Jobs" the current row, the arrow key opens it; an early
    // click may reach the window before it is mapped, so both are repeated.
    const auto logoShown = [](const QJsonObject& state) { return !navigatorRowCentre(state, "Jobs", "Logo").isUndefined(); };
    QElapsedTimer opening;
    opening.start();
    do {
        ASSERT_TRUE(click(pointOf(navigatorRowCentre(report, "Jobs", QString()))));
        ASSERT_TRUE(runTool(QStringLiteral("xdotool key Right")));
    } while (!waitForReport(logoShown, 1000) && opening.elapsed() < TestSupport::WaitBoundMs);
    ASSERT_TRUE(logoShown(report)) << QJsonDocument(report).toJson().toStdString();
    const auto drawn = [](const QJsonObject& state) {
        const QJsonArray editors = state.value("editors").toArray();
        return !editors.isEmpty() && editors.at(0).toObject().value("selectable").toInt() > 0;
    };
    do {
        ASSERT_TRUE(click(pointOf(navigatorRowCentre(report, "Jobs", "Logo"))));
    } while (!waitForReport(drawn, 2000) && opening.elapsed() < TestSupport::WaitBoundMs);
    ASSERT_TRUE(drawn(report)) << QJsonDocument(report).toJson().toStdString();

    ASSERT_TRUE(click(pointOf(reportedObject(report, "job_start_btn").value("centre"))));
    // Stopped while the run goes on, when the run is seen (it may pass unseen on a loaded machine).
    waitForReport([&](const QJsonObject& state) { return enabled(state, "job_abort_btn"); });
    EXPECT_TRUE(terminated());
    const std::string output = program.readAll().toStdString();
    EXPECT_EQ(output.find("Failed to make context current"), std::string::npos) << output;
    EXPECT_EQ(output.find("Cannot make QOpenGLContext current"), std::string::npos) << output;
    EXPECT_EQ(crashDumps(), QStringList());
}

} // namespace

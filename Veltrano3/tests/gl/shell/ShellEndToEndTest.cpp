// The real program against a simulated controller under Xvfb, as a user
// meets it: a quiet first start from a fresh home folder, a right click that
// opens the view's menu, and a stop from outside (SIGTERM, Ctrl+C) that ends
// it like a confirmed close. A probe preloaded into the program reports what
// it shows.
#include "support/ControllerFixture.h"
#include "support/ProgramProbe.h"
#include "support/SimulatorRequests.h"

#include "QorSim/FrameLog.h"
#include "QorSim/GuiResourceFeature.h"
#include "QorSim/JobCommands.h"
#include "QorSim/NodeSetCommands.h"
#include "QorSim/NodeTree.h"
#include "QorSim/ResourceCommands.h"
#include "QorSim/Simulator.h"
#include "TestSupport/WaitBounds.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLibraryInfo>
#include <QPoint>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QSize>
#include <QTemporaryDir>

#include <gmock/gmock.h>

#include <signal.h>

#include <chrono>
#include <functional>
#include <memory>

using namespace std::chrono_literals;
using testing::HasSubstr;

namespace {

using ProgramProbe::pointOf;
using ProgramProbe::runTool;

bool clickAt(const QPoint& at, int button)
{
    // With --sync xdotool waits until the pointer has moved before it clicks, so the click lands
    // at the new place. Buttons follow X11: 1 is left, 3 is right.
    return runTool(QStringLiteral("xdotool mousemove --sync %1 %2 click %3").arg(at.x()).arg(at.y()).arg(button));
}

QStringList strings(const QJsonArray& values)
{
    // A value that is not a string becomes an empty entry, so positions in the list still match
    // the array.
    QStringList result;
    for (const QJsonValue& value : values)
        result << value.toString();
    return result;
}

// The row of the given text among the rows (depth first).
QJsonObject rowNamed(const QJsonArray& rows, const QString& text)
{
    // A row is compared before its children, and the first match ends the search, so of two rows
    // with the same text the earlier one in depth-first order is returned.
    for (const QJsonValue& value : rows) {
        const QJsonObject row = value.toObject();
        if (row.value("text").toString() == text)
            return row;
        const QJsonObject inner = rowNamed(row.value("children").toArray(), text);
        // An empty object means that this branch holds no such row, and the search goes on with
        // the next sibling. Callers get the same empty object when nothing matches, and its
        // contains("centre") is then false.
        if (!inner.isEmpty())
            return inner;
    }
    return QJsonObject();
}

// The program started from a fresh home folder with the probe loaded.
class ShellEndToEnd : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // A failed ASSERT leaves the test body while the program still runs. SIGKILL cannot be
        // held up by the quit question, and the wait afterwards collects the ended process before
        // the home folder is removed.
        if (program.state() != QProcess::NotRunning) {
            ::kill(pid_t(program.processId()), SIGKILL);
            program.waitForFinished(5000);
        }
    }

    // Ends with a slash, so callers append relative names such as "Config/Veltrano.ini" directly.
    QString documents() const { return home.filePath(QStringLiteral("Documents/Quorvale/Veltrano/")); }
    QString binaries() const { return qEnvironmentVariable("VELTRANO_BINARY_DIR"); }

    // A failed assertion in here leaves this helper but not the calling test. The tests therefore
    // go on to assert waitForControllerRows(), which gives up after one pass when the program is
    // not running.
    void start(const QString& identifier)
    {
        reportFile = home.filePath(QStringLiteral("probe.json"));
        QProcessEnvironment environment = ProgramProbe::freshHomeEnvironment(home.path());
        // LD_PRELOAD makes the dynamic linker load the probe library into the program at its
        // start. The second variable carries the path of the report file that waitForReport()
        // reads.
        environment.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(VELTRANO_SHELL_PROBE_LIBRARY));
        environment.insert(QStringLiteral("VELTRANO_SHELL_PROBE"), reportFile);
        program.setProcessEnvironment(environment);
        program.start(binaries() + QStringLiteral("/bin/Veltrano"), {QStringLiteral("--controller"), identifier});
        ASSERT_TRUE(program.waitForStarted(10000));
    }

    // Waits for a report the predicate accepts; the last report read stays in `report`.
    bool waitForReport(const std::function<bool(const QJsonObject&)>& accepted,
                       int milliseconds = TestSupport::WaitBoundMs)
    {
        // Polls the report file until the predicate accepts it, the time is up or the program has
        // ended. The do loop reads at least once, even with a bound of 0. On failure `report`
        // still holds the last state read, which the tests print.
        QElapsedTimer timer;
        timer.start();
        do {
            report = ProgramProbe::readReport(reportFile);
            if (accepted(report))
                return true;
            // Serves as the pause between two reads and at the same time lets QProcess notice that
            // the program ended. In that case it returns early and the loop condition stops the
            // polling.
            program.waitForFinished(100);
        } while (timer.elapsed() < milliseconds && program.state() == QProcess::Running);
        return false;
    }

    // Waits until the navigator shows the connected controller's containers.
    bool waitForControllerRows()
    {
        // The row must carry a "centre", not just exist, because the tests take their click
        // positions from that value.
        return waitForReport([](const QJsonObject& state) {
            return rowNamed(state.value("navigator").toArray(), QStringLiteral("Jobs")).contains("centre");
        });
    }

    void screenshot(const QString& name)
    {
        const QString artefacts = binaries() + QStringLiteral("/test-artefacts");
        QDir().mkpath(artefacts);
        const QString file = artefacts + QLatin1Char('/') + name;
        // The file of an earlier run is removed first, so a failed save cannot leave an old
        // picture that looks like a new one.
        QFile::remove(file);
        EXPECT_TRUE(ProgramProbe::screenImage().save(file));
    }

    // Declared before the process: members are destroyed in reverse order, so the QProcess is gone
    // before QTemporaryDir deletes the folder the program works in.
    QTemporaryDir home;
    QProcess program;
    QString reportFile;
    QJsonObject report;
};

// ---------------------------------------------------------------- signals

class StopFromOutside : public ShellEndToEnd, public ::testing::WithParamInterface<int>
{
};

TEST_P(StopFromOutside, EndsLikeAConfirmedCloseWithoutTheQuitQuestion)
{
    TLV_CAL_Tests::CSimulatedController sim;
    ASSERT_TRUE(sim.simulator.start()) << sim.simulator.errorText();
    // A fresh home: the quit question is on.
    start(sim.identifier());
    // The signal may be sent only once the controller is connected; the two leaving commands
    // checked at the end need a connection that can be left.
    ASSERT_TRUE(waitForControllerRows()) << program.readAllStandardError().toStdString();
    const QString optionFile = documents() + QStringLiteral("Config/Veltrano.ini");
    const QString layoutFile = documents() + QStringLiteral("Config/standard.lay3");
    // The layout file must be absent at this point, so that finding it after the exit proves that
    // the stop wrote it.
    EXPECT_FALSE(QFileInfo::exists(layoutFile));

    ::kill(pid_t(program.processId()), GetParam());
    QElapsedTimer stopping;
    stopping.start();
    // The quit question would hold the program for ever; saving the session on a loaded machine takes its time.
    ASSERT_TRUE(program.waitForFinished(TestSupport::WaitBoundMs)) << program.readAllStandardError().toStdString();
    EXPECT_LT(stopping.elapsed(), TestSupport::WaitBoundMs);
    // A process that dies from the signal's default action is reported as CrashExit. NormalExit
    // therefore shows that the program caught the signal and left by itself.
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();

    // Settings, layout and the recent-files list are written; the controller was left.
    QSettings options(optionFile, QSettings::IniFormat);
    // A missing key converts to an invalid QSize, so this fails both when nothing was written and
    // when the value is unusable.
    EXPECT_TRUE(options.value(QStringLiteral("CMainWindow/size")).toSize().isValid());
    EXPECT_TRUE(options.contains(QStringLiteral("MostRecentlyUsedFileNames/size")));
    EXPECT_TRUE(QFileInfo::exists(layoutFile));
    const std::vector<std::string> commands = requestCommands(sim.simulator);
    // Guards the iterator arithmetic below, which would step before the beginning of a list
    // shorter than two.
    ASSERT_GE(commands.size(), 2u);
    // Compares the last two commands and their order. What came before depends on how the connect
    // went and is left open.
    EXPECT_EQ(std::vector<std::string>(commands.end() - 2, commands.end()),
              (std::vector<std::string>{"ND_DecNotifyTree", "AppLeave"}));
}

INSTANTIATE_TEST_SUITE_P(Signals, StopFromOutside, ::testing::Values(SIGTERM, SIGINT),
                         [](const ::testing::TestParamInfo<int>& info) {
                             // The returned text becomes the suffix of the test name, as in
                             // Signals/StopFromOutside.EndsLikeAConfirmedCloseWithoutTheQuitQuestion/Sigterm.
                             // GoogleTest accepts letters, digits and underscores there.
                             return std::string(info.param == SIGTERM ? "Sigterm" : "Sigint");
                         });

// ------------------------------------------------------------ first start

TEST_F(ShellEndToEnd, AFirstStartReportsNothingAndLooksForPluginsBesideTheProgram)
{
    // A controller that serves its GUI resources, as a real one does: under
    // its firmware build's folder.
    QTemporaryDir resources;
    // Opening for writing creates an empty file, and the temporary QFile closes it at the end of
    // the statement. rcc needs the file to exist because the collection below lists it.
    QFile(resources.filePath(QStringLiteral("note.txt"))).open(QIODevice::WriteOnly);
    {
        // The inner block closes the collection, and so flushes it to disk, before rcc reads it.
        QFile collection(resources.filePath(QStringLiteral("gui.qrc")));
        ASSERT_TRUE(collection.open(QIODevice::WriteOnly));
        collection.write("<RCC><qresource prefix=\"/sim-1.0\"><file>note.txt</file></qresource></RCC>\n");
    }
    QProcess rcc;
    rcc.setWorkingDirectory(resources.path());
    // Takes rcc from the Qt installation in use. The bare file names in its arguments resolve
    // against the working directory set above.
    rcc.start(QLibraryInfo::location(QLibraryInfo::BinariesPath) + QStringLiteral("/rcc"),
              {QStringLiteral("-binary"), QStringLiteral("gui.qrc"), QStringLiteral("-o"), QStringLiteral("gui.rcc")});
    ASSERT_TRUE(rcc.waitForFinished(30000) && rcc.exitCode() == 0) << rcc.readAllStandardError().toStdString();
    TLV_CAL_Tests::CSimulatedController sim;
    // The resource and its feature version are set up before the simulator starts, so they are in
    // place when the program connects.
    ASSERT_TRUE(QorSim::serveGuiResourceFile(*sim.commands.session, "", "gui.rcc",
                                             resources.filePath(QStringLiteral("gui.rcc")).toStdString()));
    QorSim::setGuiResourceFeatureVersion(*sim.commands.session, 3);
    ASSERT_TRUE(sim.simulator.start()) << sim.simulator.errorText();
    start(sim.identifier());
    ASSERT_TRUE(waitForControllerRows()) << program.readAllStandardError().toStdString();
    ASSERT_TRUE(sim.simulator.frames().waitForCommand("ND_IncNotifyTree", 30s).has_value());
    // Whatever the connect reports has arrived once the job-ready state was read.
    waitForReport([](const QJsonObject&) { return false; }, 3000);
    screenshot(QStringLiteral("quiet-first-start.png"));
    // The predicate before refuses each report, so that wait runs its full three seconds while the
    // program lives and leaves the newest state in `report`. The messages checked here come from
    // that state.
    for (const QJsonValue& value : report.value("messages").toArray()) {
        const QJsonObject message = value.toObject();
        EXPECT_THAT(message.value("severity").toString().toStdString(),
                    testing::Not(testing::AnyOf(HasSubstr("Warning"), HasSubstr("Error"))))
            << message.value("id").toString().toStdString() << ": "
            << message.value("caption").toString().toStdString();
    }

    ::kill(pid_t(program.processId()), SIGTERM);
    ASSERT_TRUE(program.waitForFinished(10000));
    EXPECT_EQ(program.exitCode(), 0);
    // Streamed assertion texts are evaluated on failure alone, so the readAllStandardError() in
    // the checks above has consumed nothing in a passing run. This read gets the error output from
    // the start to the exit.
    const QString errors = QString::fromLocal8Bit(program.readAllStandardError());
    EXPECT_THAT(errors.toStdString(), testing::Not(HasSubstr(" WARNING: "))) << errors.toStdString();
    EXPECT_THAT(errors.toStdString(), testing::Not(HasSubstr(" CRITICAL: ")));
    // A terminal shows debug lines only when they are asked for.
    EXPECT_THAT(errors.toStdString(), testing::Not(HasSubstr(" DEBUG: ")));

    QFile log(documents() + QStringLiteral("Log/application.log"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const std::string text = QString::fromUtf8(log.readAll()).toStdString();
    const QString beside = QDir::toNativeSeparators(binaries() + QStringLiteral("/bin/plugins/"));
    // The plug-in built into the folder beside the program is listed there.
    QString besideEntries;
    // Whether the plug-in was built decides what the log must contain. With it, its file name and
    // name line are expected, then any number of further lines indented by nine spaces; without it
    // the placeholder stays empty and the two folder lines must follow each other directly.
    if (QFileInfo::exists(beside + QStringLiteral("libQmdViewsPlugin.so")))
        besideEntries = QStringLiteral("      libQmdViewsPlugin.so\n         Name     : QMD Views Plugin\n"
                                       "(         .*\n)*");
    // The paths are escaped because characters such as dots mean something else in a pattern. The
    // expression fixes the order too: first the folder beside the program with its entries, then
    // the one in the documents folder.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("Loading Veltrano plugins from\n   %1\n%2   %3Plugins/\n")
                                       .arg(QRegularExpression::escape(beside), besideEntries,
                                            QRegularExpression::escape(documents())))
                    .match(QString::fromStdString(text))
                    .hasMatch())
        << text;
    EXPECT_TRUE(QFileInfo(documents() + QStringLiteral("Plugins")).isDir());
    EXPECT_TRUE(QFileInfo(documents() + QStringLiteral("Fonts")).isDir());
}

// ---------------------------------------------------------- context menus

TEST_F(ShellEndToEnd, ARightClickOpensTheMenuOfTheViewUnderTheMouse)
{
    TLV_CAL_Tests::CSimulatedController sim;
    // The helper's own fatal assertions would end just the helper; this wrapper makes them end the
    // test as well.
    ASSERT_NO_FATAL_FAILURE(serveRawLinesJob(sim));
    // This shared_ptr points at the tree but shares ownership with sim.nodes, so the nodes live as
    // long as the store uses them. Values written by the program go into the tree that data()
    // reads further down.
    sim.writes->setValueStore(std::shared_ptr<QorSim::CNodeTree>(sim.nodes, &sim.nodes->tree()));
    ASSERT_TRUE(sim.simulator.start()) << sim.simulator.errorText();
    start(sim.identifier());
    ASSERT_TRUE(waitForControllerRows()) << program.readAllStandardError().toStdString();

    // Returns a predicate for waitForReport() that holds its own copy of the entry, so it stays
    // valid after this call has returned.
    const auto popupHolds = [](const QString& entry) {
        return [entry](const QJsonObject& state) { return strings(state.value("popup").toArray()).contains(entry); };
    };
    // The absence of the key is the test; a popup with an empty list would still count as open.
    const auto noPopup = [](const QJsonObject& state) { return !state.contains("popup"); };

    // Open the job container, then right-click the raw-lines job.
    const QPoint jobs = pointOf(rowNamed(report.value("navigator").toArray(), QStringLiteral("Jobs")).value("centre"));
    ASSERT_TRUE(clickAt(jobs, 1));
    ASSERT_TRUE(runTool(QStringLiteral("xdotool key Right")));
    // The job's row has a "centre" to click on once its container is open, so this wait also
    // covers the time the tree takes to expand.
    ASSERT_TRUE(waitForReport([](const QJsonObject& state) {
        return rowNamed(state.value("navigator").toArray(), QStringLiteral("Lines")).contains("centre");
    }));
    ASSERT_TRUE(clickAt(pointOf(rowNamed(report.value("navigator").toArray(), QStringLiteral("Lines")).value("centre")),
                        3));
    EXPECT_TRUE(waitForReport(popupHolds(QStringLiteral("Load vectorgraphics..."))))
        << QJsonDocument(report).toJson().toStdString();
    // Looks at the report the wait has just accepted, so both entries are known to come from one
    // and the same menu.
    EXPECT_TRUE(strings(report.value("popup").toArray()).contains(QStringLiteral("Rename")));
    screenshot(QStringLiteral("navigator-context-menu.png"));
    ASSERT_TRUE(runTool(QStringLiteral("xdotool key Escape")));
    // The menu must be gone before the next click, since an open popup takes the mouse input and
    // the click would not reach the view beneath.
    ASSERT_TRUE(waitForReport(noPopup));

    // A message: the controller offers no GUI resources, which the connect reports.
    ASSERT_TRUE(waitForReport([](const QJsonObject& state) { return state.contains("lastMessage"); }));
    ASSERT_TRUE(clickAt(pointOf(report.value("lastMessage")), 3));
    EXPECT_TRUE(waitForReport(popupHolds(QStringLiteral("Show details"))))
        << QJsonDocument(report).toJson().toStdString();
    // The joined text compares the whole menu at once: a missing, additional or moved entry fails.
    EXPECT_EQ(strings(report.value("popup").toArray()).join(QLatin1Char('|')).toStdString(),
              "Show details|Show list|-|Delete current|Delete all|-|Show previous|Show next|Focus last");
    ASSERT_TRUE(runTool(QStringLiteral("xdotool key Escape")));
    ASSERT_TRUE(waitForReport(noPopup));

    // The job-control view: its view menu.
    ASSERT_TRUE(report.contains("jobControl"));
    ASSERT_TRUE(clickAt(pointOf(report.value("jobControl")), 3));
    EXPECT_TRUE(waitForReport(popupHolds(QStringLiteral("View")))) << QJsonDocument(report).toJson().toStdString();
    ASSERT_TRUE(runTool(QStringLiteral("xdotool key Escape")));
    ASSERT_TRUE(waitForReport(noPopup));

    // The menu's vector import: each drawing lands in the job's data; an empty
    // or broken file is reported and leaves the data as it was.
    const auto data = [&] {
        // Reads the simulator's tree anew at each call, which lets the waits below poll it for a
        // change.
        std::string type;
        QorSim::CSimValue value;
        sim.nodes->tree().nodeInfo("usr.job.Lines..data", type, value);
        return value.bytes;
    };
    const auto modalIs = [](const char* name) {
        // Without a modal dialog the value converts to an empty string, which equals none of the
        // dialog names used here.
        return [name](const QJsonObject& state) { return state.value("modal").toString() == QLatin1String(name); };
    };
    ASSERT_TRUE(waitForReport(noPopup));
    // Taken once and used for each drawing; this relies on the navigator's rows staying where they
    // are during the imports.
    const QPoint linesRow =
        pointOf(rowNamed(report.value("navigator").toArray(), QStringLiteral("Lines")).value("centre"));
    QTemporaryDir files;
    // The `imported` flag chooses the path through the loop: whether the optimisation dialog is
    // awaited, and whether the data must change or a message must appear.
    const struct
    {
        const char* name;
        const char* content;
        bool imported;
    } drawings[] = {
        {"drawing.svg",
         "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100mm\" height=\"100mm\" viewBox=\"0 0 100 100\">"
         "<path d=\"M 10 10 L 90 10 L 90 90 Z\" stroke=\"black\" fill=\"none\"/></svg>\n",
         true},
        {"drawing.dxf",
         "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n0.0\n20\n0.0\n30\n0.0\n11\n50.0\n21\n25.0\n31\n0.0\n"
         "0\nENDSEC\n0\nEOF\n",
         true},
        {"drawing.plt", "IN;SP1;PU0,0;PD4000,0,4000,4000,0,4000;PU;SP0;\n", true},
        {"empty.svg", "", false},
        {"broken.svg", "<svg><path d=\"M 1 1 L", false}};
    for (const auto& drawing : drawings) {
        SCOPED_TRACE(drawing.name);
        const QString file = files.filePath(QLatin1String(drawing.name));
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(drawing.content);
        // Closing flushes the content, so the program finds the complete file when the dialog
        // opens it.
        out.close();
        // Taken anew for each drawing, because the imports build on each other: the DXF file has
        // to change what the SVG file left, and the two refused files must keep the data of the
        // PLT file.
        const std::vector<uint8_t> before = data();
        const int messagesBefore = report.value("messages").toArray().size();
        ASSERT_TRUE(clickAt(linesRow, 3));
        ASSERT_TRUE(waitForReport(popupHolds(QStringLiteral("Load vectorgraphics..."))));
        // The entry's position is read from the report that the wait above accepted, as the menu's
        // place is not known beforehand.
        ASSERT_TRUE(clickAt(pointOf(report.value("popupCentres").toObject().value("Load vectorgraphics...")), 1));
        ASSERT_TRUE(waitForReport(modalIs("QFileDialog"))) << QJsonDocument(report).toJson().toStdString();
        // The name field first emptied: the dialog may offer the last file's name.
        ASSERT_TRUE(runTool(
            QStringLiteral("xdotool key ctrl+a && xdotool type --delay 20 '%1' && xdotool key Return").arg(file)));
        // The import options, asked for every drawing, are taken as offered;
        // the optimisation the options ask for once lines were imported is
        // declined, which keeps the drawing as imported.
        ASSERT_TRUE(waitForReport(modalIs("CVectorImportOptionsDialog"))) << QJsonDocument(report).toJson().toStdString();
        ASSERT_TRUE(runTool(QStringLiteral("xdotool key Return")));
        if (drawing.imported) {
            ASSERT_TRUE(waitForReport(modalIs("COptimizationParameterDialog")))
                << QJsonDocument(report).toJson().toStdString();
            ASSERT_TRUE(runTool(QStringLiteral("xdotool key Escape")));
        }
        // The next round begins with a click in the main window, which an open modal dialog would
        // block.
        ASSERT_TRUE(waitForReport([](const QJsonObject& state) { return !state.contains("modal"); }))
            << QJsonDocument(report).toJson().toStdString();
        if (drawing.imported) {
            // The predicate ignores the report and compares the simulator's data, since the write
            // can reach the controller after the dialog has closed.
            EXPECT_TRUE(waitForReport([&](const QJsonObject&) { return data() != before; }, TestSupport::WaitBoundMs));
            EXPECT_FALSE(data().empty());
        } else {
            // The message is awaited before the data is compared. Comparing at once could pass
            // merely because the import had not got that far.
            EXPECT_TRUE(waitForReport([&](const QJsonObject& state) {
                return state.value("messages").toArray().size() > messagesBefore;
            }));
            EXPECT_TRUE(data() == before);
        }
    }

    ::kill(pid_t(program.processId()), SIGTERM);
    ASSERT_TRUE(program.waitForFinished(10000));
    EXPECT_EQ(program.exitCode(), 0);
}

} // namespace

// The real program against the simulator program's demo controller, under
// Xvfb, as a newcomer meets it: the navigator shows the controller's jobs,
// pens, fonts and devices; Start runs the selected job, Abort ends a run; the
// job chosen in the navigator is drawn in the vector editor.
#include "support/ProgramProbe.h"
#include "TestSupport/WaitBounds.h"

#include <QFile>
#include <QImage>

namespace {

using namespace ProgramProbe;

const QStringList kDemoObjects{"job_start_btn", "job_abort_btn", "lab_telvorHead", "qsl_marktime", "qsj_job",
                           "DockWidgetViewContainer"};

bool enabled(const QJsonObject& report, const char* name)
{
    const QJsonObject entry = reportedObject(report, name);
    return entry.value("enabled").toBool() && entry.value("visible").toBool();
}

// The job duration the job control view shows, in milliseconds; -1 while it shows none.
int shownDuration(const QJsonObject& report)
{
    bool number = false;
    const int value = reportedObject(report, "qsl_marktime").value("text").toString().toInt(&number);
    return number ? value : -1;
}

// The middle of the vector editor's view, away from its edges, as the screen shows it now.
QImage editorMiddle(const QJsonObject& report)
{
    const QJsonObject container = reportedObject(report, "DockWidgetViewContainer");
    const QPoint topLeft = pointOf(container.value("topLeft"));
    const QJsonArray size = container.value("size").toArray();
    const QRect view(topLeft, QSize(size.at(0).toInt(), size.at(1).toInt()));
    const QRect middle = view.adjusted(view.width() / 10, view.height() / 10, -view.width() / 10,
                                       -view.height() / 10);
    return QImage(screenshot(QStringLiteral("demo-editor.png"))).copy(middle);
}

int differingPixels(const QImage& shown, const QImage& before)
{
    if (shown.size() != before.size() || shown.isNull())
        return 0;
    int differing = 0;
    for (int row = 0; row < shown.height(); ++row)
        for (int column = 0; column < shown.width(); ++column)
            differing += shown.pixel(column, row) != before.pixel(column, row) ? 1 : 0;
    return differing;
}

class DemoEndToEnd : public ProgramProbe::EndToEndTest
{
protected:
    void SetUp() override
    {
        const QString identifier = startSimulator({QStringLiteral("--demo")});
        ASSERT_FALSE(identifier.isEmpty()) << simulator.readAll().toStdString();
        ASSERT_TRUE(startProgram({QStringLiteral("--controller"), identifier}, kDemoObjects));
    }

    // The messages the program reported, as it logs them.
    QString messages() const
    {
        QFile file(home.filePath(QStringLiteral("Documents/Quorvale/Veltrano/Log/message.log")));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
};

TEST_F(DemoEndToEnd, TheNavigatorShowsTheDemosJobsPensFontsAndDevices)
{
    const QStringList containers{"Jobs", "Pens", "Fonts", "Devices"};
    const QHash<QString, QStringList> expected{
        {"Jobs", {"Logo", "SerialNumber", "Grid (view only)", "Lines"}},
        {"Pens", {"default (systempen)", "Fill", "Fine", "Marking"}},
        {"Fonts", {"Mono", "Sans", "Serif"}},
        // The line parameters are a driver of their own, as on a controller.
        {"Devices", {"Laser1", "QMD1", "ScanHead1", "linepar"}}};
    const auto shown = [&](const QJsonObject& state) {
        const QJsonArray controllers = state.value("rows").toArray();
        if (controllers.size() != 1)
            return false;
        const QJsonArray children = controllers.at(0).toObject().value("children").toArray();
        if (texts(children) != containers)
            return false;
        for (const QString& container : containers) {
            QStringList rows = texts(childrenNamed(children, container));
            QStringList wanted = expected.value(container);
            rows.sort();
            wanted.sort();
            if (rows != wanted)
                return false;
        }
        return true;
    };
    const bool complete = waitForReport(shown, 60000);
    EXPECT_TRUE(complete) << QJsonDocument(report.value("rows").toArray()).toJson().toStdString();
    // The selected job is the demo's "Logo".
    EXPECT_TRUE(waitForReport([](const QJsonObject& state) { return enabled(state, "job_start_btn"); },
        TestSupport::WaitBoundMs));
    EXPECT_EQ(reportedObject(report, "qsj_job").value("text").toString(), QStringLiteral("Logo"));

    EXPECT_GT(QFile(screenshot(QStringLiteral("demo-end-to-end.png"))).size(), 0);
    EXPECT_TRUE(stopProgram()) << program.readAll().toStdString();
    // The connect reported nothing about the controller (its GUI resources among others).
    EXPECT_FALSE(messages().contains(QLatin1String("Facility=\"TLV_CAL\""))) << messages().toStdString();
}

// The navigator selects the controller at connect, which is no job; the job
// a newcomer then chooses in the navigator, the demo's "Logo", is drawn.
TEST_F(DemoEndToEnd, TheJobChosenInTheNavigatorIsDrawnInTheVectorEditor)
{
    ASSERT_TRUE(waitForReport(
        [](const QJsonObject& state) {
            const QJsonObject view = reportedObject(state, "DockWidgetViewContainer");
            return view.value("visible").toBool() && enabled(state, "job_start_btn") &&
                   !navigatorRowCentre(state, "Jobs", QString()).isUndefined();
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

    // The view without a job, once two looks agree.
    QImage empty = editorMiddle(report);
    QElapsedTimer settling;
    settling.start();
    for (QImage again; (again = editorMiddle(report)) != empty && settling.elapsed() < TestSupport::WaitBoundMs;)
        empty = again;
    ASSERT_FALSE(empty.isNull());
    ASSERT_TRUE(click(pointOf(navigatorRowCentre(report, "Jobs", "Logo"))));

    // The logo's frame, ring and star: far more than a stray pixel changes.
    QElapsedTimer timer;
    timer.start();
    int drawn = 0;
    while ((drawn = differingPixels(editorMiddle(report), empty)) < 150 && timer.elapsed() < TestSupport::WaitBoundMs)
        program.waitForFinished(200);
    EXPECT_GE(drawn, 150);
    screenshot(QStringLiteral("demo-end-to-end-logo.png"));
    EXPECT_TRUE(stopProgram()) << program.readAll().toStdString();
}

// A demo run lasts four seconds, which a loaded machine can pass between two
// reports: a full run is judged by what it leaves behind, and an abort that
// came too late (the run had ended on its own) is tried with the next run.
TEST_F(DemoEndToEnd, StartRunsTheSelectedJobAndAbortEndsARun)
{
    ASSERT_TRUE(waitForReport([](const QJsonObject& state) { return enabled(state, "job_start_btn"); }, 60000))
        << QJsonDocument(report).toJson().toStdString();
    EXPECT_FALSE(enabled(report, "job_abort_btn"));
    EXPECT_LT(shownDuration(report), 4000);
    const QString idleLamp = reportedObject(report, "lab_telvorHead").value("pixmap").toString();
    const auto stopped = [](const QJsonObject& state) {
        return enabled(state, "job_start_btn") && !enabled(state, "job_abort_btn");
    };
    const auto idle = [&](const QJsonObject& state) {
        return stopped(state) && reportedObject(state, "lab_telvorHead").value("pixmap").toString() == idleLamp;
    };

    // A full run: afterwards the view shows its whole duration, and the lamp is on again.
    ASSERT_TRUE(click(pointOf(reportedObject(report, "job_start_btn").value("centre"))));
    EXPECT_TRUE(waitForReport([&](const QJsonObject& state) { return idle(state) && shownDuration(state) >= 4000; },
        TestSupport::WaitBoundMs))
        << QJsonDocument(report).toJson().toStdString();

    // An aborted run: Abort instead of Start while it runs, the lamp blinks,
    // the duration counts; after Abort the run ends before its time. A run
    // that passed unseen, or ended before the click, is tried again.
    const auto running = [&](const QJsonObject& state) {
        return enabled(state, "job_abort_btn") && !enabled(state, "job_start_btn") &&
               reportedObject(state, "lab_telvorHead").value("pixmap").toString() != idleLamp &&
               shownDuration(state) > 0;
    };
    bool runningSeen = false;
    bool aborted = false;
    for (int attempt = 0; attempt < 3 && !aborted; ++attempt) {
        ASSERT_TRUE(waitForReport(stopped, TestSupport::WaitBoundMs)) << QJsonDocument(report).toJson().toStdString();
        ASSERT_TRUE(click(pointOf(reportedObject(report, "job_start_btn").value("centre"))));
        if (!waitForReport(running, TestSupport::WaitBoundMs))
            continue;
        runningSeen = true;
        ASSERT_TRUE(click(pointOf(reportedObject(report, "job_abort_btn").value("centre"))));
        ASSERT_TRUE(waitForReport(stopped, TestSupport::WaitBoundMs)) << QJsonDocument(report).toJson().toStdString();
        const int duration = shownDuration(report);
        aborted = duration >= 0 && duration < 4000;
    }
    EXPECT_TRUE(runningSeen);
    EXPECT_TRUE(aborted) << QJsonDocument(report).toJson().toStdString();

    EXPECT_TRUE(stopProgram()) << program.readAll().toStdString();
}

} // namespace

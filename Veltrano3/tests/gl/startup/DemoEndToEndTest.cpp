// The real program against the simulator program's demo controller, under
// Xvfb, as a newcomer meets it: the navigator shows the controller's jobs,
// pens, fonts and devices; Start runs the selected job, Abort ends a run.
#include "support/ProgramProbe.h"
#include "TestSupport/WaitBounds.h"

#include <QFile>

namespace {

using namespace ProgramProbe;

const QStringList kObjects{"job_start_btn", "job_abort_btn", "lab_telvorHead", "qsl_marktime", "qsj_job"};

QJsonObject object(const QJsonObject& report, const char* name)
{
    return report.value("objects").toObject().value(QLatin1String(name)).toObject();
}

bool enabled(const QJsonObject& report, const char* name)
{
    const QJsonObject entry = object(report, name);
    return entry.value("enabled").toBool() && entry.value("visible").toBool();
}

// The job duration the job control view shows, in milliseconds; -1 while it shows none.
int shownDuration(const QJsonObject& report)
{
    bool number = false;
    const int value = object(report, "qsl_marktime").value("text").toString().toInt(&number);
    return number ? value : -1;
}

class DemoEndToEnd : public ProgramProbe::EndToEndTest
{
protected:
    void SetUp() override
    {
        const QString identifier = startSimulator({QStringLiteral("--demo")});
        ASSERT_FALSE(identifier.isEmpty()) << simulator.readAll().toStdString();
        ASSERT_TRUE(startProgram({QStringLiteral("--controller"), identifier}, kObjects));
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
        {"Devices", {"Laser1", "ScanHead1"}}};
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
    EXPECT_EQ(object(report, "qsj_job").value("text").toString(), QStringLiteral("Logo"));

    EXPECT_GT(QFile(screenshot(QStringLiteral("demo-end-to-end.png"))).size(), 0);
    EXPECT_TRUE(stopProgram()) << program.readAll().toStdString();
    // The connect reported nothing about the controller (its GUI resources among others).
    EXPECT_FALSE(messages().contains(QLatin1String("Facility=\"TLV_CAL\""))) << messages().toStdString();
}

TEST_F(DemoEndToEnd, StartRunsTheSelectedJobAndAbortEndsARun)
{
    ASSERT_TRUE(waitForReport([](const QJsonObject& state) { return enabled(state, "job_start_btn"); }, 60000))
        << QJsonDocument(report).toJson().toStdString();
    EXPECT_FALSE(enabled(report, "job_abort_btn"));
    const QString idleLamp = object(report, "lab_telvorHead").value("pixmap").toString();

    // A full run: Abort instead of Start while it runs, the lamp blinks, the duration counts.
    ASSERT_TRUE(click(pointOf(object(report, "job_start_btn").value("centre"))));
    ASSERT_TRUE(waitForReport(
        [](const QJsonObject& state) { return enabled(state, "job_abort_btn") && !enabled(state, "job_start_btn"); },
        TestSupport::WaitBoundMs))
        << QJsonDocument(report).toJson().toStdString();
    EXPECT_TRUE(waitForReport(
        [&](const QJsonObject& state) {
            return object(state, "lab_telvorHead").value("pixmap").toString() != idleLamp &&
                   shownDuration(state) > 0;
        },
        TestSupport::WaitBoundMs))
        << QJsonDocument(report).toJson().toStdString();
    ASSERT_TRUE(waitForReport(
        [](const QJsonObject& state) { return enabled(state, "job_start_btn") && !enabled(state, "job_abort_btn"); },
        TestSupport::WaitBoundMs))
        << QJsonDocument(report).toJson().toStdString();
    // The view shows the full run's duration, and the lamp is on again.
    EXPECT_TRUE(waitForReport([](const QJsonObject& state) { return shownDuration(state) >= 4000; },
        TestSupport::WaitBoundMs))
        << QJsonDocument(report).toJson().toStdString();
    EXPECT_TRUE(waitForReport(
        [&](const QJsonObject& state) {
            return object(state, "lab_telvorHead").value("pixmap").toString() == idleLamp;
        },
        TestSupport::WaitBoundMs));

    // An aborted run ends before its time.
    ASSERT_TRUE(click(pointOf(object(report, "job_start_btn").value("centre"))));
    ASSERT_TRUE(waitForReport([](const QJsonObject& state) { return enabled(state, "job_abort_btn"); },
        TestSupport::WaitBoundMs));
    ASSERT_TRUE(click(pointOf(object(report, "job_abort_btn").value("centre"))));
    ASSERT_TRUE(waitForReport(
        [](const QJsonObject& state) { return enabled(state, "job_start_btn") && !enabled(state, "job_abort_btn"); },
        TestSupport::WaitBoundMs))
        << QJsonDocument(report).toJson().toStdString();
    EXPECT_TRUE(waitForReport(
        [](const QJsonObject& state) {
            const int duration = shownDuration(state);
            return duration >= 0 && duration < 4000;
        },
        TestSupport::WaitBoundMs))
        << QJsonDocument(report).toJson().toStdString();

    EXPECT_TRUE(stopProgram()) << program.readAll().toStdString();
}

} // namespace

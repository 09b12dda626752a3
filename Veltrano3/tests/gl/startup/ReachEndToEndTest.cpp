// What a user reaches in the real program against the simulator program's
// demo controller, under Xvfb: the raw-lines job "Lines" drawn when clicked,
// a navigator node dragged onto the vector editor, the OpenGL log of the
// debug-context option, and a session that reports no error on standard error.
#include "support/ProgramProbe.h"
#include "TestSupport/WaitBounds.h"

#include <QFile>
#include <QImage>

namespace {

using namespace ProgramProbe;

const QStringList kReachObjects{"FToast/message"};

// The one vector editor the program shows.
QJsonObject shownEditor(const QJsonObject& state)
{
    const QJsonArray editors = state.value("editors").toArray();
    return editors.size() == 1 ? editors.at(0).toObject() : QJsonObject();
}

// The editor's 3D window as the screen shows it now, without its outer tenth.
QImage shownEditorMiddle(const QJsonObject& state, const QString& name)
{
    const QJsonObject editor = shownEditor(state);
    const QJsonArray size = editor.value("size").toArray();
    const QRect view(pointOf(editor.value("topLeft")), QSize(size.at(0).toInt(), size.at(1).toInt()));
    if (view.isEmpty())
        return QImage();
    const QRect middle =
        view.adjusted(view.width() / 10, view.height() / 10, -view.width() / 10, -view.height() / 10);
    return QImage(screenshot(name)).copy(middle);
}

int pixelsChangedFrom(const QImage& shown, const QImage& before)
{
    if (shown.size() != before.size() || shown.isNull())
        return 0;
    int differing = 0;
    for (int row = 0; row < shown.height(); ++row)
        for (int column = 0; column < shown.width(); ++column)
            differing += shown.pixel(column, row) != before.pixel(column, row) ? 1 : 0;
    return differing;
}

class ReachEndToEnd : public EndToEndTest
{
protected:
    bool startDemo(const QStringList& more = QStringList())
    {
        const QString identifier = startSimulator({QStringLiteral("--demo")});
        return !identifier.isEmpty() && startProgram(QStringList{QStringLiteral("--controller"), identifier} + more,
                                                     kReachObjects);
    }

    // The demo's jobs shown in the navigator: "Jobs" clicked and opened with
    // the arrow key, both repeated while an early click misses the window.
    bool openJobs()
    {
        if (!waitForReport(
                [](const QJsonObject& state) {
                    return shownEditor(state).contains("topLeft") && !navigatorRowCentre(state, QStringLiteral("Jobs"), QString()).isUndefined();
                },
                60000))
            return false;
        const auto shown = [](const QJsonObject& state) {
            return !navigatorRowCentre(state, QStringLiteral("Jobs"), QStringLiteral("Lines")).isUndefined() &&
                   !navigatorRowCentre(state, QStringLiteral("Jobs"), QStringLiteral("Logo")).isUndefined();
        };
        QElapsedTimer opening;
        opening.start();
        do {
            if (!click(pointOf(navigatorRowCentre(report, QStringLiteral("Jobs"), QString()))) || !runTool(QStringLiteral("xdotool key Right")))
                return false;
        } while (!waitForReport(shown, 1000) && opening.elapsed() < TestSupport::WaitBoundMs);
        return shown(report);
    }

    // The editor's picture once two looks agree.
    QImage settledEditor(const QString& name)
    {
        QImage shown = shownEditorMiddle(report, name);
        QElapsedTimer settling;
        settling.start();
        for (QImage again; (again = shownEditorMiddle(report, name)) != shown && settling.elapsed() < TestSupport::WaitBoundMs;)
            shown = again;
        return shown;
    }

    QString logFile(const char* name) const
    {
        QFile file(home.filePath(QStringLiteral("Documents/Quorvale/Veltrano/Log/")) + QLatin1String(name));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
};

TEST_F(ReachEndToEnd, ClickingTheRawLinesJobDrawsItsSquareAndDot)
{
    ASSERT_TRUE(startDemo());
    ASSERT_TRUE(openJobs()) << QJsonDocument(report).toJson().toStdString();
    const QImage empty = settledEditor(QStringLiteral("reach-editor-empty.png"));
    ASSERT_FALSE(empty.isNull());

    ASSERT_TRUE(click(pointOf(navigatorRowCentre(report, QStringLiteral("Jobs"), QStringLiteral("Lines")))));
    // The unlocked editor that follows the job context takes the raw-lines job as its job.
    ASSERT_TRUE(waitForReport([](const QJsonObject& state) {
        return shownEditor(state).value("node").toString() == QLatin1String("usr.job.Lines");
    })) << QJsonDocument(shownEditor(report)).toJson().toStdString();
    EXPECT_FALSE(shownEditor(report).value("locked").toBool());
    EXPECT_FALSE(shownEditor(report).value("following").toBool());
    // The square's outline and the dot (10 mm wide in a field of 200 mm):
    // more than a stray pixel changes.
    QElapsedTimer timer;
    timer.start();
    int drawn = 0;
    while ((drawn = pixelsChangedFrom(shownEditorMiddle(report, QStringLiteral("reach-editor-lines.png")), empty)) < 20 &&
           timer.elapsed() < TestSupport::WaitBoundMs)
        program.waitForFinished(200);
    EXPECT_GE(drawn, 20);
    EXPECT_TRUE(stopProgram()) << program.readAll().toStdString();
}

TEST_F(ReachEndToEnd, DraggingAJobOntoTheEditorLocksItThereWithOneInformationAndTheToast)
{
    ASSERT_TRUE(startDemo());
    ASSERT_TRUE(openJobs()) << QJsonDocument(report).toJson().toStdString();

    // "Logo" chosen in the navigator: the editor shows it, unlocked.
    ASSERT_TRUE(click(pointOf(navigatorRowCentre(report, QStringLiteral("Jobs"), QStringLiteral("Logo")))));
    ASSERT_TRUE(waitForReport([](const QJsonObject& state) {
        return shownEditor(state).value("node").toString() == QLatin1String("usr.job.Logo");
    })) << QJsonDocument(shownEditor(report)).toJson().toStdString();
    ASSERT_FALSE(shownEditor(report).value("locked").toBool());

    // Then pressed and carried in small steps onto the editor's 3D window.
    const QPoint from = pointOf(navigatorRowCentre(report, QStringLiteral("Jobs"), QStringLiteral("Logo")));
    const QJsonArray size = shownEditor(report).value("size").toArray();
    const QPoint to =
        pointOf(shownEditor(report).value("topLeft")) + QPoint(size.at(0).toInt() / 2, size.at(1).toInt() / 2);
    ASSERT_TRUE(runTool(QStringLiteral("xdotool mousemove --sync %1 %2 mousedown 1").arg(from.x()).arg(from.y())));
    for (int step = 1; step <= 20; ++step)
        ASSERT_TRUE(runTool(QStringLiteral("xdotool sleep 0.05 mousemove --sync %1 %2")
                                .arg(from.x() + (to.x() - from.x()) * step / 20)
                                .arg(from.y() + (to.y() - from.y()) * step / 20)));
    ASSERT_TRUE(runTool(QStringLiteral("xdotool sleep 0.3 mouseup 1")));

    ASSERT_TRUE(waitForReport([](const QJsonObject& state) {
        const QJsonObject editor = shownEditor(state);
        return editor.value("locked").toBool() && editor.value("node").toString() == QLatin1String("usr.job.Logo");
    })) << QJsonDocument(shownEditor(report)).toJson().toStdString();
    EXPECT_TRUE(shownEditor(report).value("following").toBool());
    const QString information =
        QStringLiteral("FollowNodeContext and ViewLock were activated for the VectorEditor view automatically.");
    EXPECT_TRUE(waitForReport([&](const QJsonObject& state) {
        const QJsonObject toast = reportedObject(state, "FToast/message");
        return toast.value("visible").toBool() && toast.value("text").toString().startsWith(information);
    })) << QJsonDocument(reportedObject(report, "FToast/message")).toJson().toStdString();
    screenshot(QStringLiteral("reach-editor-dropped.png"));
    ASSERT_TRUE(waitForReport([&](const QJsonObject&) { return logFile("message.log").contains(information); }))
        << logFile("message.log").toStdString();
    EXPECT_EQ(logFile("message.log").count(QStringLiteral("VT_Information")), 1) << logFile("message.log").toStdString();
    EXPECT_TRUE(stopProgram()) << program.readAll().toStdString();
}

TEST_F(ReachEndToEnd, TheDebugContextOptionLeavesTheOpenGLLog)
{
    ASSERT_TRUE(startDemo({QStringLiteral("--debugContext")}));
    // A session that has come up, so that the end is an ordinary one.
    ASSERT_TRUE(openJobs()) << QJsonDocument(report).toJson().toStdString();
    EXPECT_TRUE(waitForReport([&](const QJsonObject&) {
        return logFile("OpenGL.log").contains(QLatin1String("OpenGL debug output of "));
    })) << logFile("OpenGL.log").toStdString();
    EXPECT_TRUE(logFile("OpenGL.log").contains(QLatin1String("Debug context: yes"))) << logFile("OpenGL.log").toStdString();
    EXPECT_TRUE(stopProgram()) << program.readAll().toStdString();
}

// A session as the run command gives it: the demo's jobs opened, one shown,
// then the program ended; nothing on its output reports an error, and
// without the option no OpenGL log is written.
TEST_F(ReachEndToEnd, ASessionWritesNoErrorLine)
{
    ASSERT_TRUE(startDemo());
    ASSERT_TRUE(openJobs()) << QJsonDocument(report).toJson().toStdString();
    ASSERT_TRUE(click(pointOf(navigatorRowCentre(report, QStringLiteral("Jobs"), QStringLiteral("Logo")))));
    ASSERT_TRUE(waitForReport([](const QJsonObject& state) {
        return shownEditor(state).value("node").toString() == QLatin1String("usr.job.Logo");
    })) << QJsonDocument(shownEditor(report)).toJson().toStdString();
    EXPECT_TRUE(stopProgram());
    const QString output = QString::fromLocal8Bit(program.readAll());
    EXPECT_FALSE(output.contains(QLatin1String("ERROR"))) << output.toStdString();
    EXPECT_FALSE(QFile::exists(home.filePath(QStringLiteral("Documents/Quorvale/Veltrano/Log/OpenGL.log"))));
}

} // namespace

// The real program's first start (no saved geometry or layout) against the
// demo controller served from this process, on an X screen of its own of a
// given size: the window and its status bar lie on the screen whole, also once
// a job is shown, and Node Properties opens wide enough for the controller's
// connect button and the demo's forms.
#include "support/InProcessDemo.h"

#include <QProcess>
#include <QRect>

// Named, so that the helpers stay apart from those of the tests beside it in one unity batch.
namespace FirstStartEndToEndTesting {

using namespace ProgramProbe;

const QString Window = QStringLiteral("Veltrano MainWindow");
const QString StatusBar = QStringLiteral("Veltrano MainWindow/statusBar");
const QString Dock = QStringLiteral("DetailViewDock1");
const QString Area = QStringLiteral("NodePropertiesScrollArea");
const QString SideBar = QStringLiteral("NodePropertiesScrollArea/qt_scrollarea_hcontainer");
const QString Connect = QStringLiteral("btn_connectCs");

struct FormCase
{
    QStringList row;
    QStringList fields;
};

const FormCase Forms[] = {
    {{"Devices", "Laser1"}, {"FFiberLaserParameters/value_Power", "FFiberLaserParameters/value_Frequency"}},
    {{"Jobs", "Logo"}, {"FJobEditor/value_description", "FJobEditor/value_exec"}},
};

QStringList probedObjects()
{
    QStringList objects{Window, StatusBar, Dock, Area, SideBar, Connect};
    for (const FormCase& form : Forms)
        objects += form.fields;
    return objects;
}

QRect windowRect(const QJsonObject& entry)
{
    const QJsonArray size = entry.value("size").toArray();
    return QRect(pointOf(entry.value("position")), QSize(size.at(0).toInt(), size.at(1).toInt()));
}

class FirstStartEndToEnd : public InProcessDemoTest, public ::testing::WithParamInterface<QSize>
{
protected:
    void SetUp() override
    {
        // An X server of the size wanted, for the program and the tools the
        // test runs; the test's own Qt keeps the display it started on.
        screen.setProcessChannelMode(QProcess::SeparateChannels);
        screen.start(QStringLiteral("Xvfb"),
                     {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"),
                      QStringLiteral("%1x%2x24").arg(GetParam().width()).arg(GetParam().height()),
                      QStringLiteral("+extension"), QStringLiteral("GLX"), QStringLiteral("-nolisten"),
                      QStringLiteral("tcp")});
        ASSERT_TRUE(screen.waitForStarted(TestSupport::WaitBoundMs));
        QElapsedTimer waiting;
        waiting.start();
        while (!screen.canReadLine() && waiting.elapsed() < TestSupport::WaitBoundMs)
            screen.waitForReadyRead(100);
        const QByteArray number = screen.readLine().trimmed();
        ASSERT_FALSE(number.isEmpty()) << screen.readAllStandardError().toStdString();
        previousDisplay = qgetenv("DISPLAY");
        qputenv("DISPLAY", ":" + number);
        ASSERT_NO_FATAL_FAILURE(startWithDemo(probedObjects()));
    }

    void TearDown() override
    {
        InProcessDemoTest::TearDown();
        qputenv("DISPLAY", previousDisplay);
        screen.terminate();
        if (!screen.waitForFinished(5000))
            screen.kill();
        screen.waitForFinished(5000);
    }

    QRect screenRect() const { return QRect(QPoint(0, 0), GetParam()); }

    // The window and its status bar lie on the screen.
    ::testing::AssertionResult onScreen(const QJsonObject& state) const
    {
        const QRect window = windowRect(reportedObject(state, Window));
        const QRect bar = demoRectOf(reportedObject(state, StatusBar));
        if (window.isEmpty() || !screenRect().contains(window))
            return ::testing::AssertionFailure() << "window at " << window.x() << ',' << window.y() << " of "
                                                 << window.width() << " x " << window.height();
        if (!reportedObject(state, StatusBar).value("visible").toBool() || !screenRect().contains(bar))
            return ::testing::AssertionFailure() << "status bar at " << bar.x() << ',' << bar.y() << " of "
                                                 << bar.width() << " x " << bar.height();
        return ::testing::AssertionSuccess();
    }

    std::string objectsText() const
    {
        return QJsonDocument(report.value("objects").toObject()).toJson().toStdString();
    }

    QProcess screen;
    QByteArray previousDisplay;
};

TEST_P(FirstStartEndToEnd, TheWindowFitsTheScreenAndNodePropertiesShowsItsFormsWhole)
{
    // Once the controller's tree is shown, its fields fill the status bar.
    ASSERT_TRUE(waitForReport(
        [](const QJsonObject& state) {
            return reportedObject(state, Dock).value("visible").toBool() &&
                   !state.value("rows").toArray().at(0).toObject().value("children").toArray().isEmpty();
        },
        60000))
        << objectsText();
    EXPECT_TRUE(onScreen(report));
    // The controller, current at the start, shows its maintenance page, its
    // connect button whole.
    ASSERT_TRUE(waitForReport(
        [](const QJsonObject& state) { return reportedObject(state, Connect).value("visible").toBool(); }))
        << objectsText();
    EXPECT_TRUE(demoRectOf(reportedObject(report, Area)).contains(demoRectOf(reportedObject(report, Connect))))
        << objectsText();
    const QString size = QStringLiteral("%1x%2").arg(GetParam().width()).arg(GetParam().height());
    screenshot(QStringLiteral("first-start-%1.png").arg(size));

    for (const FormCase& form : Forms) {
        SCOPED_TRACE(form.row.join('/').toStdString());
        ASSERT_TRUE(clickRow(form.row)) << QJsonDocument(report.value("rows").toArray()).toJson().toStdString();
        ASSERT_TRUE(waitForReport([&](const QJsonObject& state) {
            for (const QString& field : form.fields)
                if (!reportedObject(state, field).value("visible").toBool())
                    return false;
            const QJsonObject bar = reportedObject(state, SideBar);
            return bar.contains("visible") && !bar.value("visible").toBool();
        })) << objectsText();
        const QRect area = demoRectOf(reportedObject(report, Area));
        for (const QString& field : form.fields) {
            const QRect shown = demoRectOf(reportedObject(report, field));
            EXPECT_TRUE(area.contains(shown)) << field.toStdString() << "\n" << objectsText();
        }
        // A shown job puts the cursor's position into the status bar.
        EXPECT_TRUE(onScreen(report));
        screenshot(QStringLiteral("first-start-%1-%2.png").arg(size, form.row.last()));
    }
    EXPECT_TRUE(stopProgram()) << program.readAll().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Screens, FirstStartEndToEnd, ::testing::Values(QSize(1024, 768), QSize(1280, 1024)),
                         [](const ::testing::TestParamInfo<QSize>& info) {
                             return std::to_string(info.param.width()) + "x" + std::to_string(info.param.height());
                         });

} // namespace FirstStartEndToEndTesting

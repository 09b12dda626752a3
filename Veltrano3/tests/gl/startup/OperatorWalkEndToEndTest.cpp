// The real program against the simulator program's demo controller, under
// Xvfb, walked as an operator meets it: the preferences dialog changes how
// controllers are named, and every place that names the controller follows.
#include "support/ProgramProbe.h"
#include "TestSupport/WaitBounds.h"

namespace OperatorWalkEndToEndTest {

using namespace ProgramProbe;

// Names under which the tests look up objects in the program's report. SetUp passes the same names
// to startProgram.
const QString kPreferences = QStringLiteral("action_optionsPreferences");
const QString kTabs = QStringLiteral("FPreferencesDialog/QTabBar");
const QString kHostname = QStringLiteral("rb_controllerNameDisplayModeHostname");
const QString kOk = QStringLiteral("btn_Ok");
const QString kFirmwareInfo = QStringLiteral("lab_firmwareInfo");
const QString kJobControlName = QStringLiteral("lab_controllerName");

// Text of the navigator's first row. Missing rows or keys give an empty string through the JSON
// defaults, so callers must tell empty from a real name.
QString controllerRowText(const QJsonObject& state)
{
    return state.value("rows").toArray().at(0).toObject().value("text").toString();
}

class OperatorWalkEndToEnd : public EndToEndTest
{
protected:
    // The simulator starts first because its identifier is an argument of the program. The test
    // body begins only when the report holds everything it reads at once.
    void SetUp() override
    {
        const QString identifier = startSimulator({QStringLiteral("--demo")});
        ASSERT_FALSE(identifier.isEmpty()) << simulator.readAll().toStdString();
        ASSERT_TRUE(startProgram({QStringLiteral("--controller"), identifier},
                                 {kPreferences, kTabs, kHostname, kOk, kFirmwareInfo, kJobControlName}));
        // Connected: the status bar names the controller and its firmware.
        ASSERT_TRUE(waitForReport(
            [](const QJsonObject& state) {
                // Three things must hold together: the Jobs row has a place on the screen, the
                // firmware text has its " - " separator, and the preferences action has a centre
                // to click.
                return navigatorRow(state, {QStringLiteral("Jobs")}).contains("centre") &&
                       reportedObject(state, kFirmwareInfo).value("text").toString().contains(QStringLiteral(" - ")) &&
                       reportedObject(state, kPreferences).contains("centre");
            },
            60000))
            << QJsonDocument(report).toJson().toStdString();
    }

    // Without a modal dialog the class reads as empty, so this waits on until a dialog of that
    // class shows or the wait runs out.
    bool modalIs(const char* className)
    {
        return waitForReport([&](const QJsonObject& state) {
            return state.value("modal").toObject().value("class").toString() == QLatin1String(className);
        });
    }
};

TEST_F(OperatorWalkEndToEnd, TheStatusBarAndJobControlNameTheControllerAsThePreferencesNowSay)
{
    const QString before = controllerRowText(report);
    const QString firmwareBefore = reportedObject(report, kFirmwareInfo).value("text").toString();
    ASSERT_TRUE(firmwareBefore.startsWith(before + QStringLiteral(" - "))) << firmwareBefore.toStdString();
    // Keeps the separator with the firmware: with the name "A" and the text "A - 1.0" this is " -
    // 1.0". A later name "B" must then give "B - 1.0".
    const QString firmware = firmwareBefore.mid(before.size());

    ASSERT_TRUE(click(pointOf(reportedObject(report, kPreferences).value("centre"))));
    ASSERT_TRUE(modalIs("CPreferencesDialog")) << QJsonDocument(report).toJson().toStdString();
    // The program's page opens first; its second tab, "GUI", holds the name's form.
    QElapsedTimer choosing;
    choosing.start();
    const auto hostnameShown = [](const QJsonObject& state) {
        return reportedObject(state, kHostname).value("visible").toBool();
    };
    // Each round waits up to a second for the radio button and clicks the tab again if it is not
    // shown, so one lost click does not fail the test. The tab bar's place is read anew each time.
    while (!waitForReport(hostnameShown, 1000) && choosing.elapsed() < TestSupport::WaitBoundMs) {
        const QJsonObject tabs = reportedObject(report, kTabs);
        const QPoint topLeft = pointOf(tabs.value("topLeft"));
        const QJsonArray size = tabs.value("size").toArray();
        // Aims 12 pixels inside the right edge at half height, which falls on the last tab: a bar
        // of 200 by 30 is clicked at (188, 15) from its corner.
        ASSERT_TRUE(click(topLeft + QPoint(size.at(0).toInt() - 12, size.at(1).toInt() / 2)));
    }
    // The loop also ends when its time is up, so the outcome is checked here.
    ASSERT_TRUE(hostnameShown(report)) << QJsonDocument(report).toJson().toStdString();
    // On the indicator: the button may be wider than its text.
    const QJsonObject hostname = reportedObject(report, kHostname);
    ASSERT_TRUE(click(pointOf(hostname.value("topLeft")) + QPoint(8, hostname.value("size").toArray().at(1).toInt() / 2)));
    // OK is clicked only after the report shows the choice as taken; otherwise the dialog could
    // close with the old setting.
    ASSERT_TRUE(waitForReport([](const QJsonObject& state) {
        return reportedObject(state, kHostname).value("checked").toBool();
    }));
    screenshot(QStringLiteral("operator-walk-preferences-gui.png"));
    ASSERT_TRUE(click(pointOf(reportedObject(report, kOk).value("centre"))));
    ASSERT_TRUE(waitForReport([](const QJsonObject& state) { return !state.contains("modal"); }));

    // The navigator names the controller anew, and so do the job control view and the status bar.
    ASSERT_TRUE(waitForReport([&](const QJsonObject& state) {
        // A row that is missing for a moment reads as empty and would differ from the old name, so
        // empty does not count as renamed.
        const QString row = controllerRowText(state);
        return !row.isEmpty() && row != before;
    })) << QJsonDocument(report).toJson().toStdString();
    const QString after = controllerRowText(report);
    // The navigator's new name is the measure for the other two places. Each gets its own wait, as
    // they may follow later, and a failure in one still lets the other be checked and the program
    // be stopped.
    EXPECT_TRUE(waitForReport([&](const QJsonObject& state) {
        return reportedObject(state, kFirmwareInfo).value("text").toString() == after + firmware;
    })) << "status bar: " << reportedObject(report, kFirmwareInfo).value("text").toString().toStdString()
        << ", navigator: " << after.toStdString();
    EXPECT_TRUE(waitForReport([&](const QJsonObject& state) {
        return reportedObject(state, kJobControlName).value("text").toString() == after;
    })) << "job control: " << reportedObject(report, kJobControlName).value("text").toString().toStdString()
        << ", navigator: " << after.toStdString();
    screenshot(QStringLiteral("operator-walk-status-bar.png"));

    EXPECT_TRUE(stopProgram()) << program.readAll().toStdString();
}

} // namespace OperatorWalkEndToEndTest

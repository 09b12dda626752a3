// The real program against the simulator program's demo controller, under
// Xvfb: the tool bar's "Manage scan field correction" opens the wizard with its
// info window, and the first pages show what the controller serves.
#include "support/ProgramProbe.h"

#include <QFile>

namespace {

using ProgramProbe::EndToEndTest;
using ProgramProbe::pointOf;
using ProgramProbe::reportedObject;
using ProgramProbe::runTool;
using ProgramProbe::screenshot;

// Handed to startProgram along with the command line. Each name the test looks up in a report
// stands in this list, so a new lookup needs its name here too.
const QStringList kWizardObjects{"menu_Controller",
                           "action_controllerManageScanfieldCorrection",
                           "FDistortionWizard",
                           "FDistortionWizardInfo",
                           "FIntroPage",
                           "rb_Create",
                           "FOpticalPathPage",
                           "FCorrectionTypePage",
                           "rb_2DflatField",
                           "rb_3D",
                           "FSpecifyParamsPage"};

// An object that is visible but disabled does not count as shown. Neither does an entry without
// these two fields, because a missing JSON value converts to false.
bool shown(const QJsonObject& report, const char* name)
{
    const QJsonObject entry = reportedObject(report, name);
    return entry.value("visible").toBool() && entry.value("enabled").toBool();
}

// A picture of one window. The wizard may have a visual of its own (32 bits),
// whose part of a whole-screen picture X leaves undefined.
QString windowShot(const char* title, const char* name)
{
    // The whole-screen picture is taken only for its file path and then removed. If it stayed, a
    // failing xwd would leave it in place and the size check in the test would pass on the wrong
    // picture.
    const QString file = screenshot(QLatin1String(name));
    QFile::remove(file);
    // The search may print several window ids, and head keeps the first. The command's result is
    // not checked here: on failure no file appears, and QFile reports a size of 0 for it, which
    // fails the caller's check.
    runTool(QStringLiteral("xwd -silent -id $(xdotool search --name '%1' | head -n 1) | /usr/bin/convert xwd:- '%2'")
                .arg(QLatin1String(title), file));
    return file;
}

class WizardEndToEnd : public EndToEndTest
{
protected:
    // Clicks the object's centre once the report shows it.
    void clickObject(const char* name)
    {
        // The wait comes first because the click below needs the centre from the report. A failed
        // assertion leaves only this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE to end
        // the test as well.
        ASSERT_TRUE(waitForReport([name](const QJsonObject& state) {
            return shown(state, name) && reportedObject(state, name).contains("centre");
        })) << name << ": " << QJsonDocument(reportedObject(report, name)).toJson().toStdString();
        ASSERT_TRUE(ProgramProbe::click(pointOf(reportedObject(report, name).value("centre")))) << name;
    }
};

TEST_F(WizardEndToEnd, TheToolBarOpensTheWizardBesideItsInfoAndItsPagesShowTheDemosCorrection)
{
    // The simulator has to run first: the program is told on its command line which controller to
    // use, by the identifier returned here.
    const QString identifier = startSimulator({QStringLiteral("--demo")});
    ASSERT_FALSE(identifier.isEmpty()) << simulator.readAll().toStdString();
    ASSERT_TRUE(startProgram({QStringLiteral("--controller"), identifier}, kWizardObjects));

    // Controller > Manage scan field correction...
    ASSERT_TRUE(waitForReport([](const QJsonObject& state) {
        // The action is only asked to be enabled, not visible, because its menu is still closed.
        // clickObject waits for it to become visible once the click on the menu bar has opened the
        // menu.
        return reportedObject(state, "menu_Controller").contains("barCentre") &&
               reportedObject(state, "action_controllerManageScanfieldCorrection").value("enabled").toBool();
    })) << QJsonDocument(report).toJson().toStdString();
    ASSERT_TRUE(ProgramProbe::click(pointOf(reportedObject(report, "menu_Controller").value("barCentre"))));
    ASSERT_NO_FATAL_FAILURE(clickObject("action_controllerManageScanfieldCorrection"));
    ASSERT_TRUE(waitForReport([](const QJsonObject& state) {
        return shown(state, "FDistortionWizard") && shown(state, "FDistortionWizardInfo") &&
               shown(state, "FIntroPage");
    })) << QJsonDocument(report).toJson().toStdString();
    const QJsonObject wizard = reportedObject(report, "FDistortionWizard");
    EXPECT_EQ(wizard.value("title").toString(), QStringLiteral("Manage Scan Field Correction"));
    EXPECT_EQ(wizard.value("size").toArray(), (QJsonArray{650, 500}));
    // Polled, since both windows can be reported as visible before the info window has its place.
    // With the wizard 650 wide at (100, 50), the info window has to be at (750, 50).
    ASSERT_TRUE(waitForReport([](const QJsonObject& state) {
        const QJsonObject info = reportedObject(state, "FDistortionWizardInfo");
        const QJsonObject wizard = reportedObject(state, "FDistortionWizard");
        return pointOf(info.value("position")) ==
               pointOf(wizard.value("position")) + QPoint(wizard.value("size").toArray().at(0).toInt(), 0);
    })) << QJsonDocument(report).toJson().toStdString();
    const QJsonObject info = reportedObject(report, "FDistortionWizardInfo");
    EXPECT_EQ(info.value("title").toString(), QStringLiteral("Scan Field Correction Info"));
    EXPECT_EQ(info.value("size").toArray(), (QJsonArray{400, 450}));
    EXPECT_GT(QFile(screenshot(QStringLiteral("correction-wizard-intro.png"))).size(), 0);
    EXPECT_GT(QFile(windowShot("Manage Scan Field Correction", "correction-wizard-intro-window.png")).size(), 0);

    // Create: the optical path, then the demo's 2D correction type among the three it supports.
    ASSERT_NO_FATAL_FAILURE(clickObject("rb_Create"));
    // The key goes to whichever window has the focus, not to a named page. Each Return is
    // therefore followed by a wait for the page it leads to; a second one sent too early would act
    // on the old page.
    ASSERT_TRUE(runTool(QStringLiteral("xdotool key Return")));
    ASSERT_TRUE(waitForReport([](const QJsonObject& state) { return shown(state, "FOpticalPathPage"); }));
    ASSERT_TRUE(runTool(QStringLiteral("xdotool key Return")));
    ASSERT_TRUE(waitForReport([](const QJsonObject& state) {
        return shown(state, "FCorrectionTypePage") && reportedObject(state, "rb_2DflatField").value("checked").toBool() &&
               shown(state, "rb_3D");
    })) << QJsonDocument(report).toJson().toStdString();
    EXPECT_GT(QFile(windowShot("Manage Scan Field Correction", "correction-wizard-type-page.png")).size(), 0);
    ASSERT_TRUE(runTool(QStringLiteral("xdotool key Return")));
    // An expectation rather than an assertion, so that the program is still stopped when the last
    // page does not come.
    EXPECT_TRUE(waitForReport([](const QJsonObject& state) { return shown(state, "FSpecifyParamsPage"); }))
        << QJsonDocument(report).toJson().toStdString();

    EXPECT_TRUE(stopProgram()) << program.readAll().toStdString();
}

} // namespace

// The real program under Xvfb against the simulator program's demo controller,
// at the sizes it opens with: the navigator shows a controller's whole name,
// connected, disconnected and unreachable, and the help view shows all its
// tabs.
#include "support/DemoWalk.h"
#include "TestSupport/ScopedEnvironment.h"

#include <QRect>

// Named, so that the helpers stay apart from those of the tests beside it in one unity batch.
namespace WholeTextsEndToEndTesting {

using namespace ProgramProbe;

const QString HelpTabs = QStringLiteral("FHelpWidget/qt_tabwidget_tabbar");

QJsonObject controllerRow(const QJsonObject& state)
{
    const QJsonArray rows = state.value("topRows").toArray();
    return rows.size() == 1 ? rows.at(0).toObject() : QJsonObject();
}

QJsonObject rowNamed(const QJsonObject& state, const QString& text)
{
    for (const QJsonValue& row : state.value("topRows").toArray())
        if (row.toObject().value("text").toString() == text)
            return row.toObject();
    return QJsonObject();
}

bool connected(const QJsonObject& state)
{
    return !state.value("rows").toArray().at(0).toObject().value("children").toArray().isEmpty();
}

// The row's text is not elided: it is no wider than the room its cell leaves it.
::testing::AssertionResult shownWhole(const QJsonObject& row)
{
    if (!row.contains("textRoom"))
        return ::testing::AssertionFailure() << "no controller row";
    const int width = row.value("textWidth").toInt();
    const int room = row.value("textRoom").toInt();
    if (width > room)
        return ::testing::AssertionFailure() << '"' << row.value("text").toString().toStdString() << "\" needs "
                                             << width << " pixels, its cell leaves " << room;
    return ::testing::AssertionSuccess();
}

// Every tab of the reported tab bar lies inside it, clear of its scroll arrows.
bool allTabsInSight(const QJsonObject& bar)
{
    const QRect shown = demoRectOf(bar);
    for (const QJsonValue& value : bar.value("tabs").toArray()) {
        const QRect rect = demoRectOf(value.toObject());
        if (!shown.contains(rect))
            return false;
        for (const QJsonValue& arrow : bar.value("scrollArrows").toArray())
            if (demoRectOf(arrow.toObject()).intersects(rect))
                return false;
    }
    return true;
}

class WholeTextsEndToEnd : public DemoWalkTest
{
protected:
    std::string rowText() const { return QJsonDocument(controllerRow(report)).toJson().toStdString(); }
};

// The demo's controller, connected and then disconnected from the tool bar,
// keeps its whole name in the navigator of the default layout; the state
// column stays beside it.
TEST_F(WholeTextsEndToEnd, TheNavigatorShowsTheControllersWholeNameConnectedAndDisconnected)
{
    ASSERT_NO_FATAL_FAILURE(startConnected({QStringLiteral("action_controllerDisconnect")}));
    ASSERT_TRUE(waitForReport([](const QJsonObject& state) {
        return controllerRow(state).value("text").toString().contains(QLatin1String("(QorSim)"));
    })) << rowText();
    EXPECT_TRUE(shownWhole(controllerRow(report)));
    screenshot(QStringLiteral("whole-texts-navigator-connected.png"));

    ASSERT_TRUE(waitForReport([](const QJsonObject& state) {
        return demoUsable(state, "action_controllerDisconnect") &&
               demoObject(state, "action_controllerDisconnect").contains("centre");
    })) << QJsonDocument(demoObject(report, "action_controllerDisconnect")).toJson().toStdString();
    ASSERT_TRUE(click(pointOf(demoObject(report, "action_controllerDisconnect").value("centre"))));
    ASSERT_TRUE(waitForReport([](const QJsonObject& state) {
        return !connected(state) && controllerRow(state).value("text").toString().endsWith(QLatin1String("(controller)"));
    })) << rowText();
    EXPECT_TRUE(shownWhole(controllerRow(report)));
    screenshot(QStringLiteral("whole-texts-navigator-disconnected.png"));
    EXPECT_TRUE(stopProgram()) << program.readAll().toStdString();
}

// A controller that answers nothing, named on the command line as the run
// script names the demo (at a loopback address no simulator takes), is named
// whole in the first window, which opens at its smallest.
TEST_F(WholeTextsEndToEnd, TheNavigatorShowsAnUnreachableControllersWholeName)
{
    ASSERT_TRUE(startProgram({QStringLiteral("--controller"), QStringLiteral("QOR#127.0.0.254:1611")}));
    const QString name = QStringLiteral("127.0.0.254 (controller)");
    ASSERT_TRUE(waitForReport([&](const QJsonObject& state) {
        return !rowNamed(state, name).isEmpty() && !state.value("messageRows").toArray().isEmpty();
    })) << QJsonDocument(report).toJson().toStdString();
    EXPECT_TRUE(shownWhole(rowNamed(report, name)));
    screenshot(QStringLiteral("whole-texts-navigator-unreachable.png"));
    EXPECT_TRUE(stopProgram()) << program.readAll().toStdString();
}

// Without a controller and without a program that opens folders, the texts say
// what is missing: the controller's status-bar fields show a dash, Explore
// documents names the folder in a box whose text can be copied, and the
// program's own message names the program as its sender.
TEST_F(WholeTextsEndToEnd, WithoutAControllerOrAFileManagerTheTextsSayWhatIsMissing)
{
    const QString folderBox = QStringLiteral("folderNotOpenedBox/qt_msgbox_label");
    {
        // The program gets a path without xdg-open or any other launcher.
        TestSupport::ScopedEnvironment environment;
        environment.set("PATH", home.filePath(QStringLiteral("no-programs")).toStdString());
        ASSERT_TRUE(startProgram({}, {QStringLiteral("lab_firmwareMemory"), QStringLiteral("lab_cpuLoadNone"),
                                      QStringLiteral("menu_File"), folderBox}));
    }
    const QString dash = QStringLiteral("\u2014");
    ASSERT_TRUE(waitForReport([](const QJsonObject& state) {
        return demoShown(state, "lab_cpuLoadNone") && demoObject(state, "menu_File").contains("barCentre");
    })) << QJsonDocument(report).toJson().toStdString();
    EXPECT_TRUE(demoShown(report, "lab_firmwareMemory"));
    EXPECT_EQ(demoObject(report, "lab_firmwareMemory").value("text").toString(), dash);
    EXPECT_EQ(demoObject(report, "lab_cpuLoadNone").value("text").toString(), dash);
    screenshot(QStringLiteral("whole-texts-no-controller.png"));

    ASSERT_TRUE(runMenuEntry("menu_File", QStringLiteral("Explore documents")))
        << QJsonDocument(report).toJson().toStdString();
    // Shown, and on the screen once it has the focus.
    ASSERT_TRUE(waitForReport([&](const QJsonObject& state) {
        return reportedObject(state, folderBox).value("visible").toBool() &&
               state.value("focus").toObject().value("activeWindow").toString() == QLatin1String("QMessageBox");
    })) << QJsonDocument(report).toJson().toStdString();
    const QString shown = reportedObject(report, folderBox).value("text").toString();
    EXPECT_TRUE(shown.startsWith(QStringLiteral("No program to open folders was found."))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(home.path())) << shown.toStdString();
    screenshot(QStringLiteral("whole-texts-explore-documents.png"));
    ASSERT_TRUE(runTool(QStringLiteral("xdotool key Return")));
    // The box says it all: Qt's own warning does not reach the terminal.
    // What it printed before the box may still be on its way.
    program.waitForReadyRead(500);
    const QByteArray printed = program.readAll();
    EXPECT_FALSE(printed.contains("Unable to detect a launcher")) << printed.toStdString();

    const auto failure = [](const QJsonObject& state) {
        for (const QJsonValue& row : state.value("messageRows").toArray())
            if (row.toObject().value("text").toString() == QLatin1String("Operation failed"))
                return row.toObject().value("columns").toArray();
        return QJsonArray();
    };
    ASSERT_TRUE(waitForReport([&](const QJsonObject& state) {
        return !state.contains("modal") && !failure(state).isEmpty();
    })) << QJsonDocument(report).toJson().toStdString();
    EXPECT_EQ(failure(report).at(3).toString(), QStringLiteral("Veltrano"))
        << QJsonDocument(failure(report)).toJson().toStdString();
    screenshot(QStringLiteral("whole-texts-explore-documents-message.png"));
    EXPECT_TRUE(stopProgram()) << program.readAll().toStdString();
}

// The help view opens with every tab of its navigation pane in sight: each
// lies inside the tab bar, and no scroll arrow covers one.
TEST_F(WholeTextsEndToEnd, TheHelpViewShowsAllItsTabs)
{
    ASSERT_NO_FATAL_FAILURE(startConnected({QStringLiteral("menu_Manuals"), HelpTabs}));
    ASSERT_TRUE(runMenuEntry("menu_Manuals", QStringLiteral("Online Manuals")))
        << QJsonDocument(report).toJson().toStdString();
    // The dock takes its size as it is shown: waits for all tabs in sight,
    // which a pane too narrow never reaches.
    waitForReport([](const QJsonObject& state) {
        const QJsonObject bar = reportedObject(state, HelpTabs);
        return bar.value("visible").toBool() && bar.value("tabs").toArray().size() == 4 && allTabsInSight(bar);
    });
    const QJsonObject bar = reportedObject(report, HelpTabs);
    const std::string barText = QJsonDocument(bar).toJson().toStdString();
    const QRect shown = demoRectOf(bar);
    QStringList texts;
    for (const QJsonValue& value : bar.value("tabs").toArray()) {
        const QJsonObject tab = value.toObject();
        const QRect rect = demoRectOf(tab);
        texts << tab.value("text").toString();
        EXPECT_TRUE(shown.contains(rect)) << tab.value("text").toString().toStdString() << "\n" << barText;
        for (const QJsonValue& arrow : bar.value("scrollArrows").toArray())
            EXPECT_FALSE(demoRectOf(arrow.toObject()).intersects(rect))
                << tab.value("text").toString().toStdString() << "\n" << barText;
    }
    EXPECT_EQ(texts, (QStringList{"Contents", "Index", "Bookmarks", "Search"})) << barText;
    screenshot(QStringLiteral("whole-texts-help.png"));
    EXPECT_TRUE(stopProgram()) << program.readAll().toStdString();
}

} // namespace WholeTextsEndToEndTesting

// The real program under Xvfb against the demo controller, served from this
// process: the Create tool bar's buttons follow what the current node can
// take, a paste lands where the node kinds allow it, and a device's
// configuration form labels its check boxes as the controller's form does.
#include "support/InProcessDemo.h"

#include <algorithm>
#include <string>
#include <vector>

// Named, so that the helpers stay apart from those of the tests beside it in one unity batch.
namespace EditingDetailsEndToEndTesting {

using namespace ProgramProbe;

const QString Organizing = QStringLiteral("action_createGroupOrganizing");
const QString Transforming = QStringLiteral("action_createGroupTransforming");
const QString Drawing = QStringLiteral("action_createGroupDrawing");
const QString Active = QStringLiteral("FFiberLaserConfiguration/value_active");
const QString Managed = QStringLiteral("FFiberLaserConfiguration/value_managed");

bool buttonEnabled(const QJsonObject& state, const QString& action)
{
    return reportedObject(state, action).value("buttonEnabled").toBool();
}

bool buttonShown(const QJsonObject& state, const QString& action)
{
    return reportedObject(state, action).contains("buttonEnabled");
}

class EditingDetailsEndToEnd : public InProcessDemoTest
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(startWithDemo({Organizing, Transforming, Drawing, Active, Managed}));
    }

    std::vector<std::string> children(const std::string& path) const
    {
        std::vector<std::string> names = demo->tree().childNames(path);
        names.erase(std::remove(names.begin(), names.end(), std::string()), names.end());
        return names;
    }

    // The names below the path, once the one named is there.
    bool waitForChild(const std::string& path, const std::string& name)
    {
        return waitForReport([&](const QJsonObject&) {
            const std::vector<std::string> names = children(path);
            return std::find(names.begin(), names.end(), name) != names.end();
        });
    }

    std::string namesText(const std::string& path) const
    {
        std::string text;
        for (const std::string& name : children(path))
            text += name + ' ';
        return text;
    }

    bool clickPopupEntry(const QString& start)
    {
        if (!waitForReport([&](const QJsonObject& state) {
                return menuEntry(state.value("popupMenu").toArray(), start).value("enabled").toBool();
            }))
            return false;
        return click(pointOf(menuEntry(report.value("popupMenu").toArray(), start).value("centre")));
    }

    // The navigator selects a pasted node's row once it shows it; the
    // next click waits for that.
    bool rowSelected(const QStringList& path)
    {
        return waitForReport([&](const QJsonObject& state) { return navigatorRow(state, path).value("selected").toBool(); });
    }

    std::string objectsText() const
    {
        return QJsonDocument(report.value("objects").toObject()).toJson().toStdString();
    }
};

// Group and Transform2D have no menu: their buttons are enabled only where a
// node of theirs can be made, and then make one.
TEST_F(EditingDetailsEndToEnd, CreateButtonsAreEnabledOnlyWhereTheyCanMakeANode)
{
    ASSERT_TRUE(waitForReport(
        [](const QJsonObject& state) {
            return buttonShown(state, Organizing) && buttonShown(state, Transforming) &&
                   !state.value("rows").toArray().at(0).toObject().value("children").toArray().isEmpty();
        },
        60000))
        << objectsText();
    // The controller is current: nothing of these can be made in it.
    EXPECT_FALSE(buttonEnabled(report, Organizing)) << objectsText();
    EXPECT_FALSE(buttonEnabled(report, Transforming)) << objectsText();
    screenshot(QStringLiteral("editing-details-create-at-start.png"));

    ASSERT_TRUE(clickRow({QStringLiteral("Jobs"), QStringLiteral("Logo")}));
    ASSERT_TRUE(waitForReport([](const QJsonObject& state) {
        return buttonEnabled(state, Organizing) && buttonEnabled(state, Transforming);
    })) << objectsText();
    ASSERT_TRUE(click(pointOf(reportedObject(report, Transforming).value("centre"))));
    ASSERT_TRUE(waitForReport([&](const QJsonObject&) {
        for (const std::string& name : children("usr.job.Logo")) {
            std::string type;
            QorSim::CSimValue value;
            if (demo->tree().nodeInfo("usr.job.Logo." + name, type, value) && type == "JOB:Transform2D")
                return true;
        }
        return false;
    })) << namesText("usr.job.Logo");

    // A drawing element holds no other nodes.
    ASSERT_TRUE(clickRow({QStringLiteral("Jobs"), QStringLiteral("Logo"), QStringLiteral("Ring")}));
    EXPECT_TRUE(waitForReport([](const QJsonObject& state) {
        return !buttonEnabled(state, Organizing) && !buttonEnabled(state, Transforming) &&
               !buttonEnabled(state, Drawing);
    })) << objectsText();
    screenshot(QStringLiteral("editing-details-create-on-element.png"));
    // The demo describes the new node's type: the program reported nothing about it.
    EXPECT_TRUE(navigatorRow(report, {QStringLiteral("Jobs"), QStringLiteral("Logo"), QStringLiteral("Transform2D")})
                    .contains("centre"))
        << QJsonDocument(report.value("rows").toArray()).toJson().toStdString();
    EXPECT_TRUE(report.value("messageRows").toArray().isEmpty())
        << QJsonDocument(report.value("messageRows").toArray()).toJson().toStdString();
    EXPECT_TRUE(stopProgram()) << program.readAll().toStdString();
}

// A copy pasted onto a node that cannot hold it lands beside it, right after
// it: an element beside an element, a job beside a job; onto a job an element
// goes into it.
TEST_F(EditingDetailsEndToEnd, APasteLandsBesideANodeThatCannotHoldTheCopy)
{
    ASSERT_TRUE(clickRow({QStringLiteral("Jobs"), QStringLiteral("Logo"), QStringLiteral("Ring")}));
    ASSERT_TRUE(xdotool(QStringLiteral("key ctrl+c")));
    ASSERT_TRUE(clickRow({QStringLiteral("Jobs"), QStringLiteral("Logo"), QStringLiteral("Star")}));
    ASSERT_TRUE(xdotool(QStringLiteral("key ctrl+v")));
    ASSERT_TRUE(waitForChild("usr.job.Logo", "Ring_1")) << namesText("usr.job.Logo");
    EXPECT_EQ(children("usr.job.Logo"), (std::vector<std::string>{"Frame", "Ring", "Star", "Ring_1"}));
    EXPECT_TRUE(children("usr.job.Logo.Star").empty()) << namesText("usr.job.Logo.Star");

    ASSERT_TRUE(rowSelected({QStringLiteral("Jobs"), QStringLiteral("Logo"), QStringLiteral("Ring_1")}));

    ASSERT_TRUE(clickRow({QStringLiteral("Jobs"), QStringLiteral("SerialNumber")}));
    ASSERT_TRUE(xdotool(QStringLiteral("key ctrl+v")));
    ASSERT_TRUE(waitForChild("usr.job.SerialNumber", "Ring")) << namesText("usr.job.SerialNumber");
    ASSERT_TRUE(rowSelected({QStringLiteral("Jobs"), QStringLiteral("SerialNumber"), QStringLiteral("Ring")}));

    ASSERT_TRUE(clickRow({QStringLiteral("Jobs"), QStringLiteral("Logo")}));
    ASSERT_TRUE(xdotool(QStringLiteral("key ctrl+c")));
    ASSERT_TRUE(clickRow({QStringLiteral("Jobs"), QStringLiteral("SerialNumber")}));
    ASSERT_TRUE(xdotool(QStringLiteral("key ctrl+v")));
    ASSERT_TRUE(waitForChild("usr.job", "Logo_1")) << namesText("usr.job");
    const std::vector<std::string> jobs = children("usr.job");
    const auto serial = std::find(jobs.begin(), jobs.end(), "SerialNumber");
    ASSERT_NE(serial, jobs.end());
    EXPECT_EQ(*std::next(serial), "Logo_1") << namesText("usr.job");
    EXPECT_TRUE(waitForReport([](const QJsonObject& state) {
        return childTexts(state, {QStringLiteral("Jobs")}).contains(QStringLiteral("Logo_1"));
    }));
    screenshot(QStringLiteral("editing-details-pasted.png"));
    EXPECT_TRUE(stopProgram()) << program.readAll().toStdString();
}

// The laser's configuration form, opened from its row's menu, shows its check
// boxes beside their labels without a text of their own.
TEST_F(EditingDetailsEndToEnd, TheDeviceConfigurationFormLabelsItsCheckBoxes)
{
    ASSERT_TRUE(clickRow({QStringLiteral("Devices"), QStringLiteral("Laser1")}));
    const QPoint row = pointOf(navigatorRow(report, {QStringLiteral("Devices"), QStringLiteral("Laser1")}).value("centre"));
    ASSERT_TRUE(xdotool(QStringLiteral("mousemove --sync %1 %2 click 3").arg(row.x()).arg(row.y())));
    ASSERT_TRUE(clickPopupEntry(QStringLiteral("Show configuration in Node Properties")))
        << QJsonDocument(report.value("popupMenu").toArray()).toJson().toStdString();
    // The submenu lists the open Node Properties view first.
    ASSERT_TRUE(waitForReport([](const QJsonObject& state) {
        return !menuEntry(state.value("popupMenu").toArray(), QStringLiteral("New window")).isEmpty();
    })) << QJsonDocument(report.value("popupMenu").toArray()).toJson().toStdString();
    ASSERT_TRUE(click(pointOf(report.value("popupMenu").toArray().at(0).toObject().value("centre"))));
    ASSERT_TRUE(waitForReport([](const QJsonObject& state) {
        return reportedObject(state, Active).value("visible").toBool() &&
               reportedObject(state, Managed).value("visible").toBool();
    })) << objectsText();
    EXPECT_EQ(reportedObject(report, Active).value("text").toString(), QString()) << objectsText();
    EXPECT_EQ(reportedObject(report, Managed).value("text").toString(), QString()) << objectsText();
    screenshot(QStringLiteral("editing-details-device-configuration.png"));
    EXPECT_TRUE(stopProgram()) << program.readAll().toStdString();
}

} // namespace EditingDetailsEndToEndTesting

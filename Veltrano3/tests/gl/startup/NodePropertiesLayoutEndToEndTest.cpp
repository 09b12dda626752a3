// The real program under Xvfb against the demo controller, served from this
// process: Node Properties a little wider than the default layout's shows each
// demo node's form whole, without scrolling sideways, beside a usable editor
// (only the form shown counts, not the widest page of the view); a layout the
// operator changed comes back as it was left.
#include "support/InProcessDemo.h"

#include <QJsonArray>
#include <QRect>

#include <cmath>

// Named, so that the helpers stay apart from those of the tests beside it in one unity batch.
namespace NodePropertiesLayoutEndToEndTesting {

using namespace ProgramProbe;

const QString Dock = QStringLiteral("DetailViewDock1");
const QString Area = QStringLiteral("NodePropertiesScrollArea");
const QString SideBar = QStringLiteral("NodePropertiesScrollArea/qt_scrollarea_hcontainer");

// A node's row and the fields of its form that must be seen whole.
struct FormCase
{
    QStringList row;
    QStringList fields;
};

const FormCase Forms[] = {
    // From the bottom up, so that the rows unfolded stay in sight.
    {{"Devices", "Laser1"}, {"FFiberLaserParameters/value_Power", "FFiberLaserParameters/value_Frequency"}},
    {{"Pens", "default (systempen)", "Laser1"}, {"FFiberLaserPen/value_Power", "FFiberLaserPen/value_Frequency"}},
    {{"Jobs", "Logo"}, {"FJobEditor/value_description"}},
    {{"Jobs", "Logo", "Ring"}, {"FCircleEditor/value_Radius", "FCircleEditor/unit_Radius"}},
    {{"Jobs", "Lines"}, {"FRawLinesEditor/value_description", "FRawLinesEditor/rawLinesTable"}},
};

const QString Buttons[] = {QStringLiteral("btn_connectCs"), QStringLiteral("btn_disconnectCs")};
const QString MainTabs = QStringLiteral("tw_mainTabWidget/qt_tabwidget_tabbar");

QStringList probedObjects()
{
    QStringList objects{Dock, Area, SideBar, Buttons[0], Buttons[1], MainTabs};
    for (const FormCase& form : Forms)
        objects += form.fields;
    return objects;
}

QRect rectOf(const QJsonObject& entry)
{
    const QJsonArray size = entry.value("size").toArray();
    return QRect(pointOf(entry.value("topLeft")), QSize(size.at(0).toInt(), size.at(1).toInt()));
}

class NodePropertiesLayoutEndToEnd : public InProcessDemoTest
{
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(startWithDemo(probedObjects())); }

    bool dockShown()
    {
        return waitForReport([](const QJsonObject& state) {
            return reportedObject(state, Dock).value("visible").toBool() && editorOf(state).contains("topLeft");
        });
    }

    int dockWidth(const QJsonObject& state) const { return rectOf(reportedObject(state, Dock)).width(); }

    // The dock's width in a report written after everything before it: the
    // probe writes only on a change, which a row's click makes.
    int dockWidthNow(const QString& row)
    {
        return clickOnce({row}) ? dockWidth(report) : -1;
    }

    // Drags the separator right of the dock by `by` pixels (left when negative).
    bool dragSeparator(const QRect& dock, int by)
    {
        const QPoint separator(dock.right() + 3, dock.center().y());
        QString moves = QStringLiteral("mousemove --sync %1 %2 mousedown 1 ").arg(separator.x()).arg(separator.y());
        for (int step = 1; step <= 5; ++step)
            moves += QStringLiteral("sleep 0.05 mousemove --sync %1 %2 ")
                         .arg(separator.x() + by * step / 5)
                         .arg(separator.y());
        return xdotool(moves + QStringLiteral("sleep 0.2 mouseup 1")) &&
               waitForReport([&](const QJsonObject& state) { return std::abs(dockWidth(state) - dock.width() - by) < 8; });
    }

    std::string objectsText() const
    {
        return QJsonDocument(report.value("objects").toObject()).toJson().toStdString();
    }
};

// Each demo form fits a Node Properties dock of 320 pixels: no horizontal
// scroll bar, every field inside the visible width, and the editor beside it
// keeps its own room.
TEST_F(NodePropertiesLayoutEndToEnd, EachDemoFormFitsANarrowDockWhole)
{
    // Once the controller's tree is shown, the window has grown to its bars.
    ASSERT_TRUE(dockShown()) << objectsText();
    ASSERT_GT(dockWidthNow(QStringLiteral("Fonts")), 0) << objectsText();
    // The first width is the maintenance page's, which needs room for its
    // connect button: the dock is brought to 320 from whichever side.
    const QRect dock = rectOf(reportedObject(report, Dock));
    ASSERT_TRUE(dragSeparator(dock, 320 - dock.width())) << objectsText();
    for (const FormCase& form : Forms) {
        SCOPED_TRACE(form.row.join('/').toStdString());
        ASSERT_TRUE(clickRow(form.row)) << QJsonDocument(report.value("rows").toArray()).toJson().toStdString();
        const auto fieldsShown = [&](const QJsonObject& state) {
            for (const QString& field : form.fields)
                if (!reportedObject(state, field).value("visible").toBool())
                    return false;
            return true;
        };
        ASSERT_TRUE(waitForReport(fieldsShown)) << objectsText();
        // The scroll area settles on the form's size after it was loaded.
        EXPECT_TRUE(waitForReport([](const QJsonObject& state) {
            const QJsonObject bar = reportedObject(state, SideBar);
            return bar.contains("visible") && !bar.value("visible").toBool();
        })) << objectsText();
        const QRect area = rectOf(reportedObject(report, Area));
        for (const QString& field : form.fields) {
            const QRect shown = rectOf(reportedObject(report, field));
            EXPECT_GE(shown.left(), area.left()) << field.toStdString() << "\n" << objectsText();
            EXPECT_LE(shown.right(), area.right()) << field.toStdString() << "\n" << objectsText();
        }
        const QRect editor = rectOf(editorOf(report));
        EXPECT_GT(editor.left(), area.right()) << QJsonDocument(editorOf(report)).toJson().toStdString();
        EXPECT_GE(editor.width(), 200) << QJsonDocument(editorOf(report)).toJson().toStdString();
        screenshot(QStringLiteral("node-properties-layout-%1.png").arg(form.row.join('-').remove(' ')));
    }
    EXPECT_TRUE(stopProgram()) << program.readAll().toStdString();
}

// The default layout shows the controller's maintenance page, current at the
// start, whole in the dock's width: both connection buttons inside the
// viewport, the main tab bar too, with the tabs it shows whole and the arrows
// that scroll to the others where it has them.
TEST_F(NodePropertiesLayoutEndToEnd, TheMaintenancePageShowsItsButtonsAndTabTitlesWhole)
{
    ASSERT_TRUE(dockShown()) << objectsText();
    ASSERT_TRUE(waitForReport([](const QJsonObject& state) {
        return reportedObject(state, Buttons[1]).value("visible").toBool() &&
               reportedObject(state, MainTabs).value("visible").toBool();
    })) << objectsText();
    const QRect area = rectOf(reportedObject(report, Area));
    for (const QString& button : Buttons)
        EXPECT_TRUE(area.contains(rectOf(reportedObject(report, button)))) << button.toStdString() << "\n"
                                                                          << objectsText();
    const QJsonObject bar = reportedObject(report, MainTabs);
    const QRect barShown = rectOf(bar);
    EXPECT_TRUE(area.contains(barShown)) << objectsText();
    // A tab partly in sight runs on under the scroll arrows, as in any
    // scrolling tab bar; the arrows lie inside the viewport.
    const QJsonArray arrows = bar.value("scrollArrows").toArray();
    int inSight = 0;
    for (const QJsonValue& tab : bar.value("tabs").toArray()) {
        const QRect shown = rectOf(tab.toObject());
        if (barShown.contains(shown)) {
            ++inSight;
        } else if (barShown.intersects(shown)) {
            EXPECT_FALSE(arrows.isEmpty()) << "cut at the bar's end: "
                                           << tab.toObject().value("text").toString().toStdString();
        }
    }
    EXPECT_GE(inSight, 2) << objectsText();
    for (const QJsonValue& arrow : arrows)
        EXPECT_TRUE(area.contains(rectOf(arrow.toObject()))) << objectsText();
    screenshot(QStringLiteral("node-properties-layout-maintenance-page.png"));
    EXPECT_TRUE(stopProgram()) << program.readAll().toStdString();
}

// A Node Properties dock the operator made wider keeps that width on the next
// start: the default layout is only built when no layout was saved.
TEST_F(NodePropertiesLayoutEndToEnd, AWidenedDockKeepsItsWidthOnTheNextStart)
{
    ASSERT_TRUE(dockShown()) << objectsText();
    ASSERT_GT(dockWidthNow(QStringLiteral("Fonts")), 0) << objectsText();
    const QRect dock = rectOf(reportedObject(report, Dock));
    ASSERT_TRUE(dragSeparator(dock, 80)) << objectsText();
    const int widened = dockWidthNow(QStringLiteral("Devices"));
    ASSERT_GT(widened, dock.width() + 60) << objectsText();
    ASSERT_TRUE(stopProgram()) << program.readAll().toStdString();

    QFile::remove(reportFile);
    const QString identifier =
        QStringLiteral("QOR#%1:%2").arg(QString::fromStdString(controller->address())).arg(controller->discoveryPort());
    ASSERT_TRUE(startProgram({QStringLiteral("--controller"), identifier}, probedObjects()));
    ASSERT_TRUE(dockShown()) << objectsText();
    EXPECT_NEAR(dockWidthNow(QStringLiteral("Fonts")), widened, 4) << objectsText();
    screenshot(QStringLiteral("node-properties-layout-restored.png"));
    EXPECT_TRUE(stopProgram()) << program.readAll().toStdString();
}

} // namespace NodePropertiesLayoutEndToEndTesting

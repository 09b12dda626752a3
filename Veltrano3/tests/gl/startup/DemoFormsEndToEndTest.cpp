// The real program under Xvfb against the demo controller, served from this
// process: every node an operator clicks shows its form in Node Properties
// with the node's values, and edits in a form reach the controller and the
// editor's drawing.
#include "support/InProcessDemo.h"

#include <QFileInfo>
#include <QImage>

#include <cmath>
#include <memory>

// Named, so that the helpers stay apart from those of the tests beside it in one unity batch.
namespace DemoFormsEndToEndTesting {

using namespace ProgramProbe;

// The fields the probe reports, each inside its form.
const QStringList FormFields{
    QStringLiteral("FJobEditor/value_description"),        QStringLiteral("FCircleEditor/value_Radius"),
    QStringLiteral("FCircleEditor/unit_Radius"),           QStringLiteral("FRawLinesEditor/value_description"),
    QStringLiteral("FRawLinesEditor/rawLinesTable"),       QStringLiteral("FFiberLaserParameters/value_Power"),
    QStringLiteral("FFiberLaserParameters/value_Frequency"), QStringLiteral("FFiberLaserPen/value_Power"),
    QStringLiteral("FFiberLaserPen/value_Frequency"),      QStringLiteral("FLineParamPen/value_speed_m"),
    QStringLiteral("CControllerRootNodeWidget"),
    QStringLiteral("action_zoomToAllObjects"),             QStringLiteral("DetailViewDock1"),
    QStringLiteral("CJobRootNodeWidget/lw_Jobs")};

// Pixels that differ between two images of one size.
int differingPixels(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return a.width() * a.height();
    int differing = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                ++differing;
    return differing;
}

class DemoFormsEndToEnd : public InProcessDemoTest
{
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(startWithDemo(FormFields)); }

    // The editor's area of a screenshot, once the mouse left the editor and
    // two shots agree.
    QImage settledEditor(const QString& name)
    {
        const QPoint topLeft = pointOf(editorOf(report).value("topLeft"));
        const QJsonArray size = editorOf(report).value("size").toArray();
        const QRect area(topLeft, QSize(size.at(0).toInt(), size.at(1).toInt()));
        const QPoint outside = topLeft - QPoint(4, 4);
        xdotool(QStringLiteral("mousemove --sync %1 %2").arg(outside.x()).arg(outside.y()));
        QImage shot = QImage(screenshot(name)).copy(area);
        QElapsedTimer settling;
        settling.start();
        for (QImage again; (again = QImage(screenshot(name)).copy(area)) != shot &&
                           settling.elapsed() < TestSupport::WaitBoundMs;) {
            shot = again;
            program.waitForFinished(300);
        }
        return shot;
    }

    // The Node Properties dock's width (0) or height (1).
    static int dockExtent(const QJsonObject& state, int axis)
    {
        return reportedObject(state, QStringLiteral("DetailViewDock1")).value("size").toArray().at(axis).toInt();
    }

    // Every demo form fits a Node Properties dock of 320 pixels whole; a
    // narrower one is widened by dragging its separator to the right, as an
    // operator would. `taller` also drags the separator below the dock row
    // down, for the raw-lines table.
    bool widenNodeProperties(bool taller = false)
    {
        if (!waitForReport([](const QJsonObject& state) {
                return reportedObject(state, QStringLiteral("DetailViewDock1")).value("visible").toBool();
            }))
            return false;
        const QJsonObject dock = reportedObject(report, QStringLiteral("DetailViewDock1"));
        const int width = dock.value("size").toArray().at(0).toInt();
        if (width < 320) {
            const QPoint separator = pointOf(dock.value("topLeft")) +
                                     QPoint(width + 2, dock.value("size").toArray().at(1).toInt() / 2);
            QString moves =
                QStringLiteral("mousemove --sync %1 %2 mousedown 1 ").arg(separator.x()).arg(separator.y());
            for (int step = 1; step <= 5; ++step)
                moves += QStringLiteral("sleep 0.05 mousemove --sync %1 %2 ")
                             .arg(separator.x() + 70 * step)
                             .arg(separator.y());
            if (!xdotool(moves + QStringLiteral("sleep 0.2 mouseup 1")) ||
                !waitForReport([&](const QJsonObject& state) { return dockExtent(state, 0) >= 320; }))
                return false;
        }
        if (!taller)
            return true;
        const int height = dock.value("size").toArray().at(1).toInt();
        const QPoint below = pointOf(dock.value("topLeft")) + QPoint(40, height + 2);
        QString moves = QStringLiteral("mousemove --sync %1 %2 mousedown 1 ").arg(below.x()).arg(below.y());
        for (int step = 1; step <= 5; ++step)
            moves += QStringLiteral("sleep 0.05 mousemove --sync %1 %2 ").arg(below.x()).arg(below.y() + 40 * step);
        return xdotool(moves + QStringLiteral("sleep 0.2 mouseup 1")) &&
               waitForReport([&](const QJsonObject& state) { return dockExtent(state, 1) > height + 100; });
    }

    // Right-clicks the row and clicks the entry of its context menu.
    bool runRowMenu(const QStringList& row, const QString& start)
    {
        const QPoint at = pointOf(navigatorRow(report, row).value("centre"));
        if (!xdotool(QStringLiteral("mousemove --sync %1 %2 click 3").arg(at.x()).arg(at.y())) ||
            !waitForReport([&](const QJsonObject& state) {
                return menuEntry(state.value("popupMenu").toArray(), start).value("enabled").toBool();
            }))
            return false;
        return click(pointOf(menuEntry(report.value("popupMenu").toArray(), start).value("centre")));
    }

    // Types the file's path into the file dialog and accepts it.
    bool chooseFile(const QString& file)
    {
        const auto dialogShown = [](const QJsonObject& state) {
            return state.value("modal").toObject().value("class").toString() == QLatin1String("QFileDialog");
        };
        return waitForReport(dialogShown) && xdotool(QStringLiteral("key ctrl+a")) &&
               xdotool(QStringLiteral("type --delay 20 '%1'").arg(file)) && xdotool(QStringLiteral("key Return")) &&
               waitForReport([&](const QJsonObject& state) { return !dialogShown(state); });
    }

    QString fieldText(const QJsonObject& state, const QString& field) const
    {
        return reportedObject(state, field).value("text").toString();
    }

};

// Each node clicked shows its own form, not the controller's page, and the
// form's fields show the node's values.
TEST_F(DemoFormsEndToEnd, EachNodeShowsItsFormWithTheNodesValues)
{
    const struct
    {
        QStringList row;
        QString field;
        QString text;
    } cases[] = {
        // From the bottom up, so that the rows unfolded stay in sight.
        {{"Devices", "Laser1"}, "FFiberLaserParameters/value_Power", "50.0"},
        {{"Devices", "Laser1"}, "FFiberLaserParameters/value_Frequency", "20000"},
        {{"Pens", "default (systempen)", "Laser1"}, "FFiberLaserPen/value_Power", "50.0"},
        {{"Pens", "default (systempen)", "Laser1"}, "FFiberLaserPen/value_Frequency", "20000"},
        // The line parameters that the correction wizard's "Linepar default pen" shows.
        {{"Pens", "default (systempen)", "linepar"}, "FLineParamPen/value_speed_m", "1000.0"},
        {{"Jobs", "Logo"}, "FJobEditor/value_description", "Ring, star and frame"},
        {{"Jobs", "Logo", "Ring"}, "FCircleEditor/value_Radius", "20.000"},
        {{"Jobs", "Logo", "Ring"}, "FCircleEditor/unit_Radius", "mm"},
        {{"Jobs", "Lines"}, "FRawLinesEditor/value_description", "A square and a dot as raw lines"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row.join('/').toStdString());
        ASSERT_TRUE(clickRow(c.row)) << QJsonDocument(report.value("rows").toArray()).toJson().toStdString();
        EXPECT_TRUE(waitForReport([&](const QJsonObject& state) {
            return reportedObject(state, c.field).value("visible").toBool() && fieldText(state, c.field) == c.text;
        })) << c.field.toStdString() << ": " << fieldText(report, c.field).toStdString() << "\n"
            << QJsonDocument(report.value("objects").toObject()).toJson().toStdString();
        EXPECT_FALSE(reportedObject(report, QStringLiteral("CControllerRootNodeWidget")).value("visible").toBool());
    }
    screenshot(QStringLiteral("demo-forms-each-node.png"));

    // The raw-lines job's table lists its points.
    ASSERT_TRUE(clickRow({"Jobs", "Lines"}));
    EXPECT_TRUE(waitForReport([](const QJsonObject& state) {
        const QJsonObject table = reportedObject(state, QStringLiteral("FRawLinesEditor/rawLinesTable"));
        // The square's five points and the dot.
        return table.value("cells").toArray().size() == 6;
    })) << QJsonDocument(report.value("objects").toObject()).toJson().toStdString();
    screenshot(QStringLiteral("demo-forms-raw-lines.png"));

    EXPECT_TRUE(stopProgram()) << program.readAll().toStdString();
}

// The "Jobs" page lists the jobs and loses one deleted from the navigator's
// context menu while the page is shown.
TEST_F(DemoFormsEndToEnd, TheJobsPageLosesAJobDeletedWhileItIsShown)
{
    const auto listed = [](const QJsonObject& state) {
        QStringList texts;
        const QJsonObject list = reportedObject(state, QStringLiteral("CJobRootNodeWidget/lw_Jobs"));
        for (const QJsonValue& item : list.value("items").toArray())
            texts << item.toObject().value("text").toString();
        return texts;
    };
    ASSERT_TRUE(clickRow({QStringLiteral("Jobs")}));
    ASSERT_TRUE(waitForReport([&](const QJsonObject& state) { return listed(state).contains(QStringLiteral("Grid")); }))
        << listed(report).join(',').toStdString();

    // The jobs unfolded, then the page shown again.
    const QStringList grid{QStringLiteral("Jobs"), QStringLiteral("Grid (view only)")};
    ASSERT_TRUE(clickRow(grid));
    ASSERT_TRUE(clickRow({QStringLiteral("Jobs")}));
    ASSERT_TRUE(runRowMenu(grid, QStringLiteral("Delete job"))) << QJsonDocument(report).toJson().toStdString();
    ASSERT_TRUE(waitForReport([&](const QJsonObject& state) {
        return !childTexts(state, {QStringLiteral("Jobs")}).contains(grid.last());
    })) << QJsonDocument(report.value("rows").toArray()).toJson().toStdString();
    EXPECT_TRUE(waitForReport([&](const QJsonObject& state) {
        return reportedObject(state, QStringLiteral("CJobRootNodeWidget/lw_Jobs")).value("visible").toBool() &&
               !listed(state).contains(QStringLiteral("Grid")) && listed(state).contains(QStringLiteral("Logo"));
    })) << listed(report).join(',').toStdString();
    screenshot(QStringLiteral("demo-forms-jobs-page-after-delete.png"));
    EXPECT_TRUE(stopProgram()) << program.readAll().toStdString();
}

// "Logo" saved to a file, deleted and loaded from the file again is back with
// its three elements and drawn as before.
TEST_F(DemoFormsEndToEnd, ASavedJobDeletedAndLoadedAgainIsBackAndDrawnAsBefore)
{
    const QStringList logo{QStringLiteral("Jobs"), QStringLiteral("Logo")};
    ASSERT_TRUE(showJob(QStringLiteral("Logo"), 3)) << QJsonDocument(report).toJson().toStdString();
    const QImage before = settledEditor(QStringLiteral("demo-forms-logo-before.png"));

    const QString file = home.filePath(QStringLiteral("Logo-saved.jobx"));
    ASSERT_TRUE(clickRow(logo));
    ASSERT_TRUE(runRowMenu(logo, QStringLiteral("Save job as"))) << QJsonDocument(report).toJson().toStdString();
    ASSERT_TRUE(chooseFile(file)) << QJsonDocument(report).toJson().toStdString();
    ASSERT_TRUE(waitForReport([&](const QJsonObject&) { return QFileInfo(file).size() > 100; }))
        << QFileInfo(file).size();

    ASSERT_TRUE(runRowMenu(logo, QStringLiteral("Delete job"))) << QJsonDocument(report).toJson().toStdString();
    ASSERT_TRUE(waitForReport([&](const QJsonObject& state) {
        return !childTexts(state, {QStringLiteral("Jobs")}).contains(QStringLiteral("Logo"));
    })) << QJsonDocument(report.value("rows").toArray()).toJson().toStdString();
    EXPECT_FALSE(demo->tree().exists("usr.job.Logo"));

    ASSERT_TRUE(clickRow({QStringLiteral("Jobs")}));
    ASSERT_TRUE(runRowMenu({QStringLiteral("Jobs")}, QStringLiteral("Load job")))
        << QJsonDocument(report).toJson().toStdString();
    ASSERT_TRUE(chooseFile(file)) << QJsonDocument(report).toJson().toStdString();
    ASSERT_TRUE(waitForReport([&](const QJsonObject& state) {
        return childTexts(state, {QStringLiteral("Jobs")}).contains(QStringLiteral("Logo"));
    })) << QJsonDocument(report.value("rows").toArray()).toJson().toStdString();
    for (const char* element : {"usr.job.Logo.Frame", "usr.job.Logo.Ring", "usr.job.Logo.Star"})
        EXPECT_TRUE(demo->tree().exists(element)) << element;
    EXPECT_NEAR(treeNumber("usr.job.Logo.Ring..Radius"), 20.0, 1e-4);

    ASSERT_TRUE(showJob(QStringLiteral("Logo"), 3)) << QJsonDocument(report).toJson().toStdString();
    const QImage after = settledEditor(QStringLiteral("demo-forms-logo-after.png"));
    ASSERT_EQ(after.size(), before.size());
    // Drawn as before: at most a few pixels differ (none, as a rule).
    EXPECT_LE(differingPixels(before, after), before.width() * before.height() / 1000);

    EXPECT_TRUE(stopProgram()) << program.readAll().toStdString();
}

// A radius typed into the ring's form reaches the controller and the ring is
// drawn anew.
TEST_F(DemoFormsEndToEnd, ARadiusTypedIntoTheRingsFormRedrawsTheRing)
{
    const QString radius = QStringLiteral("FCircleEditor/value_Radius");
    ASSERT_TRUE(showJob(QStringLiteral("Logo"), 3)) << QJsonDocument(report).toJson().toStdString();
    ASSERT_TRUE(clickRow({"Jobs", "Logo", "Ring"}));
    ASSERT_TRUE(waitForReport([&](const QJsonObject& state) {
        return reportedObject(state, radius).value("enabled").toBool() && fieldText(state, radius) == "20.000";
    })) << QJsonDocument(report.value("objects").toObject()).toJson().toStdString();
    ASSERT_TRUE(widenNodeProperties()) << QJsonDocument(report.value("objects").toObject()).toJson().toStdString();
    ASSERT_TRUE(waitForReport([](const QJsonObject& state) { return !editorOf(state).value("animating").toBool(); }));
    const QImage before = settledEditor(QStringLiteral("demo-forms-ring-before.png"));

    ASSERT_TRUE(click(pointOf(reportedObject(report, radius).value("centre"))));
    ASSERT_TRUE(xdotool(QStringLiteral("key ctrl+a type --delay 20 12")));
    ASSERT_TRUE(xdotool(QStringLiteral("key Return")));
    ASSERT_TRUE(waitForReport([&](const QJsonObject&) {
        return std::abs(treeNumber("usr.job.Logo.Ring..Radius") - 12.0) < 1e-4;
    })) << treeNumber("usr.job.Logo.Ring..Radius");
    QImage after;
    EXPECT_TRUE(waitForReport([&](const QJsonObject&) {
        after = settledEditor(QStringLiteral("demo-forms-ring-after.png"));
        return differingPixels(before, after) > 0;
    }));
    EXPECT_TRUE(waitForReport([&](const QJsonObject& state) { return fieldText(state, radius) == "12.000"; }))
        << fieldText(report, radius).toStdString();

    EXPECT_TRUE(stopProgram()) << program.readAll().toStdString();
}

// In the raw-lines job's form a point's edited X moves the drawn line, and
// undo puts it back.
TEST_F(DemoFormsEndToEnd, AnEditedRawLinesCellMovesTheLineAndUndoPutsItBack)
{
    const QString table = QStringLiteral("FRawLinesEditor/rawLinesTable");
    const auto linesData = [this] {
        std::string type;
        QorSim::CSimValue value;
        demo->tree().nodeInfo("usr.job.Lines..data", type, value);
        return value.bytes;
    };
    const auto cell = [&](const QJsonObject& state, int row, int column) {
        return reportedObject(state, table).value("cells").toArray().at(row).toArray().at(column).toObject();
    };
    ASSERT_TRUE(clickRow({"Jobs", "Lines"}));
    ASSERT_TRUE(waitForReport([&](const QJsonObject& state) {
        return editorOf(state).contains("topLeft") && !cell(state, 0, 3).value("text").toString().isEmpty();
    })) << QJsonDocument(report.value("objects").toObject()).toJson().toStdString();
    ASSERT_TRUE(widenNodeProperties(true)) << QJsonDocument(report.value("objects").toObject()).toJson().toStdString();
    ASSERT_TRUE(waitForReport([](const QJsonObject& state) { return !editorOf(state).value("animating").toBool(); }));
    const std::vector<uint8_t> original = linesData();
    const double x = cell(report, 0, 3).value("text").toString().toDouble();
    const QImage before = settledEditor(QStringLiteral("demo-forms-lines-before.png"));

    const QPoint at = pointOf(cell(report, 0, 3).value("centre"));
    ASSERT_TRUE(xdotool(QStringLiteral("mousemove --sync %1 %2 click --repeat 2 1").arg(at.x()).arg(at.y())));
    ASSERT_TRUE(xdotool(QStringLiteral("key ctrl+a type --delay 20 %1").arg(x + 5.0)));
    ASSERT_TRUE(xdotool(QStringLiteral("key Return")));
    ASSERT_TRUE(waitForReport([&](const QJsonObject&) { return linesData() != original; }));
    EXPECT_TRUE(waitForReport([&](const QJsonObject&) {
        return differingPixels(before, settledEditor(QStringLiteral("demo-forms-lines-edited.png"))) > 0;
    }));

    // Return opened the next row's cell: Escape leaves it unchanged, then the program's undo.
    ASSERT_TRUE(xdotool(QStringLiteral("key Escape")));
    ASSERT_TRUE(xdotool(QStringLiteral("key ctrl+z")));
    EXPECT_TRUE(waitForReport([&](const QJsonObject&) { return linesData() == original; }));
    EXPECT_TRUE(waitForReport([&](const QJsonObject&) {
        return differingPixels(before, settledEditor(QStringLiteral("demo-forms-lines-undone.png"))) <=
               before.width() * before.height() / 1000;
    }));

    EXPECT_TRUE(stopProgram()) << program.readAll().toStdString();
}

} // namespace DemoFormsEndToEndTesting

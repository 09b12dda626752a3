// The real program against the simulator program's demo controller, under
// Xvfb: the correction wizard's 3D road through the preliminary focus, the
// pincushion, the 2D and 3D focus and the Z-mapping pages to the save page,
// and the "2,5D" road, whose 2D focus page derives the Z mapping; each page
// shows the demo's values in its table, text and chart. The "Load" road
// loads a saved correction, and Escape afterwards keeps the controller.
#include "support/DemoWalk.h"

#include "QorSim/CorrectionFixture.h"
#include "QorSim/DemoController.h"
#include "QorSim/DemoCorrection.h"
#include "QorSim/NodeTree.h"

#include <QFile>
#include <QColor>
#include <QImage>

#include <utility>

// Named: the unity build joins this file with others of the folder.
namespace DemoCorrection3DWalk {

using namespace ProgramProbe;

const QStringList kObjects{"menu_Controller",
                           "FCloseWizardQuestion",
                           kWizardNext,
                           kWizardFinish,
                           "rb_Create",
                           "rb_3D",
                           "rb_3DflatField",
                           "FOpticalPathPage",
                           "FSpecifyParamsPage",
                           "CInitFocusPage",
                           "CInitFocusMeasurePage",
                           "CInitFocusMeasurePage/btn_calc",
                           "CInitFocusMeasurePage/lbl_status",
                           "FExec2DTestmarkPage",
                           "C2DTestmarkMeasurePage",
                           "C2DTestmarkMeasurePage/tableView",
                           "C2DTestmarkMeasurePage/btn_calc",
                           "C2DTestmarkMeasurePage/btn_load",
                           "C2DTestmarkMeasurePage/te_status",
                           "CFocus2DTestmark",
                           "CFocus2DMeasurePage",
                           "CFocus2DMeasurePage/tableView",
                           "CFocus2DMeasurePage/ChartWidget",
                           "CFocus2DMeasurePage/btn_calc",
                           "CExec3DFocusTestmarkPage",
                           "C3DFocusTestmarkMeasurePage",
                           "C3DFocusTestmarkMeasurePage/tableView",
                           "C3DFocusTestmarkMeasurePage/ChartWidget",
                           "C3DFocusTestmarkMeasurePage/btn_calc",
                           "C3DFocusTestmarkMeasurePage/lab_calcStatus",
                           "CZMappingPage",
                           "CZMappingPage/tableView",
                           "CZMappingPage/ChartWidget",
                           "CZMappingPage/btn_apply",
                           "CZMappingPage/le_status",
                           "FSaveCorrectionPage",
                           "rb_LoadFromFile",
                           "menu_File",
                           "FScanfieldCorrectionViewer",
                           "pbn_exportToCSV"};

// The demo's focus text of a road's measuring page, as its firmware holds it.
std::string demoFocusText(const char* variable)
{
    QorSim::CNodeTree tree;
    QorSim::CDemoController::loadTree(tree);
    std::string type;
    QorSim::CSimValue value;
    tree.nodeInfo(variable, type, value);
    return value.text;
}

// The "[Length]" entries of a focus or mapping text, in order, as the tables show them.
QStringList lengthsOf(const std::string& text)
{
    QStringList lengths;
    bool inLengths = false;
    for (const QString& line : QString::fromStdString(text).split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1Char('[')))
            inLengths = line == QLatin1String("[Length]");
        else if (inLengths && line.contains(QLatin1Char('=')))
            lengths << line.section(QLatin1Char('='), 1).trimmed();
    }
    return lengths;
}

QStringList column(const QList<QStringList>& rows, int at)
{
    QStringList cells;
    for (const QStringList& row : rows)
        cells << row.value(at);
    return cells;
}

class DemoCorrection3DEndToEnd : public DemoWalkTest
{
protected:
    QString messages() const
    {
        return readText(home.filePath(QStringLiteral("Documents/Quorvale/Veltrano/Log/message.log")));
    }

    // Without a window manager nothing keeps the wizard above the main
    // window, which a page change may raise: a click into a page raises the
    // wizard first, as a user's window manager would show it.
    void raiseWizard() { xdotool(QStringLiteral("search --name '^Manage Scan Field Correction$' windowraise")); }

    bool clickObject(const char* name)
    {
        raiseWizard();
        return DemoWalkTest::clickObject(name);
    }

    // The wizard open on its intro page, Create chosen, on to the type page.
    ::testing::AssertionResult openToTheTypePage(const char* typeButton)
    {
        if (!runMenuEntry("menu_Controller", QStringLiteral("Manage scan field correction")))
            return ::testing::AssertionFailure() << "no wizard";
        if (!clickObject("rb_Create"))
            return ::testing::AssertionFailure() << "no Create";
        ::testing::AssertionResult step = nextUntil("FOpticalPathPage");
        if (!step)
            return step;
        step = nextUntil(typeButton);
        if (!step)
            return step;
        // A click while the page still settles may miss: clicked until checked.
        QElapsedTimer choosing;
        choosing.start();
        do {
            // On its indicator: a radio button takes clicks on its indicator and text only.
            if (!waitForReport([typeButton](const QJsonObject& state) { return demoUsable(state, typeButton); }))
                return ::testing::AssertionFailure() << "no " << typeButton;
            const QRect area = demoRectOf(demoObject(report, typeButton));
            raiseWizard();
            click(QPoint(area.left() + 8, area.center().y()));
        } while (!waitForReport([typeButton](const QJsonObject& state) {
                     return demoObject(state, typeButton).value("checked").toBool();
                 }, 3000) &&
                 choosing.elapsed() < TestSupport::WaitBoundMs);
        if (!demoObject(report, typeButton).value("checked").toBool())
            return ::testing::AssertionFailure() << typeButton << " stays unchecked: "
                                                 << QJsonDocument(demoObject(report, typeButton)).toJson().toStdString()
                                                 << screenshot(QStringLiteral("failed-type.png")).toStdString();
        return nextUntil("FSpecifyParamsPage");
    }

    // Next, once usable, until the page `page` shows; a picture of it as `shot`.
    ::testing::AssertionResult toPage(const char* page, const QString& shot)
    {
        ::testing::AssertionResult step = nextUntil(page);
        screenshot(step ? shot : QStringLiteral("failed-") + shot);
        return step;
    }

    // Clicks the table's cell and types the value into its editor.
    ::testing::AssertionResult enterCell(const char* table, int row, int column, const QString& value)
    {
        const auto cell = [&](const QJsonObject& state) {
            return demoObject(state, table).value("cells").toArray().at(row).toArray().at(column).toObject();
        };
        if (!waitForReport([&](const QJsonObject& state) { return cell(state).contains("centre"); }))
            return ::testing::AssertionFailure() << "no cell " << row << "," << column << " in " << table;
        raiseWizard();
        if (!click(pointOf(cell(report).value("centre"))) || !xdotool(QStringLiteral("key ctrl+a")) ||
            !xdotool(QStringLiteral("type --delay 20 '%1'").arg(value)) || !xdotool(QStringLiteral("key Return")))
            return ::testing::AssertionFailure() << "xdotool failed";
        if (!waitForReport([&](const QJsonObject& state) { return cell(state).value("text").toString().toDouble() ==
                                                                      value.toDouble(); }))
            return ::testing::AssertionFailure()
                   << "the cell shows " << cell(report).value("text").toString().toStdString() << ", not "
                   << value.toStdString();
        return ::testing::AssertionSuccess();
    }

    // The measured angles typed into a focus table's second column, one per row.
    ::testing::AssertionResult enterAngles(const char* table, const QStringList& angles)
    {
        for (int row = 0; row < angles.size(); ++row) {
            ::testing::AssertionResult entered = enterCell(table, row, 1, angles.at(row));
            if (!entered)
                return entered;
        }
        return ::testing::AssertionSuccess();
    }

    // The chart shows the measured points: its red marks.
    ::testing::AssertionResult chartDrawn(const char* chart, const QString& shot)
    {
        raiseWizard();
        const QRect area = demoRectOf(demoObject(report, chart));
        if (area.width() < 20 || area.height() < 20)
            return ::testing::AssertionFailure() << chart << " is not shown";
        int marks = 0;
        QElapsedTimer drawing;
        drawing.start();
        do {
            const QImage picture(screenshot(shot));
            marks = 0;
            for (int y = area.top(); y <= area.bottom(); ++y)
                for (int x = area.left(); x <= area.right(); ++x) {
                    const QColor colour = picture.pixelColor(x, y);
                    marks += colour.red() > 180 && colour.green() < 90 && colour.blue() < 90;
                }
        } while (marks < 8 && drawing.elapsed() < TestSupport::WaitBoundMs && program.waitForFinished(200) == false &&
                 program.state() == QProcess::Running);
        if (marks < 8)
            return ::testing::AssertionFailure() << chart << " shows " << marks << " red pixels";
        return ::testing::AssertionSuccess();
    }

    // The pages both roads share from the head page to the 2D focus page: the
    // preliminary focus calculated, the pincushion table's values calculated.
    void walkToTheFocusPages(const QString& road)
    {
        ASSERT_TRUE(toPage("CInitFocusPage", QStringLiteral("demo-%1-init-focus.png").arg(road)));
        ASSERT_TRUE(toPage("CInitFocusMeasurePage", QStringLiteral("demo-%1-init-focus-measure.png").arg(road)));
        ASSERT_TRUE(clickObject("CInitFocusMeasurePage/btn_calc"));
        ASSERT_TRUE(waitForReport([](const QJsonObject& state) { return demoUsable(state, kWizardNext); }));

        ASSERT_TRUE(toPage("FExec2DTestmarkPage", QStringLiteral("demo-%1-testmark.png").arg(road)));
        // The pincushion page: the controller's measured squares, calculated.
        ASSERT_TRUE(toPage("C2DTestmarkMeasurePage", QStringLiteral("demo-%1-pincushion.png").arg(road)));
        ASSERT_TRUE(waitForReport([](const QJsonObject& state) {
            return !demoObject(state, "C2DTestmarkMeasurePage/tableView").value("cells").toArray().isEmpty();
        }));
        const QList<QStringList> squares = cellTexts(demoObject(report, "C2DTestmarkMeasurePage/tableView"));
        EXPECT_FALSE(squares.isEmpty());
        if (road == QLatin1String("3d")) {
            // A damaged table is refused with its line and value; the table stays as it was.
            const QString damaged = home.filePath(QStringLiteral("damaged.ptv"));
            QFile file(damaged);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("[PincushionTestmarkTable]\n+X1=banana\n+Y1=-99999999\n-X1=1e308\n+H1=\n");
            file.close();
            ASSERT_TRUE(clickObject("C2DTestmarkMeasurePage/btn_load"));
            ASSERT_TRUE(chooseFile(damaged));
            EXPECT_TRUE(waitForReport([this](const QJsonObject&) {
                return messages().contains(QStringLiteral("Line 2 gives +X1 the value &quot;banana&quot;, which is not "
                                                          "a number."));
            })) << messages().toStdString();
            EXPECT_EQ(cellTexts(demoObject(report, "C2DTestmarkMeasurePage/tableView")), squares);
            screenshot(QStringLiteral("demo-3d-pincushion-damaged-table.png"));
        }
        ASSERT_TRUE(clickObject("C2DTestmarkMeasurePage/btn_calc"));
        EXPECT_TRUE(waitForReport([](const QJsonObject& state) {
            return demoObject(state, "C2DTestmarkMeasurePage/te_status")
                       .value("text")
                       .toString()
                       .contains(QLatin1String("X Galvo Offset 0.2 < 1"));
        })) << demoObject(report, "C2DTestmarkMeasurePage/te_status").value("text").toString().toStdString();
        screenshot(QStringLiteral("demo-%1-pincushion-calculated.png").arg(road));

        ASSERT_TRUE(toPage("CFocus2DTestmark", QStringLiteral("demo-%1-focus-testmark.png").arg(road)));
        ASSERT_TRUE(toPage("CFocus2DMeasurePage", QStringLiteral("demo-%1-focus-2d.png").arg(road)));
        // The lengths of the demo's 2D focus circles.
        EXPECT_TRUE(waitForReport([](const QJsonObject& state) {
            return column(cellTexts(demoObject(state, "CFocus2DMeasurePage/tableView")), 0) ==
                   lengthsOf(demoFocusText("dev.dist_xy.m_zmd.zmp_text"));
        })) << QJsonDocument(demoObject(report, "CFocus2DMeasurePage/tableView")).toJson().toStdString();
    }

    // The Z-mapping page shows the mapping the demo derived from the angles; Apply takes it over.
    void checkTheZMapping(const char* focusVariable, const QStringList& angles, const QString& road)
    {
        ASSERT_TRUE(toPage("CZMappingPage", QStringLiteral("demo-%1-z-mapping.png").arg(road)));
        // The firmware's mapping of the demo's focus text with the angles measured.
        const std::string focus = demoFocusText(focusVariable);
        std::string measured = focus.substr(0, focus.find("[Angle]")) + "[Angle]\n";
        for (int i = 0; i < angles.size(); ++i)
            measured += QStringLiteral("%1=%2\n").arg(i + 1).arg(angles.at(i)).toStdString();
        const std::string mapping = QorSim::zMappingFromFocusText(measured);
        QStringList translators;
        bool inTranslators = false;
        for (const QString& line : QString::fromStdString(mapping).split(QLatin1Char('\n'))) {
            if (line.startsWith(QLatin1Char('[')))
                inTranslators = line == QLatin1String("[Translator]");
            else if (inTranslators && line.contains(QLatin1Char('=')))
                translators << line.section(QLatin1Char('='), 1).trimmed();
        }
        ASSERT_FALSE(translators.isEmpty()) << mapping;
        EXPECT_TRUE(waitForReport([&](const QJsonObject& state) {
            const QList<QStringList> rows = cellTexts(demoObject(state, "CZMappingPage/tableView"));
            return column(rows, 0) == lengthsOf(mapping) && column(rows, 1) == translators;
        })) << mapping << QJsonDocument(demoObject(report, "CZMappingPage/tableView")).toJson().toStdString();
        EXPECT_TRUE(chartDrawn("CZMappingPage/ChartWidget", QStringLiteral("demo-%1-z-mapping-chart.png").arg(road)));
        ASSERT_TRUE(clickObject("CZMappingPage/btn_apply"));
        EXPECT_TRUE(waitForReport([](const QJsonObject& state) {
            return demoObject(state, "CZMappingPage/le_status").value("text").toString() ==
                   QLatin1String(QorSim::kZMappingApplyDone);
        })) << demoObject(report, "CZMappingPage/le_status").value("text").toString().toStdString();
        ASSERT_TRUE(toPage("FSaveCorrectionPage", QStringLiteral("demo-%1-save.png").arg(road)));
    }
};

// The 3D road: the 3D focus page shows the demo's planes; the angles
// measured there make the Z mapping the next page shows.
TEST_F(DemoCorrection3DEndToEnd, TheThreeDRoadRunsThroughTheFocusAndZMappingPagesWithTheDemosValues)
{
    ASSERT_NO_FATAL_FAILURE(startConnected(kObjects));
    ASSERT_TRUE(openToTheTypePage("rb_3D")) << QJsonDocument(report).toJson().toStdString();
    ASSERT_NO_FATAL_FAILURE(walkToTheFocusPages(QStringLiteral("3d")));

    ASSERT_TRUE(toPage("CExec3DFocusTestmarkPage", QStringLiteral("demo-3d-focus-3d-testmark.png")));
    ASSERT_TRUE(toPage("C3DFocusTestmarkMeasurePage", QStringLiteral("demo-3d-focus-3d.png")));
    const char* const table = "C3DFocusTestmarkMeasurePage/tableView";
    const QStringList planes = lengthsOf(demoFocusText("dev.dist_xy.m_zmd.zmv_text"));
    ASSERT_GE(planes.size(), 3);
    ASSERT_TRUE(waitForReport([&](const QJsonObject& state) {
        return column(cellTexts(demoObject(state, table)), 0) == planes;
    })) << QJsonDocument(demoObject(report, table)).toJson().toStdString();
    QStringList angles;
    for (int i = 0; i < planes.size(); ++i)
        angles << QString::number(30 + 45 * i);
    ASSERT_TRUE(enterAngles(table, angles));
    ASSERT_TRUE(clickObject("C3DFocusTestmarkMeasurePage/btn_calc"));
    EXPECT_TRUE(waitForReport([](const QJsonObject& state) {
        return demoObject(state, "C3DFocusTestmarkMeasurePage/lab_calcStatus").value("text").toString() ==
               QLatin1String(QorSim::kZMappingStatusDone);
    })) << demoObject(report, "C3DFocusTestmarkMeasurePage/lab_calcStatus").value("text").toString().toStdString();
    EXPECT_TRUE(chartDrawn("C3DFocusTestmarkMeasurePage/ChartWidget", QStringLiteral("demo-3d-focus-3d-chart.png")));

    ASSERT_NO_FATAL_FAILURE(checkTheZMapping("dev.dist_xy.m_zmd.zmv_text", angles, QStringLiteral("3d")));
    // Stopped with the wizard and its charts open.
    EXPECT_TRUE(stopProgram()) << program.readAll().toStdString();
    EXPECT_EQ(crashDumps(), QStringList());
}

// The "2,5D" road: its 2D focus page derives the Z mapping from the angles measured there.
TEST_F(DemoCorrection3DEndToEnd, TheTwoAndAHalfDRoadDerivesItsZMappingFromTheTwoDFocusPage)
{
    ASSERT_NO_FATAL_FAILURE(startConnected(kObjects));
    ASSERT_TRUE(openToTheTypePage("rb_3DflatField")) << QJsonDocument(report).toJson().toStdString();
    ASSERT_NO_FATAL_FAILURE(walkToTheFocusPages(QStringLiteral("25d")));

    const char* const table = "CFocus2DMeasurePage/tableView";
    const int circles = cellTexts(demoObject(report, table)).size();
    ASSERT_GE(circles, 3);
    QStringList angles;
    for (int i = 0; i < circles; ++i)
        angles << QString::number(20 + 40 * i);
    ASSERT_TRUE(enterAngles(table, angles));
    ASSERT_TRUE(clickObject("CFocus2DMeasurePage/btn_calc"));
    // The demo calculates briefly; the next page shows what it derived.
    ASSERT_TRUE(waitForReport([](const QJsonObject& state) { return demoUsable(state, kWizardNext); }));
    EXPECT_TRUE(chartDrawn("CFocus2DMeasurePage/ChartWidget", QStringLiteral("demo-25d-focus-2d-chart.png")));

    ASSERT_NO_FATAL_FAILURE(checkTheZMapping("dev.dist_xy.m_zmd.zmp_text", angles, QStringLiteral("25d")));
    // Stopped with the wizard and its charts open.
    EXPECT_TRUE(stopProgram()) << program.readAll().toStdString();
    EXPECT_EQ(crashDumps(), QStringList());
}

// The "Load" road reads a saved correction into the controller; Escape on
// the save page closes the wizard, and the controller stays connected: its
// viewer shows the loaded correction's grid.
TEST_F(DemoCorrection3DEndToEnd, TheLoadRoadLoadsACorrectionAndEscapeKeepsTheController)
{
    // A correction as the demo saves it, of a lens measured 8 % too large outside.
    QorSim::CNodeTree tree;
    QorSim::CDemoController::loadTree(tree);
    tree.setValue("dev.dist_xy.x_ext1", QorSim::CSimValue::real32(108.0f));
    QorSim::CDemoCorrection::setTables(tree, QorSim::CDemoCorrection::measuredStrength(tree));
    const QString file = home.filePath(QStringLiteral("measured.dstx"));
    {
        QFile saved(file);
        ASSERT_TRUE(saved.open(QIODevice::WriteOnly));
        saved.write(QByteArray::fromStdString(QorSim::CDemoCorrection::dumpXml(tree)));
    }
    QList<qint64> expectedRow;
    for (int x = 0; x < QorSim::CDemoCorrection::kSamples; ++x)
        expectedRow << QorSim::CDemoCorrection::gridValue(tree, x, 0, 0, 0);

    // The same correction with its tables under a node this controller lacks.
    QByteArray renamedText = QByteArray::fromStdString(QorSim::CDemoCorrection::dumpXml(tree));
    ASSERT_TRUE(renamedText.contains("<node name=\"dev.dist_xy.tbl\">"));
    renamedText.replace("<node name=\"dev.dist_xy.tbl\">", "<node name=\"dev.dist_xy.tblX\">");
    const QString renamed = home.filePath(QStringLiteral("renamed.dstx"));
    const QString viewerExport = home.filePath(QStringLiteral("exported.dst"));
    const QString notes = home.filePath(QStringLiteral("notes.txt"));
    for (const auto& [path, content] : {std::pair<QString, QByteArray>{renamed, renamedText},
                                        {viewerExport, QByteArray("\"mode\" Value=\"Correction 65x65\"\n")},
                                        {notes, QByteArray("notes\n")}}) {
        QFile written(path);
        ASSERT_TRUE(written.open(QIODevice::WriteOnly));
        written.write(content);
    }

    ASSERT_NO_FATAL_FAILURE(startConnected(kObjects));
    // File > Load file: the viewer's .dst export and a kind it does not open are refused with their reasons.
    const struct
    {
        QString file;
        QString logged;
    } refused[] = {
        {viewerExport, QStringLiteral("<MESSAGE Name=\"VT_DeprecatedFileFormat\"")},
        {notes, QStringLiteral("Load file opens only Job files (*.jobx), Pen files (*.penx)")},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.file.toStdString());
        ASSERT_TRUE(runMenuEntry("menu_File", QStringLiteral("Load file")))
            << QJsonDocument(report).toJson().toStdString();
        ASSERT_TRUE(chooseFile(c.file));
        EXPECT_TRUE(waitForReport([&](const QJsonObject&) { return messages().contains(c.logged); }))
            << messages().toStdString();
    }

    ASSERT_TRUE(runMenuEntry("menu_Controller", QStringLiteral("Manage scan field correction")));
    ASSERT_TRUE(clickObject("rb_LoadFromFile"));
    // A correction naming a node the controller lacks is refused whole, and the wizard stays on its intro page.
    ASSERT_TRUE(clickObject(kWizardNext));
    ASSERT_TRUE(chooseFile(renamed));
    EXPECT_TRUE(waitForReport([this](const QJsonObject&) {
        return messages().contains(QStringLiteral("dev.dist_xy.tblX.")) &&
               messages().contains(QStringLiteral("which this controller does not have."));
    })) << messages().toStdString();
    program.waitForFinished(1000);
    ASSERT_TRUE(waitForReport([](const QJsonObject& state) { return demoUsable(state, "rb_LoadFromFile"); }));
    EXPECT_FALSE(demoShown(report, "FSaveCorrectionPage"));
    screenshot(QStringLiteral("demo-load-refused-intro.png"));

    ASSERT_TRUE(clickObject(kWizardNext));
    ASSERT_TRUE(chooseFile(file));
    ASSERT_TRUE(waitForReport([](const QJsonObject& state) { return demoShown(state, "FSaveCorrectionPage"); }))
        << QJsonDocument(report).toJson().toStdString();
    screenshot(QStringLiteral("demo-load-save-page.png"));
    // Past the intro page the wizard asks before it closes.
    ASSERT_TRUE(xdotool(QStringLiteral("key Escape")));
    ASSERT_TRUE(waitForReport([](const QJsonObject& state) { return demoShown(state, "FCloseWizardQuestion"); }))
        << QJsonDocument(report).toJson().toStdString();
    screenshot(QStringLiteral("demo-close-wizard-question.png"));
    ASSERT_TRUE(xdotool(QStringLiteral("key y")));
    ASSERT_TRUE(waitForReport([](const QJsonObject& state) { return !demoShown(state, "FSaveCorrectionPage"); }));

    ASSERT_TRUE(runMenuEntry("menu_Controller", QStringLiteral("View scan field correction")))
        << QJsonDocument(report).toJson().toStdString();
    ASSERT_TRUE(waitForReport([](const QJsonObject& state) { return demoUsable(state, "pbn_exportToCSV"); }))
        << QJsonDocument(report).toJson().toStdString() << simulator.readAll().toStdString();
    const QString csv = home.filePath(QStringLiteral("loaded-grid.csv"));
    ASSERT_TRUE(clickObject("pbn_exportToCSV"));
    ASSERT_TRUE(chooseFile(csv));
    QString exported;
    QElapsedTimer waited;
    waited.start();
    while (!(exported = readText(csv)).contains(QLatin1String("AY:")) && waited.elapsed() < TestSupport::WaitBoundMs)
        program.waitForFinished(100);
    const QStringList lines = exported.split(QLatin1Char('\n'));
    const int table = lines.indexOf(QStringLiteral("AX:"));
    ASSERT_GE(table, 0) << exported.left(300).toStdString();
    QList<qint64> row;
    for (const QString& part : lines.value(table + 1).split(QLatin1Char(';'), Qt::SkipEmptyParts))
        if (!part.trimmed().isEmpty())
            row << part.trimmed().toLongLong();
    EXPECT_EQ(row, expectedRow);
    ASSERT_TRUE(xdotool(QStringLiteral("key Escape")));
    EXPECT_TRUE(stopProgram()) << program.readAll().toStdString();
    EXPECT_EQ(crashDumps(), QStringList());
}

} // namespace DemoCorrection3DWalk

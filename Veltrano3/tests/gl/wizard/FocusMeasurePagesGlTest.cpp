// The focus measurement pages of the 2,5D and 3D roads against a simulated
// controller on a real X server: the angle tables, their drawings and charts,
// and the controller's Z-mapping calculation.
#include "gl/wizard/ChartProbe.h"
#include "support/PaintedPixels.h"
#include "wizard/WizardSetup.h"

#include "QorSim/CorrectionFixture.h"
#include "TestSupport/ModalAnswer.h"
#include "Veltrano3/wizard/Focus2DMeasureGraphic.h"
#include "Veltrano3/wizard/Focus2DMeasureTableModel.h"
#include "Veltrano3/wizard/Focus3DMeasureGraphic.h"
#include "TLV_CAL/nodes/VariableNode.h"

#include <QApplication>
#include <QFont>
#include <QTableView>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using WizardSteps::createUpTo;
using WizardSteps::enterCell;
using WizardSteps::widget;

const std::string kTestmark3DJob = "usr.job.SpecialJob.Testmark3D";
const std::string kZmp = "dev.dist_xy.m_zmd.zmp_text";
const std::string kZmv = "dev.dist_xy.m_zmd.zmv_text";

QorSim::CCorrectionFeatures noRestart()
{
    QorSim::CCorrectionFeatures features;
    features.modeChangeWithoutRestart = true;
    return features;
}

// A focus text as the model writes it: the default bounds, lengths and angles.
std::string focusText(const std::vector<double>& lengths, const std::vector<double>& angles)
{
    std::string text = "[Common]\nCount=" + std::to_string(lengths.size()) + "\nZmin=-100\nZmax=100\n\n[Length]\n";
    char line[64];
    for (size_t i = 0; i < lengths.size(); ++i) {
        std::snprintf(line, sizeof line, "%zu=%.3f\n", i + 1, lengths[i]);
        text += line;
    }
    text += "\n[Angle]\n";
    for (size_t i = 0; i < angles.size(); ++i) {
        std::snprintf(line, sizeof line, "%zu=%.3f\n", i + 1, angles[i]);
        text += line;
    }
    return text;
}

// A controller that holds a Z map already and these focus texts.
void prepare(CWizardSetup& setup, const std::string& zmp, const std::string& zmv = std::string())
{
    QorSim::CNodeTree& tree = setup.sim.nodes->tree();
    tree.setValue("dev.dist_xy.m_rtz2.hasZMap", QorSim::CSimValue::boolean(true));
    tree.setValue(kZmp, QorSim::CSimValue::string(zmp));
    tree.setValue(kZmv, QorSim::CSimValue::string(zmv));
}

void showExposed(CDistortionWizard& wizard)
{
    ASSERT_NO_FATAL_FAILURE(WizardSteps::show(wizard));
    QApplication::setActiveWindow(&wizard);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&wizard));
}

int writesOf(CWizardSetup& setup, const std::string& path)
{
    int count = 0;
    for (const auto& write : setup.firmware->writes())
        count += write.first == path;
    return count;
}

// The controller changes a variable and tells the program.
void controllerSets(CWizardSetup& setup, const std::string& path, const std::string& text)
{
    setup.sim.nodes->tree().setValue(path, QorSim::CSimValue::string(text));
    setup.sim.nodes->notifyModified(path);
    auto* node = qobject_cast<TLV_CAL::CVariableNode*>(setup.controller->getNode(QString::fromStdString(path)));
    ASSERT_NE(node, nullptr);
    ASSERT_TRUE(TLV_CAL_Tests::waitUntil([&] { return node->getValueAsString() == QString::fromStdString(text); }));
}

void clickCell(QTableView* view, int row, int column)
{
    const QModelIndex index = view->model()->index(row, column);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
    ASSERT_EQ(view->currentIndex(), index);
}

// The point of the 300-pixel focus drawing at `degrees` on its circle.
QPoint onCircle(double degrees)
{
    const double radians = degrees * M_PI / 180.0;
    return QPointF(180 + 85 * std::cos(radians), 180 - 85 * std::sin(radians)).toPoint();
}

// Leaves the page back and comes again, so that it reloads the controller's table.
void enterAgain(CDistortionWizard& wizard)
{
    const int id = wizard.currentId();
    wizard.back();
    ASSERT_NE(wizard.currentId(), id);
    ASSERT_NO_FATAL_FAILURE(WizardSteps::next(wizard));
    ASSERT_EQ(wizard.currentId(), id);
}

TEST(FocusMeasurePagesGl, EnterStoresEachAngleWritesTheTableTurnsTheDrawingAndMovesDown)
{
    CWizardSetup setup(noRestart());
    prepare(setup, focusText({250, 251, 253, 256}, {0, 0, 0, 0}));
    ASSERT_TRUE(setup.start());
    CDistortionWizard wizard(setup.controller, nullptr);
    ASSERT_NO_FATAL_FAILURE(showExposed(wizard));
    ASSERT_NO_FATAL_FAILURE(createUpTo(wizard, "rb_3DflatField", CDistortionWizard::Page_Focus2DMeasure));
    auto* view = widget<QTableView>(wizard, 12, "tableView");
    auto* drawing = widget<CFocus2DMeasureGraphic>(wizard, 12, "widget");
    auto* chart = widget<CChartWidget>(wizard, 12, "ChartWidget");
    ASSERT_TRUE(view && drawing && chart);
    EXPECT_EQ(drawing->size(), QSize(300, 300));
    ASSERT_EQ(view->model()->rowCount(), 4);
    EXPECT_EQ(view->model()->index(2, 0).data().toString(), QStringLiteral("253.000"));

    setup.firmware->clearWrites();
    ASSERT_NO_FATAL_FAILURE(clickCell(view, 0, 1));
    ASSERT_NO_FATAL_FAILURE(enterCell(view, QStringLiteral("30")));
    EXPECT_TRUE(TLV_CAL_Tests::waitUntil([&] { return setup.wrote(kZmp, focusText({250, 251, 253, 256}, {30, 0, 0, 0})); }));
    EXPECT_EQ(view->currentIndex(), view->model()->index(1, 1));
    ASSERT_NO_FATAL_FAILURE(enterCell(view, QStringLiteral("90")));
    EXPECT_TRUE(TLV_CAL_Tests::waitUntil([&] { return setup.wrote(kZmp, focusText({250, 251, 253, 256}, {30, 90, 0, 0})); }));
    EXPECT_EQ(view->currentIndex(), view->model()->index(2, 1));
    EXPECT_EQ(drawing->angle(), 0.0);

    // The current row's angle turns the drawing: a red quarter arc up to
    // 12 o'clock, where the smallest dot sits.
    ASSERT_NO_FATAL_FAILURE(clickCell(view, 1, 1));
    EXPECT_EQ(drawing->angle(), 90.0);
    const QImage image = drawing->grab().toImage();
    EXPECT_TRUE(PaintedPixels::red(image.pixel(onCircle(30))));
    EXPECT_FALSE(PaintedPixels::red(image.pixel(onCircle(150))));
    EXPECT_EQ(qGray(image.pixel(onCircle(90))), 0);
    EXPECT_GT(qGray(image.pixel(onCircle(90) + QPoint(0, -4))), 235);

    // The same angle again writes nothing; the next one is the only write.
    ASSERT_NO_FATAL_FAILURE(enterCell(view, QStringLiteral("90")));
    EXPECT_EQ(view->currentIndex(), view->model()->index(2, 1));
    ASSERT_NO_FATAL_FAILURE(enterCell(view, QStringLiteral("45")));
    ASSERT_TRUE(TLV_CAL_Tests::waitUntil([&] { return setup.wrote(kZmp, focusText({250, 251, 253, 256}, {30, 90, 45, 0})); }));
    EXPECT_EQ(writesOf(setup, kZmp), 3);

    // On the last row Enter stays there.
    ASSERT_NO_FATAL_FAILURE(enterCell(view, QStringLiteral("60")));
    EXPECT_EQ(view->currentIndex(), view->model()->index(3, 1));
    EXPECT_TRUE(TLV_CAL_Tests::waitUntil([&] { return setup.wrote(kZmp, focusText({250, 251, 253, 256}, {30, 90, 45, 60})); }));
    // Only the angle column can be chosen.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(0, 2)).center());
    EXPECT_EQ(view->currentIndex(), view->model()->index(3, 1));

    // Four measured angles and the parabola through them, framed with 5 % to spare.
    const QVector<QVector4D> points = ChartProbe::samples(chart, 0);
    const QVector<QVector4D> curve = ChartProbe::samples(chart, 1);
    ASSERT_EQ(points.size(), 4);
    EXPECT_EQ(points[1], QVector4D(2, 90, 0, 0));
    ASSERT_EQ(curve.size(), 101);
    auto* model = qobject_cast<CFocus2DMeasureTableModel*>(view->model());
    EXPECT_FLOAT_EQ(curve.first().x(), 1.0f);
    EXPECT_FLOAT_EQ(curve.last().x(), 4.0f);
    EXPECT_FLOAT_EQ(curve[50].y(), float(model->regressionAt(2.5)));
    float yMin = points[0].y();
    float yMax = yMin;
    for (const QVector<QVector4D>* layer : {&points, &curve})
        for (const QVector4D& sample : *layer) {
            yMin = std::min(yMin, sample.y());
            yMax = std::max(yMax, sample.y());
        }
    EXPECT_TRUE(ChartProbe::sameView(ChartProbe::view(chart), ChartProbe::framed(1, 4, yMin, yMax)));

    // Calculate is the 2,5D flow's: it sets the job's trigger, and the
    // controller's Z mapping follows from the table.
    auto* calculate = widget<QPushButton>(wizard, 12, "btn_calc");
    ASSERT_TRUE(calculate->isVisible());
    ASSERT_TRUE(TLV_CAL_Tests::waitUntil([calculate] { return calculate->isEnabled(); }));
    QTest::mouseClick(calculate, Qt::LeftButton);
    EXPECT_TRUE(TLV_CAL_Tests::waitUntil([&] { return setup.wrote(kTestmark3DJob + "..calcZmap", "TRUE"); }));
    EXPECT_TRUE(TLV_CAL_Tests::waitUntil([&] {
        return setup.value("dev.dist_xy.m_zmd.zmap_text") == QorSim::zMappingFromFocusText(setup.value(kZmp))
               && setup.value(kTestmark3DJob + "..calcZmap") == "FALSE";
    }));
    EXPECT_TRUE(TLV_CAL_Tests::waitUntil([calculate] { return !calculate->isChecked(); }));
}

TEST(FocusMeasurePagesGl, TheChartDrawsTheParabolaFromTheThirdMeasuredAngleAndKeepsItsViewForFlatAngles)
{
    CWizardSetup setup(noRestart());
    prepare(setup, focusText({250, 252}, {30, 60}));
    ASSERT_TRUE(setup.start());
    CDistortionWizard wizard(setup.controller, nullptr);
    ASSERT_NO_FATAL_FAILURE(showExposed(wizard));
    ASSERT_NO_FATAL_FAILURE(createUpTo(wizard, "rb_3D", CDistortionWizard::Page_Focus2DMeasure));
    auto* chart = widget<CChartWidget>(wizard, 12, "ChartWidget");
    ASSERT_NE(chart, nullptr);

    // The 3D flow calculates later, on page 15.
    EXPECT_FALSE(widget<QPushButton>(wizard, 12, "btn_calc")->isVisible());
    EXPECT_EQ(wizard.currentPage()->nextId(), int(CDistortionWizard::Page_Exec3DFocusTestmark));

    // Two measured angles: two points, no curve.
    EXPECT_EQ(ChartProbe::samples(chart, 0).size(), 2);
    EXPECT_TRUE(ChartProbe::samples(chart, 1).isEmpty());
    EXPECT_TRUE(ChartProbe::sameView(ChartProbe::view(chart), ChartProbe::framed(1, 2, 30, 60)));

    // Three: the parabola over circle numbers 1 to 3 in 101 samples.
    ASSERT_NO_FATAL_FAILURE(controllerSets(setup, kZmp, focusText({250, 252, 255}, {30, 60, 120})));
    ASSERT_NO_FATAL_FAILURE(enterAgain(wizard));
    const QVector<QVector4D> curve = ChartProbe::samples(chart, 1);
    ASSERT_EQ(curve.size(), 101);
    EXPECT_FLOAT_EQ(curve.first().x(), 1.0f);
    EXPECT_FLOAT_EQ(curve.last().x(), 3.0f);
    EXPECT_NEAR(curve.last().y(), 120.0f, 1e-3f);
    const QRectF view = ChartProbe::view(chart);

    // All angles 0: the points go flat, the curve and the view stay.
    ASSERT_NO_FATAL_FAILURE(controllerSets(setup, kZmp, focusText({250, 252, 255}, {0, 0, 0})));
    ASSERT_NO_FATAL_FAILURE(enterAgain(wizard));
    EXPECT_EQ(ChartProbe::samples(chart, 0).size(), 3);
    EXPECT_EQ(ChartProbe::samples(chart, 1), curve);
    EXPECT_EQ(ChartProbe::view(chart), view);
    // Every entry styles the same two layers.
    EXPECT_EQ(chart->plotWidget()->dataLayerCount(), 2);
}

TEST(FocusMeasurePagesGl, ThePlanePageCalculatesAndAsksBeforeLeavingAnUncalculatedTable)
{
    CWizardSetup setup(noRestart(), "3D cartesian field correction");
    prepare(setup, std::string(), focusText({240, 245, 250}, {0, 0, 0}));
    ASSERT_TRUE(setup.start());
    CDistortionWizard wizard(setup.controller, nullptr);
    ASSERT_NO_FATAL_FAILURE(showExposed(wizard));
    ASSERT_NO_FATAL_FAILURE(createUpTo(wizard, "rb_3D", CDistortionWizard::Page_3DFocusTestmarkMeasure));
    auto* view = widget<QTableView>(wizard, 15, "tableView");
    auto* drawing = widget<CFocus3DMeasureGraphic>(wizard, 15, "widget");
    auto* status = widget<QTextEdit>(wizard, 15, "lab_calcStatus");
    auto* calculate = widget<QPushButton>(wizard, 15, "btn_calc");
    auto* chart = widget<CChartWidget>(wizard, 15, "ChartWidget");
    ASSERT_TRUE(view && drawing && status && calculate && chart);
    ASSERT_EQ(view->model()->rowCount(), 3);
    EXPECT_EQ(drawing->size(), QSize(300, 300));

    // A table just loaded counts as not calculated: No keeps the page.
    {
        TestSupport::ModalAnswer no(TestSupport::ModalAnswer::messageBoxButton(QMessageBox::No));
        WizardSteps::next(wizard);
        EXPECT_TRUE(no.wasAnswered());
    }
    EXPECT_EQ(wizard.currentId(), 15);

    setup.firmware->clearWrites();
    ASSERT_NO_FATAL_FAILURE(clickCell(view, 0, 1));
    for (const char* angle : {"300", "250", "200"}) {
        ASSERT_NO_FATAL_FAILURE(enterCell(view, QLatin1String(angle)));
    }
    EXPECT_TRUE(TLV_CAL_Tests::waitUntil([&] { return setup.wrote(kZmv, focusText({240, 245, 250}, {300, 250, 200})); }));
    EXPECT_EQ(writesOf(setup, kZmv), 3);
    EXPECT_EQ(drawing->angle(), 200.0);

    // Calculate: the controller's status shows in the box, and Next asks nothing.
    setup.firmware->setCalculationTime(std::chrono::milliseconds(800));
    ASSERT_TRUE(TLV_CAL_Tests::waitUntil([calculate] { return calculate->isEnabled(); }));
    // Every text the box shows: on a busy GUI thread the first one may stand
    // only until the next event.
    QStringList shown;
    const QMetaObject::Connection recording =
        QObject::connect(status, &QTextEdit::textChanged, [&] { shown << status->toPlainText(); });
    QTest::mouseClick(calculate, Qt::LeftButton);
    EXPECT_TRUE(TLV_CAL_Tests::waitUntil([&] { return status->toPlainText() == QLatin1String(QorSim::kZMappingStatusDone); }));
    QObject::disconnect(recording);
    const int started = shown.indexOf(QLatin1String(QorSim::kZMappingStatusStart));
    EXPECT_GE(started, 0) << shown.join(" | ").toStdString();
    EXPECT_GT(shown.lastIndexOf(QLatin1String(QorSim::kZMappingStatusDone)), started);
    EXPECT_TRUE(setup.wrote(kTestmark3DJob + "..calcZmap", "TRUE"));
    EXPECT_EQ(setup.value("dev.dist_xy.m_zmd.zmap_text"), QorSim::zMappingFromFocusText(setup.value(kZmv)));

    // An edit after Calculate asks again; Calculate once more lets Next on at once.
    ASSERT_NO_FATAL_FAILURE(clickCell(view, 1, 1));
    ASSERT_NO_FATAL_FAILURE(enterCell(view, QStringLiteral("255")));
    {
        TestSupport::ModalAnswer no(TestSupport::ModalAnswer::messageBoxButton(QMessageBox::No));
        WizardSteps::next(wizard);
        EXPECT_TRUE(no.wasAnswered());
    }
    ASSERT_EQ(wizard.currentId(), 15);
    ASSERT_TRUE(TLV_CAL_Tests::waitUntil([calculate] { return calculate->isEnabled() && !calculate->isChecked(); }));
    QTest::mouseClick(calculate, Qt::LeftButton);
    {
        WizardSteps::CModalBoxes boxes;
        WizardSteps::next(wizard);
        EXPECT_EQ(wizard.currentId(), int(CDistortionWizard::Page_ZMapping));
        EXPECT_TRUE(boxes.shown().isEmpty());
    }

    // Entered again: the table comes from the controller, the chart keeps its two layers.
    wizard.back();
    ASSERT_EQ(wizard.currentId(), 15);
    EXPECT_EQ(view->model()->index(1, 1).data().toString(), QStringLiteral("255.000"));
    EXPECT_EQ(chart->plotWidget()->dataLayerCount(), 2);
    EXPECT_EQ(ChartProbe::samples(chart, 1).size(), 101);

    // The squares' log the controller's status still holds (as its bound box
    // shows text): its tags format, its lines stay.
    status->setPlainText(QString::fromLatin1(QorSim::kSquaresLogStart) + QLatin1String(QorSim::kSquaresLogResult));
    EXPECT_EQ(status->toPlainText().trimmed().toStdString(), "Fitting squares\nmsr 1 err2 0.01\nX Galvo Offset 0.2 < 1");
    QTextCursor heading(status->document());
    heading.movePosition(QTextCursor::Right);
    EXPECT_EQ(heading.charFormat().fontWeight(), QFont::Bold);
}

} // namespace

// On a real X server every focus change ends a spin box's editing: only a
// typed value asks for a new calculation, moving through the boxes does not.
TEST(FocusMeasurePagesGl, ThePreliminaryPageAsksOnlyAfterATypedValueNotAfterFocusChanges)
{
    CWizardSetup setup(noRestart(), "3D cartesian field correction");
    prepare(setup, std::string());
    ASSERT_TRUE(setup.start());
    CDistortionWizard wizard(setup.controller, nullptr);
    ASSERT_NO_FATAL_FAILURE(showExposed(wizard));
    ASSERT_NO_FATAL_FAILURE(
        createUpTo(wizard, "rb_3D", CDistortionWizard::Page_InitFocusMeasure, "zCircles.calculate"));
    wizard.closeInfo();
    QApplication::setActiveWindow(&wizard);
    auto* innerRadius = widget<QDoubleSpinBox>(wizard, 9, "adsb_innerRadius");
    auto* innerAngle = widget<QDoubleSpinBox>(wizard, 9, "adsb_innerFocus");
    ASSERT_TRUE(innerRadius && innerAngle);
    ASSERT_TRUE(TLV_CAL_Tests::waitUntil([innerRadius] { return innerRadius->isEnabled(); }));
    ASSERT_TRUE(TLV_CAL_Tests::waitUntil([&] { return wizard.button(QWizard::NextButton)->isEnabled(); }));

    // Through all four boxes and back into the first, then Next: no question.
    ASSERT_TRUE(TLV_CAL_Tests::waitUntil([innerRadius] { return innerRadius->hasFocus(); }));
    for (int box = 0; box < 4; ++box)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::mouseClick(innerRadius, Qt::LeftButton, {}, QPoint(10, innerRadius->height() / 2));
    ASSERT_TRUE(TLV_CAL_Tests::waitUntil([innerRadius] { return innerRadius->hasFocus(); }));
    {
        WizardSteps::CModalBoxes boxes;
        WizardSteps::next(wizard);
        EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.shown().value(0).first.toStdString();
        EXPECT_EQ(wizard.currentId(), int(CDistortionWizard::Page_2DTestmark));
    }
    wizard.back();
    ASSERT_EQ(wizard.currentId(), int(CDistortionWizard::Page_InitFocusMeasure));
    QApplication::setActiveWindow(&wizard);

    // A typed angle left with Tab: Next asks, and No stays.
    innerAngle->setFocus();
    ASSERT_TRUE(TLV_CAL_Tests::waitUntil([innerAngle] { return innerAngle->hasFocus(); }));
    innerAngle->selectAll();
    QTest::keyClicks(innerAngle, QStringLiteral("30"));
    QTest::keyClick(innerAngle, Qt::Key_Tab);
    EXPECT_TRUE(TLV_CAL_Tests::waitUntil([&] {
        for (const auto& write : setup.firmware->writes())
            if (write.first == "dev.dist_xy.m_rtz2.fa0" && write.second == "30")
                return true;
        return false;
    }));
    {
        TestSupport::ModalAnswer no(TestSupport::ModalAnswer::messageBoxButton(QMessageBox::No));
        WizardSteps::next(wizard);
        EXPECT_TRUE(no.wasAnswered());
    }
    EXPECT_EQ(wizard.currentId(), int(CDistortionWizard::Page_InitFocusMeasure));
}

// On a screen of 1024 x 768 the wizard is at most about 740 lines high: the
// plane page's chart keeps room for its plot and its tick labels.
TEST(FocusMeasurePagesGl, ThePlanePagesChartKeepsItsRoomOnALowScreen)
{
    CWizardSetup setup(noRestart(), "3D cartesian field correction");
    prepare(setup, std::string(), focusText({240, 245, 250}, {0, 0, 0}));
    ASSERT_TRUE(setup.start());
    CDistortionWizard wizard(setup.controller, nullptr);
    ASSERT_NO_FATAL_FAILURE(showExposed(wizard));
    ASSERT_NO_FATAL_FAILURE(createUpTo(wizard, "rb_3D", CDistortionWizard::Page_3DFocusTestmarkMeasure));
    auto* chart = widget<CChartWidget>(wizard, 15, "ChartWidget");
    auto* status = widget<QTextEdit>(wizard, 15, "lab_calcStatus");
    auto* view = widget<QTableView>(wizard, 15, "tableView");
    ASSERT_TRUE(chart && status && view);
    for (const int height : {740, 730}) {
        SCOPED_TRACE(height);
        wizard.resize(wizard.width(), height);
        QApplication::processEvents();
        QWidget* page = wizard.currentPage();
        // The page's minimum lets the wizard keep this height.
        EXPECT_EQ(wizard.height(), height);
        EXPECT_GE(chart->height(), 150) << "table " << view->geometry().y() << "+" << view->height() << ", chart "
                                        << chart->mapTo(page, QPoint()).y() << ", status "
                                        << status->mapTo(page, QPoint()).y() << "+" << status->height() << ", page "
                                        << page->height();
        // Nothing of the page below the wizard's buttons.
        EXPECT_LE(status->mapTo(&wizard, QPoint(0, status->height())).y(),
                  wizard.button(QWizard::NextButton)->mapTo(&wizard, QPoint()).y());
    }
}

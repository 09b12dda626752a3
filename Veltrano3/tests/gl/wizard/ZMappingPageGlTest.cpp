// The Z-mapping page against a simulated controller on a real X server: the
// controller's mapping as table and chart, corrections written back, and
// Apply, during which the controller withholds its trigger.
#include "gl/wizard/ChartProbe.h"
#include "wizard/WizardSetup.h"

#include "QorSim/CorrectionFixture.h"
#include "TestSupport/ModalAnswer.h"
#include "QorWidgets/charts/ChartAxisPainter.h"
#include "QorWidgets/charts/CustomPaintWidget.h"
#include "Veltrano3/wizard/ZMappingTableModel.h"

#include <QApplication>
#include <QPainter>
#include <QTableView>

#include <gtest/gtest.h>

#include <string>

namespace {

using WizardSteps::enterCell;
using WizardSteps::widget;

// The first node holds the whole table as text, the second is the trigger that Apply sets to TRUE.
// Both are used to prepare the simulated tree and to check what the page wrote.
const std::string kMapping = "dev.dist_xy.m_zmd.zmap_text";
const std::string kApply = "dev.dist_xy.m_zmd.calc";
// Five rows off any parabola.
const char* const kMappingText = "[Length]\n1=240.000\n2=245.000\n3=250.000\n4=255.000\n5=260.000\n\n"
                                 "[Translator]\n1=-40.000\n2=-21.000\n3=-9.500\n4=2.000\n5=30.000\n\n";

// Reads the display texts, so the tests compare what the user sees: the number -40 is "-40.000"
// here, and a change too small for the shown digits counts as none.
QStringList column(QAbstractItemModel* model, int column)
{
    QStringList texts;
    for (int row = 0; row < model->rowCount(); ++row)
        texts << model->index(row, column).data().toString();
    return texts;
}

// Each test starts on the Z-mapping page of a fresh wizard, reached through the create road with a
// simulated controller that already holds kMappingText. The three widget pointers belong to that
// wizard and are valid only as long as it exists.
class ZMappingPageGl : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The features go into the setup's constructor and the node values into its tree before
        // start(), so that the controller side is complete when the wizard is opened on it.
        QorSim::CCorrectionFeatures features;
        features.modeChangeWithoutRestart = true;
        setup = std::make_unique<CWizardSetup>(features);
        QorSim::CNodeTree& tree = setup->sim.nodes->tree();
        tree.setValue("dev.dist_xy.m_rtz2.hasZMap", QorSim::CSimValue::boolean(true));
        tree.setValue(kMapping, QorSim::CSimValue::string(kMappingText));
        ASSERT_TRUE(setup->start());
        wizard = std::make_unique<CDistortionWizard>(setup->controller, nullptr);
        ASSERT_NO_FATAL_FAILURE(WizardSteps::show(*wizard));
        // A Qt widget receives the keyboard focus only in the active window, and the tests type
        // into table cells.
        QApplication::setActiveWindow(wizard.get());
        ASSERT_NO_FATAL_FAILURE(WizardSteps::createUpTo(*wizard, "rb_3DflatField", CDistortionWizard::Page_ZMapping));
        // 17 is the number of Page_ZMapping, the page the line above walks to.
        view = widget<QTableView>(*wizard, 17, "tableView");
        chart = widget<CChartWidget>(*wizard, 17, "ChartWidget");
        apply = widget<QPushButton>(*wizard, 17, "btn_apply");
        // A fatal failure in SetUp keeps the test body from running, so the tests use these
        // pointers without checking them again.
        ASSERT_TRUE(view && chart && apply);
    }
    // The wizard works on setup's controller and therefore goes first. This also runs after a
    // failed SetUp, where resetting an empty pointer does nothing.
    void TearDown() override { wizard.reset(); }

    QAbstractButton* nextButton() { return wizard->button(QWizard::NextButton); }

    std::unique_ptr<CWizardSetup> setup;
    std::unique_ptr<CDistortionWizard> wizard;
    QTableView* view = nullptr;
    CChartWidget* chart = nullptr;
    QPushButton* apply = nullptr;
};

TEST_F(ZMappingPageGl, EnteringShowsTheControllersMappingAndCorrectionsAreWrittenAndRefitAtOnce)
{
    ASSERT_EQ(view->model()->rowCount(), 5);
    EXPECT_EQ(column(view->model(), 1),
              (QStringList{"-40.000", "-21.000", "-9.500", "2.000", "30.000"}));
    // Layer 0 holds the table's rows as points, layer 1 the curve. The third row, length 250.000
    // and translator -9.500, is the point (250, -9.5), and the curve reaches from the first length
    // to the last.
    const QVector<QVector4D> points = ChartProbe::samples(chart, 0);
    const QVector<QVector4D> curve = ChartProbe::samples(chart, 1);
    ASSERT_EQ(points.size(), 5);
    EXPECT_EQ(points[2], QVector4D(250, -9.5f, 0, 0));
    ASSERT_EQ(curve.size(), 101);
    EXPECT_FLOAT_EQ(curve.first().x(), 240.0f);
    EXPECT_FLOAT_EQ(curve.last().x(), 260.0f);
    EXPECT_EQ(chart->plotWidget()->dataLayerCount(), 2);

    // Right after entering, Next asks; No stays.
    {
        // The answer is set up before Next is pressed, because a modal box can keep that call from
        // returning until someone answers it. Only a message box with this title gets No; for
        // others the function returns false and clicks nothing.
        TestSupport::ModalAnswer no([](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            if (!box || box->windowTitle() != QLatin1String("Continue to next page?"))
                return false;
            box->button(QMessageBox::No)->click();
            return true;
        });
        WizardSteps::next(*wizard);
        EXPECT_TRUE(no.wasAnswered());
    }
    ASSERT_EQ(wizard->currentId(), 17);

    // One corrected translator: the text goes back, and every deviation moves.
    const QStringList deviations = column(view->model(), 2);
    // The deviations are read before the edit for comparison, and earlier writes are forgotten so
    // that the check below can only find the write this edit causes.
    setup->firmware->clearWrites();
    const QModelIndex cell = view->model()->index(2, 1);
    // enterCell is given no index, so the click has to make the cell current first. visualRect is
    // in viewport coordinates, which is why the viewport and not the view is clicked.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(cell).center());
    ASSERT_EQ(view->currentIndex(), cell);
    ASSERT_NO_FATAL_FAILURE(enterCell(view, QStringLiteral("-12")));
    auto* model = qobject_cast<CZMappingTableModel*>(view->model());
    // Model row 2 is key 3 in the text, since the keys count from 1, and the typed -12 is written
    // with three decimals. The controller must receive the complete text, not just the changed
    // line.
    EXPECT_TRUE(model->toText().contains(QStringLiteral("3=-12.000\n")));
    EXPECT_TRUE(TLV_CAL_Tests::waitUntil([&] { return setup->wrote(kMapping, model->toText().toStdString()); }));
    const QStringList corrected = column(view->model(), 2);
    // Unedited rows must differ as well: that shows the curve was fitted again, not just one
    // deviation recalculated.
    for (int row = 0; row < 5; ++row)
        EXPECT_NE(corrected.at(row), deviations.at(row)) << row;
    // Enter went on to the next row's translator.
    EXPECT_EQ(view->currentIndex(), view->model()->index(3, 1));
    EXPECT_EQ(ChartProbe::samples(chart, 0)[2], QVector4D(250, -12, 0, 0));
}

TEST_F(ZMappingPageGl, ApplyHasTheControllerTakeTheMappingAndNextWaitsWhileItWithholdsTheTrigger)
{
    // The controller withholds the trigger and says so: Next is off until it grants it again.
    uint32_t flags = 0;
    // The flag is added to those the node already has, and the saved value is sent afterwards, so
    // the trigger ends up as it began. Next is checked to be on beforehand; otherwise seeing it
    // off would prove nothing.
    ASSERT_TRUE(setup->sim.nodes->tree().nodeFlags(kApply, flags));
    ASSERT_TRUE(nextButton()->isEnabled());
    setup->sim.nodes->notifyFlags(kApply, flags | QorSim::CNodeTree::kWriteProtectFlag);
    EXPECT_TRUE(TLV_CAL_Tests::waitUntil([&] { return !nextButton()->isEnabled(); }));
    setup->sim.nodes->notifyFlags(kApply, flags);
    EXPECT_TRUE(TLV_CAL_Tests::waitUntil([&] { return nextButton()->isEnabled(); }));

    // Apply: the trigger goes TRUE, the controller takes its time (held until
    // the test saw it working), and then Next leads on without a question.
    setup->firmware->holdCalculations(true);
    auto* status = widget<QLabel>(*wizard, 17, "le_status");
    // A click on a disabled button is lost, and Apply may be enabled again later than Next.
    ASSERT_TRUE(TLV_CAL_Tests::waitUntil([&] { return apply->isEnabled(); }));
    QTest::mouseClick(apply, Qt::LeftButton);
    EXPECT_TRUE(TLV_CAL_Tests::waitUntil([&] { return setup->wrote(kApply, "TRUE"); }));
    EXPECT_TRUE(TLV_CAL_Tests::waitUntil([&] { return !nextButton()->isEnabled(); }));
    EXPECT_TRUE(TLV_CAL_Tests::waitUntil([&] { return status->text() == QLatin1String(QorSim::kZMappingApplyStart); }));
    // Asked a second time after the status text has arrived: Next must stay off for as long as the
    // calculation is held, not just flicker when the trigger is written.
    EXPECT_FALSE(nextButton()->isEnabled());
    setup->firmware->holdCalculations(false);
    EXPECT_TRUE(TLV_CAL_Tests::waitUntil([&] { return nextButton()->isEnabled(); }));
    EXPECT_TRUE(TLV_CAL_Tests::waitUntil([&] { return status->text() == QLatin1String(QorSim::kZMappingApplyDone); }));
    // The controller has taken the trigger back by the time the page reports the end.
    EXPECT_EQ(setup->value(kApply), "FALSE");
    {
        // The collector exists before Next is pressed so that it sees a box opened by it. Without
        // an Apply the same step asks a question, as the first test shows; here the list must stay
        // empty.
        WizardSteps::CModalBoxes boxes;
        WizardSteps::next(*wizard);
        EXPECT_TRUE(boxes.shown().isEmpty());
    }
    EXPECT_EQ(wizard->currentId(), int(CDistortionWizard::Page_SaveCorrection));
}

TEST_F(ZMappingPageGl, TheYAxisShowsItsLabelsWhole)
{
    // An outlier corrected to -150: the y axis reaches below -100 and labels it "-100".
    const QModelIndex cell = view->model()->index(0, 1);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(cell).center());
    ASSERT_EQ(view->currentIndex(), cell);
    ASSERT_NO_FATAL_FAILURE(enterCell(view, QStringLiteral("-150")));
    // The chart has to take in the new value first, or the labels below would be those of the old
    // range.
    ASSERT_TRUE(TLV_CAL_Tests::waitUntil([this] { return chart->grid().yMinimum < -150.0; }));
    CCustomPaintWidget* yAxis = nullptr;
    // The y axis area is recognised as the leftmost of the chart's paint widgets. x() is relative
    // to the parent, so the comparison relies on the areas sharing one.
    for (auto* area : chart->findChildren<CCustomPaintWidget*>())
        if (!yAxis || area->x() < yAxis->x())
            yAxis = area;
    ASSERT_NE(yAxis, nullptr);
    // The axis is painted a second time only to learn where its labels go; the image itself is not
    // examined. Rectangle and font are the widget's own, so that the positions can be compared
    // with its width.
    QImage canvas(yAxis->size(), QImage::Format_ARGB32);
    QPainter painter(&canvas);
    const CChartAxisPaintResult drawn =
        CChartAxisPainter::paintYAxis(&painter, yAxis->rect(), chart->grid(), chart->referenceSize(),
                                      chart->referenceSize() * 0.065, Qt::black, yAxis->font());
    ASSERT_GE(drawn.labels.size(), 2);
    EXPECT_EQ(drawn.labels.first().first, QStringLiteral("-100"));
    const QFontMetrics metrics(yAxis->font());
    // Each label must start at or right of 0 and end within the area: one that starts at 3 and is
    // 30 wide needs a width of at least 33. The metrics use the font the labels were painted with.
    for (const auto& label : drawn.labels) {
        EXPECT_GE(label.second.x(), 0) << label.first.toStdString() << " starts left of the axis area";
        EXPECT_LE(label.second.x() + metrics.horizontalAdvance(label.first), yAxis->width())
            << label.first.toStdString();
    }
}

} // namespace

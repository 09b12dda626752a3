// The 2D correction by clicks against a simulated controller: the scan-head
// page, the pincushion test mark, the measured square with the firmware's
// calculation, and the bindings of their forms.
#include "support/BridgeFixture.h"
#include "wizard/WizardSetup.h"

#include "QorSim/FrameLog.h"
#include "QorSim/NodeTree.h"
#include "QorWidgets/proxies/QorFrameProxy.h"
#include "QorWidgets/simple/QorPushButton.h"
#include "QorWidgets/simple/QorSimpleComboBox.h"
#include "QorWidgets/simple/QorSimpleDoubleSpinBox.h"
#include "QorWidgets/simple/QorSimpleIntSpinBox.h"
#include "QorWidgets/simple/QorUnitLabel.h"
#include "QorWidgets/widgets/QorBasePath.h"
#include "TLV_Kovlink/codec/TagTypes.h"
#include "TLV_CAL/nodes/VariableNode.h"
#include "Veltrano3/wizard/AbstractWizardPage.h"
#include "Veltrano3/wizard/DistortionWizard.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextBrowser>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

using Writes = std::vector<std::pair<std::string, std::string>>;

// Base path of the job that the 2D flow loads. Its variables follow after two dots, as in
// "usr.job.SpecialJob.Pincushion..mode".
const char* const kPincushion = "usr.job.SpecialJob.Pincushion";

using WizardSteps::show;
using WizardSteps::click;
using WizardSteps::next;
using WizardSteps::widget;
using WizardSteps::typeInto;

// Create with a type, up to page 3; the special job loaded and named by every page.
void createUpToTheHeadPage(CDistortionWizard& wizard, const char* type)
{
    // The spies are made before the first click, so a signal sent while a page changes is counted
    // as well. The function returns void because gtest's ASSERT macros need that; callers wrap it
    // in ASSERT_NO_FATAL_FAILURE to stop with it.
    QSignalSpy unloaded(&wizard, &CDistortionWizard::specialJobUnloaded);
    QSignalSpy loaded(&wizard, &CDistortionWizard::specialJobLoaded);
    click(wizard, "rb_Create");
    next(wizard);
    // The type page, number 2, is entered after the unloading has been reported.
    ASSERT_TRUE(unloaded.wait(15000));
    next(wizard);
    click(wizard, type);
    next(wizard);
    ASSERT_EQ(wizard.currentId(), 3);
    // wait() sees just the emissions that come after it is called, so a signal that came during
    // next() is looked for in the count first.
    ASSERT_TRUE(loaded.count() > 0 || loaded.wait(15000));
    // The job's name may reach the pages later than the loaded signal, so page 4, which later
    // steps use, is polled for it.
    auto* testmark = qobject_cast<CAbstractWizardPage*>(wizard.page(4));
    ASSERT_TRUE(TLV_CAL_Tests::waitUntil([testmark] { return !testmark->getBaseJob().isEmpty(); }));
}

// The writes to the special job's variables, in order.
Writes jobWrites(CWizardSetup& setup)
{
    Writes found;
    // rfind() with position 0 can match at the start alone, which makes it a prefix test:
    // "usr.job.SpecialJob.Pincushion..mode" is kept, "dev.dist_xy.lh_scale" is not.
    for (const auto& write : setup.firmware->writes())
        if (write.first.rfind("usr.job.SpecialJob.", 0) == 0)
            found.push_back(write);
    return found;
}

bool visibleOnPage(QWidget* widget)
{
    // isVisibleTo() ignores whether the window itself is on screen, but a widget on a page that is
    // not current counts as hidden with its page. Null counts as not visible.
    return widget && widget->isVisibleTo(widget->window());
}

} // namespace

TEST(CorrectionRoad, TheTwoDimensionalFlowRunsByClicks)
{
    CWizardSetup setup;
    ASSERT_TRUE(setup.start());
    CDistortionWizard wizard(setup.controller, nullptr);
    show(wizard);
    ASSERT_NO_FATAL_FAILURE(createUpToTheHeadPage(wizard, "rb_2DflatField"));

    // Page 3: only the advanced parameter, and the 2D help.
    EXPECT_FALSE(visibleOnPage(widget(wizard, 3, "gb_params")));
    EXPECT_TRUE(visibleOnPage(widget(wizard, 3, "gb_advancedParams")));
    const QString help = wizard.infoBrowser()->toPlainText();
    EXPECT_TRUE(help.contains(QStringLiteral("Advanced Parameter"))) << help.toStdString();
    EXPECT_FALSE(help.contains(QStringLiteral("Scan head details"))) << help.toStdString();
    auto* lhScale = widget<QorSimpleDoubleSpinBox>(wizard, 3, "asdb_lhScale");
    // A value typed before the widget is bound would have no node to go to.
    ASSERT_TRUE(TLV_CAL_Tests::waitUntil([lhScale] { return lhScale->consumer()->isConnected(); }));
    typeInto(lhScale, QStringLiteral("0.85"));
    EXPECT_TRUE(TLV_CAL_Tests::waitUntil([&] { return setup.wrote("dev.dist_xy.lh_scale", "0.85"); }, 3000))
        << lhScale->text().toStdString() << " " << setup.firmware->writes().size();

    // Page 4: mode, then both bypass flags; no scan field. A flag whose node
    // the controller announces while the page prepares is written once more.
    setup.firmware->clearWrites();
    next(wizard);
    ASSERT_EQ(wizard.currentId(), 4);
    const std::string job = kPincushion;
    EXPECT_TRUE(TLV_CAL_Tests::waitUntil([&] {
        return setup.wrote(job + "..tmsq.BypassCOR0", "TRUE") && setup.wrote(job + "..tmsq.BypassCOR1", "TRUE");
    })) << jobWrites(setup).size();
    const Writes written = jobWrites(setup);
    ASSERT_FALSE(written.empty());
    // The mode has to come first. After it the number of writes is left open, since a flag may be
    // written twice, but each further write must set TRUE or repeat the mode.
    EXPECT_EQ(written.front(), Writes::value_type(job + "..mode", "Squares"));
    for (const auto& write : written)
        EXPECT_TRUE(write == written.front() || write.second == "TRUE") << write.first << " " << write.second;
    EXPECT_FALSE(visibleOnPage(widget(wizard, 4, "gb_scanfield")));

    // Left, the head page no longer follows the controller; entered again it shows the value now.
    setup.sim.nodes->tree().setValue("dev.dist_xy.lh_scale", QorSim::CSimValue::real32(0.8f));
    // Announces the value just put into the simulated tree, as a controller does.
    setup.sim.nodes->notifyModified("dev.dist_xy.lh_scale");
    // No event tells that an update stayed away, so the test gives it 300 ms to arrive before
    // checking.
    QTest::qWait(300);
    EXPECT_NE(lhScale->value(), 0.8);
    wizard.back();
    ASSERT_EQ(wizard.currentId(), 3);
    // The node holds 0.8 as a 32-bit float, which is about 0.800000012 as a double, so the
    // comparison allows 1e-6.
    EXPECT_TRUE(TLV_CAL_Tests::waitUntil([lhScale] { return qAbs(lhScale->value() - 0.8) < 1e-6; })) << lhScale->value();
    next(wizard);
    ASSERT_EQ(wizard.currentId(), 4);

    // The start button marks; Next waits for the job's end.
    setup.sim.simulator.frames().clear();
    auto* start = widget(wizard, 4, "QorJobStart_1")->findChild<QPushButton*>();
    ASSERT_NE(start, nullptr);
    ASSERT_TRUE(TLV_CAL_Tests::waitUntil([start] { return start->isEnabled(); }));
    QTest::mouseClick(start, Qt::LeftButton);
    // The frame log was cleared before the click, so the command found here belongs to this click.
    EXPECT_TRUE(setup.sim.simulator.frames().waitForCommand("MarkStart", std::chrono::milliseconds(15000)));
    // Waiting for the disabled state first matters: the second wait alone could be met before the
    // job has started.
    EXPECT_TRUE(TLV_CAL_Tests::waitUntil([&] { return !wizard.button(QWizard::NextButton)->isEnabled(); }));
    EXPECT_TRUE(TLV_CAL_Tests::waitUntil([&] { return wizard.button(QWizard::NextButton)->isEnabled(); }));
    next(wizard);
    ASSERT_EQ(wizard.currentId(), 5);

    // Page 5: Next only after the calculation.
    EXPECT_FALSE(wizard.button(QWizard::NextButton)->isEnabled());
    ASSERT_TRUE(calculateSquares(wizard));
    // Entering the page must not calculate on its own, so the count stands at the single run asked
    // for.
    EXPECT_EQ(setup.firmware->calculations(), 1);
    next(wizard);
    ASSERT_EQ(wizard.currentId(), 6);

    // Page 6: both flags off, the scan field's orientation shown and bound.
    EXPECT_TRUE(TLV_CAL_Tests::waitUntil([&] {
        return setup.wrote(job + "..tmsq.BypassCOR0", "FALSE") && setup.wrote(job + "..tmsq.BypassCOR1", "FALSE");
    }));
    // The group of the same name was hidden on page 4, whose form otherwise binds the same widgets
    // as this page.
    EXPECT_TRUE(visibleOnPage(widget(wizard, 6, "gb_scanfield")));
    auto* orientation = widget<QorSimpleComboBox>(wizard, 6, "qorb_orientation");
    EXPECT_TRUE(TLV_CAL_Tests::waitUntil([orientation] { return orientation->consumer()->isConnected(); }));
    EXPECT_EQ(orientation->consumer()->full_node_name(), QStringLiteral("dev.head.config.rotation"));
    EXPECT_EQ(orientation->count(), 4);

    // Back from the verify page keeps the finished calculation.
    wizard.back();
    ASSERT_EQ(wizard.currentId(), 5);
    // Gives a late event time to clear the result. Page 5 empties its status when something is
    // edited, and returning to it must not count as an edit.
    QTest::qWait(300);
    EXPECT_EQ(widget<QLabel>(wizard, 5, "lab_calcStatus")->text(), QStringLiteral("Calculation complete"));
    EXPECT_TRUE(wizard.button(QWizard::NextButton)->isEnabled());
    next(wizard);
    ASSERT_EQ(wizard.currentId(), 6);
    next(wizard);
    EXPECT_EQ(wizard.currentId(), 7);
}

struct CHeadType
{
    const char* button;
    // Whether the head page shows the three z range widgets for this type.
    bool zRange;
};

class CorrectionRoadHeadPage : public ::testing::TestWithParam<CHeadType>
{
};

TEST_P(CorrectionRoadHeadPage, ThreeDimensionalTypesShowTheHeadDetails)
{
    QorSim::CCorrectionFeatures features;
    features.modeChangeWithoutRestart = true;
    CWizardSetup setup(features);
    ASSERT_TRUE(setup.start());
    CDistortionWizard wizard(setup.controller, nullptr);
    show(wizard);
    ASSERT_NO_FATAL_FAILURE(createUpToTheHeadPage(wizard, GetParam().button));
    for (const char* name : {"gb_params", "lab_workDistance", "asdb_workDistance", "qorb_aperture"})
        EXPECT_TRUE(visibleOnPage(widget(wizard, 3, name))) << name;
    // Compared with the parameter instead of being expected visible: these widgets show for
    // "rb_3D" and stay hidden for "rb_3DflatField".
    for (const char* name : {"lab_zRange", "asdb_zRange", "aul_zRange"})
        EXPECT_EQ(visibleOnPage(widget(wizard, 3, name)), GetParam().zRange) << name;
    EXPECT_TRUE(wizard.infoBrowser()->toPlainText().contains(QStringLiteral("Scan head details")));
    auto* geometry = widget<QorSimpleComboBox>(wizard, 3, "qorb_aperture");
    EXPECT_TRUE(TLV_CAL_Tests::waitUntil([geometry] { return geometry->count() == 3; }));

    // The 3D test mark writes only its own flag.
    next(wizard);
    // The 3D types pass through page 8 and the z map calculation before the test mark, where the
    // 2D type goes straight from page 3 to page 4.
    ASSERT_EQ(wizard.currentId(), 8);
    next(wizard);
    ASSERT_TRUE(calculateZMap(wizard));
    setup.firmware->clearWrites();
    next(wizard);
    ASSERT_EQ(wizard.currentId(), 4);
    const std::string job = "usr.job.SpecialJob.Testmark3D";
    EXPECT_TRUE(TLV_CAL_Tests::waitUntil([&] { return jobWrites(setup).size() >= 2; }));
    // Comparing the whole list fixes the order, mode first, and rejects an extra write such as one
    // of the 2D bypass flags.
    EXPECT_EQ(jobWrites(setup), (Writes{{job + "..mode", "Squares"}, {job + "..squares.bypassCorrection", "TRUE"}}));
}

INSTANTIATE_TEST_SUITE_P(Types, CorrectionRoadHeadPage,
                         ::testing::Values(CHeadType{"rb_3D", true}, CHeadType{"rb_3DflatField", false}),
                         [](const ::testing::TestParamInfo<CHeadType>& info) {
                             // Turns "rb_3D" into "3D" and "rb_3DflatField" into "3DflatField";
                             // gtest needs distinct names without special characters.
                             return std::string(info.param.button).substr(3);
                         });

TEST(CorrectionRoad, TheHeadPageWithoutATypeStepsBackToTheTypePage)
{
    QorSim::CCorrectionFeatures features;
    features.correctionFlags = -1;
    CWizardSetup setup(features);
    ASSERT_TRUE(setup.start());
    CDistortionWizard wizard(setup.controller, nullptr);
    show(wizard);
    click(wizard, "rb_Create");
    next(wizard);
    next(wizard);
    ASSERT_EQ(wizard.currentId(), 2);
    for (const char* name : {"rb_2DflatField", "rb_3DflatField", "rb_3D"}) {
        auto* type = widget<QRadioButton>(wizard, 2, name);
        // The checked button of an exclusive group cannot be unchecked by itself, so the
        // exclusivity goes first, button by button.
        type->setAutoExclusive(false);
        type->setChecked(false);
    }
    next(wizard);
    // The step back can follow after next() has returned, so the page is polled, and checked again
    // 50 ms later in case the wizard still moves.
    EXPECT_TRUE(TLV_CAL_Tests::waitUntil([&wizard] { return wizard.currentId() == 2; }));
    QTest::qWait(50);
    EXPECT_EQ(wizard.currentId(), 2);
    // Page 3 has left the history, so Back from the type page leads to page 1 and not to it.
    EXPECT_EQ(wizard.visitedIds(), (QList<int>{0, 1, 2}));
}

TEST(CorrectionRoad, AJobWithOneFlagGetsOnlyThatAndAJobLoadedLaterGetsModeAndFlagsAtOnce)
{
    // This job has a single bypass flag, so the page has to go by the variables that exist and
    // must not write BypassCOR1.
    CWizardSetup setup({}, "2D with flat field lens", 1, true, true, QorSim::makeOneFlagCorrectionSpecialJob);
    ASSERT_TRUE(setup.start());
    CDistortionWizard wizard(setup.controller, nullptr);
    show(wizard);
    QSignalSpy unloaded(&wizard, &CDistortionWizard::specialJobUnloaded);
    QSignalSpy loaded(&wizard, &CDistortionWizard::specialJobLoaded);
    // The steps of createUpToTheHeadPage() are repeated here because that helper waits for the job
    // to load, and this test needs page 4 to be reached before that.
    click(wizard, "rb_Create");
    next(wizard);
    ASSERT_TRUE(unloaded.wait(15000));
    next(wizard);
    click(wizard, "rb_2DflatField");
    // Page 4 is current before the controller has made the job.
    next(wizard);
    next(wizard);
    ASSERT_EQ(wizard.currentId(), 4);
    // A precondition, not a result: if the job had loaded already, the test would run through the
    // other order of events.
    ASSERT_EQ(loaded.count(), 0);
    const std::string job = kPincushion;
    EXPECT_TRUE(TLV_CAL_Tests::waitUntil([&] { return jobWrites(setup).size() >= 2; }));
    // The controller's announcement of a variable can come after the job's
    // result, which already wrote the flag; that is no second write.
    emit setup.controller->nodeCreated(setup.controller, QString::fromStdString(job + "..tmsq.BypassCOR0"));
    emit setup.controller->nodeCreated(setup.controller, QString::fromStdString(job + "..mode"));
    EXPECT_EQ(jobWrites(setup), (Writes{{job + "..mode", "Squares"}, {job + "..tmsq.BypassCOR0", "TRUE"}}));
}

TEST(CorrectionRoad, TheJobsResultArrivingAfterThePageShowedTheJobWritesNoFlagAgain)
{
    CWizardSetup setup;
    ASSERT_TRUE(setup.start());
    CDistortionWizard wizard(setup.controller, nullptr);
    show(wizard);
    ASSERT_NO_FATAL_FAILURE(createUpToTheHeadPage(wizard, "rb_2DflatField"));
    const std::string job = kPincushion;
    // The full set of writes for a job with both flags, in order. Its size also tells how long to
    // wait before the late signals are sent.
    const Writes once{{job + "..mode", "Squares"}, {job + "..tmsq.BypassCOR0", "TRUE"}, {job + "..tmsq.BypassCOR1", "TRUE"}};
    setup.firmware->clearWrites();
    next(wizard);
    ASSERT_EQ(wizard.currentId(), 4);
    ASSERT_TRUE(TLV_CAL_Tests::waitUntil([&] { return jobWrites(setup).size() >= once.size(); }));

    // The page's showing wrote the flags; now the job's result and the
    // controller's announcement of its variables come in, in either order.
    emit wizard.newBaseJob(QString::fromStdString(job));
    for (const char* variable : {"..tmsq.BypassCOR0", "..tmsq.BypassCOR1", "..mode"})
        emit setup.controller->nodeCreated(setup.controller, QString::fromStdString(job + variable));
    // The result comes a second time, now after the announcements, which covers the other order.
    emit wizard.newBaseJob(QString::fromStdString(job));
    // A write would have gone out synchronously; the answers come back through events.
    QCoreApplication::processEvents();
    EXPECT_EQ(jobWrites(setup), once);
}

TEST(CorrectionRoad, TheMeasurePageFollowsTheCalculationAndAnEditAsksForANewOne)
{
    CWizardSetup setup;
    ASSERT_TRUE(setup.start());
    // The calculation runs until the test saw the page while it works.
    setup.firmware->holdCalculations(true);
    CDistortionWizard wizard(setup.controller, nullptr);
    show(wizard);
    ASSERT_NO_FATAL_FAILURE(createUpToTheHeadPage(wizard, "rb_2DflatField"));
    // Goes through page 4 without marking; a job that was not started does not hold up Next.
    next(wizard);
    next(wizard);
    ASSERT_EQ(wizard.currentId(), 5);
    QAbstractButton* back = wizard.button(QWizard::BackButton);
    QAbstractButton* nextButton = wizard.button(QWizard::NextButton);
    QAbstractButton* close = wizard.button(QWizard::CancelButton);
    auto* status = widget<QLabel>(wizard, 5, "lab_calcStatus");
    EXPECT_FALSE(nextButton->isEnabled());
    EXPECT_EQ(status->text(), QString());

    auto* calculate = widget<QorPushButton>(wizard, 5, "btn_calculate");
    ASSERT_TRUE(TLV_CAL_Tests::waitUntil([calculate] { return calculate->isEnabled(); }));
    QTest::mouseClick(calculate, Qt::LeftButton);
    EXPECT_TRUE(TLV_CAL_Tests::waitUntil([&] { return setup.wrote("dev.dist_xy.calc_2D", "TRUE"); }));
    // While the held calculation shows this text, Back, Next and Cancel must be shut, so that the
    // page cannot be left through them before the result is in.
    ASSERT_TRUE(TLV_CAL_Tests::waitUntil([status] { return status->text() == QLatin1String("Calculating..."); }));
    EXPECT_FALSE(back->isEnabled());
    EXPECT_FALSE(nextButton->isEnabled());
    EXPECT_FALSE(close->isEnabled());
    setup.firmware->holdCalculations(false);
    ASSERT_TRUE(
        TLV_CAL_Tests::waitUntil([status] { return status->text() == QLatin1String("Calculation complete"); }));
    EXPECT_TRUE(back->isEnabled());
    EXPECT_TRUE(nextButton->isEnabled());
    EXPECT_TRUE(close->isEnabled());

    // An edited value or algorithm asks for a new calculation.
    typeInto(widget<QorSimpleDoubleSpinBox>(wizard, 5, "asdb_xInt"), QStringLiteral("101.5"));
    // Checked without waiting: the old result has to lapse with the edit itself, before the
    // controller has answered the write.
    EXPECT_EQ(status->text(), QString());
    EXPECT_FALSE(nextButton->isEnabled());
    EXPECT_TRUE(back->isEnabled());
    EXPECT_TRUE(close->isEnabled());
    EXPECT_TRUE(TLV_CAL_Tests::waitUntil([&] { return setup.wrote("dev.dist_xy.x_int", "101.5"); }));
    // A second finished calculation is needed, since the status must be filled for the algorithm's
    // change to clear it.
    ASSERT_TRUE(calculateSquares(wizard));
    auto* algorithm = widget<QorSimpleComboBox>(wizard, 5, "qorb_corrAlgorithm");
    ASSERT_EQ(algorithm->count(), 2);
    // With two entries, 1 - index picks the other one: 0 becomes 1 and 1 becomes 0, so the index
    // does change.
    algorithm->setCurrentIndex(1 - algorithm->currentIndex());
    EXPECT_EQ(status->text(), QString());
    EXPECT_FALSE(nextButton->isEnabled());
    EXPECT_TRUE(back->isEnabled());
}

TEST(CorrectionRoad, AnUnreadableCalculationFlagIsNotAFinishedCalculation)
{
    CWizardSetup setup;
    ASSERT_TRUE(setup.start());
    CDistortionWizard wizard(setup.controller, nullptr);
    show(wizard);
    ASSERT_NO_FATAL_FAILURE(createUpToTheHeadPage(wizard, "rb_2DflatField"));
    next(wizard);
    next(wizard);
    ASSERT_EQ(wizard.currentId(), 5);
    // The controller takes the variable away: a change then reads nothing.
    TLV_CAL::CAbstractNode* calc = setup.controller->findExistingNode(QStringLiteral("dev.dist_xy.calc_2D"));
    ASSERT_NE(calc, nullptr);
    // The controller may delete the node when the variable goes; QPointer then turns null, and the
    // signal below is sent just if the node is still there.
    QPointer<TLV_CAL::CAbstractNode> watched = calc;
    setup.sim.nodes->notifyDeleted({"dev.dist_xy.calc_2D"});
    ASSERT_TRUE(TLV_CAL_Tests::waitUntil(
        [&] { return !setup.controller->findExistingNode(QStringLiteral("dev.dist_xy.calc_2D")); }));
    // Reports a change of the flag when the controller has nothing left to read for it; that must
    // not pass for the end of a calculation.
    if (watched)
        emit qobject_cast<TLV_CAL::CVariableNode*>(watched.data())->nodeValueChanged(watched.data());
    QCoreApplication::processEvents();
    EXPECT_FALSE(wizard.currentPage()->isComplete());
    EXPECT_NE(widget<QLabel>(wizard, 5, "lab_calcStatus")->text(), QStringLiteral("Calculation complete"));
    EXPECT_FALSE(wizard.button(QWizard::NextButton)->isEnabled());
}

namespace {

// Every bound widget of a page's form and the node it resolves to.
std::map<std::string, std::string> boundNodes(QWizardPage* page)
{
    std::map<std::string, std::string> nodes;
    const auto add = [&nodes](QWidget* widget, CSimpleNodeConsumer* consumer) {
        nodes[widget->objectName().toStdString()] = consumer->full_node_name().toStdString();
    };
    // The widgets are told apart by type, since consumer() is called on the concrete class;
    // children of other types are passed over. The map is keyed by object name, so the bound
    // widgets of one page need distinct names.
    for (QWidget* child : page->findChildren<QWidget*>()) {
        if (auto* box = qobject_cast<QorSimpleDoubleSpinBox*>(child))
            add(box, box->consumer());
        else if (auto* box = qobject_cast<QorSimpleIntSpinBox*>(child))
            add(box, box->consumer());
        else if (auto* box = qobject_cast<QorSimpleComboBox*>(child))
            add(box, box->consumer());
        else if (auto* label = qobject_cast<QorUnitLabel*>(child))
            add(label, label->consumer());
        else if (auto* button = qobject_cast<QorPushButton*>(child))
            add(button, button->consumer());
    }
    return nodes;
}

// Expected bindings of page 16: eight pairs of widgets, both of a pair on the same node. The last
// pair breaks the naming pattern: for i = 7 the keys are "adsb_subframe7" and "QorUnitLabel_8".
std::map<std::string, std::string> importBindings()
{
    std::map<std::string, std::string> nodes;
    for (int i = 0; i < 8; ++i) {
        const std::string node = "dev.dist_xy.import.coeffSubframe" + std::to_string(i);
        nodes["adsb_subframe" + std::to_string(i)] = node;
        nodes[i < 7 ? "aul_subframe" + std::to_string(i) : "QorUnitLabel_8"] = node;
    }
    return nodes;
}

// Shared by pages 4 and 6, whose forms must bind the same widgets to the same nodes.
const std::map<std::string, std::string> kTestmarkBindings = {
    {"aisb_numSquares", "dev.dist_xy.num_sqr"},
    {"aisb_markSquares", "dev.dist_xy.mrk_sqr"},
    {"qorb_orientation", "dev.head.config.rotation"},
    {"aul_orientation", "dev.head.config.rotation"},
    {"asdb_markSpeed", "usr.pens.default.linepar.common.speed_m"},
    {"aul_markSpeed", "usr.pens.default.linepar.common.speed_m"},
    {"asdb_jumpSpeed", "usr.pens.default.linepar.open.speed_j"},
    {"aul_jumpSpeed", "usr.pens.default.linepar.open.speed_j"}};

} // namespace

TEST(CorrectionRoad, EveryBoundWidgetOfTheFormsResolvesToItsNode)
{
    CWizardSetup setup;
    ASSERT_TRUE(setup.start());
    CDistortionWizard wizard(setup.controller, nullptr);
    // The test does not go through the steps that load a job; sending the signal by hand gives the
    // pages the base path that they would get from a loaded one.
    emit wizard.newBaseJob(QLatin1String(kPincushion));
    std::map<int, std::map<std::string, std::string>> expected = {
        {3,
         {{"asdb_workDistance", "dev.dist_xy.tdy"},
          {"aul_workDistance", "dev.dist_xy.tdy"},
          {"qorb_aperture", "dev.dist_xy.m_rt8.scannerGeometry"},
          {"asdb_zRange", "dev.dist_xy.zvh"},
          {"aul_zRange", "dev.dist_xy.zvh"},
          {"asdb_lhScale", "dev.dist_xy.lh_scale"}}},
        {4, kTestmarkBindings},
        {6, kTestmarkBindings},
        {5,
         {{"aisb_msrSquare", "dev.dist_xy.msr_sqr"},
          {"qorb_corrAlgorithm", "dev.dist_xy.correctionAlgorithm"},
          {"btn_calculate", "dev.dist_xy.calc_2D"}}},
        {16, importBindings()}};
    const std::pair<const char*, const char*> measured[] = {{"xExt1", "x_ext1"}, {"xInt", "x_int"},
                                                            {"xExt2", "x_ext2"}, {"yInt2", "y_int2"},
                                                            {"yExt", "y_ext"},   {"yInt1", "y_int1"}};
    // Adds two widgets per measured value: "xExt1" gives "asdb_xExt1" and "aul_xExt1", both on
    // "dev.dist_xy.x_ext1".
    for (const auto& value : measured) {
        expected[5][std::string("asdb_") + value.first] = std::string("dev.dist_xy.") + value.second;
        expected[5][std::string("aul_") + value.first] = std::string("dev.dist_xy.") + value.second;
    }
    for (const auto& page : expected) {
        SCOPED_TRACE(page.first);
        QWizardPage* wizardPage = wizard.page(page.first);
        // Bound to the controller as the page binds it, every widget finds its node.
        auto* proxy = wizardPage->findChild<CQorFrameProxy*>(QStringLiteral("QorControllerProxy_1"));
        ASSERT_NE(proxy, nullptr);
        // The pages are not shown in this test, so the proxy is connected to the controller by
        // hand.
        proxy->connectExternalController(setup.controller->getControllerHandle());
        for (QWidget* child : wizardPage->findChildren<QWidget*>()) {
            if (auto* box = qobject_cast<QorSimpleDoubleSpinBox*>(child)) {
                EXPECT_TRUE(TLV_CAL_Tests::waitUntil([box] { return box->consumer()->isConnected(); }, 5000))
                    << box->objectName().toStdString();
            }
        }
        // Comparing whole maps also catches a bound widget that is missing from the expected list.
        EXPECT_EQ(boundNodes(wizardPage), page.second);
    }
    // The job's base path reaches the forms that name it.
    EXPECT_EQ(widget<QorBasePath>(wizard, 4, "QorBasePath_job")->getPathName(), QLatin1String(kPincushion) + '.');
    EXPECT_EQ(widget<QorBasePath>(wizard, 5, "QorBasePath_dev")->getPathName(), QStringLiteral("dev.dist_xy."));
}

// More squares to mark than the pattern has cannot be marked: the page says
// why, and neither the test mark nor Next may start until it is mended.
TEST(CorrectionRoad, TheTestMarkPageRefusesMoreSquaresToMarkThanThePatternHas)
{
    CWizardSetup setup;
    ASSERT_TRUE(setup.start());
    CDistortionWizard wizard(setup.controller, nullptr);
    ASSERT_NO_FATAL_FAILURE(WizardSteps::show(wizard));
    // Starting at the test mark page skips the create steps; the new start page takes effect with
    // restart().
    wizard.setStartId(CDistortionWizard::Page_2DTestmark);
    wizard.restart();
    ASSERT_EQ(wizard.currentId(), int(CDistortionWizard::Page_2DTestmark));
    auto* mark = widget<QorSimpleIntSpinBox>(wizard, 4, "aisb_markSquares");
    auto* problem = widget<QLabel>(wizard, 4, "lab_patternProblem");
    auto* start = widget<QWidget>(wizard, 4, "QorJobStart_1");
    ASSERT_TRUE(mark && problem && start);
    // Waiting for 9 makes sure that the controller's value has arrived; one arriving later could
    // overwrite the typed number.
    ASSERT_TRUE(TLV_CAL_Tests::waitUntil([mark] { return mark->isEnabled() && mark->value() == 9; }));
    EXPECT_FALSE(problem->isVisibleTo(wizard.currentPage()));
    EXPECT_TRUE(wizard.currentPage()->isComplete());

    // The firmware takes the value and announces it, as it does.
    const auto typed = [&](const char* text) {
        // Clearing first means that the write waited for is the one from this call. The
        // announcement that follows confirms the value to the widget, and a timeout in either step
        // returns false.
        setup.firmware->clearWrites();
        WizardSteps::typeInto(mark, QLatin1String(text));
        if (!TLV_CAL_Tests::waitUntil([&] { return setup.wrote("dev.dist_xy.mrk_sqr", text); }))
            return false;
        setup.sim.nodes->notifyModified("dev.dist_xy.mrk_sqr");
        return TLV_CAL_Tests::waitUntil([&] { return mark->value() == QString::fromLatin1(text).toInt(); });
    };
    ASSERT_TRUE(typed("50"));
    EXPECT_TRUE(problem->isVisibleTo(wizard.currentPage()));
    EXPECT_EQ(problem->text(), QStringLiteral("Squares to mark (50) cannot be more than Number of squares (9)."));
    EXPECT_FALSE(start->isEnabled());
    EXPECT_FALSE(wizard.currentPage()->isComplete());
    EXPECT_FALSE(wizard.button(QWizard::NextButton)->isEnabled());
    // A picture of the refusal with the test artefacts.
    const QString artefacts = qEnvironmentVariable("VELTRANO_BINARY_DIR") + QStringLiteral("/test-artefacts");
    // The picture is a by-product: neither this call's result nor that of save() is checked, so a
    // folder that cannot be written does not fail the test.
    QDir().mkpath(artefacts);
    wizard.grab().save(artefacts + QStringLiteral("/correction-wizard-squares-refused.png"));

    // 7 is within the 9 squares, so the refusal has to lift without leaving the page.
    ASSERT_TRUE(typed("7"));
    EXPECT_FALSE(problem->isVisibleTo(wizard.currentPage()));
    EXPECT_TRUE(start->isEnabled());
    EXPECT_TRUE(wizard.currentPage()->isComplete());
}

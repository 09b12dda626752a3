// The improve measurement page against a simulated controller: Calculate
// writes the grid as a Zed file and the protocol library improves the
// controller's correction with it; a repeated calculation reloads the backup.
#include "support/RecordedReports.h"
#include "wizard/WizardSetup.h"

#include "QorSim/CorrectionCommands.h"
#include "QorSim/DataCommands.h"
#include "QorSim/FrameLog.h"
#include "TLV_CAL/nodes/VariableNode.h"
#include "TLV_Kovlink/codec/TagTypes.h"
#include "Veltrano3/shell/VeltranoEnvironment.h"
#include "Veltrano3/shell/VeltranoLifetimeManager.h"
#include "support/FileDialogChoice.h"
#include "TestSupport/ModalAnswer.h"
#include "TestSupport/TemporaryFolder.h"
#include "Veltrano3/wizard/DistortionWizard.h"
#include "Veltrano3/wizard/IImproveDistortionHelper.h"
#include "Veltrano3/wizard/ImproveMeasurePage.h"
#include "Veltrano3/wizard/ImproveMeasureTableModel.h"
#include "Veltrano3/wizard/ImproveMeasureTableWidget.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QDoubleSpinBox>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

using TestSupport::ModalAnswer;

namespace {

// Only the improve flag is switched on; the other features keep the defaults of
// CCorrectionFeatures.
QorSim::CCorrectionFeatures improveFeatures()
{
    QorSim::CCorrectionFeatures features;
    features.improve = true;
    return features;
}

// A controller that can improve its correction, with the improve job's grid of
// 5 lines over 20 mm, and the wizard on its improve measurement page.
struct CImproveRoad
{
    // The simulator has to exist before the correction commands can be installed on it, so the
    // setup is built in the initializer list. It gets smallGridJob as the callback that creates
    // special jobs, which makes every test start from the same 5-line, 20 mm grid.
    CImproveRoad()
        : setup(improveFeatures(), "2D with flat field lens", 1, true, true, smallGridJob)
    {
        QorSim::CNodeTree& tree = setup.sim.nodes->tree();
        // The aliasing constructor gives a pointer to the tree that shares ownership with
        // setup.sim.nodes, so the tree cannot go away while the installed commands still hold it.
        correction = QorSim::installCorrectionCommands(
            setup.sim.simulator, std::shared_ptr<QorSim::CNodeTree>(setup.sim.nodes, &tree), setup.sim.commands.session);
        // This text is what the simulated controller hands out when its correction is dumped; the
        // tests compare saved files and the backup with the same correctionXml().
        setup.sim.commands.data->setXmlText(QorSim::correctionXml());
    }

    // The firmware's special jobs, the improve job with a grid of 5 lines over 20 mm.
    static std::string smallGridJob(QorSim::CNodeTree& tree, const std::string& name)
    {
        // An empty path means that no job was made. It is passed on unchanged, and the check below
        // keeps values from being written under a name that starts with the dots.
        const std::string path = QorSim::makeCorrectionSpecialJob(tree, name);
        if (name == "TestmarkImprove" && !path.empty()) {
            // The double dot is part of the node name: the job's path followed by "..tmgs.lines"
            // gives "usr.job.SpecialJob.TestmarkImprove..tmgs.lines", the form the tests also use
            // to look nodes up.
            tree.setValue(path + "..tmgs.lines", QorSim::CSimValue::int32(5));
            tree.setValue(path + "..tmgs.size", QorSim::CSimValue::real32(20.0f));
        }
        return path;
    }

    // Connects and goes from the intro page over pages 18 and 19 up to page `last`.
    void open(int last = CDistortionWizard::Page_ImproveMeasure)
    {
        // A failed ASSERT only leaves open(), not the test that called it. Callers therefore wrap
        // the call in ASSERT_NO_FATAL_FAILURE, or they would go on with null pointers.
        ASSERT_TRUE(setup.start());
        wizard = new CDistortionWizard(setup.controller, nullptr);
        // Closing deletes the wizard, so the fixture never deletes it and holds it in a QPointer
        // that turns null at that moment.
        wizard->setAttribute(Qt::WA_DeleteOnClose);
        wizard->show();
        ASSERT_TRUE(TLV_CAL_Tests::waitUntil([this] { return wizard->isSpecialJobMachineRunning(); }));
        auto* improve = wizard->currentPage()->findChild<QRadioButton*>(QStringLiteral("rb_Improve"));
        ASSERT_NE(improve, nullptr);
        ASSERT_TRUE(improve->isEnabled());
        improve->setChecked(true);
        // The ids stand in the order in which Next reaches them, one click per id. With
        // Page_ImproveTestmark as `last` the loop clicks twice and stops there; `last` has to be
        // one of these three.
        for (int id : {int(CDistortionWizard::Page_ImproveWarning), int(CDistortionWizard::Page_ImproveTestmark),
                       int(CDistortionWizard::Page_ImproveMeasure)}) {
            if (id == CDistortionWizard::Page_ImproveMeasure) {
                // The job's variables arrive after the job, while the operator marks it.
                ASSERT_TRUE(TLV_CAL_Tests::waitUntil([this] {
                    return setup.controller->getNode(
                        QStringLiteral("usr.job.SpecialJob.TestmarkImprove..tmgs.size"));
                }, 10000));
            }
            // The page change is expected within the click itself, so the id is checked at once,
            // without waiting.
            QTest::mouseClick(wizard->button(QWizard::NextButton), Qt::LeftButton);
            ASSERT_EQ(wizard->currentId(), id);
            if (id == last)
                break;
        }
        // The wizard object itself implements the helper interface, so `helper` is valid for
        // exactly as long as the wizard is.
        helper = qobject_cast<IImproveDistortionHelper*>(wizard.data());
        ASSERT_NE(helper, nullptr);
        // For an earlier page `page` and `model` stay null. A test that stops there must not call
        // button(), table(), enter() or calculate() before setting them itself.
        if (last != CDistortionWizard::Page_ImproveMeasure)
            return;
        page = qobject_cast<CImproveMeasurePage*>(wizard->currentPage());
        ASSERT_NE(page, nullptr);
        model = page->gridModel();
        ASSERT_NE(model, nullptr);
        // Leaving page 19 saved the backup; its requests are done before a test counts any.
        ASSERT_TRUE(TLV_CAL_Tests::waitUntil(
            [this] { return wizard->backupState() == CDistortionWizard::BackupSaved; }, 10000));
    }
    // The text arguments of the received requests of `command`.
    QStringList textArguments(const char* command)
    {
        // The texts of all matching frames since the start go into one flat list, so count() on it
        // tells how often an argument was sent during the whole test.
        QStringList texts;
        for (const QorSim::CRecordedFrame& frame : setup.sim.simulator.frames().frames()) {
            if (frame.command != command)
                continue;
            // Reading starts at child 1 and ends at the first null child. Tags that are neither a
            // string nor a name are passed over.
            for (int i = 1; const TLV_Kovlink::TAGOBJECT* tag = frame.child(i); ++i) {
                if (const auto* text = TLV_Kovlink::tagCast<TLV_Kovlink::TOBJ_STRING>(tag))
                    texts << QString::fromStdString(text->text());
                else if (const auto* name = TLV_Kovlink::tagCast<TLV_Kovlink::TOBJ_NAME>(tag))
                    texts << QString::fromStdString(name->text());
            }
        }
        return texts;
    }

    // The lookup goes by object name and gives null when the page has no such button; `page` must
    // already be set.
    QPushButton* button(const char* name) const { return page->findChild<QPushButton*>(QLatin1String(name)); }
    CImproveMeasureTableWidget* table() const { return page->findChild<CImproveMeasureTableWidget*>(); }
    // Enters a delta into grid row `row` (top first), column `column`.
    void enter(int row, int column, double value) { model->setData(model->index(row + 2, column), value, Qt::EditRole); }

    // Clicks Calculate and waits for the outcome.
    bool calculate(bool* success = nullptr)
    {
        // The spy is connected before the click, so a result that is signalled during the click is
        // not missed.
        QSignalSpy finished(page, &CImproveMeasurePage::calculationFinished);
        QTest::mouseClick(button("btn_calc"), Qt::LeftButton);
        // Waiting is only right while nothing has arrived: after an early signal, wait() would
        // look for a second one and time out. False means that no outcome came within 30 seconds;
        // a calculation that ended in failure still returns true here.
        if (finished.isEmpty() && !finished.wait(30000))
            return false;
        // The outcome goes out through the pointer, apart from the return value. Callers that only
        // need the calculation to end pass nothing.
        if (success)
            *success = finished.front().front().toBool();
        return true;
    }

    // The requests from frame `first` on, each as its command followed by its
    // names, texts and INT32 numbers, and "<N bytes>" for a binary block.
    std::vector<std::string> requestsFrom(size_t first)
    {
        // One string per request keeps name, type and size together, for example "ND_Set VAR:BIN
        // <12675 bytes>". Arguments of a type not handled below leave no trace in the string, so a
        // comparison cannot notice them.
        std::vector<std::string> requests;
        // The loop runs over a list of its own, which frames recorded in the meantime do not
        // change.
        const auto frames = setup.sim.simulator.frames().frames();
        for (size_t i = first; i < frames.size(); ++i) {
            // The log also holds frames that are not requests; they count for the index but are
            // left out of the result.
            if (!frames[i].isRequest())
                continue;
            std::string request = frames[i].command;
            for (int c = 1; const TLV_Kovlink::TAGOBJECT* tag = frames[i].child(c); ++c) {
                if (const auto* name = TLV_Kovlink::tagCast<TLV_Kovlink::TOBJ_NAME>(tag))
                    request += " " + name->text();
                else if (const auto* text = TLV_Kovlink::tagCast<TLV_Kovlink::TOBJ_STRING>(tag))
                    request += " " + text->text();
                else if (const auto* number = TLV_Kovlink::tagCast<TLV_Kovlink::TOBJ_INT32>(tag))
                    request += " " + std::to_string(number->value);
                else if (const auto* bin = TLV_Kovlink::tagCast<TLV_Kovlink::TOBJ_BIN>(tag))
                    request += " <" + std::to_string(bin->bytes().size()) + " bytes>";
            }
            requests.push_back(request);
        }
        return requests;
    }

    // The commands the simulator received from frame `first` on.
    std::vector<std::string> commandsFrom(size_t first)
    {
        // The short form of requestsFrom(), for tests that care about the order of commands but
        // not about their arguments.
        std::vector<std::string> commands;
        const auto frames = setup.sim.simulator.frames().frames();
        for (size_t i = first; i < frames.size(); ++i)
            if (frames[i].isRequest())
                commands.push_back(frames[i].command);
        return commands;
    }
    // Taken just before an action, this count is the index of the first frame the action causes,
    // and so the `first` to pass to requestsFrom() or commandsFrom().
    size_t frameCount() { return setup.sim.simulator.frames().size(); }

    // Members are initialized in the order of declaration, so `setup` must stay ahead of
    // everything that builds on its simulator.
    CWizardSetup setup;
    // The state of the installed correction commands: it counts the concatenations carried out and
    // can be told to refuse them.
    std::shared_ptr<QorSim::CCorrectionState> correction;
    QPointer<CDistortionWizard> wizard;
    // `page`, `model` and `helper` are plain pointers to the wizard or to what it holds. Once
    // `wizard` is null they must not be used.
    CImproveMeasurePage* page = nullptr;
    CImproveMeasureTableModel* model = nullptr;
    IImproveDistortionHelper* helper = nullptr;
};

// The steps of an improvement, without the reads between them.
const std::vector<std::string> kImproveSteps = {"ND_Del", "ND_Del", "ND_Del", "ND_Del", "ExecScript", "ExecScript",
                                                "ND_New", "ND_New", "ND_Set", "ND_Set", "ExecScript"};

// How many reads there are and when they come is left open, so they are dropped. The other
// commands keep their order, so an unexpected write still breaks a comparison with kImproveSteps.
std::vector<std::string> withoutReads(const std::vector<std::string>& commands)
{
    std::vector<std::string> steps;
    for (const std::string& command : commands)
        if (command != "ND_Get" && command != "ND_GetInfo" && command != "ND_Info")
            steps.push_back(command);
    return steps;
}

// A file that cannot be opened reads as empty, just like an empty one. That lets a waiting loop
// compare the content again and again before the file exists.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// One improvement from entry to clean-up. The grid text and the frame count are taken before
// Calculate, because the file and the commands are measured against them afterwards.
TEST(ImproveMeasurePage, CalculateImprovesTheCorrectionFromTheEnteredGrid)
{
    CImproveRoad road;
    ASSERT_NO_FATAL_FAILURE(road.open());
    // Both values come from smallGridJob(), so they show that the page took its grid from the
    // job's nodes.
    EXPECT_EQ(road.model->getDimension(), 5);
    EXPECT_FLOAT_EQ(road.model->getGridSize(), 20.0f);
    EXPECT_FALSE(road.wizard->button(QWizard::BackButton)->isVisible());
    // With nothing entered there is nothing to calculate; the first delta below enables the
    // button.
    EXPECT_FALSE(road.button("btn_calc")->isEnabled());
    EXPECT_EQ(road.button("btn_load")->toolTip(), "Load data from ZED file...");
    EXPECT_EQ(road.button("btn_reset")->toolTip(), "Reset data");

    // Rows are counted within the grid: enter() adds 2, so grid row 2 is model row 4.
    road.enter(2, 4, 0.125);
    EXPECT_TRUE(road.button("btn_calc")->isEnabled());
    const QByteArray expected = road.model->grid().toZedText();
    const size_t before = road.frameCount();
    bool success = false;
    ASSERT_TRUE(road.calculate(&success));
    EXPECT_TRUE(success);
    // Eleven steps are expected: four deletions, two scripts, two new nodes, two writes and a
    // closing script.
    EXPECT_EQ(withoutReads(road.commandsFrom(before)), kImproveSteps);
    // The new tables, the scales read anew, then the tables written whole.
    std::vector<std::string> tableSteps;
    // rfind(text, 0) can match only at position 0, so it tests how the request begins. Of the
    // ND_Get requests only those naming a scale are kept, since their place between creating and
    // writing the tables matters.
    for (const std::string& request : road.requestsFrom(before))
        if (request.rfind("ND_New", 0) == 0 || request.rfind("ND_Set", 0) == 0
            || (request.rfind("ND_Get", 0) == 0 && request.find("_scale") != std::string::npos))
            tableSteps.push_back(request);
    // The size given when each table is created, 12675, is also the number of bytes written later,
    // which shows that a table goes out in one piece.
    EXPECT_EQ(tableSteps, (std::vector<std::string>{"ND_New dev.dist_xy.tbl.M_M_ch0_data_ole VAR:BIN 12675",
                                                    "ND_New dev.dist_xy.tbl.M_M_ch1_data_ole VAR:BIN 12675",
                                                    "ND_Get dev.dist_xy.lh_scale", "ND_Get dev.dist_xy.field_scale",
                                                    "ND_Set VAR:BIN <12675 bytes>", "ND_Set VAR:BIN <12675 bytes>"}));
    EXPECT_EQ(road.correction->concatenations().size(), 1u);
    EXPECT_EQ(readAll(road.helper->getExtrapolationFileName()), expected);
    EXPECT_TRUE(road.helper->isCorrectionImproved());
    // Success clears the modified mark. The disabled Calculate button and the Next click without a
    // question both go with that.
    EXPECT_FALSE(road.model->isDataModified());
    EXPECT_FALSE(road.button("btn_calc")->isEnabled());
    EXPECT_TRUE(road.table()->isEnabled());

    // Nothing left to apply: Next asks nothing.
    QTest::mouseClick(road.wizard->button(QWizard::NextButton), Qt::LeftButton);
    EXPECT_EQ(road.wizard->currentId(), int(CDistortionWizard::Page_SaveCorrection));

    // The backup and the Zed file go with the wizard.
    const QString folder = QFileInfo(road.helper->getExtrapolationFileName()).absolutePath();
    EXPECT_TRUE(QFileInfo::exists(road.helper->getBackupFileName()));
    {
        // The answer has to be in place before the click, because the message box runs its own
        // event loop inside mouseClick() and the click returns only once the box is closed.
        TestSupport::ModalAnswer close(TestSupport::ModalAnswer::messageBoxButton(QMessageBox::Yes));
        QTest::mouseClick(road.wizard->button(QWizard::CancelButton), Qt::LeftButton);
        EXPECT_TRUE(close.wasAnswered());
    }
    // The deletion happens later, in the event loop, so it is waited for before the folder is
    // looked at.
    EXPECT_TRUE(TLV_CAL_Tests::waitUntil([&road] { return road.wizard.isNull(); }, 10000));
    EXPECT_FALSE(QFileInfo::exists(folder));
}

// Three repeats after one success: without a backup, with a backup that loads late, and with a
// load that is refused. The concatenation count goes from 1 to 2 with the late load and stays
// there.
TEST(ImproveMeasurePage, ARepeatedCalculationStartsFromTheReloadedBackup)
{
    CImproveRoad road;
    ASSERT_NO_FATAL_FAILURE(road.open());
    road.enter(0, 0, 0.5);
    ASSERT_TRUE(road.calculate());
    ASSERT_TRUE(road.helper->isCorrectionImproved());

    // Without a backup the improved correction is not improved again.
    ASSERT_TRUE(QFile::exists(road.helper->getBackupFileName()));
    // An already improved correction needs the backup as its starting point, so taking the file
    // away must stop the next calculation.
    ASSERT_TRUE(QFile::remove(road.helper->getBackupFileName()));
    road.enter(0, 0, 0.25);
    {
        RecordedReports reports;
        const size_t before = road.frameCount();
        // Starting from the opposite of the expected outcome makes sure that the check sees a
        // value really written by calculate().
        bool success = true;
        ASSERT_TRUE(road.calculate(&success));
        EXPECT_FALSE(success);
        // withoutReads() would keep a LoadDataXml, so an empty list means that not even a reload
        // was tried.
        EXPECT_TRUE(withoutReads(road.commandsFrom(before)).empty());
        ASSERT_EQ(reports.reports.size(), 1u);
        EXPECT_EQ(reports.reports.front().identifier, "VT_OperationFailed");
        EXPECT_TRUE(road.button("btn_calc")->isEnabled());
    }

    // A text written by the test itself: finding it in the last load shows that the reload sends
    // what the file holds at the time of the click.
    const std::string backup =
        "<DISTORTION><node name=\"dev.dist_xy\"><var name=\"field_scale\" type=\"REAL32\">1</var></node></DISTORTION>";
    QFile file(road.helper->getBackupFileName());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(backup.c_str());
    // Closing flushes the text to disk before the page reads the file.
    file.close();
    {
        // The reload is answered late: the improvement waits for it.
        road.setup.sim.simulator.setAnswerFault("LoadDataXml",
                                                QorSim::CAnswerFault::delayed(std::chrono::milliseconds(300)));
        const size_t before = road.frameCount();
        bool success = false;
        ASSERT_TRUE(road.calculate(&success));
        EXPECT_TRUE(success);
        // The reload has to come first and the full improvement after it, twelve commands in all.
        // If the improvement did not wait for the late answer, it would be working on the already
        // improved correction.
        std::vector<std::string> expected = {"LoadDataXml"};
        expected.insert(expected.end(), kImproveSteps.begin(), kImproveSteps.end());
        EXPECT_EQ(withoutReads(road.commandsFrom(before)), expected);
        const auto loads = road.setup.sim.commands.data->xmlLoads();
        ASSERT_FALSE(loads.empty());
        EXPECT_EQ(loads.back().second, backup);
        // A default fault takes the delay away again, so the next stage gets its answer at once.
        road.setup.sim.simulator.setAnswerFault("LoadDataXml", QorSim::CAnswerFault());
    }

    // A refused reload improves nothing.
    road.enter(1, 1, -0.5);
    // Now the controller itself refuses the load, whereas in the first stage the file was missing.
    road.setup.sim.commands.data->setRefuseXmlLoads(true);
    {
        RecordedReports reports;
        const size_t before = road.frameCount();
        bool success = true;
        ASSERT_TRUE(road.calculate(&success));
        EXPECT_FALSE(success);
        // The load is tried once and no deletion follows, so the controller's tables stay as they
        // were.
        EXPECT_EQ(withoutReads(road.commandsFrom(before)), std::vector<std::string>{"LoadDataXml"});
        // More than one report may come in here, so the list is searched for one that has both the
        // identifier and the place.
        bool reported = false;
        for (const RecordedReport& report : reports.reports)
            reported = reported
                       || (report.identifier == "VT_OperationFailed"
                           && report.place == "CImproveMeasurePage::calculateData()");
        EXPECT_TRUE(reported);
        // One concatenation from the first calculation and one from the late reload; the refused
        // one adds none.
        EXPECT_EQ(road.correction->concatenations().size(), 2u);
        EXPECT_TRUE(road.button("btn_calc")->isEnabled());
    }
}

// The refusal comes from the controller during the improvement, after the grid has been accepted,
// so the page must keep the entered data for another try.
TEST(ImproveMeasurePage, ARefusedConcatenationIsReportedAndCalculateStaysEnabled)
{
    CImproveRoad road;
    ASSERT_NO_FATAL_FAILURE(road.open());
    road.correction->setConcatenationRefused(true);
    road.enter(3, 3, 0.01);
    RecordedReports reports;
    bool success = true;
    ASSERT_TRUE(road.calculate(&success));
    EXPECT_FALSE(success);
    // Exactly one report: the failure must not be announced a second time on its way up.
    ASSERT_EQ(reports.reports.size(), 1u);
    const RecordedReport& report = reports.reports.front();
    EXPECT_EQ(report.identifier, "VT_OperationFailed");
    EXPECT_EQ(report.sender, road.setup.controller);
    EXPECT_EQ(report.place, "CImproveMeasurePage::calculateData()");
    EXPECT_EQ(report.parameter("OPERATION"), "ImproveScanfieldCorrection");
    EXPECT_EQ(report.parameter("CAUSE"), "ImproveScanfieldCorrection failed for an unknown reason.");
    EXPECT_EQ(report.parameter("REMEDY"), "");
    EXPECT_TRUE(road.button("btn_calc")->isEnabled());
    // The data still counts as modified, which is why the Next clicks below bring up a question.
    EXPECT_TRUE(road.model->isDataModified());
    EXPECT_FALSE(road.helper->isCorrectionImproved());

    // Next with the unapplied grid asks; No stays, Yes goes on.
    for (QMessageBox::StandardButton answer : {QMessageBox::No, QMessageBox::Yes}) {
        QString title;
        // The handler notes the title while the box is open and then passes the widget on to the
        // ordinary button answer. No has to come before Yes, because only No leaves the wizard on
        // the page for a second click.
        ModalAnswer question([&](QWidget* widget) {
            title = widget->windowTitle();
            return ModalAnswer::messageBoxButton(answer)(widget);
        });
        QTest::mouseClick(road.wizard->button(QWizard::NextButton), Qt::LeftButton);
        EXPECT_TRUE(question.wasAnswered());
        EXPECT_EQ(title, "Continue to next page?");
        EXPECT_EQ(road.wizard->currentId(), answer == QMessageBox::No ? int(CDistortionWizard::Page_ImproveMeasure)
                                                                     : int(CDistortionWizard::Page_SaveCorrection));
    }
}

// calculate() is of no use here because it returns only at the end; the test clicks by itself and
// looks at the page while the work is going on.
TEST(ImproveMeasurePage, WhileTheCalculationRunsItsControlsAndClosingAreBlocked)
{
    CImproveRoad road;
    ASSERT_NO_FATAL_FAILURE(road.open());
    road.enter(4, 9, 0.75);
    const QByteArray expected = road.model->grid().toZedText();
    // The late answer to ND_New holds the calculation open long enough for the checks that follow.
    road.setup.sim.simulator.setAnswerFault("ND_New", QorSim::CAnswerFault::delayed(std::chrono::milliseconds(600)));
    QSignalSpy finished(road.page, &CImproveMeasurePage::calculationFinished);
    QTest::mouseClick(road.button("btn_calc"), Qt::LeftButton);
    ASSERT_TRUE(road.page->isCalculating());
    EXPECT_FALSE(road.table()->isEnabled());
    EXPECT_FALSE(road.button("btn_calc")->isEnabled());
    EXPECT_FALSE(road.button("btn_load")->isEnabled());
    EXPECT_FALSE(road.wizard->button(QWizard::CancelButton)->isEnabled());
    EXPECT_FALSE(road.wizard->button(QWizard::NextButton)->isEnabled());
    // What reaches the model now is not what is being written.
    road.enter(0, 0, 9.0);
    // Closing the window and pressing Escape are separate ways out of a dialog, and both have to
    // be turned down.
    road.wizard->close();
    QTest::keyClick(road.wizard.data(), Qt::Key_Escape);
    // A wizard that had accepted the close would only be marked for deletion. Carrying out pending
    // deletions now makes the null check below meaningful.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(road.wizard.isNull());
    EXPECT_TRUE(road.wizard->isVisible());

    ASSERT_TRUE(finished.wait(30000));
    EXPECT_TRUE(finished.front().front().toBool());
    // The file matches the grid as it was at the click, with 0.75 in grid row 4, column 9, and
    // without the 9.0 entered during the run.
    EXPECT_EQ(readAll(road.helper->getExtrapolationFileName()), expected);
    EXPECT_TRUE(road.table()->isEnabled());
    EXPECT_TRUE(road.wizard->button(QWizard::CancelButton)->isEnabled());
    road.setup.sim.simulator.setAnswerFault("ND_New", QorSim::CAnswerFault());
}

// The wizard may not vanish under a running task, so a disconnect has to wait for the task and
// then close the wizard and remove its files.
TEST(ImproveMeasurePage, ADisconnectDuringTheCalculationClosesTheWizardAfterTheTask)
{
    CImproveRoad road;
    ASSERT_NO_FATAL_FAILURE(road.open());
    road.enter(1, 2, 0.5);
    // The folder name is read now because `helper` is gone together with the wizard.
    const QString folder = QFileInfo(road.helper->getExtrapolationFileName()).absolutePath();
    ASSERT_TRUE(QFileInfo(folder).isDir());
    road.setup.sim.simulator.setAnswerFault("ND_New", QorSim::CAnswerFault::delayed(std::chrono::milliseconds(2000)));
    QTest::mouseClick(road.button("btn_calc"), Qt::LeftButton);
    ASSERT_TRUE(road.page->isCalculating());
    // Once ND_New has been received, its answer is still up to 2 seconds away, so the disconnect
    // falls into the middle of the calculation.
    ASSERT_TRUE(TLV_CAL_Tests::waitUntil([&road] {
        for (const std::string& command : road.commandsFrom(0))
            if (command == "ND_New")
                return true;
        return false;
    }));
    road.setup.controller->disconnectDevice();
    // The limit of 20 seconds leaves room for the delayed answer and the end of the task before
    // the wizard closes.
    EXPECT_TRUE(TLV_CAL_Tests::waitUntil([&road] { return road.wizard.isNull(); }, 20000));
    EXPECT_FALSE(QFileInfo::exists(folder));
}

TEST(ImproveWarningPage, SaveToFileProposesTheCorrectionsNameAndNextNeedsNoSave)
{
    CImproveRoad road;
    // Set before open() connects, so the wizard finds the name from the start. Its folder part is
    // there to be dropped: only "old.dstx" may be proposed, in the program's own folder for
    // corrections.
    road.setup.sim.nodes->tree().setValue("dev.dist_xy.dst_name", QorSim::CSimValue::string("../elsewhere/old.dstx"));
    ASSERT_NO_FATAL_FAILURE(road.open(CDistortionWizard::Page_ImproveWarning));
    TestSupport::TemporaryFolder folder;
    const QString chosen = QDir(QString::fromStdString(folder.path())).filePath(QStringLiteral("saved.dstx"));
    const QString correctionFolder = CVeltranoLifetimeManager::getEnvironment()->getDistortionsPath();
    QList<ShownDialog> shown;
    {
        // The handler picks `chosen` and notes in `shown` what the dialog proposed before that.
        ModalAnswer answer(chooseFile(chosen, &shown));
        QTest::mouseClick(road.wizard->currentPage()->findChild<QPushButton*>(QStringLiteral("pb_saveFile")),
                          Qt::LeftButton);
        EXPECT_TRUE(answer.wasAnswered());
    }
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].title, "Save Distortion File");
    EXPECT_EQ(shown[0].folder, QDir::cleanPath(correctionFolder));
    EXPECT_EQ(QFileInfo(shown[0].file).fileName(), "old.dstx");
    EXPECT_EQ(shown[0].selectedFilter, "Distortion files (*.dstx)");
    // The correction has to be fetched from the controller first, so the file is complete only
    // some time after the dialog has closed.
    EXPECT_TRUE(TLV_CAL_Tests::waitUntil([&] { return readAll(chosen) == QByteArray::fromStdString(QorSim::correctionXml()); }));
    EXPECT_TRUE(road.textArguments("XMLDump").contains(QStringLiteral("<DISTORTION>")));

    QTest::mouseClick(road.wizard->button(QWizard::NextButton), Qt::LeftButton);
    EXPECT_EQ(road.wizard->currentId(), int(CDistortionWizard::Page_ImproveTestmark));
}

// The job is requested on the first visit and kept for later ones, and the backup is saved on
// leaving forward. Both are checked by stopping at this page.
TEST(ImproveTestmarkPage, TheImproveJobIsAskedForOnceAndNextSavesTheBackup)
{
    CImproveRoad road;
    ASSERT_NO_FATAL_FAILURE(road.open(CDistortionWizard::Page_ImproveTestmark));
    QWizardPage* testmark = road.wizard->currentPage();
    auto* lines = testmark->findChild<QSpinBox*>(QStringLiteral("QorSimpleIntSpinBox_1"));
    auto* size = testmark->findChild<QDoubleSpinBox*>(QStringLiteral("asdb_gridSize"));
    ASSERT_NE(lines, nullptr);
    ASSERT_NE(size, nullptr);
    // The boxes fill when the job's nodes arrive, not when the page opens, so both values are
    // waited for together.
    EXPECT_TRUE(TLV_CAL_Tests::waitUntil([&] { return lines->value() == 5 && size->value() == 20.0; }, 10000))
        << lines->value() << " " << size->value();
    EXPECT_EQ(road.textArguments("BeginSpecialJob").count(QStringLiteral("TestmarkImprove")), 1);

    // Entering the page again asks for no second job.
    QTest::mouseClick(road.wizard->button(QWizard::BackButton), Qt::LeftButton);
    QTest::mouseClick(road.wizard->button(QWizard::NextButton), Qt::LeftButton);
    ASSERT_EQ(road.wizard->currentId(), int(CDistortionWizard::Page_ImproveTestmark));
    // A request that must not come cannot be waited for; the pause gives a second one time to show
    // up before the count is taken again.
    QTest::qWait(200);
    EXPECT_EQ(road.textArguments("BeginSpecialJob").count(QStringLiteral("TestmarkImprove")), 1);

    // The mark is set by hand so that its reset by Next can be seen: a fresh backup makes the
    // correction count as not improved.
    road.helper->setCorrectionImproved(true);
    const QString backup = road.helper->getBackupFileName();
    QTest::mouseClick(road.wizard->button(QWizard::NextButton), Qt::LeftButton);
    EXPECT_EQ(road.wizard->currentId(), int(CDistortionWizard::Page_ImproveMeasure));
    EXPECT_FALSE(road.helper->isCorrectionImproved());
    // The page changes before the save is finished, so the content is polled until it matches.
    EXPECT_TRUE(TLV_CAL_Tests::waitUntil(
        [&] { return readAll(backup) == QByteArray::fromStdString(QorSim::correctionXml()); }, 10000));
}

// The same four values are changed on the controller while the page is left. The controller's
// nodes must follow and the form must not, until the page is entered again.
TEST(ImproveTestmarkPage, LeavingThePageUnbindsItsFormUntilItIsEnteredAgain)
{
    CImproveRoad road;
    // The bound spin boxes take the range the controller gives.
    ASSERT_TRUE(road.setup.sim.nodes->tree().setRange("dev.dist_xy.field_scale", 0.1f, 10.0f));
    ASSERT_NO_FATAL_FAILURE(road.open(CDistortionWizard::Page_ImproveTestmark));
    QWizardPage* testmark = road.wizard->currentPage();
    // The closing dot together with the dot of ".tmgs.lines" makes the double dot of the job's
    // node names.
    const std::string job = "usr.job.SpecialJob.TestmarkImprove.";
    // One row ties a spin box to its node: the value shown at first, the value to set on the
    // controller and the same value as a double for comparing.
    struct Bound
    {
        const char* widget;
        std::string node;
        double before;
        QorSim::CSimValue changed;
        double after;
    };
    const std::vector<Bound> bound = {
        {"QorSimpleIntSpinBox_1", job + ".tmgs.lines", 5, QorSim::CSimValue::int32(7), 7},
        {"asdb_gridSize", job + ".tmgs.size", 20, QorSim::CSimValue::real32(30.0f), 30},
        {"adsb_fieldScale", "dev.dist_xy.field_scale", 1.0, QorSim::CSimValue::real32(1.25f), 1.25},
        {"adsb_lhScale", "dev.dist_xy.lh_scale", 0.9, QorSim::CSimValue::real32(0.8f), 0.8},
    };
    // Integer boxes are tried first, then the double ones. A missing widget gives -1, which equals
    // none of the values in the table.
    const auto shown = [testmark](const char* name) {
        if (auto* box = testmark->findChild<QSpinBox*>(QLatin1String(name)))
            return double(box->value());
        auto* box = testmark->findChild<QDoubleSpinBox*>(QLatin1String(name));
        return box ? box->value() : -1.0;
    };
    // The tolerance is needed because a 32-bit 0.8 is not exactly the double 0.8.
    const auto showsAll = [&](bool changed) {
        for (const Bound& b : bound)
            if (qAbs(shown(b.widget) - (changed ? b.after : b.before)) > 1e-4)
                return false;
        return true;
    };
    ASSERT_TRUE(TLV_CAL_Tests::waitUntil([&] { return showsAll(false); }, 10000))
        << shown("QorSimpleIntSpinBox_1") << " " << shown("asdb_gridSize") << " " << shown("adsb_fieldScale") << " "
        << shown("adsb_lhScale");

    // Left for the warning page: the controller's changes reach the program, not the form.
    QTest::mouseClick(road.wizard->button(QWizard::BackButton), Qt::LeftButton);
    ASSERT_EQ(road.wizard->currentId(), int(CDistortionWizard::Page_ImproveWarning));
    for (const Bound& b : bound) {
        // Changing the tree alone is silent; notifyModified() then tells the program about the
        // node.
        ASSERT_TRUE(road.setup.sim.nodes->tree().setValue(b.node, b.changed)) << b.node;
        road.setup.sim.nodes->notifyModified(b.node);
    }
    // Waiting for all four nodes rules out that the form shows old values merely because the
    // changes have not arrived yet.
    for (const Bound& b : bound) {
        auto* node = qobject_cast<TLV_CAL::CVariableNode*>(road.setup.controller->getNode(QString::fromStdString(b.node)));
        ASSERT_NE(node, nullptr) << b.node;
        EXPECT_TRUE(TLV_CAL_Tests::waitUntil([&] { return qAbs(node->getValueAsString().toDouble() - b.after) < 1e-4; }))
            << b.node << " " << node->getValueAsString().toStdString();
    }
    // Updates still queued for the form get their chance here, so a box that is still bound would
    // show the new value in the next check.
    QCoreApplication::processEvents();
    for (const Bound& b : bound)
        EXPECT_GT(qAbs(shown(b.widget) - b.after), 1e-4) << b.widget;

    // Entered again, the form shows the controller's values of now.
    QTest::mouseClick(road.wizard->button(QWizard::NextButton), Qt::LeftButton);
    ASSERT_EQ(road.wizard->currentId(), int(CDistortionWizard::Page_ImproveTestmark));
    EXPECT_TRUE(TLV_CAL_Tests::waitUntil([&] { return showsAll(true); }, 10000))
        << shown("QorSimpleIntSpinBox_1") << " " << shown("asdb_gridSize") << " " << shown("adsb_fieldScale") << " "
        << shown("adsb_lhScale");
}

// Without a saved backup there is no way back to the original correction, so the calculation has
// to fail before the first deletion.
TEST(ImproveMeasurePage, AFailedBackupSaveStopsTheImprovement)
{
    CImproveRoad road;
    ASSERT_NO_FATAL_FAILURE(road.open(CDistortionWizard::Page_ImproveTestmark));
    // A folder in the backup's place: the save cannot write its file.
    ASSERT_TRUE(QDir().mkpath(road.helper->getBackupFileName()));
    // open() stopped one page earlier and did not wait for the job's variables, so the test does
    // it before clicking Next.
    ASSERT_TRUE(TLV_CAL_Tests::waitUntil([&road] {
        return road.setup.controller->getNode(QStringLiteral("usr.job.SpecialJob.TestmarkImprove..tmgs.size"));
    }, 10000));
    QTest::mouseClick(road.wizard->button(QWizard::NextButton), Qt::LeftButton);
    // open() cannot go this far here, as it would wait for a saved backup that never comes. The
    // page and model are therefore set by hand.
    road.page = qobject_cast<CImproveMeasurePage*>(road.wizard->currentPage());
    ASSERT_NE(road.page, nullptr);
    road.model = road.page->gridModel();
    road.enter(0, 0, 0.5);
    RecordedReports reports;
    const size_t before = road.frameCount();
    bool success = true;
    ASSERT_TRUE(road.calculate(&success));
    EXPECT_FALSE(success);
    // ND_Del is the first step of an improvement, so its absence shows that the controller's
    // tables were not touched.
    for (const std::string& command : road.commandsFrom(before))
        EXPECT_NE(command, "ND_Del");
    // Other reports are allowed beside this one, so only the presence of a report from the
    // calculation is checked.
    bool reported = false;
    for (const RecordedReport& report : reports.reports)
        reported = reported || report.place == "CImproveMeasurePage::calculateData()";
    EXPECT_TRUE(reported);
    EXPECT_EQ(road.correction->concatenations().size(), 0u);
}

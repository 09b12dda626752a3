// The correction wizard against a simulated controller: page flow by clicks
// on the wizard's own buttons and the special job behind the pages.
#include "support/BridgeFixture.h"
#include "support/CapturedDebugOutput.h"
#include "support/ControllerFixture.h"
#include "support/FileDialogChoice.h"
#include "support/ProgramControllers.h"
#include "views/ViewTestSupport.h"
#include "wizard/WizardSetup.h"

#include "QorSim/CorrectionFixture.h"
#include "QorSim/FrameLog.h"
#include "QorSim/JobCommands.h"
#include "QorSim/NodeSetCommands.h"
#include "QorSim/NodeTree.h"
#include "QorSim/SessionCommands.h"
#include "TestSupport/ModalAnswer.h"
#include "TestSupport/TemporaryFolder.h"
#include "TLV_Kovlink/codec/TagTypes.h"
#include "TLV_CAL/controllers/AbstractSystemController.h"
#include "TLV_Common/options/BooleanOption.h"
#include "Veltrano3/shell/VeltranoLifetimeManager.h"
#include "Veltrano3/shell/VeltranoMessageHandler.h"
#include "Veltrano3/shell/VeltranoOptions.h"
#include "Veltrano3/shell/ContextManager.h"
#include "Veltrano3/views/NodePropertiesViewWidget.h"
#include "Veltrano3/wizard/AbstractWizardPage.h"
#include "Veltrano3/wizard/DistortionWizard.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTimer>
#include <QWindow>
#include <QDialog>
#include <QLabel>
#include <QFileInfo>
#include <QPointer>
#include <QMessageBox>
#include <QTextBrowser>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// The switch lets a changed correction type take effect while the wizard stays open. Without it
// the flow jumps from page 2 to page 7 after a message box, as in the ChangedTypeNeedsRestart row,
// so a test that must reach page 3 with a new type starts from these features.
QorSim::CCorrectionFeatures noRestart()
{
    QorSim::CCorrectionFeatures features;
    features.modeChangeWithoutRestart = true;
    return features;
}

QorSim::CCorrectionFeatures improving()
{
    QorSim::CCorrectionFeatures features;
    features.improve = true;
    return features;
}

// The flags decide which correction types page 2 offers. The tests pass 0x9 for a mixed offer and
// -1 for a controller on which no type can be chosen.
QorSim::CCorrectionFeatures withFlags(int32_t flags)
{
    QorSim::CCorrectionFeatures features;
    features.correctionFlags = flags;
    return features;
}

// Clicks the current page's radio button of this name, which must be enabled.
void clickEnabled(QWizard& wizard, const char* name)
{
    // The lookup is limited to the current page, so a button of the same name on another page
    // cannot be hit by mistake. The assertions end only this helper; a caller that must stop as
    // well has to wrap the call in ASSERT_NO_FATAL_FAILURE.
    auto* button = wizard.currentPage()->findChild<QRadioButton*>(QLatin1String(name));
    ASSERT_NE(button, nullptr) << name;
    ASSERT_TRUE(button->isEnabled()) << name;
    // A radio button reacts only to clicks on its indicator or text, not on the empty space that a
    // layout may add to the right. Five pixels from the left edge at half height lands on the
    // indicator, whereas the default click in the middle of a wide button could miss.
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(5, button->height() / 2));
}

using WizardSteps::show;
using WizardSteps::next;

// One row of the flow table: what to click, what the controller can do, and the exact list of page
// ids expected. The defaults describe a flow that shows no restart box and leaves the 2D type on
// the controller, so a row names these fields only when it differs.
struct CFlow
{
    const char* name;
    const char* action;
    const char* type; // chosen on page 2, or null
    QorSim::CCorrectionFeatures features;
    std::vector<int> pages;
    bool restartBox = false;
    const char* written = "2D with flat field lens"; // the controller's type afterwards
};

class DistortionWizardFlow : public ::testing::TestWithParam<CFlow>
{
};

// Walks the wizard from the intro to the page that has no successor and compares the recorded ids
// with the row. The loop does not know the route in advance; it only supplies what particular
// pages need before Next, so a wrong turn shows up as a different list.
TEST_P(DistortionWizardFlow, NextLeadsThroughThePagesOfTheChosenAction)
{
    const CFlow& flow = GetParam();
    CWizardSetup setup(flow.features);
    // The controller already holds a Z map, so the preliminary focus
    // measurement lets Next on without a calculation; the flow is about the
    // order of the pages.
    ASSERT_TRUE(setup.sim.nodes->tree().setValue("dev.dist_xy.m_rtz2.hasZMap", QorSim::CSimValue::boolean(true)));
    ASSERT_TRUE(setup.start());
    // The wizard is declared after the setup and so is destroyed first, while the controller it
    // was given still exists.
    CDistortionWizard wizard(setup.controller, nullptr);
    show(wizard);
    // The start page is entered inside show(), before the connection below exists, so its id has
    // to be put into the list by hand.
    std::vector<int> visited = {wizard.currentId()};
    QObject::connect(&wizard, &QWizard::currentIdChanged, [&visited](int id) { visited.push_back(id); });

    TestSupport::TemporaryFolder folder;
    const QString table = QDir(QString::fromStdString(folder.path())).filePath(QStringLiteral("table.corx"));
    ASSERT_TRUE(writeCorrectionFile(table, "<SUBFRAME num=\"0\">\n"));
    clickEnabled(wizard, flow.action);
    // The page's own nextId() ends the walk: -1 means that no page follows. It is asked again in
    // each round because the answer depends on the buttons clicked so far.
    while (wizard.currentPage() && wizard.currentPage()->nextId() != -1) {
        if (wizard.currentId() == 2 && flow.type)
            clickEnabled(wizard, flow.type);
        // The pages that wait for the controller's work before Next.
        if (wizard.currentId() == 5) {
            // Page 5 is passed only after the calculation has run. The assertion ends the test at
            // once if it fails, as Next would then leave the wizard where it is.
            ASSERT_TRUE(calculateSquares(wizard));
        }
        if (wizard.currentId() == 16) {
            ASSERT_TRUE(importCorrection(wizard, table));
        }
        if (wizard.currentId() == 2 && flow.restartBox) {
            // The answer has to be armed before Next is clicked. The message box runs its own
            // event loop inside next(), so that call returns only after somebody has pressed OK.
            TestSupport::ModalAnswer ok(TestSupport::ModalAnswer::messageBoxButton(QMessageBox::Ok));
            next(wizard);
            EXPECT_TRUE(ok.wasAnswered());
        } else {
            next(wizard);
        }
        // Guards against a route that goes round in circles: the longest expected one has 8 pages,
        // so reaching 20 means the wizard will not arrive at a last page.
        ASSERT_LT(visited.size(), 20u);
    }
    EXPECT_EQ(visited, flow.pages);
    // The type is polled rather than read once, since the controller may take over the new value
    // some time after the last click.
    EXPECT_TRUE(TLV_CAL_Tests::waitUntil([&] { return setup.correctionType() == flow.written; }))
        << setup.correctionType();
    // On the last page Next may be hidden, or disabled, or lead nowhere; one of the three is
    // enough. Only a visible, enabled button with a successor fails.
    EXPECT_FALSE(wizard.button(QWizard::NextButton)->isVisible() && wizard.button(QWizard::NextButton)->isEnabled()
                 && wizard.currentPage()->nextId() != -1);
}

const char* const k3D = "3D cartesian field correction";

// The pages follow from action and features together. Create2D runs through 0 to 7 in order, while
// the 3D row has default features, so its changed type brings up the box and leads from page 2
// straight to 7. Improve needs its own feature set, because the button is disabled without it.
INSTANTIATE_TEST_SUITE_P(
    Actions, DistortionWizardFlow,
    // The 3D and 2,5D roads show the charts of their focus pages, which need
    // OpenGL: they run under Xvfb (CorrectionRoadsGl).
    ::testing::Values(CFlow{"Create2D", "rb_Create", "rb_2DflatField", {}, {0, 1, 2, 3, 4, 5, 6, 7}},
                      CFlow{"ChangedTypeNeedsRestart", "rb_Create", "rb_3D", {}, {0, 1, 2, 7}, true, k3D},
                      CFlow{"Verify", "rb_Verify", nullptr, {}, {0, 6, 7}},
                      CFlow{"Save", "rb_SaveToFile", nullptr, {}, {0, 7}},
                      CFlow{"Import", "rb_Import", nullptr, {}, {0, 16, 7}},
                      CFlow{"Improve", "rb_Improve", nullptr, improving(), {0, 18, 19, 20, 7}}),
    [](const ::testing::TestParamInfo<CFlow>& info) { return std::string(info.param.name); });

// The BeginSpecialJob requests the simulator received: name and flag.
std::vector<std::pair<std::string, bool>> begunJobs(CWizardSetup& setup)
{
    // Reads the requests back from the recorded frames, so the tests see what really went over the
    // connection and not what the wizard believes it has sent.
    std::vector<std::pair<std::string, bool>> begun;
    for (const QorSim::CRecordedFrame& frame : setup.sim.simulator.frames().frames()) {
        if (frame.command != "BeginSpecialJob")
            continue;
        const auto* name = TLV_Kovlink::tagCast<TLV_Kovlink::TOBJ_NAME>(frame.child(1));
        const auto* flag = TLV_Kovlink::tagCast<TLV_Kovlink::TOBJ_BOOLEAN>(frame.child(2));
        // A missing name is recorded as an empty string and a missing flag as true. The tests
        // expect false, so a request that lacks the flag fails the comparison instead of passing
        // unnoticed.
        begun.emplace_back(name ? name->text() : std::string(), flag ? bool(flag->value) : true);
    }
    return begun;
}

// Every page of the wizard with a base job names `job`.
::testing::AssertionResult everyPageNames(CDistortionWizard& wizard, const QString& job)
{
    for (int id : wizard.pageIds()) {
        // Pages that are not derived from CAbstractWizardPage have no base job and are skipped.
        // The first page with another job ends the check, and its id goes into the message.
        auto* page = qobject_cast<CAbstractWizardPage*>(wizard.page(id));
        if (page && page->getBaseJob() != job)
            return ::testing::AssertionFailure() << "page " << id << " names " << page->getBaseJob().toStdString();
    }
    return ::testing::AssertionSuccess();
}

// Create up to page 2, waiting for the unload of entering page 1.
void createUpToTheTypePage(CDistortionWizard& wizard)
{
    // wait() succeeds only on a signal that arrives after the wait has begun. The helper therefore
    // relies on the unload finishing later, in the event loop, and not inside next() itself.
    QSignalSpy unloaded(&wizard, &CDistortionWizard::specialJobUnloaded);
    clickEnabled(wizard, "rb_Create");
    next(wizard);
    // Entering page 1 ends a special job (none is loaded yet); the operator takes longer than that.
    ASSERT_TRUE(unloaded.wait(15000));
    next(wizard);
    ASSERT_EQ(wizard.currentId(), 2);
}

// Pairs a type button of page 2 with the last part of the special job's node name that the choice
// must load.
struct CTypeJob
{
    const char* button;
    const char* job;
};

class DistortionWizardTypeJob : public ::testing::TestWithParam<CTypeJob>
{
};

// Follows one special job through its life: leaving page 2 begins it, the pages take over its
// name, and going back to page 1 ends it. The counts of begin and end requests are checked along
// the way, so a superfluous request fails the test too.
TEST_P(DistortionWizardTypeJob, LeavingTheTypePageLoadsTheJobThatEveryPageThenNamesAndPageOneUnloadsIt)
{
    const CTypeJob& param = GetParam();
    // The restart-free features are needed here: with the default ones a changed type would lead
    // to page 7, and page 3 with its job would not be reached.
    CWizardSetup setup(noRestart());
    ASSERT_TRUE(setup.start());
    CDistortionWizard wizard(setup.controller, nullptr);
    show(wizard);
    QSignalSpy unloaded(&wizard, &CDistortionWizard::specialJobUnloaded);
    ASSERT_NO_FATAL_FAILURE(createUpToTheTypePage(wizard));
    // The first end request comes from entering page 1, although no job was loaded then. That is
    // why the count stands at 1 here and at 2 after the real unload further down.
    EXPECT_EQ(setup.jobs.ended(), 1);
    QSignalSpy loaded(&wizard, &CDistortionWizard::specialJobLoaded);
    clickEnabled(wizard, param.button);
    next(wizard);
    ASSERT_EQ(wizard.currentId(), 3);
    ASSERT_TRUE(loaded.wait(15000));
    // The node path is a fixed prefix plus the job name, for instance
    // usr.job.SpecialJob.Pincushion for the 2D button.
    const QString job = QStringLiteral("usr.job.SpecialJob.") + QLatin1String(param.job);
    // The signal alone is not taken as proof that the pages have been updated; the names are
    // polled until they agree. The check is repeated for the message, so that it names the page
    // that still differs.
    ASSERT_TRUE(TLV_CAL_Tests::waitUntil([&] { return bool(everyPageNames(wizard, job)); }, 15000))
        << everyPageNames(wizard, job).message();
    EXPECT_EQ(qobject_cast<CAbstractWizardPage*>(wizard.page(5))->getBaseDev(), QStringLiteral("dev.dist_xy"));
    EXPECT_EQ(wizard.specialJobState(), CDistortionWizard::SpecialJobLoaded);
    // Exactly one begin request, with its flag false. Comparing the whole list also catches a
    // second request for the same job.
    EXPECT_EQ(begunJobs(setup), (std::vector<std::pair<std::string, bool>>{{param.job, false}}));

    // Back to page 1 ends the job on the controller.
    wizard.back();
    // Two steps, from page 3 over 2 to 1. Only entering page 1 ends the job.
    wizard.back();
    ASSERT_EQ(wizard.currentId(), 1);
    ASSERT_TRUE(unloaded.wait(15000));
    EXPECT_EQ(setup.jobs.ended(), 2);
    EXPECT_EQ(wizard.specialJobState(), CDistortionWizard::NoSpecialJob);
    // The job's node has to vanish from the controller's tree as well. This is polled, because the
    // tree may follow later than the signal.
    EXPECT_TRUE(TLV_CAL_Tests::waitUntil([&] { return !setup.controller->findExistingNode(job); }));
    // Going back must not begin a job again, so the single request from the way forward is still
    // the only one.
    EXPECT_EQ(begunJobs(setup).size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Types, DistortionWizardTypeJob,
                         ::testing::Values(CTypeJob{"rb_2DflatField", "Pincushion"},
                                           CTypeJob{"rb_3DflatField", "Testmark3D"},
                                           CTypeJob{"rb_3D", "Testmark3D"}),
                         [](const ::testing::TestParamInfo<CTypeJob>& info) {
                             // Drops the leading "rb_", so "rb_3DflatField" becomes "3DflatField".
                             return std::string(info.param.button).substr(3);
                         });

// Takes one wizard through four situations in a row: results of foreign operations, a refused end,
// a refused begin, and closing. Each part starts from the state the previous one left, so the
// order of the blocks matters.
TEST(DistortionWizard, ForeignAndRefusedJobResultsLeaveTheLoadedJobAndClosingEndsIt)
{
    CWizardSetup setup(noRestart());
    ASSERT_TRUE(setup.start());
    // The wizard deletes itself on closing, so it lives on the heap and is held by a QPointer,
    // which turns null at that moment. The last part of the test waits for exactly that.
    QPointer<CDistortionWizard> wizard = new CDistortionWizard(setup.controller, nullptr);
    wizard->setAttribute(Qt::WA_DeleteOnClose);
    show(*wizard);
    QSignalSpy loaded(wizard.data(), &CDistortionWizard::specialJobLoaded);
    QSignalSpy unloaded(wizard.data(), &CDistortionWizard::specialJobUnloaded);
    QSignalSpy failed(wizard.data(), &CDistortionWizard::specialJobLoadFailed);
    ASSERT_NO_FATAL_FAILURE(createUpToTheTypePage(*wizard));
    // No type is clicked first, so the job loaded here belongs to the type page 2 had preselected,
    // which gives Pincushion.
    next(*wizard);
    ASSERT_TRUE(loaded.wait(15000));
    const QString pincushion = QStringLiteral("usr.job.SpecialJob.Pincushion");
    ASSERT_TRUE(TLV_CAL_Tests::waitUntil([&] { return bool(everyPageNames(*wizard, pincushion)); }, 15000));

    // Results of operations the wizard did not start change nothing.
    TLV_CAL::CAbstractNode* other = setup.controller->findExistingNode(QStringLiteral("dev.dist_xy"));
    ASSERT_NE(other, nullptr);
    // Both signals carry operation ids the wizard is not waiting for, and both report success. A
    // wizard that looked only at the success flag would take over the handle of dev.dist_xy as its
    // job.
    emit setup.controller->specialJobCreated(0x7ffffff0u, true, other->getNodeHandle());
    emit setup.controller->operationFinished(0x7ffffff1u, true);
    // Lets queued slot calls run before the state is checked; otherwise a wrong reaction could
    // come only after the expectations.
    QCoreApplication::processEvents();
    EXPECT_EQ(wizard->specialJobState(), CDistortionWizard::SpecialJobLoaded);
    EXPECT_TRUE(everyPageNames(*wizard, pincushion));

    // A refused end keeps the job loaded, and a later request begins nothing.
    setup.jobs.setRefuseEnd(true);
    loaded.clear();
    wizard->back();
    wizard->back();
    ASSERT_EQ(wizard->currentId(), 1);
    // After a refused end the wizard reports the job as loaded again, so the test waits for
    // specialJobLoaded and not for the unload signal.
    ASSERT_TRUE(loaded.wait(15000));
    EXPECT_EQ(wizard->specialJobState(), CDistortionWizard::SpecialJobLoaded);
    next(*wizard);
    next(*wizard);
    ASSERT_EQ(wizard->currentId(), 3);
    // There is no signal for something that must not happen. The short pause gives a wrong second
    // begin request time to reach the simulator before the requests are counted.
    QTest::qWait(100);
    EXPECT_EQ(begunJobs(setup).size(), 1u);

    // A refused begin keeps the base job the pages had.
    setup.jobs.setRefuseEnd(false);
    unloaded.clear();
    wizard->back();
    wizard->back();
    // Now the controller accepts the end, so the wizard really is without a job before the refused
    // begin is tried.
    ASSERT_TRUE(unloaded.wait(15000));
    setup.jobs.setRefuseBegin(true);
    next(*wizard);
    // Choosing 3D asks for Testmark3D, a job other than the one the pages still name. Only so can
    // the test tell a kept name from a newly set one.
    clickEnabled(*wizard, "rb_3D");
    next(*wizard);
    ASSERT_TRUE(failed.wait(15000));
    // State and names part company here: no job is loaded, yet the pages go on naming the last one
    // that was.
    EXPECT_EQ(wizard->specialJobState(), CDistortionWizard::NoSpecialJob);
    EXPECT_TRUE(everyPageNames(*wizard, pincushion));
    // The fixture lists refused requests too, so Testmark3D appears although it was never loaded.
    EXPECT_EQ(setup.jobs.begun(), (std::vector<std::string>{"Pincushion", "Testmark3D"}));

    // Closing the wizard ends the special job.
    setup.jobs.setRefuseBegin(false);
    // Earlier page changes have already ended jobs, so only the increase by one counts. One more
    // end is expected even though the wizard's state is NoSpecialJob at this point.
    const int ended = setup.jobs.ended();
    // Nothing here answers a dialog, so close() called from code has to go through without a
    // question, although the wizard has left the intro page.
    wizard->close();
    ASSERT_TRUE(TLV_CAL_Tests::waitUntil([&wizard] { return wizard.isNull(); }));
    EXPECT_TRUE(TLV_CAL_Tests::waitUntil([&] { return setup.jobs.ended() == ended + 1; }));
}

// Closes every modal dialog that shows up while it lives, counting them.
class CUnexpectedDialogs
{
public:
    CUnexpectedDialogs()
    {
        // A modal dialog blocks its caller in a nested event loop, and timers keep firing there.
        // The callback can therefore close the dialog and let the blocked test go on. The
        // connection ends with the timer, which is a member, so the captured pointer cannot
        // outlive the object.
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                // Counts ticks that found a dialog, not distinct dialogs: one that refuses to
                // close is counted again 20 ms later. The tests compare with 0, so this makes no
                // difference to them.
                ++m_count;
                modal->close();
            }
        });
        m_timer.start(20);
    }
    int count() const { return m_count; }

private:
    QTimer m_timer;
    int m_count = 0;
};

// Presses Next three times on the same page: without a file, with one the controller refuses, and
// with a good one. Only the third may leave page 0. Going back afterwards must not bring up the
// file dialog again.
TEST(DistortionWizard, NextWithLoadAsksForAFileOnceStaysWithoutOneAndLoadsTheChosenOne)
{
    CWizardSetup setup;
    ASSERT_TRUE(setup.start());
    TestSupport::TemporaryFolder folder;
    const QString file = QDir(QString::fromStdString(folder.path())).filePath(QStringLiteral("field.dstx"));
    {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("<?xml version=\"1.0\"?>\n<DISTORTION><node name=\"dev.dist_xy\"><var name=\"field_scale\" "
                  "type=\"REAL32\">1</var></node></DISTORTION>\n");
    }
    // The context belongs to the whole application and not to this wizard, so the test sets it
    // back to null at its end; otherwise later tests would find a node of a controller that is
    // gone.
    CVeltranoLifetimeManager::getContextManager()->setNodeContext(
        setup.controller->findExistingNode(QStringLiteral("dev.dist_xy")));
    CDistortionWizard wizard(setup.controller, nullptr);
    show(wizard);
    ASSERT_TRUE(wizard.currentPage()->findChild<QRadioButton*>(QStringLiteral("rb_LoadFromFile"))->isChecked());

    // Collects the dialogs of all three attempts. Its size must grow by exactly one per Next, to
    // 1, 2 and then 3, which shows that the wizard asks once each time.
    QList<ShownDialog> shown;
    {
        TestSupport::ModalAnswer cancel(chooseFile(QString(), &shown));
        next(wizard);
        EXPECT_TRUE(cancel.wasAnswered());
    }
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown.first().title, QStringLiteral("Load Distortion File"));
    EXPECT_EQ(wizard.currentId(), 0);

    // A file the controller refuses keeps the wizard on this page.
    const QString damaged = QDir(QString::fromStdString(folder.path())).filePath(QStringLiteral("damaged.dstx"));
    {
        QFile out(damaged);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        // The file is well-formed XML with the same first variable as the good one; only the added
        // binary variable makes the controller refuse it. So the failure comes from the
        // controller's answer and not from choosing or reading the file.
        out.write("<?xml version=\"1.0\"?>\n<DISTORTION><node name=\"dev.dist_xy\"><var name=\"field_scale\" "
                  "type=\"REAL32\">1</var><var name=\"tblX\" type=\"BIN\">AA</var></node></DISTORTION>\n");
    }
    {
        QSignalSpy finished(setup.controller, &TLV_CAL::CAbstractSystemController::operationFinished);
        TestSupport::ModalAnswer choose(chooseFile(damaged, &shown));
        next(wizard);
        EXPECT_TRUE(choose.wasAnswered());
        ASSERT_TRUE(finished.wait(15000));
        // The second argument of operationFinished is the success flag, so the load has to be
        // reported as failed and not merely as finished.
        EXPECT_FALSE(finished.first().at(1).toBool());
        // Gives a wrong page change time to happen after the failure has been reported; without
        // the pause the check for page 0 could pass too early.
        QTest::qWait(100);
    }
    EXPECT_EQ(shown.size(), 2);
    EXPECT_EQ(wizard.currentId(), 0);

    // The refused attempt may have left frames of its own. Clearing them makes sure that the
    // LoadDataXml awaited below belongs to the good file.
    setup.sim.simulator.frames().clear();
    {
        TestSupport::ModalAnswer choose(chooseFile(file, &shown));
        next(wizard);
        EXPECT_TRUE(choose.wasAnswered());
    }
    EXPECT_EQ(shown.size(), 3);
    // On once the controller has taken the file.
    EXPECT_TRUE(TLV_CAL_Tests::waitUntil([&] { return wizard.currentId() == 7; }, 15000)) << wizard.currentId();
    EXPECT_TRUE(setup.sim.simulator.frames().waitForCommand("LoadDataXml", std::chrono::milliseconds(15000)));

    // Created only now, because it would also close the file dialogs that the attempts above are
    // meant to answer.
    CUnexpectedDialogs dialogs;
    QTest::mouseClick(wizard.button(QWizard::BackButton), Qt::LeftButton);
    QTest::qWait(200);
    EXPECT_EQ(wizard.currentId(), 0);
    EXPECT_EQ(dialogs.count(), 0);
    EXPECT_EQ(shown.size(), 3);
    CVeltranoLifetimeManager::getContextManager()->setNodeContext(nullptr);
}

// A page that records its hooks.
class CRecordingPage : public CAbstractWizardPage
{
public:
    CRecordingPage(TLV_CAL::CAbstractSystemController* controller, QString name, int next, QStringList& log,
                   QWidget* parent)
        : CAbstractWizardPage(controller, parent), m_name(std::move(name)), m_next(next), m_log(log)
    {
    }
    // The successor is fixed at construction, which makes the route independent of any buttons on
    // the page.
    int nextId() const override { return m_next; }
    void activate() override
    {
        m_log << m_name + QStringLiteral(" activate");
        CAbstractWizardPage::activate();
    }
    void deactivate() override
    {
        m_log << m_name + QStringLiteral(" deactivate");
        CAbstractWizardPage::deactivate();
    }
    void onCurrentIdChanged() override
    {
        m_log << m_name + QStringLiteral(" current");
        CAbstractWizardPage::onCurrentIdChanged();
    }

private:
    QString m_name;
    int m_next;
    // A reference to the test's list, which must outlive the page. The test declares the list
    // before the wizard for this reason.
    QStringList& m_log;
};

// Puts two recording pages in the places of the intro and optical path pages. Other pages do not
// write to the log, so the expected lists contain only A and B.
class CRecordingWizard : public CDistortionWizard
{
public:
    CRecordingWizard(TLV_CAL::CAbstractSystemController* controller, QStringList& log)
        : CDistortionWizard(controller, nullptr)
    {
        setWizardPage(Page_Intro, new CRecordingPage(controller, QStringLiteral("A"), Page_OpticalPath, log, this));
        setWizardPage(Page_OpticalPath, new CRecordingPage(controller, QStringLiteral("B"), -1, log, this));
        setStartId(Page_Intro);
    }
};

TEST(DistortionWizard, EveryPageHearsOfTheChangeBeforeTheOldPageIsLeftAndTheNewOneEntered)
{
    CWizardSetup setup;
    ASSERT_TRUE(setup.start());
    QStringList log;
    // Capturing starts before the wizard exists, since the change to the first page is traced
    // while the wizard is being shown.
    CapturedDebugOutput output;
    CRecordingWizard wizard(setup.controller, log);
    show(wizard);
    // On showing there is no old page, so no deactivate appears. Both pages hear of the change,
    // also B, which is not visible yet.
    EXPECT_EQ(log, (QStringList{"A current", "B current", "A activate"}));
    log.clear();
    next(wizard);
    // The notification comes first for both pages; only then is A left and B entered. A page that
    // prepares itself in onCurrentIdChanged can rely on running before either step.
    EXPECT_EQ(log, (QStringList{"A current", "B current", "A deactivate", "B activate"}));
    const QStringList& lines = CapturedDebugOutput::lines();
    const auto traced = [&lines](const char* text) {
        // Only the end of a line is compared, so anything printed before the text does not matter.
        // The text must match as the wizard prints it, spelling included, and a count of 1 also
        // rules out a change that is traced twice.
        return std::count_if(lines.begin(), lines.end(),
                             [text](const QString& line) { return line.endsWith(QLatin1String(text)); });
    };
    EXPECT_EQ(traced("Page_Unkown --> Page_Intro"), 1) << lines.join('\n').toStdString();
    EXPECT_EQ(traced("Page_Intro --> Page_OpticalPath"), 1);
}

// Chooses a device that leads to one of the two closing pages and checks that the flow stops there
// with a visible text, while the info text of the page before stays.
TEST(DistortionWizard, ErrorAndWildcardPagesEndTheFlowShowTheirTextAndKeepTheInfoText)
{
    const struct
    {
        const char* device;
        int page;
        const char* text;
    } cases[] = {{"rb_PointingLaser", 21, "not implemented yet"}, {"rb_VideoCaptureDevice", 22, "Error occurred!"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.device);
        CWizardSetup setup;
        ASSERT_TRUE(setup.start());
        CDistortionWizard wizard(setup.controller, nullptr);
        show(wizard);
        clickEnabled(wizard, "rb_Create");
        next(wizard);
        // Taken on page 1, before the device is chosen, as the reference for the comparison at the
        // end: the closing pages must leave this text alone.
        const QString opticalText = wizard.infoBrowser()->toPlainText();
        // These devices are disabled in the form; a test may offer them.
        wizard.currentPage()->findChild<QRadioButton*>(QLatin1String(c.device))->setEnabled(true);
        clickEnabled(wizard, c.device);
        next(wizard);
        EXPECT_EQ(wizard.currentId(), c.page);
        EXPECT_EQ(wizard.currentPage()->nextId(), -1);
        EXPECT_FALSE(wizard.button(QWizard::NextButton)->isVisible());
        // Searched without a name, so this is the first label found on the page. It has to be the
        // one that carries the message.
        QLabel* label = wizard.currentPage()->findChild<QLabel*>();
        ASSERT_NE(label, nullptr);
        EXPECT_TRUE(label->isVisible());
        EXPECT_TRUE(label->text().contains(QLatin1String(c.text))) << label->text().toStdString();
        EXPECT_EQ(wizard.infoBrowser()->toPlainText(), opticalText);
    }
}

// The two features act differently on the intro page: without its feature Import disappears,
// whereas Improve stays visible and is only disabled.
TEST(DistortionWizard, IntroOffersImportAndImproveOnlyWithTheirFeatures)
{
    const struct
    {
        bool xmlDataLoad;
        bool improve;
    } cases[] = {{true, true}, {false, false}, {true, false}};
    for (const auto& c : cases) {
        // Labels a failure with both switches as digits, for example "10" for a controller with
        // import but without improve.
        SCOPED_TRACE(std::to_string(c.xmlDataLoad) + std::to_string(c.improve));
        QorSim::CCorrectionFeatures features;
        features.xmlDataLoad = c.xmlDataLoad;
        features.improve = c.improve;
        CWizardSetup setup(features);
        ASSERT_TRUE(setup.start());
        CDistortionWizard wizard(setup.controller, nullptr);
        show(wizard);
        QWizardPage* intro = wizard.currentPage();
        EXPECT_EQ(intro->findChild<QRadioButton*>(QStringLiteral("rb_Import"))->isVisible(), c.xmlDataLoad);
        auto* improve = intro->findChild<QRadioButton*>(QStringLiteral("rb_Improve"));
        EXPECT_TRUE(improve->isVisible());
        EXPECT_EQ(improve->isEnabled(), c.improve);
    }
}

TEST(DistortionWizard, TypePageOffersTheTypesTheFirmwareSupports)
{
    CWizardSetup setup(withFlags(0x9));
    ASSERT_TRUE(setup.start());
    CDistortionWizard wizard(setup.controller, nullptr);
    show(wizard);
    clickEnabled(wizard, "rb_Create");
    next(wizard);
    // Installed between the two steps, so that the captured lines come from entering the type
    // page.
    CapturedDebugOutput output;
    next(wizard);
    ASSERT_EQ(wizard.currentId(), 2);
    const QStringList expected = {"************************************",
                                  "*  2D FLAT FIELD CORRECTION supported:  true",
                                  "*  3D CARTESIAN WITH FLAT FIELD LENS supported:  false",
                                  "*  2D DYNAMIC FLAT FIELD CORRECTION supported:  false",
                                  "*  3D CARTESIAN FIELD CORRECTION supported: true",
                                  "************************************"};
    const QStringList& lines = CapturedDebugOutput::lines();
    // Searches for the six lines as one unbroken block in this order. Other output before or after
    // it is allowed, but a line in between makes the test fail.
    const auto first = std::search(lines.begin(), lines.end(), expected.begin(), expected.end());
    EXPECT_NE(first, lines.end()) << lines.join('\n').toStdString();
    QWizardPage* page = wizard.currentPage();
    auto find = [page](const char* name) { return page->findChild<QWidget*>(QLatin1String(name)); };
    EXPECT_TRUE(find("rb_2DflatField")->isEnabled());
    EXPECT_FALSE(find("rb_3DflatField")->isEnabled());
    EXPECT_TRUE(find("rb_3D")->isEnabled());
    // Each unsupported type is explained by a field of its own, shown only beside the disabled
    // button and hidden for a type that is available.
    EXPECT_TRUE(find("le_3dflatfield_not_supported")->isVisible());
    EXPECT_FALSE(find("le_2dflatfield_not_supported")->isVisible());
    EXPECT_TRUE(qobject_cast<QRadioButton*>(find("rb_2DflatField"))->isChecked());

    clickEnabled(wizard, "rb_3D");
    TLV_CAL::CAbstractNode* config = setup.controller->findExistingNode(QStringLiteral("dev.dist_xy.config"));
    ASSERT_NE(config, nullptr);
    // The click alone has to write the type to the controller; Next is not pressed in this test.
    EXPECT_TRUE(TLV_CAL_Tests::waitUntil([&] { return setup.correctionType() == "3D cartesian field correction"; }));
}

// Page 2 is still reached, but it offers nothing: the three buttons are disabled and the three
// explanations are shown. The wizard must not skip the page or leave a type selectable.
TEST(DistortionWizard, WithoutCorrectionUpdateNoTypeCanBeChosen)
{
    CWizardSetup setup(withFlags(-1));
    ASSERT_TRUE(setup.start());
    CDistortionWizard wizard(setup.controller, nullptr);
    show(wizard);
    clickEnabled(wizard, "rb_Create");
    next(wizard);
    next(wizard);
    ASSERT_EQ(wizard.currentId(), 2);
    for (const char* name : {"rb_2DflatField", "rb_3DflatField", "rb_3D"})
        EXPECT_FALSE(wizard.currentPage()->findChild<QWidget*>(QLatin1String(name))->isEnabled()) << name;
    for (const char* name : {"le_2dflatfield_not_supported", "le_3dflatfield_not_supported", "le_3d_cartesian_not_supported"})
        EXPECT_TRUE(wizard.currentPage()->findChild<QWidget*>(QLatin1String(name))->isVisible()) << name;
}

} // namespace

namespace {

TEST(DistortionWizard, InfoWindowOpensBesideTheWizardFollowsItAndInfoTogglesIt)
{
    CWizardSetup setup;
    ASSERT_TRUE(setup.start());
    // Auto-open is an application-wide option, so it is set here and not assumed; an earlier test
    // may have changed it.
    CVeltranoLifetimeManager::getOptions()->getDistortionWizardAutoOpenInfo()->setValue(true);
    CDistortionWizard wizard(setup.controller, nullptr);
    EXPECT_EQ(wizard.size(), QSize(650, 500));
    EXPECT_EQ(wizard.windowTitle(), QStringLiteral("Manage Scan Field Correction"));
    EXPECT_EQ(wizard.buttonText(QWizard::CancelButton), QStringLiteral("Close"));
    EXPECT_EQ(wizard.buttonText(QWizard::HelpButton), QStringLiteral("Info"));
    show(wizard);
    QDialog* info = wizard.infoWindow();
    ASSERT_TRUE(TLV_CAL_Tests::waitUntil([info] { return info->isVisible(); }));
    EXPECT_EQ(info->windowTitle(), QStringLiteral("Scan Field Correction Info"));
    EXPECT_EQ(info->size(), QSize(400, 450));
    wizard.move(120, 80);
    // The info window's left edge sits where the wizard's width ends, at the same height. With the
    // wizard at (120, 80) and 650 pixels wide, that is (770, 80).
    EXPECT_EQ(info->pos(), wizard.pos() + QPoint(wizard.width(), 0));
    // The window is open at this point, so the first click on Info hides it and the second shows
    // it again.
    QTest::mouseClick(wizard.button(QWizard::HelpButton), Qt::LeftButton);
    EXPECT_FALSE(info->isVisible());
    QTest::mouseClick(wizard.button(QWizard::HelpButton), Qt::LeftButton);
    EXPECT_TRUE(info->isVisible());
    EXPECT_TRUE(wizard.infoBrowser()->toPlainText().startsWith(QStringLiteral("Manage the scan field correction")));
}

TEST(DistortionWizard, DisconnectReportsAndClosesTheWizard)
{
    CWizardSetup setup;
    ASSERT_TRUE(setup.start());
    // The spy is set up before the wizard, so no message is missed however early it comes. The
    // handler is shared by the application, so other messages may be recorded as well and the test
    // only looks for its own.
    QSignalSpy messages(CVeltranoMessageHandler::instance(), &CVeltranoMessageHandler::newMessage);
    QPointer<CDistortionWizard> wizard = new CDistortionWizard(setup.controller, nullptr);
    wizard->setAttribute(Qt::WA_DeleteOnClose);
    show(*wizard);
    setup.controller->disconnectDevice();
    ASSERT_TRUE(TLV_CAL_Tests::waitUntil([&wizard] { return wizard.isNull(); }, 10000));
    QStringList names;
    // The fifth argument of newMessage holds the message's name, which is steadier to compare than
    // its displayed text.
    for (const QList<QVariant>& message : messages)
        names << message.at(4).toString();
    EXPECT_TRUE(names.contains(QStringLiteral("VT_DistortionWizardClosed"))) << names.join(',').toStdString();
}

// Separates three cases: closing on the intro page goes through at once, closing later asks the
// operator, and a disconnect closes on any of these pages without asking.
TEST(DistortionWizard, ClosingAfterTheIntroPageAsksFirstAndADisconnectDoesNot)
{
    CWizardSetup setup;
    ASSERT_TRUE(setup.start());
    // Returns a fresh wizard that deletes itself on closing, either still on the intro page or one
    // page further. The caller recognises the closed wizard by the QPointer becoming null.
    const auto open = [&setup](bool leaveIntro) {
        QPointer<CDistortionWizard> wizard = new CDistortionWizard(setup.controller, nullptr);
        wizard->setAttribute(Qt::WA_DeleteOnClose);
        show(*wizard);
        if (leaveIntro) {
            clickEnabled(*wizard, "rb_Create");
            next(*wizard);
        }
        return wizard;
    };
    {
        // Nothing entered yet: Escape closes at once.
        CUnexpectedDialogs dialogs;
        QPointer<CDistortionWizard> wizard = open(false);
        QTest::keyClick(wizard.data(), Qt::Key_Escape);
        EXPECT_TRUE(TLV_CAL_Tests::waitUntil([&wizard] { return wizard.isNull(); }));
        EXPECT_EQ(dialogs.count(), 0);
    }

    QPointer<CDistortionWizard> wizard = open(true);
    const int page = wizard->currentId();
    ASSERT_NE(page, int(CDistortionWizard::Page_Intro));
    // Three ways for an operator to close the wizard, which reach it by different routes: a key
    // press, the wizard's own button, and a close request to the native window. Each of them has
    // to end in the same question.
    const struct
    {
        const char* name;
        std::function<void()> close;
    } ways[] = {
        {"Escape", [&wizard] { QTest::keyClick(wizard.data(), Qt::Key_Escape); }},
        {"Close button", [&wizard] { QTest::mouseClick(wizard->button(QWizard::CancelButton), Qt::LeftButton); }},
        {"window's close", [&wizard] { wizard->windowHandle()->close(); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        QString title;
        {
            // Notes the title while the box is still open and then hands it to the ready-made
            // answer that presses No. After the answer the box may be gone, so its title could not
            // be read later.
            TestSupport::ModalAnswer keep([&title](QWidget* box) {
                title = box->windowTitle();
                return TestSupport::ModalAnswer::messageBoxButton(QMessageBox::No)(box);
            });
            way.close();
            EXPECT_TRUE(keep.wasAnswered());
        }
        EXPECT_EQ(title, QStringLiteral("Close the wizard"));
        // Deletion on close is only scheduled and would not have happened yet. Delivering the
        // scheduled deletions now makes sure that a wizard closed by mistake is really gone when
        // the pointer is checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_FALSE(wizard.isNull());
        EXPECT_TRUE(wizard->isVisible());
        // Answering No must leave the wizard exactly where it was, not merely open.
        EXPECT_EQ(wizard->currentId(), page);
    }
    {
        TestSupport::ModalAnswer close(TestSupport::ModalAnswer::messageBoxButton(QMessageBox::Yes));
        QTest::keyClick(wizard.data(), Qt::Key_Escape);
        EXPECT_TRUE(close.wasAnswered());
    }
    EXPECT_TRUE(TLV_CAL_Tests::waitUntil([&wizard] { return wizard.isNull(); }));

    // A disconnect closes without a question.
    CUnexpectedDialogs dialogs;
    // Opened past the intro page on purpose: there a normal close would ask, so a count of 0 shows
    // that the disconnect takes another way.
    wizard = open(true);
    setup.controller->disconnectDevice();
    EXPECT_TRUE(TLV_CAL_Tests::waitUntil([&wizard] { return wizard.isNull(); }, 10000));
    EXPECT_EQ(dialogs.count(), 0);
}

TEST(DistortionWizard, ImproveFilesLiveInAPrivateFolderThatGoesWithTheWizard)
{
    CWizardSetup setup;
    ASSERT_TRUE(setup.start());
    // Owned by a unique_ptr, so that the test itself can decide when the wizard is destroyed and
    // look at the folder afterwards.
    auto wizard = std::make_unique<CDistortionWizard>(setup.controller, nullptr);
    // The pages reach these file names through the interface, so the test does the same. The cast
    // gives null if the wizard does not declare the interface to Qt's object system.
    auto* helper = qobject_cast<IImproveDistortionHelper*>(wizard.get());
    ASSERT_NE(helper, nullptr);
    const QFileInfo backup(helper->getBackupFileName());
    const QFileInfo extrapolation(helper->getExtrapolationFileName());
    EXPECT_TRUE(backup.fileName().endsWith(QStringLiteral(" distortion backup.dstx")));
    EXPECT_TRUE(extrapolation.fileName().endsWith(QStringLiteral(" extrapolation data.zed")));
    EXPECT_FALSE(backup.fileName().contains(QLatin1Char('/')));
    EXPECT_EQ(backup.absolutePath(), extrapolation.absolutePath());
    const QFileInfo folder(backup.absolutePath());
    ASSERT_TRUE(folder.isDir());
    // Masks out the owner's bits and demands that nothing is left: neither the group nor other
    // users may read, write or enter the folder.
    EXPECT_EQ(folder.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther
                                      | QFile::WriteOther | QFile::ExeOther),
              QFile::Permissions());
    // Puts a real file into the folder, so that the clean-up has to cope with a folder that is not
    // empty.
    QFile file(backup.absoluteFilePath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    wizard.reset();
    // Asks the file system afresh. The QFileInfo object from above may still hold what it read
    // while the folder existed.
    EXPECT_FALSE(QFileInfo::exists(folder.absoluteFilePath()));
}

} // namespace

namespace {

// Compares two ways to close the wizard while the controller reports work in progress: the
// operator is refused with a message, but a lost connection wins over the refusal.
TEST(DistortionWizard, WhileATestMarkRunsCloseIsRefusedButADisconnectStillCloses)
{
    CWizardSetup setup;
    ASSERT_TRUE(setup.start());
    QPointer<CDistortionWizard> wizard = new CDistortionWizard(setup.controller, nullptr);
    wizard->setAttribute(Qt::WA_DeleteOnClose);
    show(*wizard);
    ASSERT_TRUE(ViewTesting::sendPlcWord(setup.sim, setup.controller, 0x20));
    // The disabled Close button is the sign that the wizard has noticed the new controller state.
    // Trying to close before that would test the ordinary case.
    ASSERT_TRUE(TLV_CAL_Tests::waitUntil([&wizard] { return !wizard->button(QWizard::CancelButton)->isEnabled(); }));
    {
        QString title;
        TestSupport::ModalAnswer refused([&title](QWidget* box) {
            title = box->windowTitle();
            return TestSupport::ModalAnswer::messageBoxButton(QMessageBox::Ok)(box);
        });
        // Called from code, because the disabled button can no longer be clicked. The message box
        // opens inside this call, so the answer has to be armed beforehand.
        wizard->close();
        EXPECT_TRUE(refused.wasAnswered());
        EXPECT_EQ(title, QStringLiteral("Closing not allowed"));
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(wizard.isNull());
    EXPECT_TRUE(wizard->isVisible());
    // Escape ends a dialog without a close event: refused all the same.
    {
        QString title;
        TestSupport::ModalAnswer refused([&title](QWidget* box) {
            title = box->windowTitle();
            return TestSupport::ModalAnswer::messageBoxButton(QMessageBox::Ok)(box);
        });
        QTest::keyClick(wizard.data(), Qt::Key_Escape);
        EXPECT_TRUE(refused.wasAnswered());
        EXPECT_EQ(title, QStringLiteral("Closing not allowed"));
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(wizard.isNull());
    EXPECT_TRUE(wizard->isVisible());

    // The PLC word is not reset, so the condition that refused both attempts still holds when the
    // connection is cut.
    setup.controller->disconnectDevice();
    EXPECT_TRUE(TLV_CAL_Tests::waitUntil([&wizard] { return wizard.isNull(); }, 10000));
}

} // namespace

namespace {

class DistortionWizardLasers : public ::testing::TestWithParam<int>
{
};

TEST_P(DistortionWizardLasers, CreateWarnsUnlessExactlyOneLaserIsActiveAndImportHidesTheWarning)
{
    const int lasers = GetParam();
    CWizardSetup setup({}, "2D with flat field lens", lasers);
    ASSERT_TRUE(setup.start());
    CDistortionWizard wizard(setup.controller, nullptr);
    show(wizard);
    // Makes sure that the simulated controller really shows the wanted number of active lasers;
    // otherwise the expectations on the warnings would mean nothing.
    ASSERT_EQ(wizard.countActiveLaserDevices(), lasers);
    QWizardPage* intro = wizard.currentPage();
    QLabel* tooMany = intro->findChild<QLabel*>(QStringLiteral("lbl_warningTooManyLasers"));
    QLabel* none = intro->findChild<QLabel*>(QStringLiteral("lbl_warningNoLaserActive"));
    EXPECT_EQ(tooMany->text(), QStringLiteral(
                                   "Too many laser devices are activated. Please make sure to only have one laser device active."));
    clickEnabled(wizard, "rb_Create");
    // With 0 lasers only the second warning is visible, with 2 only the first, and with 1 neither,
    // so the two are never shown together.
    EXPECT_EQ(tooMany->isVisible(), lasers > 1);
    EXPECT_EQ(none->isVisible(), lasers == 0);
    clickEnabled(wizard, "rb_Import");
    // The warnings belong to the chosen action and not only to the laser count: they go away at
    // once when Import is chosen, even with 0 or 2 lasers.
    EXPECT_FALSE(tooMany->isVisible());
    EXPECT_FALSE(none->isVisible());
}

INSTANTIATE_TEST_SUITE_P(ActiveLasers, DistortionWizardLasers, ::testing::Values(0, 1, 2));

} // namespace

namespace {

// One missing thing per row. The member pointers name the call that opens a window and the one
// that returns it, so a single test body serves the laser, pen and line parameter windows.
struct CWindowMessage
{
    const char* name;
    int lasers;
    bool pens;
    bool linePar;
    void (CDistortionWizard::*show)();
    QDialog* (CDistortionWizard::*window)() const;
    const char* title;
    const char* text;
};

class DistortionWizardWindowMessages : public ::testing::TestWithParam<CWindowMessage>
{
};

TEST_P(DistortionWizardWindowMessages, AWindowWithoutItsNodeTellsWhyAndIsNotBuilt)
{
    const CWindowMessage& c = GetParam();
    CWizardSetup setup({}, "2D with flat field lens", c.lasers, c.pens, c.linePar);
    ASSERT_TRUE(setup.start());
    CDistortionWizard wizard(setup.controller, nullptr);
    show(wizard);
    // Title and text start empty. If no message box appears they stay so, and the comparisons
    // below fail.
    QString title;
    QString text;
    {
        // The message box blocks the show call, so its content has to be read from inside this
        // callback. Any modal widget that is not a message box is left alone.
        TestSupport::ModalAnswer answer([&](QWidget* widget) {
            auto* box = qobject_cast<QMessageBox*>(widget);
            if (!box)
                return false;
            title = box->windowTitle();
            text = box->text();
            return TestSupport::ModalAnswer::messageBoxButton(QMessageBox::Ok)(widget);
        });
        (wizard.*c.show)();
    }
    EXPECT_EQ(title, QLatin1String(c.title));
    EXPECT_EQ(text, QLatin1String(c.text));
    // After the message there must be no window at all, not even a hidden one, so the getter
    // returns null.
    EXPECT_EQ((wizard.*c.window)(), nullptr);
}

// Each row takes away exactly one thing and leaves the rest in place: two lasers or none for the
// device window, no pen for the pen window, no line parameters for the last. So the message can
// only come from the missing part.
INSTANTIATE_TEST_SUITE_P(
    Missing, DistortionWizardWindowMessages,
    ::testing::Values(
        CWindowMessage{"TwoLasers", 2, true, true, &CDistortionWizard::showLaserDeviceWindow,
                       &CDistortionWizard::laserDeviceWindow, "Too many Laser Devices found",
                       "Please make sure to have exactly one laser device activated."},
        CWindowMessage{"NoLaser", 0, true, true, &CDistortionWizard::showLaserDeviceWindow,
                       &CDistortionWizard::laserDeviceWindow, "No active Laser Device found",
                       "Please make sure to have a laser device created and activated."},
        CWindowMessage{"NoPen", 1, false, true, &CDistortionWizard::showPenWindow, &CDistortionWizard::penWindow,
                       "Warning",
                       "No pen for the laser device Fiber0 found. Please make sure, you have one laser device "
                       "activated."},
        CWindowMessage{"NoLinePar", 1, true, false, &CDistortionWizard::showLineParWindow,
                       &CDistortionWizard::lineParWindow, "Warning", "No linepar in default pen."}),
    [](const ::testing::TestParamInfo<CWindowMessage>& info) { return std::string(info.param.name); });

// Describes one property window by its show call, its getter, its keep-open option and the node it
// displays. A null node stands for the active laser device, which the test asks the wizard for.
struct CPropertyWindow
{
    const char* name;
    void (CDistortionWizard::*show)();
    QDialog* (CDistortionWizard::*window)() const;
    TLV_Common::CBooleanOption* (CVeltranoOptions::*keepOpen)() const;
    const char* node;
};

class DistortionWizardPropertyWindows : public ::testing::TestWithParam<CPropertyWindow>
{
};

// Checks a window over two wizards. Within the first, a moved and enlarged window closes and
// returns in the same place; the second wizard must start again with the size derived from the
// content.
TEST_P(DistortionWizardPropertyWindows, OpensBesideTheWizardClosesOnPageChangesAndKeepsItsPlaceInThisWizardOnly)
{
    const CPropertyWindow& c = GetParam();
    CWizardSetup setup;
    ASSERT_TRUE(setup.start());
    TLV_Common::CBooleanOption* keepOpen = (CVeltranoLifetimeManager::getOptions()->*c.keepOpen)();
    // The option outlives the wizard, so it is set to a known state first. If it were still on,
    // the window would stay open on the page change that is meant to close it.
    keepOpen->setValue(false);
    QSize builtSize;
    {
        CDistortionWizard wizard(setup.controller, nullptr);
        show(wizard);
        (wizard.*c.show)();
        QDialog* window = (wizard.*c.window)();
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(window->isVisible());
        EXPECT_FALSE(window->isModal());
        EXPECT_TRUE(window->windowFlags() & Qt::WindowStaysOnTopHint);
        auto* view = window->findChild<CNodePropertiesViewWidget*>();
        ASSERT_NE(view, nullptr);
        TLV_CAL::CAbstractNode* shown = c.node ? setup.controller->findExistingNode(QLatin1String(c.node))
                                               : wizard.findActiveLaserDevice(false);
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(view->getViewedNode(), shown);
        // At least the form's own size; what the rest of the window needs is
        // checked where the forms are shown whole.
        const QSize least = view->getContentSizeHint() + QSize(15, 15);
        EXPECT_GE(window->width(), least.width());
        EXPECT_GE(window->height(), least.height());
        // Kept outside the block for the comparison with the second wizard, and taken before the
        // test resizes the window.
        builtSize = window->size();
        auto* box = window->findChild<QCheckBox*>();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->text(), QStringLiteral("Keep open during this wizard session"));
        EXPECT_FALSE(box->isChecked());

        // A page change closes it; reopened it comes back where it was.
        window->setGeometry(QRect(QPoint(210, 170), builtSize + QSize(40, 30)));
        const QRect placed = window->geometry();
        clickEnabled(wizard, "rb_Create");
        next(wizard);
        EXPECT_FALSE(window->isVisible());
        (wizard.*c.show)();
        // The same pointer shows that the window was only hidden by the page change and is used
        // again, not built a second time.
        EXPECT_EQ((wizard.*c.window)(), window);
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(window->geometry(), placed);

        // Its check box keeps it open across the next change.
        box->setChecked(true);
        // The check box writes straight to the option, and the next page change has to respect it
        // without the window being reopened.
        EXPECT_TRUE(keepOpen->getValue());
        wizard.back();
        EXPECT_TRUE(window->isVisible());
        // Switched off again before the second wizard, so that it starts under the same conditions
        // as the first.
        keepOpen->setValue(false);
    }
    // A second wizard builds it anew, sized from its content.
    CDistortionWizard second(setup.controller, nullptr);
    show(second);
    (second.*c.show)();
    QDialog* window = (second.*c.window)();
    ASSERT_NE(window, nullptr);
    // The size must be the one first computed, without the 40 and 30 pixels added by the test:
    // what the operator arranged in one wizard does not carry over to the next.
    EXPECT_EQ(window->size(), builtSize);
    // Leaves the application-wide option switched on for whatever test runs next in this process.
    keepOpen->setValue(true);
}

INSTANTIATE_TEST_SUITE_P(
    Windows, DistortionWizardPropertyWindows,
    ::testing::Values(CPropertyWindow{"LaserDevice", &CDistortionWizard::showLaserDeviceWindow,
                                      &CDistortionWizard::laserDeviceWindow,
                                      &CVeltranoOptions::getDistortionWizardKeepOpenLaserDevice, nullptr},
                      CPropertyWindow{"Pen", &CDistortionWizard::showPenWindow, &CDistortionWizard::penWindow,
                                      &CVeltranoOptions::getDistortionWizardKeepOpenLaserPen, "usr.pens.default.Fiber0"},
                      CPropertyWindow{"LinePar", &CDistortionWizard::showLineParWindow,
                                      &CDistortionWizard::lineParWindow,
                                      &CVeltranoOptions::getDistortionWizardKeepOpenLinePar, "usr.pens.default.linepar"}),
    [](const ::testing::TestParamInfo<CPropertyWindow>& info) { return std::string(info.param.name); });

} // namespace

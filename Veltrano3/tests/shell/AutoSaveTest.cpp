// Job backups on the autosave timer, their clean-up, and the new-job name
// dialog, against jobs served by the simulator.
#include "support/BridgeFixture.h"
#include "support/ControllerFixture.h"
#include "support/StartupScenario.h"

#include "QorSim/Answer.h"
#include "QorSim/DataCommands.h"
#include "QorSim/NodeTree.h"
#include "TLV_CAL/controllers/AbstractSystemController.h"
#include "TLV_CAL/controllers/SystemControllerList.h"
#include "TLV_CAL/nodes/AbstractNode.h"
#include "TLV_Common/options/BooleanOption.h"
#include "TLV_Common/options/IntegerOption.h"
#include "TestSupport/ModalAnswer.h"
#include "Veltrano3/mainwindow/MainWindow.h"
#include "Veltrano3/shell/VeltranoEnvironment.h"
#include "Veltrano3/shell/VeltranoLifetimeManager.h"
#include "Veltrano3/shell/VeltranoOptions.h"

#include <QDateTime>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

using Manager = CVeltranoLifetimeManager;
using QorSim::CSimValue;
using StartupScenario::runInFreshHome;
using StartupScenario::shutDown;
using StartupScenario::text;

namespace {

// Writes content to path, replacing what was there, and dates the file back by ageDays; 0 leaves
// it at the present time. A null string comes back if the file cannot be opened.
QString writeAgedFile(const QString& path, const QByteArray& content, int ageDays = 0)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    file.write(content);
    // The buffered bytes must reach the file before its time is set. Written out later, on
    // closing, they would move the modification time back to now.
    file.flush();
    const QDateTime when = QDateTime::currentDateTime().addDays(-ageDays);
    file.setFileTime(when, QFileDevice::FileModificationTime);
    return path;
}

// Hidden files are listed too, so a temporary file left behind by a save would show up. Sorting by
// name gives a fixed order, which lets the tests compare whole lists.
QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// Keeps a deleteLater from taking effect.
class DeletionHold : public QObject
{
public:
    // Returning true ends the event's handling, so the watched object survives its deleteLater.
    // Every other event passes through unchanged.
    bool eventFilter(QObject*, QEvent* event) override { return event->type() == QEvent::DeferredDelete; }
};

} // namespace

// ------------------------------------------------------------------ timer

STARTUP_SCENARIO(AutoSaveTimer)
{
    Manager* manager = Manager::instance();
    manager->initPrepare();
    CVeltranoOptions* options = Manager::getOptions();
    // A reference to the manager's own timer, so each check below sees the live state, including
    // the one after shutDown.
    const QTimer& timer = manager->getAutoSaveTimer();
    EXPECT_TRUE(timer.isActive());
    EXPECT_EQ(timer.interval(), 300000);
    // Choice and resulting interval in milliseconds: 3 gives ten minutes, 7 gives fifteen, and -1
    // gives the same minute as 0. The two that share an interval stand apart on purpose of the
    // check: starting from five minutes, every step changes the interval, so a leftover value
    // cannot pass.
    const std::pair<int, int> periods[] = {{-1, 60000}, {3, 600000}, {7, 900000}, {0, 60000}};
    for (const auto& [choice, interval] : periods) {
        options->getAutoSaveExecuteOnTimerPeriod()->setValue(choice);
        EXPECT_EQ(timer.interval(), interval) << choice;
        EXPECT_TRUE(timer.isActive()) << choice;
    }
    // Switching the option works at once in both directions, with no restart of the program in
    // between.
    options->getAutoSaveExecuteOnTimerActive()->setValue(false);
    EXPECT_FALSE(timer.isActive());
    options->getAutoSaveExecuteOnTimerActive()->setValue(true);
    EXPECT_TRUE(timer.isActive());
    shutDown();
    EXPECT_FALSE(timer.isActive());
}

TEST(AutoSave, TimerFollowsItsOptionsAndStopsAtShutDown)
{
    runInFreshHome("AutoSaveTimer");
}

// ------------------------------------------------------------- backups

STARTUP_SCENARIO(AutoSaveBackups)
{
    QTemporaryDir scratch;
    const QString jobsFolder = scratch.filePath(QStringLiteral("jobs"));
    ASSERT_TRUE(QDir().mkpath(jobsFolder));

    TLV_CAL_Tests::CSimulatedController sim;
    auto data = QorSim::installDataCommands(sim.simulator);
    const std::string xml = "<job name=\"x\"/>";
    // The simulator serves this one text for every job, so each successful backup must have
    // exactly this content.
    data->setXmlText(xml);
    QorSim::CNodeTree& tree = sim.nodes->tree();
    struct JobSetup
    {
        const char* name;
        bool modified;
        bool autosaved;
        QString fileName;
    };
    // Due for a backup are Eng, Named, Win and Dots, which is where the 4 in the passes below
    // comes from. Saved is modified but already marked autosaved, Clean is not modified. Job, Job2
    // and Job4 are there for the name dialog at the end and are never due either.
    const JobSetup jobs[] = {
        {"Eng", true, false, QString()},
        {"Saved", true, true, QString()},
        {"Clean", false, false, QString()},
        {"Named", true, false, jobsFolder + QStringLiteral("/a.jobx")},
        {"Win", true, false, QStringLiteral("C:/jobs/w.jobx")},
        {"Dots", true, false, jobsFolder + QStringLiteral("/../escape.jobx")},
        {"Job", false, false, QString()},
        {"Job2", false, false, QString()},
        {"Job4", false, false, QString()},
    };
    // Each job becomes a node below usr.job with its three settings as child variables, for
    // example usr.job.Eng with modified set to true. All this is in the tree before the simulator
    // starts and the controller connects.
    for (const JobSetup& job : jobs) {
        const std::string path = std::string("usr.job.") + job.name;
        tree.add("usr.job", job.name, "JOB:Job");
        tree.add(path, "modified", "VAR:BOOLEAN", CSimValue::boolean(job.modified));
        tree.add(path, "autosaved", "VAR:BOOLEAN", CSimValue::boolean(job.autosaved));
        tree.add(path, "fileName", "VAR:STRING", CSimValue::string(job.fileName.toStdString()));
    }
    ASSERT_TRUE(sim.simulator.start()) << sim.simulator.errorText();

    Manager* manager = Manager::instance();
    manager->initPrepare();
    TLV_CAL::CSystemControllerList* list = Manager::getSystemControllerList();
    list->add(sim.identifier());
    TLV_CAL::CAbstractSystemController* controller = list->at(0);
    ASSERT_TRUE(TLV_CAL_Tests::connectWithTree(controller));
    const QString autoSave = Manager::getEnvironment()->getAutoSavePath();
    QSignalSpy finished(controller, &TLV_CAL::CAbstractSystemController::operationFinished);
    // Runs one autosave pass and checks that exactly the given number of saves finished. The
    // timer's slot is called directly, as even the shortest period would take a minute. The signal
    // count is cleared first, so passes do not add up.
    const auto pass = [&](int saves) {
        finished.clear();
        manager->on_autoSaveTimer();
        if (saves > 0) {
            EXPECT_TRUE(TLV_CAL_Tests::waitUntil([&] { return finished.count() >= saves; }, TestSupport::WaitBoundMs));
        }
        // The wait above ends as soon as enough saves are in. This extra time lets a surplus one
        // arrive, and for an expected 0 it is the only chance for a wrong save to show.
        QTest::qWait(300);
        EXPECT_EQ(finished.count(), saves);
    };

    // Modified jobs without "autosaved" only; the Windows name and the name
    // with ".." fall back to the autosave folder.
    pass(4);
    const QByteArray content = QByteArray::fromStdString(xml);
    EXPECT_EQ(entries(autoSave),
              (QStringList{QStringLiteral("Dots.~jobx"), QStringLiteral("Eng.~jobx"), QStringLiteral("Win.~jobx")}));
    // The backup of a job with a usable file name lies next to that file, with a tilde put in
    // front of the extension: a.jobx becomes a.~jobx.
    EXPECT_EQ(entries(jobsFolder), QStringList{QStringLiteral("a.~jobx")});
    QFile eng(autoSave + QStringLiteral("Eng.~jobx"));
    ASSERT_TRUE(eng.open(QIODevice::ReadOnly));
    EXPECT_EQ(eng.readAll(), content);
    // The file name of Dots leads through the parent folder into the scratch folder itself. No
    // backup may appear there.
    EXPECT_FALSE(QFileInfo::exists(scratch.filePath(QStringLiteral("escape.~jobx"))));

    // A refused save keeps the previous backup as it was and leaves no
    // temporary file.
    writeAgedFile(autoSave + QStringLiteral("Eng.~jobx"), "previous");
    // Every save request is now refused. The operations still finish, so the next pass again
    // counts 4: the signal tells that a save ended, not that it succeeded.
    sim.simulator.setCommandHandler("XMLDump", [](const QorSim::CCommandContext& context) {
        return QorSim::CAnswer::nak(context.requestId());
    });
    pass(4);
    QFile kept(autoSave + QStringLiteral("Eng.~jobx"));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("previous"));
    // Still the same three names as after the first pass. As hidden files are listed too, a
    // leftover temporary file would make it four.
    EXPECT_EQ(entries(autoSave).size(), 3) << text(entries(autoSave).join(QLatin1Char(',')));
    EXPECT_EQ(entries(jobsFolder), QStringList{QStringLiteral("a.~jobx")});

    // With "UseJobPath" a job without file name goes to the jobs folder.
    data = QorSim::installDataCommands(sim.simulator);
    // Installing the commands again replaces the refusing handler and returns a new data object,
    // which needs the text set once more.
    data->setXmlText(xml);
    Manager::getOptions()->getPreferencesDataPathMode()->setValue(CVeltranoEnvironment::LastUsedPathPerKind);
    Manager::getEnvironment()->setJobsPath(jobsFolder);
    Manager::getOptions()->getAutoSaveUseJobPath()->setValue(true);
    TLV_CAL::CAbstractNode* engNode = controller->getNode(QStringLiteral("usr.job.Eng"));
    ASSERT_NE(engNode, nullptr);
    // The expected folder is taken from the environment and not from the local variable, so the
    // comparison uses the path in the form the manager sees.
    EXPECT_EQ(manager->autoSaveFileName(engNode),
              QDir(Manager::getEnvironment()->getJobsPath()).filePath(QStringLiteral("Eng.~jobx")));
    pass(4);
    EXPECT_TRUE(QFileInfo::exists(QDir(jobsFolder).filePath(QStringLiteral("Eng.~jobx"))));

    // Removing a job's backup on save.
    manager->autoSaveCleanup(engNode, 0);
    // The backup was written a moment ago, so the limit of 0 passed above removes even a fresh
    // one.
    EXPECT_FALSE(QFileInfo::exists(QDir(jobsFolder).filePath(QStringLiteral("Eng.~jobx"))));

    // No pass while the timer option is off, nor for a controller that is not connected.
    Manager::getOptions()->getAutoSaveExecuteOnTimerActive()->setValue(false);
    // Switching the option off also stops the timer, but the pass calls the slot itself. The slot
    // therefore has to check the option on its own.
    pass(0);
    Manager::getOptions()->getAutoSaveExecuteOnTimerActive()->setValue(true);

    // New job names against the children "Job", "Job2", "Job4".
    TLV_CAL::CAbstractNode* container = controller->getNode(QStringLiteral("usr.job"));
    ASSERT_NE(container, nullptr);
    // Each answer arms the next one before it closes its dialog.
    QStringList proposals;
    QStringList labels;
    // Owns the answers until all dialogs are done. An answer adds its successor while its own
    // callback is still running, so it must not be replaced or destroyed at that point; growing
    // the vector moves only the pointers.
    std::vector<std::unique_ptr<TestSupport::ModalAnswer>> chain;
    // Takes the answers to give, one for each dialog. A null string stands for cancelling, any
    // other entry is typed in and confirmed.
    std::function<void(QStringList)> arm = [&](QStringList plan) {
        // The plan is captured by value because the callback runs after arm has returned. The rest
        // is captured by reference and outlives the chain's use.
        chain.push_back(std::make_unique<TestSupport::ModalAnswer>([&, plan](QWidget* widget) {
            auto* dialog = qobject_cast<QInputDialog*>(widget);
            if (!dialog)
                return false;
            proposals << dialog->textValue();
            labels << dialog->labelText();
            if (plan.first().isNull()) {
                dialog->reject();
                return true;
            }
            if (plan.size() > 1)
                arm(plan.mid(1));
            // The next dialog opens inside the same askForNewJobName call, without the test
            // getting control in between. That is why arming has to come before this step, which
            // confirms the current dialog.
            return TestSupport::ModalAnswer::inputDialogText(plan.first())(widget);
        }));
    };
    arm({QStringLiteral(""), QStringLiteral("Job2"), QStringLiteral("  Free ")});
    // The first two entries are refused and asked for again, the third is accepted and comes back
    // with its blanks untouched.
    EXPECT_EQ(manager->askForNewJobName(container, QStringLiteral("Job")), QStringLiteral("  Free "));
    // Job and Job2 are taken and Job3 is free, so Job3 is proposed; that Job4 exists does not
    // matter. After a refusal the same proposal returns, not the rejected entry.
    EXPECT_EQ(proposals, (QStringList{QStringLiteral("Job3"), QStringLiteral("Job3"), QStringLiteral("Job3")}));
    const QString again = QStringLiteral("Jobname already used.\nPlease enter a job name:");
    EXPECT_EQ(labels, (QStringList{QStringLiteral("Please enter a job name:"), again, again}));
    proposals.clear();
    arm({QString()});
    // No child is called Task, so the name is proposed without a number. Cancelling gives a null
    // string.
    EXPECT_TRUE(manager->askForNewJobName(container, QStringLiteral("Task")).isNull());
    EXPECT_EQ(proposals, QStringList{QStringLiteral("Task")});
    chain.clear();

    // The connection ends some time after this call, so the state is awaited before the pass that
    // must find nothing to save.
    controller->disconnectDevice();
    ASSERT_TRUE(TLV_CAL_Tests::waitUntil(
        [controller] { return controller->getConnectionState() == TLV_CAL::Disconnected; }, TestSupport::WaitBoundMs));
    pass(0);

    // Nor once the main window is closing. The window's deletion is held back
    // and the manager not told, so that the manager still holds it.
    ASSERT_TRUE(TLV_CAL_Tests::connectWithTree(controller));
    // The controller is connected again and the timer option is on, so the closing window is the
    // one reason left for a pass to save nothing.
    CMainWindow* window = manager->getMainWindow();
    ASSERT_NE(window, nullptr);
    QObject::disconnect(window, &CMainWindow::destroying, manager, nullptr);
    DeletionHold hold;
    window->installEventFilter(&hold);
    {
        // The job edited above is still modified: the window asks first.
        TestSupport::ModalAnswer quit(TestSupport::ModalAnswer::messageBoxButton(QMessageBox::Yes));
        window->close();
    }
    ASSERT_TRUE(window->isClosing());
    pass(0);
    // Tells the manager by hand what the disconnected signal would have told it. This comes while
    // the window still exists, so that the manager lets go of it before the delete.
    manager->process_mainWindowDestroying(window);
    window->removeEventFilter(&hold);
    // The filter swallowed the deferred deletion, so nobody else deletes the window.
    delete window;
}

TEST(AutoSave, BacksUpModifiedJobsOnlyAndKeepsThePreviousBackupWhenASaveFails)
{
    runInFreshHome("AutoSaveBackups");
}

// ------------------------------------------------------------- clean-up

STARTUP_SCENARIO(AutoSaveCleanup)
{
    const bool cleanupOn = qEnvironmentVariableIntValue("CLEANUP_ON") != 0;
    const QString documents = QString::fromLocal8Bit(qgetenv("DOCUMENTS"));
    Manager* manager = Manager::instance();
    // The start-up clean-up happens in here. The files it works on were put in place by the parent
    // before this process started.
    manager->initPrepare();
    const QString autoSave = Manager::getEnvironment()->getAutoSavePath();
    ASSERT_EQ(QDir::cleanPath(autoSave), QDir::cleanPath(documents + QStringLiteral("AutoSave")));
    // The default limit is 28 days.
    const QStringList left = entries(autoSave);
    // old.~jobx is 40 days old and goes, new.~jobx is one day old and stays. old.jobx is just as
    // old but lacks the tilde, so it is no backup and stays as well. Switched off, all three are
    // left.
    if (cleanupOn) {
        EXPECT_EQ(left, (QStringList{QStringLiteral("new.~jobx"), QStringLiteral("old.jobx")}));
    } else {
        EXPECT_EQ(left.size(), 3);
    }

    QTemporaryDir folder;
    const auto path = [&](const char* name) { return folder.filePath(QLatin1String(name)); };
    writeAgedFile(path("d14.~jobx"), "x", 14);
    writeAgedFile(path("d15.~penx"), "x", 15);
    writeAgedFile(path("d40.jobx"), "x", 40);
    // With a limit of 14 the file aged 15 days goes and the one aged 14 stays, so the limit itself
    // is still allowed. The ~penx file shows that other backup kinds are covered, and d40.jobx
    // that plain files are not, whatever their age.
    manager->autoSaveCleanupFolder(folder.path(), 14);
    EXPECT_EQ(entries(folder.path()), (QStringList{QStringLiteral("d14.~jobx"), QStringLiteral("d40.jobx")}));
    // The folder may be given with a closing slash. A limit of 0 now removes the 14 days old
    // backup too.
    manager->autoSaveCleanupFolder(folder.path() + QLatin1Char('/'), 0);
    EXPECT_EQ(entries(folder.path()), QStringList{QStringLiteral("d40.jobx")});
    shutDown();
}

TEST(AutoSave, StartUpCleanupRemovesOldBackupsOnlyWhenSwitchedOn)
{
    for (const bool on : {true, false}) {
        SCOPED_TRACE(on);
        QTemporaryDir home;
        const QString documents = StartupScenario::documents(home.path());
        const QString autoSave = documents + QStringLiteral("AutoSave/");
        ASSERT_TRUE(QDir().mkpath(autoSave));
        ASSERT_TRUE(QDir().mkpath(documents + QStringLiteral("Config")));
        writeAgedFile(autoSave + QStringLiteral("old.~jobx"), "x", 40);
        writeAgedFile(autoSave + QStringLiteral("new.~jobx"), "x", 1);
        writeAgedFile(autoSave + QStringLiteral("old.jobx"), "x", 40);
        // Only the run with the clean-up switched off gets an option file. The other one starts
        // without any, which also shows that the clean-up is on by default.
        if (!on)
            writeAgedFile(documents + QStringLiteral("Config/Veltrano.ini"), "[AutoSave]\nDeleteOnStartActive=false\n");
        qputenv("CLEANUP_ON", on ? "1" : "0");
        qputenv("DOCUMENTS", documents.toLocal8Bit());
        const auto result = StartupScenario::run("AutoSaveCleanup", home.path());
        // An expectation and not an assertion, so the second run takes place even if the first one
        // fails.
        EXPECT_EQ(result.exitCode, 0) << text(result.output);
    }
}

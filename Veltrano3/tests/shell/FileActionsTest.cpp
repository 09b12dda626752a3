// The File actions of the lifetime manager: files loaded into a controller
// served by the simulator or into one of its nodes, and jobs, pens, subtrees
// and raw lines saved to disk, with the dialogs answered as a user would.
#include "support/BridgeFixture.h"
#include "support/ControllerFixture.h"
#include "support/FileDialogChoice.h"
#include "support/StartupScenario.h"

#include "QorWidgets/container/ResourceRootFormBuilder.h"

#include "QorSim/Answer.h"
#include "QorSim/DataCommands.h"
#include "QorSim/FrameLog.h"
#include "QorSim/JobCommands.h"
#include "QorSim/NodeSetCommands.h"
#include "QorSim/NodeTree.h"
#include "TLV_CAL/controllers/AbstractSystemController.h"
#include "TLV_CAL/controllers/SystemControllerList.h"
#include "TLV_CAL/messages/CALMessageHandler.h"
#include "TLV_CAL/nodes/AbstractNode.h"
#include "TLV_Common/filetypes/FileTypeManager.h"
#include "TLV_Common/helpers/MRUNameStack.h"
#include "TLV_Common/messages/GenericMessageHandler.h"
#include "TLV_Common/options/BooleanOption.h"
#include "TLV_Common/options/IntegerOption.h"
#include "TLV_Common/util/FileUtil.h"
#include "TLV_Kovlink/codec/TagTypes.h"
#include "TestSupport/ModalAnswer.h"
#include "TestSupport/WaitBounds.h"
#include "Veltrano3/docks/DockManager.h"
#include "Veltrano3/docks/DockWidgetView.h"
#include "Veltrano3/mainwindow/MainWindow.h"
#include "Veltrano3/views/UiFileContainerViewWidget.h"
#include "Veltrano3/shell/ContextManager.h"
#include "Veltrano3/shell/VeltranoEnvironment.h"
#include "Veltrano3/mainwindow/Toast.h"
#include "Veltrano3/shell/VeltranoLifetimeManager.h"
#include "Veltrano3/shell/VeltranoMessageHandler.h"
#include "Veltrano3/shell/VeltranoOptions.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QAbstractItemView>
#include <QItemSelectionModel>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gmock/gmock.h>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <mutex>
#include <functional>
#include <memory>
#include <optional>

using Manager = CVeltranoLifetimeManager;
using Slot = void (Manager::*)();
using StartupScenario::runInFreshHome;
using StartupScenario::shutDown;
using StartupScenario::text;
using TestSupport::ModalAnswer;

namespace {

// Creates the missing parent folders first, so callers can name files in folders that do not exist
// yet, such as "jobs/a.JOBX". An existing file is emptied by the open. When the file cannot be
// opened, the result is an empty string instead of the path.
QString writeFile(const QString& path, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    // The content may still sit in the buffer of QFile after this call. It reaches the disk when
    // the local file object is destroyed on return, before the caller can use the path.
    file.write(content);
    return path;
}

// A file that is missing, unreadable or empty gives the same empty array. Waits that compare the
// result with known content can therefore start before the file exists and simply poll again.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Copies the list, newest entry first, so a snapshot taken before an action can be compared with
// the list after it. The manager's own list changes in place and could not serve for that.
QStringList recentNames()
{
    QStringList names;
    const TLV_Common::CMRUNameStack* list = Manager::instance()->getMostRecentlyUsedList();
    for (int i = 0; i < list->count(); ++i)
        names << list->at(i);
    return names;
}

// Cancels and counts every file dialog that opens while it lives, for the
// cases in which none may open.
class CFileDialogGuard : public QObject
{
public:
    // A modal dialog blocks the slot that opened it but runs an event loop of its own, and this
    // timer fires in that loop. By the time the slot returns, each dialog it had to wait for has
    // been counted and cancelled, so a check of the count needs no further waiting.
    CFileDialogGuard()
    {
        connect(&m_Timer, &QTimer::timeout, this, [this] {
            // The cast leaves message boxes alone. A guard can therefore live beside a ModalAnswer
            // that answers a question, as the clear-and-load scenario needs.
            if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
                ++count;
                dialog->reject();
            }
        });
        m_Timer.start(10);
    }
    int count = 0;

private:
    QTimer m_Timer;
};

// The simulated controller with the jobs the file actions work on,
// connected and made the context controller of a started lifetime manager.
struct CFileActionsSetup
{
    // Before the simulator, whose thread reports writes into them until it ends.
    std::mutex textsMutex;
    // Holds the last string written to each node, by the simulator's node id. The simulator's
    // thread fills it and the test thread reads it, so both sides take textsMutex first.
    std::map<int64_t, std::string> texts;
    TLV_CAL_Tests::CSimulatedController sim;
    QTemporaryDir scratch;
    // Borrowed from the manager's controller list and null until start() has added the controller
    // there.
    TLV_CAL::CAbstractSystemController* controller = nullptr;
    // Set by start() to a path in the scratch folder. Its parent folder is created there but the
    // file is not, so the file appears only when a save writes it.
    QString storedFile;
    // The raw-lines job's data, the simulator's small drawing unless cleared before start.
    QByteArray lines = readFile(QString::fromStdString(QorSim::jobLinesFixturePath()));

    // Fills the simulated tree and installs the observers before the simulator starts, then
    // connects the program to it. Returns false when the simulator does not start or the
    // connection is not complete within 30 seconds. Scenarios assert the result, because
    // controller and node() are of no use after a failure.
    bool start()
    {
        QorSim::CNodeTree& tree = sim.nodes->tree();
        storedFile = scratch.filePath(QStringLiteral("stored/stored.jobx"));
        QDir().mkpath(QFileInfo(storedFile).path());
        // The two jobs differ in each property the actions look at. job1 is modified and has no
        // file, so it shows up in the clear question and a plain save has to ask for a name.
        // Stored is unmodified and has both a file name and the dependency flag, so it can be
        // saved without a dialog.
        const struct
        {
            const char* name;
            bool modified;
            QString fileName;
            bool withDependencies;
        } jobs[] = {{"job1", true, QString(), false}, {"Stored", false, storedFile, true}};
        for (const auto& job : jobs) {
            const std::string path = std::string("usr.job.") + job.name;
            tree.add("usr.job", job.name, "JOB:Job");
            tree.add(path, "modified", "VAR:BOOLEAN", QorSim::CSimValue::boolean(job.modified));
            tree.add(path, "fileName", "VAR:TEXT", QorSim::CSimValue::string(job.fileName.toStdString()));
            tree.add(path, "storedWithDependencies", "VAR:BOOLEAN", QorSim::CSimValue::boolean(job.withDependencies));
        }
        tree.add("usr.job", "Form", "JOB:Job");
        tree.add("usr.job.Form", "userInterface", "VAR:TEXT", QorSim::CSimValue::string(""));
        tree.loadRawLinesJobFixture(std::vector<uint8_t>(lines.begin(), lines.end()));
        tree.addControllerFonts({});
        // The job-node types the controller names, so that jobs read as "JOB:Job".
        sim.commands.jobs->setJobNodeTypes(0, {"Job", "RawLines", "Rectangle", "Text"});
        // This shared pointer points at the tree but shares ownership with sim.nodes, so the tree
        // cannot be destroyed while the write commands still hold it. Values the program writes
        // end up in this tree, where value() reads them.
        sim.writes->setValueStore(std::shared_ptr<QorSim::CNodeTree>(sim.nodes, &tree));
        // Runs on the simulator's thread. Values other than strings are passed over here, so
        // writtenText() knows nothing of them; binary data has to be checked through value()
        // instead.
        sim.writes->setWriteObserver([this](int64_t nodeId, const TLV_Kovlink::TAGOBJECT* value) {
            if (const auto* string = TLV_Kovlink::tagCast<TLV_Kovlink::TOBJ_STRING>(value)) {
                std::lock_guard<std::mutex> guard(textsMutex);
                texts[nodeId] = string->text();
            }
        });
        if (!sim.simulator.start())
            return false;

        Manager::instance()->initPrepare();
        TLV_CAL::CSystemControllerList* list = Manager::getSystemControllerList();
        list->add(sim.identifier());
        controller = list->at(0);
        controller->connectDevice(false);
        TLV_CAL::CAbstractSystemController* c = controller;
        // Being connected is not enough: node() searches the controller's own node tree, which is
        // built after the connection stands. Both conditions must hold before a scenario looks up
        // its first node.
        if (!TLV_CAL_Tests::waitUntil(
                [c] { return c->getConnectionState() == TLV_CAL::Connected && c->createNodeTreeIsFinished(); }, 30000))
            return false;
        Manager::getContextManager()->setControllerContext(controller);
        // Dialogs offer the folder used last.
        Manager::getOptions()->getPreferencesDataPathMode()->setValue(CVeltranoEnvironment::LastUsedPathPerKind);
        return true;
    }

    // Looks in the program's copy of the tree and so needs a successful start(). To see what has
    // arrived on the simulated controller, use value() or writtenText().
    TLV_CAL::CAbstractNode* node(const char* path) const { return controller->getNode(QLatin1String(path)); }

    // Points the node context and the context-menu object at the node.
    void target(const char* path) const
    {
        // A null path clears both the node context and the context-menu object. Both are set
        // together because some actions work on the one and some on the other, so a table of
        // actions can share this call.
        TLV_CAL::CAbstractNode* n = path ? node(path) : nullptr;
        Manager::getContextManager()->setNodeContext(n);
        Manager::instance()->process_requestContextMenu(nullptr, n, QPoint());
    }

    // Looks through the frames recorded since they were last cleared, and is empty when the time
    // runs out. Call settle() before the action under test, or a frame of an earlier step with the
    // same command can satisfy the wait.
    std::optional<QorSim::CRecordedFrame> await(const char* command)
    {
        return sim.simulator.frames().waitForCommand(command, TestSupport::WaitBound);
    }

    // Waits until no frame has arrived for a while, then forgets the frames.
    void settle()
    {
        // Compares the number of frames before and after each 300 ms pause. If it goes from 12 to
        // 14, another round follows; at 14 and again 14 the loop ends. The wait keeps the event
        // loop running, so the program can finish what it has begun before the frames are cleared.
        size_t before = 0;
        do {
            before = sim.simulator.frames().size();
            QTest::qWait(300);
        } while (sim.simulator.frames().size() != before);
        sim.simulator.frames().clear();
    }

    // The frames the program sent since the last settle, beside the sign of
    // life the program's answer watch sends a controller that has been quiet
    // for a while (a loaded machine gets there within one step).
    size_t framesSent()
    {
        // The comparison adds 1 for each frame with another command and 0 for GetBootStatus. One
        // GetBootStatus and one ND_QorBuild therefore give 1, while a lone GetBootStatus gives 0.
        size_t count = 0;
        for (const QorSim::CRecordedFrame& frame : sim.simulator.frames().frames())
            count += frame.command != "GetBootStatus";
        return count;
    }

    // The last text written to the node.
    std::string writtenText(const char* path)
    {
        // The id is looked up before the lock is taken, so the mutex covers nothing but the map. A
        // node without a recorded write gives an empty string, which lets callers poll until the
        // expected text arrives.
        const int64_t id = sim.nodes->tree().idOf(path);
        std::lock_guard<std::mutex> guard(textsMutex);
        return texts.count(id) ? texts[id] : std::string();
    }

    // Asks the simulator's tree and not the program's, so a match proves that the value has
    // arrived at the controller. The type is fetched because nodeInfo() hands out both, and is
    // dropped.
    QorSim::CSimValue value(const char* path) const
    {
        std::string type;
        QorSim::CSimValue value;
        sim.nodes->tree().nodeInfo(path, type, value);
        return value;
    }
};

// The string, boolean and integer arguments of a request, in order.
struct RequestArguments
{
    // The arguments are sorted by type, which keeps the order within a type but loses it between
    // types. A request of two strings followed by a boolean gives two texts and flags.value(0).
    QStringList texts;
    QList<bool> flags;
    QList<int> numbers;
};

RequestArguments argumentsOf(const QorSim::CRecordedFrame& frame)
{
    using namespace TLV_Kovlink;
    RequestArguments arguments;
    // Child 0 is left out, and the loop ends at the first index without a child. Tags of a type
    // not tested below are skipped without leaving a gap in the lists.
    for (int i = 1; const TAGOBJECT* tag = frame.child(i); ++i) {
        // Strings and names both go into texts, so a check does not depend on which of the two
        // encodings a request uses for a path.
        if (const auto* s = tagCast<TOBJ_STRING>(tag))
            arguments.texts << QString::fromStdString(s->text());
        else if (const auto* n = tagCast<TOBJ_NAME>(tag))
            arguments.texts << QString::fromStdString(n->text());
        else if (const auto* b = tagCast<TOBJ_BOOLEAN>(tag))
            arguments.flags << b->value;
        else if (const auto* v = tagCast<TOBJ_INT32>(tag))
            arguments.numbers << v->value;
    }
    return arguments;
}

// Built on first use and then shared. It is separate from the connected controller's file types
// and supplies the filter texts the dialogs are expected to preselect.
const TLV_Common::CFileTypeManager& fileTypes()
{
    static const TLV_Common::CFileTypeManager types;
    return types;
}

} // namespace

// ------------------------------------------------------------------ loading

STARTUP_SCENARIO(FileLoadActions)
{
    CFileActionsSetup setup;
    // The raw-lines job has to start without data. With the default drawing in place, the vector
    // graphics load further down would find the expected bytes there already and its check would
    // pass without any load.
    setup.lines.clear();
    ASSERT_TRUE(setup.start()) << setup.sim.simulator.errorText();
    Manager* manager = Manager::instance();
    CVeltranoEnvironment* environment = Manager::getEnvironment();
    TLV_CAL::CAbstractSystemController* controller = setup.controller;
    const QString documents = StartupScenario::documents(QDir::homePath());
    QDir folder(setup.scratch.path());
    // The upper-case extension is deliberate: the load must succeed although the usual spelling is
    // "jobx".
    const QString job = writeFile(folder.filePath(QStringLiteral("jobs/a.JOBX")), "usr.job.A {}\n");
    const QString subtree = writeFile(folder.filePath(QStringLiteral("trees/part.tre")), "Part {}\n");
    const QString notes = writeFile(folder.filePath(QStringLiteral("notes.txt")), "x");
    const QString legacy = writeFile(folder.filePath(QStringLiteral("old/old.dst")), "x");
    // These two spies show whether a load was announced. They keep counting through the whole
    // scenario, so a step that expects a certain number clears them first or builds on the count
    // before it.
    QSignalSpy started(manager, &Manager::loadFileOperationStarted);
    QSignalSpy subtrees(manager, &Manager::loadSubtreeOperationStarted);
    QList<ShownDialog> shown;

    // Load: the job request leaves, the file heads the list, its folder is remembered.
    setup.settle();
    {
        // The answer must exist before the action runs, because the action does not return until
        // its dialog is closed. The block ends it afterwards, so it cannot answer a dialog of a
        // later step.
        ModalAnswer answer(chooseFile(job, &shown));
        manager->on_action_fileLoad_triggered();
    }
    // An assertion and not an expectation, since the next lines index the list and would read past
    // its end if no dialog had been shown.
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].title, QStringLiteral("Load File"));
    EXPECT_EQ(shown[0].folder, QDir::cleanPath(documents + QStringLiteral("Jobs")));
    EXPECT_EQ(shown[0].selectedFilter, fileTypes().getFilterStringForGroup(TLV_Common::FileGroupJob));
    EXPECT_TRUE(setup.await("ND_QorBuild").has_value());
    ASSERT_EQ(started.count(), 1);
    // The third argument of the signal is the handle of the node the file is loaded below, here
    // the job root and not a single job.
    EXPECT_EQ(started[0][2].value<HNodeObject>(), setup.node("usr.job")->getNodeHandle());
    // value(0) gives an empty string for an empty list, so a missing entry fails the comparison
    // instead of ending the process.
    EXPECT_EQ(recentNames().value(0), job);
    EXPECT_EQ(environment->getJobsPath(), asStartFolder(folder.filePath(QStringLiteral("jobs"))));

    // Cancelled, unknown extension, missing file: nothing at all.
    setup.settle();
    started.clear();
    QStringList before = recentNames();
    // The empty path stands for a cancelled dialog. The other two are real choices that must be
    // turned down afterwards, one for its extension and one because the file does not exist.
    for (const QString& path : {QString(), notes, folder.filePath(QStringLiteral("missing.jobx"))}) {
        ModalAnswer answer(chooseFile(path, &shown));
        manager->on_action_fileLoad_triggered();
    }
    // A request sent by mistake would need a moment to reach the simulator. Without this pause the
    // zero counts below could be read too early and prove nothing.
    QTest::qWait(200);
    EXPECT_EQ(started.count(), 0);
    EXPECT_EQ(recentNames(), before);
    EXPECT_EQ(setup.framesSent(), 0u);

    // Recent entries load into the context controller; a deleted file, a
    // foreign sender and an index out of range do nothing.
    const QString deleted = writeFile(folder.filePath(QStringLiteral("gone.jobx")), "x");
    *manager->getMostRecentlyUsedList() << deleted;
    *manager->getMostRecentlyUsedList() << job;
    // Removed only after both entries are on the list. The later entry stands in front, so job is
    // at index 0 and the deleted file at index 1, which the triggers below rely on.
    QFile::remove(deleted);
    before = recentNames();
    // A plain object that is no node. It gives the context menu something to forget, so the null
    // check after the trigger shows that even a load that fails clears it.
    QObject menuTarget;
    manager->process_requestContextMenu(nullptr, &menuTarget, QPoint());
    manager->getMostRecentlyUsedActions().at(1)->trigger();
    EXPECT_EQ(manager->getContextMenuObject(), nullptr);
    // An action the manager did not create, wired to the same slot. It lets the test pass in
    // indexes that the manager's own recent-file actions would not carry.
    QAction foreign;
    QObject::connect(&foreign, &QAction::triggered, manager, &Manager::on_action_fileMostRecentlyUsed_triggered);
    for (const int index : {-1, 99}) {
        foreign.setData(index);
        foreign.trigger();
    }
    // Called directly and not through a signal, so the slot has no sender to take an index from.
    manager->on_action_fileMostRecentlyUsed_triggered();
    EXPECT_EQ(started.count(), 0);
    EXPECT_EQ(recentNames(), before);
    manager->getMostRecentlyUsedActions().at(0)->trigger();
    // The spy was not cleared since the check for 0 above, so the 1 belongs to this trigger alone.
    EXPECT_EQ(started.count(), 1);

    // A subtree file through Load job goes below the node context, at the
    // position the option says; without a node context nothing happens.
    CVeltranoOptions* options = Manager::getOptions();
    // Each pair holds the option's value and the index expected in the request. A position of 1 in
    // the option is sent as 0, so the option counts from one and the request from zero, while -1
    // is passed on unchanged.
    const std::pair<int, int> positions[] = {{-1, -1}, {1, 0}};
    for (const auto& [option, index] : positions) {
        SCOPED_TRACE(option);
        setup.settle();
        subtrees.clear();
        options->getJobCreationJobNodeInsertPosition()->setValue(option);
        setup.target("usr.job.J0");
        {
            ModalAnswer answer(chooseFile(subtree, &shown));
            manager->on_action_fileLoadJob_triggered();
        }
        // The list of shown dialogs keeps growing through the scenario, so the newest entry is the
        // one this step opened.
        EXPECT_EQ(shown.last().title, QStringLiteral("Load Job File"));
        ASSERT_EQ(subtrees.count(), 1);
        EXPECT_EQ(subtrees[0][0].value<TLV_CAL::CAbstractSystemController*>(), controller);
        EXPECT_EQ(subtrees[0][2].toString(), QStringLiteral("usr.job.J0"));
        const auto build = setup.await("ND_QorBuild");
        ASSERT_TRUE(build.has_value());
        // The first text of the build request is the node the subtree goes below, and its first
        // number is the insert position.
        const RequestArguments arguments = argumentsOf(*build);
        EXPECT_EQ(arguments.texts.value(0), QStringLiteral("usr.job.J0"));
        EXPECT_EQ(arguments.numbers.value(0), index);
        EXPECT_EQ(recentNames().value(0), subtree);
        EXPECT_EQ(environment->getJobsPath(), asStartFolder(folder.filePath(QStringLiteral("trees"))));
    }
    setup.settle();
    subtrees.clear();
    // Both the node context and the context-menu object are cleared. The dialog still opens and a
    // file is chosen, so the refusal comes after the choice and not before it.
    setup.target(nullptr);
    {
        ModalAnswer answer(chooseFile(subtree, &shown));
        manager->on_action_fileLoadJob_triggered();
    }
    QTest::qWait(200);
    EXPECT_EQ(subtrees.count(), 0);
    EXPECT_EQ(setup.framesSent(), 0u);

    // An old distortion file is refused with a message, its folder kept.
    QStringList formats;
    QObject receiver;
    // The receiver bounds the life of this connection. It is declared after formats and so
    // destroyed before it, which means the lambda cannot run with a dangling reference. The direct
    // connection runs it during the emit, so formats is filled when the action returns.
    QObject::connect(
        CVeltranoMessageHandler::instance(), &TLV_Common::CGenericMessageHandler::newMessage, &receiver,
        [&](QObject*, QDate, QTime, TLV_Common::TMessageTime, QString identifier, QString caller,
            TLV_Common::TMessageParameters parameters) {
            if (identifier == QLatin1String("VT_DeprecatedFileFormat") &&
                caller == QLatin1String("CVeltranoLifetimeManager::loadDistortionFile()"))
                formats << parameters.value(QStringLiteral("FORMAT")).toString();
        },
        Qt::DirectConnection);
    setup.target("usr.job.J0");
    {
        ModalAnswer answer(chooseFile(legacy, &shown));
        // True means that a file was chosen, even though its format is then refused. The cancelled
        // dialog below gives false.
        EXPECT_TRUE(manager->on_action_fileLoadDistortion_triggered());
    }
    EXPECT_EQ(shown.last().title, QStringLiteral("Load Distortion File"));
    EXPECT_EQ(formats, QStringList{QStringLiteral("dst")});
    EXPECT_EQ(environment->getDistortionsPath(), asStartFolder(folder.filePath(QStringLiteral("old"))));
    {
        ModalAnswer answer(chooseFile(QString(), &shown));
        EXPECT_FALSE(manager->on_action_fileLoadDistortion_triggered());
    }
    QTest::qWait(200);
    // Frames were last cleared before the attempt without a node context, so this covers that
    // attempt, the refused distortion file and the cancelled dialog together.
    EXPECT_EQ(setup.framesSent(), 0u);

    // Vector graphics go into a raw-lines job only.
    {
        CFileDialogGuard guard;
        setup.target("usr.job.J0");
        manager->on_action_fileLoadVectorgraphics_triggered();
        EXPECT_EQ(guard.count, 0);
    }
    // This snapshot serves until the text file has been loaded. The drawing, the forms and the
    // text are all compared against it at once, and none of them may have changed the recent
    // files.
    before = recentNames();
    setup.target("usr.job.Lines");
    {
        ModalAnswer answer(chooseFile(QString::fromStdString(QorSim::jobLinesFixturePath()), &shown));
        manager->on_action_fileLoadVectorgraphics_triggered();
    }
    EXPECT_EQ(shown.last().title, QStringLiteral("Load Vectorgraphics File"));
    EXPECT_EQ(shown.last().selectedFilter, fileTypes().getFilterStringForGroup(TLV_Common::FileGroupAllVectorImport));
    const QByteArray drawing = readFile(QString::fromStdString(QorSim::jobLinesFixturePath()));
    // The data is read from the simulator, so the wait ends only when the drawing has made the
    // whole way to the controller unchanged.
    EXPECT_TRUE(TLV_CAL_Tests::waitUntil([&] {
        const std::vector<uint8_t> bytes = setup.value("usr.job.Lines..data").bytes;
        return QByteArray(reinterpret_cast<const char*>(bytes.data()), int(bytes.size())) == drawing;
    }));
    EXPECT_EQ(environment->getVectorGraphicsPath(),
              asStartFolder(QFileInfo(QString::fromStdString(QorSim::jobLinesFixturePath())).path()));

    // A form into the job's "userInterface", a text file into a variable, both
    // read as UTF-8 whatever they hold; neither goes onto the list.
    const QByteArray form = "<ui version=\"4.0\"><widget class=\"QWidget\" name=\"Gr\xc3\xbc\xc3\x9f\"/></ui>\n";
    const QString formFile = writeFile(folder.filePath(QStringLiteral("forms/panel.ui")), form);
    // Only the context-menu object is set here, while the node context still points at the
    // raw-lines job. The form must therefore go to the node the menu was opened on.
    manager->process_requestContextMenu(nullptr, setup.node("usr.job.Form"), QPoint());
    {
        ModalAnswer answer(chooseFile(formFile, &shown));
        manager->on_action_loadUiFile_triggered();
    }
    EXPECT_EQ(shown.last().title, QStringLiteral("Load UI File"));
    EXPECT_EQ(manager->getContextMenuObject(), nullptr);
    EXPECT_TRUE(TLV_CAL_Tests::waitUntil(
        [&] { return setup.writtenText("usr.job.Form.userInterface") == form.toStdString(); }));

    EXPECT_EQ(environment->getDataPath7(), asStartFolder(folder.filePath(QStringLiteral("forms"))));
    // The form shows at once, for the job, in a form view of its own.
    CDockManager* docks = Manager::getDockManager();
    ASSERT_NE(docks, nullptr);
    // Walks the docks anew on each call, so it also serves to show that no further view has
    // opened. Both casts are needed: the first finds docks that hold a view, the second picks the
    // form views among them.
    const auto formViews = [docks] {
        QList<CUiFileContainerViewWidget*> views;
        for (QDockWidget* dock : docks->getDockWidgets())
            if (auto* viewDock = qobject_cast<CDockWidgetView*>(dock))
                if (auto* view = qobject_cast<CUiFileContainerViewWidget*>(viewDock->getView()))
                    views << view;
        return views;
    };
    ASSERT_EQ(formViews().size(), 1);
    CUiFileContainerViewWidget* formView = formViews().first();
    ASSERT_NE(formView->getForm(), nullptr);
    EXPECT_EQ(formView->getForm()->objectName(), QString::fromUtf8("Gr\xc3\xbc\xc3\x9f"));
    EXPECT_EQ(formView->getViewedNode(), setup.node("usr.job.Form"));
    // Shown with the main window (the e2e case sees it on the screen).
    EXPECT_FALSE(formView->isHidden());

    // A file the form check refuses, or one that is no form, is said why in a
    // message; the job keeps its form and no view opens.
    const struct
    {
        // The reason is a part of the message that must appear after the common beginning. For the
        // picture outside the form it is the path the form refers to.
        const char* name;
        QByteArray content;
        const char* reason;
    } refusedForms[] = {
        {"outside.ui",
         "<ui version=\"4.0\"><widget class=\"QLabel\" name=\"l\"><property name=\"pixmap\">"
         "<pixmap>/etc/hostname</pixmap></property></widget></ui>",
         "/etc/hostname"},
        {"broken.ui", "<ui version=\"4.0\"><widget", "no readable XML"},
        {"page.ui", "<html><body><p>No form here</p></body></html>", ""},
    };
    for (const auto& refused : refusedForms) {
        SCOPED_TRACE(refused.name);
        const QString refusedFile =
            writeFile(folder.filePath(QStringLiteral("forms/") + QLatin1String(refused.name)), refused.content);
        manager->process_requestContextMenu(nullptr, setup.node("usr.job.Form"), QPoint());
        QString said;
        // Declared outside the block and after said, because the inner answer writes into said and
        // must end before it does.
        std::unique_ptr<ModalAnswer> boxAnswer;
        {
            // Two dialogs follow each other within one call of the slot: the file dialog and then
            // the message box. The answer for the box is created while the file dialog is still
            // open, since the test gets no other chance to run between the two.
            ModalAnswer answer([&](QWidget* widget) {
                boxAnswer = std::make_unique<ModalAnswer>([&said](QWidget* box) {
                    if (auto* message = qobject_cast<QMessageBox*>(box))
                        said = message->text();
                    return ModalAnswer::messageBoxButton(QMessageBox::Ok)(box);
                });
                return chooseFile(refusedFile, &shown)(widget);
            });
            manager->on_action_loadUiFile_triggered();
        }
        // Ends the answer for the message box before the text is checked, so it cannot reach into
        // the next round.
        boxAnswer.reset();
        EXPECT_THAT(said.toStdString(), ::testing::StartsWith(
                                            ("The file " + QString::fromLatin1(refused.name) + " cannot be shown as a form: ")
                                                .toStdString()));
        EXPECT_THAT(said.toStdString(), ::testing::HasSubstr(refused.reason));
        EXPECT_EQ(formViews().size(), 1);
    }
    // Waiting for quiet first gives a mistaken write time to arrive. Only then does the unchanged
    // text show that the refused files left the job's form alone.
    setup.settle();
    EXPECT_EQ(setup.writtenText("usr.job.Form.userInterface"), form.toStdString());
    {
        CFileDialogGuard guard;
        manager->process_requestContextMenu(nullptr, setup.node("usr.job.J0"), QPoint());
        manager->on_action_loadUiFile_triggered();
        EXPECT_EQ(guard.count, 0);
    }
    // The bytes E9 and E8 are accented letters in Latin-1 but do not form valid UTF-8 here. The
    // expected text is made with the same UTF-8 decoding, so it holds replacement characters in
    // their place and not the letters.
    const QByteArray latin1 = "caf\xe9 cr\xe8me\n";
    const QString textFile = writeFile(folder.filePath(QStringLiteral("texts/menu.txt")), latin1);
    manager->process_requestContextMenu(nullptr, setup.node("usr.vars.Text"), QPoint());
    {
        ModalAnswer answer(chooseFile(textFile, &shown));
        manager->on_action_loadFromTextFile_triggered();
    }
    EXPECT_EQ(shown.last().title, QStringLiteral("Load text file"));
    const std::string decoded = QString::fromUtf8(latin1).toStdString();
    EXPECT_TRUE(TLV_CAL_Tests::waitUntil([&] { return setup.writtenText("usr.vars.Text") == decoded; }));
    EXPECT_EQ(environment->getDataPath8(), asStartFolder(folder.filePath(QStringLiteral("texts"))));
    EXPECT_EQ(recentNames(), before);

    // Clear and load: the question names the modified job; No ends it before
    // the dialog, a subtree file loads nothing, a job file loads with clearing
    // and selects it as the option says.
    QStringList questions;
    std::unique_ptr<ModalAnswer> fileAnswer;
    // Builds the handler for the question. The button and path are copied into it, because it
    // outlives this call, while questions, shown and fileAnswer are shared with the scenario. For
    // a widget that is neither file dialog nor message box it returns false.
    const auto answerThenChoose = [&](QMessageBox::StandardButton button, const QString& path) {
        return [&, button, path](QWidget* widget) {
            if (qobject_cast<QFileDialog*>(widget))
                return chooseFile(path, &shown)(widget);
            auto* box = qobject_cast<QMessageBox*>(widget);
            if (!box)
                return false;
            questions << box->text();
            // After Yes the file dialog opens within the same slot call, so its answer must be in
            // place before the button is pressed. After No there is none to expect.
            if (button == QMessageBox::Yes)
                fileAnswer = std::make_unique<ModalAnswer>(chooseFile(path, &shown));
            return ModalAnswer::messageBoxButton(button)(widget);
        };
    };
    setup.settle();
    started.clear();
    {
        // The guard and the answer work side by side: the answer presses No in the question, and
        // the guard would catch a file dialog that opened in spite of it.
        CFileDialogGuard guard;
        ModalAnswer answer(answerThenChoose(QMessageBox::No, QString()));
        manager->on_action_fileClearAndLoad_triggered();
        EXPECT_EQ(guard.count, 0);
    }
    ASSERT_EQ(questions.size(), 1);
    // job1 is the only name expected. Stored is on the controller too but is not modified, so it
    // must not appear.
    EXPECT_EQ(questions[0], QStringLiteral("The following nodes on controller %1 are modified, but not saved: \n"
                                           "   job1 \n\nDo you really want to clear all modified nodes?")
                                .arg(controller->getName()));
    {
        ModalAnswer answer(answerThenChoose(QMessageBox::Yes, subtree));
        manager->on_action_fileClearAndLoad_triggered();
    }
    fileAnswer.reset();
    EXPECT_EQ(shown.last().title, QStringLiteral("Clear And Load Job File"));
    QTest::qWait(200);
    EXPECT_EQ(started.count(), 0);
    // With no time to wait this looks only at frames already recorded, the pause above having
    // given them time. It asks for the build request alone, so other traffic does not disturb the
    // check.
    EXPECT_FALSE(setup.sim.simulator.frames().waitForCommand("ND_QorBuild", std::chrono::milliseconds(0)).has_value());
    for (const bool select : {false, true}) {
        SCOPED_TRACE(select);
        setup.settle();
        started.clear();
        // The option must be set before the action. It returns as the first flag of the dependency
        // check, which is how the test sees that the setting reaches the controller.
        options->getPreferencesSelectJobOnClearAndLoad()->setValue(select);
        {
            ModalAnswer answer(answerThenChoose(QMessageBox::Yes, job));
            manager->on_action_fileClearAndLoad_triggered();
        }
        fileAnswer.reset();
        EXPECT_TRUE(setup.await("JobClearAll").has_value());
        const auto check = setup.await("CheckJobDeps");
        ASSERT_TRUE(check.has_value());
        EXPECT_EQ(argumentsOf(*check).flags.value(0), select);
        EXPECT_EQ(started.count(), 1);
    }
    // Runs while setup is still alive, so the program is shut down before the simulator it talks
    // to is destroyed.
    shutDown();
}

TEST(LifetimeManagerFileActions, LoadsFilesIntoTheControllerAndItsNodes)
{
    // The scenario is found by its name, so this text must match the one given to STARTUP_SCENARIO
    // above.
    runInFreshHome("FileLoadActions");
}

// Each kind of file the user picks that the program reads whole is refused
// beyond its bound before it is read: reported with the file, its size and
// the bound, and nothing reaches the controller.
STARTUP_SCENARIO(OversizedFileLoads)
{
    CFileActionsSetup setup;
    // Added before start() so that the node is part of the tree the controller builds when it
    // connects. It is the target of the binary load below.
    setup.sim.nodes->tree().add("usr.vars", "Blob", "VAR:BIN", QorSim::CSimValue::bin({1, 2}));
    ASSERT_TRUE(setup.start()) << setup.sim.simulator.errorText();
    Manager* manager = Manager::instance();
    QDir folder(setup.scratch.path());
    QList<TLV_Common::TMessageParameters> refusals;
    QStringList identifiers;
    QObject receiver;
    // The refusals come from two places: three of the loads report through the program's own
    // handler and the subtree load through the controller library's. The casts give both pointers
    // the same type, which the list in the loop needs.
    for (TLV_Common::CGenericMessageHandler* handler :
         {static_cast<TLV_Common::CGenericMessageHandler*>(CVeltranoMessageHandler::instance()),
          static_cast<TLV_Common::CGenericMessageHandler*>(CCALMessageHandler::instance())})
        QObject::connect(
            handler, &TLV_Common::CGenericMessageHandler::newMessage, &receiver,
            [&](QObject*, QDate, QTime, TLV_Common::TMessageTime, QString identifier, QString,
                TLV_Common::TMessageParameters parameters) {
                // The common ending matches both VT_FileTooLarge and CAL_FileTooLarge. The full
                // identifier is kept so each case can check which of the two it got.
                if (identifier.endsWith(QLatin1String("FileTooLarge"))) {
                    identifiers << identifier;
                    refusals << parameters;
                }
            },
            Qt::DirectConnection);
    const struct
    {
        const char* file;
        const char* node;
        Slot slot;
        qint64 bound;
        const char* message;
    } kinds[] = {
        {"forms/huge.ui", "usr.job.Form", &Manager::on_action_loadUiFile_triggered, CResourceRootFormBuilder::MaxFormBytes,
         "VT_FileTooLarge"},
        {"texts/huge.txt", "usr.vars.Text", &Manager::on_action_loadFromTextFile_triggered,
         TLV_Common::CFileUtil::MaxJobFileBytes, "VT_FileTooLarge"},
        {"raster/huge.bin", "usr.vars.Blob", &Manager::on_action_nodeLoadBinaryValueFromFile_triggered,
         TLV_Common::CFileUtil::MaxJobFileBytes, "VT_FileTooLarge"},
        {"trees/huge.tre", "usr.job", &Manager::on_action_fileLoadSubtree_triggered,
         TLV_Common::CFileUtil::MaxJobFileBytes, "CAL_FileTooLarge"},
    };
    QSignalSpy fileLoads(manager, &Manager::loadFileOperationStarted);
    QSignalSpy subtreeLoads(manager, &Manager::loadSubtreeOperationStarted);
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.file);
        // Sparse: no disk space, but reading it would take its size in memory and more.
        const QString path = writeFile(folder.filePath(QLatin1String(kind.file)), "usr.job.Huge {}\n");
        // One byte above the bound is the smallest size that must be refused, so a comparison that
        // is off by one would show here.
        ASSERT_TRUE(QFile(path).resize(kind.bound + 1));
        setup.settle();
        refusals.clear();
        identifiers.clear();
        // Sets both the node context and the context-menu object, so one loop can drive all four
        // slots whichever of the two they read.
        setup.target(kind.node);
        {
            ModalAnswer answer(chooseFile(path));
            (manager->*kind.slot)();
        }
        QTest::qWait(300);
        // Comparing the whole list also demands that the refusal is reported once and not twice.
        EXPECT_EQ(identifiers, QStringList{QLatin1String(kind.message)});
        // The check above has already recorded the failure if no message came. This condition
        // keeps first() from being called on an empty list.
        if (!refusals.isEmpty()) {
            EXPECT_EQ(refusals.first().value(QStringLiteral("FILE")).toString(), path);
            EXPECT_EQ(refusals.first().value(QStringLiteral("SIZE")).toString(), QString::number(kind.bound + 1));
            EXPECT_EQ(refusals.first().value(QStringLiteral("LIMIT")).toString(), QString::number(kind.bound));
        }
        EXPECT_EQ(setup.framesSent(), 0u);
        // Nothing was sent: no load to follow, and the file is not offered again.
        EXPECT_FALSE(recentNames().contains(path));
        // Neither spy is cleared between the rounds, so a load announced for one kind of file
        // would also fail the rounds after it.
        EXPECT_EQ(fileLoads.count(), 0);
        EXPECT_EQ(subtreeLoads.count(), 0);
    }
    shutDown();
}

TEST(LifetimeManagerFileActions, RefusesEachKindOfOversizedFileBeforeReadingIt)
{
    runInFreshHome("OversizedFileLoads");
}

// A controller that is not connected starts no load: the file chosen is
// neither announced as loading nor offered again in the recent list, also
// when the connection ends while the file dialog is open.
STARTUP_SCENARIO(LoadsRefusedBeforeSending)
{
    CFileActionsSetup setup;
    ASSERT_TRUE(setup.start()) << setup.sim.simulator.errorText();
    Manager* manager = Manager::instance();
    QDir folder(setup.scratch.path());
    TLV_CAL::CAbstractSystemController* controller = setup.controller;
    QSignalSpy fileLoads(manager, &Manager::loadFileOperationStarted);
    QSignalSpy subtreeLoads(manager, &Manager::loadSubtreeOperationStarted);
    // The connection ends while the Load Job dialog is open; the controller's
    // file types go with it.
    const QString chosenJob = writeFile(folder.filePath(QStringLiteral("jobs/open.jobx")), "usr.job.A {}\n");
    {
        const auto choose = chooseFile(chosenJob);
        // The connection is ended from inside the open dialog, and the file is chosen only once
        // the controller has given up its file types. The action thus passes its checks before the
        // dialog while connected and meets the lost connection afterwards.
        ModalAnswer answer([&](QWidget* dialog) {
            controller->disconnectDevice();
            TLV_CAL_Tests::waitUntil([controller] { return controller->getFileTypeManager() == nullptr; }, 30000);
            return choose(dialog);
        });
        manager->on_action_fileLoadJob_triggered();
    }
    // The wait inside the dialog does not check its result. This assertion makes sure that the
    // controller really is disconnected before the remaining kinds are tried.
    ASSERT_TRUE(TLV_CAL_Tests::waitUntil(
        [controller] { return controller->getConnectionState() != TLV_CAL::Connected; }, 30000));
    EXPECT_FALSE(recentNames().contains(chosenJob));
    EXPECT_EQ(fileLoads.count(), 0);
    // Still the one the actions are pointed at.
    QTest::qWait(200);
    // With the context set again, the slots below meet a controller that is disconnected. Without
    // one they could end earlier, and the test would not reach the case it is about.
    Manager::getContextManager()->setControllerContext(controller);
    using Load = std::function<void(const QString&)>;
    // Turns a slot into a function that takes the path, so actions with a dialog fit into the same
    // table as direct calls of loadJobFile(). The manager and the slot are copied because the
    // inner function is kept in the table after this call has ended.
    const auto slot = [manager](Slot chosen) {
        return [manager, chosen](const QString& path) {
            ModalAnswer answer(chooseFile(path));
            (manager->*chosen)();
        };
    };
    const struct
    {
        const char* file;
        Load load;
    } kinds[] = {
        // A job's actions need the controller's file types, which it has only while connected.
        {"jobs/a.jobx", [&](const QString& path) { manager->loadJobFile(controller, path, false, false); }},
        {"jobs/b.jobx", [&](const QString& path) { manager->loadJobFile(controller, path, true, true); }},
        {"pens/p.penx", slot(&Manager::on_action_fileLoadPen_triggered)},
        {"fonts/f.ttf", slot(&Manager::on_action_fileLoadFont_triggered)},
    };
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.file);
        // The same job text goes into the pen and font files as well. Their content plays no part,
        // since the load must end before anything is sent.
        const QString path = writeFile(folder.filePath(QLatin1String(kind.file)), "usr.job.A {}\n");
        kind.load(path);
        QTest::qWait(100);
        EXPECT_FALSE(recentNames().contains(path));
        EXPECT_EQ(fileLoads.count(), 0);
        EXPECT_EQ(subtreeLoads.count(), 0);
    }
    shutDown();
}

TEST(LifetimeManagerFileActions, LoadsTheControllerRefusesLeaveNoTrace)
{
    runInFreshHome("LoadsRefusedBeforeSending");
}

// ------------------------------------------------------------------- saving

namespace {


// One job save: the slot, the node it is pointed at, the file chosen in its
// dialog (empty: no dialog may open) and what the request must carry.
struct JobSaveCase
{
    const char* what;
    Slot slot;
    const char* node;
    const char* chosen;
    const char* title;
    // When false the action must end without a request, and the loop then skips all checks of the
    // file and its folder.
    bool sent;
    QString file; // empty: the chosen one
    bool withDependencies;
};

} // namespace

STARTUP_SCENARIO(FileSaveActions)
{
    CFileActionsSetup setup;
    ASSERT_TRUE(setup.start()) << setup.sim.simulator.errorText();
    Manager* manager = Manager::instance();
    CVeltranoEnvironment* environment = Manager::getEnvironment();
    CVeltranoOptions* options = Manager::getOptions();
    QDir folder(setup.scratch.path());
    const QByteArray xml = "<job name=\"saved\"/>";
    // The simulated controller answers a job dump with this text. Finding it in the saved file
    // proves that the content came from the controller and was written to the right place.
    auto data = QorSim::installDataCommands(setup.sim.simulator);
    data->setXmlText(xml.toStdString());
    QList<ShownDialog> shown;

    // Save and save job part ways for a job without a file: the first asks for a name, the second
    // does nothing. The dependency flag comes from the job when its stored file is used, so Stored
    // sends true there. With save as the same job sends false, and the action with dependencies
    // sends true even for job1.
    const JobSaveCase cases[] = {
        {"save without stored file", &Manager::on_action_fileSave_triggered, "usr.job.job1", "c1/one.jobx",
         "Save Job File", true, QString(), false},
        {"save with stored file", &Manager::on_action_fileSave_triggered, "usr.job.Stored", nullptr, nullptr, true,
         setup.storedFile, true},
        {"save as", &Manager::on_action_fileSaveAs_triggered, "usr.job.Stored", "c3/three.jobx", "Save Job File", true,
         QString(), false},
        {"save job without stored file", &Manager::on_action_fileSaveJob_triggered, "usr.job.job1", nullptr, nullptr,
         false, QString(), false},
        {"save job with stored file", &Manager::on_action_fileSaveJob_triggered, "usr.job.Stored", nullptr, nullptr,
         true, setup.storedFile, true},
        {"save job as on a job element", &Manager::on_action_fileSaveJobAs_triggered, "usr.job.J0.Rect", "c6/six.jobx",
         "Save Job File", true, QString(), false},
        {"save job with dependencies", &Manager::on_action_fileSaveJobWithDependencies_triggered, "usr.job.job1",
         "c7/seven.jobx", "Save Job File With Dependencies", true, QString(), true},
    };
    for (const JobSaveCase& c : cases) {
        SCOPED_TRACE(c.what);
        setup.settle();
        setup.target(c.node);
        // Read before the action, because a save moves this folder. After the first case it is c1,
        // the second moves it to the folder of the stored file, and the third case's dialog must
        // therefore start there.
        const QString startFolder = environment->getJobsPath();
        const QStringList before = recentNames();
        const QString chosen = c.chosen ? folder.filePath(QLatin1String(c.chosen)) : QString();
        if (c.chosen) {
            QDir().mkpath(QFileInfo(chosen).path());
            shown.clear();
            ModalAnswer answer(chooseFile(chosen, &shown));
            (manager->*c.slot)();
            ASSERT_EQ(shown.size(), 1);
            EXPECT_EQ(shown[0].title, QLatin1String(c.title));
            // The start folder ends in a separator, so the name is simply appended: job1 is
            // offered as job1.jobx. For the job element it is the element's own name, Rect.jobx.
            // The shown path is converted because the environment gives its folder with native
            // separators.
            EXPECT_EQ(QDir::toNativeSeparators(shown[0].file),
                      startFolder + setup.node(c.node)->getName() + QStringLiteral(".jobx"));
            EXPECT_EQ(shown[0].selectedFilter, fileTypes().getFilterStringForGroup(TLV_Common::FileGroupJob));
        } else {
            CFileDialogGuard guard;
            (manager->*c.slot)();
            EXPECT_EQ(guard.count, 0);
        }
        EXPECT_EQ(manager->getContextMenuObject(), nullptr);
        if (!c.sent) {
            QTest::qWait(200);
            EXPECT_EQ(setup.framesSent(), 0u);
            EXPECT_EQ(recentNames(), before);
            continue;
        }
        // A case either names the stored file it expects or relies on the one chosen in the
        // dialog. All checks below use this one path.
        const QString file = c.file.isEmpty() ? chosen : c.file;
        const auto dump = setup.await("XMLDump");
        ASSERT_TRUE(dump.has_value());
        const RequestArguments arguments = argumentsOf(*dump);
        // Comparing the complete lists rules out extra arguments. For the job element the request
        // carries the path of the element itself, usr.job.J0.Rect.
        EXPECT_EQ(arguments.texts, (QStringList{file, QLatin1String(c.node)}));
        EXPECT_EQ(arguments.flags, QList<bool>{c.withDependencies});
        // The request and the finished file are separate steps, so the file is polled until the
        // controller's answer has been written.
        EXPECT_TRUE(TLV_CAL_Tests::waitUntil([&] { return readFile(file) == xml; }));
        EXPECT_EQ(recentNames().value(0), file);
        EXPECT_EQ(environment->getJobsPath(), asStartFolder(QFileInfo(file).path()));
    }

    // Save pen writes over the file of the pen's name without asking.
    setup.settle();
    setup.target("usr.pens.Pen0");
    const QString pensFolder = environment->getPensPath();
    // The old content makes the overwrite visible. If the save left an existing file alone, the
    // wait further down would not see the new text.
    const QString penFile = writeFile(pensFolder + QStringLiteral("Pen0.penx"), "old");
    {
        CFileDialogGuard guard;
        manager->on_action_fileSavePen_triggered();
        EXPECT_EQ(guard.count, 0);
    }
    const auto penDump = setup.await("ND_QorDump");
    ASSERT_TRUE(penDump.has_value());
    // The pen is dumped with a trailing ".*" on its path, unlike the jobs, whose request names the
    // node itself.
    EXPECT_EQ(argumentsOf(*penDump).texts.value(0), QStringLiteral("usr.pens.Pen0.*"));
    EXPECT_TRUE(TLV_CAL_Tests::waitUntil([&] { return readFile(penFile) == QByteArray("usr.job.Demo {}\n"); }));
    // And says so.
    EXPECT_TRUE(TLV_CAL_Tests::waitUntil([&] {
        return CToast::sharedToast()->message()
               == QStringLiteral("The pen Pen0 was saved to %1.").arg(QDir::toNativeSeparators(penFile));
    })) << CToast::sharedToast()->message().toStdString();
    EXPECT_EQ(recentNames().value(0), penFile);
    EXPECT_EQ(environment->getPensPath(), pensFolder);

    // The other dialog saves: their dialog, the folder of their kind and the list.
    struct DialogSaveCase
    {
        Slot slot;
        const char* node;
        const char* title;
        const char* offered; // the name offered, after the kind's folder
        const char* chosen;
        // A function and not a value, because it is called twice: before the save it gives the
        // folder the dialog must start in, afterwards the folder of the chosen file.
        std::function<QString()> remembered;
        bool listed;
    };
    const DialogSaveCase dialogCases[] = {
        {&Manager::on_action_fileSavePenAs_triggered, "usr.pens.Pen1", "Save Pen File", "Pen1.penx", "pens/p.penx",
         [&] { return environment->getPensPath(); }, true},
        {&Manager::on_action_fileSaveSubtree_triggered, "usr.job.J1", "Save Subtree File", "J1.tre", "trees/j.tre",
         [&] { return environment->getJobsPath(); }, true},
        {&Manager::on_action_fileSaveDistortion_triggered, "usr.job.J1", "Save Distortion File", "J1.dstx",
         "corrections/d.dstx", [&] { return environment->getDistortionsPath(); }, true},
        {&Manager::on_action_fileSaveVectorgraphics_triggered, "usr.job.Lines", "Save As Vectorgraphics File", "",
         "drawings/l.pyl", [&] { return environment->getVectorGraphicsPath(); }, false},
    };
    for (const DialogSaveCase& c : dialogCases) {
        SCOPED_TRACE(c.title);
        setup.settle();
        setup.target(c.node);
        // Taken before the action moves the folder. Subtrees share the folder of the jobs, so
        // J1.tre is offered in c7, where the last job save went, while pens, distortions and
        // drawings each use their own.
        const QString offered = c.remembered() + QLatin1String(c.offered);
        const QString chosen = folder.filePath(QLatin1String(c.chosen));
        QDir().mkpath(QFileInfo(chosen).path());
        const QStringList before = recentNames();
        shown.clear();
        {
            ModalAnswer answer(chooseFile(chosen, &shown));
            (manager->*c.slot)();
        }
        ASSERT_EQ(shown.size(), 1);
        EXPECT_EQ(shown[0].title, QLatin1String(c.title));
        // Where a case has no name to offer, the dialog is checked for its folder alone.
        if (*c.offered) {
            EXPECT_EQ(QDir::toNativeSeparators(shown[0].file), offered);
        } else {
            EXPECT_EQ(shown[0].folder, QDir::cleanPath(offered));
        }
        EXPECT_EQ(c.remembered(), asStartFolder(QFileInfo(chosen).path()));
        if (c.listed) {
            EXPECT_EQ(recentNames().value(0), chosen);
        } else {
            EXPECT_EQ(recentNames(), before);
        }
    }
    // The raw lines are written in the format the extension names.
    EXPECT_EQ(readFile(folder.filePath(QStringLiteral("drawings/l.pyl"))), setup.lines);
    EXPECT_TRUE(
        TLV_CAL_Tests::waitUntil([&] { return QFileInfo::exists(folder.filePath(QStringLiteral("pens/p.penx"))); }));
    EXPECT_TRUE(QFileInfo::exists(folder.filePath(QStringLiteral("trees/j.tre"))));

    // The job's backup goes once the controller acknowledged the save, and
    // only then; with the option off it always stays.
    TLV_CAL::CAbstractNode* stored = setup.node("usr.job.Stored");
    const QString backup = manager->autoSaveFileName(stored);
    // The backup is written and looked for under this name, so the cases below make no sense
    // without one.
    ASSERT_FALSE(backup.isEmpty());
    QSignalSpy finished(setup.controller, &TLV_CAL::CAbstractSystemController::operationFinished);
    const struct
    {
        const char* what;
        bool deleteOnSave;
        bool refused;
        bool backupStays;
    } backupCases[] = {
        {"acknowledged", true, false, false},
        {"refused", true, true, true},
        {"option off", false, false, true},
    };
    for (const auto& c : backupCases) {
        SCOPED_TRACE(c.what);
        setup.settle();
        options->getAutoSaveDeleteOnSaveJob()->setValue(c.deleteOnSave);
        // Written anew for each case, since the acknowledged save removes it and the next case
        // would otherwise start without a backup.
        writeFile(backup, "backup");
        if (c.refused) {
            // Replaces the handler for the dump with one that rejects the request, so the save
            // reaches the controller and fails there.
            setup.sim.simulator.setCommandHandler("XMLDump", [](const QorSim::CCommandContext& context) {
                return QorSim::CAnswer::nak(context.requestId());
            });
        }
        finished.clear();
        setup.target("usr.job.Stored");
        manager->on_action_fileSaveJob_triggered();
        // Not before the controller answered.
        EXPECT_TRUE(QFileInfo::exists(backup));
        // The save ends later than the slot, so the result is awaited here. The count must be
        // exactly 1, and the list was cleared before the action so that no earlier save is
        // counted.
        ASSERT_TRUE(TLV_CAL_Tests::waitUntil([&] { return finished.count() == 1; }, TestSupport::WaitBoundMs));
        EXPECT_EQ(finished[0][1].toBool(), !c.refused);
        // Gives the program a moment to handle the end of the operation, so the backup is looked
        // at after a removal would have happened.
        QTest::qWait(50);
        EXPECT_EQ(QFileInfo::exists(backup), c.backupStays);
        // Puts the normal answer back. Otherwise the last case would be refused as well, and its
        // backup would stay for that reason and not because the option is off.
        if (c.refused)
            QorSim::installDataCommands(setup.sim.simulator)->setXmlText(xml.toStdString());
    }

    // Every slot forgets the context-menu object however it ends, here for
    // want of a controller or node.
    const Slot slotTable[] = {
        &Manager::on_action_fileLoad_triggered,
        &Manager::on_action_fileClearAndLoad_triggered,
        &Manager::on_action_fileLoadJob_triggered,
        &Manager::on_action_fileLoadSubtree_triggered,
        &Manager::on_action_fileLoadPen_triggered,
        &Manager::on_action_fileLoadFont_triggered,
        &Manager::on_action_fileLoadVectorgraphics_triggered,
        &Manager::on_action_loadFromTextFile_triggered,
        &Manager::on_action_loadUiFile_triggered,
        &Manager::on_action_fileMostRecentlyUsed_triggered,
        &Manager::on_action_fileSave_triggered,
        &Manager::on_action_fileSaveAs_triggered,
        &Manager::on_action_fileSaveJob_triggered,
        &Manager::on_action_fileSaveJobAs_triggered,
        &Manager::on_action_fileSaveJobWithDependencies_triggered,
        &Manager::on_action_fileSavePen_triggered,
        &Manager::on_action_fileSavePenAs_triggered,
        &Manager::on_action_fileSaveSubtree_triggered,
        &Manager::on_action_fileSaveDistortion_triggered,
        &Manager::on_action_fileSaveVectorgraphics_triggered,
    };
    // Both contexts are emptied once for all slots. The context-menu object set in the loop is a
    // plain object and no node, so it offers the slots nothing to work on either.
    Manager::getContextManager()->setControllerContext(nullptr);
    Manager::getContextManager()->setNodeContext(nullptr);
    QObject menuTarget;
    // Lives until the end of the scenario, so one check of its count covers all slots. It also
    // cancels a dialog that opens by mistake, which would otherwise block the loop.
    CFileDialogGuard guard;
    int index = 0;
    for (const Slot slot : slotTable) {
        // Set again for each slot, because the one before has cleared it and the null check would
        // then prove nothing.
        manager->process_requestContextMenu(nullptr, &menuTarget, QPoint());
        (manager->*slot)();
        EXPECT_EQ(manager->getContextMenuObject(), nullptr) << index++;
    }
    manager->process_requestContextMenu(nullptr, &menuTarget, QPoint());
    // This action returns a bool and so does not fit the slot type of the table. It gets the same
    // checks here, with false as the result when no file was chosen.
    EXPECT_FALSE(manager->on_action_fileLoadDistortion_triggered());
    EXPECT_EQ(manager->getContextMenuObject(), nullptr);
    EXPECT_EQ(guard.count, 0);
    shutDown();
}

TEST(LifetimeManagerFileActions, SavesJobsPensSubtreesAndRawLinesAndRemovesBackupsOnlyAfterSuccess)
{
    runInFreshHome("FileSaveActions");
}

// The navigator's clipboard and delete permissions, deletions, and the
// following of node operations until the controller reports them.
#include "Veltrano3/navigator/NavigatorViewWidget.h"

#include "Veltrano3/navigator/AbstractNavNode.h"
#include "Veltrano3/navigator/NavigatorViewModel.h"

#include "ModelRows.h"
#include "QorSim/DeviceCommands.h"
#include "QorSim/DumpFormat.h"
#include "QorSim/NodeTree.h"
#include "QorSim/SessionCommands.h"
#include "QorSim/StructureNotifications.h"
#include "TLV_CAL/controllers/AbstractSystemController.h"
#include "TLV_CAL/controllers/SystemControllerList.h"
#include "TLV_CAL/nodes/AbstractNode.h"
#include "Veltrano3/shell/VeltranoLifetimeManager.h"
#include "support/BridgeFixture.h"
#include "support/ControllerFixture.h"
#include "support/SimulatorRequests.h"
#include "TestSupport/WaitBounds.h"

#include <QApplication>
#include <functional>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUrl>
#include <QTest>
#include <QUndoStack>

#include <gtest/gtest.h>

namespace {

using TLV_CAL::CAbstractSystemController;
using TLV_CAL_Tests::waitUntil;

// Records the drags the view starts instead of running them, and holds the
// modifier keys a test chooses (the offscreen platform holds none).
class CDragRecordingNavigator : public CNavigatorViewWidget
{
public:
    using CNavigatorViewWidget::CNavigatorViewWidget;
    // Handles in the order the drags were started, so its size is also the number of drags.
    QList<HNodeObject> dragged;
    Qt::KeyboardModifiers held = Qt::NoModifier;
    // Called while the drag runs.
    std::function<void()> duringDrag;

protected:
    // Stands in for the real keyboard state, so a test sets held to play a pressed modifier.
    Qt::KeyboardModifiers heldKeyboardModifiers() const override { return held; }
    // Returns at once, where a real drag would block in a loop of its own until the mouse is
    // released. The drag object is not run, so it is disposed of here, and with deleteLater, so
    // that it is still valid when control returns to the caller.
    Qt::DropAction execDrag(QDrag* drag) override
    {
        // The handle is read from the mime data, which is also all that a drop target would get to
        // see.
        dragged << TLV_CAL::CAbstractNode::getNodeHandleFromMimeData(drag->mimeData());
        // Most tests leave the hook empty, and calling an empty std::function throws.
        if (duringDrag)
            duringDrag();
        drag->deleteLater();
        return Qt::IgnoreAction;
    }
};

// Sets up a navigator over two controllers: one connected to the simulator at row 0 and one never
// connected at row 1. The simulator's rules and commands are in place before the connection is
// made, and the set-up ends once the view shows the connected controller's four child rows.
class NavigatorViewEditingTest : public TLV_CAL_Tests::CControllerTest
{
protected:
    void SetUp() override
    {
        CControllerTest::SetUp();
        sim.nodes->tree().loadNavigatorFixture();
        // Only nodes flagged so refuse a rename; everything else is allowed.
        std::vector<std::pair<std::string, std::vector<int32_t>>> permissions =
            QorSim::CNodeTree::controllerPermissions();
        // The binding is by reference, so the rules are changed in the vector itself. Bound by
        // value, the loop would alter copies and the original rules would be sent.
        for (auto& [operation, rule] : permissions)
            if (operation != "rename")
                rule = {0, 0};
        sim.commands.session->setOperationPermissions(permissions);
        devices = QorSim::installDeviceCommands(sim.simulator, sim.nodes, sim.writes);
        QorSim::installStructureNotifications(sim.simulator, sim.nodes);
        // The view gets plain pointers to the list and to the undo stack. It is declared after the
        // stack and belongs to the derived class, so it is destroyed before either of them.
        view = std::make_unique<CDragRecordingNavigator>(list.get(), false);
        view->setUndoStack(&stack);
        controller = addController();
        ASSERT_TRUE(controller && connectThreaded(controller));
        ASSERT_TRUE(waitUntil([&] { return controller->createNodeTreeIsFinished(); }, TestSupport::WaitBoundMs));
        // The controller can finish its tree before the model has taken it over, so the rows are
        // awaited separately. Without this, row() could return an invalid index.
        ASSERT_TRUE(waitUntil([&] { return view->model()->rowCount(view->model()->index(0, 0)) == 4; }));
        // Nothing connects this one. It supplies the disconnected row that the permission, delete
        // and file-drag tests need.
        idle = addController(QStringLiteral("QOR#127.0.0.251:1"));
    }

    // Searches depth first below the connected controller and returns an invalid index if the name
    // is not there. An index goes stale when the model changes, so tests call this again after
    // creations, deletions and reconnects rather than keep the old result.
    QModelIndex row(const char* name) { return findRow(*view->model(), view->model()->index(0, 0), name); }

    // Replaces the former selection with the whole row, so that one row is selected at a time.
    void select(const QModelIndex& index)
    {
        view->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows |
                                                  QItemSelectionModel::Current);
    }

    // Held as a member so that the device commands stay available for the whole test.
    std::shared_ptr<QorSim::CDeviceCommands> devices;
    QUndoStack stack;
    std::unique_ptr<CDragRecordingNavigator> view;
    // Both controllers are reached through the list, so these are plain pointers for convenience
    // and are not deleted here.
    CAbstractSystemController* controller = nullptr;
    CAbstractSystemController* idle = nullptr;
};

// Copy and cut are for jobs and their elements. Deleting reaches further: a pen can be deleted but
// not copied, and a controller can be removed once it is disconnected.
TEST_F(NavigatorViewEditingTest, ClipboardAndDeletePermissionsFollowTheSelectedRow)
{
    // The indexes are taken once for the whole table. That works because selecting rows leaves the
    // model's structure alone.
    const struct {
        const char* what;
        QModelIndex index;
        bool copy, cut, remove;
    } cases[] = {
        {"connected controller", view->model()->index(0, 0), false, false, false},
        {"disconnected controller", view->model()->index(1, 0), false, false, true},
        {"jobs container", row("Jobs"), false, false, false},
        {"job", row("A"), true, true, true},
        {"element of a job", row("x"), true, true, true},
        {"pen", row("zeta"), false, false, true},
    };
    for (const auto& c : cases) {
        // An invalid index would select nothing and could pass the rows that expect three times
        // false, so the test stops here instead.
        ASSERT_TRUE(c.index.isValid()) << c.what;
        select(c.index);
        EXPECT_EQ(view->canCopy(), c.copy) << c.what;
        EXPECT_EQ(view->canCut(), c.cut) << c.what;
        EXPECT_EQ(view->canDeleteSelection(), c.remove) << c.what;
    }
}

// One call covers three kinds of row: a connected controller stays, a disconnected one leaves the
// list, and a device is deleted by a request to the controller. None of them puts a command on the
// undo stack.
TEST_F(NavigatorViewEditingTest, DeletingRemovesOnlyDisconnectedControllersAndDevicesWithoutUndo)
{
    select(view->model()->index(0, 0));
    view->deleteSelection();
    // Still the connected and the idle controller. The next deletion takes the idle one, and 1 is
    // left.
    EXPECT_EQ(list->count(), 2);
    select(view->model()->index(1, 0));
    view->deleteSelection();
    EXPECT_EQ(list->count(), 1);
    EXPECT_EQ(list->at(0), controller);

    const QModelIndex l1 = row("L1");
    ASSERT_TRUE(l1.isValid());
    select(l1);
    view->deleteSelection();
    // The request travels to the simulator on its own time, so the recorded frames are polled for
    // one that names the device's full path.
    EXPECT_TRUE(waitUntil([&] { return simulatorRequests(sim, "ND_Del").join(' ').contains("drv.Laser1.L1"); }))
        << simulatorRequests(sim, "ND_Del").join(' ').toStdString();
    EXPECT_EQ(stack.count(), 0);
}

// Deletions and creations are first noted when they start and acted on when the controller reports
// them. The started calls are made by hand here, while the nodes are really deleted and created
// through the controller.
TEST_F(NavigatorViewEditingTest, ReportedDeletionsAndCreationsSelectTheirRows)
{
    const QModelIndex jobA = row("A");
    const QModelIndex x = row("x");
    // An index's internal id is the handle of its node, which is how a row is turned into a node
    // and how handles are passed to the view below.
    TLV_CAL::CAbstractNode* node = controller->findExistingNode(HNodeObject(x.internalId()));
    ASSERT_TRUE(node);
    select(x);
    // A report for another node leaves the record alone.
    view->process_deleteNodeOperationStarted(controller, 7, HNodeObject(jobA.internalId()), HNodeObject(x.internalId()));
    // The record waits for x, so a report about A changes nothing and x stays selected.
    view->process_nodeDeleted(controller, HNodeObject(jobA.internalId()));
    EXPECT_EQ(view->getCurrentIndex(), x);
    // This deletion is real, and its report matches the record. The selection then moves to A, the
    // parent named when the operation was started.
    ASSERT_NE(controller->deleteNode(node), 0u);
    EXPECT_TRUE(waitUntil([&] { return view->getCurrentIndex() == row("A"); }));

    // The controller may give the new node another name than asked for.
    view->process_createNodeOperationStarted(controller, 8, QStringLiteral("usr.job.A."), QStringLiteral("asked"));
    // From here on the view has to look for "given" below the same parent. If it went on waiting
    // for "asked", the row created next would never be selected.
    view->process_reqestedNodeNameChanged(controller, 8, QStringLiteral("usr.job.A."), QStringLiteral("given"));
    ASSERT_NE(controller->createNode(QStringLiteral("usr.job.A.given"), QStringLiteral("JOB:Line"), -1), 0u);
    EXPECT_TRUE(waitUntil([&] {
        const QModelIndex current = view->getCurrentIndex();
        return current.isValid() && current.data(Qt::EditRole).toString() == QStringLiteral("given");
    }));
}

// Both conditions are tried apart and then together: far but too early, late but not moved, then
// late and far. Just the last move may start a drag.
TEST_F(NavigatorViewEditingTest, ADragStartsOnlyAfterTheStartTimeAndDistance)
{
    // The drag time is a setting of the whole application, so the old value is kept and put back
    // at the end.
    const int startTime = QApplication::startDragTime();
    QApplication::setStartDragTime(300);
    view->resize(300, 600);
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    view->expand(view->model()->index(0, 0));
    const QModelIndex jobs = row("Jobs");
    const QPoint press = view->visualRect(jobs).center();
    // The shift is exactly the start distance, not one pixel more, so the limit itself has to
    // count as far enough. With a distance of 10, a move by 10 pixels starts the drag.
    const QPoint far = press + QPoint(QApplication::startDragDistance(), 0);
    QWidget* viewport = view->viewport();
    // QTest moves the cursor, which the offscreen platform does not turn into events.
    const auto moveTo = [viewport](const QPoint& at) {
        // A move event names no button as its cause. The pressed one is given in the set of held
        // buttons, which the view needs to recognise a drag.
        QMouseEvent move(QEvent::MouseMove, at, viewport->mapToGlobal(at), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(viewport, &move);
    };

    QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, press);
    // The distance is reached, but far less than the 300 ms set above has gone by since the press.
    moveTo(far);
    EXPECT_TRUE(view->dragged.isEmpty());
    // Waiting 350 ms passes the limit of 300 ms with some room. The move after it goes back to the
    // press point, so the time is up but the distance is zero.
    QTest::qWait(350);
    moveTo(press);
    EXPECT_TRUE(view->dragged.isEmpty());
    moveTo(far);
    // The index below relies on there being an entry, and a count of 1 also shows that the earlier
    // moves started nothing.
    ASSERT_EQ(view->dragged.size(), 1);
    EXPECT_EQ(view->dragged.first(), HNodeObject(jobs.internalId()));
    QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, far);
    QApplication::setStartDragTime(startTime);
}

// The node a drag carries counts for drops only while that drag lasts; after
// it, a disconnect deletes the node and a reconnect asks every row's flags.
TEST_F(NavigatorViewEditingTest, ADragsNodeCountsOnlyWhileTheDragLastsAndNotAcrossAReconnect)
{
    auto* model = qobject_cast<CNavigatorViewModel*>(view->model());
    ASSERT_NE(model, nullptr);
    view->resize(300, 600);
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    // The levels are opened from the outside in, so that x is laid out and has a rectangle to
    // press on.
    view->expand(view->model()->index(0, 0));
    view->expand(row("Jobs"));
    view->expand(row("A"));
    const QModelIndex job = row("x");
    ASSERT_TRUE(job.isValid());
    // The rows whose nodes take the dragged one.
    const auto accepting = [model] {
        QStringList rows;
        // A lambda cannot call itself by name through auto, so the walk is held in a std::function
        // and captured by reference.
        std::function<void(const QModelIndex&)> walk = [&](const QModelIndex& parent) {
            for (int i = 0; i < model->rowCount(parent); ++i) {
                const QModelIndex index = model->index(i, 0, parent);
                // An index may have no navigator node. It is then left out of the result, but its
                // children are still visited.
                CAbstractNavNode* navNode = model->getNavNode(HNodeObject(index.internalId()));
                if (navNode && model->acceptsDraggedNode(navNode->getNode()))
                    rows << index.data().toString();
                walk(index);
            }
        };
        walk(QModelIndex());
        return rows;
    };
    QStringList acceptedDuringDrag;
    // The hook runs inside the sendEvent call below, while the drag is still going on, so the
    // result holds what was accepted at that moment.
    view->duringDrag = [&] { acceptedDuringDrag = accepting(); };

    const int startTime = QApplication::startDragTime();
    // With no start time to wait for, the distance decides alone. The short wait after the press
    // just makes sure that some time has passed.
    QApplication::setStartDragTime(0);
    QWidget* viewport = view->viewport();
    const QPoint press = view->visualRect(job).center();
    const QPoint far = press + QPoint(QApplication::startDragDistance() + 1, 0);
    QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, press);
    QTest::qWait(5);
    QMouseEvent move(QEvent::MouseMove, far, viewport->mapToGlobal(far), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &move);
    QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, far);
    QApplication::setStartDragTime(startTime);
    ASSERT_EQ(view->dragged.size(), 1);
    // This gives the next check its meaning: some rows did accept the node during the drag, so an
    // empty list afterwards shows that the view has let go of it.
    EXPECT_FALSE(acceptedDuringDrag.isEmpty());
    EXPECT_TRUE(accepting().isEmpty()) << accepting().join(", ").toStdString();

    controller->disconnectDevice();
    // The disconnect has to be complete before connecting again, because the point is that the old
    // nodes are deleted in between.
    ASSERT_TRUE(waitUntil([&] { return controller->getConnectionState() == TLV_CAL::Disconnected; }));
    ASSERT_TRUE(connectThreaded(controller));
    ASSERT_TRUE(waitUntil([&] { return view->model()->rowCount(view->model()->index(0, 0)) == 4; }));
    for (const char* name : {"Jobs", "A", "Single"}) {
        // The rows were rebuilt by the reconnect, so they are looked up afresh. No drag is
        // running, so none of them may offer itself as a drop target.
        const QModelIndex again = row(name);
        ASSERT_TRUE(again.isValid()) << name;
        EXPECT_FALSE(view->model()->flags(again).testFlag(Qt::ItemIsDropEnabled)) << name;
    }
}

// Whether a file is accepted depends on its type, on whether it is a local file that exists, and
// on the row under the cursor, whose controller must be connected.
TEST_F(NavigatorViewEditingTest, FileDragsAreAcceptedOnlyWhereTheFileCanGo)
{
    QTemporaryDir folder;
    // The content does not matter for a drag, but the files must exist, as the table has a case
    // for one that does not. The first name has its suffix in capitals to cover matching without
    // regard to case.
    for (const char* name : {"job.JOBX", "pens.penx", "drawing.pyl"}) {
        QFile file(folder.filePath(QLatin1String(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("x");
    }
    view->resize(300, 600);
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    view->expand(view->model()->index(0, 0));
    view->expand(row("Jobs"));
    const auto local = [&](const char* name) { return QUrl::fromLocalFile(folder.filePath(QLatin1String(name))); };
    const struct {
        const char* what;
        QUrl url;
        QModelIndex target;
        bool accepted;
    } cases[] = {
        {"job file on the controller", local("job.JOBX"), view->model()->index(0, 0), true},
        {"job file on the jobs", local("job.JOBX"), row("Jobs"), true},
        {"job file on the pens", local("job.JOBX"), row("Pens"), false},
        {"pen file on the pens", local("pens.penx"), row("Pens"), true},
        {"drawing on a job that holds no raw lines", local("drawing.pyl"), row("A"), false},
        {"missing file", local("gone.jobx"), view->model()->index(0, 0), false},
        {"remote file", QUrl(QStringLiteral("http://127.0.0.1/job.jobx")), view->model()->index(0, 0), false},
        {"disconnected controller", local("job.JOBX"), view->model()->index(1, 0), false},
    };
    for (const auto& c : cases) {
        // A collapsed or scrolled-out row would have an empty rectangle, and its centre would
        // point at some other place.
        ASSERT_FALSE(view->visualRect(c.target).isEmpty()) << c.what;
        QMimeData data;
        data.setUrls({c.url});
        const QPoint at = view->visualRect(c.target).center();
        // Moves go to the widget that accepted the enter.
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        enter.setDropAction(Qt::CopyAction);
        QApplication::sendEvent(view->viewport(), &enter);
        // The enter is accepted even for files that are refused later. The decision for a row is
        // made on the move, so that a drag can cross rows that refuse it and still reach one that
        // takes it.
        ASSERT_TRUE(enter.isAccepted()) << c.what;
        QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        move.setDropAction(Qt::CopyAction);
        QApplication::sendEvent(view->viewport(), &move);
        EXPECT_EQ(move.isAccepted(), c.accepted) << c.what;
    }
}

// Alt held down keeps the selection on x, while Control does not stop it from moving to the new
// node. In both cases the parent is opened to show the new row.
TEST_F(NavigatorViewEditingTest, OnlyTheSkipModifierKeepsTheSelectionWhenANewNodeIsReported)
{
    const QModelIndex x = row("x");
    const struct {
        Qt::KeyboardModifiers held;
        const char* name;
        bool selected;
    } cases[] = {{Qt::AltModifier, "kept", false}, {Qt::ControlModifier, "taken", true}};
    // Counted up before each use, so the two operations are numbered 21 and 22 and cannot be taken
    // for one another.
    uint operation = 20;
    for (const auto& c : cases) {
        select(x);
        // The first pass leaves the parent open, so it is closed again each time. Otherwise the
        // wait for its opening would succeed at once and show nothing.
        view->collapse(row("Single"));
        view->held = c.held;
        const QString name = QString::fromLatin1(c.name);
        view->process_createNodeOperationStarted(controller, ++operation, QStringLiteral("usr.job.Single."), name);
        ASSERT_NE(controller->createNode(QStringLiteral("usr.job.Single.") + name, QStringLiteral("JOB:Line"), -1), 0u);
        // The parent opens either way.
        EXPECT_TRUE(waitUntil([&] { return view->QTreeView::isExpanded(row("Single")); })) << c.name;
        // The opened parent is the sign that the report has arrived, so the selection can be read
        // now. For "kept" the current row must still equal x, for "taken" it must differ.
        EXPECT_EQ(view->getCurrentIndex() == x, !c.selected) << c.name;
        if (c.selected) {
            EXPECT_EQ(view->getCurrentIndex().data(Qt::EditRole).toString(), name);
        }
    }
}

// One drop on the controller's row carries two files of different types, and each must be sent to
// the container that fits it.
TEST_F(NavigatorViewEditingTest, JobAndPenFilesDroppedTogetherAreLoadedInOrder)
{
    QTemporaryDir folder;
    // The file is closed when it goes out of scope at the return, so its whole text is on disk
    // before the drop reads it.
    const auto write = [&](const char* name, const std::string& text) {
        QFile file(folder.filePath(QLatin1String(name)));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.data(), qint64(text.size()));
        return QUrl::fromLocalFile(file.fileName());
    };
    // Real dumps of the fixture's own nodes are used, since these files are loaded and not just
    // judged by their names.
    const QUrl job = write("Dropped.JobX", QorSim::dumpSubtree(sim.nodes->tree(), "usr.job.A"));
    const QUrl pen = write("dropped.penx", QorSim::dumpSubtree(sim.nodes->tree(), "usr.pens.zeta"));
    view->resize(300, 600);
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    QMimeData data;
    data.setUrls({job, pen});
    const QPoint at = view->visualRect(view->model()->index(0, 0)).center();
    // The drop goes to the widget that accepted the enter.
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    enter.setDropAction(Qt::CopyAction);
    QApplication::sendEvent(view->viewport(), &enter);
    // The spy has to exist before the drop, because both loads are announced while the drop event
    // is being handled. That is also why the count is checked without waiting.
    QSignalSpy started(CVeltranoLifetimeManager::instance(), &CVeltranoLifetimeManager::loadFileOperationStarted);
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &drop);
    EXPECT_TRUE(drop.isAccepted());
    // Started in the order dropped; the two loads then run side by side.
    ASSERT_EQ(started.count(), 2);
    // The third argument is the handle of the target: the job file goes to the jobs container and
    // the pen file to the pens container, in the order of the URLs.
    EXPECT_EQ(started[0][2].value<HNodeObject>(), controller->getSubNode_UsrJob()->getNodeHandle());
    EXPECT_EQ(started[1][2].value<HNodeObject>(), controller->getSubNode_UsrPens()->getNodeHandle());
    // Besides both builds, the dependency check must have been recorded, or the order below would
    // be judged on an incomplete list.
    ASSERT_TRUE(waitUntil([&] {
        return simulatorRequests(sim, "ND_QorBuild").size() == 2 && !simulatorRequests(sim, "CheckJobDeps").isEmpty();
    }));
    QStringList sequence;
    // Reduces the recorded frames to the requests of interest, in the order they were recorded. A
    // build is entered under its target's name, and one whose second child is not of that type is
    // left out.
    for (const QorSim::CRecordedFrame& frame : sim.simulator.frames().frames())
        if (frame.isRequest() && frame.command == "CheckJobDeps")
            sequence << QStringLiteral("CheckJobDeps");
        else if (frame.isRequest() && frame.command == "ND_QorBuild")
            if (const auto* target = TLV_Kovlink::tagCast<TLV_Kovlink::TOBJ_NAME>(frame.child(1)))
                sequence << QString::fromStdString(target->text());
    // The job's dependencies are checked once it is built.
    EXPECT_TRUE(sequence.contains(QStringLiteral("usr.job")) && sequence.contains(QStringLiteral("usr.pens.dropped")))
        << sequence.join(' ').toStdString();
    // indexOf gives -1 for an absent entry, and -1 is less than any position, so this comparison
    // alone would pass without a job build. The check for both names above rules that out.
    EXPECT_LT(sequence.indexOf(QStringLiteral("usr.job")), sequence.indexOf(QStringLiteral("CheckJobDeps")))
        << sequence.join(' ').toStdString();
}

// A row opens its name for editing only when the controller lets the node be renamed.
TEST_F(NavigatorViewEditingTest, OnlyARenamableNodesRowOpensItsNameForEditing)
{
    uint32_t flags = 0;
    // The present flags are read first and the new one is added to them, so the notification
    // changes nothing else about the node.
    ASSERT_TRUE(sim.nodes->tree().nodeFlags("usr.job", flags));
    sim.nodes->notifyFlags("usr.job", flags | QorSim::CNodeTree::kNoRename);
    TLV_CAL::CAbstractNode* jobs = controller->getNode(QStringLiteral("usr.job"));
    ASSERT_NE(jobs, nullptr);
    // The flag reaches the controller's copy of the node by a notification, so the test waits for
    // that copy to change before it looks at the row.
    ASSERT_TRUE(waitUntil([&] { return !jobs->canBeRenamed(); }));
    // A lies below the jobs node and stays editable, so the flag counts for the node that carries
    // it and is not passed on to its children.
    const struct
    {
        const char* row;
        bool editable;
    } cases[] = {{"Jobs", false}, {"A", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        const QModelIndex index = row(c.row);
        ASSERT_TRUE(index.isValid());
        select(index);
        EXPECT_EQ(bool(index.flags() & Qt::ItemIsEditable), c.editable);
        view->edit(index);
        // While a row is being edited, indexWidget returns its editor. Otherwise it is null here,
        // as no other widget is set on the row.
        QWidget* editor = view->indexWidget(index);
        EXPECT_EQ(editor != nullptr, c.editable);
        // Escape closes the editor without taking over its text, so no rename is started.
        if (editor)
            QTest::keyClick(editor, Qt::Key_Escape);
    }
}

// A pasted root is selected once two things are known: that the load has ended with that root's
// name and that its row exists. The test brings them about in both orders.
TEST_F(NavigatorViewEditingTest, APasteSelectsItsRootWhicheverReportComesFirst)
{
    const auto currentName = [&] {
        const QModelIndex current = view->getCurrentIndex();
        return current.isValid() ? current.data(Qt::EditRole).toString() : QString();
    };
    const QString parent = QStringLiteral("usr.job.A");
    // The end of the load first, the created root later.
    view->process_loadSubtreeOperationStarted(controller, 9, parent);
    // There is no row "late" yet, so the view has to remember the name until the node is reported.
    // It is created by the next line.
    view->process_loadSubtreeOperationFinished(controller, 9, parent, QStringLiteral("late"));
    ASSERT_NE(controller->createNode(parent + QStringLiteral(".late"), QStringLiteral("JOB:Line"), -1), 0u);
    EXPECT_TRUE(waitUntil([&] { return currentName() == QStringLiteral("late"); }));

    // The created root first, the end of the load later.
    ASSERT_NE(controller->createNode(parent + QStringLiteral(".early"), QStringLiteral("JOB:Line"), -1), 0u);
    ASSERT_TRUE(waitUntil([&] { return row("early").isValid(); }));
    // The row exists, but no load has claimed it, so the selection stays where it was.
    EXPECT_EQ(currentName(), QStringLiteral("late"));
    view->process_loadSubtreeOperationStarted(controller, 10, parent);
    // The number 11 does not belong to the load started as 10, so this end is ignored although the
    // parent and the name fit.
    view->process_loadSubtreeOperationFinished(controller, 11, parent, QStringLiteral("early"));
    EXPECT_EQ(currentName(), QStringLiteral("late"));
    view->process_loadSubtreeOperationFinished(controller, 10, parent, QStringLiteral("early"));
    // The row was already there when load 10 ended, so it is selected within the call and no wait
    // is needed.
    EXPECT_EQ(currentName(), QStringLiteral("early"));
}

} // namespace

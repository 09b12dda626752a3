/*
 * Checks what the navigator's tree model shows of a simulated controller: its rows, roles, signals
 * and the map of nav nodes behind them. A test typically shapes the simulator's node tree,
 * attaches model and model tester, connects, and waits for the container rows before it reads
 * anything. Later changes are announced by notifications of the simulator; their effect arrives
 * asynchronously, so each is awaited through a row count, a name or a signal spy. The
 * insert-position scenario is started by name and judged by its exit code, and the last test
 * exercises a bare child list without any controller.
 */
#include "Veltrano3/navigator/AbstractNavNode.h"
#include "Veltrano3/navigator/NavigatorViewModel.h"
#include "Veltrano3/navigator/ProxyNavNode.h"

#include "ModelRows.h"
#include "QorSim/JobCommands.h"
#include "QorSim/LoopbackAddress.h"
#include "QorSim/NodeTree.h"
#include "TLV_CAL/controllers/AbstractSystemController.h"
#include "TLV_CAL/controllers/SystemControllerList.h"
#include "support/BridgeFixture.h"
#include "support/ControllerFixture.h"
#include "support/StartupScenario.h"
#include "TLV_Common/options/IntegerOption.h"
#include "Veltrano3/shell/VeltranoLifetimeManager.h"
#include "Veltrano3/shell/VeltranoOptions.h"
#include "TestSupport/WaitBounds.h"

#include <QAbstractItemModelTester>
#include <QIcon>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using TLV_CAL::CAbstractSystemController;
using TLV_CAL_Tests::waitUntil;

// SetUp only prepares the simulator's tree. The model is made by attach(), so a test can still
// remove or replace nodes before anything reads them.
class NavigatorViewModelTest : public TLV_CAL_Tests::CControllerTest
{
protected:
    void SetUp() override
    {
        CControllerTest::SetUp();
        sim.nodes->tree().loadNavigatorFixture();
        // Job types the controller names: a "JOB:Job" node is a job, not only a job node.
        jobs = QorSim::installJobCommands(sim.simulator);
        jobs->setJobNodeTypes(0, {"Job", "Line"});
    }

    void attach()
    {
        // Call this before connecting, so that the tester sees the rows from their first
        // insertion. In Fatal mode an inconsistency ends the whole test program, not just the
        // test.
        model = std::make_unique<CNavigatorViewModel>(list.get());
        tester = std::make_unique<QAbstractItemModelTester>(model.get(),
                                                            QAbstractItemModelTester::FailureReportingMode::Fatal);
    }

    QModelIndex container(int controllerRow, const char* name)
    {
        return childNamed(*model, model->index(controllerRow, 0), QString::fromLatin1(name));
    }

    // A connected controller whose tree the model has mirrored.
    CAbstractSystemController* connectController()
    {
        CAbstractSystemController* controller = addController();
        // EXPECT is used because ASSERT returns without a value and so does not compile in a
        // function that returns a pointer.
        EXPECT_TRUE(controller && connectThreaded(controller));
        // This waits for the controller's own tree only. The model's rows may still be on their
        // way, so callers wait for the row count themselves.
        EXPECT_TRUE(waitUntil([controller] { return controller->createNodeTreeIsFinished(); },
            TestSupport::WaitBoundMs));
        return controller;
    }

    // Every nav node in the map belongs to a controller still in the list.
    void expectMapNamesOnlyListedControllers()
    {
        for (CAbstractNavNode* navNode : *model->getNavNodeMap()) {
            // A null entry ends this helper before the pointer is used; the calling test goes on
            // after it.
            ASSERT_TRUE(navNode);
            EXPECT_TRUE(list->indexOf(navNode->getControllerContext()) >= 0) << navNode->getName().toStdString();
        }
    }

    // Several tests have a local index of the same name, which hides this member.
    std::shared_ptr<QorSim::CJobState> jobs;
    std::unique_ptr<CNavigatorViewModel> model;
    // Declared after the model, so it is destroyed first, while the model it watches still exists.
    std::unique_ptr<QAbstractItemModelTester> tester;
};

TEST_F(NavigatorViewModelTest, ConnectedControllerShowsContainersPensAndJobElements)
{
    attach();
    CAbstractSystemController* controller = connectController();
    // Four is the full set of containers. The names may be compared only once all of them have
    // arrived.
    ASSERT_TRUE(waitUntil([&] { return model->rowCount(model->index(0, 0)) == 4; }));

    EXPECT_EQ(rowNames(*model, model->index(0, 0)), (QStringList{"Jobs", "Pens", "Fonts", "Devices"}));
    const QModelIndex pens = container(0, "Pens");
    EXPECT_EQ(rowNames(*model, pens), (QStringList{"default (systempen)", "Alpha", "beta", "zeta"}));
    // Row 1 below the pens is Alpha; its sections are the third level of rows.
    EXPECT_EQ(rowNames(*model, model->index(1, 0, pens)), (QStringList{"s1", "s2"}));
    EXPECT_EQ(rowNames(*model, container(0, "Fonts")), (QStringList{"arial", "courier"}));

    const QModelIndex jobs = container(0, "Jobs");
    // The job's unnamed set has no row of its own, so only its elements are listed.
    EXPECT_EQ(rowNames(*model, childNamed(*model, jobs, "A")), (QStringList{"x", "y"}));
    const QModelIndex single = childNamed(*model, jobs, "Single");
    ASSERT_TRUE(single.isValid());
    EXPECT_EQ(model->rowCount(single), 0);
    // hasChildren() must agree with the row count, or a view would offer to expand an empty job.
    EXPECT_FALSE(model->hasChildren(single));

    // Controller rows are bold, the handle is the controller's whole-life one.
    EXPECT_TRUE(model->index(0, 0).data(Qt::FontRole).value<QFont>().bold());
    // Both sides are brought to HNodeObject because internalId() is a wider integer type of Qt's
    // and the comparison should be between handles.
    EXPECT_EQ(HNodeObject(model->index(0, 0).internalId()), HNodeObject(controller->getWholeLifeHandle()));
    // There are two columns: column 2 has no index at all, while column 1 has a valid index that
    // answers none of these roles.
    EXPECT_FALSE(model->index(0, 2).isValid());
    for (int role : {Qt::DisplayRole, Qt::DecorationRole, Qt::EditRole, Qt::FontRole, Qt::ToolTipRole})
        EXPECT_FALSE(model->index(0, 1).data(role).isValid()) << role;
    EXPECT_EQ(model->headerData(0, Qt::Horizontal).toString(), "Resource");
    // The section number picks the text; asking with the vertical orientation still gives the text
    // of column 1.
    EXPECT_EQ(model->headerData(1, Qt::Vertical).toString(), "State");
    EXPECT_TRUE(qobject_cast<INavNodeMapReader*>(model.get()));
    // These are the interface ids as strings, the names by which a qobject_cast to an interface
    // finds it at run time.
    for (const char* name : {"telvor.classes.INavNodeMapReader/1.0", "telvor.classes.INavNodeObjectReader/1.0",
                             "telvor.classes.INavNodeIndexReader/1.0"})
        EXPECT_TRUE(model->qt_metacast(name)) << name;

    controller->disconnectDevice();
    ASSERT_TRUE(waitUntil([&] { return controller->getConnectionState() == TLV_CAL::Disconnected; }));
    EXPECT_EQ(model->rowCount(model->index(0, 0)), 0);
    // The one entry left is the controller's own nav node, which stays as long as the controller
    // is listed.
    EXPECT_EQ(model->getNavNodeMap()->size(), 1);
}

// One set of container nodes to take away, with the container rows that must remain.
struct MissingContainerCase
{
    // Becomes the suffix of the test's name, so it may hold only letters, digits and underscores
    // and must differ between cases.
    const char* name;
    std::vector<std::string> missing;
    // Expected rows from top to bottom; the comparison includes their order.
    QStringList rows;
};

class NavigatorMissingContainerTest : public NavigatorViewModelTest,
                                      public ::testing::WithParamInterface<MissingContainerCase>
{
};

TEST_P(NavigatorMissingContainerTest, ContainerWithoutItsNodeHasNoRowAndTheOthersKeepTheirOrder)
{
    // The nodes go before the model and the connection exist, so the containers are missing from
    // the start rather than deleted later.
    for (const std::string& path : GetParam().missing)
        ASSERT_TRUE(sim.nodes->tree().remove(path)) << path;
    attach();
    CAbstractSystemController* controller = connectController();
    const QStringList& rows = GetParam().rows;
    // On a time-out the rows found and the connection state are printed, which tells a lost
    // connection from a wrong set of rows.
    ASSERT_TRUE(waitUntil([&] { return model->rowCount(model->index(0, 0)) == rows.size(); }))
        << rowNames(*model, model->index(0, 0)).join(' ').toStdString() << " state "
        << int(controller->getConnectionState());
    EXPECT_EQ(rowNames(*model, model->index(0, 0)), rows);
    // Every row has an index of its own and an icon.
    for (int row = 0; row < rows.size(); ++row) {
        // A missing container shifts those after it: without fonts, Devices is row 2 instead of 3.
        // Each row is asked for itself, so a mapping that still counted the missing one would show
        // up here.
        const QModelIndex index = model->index(row, 0, model->index(0, 0));
        ASSERT_TRUE(index.isValid()) << row;
        EXPECT_FALSE(index.data(Qt::DecorationRole).value<QIcon>().isNull()) << row;
    }
    // The tester checks that the rows taken away on disconnecting are the rows there were.
    controller->disconnectDevice();
    ASSERT_TRUE(waitUntil([&] { return controller->getConnectionState() == TLV_CAL::Disconnected; }));
    EXPECT_EQ(model->rowCount(model->index(0, 0)), 0);
    EXPECT_EQ(model->getNavNodeMap()->size(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    MissingNodes, NavigatorMissingContainerTest,
    ::testing::Values(MissingContainerCase{"NoFonts", {"usr.data.fonts"}, {"Jobs", "Pens", "Devices"}},
                      MissingContainerCase{"NoPens", {"usr.pens"}, {"Jobs", "Fonts", "Devices"}},
                      MissingContainerCase{"NoPensNoFonts", {"usr.pens", "usr.data.fonts"}, {"Jobs", "Devices"}}),
    [](const ::testing::TestParamInfo<MissingContainerCase>& info) { return std::string(info.param.name); });

TEST_F(NavigatorViewModelTest, SecondPenSetKeepsDefaultCaseAndDropsBitmapOfAnyCase)
{
    // Replaces the pens that SetUp loaded. It has to happen before connecting, as no notification
    // is sent for it.
    sim.nodes->tree().loadNavigatorFixture(1);
    attach();
    connectController();
    ASSERT_TRUE(waitUntil([&] { return model->rowCount(model->index(0, 0)) == 4; }));
    // "Default" differs from "default" only in case and stays an ordinary pen, without the system
    // pen's suffix and without its special treatment.
    EXPECT_EQ(rowNames(*model, container(0, "Pens")), (QStringList{"default (systempen)", "Default", "b"}));
}

TEST_F(NavigatorViewModelTest, RefusedConnectionLeavesNoChildren)
{
    attach();
    const QString nobody = QStringLiteral("QOR#%1:1").arg(QString::fromStdString(QorSim::uniqueLoopbackAddress()));
    CAbstractSystemController* controller = addController(nobody);
    ASSERT_TRUE(controller);
    // The log is attached before connecting so that it misses no state. Looking for Disconnected
    // in the list finds it even if another state follows.
    TLV_CAL_Tests::CStateLog log(controller);
    controller->connectDevice(false);
    ASSERT_TRUE(waitUntil([&] { return log.states().contains(TLV_CAL::Disconnected); }, TestSupport::WaitBoundMs));
    EXPECT_EQ(model->rowCount(model->index(0, 0)), 0);
}

TEST_F(NavigatorViewModelTest, LiveNodesLandAtTheirVisibleRows)
{
    attach();
    connectController();
    ASSERT_TRUE(waitUntil([&] { return model->rowCount(model->index(0, 0)) == 4; }));
    QorSim::CNodeTree& tree = sim.nodes->tree();

    // Job "A": set, x, y; a new element at controller index 3 is row 2.
    tree.add("usr.job.A", "z", "JOB:Line", QorSim::CSimValue(), 3);
    // Changing the simulator's tree does not tell the controller anything; this notification does.
    // Index 3 counts the unnamed set, so the row is 3 - 1 = 2.
    sim.nodes->notifyCreated({"usr.job.A.z"});
    const QModelIndex jobs = container(0, "Jobs");
    ASSERT_TRUE(waitUntil([&] { return model->rowCount(childNamed(*model, jobs, "A")) == 3; }));
    EXPECT_EQ(rowNames(*model, childNamed(*model, jobs, "A")), (QStringList{"x", "y", "z"}));

    // "usr.job" has no hidden first child: controller index 4 is row 4.
    const int jobCount = model->rowCount(jobs);
    tree.add("usr.job", "New", "JOB:Job", QorSim::CSimValue(), 4);
    sim.nodes->notifyCreated({"usr.job.New"});
    ASSERT_TRUE(waitUntil([&] { return model->rowCount(jobs) == jobCount + 1; }));
    // Here controller index and row are equal. Subtracting one as for A's elements would put the
    // job at row 3.
    EXPECT_EQ(model->index(4, 0, jobs).data().toString(), "New");

    // A pen, last on the controller, lands where a reconnect shows it: by
    // name, after "default"; so do its rows, its variables among its sections.
    const QModelIndex pens = container(0, "Pens");
    tree.add("usr.pens", "new", "VAR:SET", QorSim::CSimValue(), 5);
    // The pen has index 5 on the controller but belongs at row 3, between beta and zeta.
    sim.nodes->notifyCreated({"usr.pens.new"});
    ASSERT_TRUE(waitUntil([&] { return model->rowCount(pens) == 5; }));
    EXPECT_EQ(rowNames(*model, pens), (QStringList{"default (systempen)", "Alpha", "beta", "new", "zeta"}));
    tree.add("usr.pens.new", "s", "VAR:SET");
    tree.add("usr.pens.new", "Width", "VAR:REAL32");
    tree.add("usr.pens.new", "Color", "VAR:INT32");
    sim.nodes->notifyCreated({"usr.pens.new.s", "usr.pens.new.Width", "usr.pens.new.Color"});
    const QModelIndex newPen = childNamed(*model, pens, "new");
    ASSERT_TRUE(waitUntil([&] { return model->rowCount(newPen) == 3; }));
    // Width stands before s, although a case-blind sort would give Color, s, Width.
    EXPECT_EQ(rowNames(*model, newPen), (QStringList{"Color", "Width", "s"}));

    // A set deep below the pens has no row.
    const int before = model->getNavNodeMap()->size();
    tree.add("usr.pens.new.s", "deep", "VAR:SET");
    tree.add("usr.pens.new", "t", "VAR:SET");
    sim.nodes->notifyCreated({"usr.pens.new.s.deep", "usr.pens.new.t"});
    // "t" is announced after "deep". Once its row is there, the missing row below "s" is an answer
    // and not just a notification still under way.
    ASSERT_TRUE(waitUntil([&] { return model->rowCount(newPen) == 4; }));
    EXPECT_EQ(model->rowCount(childNamed(*model, newPen, "s")), 0);
    // Only "t" got a nav node; "deep" added none.
    EXPECT_EQ(model->getNavNodeMap()->size(), before + 1);

    // Deleting a pen with sections takes its whole branch in one removal.
    QSignalSpy removed(model.get(), &QAbstractItemModel::rowsRemoved);
    sim.nodes->notifyDeleted({"usr.pens.zeta"});
    ASSERT_TRUE(waitUntil([&] { return model->rowCount(pens) == 4; }));
    // The sections go with their pen. A second signal would mean that they were removed row by
    // row.
    EXPECT_EQ(removed.count(), 1);
    EXPECT_FALSE(childNamed(*model, pens, "zeta").isValid());
}

TEST_F(NavigatorViewModelTest, ControllerListMovesAndRemovalLeaveNoStaleNavNodes)
{
    attach();
    CAbstractSystemController* connected = connectController();
    // These two are never connected, so each adds just one top-level row and one entry in the map.
    addController(QStringLiteral("QOR#127.0.0.250:1"));
    addController(QStringLiteral("QOR#127.0.0.251:1"));
    ASSERT_EQ(model->rowCount(), 3);
    ASSERT_TRUE(waitUntil([&] { return model->rowCount(model->index(0, 0)) == 4; }));

    // Argument 4 of this signal is the destination row, which Qt counts before the moved row is
    // taken out. Moving 0 to 2 is therefore announced as 3, while moving 2 to 0 stays 0.
    QSignalSpy moved(model.get(), &QAbstractItemModel::rowsAboutToBeMoved);
    list->move(0, 2);
    list->move(2, 0);
    ASSERT_EQ(moved.count(), 2);
    EXPECT_EQ(moved.at(0).at(4).toInt(), 3);
    EXPECT_EQ(moved.at(1).at(4).toInt(), 0);
    // The second move undoes the first, so the connected controller is back on top with its handle
    // unchanged.
    EXPECT_EQ(HNodeObject(model->index(0, 0).internalId()), HNodeObject(connected->getWholeLifeHandle()));

    list->remove(connected);
    EXPECT_EQ(model->rowCount(), 2);
    expectMapNamesOnlyListedControllers();
    // The connected controller's whole branch has left the map; what remains is one nav node for
    // each of the two others.
    EXPECT_EQ(model->getNavNodeMap()->size(), 2);
}

TEST_F(NavigatorViewModelTest, MovesAndRenamesChangeOnlyTheirRows)
{
    attach();
    connectController();
    ASSERT_TRUE(waitUntil([&] { return model->rowCount(model->index(0, 0)) == 4; }));
    const QModelIndex pens = container(0, "Pens");

    // Pens have no hidden first child: row 1 to index 3 is announced as 4.
    QSignalSpy moving(model.get(), &QAbstractItemModel::rowsAboutToBeMoved);
    // EditRole gives the bare name, which can be used in a path; DisplayRole may carry a suffix.
    const QString moved = model->index(1, 0, pens).data(Qt::EditRole).toString();
    const std::string from = "usr.pens." + moved.toStdString();
    // Both paths are the same, so only the position changes. Index 3 is where the pen ends up, and
    // Qt's count before the removal makes it 3 + 1 = 4.
    sim.nodes->notifyMoved(from, from, 3);
    ASSERT_TRUE(waitUntil([&] { return moving.count() == 1; }));
    EXPECT_EQ(moving.at(0).at(4).toInt(), 4);
    EXPECT_EQ(model->index(3, 0, pens).data(Qt::EditRole).toString(), moved);

    // Created after the move, so it counts only what the renames cause.
    QSignalSpy changed(model.get(), &QAbstractItemModel::dataChanged);
    QorSim::CNodeTree& tree = sim.nodes->tree();
    // The id is looked up by the name the node has now; that is why the later rename has to ask
    // for "usr.pens.gamma".
    sim.nodes->notifyRenamed(tree.idOf("usr.pens.beta"), "gamma");
    ASSERT_TRUE(waitUntil([&] { return changed.count() == 1; }));
    EXPECT_TRUE(childNamed(*model, pens, "gamma").isValid());
    const QString device = QString::fromStdString(tree.childNames("dev").front());
    // A node below "dev" has no row under this name. Its rename is sent before the one to "delta",
    // so once the second signal is there this one has been passed over: two signals, not three.
    sim.nodes->notifyRenamed(tree.idOf("dev." + device.toStdString()), "renamedDevice");
    sim.nodes->notifyRenamed(tree.idOf("usr.pens.gamma"), "delta");
    ASSERT_TRUE(waitUntil([&] { return changed.count() >= 2; }));
    EXPECT_EQ(changed.count(), 2);
}

// Bursts of structure notifications below a job: the tester checks that each
// row change begins and ends as one.
TEST_F(NavigatorViewModelTest, BurstsOfCreationsRenamesMovesAndDeletionsKeepTheRowsConsistent)
{
    attach();
    connectController();
    ASSERT_TRUE(waitUntil([&] { return model->rowCount(model->index(0, 0)) == 4; }));
    QorSim::CNodeTree& tree = sim.nodes->tree();
    const QModelIndex jobs = container(0, "Jobs");
    // Looked up anew on each call, because changes among the jobs can shift A's row. The Jobs row
    // itself stays put, so its index can be kept.
    const auto jobA = [&] { return childNamed(*model, jobs, "A"); };
    ASSERT_EQ(rowNames(*model, jobA()), (QStringList{"x", "y"}));

    std::vector<std::string> fresh;
    for (const char* name : {"f0", "f1", "f2"}) {
        tree.add("usr.job.A", name, "JOB:Line");
        fresh.push_back(std::string("usr.job.A.") + name);
    }
    sim.nodes->notifyCreated(fresh);
    // The burst adds Burst0 to Burst4: 2 rows from the start, 3 new ones and 5 from the burst make
    // 10.
    ASSERT_EQ(sim.nodes->sendCreatedBurst("usr.job.A", 5), 5);
    ASSERT_TRUE(waitUntil([&] { return model->rowCount(jobA()) == 10; }));

    sim.nodes->notifyRenamed(tree.idOf("usr.job.A.f1"), "r1");
    // Controller index 1 is the first row: the job's unnamed set comes first.
    sim.nodes->notifyMoved("usr.job.A.f2", "usr.job.A.f2", 1);
    // Moves between two parents: A falls from 10 rows to 9, and Single, which had no rows, gets
    // its first.
    sim.nodes->notifyMoved("usr.job.A.Burst0", "usr.job.Single.Burst0", 0);
    // With Burst0 gone, A holds its unnamed set and 9 elements, so controller index 9 is the last
    // place.
    sim.nodes->notifyMoved("usr.job.A.x", "usr.job.A.x", 9);
    ASSERT_TRUE(waitUntil([&] { return model->rowCount(jobA()) == 9 && childNamed(*model, jobA(), "r1").isValid(); }));
    // A wait of its own: moving x within A leaves the row count at 9, so the condition above can
    // be met before x has moved.
    ASSERT_TRUE(waitUntil([&] { return rowNames(*model, jobA()).last() == QStringLiteral("x"); }));
    EXPECT_EQ(rowNames(*model, jobA()).first(), QStringLiteral("f2"));

    sim.nodes->notifyDeleted({"usr.job.A.f0", "usr.job.A.r1", "usr.job.A.Burst1"});
    // The order is now f2, y, f0, r1, Burst1, Burst2, Burst3, Burst4, x; three deletions leave 6.
    ASSERT_TRUE(waitUntil([&] { return model->rowCount(jobA()) == 6; }));
    // Announced first as "will be deleted", deleted later.
    for (const char* path : {"usr.job.A.Burst2", "usr.job.A.Burst3", "usr.job.S"})
        sim.nodes->notifyWillBeDeleted(path);
    sim.nodes->notifyDeleted({"usr.job.A.Burst2", "usr.job.A.Burst3", "usr.job.S"});
    // A loses two more rows, 6 - 2 = 4. S is a job and not a child of A, so the count says nothing
    // about it and it is checked by name.
    ASSERT_TRUE(waitUntil([&] { return model->rowCount(jobA()) == 4 && !childNamed(*model, jobs, "S").isValid(); }));
    tree.add("usr.job.A", "after", "JOB:Line");
    sim.nodes->notifyCreated({"usr.job.A.after"});
    ASSERT_TRUE(waitUntil([&] { return childNamed(*model, jobA(), "after").isValid(); }));
    // f2 and x kept the ends they were moved to, and the new element was appended behind x. This
    // shows that positions still match the controller after the burst.
    EXPECT_EQ(rowNames(*model, jobA()), (QStringList{"f2", "y", "Burst4", "x", "after"}));
}

TEST_F(NavigatorViewModelTest, JobStatesShowInTextColourAndFont)
{
    attach();
    connectController();
    ASSERT_TRUE(waitUntil([&] { return model->rowCount(model->index(0, 0)) == 4; }));
    const QModelIndex jobs = container(0, "Jobs");

    const QModelIndex j = childNamed(*model, jobs, "J");
    ASSERT_TRUE(j.isValid());
    // The display text adds the job's states to the name, while EditRole keeps the plain "J" that
    // an editor should start with.
    EXPECT_EQ(j.data().toString(), "J (view only) *");
    EXPECT_EQ(j.data(Qt::EditRole).toString(), "J");
    EXPECT_EQ(j.data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::gray));
    // Job rows decorate with a pixmap, unlike the container rows, whose decoration is read as an
    // icon.
    EXPECT_EQ(j.data(Qt::DecorationRole).userType(), QMetaType::QPixmap);

    const QModelIndex c = childNamed(*model, childNamed(*model, jobs, "S"), "c");
    ASSERT_TRUE(c.isValid());
    // The element is greyed out, but unlike the job above it gets no word for its state in the
    // text.
    EXPECT_FALSE(c.data().toString().contains("skipped")) << c.data().toString().toStdString();
    EXPECT_EQ(c.data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::gray));

    // Only the job selected on the controller is bold.
    EXPECT_TRUE(childNamed(*model, jobs, "J0").data(Qt::FontRole).value<QFont>().bold());
    EXPECT_FALSE(j.data(Qt::FontRole).value<QFont>().bold());
}

TEST_F(NavigatorViewModelTest, IndexOfAnUnmirroredChildMakesTheMirrorButHasNoData)
{
    // No tester here: the handle goes into a nav node's list behind the model's back.
    model = std::make_unique<CNavigatorViewModel>(list.get());
    CAbstractSystemController* controller = connectController();
    ASSERT_TRUE(waitUntil([&] { return model->rowCount(model->index(0, 0)) == 4; }));

    // A node outside the containers: nobody asks for its mirror.
    QSignalSpy created(model.get(), &CNavigatorViewModel::nodeCreated);
    // The node is in the tree but below none of the four containers, so no row is made for it
    // although nodeCreated is still emitted.
    sim.nodes->tree().add("usr", "extra", "VAR:INT32", QorSim::CSimValue::int32(1));
    sim.nodes->notifyCreated({"usr.extra"});
    ASSERT_TRUE(waitUntil([&] { return created.count() == 1; }));
    const HNodeObject handle = GetNodeFromCache(controller->getControllerHandle(), "usr.extra");
    ASSERT_NE(handle, kInvalidNavHandle);
    // The starting condition of the test: the handle is known, but the controller has no node
    // object for it yet.
    ASSERT_FALSE(controller->nodeExists(handle));

    const QModelIndex fonts = container(0, "Fonts");
    CAbstractNavNode* fontsNavNode = model->getNavNode(HNodeObject(fonts.internalId()));
    ASSERT_TRUE(fontsNavNode);
    // Adds a row without announcing it, which only works here because nothing is watching the
    // model.
    fontsNavNode->appendChildNodeHandle(handle);
    // Asking for the index is what creates the node object, as nodeExists() turning true shows.
    // There is still no nav node for it, hence no data for any role.
    const QModelIndex index = model->index(fontsNavNode->childNodeHandlesCount() - 1, 0, fonts);
    EXPECT_TRUE(index.isValid());
    EXPECT_EQ(HNodeObject(index.internalId()), handle);
    EXPECT_TRUE(controller->nodeExists(handle));
    for (int role : {Qt::DisplayRole, Qt::DecorationRole, Qt::EditRole})
        EXPECT_FALSE(index.data(role).isValid()) << role;
    // Takes the extra handle back, so the list again holds just the rows the model announced.
    fontsNavNode->removeChildNodeHandle(handle);
}

// Without the index field the controller cannot place the first child of an
// empty job: the insert-position option decides (-1: no row, 0: row 0).
STARTUP_SCENARIO(NavigatorJobNodeInsertPosition)
{
    TLV_CAL_Tests::CSimulatedController sim;
    QorSim::CNodeTree& tree = sim.nodes->tree();
    tree.loadNavigatorFixture();
    // These jobs have neither an unnamed set nor elements, so a new node has no sibling to be
    // placed by.
    for (const char* job : {"E1", "E2"})
        tree.add("usr.job", job, "JOB:Job");
    ASSERT_TRUE(sim.simulator.start()) << sim.simulator.errorText();
    // The options are fetched from the lifetime manager after this preparation, which is why the
    // scenario does not use the fixture.
    CVeltranoLifetimeManager::instance()->initPrepare();
    CVeltranoOptions* options = CVeltranoLifetimeManager::getOptions();
    ASSERT_TRUE(options);

    TLV_CAL::CSystemControllerList list;
    CNavigatorViewModel model(&list);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    list.add(sim.identifier());
    CAbstractSystemController* controller = list.last();
    controller->connectDevice(false);
    ASSERT_TRUE(waitUntil([&] { return model.rowCount(model.index(0, 0)) == 4; }, TestSupport::WaitBoundMs));
    const QModelIndex jobs = childNamed(model, model.index(0, 0), "Jobs");

    QSignalSpy created(&model, &CNavigatorViewModel::nodeCreated);
    const std::pair<const char*, int> cases[] = {{"E1", -1}, {"E2", 0}};
    for (const auto& [job, option] : cases) {
        // Set before the notification, since the option has to be in force when the new node is
        // placed.
        options->getJobCreationJobNodeInsertPosition()->setValue(option);
        const std::string path = std::string("usr.job.") + job;
        tree.add(path, "n", "JOB:Line");
        const int before = created.count();
        // 0xFFFF without 0x8000 is 0x7FFF: every field is reported except the index.
        sim.nodes->notifyCreated({path + ".n"}, 0xFFFFu & ~0x8000u);
        // Waits for nodeCreated and not for a row, because with -1 no row ever comes.
        ASSERT_TRUE(waitUntil([&] { return created.count() == before + 1; }));
        EXPECT_EQ(rowNames(model, childNamed(model, jobs, job)), option < 0 ? QStringList() : QStringList{"n"})
                << option;
    }
    controller->disconnectDevice();
    EXPECT_TRUE(waitUntil([&] { return controller->getConnectionState() == TLV_CAL::Disconnected; }));
}

TEST(NavigatorJobNodeInsertPosition, OptionPlacesNodesTheControllerCannotPlace)
{
    QTemporaryDir home;
    // The name must match the scenario's above. The temporary directory gives it a home without
    // stored settings and is removed when the test ends.
    const auto result = StartupScenario::run("NavigatorJobNodeInsertPosition", home.path());
    ASSERT_EQ(result.exitCode, 0) << result.output.toStdString();
}

TEST(NavNodeChildListTest, AppendInsertRemoveKeepOneHandleInRowOrder)
{
    // Without owner and parent the node is just its list of handles, which is all this test needs.
    CProxyNavNode node(nullptr, nullptr);
    node.appendChildNodeHandle(10);
    node.appendChildNodeHandle(11);
    // A handle already in the list is neither added again nor moved: it stays 10, 11.
    node.appendChildNodeHandle(10);
    // Position 7 is past the end, so 12 is appended: 10, 11, 12.
    node.insertChildNodeHandle(12, 7);
    node.insertChildNodeHandle(13, 0);
    // 11 is already there, so the request for the front changes nothing and the list stays 13, 10,
    // 11, 12.
    node.insertChildNodeHandle(11, 0);
    EXPECT_EQ(node.childNodeHandlesCount(), 4);
    const std::vector<std::pair<HNodeObject, int>> rows = {{13, 0}, {10, 1}, {11, 2}, {12, 3}, {kInvalidNavHandle, -1}, {99, -1}};
    for (const auto& [handle, row] : rows)
        EXPECT_EQ(node.childNodeHandlesIndexOf(handle), row) << handle;
    EXPECT_EQ(node.childNodeHandlesAt(-1), kInvalidNavHandle);
    // With four handles the last position is 3, so 4 is the first one outside.
    EXPECT_EQ(node.childNodeHandlesAt(4), kInvalidNavHandle);
    // The second number is the final position, unlike Qt's row count for moves: 13 goes last,
    // giving 10, 11, 12, 13. Removing 11 then closes the gap to 10, 12, 13.
    node.moveChildNodeHandle(0, 3);
    node.removeChildNodeHandle(11);
    EXPECT_EQ(node.childNodeHandlesIndexOf(10), 0);
    EXPECT_EQ(node.childNodeHandlesIndexOf(12), 1);
    EXPECT_EQ(node.childNodeHandlesIndexOf(13), 2);
    EXPECT_EQ(node.childNodeHandlesAt(2), 13);
    // Without an owner there is no map: nothing is destroyed.
    node.destroyChildNodes();
    EXPECT_EQ(node.childNodeHandlesCount(), 3);
}

} // namespace

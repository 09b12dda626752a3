/*
 * Runs the navigator's filter over a real view model, fed by a controller that is connected to a
 * simulator. A test usually attaches the filter first and connects afterwards, so the rows reach
 * the filter as live changes. It then changes the simulator's tree, sends the matching
 * notification and waits for a signal or a visible result before it checks. The main check
 * compares the live filter with one newly built from the same lists, by names and handles, while a
 * model tester aborts on any breach of Qt's model rules. The last test uses no view filter and
 * checks the child filter for single nodes.
 */
#include "Veltrano3/navigator/AbstractNavNode.h"
#include "Veltrano3/navigator/InvisibleNodeFilter.h"
#include "Veltrano3/navigator/NavigatorViewFilter.h"
#include "Veltrano3/navigator/NavigatorViewFilterSelection.h"
#include "Veltrano3/navigator/NavigatorViewModel.h"

#include "Veltrano3/interfaces/INavigatorFilter.h"

#include "ModelRows.h"
#include "QorSim/JobCommands.h"
#include "QorSim/NodeTree.h"
#include "TLV_CAL/controllers/AbstractSystemController.h"
#include "TLV_CAL/controllers/SystemControllerList.h"
#include "TLV_CAL/nodes/AbstractNode.h"
#include "TLV_Kovlink/base/ObjectCounter.h"
#include "support/BridgeFixture.h"
#include "support/ControllerFixture.h"
#include "support/PluginHome.h"
#include "TestSupport/WaitBounds.h"

#include <QAbstractItemModelTester>
#include <QPluginLoader>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

using TLV_CAL::CAbstractSystemController;
using TLV_CAL_Tests::waitUntil;

// The tree as names and handles, depth first.
QStringList dump(const QAbstractItemModel& model, const QModelIndex& parent = QModelIndex(), int depth = 0)
{
    QStringList lines;
    for (int row = 0; row < model.rowCount(parent); ++row) {
        const QModelIndex child = model.index(row, 0, parent);
        // The internal id is the node's handle, so two trees with equal names but different nodes
        // do not compare equal. The indent of one space per level makes a node at the wrong depth
        // differ too.
        lines << QStringLiteral("%1%2 #%3").arg(QString(depth, QLatin1Char(' ')), child.data(Qt::EditRole).toString())
                     .arg(child.internalId());
        lines += dump(model, child, depth + 1);
    }
    return lines;
}

class NavigatorViewFilterTest : public TLV_CAL_Tests::CControllerTest
{
protected:
    // The simulator's tree and job types are set up before any controller connects, so the first
    // load finds them. Tests that need more nodes from the start add them before
    // connectController().
    void SetUp() override
    {
        CControllerTest::SetUp();
        sim.nodes->tree().loadNavigatorFixture();
        jobs = QorSim::installJobCommands(sim.simulator);
        jobs->setJobNodeTypes(0, {"Job", "Line", "Rectangle", "Text", "DFONT"});
        model = std::make_unique<CNavigatorViewModel>(list.get());
    }

    // The tester is created right after the filter and follows it through all later changes. With
    // Fatal, a broken rule stops the run at the signal that caused it, not at a later comparison.
    void attach(const QStringList& hidden, const QStringList& transparent)
    {
        filter = makeFilter(hidden, transparent);
        tester = std::make_unique<QAbstractItemModelTester>(filter.get(),
                                                            QAbstractItemModelTester::FailureReportingMode::Fatal);
    }

    std::unique_ptr<CNavigatorViewFilter> makeFilter(const QStringList& hidden, const QStringList& transparent)
    {
        auto made = std::make_unique<CNavigatorViewFilter>();
        for (const QString& type : hidden)
            made->addHiddenClassName(type);
        for (const QString& type : transparent)
            made->addTransparentClassName(type);
        // Comes after both lists, so the filter meets the source with its types complete. Changing
        // the lists later takes a reset around the change, as in the plugin test.
        made->setSourceModel(model.get());
        return made;
    }

    // Call it before adding other controllers, as the wait looks at the model's row 0. The checks
    // are EXPECT because ASSERT cannot be used in a function that returns a value.
    CAbstractSystemController* connectController()
    {
        CAbstractSystemController* controller = addController();
        EXPECT_TRUE(controller && connectThreaded(controller));
        EXPECT_TRUE(waitUntil([controller] { return controller->createNodeTreeIsFinished(); },
            TestSupport::WaitBoundMs));
        // The four rows are Jobs, Pens, Devices and Fonts. A finished node tree alone is not
        // enough: the model has to show them too. Tests that hide "NAV:FONTS" therefore see three.
        EXPECT_TRUE(waitUntil([&] { return model->rowCount(model->index(0, 0)) == 4; }));
        return controller;
    }

    // The live filter equals one built now with the same lists.
    void expectSameAsFresh(const QStringList& hidden, const QStringList& transparent)
    {
        const auto fresh = makeFilter(hidden, transparent);
        EXPECT_EQ(dump(*filter), dump(*fresh));
    }

    // Destroyed from the bottom up: the tester goes before the filter it watches, and the filter
    // before its source model.
    std::shared_ptr<QorSim::CJobState> jobs;
    std::unique_ptr<CNavigatorViewModel> model;
    std::unique_ptr<CNavigatorViewFilter> filter;
    std::unique_ptr<QAbstractItemModelTester> tester;
};

// Only holds for a filter without types, since rows must have equal numbers on both sides. ASSERT
// leaves just the current level of the recursion when it fails; the callers above go on with their
// next rows.
void expectMapsBothWays(const CNavigatorViewFilter& filter, const QAbstractItemModel& source,
                        const QModelIndex& parent = QModelIndex())
{
    ASSERT_EQ(filter.rowCount(filter.mapFromSource(parent)), source.rowCount(parent));
    for (int row = 0; row < source.rowCount(parent); ++row) {
        // The second column is mapped as well, while the recursion follows column 0, where the
        // children are.
        for (int column = 0; column < 2; ++column) {
            const QModelIndex index = source.index(row, column, parent);
            const QModelIndex proxy = filter.mapFromSource(index);
            EXPECT_EQ(proxy.row(), row);
            EXPECT_EQ(proxy.internalId(), index.internalId());
            EXPECT_EQ(filter.mapToSource(proxy), index);
        }
        expectMapsBothWays(filter, source, source.index(row, 0, parent));
    }
}

TEST_F(NavigatorViewFilterTest, WithoutTypesTheFilterHasTheSourcesShape)
{
    attach({}, {});
    connectController();
    EXPECT_EQ(dump(*filter), dump(*model));
    expectMapsBothWays(*filter, *model);
    // The mirror's "no visible parent" can never name a node.
    EXPECT_GT(TLV_Kovlink::takeObjectId(), int32_t(CNavigatorViewFilter::kNoVisibleParent));
}

TEST_F(NavigatorViewFilterTest, ControllerRowsFollowTheListThroughTheFilter)
{
    attach({"NAV:FONTS"}, {});
    CAbstractSystemController* connected = connectController();
    addController(QStringLiteral("QOR#127.0.0.250:1"));
    addController(QStringLiteral("QOR#127.0.0.251:1"));
    ASSERT_EQ(filter->rowCount(), 3);
    QSignalSpy moving(filter.get(), &QAbstractItemModel::rowsAboutToBeMoved);
    list->move(0, 2);
    ASSERT_EQ(moving.count(), 1);
    // Qt counts the destination before the row is taken out: moving row 0 behind the other two
    // means "before row 3", and the row then ends up at 2.
    EXPECT_EQ(moving.at(0).at(4).toInt(), 3);
    EXPECT_EQ(HNodeObject(filter->index(2, 0).internalId()), HNodeObject(connected->getWholeLifeHandle()));
    // The moved controller keeps its children, the four groups less the hidden Fonts.
    EXPECT_EQ(filter->rowCount(filter->index(2, 0)), 3);
    list->remove(connected);
    EXPECT_EQ(filter->rowCount(), 2);
    expectSameAsFresh({"NAV:FONTS"}, {});
}

TEST_F(NavigatorViewFilterTest, TransparentChildrenTakeTheirParentsPlaceAndHiddenSubtreesGo)
{
    // S holds the job c, which holds d and e; S is followed by "Single", "J".
    QorSim::CNodeTree& tree = sim.nodes->tree();
    // Added before the controller connects, so the nested job arrives with the first load and not
    // as a later insertion.
    tree.add("usr.job.S.c", "d", "JOB:Line");
    tree.add("usr.job.S.c", "e", "JOB:Line");
    tree.add("usr.job.S", "f", "JOB:Line");
    attach({"NAV:FONTS"}, {"JOB:Job"});
    connectController();
    const QModelIndex controllerRow = filter->index(0, 0);
    EXPECT_EQ(rowNames(*filter, controllerRow), (QStringList{"Jobs", "Pens", "Devices"}));
    // Every job's elements in job order; c's in c's place inside S.
    const QModelIndex sourceJobs = childNamed(*model, model->index(0, 0), "Jobs");
    QStringList expected;
    // Built from the source, one job after the other, so the test does not repeat the fixture's
    // names. At this point c still stands as a single row of S.
    for (int row = 0; row < model->rowCount(sourceJobs); ++row)
        expected += rowNames(*model, model->index(row, 0, sourceJobs));
    // c is transparent too, so its own children take its place: a sequence c, f becomes d, f and
    // then d, e, f.
    expected.replace(expected.indexOf("c"), "d");
    expected.insert(expected.indexOf("d") + 1, "e");
    // Makes sure the list really holds elements of the fixture and ends with the last child of S;
    // two empty lists would otherwise compare as equal.
    ASSERT_TRUE(expected.contains("x") && expected.endsWith("f")) << expected.join(',').toStdString();
    EXPECT_EQ(rowNames(*filter, childNamed(*filter, controllerRow, "Jobs")), expected);
    // A handle without a mirror may have children.
    EXPECT_TRUE(filter->hasChildren(filter->index(0, 0, childNamed(*model, model->index(0, 0), "Fonts"))));
}

TEST_F(NavigatorViewFilterTest, LiveChangesKeepTheFilterEqualToAFreshOne)
{
    const QStringList hidden{"NAV:FONTS"};
    const QStringList transparent{"JOB:Job"};
    attach(hidden, transparent);
    CAbstractSystemController* controller = connectController();
    expectSameAsFresh(hidden, transparent);
    QorSim::CNodeTree& tree = sim.nodes->tree();
    // nodeCreated is the source's signal. It is the one to wait for where the filter is expected
    // to stay silent, as the filter itself then gives no sign that the change has arrived.
    QSignalSpy created(model.get(), &CNavigatorViewModel::nodeCreated);
    QSignalSpy inserted(filter.get(), &QAbstractItemModel::rowsInserted);

    // Below a hidden container nothing is announced.
    tree.add("usr.data.fonts", "times", "JOB:DFONT");
    sim.nodes->notifyCreated({"usr.data.fonts.times"});
    ASSERT_TRUE(waitUntil([&] { return created.count() == 1; }));
    // Shows that the source did take the node in, so the zero below is the filter's doing.
    ASSERT_TRUE(childNamed(*model, childNamed(*model, model->index(0, 0), "Fonts"), "times").isValid());
    EXPECT_EQ(inserted.count(), 0);
    QSignalSpy removed(filter.get(), &QAbstractItemModel::rowsRemoved);
    QSignalSpy deleted(model.get(), &QAbstractItemModel::rowsRemoved);
    sim.nodes->notifyDeleted({"usr.data.fonts.times"});
    ASSERT_TRUE(waitUntil([&] { return deleted.count() == 1; }));
    EXPECT_EQ(removed.count(), 0);

    // Into a transparent job, and a new transparent job that brings nothing yet.
    tree.add("usr.job.A", "z", "JOB:Line");
    tree.add("usr.job", "K", "JOB:Job");
    sim.nodes->notifyCreated({"usr.job.A.z"});
    sim.nodes->notifyCreated({"usr.job.K"});
    // The count runs on through the test: times is 1, z and K make 3. Waiting here lets K arrive
    // empty before k1 exists, so k1 comes as an insertion of its own into a transparent job.
    ASSERT_TRUE(waitUntil([&] { return created.count() == 3; }));
    tree.add("usr.job.K", "k1", "JOB:Line");
    sim.nodes->notifyCreated({"usr.job.K.k1"});
    // Pens first and last ("bitmap" has no row in the source).
    tree.add("usr.pens", "first", "VAR:SET", QorSim::CSimValue(), 0);
    tree.add("usr.pens", "last", "VAR:SET");
    sim.nodes->notifyCreated({"usr.pens.first"});
    sim.nodes->notifyCreated({"usr.pens.last"});
    // k1, first and last bring the count from 3 to 6.
    ASSERT_TRUE(waitUntil([&] { return created.count() == 6; }));
    expectSameAsFresh(hidden, transparent);

    // A transparent job deleted with its children; pens moved and renamed.
    sim.nodes->notifyDeleted({"usr.job.A"});
    sim.nodes->notifyMoved("usr.pens.zeta", "usr.pens.zeta", 4);
    sim.nodes->notifyRenamed(tree.idOf("usr.pens.beta"), "gamma");
    // The rename is sent last, so its new name is the sign that the deletion and the move before
    // it have been handled as well.
    ASSERT_TRUE(waitUntil([&] { return childNamed(*model, childNamed(*model, model->index(0, 0), "Pens"), "gamma")
                                        .isValid(); }));
    expectSameAsFresh(hidden, transparent);

    controller->disconnectDevice();
    ASSERT_TRUE(waitUntil([&] { return controller->getConnectionState() == TLV_CAL::Disconnected; }));
    // The controller keeps its row when it disconnects and loses only the rows below it; these
    // come back as three on reconnecting.
    EXPECT_EQ(filter->rowCount(filter->index(0, 0)), 0);
    ASSERT_TRUE(connectThreaded(controller));
    ASSERT_TRUE(waitUntil([&] { return filter->rowCount(filter->index(0, 0)) == 3; }));
    expectSameAsFresh(hidden, transparent);
}

// Hidden wins over transparent. If the job were treated as transparent, its elements would show up
// directly below Jobs. The first half checks this for jobs from the initial load, the second for a
// node inserted into one.
TEST_F(NavigatorViewFilterTest, ATypeInBothListsIsHiddenWhenListedAndWhenInserted)
{
    attach({"JOB:Job"}, {"JOB:Job"});
    connectController();
    const QModelIndex jobs = childNamed(*filter, filter->index(0, 0), "Jobs");
    EXPECT_EQ(filter->rowCount(jobs), 0);
    QSignalSpy created(model.get(), &CNavigatorViewModel::nodeCreated);
    QSignalSpy inserted(filter.get(), &QAbstractItemModel::rowsInserted);
    sim.nodes->tree().add("usr.job.A", "z", "JOB:Line");
    sim.nodes->notifyCreated({"usr.job.A.z"});
    ASSERT_TRUE(waitUntil([&] { return created.count() == 1; }));
    EXPECT_EQ(inserted.count(), 0);
    EXPECT_EQ(filter->rowCount(jobs), 0);
}

TEST_F(NavigatorViewFilterTest, MovesAreAnnouncedAtTheirVisibleRows)
{
    attach({"NAV:FONTS"}, {});
    connectController();
    const QModelIndex pens = childNamed(*filter, filter->index(0, 0), "Pens");
    QSignalSpy moving(filter.get(), &QAbstractItemModel::rowsAboutToBeMoved);
    // Pens: default, Alpha, beta, zeta ("bitmap" has no row). Controller
    // indexes count "bitmap": Alpha is index 1, zeta index 0.
    struct Move
    {
        // `index` is the position sent to the controller; `start` and `destination` are the
        // filter's rows expected in the announcement.
        const char* pen;
        int index;
        int start;
        int destination;
    };
    // Of four visible rows, Alpha goes from row 1 to before row 4, the end, and so lands on row 3.
    // That is where the second move picks it up to bring it back to row 1, so the order of the
    // entries matters.
    const Move moves[] = {{"Alpha", 4, 1, 4}, {"Alpha", 1, 3, 1}};
    for (const Move& move : moves) {
        const std::string path = std::string("usr.pens.") + move.pen;
        moving.clear();
        // Old and new path are the same, so the pen changes its position but keeps its parent.
        sim.nodes->notifyMoved(path, path, uint16_t(move.index));
        ASSERT_TRUE(waitUntil([&] { return moving.count() == 1; })) << move.pen << move.index;
        EXPECT_EQ(moving.at(0).at(1).toInt(), move.start);
        EXPECT_EQ(moving.at(0).at(4).toInt(), move.destination);
    }
    // Rows can be compared one to one, as no hidden or transparent type occurs among the pens.
    EXPECT_EQ(rowNames(*filter, pens), rowNames(*model, filter->mapToSource(pens)));
}

// What is one move for the source is a removal for the filter, because the new parent has no rows
// there. On the way back the filter has no row to move and has to insert zeta again, including the
// children s1 and s2, which got no notification of their own.
TEST_F(NavigatorViewFilterTest, MovingIntoAHiddenParentRemovesRowsAndBackInsertsThemWithSubtrees)
{
    attach({"NAV:FONTS"}, {});
    connectController();
    const QModelIndex pens = childNamed(*filter, filter->index(0, 0), "Pens");
    ASSERT_EQ(rowNames(*filter, childNamed(*filter, pens, "zeta")), (QStringList{"s1", "s2"}));

    sim.nodes->notifyMoved("usr.pens.zeta", "usr.data.fonts.zeta", 0);
    // `pens` can be kept across both moves, as only rows below it change.
    ASSERT_TRUE(waitUntil([&] { return !childNamed(*filter, pens, "zeta").isValid(); }));
    sim.nodes->notifyMoved("usr.data.fonts.zeta", "usr.pens.zeta", 0);
    ASSERT_TRUE(waitUntil([&] { return childNamed(*filter, pens, "zeta").isValid(); }));
    EXPECT_EQ(rowNames(*filter, childNamed(*filter, pens, "zeta")), (QStringList{"s1", "s2"}));
    expectSameAsFresh({"NAV:FONTS"}, {});
}

TEST_F(NavigatorViewFilterTest, SelectionsFollowEachOtherWithoutEcho)
{
    attach({}, {"JOB:Job"});
    connectController();
    QItemSelectionModel sourceSelection(model.get());
    CNavigatorViewFilterSelection selection(filter.get(), &sourceSelection);
    const QModelIndex jobs = childNamed(*filter, filter->index(0, 0), "Jobs");
    // x sits inside a job in the source but directly below Jobs in the filter, so selecting it
    // also tests the mapping between different parents.
    const QModelIndex x = childNamed(*filter, jobs, "x");
    ASSERT_TRUE(x.isValid());

    selection.select(x, QItemSelectionModel::Select);
    EXPECT_TRUE(sourceSelection.isSelected(filter->mapToSource(x)));
    // The whole list is compared, so nothing but x may have been selected along with it.
    EXPECT_EQ(sourceSelection.selectedIndexes(), QModelIndexList{filter->mapToSource(x)});

    // Created after the first selection, so it counts only the changes that follow the
    // deselection.
    QSignalSpy sourceChanges(&sourceSelection, &QItemSelectionModel::selectionChanged);
    sourceSelection.select(filter->mapToSource(x), QItemSelectionModel::Deselect);
    EXPECT_FALSE(selection.isSelected(x));
    // One change, the deselection itself: the filter's selection follows it without causing
    // another in the source.
    EXPECT_EQ(sourceChanges.count(), 1);
    EXPECT_TRUE(sourceSelection.selectedIndexes().isEmpty());
}

TEST_F(NavigatorViewFilterTest, PluginChangeRebuildsTheFilterFromItsNewLists)
{
    QPluginLoader loader(PluginHome::fixture("NavigatorFilterPlugin"));
    QObject* plugin = loader.instance();
    auto* navigatorFilter = qobject_cast<INavigatorFilter*>(plugin);
    // A plugin that fails to load gives null, which the cast passes on, so the test stops here
    // with the loader's message before `plugin` is used.
    ASSERT_TRUE(navigatorFilter) << loader.errorString().toStdString();
    plugin->setProperty("hiddenNodeClassNames", QStringList{"JOB:Job"});
    // The names cross over: the plugin's hidden subtrees are the filter's hidden types, while its
    // hidden nodes, whose children remain, are the filter's transparent types. refill() below
    // keeps the same pairing.
    attach(navigatorFilter->getHiddenSubtreeClassNames(), navigatorFilter->getHiddenNodeClassNames());
    connectController();
    // As the navigator view does it: reset around refilling the lists.
    const auto refill = [&] {
        filter->_sourceModelAboutToBeReset();
        filter->clearHiddenClassNames();
        filter->clearTransparentClassNames();
        for (const QString& type : navigatorFilter->getHiddenSubtreeClassNames())
            filter->addHiddenClassName(type);
        for (const QString& type : navigatorFilter->getHiddenNodeClassNames())
            filter->addTransparentClassName(type);
        filter->_sourceModelReset();
    };
    // The plugin is known here only as a QObject, so the signal is named by a string. The count
    // can be checked without waiting, as the call below runs directly in this thread.
    QSignalSpy changed(plugin, SIGNAL(configurationHasChanged(QObject*)));
    plugin->setProperty("hiddenNodeClassNames", QStringList{"VAR:SET"});
    plugin->setProperty("hiddenSubtreeClassNames", QStringList{"NAV:FONTS", "NAV:JOBS"});
    ASSERT_TRUE(QMetaObject::invokeMethod(plugin, "announceChange"));
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).value<QObject*>(), plugin);
    // New properties and the signal do not reach the filter by themselves; this call carries them
    // over.
    refill();
    expectSameAsFresh({"NAV:FONTS", "NAV:JOBS"}, {"VAR:SET"});
    // Of the four groups, Fonts and Jobs are hidden now.
    EXPECT_EQ(rowNames(*filter, filter->index(0, 0)), (QStringList{"Pens", "Devices"}));
}

// attach() is not called, so the fixture's filter and tester stay null. The job has the unnamed
// set as its first child, the pens have none, which covers both cases.
TEST_F(NavigatorViewFilterTest, InvisibleNodeFilterLeavesOutTheUnnamedSet)
{
    CAbstractSystemController* controller = connectController();
    TLV_CAL::CAbstractNode* job = controller->getNode(QStringLiteral("usr.job.A"));
    TLV_CAL::CAbstractNode* pens = controller->getNode(QStringLiteral("usr.pens"));
    ASSERT_TRUE(job && pens);
    CInvisibleNodeFilter jobChildren(job, nullptr);
    EXPECT_EQ(jobChildren.childNodeHandlesCount(), job->childNodeHandlesCount() - 1);
    // The set that is left out has no position: the index returned for it, converted to a handle,
    // equals kInvalidNavHandle.
    EXPECT_EQ(HNodeObject(jobChildren.childNodeHandlesIndexOf(job->childNodeHandlesAt(0))), kInvalidNavHandle);
    // The remaining children close the gap, so position 0 here is position 1 of the job.
    EXPECT_EQ(jobChildren.childNodeHandlesAt(0), job->childNodeHandlesAt(1));
    // One past the last child gives the invalid handle.
    EXPECT_EQ(jobChildren.childNodeHandlesAt(jobChildren.childNodeHandlesCount()), kInvalidNavHandle);
    CInvisibleNodeFilter penChildren(pens, nullptr);
    ASSERT_EQ(penChildren.childNodeHandlesCount(), pens->childNodeHandlesCount());
    // With nothing to leave out, positions pass through unshifted.
    for (int row = 0; row < pens->childNodeHandlesCount(); ++row)
        EXPECT_EQ(penChildren.childNodeHandlesIndexOf(pens->childNodeHandlesAt(row)), row);
}

} // namespace

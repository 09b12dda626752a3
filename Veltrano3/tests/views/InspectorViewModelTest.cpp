// The inspector's model against a simulated controller: which node it shows,
// what its cells read and how its rows follow the controller.
#include "navigator/ModelRows.h"
#include "support/BridgeFixture.h"
#include "support/ControllerFixture.h"

#include "QorSim/DeviceCommands.h"
#include "QorSim/NodeAttributeCommands.h"
#include "QorSim/NodeTree.h"
#include "QorSim/SessionCommands.h"
#include "TLV_CAL/controllers/AbstractSystemController.h"
#include "TLV_CAL/nodes/AbstractNode.h"
#include "TLV_CAL/nodes/DeviceNode.h"
#include "TLV_Common/util/ColorUtil.h"
#include "Veltrano3/interfaces/ITreeNodeStateByModelIndex.h"
#include "Veltrano3/views/InspectorViewModel.h"

#include <QAbstractItemModelTester>
#include <QFont>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

namespace {

using TLV_CAL::CAbstractNode;
using TLV_CAL::CAbstractSystemController;
using TLV_CAL_Tests::waitUntil;

// The session's attribute list, its kind and the value set on usr.typed.Color must all use this
// same id.
constexpr uint16_t kEditorHint = 5;

// A tree that shows every row and expands what the test says.
class CFakeTreeState : public QObject, public ITreeNodeStateByModelIndex
{
    Q_OBJECT
    Q_INTERFACES(ITreeNodeStateByModelIndex)
public:
    // The index is ignored: setting the flag to false makes every parent count as collapsed at
    // once.
    bool isNodeExpanded(const QModelIndex&) override { return expanded; }
    bool isNodeVisible(const QModelIndex&) override { return true; }
    bool expanded = true;
};

// Each test gets a connected controller and an empty model; the test itself chooses the inspected
// node. The consistency tester watches the model through every step, so a test can fail on a badly
// announced row change even where it checks only values.
class InspectorViewModelTest : public TLV_CAL_Tests::CControllerTest
{
protected:
    // The order matters: nodes, flags, permissions, features and attributes are in place before
    // the base class is set up and the controller connects, so the session starts out with them.
    void SetUp() override
    {
        QorSim::CNodeTree& tree = sim.nodes->tree();
        tree.loadControllerFixture();
        std::vector<uint8_t> bytes(128, 0x5a);
        tree.add("usr.typed", "Bytes", "VAR:BIN", QorSim::CSimValue::bin(bytes));
        // The line break is there to tell the display text from the edit text.
        tree.add("usr.typed", "Note", "VAR:STRING", QorSim::CSimValue::string("a\r\nb"));
        tree.add("usr.typed", "Group", "VAR:SET");
        tree.add("usr.typed.Group", "Inner", "VAR:INT32", QorSim::CSimValue::int32(1));
        tree.add("usr.job", "Sample", "JOB:Job");
        // The job's child has no name, which is why the path in the next line ends with a dot
        // before the parameter's name.
        tree.addUnnamedSet("usr.job.Sample");
        tree.add("usr.job.Sample.", "parameter", "VAR:INT32", QorSim::CSimValue::int32(3));
        tree.add("usr", "other", "VAR:SET");
        tree.add("usr.other", "Outside", "VAR:INT32", QorSim::CSimValue::int32(2));
        // 0x2000000 is bit 25. It is set on a set and on a variable because its letter differs
        // between the two; Count also gets bits 8 and 0, and Speed none.
        tree.setFlags("usr.typed.Group", 0x2000000);
        tree.setFlags("usr.typed.Count", 0x2000000 | 0x100 | 0x1);
        tree.setFlags("usr.typed.Speed", 0);
        sim.commands.session->setOperationPermissions(QorSim::CNodeTree::controllerPermissions());
        // Appends to a copy of the current list, so the features already offered stay.
        auto features = sim.commands.session->features();
        features.push_back({"Attributes", 1, 0});
        sim.commands.session->setFeatures(features);
        sim.commands.session->setAttributes({{kEditorHint, "EditorHint"}});
        sim.commands.session->setAttributeKind(kEditorHint, 1);
        attributes = QorSim::installNodeAttributeCommands(sim.simulator, sim.nodes);
        attributes->setStringAttribute("usr.typed.Color", kEditorHint, "RGBA");
        devices = QorSim::installDeviceCommands(sim.simulator, sim.nodes, sim.writes);
        CControllerTest::SetUp();
        // The result is not checked here; each test asserts the controller before it uses it.
        controller = connectedWithTree();
        model = std::make_unique<CInspectorViewModel>();
        model->setView(&treeState);
        // In fatal mode the first inconsistency ends the process instead of being recorded as a
        // test failure.
        tester = std::make_unique<QAbstractItemModelTester>(model.get(),
                                                            QAbstractItemModelTester::FailureReportingMode::Fatal);
    }

    void TearDown() override
    {
        // The tester observes the model, so it goes first.
        tester.reset();
        model.reset();
    }

    CAbstractNode* node(const char* path) { return controller->getNode(QString::fromLatin1(path)); }

    // Looks the row up by name on each call, because a plain QModelIndex does not stay valid
    // across row changes. An absent name gives an invalid index, which the tests use to check that
    // a row is gone.
    QModelIndex row(const char* name, const QModelIndex& parent = QModelIndex())
    {
        return childNamed(*model, parent, QString::fromLatin1(name));
    }

    // Works for rows directly below the inspected node: the name finds the row, then the cell is
    // read from the wanted column of that row.
    QString cell(const char* name, int column, int role = Qt::DisplayRole)
    {
        const QModelIndex first = row(name);
        return model->index(first.row(), column, first.parent()).data(role).toString();
    }

    std::shared_ptr<QorSim::CNodeAttributeCommands> attributes;
    std::shared_ptr<QorSim::CDeviceCommands> devices;
    CAbstractSystemController* controller = nullptr;
    // Declared before the model, which gets its address, so it is destroyed after it.
    CFakeTreeState treeState;
    std::unique_ptr<CInspectorViewModel> model;
    std::unique_ptr<QAbstractItemModelTester> tester;
};

TEST_F(InspectorViewModelTest, JobShowsItsFirstChildAndTheSameNodeTwiceChangesNothing)
{
    ASSERT_TRUE(controller);
    CAbstractNode* job = node("usr.job.Sample");
    ASSERT_TRUE(job);
    QSignalSpy changed(model.get(), &CInspectorViewModel::inspectedNodeChanged);
    QSignalSpy reset(model.get(), &QAbstractItemModel::modelReset);
    model->setInspectedNode(job);
    ASSERT_EQ(changed.count(), 1);
    CAbstractNode* first = job->getFirstChild();
    ASSERT_TRUE(first);
    EXPECT_EQ(changed.first().at(0).value<CAbstractNode*>(), first);
    EXPECT_EQ(model->getInspectedNode(), first);
    EXPECT_EQ(rowNames(*model, QModelIndex()), QStringList{QStringLiteral("parameter")});

    // Both calls lead to the node already shown, the job by way of its first child, so neither a
    // signal nor a reset may follow.
    model->setInspectedNode(job);
    model->setInspectedNode(first);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(reset.count(), 1);

    // A node outside the jobs is shown as it is.
    model->setInspectedNode(node("usr.typed"));
    EXPECT_EQ(model->getInspectedNode(), node("usr.typed"));
    model->setInspectedNode(nullptr);
    EXPECT_EQ(model->rowCount(), 0);
}

TEST_F(InspectorViewModelTest, DeviceShowsItsDevNodeWhileActiveAndSwitchesWithTheActivation)
{
    ASSERT_TRUE(controller);
    auto* device = qobject_cast<TLV_CAL::CDeviceNode*>(node("drv.Laser1.L1"));
    ASSERT_TRUE(device);
    ASSERT_FALSE(device->isActive());
    QSignalSpy changed(model.get(), &CInspectorViewModel::inspectedNodeChanged);
    model->setInspectedNode(device);
    EXPECT_EQ(model->getInspectedNode(), device->getDrvNodeRef());

    ASSERT_NE(controller->activateDevice(device), 0u);
    // The activation completes later, and the device's state and the model's switch need not
    // arrive together, so one wait covers both.
    ASSERT_TRUE(waitUntil([&] { return device->isActive() && model->getInspectedNode() == device->getDevNodeRef(); }));
    // Without this check the wait could also have ended with both the inspected node and the
    // reference being null.
    ASSERT_TRUE(device->getDevNodeRef());
    // The signal carries the new node first and the previous one second.
    EXPECT_EQ(changed.last().at(0).value<CAbstractNode*>(), device->getDevNodeRef());
    EXPECT_EQ(changed.last().at(1).value<CAbstractNode*>(), device->getDrvNodeRef());

    ASSERT_NE(controller->deactivateDevice(device), 0u);
    ASSERT_TRUE(waitUntil([&] { return model->getInspectedNode() == device->getDrvNodeRef(); }));
}

TEST_F(InspectorViewModelTest, CellsShowValuesFlagsAndTips)
{
    ASSERT_TRUE(controller);
    model->setInspectedNode(node("usr.typed"));
    ASSERT_TRUE(row("Bytes").isValid());
    EXPECT_EQ(model->columnCount(), 5);

    EXPECT_EQ(cell("Bytes", 1), QStringLiteral("*** BIN ***   ByteSize: 128"));
    // The pair \r\n becomes one sign, not two; the edit role keeps the original characters so that
    // editing does not alter them.
    EXPECT_EQ(cell("Note", 1), QString::fromUtf8("a\u00b6b"));
    EXPECT_EQ(cell("Note", 1, Qt::EditRole), QStringLiteral("a\r\nb"));
    EXPECT_EQ(cell("Count", 3), QStringLiteral("VAR:INT32"));

    // The expected text comes from the same utility, so the test does not fix the colour's text
    // format.
    const QString color = TLV_Common::CColorUtil::colorToRGBAString(TLV_Common::CColorUtil::colorFromInt32(0xff00ff));
    EXPECT_EQ(cell("Color", 1), color);
    const QModelIndex colorRow = row("Color");
    const QModelIndex colorValue = model->index(colorRow.row(), 1);
    EXPECT_EQ(colorValue.data(Qt::FontRole).value<QFont>().family(), QStringLiteral("Courier"));
    EXPECT_TRUE(colorValue.data(Qt::ToolTipRole).toString().contains(
        QStringLiteral("This value will be interpreted as a RGBA color value.")));
    // Count has no editor hint, so its value keeps the view's own font.
    EXPECT_FALSE(model->index(row("Count").row(), 1).data(Qt::FontRole).isValid());

    // Bit 25 is Z on a set and c elsewhere; positions follow the legend, not the bits.
    struct Case
    {
        const char* name;
        const char* flags;
    };
    // Twelve places serve thirteen letters, as Z and c share the last one. Count has bits 0, 8 and
    // 25: U stands at place 0, F at place 9 and c at place 11.
    for (const Case& c : {Case{"Speed", "------------"}, Case{"Group", "-----------Z"}, Case{"Count", "U--------F-c"}})
        EXPECT_EQ(cell(c.name, 4), QString::fromLatin1(c.flags)) << c.name;

    QStringList letters;
    for (const QString& line : model->index(0, 4).data(Qt::ToolTipRole).toString().split(QLatin1Char('\n')))
        letters << line.left(1);
    EXPECT_EQ(letters, QString("U W C O T M N Q R F P Z c").split(QLatin1Char(' ')));

    // Units and values only for variables; the set shows its icon.
    EXPECT_FALSE(model->index(row("Group").row(), 1).data().isValid());
    EXPECT_FALSE(model->index(row("Group").row(), 0).data(Qt::DecorationRole).isNull());
    // The section names do not depend on the orientation: this one is asked for as vertical, and
    // the section past the last column has none.
    EXPECT_EQ(model->headerData(4, Qt::Vertical).toString(), QStringLiteral("Flags"));
    EXPECT_FALSE(model->headerData(5, Qt::Horizontal).isValid());
}

TEST_F(InspectorViewModelTest, RowsFollowCreationDeletionAndMoves)
{
    ASSERT_TRUE(controller);
    QorSim::CNodeTree& tree = sim.nodes->tree();
    model->setInspectedNode(node("usr.typed"));
    const int rows = model->rowCount();
    const QModelIndex group = row("Group");
    ASSERT_TRUE(group.isValid());

    // Creation under the root and under an expanded and a collapsed parent.
    QSignalSpy inserted(model.get(), &QAbstractItemModel::rowsInserted);
    tree.add("usr.typed", "Fresh", "VAR:INT32", QorSim::CSimValue::int32(5));
    // The node is added to the simulated tree before it is announced, so the path in the
    // notification exists.
    sim.nodes->notifyCreated({"usr.typed.Fresh"});
    ASSERT_TRUE(waitUntil([&] { return inserted.count() == 1; }));
    EXPECT_EQ(model->index(rows, 0).data().toString(), QStringLiteral("Fresh"));
    // Stays false for the rest of the test, so the value changes and moves below also run with
    // collapsed parents.
    treeState.expanded = false;
    tree.add("usr.typed.Group", "Deep", "VAR:INT32", QorSim::CSimValue::int32(6));
    sim.nodes->notifyCreated({"usr.typed.Group.Deep"});
    ASSERT_TRUE(waitUntil([&] { return inserted.count() == 2; }));
    // Inner and Deep: rows below a collapsed parent are still inserted, only value changes there
    // stay silent.
    EXPECT_EQ(model->rowCount(row("Group")), 2);

    // A value change below a collapsed parent is not announced, at the root it is.
    QSignalSpy changed(model.get(), &QAbstractItemModel::dataChanged);
    // The change that must stay silent is sent first, so the second one is not waited for in vain
    // while the first is still to come.
    sim.nodes->notifyModified("usr.typed.Group.Inner");
    sim.nodes->notifyModified("usr.typed.Fresh");
    ASSERT_TRUE(waitUntil([&] { return changed.count() >= 1; }));
    // The condition never holds, so this waits the full 200 ms and gives a surplus signal time to
    // arrive before the count is checked.
    waitUntil([] { return false; }, 200);
    ASSERT_EQ(changed.count(), 1);
    // The announced range runs from the value to the flags and leaves out the name column.
    EXPECT_EQ(changed.first().at(0).toModelIndex().column(), 1);
    EXPECT_EQ(changed.first().at(1).toModelIndex().column(), 4);

    // Moves inside, out of and into the inspected subtree.
    QSignalSpy moved(model.get(), &QAbstractItemModel::rowsMoved);
    QSignalSpy removed(model.get(), &QAbstractItemModel::rowsRemoved);
    sim.nodes->notifyMoved("usr.typed.Fresh", "usr.typed.Group.Fresh", 0);
    ASSERT_TRUE(waitUntil([&] { return moved.count() == 1; }));
    // Fresh had made it one row more; moving it into Group brings the top level back to the
    // starting count.
    EXPECT_EQ(model->rowCount(), rows);
    EXPECT_EQ(rowNames(*model, row("Group")).first(), QStringLiteral("Fresh"));
    // Leaving the inspected subtree reaches the model as a removal, not a move. Group held Inner,
    // Deep and Fresh and is back to two rows.
    sim.nodes->notifyMoved("usr.typed.Group.Fresh", "usr.other.Fresh", 0);
    ASSERT_TRUE(waitUntil([&] { return removed.count() == 1; }));
    EXPECT_EQ(model->rowCount(row("Group")), 2);
    // Coming in from outside is an insertion, the third after Fresh and Deep, and index 0 puts it
    // in front of all rows.
    sim.nodes->notifyMoved("usr.other.Outside", "usr.typed.Outside", 0);
    ASSERT_TRUE(waitUntil([&] { return inserted.count() == 3; }));
    EXPECT_EQ(model->rowCount(), rows + 1);
    EXPECT_EQ(model->index(0, 0).data().toString(), QStringLiteral("Outside"));

    // Deletion of a row, then of the inspected node itself.
    sim.nodes->notifyDeleted({"usr.typed.Outside"});
    // The second removal in total; the first was the move out of the subtree.
    ASSERT_TRUE(waitUntil([&] { return removed.count() == 2; }));
    EXPECT_EQ(model->rowCount(), rows);
    sim.nodes->notifyDeleted({"usr.typed"});
    ASSERT_TRUE(waitUntil([&] { return model->getInspectedNode() == nullptr; }));
    EXPECT_EQ(model->rowCount(), 0);
}

// Bursts of structure notifications, as a controller sends them while a job
// is rebuilt: the tester checks that each row change begins and ends as one.
TEST_F(InspectorViewModelTest, BurstsOfCreationsRenamesMovesAndDeletionsKeepTheRowsConsistent)
{
    ASSERT_TRUE(controller);
    QorSim::CNodeTree& tree = sim.nodes->tree();
    model->setInspectedNode(node("usr.typed"));
    const int rows = model->rowCount();
    ASSERT_GT(rows, 0);
    const auto names = [&](const QModelIndex& parent = QModelIndex()) { return rowNames(*model, parent); };

    // Several nodes in one notification, then one notification each, back to back.
    std::vector<std::string> fresh;
    for (const char* name : {"F0", "F1", "F2", "F3"}) {
        tree.add("usr.typed", name, "VAR:SET");
        fresh.push_back(std::string("usr.typed.") + name);
    }
    // The child is announced in the same notification as its new parent, after it in the list.
    tree.add("usr.typed.F0", "Kid", "VAR:INT32", QorSim::CSimValue::int32(1));
    fresh.push_back("usr.typed.F0.Kid");
    sim.nodes->notifyCreated(fresh);
    ASSERT_EQ(sim.nodes->sendCreatedBurst("usr.typed", 6), 6);
    // Four sets and six burst nodes make ten. Kid lies below F0 and does not count here, so it
    // gets its own wait.
    ASSERT_TRUE(waitUntil([&] { return model->rowCount() == rows + 10; }));
    EXPECT_EQ(names().mid(rows).join(QLatin1Char(' ')),
              QStringLiteral("F0 F1 F2 F3 Burst0 Burst1 Burst2 Burst3 Burst4 Burst5"));
    ASSERT_TRUE(waitUntil([&] { return model->rowCount(row("F0")) == 1; }));

    // Renames and moves inside, out of and into the subtree, one after the other.
    sim.nodes->notifyRenamed(tree.idOf("usr.typed.F1"), "R1");
    sim.nodes->notifyRenamed(tree.idOf("usr.typed.F2"), "R2");
    sim.nodes->notifyMoved("usr.typed.F3", "usr.typed.F0.F3", 0);
    sim.nodes->notifyMoved("usr.typed.Burst0", "usr.other.Burst0", 0);
    sim.nodes->notifyMoved("usr.other.Outside", "usr.typed.Outside", 0);
    // A move onto its own path. Outside, put at index 0 just before, is still expected to be the
    // first row afterwards.
    sim.nodes->notifyMoved("usr.typed.Burst1", "usr.typed.Burst1", 0);
    ASSERT_TRUE(waitUntil([&] { return model->rowCount(row("F0")) == 2 && row("Outside").isValid(); }));
    ASSERT_TRUE(waitUntil([&] { return row("R2").isValid() && !row("Burst0").isValid(); }));
    EXPECT_EQ(names().first(), QStringLiteral("Outside"));
    // From rows + 10, F3 went into F0 and Burst0 left the subtree, while Outside came in: 10 - 2 +
    // 1 = 9.
    EXPECT_EQ(model->rowCount(), rows + 9);

    // One notification deleting several rows, a parent with its children among them.
    sim.nodes->notifyDeleted({"usr.typed.F0", "usr.typed.R1", "usr.typed.Burst2", "usr.typed.Outside"});
    ASSERT_TRUE(waitUntil([&] { return model->rowCount() == rows + 5; }));
    EXPECT_FALSE(row("F0").isValid());

    // Announced first as "will be deleted", deleted later: each removal ends.
    for (const char* path : {"usr.typed.Burst3", "usr.typed.Burst4", "usr.typed.Group"})
        sim.nodes->notifyWillBeDeleted(path);
    sim.nodes->notifyDeleted({"usr.typed.Burst3", "usr.typed.Burst4", "usr.typed.Group"});
    // Three more rows go, 5 - 3 = 2. Left of the added nodes are R2, Burst1 and Burst5, while
    // Group was one of the original rows.
    ASSERT_TRUE(waitUntil([&] { return model->rowCount() == rows + 2; }));
    // An insertion after the announced deletions shows that the model still takes new rows, so no
    // removal was left open.
    tree.add("usr.typed", "After", "VAR:INT32", QorSim::CSimValue::int32(4));
    sim.nodes->notifyCreated({"usr.typed.After"});
    ASSERT_TRUE(waitUntil([&] { return row("After").isValid(); }));
    EXPECT_EQ(model->rowCount(), rows + 3);
    EXPECT_FALSE(row("Group").isValid());
    EXPECT_TRUE(row("R2").isValid());
}

TEST_F(InspectorViewModelTest, DisconnectEmptiesTheModel)
{
    ASSERT_TRUE(controller);
    model->setInspectedNode(node("usr.typed"));
    // Makes sure there are rows to lose; otherwise the zero count at the end would prove nothing.
    ASSERT_GT(model->rowCount(), 0);
    controller->disconnectDevice();
    // Only the connection state is waited for: the model must already be empty once the controller
    // reports it.
    ASSERT_TRUE(waitUntil([&] { return controller->getConnectionState() == TLV_CAL::Disconnected; }));
    EXPECT_EQ(model->getInspectedNode(), nullptr);
    EXPECT_EQ(model->rowCount(), 0);
}

} // namespace

#include "InspectorViewModelTest.moc"

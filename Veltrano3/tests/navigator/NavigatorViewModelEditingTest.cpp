// The navigator model's tool tips and renames against the simulator.
#include "Veltrano3/navigator/NavigatorViewModel.h"
#include "Veltrano3/navigator/commands/SetNodeNameCommand.h"

#include "ModelRows.h"
#include "QorSim/JobCommands.h"
#include "QorSim/JobSelection.h"
#include "QorSim/NodeTree.h"
#include "TLV_CAL/controllers/AbstractSystemController.h"
#include "TLV_CAL/controllers/SystemControllerList.h"
#include "TLV_CAL/nodes/AbstractNode.h"
#include "support/BridgeFixture.h"
#include "support/ControllerFixture.h"
#include "views/ViewTestSupport.h"
#include "TestSupport/WaitBounds.h"

#include <QMimeData>
#include <QUndoStack>

#include <memory>

#include <gtest/gtest.h>


namespace {

using TLV_CAL::CAbstractSystemController;
using TLV_CAL_Tests::waitUntil;

const QString kImage = QStringLiteral(" (<img src=':/Resources/Icons/States/%1.svg' width=16 height=16 />)");

// Fixture with a small tree: jobs A and B, one pen and the loaded devices. Its controller is
// already connected when a test body starts, so a test only reads rows or pushes commands.
class NavigatorViewModelEditingTest : public TLV_CAL_Tests::CControllerTest
{
protected:
    void SetUp() override
    {
        CControllerTest::SetUp();
        QorSim::CNodeTree& tree = sim.nodes->tree();
        // Jobs left from the base set-up would show up in the controller's tool tip, which is
        // compared whole and lists exactly A and B.
        for (const std::string& job : tree.childNames("usr.job"))
            tree.remove("usr.job." + job);
        for (const char* job : {"A", "B"}) {
            tree.add("usr.job", job, "JOB:Job");
            tree.addUnnamedSet(std::string("usr.job.") + job);
            // The trailing dot addresses the unnamed set as parent: for A the path is
            // "usr.job.A.", and the new variable sits in that set beside no job element.
            tree.add(std::string("usr.job.") + job + ".", "modified", "VAR:BOOLEAN", QorSim::CSimValue::boolean(false));
        }
        tree.add("usr.job.A", "<i>y", "JOB:Line");
        tree.add("usr.job.A", "link", "JOB:UsePen");
        tree.addUnnamedSet("usr.job.A.link");
        // The link starts with "old" and not "red", so dropping the pen "red" on it is a real
        // change of value.
        tree.add("usr.job.A.link.", "p_name", "VAR:STRING", QorSim::CSimValue::string("old"));
        // B's unnamed set was added earlier and has no row, so e0 to e3 are rows 0 to 3 of B. The
        // drop test counts on that.
        for (const char* element : {"e0", "e1", "e2", "e3"})
            tree.add("usr.job.B", element, "JOB:Line");
        tree.add("usr.pens", "red", "VAR:SET");
        tree.loadDeviceFixture();
        tree.setValue("drv.Laser1.L1.managed", QorSim::CSimValue::boolean(true));
        jobTypes = QorSim::installJobCommands(sim.simulator);
        jobTypes->setJobNodeTypes(0, {"Job", "Line", "UsePen"});
        // The model exists before the controller is added, so it has to build its rows from the
        // list's and the controller's changes.
        model = std::make_unique<CNavigatorViewModel>(list.get());
        controller = addController();
        ASSERT_TRUE(controller && connectThreaded(controller));
        // The controller finishes its tree first and the model's rows are awaited separately. A
        // failed ASSERT in SetUp also keeps the test body from running on a half-built model.
        ASSERT_TRUE(waitUntil([&] { return controller->createNodeTreeIsFinished(); }, TestSupport::WaitBoundMs));
        // Jobs, Pens and Devices: the tree has no "usr.data.fonts", so no Fonts row.
        ASSERT_TRUE(waitUntil([&] { return model->rowCount(model->index(0, 0)) == 3; }));
    }

    QString toolTip(const QModelIndex& index) { return index.data(Qt::ToolTipRole).toString(); }
    // Finds more than jobs: the search starts at the controller row, and tests also pass elements
    // and pens such as "e1", "link" and "red".
    QModelIndex job(const char* name) { return findRow(*model, model->index(0, 0), QString::fromLatin1(name)); }

    std::shared_ptr<QorSim::CJobState> jobTypes;
    std::unique_ptr<CNavigatorViewModel> model;
    CAbstractSystemController* controller = nullptr;
};

TEST_F(NavigatorViewModelEditingTest, ControllerToolTipNamesItsStateAndJobs)
{
    EXPECT_EQ(toolTip(model->index(0, 0)),
              QStringLiteral("<HTML>") + controller->getName().toHtmlEscaped() + QStringLiteral(" <b>connected</b>")
                  + kImage.arg("ControllerConnected")
                  + QStringLiteral("<br>2 jobs on controller:<br> - A<br> - B</HTML>"));
}

TEST_F(NavigatorViewModelEditingTest, JobAndNodeToolTipsFollowSelectionAndEscapeNames)
{
    QorSim::CJobSelection selection(sim.simulator, sim.nodes);
    TLV_CAL::CAbstractNode* a = controller->getNode(QStringLiteral("usr.job.A"));
    ASSERT_TRUE(a);
    // A non-zero result only says that the request was accepted for sending; the selection shows
    // up later, hence the wait on getSelectedNode().
    ASSERT_NE(controller->selectJob(a), 0u);
    ASSERT_TRUE(waitUntil([&] { return controller->getSelectedNode() == a; }));
    // The first two cases differ only in the word: for the selected job A, 0 gives "selected for
    // execution" and 0x20 gives "currently running". An element such as "<i>y" shows its type
    // instead of a state, with its name escaped to &lt;i&gt;y.
    const struct {
        const char* row;
        uint32_t plcWord;
        QString expected;
    } cases[] = {
        {"A", 0, "<HTML><b>A</b> <br>unmodified<br>selected for execution" + kImage.arg("NodeSelected") + "</HTML>"},
        {"A", 0x20, "<HTML><b>A</b> <br>unmodified<br>currently running" + kImage.arg("NodeMarking") + "</HTML>"},
        {"B", 0, "<HTML><b>B</b> <br>unmodified<br>not selected for execution</HTML>"},
        {"<i>y", 0, "<HTML><b>&lt;i&gt;y</b>&nbsp;(<b>JOB:Line</b>)</HTML>"},
    };
    for (const auto& c : cases) {
        // The word is sent again for each case, so the 0x20 of the second case is back to 0 before
        // B is read.
        ASSERT_TRUE(ViewTesting::sendPlcWord(sim, controller, c.plcWord));
        EXPECT_EQ(toolTip(job(c.row)), c.expected) << c.row << " " << c.plcWord;
    }
}

TEST_F(NavigatorViewModelEditingTest, DeviceToolTipShowsManagedLineAndTwoStateRows)
{
    const QModelIndex l1 = findRow(*model, model->index(0, 0), QStringLiteral("L1"));
    ASSERT_TRUE(l1.isValid());
    const QString text = toolTip(l1);
    EXPECT_TRUE(text.startsWith("<HTML>The device <b>L1</b> is managed." + kImage.arg("ManagedState") + "<br><TABLE>"))
        << text.toStdString();
    // The table must have exactly two rows. Their values stay open here; only the activation label
    // is compared.
    EXPECT_EQ(text.count(QStringLiteral("<TR>")), 2) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("<TD>Activation state: </TD><TD><b>"))) << text.toStdString();
    EXPECT_TRUE(text.endsWith(QStringLiteral("</TABLE></HTML>")));
}

TEST_F(NavigatorViewModelEditingTest, RenamePushesOneCommandOnlyForANewName)
{
    QUndoStack stack;
    model->setUndoStack(&stack);
    const QModelIndex b = job("B");
    // Without a role argument setData uses Qt::EditRole. So the three refusals have one cause
    // each: an unchanged name, column 1, and a role other than EditRole.
    EXPECT_FALSE(model->setData(b, QStringLiteral("B")));
    EXPECT_FALSE(model->setData(b.siblingAtColumn(1), QStringLiteral("C")));
    EXPECT_FALSE(model->setData(b, QStringLiteral("C"), Qt::DisplayRole));
    EXPECT_EQ(stack.count(), 0);
    EXPECT_TRUE(model->setData(b, QStringLiteral("C")));
    // The command's own tests follow it to the controller.
    ASSERT_EQ(stack.count(), 1);
    EXPECT_TRUE(dynamic_cast<const CSetNodeNameCommand*>(stack.command(0)));
}

TEST_F(NavigatorViewModelEditingTest, DropsBecomeMovesAndPenCommandsAndAlwaysAnswerFalse)
{
    QUndoStack stack;
    model->setUndoStack(&stack);
    const auto nodeOf = [&](const QModelIndex& index) {
        // An index carries its node's handle as internal id, so the row's node is found without
        // going through the model.
        return controller->findExistingNode(HNodeObject(index.internalId()));
    };
    const auto drop = [&](const QModelIndex& source, Qt::DropAction action, int row, const QModelIndex& target) {
        // The mime data belongs to this lambda and is freed when the drop returns.
        std::unique_ptr<QMimeData> data(nodeOf(source)->getNodeInfoMimeData());
        return model->dropMimeData(data.get(), action, row, 0, target);
    };
    const auto lastText = [&] { return stack.count() ? stack.command(stack.count() - 1)->text() : QString(); };

    // Inside one parent the source's own row does not count: row 3 for the row-1 node is index 2.
    const QModelIndex b = job("B");
    // Row 3 names the gap before e3. Taking e1 out gives 3 - 1 = 2, so e0, e1, e2, e3 is to become
    // e0, e2, e1, e3.
    EXPECT_FALSE(drop(job("e1"), Qt::MoveAction, 3, b));
    ASSERT_EQ(stack.count(), 1);
    EXPECT_EQ(lastText(), QStringLiteral("Move the node e1 down one step on its level."));
    // Onto its own place: nothing.
    EXPECT_FALSE(drop(job("e1"), Qt::MoveAction, 2, b));
    // Row 2 is e1's own place whether or not the first move has come back: from row 1 it is 2 - 1
    // = 1, from row 2 it is 2.
    EXPECT_EQ(stack.count(), 1);

    // A pen on a pen link: move assigns it, copy adds a new link below.
    model->setDraggedNode(nodeOf(job("red")));
    // flags() gets no drag data, so the model must be told the dragged node first; the pen makes
    // the link a drop target.
    EXPECT_TRUE(model->flags(job("link")) & Qt::ItemIsDropEnabled);
    // Row -1 is Qt's way to say that the drop lands on the item itself and not between its
    // children.
    EXPECT_FALSE(drop(job("red"), Qt::MoveAction, -1, job("link")));
    ASSERT_EQ(stack.count(), 2);
    EXPECT_TRUE(lastText().startsWith(QStringLiteral("Valuechange of "))) << lastText().toStdString();
    EXPECT_FALSE(drop(job("red"), Qt::CopyAction, -1, job("link")));
    ASSERT_EQ(stack.count(), 3);
    EXPECT_EQ(lastText(), QStringLiteral("Create node usr.job.A.link.UsePen of type JOB:UsePen."));
    model->setDraggedNode(nullptr);

    // Data without the node type, or a target row without a node: refused.
    QMimeData plain;
    // The text is a valid node path, but plain text does not count as a dragged node.
    plain.setText(QStringLiteral("usr.job.B"));
    EXPECT_FALSE(model->dropMimeData(&plain, Qt::MoveAction, 0, 0, b));
    EXPECT_FALSE(drop(job("e1"), Qt::MoveAction, 0, QModelIndex()));
    EXPECT_EQ(stack.count(), 3);
}

} // namespace

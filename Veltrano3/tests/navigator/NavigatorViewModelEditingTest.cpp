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

#include <QUndoStack>

#include <gtest/gtest.h>


namespace {

using TLV_CAL::CAbstractSystemController;
using TLV_CAL_Tests::waitUntil;

const QString kImage = QStringLiteral(" (<img src=':/Resources/Icons/States/%1.svg' width=16 height=16 />)");

class NavigatorViewModelEditingTest : public TLV_CAL_Tests::CControllerTest
{
protected:
    void SetUp() override
    {
        CControllerTest::SetUp();
        QorSim::CNodeTree& tree = sim.nodes->tree();
        for (const std::string& job : tree.childNames("usr.job"))
            tree.remove("usr.job." + job);
        for (const char* job : {"A", "B"}) {
            tree.add("usr.job", job, "JOB:Job");
            tree.addUnnamedSet(std::string("usr.job.") + job);
            tree.add(std::string("usr.job.") + job + ".", "modified", "VAR:BOOLEAN", QorSim::CSimValue::boolean(false));
        }
        tree.add("usr.job.A", "<i>y", "JOB:Line");
        tree.loadDeviceFixture();
        tree.setValue("drv.Laser1.L1.managed", QorSim::CSimValue::boolean(true));
        jobTypes = QorSim::installJobCommands(sim.simulator);
        jobTypes->setJobNodeTypes(0, {"Job", "Line"});
        model = std::make_unique<CNavigatorViewModel>(list.get());
        controller = addController();
        ASSERT_TRUE(controller && connectThreaded(controller));
        ASSERT_TRUE(waitUntil([&] { return controller->createNodeTreeIsFinished(); }, 20000));
        ASSERT_TRUE(waitUntil([&] { return model->rowCount(model->index(0, 0)) == 4; }));
    }

    QString toolTip(const QModelIndex& index) { return index.data(Qt::ToolTipRole).toString(); }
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
    ASSERT_NE(controller->selectJob(a), 0u);
    ASSERT_TRUE(waitUntil([&] { return controller->getSelectedNode() == a; }));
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
    EXPECT_EQ(text.count(QStringLiteral("<TR>")), 2) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("<TD>Activation state: </TD><TD><b>"))) << text.toStdString();
    EXPECT_TRUE(text.endsWith(QStringLiteral("</TABLE></HTML>")));
}

TEST_F(NavigatorViewModelEditingTest, RenamePushesOneCommandOnlyForANewName)
{
    QUndoStack stack;
    model->setUndoStack(&stack);
    const QModelIndex b = job("B");
    EXPECT_FALSE(model->setData(b, QStringLiteral("B")));
    EXPECT_FALSE(model->setData(b.siblingAtColumn(1), QStringLiteral("C")));
    EXPECT_FALSE(model->setData(b, QStringLiteral("C"), Qt::DisplayRole));
    EXPECT_EQ(stack.count(), 0);
    EXPECT_TRUE(model->setData(b, QStringLiteral("C")));
    // The command's own tests follow it to the controller.
    ASSERT_EQ(stack.count(), 1);
    EXPECT_TRUE(dynamic_cast<const CSetNodeNameCommand*>(stack.command(0)));
}

} // namespace

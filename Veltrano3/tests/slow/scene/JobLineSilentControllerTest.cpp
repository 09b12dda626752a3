// A controller that never answers a job-line request: the node's lines stay
// incomplete while other nodes get theirs, until the protocol library's wait
// limit (one unit of ten seconds here) ends the request and the node reports it.
#include "Veltrano3/scene/GraphicSceneNode.h"

#include "support/BridgeFixture.h"
#include "support/ControllerFixture.h"
#include "support/ProgramReports.h"

#include "QorSim/JobCommands.h"
#include "QorSim/NodeTree.h"
#include "TLV_CAL/controllers/AbstractSystemController.h"
#include "TLV_CAL/nodes/AbstractJobNode.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <cstdlib>

using TLV_CAL_Tests::waitUntil;

namespace {

// Both job nodes get the same words and differ only in whether the simulator answers, so the
// witness shows that such data can arrive and be shown.
class JobLineSilentControllerTest : public TLV_CAL_Tests::CControllerTest
{
protected:
    // Tree, line answers and wait limit are set before the connection is made, so the controller
    // is never seen without them. A failed assertion here makes the test framework skip the test
    // body, which may therefore use the controller unchecked.
    void SetUp() override
    {
        QorSim::CNodeTree& tree = sim.nodes->tree();
        tree.addExecJobNode("usr.job", "L", "JOB:Job", "Run");
        tree.addExecJobNode("usr.job.L", "Silent", "JOB:Polyline", "Run");
        tree.addExecJobNode("usr.job.L", "Witness", "JOB:Polyline", "Run");
        sim.commands.jobs->addLineJobNodeTypes();
        sim.commands.jobs->setNodePathLookup([&tree](int64_t id) { return tree.pathOf(id); });
        sim.commands.jobs->setNodeLines("usr.job.L.Silent", {0x541A, 0, 0, 0, 0}, 1,
                                        QorSim::CJobState::LinesAnswer::Never);
        sim.commands.jobs->setNodeLines("usr.job.L.Witness", {0x541A, 0, 0, 0, 0}, 1);
        setenv("LV_REQUESTTIMEOU", "1", 1);
        CControllerTest::SetUp();
        controller = connectedWithTree();
        ASSERT_TRUE(controller);
    }

    // The fixture owns the returned node, so the pointer holds until the fixture is destroyed. A
    // path that names no job node gives a null job node, and the node then takes no packets.
    CGraphicSceneNode* lineNode(const char* path)
    {
        auto* node = new CGraphicSceneNode(nullptr, nullptr);
        nodes.emplace_back(node);
        node->setJobNode(qobject_cast<TLV_CAL::CAbstractJobNode*>(controller->getNode(QString::fromLatin1(path))));
        // The controller sends the packets of all its job nodes through this one signal, so each
        // scene node must pick out its own; otherwise the silent node would take the witness's
        // lines.
        QObject::connect(controller, &TLV_CAL::CAbstractSystemController::newJobLinesPacket, node,
                         [node](TLV_CAL::CAbstractSystemController*, TLV_CAL::CAbstractNode* jobNode, uint, int inc,
                                int current, int last, const QByteArray& data) {
                             if (jobNode && jobNode == node->jobNode())
                                 node->addJobLinesPacket(inc, current, last, data);
                         });
        return node;
    }

    // The environment belongs to the whole process, so later tests in it would inherit the short
    // limit.
    void TearDown() override { unsetenv("LV_REQUESTTIMEOU"); }

    TLV_CAL::CAbstractSystemController* controller = nullptr;
    std::vector<std::unique_ptr<CGraphicSceneNode>> nodes;
};

TEST_F(JobLineSilentControllerTest, LinesStayIncompleteWhileTheControllerIsSilent)
{
    CGraphicSceneNode* silent = lineNode("usr.job.L.Silent");
    QSignalSpy started(silent, &CGraphicSceneNode::updateLinesStarted);
    QSignalSpy finished(silent, &CGraphicSceneNode::updateLinesFinished);
    // The spies exist before this call, so a signal sent during it is counted too.
    silent->sceneNodeRegistered(0);
    ASSERT_TRUE(waitUntil([&] { return sim.commands.jobs->lineRequests().size() == 1; }));

    // The controller answers the next request while the first still waits.
    CGraphicSceneNode* witness = lineNode("usr.job.L.Witness");
    QSignalSpy witnessFinished(witness, &CGraphicSceneNode::updateLinesFinished);
    witness->sceneNodeRegistered(0);
    ASSERT_TRUE(waitUntil([&] { return witnessFinished.count() == 1; }));
    EXPECT_EQ(witness->vertexCount(), 1);

    EXPECT_EQ(started.count(), 1);
    EXPECT_EQ(finished.count(), 0);
    EXPECT_FALSE(silent->lineDataComplete());
    EXPECT_EQ(silent->vertexCount(), 0);

    Reports reports;
    // Thirty seconds leave room for the ten-second limit. Complete here means settled, not
    // successful: updateLinesFinished is still not sent.
    ASSERT_TRUE(waitUntil([&] { return silent->lineDataComplete(); }, 30000));
    EXPECT_EQ(finished.count(), 0);
    // Comparing the whole filtered list also rules out a second report and one for the witness.
    EXPECT_EQ(reports.lines.filter(QStringLiteral("VT_GetJobLinesFailed|")),
              QStringList{QStringLiteral("VT_GetJobLinesFailed|CGraphicSceneNode::updateLineData|usr.job.L.Silent")});
}

} // namespace

// The job-line node against a simulated controller: which nodes ask for their
// lines and when, how the streamed packages arrive, the pens of enclosing
// UsePen and PenMap nodes, and the lines in the SVG export.
#include "Veltrano3/scene/ExtendedComponentSceneNode.h"
#include "Veltrano3/scene/GraphicNodesMaterial.h"
#include "Veltrano3/scene/GraphicSceneNode.h"
#include "Veltrano3/scene/PenMapSceneNode.h"
#include "Veltrano3/scene/UsePenSceneNode.h"

#include "SvgLint.h"
#include "support/BridgeFixture.h"
#include "support/ControllerFixture.h"
#include "support/ProgramReports.h"

#include "QorSim/JobCommands.h"
#include "QorSim/NodeTree.h"
#include "QorSim/TransformPenJobFixture.h"
#include "TLV_CAL/controllers/AbstractSystemController.h"
#include "TLV_CAL/nodes/AbstractJobNode.h"
#include "TLV_CAL/nodes/ValueReaders.h"
#include "support/JobLineWords.h"

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

using TLV_CAL_Tests::waitUntil;

namespace {

using JobLineWords::Words;
using JobLineWords::command;
using JobLineWords::join;
using Answer = QorSim::CJobState::LinesAnswer;

// Copies the words in memory order, two bytes for each, so six words become 12 bytes. The result
// owns its data and may outlive the vector.
QByteArray bytes(const Words& words)
{
    return QByteArray(reinterpret_cast<const char*>(words.data()), int(2 * words.size()));
}

// A square of four lines and a dot, without a pen select.
const Words Square = join({command(0x5416, 0, 0), command(0x5417, 1, 0), command(0x5417, 1, 1),
                           command(0x5417, 0, 1), command(0x5417, 0, 0), command(0x541A, 2, 2)});

// Holds a simulated controller with a fixed job tree, the answers it gives to line requests, and
// the scene nodes a test creates. Tests change the simulated tree with modify, wait for the
// effect, and read from jobs what was really asked.
class JobLineNodeTest : public TLV_CAL_Tests::CControllerTest
{
protected:
    // The tree and the simulated answers are complete before the base SetUp runs and the
    // controller connects, so the tests find all these job nodes in its mirror. A job node added
    // after connectedWithTree would first have to be announced to the controller.
    void SetUp() override
    {
        QorSim::CNodeTree& tree = sim.nodes->tree();
        QorSim::loadTransformPenJobFixture(tree);
        tree.addExecJobNode("usr.job", "L", "JOB:Job", "Run");
        tree.addExecJobNode("usr.job.L", "Poly", "JOB:Polyline", "Run", {"radius"});
        tree.addExecJobNode("usr.job.L", "Witness", "JOB:Polyline", "Run");
        tree.addExecJobNode("usr.job.L", "Empty", "JOB:Polyline", "Run");
        tree.addExecJobNode("usr.job.L", "Neutral", "JOB:Polyline", "Neutral");
        tree.addExecJobNode("usr.job.L", "Skipped", "JOB:Polyline", "Skip");
        tree.addExecJobNode("usr.job.L", "Outer", "JOB:Polyline", "Run");
        tree.addExecJobNode("usr.job.L.Outer", "Inner", "JOB:Polyline", "Run");
        tree.addExecJobNode("usr.job.P.Map.Use", "Poly", "JOB:Polyline", "Run");
        tree.addExecJobNode("usr.job.P.Map", "Poly", "JOB:Polyline", "Run");
        jobs = sim.commands.jobs;
        jobs->addLineJobNodeTypes();
        // The lambda keeps a reference to the simulator's tree, so the tree has to outlive the
        // last request that looks up a path.
        jobs->setNodePathLookup([&tree](int64_t id) { return tree.pathOf(id); });
        jobs->setNodeLines("usr.job.L.Poly", Square, 3);
        jobs->setNodeLines("usr.job.L.Witness", command(0x541A, 5, 5), 1);
        CControllerTest::SetUp();
        controller = connectedWithTree();
        // A fatal failure here keeps googletest from running the test body, so the tests use the
        // controller pointer without checking it.
        ASSERT_TRUE(controller);
    }

    // Looks the path up in the controller's mirror, not in the simulated tree. A missing or
    // wrongly typed node gives a test failure and a null pointer, and the test goes on.
    TLV_CAL::CAbstractJobNode* job(const QString& path)
    {
        auto* node = qobject_cast<TLV_CAL::CAbstractJobNode*>(controller->getNode(path));
        EXPECT_TRUE(node) << path.toStdString();
        return node;
    }

    // Changes the simulator's side and announces it, but does not wait: the controller and the
    // scene nodes follow later. Callers therefore poll for a visible effect before they check
    // anything else. A failed assertion leaves only this helper, not the test.
    void modify(const std::string& path, const QorSim::CSimValue& value)
    {
        ASSERT_TRUE(sim.nodes->tree().setValue(path, value)) << path;
        sim.nodes->notifyModified(path);
    }

    // Changes an "exec" text and waits until the controller's mirror has it.
    void setExec(const std::string& jobPath, const char* text)
    {
        modify(jobPath + "..exec", QorSim::CSimValue::string(text));
        // The mirrored value is read through the string reader interface, since that is what a
        // scene node created next will see. Without the wait below, a test could create its node
        // while the old exec state is still in force.
        auto* exec = qobject_cast<TLV_CAL::IStringValueReader*>(
            controller->getNode(QString::fromStdString(jobPath + "..exec")));
        ASSERT_TRUE(exec);
        ASSERT_TRUE(waitUntil([&] { return exec->getValue() == QLatin1String(text); })) << jobPath;
    }

    // Hands the controller's packages of the node's job node to it, as the
    // job scene manager does.
    template <typename Node>
    Node* lineNode(const QString& path, Qt3DCore::QNode* parent = nullptr)
    {
        // The node is made with the given scene parent first and gets its job node afterwards.
        // Nothing is requested here: a test that wants lines calls sceneNodeRegistered or
        // updateLineData itself, after its signal spies are in place.
        auto* node = new Node(parent, nullptr);
        // Only a node without a parent goes into the owned list. A child belongs to its scene
        // parent, and listing it here as well would delete it twice.
        if (!parent)
            owned.emplace_back(node);
        node->setJobNode(job(path));
        if (auto* graphic = qobject_cast<CGraphicSceneNode*>(node)) {
            // The signal carries the packages of all job nodes, so the handler picks those of its
            // own. Passing the node as context ends the connection when the node is deleted.
            QObject::connect(controller, &TLV_CAL::CAbstractSystemController::newJobLinesPacket, graphic,
                             [graphic](TLV_CAL::CAbstractSystemController*, TLV_CAL::CAbstractNode* jobNode, uint,
                                       int includesSubnodes, int current, int last, const QByteArray& data) {
                                 // The null check matters after setJobNode(nullptr): without it, a
                                 // package without a job node would equal the node's null pointer
                                 // and be taken as its own.
                                 if (jobNode && jobNode == graphic->jobNode())
                                     graphic->addJobLinesPacket(includesSubnodes, current, last, data);
                             });
        }
        return node;
    }

    // Paths in the order the simulator recorded the requests, repeats included, so a test can
    // check both who asked and how often.
    std::vector<std::string> requestedPaths() const
    {
        std::vector<std::string> paths;
        for (const auto& request : jobs->lineRequests())
            paths.push_back(request.path);
        return paths;
    }

    // Registers a node that is sure to ask and waits for its lines: every
    // request made before it has arrived by then.
    void settleWithWitness()
    {
        // Each call adds one request for the Witness path to the record, and tests that count
        // requests afterwards have to include it. The node stays in the owned list until the
        // fixture goes.
        auto* witness = lineNode<CGraphicSceneNode>(QStringLiteral("usr.job.L.Witness"));
        QSignalSpy finished(witness, &CGraphicSceneNode::updateLinesFinished);
        witness->sceneNodeRegistered(0);
        // QSignalSpy::wait sees only signals that arrive while it waits. The count covers lines
        // that finished before the wait began.
        ASSERT_TRUE(finished.wait(TestSupport::WaitBoundMs) || finished.count() == 1);
    }

    // Starts from an empty string and writes the node's lines alone, without the group and
    // document that writeToSVG puts around them.
    QString lines(CGraphicSceneNode* node)
    {
        QString svg;
        node->writeLineSceneToSvg(svg, 0);
        return svg;
    }

    // Shared with the simulator's command handlers, so answers set here during a test apply to
    // later requests.
    std::shared_ptr<QorSim::CJobState> jobs;
    TLV_CAL::CAbstractSystemController* controller = nullptr;
    // Keeps the pointers that lineNode returns valid for the whole test. As the last member it is
    // destroyed first, before the other members here.
    std::vector<std::unique_ptr<CJobSceneNode>> owned;
};

// Follows one node through a full transfer, a change of a variable and repeated reconnecting, and
// counts the requests at each stage.
TEST_F(JobLineNodeTest, SourceAsksOnceAndTakesAThreePieceAnswer)
{
    auto* node = lineNode<CGraphicSceneNode>(QStringLiteral("usr.job.L.Poly"));
    ASSERT_TRUE(node->isLineDataSource());
    QSignalSpy started(node, &CGraphicSceneNode::updateLinesStarted);
    QSignalSpy finished(node, &CGraphicSceneNode::updateLinesFinished);
    QSignalSpy packets(controller, &TLV_CAL::CAbstractSystemController::newJobLinesPacket);
    // The 7 is a tag that travels with the request; it comes back as the third argument of the
    // packet signal.
    node->sceneNodeRegistered(7);
    ASSERT_TRUE(waitUntil([&] { return finished.count() == 1; }));

    const auto requests = jobs->lineRequests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].path, "usr.job.L.Poly");
    EXPECT_FALSE(requests[0].includeSubnodes);
    EXPECT_EQ(started.count(), 1);
    EXPECT_EQ(finished.at(0).at(0).value<HNodeObject>(), node->getNodeHandle());
    EXPECT_TRUE(node->lineDataComplete());
    ASSERT_EQ(packets.count(), 3);
    EXPECT_EQ(packets.at(0).at(2).toUInt(), 7u);
    // Square has six commands and so gives six vertices, numbered 0 to 5. The five that form the
    // outline make one strip and the dot makes the second, although the answer came in three
    // packages.
    EXPECT_EQ(node->vertexCount(), 6);
    EXPECT_EQ(node->lastVisibleVertex(), 5);
    // The strips run on across the pieces' borders.
    EXPECT_EQ(node->geometryComponent()->segmentList().size(), 2);

    // A line-shaping variable asks again; the new lines replace the old.
    modify("usr.job.L.Poly..radius", QorSim::CSimValue::int32(5));
    // Waiting for the second finish, not for the request, makes sure that the vertex count below
    // is that of the new lines. Six instead of twelve shows that they were not appended.
    ASSERT_TRUE(waitUntil([&] { return finished.count() == 2; }));
    EXPECT_EQ(requestedPaths(), (std::vector<std::string>{"usr.job.L.Poly", "usr.job.L.Poly"}));
    EXPECT_EQ(node->vertexCount(), 6);

    // Reconnecting the job node leaves the variable connected once.
    node->setJobNode(nullptr);
    // Taking the job node away drops the lines at once, without a request.
    EXPECT_EQ(node->vertexCount(), 0);
    node->setJobNode(job(QStringLiteral("usr.job.L.Poly")));
    node->setJobNode(nullptr);
    node->setJobNode(job(QStringLiteral("usr.job.L.Poly")));
    modify("usr.job.L.Poly..radius", QorSim::CSimValue::int32(6));
    ASSERT_TRUE(waitUntil([&] { return finished.count() == 3; }));
    // A second connection of the variable would send its extra request around the time the third
    // finish arrives. The witness gives such a request time to be recorded before the count.
    settleWithWitness();
    // Three requests for Poly, one from the registration and two from radius, and one for the
    // witness. A doubled connection would make it five.
    EXPECT_EQ(requestedPaths().size(), 4u);
}

// Covers the exec states Neutral and Skip and a node below another source. Asking for nothing
// cannot be waited for, so the witness marks the point up to which the record is complete.
TEST_F(JobLineNodeTest, NodesThatAreNoSourceAskForNothing)
{
    const char* paths[] = {"usr.job.L.Neutral", "usr.job.L.Skipped"};
    for (const char* path : paths) {
        auto* node = lineNode<CGraphicSceneNode>(QString::fromLatin1(path));
        EXPECT_FALSE(node->isLineDataSource()) << path;
        node->sceneNodeRegistered(0);
    }
    // The outer node is not registered, so it makes no request of its own that would show up in
    // the list below.
    auto* outer = lineNode<CGraphicSceneNode>(QStringLiteral("usr.job.L.Outer"));
    auto* inner = lineNode<CGraphicSceneNode>(QStringLiteral("usr.job.L.Outer.Inner"), outer);
    EXPECT_FALSE(inner->isLineDataSource());
    inner->sceneNodeRegistered(0);
    settleWithWitness();
    EXPECT_EQ(requestedPaths(), (std::vector<std::string>{"usr.job.L.Witness"}));

    // Moved out from under its source, the inner node asks for its own lines.
    QSignalSpy finished(inner, &CGraphicSceneNode::updateLinesFinished);
    // The cast selects the overload for a QNode parent; a bare nullptr would be ambiguous.
    inner->setParent(static_cast<Qt3DCore::QNode*>(nullptr));
    // Without a scene parent nobody else deletes the node now, so the fixture takes it over. This
    // has to come after setParent, while outer no longer counts it among its children.
    owned.emplace_back(inner);
    EXPECT_TRUE(inner->isLineDataSource());
    // The change of parent alone does not ask for lines; the refresh does, as the node is a source
    // now.
    CJobSceneNode::refreshSubtreeLineData(inner);
    ASSERT_TRUE(waitUntil([&] { return finished.count() == 1; }));
    EXPECT_EQ(requestedPaths().back(), "usr.job.L.Outer.Inner");

    // A manipulated node keeps its lines when its subtree is refreshed.
    inner->setManipulated(true);
    CJobSceneNode::refreshSubtreeLineData(inner);
    settleWithWitness();
    // Witness, Inner and the second Witness. A request for the manipulated node would be the
    // fourth.
    EXPECT_EQ(requestedPaths().size(), 3u);
}

// A refused request reaches the node as an empty last package, as an empty
// job does: only a job without lines finishes; a refused one is reported.
TEST_F(JobLineNodeTest, RefusedRequestIsReportedAndFinishesNothing)
{
    // Replaces the answer from SetUp. The words are still given, so the vertex count of 0 below
    // shows that a refusal brings no lines with it.
    jobs->setNodeLines("usr.job.L.Poly", Square, 1, Answer::Nak);
    jobs->setNodeLines("usr.job.L.Empty", {}, 1);
    const struct
    {
        const char* path;
        bool finishes;
    } cases[] = {{"usr.job.L.Poly", false}, {"usr.job.L.Empty", true}};
    for (const auto& c : cases) {
        const QString path = QString::fromLatin1(c.path);
        auto* node = lineNode<CGraphicSceneNode>(path);
        QSignalSpy started(node, &CGraphicSceneNode::updateLinesStarted);
        QSignalSpy finished(node, &CGraphicSceneNode::updateLinesFinished);
        // Created anew in each round, so a report from the refused job cannot count against the
        // empty one.
        Reports reports;
        node->sceneNodeRegistered(0);
        // Both cases end with complete line data, so this wait cannot tell them apart. The
        // finished signal and the report do.
        ASSERT_TRUE(waitUntil([&] { return node->lineDataComplete(); })) << c.path;
        // Leaves time for a finished signal that comes late; without it the expected count of 0
        // could be checked too early.
        settleWithWitness();
        EXPECT_EQ(started.count(), 1) << c.path;
        EXPECT_EQ(finished.count(), c.finishes ? 1 : 0) << c.path;
        EXPECT_EQ(node->vertexCount(), 0) << c.path;
        const QStringList failures = reports.lines.filter(QStringLiteral("VT_GetJobLinesFailed|"));
        if (c.finishes)
            EXPECT_TRUE(failures.isEmpty()) << c.path;
        else
            EXPECT_EQ(failures, QStringList{QStringLiteral("VT_GetJobLinesFailed|CGraphicSceneNode::updateLineData|")
                                            + path})
                << c.path;
    }
}

// A request the controller layer refuses to start (the controller is going
// away) ends at once with the report.
TEST_F(JobLineNodeTest, RequestRefusedAtItsStartIsReported)
{
    auto* node = lineNode<CGraphicSceneNode>(QStringLiteral("usr.job.L.Poly"));
    QSignalSpy finished(node, &CGraphicSceneNode::updateLinesFinished);
    Reports reports;
    // The request has to fall into the short time in which the controller is disconnecting but
    // still has its handle. Asking from inside the state signal hits that moment, which a polling
    // test could miss.
    QObject::connect(controller, &TLV_CAL::CAbstractSystemController::connectionStateChanged, node,
                     [node](TLV_CAL::CAbstractSystemController*, TLV_CAL::SystemControllerConnectionState state,
                            TLV_CAL::SystemControllerConnectionState) {
                         if (state == TLV_CAL::Disconnecting)
                             node->updateLineData(0);
                     });
    controller->disconnectDevice();
    ASSERT_TRUE(waitUntil([&] { return controller->getConnectionState() == TLV_CAL::Disconnected; }));
    // The refused start still completes the line data, so nothing waits for packages that will not
    // come. No request reached the simulator, as the empty record below shows.
    EXPECT_TRUE(node->lineDataComplete());
    EXPECT_EQ(finished.count(), 0);
    EXPECT_EQ(reports.lines.filter(QStringLiteral("VT_GetJobLinesFailed|")),
              QStringList{QStringLiteral("VT_GetJobLinesFailed|CGraphicSceneNode::updateLineData|usr.job.L.Poly")});
    EXPECT_TRUE(jobs->lineRequests().empty());
}

TEST_F(JobLineNodeTest, DisconnectedControllerIsNotAsked)
{
    auto* node = lineNode<CGraphicSceneNode>(QStringLiteral("usr.job.L.Poly"));
    QSignalSpy started(node, &CGraphicSceneNode::updateLinesStarted);
    controller->disconnectDevice();
    // Waits for the handle to become invalid, not merely for the disconnected state, because here
    // the node is to find no controller at all. In contrast to a refusal while disconnecting, not
    // even updateLinesStarted is sent.
    ASSERT_TRUE(waitUntil([&] { return controller->getControllerHandle() == HController(TLV_INVALID_HANDLE_VALUE); }));
    node->updateLineData(0);
    EXPECT_EQ(started.count(), 0);
    EXPECT_TRUE(jobs->lineRequests().empty());
}

// Checks the pen tables the node keeps for itself and the copies its material holds, first as
// loaded, then after a pen is mapped anew, and last with the map switched off.
TEST_F(JobLineNodeTest, PenMapGivesThePenTablesOfTheMappedPens)
{
    auto* penMap = lineNode<CPenMapSceneNode>(QStringLiteral("usr.job.P.Map"));
    auto* node = lineNode<CGraphicSceneNode>(QStringLiteral("usr.job.P.Map.Poly"), penMap);
    EXPECT_EQ(node->penMapNode(), penMap);
    // Pen 3 is mapped by the loaded fixture and pen 5 is not. Unit 0 stands for millimetres, so
    // the size of 0.2 is a width of 0.2 mm.
    EXPECT_EQ(node->penMapUse()[3], 1);
    EXPECT_EQ(node->penUnits()[3], 0);
    EXPECT_EQ(node->penColors()[3], QColor(255, 0, 0, 128));
    EXPECT_EQ(node->penSizes()[3], 0.2f);
    EXPECT_EQ(node->penMapUse()[5], 0);
    EXPECT_EQ(node->material()->superiorPenMapUse().at(3).toInt(), 1);

    struct Case
    {
        const char* pen;
        int unit;
    };
    // P2 is in pixels and P1 in millimetres, so the unit of pen 5 goes to 1 and back to 0. The
    // second round shows that an old entry is overwritten, not just filled once.
    for (const Case& c : {Case{"P2", 1}, Case{"P1", 0}}) {
        modify("usr.job.P.Map..Pen5", QorSim::CSimValue::string(c.pen));
        ASSERT_TRUE(waitUntil([&] { return penMap->mappedPenName(5) == QLatin1String(c.pen); })) << c.pen;
        EXPECT_EQ(node->penMapUse()[5], 1) << c.pen;
        EXPECT_EQ(node->penUnits()[5], c.unit) << c.pen;
        EXPECT_EQ(node->material()->superiorPenMapUnits().at(5).toInt(), c.unit) << c.pen;
    }

    // In the SVG a mapped pen in pixels keeps the node's stroke width but takes
    // the mapped colour; a pen in millimetres gives its own width.
    modify("usr.job.P.Map..Pen5", QorSim::CSimValue::string("P2"));
    // Waits for the unit in the node's own table, as the previous round left it at 0 and the
    // export below reads this table.
    ASSERT_TRUE(waitUntil([&] { return node->penUnits()[5] == 1; }));
    // Package 1 with the last flag set is a whole transfer, handed over without the controller. It
    // draws the same line twice, first with pen 5 and then with pen 3.
    node->addJobLinesPacket(0, 1, 1,
                            bytes(join({{0x240A, 5}, command(0x5416, 1, 2), command(0x5417, 3, 4), {0x240A, 3},
                                        command(0x5416, 1, 2), command(0x5417, 3, 4)})));
    const QString svg = lines(node);
    EXPECT_TRUE(svg.contains(QStringLiteral("stroke=\"#0000FF\" \n  stroke-width=\"10\"")))
        << svg.toStdString();
    // Lengths in the SVG are hundredths of a millimetre: 0.2 mm becomes 20, and the node's own
    // width of 0.1 mm becomes 10. The colour is written without the pen's alpha of 128.
    EXPECT_TRUE(svg.contains(QStringLiteral("stroke=\"#FF0000\" \n  stroke-width=\"20\""))) << svg.toStdString();

    // Without the map in force the pens fall back to the standard pens.
    modify("usr.job.P.Map..exec", QorSim::CSimValue::string("Neutral"));
    // The node reacts to the exec state of a node above it. Its own job node has not changed.
    ASSERT_TRUE(waitUntil([&] { return node->penMapNode() == nullptr; }));
    EXPECT_EQ(node->penMapUse()[3], 0);
    EXPECT_EQ(node->penMapUse()[5], 0);
}

// Two things are tracked apart: the superior colour, which follows the UsePen node's pen P1, and
// the switch that says whether the material uses it.
TEST_F(JobLineNodeTest, UsePenColourIsSuperiorUnlessTheLinesSelectTheirPens)
{
    modify("usr.job.P.Map..Pen5", QorSim::CSimValue::string("P2"));
    // Done before the scene nodes are created, because the exec state of the UsePen node is
    // asserted without waiting.
    setExec("usr.job.P.Map.Use", "Run");
    auto* penMap = lineNode<CPenMapSceneNode>(QStringLiteral("usr.job.P.Map"));
    ASSERT_TRUE(waitUntil([&] { return penMap->mappedPenName(5) == QLatin1String("P2"); }));
    auto* usePen = lineNode<CUsePenSceneNode>(QStringLiteral("usr.job.P.Map.Use"), penMap);
    ASSERT_EQ(usePen->ownExecState(), CJobSceneNode::Exec);
    auto* node = lineNode<CGraphicSceneNode>(QStringLiteral("usr.job.P.Map.Use.Poly"), usePen);
    EXPECT_EQ(node->usePenNode(), usePen);
    CGraphicNodesMaterial* material = node->material();
    EXPECT_TRUE(material->useSuperiorPenColor());
    EXPECT_EQ(material->superiorPenColor(), QColor(255, 0, 0, 128));

    // Another pen's colour leaves the superior colour as it is.
    material->setUseSuperiorPenColor(false);
    // The switch was turned off by hand just before, as a marker: if this change of P2 refreshed
    // the superior colour, the switch would come on again. The value is red, green, blue and alpha
    // from the high byte down, so 0x00FF00FF is opaque green.
    modify("usr.pens.P2.linepar.raster.fg_color", QorSim::CSimValue::int32(int32_t(0x00FF00FFu)));
    // Pen 5 is mapped to P2, so its new colour in the table proves that the change has arrived
    // before the switch is checked.
    ASSERT_TRUE(waitUntil([&] { return node->penColors()[5] == QColor(0, 255, 0); }));
    EXPECT_FALSE(material->useSuperiorPenColor());

    // The counterpart with P1, the pen in use: its change refreshes the colour and turns the
    // switch on again.
    modify("usr.pens.P1.linepar.raster.fg_color", QorSim::CSimValue::int32(int32_t(0x112233FFu)));
    ASSERT_TRUE(waitUntil([&] { return material->superiorPenColor() == QColor(0x11, 0x22, 0x33); }));
    EXPECT_TRUE(material->useSuperiorPenColor());

    // Lines that select their own pens are not recoloured.
    node->addJobLinesPacket(0, 1, 1, QByteArray("\x0A\x24\x02\x00", 4));
    ASSERT_TRUE(node->hasPenSelections());
    EXPECT_FALSE(material->useSuperiorPenColor());
    modify("usr.pens.P1.linepar.raster.fg_color", QorSim::CSimValue::int32(int32_t(0x445566FFu)));
    // The colour is still kept up to date while the switch stays off, so it is right when the
    // switch is turned on later.
    ASSERT_TRUE(waitUntil([&] { return material->superiorPenColor() == QColor(0x44, 0x55, 0x66); }));
    EXPECT_FALSE(material->useSuperiorPenColor());

    // A neutral UsePen node is no pen node in force.
    modify("usr.job.P.Map.Use..exec", QorSim::CSimValue::string("Neutral"));
    ASSERT_TRUE(waitUntil([&] { return node->usePenNode() == nullptr; }));
    // The pen map above the neutral node stays in force; only the UsePen step drops out.
    EXPECT_EQ(node->penMapNode(), penMap);
}

TEST_F(JobLineNodeTest, SvgStrokeFollowsTheUsePenPenAndItsUnit)
{
    setExec("usr.job.P.Map.Use", "Run");
    auto* usePen = lineNode<CUsePenSceneNode>(QStringLiteral("usr.job.P.Map.Use"));
    ASSERT_EQ(usePen->ownExecState(), CJobSceneNode::Exec);
    auto* node = lineNode<CGraphicSceneNode>(QStringLiteral("usr.job.P.Map.Use.Poly"), usePen);
    // The unknown command between the two points becomes a hidden vertex. It must neither appear
    // in the points nor split the polyline.
    const Words polyline = join({command(0x5416, 1, 2), {0x3001, 7, 7}, command(0x5417, 3, 4)});
    node->addJobLinesPacket(0, 1, 1, bytes(polyline));
    // The stroke comes from P1, red and 0.2 mm wide. The point 1,2 becomes 100,200, by the same
    // factor of one hundred as the width.
    EXPECT_EQ(lines(node), QStringLiteral("<polyline \n"
                                          "  stroke=\"#FF0000\" \n"
                                          "  stroke-width=\"20\" \n"
                                          "  stroke-linecap=\"round\" \n"
                                          "  stroke-linejoin=\"round\" \n"
                                          "  points=\"100,200 300,400 \"\n"
                                          "/> \n"));
    // With the unit inch the stroke goes back to the node's own 10; the pen's width is not
    // converted. The colour is not checked here.
    modify("usr.pens.P1.linepar.raster.width_unit", QorSim::CSimValue::string("inch"));
    ASSERT_TRUE(waitUntil([&] { return lines(node).contains(QStringLiteral("stroke-width=\"10\"")); }))
        << lines(node).toStdString();

    // A neutral node writes its group but no lines; the document stays well-formed.
    QString svg;
    // Writes from the UsePen node, so the group of the child is nested in the document as in a
    // real export.
    usePen->writeToSVG(svg, QRectF());
    EXPECT_TRUE(svg.contains(QStringLiteral("<polyline"))) << svg.toStdString();
    EXPECT_EQ(xmllintErrors(svg), QString());
    modify("usr.job.P.Map.Use.Poly..exec", QorSim::CSimValue::string("Neutral"));
    ASSERT_TRUE(waitUntil([&] { return node->ownExecState() == CJobSceneNode::Neutral; }));
    // Emptied so that the polyline of the first export cannot be found by the search below.
    svg.clear();
    usePen->writeToSVG(svg, QRectF());
    EXPECT_TRUE(svg.contains(QStringLiteral("      <g id=\"Poly\"> \n      </g> \n"))) << svg.toStdString();
    EXPECT_FALSE(svg.contains(QStringLiteral("<polyline"))) << svg.toStdString();
}

// rsvg renders the exported dot where the frame puts it: the frame's y is in
// the flipped coordinates, so a job whose top edge is at 10 mm has y -10.
TEST_F(JobLineNodeTest, RenderedExportShowsTheDotAtItsPlace)
{
    auto* node = lineNode<CGraphicSceneNode>(QStringLiteral("usr.job.L.Witness"));
    // The dot lies off the centre in both directions, so a mirrored or shifted picture puts it
    // somewhere else.
    const Words dot = command(0x541A, 15.0f, 7.5f);
    node->addJobLinesPacket(0, 1, 1, bytes(dot));
    QString svg;
    // The frame reaches from y -10 to 0 in flipped coordinates. The dot at 7.5 mm is at -7.5
    // there, which is 2.5 mm below the top edge.
    node->writeToSVG(svg, QRectF(0.0, -10.0, 20.0, 10.0));
    ASSERT_EQ(xmllintErrors(svg), QString());

    QTemporaryDir folder;
    QFile file(folder.filePath(QStringLiteral("dot.svg")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(svg.toUtf8());
    // Closing writes out the buffered data before the other process opens the file.
    file.close();
    const QString png = folder.filePath(QStringLiteral("dot.png"));
    QProcess render;
    // Needs rsvg-convert on the search path. The white background matters: a transparent pixel
    // would have a grey value of 0 and count as dark.
    render.start(QStringLiteral("rsvg-convert"), {QStringLiteral("-w"), QStringLiteral("400"),
                                                  QStringLiteral("-b"), QStringLiteral("white"),
                                                  QStringLiteral("-o"), png, file.fileName()});
    ASSERT_TRUE(render.waitForFinished(TestSupport::WaitBoundMs)) << render.errorString().toStdString();
    ASSERT_EQ(render.exitCode(), 0) << render.readAllStandardError().toStdString();
    const QImage image(png);
    // Also catches a picture that could not be loaded, whose size is 0 by 0. The frame of 20 by 10
    // mm at a width of 400 gives the height of 200.
    ASSERT_EQ(image.size(), QSize(400, 200));
    // 20 px per millimetre; the dot of 0.1 mm is 2 px wide.
    const QPoint expected(15 * 20, (10 - 7.5) * 20);
    // The threshold lies between black and white, so the pale pixels at the smoothed rim of the
    // dot do not count.
    auto dark = [&](QPoint p) { return qGray(image.pixel(p)) < 160; };
    // The centre at 300,50 is a corner between four pixels, and rounding may darken either side.
    // That is why the pixel up and to the left is accepted too.
    EXPECT_TRUE(dark(expected) || dark(expected - QPoint(1, 1)));
    int darkPixels = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (dark(QPoint(x, y))) {
                ++darkPixels;
                EXPECT_LE((QPoint(x, y) - expected).manhattanLength(), 4) << x << "," << y;
            }
    // Without this the loop would also pass on an entirely white picture.
    EXPECT_GT(darkPixels, 0);
}

} // namespace

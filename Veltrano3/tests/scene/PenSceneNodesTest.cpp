// The pen scene nodes and the pen property container over a simulated
// controller: pen names and pen line parameters follow the controller.
#include "Veltrano3/scene/PenMapSceneNode.h"
#include "Veltrano3/scene/UsePenPropertyContainer.h"
#include "Veltrano3/scene/UsePenSceneNode.h"

#include "support/BridgeFixture.h"
#include "support/ControllerFixture.h"

#include "QorSim/NodeTree.h"
#include "QorSim/TransformPenJobFixture.h"
#include "TLV_CAL/controllers/AbstractSystemController.h"
#include "TLV_CAL/nodes/AbstractJobNode.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using TLV_CAL_Tests::waitUntil;

namespace {

// Fills the simulated tree with the pen job and connects a controller to it. Tests change values
// on the simulator's side with modify() and wait until the change has come through to the scene
// nodes.
class PenSceneNodesTest : public TLV_CAL_Tests::CControllerTest
{
protected:
    void SetUp() override
    {
        // The tree is filled before the base class sets up and the controller connects, so the job
        // and pen nodes are there when it reads the tree. A failed assertion in SetUp() keeps the
        // test body from running.
        QorSim::loadTransformPenJobFixture(sim.nodes->tree());
        CControllerTest::SetUp();
        controller = connectedWithTree();
        ASSERT_TRUE(controller);
    }

    TLV_CAL::CAbstractJobNode* job(const QString& path)
    {
        // Uses EXPECT because ASSERT cannot be used in a function that returns a value. A wrong
        // path is therefore reported and a null pointer goes on to the caller.
        auto* node = qobject_cast<TLV_CAL::CAbstractJobNode*>(controller->getNode(path));
        EXPECT_TRUE(node) << path.toStdString();
        return node;
    }

    void modify(const std::string& path, const QorSim::CSimValue& value)
    {
        // Writing the value and announcing it are two steps, and both are needed for the
        // controller to hear of it. The effect arrives later, so callers wait with waitUntil()
        // before they check.
        ASSERT_TRUE(sim.nodes->tree().setValue(path, value)) << path;
        sim.nodes->notifyModified(path);
    }

    TLV_CAL::CAbstractSystemController* controller = nullptr;
};

TEST_F(PenSceneNodesTest, PenMapAnnouncesTheNamedPensAndIgnoresNumbersOutOfRange)
{
    CPenMapSceneNode node(nullptr, nullptr);
    // The spy is created before the job node is set, so it also counts the names announced during
    // the first read.
    QSignalSpy changes(&node, &CPenMapSceneNode::penNameChanged);
    node.setJobNode(job(QStringLiteral("usr.job.P.Map")));
    EXPECT_EQ(node.mappedPenName(3), QStringLiteral("P1"));
    // Pen 7 has no name yet, while 0, 33 and -1 are outside the map; all of them give an empty
    // string, so callers cannot tell the two apart.
    for (int penNumber : {7, 0, 33, -1})
        EXPECT_EQ(node.mappedPenName(penNumber), QString()) << penNumber;
    // Only the one named pen is announced, not the empty entries. The arguments are the node, the
    // new name and the old name.
    ASSERT_EQ(changes.count(), 1);
    EXPECT_EQ(changes.at(0).at(0).value<CJobSceneNode*>(), &node);
    EXPECT_EQ(changes.at(0).at(1).toString(), QStringLiteral("P1"));
    EXPECT_EQ(changes.at(0).at(2).toString(), QString());

    // "Pen40" is no pen of the map; the change of "Pen7" after it shows it arrived.
    node.penNameVariableChanged(controller->getNode(QStringLiteral("usr.job.P.Map..Pen40")));
    modify("usr.job.P.Map..Pen40", QorSim::CSimValue::string("P2"));
    modify("usr.job.P.Map..Pen7", QorSim::CSimValue::string("P2"));
    ASSERT_TRUE(waitUntil([&] { return changes.count() >= 2; }));
    // Exactly two: the write to "Pen40" came first, so it would have been counted by now if the
    // map had taken it.
    ASSERT_EQ(changes.count(), 2);
    EXPECT_EQ(changes.at(1).at(1).toString(), QStringLiteral("P2"));
    EXPECT_EQ(node.mappedPenName(7), QStringLiteral("P2"));
    EXPECT_EQ(node.mappedPenName(40), QString());

    // Disconnected: the map no longer hears its variables.
    node.setJobNode(nullptr);
    // The witness listens to the same variables. Once it has the new name, the change has surely
    // been delivered, so the unchanged name in the first node is no matter of timing.
    CPenMapSceneNode witness(nullptr, nullptr);
    witness.setJobNode(job(QStringLiteral("usr.job.P.Map")));
    modify("usr.job.P.Map..Pen7", QorSim::CSimValue::string("P1"));
    ASSERT_TRUE(waitUntil([&] { return witness.mappedPenName(7) == QLatin1String("P1"); }));
    // Dropping the job node keeps the names read so far; they just go stale.
    EXPECT_EQ(node.mappedPenName(7), QStringLiteral("P2"));
    EXPECT_EQ(changes.count(), 2);
}

TEST_F(PenSceneNodesTest, UsePenAnnouncesEachNewNameOnceAndItsExecStateChanges)
{
    CUsePenSceneNode node(nullptr, nullptr);
    QSignalSpy names(&node, &CUsePenSceneNode::penNameChanged);
    QSignalSpy states(&node, &CUsePenSceneNode::execStateChanged);
    node.setJobNode(job(QStringLiteral("usr.job.P.Map.Use")));
    EXPECT_EQ(node.penName(), QStringLiteral("P1"));
    EXPECT_EQ(names.count(), 1);
    // Read while the node's signals were blocked.
    EXPECT_EQ(states.count(), 0);
    EXPECT_TRUE(node.isEnabled());

    // The same name is written twice but must be announced once. With the first read of "P1" that
    // makes two signals.
    for (int i = 0; i < 2; ++i)
        modify("usr.job.P.Map.Use..p_name", QorSim::CSimValue::string("P2"));
    // Written last as a marker: when the exec change arrives, both name writes have been handled
    // and their count is final.
    modify("usr.job.P.Map.Use..exec", QorSim::CSimValue::string("Skip"));
    ASSERT_TRUE(waitUntil([&] { return states.count() == 1; }));
    EXPECT_EQ(names.count(), 2);
    EXPECT_EQ(names.at(1).at(1).toString(), QStringLiteral("P2"));
    EXPECT_EQ(names.at(1).at(2).toString(), QStringLiteral("P1"));
    // The new state comes first and the old one second: Neutral becomes Skip, which also disables
    // the entity.
    EXPECT_EQ(states.at(0).at(0).value<CJobSceneNode::ExecType>(), CJobSceneNode::Skip);
    EXPECT_EQ(states.at(0).at(1).value<CJobSceneNode::ExecType>(), CJobSceneNode::Neutral);
    EXPECT_FALSE(node.isEnabled());
}

TEST(PenSceneNodeWalks, FindTheRealPenNodesAboveByState)
{
    CPenMapSceneNode penMap(nullptr, nullptr);
    // Children are made with new because the parent entity deletes them; penMap on the stack owns
    // the whole chain.
    auto* usePen = new CUsePenSceneNode(&penMap, nullptr);
    auto* leaf = new CJobSceneNode(usePen, nullptr);
    EXPECT_EQ(leaf->ancestorUsePenSceneNodes(), QList<CJobSceneNode*>{usePen});
    EXPECT_EQ(leaf->ancestorPenMapSceneNodes(), QList<CJobSceneNode*>{&penMap});
    // Unread nodes count as skipped, so the nearest one is active.
    EXPECT_EQ(CJobSceneNode::activeUsePenSceneNode(leaf), usePen);
    EXPECT_EQ(CJobSceneNode::activePenMapSceneNode(leaf), &penMap);
}

TEST_F(PenSceneNodesTest, PenNodesFromTheFactoryOrderServeTheWalks)
{
    CPenMapSceneNode penMap(nullptr, nullptr);
    penMap.setJobNode(job(QStringLiteral("usr.job.P.Map")));
    auto* usePen = new CUsePenSceneNode(&penMap, nullptr);
    usePen->setJobNode(job(QStringLiteral("usr.job.P.Map.Use")));
    auto* lines = new CJobSceneNode(usePen, nullptr);
    lines->setJobNode(job(QStringLiteral("usr.job.P.Map.Use.Lines")));
    // The UsePen node is neutral: only the executed map is in force.
    EXPECT_EQ(CJobSceneNode::activeUsePenSceneNode(lines), nullptr);
    EXPECT_EQ(CJobSceneNode::activePenMapSceneNode(lines), &penMap);
    // Putting the node on "Run" brings it into force, so the walk from the lines now stops at it
    // instead of returning null.
    modify("usr.job.P.Map.Use..exec", QorSim::CSimValue::string("Run"));
    ASSERT_TRUE(waitUntil([&] { return CJobSceneNode::activeUsePenSceneNode(lines) == usePen; }));
    // The SVG pen lookup goes through the real UsePen node to "usr.pens.P1".
    TLV_CAL::CAbstractNode* pen = lines->svgPenNode();
    ASSERT_TRUE(pen);
    EXPECT_EQ(pen->getFullName(), QStringLiteral("usr.pens.P1"));
}

TEST_F(PenSceneNodesTest, ContainerFollowsThePenAndMovesItsConnectionsWithTheName)
{
    CUsePenPropertyContainer container(nullptr, controller);
    QSignalSpy colors(&container, &CUsePenPropertyContainer::foregroundColorChanged);
    QSignalSpy widths(&container, &CUsePenPropertyContainer::widthValueChanged);
    QSignalSpy units(&container, &CUsePenPropertyContainer::widthUnitChanged);
    // The values in use before a pen name is set.
    EXPECT_EQ(container.foregroundColor(), QColor(Qt::black));
    EXPECT_EQ(container.widthValue(), 0.1f);
    EXPECT_EQ(container.widthUnit(), QStringLiteral("mm"));

    container.setPenName(QStringLiteral("P1"));
    EXPECT_EQ(container.foregroundColor(), QColor(255, 0, 0, 128));
    EXPECT_EQ(container.widthValue(), 0.2f);
    EXPECT_EQ(container.widthUnit(), QStringLiteral("mm"));
    EXPECT_EQ(colors.count(), 1);
    EXPECT_EQ(colors.at(0).at(0).toString(), QStringLiteral("P1"));
    // The pen's unit is "mm" like the initial one, so no signal is sent; only real changes are
    // announced.
    EXPECT_EQ(units.count(), 0);

    modify("usr.pens.P1.linepar.raster.width", QorSim::CSimValue::real32(0.75f));
    modify("usr.pens.P1.linepar.raster.width_unit", QorSim::CSimValue::string("inch"));
    // The unit is written after the width, so its arrival means the width has arrived too. The
    // widths so far are 0.1 to 0.2 and 0.2 to 0.75, which gives two signals.
    ASSERT_TRUE(waitUntil([&] { return container.widthUnit() == QLatin1String("inch"); }));
    EXPECT_EQ(container.widthValue(), 0.75f);
    EXPECT_EQ(widths.count(), 2);
    EXPECT_EQ(units.count(), 1);

    // An unknown pen follows the default pen; the old pen is no longer heard.
    container.setPenName(QStringLiteral("nosuch"));
    ASSERT_TRUE(container.penNode());
    EXPECT_EQ(container.penNode()->getFullName(), QStringLiteral("usr.pens.default"));
    EXPECT_EQ(container.foregroundColor(), QColor(0, 255, 0, 255));
    EXPECT_EQ(container.widthValue(), 0.5f);
    EXPECT_EQ(container.widthUnit(), QStringLiteral("mm"));
    // The old pen is written first, so a connection left on it would show up as an extra signal by
    // the time the default pen's change arrives.
    modify("usr.pens.P1.linepar.raster.fg_color", QorSim::CSimValue::int32(int32_t(0x11223344u)));
    modify("usr.pens.default.linepar.raster.fg_color", QorSim::CSimValue::int32(int32_t(0x0000FF40u)));
    // The colour is packed as red, green, blue, alpha from the high byte down: 0x0000FF40 gives 0,
    // 0, 255 and 64.
    ASSERT_TRUE(waitUntil([&] { return container.foregroundColor() == QColor(0, 0, 255, 64); }));
    // One signal each for "P1", for the switch to the default pen and for the default pen's new
    // colour.
    EXPECT_EQ(colors.count(), 3);

    container.setPenName(QStringLiteral("P2"));
    EXPECT_EQ(container.widthUnit(), QStringLiteral("inch"));
    EXPECT_EQ(container.widthValue(), 0.3f);
    modify("usr.pens.default.linepar.raster.width", QorSim::CSimValue::real32(9.0f));
    modify("usr.pens.P2.linepar.raster.width", QorSim::CSimValue::real32(0.4f));
    ASSERT_TRUE(waitUntil([&] { return container.widthValue() == 0.4f; }));
    // Signals three to five are the switch to 0.5, the switch to 0.3 and the change to 0.4. The
    // 9.0 written to the default pen must add none.
    EXPECT_EQ(widths.count(), 5);
    EXPECT_EQ(widths.at(4).at(0).toString(), QStringLiteral("P2"));
}

TEST(UsePenPropertyContainer, CountsUsersWithoutALowerBoundAndNeedsAController)
{
    CUsePenPropertyContainer container(nullptr, nullptr);
    // Releasing before any addRef() is allowed and takes the count to -1, so two later calls of
    // addRef() give 1 and not 2.
    container.release();
    EXPECT_EQ(container.usageCount(), -1);
    container.addRef();
    container.addRef();
    EXPECT_EQ(container.usageCount(), 1);
    // Without a controller no pen can be looked up, and the name is not kept either.
    container.setPenName(QStringLiteral("P1"));
    EXPECT_EQ(container.penName(), QString());
    EXPECT_EQ(container.penNode(), nullptr);
}

} // namespace

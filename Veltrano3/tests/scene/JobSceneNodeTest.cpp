// Job scene nodes over a simulated controller's job tree: the exec state, the
// job-variable hooks, the pen lookups and the SVG document of a subtree.
#include "Veltrano3/scene/GeometricSceneNode.h"
#include "Veltrano3/scene/JobSceneNode.h"
#include "Veltrano3/scene/PenMapSceneNode.h"
#include "Veltrano3/scene/UsePenSceneNode.h"

#include "SvgLint.h"
#include "support/BridgeFixture.h"
#include "support/ControllerFixture.h"

#include "QorSim/NodeTree.h"
#include "TLV_CAL/controllers/AbstractSystemController.h"
#include "TLV_CAL/nodes/AbstractJobNode.h"
#include "TLV_CAL/nodes/ValueReaders.h"
#include "TLV_CAL/nodes/VariableNode.h"
#include "TLV_Common/helpers/SignalBlocker.h"
#include "TLV_Common/helpers/SmartCounter.h"
#include "Veltrano3/interfaces/ISceneNodeViewStyle.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <memory>

using TLV_CAL_Tests::waitUntil;
using Exec = CJobSceneNode::ExecType;

namespace {

// An "exec" text handed to a node directly.
class CExecText : public QObject, public TLV_CAL::IStringValueReader
{
    Q_OBJECT
    Q_INTERFACES(TLV_CAL::IStringValueReader)
public:
    // The text is fixed at construction. Tests hand such an object to execVariableChanged() to set
    // a node's state without a job node or a controller.
    explicit CExecText(const QString& text) : m_text(text) { }
    QString getValue() override { return m_text; }

private:
    QString m_text;
};

// Records what the base calls on a job scene node, as a subclass sees it.
class CRecordingNode : public CJobSceneNode
{
public:
    using CJobSceneNode::CJobSceneNode;
    // Wraps the base call in the two conditions under which the first exec value is read: the
    // update counter is raised and the node's signals are blocked. Both guards end with the scope,
    // so changes that arrive later through a notification run without them.
    void createVariableConnections() override
    {
        TLV_Common::CSmartCounter counting(updateCounter());
        CSignalBlocker blocking(this);
        CJobSceneNode::createVariableConnections();
    }
    // Notes the transition and the updating flag first and then forwards to the base, which does
    // the actual enabling or disabling. Without the forward, the isEnabled() checks on a recording
    // node would fail.
    void applyExecState(ExecType newState, ExecType oldState) override
    {
        // The states appear as their enum numbers: Neutral is 0, Exec is 1 and Skip is 2. "1<2"
        // therefore reads as Exec after Skip.
        applied << QStringLiteral("%1<%2").arg(int(newState)).arg(int(oldState));
        updatingWhileApplied.append(isUpdating());
        CJobSceneNode::applyExecState(newState, oldState);
    }
    // Counts only and does not call the base.
    void jobNodeChanged() override { ++jobNodeChanges; }

    // "new<old" per call of applyExecState.
    QStringList applied;
    // Holds one entry per entry of "applied", at the same index.
    QList<bool> updatingWhileApplied;
    int jobNodeChanges = 0;
};

class CMatrixNode : public CGeometricSceneNode
{
public:
    using CGeometricSceneNode::CGeometricSceneNode;
    // Replaces the base's computation with a count, so a test sees when a recomputation is asked
    // for, not what it yields.
    void updateModelMatrix() override { ++matrixUpdates; }
    int matrixUpdates = 0;
};

// A style source in which the standard pen colour is the one value the tests look at. The
// remaining colours are invalid QColors, and the flags and sizes are false or zero.
class CStyleOwner : public QObject, public ISceneNodeViewStyle
{
    Q_OBJECT
    Q_INTERFACES(ISceneNodeViewStyle)
public:
    // Differs from black, so a pen lookup that falls back to the style can be told from one that
    // has no style and falls back to black.
    QColor standardPenColor() override { return QColor(0x12, 0x34, 0x56); }
    QColor selectedColor() override { return {}; }
    QColor inactiveColor() override { return {}; }
    bool isHighlightShown() override { return false; }
    QColor highlightColor() override { return {}; }
    bool isLineStartPointShown() override { return false; }
    QColor lineStartPointColor() override { return {}; }
    int lineStartPointSize() override { return 0; }
    bool isLineEndPointArrowShown() override { return false; }
    QColor lineEndPointArrowColor() override { return {}; }
    int lineEndPointArrowLength() override { return 0; }
    int lineEndPointArrowWidth() override { return 0; }
    QColor previewHeadLineColor() override { return {}; }
    QColor previewJumpLineColor() override { return {}; }
    QColor previewTailLineColor() override { return {}; }
    QColor previewMainLineColor() override { return {}; }
};

// Job names a controller may send: markup characters, a comment's "--" and a
// control character, which XML 1.0 does not allow at all.
const char* const OddJobNames[] = {"a&b<\"c\"--d>", "7 bell\x07"};

// Every test gets its own simulated tree and a connected controller. Tests that change exec texts
// or delete pens therefore do not affect one another.
class JobSceneNodeTest : public TLV_CAL_Tests::CControllerTest
{
protected:
    void SetUp() override
    {
        // The tree is filled before the controller connects, so tests can look up these nodes at
        // once. Whatever a test adds later has to be announced with notifyCreated() and waited
        // for.
        QorSim::CNodeTree& tree = sim.nodes->tree();
        tree.addExecJobNode("usr.job", "Scene", "JOB:Job", "Run", {"dx"});
        // The element name repeats the exec text, so "E_Skip" is the group whose exec reads
        // "Skip". The lower-case "neutral" is there for the case-sensitivity check.
        for (const char* exec : {"Neutral", "Skip", "neutral", "Run"})
            tree.addExecJobNode("usr.job.Scene", std::string("E_") + exec, "JOB:Group", exec);
        tree.addExecJobNode("usr.job.Scene", "NoExec", "JOB:Group", "");
        tree.addExecJobNode("usr.job.Scene", "Nested", "JOB:Group", "Run", {"dy"});
        tree.addExecJobNode("usr.job.Scene.Nested", "Inner", "JOB:Group", "Run", {"dz"});
        // The counterpart to "dy" and "dz": an ordinary variable in the same subtree, which
        // relevantVariables() must leave out. The trailing dot of the parent path is part of the
        // address, and the full name becomes "usr.job.Scene.Nested..plain".
        tree.add("usr.job.Scene.Nested.", "plain", "VAR:INT32", QorSim::CSimValue::int32(1));
        tree.addExecJobNode("usr.job", "Other", "JOB:Job", "Run");
        for (const char* name : OddJobNames)
            tree.addExecJobNode("usr.job", name, "JOB:Job", "Run");

        tree.addSpecialPens();
        // The colour is packed as red, green, blue, alpha from the highest byte down: 0xFF000080
        // is expected back as QColor(0xFF, 0, 0, 0x80). The value does not fit a positive int32_t,
        // hence the cast, which keeps the bits.
        tree.addPenRasterParameters("red", int32_t(0xFF000080u), 0.2f, std::string("mm"));
        // The pens cover the width cases: "mm" and a missing unit let the width count as it is,
        // "inch" makes the lookup ignore the 0.2 and use the default 0.1, and "bare" has no width
        // at all.
        tree.addPenRasterParameters("inch", std::nullopt, 0.2f, std::string("inch"));
        tree.addPenRasterParameters("nounit", std::nullopt, 0.3f);
        tree.addPenRasterParameters("bare", std::nullopt);
        tree.addExecJobNode("usr.job", "Pens", "JOB:Job", "Run");
        const struct
        {
            const char* element;
            const char* exec;
            const char* penName;
        } usePens[] = {{"UseRed", "Run", "red"},        {"UseInch", "Run", "inch"},
                       {"UseNoUnit", "Run", "nounit"}, {"UseBare", "Run", "bare"},
                       {"UseEmpty", "Run", ""},        {"UseUnknown", "Run", "nosuch"},
                       {"UseNeutral", "Neutral", "red"}};
        // Each node names its pen in the variable "p_name". "UseEmpty" carries an empty name and
        // "UseUnknown" one for which no pen exists; both should end at the default pen.
        for (const auto& usePen : usePens) {
            tree.addExecJobNode("usr.job.Pens", usePen.element, "JOB:UsePen", usePen.exec);
            tree.add(std::string("usr.job.Pens.") + usePen.element + ".", "p_name", "VAR:STRING",
                     QorSim::CSimValue::string(usePen.penName));
        }
        CControllerTest::SetUp();
        controller = connectedWithTree();
        ASSERT_TRUE(controller);
    }

    // A wrong path or node type is recorded as a failure but does not stop the test, because
    // gtest's ASSERT macros cannot be used in a function that returns a value. The result can then
    // be null.
    TLV_CAL::CAbstractJobNode* job(const QString& path)
    {
        auto* node = qobject_cast<TLV_CAL::CAbstractJobNode*>(controller->getNode(path));
        EXPECT_TRUE(node) << path.toStdString();
        return node;
    }

    // Writes "exec" on the simulator and waits until the node has read it.
    void changeExec(const std::string& jobPath, const char* text, CJobSceneNode& node, Exec expected)
    {
        // Variables sit behind a double dot: the job path, an empty element, then the name, as in
        // "usr.job.Scene.E_Run..exec".
        const std::string path = jobPath + "..exec";
        // The value is written before the notification goes out, so whoever reads in response
        // finds the new text. An ASSERT that fails in this helper leaves only the helper; the
        // calling test goes on.
        ASSERT_TRUE(sim.nodes->tree().setValue(path, QorSim::CSimValue::string(text)));
        sim.nodes->notifyModified(path);
        // The wait ends at once if the node is already in the expected state. Callers must
        // therefore ask for a state that differs from the current one, or the change may not have
        // arrived yet.
        ASSERT_TRUE(waitUntil([&] { return node.ownExecState() == expected; })) << text;
    }

    TLV_CAL::CAbstractSystemController* controller = nullptr;
};

// ------------------------------------------------------------------ exec state

TEST_F(JobSceneNodeTest, OwnStateFollowsTheExecTextCaseSensitively)
{
    // Only the exact texts "Neutral" and "Skip" have a meaning of their own. Any other text,
    // "neutral" included, counts as Exec, while a job node without an exec text is skipped.
    const struct
    {
        const char* element;
        Exec state;
    } cases[] = {{"E_Neutral", CJobSceneNode::Neutral},
                 {"E_Skip", CJobSceneNode::Skip},
                 {"E_neutral", CJobSceneNode::Exec},
                 {"E_Run", CJobSceneNode::Exec},
                 {"NoExec", CJobSceneNode::Skip}};
    for (const auto& entry : cases) {
        // A fresh node per case, so that each one starts from Skip, the state of a node that has
        // no job node yet, and nothing carries over from the case before.
        CJobSceneNode node(nullptr, nullptr);
        EXPECT_EQ(node.execState(), CJobSceneNode::Skip);
        node.setJobNode(job(QStringLiteral("usr.job.Scene.") + QLatin1String(entry.element)));
        EXPECT_EQ(node.ownExecState(), entry.state) << entry.element;
        EXPECT_EQ(node.execState(), entry.state) << entry.element;
    }
}

TEST_F(JobSceneNodeTest, SkippedAncestorSkipsTheSubtreeWhileNeutralHidesNothing)
{
    CJobSceneNode skipped(nullptr, nullptr);
    skipped.setJobNode(job(QStringLiteral("usr.job.Scene.E_Skip")));
    // The child belongs to its parent scene node, which deletes it. The test must not delete it as
    // well.
    auto* executed = new CJobSceneNode(&skipped, nullptr);
    executed->setJobNode(job(QStringLiteral("usr.job.Scene.E_Run")));
    auto* neutral = new CJobSceneNode(executed, nullptr);
    neutral->setJobNode(job(QStringLiteral("usr.job.Scene.E_Neutral")));
    EXPECT_EQ(executed->ownExecState(), CJobSceneNode::Exec);
    // ownExecState() looks at the node's own exec text, execState() also at the ancestors. Here
    // the own state is Exec and the effective one Skip.
    EXPECT_EQ(executed->execState(), CJobSceneNode::Skip);
    // The skip reaches through the executed node in between: neither that node's Exec nor the own
    // Neutral overrides it.
    EXPECT_EQ(neutral->execState(), CJobSceneNode::Skip);

    CJobSceneNode neutralRoot(nullptr, nullptr);
    neutralRoot.setJobNode(job(QStringLiteral("usr.job.Scene.E_Neutral")));
    auto* child = new CJobSceneNode(&neutralRoot, nullptr);
    child->setJobNode(job(QStringLiteral("usr.job.Scene.E_Run")));
    // Neutral is not handed down. Unlike Skip, it leaves the effective state of a child as the
    // child's own text says.
    EXPECT_EQ(child->execState(), CJobSceneNode::Exec);
}

TEST_F(JobSceneNodeTest, ExecChangesOnTheControllerToggleEnabledOnlyAcrossSkip)
{
    CRecordingNode node(nullptr, nullptr);
    // Nodes start enabled, so the node is disabled first to make the enabling by setJobNode()
    // visible. The spy is created afterwards and does not count this call.
    node.setEnabled(false);
    QSignalSpy enabledChanges(&node, &Qt3DCore::QNode::enabledChanged);
    node.setJobNode(job(QStringLiteral("usr.job.Scene.E_Neutral")));
    // Read at once (Skip to Neutral enables) while the node's signals are
    // blocked and it counts as updating.
    EXPECT_TRUE(node.isEnabled());
    // The node was enabled while its signals were blocked, so the change went unannounced.
    EXPECT_EQ(enabledChanges.count(), 0);
    EXPECT_EQ(node.updatingWhileApplied, QList<bool>{true});
    EXPECT_FALSE(node.isUpdating());

    const std::string path = "usr.job.Scene.E_Neutral";
    // Neutral to Exec leaves a disabled node disabled: no setEnabled at all.
    node.setEnabled(false);
    changeExec(path, "Run", node, CJobSceneNode::Exec);
    EXPECT_FALSE(node.isEnabled());
    node.setEnabled(true);
    changeExec(path, "Skip", node, CJobSceneNode::Skip);
    EXPECT_FALSE(node.isEnabled());
    changeExec(path, "Neutral", node, CJobSceneNode::Neutral);
    EXPECT_TRUE(node.isEnabled());
    // One entry per transition: the first was applied inside setJobNode() with the counter raised,
    // the three later ones on notifications with the counter back at zero.
    EXPECT_EQ(node.updatingWhileApplied, (QList<bool>{true, false, false, false}));
    // The four signals are the two setEnabled() calls of this test after attaching, the disabling
    // on Skip and the enabling on Neutral. The step from Neutral to Exec adds none.
    EXPECT_EQ(enabledChanges.count(), 4);
}

// The controller announced the job node before its variables: the node
// follows its "exec" once that is announced too.
TEST_F(JobSceneNodeTest, AnExecAnnouncedAfterItsJobNodeIsFollowed)
{
    QorSim::CNodeTree& tree = sim.nodes->tree();
    tree.addExecJobNode("usr.job.Scene", "Late", "JOB:Group", "");
    // Announces the job node and its variable branch, but no "exec". Notifications take effect
    // with a delay, so the test waits until the controller knows the node before attaching to it.
    sim.nodes->notifyCreated({"usr.job.Scene.Late", "usr.job.Scene.Late."});
    ASSERT_TRUE(waitUntil([&] { return controller->getNode(QStringLiteral("usr.job.Scene.Late")) != nullptr; }));
    CRecordingNode node(nullptr, nullptr);
    node.setJobNode(job(QStringLiteral("usr.job.Scene.Late")));
    EXPECT_EQ(node.ownExecState(), CJobSceneNode::Skip);

    tree.add("usr.job.Scene.Late.", "exec", "VAR:STRING", QorSim::CSimValue::string("Run"));
    sim.nodes->notifyCreated({"usr.job.Scene.Late..exec"});
    ASSERT_TRUE(waitUntil([&] { return node.ownExecState() == CJobSceneNode::Exec; }));
    changeExec("usr.job.Scene.Late", "Neutral", node, CJobSceneNode::Neutral);
    // Skip to Exec, then Exec to Neutral. There is no entry before these, so attaching without an
    // exec text applied nothing: the state was Skip and stayed Skip.
    EXPECT_EQ(node.applied.join(QLatin1Char('|')).toStdString(), "1<2|0<1");
}

TEST(GeometricSceneNode, RecomputesTheMatrixOnlyWhenEnteringOrLeavingExec)
{
    // The counts are running totals over one node that starts in Skip. "Run" enters Exec (1),
    // "Other" is Exec as well and changes nothing, "Skip" leaves it (2). Moving between Skip and
    // Neutral never counts, and the last two steps enter and leave once more (3, 4).
    const struct
    {
        const char* text;
        int updates;
    } steps[] = {{"Neutral", 0}, {"Run", 1}, {"Other", 1}, {"Skip", 2}, {"Neutral", 2},
                 {"Skip", 2},    {"Run", 3}, {"Neutral", 4}};
    CMatrixNode node(nullptr, nullptr);
    for (const auto& step : steps) {
        CExecText text(QLatin1String(step.text));
        node.execVariableChanged(&text);
        EXPECT_EQ(node.matrixUpdates, step.updates) << step.text;
    }
    // The last state is Neutral, which enables the node just as Exec does, though the matrix is
    // not kept up to date for it.
    EXPECT_TRUE(node.isEnabled());
}

// ------------------------------------------------------------------ variable hooks

TEST_F(JobSceneNodeTest, SwitchingJobNodesMovesTheExecConnection)
{
    CRecordingNode node(nullptr, nullptr);
    TLV_CAL::CAbstractJobNode* first = job(QStringLiteral("usr.job.Scene.E_Neutral"));
    TLV_CAL::CAbstractJobNode* second = job(QStringLiteral("usr.job.Scene.E_Run"));
    node.setJobNode(first);
    node.setJobNode(second);
    node.setJobNode(first);
    node.setJobNode(first);
    // Four calls but three changes: setting the job node that is already set is not reported.
    EXPECT_EQ(node.jobNodeChanges, 3);
    EXPECT_EQ(node.jobNode(), first);
    // Drops the transitions that came from switching, so only those caused by notifications
    // remain. The node is in Neutral at this point.
    node.applied.clear();

    // The former job node's change is not heard; the current one's once.
    sim.nodes->tree().setValue("usr.job.Scene.E_Run..exec", QorSim::CSimValue::string("Skip"));
    // Sent before the changes of the current job node. By the time those have arrived, a
    // connection left over from the former one would have left its mark in "applied".
    sim.nodes->notifyModified("usr.job.Scene.E_Run..exec");
    changeExec("usr.job.Scene.E_Neutral", "Run", node, CJobSceneNode::Exec);
    changeExec("usr.job.Scene.E_Neutral", "Skip", node, CJobSceneNode::Skip);
    // Exec after Neutral, then Skip after Exec.
    const std::string expected = "1<0|2<1";
    EXPECT_EQ(node.applied.join(QLatin1Char('|')).toStdString(), expected);

    node.setJobNode(nullptr);
    // Clearing the job node is a change like any other and is reported too.
    EXPECT_EQ(node.jobNodeChanges, 4);
    // The detached node is expected to do nothing, which cannot be waited for. The witness listens
    // to the same variable, and its change of state shows that the notification has gone through.
    CJobSceneNode witness(nullptr, nullptr);
    witness.setJobNode(first);
    changeExec("usr.job.Scene.E_Neutral", "Neutral", witness, CJobSceneNode::Neutral);
    EXPECT_EQ(node.applied.join(QLatin1Char('|')).toStdString(), expected);
}

TEST_F(JobSceneNodeTest, DetachingDropsTheJobNodeOnceAndStopsListening)
{
    CRecordingNode node(nullptr, nullptr);
    auto* child = new CRecordingNode(&node, nullptr);
    TLV_CAL::CAbstractJobNode* scene = job(QStringLiteral("usr.job.Scene.E_Run"));
    node.setJobNode(scene);
    child->setJobNode(job(QStringLiteral("usr.job.Scene.E_Neutral")));
    // With a job node the description is built from its full name and the scene node's id; without
    // one it falls back to the general scene node description, as checked after detaching.
    EXPECT_EQ(node.description(),
              QStringLiteral("usr.job.Scene.E_Run, Id = %1").arg(node.id().id()));
    // Detaching is repeatable: the second call finds no job node and reports nothing. The count of
    // 2 below is one for setting and one for dropping the job node.
    node.detachFromScene();
    node.detachFromScene();
    // Detaching takes the children out of the node.
    std::unique_ptr<CRecordingNode> detachedChild(child);
    // Having no parent any more, the child would not be deleted by anyone, so the smart pointer
    // above takes it over.
    EXPECT_EQ(child->parent(), nullptr);
    EXPECT_EQ(node.jobNode(), nullptr);
    EXPECT_EQ(node.jobNodeChanges, 2);
    EXPECT_EQ(child->jobNode(), nullptr);
    EXPECT_EQ(child->jobNodeChanges, 2);
    // -1 is the handle a node reports as long as it has no job node.
    EXPECT_EQ(node.getNodeHandle(), HNodeObject(-1));
    EXPECT_EQ(node.description(), CVectorEditorSceneNode::sceneNodeDescription(&node));

    node.applied.clear();
    sim.nodes->tree().setValue("usr.job.Scene.E_Run..exec", QorSim::CSimValue::string("Skip"));
    sim.nodes->notifyModified("usr.job.Scene.E_Run..exec");
    // A second node still listening shows the notification has been delivered.
    CJobSceneNode witness(nullptr, nullptr);
    witness.setJobNode(job(QStringLiteral("usr.job.Scene.E_Neutral")));
    changeExec("usr.job.Scene.E_Neutral", "Run", witness, CJobSceneNode::Exec);
    EXPECT_EQ(node.applied.join(QLatin1Char('|')).toStdString(), "");
}

TEST_F(JobSceneNodeTest, RelevantVariablesAreTheLineDataModifyingOnesOfTheSubtree)
{
    CJobSceneNode node(nullptr, nullptr);
    EXPECT_TRUE(node.relevantVariables().isEmpty());
    node.setJobNode(job(QStringLiteral("usr.job.Scene.Nested")));
    QStringList names;
    for (QObject* variable : node.relevantVariables())
        names << qobject_cast<TLV_CAL::CAbstractNode*>(variable)->getFullName();
    // Sorting frees the check from the order in which variables are collected. A dot sorts before
    // a letter, so "Nested..dy" precedes "Nested.Inner..dz". The "dx" of the parent job lies above
    // the subtree and is missing.
    names.sort();
    EXPECT_EQ(names.join(QLatin1Char('|')).toStdString(), "usr.job.Scene.Nested..dy|usr.job.Scene.Nested.Inner..dz");
}

TEST_F(JobSceneNodeTest, AnswersTheNodeHandleInterface)
{
    CJobSceneNode node(nullptr, nullptr);
    // qt_metacast() returns a void pointer that already points at the interface part of the
    // object. It has to be cast to exactly that interface, as its address may differ from that of
    // the node.
    auto* reader = static_cast<TLV_CAL::INodeHandleReader*>(node.qt_metacast("telvor.classes.INodeHandleReader/1.0"));
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(reader, static_cast<TLV_CAL::INodeHandleReader*>(&node));
    // The class name and the interface id must lead to the same address.
    EXPECT_EQ(node.qt_metacast("TLV_CAL::INodeHandleReader"), static_cast<void*>(reader));
    EXPECT_EQ(reader->getNodeHandle(), HNodeObject(-1));
    TLV_CAL::CAbstractJobNode* scene = job(QStringLiteral("usr.job.Scene"));
    node.setJobNode(scene);
    EXPECT_EQ(reader->getNodeHandle(), scene->getNodeHandle());
    EXPECT_NE(scene->getNodeHandle(), HNodeObject(-1));
}

// ------------------------------------------------------------------ pen walks

TEST(JobSceneNodePenWalks, FindPenNodesAboveByClassAndState)
{
    CExecText run(QStringLiteral("Run"));
    CExecText neutral(QStringLiteral("Neutral"));
    CExecText skip(QStringLiteral("Skip"));
    // These nodes have no job nodes; their states come from the texts above. The chain from the
    // top is pen map, use-pen node, middle, leaf.
    CPenMapSceneNode penMap(nullptr, nullptr);
    penMap.execVariableChanged(&run);
    auto* usePen = new CUsePenSceneNode(&penMap, nullptr);
    usePen->execVariableChanged(&neutral);
    auto* middle = new CJobSceneNode(usePen, nullptr);
    middle->execVariableChanged(&run);
    auto* leaf = new CJobSceneNode(middle, nullptr);

    // Ancestors are listed from the nearest upwards, without the node itself. Pen nodes are job
    // scene nodes too and appear in the general list.
    EXPECT_EQ(leaf->ancestorJobSceneNodes(), (QList<CJobSceneNode*>{middle, usePen, &penMap}));
    // The node given as the limit ends the walk and is not part of the result.
    EXPECT_EQ(leaf->ancestorJobSceneNodes(usePen), QList<CJobSceneNode*>{middle});
    EXPECT_EQ(leaf->ancestorUsePenSceneNodes(), QList<CJobSceneNode*>{usePen});
    EXPECT_EQ(leaf->ancestorPenMapSceneNodes(), QList<CJobSceneNode*>{&penMap});
    // A neutral pen node is passed over, unless its parent is skipped.
    EXPECT_EQ(CJobSceneNode::activeUsePenSceneNode(leaf), nullptr);
    EXPECT_EQ(CJobSceneNode::activePenMapSceneNode(leaf), &penMap);
    // Unlike the ancestor lists, the search for the active node begins with the node it is given.
    EXPECT_EQ(CJobSceneNode::activePenMapSceneNode(&penMap), &penMap);
    penMap.execVariableChanged(&skip);
    // The lookup goes by the effective state. With the pen map skipped, the use-pen node's own
    // Neutral turns into Skip, and only Neutral is passed over.
    EXPECT_EQ(CJobSceneNode::activeUsePenSceneNode(leaf), usePen);
    EXPECT_EQ(CJobSceneNode::activeUsePenSceneNode(nullptr), nullptr);
}

TEST_F(JobSceneNodeTest, PenLookupsReadThePenOfTheActiveUsePenNode)
{
    CStyleOwner style;
    const QColor styleColor = style.standardPenColor();
    // "owner" decides the fallback colour: with the style it is the style's standard pen colour,
    // without it black. A null "pen" means that no pen is found, which then compares equal to an
    // empty name.
    const struct
    {
        const char* usePen;
        QObject* owner;
        const char* pen;
        QColor color;
        float width;
    } cases[] = {
        {"UseRed", &style, "usr.pens.red", QColor(0xFF, 0, 0, 0x80), 0.2f},
        {"UseInch", &style, "usr.pens.inch", styleColor, 0.1f},
        {"UseNoUnit", nullptr, "usr.pens.nounit", Qt::black, 0.3f},
        {"UseBare", nullptr, "usr.pens.bare", Qt::black, 0.1f},
        {"UseEmpty", &style, "usr.pens.default", styleColor, 0.1f},
        {"UseUnknown", &style, "usr.pens.default", styleColor, 0.1f},
        {"UseNeutral", &style, nullptr, styleColor, 0.1f},
    };
    for (const auto& entry : cases) {
        CUsePenSceneNode usePen(nullptr, &style);
        usePen.setJobNode(job(QStringLiteral("usr.job.Pens.") + QLatin1String(entry.usePen)));
        // The node under test sits below the use-pen node, because svgPenNode() searches upwards.
        // The use-pen node owns it and takes it along at the end of each pass.
        auto* lines = new CJobSceneNode(&usePen, entry.owner);
        lines->setJobNode(job(QStringLiteral("usr.job.Pens")));
        TLV_CAL::CAbstractNode* pen = lines->svgPenNode();
        EXPECT_EQ(pen ? pen->getFullName() : QString(), QLatin1String(entry.pen)) << entry.usePen;
        EXPECT_EQ(lines->svgStrokeColor(pen), entry.color) << entry.usePen;
        EXPECT_FLOAT_EQ(lines->svgStrokeWidth(pen), entry.width) << entry.usePen;
    }

    // Without the default pen an unknown name finds nothing.
    sim.nodes->notifyDeleted({"usr.pens.default"});
    // The lookups must not run before the controller has dropped the pen, or they would still find
    // it.
    ASSERT_TRUE(waitUntil([&] { return !controller->getNode(QStringLiteral("usr.pens.default")); }));
    for (const char* usePenName : {"UseEmpty", "UseUnknown"}) {
        CUsePenSceneNode usePen(nullptr, nullptr);
        usePen.setJobNode(job(QStringLiteral("usr.job.Pens.") + QLatin1String(usePenName)));
        auto* lines = new CJobSceneNode(&usePen, nullptr);
        lines->setJobNode(job(QStringLiteral("usr.job.Pens")));
        EXPECT_EQ(lines->svgPenNode(), nullptr) << usePenName;
    }
    CJobSceneNode withoutJob(nullptr, nullptr);
    EXPECT_EQ(withoutJob.svgPenNode(), nullptr);
    // Colour and width accept a null pen and give the defaults, so a caller can pass on the result
    // of svgPenNode() unchecked.
    EXPECT_EQ(withoutJob.svgStrokeColor(nullptr), QColor(Qt::black));
    EXPECT_FLOAT_EQ(withoutJob.svgStrokeWidth(nullptr), 0.1f);
}

// ------------------------------------------------------------------ SVG

QString header()
{
    // The documents are compared character by character, so the blanks before the line breaks
    // belong to the expected text. The three names go into a single arg() call; a percent sign in
    // one of them is then not taken for a placeholder of the next.
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?> \n"
                          "<!-- Generator: %1 %2, version %3 -->  \n"
                          "<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.1//EN\" "
                          "\"http://www.w3.org/Graphics/SVG/1.1/DTD/svg11.dtd\"> \n"
                          "\n"
                          "<svg \n"
                          "    xmlns=\"http://www.w3.org/2000/svg\" \n"
                          "    xmlns:xlink=\"http://www.w3.org/1999/xlink\" \n"
                          "    xml:space=\"preserve\" \n"
                          "    version=\"1.1\" \n"
                          "    id=\"Ebene_1\" \n")
        .arg(QCoreApplication::organizationName(), QCoreApplication::applicationName(),
             QCoreApplication::applicationVersion());
}

// The width is in viewBox units, of which there are 100 to a millimetre: 10 units are 0.1 mm, the
// same as the default pen width.
const QString Style = QStringLiteral("    fill=\"none\" \n    stroke=\"black\" \n    stroke-width=\"10\" \n  > \n");
// SVG's y axis points down. The outer group mirrors it, so the groups inside can use coordinates
// with y pointing up.
const QString FlipBegin = QStringLiteral("  <g id=\"PYL2SVG_Coordinate_Transform\" transform=\"scale(1,-1)\"> \n");
const QString Trailer = QStringLiteral("  </g> \n</svg> \n");

QString desc(const QString& fullName)
{
    return QStringLiteral("  <desc> \n    This file contains the graphical representation of the %1 %2 job subtree "
                          "\"%3\" \n  </desc> \n")
        .arg(QCoreApplication::organizationName(), QCoreApplication::applicationName(), fullName);
}

// Parses the document and returns the ids of its groups in document order,
// or the parser's error.
QStringList groupIds(const QString& svg, QString* descText = nullptr)
{
    QXmlStreamReader reader(svg);
    QStringList ids;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement() && reader.name() == QLatin1String("g"))
            ids << reader.attributes().value(QLatin1String("id")).toString();
        // readElementText() moves the reader on to the end of the element, so this comes last in
        // the pass. The text is trimmed because the document puts it on an indented line of its
        // own.
        if (descText && reader.isStartElement() && reader.name() == QLatin1String("desc"))
            *descText = reader.readElementText().trimmed();
    }
    // The error takes the place of the ids gathered so far, so a comparison with expected names
    // fails and prints the reason.
    if (reader.hasError())
        return {QStringLiteral("error: ") + reader.errorString()};
    return ids;
}

TEST_F(JobSceneNodeTest, WritesTheDocumentOfASubtreeWithFrameAndIndentedGroups)
{
    CJobSceneNode root(nullptr, nullptr);
    root.setJobNode(job(QStringLiteral("usr.job.Scene")));
    auto* nested = new CJobSceneNode(&root, nullptr);
    nested->setJobNode(job(QStringLiteral("usr.job.Scene.Nested")));
    auto* inner = new CJobSceneNode(nested, nullptr);
    inner->setJobNode(job(QStringLiteral("usr.job.Scene.Nested.Inner")));
    auto* skipped = new CJobSceneNode(&root, nullptr);
    skipped->setJobNode(job(QStringLiteral("usr.job.Scene.E_Skip")));
    // A child of the skipped group, which must disappear together with it.
    new CJobSceneNode(skipped, nullptr);
    auto* neutral = new CJobSceneNode(&root, nullptr);
    neutral->setJobNode(job(QStringLiteral("usr.job.Scene.E_Neutral")));
    // Scene nodes that are no job scene nodes are not written.
    new CVectorEditorSceneNode(&root, nullptr);

    // Text already in the string shows that writeToSVG() appends and does not replace.
    QString svg = QStringLiteral("kept|");
    // The frame appears twice: in millimetres as position and size, and times 100 as the viewBox.
    // An x of -10 becomes "-10mm" and -1000.
    root.writeToSVG(svg, QRectF(-10, -20, 100, 50));
    const QString expected = QStringLiteral("kept|") + header()
                             + QStringLiteral("    x=\"-10mm\" \n    y=\"-20mm\" \n    width=\"100mm\" \n"
                                              "    height=\"50mm\" \n    viewBox=\"-1000 -2000 10000 5000\" \n")
                             + Style + desc(QStringLiteral("usr.job.Scene")) + FlipBegin
                             + QStringLiteral("    <g id=\"Scene\"> \n"
                                              "      <g id=\"Nested\"> \n"
                                              "        <g id=\"Inner\"> \n"
                                              "        </g> \n"
                                              "      </g> \n"
                                              "      <g id=\"E_Neutral\"> \n"
                                              "      </g> \n"
                                              "    </g> \n")
                             + Trailer;
    EXPECT_EQ(svg.toStdString(), expected.toStdString());

    // Removes the five characters of "kept|", since an XML document cannot start with other text.
    svg = svg.mid(5);
    EXPECT_EQ(groupIds(svg).join(QLatin1Char('|')).toStdString(),
              "PYL2SVG_Coordinate_Transform|Scene|Nested|Inner|E_Neutral");
    EXPECT_EQ(xmllintErrors(svg).toStdString(), "");
    QSvgRenderer renderer(svg.toUtf8());
    EXPECT_TRUE(renderer.isValid());
    // An independent reader has to see the same frame: 100 by 50 mm is 10000 by 5000 units.
    EXPECT_EQ(renderer.viewBoxF(), QRectF(-1000, -2000, 10000, 5000));
}

TEST_F(JobSceneNodeTest, EmptyFramesUnsetAndSkippedRootsWriteOnlyTheFrameOfTheDocument)
{
    CJobSceneNode never(nullptr, nullptr);
    QString svg;
    // A height of zero makes the rectangle empty, so the position, size and viewBox lines are left
    // out. With no job node there is no name to describe either, and the desc element is missing
    // too.
    never.writeToSVG(svg, QRectF(0, 0, 100, 0));
    EXPECT_EQ(svg.toStdString(), (header() + Style + FlipBegin + Trailer).toStdString());
    EXPECT_EQ(xmllintErrors(svg).toStdString(), "");

    CJobSceneNode skipped(nullptr, nullptr);
    skipped.setJobNode(job(QStringLiteral("usr.job.Scene.E_Skip")));
    auto* child = new CJobSceneNode(&skipped, nullptr);
    child->setJobNode(job(QStringLiteral("usr.job.Scene.E_Run")));
    svg.clear();
    // A negative width counts as empty as well. The skipped root still has its name in the
    // description, but neither its own group nor that of its executed child is written.
    skipped.writeToSVG(svg, QRectF(5, 5, -1, 10));
    EXPECT_EQ(svg.toStdString(),
              (header() + Style + desc(QStringLiteral("usr.job.Scene.E_Skip")) + FlipBegin + Trailer).toStdString());
    EXPECT_EQ(groupIds(svg).join(QLatin1Char('|')).toStdString(), "PYL2SVG_Coordinate_Transform");
}

TEST_F(JobSceneNodeTest, NamesFromTheControllerCannotBreakTheDocument)
{
    const QString version = QCoreApplication::applicationVersion();
    // XML allows no "--" inside a comment, and the version is written into one. The old value is
    // kept and put back after the loop, because it belongs to the whole application.
    QCoreApplication::setApplicationVersion(QStringLiteral("1.0--beta-"));
    for (const char* name : OddJobNames) {
        CJobSceneNode root(nullptr, nullptr);
        TLV_CAL::CAbstractJobNode* odd = job(QStringLiteral("usr.job.") + QLatin1String(name));
        ASSERT_TRUE(odd) << name;
        root.setJobNode(odd);
        QString svg;
        root.writeToSVG(svg, QRectF(0, 0, 10, 10));

        EXPECT_EQ(xmllintErrors(svg).toStdString(), "") << svg.toStdString();
        QString descText;
        const QStringList ids = groupIds(svg, &descText);
        // The outer transform group and the group of the root. The size is asserted because the
        // second entry is accessed below.
        ASSERT_EQ(ids.size(), 2) << ids.join(QLatin1Char('|')).toStdString();
        // Markup characters come back as they were, control characters replaced.
        QString shown = QStringLiteral("usr.job.") + QLatin1String(name);
        // The bell character cannot be written in XML 1.0 even as an escape, so the replacement
        // character is expected in its place. The first name has none and must come back
        // unchanged.
        shown.replace(QChar(7), QChar::ReplacementCharacter);
        EXPECT_TRUE(descText.endsWith(QStringLiteral("job subtree \"") + shown + QLatin1Char('"')))
            << descText.toStdString();
        // The id is a valid XML name.
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^[A-Za-z_][A-Za-z0-9_.-]*$")).match(ids.at(1)).hasMatch())
            << ids.at(1).toStdString();
        // The offset of 4 skips the "<!--" itself. The text then runs to the first "-->", so a
        // comment ended too early by its content would lack the version checked next.
        const int commentStart = svg.indexOf(QStringLiteral("<!--")) + 4;
        const QString comment = svg.mid(commentStart, svg.indexOf(QStringLiteral("-->")) - commentStart);
        // A blank separates the two hyphens: "1.0--beta-" becomes "1.0- -beta-".
        EXPECT_TRUE(comment.contains(QStringLiteral("1.0- -beta-"))) << comment.toStdString();
        EXPECT_TRUE(QSvgRenderer(svg.toUtf8()).isValid());
    }
    QCoreApplication::setApplicationVersion(version);
}

} // namespace

#include "JobSceneNodeTest.moc"

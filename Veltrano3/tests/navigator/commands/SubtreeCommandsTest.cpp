// Cut, paste, copy, move and create-from-subnodes commands against a
// simulated controller.
#include "navigator/commands/support/CommandFixture.h"
#include "support/BridgeFixture.h"
#include "support/StartupScenario.h"

#include "QorSim/DumpFormat.h"
#include "QorSim/NodeTree.h"
#include "TLV_CAL/controllers/AbstractSystemController.h"
#include "TLV_CAL/controllers/SystemControllerList.h"
#include "TLV_CAL/nodes/AbstractNode.h"
#include "Veltrano3/navigator/commands/ClipboardCutSubtreeCommand.h"
#include "Veltrano3/navigator/commands/ClipboardPasteSubtreeCommand.h"
#include "Veltrano3/navigator/commands/CopySubtreeCommand.h"
#include "Veltrano3/navigator/commands/CreateFromSubnodesCommand.h"
#include "Veltrano3/navigator/commands/MoveSubtreeCommand.h"
#include "Veltrano3/shell/VeltranoLifetimeManager.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUndoStack>

#include <gtest/gtest.h>

using namespace TLV_Kovlink;
using CommandTests::CCommandFixture;
using Names = std::vector<std::string>;

namespace {

// The line data at the start, and the bytes expected again after the last undo.
const std::vector<uint8_t> kLines{0x10, 0x20, 0x30, 0x40, 0x50, 0x60};

void prepareJobAndRawLines(QorSim::CNodeTree& tree)
{
    tree.add("usr.job", "Job1", "JOB:Job");
    tree.addUnnamedSet("usr.job.Job1");
    for (const char* element : {"a", "b", "c"})
        tree.add("usr.job.Job1", element, "JOB:Line");
    // Gives c a child with a value, so the text on the clipboard has to cover more than the node
    // itself.
    tree.add("usr.job.Job1.c", "length", "VAR:REAL64", QorSim::CSimValue::real64(4.5));
    tree.loadRawLinesJobFixture(kLines);
    // The trailing dot puts the trigger into the unnamed set of Lines, so this has to follow the
    // call that loads the Lines job. It starts as false, which makes a written true a real change.
    tree.add("usr.job.Lines.", "create_from_subnodes", "VAR:BOOLEAN", QorSim::CSimValue::boolean(false));
}

QStringList formats()
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    // The clipboard may have no data object; an empty list then lets the contains checks fail
    // instead of crashing.
    return data ? data->formats() : QStringList();
}

QString clipboardTree()
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    // The result is empty both without a data object and when the data lacks this format.
    return data ? QString::fromUtf8(data->data(QStringLiteral("vnd.telvor.veltrano.nodetree"))) : QString();
}

} // namespace

STARTUP_SCENARIO(SubtreeCommands)
{
    CCommandFixture fixture(prepareJobAndRawLines);
    ASSERT_TRUE(fixture.ready());
    QUndoStack* stack = fixture.stack();
    // Child names of Job1 at the start. The blocks below undo their changes to Job1 and return to
    // this list, since the next block builds on it.
    const Names original{"", "a", "b", "c"};
    // Runs one push, undo or redo and waits for the operation it started. The id is read after the
    // step, because the step assigns a new one. A failed ASSERT in here leaves only the lambda;
    // the scenario goes on.
    auto run = [&](CGenericControllerCommand* command, const std::function<void()>& step) {
        step();
        ASSERT_TRUE(fixture.finished(command->getOperationId()));
    };

    // Cut: the subtree, its node and its controller go to the clipboard; undo
    // and redo restore and delete again.
    TLV_CAL::CAbstractNode* c = fixture.node(QStringLiteral("usr.job.Job1.c"));
    ASSERT_NE(c, nullptr);
    // Has to be read before the cut, which deletes the subtree from the simulator's tree.
    const QString dump = QString::fromStdString(QorSim::dumpSubtree(fixture.tree(), "usr.job.Job1.c"));
    auto* cut = new CClipboardCutSubtreeCommand(c);
    EXPECT_EQ(cut->text(), QStringLiteral("Cut subtree usr.job.Job1.c to clipboard."));
    run(cut, [&] { stack->push(cut); });
    for (const char* format : {"vnd.telvor.veltrano.nodetree", "vnd.telvor.veltrano.nodeinfo",
                               "vnd.telvor.veltrano.controllerinfo"})
        EXPECT_TRUE(formats().contains(QString::fromLatin1(format))) << format;
    EXPECT_EQ(clipboardTree(), dump);
    EXPECT_FALSE(fixture.exists(QStringLiteral("usr.job.Job1.c")));
    run(cut, [&] { stack->undo(); });
    EXPECT_EQ(fixture.tree().childNames("usr.job.Job1"), original);
    // Without this the text left by the first cut would satisfy the check below, even if redo did
    // not fill the clipboard.
    QGuiApplication::clipboard()->clear();
    fixture.mark();
    run(cut, [&] { stack->redo(); });
    EXPECT_EQ(clipboardTree(), dump);
    EXPECT_EQ(fixture.pathsSinceMark("ND_Del"), QStringList{QStringLiteral("usr.job.Job1.c")});
    // Brings c back, which the paste and move checks below expect among the children.
    run(cut, [&] { stack->undo(); });

    // Paste beside a child of the same name: undo deletes the pasted root.
    QGuiApplication::clipboard()->setMimeData(TLV_CAL::CAbstractNode::getNodeTreeMimeData(
        QString::fromStdString(QorSim::dumpSubtree(fixture.tree(), "usr.job.Job1.a"))));
    TLV_CAL::CAbstractNode* job = fixture.node(QStringLiteral("usr.job.Job1"));
    ASSERT_NE(job, nullptr);
    auto* paste = new CClipboardPasteSubtreeCommand(job, 0);
    // The two spaces are intended: the name between them is empty until the controller has chosen
    // one.
    EXPECT_EQ(paste->text(), QStringLiteral("Paste subtree  from clipboard in usr.job.Job1."));
    run(paste, [&] { stack->push(paste); });
    EXPECT_EQ(paste->text(), QStringLiteral("Paste subtree a_1 from clipboard in usr.job.Job1."));
    // Index 0 is the first visible place, which lies behind the unnamed set. The name a is taken,
    // so the pasted root is called a_1.
    EXPECT_EQ(fixture.tree().childNames("usr.job.Job1"), (Names{"", "a_1", "a", "b", "c"}));
    fixture.mark();
    run(paste, [&] { stack->undo(); });
    EXPECT_EQ(fixture.pathsSinceMark("ND_Del"), QStringList{QStringLiteral("usr.job.Job1.a_1")});
    EXPECT_EQ(fixture.tree().childNames("usr.job.Job1"), original);
    // Without a subtree on the clipboard nothing is sent.
    QGuiApplication::clipboard()->clear();
    auto* empty = new CClipboardPasteSubtreeCommand(job, 0);
    stack->push(empty);
    // The id is still 0, so redo started no operation. The undo below therefore has nothing to
    // wait for and is called without run.
    EXPECT_EQ(empty->getOperationId(), 0u);
    stack->undo();

    // Copy within the controller; undo deletes the copy.
    TLV_CAL::CAbstractNode* a = fixture.node(QStringLiteral("usr.job.Job1.a"));
    TLV_CAL::CAbstractNode* j0 = fixture.node(QStringLiteral("usr.job.J0"));
    ASSERT_TRUE(a && j0);
    auto* copy = new CCopySubtreeCommand(a, j0, 0);
    EXPECT_EQ(copy->text(), QStringLiteral("Copy subtree usr.job.Job1.a to usr.job.J0."));
    run(copy, [&] { stack->push(copy); });
    // J0 shows no unnamed set among its children, so here index 0 is the very first place.
    EXPECT_EQ(fixture.tree().childNames("usr.job.J0"), (Names{"a", "Rect", "Label"}));
    run(copy, [&] { stack->undo(); });
    EXPECT_EQ(fixture.tree().childNames("usr.job.J0"), (Names{"Rect", "Label"}));
    EXPECT_EQ(fixture.tree().childNames("usr.job.Job1"), original);

    // Moves: each text for its case; undo puts the node back at its old
    // visible position (the parameter set not counted).
    const struct
    {
        const char* node;
        const char* target;
        // Visible position in the target once the node has been taken out. Moving a to 1 inserts
        // it into b, c at 1 and gives b, a, c. Index 3 is past the end of b, c and still makes a
        // the last one.
        int index;
        const char* text;
        // Expected children of Job1 after the move, with the unnamed set listed first.
        Names job1;
    } moves[] = {
        {"c", "usr.job.Job1", 0, "Make the node c the first one on its level.", {"", "c", "a", "b"}},
        {"c", "usr.job.Job1", 1, "Move the node c up one step on its level.", {"", "a", "c", "b"}},
        {"a", "usr.job.Job1", 1, "Move the node a down one step on its level.", {"", "b", "a", "c"}},
        {"a", "usr.job.Job1", 3, "Make the node a the last one on its level.", {"", "b", "c", "a"}},
        {"a", "usr.job.J0", 1, "Move node a to index 1 of node usr.job.J0.", {"", "b", "c"}},
    };
    for (const auto& m : moves) {
        SCOPED_TRACE(m.text);
        // Looked up anew in each round, so that no node pointer is carried across a move and its
        // undo.
        TLV_CAL::CAbstractNode* node = fixture.node(QStringLiteral("usr.job.Job1.") + QString::fromLatin1(m.node));
        TLV_CAL::CAbstractNode* target = fixture.node(QString::fromLatin1(m.target));
        ASSERT_TRUE(node && target);
        auto* move = new CMoveSubtreeCommand(node, target, m.index);
        // Checked before the push, because "up", "down", "first" and "last" compare the target
        // with the place the node still has.
        EXPECT_EQ(move->text(), QString::fromLatin1(m.text));
        run(move, [&] { stack->push(move); });
        EXPECT_EQ(fixture.tree().childNames("usr.job.Job1"), m.job1);
        run(move, [&] { stack->undo(); });
        EXPECT_EQ(fixture.tree().childNames("usr.job.Job1"), original);
    }
    // The loop compares only the children of Job1. This shows that the move into J0 left nothing
    // behind there after its undo.
    EXPECT_EQ(fixture.tree().childNames("usr.job.J0"), (Names{"Rect", "Label"}));

    // Create-from-subnodes: the trigger is set; undo writes the line data back
    // byte for byte after the controller rebuilt it.
    TLV_CAL::CAbstractNode* lines = fixture.node(QStringLiteral("usr.job.Lines"));
    ASSERT_NE(lines, nullptr);
    auto* build = new CCreateFromSubnodesCommand(lines);
    EXPECT_EQ(build->text(), QStringLiteral("Create new line data for the node usr.job.Lines from its subnodes."));
    fixture.mark();
    run(build, [&] { stack->push(build); });
    std::string type;
    QorSim::CSimValue value;
    // Only makes sure that the trigger node exists. What was written to it is taken from the
    // recorded frame below, and value is filled anew later.
    ASSERT_TRUE(fixture.tree().nodeInfo("usr.job.Lines..create_from_subnodes", type, value));
    const auto sets = fixture.framesSinceMark("ND_Set");
    ASSERT_EQ(sets.size(), 1u);
    bool wroteTrue = false;
    // Looks for the tag by its type. Without a boolean tag wroteTrue stays false and the check
    // fails.
    for (int i = 1; const TAGOBJECT* tag = sets[0].child(i); ++i)
        if (const auto* flag = tagCast<TOBJ_BOOLEAN>(tag))
            wroteTrue = flag->value;
    EXPECT_TRUE(wroteTrue);
    // Plays the controller's part: the simulator does not rebuild the data itself here, so the
    // test replaces the six bytes by two others and announces the change. Otherwise the comparison
    // after undo would pass without any write.
    fixture.tree().setValue("usr.job.Lines..data", QorSim::CSimValue::bin({0xAA, 0xBB}));
    fixture.sim().nodes->notifyModified("usr.job.Lines..data");
    run(build, [&] { stack->undo(); });
    ASSERT_TRUE(fixture.tree().nodeInfo("usr.job.Lines..data", type, value));
    EXPECT_EQ(value.bytes, kLines);

    // Copy and move between two controllers do nothing.
    TLV_CAL_Tests::CSimulatedController other;
    ASSERT_TRUE(other.simulator.start());
    TLV_CAL::CSystemControllerList* list = CVeltranoLifetimeManager::getSystemControllerList();
    list->add(other.identifier());
    // The list appends, so last() is the controller just added. It has to be fetched before
    // anything else is added.
    TLV_CAL::CAbstractSystemController* second = list->last();
    ASSERT_TRUE(TLV_CAL_Tests::connectWithTree(second, 20000));
    TLV_CAL::CAbstractNode* foreign = second->getNode(QStringLiteral("usr.job.J1"));
    ASSERT_NE(foreign, nullptr);
    // Source and target belong to different controllers, which is the only difference from the
    // copy and moves above.
    auto* across = new CCopySubtreeCommand(a, foreign, 0);
    auto* moveAcross = new CMoveSubtreeCommand(a, foreign, 0);
    fixture.mark();
    const int otherFrames = int(other.simulator.frames().size());
    stack->push(across);
    stack->push(moveAcross);
    EXPECT_EQ(across->getOperationId(), 0u);
    EXPECT_EQ(moveAcross->getOperationId(), 0u);
    // Nothing is expected, so there is no event to wait for. The pause gives a frame sent by
    // mistake time to arrive.
    TLV_CAL_Tests::waitUntil([] { return false; }, 200);
    EXPECT_TRUE(fixture.framesSinceMark("ND_QorBuild").empty());
    EXPECT_TRUE(fixture.framesSinceMark("JobMoveSubtree").empty());
    // The move command is looked for only at the first simulator. At the second one, all recorded
    // frames are searched for a subtree build.
    for (const auto& frame : other.simulator.frames().frames())
        EXPECT_NE(frame.command, "ND_QorBuild");
    // Other traffic may go on in the meantime, so the number may grow and is not compared for
    // equality.
    EXPECT_GE(int(other.simulator.frames().size()), otherFrames);
    // The order matters: disconnect, wait until it is done, then delete the commands, two of which
    // were built with a node of this controller, and only then remove the controller from the
    // list.
    second->disconnectDevice();
    TLV_CAL_Tests::waitUntil([&] { return second->getConnectionState() == TLV_CAL::Disconnected; }, 10000);
    stack->clear();
    list->remove(second);
}

TEST(UndoCommands, SubtreesMoveBetweenParentsAndComeBackOnUndo)
{
    QTemporaryDir home;
    // Must repeat the name given to STARTUP_SCENARIO; otherwise the wrong scenario, or none, would
    // be asked for.
    const auto result = StartupScenario::run("SubtreeCommands", home.path());
    ASSERT_EQ(result.exitCode, 0) << result.output.toStdString();
}

// Create, pen-link and delete commands against a simulated controller that
// chooses names and announces nodes as a controller does.
#include "navigator/commands/support/CommandFixture.h"
#include "support/BridgeFixture.h"
#include "support/StartupScenario.h"

#include "QorSim/DumpFormat.h"
#include "QorSim/NodeEditingCommands.h"
#include "QorSim/NodeTree.h"
#include "TLV_CAL/controllers/AbstractSystemController.h"
#include "TLV_CAL/nodes/AbstractNode.h"
#include "Veltrano3/navigator/commands/CreateNodeCommand.h"
#include "Veltrano3/navigator/commands/CreatePenNodeCommand.h"
#include "Veltrano3/navigator/commands/DeleteNodeCommand.h"
#include "Veltrano3/shell/VeltranoMessageHandler.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUndoStack>

#include <gtest/gtest.h>

#include <chrono>

using namespace TLV_Kovlink;
using CommandTests::CCommandFixture;

namespace {

// A job whose first child is its unnamed parameter set, and three elements.
void prepareTree(QorSim::CNodeTree& tree)
{
    tree.add("usr.job", "Job1", "JOB:Job");
    // Added before the elements so that it becomes child 0. The index checks in the scenario
    // depend on this place.
    tree.addUnnamedSet("usr.job.Job1");
    // The trailing dot names the set, whose own name is empty, so the full path of the variable is
    // "usr.job.Job1..speed".
    tree.add("usr.job.Job1.", "speed", "VAR:REAL32", QorSim::CSimValue::real32(1.0f));
    for (const char* element : {"a", "b", "c"})
        tree.add("usr.job.Job1", element, "JOB:Line");
    // Gives b a child with a value, so that a restored b can be told from a bare new node of the
    // same name.
    tree.add("usr.job.Job1.b", "length", "VAR:REAL64", QorSim::CSimValue::real64(4.5));
}

// The pen names written, with the node ids they went to.
std::vector<std::pair<int64_t, std::string>> penNamesWritten(CCommandFixture& fixture)
{
    // Collects one pair for each ND_Set frame since the mark. Reading also moves the mark on, so a
    // frame is returned once and callers that poll have to gather the results themselves.
    std::vector<std::pair<int64_t, std::string>> written;
    for (const QorSim::CRecordedFrame& frame : fixture.framesSinceMark("ND_Set")) {
        int64_t id = -1;
        std::string text;
        // Starts at child 1 and stops at the first null child. The tags are told apart by type,
        // not by position; a frame without an id gives -1, and one without a string gives an empty
        // name.
        for (int i = 1; const TAGOBJECT* tag = frame.child(i); ++i) {
            if (const auto* value = tagCast<TOBJ_INT64>(tag))
                id = value->value;
            else if (const auto* value = tagCast<TOBJ_STRING>(tag))
                text = value->text();
        }
        written.emplace_back(id, text);
    }
    return written;
}

std::vector<std::string> children(CCommandFixture& fixture, const std::string& path)
{
    // Read from the simulator's tree, not from the client's nodes, so it shows what the controller
    // really holds. The unnamed set appears as "".
    return fixture.tree().childNames(path);
}

} // namespace

STARTUP_SCENARIO(NodeLifeCycleCommands)
{
    CCommandFixture fixture(prepareTree);
    ASSERT_TRUE(fixture.ready());
    QUndoStack* stack = fixture.stack();
    TLV_CAL::CAbstractNode* jobs = fixture.node(QStringLiteral("usr.job"));
    ASSERT_NE(jobs, nullptr);

    // A job created under a taken name: the controller's name is taken over
    // before the operation ends, and every later step acts on it.
    auto* create = new CCreateNodeCommand(jobs, QStringLiteral("Job1"), QStringLiteral("JOB:Job"), 0);
    int textChanged = 0;
    QObject::connect(create, &CGenericControllerCommand::textChanged, [&](QUndoCommand* sender) {
        // Counts a signal only when it names this command as its sender.
        textChanged += sender == create;
    });
    fixture.mark();
    stack->push(create);
    // The id is read after the push because redo assigns it. The checks below need the finished
    // operation, as the controller answers later.
    ASSERT_TRUE(fixture.finished(create->getOperationId()));
    EXPECT_EQ(textChanged, 1);
    EXPECT_EQ(create->text(), QStringLiteral("Create node usr.job.Job1_1 of type JOB:Job."));
    // The new job was asked for at index 0, so it stands before Job1.
    EXPECT_EQ(children(fixture, "usr.job").front(), "Job1_1");
    fixture.mark();
    stack->undo();
    ASSERT_TRUE(fixture.finished(create->getOperationId()));
    // Deleting by the requested name would have removed the older Job1 instead.
    EXPECT_EQ(fixture.pathsSinceMark("ND_Del"), QStringList{QStringLiteral("usr.job.Job1_1")});
    EXPECT_TRUE(fixture.exists(QStringLiteral("usr.job.Job1")));
    EXPECT_FALSE(fixture.exists(QStringLiteral("usr.job.Job1_1")));
    stack->redo();
    ASSERT_TRUE(fixture.finished(create->getOperationId()));
    // Redo asks for the adopted name, not for "Job1" again. That name is free after the undo, so
    // the controller keeps it and the text does not change a second time. No new mark is needed,
    // because the read above moved it past the ND_Del.
    EXPECT_EQ(fixture.pathsSinceMark("ND_New"), QStringList{QStringLiteral("usr.job.Job1_1")});
    stack->undo();
    ASSERT_TRUE(fixture.finished(create->getOperationId()));
    EXPECT_EQ(fixture.pathsSinceMark("ND_Del"), QStringList{QStringLiteral("usr.job.Job1_1")});
    EXPECT_TRUE(fixture.exists(QStringLiteral("usr.job.Job1")));
    EXPECT_EQ(textChanged, 1);

    // A dropped pen: "p_name" gets the pen's name once the controller reported
    // it, also when that comes well after the creation's answer.
    TLV_CAL::CAbstractNode* job = fixture.node(QStringLiteral("usr.job.Job1"));
    ASSERT_NE(job, nullptr);
    using Announce = QorSim::CNodeEditingCommands::Announce;
    const struct
    {
        // When the simulator announces the new nodes, relative to its answer to ND_New. In the
        // first row p_name is known when the operation ends; in the second it follows 500 ms
        // later, and the command has to wait for it.
        Announce when;
        int delayMs;
        const char* name;
        const char* pen;
    } pens[] = {{Announce::BeforeAnswer, 0, "Link", "Pen3"}, {Announce::AfterAnswer, 500, "Late", "Pen7"}};
    for (const auto& c : pens) {
        SCOPED_TRACE(c.name);
        // The setting stays in force until it is changed, which is why it is set back after the
        // loop.
        fixture.editing().setAnnouncement("ND_New", c.when, std::chrono::milliseconds(c.delayMs));
        fixture.mark();
        auto* link = new CCreatePenNodeCommand(job, QString::fromLatin1(c.name), QString::fromLatin1(c.pen), 1);
        EXPECT_EQ(link->text(), QStringLiteral("Create node usr.job.Job1.%1 of type JOB:UsePen.").arg(c.name));
        stack->push(link);
        ASSERT_TRUE(fixture.finished(link->getOperationId()));
        // Two dots, because p_name lies in the unnamed set of the new node, as in
        // "usr.job.Job1.Link..p_name".
        const std::string parameter = std::string("usr.job.Job1.") + c.name + "..p_name";
        std::vector<std::pair<int64_t, std::string>> written;
        TLV_CAL_Tests::waitUntil([&] {
            // Each poll takes the frames away from the next one, so they are appended to a list
            // outside the lambda instead of only being counted.
            for (const auto& write : penNamesWritten(fixture))
                written.push_back(write);
            return !written.empty();
        });
        // The condition is never true, so this just lets 100 ms pass. A second write would arrive
        // in that time and break the size check below.
        TLV_CAL_Tests::waitUntil([&] { return false; }, 100);
        for (const auto& write : penNamesWritten(fixture))
            written.push_back(write);
        ASSERT_EQ(written.size(), 1u);
        // The id is looked up before the undo, while the parameter still exists in the simulator's
        // tree.
        EXPECT_EQ(written[0].first, fixture.tree().idOf(parameter));
        EXPECT_EQ(written[0].second, c.pen);
        // Its undo deletes the node and writes nothing.
        stack->undo();
        ASSERT_TRUE(fixture.finished(link->getOperationId()));
        EXPECT_FALSE(fixture.exists(QString::fromStdString(parameter)));
        TLV_CAL_Tests::waitUntil([&] { return false; }, 100);
        // Covers the whole undo: the mark already stands behind the one write collected above.
        EXPECT_TRUE(penNamesWritten(fixture).empty());
    }
    // A parameter that never comes is reported after the wait, not written.
    fixture.editing().setAnnouncement("ND_New", Announce::BeforeAnswer);
    // With an empty list the simulator creates JOB:UsePen nodes without p_name, so the wait for it
    // must run out.
    fixture.editing().setJobParameters("JOB:UsePen", {});
    {
        QSignalSpy messages(CVeltranoMessageHandler::instance(), &CVeltranoMessageHandler::newMessage);
        auto* link = new CCreatePenNodeCommand(job, QStringLiteral("Lost"), QStringLiteral("Pen1"), 0);
        // Has to come before the push, whose redo starts the creation. The short limit also keeps
        // the test quick.
        link->setPenNameTimeout(200);
        fixture.mark();
        stack->push(link);
        // The creation itself still ends normally. Only the missing parameter is reported, and
        // that message may come later, hence the separate wait.
        ASSERT_TRUE(fixture.finished(link->getOperationId()));
        ASSERT_TRUE(TLV_CAL_Tests::waitUntil([&] { return messages.count() > 0; }));
        EXPECT_EQ(messages.first().at(4).toString(), QStringLiteral("VT_OperationFailed"));
        EXPECT_TRUE(penNamesWritten(fixture).empty());
        // Removes "Lost" again; the child lists of Job1 checked below do not contain it.
        stack->undo();
        ASSERT_TRUE(fixture.finished(link->getOperationId()));
    }

    // Delete of an element below the job's parameter set: the saved index
    // counts without the set, and undo builds the saved text back there.
    TLV_CAL::CAbstractNode* element = fixture.node(QStringLiteral("usr.job.Job1.b"));
    ASSERT_NE(element, nullptr);
    // Taken before the deletion, as the text that undo is expected to send back.
    const std::string dump = QorSim::dumpSubtree(fixture.tree(), "usr.job.Job1.b");
    auto* deletion = new CDeleteNodeCommand(element);
    int deletionText = 0;
    QObject::connect(deletion, &CGenericControllerCommand::textChanged, [&] { ++deletionText; });
    EXPECT_EQ(deletion->text(), QStringLiteral("Delete subtree usr.job.Job1.b."));
    fixture.mark();
    stack->push(deletion);
    ASSERT_TRUE(fixture.finished(deletion->getOperationId()));
    EXPECT_EQ(fixture.pathsSinceMark("ND_Del"), QStringList{QStringLiteral("usr.job.Job1.b")});
    stack->undo();
    ASSERT_TRUE(fixture.finished(deletion->getOperationId()));
    auto builds = fixture.framesSinceMark("ND_QorBuild");
    ASSERT_EQ(builds.size(), 1u);
    EXPECT_EQ(CommandTests::textArgument(builds[0], 0), QStringLiteral("usr.job.Job1"));
    // The tag pointer points into the first element of builds, so builds must stay unchanged while
    // index is in use.
    const auto* index = tagCast<TOBJ_INT32>(builds[0].child(2));
    ASSERT_NE(index, nullptr);
    // The children are "", a, b, c. Counted with the set b would be 2; without it b is 1.
    EXPECT_EQ(index->value, 1);
    EXPECT_EQ(CommandTests::textArgument(builds[0], 3).toStdString(), dump);
    // The index was understood the same way on both sides: b is back between a and c, not one
    // place off.
    EXPECT_EQ(children(fixture, "usr.job.Job1"), (std::vector<std::string>{"", "a", "b", "c"}));
    EXPECT_TRUE(fixture.exists(QStringLiteral("usr.job.Job1.b.length")));
    // The old name was free, so the controller kept it and no text change is announced.
    EXPECT_EQ(deletionText, 0);

    // Restored under another name (a node of the old name exists again): the
    // command follows the controller's name, and redo deletes the restored node.
    stack->redo();
    ASSERT_TRUE(fixture.finished(deletion->getOperationId()));
    // After the redo the children are "", a, c. Index 3 counts the set here, so the new b goes to
    // the end behind c.
    fixture.tree().add("usr.job.Job1", "b", "JOB:Line", QorSim::CSimValue(), 3);
    // Adding to the tree directly tells the client nothing; this announces the node. The wait
    // below makes sure the client knows the new b before undo runs.
    fixture.sim().nodes->notifyCreated({"usr.job.Job1.b"});
    ASSERT_TRUE(TLV_CAL_Tests::waitUntil([&] {
        return fixture.controller()->getNodeHandle(QStringLiteral("usr.job.Job1.b")) != TLV_INVALID_HANDLE_VALUE;
    }));
    stack->undo();
    ASSERT_TRUE(fixture.finished(deletion->getOperationId()));
    EXPECT_EQ(deletionText, 1);
    EXPECT_EQ(deletion->text(), QStringLiteral("Delete subtree usr.job.Job1.b_1."));
    // Undo inserts at the saved visible index 1, right behind a. The name b is taken, so the
    // restored node becomes b_1, and the other b stays last.
    EXPECT_EQ(children(fixture, "usr.job.Job1"), (std::vector<std::string>{"", "a", "b_1", "c", "b"}));
    fixture.mark();
    stack->redo();
    ASSERT_TRUE(fixture.finished(deletion->getOperationId()));
    EXPECT_EQ(fixture.pathsSinceMark("ND_Del"), QStringList{QStringLiteral("usr.job.Job1.b_1")});
    // The node that merely bears the old name must survive the redo.
    EXPECT_TRUE(fixture.exists(QStringLiteral("usr.job.Job1.b")));
}

TEST(UndoCommands, CreatedAndDeletedNodesFollowTheControllersNames)
{
    QTemporaryDir home;
    // The scenario is picked by this string, which has to equal the name given to
    // STARTUP_SCENARIO.
    const auto result = StartupScenario::run("NodeLifeCycleCommands", home.path());
    ASSERT_EQ(result.exitCode, 0) << result.output.toStdString();
}

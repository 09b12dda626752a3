// Node structure operations of a controller connected to the simulator:
// creation with the controller's own names, deletion, renaming, moving and
// subtrees as text and files.

#include "support/BridgeFixture.h"
#include "support/ControllerFixture.h"

#include "QorSim/DumpFormat.h"
#include "QorSim/NodeTree.h"
#include "TLV_CAL/controllers/AbstractSystemController.h"
#include "TLV_CAL/controllers/SystemControllerList.h"
#include "TLV_CAL/messages/CALMessageIds.h"
#include "TLV_CAL/nodes/AbstractNode.h"
#include "TLV_CAL/nodes/VariableNode.h"
#include "TLV_Common/util/FileUtil.h"

#include <QFile>
#include <QMap>
#include <QTemporaryDir>

#include <chrono>

using namespace TLV_CAL;
using namespace TLV_CAL_Tests;

namespace {

// Drives a controller connected to the simulator through creating, deleting, renaming, moving,
// saving and loading nodes, and compares what it signals and reports with the simulator's node
// tree and recorded requests. The slots connected in SetUp() write into two shared members:
// results maps an identifier to its success, and events keeps the signals as text in their order
// of arrival. A test starts an operation, waits in ended() until results knows the identifier, and
// only then looks at events or the tree. Entries stay until a test clears them, so exact
// comparisons of events need a clear() after earlier operations. The type text test stands apart
// and uses no connection.
class StructureOperationsTest : public CControllerTest
{
protected:
    void SetUp() override
    {
        // The dump commands are installed before the base SetUp() and before the controller
        // connects. The returned pointer goes into a member, so this reference is held for the
        // whole test.
        dumps = QorSim::installDumpCommands(sim.simulator, sim.nodes);
        CControllerTest::SetUp();
        controller = addController();
        // A failure here leaves SetUp() before the signals are connected, and googletest then
        // skips the test body. Tests can therefore use controller without checking it.
        ASSERT_TRUE(controller && connectThreaded(controller));
        // Every result signal of the controller, in the order it came.
        QObject::connect(controller, &CAbstractSystemController::operationFinished, controller,
                         [this](uint id, bool success) {
                             // With the controller as context object the slot runs in the
                             // controller's thread, and the connection ends with the controller.
                             // Result and text are stored in one call, so code on that thread
                             // which finds the result also finds the event.
                             results.insert(id, success);
                             // The flag prints as 1 or 0: a success of operation 2 becomes
                             // "finished 2 1".
                             events << QStringLiteral("finished %1 %2").arg(id).arg(success);
                         });
        QObject::connect(controller, &CAbstractSystemController::reqestedNodeNameChanged, controller,
                         [this](CAbstractSystemController* sender, uint id, QString path, QString name) {
                             EXPECT_EQ(sender, controller);
                             // The first arg() fills %1, the second fills %2 and %3 together, so a
                             // percent sign inside the path can't be taken for a marker. Path and
                             // name stay apart, as in "renamed 2 usr.job.|Job1_1".
                             events << QStringLiteral("renamed %1 %2|%3").arg(id).arg(path, name);
                         });
        QObject::connect(controller, &CAbstractSystemController::newSubtreeLoaded, controller,
                         [this](CAbstractSystemController* sender, uint id, QString path, QString name) {
                             EXPECT_EQ(sender, controller);
                             events << QStringLiteral("loaded %1 %2|%3").arg(id).arg(path, name);
                         });
    }

    // Counts over everything recorded since the last clear() of the frames, connection included.
    // Answers that carry the same command are left out, so one exchange counts once.
    size_t requests(const std::string& command)
    {
        size_t count = 0;
        for (const auto& frame : sim.simulator.frames().frames())
            count += frame.isRequest() && frame.command == command ? 1 : 0;
        return count;
    }
    // True for a failed operation as well, since it asks for the entry and not its value; tests
    // read the success from results afterwards. The condition also holds for an operation that
    // ended before this call.
    bool ended(uint id) { return waitUntil([&] { return results.contains(id); }, 10000); }
    bool simulatorHas(const std::string& path)
    {
        return waitUntil([&] { return sim.nodes->tree().exists(path); }, 5000);
    }

    std::shared_ptr<QorSim::CDumpCommands> dumps;
    CAbstractSystemController* controller = nullptr;
    // An identifier stays here once it has ended; a second end signal for it would overwrite the
    // stored success.
    QMap<uint, bool> results;
    QStringList events;
};

} // namespace

TEST(VariableNodeTypes, TypeTextsMapToValueTypes)
{
    // The table fixes the rules of the mapping: upper and lower case count in both parts, a
    // further part after the type is ignored ("VAR:INT32:extra" is still INT32), and a missing or
    // unknown type gives VAR_TYPE_UNKNOWN instead of a near match.
    const struct
    {
        const char* text;
        VAR_TYPE type;
    } cases[] = {
        {"VAR:INT32", VAR_TYPE_INT32},   {"VAR:INT64", VAR_TYPE_INT64},     {"VAR:REAL32", VAR_TYPE_REAL32},
        {"VAR:REAL64", VAR_TYPE_REAL64}, {"VAR:BOOLEAN", VAR_TYPE_BOOLEAN}, {"VAR:STRING", VAR_TYPE_STRING},
        {"VAR:SELECT", VAR_TYPE_SELECT}, {"VAR:SET", VAR_TYPE_SET},         {"VAR:BIN", VAR_TYPE_BIN},
        {"VAR:TEXT", VAR_TYPE_TEXT},     {"VAR:INT32:extra", VAR_TYPE_INT32}, {"VAR:FILE", VAR_TYPE_UNKNOWN},
        {"JOB:Job", VAR_TYPE_UNKNOWN},   {"var:INT32", VAR_TYPE_UNKNOWN},   {"VAR:int32", VAR_TYPE_UNKNOWN},
        {"VAR", VAR_TYPE_UNKNOWN},       {"", VAR_TYPE_UNKNOWN},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CVariableNode::getVarType(QString::fromLatin1(c.text)), c.type) << c.text;
}

TEST_F(StructureOperationsTest, CreatedNodesAnnounceANameTheControllerChangedBeforeTheirEnd)
{
    // Makes the simulator answer a request for Job1 by creating Job1_1, which stands for a
    // controller that picks its own name.
    sim.nodes->renameOnCreate("Job1", "Job1_1");
    // 41 characters; the exact comparison of the event further down would show a name cut
    // anywhere.
    const QString longName = QStringLiteral("AVeryLongJobNameThatTheControllerGaveIt40");
    sim.nodes->renameOnCreate("Long", longName.toStdString());

    const uint renamed = controller->createNode(QStringLiteral("usr.job.Job1"), QStringLiteral("JOB:Job"), -1);
    ASSERT_TRUE(ended(renamed));
    // Comparing the whole list fixes the order too: the new name has to be announced before the
    // end, so that a listener to operationFinished already knows it. The path keeps its trailing
    // dot, so path and name joined give usr.job.Job1_1.
    EXPECT_EQ(events, (QStringList{QStringLiteral("renamed %1 usr.job.|Job1_1").arg(renamed),
                                   QStringLiteral("finished %1 1").arg(renamed)}));
    EXPECT_TRUE(sim.nodes->tree().exists("usr.job.Job1_1"));

    // A name the buffer of old could not take is read back whole.
    events.clear();
    const uint longOne = controller->createNode(QStringLiteral("usr.job.Long"), QStringLiteral("JOB:Job"), -1);
    ASSERT_TRUE(ended(longOne));
    EXPECT_EQ(events, (QStringList{QStringLiteral("renamed %1 usr.job.|%2").arg(longOne).arg(longName),
                                   QStringLiteral("finished %1 1").arg(longOne)}));

    // Kept names announce nothing; "VAR:" texts create variables.
    events.clear();
    const uint kept = controller->createNode(QStringLiteral("usr.vars.Created"), QStringLiteral("VAR:INT32"), 0);
    // This overload takes the value type instead of a text; the node must still get the type text
    // "VAR:REAL64", as checked below.
    const uint byType = controller->createNode(QStringLiteral("usr.vars.Typed"), VAR_TYPE_REAL64, -1);
    ASSERT_TRUE(ended(kept) && ended(byType));
    // Two operations run at once here and may end in either order, so the list is only searched
    // for renamings and not compared as a whole.
    EXPECT_EQ(events.filter(QStringLiteral("renamed")), QStringList());
    EXPECT_TRUE(results.value(kept) && results.value(byType));
    std::string typeText;
    QorSim::CSimValue value;
    ASSERT_TRUE(sim.nodes->tree().nodeInfo("usr.vars.Created", typeText, value));
    EXPECT_EQ(typeText, "VAR:INT32");
    ASSERT_TRUE(sim.nodes->tree().nodeInfo("usr.vars.Typed", typeText, value));
    EXPECT_EQ(typeText, "VAR:REAL64");

    // A type text that names no variable type is refused by Kovlink: no name, failure.
    CReportRecorder reports;
    events.clear();
    // The prefix differs from "JOB:" just in its case. Unlike a refusal that returns 0, this one
    // gets an identifier and fails later, so its report can be read only after ended().
    const uint unknown = controller->createNode(QStringLiteral("usr.vars.Odd"), QStringLiteral("job:Job"), -1);
    ASSERT_TRUE(ended(unknown));
    EXPECT_EQ(events, QStringList{QStringLiteral("finished %1 0").arg(unknown)});
    const QList<CReport> failed = reports.reportsOf(CAL_KovlinkFunctionCallFailed);
    ASSERT_EQ(failed.size(), 1);
    EXPECT_EQ(failed.first().parameters.value("NAME").toString(), QString("CreateNodeOnController"));
    EXPECT_EQ(failed.first().place, QString("CKovlinkFunctionWorker::createNodeByVarType()"));
}

TEST_F(StructureOperationsTest, DeletionIsAnnouncedBeforeTheRequestLeaves)
{
    // Fetched before the deletion, while the path still leads to a node.
    const HNodeObject node = controller->getNodeHandle(QStringLiteral("usr.vars.Int32"));
    QList<std::pair<HController, HNodeObject>> announced;
    // 99 is a start value that can't be mistaken for the expected 0: if the slot never ran, the
    // check below fails instead of passing by chance.
    size_t deletesSeenWhenAnnounced = 99;
    // The signal has overloads, so qOverload has to pick the one with the two handles.
    QObject::connect(controller, qOverload<HController, HNodeObject>(&CAbstractSystemController::subtreeDeleting),
                     controller, [&](HController handle, HNodeObject deleted) {
                         announced.append({handle, deleted});
                         deletesSeenWhenAnnounced = requests("ND_Del");
                     });
    const uint byName = controller->deleteNode(QStringLiteral("usr.vars.Int32"));
    ASSERT_GE(byName, 2u);
    // Nothing waits between the call and this check, so the signal must come from inside
    // deleteNode(), before it returns. That gives listeners the chance to let go of the subtree
    // while it still exists.
    ASSERT_EQ(announced.size(), 1);
    EXPECT_EQ(announced.first(), std::make_pair(controller->getControllerHandle(), node));
    // Has to be checked before the next deletion, because each announcement overwrites the count.
    EXPECT_EQ(deletesSeenWhenAnnounced, 0u);
    ASSERT_TRUE(ended(byName));
    EXPECT_TRUE(results.value(byName));
    EXPECT_FALSE(sim.nodes->tree().exists("usr.vars.Int32"));

    // By handle and through a node object; a failing deletion is announced too.
    CAbstractNode* bool_ = controller->getNode(QStringLiteral("usr.vars.Bool"));
    ASSERT_TRUE(bool_);
    const uint byObject = controller->deleteNode(bool_);
    ASSERT_TRUE(ended(byObject));
    EXPECT_TRUE(results.value(byObject));
    const uint unknown = controller->deleteNode(QStringLiteral("usr.vars.NoSuchNode"));
    ASSERT_TRUE(ended(unknown));
    EXPECT_FALSE(results.value(unknown));
    ASSERT_EQ(announced.size(), 3);
    // The unknown name leads to no node, so the announcement carries the invalid handle; the
    // operation still starts and ends as a failure.
    EXPECT_EQ(announced.last().second, TLV_INVALID_HANDLE_VALUE);
    // The cast selects the overload for node objects. A null object returns 0 and announces
    // nothing, which is why the count stays at 3.
    EXPECT_EQ(controller->deleteNode(static_cast<CAbstractNode*>(nullptr)), 0u);
    EXPECT_EQ(announced.size(), 3);
}

TEST_F(StructureOperationsTest, RenamingRefusesIllegalNamesAndSendsTheOthers)
{
    const HNodeObject node = controller->getNodeHandle(QStringLiteral("usr.vars.String"));
    CReportRecorder reports;
    // A space is refused at either end but allowed inside, as "a b" shows below. Dot, comma,
    // semicolon and colon are refused too.
    for (const char* name : {"", " a", "a ", "a.", "a,b", "a;b", "a:b"})
        EXPECT_EQ(controller->renameNode(node, QString::fromLatin1(name)), 0u) << '"' << name << '"';
    const QList<CReport> refused = reports.reportsOf(CAL_IllegalNodeName);
    ASSERT_EQ(refused.size(), 7);
    EXPECT_EQ(refused.first().place, QString("CAbstractSystemController::renameNode()"));
    // The message names the node and the name it refused.
    EXPECT_EQ(refused.at(4).parameters.value("NAME").toString(), QString("a,b"));
    // Index 4 is the fifth name of the loop, "a,b", as there is one report for each refused name
    // in loop order.
    EXPECT_EQ(refused.at(4).parameters.value("NODENAME").toString(), QString("usr.vars.String"));
    // The names are refused in the controller itself; no request went out for them.
    EXPECT_EQ(requests("ND_Rename"), 0u);

    const uint id = controller->renameNode(node, QStringLiteral("a b"));
    ASSERT_TRUE(ended(id));
    EXPECT_TRUE(results.value(id));
    EXPECT_TRUE(sim.nodes->tree().exists("usr.vars.a b"));

    controller->disconnectDevice();
    // A second recorder, because the first already holds the seven refusals. A null name brings no
    // report now, so the connection is looked at before the name.
    CReportRecorder whileDisconnected;
    EXPECT_EQ(controller->renameNode(node, QString()), 0u);
    EXPECT_TRUE(whileDisconnected.reports().isEmpty());
}

TEST_F(StructureOperationsTest, MovingByNodeObjectsNamesTheMissingOne)
{
    CReportRecorder reports;
    CAbstractNode* target = controller->getNode(QStringLiteral("usr.vars.Set"));
    CAbstractNode* node = controller->getNode(QStringLiteral("usr.vars.Text"));
    ASSERT_TRUE(target && node);
    // Each call leaves out one of the two nodes, and the report's PARAM has to name exactly that
    // one, in the order of the calls.
    EXPECT_EQ(controller->moveSubtree(static_cast<CAbstractNode*>(nullptr), target, 0), 0u);
    EXPECT_EQ(controller->moveSubtree(node, static_cast<CAbstractNode*>(nullptr), 0), 0u);
    const QList<CReport> refused = reports.reportsOf(CAL_ParameterValidationFailed);
    ASSERT_EQ(refused.size(), 2);
    EXPECT_EQ(refused[0].parameters.value("PARAM").toString(), QString("moveNode"));
    EXPECT_EQ(refused[1].parameters.value("PARAM").toString(), QString("targetNode"));
    EXPECT_EQ(refused[0].place, QString("CAbstractSystemController::moveSubtree()"));

    const uint id = controller->moveSubtree(node, target, 0);
    ASSERT_GE(id, 2u);
    ASSERT_TRUE(ended(id));
    // One request for three calls: the two refused ones sent nothing.
    EXPECT_TRUE(requests("JobMoveSubtree") == 1);
}

TEST_F(StructureOperationsTest, ASavedSubtreeLoadsBackUnderANewName)
{
    CAbstractNode* job = controller->getNode(QStringLiteral("usr.job.J0"));
    CAbstractNode* jobs = controller->getNode(QStringLiteral("usr.job"));
    ASSERT_TRUE(job && jobs);
    // The text is the return value itself, so there is no identifier to wait for.
    const QString text = controller->saveSubtreeToString(job);
    ASSERT_FALSE(text.isEmpty());
    EXPECT_TRUE(text.contains(QStringLiteral("Rect")));

    const uint id = controller->loadSubtreeFromString(jobs, text, -1);
    ASSERT_TRUE(ended(id));
    // usr.job.J0 still exists, so the copy comes in as J0_1, and the later load from the file as
    // J0_2. The path has no trailing dot here, unlike the one of a renamed node.
    EXPECT_EQ(events, (QStringList{QStringLiteral("loaded %1 usr.job|J0_1").arg(id),
                                   QStringLiteral("finished %1 1").arg(id)}));
    EXPECT_TRUE(simulatorHas("usr.job.J0_1.Rect"));

    // The same through a file; a missing file is reported and starts nothing.
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("J0.txt"));
    controller->saveSubtreeToFile(job, path);
    events.clear();
    const uint fromFile = controller->loadSubtreeFromFile(jobs, path, -1);
    ASSERT_TRUE(ended(fromFile));
    EXPECT_EQ(events.first(), QStringLiteral("loaded %1 usr.job|J0_2").arg(fromFile));

    CReportRecorder reports;
    const QString missing = folder.filePath(QStringLiteral("missing.txt"));
    EXPECT_EQ(controller->loadSubtreeFromFile(jobs, missing, -1), 0u);
    const QList<CReport> notFound = reports.reportsOf(CAL_FileNotFound);
    ASSERT_EQ(notFound.size(), 1);
    EXPECT_EQ(notFound.first().parameters.value("FILE").toString(), missing);

    // An empty file starts an operation whose worker refuses the empty text.
    const QString empty = folder.filePath(QStringLiteral("empty.txt"));
    // Opening for writing creates the file with no content, and the temporary closes it at the end
    // of the statement.
    QFile(empty).open(QIODevice::WriteOnly);
    // The file exists, so an identifier is given out; the text is checked later in the worker.
    // Hence the failure appears in results, while the missing file above gave 0 at once.
    const uint refused = controller->loadSubtreeFromFile(jobs, empty, -1);
    ASSERT_TRUE(ended(refused));
    EXPECT_FALSE(results.value(refused));
    const QList<CReport> param = reports.reportsOf(CAL_ParameterValidationFailed);
    ASSERT_EQ(param.size(), 1);
    EXPECT_EQ(param.first().parameters.value("PARAM").toString(), QString("subtreeString"));
    EXPECT_EQ(controller->loadSubtreeFromString(nullptr, text, -1), 0u);
}

// A subtree file beyond the job bound is refused with its size and the bound
// before it is read: no operation starts and nothing is sent.
TEST_F(StructureOperationsTest, ASubtreeFileBeyondTheBoundIsRefusedBeforeItIsRead)
{
    CAbstractNode* jobs = controller->getNode(QStringLiteral("usr.job"));
    ASSERT_TRUE(jobs);
    QTemporaryDir folder;
    // Sparse: no disk space, but reading it would take its size in memory and more.
    const QString path = folder.filePath(QStringLiteral("huge.txt"));
    // One byte above the bound, the smallest size that must be refused.
    const qint64 size = TLV_Common::CFileUtil::MaxJobFileBytes + 1;
    {
        // The inner block closes the file, so its full size is on disk before the controller looks
        // at it.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("usr.job.Huge {\n");
        ASSERT_TRUE(file.resize(size));
    }
    CReportRecorder reports;
    // Dropping the frames recorded so far lets the count of requests below speak for this load
    // alone.
    sim.simulator.frames().clear();
    EXPECT_EQ(controller->loadSubtreeFromFile(jobs, path, -1), 0u);
    const QList<CReport> refused = reports.reportsOf(CAL_FileTooLarge);
    ASSERT_EQ(refused.size(), 1);
    EXPECT_EQ(refused.first().parameters.value("FILE").toString(), path);
    EXPECT_EQ(refused.first().parameters.value("SIZE").toString(), QString::number(size));
    EXPECT_EQ(refused.first().parameters.value("LIMIT").toString(),
              QString::number(TLV_Common::CFileUtil::MaxJobFileBytes));
    EXPECT_EQ(requests("ND_QorBuild"), 0u);
    EXPECT_TRUE(events.isEmpty());
}

TEST_F(StructureOperationsTest, AnEmptyDumpLeavesTheFileUntouched)
{
    // The simulator's dump of this node is empty.
    sim.simulator.setCommandHandler("ND_QorDump", [](const QorSim::CCommandContext& context) {
        // The answer is well formed and holds one string without text. The call itself succeeds,
        // so the save has to notice the missing text on its own.
        QorSim::CAnswer answer;
        answer.addPiece(context.requestId()).addChild<TLV_Kovlink::TOBJ_STRING>(std::string());
        return answer;
    });
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("kept.txt"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("old content");
    }
    CReportRecorder reports;
    controller->saveSubtreeToFile(controller->getNode(QStringLiteral("usr.job.J0")), path);
    const QList<CReport> failed = reports.reportsOf(CAL_OperationFailed);
    ASSERT_EQ(failed.size(), 1);
    // The report names the operation that yields the text although the file variant was called:
    // saving to a file goes through saving to a string.
    EXPECT_EQ(failed.first().parameters.value("OPERATION").toString(), QString("saveSubtreeToString"));
    EXPECT_EQ(failed.first().parameters.value("CAUSE").toString(),
              QString("The function call returned an empty string."));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Opening the target for writing would already have cut it to nothing, so the text must be
    // fetched and checked before the file is touched.
    EXPECT_EQ(file.readAll(), QByteArray("old content"));
}

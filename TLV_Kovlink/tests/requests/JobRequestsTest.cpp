/*
 * Runs the job requests against the simulator and compares results, recorded frames and, for job
 * lines, the pieces handed to a callback. A lines request passes its answer on piece by piece and
 * returns when the last piece has come, the wait runs out or an error ends it. While it runs, its
 * id is in activeLineRequests, which is where the abort request finds the streams to stop. The
 * remaining tests cover edits enclosed in begin and end of a modification, transforms of node
 * lists, marking commands that do not wait for an answer, and the controller's table of node
 * types.
 */
#include "requests/RequestFixture.h"

#include "TLV_Kovlink/model/NodeObject.h"
#include "TLV_Kovlink/requests/JobRequests.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <thread>

using namespace TLV_Kovlink;
using namespace RequestTesting;

namespace {

using Items = std::vector<std::string>;

// A copy of what one callback call received, bytes included, so it can be checked after the call
// when the caller's buffer may be gone.
struct Piece {
    int32_t number;
    int32_t last;
    int32_t nodeHandle;
    int32_t userValue;
    std::vector<uint8_t> bytes;
};

// Callbacks may come from a thread other than the test's own, hence the mutex. Tests read pieces
// without it, but only after the requests have returned.
struct PieceLog {
    std::mutex mutex;
    std::vector<Piece> pieces;
    // Static, because the registration takes a plain function pointer; userData must be the
    // PieceLog that was registered with it.
    static void collect(int32_t, const TLV_JOB_LINES* lines, void* userData)
    {
        auto* self = static_cast<PieceLog*>(userData);
        std::lock_guard<std::mutex> guard(self->mutex);
        self->pieces.push_back({lines->pieceNumber, lines->lastPiece, lines->nodeHandle, lines->userValue,
                                std::vector<uint8_t>(lines->bytes, lines->bytes + lines->byteCount)});
    }
};

// Makes an owned heap array, the form in which TOBJ_BIN takes its words. The word count is passed
// to the tag separately and has to match the number of values.
std::unique_ptr<uint16_t[]> words(std::initializer_list<uint16_t> values)
{
    std::unique_ptr<uint16_t[]> data(new uint16_t[values.size()]);
    std::copy(values.begin(), values.end(), data.get());
    return data;
}

// Makes a handler that answers with a single piece under the request's id and lets fill add the
// children. fill is copied into the handler and runs for each command handled, so it must not
// refer to locals that are gone by then.
QorSim::CommandHandler answerWith(std::function<void(TOBJ_RESPONSE&)> fill)
{
    return [fill](const QorSim::CCommandContext& c) {
        QorSim::CAnswer answer;
        fill(answer.addPiece(c.requestId()));
        return answer;
    };
}

QorSim::CommandHandler refuseCommand()
{
    return [](const QorSim::CCommandContext& c) { return QorSim::CAnswer::nak(c.requestId()); };
}

class JobLinesTest : public RequestTest
{
protected:
    void SetUp() override
    {
        // The base class goes first, since the controller has to exist before a callback can be
        // registered with it.
        RequestTest::SetUp();
        controller->registerJobLinesCallback(&PieceLog::collect, &log);
    }

    // Node id 77 goes on the wire in place of the path, while handle 12 and user value 5 stay on
    // this side and come back with each piece.
    int32_t getLines()
    {
        CLibraryRequestJobGetLines request("usr.job.J", 77, 12, true, 5);
        return run(request);
    }

    PieceLog log;
};

} // namespace

TEST_F(JobLinesTest, ThreePiecesReachTheCallbacksInOrderWithTheLastFlagOnTheThird)
{
    std::ifstream file(QorSim::jobLinesFixturePath(), std::ios::binary);
    const std::vector<uint8_t> pyl((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // A file that cannot be opened gives an empty vector and stops the test here. The raw bytes
    // serve only for the length check below; the contents are compared as words.
    ASSERT_FALSE(pyl.empty());
    std::vector<uint16_t> fixture = commands.jobs->lines();
    // The second argument is the number of pieces the words are spread over.
    commands.jobs->setLines(fixture, 3);

    EXPECT_EQ(getLines(), 0);
    EXPECT_EQ(sentArguments("JobGetLines"), (Items{"INT64 77", "BOOLEAN 1"}));
    ASSERT_EQ(log.pieces.size(), 3u);
    std::vector<uint8_t> all;
    // Piece numbers count from 1, so index 2 is piece 3, the only one with the last flag.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(log.pieces[i].number, i + 1);
        EXPECT_EQ(log.pieces[i].last, i == 2 ? 1 : 0);
        EXPECT_EQ(log.pieces[i].nodeHandle, 12);
        EXPECT_EQ(log.pieces[i].userValue, 5);
        all.insert(all.end(), log.pieces[i].bytes.begin(), log.pieces[i].bytes.end());
    }
    // The pieces together are the fixture's words, in the host's order.
    ASSERT_EQ(all.size(), pyl.size());
    std::vector<uint16_t> received(all.size() / 2);
    std::memcpy(received.data(), all.data(), all.size());
    EXPECT_EQ(received, fixture);
    // This would read 0x0A24 if the bytes of each word had been swapped on the way.
    EXPECT_EQ(received.front(), 0x240A);
    // A finished request must leave both places: an id left in the list would be sent with the
    // next abort, and a slot left behind would still expect answers.
    EXPECT_TRUE(activeLineRequests().empty());
    EXPECT_EQ(controller->pendingResponses().slotCount(), 0u);
}

TEST_F(JobLinesTest, TwoBinsOfOnePieceGiveOneCallbackWithoutThePadByte)
{
    simulator.setCommandHandler("JobGetLines", answerWith([](TOBJ_RESPONSE& piece) {
        piece.addChild<TOBJ_BIN>(words({0x0102, 0x0304}), 2, false);
        piece.addChild<TOBJ_BIN>(words({0x0506, 0x0700}), 2, true);
    }));
    EXPECT_EQ(getLines(), 0);
    // Both tags are in one piece, so their bytes are joined: 4 from the first and 4 - 1 from the
    // odd second make 7.
    ASSERT_EQ(log.pieces.size(), 1u);
    EXPECT_EQ(log.pieces[0].bytes.size(), 7u);
}

TEST_F(JobLinesTest, ANumberInsteadOfLinesEndsWithMinusEight)
{
    simulator.setCommandHandler("JobGetLines", answerWith([](TOBJ_RESPONSE& piece) { piece.addChild<TOBJ_INT32>(3); }));
    // A child of the wrong type is told apart from a refusal, which gives -15. No piece is passed
    // on, and the request still leaves the active list.
    EXPECT_EQ(getLines(), -8);
    EXPECT_TRUE(log.pieces.empty());
    EXPECT_TRUE(activeLineRequests().empty());
}

TEST_F(JobLinesTest, ANakIsReportedAsAnEmptyPieceThenMinusFifteen)
{
    simulator.setCommandHandler("JobGetLines", refuseCommand());
    EXPECT_EQ(getLines(), -15);
    // A refusal also produces a callback with the last flag, so a receiver that waits for that
    // flag gets it.
    ASSERT_EQ(log.pieces.size(), 1u);
    EXPECT_TRUE(log.pieces[0].bytes.empty());
    EXPECT_EQ(log.pieces[0].last, 1);
}

TEST_F(JobLinesTest, AStreamThatDoesNotComeOrBreaksOffGivesMinusSeven)
{
    // Shrinks the whole wait to 1 * 50 ms, so the runs below that get no further answer end
    // quickly.
    controller->pendingResponses().setTimeUnit(std::chrono::milliseconds(50));
    controller->pendingResponses().setTimeoutUnits(1);
    simulator.setCommandHandler("JobGetLines", [](const QorSim::CCommandContext&) { return QorSim::CAnswer::none(); });
    EXPECT_EQ(getLines(), -7);

    simulator.setCommandHandler("JobGetLines", answerWith([](TOBJ_RESPONSE& piece) {
        // Marks the piece as not being the last, so the request passes it on and then waits for
        // another one that does not come.
        piece.partWord1 = 2;
        piece.addChild<TOBJ_BIN>(words({0x240A, 0x0001}), 2, false);
    }));
    EXPECT_EQ(getLines(), -7);
    // The log is not cleared between the runs, so a count of 1 also shows that the silent run
    // added no piece.
    EXPECT_EQ(log.pieces.size(), 1u);

    controller->markConnectionLost();
    // A lost connection gives the same -7 as a timeout, so the result does not tell the two apart.
    EXPECT_EQ(getLines(), -7);
    EXPECT_TRUE(activeLineRequests().empty());
    EXPECT_EQ(controller->pendingResponses().slotCount(), 0u);
}

TEST_F(JobLinesTest, AnUnknownNodeIdSendsThePath)
{
    // Id -1 stands for a node whose id is not known; the path then takes the place of the INT64
    // argument.
    CLibraryRequestJobGetLines request("usr.job.J", -1, 12, false, 0);
    EXPECT_EQ(run(request), 0);
    EXPECT_EQ(sentArguments("JobGetLines"), (Items{"NAME usr.job.J", "BOOLEAN 0"}));
}

TEST_F(JobLinesTest, AbortCarriesEveryRunningRequestAndNothingWhenNoneRuns)
{
    CLibraryRequestJobGetLinesAbort idle;
    EXPECT_EQ(run(idle), 0);
    EXPECT_FALSE(wasSent("JobGetLinesAbort"));

    // The stream is held until the abort arrives, then ends with an empty last piece.
    simulator.setCommandHandler("JobGetLines", [](const QorSim::CCommandContext&) { return QorSim::CAnswer::none(); });
    simulator.setCommandHandler("JobGetLinesAbort", [](const QorSim::CCommandContext& c) {
        QorSim::CAnswer answer;
        // Each argument is the id of one running request. The loop adds an empty piece for each
        // and ends where tagCast finds no further INT32, so this one answer finishes both streams.
        for (int i = 0; const auto* id = tagCast<TOBJ_INT32>(c.argument(i)); ++i)
            answer.addPiece(uint32_t(id->value));
        return answer;
    });
    // Neither request is expected to return 1, so a result that was never written fails the checks
    // below.
    int32_t results[2] = {1, 1};
    // Each thread writes its own element, and both are joined before the results are read, so the
    // array needs no lock.
    std::thread first([&]() { results[0] = getLines(); });
    std::thread second([&]() { results[1] = getLines(); });
    // Both requests are on the wire, so their answers have a place to go.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    auto linesSent = [this]() {
        int count = 0;
        for (const auto& frame : simulator.frames().frames())
            count += frame.command == "JobGetLines";
        return count;
    };
    // Polls every 5 ms and gives up after ten seconds, leaving the failure to the checks below.
    while (linesSent() < 2 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // Taken before the abort, because the requests leave the list as they end.
    const std::vector<int32_t> running = activeLineRequests();
    EXPECT_EQ(running.size(), 2u);
    CLibraryRequestJobGetLinesAbort abort;
    EXPECT_EQ(run(abort), 0);
    first.join();
    second.join();
    EXPECT_EQ(results[0], 0);
    EXPECT_EQ(results[1], 0);
    // The order of the ids depends on which thread came first, so both lists are sorted before
    // they are compared.
    auto sent = sentArguments("JobGetLinesAbort");
    std::sort(sent.begin(), sent.end());
    Items expected{"INT32 " + std::to_string(running[0]), "INT32 " + std::to_string(running[1])};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(sent, expected);
    // The empty pieces that ended the streams cause no callback, unlike a NAK, which is reported
    // as one empty piece.
    EXPECT_TRUE(log.pieces.empty());
}

TEST_F(RequestTest, RefusedClearStillEndsTheModificationAndGivesMinusFifteen)
{
    simulator.setCommandHandler("JobClearAll", refuseCommand());
    EXPECT_EQ(jobClearAll(controller.get()), -15);
    // JobClearAll is absent because the refusing handler took the place of the one that logs it.
    // The end is sent all the same, so the modification does not stay open.
    EXPECT_EQ(commands.jobs->commands(), (Items{"JobBeginModification", "JobEndModification"}));

    simulator.setCommandHandler("JobBeginModification", refuseCommand());
    EXPECT_EQ(jobClearAll(controller.get()), -15);
    // After a refused begin no end follows; the two entries are those of the first call.
    EXPECT_EQ(commands.jobs->commands().size(), 2u);
}

TEST_F(RequestTest, OffsetLeavesOutNestedEntriesWhileRotateTakesThemAll)
{
    CNodeObject job(controller.get(), "usr.job.J");
    CNodeObject a(controller.get(), "usr.job.J.A");
    CNodeObject b(controller.get(), "usr.job.J.A.B");
    CNodeObject c(controller.get(), "usr.job.J.C");
    job.setNodeId(100);
    a.setNodeId(101);
    b.setNodeId(102);
    c.setNodeId(103);
    // B lies below A, which is in the list too; C stands alone.
    const std::vector<const CNodeObject*> nodes{&a, &b, &c};

    CLibraryRequestJobOffset offset(1.5f, -2.0f);
    // With true, an entry below another entry is left out, so 102 goes because 101 covers it. The
    // job is passed apart from the list and comes first; being below the job does not remove 101
    // or 103.
    offset.nodeIds = jobTransformNodeIds(&job, nodes, true);
    EXPECT_EQ(run(offset), 0);
    EXPECT_EQ(sentArguments("JobTransform"),
              (Items{"INT64 100", "INT64 101", "INT64 103", "STRING Offset", "REAL32 1.5", "REAL32 -2"}));

    // Both requests are sent as JobTransform, so the first frame must go before the second is
    // compared.
    simulator.frames().clear();
    CLibraryRequestJobRotate rotate(1, 2, 90);
    rotate.nodeIds = jobTransformNodeIds(&job, nodes, false);
    EXPECT_EQ(run(rotate), 0);
    EXPECT_EQ(sentArguments("JobTransform"), (Items{"INT64 100", "INT64 101", "INT64 102", "INT64 103",
                                                    "STRING Rotate", "REAL32 1", "REAL32 2", "REAL32 90"}));
}

TEST_F(RequestTest, JobCommandsSendTheirArgumentsInCatalogueOrder)
{
    struct Case {
        std::function<int32_t()> run;
        std::string command;
        Items arguments;
    };
    // The lambdas below run later, in the loop; this pointer and the matrix they refer to live
    // until the test ends.
    CController* c = controller.get();
    const float matrix[6] = {1, 0, 0, 1, 5, 6};
    // The wire order is not always the parameter order: JobSelect sends the flag before the path.
    // For JobTransform the node ids come first, then the kind, then its numbers. The last
    // parameter of the subtree move is not among the arguments sent.
    const Case cases[] = {
        {[c]() { return selectNodeByPath(c, "usr.job.J", true); }, "JobSelect", {"BOOLEAN 1", "NAME usr.job.J"}},
        {[c]() { CLibraryRequestCheckJobDeps r(true, "usr.job.J", "jobs"); r.setController(c); return r.execute(); },
         "CheckJobDeps", {"BOOLEAN 1", "NAME usr.job.J", "NAME jobs"}},
        {[c, &matrix]() { CLibraryRequestJobTransform r(matrix); r.nodeIds = {7}; r.setController(c); return r.execute(); },
         "JobTransform", {"INT64 7", "STRING Matrix", "REAL32 1", "REAL32 0", "REAL32 0", "REAL32 1", "REAL32 5", "REAL32 6"}},
        {[c]() { CLibraryRequestJobScale r(1, 2, 3, 4); r.nodeIds = {7}; r.setController(c); return r.execute(); },
         "JobTransform", {"INT64 7", "STRING Scale", "REAL32 1", "REAL32 2", "REAL32 3", "REAL32 4"}},
        {[c]() { CLibraryRequestJobMoveSubtree r("usr.job.J.A", "usr.job.K", 2, true); r.setController(c); return r.execute(); },
         "JobMoveSubtree", {"NAME usr.job.J.A", "NAME usr.job.K", "INT32 2"}},
        {[c]() { CLibraryRequestTeachInSetCurrent r("usr.job.J.T"); r.setController(c); return r.execute(); },
         "TeachInSetCurrent", {"STRING usr.job.J.T"}},
        {[c]() { return requestJobNodeTypeList(c, 16); }, "JobNodeTypeList", {"INT32 0", "INT32 16"}},
    };
    for (const Case& item : cases) {
        // JobTransform occurs in two cases, so each case starts with an empty frame log.
        simulator.frames().clear();
        EXPECT_EQ(item.run(), 0) << item.command;
        EXPECT_EQ(sentArguments(item.command), item.arguments);
    }
}

TEST_F(RequestTest, MoveAndTransformRefusedByNakGiveMinusFifteen)
{
    simulator.setCommandHandler("JobMoveSubtree", refuseCommand());
    simulator.setCommandHandler("JobTransform", refuseCommand());
    simulator.setCommandHandler("CheckJobDeps", refuseCommand());
    CLibraryRequestJobMoveSubtree move("usr.job.J.A", "usr.job.K", 0, true);
    EXPECT_EQ(run(move), -15);
    // The bracket is closed after the refusal.
    EXPECT_EQ(commands.jobs->commands().back(), "JobEndModification");
    CLibraryRequestJobOffset offset(1, 1);
    offset.nodeIds = {1};
    EXPECT_EQ(run(offset), -15);
    CLibraryRequestCheckJobDeps deps(false, "usr.job.J", ".");
    EXPECT_EQ(run(deps), -15);
}

TEST_F(RequestTest, MarkingCommandsReportALostConnection)
{
    CLibraryRequestJobStart start;
    CLibraryRequestJobStop stop;
    CLibraryRequestJobAbort abort;
    EXPECT_EQ(run(start), 0);
    EXPECT_EQ(run(stop), 0);
    EXPECT_EQ(run(abort), 0);
    // A result of 0 says that the command was sent, not that it has arrived. Frames on one
    // connection keep their order, so once MarkAbort is there the other two are as well.
    EXPECT_TRUE(simulator.frames().waitForCommand("MarkAbort", 5s));
    // The frame log records a frame before its handler runs, so read the order there.
    Items marks;
    // Searching backwards from position 0 can match only at the start, so this keeps the commands
    // that begin with Mark.
    for (const auto& frame : simulator.frames().frames())
        if (frame.command.rfind("Mark", 0) == 0)
            marks.push_back(frame.command);
    EXPECT_EQ(marks, (Items{"MarkStart", "MarkStop", "MarkAbort"}));

    controller->markConnectionLost();
    // These commands report the lost connection as -1, where a lines request gives -7.
    EXPECT_EQ(run(start), -1);
    EXPECT_EQ(run(stop), -1);
    EXPECT_EQ(run(abort), -1);
}

TEST_F(RequestTest, NodeTypeListEntersTypesThenMarksTheirCategories)
{
    // Category 0 has to come first: it enters the types, and the later categories set marks on
    // records that exist.
    EXPECT_EQ(requestJobNodeTypeList(controller.get(), 0), 0);
    for (int32_t category : {1, 16, 256, 4096})
        EXPECT_EQ(requestJobNodeTypeList(controller.get(), category), 0);
    EXPECT_EQ(controller->jobNodeTypeNames(), (Items{"Group", "RawLines", "Text"}));
    const auto rawLines = controller->jobNodeType("RawLines");
    ASSERT_TRUE(rawLines);
    EXPECT_TRUE(rawLines->isSubtype);
    EXPECT_TRUE(rawLines->canMakeLines);
    EXPECT_FALSE(rawLines->canPassLines);
    EXPECT_FALSE(rawLines->acceptsSubnodes);
    EXPECT_TRUE(controller->jobNodeType("Group")->acceptsSubnodes);

    simulator.setAnswerFault("JobNodeTypeList", QorSim::CAnswerFault::closeConnection());
    // A connection closed in place of the answer gives the same -15 as a refusal.
    EXPECT_EQ(requestJobNodeTypeList(controller.get(), 0), -15);
}

TEST_F(RequestTest, CategoryAnswersNamingTypesWithTheJobPrefixMarkTheSameRecord)
{
    commands.jobs->setJobNodeTypes(16, {"JOB:Group"});
    // The second name is only the prefix and leaves nothing once that is removed; it must neither
    // mark nor add a record.
    commands.jobs->setJobNodeTypes(256, {"JOB:Text", "JOB:"});
    commands.jobs->setJobNodeTypes(4096, {"JOB:RawLines"});
    EXPECT_EQ(requestJobNodeTypeList(controller.get(), 0), 0);
    // As the checks below show, 16 sets canMakeLines, 256 sets canPassLines and 4096 sets
    // acceptsSubnodes.
    for (int32_t category : {16, 256, 4096})
        EXPECT_EQ(requestJobNodeTypeList(controller.get(), category), 0);
    EXPECT_EQ(controller->jobNodeTypeNames(), (Items{"Group", "RawLines", "Text"}));
    // A lookup takes the name with or without the prefix and finds the one record, stored under
    // the short name.
    for (const char* name : {"Group", "JOB:Group"}) {
        const auto group = controller->jobNodeType(name);
        ASSERT_TRUE(group) << name;
        EXPECT_EQ(group->name, "Group");
        EXPECT_TRUE(group->canMakeLines) << name;
    }
    EXPECT_TRUE(controller->jobNodeType("Text")->canPassLines);
    EXPECT_TRUE(controller->jobNodeType("RawLines")->acceptsSubnodes);
    EXPECT_FALSE(controller->jobNodeType("JOB:"));
}

TEST_F(RequestTest, SpecialJobReportsItsNodeIdWhenTheAnswerHasOne)
{
    CLibraryRequestBeginSpecialJob begin("Pilot", true);
    EXPECT_EQ(run(begin), 0);
    EXPECT_EQ(begin.nodeId, 9001);
    EXPECT_EQ(sentArguments("BeginSpecialJob"), (Items{"NAME Pilot", "BOOLEAN 1"}));

    simulator.setCommandHandler("BeginSpecialJob",
                                [](const QorSim::CCommandContext& c) { return QorSim::CAnswer::ack(c.requestId()); });
    CLibraryRequestBeginSpecialJob acknowledged("Pilot", false);
    EXPECT_EQ(run(acknowledged), 0);
    // A bare ACK is a success without an id, so callers must expect -1 even when the result is 0.
    EXPECT_EQ(acknowledged.nodeId, -1);

    CLibraryRequestEndSpecialJob end;
    EXPECT_EQ(run(end), 0);
}

/*
 * Runs the tree, node creation, subnode and collection calls of the C interface against a
 * simulated controller. The tests work through the base fixture's handle, ctrl, and check the
 * return code together with what the simulator recorded, so a refusal can be told apart from a
 * request that the controller turned down. Where requests are counted, the frame record is cleared
 * first, because looking up nodes may already have put frames into it. Most refusals are negative
 * codes, and a usable handle is greater than zero.
 */
#include "api/NodeApiFixture.h"

#include "QorSim/DataCommands.h"
#include "TestSupport/TemporaryFolder.h"

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

using namespace ApiTesting;

namespace {

class TreesApiTest : public NodeApiTest
{
protected:
    // Counts requests of every command since the record was last cleared and skips the other
    // frames. Zero therefore shows that a call was decided on the client side, which countCommand,
    // asking for one command name, could not show.
    size_t requestCount()
    {
        size_t count = 0;
        for (const auto& frame : simulator.frames().frames())
            count += frame.isRequest() ? 1 : 0;
        return count;
    }

    TestSupport::TemporaryFolder folder;
};

} // namespace

TEST_F(TreesApiTest, SaveTreeWritesTheDumpByteForByteAndReplacesTheFile)
{
    // Mixes CR LF, a bare LF, a control byte and a two-byte UTF-8 character, and ends without a
    // line break, so line-end translation, re-encoding or trimming would show up. The space after
    // \xA9 also ends that hex escape, which would otherwise take in following hex digits.
    const std::string dump = std::string("usr.job.J0 {\r\n\tRect : JOB:Rectangle {}\n}\n\x01\xC3\xA9 no line end");
    commands.data->setDumpText(dump);
    const std::string file = folder.file("job.dump");
    // The old content is longer than the dump: a write that did not truncate the file would leave
    // a tail of x behind.
    ASSERT_TRUE(TestSupport::writeFile(file, std::string(500, 'x')));
    const HNodeObject job = GetNode(ctrl, "usr.job.J0");
    ASSERT_GT(job, 0);

    ASSERT_EQ(SaveTree(ctrl, job, file.c_str()), 0);
    EXPECT_EQ(TestSupport::readFile(file), dump);
    // The returned text is handed back through FreeSaveTreeString. Comparing it as a C string
    // covers the whole dump, since the dump holds no zero byte.
    char* text = SaveTreeAsString(ctrl, job);
    ASSERT_TRUE(text);
    EXPECT_EQ(std::string(text), dump);
    FreeSaveTreeString(text);
    // An unwritable path and an unknown node share the code -15; the folder "missing" was never
    // created.
    EXPECT_EQ(SaveTree(ctrl, job, folder.file("missing/job.dump").c_str()), -15);
    EXPECT_EQ(SaveTree(ctrl, -7, file.c_str()), -15);
}

TEST_F(TreesApiTest, LoadTreeOfAMissingOrEmptyFileSendsNothing)
{
    const HNodeObject jobs = GetNode(ctrl, "usr.job");
    ASSERT_TRUE(TestSupport::writeFile(folder.file("empty.dump"), ""));
    // Cleared after the GetNode above, so that lookup cannot count as a request of LoadTree.
    simulator.frames().clear();
    EXPECT_EQ(LoadTree(ctrl, jobs, folder.file("missing.dump").c_str()), -17);
    EXPECT_EQ(LoadTree(ctrl, jobs, folder.file("empty.dump").c_str()), -17);
    EXPECT_EQ(requestCount(), 0u);

    ASSERT_TRUE(TestSupport::writeFile(folder.file("one.dump"), "usr.job.New {}\n"));
    EXPECT_EQ(LoadTree(ctrl, jobs, folder.file("one.dump").c_str()), 0);
    const auto builds = commands.data->builds();
    ASSERT_EQ(builds.size(), 1u);
    // A build is recorded as the parent's path and the file's text, with the line end kept.
    EXPECT_EQ(builds[0], std::make_pair(std::string("usr.job"), std::string("usr.job.New {}\n")));
}

TEST_F(TreesApiTest, MoveSubtreeNeedsDeleteOnTheNodeAndCreateOnTheNewParent)
{
    const HNodeObject rect = GetNode(ctrl, "usr.job.J0.Rect");
    const HNodeObject target = GetNode(ctrl, "usr.job.J1");
    ASSERT_GT(rect, 0);
    ASSERT_GT(target, 0);
    struct Case {
        std::vector<const char*> allowed;
        int result;
    };
    // The granted case comes last, so the refused ones run before any move has been made.
    for (const Case& test : {Case{{}, -18}, Case{{"delete"}, -18}, Case{{"create"}, -18},
                             Case{{"delete", "create"}, 0}}) {
        // Built anew for each case, so a permission granted in one does not carry over to the
        // next.
        TLV_Kovlink::COpPerms permissions;
        for (const char* operation : test.allowed)
            permissions.set(operation, TLV_Kovlink::COpPerm(0, {0}));
        controllerObject()->setOperationPermissions(permissions);
        simulator.frames().clear();
        EXPECT_EQ(MoveSubtree(ctrl, rect, target, 0), test.result) << test.allowed.size();
        EXPECT_EQ(countCommand("JobMoveSubtree"), test.result == 0 ? 1u : 0u);
        if (test.result != 0) {
            EXPECT_EQ(requestCount(), 0u);
        }
    }
    // Both permissions of the last case are still set, so -15 comes from the parent handle and not
    // from a missing right, which would be -18.
    EXPECT_EQ(MoveSubtree(ctrl, rect, -3, 0), -15);
}

TEST_F(TreesApiTest, CreateExtRefusesASmallNameBufferBeforeAnyRequest)
{
    char name[32];
    simulator.frames().clear();
    // 32 bytes is the smallest size accepted. The size is checked before the controller handle:
    // with ctrl + 100 a size of 31 gives -3, and only with 32 does the bad handle show as -15.
    EXPECT_EQ(CreateNodeOnControllerExt(ctrl, "usr.vars.New", VAR_TYPE_INT32, -1, name, 31), -3);
    EXPECT_EQ(CreateNodeOnControllerExt(ctrl + 100, "usr.vars.New", VAR_TYPE_INT32, -1, name, 31), -3);
    // A null buffer is refused even though the stated size would do.
    EXPECT_EQ(CreateNodeOnControllerExt(ctrl, "usr.vars.New", VAR_TYPE_INT32, -1, nullptr, 32), -3);
    EXPECT_EQ(CreateJobNodeOnControllerExt(ctrl, "usr.job.J0.X", "Rectangle", -1, name, 8), -3);
    EXPECT_EQ(requestCount(), 0u);
    EXPECT_EQ(CreateNodeOnControllerExt(ctrl + 100, "usr.vars.New", VAR_TYPE_INT32, -1, name, 32), -15);
    EXPECT_EQ(DeleteSingleNodeOnController(ctrl, 1), -12);
    EXPECT_EQ(DeleteNode(ctrl, GetNode(ctrl, "usr.vars.Int32")), -18);
}

TEST_F(TreesApiTest, SubnodeHandlesNeedRoomForEveryChild)
{
    const HNodeObject job = GetNode(ctrl, "usr.job.J0");
    const int children = GetSubnodesCount(ctrl, job);
    ASSERT_EQ(children, 2);
    std::vector<int> handles(size_t(children), -1);
    // One place for two children. The call fails as a whole and sets count to 0, so a caller
    // cannot mistake it for a partial list.
    int count = children - 1;
    EXPECT_EQ(GetSubnodesHNOArray(ctrl, job, handles.data(), &count), -3);
    EXPECT_EQ(count, 0);
    // count goes in as the capacity and comes out as the number of handles, so it has to be set
    // again after the failed call.
    count = children;
    ASSERT_EQ(GetSubnodesHNOArray(ctrl, job, handles.data(), &count), 0);
    EXPECT_EQ(count, children);
    EXPECT_EQ(handles, (std::vector<int>{GetNode(ctrl, "usr.job.J0.Rect"), GetNode(ctrl, "usr.job.J0.Label")}));
}

TEST_F(TreesApiTest, SubnodeNamesAreTakenFromTheLengthCallOnceForTheSamePath)
{
    int length = -1;
    ASSERT_EQ(GetSubnodesNamesLen(ctrl, "usr.job.J0", &length), 0);
    const std::string expected = "usr.job.J0.Rect;usr.job.J0.Label";
    ASSERT_EQ(length, int(expected.size()));
    // The reported length, 32 here, leaves out the terminating zero, hence the extra byte. The
    // later call that passes 32 is one byte short.
    std::vector<char> buffer(expected.size() + 1);
    simulator.frames().clear();
    ASSERT_EQ(GetSubnodesNames(ctrl, "usr.job.J0", buffer.data(), int(buffer.size())), 0);
    EXPECT_EQ(std::string(buffer.data()), expected);
    EXPECT_EQ(requestCount(), 0u);
    // The cached answer is gone: the controller is asked, and a short buffer is -3.
    EXPECT_EQ(GetSubnodesNames(ctrl, "usr.job.J0", buffer.data(), int(buffer.size()) - 1), -3);
    // The second names call asked the controller exactly once, although it then failed for lack of
    // room.
    EXPECT_EQ(countCommand("ND_GetSubtrees"), 1u);
}

TEST_F(TreesApiTest, CollectionsKeepOrderAndRefuseIndicesOutsideThem)
{
    // Creation reports failure as 0, the value that means success in the calls returning a code.
    EXPECT_EQ(CreateNodeObjectCollection(ctrl + 100), 0);
    const HNodeObjectCollection collection = CreateNodeObjectCollection(ctrl);
    ASSERT_GT(collection, 0);
    ASSERT_EQ(AddNodeObjectByName(ctrl, collection, "usr.vars.Int32"), 0);
    ASSERT_EQ(AddNodeObjectByName(ctrl, collection, "usr.vars.Real32"), 0);
    // The same node may be in a collection twice; the second entry is kept.
    ASSERT_EQ(AddNodeObjectByName(ctrl, collection, "usr.vars.Int32"), 0);
    EXPECT_EQ(AddNodeObjectByName(ctrl, collection, ""), -15);
    const HNodeObject integer = GetNode(ctrl, "usr.vars.Int32");
    // Only the first match goes: Int32, Real32, Int32 becomes Real32, Int32.
    ASSERT_EQ(RemoveNodeObject(ctrl, collection, integer), 0);

    int count = -1;
    ASSERT_EQ(GetNodeObjectCount(ctrl, collection, &count), 0);
    ASSERT_EQ(count, 2);
    int node = 0;
    ASSERT_EQ(GetNodeObjectAtIndex(ctrl, collection, 0, &node), 0);
    EXPECT_EQ(node, GetNode(ctrl, "usr.vars.Real32"));
    ASSERT_EQ(GetNodeObjectAtIndex(ctrl, collection, 1, &node), 0);
    EXPECT_EQ(node, integer);
    // Indices 0 and 1 are valid, so -1 and 2 lie just outside. node is reset to 0 each time to
    // show that the failing call itself writes -1.
    for (int index : {-1, 2, 1000}) {
        node = 0;
        EXPECT_EQ(GetNodeObjectAtIndex(ctrl, collection, index, &node), -15) << index;
        EXPECT_EQ(node, -1);
    }
    EXPECT_EQ(ReadNodeObjectCollection(ctrl, collection), 0);
    EXPECT_EQ(DestroyNodeObjectCollection(ctrl, collection), 0);
    node = 0;
    EXPECT_EQ(GetNodeObjectAtIndex(ctrl, collection, 0, &node), -15);
    EXPECT_EQ(node, -1);
    EXPECT_EQ(DestroyNodeObjectCollection(ctrl, collection), -15);
}

TEST_F(TreesApiTest, ACollectionAnswersOnlyToTheControllerThatMadeIt)
{
    // The second controller is really connected, so the -15 results below come from the collection
    // belonging to ctrl and not from a dead handle.
    QorSim::CSimulator otherSimulator(makeOptions());
    const auto otherCommands = QorSim::installDefaultCommands(otherSimulator);
    ASSERT_TRUE(otherSimulator.start()) << otherSimulator.errorText();
    const HController other = DetectRemoteController(otherSimulator.address().c_str(), otherSimulator.discoveryPort());
    ASSERT_GT(other, 0);
    ASSERT_NE(other, ctrl);

    const HNodeObjectCollection mine = CreateNodeObjectCollection(ctrl);
    ASSERT_GT(mine, 0);
    ASSERT_EQ(AddNodeObjectByName(ctrl, mine, "usr.vars.Int32"), 0);
    const HNodeObject otherNode = GetNode(other, "usr.vars.Int32");

    struct Case {
        const char* name;
        std::function<int()> call;
    };
    int count = -1;
    int entry = 0;
    const Case cases[] = {
        {"count", [&]() { return GetNodeObjectCount(other, mine, &count); }},
        {"entry", [&]() { return GetNodeObjectAtIndex(other, mine, 0, &entry); }},
        {"add by name", [&]() { return AddNodeObjectByName(other, mine, "usr.vars.Real32"); }},
        {"add", [&]() { return AddNodeObject(other, mine, otherNode); }},
        {"add subtree", [&]() { return AddNodeObjectSubtreeByName(other, mine, "usr.vars", 1, 0); }},
        {"children", [&]() { return GetSubnodes(other, GetNode(other, "usr.vars"), mine); }},
        {"remove", [&]() { return RemoveNodeObject(other, mine, otherNode); }},
        {"read", [&]() { return ReadNodeObjectCollection(other, mine); }},
        {"write", [&]() { return WriteNodeObjectCollection(other, mine); }},
        {"write sync", [&]() { return WriteNodeObjectCollectionSync(other, mine); }},
        {"destroy", [&]() { return DestroyNodeObjectCollection(other, mine); }},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.call(), -15) << c.name;
    // The refused call overwrote the initial 0 with -1.
    EXPECT_EQ(entry, -1);

    // Untouched for its own controller.
    ASSERT_EQ(GetNodeObjectCount(ctrl, mine, &count), 0);
    // Still the single entry added at the start: the refused adds put nothing in, and the refused
    // remove and destroy took nothing away.
    EXPECT_EQ(count, 1);
    ASSERT_EQ(GetNodeObjectAtIndex(ctrl, mine, 0, &entry), 0);
    EXPECT_EQ(entry, GetNode(ctrl, "usr.vars.Int32"));
    EXPECT_EQ(DestroyNodeObjectCollection(ctrl, mine), 0);
    DisconnectController(other);
}

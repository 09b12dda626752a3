/*
 * Connects, disconnects and sends node requests from a controller object to a simulator, and
 * judges the result by return codes, controller state and the frames the simulator logged. In the
 * first group a test sets up the simulated session, makes the controller and only then calls
 * connect(), because the steps of the sequence depend on what was set before. The second group
 * works on the controller of the node cache fixture. The frame log collects everything a test
 * causes, so tests clear it where only a later phase counts. The controller collection and the
 * environment variable TLV_DEBUGLOG are shared by the whole process and need tidying up.
 */
#include "model/NodeCacheFixture.h"

#include "QorSim/JobCommands.h"
#include "QorSim/SessionCommands.h"
#include "TLV_Kovlink/model/NodeObjectCollection.h"
#include "TLV_Kovlink/receive/ReceiveHandler.h"
#include "TLV_Kovlink/receive/RequestHandler.h"
#include "TLV_Kovlink/requests/NodeRequests.h"
#include "TLV_Kovlink/services/LibraryIdentity.h"
#include "TLV_Kovlink/transport/TransportCodes.h"

#include <cstdlib>

using namespace TLV_Kovlink;
using namespace NodeCacheTesting;

namespace {

// A simulator with the default commands and the node tree, and a controller
// object that has not connected yet.
class ConnectSequence : public RequestTesting::RequestTest {
protected:
    ConnectSequence() : nodes(QorSim::installNodeTreeCommands(simulator)) {}

    // Takes the place of the base class's SetUp and does not call it: only the simulator starts
    // here, and each test makes and connects its own controller.
    void SetUp() override
    {
        ASSERT_TRUE(simulator.start()) << simulator.errorText();
        // Announcing this feature is what brings CheckFpgaCompatibility into the sequence. A test
        // that wants the step left out must replace the list before it connects.
        commands.session->setFeatures({{"SupportsFpgaCompatibilityCheck", 1, 0}});
    }
    // The variable belongs to the process, so left set it would add the debug-log steps to the
    // connects of later tests. TearDown also runs after a failed ASSERT, which a line at the end
    // of a test would not.
    void TearDown() override { unsetenv("TLV_DEBUGLOG"); }

    // Asks the discovery port for the controller's id and builds the object from it, still
    // unconnected. The id is checked with EXPECT because ASSERT works only in functions that
    // return void.
    std::shared_ptr<CController> makeController()
    {
        const int32_t id = discoverController(simulator.address().c_str(), simulator.discoveryPort(), 1);
        EXPECT_GT(id, 0);
        return std::make_shared<CController>(id, simulator.address());
    }

    // The commands of the library's requests, without its FeatureList answer.
    std::vector<std::string> sentCommands()
    {
        // Keeps the order of the log, so comparing the result with a list checks the sequence and
        // the repeats, not just which commands occurred.
        std::vector<std::string> sent;
        for (const auto& frame : simulator.frames().frames())
            if (frame.isRequest() && frame.command != "FeatureList")
                sent.push_back(frame.command);
        return sent;
    }

    // Gives the tests direct access to the simulator's node tree, to look up ids or change values
    // without a request.
    std::shared_ptr<QorSim::CNodeTreeCommands> nodes;
};

std::vector<std::string> repeated(const std::string& command, int times)
{
    return std::vector<std::string>(size_t(times), command);
}

TEST_F(ConnectSequence, ConnectSendsTheSequenceInOrderAndOpPermsDecides)
{
    // Three boot-status requests go by before the controller counts as booted and the fourth ends
    // the wait. That makes 3 x 100 ms = 300 ms of pauses, checked as 290 ms to leave some slack.
    commands.session->setBootAfter(3);
    // The version brings in CheckVersionNumber, and TLV_DEBUGLOG the pair ND_Get and ND_Set. Both
    // must be set before connect(), which decides on these steps as it runs.
    CControllerCollection::instance().setApplicationVersion(3, 1, 0, 7, "3.1.0.7");
    setenv("TLV_DEBUGLOG", "1", 1);
    controller = makeController();
    const auto begin = std::chrono::steady_clock::now();
    ASSERT_EQ(controller->connect(), 0);
    // Three pauses of 100 ms between the four boot-status requests.
    EXPECT_GE(std::chrono::steady_clock::now() - begin, 290ms);

    std::vector<std::string> expected = repeated("GetBootStatus", 4);
    // The debug-log node is read first: the set item names it by its id.
    for (const char* command :
         {"AppEnter", "QueryTimedSignalStreamChannelTypes", "ND_Get", "ND_Set", "GetFilesystem"})
        expected.push_back(command);
    const auto types = repeated("JobNodeTypeList", 5);
    expected.insert(expected.end(), types.begin(), types.end());
    for (const char* command : {"GetAttributeList", "CheckVersionNumber", "CheckFpgaCompatibility", "ND_OpPerms"})
        expected.push_back(command);
    EXPECT_EQ(sentCommands(), expected);
    // Arguments are logged as type and value in one text. Only the node id and the new value are
    // looked for, wherever they stand among the other arguments of the set item.
    const std::vector<std::string> debugLog = sentArguments("ND_Set");
    EXPECT_NE(std::find(debugLog.begin(), debugLog.end(),
                        "INT64 " + std::to_string(nodes->tree().idOf("dbg.DebugLog"))),
              debugLog.end());
    EXPECT_NE(std::find(debugLog.begin(), debugLog.end(), "BOOLEAN 1"), debugLog.end());
    // The five JobNodeTypeList requests look alike in the list of names; the category in child 2
    // tells them apart and shows that each was asked once, in this order.
    std::vector<int32_t> categories;
    for (const auto& frame : simulator.frames().frames())
        if (frame.command == "JobNodeTypeList")
            categories.push_back(tagCast<TOBJ_INT32>(frame.child(2))->value);
    EXPECT_EQ(categories, (std::vector<int32_t>{0, 1, 16, 256, 4096}));
    // The permissions of the answer are in force.
    EXPECT_TRUE(controller->isOperationAllowed("modify", 0x2));
    EXPECT_TRUE(controller->isConnected());
    EXPECT_FALSE(controller->hasWatchdog());
}

TEST_F(ConnectSequence, WithoutDebugLogVersionOrFpgaFeatureThoseStepsAreLeftOut)
{
    // Overrides the feature list of SetUp. Against the 18 requests of the full sequence, three
    // boot-status repeats, ND_Get, ND_Set, CheckVersionNumber and CheckFpgaCompatibility drop out,
    // which leaves 11.
    commands.session->setFeatures({});
    controller = makeController();
    ASSERT_EQ(controller->connect(), 0);
    std::vector<std::string> expected{"GetBootStatus", "AppEnter", "QueryTimedSignalStreamChannelTypes",
                                      "GetFilesystem"};
    const auto types = repeated("JobNodeTypeList", 5);
    expected.insert(expected.end(), types.begin(), types.end());
    expected.push_back("GetAttributeList");
    expected.push_back("ND_OpPerms");
    EXPECT_EQ(sentCommands(), expected);
}

// A request of the test's own whose handler keeps the dispatcher busy.
class CSlowRequestHandler : public CRequestHandlerBase {
public:
    using CRequestHandlerBase::CRequestHandlerBase;
    void handle() override { std::this_thread::sleep_for(300ms); }
};

// The AppEnter answer can overtake requests that arrived before it but still wait for the
// dispatcher. If connect() chose its next steps without letting those finish, the feature would be
// unknown and CheckFpgaCompatibility would be missing.
TEST_F(ConnectSequence, FeaturesToldBeforeTheEntryIsAnsweredDecideTheStepsAfterIt)
{
    // The features come while the dispatcher is still busy with an earlier
    // request, and AppEnter is answered right behind them.
    simulator.setCommandHandler("AppEnter", [](const QorSim::CCommandContext& context) {
        // The order is the point: the slow request occupies the dispatcher, the features queue
        // behind it, and the acknowledgement is returned last.
        context.simulator.sendRequest(*QorSim::CSimulator::makeRequest("SlowRequest"));
        auto features = QorSim::CSimulator::makeRequest("FeatureList");
        features->addChild<TOBJ_INT32>(0);
        features->addChild<TOBJ_INT32>(0);
        features->addChild<TOBJ_NAME>("SupportsFpgaCompatibilityCheck");
        features->addChild<TOBJ_INT32>(0);
        features->addChild<TOBJ_INT32>(1);
        context.simulator.sendRequest(*features);
        return QorSim::CAnswer::ack(context.requestId());
    });
    controller = makeController();
    // Registered before connect(), since the simulator sends SlowRequest in the middle of the
    // connect sequence.
    controller->receiveHandler().handlerManager().registerHandler(
        "SlowRequest", std::make_unique<CSlowRequestHandler>(controller.get()));
    ASSERT_EQ(controller->connect(), 0);
    EXPECT_TRUE(controller->findFeature("SupportsFpgaCompatibilityCheck").has_value());
    const std::vector<std::string> sent = sentCommands();
    EXPECT_EQ(std::count(sent.begin(), sent.end(), "CheckFpgaCompatibility"), 1);
}

TEST_F(ConnectSequence, TwoControllersOfOneProcessEnterWithTheSameClientId)
{
    CControllerCollection::instance().setApplicationName("Veltrano");
    std::vector<std::vector<std::string>> entries;
    for (int i = 0; i < 2; ++i) {
        // Without this the second round would also collect the AppEnter arguments of the first.
        simulator.frames().clear();
        auto connected = makeController();
        ASSERT_EQ(connected->connect(), 0);
        entries.push_back(sentArguments("AppEnter"));
        EXPECT_EQ(connected->disconnect(), 0);
    }
    ASSERT_EQ(entries[0].size(), 2u);
    EXPECT_EQ(entries[0][0], "NAME Veltrano");
    EXPECT_EQ(entries[0], entries[1]);
    // A UUID text: 36 characters with four dashes.
    const std::string id = entries[0][1].substr(entries[0][1].find(' ') + 1);
    EXPECT_EQ(id.size(), 36u);
    EXPECT_EQ(std::count(id.begin(), id.end(), '-'), 4);
}

TEST_F(ConnectSequence, RefusedOpPermsFailsTheConnectAndTheCollectionForgetsTheController)
{
    commands.session->setRefuseOperationPermissions(true);
    controller = makeController();
    EXPECT_EQ(controller->connect(), -15);
    // Let go before the log is cleared, so the AppLeave awaited below is that of the collection's
    // own attempt.
    controller.reset();

    simulator.frames().clear();
    CControllerCollection& collection = CControllerCollection::instance();
    // The collection reports a failed connect as handle -1, not with the -15 that connect() itself
    // returns.
    EXPECT_EQ(collection.createController(simulator.address().c_str(), simulator.discoveryPort()), -1);
    EXPECT_EQ(collection.controllerCount(), 0u);
    // The failed session was ended: AppLeave sent, connection closed.
    EXPECT_TRUE(simulator.frames().waitForCommand("AppLeave", 5s));
    // A retry finds the controller free and connects.
    commands.session->setRefuseOperationPermissions(false);
    const int32_t handle = collection.createController(simulator.address().c_str(), simulator.discoveryPort());
    EXPECT_GT(handle, 0);
    // The collection outlives the test, so a controller left in it would still be there for the
    // next one.
    collection.removeController(handle);
}

TEST_F(ConnectSequence, DisconnectEndsSubscriptionsLeavesClosesAndOnlyOnce)
{
    setenv("TLV_DEBUGLOG", "1", 1);
    controller = makeController();
    ASSERT_EQ(controller->connect(), 0);
    ASSERT_TRUE(simulator.waitForClient(5s));
    // Fetched while the connection stands, so that its closing can be observed after the
    // disconnect.
    auto session = simulator.currentClient();
    ASSERT_EQ(controller->enableVariableCache(), 0);
    // The debug log is on now (the controller holds what was written).
    nodes->tree().setValue("dbg.DebugLog", QorSim::CSimValue::boolean(true));
    // The value was changed directly in the simulator's tree; reading it brings the controller's
    // own copy up to date.
    controller->readNode(controller->findNodeObjectByName("dbg.DebugLog"));
    simulator.frames().clear();

    EXPECT_EQ(controller->disconnect(), 0);
    // AppLeave has to come last because it ends the session that the other two requests belong to.
    EXPECT_EQ(sentCommands(), (std::vector<std::string>{"ND_Set", "ND_DecNotifyTree", "AppLeave"}));
    EXPECT_EQ(sentArguments("ND_DecNotifyTree"),
              (std::vector<std::string>{"NAME dev", "NAME drv", "NAME sys", "NAME usr", "NAME stat", "NAME dbg"}));
    EXPECT_TRUE(nodes->tree().subscribedTrees().empty());
    // The simulator notices the closing in its own time, so this is polled rather than checked
    // once.
    EXPECT_TRUE(waitUntil([&]() { return !session->isOpen(); }));
    EXPECT_FALSE(controller->isVariableCacheEnabled());
    EXPECT_EQ(controller->findNodeObjectByName("usr.vars.Int32"), nullptr);

    // A second disconnect reports success too, but the unchanged frame count shows that it sends
    // nothing.
    const size_t frames = simulator.frames().size();
    EXPECT_EQ(controller->disconnect(), 0);
    EXPECT_EQ(simulator.frames().size(), frames);
}

TEST_F(ConnectSequence, LostConnectionIsStillClosedButNothingIsSent)
{
    controller = makeController();
    ASSERT_EQ(controller->connect(), 0);
    ASSERT_EQ(controller->enableVariableCache(), 0);
    // Noted while connected, to ask the transport about this connection after the controller has
    // let go of it.
    const int32_t connection = controller->connectionId();
    // finish() also waits for the session's reader, so frames read before the
    // close are logged before the log is cleared.
    simulator.currentClient()->finish();
    // The loss is noticed asynchronously. A disconnect before that would still take the connection
    // for usable and try to send.
    ASSERT_TRUE(waitUntil([&]() { return controller->isConnectionLost(); }));
    simulator.frames().clear();
    EXPECT_EQ(controller->disconnect(), 0);
    EXPECT_EQ(sentCommands(), std::vector<std::string>{});
    EXPECT_NE(getConnectionState(connection), CONNECTION_CONNECTED);
    EXPECT_FALSE(controller->isVariableCacheEnabled());
    // Requests fail at once from now on.
    const auto begin = std::chrono::steady_clock::now();
    // The node is created anew because the disconnect emptied the cache. The time limit shows that
    // the request does not wait for an answer that cannot come.
    EXPECT_EQ(controller->readNode(controller->getOrCreateNodeObject("usr.vars.Int32", true)), -7);
    EXPECT_LT(std::chrono::steady_clock::now() - begin, 1s);
}

TEST_F(ConnectSequence, DisconnectDuringTheBootWaitEndsItAtOnce)
{
    // At 100 ms a pause this boot wait would last more than a day, so only the disconnect can end
    // it within the test.
    commands.session->setBootAfter(1000000);
    controller = makeController();
    std::atomic<int32_t> result{1};
    std::thread connecting([&]() { result = controller->connect(); });
    // Makes sure that connect() is inside the boot wait; a disconnect before it began would test
    // something else.
    ASSERT_TRUE(simulator.frames().waitForCommand("GetBootStatus", 5s));
    const auto begin = std::chrono::steady_clock::now();
    controller->disconnect();
    connecting.join();
    EXPECT_LT(std::chrono::steady_clock::now() - begin, 1s);
    EXPECT_EQ(result.load(), -15);
    const auto sent = sentCommands();
    EXPECT_EQ(std::count(sent.begin(), sent.end(), "AppEnter"), 0);
}

} // namespace

namespace {

class NodeRequestsTest : public NodeCacheTest {};

TEST_F(NodeRequestsTest, OpPermsTableDecidesByMaskAndValues)
{
    // The first number is a mask, the others are the permitted results. 0x21 & 0x0F = 1 is listed
    // and allowed, 0x24 & 0x0F = 4 is not, and an operation without an entry, like rename here, is
    // refused.
    commands.session->setOperationPermissions({{"modify", {0x0F, 1, 2}}});
    ASSERT_EQ(requestOperationPermissions(controller.get()), 0);
    EXPECT_TRUE(controller->isOperationAllowed("modify", 0x21));
    EXPECT_FALSE(controller->isOperationAllowed("modify", 0x24));
    EXPECT_FALSE(controller->isOperationAllowed("rename", 0x21));

    // A group short of values ends the walk; the groups before it stay.
    commands.session->setOperationPermissions({{"rename", {0, 0}}, {"delete", {3, 0, 1}}});
    // A group is a name, a count and that many numbers. For rename the count 2 is met by mask 0
    // and value 0, so 0x21 & 0 = 0 is allowed. For delete the count is 3 but one number follows,
    // so the request fails with -15 and no entry is made.
    simulator.setCommandHandler("ND_OpPerms", [](const QorSim::CCommandContext& context) {
        QorSim::CAnswer answer;
        auto& piece = answer.addPiece(context.requestId());
        piece.addChild<TOBJ_NAME>("rename");
        piece.addChild<TOBJ_INT32>(2);
        piece.addChild<TOBJ_INT32>(0);
        piece.addChild<TOBJ_INT32>(0);
        piece.addChild<TOBJ_NAME>("delete");
        piece.addChild<TOBJ_INT32>(3);
        piece.addChild<TOBJ_INT32>(0);
        return answer;
    });
    EXPECT_EQ(requestOperationPermissions(controller.get()), -15);
    EXPECT_TRUE(controller->isOperationAllowed("rename", 0x21));
    EXPECT_FALSE(controller->isOperationAllowed("delete", 0));
}

TEST_F(NodeRequestsTest, NDGetOfAListMarksRefusedNodesAndCreatesDescribedOnes)
{
    simulator.setCommandHandler("ND_Get", [](const QorSim::CCommandContext& context) {
        QorSim::CAnswer answer;
        auto& piece = answer.addPiece(context.requestId());
        piece.addChild<TOBJ_NAK>();
        piece.addChild<TOBJ_UINT32>(0x1);
        piece.addChild<TOBJ_NAME>("a.b");
        return answer;
    });
    // The answer's entries belong to the nodes by position: the NAK falls to x.y, the description
    // to a.b.
    std::vector<CNodeObject*> list{controller->getOrCreateNodeObject("x.y", true),
                                   controller->getOrCreateNodeObject("a.b", true)};
    CLibraryRequestNDGet request(&list);
    request.setController(controller.get());
    // A list in which some nodes were refused returns -12, while the refused read of a single node
    // below returns -15. The described node is usable in spite of the -12.
    EXPECT_EQ(request.execute(), -12);
    CNodeObject* described = controller->findNodeObjectByName("a.b");
    ASSERT_NE(described, nullptr);
    EXPECT_EQ(described->getState(), NODE_STATE_VALUE_VALID);
    // One node answered by a NAK is a failure.
    simulator.setCommandHandler("ND_Get", [](const QorSim::CCommandContext& context) {
        return QorSim::CAnswer::nak(context.requestId());
    });
    EXPECT_EQ(controller->readNode(list[0]), -15);
}

TEST_F(NodeRequestsTest, NodeStructureRequestsReachTheController)
{
    CLibraryRequestNDDel del("usr.vars.Int32", true);
    EXPECT_EQ(run(del), 0);
    EXPECT_FALSE(nodes->tree().exists("usr.vars.Int32"));
    // The flag true wraps the deletion in a begin and an end of modification.
    EXPECT_EQ(requests({"JobBeginModification", "ND_Del", "JobEndModification"}),
              (std::vector<std::string>{"JobBeginModification", "ND_Del usr.vars.Int32", "JobEndModification"}));
    CLibraryRequestNDDel missing("usr.vars.Int32", false);
    EXPECT_EQ(run(missing), -15);

    CLibraryRequestNDRename rename(nodes->tree().idOf("usr.vars.Real32"), "Float", false);
    EXPECT_EQ(run(rename), 0);
    EXPECT_TRUE(nodes->tree().exists("usr.vars.Float"));
    // The id is looked up under the new name, so the match also shows that a renamed node keeps
    // its id.
    EXPECT_EQ(sentArguments("ND_Rename"),
              (std::vector<std::string>{"INT64 " + std::to_string(nodes->tree().idOf("usr.vars.Float")),
                                        "NAME Float"}));
    CLibraryRequestNDRename unknown(987654, "X", false);
    EXPECT_EQ(run(unknown), -15);

    CLibraryRequestCreateEmptySet set("usr.vars.NewSet");
    EXPECT_EQ(run(set), 0);
    CLibraryRequestDrvCreatePenVar penVar("Laser0", "Power");
    EXPECT_EQ(run(penVar), 0);
    EXPECT_EQ(sentArguments("DrvCreatePenVar"), (std::vector<std::string>{"NAME Laser0", "NAME Power"}));
    EXPECT_TRUE(waitUntil([&]() { return nodes->tree().exists("usr.vars.NewSet"); }));
    EXPECT_EQ(decNotifyTree(controller.get(), {}), 0);
}

TEST_F(NodeRequestsTest, CollectionTakesTheNodesOfASubtreeAndSubscribesWithAValueFunction)
{
    CNodeObjectCollection collection(controller.get());
    ASSERT_EQ(collection.addSubtreeByName("usr.pens.Pen2", 1, [](int32_t, int32_t) {}), 0);
    EXPECT_EQ(collection.nodes().size(), 5u);
    EXPECT_EQ(collection.nodes().front(), controller->findNodeObjectByName("usr.pens.Pen2.Power"));
    flushRequests();
    // Five nodes were taken, but a single request for the root of the subtree subscribes them all.
    EXPECT_EQ(requests({"ND_IncNotifyTree"}), std::vector<std::string>{"ND_IncNotifyTree usr.pens.Pen2"});
    EXPECT_EQ(controller->subscribedTrees(), std::vector<std::string>{"usr.pens.Pen2"});
}

// The basic mask 0xFFFF grows by one bit per attribute group, 0x10000 for Attributes and 0x20000
// for InternalAttributes. A bit is added only when both the controller and the library have the
// feature, so the controller's two alone change nothing.
TEST_F(NodeRequestsTest, SubtreeMaskAsksForAttributeGroupsBothSidesSpeak)
{
    EXPECT_EQ(CLibraryRequestNDGetSubtrees::fieldMask(controller.get()), 0xFFFFu);
    controller->addFeature({"Attributes", 1, 0});
    controller->addFeature({"InternalAttributes", 1, 0});
    EXPECT_EQ(CLibraryRequestNDGetSubtrees::fieldMask(controller.get()), 0xFFFFu); // the library lacks them
    appendAttributesFeature();
    EXPECT_EQ(CLibraryRequestNDGetSubtrees::fieldMask(controller.get()), 0x1FFFFu);
    appendInternalAttributesFeature();
    EXPECT_EQ(CLibraryRequestNDGetSubtrees::fieldMask(controller.get()), 0x3FFFFu);
}

} // namespace

#include "TransportFixture.h"

#include "QorSim/SimulatorSocket.h"
#include "TLV_Kovlink/transport/TransportCodes.h"

#include <atomic>
#include <thread>

using namespace TLV_Kovlink;
using namespace TransportTesting;
using QorSim::DiscoveryMode;

namespace {

TEST_F(TransportTest, DiscoversConnectsAndSendsWordsBigEndian)
{
    setConnectionIdCounter(1);
    const int32_t id = discover();
    ASSERT_EQ(id, 1);
    ASSERT_TRUE(simulator.discovery().waitForRequests(1, 1s));
    EXPECT_EQ(simulator.discovery().requests(), std::vector<std::string>{"VELTRANO_DISCOVERY "});

    CPortInfo found;
    ASSERT_TRUE(getConnectionPortInfo(id, found));
    EXPECT_EQ(found.hostName, "sim");
    EXPECT_EQ(found.address, simulator.address());
    EXPECT_EQ(found.remoteControlPort, simulator.remoteControlPort());
    EXPECT_EQ(getConnectionState(id), CONNECTION_NOT_CONNECTED);

    ASSERT_EQ(connectController(id), CONNECTION_CONNECTED);
    EXPECT_EQ(getConnectionState(id), CONNECTION_CONNECTED);

    std::vector<uint16_t> words = requestWords(7, "Hello", -2);
    const std::vector<uint16_t> sent = words;
    ASSERT_EQ(sendWords(id, words.data(), uint32_t(words.size())), 1);
    const auto frame = simulator.frames().waitForCommand("Hello", 5s);
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->words, sent); // the simulator decodes big-endian words
    EXPECT_EQ(frame->id, 7u);
    EXPECT_EQ(words[0], 0x0F00);   // the caller's buffer now holds the wire order
}

TEST_F(TransportTest, GivesEachDiscoveryTheNextConnectionId)
{
    setConnectionIdCounter(41);
    EXPECT_EQ(discover(), 41);
    EXPECT_EQ(discover(), 42);
}

TEST_F(TransportTest, ResettingTheCounterNeverReusesALiveConnectionsId)
{
    setConnectionIdCounter(7);
    EXPECT_EQ(discover(), 7);
    // A controller collection created after this discovery resets the counter.
    setConnectionIdCounter(1);
    EXPECT_EQ(discover(), 8);
}

struct DiscoveryFailure
{
    const char* name;
    DiscoveryMode mode;
};

void PrintTo(const DiscoveryFailure& failure, std::ostream* out)
{
    *out << failure.name;
}

class DiscoveryFailures : public TransportTest, public ::testing::WithParamInterface<DiscoveryFailure>
{
};

TEST_P(DiscoveryFailures, ReturnMinusSevenAndCreateNoRecord)
{
    simulator.discovery().setMode(GetParam().mode);
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(discover(), DISCOVERY_NO_REPLY);
    if (GetParam().mode == DiscoveryMode::Silent) {
        EXPECT_GE(std::chrono::steady_clock::now() - started, 350ms);
    }
    EXPECT_TRUE(processEvents.reports().empty());
}

INSTANTIATE_TEST_SUITE_P(Modes, DiscoveryFailures,
                         ::testing::Values(DiscoveryFailure{"NoReply", DiscoveryMode::Silent},
                                           DiscoveryFailure{"WrongHeader", DiscoveryMode::WrongHeader},
                                           DiscoveryFailure{"MissingHostName", DiscoveryMode::MissingHostName}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TransportTest, OccupiedControllerWithQuickFlagReportsOccupantAndFailsAtOnce)
{
    simulator.discovery().setOccupant("10.1.2.3");
    EXPECT_EQ(discover(1), DISCOVERY_FAILED);
    EXPECT_EQ(simulator.discovery().requests().size(), 1u);
    const auto occupied = processEvents.reportsWithCode(TRANSPORT_CONTROLLER_OCCUPIED);
    ASSERT_EQ(occupied.size(), 1u);
    EXPECT_EQ(occupied[0].connectionId, -1);
    EXPECT_EQ(occupied[0].text, "10.1.2.3");
}

TEST_F(TransportTest, OccupiedControllerIsAskedFiveMoreTimesWithoutQuickFlag)
{
    simulator.discovery().setOccupant("10.1.2.3");
    EXPECT_EQ(discover(0), DISCOVERY_FAILED);
    EXPECT_EQ(simulator.discovery().requests().size(), 6u);
    EXPECT_EQ(processEvents.reportsWithCode(TRANSPORT_CONTROLLER_OCCUPIED).size(), 1u);
}

TEST_F(TransportTest, ControllerThatBecomesFreeWhileAskedAgainIsFound)
{
    simulator.discovery().setOccupant("10.1.2.3", 2);
    EXPECT_GT(discover(0), 0);
    EXPECT_EQ(simulator.discovery().requests().size(), 3u);
    EXPECT_TRUE(processEvents.reports().empty());
}

TEST_F(TransportTest, PortListWithoutServicesGivesRecordThatCannotConnect)
{
    simulator.discovery().setReplyXml("<Ports HostName=\"bare\"/>");
    const int32_t id = discover();
    ASSERT_GT(id, 0);
    CPortInfo found;
    ASSERT_TRUE(getConnectionPortInfo(id, found));
    EXPECT_EQ(found.remoteControlPort, 0);
    EXPECT_EQ(found.controllerInfoPort, 0);
    EXPECT_EQ(connectController(id), CONNECTION_NOT_CONNECTED);
}

TEST_F(TransportTest, DiscoveryOfUnresolvableNameFails)
{
    EXPECT_EQ(discoverController("no-such-host.invalid", 1611, 1), DISCOVERY_FAILED);
}

// A host given by name connects to the address discovery resolved it to.
TEST(TransportByName, ConnectsToHostThatDiscoveryResolvedByName)
{
    QorSim::CSimulatorOptions options;
    options.address = "127.0.0.1"; // what "localhost" resolves to; free ports keep it parallel-safe
    options.discoveryPort = 0;
    options.remoteControlPort = 0;
    QorSim::CSimulator simulator(options);
    ASSERT_TRUE(simulator.start()) << simulator.errorText();

    const int32_t id = discoverController("localhost", simulator.discoveryPort(), 1);
    ASSERT_GT(id, 0);
    CPortInfo found;
    ASSERT_TRUE(getConnectionPortInfo(id, found));
    EXPECT_EQ(found.host, "localhost");
    EXPECT_EQ(found.address, "127.0.0.1");
    EXPECT_EQ(connectController(id), CONNECTION_CONNECTED);
    EXPECT_TRUE(simulator.waitForClient(5s));
    EXPECT_EQ(closeConnection(id), 1);
}

TEST_F(TransportTest, DeliversTwoFramesOfOneWriteAsTwoFrames)
{
    connectToSimulator();
    auto first = QorSim::CSimulator::makeRequest("First");
    auto second = QorSim::CSimulator::makeRequest("Second");
    first->requestId = 1;
    second->requestId = 2;
    ASSERT_TRUE(simulator.sendFramesInOneWrite({first.get(), second.get()}));
    ASSERT_TRUE(events.waitForFrames(2));
    const auto frames = events.frames();
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0], serializeFrame(*first));
    EXPECT_EQ(frames[1], serializeFrame(*second));
}

TEST_F(TransportTest, DeliversFrameInThreePiecesOnceAfterItsLastByte)
{
    connectToSimulator();
    auto request = QorSim::CSimulator::makeRequest("Pieces");
    request->addChild<TOBJ_STRING>("a text long enough to be cut in three");
    QorSim::CWritePlan plan;
    plan.pieces = 3;
    plan.pause = 300ms;
    std::thread sender([&]() { simulator.sendRequest(*request, plan); });
    std::this_thread::sleep_for(300ms); // one or two pieces are out, the last is not
    EXPECT_TRUE(events.frames().empty());
    sender.join();
    ASSERT_TRUE(events.waitForFrames(1));
    std::this_thread::sleep_for(50ms);
    ASSERT_EQ(events.frames().size(), 1u);
    EXPECT_EQ(events.frames()[0], serializeFrame(*request));
}

TEST_F(TransportTest, ReportsGarbageBeforeFrameThenDeliversFrame)
{
    connectToSimulator();
    auto request = QorSim::CSimulator::makeRequest("AfterGarbage");
    QorSim::CWritePlan plan;
    plan.garbageBefore = {0x12, 0xAB, 0x00};
    simulator.sendRequest(*request, plan);
    ASSERT_TRUE(events.waitForFrames(1));
    EXPECT_EQ(events.frames()[0], serializeFrame(*request));
    const auto dropped = processEvents.reportsWithCode(TRANSPORT_BYTES_DROPPED);
    ASSERT_EQ(dropped.size(), 1u);
    EXPECT_EQ(dropped[0].connectionId, -1);
    EXPECT_EQ(dropped[0].text, "Removed illegal bytes from Firmware-Request/Response: \n 12 ab 00\n");
    EXPECT_TRUE(events.reports().empty());
}

// A head announcing 0x7FFFFFFF words, far beyond the receive limit, cannot be
// held nor skipped safely: the connection fails as if the peer had closed it.
TEST_F(TransportTest, OversizedHeadEndsTheConnectionWithMinus126)
{
    const int32_t id = connectToSimulator();
    ASSERT_TRUE(simulator.sendBytes({0x00, 0x0F, 0x7F, 0xFF, 0xFF, 0xFF}));
    auto request = QorSim::CSimulator::makeRequest("NotDelivered");
    simulator.sendRequest(*request);
    ASSERT_TRUE(events.waitForReport(TRANSPORT_CONNECTION_FAILED));
    EXPECT_EQ(events.reportsWithCode(TRANSPORT_CONNECTION_FAILED)[0].connectionId, id);
    EXPECT_TRUE(events.frames().empty());
    EXPECT_TRUE(processEvents.reportsWithCode(TRANSPORT_BYTES_DROPPED).empty());
}

TEST_F(TransportTest, PeerCloseIsReportedOnceThenSendReportsMinus127AndCloseRemovesRecord)
{
    const int32_t id = connectToSimulator();
    simulator.closeClientConnection();
    ASSERT_TRUE(events.waitForReport(TRANSPORT_CONNECTION_FAILED));
    std::this_thread::sleep_for(100ms); // room for a second report, which must not come
    auto failures = events.reportsWithCode(TRANSPORT_CONNECTION_FAILED);
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].connectionId, id);
    EXPECT_EQ(failures[0].text, "");

    std::vector<uint16_t> words = requestWords(1, "Late", 0);
    EXPECT_EQ(sendWords(id, words.data(), uint32_t(words.size())), 0);
    EXPECT_EQ(events.reportsWithCode(TRANSPORT_SEND_ON_CLOSED).size(), 1u);
    EXPECT_EQ(events.reportsWithCode(TRANSPORT_CONNECTION_FAILED).size(), 1u);
    EXPECT_TRUE(processEvents.reports().empty());

    EXPECT_EQ(closeConnection(id), 1);
    CPortInfo gone;
    EXPECT_FALSE(getConnectionPortInfo(id, gone));
    EXPECT_EQ(closeConnection(id), 0);
    EXPECT_EQ(sendWords(id, words.data(), uint32_t(words.size())), 0);
}

TEST_F(TransportTest, FailureOfRecordWithoutCallbacksGoesToProcessWideCallback)
{
    const int32_t id = discover();
    ASSERT_EQ(connectController(id), CONNECTION_CONNECTED);
    ASSERT_TRUE(simulator.waitForClient(5s));
    simulator.closeClientConnection();
    ASSERT_TRUE(processEvents.waitForReport(TRANSPORT_CONNECTION_FAILED));
    EXPECT_EQ(processEvents.reportsWithCode(TRANSPORT_CONNECTION_FAILED)[0].connectionId, -1);
}

TEST_F(TransportTest, SendingOnUnknownOrUnconnectedRecordFails)
{
    std::vector<uint16_t> words = requestWords(1, "Nowhere", 0);
    EXPECT_EQ(sendWords(987654, words.data(), uint32_t(words.size())), 0);
    const int32_t id = discover();
    EXPECT_EQ(sendWords(id, words.data(), uint32_t(words.size())), 0);
    EXPECT_EQ(connectController(987654), CONNECTION_NOT_CONNECTED);
}

TEST_F(TransportTest, CloseStopsReceivingAndClearsCallbacks)
{
    const int32_t id = connectToSimulator();
    EXPECT_EQ(closeConnection(id), 1);
    auto request = QorSim::CSimulator::makeRequest("AfterClose");
    simulator.sendRequest(*request);
    std::this_thread::sleep_for(100ms);
    EXPECT_TRUE(events.frames().empty());
    EXPECT_TRUE(events.reports().empty()); // a deliberate close is no failure
}

// A peer that accepts but never reads lets the socket fill up; closing the
// connection must end the send that waits for room instead of leaving it spinning.
TEST_F(TransportTest, CloseEndsSendThatWaitsForRoom)
{
    std::string error;
    int listener = QorSim::listenTcpSocket(simulator.address(), 0, error);
    ASSERT_GE(listener, 0) << error;
    simulator.discovery().setReplyXml("<Ports HostName=\"deaf\"><S No=\""
                                      + std::to_string(QorSim::boundPort(listener))
                                      + "\" Service=\"Remote Control\"/></Ports>");
    const int32_t id = discover();
    ASSERT_EQ(connectController(id), CONNECTION_CONNECTED);
    setConnectionCallbacks(id, &CTransportEvents::onFrame, &CTransportEvents::onError, &events);

    TOBJ_REQUEST request;
    request.addChild<TOBJ_NAME>("Huge");
    std::vector<uint8_t> payload(64u << 20);
    appendChild(&request, TOBJ_BIN::fromBytes(payload.data(), payload.size()).release());
    std::vector<uint16_t> words = serializeFrame(request);

    std::atomic<int32_t> sent{-1};
    std::thread sender([&]() { sent = sendWords(id, words.data(), uint32_t(words.size())); });
    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(sent, -1); // still waiting for room
    EXPECT_EQ(closeConnection(id), 1);
    sender.join();
    EXPECT_EQ(sent, 0);
    QorSim::closeDescriptor(listener);
}

// Frames of many threads on one connection never interleave.
TEST_F(TransportTest, EightThreadsSendingThousandFramesEachAllArriveIntact)
{
    const int32_t id = connectToSimulator();
    constexpr int threads = 8;
    constexpr int perThread = 1000;
    std::atomic<int> failures{0};
    std::vector<std::thread> senders;
    for (int t = 0; t < threads; ++t) {
        senders.emplace_back([&, t]() {
            for (int i = 0; i < perThread; ++i) {
                TOBJ_REQUEST request;
                request.requestId = uint32_t(t * perThread + i + 1);
                request.addChild<TOBJ_NAME>("Thread" + std::to_string(t));
                request.addChild<TOBJ_INT32>(i);
                // Frames of different lengths make interleaving visible.
                request.addChild<TOBJ_STRING>(std::string(size_t(i % 37), 'x'));
                std::vector<uint16_t> words = serializeFrame(request);
                if (sendWords(id, words.data(), uint32_t(words.size())) != 1)
                    ++failures;
            }
        });
    }
    for (auto& sender : senders)
        sender.join();
    EXPECT_EQ(failures, 0);
    ASSERT_TRUE(simulator.frames().waitForCount(threads * perThread, 30s));

    std::vector<int> nextOfThread(threads, 0);
    for (const QorSim::CRecordedFrame& frame : simulator.frames().frames()) {
        ASSERT_EQ(frame.parseResult, 0);
        ASSERT_EQ(frame.command.rfind("Thread", 0), 0u);
        const int t = std::stoi(frame.command.substr(6));
        const auto* number = tagCast<TOBJ_INT32>(frame.child(1));
        ASSERT_NE(number, nullptr);
        EXPECT_EQ(number->value, nextOfThread[t]) << "thread " << t; // each thread's order kept
        EXPECT_EQ(frame.id, uint32_t(t * perThread + number->value + 1));
        nextOfThread[t] = number->value + 1;
    }
    EXPECT_EQ(nextOfThread, std::vector<int>(threads, perThread));
    EXPECT_TRUE(processEvents.reports().empty());
}

// Closing from within the connection's own frame callback must neither deadlock
// nor touch a freed record.
TEST_F(TransportTest, CallbackMayCloseItsOwnConnection)
{
    const int32_t id = discover();
    ASSERT_EQ(connectController(id), CONNECTION_CONNECTED);
    static std::atomic<int> closed{0};
    closed = 0;
    setConnectionCallbacks(
        id,
        [](int32_t connection, void*, uint16_t*, uint32_t) { closed = closeConnection(connection) + 1; },
        nullptr, nullptr);
    ASSERT_TRUE(simulator.waitForClient(5s));
    auto request = QorSim::CSimulator::makeRequest("CloseYourself");
    simulator.sendRequest(*request);
    for (int i = 0; i < 200 && closed == 0; ++i)
        std::this_thread::sleep_for(10ms);
    EXPECT_EQ(closed, 2);
    EXPECT_EQ(getConnectionState(id), CONNECTION_NOT_CONNECTED);
}

} // namespace

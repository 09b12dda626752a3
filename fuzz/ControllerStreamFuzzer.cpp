// What a connected controller sends: after a real connect to the simulator,
// the library first asks the controller one of its questions (a node read or
// list, the correction grid, a job's lines, a subtree, the signal-stream
// channel types) and gets the input's answer, as its receive thread hands it
// over; then the rest of the input is handed to the library as the receive
// thread hands over what the socket gave, in pieces cut where the input says,
// through frame reassembly, the receive path and the dispatcher to every
// request handler a controller can call. What the library hands its caller is
// checked: a system message's XML is a whole document, a read node's value
// is of its type, a grid's data is there exactly when it has bytes. Each
// input gets a fresh connection, so that what one input left in the node
// cache or the message manager never changes the next.
//
// Input: a first byte whose low four bits are a count N (0 to 15) and whose
// high four bits pick the question (0: none, 1 to 6, 7 to 15: none); with a
// question, a length L (two bytes, big-endian) and L bytes of the answer: a
// whole RESPONSE frame as on the wire, whose request id the library's own
// replaces. Then N piece lengths of two bytes (big-endian), then the stream;
// what the pieces leave over arrives as one last piece.
#include "FuzzCheck.h"

#include "QorSim/DefaultCommands.h"
#include "QorSim/LoopbackAddress.h"
#include "QorSim/NodeTree.h"
#include "QorSim/Simulator.h"
#include "TLV_Kovlink/model/Controller.h"
#include "TLV_Kovlink/model/ControllerCollection.h"
#include "TLV_Kovlink/model/NodeObject.h"
#include "TLV_Kovlink/receive/ReceiveHandler.h"
#include "TLV_Kovlink/requests/DataRequests.h"
#include "TLV_Kovlink/requests/JobRequests.h"
#include "TLV_Kovlink/requests/NodeRequests.h"
#include "TLV_Kovlink/services/LibraryIdentity.h"
#include "TLV_Kovlink/services/SystemMessageRegistration.h"
#include "TLV_Kovlink/sysmsg/MessageManager.h"
#include "TLV_Kovlink/transport/FrameAssembler.h"
#include "TLV_Kovlink/transport/Transport.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using namespace TLV_Kovlink;
using namespace std::chrono_literals;

namespace {

// The questions, by the command the library sends for each.
const char* const QUESTIONS[] = {"ND_Get", "ND_Get", "GetCorrectionGrid", "JobGetLines", "ND_GetSubtrees",
                                 "QueryTimedSignalStreamChannelTypes"};
constexpr size_t QUESTION_COUNT = sizeof QUESTIONS / sizeof QUESTIONS[0];

// While the library's question is out, the simulator leaves it to the input:
// its handler for that command only notes the request id.
std::mutex askedMutex;
std::string askedCommand;
std::atomic<uint32_t> askedId{0};

void silenceWhileAsked(QorSim::CSimulator& simulator, const std::string& command)
{
    QorSim::CommandHandler original = simulator.commandHandler(command);
    simulator.setCommandHandler(command, [command, original](const QorSim::CCommandContext& context) {
        {
            std::lock_guard<std::mutex> lock(askedMutex);
            if (askedCommand == command) {
                askedId = context.requestId();
                return QorSim::CAnswer::none();
            }
        }
        return original ? original(context) : QorSim::CAnswer::nak(context.requestId());
    });
}

// A system message reaches its caller as a document with its header.
void checkSystemMessage(int32_t messageId, void*)
{
    std::string xml;
    FUZZ_CHECK(CMessageManager::instance().xmlText(uint32_t(messageId), xml));
    static const std::string header = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<SYSMESSAGE ";
    static const std::string footer = "</SYSMESSAGE>\n";
    FUZZ_CHECK(xml.compare(0, header.size(), header) == 0);
    FUZZ_CHECK(xml.size() >= header.size() + footer.size());
    FUZZ_CHECK(xml.compare(xml.size() - footer.size(), footer.size(), footer) == 0);
}

// A node's shown value is read back by the getter of its type.
void checkNode(const CNodeObject* node)
{
    if (!node)
        return;
    const int32_t type = node->varType();
    FUZZ_CHECK(type >= VAR_TYPE_UNKNOWN && type <= VAR_TYPE_JOB);
    int32_t int32Value;
    int64_t int64Value;
    float real32Value;
    double real64Value;
    std::vector<uint8_t> bytes;
    switch (type) {
    case VAR_TYPE_INT32: FUZZ_CHECK(node->getValueInt32(int32Value) == 0); break;
    case VAR_TYPE_INT64: FUZZ_CHECK(node->getValueInt64(int64Value) == 0); break;
    case VAR_TYPE_REAL32: FUZZ_CHECK(node->getValueReal32(real32Value) == 0); break;
    case VAR_TYPE_REAL64: FUZZ_CHECK(node->getValueReal64(real64Value) == 0); break;
    case VAR_TYPE_BIN: FUZZ_CHECK(node->getValueBin(bytes) == 0); break;
    default: break;
    }
    char text[4096];
    uint32_t length = sizeof text;
    node->getValueAsString(text, length);
}

QorSim::CSimulator& simulator()
{
    static QorSim::CSimulator* instance = [] {
        QorSim::CSimulatorOptions options;
        options.address = QorSim::uniqueLoopbackAddress();
        options.discoveryPort = 0;
        options.remoteControlPort = 0;
        auto* started = new QorSim::CSimulator(options);
        static const QorSim::CDefaultCommands commands = QorSim::installDefaultCommands(*started);
        // A tree the handlers can read nodes of when a notification names one.
        static const std::shared_ptr<QorSim::CNodeTreeCommands> nodes = QorSim::installNodeTreeCommands(*started);
        for (const char* command : QUESTIONS)
            silenceWhileAsked(*started, command);
        registerOnSystemMessage(&checkSystemMessage, nullptr);
        if (!started->start()) {
            std::fprintf(stderr, "simulator: %s\n", started->errorText().c_str());
            std::abort();
        }
        return started;
    }();
    return *instance;
}

// Nodes of each kind in the library's cache, with the ids 1 to 8, as a
// connect's reading of the tree leaves them: the notifications of an input
// then name nodes the library knows. Described here rather than read from
// the simulator, whose answers would leave state of its own behind each input.
void knowNodes(CController& controller)
{
    static const char* const paths[] = {"Known/Int32", "Known/Int64",  "Known/Real32", "Known/Real64",
                                        "Known/Bool",  "Known/String", "Known/Select", "Known/Bin"};
    static const uint8_t bytes[] = {1, 2, 3, 4};
    for (int64_t kind = 0; kind < 8; ++kind) {
        TOBJ_RESPONSE description;
        description.addChild<TOBJ_UINT32>(NODE_FIELD_NAME | NODE_FIELD_TYPE | NODE_FIELD_FLAGS | NODE_FIELD_VALUE |
                                          NODE_FIELD_NODE_ID);
        description.addChild<TOBJ_NAME>(paths[kind]);
        // Numbers, booleans and strings take their type from the value.
        description.addChild<TOBJ_STRING>(kind == 6 ? "VAR:SELECT" : kind == 7 ? "VAR:BIN" : "VAR");
        description.addChild<TOBJ_UINT32>(0);
        switch (kind) {
        case 0: description.addChild<TOBJ_INT32>(1); break;
        case 1: description.addChild<TOBJ_INT64>(2); break;
        case 2: description.addChild<TOBJ_REAL32>(3.0f); break;
        case 3: description.addChild<TOBJ_REAL64>(4.0); break;
        case 4: description.addChild<TOBJ_BOOLEAN>(true); break;
        case 5: description.addChild<TOBJ_STRING>("text"); break;
        case 6: description.addChild<TOBJ_STRING>("entry"); break;
        default: description.addChild(TOBJ_BIN::fromBytes(bytes, sizeof bytes)); break;
        }
        description.addChild<TOBJ_INT64>(kind + 1);
        if (CNodeObject* object = controller.getOrCreateNodeObject(paths[kind], true))
            object->updateFromTagObject(description.firstChild());
    }
}

// The library asks its question on a thread of its own, as a caller would;
// the answer comes from the input, through the receive path. Whatever the
// input's answer was, a refusal follows it, so that a question the answer
// left open ends at once (a stray answer is dropped).
void askAndAnswer(CController& controller, size_t question, const uint8_t* answer, size_t answerSize)
{
    {
        std::lock_guard<std::mutex> lock(askedMutex);
        askedCommand = QUESTIONS[question];
        askedId = 0;
    }
    std::atomic<bool> done{false};
    CNodeObject* node = nullptr;
    std::vector<CNodeObject*> nodes;
    TLV_CORRECTION_GRID grid{};
    int32_t result = 0;
    std::thread asker([&] {
        switch (question) {
        case 0: {
            node = controller.getOrCreateNodeObject("Fuzz/Node", true);
            CLibraryRequestNDGet request(node);
            request.setController(&controller);
            result = request.execute();
            break;
        }
        case 1: {
            nodes = {controller.getOrCreateNodeObject("Fuzz/A", true), controller.getOrCreateNodeObject("Fuzz/B", true)};
            CLibraryRequestNDGet request(&nodes);
            request.setController(&controller);
            result = request.execute();
            break;
        }
        case 2: {
            CLibraryRequestGetCorrectionGrid request(&grid);
            request.setController(&controller);
            result = request.execute();
            break;
        }
        case 3: {
            CLibraryRequestJobGetLines request("Fuzz/Job", -1, 1, false, 0);
            request.setController(&controller);
            result = request.execute();
            break;
        }
        case 4: {
            std::vector<CNodeObject*> described;
            CLibraryRequestNDGetSubtrees request("Fuzz", 3, nullptr, &described);
            request.setController(&controller);
            result = request.execute();
            for (const CNodeObject* one : described)
                checkNode(one);
            break;
        }
        case 5: {
            CLibraryRequestTSSChannelTypes request;
            request.setController(&controller);
            result = request.execute();
            break;
        }
        default: break;
        }
        done = true;
    });
    const auto limit = std::chrono::steady_clock::now() + 5s;
    while (askedId == 0 && !done && std::chrono::steady_clock::now() < limit)
        std::this_thread::sleep_for(100us);
    const uint32_t id = askedId;
    if (id != 0) {
        CReceiveHandler& receiver = controller.receiveHandler();
        // The input's frame, its id words the question's.
        std::vector<uint16_t> words(answerSize / 2);
        for (size_t i = 0; i < words.size(); ++i)
            words[i] = uint16_t(answer[2 * i] << 8 | answer[2 * i + 1]);
        if (words.size() >= 5) {
            words[3] = uint16_t(id >> 16);
            words[4] = uint16_t(id);
        }
        receiver.onFrame(words.data(), uint32_t(words.size()));
        QorSim::CAnswer refusal = QorSim::CAnswer::nak(id);
        const TFrameWords refused = serializeFrameWords(*refusal.pieces.front());
        receiver.onFrame(refused.data(), uint32_t(refused.size()));
    }
    asker.join();
    {
        std::lock_guard<std::mutex> lock(askedMutex);
        askedCommand.clear();
    }
    (void)result; // each question has its checks below; any result is an answer
    switch (question) {
    case 0: checkNode(node); break;
    case 1:
        for (const CNodeObject* one : nodes)
            checkNode(one);
        break;
    case 2:
        FUZZ_CHECK(grid.byteCount >= 0);
        FUZZ_CHECK((grid.data != nullptr) == (grid.byteCount > 0));
        delete[] grid.data;
        break;
    default: break;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QorSim::CSimulator& peer = simulator();
    if (size == 0)
        return 0;
    const size_t pieces = data[0] & 0x0F;
    const size_t question = size_t(data[0] >> 4) - 1; // none wraps round
    size_t at = 1;
    const uint8_t* answer = nullptr;
    size_t answerSize = 0;
    if (question < QUESTION_COUNT) {
        if (at + 2 > size)
            return 0;
        answerSize = std::min(size_t(data[at]) << 8 | data[at + 1], size - at - 2);
        answer = data + at + 2;
        at += 2 + answerSize;
    }
    const size_t lengths = at;
    at += 2 * pieces;
    if (at > size)
        return 0;

    resetLibraryFeatures();
    CTransportTimings timings;
    timings.discoveryReplyTimeout = 2000ms;
    timings.sendPollInterval = 20ms;
    setTransportTimings(timings);
    const int32_t id = discoverController(peer.address().c_str(), peer.discoveryPort(), 1);
    FUZZ_CHECK(id > 0);
    {
        auto controller = std::make_shared<CController>(id, peer.address());
        FUZZ_CHECK(controller->openConnection() == 0);
        // Only a handler that still waits for an answer can keep the dispatcher
        // that long; the controller's disconnect then ends the wait.
        controller->setDisconnectWait(200ms);
        knowNodes(*controller);
        if (question < QUESTION_COUNT)
            askAndAnswer(*controller, question, answer, answerSize);
        CReceiveHandler& receiver = controller->receiveHandler();

        CFrameAssembler assembler;
        const auto onFrame = [&receiver](uint16_t* words, uint32_t wordCount) { receiver.onFrame(words, wordCount); };
        const auto onDropped = [](const std::string&) {};
        bool going = true;
        for (size_t piece = 0; piece <= pieces && going && at < size; ++piece) {
            const size_t wanted =
                piece < pieces ? size_t(data[lengths + 2 * piece]) << 8 | data[lengths + 1 + 2 * piece] : size - at;
            const size_t length = std::min(wanted, size - at);
            try {
                assembler.append(data + at, length);
                going = assembler.deliver(onFrame, onDropped);
            } catch (const std::bad_alloc&) {
                going = false; // the receive thread ends the connection the same way
            }
            at += length;
        }
        receiver.waitForQueuedRequests(5s);
        controller->disconnect();
    }
    CControllerCollection::destroyInstance();
    return 0;
}

// What a connected controller sends: after a real connect to the simulator,
// the input is handed to the library as its receive thread hands over what the
// socket gave, in pieces cut where the input says, through frame reassembly,
// the receive path and the dispatcher to every request handler a controller
// can call. Each input gets a fresh connection, so that what one input left in
// the node cache or the message manager never changes the next.
//
// Input: a count N (0 to 15, the low four bits of the first byte), N piece
// lengths of two bytes (big-endian), then the stream; what the pieces leave
// over arrives as one last piece.
#include "FuzzCheck.h"

#include "QorSim/DefaultCommands.h"
#include "QorSim/LoopbackAddress.h"
#include "QorSim/NodeTree.h"
#include "QorSim/Simulator.h"
#include "TLV_Kovlink/model/Controller.h"
#include "TLV_Kovlink/model/ControllerCollection.h"
#include "TLV_Kovlink/receive/ReceiveHandler.h"
#include "TLV_Kovlink/services/LibraryIdentity.h"
#include "TLV_Kovlink/transport/FrameAssembler.h"
#include "TLV_Kovlink/transport/Transport.h"

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

using namespace TLV_Kovlink;
using namespace std::chrono_literals;

namespace {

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
        if (!started->start()) {
            std::fprintf(stderr, "simulator: %s\n", started->errorText().c_str());
            std::abort();
        }
        return started;
    }();
    return *instance;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QorSim::CSimulator& peer = simulator();
    if (size == 0)
        return 0;
    const size_t pieces = data[0] & 0x0F;
    size_t at = 1 + 2 * pieces;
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
        CReceiveHandler& receiver = controller->receiveHandler();

        CFrameAssembler assembler;
        const auto onFrame = [&receiver](uint16_t* words, uint32_t wordCount) { receiver.onFrame(words, wordCount); };
        const auto onDropped = [](const std::string&) {};
        bool going = true;
        for (size_t piece = 0; piece <= pieces && going && at < size; ++piece) {
            const size_t wanted = piece < pieces ? size_t(data[1 + 2 * piece]) << 8 | data[2 + 2 * piece] : size - at;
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

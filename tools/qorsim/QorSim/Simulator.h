#pragma once

#include "QorSim/Answer.h"
#include "QorSim/ClientSession.h"
#include "QorSim/DiscoveryResponder.h"
#include "QorSim/FrameLog.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace QorSim {

struct CSimulatorOptions
{
    // Every port of the simulator lives on this loopback address, so that
    // simulators on 127.0.0.2, 127.0.0.3, ... run side by side.
    std::string address = "127.0.0.2";
    uint16_t discoveryPort = 1611;
    // Further ports that answer discovery as the first one does.
    std::vector<uint16_t> moreDiscoveryPorts;
    uint16_t remoteControlPort = 40001; // 0: any free port
    std::string hostName = "sim";
};

class CSimulator;

// What a command handler sees of one request.
struct CCommandContext
{
    CSimulator& simulator;
    CClientSession& session;
    const CRecordedFrame& frame;
    const TLV_Kovlink::TOBJ_REQUEST& request;

    uint32_t requestId() const { return request.requestId; }
    // The index-th argument behind the command NAME, or none.
    const TLV_Kovlink::TAGOBJECT* argument(int index) const { return request.child(index + 1); }
    // The text of the index-th argument when it is a NAME or a STRING, else empty.
    std::string textArgument(int index) const;
};

// Answers one command; an empty answer sends nothing.
using CommandHandler = std::function<CAnswer(const CCommandContext&)>;

// A controller that speaks the protocol over loopback: it answers discovery,
// accepts clients on its "Remote Control" port, records every frame they send,
// answers requests from a table of command handlers (unknown commands get a NAK
// and are recorded), sends requests of its own, and injects faults on demand.
class CSimulator
{
public:
    explicit CSimulator(CSimulatorOptions options = CSimulatorOptions());
    ~CSimulator();
    CSimulator(const CSimulator&) = delete;
    CSimulator& operator=(const CSimulator&) = delete;

    // Binds the ports and starts serving; false with errorText() on failure.
    bool start();
    void stop();
    const std::string& errorText() const { return m_error; }

    const std::string& address() const { return m_options.address; }
    const std::string& hostName() const { return m_options.hostName; }
    uint16_t discoveryPort() const { return m_discovery.port(); }
    std::vector<uint16_t> discoveryPorts() const { return m_discovery.ports(); }
    uint16_t remoteControlPort() const { return m_remoteControlPort; }

    CDiscoveryResponder& discovery() { return m_discovery; }
    // Every frame received from clients, in order. A frame is recorded before
    // its handler runs: to see a handler's effect, wait for the state it changes.
    CFrameLog& frames() { return m_frames; }

    // The command table. Later handlers for a name replace earlier ones.
    void setCommandHandler(const std::string& command, CommandHandler handler);
    void removeCommandHandler(const std::string& command);
    // The handler for a name, empty when there is none: a test wraps it.
    CommandHandler commandHandler(const std::string& command) const;
    // Commands that had no handler, in the order they arrived.
    std::vector<std::string> unknownCommands() const;

    // Applies `fault` to every later answer to `command` ("" for all commands).
    void setAnswerFault(const std::string& command, const CAnswerFault& fault);
    void clearAnswerFaults();

    // Clients: the most recent one still open (else the most recent one) is
    // the one the send functions use.
    bool waitForClient(std::chrono::milliseconds timeout);
    // The clients that connected since the start, gone ones included.
    size_t clientCount() const;
    std::shared_ptr<CClientSession> currentClient() const;
    void closeClientConnection();

    // Off (the default): requests and frames of the simulator's own go to the
    // most recent client only. On: sendRequest and sendFrame reach every open
    // client, as a controller notifies all subscribed clients.
    void setNotifyAllClients(bool all) { m_notifyAllClients = all; }

    // A REQUEST of the simulator's own with the command NAME as first child.
    static std::unique_ptr<TLV_Kovlink::TOBJ_REQUEST> makeRequest(const std::string& command);
    // Sends a request (notification) to the current client; an id of 0 is
    // replaced by the next one of the simulator's counter. The id sent, or 0.
    uint32_t sendRequest(TLV_Kovlink::TOBJ_REQUEST& request, const CWritePlan& plan = CWritePlan());
    bool sendFrame(const TLV_Kovlink::TAGOBJECT& frame, const CWritePlan& plan = CWritePlan());
    bool sendFramesInOneWrite(const std::vector<const TLV_Kovlink::TAGOBJECT*>& frames);
    bool sendBytes(const std::vector<uint8_t>& bytes);

private:
    void acceptLoop();
    // Joins and drops the sessions whose client went.
    void reapEndedSessions();
    void onFrame(CClientSession& session, const uint16_t* words, size_t wordCount);
    void sendAnswer(CClientSession& session, CAnswer answer, const CAnswerFault& fault);

    CSimulatorOptions m_options;
    std::string m_error;
    CDiscoveryResponder m_discovery;
    CFrameLog m_frames;

    int m_listenDescriptor = -1;
    uint16_t m_remoteControlPort = 0;
    std::thread m_acceptThread;
    std::atomic<bool> m_stopping{false};
    std::atomic<bool> m_notifyAllClients{false};

    mutable std::mutex m_mutex;
    std::condition_variable m_clientArrived;
    std::vector<std::shared_ptr<CClientSession>> m_sessions;
    size_t m_connectCount = 0;
    std::map<std::string, CommandHandler> m_handlers;
    std::map<std::string, CAnswerFault> m_faults;
    std::vector<std::string> m_unknownCommands;
    uint32_t m_nextRequestId = 1;
};

} // namespace QorSim

#include "QorSim/Simulator.h"

#include "QorSim/SimulatorSocket.h"

#include <sys/socket.h>

#include <algorithm>
#include <iterator>

namespace QorSim {

using namespace TLV_Kovlink;

std::string CCommandContext::textArgument(int index) const
{
    const TLV_Kovlink::TAGOBJECT* item = argument(index);
    if (const auto* name = TLV_Kovlink::tagCast<TLV_Kovlink::TOBJ_NAME>(item))
        return name->text();
    if (const auto* text = TLV_Kovlink::tagCast<TLV_Kovlink::TOBJ_STRING>(item))
        return text->text();
    return std::string();
}

CSimulator::CSimulator(CSimulatorOptions options) : m_options(std::move(options))
{
    m_discovery.setHostName(m_options.hostName);
}

CSimulator::~CSimulator()
{
    stop();
}

bool CSimulator::start()
{
    m_listenDescriptor = listenTcpSocket(m_options.address, m_options.remoteControlPort, m_error);
    if (m_listenDescriptor < 0)
        return false;
    m_remoteControlPort = boundPort(m_listenDescriptor);
    m_discovery.setRemoteControlPort(m_remoteControlPort);
    std::vector<uint16_t> discoveryPorts{m_options.discoveryPort};
    discoveryPorts.insert(discoveryPorts.end(), m_options.moreDiscoveryPorts.begin(),
                          m_options.moreDiscoveryPorts.end());
    if (!m_discovery.start(m_options.address, discoveryPorts, m_error)) {
        closeDescriptor(m_listenDescriptor);
        return false;
    }
    m_stopping = false;
    m_acceptThread = std::thread([this]() { acceptLoop(); });
    return true;
}

void CSimulator::stop()
{
    m_stopping = true;
    if (m_acceptThread.joinable())
        m_acceptThread.join();
    closeDescriptor(m_listenDescriptor);
    m_discovery.stop();
    std::vector<std::shared_ptr<CClientSession>> sessions;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        sessions.swap(m_sessions);
    }
    // Every thread of a session ends before the last reference to it goes.
    for (const auto& session : sessions)
        session->close();
    for (const auto& session : sessions)
        session->finish();
}

void CSimulator::acceptLoop()
{
    while (!m_stopping) {
        reapEndedSessions();
        if (!waitReadable(m_listenDescriptor, 20))
            continue;
        const int descriptor = ::accept4(m_listenDescriptor, nullptr, nullptr, SOCK_CLOEXEC);
        if (descriptor < 0)
            continue;
        auto session = std::make_shared<CClientSession>(
            descriptor, [this](CClientSession& from, const uint16_t* words, size_t wordCount) {
                onFrame(from, words, wordCount);
            });
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_sessions.push_back(session);
            ++m_connectCount;
        }
        session->start();
        m_clientArrived.notify_all();
    }
}

void CSimulator::reapEndedSessions()
{
    // A session whose client went has ended its reader; its threads are
    // joined and its socket closed here, off the lock, so that a long run of
    // short clients keeps neither threads nor descriptors.
    std::vector<std::shared_ptr<CClientSession>> ended;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto gone = std::stable_partition(m_sessions.begin(), m_sessions.end(),
                                                [](const auto& session) { return !session->hasEnded(); });
        ended.assign(std::make_move_iterator(gone), std::make_move_iterator(m_sessions.end()));
        m_sessions.erase(gone, m_sessions.end());
    }
    for (const auto& session : ended)
        session->finish();
}

void CSimulator::setCommandHandler(const std::string& command, CommandHandler handler)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_handlers[command] = std::move(handler);
}

void CSimulator::removeCommandHandler(const std::string& command)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_handlers.erase(command);
}

CommandHandler CSimulator::commandHandler(const std::string& command) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto found = m_handlers.find(command);
    return found == m_handlers.end() ? CommandHandler() : found->second;
}

std::vector<std::string> CSimulator::unknownCommands() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_unknownCommands;
}

void CSimulator::setAnswerFault(const std::string& command, const CAnswerFault& fault)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_faults[command] = fault;
}

void CSimulator::clearAnswerFaults()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_faults.clear();
}

bool CSimulator::waitForClient(std::chrono::milliseconds timeout)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_clientArrived.wait_for(lock, timeout, [this]() { return m_connectCount > 0; });
}

size_t CSimulator::clientCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_connectCount;
}

std::shared_ptr<CClientSession> CSimulator::currentClient() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // A client that left hands the notifications back to the one before it,
    // so that a short second client never cuts off the first one.
    for (auto session = m_sessions.rbegin(); session != m_sessions.rend(); ++session)
        if ((*session)->isOpen())
            return *session;
    return m_sessions.empty() ? nullptr : m_sessions.back();
}

void CSimulator::closeClientConnection()
{
    if (auto session = currentClient())
        session->close();
}

std::unique_ptr<TOBJ_REQUEST> CSimulator::makeRequest(const std::string& command)
{
    auto request = std::make_unique<TOBJ_REQUEST>();
    request->addChild<TOBJ_NAME>(command);
    return request;
}

uint32_t CSimulator::sendRequest(TOBJ_REQUEST& request, const CWritePlan& plan)
{
    if (request.requestId == 0) {
        std::lock_guard<std::mutex> lock(m_mutex);
        request.requestId = m_nextRequestId++;
    }
    return sendFrame(request, plan) ? request.requestId : 0;
}

bool CSimulator::sendFrame(const TAGOBJECT& frame, const CWritePlan& plan)
{
    if (m_notifyAllClients) {
        std::vector<std::shared_ptr<CClientSession>> sessions;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            sessions = m_sessions;
        }
        bool sent = false;
        for (const auto& session : sessions)
            if (session->isOpen())
                sent = session->sendFrame(frame, plan) || sent;
        return sent;
    }
    const auto session = currentClient();
    return session && session->sendFrame(frame, plan);
}

bool CSimulator::sendFramesInOneWrite(const std::vector<const TAGOBJECT*>& frames)
{
    const auto session = currentClient();
    return session && session->sendFramesInOneWrite(frames);
}

bool CSimulator::sendBytes(const std::vector<uint8_t>& bytes)
{
    const auto session = currentClient();
    return session && session->sendBytes(bytes.data(), bytes.size());
}

void CSimulator::onFrame(CClientSession& session, const uint16_t* words, size_t wordCount)
{
    CRecordedFrame recorded = recordFrame(words, wordCount);
    // Only the log keeps the words (frames of large values reach megabytes);
    // the commands read the parsed frame.
    CRecordedFrame frame;
    frame.tree = recorded.tree;
    frame.parseResult = recorded.parseResult;
    frame.type = recorded.type;
    frame.id = recorded.id;
    frame.command = recorded.command;
    m_frames.append(std::move(recorded));
    const auto* request = tagCast<TOBJ_REQUEST>(frame.tree.get());
    if (!request)
        return; // responses and unparsable frames are only recorded

    CommandHandler handler;
    CAnswerFault fault;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto found = m_handlers.find(frame.command);
        if (found != m_handlers.end())
            handler = found->second;
        else
            m_unknownCommands.push_back(frame.command);
        auto faultFound = m_faults.find(frame.command);
        if (faultFound == m_faults.end())
            faultFound = m_faults.find(std::string());
        if (faultFound != m_faults.end())
            fault = faultFound->second;
    }
    CAnswer answer = handler ? handler(CCommandContext{*this, session, frame, *request})
                             : CAnswer::nak(request->requestId);
    sendAnswer(session, std::move(answer), fault);
}

void CSimulator::sendAnswer(CClientSession& session, CAnswer answer, const CAnswerFault& fault)
{
    using Kind = CAnswerFault::Kind;
    switch (fault.kind) {
    case Kind::NoAnswer:
        return;
    case Kind::CloseConnection:
        session.close();
        return;
    case Kind::CutMidway:
        if (!answer.pieces.empty()) {
            const std::vector<uint8_t> bytes = serializeFrameBigEndian(*answer.pieces.front());
            session.sendBytes(bytes.data(), bytes.size() / 2);
        }
        session.close();
        return;
    case Kind::UnknownId:
        for (auto& piece : answer.pieces)
            piece->requestId ^= 0x40000000u;
        break;
    case Kind::MultiPart:
        if (answer.pieces.size() == 1 && fault.parts > 1) {
            // The same answer repeated as pieces parts/1 ... parts/parts.
            const std::vector<uint16_t> words = serializeFrame(*answer.pieces.front());
            answer.pieces.clear();
            for (uint16_t part = 1; part <= fault.parts; ++part) {
                std::unique_ptr<TAGOBJECT> copy;
                if (parseFrame(words.data(), words.size(), copy) != CODEC_OK)
                    return;
                auto* piece = tagCast<TOBJ_RESPONSE>(copy.get());
                piece->partWord1 = fault.parts;
                piece->partWord2 = part;
                copy.release();
                answer.pieces.emplace_back(piece);
            }
        }
        break;
    case Kind::None:
    case Kind::Delay:
        break;
    }

    if (fault.kind == Kind::Delay) {
        auto shared = std::make_shared<CAnswer>(std::move(answer));
        session.sendLater(fault.delay, [&session, shared]() {
            for (const auto& piece : shared->pieces)
                session.sendFrame(*piece);
        });
        return;
    }
    for (const auto& piece : answer.pieces)
        session.sendFrame(*piece);
}

} // namespace QorSim

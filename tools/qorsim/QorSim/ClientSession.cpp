#include "QorSim/ClientSession.h"

#include "QorSim/SimulatorSocket.h"

#include <sys/socket.h>
#include <sys/time.h>

#include <algorithm>
#include <cstring>

namespace QorSim {

using namespace TLV_Kovlink;

namespace {

// The largest frame the simulator accepts from a client, as a controller would.
constexpr size_t MAXIMUM_FRAME_BYTES = 41943040;

uint32_t bigEndian32(const uint8_t* bytes)
{
    return uint32_t(bytes[0]) << 24 | uint32_t(bytes[1]) << 16 | uint32_t(bytes[2]) << 8 | bytes[3];
}

} // namespace

CClientSession::CClientSession(int descriptor, FrameHandler frameHandler)
    : m_descriptor(descriptor), m_frameHandler(std::move(frameHandler))
{
}

CClientSession::~CClientSession()
{
    finish();
    closeDescriptor(m_descriptor);
}

void CClientSession::finish()
{
    // The simulator reaps a session whose client went while a test may be
    // finishing it too: one joins, the other finds it done.
    std::lock_guard<std::mutex> finishing(m_finishMutex);
    close();
    if (m_reader.joinable()) {
        if (m_reader.get_id() == std::this_thread::get_id())
            m_reader.detach();
        else
            m_reader.join();
    }
    std::vector<std::thread> later;
    {
        std::lock_guard<std::mutex> lock(m_laterMutex);
        later.swap(m_later);
    }
    for (auto& thread : later) {
        if (thread.get_id() == std::this_thread::get_id())
            thread.detach();
        else
            thread.join();
    }
}

void CClientSession::start()
{
    m_reader = std::thread([this]() { readLoop(); });
}

void CClientSession::close()
{
    if (m_closed.exchange(true))
        return;
    // shutdown wakes the reader; the descriptor itself is closed with the session.
    ::shutdown(m_descriptor, SHUT_RDWR);
    std::lock_guard<std::mutex> lock(m_laterMutex);
    m_closing.notify_all();
}

bool CClientSession::sendBytes(const uint8_t* bytes, size_t size)
{
    std::lock_guard<std::mutex> lock(m_writeMutex);
    return !m_closed && writeAll(m_descriptor, bytes, size);
}

bool CClientSession::sendFrame(const TAGOBJECT& frame, const CWritePlan& plan)
{
    // Swapped in place to the wire's byte order: frames reach megabytes.
    TFrameWords words = serializeFrameWords(frame);
    swapWordBytes(words.data(), words.size());
    const auto* bytes = reinterpret_cast<const uint8_t*>(words.data());
    const size_t size = words.size() * 2;
    std::lock_guard<std::mutex> lock(m_writeMutex);
    if (m_closed)
        return false;
    if (!plan.garbageBefore.empty()
        && !writeAll(m_descriptor, plan.garbageBefore.data(), plan.garbageBefore.size()))
        return false;
    const size_t pieces = size_t(std::max(1, plan.pieces));
    const size_t pieceSize = (size + pieces - 1) / pieces;
    for (size_t offset = 0; offset < size; offset += pieceSize) {
        if (offset > 0 && plan.pause.count() > 0)
            std::this_thread::sleep_for(plan.pause);
        if (!writeAll(m_descriptor, bytes + offset, std::min(pieceSize, size - offset)))
            return false;
    }
    return true;
}

bool CClientSession::sendFramesInOneWrite(const std::vector<const TAGOBJECT*>& frames)
{
    std::vector<uint8_t> bytes;
    for (const TAGOBJECT* frame : frames) {
        const std::vector<uint8_t> one = serializeFrameBigEndian(*frame);
        bytes.insert(bytes.end(), one.begin(), one.end());
    }
    return sendBytes(bytes.data(), bytes.size());
}

void CClientSession::sendLater(std::chrono::milliseconds delay, std::function<void()> send)
{
    std::lock_guard<std::mutex> lock(m_laterMutex);
    m_later.emplace_back([this, delay, send = std::move(send)]() {
        {
            std::unique_lock<std::mutex> wait(m_laterMutex);
            if (m_closing.wait_for(wait, delay, [this]() { return bool(m_closed); }))
                return;
        }
        send();
    });
}

void CClientSession::readLoop()
{
    std::vector<uint8_t> pending;
    size_t begin = 0;
    uint8_t chunk[65536];
    // The read itself waits (a request wakes it directly, as a controller's
    // would), ending every 50 ms to look at m_closed.
    const timeval limit{0, 50000};
    ::setsockopt(m_descriptor, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    while (!m_closed) {
        const ssize_t received = ::recv(m_descriptor, chunk, sizeof chunk, 0);
        if (received <= 0) {
            if (received < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK))
                continue;
            break; // the client closed the connection or it failed
        }
        pending.insert(pending.end(), chunk, chunk + received);
        deliverFrames(pending, begin);
    }
    // The connection ends on this side too, at once: a client that went
    // leaves no socket waiting in CLOSE-WAIT.
    close();
    m_readerEnded = true;
}

void CClientSession::deliverFrames(std::vector<uint8_t>& pending, size_t& begin)
{
    std::vector<uint16_t> words;
    while (pending.size() - begin >= 6) {
        const uint8_t* head = pending.data() + begin;
        const uint16_t type = uint16_t(head[0] << 8 | head[1]);
        const uint32_t size = bigEndian32(head + 2);
        const bool acceptable = (type == TAG_REQUEST && size >= 8) || (type == TAG_RESPONSE && size >= 9);
        if (!acceptable || size_t(size) * 2 > MAXIMUM_FRAME_BYTES) {
            ++begin;
            ++m_droppedBytes;
            continue;
        }
        const size_t frameBytes = size_t(size) * 2;
        if (pending.size() - begin < frameBytes)
            break;
        words.resize(size);
        for (size_t i = 0; i < size; ++i)
            words[i] = uint16_t(head[2 * i] << 8 | head[2 * i + 1]);
        begin += frameBytes;
        m_frameHandler(*this, words.data(), words.size());
    }
    if (begin > 0) {
        pending.erase(pending.begin(), pending.begin() + std::ptrdiff_t(begin));
        begin = 0;
    }
}

} // namespace QorSim

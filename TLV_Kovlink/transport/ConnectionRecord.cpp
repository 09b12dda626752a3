#include "TLV_Kovlink/transport/ConnectionRecord.h"

#include "TLV_Kovlink/codec/TagCodec.h"
#include "TLV_Kovlink/transport/ConnectionTable.h"
#include "TLV_Kovlink/transport/TransportCodes.h"

#include <pthread.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <exception>
#include <new>

namespace TLV_Kovlink {

namespace {

// The record whose callback runs on this thread, so that a callback that closes
// its own connection neither joins its own thread nor waits for itself.
thread_local const CConnectionRecord* t_callingBack = nullptr;

class CCallbackScope
{
public:
    explicit CCallbackScope(const CConnectionRecord* record) : m_previous(t_callingBack)
    {
        t_callingBack = record;
    }
    ~CCallbackScope() { t_callingBack = m_previous; }

private:
    const CConnectionRecord* m_previous;
};

} // namespace

CConnectionRecord::CConnectionRecord(int32_t id, const CPortInfo& portInfo)
    : m_id(id), m_portInfo(portInfo)
{
}

CConnectionRecord::~CConnectionRecord()
{
    m_stop = true;
    wakeReceiveThread();
    if (m_receiveThread.joinable()) {
        if (m_receiveThread.get_id() == std::this_thread::get_id())
            m_receiveThread.detach();
        else
            m_receiveThread.join();
    }
}

int32_t CConnectionRecord::state() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_state;
}

CPortInfo CConnectionRecord::portInfo() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_portInfo;
}

int32_t CConnectionRecord::lastError() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_lastError;
}

bool CConnectionRecord::isCallingBackOnThisThread() const
{
    return t_callingBack == this;
}

int32_t CConnectionRecord::connect()
{
    std::lock_guard<std::mutex> lifecycle(m_lifecycleMutex);
    auto setState = [this](int32_t state) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_state = state;
        return state;
    };

    in_addr address{};
    int32_t port;
    bool usable;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        port = m_portInfo.remoteControlPort;
        usable = port > 0 && port <= 65535 && parseDottedIPv4(m_portInfo.address, address);
    }
    {
        // A live connection is left as it is.
        std::lock_guard<std::mutex> send(m_sendMutex);
        if (m_socket.isValid())
            return CONNECTION_NOT_CONNECTED;
    }
    if (!usable)
        return setState(CONNECTION_NOT_CONNECTED);

    // A receive thread that ended after a failure is collected before a new one starts.
    if (m_receiveThread.joinable()) {
        if (m_receiveThread.get_id() == std::this_thread::get_id())
            m_receiveThread.detach(); // reconnecting from its own error callback
        else
            m_receiveThread.join();
    }

    CSocket socket = CSocket::createTcp();
    if (!socket.isValid())
        return setState(CONNECTION_NO_SOCKET);
    if (!socket.connectTo(address, uint16_t(port)))
        return setState(CONNECTION_NOT_CONNECTED);
    socket.enableKeepAliveAndNoDelay();

    {
        std::lock_guard<std::mutex> send(m_sendMutex);
        m_socket = std::move(socket);
    }
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_lastError = 0;
        m_state = CONNECTION_CONNECTED;
    }
    m_stop = false;
    m_assembler.clear();
    try {
        std::shared_ptr<CConnectionRecord> self = shared_from_this();
        m_receiveThread = std::thread([self]() { self->receiveLoop(); });
    } catch (const std::exception&) {
        m_stop = true;
        {
            std::lock_guard<std::mutex> send(m_sendMutex);
            m_socket.close();
        }
        return setState(CONNECTION_NOT_CONNECTED);
    }
    return CONNECTION_CONNECTED;
}

void CConnectionRecord::wakeReceiveThread()
{
    // The receive thread sleeps until the socket has something to say: the
    // shutdown is that something (a deliberate close is not reported).
    std::lock_guard<std::mutex> send(m_sendMutex);
    m_socket.shutDownBoth();
}

bool CConnectionRecord::close()
{
    std::lock_guard<std::mutex> lifecycle(m_lifecycleMutex);
    m_stop = true;
    wakeReceiveThread();
    if (m_receiveThread.joinable()) {
        if (m_receiveThread.get_id() == std::this_thread::get_id())
            m_receiveThread.detach(); // closed from its own callback; it ends on the stop flag
        else
            m_receiveThread.join();
    }
    bool closed = true;
    {
        std::lock_guard<std::mutex> send(m_sendMutex);
        if (m_socket.isValid())
            closed = m_socket.close();
    }
    clearCallbacks();
    if (closed) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_state = CONNECTION_NOT_CONNECTED;
    }
    return closed;
}

void CConnectionRecord::setCallbacks(TransportFrameCallback frameCallback,
                                     TransportErrorCallback errorCallback, void* userData)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_frameCallback = frameCallback;
    m_errorCallback = errorCallback;
    m_userData = userData;
}

void CConnectionRecord::clearCallbacks()
{
    // Waiting for the gate means no callback of another thread still uses the
    // user data once this returns.
    std::unique_lock<std::shared_mutex> gate(m_callbackGate, std::defer_lock);
    if (!isCallingBackOnThisThread())
        gate.lock();
    std::lock_guard<std::mutex> lock(m_mutex);
    m_frameCallback = nullptr;
    m_errorCallback = nullptr;
    m_userData = nullptr;
}

void CConnectionRecord::reportError(int32_t code, const std::string& text)
{
    std::shared_lock<std::shared_mutex> gate(m_callbackGate, std::defer_lock);
    if (!isCallingBackOnThisThread())
        gate.lock();
    TransportErrorCallback callback;
    void* userData;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        callback = m_errorCallback;
        userData = m_userData;
    }
    if (callback) {
        CCallbackScope scope(this);
        callback(m_id, userData, code, text.c_str());
    } else {
        CConnectionTable::instance().reportError(code, text);
    }
}

void CConnectionRecord::deliverFrame(uint16_t* words, uint32_t wordCount)
{
    std::shared_lock<std::shared_mutex> gate(m_callbackGate, std::defer_lock);
    if (!isCallingBackOnThisThread())
        gate.lock();
    TransportFrameCallback callback;
    void* userData;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        callback = m_frameCallback;
        userData = m_userData;
    }
    // Frames that arrive before the controller registered its callback are discarded.
    if (callback) {
        CCallbackScope scope(this);
        callback(m_id, userData, words, wordCount);
    }
}

int32_t CConnectionRecord::sendWords(uint16_t* words, uint32_t wordCount)
{
    if (state() != CONNECTION_CONNECTED)
        return 0;
    swapWordBytes(words, wordCount);

    const int pollMs = int(CConnectionTable::instance().timings().sendPollInterval.count());
    std::unique_lock<std::mutex> send(m_sendMutex);
    if (!m_socket.isValid()) {
        send.unlock();
        reportError(TRANSPORT_SEND_ON_CLOSED, std::string());
        return 0;
    }
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(words);
    size_t remaining = size_t(wordCount) * 2;
    // The socket is tried first: it is writable nearly always, and a wait
    // before every send would cost a system call per frame.
    bool wouldBlock = false;
    while (remaining > 0) {
        // Ends when the connection is being closed or the receive thread saw it fail.
        if (m_stop)
            return 0;
        if (wouldBlock) {
            const CSocket::WaitResult wait = m_socket.waitWritable(pollMs);
            if (wait == CSocket::WaitResult::Failed)
                return 0;
            if (wait == CSocket::WaitResult::TimedOut)
                continue;
        }
        const ssize_t sent = m_socket.send(bytes, remaining, true);
        wouldBlock = false;
        if (sent > 0) {
            bytes += sent;
            remaining -= size_t(sent);
        } else if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            wouldBlock = true;
        } else if (sent < 0 && errno != EINTR) {
            return 0; // the receive thread reports the failure of the connection
        }
    }
    m_lastSent.store(std::chrono::steady_clock::now().time_since_epoch().count(), std::memory_order_relaxed);
    return 1;
}

bool CConnectionRecord::answerMayCome(std::chrono::microseconds spin) const
{
    using Clock = std::chrono::steady_clock;
    const Clock::time_point sent(Clock::duration(m_lastSent.load(std::memory_order_relaxed)));
    return spin.count() > 0 && !m_stop && Clock::now() - sent < spin;
}

bool CConnectionRecord::receiveAvailable(int32_t& error)
{
    const auto onFrame = [this](uint16_t* words, uint32_t wordCount) { deliverFrame(words, wordCount); };
    const auto onDropped = [](const std::string& text) {
        CConnectionTable::instance().reportError(TRANSPORT_BYTES_DROPPED, text);
    };
    try {
        size_t freeBytes = 0;
        uint8_t* tail = m_assembler.prepareReceive(freeBytes);
        const ssize_t received = m_socket.receive(tail, freeBytes, true);
        if (received == 0) {
            error = TRANSPORT_CONNECTION_FAILED; // the peer closed the connection
        } else if (received < 0) {
            if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)
                error = TRANSPORT_CONNECTION_FAILED;
            return false;
        } else {
            m_assembler.commitReceived(size_t(received));
            // A frame beyond the receive limit ends the connection, so that
            // every request waiting for it ends at once.
            if (!m_assembler.deliver(onFrame, onDropped))
                error = TRANSPORT_CONNECTION_FAILED;
        }
    } catch (...) {
        // Out of memory while reassembling (or a callback that threw): the
        // stream cannot be resumed where it stands, so the connection ends.
        error = TRANSPORT_CONNECTION_FAILED;
    }
    return true;
}

void CConnectionRecord::receiveLoop()
{
    // Named for whoever looks at the program's threads (a profiler, top -H).
    pthread_setname_np(pthread_self(), "KovlinkReceive");
    CConnectionTable& table = CConnectionTable::instance();
    const long long interval = table.timings().receivePollInterval.count();
    // Without an interval the thread sleeps until the socket has something to say.
    const int pollMs = interval > 0 ? int(std::min<long long>(interval, INT_MAX)) : -1;
    const std::chrono::microseconds answerSpin = table.timings().answerSpin;

    int32_t error = 0;
    while (!m_stop && error == 0) {
        // Shortly after a send the socket is read at once, giving the
        // processor away between reads (to the thread that answers, on a busy
        // machine), so that an answer coming back at once finds this thread
        // awake and costs no wait before its read.
        if (answerMayCome(answerSpin)) {
            if (!receiveAvailable(error) && error == 0)
                std::this_thread::yield();
            continue;
        }
        const CSocket::WaitResult wait = m_socket.waitReadable(pollMs);
        if (wait == CSocket::WaitResult::Failed) {
            error = TRANSPORT_SELECT_FAILED;
        } else if (wait == CSocket::WaitResult::Ready) {
            receiveAvailable(error);
        } else if (m_socket.pendingError() != 0) {
            // While idle the socket's own error is looked at; a ready socket
            // shows a failure through the receive.
            error = TRANSPORT_CONNECTION_FAILED;
        }
    }

    // A failure is reported once, after the socket is closed; a deliberate close is not reported.
    if (error != 0 && !m_stop.exchange(true)) {
        shutDownAfterFailure();
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_lastError = error;
        }
        reportError(error, std::string());
    }
    m_assembler.clear();
}

void CConnectionRecord::shutDownAfterFailure()
{
    std::lock_guard<std::mutex> send(m_sendMutex);
    m_socket.close();
}

} // namespace TLV_Kovlink

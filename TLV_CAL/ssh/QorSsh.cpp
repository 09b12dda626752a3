#include "TLV_CAL/ssh/QorSsh.h"

#include "TLV_CAL/ssh/KnownHostsFile.h"

#include <QSaveFile>
#include <QString>

#include <libssh2.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <locale>
#include <sstream>
#include <vector>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace TLV_CAL {

namespace {

using Clock = std::chrono::steady_clock;

const char* const SYSTEM_PATH_PREFIX = "PATH=/bin:/sbin:/usr/bin:/usr/sbin && ";
const int SOCKET_WAIT_SECONDS = 2;
const unsigned int CHANNEL_WINDOW = 2 * 1024 * 1024;
const unsigned int CHANNEL_PACKET = 32768;
const size_t EXECUTE_BUFFER = 16384;
// A connect is watched in short slices so that a cancel takes effect quickly.
const std::chrono::milliseconds CONNECT_SLICE{50};
// Bound on the teardown of a session or transfer that failed half-way.
const long TEARDOWN_WAIT_MS = 2000;
// When libssh2 would block without naming a direction (part of a packet still
// to go out, or one read and not yet handled), it is asked again soon rather
// than after the peer's next packet.
const long UNDIRECTED_WAIT_MS = 50;

// libssh2's global state is set up by the first client of the process and torn
// down by the last one, never while another client still holds a session.
std::mutex g_libraryMutex;
int g_libraryUsers = 0;

void acquireLibrary()
{
    std::lock_guard<std::mutex> lock(g_libraryMutex);
    if (g_libraryUsers++ == 0)
        libssh2_init(0);
}

void releaseLibrary()
{
    std::lock_guard<std::mutex> lock(g_libraryMutex);
    if (--g_libraryUsers == 0)
        libssh2_exit();
}

// Writes the block to the unbuffered file, each short write continued; false
// with errno set to the cause when a write fails.
bool writeWhole(QSaveFile& file, const char* data, qint64 size)
{
    while (size > 0) {
        errno = 0;
        const qint64 written = file.write(data, size);
        if (written <= 0) {
            if (errno == 0)
                errno = EIO;
            return false;
        }
        data += written;
        size -= written;
    }
    return true;
}

std::string systemError(int error)
{
    char buffer[256];
    return strerror_r(error, buffer, sizeof buffer);
}

int waitForSocketMs(int socket, LIBSSH2_SESSION* session, long timeoutMs)
{
    if (socket < 0)
        return -1;
    const int directions = session ? libssh2_session_block_directions(session) : 0;
    pollfd entry{};
    entry.fd = socket;
    if (directions & LIBSSH2_SESSION_BLOCK_INBOUND)
        entry.events |= POLLIN;
    if (directions & LIBSSH2_SESSION_BLOCK_OUTBOUND)
        entry.events |= POLLOUT;
    if (entry.events == 0) {
        entry.events = POLLIN;
        if (session)
            timeoutMs = std::min(timeoutMs, UNDIRECTED_WAIT_MS);
    }
    return ::poll(&entry, 1, static_cast<int>(std::max(0L, timeoutMs)));
}

long millisecondsUntil(Clock::time_point deadline)
{
    return static_cast<long>(
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count());
}

// True when a transfer's data has not moved for as long as a peer may stay silent.
bool stalled(Clock::time_point lastProgress, std::chrono::milliseconds bound)
{
    return Clock::now() - lastProgress > bound;
}

// Repeats a libssh2 step while it would block, for at most `boundMs`;
// LIBSSH2_ERROR_TIMEOUT, also set as the session's error, when the peer stays
// silent that long.
template <typename Step>
int driveStep(LIBSSH2_SESSION* session, int socket, Step step, long boundMs)
{
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(boundMs);
    int result = 0;
    while ((result = step()) == LIBSSH2_ERROR_EAGAIN) {
        const long remaining = millisecondsUntil(deadline);
        if (remaining <= 0) {
            libssh2_session_set_last_error(session, LIBSSH2_ERROR_TIMEOUT, "Timed out waiting on socket");
            return LIBSSH2_ERROR_TIMEOUT;
        }
        waitForSocketMs(socket, session, std::min(remaining, SOCKET_WAIT_SECONDS * 1000L));
    }
    return result;
}

// Disconnects and frees a session, waiting no longer than the teardown allows
// on a peer that does not answer, and closes its socket.
void closeSession(LIBSSH2_SESSION*& session, int& socket, bool handshakeDone, const char* description)
{
    if (session) {
        if (handshakeDone) {
            libssh2_session_set_blocking(session, 0);
            driveStep(
                session, socket,
                [session, description] {
                    return libssh2_session_disconnect_ex(session, SSH_DISCONNECT_BY_APPLICATION, description, "");
                },
                TEARDOWN_WAIT_MS);
        }
        // Frees what a step that ran out of time left behind.
        libssh2_session_set_timeout(session, TEARDOWN_WAIT_MS);
        libssh2_session_set_blocking(session, 1);
        libssh2_session_free(session);
        session = nullptr;
    }
    if (socket >= 0) {
        ::close(socket);
        socket = -1;
    }
}

// libssh2 counts keep-alive intervals in whole seconds, 2 at the least: a few
// of them fit into the response time-out, so that a live server's answers
// keep a quiet command going.
int keepAliveSeconds(std::chrono::milliseconds responseTimeout)
{
    return static_cast<int>(std::max<long long>(2, responseTimeout.count() / 3000));
}

// Whether a libssh2 result says that the connection itself is gone (reset or
// closed by the peer, or no longer taking what is sent), not that one step
// was refused.
bool isConnectionLost(int code)
{
    return code == LIBSSH2_ERROR_SOCKET_SEND || code == LIBSSH2_ERROR_SOCKET_RECV
           || code == LIBSSH2_ERROR_SOCKET_DISCONNECT;
}

std::string durationText(std::chrono::milliseconds duration)
{
    if (duration.count() % 1000 == 0)
        return std::to_string(duration.count() / 1000) + " s";
    return std::to_string(duration.count()) + " ms";
}

bool isShellSafe(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
           || std::strchr("@%+=:,./-_", c) != nullptr;
}

} // namespace

std::atomic<bool> CQorSsh::g_cancelConnect{false};

// ---------------------------------------------------------------------------
// A socket and a logged-in session of their own for one transfer.
//
// The session never blocks inside libssh2: libssh2 1.10's own blocking wait
// sleeps out its whole time-out when it would block without naming a
// direction, which happens on a loaded machine. Each step is driven here
// instead, waiting on the socket in short slices.

class CQorSsh::CTransferSession
{
public:
    explicit CTransferSession(CQorSsh& owner) : m_owner(owner) {}
    ~CTransferSession() { close(); }
    CTransferSession(const CTransferSession&) = delete;
    CTransferSession& operator=(const CTransferSession&) = delete;

    bool open()
    {
        if (m_owner.openSocket(m_socket, false) != 0)
            return false;
        m_session = libssh2_session_init();
        if (!m_session) {
            m_owner.setError("An SSH session could not be created.");
            return false;
        }
        const int handshakeResult = m_owner.runHandshake(m_session, m_socket);
        if (handshakeResult != 0) {
            if (handshakeResult != LIBSSH2_ERROR_TIMEOUT)
                adoptSessionError("The SSH handshake for a transfer failed: ");
            return false;
        }
        m_handshakeDone = true;
        // Host-key refusals set their own text.
        if (m_owner.checkHostKey(m_session) != 0)
            return false;
        const int loginResult = drive([this] { return m_owner.sendPassword(m_session); });
        if (loginResult == LIBSSH2_ERROR_TIMEOUT) {
            m_owner.setError(m_owner.silenceText("The login for a transfer"));
            return false;
        }
        if (loginResult != 0) {
            adoptSessionError("The login for a transfer failed: ");
            return false;
        }
        return true;
    }

    // Repeats a libssh2 step while it would block, by default for at most the
    // owner's response time-out.
    template <typename Step>
    int drive(Step step, long boundMs = -1)
    {
        const int result = driveStep(m_session, m_socket, step, boundMs < 0 ? bound().count() : boundMs);
        if (result == LIBSSH2_ERROR_TIMEOUT)
            abandon();
        return result;
    }

    // The peer stopped answering: the connection is shut, so that the
    // teardown does not wait on it again.
    void abandon()
    {
        if (m_socket >= 0)
            ::shutdown(m_socket, SHUT_RDWR);
    }

    std::chrono::milliseconds bound() const { return m_owner.m_responseTimeout; }

    // A step that gives a channel, or null with the session's error.
    template <typename Open>
    LIBSSH2_CHANNEL* openChannel(Open open)
    {
        LIBSSH2_CHANNEL* channel = nullptr;
        drive([&] {
            channel = open();
            return channel ? 0 : libssh2_session_last_errno(m_session);
        });
        return channel;
    }

    // Whether the last step ran out of time rather than being refused.
    bool timedOut() const { return libssh2_session_last_errno(m_session) == LIBSSH2_ERROR_TIMEOUT; }

    // Keeps this session's last error for the owner's getLastErrorString,
    // since the session itself is gone when the transfer returns.
    void adoptSessionError(const std::string& what)
    {
        char* message = nullptr;
        libssh2_session_last_error(m_session, &message, nullptr, 0);
        m_owner.setError(what + (message ? message : ""));
    }

    // Ends the transfer's channel; true when it ended orderly and the remote
    // scp reported success. A receiver that gives up after the data fitted
    // into the channel's window is noticed only by its exit status. After a
    // failure the peer may never answer the orderly close.
    bool finish(LIBSSH2_CHANNEL* channel, bool orderly)
    {
        if (!channel)
            return false;
        bool succeeded = false;
        if (orderly) {
            drive([channel] { return libssh2_channel_send_eof(channel); });
            drive([channel] { return libssh2_channel_wait_eof(channel); });
            succeeded = drive([channel] { return libssh2_channel_wait_closed(channel); }) == 0
                        && libssh2_channel_get_exit_status(channel) == 0;
        }
        drive([channel] { return libssh2_channel_free(channel); }, TEARDOWN_WAIT_MS);
        return succeeded;
    }

    LIBSSH2_SESSION* session() const { return m_session; }
    int socket() const { return m_socket; }

private:
    void close() { closeSession(m_session, m_socket, m_handshakeDone, "Disconnect"); }

    CQorSsh& m_owner;
    int m_socket = -1;
    LIBSSH2_SESSION* m_session = nullptr;
    bool m_handshakeDone = false;
};

// ---------------------------------------------------------------------------

CQorSsh::CQorSsh(std::string user, std::string passwd, std::string host, unsigned short port)
    : m_user(std::move(user)), m_passwd(std::move(passwd)), m_host(std::move(host)), m_port(port)
{
    acquireLibrary();
    m_session = libssh2_session_init();
}

CQorSsh::CQorSsh(CQorSsh&& other) noexcept
    : m_user(other.m_user),
      m_passwd(other.m_passwd),
      m_stdOut(std::move(other.m_stdOut)),
      m_host(other.m_host),
      m_socket(other.m_socket),
      m_session(other.m_session),
      m_uploadedBytes(other.m_uploadedBytes.load()),
      m_port(other.m_port),
      m_handshakeDone(other.m_handshakeDone),
      m_connectTimeout(other.m_connectTimeout),
      m_handshakeTimeout(other.m_handshakeTimeout),
      m_responseTimeout(other.m_responseTimeout),
      m_sessionEnded(other.m_sessionEnded.load()),
      m_knownHostsFile(other.m_knownHostsFile),
      m_recordsUnknownHostKeys(other.m_recordsUnknownHostKeys),
      m_offeredHostKey(other.m_offeredHostKey),
      m_offeredHostKeyType(other.m_offeredHostKeyType)
{
    acquireLibrary();
    // The session runs on this socket now; the source must not close it.
    other.m_session = nullptr;
    other.m_socket = -1;
    other.m_handshakeDone = false;
}

CQorSsh::~CQorSsh()
{
    closeSession(m_session, m_socket, m_handshakeDone, "");
    releaseLibrary();
}

void CQorSsh::setKnownHostsFile(const std::string& path)
{
    std::lock_guard<std::mutex> lock(m_hostKeyMutex);
    m_knownHostsFile = path;
}

void CQorSsh::setRecordsUnknownHostKeys(bool records)
{
    std::lock_guard<std::mutex> lock(m_hostKeyMutex);
    m_recordsUnknownHostKeys = records;
}

bool CQorSsh::acceptOfferedHostKey()
{
    std::string file;
    std::string key;
    int type = 0;
    {
        std::lock_guard<std::mutex> lock(m_hostKeyMutex);
        file = m_knownHostsFile;
        key = m_offeredHostKey;
        type = m_offeredHostKeyType;
    }
    if (file.empty() || key.empty() || !m_session)
        return false;
    std::string error;
    if (!CKnownHostsFile::replace(m_session, file, m_host, m_port, key, type, error)) {
        setError(error);
        return false;
    }
    return true;
}

std::string CQorSsh::getOfferedHostKeyFingerprint() const
{
    std::lock_guard<std::mutex> lock(m_hostKeyMutex);
    return m_offeredHostKey.empty() ? std::string() : CKnownHostsFile::fingerprint(m_offeredHostKey);
}

void CQorSsh::setConnectTimeout(std::chrono::milliseconds timeout)
{
    m_connectTimeout = timeout;
}

void CQorSsh::setHandshakeTimeout(std::chrono::milliseconds timeout)
{
    m_handshakeTimeout = timeout;
}

void CQorSsh::setResponseTimeout(std::chrono::milliseconds timeout)
{
    m_responseTimeout = timeout;
}

std::string CQorSsh::silenceText(const std::string& step) const
{
    return step + " got no answer from " + hostDescription() + " within " + durationText(m_responseTimeout) + ".";
}

std::string CQorSsh::lostText(const std::string& step, int code) const
{
    return step + " lost the connection to " + hostDescription() + " (" + getErrorString(code) + ").";
}

bool CQorSsh::endSessionIfLost(const std::string& step, int code)
{
    if (!isConnectionLost(code))
        return false;
    endSession(lostText(step, code));
    return true;
}

void CQorSsh::endSession(const std::string& text)
{
    setError(text + " The SSH session was ended.");
    m_sessionEnded = true;
    // Every later use of the session fails at once instead of waiting again.
    if (m_socket >= 0)
        ::shutdown(m_socket, SHUT_RDWR);
}

// ---------------------------------------------------------------------------
// Connection

void CQorSsh::cancelConnect()
{
    g_cancelConnect = true;
}

void CQorSsh::resetCancelConnect()
{
    g_cancelConnect = false;
}

std::string CQorSsh::hostDescription() const
{
    return m_host + ":" + std::to_string(m_port);
}

int CQorSsh::openSocket(int& fd, bool cancellable)
{
    fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        setError("The socket could not be created: " + systemError(errno));
        return -1;
    }
    auto fail = [&](const std::string& text) {
        setError(text);
        ::close(fd);
        fd = -1;
        return -1;
    };

    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(m_port);
    if (::inet_pton(AF_INET, m_host.c_str(), &address.sin_addr) != 1)
        return fail(m_host + " is not an IPv4 address.");

    const int flags = ::fcntl(fd, F_GETFL, 0);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags | O_NONBLOCK) < 0)
        return fail("The socket could not be made non-blocking: " + systemError(errno));

    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0)
        return 0;
    if (errno != EINPROGRESS)
        return fail("The connection to " + hostDescription() + " failed: " + systemError(errno));

    const Clock::time_point deadline = Clock::now() + m_connectTimeout;
    for (;;) {
        if (cancellable && g_cancelConnect.exchange(false))
            return fail("The connection to " + hostDescription() + " was cancelled.");
        const auto remaining = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (remaining.count() <= 0)
            break;
        pollfd entry{};
        entry.fd = fd;
        entry.events = POLLOUT;
        const int ready = ::poll(&entry, 1, static_cast<int>(std::min(remaining, CONNECT_SLICE).count()));
        if (ready < 0) {
            if (errno == EINTR)
                continue;
            return fail("Waiting for the connection to " + hostDescription() + " failed: " + systemError(errno));
        }
        if (ready == 0)
            continue;
        // Writable or in error: the connect has ended, its outcome is the socket error.
        int error = 0;
        socklen_t length = sizeof error;
        if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0)
            error = errno;
        if (error != 0)
            return fail("The connection to " + hostDescription() + " failed: " + systemError(error));
        return 0;
    }
    return fail("No answer from " + hostDescription() + " within " + durationText(m_connectTimeout) + ".");
}

bool CQorSsh::connectAsync()
{
    clearError();
    if (m_socket >= 0) {
        ::close(m_socket);
        m_socket = -1;
    }
    return openSocket(m_socket, true) == 0;
}

int CQorSsh::doConnect()
{
    clearError();
    if (m_socket >= 0) {
        ::close(m_socket);
        m_socket = -1;
    }
    if (openSocket(m_socket, false) != 0)
        return -1;
    const int handshakeResult = handshake();
    if (handshakeResult != 0)
        return handshakeResult;
    const int loginResult = login();
    if (loginResult == 0)
        getQorType();
    return loginResult;
}

int CQorSsh::runHandshake(LIBSSH2_SESSION* session, int socket)
{
    if (!session) {
        setError("The client holds no SSH session.");
        return LIBSSH2_ERROR_BAD_USE;
    }
    if (socket < 0) {
        setError("There is no connection to " + hostDescription() + ".");
        return LIBSSH2_ERROR_BAD_SOCKET;
    }
    // Driven without blocking, waiting on the socket in between, so that a peer
    // that accepts but never answers cannot hold the caller forever. Every
    // later step of the session is driven the same way.
    libssh2_session_set_blocking(session, 0);
    const Clock::time_point deadline = Clock::now() + m_handshakeTimeout;
    int result = 0;
    while ((result = libssh2_session_handshake(session, socket)) == LIBSSH2_ERROR_EAGAIN) {
        const auto remaining = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (remaining.count() <= 0) {
            setError("The SSH handshake with " + hostDescription() + " did not finish within "
                     + durationText(m_handshakeTimeout) + ".");
            result = LIBSSH2_ERROR_TIMEOUT;
            break;
        }
        waitForSocketMs(socket, session, remaining.count());
    }
    return result;
}

int CQorSsh::handshake()
{
    clearError();
    const int result = runHandshake(m_session, m_socket);
    if (result == 0)
        m_handshakeDone = true;
    return result;
}

int CQorSsh::checkHostKey(LIBSSH2_SESSION* session)
{
    size_t length = 0;
    int type = 0;
    const char* key = libssh2_session_hostkey(session, &length, &type);
    if (!key || length == 0) {
        setError("The server " + hostDescription() + " showed no host key.");
        return LIBSSH2_ERROR_KNOWN_HOSTS;
    }
    const std::string blob(key, length);
    std::string file;
    bool recordUnknown = true;
    {
        std::lock_guard<std::mutex> lock(m_hostKeyMutex);
        file = m_knownHostsFile;
        recordUnknown = m_recordsUnknownHostKeys;
        m_offeredHostKey = blob;
        m_offeredHostKeyType = type;
    }
    if (file.empty()) {
        setError("No known-hosts file was named, so the host key of " + hostDescription()
                 + " cannot be checked; the login was not attempted.");
        return LIBSSH2_ERROR_KNOWN_HOSTS;
    }

    const CKnownHostsFile::Result result =
        CKnownHostsFile::check(session, file, m_host, m_port, blob, type, recordUnknown);
    switch (result.verdict) {
    case CKnownHostsFile::Verdict::Known:
    case CKnownHostsFile::Verdict::Recorded:
        return 0;
    case CKnownHostsFile::Verdict::Unknown:
        setError("The host key of " + hostDescription() + " is not known: the server offers "
                 + CKnownHostsFile::fingerprint(blob) + ". The login was refused until the key is accepted.");
        return ERROR_HOST_KEY_UNKNOWN;
    case CKnownHostsFile::Verdict::Changed:
        setError("The host key of " + hostDescription() + " has changed: the known key is "
                 + result.knownFingerprint + ", the server offers " + CKnownHostsFile::fingerprint(blob)
                 + ". The login was refused. Accept the new key only if the controller's system was"
                   " reinstalled.");
        return ERROR_HOST_KEY_CHANGED;
    case CKnownHostsFile::Verdict::Failed:
        break;
    }
    setError(result.error + " The login was not attempted.");
    return LIBSSH2_ERROR_KNOWN_HOSTS;
}

int CQorSsh::sendPassword(LIBSSH2_SESSION* session)
{
    return libssh2_userauth_password_ex(session, m_user.c_str(), static_cast<unsigned int>(m_user.size()),
                                        m_passwd.c_str(), static_cast<unsigned int>(m_passwd.size()), nullptr);
}

int CQorSsh::login()
{
    // The error still names the step that ended the session.
    if (m_sessionEnded)
        return LIBSSH2_ERROR_SOCKET_DISCONNECT;
    clearError();
    if (!m_session) {
        setError("The client holds no SSH session.");
        return LIBSSH2_ERROR_BAD_USE;
    }
    // The credential goes out only to a server whose key is known.
    const int hostKeyResult = checkHostKey(m_session);
    if (hostKeyResult != 0)
        return hostKeyResult;
    const int result = driveStep(
        m_session, m_socket, [this] { return sendPassword(m_session); }, m_responseTimeout.count());
    if (result == LIBSSH2_ERROR_TIMEOUT)
        endSession(silenceText("The login"));
    return result;
}

// ---------------------------------------------------------------------------
// Errors

void CQorSsh::setError(const std::string& text) const
{
    std::lock_guard<std::mutex> lock(m_errorMutex);
    m_errorText = text;
}

void CQorSsh::clearError() const
{
    std::lock_guard<std::mutex> lock(m_errorMutex);
    m_errorText.clear();
}

std::string CQorSsh::getLastErrorString() const
{
    {
        std::lock_guard<std::mutex> lock(m_errorMutex);
        if (!m_errorText.empty())
            return m_errorText;
    }
    if (!m_session)
        return std::string();
    char* message = nullptr;
    int length = 0;
    libssh2_session_last_error(m_session, &message, &length, 0);
    return message ? std::string(message, static_cast<size_t>(std::max(0, length))) : std::string();
}

std::string CQorSsh::getErrorString(int code)
{
    switch (code) {
    case -1: return "LIBSSH2_ERROR_BANNER_NONE";
    case -2: return "LIBSSH2_ERROR_BANNER_RECV";
    case -3: return "LIBSSH2_ERROR_BANNER_SEND";
    case -4: return "LIBSSH2_ERROR_INVALID_MAC";
    case -5: return "LIBSSH2_ERROR_KEX_FAILURE";
    case -6: return "LIBSSH2_ERROR_ALLOC";
    case -7: return "LIBSSH2_ERROR_SOCKET_SEND";
    case -8: return "LIBSSH2_ERROR_KEY_EXCHANGE_FAILURE";
    case -9: return "LIBSSH2_ERROR_TIMEOUT";
    case -10: return "LIBSSH2_ERROR_HOSTKEY_INIT";
    case -11: return "LIBSSH2_ERROR_HOSTKEY_SIGN";
    case -12: return "LIBSSH2_ERROR_DECRYPT";
    case -13: return "LIBSSH2_ERROR_SOCKET_DISCONNECT";
    case -14: return "LIBSSH2_ERROR_PROTO";
    case -15: return "LIBSSH2_ERROR_PASSWORD_EXPIRED";
    case -16: return "LIBSSH2_ERROR_FILE";
    case -17: return "LIBSSH2_ERROR_METHOD_NONE";
    case -18: return "LIBSSH2_ERROR_AUTHENTICATION_FAILED";
    case -19: return "LIBSSH2_ERROR_PUBLICKEY_UNVERIFIED";
    case -20: return "LIBSSH2_ERROR_CHANNEL_OUTOFORDER";
    case -21: return "LIBSSH2_ERROR_CHANNEL_FAILURE";
    case -22: return "LIBSSH2_ERROR_CHANNEL_REQUEST_DENIED";
    case -23: return "LIBSSH2_ERROR_CHANNEL_UNKNOWN";
    case -24: return "LIBSSH2_ERROR_CHANNEL_WINDOW_EXCEEDED";
    case -26: return "LIBSSH2_ERROR_CHANNEL_CLOSED";
    case -27: return "LIBSSH2_ERROR_CHANNEL_EOF_SENT";
    case -28: return "LIBSSH2_ERROR_SCP_PROTOCOL";
    case -29: return "LIBSSH2_ERROR_ZLIB";
    case -30: return "LIBSSH2_ERROR_SOCKET_TIMEOUT";
    case -31: return "LIBSSH2_ERROR_SFTP_PROTOCOL";
    case -32: return "LIBSSH2_ERROR_REQUEST_DENIED";
    case -33: return "LIBSSH2_ERROR_METHOD_NOT_SUPPORTED";
    case -34: return "LIBSSH2_ERROR_INVAL";
    case -35: return "LIBSSH2_ERROR_INVALID_POLL_TYPE";
    case -36: return "LIBSSH2_ERROR_PUBLICKEY_PROTOCOL";
    case -37: return "LIBSSH2_ERROR_EAGAIN";
    case -38: return "LIBSSH2_ERROR_BUFFER_TOO_SMALL";
    case -39: return "LIBSSH2_ERROR_BAD_USE";
    case -40: return "LIBSSH2_ERROR_COMPRESS";
    case -41: return "LIBSSH2_ERROR_OUT_OF_BOUNDARY";
    case -42: return "LIBSSH2_ERROR_AGENT_PROTOCOL";
    case -43: return "LIBSSH2_ERROR_SOCKET_RECV";
    case -44: return "LIBSSH2_ERROR_ENCRYPT";
    case -45: return "LIBSSH2_ERROR_BAD_SOCKET";
    case -46: return "LIBSSH2_ERROR_KNOWN_HOSTS";
    case -47: return "LIBSSH2_ERROR_CHANNEL_WINDOW_FULL";
    case -48: return "LIBSSH2_ERROR_KEYFILE_AUTH_FAILED";
    case ERROR_HOST_KEY_CHANGED: return "QORSSH_ERROR_HOST_KEY_CHANGED";
    case ERROR_HOST_KEY_UNKNOWN: return "QORSSH_ERROR_HOST_KEY_UNKNOWN";
    default: return "LIBSS2: Unknown Error";
    }
}

// ---------------------------------------------------------------------------
// Commands

std::string CQorSsh::commandLine(const std::string& command, EXECUTION_PATH path)
{
    std::string line = path == SYSTEM_PATH ? SYSTEM_PATH_PREFIX : "";
    line += command;
    line += '\n';
    return line;
}

void CQorSsh::clearOutputs()
{
    {
        std::lock_guard<std::mutex> lock(m_stdOutMutex);
        m_stdOut.clear();
        m_stdOutKept = 0;
    }
    std::lock_guard<std::mutex> lock(m_stdErrMutex);
    m_stdErr.clear();
    m_stdErrKept = 0;
}

namespace {

// Appends to one output stream of a command what still fits OUTPUT_LIMIT;
// 'kept' counts the bytes it took so far. False once the rest is dropped.
bool appendBounded(std::string& text, size_t& kept, const char* data, size_t size, std::string* copy)
{
    if (kept > CQorSsh::OUTPUT_LIMIT)
        return false;
    const size_t fits = std::min(size, CQorSsh::OUTPUT_LIMIT - kept);
    text.append(data, fits);
    if (copy)
        copy->append(data, fits);
    kept += fits;
    if (fits == size)
        return true;
    text += CQorSsh::DROPPED_OUTPUT_NOTE;
    if (copy)
        *copy += CQorSsh::DROPPED_OUTPUT_NOTE;
    kept = CQorSsh::OUTPUT_LIMIT + 1;
    return false;
}

} // namespace

const char* const CQorSsh::DROPPED_OUTPUT_NOTE = "\n[The rest of the output, beyond 16 MiB, was dropped.]\n";

bool CQorSsh::appendStdOut(const char* data, size_t size, std::string* copy)
{
    std::lock_guard<std::mutex> lock(m_stdOutMutex);
    return appendBounded(m_stdOut, m_stdOutKept, data, size, copy);
}

bool CQorSsh::appendStdErr(const char* data, size_t size)
{
    std::lock_guard<std::mutex> lock(m_stdErrMutex);
    return appendBounded(m_stdErr, m_stdErrKept, data, size, nullptr);
}

int CQorSsh::waitForSocket(int timeoutSeconds)
{
    return waitForSocket(m_socket, m_session, timeoutSeconds);
}

int CQorSsh::waitForSocket(int socket, LIBSSH2_SESSION* session, int timeoutSeconds)
{
    return waitForSocketMs(socket, session, timeoutSeconds * 1000L);
}

namespace {

enum class StepOutcome { Done, Failed, TimedOut };

// Opens an exec channel and starts the command on it, each step bounded by
// `boundMs`. Null when either step failed or ran out of time.
LIBSSH2_CHANNEL* startCommand(LIBSSH2_SESSION* session, int socket, const std::string& line, long boundMs,
                              StepOutcome& outcome, std::string& failedStep)
{
    static const char type[] = "session";
    LIBSSH2_CHANNEL* channel = nullptr;
    int result = driveStep(
        session, socket,
        [&] {
            channel = libssh2_channel_open_ex(session, type, sizeof type - 1, CHANNEL_WINDOW, CHANNEL_PACKET,
                                              nullptr, 0);
            return channel ? 0 : libssh2_session_last_errno(session);
        },
        boundMs);
    if (!channel) {
        outcome = result == LIBSSH2_ERROR_TIMEOUT ? StepOutcome::TimedOut : StepOutcome::Failed;
        failedStep = "Opening a channel";
        return nullptr;
    }
    result = driveStep(
        session, socket,
        [&] {
            return libssh2_channel_process_startup(channel, "exec", 4, line.data(),
                                                   static_cast<unsigned int>(line.size()));
        },
        boundMs);
    if (result != 0) {
        outcome = result == LIBSSH2_ERROR_TIMEOUT ? StepOutcome::TimedOut : StepOutcome::Failed;
        failedStep = "Starting the command";
        driveStep(session, socket, [channel] { return libssh2_channel_free(channel); }, TEARDOWN_WAIT_MS);
        return nullptr;
    }
    outcome = StepOutcome::Done;
    return channel;
}

// Closes and frees a command channel; the exit status when the command
// reported one, else 127.
int finishCommand(LIBSSH2_SESSION* session, int socket, LIBSSH2_CHANNEL* channel, long boundMs)
{
    int exitCode = 127;
    const int result = driveStep(session, socket, [channel] { return libssh2_channel_close(channel); }, boundMs);
    if (result == 0) {
        char* signal = nullptr;
        libssh2_channel_get_exit_signal(channel, &signal, nullptr, nullptr, nullptr, nullptr, nullptr);
        // A command ended by a signal reports no status; libssh2 would say 0.
        if (signal)
            libssh2_free(session, signal);
        else
            exitCode = libssh2_channel_get_exit_status(channel);
    }
    driveStep(session, socket, [channel] { return libssh2_channel_free(channel); }, TEARDOWN_WAIT_MS);
    return exitCode;
}

} // namespace

LIBSSH2_CHANNEL* CQorSsh::beginCommand(const std::string& line)
{
    if (!m_session)
        return nullptr;
    // The error still names the step that ended the session.
    if (m_sessionEnded)
        return nullptr;
    libssh2_keepalive_config(m_session, 1, static_cast<unsigned int>(keepAliveSeconds(m_responseTimeout)));
    StepOutcome outcome = StepOutcome::Done;
    std::string step;
    LIBSSH2_CHANNEL* channel = startCommand(m_session, m_socket, line, m_responseTimeout.count(), outcome, step);
    if (outcome == StepOutcome::TimedOut)
        endSession(silenceText(step));
    else if (outcome == StepOutcome::Failed)
        endSessionIfLost(step, libssh2_session_last_errno(m_session));
    return channel;
}

bool CQorSsh::awaitCommand(Clock::time_point& lastHeard, long sliceMs)
{
    // A live server answers the keep-alive requests even while the command
    // prints nothing; only a peer that stopped answering stays silent.
    const long remaining = millisecondsUntil(lastHeard + m_responseTimeout);
    if (remaining <= 0) {
        endSession(silenceText("The command"));
        return false;
    }
    int nextKeepAlive = 0;
    libssh2_keepalive_send(m_session, &nextKeepAlive);
    if (waitForSocketMs(m_socket, m_session, std::min(remaining, sliceMs)) > 0)
        lastHeard = Clock::now();
    return true;
}

int CQorSsh::endCommand(LIBSSH2_CHANNEL* channel)
{
    // After a time-out the connection is shut: the channel is only freed.
    return finishCommand(m_session, m_socket, channel, m_sessionEnded ? 0 : m_responseTimeout.count());
}

std::pair<bool, std::string> CQorSsh::execute(const std::string& command, EXECUTION_PATH path)
{
    std::lock_guard<std::mutex> executeLock(m_executeMutex);
    const std::string line = commandLine(command, path);
    clearOutputs();
    LIBSSH2_CHANNEL* channel = beginCommand(line);
    if (!channel)
        return {false, std::string()};

    std::vector<char> buffer(EXECUTE_BUFFER);
    Clock::time_point lastHeard = Clock::now();
    for (;;) {
        bool delivered = false;
        bool broken = false;
        bool full = false;
        ssize_t result = libssh2_channel_read(channel, buffer.data(), buffer.size());
        if (result > 0) {
            full = !appendStdOut(buffer.data(), static_cast<size_t>(result));
            delivered = true;
        } else if (result < 0 && result != LIBSSH2_ERROR_EAGAIN) {
            std::fprintf(stderr, "libssh2_channel_read returned %d\n", static_cast<int>(result));
            broken = true;
            endSessionIfLost("The command", static_cast<int>(result));
        }
        result = broken ? 0 : libssh2_channel_read_stderr(channel, buffer.data(), buffer.size());
        if (result > 0) {
            full = !appendStdErr(buffer.data(), static_cast<size_t>(result)) || full;
            delivered = true;
        } else if (result < 0 && result != LIBSSH2_ERROR_EAGAIN) {
            broken = true;
            endSessionIfLost("The command", static_cast<int>(result));
        }
        // Past the bound the command's channel is closed rather than drained:
        // a controller could go on printing for ever.
        if (full)
            break;
        if (delivered) {
            lastHeard = Clock::now();
            continue;
        }
        // The end is the channel's end of file, not an empty read: libssh2 also
        // answers 0 after handling a packet that carried no data.
        if (broken || libssh2_channel_eof(channel))
            break;
        if (!awaitCommand(lastHeard, SOCKET_WAIT_SECONDS * 1000L))
            break;
    }

    m_lastExitCode = 127;
    m_lastExitCode = endCommand(channel);
    if (m_sessionEnded)
        return {false, std::string()};
    std::lock_guard<std::mutex> lock(m_stdOutMutex);
    return {true, m_stdOut};
}

std::pair<bool, std::string> CQorSsh::executePoll(const std::string& command, EXECUTION_PATH path)
{
    std::lock_guard<std::mutex> executeLock(m_executeMutex);
    {
        std::lock_guard<std::mutex> lock(m_stdOutMutex);
        m_stdOut.clear();
    }
    LIBSSH2_CHANNEL* channel = beginCommand(commandLine(command, path));
    if (!channel)
        return {false, std::string()};

    clearOutputs();
    std::string output;
    std::vector<char> buffer(m_BUFSIZE);
    bool failed = false;
    Clock::time_point lastHeard = Clock::now();
    for (;;) {
        bool delivered = false;
        bool full = false;
        ssize_t result = libssh2_channel_read(channel, buffer.data(), buffer.size());
        if (result > 0) {
            full = !appendStdOut(buffer.data(), static_cast<size_t>(result), &output);
            delivered = true;
        } else if (result < 0 && result != LIBSSH2_ERROR_EAGAIN) {
            failed = true;
            endSessionIfLost("The command", static_cast<int>(result));
            break;
        }
        result = libssh2_channel_read_stderr(channel, buffer.data(), buffer.size());
        if (result > 0) {
            full = !appendStdErr(buffer.data(), static_cast<size_t>(result)) || full;
            delivered = true;
        } else if (result < 0 && result != LIBSSH2_ERROR_EAGAIN) {
            failed = true;
            endSessionIfLost("The command", static_cast<int>(result));
            break;
        }
        if (full)
            break;
        if (delivered) {
            lastHeard = Clock::now();
            continue;
        }
        if (libssh2_channel_eof(channel))
            break;
        if (!awaitCommand(lastHeard, 10)) {
            failed = true;
            break;
        }
    }

    m_lastExitCode = 127;
    m_lastExitCode = endCommand(channel);
    if (failed)
        return {false, std::string()};
    return {true, output};
}

std::string CQorSsh::getOutput() const
{
    // Taken under the lock too: a command may be appending on another thread.
    std::lock_guard<std::mutex> lock(m_stdOutMutex);
    return m_stdOut;
}

std::string CQorSsh::retrieveStdOut()
{
    std::lock_guard<std::mutex> lock(m_stdOutMutex);
    std::string text;
    text.swap(m_stdOut);
    return text;
}

std::string CQorSsh::retrieveStdErr()
{
    std::lock_guard<std::mutex> lock(m_stdErrMutex);
    std::string text;
    text.swap(m_stdErr);
    return text;
}

int CQorSsh::getLastExitCode() const
{
    return m_lastExitCode;
}

// ---------------------------------------------------------------------------
// Maintenance commands

std::string CQorSsh::shellQuote(const std::string& word)
{
    if (!word.empty() && std::all_of(word.begin(), word.end(), isShellSafe))
        return word;
    std::string quoted = "'";
    for (char c : word) {
        if (c == '\'')
            quoted += "'\\''";
        else
            quoted += c;
    }
    quoted += '\'';
    return quoted;
}

std::pair<bool, std::string> CQorSsh::startFirmware()
{
    return execute("/etc/init.d/telvorfw start", SYSTEM_PATH);
}

std::pair<bool, std::string> CQorSsh::stopFirmware()
{
    return execute("/etc/init.d/telvorfw stop", SYSTEM_PATH);
}

std::pair<bool, std::string> CQorSsh::restartFirmware()
{
    return execute("/etc/init.d/telvorfw restart", SYSTEM_PATH);
}

std::pair<bool, std::string> CQorSsh::remountReadOnly()
{
    return execute("mount / -o remount,ro", SYSTEM_PATH);
}

std::pair<bool, std::string> CQorSsh::remountReadWrite()
{
    return execute("mount / -o remount,rw", SYSTEM_PATH);
}

std::pair<bool, std::string> CQorSsh::swuUpdate(const std::string& packagePath)
{
    return execute("swupdate -v -i " + shellQuote(packagePath), SYSTEM_PATH);
}

void CQorSsh::reboot()
{
    execute("/sbin/reboot", SYSTEM_PATH);
}

void CQorSsh::halt()
{
    execute("/sbin/halt", SYSTEM_PATH);
}

void CQorSsh::setRescueBoot(bool on)
{
    execute(on ? "/usr/sbin/fw_setenv rescueboot true" : "/usr/sbin/fw_setenv rescueboot", SYSTEM_PATH);
}

std::string CQorSsh::getDate()
{
    const std::pair<bool, std::string> result = execute("/bin/date --iso-8601=seconds", SYSTEM_PATH);
    return result.first ? result.second : std::string();
}

std::string CQorSsh::temperatureDeviceToString(TEMPERATURE_DEVICE device)
{
    switch (device) {
    case HWMON0_TEMP1: return "/sys/class/hwmon/hwmon0/device/temp1_input";
    case HWMON0_TEMP2: return "/sys/class/hwmon/hwmon0/device/temp2_input";
    }
    return std::string();
}

float CQorSsh::getTemperature(TEMPERATURE_DEVICE device)
{
    const std::string file = temperatureDeviceToString(device);
    if (file.empty())
        return 0.0f;
    const std::pair<bool, std::string> result = execute("cat " + file, SYSTEM_PATH);
    if (!result.first)
        return 0.0f;
    return temperatureFromSensorText(result.second);
}

float CQorSsh::temperatureFromSensorText(const std::string& text)
{
    // Read in the C locale whatever the program's locale is, and a text that
    // is no number gives the failure value.
    std::istringstream stream(text);
    stream.imbue(std::locale::classic());
    float millidegrees = 0.0f;
    if (!(stream >> millidegrees))
        return 0.0f;
    return millidegrees / 1000.0f;
}

uint64_t CQorSsh::generateSupportInfo(const std::string& localPath)
{
    if (!execute("/usr/local/telvor/bin/generateSupportInfo.sh", SYSTEM_PATH).first)
        return 0;
    return downloadFile("/var/tmp/supportinfo.tar.gz", localPath);
}

std::pair<QOR_TYPE, QOR_TYPE> CQorSsh::getQorType()
{
    const std::pair<bool, std::string> result = execute("cat /proc/cpuinfo", SYSTEM_PATH);
    if (!result.first)
        return {QOR_TYPE_UNKNOWN, QOR_TYPE_UNKNOWN};
    return qorTypeFromCpuInfo(result.second);
}

std::pair<QOR_TYPE, QOR_TYPE> CQorSsh::qorTypeFromCpuInfo(const std::string& info)
{
    // Board names as the controllers' device trees put them into /proc/cpuinfo.
    static const std::string GEN4_REV1_BOARD = "QGEN41";
    static const std::string GEN4_BOARD = "QGEN4";
    static const std::string SINGLE_CORE_BOARD = "qorsolo";

    if (info.rfind(GEN4_REV1_BOARD) != std::string::npos)
        return {QOR_TYPE_GEN4, QOR_TYPE_GEN4_REV1};
    if (info.rfind(GEN4_BOARD) != std::string::npos)
        return {QOR_TYPE_GEN4, QOR_TYPE_UNKNOWN};
    if (info.rfind(SINGLE_CORE_BOARD) != std::string::npos)
        return {QOR_TYPE_SINGLE_CORE, QOR_TYPE_UNKNOWN};

    size_t processors = 0;
    for (size_t at = info.find("processor"); at != std::string::npos; at = info.find("processor", at + 1))
        ++processors;
    if (processors == 8)
        return {QOR_TYPE_GEN4, QOR_TYPE_UNKNOWN};
    if (processors == 1)
        return {QOR_TYPE_SINGLE_CORE, QOR_TYPE_UNKNOWN};
    return {QOR_TYPE_UNKNOWN, QOR_TYPE_UNKNOWN};
}

// ---------------------------------------------------------------------------
// Transfers

uint64_t CQorSsh::downloadFile(const std::string& remotePath, const std::string& localPath)
{
    CTransferSession transfer(*this);
    if (!transfer.open())
        return 0;
    libssh2_struct_stat info{};
    LIBSSH2_CHANNEL* channel
        = transfer.openChannel([&] { return libssh2_scp_recv2(transfer.session(), remotePath.c_str(), &info); });
    if (!channel) {
        char* message = nullptr;
        libssh2_session_last_error(transfer.session(), &message, nullptr, 0);
        setError(transfer.timedOut() ? silenceText("The download of " + remotePath)
                                     : "The download of " + remotePath + " was refused: " + (message ? message : ""));
        return 0;
    }

    const std::optional<uint64_t> announced = downloadSizeFromAnnounced(info.st_size);
    if (!announced) {
        setError("The download of " + remotePath + " was refused: the controller announced a size of "
                 + std::to_string(info.st_size) + " bytes.");
        transfer.finish(channel, false);
        return 0;
    }
    const uint64_t size = *announced;
    // Received aside and moved into place once whole: a download that breaks
    // off leaves an earlier file of that name as it was. Unbuffered, so that
    // errno still holds the cause of a write that failed.
    QSaveFile file(QString::fromLocal8Bit(localPath.c_str()));
    const bool opened = file.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    uint64_t received = 0;
    bool complete = opened;
    if (!opened)
        setError("The local file " + localPath + " could not be opened for writing: "
                 + file.errorString().toLocal8Bit().toStdString());
    std::vector<char> buffer(m_BUFSIZE);
    Clock::time_point lastProgress = Clock::now();
    while (opened && received < size) {
        const size_t wanted = static_cast<size_t>(std::min<uint64_t>(m_BUFSIZE, size - received));
        const ssize_t result = libssh2_channel_read(channel, buffer.data(), wanted);
        if (result == 0 || result == LIBSSH2_ERROR_EAGAIN) {
            // The sender ended, or went silent, before the size it announced.
            if (libssh2_channel_eof(channel)) {
                setError("The download of " + remotePath + " ended after " + std::to_string(received) + " of "
                         + std::to_string(size) + " bytes.");
                complete = false;
                break;
            }
            if (stalled(lastProgress, transfer.bound())) {
                transfer.abandon();
                setError(silenceText("The download of " + remotePath) + " " + std::to_string(received) + " of "
                         + std::to_string(size) + " bytes had arrived.");
                complete = false;
                break;
            }
            waitForSocketMs(transfer.socket(), transfer.session(), SOCKET_WAIT_SECONDS * 1000L);
            continue;
        }
        if (result < 0) {
            std::fprintf(stderr, "libssh2_channel_read() failed: %d\n", static_cast<int>(result));
            setError("The download of " + remotePath + " broke off.");
            complete = false;
            break;
        }
        lastProgress = Clock::now();
        if (!writeWhole(file, buffer.data(), result)) {
            setError("Writing the local file " + localPath + " failed: " + systemError(errno));
            complete = false;
            break;
        }
        received += static_cast<uint64_t>(result);
    }
    if (complete && !file.commit()) {
        setError("Writing the local file " + localPath + " failed: " + file.errorString().toLocal8Bit().toStdString());
        complete = false;
    }
    transfer.finish(channel, complete);
    if (!complete) {
        // A partial file must not pass for the controller's file.
        if (opened)
            file.cancelWriting();
        return 0;
    }
    return received;
}

std::optional<uint64_t> CQorSsh::downloadSizeFromAnnounced(int64_t announced)
{
    // libssh2 passes on a negative size as it read it; taken as unsigned it
    // would have the download wait for more bytes than any file has.
    if (announced < 0)
        return std::nullopt;
    return static_cast<uint64_t>(announced);
}

uint64_t CQorSsh::downloadFlashXml(const std::string& localPath)
{
    return downloadFile("/var/lib/telvor/etc/flash.xml", localPath);
}

namespace {

// Writes all of a block to the channel. Only what the channel accepted is
// counted; false when the channel fails or stops taking data.
bool writeAll(LIBSSH2_CHANNEL* channel, LIBSSH2_SESSION* session, int socket, const char* data, size_t size,
              std::atomic<uint64_t>& counter, std::chrono::milliseconds bound, bool& silent)
{
    // The transfer session never blocks: a blocking libssh2 write would wait for
    // window space even after the receiver has gone, so the end of the channel
    // is watched here.
    Clock::time_point lastProgress = Clock::now();
    bool complete = true;
    while (size > 0) {
        const ssize_t result = libssh2_channel_write(channel, data, size);
        if (result == LIBSSH2_ERROR_EAGAIN || result == 0) {
            // Unread data of the receiver (its refusal on standard error) hides
            // the channel's end from libssh2_channel_eof, so it is read away.
            char discard[1024];
            while (libssh2_channel_read(channel, discard, sizeof discard) > 0) {
            }
            while (libssh2_channel_read_stderr(channel, discard, sizeof discard) > 0) {
            }
            if (libssh2_channel_eof(channel)) {
                complete = false;
                break;
            }
            if (stalled(lastProgress, bound)) {
                silent = true;
                complete = false;
                break;
            }
            waitForSocketMs(socket, session, SOCKET_WAIT_SECONDS * 1000L);
            continue;
        }
        if (result < 0) {
            complete = false;
            break;
        }
        lastProgress = Clock::now();
        data += result;
        size -= static_cast<size_t>(result);
        counter += static_cast<uint64_t>(result);
    }
    return complete;
}

// The source's status byte after a file's data, as the SCP protocol has it:
// only then does the receiving scp acknowledge the file and end with success.
bool endScpData(LIBSSH2_CHANNEL* channel, LIBSSH2_SESSION* session, int socket, std::chrono::milliseconds bound,
                bool& silent)
{
    std::atomic<uint64_t> notCounted{0};
    return writeAll(channel, session, socket, "", 1, notCounted, bound, silent);
}

} // namespace

uint64_t CQorSsh::uploadFile(const std::string& localPath, const std::string& remotePath)
{
    m_uploadedBytes = 0;
    const int fd = ::open(localPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        setError("The local file " + localPath + " could not be opened: " + systemError(errno));
        return 0;
    }
    struct FileCloser
    {
        int fd;
        ~FileCloser() { ::close(fd); }
    } closer{fd};
    struct stat info;
    if (::fstat(fd, &info) != 0) {
        setError("The local file " + localPath + " could not be examined: " + systemError(errno));
        return 0;
    }

    CTransferSession transfer(*this);
    if (!transfer.open())
        return 0;
    const uint64_t size = static_cast<uint64_t>(info.st_size);
    LIBSSH2_CHANNEL* channel = transfer.openChannel([&] {
        return libssh2_scp_send64(transfer.session(), remotePath.c_str(), static_cast<int>(info.st_mode & 0777),
                                  static_cast<libssh2_int64_t>(size), 0, 0);
    });
    if (!channel) {
        char* message = nullptr;
        libssh2_session_last_error(transfer.session(), &message, nullptr, 0);
        setError(transfer.timedOut() ? silenceText("The upload to " + remotePath)
                                     : "The upload to " + remotePath + " was refused: " + (message ? message : ""));
        return 0;
    }

    std::vector<char> buffer(m_BUFSIZE);
    uint64_t sent = 0;
    bool complete = true;
    bool silent = false;
    bool localFailed = false;
    while (sent < size) {
        const size_t wanted = static_cast<size_t>(std::min<uint64_t>(m_BUFSIZE, size - sent));
        const ssize_t got = ::read(fd, buffer.data(), wanted);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            localFailed = true;
            complete = false;
            break;
        }
        if (!writeAll(channel, transfer.session(), transfer.socket(), buffer.data(), static_cast<size_t>(got),
                      m_uploadedBytes, transfer.bound(), silent)) {
            complete = false;
            break;
        }
        sent += static_cast<uint64_t>(got);
    }
    const bool dataSent = complete;
    complete = complete && endScpData(channel, transfer.session(), transfer.socket(), transfer.bound(), silent);
    if (!endUpload(transfer, channel, remotePath, complete, dataSent, silent))
        complete = false;
    if (localFailed)
        setError("Reading the local file " + localPath + " failed.");
    return complete ? m_uploadedBytes.load() : 0;
}

uint64_t CQorSsh::uploadFile(const char* data, int size, const std::string& remotePath)
{
    m_uploadedBytes = 0;
    if (size < 0 || (!data && size > 0))
        return 0;
    CTransferSession transfer(*this);
    if (!transfer.open())
        return 0;
    LIBSSH2_CHANNEL* channel = transfer.openChannel(
        [&] { return libssh2_scp_send64(transfer.session(), remotePath.c_str(), 0777, size, 0, 0); });
    if (!channel) {
        char* message = nullptr;
        libssh2_session_last_error(transfer.session(), &message, nullptr, 0);
        setError(transfer.timedOut() ? silenceText("The upload to " + remotePath)
                                     : "The upload to " + remotePath + " was refused: " + (message ? message : ""));
        return 0;
    }
    // libssh2 takes at most one packet per write, so a block goes out in pieces.
    bool silent = false;
    bool complete = writeAll(channel, transfer.session(), transfer.socket(), data, static_cast<size_t>(size),
                             m_uploadedBytes, transfer.bound(), silent);
    const bool dataSent = complete;
    complete = complete && endScpData(channel, transfer.session(), transfer.socket(), transfer.bound(), silent);
    return endUpload(transfer, channel, remotePath, complete, dataSent, silent) ? m_uploadedBytes.load() : 0;
}

bool CQorSsh::endUpload(CTransferSession& transfer, LIBSSH2_CHANNEL* channel, const std::string& remotePath,
                        bool complete, bool dataSent, bool silent)
{
    if (silent)
        transfer.abandon();
    const bool stored = transfer.finish(channel, complete);
    if (silent || (complete && !stored && transfer.timedOut())) {
        setError(silenceText("The upload to " + remotePath) + " " + std::to_string(m_uploadedBytes.load())
                 + " bytes had been sent.");
        return false;
    }
    if (!dataSent) {
        setError("The upload to " + remotePath + " broke off after " + std::to_string(m_uploadedBytes.load())
                 + " bytes.");
        return false;
    }
    if (complete && !stored) {
        setError("The controller did not store the upload to " + remotePath + ".");
        return false;
    }
    return complete;
}

uint64_t CQorSsh::uploadFlashXml(const std::string& localPath)
{
    return uploadFile(localPath, "/usr/local/telvor/etc/flash.xml");
}

uint64_t CQorSsh::getUploadedByte() const
{
    return m_uploadedBytes;
}

} // namespace TLV_CAL

#pragma once

#include "TLV_CAL/TLV_CALGlobal.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

typedef struct _LIBSSH2_SESSION LIBSSH2_SESSION;
typedef struct _LIBSSH2_CHANNEL LIBSSH2_CHANNEL;

namespace TLV_CAL {

enum QOR_TYPE {
    QOR_TYPE_UNKNOWN = 0,
    QOR_TYPE_GEN4 = 1,
    QOR_TYPE_GEN4_REV1 = 2,
    QOR_TYPE_SINGLE_CORE = 3
};

// Client for the controller's SSH server: login, shell commands with their
// output and exit code, SCP transfers both ways and the fixed maintenance
// commands. Commands run one after another on the command session; every
// transfer opens a socket and a session of its own.
//
// Every login (command session and transfers) first checks the server's host
// key against the known-hosts file named with setKnownHostsFile: a host seen
// for the first time is recorded, a changed key refuses the login with
// ERROR_HOST_KEY_CHANGED until acceptOfferedHostKey is called (a host seen for the
// first time likewise with ERROR_HOST_KEY_UNKNOWN when setRecordsUnknownHostKeys
// is off).
//
// No step waits without bound on a peer that stops answering: the handshake
// has its own time-out, and the login, opening a channel, a command's run and
// every transfer end once the peer has been silent for the response time-out
// (a running command is kept apart from a silent peer by keep-alive requests
// that a live server answers). A command session that timed out or lost its
// connection is ended: every later command fails at once and sessionEnded()
// tells so, the last error naming the step.
class TLV_CAL_EXPORT CQorSsh
{
public:
    enum EXECUTION_PATH {
        SYSTEM_PATH = 0,
        INHERITED_PATH = 1
    };

    enum TEMPERATURE_DEVICE {
        HWMON0_TEMP1 = 0,
        HWMON0_TEMP2 = 1
    };

    // Result codes of our own, outside libssh2's range.
    static constexpr int ERROR_HOST_KEY_CHANGED = -1001;
    // A host seen for the first time while unknown keys are not recorded.
    static constexpr int ERROR_HOST_KEY_UNKNOWN = -1002;
    // What a command's standard output (and, apart, its error output) may
    // bring: far more than any controller command prints. Beyond it the rest
    // is dropped, DROPPED_OUTPUT_NOTE ends the kept text and the command's
    // channel is closed; the session goes on.
    static constexpr size_t OUTPUT_LIMIT = 16 * 1024 * 1024;
    static const char* const DROPPED_OUTPUT_NOTE;

    CQorSsh(std::string user, std::string passwd, std::string host, unsigned short port);
    CQorSsh(CQorSsh&& other) noexcept;
    CQorSsh(const CQorSsh&) = delete;
    CQorSsh& operator=(const CQorSsh&) = delete;
    CQorSsh& operator=(CQorSsh&&) = delete;
    ~CQorSsh();

    // The OpenSSH-format file that holds the known host keys. Without one no
    // login takes place, since the server could not be told from an impostor.
    void setKnownHostsFile(const std::string& path);
    // Off: a host without a stored key is refused with ERROR_HOST_KEY_UNKNOWN
    // until acceptOfferedHostKey is called, instead of being recorded.
    void setRecordsUnknownHostKeys(bool records);
    // Replaces the stored key of this host by the key that the server offered
    // at the last refused login (after the user confirmed it).
    bool acceptOfferedHostKey();
    // SHA256 fingerprint ("SHA256:...") of the key offered at the last host-key
    // check; empty before one.
    std::string getOfferedHostKeyFingerprint() const;

    void setConnectTimeout(std::chrono::milliseconds timeout);
    void setHandshakeTimeout(std::chrono::milliseconds timeout);
    void setResponseTimeout(std::chrono::milliseconds timeout);
    // True once a step of the command session ran out of time (or its
    // connection broke): the session is over and the last error names the step.
    bool sessionEnded() const { return m_sessionEnded; }

    // The cancel request is the whole process's: the next connectAsync of any
    // client gives up at its first wait step and clears it. A requester whose
    // attempt ended without honouring it clears it with resetCancelConnect.
    static void cancelConnect();
    static void resetCancelConnect();
    bool connectAsync();
    int doConnect();
    int handshake();
    int login();

    std::pair<bool, std::string> execute(const std::string& command, EXECUTION_PATH path);
    std::pair<bool, std::string> executePoll(const std::string& command, EXECUTION_PATH path);
    std::string getOutput() const;
    std::string retrieveStdOut();
    std::string retrieveStdErr();
    int getLastExitCode() const;
    static std::string getErrorString(int code);
    std::string getLastErrorString() const;

    std::pair<bool, std::string> startFirmware();
    std::pair<bool, std::string> stopFirmware();
    std::pair<bool, std::string> restartFirmware();
    std::pair<bool, std::string> remountReadOnly();
    std::pair<bool, std::string> remountReadWrite();
    std::pair<bool, std::string> swuUpdate(const std::string& packagePath);
    void reboot();
    void halt();
    void setRescueBoot(bool on);
    std::string getDate();
    // Degrees Celsius; 0.0 when the command could not be run or its output is
    // not a number.
    float getTemperature(TEMPERATURE_DEVICE device);
    uint64_t generateSupportInfo(const std::string& localPath);
    std::pair<QOR_TYPE, QOR_TYPE> getQorType();

    uint64_t downloadFile(const std::string& remotePath, const std::string& localPath);
    uint64_t downloadFlashXml(const std::string& localPath);
    uint64_t uploadFile(const std::string& localPath, const std::string& remotePath);
    uint64_t uploadFile(const char* data, int size, const std::string& remotePath);
    uint64_t uploadFlashXml(const std::string& localPath);
    uint64_t getUploadedByte() const;

    // Quotes a word for the controller's POSIX shell; words made only of
    // harmless characters stay as they are.
    static std::string shellQuote(const std::string& word);

    // What the controller's replies say, read apart from the session: the
    // sensor file's millidegrees in degrees Celsius (0.0 for a text that is
    // no number), the board type and revision that /proc/cpuinfo names, and
    // the bytes a download waits for after the size its header announced
    // (none for a negative size).
    static float temperatureFromSensorText(const std::string& text);
    static std::pair<QOR_TYPE, QOR_TYPE> qorTypeFromCpuInfo(const std::string& info);
    static std::optional<uint64_t> downloadSizeFromAnnounced(int64_t announced);

protected:
    static std::string temperatureDeviceToString(TEMPERATURE_DEVICE device);
    int waitForSocket(int timeoutSeconds);
    static int waitForSocket(int socket, LIBSSH2_SESSION* session, int timeoutSeconds);

private:
    class CTransferSession;

    static std::string commandLine(const std::string& command, EXECUTION_PATH path);
    void clearOutputs();
    // Keep what still fits the command's bound and add the note once the
    // bound is reached; false from then on. 'copy' gets what was kept too.
    bool appendStdOut(const char* data, size_t size, std::string* copy = nullptr);
    bool appendStdErr(const char* data, size_t size);
    void setError(const std::string& text) const;
    void clearError() const;
    int openSocket(int& socket, bool cancellable);
    int runHandshake(LIBSSH2_SESSION* session, int socket);
    int checkHostKey(LIBSSH2_SESSION* session);
    int sendPassword(LIBSSH2_SESSION* session);
    std::string hostDescription() const;
    // Shuts the command session's connection after a step ran out of time;
    // the text names the step.
    void endSession(const std::string& text);
    // The text of a step that got no answer within the response time-out.
    std::string silenceText(const std::string& step) const;
    // The text of a step during which the connection was lost with that
    // libssh2 result.
    std::string lostText(const std::string& step, int code) const;
    // Ends the command session as a time-out does when the result says that
    // its connection is gone; true then.
    bool endSessionIfLost(const std::string& step, int code);
    // The steps of one command on the command session, each bounded by the
    // response time-out: open the channel and start the command (null when
    // that failed), wait for the next output while the peer keeps answering
    // (false once it has been silent too long; 'lastHeard' is when it last
    // answered), and close the channel, giving the exit status.
    LIBSSH2_CHANNEL* beginCommand(const std::string& line);
    bool awaitCommand(std::chrono::steady_clock::time_point& lastHeard, long sliceMs);
    int endCommand(LIBSSH2_CHANNEL* channel);
    // Ends an upload's channel and sets the error that names what failed;
    // true when the controller stored the file.
    bool endUpload(CTransferSession& transfer, LIBSSH2_CHANNEL* channel, const std::string& remotePath,
                   bool complete, bool dataSent, bool silent);

    std::string m_user;
    std::string m_passwd;
    std::atomic<int> m_lastExitCode{127};
    std::mutex m_executeMutex;
    mutable std::mutex m_stdOutMutex;
    std::string m_stdOut;
    // Bytes kept of the running command's output, also those handed out.
    size_t m_stdOutKept = 0;
    mutable std::mutex m_stdErrMutex;
    std::string m_stdErr;
    size_t m_stdErrKept = 0;
    std::string m_host;
    int m_socket = -1;
    LIBSSH2_SESSION* m_session = nullptr;
    std::atomic<uint64_t> m_uploadedBytes{0};
    unsigned short m_port = 22;

    bool m_handshakeDone = false;
    std::chrono::milliseconds m_connectTimeout{10000};
    std::chrono::milliseconds m_handshakeTimeout{30000};
    std::chrono::milliseconds m_responseTimeout{30000};
    std::atomic<bool> m_sessionEnded{false};
    mutable std::mutex m_hostKeyMutex;
    std::string m_knownHostsFile;
    bool m_recordsUnknownHostKeys = true;
    std::string m_offeredHostKey;
    int m_offeredHostKeyType = 0;
    mutable std::mutex m_errorMutex;
    mutable std::string m_errorText;

    static std::atomic<bool> g_cancelConnect;
    static const uint32_t m_BUFSIZE = 12288;
};

} // namespace TLV_CAL

#pragma once

#include "TLV_CAL/ssh/QorSsh.h"

#include <QFile>
#include <QString>

#include <atomic>

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

// What one remote command gave: whether it could be started, its standard
// output, its error output and its exit code, all taken together.
struct CCommandResult
{
    bool started = false;
    std::string output;
    std::string errorOutput;
    int exitCode = 127;
};

// A fixed operation of the client with the error output and exit code of the
// command it ran.
template <typename T>
struct CSessionResult
{
    T value{};
    std::string errorOutput;
    int exitCode = 127;
};

// A logged-in SSH session of a maintenance widget, shared by the widget and
// its running tasks: the client goes away with the last user. Every use of the
// client's command session takes one lock, so no command runs between another
// command's end and the reading of its exit code and error output.
class CMaintenanceSession
{
public:
    CMaintenanceSession(std::unique_ptr<TLV_CAL::CQorSsh> client, const QString& address);
    ~CMaintenanceSession();
    CMaintenanceSession(const CMaintenanceSession&) = delete;
    CMaintenanceSession& operator=(const CMaintenanceSession&) = delete;

    const QString& address() const { return m_address; }

    CCommandResult execute(const std::string& command);
    // As execute, but the output can be taken with retrieveStdOut and
    // retrieveStdErr from another thread while the command runs; the result
    // holds what was not taken.
    CCommandResult executePoll(const std::string& command);
    // What the running executePoll printed since the last call. Empty while
    // no executePoll runs, so a poller never takes another command's output.
    std::string retrieveStdOut();
    std::string retrieveStdErr();

    CSessionResult<std::string> getDate();
    CSessionResult<float> getTemperature(TLV_CAL::CQorSsh::TEMPERATURE_DEVICE device);
    CSessionResult<bool> reboot();
    CSessionResult<bool> halt();
    CCommandResult startFirmware();
    CCommandResult stopFirmware();
    CCommandResult restartFirmware();
    CSessionResult<uint64_t> generateSupportInfo(const std::string& localPath);
    CSessionResult<std::pair<TLV_CAL::QOR_TYPE, TLV_CAL::QOR_TYPE>> getQorType();

    // Transfers use connections of their own and do not wait for commands.
    uint64_t uploadFile(const std::string& localPath, const std::string& remotePath);
    uint64_t uploadFlashXml(const std::string& localPath);
    uint64_t downloadFile(const std::string& remotePath, const std::string& localPath);
    uint64_t downloadFlashXml(const std::string& localPath);
    uint64_t getUploadedByte() const;

    std::string getLastErrorString() const;

    // True once a step ran out of time and the client ended the session; the
    // last error names the step.
    bool ended() const { return m_client->sessionEnded(); }
    // True only for the first caller after the session ended, who reports it.
    bool takeEndReport() { return ended() && !m_endReported.exchange(true); }

private:
    CCommandResult finish(const std::pair<bool, std::string>& run);
    template <typename T>
    CSessionResult<T> finish(T value);

    std::unique_ptr<TLV_CAL::CQorSsh> m_client;
    const QString m_address;
    std::mutex m_commandMutex;
    // Taking polled output and ending a poll exclude each other.
    std::mutex m_pollMutex;
    bool m_polling = false;
    std::atomic<bool> m_endReported{false};
};

// A local path as the client's file transfers take it: in the file system's encoding.
inline std::string localName(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

// One word of a controller shell command, quoted so that it stays one literal word.
inline std::string shellWord(const QString& word)
{
    return TLV_CAL::CQorSsh::shellQuote(word.toStdString());
}

inline bool succeeded(const CCommandResult& result)
{
    return result.started && result.exitCode == 0;
}

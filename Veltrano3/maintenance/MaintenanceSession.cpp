#include "Veltrano3/maintenance/MaintenanceSession.h"

using TLV_CAL::CQorSsh;

CMaintenanceSession::CMaintenanceSession(std::unique_ptr<CQorSsh> client, const QString& address)
    : m_client(std::move(client))
    , m_address(address)
{
}

CMaintenanceSession::~CMaintenanceSession() = default;

CCommandResult CMaintenanceSession::finish(const std::pair<bool, std::string>& run)
{
    CCommandResult result;
    result.started = run.first;
    result.output = run.second;
    // The exit code is the client's last one only when this command ran.
    if (run.first) {
        result.errorOutput = m_client->retrieveStdErr();
        result.exitCode = m_client->getLastExitCode();
    }
    return result;
}

template <typename T>
CSessionResult<T> CMaintenanceSession::finish(T value)
{
    CSessionResult<T> result;
    result.value = std::move(value);
    result.errorOutput = m_client->retrieveStdErr();
    result.exitCode = m_client->getLastExitCode();
    return result;
}

CCommandResult CMaintenanceSession::execute(const std::string& command)
{
    std::lock_guard<std::mutex> lock(m_commandMutex);
    return finish(m_client->execute(command, CQorSsh::SYSTEM_PATH));
}

CCommandResult CMaintenanceSession::executePoll(const std::string& command)
{
    std::lock_guard<std::mutex> lock(m_commandMutex);
    {
        std::lock_guard<std::mutex> pollLock(m_pollMutex);
        // Left over from earlier commands; no poller gets it.
        m_client->retrieveStdOut();
        m_client->retrieveStdErr();
        m_polling = true;
    }
    const std::pair<bool, std::string> run = m_client->executePoll(command, CQorSsh::SYSTEM_PATH);
    CCommandResult result;
    std::lock_guard<std::mutex> pollLock(m_pollMutex);
    m_polling = false;
    result.started = run.first;
    // The last lines often arrive after the poller's last pass.
    result.output = m_client->retrieveStdOut();
    result.errorOutput = m_client->retrieveStdErr();
    if (run.first)
        result.exitCode = m_client->getLastExitCode();
    return result;
}

std::string CMaintenanceSession::retrieveStdOut()
{
    std::lock_guard<std::mutex> lock(m_pollMutex);
    return m_polling ? m_client->retrieveStdOut() : std::string();
}

std::string CMaintenanceSession::retrieveStdErr()
{
    std::lock_guard<std::mutex> lock(m_pollMutex);
    return m_polling ? m_client->retrieveStdErr() : std::string();
}

CSessionResult<std::string> CMaintenanceSession::getDate()
{
    std::lock_guard<std::mutex> lock(m_commandMutex);
    return finish(m_client->getDate());
}

CSessionResult<float> CMaintenanceSession::getTemperature(CQorSsh::TEMPERATURE_DEVICE device)
{
    std::lock_guard<std::mutex> lock(m_commandMutex);
    return finish(m_client->getTemperature(device));
}

CSessionResult<bool> CMaintenanceSession::reboot()
{
    std::lock_guard<std::mutex> lock(m_commandMutex);
    m_client->reboot();
    return finish(true);
}

CSessionResult<bool> CMaintenanceSession::halt()
{
    std::lock_guard<std::mutex> lock(m_commandMutex);
    m_client->halt();
    return finish(true);
}

CCommandResult CMaintenanceSession::startFirmware()
{
    std::lock_guard<std::mutex> lock(m_commandMutex);
    return finish(m_client->startFirmware());
}

CCommandResult CMaintenanceSession::stopFirmware()
{
    std::lock_guard<std::mutex> lock(m_commandMutex);
    return finish(m_client->stopFirmware());
}

CCommandResult CMaintenanceSession::restartFirmware()
{
    std::lock_guard<std::mutex> lock(m_commandMutex);
    return finish(m_client->restartFirmware());
}

CSessionResult<uint64_t> CMaintenanceSession::generateSupportInfo(const std::string& localPath)
{
    std::lock_guard<std::mutex> lock(m_commandMutex);
    const uint64_t bytes = m_client->generateSupportInfo(localPath);
    return finish(bytes);
}

CSessionResult<std::pair<TLV_CAL::QOR_TYPE, TLV_CAL::QOR_TYPE>> CMaintenanceSession::getQorType()
{
    std::lock_guard<std::mutex> lock(m_commandMutex);
    return finish(m_client->getQorType());
}

uint64_t CMaintenanceSession::uploadFile(const std::string& localPath, const std::string& remotePath)
{
    return m_client->uploadFile(localPath, remotePath);
}

uint64_t CMaintenanceSession::uploadFlashXml(const std::string& localPath)
{
    return m_client->uploadFlashXml(localPath);
}

uint64_t CMaintenanceSession::downloadFile(const std::string& remotePath, const std::string& localPath)
{
    return m_client->downloadFile(remotePath, localPath);
}

uint64_t CMaintenanceSession::downloadFlashXml(const std::string& localPath)
{
    return m_client->downloadFlashXml(localPath);
}

uint64_t CMaintenanceSession::getUploadedByte() const
{
    return m_client->getUploadedByte();
}

std::string CMaintenanceSession::getLastErrorString() const
{
    return m_client->getLastErrorString();
}

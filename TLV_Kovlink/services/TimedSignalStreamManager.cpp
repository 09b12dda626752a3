/*
 * Tracks one controller's timed signal streams: requests open and cancel data connections, a table
 * maps each connection id to its names, and incoming blocks are passed to the registered callbacks
 * with those names filled in. Requests wait for the controller with no lock held. The data mutex
 * covers only short accesses to the table and the channel list and is released before a callback
 * runs, while the recursive callback mutex stays held during the calls. No method here takes both
 * at once.
 */
#include "TLV_Kovlink/services/TimedSignalStreamManager.h"

#include "TLV_Kovlink/model/Controller.h"
#include "TLV_Kovlink/requests/DataRequests.h"

#include <algorithm>

namespace TLV_Kovlink {

using DataGuard = std::lock_guard<std::mutex>;
using CallbackGuard = std::lock_guard<std::recursive_mutex>;

CTimedSignalStreamManager::~CTimedSignalStreamManager()
{
    CallbackGuard guard(m_callbackMutex);
    m_dataCallbacks.clear();
    m_channelsCallbacks.clear();
}

int32_t CTimedSignalStreamManager::requestDataConnection(const std::string& channelName, const std::string& specifier)
{
    CLibraryRequestReqTssData request(channelName, specifier);
    request.setController(m_controller);
    // Waits without any of the manager's locks.
    if (request.execute() != 0 || request.connectionId == -1)
        return -1;
    // The entry is made after the answer, so a block delivered before this point finds no names
    // and is passed on as "unknown".
    DataGuard guard(m_dataMutex);
    m_connections[request.connectionId] = {channelName, specifier};
    return request.connectionId;
}

int32_t CTimedSignalStreamManager::cancelDataConnection(int32_t connectionId)
{
    CLibraryRequestCancelTssData request(connectionId);
    request.setController(m_controller);
    const int32_t result = request.execute();
    // A live stream ends only here: its entry would stay for the controller's
    // whole session, one for every time a view asked for the channel.
    DataGuard guard(m_dataMutex);
    // Erased after the request has returned, so blocks that arrive during the wait still get their
    // names.
    m_connections.erase(connectionId);
    return result;
}

std::pair<std::string, std::string> CTimedSignalStreamManager::connection(int32_t connectionId) const
{
    DataGuard guard(m_dataMutex);
    const auto found = m_connections.find(connectionId);
    return found == m_connections.end() ? std::pair<std::string, std::string>() : found->second;
}

std::vector<CTimedSignalStreamChannelType> CTimedSignalStreamManager::channelTypes() const
{
    DataGuard guard(m_dataMutex);
    return m_channelTypes;
}

std::string CTimedSignalStreamManager::channelTypeOf(const std::string& channelName) const
{
    DataGuard guard(m_dataMutex);
    for (const auto& channel : m_channelTypes)
        if (channel.name == channelName)
            return channel.type;
    return std::string();
}

void CTimedSignalStreamManager::replaceChannelTypes(std::vector<CTimedSignalStreamChannelType> channelTypes, bool complete)
{
    {
        // The inner block ends this lock before the callbacks run: the mutex is not recursive, and
        // a callback that calls channelTypes() would otherwise lock it twice on one thread.
        DataGuard guard(m_dataMutex);
        m_channelTypes = std::move(channelTypes);
    }
    if (complete)
        fireChannelsUpdated();
}

void CTimedSignalStreamManager::fireChannelsUpdated()
{
    const int32_t handle = m_controller ? m_controller->handle() : -1;
    CallbackGuard guard(m_callbackMutex);
    // Walked by index: a callback on this thread may add entries.
    for (size_t i = 0; i < m_channelsCallbacks.size(); ++i) {
        // Copied, because a registration made inside the callback can reallocate the vector and
        // leave a reference dangling.
        const auto entry = m_channelsCallbacks[i];
        entry.first(handle, entry.second);
    }
}

void CTimedSignalStreamManager::registerDataCallback(TssDataCallback function, void* userData)
{
    CallbackGuard guard(m_callbackMutex);
    m_dataCallbacks.emplace_back(function, userData);
}

void CTimedSignalStreamManager::unregisterDataCallback(TssDataCallback function)
{
    CallbackGuard guard(m_callbackMutex);
    // Only the first match goes: a function registered twice is still called once per block after
    // one call here.
    const auto found = std::find_if(m_dataCallbacks.begin(), m_dataCallbacks.end(),
                                    [function](const auto& entry) { return entry.first == function; });
    if (found != m_dataCallbacks.end())
        m_dataCallbacks.erase(found);
}

void CTimedSignalStreamManager::clearDataCallbacks()
{
    CallbackGuard guard(m_callbackMutex);
    m_dataCallbacks.clear();
}

void CTimedSignalStreamManager::registerChannelsCallback(TssChannelsCallback function, void* userData)
{
    CallbackGuard guard(m_callbackMutex);
    m_channelsCallbacks.emplace_back(function, userData);
}

void CTimedSignalStreamManager::unregisterChannelsCallback(TssChannelsCallback function)
{
    CallbackGuard guard(m_callbackMutex);
    const auto found = std::find_if(m_channelsCallbacks.begin(), m_channelsCallbacks.end(),
                                    [function](const auto& entry) { return entry.first == function; });
    if (found != m_channelsCallbacks.end())
        m_channelsCallbacks.erase(found);
}

void CTimedSignalStreamManager::clearChannelsCallbacks()
{
    CallbackGuard guard(m_callbackMutex);
    m_channelsCallbacks.clear();
}

void CTimedSignalStreamManager::deliverData(TLV_TSS_DATA data)
{
    std::pair<std::string, std::string> names;
    {
        DataGuard guard(m_dataMutex);
        const auto found = m_connections.find(data.connectionId);
        if (found != m_connections.end())
            names = found->second;
    }
    if (names.first.empty())
        names.first = "unknown";
    // The record is a by-value copy, so the caller's is untouched, and its texts point into the
    // local names: a callback that needs them after it returns must copy them.
    data.channelName = names.first.c_str();
    data.channelSpecifier = names.second.c_str();
    const int32_t handle = m_controller ? m_controller->handle() : -1;
    // Held across the calls, so a thread that unregisters a function meanwhile waits until the
    // current block has been handed out.
    CallbackGuard guard(m_callbackMutex);
    for (size_t i = 0; i < m_dataCallbacks.size(); ++i) {
        const auto entry = m_dataCallbacks[i];
        entry.first(handle, &data, entry.second);
    }
}

} // namespace TLV_Kovlink

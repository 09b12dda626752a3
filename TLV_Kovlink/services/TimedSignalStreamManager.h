#pragma once

#include "TLV_Kovlink/api/Kovlink.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace TLV_Kovlink {

class CController;

// The block record and the callback types are those of the exported C
// interface, so that callbacks registered there are called as they are.
using ::TLV_TSS_DATA;
using ::TssDataCallback;
using ::TssChannelsCallback;

// One channel the controller offers: its name, its sample kind and its axes.
class CTimedSignalStreamChannelType {
public:
    CTimedSignalStreamChannelType() = default;
    CTimedSignalStreamChannelType(std::string name, std::string type, std::vector<std::string> axes)
        : name(std::move(name)), type(std::move(type)), axes(std::move(axes))
    {
    }
    virtual ~CTimedSignalStreamChannelType() = default;

    std::string name;
    std::string type;
    std::vector<std::string> axes;
};

// A controller's signal streams: the channel types it reported, the data
// connections opened through it, and the callbacks for data blocks and for a
// new channel list. The callback lists are guarded by a recursive lock that is
// held while the callbacks run, so a callback may call back in on its thread;
// the channel list and the connection table have a lock of their own, because
// they change on the connecting or dispatcher thread while others read them.
class CTimedSignalStreamManager {
public:
    explicit CTimedSignalStreamManager(CController* controller) : m_controller(controller) {}
    virtual ~CTimedSignalStreamManager();
    CTimedSignalStreamManager(const CTimedSignalStreamManager&) = delete;
    CTimedSignalStreamManager& operator=(const CTimedSignalStreamManager&) = delete;

    // Asks the controller for a data connection of the channel; the id, entered
    // into the connection table, or -1 (nothing changes).
    int32_t requestDataConnection(const std::string& channelName, const std::string& specifier = std::string());
    // Asks the controller to end the connection and removes its entry, whatever
    // the answer; the request's result.
    int32_t cancelDataConnection(int32_t connectionId);
    // The entry of a connection id: (channel name, specifier); empty texts for
    // an id never opened here.
    std::pair<std::string, std::string> connection(int32_t connectionId) const;

    // A copy of the channel list, in the order received.
    std::vector<CTimedSignalStreamChannelType> channelTypes() const;
    // The sample kind of the first channel of exactly that name, else empty.
    std::string channelTypeOf(const std::string& channelName) const;
    // Replaces the channel list. A complete answer then tells the
    // channel-update callbacks; a malformed one keeps the groups read before
    // the fault and tells nobody.
    void replaceChannelTypes(std::vector<CTimedSignalStreamChannelType> channelTypes, bool complete);

    void registerDataCallback(TssDataCallback function, void* userData);
    // Removes the first entry of that function, whatever its user data.
    void unregisterDataCallback(TssDataCallback function);
    void clearDataCallbacks();
    void registerChannelsCallback(TssChannelsCallback function, void* userData);
    void unregisterChannelsCallback(TssChannelsCallback function);
    void clearChannelsCallbacks();

    // Hands a block to every data callback in registration order; the texts of
    // the record are filled from the connection table.
    void deliverData(TLV_TSS_DATA data);

private:
    void fireChannelsUpdated();

    CController* m_controller;

    mutable std::mutex m_dataMutex; // the channel list and the connection table
    std::vector<CTimedSignalStreamChannelType> m_channelTypes;
    std::map<int32_t, std::pair<std::string, std::string>> m_connections;

    std::recursive_mutex m_callbackMutex;
    std::vector<std::pair<TssDataCallback, void*>> m_dataCallbacks;
    std::vector<std::pair<TssChannelsCallback, void*>> m_channelsCallbacks;
};

} // namespace TLV_Kovlink

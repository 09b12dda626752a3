// Timed signal streams: the channel list, data connections and the data and
// channel-update callbacks of a controller.

#include "TLV_Kovlink/api/ApiSupport.h"
#include "TLV_Kovlink/api/Kovlink.h"

#include "TLV_Kovlink/model/Controller.h"
#include "TLV_Kovlink/requests/DataRequests.h"
#include "TLV_Kovlink/services/TimedSignalStreamManager.h"

#include <cstdlib>
#include <string>
#include <vector>

using TLV_Kovlink::CController;
using TLV_Kovlink::CTimedSignalStreamChannelType;
using TLV_Kovlink::CTimedSignalStreamManager;
using TLV_Kovlink::Api::duplicateText;
using TLV_Kovlink::Api::findController;
using TLV_Kovlink::Api::guarded;
using TLV_Kovlink::Api::guardedVoid;

namespace {

// The body with the controller's signal-stream manager; -15 for an unknown controller.
template <class Body>
int32_t onStreams(HController ctrl, Body&& body) noexcept
{
    return guarded(int32_t(-15), [&]() -> int32_t {
        auto controller = findController(ctrl);
        if (!controller)
            return -15;
        return body(controller->signalStreams(), *controller);
    });
}

void destroyChannelInfo(TLV_TSSCHANNELINFO* channel)
{
    if (!channel)
        return;
    std::free(channel->name);
    std::free(channel->type);
    if (channel->axes) {
        for (int i = 0; i < channel->axisCount; ++i)
            std::free(channel->axes[i]);
        std::free(channel->axes);
    }
    std::free(channel);
}

// A C-heap copy of one channel type; none when memory runs out.
TLV_TSSCHANNELINFO* copyChannelInfo(const CTimedSignalStreamChannelType& channel)
{
    auto* info = static_cast<TLV_TSSCHANNELINFO*>(std::calloc(1, sizeof(TLV_TSSCHANNELINFO)));
    if (!info)
        return nullptr;
    info->name = duplicateText(channel.name);
    info->type = duplicateText(channel.type);
    if (!channel.axes.empty()) {
        info->axes = static_cast<char**>(std::calloc(channel.axes.size(), sizeof(char*)));
        if (info->axes) {
            info->axisCount = int(channel.axes.size());
            for (size_t i = 0; i < channel.axes.size(); ++i)
                info->axes[i] = duplicateText(channel.axes[i]);
        }
    }
    if (!info->name || !info->type || (!channel.axes.empty() && !info->axes)) {
        destroyChannelInfo(info);
        return nullptr;
    }
    return info;
}

} // namespace

extern "C" {

TLV_TSSINFO* GetTssInfo(HController ctrl)
{
    return guarded(static_cast<TLV_TSSINFO*>(nullptr), [&]() -> TLV_TSSINFO* {
        auto* info = static_cast<TLV_TSSINFO*>(std::calloc(1, sizeof(TLV_TSSINFO)));
        if (!info)
            return nullptr;
        auto controller = findController(ctrl);
        if (!controller)
            return info;
        // A copy taken under the manager's lock: the list may be replaced meanwhile.
        const std::vector<CTimedSignalStreamChannelType> channels = controller->signalStreams().channelTypes();
        if (channels.empty())
            return info;
        info->channels = static_cast<TLV_TSSCHANNELINFO**>(std::calloc(channels.size(), sizeof(TLV_TSSCHANNELINFO*)));
        if (!info->channels)
            return info;
        for (const CTimedSignalStreamChannelType& channel : channels) {
            TLV_TSSCHANNELINFO* entry = copyChannelInfo(channel);
            if (!entry)
                break;
            info->channels[info->count++] = entry;
        }
        return info;
    });
}

void DestroyTssInfo(TLV_TSSINFO* info)
{
    guardedVoid([&]() {
        if (!info)
            return;
        if (info->channels) {
            for (int i = 0; i < info->count; ++i)
                destroyChannelInfo(info->channels[i]);
            std::free(info->channels);
        }
        std::free(info);
    });
}

int RequestTssDataConnection(HController ctrl, const char* channel, const char* specifier, int* id)
{
    if (id)
        *id = -1;
    if (!channel)
        return -4;
    return onStreams(ctrl, [&](CTimedSignalStreamManager& streams, CController&) -> int32_t {
        const int32_t connection = streams.requestDataConnection(channel, specifier ? specifier : "");
        if (id)
            *id = connection;
        return connection == -1 ? -15 : 0;
    });
}

int CancelTssDataConnection(HController ctrl, int id)
{
    if (id == -1)
        return -12;
    return onStreams(ctrl, [&](CTimedSignalStreamManager& streams, CController&) -> int32_t {
        streams.cancelDataConnection(id);
        return 0;
    });
}

int RegisterOnTssData(HController ctrl, TssDataCallback fn, void* user)
{
    return onStreams(ctrl, [&](CTimedSignalStreamManager& streams, CController&) -> int32_t {
        // A null function would be called on the dispatcher thread.
        if (!fn)
            return -15;
        streams.registerDataCallback(fn, user);
        return 0;
    });
}

int UnregisterOnTssDataSingle(HController ctrl, TssDataCallback fn)
{
    return onStreams(ctrl, [&](CTimedSignalStreamManager& streams, CController&) -> int32_t {
        streams.unregisterDataCallback(fn);
        return 0;
    });
}

int UnregisterOnTssData(HController ctrl)
{
    return onStreams(ctrl, [&](CTimedSignalStreamManager& streams, CController&) -> int32_t {
        streams.clearDataCallbacks();
        return 0;
    });
}

int RegisterOnUpdateTssChannels(HController ctrl, TssChannelsCallback fn, void* user)
{
    return onStreams(ctrl, [&](CTimedSignalStreamManager& streams, CController&) -> int32_t {
        // A null function would be called on the dispatcher thread.
        if (!fn)
            return -15;
        streams.registerChannelsCallback(fn, user);
        return 0;
    });
}

int UnregisterOnUpdateTssChannelsSingle(HController ctrl, TssChannelsCallback fn)
{
    return onStreams(ctrl, [&](CTimedSignalStreamManager& streams, CController&) -> int32_t {
        streams.unregisterChannelsCallback(fn);
        return 0;
    });
}

int UnregisterOnUpdateTssChannels(HController ctrl)
{
    return onStreams(ctrl, [&](CTimedSignalStreamManager& streams, CController&) -> int32_t {
        streams.clearChannelsCallbacks();
        return 0;
    });
}

} // extern "C"

#include "TLV_Kovlink/transport/Transport.h"

#include "TLV_Kovlink/transport/ConnectionTable.h"

#include <exception>

namespace TLV_Kovlink {

int32_t discoverController(const char* host, int32_t port, int32_t quick)
{
    if (!host)
        return DISCOVERY_FAILED;
    try {
        return CConnectionTable::instance().discover(host, port, quick);
    } catch (const std::exception&) {
        return DISCOVERY_FAILED; // out of memory
    }
}

int32_t connectController(int32_t connectionId)
{
    const auto record = CConnectionTable::instance().find(connectionId);
    return record ? record->connect() : CONNECTION_NOT_CONNECTED;
}

int32_t closeConnection(int32_t connectionId)
{
    const auto record = CConnectionTable::instance().take(connectionId);
    if (!record)
        return 0;
    return record->close() ? 1 : 0;
}

int32_t sendWords(int32_t connectionId, uint16_t* words, uint32_t wordCount)
{
    const auto record = CConnectionTable::instance().find(connectionId);
    if (!record || (!words && wordCount > 0))
        return 0;
    return record->sendWords(words, wordCount);
}

bool setConnectionCallbacks(int32_t connectionId, TransportFrameCallback frameCallback,
                            TransportErrorCallback errorCallback, void* userData)
{
    const auto record = CConnectionTable::instance().find(connectionId);
    if (!record)
        return false;
    record->setCallbacks(frameCallback, errorCallback, userData);
    return true;
}

bool clearConnectionCallbacks(int32_t connectionId)
{
    const auto record = CConnectionTable::instance().find(connectionId);
    if (!record)
        return false;
    record->clearCallbacks();
    return true;
}

bool getConnectionPortInfo(int32_t connectionId, CPortInfo& portInfo)
{
    const auto record = CConnectionTable::instance().find(connectionId);
    if (!record)
        return false;
    portInfo = record->portInfo();
    return true;
}

int32_t getConnectionState(int32_t connectionId)
{
    const auto record = CConnectionTable::instance().find(connectionId);
    return record ? record->state() : CONNECTION_NOT_CONNECTED;
}

void setConnectionIdCounter(int32_t nextId)
{
    CConnectionTable::instance().setConnectionIdCounter(nextId);
}

void setTransportErrorCallback(TransportErrorCallback callback, void* context)
{
    CConnectionTable::instance().setErrorCallback(callback, context);
}

void setTransportTimings(const CTransportTimings& timings)
{
    CConnectionTable::instance().setTimings(timings);
}

CTransportTimings getTransportTimings()
{
    return CConnectionTable::instance().timings();
}

} // namespace TLV_Kovlink

#pragma once

// The transport of Kovlink as the layers above use it: discovery of a controller,
// the TCP connection with its receive thread, sending frames, closing, and the
// process-wide settings the controller collection owns.

#include "TLV_Kovlink/transport/PortInfo.h"
#include "TLV_Kovlink/transport/TransportCallbacks.h"
#include "TLV_Kovlink/transport/TransportCodes.h"
#include "TLV_Kovlink/transport/TransportTimings.h"

#include <cstdint>

namespace TLV_Kovlink {

// A connection id (1, 2, ...) or a discovery code (-1 to -7). quick 1 does not
// wait for an occupied controller to become free.
int32_t discoverController(const char* host, int32_t port, int32_t quick);

// The record's new state: 1 connected, 0 not connected (also for an unknown id),
// -2 the socket could not be created.
int32_t connectController(int32_t connectionId);

// 1 when the connection was closed or was not connected, 0 when no record has the
// id or its socket could not be closed. The record is removed in either case.
int32_t closeConnection(int32_t connectionId);

// 1 when the whole frame was sent, 0 otherwise (no record, not connected, the
// socket already closed (-127 is reported), or the connection failed or was
// closed during the send). The words are swapped to big-endian in place.
int32_t sendWords(int32_t connectionId, uint16_t* words, uint32_t wordCount);

// The controller object's callbacks on its record; false for an unknown id.
bool setConnectionCallbacks(int32_t connectionId, TransportFrameCallback frameCallback,
                            TransportErrorCallback errorCallback, void* userData);
bool clearConnectionCallbacks(int32_t connectionId);

// What discovery found for the record; false for an unknown id.
bool getConnectionPortInfo(int32_t connectionId, CPortInfo& portInfo);
// The record's state, or 0 for an unknown id.
int32_t getConnectionState(int32_t connectionId);

// Collection duties: the id of the next record, and the process-wide error
// callback (none removes it).
void setConnectionIdCounter(int32_t nextId);
void setTransportErrorCallback(TransportErrorCallback callback, void* context);

// The waits of discovery and of the connection threads (shortened by tests).
void setTransportTimings(const CTransportTimings& timings);
CTransportTimings getTransportTimings();

} // namespace TLV_Kovlink

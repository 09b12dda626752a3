#pragma once

#include <cstdint>

namespace TLV_Kovlink {

// Results of discovery and the codes the transport reports through its error
// callbacks. Discovery returns -1 to -7; the connection reports -121 to -127.
enum TransportCode : int32_t
{
    DISCOVERY_FAILED = -1,          // no memory, unresolvable name, or controller occupied
    DISCOVERY_NO_SOCKET = -2,       // the UDP socket could not be created
    DISCOVERY_CONNECT_FAILED = -3,  // the UDP connect failed
    DISCOVERY_SEND_FAILED = -4,     // the datagram could not be sent
    DISCOVERY_SELECT_FAILED = -5,   // waiting for the reply failed
    DISCOVERY_RECEIVE_FAILED = -6,  // receiving the reply failed
    DISCOVERY_NO_REPLY = -7,        // no (valid) reply in time

    TRANSPORT_BYTES_DROPPED = -121,       // bytes that start no frame were removed
    TRANSPORT_CONTROLLER_OCCUPIED = -122, // the text is the occupant's address
    TRANSPORT_SELECT_FAILED = -125,
    TRANSPORT_CONNECTION_FAILED = -126,   // socket error, peer closed, receive failed
    TRANSPORT_SEND_ON_CLOSED = -127,
};

// Connection states of a record.
enum ConnectionState : int32_t
{
    CONNECTION_NOT_CONNECTED = 0,
    CONNECTION_CONNECTED = 1,
    CONNECTION_NO_SOCKET = -2,
};

} // namespace TLV_Kovlink

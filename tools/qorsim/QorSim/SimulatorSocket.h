#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include <netinet/in.h>

namespace QorSim {

// The simulator's own small socket helpers (it deliberately shares nothing with
// Kovlink's transport). Descriptors are plain ints owned by the callers.

// A socket bound to address:port (port 0: any free port); -1 on failure with
// `error` describing why.
int bindUdpSocket(const std::string& address, uint16_t port, std::string& error);
int listenTcpSocket(const std::string& address, uint16_t port, std::string& error);
// The port a bound socket got.
uint16_t boundPort(int descriptor);
// Waits until readable; false on time-out or error.
bool waitReadable(int descriptor, int timeoutMs);
// Writes all bytes (blocking); false when the connection failed.
bool writeAll(int descriptor, const uint8_t* bytes, size_t size);
void closeDescriptor(int& descriptor);

} // namespace QorSim

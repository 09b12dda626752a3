// qorprobe: finds a controller by discovery, connects to its "Remote Control"
// port and prints what it found.
//   qorprobe <address> [discovery port]

#include "TLV_Kovlink/transport/Transport.h"

#include <cstdio>
#include <cstdlib>

using namespace TLV_Kovlink;

namespace {

void printTransportError(int32_t, void*, int32_t code, const char* text)
{
    if (code == TRANSPORT_CONTROLLER_OCCUPIED)
        std::printf("qorprobe: the controller is occupied by %s\n", text);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: qorprobe <address> [discovery port]\n");
        return 2;
    }
    const char* host = argv[1];
    const int32_t port = argc == 3 ? std::atoi(argv[2]) : 1611;

    setTransportErrorCallback(printTransportError, nullptr);
    const int32_t connection = discoverController(host, port, 1);
    if (connection <= 0) {
        std::printf("qorprobe: no controller answered at %s:%d (%d)\n", host, port, connection);
        return 1;
    }
    CPortInfo found;
    getConnectionPortInfo(connection, found);
    std::printf("qorprobe: found controller \"%s\" at %s: Remote Control port %d\n",
                found.hostName.c_str(), found.address.c_str(), found.remoteControlPort);

    const int32_t state = connectController(connection);
    if (state != CONNECTION_CONNECTED) {
        std::printf("qorprobe: could not connect to %s:%d (state %d)\n", found.address.c_str(),
                    found.remoteControlPort, state);
        closeConnection(connection);
        return 1;
    }
    std::printf("qorprobe: connected to %s:%d\n", found.address.c_str(), found.remoteControlPort);
    closeConnection(connection);
    setTransportErrorCallback(nullptr, nullptr);
    return 0;
}

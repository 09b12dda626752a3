// qorsim: a controller simulator on one loopback address, until interrupted.
//   qorsim [--address A] [--discovery-port P] [--remote-control-port P] [--host-name N]

#include "QorSim/DefaultCommands.h"
#include "QorSim/Simulator.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <unistd.h>

namespace {

volatile std::sig_atomic_t g_stop = 0;

void onSignal(int)
{
    g_stop = 1;
}

bool parsePort(const char* text, uint16_t& port)
{
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (!*text || *end || value < 0 || value > 65535)
        return false;
    port = uint16_t(value);
    return true;
}

int usage()
{
    std::fprintf(stderr, "usage: qorsim [--address A] [--discovery-port P] "
                         "[--remote-control-port P] [--host-name N]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    QorSim::CSimulatorOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (i + 1 >= argc)
            return usage();
        const char* value = argv[++i];
        if (option == "--address")
            options.address = value;
        else if (option == "--host-name")
            options.hostName = value;
        else if (option == "--discovery-port" ? !parsePort(value, options.discoveryPort)
                 : option == "--remote-control-port" ? !parsePort(value, options.remoteControlPort)
                 : true)
            return usage();
    }

    QorSim::CSimulator simulator(options);
    const QorSim::CDefaultCommands commands = QorSim::installDefaultCommands(simulator);
    if (!simulator.start()) {
        std::fprintf(stderr, "qorsim: %s\n", simulator.errorText().c_str());
        return 1;
    }
    std::printf("qorsim: controller \"%s\" on %s: discovery %u/udp, Remote Control %u/tcp\n",
                simulator.hostName().c_str(), simulator.address().c_str(),
                unsigned(simulator.discoveryPort()), unsigned(simulator.remoteControlPort()));
    std::fflush(stdout);

    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    while (!g_stop)
        ::pause();
    simulator.stop();
    return 0;
}

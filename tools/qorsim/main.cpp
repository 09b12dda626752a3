// qorsim: a controller simulator on one loopback address, until interrupted.
//   qorsim [--address A] [--discovery-port P] [--remote-control-port P] [--host-name N]
//          [--hostile SEED] [--hostile-frames N] [--sound-heads 1] [--bulk-job-nodes N] [--demo]
//          [--gui-resource FILE] [--help-folder DIR] [--job-duration MS] [--silent]
// With --hostile every client, a second after it connects, gets a storm of
// misbehaving frames (the same for the same seed); --sound-heads 1 keeps every
// frame head intact. --bulk-job-nodes N serves the node fixture with N more
// job elements (half in one job, the rest in jobs of 100). --demo serves a
// controller to show the program with: jobs, pens, fonts, active devices,
// a job that runs when started and what the correction wizard needs.
// --gui-resource FILE (with --demo) serves FILE as the demo firmware's GUI
// resource file instead of its own: a damaged file, or one whose forms and
// translations reach for what they must not.
// --job-duration MS (with --demo) lets a started job run that long instead of
// four seconds.
// --help-folder DIR (with --demo) serves DIR's demo.qch and demo.qhc as the
// demo's help instead of its own.
// --silent answers discovery and accepts clients, but answers none of their requests.
// SIGUSR1 closes the client's connection, as a controller that drops a
// client; the simulator goes on serving. SIGUSR2 sends the client two system
// messages whose levels do not start at 0: a QSM_Error at level 1, and the
// context "Job 1" at level 2 with a message below it.
// Without --discovery-port discovery is answered on 1611 and on 1610, the
// port a controller added by its address is looked for at.

#include "QorSim/DefaultCommands.h"
#include "QorSim/DemoController.h"
#include "QorSim/HostileController.h"
#include "QorSim/NodeTree.h"
#include "QorSim/Simulator.h"
#include "QorSim/SystemMessages.h"

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <pthread.h>

namespace {

bool parsePort(const char* text, uint16_t& port)
{
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (!*text || *end || value < 0 || value > 65535)
        return false;
    port = uint16_t(value);
    return true;
}

bool parseNumber(const char* text, long maximum, long& number)
{
    char* end = nullptr;
    number = std::strtol(text, &end, 10);
    return *text && !*end && number >= 0 && number <= maximum;
}

int usage()
{
    std::fprintf(stderr, "usage: qorsim [--address A] [--discovery-port P] "
                         "[--remote-control-port P] [--host-name N] "
                         "[--hostile SEED] [--hostile-frames N] [--sound-heads 0|1] [--job-duration MS] "
                         "[--bulk-job-nodes N] [--demo] [--gui-resource FILE] [--help-folder DIR] [--silent]\n");
    return 2;
}

// Sends a storm to every client that connects, one after the other.
void runStorms(QorSim::CSimulator& simulator, std::shared_ptr<QorSim::CNodeTreeCommands> nodes,
               QorSim::CHostileOptions options, const std::atomic<bool>& stop)
{
    using namespace std::chrono_literals;
    std::shared_ptr<QorSim::CClientSession> stormed;
    while (!stop) {
        const auto client = simulator.currentClient();
        if (!client || client == stormed) {
            std::this_thread::sleep_for(100ms);
            continue;
        }
        stormed = client;
        // Time for the client to finish its connect sequence and fill its cache.
        std::this_thread::sleep_for(1s);
        QorSim::CHostileController storm(simulator, nodes, options);
        const int sent = storm.run();
        std::printf("qorsim: hostile storm with seed %u: %d frames sent\n", unsigned(options.seed), sent);
        std::fflush(stdout);
        ++options.seed;
    }
}

} // namespace

int main(int argc, char** argv)
{
    // The stop signals are taken only by sigwait below: every thread started
    // from here on inherits the blocked set, so none of them swallows one.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGUSR1);
    sigaddset(&stopSignals, SIGUSR2);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    QorSim::CSimulatorOptions options;
    bool discoveryPortGiven = false;
    QorSim::CHostileOptions hostile;
    bool hostileMode = false;
    bool demo = false;
    bool silent = false;
    long bulkJobNodes = 0;
    std::string guiResource;
    long jobDuration = -1;
    std::string helpFolder;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--demo") {
            demo = true;
            continue;
        }
        if (option == "--silent") {
            silent = true;
            continue;
        }
        if (i + 1 >= argc)
            return usage();
        const char* value = argv[++i];
        if (option == "--address")
            options.address = value;
        else if (option == "--host-name")
            options.hostName = value;
        else if (option == "--gui-resource")
            guiResource = value;
        else if (option == "--help-folder")
            helpFolder = value;
        else if (option == "--job-duration") {
            if (!parseNumber(value, 3600000, jobDuration))
                return usage();
        } else if (option == "--bulk-job-nodes") {
            if (!parseNumber(value, 10000000, bulkJobNodes))
                return usage();
        } else if (option == "--hostile" || option == "--hostile-frames" || option == "--sound-heads") {
            long number = 0;
            if (!parseNumber(value, 0x7FFFFFFF, number))
                return usage();
            if (option == "--hostile") {
                hostileMode = true;
                hostile.seed = uint32_t(number);
            } else if (option == "--hostile-frames") {
                hostile.frames = int(number);
            } else {
                hostile.corruptHeads = number == 0;
            }
        } else if (option == "--discovery-port") {
            if (!parsePort(value, options.discoveryPort))
                return usage();
            discoveryPortGiven = true;
        } else if (option != "--remote-control-port" || !parsePort(value, options.remoteControlPort))
            return usage();
    }

    if (!discoveryPortGiven)
        options.moreDiscoveryPorts = {1610};
    QorSim::CSimulator simulator(options);
    const QorSim::CDefaultCommands commands = QorSim::installDefaultCommands(simulator);
    std::shared_ptr<QorSim::CNodeTreeCommands> nodes;
    std::unique_ptr<QorSim::CDemoController> demoController;
    if ((demo && (hostileMode || bulkJobNodes > 0)) || (!demo && (!guiResource.empty() || !helpFolder.empty() || jobDuration >= 0)))
        return usage();
    if (demo) {
        demoController = std::make_unique<QorSim::CDemoController>(simulator, commands);
        if (jobDuration >= 0)
            demoController->setRunDuration(std::chrono::milliseconds(jobDuration));
        if (!guiResource.empty() && !demoController->serveGuiResource(guiResource)) {
            std::fprintf(stderr, "qorsim: cannot read %s\n", guiResource.c_str());
            return 1;
        }
        if (!helpFolder.empty() && !demoController->serveHelpFiles(helpFolder)) {
            std::fprintf(stderr, "qorsim: cannot read the help files in %s\n", helpFolder.c_str());
            return 1;
        }
    } else if (hostileMode || bulkJobNodes > 0) {
        // A tree the client can read (and the storm change).
        nodes = QorSim::installNodeTreeCommands(simulator);
        nodes->tree().addBulkJobNodes(int(bulkJobNodes));
    }
    if (silent) {
        QorSim::CAnswerFault never;
        never.kind = QorSim::CAnswerFault::Kind::NoAnswer;
        simulator.setAnswerFault(std::string(), never);
    }
    if (!simulator.start()) {
        std::fprintf(stderr, "qorsim: %s\n", simulator.errorText().c_str());
        return 1;
    }
    std::string discoveryPorts;
    for (const uint16_t port : simulator.discoveryPorts())
        discoveryPorts += (discoveryPorts.empty() ? "" : " and ") + std::to_string(port) + "/udp";
    std::printf("qorsim: controller \"%s\" on %s: discovery %s, Remote Control %u/tcp\n",
                simulator.hostName().c_str(), simulator.address().c_str(), discoveryPorts.c_str(),
                unsigned(simulator.remoteControlPort()));
    std::fflush(stdout);

    std::atomic<bool> stopStorms{false};
    std::thread storms;
    if (hostileMode)
        storms = std::thread(runStorms, std::ref(simulator), nodes, hostile, std::cref(stopStorms));
    int received = 0;
    while (sigwait(&stopSignals, &received) != 0 || received == SIGUSR1 || received == SIGUSR2) {
        if (received == SIGUSR1)
            simulator.closeClientConnection();
        if (received == SIGUSR2) {
            const bool sent = QorSim::sendSystemMessagesBelowLevelZero(simulator);
            std::printf("qorsim: system messages %s\n", sent ? "sent" : "not sent, no client");
            std::fflush(stdout);
        }
        received = 0;
    }
    stopStorms = true;
    if (storms.joinable())
        storms.join();
    simulator.stop();
    return 0;
}

// Waited request round trips from Kovlink to the controller simulator over
// loopback: request id, pending slot, serialisation, send, the simulator's
// answer, the receive thread's delivery and the waiting thread's wake-up.

#include "QorSim/LoopbackAddress.h"
#include "QorSim/Simulator.h"
#include "TLV_Kovlink/model/Controller.h"
#include "TLV_Kovlink/model/ControllerCollection.h"
#include "TLV_Kovlink/requests/LibraryRequest.h"
#include "TLV_Kovlink/transport/Transport.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

using namespace TLV_Kovlink;

namespace {

class CPing : public CLibraryRequestSimpleCommand {
public:
    int32_t execute() override { return sendCommandAndWait("Ping"); }
};

void BM_WaitedRequestRoundTrip(benchmark::State& state)
{
    QorSim::CSimulatorOptions options;
    options.address = QorSim::uniqueLoopbackAddress();
    options.discoveryPort = 0;
    options.remoteControlPort = 0;
    QorSim::CSimulator simulator(options);
    if (!simulator.start()) {
        state.SkipWithError(simulator.errorText().c_str());
        return;
    }
    simulator.setCommandHandler("Ping", [](const QorSim::CCommandContext& c) { return QorSim::CAnswer::ack(c.requestId()); });
    const int32_t connectionId = discoverController(simulator.address().c_str(), simulator.discoveryPort(), 1);
    auto controller = std::make_shared<CController>(connectionId, simulator.address());
    if (connectionId <= 0 || controller->openConnection() != 0 || !simulator.waitForClient(std::chrono::seconds(5))) {
        state.SkipWithError("no connection to the simulator");
        return;
    }
    CPing ping;
    ping.setController(controller.get());

    std::vector<double> microseconds;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const int32_t result = ping.execute();
        const auto end = std::chrono::steady_clock::now();
        if (result != 0) {
            state.SkipWithError("request not acknowledged");
            break;
        }
        microseconds.push_back(std::chrono::duration<double, std::micro>(end - start).count());
    }
    if (!microseconds.empty()) {
        std::sort(microseconds.begin(), microseconds.end());
        state.counters["median_us"] = microseconds[microseconds.size() / 2];
        state.counters["p99_us"] = microseconds[std::min(microseconds.size() - 1, microseconds.size() * 99 / 100)];
    }
    controller.reset();
    CControllerCollection::destroyInstance();
}

} // namespace

BENCHMARK(BM_WaitedRequestRoundTrip)->Iterations(20000)->UseRealTime();

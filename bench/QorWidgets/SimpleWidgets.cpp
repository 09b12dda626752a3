// A form of 50 simple widgets, each bound to its own node, while the
// controller changes every node 10 times a second for 10 s: the share of one
// core the GUI thread spends (target below 10 %).
#include "QorWidgets/proxies/QorFrameProxy.h"
#include "QorWidgets/simple/QorSimpleLabel.h"
#include "QorWidgets/simple/QorSimpleLineEdit.h"

#include "BenchSession.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <ctime>
#include <thread>

namespace {

using namespace QorWidgetsBench;

double threadCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

void BM_FiftySimpleWidgetsAt10PerSecond(benchmark::State& state)
{
    application();
    Session session;
    if (!session.start(50)) {
        state.SkipWithError("simulator");
        return;
    }
    CQorFrameProxy proxy;
    std::vector<std::string> paths;
    int shown = 0;
    for (int i = 0; i < 50; ++i) {
        QWidget* widget = nullptr;
        if (i % 2) {
            auto* edit = new QorSimpleLineEdit(&proxy);
            edit->set_qor_node_name(bulkPath(i));
            QObject::connect(edit, &QLineEdit::textChanged, [&shown]() { ++shown; });
            widget = edit;
        } else {
            auto* label = new QorSimpleLabel(&proxy);
            label->set_qor_node_name(bulkPath(i));
            widget = label;
        }
        widget->move(0, 20 * i);
        paths.push_back(bulkPath(i).toStdString());
    }
    proxy.resize(300, 1000);
    proxy.show();
    proxy.connectExternalController(session.ctrl);
    const int seconds = 10;
    for (auto _ : state) {
        shown = 0;
        session.nodes->startModifiedFlood(paths, 500, 500 * seconds);
        const double cpuStart = threadCpuSeconds();
        QElapsedTimer wall;
        wall.start();
        // The GUI thread runs its own event loop, as in the program.
        QEventLoop loop;
        QTimer::singleShot(seconds * 1000 + 200, &loop, &QEventLoop::quit);
        loop.exec();
        const double cpu = threadCpuSeconds() - cpuStart;
        const double elapsed = double(wall.nsecsElapsed()) / 1e9;
        session.nodes->stopFlood();
        state.SetIterationTime(cpu);
        state.counters["sent"] = session.nodes->floodSent();
        state.counters["edit_updates"] = shown;
        state.counters["gui_core_percent"] = 100.0 * cpu / elapsed;
    }
    proxy.disconnectExternalController(session.ctrl);
}
BENCHMARK(BM_FiftySimpleWidgetsAt10PerSecond)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

// The floor under the figure above: the GUI thread woken as often (500 times
// a second for 10 s) by queued calls that do nothing. What this costs is the
// machine's price of a thread wake-up, not widget work.
void BM_WakeUpFloorAt500PerSecond(benchmark::State& state)
{
    application();
    QObject receiver;
    int received = 0;
    const int seconds = 10;
    for (auto _ : state) {
        received = 0;
        std::atomic<bool> stop{false};
        std::thread sender([&]() {
            const auto start = std::chrono::steady_clock::now();
            for (int i = 0; i < 500 * seconds && !stop.load(); ++i) {
                std::this_thread::sleep_until(start + std::chrono::microseconds(2000 * i));
                QMetaObject::invokeMethod(&receiver, [&received]() { ++received; }, Qt::QueuedConnection);
            }
        });
        const double cpuStart = threadCpuSeconds();
        QElapsedTimer wall;
        wall.start();
        QEventLoop loop;
        QTimer::singleShot(seconds * 1000 + 200, &loop, &QEventLoop::quit);
        loop.exec();
        const double cpu = threadCpuSeconds() - cpuStart;
        const double elapsed = double(wall.nsecsElapsed()) / 1e9;
        stop = true;
        sender.join();
        state.SetIterationTime(cpu);
        state.counters["received"] = received;
        state.counters["gui_core_percent"] = 100.0 * cpu / elapsed;
    }
}
BENCHMARK(BM_WakeUpFloorAt500PerSecond)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

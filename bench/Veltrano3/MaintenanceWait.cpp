// Share of the GUI thread's CPU time while it waits for a maintenance task
// that takes a fixed time (the controller's slow command stands in as a
// sleeping task). A spinning wait reports about 1.0.
#include "Veltrano3/maintenance/MaintenanceTaskPool.h"

#include <QCoreApplication>
#include <QThread>

#include <benchmark/benchmark.h>

#include <ctime>

namespace {

double threadCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

double wallSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

void BM_GuiThreadWaitForTask(benchmark::State& state)
{
    static int argc = 1;
    static char name[] = "bench_MaintenanceWait";
    static char* argv[] = {name, nullptr};
    static QCoreApplication application(argc, argv);
    CMaintenanceTaskPool pool;
    const unsigned long taskMilliseconds = static_cast<unsigned long>(state.range(0));
    double cpu = 0.0;
    double wall = 0.0;
    for (auto _ : state) {
        const double cpuStart = threadCpuSeconds();
        const double wallStart = wallSeconds();
        const QFuture<int> task = pool.run([taskMilliseconds] {
            QThread::msleep(taskMilliseconds);
            return 1;
        });
        CMaintenanceTaskPool::waitFor(task);
        benchmark::DoNotOptimize(task.result());
        cpu += threadCpuSeconds() - cpuStart;
        wall += wallSeconds() - wallStart;
    }
    state.counters["gui_cpu_share"] = wall > 0.0 ? cpu / wall : 0.0;
}

} // namespace

BENCHMARK(BM_GuiThreadWaitForTask)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

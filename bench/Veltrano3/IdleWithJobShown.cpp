// What an idle program costs: the program `Veltrano` connected to the demo
// controller (both children of the benchmark), the demo's job "Logo" chosen in
// the navigator and drawn in the vector editor, then nothing changing. Over
// the window the benchmark reads the program's CPU time (utime + stime of
// /proc/<pid>/stat; beside it the threads' exact run time from schedstat) and
// its threads' wake-ups (voluntary context switches).
// The window is 10 s by default; the goal holds over 60 s
// (VELTRANO_IDLE_SECONDS=60). Run under Xvfb:
//   xvfb-run -a -s "-screen 0 1280x1024x24 +extension GLX" build/bench/bench_IdleWithJobShown
// The program runs with the end-to-end tests' probe, which finds the rows to
// click; it is paused before the window opens and costs nothing inside it.
//
// BM_LiveSignalStreamLayer does the same with a live signal-stream layer: the
// editor's "Layers" drop-down, the row "CommandedScannerPositionXYZ" checked,
// so that the demo streams the channel at its rate (1,000 samples a second)
// into the editor throughout the window; goal 15 % of a core.
#include "DemoAndProgram.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <benchmark/benchmark.h>

#include <unistd.h>

namespace {

using DemoBench::DemoAndProgram;

constexpr double kGoalPercent = 0.5;
constexpr double kStreamGoalPercent = 15.0;
const QString kStreamLayer = QStringLiteral("CommandedScannerPositionXYZ");

// CPU time of a process in clock ticks (utime + stime).
long long cpuTicks(qint64 pid)
{
    QFile file(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray text = file.readAll();
    // The fields after the command's closing parenthesis, from the state on.
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    return fields.size() > 12 ? fields.at(11).toLongLong() + fields.at(12).toLongLong() : -1;
}

// Run time of the process's present threads in nanoseconds, from the
// scheduler's own count (/proc/<pid>/task/*/schedstat). The tick-sampled
// figure of /proc/<pid>/stat misses much of the work of threads that run
// briefly right after a timer tick, as a frame-driven program does.
long long runNanoseconds(qint64 pid)
{
    long long total = 0;
    for (const QString& name :
         QDir(QStringLiteral("/proc/%1/task").arg(pid)).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile file(QStringLiteral("/proc/%1/task/%2/schedstat").arg(pid).arg(name));
        if (file.open(QIODevice::ReadOnly))
            total += file.readAll().split(' ').value(0).toLongLong();
    }
    return total;
}

// Voluntary context switches of one thread, or of all when `task` is 0.
long long wakeUps(qint64 pid, qint64 task = 0)
{
    const QStringList tasks = task ? QStringList{QString::number(task)}
                                   : QDir(QStringLiteral("/proc/%1/task").arg(pid)).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    long long total = 0;
    for (const QString& name : tasks) {
        QFile file(QStringLiteral("/proc/%1/task/%2/status").arg(pid).arg(name));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray& line : file.readAll().split('\n'))
            if (line.startsWith("voluntary_ctxt_switches:"))
                total += line.mid(line.indexOf(':') + 1).trimmed().toLongLong();
    }
    return total;
}

// The program's CPU share over the window, started as a user leaves it:
// with the job shown and, when `layer` is not empty, that stream layer on.
void measureProgram(benchmark::State& state, const QString& layer, double goalPercent)
{
    static int argc = 1;
    static char name[] = "bench_IdleWithJobShown";
    static char* argv[] = {name, nullptr};
    // One for both cases: the process keeps it to its end.
    static QCoreApplication* application = new QCoreApplication(argc, argv);
    Q_UNUSED(application);
    const int seconds = qEnvironmentVariableIsSet("VELTRANO_IDLE_SECONDS")
                            ? qMax(1, qEnvironmentVariableIntValue("VELTRANO_IDLE_SECONDS"))
                            : 10;
    for (auto _ : state) {
        DemoAndProgram run;
        QString failure = run.start();
        if (failure.isEmpty() && !layer.isEmpty())
            failure = run.showLayer(layer);
        if (!failure.isEmpty()) {
            state.SkipWithError(failure.toStdString().c_str());
            break;
        }
        run.leave();
        // What the click set going (the drawing, the tool tips) ends first.
        QThread::sleep(3);
        const qint64 pid = run.pid();
        const long long ticks = cpuTicks(pid);
        const long long runBefore = runNanoseconds(pid);
        const long long wakes = wakeUps(pid);
        const long long guiWakes = wakeUps(pid, pid);
        QElapsedTimer window;
        window.start();
        QThread::sleep(unsigned(seconds));
        const double elapsed = double(window.nsecsElapsed()) / 1e9;
        const long long used = cpuTicks(pid) - ticks;
        const long long ran = runNanoseconds(pid) - runBefore;
        if (!run.running() || ticks < 0) {
            state.SkipWithError("the program ended during the window");
            break;
        }
        const double guiWakesPerSecond = double(wakeUps(pid, pid) - guiWakes) / elapsed;
        // The demo sends ten blocks a second; a program that sees none was
        // not shown the stream.
        if (!layer.isEmpty() && guiWakesPerSecond < 5.0) {
            state.SkipWithError("the layer showed no stream");
            break;
        }
        const double percent = 100.0 * double(used) / double(sysconf(_SC_CLK_TCK)) / elapsed;
        state.SetIterationTime(elapsed);
        state.counters["cpu_percent"] = percent;
        state.counters["cpu_percent_schedstat"] = 100.0 * double(ran) / 1e9 / elapsed;
        state.counters["goal_percent"] = goalPercent;
        state.counters["window_s"] = elapsed;
        state.counters["wakeups_per_s"] = double(wakeUps(pid) - wakes) / elapsed;
        state.counters["gui_wakeups_per_s"] = guiWakesPerSecond;
    }
}

void BM_IdleWithJobShown(benchmark::State& state)
{
    measureProgram(state, QString(), kGoalPercent);
}

void BM_LiveSignalStreamLayer(benchmark::State& state)
{
    measureProgram(state, kStreamLayer, kStreamGoalPercent);
}

} // namespace

BENCHMARK(BM_IdleWithJobShown)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_LiveSignalStreamLayer)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);

// How the navigator's time grows with its tree: the program `Veltrano`
// connected to `qorsim --bulk-job-nodes N` (both children of the benchmark),
// timed from its main window mapped on the X server (MapNotify, watched from
// outside) to the navigator showing the whole tree: every job the simulator
// serves listed under "Jobs", each with all its rows. The probe of the
// end-to-end tests reads the navigator in the program (three levels, with
// the row counts of the last) and stamps each change with the system's
// monotonic clock, which the benchmark's clock shares.
//
// The floor is the line through the two smallest sizes of the run, extended
// to the larger ones: "growth" is the figure over that floor, which a fixed
// cost of start-up does not flatter.
// Goal: growth at most 1.3 up to 2 x 10^5 nodes, 10^5 nodes shown in 2 s.
// VELTRANO_BENCH_BINARIES=<folder> runs another build's program and simulator.
// Run under Xvfb:
//   xvfb-run -a -s "-screen 0 1280x1024x24 +extension GLX" build/bench/bench_NavigatorLargeTree
#include "ChildCpuTime.h"
#include "QorSim/LoopbackAddress.h"
#include "QorSim/NodeTree.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QStringList>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <iterator>
#include <map>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

namespace {

constexpr int kRuns = 3;
constexpr int kWaitBoundMs = 300000;
constexpr double kGoalGrowth = 1.3;
constexpr double kGoalMsAt100000 = 2000;

using Clock = std::chrono::steady_clock;

double nowMs()
{
    return std::chrono::duration<double, std::milli>(Clock::now().time_since_epoch()).count();
}

// The _NET_WM_PID a window carries, 0 without one.
uint32_t windowPid(xcb_connection_t* connection, xcb_window_t window)
{
    static const char name[] = "_NET_WM_PID";
    xcb_intern_atom_reply_t* atom =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 1, sizeof name - 1, name), nullptr);
    if (!atom)
        return 0;
    uint32_t pid = 0;
    xcb_get_property_reply_t* property = xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, atom->atom, XCB_ATOM_CARDINAL, 0, 1), nullptr);
    if (property && xcb_get_property_value_length(property) == 4)
        std::memcpy(&pid, xcb_get_property_value(property), 4);
    free(property);
    free(atom);
    return pid;
}

// The X server, watched for top-level windows mapped on its root.
struct XServer
{
    XServer()
    {
        connection = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(connection))
            return;
        const int descriptor = xcb_get_file_descriptor(connection);
        fcntl(descriptor, F_SETFD, fcntl(descriptor, F_GETFD) | FD_CLOEXEC);
        root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        free(xcb_request_check(connection,
                               xcb_change_window_attributes_checked(connection, root, XCB_CW_EVENT_MASK, &mask)));
    }
    ~XServer() { xcb_disconnect(connection); }
    bool usable() const { return !xcb_connection_has_error(connection); }

    // The time (nowMs) a window of the process was mapped, or negative once
    // `boundMs` passed or the process ended.
    double waitForMappedWindow(const QProcess& process, qint64 pid, int boundMs)
    {
        const double start = nowMs();
        while (nowMs() - start < boundMs && process.state() == QProcess::Running) {
            pollfd descriptor{xcb_get_file_descriptor(connection), POLLIN, 0};
            poll(&descriptor, 1, 50);
            double mapped = -1;
            while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
                const auto* map = reinterpret_cast<xcb_map_notify_event_t*>(event);
                if ((event->response_type & 0x7f) == XCB_MAP_NOTIFY && map->event == root && !map->override_redirect
                    && mapped < 0) {
                    const double at = nowMs();
                    if (windowPid(connection, map->window) == uint32_t(pid))
                        mapped = at;
                }
                free(event);
            }
            if (mapped >= 0)
                return mapped;
            if (xcb_connection_has_error(connection))
                break;
        }
        return -1;
    }

    xcb_connection_t* connection = nullptr;
    xcb_window_t root = 0;
};

// What the navigator must show for the tree `qorsim --bulk-job-nodes N`
// serves: each job's name with the number of its rows.
QHash<QString, int> servedJobs(int bulkNodes)
{
    QorSim::CNodeTree tree;
    tree.loadFixture();
    tree.addBulkJobNodes(bulkNodes);
    QHash<QString, int> jobs;
    for (const std::string& name : tree.childNames("usr.job")) {
        std::string type;
        QorSim::CSimValue value;
        if (tree.nodeInfo("usr.job." + name, type, value) && type == "JOB:Job") {
            // The bulk jobs' rows are their elements; the fixture's small jobs
            // are only looked for by name.
            int rows = -1;
            if (name == "Big" || name.rfind("Bulk", 0) == 0) {
                rows = 0;
                for (const std::string& child : tree.childNames("usr.job." + name))
                    if (!child.empty())
                        ++rows;
            }
            jobs.insert(QString::fromStdString(name), rows);
        }
    }
    return jobs;
}

// The jobs under "Jobs" in a probe report, with their row counts (-1 where
// `expected` looks only for the name).
QHash<QString, int> shownJobs(const QJsonObject& report, const QHash<QString, int>& expected)
{
    QHash<QString, int> jobs;
    const QJsonArray controllers = report.value("rows").toArray();
    if (controllers.size() != 1)
        return jobs;
    for (const QJsonValue& container : controllers.at(0).toObject().value("children").toArray())
        if (container.toObject().value("text").toString() == QLatin1String("Jobs"))
            for (const QJsonValue& job : container.toObject().value("children").toArray())
            {
                const QString name = job.toObject().value("text").toString();
                jobs.insert(name, expected.value(name) < 0 ? -1 : job.toObject().value("rowCount").toInt());
            }
    return jobs;
}

void stop(QProcess& process)
{
    if (process.state() == QProcess::NotRunning)
        return;
    ::kill(pid_t(process.processId()), SIGTERM);
    if (!process.waitForFinished(30000))
        process.kill();
    process.waitForFinished(5000);
}

struct Times
{
    double shownMs = -1; // window mapped to the tree shown
    double mappedMs = -1; // exec to the window mapped
    double cpuMs = -1; // the program's CPU time from exec to the tree seen shown
    QString failure;
};

// The caches every run shares: the OpenGL shaders Qt and the driver compiled
// for an earlier start are there, as at every start of the program but its
// first. A first start compiles the vector editor's shaders on the render
// thread while the navigator fills, and Qt 3D's next frame waits for that on
// the main thread: a fixed cost of the first start, not of the tree.
QString sharedCacheFolder()
{
    static QTemporaryDir folder;
    return folder.path();
}

Times runOnce(XServer& server, int bulkNodes, const QHash<QString, int>& expected)
{
    Times times;
    // Another build's programs (and their libraries) beside this one, for a
    // before-and-after run.
    const QString other = qEnvironmentVariable("VELTRANO_BENCH_BINARIES");
    const QString binaries = other.isEmpty() ? QStringLiteral(VELTRANO_BINARY_DIR "/bin/") : other + QLatin1Char('/');
    QProcess simulator;
    simulator.setProcessChannelMode(QProcess::MergedChannels);
    simulator.start(binaries + QStringLiteral("qorsim"),
                    {QStringLiteral("--address"), QString::fromStdString(QorSim::uniqueLoopbackAddress()),
                     QStringLiteral("--discovery-port"), QStringLiteral("0"), QStringLiteral("--remote-control-port"),
                     QStringLiteral("0"), QStringLiteral("--bulk-job-nodes"), QString::number(bulkNodes)});
    if (!simulator.waitForReadyRead(60000)) {
        times.failure = QStringLiteral("the simulator did not start");
        return times;
    }
    const QRegularExpressionMatch served = QRegularExpression(QStringLiteral(" on ([0-9.]+): discovery ([0-9]+)/udp"))
                                               .match(QString::fromLocal8Bit(simulator.readLine()));
    if (!served.hasMatch()) {
        times.failure = QStringLiteral("the simulator did not announce itself");
        stop(simulator);
        return times;
    }

    QTemporaryDir home;
    QSettings(home.path() + QStringLiteral("/Documents/Quorvale/Veltrano/Config/Veltrano.ini"), QSettings::IniFormat)
        .setValue(QStringLiteral("Preferences/ConfirmVeltranoShutdown"), false);
    QDir(home.path()).mkpath(QStringLiteral("probe"));
    const QString reportFile = home.path() + QStringLiteral("/probe/report.json");
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path() + QStringLiteral("/config"));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home.path() + QStringLiteral("/data"));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), sharedCacheFolder());
    environment.insert(QStringLiteral("TMPDIR"), home.path());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    if (!other.isEmpty())
        environment.insert(QStringLiteral("LD_LIBRARY_PATH"), other);
    environment.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(VELTRANO_NAVIGATOR_PROBE_LIBRARY));
    environment.insert(QStringLiteral("VELTRANO_NAVIGATOR_PROBE"), reportFile);
    environment.insert(QStringLiteral("VELTRANO_NAVIGATOR_PROBE_DEPTH"), QStringLiteral("3"));
    environment.insert(QStringLiteral("VELTRANO_NAVIGATOR_PROBE_INTERVAL_MS"), QStringLiteral("25"));
    QProcess program;
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.setStandardOutputFile(QProcess::nullDevice());
    // What earlier runs left in the queue is not this run's.
    while (xcb_generic_event_t* old = xcb_poll_for_event(server.connection))
        free(old);
    const double started = nowMs();
    program.start(binaries + QStringLiteral("Veltrano"),
                  {QStringLiteral("--controller"), QStringLiteral("QOR#%1:%2").arg(served.captured(1), served.captured(2))});
    if (!program.waitForStarted(30000)) {
        times.failure = QStringLiteral("the program did not start");
        stop(simulator);
        return times;
    }
    const double mapped = server.waitForMappedWindow(program, program.processId(), 60000);
    if (mapped < 0) {
        times.failure = QStringLiteral("the program mapped no window");
    } else {
        times.mappedMs = mapped - started;
        QHash<QString, int> shown;
        while (nowMs() - mapped < kWaitBoundMs && program.state() == QProcess::Running) {
            QFile file(reportFile);
            if (file.open(QIODevice::ReadOnly)) {
                const QJsonObject report = QJsonDocument::fromJson(file.readAll()).object();
                shown = shownJobs(report, expected);
                if (shown == expected) {
                    times.cpuMs = childCpuMilliseconds(pid_t(program.processId()));
                    times.shownMs = report.value("monotonicMs").toDouble() - mapped;
                    break;
                }
            }
            program.waitForFinished(20);
        }
        if (times.shownMs < 0) {
            QStringList differences;
            for (auto job = expected.begin(); job != expected.end() && differences.size() < 5; ++job)
                if (shown.value(job.key(), -1) != job.value())
                    differences << QStringLiteral("%1: %2 rows of %3").arg(job.key()).arg(shown.value(job.key(), -1)).arg(job.value());
            times.failure = QStringLiteral("the navigator did not show the whole tree (%1)").arg(differences.join(", "));
        }
    }
    stop(program);
    stop(simulator);
    return times;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

// The medians of the sizes run so far: the two smallest give the linear floor.
std::map<int, double>& shownBySize()
{
    static std::map<int, double> sizes;
    return sizes;
}

void BM_NavigatorShowsLargeTree(benchmark::State& state)
{
    static int argc = 1;
    static char name[] = "bench_NavigatorLargeTree";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* application = new QCoreApplication(argc, argv);
    Q_UNUSED(application);
    const int bulkNodes = int(state.range(0));
    const QHash<QString, int> expected = servedJobs(bulkNodes);
    XServer server;
    if (!server.usable()) {
        state.SkipWithError("no X server (run under xvfb-run)");
        return;
    }
    // One unmeasured start fills the shared caches.
    static bool cachesFilled = false;
    if (!cachesFilled) {
        const Times warmUp = runOnce(server, bulkNodes, expected);
        if (!warmUp.failure.isEmpty()) {
            state.SkipWithError(warmUp.failure.toStdString().c_str());
            return;
        }
        cachesFilled = true;
    }
    for (auto _ : state) {
        std::vector<double> shown;
        std::vector<double> mapped;
        std::vector<double> cpu;
        for (int run = 0; run < kRuns; ++run) {
            const Times times = runOnce(server, bulkNodes, expected);
            if (!times.failure.isEmpty()) {
                state.SkipWithError(times.failure.toStdString().c_str());
                return;
            }
            shown.push_back(times.shownMs);
            mapped.push_back(times.mappedMs);
            cpu.push_back(times.cpuMs);
        }
        const double shownMs = median(shown);
        state.SetIterationTime(shownMs / 1000.0);
        shownBySize()[bulkNodes] = shownMs;
        state.counters["nodes"] = bulkNodes;
        state.counters["shown_ms"] = shownMs;
        state.counters["shown_min_ms"] = *std::min_element(shown.begin(), shown.end());
        state.counters["shown_max_ms"] = *std::max_element(shown.begin(), shown.end());
        state.counters["us_per_node"] = 1000.0 * shownMs / bulkNodes;
        state.counters["program_cpu_ms"] = median(cpu);
        state.counters["exec_to_mapped_ms"] = median(mapped);
        // The floor: the line through the two smallest sizes, extended to this one.
        if (shownBySize().size() >= 2) {
            const auto first = shownBySize().begin();
            const auto second = std::next(first);
            const double perNode = (second->second - first->second) / double(second->first - first->first);
            const double floorMs = first->second + perNode * double(bulkNodes - first->first);
            state.counters["linear_floor_ms"] = floorMs;
            state.counters["growth"] = shownMs / floorMs;
            state.counters["goal_growth"] = kGoalGrowth;
        }
        if (bulkNodes == 100000)
            state.counters["goal_ms"] = kGoalMsAt100000;
    }
}

} // namespace

// Smallest first: it sets the linear floor of the larger ones.
BENCHMARK(BM_NavigatorShowsLargeTree)
    ->Arg(10000)
    ->Arg(30000)
    ->Arg(50000)
    ->Arg(100000)
    ->Arg(200000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// What a user waits for at start-up: from the exec of the program `Veltrano`
// (no controller) to its main window mapped on the X server, watched from
// outside the process, beside a trivial Qt widgets window started and watched
// the same way in the same run. Each child runs in a home folder of its own;
// one unmeasured start of each fills the caches and writes the first settings,
// then the two alternate and the medians are reported. With
// VELTRANO_BENCH_BINARIES=<folder> another build's program (<folder>/Veltrano)
// takes its turn beside them ("other_program_ms", "other_program_cpu_ms").
// Run under Xvfb:
//   xvfb-run -a -s "-screen 0 1280x1024x24 +extension GLX" build/bench/bench_StartUpToShownWindow
#include "ChildCpuTime.h"

#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int kRuns = 15;
constexpr double kGoalRatio = 3.0;
constexpr int kMapBoundMs = 60000;

using Clock = std::chrono::steady_clock;

// The environment of a child in its own home folder.
std::vector<std::string> childEnvironment(const QString& home)
{
    std::vector<std::string> result;
    for (char** entry = environ; *entry; ++entry) {
        const std::string text(*entry);
        for (const char* dropped : {"HOME=", "XDG_CONFIG_HOME=", "XDG_DATA_HOME=", "XDG_CACHE_HOME=", "TMPDIR=",
                                    "QT_QPA_PLATFORM=", "XDG_DOCUMENTS_DIR="})
            if (text.rfind(dropped, 0) == 0)
                goto skipped;
        result.push_back(text);
    skipped:;
    }
    const std::string path = home.toStdString();
    result.push_back("HOME=" + path);
    result.push_back("XDG_CONFIG_HOME=" + path + "/config");
    result.push_back("XDG_DATA_HOME=" + path + "/data");
    result.push_back("XDG_CACHE_HOME=" + path + "/cache");
    result.push_back("TMPDIR=" + path);
    result.push_back("QT_QPA_PLATFORM=xcb");
    return result;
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

void endChild(pid_t pid)
{
    ::kill(pid, SIGTERM);
    for (int waited = 0; waited < 200; ++waited) {
        if (waitpid(pid, nullptr, WNOHANG) == pid)
            return;
        usleep(50000);
    }
    ::kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

// The X server, watched for windows mapped on its root: one connection for
// the whole run (a connection per start is sometimes refused under load).
struct XServer
{
    XServer()
    {
        for (int attempt = 0; attempt < 20; ++attempt) {
            connection = xcb_connect(nullptr, nullptr);
            if (!xcb_connection_has_error(connection))
                break;
            xcb_disconnect(connection);
            connection = nullptr;
            usleep(100000);
        }
        if (!connection)
            return;
        // The children must not inherit it.
        const int descriptor = xcb_get_file_descriptor(connection);
        fcntl(descriptor, F_SETFD, fcntl(descriptor, F_GETFD) | FD_CLOEXEC);
        root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        free(xcb_request_check(connection,
                               xcb_change_window_attributes_checked(connection, root, XCB_CW_EVENT_MASK, &mask)));
    }
    ~XServer()
    {
        if (connection)
            xcb_disconnect(connection);
    }
    bool usable() const { return connection && !xcb_connection_has_error(connection); }

    xcb_connection_t* connection = nullptr;
    xcb_window_t root = 0;
};

struct StartTimes
{
    double wallMs = -1;
    double cpuMs = -1;
};

// Milliseconds from the exec of `program` to the first MapNotify of a
// top-level window of that process, and the CPU time it used until then;
// negative when no window came.
StartTimes startToMappedWindow(XServer& server, const std::string& program, const QString& home)
{
    StartTimes times;
    if (!server.usable())
        return times;
    xcb_connection_t* connection = server.connection;
    const xcb_window_t root = server.root;
    // What earlier children left in the queue is not this start's.
    while (xcb_generic_event_t* old = xcb_poll_for_event(connection))
        free(old);

    const std::vector<std::string> environment = childEnvironment(home);
    std::vector<char*> envp;
    for (const std::string& entry : environment)
        envp.push_back(const_cast<char*>(entry.c_str()));
    envp.push_back(nullptr);
    char* argv[] = {const_cast<char*>(program.c_str()), nullptr};

    const Clock::time_point start = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        execve(argv[0], argv, envp.data());
        _exit(127);
    }
    double& result = times.wallMs;
    while (result < 0 && pid > 0) {
        const double elapsed = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        if (elapsed > kMapBoundMs || waitpid(pid, nullptr, WNOHANG) == pid)
            break;
        pollfd descriptor{xcb_get_file_descriptor(connection), POLLIN, 0};
        poll(&descriptor, 1, 100);
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
            const auto* map = reinterpret_cast<xcb_map_notify_event_t*>(event);
            if ((event->response_type & 0x7f) == XCB_MAP_NOTIFY && map->event == root && !map->override_redirect
                && result < 0) {
                const double at = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
                // The window is the child's when it says so; asked after the clock stopped.
                if (windowPid(connection, map->window) == uint32_t(pid)) {
                    result = at;
                    times.cpuMs = childCpuMilliseconds(pid);
                }
            }
            free(event);
        }
        if (xcb_connection_has_error(connection))
            break;
    }
    if (pid > 0)
        endChild(pid);
    return times;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

void BM_ExecToMainWindowMapped(benchmark::State& state)
{
    const std::string veltrano = VELTRANO_PROGRAM;
    const std::string trivial = TRIVIAL_QT_WINDOW;
    const QByteArray otherFolder = qgetenv("VELTRANO_BENCH_BINARIES");
    const std::string other = otherFolder.isEmpty() ? std::string() : otherFolder.toStdString() + "/Veltrano";
    XServer server;
    QTemporaryDir programHome;
    QTemporaryDir trivialHome;
    QTemporaryDir otherHome;
    for (auto _ : state) {
        // Unmeasured: the first start writes the settings and fills the caches.
        if (startToMappedWindow(server, veltrano, programHome.path()).wallMs < 0
            || startToMappedWindow(server, trivial, trivialHome.path()).wallMs < 0
            || (!other.empty() && startToMappedWindow(server, other, otherHome.path()).wallMs < 0)) {
            state.SkipWithError("no window was mapped (is DISPLAY an X server?)");
            break;
        }
        std::vector<double> program;
        std::vector<double> floor;
        std::vector<double> programCpu;
        std::vector<double> floorCpu;
        std::vector<double> otherProgram;
        std::vector<double> otherCpu;
        for (int run = 0; run < kRuns; ++run) {
            const StartTimes trivialTimes = startToMappedWindow(server, trivial, trivialHome.path());
            const StartTimes programTimes = startToMappedWindow(server, veltrano, programHome.path());
            floor.push_back(trivialTimes.wallMs);
            floorCpu.push_back(trivialTimes.cpuMs);
            program.push_back(programTimes.wallMs);
            programCpu.push_back(programTimes.cpuMs);
            if (!other.empty()) {
                const StartTimes otherTimes = startToMappedWindow(server, other, otherHome.path());
                otherProgram.push_back(otherTimes.wallMs);
                otherCpu.push_back(otherTimes.cpuMs);
            }
        }
        if (!other.empty()) {
            state.counters["other_program_ms"] = median(otherProgram);
            state.counters["other_program_cpu_ms"] = median(otherCpu);
        }
        if (*std::min_element(program.begin(), program.end()) < 0 || *std::min_element(floor.begin(), floor.end()) < 0) {
            state.SkipWithError("a start mapped no window");
            break;
        }
        const double programMs = median(program);
        const double floorMs = median(floor);
        state.SetIterationTime(programMs / 1000.0);
        state.counters["program_ms"] = programMs;
        state.counters["program_min_ms"] = *std::min_element(program.begin(), program.end());
        state.counters["program_max_ms"] = *std::max_element(program.begin(), program.end());
        state.counters["trivial_window_ms"] = floorMs;
        state.counters["ratio"] = programMs / floorMs;
        // The same in CPU time until the window mapped, which the load moves far less.
        const double programCpuMs = median(programCpu);
        const double floorCpuMs = median(floorCpu);
        state.counters["program_cpu_ms"] = programCpuMs;
        state.counters["trivial_window_cpu_ms"] = floorCpuMs;
        if (floorCpuMs > 0)
            state.counters["cpu_ratio"] = programCpuMs / floorCpuMs;
        state.counters["goal_ratio"] = kGoalRatio;
    }
}

} // namespace

BENCHMARK(BM_ExecToMainWindowMapped)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

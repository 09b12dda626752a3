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
#include "QorSim/LoopbackAddress.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPoint>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QThread>

#include <benchmark/benchmark.h>

#include <functional>

#include <signal.h>
#include <unistd.h>

namespace {

constexpr double kGoalPercent = 0.5;
constexpr double kStreamGoalPercent = 15.0;
const QString kStreamLayer = QStringLiteral("CommandedScannerPositionXYZ");
constexpr int kWaitBoundMs = 120000;

QJsonObject readReport(const QString& fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(file.readAll()).object() : QJsonObject();
}

// The navigator's row below the controller along the path of texts.
QJsonObject navigatorRow(const QJsonObject& state, const QStringList& path)
{
    const QJsonArray controllers = state.value("rows").toArray();
    if (controllers.size() != 1)
        return QJsonObject();
    QJsonObject row = controllers.at(0).toObject();
    for (const QString& text : path) {
        QJsonObject next;
        for (const QJsonValue& child : row.value("children").toArray())
            if (child.toObject().value("text").toString() == text)
                next = child.toObject();
        if (next.isEmpty())
            return QJsonObject();
        row = next;
    }
    return row;
}

bool runTool(const QString& command)
{
    QProcess tool;
    tool.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), command});
    return tool.waitForFinished(30000) && tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0;
}

bool click(const QJsonValue& centre)
{
    const QJsonArray pair = centre.toArray();
    if (pair.size() != 2)
        return false;
    return runTool(QStringLiteral("xdotool mousemove --sync %1 %2 click 1").arg(pair.at(0).toInt()).arg(pair.at(1).toInt()));
}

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

class DemoAndProgram
{
public:
    ~DemoAndProgram()
    {
        for (QProcess* process : {&m_program, &m_simulator})
            if (process->state() != QProcess::NotRunning) {
                ::kill(pid_t(process->processId()), SIGTERM);
                if (!process->waitForFinished(20000))
                    process->kill();
                process->waitForFinished(5000);
            }
    }

    // The demo served, the program connected, "Logo" drawn in the editor. An
    // empty text when all went well, else what failed.
    QString start()
    {
        const QString binaries = QStringLiteral(VELTRANO_BINARY_DIR "/bin/");
        m_simulator.setProcessChannelMode(QProcess::MergedChannels);
        m_simulator.start(binaries + QStringLiteral("qorsim"),
                          {QStringLiteral("--address"), QString::fromStdString(QorSim::uniqueLoopbackAddress()),
                           QStringLiteral("--discovery-port"), QStringLiteral("0"),
                           QStringLiteral("--remote-control-port"), QStringLiteral("0"), QStringLiteral("--demo")});
        if (!m_simulator.waitForReadyRead(30000))
            return QStringLiteral("the demo did not start");
        const QRegularExpressionMatch served = QRegularExpression(QStringLiteral(" on ([0-9.]+): discovery ([0-9]+)/udp"))
                                                   .match(QString::fromLocal8Bit(m_simulator.readLine()));
        if (!served.hasMatch())
            return QStringLiteral("the demo did not announce itself");

        const QString home = m_home.path();
        QSettings(home + QStringLiteral("/Documents/Quorvale/Veltrano/Config/Veltrano.ini"), QSettings::IniFormat)
            .setValue(QStringLiteral("Preferences/ConfirmVeltranoShutdown"), false);
        QDir(home).mkpath(QStringLiteral("probe"));
        m_report = home + QStringLiteral("/probe/report.json");
        m_pause = home + QStringLiteral("/probe/pause");
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), home);
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/data"));
        environment.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/cache"));
        environment.insert(QStringLiteral("TMPDIR"), home);
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        environment.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(VELTRANO_NAVIGATOR_PROBE_LIBRARY));
        environment.insert(QStringLiteral("VELTRANO_NAVIGATOR_PROBE"), m_report);
        environment.insert(QStringLiteral("VELTRANO_NAVIGATOR_PROBE_PAUSE"), m_pause);
        environment.insert(QStringLiteral("VELTRANO_NAVIGATOR_PROBE_OBJECTS"),
                           QStringLiteral("CVeLayersComboBox,VeLayersListView"));
        m_program.setProcessEnvironment(environment);
        m_program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_program.setStandardOutputFile(QProcess::nullDevice());
        m_program.start(binaries + QStringLiteral("Veltrano"),
                        {QStringLiteral("--controller"),
                         QStringLiteral("QOR#%1:%2").arg(served.captured(1), served.captured(2))});
        if (!m_program.waitForStarted(30000))
            return QStringLiteral("the program did not start");

        const QStringList jobs{QStringLiteral("Jobs")};
        const QStringList logo{QStringLiteral("Jobs"), QStringLiteral("Logo")};
        if (!waitForReport([&](const QJsonObject& state) { return navigatorRow(state, jobs).contains("centre"); }))
            return QStringLiteral("the navigator showed no jobs");
        // A click makes "Jobs" current, the arrow key opens it; an early click
        // may come before the window takes it, so both are repeated.
        QElapsedTimer opening;
        opening.start();
        do {
            if (!click(navigatorRow(m_state, jobs).value("centre")) || !runTool(QStringLiteral("xdotool key Right")))
                return QStringLiteral("xdotool failed");
        } while (!waitForReport([&](const QJsonObject& state) { return navigatorRow(state, logo).contains("centre"); },
                                1000)
                 && opening.elapsed() < kWaitBoundMs);
        const auto drawn = [](const QJsonObject& state) {
            const QJsonArray editors = state.value("editors").toArray();
            return editors.size() == 1 && editors.at(0).toObject().value("selectable").toInt() > 0;
        };
        if (!click(navigatorRow(m_state, logo).value("centre")) || !waitForReport(drawn))
            return QStringLiteral("the editor did not draw the job");
        return QString();
    }

    // Checks the layer's row in the editor's "Layers" drop-down and closes it.
    QString showLayer(const QString& layer)
    {
        const auto object = [](const QJsonObject& state, const char* name) {
            return state.value("objects").toObject().value(QLatin1String(name)).toObject();
        };
        const auto row = [&](const QJsonObject& state) {
            for (const QJsonValue& entry : object(state, "VeLayersListView").value("rows").toArray())
                if (entry.toObject().value("text").toString().startsWith(layer) && entry.toObject().contains("centre"))
                    return entry.toObject();
            return QJsonObject();
        };
        const auto enabled = [&](const QJsonObject& state) {
            const QJsonObject combo = object(state, "CVeLayersComboBox");
            return combo.value("enabled").toBool() && combo.value("visible").toBool();
        };
        // The drop-down serves the active editor: a click on an empty corner
        // of the drawing makes it active.
        QElapsedTimer opening;
        opening.start();
        while (!waitForReport(enabled, 2000)) {
            const QJsonObject editor = m_state.value("editors").toArray().at(0).toObject();
            const QJsonArray topLeft = editor.value("topLeft").toArray();
            const QJsonArray size = editor.value("size").toArray();
            if (topLeft.size() != 2 || size.size() != 2 || opening.elapsed() > kWaitBoundMs)
                return QStringLiteral("the layers drop-down stayed disabled");
            if (!click(QJsonArray{topLeft.at(0).toInt() + size.at(0).toInt() - 30,
                                  topLeft.at(1).toInt() + size.at(1).toInt() - 30}))
                return QStringLiteral("xdotool failed");
        }
        do {
            if (!click(object(m_state, "CVeLayersComboBox").value("centre")))
                return QStringLiteral("xdotool failed");
        } while (!waitForReport([&](const QJsonObject& state) { return !row(state).isEmpty(); }, 2000)
                 && opening.elapsed() < kWaitBoundMs);
        if (!click(row(m_state).value("centre")) || !runTool(QStringLiteral("xdotool key space"))
            || !runTool(QStringLiteral("xdotool key Escape")))
            return QStringLiteral("the layer %1 could not be checked").arg(layer);
        return QString();
    }

    // The mouse leaves the program's windows, as a user's hand leaves it, and
    // the probe stops reporting.
    void leave()
    {
        runTool(QStringLiteral("xdotool mousemove 0 0"));
        QFile(m_pause).open(QIODevice::WriteOnly);
    }

    qint64 pid() const { return m_program.processId(); }
    bool running() const { return m_program.state() == QProcess::Running; }

private:
    bool waitForReport(const std::function<bool(const QJsonObject&)>& accepted, int milliseconds = kWaitBoundMs)
    {
        QElapsedTimer timer;
        timer.start();
        do {
            m_state = readReport(m_report);
            if (accepted(m_state))
                return true;
            m_program.waitForFinished(100);
        } while (timer.elapsed() < milliseconds && m_program.state() == QProcess::Running);
        return false;
    }

    QTemporaryDir m_home;
    QProcess m_simulator;
    QProcess m_program;
    QString m_report;
    QString m_pause;
    QJsonObject m_state;
};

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

// A live signal-stream layer turned on and off again and again, as a user
// does over a shift: the program `Veltrano` against the demo controller, the
// demo's job "Logo" drawn in the editor, the row "CommandedScannerPositionXYZ"
// of the editor's "Layers" drop-down checked, shown for a few seconds while the
// demo streams the channel (1,000 samples a second) and unchecked, 50 times.
// Reported: the program's resident and anonymous memory (VmRSS, RssAnon) after
// the first and after the last activation, side by side, and the growth
// between them (goal: a few MiB).
// Then the layer's CPU share: the program's CPU time over a window with the
// layer shown, less that over a window of the same length with it off just
// before, beside its floor: a plain Qt 3D window of the editor's size, in a
// process of its own started by the same run once the program has ended,
// drawing on demand the same number of points growing at the same rate (200
// new points every 200 ms, the layer's upload interval, into a buffer of the
// ring's size). Goal: at most twice the floor.
// Activations and their length: VELTRANO_LAYER_ACTIVATIONS (50),
// VELTRANO_LAYER_SHOWN_SECONDS (2); the CPU windows: VELTRANO_LAYER_CPU_SECONDS
// (10). Run under Xvfb:
//   xvfb-run -a -s "-screen 0 1280x1024x24 +extension GLX" build/bench/bench_LiveLayerActivations
#include "ChildCpuTime.h"
#include "DemoAndProgram.h"
#include "GLApplication.h"
#include "TestSupport/Qt3DCaptureWindow.h"

#include <Qt3DCore/QEntity>
#include <Qt3DExtras/QPerVertexColorMaterial>
#include <Qt3DRender/QAttribute>
#include <Qt3DRender/QBuffer>
#include <Qt3DRender/QCamera>
#include <Qt3DRender/QGeometry>
#include <Qt3DRender/QGeometryRenderer>
#include <Qt3DRender/QRenderSettings>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QVector3D>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <ctime>

#include <unistd.h>

namespace {

const QString kStreamLayer = QStringLiteral("CommandedScannerPositionXYZ");
constexpr int kSamplesPerSecond = 1000;
constexpr int kUploadIntervalMs = 200;
constexpr int kRingSamples = 1 << 20;
constexpr double kGoalGrowthMiB = 4.0;
constexpr double kGoalToFloor = 2.0;

int setting(const char* name, int fallback)
{
    return qEnvironmentVariableIsSet(name) ? qMax(1, qEnvironmentVariableIntValue(name)) : fallback;
}

struct SMemory
{
    double residentMiB = 0.0;
    double anonymousMiB = 0.0;
};

// VmRSS and RssAnon of /proc/<pid>/status.
SMemory memoryOf(qint64 pid)
{
    SMemory memory;
    QFile file(QStringLiteral("/proc/%1/status").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return memory;
    for (const QByteArray& line : file.readAll().split('\n')) {
        const auto kib = [&line] { return line.mid(line.indexOf(':') + 1).trimmed().split(' ').value(0).toDouble(); };
        if (line.startsWith("VmRSS:"))
            memory.residentMiB = kib() / 1024.0;
        else if (line.startsWith("RssAnon:"))
            memory.anonymousMiB = kib() / 1024.0;
    }
    return memory;
}

// Percent of one core the process used over the next `seconds`.
double cpuPercentOver(pid_t pid, int seconds)
{
    const double before = childCpuMilliseconds(pid);
    QElapsedTimer window;
    window.start();
    QThread::sleep(unsigned(seconds));
    const double used = childCpuMilliseconds(pid) - before;
    return before < 0 ? -1.0 : 100.0 * used / double(window.elapsed());
}

// The floor, in a process of its own: this program again, told by its
// environment the window's size, the points it starts with and the window.
constexpr const char* FloorChildVariable = "VELTRANO_BENCH_LAYER_FLOOR_FILE";

// Points along a figure like the demo's scanner path, inside the view.
QVector3D floorPoint(int sample)
{
    const double t = double(sample) / kSamplesPerSecond;
    return QVector3D(float(40.0 * std::sin(2.0 * t)), float(30.0 * std::sin(3.0 * t)), 0.0f);
}

void BM_LayerFloorChild(benchmark::State& state)
{
    Q_UNUSED(glApplication("bench_LiveLayerActivations"));
    const QSize size(setting("VELTRANO_BENCH_LAYER_FLOOR_WIDTH", 800), setting("VELTRANO_BENCH_LAYER_FLOOR_HEIGHT", 600));
    int points = setting("VELTRANO_BENCH_LAYER_FLOOR_POINTS", 1);
    const int seconds = setting("VELTRANO_LAYER_CPU_SECONDS", 10);
    double percent = -1.0;
    for (auto _ : state) {
        TestSupport::Qt3DCaptureWindow window(size);
        window.setClearColor(Qt::white);
        if (auto* settings = window.scene()->parentNode()->findChild<Qt3DRender::QRenderSettings*>(
                QString(), Qt::FindDirectChildrenOnly))
            settings->setRenderPolicy(Qt3DRender::QRenderSettings::OnDemand);
        window.camera()->lens()->setOrthographicProjection(-60.0f, 60.0f, -45.0f, 45.0f, 0.1f, 100.0f);
        QByteArray positions(kRingSamples * int(sizeof(QVector3D)), '\0');
        auto* stored = reinterpret_cast<QVector3D*>(positions.data());
        for (int i = 0; i < points; ++i)
            stored[i] = floorPoint(i);
        auto* entity = new Qt3DCore::QEntity(window.scene());
        auto* geometry = new Qt3DRender::QGeometry(entity);
        auto* buffer = new Qt3DRender::QBuffer(geometry);
        buffer->setUsage(Qt3DRender::QBuffer::DynamicDraw);
        buffer->setData(positions);
        geometry->addAttribute(new Qt3DRender::QAttribute(buffer, Qt3DRender::QAttribute::defaultPositionAttributeName(),
                                                          Qt3DRender::QAttribute::Float, 3, uint(kRingSamples)));
        auto* renderer = new Qt3DRender::QGeometryRenderer(entity);
        renderer->setPrimitiveType(Qt3DRender::QGeometryRenderer::Points);
        renderer->setGeometry(geometry);
        renderer->setVertexCount(points);
        entity->addComponent(renderer);
        entity->addComponent(new Qt3DExtras::QPerVertexColorMaterial(entity));
        if (window.capture(120000).isNull()) {
            state.SkipWithError("no floor frame");
            return;
        }
        // The points of each interval as one range, and the count drawn.
        QTimer timer;
        QObject::connect(&timer, &QTimer::timeout, [&] {
            constexpr int Step = kSamplesPerSecond * kUploadIntervalMs / 1000;
            if (points + Step > kRingSamples)
                return;
            QByteArray range(Step * int(sizeof(QVector3D)), Qt::Uninitialized);
            auto* added = reinterpret_cast<QVector3D*>(range.data());
            for (int i = 0; i < Step; ++i)
                added[i] = floorPoint(points + i);
            buffer->updateData(points * int(sizeof(QVector3D)), range);
            points += Step;
            renderer->setVertexCount(points);
        });
        timer.start(kUploadIntervalMs);
        const auto runFor = [](int milliseconds) {
            QEventLoop loop;
            QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
            loop.exec();
        };
        // A settling second, then the window.
        runFor(1000);
        timespec start{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &start);
        QElapsedTimer clock;
        clock.start();
        runFor(seconds * 1000);
        timespec end{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &end);
        const double usedMs = double(end.tv_sec - start.tv_sec) * 1000.0 + double(end.tv_nsec - start.tv_nsec) / 1e6;
        percent = 100.0 * usedMs / double(clock.elapsed());
        timer.stop();
    }
    QFile file(qEnvironmentVariable(FloorChildVariable));
    if (file.open(QIODevice::WriteOnly))
        file.write(QByteArray::number(percent));
}

const bool floorChildRegistered = [] {
    if (qEnvironmentVariableIsSet(FloorChildVariable))
        benchmark::RegisterBenchmark("BM_LayerFloorChild", BM_LayerFloorChild)->Iterations(1);
    return true;
}();

// The floor's CPU share from a child process; negative when it failed.
double floorInOwnProcess(const QSize& size, int points)
{
    QTemporaryDir folder;
    const QString result = folder.filePath(QStringLiteral("floor.txt"));
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(FloorChildVariable), result);
    environment.insert(QStringLiteral("VELTRANO_BENCH_LAYER_FLOOR_WIDTH"), QString::number(size.width()));
    environment.insert(QStringLiteral("VELTRANO_BENCH_LAYER_FLOOR_HEIGHT"), QString::number(size.height()));
    environment.insert(QStringLiteral("VELTRANO_BENCH_LAYER_FLOOR_POINTS"), QString::number(points));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), folder.filePath(QStringLiteral("cache")));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.setStandardOutputFile(QProcess::nullDevice());
    child.start(QStringLiteral("/proc/self/exe"), {QStringLiteral("--benchmark_filter=BM_LayerFloorChild")});
    if (!child.waitForFinished(600000) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0) {
        std::fprintf(stderr, "the floor's process failed: %s (exit code %d)\n", qPrintable(child.errorString()),
                     child.exitCode());
        return -1.0;
    }
    QFile file(result);
    return file.open(QIODevice::ReadOnly) ? file.readAll().toDouble() : -1.0;
}

void BM_LiveLayerActivations(benchmark::State& state)
{
    static int argc = 1;
    static char name[] = "bench_LiveLayerActivations";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* application = new QCoreApplication(argc, argv);
    Q_UNUSED(application);
    const int activations = setting("VELTRANO_LAYER_ACTIVATIONS", 50);
    const int shownSeconds = setting("VELTRANO_LAYER_SHOWN_SECONDS", 2);
    const int cpuSeconds = setting("VELTRANO_LAYER_CPU_SECONDS", 10);
    SMemory first;
    SMemory last;
    SMemory before;
    double largestResidentMiB = 0.0;
    QByteArray residentSeries;
    double offPercent = 0.0;
    double onPercent = 0.0;
    QSize editor;
    int pointsAtWindow = 0;
    for (auto _ : state) {
        DemoBench::DemoAndProgram run;
        QString failure = run.start();
        if (!failure.isEmpty()) {
            state.SkipWithError(failure.toStdString().c_str());
            return;
        }
        const pid_t pid = pid_t(run.pid());
        run.moveAway();
        QThread::sleep(2);
        before = memoryOf(pid);
        QElapsedTimer clock;
        clock.start();
        for (int activation = 1; activation <= activations; ++activation) {
            failure = run.setLayerShown(kStreamLayer, true);
            run.moveAway();
            if (failure.isEmpty()) {
                QThread::sleep(unsigned(shownSeconds));
                failure = run.setLayerShown(kStreamLayer, false);
            }
            if (!failure.isEmpty() || !run.running()) {
                const QString text = QStringLiteral("activation %1: %2")
                                         .arg(activation)
                                         .arg(failure.isEmpty() ? QStringLiteral("the program ended") : failure);
                state.SkipWithError(text.toStdString().c_str());
                return;
            }
            run.moveAway();
            // What the drop-down and the last frames set going ends first.
            QThread::sleep(1);
            const SMemory now = memoryOf(pid);
            largestResidentMiB = qMax(largestResidentMiB, now.residentMiB);
            if (activation == 1)
                first = now;
            last = now;
            residentSeries += QByteArray::number(now.residentMiB, 'f', 1) + ' ';
        }
        const double activationsSeconds = double(clock.elapsed()) / 1000.0;

        // The layer's cost: the window with it off, then with it on.
        offPercent = cpuPercentOver(pid, cpuSeconds);
        failure = run.setLayerShown(kStreamLayer, true);
        run.moveAway();
        if (!failure.isEmpty()) {
            state.SkipWithError(failure.toStdString().c_str());
            return;
        }
        editor = run.editorSize();
        QThread::sleep(2);
        pointsAtWindow = 2 * kSamplesPerSecond;
        onPercent = cpuPercentOver(pid, cpuSeconds);
        if (!run.running() || offPercent < 0 || onPercent < 0) {
            state.SkipWithError("the program ended during the window");
            return;
        }
        state.SetIterationTime(activationsSeconds);
    }
    // The floor after the program has gone, so that nothing runs beside it.
    const double floorPercent = floorInOwnProcess(editor.isValid() ? editor : QSize(800, 600), pointsAtWindow);
    if (floorPercent <= 0.0) {
        state.SkipWithError("no floor");
        return;
    }
    const double layerPercent = onPercent - offPercent;
    std::printf("memory before the first activation:  resident %7.1f MiB, anonymous %7.1f MiB\n", before.residentMiB,
                before.anonymousMiB);
    std::printf("after activation 1 / %d:  resident %7.1f / %7.1f MiB, anonymous %7.1f / %7.1f MiB, growth %+.1f / "
                "%+.1f MiB\n",
                activations, first.residentMiB, last.residentMiB, first.anonymousMiB, last.anonymousMiB,
                last.residentMiB - first.residentMiB, last.anonymousMiB - first.anonymousMiB);
    std::printf("resident after each activation (MiB): %s\n", residentSeries.constData());
    std::printf("layer shown: program %.1f %% of a core, off %.1f %%, layer %.1f %%; floor %.1f %% (%.2fx)\n",
                onPercent, offPercent, layerPercent, floorPercent, layerPercent / floorPercent);
    state.counters["activations"] = activations;
    state.counters["rss_first_MiB"] = first.residentMiB;
    state.counters["rss_last_MiB"] = last.residentMiB;
    state.counters["rss_largest_MiB"] = largestResidentMiB;
    state.counters["anon_first_MiB"] = first.anonymousMiB;
    state.counters["anon_last_MiB"] = last.anonymousMiB;
    state.counters["rss_growth_MiB"] = last.residentMiB - first.residentMiB;
    state.counters["anon_growth_MiB"] = last.anonymousMiB - first.anonymousMiB;
    state.counters["goal_growth_MiB"] = kGoalGrowthMiB;
    state.counters["cpu_off_percent"] = offPercent;
    state.counters["cpu_on_percent"] = onPercent;
    state.counters["layer_percent"] = layerPercent;
    state.counters["floor_percent"] = floorPercent;
    state.counters["layer_to_floor"] = layerPercent / floorPercent;
    state.counters["goal_layer_to_floor"] = kGoalToFloor;
    state.counters["cores"] = double(sysconf(_SC_NPROCESSORS_ONLN));
    double load[1] = {0.0};
    if (getloadavg(load, 1) == 1)
        state.counters["load_1min"] = load[0];
}
BENCHMARK(BM_LiveLayerActivations)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);

} // namespace

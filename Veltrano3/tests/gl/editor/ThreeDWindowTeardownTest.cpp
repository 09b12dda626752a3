// The program's 3D windows (the vector editor's and a chart's) destroyed at
// every moment of their life, over and over, on two cores shared with a CPU
// hog: before their engine starts, as it starts, during the first frames,
// while frames render and at SIGTERM. None may abort the program or leave its
// renderer's OpenGL resources behind.
#include "Veltrano3/editor/VectorEditorViewWidget.h"
#include "Veltrano3/editor/VectorEditorWindow.h"
#include "Veltrano3/startup/TerminationSignalWatcher.h"

#include "support/StartupScenario.h"

#include "QorWidgets/charts/ChartPlotWidget.h"
#include "QorWidgets/charts/ChartWidget.h"

#include <Qt3DRender/QRenderSettings>

#include <QAtomicInt>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QPointer>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include <sched.h>
#include <signal.h>
#include <unistd.h>

namespace {

QAtomicInt g_TeardownReleaseWarnings;
QtMessageHandler g_TeardownPreviousHandler = nullptr;

// Qt 3D says so when a renderer ends without freeing its context, buffers,
// shaders and vertex arrays.
void countTeardownReleaseWarnings(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (message.contains(QLatin1String("OpenGL resources will not be destroyed"))
        || message.contains(QLatin1String("Cannot make QOpenGLContext current")))
        g_TeardownReleaseWarnings.fetchAndAddOrdered(1);
    if (g_TeardownPreviousHandler)
        g_TeardownPreviousHandler(type, context, message);
}

// Pins this thread (and the threads it starts from now on: the render
// threads) to two of the process's cores; their list for stress-ng.
QString pinToTwoOfOurCores()
{
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof(allowed), &allowed) != 0)
        return QString();
    QList<int> cores;
    for (int core = 0; core < CPU_SETSIZE; ++core)
        if (CPU_ISSET(core, &allowed))
            cores << core;
    if (cores.size() > 2) {
        // Side by side test programs spread over the cores.
        const int first = int(getpid()) % cores.size();
        cores = {cores.at(first), cores.at((first + 1) % cores.size())};
    }
    cpu_set_t chosen;
    CPU_ZERO(&chosen);
    QStringList names;
    for (int core : cores) {
        CPU_SET(core, &chosen);
        names << QString::number(core);
    }
    if (sched_setaffinity(0, sizeof(chosen), &chosen) != 0)
        return QString();
    return names.join(QLatin1Char(','));
}

enum class TeardownMoment { BeforeTheEngineStarts, AsTheEngineStarts, DuringTheFirstFrames, WhileFramesRender, AtSigterm };

struct TeardownWindowKind
{
    const char* name;
    // The widget around the window, and its 3D window.
    std::function<std::pair<QWidget*, CGeneric3DWindow*>()> make;
};

std::pair<QWidget*, CGeneric3DWindow*> makeTornDownEditor()
{
    auto* view = new CVectorEditorViewWidget();
    return {view, view->window3D()};
}

std::pair<QWidget*, CGeneric3DWindow*> makeTornDownChart()
{
    auto* chart = new CChartWidget();
    return {chart, chart->plotWidget()};
}

} // namespace

STARTUP_SCENARIO(ThreeDWindowsDestroyedAtEveryMomentBesideACpuHog)
{
    const QString cores = pinToTwoOfOurCores();
    ASSERT_FALSE(cores.isEmpty());
    const QString stressNg = QStandardPaths::findExecutable(QStringLiteral("stress-ng"));
    ASSERT_FALSE(stressNg.isEmpty()) << "stress-ng comes with scripts/install-deps.sh";
    QProcess hog;
    hog.start(stressNg, {"--cpu", "2", "--taskset", cores, "--timeout", "120s", "--quiet"});
    ASSERT_TRUE(hog.waitForStarted(10000));

    // The program has a context of its own current on this thread, and a
    // renderer that left its resources behind aborts it as it is deleted.
    QOffscreenSurface surface;
    surface.setFormat(QSurfaceFormat::defaultFormat());
    surface.create();
    QOpenGLContext context;
    context.setFormat(QSurfaceFormat::defaultFormat());
    ASSERT_TRUE(context.create());

    g_TeardownPreviousHandler = qInstallMessageHandler(countTeardownReleaseWarnings);
    CTerminationSignalWatcher termination;
    QRandomGenerator random{quint32(getpid())};
    const TeardownWindowKind windowKinds[] = {{"editor", makeTornDownEditor}, {"chart", makeTornDownChart}};
    const TeardownMoment moments[] = {TeardownMoment::BeforeTheEngineStarts, TeardownMoment::AsTheEngineStarts, TeardownMoment::DuringTheFirstFrames,
                              TeardownMoment::WhileFramesRender, TeardownMoment::AtSigterm};
    for (int round = 0; round < 4; ++round) {
        for (const TeardownWindowKind& kind : windowKinds) {
            for (TeardownMoment moment : moments) {
                SCOPED_TRACE(testing::Message() << "round " << round << ", " << kind.name << ", moment " << int(moment));
                const auto made = kind.make();
                QPointer<QWidget> widget = made.first;
                CGeneric3DWindow* window = made.second;
                const auto destroy = [&] {
                    context.makeCurrent(&surface);
                    delete widget.data();
                };
                if (moment == TeardownMoment::WhileFramesRender || moment == TeardownMoment::AtSigterm)
                    window->renderSettings()->setRenderPolicy(Qt3DRender::QRenderSettings::Always);
                widget->resize(240, 180);
                widget->show();
                switch (moment) {
                case TeardownMoment::BeforeTheEngineStarts:
                    destroy();
                    break;
                case TeardownMoment::AsTheEngineStarts:
                    // Posted after the engine's start: runs right after it.
                    QMetaObject::invokeMethod(widget, destroy, Qt::QueuedConnection);
                    break;
                case TeardownMoment::DuringTheFirstFrames:
                    ASSERT_TRUE(QTest::qWaitForWindowExposed(window, 30000));
                    QTest::qWait(int(random.bounded(30)));
                    destroy();
                    break;
                case TeardownMoment::WhileFramesRender:
                    ASSERT_TRUE(QTest::qWaitForWindowExposed(window, 30000));
                    QTest::qWait(50 + int(random.bounded(100)));
                    destroy();
                    break;
                case TeardownMoment::AtSigterm: {
                    const auto connection = QObject::connect(&termination, &CTerminationSignalWatcher::terminationRequested,
                                                             widget, destroy);
                    ASSERT_TRUE(QTest::qWaitForWindowExposed(window, 30000));
                    QTest::qWait(int(random.bounded(100)));
                    ::kill(getpid(), SIGTERM);
                    EXPECT_TRUE(QTest::qWaitFor([&] { return widget.isNull(); }, 30000));
                    QObject::disconnect(connection);
                    break;
                }
                }
                EXPECT_TRUE(QTest::qWaitFor([&] { return widget.isNull(); }, 30000));
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                EXPECT_EQ(0, g_TeardownReleaseWarnings.loadAcquire());
            }
        }
    }
    qInstallMessageHandler(g_TeardownPreviousHandler);
    context.doneCurrent();
    hog.kill();
    hog.waitForFinished();
}

TEST(ThreeDWindowTeardown, EditorsAndChartsDestroyedAtEveryMomentBesideACpuHogEndCleanly)
{
    QTemporaryDir home;
    const auto result = StartupScenario::run("ThreeDWindowsDestroyedAtEveryMomentBesideACpuHog", home.path());
    ASSERT_TRUE(result.finished) << result.output.toStdString();
    EXPECT_EQ(result.exitCode, 0) << result.output.toStdString();
}

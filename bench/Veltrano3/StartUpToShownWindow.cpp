// Time from the first start-up step to the main window on the screen, after
// the program entry's OpenGL probe as in the program.
// The lifetime manager starts once per process: one iteration. Run under
// Xvfb (xcb); HOME and the XDG folders point into a temporary folder.
#include "ProgramEnvironment.h"
#include "Veltrano3/mainwindow/MainWindow.h"
#include "Veltrano3/shell/VeltranoLifetimeManager.h"
#include "Veltrano3/startup/OpenGLCheck.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>

#include <benchmark/benchmark.h>

namespace {

void BM_InitPrepareToMainWindowShown(benchmark::State& state)
{
    QTemporaryDir home;
    prepareProgramEnvironment(home, "xcb");
    static int argc = 1;
    static char name[] = "bench_StartUpToShownWindow";
    static char* argv[] = {name, nullptr};
    QApplication application(argc, argv);
    nameProgram();
    CVeltranoLifetimeManager* manager = CVeltranoLifetimeManager::instance();
    // The message databases the build puts beside the program.
    manager->setResourceFolders(QCoreApplication::applicationDirPath() + QStringLiteral("/../bin/Messages"),
                                home.path() + QStringLiteral("/Translations"));
    // The program entry probes the driver before the lifetime manager starts.
    probeOpenGLVersion();
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        manager->initPrepare();
        manager->showGUI();
        CMainWindow* window = manager->getMainWindow();
        if (!window || !QTest::qWaitForWindowExposed(window)) {
            state.SkipWithError("the main window was not shown");
            break;
        }
        state.SetIterationTime(timer.nsecsElapsed() / 1e9);
        state.counters["shown_ms"] = double(timer.nsecsElapsed()) / 1e6;
    }
    state.counters["goal_ms"] = 500;
    manager->initComplete();
    manager->process_mainWindowDestroying(manager->getMainWindow());
    delete manager;
}

} // namespace

BENCHMARK(BM_InitPrepareToMainWindowShown)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

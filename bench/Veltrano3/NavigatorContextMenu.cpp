// The navigator's context menu of a controller whose tree holds 10,000 nodes:
// the time from the right click until the menu is up (its entries brought
// up to date and the menu built). The menu is closed as soon as it shows;
// the time spent open is not counted.
#include "ProgramWithController.h"
#include "Veltrano3/shell/ContextManager.h"

#include <QElapsedTimer>
#include <QMenu>
#include <QTimer>

#include <benchmark/benchmark.h>


namespace {

const int NodeCount = 10000;

// The program started once per process with one simulated controller, its
// window shown and the navigator the active view.
struct CProgram : CProgramWithController
{
    CProgram() : CProgramWithController(fill)
    {
        if (!controller)
            return;
        manager->getMainWindow()->show();
        CContextManager* contexts = CVeltranoLifetimeManager::getContextManager();
        contexts->setViewContext(manager->getMainWindow()->getNavigatorView());
        contexts->setControllerContext(controller);
    }
    static void fill(QorSim::CSimulator&, QorSim::CDefaultCommands&, QorSim::CNodeTree& tree)
    {
        tree.addBulkVariables(NodeCount);
    }
};

CProgram& program()
{
    static CProgram instance;
    return instance;
}

void BM_NavigatorMenuOfALargeController(benchmark::State& state)
{
    CProgram& p = program();
    if (!p.controller) {
        state.SkipWithError("no simulated controller");
        return;
    }
    QWidget* navigator = p.manager->getMainWindow()->getNavigatorView();
    QElapsedTimer timer;
    qint64 shownAfter = 0;
    // Polls once the menu's own event loop runs: the menu is up.
    QTimer closer;
    closer.setInterval(0);
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (QWidget* menu = QApplication::activePopupWidget()) {
            shownAfter = timer.nsecsElapsed();
            menu->close();
        }
    });
    closer.start();
    for (auto _ : state) {
        shownAfter = 0;
        timer.start();
        p.manager->showContextMenuForNavigator(navigator, p.controller, QPoint(50, 50));
        if (shownAfter == 0) {
            state.SkipWithError("no menu was shown");
            break;
        }
        state.SetIterationTime(double(shownAfter) / 1e9);
    }
}

} // namespace

BENCHMARK(BM_NavigatorMenuOfALargeController)->UseManualTime()->Unit(benchmark::kMillisecond);

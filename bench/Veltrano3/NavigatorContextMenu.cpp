// The navigator's context menu of a controller whose tree holds 10,000 nodes:
// the time from the right click until the menu is up (its entries brought
// up to date and the menu built). The menu is closed as soon as it shows;
// the time spent open is not counted.
#include "ProgramEnvironment.h"
#include "QorSim/DefaultCommands.h"
#include "QorSim/LoopbackAddress.h"
#include "QorSim/NodeTree.h"
#include "QorSim/Simulator.h"
#include "TLV_CAL/controllers/AbstractSystemController.h"
#include "TLV_CAL/controllers/SystemControllerList.h"
#include "Veltrano3/mainwindow/MainWindow.h"
#include "Veltrano3/shell/ContextManager.h"
#include "Veltrano3/shell/VeltranoLifetimeManager.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

const int NodeCount = 10000;

// The program started once per process with one simulated controller.
struct CProgram
{
    CProgram() : simulator(options())
    {
        prepareProgramEnvironment(home, "offscreen");
        static int argc = 1;
        static char name[] = "bench_NavigatorContextMenu";
        static char* argv[] = {name, nullptr};
        application = std::make_unique<QApplication>(argc, argv);
        nameProgram();

        QorSim::installDefaultCommands(simulator);
        std::shared_ptr<QorSim::CNodeTreeCommands> nodes = QorSim::installNodeTreeCommands(simulator);
        nodes->tree().addBulkVariables(NodeCount);
        if (!simulator.start())
            return;

        manager = CVeltranoLifetimeManager::instance();
        manager->initPrepare();
        manager->getMainWindow()->show();
        TLV_CAL::CSystemControllerList* list = CVeltranoLifetimeManager::getSystemControllerList();
        list->add(QStringLiteral("QOR#%1:%2")
                      .arg(QString::fromStdString(simulator.address()))
                      .arg(simulator.discoveryPort()));
        controller = list->last();
        controller->connectDevice(false);
        if (!QTest::qWaitFor(
                [this] {
                    return controller->getConnectionState() == TLV_CAL::Connected
                           && controller->createNodeTreeIsFinished();
                },
                60000)) {
            controller = nullptr;
            return;
        }
        CContextManager* contexts = CVeltranoLifetimeManager::getContextManager();
        contexts->setViewContext(manager->getMainWindow()->getNavigatorView());
        contexts->setControllerContext(controller);
    }
    ~CProgram()
    {
        if (manager)
            manager->process_mainWindowDestroying(manager->getMainWindow());
    }
    static QorSim::CSimulatorOptions options()
    {
        QorSim::CSimulatorOptions options;
        options.address = QorSim::uniqueLoopbackAddress();
        options.discoveryPort = 0;
        options.remoteControlPort = 0;
        return options;
    }

    QTemporaryDir home;
    std::unique_ptr<QApplication> application;
    QorSim::CSimulator simulator;
    CVeltranoLifetimeManager* manager = nullptr;
    TLV_CAL::CAbstractSystemController* controller = nullptr;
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

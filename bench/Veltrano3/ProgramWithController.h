/*
 * The constructor does the whole start-up in a fixed order: environment, application, simulator
 * with the caller's content, lifetime manager, and last the connection, for which it waits.
 * Failures are not thrown but leave the controller pointer null, so users must test it before
 * anything else. The destructor shuts the program down through its main window while the
 * application and the simulator still exist.
 */
#pragma once
// The program started once per process in a home folder of its own, with one
// simulated controller in its controller list, connected and mirrored.
#include "../TLV_CAL/BenchApplication.h"
#include "ProgramEnvironment.h"
#include "QorSim/DefaultCommands.h"
#include "QorSim/NodeTree.h"
#include "QorSim/Simulator.h"
#include "TLV_CAL/controllers/AbstractSystemController.h"
#include "TLV_CAL/controllers/SystemControllerList.h"
#include "Veltrano3/mainwindow/MainWindow.h"
#include "Veltrano3/shell/VeltranoLifetimeManager.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

struct CProgramWithController
{
    // Prepares the simulator before it starts.
    using Fill = std::function<void(QorSim::CSimulator&, QorSim::CDefaultCommands&, QorSim::CNodeTree&)>;

    explicit CProgramWithController(const Fill& fill) : simulator(BenchSupport::CBenchController::options())
    {
        prepareProgramEnvironment(home, "offscreen");
        static int argc = 1;
        static char name[] = "bench_Veltrano3";
        static char* argv[] = {name, nullptr};
        application = std::make_unique<QApplication>(argc, argv);
        nameProgram();

        QorSim::CDefaultCommands commands = QorSim::installDefaultCommands(simulator);
        std::shared_ptr<QorSim::CNodeTreeCommands> nodes = QorSim::installNodeTreeCommands(simulator);
        QorSim::installNodeSetCommands(simulator);
        fill(simulator, commands, nodes->tree());
        // On failure both pointers stay null, and the destructor then has nothing to shut down.
        if (!simulator.start())
            return;

        manager = CVeltranoLifetimeManager::instance();
        manager->initPrepare();
        TLV_CAL::CSystemControllerList* list = CVeltranoLifetimeManager::getSystemControllerList();
        list->add(QStringLiteral("QOR#%1:%2")
                      .arg(QString::fromStdString(simulator.address()))
                      .arg(simulator.discoveryPort()));
        controller = list->last();
        controller->connectDevice(false);
        // Waits up to 60 seconds while processing events, which the connection needs to make
        // progress. On a timeout only this pointer is cleared; the controller stays in the list.
        if (!QTest::qWaitFor(
                [this] {
                    return controller->getConnectionState() == TLV_CAL::Connected
                           && controller->createNodeTreeIsFinished();
                },
                60000))
            controller = nullptr;
    }
    ~CProgramWithController()
    {
        if (manager)
            manager->process_mainWindowDestroying(manager->getMainWindow());
    }

    // Members are destroyed in reverse order: the simulator first, then the application, and the
    // home folder last, so the folder is there as long as anything may use it.
    QTemporaryDir home;
    std::unique_ptr<QApplication> application;
    QorSim::CSimulator simulator;
    CVeltranoLifetimeManager* manager = nullptr;
    // Null when it did not connect.
    TLV_CAL::CAbstractSystemController* controller = nullptr;
};

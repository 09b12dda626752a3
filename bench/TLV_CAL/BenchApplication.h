#pragma once
// What the benchmarks against a simulated controller share: one application
// object for the process, an event loop that runs until a condition holds, and
// a started simulator with a controller list holding its controller.
#include "QorSim/DefaultCommands.h"
#include "QorSim/LoopbackAddress.h"
#include "QorSim/NodeSetCommands.h"
#include "QorSim/NodeTree.h"
#include "QorSim/Simulator.h"
#include "TLV_CAL/controllers/SystemControllerList.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <functional>
#include <memory>

namespace BenchSupport {

inline QCoreApplication* application()
{
    static int argc = 1;
    static char name[] = "bench_TLV_CAL";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* instance = new QCoreApplication(argc, argv);
    return instance;
}

// Runs the event loop until `done`; false after 30 s.
inline bool runUntil(const std::function<bool()>& done)
{
    QEventLoop loop;
    QTimer poll;
    QElapsedTimer clock;
    clock.start();
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done() || clock.elapsed() > 30000)
            loop.quit();
    });
    poll.start(1);
    loop.exec();
    return done();
}

// A simulator on a loopback address of its own serving the node fixture and
// what `fill` adds to it, and a controller list holding its controller.
struct CBenchController
{
    explicit CBenchController(const std::function<void(QorSim::CNodeTree&)>& fill = {})
        : simulator(options())
    {
        QorSim::installDefaultCommands(simulator);
        nodes = QorSim::installNodeTreeCommands(simulator);
        QorSim::installNodeSetCommands(simulator);
        if (fill)
            fill(nodes->tree());
        started = simulator.start();
        if (!started)
            return;
        list.add(QStringLiteral("QOR#%1:%2")
                     .arg(QString::fromStdString(simulator.address()))
                     .arg(simulator.discoveryPort()));
        controller = list.size() > 0 ? list.last() : nullptr;
    }
    static QorSim::CSimulatorOptions options()
    {
        QorSim::CSimulatorOptions options;
        options.address = QorSim::uniqueLoopbackAddress();
        options.discoveryPort = 0;
        options.remoteControlPort = 0;
        return options;
    }

    QorSim::CSimulator simulator;
    std::shared_ptr<QorSim::CNodeTreeCommands> nodes;
    bool started = false;
    TLV_CAL::CSystemControllerList list;
    TLV_CAL::CAbstractSystemController* controller = nullptr;
};

} // namespace BenchSupport

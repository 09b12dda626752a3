/*
 * Gives each benchmark one lazily made application and a simulated controller filled with numbered
 * variables. A benchmark calls application() first, then Session::start, and goes on only if that
 * returns true. The handle and the node commands then serve to bind widgets and to send changes,
 * and bulkPath names the variables by index. The session's destructor ends the connection.
 */
#pragma once
// What the QorWidgets benchmarks share: the offscreen application and a
// simulator session with a controller connected through Kovlink.
#include "QorSim/DefaultCommands.h"
#include "QorSim/LoopbackAddress.h"
#include "QorSim/NodeTree.h"
#include "QorSim/Simulator.h"
#include "TLV_Kovlink/api/Kovlink.h"

#include <QApplication>
#include <QString>

#include <memory>

namespace QorWidgetsBench {

inline QApplication* application()
{
    static int argc = 1;
    static char name[] = "bench_QorWidgets";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication* instance = new QApplication(argc, argv);
    return instance;
}

struct Session
{
    std::unique_ptr<QorSim::CSimulator> simulator;
    std::shared_ptr<QorSim::CNodeTreeCommands> nodes;
    HController ctrl = -1;

    bool start(int variables)
    {
        QorSim::CSimulatorOptions options;
        options.address = QorSim::uniqueLoopbackAddress();
        options.discoveryPort = 0;
        options.remoteControlPort = 0;
        simulator = std::make_unique<QorSim::CSimulator>(options);
        auto tree = std::make_shared<QorSim::CNodeTree>();
        tree->loadFixture();
        tree->addBulkVariables(variables);
        if (!simulator->start())
            return false;
        QorSim::installDefaultCommands(*simulator);
        nodes = QorSim::installNodeTreeCommands(*simulator, tree);
        ctrl = DetectRemoteController(simulator->address().c_str(), simulator->discoveryPort());
        // Success needs both a positive handle and a cache call that returns 0. After a failure
        // the destructor still cleans up whatever was reached.
        return ctrl > 0 && EnableVariableCache(ctrl) == 0;
    }
    ~Session()
    {
        // The flood stops before the disconnect, and both happen while the simulator still exists,
        // since members are destroyed after this body.
        if (nodes)
            nodes->stopFlood();
        if (ctrl > 0)
            DisconnectController(ctrl);
    }
};

inline QString bulkPath(int i)
{
    // Index 123 gives usr.bulk.G1.V123: a hundred variables per group.
    return QStringLiteral("usr.bulk.G%1.V%2").arg(i / 100).arg(i);
}

} // namespace QorWidgetsBench

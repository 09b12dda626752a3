// The status bar shows the context controller's CPU load and firmware memory
// also when the controller was connected before it became the context, as the
// navigator makes it once the connection is up: the values it told while
// nobody listened are not lost.
#include "support/BridgeFixture.h"
#include "support/ControllerFixture.h"
#include "support/PluginHome.h"
#include "support/StartupScenario.h"

#include "QorSim/NodeTree.h"
#include "TLV_CAL/controllers/AbstractSystemController.h"
#include "TLV_CAL/controllers/SystemControllerList.h"
#include "Veltrano3/mainwindow/MainWindow.h"
#include "Veltrano3/shell/ContextManager.h"
#include "Veltrano3/shell/VeltranoLifetimeManager.h"

#include <QLabel>
#include <QProgressBar>
#include <QSignalSpy>
#include <QStatusBar>

#include <gtest/gtest.h>

namespace StatusBarMonitorsTesting {

using Manager = CVeltranoLifetimeManager;
using TLV_CAL_Tests::waitUntil;

// The value beside the caption "Firmware memory usage:".
QString firmwareMemoryText(CMainWindow* window)
{
    for (QLabel* caption : window->statusBar()->findChildren<QLabel*>())
        if (caption->text() == QLatin1String("Firmware memory usage:"))
            for (QLabel* label : caption->parentWidget()->findChildren<QLabel*>())
                if (label != caption)
                    return label->text();
    return QStringLiteral("(no field)");
}

} // namespace StatusBarMonitorsTesting

STARTUP_SCENARIO(StatusBarMonitorsOfALateContext)
{
    using namespace StatusBarMonitorsTesting;
    TLV_CAL_Tests::CSimulatedController sim;
    sim.nodes->tree().loadControllerFixture();
    ASSERT_TRUE(sim.simulator.start()) << sim.simulator.errorText();

    Manager* manager = Manager::instance();
    manager->initPrepare();
    CMainWindow* window = manager->getMainWindow();
    ASSERT_TRUE(window);
    CContextManager* contexts = Manager::getContextManager();
    // Only the test chooses the context controller, not the navigator's rows.
    ASSERT_TRUE(window->getNavigatorView());
    QObject::disconnect(window->getNavigatorView(), nullptr, contexts, nullptr);
    auto* bar = window->statusBar()->findChild<QProgressBar*>();
    ASSERT_TRUE(bar);

    TLV_CAL::CSystemControllerList* list = Manager::getSystemControllerList();
    list->add(sim.identifier());
    TLV_CAL::CAbstractSystemController* controller = list->at(list->indexOf(sim.identifier()));
    ASSERT_TRUE(controller);
    ASSERT_TRUE(TLV_CAL_Tests::connectWithTree(controller));
    contexts->setControllerContext(nullptr);

    // The controller tells new values while it is not the context.
    QSignalSpy loads(controller, &TLV_CAL::CAbstractSystemController::cpuLoadChanged);
    QSignalSpy memories(controller, &TLV_CAL::CAbstractSystemController::memoryUsageChanged);
    sim.nodes->tree().setValue("stat.cpu.load", QorSim::CSimValue::int32(33));
    sim.nodes->notifyModified("stat.cpu.load");
    sim.nodes->tree().setValue("stat.memory.fw", QorSim::CSimValue::real32(14.0f));
    sim.nodes->notifyModified("stat.memory.fw");
    ASSERT_TRUE(waitUntil([&] { return !loads.isEmpty() && !memories.isEmpty(); }));
    EXPECT_NE(bar->value(), 33);

    contexts->setControllerContext(controller);
    EXPECT_EQ(bar->value(), 33);
    EXPECT_FALSE(bar->isHidden());
    EXPECT_EQ(firmwareMemoryText(window).toStdString(), "14.0 MB");

    StartupScenario::shutDown();
}

TEST(StatusBarMonitors, ALateContextControllerShowsItsCpuLoadAndFirmwareMemory)
{
    PluginHome home;
    const StartupScenario::Result result = home.run("StatusBarMonitorsOfALateContext");
    EXPECT_EQ(result.exitCode, 0) << result.output.toStdString();
}

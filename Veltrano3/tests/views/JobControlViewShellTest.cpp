// The job-control view inside the program: the controller list, the context
// manager and the options of the lifetime manager. Runs in a child process.
#include "ViewTestSupport.h"
#include "support/StartupScenario.h"

#include "TLV_CAL/controllers/SystemControllerList.h"
#include "TLV_CAL/nodes/AbstractNode.h"
#include "TLV_Common/options/BooleanOption.h"
#include "Veltrano3/shell/ContextManager.h"
#include "Veltrano3/shell/VeltranoLifetimeManager.h"
#include "Veltrano3/shell/VeltranoOptions.h"
#include "Veltrano3/views/JobControlViewWidget.h"
#include "TestSupport/WaitBounds.h"

#include <QLabel>
#include <QMimeData>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using Manager = CVeltranoLifetimeManager;

// The singletons reached through Manager are shared by the whole process, so their state is set up
// step by step here: first the two controllers, then the option, and the view last.
STARTUP_SCENARIO(JobControlViewInTheProgram)
{
    TLV_CAL_Tests::CSimulatedController sim;
    ASSERT_TRUE(sim.simulator.start()) << sim.simulator.errorText();
    Manager::instance()->initPrepare();
    TLV_CAL::CSystemControllerList* list = Manager::getSystemControllerList();
    list->add(sim.identifier());
    // This second controller is not connected; it just gives the view a different one to switch to
    // and from.
    list->add(QStringLiteral("QOR#10.0.0.9:1610"));
    TLV_CAL::CAbstractSystemController* live = list->at(list->indexOf(sim.identifier()));
    TLV_CAL::CAbstractSystemController* other = list->at(list->indexOf(QStringLiteral("QOR#10.0.0.9:1610")));
    ASSERT_TRUE(live && other);
    live->connectDevice(false);
    ASSERT_TRUE(TLV_CAL_Tests::waitUntil([live] { return live->getConnectionState() == TLV_CAL::Connected; },
        TestSupport::WaitBoundMs));
    // Being connected is not enough: the node "usr" is fetched and dereferenced further down, so
    // the node tree has to be complete first.
    ASSERT_TRUE(TLV_CAL_Tests::waitUntil([live] { return live->createNodeTreeIsFinished(); },
        TestSupport::WaitBoundMs));

    TLV_Common::CBooleanOption* durations = Manager::getOptions()->getGUIEnhancedLastJobDuration();
    // Off before the view exists, so that setting true later is a real change the open view has to
    // react to.
    durations->setValue(false);
    auto view = std::make_unique<CJobControlViewWidget>();
    view->onControllerContextChanged(live, nullptr);
    ASSERT_EQ(view->getViewedController(), live);
    auto* lastDuration = view->findChild<QLabel*>(QStringLiteral("lab_duration1"));
    EXPECT_TRUE(lastDuration->isHidden());
    durations->setValue(true);
    EXPECT_FALSE(lastDuration->isHidden()) << "switched on while connected: shown at once";

    // A drop names the controller through the program's list.
    view->setViewedController(other);
    // The view was moved to the other controller just before, so ending on the live one proves
    // that the drop switched it.
    std::unique_ptr<QMimeData> data(live->getNode(QStringLiteral("usr"))->getNodeInfoMimeData());
    EXPECT_TRUE(view->viewDroppedController(data.get()));
    EXPECT_EQ(view->getViewedController(), live);

    // Unlocking shows the context controller at once.
    Manager::getContextManager()->setControllerContext(other);
    view->setViewLocked(true);
    view->setViewedController(live);
    // While locked, the view shows the live controller although the context is the other one;
    // unlocking has to resolve that difference without a new context change.
    view->setViewLocked(false);
    EXPECT_EQ(view->getViewedController(), other);

    // A disconnect reaches the view through the program's controller list.
    view->setViewedController(live);
    live->disconnectDevice();
    ASSERT_TRUE(TLV_CAL_Tests::waitUntil([live] { return live->getConnectionState() == TLV_CAL::Disconnected; },
        TestSupport::WaitBoundMs));
    EXPECT_EQ(view->getViewedController(), nullptr);
    EXPECT_EQ(view->getDesiredControllerId(), live->getFriendlyHardwareId());
    view.reset();
}

TEST(JobControlViewShellTest, FollowsTheProgramsListContextAndOptions)
{
    QTemporaryDir home;
    // The name has to match the one given to STARTUP_SCENARIO above. A failed check inside the
    // scenario shows up here as a non-zero exit code, with the child's output as the message.
    const auto result = StartupScenario::run("JobControlViewInTheProgram", home.path());
    ASSERT_EQ(result.exitCode, 0) << result.output.toStdString();
}

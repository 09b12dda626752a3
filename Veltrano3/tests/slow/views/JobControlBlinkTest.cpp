// The logo's blink period in real time.
#include "support/BridgeFixture.h"
#include "support/ControllerFixture.h"

#include "QorSim/NodeTree.h"
#include "QorSim/SessionCommands.h"
#include "TLV_CAL/controllers/AbstractSystemController.h"
#include "TLV_CAL/controllers/PLCState.h"
#include "TestSupport/WaitBounds.h"
#include "Veltrano3/views/JobControlViewWidget.h"

#include <QElapsedTimer>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

class JobControlBlinkTest : public TLV_CAL_Tests::CControllerTest
{
};

TEST_F(JobControlBlinkTest, LogoAlternatesEveryHalfSecondWhileAJobIsActive)
{
    sim.commands.session->setPlcState(0x20, 0x20);
    TLV_CAL::CAbstractSystemController* controller = addController();
    ASSERT_TRUE(controller && connectThreaded(controller));
    ASSERT_TRUE(TLV_CAL_Tests::waitUntil([controller] {
        return controller->getPLCState() && controller->getPLCState()->isJobActive();
    }));
    CJobControlViewWidget view;
    QElapsedTimer clock;
    QList<qint64> times;
    QObject::connect(&view, &CJobControlViewWidget::pixmapChanged, [&] { times << clock.elapsed(); });
    clock.start();
    view.onControllerContextChanged(controller, nullptr);
    ASSERT_TRUE(TLV_CAL_Tests::waitUntil([&] { return times.size() >= 7; }, TestSupport::WaitBoundMs));
    // The mean of four periods: a busy machine delays single ticks, and a
    // periodic timer keeps its cadence, so a late tick is followed by an early
    // one; the mean still tells a half second from a quarter or a whole one.
    const qint64 period = (times.at(6) - times.at(2)) / 4;
    EXPECT_GE(period, 425) << times.at(6) - times.at(2);
    EXPECT_LE(period, 625) << times.at(6) - times.at(2);
}

} // namespace

// The logo's blink period in real time.
#include "support/BridgeFixture.h"
#include "support/ControllerFixture.h"

#include "QorSim/NodeTree.h"
#include "QorSim/SessionCommands.h"
#include "TLV_CAL/controllers/AbstractSystemController.h"
#include "TLV_CAL/controllers/PLCState.h"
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
    ASSERT_TRUE(TLV_CAL_Tests::waitUntil([&] { return times.size() >= 5; }, 4000));
    for (int i = 2; i < 5; ++i) {
        const qint64 period = times.at(i) - times.at(i - 1);
        EXPECT_GE(period, 450) << i;
        EXPECT_LE(period, 550) << i;
    }
}

} // namespace

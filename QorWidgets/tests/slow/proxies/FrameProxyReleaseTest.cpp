/*
 * Runs one scenario twice, ending it once by the disconnect slot and once by the destructor. Each
 * case gives a proxy its own connection, starts a write whose answer is delayed, and then releases
 * the proxy. The release has to return at once, while the leave waits behind the write: its count
 * stays put until the queue is idle, then rises by one.
 */
#include "support/FrameProxyFixture.h"

#include "QorWidgets/commands/SetNodeBinValueCommand.h"
#include "QorWidgets/helpers/ControllerTaskQueue.h"

#include <QElapsedTimer>

#include <chrono>
#include <memory>

using namespace FrameProxyTesting;

namespace {

// A form with its own connection releases it while a binary write waits for
// an answer the controller holds back for seconds.
class FrameProxyReleaseTest : public FrameProxyTest
{
protected:
    static constexpr std::chrono::seconds AnswerHold{3};
};

TEST_F(FrameProxyReleaseTest, ReleasingTheOwnConnectionNeverWaitsForAWriteInFlight)
{
    struct ReleaseCase
    {
        const char* name;
        bool byDestructor; // otherwise the disconnect slot
    };
    const ReleaseCase cases[] = {{"disconnect slot", false}, {"destructor", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The delay set by the first case would otherwise still be in force for the second.
        simulator.clearAnswerFaults();
        auto proxy = std::make_unique<CQorFrameProxy>();
        proxy->set_controller_ip_address(QString::fromStdString(simulator.address()));
        proxy->set_controller_port(simulator.discoveryPort());
        proxy->set_enable_cache(true);
        auto* widget = new TestNodeWidget(proxy.get(), "usr.vars.Bin");
        proxy->process_connectionStateChanged();
        ASSERT_TRUE(proxy->isConnected());
        const HController hc = proxy->getControllerHandle();
        // Shows that the lookup succeeds while the handle is valid, which gives the final check
        // for -1 its meaning.
        ASSERT_TRUE(waitFor([&] { return GetNodeFromCache(hc, "usr.vars.Bin") != -1; }));
        widget->consumer->updateNodeObject();
        const HNodeObject bin = widget->consumer->getNodeObjectHandle();
        ASSERT_NE(bin, -1);

        simulator.setAnswerFault("ND_Set", QorSim::CAnswerFault::delayed(AnswerHold));
        // Both cases share one simulator and its recorded frames, so the counts are compared with
        // a baseline.
        const size_t setsBefore = countCommand("ND_Set");
        const size_t leavesBefore = countCommand("AppLeave");
        auto write = std::make_unique<CSetNodeBinValueCommand>(hc, bin, QByteArray::fromHex("0102a0b0"), QString());
        write->redo();
        // Releasing before the simulator has received the write could pass without ever meeting
        // the delay.
        ASSERT_TRUE(waitFor([&] { return countCommand("ND_Set") > setsBefore; }));

        QElapsedTimer clock;
        clock.start();
        if (c.byDestructor)
            proxy.reset();
        else
            proxy->disprocess_connectionStateChanged();
        // A release that waited for the answer would take about 3000 ms.
        EXPECT_LT(clock.elapsed(), 100);
        // The destructor has taken the child widget with it, so only the slot case can still look
        // at both.
        if (!c.byDestructor) {
            EXPECT_EQ(proxy->getControllerHandle(), -1);
            EXPECT_EQ(widget->handles.last(), -1);
        }
        // The form and the command go while the write still waits: the task
        // holds its own copy of what it sends.
        proxy.reset();
        write.reset();
        EXPECT_EQ(countCommand("AppLeave"), leavesBefore) << "the connection ends after the write";

        ASSERT_TRUE(CControllerTaskQueue::waitForIdle(hc, 60000));
        EXPECT_EQ(countCommand("AppLeave"), leavesBefore + 1);
        EXPECT_EQ(GetNodeFromCache(hc, "usr.vars.Bin"), -1) << "the handle is released";
    }
}

} // namespace

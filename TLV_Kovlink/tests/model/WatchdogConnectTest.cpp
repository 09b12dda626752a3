#include "model/NodeCacheFixture.h"
#include "model/WatchdogFixture.h"

#include "QorSim/SessionCommands.h"
#include "TLV_Kovlink/model/PendingResponseMap.h"
#include "TestSupport/WaitBounds.h"

using namespace TLV_Kovlink;
using namespace NodeCacheTesting;
using WatchdogTesting::ErrorLog;

namespace {

// The connect sequence with the simulator's watchdog port on its own address.
class WatchdogConnect : public RequestTesting::RequestTest {
protected:
    WatchdogConnect() : listener(simulator.address()) { WatchdogTesting::errorLog() = &errors; }
    ~WatchdogConnect() override
    {
        controller.reset();
        listener.stop();
        setWatchdogTimings(CWatchdogTimings());
        WatchdogTesting::errorLog() = nullptr;
    }

    void SetUp() override
    {
        ASSERT_TRUE(simulator.start()) << simulator.errorText();
        ASSERT_TRUE(listener.start()) << listener.errorText();
        CControllerCollection::instance().registerErrorCallback(&WatchdogTesting::recordError);
    }
    void TearDown() override { CControllerCollection::instance().unregisterErrorCallbacks(); }

    void connectWith(int32_t featureFlags, bool enabled, CWatchdogTimings timings)
    {
        timings.port = listener.port();
        setWatchdogTimings(timings);
        commands.session->setFeatures({{"Watchdog", 1, featureFlags}});
        CControllerCollection::instance().setWatchdogEnabled(enabled);
        const int32_t id = discoverController(simulator.address().c_str(), simulator.discoveryPort(), 1);
        ASSERT_GT(id, 0);
        controller = std::make_shared<CController>(id, simulator.address());
        ASSERT_EQ(controller->connect(), 0);
    }

    static CWatchdogTimings fast()
    {
        CWatchdogTimings timings;
        timings.period = 150ms;
        timings.connectTimeout = 500ms;
        // An answering peer is never late by this much, even on a loaded machine.
        timings.receiveTimeout = 2000ms;
        timings.stopPollInterval = 20ms;
        return timings;
    }

    size_t errorCount()
    {
        std::lock_guard<std::mutex> guard(errors.mutex);
        return errors.calls.size();
    }

    ErrorLog errors;
    QorSim::CWatchdogListener listener;
};

TEST_F(WatchdogConnect, ProbesOnlyWhenEnabledAndTheFeatureIsVersionOneWithoutFlags)
{
    struct Case {
        int32_t flags;
        bool enabled;
        bool probed;
    } cases[] = {{0, true, true}, {1, true, false}, {0, false, false}};
    for (const Case& entry : cases) {
        SCOPED_TRACE("flags " + std::to_string(entry.flags) + (entry.enabled ? " enabled" : " disabled"));
        const size_t before = listener.connectionCount();
        connectWith(entry.flags, entry.enabled, fast());
        EXPECT_EQ(controller->hasWatchdog(), entry.probed);
        if (entry.probed) {
            ASSERT_TRUE(listener.waitForClosedProbes(before + 2, TestSupport::WaitBound));
            const auto probes = listener.probes();
            EXPECT_EQ(probes[before].bytes, (std::vector<uint8_t>{0x7A, 0x00}));
            EXPECT_GE(probes[before + 1].acceptedAt - probes[before].acceptedAt, 100ms);
        } else {
            std::this_thread::sleep_for(400ms);
            EXPECT_EQ(listener.connectionCount(), before);
        }
        const auto begin = std::chrono::steady_clock::now();
        EXPECT_EQ(controller->disconnect(), 0);
        EXPECT_LT(std::chrono::steady_clock::now() - begin, 1s);
        EXPECT_FALSE(controller->hasWatchdog());
        controller.reset();
        EXPECT_EQ(errorCount(), 0u);
    }
}

TEST_F(WatchdogConnect, RefusedProbeLosesTheConnectionAndLaterRequestsFailAtOnce)
{
    connectWith(0, true, fast());
    ASSERT_TRUE(listener.setMode(QorSim::CWatchdogListener::Mode::Refuse));
    {
        std::unique_lock<std::mutex> lock(errors.mutex);
        ASSERT_TRUE(
            errors.changed.wait_for(lock, TestSupport::WaitBound, [&]() { return !errors.calls.empty(); }));
        EXPECT_EQ(errors.calls.front(), "1||" + std::to_string(controller->handle()));
    }
    EXPECT_TRUE(controller->isConnectionLost());
    // At once: nothing goes out, so nothing waits for an answer, whose
    // shortest wait is a whole time unit.
    simulator.frames().clear();
    const auto begin = std::chrono::steady_clock::now();
    EXPECT_EQ(controller->readNode(controller->getOrCreateNodeObject("usr.vars.Int32", true)), -7);
    EXPECT_LT(std::chrono::steady_clock::now() - begin, CPendingResponseMap::DEFAULT_TIME_UNIT / 2);
    EXPECT_EQ(controller->disconnect(), 0);
    EXPECT_EQ(simulator.frames().size(), 0u); // nothing sent on a lost connection
}

TEST_F(WatchdogConnect, DisconnectInTheFirstPeriodReturnsAtOnce)
{
    CWatchdogTimings timings; // the real 10 s period
    timings.stopPollInterval = 20ms;
    connectWith(0, true, timings);
    ASSERT_TRUE(controller->hasWatchdog());
    const auto begin = std::chrono::steady_clock::now();
    EXPECT_EQ(controller->disconnect(), 0);
    // Far below the period it would otherwise wait out.
    EXPECT_LT(std::chrono::steady_clock::now() - begin, timings.period / 4);
}

} // namespace

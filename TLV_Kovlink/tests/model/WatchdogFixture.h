#pragma once

#include "receive/ControllerFixture.h"

#include "QorSim/WatchdogListener.h"
#include "TLV_Kovlink/model/PendingResponseMap.h"
#include "TLV_Kovlink/model/Watchdog.h"
#include "TestSupport/WaitBounds.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace WatchdogTesting {

using namespace std::chrono_literals;

// Error callbacks as "code|text|handle", with the moment each arrived.
struct ErrorLog {
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::string> calls;
    std::chrono::steady_clock::time_point lastAt;
};

inline std::atomic<ErrorLog*>& errorLog()
{
    static std::atomic<ErrorLog*> log{nullptr};
    return log;
}

inline void recordError(int32_t code, const char* text, int32_t handle)
{
    ErrorLog* log = errorLog();
    if (!log)
        return;
    std::lock_guard<std::mutex> guard(log->mutex);
    log->calls.push_back(std::to_string(code) + "|" + text + "|" + std::to_string(handle));
    log->lastAt = std::chrono::steady_clock::now();
    log->changed.notify_all();
}

// A controller connected to the simulator, the simulator's watchdog port on
// the same loopback address, and the error callbacks recorded.
class WatchdogTest : public ControllerTesting::ControllerTest {
protected:
    WatchdogTest() : listener(simulator.address()) { errorLog() = &errors; }

    ~WatchdogTest() override
    {
        // Before the controller it watches goes.
        watchdog.reset();
        listener.stop();
    }

    void SetUp() override
    {
        ControllerTest::SetUp();
        ASSERT_TRUE(listener.start()) << listener.errorText();
        TLV_Kovlink::CControllerCollection::instance().registerErrorCallback(&recordError);
    }

    void TearDown() override
    {
        TLV_Kovlink::CControllerCollection::instance().unregisterErrorCallbacks();
        errorLog() = nullptr;
    }

    static TLV_Kovlink::CWatchdogTimings fastTimings()
    {
        TLV_Kovlink::CWatchdogTimings timings;
        timings.period = 100ms;
        timings.connectTimeout = 1000ms;
        // A silent peer is found out after this; an answering one is never
        // late by this much, even on a loaded machine.
        timings.receiveTimeout = 2000ms;
        timings.stopPollInterval = 20ms;
        return timings;
    }

    void startWatchdog(const TLV_Kovlink::CWatchdogTimings& timings)
    {
        watchdog = std::make_unique<TLV_Kovlink::CWatchdog>(*controller, simulator.address(), timings);
        watchdog->start();
    }

    bool waitForErrors(size_t count, std::chrono::milliseconds timeout)
    {
        std::unique_lock<std::mutex> lock(errors.mutex);
        return errors.changed.wait_for(lock, timeout, [&]() { return errors.calls.size() >= count; });
    }

    std::vector<std::string> errorCalls()
    {
        std::lock_guard<std::mutex> guard(errors.mutex);
        return errors.calls;
    }

    std::string lostReport() const { return "1||" + std::to_string(controller->handle()); }

    static const std::vector<uint8_t>& probeBytes()
    {
        static const std::vector<uint8_t> bytes{0x7A, 0x00};
        return bytes;
    }

    ErrorLog errors;
    QorSim::CWatchdogListener listener;
    std::unique_ptr<TLV_Kovlink::CWatchdog> watchdog;
};

} // namespace WatchdogTesting

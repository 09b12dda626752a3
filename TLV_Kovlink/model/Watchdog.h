#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

namespace TLV_Kovlink {

class CController;

// The watchdog's waits. Connect and receive together stay below the period, so
// a probe never outlasts the next one; tests shorten them all.
struct CWatchdogTimings
{
    std::chrono::milliseconds period{10000};
    std::chrono::milliseconds connectTimeout{3000};
    std::chrono::milliseconds receiveTimeout{5000};
    // How often a probe in progress looks at the stop flag.
    std::chrono::milliseconds stopPollInterval{50};
    uint16_t port = 6666;
};

// The timings new watchdogs take (process-wide; tests set and restore them).
void setWatchdogTimings(const CWatchdogTimings& timings);
CWatchdogTimings watchdogTimings();

// Checks every period that a connected controller still accepts TCP
// connections on its watchdog port: connect, send "z" and a zero byte, wait
// for the answer or the close. A probe that cannot connect, or whose peer stays
// silent, marks the controller's connection lost (which ends every pending
// wait), reports error 1 with an empty text and the controller handle, and
// ends the watchdog. The controller owns its watchdog and must stop it before
// its receive side goes away.
class CWatchdog
{
public:
    enum class ProbeResult { Answered, Failed, Stopped };

    CWatchdog(CController& controller, std::string hostAddress, CWatchdogTimings timings = watchdogTimings());
    // Stops and joins the thread.
    ~CWatchdog();
    CWatchdog(const CWatchdog&) = delete;
    CWatchdog& operator=(const CWatchdog&) = delete;

    // Starts the thread; nothing when it was started or stopped before.
    void start();
    // Sets the stop flag and joins the thread; returns within about one stop
    // poll interval, also while a probe waits for its peer. No error is reported.
    void stop();
    // The thread was started and has not ended yet.
    bool isRunning() const { return m_running.load(std::memory_order_acquire); }
    // A probe failed and the connection was declared lost.
    bool hasFailed() const { return m_failed.load(std::memory_order_acquire); }

    // One probe on the caller's thread: 0, or -2 after the failure was handled.
    int32_t probeWatchdog();

private:
    void run();
    ProbeResult probe();
    void onProbeFailed();
    bool stopRequested() const { return m_stop.load(std::memory_order_acquire); }

    CController& m_controller;
    const std::string m_hostAddress;
    const CWatchdogTimings m_timings;

    std::mutex m_mutex; // the period's wait
    std::condition_variable m_wakeUp;
    std::mutex m_threadMutex; // starting and joining the thread
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_running{false};
    std::atomic<bool> m_failed{false};
    std::thread m_thread;
};

} // namespace TLV_Kovlink

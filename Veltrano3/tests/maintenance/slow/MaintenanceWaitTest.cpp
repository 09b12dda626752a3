// The GUI thread's wait for a slow controller command: it keeps handling
// events but does not spin.
#include "../MaintenanceRig.h"

#include "Veltrano3/maintenance/ControllerRootNodeWidget.h"

#include <QElapsedTimer>
#include <QTimer>

#include <gtest/gtest.h>

#include <ctime>

namespace {

// Counts only the calling thread, not the whole process. Both readings must therefore come from
// the GUI thread, and work done by other threads stays out of the result.
double threadCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

using MaintenanceWait = MaintenanceRig;

} // namespace

TEST_F(MaintenanceWait, FiveSecondsForASlowCommandCostTheGuiThreadLittleTime)
{
    ASSERT_TRUE(m_Server.setReplies(R"({"replies": {"slow status": {"delay": 5, "stdout": "ready\n"}}})"));
    CControllerRootNodeWidget widget(nullptr, environment());
    widget.setHostAddress(QString::fromStdString(m_Server.host()));
    auto session = widget.getSSHConnection();
    ASSERT_NE(session, nullptr);

    int ticks = 0;
    // Fires only while the wait handles events, so the ticks show that the GUI thread stayed
    // responsive.
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&ticks] { ++ticks; });
    ticker.start(100);
    QElapsedTimer wall;
    wall.start();
    const double cpuStart = threadCpuSeconds();
    const QFuture<CCommandResult> command = widget.startTask([session] { return session->execute("slow status"); });
    ASSERT_TRUE(CMaintenanceTaskPool::waitFor(command, std::chrono::seconds(60)));
    const double cpu = threadCpuSeconds() - cpuStart;
    const double seconds = double(wall.elapsed()) / 1000.0;

    EXPECT_EQ(command.result().output, "ready\n");
    EXPECT_GE(seconds, 4.9);
    // Over five seconds this allows up to 2.5 s of processor time. A wait that spins would use
    // nearly all five.
    EXPECT_LT(cpu, seconds / 2) << "GUI thread CPU " << cpu << " s over " << seconds << " s";
    // Events went on being handled meanwhile.
    EXPECT_GE(ticks, 20);
}

#include "TLV_Common/activities/ActivityGuard.h"
#include "TLV_Common/activities/ActivityManager.h"
#include "TLV_Common/activities/BackgroundActivity.h"
#include "TLV_Common/activities/ForegroundActivity.h"

#include "TestSupport/WaitBounds.h"

#include <QCoreApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QSemaphore>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <thread>
#include <vector>

using namespace TLV_Common;

namespace {

// Removes every override cursor and returns their shapes, top first.
std::vector<Qt::CursorShape> takeOverrideCursors()
{
    std::vector<Qt::CursorShape> shapes;
    while (const QCursor* cursor = QGuiApplication::overrideCursor()) {
        shapes.push_back(cursor->shape());
        QGuiApplication::restoreOverrideCursor();
    }
    return shapes;
}

Qt::CursorShape currentShape()
{
    const QCursor* cursor = QGuiApplication::overrideCursor();
    return cursor ? cursor->shape() : Qt::BitmapCursor;
}

bool waitForShape(Qt::CursorShape shape, int timeoutMs = TestSupport::WaitBoundMs)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < timeoutMs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        if (currentShape() == shape)
            return true;
    }
    return false;
}

class ActivityTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The manager must first be asked for on the GUI thread.
        CActivityManager::instance();
        takeOverrideCursors();
    }
    void TearDown() override { takeOverrideCursors(); }
};

} // namespace

TEST_F(ActivityTest, NestedForegroundGuardsKeepWaitCursorUntilOuterEnds)
{
    CForegroundActivity* foreground = CForegroundActivity::instance();
    QSignalSpy changes(foreground, &CActivity::activityStateChanged);
    {
        CActivityGuard outer(foreground);
        EXPECT_EQ(Qt::WaitCursor, currentShape());
        {
            CActivityGuard inner(foreground);
            EXPECT_EQ(2, foreground->getLevel());
        }
        EXPECT_EQ(Qt::WaitCursor, currentShape());
    }
    EXPECT_EQ(0, foreground->getLevel());
    EXPECT_EQ(std::vector<Qt::CursorShape>{Qt::ArrowCursor}, takeOverrideCursors());
    ASSERT_EQ(2, changes.count());
    EXPECT_EQ(foreground, changes.at(0).at(0).value<QObject*>());
}

TEST_F(ActivityTest, BackgroundInsideForegroundGivesWaitThenBusyThenArrow)
{
    auto* foreground = new CActivityGuard(CForegroundActivity::instance());
    EXPECT_EQ(Qt::WaitCursor, currentShape());
    {
        CActivityGuard background(CBackgroundActivity::instance());
        EXPECT_EQ(Qt::WaitCursor, currentShape());
        delete foreground;
        EXPECT_EQ(Qt::BusyCursor, currentShape());
    }
    EXPECT_EQ(std::vector<Qt::CursorShape>{Qt::ArrowCursor}, takeOverrideCursors());
}

TEST_F(ActivityTest, StartRemovesOverrideCursorsPushedByOtherCode)
{
    QGuiApplication::setOverrideCursor(Qt::CrossCursor);
    QGuiApplication::setOverrideCursor(Qt::IBeamCursor);
    CActivityGuard guard(CBackgroundActivity::instance());
    EXPECT_EQ(std::vector<Qt::CursorShape>{Qt::BusyCursor}, takeOverrideCursors());
}

TEST_F(ActivityTest, GuardOnWorkerThreadUpdatesCursorOnGuiThread)
{
    QSemaphore started;
    QSemaphore mayEnd;
    std::thread worker([&] {
        CActivityGuard guard(CForegroundActivity::instance());
        started.release();
        mayEnd.acquire();
    });
    started.acquire();
    // The update is queued to this thread: nothing changed before it runs.
    EXPECT_EQ(nullptr, QGuiApplication::overrideCursor());
    EXPECT_TRUE(waitForShape(Qt::WaitCursor));
    mayEnd.release();
    worker.join();
    EXPECT_TRUE(waitForShape(Qt::ArrowCursor));
    EXPECT_EQ(std::vector<Qt::CursorShape>{Qt::ArrowCursor}, takeOverrideCursors());
}

TEST_F(ActivityTest, NullGuardAndDecAtZeroDoNothing)
{
    CForegroundActivity* foreground = CForegroundActivity::instance();
    QSignalSpy changes(foreground, &CActivity::activityStateChanged);
    {
        CActivityGuard guard(nullptr);
    }
    foreground->dec();
    EXPECT_EQ(0, foreground->getLevel());
    EXPECT_EQ(0, changes.count());
    EXPECT_EQ(nullptr, QGuiApplication::overrideCursor());
}

TEST_F(ActivityTest, RetargetingGuardMovesTheLevel)
{
    CActivityGuard guard(CForegroundActivity::instance());
    guard.setActivity(CBackgroundActivity::instance());
    EXPECT_EQ(0, CForegroundActivity::instance()->getLevel());
    EXPECT_EQ(1, CBackgroundActivity::instance()->getLevel());
    EXPECT_EQ(Qt::BusyCursor, currentShape());
    guard.setActivity(nullptr);
    EXPECT_EQ(0, CBackgroundActivity::instance()->getLevel());
    EXPECT_EQ(Qt::ArrowCursor, currentShape());
}

TEST_F(ActivityTest, GenericActivityCountsWithoutChangingCursorShape)
{
    CActivity generic(ActivityTypeGeneric);
    QSignalSpy changes(&generic, &CActivity::activityStateChanged);
    {
        CActivityGuard guard(&generic);
        EXPECT_EQ(1, generic.getLevel());
        EXPECT_EQ(Qt::ArrowCursor, currentShape());
    }
    EXPECT_EQ(2, changes.count());
}

/*
 * Checks that two guards on one key exclude each other, inside one process and across two, and
 * that the shared flag reads 1 while a guard is held. The holder test is the child's side of this:
 * it takes the guard, prints a line and sleeps until the parent kills it.
 */
#include "QorWidgets/helpers/SelectionNodeCreationGuard.h"

#include "support/GuardHolderProcess.h"

#include <QThread>

#include <gtest/gtest.h>

#include <cstdio>

using namespace GuardTesting;

// Runs only as the child of startGuardHolder.
TEST(SelectionNodeCreationGuardHolder, HoldsTheGuardUntilKilled)
{
    const QByteArray key = qgetenv(holderKeyVariable());
    if (key.isEmpty())
        GTEST_SKIP() << "run by the guard tests only";
    CSelectionNodeCreationGuard guard(QString::fromUtf8(key));
    ASSERT_TRUE(guard.acquire());
    std::printf("held\n");
    // Flushed because output to a pipe is buffered and would otherwise stay in the sleeping child.
    std::fflush(stdout);
    // 600 sleeps of 100 ms end the child after about a minute if nobody kills it.
    for (int i = 0; i < 600; ++i)
        QThread::msleep(100);
}

TEST(SelectionNodeCreationGuardTest, OneCreatorAtATimeAndTheFlagTellsOthers)
{
    const QString key = uniqueGuardKey("guard");
    SharedFlagBlock block(key);
    ASSERT_TRUE(block.isAttached());
    CSelectionNodeCreationGuard first(key);
    CSelectionNodeCreationGuard second(key);
    ASSERT_TRUE(first.acquire());
    EXPECT_EQ(block.value(), 1);
    EXPECT_FALSE(second.acquire());
    first.release();
    EXPECT_EQ(block.value(), 0);
    EXPECT_TRUE(second.acquire());
    EXPECT_EQ(block.value(), 1);
    second.release();
    EXPECT_EQ(block.value(), 0);

    // Without the program's block the guard still keeps creators apart.
    const QString noBlock = uniqueGuardKey("noblock");
    CSelectionNodeCreationGuard third(noBlock);
    CSelectionNodeCreationGuard fourth(noBlock);
    EXPECT_TRUE(third.acquire());
    EXPECT_FALSE(fourth.acquire());
}

TEST(SelectionNodeCreationGuardTest, AHolderKilledWhileCreatingDoesNotBlockTheNext)
{
    const QString key = uniqueGuardKey("killed");
    SharedFlagBlock block(key);
    std::unique_ptr<QProcess> holder = startGuardHolder(key);
    ASSERT_TRUE(holder);
    EXPECT_EQ(block.value(), 1);
    CSelectionNodeCreationGuard guard(key);
    EXPECT_FALSE(guard.acquire()); // alive: it is creating

    holder->kill(); // SIGKILL: no destructor runs
    ASSERT_TRUE(holder->waitForFinished(TestSupport::WaitBoundMs));
    EXPECT_EQ(block.value(), 1); // left behind
    // A flag of 1 alone must not refuse a creator: the dead process left it set, yet the guard is
    // free again.
    EXPECT_TRUE(guard.acquire());
    guard.release();
    EXPECT_EQ(block.value(), 0);
}

#include "Veltrano3/startup/MemoryPolicy.h"

#include <QByteArray>
#include <QFile>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

// Resident memory of this process in KiB.
long long residentKiB()
{
    QFile file(QStringLiteral("/proc/self/statm"));
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    return file.readAll().split(' ').value(1).toLongLong() * sysconf(_SC_PAGESIZE) / 1024;
}

} // namespace

// A block of a live layer's size, filled and freed again and again, leaves
// nothing resident: after the first such block glibc alone would serve the
// next ones from the heap and keep them.
TEST(MemoryPolicyTest, LargeBlocksFreedAgainAndAgainLeaveNothingResident)
{
#if defined(__SANITIZE_ADDRESS__) || !defined(__GLIBC__)
    GTEST_SKIP() << "another allocator";
#endif
    returnLargeBlocksToTheSystem();
    constexpr int Size = 12 << 20;
    for (int round = 0; round < 3; ++round) {
        const long long before = residentKiB();
        ASSERT_GT(before, 0);
        {
            const QByteArray block(Size, '\1');
            ASSERT_EQ(block.at(Size - 1), '\1');
            ASSERT_GE(residentKiB() - before, Size / 1024 / 2) << "the block is resident while it lives";
        }
        EXPECT_LT(residentKiB() - before, 1024) << "round " << round;
    }
}

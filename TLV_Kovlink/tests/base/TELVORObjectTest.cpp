#include "TLV_Kovlink/base/ObjectCounter.h"
#include "TLV_Kovlink/base/TELVORObject.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <thread>
#include <type_traits>
#include <vector>

using namespace TLV_Kovlink;

// The first ids of a run can only be seen in a process that has made no
// object yet: the threadsafe death-test style runs the body in a fresh one.
TEST(ObjectCounterDeathTest, FirstObjectsOfAProcessGetIdsFromOne)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            CTELVORObject first;
            const int32_t handle = takeObjectId(); // a handle in between consumes a value
            CTELVORObject third;
            std::fprintf(stderr, "ids %d %d %d\n", first.objectId(), handle, third.objectId());
            std::exit(first.objectId() == 1 && handle == 2 && third.objectId() == 3 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "ids 1 2 3");
}

TEST(ObjectCounterTest, IdsStayUniqueAndConsecutiveWhenEightThreadsCreateObjects)
{
    constexpr int Threads = 8;
    constexpr int PerThread = 5000;
    std::vector<std::vector<int32_t>> ids(Threads);
    std::vector<std::thread> workers;
    for (int t = 0; t < Threads; ++t) {
        workers.emplace_back([&ids, t] {
            ids[t].reserve(PerThread);
            for (int i = 0; i < PerThread; ++i) {
                CTELVORObject object;
                ids[t].push_back(object.objectId());
            }
        });
    }
    for (std::thread& worker : workers)
        worker.join();

    std::vector<int32_t> all;
    for (const std::vector<int32_t>& list : ids)
        all.insert(all.end(), list.begin(), list.end());
    std::sort(all.begin(), all.end());
    ASSERT_EQ(all.size(), size_t(Threads * PerThread));
    // Nothing else makes objects meanwhile, so the ids are one unbroken run.
    for (size_t i = 1; i < all.size(); ++i)
        ASSERT_EQ(all[i], all[i - 1] + 1) << "at " << i;
    EXPECT_GE(all.front(), 1);
}

namespace {

// Reads the marker the way code holding a stale raw pointer does; the vptr
// check would refuse the call because the object is gone, which is the point.
__attribute__((no_sanitize("vptr"))) int32_t markerOf(const CTELVORObject* object)
{
    return object->liveMarker();
}

} // namespace

TEST(TELVORObjectTest, LiveMarkerIsSetWhileAliveAndClearedByDestructor)
{
    std::aligned_storage_t<sizeof(CTELVORObject), alignof(CTELVORObject)> storage;
    CTELVORObject* object = new (&storage) CTELVORObject;
    EXPECT_EQ(object->liveMarker(), CTELVORObject::LIVE_MARKER);
    EXPECT_TRUE(object->isAlive());
    object->~CTELVORObject();
    // What code holding a stale raw pointer sees; the storage is still ours.
    EXPECT_EQ(markerOf(object), 0);
}

TEST(TELVORObjectTest, CopyTakesNewIdAndAssignmentKeepsOwnId)
{
    CTELVORObject original;
    CTELVORObject copy(original);
    EXPECT_EQ(copy.objectId(), original.objectId() + 1);
    CTELVORObject other;
    const int32_t before = other.objectId();
    other = original;
    EXPECT_EQ(other.objectId(), before);
    EXPECT_TRUE(copy.isAlive());
}

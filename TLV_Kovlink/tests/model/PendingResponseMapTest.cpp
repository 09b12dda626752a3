#include "TLV_Kovlink/codec/TagTypes.h"
#include "TLV_Kovlink/model/PendingResponseMap.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using namespace TLV_Kovlink;
using namespace std::chrono_literals;

namespace {

std::unique_ptr<TAGOBJECT> response(uint32_t id, uint16_t parts = 1, uint16_t part = 1, int32_t marker = 0)
{
    auto tree = std::make_unique<TOBJ_RESPONSE>();
    tree->requestId = id;
    tree->partWord1 = parts;
    tree->partWord2 = part;
    tree->addChild<TOBJ_INT32>(marker);
    return tree;
}

int32_t marker(const std::unique_ptr<TAGOBJECT>& tree)
{
    const auto* value = tagCast<TOBJ_INT32>(tree ? tree->firstChild() : nullptr);
    return value ? value->value : -1;
}

// A map whose time unit is 10 ms, so that the limit of 1 unit passes quickly.
struct ShortUnitMap : CPendingResponseMap {
    ShortUnitMap() : CPendingResponseMap(1) { setTimeUnit(10ms); }
};

} // namespace

TEST(PendingResponseMapTest, ResponseArrivingBeforeTheWaitIsReturnedAtOnce)
{
    CPendingResponseMap map;
    map.add(7);
    EXPECT_TRUE(map.deliver(response(7, 1, 1, 70)));
    EXPECT_EQ(marker(map.waitForResponse(7)), 70);
    EXPECT_TRUE(map.hasSlot(7));
    map.cancel(7);
    EXPECT_FALSE(map.hasSlot(7));
}

TEST(PendingResponseMapTest, ResponseWithoutSlotIsDropped)
{
    CPendingResponseMap map;
    map.add(1);
    EXPECT_FALSE(map.deliver(response(2)));
    EXPECT_FALSE(map.deliver(nullptr));
    map.remove(1);
    EXPECT_FALSE(map.deliver(response(1)));
    EXPECT_EQ(map.waitForResponse(1), nullptr);
}

TEST(PendingResponseMapTest, MultiPartAnswerIsReturnedPartByPartInArrivalOrder)
{
    CPendingResponseMap map;
    map.add(3);
    for (uint16_t part = 1; part <= 3; ++part)
        map.deliver(response(3, 3, part, part * 10));
    for (int expected : {10, 20, 30})
        EXPECT_EQ(marker(map.waitForResponse(3)), expected);
}

TEST(PendingResponseMapTest, WaiterWakesAtOnceWhenTheResponseArrives)
{
    CPendingResponseMap map;
    map.add(5);
    std::thread receiver([&]() {
        std::this_thread::sleep_for(30ms);
        map.deliver(response(5, 1, 1, 55));
    });
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(marker(map.waitForResponse(5)), 55);
    // Far below the one-second step of a lost wake-up.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 500ms);
    receiver.join();
}

TEST(PendingResponseMapTest, WaitGivesUpAfterTheLimitInTimeUnits)
{
    ShortUnitMap map;
    map.setTimeoutUnits(3);
    map.add(9);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(map.waitForResponse(9), nullptr);
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_GE(waited, 30ms);
    EXPECT_LT(waited, 900ms);
}

TEST(PendingResponseMapTest, ShorterBoundEndsTheWaitButALaterAnswerWithinItIsTaken)
{
    CPendingResponseMap map; // the full limit of 120 units of 10 s
    map.add(11);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(map.waitForResponse(11, 50ms), nullptr);
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_GE(waited, 50ms);
    EXPECT_LT(waited, 900ms);

    // A bound longer than the limit leaves the limit in force.
    ShortUnitMap shortMap;
    shortMap.add(12);
    EXPECT_EQ(shortMap.waitForResponse(12, std::chrono::hours(1)), nullptr);

    map.add(13);
    std::thread answer([&]() {
        std::this_thread::sleep_for(20ms);
        map.deliver(response(13, 1, 1, 5));
    });
    EXPECT_EQ(marker(map.waitForResponse(13, 2000ms)), 5);
    answer.join();
}

TEST(PendingResponseMapTest, AbortWakesEveryWaiterAtOnceAndRefusesNewSlots)
{
    CPendingResponseMap map; // default limit: 20 minutes
    map.add(1);
    map.add(2);
    std::vector<std::thread> waiters;
    std::atomic<int> returned{0};
    for (int id : {1, 2})
        waiters.emplace_back([&, id]() {
            if (!map.waitForResponse(id))
                ++returned;
        });
    std::this_thread::sleep_for(30ms);
    const auto start = std::chrono::steady_clock::now();
    map.abortAll();
    for (auto& waiter : waiters)
        waiter.join();
    EXPECT_EQ(returned, 2);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 500ms);

    map.add(3);
    EXPECT_FALSE(map.hasSlot(3));
    EXPECT_EQ(map.waitForResponse(3), nullptr);
}

TEST(PendingResponseMapTest, AddKeepsTheExistingSlotOfAnId)
{
    CPendingResponseMap map;
    map.add(4);
    map.deliver(response(4, 1, 1, 44));
    map.add(4);
    EXPECT_EQ(map.slotCount(), 1u);
    EXPECT_EQ(marker(map.waitForResponse(4)), 44);
}

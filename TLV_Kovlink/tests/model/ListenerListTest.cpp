#include "TLV_Kovlink/model/ListenerList.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <vector>
#include <chrono>
#include <thread>

using namespace TLV_Kovlink;
using namespace std::chrono_literals;

namespace {


TEST(ListenerList, RemovalWaitsForTheRunningCallOfItsOwnEntryOnly)
{
    CListenerList<int> list;
    list.append(1);
    list.append(2);
    std::atomic<bool> inside{false};
    std::atomic<bool> release{false};
    std::atomic<bool> finished{false};
    std::thread caller([&]() {
        list.forEach([&](int value) {
            if (value != 1)
                return;
            inside.store(true);
            while (!release.load())
                std::this_thread::sleep_for(1ms);
            finished.store(true);
        });
    });
    while (!inside.load())
        std::this_thread::sleep_for(1ms);
    // Another entry goes at once, without waiting for the running call.
    EXPECT_TRUE(list.removeFirst([](int value) { return value == 2; }));
    EXPECT_FALSE(finished.load());
    std::thread releaser([&]() {
        std::this_thread::sleep_for(50ms);
        release.store(true);
    });
    EXPECT_TRUE(list.removeFirst([](int value) { return value == 1; }));
    EXPECT_TRUE(finished.load());
    caller.join();
    releaser.join();
    EXPECT_TRUE(list.empty());
}

TEST(ListenerList, CallbackMayRemoveItselfAndAddEntries)
{
    CListenerList<int> list;
    list.append(1);
    int calls = 0;
    list.forEach([&](int) {
        ++calls;
        list.append(2); // not called in this delivery (a snapshot is walked)
        EXPECT_TRUE(list.removeFirst([](int value) { return value == 1; }));
    });
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(list.size(), 1u);
    EXPECT_FALSE(list.removeFirst([](int value) { return value == 1; }));
}

TEST(ListenerList, RemovedEntryOfASnapshotIsSkipped)
{
    CListenerList<int> list;
    list.append(1);
    list.append(2);
    std::vector<int> seen;
    list.forEach([&](int value) {
        seen.push_back(value);
        if (value == 1)
            list.removeFirst([](int other) { return other == 2; });
    });
    EXPECT_EQ(seen, std::vector<int>{1});
}

} // namespace

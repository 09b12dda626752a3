/*
 * Feeds blocks straight into a stream manager built on a null pointer and checks which callbacks
 * run, in registration order, and what channel names they see. Each callback logs into the Calls
 * object registered as its user data, so that object must outlive the deliveries.
 */
#include "TLV_Kovlink/services/TimedSignalStreamManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace TLV_Kovlink;

namespace {

struct Calls {
    std::vector<std::string> seen;
};

void first(int32_t, const TLV_TSS_DATA* data, void* userData)
{
    static_cast<Calls*>(userData)->seen.push_back(std::string("first:") + data->channelName + "/" + data->channelSpecifier);
}

void second(int32_t, const TLV_TSS_DATA*, void* userData)
{
    static_cast<Calls*>(userData)->seen.push_back("second");
}

TLV_TSS_DATA block(int32_t connectionId)
{
    // Zeroes everything but the id, so a name seen by a callback was filled in by the manager.
    TLV_TSS_DATA data{};
    data.connectionId = connectionId;
    return data;
}

} // namespace

TEST(TimedSignalStreamManagerTest, UnknownConnectionsAreDeliveredAsUnknown)
{
    CTimedSignalStreamManager manager(nullptr);
    Calls calls;
    manager.registerDataCallback(&first, &calls);
    manager.deliverData(block(4));
    EXPECT_EQ(calls.seen, std::vector<std::string>{"first:unknown/"});
}

TEST(TimedSignalStreamManagerTest, UnregisteringRemovesOnlyTheFirstEntryOfAFunction)
{
    CTimedSignalStreamManager manager(nullptr);
    Calls calls;
    manager.registerDataCallback(&first, &calls);
    manager.registerDataCallback(&second, &calls);
    // A duplicate registration is kept as its own entry, hence three calls for one block.
    manager.registerDataCallback(&first, &calls);
    manager.deliverData(block(1));
    EXPECT_EQ(calls.seen.size(), 3u);

    calls.seen.clear();
    manager.unregisterDataCallback(&first);
    manager.deliverData(block(1));
    // From first, second, first the leading entry went, so second now runs before the remaining
    // first.
    EXPECT_EQ(calls.seen, (std::vector<std::string>{"second", "first:unknown/"}));

    calls.seen.clear();
    manager.clearDataCallbacks();
    manager.deliverData(block(1));
    EXPECT_TRUE(calls.seen.empty());
}

TEST(TimedSignalStreamManagerTest, ChannelTypeOfFindsTheFirstExactName)
{
    CTimedSignalStreamManager manager(nullptr);
    // Two entries share the name A, where the earlier type wins; a differs only in case.
    manager.replaceChannelTypes({{"A", "text", {}}, {"A", "digital16bit", {}}, {"a", "smPayload", {}}}, true);
    EXPECT_EQ(manager.channelTypeOf("A"), "text");
    EXPECT_EQ(manager.channelTypeOf("a"), "smPayload");
    EXPECT_EQ(manager.channelTypeOf("B"), "");
}

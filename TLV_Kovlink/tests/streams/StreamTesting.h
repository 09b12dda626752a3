/*
 * Shared ground for the stream tests: it builds data blocks as the controller would send them and
 * records what the client delivers. BlockFrame::make turns plain fields into a request; the client
 * decodes it and calls BlockCollector::receive, which stores a copy and wakes the waiting test.
 * StreamTest connects the two by registering the collector during SetUp and unregistering it
 * before the collector is destroyed. The collector's mutex guards its list, since delivery and
 * test run on different threads.
 */
#pragma once

#include "requests/RequestFixture.h"

#include "QorSim/SignalStreamCommands.h"
#include "TLV_Kovlink/services/TimedSignalStreamManager.h"
#include "TLV_Kovlink/streams/GenericStreamWriter.h"

#include <condition_variable>
#include <mutex>
#include <vector>

namespace StreamTesting {

using namespace std::chrono_literals;

// Copies of every block the controller's data callbacks received.
class BlockCollector
{
public:
    static void receive(int32_t, const TLV_Kovlink::TLV_TSS_DATA* data, void* userData)
    {
        auto* self = static_cast<BlockCollector*>(userData);
        std::lock_guard<std::mutex> guard(self->m_mutex);
        self->m_blocks.push_back(TLV_Kovlink::CTssRecordCopy::of(*data));
        self->m_changed.notify_all();
    }

    // Returns true for `count` blocks or more, so a test that needs an exact number checks the
    // size afterwards. A timeout gives false.
    bool waitForCount(size_t count)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::milliseconds(TestSupport::WaitBoundMs), [&]() { return m_blocks.size() >= count; });
    }

    // Waits until `count` blocks of the connection have reached every data
    // callback: the one after them has reached this one (delivery is serial).
    bool waitForDelivered(int32_t connectionId, size_t count)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::milliseconds(TestSupport::WaitBoundMs), [&]() {
            size_t seen = 0;
            for (const auto& block : m_blocks)
                seen += block.connectionId == connectionId ? 1 : 0;
            // Strictly more than `count`: for 3 blocks the wait ends with the connection's fourth.
            // The stream therefore has to keep sending beyond the awaited blocks.
            return seen > count;
        });
    }

    // Hands out a copy, so the test can read it without the lock while further blocks arrive.
    std::vector<TLV_Kovlink::CTssRecordCopy> blocks()
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        return m_blocks;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<TLV_Kovlink::CTssRecordCopy> m_blocks;
};

// A "TimedSignalStreamData" request as the controller sends it.
struct BlockFrame
{
    // The defaults form a valid block with integer stamps, which is delivered only after
    // listIntegerTimeStamps has been called.
    int32_t connectionId = 1;
    int32_t blockNumber = 0;
    int32_t totalBlockCount = 0;
    int16_t flags = 0;
    bool integerTimeStamps = true;
    uint64_t startTicks = 64;
    uint64_t endTicks = 128;
    int32_t samplesPerSec = 10000;
    std::vector<uint16_t> words{0x0102, 0x0304};
    bool odd = false;

    std::unique_ptr<TLV_Kovlink::TOBJ_REQUEST> make() const
    {
        using namespace TLV_Kovlink;
        auto request = QorSim::CSimulator::makeRequest("TimedSignalStreamData");
        request->addChild<TOBJ_INT32>(connectionId);
        request->addChild<TOBJ_INT32>(blockNumber);
        request->addChild<TOBJ_INT32>(totalBlockCount);
        request->addChild<TOBJ_INT16>(flags);
        if (integerTimeStamps) {
            request->addChild<TOBJ_UINT64>(startTicks);
            request->addChild<TOBJ_UINT64>(endTicks);
        } else {
            request->addChild<TOBJ_REAL64>(double(startTicks) / 32e9);
            request->addChild<TOBJ_REAL64>(double(endTicks) / 32e9);
        }
        request->addChild<TOBJ_INT32>(samplesPerSec);
        // The extra zeroed element keeps the array non-empty when there are no words. The length
        // passed on counts the real words only.
        std::unique_ptr<uint16_t[]> data(new uint16_t[words.size() + 1]());
        std::copy(words.begin(), words.end(), data.get());
        request->addChild<TOBJ_BIN>(std::move(data), uint32_t(words.size()), odd);
        return request;
    }
};

// A connected controller, the simulator's default commands with their
// signal streams, and a collector registered for the data blocks.
class StreamTest : public RequestTesting::RequestTest
{
protected:
    StreamTest() : streams(commands.data->signalStreams()) {}

    // The source is stopped first, then the callbacks are cleared. The controller belongs to the
    // base class and so outlives `collector`, whose bare address it was given.
    ~StreamTest() override
    {
        // The collector goes before the controller does.
        streams->stop();
        if (controller)
            controller->signalStreams().clearDataCallbacks();
    }

    void SetUp() override
    {
        RequestTest::SetUp();
        if (controller)
            controller->signalStreams().registerDataCallback(&BlockCollector::receive, &collector);
    }

    // Makes the client expect UINT64 stamps instead of REAL64, so it has to be called before the
    // first integer block is sent.
    void listIntegerTimeStamps() { controller->addFeature({"TimedSignalStreamIntegerTimestamp", 1, 0}); }

    std::shared_ptr<QorSim::CSignalStreamState> streams;
    BlockCollector collector;
};

} // namespace StreamTesting

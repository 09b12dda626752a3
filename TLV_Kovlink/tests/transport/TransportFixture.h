#pragma once

#include "QorSim/LoopbackAddress.h"
#include "QorSim/Simulator.h"
#include "TLV_Kovlink/codec/TagCodec.h"
#include "TLV_Kovlink/transport/Transport.h"
#include "TestSupport/WaitBounds.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace TransportTesting {

using namespace std::chrono_literals;

// What the transport handed to its callbacks: frames of one connection, and the
// reports of the record's and the process-wide error callbacks.
class CTransportEvents
{
public:
    struct Report
    {
        int32_t connectionId;
        int32_t code;
        std::string text;
    };

    static void onFrame(int32_t, void* userData, uint16_t* words, uint32_t wordCount)
    {
        auto* self = static_cast<CTransportEvents*>(userData);
        {
            std::lock_guard<std::mutex> lock(self->m_mutex);
            self->m_frames.emplace_back(words, words + wordCount);
        }
        self->m_changed.notify_all();
    }

    static void onError(int32_t connectionId, void* userData, int32_t code, const char* text)
    {
        auto* self = static_cast<CTransportEvents*>(userData);
        {
            std::lock_guard<std::mutex> lock(self->m_mutex);
            self->m_reports.push_back({connectionId, code, text ? text : ""});
        }
        self->m_changed.notify_all();
    }

    std::vector<std::vector<uint16_t>> frames() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_frames;
    }

    std::vector<Report> reports() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_reports;
    }

    std::vector<Report> reportsWithCode(int32_t code) const
    {
        std::vector<Report> found;
        for (const Report& report : reports())
            if (report.code == code)
                found.push_back(report);
        return found;
    }

    bool waitForFrames(size_t count, std::chrono::milliseconds timeout = TestSupport::WaitBound) const
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, timeout, [&]() { return m_frames.size() >= count; });
    }

    bool waitForReport(int32_t code, std::chrono::milliseconds timeout = TestSupport::WaitBound) const
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, timeout, [&]() {
            for (const Report& report : m_reports)
                if (report.code == code)
                    return true;
            return false;
        });
    }

private:
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    std::vector<std::vector<uint16_t>> m_frames;
    std::vector<Report> m_reports;
};

// A simulator on a loopback address of its own, short transport waits, and the
// process-wide error callback collecting into `processEvents`.
class TransportTest : public ::testing::Test
{
protected:
    explicit TransportTest(std::chrono::milliseconds discoveryTimeout = 400ms)
        : simulator(makeOptions())
    {
        TLV_Kovlink::CTransportTimings timings;
        timings.discoveryReplyTimeout = discoveryTimeout;
        timings.occupiedRetryInterval = 20ms;
        timings.sendPollInterval = 20ms;
        TLV_Kovlink::setTransportTimings(timings);
        TLV_Kovlink::setTransportErrorCallback(&CTransportEvents::onError, &processEvents);
    }

    ~TransportTest() override
    {
        for (int32_t id : m_opened)
            TLV_Kovlink::closeConnection(id);
        TLV_Kovlink::setTransportErrorCallback(nullptr, nullptr);
        TLV_Kovlink::setTransportTimings(TLV_Kovlink::CTransportTimings());
    }

    static QorSim::CSimulatorOptions makeOptions()
    {
        QorSim::CSimulatorOptions options;
        options.address = QorSim::uniqueLoopbackAddress();
        return options;
    }

    void SetUp() override { ASSERT_TRUE(simulator.start()) << simulator.errorText(); }

    int32_t discover(int32_t quick = 1)
    {
        const int32_t id = TLV_Kovlink::discoverController(simulator.address().c_str(),
                                                           simulator.discoveryPort(), quick);
        if (id > 0)
            m_opened.push_back(id);
        return id;
    }

    // Discovered, connected, callbacks registered on `events`, and accepted by the simulator.
    int32_t connectToSimulator()
    {
        const int32_t id = discover();
        EXPECT_GT(id, 0);
        EXPECT_EQ(TLV_Kovlink::connectController(id), TLV_Kovlink::CONNECTION_CONNECTED);
        TLV_Kovlink::setConnectionCallbacks(id, &CTransportEvents::onFrame, &CTransportEvents::onError,
                                            &events);
        EXPECT_TRUE(simulator.waitForClient(5s));
        return id;
    }

    // A REQUEST as host-order words: the command NAME and one INT32 argument.
    static std::vector<uint16_t> requestWords(uint32_t id, const std::string& command, int32_t argument)
    {
        TLV_Kovlink::TOBJ_REQUEST request;
        request.requestId = id;
        request.addChild<TLV_Kovlink::TOBJ_NAME>(command);
        request.addChild<TLV_Kovlink::TOBJ_INT32>(argument);
        return TLV_Kovlink::serializeFrame(request);
    }

    QorSim::CSimulator simulator;
    CTransportEvents events;        // the connection's callbacks
    CTransportEvents processEvents; // the process-wide error callback

private:
    std::vector<int32_t> m_opened;
};

} // namespace TransportTesting

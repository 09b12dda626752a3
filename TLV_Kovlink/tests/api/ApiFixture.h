#pragma once

#include "support/SimulatorTest.h"

#include "QorSim/DefaultCommands.h"
#include "TLV_Kovlink/api/Kovlink.h"
#include "TestSupport/WaitBounds.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace ApiTesting {

using namespace std::chrono_literals;

// A simulator on a loopback address of its own; the tests reach Kovlink only
// through its C interface.
class ApiTest : public KovlinkTesting::CSimulatorTest
{
protected:
    ApiTest() { commands = QorSim::installDefaultCommands(simulator); }
    // Controllers leave while the command states still exist.
    ~ApiTest() override { TLV_Kovlink::CControllerCollection::destroyInstance(); }

    void SetUp() override { ASSERT_TRUE(simulator.start()) << simulator.errorText(); }

    HController detect() { return DetectRemoteController(simulator.address().c_str(), simulator.discoveryPort()); }

    QorSim::CDefaultCommands commands;
};

// The raw text of a system message; empty when it has none or cannot be read.
inline std::string systemMessageRawText(int id)
{
    const int length = GetSysMsgRawTextLen(-1, id);
    if (length <= 0)
        return std::string();
    std::vector<char> buffer(size_t(length) + 1);
    return GetSysMsgRawText(-1, id, buffer.data(), length + 1) == 0 ? std::string(buffer.data()) : std::string();
}

// Calls seen by a callback, for tests that wait for library threads.
template <class Call>
class CallLog
{
public:
    void add(Call call)
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        m_calls.push_back(std::move(call));
        m_changed.notify_all();
    }
    bool waitFor(size_t count, std::chrono::milliseconds timeout = TestSupport::WaitBound)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, timeout, [&]() { return m_calls.size() >= count; });
    }
    std::vector<Call> calls() const
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        return m_calls;
    }
    void clear()
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        m_calls.clear();
    }

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<Call> m_calls;
};

} // namespace ApiTesting

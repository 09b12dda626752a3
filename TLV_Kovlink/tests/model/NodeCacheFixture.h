#pragma once

#include "requests/RequestFixture.h"

#include "QorSim/NodeTree.h"
#include "TLV_Kovlink/model/ControllerListenerManager.h"
#include "TLV_Kovlink/model/NodeObject.h"
#include "TestSupport/WaitBounds.h"

#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace NodeCacheTesting {

using namespace std::chrono_literals;

// Waits (polling) until the condition holds; false after `timeout`.
inline bool waitUntil(const std::function<bool()>& condition,
                      std::chrono::milliseconds timeout = TestSupport::WaitBound)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(2ms);
    }
    return true;
}

// A thread-safe list of texts that callbacks append to.
struct CEventLog {
    mutable std::mutex mutex;
    std::vector<std::string> events;

    void add(std::string event)
    {
        std::lock_guard<std::mutex> guard(mutex);
        events.push_back(std::move(event));
    }
    std::vector<std::string> all() const
    {
        std::lock_guard<std::mutex> guard(mutex);
        return events;
    }
    size_t size() const
    {
        std::lock_guard<std::mutex> guard(mutex);
        return events.size();
    }
    size_t count(const std::string& event) const
    {
        std::lock_guard<std::mutex> guard(mutex);
        return size_t(std::count(events.begin(), events.end(), event));
    }
};

// A connected controller talking to a simulator that serves the node-tree fixture.
class NodeCacheTest : public RequestTesting::RequestTest {
protected:
    NodeCacheTest() : nodes(QorSim::installNodeTreeCommands(simulator)) {}

    // The (command, first NAME argument) of every recorded request of these commands.
    std::vector<std::string> requests(const std::vector<std::string>& commands)
    {
        std::vector<std::string> sent;
        for (const auto& frame : simulator.frames().frames()) {
            if (std::find(commands.begin(), commands.end(), frame.command) == commands.end())
                continue;
            const auto* name = TLV_Kovlink::tagCast<TLV_Kovlink::TOBJ_NAME>(frame.child(1));
            sent.push_back(frame.command + (name ? " " + name->text() : std::string()));
        }
        return sent;
    }
    size_t countCommand(const std::string& command)
    {
        size_t count = 0;
        for (const auto& frame : simulator.frames().frames())
            count += frame.command == command ? 1 : 0;
        return count;
    }
    // Every request sent before a waited marker request has arrived by now.
    void flushRequests() { wasSent("(none)"); }

    std::shared_ptr<QorSim::CNodeTreeCommands> nodes;
};

} // namespace NodeCacheTesting

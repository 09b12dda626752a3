// A controller that sends a storm of misbehaving frames while the application
// reads its cached nodes on two threads: the library must stay alive and
// clean, never keep a cache-only call waiting, and give the connection back
// promptly when the application disconnects.
#include "api/NodeApiFixture.h"

#include "QorSim/HostileController.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

using namespace ApiTesting;

namespace {

using Clock = std::chrono::steady_clock;

const char* const SPARED_NODE = "usr.vars.Int32";

// Node functions that answer from the cache alone, called in a loop; the
// longest call is kept.
class CCacheReader
{
public:
    CCacheReader(HController ctrl, std::vector<std::string> paths)
        : m_ctrl(ctrl), m_paths(std::move(paths)), m_thread([this]() { loop(); })
    {
    }
    ~CCacheReader() { stop(); }

    void stop()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
    }
    Clock::duration longestCall() const { return m_longest; }
    long calls() const { return m_calls; }

private:
    template <class Call>
    auto timed(Call&& call)
    {
        const auto start = Clock::now();
        auto result = call();
        m_longest = std::max(m_longest, Clock::now() - start);
        ++m_calls;
        return result;
    }

    void loop()
    {
        size_t next = 0;
        while (!m_stop) {
            const std::string& path = m_paths[next++ % m_paths.size()];
            const HNodeObject node = timed([&]() { return GetNodeFromCache(m_ctrl, path.c_str()); });
            if (node <= 0)
                continue;
            int number = 0;
            double real = 0;
            timed([&]() { return GetNodeValueInt32(m_ctrl, node, &number); });
            timed([&]() { return GetNodeValueReal64(m_ctrl, node, &real); });
            timed([&]() { return GetNodeValueBool(m_ctrl, node, &number); });
            const int length = timed([&]() { return GetNodeValueStringLen(m_ctrl, node); });
            if (length >= 0 && length < 100000) {
                std::string text(size_t(length) + 1, '\0');
                timed([&]() { return GetNodeValueString(m_ctrl, node, text.data(), length + 1); });
            }
            TLV_NODEINFO* info = timed([&]() { return GetNodeInfo(m_ctrl, node); });
            if (info) {
                // Every text is read, so that a dangling one shows.
                m_checksum += std::string(info->fullName).size() + std::string(info->value).size()
                              + std::string(info->typeText).size();
                DestroyNodeInfo(info);
            }
            timed([&]() { return GetSubnodesCount(m_ctrl, node); });
            const HNodeObject parent = timed([&]() { return GetParentNode(m_ctrl, node); });
            if (parent > 0)
                timed([&]() { return GetSubnodesCount(m_ctrl, parent); });
        }
    }

    HController m_ctrl;
    std::vector<std::string> m_paths;
    std::atomic<bool> m_stop{false};
    Clock::duration m_longest{0};
    long m_calls = 0;
    size_t m_checksum = 0;
    std::thread m_thread;
};

// Callbacks that read the node they are told about, on the dispatcher thread.
void readNodeInCallback(HController ctrl, HNodeObject node, void*)
{
    if (TLV_NODEINFO* info = GetNodeInfo(ctrl, node))
        DestroyNodeInfo(info);
}

void readModifiedNode(HController ctrl, HNodeObject node, void* user, int)
{
    readNodeInCallback(ctrl, node, user);
}

struct StormCase
{
    const char* name;
    uint32_t seed;
    bool corruptHeads;
};

void PrintTo(const StormCase& c, std::ostream* out)
{
    *out << c.name;
}

class HostileControllerTest : public NodeApiTest, public ::testing::WithParamInterface<StormCase>
{
protected:
    // Every node of the simulated tree and a few names that are no nodes.
    std::vector<std::string> readPaths()
    {
        std::vector<std::string> paths = {"usr..x", "..", "", "usr.", "sys.nosuchnode"};
        std::vector<std::string> pending = {"usr", "dev", "drv", "sys", "stat", "dbg"};
        while (!pending.empty()) {
            const std::string path = pending.back();
            pending.pop_back();
            paths.push_back(path);
            for (const std::string& child : nodes->tree().childNames(path))
                pending.push_back(path + "." + child);
        }
        return paths;
    }
};

} // namespace

TEST_P(HostileControllerTest, SurvivesTheStormAndDisconnectsPromptly)
{
    const StormCase& c = GetParam();
    ASSERT_EQ(InitKovlink(), 0);
    ASSERT_EQ(RegisterOnValueChangedGlobal(ctrl, readNodeInCallback, nullptr), 0);
    ASSERT_EQ(RegisterOnNodeModifiedGlobal(ctrl, readModifiedNode, nullptr), 0);
    ASSERT_EQ(RegisterOnNameChangedGlobal(ctrl, readNodeInCallback, nullptr), 0);
    ASSERT_EQ(RegisterOnNodeDeletedGlobal(ctrl, readNodeInCallback, nullptr), 0);
    // The waits of the disconnect are shortened here; the real bound is
    // measured against a controller that never answers (slow tests).
    controllerObject()->setDisconnectWait(300ms);

    const std::vector<std::string> paths = readPaths();
    QorSim::CHostileOptions options;
    options.seed = c.seed;
    options.frames = 1500;
    options.corruptHeads = c.corruptHeads;
    options.sparedPaths = {SPARED_NODE};
    QorSim::CHostileController storm(simulator, nodes, options);
    {
        CCacheReader first(ctrl, paths);
        std::vector<std::string> reversed(paths.rbegin(), paths.rend());
        CCacheReader second(ctrl, reversed);
        EXPECT_EQ(storm.run(), options.frames);
        // The reading goes on a little while the library works through the storm.
        std::this_thread::sleep_for(200ms);
        first.stop();
        second.stop();
        EXPECT_GT(first.calls(), 0);
        EXPECT_LT(first.longestCall(), 1s);
        EXPECT_LT(second.longestCall(), 1s);
    }

    if (!c.corruptHeads) {
        // Every frame head was sound: the connection still carries answers.
        const HNodeObject spared = GetNodeFromCache(ctrl, SPARED_NODE);
        ASSERT_GT(spared, 0);
        EXPECT_EQ(ReadNode(ctrl, spared), 0);
        int value = 0;
        EXPECT_EQ(GetNodeValueInt32(ctrl, spared, &value), 0);
        EXPECT_EQ(value, 42);
    }

    const auto start = Clock::now();
    DisconnectController(ctrl);
    EXPECT_LT(Clock::now() - start, 5s);
    EXPECT_EQ(DeinitKovlink(), 0);
}

INSTANTIATE_TEST_SUITE_P(Seeds, HostileControllerTest,
                         ::testing::Values(StormCase{"SoundHeadsSeed1", 1, false},
                                           StormCase{"SoundHeadsSeed2", 2, false},
                                           StormCase{"CorruptHeadsSeed3", 3, true},
                                           StormCase{"CorruptHeadsSeed4", 4, true}),
                         [](const ::testing::TestParamInfo<StormCase>& info) { return std::string(info.param.name); });

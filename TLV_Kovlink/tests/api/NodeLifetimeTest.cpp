// Node handles used by application threads while the controller deletes and
// re-creates those nodes: every call answers for a live or an unknown node and
// none touches a node that is already gone (the sanitizer build checks that).
#include "api/NodeApiFixture.h"

#include <atomic>
#include <random>
#include <string>
#include <thread>
#include <vector>

using namespace ApiTesting;

namespace {

constexpr int variableCount = 12;

std::string variablePath(int i)
{
    return "usr.stress.V" + std::to_string(i);
}

std::vector<std::string> stressPaths()
{
    std::vector<std::string> paths{"usr.stress", "usr.stress.Inner", "usr.stress.Inner.Leaf"};
    for (int i = 0; i < variableCount; ++i)
        paths.push_back(variablePath(i));
    return paths;
}

std::atomic<HController> deletedController{-1};

// Reads the node while the controller deletes it, on the dispatcher thread.
void onDeleted(HController ctrl, HNodeObject node)
{
    char name[64];
    GetNodeName(ctrl, node, name, sizeof name);
    deletedController.store(ctrl);
}

void onNameChanged(HController, HNodeObject) {}
void onValueChanged(HController, HNodeObject) {}

bool isOneOf(int result, std::initializer_list<int> accepted)
{
    for (int each : accepted)
        if (result == each)
            return true;
    return false;
}

} // namespace

class NodeLifetimeTest : public NodeApiTest
{
protected:
    // Builds the stress subtree in the simulated controller and announces it.
    void createSubtree()
    {
        auto& tree = nodes->tree();
        tree.add("usr", "stress", "VAR:SET");
        tree.add("usr.stress", "Inner", "VAR:SET");
        tree.add("usr.stress.Inner", "Leaf", "VAR:STRING", QorSim::CSimValue::string("leaf"));
        for (int i = 0; i < variableCount; ++i)
            tree.add("usr.stress", "V" + std::to_string(i), "VAR:INT32", QorSim::CSimValue::int32(i));
        nodes->notifyCreated(stressPaths());
    }

    // Waits until the cache has a node of that path other than `previous`.
    bool waitForCachedNode(const std::string& path, HNodeObject previous = -1)
    {
        const auto deadline = std::chrono::steady_clock::now() + 5s;
        for (;;) {
            const HNodeObject current = GetNodeFromCache(ctrl, path.c_str());
            if (current > 0 && current != previous)
                return true;
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            std::this_thread::sleep_for(1ms);
        }
    }
};

TEST_F(NodeLifetimeTest, NodeCallsRacingWithNodeDeletionAnswerForALiveOrAnUnknownNode)
{
    createSubtree();
    ASSERT_TRUE(waitForCachedNode(variablePath(variableCount - 1)));
    ASSERT_EQ(RegisterOnNodeDeletedGlobal(ctrl, [](HController c, HNodeObject n, void*) { onDeleted(c, n); }, nullptr),
              0);

    const std::vector<std::string> paths = stressPaths();
    std::atomic<bool> stop{false};
    std::atomic<int> unexpected{0};
    std::atomic<long> calls{0};
    auto expect = [&](int result, std::initializer_list<int> accepted) {
        if (!isOneOf(result, accepted))
            ++unexpected;
    };

    auto worker = [&](unsigned seed) {
        std::mt19937 random(seed);
        std::vector<HNodeObject> recent; // live and stale handles alike
        char buffer[128];
        while (!stop.load()) {
            const std::string& path = paths[random() % paths.size()];
            const HNodeObject fresh = GetNodeFromCache(ctrl, path.c_str());
            if (fresh > 0) {
                if (recent.size() < 64)
                    recent.push_back(fresh);
                else
                    recent[random() % recent.size()] = fresh;
            }
            if (recent.empty())
                continue;
            const HNodeObject h = recent[random() % recent.size()];
            const HNodeObject other = recent[random() % recent.size()];
            expect(GetNodeName(ctrl, h, buffer, sizeof buffer), {0, -15});
            const int type = GetNodeType(ctrl, h);
            if (type < 0 && type != -15)
                ++unexpected;
            expect(GetNodeValueString(ctrl, h, buffer, sizeof buffer), {0, -4, -15});
            DestroyNodeInfo(GetNodeInfo(ctrl, h));
            GetParentNode(ctrl, h);
            expect(IsNodeDescendantOf(ctrl, h, other), {0, -4, -15});
            expect(RegisterOnNameChanged(ctrl, h, onNameChanged), {0, -15});
            expect(RegisterOnNodeDeleted(ctrl, h, onValueChanged), {0, -15});
            UnregisterOnNameChanged(ctrl, h);
            UnregisterOnNodeDeleted(ctrl, h);
            // By path; registering by path would create a node absent from
            // the cache, so only the removal is called that way.
            expect(UnregisterOnValueChanged(ctrl, path.c_str()), {0, -15});
            ++calls;
        }
    };
    struct CWorkers {
        std::atomic<bool>& stop;
        std::vector<std::thread> threads;
        ~CWorkers()
        {
            stop.store(true);
            for (auto& thread : threads)
                thread.join();
        }
    } workers{stop, {}};
    for (unsigned i = 0; i < 3; ++i)
        workers.threads.emplace_back(worker, 17u + i);

    // Delete and re-create the subtree while the workers call; the controller
    // handles both on its dispatcher thread, in order.
    const std::string last = variablePath(variableCount - 1);
    for (int round = 0; round < 150; ++round) {
        const HNodeObject previous = GetNodeFromCache(ctrl, last.c_str());
        nodes->notifyDeleted({"usr.stress"});
        createSubtree();
        ASSERT_TRUE(waitForCachedNode(last, previous)) << "round " << round;
        if (round % 3 == 0)
            nodes->notifyDeleted({variablePath(round % variableCount)});
    }
    const HNodeObject lastHandle = GetNodeFromCache(ctrl, "usr.stress.Inner.Leaf");
    EXPECT_GT(lastHandle, 0);
    // The disconnect deletes the whole cache while the workers still call.
    DisconnectController(ctrl);
    std::this_thread::sleep_for(20ms);
    stop.store(true);
    for (auto& thread : workers.threads)
        thread.join();
    workers.threads.clear();

    EXPECT_EQ(unexpected.load(), 0);
    EXPECT_GT(calls.load(), 0);
    EXPECT_EQ(deletedController.load(), ctrl);
    EXPECT_EQ(GetNodeType(ctrl, lastHandle), -15);
}

// A node taken out by one deletion answers -15 to every later call, also when a
// node of the same name has been created since.
TEST_F(NodeLifetimeTest, HandleOfADeletedNodeStaysUnknownAfterRecreation)
{
    createSubtree();
    ASSERT_TRUE(waitForCachedNode("usr.stress.Inner.Leaf"));
    const HNodeObject parent = GetNodeFromCache(ctrl, "usr.stress.Inner");
    const HNodeObject leaf = GetNodeFromCache(ctrl, "usr.stress.Inner.Leaf");
    ASSERT_GT(parent, 0);
    ASSERT_EQ(GetParentNode(ctrl, leaf), parent);

    nodes->notifyDeleted({"usr.stress"});
    createSubtree();
    ASSERT_TRUE(waitForCachedNode("usr.stress.Inner.Leaf", leaf));
    const HNodeObject newLeaf = GetNodeFromCache(ctrl, "usr.stress.Inner.Leaf");
    ASSERT_GT(newLeaf, 0);
    EXPECT_NE(newLeaf, leaf);

    char buffer[64];
    for (HNodeObject stale : {parent, leaf}) {
        EXPECT_EQ(GetNodeType(ctrl, stale), -15);
        EXPECT_EQ(GetNodeName(ctrl, stale, buffer, sizeof buffer), -15);
        EXPECT_EQ(GetParentNode(ctrl, stale), -1);
        EXPECT_EQ(RegisterOnNameChanged(ctrl, stale, onNameChanged), -15);
    }
    EXPECT_EQ(GetNodeName(ctrl, newLeaf, buffer, sizeof buffer), 0);
    EXPECT_STREQ(buffer, "usr.stress.Inner.Leaf");
}

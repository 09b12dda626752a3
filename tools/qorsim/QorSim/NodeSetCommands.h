#pragma once

#include "QorSim/Simulator.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>

namespace QorSim {

class CNodeTree;

// The simulated controller's answers to node writes ("ND_Set", "ND_Set_Sync"):
// one ACK per node item, a NAK for the nodes it was told to refuse, and, when
// asked, a "NodeModified" notification that echoes every accepted value.
class CNodeSetCommands
{
public:
    // Items are refused by node id, or by path for the items that carry one.
    void refuseNode(int64_t nodeId);
    void refuseNodePath(const std::string& path);
    void acceptAll();
    void setEchoNodeModified(bool echo);
    // Accepted binary and text values are stored byte-exact into the tree's node of that id
    // (off: the tree keeps its values).
    void setValueStore(std::shared_ptr<CNodeTree> tree);

    CAnswer answer(const CCommandContext& context);

    // Called for every accepted item with its node id and value tag (or
    // none), after the write's own echo: the controller's reaction to it.
    using WriteObserver = std::function<void(int64_t nodeId, const TLV_Kovlink::TAGOBJECT* value)>;
    void setWriteObserver(WriteObserver observer);

private:
    bool isRefused(int64_t nodeId, const std::string& path) const;

    mutable std::mutex m_mutex;
    std::set<int64_t> m_refusedIds;
    std::set<std::string> m_refusedPaths;
    bool m_echo = false;
    std::shared_ptr<CNodeTree> m_store;
    WriteObserver m_observer;
};

// Registers the handlers of both commands; the returned object tunes them.
std::shared_ptr<CNodeSetCommands> installNodeSetCommands(CSimulator& simulator);

} // namespace QorSim

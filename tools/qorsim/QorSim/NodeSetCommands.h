#pragma once

#include "QorSim/Simulator.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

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
    // Accepted binary and text values are stored byte-exact into the tree's
    // node of that id (off: the tree keeps its values); flags, limits and units too.
    void setValueStore(std::shared_ptr<CNodeTree> tree);
    // Refuses an item whose node (in the value store) may not be so changed:
    // per operation ("modify", "flags", "modifyminmax", "modifyunit") a mask
    // of the node's flags and the masked values allowed, as in "ND_OpPerms".
    void setPermissions(std::vector<std::pair<std::string, std::vector<int32_t>>> permissions);

    CAnswer answer(const CCommandContext& context);

    // Called for every accepted item with its node id and value tag (or
    // none), after the write's own echo: the controller's reaction to it.
    using WriteObserver = std::function<void(int64_t nodeId, const TLV_Kovlink::TAGOBJECT* value)>;
    void setWriteObserver(WriteObserver observer);
    // The observer set now (empty for none), for one that chains it.
    WriteObserver writeObserver() const;

private:
    bool isRefused(int64_t nodeId, const std::string& path) const;
    // False when a permission forbids one of the item's fields.
    bool isPermitted(const std::shared_ptr<CNodeTree>& store, int64_t nodeId, uint32_t fields) const;

    mutable std::mutex m_mutex;
    std::set<int64_t> m_refusedIds;
    std::set<std::string> m_refusedPaths;
    bool m_echo = false;
    std::shared_ptr<CNodeTree> m_store;
    std::vector<std::pair<std::string, std::vector<int32_t>>> m_permissions;
    WriteObserver m_observer;
};

// Registers the handlers of both commands; the returned object tunes them.
std::shared_ptr<CNodeSetCommands> installNodeSetCommands(CSimulator& simulator);

} // namespace QorSim

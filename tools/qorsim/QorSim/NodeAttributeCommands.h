#pragma once

#include "QorSim/NodeTree.h"
#include "QorSim/Simulator.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace QorSim {

// Attribute lists in the node descriptions of "ND_GetSubtrees": a client that
// asks for the attribute fields (0x10000, internal 0x20000) gets each node's
// list of (attribute id, text) after the description's other fields.
class CNodeAttributeCommands
{
public:
    explicit CNodeAttributeCommands(std::shared_ptr<CNodeTreeCommands> nodes) : m_nodes(std::move(nodes)) {}

    void setStringAttribute(const std::string& path, uint16_t id, const std::string& text, bool internal = false);

    CAnswer answerGetSubtrees(const CCommandContext& context);

private:
    using Attributes = std::vector<std::pair<uint16_t, std::string>>;
    void describeChildren(const std::string& path, uint32_t mask, int depth, TLV_Kovlink::TAGOBJECT& out);
    void appendAttributes(const std::string& path, uint32_t field, TLV_Kovlink::TAGOBJECT& out,
                          TLV_Kovlink::TOBJ_UINT32& mask);

    std::shared_ptr<CNodeTreeCommands> m_nodes;
    std::mutex m_mutex;
    std::map<std::string, Attributes> m_attributes;
    std::map<std::string, Attributes> m_internalAttributes;
};

// Replaces the node tree's "ND_GetSubtrees" handler with one that adds the
// attribute lists.
std::shared_ptr<CNodeAttributeCommands> installNodeAttributeCommands(CSimulator& simulator,
                                                                     std::shared_ptr<CNodeTreeCommands> nodes);

} // namespace QorSim

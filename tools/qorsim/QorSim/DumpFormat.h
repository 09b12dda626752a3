#pragma once

#include "QorSim/Simulator.h"

#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace QorSim {

class CNodeTree;
struct CSimValue;
class CNodeTreeCommands;

// The simulated controller's text dump of a subtree: one node per line,
// indented by two spaces per level below the dumped node, as
//   Name="<name>" Type="<type text>"[ Kind="<kind>" Value="<value>"][ Flags="<n>"]
//       [ Unit="<unit>"][ Minimum="<x>" Maximum="<y>"][ Entries="<a\rb>"]
// with the kinds int32, int64, real32, real64, bool, string and bin (hex
// bytes); every quoted text has \\ \" \n \r \t escapes. Like the controller's
// own format, a node's name stands between double quotes and its value is
// written as Value="...". Flags (where they differ from a new node's), unit,
// limits and SELECT entries follow where the node has them. Building a dump
// recreates the nodes with the same types, values and all of these, so dump
// and build round-trip.
std::string dumpSubtree(const CNodeTree& tree, const std::string& path);

// A value as the dump writes it: its kind ("int32", ...) and its text; both
// empty for none. parseDumpValue reads them back; false for a malformed text.
std::pair<std::string, std::string> dumpValueText(const CSimValue& value);
bool parseDumpValue(const std::string& kind, const std::string& text, CSimValue& value);

// Builds the nodes of a dump (or of an XML dump, see XmlDumpFormat.h) below `target`. A top-level name that exists
// there already gets the first free suffix "_1", "_2", ...; `createdName` is
// the first top-level node's name as built and `created` every new path in
// order. False (nothing built) for a malformed text or a missing target.
bool buildSubtree(CNodeTree& tree, const std::string& target, const std::string& text, std::string& createdName,
                  std::vector<std::string>& created);

// "ND_QorDump" and "ND_QorBuild" over the node tree: the dump of the path
// (of each of its children for "<path>.*"),
// and the build of the text below the target path with a "NodeCreated"
// notification of the new nodes, answered with the new top node's name.
class CDumpCommands
{
public:
    explicit CDumpCommands(std::shared_ptr<CNodeTreeCommands> nodes) : m_nodes(std::move(nodes)) {}
    CAnswer dump(const CCommandContext& context);
    CAnswer build(const CCommandContext& context);
    // (target, text) of every build, in order.
    std::vector<std::pair<std::string, std::string>> builds() const;

private:
    std::shared_ptr<CNodeTreeCommands> m_nodes;
    mutable std::mutex m_mutex;
    std::vector<std::pair<std::string, std::string>> m_builds;
};

std::shared_ptr<CDumpCommands> installDumpCommands(CSimulator& simulator, std::shared_ptr<CNodeTreeCommands> nodes);

} // namespace QorSim

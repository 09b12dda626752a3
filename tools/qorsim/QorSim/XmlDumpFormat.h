#pragma once

#include <memory>
#include <string>
#include <vector>

namespace QorSim {

class CNodeTree;
class CNodeTreeCommands;
class CSimulator;

// The simulated controller's XML dump of a subtree, the form its job files
// have:
//   <?xml version="1.0" encoding="UTF-8"?>
//   <Data>
//     <Node Name="Logo" Type="JOB:Job" Flags="2">
//       <Node Name="" Type="VAR:SET" Flags="2">
//         <Node Name="exec" Type="VAR:SELECT" Flags="2" Kind="string" Value="normal" Entries="normal&#xD;skip"/>
// with the node's value as the text dump writes it (Kind, Value) and, where
// the node has them, its unit (Unit), limits (Minimum, Maximum) and entries
// (Entries, separated by carriage returns). Building it recreates all of these.
std::string dumpSubtreeXml(const CNodeTree& tree, const std::string& path);

// Builds the nodes of an XML dump below `target`, as buildSubtree does with a
// text dump: a taken top-level name gets the first free suffix "_1", "_2",
// ...; false, with nothing built, for a malformed document or a missing target.
bool buildSubtreeXml(CNodeTree& tree, const std::string& target, const std::string& text, std::string& createdName,
                     std::vector<std::string>& created);

// "XMLDump" over the node tree: the XML dump of the path it names (the
// STRING behind its INT32), or a NAK for a path the tree does not hold.
void installXmlDump(CSimulator& simulator, std::shared_ptr<CNodeTreeCommands> nodes);

} // namespace QorSim

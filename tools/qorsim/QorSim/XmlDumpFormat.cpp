/*
 * Turns a subtree of the node tree into XML and builds nodes from such XML again. dumpXmlNode()
 * walks down from one path and leaves out attributes a node has no use for; buildXmlNode() reads
 * the same attributes in a matching recursion and refuses values it cannot read in full. Each path
 * is recorded as soon as its node exists, which lets buildSubtreeXml() take back a build that
 * fails half way. installXmlDump() offers the dump as a simulator command.
 */
#include "QorSim/XmlDumpFormat.h"

#include "QorSim/DumpFormat.h"
#include "QorSim/NodeTree.h"
#include "QorSim/Simulator.h"

#include <tinyxml.h>

#include <charconv>
#include <cstring>

namespace QorSim {

using namespace TLV_Kovlink;

namespace {

// std::to_chars writes the shortest text that reads back as the same float, whatever the locale:
// 0.1f becomes "0.1". parseXmlFloat() relies on the same format.
std::string xmlFloatText(float value)
{
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// Adds the node at `path` to `parent` and then recurses into its children. A path the tree does
// not hold adds nothing.
void dumpXmlNode(const CNodeTree& tree, const std::string& path, const std::string& name, TiXmlElement& parent)
{
    CNodeTree::CFields fields;
    if (!tree.nodeFields(path, fields))
        return;
    // LinkEndChild() hands the element to its parent, so the document frees the whole tree.
    auto* element = new TiXmlElement("Node");
    parent.LinkEndChild(element);
    element->SetAttribute("Name", name);
    element->SetAttribute("Type", fields.typeText);
    element->SetAttribute("Flags", std::to_string(fields.flags));
    const auto [kind, text] = dumpValueText(fields.value);
    // Kind and Value are written together or not at all, and buildXmlNode() refuses one without
    // the other.
    if (!kind.empty()) {
        element->SetAttribute("Kind", kind);
        element->SetAttribute("Value", text);
    }
    if (!fields.unit.empty())
        element->SetAttribute("Unit", fields.unit);
    // Limits of 0 and 0 count as none. With 0 and 10 both are written, since a build needs the
    // pair.
    if (fields.minimum != 0.0f || fields.maximum != 0.0f) {
        element->SetAttribute("Minimum", xmlFloatText(fields.minimum));
        element->SetAttribute("Maximum", xmlFloatText(fields.maximum));
    }
    if (!fields.selectText.empty())
        element->SetAttribute("Entries", fields.selectText);
    for (const std::string& child : tree.childNames(path))
        dumpXmlNode(tree, path + "." + child, child, *element);
}

// The whole text has to be a number: "1.5" passes, while "1.5mm" and an empty text fail.
bool parseXmlFloat(const char* text, float& value)
{
    const char* end = text + std::strlen(text);
    const auto result = std::from_chars(text, end, value);
    return result.ec == std::errc() && result.ptr == end;
}

// Decimal digits only: "-1" fails because the target is unsigned, and "4294967296" because it
// exceeds 32 bits.
bool parseXmlFlags(const char* text, uint32_t& flags)
{
    const char* end = text + std::strlen(text);
    const auto result = std::from_chars(text, end, flags);
    return result.ec == std::errc() && result.ptr == end;
}

// Builds one element and its children below `parent`; false at the first
// malformed element. `top` allows a renamed top-level node.
bool buildXmlNode(CNodeTree& tree, const std::string& parent, const TiXmlElement& element, bool top,
               std::string& createdName, std::vector<std::string>& created)
{
    const char* name = element.Attribute("Name");
    const char* type = element.Attribute("Type");
    // A dot separates the levels of a path, so a name that contains one would point to another
    // place in the tree.
    if (element.ValueStr() != "Node" || !name || !type || !*type || std::strchr(name, '.'))
        return false;
    std::string given = name;
    // Only a job node's parameter set goes without a name.
    if (given.empty() && (top || std::strcmp(type, "VAR:SET") != 0))
        return false;
    CSimValue value;
    const char* kind = element.Attribute("Kind");
    const char* text = element.Attribute("Value");
    if ((kind != nullptr) != (text != nullptr) || (kind && !parseDumpValue(kind, text, value)))
        return false;
    if (top) {
        // The suffix goes onto the original name: with "Logo" and "Logo_1" taken, the node becomes
        // "Logo_2", not "Logo_1_1".
        for (int suffix = 1; tree.exists(parent + "." + given); ++suffix)
            given = std::string(name) + "_" + std::to_string(suffix);
        // Keeps the name of the first top-level node when the document has several.
        if (createdName.empty())
            createdName = given;
    }
    const int64_t id = given.empty() ? tree.addUnnamedSet(parent) : tree.add(parent, given, type, value);
    if (id < 0)
        return false;
    // An unnamed set leaves an empty step in the path: below "Jobs.Logo" it is "Jobs.Logo.", and
    // its child exec is "Jobs.Logo..exec".
    const std::string path = parent + "." + given;
    // Recorded before the remaining attributes are read, so that a bad one among them still gets
    // this node removed.
    created.push_back(path);
    if (const char* flagsText = element.Attribute("Flags")) {
        uint32_t flags = 0;
        if (!parseXmlFlags(flagsText, flags))
            return false;
        tree.setFlags(path, flags);
    }
    if (const char* unit = element.Attribute("Unit"))
        tree.setUnit(path, unit);
    const char* minimumText = element.Attribute("Minimum");
    const char* maximumText = element.Attribute("Maximum");
    if (minimumText || maximumText) {
        float minimum = 0.0f;
        float maximum = 0.0f;
        if (!minimumText || !maximumText || !parseXmlFloat(minimumText, minimum) || !parseXmlFloat(maximumText, maximum))
            return false;
        tree.setRange(path, minimum, maximum);
    }
    if (const char* entries = element.Attribute("Entries"))
        tree.setSelectEntries(path, entries);
    for (const TiXmlElement* child = element.FirstChildElement(); child; child = child->NextSiblingElement())
        if (!buildXmlNode(tree, path, *child, false, createdName, created))
            return false;
    return true;
}

} // namespace

std::string dumpSubtreeXml(const CNodeTree& tree, const std::string& path)
{
    TiXmlDocument document;
    document.LinkEndChild(new TiXmlDeclaration("1.0", "UTF-8", ""));
    auto* data = new TiXmlElement("Data");
    document.LinkEndChild(data);
    const size_t dot = path.rfind('.');
    // The top element carries just the last step of the path: "Jobs.Logo" is written as "Logo", so
    // it can be built below another target.
    dumpXmlNode(tree, path, dot == std::string::npos ? path : path.substr(dot + 1), *data);
    TiXmlPrinter printer;
    printer.SetIndent("  ");
    document.Accept(&printer);
    return printer.Str();
}

// Both output arguments should come in empty: a failure removes every path in `created`, and a
// createdName already set is not replaced.
bool buildSubtreeXml(CNodeTree& tree, const std::string& target, const std::string& text, std::string& createdName,
                     std::vector<std::string>& created)
{
    TiXmlDocument document;
    document.Parse(text.c_str(), nullptr, TIXML_ENCODING_UTF8);
    const TiXmlElement* data = document.RootElement();
    if (document.Error() || !data || data->ValueStr() != "Data" || !data->FirstChildElement() ||
        !tree.exists(target))
        return false;
    for (const TiXmlElement* node = data->FirstChildElement(); node; node = node->NextSiblingElement()) {
        if (!buildXmlNode(tree, target, *node, true, createdName, created)) {
            // Undo what was built, top-level nodes with all below them.
            for (auto path = created.rbegin(); path != created.rend(); ++path)
                tree.remove(*path);
            created.clear();
            createdName.clear();
            return false;
        }
    }
    return true;
}

void installXmlDump(CSimulator& simulator, std::shared_ptr<CNodeTreeCommands> nodes)
{
    // The handler holds a weak pointer and so does not keep the node tree alive; once the tree is
    // gone, the command gets a NAK.
    std::weak_ptr<CNodeTreeCommands> weak = nodes;
    simulator.setCommandHandler("XMLDump", [weak](const CCommandContext& context) {
        const auto held = weak.lock();
        // The path is the STRING behind the INT32; a UINT16 may come first.
        std::string path;
        // With UINT16, INT32, STRING the loop stops at i = 1 and takes argument 2. Without an
        // INT32 the path stays empty, which ends in the NAK below.
        for (int i = 0; context.argument(i); ++i)
            if (tagCast<TOBJ_INT32>(context.argument(i))) {
                path = context.textArgument(i + 1);
                break;
            }
        if (!held || path.empty() || !held->tree().exists(path))
            return CAnswer::nak(context.requestId());
        CAnswer answer;
        answer.addPiece(context.requestId()).addChild<TOBJ_STRING>(dumpSubtreeXml(held->tree(), path));
        return answer;
    });
}

} // namespace QorSim

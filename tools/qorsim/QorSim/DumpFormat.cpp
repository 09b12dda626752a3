#include "QorSim/DumpFormat.h"

#include "QorSim/NodeTree.h"
#include "QorSim/XmlDumpFormat.h"
#include "TLV_Kovlink/codec/TagTypes.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <optional>
#include <utility>

namespace QorSim {

using namespace TLV_Kovlink;

namespace {

constexpr const char* HEX = "0123456789abcdef";

template <class Number>
std::string numberText(Number value)
{
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::string quoted(const std::string& text)
{
    std::string out = "\"";
    for (char c : text) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '"': out += "\\\""; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default: out += c;
        }
    }
    return out + "\"";
}

// The kind and the value text of a value, both empty for none.
std::pair<std::string, std::string> valueText(const CSimValue& value)
{
    switch (value.kind) {
    case CSimValue::Kind::Int32: return {"int32", numberText(int32_t(value.integer))};
    case CSimValue::Kind::Int64: return {"int64", numberText(value.integer)};
    case CSimValue::Kind::Real32: return {"real32", numberText(float(value.real))};
    case CSimValue::Kind::Real64: return {"real64", numberText(value.real)};
    case CSimValue::Kind::Boolean: return {"bool", value.integer ? "true" : "false"};
    case CSimValue::Kind::String: return {"string", value.text};
    case CSimValue::Kind::Bin: {
        std::string hex;
        for (uint8_t byte : value.bytes) {
            hex += HEX[byte >> 4];
            hex += HEX[byte & 0xF];
        }
        return {"bin", hex};
    }
    case CSimValue::Kind::None: break;
    }
    return {};
}

void dumpNode(const CNodeTree& tree, const std::string& path, const std::string& name, int depth, std::string& out)
{
    CNodeTree::CFields fields;
    if (!tree.nodeFields(path, fields))
        return;
    out += std::string(size_t(depth) * 2, ' ') + "Name=" + quoted(name) + " Type=" + quoted(fields.typeText);
    const std::pair<std::string, std::string> valuePart = valueText(fields.value);
    if (!valuePart.first.empty())
        out += " Kind=" + quoted(valuePart.first) + " Value=" + quoted(valuePart.second);
    // What a copy needs to be the node's equal, each only where it differs from a new node's.
    if (fields.flags != kNewNodeFlags)
        out += " Flags=" + quoted(numberText(fields.flags));
    if (!fields.unit.empty())
        out += " Unit=" + quoted(fields.unit);
    if (fields.minimum != 0.0f || fields.maximum != 0.0f)
        out += " Minimum=" + quoted(numberText(fields.minimum)) + " Maximum=" + quoted(numberText(fields.maximum));
    if (!fields.selectText.empty())
        out += " Entries=" + quoted(fields.selectText);
    out += '\n';
    for (const std::string& child : tree.childNames(path))
        dumpNode(tree, path + "." + child, child, depth + 1, out);
}

template <class Number>
bool parseNumber(const std::string& text, Number& value)
{
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

bool parseQuoted(const std::string& text, std::string& value)
{
    if (text.size() < 2 || text.front() != '"' || text.back() != '"')
        return false;
    for (size_t i = 1; i + 1 < text.size(); ++i) {
        char c = text[i];
        if (c == '"')
            return false;
        if (c == '\\') {
            if (++i + 1 >= text.size())
                return false;
            switch (text[i]) {
            case 'n': c = '\n'; break;
            case 'r': c = '\r'; break;
            case 't': c = '\t'; break;
            case '\\': c = '\\'; break;
            case '"': c = '"'; break;
            default: return false;
            }
        }
        value += c;
    }
    return true;
}

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

bool parseValue(const std::string& kind, const std::string& rest, CSimValue& value)
{
    if (kind == "int32" || kind == "int64") {
        int64_t number = 0;
        if (!parseNumber(rest, number))
            return false;
        value = kind == "int32" ? CSimValue::int32(int32_t(number)) : CSimValue::int64(number);
        return true;
    }
    if (kind == "real32") {
        float number = 0;
        if (!parseNumber(rest, number))
            return false;
        value = CSimValue::real32(number);
        return true;
    }
    if (kind == "real64") {
        double number = 0;
        if (!parseNumber(rest, number))
            return false;
        value = CSimValue::real64(number);
        return true;
    }
    if (kind == "bool" && (rest == "true" || rest == "false")) {
        value = CSimValue::boolean(rest == "true");
        return true;
    }
    if (kind == "string") {
        value = CSimValue::string(rest);
        return true;
    }
    if (kind == "bin" && rest.size() % 2 == 0) {
        std::vector<uint8_t> bytes;
        for (size_t i = 0; i < rest.size(); i += 2) {
            const int high = hexDigit(rest[i]);
            const int low = hexDigit(rest[i + 1]);
            if (high < 0 || low < 0)
                return false;
            bytes.push_back(uint8_t(high * 16 + low));
        }
        value = CSimValue::bin(std::move(bytes));
        return true;
    }
    return false;
}

struct CDumpLine
{
    int depth = 0;
    std::string name;
    std::string typeText;
    CSimValue value;
    std::optional<uint32_t> flags;
    std::string unit;
    bool hasRange = false;
    float minimum = 0.0f;
    float maximum = 0.0f;
    std::string entries;
};

// Reads `Key="..."` at `position` (escapes as quoted() writes them) and moves
// behind it.
bool parseField(const std::string& line, size_t& position, const char* key, std::string& value)
{
    const std::string opening = std::string(key) + "=\"";
    if (line.compare(position, opening.size(), opening) != 0)
        return false;
    const size_t first = position + opening.size() - 1;
    size_t last = first + 1;
    while (last < line.size() && line[last] != '"')
        last += line[last] == '\\' ? 2 : 1;
    if (last >= line.size())
        return false;
    position = last + 1;
    return parseQuoted(line.substr(first, last - first + 1), value);
}

bool parseLine(const std::string& line, CDumpLine& parsed)
{
    size_t position = 0;
    while (position < line.size() && line[position] == ' ')
        ++position;
    if (position % 2 != 0)
        return false;
    parsed.depth = int(position / 2);
    if (!parseField(line, position, "Name", parsed.name) || parsed.name.find_first_of(".\"") != std::string::npos)
        return false;
    if (line.compare(position, 1, " ") != 0 || !parseField(line, ++position, "Type", parsed.typeText) ||
        parsed.typeText.empty())
        return false;
    // Only a job node's parameter set goes without a name.
    if (parsed.name.empty() && (parsed.depth == 0 || parsed.typeText != "VAR:SET"))
        return false;
    // The optional fields, each at most once and in the order the dump writes them.
    const auto next = [&](const char* key) {
        if (line.compare(position, 1, " ") != 0 || line.compare(position + 1, std::strlen(key), key) != 0)
            return false;
        ++position;
        return true;
    };
    std::string kind;
    std::string text;
    if (next("Kind=")) {
        if (!parseField(line, position, "Kind", kind) || !next("Value=") ||
            !parseField(line, position, "Value", text) || !parseValue(kind, text, parsed.value))
            return false;
    }
    std::string field;
    if (next("Flags=")) {
        uint32_t flags = 0;
        if (!parseField(line, position, "Flags", field) || !parseNumber(field, flags))
            return false;
        parsed.flags = flags;
    }
    if (next("Unit=") && !parseField(line, position, "Unit", parsed.unit))
        return false;
    if (next("Minimum=")) {
        std::string maximum;
        if (!parseField(line, position, "Minimum", field) || !parseNumber(field, parsed.minimum) ||
            !next("Maximum=") || !parseField(line, position, "Maximum", maximum) ||
            !parseNumber(maximum, parsed.maximum))
            return false;
        parsed.hasRange = true;
    }
    if (next("Entries=") && !parseField(line, position, "Entries", parsed.entries))
        return false;
    return position == line.size();
}

} // namespace

std::pair<std::string, std::string> dumpValueText(const CSimValue& value)
{
    return valueText(value);
}

bool parseDumpValue(const std::string& kind, const std::string& text, CSimValue& value)
{
    return parseValue(kind, text, value);
}

std::string dumpSubtree(const CNodeTree& tree, const std::string& path)
{
    std::string out;
    const size_t dot = path.rfind('.');
    dumpNode(tree, path, dot == std::string::npos ? path : path.substr(dot + 1), 0, out);
    return out;
}

bool buildSubtree(CNodeTree& tree, const std::string& target, const std::string& text, std::string& createdName,
                  std::vector<std::string>& created)
{
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first != std::string::npos && text[first] == '<')
        return buildSubtreeXml(tree, target, text, createdName, created);
    std::vector<CDumpLine> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        start = end + 1;
        if (line.find_first_not_of(' ') == std::string::npos)
            continue;
        CDumpLine parsed;
        if (!parseLine(line, parsed))
            return false;
        // A line is at most one level below the one before it.
        const int deepest = lines.empty() ? 0 : lines.back().depth + 1;
        if (parsed.depth > deepest)
            return false;
        lines.push_back(std::move(parsed));
    }
    if (lines.empty() || !tree.exists(target))
        return false;

    std::vector<std::string> lastAtDepth; // the path of the latest node of each depth
    for (const CDumpLine& line : lines) {
        const std::string parent = line.depth == 0 ? target : lastAtDepth[size_t(line.depth) - 1];
        std::string name = line.name;
        if (line.depth == 0) {
            const std::string base = name;
            for (int suffix = 1; tree.exists(target + "." + name); ++suffix)
                name = base + "_" + std::to_string(suffix);
            if (createdName.empty())
                createdName = name;
        }
        const int64_t id = name.empty() ? tree.addUnnamedSet(parent) : tree.add(parent, name, line.typeText, line.value);
        if (id < 0) {
            // A child below a non-container or a repeated name: undo what was built.
            for (const std::string& path : created)
                tree.remove(path);
            created.clear();
            createdName.clear();
            return false;
        }
        const std::string path = parent + "." + name;
        created.push_back(path);
        if (line.flags)
            tree.setFlags(path, *line.flags);
        if (!line.unit.empty())
            tree.setUnit(path, line.unit);
        if (line.hasRange)
            tree.setRange(path, line.minimum, line.maximum);
        if (!line.entries.empty())
            tree.setSelectEntries(path, line.entries);
        lastAtDepth.resize(size_t(line.depth) + 1);
        lastAtDepth[size_t(line.depth)] = path;
    }
    return true;
}

CAnswer CDumpCommands::dump(const CCommandContext& context)
{
    std::string path = context.textArgument(0);
    // "<path>.*" dumps the node's children one after the other (a pen file).
    const bool children = path.size() > 2 && path.compare(path.size() - 2, 2, ".*") == 0;
    if (children)
        path.resize(path.size() - 2);
    if (!m_nodes->tree().exists(path))
        return CAnswer::nak(context.requestId());
    std::string text;
    if (!children)
        text = dumpSubtree(m_nodes->tree(), path);
    for (const std::string& child : children ? m_nodes->tree().childNames(path) : std::vector<std::string>())
        text += dumpSubtree(m_nodes->tree(), path + "." + child);
    CAnswer answer;
    answer.addPiece(context.requestId()).addChild<TOBJ_STRING>(text);
    return answer;
}

CAnswer CDumpCommands::build(const CCommandContext& context)
{
    const std::string target = context.textArgument(0);
    const std::string text = context.textArgument(3);
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        m_builds.emplace_back(target, text);
    }
    std::string createdName;
    std::vector<std::string> created;
    if (!buildSubtree(m_nodes->tree(), target, text, createdName, created))
        return CAnswer::nak(context.requestId());
    m_nodes->notifyCreated(created);
    CAnswer answer;
    answer.addPiece(context.requestId()).addChild<TOBJ_NAME>(createdName);
    return answer;
}

std::vector<std::pair<std::string, std::string>> CDumpCommands::builds() const
{
    std::lock_guard<std::mutex> guard(m_mutex);
    return m_builds;
}

std::shared_ptr<CDumpCommands> installDumpCommands(CSimulator& simulator, std::shared_ptr<CNodeTreeCommands> nodes)
{
    auto commands = std::make_shared<CDumpCommands>(std::move(nodes));
    simulator.setCommandHandler("ND_QorDump",
                                [commands](const CCommandContext& context) { return commands->dump(context); });
    simulator.setCommandHandler("ND_QorBuild",
                                [commands](const CCommandContext& context) { return commands->build(context); });
    return commands;
}

} // namespace QorSim

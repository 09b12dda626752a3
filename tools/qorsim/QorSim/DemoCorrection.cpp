/*
 * Emulates a controller's scan-field correction on top of a node tree. Measured squares give a
 * strength, the strength gives two tables of offsets stored as binary nodes, and the tables give
 * the grid values. The constructor takes each handler or observer already in place and wraps it,
 * so requests that do not concern the correction still reach the earlier one. Grid, dump and
 * script requests read the tree when they arrive, so they see the tables as last calculated or
 * loaded. Loading goes the other way: the text is checked completely before the tree changes.
 */
#include "QorSim/DemoCorrection.h"

#include "QorSim/CorrectionCommands.h"
#include "QorSim/CorrectionFixture.h"
#include "QorSim/DataCommands.h"
#include "QorSim/DumpFormat.h"
#include "QorSim/NodeSetCommands.h"
#include "QorSim/NodeTree.h"
#include "QorSim/Simulator.h"
#include "TLV_Kovlink/codec/TagTypes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace QorSim {

using namespace TLV_Kovlink;

namespace {

// Paths below this node are cut at size() + 1 to drop the prefix and its dot, so this string must
// not end in a dot.
const std::string g_CorrectionDevice = "dev.dist_xy";
const std::string g_CorrectionTables = "dev.dist_xy.tbl";
const char* const g_CorrectionDumpRoot = "<DISTORTION>";
// The demo's lens before any calculation.
constexpr double kDemoInitialStrength = 0.03;
// Table counts per half field. A signed 24-bit entry spans -2^23 to 2^23 - 1, so offsets must stay
// below 1.0; the strength limit of a quarter keeps calculated ones far inside.
constexpr double kDemoTableUnit = 8388608.0; // 2^23
// gridValue uses half of this for a position of 1, so the two field edges together span at most
// 2^31 and each value fits an int32_t.
constexpr double kDemoGridUnit = 2147483648.0; // 2^31
// The grid stays inside the full range, however strong the correction.
constexpr double kDemoGridReach = 0.9;

// What a dump leaves out: the calculations' state and triggers, which a load
// must never set off.
bool isCalculationState(const std::string& relative)
{
    // Compared with the whole path below dev.dist_xy, not the last name alone: a "calc" variable
    // in a set other than m_zmd is still dumped and loaded.
    return relative == "calc_2D" || relative == "calcStatus" || relative == "calcProgress" || relative == "m_zmd.calc";
}

// Reads the value and, if asked, the type text in one lookup. The lookup's own result is not
// passed on; loadXml takes an empty type text as the sign that the correction has no such
// variable.
CSimValue correctionValue(const CNodeTree& tree, const std::string& path, std::string* type = nullptr)
{
    std::string typeText;
    CSimValue value;
    tree.nodeInfo(path, typeText, value);
    if (type)
        *type = typeText;
    return value;
}

// Reads any numeric kind as a double. A node holding something else, such as text, yields the
// fallback, so the calculations always have a number to work with.
double correctionReal(const CNodeTree& tree, const std::string& path, double fallback)
{
    const CSimValue value = correctionValue(tree, path);
    switch (value.kind) {
    case CSimValue::Kind::Real32:
    case CSimValue::Kind::Real64: return value.real;
    case CSimValue::Kind::Int32:
    case CSimValue::Kind::Int64: return double(value.integer);
    default: return fallback;
    }
}

// Only the first two characters of the configuration count, so any text starting with "3D" selects
// several planes and everything else, empty text included, means one plane.
bool isVolumeCorrection(const CNodeTree& tree)
{
    return correctionValue(tree, g_CorrectionDevice + ".config").text.compare(0, 2, "3D") == 0;
}

// The nominalPosition position of sample i of n, -1 ... 1.
double nominalPosition(int i)
{
    // With 65 samples, i = 0 gives -1, i = 32 gives 0 and i = 64 gives 1; the odd count puts a
    // sample exactly on the centre.
    return 2.0 * double(i) / double(CDemoCorrection::kSamples - 1) - 1.0;
}

// Reads one signed offset in the layout table() writes: rows of y, x running fastest, three bytes
// per sample, high byte first.
int32_t tableOffset(const std::vector<uint8_t>& table, int x, int y)
{
    const size_t at = 3u * size_t(y * CDemoCorrection::kSamples + x);
    // A missing or short table counts as no correction at this sample, which leaves the nominal
    // position unchanged.
    if (at + 2 >= table.size())
        return 0;
    int32_t value = int32_t((uint32_t(table[at]) << 16) | (uint32_t(table[at + 1]) << 8) | uint32_t(table[at + 2]));
    // Extends the sign from bit 23: the bytes FC 28 F6 read as 16525558, and subtracting 2^24
    // gives -251658.
    if (value & 0x800000)
        value -= 0x1000000;
    return value;
}

// Escapes what would end a text or a double-quoted attribute. The apostrophe can stay as it is
// because the dump quotes its attributes with double quotes only. loadXml relies on this, since it
// finds the end of names and values by searching for quotes and tags.
std::string xmlEscaped(const std::string& text)
{
    std::string result;
    for (const char c : text) {
        switch (c) {
        case '&': result += "&amp;"; break;
        case '<': result += "&lt;"; break;
        case '>': result += "&gt;"; break;
        case '"': result += "&quot;"; break;
        default: result += c;
        }
    }
    return result;
}

// Decodes in a single pass and never looks at its own output again, so "&amp;lt;" becomes "&lt;"
// and not "<". An ampersand that starts none of the five entities, as in "&#10;", is kept as it
// stands.
std::string xmlUnescaped(const std::string& text)
{
    static const std::pair<const char*, char> entities[] = {
        {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}, {"&amp;", '&'}};
    std::string result;
    for (size_t i = 0; i < text.size();) {
        bool replaced = false;
        if (text[i] == '&')
            for (const auto& [entity, c] : entities) {
                const std::string name = entity;
                if (text.compare(i, name.size(), name) == 0) {
                    result += c;
                    i += name.size();
                    replaced = true;
                    break;
                }
            }
        if (!replaced)
            result += text[i++];
    }
    return result;
}

// Nine significant digits bring back the same float and seventeen the same double, so a finite
// value survives a dump and a load unchanged.
std::string dumpNumber(double value, int digits)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.*g", digits, value);
    return text;
}

// The value as a dump's text and its type name; false for a value a dump does not hold.
bool dumpedValueText(const std::string& typeText, const CSimValue& value, std::string& text, std::string& type)
{
    // The dump names the type without its prefix: "VAR:INT32" becomes "INT32". Loading does not
    // use this name; the kind of the node in the tree decides how the text is read.
    type = typeText.compare(0, 4, "VAR:") == 0 ? typeText.substr(4) : typeText;
    switch (value.kind) {
    case CSimValue::Kind::Int32:
    case CSimValue::Kind::Int64: text = std::to_string(value.integer); return true;
    case CSimValue::Kind::Real32: text = dumpNumber(value.real, 9); return true;
    case CSimValue::Kind::Real64: text = dumpNumber(value.real, 17); return true;
    case CSimValue::Kind::Boolean: text = value.integer ? "TRUE" : "FALSE"; return true;
    case CSimValue::Kind::String: text = xmlEscaped(value.text); return true;
    case CSimValue::Kind::Bin: {
        static const char digits[] = "0123456789abcdef";
        text.clear();
        text.reserve(value.bytes.size() * 2);
        for (const uint8_t byte : value.bytes) {
            text += digits[byte >> 4];
            text += digits[byte & 0xF];
        }
        return true;
    }
    default: return false;
    }
}

// Accepts digits of either case, two per byte and high half first, so "fc28" gives FC 28. An odd
// length or any other character, a space or line break included, fails; the bytes may then be
// partly filled and must not be used.
bool hexToBytes(const std::string& text, std::vector<uint8_t>& bytes)
{
    if (text.size() % 2)
        return false;
    bytes.clear();
    bytes.reserve(text.size() / 2);
    for (size_t i = 0; i < text.size(); i += 2) {
        const auto digit = [](char c) {
            if (c >= '0' && c <= '9')
                return c - '0';
            if (c >= 'a' && c <= 'f')
                return c - 'a' + 10;
            return c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
        };
        const int high = digit(text[i]);
        const int low = digit(text[i + 1]);
        if (high < 0 || low < 0)
            return false;
        bytes.push_back(uint8_t(high * 16 + low));
    }
    return true;
}

// The dumped text as a value of the node's own kind; false when it does not fit.
bool loadedValue(const CSimValue& current, const std::string& text, CSimValue& value)
{
    char* end = nullptr;
    switch (current.kind) {
    case CSimValue::Kind::Int32:
    case CSimValue::Kind::Int64: {
        // The whole text has to be consumed, so "12 " or "12.5" is refused for an integer node.
        // Empty text needs its own test because the parser then stops at the terminating zero,
        // just as after a complete number.
        const long long parsed = std::strtoll(text.c_str(), &end, 10);
        if (text.empty() || *end)
            return false;
        if (current.kind == CSimValue::Kind::Int32 && (parsed < INT32_MIN || parsed > INT32_MAX))
            return false;
        value = current.kind == CSimValue::Kind::Int32 ? CSimValue::int32(int32_t(parsed)) : CSimValue::int64(parsed);
        return true;
    }
    case CSimValue::Kind::Real32:
    case CSimValue::Kind::Real64: {
        const double parsed = std::strtod(text.c_str(), &end);
        // Besides "nan" and "inf" this refuses numbers too large for a double, such as "1e999",
        // which the parser turns into infinity.
        if (text.empty() || *end || !std::isfinite(parsed))
            return false;
        value = current.kind == CSimValue::Kind::Real32 ? CSimValue::real32(float(parsed)) : CSimValue::real64(parsed);
        return true;
    }
    case CSimValue::Kind::Boolean:
        if (text != "TRUE" && text != "FALSE")
            return false;
        value = CSimValue::boolean(text == "TRUE");
        return true;
    case CSimValue::Kind::String: value = CSimValue::string(text); return true;
    case CSimValue::Kind::Bin: {
        std::vector<uint8_t> bytes;
        // A binary value must keep the node's present length. A table of 65 × 65 × 3 = 12675 bytes
        // therefore needs exactly 25350 hex digits, and later readers can go on indexing it by
        // sample.
        if (!hexToBytes(text, bytes) || bytes.size() != current.bytes.size())
            return false;
        value = CSimValue::bin(std::move(bytes));
        return true;
    }
    default: return false;
    }
}

// As the firmware does: a SELECT value is one of its entries, a number lies
// within the node's range (none when both limits are 0).
bool allowedByNode(const CNodeTree& tree, const std::string& path, const CSimValue& value)
{
    CNodeTree::CFields fields;
    if (!tree.nodeFields(path, fields))
        return false;
    switch (value.kind) {
    case CSimValue::Kind::String: {
        // Only a SELECT node with a list restricts its text; the entries are separated by carriage
        // returns and must match exactly, including case.
        if (fields.typeText != "VAR:SELECT" || fields.selectText.empty())
            return true;
        std::stringstream entries(fields.selectText);
        for (std::string entry; std::getline(entries, entry, '\r');)
            if (entry == value.text)
                return true;
        return false;
    }
    case CSimValue::Kind::Int32:
    case CSimValue::Kind::Int64:
    case CSimValue::Kind::Real32:
    case CSimValue::Kind::Real64: {
        const double number = value.kind == CSimValue::Kind::Int32 || value.kind == CSimValue::Kind::Int64
                                  ? double(value.integer)
                                  : value.real;
        // Both limits are inclusive, and they apply only when the minimum lies below the maximum.
        // With 0 and 100, the value 100 passes and 100.5 fails; with 0 and 0 every number passes.
        return !(fields.minimum < fields.maximum) ||
               (number >= double(fields.minimum) && number <= double(fields.maximum));
    }
    default: return true;
    }
}

// Writes a set's variables as one node element and its subsets as further node elements after it,
// never inside it. loadXml depends on this flat layout, because it ends a set at the next closing
// node tag. The path must be the correction device or lie below it, since the prefix is cut off by
// length.
void dumpCorrectionSet(const CNodeTree& tree, const std::string& path, std::string& text)
{
    std::string body;
    std::vector<std::string> sets;
    for (const std::string& child : tree.childNames(path)) {
        if (child.empty())
            continue;
        const std::string childPath = path + "." + child;
        std::string typeText;
        const CSimValue value = correctionValue(tree, childPath, &typeText);
        if (typeText == "VAR:SET") {
            sets.push_back(childPath);
            continue;
        }
        std::string shown;
        std::string type;
        if (isCalculationState(childPath.substr(g_CorrectionDevice.size() + 1)) ||
            !dumpedValueText(typeText, value, shown, type))
            continue;
        body += "  <var name=\"" + xmlEscaped(child) + "\" type=\"" + xmlEscaped(type) + "\">" + shown + "</var>\n";
    }
    // A set without variables to show gets no element of its own, but its subsets are still
    // visited.
    if (!body.empty())
        text += " <node name=\"" + xmlEscaped(path) + "\">\n" + body + " </node>\n";
    for (const std::string& set : sets)
        dumpCorrectionSet(tree, set, text);
}

} // namespace

// Each offset is zero on both axes and grows towards the corners. With k = 0.03, the corner u = v
// = 1 gets -0.03 × 2^23, rounded to -251658 and stored as FC 28 F6. The caller keeps k well below
// 1 in size, as the mask simply drops whatever does not fit in 24 bits.
std::vector<uint8_t> CDemoCorrection::table(double k, bool yAxis)
{
    std::vector<uint8_t> bytes;
    bytes.reserve(CCorrectionState::TABLE_BYTES);
    for (int y = 0; y < kSamples; ++y)
        for (int x = 0; x < kSamples; ++x) {
            const double u = nominalPosition(x);
            const double v = nominalPosition(y);
            // The lens pulls the edges out; the correction pulls them back in.
            const double offset = yAxis ? -k * v * u * u : -k * u * v * v;
            const auto value = uint32_t(int32_t(std::lround(offset * kDemoTableUnit))) & 0xFFFFFFu;
            bytes.push_back(uint8_t(value >> 16));
            bytes.push_back(uint8_t(value >> 8));
            bytes.push_back(uint8_t(value));
        }
    return bytes;
}

// Replaces both tables from the same strength so that the two axes stay consistent. It announces
// nothing: the write observer below calls notifyModified for both nodes after it.
void CDemoCorrection::setTables(CNodeTree& tree, double k)
{
    tree.setValue(g_CorrectionTables + ".ch0_data", CSimValue::bin(table(k, false)));
    tree.setValue(g_CorrectionTables + ".ch1_data", CSimValue::bin(table(k, true)));
}

// Averages three inner and three outer extents, each taken as 100 when it is not a number. Inner
// 100 and outer 103 give 103 / 100 - 1 = 0.03, while equal extents give 0 and so tables without
// any offset.
double CDemoCorrection::measuredStrength(const CNodeTree& tree)
{
    const double inner = (correctionReal(tree, g_CorrectionDevice + ".x_int", 100.0) +
                          correctionReal(tree, g_CorrectionDevice + ".y_int1", 100.0) +
                          correctionReal(tree, g_CorrectionDevice + ".y_int2", 100.0)) /
                         3.0;
    const double outer = (correctionReal(tree, g_CorrectionDevice + ".x_ext1", 100.0) +
                          correctionReal(tree, g_CorrectionDevice + ".x_ext2", 100.0) +
                          correctionReal(tree, g_CorrectionDevice + ".y_ext", 100.0)) /
                         3.0;
    // Written as a negation so that NaN is caught along with zero and negative sizes, before the
    // division.
    if (!(inner > 0.0))
        return 0.0;
    // Squares bent so far would leave the field: the firmware stops at a quarter.
    return std::clamp(outer / inner - 1.0, -0.25, 0.25);
}

CCorrectionGridShape CDemoCorrection::gridShape(const CNodeTree& tree)
{
    CCorrectionGridShape shape;
    shape.xCount = kSamples;
    shape.yCount = kSamples;
    shape.zCount = isVolumeCorrection(tree) ? kPlanes3D : 1;
    shape.valuesPerSample = 3;
    // The field reaches 50 to either side at scale 1. The lower bound of 0.1 keeps the range from
    // collapsing or turning over when the scale is zero or negative.
    const float half = float(50.0 * std::max(0.1, correctionReal(tree, g_CorrectionDevice + ".field_scale", 1.0)));
    // The height is split evenly around zero, so 20 gives -10 to 10; a single plane has no depth.
    const float depth = shape.zCount > 1 ? float(correctionReal(tree, g_CorrectionDevice + ".zvh", 20.0) / 2.0) : 0.0f;
    shape.ranges = {-half, -half, -depth, half, half, depth};
    return shape;
}

// Here k selects the component: 0 for X, 1 for Y and 2 for Z. X and Y are the nominal position
// plus the table offset, and every plane gets the same ones, as z does not enter into them.
int32_t CDemoCorrection::gridValue(const CNodeTree& tree, int x, int y, int z, int k)
{
    const int planes = isVolumeCorrection(tree) ? kPlanes3D : 1;
    // Spreads the planes evenly: with three, z = 0, 1, 2 gives -0.9, 0 and 0.9 times 2^30. The
    // single plane of a 2D correction is answered before the division by planes - 1, which would
    // be zero.
    if (k == 2)
        return planes > 1 ? int32_t(std::lround((2.0 * z / (planes - 1) - 1.0) * kDemoGridReach * kDemoGridUnit / 2.0))
                          : 0;
    const std::vector<uint8_t> bytes =
        correctionValue(tree, g_CorrectionTables + (k == 0 ? ".ch0_data" : ".ch1_data")).bytes;
    const double position =
        (k == 0 ? nominalPosition(x) : nominalPosition(y)) + double(tableOffset(bytes, x, y)) / kDemoTableUnit;
    // At the corner with k = 0.03 the position is about 0.97, which gives 937376640. The clamp
    // comes before the scaling, so no table content can push the result beyond 0.9 × 2^30.
    return int32_t(std::lround(std::clamp(position, -1.0, 1.0) * kDemoGridReach * kDemoGridUnit / 2.0));
}

// Without a correction node the result is an empty root element, which loadXml refuses because it
// names no variable.
std::string CDemoCorrection::dumpXml(const CNodeTree& tree)
{
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<DISTORTION>\n";
    if (tree.exists(g_CorrectionDevice))
        dumpCorrectionSet(tree, g_CorrectionDevice, text);
    return text + "</DISTORTION>\n";
}

// Works in two passes: the first parses and checks everything into a list, the second writes it.
// An error in the last element therefore leaves the tree as it was. The parser accepts the form
// dumpXml writes, with the same attribute order and spacing, and is no general XML reader.
bool CDemoCorrection::loadXml(CNodeTree& tree, const std::string& text, std::vector<std::string>& changed)
{
    changed.clear();
    const size_t root = text.find("<DISTORTION>");
    const size_t rootEnd = text.find("</DISTORTION>");
    if (root == std::string::npos || rootEnd == std::string::npos || rootEnd < root)
        return false;
    const std::string body = text.substr(root, rootEnd - root);
    // Scanned by hand: a table's value is tens of kilobytes, more than a
    // recursive regular-expression matcher's stack takes.
    std::vector<std::pair<std::string, CSimValue>> values;
    const std::string nodeStart = "<node name=\"";
    const std::string varStart = "<var name=\"";
    for (size_t set = body.find(nodeStart); set != std::string::npos; set = body.find(nodeStart, set)) {
        const size_t nameEnd = body.find("\">", set + nodeStart.size());
        const size_t setEnd = body.find("</node>", set);
        if (nameEnd == std::string::npos || setEnd == std::string::npos || setEnd < nameEnd)
            return false;
        const std::string path = xmlUnescaped(body.substr(set + nodeStart.size(), nameEnd - set - nodeStart.size()));
        const std::string variables = body.substr(nameEnd + 2, setEnd - nameEnd - 2);
        // Continue behind this set whatever happens to it; the skip below relies on the search
        // position having moved already.
        set = setEnd;
        // Only the correction's own variables: a file cannot reach any other node.
        if (path != g_CorrectionDevice && path.compare(0, g_CorrectionDevice.size() + 1, g_CorrectionDevice + ".") != 0)
            continue;
        for (size_t item = variables.find(varStart); item != std::string::npos;
             item = variables.find(varStart, item)) {
            const size_t nameClose = variables.find('"', item + varStart.size());
            const std::string typeStart = " type=\"";
            if (nameClose == std::string::npos || variables.compare(nameClose + 1, typeStart.size(), typeStart) != 0)
                return false;
            const size_t typeClose = variables.find("\">", nameClose + 1 + typeStart.size());
            const size_t valueEnd = variables.find("</var>", item);
            if (typeClose == std::string::npos || valueEnd == std::string::npos || valueEnd < typeClose)
                return false;
            const std::string name =
                xmlUnescaped(variables.substr(item + varStart.size(), nameClose - item - varStart.size()));
            const std::string shown = variables.substr(typeClose + 2, valueEnd - typeClose - 2);
            item = valueEnd;
            const std::string full = path + "." + name;
            std::string typeText;
            const CSimValue current = correctionValue(tree, full, &typeText);
            // These entries are skipped and do not fail the load, so a dump with variables this
            // tree lacks can still be used. A dot in the name is turned away because the name
            // would then lead into another set than the one its element states.
            if (name.empty() || name.find('.') != std::string::npos ||
                isCalculationState(full.substr(g_CorrectionDevice.size() + 1)) || typeText == "VAR:SET" ||
                typeText.empty())
                continue;
            CSimValue value;
            // The dump escapes every "<" in a value, so a bare one means nested markup or a
            // missing end tag. Unlike an unknown variable, a known one with an unfit value refuses
            // the whole text.
            if (shown.find('<') != std::string::npos || !loadedValue(current, xmlUnescaped(shown), value) ||
                !allowedByNode(tree, full, value))
                return false;
            values.emplace_back(full, std::move(value));
        }
    }
    if (values.empty())
        return false;
    // Writes in the order of the text, so a variable listed twice ends with its later value and
    // appears twice among the changed paths.
    for (auto& [path, value] : values) {
        tree.setValue(path, std::move(value));
        changed.push_back(path);
    }
    return true;
}

// The order matters: each existing handler or observer has to be fetched before it is replaced, or
// its requests would be lost. The lambdas capture no pointer to this object and hold the shared
// states weakly, so they can be called after it is gone and do not keep those states alive.
CDemoCorrection::CDemoCorrection(CSimulator& simulator, std::shared_ptr<CNodeTreeCommands> nodes,
                                 std::shared_ptr<CNodeSetCommands> writes, std::shared_ptr<CDataState> data,
                                 std::shared_ptr<CSessionState> session)
    : m_nodes(nodes), m_dumps(std::make_shared<CDumpCommands>(nodes))
{
    CNodeTree& tree = nodes->tree();
    setTables(tree, kDemoInitialStrength);

    // The firmware takes the write observer; whoever watched writes before goes on doing so.
    const CNodeSetCommands::WriteObserver before = writes->writeObserver();
    // Constructing the firmware sets its own write observer, which is why the earlier one is saved
    // before this line and the new one fetched after it.
    m_firmware = std::make_unique<CCorrectionFirmware>(nodes, writes);
    const CNodeSetCommands::WriteObserver firmware = writes->writeObserver();
    std::weak_ptr<CNodeTreeCommands> weakNodes = nodes;
    writes->setWriteObserver([before, firmware, weakNodes](int64_t nodeId, const TAGOBJECT* value) {
        if (before)
            before(nodeId, value);
        firmware(nodeId, value);
        // Only a Boolean TRUE written to calc_2D starts the calculation; writing FALSE or another
        // type ends here, after both earlier observers have seen it.
        const auto* start = tagCast<TOBJ_BOOLEAN>(value);
        const auto alive = weakNodes.lock();
        if (!alive || !start || !start->value || alive->tree().pathOf(nodeId) != g_CorrectionDevice + ".calc_2D")
            return;
        // The 2D calculation: new tables from the squares just measured.
        setTables(alive->tree(), measuredStrength(alive->tree()));
        alive->notifyModified(g_CorrectionTables + ".ch0_data");
        alive->notifyModified(g_CorrectionTables + ".ch1_data");
    });

    // The scripts work on the tables the tree holds now (a load or a calculation may have changed them).
    m_scripts = installCorrectionCommands(simulator, std::shared_ptr<CNodeTree>(nodes, &nodes->tree()), session);
    std::weak_ptr<CCorrectionState> weakScripts = m_scripts;
    const CommandHandler script = simulator.commandHandler("ExecScript");
    simulator.setCommandHandler("ExecScript", [script, weakScripts, weakNodes](const CCommandContext& context) {
        const auto scripts = weakScripts.lock();
        const auto alive = weakNodes.lock();
        // Copies every table from the tree before each script runs. If either state is gone, the
        // script still runs, on whatever tables it has.
        if (scripts && alive)
            for (const std::string& name : alive->tree().childNames(g_CorrectionTables))
                if (!name.empty())
                    scripts->setTable(name, correctionValue(alive->tree(), g_CorrectionTables + "." + name).bytes);
        return script(context);
    });

    std::weak_ptr<CDataState> weakData = data;
    const CommandHandler grid = simulator.commandHandler("GetCorrectionGrid");
    simulator.setCommandHandler("GetCorrectionGrid", [grid, weakData, weakNodes](const CCommandContext& context) {
        const auto state = weakData.lock();
        const auto alive = weakNodes.lock();
        if (!state || !alive || !grid)
            return CAnswer::nak(context.requestId());
        CNodeTree& nodesTree = alive->tree();
        // Shape and values are set anew for each request, so a changed configuration or table
        // shows in the very next grid.
        setCorrectionGrid(*state, gridShape(nodesTree), [&nodesTree](int x, int y, int z, int k) {
            return gridValue(nodesTree, x, y, z, k);
        });
        return grid(context);
    });

    const CommandHandler xmlDump = simulator.commandHandler("XMLDump");
    simulator.setCommandHandler("XMLDump", [xmlDump, weakNodes](const CCommandContext& context) {
        // The dumped path is one of the request's texts, wherever its version puts it.
        bool correction = false;
        // The type is tested before the text is read, since the arguments searched need not all be
        // strings.
        for (int i = 0; i < 5; ++i)
            correction = correction || (tagCast<TOBJ_STRING>(context.argument(i)) &&
                                        context.textArgument(i) == g_CorrectionDumpRoot);
        const auto alive = weakNodes.lock();
        if (!correction || !alive)
            return xmlDump ? xmlDump(context) : CAnswer::nak(context.requestId());
        CAnswer answer;
        answer.addPiece(context.requestId()).addChild<TOBJ_STRING>(dumpXml(alive->tree()));
        return answer;
    });

    const CommandHandler xmlLoad = simulator.commandHandler("LoadDataXml");
    simulator.setCommandHandler("LoadDataXml", [xmlLoad, weakNodes](const CCommandContext& context) {
        const std::string text = context.textArgument(1);
        const auto alive = weakNodes.lock();
        // The root is matched without its closing bracket, so a root with attributes also counts
        // as a correction. loadXml wants the plain tag and refuses such a text, which is then
        // answered with a NAK and not handed to the earlier handler.
        if (text.find("<DISTORTION") == std::string::npos || !alive)
            return xmlLoad ? xmlLoad(context) : CAnswer::nak(context.requestId());
        std::vector<std::string> changed;
        if (!loadXml(alive->tree(), text, changed))
            return CAnswer::nak(context.requestId());
        for (const std::string& path : changed)
            alive->notifyModified(path);
        return CAnswer::ack(context.requestId());
    });

    std::weak_ptr<CDumpCommands> weakDumps = m_dumps;
    const CommandHandler textDump = simulator.commandHandler("ND_QorDump");
    simulator.setCommandHandler("ND_QorDump", [textDump, weakDumps](const CCommandContext& context) {
        const std::string path = context.textArgument(0);
        const auto dumps = weakDumps.lock();
        // The prefix includes the dot: "dev.dist_xy.tbl" is dumped here, while "dev.dist_xy"
        // itself and a sibling such as "dev.dist_xy2" go to the earlier handler.
        if (!dumps || path.compare(0, g_CorrectionDevice.size() + 1, g_CorrectionDevice + ".") != 0)
            return textDump ? textDump(context) : CAnswer::nak(context.requestId());
        return dumps->dump(context);
    });
}

// Defined here because the header only declares CCorrectionFirmware, and destroying its unique_ptr
// needs the complete type.
CDemoCorrection::~CDemoCorrection() = default;

CCorrectionFirmware& CDemoCorrection::firmware()
{
    // The reference is valid only as long as this object lives.
    return *m_firmware;
}

} // namespace QorSim

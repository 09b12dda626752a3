/*
 * Turns the variables of "JOB:" nodes into line words and rewrites those variables when a
 * transform arrives. For drawing, shapeOf() makes points in the shape's own coordinates,
 * placementOf() reads the placement, CPlacement::map() turns it into a matrix, and appendElement()
 * writes the mapped points as opcodes and floats. A transform takes the way back: its map is
 * composed with the element's present one and CPlacement::fromMap() splits the result into the six
 * variables again. The node tree holds all the geometry, so nothing is cached here and the next
 * drawing reads what the last transform wrote. installElementGeometry() connects both ways to the
 * job state and the simulator.
 */
#include "QorSim/DemoGeometry.h"

#include "QorSim/JobCommands.h"
#include "QorSim/NodeTree.h"
#include "QorSim/Simulator.h"

#include <cmath>
#include <cstring>
#include <set>
#include <utility>

namespace QorSim {

using namespace TLV_Kovlink;

namespace {

constexpr uint16_t kElementPenSelect = 0x240A;
constexpr uint16_t kElementMoveTo = 0x5416;
constexpr uint16_t kElementLineTo = 0x5417;
constexpr float kElementPi = 3.14159265f;
constexpr double kElementDegree = M_PI / 180.0;

// transformPlacement() pairs these names with its values by index, so both lists keep the same
// order. addElementPlacement() goes by the prefixes: "Scale" starts at 1 and has no unit, "Pos" is
// in mm, the rest in degrees.
const char* const g_Placement[] = {"PosX", "PosY", "Angle", "ScaleX", "ScaleY", "Slant"};

using ElementPoints = std::vector<std::pair<float, float>>;

// The two dots enclose the empty name of the unnamed set: "Job.Star" and "PosX" give
// "Job.Star..PosX".
std::string elementVariablePath(const std::string& element, const std::string& name)
{
    return element + ".." + name;
}

// Integer and real values both count as numbers. Other kinds, a missing node and a NaN or infinite
// real give false.
bool readElementNumber(const CNodeTree& tree, const std::string& path, double& number)
{
    std::string type;
    CSimValue value;
    if (!tree.nodeInfo(path, type, value))
        return false;
    switch (value.kind) {
    case CSimValue::Kind::Int32:
    case CSimValue::Kind::Int64: number = double(value.integer); return true;
    case CSimValue::Kind::Real32:
    case CSimValue::Kind::Real64: number = value.real; return std::isfinite(number);
    default: return false;
    }
}

double elementNumberOr(const CNodeTree& tree, const std::string& element, const char* name, double fallback)
{
    double number = fallback;
    // The fallback is returned by name because a failed read may already have put a NaN or an
    // infinity into number.
    return readElementNumber(tree, elementVariablePath(element, name), number) ? number : fallback;
}

std::string elementTextOr(const CNodeTree& tree, const std::string& element, const char* name)
{
    std::string type;
    CSimValue value;
    return tree.nodeInfo(elementVariablePath(element, name), type, value) ? value.text : std::string();
}

std::string elementTypeOf(const CNodeTree& tree, const std::string& path)
{
    std::string type;
    CSimValue value;
    return tree.nodeInfo(path, type, value) ? type : std::string();
}

// The shape in its own coordinates and its pen; false for a type without one.
bool shapeOf(const CNodeTree& tree, const std::string& element, ElementPoints& points, uint16_t& pen)
{
    const std::string type = elementTypeOf(tree, element);
    if (type == "JOB:Rectangle") {
        // The rectangle is centred on its origin, so Angle turns it about its middle: Width 20 and
        // Height 10 give corners from (-10, -5) to (10, 5). A missing size counts as 0.
        const float halfWidth = float(elementNumberOr(tree, element, "Width", 0.0)) / 2.0f;
        const float halfHeight = float(elementNumberOr(tree, element, "Height", 0.0)) / 2.0f;
        points = {{-halfWidth, -halfHeight}, {halfWidth, -halfHeight}, {halfWidth, halfHeight}, {-halfWidth, halfHeight}};
        pen = 1;
        return true;
    }
    if (type == "JOB:Circle") {
        const float radius = float(elementNumberOr(tree, element, "Radius", 0.0));
        // The 48 points are 7.5 degrees apart, counter-clockwise from (radius, 0); point 12 lies
        // at (0, radius). The first point is not repeated here, since appendElement() closes every
        // outline.
        for (int i = 0; i < 48; ++i) {
            const float angle = 2.0f * kElementPi * float(i) / 48.0f;
            points.emplace_back(radius * std::cos(angle), radius * std::sin(angle));
        }
        pen = 2;
        return true;
    }
    if (type == "JOB:Line") {
        // A star: every step-th corner of a regular polygon, a plain polygon below five corners.
        const int corners = int(std::lround(elementNumberOr(tree, element, "Corners", 5.0)));
        if (corners < 2 || corners > 360)
            return false;
        // An odd number of corners shares no divisor with its half rounded down, so the steps
        // reach each corner once: 5 corners with step 2 go 0, 2, 4, 1, 3. Even numbers stay plain
        // polygons, because 6 corners with step 3 would only go back and forth between 0 and 3.
        const int step = corners >= 5 && corners % 2 == 1 ? corners / 2 : 1;
        const float radius = float(elementNumberOr(tree, element, "Radius", 0.0));
        for (int i = 0; i < corners; ++i) {
            // The quarter turn puts the first corner at the top, at (0, radius). The remainder
            // keeps the angle within one turn of it.
            const float angle = kElementPi / 2.0f + 2.0f * kElementPi * float(step * i % corners) / float(corners);
            points.emplace_back(radius * std::cos(angle), radius * std::sin(angle));
        }
        pen = 3;
        return true;
    }
    if (type == "JOB:Text") {
        const float height = float(elementNumberOr(tree, element, "Height", 0.0));
        // The box is centred in x but stands on y = 0: four ASCII characters at Height 10 reach
        // from (-20, 0) to (20, 10).
        const float half = height * float(elementTextOr(tree, element, "Content").size()) / 2.0f;
        points = {{-half, 0.0f}, {half, 0.0f}, {half, height}, {-half, height}};
        pen = 1;
        return true;
    }
    return false;
}

struct CPlacement
{
    double x = 0.0;
    double y = 0.0;
    double angle = 0.0;
    double scaleX = 1.0;
    double scaleY = 1.0;
    double slant = 0.0;

    bool isIdentity() const
    {
        return x == 0.0 && y == 0.0 && angle == 0.0 && scaleX == 1.0 && scaleY == 1.0 && slant == 0.0;
    }

    // Multiplies out rotation, slant and scale in that order, so the scale acts on the shape first
    // and the position is added last. The first column is scaleX * (c, s), free of the slant,
    // which fromMap() relies on.
    CAffine map() const
    {
        const double c = std::cos(angle * kElementDegree);
        const double s = std::sin(angle * kElementDegree);
        const double t = std::tan(slant * kElementDegree);
        return {c * scaleX, (c * t - s) * scaleY, x, s * scaleX, (s * t + c) * scaleY, y};
    }

    // The placement of a map; false when it flattens the shape.
    static bool fromMap(const CAffine& m, CPlacement& placement)
    {
        const double scaleX = std::hypot(m[0], m[3]);
        // The test is written as a negated "greater than" so that a NaN fails it too.
        if (!(scaleX > 1e-9) || !std::isfinite(scaleX))
            return false;
        const double angle = std::atan2(m[3], m[0]);
        const double c = std::cos(angle);
        const double s = std::sin(angle);
        const double shear = c * m[1] + s * m[4];
        const double scaleY = -s * m[1] + c * m[4];
        if (!(std::abs(scaleY) > 1e-9) || !std::isfinite(scaleY))
            return false;
        placement = {m[2], m[5], angle / kElementDegree, scaleX, scaleY, std::atan(shear / scaleY) / kElementDegree};
        return true;
    }
};

// The fallbacks are the identity, so an element that lacks some of these variables is drawn as if
// they had never been changed.
CPlacement placementOf(const CNodeTree& tree, const std::string& element)
{
    CPlacement placement;
    placement.x = elementNumberOr(tree, element, "PosX", 0.0);
    placement.y = elementNumberOr(tree, element, "PosY", 0.0);
    placement.angle = elementNumberOr(tree, element, "Angle", 0.0);
    placement.scaleX = elementNumberOr(tree, element, "ScaleX", 1.0);
    placement.scaleY = elementNumberOr(tree, element, "ScaleY", 1.0);
    placement.slant = elementNumberOr(tree, element, "Slant", 0.0);
    return placement;
}

// The map that applies inner first and outer second; the order matters as soon as one of them
// rotates or scales.
CAffine composeMaps(const CAffine& outer, const CAffine& inner)
{
    return {outer[0] * inner[0] + outer[1] * inner[3],
            outer[0] * inner[1] + outer[1] * inner[4],
            outer[0] * inner[2] + outer[1] * inner[5] + outer[2],
            outer[3] * inner[0] + outer[4] * inner[3],
            outer[3] * inner[1] + outer[4] * inner[4],
            outer[3] * inner[2] + outer[4] * inner[5] + outer[5]};
}

// Adds five words: the opcode, then x and y as REAL32 bits, each with its high word first. 1.0f is
// 0x3F800000 and becomes 0x3F80, 0x0000.
void appendElementPoint(std::vector<uint16_t>& words, uint16_t opcode, float x, float y)
{
    words.push_back(opcode);
    for (const float value : {x, y}) {
        uint32_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        words.push_back(uint16_t(bits >> 16));
        words.push_back(uint16_t(bits & 0xFFFF));
    }
}

// Every check comes before the first push, so a node that cannot be drawn leaves words as they
// were. A rectangle adds 27 words: two for the pen, five for the move and five for each of four
// lines.
bool appendElement(const CNodeTree& tree, const std::string& element, std::vector<uint16_t>& words)
{
    ElementPoints points;
    uint16_t pen = 1;
    if (!hasPlacement(tree, element) || !shapeOf(tree, element, points, pen) || points.empty())
        return false;
    const CPlacement placement = placementOf(tree, element);
    if (!placement.isIdentity()) {
        const CAffine m = placement.map();
        for (auto& [x, y] : points) {
            // Both old coordinates are kept, because x is overwritten before y is computed from
            // it.
            const double px = x;
            const double py = y;
            x = float(m[0] * px + m[1] * py + m[2]);
            y = float(m[3] * px + m[4] * py + m[5]);
        }
    }
    words.push_back(kElementPenSelect);
    words.push_back(pen);
    appendElementPoint(words, kElementMoveTo, points.front().first, points.front().second);
    // Runs one past the last index, where the remainder leads back to point 0 and closes the
    // outline.
    for (size_t i = 1; i <= points.size(); ++i)
        appendElementPoint(words, kElementLineTo, points[i % points.size()].first, points[i % points.size()].second);
    return true;
}

// The job nodes below a node (the unnamed set left out), depth first in tree order.
void collectElementNodes(const CNodeTree& tree, const std::string& path, std::vector<std::string>& nodes)
{
    for (const std::string& child : tree.childNames(path)) {
        const std::string below = path + "." + child;
        // A child that is no job node ends the descent, so job nodes further below it are not
        // found.
        if (child.empty() || elementTypeOf(tree, below).compare(0, 4, "JOB:") != 0)
            continue;
        nodes.push_back(below);
        collectElementNodes(tree, below, nodes);
    }
}

void setElementNumber(CNodeTree& tree, const std::string& path, double number, std::vector<std::string>& changed)
{
    std::string type;
    CSimValue value;
    if (!tree.nodeInfo(path, type, value))
        return;
    // Any type but "VAR:REAL64" is written as REAL32. The comparison uses the number after this
    // rounding, so a result that differs only beyond float precision neither writes the node nor
    // reports it as changed.
    CSimValue next = type == "VAR:REAL64" ? CSimValue::real64(number) : CSimValue::real32(float(number));
    if (next.real == value.real && value.kind == next.kind)
        return;
    tree.setValue(path, next);
    changed.push_back(path);
}

} // namespace

std::optional<CAffine> transformMap(const std::string& mode, const std::vector<float>& v)
{
    if (mode == "Offset" && v.size() >= 2)
        return CAffine{1.0, 0.0, v[0], 0.0, 1.0, v[1]};
    // Moves the centre to the origin, rotates and moves back, so the centre stays put: 90 degrees
    // about (10, 0) takes (20, 0) to (10, 10).
    if (mode == "Rotate" && v.size() >= 3) {
        const double c = std::cos(double(v[2]) * kElementDegree);
        const double s = std::sin(double(v[2]) * kElementDegree);
        const double cx = v[0];
        const double cy = v[1];
        return CAffine{c, -s, cx - c * cx + s * cy, s, c, cy - s * cx - c * cy};
    }
    // The offsets keep the point (ox, oy) fixed: a factor of 2 from ox = 10 gives 2x - 10, which
    // leaves 10 at 10 and takes 15 to 20.
    if (mode == "Scale" && v.size() >= 4)
        return CAffine{v[2], 0.0, v[0] - double(v[2]) * v[0], 0.0, v[3], v[1] - double(v[3]) * v[1]};
    if (mode == "Matrix" && v.size() >= 6)
        return CAffine{v[0], v[1], v[2], v[3], v[4], v[5]};
    return std::nullopt;
}

void addElementPlacement(CNodeTree& tree, const std::string& elementPath)
{
    const std::string set = elementPath + ".";
    for (const char* name : g_Placement) {
        const bool scale = std::strncmp(name, "Scale", 5) == 0;
        tree.add(set, name, "VAR:REAL32", CSimValue::real32(scale ? 1.0f : 0.0f));
        const bool position = std::strncmp(name, "Pos", 3) == 0;
        if (!scale)
            tree.setUnit(elementVariablePath(elementPath, name), position ? "mm" : "°");
    }
    // Goes over the set as it is now, so the shape's own variables must be added before this call
    // to get the flag. Flags already set are kept, and "exec" is left out.
    for (const std::string& name : tree.childNames(set)) {
        uint32_t flags = 0;
        const std::string path = elementVariablePath(elementPath, name);
        if (name != "exec" && tree.nodeFlags(path, flags))
            tree.setFlags(path, flags | CNodeTree::kLineDataModifyingFlag);
    }
}

bool hasPlacement(const CNodeTree& tree, const std::string& path)
{
    // "PosX" stands for the whole placement; placementOf() fills in whatever else is missing.
    return elementTypeOf(tree, path).compare(0, 4, "JOB:") == 0 && tree.exists(elementVariablePath(path, "PosX"));
}

bool elementLines(const CNodeTree& tree, const std::string& path, bool includeSubnodes, std::vector<uint16_t>& words)
{
    const std::string type = elementTypeOf(tree, path);
    if (type.compare(0, 4, "JOB:") != 0 || type == "JOB:RawLines")
        return false;
    bool any = appendElement(tree, path, words);
    if (includeSubnodes) {
        std::vector<std::string> below;
        collectElementNodes(tree, path, below);
        // appendElement() stands first in the "or": the other way round, the first element drawn
        // would keep all later ones from being added.
        for (const std::string& node : below)
            any = appendElement(tree, node, words) || any;
    }
    return any;
}

std::vector<std::string> transformPlacement(CNodeTree& tree, const std::string& elementPath, const CAffine& map)
{
    std::vector<std::string> changed;
    CPlacement next;
    // The new map goes on the outside, after the element's own. Rotating an element at (10, 0) by
    // 90 degrees about the origin thus moves it to (0, 10) and sets its Angle to 90, where the
    // reverse order would leave it at (10, 0).
    if (!hasPlacement(tree, elementPath) || !CPlacement::fromMap(composeMaps(map, placementOf(tree, elementPath).map()), next))
        return changed;
    const double values[] = {next.x, next.y, next.angle, next.scaleX, next.scaleY, next.slant};
    for (size_t i = 0; i < std::size(g_Placement); ++i)
        setElementNumber(tree, elementVariablePath(elementPath, g_Placement[i]), values[i], changed);
    return changed;
}

void installElementGeometry(CSimulator& simulator, const std::shared_ptr<CJobState>& jobs,
                            const std::shared_ptr<CNodeTreeCommands>& nodes)
{
    announceJobTransforms(jobs, nodes);
    // The handlers hold weak pointers, so neither the job state nor the simulator keeps these
    // objects alive through them. Once one is gone, the line source returns false and
    // "JobTransform" is answered with a nak.
    std::weak_ptr<CNodeTreeCommands> weakNodes = nodes;
    jobs->setLineSource([weakNodes](const std::string& path, bool includeSubnodes, std::vector<uint16_t>& words) {
        const auto held = weakNodes.lock();
        return held && elementLines(held->tree(), path, includeSubnodes, words);
    });
    std::weak_ptr<CJobState> weakJobs = jobs;
    simulator.setCommandHandler("JobTransform", [weakJobs, weakNodes](const CCommandContext& context) {
        const auto state = weakJobs.lock();
        const auto held = weakNodes.lock();
        if (!state || !held)
            return CAnswer::nak(context.requestId());
        state->recordCommand(context.frame.command);
        CJobState::CTransform transform;
        // The arguments are a run of INT64 ids, the mode and a run of REAL32 values, and each run
        // ends at the first tag of another type. With the ids 7, 12 and 13, the mode is argument 3
        // and the values start at 4.
        int i = 0;
        for (; const auto* id = tagCast<TOBJ_INT64>(context.argument(i)); ++i)
            transform.nodeIds.push_back(id->value);
        if (const auto* mode = tagCast<TOBJ_STRING>(context.argument(i)))
            transform.mode = mode->text();
        for (++i; const auto* value = tagCast<TOBJ_REAL32>(context.argument(i)); ++i)
            transform.values.push_back(value->value);

        CNodeTree& tree = held->tree();
        std::vector<std::string> changed;
        if (const std::optional<CAffine> map = transformMap(transform.mode, transform.values)) {
            std::set<std::string> done;
            // Starts at the second id, so of 7, 12 and 13 only 12 and 13 are mapped here, each
            // with the job nodes below it.
            for (size_t n = 1; n < transform.nodeIds.size(); ++n) {
                const std::string path = tree.pathOf(transform.nodeIds[n]);
                if (path.empty())
                    continue;
                std::vector<std::string> elements{path};
                collectElementNodes(tree, path, elements);
                for (const std::string& element : elements) {
                    // A request may name both a node and one below it. Without this set the lower
                    // one would be moved twice, by 10 mm for an offset of 5. Nodes below need the
                    // map themselves, as drawing does not pass a parent's placement down.
                    if (!done.insert(element).second)
                        continue;
                    const std::vector<std::string> variables = transformPlacement(tree, element, *map);
                    changed.insert(changed.end(), variables.begin(), variables.end());
                }
            }
        }
        // Has to come before recordTransform(), which takes the transform over by move. An unknown
        // mode also gets this far and is recorded and acknowledged.
        const std::vector<std::string> mapped = state->applyTransform(transform);
        state->recordTransform(std::move(transform));
        // A controller announces every changed value, so that its clients draw the elements again.
        for (const std::string& variable : changed)
            held->notifyModified(variable);
        if (!mapped.empty())
            state->announceTransform(mapped);
        return CAnswer::ack(context.requestId());
    });
}

} // namespace QorSim

#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace QorSim {

class CJobState;
class CNodeTree;
class CNodeTreeCommands;
class CSimulator;

// The demo's drawing elements make their lines from their variables, as a
// controller's do: the shape's own ("Width" and "Height" of a "JOB:Rectangle",
// "Radius" of a "JOB:Circle", "Corners" and "Radius" of the star a "JOB:Line"
// draws, "Content" and "Height" of a "JOB:Text", which draws the outline of
// its line of text, one character as wide as high) and the placement every
// element has: "PosX" and "PosY" (mm), "Angle" and "Slant" (degrees,
// counter-clockwise), "ScaleX" and "ScaleY". A point p of the shape is drawn at
// (PosX, PosY) + R(Angle) * [[1, tan Slant], [0, 1]] * diag(ScaleX, ScaleY) * p.
// All of these carry the line-data modifying flag, so a client draws the
// element again whenever one changes.

// A 2D affine map (a, b, c, d, e, f): (x, y) -> (a x + b y + c, d x + e y + f).
using CAffine = std::array<double, 6>;

// The map of a "JobTransform": "Offset" (dx, dy), "Rotate" (cx, cy, degrees
// counter-clockwise), "Scale" (ox, oy, sx, sy: from the point (ox, oy)) and
// "Matrix" (a, b, c, d, e, f); none for an unknown mode or too few values.
std::optional<CAffine> transformMap(const std::string& mode, const std::vector<float>& values);

// Adds the placement variables (at the identity) to the element's unnamed
// set and flags every variable of that set line-data modifying.
void addElementPlacement(CNodeTree& tree, const std::string& elementPath);

// Whether the node is a drawing element with a placement.
bool hasPlacement(const CNodeTree& tree, const std::string& path);

// The lines of a job node: an element's outline; with its subnodes, those of
// every element below it too, in tree order. False for a node that is no
// job node, for raw-lines jobs (whose lines are their data) and for a node
// without elements, whose lines come from elsewhere.
bool elementLines(const CNodeTree& tree, const std::string& path, bool includeSubnodes, std::vector<uint16_t>& words);

// Maps the element's placement; the paths of the variables that changed.
// Nothing changes for a map that would flatten the element.
std::vector<std::string> transformPlacement(CNodeTree& tree, const std::string& elementPath, const CAffine& map);

// Makes the job commands draw the elements from their variables, and a
// "JobTransform" change the placement of the elements it names (each with
// the elements below it, once per request) and announce every changed
// variable with "NodeModified". Nodes that have lines of their own set in
// the job state are mapped as before.
void installElementGeometry(CSimulator& simulator, const std::shared_ptr<CJobState>& jobs,
                            const std::shared_ptr<CNodeTreeCommands>& nodes);

} // namespace QorSim

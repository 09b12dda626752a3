// The simulator's model of "JobTransform": which nodes' lines it maps and how
// each mode maps their points.
#include "QorSim/JobCommands.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

using Words = std::vector<uint16_t>;

// Words of a command are the command itself followed by each float as two 16-bit halves, high half
// first: 1.0f (0x3F800000) becomes 0x3F80, 0x0000. The count of coordinates must agree with the
// top four bits of the command, which coordinates() reads as the total length: 0x5416 takes two
// floats (1 + 2 * 2 = 5 words), 0x742A three (7 words).
void appendPoint(Words& words, uint16_t command, std::vector<float> coordinates)
{
    words.push_back(command);
    for (float value : coordinates) {
        uint32_t bits;
        std::memcpy(&bits, &value, 4);
        words.push_back(uint16_t(bits >> 16));
        words.push_back(uint16_t(bits & 0xFFFF));
    }
}

// The coordinates of every point command, in order (z of 3D commands too).
std::vector<float> coordinates(const Words& words)
{
    std::vector<float> values;
    for (size_t i = 0; i < words.size();) {
        const uint16_t command = words[i];
        // The length includes the command word. The lower bound of 1 keeps the loop moving when
        // the top four bits are zero.
        const size_t length = std::max<size_t>(1, command >> 12);
        if (command != 0x240A)
            for (size_t k = i + 1; k + 1 < i + length; k += 2) {
                const uint32_t bits = (uint32_t(words[k]) << 16) | words[k + 1];
                float value;
                std::memcpy(&value, &bits, 4);
                values.push_back(value);
            }
        i += length;
    }
    return values;
}

// Every id list in the tests starts with the job's id 1, followed by the ids of the nodes to move.
// Id 99 is left out here on purpose, as the id without a node.
const std::map<int64_t, std::string> Paths = {
    {1, "usr.job.J"}, {2, "usr.job.J.A"}, {3, "usr.job.J.A.Inner"}, {4, "usr.job.J.B"}, {5, "usr.job.JB"}};

// A: a pen and a 2D line (1, 2) - (3, 4); its child Inner: a 3D dot (5, 6, 7);
// B: a 2D dot (1, 0); JB (a sibling whose name starts like J's): (1, 1).
void fill(QorSim::CJobState& state)
{
    Words a{0x240A, 1};
    appendPoint(a, 0x5416, {1, 2});
    appendPoint(a, 0x5417, {3, 4});
    Words inner;
    appendPoint(inner, 0x742A, {5, 6, 7});
    Words b;
    appendPoint(b, 0x541A, {1, 0});
    Words jb;
    appendPoint(jb, 0x541A, {1, 1});
    state.setNodeLines("usr.job.J.A", a, 1);
    state.setNodeLines("usr.job.J.A.Inner", inner, 1);
    state.setNodeLines("usr.job.J.B", b, 1);
    state.setNodeLines("usr.job.JB", jb, 1);
    // The transform names nodes by id while the lines are stored by path, so the state needs this
    // lookup to join them. An unknown id gives an empty path.
    state.setNodePathLookup([](int64_t id) {
        const auto found = Paths.find(id);
        return found == Paths.end() ? std::string() : found->second;
    });
}

// Subnodes are not requested, so the lines of A come without those of Inner and each node can be
// checked by itself.
std::vector<float> linesOf(QorSim::CJobState& state, const std::string& path)
{
    QorSim::CJobState::CLineRequest request;
    request.path = path;
    return coordinates(state.planLineRequest(request).words);
}

void expectNear(const std::vector<float>& actual, const std::vector<float>& expected, const std::string& what)
{
    // A differing size ends this helper before the loop could index past the shorter list; the
    // calling test goes on.
    ASSERT_EQ(actual.size(), expected.size()) << what;
    for (size_t i = 0; i < actual.size(); ++i)
        EXPECT_NEAR(actual[i], expected[i], 1e-5) << what << " value " << i;
}

TEST(JobTransformModel, MapsThePointsOfTheNamedNodesAndTheirSubtreesOnce)
{
    const struct
    {
        const char* what;
        std::vector<int64_t> ids;
        std::string mode;
        std::vector<float> values;
        std::vector<std::string> changed;
        // Expected coordinates after the transform, for unchanged nodes too, so a case also fails
        // when it moves too much. The z of Inner stays 7 throughout.
        std::vector<float> a, inner, b;
    } cases[] = {
        {"offset of A moves A and Inner", {1, 2}, "Offset", {10, 20},
         {"usr.job.J.A", "usr.job.J.A.Inner"}, {11, 22, 13, 24}, {15, 26, 7}, {1, 0}},
        {"A named twice and nested moves once", {1, 2, 3, 2}, "Offset", {10, 20},
         {"usr.job.J.A", "usr.job.J.A.Inner"}, {11, 22, 13, 24}, {15, 26, 7}, {1, 0}},
        {"rotation counter-clockwise", {1, 4}, "Rotate", {0, 0, 90}, {"usr.job.J.B"}, {1, 2, 3, 4}, {5, 6, 7}, {0, 1}},
        {"rotation about a centre", {1, 4}, "Rotate", {1, 1, 180}, {"usr.job.J.B"}, {1, 2, 3, 4}, {5, 6, 7}, {1, 2}},
        {"scale from an origin", {1, 4}, "Scale", {1, 1, 2, 3}, {"usr.job.J.B"}, {1, 2, 3, 4}, {5, 6, 7}, {1, -2}},
        {"matrix", {1, 4}, "Matrix", {0, -1, 5, 1, 0, 6}, {"usr.job.J.B"}, {1, 2, 3, 4}, {5, 6, 7}, {5, 7}},
        {"the job alone names nothing", {1}, "Offset", {10, 20}, {}, {1, 2, 3, 4}, {5, 6, 7}, {1, 0}},
        {"unknown mode", {1, 2}, "Twist", {10, 20}, {}, {1, 2, 3, 4}, {5, 6, 7}, {1, 0}},
        {"too few values", {1, 2}, "Rotate", {10, 20}, {}, {1, 2, 3, 4}, {5, 6, 7}, {1, 0}},
        {"id without a node", {1, 99}, "Offset", {10, 20}, {}, {1, 2, 3, 4}, {5, 6, 7}, {1, 0}},
    };
    // Worked on B's point (1, 0): 180 degrees about (1, 1) gives (1, 2); scaling by 2 and 3 from
    // (1, 1) gives (1 + 2 * 0, 1 + 3 * -1) = (1, -2); the matrix, read row by row, gives (0 * 1 -
    // 1 * 0 + 5, 1 * 1 + 0 * 0 + 6) = (5, 7).
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh state for each case, since transforms change the stored lines and would
        // otherwise add up.
        QorSim::CJobState state;
        fill(state);
        QorSim::CJobState::CTransform transform;
        transform.nodeIds = c.ids;
        transform.mode = c.mode;
        transform.values = c.values;
        // The comparison covers the order as well: A comes before Inner, and each path appears
        // once however often its id was given. A refused transform reports no paths.
        EXPECT_EQ(state.applyTransform(transform), c.changed);
        expectNear(linesOf(state, "usr.job.J.A"), c.a, "A");
        expectNear(linesOf(state, "usr.job.J.A.Inner"), c.inner, "Inner");
        expectNear(linesOf(state, "usr.job.J.B"), c.b, "B");
        expectNear(linesOf(state, "usr.job.JB"), {1, 1}, "JB");
    }
}

TEST(JobTransformModel, ChangesNothingWithoutAWayToNameNodes)
{
    QorSim::CJobState state;
    Words b;
    appendPoint(b, 0x541A, {1, 0});
    state.setNodeLines("usr.job.J.B", b, 1);
    // The same ids move B once a lookup is set; here id 4 cannot be turned into a path. Had the
    // offset been applied, the point would be (2, 1).
    QorSim::CJobState::CTransform transform{{1, 4}, "Offset", {1, 1}};
    EXPECT_TRUE(state.applyTransform(transform).empty());
    expectNear(linesOf(state, "usr.job.J.B"), {1, 0}, "B");
}

} // namespace

// Which strips, vertices and segments of a job-line geometry a pick ray meets:
// the edge cases of the distance rules, the independence of a model matrix,
// the strategy that finds nothing, and the box pre-test, which must answer
// exactly as the full walk does.
#include "scene/JobLineGeometry.h"

#include "TLV_Common/graphics3d/Ray3D.h"
#include "Veltrano3/scene/RayCollisionPickingManager.h"
#include "Veltrano3/scene/TransformFeedbackPickingManager.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <cfloat>
#include <functional>

namespace {

using Node = CExtendedComponentSceneNode;

// A ray looking down on the plane z = 0 through (x, y).
CRay3D downAt(float x, float y)
{
    // The origin sits at z = 10 and looks towards falling z, so geometry at z = 0 lies ahead of it
    // and its distance from the ray is the plain distance in x and y: (4, 0, 0) is 4 away from
    // downAt(0, 0).
    return CRay3D(QVector3D(x, y, 10), QVector3D(0, 0, -1));
}

struct Answers
{
    // Measured against segments and dots, not against the vertices of a strip: a ray that runs
    // along Line lists both of its vertices and still is not near.
    bool near;
    bool onSelection;
    QList<int> indices;
    // The out parameter of getIndicesNearRay. A segment sets it when both of its ends are
    // selected; one selected end is not enough.
    bool selectedHit;
};

Answers pick(CRayCollisionPickingManager& manager, const CRay3D& ray, double tolerance, const QMatrix4x4& matrix,
             Node& node)
{
    Answers answers {};
    answers.near = manager.isNearRay(ray, tolerance, matrix, &node);
    answers.onSelection = manager.isOnSelection(ray, tolerance, matrix, &node);
    // Preset to true, so that an expected false can come only from the call having written it.
    // Calls that leave the flag alone are tested separately below.
    answers.selectedHit = true;
    answers.indices = manager.getIndicesNearRay(ray, tolerance, matrix, &node, &answers.selectedHit);
    return answers;
}

// One row of the table: what is built and selected, the ray sent at it, and the answers wanted. In
// the geometry a kind of 2 starts a strip, 3 draws a line from the previous visible vertex, 4 is a
// dot, and 0 and 1 are hidden.
struct PickCase
{
    const char* name;
    QVector<JobLineVertex> geometry;
    QList<uint> selected;
    CRay3D ray;
    double tolerance;
    Answers expected;
};

// A single segment of length 4 on the x axis, from index 0 to index 1. The distances in the table
// below follow from it.
const QVector<JobLineVertex> Line = {{{0, 0, 0}, 2}, {{4, 0, 0}, 3}};

// A path of 64 vertices along the x axis that turns up at its end: the turn
// crosses from one vertex block of the picking boxes into the next.
QVector<JobLineVertex> longPathWithTurn()
{
    QVector<JobLineVertex> path;
    // Indices 0 to 63 lie on y = 0, and the vertex appended after them gets index 64. The turn
    // therefore runs from index 63 to 64, and a ray at (63, 50) meets it 50 away from either end,
    // where no vertex lies.
    for (int i = 0; i < 64; ++i)
        path.append({{float(i), 0, 0}, i == 0 ? 2 : 3});
    path.append({{63, 100, 0}, 3});
    return path;
}

// The rows fix how the three queries differ. Comparisons are strict: at (0, 0.5) the start point
// is exactly 0.5 away, so a tolerance of 0.5 misses and 0.5001 hits. A hit end point stands for
// its segment, so (4.1, 0) lists index 1 alone; both ends are listed when the ray passes the
// middle, as at (2, 0.1), where the segment is 0.1 away and each end about 2.
TEST(RayPicking, DistanceRulesOfStripsVerticesAndSegments)
{
    // In the two rows with the origin at z = -10, the ray looks away from the geometry. Index 0 is
    // still listed, since its distance to the ray's whole line is 0. The segment is measured from
    // the origin instead, which is 10 away and far above the tolerance of 0.5. That is why
    // isOnSelection changes with the selection of index 1, which decides whether the start counts
    // as a line or as a point.
    const PickCase cases[] = {
        {"a tolerance equal to the nearest distance is not near", Line, {}, downAt(0, 0.5f), 0.5,
         {false, false, {}, false}},
        {"just above it the start point is hit alone", Line, {}, downAt(0, 0.5f), 0.5001, {true, false, {0}, false}},
        {"a missed end point with a hit segment gives both ends", Line, {}, downAt(2, 0.1f), 0.5,
         {true, false, {0, 1}, false}},
        {"a segment between selected ends is on the selection", Line, {0, 1}, downAt(2, 0.1f), 0.5,
         {true, true, {0, 1}, true}},
        {"a segment with one selected end is not", Line, {1}, downAt(2, 0.1f), 0.5, {true, false, {0, 1}, false}},
        {"a hit end point is listed without the segment's start", Line, {}, downAt(4.1f, 0), 0.5,
         {true, false, {1}, false}},
        {"a strip of one index is never near", {{{0, 0, 0}, 2}}, {}, downAt(0, 0), 1.0, {false, false, {0}, false}},
        {"a segment parallel to the ray is not near, its end points are", Line, {},
         CRay3D(QVector3D(-5, 0, 0), QVector3D(1, 0, 0)), 0.5, {false, false, {0, 1}, false}},
        {"an unselected dot is not on the selection", {{{3, 3, 0}, 4}}, {}, downAt(3, 3), 0.5,
         {true, false, {0}, false}},
        {"a selected dot is", {{{3, 3, 0}, 4}}, {0}, downAt(3, 3), 0.5, {true, true, {0}, true}},
        // Behind the ray's origin a point still lies on the ray's line, but a
        // segment is measured from the forward half only.
        {"a selected move whose line is selected is measured as its line", Line, {0, 1},
         CRay3D(QVector3D(0, 0, -10), QVector3D(0, 0, -1)), 0.5, {false, false, {0}, true}},
        {"a selected move whose line is not selected is measured as a point", Line, {0},
         CRay3D(QVector3D(0, 0, -10), QVector3D(0, 0, -1)), 0.5, {false, true, {0}, true}},
        {"a segment across a hidden vertex starts at the previous line vertex",
         {{{0, 0, 0}, 2}, {{9, 9, 0}, 0}, {{4, 0, 0}, 3}}, {}, downAt(2, 0.1f), 0.5, {true, false, {0, 2}, false}},
        {"a segment across a vertex block starts at its previous vertex", longPathWithTurn(), {63, 64},
         downAt(63, 50), 0.5, {true, true, {63, 64}, true}},
        {"hidden vertices are never picked", {{{0, 0, 0}, 0}, {{0, 0, 0}, 1}}, {}, downAt(0, 0), 0.5,
         {false, false, {}, false}},
    };
    for (const PickCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh node for every row, so that no selection or geometry carries over from the row
        // before.
        Node node(nullptr, nullptr);
        buildJobLines(node, c.geometry);
        node.selectVertices(c.selected);
        // The same expected values hold with the box pre-test and without it. A pre-test that
        // drops a strip too early fails here with the name of the row in the trace.
        for (bool boxes : {true, false}) {
            CRayCollisionPickingManager manager;
            manager.setBoundsTestEnabled(boxes);
            const Answers answers = pick(manager, c.ray, c.tolerance, QMatrix4x4(), node);
            EXPECT_EQ(answers.near, c.expected.near);
            EXPECT_EQ(answers.onSelection, c.expected.onSelection);
            EXPECT_EQ(answers.indices, c.expected.indices);
            EXPECT_EQ(answers.selectedHit, c.expected.selectedHit);
        }
    }
}

TEST(RayPicking, ComponentWithoutSegmentsOrIndicesIsNeverNear)
{
    // The base component has vertices but neither indices nor segments at first. Vertices alone
    // give the manager nothing to walk, so even a ray straight through (0, 0, 0) is not near.
    CGraphicComponentSceneNode plain(nullptr, nullptr);
    {
        QWriteLocker locker(plain.geometryLock());
        plain.addVertex(QVector3D(0, 0, 0));
        plain.addVertex(QVector3D(1, 0, 0));
    }
    CRayCollisionPickingManager manager;
    EXPECT_FALSE(manager.isNearRay(downAt(0, 0), 1.0, QMatrix4x4(), &plain));
    EXPECT_FALSE(manager.isNearRay(downAt(0, 0), 1.0, QMatrix4x4(), nullptr));
    // For a null node the list is empty and the caller's flag keeps its value, so callers have to
    // initialise it themselves.
    bool hit = true;
    EXPECT_TRUE(manager.getIndicesNearRay(downAt(0, 0), 1.0, QMatrix4x4(), nullptr, &hit).isEmpty());
    EXPECT_TRUE(hit);

    // Indices without segments form one strip.
    {
        QWriteLocker locker(plain.geometryLock());
        plain.addIndex(0);
        plain.addIndex(1);
    }
    // The ray passes 0.2 from the middle of the segment, below 0.3, while both ends are about 0.54
    // away. The answer therefore depends on the two indices being joined into a segment.
    EXPECT_TRUE(manager.isNearRay(downAt(0.5f, 0.2f), 0.3, QMatrix4x4(), &plain));
}

TEST(RayPicking, ParallelSegmentHasNoDistance)
{
    const CRay3D ray(QVector3D(-5, 0, 0), QVector3D(1, 0, 0));
    // FLT_MAX stands for "no distance": it is above any tolerance in use here, so a segment along
    // the ray is never reported as near, although it lies on the ray's line.
    EXPECT_EQ(CRayCollisionPickingManager::rayDistanceToSegment(ray, {0, 0, 0}, {2, 0, 0}), double(FLT_MAX));
    // The segment crosses above the x axis at y = 1; its middle (0, 1, 0) is closest to the ray's
    // point (0, 0, 0), which gives 1.
    EXPECT_NEAR(CRayCollisionPickingManager::rayDistanceToSegment(ray, {0, 1, -1}, {0, 1, 1}), 1.0, 1e-6);
    // The closest point on a crossing segment behind the origin is the origin.
    EXPECT_NEAR(CRayCollisionPickingManager::rayDistanceToSegment(ray, {-8, -1, 0}, {-8, 1, 0}), 3.0, 1e-6);
}

TEST(RayPicking, TransformFeedbackStrategyFindsNothing)
{
    Node node(nullptr, nullptr);
    buildJobLines(node, Line);
    // Everything is selected and the ray goes straight through the first vertex, so the empty
    // answers come from the strategy and not from a poor aim.
    node.selectAllVertices();
    CTransformFeedbackPickingManager manager;
    EXPECT_FALSE(manager.isNearRay(downAt(0, 0), 1.0, QMatrix4x4(), &node));
    EXPECT_FALSE(manager.isOnSelection(downAt(0, 0), 1.0, QMatrix4x4(), &node));
    // The flag stays as the caller set it, just as with a null node in the ray-collision manager.
    bool hit = true;
    EXPECT_TRUE(manager.getIndicesNearRay(downAt(0, 0), 1.0, QMatrix4x4(), &node, &hit).isEmpty());
    EXPECT_TRUE(hit);
}

// A random job-line geometry of paths that wander in steps of up to 'step'
// from random starts (mostly up to 20 vertices, some up to 200), dots and
// hidden vertices.
QVector<JobLineVertex> randomGeometry(QRandomGenerator& random, int vertices, float size, bool flat,
                                      float step = 2.0f)
{
    const auto coordinate = [&random](double range) { return float(random.bounded(range)); };
    QVector<JobLineVertex> result;
    // The number of line vertices the current strip may still take. At 0 the next vertex has to
    // start a new strip, so the first vertex of the result is a start and has a position of its
    // own.
    int inStrip = 0;
    QVector3D position;
    while (result.size() < vertices) {
        // Out of 100 rolls, 0 to 4 start a new strip early, 5 to 7 give a dot and 8 to 10 a hidden
        // vertex; the rest continue the line. An early start can leave a strip with a single
        // index, which is one of the edge cases the walk has to handle.
        const int roll = int(random.bounded(100));
        int kind = 3;
        if (inStrip == 0 || roll < 5)
            kind = 2;
        else if (roll < 8)
            kind = 4;
        else if (roll < 11)
            kind = int(random.bounded(2));
        // Starts and dots jump to a new place, while lines and hidden vertices move on from the
        // last position. With a step of 2 each coordinate changes by -2 up to 2. Hidden vertices
        // do not use up inStrip.
        if (kind == 2 || kind == 4) {
            position = QVector3D(coordinate(size), coordinate(size), flat ? 0.0f : coordinate(size));
        } else {
            position += QVector3D(coordinate(2.0 * step) - step, coordinate(2.0 * step) - step,
                                  flat ? 0.0f : coordinate(2.0 * step) - step);
        }
        if (kind == 2)
            inStrip = 1 + int(random.bounded(random.bounded(4) == 0 ? 200 : 20));
        else if (kind == 4)
            inStrip = 0;
        else if (kind == 3)
            --inStrip;
        result.append({position, kind});
    }
    return result;
}

// Compares two managers on the same node, ray and tolerance, with the full walk as the reference.
// No expected values are written down, so the test covers shapes that the table above does not
// list.
TEST(RayPicking, BoxPretestAnswersExactlyAsTheFullWalk)
{
    // A fixed seed makes each run produce the same geometry and rays, so a failing round can be
    // repeated. Adding or removing a draw anywhere changes everything drawn after it.
    QRandomGenerator random(20261215);
    struct Setup
    {
        const char* name;
        QMatrix4x4 matrix;
        bool flat;
    };
    QMatrix4x4 translated;
    translated.translate(100, 50, 0);
    QMatrix4x4 general;
    // The scale differs per axis, so distances in model space are not those in world space, and a
    // box aligned to the model's axes is no longer aligned after the mapping.
    general.translate(-3, 7, 2);
    general.rotate(33, QVector3D(1, 2, 3));
    general.scale(2.5f, 0.5f, 1.5f);
    QMatrix4x4 projective = general;
    // Row 3, column 2 makes w = 1 + 0.01 z: a vertex at z = 100 gets w = 2 and its mapped
    // coordinates are halved. Boxes have to survive this division as well as the affine cases.
    projective(3, 2) = 0.01f;
    const Setup setups[] = {
        {"identity, flat", QMatrix4x4(), true},
        {"identity, 3D", QMatrix4x4(), false},
        {"translation", translated, true},
        {"rotation and scale", general, false},
        {"projective", projective, false},
    };
    CRayCollisionPickingManager fast;
    CRayCollisionPickingManager full;
    full.setBoundsTestEnabled(false);
    // Counts the rounds in which the full walk listed at least one vertex, out of 5 setups with
    // 150 rounds each, 750 in all.
    int hits = 0;
    for (const Setup& setup : setups) {
        SCOPED_TRACE(setup.name);
        Node node(nullptr, nullptr);
        const QVector<JobLineVertex> geometry = randomGeometry(random, 3000, 100.0f, setup.flat);
        buildJobLines(node, geometry);
        QList<uint> selected;
        // About one vertex in three is selected, so segments with no, one and two selected ends
        // all turn up.
        for (int i = 0; i < geometry.size(); ++i) {
            if (random.bounded(3) == 0)
                selected.append(uint(i));
        }
        node.selectVertices(selected);
        for (int round = 0; round < 150; ++round) {
            // Rays aimed near a vertex, with a tolerance close to a measured
            // distance, so that the boundary cases come up.
            const QVector3D target = setup.matrix.map(geometry.at(int(random.bounded(geometry.size()))).position);
            QVector3D direction(float(random.bounded(2.0) - 1.0), float(random.bounded(2.0) - 1.0),
                                float(random.bounded(2.0) - 1.0));
            // Every fifth ray looks straight down, which in the flat setups is at right angles to
            // all the geometry.
            if (round % 5 == 0)
                direction = QVector3D(0, 0, -1);
            // A zero vector has no direction and would not define a ray.
            if (direction.isNull())
                direction = QVector3D(1, 0, 0);
            const QVector3D offset(float(random.bounded(2.0) - 1.0), float(random.bounded(2.0) - 1.0), 0);
            // The origin is set back along the direction from a point close to the target, by up
            // to 50 times the direction's length, so that the ray runs towards the target.
            const CRay3D ray(target + offset - direction * float(random.bounded(50.0)), direction);
            double tolerance = random.bounded(3.0);
            // In every third round the tolerance is exactly the distance from the ray to the
            // target. As comparisons are strict, the smallest rounding difference between the two
            // managers would change the answer here.
            if (round % 3 == 0)
                tolerance = double(ray.distance(target));
            const Answers expected = pick(full, ray, tolerance, setup.matrix, node);
            const Answers answers = pick(fast, ray, tolerance, setup.matrix, node);
            // Asserted rather than expected: the first difference ends the test, and the round
            // number together with the setup's name tells which ray it was.
            ASSERT_EQ(answers.near, expected.near) << "round " << round;
            ASSERT_EQ(answers.onSelection, expected.onSelection) << "round " << round;
            ASSERT_EQ(answers.indices, expected.indices) << "round " << round;
            ASSERT_EQ(answers.selectedHit, expected.selectedHit) << "round " << round;
            hits += expected.indices.isEmpty() ? 0 : 1;
        }
    }
    // The rays must have hit often enough for the comparison to mean something.
    EXPECT_GT(hits, 300);
}

// The same picture is made in three ways: geometry at its place, geometry whose vertices are moved
// by (100, 50), and the unmoved geometry under a matrix that does the moving. The ray moves along
// in the last two, so all three have to list the same indices.
TEST(RayPicking, ModelMatrixDoesNotChangeTheAnswers)
{
    QRandomGenerator random(7);
    const QVector<JobLineVertex> geometry = randomGeometry(random, 400, 20.0f, true);
    QVector<JobLineVertex> moved = geometry;
    for (JobLineVertex& vertex : moved)
        vertex.position += QVector3D(100, 50, 0);
    Node node(nullptr, nullptr);
    buildJobLines(node, geometry);
    Node movedNode(nullptr, nullptr);
    buildJobLines(movedNode, moved);
    QMatrix4x4 translation;
    translation.translate(100, 50, 0);
    CRayCollisionPickingManager manager;
    int hits = 0;
    for (int round = 0; round < 100; ++round) {
        const float x = float(random.bounded(20.0));
        const float y = float(random.bounded(20.0));
        const Answers here = pick(manager, downAt(x, y), 0.4, QMatrix4x4(), node);
        const Answers there = pick(manager, downAt(x + 100, y + 50), 0.4, QMatrix4x4(), movedNode);
        // Here the ray is in world coordinates and the vertices are in model coordinates, so this
        // passes only if the matrix is applied before measuring.
        const Answers mapped = pick(manager, downAt(x + 100, y + 50), 0.4, translation, node);
        EXPECT_EQ(there.indices, here.indices) << x << ", " << y;
        EXPECT_EQ(mapped.indices, here.indices) << x << ", " << y;
        EXPECT_EQ(there.near, here.near);
        EXPECT_EQ(mapped.near, here.near);
        // Guards against a run in which the three agree simply because no ray met anything.
        hits += here.indices.isEmpty() ? 0 : 1;
    }
    EXPECT_GT(hits, 10);
}

} // namespace

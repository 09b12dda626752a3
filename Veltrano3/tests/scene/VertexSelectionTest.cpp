// The vertex selection that vertex editing keeps in the job-line geometry:
// picks, ranges, arrow keys, paths, regions, hidden vertices, the selection
// bounds and the flags that reach the committed buffer.
#include "scene/JobLineGeometry.h"

#include "TLV_Common/graphics3d/Frustum.h"
#include "support/CapturedDebugOutput.h"

#include <Qt3DRender/QBuffer>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <iterator>

namespace {

using Node = CExtendedComponentSceneNode;
// Answered instead of a vertex index when there is none to name: by the current vertex of an empty
// selection, the first selected index of an empty geometry, and the ends of a segment number that
// does not exist.
constexpr uint None = Node::NoVertex;

// Two paths and a dot: vertices 0-2 (segment 0), 3-4 (segment 1), 5 (segment 2).
const QVector<JobLineVertex> Paths = {
    {{0, 0, 0}, 2}, {{1, 0, 0}, 3}, {{2, 0, 0}, 3}, {{0, 1, 0}, 2}, {{1, 1, 0}, 3}, {{3, 3, 0}, 4},
};

// Reads the selection from the z component of the custom vertices, not from the node's own index
// list, so the tests can hold the two against each other. Indices come out in ascending order,
// which is why the expected lists are written ascending too.
QList<uint> selectedFlags(const Node& node)
{
    QList<uint> result;
    for (int i = 0; i < node.customVertices().size(); ++i) {
        const float z = node.customVertices().at(i).z();
        // A flag other than exactly 0 or 1 is reported here and the vertex then counts as
        // unselected. EXPECT is used because an ASSERT cannot return from a function with a
        // result.
        EXPECT_TRUE(z == 0.0f || z == 1.0f) << "vertex " << i << " flag " << z;
        if (z == 1.0f)
            result.append(uint(i));
    }
    return result;
}

// One row of the table: setup brings a fresh node into its starting selection, operation is the
// single call under test, and the remaining fields are what must hold afterwards.
struct OperationCase
{
    const char* name;
    std::function<void(Node&)> setup;
    std::function<bool(Node&)> operation;
    // In these rows true goes with a selection that changed and false with one that stayed as
    // setup left it.
    bool result;
    QList<uint> selected;
    // The current vertex also serves as the anchor of ranges, so it stays put while the other end
    // moves: anchor 3 extended to 1 selects 1 to 3 and the current vertex remains 3.
    uint current;
};

TEST(VertexSelection, OperationsOnTwoPathsAndADot)
{
    // Some rows settle a tie. Picks {2, 1} with 1 already selected still select 2 alone, as the
    // first pick decides. Picks {1, 2} with anchor 0 reach to 2, the farther one. Inverting {0, 2,
    // 4} gives {1, 3, 5}: the count stays 3, so an unchanged count does not mean that nothing
    // changed.
    const OperationCase cases[] = {
        {"picking a selected vertex keeps the selection", [](Node& n) { n.selectVertices({1, 4}); },
         [](Node& n) { return n.selectPickedVertices({4}); }, false, {1, 4}, 1},
        {"picking an unselected vertex selects it alone", [](Node& n) { n.selectVertices({1, 4}); },
         [](Node& n) { return n.selectPickedVertices({2, 1}); }, true, {2}, 2},
        {"two neighbouring picks above the anchor extend to the farther one",
         [](Node& n) { n.selectPickedVertices({0}); }, [](Node& n) { return n.extendVertexSelection({1, 2}); }, true,
         {0, 1, 2}, 0},
        {"a range shrinks towards the anchor", [](Node& n) {
             // Builds the range 1 to 4 with anchor 1. Extending to 2 afterwards must drop 3 and 4,
             // so a range is replaced, not added to.
             n.selectPickedVertices({1});
             n.extendVertexSelection({4});
         },
         [](Node& n) { return n.extendVertexSelection({2}); }, true, {1, 2}, 1},
        {"a range grows below the anchor", [](Node& n) { n.selectPickedVertices({3}); },
         [](Node& n) { return n.extendVertexSelection({1}); }, true, {1, 2, 3}, 3},
        {"extending with nothing selected picks", [](Node&) {},
         [](Node& n) { return n.extendVertexSelection({3}); }, true, {3}, 3},
        {"extending without a current vertex does nothing",
         [](Node& n) {
             // Vertex 1 is the current one after this call. Deselecting it leaves 2 selected but
             // no current vertex, so the extension that follows has no anchor to start from.
             n.selectVertices({1, 2});
             n.deselectVertex(1);
         },
         [](Node& n) { return n.extendVertexSelection({4}); }, false, {2}, None},
        {"extending to the anchor alone does nothing", [](Node& n) { n.selectPickedVertices({2}); },
         [](Node& n) { return n.extendVertexSelection({2}); }, false, {2}, 2},
        {"key down grows the range upwards", [](Node& n) { n.selectPickedVertices({1}); },
         [](Node& n) { return n.processKeyDown(); }, true, {1, 2}, 1},
        {"key up shrinks a range from the top", [](Node& n) {
             // Range 1 to 3 with the anchor at the bottom: key up moves the free end from 3 to 2
             // and leaves the anchor alone.
             n.selectPickedVertices({1});
             n.extendVertexSelection({3});
         },
         [](Node& n) { return n.processKeyUp(); }, true, {1, 2}, 1},
        {"key down at the last vertex", [](Node& n) { n.selectPickedVertices({5}); },
         [](Node& n) { return n.processKeyDown(); }, false, {5}, 5},
        {"key up with a range down to vertex 0", [](Node& n) {
             // Here the anchor is the top, 2, and the free end already stands at vertex 0, so key
             // up has nowhere left to go.
             n.selectPickedVertices({2});
             n.extendVertexSelection({0});
         },
         [](Node& n) { return n.processKeyUp(); }, false, {0, 1, 2}, 2},
        {"key up with vertex 0 alone", [](Node& n) { n.selectPickedVertices({0}); },
         [](Node& n) { return n.processKeyUp(); }, false, {0}, 0},
        {"next vertex after the last is the first", [](Node& n) { n.selectPickedVertices({5}); },
         [](Node& n) { return n.selectNextVertex(); }, true, {0}, 0},
        {"previous vertex before the first is the last", [](Node& n) { n.selectPickedVertices({0}); },
         [](Node& n) { return n.selectPreviousVertex(); }, true, {5}, 5},
        {"next vertex after a range follows its top", [](Node& n) { n.selectVertices({1, 2}); },
         [](Node& n) { return n.selectNextVertex(); }, true, {3}, 3},
        {"next segment after the last is the first", [](Node& n) { n.selectSegment(2); },
         [](Node& n) { return n.selectNextSegment(); }, true, {0, 1, 2}, 0},
        {"next segment with nothing selected is the first", [](Node&) {},
         [](Node& n) { return n.selectNextSegment(); }, true, {0, 1, 2}, 0},
        {"previous segment with nothing selected is the last", [](Node&) {},
         [](Node& n) { return n.selectPreviousSegment(); }, true, {5}, 5},
        {"previous segment of the second is the first", [](Node& n) { n.selectSegment(1); },
         [](Node& n) { return n.selectPreviousSegment(); }, true, {0, 1, 2}, 0},
        {"a selected segment's current vertex is one of its vertices", [](Node&) {},
         [](Node& n) { return n.selectSegment(1); }, true, {3, 4}, 3},
        {"invert with equal halves flips every flag", [](Node& n) { n.selectVertices({0, 2, 4}); },
         [](Node& n) { return n.invertVertexSelection(); }, true, {1, 3, 5}, 1},
        {"toggling flips each listed vertex", [](Node& n) { n.selectVertices({0, 2}); },
         [](Node& n) { return n.toggleVertices({2, 3}); }, true, {0, 3}, 0},
        {"walking round vertices on top of each other", [](Node& n) { n.selectVertices({4}); },
         [](Node& n) { return n.selectNextAtSamePos({1, 4, 5}); }, true, {5}, 5},
        {"walking round wraps to the first pick", [](Node& n) { n.selectVertices({5}); },
         [](Node& n) { return n.selectNextAtSamePos({1, 4, 5}); }, true, {1}, 1},
        {"walking round from several selected picks starts at the first", [](Node& n) { n.selectVertices({1, 4}); },
         [](Node& n) { return n.selectNextAtSamePos({4, 1, 5}); }, true, {4}, 4},
        {"walking round from none of them adds the first pick", [](Node& n) { n.selectVertices({0}); },
         [](Node& n) { return n.selectNextAtSamePos({4, 5}); }, true, {0, 4}, 0},
    };
    // Each row gets its own node, so neither a selection nor an anchor carries over to the next
    // one.
    for (const OperationCase& c : cases) {
        SCOPED_TRACE(c.name);
        Node node(nullptr, nullptr);
        buildJobLines(node, Paths);
        c.setup(node);
        // The operation has to run before the checks below, which look at the state it leaves.
        EXPECT_EQ(c.operation(node), c.result);
        EXPECT_EQ(selectedFlags(node), c.selected);
        // The flags, the index list and the count are three answers about one selection, and they
        // must agree after each operation.
        EXPECT_EQ(node.selectedVertexIndices(), c.selected);
        EXPECT_EQ(node.selectedVertexCount(), unsigned(c.selected.size()));
        EXPECT_EQ(node.currentVertex(), c.current);
    }
}

TEST(VertexSelection, EmptyGeometryAnswersFalseEverywhere)
{
    // All operations run on this one node, one after the other. One that left something behind
    // would show in a later answer or in the closing checks.
    Node node(nullptr, nullptr);
    node.clearGeometry();
    CFrustum frustum;
    // The frustum row holds a reference to the local above, so the array must not outlive it.
    const std::function<bool(Node&)> operations[] = {
        [](Node& n) { return n.selectVertex(0); },
        [](Node& n) { return n.deselectVertex(0); },
        [](Node& n) { return n.toggleVertices({0, 1}); },
        [](Node& n) { return n.selectAllVertices(); },
        [](Node& n) { return n.deselectAllVertices(); },
        [](Node& n) { return n.invertVertexSelection(); },
        [](Node& n) { return n.selectPickedVertices({0}); },
        [](Node& n) { return n.extendVertexSelection({0}); },
        [](Node& n) { return n.selectNextAtSamePos({0}); },
        [](Node& n) { return n.selectVerticesInRect(QRectF(-1, -1, 2, 2)); },
        [](Node& n) { return n.toggleVerticesInRect(QRectF(-1, -1, 2, 2)); },
        [&frustum](Node& n) { return n.selectVerticesInFrustum(frustum); },
        [](Node& n) { return n.selectSegment(0); },
        [](Node& n) { return n.selectNextSegment(); },
        [](Node& n) { return n.selectPreviousSegment(); },
        [](Node& n) { return n.selectNextVertex(); },
        [](Node& n) { return n.selectPreviousVertex(); },
        [](Node& n) { return n.processKeyUp(); },
        [](Node& n) { return n.processKeyDown(); },
    };
    // The lambdas carry no names, so a failure is told by its position in the array: operation 0
    // is selectVertex, operation 11 the frustum selection.
    for (size_t i = 0; i < std::size(operations); ++i)
        EXPECT_FALSE(operations[i](node)) << "operation " << i;
    EXPECT_EQ(node.selectedVertexCount(), 0u);
    EXPECT_TRUE(node.selectionBounds().isNull());
    EXPECT_EQ(node.firstSelectedVertexIndex(), None);
    // Segment numbers are signed, so "no segment" is -1, while "no vertex" is the unsigned
    // NoVertex.
    EXPECT_EQ(node.segmentOfVertex(0), -1);
}

TEST(VertexSelection, SegmentsAnswerVertexIndicesNotIndexPositions)
{
    Node node(nullptr, nullptr);
    buildJobLines(node, Paths);
    // Segment 1 is the second path, vertices 3 and 4. The dot in segment 2 is a single vertex and
    // so both its first and its last.
    EXPECT_EQ(node.segmentFirstVertex(1), 3u);
    EXPECT_EQ(node.segmentLastVertex(1), 4u);
    EXPECT_EQ(node.segmentFirstVertex(2), 5u);
    EXPECT_EQ(node.segmentLastVertex(2), 5u);
    // Valid numbers here are 0 to 2: one past the end and one below zero both answer NoVertex.
    EXPECT_EQ(node.segmentFirstVertex(3), None);
    EXPECT_EQ(node.segmentLastVertex(-1), None);
    EXPECT_EQ(node.segmentOfVertex(4), 1);
    // A pair belongs to a segment when both ends do, neighbours or not: 0 and 2 share segment 0.
    // Vertices 2 and 3 follow each other in the buffer but lie on different paths.
    EXPECT_EQ(node.segmentOfVertexPair(0, 2), 0);
    EXPECT_EQ(node.segmentOfVertexPair(2, 3), -1);
}

TEST(VertexSelection, SelectAllSkipsAndDoesNotCountHiddenVertices)
{
    Node node(nullptr, nullptr);
    // Vertices 1 and 3, of kinds 0 and 1, are the hidden ones; the other four can be selected.
    buildJobLines(node,
                  {{{0, 0, 0}, 2}, {{0, 0, 0}, 0}, {{1, 0, 0}, 3}, {{0, 0, 0}, 1}, {{2, 0, 0}, 3}, {{5, 5, 0}, 4}});
    EXPECT_TRUE(node.selectAllVertices());
    EXPECT_EQ(selectedFlags(node), QList<uint>({0, 2, 4, 5}));
    EXPECT_EQ(node.selectedVertexCount(), 4u);
    // Everything visible is selected already, so a second call reports no change, and the count
    // stays at 4 rather than growing or reaching 6.
    EXPECT_FALSE(node.selectAllVertices());
    EXPECT_EQ(node.selectedVertexCount(), 4u);
    // Stepping and inverting leave hidden vertices alone as well.
    EXPECT_TRUE(node.deselectAllVertices());
    EXPECT_EQ(node.selectedVertexCount(), 0u);
    // From vertex 0 the next step passes over hidden vertex 1 and lands on 2. Inverting {2} then
    // gives the other visible vertices, 0, 4 and 5.
    node.selectPickedVertices({0});
    EXPECT_TRUE(node.selectNextVertex());
    EXPECT_EQ(selectedFlags(node), QList<uint>({2}));
    EXPECT_TRUE(node.invertVertexSelection());
    EXPECT_EQ(selectedFlags(node), QList<uint>({0, 4, 5}));
    EXPECT_EQ(node.selectedVertexCount(), 3u);
}

// Above z = 0 (after mapping by the world matrix) a vertex is out of the 2D
// rectangle; below it, in.
const QVector<JobLineVertex> Heights = {
    {{0, 0, 0}, 2}, {{1, 0, 0.5f}, 3}, {{1, 1, -2}, 3}, {{0.5f, 0.5f, 1e-8f}, 3}, {{9, 9, 0}, 4}, {{0.5f, 0, 0}, 0},
};

TEST(VertexSelection, RectangleTakesLineVerticesInAndBelowThePlane)
{
    Node node(nullptr, nullptr);
    buildJobLines(node, Heights);
    // The rectangle spans -1 to 2 on both axes. Vertex 1 lies 0.5 above the plane and stays out, 2
    // is below and comes in, and 3 is only 1e-8 above, which passes as on the plane. Vertex 4 is
    // outside the rectangle and 5 is hidden.
    EXPECT_TRUE(node.selectVerticesInRect(QRectF(-1, -1, 3, 3)));
    EXPECT_EQ(selectedFlags(node), QList<uint>({0, 2, 3}));
    EXPECT_FALSE(node.selectVerticesInRect(QRectF(-1, -1, 3, 3)));

    // Lowered by the world matrix, the lifted vertex comes in.
    QMatrix4x4 lower;
    // Takes vertex 1 from z 0.5 to -0.5. The others in the rectangle only sink further, so the
    // selection grows by this one vertex.
    lower.translate(0, 0, -1);
    node.setModelMatrix(lower);
    EXPECT_TRUE(node.selectVerticesInRect(QRectF(-1, -1, 3, 3)));
    EXPECT_EQ(selectedFlags(node), QList<uint>({0, 1, 2, 3}));
}

TEST(VertexSelection, RegionOperationsSelectExtendDeselectAndToggle)
{
    // Pairs the rectangle and the frustum form of one operation, since both must give the same
    // answer for the same region.
    struct Case
    {
        const char* name;
        // Holds a pointer to a member function; std::function passes the first argument as the
        // object to call it on.
        std::function<bool(Node&, const QRectF&)> rectOperation;
        std::function<bool(Node&, const CFrustum&)> frustumOperation;
        bool result;
        QList<uint> selected;
    };
    // Vertices 0 and 1 are in the region, 2 to 4 out; 1 and 4 start selected.
    const QVector<JobLineVertex> geometry = {
        {{0, 0, 0}, 2}, {{1, 0, 0}, 3}, {{5, 0, 0}, 3}, {{5, 5, 0}, 2}, {{6, 5, 0}, 3},
    };
    // Starting from {1, 4}: select drops 4, which is outside, extend keeps it, deselect removes
    // only 1, and toggle switches 0 on and 1 off while 4 stays untouched.
    const Case cases[] = {
        {"select", &Node::selectVerticesInRect, &Node::selectVerticesInFrustum, true, {0, 1}},
        {"extend", &Node::extendVerticesInRect, &Node::extendVerticesInFrustum, true, {0, 1, 4}},
        {"deselect", &Node::deselectVerticesInRect, &Node::deselectVerticesInFrustum, true, {4}},
        {"toggle", &Node::toggleVerticesInRect, &Node::toggleVerticesInFrustum, true, {0, 4}},
    };
    CFrustum frustum;
    // A box with x from -0.5 to 1.5, y from -0.5 to 0.5 and z from -1 to 1: the same area as the
    // rectangle below, whose last two numbers are width 2 and height 1.
    frustum.update({-0.5f, 0.5f, 1}, {1.5f, 0.5f, 1}, {1.5f, -0.5f, 1}, {-0.5f, -0.5f, 1}, {-0.5f, 0.5f, -1},
                   {1.5f, 0.5f, -1}, {1.5f, -0.5f, -1}, {-0.5f, -0.5f, -1});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int form = 0; form < 2; ++form) {
            // Form 0 is the rectangle, form 1 the frustum. Each starts on a new node, because the
            // form before has changed the selection.
            Node node(nullptr, nullptr);
            buildJobLines(node, geometry);
            node.selectVertices({1, 4});
            const bool result = form == 0 ? c.rectOperation(node, QRectF(-0.5, -0.5, 2, 1))
                                          : c.frustumOperation(node, frustum);
            EXPECT_EQ(result, c.result) << "form " << form;
            EXPECT_EQ(selectedFlags(node), c.selected) << "form " << form;
            EXPECT_EQ(node.selectedVertexCount(), unsigned(c.selected.size()));
        }
    }
}

TEST(VertexSelection, SelectionBoundsFollowChangesAndInvalidation)
{
    Node node(nullptr, nullptr);
    buildJobLines(node, Paths);
    EXPECT_TRUE(node.selectionBounds().isNull());
    // One vertex gives a box without extent, minimum and maximum both on the vertex.
    node.selectPickedVertices({1});
    EXPECT_EQ(node.selectionBounds().minimum(), QVector3D(1, 0, 0));
    EXPECT_EQ(node.selectionBounds().maximum(), QVector3D(1, 0, 0));
    // The range 1 to 5 takes in the dot at (3, 3, 0), which sets the new maximum.
    node.extendVertexSelection({5});
    EXPECT_EQ(node.selectionBounds().maximum(), QVector3D(3, 3, 0));
    // This rectangle covers x -0.5 to 0.5 and y 0.5 to 1.5, so only vertex 3 at (0, 1, 0) remains
    // selected and the box must shrink to it.
    node.selectVerticesInRect(QRectF(-0.5, 0.5, 1, 1));
    EXPECT_EQ(node.selectionBounds().minimum(), QVector3D(0, 1, 0));
    EXPECT_EQ(node.selectionBounds().maximum(), QVector3D(0, 1, 0));

    // The box is kept in world coordinates: a moved node needs the
    // invalidation to show it.
    QMatrix4x4 move;
    move.translate(10, 0, 0);
    node.setModelMatrix(move);
    // Setting the matrix alone leaves the kept box as it was; only after the invalidation does x
    // go from 0 to 10.
    EXPECT_EQ(node.selectionBounds().minimum(), QVector3D(0, 1, 0));
    node.invalidateSelectionBounds();
    EXPECT_EQ(node.selectionBounds().minimum(), QVector3D(10, 1, 0));

    node.deselectAllVertices();
    EXPECT_TRUE(node.selectionBounds().isNull());
    // Gives clearGeometry a full selection to drop. On an empty one the three checks after it
    // would hold without it doing anything.
    node.selectAllVertices();
    node.clearGeometry();
    EXPECT_TRUE(node.selectionBounds().isNull());
    EXPECT_EQ(node.selectedVertexCount(), 0u);
    EXPECT_EQ(node.currentVertex(), None);
}

TEST(VertexSelection, InterfaceAnswersByIdentifier)
{
    Node node(nullptr, nullptr);
    buildJobLines(node, Paths);
    node.selectVertices({0, 4});
    // Going through QObject makes the casts below depend on the interfaces declared to the
    // meta-object system, not on the static type of the node.
    QObject* object = &node;
    ISelectionBoundsrect* bounds = qobject_cast<ISelectionBoundsrect*>(object);
    ASSERT_NE(bounds, nullptr);
    // The selected vertices 0 and 4 lie at (0, 0, 0) and (1, 1, 0).
    EXPECT_EQ(bounds->selectionBounds().maximum(), QVector3D(1, 1, 0));
    // The full identifier and the bare class name must lead to the same interface pointer.
    EXPECT_EQ(object->qt_metacast("telvor.widgets.ISelectionBoundsrect/1.0"),
              object->qt_metacast("ISelectionBoundsrect"));
    EXPECT_NE(object->qt_metacast("telvor.widgets.IGeometryInfo/1.0"), nullptr);
}

TEST(VertexSelection, BoundingBoxHoldsLineVerticesOnly)
{
    Node node(nullptr, nullptr);
    // The middle vertex has kind 0 and lies far off. Counted in, it would pull the minimum to x
    // -50 and the maximum to y 80 and z 3.
    buildJobLines(node, {{{0, 0, 0}, 2}, {{-50, 80, 3}, 0}, {{2, 1, 0}, 3}});
    EXPECT_EQ(node.boundingBox().minimum(), QVector3D(0, 0, 0));
    EXPECT_EQ(node.boundingBox().maximum(), QVector3D(2, 1, 0));
}

TEST(VertexSelection, CommittedCustomVerticesCarryTheFlags)
{
    Node node(nullptr, nullptr);
    buildJobLines(node, Paths);
    // The segment is selected first and the vertex then added to it: selectVertex keeps what is
    // selected. Both must precede the commit, whose buffer is read below.
    node.selectSegment(1);
    node.selectVertex(0);
    node.commitGeometry();

    const auto layout = node.attributeLayout(Node::CustomVertices);
    const QByteArray data = node.vertexBuffer()->data();
    // Each custom vertex takes 16 bytes, four floats, so the six vertices fill 96 bytes.
    ASSERT_EQ(layout.byteSize, uint(Paths.size() * 16));
    // Fatal on purpose: the copies below would otherwise read past the end of the data.
    ASSERT_GE(uint(data.size()), layout.byteOffset + layout.byteSize);
    QList<uint> selected;
    for (int i = 0; i < Paths.size(); ++i) {
        float custom[4];
        // Copied out because a byte array promises no alignment for floats. Vertex 4, for example,
        // starts 64 bytes after the offset of the attribute.
        std::memcpy(custom, data.constData() + layout.byteOffset + i * 16, sizeof custom);
        // The second float carries the kind of the vertex and the third the selection flag, the
        // same component that selectedFlags reads as z.
        EXPECT_EQ(custom[1], float(Paths[i].kind));
        ASSERT_TRUE(custom[2] == 1.0f || custom[2] == 0.0f) << custom[2];
        if (custom[2] == 1.0f)
            selected.append(uint(i));
    }
    EXPECT_EQ(selected, QList<uint>({0, 3, 4}));
}

TEST(VertexSelection, GeometryDumpEndsWithTheSelectedIndices)
{
    Node node(nullptr, nullptr);
    node.setObjectName(QStringLiteral("lines"));
    buildJobLines(node, Paths);
    node.selectVertices({1, 4});
    // Has to exist before the dump is printed in order to catch its lines.
    CapturedDebugOutput output;
    node.showGeometryInfo();
    const QStringList lines = output.lines();
    // Guarantees that the last five lines compared below exist and that something of the dump
    // stands before them.
    ASSERT_GE(lines.size(), 6);
    EXPECT_FALSE(lines.join('\n').contains(QStringLiteral("normals")));
    // The dump closes with an empty line, which is the fifth entry here.
    EXPECT_EQ(lines.mid(lines.size() - 5),
              QStringList({"2 selected indices:", "(1, 4)", "Index of first selected vertex is 1.",
                           "Index of last  selected vertex is 4.", ""}));
}

} // namespace

// Geometry nodes without a render aspect: the line strips in the index list,
// the committed buffers and attributes, threads and the geometry dumps.
#include "Veltrano3/scene/GraphicComponentSceneNode.h"

#include "support/CapturedDebugOutput.h"

#include <Qt3DRender/QAttribute>
#include <Qt3DRender/QBuffer>
#include <Qt3DRender/QGeometry>
#include <Qt3DRender/QLayer>

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <functional>
#include <memory>
#include <thread>

namespace {

using ComponentNode = CGraphicComponentSceneNode;

// Puts each index together byte by byte as little-endian, so the result does not depend on the
// host or on alignment. The bytes 02 00 00 00 give 2. A tail shorter than four bytes is ignored,
// which is why the strip test checks the buffer size first.
QVector<uint> bufferIndices(const QByteArray& bytes)
{
    QVector<uint> values;
    for (int i = 0; i + 4 <= bytes.size(); i += 4) {
        const auto* b = reinterpret_cast<const uchar*>(bytes.constData() + i);
        values.append(uint(b[0]) | uint(b[1]) << 8 | uint(b[2]) << 16 | uint(b[3]) << 24);
    }
    return values;
}

// Looks only among attributes attached to the node's geometry, so null means the last commit left
// that block out.
Qt3DRender::QAttribute* attributeNamed(ComponentNode& node, const QString& name)
{
    for (Qt3DRender::QAttribute* attribute : node.geometry()->attributes()) {
        if (attribute->name() == name && attribute->attributeType() == Qt3DRender::QAttribute::VertexAttribute)
            return attribute;
    }
    return nullptr;
}

Qt3DRender::QAttribute* indexAttribute(ComponentNode& node)
{
    for (Qt3DRender::QAttribute* attribute : node.geometry()->attributes()) {
        if (attribute->attributeType() == Qt3DRender::QAttribute::IndexAttribute)
            return attribute;
    }
    return nullptr;
}

// Runs the build protocol around 'steps'.
void build(ComponentNode& node, const std::function<void(ComponentNode&)>& steps, bool clearFirst = true)
{
    // Clearing comes before the write lock is taken. Without it the steps append to what the node
    // already holds, so the vertex numbering and the last strip go on.
    if (clearFirst)
        node.clearGeometry();
    // The lock covers the whole append and is released only when the function returns, after
    // endAppend, so a thread that takes the read lock does not see a half-built list.
    QWriteLocker locker(node.geometryLock());
    node.beginAppend();
    steps(node);
    node.endAppend();
}

// Starts a strip of its own and lays its vertices one unit apart in x at the given height: three
// vertices go to x = 0, 1 and 2. A later strip in the same build carries on the vertex numbering.
void strip(ComponentNode& node, int vertices, float y = 0)
{
    node.newSegment();
    for (int i = 0; i < vertices; ++i)
        node.addIndexedVertex(QVector3D(float(i), y, 0));
}

// One way of filling a node and the three views expected afterwards: the index list with its
// restart marks, the segments and the committed pairs. A segment's start is a position in the
// index list, counted past the restart index, not a vertex number.
struct StripCase
{
    const char* name;
    std::function<void(ComponentNode&)> calls;
    QVector<uint> indices;
    QVector<QPair<uint, uint>> segments; // start, count
    QVector<uint> drawnPairs;            // the index buffer: each strip's neighbours
};

// The restart index that ends a strip.
constexpr uint RI = 0xFFFFFFFFu;

TEST(GraphicComponentSceneNode, BuilderCallsGiveRestartSeparatedStrips)
{
    const StripCase cases[] = {
        {"first strip of three", [](ComponentNode& n) { build(n, [](ComponentNode& m) { strip(m, 3); }); }, {RI, 0, 1, 2}, {{1, 3}}, {0, 1, 1, 2}},
        {"second strip",
         [](ComponentNode& n) {
             build(n, [](ComponentNode& m) {
                 // In the index list the second restart sits at position 4, so the second segment
                 // starts at 5 although its first vertex is number 3. Pairs are made inside a
                 // strip, so no line joins vertex 2 to vertex 3.
                 strip(m, 3);
                 strip(m, 3, 1);
             });
         },
         {RI, 0, 1, 2, RI, 3, 4, 5},
         {{1, 3}, {5, 3}},
         {0, 1, 1, 2, 3, 4, 4, 5}},
        {"append continues the last strip",
         [](ComponentNode& n) {
             build(n, [](ComponentNode& m) { strip(m, 3); });
             build(n, [](ComponentNode& m) { m.addIndexedVertex(QVector3D(9, 9, 0)); }, false);
         },
         {RI, 0, 1, 2, 3},
         {{1, 4}},
         {0, 1, 1, 2, 2, 3}},
        {"append after a clear starts a new strip list",
         [](ComponentNode& n) {
             build(n, [](ComponentNode& m) { strip(m, 3); });
             build(n, [](ComponentNode& m) { strip(m, 2); });
         },
         {RI, 0, 1},
         {{1, 2}},
         {0, 1}},
        {"plain vertices with their own indices",
         [](ComponentNode& n) {
             build(n, [](ComponentNode& m) {
                 m.newSegment();
                 // addVertex stores a position only. The indices are given by hand here, and their
                 // order 1, 0 is kept in both lists.
                 m.addVertex(QVector3D(0, 0, 0));
                 m.addVertex(QVector3D(1, 0, 0));
                 m.addIndex(1);
                 m.addIndex(0);
             });
         },
         {RI, 1, 0},
         {{1, 2}},
         {1, 0}},
    };
    for (const StripCase& c : cases) {
        SCOPED_TRACE(c.name);
        ComponentNode node(nullptr, nullptr);
        c.calls(node);
        ASSERT_EQ(node.indices(), c.indices);
        ASSERT_EQ(node.segments().size(), c.segments.size());
        for (int i = 0; i < c.segments.size(); ++i) {
            EXPECT_EQ(node.segments()[i].start(), c.segments[i].first);
            EXPECT_EQ(node.segments()[i].count(), c.segments[i].second);
        }
        EXPECT_EQ(node.geometryTypeName(), QStringLiteral("Segmented"));

        // The renderer draws the strips' lines as separate lines in one draw
        // (a software renderer splits a draw at every restart index).
        node.commitGeometry();
        const QByteArray bytes = node.indexBuffer()->data();
        // A strip of n indices becomes n - 1 lines of two indices: 3 indices give 4 entries, 16
        // bytes.
        ASSERT_EQ(bytes.size(), c.drawnPairs.size() * 4);
        // Little-endian uint32.
        if (c.indices == QVector<uint> {RI, 0, 1, 2}) {
            EXPECT_EQ(bytes.toHex(), QByteArray("00000000010000000100000002000000"));
        }
        EXPECT_EQ(bufferIndices(bytes), c.drawnPairs);
        Qt3DRender::QAttribute* indexes = indexAttribute(node);
        ASSERT_NE(indexes, nullptr);
        EXPECT_EQ(indexes->count(), uint(c.drawnPairs.size()));
        EXPECT_EQ(indexes->vertexBaseType(), Qt3DRender::QAttribute::UnsignedInt);
        EXPECT_EQ(node.geometryRenderer()->primitiveType(), Qt3DRender::QGeometryRenderer::Lines);
        EXPECT_FALSE(node.geometryRenderer()->primitiveRestartEnabled());
        // The node's own list keeps the strips.
        EXPECT_EQ(node.indices(), c.indices);
        // Only the renderer is switched to Lines; code that reads the node's own list still has to
        // treat it as strips with restart marks.
        EXPECT_EQ(node.primitiveType(), Qt3DRender::QGeometryRenderer::LineStrip);
    }
}

// The vertex buffer holds one block per kind of data, not interleaved. Three vertices take 3 x 12
// = 36 bytes of positions, so the colours, four floats each, start at byte 36 and the buffer ends
// at 84. Each stride is therefore the size of a single element.
TEST(GraphicComponentSceneNode, BlocksFollowEachOtherInBufferOrder)
{
    // A constant with a constant initialiser, so the lambdas below can read it without capturing
    // it.
    const int n = 3;
    ComponentNode node(nullptr, nullptr);
    build(node, [](ComponentNode& m) {
        for (int i = 0; i < n; ++i) {
            m.addVertex(QVector3D(float(i), 1, 2));
            m.addColor(QColor(255, 0, 0));
        }
    });
    node.commitGeometry();
    Qt3DRender::QAttribute* positions = attributeNamed(node, Qt3DRender::QAttribute::defaultPositionAttributeName());
    Qt3DRender::QAttribute* colours = attributeNamed(node, Qt3DRender::QAttribute::defaultColorAttributeName());
    ASSERT_NE(positions, nullptr);
    ASSERT_NE(colours, nullptr);
    EXPECT_EQ(positions->byteOffset(), 0u);
    EXPECT_EQ(positions->byteStride(), 12u);
    EXPECT_EQ(positions->vertexSize(), 3u);
    EXPECT_EQ(positions->count(), uint(n));
    EXPECT_EQ(colours->byteOffset(), 12u * n);
    EXPECT_EQ(colours->byteStride(), 16u);
    EXPECT_EQ(node.vertexBuffer()->data().size(), (12 + 16) * n);
    float firstColour[4];
    std::memcpy(firstColour, node.vertexBuffer()->data().constData() + 12 * n, sizeof(firstColour));
    EXPECT_EQ(QVector4D(firstColour[0], firstColour[1], firstColour[2], firstColour[3]), QVector4D(1, 0, 0, 1));
    EXPECT_EQ(node.geometryRenderer()->geometry(), node.geometry());
    EXPECT_EQ(node.geometryState(), ComponentNode::Committed);

    // Texture coordinates come after the custom vertices.
    build(node, [](ComponentNode& m) {
        for (int i = 0; i < n; ++i) {
            m.addVertex(QVector3D(float(i), 0, 0));
            m.addTextureCoordinate(QVector2D(0.5f, 0.5f));
            m.addCustomVertex(QVector4D(1, 2, 0, 0));
        }
    });
    node.commitGeometry();
    // Custom vertices, four floats each, start at 36 and take 48 bytes, so the texture coordinates
    // begin at 84 and end at 108.
    Qt3DRender::QAttribute* custom = attributeNamed(node, QStringLiteral("customVertex"));
    Qt3DRender::QAttribute* texture =
        attributeNamed(node, Qt3DRender::QAttribute::defaultTextureCoordinateAttributeName());
    ASSERT_NE(custom, nullptr);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(custom->byteOffset(), 12u * n);
    EXPECT_EQ(texture->byteOffset(), 12u * n + 16u * n);
    EXPECT_EQ(texture->vertexSize(), 2u);
    EXPECT_EQ(node.vertexBuffer()->data().size(), (12 + 16 + 8) * n);
    // The colour block is gone: its attribute must not point past the buffer.
    EXPECT_EQ(attributeNamed(node, Qt3DRender::QAttribute::defaultColorAttributeName()), nullptr);
    // The pointer was fetched before this commit and is still used, so the node has to detach the
    // attribute and set its count to 0 without deleting it.
    EXPECT_EQ(colours->count(), 0u);
}

TEST(GraphicComponentSceneNode, CommitWithoutDataRemovesEverythingAndLeavesTheRenderer)
{
    ComponentNode fresh(nullptr, nullptr);
    QSignalSpy geometryChanges(fresh.geometryRenderer(), &Qt3DRender::QGeometryRenderer::geometryChanged);
    // An empty commit still moves the node to Committed, but the renderer is given no geometry and
    // sends no change signal.
    fresh.commitGeometry();
    EXPECT_EQ(geometryChanges.count(), 0);
    EXPECT_EQ(fresh.geometryRenderer()->geometry(), nullptr);
    EXPECT_EQ(fresh.geometryState(), ComponentNode::Committed);

    ComponentNode node(nullptr, nullptr);
    build(node, [](ComponentNode& m) { strip(m, 3); });
    node.commitGeometry();
    ASSERT_EQ(node.geometry()->attributes().size(), 2);
    // Created after the first real commit, so it counts only what the clear and the empty commit
    // cause. The attributes and bytes go, while the renderer keeps the geometry object it has.
    QSignalSpy laterChanges(node.geometryRenderer(), &Qt3DRender::QGeometryRenderer::geometryChanged);
    node.clearGeometry();
    node.commitGeometry();
    EXPECT_TRUE(node.geometry()->attributes().isEmpty());
    EXPECT_TRUE(node.vertexBuffer()->data().isEmpty());
    EXPECT_TRUE(node.indexBuffer()->data().isEmpty());
    EXPECT_EQ(laterChanges.count(), 0);
}

TEST(GraphicComponentSceneNode, VerticesWithoutIndicesDropTheOldIndexAttribute)
{
    ComponentNode node(nullptr, nullptr);
    build(node, [](ComponentNode& m) { strip(m, 5); });
    node.commitGeometry();
    build(node, [](ComponentNode& m) {
        m.addVertex(QVector3D(0, 0, 0));
        m.addVertex(QVector3D(1, 0, 0));
    });
    node.commitGeometry();
    // The old indices reach vertex 4, which the new buffer no longer holds.
    EXPECT_EQ(indexAttribute(node), nullptr);
    EXPECT_TRUE(node.indexBuffer()->data().isEmpty());
}

// The worker may fill the lists under the lock, but its commit must leave the Qt3D buffers and the
// renderer alone. The node stays Ready, and the same call made later on this thread does the work.
TEST(GraphicComponentSceneNode, CommitOffTheGuiThreadWaitsForTheGuiThread)
{
    ComponentNode node(nullptr, nullptr);
    std::thread worker([&node] {
        build(node, [](ComponentNode& m) { strip(m, 3); });
        node.updateGeometry();
        node.commitGeometry();
    });
    worker.join();
    EXPECT_EQ(node.geometryState(), ComponentNode::Ready);
    EXPECT_TRUE(node.vertexBuffer()->data().isEmpty());
    EXPECT_EQ(node.geometryRenderer()->geometry(), nullptr);

    node.commitGeometry();
    EXPECT_EQ(node.geometryState(), ComponentNode::Committed);
    EXPECT_EQ(node.vertexBuffer()->data().size(), 3 * 12);
    // The strip built on the worker reaches the renderer as its two lines.
    EXPECT_EQ(node.geometryRenderer()->primitiveType(), Qt3DRender::QGeometryRenderer::Lines);
    EXPECT_EQ(bufferIndices(node.indexBuffer()->data()), (QVector<uint> {0, 1, 1, 2}));
}

TEST(GraphicComponentSceneNode, RegistrationCommitsTheGeometry)
{
    ComponentNode node(nullptr, nullptr);
    build(node, [](ComponentNode& m) { strip(m, 2); });
    // Registration alone has to commit; the test makes no commitGeometry call. Two vertices give
    // 24 bytes.
    node.sceneNodeRegistered(7);
    EXPECT_EQ(node.sceneNodeState(), CVectorEditorSceneNode::Registered);
    EXPECT_EQ(node.geometryState(), ComponentNode::Committed);
    EXPECT_EQ(node.vertexBuffer()->data().size(), 2 * 12);
}

TEST(GraphicComponentSceneNode, PrimitiveTypeReachesTheRendererAtTheFirstCommit)
{
    ComponentNode node(nullptr, nullptr);
    // Before the first commit the type is only remembered, and the renderer still shows Qt's
    // default, Triangles. Once a commit has run, even one without vertices, a new type reaches the
    // renderer at once.
    node.setPrimitiveType(Qt3DRender::QGeometryRenderer::Points);
    EXPECT_EQ(node.geometryRenderer()->primitiveType(), Qt3DRender::QGeometryRenderer::Triangles);
    node.commitGeometry();
    EXPECT_EQ(node.geometryRenderer()->primitiveType(), Qt3DRender::QGeometryRenderer::Points);
    node.setPrimitiveType(Qt3DRender::QGeometryRenderer::Lines);
    EXPECT_EQ(node.geometryRenderer()->primitiveType(), Qt3DRender::QGeometryRenderer::Lines);
}

TEST(GraphicComponentSceneNode, PaintModeIndexIsClamped)
{
    // An index outside 0 to 1 is pulled to the nearer end: -5 is stored as 0 and 7 as 1.
    const struct
    {
        int index;
        int stored;
    } cases[] = {{-5, 0}, {0, 0}, {1, 1}, {7, 1}};
    ComponentNode node(nullptr, nullptr);
    EXPECT_EQ(node.paintMode(), 1);
    auto* paintMode = qobject_cast<IPaintMode*>(&node);
    ASSERT_NE(paintMode, nullptr);
    for (const auto& c : cases) {
        paintMode->setPaintModeIndex(c.index);
        EXPECT_EQ(paintMode->paintMode(), c.stored) << c.index;
    }
    EXPECT_NE(node.qt_metacast("telvor.widgets.IPaintMode/1.0"), nullptr);
    EXPECT_NE(node.qt_metacast("IGeometryInfo"), nullptr);
    EXPECT_NE(node.qt_metacast("telvor.widgets.IGeometryInfo/1.0"), nullptr);
    EXPECT_NE(node.qt_metacast("telvor.widgets.ITransformationInfo/1.0"), nullptr);
}

TEST(GraphicComponentSceneNode, BoundingBoxFollowsNewVerticesAndTheModelMatrix)
{
    ComponentNode node(nullptr, nullptr);
    EXPECT_FALSE(node.boundingBox().isValid());
    build(node, [](ComponentNode& m) { m.addIndexedVertex(QVector3D(1, 1, 0)); });
    EXPECT_EQ(node.boundingBox().maximum(), QVector3D(1, 1, 0));
    {
        // This vertex is added outside beginAppend and endAppend, and the box read before must not
        // be reused. The points (1, 1, 0) and (4, -2, 3) together give the new corners.
        QWriteLocker locker(node.geometryLock());
        node.addIndexedVertex(QVector3D(4, -2, 3));
    }
    const CBox3D box = node.boundingBox();
    EXPECT_EQ(box.minimum(), QVector3D(1, -2, 0));
    EXPECT_EQ(box.maximum(), QVector3D(4, 1, 3));

    QMatrix4x4 shift;
    shift.translate(0, 10, 0);
    // The box includes the node's model matrix: the largest y of 1 moves to 11.
    node.setModelMatrix(shift);
    EXPECT_EQ(node.boundingBox().maximum(), QVector3D(4, 11, 3));
    node.setModelMatrix(QMatrix4x4());

    auto* child = new ComponentNode(&node, nullptr);
    build(*child, [](ComponentNode& m) { m.addVertex(QVector3D(-5, 0, 0)); });
    // The parent's box also takes in its children. The child gives x = -5 and the node's own
    // vertices give y = -2, so the joint minimum is (-5, -2, 0).
    node.invalidateBoundingBox();
    EXPECT_EQ(node.boundingBox().minimum(), QVector3D(-5, -2, 0));
}

TEST(GraphicComponentSceneNode, LayerJoinsTheComponents)
{
    // The layers belong to the frame graph, not to the nodes that use them.
    Qt3DCore::QEntity frameGraph;
    auto* layer = new Qt3DRender::QLayer(&frameGraph);
    auto* other = new Qt3DRender::QLayer(&frameGraph);
    CVectorEditorSceneNode parent(nullptr, nullptr);
    parent.setLayer(layer);
    // The child takes the parent's layer when it is constructed, with no setLayer call of its own.
    // As the last local declared, it is destroyed before the parent and the layers.
    std::unique_ptr<ComponentNode> inherited(new ComponentNode(&parent, nullptr));
    EXPECT_TRUE(inherited->components().contains(layer));
    EXPECT_TRUE(inherited->setLayer(other));
    EXPECT_TRUE(inherited->components().contains(other));
    EXPECT_FALSE(inherited->setLayer(other));
}

TEST(GraphicComponentSceneNode, CheckGeometryDumpsAMismatch)
{
    ComponentNode node(nullptr, nullptr);
    node.setObjectName(QStringLiteral("frame"));
    build(node, [](ComponentNode& m) {
        m.newSegment();
        m.addIndexedVertex(QVector3D(0, 0, 0));
        m.addIndexedVertex(QVector3D(1, 0, 0));
        // Two vertices but one colour: if there are colours at all, their number has to match the
        // vertices.
        m.addColor(Qt::red);
    });
    CapturedDebugOutput output;
    node.checkGeometry();
    const QStringList lines = CapturedDebugOutput::lines();
    ASSERT_EQ(lines.size(), 21);
    EXPECT_EQ(lines.mid(0, 6), (QStringList {"-------------------------", "frame - checkGeometry failed.",
                                             "-------------------------", "frame:", "-------------------------",
                                             "geometryType: 1 = Segmented"}));
    EXPECT_EQ(lines[6], QStringLiteral("2 vertices:"));
    EXPECT_TRUE(lines[7].startsWith(QStringLiteral("QVector(QVector3D(0, 0, 0)"))) << lines[7].toStdString();
    EXPECT_EQ(lines[10], QStringLiteral("1 colors:"));
    // Three, not two: the restart index in front of the strip counts as an entry, which also puts
    // the segment's start at 1.
    EXPECT_EQ(lines[16], QStringLiteral("3 indices:"));
    EXPECT_EQ(lines[18], QStringLiteral("1 segments:"));
    EXPECT_EQ(lines[19], QStringLiteral("  Segment 0:  start = 1,  count = 2"));
    EXPECT_EQ(lines.last(), QString());

    // The first capture is still in scope and lines() is static, so the check below needs the
    // earlier dump to be gone from it. A vertex without colours or indices counts as consistent.
    CapturedDebugOutput quiet;
    build(node, [](ComponentNode& m) { m.addVertex(QVector3D(0, 0, 0)); });
    node.checkGeometry();
    EXPECT_TRUE(CapturedDebugOutput::lines().isEmpty());
}

TEST(GraphicComponentSceneNode, DestructorWaitsForAReader)
{
    auto* node = new ComponentNode(nullptr, nullptr);
    // Built before the read lock is taken, since build needs the write lock and would wait for
    // ever.
    build(*node, [](ComponentNode& m) { strip(m, 100); });
    QReadWriteLock* lock = node->geometryLock();
    // Locked here rather than in the thread, so the delete below cannot get ahead of the reader.
    lock->lockForRead();
    std::atomic<bool> sumDone {false};
    float sum = 0;
    std::thread reader([&] {
        // The destructor must not free the vertices while this reader holds the lock.
        for (const QVector3D& v : node->vertices())
            sum += v.x();
        // Set before unlocking, because the node may be freed as soon as the lock is released.
        sumDone = true;
        lock->unlock();
    });
    delete node;
    reader.join();
    EXPECT_TRUE(sumDone);
    // The x values 0 to 99 add up to 4950, which a float holds exactly.
    EXPECT_EQ(sum, 4950.0f);
}

} // namespace

/*
 * Keeps a node's vertex attributes and index list in memory and copies them into one vertex buffer
 * and one index buffer for Qt 3D. A producer calls clearGeometry, appends under the geometry lock
 * and marks the result with updateGeometry; commitGeometry then lays out the attribute blocks,
 * fills the buffers and chooses the drawn primitive. Commits take effect only on the application
 * thread, so producers elsewhere merely leave modified flags behind. One fixed attribute order
 * links the table, the layouts, the Qt attributes and the source arrays. The bounding box is
 * cached under a lock of its own and recomputed on demand.
 */
#include "Veltrano3/scene/GraphicComponentSceneNode.h"

#include "TLV_Common/graphics3d/GeometrySupport.h"
#include "TLV_Common/helpers/SignalBlocker.h"
#include "Veltrano3/scene/SceneReports.h"
#include "Veltrano3/scene/SceneThreads.h"
#include "Veltrano3/shell/ActionSlotRunner.h"

#include <Qt3DRender/QAttribute>
#include <Qt3DRender/QBuffer>
#include <Qt3DRender/QGeometry>
#include <Qt3DRender/QLayer>

#include <QCoreApplication>
#include <QDebug>
#include <QThread>

#include <cstring>

namespace {

// The attributes in the order of their blocks in the vertex buffer: custom
// vertices come before texture coordinates although their flag is higher.
struct AttributeEntry
{
    // A single AttributeFlag bit, tested against m_attributeFlags at commit.
    quint32 flag;
    // Bytes per element, which also serves as the stride: three floats of four bytes give 12.
    quint32 elementSize;
    quint32 floatCount;
};

// The row number is the key shared by m_layout, m_attributes, attributeName and the counts and
// sources arrays of the commit. Moving a row means moving the matching entry in each of them, and
// the positions 0 and 3 in updateBoundsAttribute too.
constexpr AttributeEntry AttributeTable[] = {
    {CGraphicComponentSceneNode::Vertices, 12, 3},
    {CGraphicComponentSceneNode::Normals, 12, 3},
    {CGraphicComponentSceneNode::Colors, 16, 4},
    {CGraphicComponentSceneNode::CustomVertices, 16, 4},
    {CGraphicComponentSceneNode::TextureCoordinates, 8, 2},
};

// Takes a row of AttributeTable, not a flag. Qt 3D binds attributes to shader inputs by name, so
// "customVertex" must be spelled as in the shaders.
QString attributeName(int position)
{
    switch (position) {
    case 0: return Qt3DRender::QAttribute::defaultPositionAttributeName();
    case 1: return Qt3DRender::QAttribute::defaultNormalAttributeName();
    case 2: return Qt3DRender::QAttribute::defaultColorAttributeName();
    case 3: return QStringLiteral("customVertex");
    default: return Qt3DRender::QAttribute::defaultTextureCoordinateAttributeName();
    }
}

} // namespace

// The Qt 3D objects are children of this node and live as long as it does; commits only attach,
// detach and refill them. No attribute is attached to the geometry yet, so the bounds start on the
// fallback.
CGraphicComponentSceneNode::CGraphicComponentSceneNode(Qt3DCore::QNode* parent, QObject* owner)
    : CVectorEditorSceneNode(parent, owner)
    , m_geometryRenderer(new Qt3DRender::QGeometryRenderer(this))
    , m_geometry(new Qt3DRender::QGeometry(this))
    , m_geometryLock(std::make_unique<QReadWriteLock>())
    , m_vertexBuffer(new Qt3DRender::QBuffer(this))
    , m_indexBuffer(new Qt3DRender::QBuffer(this))
    , m_indexAttribute(new Qt3DRender::QAttribute(this))
{
    addComponent(m_geometryRenderer);
    m_vertexBuffer->setUsage(Qt3DRender::QBuffer::StaticDraw);
    m_indexBuffer->setUsage(Qt3DRender::QBuffer::StaticDraw);
    for (Qt3DRender::QAttribute*& attribute : m_attributes)
        attribute = new Qt3DRender::QAttribute(this);
    m_fallbackBounds = GeometrySupport::makeFallbackBounds(m_geometry);
    updateBoundsAttribute();
    if (layer())
        addComponent(layer());
}

CGraphicComponentSceneNode::~CGraphicComponentSceneNode()
{
    if (layer())
        removeComponent(layer());
    removeComponent(m_geometryRenderer);
    // This call takes the geometry lock and releases it again. It has to come before the locker
    // below, because the lock is not recursive and a second write lock on the same thread would
    // block forever.
    clearGeometry();
    // Export and picking readers of other threads finish before the data goes.
    QWriteLocker locker(m_geometryLock.get());
    m_vertices = QVector<QVector3D>();
    m_normals = QVector<QVector3D>();
    m_colors = QVector<QVector4D>();
    m_textureCoordinates = QVector<QVector2D>();
    m_customVertices = QVector<QVector4D>();
    m_indices = QVector<uint>();
    m_currentSegment = -1;
    m_segments = QVector<CSegmentData>();
}

// Adds a position without an index. In an indexed node the vertex is drawn only once addIndex
// refers to it.
void CGraphicComponentSceneNode::addVertex(const QVector3D& vertex)
{
    m_vertices.append(vertex);
    m_attributeFlags |= Vertices;
    m_geometryModified = true;
    invalidateBoundingBox();
}

void CGraphicComponentSceneNode::addIndexedVertex(const QVector3D& vertex)
{
    // Read before the append, so it is the new vertex's own position: with five vertices stored,
    // the sixth gets index 5.
    const uint position = uint(m_vertices.size());
    m_vertices.append(vertex);
    m_indices.append(position);
    m_attributeFlags |= Vertices;
    m_geometryModified = true;
    m_indicesModified = true;
    invalidateBoundingBox();
    if (m_currentSegment >= 0)
        m_segments[m_currentSegment].increaseCount(1);
}

// Refers to a vertex that is already stored, for example to close a strip on its first point
// without storing that point twice. The caller passes a position within the vertex list.
void CGraphicComponentSceneNode::addIndex(uint index)
{
    m_indices.append(index);
    m_indicesModified = true;
    if (m_currentSegment >= 0)
        m_segments[m_currentSegment].increaseCount(1);
}

// Stored as red, green, blue and alpha floats from 0 to 1. Colours run parallel to the vertices,
// so one is due per vertex; checkGeometry reports a difference.
void CGraphicComponentSceneNode::addColor(const QColor& color)
{
    m_colors.append(QVector4D(float(color.redF()), float(color.greenF()), float(color.blueF()), float(color.alphaF())));
    m_attributeFlags |= Colors;
    m_geometryModified = true;
}

void CGraphicComponentSceneNode::addCustomVertex(const QVector4D& vertex)
{
    m_customVertices.append(vertex);
    m_attributeFlags |= CustomVertices;
    m_geometryModified = true;
}

void CGraphicComponentSceneNode::addTextureCoordinate(const QVector2D& coordinate)
{
    m_textureCoordinates.append(coordinate);
    m_attributeFlags |= TextureCoordinates;
    m_geometryModified = true;
}

void CGraphicComponentSceneNode::beginAppend()
{
    // clearGeometry leaves the segment list alone, so strips of the previous build are dropped
    // here, once the vertices are gone.
    if (m_vertices.isEmpty()) {
        m_currentSegment = -1;
        m_segments.clear();
        return;
    }
    // Appending to existing geometry goes on with the last strip: of three segments, number 2 is
    // extended. Without segments this gives -1, and nothing is counted.
    m_currentSegment = m_segments.size() - 1;
}

void CGraphicComponentSceneNode::newSegment()
{
    // The first strip switches restart on. Off the application thread only the member is set,
    // since the renderer must not be touched there; applyDrawnPrimitive hands it over at the next
    // commit.
    if (m_indices.isEmpty()) {
        m_primitiveRestart = true;
        if (onApplicationThread()) {
            m_geometryRenderer->setRestartIndexValue(int(RestartIndex));
            m_geometryRenderer->setPrimitiveRestartEnabled(true);
        }
    }
    m_indices.append(RestartIndex);
    m_indicesModified = true;
    // The start is taken after the restart index was appended, so it points at the strip's first
    // real index. In an empty list the marker takes place 0 and the start is 1; after three
    // indices the next marker takes place 4 and the start is 5.
    m_segments.append(CSegmentData(uint(m_indices.size()), 0u));
    m_currentSegment = m_segments.size() - 1;
}

void CGraphicComponentSceneNode::endAppend()
{
    m_currentSegment = -1;
}

QString CGraphicComponentSceneNode::geometryTypeName() const
{
    switch (geometryType()) {
    case Normal: return QStringLiteral("Normal");
    case Segmented: return QStringLiteral("Segmented");
    }
    return QStringLiteral("Unknown");
}

// Describes the last commit, not the present vectors. The flag must be a single bit: a combination
// matches no row and yields an all-zero layout.
CGraphicComponentSceneNode::AttributeLayout CGraphicComponentSceneNode::attributeLayout(quint32 flag) const
{
    for (int position = 0; position < AttributeCount; ++position) {
        if (AttributeTable[position].flag == flag)
            return m_layout[size_t(position)];
    }
    return AttributeLayout();
}

void CGraphicComponentSceneNode::setPrimitiveType(Qt3DRender::QGeometryRenderer::PrimitiveType type)
{
    if (type == m_primitiveType)
        return;
    m_primitiveType = type;
    // Without a current commit, or on another thread, the buffers stay untouched and the next
    // commit does the work.
    if (m_geometryState != Committed || !onApplicationThread()) {
        // The index buffer's form follows the type at the next commit.
        m_indicesModified = true;
        return;
    }
    // Line strips may lie in the buffer as pairs while other types need the plain list, so the
    // indices are rebuilt before the type is applied. Geometry without indices needs only the new
    // type.
    if (m_geometry->attributes().contains(m_indexAttribute))
        commitIndices();
    applyDrawnPrimitive();
}

// An empty colour or normal list is valid, but a filled one must match the vertex count. A
// mismatch is only logged with a full dump; nothing is changed. Custom vertices and texture
// coordinates are not compared.
void CGraphicComponentSceneNode::checkGeometry()
{
    int mismatches = 0;
    if (!m_colors.isEmpty() && m_colors.size() != m_vertices.size())
        ++mismatches;
    if (!m_normals.isEmpty() && m_normals.size() != m_vertices.size())
        ++mismatches;
    if (mismatches == 0)
        return;
    debugLine(QStringLiteral("-------------------------"));
    debugLine(QStringLiteral("%1 - checkGeometry failed.").arg(objectName()));
    showGeometryInfo();
}

void CGraphicComponentSceneNode::invalidateBoundingBox()
{
    if (!m_boundingBoxValid.load())
        return;
    QWriteLocker locker(&m_boundingBoxLock);
    m_boundingBoxValid = false;
}

// Clamps to the two modes 0 and 1, so 5 becomes 1 and -3 becomes 0. setPaintMode stores its
// argument as it comes.
void CGraphicComponentSceneNode::setPaintModeIndex(int index)
{
    setPaintMode(qBound(0, index, 1));
}

void CGraphicComponentSceneNode::setPaintMode(int mode)
{
    if (mode != m_paintMode)
        m_paintMode = mode;
}

void CGraphicComponentSceneNode::showGeometryInfo()
{
    LifetimeManagerSlots::reported(this, QStringLiteral("CGraphicComponentSceneNode::showGeometryInfo()"), [this] {
        const QString rule = QStringLiteral("-------------------------");
        debugLine(rule);
        debugLine(QStringLiteral("%1:").arg(objectName()));
        debugLine(rule);
        debugLine(QStringLiteral("geometryType: %1 = %2").arg(int(geometryType())).arg(geometryTypeName()));
        debugVector(QStringLiteral("%1 vertices:"), m_vertices);
        debugVector(QStringLiteral("%1 normals:"), m_normals);
        debugVector(QStringLiteral("%1 colors:"), m_colors);
        debugVector(QStringLiteral("%1 texture coordinates:"), m_textureCoordinates);
        debugVector(QStringLiteral("%1 custom vertices:"), m_customVertices);
        debugVector(QStringLiteral("%1 indices:"), m_indices);
        debugLine(QStringLiteral("%1 segments:").arg(m_segments.size()));
        for (int i = 0; i < m_segments.size(); ++i)
            debugLine(QStringLiteral("  Segment %1:  start = %2,  count = %3")
                          .arg(i)
                          .arg(m_segments[i].start())
                          .arg(m_segments[i].count()));
        debugLine(QString());
    });
}

void CGraphicComponentSceneNode::sceneNodeAdded(uint operationId)
{
    CVectorEditorSceneNode::sceneNodeAdded(operationId);
}

// Geometry built before registration reaches the buffers here. On another thread the commit
// returns at once and the state stays Ready.
void CGraphicComponentSceneNode::sceneNodeRegistered(uint operationId)
{
    CVectorEditorSceneNode::sceneNodeRegistered(operationId);
    m_geometryState = Ready;
    commitGeometry();
}

void CGraphicComponentSceneNode::updateTransformation()
{
    invalidateBoundingBox();
    CVectorEditorSceneNode::updateTransformation();
}

CBox3D CGraphicComponentSceneNode::boundingBox()
{
    // A write lock even for a cached answer, because the same call may fill the cache.
    QWriteLocker locker(&m_boundingBoxLock);
    if (m_boundingBoxValid)
        return m_boundingBox;
    try {
        m_boundingBox = CBox3D();
        for (const QVector3D& vertex : qAsConst(m_vertices))
            m_boundingBox.unite(vertex);
        // A child's box is in this node's coordinates, just like the vertices. Both are therefore
        // united first, and the model matrix then carries the sum into the parent's coordinates.
        for (CVectorEditorSceneNode* child : childSceneNodes())
            m_boundingBox.unite(child->boundingBox());
        m_boundingBox.transform(modelMatrix());
        m_boundingBoxValid = true;
        return m_boundingBox;
    } catch (...) {
        // The cache stays invalid after a failure, so the next call tries again.
        return CBox3D();
    }
}

bool CGraphicComponentSceneNode::setLayer(Qt3DRender::QLayer* layer)
{
    if (!CVectorEditorSceneNode::setLayer(layer))
        return false;
    if (layer)
        addComponent(layer);
    return true;
}

// Empties the vectors but not the Qt 3D buffers, so the old picture stays until the next commit.
// It takes the geometry lock itself; the caller must not hold it yet.
void CGraphicComponentSceneNode::clearGeometry()
{
    CSignalBlocker blocker(this);
    m_geometryState = Cleared;
    QWriteLocker locker(m_geometryLock.get());
    m_attributeFlags = 0;
    m_geometryModified = true;
    m_vertices.clear();
    m_normals.clear();
    m_colors.clear();
    m_textureCoordinates.clear();
    m_customVertices.clear();
    m_indicesModified = true;
    m_indices.clear();
    invalidateBoundingBox();
}

// Only marks the data as ready; copying is left to commitGeometry.
void CGraphicComponentSceneNode::updateGeometry()
{
    m_geometryState = Ready;
}

void CGraphicComponentSceneNode::commitGeometry()
{
    // The modified flags survive this return, so a later commit on the application thread still
    // sees what changed.
    if (!onApplicationThread())
        return;

    const int counts[AttributeCount] = {m_vertices.size(), m_normals.size(), m_colors.size(), m_customVertices.size(),
                                        m_textureCoordinates.size()};
    // Blocks follow each other without gaps. Ten vertices and ten colours give 120 bytes at offset
    // 0, an empty normal block, then 160 bytes at offset 120, and a total of 280.
    quint64 total = 0;
    for (int position = 0; position < AttributeCount; ++position) {
        const AttributeEntry& entry = AttributeTable[position];
        AttributeLayout& layout = m_layout[size_t(position)];
        layout.elementSize = entry.elementSize;
        layout.floatCount = entry.floatCount;
        layout.byteSize = (m_attributeFlags & entry.flag) ? quint32(counts[position]) * entry.elementSize : 0u;
        layout.byteOffset = quint32(total);
        total += layout.byteSize;
    }

    if (total < 1) {
        removeVertexAttributes();
        removeIndexAttribute();
    } else {
        // Uses the layouts computed above. In the test that follows, the equality holds when
        // attachment and content disagree: an index attribute without indices, or indices without
        // their attribute. Either way the indices are committed even if they are not marked as
        // modified.
        commitVertexData();
        // Unchanged indices keep their buffer: a selection changes only the
        // vertices, and a million indices would travel again for nothing.
        if (m_indicesModified || m_geometry->attributes().contains(m_indexAttribute) == m_indices.isEmpty())
            commitIndices();
        m_geometryRenderer->setGeometry(m_geometry);
    }
    // Comes after the indices, because commitIndices decides whether pairs or strips are drawn.
    applyDrawnPrimitive();
    m_geometryModified = false;
    m_indicesModified = false;
    m_geometryState = Committed;
}

void CGraphicComponentSceneNode::commitVertexData()
{
    const char* sources[AttributeCount] = {
        reinterpret_cast<const char*>(m_vertices.constData()),
        reinterpret_cast<const char*>(m_normals.constData()),
        reinterpret_cast<const char*>(m_colors.constData()),
        reinterpret_cast<const char*>(m_customVertices.constData()),
        reinterpret_cast<const char*>(m_textureCoordinates.constData()),
    };
    const int counts[AttributeCount] = {m_vertices.size(), m_normals.size(), m_colors.size(), m_customVertices.size(),
                                        m_textureCoordinates.size()};
    // Offsets are running sums, so the last row ends at the total size even when its own block is
    // empty. The blocks cover the whole array, which is why it can start uninitialized.
    const AttributeLayout& last = m_layout[AttributeCount - 1];
    QByteArray data(int(last.byteOffset + last.byteSize), Qt::Uninitialized);
    for (int position = 0; position < AttributeCount; ++position) {
        const AttributeLayout& layout = m_layout[size_t(position)];
        Qt3DRender::QAttribute* attribute = m_attributes[size_t(position)];
        if (layout.byteSize == 0) {
            // An attribute left attached over a block that is gone would make
            // the draw read past the buffer.
            detachAttribute(attribute);
            continue;
        }
        std::memcpy(data.data() + layout.byteOffset, sources[position], layout.byteSize);
        attribute->setAttributeType(Qt3DRender::QAttribute::VertexAttribute);
        attribute->setName(attributeName(position));
        attribute->setVertexBaseType(Qt3DRender::QAttribute::Float);
        attribute->setVertexSize(layout.floatCount);
        attribute->setByteOffset(layout.byteOffset);
        attribute->setByteStride(layout.elementSize);
        attribute->setCount(uint(counts[position]));
        attribute->setBuffer(m_vertexBuffer);
        if (!m_geometry->attributes().contains(attribute))
            m_geometry->addAttribute(attribute);
    }
    m_vertexBuffer->setData(data);
    // Has to follow the loop, since only attached attributes are candidates for the bounds.
    updateBoundsAttribute();
}

void CGraphicComponentSceneNode::updateBoundsAttribute()
{
    Qt3DRender::QAttribute* chosen = m_fallbackBounds;
    // The positions, else the custom vertices (four floats each).
    for (const size_t position : {size_t(0), size_t(3)})
        if (m_geometry->attributes().contains(m_attributes[position]) &&
            GeometrySupport::suitsBounds(m_attributes[position])) {
            chosen = m_attributes[position];
            break;
        }
    // Written only on a change, so an ordinary commit does not make Qt 3D replace its bounding
    // volume source.
    if (m_geometry->boundingVolumePositionAttribute() != chosen)
        m_geometry->setBoundingVolumePositionAttribute(chosen);
}

// Pairs contain no restart index, so restart is switched off for them. Other primitives keep it if
// strips were ever begun.
void CGraphicComponentSceneNode::applyDrawnPrimitive()
{
    m_geometryRenderer->setPrimitiveType(m_drawnAsLinePairs ? Qt3DRender::QGeometryRenderer::Lines : m_primitiveType);
    if (m_primitiveRestart) {
        m_geometryRenderer->setRestartIndexValue(int(RestartIndex));
        m_geometryRenderer->setPrimitiveRestartEnabled(!m_drawnAsLinePairs);
    }
}

// With R as the restart index, the list R 0 1 2 R 3 4 becomes 0 1, 1 2, 3 4: three pairs in 24
// bytes. The first pass counts them so that the array is allocated once at its exact size. A strip
// of a single vertex yields nothing.
QByteArray CGraphicComponentSceneNode::linePairIndices(const QVector<uint>& strips)
{
    int pairs = 0;
    for (int i = 1; i < strips.size(); ++i) {
        if (strips.at(i) != RestartIndex && strips.at(i - 1) != RestartIndex)
            ++pairs;
    }
    QByteArray bytes(pairs * 2 * int(sizeof(uint)), Qt::Uninitialized);
    auto* out = reinterpret_cast<uint*>(bytes.data());
    for (int i = 1; i < strips.size(); ++i) {
        if (strips.at(i) != RestartIndex && strips.at(i - 1) != RestartIndex) {
            *out++ = strips.at(i - 1);
            *out++ = strips.at(i);
        }
    }
    return bytes;
}

void CGraphicComponentSceneNode::commitIndices()
{
    m_drawnAsLinePairs = false;
    if (m_indices.isEmpty()) {
        // Old indices would reach into the new, possibly shorter, vertex data.
        removeIndexAttribute();
        return;
    }
    // Strips separated by restart indices go to the renderer as the pairs of
    // their neighbouring vertices: the same lines, in the same order, one by
    // one to the geometry shader, but in one draw. Mesa's software renderer
    // splits a draw at every restart index into a draw of its own, and a job
    // of 10^5 paths then cost 10^5 draws at every frame (every zoom step).
    QByteArray bytes;
    if (m_primitiveRestart && m_primitiveType == Qt3DRender::QGeometryRenderer::LineStrip) {
        bytes = linePairIndices(m_indices);
        m_drawnAsLinePairs = !bytes.isEmpty();
    }
    // Also reached when the strips gave no pair at all, for instance when each has one vertex; the
    // list then goes out with its restart indices.
    if (!m_drawnAsLinePairs)
        bytes = QByteArray(reinterpret_cast<const char*>(m_indices.constData()),
                           int(m_indices.size() * int(sizeof(uint))));
    // Counted from the bytes, because the pair form differs in length from m_indices.
    const uint count = uint(bytes.size() / int(sizeof(uint)));
    m_indexBuffer->setData(bytes);
    m_indexAttribute->setAttributeType(Qt3DRender::QAttribute::IndexAttribute);
    m_indexAttribute->setVertexBaseType(Qt3DRender::QAttribute::UnsignedInt);
    m_indexAttribute->setByteOffset(0);
    m_indexAttribute->setByteStride(0);
    m_indexAttribute->setCount(count);
    m_indexAttribute->setBuffer(m_indexBuffer);
    if (!m_geometry->attributes().contains(m_indexAttribute))
        m_geometry->addAttribute(m_indexAttribute);
}

void CGraphicComponentSceneNode::removeIndexAttribute()
{
    m_drawnAsLinePairs = false;
    detachAttribute(m_indexAttribute);
    m_indexBuffer->setData(QByteArray());
}

// The bounds are chosen again last, when the positions are detached and the fallback takes over.
void CGraphicComponentSceneNode::removeVertexAttributes()
{
    for (Qt3DRender::QAttribute* attribute : m_attributes)
        detachAttribute(attribute);
    m_vertexBuffer->setData(QByteArray());
    updateBoundsAttribute();
}

// The attribute object is kept for reuse: the next commit sets its count and buffer again before
// attaching it.
void CGraphicComponentSceneNode::detachAttribute(Qt3DRender::QAttribute* attribute)
{
    if (!m_geometry->attributes().contains(attribute))
        return;
    m_geometry->removeAttribute(attribute);
    attribute->setCount(0);
    attribute->setBuffer(nullptr);
}

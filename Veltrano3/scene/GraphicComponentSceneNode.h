#pragma once

#include "TLV_Common/graphics3d/GeometryInfo.h"
#include "Veltrano3/scene/IPaintMode.h"
#include "Veltrano3/scene/SegmentData.h"
#include "Veltrano3/scene/VectorEditorSceneNode.h"

#include <Qt3DRender/QGeometryRenderer>

#include <QColor>
#include <QReadWriteLock>
#include <QVector2D>
#include <QVector3D>
#include <QVector4D>
#include <QVector>

#include <array>
#include <atomic>
#include <memory>

namespace Qt3DRender {
class QAttribute;
class QBuffer;
class QGeometry;
} // namespace Qt3DRender

// A scene node that draws its own geometry. The attribute vectors and the
// index list live in memory; a producer rebuilds them under the geometry lock
// (clearGeometry first, then lock, beginAppend, per strip newSegment and the
// add operations, endAppend, unlock) and the GUI thread copies them into the
// Qt3D buffers with commitGeometry. Line strips are separated by the restart
// index 0xFFFFFFFF, one before every strip.
class CGraphicComponentSceneNode : public CVectorEditorSceneNode, public IPaintMode, public IGeometryInfo
{
    Q_OBJECT
    Q_INTERFACES(IPaintMode IGeometryInfo)

public:
    enum AttributeFlag : quint32
    {
        Vertices = 1,
        Normals = 2,
        Colors = 4,
        TextureCoordinates = 8,
        CustomVertices = 16
    };

    enum GeometryState : qint32
    {
        None = 0,
        Cleared = 1,
        Ready = 2,
        Committed = 3
    };

    enum GeometryType
    {
        Normal = 0,
        Segmented = 1
    };

    static constexpr uint RestartIndex = 0xFFFFFFFFu;

    // Where one attribute's block lies in the vertex buffer at the last commit.
    struct AttributeLayout
    {
        quint32 elementSize = 0;
        quint32 floatCount = 0;
        quint32 byteSize = 0;
        quint32 byteOffset = 0;
    };

    CGraphicComponentSceneNode(Qt3DCore::QNode* parent, QObject* owner);
    ~CGraphicComponentSceneNode() override;

    // Append operations: the caller holds the geometry lock for writing.
    void addVertex(const QVector3D& vertex);
    void addIndexedVertex(const QVector3D& vertex);
    void addIndex(uint index);
    void addColor(const QColor& color);
    void addCustomVertex(const QVector4D& vertex);
    void addTextureCoordinate(const QVector2D& coordinate);
    void beginAppend();
    void newSegment();
    void endAppend();

    // Queries: callers on other threads hold the geometry lock for reading.
    const QVector<QVector3D>& vertices() const { return m_vertices; }
    const QVector<QVector4D>& customVertices() const { return m_customVertices; }
    const QVector<QVector4D>& colors() const { return m_colors; }
    const QVector<QVector2D>& textureCoordinates() const { return m_textureCoordinates; }
    QVector3D vertexAt(int i) const { return m_vertices.at(i); }
    QVector4D customVertexAt(int i) const { return m_customVertices.at(i); }
    int customVertexCount() const { return m_customVertices.size(); }
    int indexCount() const { return m_indices.size(); }
    QVector<uint> indices() const { return m_indices; }
    const QVector<uint>& indexList() const { return m_indices; }
    bool hasSegments() const { return !m_segments.isEmpty(); }
    const QVector<CSegmentData>& segments() const { return m_segments; }
    bool hasAttributes(quint32 flags) const { return (m_attributeFlags & flags) != 0; }
    GeometryType geometryType() const { return m_segments.isEmpty() ? Normal : Segmented; }
    QString geometryTypeName() const;

    QReadWriteLock* geometryLock() const { return m_geometryLock.get(); }
    GeometryState geometryState() const { return m_geometryState; }
    Qt3DRender::QGeometryRenderer* geometryRenderer() const { return m_geometryRenderer; }
    Qt3DRender::QGeometry* geometry() const { return m_geometry; }
    Qt3DRender::QBuffer* vertexBuffer() const { return m_vertexBuffer; }
    Qt3DRender::QBuffer* indexBuffer() const { return m_indexBuffer; }
    Qt3DRender::QGeometryRenderer::PrimitiveType primitiveType() const { return m_primitiveType; }
    AttributeLayout attributeLayout(quint32 flag) const;

    void setPrimitiveType(Qt3DRender::QGeometryRenderer::PrimitiveType type);
    void checkGeometry();
    void invalidateBoundingBox();

    int paintMode() override { return m_paintMode; }
    void setPaintModeIndex(int index) override;
    void setPaintMode(int mode) override;

    void showGeometryInfo() override;

    void sceneNodeAdded(uint operationId) override;
    void sceneNodeRegistered(uint operationId) override;
    // The cached box is in the parent's coordinates: a new model matrix
    // makes it stale.
    void updateTransformation() override;
    CBox3D boundingBox() override;
    bool setLayer(Qt3DRender::QLayer* layer) override;

public slots:
    virtual void clearGeometry();
    virtual void updateGeometry();
    virtual void commitGeometry();
    virtual void commitIndices();
    virtual void removeIndexAttribute();

protected:
    void setGeometryState(GeometryState state) { m_geometryState = state; }
    void removeVertexAttributes();
    // For subclasses that edit custom vertices in place (the vertex selection).
    QVector<QVector4D>& writableCustomVertices() { return m_customVertices; }
    void setGeometryModified() { m_geometryModified = true; }
    // For subclasses that compute the cached box their own way; the caller
    // holds the bounding-box lock for writing.
    QReadWriteLock& boundingBoxLock() { return m_boundingBoxLock; }
    bool isBoundingBoxCached() const { return m_boundingBoxValid; }
    CBox3D cachedBoundingBox() const { return m_boundingBox; }
    void storeBoundingBox(const CBox3D& box)
    {
        m_boundingBox = box;
        m_boundingBoxValid = true;
    }

private:
    static constexpr int AttributeCount = 5;

    void commitVertexData();
    void detachAttribute(Qt3DRender::QAttribute* attribute);
    // Points Qt 3D's bounding volume at the positions, or at the fallback while there are none it can read.
    void updateBoundsAttribute();
    // The renderer's primitive and restart for the committed index buffer.
    void applyDrawnPrimitive();

public:
    // The pairs of neighbouring vertices of restart-separated strips, as the
    // index buffer's bytes: the lines that the strips draw.
    static QByteArray linePairIndices(const QVector<uint>& strips);

private:

    Qt3DRender::QGeometryRenderer* m_geometryRenderer = nullptr;
    Qt3DRender::QGeometry* m_geometry = nullptr;
    GeometryState m_geometryState = None;
    std::unique_ptr<QReadWriteLock> m_geometryLock;
    std::array<AttributeLayout, AttributeCount> m_layout {};
    quint32 m_attributeFlags = 0;
    bool m_geometryModified = false;
    QVector<QVector3D> m_vertices;
    QVector<QVector3D> m_normals;
    QVector<QVector4D> m_colors;
    QVector<QVector2D> m_textureCoordinates;
    QVector<QVector4D> m_customVertices;
    Qt3DRender::QBuffer* m_vertexBuffer = nullptr;
    std::array<Qt3DRender::QAttribute*, AttributeCount> m_attributes {};
    bool m_indicesModified = false;
    QVector<uint> m_indices;
    Qt3DRender::QBuffer* m_indexBuffer = nullptr;
    Qt3DRender::QAttribute* m_indexAttribute = nullptr;
    Qt3DRender::QAttribute* m_fallbackBounds = nullptr;
    CBox3D m_boundingBox;
    // Atomic so that appends skip the lock while the cache is already invalid.
    std::atomic<bool> m_boundingBoxValid {false};
    QReadWriteLock m_boundingBoxLock {QReadWriteLock::Recursive};
    Qt3DRender::QGeometryRenderer::PrimitiveType m_primitiveType = Qt3DRender::QGeometryRenderer::LineStrip;
    int m_paintMode = 1;
    // Restart wanted by the strips; handed to the renderer on the GUI thread.
    bool m_primitiveRestart = false;
    // Whether the committed index buffer holds the strips as line pairs.
    bool m_drawnAsLinePairs = false;
    QVector<CSegmentData> m_segments;
    // Position of the strip that addIndex and addIndexedVertex extend; -1
    // outside an append.
    int m_currentSegment = -1;
};

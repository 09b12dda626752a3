#pragma once

#include "TLV_Common/TLV_CommonGlobal.h"
#include "TLV_Common/graphics3d/Box3D.h"
#include "TLV_Common/graphics3d/GeometryInfo.h"
#include "TLV_Common/graphics3d/GeometryUploadMode.h"

#include <Qt3DRender/QAttribute>
#include <Qt3DRender/QBuffer>
#include <Qt3DRender/QGeometry>

#include <QByteArray>
#include <QColor>
#include <QFlags>
#include <QReadWriteLock>
#include <QTimer>
#include <QVector2D>
#include <QVector3D>
#include <QVector4D>
#include <QVector>

#include <memory>

// A Qt3D geometry that grows by appending. Every append adds one element of one
// attribute to a single byte array that is read as interleaved vertices (the
// stride is the sum of the used attributes' sizes, in the order of
// AttributeBuffer), so an owner appends one element of each used attribute per
// vertex. The whole array is handed to the GPU buffer on applyGeometry()
// (IMMEDIATE) or on a timer tick (INTERVAL), and only from the application's
// thread.
class TLV_COMMON_EXPORT CDynamicGeometry : public Qt3DRender::QGeometry, public IGeometryInfo
{
    Q_OBJECT
    Q_INTERFACES(IGeometryInfo)

public:
    enum AttributeBuffer
    {
        Vertex = 0x01,
        Normal = 0x02,
        Color = 0x04,
        TextureCoord = 0x08,
        CustomVertex = 0x10,
        CustomDoubleValue = 0x20,
        CustomUInt32Value = 0x40
    };
    Q_DECLARE_FLAGS(AttributeBuffers, AttributeBuffer)

    enum SceneNodeInitialisationState
    {
        InitNone = 0,
        InitPrepared = 1,
        InitCompleted = 2
    };

    enum GeometryState
    {
        GeometryUninitialised = 0,
        GeometryReset = 1,
        GeometryUpdateRequested = 2,
        GeometryApplied = 3
    };

    static constexpr unsigned int RestartIndex = 0xFFFFFFFFu;
    static constexpr unsigned int DefaultMaxAttributeCount = 24000000u;

    explicit CDynamicGeometry(Qt3DCore::QNode* parent = nullptr);
    ~CDynamicGeometry() override;

    virtual void initPrepare(unsigned int value);
    virtual void initComplete(unsigned int value);
    virtual void resetGeometry();

    virtual void appendVertex(const QVector3D& vertex);
    virtual void appendNormal(const QVector3D& normal);
    virtual void appendColor(const QVector4D& color);
    virtual void appendColor(const QColor& color);
    virtual void appendTextureCoord(const QVector2D& coordinate);
    virtual void appendCustomVertex(const QVector4D& vertex);
    virtual void appendCustomVertices(const QVector<QVector4D>& vertices);
    virtual void appendCustomDoubleValue(const double& value);
    virtual void appendCustomUInt32Value(const unsigned int& value);
    virtual void appendIndexedVertex(const QVector3D& vertex);

    virtual void setVertex(unsigned int position, const QVector3D& vertex, TLV_Common::GeometryUploadMode mode);
    virtual void setNormal(unsigned int position, const QVector3D& normal, TLV_Common::GeometryUploadMode mode);
    virtual void setColor(unsigned int position, const QVector4D& color, TLV_Common::GeometryUploadMode mode);
    virtual void setColor(unsigned int position, const QColor& color, TLV_Common::GeometryUploadMode mode);
    virtual void setTextureCoord(unsigned int position, const QVector2D& coordinate,
                                 TLV_Common::GeometryUploadMode mode);
    virtual void setCustomVertex(unsigned int position, const QVector4D& vertex, TLV_Common::GeometryUploadMode mode);
    virtual void setCustomDoubleValue(unsigned int position, const double& value,
                                      TLV_Common::GeometryUploadMode mode);
    virtual void setCustomUInt32Value(unsigned int position, const unsigned int& value,
                                      TLV_Common::GeometryUploadMode mode);
    virtual CBox3D boundingBox();

    void showGeometryInfo() override;

    void addAttributeBuffer(AttributeBuffer buffer);
    bool hasAttributeBuffer(AttributeBuffer buffer) const;

    void appendIndex(unsigned int index);
    void appendIndices(unsigned int first, unsigned int second, unsigned int third);
    void startNewPrimitive();
    bool usesPrimitiveRestartIndex() const;
    QVector<unsigned int> indices() const { return m_indices; }
    unsigned int indexAt(unsigned int position) const;
    int indexCount() const { return m_indices.size(); }

    // Elements at positions at or beyond the attribute's count, and elements
    // of attributes not in use, read as zero.
    QVector3D vertexAt(unsigned int position) const;
    QVector3D normalAt(unsigned int position) const;
    QVector4D colorAt(unsigned int position) const;
    QVector2D textureCoordAt(unsigned int position) const;
    QVector4D customVertexAt(unsigned int position) const;
    double customDoubleValueAt(unsigned int position) const;
    unsigned int customUInt32ValueAt(unsigned int position) const;

    unsigned int vertexCount() const { return m_slots[VertexSlot].count; }
    unsigned int normalCount() const { return m_slots[NormalSlot].count; }
    unsigned int colorCount() const { return m_slots[ColorSlot].count; }
    unsigned int textureCoordCount() const { return m_slots[TextureCoordSlot].count; }
    unsigned int customVertexCount() const { return m_slots[CustomVertexSlot].count; }
    unsigned int customDoubleValueCount() const { return m_slots[CustomDoubleValueSlot].count; }
    unsigned int customUInt32ValueCount() const { return m_slots[CustomUInt32ValueSlot].count; }

    void applyGeometry();
    void updateGeometry();

    void setGeometryUploadMode(TLV_Common::GeometryUploadMode mode);
    TLV_Common::GeometryUploadMode geometryUploadMode() const { return m_uploadMode; }
    void setGeometryUploadInterval(int milliseconds);
    int geometryUpladInterval() const { return m_uploadInterval; }

    GeometryState geometryState() const { return m_geometryState; }
    SceneNodeInitialisationState getInitState() const { return m_initState; }

    bool attributesModified() const { return m_attributesModified; }
    bool indicesModified() const { return m_indicesModified; }
    void invalidateBoundingBox() { m_boundingBoxValid = false; }
    bool isBoundingBoxValid() const { return m_boundingBoxValid; }

    void checkGeometry();
    QReadWriteLock* getGeometryLock() const { return m_geometryLock.get(); }

    // Most elements one attribute may hold; lowered by tests.
    void setMaxAttributeCount(unsigned int count) { m_maxAttributeCount = count; }
    unsigned int maxAttributeCount() const { return m_maxAttributeCount; }

protected slots:
    void onTimer();

protected:
    // Attribute slots, in the order of the attributes inside one vertex.
    enum Slot
    {
        VertexSlot,
        NormalSlot,
        ColorSlot,
        TextureCoordSlot,
        CustomVertexSlot,
        CustomDoubleValueSlot,
        CustomUInt32ValueSlot,
        SlotCount
    };

    struct AttributeSlot
    {
        Qt3DRender::QAttribute* attribute = nullptr;
        unsigned int count = 0;
        unsigned int byteSize = 0;
        unsigned int vertexSize = 0;
        unsigned int offset = 0;
    };

    QString debugNodeName() const;

    void _applyGeometry();
    void calculateAttributeSizes();
    void initVertexAttributes();
    void initIndexAttribute();
    void resetVertexAttributes();
    void resetIndexAttribute();
    // Points Qt 3D's bounding volume at the positions, or at the fallback while there are none it can read.
    void updateBoundsAttribute();
    // Whole elements of the slot the byte array holds in the layout of the last upload.
    unsigned int elementsInData(Slot slot) const;
    // Removes the attribute from the geometry (if attached) and clears it.
    void detachAttribute(Qt3DRender::QAttribute* attribute);

    void showObjectInfo();
    void showVertexInfo();
    void showNormalInfo();
    void showColorInfo();
    void showTexCoordInfo();
    void showCustomVertexInfo();
    void showCustomDoubleValueInfo();
    void showCustomUInt32ValueInfo();
    void showIndexInfo();

    static AttributeBuffer flagOf(Slot slot) { return AttributeBuffer(1 << slot); }
    // Stride and offset of a slot in the layout of the current used set.
    unsigned int currentStride() const;
    unsigned int currentOffset(Slot slot) const;
    // Whether one more element (of 'bytes' bytes, 'elements' at once) may join
    // the slot; reports the limit once per reset otherwise.
    bool admit(Slot slot, qint64 bytes, const char* caller);
    void appendElement(Slot slot, const void* bytes, int size, const char* caller);
    bool readElement(Slot slot, unsigned int position, void* target, int size) const;
    void writeElement(Slot slot, unsigned int position, const void* source, int size,
                      TLV_Common::GeometryUploadMode mode);

    SceneNodeInitialisationState m_initState = InitNone;
    GeometryState m_geometryState = GeometryUninitialised;
    TLV_Common::GeometryUploadMode m_uploadMode = TLV_Common::IMMEDIATE;
    int m_uploadInterval = 40;
    QTimer m_uploadTimer;
    std::unique_ptr<QReadWriteLock> m_geometryLock;
    unsigned int m_maxAttributeCount = DefaultMaxAttributeCount;
    unsigned int m_maxListedElements = 1000;
    bool m_maxCountReported = false;
    AttributeBuffers m_attributeBuffers;
    bool m_attributesModified = false;
    unsigned int m_byteStride = 0;
    int m_appliedDataSize = 0;
    QByteArray m_data;
    Qt3DRender::QBuffer* m_buffer = nullptr;
    AttributeSlot m_slots[SlotCount];
    bool m_indicesModified = false;
    QVector<unsigned int> m_indices;
    Qt3DRender::QBuffer* m_indexBuffer = nullptr;
    Qt3DRender::QAttribute* m_indexAttribute = nullptr;
    Qt3DRender::QAttribute* m_fallbackBounds = nullptr;
    CBox3D m_boundingBox;
    bool m_boundingBoxValid = false;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(CDynamicGeometry::AttributeBuffers)

#pragma once

#include "TLV_Common/TLV_CommonGlobal.h"
#include "TLV_Common/graphics3d/GeometryInfo.h"
#include "TLV_Common/graphics3d/GeometryUploadMode.h"

#include <Qt3DRender/QAttribute>
#include <Qt3DRender/QBuffer>
#include <Qt3DRender/QGeometry>

#include <QByteArray>
#include <QColor>
#include <QFlags>
#include <QFuture>
#include <QReadWriteLock>
#include <QTimer>
#include <QVector2D>
#include <QVector3D>
#include <QVector4D>
#include <QVector>

#include <atomic>
#include <functional>
#include <memory>

// A Qt3D geometry for streamed samples: up to maxSampleCount() samples in one
// interleaved byte array behind one GPU buffer. Once the ring is full every new
// sample overwrites the oldest; after each wrap slot 0 repeats the last slot so
// that a line strip stays closed, and new samples continue at slot 1. Only the
// byte ranges changed since the last upload are sent (QBuffer::updateData); the
// whole array only after a resize.
//
// Storage grows by doubling from startSampleCount() up to the maximum. Slots at
// or beyond the reserved count read zero and are never written. A packed block
// of exactly maxSampleCount() samples arriving on a full ring whose index is 0
// keeps its newest maxSampleCount() - 1 samples in slots 1 ... end (slot 0 has
// just been refreshed from the last slot), so nothing is written past the ring.
//
// When a ring that was full at the last complete upload took at least as many
// writes since as it holds minus one, it has lapped and every slot may have changed: the
// upload then sends the whole ring as one range (the range arithmetic alone
// would miss a full lap).
//
// Storage is never zero-filled in full on the appending thread: bytes beyond
// the highest write read as zero and are zeroed only where a write skips over
// them, and a whole upload that is not made at once gets a zero-filled array
// made on a worker thread, into which the written bytes are copied. A large
// ring thus costs the appending thread only the pages it writes. A reset keeps
// the storage and the buffer's array: its samples only stop counting as
// written, and the buffer's old samples go out as zero with the next upload,
// so that a ring reset for every new stream is not freed and made again.
//
// Appends take no lock; a writer on another thread holds getGeometryLock() for
// writing while it appends. The upload runs on the application thread only and
// skips a tick while a writer holds the lock.
class TLV_COMMON_EXPORT CRingBufferGeometry : public Qt3DRender::QGeometry, public IGeometryInfo
{
    Q_OBJECT
    Q_INTERFACES(IGeometryInfo)

public:
    enum AttributeType
    {
        Vertex = 0x01,
        Normal = 0x02,
        Color = 0x04,
        TextureCoord = 0x08,
        CustomVertex = 0x10,
        CustomDoubleValue = 0x20,
        CustomUInt32Value = 0x40
    };
    Q_DECLARE_FLAGS(AttributeTypes, AttributeType)

    // Every range handed to the GPU buffer (offset and length in bytes; the
    // whole array after a resize). For tests and benchmarks.
    using UploadObserver = std::function<void(qint64 offset, qint64 length, bool wholeArray)>;

    explicit CRingBufferGeometry(Qt3DCore::QNode* parent = nullptr);
    ~CRingBufferGeometry() override;

    virtual void resetGeometry();
    virtual void appendVertex(const QVector3D& vertex);
    virtual void appendNormal(const QVector3D& normal);
    virtual void appendColor(const QVector4D& color);
    virtual void appendColor(const QColor& color);
    virtual void appendTextureCoord(const QVector2D& coordinate);
    virtual void appendCustomVertex(const QVector4D& vertex);
    virtual void appendCustomDoubleValue(const double& value);
    virtual void appendCustomUInt32Value(const unsigned int& value);
    virtual void appendVertices(const QVector<QVector3D>& vertices);
    virtual void appendCustomVertices(const QVector<QVector4D>& vertices);
    virtual void setVertexAt(unsigned int index, const QVector3D& vertex);
    virtual void setNormalAt(unsigned int index, const QVector3D& normal);
    virtual void setColorAt(unsigned int index, const QVector4D& color);
    virtual void setTextureCoordAt(unsigned int index, const QVector2D& coordinate);
    virtual void setCustomVertexAt(unsigned int index, const QVector4D& vertex);
    virtual void setCustomDoubleValueAt(unsigned int index, double value);
    virtual void setCustomUInt32ValueAt(unsigned int index, unsigned int value);

    void showGeometryInfo() override;

    void setUsedAttributeTypes(AttributeTypes types);
    AttributeTypes usedAttributeTypes() const { return m_usedAttributes; }
    bool hasAttributeType(AttributeType type) const { return m_usedAttributes.testFlag(type); }

    void setStartSampleCount(unsigned int count);
    unsigned int startSampleCount() const { return m_startSampleCount; }
    // Refused (old value kept, WCL_OperationFailed) when the ring's bytes would
    // not fit a QByteArray.
    void setMaxSampleCount(unsigned int count);
    unsigned int maxSampleCount() const { return m_maxSampleCount; }
    void setInitialGeometrySize();

    void setGeometryUploadMode(TLV_Common::GeometryUploadMode mode);
    TLV_Common::GeometryUploadMode geometryUploadMode() const { return m_uploadMode; }
    void setGeometryUploadInterval(int milliseconds);
    int geometryUpladInterval() const { return m_uploadInterval; }
    void applyGeometry();

    int sampleCount() const;
    int firstSample() const;

    QVector3D vertexAt(unsigned int slot) const;
    QVector3D normalAt(unsigned int slot) const;
    QVector4D colorAt(unsigned int slot) const;
    QVector2D textureCoordAt(unsigned int slot) const;
    QVector4D customVertexAt(unsigned int slot) const;
    // The stored custom vertices in slot order, read in place: slot i's four
    // floats start at data + i * stride. Valid until the geometry changes
    // (callers on other threads hold the geometry lock); empty when the
    // attribute is not used.
    struct CustomVertexView
    {
        const char* data = nullptr;
        unsigned int count = 0;
        unsigned int stride = 0;
        QVector4D at(unsigned int slot) const;
    };
    CustomVertexView customVertices() const;
    double customDoubleValueAt(unsigned int slot) const;
    unsigned int customUInt32ValueAt(unsigned int slot) const;

    unsigned int vertexCount() const { return m_elements[VertexSlot].count; }
    unsigned int normalCount() const { return m_elements[NormalSlot].count; }
    unsigned int colorCount() const { return m_elements[ColorSlot].count; }
    unsigned int textureCoordCount() const { return m_elements[TextureCoordSlot].count; }
    unsigned int customVertexCount() const { return m_elements[CustomVertexSlot].count; }
    unsigned int customDoubleValueCount() const { return m_elements[CustomDoubleValueSlot].count; }
    unsigned int customUInt32ValueCount() const { return m_elements[CustomUInt32ValueSlot].count; }
    unsigned int vertexIndex() const { return m_elements[VertexSlot].index; }
    unsigned int normalIndex() const { return m_elements[NormalSlot].index; }
    unsigned int colorIndex() const { return m_elements[ColorSlot].index; }
    unsigned int textureCoordIndex() const { return m_elements[TextureCoordSlot].index; }
    unsigned int customVertexIndex() const { return m_elements[CustomVertexSlot].index; }
    unsigned int customDoubleValueIndex() const { return m_elements[CustomDoubleValueSlot].index; }
    unsigned int customUInt32ValueIndex() const { return m_elements[CustomUInt32ValueSlot].index; }

    QReadWriteLock* getGeometryLock() const { return m_geometryLock.get(); }
    void setShowGeometryDebugMessages(bool show) { m_showGeometryDebugMessages = show; }
    bool showGeometryDebugMessages() const { return m_showGeometryDebugMessages; }

    // Capacity of the storage in samples.
    unsigned int elementReservedCount() const { return m_elementReservedCount; }
    void setUploadObserver(UploadObserver observer) { m_uploadObserver = std::move(observer); }
    // Whether the interval upload's timer runs (it rests while nothing is
    // written). For tests.
    bool isUploadTimerActive() const { return m_uploadTimer.isActive(); }

signals:
    void geometryHasChanged();
    void maxSampleCountOverflow();

protected slots:
    void onTimer();

protected:
    void _appendVertex(const QVector3D& vertex);
    void _appendNormal(const QVector3D& normal);
    void _appendColor(const QVector4D& color);
    void _appendTextureCoord(const QVector2D& coordinate);
    void _appendCustomVertex(const QVector4D& vertex);
    void _appendCustomDoubleValue(const double& value);
    void _appendCustomUInt32Value(const unsigned int& value);
    void grow(unsigned int count);
    void adjustOldSampleMarkers(int sample);

private:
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

    struct ElementRecord
    {
        unsigned int count = 0;
        unsigned int index = 0;
        unsigned int byteSize = 0;
        unsigned int vertexSize = 0;
        unsigned int byteOffset = 0;
        // Ring writes since the upload positions last caught up.
        quint64 written = 0;
    };

    static AttributeType typeOf(int slot) { return AttributeType(1 << slot); }
    bool uses(int slot) const { return m_usedAttributes.testFlag(typeOf(slot)); }

    void calculateAttributeSizes();
    void initializeAttributes();
    void resizeAttributes(unsigned int count);
    void applyAttributeSizes();
    // Points Qt 3D's bounding volume at the positions, or at the fallback while there are none it can read.
    void updateBoundsAttribute();
    // False when nothing had changed since the last upload.
    bool _applyGeometry();
    // The interval upload runs only while writes come: the first write after
    // an idle tick starts the timer again (from another thread through the
    // event loop), and a tick that finds nothing new stops it.
    void armUpload();
    void startUploadTimer();
    void updateVertexAttributes(int sampleCount, int firstSample);
    void sendRange(qint64 offset, qint64 length);
    // Sends the buffer's samples from before a reset as zero, with the first
    // 'length' bytes of the storage.
    void clearBuffer(qint64 length);
    quint64 writtenSinceUpload() const;
    void uploadCaughtUp(int sampleCount, int firstSample);
    bool onApplicationThread() const;

    void growFor(int slot, unsigned int count);
    void ringWrite(int slot, const void* bytes);
    void copyLastSlotToFirst(int slot);
    // Makes bytes [begin, end) count as written, zeroing any gap below them.
    void markWritten(qint64 begin, qint64 end);
    // Starts making a zero-filled array of the storage's size for the next
    // whole upload; takePreparedUpload waits for it and hands it over (empty
    // when none of that size was started).
    void prepareUpload();
    QByteArray takePreparedUpload();
    bool readSlot(int slot, unsigned int index, void* target) const;
    void writeSlot(int slot, unsigned int index, const void* source);
    // Copies 'count' packed samples into the slots from 'first' on.
    void writeRun(const char* source, unsigned int count, unsigned int first);
    void appendBlock(int slot, const char* source, unsigned int count, const char* functionName);
    void trace(const QString& line) const;

    ElementRecord m_elements[SlotCount];
    TLV_Common::GeometryUploadMode m_uploadMode = TLV_Common::IMMEDIATE;
    int m_uploadInterval = 40;
    QTimer m_uploadTimer;
    std::atomic<bool> m_uploadArmed{false};
    std::unique_ptr<QReadWriteLock> m_geometryLock;
    unsigned int m_maxGrowthStep = 1u << 25;
    unsigned int m_startSampleCount = 1000;
    unsigned int m_maxSampleCount = 50000;
    bool m_overflowSignalled = false;
    int m_oldSampleCount = 0;
    int m_oldFirstSample = 0;
    unsigned int m_elementReservedCount = 0;
    unsigned int m_elementReservedCapacity = 0;
    AttributeTypes m_usedAttributes;
    unsigned int m_byteStride = 0;
    QByteArray m_data;
    // Bytes of m_data below this are written or zeroed; those above are undefined.
    qint64 m_validBytes = 0;
    // Bytes at the buffer's start that may hold samples; after a reset they go
    // out as zero with the next upload.
    qint64 m_bufferWrittenBytes = 0;
    bool m_clearPending = false;
    QFuture<QByteArray> m_preparedUpload;
    int m_preparedUploadSize = -1;
    Qt3DRender::QBuffer* m_buffer = nullptr;
    Qt3DRender::QAttribute* m_attributes[SlotCount] = {};
    Qt3DRender::QAttribute* m_fallbackBounds = nullptr;
    // The positions' layout over the slots that hold samples; not drawn.
    Qt3DRender::QAttribute* m_samplesBounds = nullptr;
    bool m_attributesResized = false;
    bool m_showGeometryDebugMessages = false;
    unsigned int m_maxListedElements = 1000;
    UploadObserver m_uploadObserver;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(CRingBufferGeometry::AttributeTypes)

/*
 * Keeps interleaved samples in a byte array in main memory and mirrors it to a Qt3D buffer as a
 * ring of at most m_maxSampleCount slots. Appends grow the storage, write into it and arm a timer;
 * applyGeometry or that timer then sends the ranges between the last uploaded positions and the
 * current ones. m_validBytes marks how far the storage has been written, and bytes past it count
 * as zero. Set the attribute types before appending, because offsets and stride come from them.
 * Appends take no lock themselves, so a writer on another thread has to hold m_geometryLock.
 */
#include "TLV_Common/graphics3d/RingBufferGeometry.h"

#include "TLV_Common/diagnostics/TraceFunctionHelper.h"
#include "TLV_Common/graphics3d/GeometrySupport.h"
#include "TLV_Common/helpers/SignalBlocker.h"
#include "TLV_Common/messages/CommonMessageHandler.h"
#include "TLV_Common/util/StringUtil.h"

#include <QCoreApplication>
#include <QMetaType>
#include <QThread>
#include <QtConcurrent>

#include <cstring>

#include <sys/mman.h>

using GeometrySupport::debugLine;
using GeometrySupport::listElements;
using GeometrySupport::MaxDataBytes;
using TLV_Common::CStringUtil;
using TLV_Common::CTraceFunctionHelper;
using TLV_Common::GeometryUploadMode;

static_assert(sizeof(QVector3D) == 12 && sizeof(QVector4D) == 16, "blocks are copied as packed floats");

namespace {

// Indexed by slot number in showGeometryInfo, so the order must follow the slot numbering.
const char* const RecordPrefixes[] = {"m_vertexElement",        "m_normalElement",
                                      "m_colorElement",         "m_textureElement",
                                      "m_customVertexElement",  "m_customDoubleValueElement",
                                      "m_customUInt32ValueElement"};

// Large arrays are faulted in far fewer steps in huge pages, where the system
// offers them.
void adviseLargePages(char* data, int size)
{
#ifdef MADV_HUGEPAGE
    // The start is rounded up and the end down to 2 MiB boundaries, so that the advice covers
    // whole large pages inside the array and no neighbouring memory. An array from 3 MiB to 9 MiB
    // gets advice for 4 MiB to 8 MiB.
    constexpr quintptr Huge = quintptr(2) << 20;
    const quintptr begin = (quintptr(data) + Huge - 1) & ~(Huge - 1);
    const quintptr end = (quintptr(data) + quintptr(size)) & ~(Huge - 1);
    // A small array may contain no whole large page, and then nothing is advised. The result of
    // the call is ignored because it is a mere hint.
    if (end > begin)
        ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#else
    Q_UNUSED(data);
    Q_UNUSED(size);
#endif
}

} // namespace

CRingBufferGeometry::CRingBufferGeometry(Qt3DCore::QNode* parent)
    : Qt3DRender::QGeometry(parent)
    , m_geometryLock(std::make_unique<QReadWriteLock>(QReadWriteLock::NonRecursive))
{
    qRegisterMetaType<Qt3DRender::QBuffer*>();
    for (int slot = 0; slot < SlotCount; ++slot) {
        m_elements[slot].byteSize = GeometrySupport::Entries[slot].byteSize;
        m_elements[slot].vertexSize = GeometrySupport::Entries[slot].vertexSize;
        // Attributes exist for all slots from the start, used or not; as children of this node
        // they are deleted with it.
        m_attributes[slot] = new Qt3DRender::QAttribute(this);
    }
    m_buffer = new Qt3DRender::QBuffer(this);
    m_fallbackBounds = GeometrySupport::makeFallbackBounds(this);
    m_samplesBounds = new Qt3DRender::QAttribute(this);
    // Needs m_buffer, m_fallbackBounds and m_samplesBounds, so it has to come after all three are
    // created.
    updateBoundsAttribute();
    // The timer repeats until onTimer finds nothing new and stops it; markWritten starts it again.
    m_uploadTimer.setSingleShot(false);
    connect(&m_uploadTimer, &QTimer::timeout, this, &CRingBufferGeometry::onTimer);
}

void CRingBufferGeometry::updateBoundsAttribute()
{
    // Qt 3D reads every vertex its bounds attribute counts at each upload:
    // a copy of the positions' attribute that counts the slots holding
    // samples, not the whole storage.
    const unsigned int held = qMin(unsigned(qMax(sampleCount(), 0)), m_elementReservedCount);
    Qt3DRender::QAttribute* chosen = m_fallbackBounds;
    // Plain vertices win over custom vertices when both are in use; with neither, or with no
    // samples yet, the fallback bounds stay chosen.
    for (const int slot : {int(VertexSlot), int(CustomVertexSlot)})
        if (uses(slot) && held > 0 && GeometrySupport::suitsBounds(m_attributes[slot])) {
            GeometrySupport::declare(m_samplesBounds, slot, m_elements[slot].byteOffset, m_byteStride);
            if (m_samplesBounds->buffer() != m_buffer)
                m_samplesBounds->setBuffer(m_buffer);
            m_samplesBounds->setCount(held);
            chosen = m_samplesBounds;
            break;
        }
    // Set on a real change alone, since this runs at each upload that carries samples.
    if (boundingVolumePositionAttribute() != chosen)
        setBoundingVolumePositionAttribute(chosen);
}

CRingBufferGeometry::~CRingBufferGeometry()
{
    // No tick may reach onTimer while the members are being torn down. A running prepareUpload
    // task needs no waiting for, as it does not touch this object.
    m_uploadTimer.stop();
}

void CRingBufferGeometry::trace(const QString& line) const
{
    if (m_showGeometryDebugMessages)
        CTraceFunctionHelper::trace(line);
}

bool CRingBufferGeometry::onApplicationThread() const
{
    const QCoreApplication* application = QCoreApplication::instance();
    // Without an application object there is no other thread to defer to, so the current one is
    // accepted.
    return !application || QThread::currentThread() == application->thread();
}

// --- layout and storage ---------------------------------------------------

void CRingBufferGeometry::setUsedAttributeTypes(AttributeTypes types)
{
    if (types == m_usedAttributes)
        return;
    m_usedAttributes = types;
    // Offsets and stride have to be known before initializeAttributes hands them to the
    // attributes.
    calculateAttributeSizes();
    m_buffer->setUsage(Qt3DRender::QBuffer::DynamicDraw);
    initializeAttributes();
}

void CRingBufferGeometry::calculateAttributeSizes()
{
    unsigned int offset = 0;
    for (int slot = 0; slot < SlotCount; ++slot) {
        // An unused slot is given the offset of the next used one and adds nothing to the stride.
        // With 12-byte vertices and 16-byte colours in use, vertices start at 0, the unused
        // normals at 12, colours also at 12, and the stride is 28.
        m_elements[slot].byteOffset = offset;
        if (uses(slot))
            offset += m_elements[slot].byteSize;
    }
    m_byteStride = offset;
}

void CRingBufferGeometry::initializeAttributes()
{
    for (int slot = 0; slot < SlotCount; ++slot) {
        if (!uses(slot))
            continue;
        GeometrySupport::declare(m_attributes[slot], slot, m_elements[slot].byteOffset, m_byteStride);
        addAttribute(m_attributes[slot]);
    }
    updateBoundsAttribute();
}

void CRingBufferGeometry::setStartSampleCount(unsigned int count)
{
    // A start of 0 would never grow.
    count = qMax(count, 1u);
    if (count == m_startSampleCount)
        return;
    m_startSampleCount = count;
    // Keeps the start count from exceeding the maximum by raising the maximum along with it.
    if (m_maxSampleCount < count)
        m_maxSampleCount = count;
    // Never below what is stored already.
    if (m_elementReservedCount != 0)
        resizeAttributes(qMax(count, unsigned(qMax(sampleCount(), 0))));
}

void CRingBufferGeometry::setMaxSampleCount(unsigned int count)
{
    // Computed in 64 bits, since count times stride can exceed 32 bits. A count that is too large
    // is reported and the old maximum stays in force.
    if (qint64(count) * m_byteStride > MaxDataBytes) {
        TLV_Common::CCommonMessageHandler::instance()->appendMessage(
            TLV_Common::WCL_OperationFailed, this, QStringLiteral("CRingBufferGeometry::setMaxSampleCount()"),
            QStringLiteral("OPERATION"), QStringLiteral("CRingBufferGeometry::setMaxSampleCount(%1)").arg(count),
            QStringLiteral("CAUSE"),
            QStringLiteral("%1 samples of %2 bytes do not fit one buffer.").arg(count).arg(m_byteStride),
            QStringLiteral("REMEDY"), QStringLiteral("Choose a smaller maximum sample count."));
        return;
    }
    m_maxSampleCount = count;
}

void CRingBufferGeometry::setInitialGeometrySize()
{
    // Does nothing once storage exists, so a late call cannot shrink a ring that has already
    // grown.
    if (m_elementReservedCount == 0)
        resizeAttributes(qMin(m_startSampleCount, m_maxSampleCount));
}

// Doubles the reserve until the block fits, then applies the step limit, the need of the block and
// the maximum, in that order. With 1000 slots reserved and a block of 2500, the size goes 2000,
// 4000; a step limit of 2000 cuts it to 3000, and the block lifts it to 3500. The 64-bit sums keep
// large counts from wrapping.
void CRingBufferGeometry::grow(unsigned int count)
{
    const quint64 reserved = m_elementReservedCount;
    quint64 size = reserved != 0 ? reserved : quint64(qMax(m_startSampleCount, 1u));
    while (size < reserved + count && size < m_maxSampleCount)
        size *= 2;
    if (size - reserved > m_maxGrowthStep)
        size = reserved + m_maxGrowthStep;
    // A step cut by the growth limit still makes room for the block.
    size = qMax(size, reserved + count);
    size = qMin(size, quint64(m_maxSampleCount));
    resizeAttributes(unsigned(size));
}

// Makes room for count more samples of one attribute. A full ring overwrites in place and needs no
// growth, and the other attributes of a sample find the room made by the first one. The internal
// writers do not check for growth, so this has to run before them.
void CRingBufferGeometry::growFor(int slot, unsigned int count)
{
    const ElementRecord& record = m_elements[slot];
    if (record.count < m_maxSampleCount && m_elementReservedCount < m_maxSampleCount
        && (qint64(record.count) + count) * m_byteStride > m_data.size())
        grow(count);
}

void CRingBufferGeometry::resizeAttributes(unsigned int count)
{
    // Storage must stay within MaxDataBytes, so an oversized request is cut to the number of whole
    // samples that fit. The result can therefore be fewer slots than asked for.
    if (m_byteStride != 0 && qint64(count) * m_byteStride > MaxDataBytes)
        count = unsigned(MaxDataBytes / m_byteStride);
    if (count == m_elementReservedCount)
        return;
    trace(QStringLiteral("%1::%2").arg(CTraceFunctionHelper::extendedClassName(this), QStringLiteral("resizeAttributes")));
    const int newSize = int(qint64(count) * m_byteStride);
    // The new bytes stay untouched: they read as zero until written.
    m_data.resize(newSize);
    // When the storage shrinks, the mark must come down with it, or readSlot would read past the
    // array.
    m_validBytes = qMin<qint64>(m_validBytes, newSize);
    m_attributesResized = true;
    m_elementReservedCount = count;
    m_elementReservedCapacity = unsigned(newSize);
    trace(QStringLiteral("New m_elementReservedCount    is %1.").arg(m_elementReservedCount));
    trace(QStringLiteral("New m_elementReservedCapacity is %1.").arg(m_elementReservedCapacity));
    // A writer on another thread leaves the hand-over to the next upload.
    if (m_uploadMode == TLV_Common::IMMEDIATE && onApplicationThread())
        applyAttributeSizes();
    else
        prepareUpload();
}

void CRingBufferGeometry::prepareUpload()
{
    const int size = m_data.size();
    // An empty array needs no preparation, and a size that is already being prepared is not
    // started a second time.
    if (size == 0 || size == m_preparedUploadSize)
        return;
    m_preparedUploadSize = size;
    // The task captures the size alone and never touches this object, so it can run beside writers
    // and even outlive the geometry. If the storage grows again meanwhile, the future is replaced
    // and the older result is dropped.
    m_preparedUpload = QtConcurrent::run([size] {
        try {
            QByteArray zeroes(size, Qt::Uninitialized);
            adviseLargePages(zeroes.data(), size);
            // Written here, so that the pages are in place before the upload.
            std::memset(zeroes.data(), 0, size_t(size));
            return zeroes;
        } catch (...) {
            // An empty result makes applyAttributeSizes fall back to handing over the storage
            // itself, so a failed allocation here costs speed and not data.
            return QByteArray();
        }
    });
}

QByteArray CRingBufferGeometry::takePreparedUpload()
{
    QByteArray prepared;
    // result() waits for the task if it is still running. An array prepared for another size is
    // useless and is not waited for.
    if (m_preparedUploadSize > 0 && m_preparedUploadSize == m_data.size())
        prepared = m_preparedUpload.result();
    // Letting go of the future drops its reference to the array, so that the caller can write into
    // it without a deep copy.
    m_preparedUpload = QFuture<QByteArray>();
    m_preparedUploadSize = -1;
    return prepared.size() == m_data.size() ? prepared : QByteArray();
}

// Records that the bytes from begin to end are about to be written; the caller must fill them
// itself. It keeps the rule that bytes below m_validBytes are initialised, whatever order the
// slots are written in.
void CRingBufferGeometry::markWritten(qint64 begin, qint64 end)
{
    // The plain load spares most writes the costlier exchange in armUpload; once armed, a tick is
    // already on its way.
    if (!m_uploadArmed.load(std::memory_order_relaxed))
        armUpload();
    // A write that skips ahead leaves a gap of indeterminate bytes. With the mark at 48 and a
    // write from 96 to 112, bytes 48 to 95 are zeroed and the mark moves to 112.
    if (begin > m_validBytes)
        std::memset(m_data.data() + m_validBytes, 0, size_t(begin - m_validBytes));
    m_validBytes = qMax(m_validBytes, end);
}

void CRingBufferGeometry::applyAttributeSizes()
{
    // The buffer gets an array of its own: one shared with the storage would
    // be copied whole by the next append.
    QByteArray whole = takePreparedUpload();
    // Taken before the fallback path below lifts m_validBytes to the full size, so it still tells
    // how far real samples reach in the buffer.
    m_bufferWrittenBytes = m_validBytes;
    m_clearPending = false;
    // The prepared array is zero throughout, so copying the written part is enough.
    if (!m_data.isEmpty() && whole.size() == m_data.size()) {
        std::memcpy(whole.data(), m_data.constData(), size_t(m_validBytes));
    } else {
        // Marking an empty range at the very end zeroes the whole unwritten tail, which must not
        // go out with indeterminate content.
        markWritten(m_data.size(), m_data.size());
        whole = m_data;
    }
    m_buffer->setData(whole);
    m_attributesResized = false;
    for (int slot = 0; slot < SlotCount; ++slot) {
        if (!uses(slot))
            continue;
        m_attributes[slot]->setCount(m_elementReservedCount);
        m_attributes[slot]->setBuffer(m_buffer);
    }
    updateBoundsAttribute();
    if (m_uploadObserver)
        m_uploadObserver(0, m_data.size(), true);
}

// --- slots ------------------------------------------------------------------

bool CRingBufferGeometry::readSlot(int slot, unsigned int index, void* target) const
{
    // On failure the target is left untouched; callers fill it with zeroes first, so unused,
    // unreserved or unwritten slots read as zero.
    if (!uses(slot) || index >= m_elementReservedCount)
        return false;
    const qint64 at = qint64(index) * m_byteStride + m_elements[slot].byteOffset;
    // Storage past the mark is allocated but never initialised, so it is refused even though the
    // index is in range.
    if (at + m_elements[slot].byteSize > m_validBytes)
        return false;
    std::memcpy(target, m_data.constData() + at, m_elements[slot].byteSize);
    return true;
}

void CRingBufferGeometry::writeSlot(int slot, unsigned int index, const void* source)
{
    // A write to an unused attribute or beyond the reserve is dropped without notice, so callers
    // that append must have made room before.
    if (!uses(slot) || index >= m_elementReservedCount)
        return;
    const qint64 at = qint64(index) * m_byteStride + m_elements[slot].byteOffset;
    if (at + m_elements[slot].byteSize > m_data.size())
        return;
    markWritten(at, at + m_elements[slot].byteSize);
    std::memcpy(m_data.data() + at, source, m_elements[slot].byteSize);
}

// Copies whole strides in one go, which is correct only when the source is laid out exactly like
// the storage, that is with a single attribute in use. A run that does not fit is dropped as a
// whole, not cut.
void CRingBufferGeometry::writeRun(const char* source, unsigned int count, unsigned int first)
{
    if (count == 0 || quint64(first) + count > m_elementReservedCount)
        return;
    const qint64 at = qint64(first) * m_byteStride;
    const qint64 bytes = qint64(count) * m_byteStride;
    if (at + bytes > m_data.size())
        return;
    markWritten(at, at + bytes);
    std::memcpy(m_data.data() + at, source, size_t(bytes));
}

QVector3D CRingBufferGeometry::vertexAt(unsigned int slot) const
{
    float v[3] = {0, 0, 0};
    readSlot(VertexSlot, slot, v);
    return QVector3D(v[0], v[1], v[2]);
}

QVector3D CRingBufferGeometry::normalAt(unsigned int slot) const
{
    float v[3] = {0, 0, 0};
    readSlot(NormalSlot, slot, v);
    return QVector3D(v[0], v[1], v[2]);
}

QVector4D CRingBufferGeometry::colorAt(unsigned int slot) const
{
    float v[4] = {0, 0, 0, 0};
    readSlot(ColorSlot, slot, v);
    return QVector4D(v[0], v[1], v[2], v[3]);
}

QVector2D CRingBufferGeometry::textureCoordAt(unsigned int slot) const
{
    float v[2] = {0, 0};
    readSlot(TextureCoordSlot, slot, v);
    return QVector2D(v[0], v[1]);
}

QVector4D CRingBufferGeometry::customVertexAt(unsigned int slot) const
{
    float v[4] = {0, 0, 0, 0};
    readSlot(CustomVertexSlot, slot, v);
    return QVector4D(v[0], v[1], v[2], v[3]);
}

// Hands out a window onto the storage without copying. The pointer goes stale when the storage is
// resized or reallocated, so a view must not be kept across appends.
CRingBufferGeometry::CustomVertexView CRingBufferGeometry::customVertices() const
{
    CustomVertexView view;
    if (!uses(CustomVertexSlot))
        return view;
    const ElementRecord& record = m_elements[CustomVertexSlot];
    // Only slots whose bytes lie wholly inside the storage are handed out.
    const qint64 firstEnd = qint64(record.byteOffset) + record.byteSize;
    if (m_byteStride == 0 || firstEnd > m_validBytes)
        return view;
    // Counts the slots that end within the written bytes. With offset 12, size 16 and stride 28,
    // 80 written bytes give (80 - 28) / 28 + 1 = 2, because the third element would end at byte
    // 84.
    const qint64 fitting = (m_validBytes - firstEnd) / m_byteStride + 1;
    const unsigned int count = unsigned(qMin<qint64>(qMin(record.count, m_elementReservedCount), fitting));
    if (count == 0)
        return view;
    view.data = m_data.constData() + record.byteOffset;
    view.count = count;
    view.stride = m_byteStride;
    return view;
}

QVector4D CRingBufferGeometry::CustomVertexView::at(unsigned int slot) const
{
    float v[4] = {0, 0, 0, 0};
    // A slot beyond the view gives the zero vector, as an empty view does for any slot.
    if (slot < count)
        std::memcpy(v, data + qint64(slot) * stride, sizeof v);
    return QVector4D(v[0], v[1], v[2], v[3]);
}

double CRingBufferGeometry::customDoubleValueAt(unsigned int slot) const
{
    double value = 0.0;
    readSlot(CustomDoubleValueSlot, slot, &value);
    return value;
}

unsigned int CRingBufferGeometry::customUInt32ValueAt(unsigned int slot) const
{
    unsigned int value = 0;
    readSlot(CustomUInt32ValueSlot, slot, &value);
    return value;
}

void CRingBufferGeometry::setVertexAt(unsigned int index, const QVector3D& vertex)
{
    const float v[3] = {vertex.x(), vertex.y(), vertex.z()};
    writeSlot(VertexSlot, index, v);
}

void CRingBufferGeometry::setNormalAt(unsigned int index, const QVector3D& normal)
{
    const float v[3] = {normal.x(), normal.y(), normal.z()};
    writeSlot(NormalSlot, index, v);
}

void CRingBufferGeometry::setColorAt(unsigned int index, const QVector4D& color)
{
    const float v[4] = {color.x(), color.y(), color.z(), color.w()};
    writeSlot(ColorSlot, index, v);
}

void CRingBufferGeometry::setTextureCoordAt(unsigned int index, const QVector2D& coordinate)
{
    const float v[2] = {coordinate.x(), coordinate.y()};
    writeSlot(TextureCoordSlot, index, v);
}

void CRingBufferGeometry::setCustomVertexAt(unsigned int index, const QVector4D& vertex)
{
    const float v[4] = {vertex.x(), vertex.y(), vertex.z(), vertex.w()};
    writeSlot(CustomVertexSlot, index, v);
}

void CRingBufferGeometry::setCustomDoubleValueAt(unsigned int index, double value)
{
    writeSlot(CustomDoubleValueSlot, index, &value);
}

void CRingBufferGeometry::setCustomUInt32ValueAt(unsigned int index, unsigned int value)
{
    writeSlot(CustomUInt32ValueSlot, index, &value);
}

// --- appending --------------------------------------------------------------

void CRingBufferGeometry::copyLastSlotToFirst(int slot)
{
    // Needs a full ring and a maximum above 0, or this would wrap round. ringWrite checks both
    // before it calls.
    const unsigned int last = m_maxSampleCount - 1;
    switch (slot) {
    case VertexSlot: setVertexAt(0, vertexAt(last)); break;
    case NormalSlot: setNormalAt(0, normalAt(last)); break;
    case ColorSlot: setColorAt(0, colorAt(last)); break;
    case TextureCoordSlot: setTextureCoordAt(0, textureCoordAt(last)); break;
    case CustomVertexSlot: setCustomVertexAt(0, customVertexAt(last)); break;
    case CustomDoubleValueSlot: setCustomDoubleValueAt(0, customDoubleValueAt(last)); break;
    default: setCustomUInt32ValueAt(0, customUInt32ValueAt(last)); break;
    }
}

void CRingBufferGeometry::ringWrite(int slot, const void* bytes)
{
    // An attribute outside the layout has no room; writing it would land on
    // the next attribute's bytes.
    if (!uses(slot) || m_maxSampleCount == 0)
        return;
    ElementRecord& record = m_elements[slot];
    // Counted even when an old sample is overwritten, because the upload uses the total to notice
    // that the ring has gone round.
    ++record.written;
    // While the ring fills, the count is also the write position and the index stays 0. The 64-bit
    // sum cannot wrap at the largest count.
    if (quint64(record.count) + 1 <= m_maxSampleCount) {
        writeSlot(slot, record.count, bytes);
        ++record.count;
        return;
    }
    unsigned int index = record.index;
    // Index 0 on a full ring means that a lap starts. Slot 0 then repeats the newest sample, so
    // that the samples from slot 0 on join up with the end of the last lap. With 4 slots holding
    // a, b, c, d, appending e gives d, e, c, d, and a lap takes 3 new samples, not 4.
    if (index == 0) {
        copyLastSlotToFirst(slot);
        index = 1;
    }
    // After the last slot the index returns to 0, which leaves the copy into slot 0 to the next
    // append.
    record.index = (index + 1 > m_maxSampleCount - 1) ? 0 : index + 1;
    writeSlot(slot, index, bytes);
}

// The variants with a leading underscore write without growing the storage; the caller must have
// reserved the room.
void CRingBufferGeometry::_appendVertex(const QVector3D& vertex)
{
    const float v[3] = {vertex.x(), vertex.y(), vertex.z()};
    ringWrite(VertexSlot, v);
}

void CRingBufferGeometry::_appendNormal(const QVector3D& normal)
{
    const float v[3] = {normal.x(), normal.y(), normal.z()};
    ringWrite(NormalSlot, v);
}

void CRingBufferGeometry::_appendColor(const QVector4D& color)
{
    const float v[4] = {color.x(), color.y(), color.z(), color.w()};
    ringWrite(ColorSlot, v);
}

void CRingBufferGeometry::_appendTextureCoord(const QVector2D& coordinate)
{
    const float v[2] = {coordinate.x(), coordinate.y()};
    ringWrite(TextureCoordSlot, v);
}

void CRingBufferGeometry::_appendCustomVertex(const QVector4D& vertex)
{
    const float v[4] = {vertex.x(), vertex.y(), vertex.z(), vertex.w()};
    ringWrite(CustomVertexSlot, v);
}

void CRingBufferGeometry::_appendCustomDoubleValue(const double& value)
{
    ringWrite(CustomDoubleValueSlot, &value);
}

void CRingBufferGeometry::_appendCustomUInt32Value(const unsigned int& value)
{
    ringWrite(CustomUInt32ValueSlot, &value);
}

// Growth comes first, since ringWrite counts a sample even if writeSlot finds no room for it.
void CRingBufferGeometry::appendVertex(const QVector3D& vertex)
{
    growFor(VertexSlot, 1);
    _appendVertex(vertex);
}

void CRingBufferGeometry::appendNormal(const QVector3D& normal)
{
    growFor(NormalSlot, 1);
    _appendNormal(normal);
}

void CRingBufferGeometry::appendColor(const QVector4D& color)
{
    growFor(ColorSlot, 1);
    _appendColor(color);
}

void CRingBufferGeometry::appendColor(const QColor& color)
{
    // QColor components run from 0 to 1 and are stored in the order red, green, blue, alpha.
    appendColor(QVector4D(float(color.redF()), float(color.greenF()), float(color.blueF()), float(color.alphaF())));
}

void CRingBufferGeometry::appendTextureCoord(const QVector2D& coordinate)
{
    growFor(TextureCoordSlot, 1);
    _appendTextureCoord(coordinate);
}

void CRingBufferGeometry::appendCustomVertex(const QVector4D& vertex)
{
    growFor(CustomVertexSlot, 1);
    _appendCustomVertex(vertex);
}

void CRingBufferGeometry::appendCustomDoubleValue(const double& value)
{
    growFor(CustomDoubleValueSlot, 1);
    _appendCustomDoubleValue(value);
}

void CRingBufferGeometry::appendCustomUInt32Value(const unsigned int& value)
{
    growFor(CustomUInt32ValueSlot, 1);
    _appendCustomUInt32Value(value);
}

void CRingBufferGeometry::appendVertices(const QVector<QVector3D>& vertices)
{
    try {
        // The cast relies on the packed layout asserted at the top.
        appendBlock(VertexSlot, reinterpret_cast<const char*>(vertices.constData()), unsigned(vertices.size()),
                    "appendVertices");
    } catch (...) {
        // An exception, such as a failed allocation while growing, is reported and does not reach
        // the caller.
        TLV_Common::CCommonMessageHandler::instance()->appendException(
            this, QStringLiteral("CRingBufferGeometry::appendVertices()"));
    }
}

void CRingBufferGeometry::appendCustomVertices(const QVector<QVector4D>& vertices)
{
    appendBlock(CustomVertexSlot, reinterpret_cast<const char*>(vertices.constData()), unsigned(vertices.size()),
                "appendCustomVertices");
}

// Appends a block of packed samples of one attribute with the same ring result as single appends,
// but in whole runs where the layout allows it. With 8 slots, 6 filled, a block of 5 puts 2
// samples into slots 6 and 7, copies slot 7 to slot 0, puts 3 into slots 1 to 3 and leaves the
// index at 4. A second block of 5 fills slots 4 to 7, renews slot 0 and puts its last sample into
// slot 1. The bracketed numbers in the trace lines name the branch taken.
void CRingBufferGeometry::appendBlock(int slot, const char* source, unsigned int count, const char* functionName)
{
    const unsigned int size = m_elements[slot].byteSize;
    const unsigned int maximum = m_maxSampleCount;
    ElementRecord& record = m_elements[slot];
    if (m_showGeometryDebugMessages) {
        trace(QStringLiteral("%1::%2").arg(CTraceFunctionHelper::extendedClassName(this),
                                           QString::fromLatin1(functionName)));
        if (record.count == 0) {
            trace(QStringLiteral("   m_startSampleCount = %1.").arg(m_startSampleCount));
            trace(QStringLiteral("   m_maxSampleCount   = %1.").arg(m_maxSampleCount));
        }
        if (count > 0) {
            auto text = [&](unsigned int i) {
                // Reads the source as floats, which fits the two vector attributes that come
                // through here.
                const float* f = reinterpret_cast<const float*>(source + qint64(i) * size);
                return slot == VertexSlot ? CStringUtil::toString(QVector3D(f[0], f[1], f[2]))
                                          : CStringUtil::toString(QVector4D(f[0], f[1], f[2], f[3]));
            };
            trace(QStringLiteral("   first sample = %1.").arg(text(0)));
            trace(QStringLiteral("   last  sample = %1.").arg(text(count - 1)));
        }
    }
    // A block larger than the ring is dropped whole, not cut to its newest samples; a block of
    // exactly the maximum is accepted.
    if (count == 0 || count > maximum)
        return;
    const unsigned int reservedBefore = m_elementReservedCount;
    growFor(slot, count);
    if (m_elementReservedCount != reservedBefore && m_byteStride != 0)
        trace(QStringLiteral("   [0] growing size to %1 samples.").arg(m_data.size() / int(m_byteStride)));

    // With several attributes interleaved, the packed source does not match the stride, so the
    // samples have to be placed one by one.
    if (m_usedAttributes != AttributeTypes(typeOf(slot))) {
        trace(QStringLiteral("   [6] copying data interleaved."));
        for (unsigned int i = 0; i < count; ++i)
            ringWrite(slot, source + qint64(i) * size);
        return;
    }

    // Packed samples: whole runs with one copy each.
    record.written += count + 1;
    const QString run = QStringLiteral("   [%1] writing %2 vertices at %3.");
    // The block fits into the part of the ring not yet filled, so nothing is overwritten and the
    // index stays 0.
    if (quint64(record.count) + count <= maximum) {
        trace(run.arg(1).arg(count).arg(record.count));
        writeRun(source, count, record.count);
        record.count += count;
        return;
    }
    unsigned int remaining = count;
    // Fills the free slots first; at least one sample is left over, or the branch above would have
    // returned.
    if (record.count < maximum) {
        const unsigned int fill = maximum - record.count;
        trace(run.arg(2).arg(fill).arg(record.count));
        writeRun(source, fill, record.count);
        source += qint64(fill) * size;
        remaining -= fill;
        record.count = maximum;
    }
    // Taken when the rest of the block runs past the end of the ring. If it ends exactly at the
    // last slot, the final run below handles it and no lap is begun yet.
    if (record.index != 0 && maximum - record.index < remaining) {
        const unsigned int tail = maximum - record.index;
        trace(run.arg(3).arg(tail).arg(record.index));
        writeRun(source, tail, record.index);
        source += qint64(tail) * size;
        remaining -= tail;
        record.index = 0;
    }
    if (record.index == 0) {
        trace(QStringLiteral("   [4] overriding the first vertex with the last one."));
        // Guards the copy against reading a last slot that the storage does not hold.
        if (maximum <= m_elementReservedCount) {
            markWritten(0, m_byteStride);
            std::memmove(m_data.data(), m_data.constData() + qint64(maximum - 1) * m_byteStride, m_byteStride);
        }
        record.index = 1;
    }
    // Only a block of the ring's whole size on a ring at index 0 gets here with
    // more samples than slots; its oldest sample would be overwritten at once.
    if (remaining > maximum - record.index) {
        const unsigned int skipped = remaining - (maximum - record.index);
        source += qint64(skipped) * size;
        remaining -= skipped;
    }
    trace(run.arg(5).arg(remaining).arg(record.index));
    writeRun(source, remaining, record.index);
    record.index += remaining;
    // As in ringWrite, slot 0 is renewed by the next append and not now.
    if (record.index > maximum - 1)
        record.index = 0;
}

// --- counts -----------------------------------------------------------------

int CRingBufferGeometry::sampleCount() const
{
    // Takes the furthest attribute, so a sample counts as soon as one of its attributes is there;
    // those still missing read as zero. Without attributes in use the count is 0.
    unsigned int count = 0;
    for (int slot = 0; slot < SlotCount; ++slot) {
        if (uses(slot))
            count = qMax(count, m_elements[slot].count);
    }
    return int(count);
}

int CRingBufferGeometry::firstSample() const
{
    // Takes the attribute that lags furthest behind, so that slots the others have already passed
    // are not treated as finished. Without attributes in use the start value comes back as -1.
    unsigned int first = 0xFFFFFFFFu;
    for (int slot = 0; slot < SlotCount; ++slot) {
        if (uses(slot))
            first = qMin(first, m_elements[slot].index);
    }
    return int(first);
}

// Moves the upload position back to a sample that was changed in place, so that it is sent again.
// With 100 samples uploaded and sample 40 changed on a ring still filling, the next upload covers
// 40 to 99. On a full ring the first-sample position is moved instead.
void CRingBufferGeometry::adjustOldSampleMarkers(int sample)
{
    if (sampleCount() >= int(m_maxSampleCount)) {
        if (sample < m_oldFirstSample)
            m_oldFirstSample = sample;
    } else if (sample < m_oldSampleCount) {
        m_oldSampleCount = sample;
    }
}

// --- reset and modes --------------------------------------------------------

void CRingBufferGeometry::resetGeometry()
{
    CSignalBlocker blocker(this);
    // The lock is not recursive: a thread that already holds it would block here for good.
    QWriteLocker locker(m_geometryLock.get());
    for (auto& record : m_elements) {
        record.count = 0;
        record.index = 0;
        record.written = 0;
    }
    m_oldSampleCount = 0;
    m_oldFirstSample = 0;
    m_overflowSignalled = false;
    // The storage stays for the next samples, which mostly come at once (a
    // new connection of the same stream); its bytes just stop counting as
    // written. The buffer's old samples go out as zero with the next upload.
    m_validBytes = 0;
    // m_bufferWrittenBytes tells how far the Qt3D buffer still shows samples; if it never received
    // any, there is nothing to clear.
    m_clearPending = m_bufferWrittenBytes > 0;
    // With a resize pending, the next upload replaces the whole buffer anyway. Away from the
    // application thread or in INTERVAL mode, the flag leaves the work to a later upload.
    if (m_clearPending && m_uploadMode == TLV_Common::IMMEDIATE && onApplicationThread() && !m_attributesResized)
        clearBuffer(0);
}

void CRingBufferGeometry::setGeometryUploadMode(GeometryUploadMode mode)
{
    GeometrySupport::changeUploadMode(m_uploadTimer, m_uploadMode, mode, m_uploadInterval);
}

void CRingBufferGeometry::setGeometryUploadInterval(int milliseconds)
{
    GeometrySupport::changeUploadInterval(m_uploadTimer, m_uploadMode, m_uploadInterval, milliseconds);
}

// --- upload -----------------------------------------------------------------

void CRingBufferGeometry::applyGeometry()
{
    // In INTERVAL mode the timer does the uploading, so calling this after each append costs
    // nothing there.
    if (m_uploadMode == TLV_Common::IMMEDIATE)
        _applyGeometry();
}

void CRingBufferGeometry::onTimer()
{
    // Cleared before looking, so that a write from now on arms the timer again.
    m_uploadArmed.store(false);
    if (!_applyGeometry())
        m_uploadTimer.stop();
}

void CRingBufferGeometry::armUpload()
{
    // Of several writers arriving together, the one that turns the flag from false to true goes
    // on, so a single start request is posted.
    if (m_uploadArmed.exchange(true))
        return;
    // A QTimer may be started only from the thread it lives in; other threads post the request to
    // this object's event loop.
    if (QThread::currentThread() == thread())
        startUploadTimer();
    else
        QMetaObject::invokeMethod(this, [this] { startUploadTimer(); }, Qt::QueuedConnection);
}

void CRingBufferGeometry::startUploadTimer()
{
    // A running timer is left alone: restarting it at every write would
    // put its tick off for as long as writes come.
    if (m_uploadMode == TLV_Common::INTERVAL && !m_uploadTimer.isActive())
        m_uploadTimer.start();
}

bool CRingBufferGeometry::_applyGeometry()
{
    // Qt3D nodes are changed on the application thread alone. Returning true keeps the timer
    // running, as there may still be work to do.
    if (!onApplicationThread())
        return true;
    // A writer holding the lock is never waited for: this tick is skipped and
    // the next one catches up, since the upload positions did not move.
    if (!m_geometryLock->tryLockForRead())
        return true;
    bool overflow = false;
    {
        const int samples = sampleCount();
        const int first = firstSample();
        if (samples == m_oldSampleCount && first == m_oldFirstSample) {
            m_geometryLock->unlock();
            return false;
        }
        if (samples < 1) {
            for (auto& record : m_elements) {
                record.count = 0;
                record.index = 0;
                record.written = 0;
            }
            m_oldSampleCount = 0;
            m_oldFirstSample = 0;
            m_overflowSignalled = false;
        } else {
            updateVertexAttributes(samples, first);
            updateBoundsAttribute();
            if (m_oldSampleCount == samples && m_oldFirstSample != first && !m_overflowSignalled) {
                m_overflowSignalled = true;
                overflow = true;
            }
        }
    }
    // Released before the signals go out, so that a connected slot can take the lock for writing
    // without blocking itself.
    m_geometryLock->unlock();
    if (overflow)
        emit maxSampleCountOverflow();
    emit geometryHasChanged();
    return true;
}

void CRingBufferGeometry::sendRange(qint64 offset, qint64 length)
{
    // Never past the array, whatever the positions say.
    offset = qBound<qint64>(0, offset, m_data.size());
    // Bounded after the offset, so that the two together never exceed the array.
    length = qBound<qint64>(0, length, m_data.size() - offset);
    if (length == 0 || m_byteStride == 0)
        return;
    trace(QStringLiteral("   updating %1 samples at position %2").arg(length / m_byteStride).arg(offset / m_byteStride));
    // The range is a copy, so later appends do not alter what the buffer was given.
    QByteArray range = m_data.mid(int(offset), int(length));
    // Bytes never written go out as zero.
    if (offset + length > m_validBytes) {
        // With offset 960, length 480 and 1200 bytes written, from is 240: the first 240 bytes are
        // samples and the last 240 are zeroed. A range wholly past the mark gives 0 and is zeroed
        // entirely.
        const qint64 from = qMax<qint64>(0, m_validBytes - offset);
        std::memset(range.data() + from, 0, size_t(length - from));
    }
    m_buffer->updateData(int(offset), range);
    // Counts real samples alone; the zeroed tail does not need clearing after a reset.
    m_bufferWrittenBytes = qMax(m_bufferWrittenBytes, qMin(offset + length, m_validBytes));
    if (m_uploadObserver)
        m_uploadObserver(offset, length, false);
}

void CRingBufferGeometry::clearBuffer(qint64 length)
{
    // Saved and reset first, because sendRange can raise the mark but never lowers it. With 4800
    // stale bytes and 24 new ones, 4800 bytes go out, the last 4776 as zero, and the mark ends at
    // 24.
    const qint64 stale = m_bufferWrittenBytes;
    m_bufferWrittenBytes = 0;
    m_clearPending = false;
    sendRange(0, qMax(stale, length));
}

// Sends what changed since the last upload, trying the cases that replace a large part first:
// resized storage, a pending clear, a lapped ring. After that come up to three ranges: newly
// filled slots, the rest of the old lap, and the start of the new one. In INTERVAL mode a tick may
// stop after one range; the old positions then stay behind, and the next tick goes on from there.
void CRingBufferGeometry::updateVertexAttributes(int samples, int first)
{
    trace(QStringLiteral("%1::%2").arg(CTraceFunctionHelper::extendedClassName(this),
                                       QStringLiteral("updateVertexAttributes")));
    const qint64 stride = m_byteStride;
    const qint64 maximum = m_maxSampleCount;
    const bool interval = m_uploadMode == TLV_Common::INTERVAL;
    if (m_attributesResized) {
        trace(QStringLiteral("   attributes has been resized"));
        trace(QStringLiteral("      updating all samples"));
        // Hands over the complete storage, which also settles a pending clear, so this test has to
        // precede the next one.
        applyAttributeSizes();
        uploadCaughtUp(samples, first);
        return;
    }
    if (m_clearPending) {
        trace(QStringLiteral("   the ring has been reset"));
        // Covers the new samples and the remains of the old ones in one range.
        clearBuffer(qint64(samples) * stride);
        uploadCaughtUp(samples, first);
        return;
    }
    // While filling, the ranges below cover every write; a full ring can lap.
    if (m_maxSampleCount > 0 && m_oldSampleCount >= qint64(m_maxSampleCount)
        && writtenSinceUpload() >= quint64(m_maxSampleCount) - 1) {
        // The positions alone cannot show a lap. With 100 slots, 150 appends from index 20 end at
        // index 71; the ranges below would send slots 20 to 70, though slots outside them were
        // overwritten too.
        trace(QStringLiteral("   the ring has lapped"));
        sendRange(0, maximum * stride);
        uploadCaughtUp(samples, first);
        return;
    }
    if (samples != m_oldSampleCount && (qint64(samples) - m_oldSampleCount) * stride > 0) {
        trace(QStringLiteral("   sampleCount differs"));
        trace(QStringLiteral("      m_oldSampleCount = %1").arg(m_oldSampleCount));
        trace(QStringLiteral("      sampleCount()    = %1").arg(samples));
        // Sends the slots filled since the last upload, for example 90 to 99 when the count went
        // from 90 to 100.
        sendRange(m_oldSampleCount * stride, (qint64(samples) - m_oldSampleCount) * stride);
        m_oldSampleCount = samples;
        // The ring has already begun to overwrite its start; those slots wait for the next tick.
        if (interval && first >= 1)
            return;
    }
    // The index went past the end and started again. With 100 slots, an old index of 95 and a new
    // one of 4, slots 95 to 99 go out here and slots 0 to 3 further down.
    if (m_oldFirstSample > first) {
        trace(QStringLiteral("   oldFirstSample is greater than firstSample"));
        trace(QStringLiteral("      m_oldFirstSample = %1").arg(m_oldFirstSample));
        trace(QStringLiteral("      firstSample()    = %1").arg(first));
        if ((maximum - m_oldFirstSample) * stride > 0) {
            sendRange(m_oldFirstSample * stride, (maximum - m_oldFirstSample) * stride);
            // Must be set before the return, or the next tick would send the same tail again.
            m_oldFirstSample = 0;
            if (interval)
                return;
        }
    }
    // Reached with equal positions when the ring is still filling or when the new lap has not
    // started; the range above was then all there was to send.
    if (m_oldFirstSample == first) {
        if (m_oldSampleCount == samples)
            uploadCaughtUp(samples, first);
        return;
    }
    trace(QStringLiteral("   firstSample differs"));
    trace(QStringLiteral("      m_oldFirstSample = %1").arg(m_oldFirstSample));
    trace(QStringLiteral("      firstSample()    = %1").arg(first));
    // Starts at the old index, or at slot 0 after a wrap, so that the sample repeated there is
    // sent as well.
    const qint64 length = (qint64(first) - m_oldFirstSample) * stride;
    if (length >= 1)
        sendRange(m_oldFirstSample * stride, length);
    uploadCaughtUp(samples, first);
}

// Appends since the last complete upload, taken from the busiest attribute in use. The packed path
// of appendBlock adds one extra per block, so the figure can be a little high, which at worst
// sends the whole ring early.
quint64 CRingBufferGeometry::writtenSinceUpload() const
{
    quint64 written = 0;
    for (int slot = 0; slot < SlotCount; ++slot) {
        if (uses(slot))
            written = qMax(written, m_elements[slot].written);
    }
    return written;
}

// Called when no range is left to send. Early returns in INTERVAL mode skip it, so the written
// totals keep adding up across ticks until the upload has caught up.
void CRingBufferGeometry::uploadCaughtUp(int samples, int first)
{
    m_oldSampleCount = samples;
    m_oldFirstSample = first;
    for (auto& record : m_elements)
        record.written = 0;
}

// --- dumps ------------------------------------------------------------------

void CRingBufferGeometry::showGeometryInfo()
{
    // A dump is a debugging aid, so whatever goes wrong inside it is swallowed and does not reach
    // the caller.
    try {
        auto value = [](const char* name, const QString& text) {
            debugLine(QString::fromLatin1(name).leftJustified(26) + text);
        };
        debugLine(QStringLiteral("-------------------------"));
        debugLine(QStringLiteral("%1:").arg(objectName()));
        debugLine(QStringLiteral("-------------------------"));
        debugLine(QStringLiteral("this #%1").arg(quintptr(this), 8, 16, QLatin1Char('0')));
        value("geometryUploadMode", m_uploadMode == TLV_Common::IMMEDIATE ? QStringLiteral("IMMEDIATE")
                                                                            : QStringLiteral("INTERVAL"));
        if (m_uploadMode == TLV_Common::INTERVAL)
            value("geometryUploadInterval", QString::number(m_uploadInterval));
        value("m_startSampleCount", QString::number(m_startSampleCount));
        value("m_maxSampleCount", QString::number(m_maxSampleCount));
        value("m_oldSampleCount", QString::number(m_oldSampleCount));
        value("m_oldFirstSample", QString::number(m_oldFirstSample));
        value("m_elementReservedCount", QString::number(m_elementReservedCount));
        value("m_elementReservedCapacity", QString::number(m_elementReservedCapacity));
        value("m_byteStride", QString::number(m_byteStride));
        value("m_usedAttributes",
              QStringLiteral("0x%1").arg(unsigned(m_usedAttributes), 8, 16, QLatin1Char('0')));
        debugLine(QString());
        for (int slot = 0; slot < SlotCount; ++slot) {
            if (!uses(slot))
                continue;
            const QString prefix = QString::fromLatin1(RecordPrefixes[slot]);
            const ElementRecord& record = m_elements[slot];
            debugLine(prefix + QStringLiteral("Count      ") + QString::number(record.count));
            debugLine(prefix + QStringLiteral("Index      ") + QString::number(record.index));
            debugLine(prefix + QStringLiteral("ByteSize   ") + QString::number(record.byteSize));
            // The slots from CustomDoubleValueSlot on hold single values, so no vertex size is
            // listed for them.
            if (slot < CustomDoubleValueSlot)
                debugLine(prefix + QStringLiteral("VertexSize ") + QString::number(record.vertexSize));
            debugLine(prefix + QStringLiteral("ByteOffset ") + QString::number(record.byteOffset));
            debugLine(QString());
        }
        debugLine(QString());

        // Limits each list, since a ring can hold far more samples than are readable. Elements are
        // read through the accessors, so unwritten ones show as zero.
        const unsigned int most = m_maxListedElements;
        listElements(QStringLiteral("%1 vertices:"), vertexCount(), most,
                     [this](unsigned int i) { return CStringUtil::toString(vertexAt(i)); });
        listElements(QStringLiteral("%1 normals:"), normalCount(), most,
                     [this](unsigned int i) { return CStringUtil::toString(normalAt(i)); });
        listElements(QStringLiteral("%1 colors:"), colorCount(), most,
                     [this](unsigned int i) { return CStringUtil::toString(colorAt(i)); });
        listElements(QStringLiteral("%1 texture coordinates:"), textureCoordCount(), most,
                     [this](unsigned int i) { return CStringUtil::toString(textureCoordAt(i)); });
        listElements(QStringLiteral("%1 custom vertices:"), customVertexCount(), most,
                     [this](unsigned int i) { return CStringUtil::toString(customVertexAt(i)); });
        listElements(QStringLiteral("%1 double values:"), customDoubleValueCount(), most,
                     [this](unsigned int i) { return CStringUtil::toString(customDoubleValueAt(i)); });
        listElements(QStringLiteral("%1 uint32 values:"), customUInt32ValueCount(), most,
                     [this](unsigned int i) { return QString::number(customUInt32ValueAt(i)); });
        debugLine(QString());
    } catch (...) {
    }
}

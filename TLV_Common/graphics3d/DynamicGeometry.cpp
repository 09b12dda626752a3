/*
 * Collects vertex attributes in one interleaved byte array and hands it to Qt3D buffers. Appending
 * fills the array and raises the flag of the attribute's slot; the raised flags alone determine
 * stride and offsets, by which elements are later read, changed and declared to the renderer.
 * Elements must therefore be appended vertex by vertex in slot order, with the same kinds for each
 * vertex. Changes stay in memory until an upload, which is started by applyGeometry in immediate
 * mode or by the timer and runs on the application's thread. Upload sizes, the bounds attribute
 * and the index buffer are brought into line with the data at that point.
 */
#include "TLV_Common/graphics3d/DynamicGeometry.h"

#include "TLV_Common/graphics3d/GeometrySupport.h"
#include "TLV_Common/helpers/SignalBlocker.h"
#include "TLV_Common/messages/CommonMessageHandler.h"
#include "TLV_Common/util/StringUtil.h"

#include <QCoreApplication>
#include <QDebug>
#include <QMetaType>
#include <QThread>

#include <cstring>
#include <limits>

using TLV_Common::CStringUtil;
using TLV_Common::GeometryUploadMode;

using GeometrySupport::debugLine;
using GeometrySupport::listElements;
using GeometrySupport::MaxDataBytes;

// The lock is not recursive: a thread that already holds it must not call resetGeometry, which
// takes it for writing.
CDynamicGeometry::CDynamicGeometry(Qt3DCore::QNode* parent)
    : Qt3DRender::QGeometry(parent)
    , m_geometryLock(std::make_unique<QReadWriteLock>(QReadWriteLock::NonRecursive))
{
    // Makes the pointer type known to Qt's meta-type system, which queued signals need to carry
    // it.
    qRegisterMetaType<Qt3DRender::QBuffer*>();

    // The buffers and attributes are children of this node, so the Qt parent deletes them and the
    // destructor has nothing to do.
    m_buffer = new Qt3DRender::QBuffer(this);
    m_buffer->setAccessType(Qt3DRender::QBuffer::ReadWrite);
    m_buffer->setUsage(Qt3DRender::QBuffer::DynamicDraw);
    for (int slot = 0; slot < SlotCount; ++slot) {
        m_slots[slot].byteSize = GeometrySupport::Entries[slot].byteSize;
        m_slots[slot].vertexSize = GeometrySupport::Entries[slot].vertexSize;
        // Created up front but not added to the geometry; that happens in initVertexAttributes
        // once the slot has data.
        m_slots[slot].attribute = new Qt3DRender::QAttribute(this);
    }
    m_indexBuffer = new Qt3DRender::QBuffer(this);
    m_indexBuffer->setUsage(Qt3DRender::QBuffer::DynamicDraw);
    m_indexAttribute = new Qt3DRender::QAttribute(this);
    m_fallbackBounds = GeometrySupport::makeFallbackBounds(this);
    // With no attribute added yet this selects the fallback, so the geometry has a bounds
    // attribute from the start.
    updateBoundsAttribute();

    m_uploadTimer.setSingleShot(false);
    // Only the connection is made here; the timer is not started.
    connect(&m_uploadTimer, &QTimer::timeout, this, &CDynamicGeometry::onTimer);
}

CDynamicGeometry::~CDynamicGeometry() = default;

void CDynamicGeometry::initPrepare(unsigned int)
{
    m_initState = InitPrepared;
}

void CDynamicGeometry::initComplete(unsigned int)
{
    m_initState = InitCompleted;
}

void CDynamicGeometry::resetGeometry()
{
    CSignalBlocker blocker(this);
    m_geometryState = GeometryReset;
    QWriteLocker locker(m_geometryLock.get());
    // Lets the limit be reported once more for the new content.
    m_maxCountReported = false;
    // Dropping the flags frees the layout, so the next content may use other kinds of attributes.
    m_attributeBuffers = {};
    for (auto& slot : m_slots)
        slot.count = 0;
    // Needed because new content may reach exactly the size of the last upload, which
    // _applyGeometry would otherwise take for unchanged. Until that upload the renderer's buffers
    // keep the old content.
    m_attributesModified = true;
    m_data.clear();
    m_indicesModified = true;
    m_indices.clear();
    m_boundingBoxValid = false;
}

QString CDynamicGeometry::debugNodeName() const
{
    const QString name = objectName();
    return name.isEmpty() ? QString::fromLatin1(metaObject()->className()) : name;
}

bool CDynamicGeometry::admit(Slot slot, qint64 bytes, const char* caller)
{
    // The sum is formed in 64 bits, so a large block cannot overflow it and slip below the limit.
    if (m_slots[slot].count < m_maxAttributeCount && qint64(m_data.size()) + bytes <= MaxDataBytes)
        return true;
    // One message per filling is enough; further elements are refused silently until
    // resetGeometry.
    if (!m_maxCountReported) {
        m_maxCountReported = true;
        TLV_Common::CCommonMessageHandler::instance()->appendMessage(
            TLV_Common::WCL_MaxAttributeCountReached, nullptr, QString::fromLatin1(caller),
            QStringLiteral("CLASS"), debugNodeName());
    }
    return false;
}

void CDynamicGeometry::appendElement(Slot slot, const void* bytes, int size, const char* caller)
{
    // A refused element leaves flags, data and count untouched; the caller is not told.
    if (!admit(slot, size, caller))
        return;
    // The first element of a new kind widens the stride for everything already stored, so each
    // kind has to be present from the first vertex on.
    m_attributeBuffers |= flagOf(slot);
    m_data.append(static_cast<const char*>(bytes), size);
    ++m_slots[slot].count;
    m_attributesModified = true;
}

void CDynamicGeometry::appendVertex(const QVector3D& vertex)
{
    // Copying into plain floats fixes the stored bytes, whatever the inner layout of QVector3D.
    const float values[3] = {vertex.x(), vertex.y(), vertex.z()};
    appendElement(VertexSlot, values, sizeof(values), "CDynamicGeometry::appendVertex()");
    // The box is built from this slot alone, which is why the other append methods leave it valid.
    m_boundingBoxValid = false;
}

void CDynamicGeometry::appendNormal(const QVector3D& normal)
{
    const float values[3] = {normal.x(), normal.y(), normal.z()};
    appendElement(NormalSlot, values, sizeof(values), "CDynamicGeometry::appendNormal()");
}

void CDynamicGeometry::appendColor(const QVector4D& color)
{
    const float values[4] = {color.x(), color.y(), color.z(), color.w()};
    appendElement(ColorSlot, values, sizeof(values), "CDynamicGeometry::appendColor()");
}

void CDynamicGeometry::appendColor(const QColor& color)
{
    // The F accessors give channels from 0 to 1, the same range as the QVector4D form expects from
    // this conversion.
    appendColor(QVector4D(float(color.redF()), float(color.greenF()), float(color.blueF()), float(color.alphaF())));
}

void CDynamicGeometry::appendTextureCoord(const QVector2D& coordinate)
{
    const float values[2] = {coordinate.x(), coordinate.y()};
    appendElement(TextureCoordSlot, values, sizeof(values), "CDynamicGeometry::appendTextureCoord()");
}

void CDynamicGeometry::appendCustomVertex(const QVector4D& vertex)
{
    const float values[4] = {vertex.x(), vertex.y(), vertex.z(), vertex.w()};
    appendElement(CustomVertexSlot, values, sizeof(values), "CDynamicGeometry::appendCustomVertex()");
}

void CDynamicGeometry::appendCustomVertices(const QVector<QVector4D>& vertices)
{
    if (vertices.isEmpty())
        return;
    // Four floats of 4 bytes each; widened before the multiplication so that the product cannot
    // overflow an int.
    const qint64 bytes = qint64(vertices.size()) * 16;
    // The block is taken as a whole or not at all.
    if (!admit(CustomVertexSlot, bytes, "CDynamicGeometry::appendCustomVertex()"))
        return;
    m_attributeBuffers |= CustomVertex;
    const int start = m_data.size();
    // The vertices are stored without gaps, which fits the layout only while this is the sole
    // active slot. With another kind active the stride exceeds 16 and reads would miss the
    // elements.
    m_data.resize(start + int(bytes));
    float* target = reinterpret_cast<float*>(m_data.data() + start);
    for (const QVector4D& vertex : vertices) {
        *target++ = vertex.x();
        *target++ = vertex.y();
        *target++ = vertex.z();
        *target++ = vertex.w();
    }
    m_slots[CustomVertexSlot].count += unsigned(vertices.size());
    m_attributesModified = true;
}

void CDynamicGeometry::appendCustomDoubleValue(const double& value)
{
    appendElement(CustomDoubleValueSlot, &value, sizeof(value), "CDynamicGeometry::appendCustomDoubleValue()");
}

void CDynamicGeometry::appendCustomUInt32Value(const unsigned int& value)
{
    appendElement(CustomUInt32ValueSlot, &value, sizeof(value), "CDynamicGeometry::appendCustomUInt32Value()");
}

void CDynamicGeometry::appendIndexedVertex(const QVector3D& vertex)
{
    // Checked before anything is stored, so that a refusal adds neither the vertex nor its index.
    if (!admit(VertexSlot, 12, "CDynamicGeometry::appendIndexedVertex()"))
        return;
    const float values[3] = {vertex.x(), vertex.y(), vertex.z()};
    m_attributeBuffers |= Vertex;
    m_data.append(reinterpret_cast<const char*>(values), sizeof(values));
    // Taken before the count goes up: the first vertex gets index 0.
    m_indices.append(m_slots[VertexSlot].count);
    ++m_slots[VertexSlot].count;
    m_attributesModified = true;
    m_indicesModified = true;
    m_boundingBoxValid = false;
}

unsigned int CDynamicGeometry::currentStride() const
{
    unsigned int stride = 0;
    for (int slot = 0; slot < SlotCount; ++slot) {
        // Slots whose flag is not set take no room in a vertex.
        if (m_attributeBuffers.testFlag(flagOf(Slot(slot))))
            stride += m_slots[slot].byteSize;
    }
    return stride;
}

unsigned int CDynamicGeometry::currentOffset(Slot slot) const
{
    unsigned int offset = 0;
    // Offsets follow the slot order and not the order in which kinds were first appended. With two
    // active slots of 12 bytes each, the second starts at 12 and the stride is 24.
    for (int before = 0; before < slot; ++before) {
        if (m_attributeBuffers.testFlag(flagOf(Slot(before))))
            offset += m_slots[before].byteSize;
    }
    return offset;
}

bool CDynamicGeometry::readElement(Slot slot, unsigned int position, void* target, int size) const
{
    // On failure the target is left untouched; the callers preset it to zero, so a bad position
    // reads as zeros.
    if (!m_attributeBuffers.testFlag(flagOf(slot)) || position >= m_slots[slot].count)
        return false;
    // With a stride of 24 and an offset of 12, element 2 starts at 2 * 24 + 12 = 60.
    const qint64 at = qint64(position) * currentStride() + currentOffset(slot);
    // The count alone does not prove that the bytes exist: if the kinds were appended unevenly,
    // the computed place can lie beyond the data.
    if (at + size > m_data.size())
        return false;
    std::memcpy(target, m_data.constData() + at, size_t(size));
    return true;
}

void CDynamicGeometry::writeElement(Slot slot, unsigned int position, const void* source, int size,
                                    GeometryUploadMode mode)
{
    if (!m_attributeBuffers.testFlag(flagOf(slot)) || position >= m_slots[slot].count)
        return;
    const qint64 at = qint64(position) * currentStride() + currentOffset(slot);
    if (at + size > m_data.size())
        return;
    // The local copy is changed in either mode, so reads return the new value at once.
    std::memcpy(m_data.data() + at, source, size_t(size));
    // The buffer takes the element alone only while it holds this very layout;
    // otherwise the change waits for the next upload.
    const bool bufferCurrent = !m_attributesModified && m_appliedDataSize == m_data.size()
                               && m_buffer->data().size() == m_data.size();
    if (mode == TLV_Common::IMMEDIATE && bufferCurrent)
        m_buffer->updateData(int(at), QByteArray(static_cast<const char*>(source), size));
    else
        m_attributesModified = true;
}

QVector3D CDynamicGeometry::vertexAt(unsigned int position) const
{
    float values[3] = {0, 0, 0};
    readElement(VertexSlot, position, values, sizeof(values));
    return QVector3D(values[0], values[1], values[2]);
}

QVector3D CDynamicGeometry::normalAt(unsigned int position) const
{
    float values[3] = {0, 0, 0};
    readElement(NormalSlot, position, values, sizeof(values));
    return QVector3D(values[0], values[1], values[2]);
}

QVector4D CDynamicGeometry::colorAt(unsigned int position) const
{
    float values[4] = {0, 0, 0, 0};
    readElement(ColorSlot, position, values, sizeof(values));
    return QVector4D(values[0], values[1], values[2], values[3]);
}

QVector2D CDynamicGeometry::textureCoordAt(unsigned int position) const
{
    float values[2] = {0, 0};
    readElement(TextureCoordSlot, position, values, sizeof(values));
    return QVector2D(values[0], values[1]);
}

QVector4D CDynamicGeometry::customVertexAt(unsigned int position) const
{
    float values[4] = {0, 0, 0, 0};
    readElement(CustomVertexSlot, position, values, sizeof(values));
    return QVector4D(values[0], values[1], values[2], values[3]);
}

double CDynamicGeometry::customDoubleValueAt(unsigned int position) const
{
    double value = 0.0;
    readElement(CustomDoubleValueSlot, position, &value, sizeof(value));
    return value;
}

unsigned int CDynamicGeometry::customUInt32ValueAt(unsigned int position) const
{
    unsigned int value = 0;
    readElement(CustomUInt32ValueSlot, position, &value, sizeof(value));
    return value;
}

void CDynamicGeometry::setVertex(unsigned int position, const QVector3D& vertex, GeometryUploadMode mode)
{
    // Without vertices nothing can change, so the cached box is kept.
    if (!hasAttributeBuffer(Vertex))
        return;
    const float values[3] = {vertex.x(), vertex.y(), vertex.z()};
    writeElement(VertexSlot, position, values, sizeof(values), mode);
    m_boundingBoxValid = false;
}

void CDynamicGeometry::setNormal(unsigned int position, const QVector3D& normal, GeometryUploadMode mode)
{
    const float values[3] = {normal.x(), normal.y(), normal.z()};
    writeElement(NormalSlot, position, values, sizeof(values), mode);
}

void CDynamicGeometry::setColor(unsigned int position, const QVector4D& color, GeometryUploadMode mode)
{
    const float values[4] = {color.x(), color.y(), color.z(), color.w()};
    writeElement(ColorSlot, position, values, sizeof(values), mode);
}

void CDynamicGeometry::setColor(unsigned int position, const QColor& color, GeometryUploadMode mode)
{
    setColor(position,
             QVector4D(float(color.redF()), float(color.greenF()), float(color.blueF()), float(color.alphaF())),
             mode);
}

void CDynamicGeometry::setTextureCoord(unsigned int position, const QVector2D& coordinate, GeometryUploadMode mode)
{
    const float values[2] = {coordinate.x(), coordinate.y()};
    writeElement(TextureCoordSlot, position, values, sizeof(values), mode);
}

void CDynamicGeometry::setCustomVertex(unsigned int position, const QVector4D& vertex, GeometryUploadMode mode)
{
    const float values[4] = {vertex.x(), vertex.y(), vertex.z(), vertex.w()};
    writeElement(CustomVertexSlot, position, values, sizeof(values), mode);
}

void CDynamicGeometry::setCustomDoubleValue(unsigned int position, const double& value, GeometryUploadMode mode)
{
    writeElement(CustomDoubleValueSlot, position, &value, sizeof(value), mode);
}

void CDynamicGeometry::setCustomUInt32Value(unsigned int position, const unsigned int& value,
                                            GeometryUploadMode mode)
{
    writeElement(CustomUInt32ValueSlot, position, &value, sizeof(value), mode);
}

CBox3D CDynamicGeometry::boundingBox()
{
    if (m_boundingBoxValid)
        return m_boundingBox;
    try {
        m_boundingBox = CBox3D();
        // Computed from the local data and not from the uploaded buffer, so it includes changes
        // that are still waiting. Without vertices the result is a null box, which is cached too.
        const unsigned int count = vertexCount();
        for (unsigned int position = 0; position < count; ++position)
            m_boundingBox.unite(vertexAt(position));
        m_boundingBoxValid = true;
        return m_boundingBox;
    } catch (...) {
        // The valid flag is still false here, so the next call tries again.
        m_boundingBox = CBox3D();
        return CBox3D();
    }
}

void CDynamicGeometry::addAttributeBuffer(AttributeBuffer buffer)
{
    // Reserves room in the layout without adding data: the stride grows at once, while the slot's
    // count stays as it was.
    m_attributeBuffers |= buffer;
}

bool CDynamicGeometry::hasAttributeBuffer(AttributeBuffer buffer) const
{
    return m_attributeBuffers.testFlag(buffer);
}

void CDynamicGeometry::appendIndex(unsigned int index)
{
    // Not compared with the vertex count, so indices may be appended before their vertices.
    m_indices.append(index);
    m_indicesModified = true;
}

void CDynamicGeometry::appendIndices(unsigned int first, unsigned int second, unsigned int third)
{
    m_indices.append(first);
    m_indices.append(second);
    m_indices.append(third);
    m_indicesModified = true;
}

void CDynamicGeometry::startNewPrimitive()
{
    m_indices.append(RestartIndex);
}

bool CDynamicGeometry::usesPrimitiveRestartIndex() const
{
    // Looks at the first index only, so startNewPrimitive has to be called before the first
    // primitive and not just between two.
    return !m_indices.isEmpty() && m_indices.first() == RestartIndex;
}

unsigned int CDynamicGeometry::indexAt(unsigned int position) const
{
    // A position past the end gives the same value as a stored restart mark; the caller cannot
    // tell them apart.
    return position < unsigned(m_indices.size()) ? m_indices.at(int(position)) : RestartIndex;
}

void CDynamicGeometry::applyGeometry()
{
    // In the other modes the call does nothing and the upload is left to the timer.
    if (m_uploadMode == TLV_Common::IMMEDIATE)
        _applyGeometry();
}

void CDynamicGeometry::updateGeometry()
{
    m_geometryState = GeometryUpdateRequested;
}

void CDynamicGeometry::onTimer()
{
    _applyGeometry();
}

void CDynamicGeometry::_applyGeometry()
{
    QCoreApplication* application = QCoreApplication::instance();
    // Off the application's thread the call ends without touching the flags, so a later one on the
    // right thread still finds the work. Without an application object the thread is not checked.
    if (application && QThread::currentThread() != application->thread())
        return;
    if (m_data.size() == m_appliedDataSize && !m_attributesModified)
        return;
    // Has to come first: elementsInData and the declarations below use the stride and offsets
    // stored here.
    calculateAttributeSizes();
    quint64 total = 0;
    for (const auto& slot : m_slots)
        total += slot.count;
    // One element in any slot is enough for an upload; only completely empty geometry is taken off
    // the renderer.
    if (total != 0) {
        initVertexAttributes();
        initIndexAttribute();
    } else {
        resetVertexAttributes();
        resetIndexAttribute();
    }
    m_attributesModified = false;
    m_indicesModified = false;
    // writeElement compares this size before it sends a single element to the buffer.
    m_appliedDataSize = m_data.size();
    m_geometryState = GeometryApplied;
}

void CDynamicGeometry::calculateAttributeSizes()
{
    m_byteStride = currentStride();
    for (int slot = 0; slot < SlotCount; ++slot)
        m_slots[slot].offset = currentOffset(Slot(slot));
}

void CDynamicGeometry::initVertexAttributes()
{
    for (int slot = 0; slot < SlotCount; ++slot) {
        const AttributeSlot& entry = m_slots[slot];
        Qt3DRender::QAttribute* attribute = entry.attribute;
        // Declares no more elements than the bytes can hold, even when the kinds were appended
        // unevenly.
        const unsigned int count = qMin(entry.count, elementsInData(Slot(slot)));
        if (count == 0) {
            // A declaration left from earlier content would make the renderer
            // read past the new buffer.
            detachAttribute(attribute);
            continue;
        }
        GeometrySupport::declare(attribute, slot, entry.offset, m_byteStride);
        attribute->setCount(count);
        attribute->setBuffer(m_buffer);
        addAttribute(attribute);
    }
    m_buffer->setData(m_data);
    // Comes after the loop, since only attributes already added to the geometry are considered.
    updateBoundsAttribute();
}

void CDynamicGeometry::updateBoundsAttribute()
{
    Qt3DRender::QAttribute* chosen = m_fallbackBounds;
    // The order is the preference: plain vertices first, then custom ones, and the fallback if
    // neither is attached and suitable.
    for (const Slot slot : {VertexSlot, CustomVertexSlot}) {
        Qt3DRender::QAttribute* attribute = m_slots[slot].attribute;
        if (attributes().contains(attribute) && GeometrySupport::suitsBounds(attribute)) {
            chosen = attribute;
            break;
        }
    }
    if (boundingVolumePositionAttribute() != chosen)
        setBoundingVolumePositionAttribute(chosen);
}

void CDynamicGeometry::initIndexAttribute()
{
    if (m_indices.isEmpty()) {
        // Earlier indices would draw primitives of vertices that are gone.
        resetIndexAttribute();
        return;
    }
    // This constructor copies the bytes, so m_indices may change afterwards without disturbing the
    // buffer.
    m_indexBuffer->setData(QByteArray(reinterpret_cast<const char*>(m_indices.constData()),
                                      m_indices.size() * int(sizeof(unsigned int))));
    m_indexAttribute->setAttributeType(Qt3DRender::QAttribute::IndexAttribute);
    m_indexAttribute->setVertexBaseType(Qt3DRender::QAttribute::UnsignedInt);
    m_indexAttribute->setByteOffset(0);
    // Zero tells Qt3D that the indices are tightly packed.
    m_indexAttribute->setByteStride(0);
    m_indexAttribute->setCount(unsigned(m_indices.size()));
    m_indexAttribute->setBuffer(m_indexBuffer);
    addAttribute(m_indexAttribute);
}

unsigned int CDynamicGeometry::elementsInData(Slot slot) const
{
    const qint64 end = qint64(m_slots[slot].offset) + m_slots[slot].byteSize;
    // A zero stride means no active kind, and would otherwise be divided by below.
    if (m_byteStride == 0 || m_data.size() < end)
        return 0;
    // Counts the elements that lie completely in the data. For 60 bytes, a stride of 24 and an
    // element at bytes 12 to 24, (60 - 24) / 24 + 1 gives 2; the third would end at 72.
    return unsigned((m_data.size() - end) / m_byteStride + 1);
}

void CDynamicGeometry::detachAttribute(Qt3DRender::QAttribute* attribute)
{
    if (attributes().contains(attribute))
        removeAttribute(attribute);
    attribute->setCount(0);
    attribute->setBuffer(nullptr);
}

void CDynamicGeometry::resetVertexAttributes()
{
    // The attributes let go of the buffer before it is emptied, so none still declares elements in
    // it.
    for (const auto& slot : m_slots)
        detachAttribute(slot.attribute);
    m_buffer->setData(QByteArray());
    // The attribute used for the bounds has just been detached, so this falls back to the
    // substitute.
    updateBoundsAttribute();
}

void CDynamicGeometry::resetIndexAttribute()
{
    detachAttribute(m_indexAttribute);
    m_indexBuffer->setData(QByteArray());
}

void CDynamicGeometry::setGeometryUploadMode(GeometryUploadMode mode)
{
    GeometrySupport::changeUploadMode(m_uploadTimer, m_uploadMode, mode, m_uploadInterval);
}

void CDynamicGeometry::setGeometryUploadInterval(int milliseconds)
{
    GeometrySupport::changeUploadInterval(m_uploadTimer, m_uploadMode, m_uploadInterval, milliseconds);
}

void CDynamicGeometry::checkGeometry()
{
    // The first active slot sets the count the others must match; 3 vertices with 2 normals fail.
    // A kind that was only reserved counts as 0. The data is not altered, only listed.
    int reference = -1;
    bool consistent = true;
    for (int slot = 0; slot < SlotCount; ++slot) {
        if (!m_attributeBuffers.testFlag(flagOf(Slot(slot))))
            continue;
        if (reference < 0)
            reference = slot;
        else if (m_slots[slot].count != m_slots[reference].count)
            consistent = false;
    }
    if (consistent)
        return;
    debugLine(QStringLiteral("-------------------------"));
    debugLine(QStringLiteral("%1 - checkGeometry failed.").arg(objectName()));
    showGeometryInfo();
}

void CDynamicGeometry::showGeometryInfo()
{
    try {
        showObjectInfo();
        showVertexInfo();
        showNormalInfo();
        showColorInfo();
        showTexCoordInfo();
        showCustomVertexInfo();
        showCustomDoubleValueInfo();
        showCustomUInt32ValueInfo();
        showIndexInfo();
        // An exception while listing is swallowed, so diagnostics cannot break the caller.
        debugLine(QString());
    } catch (...) {
    }
}

void CDynamicGeometry::showObjectInfo()
{
    debugLine(QStringLiteral("-------------------------"));
    debugLine(QStringLiteral("%1:").arg(objectName()));
    debugLine(QStringLiteral("-------------------------"));
    // Hexadecimal, padded with zeros to at least 8 digits.
    debugLine(QStringLiteral("this #%1").arg(quintptr(this), 8, 16, QLatin1Char('0')));
    debugLine(QString());
}

void CDynamicGeometry::showVertexInfo()
{
    // The elements are read through vertexAt, so the list shows the local data, which may be ahead
    // of the last upload. The listings below work the same way.
    listElements(QStringLiteral("%1 vertices:"), vertexCount(), m_maxListedElements,
                 [this](unsigned int i) { return CStringUtil::toString(vertexAt(i)); });
}

void CDynamicGeometry::showNormalInfo()
{
    listElements(QStringLiteral("%1 normals:"), normalCount(), m_maxListedElements,
                 [this](unsigned int i) { return CStringUtil::toString(normalAt(i)); });
}

void CDynamicGeometry::showColorInfo()
{
    listElements(QStringLiteral("%1 colors:"), colorCount(), m_maxListedElements,
                 [this](unsigned int i) { return CStringUtil::toString(colorAt(i)); });
}

void CDynamicGeometry::showTexCoordInfo()
{
    listElements(QStringLiteral("%1 texture coordinates:"), textureCoordCount(), m_maxListedElements,
                 [this](unsigned int i) { return CStringUtil::toString(textureCoordAt(i)); });
}

void CDynamicGeometry::showCustomVertexInfo()
{
    listElements(QStringLiteral("%1 custom vertices:"), customVertexCount(), m_maxListedElements,
                 [this](unsigned int i) { return CStringUtil::toString(customVertexAt(i)); });
}

void CDynamicGeometry::showCustomDoubleValueInfo()
{
    listElements(QStringLiteral("%1 double values:"), customDoubleValueCount(), m_maxListedElements,
                 [this](unsigned int i) { return CStringUtil::toString(customDoubleValueAt(i)); });
}

void CDynamicGeometry::showCustomUInt32ValueInfo()
{
    listElements(QStringLiteral("%1 uint32 values:"), customUInt32ValueCount(), m_maxListedElements,
                 [this](unsigned int i) { return QString::number(customUInt32ValueAt(i)); });
}

void CDynamicGeometry::showIndexInfo()
{
    // Reads m_indices directly, which is valid only for positions below the count passed here.
    listElements(QStringLiteral("%1 indices:"), unsigned(m_indices.size()), m_maxListedElements,
                 [this](unsigned int i) { return QString::number(m_indices.at(int(i))); });
}

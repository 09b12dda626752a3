#pragma once

#include "TLV_Common/graphics3d/GeometryUploadMode.h"

#include <Qt3DRender/QAttribute>
#include <Qt3DRender/QBuffer>
#include <Qt3DRender/QGeometry>

#include <QDebug>
#include <QString>
#include <QTimer>

#include <limits>

// Shared by the appendable geometries: the seven attributes they know, in their
// order inside one vertex or sample (the bit of each flag is its position
// here), and the pieces of their debug dumps.
namespace GeometrySupport {

constexpr int Count = 7;

// Largest byte array a QByteArray can hold, with room for its header.
constexpr qint64 MaxDataBytes = std::numeric_limits<int>::max() - 64;

struct Entry
{
    unsigned int byteSize;
    unsigned int vertexSize;
    Qt3DRender::QAttribute::VertexBaseType baseType;
};

constexpr Entry Entries[Count] = {
    {12, 3, Qt3DRender::QAttribute::Float},  // position
    {12, 3, Qt3DRender::QAttribute::Float},  // normal
    {16, 4, Qt3DRender::QAttribute::Float},  // colour
    {8, 2, Qt3DRender::QAttribute::Float},   // texture coordinate
    {16, 4, Qt3DRender::QAttribute::Float},  // custom vertex
    {8, 1, Qt3DRender::QAttribute::Double},  // custom double
    {4, 1, Qt3DRender::QAttribute::UnsignedInt}, // custom 32-bit value
};

inline QString name(int position)
{
    switch (position) {
    case 0: return Qt3DRender::QAttribute::defaultPositionAttributeName();
    case 1: return Qt3DRender::QAttribute::defaultNormalAttributeName();
    case 2: return Qt3DRender::QAttribute::defaultColorAttributeName();
    case 3: return Qt3DRender::QAttribute::defaultTextureCoordinateAttributeName();
    case 4: return QStringLiteral("customVertex");
    case 5: return QStringLiteral("customDoubleValue");
    default: return QStringLiteral("customUInt32Value");
    }
}

// Gives 'attribute' the type, name, base type and vertex size of 'position'
// and the layout of one vertex.
inline void declare(Qt3DRender::QAttribute* attribute, int position, unsigned int offset, unsigned int stride)
{
    attribute->setAttributeType(Qt3DRender::QAttribute::VertexAttribute);
    attribute->setName(name(position));
    attribute->setVertexBaseType(Entries[position].baseType);
    attribute->setVertexSize(Entries[position].vertexSize);
    attribute->setByteOffset(offset);
    attribute->setByteStride(stride);
}

// Qt 3D computes every drawn geometry's bounding volume from three floats per
// vertex and warns about each geometry it cannot: one with no positions (empty,
// not uploaded yet, or values of other kinds only). Such a geometry gets this
// attribute of its own, never drawn: two far corners, so that it is never
// culled for want of a volume. It bears the default position name, so that Qt
// 3D takes it instead of looking among the drawn attributes.
inline Qt3DRender::QAttribute* makeFallbackBounds(Qt3DRender::QGeometry* geometry)
{
    constexpr float Far = 1.0e7f;
    const float corners[] = {-Far, -Far, -Far, Far, Far, Far};
    auto* buffer = new Qt3DRender::QBuffer(geometry);
    buffer->setData(QByteArray(reinterpret_cast<const char*>(corners), int(sizeof corners)));
    auto* attribute = new Qt3DRender::QAttribute(geometry);
    attribute->setAttributeType(Qt3DRender::QAttribute::VertexAttribute);
    attribute->setName(Qt3DRender::QAttribute::defaultPositionAttributeName());
    attribute->setVertexBaseType(Qt3DRender::QAttribute::Float);
    attribute->setVertexSize(3);
    attribute->setByteOffset(0);
    attribute->setByteStride(3 * sizeof(float));
    attribute->setCount(2);
    attribute->setBuffer(buffer);
    return attribute;
}

// Whether Qt 3D can compute a bounding volume from the attribute.
inline bool suitsBounds(const Qt3DRender::QAttribute* attribute)
{
    return attribute && attribute->buffer() && attribute->count() > 0 &&
           attribute->vertexBaseType() == Qt3DRender::QAttribute::Float && attribute->vertexSize() >= 3;
}

inline void debugLine(const QString& line)
{
    qDebug().noquote() << line;
}

// A header with the count, then one line per element up to 'most'.
template <typename Read>
void listElements(const QString& header, unsigned int count, unsigned int most, Read read)
{
    debugLine(header.arg(count));
    const unsigned int listed = qMin(count, most);
    for (unsigned int position = 0; position < listed; ++position)
        debugLine(QStringLiteral("   ") + read(position));
}

// The upload timer runs exactly while the mode is INTERVAL.
inline void changeUploadMode(QTimer& timer, TLV_Common::GeometryUploadMode& current,
                             TLV_Common::GeometryUploadMode mode, int interval)
{
    if (mode == current)
        return;
    if (current == TLV_Common::INTERVAL)
        timer.stop();
    current = mode;
    if (mode == TLV_Common::INTERVAL) {
        timer.setSingleShot(false);
        timer.setInterval(interval);
        timer.start();
    }
}

inline void changeUploadInterval(QTimer& timer, TLV_Common::GeometryUploadMode mode, int& current, int interval)
{
    if (interval == current)
        return;
    current = interval;
    if (mode == TLV_Common::INTERVAL)
        timer.setInterval(interval);
}

} // namespace GeometrySupport

/*
 * Decodes topology packets into custom vertices and tracks the lowest and highest finite z along
 * the way. Points are collected first and appended under the geometry lock in one go;
 * boundsChanged() follows at most once per packet, after the lock is released.
 */
#include "TLV_CAL/signalstreams/TssQmdTopologyData.h"

#include <QVector4D>
#include <QVector>

#include <cmath>

namespace TLV_CAL {

CTssQmdTopologyData::CTssQmdTopologyData(Qt3DCore::QNode* parent, CAbstractSystemController* controller,
                                         const QString& channelName, unsigned int channelId)
    : CTssAbstractData(parent, controller, channelName, channelId)
{
    setObjectName(QStringLiteral("QmdTopology geometry"));
    setUpRing(CustomVertex, MaxSamples);
}

float CTssQmdTopologyData::zRange() const
{
    return std::fabs(m_zMax - m_zMin);
}

int CTssQmdTopologyData::standardizedFilterSize(int size)
{
    // Integer division rounds an even size down to the odd one below, as 6 -> 2 * 2 + 1 = 5;
    // truncation toward zero turns 0 into 1.
    return ((size - 1) / 2) * 2 + 1;
}

void CTssQmdTopologyData::setFilterSize(int size)
{
    m_filterSize = standardizedFilterSize(size);
}

void CTssQmdTopologyData::resetGeometry()
{
    resetRing();
}

void CTssQmdTopologyData::appendFromBuffer(const char* data, int size, bool)
{
    if (!data || size <= 0)
        return;
    try {
        const int records = size / RecordSize;
        QVector<QVector4D> points;
        points.reserve(records);
        // The bounds start again with the first finite z after a reset.
        bool first = customVertexCount() == 0;
        int changes = 0;
        for (int i = 0; i < records; ++i) {
            const char* record = data + i * RecordSize;
            const float x = readFloat(record + 8);
            const float y = readFloat(record + 12);
            const float z = readFloat(record + 16);
            // One NaN coordinate replaces the whole point, and w = -1 tells it from a real one.
            // Infinite coordinates are stored unchanged.
            if (std::isnan(x) || std::isnan(y) || std::isnan(z))
                points.append(QVector4D(0.0f, 0.0f, -100.0f, -1.0f));
            else
                points.append(QVector4D(x, y, z, 1.0f));
            // Non-finite heights stay out of the bounds, while a finite z counts even if x or y is
            // NaN.
            if (!std::isfinite(z))
                continue;
            // Starting afresh, heights 2, 5 and 1 give the bounds 1 to 5 and three changes, but a
            // single signal.
            if (first) {
                m_zMin = m_zMax = z;
                first = false;
                ++changes;
            } else if (z > m_zMax) {
                m_zMax = z;
                ++changes;
            } else if (z < m_zMin) {
                m_zMin = z;
                ++changes;
            }
        }
        {
            QWriteLocker locker(getGeometryLock());
            appendCustomVertices(points);
        }
        // After the lock: a receiver may read the ring at once.
        if (changes > 0)
            emit boundsChanged();
    } catch (...) {
        reportDecodingException(QStringLiteral("CTssQmdTopologyData::appendFromBuffer()"));
    }
}

} // namespace TLV_CAL

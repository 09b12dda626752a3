/*
 * Decodes a cartesian channel's payload into points and appends them to the ring buffer in one go,
 * under the geometry's write lock.
 */
#include "TLV_CAL/signalstreams/TssCartesianSampleData.h"

#include <QVector3D>
#include <QVector>

#include <cmath>

namespace TLV_CAL {

CTssCartesianSampleData::CTssCartesianSampleData(Qt3DCore::QNode* parent, CAbstractSystemController* controller,
                                                 const QString& channelName, unsigned int channelId)
    : CTssAbstractData(parent, controller, channelName, channelId)
{
    setUpRing(Vertex, MaxSamples);
}

void CTssCartesianSampleData::appendFromBuffer(const char* data, int size, bool)
{
    if (!data || size <= 0)
        return;
    try {
        // Integer division keeps whole records only: 30 bytes give 2 records, and the last 6 bytes
        // are not read.
        const int records = size / RecordSize;
        QVector<QVector3D> points;
        points.reserve(records);
        for (int i = 0; i < records; ++i) {
            const char* record = data + i * RecordSize;
            const float x = readFloat(record);
            const float y = readFloat(record + 4);
            const float z = readFloat(record + 8);
            // One bad coordinate replaces the whole point, so the vertex count still matches the
            // record count.
            if (std::isnan(x) || std::isnan(y) || std::isnan(z))
                points.append(QVector3D(0.0f, 0.0f, -100.0f));
            else
                points.append(QVector3D(x, y, z));
        }
        countReceivedSamples(quint64(records));
        // The lock is taken only after decoding, so readers of the geometry wait just for the
        // append.
        QWriteLocker locker(getGeometryLock());
        appendVertices(points);
    } catch (...) {
        reportDecodingException(QStringLiteral("CTssCartesianSampleData::appendFromBuffer() for channel %1")
                                    .arg(getPrinterFriendlyChannelName()));
    }
}

} // namespace TLV_CAL

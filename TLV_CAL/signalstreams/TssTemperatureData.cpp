/*
 * Decodes packets of big-endian floats into the ring of double values, holding the geometry lock
 * for the whole packet. The records carry no time of their own, so a value is identified by its
 * position in the ring.
 */
#include "TLV_CAL/signalstreams/TssTemperatureData.h"

namespace TLV_CAL {

CTssTemperatureData::CTssTemperatureData(Qt3DCore::QNode* parent, CAbstractSystemController* controller,
                                         const QString& channelName, unsigned int channelId)
    : CTssAbstractData(parent, controller, channelName, channelId)
{
    setUpRing(CustomDoubleValue, MaxSamples);
}

void CTssTemperatureData::appendFromBuffer(const char* data, int size, bool)
{
    if (!data || size <= 0)
        return;
    try {
        // An incomplete trailing value is dropped: 10 bytes give 2 values.
        const int records = size / RecordSize;
        QWriteLocker locker(getGeometryLock());
        for (int i = 0; i < records; ++i)
            appendCustomDoubleValue(double(readFloat(data + i * RecordSize)));
    } catch (...) {
        reportDecodingException(QStringLiteral("CTssTemperatureData::appendFromBuffer()"));
    }
}

} // namespace TLV_CAL

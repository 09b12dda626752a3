/*
 * Decodes big-endian digital packets into two parallel ring columns, time and value, appended once
 * per record so that one index addresses both halves of a sample. A null or empty packet changes
 * nothing.
 */
#include "TLV_CAL/signalstreams/TssDigitial16bitData.h"

#include <QtEndian>

namespace TLV_CAL {

CTssDigitial16bitData::CTssDigitial16bitData(Qt3DCore::QNode* parent, CAbstractSystemController* controller,
                                             const QString& channelName, unsigned int channelId)
    : CTssAbstractData(parent, controller, channelName, channelId)
{
    setUpRing(CustomDoubleValue | CustomUInt32Value, MaxSamples);
}

void CTssDigitial16bitData::appendFromBuffer(const char* data, int size, bool)
{
    if (!data || size <= 0)
        return;
    try {
        // Integer division drops an incomplete trailing record: 25 bytes give 2 records and 5
        // ignored bytes.
        const int records = size / RecordSize;
        QWriteLocker locker(getGeometryLock());
        for (int i = 0; i < records; ++i) {
            const char* record = data + i * RecordSize;
            appendCustomDoubleValue(timeStampValue(qFromBigEndian<quint64>(record)));
            appendCustomUInt32Value(qFromBigEndian<quint16>(record + 8));
        }
    } catch (...) {
        reportDecodingException(QStringLiteral("CTssDigitial16bitData::appendFromBuffer()"));
    }
}

} // namespace TLV_CAL

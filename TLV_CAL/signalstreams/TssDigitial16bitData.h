#pragma once

#include "TLV_CAL/signalstreams/TssAbstractData.h"

namespace TLV_CAL {

// A channel of type "digital16bit": 10-byte big-endian records of a time
// stamp (unsigned 64-bit ticks of 1/32 ns) and a 16-bit value, stored as the
// time in seconds (custom double) and the value (custom unsigned 32-bit).
class TLV_CAL_EXPORT CTssDigitial16bitData : public CTssAbstractData
{
    Q_OBJECT

public:
    static constexpr int RecordSize = 10;
    static constexpr unsigned int MaxSamples = 24000000;

    CTssDigitial16bitData(Qt3DCore::QNode* parent, CAbstractSystemController* controller, const QString& channelName,
                          unsigned int channelId);

protected:
    void appendFromBuffer(const char* data, int size, bool lastBlock) override;
};

} // namespace TLV_CAL

#pragma once

#include "TLV_CAL/signalstreams/TssAbstractData.h"

namespace TLV_CAL {

// A channel of type "degreeCelsius": 4-byte records of one big-endian single
// float, stored as custom double values.
class TLV_CAL_EXPORT CTssTemperatureData : public CTssAbstractData
{
    Q_OBJECT

public:
    static constexpr int RecordSize = 4;
    static constexpr unsigned int MaxSamples = 24000000;

    Q_INVOKABLE CTssTemperatureData(Qt3DCore::QNode* parent, CAbstractSystemController* controller,
                                    const QString& channelName, unsigned int channelId);

protected:
    void appendFromBuffer(const char* data, int size, bool lastBlock) override;
};

} // namespace TLV_CAL

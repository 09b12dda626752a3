#pragma once

#include "TLV_CAL/signalstreams/TssAbstractData.h"

namespace TLV_CAL {

// A channel of type "mmCartesianSample": 12-byte records of three big-endian
// single floats (x, y, z in millimetres), stored as vertices. A record with a
// coordinate that is not a number is stored as (0, 0, -100).
class TLV_CAL_EXPORT CTssCartesianSampleData : public CTssAbstractData
{
    Q_OBJECT

public:
    static constexpr int RecordSize = 12;
    static constexpr unsigned int MaxSamples = 7200000;

    CTssCartesianSampleData(Qt3DCore::QNode* parent, CAbstractSystemController* controller,
                            const QString& channelName, unsigned int channelId);

protected:
    void appendFromBuffer(const char* data, int size, bool lastBlock) override;
};

} // namespace TLV_CAL

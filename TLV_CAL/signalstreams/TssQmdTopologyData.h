#pragma once

#include "TLV_CAL/signalstreams/TssAbstractData.h"

namespace TLV_CAL {

// A channel of type "qmdPayload": 26-byte records of which x, y and z (big-
// endian single floats at bytes 8, 12 and 16) are read, stored as custom
// vertices (x, y, z, 1), or (0, 0, -100, -1) when a coordinate is not a
// number. Keeps the bounds of the finite z values since the first packet.
class TLV_CAL_EXPORT CTssQmdTopologyData : public CTssAbstractData
{
    Q_OBJECT

public:
    static constexpr int RecordSize = 26;
    static constexpr unsigned int MaxSamples = 7200000;

    CTssQmdTopologyData(Qt3DCore::QNode* parent, CAbstractSystemController* controller, const QString& channelName,
                        unsigned int channelId);

    float zMin() const { return m_zMin; }
    float zMax() const { return m_zMax; }
    float zRange() const;

    int filterSize() const { return m_filterSize; }
    void setFilterSize(int size);
    // The odd size a filter of n samples takes: 4 -> 3, 5 -> 5, 0 -> 1.
    static int standardizedFilterSize(int size);

    // The ring alone: the bounds stay.
    void resetGeometry() override;

signals:
    void boundsChanged();

protected:
    void appendFromBuffer(const char* data, int size, bool lastBlock) override;

private:
    int m_filterSize = 1;
    float m_zMin = 0.0f;
    float m_zMax = 0.0f;
};

} // namespace TLV_CAL

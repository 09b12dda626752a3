#pragma once

#include "TLV_CAL/TLV_CALGlobal.h"
#include "TLV_Common/graphics3d/RingBufferGeometry.h"

#include <QByteArray>
#include <QPointer>
#include <QString>

namespace TLV_CAL {

class CAbstractSystemController;
class CTssPacketInfo;

// The sample store of one signal-stream channel, at once a ring-buffer
// geometry that the 3D display draws directly. Adds the channel's identity,
// the reference-counted data connection and the stream's time stamps; the
// subclasses decode their channel type's payload records.
class TLV_CAL_EXPORT CTssAbstractData : public CRingBufferGeometry
{
    Q_OBJECT

public:
    static constexpr int NoConnection = 2147483647;
    static constexpr quint64 TicksPerSecond = 32000000000ull;

    CTssAbstractData(Qt3DCore::QNode* parent, CAbstractSystemController* controller, const QString& channelName,
                     unsigned int channelId);
    ~CTssAbstractData() override;

    // Null once the controller is gone.
    CAbstractSystemController* controller() const;
    QString channelName() const { return m_channelName; }
    unsigned int channelId() const { return m_channelId; }
    int connectionId() const { return m_connectionId; }
    int requestCount() const { return m_requestCount; }
    int hasIntTimeStamp() const { return m_hasIntTimeStamp; }
    int samplesPerSec() const { return m_samplesPerSec; }
    quint64 startTimeStampInt() const { return m_startTimeStampInt; }
    quint64 endTimeStampInt() const { return m_endTimeStampInt; }
    double startTimeStamp() const { return m_startTimeStamp; }
    double endTimeStamp() const { return m_endTimeStamp; }
    quint64 receivedSampleCount() const { return m_receivedSampleCount; }

    // Ticks of 1/32 ns in seconds.
    static double timeStampValue(quint64 ticks);
    double startTimeStampValue() const { return timeStampValue(m_startTimeStampInt); }
    double endTimeStampValue() const { return timeStampValue(m_endTimeStampInt); }
    // The channel name with every "_" shown as a blank.
    QString getPrinterFriendlyChannelName() const;

    // The first request opens the data connection, later ones share it; the
    // abort of the last request closes it. A request the controller refuses
    // gives its count back, so the next one tries again.
    virtual void requestData();
    virtual void abortData();
    // A block of the channel's connection, its payload in big-endian records.
    virtual void appendTssDataPacket(const CTssPacketInfo& tssPacketInfo, const QByteArray& tssData);
    void resetGeometry() override;

signals:
    void dataHasBeenReset();
    void dataHasChanged();

protected:
    // Decodes the whole records of a payload; a partial last record is left.
    virtual void appendFromBuffer(const char* data, int size, bool lastBlock);
    // The ring's reset alone, without the received-sample count.
    void resetRing() { CRingBufferGeometry::resetGeometry(); }
    // The ring's settings every data object shares: interval uploads every 200 ms.
    void setUpRing(AttributeTypes attributes, unsigned int maxSamples);
    void countReceivedSamples(quint64 count) { m_receivedSampleCount += count; }
    void reportDecodingException(const QString& place);

    static float readFloat(const char* bytes);

private:
    QPointer<CAbstractSystemController> m_controller;
    QString m_channelName;
    unsigned int m_channelId = 0;
    int m_connectionId = NoConnection;
    int m_requestCount = 0;
    int m_hasIntTimeStamp = 0;
    quint64 m_startTimeStampInt = 0;
    quint64 m_endTimeStampInt = 0;
    double m_startTimeStamp = 0.0;
    double m_endTimeStamp = 0.0;
    int m_samplesPerSec = 1000;
    quint64 m_receivedSampleCount = 0;
};

} // namespace TLV_CAL

/*
 * Keeps one channel's connection to the controller and feeds its packets into the ring buffer.
 * Requests are counted, so several users share one connection, and each request needs its own
 * abort. Incoming blocks go through appendTssDataPacket, which resets the store at the first
 * block, lets the subclass decode the payload in appendFromBuffer, applies the geometry and then
 * signals the change.
 */
#include "TLV_CAL/signalstreams/TssAbstractData.h"

#include "TLV_CAL/controllers/AbstractSystemController.h"
#include "TLV_CAL/messages/CALMessageHandler.h"
#include "TLV_CAL/messages/CALMessageIds.h"
#include "TLV_CAL/signalstreams/TssPacketInfo.h"

#include <QtEndian>

#include <cstring>

namespace TLV_CAL {

CTssAbstractData::CTssAbstractData(Qt3DCore::QNode* parent, CAbstractSystemController* controller,
                                   const QString& channelName, unsigned int channelId)
    : CRingBufferGeometry(parent)
    , m_controller(controller)
    , m_channelName(channelName)
    , m_channelId(channelId)
{
    setObjectName(QStringLiteral("geometry of %1:").arg(channelName));
    setStartSampleCount(1u << 20);
}

CTssAbstractData::~CTssAbstractData() = default;

CAbstractSystemController* CTssAbstractData::controller() const
{
    return m_controller.data();
}

void CTssAbstractData::setUpRing(AttributeTypes attributes, unsigned int maxSamples)
{
    setMaxSampleCount(maxSamples);
    setUsedAttributeTypes(attributes);
    setGeometryUploadMode(TLV_Common::INTERVAL);
    setGeometryUploadInterval(200);
}

double CTssAbstractData::timeStampValue(quint64 ticks)
{
    // One tick is 0.03125 ns, so 32000000000 ticks give 1.0 s.
    return double(ticks) * 0.03125 * 1e-9;
}

QString CTssAbstractData::getPrinterFriendlyChannelName() const
{
    QString name = m_channelName;
    return name.replace(QLatin1Char('_'), QLatin1Char(' '));
}

void CTssAbstractData::requestData()
{
    CAbstractSystemController* controller = m_controller;
    if (!controller || !controller->hasTssChannel(m_channelName))
        return;
    // Only the step from 0 to 1 opens a connection. After three requests the count is 3, and the
    // third abort closes it.
    if (++m_requestCount != 1)
        return;
    m_connectionId = controller->requestTssDataConnection(m_channelName, QString());
    if (m_connectionId != NoConnection)
        return;
    m_requestCount = 0;
    CCALMessageHandler::instance()->appendMessage(
        CAL_OperationFailed, controller, QStringLiteral("CTssAbstractData::requestData()"),
        QStringLiteral("OPERATION"), QStringLiteral("requestTssData"), QStringLiteral("CAUSE"),
        QStringLiteral("New TSS data connection not possible while another TSS data connection is running."),
        QStringLiteral("REMEDY"),
        QStringLiteral("Wait until currently running TSS data connection has finished or abort it and try again."));
}

void CTssAbstractData::abortData()
{
    CAbstractSystemController* controller = m_controller;
    if (!controller || m_connectionId == NoConnection || m_requestCount <= 0)
        return;
    // Other users still need the stream, so the connection stays open until the count reaches 0.
    if (--m_requestCount > 0)
        return;
    controller->cancelTssDataConnection(m_connectionId);
    m_connectionId = NoConnection;
}

void CTssAbstractData::appendTssDataPacket(const CTssPacketInfo& tssPacketInfo, const QByteArray& tssData)
{
    if (!m_controller)
        return;
    // Block 1 starts a new stream, so the samples of the previous one are dropped first. The reset
    // signal goes out before the start stamps are taken over: a directly connected slot still
    // reads the old ones.
    if (tssPacketInfo.blockNumber == 1) {
        resetGeometry();
        applyGeometry();
        emit dataHasBeenReset();
        m_hasIntTimeStamp = tssPacketInfo.hasIntegerTimeStamps;
        m_startTimeStampInt = tssPacketInfo.startTimeStampInt;
        m_startTimeStamp = tssPacketInfo.startTimeStamp;
        m_samplesPerSec = tssPacketInfo.samplesPerSec;
    }
    m_endTimeStampInt = tssPacketInfo.endTimeStampInt;
    m_endTimeStamp = tssPacketInfo.endTimeStamp;
    // A block without payload still moves the end stamps and is signalled as a change.
    if (!tssData.isEmpty()) {
        setInitialGeometrySize();
        appendFromBuffer(tssData.constData(), tssData.size(), tssPacketInfo.totalBlockCount > 0);
    }
    applyGeometry();
    emit dataHasChanged();
}

void CTssAbstractData::resetGeometry()
{
    CRingBufferGeometry::resetGeometry();
    m_receivedSampleCount = 0;
}

void CTssAbstractData::appendFromBuffer(const char*, int, bool)
{
}

void CTssAbstractData::reportDecodingException(const QString& place)
{
    CCALMessageHandler::instance()->appendException(this, place);
}

float CTssAbstractData::readFloat(const char* bytes)
{
    // The bits are converted as an integer and then copied, which avoids an aliasing cast: bytes
    // 3F 80 00 00 give 1.0.
    const quint32 bits = qFromBigEndian<quint32>(bytes);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

} // namespace TLV_CAL

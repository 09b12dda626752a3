#pragma once

#include "TLV_CAL/TLV_CALGlobal.h"
#include "TLV_CAL/controllers/SystemControllerTypes.h"
#include "TLV_CAL/signalstreams/TssDataHandler.h"
#include "TLV_Common/helpers/ThreadSafeCounter.h"

#include <QByteArray>
#include <QMap>
#include <QMetaType>
#include <QObject>
#include <QPointer>
#include <QStringList>

namespace TLV_CAL {

class CAbstractSystemController;
class CTssAbstractData;
class CTssPacketInfo;

enum DataManagerOperatingState
{
    Operating = 0,
    NotOperating = 1
};

// The signal-stream data of one controller: its channels sorted by type,
// one data object per registered channel (kept for the manager's whole life,
// never deleted by it), requests and aborts of their data, and the routing of
// every packet, its byte order restored on the data handler's thread, to the
// data objects of its connection. Lives on the thread of its controller.
class TLV_CAL_EXPORT CTssDataManager : public QObject
{
    Q_OBJECT

public:
    // The controller is the parent when the parent is a system controller.
    explicit CTssDataManager(QObject* parent);
    ~CTssDataManager() override;

    CAbstractSystemController* controller() const { return m_controller; }

    // The channel's id (1, 2, ... in order of registration); 0 when the name
    // is neither a listed channel nor a valid combination "first.axis@base".
    unsigned int registerChannel(const QString& channelName);
    unsigned int channelId(const QString& channelName) const;
    CTssAbstractData* getGeometry(unsigned int channelId) const;
    void requestDataForChannel(unsigned int channelId);
    void abortDataForChannel(unsigned int channelId);
    // Closes the data connection of every channel whatever its request count.
    void abortDataForAllChannels();

    QStringList getCartesianSampleChannels() const { return m_cartesianSampleChannels; }
    QStringList getDigital16bitChannels() const { return m_digital16bitChannels; }
    QStringList getTemperatureChannels() const { return m_temperatureChannels; }
    QStringList getQmdPayloadChannels() const { return m_qmdPayloadChannels; }

    bool isValidCombinationChannelName(const QString& channelName) const;
    // The data-object class of a combination channel, or null.
    const QMetaObject* getObjectForCombinationChannelName(const QString& channelName) const;

    DataManagerOperatingState operationState() const { return m_operatingState; }

signals:
    void operatingStateChanged(TLV_CAL::DataManagerOperatingState newState);
    void channelsChanged(QStringList addedChannels, QStringList removedChannels);

public slots:
    void process_systemControllerConnectionStateChanged(TLV_CAL::CAbstractSystemController* sender,
                                                        TLV_CAL::SystemControllerConnectionState newState,
                                                        TLV_CAL::SystemControllerConnectionState oldState);
    void process_tssChannelsChanged(TLV_CAL::CAbstractSystemController* sender);
    void process_newTssDataReceived(TLV_CAL::CAbstractSystemController* sender,
                                    const TLV_CAL::CTssPacketInfo& tssPacketInfo, const QByteArray& tssData);
    void process_newPacketPreprocessed();

protected:
    void buildChannelInfo();
    void destroyChannelInfo();
    void createControllerConnections();
    void destroyControllerConnections();
    void setOperationState(DataManagerOperatingState state);

private:
    QStringList allChannels() const;
    unsigned int addDataObject(CTssAbstractData* data, const QString& channelName, unsigned int id);

    const QString m_cartesianSampleType = QStringLiteral("mmCartesianSample");
    const QString m_digital16bitType = QStringLiteral("digital16bit");
    const QString m_temperatureType = QStringLiteral("degreeCelsius");
    const QString m_qmdPayloadType = QStringLiteral("qmdPayload");

    CAbstractSystemController* m_controller = nullptr;
    DataManagerOperatingState m_operatingState = NotOperating;
    QStringList m_cartesianSampleChannels;
    QStringList m_digital16bitChannels;
    QStringList m_temperatureChannels;
    QStringList m_qmdPayloadChannels;
    TLV_Common::CThreadSafeCounter m_channelIdCounter{0, TLV_Common::CThreadSafeCounter::LocalCounter};
    QMap<QString, unsigned int> m_channelIds;
    QMap<unsigned int, CTssAbstractData*> m_dataObjects;
    CTssPacketQueue* m_inputQueue = nullptr;
    CTssPacketQueue* m_outputQueue = nullptr;
    CTssDataHandler* m_dataHandler = nullptr;
};

} // namespace TLV_CAL

Q_DECLARE_METATYPE(TLV_CAL::DataManagerOperatingState)

#pragma once

#include "TLV_CAL/callbacks/BlockingHandOver.h"
#include "TLV_CAL/callbacks/GenericCallbackHandler.h"
#include "TLV_CAL/signalstreams/TssPacketInfo.h"
#include "TLV_Kovlink/api/Kovlink.h"

#include <QByteArray>
#include <QString>

#include <memory>

namespace TLV_CAL {

class CTssDistributor;

// Carries the node, device, signal-stream and system-message callbacks.
//
// The node-structure families (creation batches, creation, deletion batches,
// deletion, will-be-deleted, move, rename) are delivered through a blocking
// hand-over: the signal is emitted on this object's thread and Kovlink's
// thread waits until every receiver has run, so a mirror follows each
// structural change before the next is reported. Receivers connect to them
// directly. The other families are emitted on Kovlink's thread; receivers on
// other threads connect queued. Signal-stream data goes through the
// distributor's thread and is emitted here, on this object's thread, as
// tssNewDataReceived.
class TLV_CAL_EXPORT CNodeNotificationsHandler : public CGenericCallbackHandler
{
    Q_OBJECT

public:
    explicit CNodeNotificationsHandler(QObject* parent = nullptr);
    // Ends every pending hand-over, then stops and joins the distributor.
    ~CNodeNotificationsHandler() override;

    CBlockingHandOver& handOver() { return m_handOver; }
    CTssDistributor& distributor() { return *m_distributor; }

    void processStartOfNodeCreated(HController controllerHandle, void* userpointer);
    void processEndOfNodeCreated(HController controllerHandle, void* userpointer);
    void processNodeCreated(HController controllerHandle, const char* nodeName);
    void processStartOfNodeDeleted(HController controllerHandle, void* userpointer);
    void processEndOfNodeDeleted(HController controllerHandle, void* userpointer);
    void processNodeDeleted(HController controllerHandle, HNodeObject nodeHandle);
    void processNodeWillBeDeleted(HController controllerHandle, HNodeObject nodeHandle);
    void processNodeMoved(HController controllerHandle, HNodeObject nodeHandle, HNodeObject formerParent,
                          HNodeObject newParent, int formerIndex, int newIndex);
    void processNodeNameChanged(HController controllerHandle, HNodeObject nodeHandle);
    void processNodeModified(HController controllerHandle, HNodeObject nodeHandle, void* userpointer, int reserved);
    void processNodeValueChanged(HController controllerHandle, HNodeObject nodeHandle);
    void processTssChannelsChanged(HController controllerHandle);
    void processTssNewDataFromCallback(HController controllerHandle, const TLV_TSS_DATA* data, void* userpointer);
    void processDeviceCreated(HController controllerHandle, HDevice deviceHandle, void* userpointer);
    void processDeviceDeleted(HController controllerHandle, HDevice deviceHandle, void* userpointer);
    void processDeviceStateChanged(HController controllerHandle, HDevice deviceHandle, int oldState, int newState,
                                   void* userpointer);
    void processDeviceErrorStateChanged(HController controllerHandle, HDevice deviceHandle, int oldState,
                                        int newState, void* userpointer);
    void processDeviceParamStateChanged(HController controllerHandle, HDevice deviceHandle, int oldState,
                                        int newState, void* userpointer);
    void processDevicePowerStateChanged(HController controllerHandle, HDevice deviceHandle, int oldState,
                                        int newState, void* userpointer);
    // Fetches the message's XML while Kovlink still holds it (it does only
    // during the call) and emits it with the controller handle it names.
    void processSystemMessage(int messageHandle, void* userpointer);

    // The value of the first "ControllerHandle" attribute (any case) of a
    // system message's XML; 0 when there is none or it is no number.
    static HController controllerHandleOfSystemMessage(const QString& xml);

signals:
    void startOfNodeCreated(HController controllerHandle, void* userpointer);
    void endOfNodeCreated(HController controllerHandle, void* userpointer);
    void nodeCreated(HController controllerHandle, QString nodeName);
    void startOfNodeDeleted(HController controllerHandle, void* userpointer);
    void endOfNodeDeleted(HController controllerHandle, void* userpointer);
    void nodeDeleted(HController controllerHandle, HNodeObject nodeHandle);
    void nodeWillBeDeleted(HController controllerHandle, HNodeObject nodeHandle);
    void nodeMoved(HController controllerHandle, HNodeObject nodeHandle, HNodeObject formerParent,
                   HNodeObject newParent, int formerIndex, int newIndex);
    void nodeNameChanged(HController controllerHandle, HNodeObject nodeHandle);
    void nodeModified(HController controllerHandle, HNodeObject nodeHandle, void* userpointer, int reserved);
    void nodeValueChanged(HController controllerHandle, HNodeObject nodeHandle);
    void tssNewDataReceived(HController controllerHandle, TLV_CAL::CTssPacketInfo tssPacketInfo, QByteArray tssData);
    void tssChannelsChanged(HController controllerHandle);
    void deviceCreated(HController controllerHandle, HDevice deviceHandle, void* userpointer);
    void deviceDeleted(HController controllerHandle, HDevice deviceHandle, void* userpointer);
    void deviceStateChanged(HController controllerHandle, HController deviceHandle,
                            TLV_DEVICE_ACTIVATION_STATE oldState, TLV_DEVICE_ACTIVATION_STATE newState,
                            void* userpointer);
    void deviceErrorStateChanged(HController controllerHandle, HController deviceHandle,
                                 TLV_DEVICE_ERROR_STATE oldState, TLV_DEVICE_ERROR_STATE newState, void* userpointer);
    void deviceParamStateChanged(HController controllerHandle, HController deviceHandle,
                                 TLV_DEVICE_PARAM_STATE oldState, TLV_DEVICE_PARAM_STATE newState, void* userpointer);
    void devicePowerStateChanged(HController controllerHandle, HController deviceHandle,
                                 TLV_DEVICE_POWER_STATE oldState, TLV_DEVICE_POWER_STATE newState, void* userpointer);
    void newSystemMessage(HController controllerHandle, QString xmlMessageData);

public slots:
    void processTssNewDataFromTssDistributor(HController controllerHandle, TLV_TSS_DATA* pTssData);

private:
    // Emits through the blocking hand-over; reports an exception under `method`.
    template <class Emit>
    void deliverBlocking(HController controllerHandle, const char* method, Emit emitSignal);
    template <class Emit>
    void emitCaught(const char* method, Emit emitSignal);
    void reportException(const char* method);

    CBlockingHandOver m_handOver;
    std::unique_ptr<CTssDistributor> m_distributor;
};

} // namespace TLV_CAL

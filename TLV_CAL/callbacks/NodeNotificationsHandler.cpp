#include "TLV_CAL/callbacks/NodeNotificationsHandler.h"

#include "TLV_CAL/messages/CALMessageHandler.h"
#include "TLV_CAL/signalstreams/TssDistributor.h"

#include <QtDebug>

#include <vector>

namespace TLV_CAL {

CNodeNotificationsHandler::CNodeNotificationsHandler(QObject* parent)
    : CGenericCallbackHandler(parent)
    , m_distributor(std::make_unique<CTssDistributor>(this, m_handOver))
{
    // The distributor emits on this object's thread (inside the hand-over).
    connect(m_distributor.get(), &CTssDistributor::newTssData, this,
            &CNodeNotificationsHandler::processTssNewDataFromTssDistributor, Qt::DirectConnection);
    m_distributor->start(QThread::InheritPriority);
}

CNodeNotificationsHandler::~CNodeNotificationsHandler()
{
    // Never wait for a hand-over that waits for this thread.
    m_handOver.shutDown();
    m_distributor->requestStop();
    m_distributor->wait();
    m_distributor.reset();
}

void CNodeNotificationsHandler::reportException(const char* method)
{
    CCALMessageHandler::instance()->appendException(
        this, QStringLiteral("TLV_CAL::CNodeNotificationsHandler::%1()").arg(QLatin1String(method)));
}

template <class Emit>
void CNodeNotificationsHandler::deliverBlocking(HController controllerHandle, const char* method, Emit emitSignal)
{
    try {
        m_handOver.deliver(controllerHandle, this, [&]() {
            try {
                emitSignal();
            } catch (...) {
                reportException(method);
            }
        });
    } catch (...) {
        reportException(method);
    }
}

template <class Emit>
void CNodeNotificationsHandler::emitCaught(const char* method, Emit emitSignal)
{
    try {
        emitSignal();
    } catch (...) {
        reportException(method);
    }
}

void CNodeNotificationsHandler::processStartOfNodeCreated(HController controllerHandle, void* userpointer)
{
    deliverBlocking(controllerHandle, "processStartOfNodeCreated",
                    [&]() { emit startOfNodeCreated(controllerHandle, userpointer); });
}

void CNodeNotificationsHandler::processEndOfNodeCreated(HController controllerHandle, void* userpointer)
{
    deliverBlocking(controllerHandle, "processEndOfNodeCreated",
                    [&]() { emit endOfNodeCreated(controllerHandle, userpointer); });
}

void CNodeNotificationsHandler::processNodeCreated(HController controllerHandle, const char* nodeName)
{
    // Converted here: Kovlink's text lives only for the call.
    QString name;
    try {
        name = QString::fromUtf8(nodeName);
    } catch (...) {
        reportException("processNodeCreated");
        return;
    }
    deliverBlocking(controllerHandle, "processNodeCreated", [&]() { emit nodeCreated(controllerHandle, name); });
}

void CNodeNotificationsHandler::processStartOfNodeDeleted(HController controllerHandle, void* userpointer)
{
    deliverBlocking(controllerHandle, "processStartOfNodeDeleted",
                    [&]() { emit startOfNodeDeleted(controllerHandle, userpointer); });
}

void CNodeNotificationsHandler::processEndOfNodeDeleted(HController controllerHandle, void* userpointer)
{
    deliverBlocking(controllerHandle, "processEndOfNodeDeleted",
                    [&]() { emit endOfNodeDeleted(controllerHandle, userpointer); });
}

void CNodeNotificationsHandler::processNodeDeleted(HController controllerHandle, HNodeObject nodeHandle)
{
    deliverBlocking(controllerHandle, "processNodeDeleted",
                    [&]() { emit nodeDeleted(controllerHandle, nodeHandle); });
}

void CNodeNotificationsHandler::processNodeWillBeDeleted(HController controllerHandle, HNodeObject nodeHandle)
{
    deliverBlocking(controllerHandle, "processNodeWillBeDeleted",
                    [&]() { emit nodeWillBeDeleted(controllerHandle, nodeHandle); });
}

void CNodeNotificationsHandler::processNodeMoved(HController controllerHandle, HNodeObject nodeHandle,
                                                 HNodeObject formerParent, HNodeObject newParent, int formerIndex,
                                                 int newIndex)
{
    deliverBlocking(controllerHandle, "processNodeMoved", [&]() {
        emit nodeMoved(controllerHandle, nodeHandle, formerParent, newParent, formerIndex, newIndex);
    });
}

void CNodeNotificationsHandler::processNodeNameChanged(HController controllerHandle, HNodeObject nodeHandle)
{
    deliverBlocking(controllerHandle, "processNodeNameChanged",
                    [&]() { emit nodeNameChanged(controllerHandle, nodeHandle); });
}

void CNodeNotificationsHandler::processNodeModified(HController controllerHandle, HNodeObject nodeHandle,
                                                    void* userpointer, int reserved)
{
    emitCaught("processNodeModified", [&]() { emit nodeModified(controllerHandle, nodeHandle, userpointer, reserved); });
}

void CNodeNotificationsHandler::processNodeValueChanged(HController controllerHandle, HNodeObject nodeHandle)
{
    emitCaught("processNodeValueChanged", [&]() { emit nodeValueChanged(controllerHandle, nodeHandle); });
}

void CNodeNotificationsHandler::processTssChannelsChanged(HController controllerHandle)
{
    emitCaught("processTssChannelsChanged", [&]() { emit tssChannelsChanged(controllerHandle); });
}

void CNodeNotificationsHandler::processTssNewDataFromCallback(HController controllerHandle, const TLV_TSS_DATA* data,
                                                              void*)
{
    emitCaught("processTssNewDataFromCallback", [&]() { m_distributor->enqueueTssData(controllerHandle, data); });
}

void CNodeNotificationsHandler::processTssNewDataFromTssDistributor(HController controllerHandle,
                                                                    TLV_TSS_DATA* pTssData)
{
    if (!pTssData)
        return;
    emitCaught("processTssNewDataFromTssDistributor", [&]() {
        const CTssPacketInfo info(pTssData->connectionId, QString::fromUtf8(pTssData->channelName),
                                  QString::fromUtf8(pTssData->channelSpecifier), pTssData->blockNumber,
                                  pTssData->totalBlockCount, pTssData->aborted, pTssData->hasIntegerTimeStamps,
                                  pTssData->startTimeStampInt, pTssData->endTimeStampInt, pTssData->startTimeStamp,
                                  pTssData->endTimeStamp, pTssData->samplesPerSec);
        const int size = (pTssData->data && pTssData->dataSize > 0) ? int(pTssData->dataSize) : 0;
        const QByteArray payload(static_cast<const char*>(pTssData->data), size);
        emit tssNewDataReceived(controllerHandle, info, payload);
    });
    CTssDistributor::freeTssData(pTssData);
}

void CNodeNotificationsHandler::processDeviceCreated(HController controllerHandle, HDevice deviceHandle,
                                                     void* userpointer)
{
    emitCaught("processDeviceCreated", [&]() { emit deviceCreated(controllerHandle, deviceHandle, userpointer); });
}

void CNodeNotificationsHandler::processDeviceDeleted(HController controllerHandle, HDevice deviceHandle,
                                                     void* userpointer)
{
    emitCaught("processDeviceDeleted", [&]() { emit deviceDeleted(controllerHandle, deviceHandle, userpointer); });
}

void CNodeNotificationsHandler::processDeviceStateChanged(HController controllerHandle, HDevice deviceHandle,
                                                          int oldState, int newState, void* userpointer)
{
    emitCaught("processDeviceStateChanged", [&]() {
        emit deviceStateChanged(controllerHandle, deviceHandle, TLV_DEVICE_ACTIVATION_STATE(oldState),
                                TLV_DEVICE_ACTIVATION_STATE(newState), userpointer);
    });
}

void CNodeNotificationsHandler::processDeviceErrorStateChanged(HController controllerHandle, HDevice deviceHandle,
                                                               int oldState, int newState, void* userpointer)
{
    emitCaught("processDeviceErrorStateChanged", [&]() {
        emit deviceErrorStateChanged(controllerHandle, deviceHandle, TLV_DEVICE_ERROR_STATE(oldState),
                                     TLV_DEVICE_ERROR_STATE(newState), userpointer);
    });
}

void CNodeNotificationsHandler::processDeviceParamStateChanged(HController controllerHandle, HDevice deviceHandle,
                                                               int oldState, int newState, void* userpointer)
{
    emitCaught("processDeviceParamStateChanged", [&]() {
        emit deviceParamStateChanged(controllerHandle, deviceHandle, TLV_DEVICE_PARAM_STATE(oldState),
                                     TLV_DEVICE_PARAM_STATE(newState), userpointer);
    });
}

void CNodeNotificationsHandler::processDevicePowerStateChanged(HController controllerHandle, HDevice deviceHandle,
                                                               int oldState, int newState, void* userpointer)
{
    emitCaught("processDevicePowerStateChanged", [&]() {
        emit devicePowerStateChanged(controllerHandle, deviceHandle, TLV_DEVICE_POWER_STATE(oldState),
                                     TLV_DEVICE_POWER_STATE(newState), userpointer);
    });
}

HController CNodeNotificationsHandler::controllerHandleOfSystemMessage(const QString& xml)
{
    const int position = xml.indexOf(QLatin1String("ControllerHandle"), 0, Qt::CaseInsensitive);
    if (position < 0)
        return 0;
    const int open = xml.indexOf(QLatin1Char('"'), position);
    if (open < 0)
        return 0;
    const int close = xml.indexOf(QLatin1Char('"'), open + 1);
    if (close < 0)
        return 0;
    bool ok = false;
    const uint handle = xml.mid(open + 1, close - open - 1).toUInt(&ok, 10);
    return ok ? HController(handle) : 0;
}

void CNodeNotificationsHandler::processSystemMessage(int messageHandle, void*)
{
    static const QString place = QStringLiteral("CNodeNotificationsHandler::processSystemMessage()");
    try {
        QString text;
        const int length = GetSystemMessageXMLLen(messageHandle);
        if (length == -15) {
            CCALMessageHandler::instance()->appendKovlinkError(length, nullptr, place,
                                                               QStringLiteral("GetSysMsgXMLLen"));
            return;
        }
        if (length > 0) {
            std::vector<char> buffer(size_t(length) + 1, '\0');
            const int result = GetSystemMessageXML(messageHandle, buffer.data(), length + 1);
            if (result != 0) {
                CCALMessageHandler::instance()->appendKovlinkError(result, nullptr, place,
                                                                   QStringLiteral("GetSysMsgXML"));
            } else {
                text = QString::fromUtf8(buffer.data(), length);
                qDebug().noquote() << text;
            }
        }
        if (text.isEmpty())
            return;
        emit newSystemMessage(controllerHandleOfSystemMessage(text), text);
    } catch (...) {
        reportException("processSystemMessage");
    }
}

} // namespace TLV_CAL

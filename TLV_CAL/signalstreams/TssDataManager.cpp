/*
 * Connects a controller's signal streams with the data objects that store them. While the
 * controller is connected, the manager keeps the channel names sorted by type, and registerChannel
 * creates a data object and an id for a name on first use. Received packets are queued for the
 * handler's thread, come back through the output queue and are given to the objects whose
 * connection id matches. Combination channels are built from the registered objects of their two
 * sources. Leaving the operating state aborts the requests and clears the name lists, but keeps
 * the objects and their ids.
 */
#include "TLV_CAL/signalstreams/TssDataManager.h"

#include "TLV_CAL/controllers/AbstractSystemController.h"
#include "TLV_CAL/messages/CALMessageHandler.h"
#include "TLV_CAL/messages/CALMessageIds.h"
#include "TLV_CAL/signalstreams/TssCartesianSampleData.h"
#include "TLV_CAL/signalstreams/TssDigitalAxisOverCartesianSampleData.h"
#include "TLV_CAL/signalstreams/TssDigitial16bitData.h"
#include "TLV_CAL/signalstreams/TssPacketData.h"
#include "TLV_CAL/signalstreams/TssQmdTopologyData.h"
#include "TLV_CAL/signalstreams/TssTemperatureData.h"
#include "TLV_CAL/signalstreams/TssTemperatureOverCartesianSampleData.h"

#include <memory>

namespace TLV_CAL {

CTssDataManager::CTssDataManager(QObject* parent)
    : QObject(parent)
    , m_controller(qobject_cast<CAbstractSystemController*>(parent))
    , m_inputQueue(new CTssPacketQueue(this))
    , m_outputQueue(new CTssPacketQueue(this))
{
    // Queued connections can carry the state only if its type is registered with Qt.
    qRegisterMetaType<DataManagerOperatingState>("TLV_CAL::DataManagerOperatingState");
    createControllerConnections();
    // The handler gets no parent so that it can move to its own thread; the destructor therefore
    // deletes it by hand.
    m_dataHandler = new CTssDataHandler(nullptr, m_inputQueue, m_outputQueue);
    m_dataHandler->setByteOrder(4321);
    connect(m_dataHandler, &CTssDataHandler::newPacketProcessed, this, &CTssDataManager::process_newPacketPreprocessed,
            Qt::QueuedConnection);
    // The call is queued so that the loop runs in the handler's thread. A direct call would block
    // this constructor, since run() returns only after a stop.
    QMetaObject::invokeMethod(m_dataHandler, "run", Qt::QueuedConnection);
}

CTssDataManager::~CTssDataManager()
{
    // Stopping first joins the worker, so nothing takes packets from the queues or adds processed
    // ones while they are emptied below. Packets still waiting are deleted unprocessed.
    m_dataHandler->stop();
    for (CTssPacketQueue* queue : {m_inputQueue, m_outputQueue}) {
        while (CTssPacketData* packet = queue->dequeue())
            delete packet;
    }
    disconnect(m_dataHandler, nullptr, this, nullptr);
    delete m_dataHandler;
    m_dataHandler = nullptr;
    destroyControllerConnections();
}

void CTssDataManager::createControllerConnections()
{
    if (!m_controller)
        return;
    connect(m_controller, &CAbstractSystemController::connectionStateChanged, this,
            &CTssDataManager::process_systemControllerConnectionStateChanged);
    connect(m_controller, &CAbstractSystemController::tssChannelsChanged, this,
            &CTssDataManager::process_tssChannelsChanged);
    connect(m_controller, &CAbstractSystemController::tssNewDataReceived, this,
            &CTssDataManager::process_newTssDataReceived);
}

void CTssDataManager::destroyControllerConnections()
{
    if (m_controller)
        disconnect(m_controller, nullptr, this, nullptr);
}

void CTssDataManager::buildChannelInfo()
{
    if (!m_controller)
        return;
    // The deleter releases the controller's structure on every way out, including the early return
    // for an empty list. The names are copied into QStrings before that happens.
    std::unique_ptr<TLV_TSSINFO, void (*)(TLV_TSSINFO*)> info(GetTssInfo(m_controller->getControllerHandle()),
                                                               &DestroyTssInfo);
    if (!info || info->count < 1 || !info->channels)
        return;
    for (int i = 0; i < info->count; ++i) {
        const TLV_TSSCHANNELINFO* channel = info->channels[i];
        if (!channel || !channel->name || !channel->type)
            continue;
        const QString name = QString::fromUtf8(channel->name);
        const QString type = QString::fromUtf8(channel->type);
        // A channel of any other type is left out of the lists and so cannot be registered under
        // its own name.
        if (type == m_cartesianSampleType)
            m_cartesianSampleChannels << name;
        else if (type == m_digital16bitType)
            m_digital16bitChannels << name;
        else if (type == m_temperatureType)
            m_temperatureChannels << name;
        else if (type == m_qmdPayloadType)
            m_qmdPayloadChannels << name;
    }
    m_cartesianSampleChannels.sort(Qt::CaseSensitive);
    m_digital16bitChannels.sort(Qt::CaseSensitive);
    m_temperatureChannels.sort(Qt::CaseSensitive);
    // More than one channel of this type is reported, but all of them stay in the list.
    if (m_qmdPayloadChannels.size() > 1)
        CCALMessageHandler::instance()->appendMessage(
            CAL_ParameterValidationFailed, m_controller, QStringLiteral("CTssDataManager::buildChannelInfo()"),
            QStringLiteral("PARAM"), QStringLiteral("qmdPayloadChannels.count()"));
}

void CTssDataManager::destroyChannelInfo()
{
    m_cartesianSampleChannels.clear();
    m_digital16bitChannels.clear();
    m_temperatureChannels.clear();
    m_qmdPayloadChannels.clear();
}

QStringList CTssDataManager::allChannels() const
{
    return m_cartesianSampleChannels + m_digital16bitChannels + m_temperatureChannels + m_qmdPayloadChannels;
}

void CTssDataManager::setOperationState(DataManagerOperatingState state)
{
    if (state == m_operatingState)
        return;
    m_operatingState = state;
    if (state == NotOperating) {
        // An open connection is cancelled here, while the state already reads NotOperating, so
        // packets that still arrive are dropped on receipt.
        abortDataForAllChannels();
        destroyChannelInfo();
    } else {
        buildChannelInfo();
    }
    emit operatingStateChanged(state);
}

void CTssDataManager::process_systemControllerConnectionStateChanged(CAbstractSystemController* sender,
                                                                     SystemControllerConnectionState newState,
                                                                     SystemControllerConnectionState)
{
    try {
        if (!sender)
            return;
        // Other states, such as those passed through while connecting, leave the operating state
        // as it is.
        if (newState == Connected)
            setOperationState(Operating);
        else if (newState == Disconnecting)
            setOperationState(NotOperating);
    } catch (...) {
        CCALMessageHandler::instance()->appendException(
            this, QStringLiteral("CTssDataManager::process_systemControllerConnectionStateChanged()"));
    }
}

void CTssDataManager::process_tssChannelsChanged(CAbstractSystemController* sender)
{
    if (!sender || sender != m_controller || m_operatingState != Operating)
        return;
    // The old names must be saved before the lists are rebuilt. If A, B becomes B, C, then C is
    // reported as added and A as removed; a channel that only changed its type appears in neither
    // list.
    const QStringList before = allChannels();
    destroyChannelInfo();
    buildChannelInfo();
    const QStringList after = allChannels();
    QStringList removed;
    for (const QString& name : before)
        if (!after.contains(name))
            removed << name;
    QStringList added;
    for (const QString& name : after)
        if (!before.contains(name))
            added << name;
    emit channelsChanged(added, removed);
}

unsigned int CTssDataManager::addDataObject(CTssAbstractData* data, const QString& channelName, unsigned int id)
{
    // Both maps are filled together: the name leads to the id, and the id to the object.
    m_channelIds.insert(channelName, id);
    m_dataObjects.insert(id, data);
    return id;
}

unsigned int CTssDataManager::registerChannel(const QString& channelName)
{
    // A name keeps its id and object once registered, even after a reconnect or when the channel
    // has left the lists. Callers may therefore register the same name repeatedly.
    const auto known = m_channelIds.constFind(channelName);
    if (known != m_channelIds.constEnd())
        return known.value();

    if (m_cartesianSampleChannels.contains(channelName)) {
        const unsigned int id = m_channelIdCounter.next();
        return addDataObject(new CTssCartesianSampleData(nullptr, m_controller, channelName, id), channelName, id);
    }
    if (m_digital16bitChannels.contains(channelName)) {
        const unsigned int id = m_channelIdCounter.next();
        return addDataObject(new CTssDigitial16bitData(nullptr, m_controller, channelName, id), channelName, id);
    }
    if (m_temperatureChannels.contains(channelName)) {
        const unsigned int id = m_channelIdCounter.next();
        return addDataObject(new CTssTemperatureData(nullptr, m_controller, channelName, id), channelName, id);
    }
    if (m_qmdPayloadChannels.contains(channelName)) {
        const unsigned int id = m_channelIdCounter.next();
        return addDataObject(new CTssQmdTopologyData(nullptr, m_controller, channelName, id), channelName, id);
    }

    const QMetaObject* type = getObjectForCombinationChannelName(channelName);
    // The name is neither a listed channel nor a valid combination. The result is 0, and no id is
    // used up.
    if (!type)
        return 0;
    const unsigned int id = m_channelIdCounter.next();
    CTssAbstractData* combination = nullptr;
    if (type == &CTssDigitalAxisOverCartesianSampleData::staticMetaObject)
        combination = new CTssDigitalAxisOverCartesianSampleData(nullptr, m_controller, channelName, id);
    else
        combination = new CTssTemperatureOverCartesianSampleData(nullptr, m_controller, channelName, id);
    addDataObject(combination, channelName, id);
    if (auto* required = qobject_cast<ITssCombinationData*>(combination)) {
        // For "a.x@b" this registers b, then a, reusing their objects if they exist. The check
        // above found both in the plain channel lists, so the recursion ends after one level.
        for (const QString& name : required->requiredChannelNames()) {
            if (CTssAbstractData* source = getGeometry(registerChannel(name)))
                required->addRequiredChannel(source);
        }
    }
    return id;
}

unsigned int CTssDataManager::channelId(const QString& channelName) const
{
    return m_channelIds.value(channelName, 0);
}

CTssAbstractData* CTssDataManager::getGeometry(unsigned int channelId) const
{
    // An id without an object gives null, which turns requests and aborts for it into no-ops.
    return m_dataObjects.value(channelId, nullptr);
}

void CTssDataManager::requestDataForChannel(unsigned int channelId)
{
    if (CTssAbstractData* data = getGeometry(channelId))
        data->requestData();
}

void CTssDataManager::abortDataForChannel(unsigned int channelId)
{
    if (CTssAbstractData* data = getGeometry(channelId))
        data->abortData();
}

void CTssDataManager::abortDataForAllChannels()
{
    // Works through a copy of the ids and looks each object up again, so the map may change
    // meanwhile.
    const QList<unsigned int> ids = m_dataObjects.keys();
    for (const unsigned int id : ids) {
        // An object with three requests takes three rounds, and the last one cancels its
        // connection. Combinations hold no connection and are passed over; their sources are in
        // the map and are aborted themselves.
        CTssAbstractData* data = getGeometry(id);
        // Each abort lowers the count by one; an object that can no longer
        // abort (its controller gone) ends the loop too.
        while (data && data->connectionId() != CTssAbstractData::NoConnection && data->requestCount() > 0
               && data->controller())
            data->abortData();
    }
}

bool CTssDataManager::isValidCombinationChannelName(const QString& channelName) const
{
    return getObjectForCombinationChannelName(channelName) != nullptr;
}

const QMetaObject* CTssDataManager::getObjectForCombinationChannelName(const QString& channelName) const
{
    QString first;
    QString axis;
    QString base;
    if (!splitCombinationChannelName(channelName, &first, &axis, &base))
        return nullptr;
    // The part after "@" must name a listed cartesian channel, whatever the second source is.
    if (!m_cartesianSampleChannels.contains(base) || !m_controller)
        return nullptr;
    // The type of the channel before the "." picks the class, and the controller must know the
    // axis for that channel. The address of the static meta object serves as the type's key, which
    // registerChannel compares.
    if (m_digital16bitChannels.contains(first) && m_controller->tssChannelHasAxis(first, axis))
        return &CTssDigitalAxisOverCartesianSampleData::staticMetaObject;
    if (m_temperatureChannels.contains(first) && m_controller->tssChannelHasAxis(first, axis))
        return &CTssTemperatureOverCartesianSampleData::staticMetaObject;
    return nullptr;
}

void CTssDataManager::process_newTssDataReceived(CAbstractSystemController* sender,
                                                 const CTssPacketInfo& tssPacketInfo, const QByteArray& tssData)
{
    // Packets that arrive during connecting or disconnecting are dropped here, before anything is
    // allocated.
    if (m_operatingState != Operating || !m_controller || m_controller->getConnectionState() != Connected)
        return;
    // From here the queue holds the packet. It is freed after delivery or by the destructor.
    m_inputQueue->enqueue(new CTssPacketData(sender, tssPacketInfo, tssData));
}

void CTssDataManager::process_newPacketPreprocessed()
{
    // Takes everything that is ready, not just one packet. With three packets queued the first
    // call may deliver all three, and the calls for the other two signals then find the queue
    // empty.
    while (CTssPacketData* packet = m_outputQueue->dequeue()) {
        // Frees the packet at the end of each round, also when it is skipped or an append throws.
        std::unique_ptr<CTssPacketData> owned(packet);
        // "No connection" is what every idle object holds: a packet claiming it
        // belongs to none of them.
        const int connection = owned->info.connectionId;
        if (connection == CTssAbstractData::NoConnection)
            continue;
        // The list is a copy because appending emits signals, and a slot that registers a channel
        // would change the map during the loop.
        const QList<CTssAbstractData*> objects = m_dataObjects.values();
        for (CTssAbstractData* data : objects) {
            // Packets of a connection that was aborted in the meantime match no object and are
            // discarded, as an abort sets the object's id back.
            if (data->connectionId() == connection)
                data->appendTssDataPacket(owned->info, owned->data);
        }
    }
}

} // namespace TLV_CAL

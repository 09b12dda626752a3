/*
 * Turns the data manager's channel lists into scene nodes and keeps the two in step.
 * setViewedController clears the old nodes, connects to the new data manager and calls
 * buildSceneNodes; later changes arrive through the operating-state and channel slots. Both paths
 * end in createSceneNode, which constructs, registers, colours and configures a node, and in
 * removeSceneNode, which undoes this. The nodes sit in one map under their channel or static name,
 * guarded by a lock, while the topology node and its legend are also kept in direct pointers. A
 * channel has to be registered before its node is made, because the node needs the channel id.
 */
#include "Veltrano3/signalstreams/TssSceneManager.h"

#include "TLV_CAL/controllers/AbstractSystemController.h"
#include "TLV_CAL/signalstreams/TssAbstractData.h"
// The combination data headers need the complete cartesian type.
#include "TLV_CAL/signalstreams/TssCartesianSampleData.h"
#include "TLV_CAL/signalstreams/TssDigitalAxisOverCartesianSampleData.h"
#include "TLV_CAL/signalstreams/TssTemperatureOverCartesianSampleData.h"
#include "TLV_Common/diagnostics/TraceFunctionHelper.h"
#include "TLV_Common/options/StringListOption.h"
#include "TLV_Common/util/ColorUtil.h"
#include "Veltrano3/shell/VeltranoLifetimeManager.h"
#include "Veltrano3/shell/VeltranoMessageHandler.h"
#include "Veltrano3/shell/VeltranoOptions.h"
#include "Veltrano3/signalstreams/MaterialPropertiesStorage.h"
#include "Veltrano3/signalstreams/QmdTopologyLegendSceneNode.h"
#include "Veltrano3/signalstreams/QmdTopologyMaterial.h"
#include "Veltrano3/signalstreams/QmdTopologySceneNode.h"
#include "Veltrano3/signalstreams/TssCartesianSampleSceneNode.h"
#include "Veltrano3/signalstreams/TssDigitalAxisOverCartesianSampleSceneNode.h"
#include "Veltrano3/signalstreams/TssLayerColorManager.h"
#include "Veltrano3/signalstreams/TssTemperatureOverCartesianSampleSceneNode.h"

#include <QCoreApplication>
#include <QDebug>
#include <QReadLocker>
#include <QThread>
#include <QWriteLocker>

namespace {

// A combination name has two parts joined by "@": the channel that supplies the values, then the
// cartesian channel it is drawn over. createSceneNode splits at this sign to find the layer.
const QString CommandedGateCombination =
    QStringLiteral("CommandedLaserSwitchingTime.Gate@CommandedScannerPositionXYZ");
const QString TrackedGateCombination = QStringLiteral("TrackedLaserSwitchingTime.Gate@TrackedScannerPositionXYZ");
// The symbols are drawn opaque and darker than the points of their layer.
constexpr int CombinationDarkerFactor = 133;

// Null when there are no options; callers then skip loading or saving, and the node keeps the
// settings it has.
QSettings* optionSettings()
{
    CVeltranoOptions* options = CVeltranoLifetimeManager::getOptions();
    return options ? options->settings() : nullptr;
}

} // namespace

CTssSceneManager::CTssSceneManager(QObject* parent)
    : QObject(parent)
{
}

void CTssSceneManager::setOwner(QObject* owner)
{
    if (owner != m_owner)
        m_owner = owner;
}

void CTssSceneManager::setSampleParentSceneNode(CVectorEditorSceneNode* node)
{
    if (node != m_sampleParentSceneNode)
        m_sampleParentSceneNode = node;
}

void CTssSceneManager::setCombinationParentSceneNode(CVectorEditorSceneNode* node)
{
    if (node != m_combinationParentSceneNode)
        m_combinationParentSceneNode = node;
}

void CTssSceneManager::setTopologyParentSceneNode(CVectorEditorSceneNode* node)
{
    if (node != m_topologyParentSceneNode)
        m_topologyParentSceneNode = node;
}

void CTssSceneManager::setViewportLayerSceneNode(CVectorEditorSceneNode* node)
{
    if (node != m_viewportLayerSceneNode)
        m_viewportLayerSceneNode = node;
}

QStringList CTssSceneManager::combinationChannelNames()
{
    QStringList names;
    if (CVeltranoOptions* options = CVeltranoLifetimeManager::getOptions())
        names = options->getVectorEditorLayersTssCombinations()->getValue();
    // Appends just what is missing, so the option's own order wins: an option listing "A@B" and
    // the tracked combination gives "A@B", tracked, commanded.
    for (const QString& builtIn : {CommandedGateCombination, TrackedGateCombination})
        if (!names.contains(builtIn))
            names.append(builtIn);
    return names;
}

void CTssSceneManager::setViewedController(TLV_CAL::CAbstractSystemController* controller)
{
    // A controller deleted while attached leaves a null pointer and its nodes.
    if (controller == m_controller && (controller || tssSceneNodes().isEmpty()))
        return;
    // Cuts every connection from the old data manager to this object first, so its signals cannot
    // change the nodes of the next one.
    if (m_dataManager)
        disconnect(m_dataManager, nullptr, this, nullptr);
    removeAllSceneNodes();
    m_controller = controller;
    m_dataManager = controller ? controller->getTssDataManager() : nullptr;
    if (!controller)
        return;
    if (m_dataManager) {
        connect(m_dataManager, &TLV_CAL::CTssDataManager::operatingStateChanged, this,
                &CTssSceneManager::process_operatingStateChanged);
        connect(m_dataManager, &TLV_CAL::CTssDataManager::channelsChanged, this,
                &CTssSceneManager::process_channelsChanged);
    }
    // Builds at once if the data manager is already operating; otherwise this does nothing and
    // process_operatingStateChanged builds later.
    buildSceneNodes();
}

QList<CVectorEditorSceneNode*> CTssSceneManager::tssSceneNodes() const
{
    QReadLocker locker(&m_lock);
    return m_sceneNodes.values();
}

CVectorEditorSceneNode* CTssSceneManager::sceneNode(const QString& key) const
{
    // The lock covers the map lookup alone. It is released on return and does not keep the node
    // alive for the caller.
    QReadLocker locker(&m_lock);
    return m_sceneNodes.value(key, nullptr);
}

// Expects an empty map: unlike process_channelsChanged it does not look for existing nodes, and a
// second node under the same key would take over the first one's entry.
void CTssSceneManager::buildSceneNodes()
{
    if (!m_dataManager || m_dataManager->operationState() != TLV_CAL::Operating)
        return;
    // A channel id of 0 means the registration gave no channel, and the name is skipped. The same
    // test guards the other node kinds.
    for (const QString& name : m_dataManager->getCartesianSampleChannels())
        if (const unsigned int id = m_dataManager->registerChannel(name))
            createSceneNode(NodeKind::CartesianSample, name, id);
    // The names come partly from a user option, so each is checked before it is registered; one
    // that is not valid is passed over silently.
    for (const QString& name : combinationChannelNames()) {
        if (!m_dataManager->isValidCombinationChannelName(name))
            continue;
        if (const unsigned int id = m_dataManager->registerChannel(name))
            createCombinationSceneNode(name, id);
    }
    const QStringList payloadChannels = m_dataManager->getQmdPayloadChannels();
    if (!payloadChannels.isEmpty()) {
        const QString& name = payloadChannels.first();
        if (const unsigned int id = m_dataManager->registerChannel(name))
            createTopologySceneNodes(name, id);
    }
    emit tssSceneNodesChanged();
}

// The kind follows from the type of the data object, not from the name, so the channel must be
// registered before this call. A null data object fails both casts and gives no node.
CVectorEditorSceneNode* CTssSceneManager::createCombinationSceneNode(const QString& name, unsigned int channelId)
{
    TLV_CAL::CTssAbstractData* data = m_dataManager->getGeometry(channelId);
    if (qobject_cast<TLV_CAL::CTssDigitalAxisOverCartesianSampleData*>(data))
        return createSceneNode(NodeKind::DigitalAxis, name, channelId);
    if (qobject_cast<TLV_CAL::CTssTemperatureOverCartesianSampleData*>(data))
        return createSceneNode(NodeKind::Temperature, name, channelId);
    return nullptr;
}

void CTssSceneManager::createTopologySceneNodes(const QString& channelName, unsigned int channelId)
{
    // Both nodes are stored under static names, so the channel name is remembered here;
    // process_channelsChanged needs it to recognise the channel's removal.
    m_topologyChannelName = channelName;
    createSceneNode(NodeKind::Topology, CQmdTopologySceneNode::StaticName, channelId);
    createSceneNode(NodeKind::TopologyLegend, CQmdTopologyLegendSceneNode::StaticName, 0);
    // A boundsChanged sent before the legend existed was ignored by the slot. Calling it once by
    // hand, with both nodes in place, gives the legend its first range.
    process_qmdTopologyBoundsChanged(m_topologySceneNode);
}

// Works in four steps: construct by kind, register, set up by kind, load the stored settings. The
// key is both the map key and, except for the legend, the channel name handed to the node.
CVectorEditorSceneNode* CTssSceneManager::createSceneNode(NodeKind kind, const QString& key, unsigned int channelId)
{
    TLV_CAL::CAbstractSystemController* controller = m_controller.data();
    CVectorEditorSceneNode* node = nullptr;
    switch (kind) {
    case NodeKind::CartesianSample:
        node = new CTssCartesianSampleSceneNode(m_sampleParentSceneNode, m_owner, controller, channelId, key, QString());
        node->setObjectName(QStringLiteral("CTssCartesianSampleSceneNode_%1").arg(key));
        break;
    case NodeKind::DigitalAxis:
        node = new CTssDigitalAxisOverCartesianSampleSceneNode(m_combinationParentSceneNode, m_owner, controller,
                                                               channelId, key, QString());
        break;
    case NodeKind::Temperature:
        node = new CTssTemperatureOverCartesianSampleSceneNode(m_combinationParentSceneNode, m_owner, controller,
                                                               channelId, key, QString());
        break;
    case NodeKind::Topology:
        node = new CQmdTopologySceneNode(m_topologyParentSceneNode, m_owner, controller, channelId, key, QString());
        break;
    case NodeKind::TopologyLegend:
        node = new CQmdTopologyLegendSceneNode(m_viewportLayerSceneNode, m_owner);
        break;
    }

    // Held until the function returns. Nothing called from here on may use sceneNode() or
    // tssSceneNodes() on this manager: a recursive QReadWriteLock nests locks of one kind, but a
    // thread holding it for writing cannot also lock it for reading.
    QWriteLocker locker(&m_lock);
    m_sceneNodes.insert(key, node);
    node->sceneNodeAdded(0);
    node->setCreationComplete(true);
    node->sceneNodeRegistered(0);

    CTssLayerColorManager* colors = CTssLayerColorManager::instance();
    switch (kind) {
    case NodeKind::CartesianSample:
        // The layer is added before its colour is asked for; the combination case below keeps the
        // same order.
        colors->addLayer(key);
        static_cast<CTssCartesianSampleSceneNode*>(node)->setLayerColor(colors->layerColor(key));
        break;
    case NodeKind::DigitalAxis: {
        // The layer of the cartesian channel the combination is drawn over.
        const QString layerName = key.section(QLatin1Char('@'), 1, 1);
        // For "TrackedLaserSwitchingTime.Gate@TrackedScannerPositionXYZ" the layer is
        // "TrackedScannerPositionXYZ", the same key the cartesian node uses, so both take their
        // colour from one layer. A key without "@" would give an empty layer name.
        colors->addLayer(layerName);
        QColor color = colors->layerColor(layerName);
        color.setAlphaF(1.0);
        // darker() divides the HSV value by factor / 100, here 1.33: a value of 200 drops to about
        // 150, while hue and saturation stay.
        color = color.darker(CombinationDarkerFactor);
        qDebug().noquote() << TLV_Common::CColorUtil::colorToRGBAString(color);
        static_cast<CTssDigitalAxisOverCartesianSampleSceneNode*>(node)->setLayerColor(color);
        break;
    }
    case NodeKind::Topology:
        m_topologySceneNode = static_cast<CQmdTopologySceneNode*>(node);
        // From here on changed bounds reach the legend through the slot; removeSceneNode has to
        // undo this connection.
        connect(m_topologySceneNode, &CQmdTopologySceneNode::boundsChanged, this,
                &CTssSceneManager::process_qmdTopologyBoundsChanged);
        break;
    case NodeKind::TopologyLegend:
        m_topologyLegendSceneNode = static_cast<CQmdTopologyLegendSceneNode*>(node);
        break;
    // Temperature nodes take no colour from the layer manager.
    case NodeKind::Temperature:
        break;
    }

    // Runs last, so what the stored settings hold is applied over the values set above. Nodes
    // without the storage interface are skipped by the cast.
    if (kind != NodeKind::TopologyLegend) {
        if (QSettings* settings = optionSettings())
            if (auto* storage = qobject_cast<IMaterialPropertiesStorage*>(node))
                storage->loadMaterialProperties(settings);
    }
    return node;
}

// Has two modes. With a key it takes the write lock itself and deletes the node later; with an
// empty key the caller looks after the map and the node is gone on return.
void CTssSceneManager::removeSceneNode(CVectorEditorSceneNode* node, const QString& key)
{
    // Settings are saved first, while the node is still enabled and part of the scene.
    if (auto* storage = qobject_cast<IMaterialPropertiesStorage*>(node))
        if (QSettings* settings = optionSettings())
            storage->saveMaterialProperties(settings);
    // The direct pointers are cleared before the node goes, because the bounds slot and the public
    // getters would otherwise still use it.
    if (node == m_topologySceneNode) {
        disconnect(m_topologySceneNode, &CQmdTopologySceneNode::boundsChanged, this,
                   &CTssSceneManager::process_qmdTopologyBoundsChanged);
        m_topologySceneNode = nullptr;
    } else if (node == m_topologyLegendSceneNode) {
        m_topologyLegendSceneNode = nullptr;
    }
    if (!key.isEmpty()) {
        QWriteLocker locker(&m_lock);
        m_sceneNodes.remove(key);
    } else {
        // Makes the node hand its channel's data back before it goes.
        node->setEnabled(false);
    }
    // Both calls come before either kind of deletion. After deleteLater() the object lives on
    // until the event loop runs, but it is already out of the map and detached from the scene.
    node->markBeingDeleted();
    node->detachFromScene();
    if (!key.isEmpty())
        node->deleteLater();
    else
        delete node;
}

void CTssSceneManager::removeAllSceneNodes()
{
    QWriteLocker locker(&m_lock);
    // Until clear() the map still holds pointers to nodes already deleted; the write lock keeps
    // readers out for that time. The empty key stops removeSceneNode from editing the map entry by
    // entry.
    const QList<CVectorEditorSceneNode*> nodes = m_sceneNodes.values();
    for (CVectorEditorSceneNode* node : nodes)
        removeSceneNode(node, QString());
    m_sceneNodes.clear();
    m_topologyChannelName.clear();
}

void CTssSceneManager::process_operatingStateChanged(TLV_CAL::DataManagerOperatingState newState)
{
    // Accepts the signal from the current data manager alone. A plain call made outside a signal
    // has no sender and is ignored too.
    if (!m_dataManager || sender() != m_dataManager)
        return;
    // Qt does not support exceptions that leave a slot, so they end here. Any state but Operating
    // drops the controller and its connections as well, so a later return to Operating is noticed
    // only after a controller has been set again.
    try {
        if (newState == TLV_CAL::Operating)
            buildSceneNodes();
        else
            setViewedController(nullptr);
    } catch (...) {
        // A half-built node set is rebuilt when the view attaches again.
    }
}

// Removals are handled before additions, so a channel named in both lists loses its old node and
// then gets a new one.
void CTssSceneManager::process_channelsChanged(QStringList addedChannels, QStringList removedChannels)
{
    if (!m_dataManager || m_dataManager->operationState() != TLV_CAL::Operating)
        return;
    const QStringList cartesianChannels = m_dataManager->getCartesianSampleChannels();
    const QStringList payloadChannels = m_dataManager->getQmdPayloadChannels();
    const QStringList combinations = combinationChannelNames();

    for (const QString& name : qAsConst(removedChannels)) {
        // Finds channels that are map keys themselves. A removed "TrackedLaserSwitchingTime.Gate"
        // with no node of its own goes on to the search below, where the tracked gate combination
        // contains it.
        if (CVectorEditorSceneNode* node = sceneNode(name)) {
            removeSceneNode(node, name);
            continue;
        }
        // The lookup above misses this channel, since its nodes have static names. The test for
        // empty keeps an empty name from matching while no topology is shown.
        if (!m_topologyChannelName.isEmpty() && name == m_topologyChannelName) {
            if (m_topologySceneNode)
                removeSceneNode(m_topologySceneNode, CQmdTopologySceneNode::StaticName);
            if (m_topologyLegendSceneNode)
                removeSceneNode(m_topologyLegendSceneNode, CQmdTopologyLegendSceneNode::StaticName);
            m_topologyChannelName.clear();
            continue;
        }
        // Combinations are found by the channel names they contain.
        for (const QString& combination : combinations)
            if (combination.contains(name))
                if (CVectorEditorSceneNode* node = sceneNode(combination))
                    removeSceneNode(node, combination);
    }

    for (const QString& name : qAsConst(addedChannels)) {
        TLV_Common::CTraceFunctionHelper::trace(QStringLiteral("Adding %1").arg(name));
        if (cartesianChannels.contains(name) && !hasSceneNode(name)) {
            // When the registration gives 0, the name still goes through the combination and
            // payload tests below.
            if (const unsigned int id = m_dataManager->registerChannel(name)) {
                createSceneNode(NodeKind::CartesianSample, name, id);
                continue;
            }
        }
        // Either part of a combination can trigger its node. If both parts are added in one batch,
        // the second finds the node already there and is skipped.
        for (const QString& combination : combinations) {
            if (!combination.contains(name) || hasSceneNode(combination))
                continue;
            if (const unsigned int id = m_dataManager->registerChannel(combination))
                createCombinationSceneNode(combination, id);
        }
        if (payloadChannels.contains(name) && !hasSceneNode(name)) {
            const unsigned int id = m_dataManager->registerChannel(name);
            // One topology at a time: while either node exists, a further payload channel gets
            // none.
            if (id && !m_topologySceneNode && !m_topologyLegendSceneNode)
                createTopologySceneNodes(name, id);
        }
    }
    // Sent once for the whole batch, even if no node came or went.
    emit tssSceneNodesChanged();
}

void CTssSceneManager::process_qmdTopologyBoundsChanged(QObject* pSender)
{
    // Reports a call from a wrong thread but does not stop it; the update below still runs.
    if (QCoreApplication* application = QCoreApplication::instance())
        if (QThread::currentThread() != application->thread())
            qDebug().noquote() << QStringLiteral("%1::process_qmdTopologyBoundsChanged must be executed in the main thread.")
                                      .arg(QString::fromLatin1(metaObject()->className()));
    const QString place = QStringLiteral("CTssSceneManager::process_boundsChanged()");
    try {
        // Ends quietly while the pair is incomplete, as during creation, or when the sender is not
        // the current topology node.
        if (!m_topologySceneNode || !m_topologyLegendSceneNode || pSender != m_topologySceneNode)
            return;
        const CQmdTopologyMaterial* material = m_topologySceneNode->material();
        // The legend follows the range the material is set to: mMin to mMax with manual scaling,
        // zMin to zMax without. The texture image is updated once both limits are set.
        if (material->manualScaling()) {
            m_topologyLegendSceneNode->setMinimum(material->mMin());
            m_topologyLegendSceneNode->setMaximum(material->mMax());
        } else {
            m_topologyLegendSceneNode->setMinimum(material->zMin());
            m_topologyLegendSceneNode->setMaximum(material->zMax());
        }
        m_topologyLegendSceneNode->updateTextureImage();
    } catch (const std::exception& exception) {
        // what() returns plain 8-bit text, hence the conversion; exceptions of other types are
        // reported by place alone.
        CVeltranoMessageHandler::instance()->appendException(this, place, QString::fromLocal8Bit(exception.what()));
    } catch (...) {
        CVeltranoMessageHandler::instance()->appendException(this, place);
    }
}

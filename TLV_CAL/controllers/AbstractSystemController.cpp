#include "TLV_CAL/controllers/AbstractSystemController.h"

#include "TLV_CAL/callbacks/CallbackManager.h"
#include "TLV_CAL/callbacks/KovlinkCallbacks.h"
#include "TLV_CAL/controllers/ControllerConnectionWorker.h"
#include "TLV_CAL/controllers/PLCState.h"
#include "TLV_CAL/messages/CALMessageHandler.h"
#include "TLV_CAL/messages/CALMessageIds.h"
#include "TLV_CAL/nodes/AbstractJobNode.h"
#include "TLV_CAL/nodes/AbstractNode.h"
#include "TLV_CAL/nodes/DeviceNode.h"
#include "TLV_CAL/nodes/FeatureList.h"
#include "TLV_CAL/nodes/FloatVariableNode.h"
#include "TLV_CAL/nodes/IntVariableNode.h"
#include "TLV_CAL/nodes/JobNode.h"
#include "TLV_CAL/nodes/SelectVariableNode.h"
#include "TLV_CAL/nodes/StringVariableNode.h"
#include "TLV_CAL/nodes/NodeFactory.h"
#include "TLV_CAL/operations/ControllerLifeline.h"
#include "TLV_CAL/operations/KovlinkFunctionWorker.h"
#include "TLV_CAL/operations/OperationOrder.h"
#include "TLV_CAL/resources/ControllerResourcesManager.h"
#include "TLV_CAL/signalstreams/TssDataManager.h"
#include "TLV_Common/activities/ActivityGuard.h"
#include "TLV_Common/activities/BackgroundActivity.h"
#include "TLV_Common/activities/ForegroundActivity.h"
#include "TLV_Common/diagnostics/TraceFunctionHelper.h"
#include "TLV_Common/filetypes/FileTypeManager.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QRegularExpression>
#include <QTextStream>
#include <QEventLoop>
#include <QTimer>
#include <QSettings>
#include <QThread>

#include <algorithm>
#include <memory>

namespace TLV_CAL {

namespace {

// A caller's settings, or default ones made and released here.
class CSettingsInUse
{
public:
    explicit CSettingsInUse(QSettings* settings)
        : m_own(settings ? nullptr : new QSettings())
        , m_settings(settings ? settings : m_own.get())
    {
    }
    QSettings* operator->() const { return m_settings; }

private:
    std::unique_ptr<QSettings> m_own;
    QSettings* m_settings;
};

} // namespace

CAbstractSystemController::CAbstractSystemController()
    : QObject(nullptr)
    , m_abortConnection(false)
    , m_operationOrder(std::make_shared<COperationOrder>())
    , m_workerLifeline(std::make_shared<CControllerLifeline>(this))
{
    m_plcState = new CPLCState();
    m_featureList = new CFeatureList();
    m_clientTimeTimer = new QTimer(this);
    m_tssDataManager = new CTssDataManager(this);
}

CAbstractSystemController::~CAbstractSystemController()
{
    retireWorkerLifeline();
    emit controllerDestroying(this);
    // A connect still running is stopped and joined first, so that no late
    // signal of its worker reaches this object.
    stopConnectThread();
    // A tree still mirrored (a controller deleted while connected) goes with
    // its workers joined first.
    if (CNodeFactory* factory = m_nodeFactory.load())
        factory->stopSubtreeWorkers();
    destroyNodeTree();
    destroyNodeFactory();
    delete m_tssDataManager;
    m_tssDataManager = nullptr;
    delete m_plcState;
    m_plcState = nullptr;
    delete m_fileTypeManager;
    m_fileTypeManager = nullptr;
    delete m_featureList;
    m_featureList = nullptr;
}

SystemControllerConnectionState CAbstractSystemController::getConnectionState() const
{
    return SystemControllerConnectionState(m_connectionState.load());
}

QString CAbstractSystemController::connectionStateAsString(SystemControllerConnectionState state)
{
    switch (state) {
    case Disconnected: return tr("Disconnected");
    case Connecting: return tr("Connecting");
    case Connected: return tr("Connected");
    case Disconnecting: return tr("Disconnecting");
    }
    return QString();
}

QString CAbstractSystemController::getConnectionStateAsString() const
{
    switch (getConnectionState()) {
    case Disconnected: return tr("disconnected", "A system controller connection state");
    case Connecting: return tr("connecting", "A system controller connection state");
    case Connected: return tr("connected", "A system controller connection state");
    case Disconnecting: return tr("disconnecting", "A system controller connection state");
    }
    return tr("unknown", "A system controller connection state");
}

void CAbstractSystemController::setConnectionState(SystemControllerConnectionState state)
{
    // Written by the connect thread too: one exchange decides who announces.
    const int old = m_connectionState.exchange(state);
    if (old == state)
        return;
    emit connectionStateChanged(this, state, SystemControllerConnectionState(old));
    if (state == Connecting) {
        QCoreApplication* application = QCoreApplication::instance();
        if (application && thread() == application->thread() && QThread::currentThread() == thread())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 250);
    }
}

HController CAbstractSystemController::getWholeLifeHandle()
{
    if (m_wholeLifeHandle == TLV_INVALID_HANDLE_VALUE)
        m_wholeLifeHandle = GetUniqueHandle();
    return m_wholeLifeHandle;
}

HController CAbstractSystemController::getNextUniqueHandle()
{
    return GetUniqueHandle();
}

QString CAbstractSystemController::getName() const
{
    return m_friendlyHardwareId;
}

QString CAbstractSystemController::getQorTypeString()
{
    switch (getQorType()) {
    case 1: return QStringLiteral("G4A");
    case 2: return QStringLiteral("G4B");
    case 3: return QStringLiteral("S1C");
    }
    return QStringLiteral("UNKNOWN");
}

QString CAbstractSystemController::getFirmwareBuildName()
{
    QMutexLocker locker(&m_firmwareBuildNameLock);
    const HController handle = getControllerHandle();
    const SystemControllerConnectionState state = getConnectionState();
    if (m_firmwareBuildName.isEmpty() && handle != TLV_INVALID_HANDLE_VALUE
        && (state == Connecting || state == Connected)) {
        const HNodeObject node = GetNodeFromCache(handle, "stat.firmware.BuildName");
        if (node > 0) {
            if (TLV_NODEINFO* info = GetNodeInfoExt(handle, node, TLV_NODEINFO_VALUE)) {
                m_firmwareBuildName = QString::fromUtf8(info->value);
                DestroyNodeInfo(info);
            }
        }
    }
    return m_firmwareBuildName;
}

bool CAbstractSystemController::isJobActive() const
{
    return m_plcState && m_plcState->isJobActive();
}

bool CAbstractSystemController::isJobReady() const
{
    return m_plcState && m_plcState->isJobReady();
}

void CAbstractSystemController::cancelAllTssStreams()
{
    if (m_tssDataManager)
        m_tssDataManager->abortDataForAllChannels();
}

bool CAbstractSystemController::createNodeTreeIsFinished() const
{
    CNodeFactory* factory = m_nodeFactory.load();
    return !factory || factory->getRunningSubtreeWorkersCount() == 0;
}

bool CAbstractSystemController::destroyNodeTreeIsFinished() const
{
    QReadLocker locker(&m_nodeMapLock);
    return m_nodeObjectMap.isEmpty();
}

bool CAbstractSystemController::hasFeature(const QString& name) const
{
    return m_featureList->hasFeature(name);
}

CFeatureData* CAbstractSystemController::getFeature(const QString& name) const
{
    return m_featureList->getFeature(name);
}

bool CAbstractSystemController::hasFeatureVersion(const QString& name, int version) const
{
    CFeatureData* feature = m_featureList->getFeature(name);
    return feature && feature->getVersion() >= version;
}

// --- features, lists and maps, selected node, monitors, client time ----------

void CAbstractSystemController::initializeFeatureList()
{
    const HController handle = getControllerHandle();
    if (handle == TLV_INVALID_HANDLE_VALUE)
        return;
    TLV_FEATURELIST* features = GetFeatureList(handle);
    if (!features)
        return;
    for (int i = 0; i < features->count; ++i) {
        const TLV_FEATUREINFO* feature = features->features ? features->features[i] : nullptr;
        if (feature)
            m_featureList->append(new CFeatureData(QString::fromUtf8(feature->name), feature->version, feature->flags));
    }
    DestroyFeatureList(features);
}

void CAbstractSystemController::initializeResources()
{
    if (!hasFeature(QStringLiteral("ProvidesGuiResource")))
        CCALMessageHandler::instance()->appendMessage(
            CAL_OperationUnsupported, this, QStringLiteral("TLV_CAL::CAbstractSystemController::initializeResources()"),
            QStringLiteral("OPERATION"), QStringLiteral("ProvidesGuiResource feature"), QStringLiteral("CAUSE"),
            QStringLiteral("The currently used firmware is not able to provide client GUI resources."),
            QStringLiteral("REMEDY"),
            QStringLiteral("Upgrade to a newer firmware version to get the full functional range of your client "
                           "software."));
    CControllerResourcesManager::instance()->initializeControllerResources(this);
}

void CAbstractSystemController::deinitializeResources()
{
    CControllerResourcesManager::instance()->deinitializeControllerResources(this);
}

void CAbstractSystemController::deinitializeFeatureList()
{
    m_featureList->clear();
}

namespace {

struct CClassificationDefault
{
    const char* name;
    int order;
    const char* subType;
    bool listed;
};

const CClassificationDefault kClassificationDefaults[] = {
    {"Job", -10, "Job", true},         {"Transforming", 1, "Transform2D", true}, {"Drawing", 2, "Rectangle", true},
    {"Organizing", 3, "Group", true},  {"Repeating", 4, "Loop", true},          {"Advanced", 5, "Script", false},
    {"IO", 6, "Comment", true},        {"Support", 20, "Testmark", true}};

const CClassificationDefault* classificationDefault(const QString& classification)
{
    for (const CClassificationDefault& entry : kClassificationDefaults)
        if (classification == QLatin1String(entry.name))
            return &entry;
    return nullptr;
}

// Ascending by rank, a name without a rank counting 0.
void sortByRank(QStringList& names, const QMap<QString, int>& ranks)
{
    std::stable_sort(names.begin(), names.end(), [&ranks](const QString& a, const QString& b) {
        return ranks.value(a, 0) < ranks.value(b, 0);
    });
}

} // namespace

int CAbstractSystemController::getDefaultJobnodeClassificationOrder(const QString& classification)
{
    const CClassificationDefault* entry = classificationDefault(classification);
    return entry ? entry->order : 10;
}

QStringList CAbstractSystemController::getDefaultJobnodeClassifications()
{
    QStringList list;
    for (const CClassificationDefault& entry : kClassificationDefaults)
        if (entry.listed)
            list.append(QString::fromLatin1(entry.name));
    std::stable_sort(list.begin(), list.end(), [](const QString& a, const QString& b) {
        return getDefaultJobnodeClassificationOrder(a) < getDefaultJobnodeClassificationOrder(b);
    });
    return list;
}

QString CAbstractSystemController::getDefaultJobnodeSubType(CAbstractSystemController* controller,
                                                             const QString& classification)
{
    QString result;
    CAbstractNode* classifications = controller ? controller->getSubNode_SysJobClassifications() : nullptr;
    if (controller && controller->connectedWithHandle() && classifications) {
        CAbstractNode* node = classifications->getChildByName(classification);
        auto* preset = node ? qobject_cast<CSelectVariableNode*>(node->getChildByName(QStringLiteral("Default")))
                            : nullptr;
        if (preset)
            result = preset->getValueAsString();
    }
    if (result.isEmpty()) {
        const CClassificationDefault* entry = classificationDefault(classification);
        result = entry ? QString::fromLatin1(entry->subType) : QString();
    }
    return result;
}

void CAbstractSystemController::initializeListsAndMaps()
{
    try {
        if (CAbstractNode* jobnodes = m_sysJobnodesNode.load()) {
            for (const QString& name : jobnodes->childNodeNames()) {
                CAbstractNode* type = jobnodes->getChildByName(name);
                if (!type)
                    continue;
                const QString classification = type->valueByNameAsString(QStringLiteral("Classification"), QString());
                if (!classification.isEmpty())
                    m_jobnodesByClassificationMap[classification].append(name);
                m_jobnodeOrderMap[name] = type->valueByNameAsInt(QStringLiteral("Index"), 0);
            }
            for (QStringList& names : m_jobnodesByClassificationMap)
                sortByRank(names, m_jobnodeOrderMap);
        }
        if (CAbstractNode* classifications = m_sysJobClassificationsNode.load()) {
            m_jobnodeClassifications = classifications->childNodeNames();
            for (const QString& name : m_jobnodeClassifications) {
                CAbstractNode* node = classifications->getChildByName(name);
                auto* index = node ? qobject_cast<CIntVariableNode*>(node->getChildByName(QStringLiteral("Index")))
                                   : nullptr;
                if (index)
                    m_jobnodeClassificationOrderMap[name] = index->getValue();
            }
        } else {
            m_jobnodeClassifications = m_jobnodesByClassificationMap.keys();
            for (const QString& name : m_jobnodeClassifications)
                m_jobnodeClassificationOrderMap[name] = getDefaultJobnodeClassificationOrder(name);
        }
        const QString job = QStringLiteral("Job");
        if (!m_jobnodeClassifications.contains(job)) {
            m_jobnodeClassifications.append(job);
            m_jobnodeClassificationOrderMap[job] = getDefaultJobnodeClassificationOrder(job);
            if (!m_jobnodesByClassificationMap.contains(job)) {
                // The type "Job" is the only member of its own classification.
                for (QStringList& names : m_jobnodesByClassificationMap)
                    if (names.removeOne(job))
                        break;
                m_jobnodesByClassificationMap[job] = QStringList{job};
            }
        }
        sortByRank(m_jobnodeClassifications, m_jobnodeClassificationOrderMap);
    } catch (...) {
        CCALMessageHandler::instance()->appendException(
            this, QStringLiteral("TLV_CAL::CAbstractSystemController::initializeListsAndMaps()"));
    }
}

void CAbstractSystemController::deinitializeListsAndMaps()
{
    m_jobnodeClassifications.clear();
    m_jobnodeOrderMap.clear();
    m_jobnodeClassificationOrderMap.clear();
    m_jobnodesByClassificationMap.clear();
}

QStringList CAbstractSystemController::getJobnodeClassifications() const
{
    return connectedWithHandle() ? m_jobnodeClassifications : getDefaultJobnodeClassifications();
}

int CAbstractSystemController::getJobnodeClassificationOrder(const QString& classification) const
{
    if (!connectedWithHandle())
        return getDefaultJobnodeClassificationOrder(classification);
    return m_jobnodeClassificationOrderMap.value(classification, 0);
}

int CAbstractSystemController::getJobnodeOrder(const QString& jobNodeType) const
{
    return m_jobnodeOrderMap.value(jobNodeType, 0);
}

QMap<QString, QStringList> CAbstractSystemController::getJobnodesByClassificationMap() const
{
    return m_jobnodesByClassificationMap;
}

QStringList CAbstractSystemController::getJobnodeSubTypes()
{
    QStringList result;
    if (!connectedWithHandle())
        return result;
    if (CAbstractNode* jobnodes = m_sysJobnodesNode.load())
        return jobnodes->childNodeNames();
    const HController handle = getControllerHandle();
    int count = 0;
    if (GetJobNodeTypesCount(handle, &count) != 0) {
        qDebug("Failure getting the count of the JobNodeTypes.");
        return result;
    }
    for (int i = 0; i < count; ++i) {
        TLV_JOBNODETYPEINFO* info = GetJobNodeTypeInfo(handle, i);
        if (!info)
            continue;
        if (info->userCreatable && info->name)
            result.append(QString::fromUtf8(info->name));
        DestroyJobNodeTypeInfo(info);
    }
    return result;
}

QStringList CAbstractSystemController::getJobsList() const
{
    QStringList result;
    if (!connectedWithHandle())
        return result;
    TLV_JOBINFO* jobs = GetJobInfo(getControllerHandle());
    if (!jobs)
        return result;
    for (int i = 0; i < jobs->count; ++i)
        if (jobs->paths && jobs->paths[i])
            result.append(QString::fromUtf8(jobs->paths[i]));
    DestroyJobInfo(jobs);
    return result;
}

QList<CAbstractNode*> CAbstractSystemController::getJobNodes()
{
    QList<CAbstractNode*> result;
    try {
        if (CAbstractNode* jobs = m_usrJobNode.load())
            for (int i = 0; i < jobs->childNodesCount(); ++i)
                if (CAbstractNode* job = jobs->childNodesAt(i))
                    result.append(job);
    } catch (...) {
        CCALMessageHandler::instance()->appendException(
            this, QStringLiteral("TLV_CAL::CAbstractSystemController::getJobNodes()"));
    }
    return result;
}

QList<CAbstractNode*> CAbstractSystemController::getModifiedJobNodes()
{
    QList<CAbstractNode*> result;
    try {
        for (CAbstractNode* job : getJobNodes())
            if (job->valueByNameAsBool(QStringLiteral("modified"), false))
                result.append(job);
    } catch (...) {
        CCALMessageHandler::instance()->appendException(
            this, QStringLiteral("TLV_CAL::CAbstractSystemController::getModifiedJobNodes()"));
    }
    return result;
}

QStringList CAbstractSystemController::getModifiedJobNodeNames()
{
    QStringList result;
    try {
        for (CAbstractNode* job : getModifiedJobNodes())
            result.append(job->getName());
    } catch (...) {
        CCALMessageHandler::instance()->appendException(
            this, QStringLiteral("TLV_CAL::CAbstractSystemController::getModifiedJobNodeNames()"));
    }
    return result;
}

void CAbstractSystemController::initializeSelectedNode()
{
    if (getControllerHandle() == TLV_INVALID_HANDLE_VALUE || isConnectionAborted())
        return;
    if (CStringVariableNode* selected = m_statJobSelectedNode.load())
        selected->processNodeValueChanged();
    updateSelectedNode();
}

void CAbstractSystemController::updateSelectedNode()
{
    QString name;
    const SystemControllerConnectionState state = getConnectionState();
    CStringVariableNode* variable = m_statJobSelectedNode.load();
    if (getControllerHandle() != TLV_INVALID_HANDLE_VALUE && (state == Connecting || state == Connected) && variable)
        name = variable->getValue();
    CAbstractNode* current = name.isEmpty() ? nullptr : getNode(name);
    CAbstractNode* previous = m_selectedNode.exchange(current);
    if (current != previous)
        emit selectedNodeChanged(this, current, previous);
}

CAbstractNode* CAbstractSystemController::getSelectedNode() const
{
    return connectedWithHandle() ? m_selectedNode.load() : nullptr;
}

namespace {

const QString kCpuLoad = QStringLiteral("stat.cpu.load");
const QString kMemoryUsage = QStringLiteral("stat.memory.fw");

} // namespace

void CAbstractSystemController::watchMonitor(const QString& name, void (CAbstractSystemController::*slot)(QObject*),
                                             bool watch, const char* place)
{
    try {
        auto* variable = qobject_cast<CVariableNode*>(getNode(name));
        if (!variable)
            return;
        if (!watch) {
            disconnect(variable, &CVariableNode::nodeValueChanged, this, slot);
            return;
        }
        connect(variable, &CVariableNode::nodeValueChanged, this, slot, Qt::UniqueConnection);
        (this->*slot)(variable);
    } catch (...) {
        CCALMessageHandler::instance()->appendException(
            this, QStringLiteral("TLV_CAL::CAbstractSystemController::") + QLatin1String(place));
    }
}

void CAbstractSystemController::initializeCpuLoad()
{
    watchMonitor(kCpuLoad, &CAbstractSystemController::onCpuLoadChanged, true, "initializeCpuLoad()");
}

void CAbstractSystemController::deinitializeCpuLoad()
{
    watchMonitor(kCpuLoad, &CAbstractSystemController::onCpuLoadChanged, false, "deinitializeCpuLoad()");
}

void CAbstractSystemController::initializeFwMemoryUsage()
{
    watchMonitor(kMemoryUsage, &CAbstractSystemController::onMemoryUsageChanged, true, "initializeFwMemoryUsage()");
}

void CAbstractSystemController::deInitializeFwMemoryUsage()
{
    watchMonitor(kMemoryUsage, &CAbstractSystemController::onMemoryUsageChanged, false,
                 "deInitializeFwMemoryUsage()");
}

void CAbstractSystemController::onCpuLoadChanged(QObject* sender)
{
    if (auto* load = qobject_cast<CIntVariableNode*>(sender))
        emit cpuLoadChanged(load->getValue());
}

void CAbstractSystemController::onMemoryUsageChanged(QObject* sender)
{
    if (auto* usage = qobject_cast<CFloatVariableNode*>(sender))
        emit memoryUsageChanged(usage->getValue());
}

void CAbstractSystemController::setUseClientTime(bool on)
{
    m_useClientTime = on;
    if (on) {
        enableClientTime();
        return;
    }
    m_clientTimeTimer->stop();
    disconnect(m_clientTimeTimer, nullptr, nullptr, nullptr);
}

void CAbstractSystemController::enableClientTime()
{
    if (!m_useClientTime || !hasFeature(QStringLiteral("ClientTime")))
        return;
    m_clientTimeTimer->stop();
    m_clientTimeTimer->setInterval(500);
    disconnect(m_clientTimeTimer, nullptr, nullptr, nullptr);
    connect(m_clientTimeTimer, &QTimer::timeout, m_clientTimeTimer, [this] { writeClientTime(); });
    m_clientTimeTimer->start();
}

// A write starts only when the text differs from the node's value, so only
// when the shown second or day has changed.
void CAbstractSystemController::writeClientTime()
{
    if (!connectedWithHandle() || !m_useClientTime)
        return;
    const QDateTime now = QDateTime::currentDateTime();
    if (auto* time = qobject_cast<CVariableNode*>(getNode(QStringLiteral("stat.clienttime.TimeStr"))))
        time->setValueAsString(now.toString(QStringLiteral("HH:mm:ss")));
    if (auto* date = qobject_cast<CVariableNode*>(getNode(QStringLiteral("stat.clienttime.DateStr"))))
        date->setValueAsString(now.date().toString(QStringLiteral("yyyy-MM-dd")));
}

void CAbstractSystemController::processDeviceManagedStateChanged(CDeviceNode* deviceNode)
{
    emit deviceManagedStateChanged(this, deviceNode);
}

void CAbstractSystemController::processJobModifiedStateChanged(CJobNode* jobNode)
{
    emit jobModifiedStateChanged(this, jobNode);
}

void CAbstractSystemController::processExecStateChanged(CAbstractJobNode* jobNode)
{
    emit execStateChanged(this, jobNode);
}

void CAbstractSystemController::saveConnectionState(QSettings* settings)
{
    CSettingsInUse in(settings);
    in->beginGroup(getSettingsGroupName());
    in->setValue(QStringLiteral("connected"), getConnectionState() == Connected);
    in->endGroup();
}

void CAbstractSystemController::restoreConnectionState(QSettings* settings, bool blocking)
{
    bool connected = false;
    {
        CSettingsInUse in(settings);
        in->beginGroup(getSettingsGroupName());
        connected = in->value(QStringLiteral("connected"), false).toBool();
        in->endGroup();
    }
    if (connected)
        connectDevice(blocking);
}

void CAbstractSystemController::setFontPath(const QString& path)
{
    const HController handle = getControllerHandle();
    if (handle != TLV_INVALID_HANDLE_VALUE)
        SetFontPath(handle, path.toUtf8().constData());
}

void CAbstractSystemController::setFontPath(const QStringList& paths)
{
    setFontPath(paths.join(QLatin1Char(';')));
}

void CAbstractSystemController::setPenPath(const QString& path)
{
    const HController handle = getControllerHandle();
    if (getConnectionState() == Connected && handle != TLV_INVALID_HANDLE_VALUE)
        SetPenPath(handle, path.toUtf8().constData());
}

void CAbstractSystemController::setPenPath(const QStringList& paths)
{
    setPenPath(paths.join(QLatin1Char(';')));
}

void CAbstractSystemController::setRequestLogFile(const QString& fileName, bool deleteExisting,
                                                  unsigned int maxSizeInMB)
{
    SetRequestLogFilename(fileName.toUtf8().constData(), deleteExisting ? 1 : 0, maxSizeInMB);
}

void CAbstractSystemController::disableRequestLog()
{
    setRequestLogFile(QString(), false, 0);
}

void CAbstractSystemController::connectDevice(bool blocking)
{
    if (getConnectionState() != Disconnected || getControllerHandle() != TLV_INVALID_HANDLE_VALUE
        || m_connectThread)
        return;
    // An abort ends one connect, not the object's later ones.
    m_abortConnection.setValue(false);
    setConnectionState(Connecting);

    if (!blocking) {
        TLV_Common::CBackgroundActivity::instance()->inc();
        m_connectThread = new QThread();
        m_connectThread->setObjectName(QStringLiteral("ConnectControllerThread"));
        auto* worker = new CControllerConnectionWorker(nullptr);
        worker->setController(this);
        worker->moveToThread(m_connectThread);
        m_connectWorker = worker;
        connect(m_connectThread, &QThread::started, worker, &CControllerConnectionWorker::attachDevice);
        connect(worker, &CControllerConnectionWorker::deviceAttached, this,
                &CAbstractSystemController::onCreateObjects);
        connect(this, &CAbstractSystemController::objectsCreated, worker,
                &CControllerConnectionWorker::performInitialization);
        connect(worker, &CControllerConnectionWorker::initializationFinished, this,
                &CAbstractSystemController::onInitializationFinished);
        m_connectThread->start(QThread::InheritPriority);
        return;
    }

    TLV_Common::CActivityGuard busy(TLV_Common::CBackgroundActivity::instance());
    const HController handle = attachToPhysicalDevice();
    setControllerHandle(handle);
    if (handle == TLV_INVALID_HANDLE_VALUE) {
        // A connect that yields no handle ends where it began.
        setConnectionState(Disconnected);
        return;
    }
    initializeFeatureList();
    createFileTypeManager();
    createNodeFactory();
    createNodeTree();
    runInitializationSteps();
    setConnectionState(Connected);
}

void CAbstractSystemController::runInitializationSteps()
{
    const HController handle = getControllerHandle();
    if (handle != TLV_INVALID_HANDLE_VALUE)
        CCallbackManager::instance()->reopenDeliveries(handle);
    initializeNodeReferences();
    initializeListsAndMaps();
    initializeResources();
    registerCallbacks();
    createConnections();
    initializeSelectedNode();
    initializePLCState();
    initializeCpuLoad();
    initializeFwMemoryUsage();
}

void CAbstractSystemController::onCreateObjects()
{
    if (getControllerHandle() != TLV_INVALID_HANDLE_VALUE) {
        initializeFeatureList();
        createFileTypeManager();
        createNodeFactory();
        createNodeTree();
    }
    emit objectsCreated();
}

void CAbstractSystemController::onInitializationFinished()
{
    if (!m_connectThread)
        return;
    if (isConnectionAborted() || getControllerHandle() == TLV_INVALID_HANDLE_VALUE) {
        internalDisconnectDevice();
        // The family's detach acts only while Disconnecting: a handle the
        // attach obtained is released here, so no session stays open.
        const HController handle = getControllerHandle();
        if (handle != TLV_INVALID_HANDLE_VALUE) {
            DisconnectController(handle);
            setControllerHandle(TLV_INVALID_HANDLE_VALUE);
        }
        setConnectionState(Disconnected);
    } else {
        setConnectionState(Connected);
    }
    finishConnectThread();
}

void CAbstractSystemController::finishConnectThread()
{
    QThread* thread = m_connectThread;
    if (!thread)
        return;
    thread->quit();
    thread->wait();
    deleteConnectWorker();
    thread->deleteLater();
    m_connectThread = nullptr;
    TLV_Common::CBackgroundActivity::instance()->dec();
}

// The worker is ours and goes only after its thread was joined: deleting
// itself on its own thread raced with this thread still cutting its
// connections (a write into freed memory).
void CAbstractSystemController::deleteConnectWorker()
{
    delete m_connectWorker;
    m_connectWorker = nullptr;
}

void CAbstractSystemController::stopConnectThread()
{
    QThread* thread = m_connectThread;
    if (!thread)
        return;
    m_abortConnection.setValue(true);
    // Nothing of the worker may reach this object any more.
    if (m_connectWorker) {
        disconnect(m_connectWorker, nullptr, this, nullptr);
        disconnect(this, nullptr, m_connectWorker, nullptr);
    }
    thread->quit();
    thread->wait();
    deleteConnectWorker();
    delete thread;
    m_connectThread = nullptr;
    TLV_Common::CBackgroundActivity::instance()->dec();
    const HController handle = getControllerHandle();
    if (handle != TLV_INVALID_HANDLE_VALUE) {
        DisconnectController(handle);
        setControllerHandle(TLV_INVALID_HANDLE_VALUE);
    }
}

void CAbstractSystemController::disconnectDevice(bool)
{
    if (getConnectionState() != Connected || getControllerHandle() == TLV_INVALID_HANDLE_VALUE)
        return;
    setConnectionState(Disconnecting);
    internalDisconnectDevice();
    setConnectionState(Disconnected);
}

void CAbstractSystemController::resetDevice()
{
    setControllerHandle(TLV_INVALID_HANDLE_VALUE);
    setConnectionState(Disconnecting);
    internalDisconnectDevice();
    setConnectionState(Disconnected);
}

void CAbstractSystemController::internalDisconnectDevice()
{
    try {
        TLV_Common::CActivityGuard busy(TLV_Common::CBackgroundActivity::instance());
        const HController handle = getControllerHandle();
        deInitializeFwMemoryUsage();
        deinitializeCpuLoad();
        deinitializePLCState();
        // Kovlink's unregistration waits for running callbacks: none may wait
        // for us, so the deliveries close before anything is taken down.
        if (handle != TLV_INVALID_HANDLE_VALUE)
            CCallbackManager::instance()->closeDeliveries(handle);
        destroyConnections();
        unregisterCallbacks();
        // Resources are released while the build name is still known.
        deinitializeResources();
        {
            QMutexLocker locker(&m_firmwareBuildNameLock);
            m_firmwareBuildName.clear();
        }
        deinitializeNodeReferences();
        deinitializeListsAndMaps();
        destroyNodeTree();
        destroyNodeFactory();
        destroyFileTypeManager();
        deinitializeFeatureList();
        setControllerHandle(detachFromPhysicalDevice());
    } catch (...) {
        CCALMessageHandler::instance()->appendException(
            this, QStringLiteral("CAbstractSystemController::internalDisconnectDevice()"));
    }
}

void CAbstractSystemController::abortConnectionThread()
{
    try {
        if (getConnectionState() != Connecting || !m_connectThread || !m_connectThread->isRunning())
            return;
        TLV_Common::CActivityGuard wait(TLV_Common::CForegroundActivity::instance());
        m_abortConnection.setValue(true);
        QElapsedTimer timer;
        timer.start();
        while (m_connectThread && timer.elapsed() < 30000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    } catch (...) {
        CCALMessageHandler::instance()->appendException(
            this, QStringLiteral("CAbstractSystemController::abortConnectionThread()"));
    }
}

void CAbstractSystemController::initializePLCState()
{
    const HController handle = getControllerHandle();
    if (handle == TLV_INVALID_HANDLE_VALUE || isConnectionAborted())
        return;
    int value = 0;
    int reserved = 0;
    // A failed query keeps the word as it was: never a job shown ready or
    // active from a word Kovlink did not write.
    if (GetPLCState(handle, &value, &reserved) == 0)
        m_plcState->setState(unsigned(value));
    emit plcStateChanged(this);
}

void CAbstractSystemController::deinitializePLCState()
{
    m_plcState->setState(0);
    emit plcStateChanged(this);
}

void CAbstractSystemController::createFileTypeManager()
{
    if (!m_fileTypeManager)
        m_fileTypeManager = new TLV_Common::CFileTypeManager(nullptr);
}

void CAbstractSystemController::destroyFileTypeManager()
{
    delete m_fileTypeManager;
    m_fileTypeManager = nullptr;
}

void CAbstractSystemController::createNodeFactory()
{
    if (!isConnectionAborted() && !m_nodeFactory.load())
        m_nodeFactory.store(new CNodeFactory(this));
}

void CAbstractSystemController::destroyNodeFactory()
{
    // Its destructor joins workers still running.
    delete m_nodeFactory.exchange(nullptr);
}

// --- the mirrored node tree -------------------------------------------------

void CAbstractSystemController::createNodeTree()
{
    const HController handle = getControllerHandle();
    CNodeFactory* factory = m_nodeFactory.load();
    if (handle == TLV_INVALID_HANDLE_VALUE)
        return;
    if (!isConnectionAborted() && !m_rootNode.load() && factory) {
        const HNodeObject root = GetNodeFromCache(handle, "");
        if (root != TLV_INVALID_HANDLE_VALUE)
            m_rootNode.store(factory->createNode(root, this, 1000));
    }
    if (isConnectionAborted() || !factory)
        return;
    const std::pair<const char*, std::atomic<CAbstractNode*>*> tops[] = {
        {"usr", &m_usrNode}, {"dev", &m_devNode}, {"stat", &m_statNode},
        {"sys", &m_sysNode}, {"drv", &m_drvNode}, {"dbg", &m_dbgNode}};
    for (const auto& top : tops) {
        CAbstractNode* node = getNode(QString::fromLatin1(top.first));
        // Stored before the worker starts: the class of a set below "drv"
        // depends on the "drv" reference.
        top.second->store(node);
        factory->createAllChildren(node);
    }
}

void CAbstractSystemController::destroyNodeTree()
{
    if (CNodeFactory* factory = m_nodeFactory.load())
        factory->stopSubtreeWorkers();
    QList<CAbstractNode*> nodes;
    {
        QReadLocker locker(&m_nodeMapLock);
        nodes = m_nodeObjectMap.values();
    }
    nodes.removeAll(nullptr);
    // Receivers of nodeDestroying may call lookups: no lock is held here.
    for (CAbstractNode* node : nodes)
        node->processNodeDeleting();
    // Children before parents, whatever their handles: no node outlives its
    // parent pointer's object.
    std::stable_sort(nodes.begin(), nodes.end(),
                     [](CAbstractNode* a, CAbstractNode* b) { return a->getLevel() > b->getLevel(); });
    for (CAbstractNode* node : nodes)
        delete node;
    clearNodeReferences();
    QWriteLocker locker(&m_nodeMapLock);
    m_nodeObjectMap.clear();
    m_unmirrorableHandles.clear();
}

void CAbstractSystemController::clearNodeReferences()
{
    for (std::atomic<CAbstractNode*>* reference :
         {&m_rootNode, &m_usrNode, &m_devNode, &m_statNode, &m_sysNode, &m_drvNode, &m_dbgNode})
        reference->store(nullptr);
    deinitializeNodeReferences();
}

void CAbstractSystemController::initializeNodeReferences()
{
    if (getControllerHandle() == TLV_INVALID_HANDLE_VALUE || isConnectionAborted())
        return;
    try {
        m_usrJobNode.store(getNode(QStringLiteral("usr.job")));
        m_usrPensNode.store(getNode(QStringLiteral("usr.pens")));
        m_usrDataNode.store(getNode(QStringLiteral("usr.data")));
        m_usrDataFontsNode.store(getNode(QStringLiteral("usr.data.fonts")));
        m_usrDataBitmapNode.store(getNode(QStringLiteral("usr.data.bitmap")));
        m_usrDataHpglNode.store(getNode(QStringLiteral("usr.data.hpgl")));
        m_sysJobnodesNode.store(getNode(QStringLiteral("sys.jobnodes")));
        m_sysJobNode.store(getNode(QStringLiteral("sys.job")));
        m_sysJobClassificationsNode.store(getNode(QStringLiteral("sys.job.classifications")));
        m_sysBoardNameNode.store(qobject_cast<CStringVariableNode*>(getNode(QStringLiteral("sys.BoardName"))));
        m_statJobSelectedNode.store(
            qobject_cast<CStringVariableNode*>(getNode(QStringLiteral("stat.job.SelectedNode"))));
        m_selectedNode.store(nullptr);
    } catch (...) {
        CCALMessageHandler::instance()->appendException(
            this, QStringLiteral("TLV_CAL::CAbstractSystemController::initializeNodeReferences()"));
    }
}

void CAbstractSystemController::deinitializeNodeReferences()
{
    for (std::atomic<CAbstractNode*>* reference :
         {&m_usrJobNode, &m_usrPensNode, &m_usrDataNode, &m_usrDataFontsNode, &m_usrDataBitmapNode,
          &m_usrDataHpglNode, &m_sysJobnodesNode, &m_sysJobNode, &m_sysJobClassificationsNode, &m_selectedNode})
        reference->store(nullptr);
    m_sysBoardNameNode.store(nullptr);
    m_statJobSelectedNode.store(nullptr);
}

CAbstractNode* CAbstractSystemController::enterNodeObject(CAbstractNode* node)
{
    QWriteLocker locker(&m_nodeMapLock);
    CAbstractNode*& entry = m_nodeObjectMap[node->getNodeHandle()];
    if (!entry)
        entry = node;
    return entry;
}

void CAbstractSystemController::removeNodeObject(HNodeObject handle, CAbstractNode* node)
{
    {
        QWriteLocker locker(&m_nodeMapLock);
        auto it = m_nodeObjectMap.find(handle);
        if (it != m_nodeObjectMap.end() && it.value() == node)
            m_nodeObjectMap.erase(it);
    }
    // A well-known node the controller deletes takes its reference along.
    for (std::atomic<CAbstractNode*>* reference :
         {&m_rootNode, &m_usrNode, &m_devNode, &m_statNode, &m_sysNode, &m_drvNode, &m_dbgNode, &m_usrJobNode,
          &m_usrPensNode, &m_usrDataNode, &m_usrDataFontsNode, &m_usrDataBitmapNode, &m_usrDataHpglNode,
          &m_sysJobnodesNode, &m_sysJobNode, &m_sysJobClassificationsNode, &m_selectedNode}) {
        CAbstractNode* expected = node;
        reference->compare_exchange_strong(expected, nullptr);
    }
    for (std::atomic<CStringVariableNode*>* reference : {&m_sysBoardNameNode, &m_statJobSelectedNode}) {
        CStringVariableNode* held = reference->load();
        if (held && static_cast<CAbstractNode*>(held) == node)
            reference->compare_exchange_strong(held, nullptr);
    }
}

CAbstractNode* CAbstractSystemController::createNodeObject(HNodeObject handle)
{
    CNodeFactory* factory = m_nodeFactory.load();
    return factory ? factory->createNode(handle, this, 1000) : nullptr;
}

CAbstractNode* CAbstractSystemController::getNode(const QString& nodeName)
{
    try {
        const HController handle = getControllerHandle();
        if (lookupsRefused() || handle == TLV_INVALID_HANDLE_VALUE)
            return nullptr;
        const HNodeObject node = GetNodeFromCache(handle, nodeName.toUtf8().constData());
        if (node == TLV_INVALID_HANDLE_VALUE)
            return nullptr;
        if (CAbstractNode* found = findExistingNode(node))
            return found;
        return createNodeObject(node);
    } catch (...) {
        CCALMessageHandler::instance()->appendException(
            this, QStringLiteral("TLV_CAL::CAbstractSystemController::getNode(QString nodeName)"));
    }
    return nullptr;
}

CAbstractNode* CAbstractSystemController::getNode(HNodeObject nodeHandle)
{
    try {
        if (lookupsRefused() || nodeHandle == TLV_INVALID_HANDLE_VALUE)
            return nullptr;
        {
            QReadLocker locker(&m_nodeMapLock);
            if (CAbstractNode* found = m_nodeObjectMap.value(nodeHandle))
                return found;
            if (!m_nodeFactory.load() || m_unmirrorableHandles.contains(nodeHandle))
                return nullptr;
        }
        CAbstractNode* node = createNodeObject(nodeHandle);
        if (!node) {
            QWriteLocker locker(&m_nodeMapLock);
            if (!m_unmirrorableHandles.contains(nodeHandle))
                m_unmirrorableHandles.append(nodeHandle);
        }
        return node;
    } catch (...) {
        CCALMessageHandler::instance()->appendException(
            this, QStringLiteral("CAbstractSystemController::getNode(HNodeObject nodeHandle)"));
    }
    return nullptr;
}

CAbstractNode* CAbstractSystemController::findExistingNode(const QString& nodeName)
{
    try {
        const HController handle = getControllerHandle();
        if (lookupsRefused() || handle == TLV_INVALID_HANDLE_VALUE)
            return nullptr;
        const HNodeObject node = GetNodeFromCache(handle, nodeName.toUtf8().constData());
        return node == TLV_INVALID_HANDLE_VALUE ? nullptr : findExistingNode(node);
    } catch (...) {
        CCALMessageHandler::instance()->appendException(
            this, QStringLiteral("TLV_CAL::CAbstractSystemController::findExistingNode(QString nodeName)"));
    }
    return nullptr;
}

CAbstractNode* CAbstractSystemController::findExistingNode(HNodeObject nodeHandle)
{
    try {
        if (lookupsRefused() || nodeHandle == TLV_INVALID_HANDLE_VALUE)
            return nullptr;
        QReadLocker locker(&m_nodeMapLock);
        return m_nodeObjectMap.value(nodeHandle);
    } catch (...) {
        CCALMessageHandler::instance()->appendException(
            this, QStringLiteral("CAbstractSystemController::findExistingNode(HNodeObject nodeHandle)"));
    }
    return nullptr;
}

namespace {

// The text before the last "."; a name without one is its own parent path.
QString parentPathOf(const QString& nodeName)
{
    const int dot = nodeName.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? nodeName : nodeName.left(dot);
}

} // namespace

CAbstractNode* CAbstractSystemController::findParentNode(const QString& nodeName)
{
    try {
        if (lookupsRefused() || getControllerHandle() == TLV_INVALID_HANDLE_VALUE)
            return nullptr;
        return getNode(parentPathOf(nodeName));
    } catch (...) {
        CCALMessageHandler::instance()->appendException(
            this, QStringLiteral("TLV_CAL::CAbstractSystemController::findParentNode()"));
    }
    return nullptr;
}

CAbstractNode* CAbstractSystemController::findParentNode(HNodeObject nodeHandle)
{
    const HController handle = getControllerHandle();
    if (lookupsRefused() || handle == TLV_INVALID_HANDLE_VALUE || nodeHandle == TLV_INVALID_HANDLE_VALUE)
        return nullptr;
    const HNodeObject parent = GetParentNode(handle, nodeHandle);
    if (parent == TLV_INVALID_HANDLE_VALUE)
        return nullptr;
    if (CAbstractNode* found = findExistingNode(parent))
        return found;
    return createNodeObject(parent);
}

bool CAbstractSystemController::nodeExists(const QString& nodeName)
{
    try {
        return findExistingNode(nodeName) != nullptr;
    } catch (...) {
        CCALMessageHandler::instance()->appendException(
            this, QStringLiteral("TLV_CAL::CAbstractSystemController::nodeExists(QString nodeName)"));
    }
    return false;
}

bool CAbstractSystemController::nodeExists(HNodeObject nodeHandle)
{
    try {
        return findExistingNode(nodeHandle) != nullptr;
    } catch (...) {
        CCALMessageHandler::instance()->appendException(
            this, QStringLiteral("TLV_CAL::CAbstractSystemController::nodeExists(HNodeObject nodeHandle)"));
    }
    return false;
}

bool CAbstractSystemController::parentNodeExists(const QString& nodeName)
{
    return nodeExists(parentPathOf(nodeName));
}

bool CAbstractSystemController::parentNodeExists(HNodeObject nodeHandle)
{
    const HController handle = getControllerHandle();
    if (lookupsRefused() || handle == TLV_INVALID_HANDLE_VALUE || nodeHandle == TLV_INVALID_HANDLE_VALUE)
        return false;
    return nodeExists(GetParentNode(handle, nodeHandle));
}

HNodeObject CAbstractSystemController::getNodeHandle(const QString& nodeName)
{
    try {
        const HController handle = getControllerHandle();
        if (nodeName.isEmpty() || handle == TLV_INVALID_HANDLE_VALUE)
            return TLV_INVALID_HANDLE_VALUE;
        return GetNodeFromCache(handle, nodeName.toUtf8().constData());
    } catch (...) {
        CCALMessageHandler::instance()->appendException(
            this, QStringLiteral("CAbstractSystemController::getNodeHandle()"));
    }
    return TLV_INVALID_HANDLE_VALUE;
}

HNodeObject CAbstractSystemController::getParentNodeHandle(HNodeObject nodeHandle)
{
    try {
        const HController handle = getControllerHandle();
        if (nodeHandle == TLV_INVALID_HANDLE_VALUE || handle == TLV_INVALID_HANDLE_VALUE)
            return TLV_INVALID_HANDLE_VALUE;
        return GetParentNode(handle, nodeHandle);
    } catch (...) {
        CCALMessageHandler::instance()->appendException(
            this, QStringLiteral("CAbstractSystemController::getParentNodeHandle()"));
    }
    return TLV_INVALID_HANDLE_VALUE;
}

int CAbstractSystemController::getNodeIndex(HNodeObject nodeHandle)
{
    try {
        const HController handle = getControllerHandle();
        if (nodeHandle == TLV_INVALID_HANDLE_VALUE || handle == TLV_INVALID_HANDLE_VALUE)
            return -1;
        int index = -1;
        return GetNodeIndex(handle, nodeHandle, &index) == 0 ? index : -1;
    } catch (...) {
        CCALMessageHandler::instance()->appendException(
            this, QStringLiteral("CAbstractSystemController::getNodeIndex()"));
    }
    return -1;
}

QString CAbstractSystemController::getNodeFullName(HNodeObject nodeHandle)
{
    try {
        const HController handle = getControllerHandle();
        if (nodeHandle == TLV_INVALID_HANDLE_VALUE || handle == TLV_INVALID_HANDLE_VALUE)
            return QString();
        return CAbstractNode::getFullName(handle, nodeHandle);
    } catch (...) {
        CCALMessageHandler::instance()->appendException(
            this, QStringLiteral("CAbstractSystemController::getNodeFullName()"));
    }
    return QString();
}

QString CAbstractSystemController::getNodeName(HNodeObject nodeHandle)
{
    try {
        const HController handle = getControllerHandle();
        if (nodeHandle == TLV_INVALID_HANDLE_VALUE || handle == TLV_INVALID_HANDLE_VALUE)
            return QString();
        QString name;
        if (TLV_NODEINFO* record = GetNodeInfoExt(handle, nodeHandle, TLV_NODEINFO_NAME)) {
            name = QString::fromUtf8(record->name);
            DestroyNodeInfo(record);
        }
        return name;
    } catch (...) {
        CCALMessageHandler::instance()->appendException(
            this, QStringLiteral("CAbstractSystemController::getNodeName()"));
    }
    return QString();
}

CAbstractNode* CAbstractSystemController::getSubtree(const QString& nodeName)
{
    CAbstractNode* node = getNode(nodeName);
    if (CNodeFactory* factory = m_nodeFactory.load())
        factory->createAllChildren(node);
    return node;
}

CAbstractNode* CAbstractSystemController::getSubtree(HNodeObject nodeHandle)
{
    CAbstractNode* node = getNode(nodeHandle);
    if (CNodeFactory* factory = m_nodeFactory.load())
        factory->createAllChildren(node);
    return node;
}

void CAbstractSystemController::deleteNodeRecursive(CAbstractNode* node)
{
    if (!node)
        return;
    try {
        // A snapshot of the children, last first; a child that cannot be
        // mirrored is passed over, so the walk always ends.
        const QList<HNodeObject> children = node->willBeDeleted() || node->getInitState() != Initialised
                                                ? QList<HNodeObject>()
                                                : node->childNodeHandleList();
        for (int i = children.size() - 1; i >= 0; --i)
            if (CAbstractNode* child = getNode(children.at(i)))
                deleteNodeRecursive(child);
        emit nodeDeleting(this, node);
        node->processNodeDeleting();
        node->deinitNode();
        node->deleteLater();
    } catch (...) {
        CCALMessageHandler::instance()->appendException(
            this, QStringLiteral("TLV_CAL::CAbstractSystemController::deleteNodeRecursive()"));
    }
}

void CAbstractSystemController::dumpNodeMap()
{
    qDebug("%s", (getFriendlyHardwareId() + QStringLiteral(" nodeNameMap:")).toLocal8Bit().constData());
    QList<QString> lines;
    {
        QReadLocker locker(&m_nodeMapLock);
        for (auto it = m_nodeObjectMap.cbegin(); it != m_nodeObjectMap.cend(); ++it) {
            if (it.value())
                lines.append(QStringLiteral("   $%1 %2")
                                 .arg(quint32(it.value()->getNodeHandle()), 8, 16, QLatin1Char('0'))
                                 .arg(it.value()->getFullName()));
            else
                lines.append(QStringLiteral("   $######### %1").arg(it.key()));
        }
    }
    for (const QString& line : lines)
        qDebug("%s", line.toLocal8Bit().constData());
}

void CAbstractSystemController::traceMapState()
{
    int entries = 0;
    {
        // Read under the lock: the map may be changing on a worker thread.
        QReadLocker locker(&m_nodeMapLock);
        entries = m_nodeObjectMap.size();
    }
    TLV_Common::CTraceFunctionHelper::trace(QStringLiteral("nodeObjectMap has %1 entries").arg(entries));
}

// --- asynchronous operations -------------------------------------------------

void CAbstractSystemController::retireWorkerLifeline()
{
    m_workerLifeline->retire();
}

bool CAbstractSystemController::mayStartOperation() const
{
    return getConnectionState() == Connected && getControllerHandle() != TLV_INVALID_HANDLE_VALUE;
}

CKovlinkFunctionWorker* CAbstractSystemController::beginOperation(const QString& description, uint* operationId,
                                                                  const std::function<void()>& before)
{
    *operationId = 0;
    const HController handle = getControllerHandle();
    if (getConnectionState() != Connected || handle == TLV_INVALID_HANDLE_VALUE)
        return nullptr;
    const uint id = m_operationCounter.next();
    {
        QWriteLocker locker(&m_operationMapLock);
        m_runningOperations.insert(id, description);
    }
    if (before)
        before();
    auto* worker = new CKovlinkFunctionWorker(this, id, handle, nullptr);
    connect(worker, &CKovlinkFunctionWorker::finished, this, &CAbstractSystemController::onFunctionWorkerFinished);
    *operationId = id;
    return worker;
}

uint CAbstractSystemController::startOperation(const QString& description, const char* slot,
                                                const COperationSetup& setup, QGenericArgument a0,
                                                QGenericArgument a1, QGenericArgument a2, QGenericArgument a3)
{
    uint id = 0;
    CKovlinkFunctionWorker* worker =
        beginOperation(QStringLiteral("CAbstractSystemController::") + description, &id, setup.before);
    if (!worker)
        return 0;
    if (setup.prepare)
        setup.prepare(worker);
    if (!QMetaObject::invokeMethod(worker, slot, Qt::QueuedConnection, a0, a1, a2, a3)) {
        // Never runs: it gives up its turn, and the operation ends as failed.
        disconnect(worker, nullptr, this, nullptr);
        worker->deleteLater();
        QMetaObject::invokeMethod(
            this, [this, id] { onFunctionWorkerFinished(id, false); }, Qt::QueuedConnection);
    }
    return id;
}

uint CAbstractSystemController::invokeOperation(const QString& description, const char* slot, QGenericArgument a0,
                                                 QGenericArgument a1, QGenericArgument a2)
{
    // Every caller passes the node handle first.
    const HNodeObject node = *static_cast<const HNodeObject*>(a0.data());
    COperationSetup setup;
    setup.prepare = [this, node](CKovlinkFunctionWorker* worker) {
        worker->setOrder(m_operationOrder, node, m_operationOrder->take(node));
    };
    return startOperation(description, slot, setup, a0, a1, a2);
}

uint CAbstractSystemController::setNodeValueAsString(HNodeObject node, const QString& value)
{
    return invokeOperation(QStringLiteral("setNodeValueAsString"), "setNodeValueAsString", Q_ARG(HNodeObject, node),
                           Q_ARG(QString, value));
}

uint CAbstractSystemController::setNodeValueAsBool(HNodeObject node, bool value)
{
    return invokeOperation(QStringLiteral("setNodeValueAsBool"), "setNodeValueAsBool", Q_ARG(HNodeObject, node),
                           Q_ARG(bool, value));
}

uint CAbstractSystemController::setNodeValueAsInt(HNodeObject node, int value)
{
    return invokeOperation(QStringLiteral("setNodeValueAsInt"), "setNodeValueAsInt", Q_ARG(HNodeObject, node),
                           Q_ARG(int, value));
}

uint CAbstractSystemController::setNodeValueAsInt64(HNodeObject node, qint64 value)
{
    return invokeOperation(QStringLiteral("setNodeValueAsInt64"), "setNodeValueAsInt64", Q_ARG(HNodeObject, node),
                           Q_ARG(qint64, value));
}

uint CAbstractSystemController::setNodeValueAsFloat(HNodeObject node, float value)
{
    return invokeOperation(QStringLiteral("setNodeValueAsFloat"), "setNodeValueAsFloat", Q_ARG(HNodeObject, node),
                           Q_ARG(float, value));
}

uint CAbstractSystemController::setNodeValueAsFloat64(HNodeObject node, double value)
{
    return invokeOperation(QStringLiteral("setNodeValueAsFloat64"), "setNodeValueAsFloat64",
                           Q_ARG(HNodeObject, node), Q_ARG(double, value));
}

uint CAbstractSystemController::setNodeValueAsBinary(HNodeObject node, QByteArray& value)
{
    return invokeOperation(QStringLiteral("setNodeValueAsBinary"), "setNodeValueAsBinary", Q_ARG(HNodeObject, node),
                           Q_ARG(QByteArray, value));
}

uint CAbstractSystemController::setNodeValueAsBinaryAndStoreLocal(HNodeObject node, QByteArray& value)
{
    return invokeOperation(QStringLiteral("setNodeValueAsBinaryAndStoreLocal"), "setNodeValueAsBinaryAndStoreLocal",
                           Q_ARG(HNodeObject, node), Q_ARG(QByteArray, value));
}

uint CAbstractSystemController::setNodeFlags(HNodeObject node, unsigned int flags)
{
    return invokeOperation(QStringLiteral("setNodeFlags"), "setNodeFlags", Q_ARG(HNodeObject, node),
                           Q_ARG(uint, flags));
}

uint CAbstractSystemController::setNodeMinMaxValue(HNodeObject node, float minimum, float maximum)
{
    return invokeOperation(QStringLiteral("setNodeMinMaxValue"), "setNodeMinMaxValue", Q_ARG(HNodeObject, node),
                           Q_ARG(float, minimum), Q_ARG(float, maximum));
}

uint CAbstractSystemController::setNodeUnit(HNodeObject node, const QString& unit)
{
    return invokeOperation(QStringLiteral("setNodeUnit"), "setNodeUnit", Q_ARG(HNodeObject, node),
                           Q_ARG(QString, unit));
}

void CAbstractSystemController::onFunctionWorkerFinished(uint operationId, bool success)
{
    if (!isOperationRunning(operationId))
        return;
    {
        QWriteLocker locker(&m_operationMapLock);
        m_runningOperations.remove(operationId);
    }
    emit operationFinished(operationId, success);
}

void CAbstractSystemController::onReqestedNodeNameChanged(uint operationId, QString path, QString newName)
{
    emit reqestedNodeNameChanged(this, operationId, path, newName);
}

void CAbstractSystemController::onNewSubtreeLoaded(uint operationId, QString path, QString subtreeName)
{
    emit newSubtreeLoaded(this, operationId, path, subtreeName);
}

void CAbstractSystemController::onSpecialJobCreated(uint operationId, bool success, HNodeObject nodeHandle)
{
    {
        QWriteLocker locker(&m_operationMapLock);
        m_runningOperations.remove(operationId);
    }
    emit specialJobCreated(operationId, success, nodeHandle);
}

bool CAbstractSystemController::isOperationRunning(uint operationId) const
{
    QReadLocker locker(&m_operationMapLock);
    return m_runningOperations.contains(operationId);
}

bool CAbstractSystemController::waitForOperationFinished(uint operationId, int timeout)
{
    try {
        QCoreApplication* application = QCoreApplication::instance();
        if (application && QThread::currentThread() == application->thread()) {
            CCALMessageHandler::instance()->appendMessage(
                CAL_OperationFailed, this, QStringLiteral("CAbstractSystemController::waitForOperationFinished()"),
                QStringLiteral("OPERATION"), QStringLiteral("waitForOperationFinished"), QStringLiteral("CAUSE"),
                QStringLiteral("CAbstractSystemController::waitForOperationFinished is called from the main thread "
                               "of the application. This may lead to several problems."),
                QStringLiteral("REMEDY"), QStringLiteral("Call this method from inside a thread only."));
            return false;
        }
        QElapsedTimer clock;
        clock.start();
        for (;;) {
            if (!isOperationRunning(operationId))
                return true;
            if (clock.elapsed() > qint64(timeout))
                return false;
            QThread::msleep(1);
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 1);
            QEventLoop loop;
            QTimer::singleShot(1, &loop, &QEventLoop::quit);
            loop.exec();
        }
    } catch (...) {
        CCALMessageHandler::instance()->appendException(
            this, QStringLiteral("CAbstractSystemController::waitForOperationFinished()"));
    }
    return false;
}

// --- node structure operations -------------------------------------------------

uint CAbstractSystemController::createNode(const QString& name, QString type, int index)
{
    COperationSetup setup;
    setup.prepare = [this](CKovlinkFunctionWorker* worker) {
        connect(worker, &CKovlinkFunctionWorker::reqestedNodeNameChanged, this,
                &CAbstractSystemController::onReqestedNodeNameChanged);
    };
    return startOperation(QStringLiteral("createNode, name = %1, type = %2").arg(name, type), "createNodeByTypeString",
                          setup, Q_ARG(QString, name), Q_ARG(QString, type), Q_ARG(int, index));
}

uint CAbstractSystemController::createNode(const QString& name, VAR_TYPE type, int index)
{
    COperationSetup setup;
    setup.prepare = [this](CKovlinkFunctionWorker* worker) {
        connect(worker, &CKovlinkFunctionWorker::reqestedNodeNameChanged, this,
                &CAbstractSystemController::onReqestedNodeNameChanged);
    };
    return startOperation(QStringLiteral("createNode, name = %1, type = %2").arg(name).arg(int(type)),
                          "createNodeByVarType", setup, Q_ARG(QString, name), Q_ARG(VAR_TYPE, type),
                          Q_ARG(int, index));
}

uint CAbstractSystemController::createPenVariable(const QString& driverName, const QString& variableName)
{
    return startOperation(QStringLiteral("createPenVariable, driver = %1, variable = %2").arg(driverName, variableName),
                          "createPenVariable", COperationSetup(), Q_ARG(QString, driverName),
                          Q_ARG(QString, variableName));
}

uint CAbstractSystemController::deleteNode(const QString& name)
{
    COperationSetup setup;
    setup.before = [this, name] {
        const HController handle = getControllerHandle();
        // Listeners hear of the deletion before the request leaves, even of a
        // node the cache does not know (all ones).
        emit subtreeDeleting(handle, GetNodeFromCache(handle, name.toUtf8().constData()));
    };
    return startOperation(QStringLiteral("deleteNode, Name = %1").arg(name), "deleteNodeByName", setup,
                          Q_ARG(QString, name));
}

uint CAbstractSystemController::deleteNode(HNodeObject node)
{
    COperationSetup setup;
    setup.before = [this, node] { emit subtreeDeleting(getControllerHandle(), node); };
    return startOperation(QStringLiteral("deleteNode, Handle = %1").arg(node), "deleteNodeByHandle", setup,
                          Q_ARG(HNodeObject, node));
}

uint CAbstractSystemController::deleteNode(CAbstractNode* node)
{
    return node ? deleteNode(node->getNodeHandle()) : 0;
}

uint CAbstractSystemController::renameNode(HNodeObject node, const QString& newName)
{
    if (!mayStartOperation())
        return 0;
    static const QRegularExpression separators(QStringLiteral("[.,;:]"));
    if (newName.isEmpty() || newName != newName.trimmed() || newName.contains(separators)) {
        CCALMessageHandler::instance()->appendMessage(CAL_IllegalNodeName, this,
                                                      QStringLiteral("CAbstractSystemController::renameNode()"));
        return 0;
    }
    return startOperation(QStringLiteral("renameNode, Handle = %1, newName = %2").arg(node).arg(newName),
                          "renameNode", COperationSetup(), Q_ARG(HNodeObject, node), Q_ARG(QString, newName));
}

uint CAbstractSystemController::moveSubtree(HNodeObject node, HNodeObject target, int index)
{
    return startOperation(
        QStringLiteral("moveSubtree, moveNodeHandle = %1, targetNodeHandle = %2").arg(node).arg(target),
        "moveSubtree", COperationSetup(), Q_ARG(HNodeObject, node), Q_ARG(HNodeObject, target), Q_ARG(int, index));
}

uint CAbstractSystemController::moveSubtree(CAbstractNode* node, CAbstractNode* target, int index)
{
    const char* missing = !node ? "moveNode" : !target ? "targetNode" : nullptr;
    if (missing) {
        CCALMessageHandler::instance()->appendMessage(CAL_ParameterValidationFailed, this,
                                                      QStringLiteral("CAbstractSystemController::moveSubtree()"),
                                                      QStringLiteral("PARAM"), QLatin1String(missing));
        return 0;
    }
    return moveSubtree(node->getNodeHandle(), target->getNodeHandle(), index);
}

uint CAbstractSystemController::loadSubtreeFromString(CAbstractNode* target, const QString& text, int index)
{
    if (!mayStartOperation() || !target || target->getNodeHandle() == TLV_INVALID_HANDLE_VALUE)
        return 0;
    const HNodeObject handle = target->getNodeHandle();
    COperationSetup setup;
    setup.prepare = [this](CKovlinkFunctionWorker* worker) {
        connect(worker, &CKovlinkFunctionWorker::newSubtreeLoaded, this,
                &CAbstractSystemController::onNewSubtreeLoaded);
    };
    return startOperation(QStringLiteral("loadSubtreeFromString, targetNodeHandle = %1").arg(handle), "loadSubtree",
                          setup, Q_ARG(HNodeObject, handle), Q_ARG(QString, text), Q_ARG(int, index));
}

uint CAbstractSystemController::loadSubtreeFromFile(CAbstractNode* target, const QString& path, int index)
{
    static const QString place = QStringLiteral("CAbstractSystemController::loadSubtreeFromFile()");
    if (!QFileInfo::exists(path)) {
        CCALMessageHandler::instance()->appendMessage(CAL_FileNotFound, this, place, QStringLiteral("FILE"), path);
        return 0;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        CCALMessageHandler::instance()->appendMessage(CAL_FileOpenFailed, this, place, QStringLiteral("FILE"), path,
                                                      QStringLiteral("ERRORDETAILS"),
                                                      tr("Open text file for read operation failed."));
        return 0;
    }
    TLV_Common::CActivityGuard busy(TLV_Common::CBackgroundActivity::instance());
    QTextStream stream(&file);
    return loadSubtreeFromString(target, stream.readAll(), index);
}

QString CAbstractSystemController::saveSubtreeToString(CAbstractNode* node)
{
    try {
        if (!mayStartOperation() || !node || node->getNodeHandle() == TLV_INVALID_HANDLE_VALUE)
            return QString();
        TLV_Common::CActivityGuard busy(TLV_Common::CBackgroundActivity::instance());
        char* dump = SaveTreeAsString(getControllerHandle(), node->getNodeHandle());
        if (!dump)
            return QString();
        const QString text = QString::fromUtf8(dump);
        FreeSaveTreeString(dump);
        return text;
    } catch (...) {
        CCALMessageHandler::instance()->appendException(
            this, QStringLiteral("CAbstractSystemController::saveSubtreeToString()"));
    }
    return QString();
}

void CAbstractSystemController::saveSubtreeToFile(CAbstractNode* node, const QString& path)
{
    static const QString place = QStringLiteral("CAbstractSystemController::saveSubtreeToFile()");
    TLV_Common::CActivityGuard busy(TLV_Common::CBackgroundActivity::instance());
    const QString text = saveSubtreeToString(node);
    if (text.isEmpty()) {
        // Nothing to write: an existing file stays as it was.
        CCALMessageHandler::instance()->appendMessage(
            CAL_OperationFailed, this, place, QStringLiteral("OPERATION"), QStringLiteral("saveSubtreeToString"),
            QStringLiteral("CAUSE"), tr("The function call returned an empty string."), QStringLiteral("REMEDY"),
            QString());
        return;
    }
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text | QIODevice::Truncate)) {
        CCALMessageHandler::instance()->appendMessage(CAL_FileOpenFailed, this, place, QStringLiteral("FILE"), path,
                                                      QStringLiteral("ERRORDETAILS"),
                                                      tr("Open text file for write operation failed."));
        return;
    }
    QTextStream stream(&file);
    stream << text;
    stream.flush();
    file.flush();
    file.close();
}

// --- job operations ------------------------------------------------------------

uint CAbstractSystemController::selectJob(const QString& name)
{
    return startOperation(QStringLiteral("selectJob, name = %1").arg(name), "selectJob", COperationSetup(),
                          Q_ARG(QString, name));
}

uint CAbstractSystemController::selectJob(HNodeObject node)
{
    return startOperation(QStringLiteral("selectJob, Handle = %1").arg(node), "selectJob", COperationSetup(),
                          Q_ARG(HNodeObject, node));
}

uint CAbstractSystemController::selectJob(CAbstractNode* node)
{
    return node ? selectJob(node->getNodeHandle()) : 0;
}

uint CAbstractSystemController::deselectJob(const QString& name)
{
    return startOperation(QStringLiteral("deselectJob, name = %1").arg(name), "deselectJob", COperationSetup(),
                          Q_ARG(QString, name));
}

uint CAbstractSystemController::deselectJob(HNodeObject node)
{
    return startOperation(QStringLiteral("deselectJob, Handle = %1").arg(node), "deselectJob", COperationSetup(),
                          Q_ARG(HNodeObject, node));
}

uint CAbstractSystemController::deselectJob(CAbstractNode* node)
{
    return node ? deselectJob(node->getNodeHandle()) : 0;
}

uint CAbstractSystemController::deselectJob()
{
    return deselectJob(getSelectedNode());
}

uint CAbstractSystemController::startJob()
{
    return startOperation(QStringLiteral("startJob"), "startJob", COperationSetup());
}

uint CAbstractSystemController::abortJob()
{
    return startOperation(QStringLiteral("abortJob"), "abortJob", COperationSetup());
}

uint CAbstractSystemController::beginSpecialJob(const QString& name, bool verify)
{
    COperationSetup setup;
    setup.prepare = [this](CKovlinkFunctionWorker* worker) {
        connect(worker, &CKovlinkFunctionWorker::specialJobCreated, this,
                &CAbstractSystemController::onSpecialJobCreated);
    };
    return startOperation(QStringLiteral("beginSpecialJob, name = %1").arg(name), "beginSpecialJob", setup,
                          Q_ARG(QString, name), Q_ARG(bool, verify));
}

uint CAbstractSystemController::endSpecialJob()
{
    return startOperation(QStringLiteral("endSpecialJob"), "endSpecialJob", COperationSetup());
}

uint CAbstractSystemController::startGetJobLines(HNodeObject node, int doSubNodes, uint cycleId)
{
    if (node == TLV_INVALID_HANDLE_VALUE)
        return 0;
    return startOperation(QStringLiteral("startGetJobLines, Handle = %1").arg(node), "startGetJobLines",
                          COperationSetup(), Q_ARG(HNodeObject, node), Q_ARG(int, doSubNodes), Q_ARG(uint, cycleId));
}

uint CAbstractSystemController::abortGetJobLines()
{
    return startOperation(QStringLiteral("abortGetJobLines"), "abortGetJobLines", COperationSetup());
}

uint CAbstractSystemController::jobNodesOffset(HNodeObject viewed, QList<HNodeObject> nodes, QPointF offset)
{
    return startOperation(QStringLiteral("jobNodesOffset"), "jobNodesOffset", COperationSetup(),
                          Q_ARG(HNodeObject, viewed), Q_ARG(QList<HNodeObject>, nodes), Q_ARG(QPointF, offset));
}

uint CAbstractSystemController::jobNodesRotate(HNodeObject viewed, QList<HNodeObject> nodes, float angle,
                                                QPointF centre)
{
    return startOperation(QStringLiteral("jobNodesRotate"), "jobNodesRotate", COperationSetup(),
                          Q_ARG(HNodeObject, viewed), Q_ARG(QList<HNodeObject>, nodes), Q_ARG(float, angle),
                          Q_ARG(QPointF, centre));
}

uint CAbstractSystemController::jobNodesScale(HNodeObject viewed, QList<HNodeObject> nodes, QPointF scale,
                                               QPointF origin)
{
    return startOperation(QStringLiteral("jobNodesScale"), "jobNodesScale", COperationSetup(),
                          Q_ARG(HNodeObject, viewed), Q_ARG(QList<HNodeObject>, nodes), Q_ARG(QPointF, scale),
                          Q_ARG(QPointF, origin));
}

uint CAbstractSystemController::jobNodesSlant(HNodeObject viewed, QList<HNodeObject> nodes, QPointF factors,
                                               QPointF origin)
{
    return startOperation(QStringLiteral("jobNodesSlant"), "jobNodesSlant", COperationSetup(),
                          Q_ARG(HNodeObject, viewed), Q_ARG(QList<HNodeObject>, nodes), Q_ARG(QPointF, factors),
                          Q_ARG(QPointF, origin));
}

uint CAbstractSystemController::jobNodesTransform(HNodeObject viewed, QList<HNodeObject> nodes,
                                                   QTransform transform)
{
    return startOperation(QStringLiteral("jobNodesTransform"), "jobNodesTransform", COperationSetup(),
                          Q_ARG(HNodeObject, viewed), Q_ARG(QList<HNodeObject>, nodes),
                          Q_ARG(QTransform, transform));
}

uint CAbstractSystemController::loadJob(const QString& file, bool clearFirst, bool select)
{
    COperationSetup setup;
    if (clearFirst) {
        setup.before = [this] {
            CAbstractNode* jobs = m_usrJobNode.load();
            if (!jobs)
                return;
            const HController handle = getControllerHandle();
            // Listeners let go of every job before the load request leaves.
            for (HNodeObject child : CAbstractNode::childNodeHandles(handle, jobs->getNodeHandle())) {
                if (child == TLV_INVALID_HANDLE_VALUE)
                    continue;
                if (CAbstractNode* existing = findExistingNode(child))
                    qDebug() << "CAbstractSystemController::loadJob, clearing" << existing->getFullName();
                emit subtreeDeleting(handle, child);
            }
        };
    }
    return startOperation(QStringLiteral("loadJob, filename = %1").arg(file), "loadJob", setup,
                          Q_ARG(QString, file), Q_ARG(bool, clearFirst), Q_ARG(bool, select));
}

uint CAbstractSystemController::saveJob(const QString& file, const QString& job, int includeDependencies,
                                         int resetModified)
{
    const QString suffix = QFileInfo(file).suffix().toLower();
    const bool xml = suffix.contains(QLatin1String("jobx"))
                     || (suffix.contains(QLatin1String("xml")) && hasFeature(QStringLiteral("XMLJobFileFormat")));
    const QString description = QStringLiteral("saveJob, filename = %1").arg(file);
    if (xml)
        return startOperation(description, "saveJobXML", COperationSetup(), Q_ARG(QString, file), Q_ARG(QString, job),
                              Q_ARG(int, includeDependencies), Q_ARG(int, resetModified));
    return startOperation(description, "saveJob", COperationSetup(), Q_ARG(QString, file), Q_ARG(QString, job));
}

// --- file operations ---------------------------------------------------------------

uint CAbstractSystemController::loadPen(const QString& file, const QString& pen)
{
    return startOperation(QStringLiteral("loadPen, filename = %1").arg(file), "loadPen", COperationSetup(),
                          Q_ARG(QString, file), Q_ARG(QString, pen));
}

uint CAbstractSystemController::savePen(const QString& file, const QString& pen)
{
    return startOperation(QStringLiteral("savePen, filename = %1").arg(file), "savePen", COperationSetup(),
                          Q_ARG(QString, file), Q_ARG(QString, pen));
}

uint CAbstractSystemController::loadFont(const QString& file)
{
    return startOperation(QStringLiteral("loadFont, filename = %1").arg(file), "loadFont", COperationSetup(),
                          Q_ARG(QString, file));
}

uint CAbstractSystemController::loadDistortion(const QString& file)
{
    // Only the exact lower-case ending names the XML form.
    const char* slot = file.endsWith(QLatin1String(".dstx")) ? "loadDataXMLFromFile" : "loadDistortion";
    return startOperation(QStringLiteral("loadDistortion, filename = %1").arg(file), slot, COperationSetup(),
                          Q_ARG(QString, file));
}

uint CAbstractSystemController::saveDistortion(const QString& file)
{
    return startOperation(QStringLiteral("saveDistortion, filename = %1").arg(file), "saveDistortion",
                          COperationSetup(), Q_ARG(QString, file));
}

uint CAbstractSystemController::saveDistortionXML(const QString& file)
{
    return startOperation(QStringLiteral("saveDistortionXML, filename = %1").arg(file), "saveDistortionXML",
                          COperationSetup(), Q_ARG(QString, file));
}

uint CAbstractSystemController::loadDataXML(const QString& xml)
{
    return startOperation(QStringLiteral("loadDataXML"), "loadDataXML", COperationSetup(), Q_ARG(QString, xml));
}

uint CAbstractSystemController::loadDataXMLFromFile(const QString& file)
{
    return startOperation(QStringLiteral("loadDataXMLFromFile, filename = %1").arg(file), "loadDataXMLFromFile",
                          COperationSetup(), Q_ARG(QString, file));
}

uint CAbstractSystemController::saveConfiguration()
{
    return startOperation(QStringLiteral("saveConfiguration"), "saveConfiguration", COperationSetup());
}

// --- pens, fonts and variable sub-types ---------------------------------------------

QStringList CAbstractSystemController::getAllPenNames(bool withoutSpecialPens)
{
    try {
        CAbstractNode* pens = m_usrPensNode.load();
        if (!pens || !pens->hasChildNodes())
            return QStringList();
        QStringList names = pens->childNodeNames();
        if (withoutSpecialPens) {
            names.removeAll(QStringLiteral("default"));
            names.removeAll(QStringLiteral("bitmap"));
        }
        return names;
    } catch (...) {
        CCALMessageHandler::instance()->appendException(
            this, QStringLiteral("TLV_CAL::CAbstractSystemController::getAllPenNames()"));
    }
    return QStringList();
}

QStringList CAbstractSystemController::getAllPenSections(const QString& penName)
{
    try {
        CAbstractNode* pens = m_usrPensNode.load();
        CAbstractNode* pen = pens ? pens->getChildByName(penName) : nullptr;
        if (pen && pen->hasChildNodes())
            return pen->childNodeNames();
    } catch (...) {
        CCALMessageHandler::instance()->appendException(
            this, QStringLiteral("TLV_CAL::CAbstractSystemController::getAllPenSection()"));
    }
    return QStringList();
}

QStringList CAbstractSystemController::getAllAvailableFonts()
{
    QStringList names;
    if (getConnectionState() != Connected)
        return names;
    try {
        TLV_Common::CActivityGuard wait(TLV_Common::CForegroundActivity::instance());
        TLV_FONTLIST* fonts = GetAllAvailableFontnames(getControllerHandle());
        if (!fonts)
            return names;
        for (int i = 0; i < fonts->count && fonts->names; ++i)
            names << QString::fromUtf8(fonts->names[i]);
        DestroyFontInfo(fonts);
    } catch (...) {
        CCALMessageHandler::instance()->appendException(
            this, QStringLiteral("TLV_CAL::CAbstractSystemController::getAllAvailableFonts()"));
        names.clear();
    }
    return names;
}

QStringList CAbstractSystemController::getVariableSubTypes() const
{
    if (!connectedWithHandle())
        return QStringList();
    // Offered alphabetically, not in the order of the type codes.
    return {QStringLiteral("BIN"),    QStringLiteral("BOOLEAN"), QStringLiteral("INT32"), QStringLiteral("INT64"),
            QStringLiteral("REAL32"), QStringLiteral("REAL64"),  QStringLiteral("SELECT"), QStringLiteral("SET"),
            QStringLiteral("STRING"), QStringLiteral("TEXT")};
}

// --- MIME data ------------------------------------------------------------------------

QString CAbstractSystemController::getMimeType()
{
    return QStringLiteral("vnd.telvor.veltrano.controllerinfo");
}

QMimeData* CAbstractSystemController::getMimeData() const
{
    auto* data = new QMimeData();
    data->setText(getName());
    QByteArray payload;
    QTextStream stream(&payload, QIODevice::WriteOnly);
    stream << QStringLiteral("Handle=0x%1\n").arg(uint(getControllerHandle()), 8, 16, QLatin1Char('0'))
           << QStringLiteral("Name=%1\n").arg(getName())
           << QStringLiteral("FriendlyHardwareId=%1\n").arg(getFriendlyHardwareId());
    stream.flush();
    data->setData(getMimeType(), payload);
    return data;
}

HController CAbstractSystemController::getControllerHandleFromMimeData(const QMimeData* mimeData)
{
    return CAbstractNode::handleFromMimeData(mimeData, getMimeType());
}

QString CAbstractSystemController::getControllerNameFromMimeData(const QMimeData* mimeData)
{
    return CAbstractNode::getMimeDataValueAsString(mimeData, getMimeType(), QStringLiteral("Name"));
}

QString CAbstractSystemController::getControllerFriendlyHardwareIdFromMimeData(const QMimeData* mimeData)
{
    return CAbstractNode::getMimeDataValueAsString(mimeData, getMimeType(), QStringLiteral("FriendlyHardwareId"));
}

// --- callback registration and wiring --------------------------------------------

namespace {

struct CKovlinkCall
{
    const char* name;
    int result;
};

const QString kConnectPlace = QStringLiteral("TLV_CAL::CAbstractSystemController::connectDevice()");
const QString kDisconnectPlace = QStringLiteral("TLV_CAL::CAbstractSystemController::disconnectDevice()");

} // namespace

void CAbstractSystemController::registerCallbacks()
{
    using namespace KovlinkCallbacks;
    const HController c = getControllerHandle();
    if (c == TLV_INVALID_HANDLE_VALUE || isConnectionAborted())
        return;
    void* self = this;
    // Braced lists run in order: every registration is made, whatever the
    // ones before answered.
    const CKovlinkCall calls[] = {
        {"RegisterOnStartOfNodeCreatedRequest", RegisterOnStartOfNodeCreatedRequest(c, &onStartOfNodeCreated, self)},
        {"RegisterOnEndOfNodeCreatedRequest", RegisterOnEndOfNodeCreatedRequest(c, &onEndOfNodeCreated, self)},
        {"RegisterOnNodeCreated", RegisterOnNodeCreated(c, &onNodeCreated)},
        {"RegisterOnStartOfNodeDeletedRequest", RegisterOnStartOfNodeDeletedRequest(c, &onStartOfNodeDeleted, self)},
        {"RegisterOnEndOfNodeDeletedRequest", RegisterOnEndOfNodeDeletedRequest(c, &onEndOfNodeDeleted, self)},
        {"RegisterOnNodeDeletedGlobal", RegisterOnNodeDeletedGlobal(c, &onNodeDeleted, self)},
        {"RegisterOnNodeWillBeDelteedGlobalRequest", RegisterOnNodeWillDeletedGlobal(c, &onNodeWillBeDeleted, self)},
        {"RegisterOnNodeMovedExt", RegisterOnNodeMovedExt(c, &onNodeMoved, self)},
        {"RegisterOnNodeModifiedGlobal", RegisterOnNodeModifiedGlobal(c, &onNodeModified, self)},
        {"RegisterOnNameChangedGlobal", RegisterOnNameChangedGlobal(c, &onNodeNameChanged, self)},
        {"RegisterOnValueChangedGlobal", RegisterOnValueChangedGlobal(c, &onNodeValueChanged, self)},
        {"RegisterOnPLCChanged", RegisterOnPLCChangedExt(c, &onPlcStateChanged, self)},
        {"RegisterOnTssData", RegisterOnTssData(c, &onTssData, self)},
        {"RegisterOnUpdateTssChannels", RegisterOnUpdateTssChannels(c, &onTssChannelsChanged, self)},
        {"RegisterOnJobLines", RegisterOnJobLines(c, &onJobLines)},
        {"RegisterOnDeviceCreated", RegisterOnDeviceCreated(c, &onDeviceCreated, self)},
        {"RegisterOnDeviceDeleted", RegisterOnDeviceDeleted(c, &onDeviceDeleted, self)},
        {"RegisterOnDeviceStateChanged", RegisterOnDeviceStateChanged(c, &onDeviceStateChanged, self)},
        {"RegisterOnDeviceErrorStateChanged", RegisterOnDeviceErrorStateChanged(c, &onDeviceErrorStateChanged, self)},
        {"RegisterOnDeviceParamStateChanged", RegisterOnDeviceParamStateChanged(c, &onDeviceParamStateChanged, self)},
        {"RegisterOnDevicePowerStateChanged", RegisterOnDevicePowerStateChanged(c, &onDevicePowerStateChanged, self)},
    };
    for (const CKovlinkCall& call : calls)
        if (call.result != 0)
            CCALMessageHandler::instance()->appendKovlinkError(call.result, this, kConnectPlace,
                                                               QLatin1String(call.name));
}

void CAbstractSystemController::unregisterCallbacks()
{
    using namespace KovlinkCallbacks;
    const HController c = getControllerHandle();
    if (c == TLV_INVALID_HANDLE_VALUE)
        return;
    const CKovlinkCall calls[] = {
        {"UnregisterOnStartOfNodeCreatedRequest", UnregisterOnStartOfNodeCreatedRequest(c)},
        {"UnregisterOnEndOfNodeCreatedRequest", UnregisterOnEndOfNodeCreatedRequest(c)},
        {"UnregisterOnNodeCreated", UnregisterOnNodeCreated(c)},
        {"UnregisterOnStartOfNodeDeletedRequest", UnregisterOnStartOfNodeDeletedRequest(c)},
        {"UnregisterOnEndOfNodeDeletedRequest", UnregisterOnEndOfNodeDeletedRequest(c)},
        {"UnregisterOnNodeDeletedGlobal", UnregisterOnNodeDeletedGlobal(c)},
        {"UnregisterOnNodeWillDeletedGlobal", UnregisterOnNodeWillDeletedGlobal(c)},
        {"UnregisterOnNodeMovedSingleExt", UnregisterOnNodeMovedSingleExt(c, &onNodeMoved)},
        {"UnregisterOnNodeModifiedGlobal", UnregisterOnNodeModifiedGlobal(c)},
        {"UnregisterOnNameChangedGlobal", UnregisterOnNameChangedGlobal(c)},
        {"UnregisterOnValueChangedGlobal", UnregisterOnValueChangedGlobal(c)},
        {"UnregisterOnPLCChangedSingle", UnregisterOnPLCChangedSingleExt(c, &onPlcStateChanged)},
        {"UnregisterOnTssDataSingle", UnregisterOnTssDataSingle(c, &onTssData)},
        {"UnregisterOnUpdateTssChannelsSingle", UnregisterOnUpdateTssChannelsSingle(c, &onTssChannelsChanged)},
        {"UnregisterOnJobLinesSingle", UnregisterOnJobLinesSingle(c, &onJobLines)},
        {"UnregisterOnDeviceCreated", UnregisterOnDeviceCreated(c, &onDeviceCreated)},
        {"UnregisterOnDeviceDeleted", UnregisterOnDeviceDeleted(c, &onDeviceDeleted)},
        {"UnregisterOnDeviceStateChanged", UnregisterOnDeviceStateChanged(c, &onDeviceStateChanged)},
        {"UnregisterOnDeviceErrorStateChanged", UnregisterOnDeviceErrorStateChanged(c, &onDeviceErrorStateChanged)},
        {"UnregisterOnDeviceParamStateChanged", UnregisterOnDeviceParamStateChanged(c, &onDeviceParamStateChanged)},
        {"UnregisterOnDevicePowerStateChanged", UnregisterOnDevicePowerStateChanged(c, &onDevicePowerStateChanged)},
    };
    for (const CKovlinkCall& call : calls)
        if (call.result != 0)
            CCALMessageHandler::instance()->appendKovlinkError(call.result, this, kDisconnectPlace,
                                                               QLatin1String(call.name));
}

void CAbstractSystemController::createConnections()
{
    if (getControllerHandle() == TLV_INVALID_HANDLE_VALUE || isConnectionAborted())
        return;
    using Self = CAbstractSystemController;
    CCallbackManager* manager = CCallbackManager::instance();
    CNodeNotificationsHandler* nodes = manager->getNodeNotificationsHandler();
    const Qt::ConnectionType blocking = blockingConnection();
    const Qt::ConnectionType queued = Qt::QueuedConnection;
    connect(nodes, &CNodeNotificationsHandler::startOfNodeCreated, this, &Self::processStartOfNodeCreated, blocking);
    connect(nodes, &CNodeNotificationsHandler::endOfNodeCreated, this, &Self::processEndOfNodeCreated, blocking);
    connect(nodes, &CNodeNotificationsHandler::nodeCreated, this, &Self::processNodeCreated, blocking);
    connect(nodes, &CNodeNotificationsHandler::startOfNodeDeleted, this, &Self::processStartOfNodeDeleted, blocking);
    connect(nodes, &CNodeNotificationsHandler::endOfNodeDeleted, this, &Self::processEndOfNodeDeleted, blocking);
    connect(nodes, &CNodeNotificationsHandler::nodeDeleted, this, &Self::processNodeDeleted, blocking);
    connect(nodes, &CNodeNotificationsHandler::nodeWillBeDeleted, this, &Self::processNodeWillBeDeleted, blocking);
    connect(nodes, &CNodeNotificationsHandler::nodeMoved, this, &Self::processNodeMoved, blocking);
    connect(nodes, &CNodeNotificationsHandler::nodeModified, this, &Self::processNodeModified, queued);
    connect(nodes, &CNodeNotificationsHandler::nodeNameChanged, this, &Self::processNodeNameChanged, blocking);
    connect(nodes, &CNodeNotificationsHandler::nodeValueChanged, this, &Self::processNodeValueChanged, queued);
    connect(manager->getControllerNotificationsHandler(), &CControllerNotificationsHandler::plcStateChanged, this,
            &Self::processPlcStateChanged, queued);
    connect(nodes, &CNodeNotificationsHandler::tssChannelsChanged, this, &Self::processTssChannelsChanged, queued);
    // Signal-stream blocks arrive on the GUI thread already; handing them on at once
    // keeps the data manager's order and avoids a copy per block.
    connect(nodes, &CNodeNotificationsHandler::tssNewDataReceived, this, &Self::processTssNewDataReceived,
            Qt::DirectConnection);
    const bool jobLines = connect(manager->getJobLinesHandler(), &CJobLinesHandler::newJobLinesPacketReceived, this,
                                  &Self::processNewJobLinesPacket, queued);
    connect(nodes, &CNodeNotificationsHandler::deviceCreated, this, &Self::processDeviceCreated, queued);
    connect(nodes, &CNodeNotificationsHandler::deviceDeleted, this, &Self::processDeviceDeleted, queued);
    connect(nodes, &CNodeNotificationsHandler::deviceStateChanged, this, &Self::processDeviceStateChanged, queued);
    connect(nodes, &CNodeNotificationsHandler::deviceErrorStateChanged, this, &Self::processDeviceErrorStateChanged,
            queued);
    connect(nodes, &CNodeNotificationsHandler::deviceParamStateChanged, this, &Self::processDeviceParamStateChanged,
            queued);
    connect(nodes, &CNodeNotificationsHandler::devicePowerStateChanged, this, &Self::processDevicePowerStateChanged,
            queued);
    if (!jobLines)
        CCALMessageHandler::instance()->appendMessage(CAL_ConnectToSignalFailed, this, kConnectPlace,
                                                      QStringLiteral("SIGNAL"),
                                                      QStringLiteral("callbackHandler::newJobLinesPacket()"));
    if (CStringVariableNode* boardName = m_sysBoardNameNode.load())
        connect(boardName, &CVariableNode::nodeValueChanged, this, &Self::processSysBoardNameNodeChanged, queued);
    if (CStringVariableNode* selected = m_statJobSelectedNode.load())
        connect(selected, &CVariableNode::nodeValueChanged, this, &Self::processStatJobSelectedNodeChanged, queued);
    connect(this, qOverload<HController, HNodeObject>(&Self::subtreeDeleting), this, &Self::processSubtreeDeleting,
            Qt::AutoConnection);
}

void CAbstractSystemController::destroyConnections()
{
    CCallbackManager* manager = CCallbackManager::instance();
    disconnect(manager->getNodeNotificationsHandler(), nullptr, this, nullptr);
    disconnect(manager->getControllerNotificationsHandler(), nullptr, this, nullptr);
    disconnect(manager->getJobLinesHandler(), nullptr, this, nullptr);
    if (CStringVariableNode* boardName = m_sysBoardNameNode.load())
        disconnect(boardName, nullptr, this, nullptr);
    if (CStringVariableNode* selected = m_statJobSelectedNode.load())
        disconnect(selected, nullptr, this, nullptr);
    disconnect(this, qOverload<HController, HNodeObject>(&CAbstractSystemController::subtreeDeleting), this,
               &CAbstractSystemController::processSubtreeDeleting);
}

// --- reactions to the controller's notifications ---------------------------------

namespace {

QString slotPlace(const char* slot)
{
    return QStringLiteral("TLV_CAL::CAbstractSystemController::%1()").arg(QLatin1String(slot));
}

} // namespace

void CAbstractSystemController::processStartOfNodeCreated(HController, void*)
{
    try {
        if (!m_createdNodeNames.isEmpty())
            qDebug() << "processStartOfNodeCreated - m_createdNodeNames.count() =" << m_createdNodeNames.count();
    } catch (...) {
        CCALMessageHandler::instance()->appendException(this, slotPlace("processStartOfNodeCreated"));
    }
}

void CAbstractSystemController::processNodeCreated(HController controllerHandle, QString nodeName)
{
    if (!ownNotification(controllerHandle))
        return;
    try {
        emit nodeCreating(this, nodeName);
        // Only the child list of a mirrored parent follows; the new node is
        // mirrored when somebody asks for it.
        if (CAbstractNode* parent = findExistingNode(parentPathOf(nodeName))) {
            const HNodeObject node = GetNodeFromCache(controllerHandle, nodeName.toUtf8().constData());
            int index = -1;
            if (GetNodeIndex(controllerHandle, node, &index) != 0)
                index = -1;
            parent->insertChildNodeHandle(node, index);
        }
        m_createdNodeNames.append(nodeName);
    } catch (...) {
        CCALMessageHandler::instance()->appendException(this, slotPlace("processNodeCreated"));
    }
}

void CAbstractSystemController::processEndOfNodeCreated(HController, void*)
{
    try {
        while (!m_createdNodeNames.isEmpty())
            emit nodeCreated(this, m_createdNodeNames.takeFirst());
    } catch (...) {
        CCALMessageHandler::instance()->appendException(this, slotPlace("processEndOfNodeCreated"));
    }
}

void CAbstractSystemController::processStartOfNodeDeleted(HController, void*)
{
    try {
        if (!m_deletedNodeHandles.isEmpty())
            qDebug() << "processStartOfNodeDeleted - m_deletedNodeHandles.count() =" << m_deletedNodeHandles.count();
    } catch (...) {
        CCALMessageHandler::instance()->appendException(this, slotPlace("processStartOfNodeDeleted"));
    }
}

void CAbstractSystemController::processNodeDeleted(HController controllerHandle, HNodeObject nodeHandle)
{
    if (!ownNotification(controllerHandle) || nodeHandle == TLV_INVALID_HANDLE_VALUE)
        return;
    try {
        if (CAbstractNode* node = findExistingNode(nodeHandle)) {
            emit nodeDeleting(this, node);
            // Kovlink announces only the root of a deleted subtree, but its
            // mirrored descendants go too, deepest first, while the parents
            // they point to still exist. Each is announced as a whole
            // (deleting, then deleted) before its object goes, so that no
            // listener keeps a pointer to one; a tree model removing the root
            // sees each descendant's removal begin and end inside the root's.
            QList<CAbstractNode*> descendants;
            {
                QReadLocker locker(&m_nodeMapLock);
                for (CAbstractNode* each : qAsConst(m_nodeObjectMap))
                    if (each && each != node && each->isDescendantOf(node))
                        descendants.append(each);
            }
            std::stable_sort(descendants.begin(), descendants.end(),
                             [](CAbstractNode* a, CAbstractNode* b) { return a->getLevel() > b->getLevel(); });
            for (CAbstractNode* descendant : qAsConst(descendants)) {
                const HNodeObject handle = descendant->getNodeHandle();
                emit nodeDeleting(this, descendant);
                descendant->processNodeDeleting();
                descendant->deinitNode();
                emit nodeDeleted(this, handle);
                descendant->deleteLater();
            }
            node->processNodeDeleting();
            node->deinitNode();
            node->deleteLater();
            m_deletedNodeHandles.append(nodeHandle);
            return;
        }
        const HNodeObject parentHandle = GetParentNode(controllerHandle, nodeHandle);
        if (parentHandle == TLV_INVALID_HANDLE_VALUE)
            return;
        CAbstractNode* parent = nullptr;
        {
            QReadLocker locker(&m_nodeMapLock);
            parent = m_nodeObjectMap.value(parentHandle);
        }
        if (parent)
            parent->removeChildNodeHandle(nodeHandle);
    } catch (...) {
        CCALMessageHandler::instance()->appendException(this, slotPlace("processNodeDeleted"));
    }
}

void CAbstractSystemController::processEndOfNodeDeleted(HController, void*)
{
    try {
        while (!m_deletedNodeHandles.isEmpty())
            emit nodeDeleted(this, m_deletedNodeHandles.takeFirst());
    } catch (...) {
        CCALMessageHandler::instance()->appendException(this, slotPlace("processEndOfNodeDeleted"));
    }
}

void CAbstractSystemController::processNodeWillBeDeleted(HController controllerHandle, HNodeObject nodeHandle)
{
    if (!ownNotification(controllerHandle) || nodeHandle == TLV_INVALID_HANDLE_VALUE)
        return;
    try {
        if (CAbstractNode* node = findExistingNode(nodeHandle))
            deleteNodeRecursive(node);
    } catch (...) {
        CCALMessageHandler::instance()->appendException(this, slotPlace("processNodeWillBeDeleted"));
    }
}

void CAbstractSystemController::processNodeMoved(HController controllerHandle, HNodeObject nodeHandle,
                                                 HNodeObject formerParent, HNodeObject newParent, int formerIndex,
                                                 int newIndex)
{
    if (!ownNotification(controllerHandle))
        return;
    try {
        CAbstractNode* node = findExistingNode(nodeHandle);
        if (node) {
            node->startMoving();
            CAbstractNode* oldParentNode = findExistingNode(formerParent);
            CAbstractNode* newParentNode = findExistingNode(newParent);
            emit nodeMoving(this, node, oldParentNode, newParentNode, formerIndex, newIndex);
            if (CNodeFactory* factory = m_nodeFactory.load())
                factory->moveNode(node, oldParentNode, newParentNode, formerIndex, newIndex);
        } else {
            CAbstractNode* oldParentNode = nullptr;
            CAbstractNode* newParentNode = nullptr;
            {
                QReadLocker locker(&m_nodeMapLock);
                oldParentNode = m_nodeObjectMap.value(formerParent);
                newParentNode = m_nodeObjectMap.value(newParent);
            }
            if (oldParentNode)
                oldParentNode->removeChildNodeHandle(nodeHandle);
            if (newParentNode)
                newParentNode->insertChildNodeHandle(nodeHandle, newIndex);
        }
        emit nodeMoved(this, nodeHandle, formerParent, newParent, formerIndex, newIndex);
        if (node)
            node->endMoving();
    } catch (...) {
        CCALMessageHandler::instance()->appendException(this, slotPlace("processNodeMoved"));
    }
}

void CAbstractSystemController::processNodeNameChanged(HController controllerHandle, HNodeObject nodeHandle)
{
    if (!ownNotification(controllerHandle))
        return;
    try {
        if (!nodeExists(nodeHandle))
            return;
        CAbstractNode* node = getNode(nodeHandle);
        node->processNodeNameChanged();
        emit nodeRenamed(this, node);
    } catch (...) {
        CCALMessageHandler::instance()->appendException(this, slotPlace("processNodeNameChanged"));
    }
}

void CAbstractSystemController::processNodeModified(HController controllerHandle, HNodeObject nodeHandle,
                                                    void* userPointer, int reserved)
{
    if (!ownNotification(controllerHandle))
        return;
    try {
        if (!nodeExists(nodeHandle))
            return;
        CAbstractNode* node = getNode(nodeHandle);
        node->processNodeModified(userPointer, reserved);
        if (auto* variable = qobject_cast<CVariableNode*>(node))
            emit nodeModified(this, variable);
    } catch (...) {
        CCALMessageHandler::instance()->appendException(this, slotPlace("processNodeModified"));
    }
}

void CAbstractSystemController::processNodeValueChanged(HController controllerHandle, HNodeObject nodeHandle)
{
    if (!ownNotification(controllerHandle))
        return;
    try {
        if (!nodeExists(nodeHandle))
            return;
        if (auto* variable = qobject_cast<CVariableNode*>(getNode(nodeHandle))) {
            variable->processNodeValueChanged();
            emit nodeValueChanged(this, variable);
        }
    } catch (...) {
        CCALMessageHandler::instance()->appendException(this, slotPlace("processNodeValueChanged"));
    }
}

void CAbstractSystemController::processNewJobLinesPacket(HController controllerHandle, HNodeObject nodeHandle,
                                                         uint operationId, int includesSubnodes, int currentpackage,
                                                         int lastPackage, QByteArray lineData)
{
    if (!ownNotification(controllerHandle))
        return;
    try {
        if (!nodeExists(nodeHandle))
            return;
        emit newJobLinesPacket(this, getNode(nodeHandle), operationId, includesSubnodes, currentpackage, lastPackage,
                               lineData);
    } catch (...) {
        CCALMessageHandler::instance()->appendException(this, slotPlace("processNewJobLinesPacket"));
    }
}

void CAbstractSystemController::processSubtreeDeleting(HController controllerHandle, HNodeObject nodeHandle)
{
    if (controllerHandle != getControllerHandle() || nodeHandle == TLV_INVALID_HANDLE_VALUE)
        return;
    try {
        CAbstractNode* node = nullptr;
        {
            QReadLocker locker(&m_nodeMapLock);
            node = m_nodeObjectMap.value(nodeHandle);
        }
        if (node)
            emit subtreeDeleting(this, node);
    } catch (...) {
        CCALMessageHandler::instance()->appendException(this, slotPlace("processSubtreeDeleting"));
    }
}

void CAbstractSystemController::processPlcStateChanged(HController controllerHandle, uint value, uint)
{
    if (!ownNotification(controllerHandle) || !m_plcState)
        return;
    try {
        m_plcState->setState(value);
        emit plcStateChanged(this);
    } catch (...) {
        CCALMessageHandler::instance()->appendException(this, slotPlace("processPlcStateChanged"));
    }
}

// --- signal streams ---------------------------------------------------------

namespace {

// Walks Kovlink's channel-type list, skipping empty entries, until `visit`
// answers true; false when there is no list. The list is freed on every path.
bool forEachTssChannel(HController handle, const std::function<bool(const TLV_TSSCHANNELINFO&)>& visit)
{
    std::unique_ptr<TLV_TSSINFO, void (*)(TLV_TSSINFO*)> info(GetTssInfo(handle), &DestroyTssInfo);
    if (!info)
        return false;
    for (int i = 0; i < info->count && info->channels; ++i) {
        const TLV_TSSCHANNELINFO* channel = info->channels[i];
        if (channel && visit(*channel))
            break;
    }
    return true;
}

QString tssText(const char* text)
{
    return QString::fromUtf8(text ? text : "");
}

QStringList tssAxes(const TLV_TSSCHANNELINFO& channel)
{
    QStringList axes;
    for (int i = 0; i < channel.axisCount && channel.axes; ++i)
        axes << tssText(channel.axes[i]);
    return axes;
}

} // namespace

QStringList CAbstractSystemController::getTssChannels()
{
    QStringList channels;
    if (connectedWithHandle())
        forEachTssChannel(getControllerHandle(), [&](const TLV_TSSCHANNELINFO& channel) {
            channels << tssText(channel.name);
            return false;
        });
    TLV_Common::CTraceFunctionHelper::trace(QStringLiteral("tssChannels: %1").arg(channels.join(QLatin1Char(';'))));
    return channels;
}

QList<QPair<QString, QString>> CAbstractSystemController::getTssChannelInfo()
{
    QList<QPair<QString, QString>> channels;
    if (connectedWithHandle())
        forEachTssChannel(getControllerHandle(), [&](const TLV_TSSCHANNELINFO& channel) {
            channels.append(qMakePair(tssText(channel.name), tssText(channel.type)));
            return false;
        });
    return channels;
}

QStringList CAbstractSystemController::getTssAxes(const QString& channelName)
{
    QStringList axes;
    if (connectedWithHandle())
        forEachTssChannel(getControllerHandle(), [&](const TLV_TSSCHANNELINFO& channel) {
            if (tssText(channel.name) == channelName)
                axes << tssAxes(channel);
            return false;
        });
    TLV_Common::CTraceFunctionHelper::trace(QStringLiteral("tssAxes: %1").arg(axes.join(QLatin1Char(';'))));
    return axes;
}

bool CAbstractSystemController::hasTssChannel(const QString& channelName)
{
    bool found = false;
    if (connectedWithHandle())
        forEachTssChannel(getControllerHandle(), [&](const TLV_TSSCHANNELINFO& channel) {
            found = tssText(channel.name) == channelName;
            return found;
        });
    return found;
}

bool CAbstractSystemController::tssChannelHasAxis(const QString& channelName, const QString& axisName)
{
    bool found = false;
    if (connectedWithHandle())
        forEachTssChannel(getControllerHandle(), [&](const TLV_TSSCHANNELINFO& channel) {
            found = tssText(channel.name) == channelName && tssAxes(channel).contains(axisName);
            return found;
        });
    return found;
}

QString CAbstractSystemController::getTssInfo()
{
    if (!connectedWithHandle())
        return QString();
    QString text = QStringLiteral("The controller %1 supports the following timed signal streams:\n").arg(getName());
    std::unique_ptr<TLV_TSSINFO, void (*)(TLV_TSSINFO*)> info(GetTssInfo(getControllerHandle()), &DestroyTssInfo);
    if (!info)
        return text;
    if (info->count < 1 || !info->channels)
        return text + QStringLiteral("   No TimedSignalStream-Types found\n");
    for (int i = 0; i < info->count; ++i) {
        const TLV_TSSCHANNELINFO* channel = info->channels[i];
        if (!channel)
            continue;
        text += QStringLiteral("   Channeltype %1\n").arg(i + 1);
        text += QStringLiteral("      Name:                    %1\n").arg(tssText(channel->name));
        text += QStringLiteral("      GetCoordinateSystemName: %1\n").arg(tssText(channel->type));
        const QStringList axes = tssAxes(*channel);
        if (axes.isEmpty())
            text += QStringLiteral("         No Axisnames found\n");
        for (int axis = 0; axis < axes.size(); ++axis)
            text += QStringLiteral("         Axis %1: %2\n").arg(axis).arg(axes.at(axis));
    }
    return text;
}

int CAbstractSystemController::requestTssDataConnection(const QString& channelName, const QString& channelSpecifier)
{
    if (!connectedWithHandle())
        return NoTssConnection;
    const QByteArray channel = channelName.toUtf8();
    const QByteArray specifier = channelSpecifier.toUtf8();
    int id = NoTssConnection;
    const int result = RequestTssDataConnection(getControllerHandle(), channel.constData(), specifier.constData(), &id);
    if (result == 0)
        return id;
    CCALMessageHandler::instance()->appendKovlinkError(
        result, this, QStringLiteral("TLV_CAL::CAbstractSystemController::requestTssDataConnection()"),
        QStringLiteral("RequestTssDataConnection"));
    return NoTssConnection;
}

bool CAbstractSystemController::cancelTssDataConnection(int connectionId)
{
    const SystemControllerConnectionState state = getConnectionState();
    if ((state != Connected && state != Disconnecting) || getControllerHandle() == TLV_INVALID_HANDLE_VALUE
        || connectionId == NoTssConnection)
        return false;
    const int result = CancelTssDataConnection(getControllerHandle(), connectionId);
    if (result == 0)
        return true;
    CCALMessageHandler::instance()->appendKovlinkError(
        result, this, QStringLiteral("TLV_CAL::CAbstractSystemController::cancelTssDataConnection()"),
        QStringLiteral("CancelTssDataConnection"));
    return false;
}

void CAbstractSystemController::processTssNewDataReceived(HController controllerHandle,
                                                          const CTssPacketInfo& tssPacketInfo,
                                                          const QByteArray& tssData)
{
    if (controllerHandle != getControllerHandle() || getConnectionState() != Connected)
        return;
    try {
        emit tssNewDataReceived(this, tssPacketInfo, tssData);
    } catch (...) {
        CCALMessageHandler::instance()->appendException(this, slotPlace("processTssNewDataReceived"));
    }
}

void CAbstractSystemController::processTssChannelsChanged(HController controllerHandle)
{
    if (!ownNotification(controllerHandle))
        return;
    try {
        emit tssChannelsChanged(this);
    } catch (...) {
        CCALMessageHandler::instance()->appendException(this, slotPlace("processTssChannelsChanged"));
    }
}

void CAbstractSystemController::processDeviceCreated(HController, HDevice deviceHandle, void*)
{
    try {
        // A device known already was announced when it was mirrored.
        if (getDeviceNode(deviceHandle))
            return;
        // Its node is mirrored when somebody asks for it: look again on a
        // timer instead of sleeping in the event loop.
        QTimer::singleShot(100, this, [this, deviceHandle] { lookForCreatedDevice(deviceHandle, 40); });
    } catch (...) {
        CCALMessageHandler::instance()->appendException(this, slotPlace("processDeviceCreated"));
    }
}

void CAbstractSystemController::lookForCreatedDevice(HDevice deviceHandle, int attemptsLeft)
{
    try {
        if (CDeviceNode* device = getDeviceNode(deviceHandle)) {
            emit deviceCreated(this, device);
            return;
        }
        if (attemptsLeft > 1)
            QTimer::singleShot(100, this,
                               [this, deviceHandle, attemptsLeft] { lookForCreatedDevice(deviceHandle, attemptsLeft - 1); });
    } catch (...) {
        CCALMessageHandler::instance()->appendException(this, slotPlace("processDeviceCreated"));
    }
}

void CAbstractSystemController::processDeviceDeleted(HController, HDevice deviceHandle, void*)
{
    try {
        if (CDeviceNode* device = getDeviceNode(deviceHandle))
            emit deviceDeleted(this, device);
    } catch (...) {
        CCALMessageHandler::instance()->appendException(this, slotPlace("processDeviceDeleted"));
    }
}

void CAbstractSystemController::processDeviceStateChanged(HController, HDevice deviceHandle,
                                                          TLV_DEVICE_ACTIVATION_STATE oldState,
                                                          TLV_DEVICE_ACTIVATION_STATE newState, void*)
{
    try {
        if (CDeviceNode* device = getDeviceNode(deviceHandle)) {
            device->setActivationState(newState);
            emit deviceActivationStateChanged(this, device, oldState, newState);
        }
    } catch (...) {
        CCALMessageHandler::instance()->appendException(this, slotPlace("processDeviceStateChanged"));
    }
}

void CAbstractSystemController::processDeviceErrorStateChanged(HController, HDevice deviceHandle,
                                                               TLV_DEVICE_ERROR_STATE oldState,
                                                               TLV_DEVICE_ERROR_STATE newState, void*)
{
    try {
        if (CDeviceNode* device = getDeviceNode(deviceHandle)) {
            device->setErrorState(newState);
            emit deviceErrorStateChanged(this, device, oldState, newState);
        }
    } catch (...) {
        CCALMessageHandler::instance()->appendException(this, slotPlace("processDeviceErrorStateChanged"));
    }
}

void CAbstractSystemController::processDeviceParamStateChanged(HController, HDevice deviceHandle,
                                                               TLV_DEVICE_PARAM_STATE oldState,
                                                               TLV_DEVICE_PARAM_STATE newState, void*)
{
    try {
        if (CDeviceNode* device = getDeviceNode(deviceHandle)) {
            device->setParamState(newState);
            emit deviceParamStateChanged(this, device, oldState, newState);
        }
    } catch (...) {
        CCALMessageHandler::instance()->appendException(this, slotPlace("processDeviceParamStateChanged"));
    }
}

void CAbstractSystemController::processDevicePowerStateChanged(HController, HDevice deviceHandle,
                                                               TLV_DEVICE_POWER_STATE oldState,
                                                               TLV_DEVICE_POWER_STATE newState, void*)
{
    try {
        if (CDeviceNode* device = getDeviceNode(deviceHandle)) {
            device->setPowerState(newState);
            emit devicePowerStateChanged(this, device, oldState, newState);
        }
    } catch (...) {
        CCALMessageHandler::instance()->appendException(this, slotPlace("processDevicePowerStateChanged"));
    }
}

void CAbstractSystemController::processSysBoardNameNodeChanged(QObject*)
{
    try {
        emit controllerNameChanged(this);
    } catch (...) {
        CCALMessageHandler::instance()->appendException(this, slotPlace("processSysBoardNameNodeChanged"));
    }
}

void CAbstractSystemController::processStatJobSelectedNodeChanged(QObject*)
{
    try {
        updateSelectedNode();
    } catch (...) {
        CCALMessageHandler::instance()->appendException(this, slotPlace("processStatJobSelectedNodeChanged"));
    }
}

// --- devices, drivers and categories ----------------------------------------------

namespace {

const char* const kClassificationTexts[] = {"System",        "Scanhead", "Laser",     "IOControl",
                                            "MotionControl", "Sensor",   "Simulator", "Miscellaneous"};

void sortByName(QList<CDeviceNode*>& devices)
{
    std::sort(devices.begin(), devices.end(),
              [](CDeviceNode* a, CDeviceNode* b) { return a->getName() < b->getName(); });
}

} // namespace

QList<CDeviceNode*> CAbstractSystemController::walkDevices(const std::function<bool(CAbstractNode*)>& takeDriver)
{
    QList<CDeviceNode*> devices;
    CAbstractNode* drv = m_drvNode.load();
    const HController handle = getControllerHandle();
    if (!drv)
        return devices;
    for (HNodeObject driverHandle : CAbstractNode::childNodeHandles(handle, drv->getNodeHandle())) {
        CAbstractNode* driver = getNode(driverHandle);
        if (!driver || !takeDriver(driver))
            continue;
        for (HNodeObject child : CAbstractNode::childNodeHandles(handle, driverHandle)) {
            if (CAbstractNode::getType(handle, child) != QLatin1String("VAR:SET"))
                continue;
            if (auto* device = qobject_cast<CDeviceNode*>(getNode(child)))
                devices.append(device);
        }
    }
    return devices;
}

QMap<QString, QStringList> CAbstractSystemController::getDeviceCategories()
{
    QMap<QString, QStringList> categories;
    try {
        CAbstractNode* drv = m_drvNode.load();
        if (!drv)
            return categories;
        QStringList drivers = drv->childNodeNames();
        std::sort(drivers.begin(), drivers.end());
        for (const char* excluded : {"DistXy", "Flash", "Head", "LineParam"})
            drivers.removeAll(QLatin1String(excluded));
        const QString all = QStringLiteral("All Drivers");
        categories.insert(all, drivers);
        // Each category found replaces its entry: "All Drivers" keeps the whole
        // list only when every driver is classified.
        QMap<QString, QStringList> found;
        for (const QString& driver : drivers) {
            CAbstractNode* node = getNode(QStringLiteral("drv.") + driver);
            const QString classification =
                node ? node->valueByNameAsString(QStringLiteral("Classification"), QString()) : QString();
            found[classification.isEmpty() ? all : classification].append(driver);
        }
        for (auto it = found.cbegin(); it != found.cend(); ++it)
            categories.insert(it.key(), it.value());
    } catch (...) {
        CCALMessageHandler::instance()->appendException(
            this, QStringLiteral("TLV_CAL::CAbstractSystemController::getDeviceCategories()"));
        categories.clear();
    }
    return categories;
}

CDeviceNode* CAbstractSystemController::getDeviceNode(const QString& deviceName)
{
    try {
        if (!connectedWithHandle())
            return nullptr;
        for (CDeviceNode* device : walkDevices([](CAbstractNode*) { return true; }))
            if (device->getName() == deviceName)
                return device;
    } catch (...) {
        CCALMessageHandler::instance()->appendException(
            this, QStringLiteral("TLV_CAL::CAbstractSystemController::getDeviceNode(QString)"));
    }
    return nullptr;
}

CDeviceNode* CAbstractSystemController::getDeviceNode(HDevice deviceHandle)
{
    CDeviceNode* result = nullptr;
    try {
        if (!connectedWithHandle())
            return nullptr;
        TLV_DEVICELIST* list = GetAllDeviceInfo(getControllerHandle());
        if (!list)
            return nullptr;
        for (int i = 0; i < list->count && !result; ++i) {
            const TLV_DEVICEINFO* info = list->devices ? list->devices[i] : nullptr;
            if (!info || info->handle != deviceHandle)
                continue;
            const QString fullName = QStringLiteral("drv.%0.%1")
                                         .arg(QString::fromUtf8(info->driver ? info->driver : ""),
                                              QString::fromUtf8(info->name ? info->name : ""));
            result = qobject_cast<CDeviceNode*>(findExistingNode(fullName));
        }
        DestroyDeviceInfo(list);
    } catch (...) {
        CCALMessageHandler::instance()->appendException(
            this, QStringLiteral("TLV_CAL::CAbstractSystemController::getDeviceNode(HDevice)"));
        return nullptr;
    }
    return result;
}

QList<CDeviceNode*> CAbstractSystemController::getDeviceNodes()
{
    QList<CDeviceNode*> devices;
    try {
        devices = walkDevices([](CAbstractNode*) { return true; });
        sortByName(devices);
    } catch (...) {
        CCALMessageHandler::instance()->appendException(
            this, QStringLiteral("TLV_CAL::CAbstractSystemController::getDeviceNodes()"));
        devices.clear();
    }
    return devices;
}

QList<CDeviceNode*> CAbstractSystemController::getDeviceNodes(const QString& classification)
{
    QList<CDeviceNode*> devices;
    try {
        devices = walkDevices([&classification](CAbstractNode* driver) {
            return driver->valueByNameAsString(QStringLiteral("Classification"), QString()) == classification;
        });
        sortByName(devices);
    } catch (...) {
        CCALMessageHandler::instance()->appendException(
            this, QStringLiteral("TLV_CAL::CAbstractSystemController::getDeviceNodes(QString)"));
        devices.clear();
    }
    return devices;
}

QList<CDeviceNode*> CAbstractSystemController::getDeviceNodes(CDeviceNode::EClassification classification)
{
    if (classification < CDeviceNode::System || classification > CDeviceNode::Miscellaneous)
        return {};
    return getDeviceNodes(QLatin1String(kClassificationTexts[classification]));
}

QList<CDeviceNode*> CAbstractSystemController::getDeviceNodesByDriver(const QString& driverName)
{
    try {
        return walkDevices([&driverName](CAbstractNode* driver) { return driver->getName() == driverName; });
    } catch (...) {
        CCALMessageHandler::instance()->appendException(
            this, QStringLiteral("TLV_CAL::CAbstractSystemController::getDeviceNodesByDriver()"));
    }
    return {};
}

QString CAbstractSystemController::getDriverForDevice(const QString& deviceName)
{
    try {
        CAbstractNode* drv = m_drvNode.load();
        if (!drv)
            return QString();
        for (int i = 0; i < drv->childNodesCount(); ++i) {
            CAbstractNode* driver = drv->childNodesAt(i);
            if (!driver)
                continue;
            for (int j = 0; j < driver->childNodesCount(); ++j) {
                CAbstractNode* child = driver->childNodesAt(j);
                if (child && child->getName() == deviceName)
                    return driver->getName();
            }
        }
    } catch (...) {
        CCALMessageHandler::instance()->appendException(
            this, QStringLiteral("TLV_CAL::CAbstractSystemController::getDriverForDevice()"));
    }
    return QString();
}

QStringList CAbstractSystemController::getAllDeviceNames()
{
    try {
        if (CAbstractNode* dev = m_devNode.load())
            return dev->childNodeNames();
    } catch (...) {
        CCALMessageHandler::instance()->appendException(
            this, QStringLiteral("TLV_CAL::CAbstractSystemController::getAllDeviceNames()"));
    }
    return {};
}

// --- device operations -------------------------------------------------------------

uint CAbstractSystemController::startDeviceOperation(const QString& description, const char* slot,
                                                     CDeviceNode* device)
{
    // A null device draws no identifier.
    if (!device || !mayStartOperation())
        return 0;
    const HDevice handle = device->getDeviceHandle();
    return startOperation(QStringLiteral("%1, deviceHandle = %2").arg(description).arg(handle), slot,
                          COperationSetup(), Q_ARG(HDevice, handle));
}

uint CAbstractSystemController::activateDevice(CDeviceNode* device)
{
    return startDeviceOperation(QStringLiteral("activateDevice"), "activateDevice", device);
}

uint CAbstractSystemController::deactivateDevice(CDeviceNode* device)
{
    return startDeviceOperation(QStringLiteral("deactivateDevice"), "deactivateDevice", device);
}

uint CAbstractSystemController::resetDevice(CDeviceNode* device)
{
    return startDeviceOperation(QStringLiteral("resetDevice"), "resetDevice", device);
}

uint CAbstractSystemController::setDeviceManaged(CDeviceNode* device)
{
    return startDeviceOperation(QStringLiteral("setDeviceManaged"), "setDeviceManaged", device);
}

uint CAbstractSystemController::setDeviceUnmanaged(CDeviceNode* device)
{
    return startDeviceOperation(QStringLiteral("setDeviceUnmanaged"), "setDeviceUnmanaged", device);
}

uint CAbstractSystemController::deleteDeviceNode(CDeviceNode* device)
{
    return startDeviceOperation(QStringLiteral("deleteDeviceNode"), "deleteDevice", device);
}

uint CAbstractSystemController::createDeviceNode(const QString& driverName, const QString& deviceName)
{
    return startOperation(QStringLiteral("createDeviceNode, driver = %1, device = %2").arg(driverName, deviceName),
                          "createDevice", COperationSetup(), Q_ARG(QString, driverName), Q_ARG(QString, deviceName));
}

} // namespace TLV_CAL

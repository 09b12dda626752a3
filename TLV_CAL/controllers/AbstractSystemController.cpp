// The controller's life: construction, the connection states, the connect and
// disconnect sequences with the objects they create, the saved connection
// state, search paths and MIME data. The other roles have files of their own.
#include "TLV_CAL/controllers/AbstractSystemController.h"

#include "TLV_CAL/callbacks/CallbackManager.h"
#include "TLV_CAL/controllers/ControllerConnectionWorker.h"
#include "TLV_CAL/controllers/PLCState.h"
#include "TLV_CAL/messages/CALMessageHandler.h"
#include "TLV_CAL/nodes/AbstractNode.h"
#include "TLV_CAL/nodes/FeatureList.h"
#include "TLV_CAL/nodes/NodeFactory.h"
#include "TLV_CAL/operations/ControllerLifeline.h"
#include "TLV_CAL/operations/OperationOrder.h"
#include "TLV_CAL/signalstreams/TssDataManager.h"
#include "TLV_Common/activities/ActivityGuard.h"
#include "TLV_Common/activities/BackgroundActivity.h"
#include "TLV_Common/activities/ForegroundActivity.h"
#include "TLV_Common/filetypes/FileTypeManager.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMimeData>
#include <QTextStream>
#include <QEventLoop>
#include <QTimer>
#include <QSettings>
#include <QThread>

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
    // A new connection starts as answering; the state change shows it.
    if (state == Connecting || state == Disconnected)
        m_answering = true;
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

void CAbstractSystemController::setBitmapPath(const QString& path)
{
    const HController handle = getControllerHandle();
    if (handle != TLV_INVALID_HANDLE_VALUE)
        SetBitmapPath(handle, path.toUtf8().constData());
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

void CAbstractSystemController::setAnswering(bool answering)
{
    if (m_answering.exchange(answering) == answering)
        return;
    emit answeringChanged(this, answering);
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
        // The attach may wait for a controller that stays silent: ended, not waited out.
        abortAttach();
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

} // namespace TLV_CAL

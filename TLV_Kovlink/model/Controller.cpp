#include "TLV_Kovlink/model/Controller.h"

#include "TLV_Kovlink/codec/TagCodec.h"
#include "TLV_Kovlink/model/ControllerCollection.h"
#include "TLV_Kovlink/model/ControllerFilesystem.h"
#include "TLV_Kovlink/model/ControllerListenerManager.h"
#include "TLV_Kovlink/model/NodeDeviceHooks.h"
#include "TLV_Kovlink/model/NodeObject.h"
#include "TLV_Kovlink/model/PendingResponseMap.h"
#include "TLV_Kovlink/model/Watchdog.h"
#include "TLV_Kovlink/receive/ReceiveHandler.h"
#include "TLV_Kovlink/requests/LibraryRequest.h"
#include "TLV_Kovlink/requests/DataRequests.h"
#include "TLV_Kovlink/requests/JobRequests.h"
#include "TLV_Kovlink/requests/NodeRequests.h"
#include "TLV_Kovlink/requests/NodeSetRequest.h"
#include "TLV_Kovlink/requests/SessionRequests.h"
#include "TLV_Kovlink/services/TimedSignalStreamManager.h"
#include "TLV_Kovlink/transport/Transport.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace TLV_Kovlink {

using Guard = std::lock_guard<std::recursive_mutex>;

CController::CController(int32_t connectionId, std::string hostAddress)
    : m_connectionId(connectionId),
      m_hostAddress(std::move(hostAddress)),
      m_jobsFilesystem(std::make_unique<CControllerFilesystem>(this)),
      m_signalStreams(std::make_unique<CTimedSignalStreamManager>(this)),
      m_listenerManager(std::make_unique<CControllerListenerManager>(this))
{
    m_answerWatch = std::make_unique<CAnswerWatch>();
    m_answerWatch->setChanged([this](bool answering) {
        if (!isDisconnecting() && !isConnectionLost())
            CControllerCollection::instance().reportError(answering ? 9 : 8, m_hostAddress.c_str(), handle());
    });
    // Last, so that the dispatcher thread only ever sees a complete controller.
    m_receiveHandler = std::make_unique<CReceiveHandler>(*this);
    m_receiveHandler->start();
}

CController::~CController()
{
    stopBootPoll();
    m_answerWatch->stop();
    try {
        disconnect();
    } catch (...) {
        // Destruction goes on; nothing can be reported from here.
    }
    {
        // Joined before the receive side goes away (disconnect has normally done it).
        std::unique_ptr<CWatchdog> watchdog;
        {
            std::lock_guard<std::mutex> guard(m_watchdogMutex);
            watchdog = std::move(m_watchdog);
        }
        watchdog.reset();
    }
    if (m_callbacksInstalled.exchange(false)) {
        clearConnectionCallbacks(m_connectionId);
        closeConnection(m_connectionId);
    }
    m_alive.store(false, std::memory_order_release);
    m_receiveHandler.reset();
    // The dispatcher has ended: nothing touches the nodes any more.
    deleteOwnedNodes();
}

int32_t CController::openConnection()
{
    if (connectController(m_connectionId) != CONNECTION_CONNECTED)
        return -15;
    setConnectionCallbacks(m_connectionId, &CController::onConnectionData, &CController::onConnectionError, this);
    m_callbacksInstalled.store(true);
    m_connected.store(true, std::memory_order_release);
    return 0;
}

namespace {

bool debugLogRequested()
{
    return std::getenv("TLV_DEBUGLOG") != nullptr;
}

template <class Request>
int32_t runRequest(CController* controller, Request&& request)
{
    request.setController(controller);
    return request.execute();
}

} // namespace

int32_t CController::connect()
{
    if (connectController(m_connectionId) != CONNECTION_CONNECTED)
        return -15;
    setConnectionCallbacks(m_connectionId, &CController::onConnectionData, &CController::onConnectionError, this);
    m_callbacksInstalled.store(true);
    CControllerCollection& collection = CControllerCollection::instance();
    const std::string applicationName = collection.applicationName();
    const std::string clientId = collection.clientId();

    // Every request of the sequence waits at most the step wait; one that
    // gets no answer at all ends the connect with its name kept.
    m_connecting.store(true, std::memory_order_release);
    struct ConnectingGuard
    {
        std::atomic<bool>& flag;
        ~ConnectingGuard() { flag.store(false, std::memory_order_release); }
    } connecting{m_connecting};
    auto stepStart = std::chrono::steady_clock::now();
    if (waitUntilBooted() != REQUEST_OK) {
        connectStepUnanswered("GetBootStatus", stepStart);
        return -15;
    }
    stepStart = std::chrono::steady_clock::now();
    runRequest(this, CLibraryRequestAppEnter(applicationName, clientId));
    if (connectStepUnanswered("AppEnter", stepStart))
        return -15;
    // The controller tells its features before it answers AppEnter, and the
    // steps below and the application go by them: their handler runs first.
    // Only a handler that hangs reaches the limit; the connect then goes on.
    m_receiveHandler->waitForQueuedRequests(std::chrono::seconds(10));
    runRequest(this, CLibraryRequestTSSChannelTypes());
    if (debugLogRequested() && !isDebugLogOn())
        writeDebugLogSwitch(true);
    runRequest(this, CLibraryRequestGetFilesystem());
    for (const int32_t category : {0, 1, 16, 256, 4096})
        if (requestJobNodeTypeList(this, category) != REQUEST_OK)
            break;
    stepStart = std::chrono::steady_clock::now();
    runRequest(this, CLibraryRequestGetAttributeList());
    if (connectStepUnanswered("GetAttributeList", stepStart))
        return -15;

    const std::optional<CFeatureRecord> watchdogFeature = findFeature("Watchdog");
    if (watchdogFeature && watchdogFeature->version == 1 && watchdogFeature->flags == 0 &&
        collection.isWatchdogEnabled()) {
        std::lock_guard<std::mutex> guard(m_watchdogMutex);
        // A disconnect that ran meanwhile (the library's shutdown) has already
        // taken the watchdog down: none is started after it.
        if (!m_shortWaits.load(std::memory_order_acquire)) {
            m_watchdog = std::make_unique<CWatchdog>(*this, m_hostAddress);
            m_watchdog->start();
        }
    }
    m_connected.store(true, std::memory_order_release);
    if (isAnswerWatchEnabled())
        m_answerWatch->startProbe([this]() { return sendAnswerProbe(); });

    const std::array<int32_t, 4> version = collection.applicationVersion();
    if (version[0] != -1)
        runRequest(this, CLibraryRequestVersionNumber(version, collection.versionText()));
    runRequest(this, CLibraryRequestFpgaFeatureCheck());
    return requestOperationPermissions(this);
}

bool CController::isDebugLogOn()
{
    CNodeObject* node = getOrCreateNodeObject("dbg.DebugLog", true);
    if (!node || node->varType() != VAR_TYPE_BOOLEAN)
        return false;
    int32_t value = 0;
    uint32_t length = 8;
    char text[8] = {};
    if (node->getValueAsString(text, length) != 0)
        return false;
    value = std::string(text) == "TRUE" ? 1 : 0;
    return value != 0;
}

void CController::writeDebugLogSwitch(bool on)
{
    CNodeObject* node = getOrCreateNodeObject("dbg.DebugLog", true);
    if (!node)
        return;
    // The set item names its node only by id: without one the controller
    // could not tell which node to write.
    if (node->nodeId() == -1)
        readNode(node);
    if (node->varType() == VAR_TYPE_UNKNOWN)
        node->setVarType(VAR_TYPE_BOOLEAN);
    node->setPendingBool(on);
    writeNodeValue(this, node, false);
}

bool CController::hasWatchdog() const
{
    std::lock_guard<std::mutex> guard(m_watchdogMutex);
    return m_watchdog != nullptr;
}

void CController::addSubscribedTree(const std::string& path)
{
    std::lock_guard<std::mutex> guard(m_subscriptionMutex);
    m_subscribedTrees.push_back(path);
}

void CController::removeSubscribedTree(const std::string& path)
{
    std::lock_guard<std::mutex> guard(m_subscriptionMutex);
    const auto found = std::find(m_subscribedTrees.begin(), m_subscribedTrees.end(), path);
    if (found != m_subscribedTrees.end())
        m_subscribedTrees.erase(found);
}

std::vector<std::string> CController::subscribedTrees() const
{
    std::lock_guard<std::mutex> guard(m_subscriptionMutex);
    return m_subscribedTrees;
}

std::chrono::milliseconds CController::requestWaitBound() const
{
    if (m_shortWaits.load(std::memory_order_acquire))
        return m_disconnectWait.load();
    return m_connecting.load(std::memory_order_acquire) ? m_connectStepWait.load() : std::chrono::milliseconds::max();
}

bool CController::connectStepUnanswered(const char* step, std::chrono::steady_clock::time_point since)
{
    // Unanswered: the step's requests waited out the step wait and not a single frame came.
    if (m_answerWatch->heardSince(since) || isConnectionLost() || isDisconnecting() || !isAlive())
        return false;
    // Discovery is asked on one port and the connection made to the one it
    // named: the silent peer is the latter.
    CPortInfo portInfo;
    const int32_t port = getConnectionPortInfo(m_connectionId, portInfo) ? portInfo.remoteControlPort : 0;
    std::lock_guard<std::mutex> guard(m_connectStepMutex);
    m_silentConnectStep = step;
    m_silentConnectPort = port;
    return true;
}

std::string CController::silentConnectStep() const
{
    std::lock_guard<std::mutex> guard(m_connectStepMutex);
    return m_silentConnectStep;
}

int32_t CController::silentConnectPort() const
{
    std::lock_guard<std::mutex> guard(m_connectStepMutex);
    return m_silentConnectPort;
}

int32_t CController::sendAnswerProbe()
{
    if (!isConnected() || isConnectionLost() || isDisconnecting())
        return 0;
    // Its answer is only a sign of life: nobody waits for it, and the
    // receive side drops it as an answer to no pending request.
    auto probe = std::make_unique<TOBJ_REQUEST>();
    probe->addChild<TOBJ_NAME>("GetBootStatus");
    const int32_t id = takeRequestId();
    probe->requestId = uint32_t(id);
    sendTagObject(std::move(probe));
    return id;
}

int32_t CController::disconnect()
{
    stopBootPoll();
    m_answerWatch->stop();
    std::lock_guard<std::recursive_mutex> sequence(m_disconnectMutex);
    // Not connected and no connection open: a second disconnect, or one after
    // a connect that never opened the connection.
    if (!isConnected() && !m_callbacksInstalled.load())
        return 0;
    m_shortWaits.store(true, std::memory_order_release);
    const bool wasConnected = isConnected();
    if (wasConnected && !isConnectionLost() && debugLogRequested() && isDebugLogOn())
        writeDebugLogSwitch(false);
    {
        std::unique_ptr<CWatchdog> watchdog;
        {
            std::lock_guard<std::mutex> guard(m_watchdogMutex);
            watchdog = std::move(m_watchdog);
        }
        if (watchdog)
            watchdog->stop();
    }
    // A peer that never answered the connect sequence is asked nothing more.
    if (!isConnectionLost() && silentConnectStep().empty()) {
        // Requests the controller sends from now on are dropped unanswered.
        m_disconnecting.store(true, std::memory_order_release);
        std::vector<std::string> paths;
        {
            std::lock_guard<std::mutex> guard(m_subscriptionMutex);
            paths.swap(m_subscribedTrees);
        }
        decNotifyTree(this, paths);
        CLibraryRequestAppLeave appLeave;
        appLeave.setController(this);
        appLeave.execute();
    }
    m_connected.store(false, std::memory_order_release);
    m_disconnected.store(true, std::memory_order_release);
    int32_t result = 0;
    // A lost connection is closed too: no socket or receive thread outlives us.
    if (m_callbacksInstalled.exchange(false)) {
        clearConnectionCallbacks(m_connectionId);
        if (closeConnection(m_connectionId) == 0 && !isConnectionLost())
            result = -15;
    }
    // No answer can come any more: a handler still waiting ends now.
    pendingResponses().abortAll();
    if (result == 0)
        deleteVariableCache();
    return result;
}

void CController::deleteVariableCache()
{
    std::lock_guard<std::recursive_mutex> cache(m_cacheMutex);
    if (!isVariableCacheEnabled())
        return;
    {
        // No notification handler works on the nodes while they go.
        auto paused = m_receiveHandler->handlerManager().pauseHandlers();
        if (CNodeObject* root = cacheRoot())
            deleteNodeObject(root);
    }
    m_cacheRoot.store(nullptr);
    m_cacheEnabled.store(false, std::memory_order_release);
    m_cacheLoaded.store(false, std::memory_order_release);
}

void CController::sendTagObject(std::unique_ptr<TAGOBJECT> tree)
{
    if (!tree)
        return;
    CControllerCollection::logIfAlive(this, tree.get(), LOG_OUTGOING);
    TFrameWords words = serializeFrameWords(*tree);
    tree.reset();
    sendWords(m_connectionId, words.data(), uint32_t(words.size()));
}

namespace {

std::unique_ptr<TAGOBJECT> singleAnswer(int32_t requestId, bool acknowledge)
{
    auto response = std::make_unique<TOBJ_RESPONSE>();
    response->requestId = uint32_t(requestId);
    if (acknowledge)
        response->addChild<TOBJ_ACK>();
    else
        response->addChild<TOBJ_NAK>();
    return response;
}

} // namespace

void CController::sendAck(int32_t requestId)
{
    sendTagObject(singleAnswer(requestId, true));
}

void CController::sendNak(int32_t requestId)
{
    sendTagObject(singleAnswer(requestId, false));
}

void CController::markConnectionLost()
{
    m_connectionLost.store(true, std::memory_order_release);
    {
        // Under the poll's lock, so that a poll about to sleep sees the flag.
        std::lock_guard<std::mutex> guard(m_bootPollMutex);
    }
    m_bootPollWakeUp.notify_all();
    m_receiveHandler->pendingResponses().abortAll();
    m_receiveHandler->wakeDispatcher();
}

CPendingResponseMap& CController::pendingResponses()
{
    return m_receiveHandler->pendingResponses();
}

void CController::setFeatures(int32_t headerFirst, int32_t headerSecond, std::vector<CFeatureRecord> features)
{
    Guard guard(m_mutex);
    m_featureHeader[0] = headerFirst;
    m_featureHeader[1] = headerSecond;
    m_features = std::move(features);
}

void CController::addFeature(const CFeatureRecord& feature)
{
    Guard guard(m_mutex);
    m_features.push_back(feature);
}

std::vector<CFeatureRecord> CController::features() const
{
    Guard guard(m_mutex);
    return m_features;
}

std::optional<CFeatureRecord> CController::findFeature(const std::string& name) const
{
    Guard guard(m_mutex);
    for (const CFeatureRecord& feature : m_features)
        if (feature.name == name)
            return feature;
    return std::nullopt;
}

void CController::setOperationPermissions(COpPerms permissions)
{
    Guard guard(m_mutex);
    m_operationPermissions = std::move(permissions);
}

void CController::setOperationPermission(const std::string& operation, const COpPerm& permission)
{
    Guard guard(m_mutex);
    m_operationPermissions.set(operation, permission);
}

bool CController::isOperationAllowed(const std::string& operation, uint32_t nodeFlags) const
{
    Guard guard(m_mutex);
    return m_operationPermissions.isAllowed(operation, nodeFlags);
}

void CController::setAttributeType(const CAttributeType& attributeType)
{
    Guard guard(m_mutex);
    m_attributeTypes.set(attributeType);
}

CAttributeType CController::attributeType(int32_t id) const
{
    Guard guard(m_mutex);
    const CAttributeType* found = m_attributeTypes.find(id);
    return found ? *found : m_unknownAttributeType;
}

CAttributeType CController::attributeTypeByName(const std::string& name) const
{
    Guard guard(m_mutex);
    const CAttributeType* found = m_attributeTypes.findByName(name);
    return found ? *found : m_unknownAttributeType;
}

void CController::onConnectionData(int32_t, void* userData, uint16_t* words, uint32_t wordCount)
{
    auto* controller = static_cast<CController*>(userData);
    if (!controller)
        return;
    controller->m_answerWatch->noteFrame();
    controller->m_receiveHandler->onFrame(words, wordCount);
}

void CController::onConnectionError(int32_t, void* userData, int32_t, const char* text)
{
    auto* controller = static_cast<CController*>(userData);
    if (!controller)
        return;
    const bool first = !controller->m_connectionLost.exchange(true);
    controller->markConnectionLost();
    // One report per broken connection, however many failures the transport sees.
    if (first)
        CControllerCollection::instance().reportError(1, text, controller->handle());
}

namespace {

// Types are kept by their bare name; answers and node types may name them as
// "JOB:" followed by it.
std::string bareJobNodeTypeName(const std::string& name)
{
    if (name.size() > 4 && name.compare(0, 4, "JOB:") == 0)
        return name.substr(4);
    return name;
}

} // namespace

void CController::addJobNodeType(const std::string& name)
{
    Guard guard(m_mutex);
    m_jobNodeTypes.emplace(name, CJobNodeType(name));
}

bool CController::setJobNodeTypeCategory(const std::string& name, int32_t category)
{
    Guard guard(m_mutex);
    const auto found = m_jobNodeTypes.find(bareJobNodeTypeName(name));
    return found != m_jobNodeTypes.end() && found->second.setCategory(category);
}

std::optional<CJobNodeType> CController::jobNodeType(const std::string& name) const
{
    Guard guard(m_mutex);
    const auto found = m_jobNodeTypes.find(bareJobNodeTypeName(name));
    if (found == m_jobNodeTypes.end())
        return std::nullopt;
    return found->second;
}

std::vector<std::string> CController::jobNodeTypeNames() const
{
    Guard guard(m_mutex);
    std::vector<std::string> names;
    for (const auto& entry : m_jobNodeTypes)
        names.push_back(entry.first);
    return names;
}

void CController::registerJobLinesCallback(JobLinesFunction function, void* userData)
{
    if (!function)
        return;
    Guard guard(m_jobLinesMutex);
    m_jobLinesCallbacks.emplace_back(function, userData);
}

void CController::unregisterJobLinesCallbacks()
{
    Guard guard(m_jobLinesMutex);
    m_jobLinesCallbacks.clear();
}

bool CController::unregisterJobLinesCallback(JobLinesFunction function, void* userData)
{
    Guard guard(m_jobLinesMutex);
    for (auto entry = m_jobLinesCallbacks.begin(); entry != m_jobLinesCallbacks.end(); ++entry) {
        if (entry->first == function && entry->second == userData) {
            m_jobLinesCallbacks.erase(entry);
            return true;
        }
    }
    return false;
}

void CController::fireJobLines(const TLV_JOB_LINES& lines)
{
    Guard guard(m_jobLinesMutex);
    for (size_t i = 0; i < m_jobLinesCallbacks.size(); ++i) {
        const auto entry = m_jobLinesCallbacks[i];
        entry.first(handle(), &lines, entry.second);
    }
}

int32_t CController::waitUntilBooted(std::chrono::milliseconds interval, std::chrono::milliseconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    auto stopped = [this]() { return m_bootPollStopped || isConnectionLost() || isDisconnecting() || !isAlive(); };
    for (;;) {
        {
            std::lock_guard<std::mutex> guard(m_bootPollMutex);
            if (stopped())
                return REQUEST_REFUSED;
        }
        CLibraryRequestGetBootStatus request;
        request.setController(this);
        const auto askedAt = std::chrono::steady_clock::now();
        if (request.execute() == REQUEST_OK && request.booted)
            return REQUEST_OK;
        // A peer that gave no answer at all through the step wait is no booting controller.
        if (m_connecting.load(std::memory_order_acquire) && !m_answerWatch->heardSince(askedAt))
            return REQUEST_NO_ANSWER;
        std::unique_lock<std::mutex> lock(m_bootPollMutex);
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline)
            return REQUEST_NO_ANSWER;
        if (m_bootPollWakeUp.wait_for(lock, std::min<std::chrono::steady_clock::duration>(interval, deadline - now),
                                      stopped))
            return REQUEST_REFUSED;
    }
}

void CController::stopBootPoll()
{
    {
        std::lock_guard<std::mutex> guard(m_bootPollMutex);
        m_bootPollStopped = true;
    }
    m_bootPollWakeUp.notify_all();
}

} // namespace TLV_Kovlink

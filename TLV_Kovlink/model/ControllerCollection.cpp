#include "TLV_Kovlink/model/ControllerCollection.h"

#include "TLV_Kovlink/codec/TagTypes.h"
#include "TLV_Kovlink/model/Controller.h"
#include "TLV_Kovlink/model/RequestLogFormat.h"
#include "TLV_Kovlink/transport/Transport.h"
#include "TLV_Kovlink/util/LibraryUtilities.h"

#include <cstdio>
#include <cstdlib>
#include <uuid/uuid.h>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <shared_mutex>

namespace TLV_Kovlink {

using Guard = std::lock_guard<std::recursive_mutex>;

namespace {

std::mutex& instanceMutex()
{
    static std::mutex* mutex = new std::mutex();
    return *mutex;
}

CControllerCollection*& instancePointer()
{
    static CControllerCollection* collection = nullptr;
    return collection;
}

// Held shared by each logIfAlive entry, and exclusively by destroyInstance
// before it deletes the collection.
std::shared_mutex& instanceUse()
{
    static std::shared_mutex* mutex = new std::shared_mutex();
    return *mutex;
}

std::string environmentText(const char* name)
{
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

// A time-based (sequential) UUID in its standard lower-case text form.
std::string makeSequentialUuid()
{
    uuid_t uuid;
    uuid_generate_time(uuid);
    char text[37];
    uuid_unparse_lower(uuid, text);
    return text;
}

} // namespace

CControllerCollection& CControllerCollection::instance()
{
    std::lock_guard<std::mutex> guard(instanceMutex());
    CControllerCollection*& collection = instancePointer();
    if (!collection)
        collection = new CControllerCollection();
    return *collection;
}

void CControllerCollection::destroyInstance()
{
    CControllerCollection* collection = nullptr;
    {
        std::lock_guard<std::mutex> guard(instanceMutex());
        collection = instancePointer();
    }
    if (!collection)
        return;
    {
        Guard guard(collection->m_mapMutex);
        collection->m_closing = true;
    }
    // The controllers' disconnect sequences still log through the collection.
    // Removing them also ends the boot wait of a connect in progress, which
    // must leave the collection before it goes.
    collection->removeAllControllers();
    bool creationsEnded = false;
    {
        std::unique_lock<std::recursive_mutex> lock(collection->m_mapMutex);
        creationsEnded = collection->m_creatingEnded.wait_for(lock, std::chrono::seconds(5),
                                                              [collection] { return collection->m_creating == 0; });
    }
    {
        std::lock_guard<std::mutex> guard(instanceMutex());
        instancePointer() = nullptr;
    }
    {
        // A log entry that found the collection before it was taken away ends first.
        std::unique_lock<std::shared_mutex> entriesEnded(instanceUse());
    }
    // A creation still waiting for its controller's answer keeps using the
    // collection: it is left to that thread rather than freed under it.
    if (creationsEnded)
        delete collection;
}

CControllerCollection::CControllerCollection()
    : m_start(std::chrono::steady_clock::now())
{
    setConnectionIdCounter(1);
    setTransportErrorCallback(&CControllerCollection::onTransportError, this);
    m_notificationThread = std::thread(&CControllerCollection::notificationLoop, this);
    setRequestLogFilename(environmentText("TLV_REQUESTLOG"), true);
    m_debugLogPath = environmentText("TLV_DEBUGLOG");
}

CControllerCollection::~CControllerCollection()
{
    setTransportErrorCallback(nullptr, nullptr);
    removeAllControllers();
    m_stop.store(true);
    m_queueWakeUp.signal();
    if (m_notificationThread.joinable())
        m_notificationThread.join();
}

std::shared_ptr<CController> CControllerCollection::getController(int32_t handle)
{
    Guard guard(m_mapMutex);
    if (auto last = m_lastController.lock())
        if (last->handle() == handle)
            return last;
    auto found = m_controllers.find(handle);
    if (found == m_controllers.end()) {
        m_lastController.reset();
        return nullptr;
    }
    m_lastController = found->second;
    return found->second;
}

void CControllerCollection::addController(const std::shared_ptr<CController>& controller)
{
    if (!controller)
        return;
    Guard guard(m_mapMutex);
    m_controllers[controller->handle()] = controller;
}

namespace {
thread_local std::string t_unansweredConnectStep;
thread_local int32_t t_unansweredConnectPort = 0;
} // namespace

std::string CControllerCollection::unansweredConnectStep()
{
    return t_unansweredConnectStep;
}

int32_t CControllerCollection::unansweredConnectPort()
{
    return t_unansweredConnectPort;
}

void CControllerCollection::abortConnects(const std::string& host)
{
    std::vector<std::shared_ptr<CController>> connecting;
    {
        Guard guard(m_mapMutex);
        for (const auto& entry : m_controllers)
            if (entry.second && !entry.second->isConnected() && entry.second->hostAddress() == host)
                connecting.push_back(entry.second);
    }
    for (const auto& controller : connecting) {
        // Lost first: the waiting request ends now, and nothing more is sent.
        controller->stopBootPoll();
        controller->markConnectionLost();
        removeController(controller->handle());
    }
}

int32_t CControllerCollection::createController(const char* host, int32_t port)
{
    t_unansweredConnectStep.clear();
    t_unansweredConnectPort = 0;
    {
        Guard guard(m_mapMutex);
        if (m_closing)
            return -1;
        ++m_creating;
    }
    struct CreatingGuard
    {
        CControllerCollection& collection;
        ~CreatingGuard()
        {
            Guard guard(collection.m_mapMutex);
            --collection.m_creating;
            collection.m_creatingEnded.notify_all();
        }
    } creating{*this};

    const int32_t connectionId = discoverController(host, port, 0);
    if (connectionId <= 0)
        return -1;
    auto controller = std::make_shared<CController>(connectionId, host ? host : "");
    bool closing = false;
    {
        Guard guard(m_mapMutex);
        closing = m_closing;
        if (!closing)
            m_controllers[controller->handle()] = controller;
    }
    if (!closing && controller->connect() == 0)
        return controller->handle();
    t_unansweredConnectStep = controller->silentConnectStep();
    t_unansweredConnectPort = controller->silentConnectPort();
    // A failed or aborted connect leaves nothing behind: a retry must not find
    // the controller occupied by this stale session.
    controller->disconnect();
    removeController(controller->handle());
    return -1;
}

void CControllerCollection::removeAllControllers()
{
    for (;;) {
        std::shared_ptr<CController> first;
        {
            Guard guard(m_mapMutex);
            m_lastController.reset();
            if (m_controllers.empty())
                return;
            first = std::move(m_controllers.begin()->second);
            m_controllers.erase(m_controllers.begin());
        }
        endConnection(first);
        first.reset();
    }
}

void CControllerCollection::removeController(int32_t handle)
{
    std::shared_ptr<CController> removed;
    {
        Guard guard(m_mapMutex);
        m_lastController.reset();
        auto found = m_controllers.find(handle);
        if (found == m_controllers.end())
            return;
        removed = std::move(found->second);
        m_controllers.erase(found);
    }
    endConnection(removed);
    // The last holder destroys it; a thread still inside a call keeps it
    // alive only until that call has seen its connection end.
    removed.reset();
}

void CControllerCollection::endConnection(const std::shared_ptr<CController>& controller)
{
    if (!controller)
        return;
    // A connect thread that still holds it must not go on polling.
    controller->stopBootPoll();
    // Ended here rather than by whichever holder lets go last: each handle has
    // a connection of its own, so no other handle loses anything, and a
    // request still waiting on another thread returns now instead of after its
    // own wait limit, then frees the controller.
    try {
        controller->disconnect();
    } catch (...) {
        // The controller goes all the same; its destructor closes what is left.
    }
}

size_t CControllerCollection::controllerCount() const
{
    Guard guard(m_mapMutex);
    return m_controllers.size();
}

void CControllerCollection::registerErrorCallback(ErrorFunction function)
{
    Guard guard(m_errorMutex);
    m_errorCallbacks.push_back(std::make_unique<CErrorCallback>(function));
}

void CControllerCollection::unregisterErrorCallbacks()
{
    Guard guard(m_errorMutex);
    m_errorCallbacks.clear();
}

int32_t CControllerCollection::unregisterErrorCallback(ErrorFunction function)
{
    Guard guard(m_errorMutex);
    for (auto entry = m_errorCallbacks.begin(); entry != m_errorCallbacks.end(); ++entry) {
        if ((*entry)->function() == function) {
            m_errorCallbacks.erase(entry);
            return 0;
        }
    }
    return -12;
}

void CControllerCollection::reportError(int32_t code, const char* text, int32_t controllerHandle)
{
    Guard guard(m_errorMutex);
    for (const auto& callback : m_errorCallbacks) {
        callback->setReport(code, text, controllerHandle);
        auto entry = std::make_unique<CErrorCallback>(callback->function());
        entry->setReport(code, text, controllerHandle);
        {
            std::lock_guard<std::mutex> queueGuard(m_queueMutex);
            m_queue.push_back(std::move(entry));
        }
        m_queueWakeUp.signal();
    }
}

void CControllerCollection::notificationLoop()
{
    while (!m_stop.load()) {
        std::unique_ptr<CErrorCallback> entry;
        {
            std::lock_guard<std::mutex> guard(m_queueMutex);
            if (!m_queue.empty()) {
                entry = std::move(m_queue.front());
                m_queue.pop_front();
            }
        }
        // Every entry and the stop signal the condition, and a signal is
        // kept until a wait takes it: nothing is missed without a time-out.
        if (!entry) {
            m_queueWakeUp.wait();
            continue;
        }
        try {
            if (entry->function())
                entry->function()(entry->code(), entry->text().c_str(), entry->controllerHandle());
        } catch (...) {
            // A throwing callback must not end the notification thread.
        }
    }
}

std::chrono::microseconds CControllerCollection::elapsedSinceStart() const
{
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - m_start);
}

std::string CControllerCollection::elapsedText() const
{
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(elapsedSinceStart()).count();
    char text[48];
    std::snprintf(text, sizeof text, "%lld.%03llds", static_cast<long long>(elapsed / 1000),
                  static_cast<long long>(elapsed % 1000));
    return text;
}

std::string CControllerCollection::formatLogEntry(const CController* controller, const TAGOBJECT* tree,
                                                  int32_t direction) const
{
    const std::string host = controller ? controller->hostAddress() : std::string();
    std::string text = "\n" + localTimeStamp() + "   (" + elapsedText() + ")\nInfo: ";
    if (direction == LOG_OUTGOING)
        text += "APP->" + host;
    else if (direction == LOG_INCOMING)
        text += host + "->APP";
    else
        text += "No direction specified";
    text += "\n";
    text += requestLogFrameText(tree);
    return text;
}

void CControllerCollection::logIfAlive(const CController* controller, const TAGOBJECT* tree, int32_t direction)
{
    std::shared_lock<std::shared_mutex> use(instanceUse());
    CControllerCollection* collection = nullptr;
    {
        std::lock_guard<std::mutex> guard(instanceMutex());
        collection = instancePointer();
    }
    if (collection)
        collection->logMessage(controller, tree, direction);
}

void CControllerCollection::logMessage(const CController* controller, const TAGOBJECT* tree, int32_t direction)
{
    if (!tree || !isRequestLogEnabled())
        return;
    Guard guard(m_requestLogMutex);
    if (m_requestLogPath.empty() && !m_requestLogFunction)
        return;
    const std::string text = formatLogEntry(controller, tree, direction);
    appendToRequestLogFile(text);
    if (m_requestLogFunction)
        m_requestLogFunction(controller ? controller->handle() : -1, text.c_str(), m_requestLogUserData);
}

namespace {

std::string rolledLogName(const std::string& path, int number)
{
    return path + "." + std::to_string(number);
}

// The current file becomes "<path>.1", the older ones move up by one, the
// oldest beyond `kept` goes. Failures are ignored: logging goes on regardless.
void rollRequestLog(const std::string& path, int kept)
{
    std::error_code ignored;
    std::filesystem::remove(rolledLogName(path, kept), ignored);
    for (int number = kept - 1; number >= 1; --number)
        std::filesystem::rename(rolledLogName(path, number), rolledLogName(path, number + 1), ignored);
    std::filesystem::rename(path, rolledLogName(path, 1), ignored);
}

} // namespace

void CControllerCollection::setRequestLogFilename(const std::string& path, bool deleteExisting, uint64_t maxBytes)
{
    Guard guard(m_requestLogMutex);
    if (deleteExisting && !path.empty()) {
        if (std::ifstream(path).good())
            std::remove(path.c_str());
        std::error_code ignored;
        for (int number = 1; number <= kKeptRequestLogs; ++number)
            std::filesystem::remove(rolledLogName(path, number), ignored);
    }
    m_requestLogPath = path;
    m_requestLogMaxBytes = maxBytes;
    m_requestLogEnabled.store(!m_requestLogPath.empty() || m_requestLogFunction);
}

int32_t CControllerCollection::setRequestLogCallback(RequestLogFunction function, void* userData)
{
    if (!function)
        return -11;
    Guard guard(m_requestLogMutex);
    m_requestLogFunction = function;
    m_requestLogUserData = userData;
    m_requestLogEnabled.store(true);
    return 0;
}

void CControllerCollection::appendToRequestLogFile(const std::string& text)
{
    Guard guard(m_requestLogMutex);
    if (m_requestLogPath.empty())
        return;
    std::string entry = text + "\n";
    for (int i = 0; i < 34; ++i)
        entry += i ? " *" : "*";
    entry += "\n";
    if (m_requestLogMaxBytes > 0) {
        // An entry is never split: one larger than the limit gets a file of its own.
        std::error_code error;
        const uintmax_t size = std::filesystem::file_size(m_requestLogPath, error);
        if (!error && size > 0 && size + entry.size() > m_requestLogMaxBytes)
            rollRequestLog(m_requestLogPath, kKeptRequestLogs);
    }
    std::ofstream file(m_requestLogPath, std::ios::app | std::ios::binary);
    if (!file)
        return;
    file << entry;
}

void CControllerCollection::writeDebugLogLine(const char* text)
{
    if (!text)
        return;
    Guard guard(m_debugLogMutex);
    if (m_debugLogPath.empty())
        return;
    std::ofstream file(m_debugLogPath, std::ios::app | std::ios::binary);
    if (!file)
        return;
    file << "\n" << localTimeStamp() << "   (" << elapsedText() << ") : " << text;
}

void CControllerCollection::setApplicationName(const std::string& name)
{
    Guard guard(m_identityMutex);
    m_applicationName = name;
}

std::string CControllerCollection::applicationName() const
{
    Guard guard(m_identityMutex);
    return m_applicationName;
}

void CControllerCollection::setApplicationVersion(int32_t first, int32_t second, int32_t third, int32_t fourth,
                                                  const std::string& text)
{
    Guard guard(m_identityMutex);
    m_applicationVersion = {{first, second, third, fourth}};
    m_versionText = text;
}

std::array<int32_t, 4> CControllerCollection::applicationVersion() const
{
    Guard guard(m_identityMutex);
    return m_applicationVersion;
}

std::string CControllerCollection::versionText() const
{
    Guard guard(m_identityMutex);
    return m_versionText;
}

std::string CControllerCollection::clientId()
{
    Guard guard(m_identityMutex);
    if (m_clientId.empty())
        m_clientId = makeSequentialUuid();
    return m_clientId;
}

void CControllerCollection::onTransportError(int32_t, void* context, int32_t code, const char* text)
{
    auto* collection = static_cast<CControllerCollection*>(context);
    if (!collection)
        return;
    if (code == TRANSPORT_CONTROLLER_OCCUPIED) {
        collection->reportError(2, text, -1);
    } else if (code == TRANSPORT_BYTES_DROPPED) {
        collection->appendToRequestLogFile(text ? text : "");
        collection->reportError(4, text, -1);
    }
}

} // namespace TLV_Kovlink

#pragma once

#include "TLV_Kovlink/base/TELVORObject.h"
#include "TLV_Kovlink/model/ErrorCallback.h"
#include "TLV_Kovlink/util/MutexCondition.h"

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace TLV_Kovlink {

class CController;
class TAGOBJECT;

using RequestLogFunction = void (*)(int32_t controller, const char* line, void* userData);

enum ERequestLogDirection : int32_t { LOG_OUTGOING = 1, LOG_INCOMING = 2 };

// The process-wide owner of the controllers: finds them by handle, keeps the
// application's identity for the connect sequence, delivers error callbacks on
// its own notification thread and writes the request log and the debug log.
// Each controller has one handle and one connection of its own. Removing one
// ends its connection at once (disconnect sequence, socket shut, waiting
// requests woken); a thread still inside a call on it then returns and lets go
// of the object, which it destroys.
class CControllerCollection : public CTELVORObject {
public:
    static CControllerCollection& instance();
    // Destroys the collection (last DeinitKovlink); the next instance() makes a new one.
    static void destroyInstance();

    std::shared_ptr<CController> getController(int32_t handle);
    // Enters a controller under its handle, replacing an entry of that handle.
    void addController(const std::shared_ptr<CController>& controller);
    // Discovers, creates, enters and connects a controller; its handle or -1.
    int32_t createController(const char* host, int32_t port);
    // Takes the controller out of the map and ends its connection at once.
    void removeController(int32_t handle);
    // The silent step of the calling thread's last createController, or empty.
    static std::string unansweredConnectStep();
    // The TCP port that accepted that silent connect, or 0.
    static int32_t unansweredConnectPort();
    // Ends the connects in progress to that host.
    void abortConnects(const std::string& host);
    // Removes the controllers one by one, lowest handle first, each as removeController.
    void removeAllControllers();
    size_t controllerCount() const;

    // Error callbacks, called one at a time on the notification thread.
    void registerErrorCallback(ErrorFunction function);
    void unregisterErrorCallbacks();
    // 0, or -12 when no entry has the function.
    int32_t unregisterErrorCallback(ErrorFunction function);
    void reportError(int32_t code, const char* text, int32_t controllerHandle);

    // Request log: one entry per tree sent (LOG_OUTGOING) or received.
    bool isRequestLogEnabled() const { return m_requestLogEnabled.load(std::memory_order_acquire); }
    void logMessage(const CController* controller, const TAGOBJECT* tree, int32_t direction);
    // logMessage on the collection when there is one. A controller can outlive
    // the collection (a thread still holds it while the last DeinitKovlink
    // runs): its disconnect sequence neither makes a new collection nor uses
    // the one being destroyed, which waits for an entry under way.
    static void logIfAlive(const CController* controller, const TAGOBJECT* tree, int32_t direction);
    // The entry's text without writing it (the log's format).
    std::string formatLogEntry(const CController* controller, const TAGOBJECT* tree, int32_t direction) const;
    // maxBytes 0: the file grows without limit. Otherwise an entry that would
    // take the file past maxBytes first renames it to "<path>.1" (an older
    // "<path>.1" becomes "<path>.2" and so on; kKeptRequestLogs are kept), so
    // that the log on disk stays bounded. deleteExisting removes those too.
    void setRequestLogFilename(const std::string& path, bool deleteExisting, uint64_t maxBytes = 0);
    // -11 when the function is none (nothing changes), else 0.
    int32_t setRequestLogCallback(RequestLogFunction function, void* userData);
    void appendToRequestLogFile(const std::string& text);
    // How many earlier files a size-limited request log keeps beside the current one.
    static constexpr int kKeptRequestLogs = 5;
    void writeDebugLogLine(const char* text);
    const std::string& debugLogPath() const { return m_debugLogPath; }

    // Identity sent by the connect sequence.
    void setApplicationName(const std::string& name);
    std::string applicationName() const;
    void setApplicationVersion(int32_t first, int32_t second, int32_t third, int32_t fourth, const std::string& text);
    std::array<int32_t, 4> applicationVersion() const;
    std::string versionText() const;
    // A sequential UUID made on first use, then the same for the collection's life.
    std::string clientId();
    void setWatchdogEnabled(bool enabled) { m_watchdogEnabled.store(enabled); }
    bool isWatchdogEnabled() const { return m_watchdogEnabled.load(); }

    // Time since the collection was made: the uptime of the logs and messages.
    std::chrono::microseconds elapsedSinceStart() const;

    // The transport's process-wide error callback.
    static void onTransportError(int32_t connectionId, void* context, int32_t code, const char* text);

private:
    CControllerCollection();
    ~CControllerCollection() override;

    void notificationLoop();
    // The disconnect sequence of a controller taken out of the map: its
    // socket is shut and its waiting requests return, whoever still holds it.
    static void endConnection(const std::shared_ptr<CController>& controller);
    std::string elapsedText() const;

    std::chrono::steady_clock::time_point m_start;

    mutable std::recursive_mutex m_mapMutex;
    std::map<int32_t, std::shared_ptr<CController>> m_controllers;
    std::weak_ptr<CController> m_lastController;
    // createController calls still running, and whether the collection is
    // being destroyed (then no controller joins it any more); under m_mapMutex.
    int m_creating = 0;
    bool m_closing = false;
    std::condition_variable_any m_creatingEnded;

    mutable std::recursive_mutex m_requestLogMutex;
    std::string m_requestLogPath;
    uint64_t m_requestLogMaxBytes = 0;
    RequestLogFunction m_requestLogFunction = nullptr;
    void* m_requestLogUserData = nullptr;
    std::atomic<bool> m_requestLogEnabled{false};

    std::recursive_mutex m_debugLogMutex;
    std::string m_debugLogPath;

    std::recursive_mutex m_errorMutex;
    std::vector<std::unique_ptr<CErrorCallback>> m_errorCallbacks;

    mutable std::recursive_mutex m_identityMutex;
    std::string m_applicationName;
    std::array<int32_t, 4> m_applicationVersion{{-1, -1, -1, -1}};
    std::string m_versionText;
    std::string m_clientId;
    std::atomic<bool> m_watchdogEnabled{false};

    std::mutex m_queueMutex;
    std::deque<std::unique_ptr<CErrorCallback>> m_queue;
    CMutexCondition m_queueWakeUp;
    std::atomic<bool> m_stop{false};
    std::thread m_notificationThread;
};

} // namespace TLV_Kovlink

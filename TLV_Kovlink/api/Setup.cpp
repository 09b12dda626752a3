// Set-up, library-wide settings, the two logs, discovery and connection.

#include "TLV_Kovlink/api/ApiSupport.h"
#include "TLV_Kovlink/api/Kovlink.h"

#include "TLV_Kovlink/base/ObjectCounter.h"
#include "TLV_Kovlink/model/Controller.h"
#include "TLV_Kovlink/model/ControllerCollection.h"
#include "TLV_Kovlink/model/DeviceList.h"
#include "TLV_Kovlink/services/LibraryIdentity.h"
#include "TLV_Kovlink/streams/TssRecorder.h"
#include "TLV_Kovlink/transport/Transport.h"
#include "TLV_Kovlink/util/LibraryLog.h"

#include <algorithm>
#include <atomic>
#include <cstdarg>
#include <cstdlib>
#include <mutex>
#include <set>
#include <string>
#include <vector>

using TLV_Kovlink::CController;
using TLV_Kovlink::CControllerCollection;
using TLV_Kovlink::Api::findController;
using TLV_Kovlink::Api::guarded;
using TLV_Kovlink::Api::guardedVoid;

namespace {

// Initialisation count and flag. The count is changed under its mutex, which
// the last DeinitKovlink keeps while it tears the library down, so that a
// concurrent InitKovlink waits for a complete tear-down.
std::mutex& initialisationMutex()
{
    static std::mutex* mutex = new std::mutex();
    return *mutex;
}

int initialisationCount = 0;
std::atomic<bool> initialised{false};

// The texts GetApplicationName hands out stay valid for the process's life;
// each distinct name is kept once.
const char* keptApplicationName(const std::string& name)
{
    static std::mutex* mutex = new std::mutex();
    static std::set<std::string>* names = new std::set<std::string>();
    std::lock_guard<std::mutex> guard(*mutex);
    return names->insert(name).first->c_str();
}

} // namespace

extern "C" {

int InitKovlink(void)
{
    return guarded(0, []() {
        std::lock_guard<std::mutex> guard(initialisationMutex());
        ++initialisationCount;
        initialised.store(true);
        return 0;
    });
}

int DeinitKovlink(void)
{
    return guarded(0, []() {
        {
            std::lock_guard<std::mutex> guard(initialisationMutex());
            if (initialisationCount-- == 1) {
                initialised.store(false);
                // The recorder holds a controller and its connections.
                TLV_Kovlink::stopCurrentTssRecorder();
                // Removes the controllers lowest handle first; each ends its
                // connection at once (AppLeave, socket shut, waiting requests
                // woken), also one another thread is still inside a call on.
                CControllerCollection::destroyInstance();
            }
        }
        TLV_Kovlink::Api::releaseCachedJobNames();
        return 0;
    });
}

int IsInitialized(void)
{
    return initialised.load() ? 1 : 0;
}

void DisableFloatingPointToStringDot(void)
{
    TLV_Kovlink::Api::switchDecimalCommaConversionOff();
}

const char* GetKovlinkVersionString(void)
{
    return "1.1.8.9999";
}

int ControllerCount(void)
{
    return guarded(0, []() { return int(CControllerCollection::instance().controllerCount()); });
}

void SetAttributes(void)
{
    guardedVoid([]() { TLV_Kovlink::appendAttributesFeature(); });
}

void SetInternalAttributes(void)
{
    guardedVoid([]() { TLV_Kovlink::appendInternalAttributesFeature(); });
}

void EnableWatchdog(void)
{
    guardedVoid([]() { CControllerCollection::instance().setWatchdogEnabled(true); });
}

void SetApplicationName(const char* name)
{
    guardedVoid([&]() { TLV_Kovlink::setApplicationName(name); });
}

const char* GetApplicationName(void)
{
    return guarded<const char*>("", []() {
        return keptApplicationName(CControllerCollection::instance().applicationName());
    });
}

void SetApplicationVersion(int first, int second, int third, int fourth, const char* text)
{
    guardedVoid([&]() { TLV_Kovlink::setApplicationVersion(first, second, third, fourth, text); });
}

int RegisterOnRequestLog(TLV_RequestLogCallback fn, void* user)
{
    return guarded(0, [&]() {
        // A null function keeps the previous callback.
        CControllerCollection::instance().setRequestLogCallback(fn, user);
        return 0;
    });
}

int UnregisterOnRequestLog(void)
{
    // The request-log callback stays registered until the collection ends.
    return 0;
}

int SetRequestLogFilename(const char* path, int deleteExisting, unsigned maxSizeInMB)
{
    return guarded(0, [&]() {
        // 0 MB: no limit.
        CControllerCollection::instance().setRequestLogFilename(path ? path : "", deleteExisting != 0,
                                                                uint64_t(maxSizeInMB) * 1024 * 1024);
        return 0;
    });
}

int SetLogLevel(int level)
{
    return guarded(0, [&]() {
        TLV_Kovlink::CLogger::instance().setLogLevel(level);
        return 0;
    });
}

int GetLogLevel(void)
{
    return guarded(0, []() { return int(TLV_Kovlink::CLogger::instance().logLevel()); });
}

int SetLogFilename(const char* path)
{
    return guarded(0, [&]() {
        TLV_Kovlink::CLogger::instance().setLogFilename(path);
        return 0;
    });
}

int RegisterOnLog(TLV_LogCallback fn, void* user)
{
    return guarded(0, [&]() {
        TLV_Kovlink::CLogger::instance().setLogCallback(fn, user);
        return 0;
    });
}

int UnregisterOnLog(void)
{
    return guarded(0, []() {
        TLV_Kovlink::CLogger::instance().setLogCallback(nullptr, nullptr);
        return 0;
    });
}

int Log(int type, const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    const int result =
        guarded(-15, [&]() { return int(TLV_Kovlink::logLibraryEntryV(type, format, arguments)); });
    va_end(arguments);
    return result;
}

int StartTssRecorder(HController ctrl, const char** channelNames, int count, int binary, const char* path)
{
    return guarded(-15, [&]() {
        TLV_Kovlink::stopCurrentTssRecorder();
        auto controller = CControllerCollection::instance().getController(ctrl);
        if (!controller || !path || count < 0 || (count > 0 && !channelNames))
            return -15;
        std::vector<std::string> names;
        for (int i = 0; i < count; ++i) {
            if (!channelNames[i])
                return -15;
            names.emplace_back(channelNames[i]);
        }
        std::string directory(path);
        while (directory.size() > 1 && (directory.back() == '/' || directory.back() == '\\'))
            directory.pop_back();
        // A refused channel is a failure: the recorder is then stopped again.
        return TLV_Kovlink::startCurrentTssRecorder(controller, std::move(names), std::move(directory), binary == 1)
                   ? 0
                   : -15;
    });
}

int StopTssRecorder(void)
{
    return guarded(-15, []() {
        TLV_Kovlink::stopCurrentTssRecorder();
        return 0;
    });
}

int ProbeRemoteController(const char* host, int port)
{
    return guarded(0, [&]() {
        // The collection installs the transport's error callback, through
        // which a busy controller reaches the error callbacks.
        CControllerCollection::instance();
        const int32_t connectionId = TLV_Kovlink::discoverController(host, port, 1);
        if (connectionId <= 0)
            return 0;
        TLV_Kovlink::closeConnection(connectionId);
        return 1;
    });
}

HController DetectRemoteController(const char* host, int port)
{
    return guarded(-1, [&]() { return int(CControllerCollection::instance().createController(host, port)); });
}

int GetUnansweredConnectStep(char* buffer, int length)
{
    return guarded(0, [&]() {
        const std::string step = CControllerCollection::unansweredConnectStep();
        if (buffer && length > 0) {
            const size_t copied = std::min(step.size(), size_t(length - 1));
            step.copy(buffer, copied);
            buffer[copied] = '\0';
        }
        return int(step.size());
    });
}

int GetUnansweredConnectPort(void)
{
    return guarded(0, []() { return int(CControllerCollection::unansweredConnectPort()); });
}

void AbortRemoteControllerDetection(const char* host)
{
    guardedVoid([&]() {
        if (host)
            CControllerCollection::instance().abortConnects(host);
    });
}

void EnableAnswerWatch(void)
{
    guardedVoid([]() { TLV_Kovlink::setAnswerWatchEnabled(true); });
}

void SetThreadRequestSilenceBound(int milliseconds)
{
    guardedVoid([&]() { TLV_Kovlink::setThreadRequestSilenceBound(std::chrono::milliseconds(milliseconds)); });
}

int IsControllerAnswering(HController ctrl)
{
    return guarded(-15, [&]() {
        auto controller = findController(ctrl);
        if (!controller)
            return -15;
        return controller->answerWatch().isAnswering() ? 1 : 0;
    });
}

int EnableVariableCache(HController ctrl)
{
    return guarded(-15, [&]() {
        auto controller = findController(ctrl);
        if (!controller)
            return -15;
        const int result = int(controller->enableVariableCache());
        // The device list is built from the cached tree as soon as it exists.
        if (result == 0)
            controller->deviceList().initialize();
        return result;
    });
}

void DisconnectController(HController ctrl)
{
    // Ends the handle's own connection at once, also while another thread
    // still waits in a request on it; no other handle shares that connection.
    guardedVoid([&]() { CControllerCollection::instance().removeController(ctrl); });
}

int GetUniqueHandle(void)
{
    return TLV_Kovlink::takeObjectId();
}

TLV_FEATURELIST* GetFeatureList(HController ctrl)
{
    return guarded<TLV_FEATURELIST*>(nullptr, [&]() -> TLV_FEATURELIST* {
        auto* list = static_cast<TLV_FEATURELIST*>(std::calloc(1, sizeof(TLV_FEATURELIST)));
        if (!list)
            return nullptr;
        auto controller = findController(ctrl);
        if (!controller)
            return list;
        const auto features = controller->features();
        if (features.empty())
            return list;
        list->features = static_cast<TLV_FEATUREINFO**>(std::calloc(features.size(), sizeof(TLV_FEATUREINFO*)));
        if (!list->features)
            return list;
        for (const auto& feature : features) {
            auto* info = static_cast<TLV_FEATUREINFO*>(std::calloc(1, sizeof(TLV_FEATUREINFO)));
            if (!info)
                break;
            info->name = TLV_Kovlink::Api::duplicateText(feature.name);
            info->version = feature.version;
            info->flags = feature.flags;
            list->features[list->count++] = info;
        }
        return list;
    });
}

void DestroyFeatureList(TLV_FEATURELIST* list)
{
    if (!list)
        return;
    for (int i = 0; i < list->count; ++i) {
        if (list->features[i])
            std::free(list->features[i]->name);
        std::free(list->features[i]);
    }
    std::free(list->features);
    std::free(list);
}

int SupportsXMLJobFormat(HController ctrl, int* version, int* flags)
{
    return guarded(-15, [&]() {
        auto controller = findController(ctrl);
        if (!controller)
            return -15;
        const auto feature = controller->findFeature("XMLJobFileFormat");
        if (!feature)
            return -2;
        if (version)
            *version = feature->version;
        if (flags)
            *flags = feature->flags;
        return 0;
    });
}

void CLFree(void* block)
{
    std::free(block);
}

void FreeSaveTreeString(void* block)
{
    std::free(block);
}

void FreeRCCFile(void* block)
{
    std::free(block);
}

void FreeQCHFile(void* block)
{
    std::free(block);
}

void FreeQHCFile(void* block)
{
    std::free(block);
}

} // extern "C"

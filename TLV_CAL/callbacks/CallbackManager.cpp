#include "TLV_CAL/callbacks/CallbackManager.h"

#include "TLV_CAL/controllers/CALMetaTypes.h"

#include <QCoreApplication>

#include <condition_variable>
#include <mutex>

namespace TLV_CAL {

CCallbackManager* CCallbackManager::g_Instance = nullptr;

namespace {

// Guards g_Instance and counts the bridge functions running.
std::mutex g_StateMutex;
std::condition_variable g_CallsEnded;
int g_RunningCalls = 0;
bool g_TearingDown = false;

} // namespace

CCallbackManager::CCallbackManager()
    : QObject(nullptr)
    , m_controllerNotificationsHandler(nullptr)
    , m_nodeNotificationsHandler(nullptr)
    , m_jobLinesHandler(nullptr)
    , m_errorMessageHandler(nullptr)
{
}

CCallbackManager::~CCallbackManager() = default;

CCallbackManager* CCallbackManager::instance()
{
    std::lock_guard<std::mutex> guard(g_StateMutex);
    if (!g_Instance) {
        registerCALMetaTypes();
        g_Instance = new CCallbackManager();
        g_TearingDown = false;
        // A deferred deletion would no longer run once the event loop has
        // ended, so the manager goes with the application object.
        // Qt forgets its post routines once it has run them: each manager registers anew.
        qAddPostRoutine(&CCallbackManager::releaseInstance);
    }
    return g_Instance;
}

bool CCallbackManager::exists()
{
    std::lock_guard<std::mutex> guard(g_StateMutex);
    return g_Instance && !g_TearingDown;
}

void CCallbackManager::closeDeliveries(HController controllerHandle)
{
    m_nodeNotificationsHandler.handOver().closeDeliveries(controllerHandle);
}

void CCallbackManager::reopenDeliveries(HController controllerHandle)
{
    m_nodeNotificationsHandler.handOver().reopenDeliveries(controllerHandle);
}

void CCallbackManager::releaseInstance()
{
    CCallbackManager* manager = nullptr;
    {
        std::unique_lock<std::mutex> lock(g_StateMutex);
        if (!g_Instance)
            return;
        manager = g_Instance;
        g_TearingDown = true;
        // Running callbacks must not wait for this thread any more.
        manager->m_nodeNotificationsHandler.handOver().shutDown();
        g_CallsEnded.wait(lock, [] { return g_RunningCalls == 0; });
        g_Instance = nullptr;
    }
    delete manager;
    std::lock_guard<std::mutex> guard(g_StateMutex);
    g_TearingDown = false;
}

CCallbackCall::CCallbackCall()
{
    std::lock_guard<std::mutex> guard(g_StateMutex);
    if (!CCallbackManager::g_Instance || g_TearingDown)
        return;
    m_manager = CCallbackManager::g_Instance;
    ++g_RunningCalls;
}

CCallbackCall::~CCallbackCall()
{
    if (!m_manager)
        return;
    std::lock_guard<std::mutex> guard(g_StateMutex);
    if (--g_RunningCalls == 0)
        g_CallsEnded.notify_all();
}

} // namespace TLV_CAL

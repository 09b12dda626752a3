#include "TLV_Kovlink/model/NodeObjectListenerManager.h"

#include "TLV_Kovlink/model/Controller.h"
#include "TLV_Kovlink/model/NodeObject.h"

namespace TLV_Kovlink {

std::recursive_mutex& nodeListenerLock()
{
    static std::recursive_mutex* lock = new std::recursive_mutex();
    return *lock;
}

using ListenerGuard = std::lock_guard<std::recursive_mutex>;

CNodeObjectListenerManager::~CNodeObjectListenerManager()
{
    ListenerGuard guard(nodeListenerLock());
    m_stateListeners.clear();
}

int32_t CNodeObjectListenerManager::addStateListener(NodeStateChangedFunction function, void* userData)
{
    if (!m_owner || !m_owner->controller() || !function)
        return -15;
    ListenerGuard guard(nodeListenerLock());
    m_stateListeners.push_back({function, userData});
    return 0;
}

int32_t CNodeObjectListenerManager::removeStateListeners()
{
    ListenerGuard guard(nodeListenerLock());
    m_stateListeners.clear();
    return 0;
}

int32_t CNodeObjectListenerManager::removeStateListener(NodeStateChangedFunction function)
{
    ListenerGuard guard(nodeListenerLock());
    for (auto entry = m_stateListeners.begin(); entry != m_stateListeners.end(); ++entry) {
        if (entry->function == function) {
            m_stateListeners.erase(entry);
            return 0;
        }
    }
    return -12;
}

int32_t CNodeObjectListenerManager::fireStateChanged(int32_t oldState, int32_t newState, int32_t result)
{
    CController* controller = m_owner ? m_owner->controller() : nullptr;
    if (!controller || !controller->isAlive())
        return -15;
    const int32_t controllerHandle = controller->handle();
    const int32_t nodeHandle = m_owner->objectId();

    const CNodeStateCallbackEntry global = controller->nodeStateCallbackGlobal().get();
    if (global.function)
        global.function(controllerHandle, nodeHandle, newState, oldState, result, global.userData);

    ListenerGuard guard(nodeListenerLock());
    // A callback may remove itself: walk a copy of the list.
    const std::list<CNodeStateCallbackEntry> entries = m_stateListeners;
    for (const CNodeStateCallbackEntry& entry : entries)
        entry.function(controllerHandle, nodeHandle, newState, oldState, result, entry.userData);
    return 0;
}

} // namespace TLV_Kovlink

#include "TLV_Kovlink/model/NodeObjectListenerManager.h"

#include "TLV_Kovlink/model/Controller.h"
#include "TLV_Kovlink/model/ControllerListenerManager.h"
#include "TLV_Kovlink/model/NodeObject.h"

namespace TLV_Kovlink {

CNodeObjectListenerManager::~CNodeObjectListenerManager()
{
    clearAll();
}

void CNodeObjectListenerManager::clearAll()
{
    m_valueListeners.clear();
    m_flagsListeners.clear();
    m_nameListeners.clear();
    m_deletedListeners.clear();
    m_modifiedListeners.clear();
    m_stateListeners.clear();
}

CController* CNodeObjectListenerManager::ownerController() const
{
    CController* controller = m_owner ? m_owner->controller() : nullptr;
    return controller && controller->isAlive() ? controller : nullptr;
}

namespace {

template <class Callback>
Callback nodeEntry(CController* controller, const CNodeObject* node)
{
    Callback callback;
    callback.setController(controller);
    callback.setNodeId(node->nodeId());
    return callback;
}

void callEntry(const CNodeFunctionCallback& entry, int32_t controller, int32_t node)
{
    entry.call(controller, node);
}

void callEntry(const CNodeModifiedCallback& entry, int32_t controller, int32_t node)
{
    entry.call(controller, node);
}

} // namespace

template <class Callback>
int32_t CNodeObjectListenerManager::addAndCall(CListenerList<Callback>& list, Callback callback, bool readFirst)
{
    CController* controller = ownerController();
    if (!controller)
        return -15;
    if (readFirst && !controller->isVariableCacheEnabled())
        controller->readNode(m_owner); // a failed read still registers
    auto entry = list.append(std::move(callback));
    const int32_t controllerHandle = controller->handle();
    const int32_t nodeHandle = m_owner->handle();
    CListenerList<Callback>::callOne(entry, [&](const Callback& c) { callEntry(c, controllerHandle, nodeHandle); });
    return 0;
}

int32_t CNodeObjectListenerManager::addValueListener(NodePlainFunction function, bool subscribe)
{
    CController* controller = ownerController();
    if (!controller || !function)
        return -15;
    auto callback = nodeEntry<CValueChangeCallback>(controller, m_owner);
    callback.plain = function;
    const int32_t result = addAndCall(m_valueListeners, std::move(callback), true);
    if (result == 0 && subscribe && m_owner->notificationCount() == 0)
        m_owner->subscribeNotifications();
    return result;
}

int32_t CNodeObjectListenerManager::addValueListenerExt(NodeUserFunction function, void* userData)
{
    CController* controller = ownerController();
    if (!controller || !function)
        return -15;
    auto callback = nodeEntry<CValueChangeCallback>(controller, m_owner);
    callback.withUserData = function;
    callback.setUserData(userData);
    const int32_t result = addAndCall(m_valueListeners, std::move(callback), true);
    if (result == 0 && m_owner->notificationCount() == 0)
        m_owner->subscribeNotifications();
    return result;
}

int32_t CNodeObjectListenerManager::removeValueListener(NodePlainFunction function)
{
    return m_valueListeners.removeFirst([&](const CValueChangeCallback& c) { return c.plain && c.plain == function; })
               ? 0
               : -12;
}

int32_t CNodeObjectListenerManager::removeValueListenerExt(NodeUserFunction function)
{
    return m_valueListeners.removeFirst(
               [&](const CValueChangeCallback& c) { return c.withUserData && c.withUserData == function; })
               ? 0
               : -12;
}

int32_t CNodeObjectListenerManager::addFlagsListener(NodePlainFunction function)
{
    CController* controller = ownerController();
    if (!controller || !function)
        return -15;
    auto callback = nodeEntry<CFlagsChangeCallback>(controller, m_owner);
    callback.plain = function;
    return addAndCall(m_flagsListeners, std::move(callback), false);
}

int32_t CNodeObjectListenerManager::addFlagsListenerExt(NodeUserFunction function, void* userData)
{
    CController* controller = ownerController();
    if (!controller || !function)
        return -15;
    auto callback = nodeEntry<CFlagsChangeCallback>(controller, m_owner);
    callback.withUserData = function;
    callback.setUserData(userData);
    return addAndCall(m_flagsListeners, std::move(callback), false);
}

int32_t CNodeObjectListenerManager::addModifiedListener(NodeModifiedFunction function, void* userData)
{
    CController* controller = ownerController();
    if (!controller || !function)
        return -15;
    auto callback = nodeEntry<CNodeModifiedCallback>(controller, m_owner);
    callback.function = function;
    callback.setUserData(userData);
    return addAndCall(m_modifiedListeners, std::move(callback), true);
}

int32_t CNodeObjectListenerManager::addNameListener(NodePlainFunction plain, NodeUserFunction withUserData,
                                                    void* userData)
{
    CController* controller = ownerController();
    if (!controller || (!plain && !withUserData))
        return -15;
    auto callback = nodeEntry<CNameChangeCallback>(controller, m_owner);
    callback.plain = plain;
    callback.withUserData = plain ? nullptr : withUserData;
    callback.setUserData(userData);
    m_nameListeners.append(std::move(callback));
    return 0;
}

int32_t CNodeObjectListenerManager::addDeletedListener(NodePlainFunction plain, NodeUserFunction withUserData,
                                                       void* userData)
{
    CController* controller = ownerController();
    if (!controller || (!plain && !withUserData))
        return -15;
    auto callback = nodeEntry<CNodeDeletedCallback>(controller, m_owner);
    callback.plain = plain;
    callback.withUserData = plain ? nullptr : withUserData;
    callback.setUserData(userData);
    m_deletedListeners.append(std::move(callback));
    return 0;
}

int32_t CNodeObjectListenerManager::addStateListener(NodeStateChangedFunction function, void* userData)
{
    if (!ownerController() || !function)
        return -15;
    m_stateListeners.append({function, userData});
    return 0;
}

int32_t CNodeObjectListenerManager::removeStateListeners()
{
    m_stateListeners.clear();
    return 0;
}

int32_t CNodeObjectListenerManager::removeStateListener(NodeStateChangedFunction function)
{
    return m_stateListeners.removeFirst([&](const CStateEntry& entry) { return entry.function == function; }) ? 0
                                                                                                              : -12;
}

int32_t CNodeObjectListenerManager::fireValueChanged()
{
    CController* controller = ownerController();
    if (!controller)
        return -15;
    controller->listenerManager().fireValueChanged(m_owner);
    const int32_t controllerHandle = controller->handle();
    const int32_t nodeHandle = m_owner->handle();
    m_valueListeners.forEach([&](const CValueChangeCallback& entry) { entry.call(controllerHandle, nodeHandle); });
    return 0;
}

int32_t CNodeObjectListenerManager::fireFlagsChanged()
{
    CController* controller = ownerController();
    if (!controller)
        return -15;
    controller->listenerManager().fireFlagsChanged(m_owner);
    const int32_t controllerHandle = controller->handle();
    const int32_t nodeHandle = m_owner->handle();
    m_flagsListeners.forEach([&](const CFlagsChangeCallback& entry) { entry.call(controllerHandle, nodeHandle); });
    return 0;
}

int32_t CNodeObjectListenerManager::fireNameChanged()
{
    CController* controller = ownerController();
    if (!controller)
        return -15;
    controller->listenerManager().fireNameChanged(m_owner);
    const int32_t controllerHandle = controller->handle();
    const int32_t nodeHandle = m_owner->handle();
    m_nameListeners.forEach([&](const CNameChangeCallback& entry) { entry.call(controllerHandle, nodeHandle); });
    return 0;
}

int32_t CNodeObjectListenerManager::fireNodeDeleted()
{
    CController* controller = ownerController();
    if (!controller)
        return -15;
    controller->listenerManager().fireNodeDeleted(m_owner);
    const int32_t controllerHandle = controller->handle();
    const int32_t nodeHandle = m_owner->handle();
    m_deletedListeners.forEach([&](const CNodeDeletedCallback& entry) { entry.call(controllerHandle, nodeHandle); });
    return 0;
}

int32_t CNodeObjectListenerManager::fireNodeModified()
{
    CController* controller = ownerController();
    if (!controller)
        return -15;
    controller->listenerManager().fireNodeModified(m_owner);
    const int32_t controllerHandle = controller->handle();
    const int32_t nodeHandle = m_owner->handle();
    m_modifiedListeners.forEach(
        [&](const CNodeModifiedCallback& entry) { entry.call(controllerHandle, nodeHandle); });
    return 0;
}

int32_t CNodeObjectListenerManager::fireStateChanged(int32_t oldState, int32_t newState, int32_t result)
{
    CController* controller = ownerController();
    if (!controller)
        return -15;
    const int32_t controllerHandle = controller->handle();
    const int32_t nodeHandle = m_owner->objectId();
    controller->nodeStateCallbackGlobal().fire(controllerHandle, nodeHandle, newState, oldState, result);
    m_stateListeners.forEach([&](const CStateEntry& entry) {
        entry.function(controllerHandle, nodeHandle, newState, oldState, result, entry.userData);
    });
    return 0;
}

} // namespace TLV_Kovlink

/*
 * Passes controller-wide events to the registered callbacks and handles the registrations that
 * need more than a list append. A fire call reads the controller handle, then hands it with the
 * node handles or state words to the entries of one list. PLC state takes a longer path:
 * registering queries the controller and then calls the whole list, while announcements arrive
 * through announcePlcChanged. These two paths share m_plcOrderMutex, a counter and the last
 * announced words, so that a stale query answer cannot follow a newer announcement. Most other
 * registrations here fill a single slot, where a new entry displaces the former one.
 */
#include "TLV_Kovlink/model/ControllerListenerManager.h"

#include "TLV_Kovlink/model/Controller.h"
#include "TLV_Kovlink/model/NodeObject.h"
#include "TLV_Kovlink/requests/SessionRequests.h"

#include <chrono>
#include <thread>

namespace TLV_Kovlink {

// Yields -1 without a controller; the fire methods that do not check m_controller pass that value
// on to their callbacks.
int32_t CControllerListenerManager::controllerHandle() const
{
    return m_controller ? m_controller->handle() : -1;
}

// The entry joins the list before the query starts, so an announcement arriving meanwhile reaches
// it too. The counter read before the query is compared afterwards: with 4 before and an
// announcement of (7, 9) during the query, it reads 5 and the entries get (7, 9). If it still
// reads 4 and the query answered (3, 5), they get (5, 5).
int32_t CControllerListenerManager::addPlcEntry(CPLCChangeCallback callback)
{
    callback.controller = m_controller;
    plcChanged.append(std::move(callback));
    uint64_t announcementsBefore = 0;
    {
        std::lock_guard<std::mutex> guard(m_plcOrderMutex);
        announcementsBefore = m_plcAnnouncements;
    }
    uint32_t first = 0;
    uint32_t second = 0;
    // A failed query still calls every entry, with zeros.
    if (getPlcState(m_controller, first, second) != 0)
        first = second = 0;
    {
        // Held while the entries run, so no announcement can slip between the comparison and the
        // calls. The mutex is not recursive: a PLC callback must not register another PLC listener
        // or announce a state on this manager from the same thread.
        std::lock_guard<std::mutex> guard(m_plcOrderMutex);
        // An announcement handled while the query ran may be newer than its
        // answer: the entries get that one again instead of an older word.
        if (m_plcAnnouncements != announcementsBefore)
            firePlcChanged(m_announcedWord1, m_announcedWord2);
        else
            firePlcChanged(int32_t(second), int32_t(second));
    }
    // The pause comes after the lock is released, so announcements are not held up by it.
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return 0;
}

int32_t CControllerListenerManager::addPlcListener(PlcChangedFunction function)
{
    if (!m_controller || !function)
        return -15;
    CPLCChangeCallback callback;
    callback.plain = function;
    return addPlcEntry(std::move(callback));
}

int32_t CControllerListenerManager::addPlcListenerExt(PlcChangedExtFunction function, void* userData)
{
    if (!m_controller || !function)
        return -15;
    CPLCChangeCallback callback;
    callback.withUserData = function;
    callback.setUserData(userData);
    return addPlcEntry(std::move(callback));
}

// Takes no lock of its own for the order of events; addPlcEntry and announcePlcChanged call it
// with m_plcOrderMutex held.
int32_t CControllerListenerManager::firePlcChanged(int32_t word1, int32_t word2)
{
    if (!m_controller)
        return -15;
    const int32_t handle = controllerHandle();
    plcChanged.forEach([&](const CPLCChangeCallback& entry) {
        if (entry.controller)
            entry.call(handle, word1, word2);
    });
    return 0;
}

// The count and both words change under one lock, so a waiting registration sees a matching set.
// Calling the entries before unlocking keeps that registration from firing in between.
int32_t CControllerListenerManager::announcePlcChanged(int32_t word1, int32_t word2)
{
    std::lock_guard<std::mutex> guard(m_plcOrderMutex);
    ++m_plcAnnouncements;
    m_announcedWord1 = word1;
    m_announcedWord2 = word2;
    return firePlcChanged(word1, word2);
}

int32_t CControllerListenerManager::fireNodeCreated(const std::string& fullName)
{
    if (!m_controller)
        return -15;
    const int32_t handle = controllerHandle();
    nodeCreated.forEach([&](const CNodeCreatedCallback& entry) {
        if (entry.getController())
            entry.call(handle, fullName.c_str());
    });
    return 0;
}

// An earlier entry may cause the node to be deleted. Its handle is therefore read once up front,
// and inside the loop the node pointer is only compared with the map's, not followed.
int32_t CControllerListenerManager::fireNodeWillBeDeleted(CNodeObject* node)
{
    if (!m_controller)
        return -15;
    if (!node)
        return 0;
    const int32_t handle = controllerHandle();
    const int32_t nodeHandle = node->handle();
    nodeWillBeDeletedGlobal.forEach([&](const CNodeWillBeDeletedCallback& entry) {
        // A node that left the maps meanwhile is not reported.
        if (entry.getController() && m_controller->getNodeObject(nodeHandle) == node)
            entry.call(handle, nodeHandle);
    });
    return 0;
}

// A missing parent is reported as -1: a node without a former parent that moves below handle 12
// gives old -1 and new 12. The node's own handle is read again for every entry, so the node must
// outlive the whole loop.
void CControllerListenerManager::fireNodeMoved(CNodeObject* node, CNodeObject* oldParent, CNodeObject* newParent,
                                               int32_t oldIndex, int32_t newIndex)
{
    if (!m_controller || !node)
        return;
    const int32_t handle = controllerHandle();
    const int32_t oldHandle = oldParent ? oldParent->handle() : -1;
    const int32_t newHandle = newParent ? newParent->handle() : -1;
    nodeMoved.forEach([&](const CNodeMovedCallback& entry) {
        entry.call(handle, node->handle(), oldHandle, newHandle, oldIndex, newIndex);
    });
}

// Here and in the four methods below, node must not be null and must stay alive until the last
// entry returns, because its handle is read per entry.
void CControllerListenerManager::fireValueChanged(CNodeObject* node)
{
    const int32_t handle = controllerHandle();
    valueChangedGlobal.forEach([&](const CValueChangeCallback& entry) { entry.call(handle, node->handle()); });
}

void CControllerListenerManager::fireFlagsChanged(CNodeObject* node)
{
    const int32_t handle = controllerHandle();
    flagsChangedGlobal.forEach([&](const CFlagsChangeCallback& entry) { entry.call(handle, node->handle()); });
}

void CControllerListenerManager::fireNodeModified(CNodeObject* node)
{
    const int32_t handle = controllerHandle();
    nodeModifiedGlobal.forEach([&](const CNodeModifiedCallback& entry) { entry.call(handle, node->handle()); });
}

void CControllerListenerManager::fireNodeDeleted(CNodeObject* node)
{
    const int32_t handle = controllerHandle();
    nodeDeletedGlobal.forEach([&](const CNodeDeletedCallback& entry) { entry.call(handle, node->handle()); });
}

void CControllerListenerManager::fireNameChanged(CNodeObject* node)
{
    const int32_t handle = controllerHandle();
    nameChangedGlobal.forEach([&](const CNameChangeCallback& entry) { entry.call(handle, node->handle()); });
}

// A template because the four framing lists have different entry types; each must be usable as a
// CRequestFramingCallback.
template <class List>
void CControllerListenerManager::fireFraming(List& list)
{
    const int32_t handle = controllerHandle();
    list.forEach([&](const CRequestFramingCallback& entry) { entry.call(handle); });
}

void CControllerListenerManager::fireStartOfNodeCreated()
{
    fireFraming(startOfNodeCreated);
}

void CControllerListenerManager::fireEndOfNodeCreated()
{
    fireFraming(endOfNodeCreated);
}

void CControllerListenerManager::fireStartOfNodeDeleted()
{
    fireFraming(startOfNodeDeleted);
}

void CControllerListenerManager::fireEndOfNodeDeleted()
{
    fireFraming(endOfNodeDeleted);
}

// Appends, so registering the same function twice gets it called twice per change.
int32_t CControllerListenerManager::addNameChangedGlobal(NodeUserFunction function, void* userData)
{
    if (!m_controller)
        return -15;
    CNameChangeCallback callback;
    callback.setController(m_controller);
    callback.withUserData = function;
    callback.setUserData(userData);
    nameChangedGlobal.append(std::move(callback));
    return 0;
}

namespace {

// Fits callback types with a withUserData member. CNodeModifiedCallback stores its function in
// another member, so setNodeModifiedGlobal builds its entry by hand.
template <class Callback, class Function>
Callback userDataEntry(CController* controller, Function function, void* userData)
{
    Callback callback;
    callback.setController(controller);
    callback.withUserData = function;
    callback.setUserData(userData);
    return callback;
}

} // namespace

// replace() drops the former entry, so only the latest function is called. This holds for the
// flags and modified slots too.
int32_t CControllerListenerManager::setValueChangedGlobal(NodeUserFunction function, void* userData)
{
    valueChangedGlobal.replace(userDataEntry<CValueChangeCallback>(m_controller, function, userData));
    return 0;
}

int32_t CControllerListenerManager::setFlagsChangedGlobal(NodeUserFunction function, void* userData)
{
    flagsChangedGlobal.replace(userDataEntry<CFlagsChangeCallback>(m_controller, function, userData));
    return 0;
}

int32_t CControllerListenerManager::setNodeModifiedGlobal(NodeModifiedFunction function, void* userData)
{
    CNodeModifiedCallback callback;
    callback.setController(m_controller);
    callback.function = function;
    callback.setUserData(userData);
    nodeModifiedGlobal.replace(std::move(callback));
    return 0;
}

} // namespace TLV_Kovlink

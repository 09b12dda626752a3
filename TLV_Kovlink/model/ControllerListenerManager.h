#pragma once

#include "TLV_Kovlink/base/TELVORObject.h"
#include "TLV_Kovlink/model/ListenerList.h"
#include "TLV_Kovlink/model/NodeCallbacks.h"

#include <cstdint>
#include <mutex>
#include <string>

namespace TLV_Kovlink {

class CController;
class CNodeObject;

// The controller-wide ("global") callbacks of one controller. Every list is
// called from a snapshot, outside its lock (see CListenerList).
class CControllerListenerManager : public CTELVORObject {
public:
    explicit CControllerListenerManager(CController* controller) : m_controller(controller) {}

    CController* controller() const { return m_controller; }

    // Appends a PLC entry, asks the controller for its state and calls every
    // entry with (W, W), W the second state word (0 when the query fails);
    // -15 without controller or function.
    int32_t addPlcListener(PlcChangedFunction function);
    int32_t addPlcListenerExt(PlcChangedExtFunction function, void* userData);
    int32_t firePlcChanged(int32_t word1, int32_t word2);
    // The controller's "PLC_State" announcement: calls every entry and makes
    // a registration whose state query it overtook call them with this one.
    int32_t announcePlcChanged(int32_t word1, int32_t word2);

    int32_t fireNodeCreated(const std::string& fullName);
    int32_t fireNodeWillBeDeleted(CNodeObject* node);
    void fireNodeMoved(CNodeObject* node, CNodeObject* oldParent, CNodeObject* newParent, int32_t oldIndex,
                       int32_t newIndex);
    // Global lists and slots of the node families, called before the node's own.
    void fireValueChanged(CNodeObject* node);
    void fireFlagsChanged(CNodeObject* node);
    void fireNodeModified(CNodeObject* node);
    void fireNodeDeleted(CNodeObject* node);
    void fireNameChanged(CNodeObject* node);
    void fireStartOfNodeCreated();
    void fireEndOfNodeCreated();
    void fireStartOfNodeDeleted();
    void fireEndOfNodeDeleted();

    int32_t addNameChangedGlobal(NodeUserFunction function, void* userData);
    int32_t setValueChangedGlobal(NodeUserFunction function, void* userData);
    int32_t setFlagsChangedGlobal(NodeUserFunction function, void* userData);
    int32_t setNodeModifiedGlobal(NodeModifiedFunction function, void* userData);

    // The lists; the registration functions fill and empty them directly.
    CListenerList<CPLCChangeCallback> plcChanged;
    CListenerList<CNodeCreatedCallback> nodeCreated;
    CListenerList<CNodeMovedCallback> nodeMoved;
    CListenerList<CStartOfNodeCreatedCallback> startOfNodeCreated;
    CListenerList<CEndOfNodeCreatedCallback> endOfNodeCreated;
    CListenerList<CStartOfNodeDeletedCallback> startOfNodeDeleted;
    CListenerList<CEndOfNodeDeletedCallback> endOfNodeDeleted;
    CListenerList<CNodeDeletedCallback> nodeDeletedGlobal;
    CListenerList<CNodeWillBeDeletedCallback> nodeWillBeDeletedGlobal;
    CListenerList<CNameChangeCallback> nameChangedGlobal;
    // Single slots: at most one entry each (replace()).
    CListenerList<CValueChangeCallback> valueChangedGlobal;
    CListenerList<CFlagsChangeCallback> flagsChangedGlobal;
    CListenerList<CNodeModifiedCallback> nodeModifiedGlobal;

private:
    template <class List>
    void fireFraming(List& list);
    int32_t controllerHandle() const;
    int32_t addPlcEntry(CPLCChangeCallback callback);

    CController* const m_controller;
    // Orders the registration's call of the entries against announcements:
    // a word read before an announcement must not be called after it.
    std::mutex m_plcOrderMutex;
    uint64_t m_plcAnnouncements = 0;
    int32_t m_announcedWord1 = 0;
    int32_t m_announcedWord2 = 0;
};

} // namespace TLV_Kovlink

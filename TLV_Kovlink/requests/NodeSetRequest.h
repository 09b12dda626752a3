#pragma once

#include "TLV_Kovlink/requests/LibraryRequest.h"

#include <string>

namespace TLV_Kovlink {

class CNodeObject;
class CNodeObjectCollection;

// "ND_Set" (or "ND_Set_Sync") of one node's pending value or flag word, or of
// the pending values of a collection; the answer is awaited.
class CLibraryRequestNDSet : public CLibraryRequestBase {
public:
    CLibraryRequestNDSet(const CNodeObject* node, bool synchronous) : m_node(node), m_synchronous(synchronous) {}
    CLibraryRequestNDSet(const CNodeObjectCollection* collection, bool synchronous)
        : m_collection(collection), m_synchronous(synchronous) {}

    // Writes `flags` instead of the value.
    void setFlagWrite(uint32_t flags)
    {
        m_flagWrite = true;
        m_flags = flags;
    }

    // 0 on ACK (a collection: every answer item an ACK), -7 without answer,
    // -15 refused, or a node the encoder cannot describe (nothing is sent).
    int32_t execute() override;

private:
    int32_t executeValue();
    int32_t executeFlags();
    int32_t executeCollection();
    const char* command() const { return m_synchronous ? "ND_Set_Sync" : "ND_Set"; }

    const CNodeObject* m_node = nullptr;
    const CNodeObjectCollection* m_collection = nullptr;
    bool m_synchronous;
    bool m_flagWrite = false;
    uint32_t m_flags = 0;
};

// Writes the node's pending value; -15 for no node.
int32_t writeNodeValue(CController* controller, const CNodeObject* node, bool synchronous);
// Writes a node's range and unit; 0 on ACK, -7 without answer, -15 otherwise.
int32_t writeNodeRange(CController* controller, const std::string& path, int64_t nodeId, float minimum,
                       float maximum, bool synchronous);
int32_t writeNodeUnit(CController* controller, const std::string& path, int64_t nodeId, const std::string& unit,
                      bool synchronous);

} // namespace TLV_Kovlink

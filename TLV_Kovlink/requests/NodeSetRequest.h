#pragma once

#include "TLV_Kovlink/requests/LibraryRequest.h"

namespace TLV_Kovlink {

class CNodeObject;

// "ND_Set" (or "ND_Set_Sync") of one node's pending value; the answer is awaited.
class CLibraryRequestNDSet : public CLibraryRequestBase {
public:
    CLibraryRequestNDSet(const CNodeObject* node, bool synchronous) : m_node(node), m_synchronous(synchronous) {}
    // 0 on ACK, -7 without answer, -15 refused or a node the encoder cannot
    // describe (then nothing is sent).
    int32_t execute() override;

private:
    const CNodeObject* m_node;
    bool m_synchronous;
};

// Writes the node's pending value; -15 for no node.
int32_t writeNodeValue(CController* controller, const CNodeObject* node, bool synchronous);

} // namespace TLV_Kovlink

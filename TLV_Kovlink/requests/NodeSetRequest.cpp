#include "TLV_Kovlink/requests/NodeSetRequest.h"

#include "TLV_Kovlink/requests/NodeValueEncoder.h"

namespace TLV_Kovlink {

int32_t CLibraryRequestNDSet::execute()
{
    auto tree = makeRequest(m_synchronous ? "ND_Set_Sync" : "ND_Set");
    if (appendNodeValue(tree.get(), m_node) != 0)
        return REQUEST_REFUSED;
    return answerResult(sendAndWait(std::move(tree)).get());
}

int32_t writeNodeValue(CController* controller, const CNodeObject* node, bool synchronous)
{
    if (!node)
        return REQUEST_REFUSED;
    CLibraryRequestNDSet request(node, synchronous);
    request.setController(controller);
    return request.execute();
}

} // namespace TLV_Kovlink

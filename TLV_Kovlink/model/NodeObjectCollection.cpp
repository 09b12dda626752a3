#include "TLV_Kovlink/model/NodeObjectCollection.h"

#include "TLV_Kovlink/model/NodeObject.h"
#include "TLV_Kovlink/requests/NodeRequests.h"
#include "TLV_Kovlink/requests/NodeSetRequest.h"

namespace TLV_Kovlink {

int32_t CNodeObjectCollection::add(CNodeObject* node)
{
    if (!node || node->controller() != m_controller)
        return -15;
    std::lock_guard<std::mutex> guard(m_mutex);
    m_nodes.push_back(node);
    return 0;
}

std::vector<CNodeObject*> CNodeObjectCollection::nodes() const
{
    std::lock_guard<std::mutex> guard(m_mutex);
    return m_nodes;
}

int32_t CNodeObjectCollection::addSubtreeByName(const std::string& path, uint16_t depth,
                                                NodePlainFunction valueFunction)
{
    std::vector<CNodeObject*> described;
    const int32_t result = getSubtrees(m_controller, path, depth, valueFunction, &described);
    std::lock_guard<std::mutex> guard(m_mutex);
    m_nodes.insert(m_nodes.end(), described.begin(), described.end());
    return result;
}

int32_t CNodeObjectCollection::write(bool synchronous)
{
    CLibraryRequestNDSet request(this, synchronous);
    request.setController(m_controller);
    return request.execute();
}

} // namespace TLV_Kovlink

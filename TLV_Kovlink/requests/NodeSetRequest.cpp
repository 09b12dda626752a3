#include "TLV_Kovlink/requests/NodeSetRequest.h"

#include "TLV_Kovlink/model/NodeObject.h"
#include "TLV_Kovlink/model/NodeObjectCollection.h"
#include "TLV_Kovlink/requests/NodeValueEncoder.h"

namespace TLV_Kovlink {

namespace {

// A set request that describes one node by path, one field and the id.
class CNodeFieldRequest : public CLibraryRequestBase {
public:
    int32_t execute() override { return REQUEST_REFUSED; }
    int32_t send(std::unique_ptr<TOBJ_REQUEST> tree) { return answerResult(sendAndWait(std::move(tree)).get()); }
};

void appendPathAndMask(TOBJ_REQUEST& tree, uint32_t mask, int64_t nodeId, const std::string& path)
{
    tree.addChild<TOBJ_UINT32>(nodeId != -1 ? mask | NODE_FIELD_NODE_ID : mask);
    tree.addChild<TOBJ_NAME>(path);
}

} // namespace

int32_t CLibraryRequestNDSet::execute()
{
    if (m_node)
        return m_flagWrite ? executeFlags() : executeValue();
    if (m_collection)
        return executeCollection();
    return REQUEST_REFUSED;
}

int32_t CLibraryRequestNDSet::executeValue()
{
    auto tree = makeRequest(command());
    if (appendNodeValue(tree.get(), m_node) != 0)
        return REQUEST_REFUSED;
    return answerResult(sendAndWait(std::move(tree)).get());
}

int32_t CLibraryRequestNDSet::executeFlags()
{
    auto tree = makeRequest(command());
    const int64_t nodeId = m_node->nodeId();
    appendPathAndMask(*tree, NODE_FIELD_NAME | NODE_FIELD_FLAGS, nodeId, m_node->getNodePath());
    tree->addChild<TOBJ_UINT32>(m_flags);
    if (nodeId != -1)
        tree->addChild<TOBJ_INT64>(nodeId);
    return answerResult(sendAndWait(std::move(tree)).get());
}

int32_t CLibraryRequestNDSet::executeCollection()
{
    auto tree = makeRequest(command());
    for (const CNodeObject* node : m_collection->nodes()) {
        if (node && appendNodeValue(tree.get(), node) != 0)
            return REQUEST_REFUSED;
    }
    const auto answer = sendAndWait(std::move(tree));
    if (!answer)
        return REQUEST_NO_ANSWER;
    for (const TAGOBJECT* item = answer->firstChild(); item; item = item->nextSibling()) {
        if (!tagCast<TOBJ_ACK>(item))
            return REQUEST_REFUSED;
    }
    return REQUEST_OK;
}

int32_t writeNodeValue(CController* controller, const CNodeObject* node, bool synchronous)
{
    if (!node)
        return REQUEST_REFUSED;
    CLibraryRequestNDSet request(node, synchronous);
    request.setController(controller);
    return request.execute();
}

int32_t writeNodeRange(CController* controller, const std::string& path, int64_t nodeId, float minimum,
                       float maximum, bool synchronous)
{
    CNodeFieldRequest request;
    request.setController(controller);
    auto tree = CLibraryRequestBase::makeRequest(synchronous ? "ND_Set_Sync" : "ND_Set");
    appendPathAndMask(*tree, NODE_FIELD_NAME | NODE_FIELD_MINIMUM | NODE_FIELD_MAXIMUM, nodeId, path);
    tree->addChild<TOBJ_REAL32>(minimum);
    tree->addChild<TOBJ_REAL32>(maximum);
    if (nodeId != -1)
        tree->addChild<TOBJ_INT64>(nodeId);
    return request.send(std::move(tree));
}

int32_t writeNodeUnit(CController* controller, const std::string& path, int64_t nodeId, const std::string& unit,
                      bool synchronous)
{
    CNodeFieldRequest request;
    request.setController(controller);
    auto tree = CLibraryRequestBase::makeRequest(synchronous ? "ND_Set_Sync" : "ND_Set");
    appendPathAndMask(*tree, NODE_FIELD_NAME | NODE_FIELD_UNIT, nodeId, path);
    tree->addChild<TOBJ_STRING>(unit);
    if (nodeId != -1)
        tree->addChild<TOBJ_INT64>(nodeId);
    return request.send(std::move(tree));
}

} // namespace TLV_Kovlink

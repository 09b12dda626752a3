#include "TLV_Kovlink/requests/NodeRequests.h"

#include "TLV_Kovlink/model/Controller.h"
#include "TLV_Kovlink/model/NodeObject.h"
#include "TLV_Kovlink/requests/JobRequests.h"
#include "TLV_Kovlink/requests/RequestSupport.h"
#include "TLV_Kovlink/services/LibraryIdentity.h"

namespace TLV_Kovlink {

namespace {

bool libraryHasFeature(const std::string& name)
{
    for (const CFeatureRecord& feature : libraryFeatures())
        if (feature.name == name && feature.version == 1 && feature.flags == 0)
            return true;
    return false;
}

} // namespace

int32_t CLibraryRequestNDGet::execute()
{
    if (m_node)
        return executeOne();
    if (m_nodes)
        return executeList();
    return REQUEST_REFUSED;
}

int32_t CLibraryRequestNDGet::executeOne()
{
    if (m_node->isRoot())
        return REQUEST_OK;
    auto tree = makeRequest("ND_Get");
    tree->addChild<TOBJ_NAME>(m_node->getNodePath());
    tree->addChild<TOBJ_UINT32>(NODE_DESCRIPTION_ALL);
    const auto answer = sendAndWait(std::move(tree));
    if (!answer)
        return REQUEST_NO_ANSWER;
    const TAGOBJECT* first = answer->firstChild();
    // A refused node is a failure, not an empty success.
    if (!first || tagCast<TOBJ_NAK>(first))
        return REQUEST_REFUSED;
    m_node->updateFromTagObject(first);
    return REQUEST_OK;
}

int32_t CLibraryRequestNDGet::executeList()
{
    CController* controller = getController();
    auto tree = makeRequest("ND_Get");
    for (const CNodeObject* node : *m_nodes) {
        if (!node)
            continue;
        tree->addChild<TOBJ_NAME>(node->getNodePath());
        tree->addChild<TOBJ_UINT32>(NODE_DESCRIPTION_ALL);
    }
    const auto answer = sendAndWait(std::move(tree));
    if (!answer)
        return REQUEST_NO_ANSWER;
    int32_t result = REQUEST_OK;
    for (const TAGOBJECT* child = answer->firstChild(); child; child = child->nextSibling()) {
        if (tagCast<TOBJ_NAK>(child)) {
            result = -12;
            continue;
        }
        const auto* mask = tagCast<TOBJ_UINT32>(child);
        const auto* name = mask ? tagCast<TOBJ_NAME>(mask->nextSibling()) : nullptr;
        if (!mask || !(mask->value & NODE_FIELD_NAME) || !name)
            return REQUEST_REFUSED;
        CNodeObject* node = controller->getOrCreateNodeObject(name->text(), true);
        if (!node)
            return REQUEST_REFUSED;
        child = node->updateFromTagObject(child);
        if (!child)
            break;
    }
    return result;
}

uint32_t CLibraryRequestNDGetSubtrees::fieldMask(const CController* controller)
{
    uint32_t mask = NODE_DESCRIPTION_ALL;
    if (libraryHasFeature("Attributes") && hasFeatureExactly(controller, "Attributes", 1, 0))
        mask |= NODE_FIELD_ATTRIBUTES;
    if (libraryHasFeature("InternalAttributes") && hasFeatureExactly(controller, "InternalAttributes", 1, 0))
        mask |= NODE_FIELD_INTERNAL_ATTRIBUTES;
    return mask;
}

int32_t CLibraryRequestNDGetSubtrees::execute()
{
    CController* controller = getController();
    if (!controller)
        return REQUEST_REFUSED;
    auto tree = makeRequest("ND_GetSubtrees");
    tree->addChild<TOBJ_NAME>(m_path);
    tree->addChild<TOBJ_UINT32>(fieldMask(controller));
    tree->addChild<TOBJ_UINT16>(m_depth);
    const auto answer = sendAndWait(std::move(tree));
    if (!answer)
        return REQUEST_NO_ANSWER;
    const int32_t result =
        controller->updateNodesFromTree(answer->firstChild(), false, false, m_valueFunction, m_nodes);
    if (result == REQUEST_OK && m_valueFunction)
        incNotifyTree(controller, m_path);
    return result;
}

int32_t CLibraryRequestNDGetSubnodes::execute()
{
    auto tree = makeRequest("ND_GetSubtrees");
    tree->addChild<TOBJ_NAME>(m_path);
    tree->addChild<TOBJ_UINT32>(NODE_FIELD_NAME);
    tree->addChild<TOBJ_UINT16>(1);
    const auto answer = sendAndWait(std::move(tree));
    if (!answer)
        return REQUEST_REFUSED;
    for (const TAGOBJECT* child = answer->firstChild(); child; child = child->nextSibling()) {
        const auto* mask = tagCast<TOBJ_UINT32>(child);
        if (!mask || !(mask->value & NODE_FIELD_NAME))
            continue;
        if (const auto* name = tagCast<TOBJ_NAME>(child->nextSibling())) {
            names.push_back(name->text());
            child = name;
        }
    }
    return REQUEST_OK;
}

int32_t CLibraryRequestCreateNode::execute()
{
    auto tree = makeRequest("ND_New");
    tree->addChild<TOBJ_NAME>(m_path);
    tree->addChild<TOBJ_NAME>(m_typeText);
    tree->addChild<TOBJ_INT32>(m_size);
    if (m_noWait) {
        sendNoWait(std::move(tree), false);
        return REQUEST_OK;
    }
    const auto answer = sendAndWait(std::move(tree));
    if (!answer)
        return REQUEST_NO_ANSWER;
    const TAGOBJECT* first = answer->firstChild();
    if (!first || tagCast<TOBJ_NAK>(first))
        return REQUEST_REFUSED;
    if (const auto* name = tagCast<TOBJ_NAME>(first))
        createdName = name->text();
    return REQUEST_OK;
}

int32_t CLibraryRequestNDIncNotify::execute()
{
    if (!m_node)
        return REQUEST_REFUSED;
    if (m_node->notificationCount() >= 1)
        return REQUEST_OK;
    auto tree = makeRequest("ND_IncNotify");
    const int64_t id = m_node->nodeId();
    if (id < 0)
        tree->addChild<TOBJ_NAME>(m_node->getNodePath());
    else
        tree->addChild<TOBJ_INT64>(id);
    sendNoWait(std::move(tree), false);
    m_node->setNotificationCount(m_node->notificationCount() + 1);
    return REQUEST_OK;
}

int32_t CLibraryRequestIncNotifyTree::execute()
{
    auto tree = makeRequest("ND_IncNotifyTree");
    tree->addChild<TOBJ_NAME>(m_path);
    const int32_t result = sendNoWait(std::move(tree), false);
    if (result > 0 && getController())
        getController()->addSubscribedTree(m_path); // ended by the disconnect
    return result;
}

int32_t CLibraryRequestDecNotifyTree::execute()
{
    if (m_paths.empty())
        return REQUEST_OK;
    auto tree = makeRequest("ND_DecNotifyTree");
    for (const std::string& path : m_paths) {
        tree->addChild<TOBJ_NAME>(path);
        if (getController())
            getController()->removeSubscribedTree(path);
    }
    return sendNoWait(std::move(tree), false);
}

int32_t CLibraryRequestNDOpPerms::execute()
{
    CController* controller = getController();
    if (!controller)
        return REQUEST_REFUSED;
    const auto answer = sendAndWait(makeRequest("ND_OpPerms"));
    if (!answer)
        return REQUEST_NO_ANSWER;
    const TAGOBJECT* item = answer->firstChild();
    if (!item || tagCast<TOBJ_NAK>(item))
        return REQUEST_REFUSED;
    while (item) {
        const auto* name = tagCast<TOBJ_NAME>(item);
        const auto* count = name ? tagCast<TOBJ_INT32>(name->nextSibling()) : nullptr;
        if (!count || count->value < 1)
            return REQUEST_REFUSED;
        const TAGOBJECT* last = count;
        std::vector<int32_t> values;
        for (int32_t i = 0; i < count->value; ++i) {
            const auto* value = tagCast<TOBJ_INT32>(last->nextSibling());
            if (!value)
                return REQUEST_REFUSED;
            values.push_back(value->value);
            last = value;
        }
        const uint32_t mask = uint32_t(values.front());
        values.erase(values.begin());
        controller->setOperationPermission(name->text(), COpPerm(mask, std::move(values)));
        item = last->nextSibling();
    }
    return REQUEST_OK;
}

namespace {

// Runs `send` inside JobBeginModification/JobEndModification when asked.
template <class Send>
int32_t bracketed(CController* controller, bool bracket, Send send)
{
    if (bracket) {
        const int32_t begin = jobBeginModification(controller);
        if (begin != REQUEST_OK)
            return begin;
    }
    const int32_t result = send();
    if (bracket) {
        const int32_t end = jobEndModification(controller);
        if (end != REQUEST_OK)
            return end;
    }
    return result;
}

} // namespace

int32_t CLibraryRequestNDDel::execute()
{
    return bracketed(getController(), m_bracket, [&]() {
        auto tree = makeRequest("ND_Del");
        tree->addChild<TOBJ_NAME>(m_path);
        return answerResult(sendAndWait(std::move(tree)).get());
    });
}

int32_t CLibraryRequestNDRename::execute()
{
    return bracketed(getController(), m_bracket, [&]() {
        auto tree = makeRequest("ND_Rename");
        tree->addChild<TOBJ_INT64>(m_nodeId);
        tree->addChild<TOBJ_NAME>(m_newName);
        const auto answer = sendAndWait(std::move(tree));
        const TAGOBJECT* first = answer ? answer->firstChild() : nullptr;
        return first && !tagCast<TOBJ_NAK>(first) ? REQUEST_OK : REQUEST_REFUSED;
    });
}

int32_t CLibraryRequestCreateEmptySet::execute()
{
    auto tree = makeRequest("ND_CreateEmptySet");
    tree->addChild<TOBJ_NAME>(m_path);
    sendNoWait(std::move(tree), true);
    return REQUEST_OK;
}

int32_t CLibraryRequestDrvCreatePenVar::execute()
{
    auto tree = makeRequest("DrvCreatePenVar");
    tree->addChild<TOBJ_NAME>(m_first);
    tree->addChild<TOBJ_NAME>(m_second);
    sendNoWait(std::move(tree), false);
    return REQUEST_OK;
}

namespace {

template <class Request>
int32_t run(CController* controller, Request& request)
{
    request.setController(controller);
    return request.execute();
}

} // namespace

int32_t readNode(CController* controller, CNodeObject* node)
{
    CLibraryRequestNDGet request(node);
    return node ? run(controller, request) : REQUEST_REFUSED;
}

int32_t getSubtrees(CController* controller, const std::string& path, uint16_t depth,
                    NodePlainFunction valueFunction, std::vector<CNodeObject*>* nodes)
{
    CLibraryRequestNDGetSubtrees request(path, depth, valueFunction, nodes);
    return run(controller, request);
}

int32_t incNotifyTree(CController* controller, const std::string& path)
{
    CLibraryRequestIncNotifyTree request(path);
    return run(controller, request);
}

int32_t decNotifyTree(CController* controller, const std::vector<std::string>& paths)
{
    CLibraryRequestDecNotifyTree request(paths);
    return run(controller, request);
}

int32_t requestOperationPermissions(CController* controller)
{
    CLibraryRequestNDOpPerms request;
    return run(controller, request);
}

int32_t createNodeRequest(CController* controller, const std::string& path, const std::string& typeText,
                          int32_t size, bool noWait, std::string* createdName)
{
    CLibraryRequestCreateNode request(path, typeText, size, noWait);
    const int32_t result = run(controller, request);
    if (createdName)
        *createdName = request.createdName;
    return result;
}

} // namespace TLV_Kovlink

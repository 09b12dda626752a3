#include "TLV_Kovlink/requests/JobRequests.h"

#include "TLV_Kovlink/model/Controller.h"
#include "TLV_Kovlink/model/NodeObject.h"
#include "TLV_Kovlink/model/PendingResponseMap.h"
#include "TLV_Kovlink/requests/RequestSupport.h"

#include <algorithm>
#include <mutex>

namespace TLV_Kovlink {

namespace {

// Result of a command sent without waiting: 0 once sent, -1 when not.
int32_t sentResult(int32_t idOrFailure)
{
    return idOrFailure < 0 ? idOrFailure : REQUEST_OK;
}

// 0 for any answer except a NAK; -15 for a NAK or no answer at all.
int32_t anyAnswerButNak(const TAGOBJECT* answer)
{
    if (!answer)
        return REQUEST_REFUSED;
    return tagCast<TOBJ_NAK>(answer->firstChild()) ? REQUEST_REFUSED : REQUEST_OK;
}

struct ActiveLineRequests {
    std::mutex mutex;
    std::vector<int32_t> ids;
};

ActiveLineRequests& activeLines()
{
    static ActiveLineRequests* list = new ActiveLineRequests();
    return *list;
}

void addActiveLineRequest(int32_t id)
{
    ActiveLineRequests& list = activeLines();
    std::lock_guard<std::mutex> guard(list.mutex);
    list.ids.push_back(id);
}

void removeActiveLineRequest(int32_t id)
{
    ActiveLineRequests& list = activeLines();
    std::lock_guard<std::mutex> guard(list.mutex);
    const auto found = std::find(list.ids.begin(), list.ids.end(), id);
    if (found != list.ids.end())
        list.ids.erase(found);
}

// Below by the parent chain, or by the path while the chain is not built yet.
bool isBelow(const CNodeObject& node, const CNodeObject& ancestor)
{
    for (const CNodeObject* parent = node.parent(); parent; parent = parent->parent())
        if (parent == &ancestor)
            return true;
    const std::string path = node.fullName();
    const std::string above = ancestor.fullName();
    return path.size() > above.size() && path.compare(0, above.size(), above) == 0 && path[above.size()] == '.';
}

} // namespace

std::vector<int32_t> activeLineRequests()
{
    ActiveLineRequests& list = activeLines();
    std::lock_guard<std::mutex> guard(list.mutex);
    return list.ids;
}

int32_t CLibraryRequestJobSelect::execute()
{
    auto tree = makeRequest("JobSelect");
    tree->addChild<TOBJ_BOOLEAN>(select);
    tree->addChild<TOBJ_NAME>(path);
    return answerResult(sendAndWait(std::move(tree)).get());
}

int32_t CLibraryRequestJobStart::execute()
{
    return sentResult(sendNoWait(makeRequest("MarkStart"), false));
}

int32_t CLibraryRequestJobStop::execute()
{
    return sentResult(sendNoWait(makeRequest("MarkStop"), false));
}

int32_t CLibraryRequestJobAbort::execute()
{
    return sentResult(sendNoWait(makeRequest("MarkAbort"), false));
}

int32_t CLibraryRequestJobBeginModification::execute()
{
    return answerResult(sendAndWait(makeRequest("JobBeginModification")).get());
}

int32_t CLibraryRequestJobEndModification::execute()
{
    return answerResult(sendAndWait(makeRequest("JobEndModification")).get());
}

int32_t CLibraryRequestJobClearAll::execute()
{
    if (jobBeginModification(getController()) != REQUEST_OK)
        return REQUEST_REFUSED;
    const int32_t cleared = sendCommandAndWait("JobClearAll");
    const int32_t ended = jobEndModification(getController());
    return cleared == REQUEST_OK ? ended : REQUEST_REFUSED;
}

int32_t CLibraryRequestJobMoveSubtree::execute()
{
    if (bracket) {
        const int32_t begun = jobBeginModification(getController());
        if (begun != REQUEST_OK)
            return begun;
    }
    auto tree = makeRequest("JobMoveSubtree");
    tree->addChild<TOBJ_NAME>(path);
    tree->addChild<TOBJ_NAME>(newParentPath);
    tree->addChild<TOBJ_INT32>(position);
    const int32_t result = anyAnswerButNak(sendAndWait(std::move(tree)).get());
    if (bracket) {
        const int32_t ended = jobEndModification(getController());
        if (ended != REQUEST_OK)
            return ended;
    }
    return result;
}

int32_t CLibraryRequestJobTransformBase::execute()
{
    auto tree = makeRequest("JobTransform");
    for (int64_t id : nodeIds)
        tree->addChild<TOBJ_INT64>(id);
    tree->addChild<TOBJ_STRING>(m_mode);
    for (float value : m_values)
        tree->addChild<TOBJ_REAL32>(value);
    return anyAnswerButNak(sendAndWait(std::move(tree)).get());
}

std::vector<int64_t> jobTransformNodeIds(const CNodeObject* jobNode, const std::vector<const CNodeObject*>& nodes,
                                         bool withoutNestedEntries)
{
    std::vector<int64_t> ids;
    if (jobNode)
        ids.push_back(jobNode->nodeId());
    for (size_t i = 0; i < nodes.size(); ++i) {
        const CNodeObject* node = nodes[i];
        if (!node)
            continue;
        bool nested = false;
        for (size_t j = 0; withoutNestedEntries && j < nodes.size() && !nested; ++j) {
            const CNodeObject* other = nodes[j];
            if (!other || j == i)
                continue;
            // A repeated entry counts once, at its first place.
            nested = (other == node && j < i) || (other != node && isBelow(*node, *other));
        }
        if (!nested)
            ids.push_back(node->nodeId());
    }
    return ids;
}

int32_t CLibraryRequestJobNodeTypeList::execute()
{
    auto tree = makeRequest("JobNodeTypeList");
    tree->addChild<TOBJ_INT32>(0);
    tree->addChild<TOBJ_INT32>(category);
    const auto answer = sendAndWait(std::move(tree));
    if (!answer)
        return REQUEST_REFUSED;
    CController* controller = getController();
    for (const TAGOBJECT* child = answer->firstChild(); child; child = child->nextSibling()) {
        const auto* name = tagCast<TOBJ_NAME>(child);
        if (!name)
            break;
        if (category == JOB_NODE_CATEGORY_ALL)
            controller->addJobNodeType(name->text());
        else
            controller->setJobNodeTypeCategory(name->text(), category);
    }
    return REQUEST_OK;
}

int32_t CLibraryRequestCheckJobDeps::execute()
{
    auto tree = makeRequest("CheckJobDeps");
    tree->addChild<TOBJ_BOOLEAN>(check);
    tree->addChild<TOBJ_NAME>(path);
    tree->addChild<TOBJ_NAME>(folder);
    return anyAnswerButNak(sendAndWait(std::move(tree)).get());
}

int32_t CLibraryRequestBeginSpecialJob::execute()
{
    auto tree = makeRequest("BeginSpecialJob");
    tree->addChild<TOBJ_NAME>(name);
    tree->addChild<TOBJ_BOOLEAN>(flag);
    const auto answer = sendAndWait(std::move(tree));
    if (!answer)
        return REQUEST_NO_ANSWER;
    const TAGOBJECT* first = answer->firstChild();
    if (!first || tagCast<TOBJ_NAK>(first))
        return REQUEST_REFUSED;
    if (const auto* id = tagCast<TOBJ_INT64>(first))
        nodeId = id->value;
    return REQUEST_OK;
}

int32_t CLibraryRequestEndSpecialJob::execute()
{
    const auto answer = sendAndWait(makeRequest("EndSpecialJob"));
    if (!answer)
        return REQUEST_NO_ANSWER;
    const TAGOBJECT* first = answer->firstChild();
    return !first || tagCast<TOBJ_NAK>(first) ? REQUEST_REFUSED : REQUEST_OK;
}

int32_t CLibraryRequestTeachInSetCurrent::execute()
{
    auto tree = makeRequest("TeachInSetCurrent");
    tree->addChild<TOBJ_STRING>(path);
    return answerResult(sendAndWait(std::move(tree)).get());
}

int32_t CLibraryRequestJobGetLines::execute()
{
    CController* controller = getController();
    if (!controller)
        return REQUEST_NO_ANSWER;
    auto tree = makeRequest("JobGetLines");
    if (nodeId == -1)
        tree->addChild<TOBJ_NAME>(path);
    else
        tree->addChild<TOBJ_INT64>(nodeId);
    tree->addChild<TOBJ_BOOLEAN>(flag);
    const int32_t id = controller->takeRequestId();
    tree->requestId = uint32_t(id);
    addActiveLineRequest(id);

    CPendingResponseMap& pending = controller->pendingResponses();
    bool complete = false;
    auto finish = [&](int32_t result) {
        if (complete)
            pending.cancel(id);
        else
            pending.remove(id);
        removeActiveLineRequest(id);
        return result;
    };

    if (sendNoWait(std::move(tree), true) < 0)
        return finish(REQUEST_NO_ANSWER);
    // A stream that never starts is no success either.
    std::unique_ptr<TAGOBJECT> response = pending.waitForResponse(id);
    if (!response)
        return finish(REQUEST_NO_ANSWER);

    std::vector<uint8_t> bytes;
    for (;;) {
        const auto* piece = tagCast<TOBJ_RESPONSE>(response.get());
        const int32_t pieceNumber = piece ? piece->partWord2 : 1;
        const bool last = !piece || piece->partWord2 == piece->partWord1;
        TLV_JOB_LINES record{nodeHandle, flag ? 1 : 0, pieceNumber, last ? 1 : 0, userValue, 0, nullptr};
        complete = last;
        if (tagCast<TOBJ_NAK>(response->firstChild())) {
            controller->fireJobLines(record);
            complete = true;
            return finish(REQUEST_REFUSED);
        }
        bytes.clear();
        bool anyLines = false;
        for (const TAGOBJECT* child = response->firstChild(); child; child = child->nextSibling()) {
            const auto* bin = tagCast<TOBJ_BIN>(child);
            if (!bin)
                return finish(tagCast<TOBJ_INT32>(child) ? -8 : REQUEST_REFUSED);
            appendHostOrderBytes(*bin, bytes);
            anyLines = true;
        }
        if (anyLines) {
            record.byteCount = int32_t(bytes.size());
            record.bytes = bytes.empty() ? nullptr : bytes.data();
            controller->fireJobLines(record);
        }
        if (last)
            return finish(REQUEST_OK);
        response = pending.waitForResponse(id);
        if (!response)
            return finish(REQUEST_NO_ANSWER);
    }
}

int32_t CLibraryRequestJobGetLinesAbort::execute()
{
    const std::vector<int32_t> ids = activeLineRequests();
    if (ids.empty())
        return REQUEST_OK;
    auto tree = makeRequest("JobGetLinesAbort");
    for (int32_t id : ids)
        tree->addChild<TOBJ_INT32>(id);
    sendNoWait(std::move(tree), false);
    return REQUEST_OK;
}

int32_t jobBeginModification(CController* controller)
{
    CLibraryRequestJobBeginModification request;
    request.setController(controller);
    return request.execute();
}

int32_t jobEndModification(CController* controller)
{
    CLibraryRequestJobEndModification request;
    request.setController(controller);
    return request.execute();
}

int32_t jobClearAll(CController* controller)
{
    CLibraryRequestJobClearAll request;
    request.setController(controller);
    return request.execute();
}

int32_t requestJobNodeTypeList(CController* controller, int32_t category)
{
    CLibraryRequestJobNodeTypeList request(category);
    request.setController(controller);
    return request.execute();
}

int32_t selectNodeByPath(CController* controller, const std::string& path, bool select)
{
    CLibraryRequestJobSelect request(path, select);
    request.setController(controller);
    return request.execute();
}

int32_t selectNode(CController* controller, const CNodeObject* node, bool select)
{
    if (!node)
        return REQUEST_REFUSED;
    return selectNodeByPath(controller, node->fullName(), select);
}

} // namespace TLV_Kovlink

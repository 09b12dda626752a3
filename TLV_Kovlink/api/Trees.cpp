// Node structure on the controller (children, creation, deletion, moving,
// renaming) and subtrees as text dumps, XML and files.

#include "TLV_Kovlink/api/ApiSupport.h"
#include "TLV_Kovlink/api/Kovlink.h"

#include "TLV_Kovlink/model/Controller.h"
#include "TLV_Kovlink/model/NodeObject.h"
#include "TLV_Kovlink/requests/DataRequests.h"
#include "TLV_Kovlink/requests/JobRequests.h"
#include "TLV_Kovlink/requests/NodeRequests.h"
#include "TLV_Kovlink/util/LibraryUtilities.h"

#include <climits>
#include <cstring>
#include <mutex>
#include <optional>
#include <string>

using TLV_Kovlink::CController;
using TLV_Kovlink::CNodeObject;
using TLV_Kovlink::Api::duplicateText;
using TLV_Kovlink::Api::writeDump;
using TLV_Kovlink::Api::findController;
using TLV_Kovlink::Api::guarded;
using TLV_Kovlink::Api::onNode;

namespace {

constexpr size_t CREATED_NAME_SIZE = 32;
constexpr const char* CORRECTION_DUMP_PATH = "<DISTORTION>";

// The answer of the last GetSubnodesNamesLen with its path. Application
// threads fill and take it while others may list too, so it has a lock; it is
// sized to the answer, so a long list is never cut to an empty success.
std::mutex subnodeNamesMutex;
std::optional<std::pair<std::string, std::string>> subnodeNamesCache;

std::optional<std::string> takeSubnodeNames(const std::string& path, int length)
{
    std::lock_guard<std::mutex> guard(subnodeNamesMutex);
    if (!subnodeNamesCache || subnodeNamesCache->first != path || length < 0 ||
        size_t(length) < subnodeNamesCache->second.size() + 1)
        return std::nullopt;
    std::string text = std::move(subnodeNamesCache->second);
    subnodeNamesCache.reset();
    return text;
}

// The caller's buffer decides what fits: a long name given to a node that
// now exists is read back whole when the buffer takes it.
int32_t copyCreatedName(const std::string& createdName, char* name, int nameLength)
{
    if (createdName.size() >= size_t(nameLength))
        return -3;
    std::memcpy(name, createdName.c_str(), createdName.size() + 1);
    return 0;
}

int32_t loadTreeFromString(HController ctrl, HNodeObject node, const char* text, int32_t mode, char* answer,
                           unsigned answerLength)
{
    if (!text)
        return -15;
    return onNode(ctrl, node, [&](CNodeObject& object, CController& controller) {
        TLV_Kovlink::CLibraryRequestNDQORBuild request(object.fullName(), mode, "", text);
        request.setController(&controller);
        const int32_t result = request.execute();
        if (answer && request.reportedName.size() < answerLength)
            std::memcpy(answer, request.reportedName.c_str(), request.reportedName.size() + 1);
        return result;
    });
}

int32_t loadDataXml(CController& controller, const std::string& origin, const std::string& text)
{
    if (!controller.findFeature("XMLDataLoad"))
        return -10;
    return TLV_Kovlink::loadDataXml(&controller, origin, text);
}

} // namespace

int GetSubnodesHNOArray(HController ctrl, HNodeObject node, int* handles, int* count)
{
    return onNode(ctrl, node, [&](CNodeObject& object, CController&) {
        if (!count)
            return -15;
        const auto children = object.children();
        if (size_t(*count < 0 ? 0 : *count) < children.size()) {
            *count = 0;
            return -3;
        }
        if (!handles && !children.empty())
            return -15;
        for (size_t i = 0; i < children.size(); ++i)
            handles[i] = children[i]->handle();
        return 0;
    });
}

int GetSubnodesNamesLen(HController ctrl, const char* path, int* length)
{
    return guarded(int32_t(-15), [&]() -> int32_t {
        {
            std::lock_guard<std::mutex> guard(subnodeNamesMutex);
            subnodeNamesCache.reset();
        }
        const auto controller = findController(ctrl);
        if (!controller)
            return -15;
        const std::string key = path ? path : "";
        TLV_Kovlink::CLibraryRequestNDGetSubnodes request(key);
        request.setController(controller.get());
        std::string text;
        if (request.execute() == 0) {
            for (const std::string& name : request.names)
                text += (text.empty() ? "" : ";") + name;
        }
        if (text.size() >= size_t(INT32_MAX))
            return -3;
        if (length)
            *length = int(text.size());
        std::lock_guard<std::mutex> guard(subnodeNamesMutex);
        subnodeNamesCache.emplace(key, std::move(text));
        return 0;
    });
}

int GetSubnodesNames(HController ctrl, const char* path, char* buffer, int length)
{
    return guarded(int32_t(-15), [&]() -> int32_t {
        if (!buffer)
            return -15;
        if (const auto cached = takeSubnodeNames(path ? path : "", length)) {
            std::memset(buffer, 0, size_t(length));
            std::memcpy(buffer, cached->c_str(), cached->size());
            return 0;
        }
        const auto controller = findController(ctrl);
        if (!controller)
            return -15;
        uint32_t available = length > 0 ? uint32_t(length) : 0u;
        return controller->getSubnodesNames(path, buffer, available);
    });
}

int CreateNodeOnController(HController ctrl, const char* path, VAR_TYPE type, int value)
{
    return guarded(int32_t(-15), [&]() -> int32_t {
        const auto controller = findController(ctrl);
        if (!controller || !path)
            return -15;
        return controller->createVariableNode(path, type, value, 0, nullptr);
    });
}

int CreateNodeOnControllerExt(HController ctrl, const char* path, VAR_TYPE type, int value, char* name,
                              int nameLength)
{
    if (!name || nameLength < int(CREATED_NAME_SIZE))
        return -3;
    return guarded(int32_t(-15), [&]() -> int32_t {
        const auto controller = findController(ctrl);
        if (!controller || !path)
            return -15;
        std::string createdName;
        const int32_t result = controller->createVariableNode(path, type, value, 0, &createdName);
        return result != 0 ? result : copyCreatedName(createdName, name, nameLength);
    });
}

int CreateNodeOnControllerAsync(HController ctrl, const char* path, VAR_TYPE type, int value)
{
    return guarded(int32_t(-15), [&]() -> int32_t {
        const auto controller = findController(ctrl);
        if (!controller || !path)
            return -15;
        return controller->createVariableNode(path, type, value, 1, nullptr);
    });
}

int CreateJobNodeOnController(HController ctrl, const char* path, const char* typeText, int value)
{
    return guarded(int32_t(-15), [&]() -> int32_t {
        const auto controller = findController(ctrl);
        if (!controller || !path || !typeText)
            return -15;
        return controller->createNode(path, typeText, value, 0, nullptr);
    });
}

int CreateJobNodeOnControllerExt(HController ctrl, const char* path, const char* typeText, int value, char* name,
                                 int nameLength)
{
    if (!name || nameLength < int(CREATED_NAME_SIZE))
        return -3;
    return guarded(int32_t(-15), [&]() -> int32_t {
        const auto controller = findController(ctrl);
        if (!controller || !path || !typeText)
            return -15;
        std::string createdName;
        const int32_t result = controller->createNode(path, typeText, value, 0, &createdName);
        return result != 0 ? result : copyCreatedName(createdName, name, nameLength);
    });
}

int CreateJobNodeOnControllerAsync(HController ctrl, const char* path, const char* typeText, int value)
{
    return guarded(int32_t(-15), [&]() -> int32_t {
        const auto controller = findController(ctrl);
        if (!controller)
            return -15;
        if (path && typeText)
            controller->createNode(path, typeText, value, 1, nullptr);
        return 0;
    });
}

int DeleteNodeOnControllerByName(HController ctrl, const char* path)
{
    return guarded(int32_t(-15), [&]() -> int32_t {
        const auto controller = findController(ctrl);
        if (!controller || !path)
            return -15;
        TLV_Kovlink::CLibraryRequestNDDel request(path, false);
        request.setController(controller.get());
        return request.execute();
    });
}

int DeleteNodeOnController(HController ctrl, HNodeObject node)
{
    return onNode(ctrl, node, [](CNodeObject& object, CController& controller) {
        TLV_Kovlink::CLibraryRequestNDDel request(object.fullName(), false);
        request.setController(&controller);
        return request.execute();
    });
}

int DeleteSingleNodeOnController(HController, HNodeObject)
{
    return -12;
}

int DeleteSingleNodeOnControllerByName(HController, const char*)
{
    return -12;
}

int DeleteNode(HController ctrl, HNodeObject node)
{
    return onNode(ctrl, node, [](CNodeObject& object, CController& controller) {
        if (controller.isVariableCacheEnabled())
            return -18;
        controller.deleteNodeObject(&object);
        return 0;
    });
}

int MoveSubtree(HController ctrl, HNodeObject node, HNodeObject newParent, int index)
{
    return guarded(int32_t(-15), [&]() -> int32_t {
        const auto moved = TLV_Kovlink::Api::accessNode(ctrl, node);
        if (moved.result != 0)
            return moved.result;
        const auto parent = TLV_Kovlink::Api::accessNode(ctrl, newParent);
        if (parent.result != 0)
            return parent.result;
        CController* movedOwner = moved.node->controller();
        CController* parentOwner = parent.node->controller();
        if (!movedOwner || !movedOwner->isOperationAllowed("delete", moved.node->flags()) || !parentOwner ||
            !parentOwner->isOperationAllowed("create", parent.node->flags()))
            return -18;
        TLV_Kovlink::CLibraryRequestJobMoveSubtree request(moved.node->fullName(), parent.node->fullName(), index,
                                                           true);
        request.setController(moved.controller.get());
        return request.execute();
    });
}

int RenameNode(HController ctrl, HNodeObject node, const char* newName)
{
    return onNode(ctrl, node, [&](CNodeObject& object, CController& controller) {
        CController* owner = object.controller();
        if (owner && !owner->isOperationAllowed("rename", object.flags()))
            return -18;
        TLV_Kovlink::CLibraryRequestNDRename request(object.nodeId(), newName ? newName : "", true);
        request.setController(&controller);
        return request.execute();
    });
}

int SaveTree(HController ctrl, HNodeObject node, const char* file)
{
    return onNode(ctrl, node, [&](CNodeObject& object, CController& controller) {
        if (!file)
            return -15;
        std::string text;
        const int32_t result = TLV_Kovlink::dumpTreeAsText(&controller, object.fullName(), file, text);
        return writeDump(result, file, text);
    });
}

int SaveTreeXML(HController ctrl, HNodeObject node, const char* file)
{
    return guarded(int32_t(-15), [&]() -> int32_t {
        if (!file)
            return -15;
        std::string path;
        std::shared_ptr<CController> controller;
        if (node == -1) {
            controller = findController(ctrl);
            if (!controller)
                return -15;
            path = CORRECTION_DUMP_PATH;
        } else {
            const auto access = TLV_Kovlink::Api::accessNode(ctrl, node);
            if (access.result != 0)
                return access.result;
            controller = access.controller;
            path = access.node->fullName();
        }
        std::string text;
        const int32_t result = TLV_Kovlink::dumpTreeAsXml(controller.get(), path, file, false, true, text);
        return writeDump(result, file, text);
    });
}

char* SaveTreeAsString(HController ctrl, HNodeObject node)
{
    return guarded(static_cast<char*>(nullptr), [&]() -> char* {
        const auto access = TLV_Kovlink::Api::accessNode(ctrl, node);
        if (access.result != 0)
            return nullptr;
        std::string text;
        if (TLV_Kovlink::dumpTreeAsText(access.controller.get(), access.node->fullName(), "", text) != 0)
            return nullptr;
        return duplicateText(text);
    });
}

char* SaveTreeAsXMLString(HController ctrl, HNodeObject node)
{
    return guarded(static_cast<char*>(nullptr), [&]() -> char* {
        const auto access = TLV_Kovlink::Api::accessNode(ctrl, node);
        if (access.result != 0)
            return nullptr;
        std::string text;
        if (TLV_Kovlink::dumpTreeAsXml(access.controller.get(), access.node->fullName(), "", false, false, text) !=
            0)
            return nullptr;
        return duplicateText(text);
    });
}

int LoadTree(HController ctrl, HNodeObject node, const char* file)
{
    return onNode(ctrl, node, [&](CNodeObject& object, CController& controller) {
        // A missing, empty or oversized file builds nothing: the controller is not asked.
        if (!file || !controller.mayReadJobFile(file, "LoadTree"))
            return -17;
        const std::string text = TLV_Kovlink::readWholeFile(file, TLV_Kovlink::MaxJobFileBytes);
        if (text.empty())
            return -17;
        std::string answer;
        return TLV_Kovlink::buildTreeFromText(&controller, object.fullName(), file, text, answer);
    });
}

int LoadTreeFromString(HController ctrl, HNodeObject node, const char* text, char* answer, unsigned answerLength)
{
    return guarded(int32_t(-15), [&]() { return loadTreeFromString(ctrl, node, text, 0, answer, answerLength); });
}

int LoadTreeFromStringExt(HController ctrl, HNodeObject node, const char* text, int value, char* answer,
                          unsigned answerLength)
{
    return guarded(int32_t(-15),
                   [&]() { return loadTreeFromString(ctrl, node, text, value, answer, answerLength); });
}

int LoadDataXMLFromFile(HController ctrl, const char* file)
{
    return guarded(int32_t(-15), [&]() -> int32_t {
        const auto controller = findController(ctrl);
        if (!controller || !file)
            return -15;
        // A data tree of the same nature as a job, under the same bound.
        if (TLV_Kovlink::regularFileSize(file) <= 0
            || !controller->fileWithinBound(file, TLV_Kovlink::MaxJobFileBytes,
                                            "LoadDataXMLFromFile"))
            return -17;
        const std::string text = TLV_Kovlink::readWholeFile(file, TLV_Kovlink::MaxJobFileBytes);
        if (text.empty())
            return -17;
        return loadDataXml(*controller, file, text);
    });
}

int LoadDataXML(HController ctrl, const char* text)
{
    return guarded(int32_t(-15), [&]() -> int32_t {
        if (!text)
            return -15;
        const auto controller = findController(ctrl);
        if (!controller)
            return -15;
        return loadDataXml(*controller, "", text);
    });
}

// Running and editing jobs: marking, selection, job lists and types, job
// lines, transforms, saving jobs and pens, loading pens and fonts.

#include "TLV_Kovlink/api/ApiSupport.h"
#include "TLV_Kovlink/api/JobApi.h"
#include "TLV_Kovlink/api/Kovlink.h"

#include "TLV_Kovlink/fonts/TTF2SFHConverter.h"
#include "TLV_Kovlink/model/Controller.h"
#include "TLV_Kovlink/model/NodeObject.h"
#include "TLV_Kovlink/requests/DataRequests.h"
#include "TLV_Kovlink/requests/JobRequests.h"
#include "TLV_Kovlink/requests/NodeRequests.h"
#include "TLV_Kovlink/requests/SessionRequests.h"
#include "TLV_Kovlink/util/LibraryUtilities.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

using TLV_Kovlink::CController;
using TLV_Kovlink::CNodeObject;
using TLV_Kovlink::Api::duplicateText;
using TLV_Kovlink::Api::writeDump;
using TLV_Kovlink::Api::findController;
using TLV_Kovlink::Api::guarded;
using TLV_Kovlink::Api::guardedVoid;
using TLV_Kovlink::Api::onNode;

namespace {

const std::string JOB_PREFIX = "usr.job.";
const std::string PEN_PREFIX = "usr.pens.";

constexpr int DEFAULT_SPECIAL_JOB_ATTEMPTS = 200;
constexpr std::chrono::milliseconds DEFAULT_SPECIAL_JOB_INTERVAL{25};
std::atomic<int> specialJobAttempts{DEFAULT_SPECIAL_JOB_ATTEMPTS};
std::atomic<long> specialJobIntervalMs{long(DEFAULT_SPECIAL_JOB_INTERVAL.count())};

template <class Request>
int32_t runOn(CController& controller, Request& request)
{
    request.setController(&controller);
    return request.execute();
}

template <class Request>
int32_t sendCommand(HController ctrl)
{
    return guarded(int32_t(-15), [&]() -> int32_t {
        const auto controller = findController(ctrl);
        if (!controller)
            return -15;
        Request request;
        return runOn(*controller, request);
    });
}

std::string withPrefix(const std::string& prefix, const char* name)
{
    const std::string text = name ? name : "";
    return text.find(prefix) != std::string::npos ? text : prefix + text;
}

char** newTextArray(size_t count)
{
    return static_cast<char**>(std::calloc(count ? count : 1, sizeof(char*)));
}

int selectByPath(HController ctrl, const char* path, bool select)
{
    return guarded(int32_t(-15), [&]() -> int32_t {
        const auto controller = findController(ctrl);
        if (!controller || !path)
            return -15;
        return TLV_Kovlink::selectNodeByPath(controller.get(), path, select);
    });
}

int teachIn(CController& controller, const std::string& path)
{
    TLV_Kovlink::CLibraryRequestTeachInSetCurrent request(path);
    return runOn(controller, request);
}

// The entry of the node's job-node type, by its type text "JOB:" + name.
template <class Flag>
int jobTypeFlag(HController ctrl, HNodeObject node, int* out, Flag flag)
{
    if (out)
        *out = 0;
    return onNode(ctrl, node, [&](CNodeObject& object, CController& controller) -> int32_t {
        const std::string typeText = object.getTypeString();
        if (typeText.compare(0, 4, "JOB:") != 0)
            return -15;
        const auto type = controller.jobNodeType(typeText.substr(4));
        if (!type)
            return -15;
        if (out)
            *out = flag(*type) ? 1 : 0;
        return 0;
    });
}

// Job lines reach C callbacks, which take no user data: the C function rides
// as the user data of one shared relay.
void relayJobLines(int32_t controller, const TLV_Kovlink::TLV_JOB_LINES* lines, void* userData)
{
    const auto function = reinterpret_cast<TLV_JobLinesCallback>(userData);
    TLV_JOBLINES packet{lines->nodeHandle, lines->flag,      lines->pieceNumber,
                        lines->lastPiece,  lines->userValue, lines->byteCount,
                        reinterpret_cast<char*>(const_cast<uint8_t*>(lines->bytes))};
    function(controller, &packet);
}

void* asUserData(TLV_JobLinesCallback fn)
{
    return reinterpret_cast<void*>(fn);
}

int transformJobNodes(HController ctrl, HNodeObject node, HNodeObjectCollection collection,
                      TLV_Kovlink::CLibraryRequestJobTransformBase& request)
{
    return onNode(ctrl, node, [&](CNodeObject& job, CController& controller) -> int32_t {
        int count = 0;
        if (GetNodeObjectCount(ctrl, collection, &count) != 0)
            return -15;
        std::vector<std::shared_ptr<CNodeObject>> held;
        std::vector<const CNodeObject*> nodes;
        for (int i = 0; i < count; ++i) {
            int handle = -1;
            if (GetNodeObjectAtIndex(ctrl, collection, i, &handle) != 0)
                continue;
            if (auto entry = controller.holdNodeObject(handle)) {
                nodes.push_back(entry.get());
                held.push_back(std::move(entry));
            }
        }
        request.nodeIds = TLV_Kovlink::jobTransformNodeIds(&job, nodes, request.withoutNestedEntries());
        return runOn(controller, request);
    });
}

// The outline-font names of the font path, found once for the process.
std::mutex fontNamesMutex;
bool fontNamesKnown = false;
std::set<std::string> outlineFontNames;

std::set<std::string> knownOutlineFonts(CController& controller)
{
    std::lock_guard<std::mutex> guard(fontNamesMutex);
    if (!fontNamesKnown) {
        TLV_Kovlink::CTTF2SFHConverter converter;
        for (std::string& name : converter.fontNames(controller.pathHandler().getPathList("font")))
            outlineFontNames.insert(std::move(name));
        fontNamesKnown = true;
    }
    return outlineFontNames;
}

} // namespace

namespace TLV_Kovlink {
namespace Api {

void setSpecialJobWait(int attempts, std::chrono::milliseconds interval)
{
    specialJobAttempts.store(attempts);
    specialJobIntervalMs.store(long(interval.count()));
}

void resetSpecialJobWait()
{
    setSpecialJobWait(DEFAULT_SPECIAL_JOB_ATTEMPTS, DEFAULT_SPECIAL_JOB_INTERVAL);
}

} // namespace Api
} // namespace TLV_Kovlink

// ---- Running jobs and the PLC ---------------------------------------------

int JobStart(HController ctrl)
{
    return sendCommand<TLV_Kovlink::CLibraryRequestJobStart>(ctrl);
}

int JobStop(HController ctrl)
{
    return sendCommand<TLV_Kovlink::CLibraryRequestJobStop>(ctrl);
}

int JobAbort(HController ctrl)
{
    return sendCommand<TLV_Kovlink::CLibraryRequestJobAbort>(ctrl);
}

int JobPilot(HController ctrl)
{
    return guarded(int32_t(-15), [&]() -> int32_t {
        const auto controller = findController(ctrl);
        if (!controller)
            return -15;
        TLV_Kovlink::CLibraryRequestPilotStart request(1);
        return runOn(*controller, request);
    });
}

int GetPLCState(HController ctrl, int* value, int* reserved)
{
    return guarded(int32_t(-15), [&]() -> int32_t {
        const auto controller = findController(ctrl);
        if (!controller)
            return -15;
        uint32_t first = 0;
        uint32_t second = 0;
        const int32_t result = TLV_Kovlink::getPlcState(controller.get(), first, second);
        if (result == 0) {
            if (value)
                *value = int(first);
            if (reserved)
                *reserved = int(second);
        }
        return result;
    });
}

int SelectNode(HController ctrl, HNodeObject node)
{
    return onNode(ctrl, node, [](CNodeObject& object, CController& controller) {
        return TLV_Kovlink::selectNode(&controller, &object, true);
    });
}

int DeselectNode(HController ctrl, HNodeObject node)
{
    return onNode(ctrl, node, [](CNodeObject& object, CController& controller) {
        return TLV_Kovlink::selectNode(&controller, &object, false);
    });
}

int SelectNodeByName(HController ctrl, const char* path)
{
    return selectByPath(ctrl, path, true);
}

int DeselectNodeByName(HController ctrl, const char* path)
{
    return selectByPath(ctrl, path, false);
}

int TeachInSetCurrent(HController ctrl, HNodeObject node)
{
    return onNode(ctrl, node,
                  [](CNodeObject& object, CController& controller) { return teachIn(controller, object.fullName()); });
}

int TeachInSetCurrentByName(HController ctrl, const char* path)
{
    return guarded(int32_t(-15), [&]() -> int32_t {
        const auto controller = findController(ctrl);
        if (!controller || !path)
            return -15;
        return teachIn(*controller, path);
    });
}

int BeginSpecialJob(HController ctrl, const char* name, int flag, HNodeObject* node)
{
    if (node)
        *node = -1;
    return guarded(int32_t(-15), [&]() -> int32_t {
        const auto controller = findController(ctrl);
        if (!controller || !name)
            return -15;
        TLV_Kovlink::CLibraryRequestBeginSpecialJob request(name, flag != 0);
        // Without a node id in the answer there is no node to wait for (a
        // look-up of -1 would find any node whose id is not known yet).
        if (runOn(*controller, request) != 0 || request.nodeId < 0)
            return -15;
        // The job's node arrives with the controller's NodeCreated, which may
        // come after the answer.
        const int attempts = specialJobAttempts.load();
        const std::chrono::milliseconds interval(specialJobIntervalMs.load());
        for (int attempt = 0;; ++attempt) {
            if (const CNodeObject* job = controller->findNodeObjectById(request.nodeId)) {
                if (node)
                    *node = job->objectId();
                return 0;
            }
            if (attempt >= attempts)
                return -15;
            std::this_thread::sleep_for(interval);
        }
    });
}

int EndSpecialJob(HController ctrl)
{
    const int result = sendCommand<TLV_Kovlink::CLibraryRequestEndSpecialJob>(ctrl);
    return result == 0 ? 0 : -15;
}

// ---- Job lists and types ---------------------------------------------------

TLV_JOBINFO* GetJobInfo(HController ctrl)
{
    return guarded(static_cast<TLV_JOBINFO*>(nullptr), [&]() -> TLV_JOBINFO* {
        auto* info = static_cast<TLV_JOBINFO*>(std::calloc(1, sizeof(TLV_JOBINFO)));
        if (!info)
            return nullptr;
        const auto controller = findController(ctrl);
        if (!controller) {
            info->selected = duplicateText(std::string());
            return info;
        }
        std::vector<std::string> paths = controller->getJobList();
        paths.erase(std::remove_if(paths.begin(), paths.end(),
                                   [](const std::string& path) {
                                       return path == JOB_PREFIX || path == JOB_PREFIX + "Default" ||
                                              path.size() <= JOB_PREFIX.size();
                                   }),
                    paths.end());
        info->count = int(paths.size());
        info->paths = newTextArray(paths.size());
        info->names = newTextArray(paths.size());
        for (size_t i = 0; i < paths.size() && info->paths && info->names; ++i) {
            info->paths[i] = duplicateText(paths[i]);
            info->names[i] = duplicateText(paths[i].substr(JOB_PREFIX.size()));
        }
        std::string selected;
        const auto access = TLV_Kovlink::Api::findOrCreateNode(ctrl, "stat.job.SelectedNode");
        if (access.result == 0 && controller->readNode(access.node) == 0) {
            const HNodeObject handle = access.node->objectId();
            const int length = GetNodeValueStringLen(ctrl, handle);
            if (length >= 0) {
                std::vector<char> buffer(size_t(length) + 1, '\0');
                if (GetNodeValueString(ctrl, handle, buffer.data(), length + 1) == 0)
                    selected = buffer.data();
            }
        }
        info->selected = duplicateText(selected);
        return info;
    });
}

void DestroyJobInfo(TLV_JOBINFO* info)
{
    if (!info)
        return;
    for (int i = 0; i < info->count; ++i) {
        if (info->paths)
            std::free(info->paths[i]);
        if (info->names)
            std::free(info->names[i]);
    }
    std::free(info->paths);
    std::free(info->names);
    std::free(info->selected);
    std::free(info);
}

int GetJobNodeTypesCount(HController ctrl, int* count)
{
    return guarded(int32_t(-15), [&]() -> int32_t {
        const auto controller = findController(ctrl);
        if (!controller)
            return -15;
        if (!count)
            return -6;
        *count = int(controller->jobNodeTypeNames().size());
        return 0;
    });
}

TLV_JOBNODETYPEINFO* GetJobNodeTypeInfo(HController ctrl, int index)
{
    return guarded(static_cast<TLV_JOBNODETYPEINFO*>(nullptr), [&]() -> TLV_JOBNODETYPEINFO* {
        const auto controller = findController(ctrl);
        if (!controller)
            return nullptr;
        const std::vector<std::string> names = controller->jobNodeTypeNames();
        if (index < 0 || size_t(index) >= names.size())
            return nullptr;
        const auto type = controller->jobNodeType(names[size_t(index)]);
        if (!type)
            return nullptr;
        auto* info = static_cast<TLV_JOBNODETYPEINFO*>(std::calloc(1, sizeof(TLV_JOBNODETYPEINFO)));
        if (!info)
            return nullptr;
        std::string classification = type->description;
        if (classification.empty())
            classification = controller->nodeValueText("sys.jobnodes." + type->name + ".Classification");
        info->typeText = duplicateText("JOB:" + type->name);
        info->name = duplicateText(type->name);
        info->classification = duplicateText(classification);
        info->userCreatable = type->isSubtype ? 1 : 0;
        info->canMakeLines = type->canMakeLines ? 1 : 0;
        info->canPassLines = type->canPassLines ? 1 : 0;
        info->acceptsSubnodes = type->acceptsSubnodes ? 1 : 0;
        return info;
    });
}

void DestroyJobNodeTypeInfo(TLV_JOBNODETYPEINFO* info)
{
    if (!info)
        return;
    std::free(info->typeText);
    std::free(info->name);
    std::free(info->classification);
    std::free(info);
}

int UserCreatable(HController ctrl, HNodeObject node, int* out)
{
    return jobTypeFlag(ctrl, node, out, [](const TLV_Kovlink::CJobNodeType& type) { return type.isSubtype; });
}

int CanMakeLines(HController ctrl, HNodeObject node, int* out)
{
    return jobTypeFlag(ctrl, node, out, [](const TLV_Kovlink::CJobNodeType& type) { return type.canMakeLines; });
}

int CanPassLines(HController ctrl, HNodeObject node, int* out)
{
    return jobTypeFlag(ctrl, node, out, [](const TLV_Kovlink::CJobNodeType& type) { return type.canPassLines; });
}

int AcceptsSubnodes(HController ctrl, HNodeObject node, int* out)
{
    return jobTypeFlag(ctrl, node, out, [](const TLV_Kovlink::CJobNodeType& type) { return type.acceptsSubnodes; });
}

// ---- Job lines -------------------------------------------------------------

int GetJobLines(HController ctrl, HNodeObject node, int includesSubnodes, int operationId)
{
    return onNode(ctrl, node, [&](CNodeObject& object, CController& controller) {
        // A node the controller has not described yet goes out with an empty path.
        TLV_Kovlink::CLibraryRequestJobGetLines request(std::string(), object.nodeId(), object.objectId(),
                                                        includesSubnodes != 0, operationId);
        return runOn(controller, request);
    });
}

int GetJobLinesAbort(HController ctrl)
{
    return sendCommand<TLV_Kovlink::CLibraryRequestJobGetLinesAbort>(ctrl);
}

int RegisterOnJobLines(HController ctrl, TLV_JobLinesCallback fn)
{
    return guarded(int32_t(-15), [&]() -> int32_t {
        const auto controller = findController(ctrl);
        if (!controller)
            return -15;
        if (!fn)
            return -6;
        controller->registerJobLinesCallback(relayJobLines, asUserData(fn));
        return 0;
    });
}

int UnregisterOnJobLinesSingle(HController ctrl, TLV_JobLinesCallback fn)
{
    return guarded(int32_t(-15), [&]() -> int32_t {
        const auto controller = findController(ctrl);
        if (!controller)
            return -15;
        return controller->unregisterJobLinesCallback(relayJobLines, asUserData(fn)) ? 0 : -12;
    });
}

int UnregisterOnJobLines(HController ctrl)
{
    return guarded(int32_t(-15), [&]() -> int32_t {
        const auto controller = findController(ctrl);
        if (!controller)
            return -15;
        controller->unregisterJobLinesCallbacks();
        return 0;
    });
}

// ---- Transforming job nodes -----------------------------------------------

int JobNodesOffset(HController ctrl, HNodeObject node, HNodeObjectCollection collection, float dx, float dy)
{
    return guarded(int32_t(-15), [&]() -> int32_t {
        TLV_Kovlink::CLibraryRequestJobOffset request(dx, dy);
        return transformJobNodes(ctrl, node, collection, request);
    });
}

int JobNodesRotate(HController ctrl, HNodeObject node, HNodeObjectCollection collection, float centerX,
                   float centerY, float angle)
{
    return guarded(int32_t(-15), [&]() -> int32_t {
        TLV_Kovlink::CLibraryRequestJobRotate request(centerX, centerY, angle);
        return transformJobNodes(ctrl, node, collection, request);
    });
}

int JobNodesScale(HController ctrl, HNodeObject node, HNodeObjectCollection collection, float originX,
                  float originY, float scaleX, float scaleY)
{
    return guarded(int32_t(-15), [&]() -> int32_t {
        TLV_Kovlink::CLibraryRequestJobScale request(originX, originY, scaleX, scaleY);
        return transformJobNodes(ctrl, node, collection, request);
    });
}

int JobNodesTransform(HController ctrl, HNodeObject node, HNodeObjectCollection collection, float a, float b,
                      float c, float d, float e, float f)
{
    return guarded(int32_t(-15), [&]() -> int32_t {
        const float matrix[6] = {a, b, c, d, e, f};
        TLV_Kovlink::CLibraryRequestJobTransform request(matrix);
        return transformJobNodes(ctrl, node, collection, request);
    });
}

// ---- Loading and saving jobs, pens and fonts ------------------------------

int JobClearAll(HController ctrl)
{
    return guarded(int32_t(-15), [&]() -> int32_t {
        const auto controller = findController(ctrl);
        if (!controller)
            return -15;
        return TLV_Kovlink::jobClearAll(controller.get());
    });
}

int SaveJob(HController ctrl, const char* job, const char* file)
{
    return guarded(int32_t(-15), [&]() -> int32_t {
        if (!job)
            return -15;
        const std::string path = withPrefix(JOB_PREFIX, job);
        return SaveTree(ctrl, GetNode(ctrl, path.c_str()), file);
    });
}

int SaveJobXML(HController ctrl, const char* job, const char* file, int flag1, int flag2)
{
    return guarded(int32_t(-15), [&]() -> int32_t {
        const auto controller = findController(ctrl);
        if (!controller || !job || !file)
            return -15;
        std::string text;
        const int32_t result = TLV_Kovlink::dumpTreeAsXml(controller.get(), withPrefix(JOB_PREFIX, job), file,
                                                          flag1 != 0, flag2 != 0, text);
        return writeDump(result, file, text);
    });
}

int SavePen(HController ctrl, const char* pen, const char* file)
{
    return guarded(int32_t(-15), [&]() -> int32_t {
        const auto controller = findController(ctrl);
        if (!controller || !pen || !file)
            return -15;
        std::string text;
        const int32_t result =
            TLV_Kovlink::dumpTreeAsText(controller.get(), withPrefix(PEN_PREFIX, pen) + ".*", file, text);
        return writeDump(result, file, text);
    });
}

int LoadPen(HController ctrl, const char* pen, const char* file)
{
    return guarded(int32_t(-15), [&]() -> int32_t {
        const auto controller = findController(ctrl);
        if (!controller || !pen)
            return -15;
        const std::string penPath = PEN_PREFIX + pen;
        if (!file || TLV_Kovlink::regularFileSize(file) <= 0
            || !controller->fileWithinBound(file, TLV_Kovlink::MaxPenFileBytes, "LoadPen"))
            return -17;
        const std::string text = TLV_Kovlink::readWholeFile(file, TLV_Kovlink::MaxPenFileBytes);
        if (text.empty())
            return -17;
        if (TLV_Kovlink::jobBeginModification(controller.get()) != 0)
            return -15;
        TLV_Kovlink::CLibraryRequestCreateEmptySet emptySet(penPath);
        runOn(*controller, emptySet);
        std::string reported;
        const int32_t built = TLV_Kovlink::buildTreeFromText(controller.get(), penPath, file, text, reported);
        TLV_Kovlink::jobEndModification(controller.get());
        // A pen the controller refused is no loaded pen.
        return built == 0 ? 0 : -15;
    });
}

TLV_FONTLIST* GetAllAvailableFontnames(HController ctrl)
{
    return guarded(static_cast<TLV_FONTLIST*>(nullptr), [&]() -> TLV_FONTLIST* {
        const auto controller = findController(ctrl);
        if (!controller)
            return nullptr;
        std::set<std::string> names = knownOutlineFonts(*controller);
        for (std::string& name : controller->controllerFontNames())
            names.insert(std::move(name));
        auto* list = static_cast<TLV_FONTLIST*>(std::calloc(1, sizeof(TLV_FONTLIST)));
        if (!list)
            return nullptr;
        list->names = newTextArray(names.size());
        if (!list->names) {
            std::free(list);
            return nullptr;
        }
        for (const std::string& name : names)
            list->names[list->count++] = duplicateText(name);
        return list;
    });
}

void DestroyFontInfo(TLV_FONTLIST* list)
{
    guardedVoid([&]() {
        if (!list)
            return;
        for (int i = 0; i < list->count && list->names; ++i)
            std::free(list->names[i]);
        std::free(list->names);
        std::free(list);
    });
}

int LoadFont(HController ctrl, const char* file)
{
    return guarded(int32_t(-15), [&]() -> int32_t {
        const auto controller = findController(ctrl);
        if (!controller)
            return -15;
        if (!file || TLV_Kovlink::regularFileSize(file) <= 0
            || !controller->fileWithinBound(file, TLV_Kovlink::MaxFontFileBytes, "LoadFont"))
            return -12;
        const std::string bytes = TLV_Kovlink::readWholeFile(file, TLV_Kovlink::MaxFontFileBytes);
        if (bytes.empty())
            return -12;
        return TLV_Kovlink::uploadFont(controller.get(), reinterpret_cast<const uint8_t*>(bytes.data()),
                                       bytes.size());
    });
}

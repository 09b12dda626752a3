// Nodes: lookup and structure, names and types, node information, flags and
// permissions.

#include "TLV_Kovlink/api/ApiSupport.h"
#include "TLV_Kovlink/api/Kovlink.h"

#include "TLV_Kovlink/model/Controller.h"
#include "TLV_Kovlink/model/NodeObject.h"
#include "TLV_Kovlink/requests/NodeSetRequest.h"
#include "TLV_Kovlink/services/LibraryIdentity.h"

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

using TLV_Kovlink::CController;
using TLV_Kovlink::CNodeObject;
using TLV_Kovlink::Api::CNodeAccess;
using TLV_Kovlink::Api::accessNode;
using TLV_Kovlink::Api::guarded;
using TLV_Kovlink::Api::onNode;

namespace {

// Copies at most `length` characters, padding with NULs, before the length
// test: the buffer holds the beginning of the text even when it is too small.
int32_t copyTruncated(const std::string& text, char* buffer, int length)
{
    if (length < 0)
        return -15;
    if (length > 0 && buffer)
        std::strncpy(buffer, text.c_str(), size_t(length));
    if (!buffer || size_t(length) < text.size() + 1)
        return -3;
    return 0;
}

int32_t writeOut(int* out, int value)
{
    if (!out)
        return -6;
    *out = value;
    return 0;
}

int32_t flagBit(HController ctrl, HNodeObject node, uint32_t bit, int* on)
{
    return onNode(ctrl, node, [&](CNodeObject& object, CController&) {
        return writeOut(on, (object.flags() & bit) ? 1 : 0);
    });
}

int32_t sendFlags(CController& controller, CNodeObject& node, uint32_t flags)
{
    TLV_Kovlink::CLibraryRequestNDSet request(&node, false);
    request.setController(&controller);
    request.setFlagWrite(flags);
    return request.execute();
}

int32_t setFlagBit(HController ctrl, HNodeObject node, uint32_t bit, int on)
{
    return onNode(ctrl, node, [&](CNodeObject& object, CController& controller) {
        const uint32_t flags = on ? (object.flags() | bit) : (object.flags() & ~bit);
        return sendFlags(controller, object, flags);
    });
}

// Whether the operation is allowed for the node; `unowned` answers for a node
// without owning controller.
int32_t permission(HController ctrl, HNodeObject node, const char* operation, bool unowned, int* allowed)
{
    return onNode(ctrl, node, [&](CNodeObject& object, CController&) {
        CController* owner = object.controller();
        const bool answer = owner ? owner->isOperationAllowed(operation, object.flags()) : unowned;
        return writeOut(allowed, answer ? 1 : 0);
    });
}

bool holdsVersionOneFeature(const std::vector<TLV_Kovlink::CFeatureRecord>& features, const char* name)
{
    for (const auto& feature : features)
        if (feature.name == name && feature.version == 1 && feature.flags == 0)
            return true;
    return false;
}

char* textOrEmpty(bool wanted, const std::string& text)
{
    return TLV_Kovlink::Api::duplicateText(wanted ? text : std::string());
}

} // namespace

extern "C" {

// ---------------------------------------------------------------------------
// Lookup and structure

HNodeObject GetNodeFromCache(HController ctrl, const char* path)
{
    return guarded(-1, [&]() {
        CNodeAccess access = TLV_Kovlink::Api::accessCachedNode(ctrl, path);
        return access.result == 0 ? int(access.node->handle()) : -1;
    });
}

HNodeObject GetNode(HController ctrl, const char* path)
{
    return guarded(-1, [&]() {
        CNodeAccess access = TLV_Kovlink::Api::lookUpNode(ctrl, path);
        return access.result == 0 ? int(access.node->handle()) : -1;
    });
}

HNodeObject GetParentNode(HController ctrl, HNodeObject node)
{
    return guarded(-1, [&]() {
        CNodeAccess access = accessNode(ctrl, node);
        if (access.result != 0)
            return -1;
        CNodeObject* parent = access.node->parent();
        return parent ? int(parent->handle()) : -1;
    });
}

int GetSubnodesCount(HController ctrl, HNodeObject node)
{
    return onNode(ctrl, node, [](CNodeObject& object, CController&) { return int32_t(object.children().size()); });
}

int IsNodeChildOf(HController ctrl, HNodeObject node, HNodeObject parent)
{
    return guarded(-15, [&]() {
        CNodeAccess parentAccess = accessNode(ctrl, parent);
        if (parentAccess.result != 0)
            return int(parentAccess.result);
        CNodeAccess access = accessNode(ctrl, node);
        if (access.result != 0)
            return int(access.result);
        return access.node->parent() == parentAccess.node ? 0 : -4;
    });
}

int IsNodeDescendantOf(HController ctrl, HNodeObject node, HNodeObject ancestor)
{
    return guarded(-15, [&]() {
        CNodeAccess ancestorAccess = accessNode(ctrl, ancestor);
        if (ancestorAccess.result != 0)
            return int(ancestorAccess.result);
        CNodeAccess access = accessNode(ctrl, node);
        if (access.result != 0)
            return int(access.result);
        for (CNodeObject* step = access.node; step; step = step->parent())
            if (step == ancestorAccess.node)
                return 0;
        return -4;
    });
}

int GetNodeIndex(HController ctrl, HNodeObject node, int* index)
{
    return onNode(ctrl, node, [&](CNodeObject& object, CController&) {
        return writeOut(index, object.isRoot() ? 0 : object.index());
    });
}

int64_t GetNodeID(HController ctrl, HNodeObject node)
{
    return guarded(int64_t(-1), [&]() {
        CNodeAccess access = accessNode(ctrl, node);
        return access.result == 0 ? access.node->nodeId() : int64_t(-1);
    });
}

int GetNodeState(HController ctrl, HNodeObject node)
{
    return onNode(ctrl, node, [](CNodeObject& object, CController&) { return object.getState(); });
}

int GetNodeType(HController ctrl, HNodeObject node)
{
    return onNode(ctrl, node, [](CNodeObject& object, CController&) { return object.varType(); });
}

// ---------------------------------------------------------------------------
// Names, types and information

int GetNodeNameLen(HController ctrl, HNodeObject node)
{
    return onNode(ctrl, node, [](CNodeObject& object, CController&) { return int32_t(object.fullName().size()); });
}

int GetNodeName(HController ctrl, HNodeObject node, char* buffer, int length)
{
    return onNode(ctrl, node, [&](CNodeObject& object, CController&) {
        return copyTruncated(object.fullName(), buffer, length);
    });
}

int GetNodeLastNameLen(HController ctrl, HNodeObject node)
{
    return onNode(ctrl, node,
                  [](CNodeObject& object, CController&) { return int32_t(object.getLastName().size()); });
}

int GetNodeLastName(HController ctrl, HNodeObject node, char* buffer, int length)
{
    return onNode(ctrl, node, [&](CNodeObject& object, CController&) {
        return copyTruncated(object.getLastName(), buffer, length);
    });
}

int GetNodeTypeStringLen(HController ctrl, HNodeObject node, int* length)
{
    return onNode(ctrl, node, [&](CNodeObject& object, CController&) {
        return writeOut(length, int(object.getTypeString().size()));
    });
}

int GetNodeTypeString(HController ctrl, HNodeObject node, char* buffer, int length)
{
    return onNode(ctrl, node, [&](CNodeObject& object, CController&) {
        return TLV_Kovlink::Api::copyTextOut(object.getTypeString(), buffer, length);
    });
}

TLV_NODEINFO* GetNodeInfoExt(HController ctrl, HNodeObject node, int mask)
{
    return guarded<TLV_NODEINFO*>(nullptr, [&]() -> TLV_NODEINFO* {
        CNodeAccess access = accessNode(ctrl, node);
        if (access.result != 0)
            return nullptr;
        CNodeObject& object = *access.node;
        auto* info = static_cast<TLV_NODEINFO*>(std::calloc(1, sizeof(TLV_NODEINFO)));
        if (!info)
            return nullptr;
        info->handle = object.handle();
        info->id = object.nodeId();
        const bool root = object.isRoot();
        info->fullName = textOrEmpty(!root && (mask & TLV_NODEINFO_FULLNAME), object.fullName());
        info->name = textOrEmpty(!root && (mask & TLV_NODEINFO_NAME), object.getLastName());
        info->index = root ? 0 : object.index();
        info->parentPath = textOrEmpty(mask & TLV_NODEINFO_PARENTPATH, object.getParentPath());
        info->selectEntries = textOrEmpty(mask & TLV_NODEINFO_SELECTENTRIES, object.selectText());
        info->unit = textOrEmpty(mask & TLV_NODEINFO_UNIT, object.unit());
        info->typeText = textOrEmpty(mask & TLV_NODEINFO_TYPETEXT, object.getTypeString());
        info->type = object.varType();
        info->min = object.minimum();
        info->max = object.maximum();
        info->flags = int32_t(object.flags());
        std::string value;
        if ((mask & TLV_NODEINFO_VALUE) && info->type != TLV_Kovlink::VAR_TYPE_SET &&
            info->type != TLV_Kovlink::VAR_TYPE_JOB) {
            value = object.getValueText();
            if (info->type == TLV_Kovlink::VAR_TYPE_REAL32 || info->type == TLV_Kovlink::VAR_TYPE_REAL64)
                TLV_Kovlink::Api::handleDecimalComma(value);
        }
        info->value = TLV_Kovlink::Api::duplicateText(value);
        if (!info->fullName || !info->name || !info->parentPath || !info->value || !info->selectEntries ||
            !info->unit || !info->typeText) {
            DestroyNodeInfo(info);
            return nullptr;
        }
        return info;
    });
}

TLV_NODEINFO* GetNodeInfo(HController ctrl, HNodeObject node)
{
    return GetNodeInfoExt(ctrl, node, TLV_NODEINFO_ALL);
}

void DestroyNodeInfo(TLV_NODEINFO* info)
{
    if (!info)
        return;
    std::free(info->fullName);
    std::free(info->name);
    std::free(info->parentPath);
    std::free(info->value);
    std::free(info->selectEntries);
    std::free(info->unit);
    std::free(info->typeText);
    std::free(info);
}

int GetEditorHint(HController ctrl, HNodeObject node, char* buffer)
{
    return guarded(-15, [&]() {
        auto controller = TLV_Kovlink::Api::findController(ctrl);
        if (!controller)
            return -15;
        if (!holdsVersionOneFeature(TLV_Kovlink::libraryFeatures(), "Attributes"))
            return -2;
        if (!holdsVersionOneFeature(controller->features(), "Attributes"))
            return -10;
        CNodeAccess access = accessNode(ctrl, node);
        if (access.result != 0)
            return int(access.result);
        if (!buffer)
            return -3;
        std::memset(buffer, 0, 128);
        const TLV_Kovlink::CAttributeType type = controller->attributeTypeByName("EditorHint");
        // Descriptions replace attributes under the value lock.
        std::lock_guard<std::recursive_mutex> guard(TLV_Kovlink::nodeValueLock());
        const auto* hint = dynamic_cast<const TLV_Kovlink::CStringAttribute*>(
            &access.node->attributes().findAttribute(type.id));
        if (hint)
            std::strncpy(buffer, hint->text().c_str(), 127);
        return 0;
    });
}

// ---------------------------------------------------------------------------
// Flags and permissions

int GetNodeFlags(HController ctrl, HNodeObject node, int* flags)
{
    return onNode(ctrl, node, [&](CNodeObject& object, CController&) { return writeOut(flags, int(object.flags())); });
}

int SetNodeFlags(HController ctrl, HNodeObject node, int setMask, int clearMask)
{
    return onNode(ctrl, node, [&](CNodeObject& object, CController& controller) {
        const uint32_t flags = (object.flags() | uint32_t(setMask)) & ~uint32_t(clearMask);
        return sendFlags(controller, object, flags);
    });
}

int IsUserdefined(HController ctrl, HNodeObject node, int* on)
{
    return flagBit(ctrl, node, TLV_Kovlink::NODE_FLAG_USER_DEFINED, on);
}

int IsWriteable(HController ctrl, HNodeObject node, int* on)
{
    return flagBit(ctrl, node, TLV_Kovlink::NODE_FLAG_WRITEABLE, on);
}

int IsControlledByDevice(HController ctrl, HNodeObject node, int* on)
{
    return flagBit(ctrl, node, TLV_Kovlink::NODE_FLAG_DEVICE_CONTROLLED, on);
}

int IsOwnedByDevice(HController ctrl, HNodeObject node, int* on)
{
    return flagBit(ctrl, node, TLV_Kovlink::NODE_FLAG_DEVICE_OWNED, on);
}

int IsProtected(HController ctrl, HNodeObject node, int* on)
{
    return flagBit(ctrl, node, TLV_Kovlink::NODE_FLAG_PROTECTED, on);
}

int IsModified(HController ctrl, HNodeObject node, int* on)
{
    return flagBit(ctrl, node, TLV_Kovlink::NODE_FLAG_MODIFIED, on);
}

int IsMirrored(HController ctrl, HNodeObject node, int* on)
{
    return flagBit(ctrl, node, TLV_Kovlink::NODE_FLAG_MIRRORED, on);
}

int IsForcePen(HController ctrl, HNodeObject node, int* on)
{
    return flagBit(ctrl, node, TLV_Kovlink::NODE_FLAG_FORCE_PEN, on);
}

int IsPenable(HController ctrl, HNodeObject node, int* on)
{
    return flagBit(ctrl, node, TLV_Kovlink::NODE_FLAG_PENABLE, on);
}

int IsQuicksaveable(HController ctrl, HNodeObject node, int* on)
{
    return flagBit(ctrl, node, TLV_Kovlink::NODE_FLAG_QUICK_SAVEABLE, on);
}

int IsConsumable(HController ctrl, HNodeObject node, int* on)
{
    return onNode(ctrl, node, [&](CNodeObject& object, CController&) {
        const bool consumable = object.varType() != TLV_Kovlink::VAR_TYPE_SET &&
                                (object.flags() & TLV_Kovlink::NODE_FLAG_CONSUMABLE);
        return writeOut(on, consumable ? 1 : 0);
    });
}

int SetControlledByDevice(HController ctrl, HNodeObject node, int on)
{
    return setFlagBit(ctrl, node, TLV_Kovlink::NODE_FLAG_DEVICE_CONTROLLED, on);
}

int SetMirrored(HController ctrl, HNodeObject node, int on)
{
    return setFlagBit(ctrl, node, TLV_Kovlink::NODE_FLAG_MIRRORED, on);
}

int SetForcePen(HController ctrl, HNodeObject node, int on)
{
    return setFlagBit(ctrl, node, TLV_Kovlink::NODE_FLAG_FORCE_PEN, on);
}

int SetQuicksaveable(HController ctrl, HNodeObject node, int on)
{
    return setFlagBit(ctrl, node, TLV_Kovlink::NODE_FLAG_QUICK_SAVEABLE, on);
}

int SetConsumable(HController ctrl, HNodeObject node, int on)
{
    return onNode(ctrl, node, [&](CNodeObject& object, CController& controller) {
        if (object.varType() == TLV_Kovlink::VAR_TYPE_SET)
            return int32_t(-18);
        const uint32_t bit = TLV_Kovlink::NODE_FLAG_CONSUMABLE;
        return sendFlags(controller, object, on ? (object.flags() | bit) : (object.flags() & ~bit));
    });
}

int ModifyAllowed(HController ctrl, HNodeObject node, int* allowed)
{
    return permission(ctrl, node, "modify", true, allowed);
}

int RenameAllowed(HController ctrl, HNodeObject node, int* allowed)
{
    return permission(ctrl, node, "rename", true, allowed);
}

int FlagsModifyAllowed(HController ctrl, HNodeObject node, int* allowed)
{
    return permission(ctrl, node, "flags", true, allowed);
}

int ExtendRangeAllowed(HController ctrl, HNodeObject node, int* allowed)
{
    return permission(ctrl, node, "extendrange", true, allowed);
}

int ModifyMinMaxAllowed(HController ctrl, HNodeObject node, int* allowed)
{
    return permission(ctrl, node, "modifyminmax", true, allowed);
}

int ModifyUnitAllowed(HController ctrl, HNodeObject node, int* allowed)
{
    return permission(ctrl, node, "modifyunit", true, allowed);
}

int DeleteAllowed(HController ctrl, HNodeObject node, int* allowed)
{
    return permission(ctrl, node, "delete", false, allowed);
}

int CreateAllowed(HController ctrl, HNodeObject node, int* allowed)
{
    return permission(ctrl, node, "create", false, allowed);
}

} // extern "C"

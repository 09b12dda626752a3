#include "TLV_Kovlink/notifications/NodeNotificationHandlers.h"

#include "TLV_Kovlink/codec/TagTypes.h"
#include "TLV_Kovlink/model/Controller.h"
#include "TLV_Kovlink/model/ControllerListenerManager.h"
#include "TLV_Kovlink/model/NodeObject.h"
#include "TLV_Kovlink/receive/RequestHandlerManager.h"
#include "TLV_Kovlink/sysmsg/MessageManager.h"
#include "TLV_Kovlink/sysmsg/SystemMessage.h"

#include <memory>
#include <string>

namespace TLV_Kovlink {

void CNodeCreatedHandler::handle()
{
    CController* controller = getController();
    CControllerListenerManager& listeners = controller->listenerManager();
    listeners.fireStartOfNodeCreated();
    controller->updateNodesFromTree(firstArgument(), controller->isVariableCacheEnabled(), true, nullptr, nullptr);
    listeners.fireEndOfNodeCreated();
}

void CNodeDeletedHandler::handle()
{
    CController* controller = getController();
    const TAGOBJECT* argument = firstArgument();
    if (!tagCast<TOBJ_NAME>(argument))
        return;
    CControllerListenerManager& listeners = controller->listenerManager();
    listeners.fireStartOfNodeDeleted();
    for (; argument; argument = argument->nextSibling()) {
        const auto* name = tagCast<TOBJ_NAME>(argument);
        if (!name)
            break;
        // The root is the cache itself, not a node the controller can delete.
        CNodeObject* node = controller->findNodeObjectByName(name->text());
        if (node && node != controller->cacheRoot())
            controller->deleteNodeObject(node);
    }
    listeners.fireEndOfNodeDeleted();
}

namespace {

// The fields of one "NodeModified" description.
struct CModifiedFields {
    const TOBJ_NAME* name = nullptr;
    const TOBJ_UINT32* flags = nullptr;
    const TAGOBJECT* value = nullptr;
    std::string unit;
    bool hasUnit = false;
    const TOBJ_REAL32* minimum = nullptr;
    const TOBJ_REAL32* maximum = nullptr;
    std::string select;
    bool hasSelect = false;
    const TOBJ_INT64* nodeId = nullptr;
};

bool readText(const TAGOBJECT* tag, std::string& text)
{
    if (const auto* name = tagCast<TOBJ_NAME>(tag))
        text = name->text();
    else if (const auto* string = tagCast<TOBJ_STRING>(tag))
        text = string->text();
    else
        return false;
    return true;
}

// Reads the fields the mask selects; the last tag read, or none when a field
// is missing or of the wrong type.
const TAGOBJECT* readModifiedFields(const TOBJ_UINT32* mask, CModifiedFields& fields)
{
    const TAGOBJECT* last = mask;
    for (uint32_t bit = 1; bit <= NODE_FIELD_INDEX; bit <<= 1) {
        if (!(mask->value & bit))
            continue;
        const TAGOBJECT* field = last->nextSibling();
        if (!field)
            return nullptr;
        bool ok = true;
        switch (bit) {
        case NODE_FIELD_NAME: ok = (fields.name = tagCast<TOBJ_NAME>(field)) != nullptr; break;
        case NODE_FIELD_FLAGS: ok = (fields.flags = tagCast<TOBJ_UINT32>(field)) != nullptr; break;
        case NODE_FIELD_VALUE: fields.value = field; break;
        case NODE_FIELD_UNIT: ok = fields.hasUnit = readText(field, fields.unit); break;
        case NODE_FIELD_MINIMUM: ok = (fields.minimum = tagCast<TOBJ_REAL32>(field)) != nullptr; break;
        case NODE_FIELD_MAXIMUM: ok = (fields.maximum = tagCast<TOBJ_REAL32>(field)) != nullptr; break;
        case NODE_FIELD_SELECT: ok = fields.hasSelect = readText(field, fields.select); break;
        case NODE_FIELD_NODE_ID: ok = (fields.nodeId = tagCast<TOBJ_INT64>(field)) != nullptr; break;
        default: break; // fields this handler skips
        }
        if (!ok)
            return nullptr;
        last = field;
    }
    return last;
}

void reportModifiedMessage(CController* controller, const char* name,
                           std::initializer_list<std::pair<const char*, std::string>> parameters)
{
    CSystemMessage message(name, controller->handle());
    for (const auto& parameter : parameters)
        message.addParameter(parameter.first, parameter.second);
    message.setCaller("CRequestHandlerManager::HandleNodeModified");
    message.setFacility("Firmware");
    CMessageManager::instance().addMessage(message);
}

} // namespace

void CNodeModifiedHandler::handle()
{
    CController* controller = getController();
    const TAGOBJECT* item = firstArgument();
    while (const auto* mask = tagCast<TOBJ_UINT32>(item)) {
        CModifiedFields fields;
        const TAGOBJECT* last = readModifiedFields(mask, fields);
        if (!last || !fields.nodeId || fields.nodeId->value == -1)
            return;
        const int64_t id = fields.nodeId->value;
        CNodeObject* node = controller->findNodeObjectById(id);
        if (!node) {
            reportModifiedMessage(controller, "CL_NODEMODIFIED_ON_NONEXIST_NODE",
                                  {{"NODEID", std::to_string(id)},
                                   {"FWNAME", fields.name ? fields.name->text() : std::string("Unknown")}});
        } else {
            const std::string path = node->getNodePath();
            if (fields.name && fields.name->text() != path) {
                if (!path.empty())
                    reportModifiedMessage(controller, "CL_WRONG_NODENAME",
                                          {{"NODEID", std::to_string(id)},
                                           {"CLNAME", path},
                                           {"FWNAME", fields.name->text()}});
                return;
            }
            if (fields.value)
                node->setValueFromTagObject(fields.value);
            if (fields.flags)
                node->setFlags(fields.flags->value);
            if (fields.minimum || fields.maximum)
                node->setRange(fields.minimum ? fields.minimum->value : node->minimum(),
                               fields.maximum ? fields.maximum->value : node->maximum());
            if (fields.hasUnit)
                node->setUnit(fields.unit);
            if (fields.hasSelect)
                node->setSelectText(fields.select);
            node->listenerManager().fireNodeModified();
        }
        item = last->nextSibling();
    }
}

void CNodeWillBeDeletedHandler::handle()
{
    CController* controller = getController();
    const auto* path = tagCast<TOBJ_STRING>(firstArgument());
    if (!path)
        return;
    CNodeObject* node = path->text() == "usr.job" ? controller->findNodeObjectByName("usr.job") : nullptr;
    if (!node) {
        controller->sendNak(requestId());
        return;
    }
    controller->listenerManager().fireNodeWillBeDeleted(node);
    controller->deleteNodeObject(node);
    controller->sendAck(requestId());
}

namespace {

// Takes a node with its subtree out of the maps, renames it, moves it below
// `newParent` (when given) and enters it again under its new names.
void rekeyNode(CController* controller, CNodeObject* node, const std::string& newPath, CNodeObject* newParent)
{
    node->removeSubtreeFromCache();
    controller->removeNodeObject(node, true);
    node->setName(newPath);
    if (newParent)
        node->setParent(newParent);
    controller->addNodeObject(node);
    node->addSubtreeToCache();
}

void reportRenamedSameName(CController* controller, const std::string& path)
{
    CSystemMessage message("CL_NODERENAMED_SAMENAME", controller->handle());
    message.addParameter("NODENAME", path);
    message.setCaller("CRequestHandlerManager::HandleNodeRenamed");
    message.setFacility("Firmware");
    CMessageManager::instance().addMessage(message);
}

} // namespace

void CNodeMovedHandler::handle()
{
    CController* controller = getController();
    const auto* oldPath = tagCast<TOBJ_NAME>(firstArgument());
    const auto* newPath = oldPath ? tagCast<TOBJ_NAME>(oldPath->nextSibling()) : nullptr;
    const auto* newIndexTag = newPath ? tagCast<TOBJ_UINT16>(newPath->nextSibling()) : nullptr;
    if (!newIndexTag)
        return;
    CNodeObject* node = controller->findNodeObjectByName(oldPath->text());
    if (!node)
        return;
    const int32_t oldIndex = node->index();
    const int32_t newIndex = int32_t(newIndexTag->value);
    CNodeObject* oldParent = node->parent();
    if (!oldParent)
        return;
    const size_t dot = newPath->text().rfind('.');
    if (dot == std::string::npos)
        return;
    CNodeObject* newParent = controller->findNodeObjectByName(newPath->text().substr(0, dot));
    if (!newParent)
        return;
    // A node cannot move below itself: its parent chain would become a ring.
    for (const CNodeObject* ancestor = newParent; ancestor; ancestor = ancestor->parent())
        if (ancestor == node)
            return;
    const bool renamed = newPath->text() != oldPath->text();
    if (newParent == oldParent) {
        for (CNodeObject* sibling : oldParent->children()) {
            if (sibling == node)
                continue;
            const int32_t index = sibling->index();
            if (oldIndex < newIndex && index > oldIndex && index <= newIndex)
                sibling->setIndex(index - 1);
            else if (oldIndex > newIndex && index >= newIndex && index <= oldIndex)
                sibling->setIndex(index + 1);
        }
        if (renamed)
            rekeyNode(controller, node, newPath->text(), nullptr);
    } else if (renamed) {
        rekeyNode(controller, node, newPath->text(), newParent);
    } else {
        node->setParent(newParent);
    }
    node->setIndex(newIndex);
    controller->listenerManager().fireNodeMoved(node, oldParent, newParent, oldIndex, newIndex);
    if (renamed)
        node->listenerManager().fireNameChanged();
}

void CNodeRenamedHandler::handle()
{
    CController* controller = getController();
    const auto* id = tagCast<TOBJ_INT64>(firstArgument());
    const auto* newName = id ? tagCast<TOBJ_NAME>(id->nextSibling()) : nullptr;
    if (!newName)
        return;
    // -1 is the id of every node whose id is not known yet, not of one node.
    CNodeObject* node = id->value == -1 ? nullptr : controller->findNodeObjectById(id->value);
    if (!node || node == controller->cacheRoot())
        return;
    if (newName->text() == node->getLastName()) {
        reportRenamedSameName(controller, node->getNodePath());
        return;
    }
    const std::string parentPath = node->getParentPath();
    rekeyNode(controller, node, parentPath.empty() ? newName->text() : parentPath + "." + newName->text(),
              nullptr);
    node->listenerManager().fireNameChanged();
}

void CNotificationCycleHandler::handle()
{
    if (const auto* cycle = tagCast<TOBJ_INT32>(firstArgument()))
        getController()->setNotificationCycle(cycle->value);
}

void CPlcStateHandler::handle()
{
    const auto* first = tagCast<TOBJ_UINT32>(firstArgument());
    const auto* second = first ? tagCast<TOBJ_UINT32>(first->nextSibling()) : nullptr;
    if (!second)
        return;
    getController()->listenerManager().announcePlcChanged(int32_t(second->value), int32_t(first->value));
}

void registerNodeNotificationHandlers(CRequestHandlerManager& manager, CController* controller)
{
    manager.registerHandler("NodeCreated", std::make_unique<CNodeCreatedHandler>(controller));
    manager.registerHandler("NodeDeleted", std::make_unique<CNodeDeletedHandler>(controller));
    manager.registerHandler("NodeModified", std::make_unique<CNodeModifiedHandler>(controller));
    manager.registerHandler("NodeWillBeDeleted", std::make_unique<CNodeWillBeDeletedHandler>(controller));
    manager.registerHandler("NodeMoved", std::make_unique<CNodeMovedHandler>(controller));
    manager.registerHandler("NodeRenamed", std::make_unique<CNodeRenamedHandler>(controller));
    manager.registerHandler("NotificationCycle", std::make_unique<CNotificationCycleHandler>(controller));
    manager.registerHandler("PLC_State", std::make_unique<CPlcStateHandler>(controller));
}

} // namespace TLV_Kovlink

#include "QorSim/NodeSetCommands.h"

#include "QorSim/NodeFields.h"
#include "QorSim/NodeTree.h"

#include <algorithm>
#include <vector>

using namespace TLV_Kovlink;

namespace QorSim {

namespace {

// A copy of a value tag, or none for a tag that carries no value.
std::unique_ptr<TAGOBJECT> copyValue(const TAGOBJECT* tag)
{
    if (const auto* v = tagCast<TOBJ_INT32>(tag))
        return std::make_unique<TOBJ_INT32>(v->value);
    if (const auto* v = tagCast<TOBJ_INT64>(tag))
        return std::make_unique<TOBJ_INT64>(v->value);
    if (const auto* v = tagCast<TOBJ_REAL32>(tag))
        return std::make_unique<TOBJ_REAL32>(v->value);
    if (const auto* v = tagCast<TOBJ_REAL64>(tag))
        return std::make_unique<TOBJ_REAL64>(v->value);
    if (const auto* v = tagCast<TOBJ_BOOLEAN>(tag))
        return std::make_unique<TOBJ_BOOLEAN>(v->value);
    if (const auto* v = tagCast<TOBJ_STRING>(tag))
        return std::make_unique<TOBJ_STRING>(v->text());
    if (const auto* v = tagCast<TOBJ_BIN>(tag)) {
        // Word for word, as values reach megabytes; an odd value's pad byte stays 0.
        const uint32_t count = v->wordCount();
        std::unique_ptr<uint16_t[]> data(new uint16_t[count ? count : 1]);
        if (count)
            std::copy(v->data(), v->data() + count, data.get());
        if (count && v->isOdd())
            data[count - 1] &= 0xFF00;
        return std::make_unique<TOBJ_BIN>(std::move(data), count, v->isOdd());
    }
    return nullptr;
}

// One node item of a set request: its fields by mask bit.
struct CNodeItem
{
    int64_t nodeId = -1;
    std::string path;
    const TAGOBJECT* flags = nullptr;
    const TAGOBJECT* value = nullptr;
    const TOBJ_STRING* unit = nullptr;
    const TOBJ_REAL32* minimum = nullptr;
    const TOBJ_REAL32* maximum = nullptr;
    uint32_t fields = 0;
};

} // namespace

void CNodeSetCommands::refuseNode(int64_t nodeId)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    m_refusedIds.insert(nodeId);
}

void CNodeSetCommands::refuseNodePath(const std::string& path)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    m_refusedPaths.insert(path);
}

void CNodeSetCommands::acceptAll()
{
    std::lock_guard<std::mutex> guard(m_mutex);
    m_refusedIds.clear();
    m_refusedPaths.clear();
}

void CNodeSetCommands::setEchoNodeModified(bool echo)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    m_echo = echo;
}

void CNodeSetCommands::setValueStore(std::shared_ptr<CNodeTree> tree)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    m_store = std::move(tree);
}

bool CNodeSetCommands::isRefused(int64_t nodeId, const std::string& path) const
{
    std::lock_guard<std::mutex> guard(m_mutex);
    return (nodeId != -1 && m_refusedIds.count(nodeId)) || (!path.empty() && m_refusedPaths.count(path));
}

CAnswer CNodeSetCommands::answer(const CCommandContext& context)
{
    // Split the arguments into items: each starts with its UINT32 mask and
    // has one tag per mask bit (the set requests send no attribute groups).
    std::vector<CNodeItem> items;
    bool malformed = false;
    const TAGOBJECT* tag = context.argument(0);
    while (tag && !malformed) {
        const auto* mask = tagCast<TOBJ_UINT32>(tag);
        if (!mask) {
            malformed = true;
            break;
        }
        CNodeItem item;
        tag = tag->nextSibling();
        for (uint32_t bit = 1; bit & 0xFFFF; bit <<= 1) {
            if (!(mask->value & bit))
                continue;
            if (!tag) {
                malformed = true;
                break;
            }
            if (bit == FIELD_NAME) {
                if (const auto* name = tagCast<TOBJ_NAME>(tag))
                    item.path = name->text();
            } else if (bit == FIELD_FLAGS) {
                item.flags = tag;
            } else if (bit == FIELD_VALUE) {
                item.value = tag;
            } else if (bit == FIELD_UNIT) {
                item.unit = tagCast<TOBJ_STRING>(tag);
            } else if (bit == FIELD_MINIMUM) {
                item.minimum = tagCast<TOBJ_REAL32>(tag);
            } else if (bit == FIELD_MAXIMUM) {
                item.maximum = tagCast<TOBJ_REAL32>(tag);
            } else if (bit == FIELD_NODE_ID) {
                if (const auto* id = tagCast<TOBJ_INT64>(tag))
                    item.nodeId = id->value;
            }
            item.fields |= bit;
            tag = tag->nextSibling();
        }
        items.push_back(item);
    }
    if (malformed || items.empty())
        return CAnswer::nak(context.requestId());

    bool echo = false;
    std::shared_ptr<CNodeTree> store;
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        echo = m_echo;
        store = m_store;
    }
    CAnswer answer;
    TOBJ_RESPONSE& response = answer.addPiece(context.requestId());
    auto notification = CSimulator::makeRequest("NodeModified");
    bool notify = false;
    std::vector<bool> accepted;
    for (const CNodeItem& item : items) {
        accepted.push_back(!isRefused(item.nodeId, item.path) && isPermitted(store, item.nodeId, item.fields));
        if (!accepted.back()) {
            response.addChild<TOBJ_NAK>();
            continue;
        }
        response.addChild<TOBJ_ACK>();
        const auto* flags = tagCast<TOBJ_UINT32>(item.flags);
        const std::string path = store && item.nodeId != -1 ? store->pathOf(item.nodeId) : std::string();
        if (!path.empty()) {
            if (const auto* bin = tagCast<TOBJ_BIN>(item.value))
                store->setValue(path, CSimValue::bin(bin->bytes()));
            else if (const auto* text = tagCast<TOBJ_STRING>(item.value))
                store->setValue(path, CSimValue::string(text->text()));
            else if (const auto* int32 = tagCast<TOBJ_INT32>(item.value))
                store->setValue(path, CSimValue::int32(int32->value));
            else if (const auto* int64 = tagCast<TOBJ_INT64>(item.value))
                store->setValue(path, CSimValue::int64(int64->value));
            else if (const auto* real32 = tagCast<TOBJ_REAL32>(item.value))
                store->setValue(path, CSimValue::real32(real32->value));
            else if (const auto* real64 = tagCast<TOBJ_REAL64>(item.value))
                store->setValue(path, CSimValue::real64(real64->value));
            else if (const auto* boolean = tagCast<TOBJ_BOOLEAN>(item.value))
                store->setValue(path, CSimValue::boolean(boolean->value));
            if (flags)
                store->setFlags(path, flags->value);
            if (item.unit)
                store->setUnit(path, item.unit->text());
            if (item.minimum && item.maximum)
                store->setRange(path, item.minimum->value, item.maximum->value);
        }
        // The library finds a notified node by its id only.
        if (!echo || item.nodeId == -1)
            continue;
        std::unique_ptr<TAGOBJECT> value = copyValue(item.value);
        uint32_t mask = FIELD_NODE_ID;
        if (flags)
            mask |= FIELD_FLAGS;
        if (value)
            mask |= FIELD_VALUE;
        if (item.unit)
            mask |= FIELD_UNIT;
        if (item.minimum)
            mask |= FIELD_MINIMUM;
        if (item.maximum)
            mask |= FIELD_MAXIMUM;
        notification->addChild<TOBJ_UINT32>(mask);
        if (flags)
            notification->addChild<TOBJ_UINT32>(flags->value);
        if (value)
            notification->addChild(std::move(value));
        // Notifications name the unit as a NAME, the write sends a STRING.
        if (item.unit)
            notification->addChild<TOBJ_NAME>(item.unit->text());
        if (item.minimum)
            notification->addChild<TOBJ_REAL32>(item.minimum->value);
        if (item.maximum)
            notification->addChild<TOBJ_REAL32>(item.maximum->value);
        notification->addChild<TOBJ_INT64>(item.nodeId);
        notify = true;
    }
    // Like the controller, notify subscribers while the write is processed:
    // the notification reaches the client before the answer.
    if (notify)
        context.simulator.sendRequest(*notification);
    WriteObserver observer;
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        observer = m_observer;
    }
    if (observer)
        for (size_t i = 0; i < items.size(); ++i)
            if (accepted[i])
                observer(items[i].nodeId, items[i].value);
    return answer;
}

void CNodeSetCommands::setPermissions(std::vector<std::pair<std::string, std::vector<int32_t>>> permissions)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    m_permissions = std::move(permissions);
}

bool CNodeSetCommands::isPermitted(const std::shared_ptr<CNodeTree>& store, int64_t nodeId, uint32_t fields) const
{
    std::vector<std::pair<std::string, std::vector<int32_t>>> permissions;
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        permissions = m_permissions;
    }
    uint32_t flags = 0;
    if (permissions.empty() || !store || !store->nodeFlags(store->pathOf(nodeId), flags))
        return true;
    const std::pair<uint32_t, const char*> operations[] = {{FIELD_VALUE, "modify"},
                                                           {FIELD_FLAGS, "flags"},
                                                           {FIELD_MINIMUM | FIELD_MAXIMUM, "modifyminmax"},
                                                           {FIELD_UNIT, "modifyunit"}};
    for (const auto& [field, operation] : operations) {
        if (!(fields & field))
            continue;
        for (const auto& [name, rule] : permissions) {
            if (name != operation || rule.empty())
                continue;
            const auto masked = int32_t(flags & uint32_t(rule[0]));
            if (std::find(rule.begin() + 1, rule.end(), masked) == rule.end())
                return false;
        }
    }
    return true;
}

void CNodeSetCommands::setWriteObserver(WriteObserver observer)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    m_observer = std::move(observer);
}

CNodeSetCommands::WriteObserver CNodeSetCommands::writeObserver() const
{
    std::lock_guard<std::mutex> guard(m_mutex);
    return m_observer;
}

std::shared_ptr<CNodeSetCommands> installNodeSetCommands(CSimulator& simulator)
{
    auto commands = std::make_shared<CNodeSetCommands>();
    for (const char* command : {"ND_Set", "ND_Set_Sync"})
        simulator.setCommandHandler(command, [commands](const CCommandContext& context) {
            return commands->answer(context);
        });
    return commands;
}

} // namespace QorSim

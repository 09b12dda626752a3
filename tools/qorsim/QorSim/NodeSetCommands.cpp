#include "QorSim/NodeSetCommands.h"

#include "QorSim/NodeTree.h"

#include <vector>

using namespace TLV_Kovlink;

namespace QorSim {

namespace {

constexpr uint32_t FIELD_NAME = 0x1;
constexpr uint32_t FIELD_FLAGS = 0x4;
constexpr uint32_t FIELD_VALUE = 0x8;
constexpr uint32_t FIELD_NODE_ID = 0x2000;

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
        const std::vector<uint8_t> bytes = v->bytes();
        return TOBJ_BIN::fromBytes(bytes.data(), bytes.size());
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
            } else if (bit == FIELD_NODE_ID) {
                if (const auto* id = tagCast<TOBJ_INT64>(tag))
                    item.nodeId = id->value;
            }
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
    for (const CNodeItem& item : items) {
        if (isRefused(item.nodeId, item.path)) {
            response.addChild<TOBJ_NAK>();
            continue;
        }
        response.addChild<TOBJ_ACK>();
        if (store && item.nodeId != -1) {
            const std::string path = store->pathOf(item.nodeId);
            if (const auto* bin = tagCast<TOBJ_BIN>(item.value); bin && !path.empty())
                store->setValue(path, CSimValue::bin(bin->bytes()));
            else if (const auto* text = tagCast<TOBJ_STRING>(item.value); text && !path.empty())
                store->setValue(path, CSimValue::string(text->text()));
        }
        // The library finds a notified node by its id only.
        if (!echo || item.nodeId == -1)
            continue;
        std::unique_ptr<TAGOBJECT> value = copyValue(item.value);
        const auto* flags = tagCast<TOBJ_UINT32>(item.flags);
        uint32_t mask = FIELD_NODE_ID;
        if (flags)
            mask |= FIELD_FLAGS;
        if (value)
            mask |= FIELD_VALUE;
        notification->addChild<TOBJ_UINT32>(mask);
        if (flags)
            notification->addChild<TOBJ_UINT32>(flags->value);
        if (value)
            notification->addChild(std::move(value));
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
        for (const CNodeItem& item : items)
            if (!isRefused(item.nodeId, item.path))
                observer(item.nodeId, item.value);
    return answer;
}

void CNodeSetCommands::setWriteObserver(WriteObserver observer)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    m_observer = std::move(observer);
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

/*
 * Wraps the node-set commands: they carry out and answer a request first, then the same request is
 * read again for BOOLEAN writes. Each write to a device's ".active" node runs the activation
 * script, which steps through the states in the tree and notifies each one.
 */
#include "QorSim/DeviceCommands.h"

#include "QorSim/NodeFields.h"
#include "QorSim/NodeSetCommands.h"
#include "QorSim/NodeTree.h"
#include "TLV_Kovlink/codec/TagTypes.h"

#include <vector>

namespace QorSim {

using namespace TLV_Kovlink;

namespace {

struct CWrittenBool
{
    std::string path;
    int64_t nodeId = -1;
    bool value = false;
};

// The BOOLEAN values of a set request's items (each a UINT32 mask, then one
// tag per mask bit).
std::vector<CWrittenBool> writtenBools(const CCommandContext& context)
{
    std::vector<CWrittenBool> writes;
    const TAGOBJECT* tag = context.argument(0);
    while (const auto* mask = tagCast<TOBJ_UINT32>(tag)) {
        CWrittenBool item;
        bool isBool = false;
        tag = tag->nextSibling();
        // Tags follow in the order of the mask bits, lowest first, and only the low 16 bits are
        // looked at; the loop ends when the bit reaches 0x10000.
        for (uint32_t bit = 1; bit & 0xFFFF; bit <<= 1) {
            if (!(mask->value & bit))
                continue;
            // The request ended within an item: that item is dropped and the complete ones before
            // it are kept.
            if (!tag)
                return writes;
            if (bit == FIELD_NAME) {
                if (const auto* name = tagCast<TOBJ_NAME>(tag))
                    item.path = name->text();
            } else if (bit == FIELD_VALUE) {
                if (const auto* value = tagCast<TOBJ_BOOLEAN>(tag)) {
                    isBool = true;
                    item.value = value->value;
                }
            } else if (bit == FIELD_NODE_ID) {
                if (const auto* id = tagCast<TOBJ_INT64>(tag))
                    item.nodeId = id->value;
            }
            // Moves on for every set bit, whether its tag was used or not; otherwise the following
            // fields and the next mask would be read from the wrong tags.
            tag = tag->nextSibling();
        }
        if (isBool)
            writes.push_back(item);
    }
    return writes;
}

} // namespace

void CDeviceCommands::setState(const std::string& path, const std::string& state)
{
    m_nodes->tree().setValue(path, CSimValue::string(state));
    m_nodes->notifyModified(path);
}

// Runs through without waiting, so the intermediate state is seen through its notification rather
// than by polling.
void CDeviceCommands::runActivationScript(const std::string& devicePath, bool activate)
{
    const std::string statePath = devicePath + ".states.activation.currentState";
    setState(statePath, activate ? "activating" : "deactivating");
    setState(statePath, activate ? "active" : "inactive");
    m_nodes->tree().setValue(devicePath + ".active", CSimValue::boolean(activate));
    m_nodes->notifyModified(devicePath + ".active");
}

CAnswer CDeviceCommands::answer(const CCommandContext& context)
{
    CAnswer answer = m_writes->answer(context);
    for (const CWrittenBool& write : writtenBools(context)) {
        // A name in the item wins; the id is looked up only without one.
        const std::string path = write.path.empty() ? m_nodes->tree().pathOf(write.nodeId) : write.path;
        // "drv.<driver>.<device>.active"
        if (path.compare(0, 4, "drv.") != 0 || !pathEndsWith(path, ".active"))
            continue;
        // "drv.FiberLaser.Laser1.active" becomes "drv.FiberLaser.Laser1". A device without an
        // activation state gets just the plain write.
        const std::string devicePath = path.substr(0, path.size() - std::string(".active").size());
        if (m_nodes->tree().exists(devicePath + ".states.activation.currentState"))
            runActivationScript(devicePath, write.value);
    }
    return answer;
}

std::shared_ptr<CDeviceCommands> installDeviceCommands(CSimulator& simulator, std::shared_ptr<CNodeTreeCommands> nodes,
                                                       std::shared_ptr<CNodeSetCommands> writes)
{
    auto commands = std::make_shared<CDeviceCommands>(std::move(nodes), std::move(writes));
    // Both handlers hold the shared pointer, so the object lives as long as either is installed,
    // even if the caller drops the result.
    for (const char* command : {"ND_Set", "ND_Set_Sync"})
        simulator.setCommandHandler(command, [commands](const CCommandContext& context) {
            return commands->answer(context);
        });
    return commands;
}

} // namespace QorSim

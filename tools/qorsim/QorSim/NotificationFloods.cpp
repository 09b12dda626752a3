#include "QorSim/NotificationFloods.h"

#include "QorSim/NodeTree.h"
#include "QorSim/Simulator.h"

namespace QorSim {

using namespace TLV_Kovlink;

std::vector<std::string> floodCreateDelete(CNodeTreeCommands& nodes, const std::string& parent,
                                           const std::string& prefix, int count, const std::atomic<bool>* stop)
{
    std::vector<std::string> sent;
    for (int n = 0; sent.size() < size_t(count); ++n) {
        if (stop && stop->load())
            break;
        const std::string path = parent + "." + prefix + std::to_string(n);
        nodes.tree().add(parent, prefix + std::to_string(n), "VAR:INT32", CSimValue::int32(n));
        if (!nodes.notifyCreated({path}))
            break;
        sent.push_back("+" + path);
        if (sent.size() == size_t(count) || (stop && stop->load()))
            break;
        if (!nodes.notifyDeleted({path}))
            break;
        sent.push_back("-" + path);
    }
    return sent;
}

int floodModified(CNodeTreeCommands& nodes, const std::string& path, int count, const std::atomic<bool>* stop)
{
    int sent = 0;
    for (; sent < count; ++sent) {
        if (stop && stop->load())
            break;
        const TOBJ_INT32 value(sent);
        if (!nodes.notifyModified(path, &value))
            break;
    }
    return sent;
}

uint32_t sendSystemMessage(CSimulator& simulator, const std::string& name)
{
    auto request = CSimulator::makeRequest("SysMsg");
    request->addChild<TOBJ_NAME>(name);
    request->addChild<TOBJ_INT16>(0);
    request->addChild<TOBJ_INT16>(0);
    return simulator.sendRequest(*request);
}

} // namespace QorSim

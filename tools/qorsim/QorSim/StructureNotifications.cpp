#include "QorSim/StructureNotifications.h"

#include "QorSim/NodeTree.h"
#include "QorSim/Simulator.h"

#include <algorithm>

namespace QorSim {

using namespace TLV_Kovlink;

namespace {

std::string parentPath(const std::string& path)
{
    const size_t dot = path.rfind('.');
    return dot == std::string::npos ? std::string() : path.substr(0, dot);
}

} // namespace

std::string createdName(const CAnswer& answer)
{
    const TAGOBJECT* given = answer.isEmpty() ? nullptr : answer.pieces.front()->firstChild();
    const auto* name = tagCast<TOBJ_NAME>(given);
    return name ? name->text() : std::string();
}

void installStructureNotifications(CSimulator& simulator, std::shared_ptr<CNodeTreeCommands> nodes)
{
    simulator.setCommandHandler("ND_New", [nodes](const CCommandContext& c) {
        CAnswer answer = nodes->answerNew(c);
        const auto* path = tagCast<TOBJ_NAME>(c.argument(0));
        const std::string name = createdName(answer);
        if (!name.empty()) {
            const std::string parent = parentPath(path->text());
            nodes->notifyCreated({parent.empty() ? name : parent + "." + name});
        }
        return answer;
    });
    simulator.setCommandHandler("ND_Del", [nodes](const CCommandContext& c) {
        const auto* path = tagCast<TOBJ_NAME>(c.argument(0));
        if (!path || !nodes->tree().exists(path->text()))
            return CAnswer::nak(c.requestId());
        nodes->notifyWillBeDeleted(path->text());
        nodes->notifyDeleted({path->text()});
        return CAnswer::ack(c.requestId());
    });
    simulator.setCommandHandler("ND_Rename", [nodes](const CCommandContext& c) {
        const auto* id = tagCast<TOBJ_INT64>(c.argument(0));
        const auto* name = tagCast<TOBJ_NAME>(c.argument(1));
        if (!id || !name || nodes->tree().pathOf(id->value).empty())
            return CAnswer::nak(c.requestId());
        nodes->notifyRenamed(id->value, name->text());
        return CAnswer::ack(c.requestId());
    });
    simulator.setCommandHandler("JobMoveSubtree", [nodes](const CCommandContext& c) {
        const auto* path = tagCast<TOBJ_NAME>(c.argument(0));
        const auto* parent = tagCast<TOBJ_NAME>(c.argument(1));
        const auto* position = tagCast<TOBJ_INT32>(c.argument(2));
        if (!path || !parent || !position || !nodes->tree().exists(path->text())
            || !nodes->tree().exists(parent->text()))
            return CAnswer::nak(c.requestId());
        const std::string name = path->text().substr(path->text().rfind('.') + 1);
        const size_t last = nodes->tree().childNames(parent->text()).size();
        const size_t index = position->value < 0 ? last : std::min(size_t(position->value), last);
        nodes->notifyMoved(path->text(), parent->text() + "." + name, uint16_t(index));
        return CAnswer::ack(c.requestId());
    });
}

} // namespace QorSim

#include "QorSim/NodeAttributeCommands.h"

#include "QorSim/NodeFields.h"

namespace QorSim {

using namespace TLV_Kovlink;

void CNodeAttributeCommands::setStringAttribute(const std::string& path, uint16_t id, const std::string& text,
                                                bool internal)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    (internal ? m_internalAttributes : m_attributes)[path].emplace_back(id, text);
}

void CNodeAttributeCommands::appendAttributes(const std::string& path, uint32_t field, TAGOBJECT& out,
                                              TOBJ_UINT32& mask)
{
    Attributes attributes;
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        const auto& map = field == FIELD_ATTRIBUTES ? m_attributes : m_internalAttributes;
        const auto found = map.find(path);
        if (found != map.end())
            attributes = found->second;
    }
    mask.value |= field;
    out.addChild<TOBJ_UINT16>(uint16_t(attributes.size()));
    for (const auto& attribute : attributes) {
        out.addChild<TOBJ_UINT16>(attribute.first);
        out.addChild<TOBJ_STRING>(attribute.second);
    }
}

void CNodeAttributeCommands::describeChildren(const std::string& path, uint32_t mask, int depth, TAGOBJECT& out)
{
    if (depth <= 0)
        return;
    for (const std::string& name : m_nodes->tree().childNames(path)) {
        const std::string child = path + "." + name;
        TAGOBJECT* before = out.firstChild();
        while (before && before->nextSibling())
            before = before->nextSibling();
        if (!m_nodes->tree().describe(child, mask & 0xFFFF, out))
            continue;
        // The description begins with its field mask.
        auto* sent = tagCast<TOBJ_UINT32>(before ? before->nextSibling() : out.firstChild());
        if (sent) {
            if (mask & FIELD_ATTRIBUTES)
                appendAttributes(child, FIELD_ATTRIBUTES, out, *sent);
            if (mask & FIELD_INTERNAL_ATTRIBUTES)
                appendAttributes(child, FIELD_INTERNAL_ATTRIBUTES, out, *sent);
        }
        describeChildren(child, mask, depth - 1, out);
    }
}

CAnswer CNodeAttributeCommands::answerGetSubtrees(const CCommandContext& context)
{
    const auto* name = tagCast<TOBJ_NAME>(context.argument(0));
    const auto* mask = tagCast<TOBJ_UINT32>(context.argument(1));
    const auto* depth = tagCast<TOBJ_UINT16>(context.argument(2));
    if (!name || !mask || !depth || !m_nodes->tree().exists(name->text()))
        return CAnswer::nak(context.requestId());
    if (!(mask->value & (FIELD_ATTRIBUTES | FIELD_INTERNAL_ATTRIBUTES)))
        return m_nodes->answerGetSubtrees(context);
    CAnswer answer;
    auto& piece = answer.addPiece(context.requestId());
    describeChildren(name->text(), mask->value, depth->value, piece);
    return answer;
}

std::shared_ptr<CNodeAttributeCommands> installNodeAttributeCommands(CSimulator& simulator,
                                                                     std::shared_ptr<CNodeTreeCommands> nodes)
{
    auto commands = std::make_shared<CNodeAttributeCommands>(std::move(nodes));
    CNodeAttributeCommands* self = commands.get();
    simulator.setCommandHandler("ND_GetSubtrees",
                                [commands, self](const CCommandContext& c) { return self->answerGetSubtrees(c); });
    return commands;
}

} // namespace QorSim

/*
 * Answers "JobSelect" by keeping the selected job's path in one tree variable. The current value
 * is read from the tree on each request, so the handler holds no selection of its own.
 */
#include "QorSim/JobSelection.h"

#include "QorSim/JobCommands.h"
#include "QorSim/NodeTree.h"
#include "QorSim/Simulator.h"

namespace QorSim {

using namespace TLV_Kovlink;

namespace {
const char* const g_SelectedNode = "stat.job.SelectedNode";
} // namespace

CJobSelection::CJobSelection(CSimulator& simulator, std::shared_ptr<CNodeTreeCommands> nodes,
                             std::shared_ptr<CJobState> state)
{
    // Copies of the shared pointers are captured, so later changes to the refusal or the observer
    // reach the handler.
    const auto answer = [nodes, state, refused = m_refused, observer = m_observer](const CCommandContext& context) {
        if (state)
            state->recordCommand(context.frame.command);
        const auto* select = tagCast<TOBJ_BOOLEAN>(context.argument(0));
        const auto* path = tagCast<TOBJ_NAME>(context.argument(1));
        if (*refused || !select || !path)
            return CAnswer::nak(context.requestId());
        std::string typeText;
        CSimValue current;
        if (!nodes->tree().nodeInfo(g_SelectedNode, typeText, current))
            return CAnswer::nak(context.requestId());
        std::string selected = current.text;
        // With "usr.job.A" selected, deselecting "usr.job.S" changes nothing and is still
        // acknowledged.
        if (select->value)
            selected = path->text();
        else if (path->text() == current.text)
            selected.clear();
        // Selecting the same job again gives an ACK without an announcement or observer call.
        if (selected != current.text) {
            nodes->tree().setValue(g_SelectedNode, CSimValue::string(selected));
            nodes->notifyModified(g_SelectedNode);
            if (*observer)
                (*observer)(selected);
        }
        return CAnswer::ack(context.requestId());
    };
    simulator.setCommandHandler("JobSelect", answer);
}

} // namespace QorSim

#include "QorSim/JobClearing.h"

#include "QorSim/JobCommands.h"
#include "QorSim/NodeTree.h"
#include "QorSim/Simulator.h"

#include <string>
#include <vector>

namespace QorSim {

void installJobClearing(CSimulator& simulator, std::shared_ptr<CNodeTreeCommands> nodes,
                        std::shared_ptr<CJobState> state)
{
    for (const char* command : {"JobBeginModification", "JobEndModification"})
        simulator.setCommandHandler(command, [state](const CCommandContext& context) {
            if (state)
                state->recordCommand(context.frame.command);
            return CAnswer::ack(context.requestId());
        });
    simulator.setCommandHandler("JobClearAll", [nodes, state](const CCommandContext& context) {
        if (state)
            state->recordCommand(context.frame.command);
        std::vector<std::string> jobs;
        for (const std::string& name : nodes->tree().childNames("usr.job"))
            jobs.push_back("usr.job." + name);
        if (!jobs.empty())
            nodes->notifyDeleted(jobs);
        const char* selectedNode = "stat.job.SelectedNode";
        std::string typeText;
        CSimValue selected;
        if (nodes->tree().nodeInfo(selectedNode, typeText, selected) && !selected.text.empty() &&
            !nodes->tree().exists(selected.text)) {
            nodes->tree().setValue(selectedNode, CSimValue::string(""));
            nodes->notifyModified(selectedNode);
        }
        return CAnswer::ack(context.requestId());
    });
}

} // namespace QorSim

#include "Veltrano3/scene/JobSceneManager.h"

#include "TLV_CAL/controllers/AbstractSystemController.h"
#include "TLV_CAL/nodes/AbstractNode.h"

bool CJobSceneManager::isDisplayableJobNode(TLV_CAL::CAbstractNode* node)
{
    if (!node)
        return true;
    TLV_CAL::CAbstractSystemController* owner = node->getOwner();
    TLV_CAL::CAbstractNode* jobs = owner ? owner->getSubNode_UsrJob() : nullptr;
    return jobs && node->isDescendantOf(jobs);
}

#include "TLV_CAL/signalstreams/TssDataManager.h"

#include "TLV_CAL/controllers/AbstractSystemController.h"

namespace TLV_CAL {

CTssDataManager::CTssDataManager(CAbstractSystemController* controller)
    : QObject(controller)
    , m_controller(controller)
{
}

CTssDataManager::~CTssDataManager() = default;

void CTssDataManager::abortDataForAllChannels()
{
    // No channels are registered with the manager yet.
}

} // namespace TLV_CAL

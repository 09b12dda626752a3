#pragma once

#include "support/ControllerFixture.h"

#include "TLV_CAL/controllers/AbstractSystemController.h"
#include "TLV_CAL/controllers/SystemControllerList.h"
#include "Veltrano3/shell/VeltranoLifetimeManager.h"

// The simulated controller added to the program's list, connected, its tree
// complete; null otherwise.
inline TLV_CAL::CAbstractSystemController* connectedController(const TLV_CAL_Tests::CSimulatedController& sim)
{
    TLV_CAL::CSystemControllerList* list = CVeltranoLifetimeManager::getSystemControllerList();
    list->add(sim.identifier());
    TLV_CAL::CAbstractSystemController* controller = list->last();
    return TLV_CAL_Tests::connectWithTree(controller) ? controller : nullptr;
}

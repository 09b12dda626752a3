#pragma once

#include "Veltrano3/maintenance/MaintenanceTiming.h"

// The ways in which the two maintenance widgets run the same operations
// differently; each operation is written once and asks its widget's row.
struct CMaintenanceVariant
{
    enum Widget
    {
        ControllerRootNode,
        WebServices
    };

    Widget widget = ControllerRootNode;

    bool isWebServices() const { return widget == WebServices; }
    CMaintenanceTiming::milliseconds infoRefreshInterval(const CMaintenanceTiming& timing) const
    {
        return isWebServices() ? timing.webServicesInfoRefreshInterval : timing.infoRefreshInterval;
    }
    int rebootAttempts(const CMaintenanceTiming& timing) const
    {
        return isWebServices() ? timing.webServicesRebootAttempts : timing.rebootAttempts;
    }
};

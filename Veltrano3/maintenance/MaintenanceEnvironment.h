#pragma once

#include "Veltrano3/maintenance/MaintenanceTiming.h"

#include <QPointer>
#include <QString>

namespace TLV_Common {
class CApplicationOptions;
}

// What a maintenance widget takes from the program: the option set (log-in
// options and the remembered folder), the log and configuration folders and
// whether the program runs with "support". Tests give their own.
struct CMaintenanceEnvironment
{
    QPointer<TLV_Common::CApplicationOptions> options;
    QString logFolder;
    QString configurationFolder;
    bool support = false;
    CMaintenanceTiming timing;

    // The running program's.
    static CMaintenanceEnvironment fromProgram();

    QString knownHostsFile() const;
};

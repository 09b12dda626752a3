#pragma once

#include "Veltrano3/maintenance/MaintenanceTiming.h"
#include "Veltrano3/shell/VeltranoEnvironment.h"

#include <QPointer>
#include <QString>

namespace TLV_Common {
class CApplicationOptions;
}

// What a maintenance widget takes from the program: the option set (log-in
// options and the remembered folder), the log and configuration folders, the
// data folders (the jobs folder its job dialogs offer) and whether the
// program runs with "support". Tests give their own.
struct CMaintenanceEnvironment
{
    QPointer<TLV_Common::CApplicationOptions> options;
    QString logFolder;
    QString configurationFolder;
    QPointer<CVeltranoEnvironment> folders;
    bool support = false;
    CMaintenanceTiming timing;

    // The running program's.
    static CMaintenanceEnvironment fromProgram();

    QString knownHostsFile() const;
    // The rescue system's host keys, which may differ from the normal
    // system's: kept apart so that neither replaces the other.
    QString rescueKnownHostsFile() const;
    // The folder the job dialogs start in, with a separator at the end; empty
    // without data folders.
    QString jobsFolder() const;
};

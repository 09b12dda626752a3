#pragma once

#include "Veltrano3/shell/CommandLineOptions.h"
#include "Veltrano3/shell/VeltranoLifetimeManager.h"

#include <QCommandLineParser>

// Whether the program was started with the support option; false before the
// command line is parsed.
inline bool isSupportMode()
{
    CCommandLineOptions* options = CVeltranoLifetimeManager::getCommandLineOptions();
    return options && options->isParsed()
           && CVeltranoLifetimeManager::getCommandLineParser()->isSet(options->getSupportOption());
}

#include "Veltrano3/maintenance/MaintenanceEnvironment.h"

#include "TLV_Common/options/ApplicationOptions.h"
#include "Veltrano3/shell/CommandLineOptions.h"
#include "Veltrano3/shell/VeltranoEnvironment.h"
#include "Veltrano3/shell/VeltranoLifetimeManager.h"
#include "Veltrano3/shell/VeltranoOptions.h"

#include <QCommandLineParser>
#include <QDir>

CMaintenanceEnvironment CMaintenanceEnvironment::fromProgram()
{
    CMaintenanceEnvironment environment;
    environment.options = CVeltranoLifetimeManager::getOptions();
    if (CVeltranoEnvironment* program = CVeltranoLifetimeManager::getEnvironment()) {
        environment.logFolder = program->logPath();
        environment.configurationFolder = program->configPath();
        environment.folders = program;
    }
    CCommandLineOptions* commandLine = CVeltranoLifetimeManager::getCommandLineOptions();
    if (commandLine && commandLine->isParsed())
        environment.support = CVeltranoLifetimeManager::getCommandLineParser()->isSet(commandLine->getSupportOption());
    return environment;
}

QString CMaintenanceEnvironment::knownHostsFile() const
{
    if (configurationFolder.isEmpty())
        return QString();
    return QDir(configurationFolder).filePath(QStringLiteral("controllerservices_known_hosts"));
}

QString CMaintenanceEnvironment::rescueKnownHostsFile() const
{
    if (configurationFolder.isEmpty())
        return QString();
    return QDir(configurationFolder).filePath(QStringLiteral("controllerservices_rescue_known_hosts"));
}

QString CMaintenanceEnvironment::jobsFolder() const
{
    return folders ? folders->getJobsPath() : QString();
}

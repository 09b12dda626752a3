#pragma once

#include "Veltrano3/shell/VersionInfo.h"

#include <QCoreApplication>
#include <QTemporaryDir>

// The benchmarks run the program's start-up in a home folder of their own, as
// the program names itself, so no user setting is read or written.
inline void prepareProgramEnvironment(const QTemporaryDir& home, const char* platform)
{
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toLocal8Bit());
    qputenv("XDG_DATA_HOME", (home.path() + "/data").toLocal8Bit());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", platform);
}

// After the application object exists: the names the program's settings use.
inline void nameProgram()
{
    const CVersionInfo versionInfo;
    QCoreApplication::setOrganizationName(versionInfo.getValue(CVersionInfo::tr("Company name")));
    QCoreApplication::setApplicationName(QStringLiteral("Veltrano"));
    QCoreApplication::setApplicationVersion(versionInfo.getFileVersion());
}

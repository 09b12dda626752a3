#pragma once

#include "support/StartupScenario.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

// A home for one start-up scenario whose plug-in folders (the option
// "Plugins" "Path") hold copies of the test plug-ins and of other files.
class PluginHome
{
public:
    // A new plug-in folder, appended to the option.
    QString addFolder()
    {
        const QString folder = m_Home.filePath(QStringLiteral("plugins%1").arg(m_Folders.size()));
        QDir().mkpath(folder);
        m_Folders.append(folder);
        return folder;
    }
    // A test plug-in of plugins/fixtures by its target name.
    static QString fixture(const char* name)
    {
        return QStringLiteral(VELTRANO_TEST_PLUGINS "/lib%1.so").arg(QLatin1String(name));
    }
    static bool copy(const QString& source, const QString& folder, const QString& as = QString())
    {
        return QFile::copy(source, folder + QLatin1Char('/') + (as.isEmpty() ? QFileInfo(source).fileName() : as));
    }
    // Further options for the scenario's Veltrano.ini.
    void setOption(const QString& key, const QVariant& value) { m_Options.insert(key, value); }
    QString path() const { return m_Home.path(); }

    StartupScenario::Result run(const char* scenario, const QStringList& arguments = QStringList())
    {
        const QString config = StartupScenario::documents(m_Home.path()) + QStringLiteral("Config");
        QDir().mkpath(config);
        QSettings settings(config + QStringLiteral("/Veltrano.ini"), QSettings::IniFormat);
        settings.setValue(QStringLiteral("Plugins/Path"), m_Folders);
        for (auto it = m_Options.constBegin(); it != m_Options.constEnd(); ++it)
            settings.setValue(it.key(), it.value());
        settings.sync();
        return StartupScenario::run(scenario, m_Home.path(), StartupScenario::withArguments(arguments));
    }
    QString log() const
    {
        return StartupScenario::readText(StartupScenario::documents(m_Home.path())
                                         + QStringLiteral("Log/application.log"));
    }

private:
    QTemporaryDir m_Home;
    QStringList m_Folders;
    QVariantMap m_Options;
};

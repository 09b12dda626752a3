/*
 * Scans the process environment, a list of "NAME=value" strings, and returns the rest of the first
 * entry that starts with the name and "=".
 */
#include "QorWidgets/helpers/EnvironmentVariable.h"

#include <QProcess>
#include <QStringList>

QString getEnvironmentVariable(const QString& name)
{
    if (name.isEmpty())
        return QString();
    // Whole names only: "MY_QT_PLUGIN_PATH" must not answer for "QT_PLUGIN_PATH".
    const QString prefix = name + QLatin1Char('=');
    const QStringList entries = QProcess::systemEnvironment();
    for (const QString& entry : entries) {
        // Only the first "=" ends the name: "A=b=c" gives "b=c" for "A".
        if (entry.startsWith(prefix))
            return entry.mid(prefix.size());
    }
    return QString();
}

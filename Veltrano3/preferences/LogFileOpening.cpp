#include "Veltrano3/preferences/LogFileOpening.h"

#include "Veltrano3/shell/ProgramConstants.h"
#include "Veltrano3/shell/VeltranoEnvironment.h"
#include "Veltrano3/shell/VeltranoLifetimeManager.h"
#include "Veltrano3/shell/VeltranoMessageHandler.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QUrl>

namespace LogFileOpening {

namespace {

QString logFolder()
{
    CVeltranoEnvironment* environment = CVeltranoLifetimeManager::getEnvironment();
    return environment ? QDir::fromNativeSeparators(environment->logPath()) : QString();
}

} // namespace

void openLogFile(QObject* page, const QString& fileName, const QString& context)
{
    const QString folder = logFolder();
    if (folder.isEmpty())
        return;
    const QString path = QDir::fromNativeSeparators(folder + fileName);
    if (!QFile::exists(path))
        return;
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
        CVeltranoMessageHandler::instance()->appendMessage(VT_APIFunctionCallFailed, page, context,
                                                           QStringLiteral("NAME"),
                                                           QStringLiteral("QDesktopServices::openUrl"));
}

void openLogFolder()
{
    const QString folder = logFolder();
    if (!folder.isEmpty())
        QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
}

} // namespace LogFileOpening

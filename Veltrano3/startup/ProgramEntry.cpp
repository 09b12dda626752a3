#include "Veltrano3/startup/ProgramEntry.h"

#include "Veltrano3/mainwindow/MainWindow.h"
#include "Veltrano3/shell/TelvorApplication.h"
#include "Veltrano3/shell/VeltranoLifetimeManager.h"
#include "Veltrano3/shell/VersionInfo.h"
#include "Veltrano3/startup/CrashHandler.h"
#include "Veltrano3/startup/DebugOutput.h"
#include "Veltrano3/startup/OpenGLCheck.h"
#include "Veltrano3/startup/SharedOpcodeIndex.h"
#include "Veltrano3/startup/TerminationSignalWatcher.h"

#include <QMessageBox>
#include <QSurfaceFormat>

namespace {

void refuseOpenGLVersion()
{
    const QString text =
        QCoreApplication::translate(
            "CriticalMessages",
            "The graphics processor hardware or software does not meet the minimal requirements. Veltrano requires "
            "a 3D accelerated graphics card with at least OpenGL version %1.%2. This system has support for OpenGL "
            "version %3.%4 only. \n\nInstall the latest driver for your graphics card supported by the card vendor, "
            "replace the graphics card with a model that meets the requirements, or run Veltrano on an other (better "
            "suited) computer system.")
            .arg(getRequiredOpenGLMajorVersion())
            .arg(getRequiredOpenGLMinorVersion())
            .arg(getOpenGLMajorVersion())
            .arg(getOpenGLMinorVersion());
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Veltrano Critical Error"), text, QMessageBox::Abort);
    box.setDefaultButton(QMessageBox::Abort);
    box.exec();
}

} // namespace

int runVeltrano(int argc, char** argv, const std::function<void()>& applicationCreated)
{
    // Linux has no named mutex; its result was never examined anyway: a
    // second instance starts like the first.
    qInstallMessageHandler(&debugOutputMessageHandler);
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QCoreApplication::setOrganizationName(QStringLiteral("Quorvale"));
    QCoreApplication::setApplicationName(QStringLiteral("Veltrano"));
    QCoreApplication::setApplicationVersion(CVersionInfo().getFileVersion());
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QSurfaceFormat::setDefaultFormat(getProcessSurfaceFormat());

    CTelvorApplication application(argc, argv);
    if (applicationCreated)
        applicationCreated();
    installCriticalErrorFilter(defaultCrashDumpFolder());

    probeOpenGLVersion();
    if (!isOpenGLVersionSufficient()) {
        refuseOpenGLVersion();
        return -1;
    }

    int result = 0;
    {
        CSharedOpcodeIndex sharedBlock;
        sharedBlock.open();

        CVeltranoLifetimeManager* manager = CVeltranoLifetimeManager::instance();
        CTerminationSignalWatcher termination;
        QObject::connect(&termination, &CTerminationSignalWatcher::terminationRequested, manager, [] {
            // A confirmed close of the main window runs the normal shut-down.
            CMainWindow* window = CVeltranoLifetimeManager::instance()->getMainWindow();
            if (window)
                window->closeConfirmed();
            else
                QCoreApplication::quit();
        });
        manager->initPrepare();
        manager->showGUI();
        manager->initComplete();
        result = CTelvorApplication::exec();
    }
    return result;
}

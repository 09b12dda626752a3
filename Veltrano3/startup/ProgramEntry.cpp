#include "Veltrano3/startup/ProgramEntry.h"

#include "Veltrano3/mainwindow/MainWindow.h"
#include "Veltrano3/shell/TelvorApplication.h"
#include "Veltrano3/shell/VeltranoLifetimeManager.h"
#include "Veltrano3/shell/VersionInfo.h"
#include "Veltrano3/startup/CrashHandler.h"
#include "Veltrano3/startup/DebugOutput.h"
#include "Veltrano3/startup/MemoryPolicy.h"
#include "Veltrano3/startup/OpenGLCheck.h"
#include "Veltrano3/startup/SharedOpcodeIndex.h"
#include "Veltrano3/startup/TerminationSignalWatcher.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPointer>
#include <QSurfaceFormat>
#include <QThread>
#include <QTimer>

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

// Closes what a user could cancel, as cancelled: open menus, then modal
// dialogs, the innermost first (a message box answers with its escape button).
void cancelOpenDialogs()
{
    for (int guard = 0; guard < 100 && QApplication::activePopupWidget(); ++guard)
        QApplication::activePopupWidget()->close();
    for (int guard = 0; guard < 100; ++guard) {
        const QPointer<QWidget> modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        modal->close();
        if (modal && modal->isVisible())
            if (auto* dialog = qobject_cast<QDialog*>(modal.data()))
                dialog->reject();
        // Hiding a dialog also ends its event loop.
        if (modal && modal->isVisible())
            modal->hide();
    }
}

// A stop from outside runs the normal shut-down, as a confirmed close of the
// main window. The window and the dialogs it parents must not go while a
// dialog's own event loop still runs below this call: the dialogs are
// cancelled, and the window closes once only the application's loop is left.
// The next try is set up before the cancelling, which may itself ask.
void endOnTerminationRequest()
{
    CMainWindow* window = CVeltranoLifetimeManager::instance()->getMainWindow();
    if (window && window->isClosing())
        return;
    if (QThread::currentThread()->loopLevel() != 1 || QApplication::activeModalWidget() ||
        QApplication::activePopupWidget()) {
        QTimer::singleShot(10, qApp, &endOnTerminationRequest);
        cancelOpenDialogs();
        return;
    }
    if (window)
        window->closeConfirmed();
    else
        QCoreApplication::quit();
}

} // namespace

int runVeltrano(int argc, char** argv, const std::function<void()>& applicationCreated)
{
    returnLargeBlocksToTheSystem();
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
        QObject::connect(&termination, &CTerminationSignalWatcher::terminationRequested, manager,
                         &endOnTerminationRequest);
        manager->initPrepare();
        manager->showGUI();
        manager->initComplete();
        result = CTelvorApplication::exec();
        // The closed main window deletes itself later: the 3D windows it holds
        // end their renderers here, while the application and its screens
        // still exist, not among the application's own remains.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return result;
}

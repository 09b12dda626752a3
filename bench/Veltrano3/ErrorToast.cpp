// One Error message reaching the lifetime manager while the main window is
// shown: the error toast it raises, with the event loop's pass that paints
// it. A flood of 1,000 errors a second leaves the GUI thread responsive when
// one stays well below a millisecond.
#include "ProgramEnvironment.h"

#include "TLV_Common/messages/MessageData.h"
#include "TLV_Common/messages/MessageFactory.h"
#include "TLV_Common/messages/MessageManager.h"
#include "Veltrano3/mainwindow/MainWindow.h"
#include "Veltrano3/mainwindow/Toast.h"
#include "Veltrano3/shell/VeltranoLifetimeManager.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

CVeltranoLifetimeManager* startedProgram()
{
    static QTemporaryDir home;
    static int argc = 1;
    static char name[] = "bench_ErrorToast";
    static char* argv[] = {name, nullptr};
    prepareProgramEnvironment(home, "offscreen");
    // Never destroyed: at exit it would go after Qt's own clean-up.
    static QApplication* app = new QApplication(argc, argv);
    Q_UNUSED(app);
    static CVeltranoLifetimeManager* manager = [] {
        nameProgram();
        CVeltranoLifetimeManager* started = CVeltranoLifetimeManager::instance();
        started->setResourceFolders(QCoreApplication::applicationDirPath() + QStringLiteral("/../bin/Messages/"),
                                    QString());
        started->initPrepare();
        started->showGUI();
        QCoreApplication::processEvents();
        return started;
    }();
    return manager;
}

void BM_ErrorToast(benchmark::State& state)
{
    CVeltranoLifetimeManager* manager = startedProgram();
    TLV_Common::CMessageManager* messages = CVeltranoLifetimeManager::getMessageManager();
    if (!manager->getMainWindow() || !messages) {
        state.SkipWithError("the program did not start");
        return;
    }
    TLV_Common::CMessageFactory factory(messages->getMessageDatabase());
    std::unique_ptr<TLV_Common::CAbstractMessage> error(factory.createNamedMessage(
        nullptr, QStringLiteral("Controller"), QDate::currentDate(), QTime::currentTime(), QStringLiteral("1.0"),
        QStringLiteral("VT_UnsupportedFirmware"), QStringLiteral("CBench::run()"),
        {{QStringLiteral("FIRMWARE"), QStringLiteral("fw-2.1")}, {QStringLiteral("CONTROLLER"), QStringLiteral("QOR#1")}}));
    if (error->getSeverityId() != 3) {
        state.SkipWithError("the message is not an error");
        return;
    }
    for (auto _ : state) {
        manager->on_newMessageReceived(error.get());
        QCoreApplication::processEvents();
    }
    if (!CToast::sharedToast() || CToast::sharedToast()->message().isEmpty())
        state.SkipWithError("no toast was shown");
}
BENCHMARK(BM_ErrorToast)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

} // namespace

// Reports becoming messages on the message manager's thread: factory,
// database look-up of the identifier and the append to message.log.
#include "TLV_Common/messages/CommonMessageHandler.h"
#include "TLV_Common/messages/MessageDatabase.h"
#include "TLV_Common/messages/MessageList.h"
#include "TLV_Common/messages/MessageManager.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>

#include <benchmark/benchmark.h>

#include <memory>

using namespace TLV_Common;

namespace {

// QCoreApplication keeps referring to argc and argv, so they are static like the instance. It is
// created on the first call and shared by all later fixtures.
QCoreApplication* application()
{
    static int argc = 1;
    static char name[] = "bench_MessageReports";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* instance = new QCoreApplication(argc, argv);
    return instance;
}

QString shippedDatabase()
{
    // The compiler may name this file relative to the build folder, which
    // holds the benchmark in bench/.
    QString source = QStringLiteral(__FILE__);
    // An absolute path is used as it is; a relative one is resolved from the folder above the
    // executable's.
    if (QDir::isRelativePath(source))
        source = QCoreApplication::applicationDirPath() + QStringLiteral("/../") + source;
    // cleanPath treats the file name as one path component, so the three ".." remove the file
    // name, TLV_Common and bench, leaving the source root.
    return QDir::cleanPath(source + QStringLiteral("/../../../TLV_Common/messages/databases/tlv_common_messages_en.ts"));
}

struct Fixture
{
    Fixture()
    {
        application();
        manager = std::make_unique<CMessageManager>();
        manager->setLogPath(folder.path() + QStringLiteral("/"));
        manager->appendMessageDatabase(shippedDatabase());
        // With an empty database the look-up would not be measured properly, so the run is
        // aborted.
        if (manager->getMessageDatabase()->count() == 0)
            qFatal("message database %s not found", qPrintable(shippedDatabase()));
    }
    ~Fixture()
    {
        // No event loop runs here, so objects waiting for deleteLater() would pile up. The manager
        // goes first, then whatever deletions it posted are carried out.
        manager.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void dropListedMessages()
    {
        manager->getMessageList()->clear();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Declared before the manager, whose log lies in this folder, so the folder is removed last.
    QTemporaryDir folder;
    std::unique_ptr<CMessageManager> manager;
};

void BM_ReportBecomesMessage(benchmark::State& state)
{
    Fixture fixture;
    CCommonMessageHandler* handler = CCommonMessageHandler::instance();
    int index = 0;
    for (auto _ : state) {
        handler->appendMessage(WCL_FileReadError, nullptr, QStringLiteral("CBench::run()"), QStringLiteral("FILE"),
                               QStringLiteral("/data/job_%1.pyl").arg(index));
        // Emptying the list after every 1,000 reports, with the clock paused, bounds its length
        // and keeps the clean-up out of the time per report.
        if (++index % 1000 == 0) {
            state.PauseTiming();
            fixture.dropListedMessages();
            state.ResumeTiming();
        }
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ReportBecomesMessage)->Unit(benchmark::kMicrosecond);

// A controller sends a burst of 1000 system messages from another thread; the
// manager's (GUI) thread then works through the queued burst. The time per
// iteration is how long that thread is busy with one burst.
void BM_SystemMessageBurstOnTheGuiThread(benchmark::State& state)
{
    Fixture fixture;
    constexpr int kBurst = 1000;
    // arg(i) replaces %1, so the messages of a burst carry the identifiers 0 to 999.
    const QString xml = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<SYSMESSAGE Date=\"2024-03-05\" Time=\"14:07:09:123\" Uptime=\"5.042\" ID=\"%1\" ControllerHandle=\"1\">\n"
        "  <CONTEXT Name=\"JobStart\">\n"
        "    <MESSAGE Name=\"WCL_OperationFailed\" Caller=\"Job::start()\">\n"
        "      <PARAM Name=\"OPERATION\" Value=\"start\"/>\n"
        "      <PARAM Name=\"CAUSE\" Value=\"laser off\"/>\n"
        "    </MESSAGE>\n"
        "  </CONTEXT>\n"
        "</SYSMESSAGE>\n");
    for (auto _ : state) {
        state.PauseTiming();
        // The queued calls are merely posted from this thread. wait() returns once all 1,000 are
        // in the queue, so the timed part starts with the full burst and the captured references
        // outlive the thread.
        QThread* controller = QThread::create([&fixture, &xml] {
            for (int i = 0; i < kBurst; ++i)
                QMetaObject::invokeMethod(fixture.manager.get(), "appendXMLMessage", Qt::QueuedConnection,
                                          Q_ARG(QObject*, nullptr), Q_ARG(QString, xml.arg(i)));
        });
        controller->start();
        controller->wait();
        delete controller;
        state.ResumeTiming();
        // Delivers the posted calls on the current thread; this is the only timed step.
        QCoreApplication::sendPostedEvents();
        state.PauseTiming();
        // The list is emptied after each burst, so a complete one leaves exactly kBurst messages.
        // The check runs with the clock paused.
        if (fixture.manager->getMessageList()->count() != kBurst)
            state.SkipWithError("burst not complete");
        fixture.dropListedMessages();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kBurst);
}
BENCHMARK(BM_SystemMessageBurstOnTheGuiThread)->Unit(benchmark::kMillisecond);

} // namespace

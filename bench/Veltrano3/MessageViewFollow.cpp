// The message view following the newest message ("FocusLastMessage" on)
// while 10,000 messages of the program's database arrive one by one, until
// the view has caught up on the next pass of the event loop.
#include "ProgramEnvironment.h"

#include "Veltrano3/shell/VeltranoOptions.h"
#include "Veltrano3/views/MessageViewWidget.h"

#include "TLV_Common/messages/MessageData.h"
#include "TLV_Common/messages/MessageFactory.h"
#include "TLV_Common/messages/MessageList.h"
#include "TLV_Common/messages/MessageManager.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// Times how long a message view takes to absorb a large batch of appended messages. Each iteration
// builds a fresh list and view and creates the messages with the clock paused, so the measured
// part is the appends plus one event pass. The clock is then paused again to check that details
// are displayed and to empty the list.
const int MessageCount = 10000;

QApplication& application()
{
    static QTemporaryDir home;
    // QApplication keeps a reference to argc and uses argv for its whole life, so both must be
    // static.
    static int argc = 1;
    static char name[] = "bench_MessageViewFollow";
    static char* argv[] = {name, nullptr};
    prepareProgramEnvironment(home, "offscreen");
    // Never destroyed: at exit it would go after Qt's own clean-up.
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

void BM_AddMessagesFollowingTheNewest(benchmark::State& state)
{
    application();
    QTemporaryDir folder;
    CVeltranoOptions options(folder.filePath("Veltrano.ini"), nullptr);
    TLV_Common::CMessageManager manager;
    manager.setLogPath(folder.path() + QLatin1Char('/'));
    manager.appendMessageDatabase(QCoreApplication::applicationDirPath()
                                  + QStringLiteral("/../bin/Messages/Veltrano_Messages_en.ts"));
    TLV_Common::CMessageFactory factory(manager.getMessageDatabase());
    const char* const names[] = {"VT_BufferOverrun", "VT_ConnectToSignalFailed", "VT_APIFunctionCallFailed"};

    for (auto _ : state) {
        state.PauseTiming();
        // Declared before the view, so the view is destroyed first, while its list still exists.
        TLV_Common::CMessageList list;
        CMessageViewWidget view(options.getMessageViewFocusLastMessage());
        view.setMessageList(&list);
        view.resize(800, 300);
        view.show();
        std::vector<TLV_Common::CAbstractMessage*> messages;
        // The names and sources cycle independently: i = 5 gives "Controller 1" with names[2],
        // VT_APIFunctionCallFailed.
        for (int i = 0; i < MessageCount; ++i)
            messages.push_back(factory.createNamedMessage(
                nullptr, QStringLiteral("Controller %1").arg(i % 4), QDate::currentDate(), QTime::currentTime(),
                QStringLiteral("1.0"), QLatin1String(names[i % 3]), QStringLiteral("CBench::run()"),
                {{QStringLiteral("CHANNELNAME"), i}}));
        // Handles the events pending from showing the view before the clock resumes.
        QCoreApplication::processEvents();
        state.ResumeTiming();

        for (TLV_Common::CAbstractMessage* message : messages)
            list.append(message);
        QCoreApplication::processEvents();

        state.PauseTiming();
        if (view.getDetailsHtml().isEmpty())
            state.SkipWithError("the details were not shown");
        list.clear();
        // processEvents() does not deliver DeferredDelete events, so objects released with
        // deleteLater() would pile up across iterations without this call.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    // Three iterations give 30,000 items, from which the library reports messages per second.
    state.SetItemsProcessed(state.iterations() * MessageCount);
}
BENCHMARK(BM_AddMessagesFollowingTheNewest)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

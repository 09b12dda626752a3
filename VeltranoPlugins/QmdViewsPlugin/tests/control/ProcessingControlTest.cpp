// Starting and stopping the worker chain of a watched controller, its
// status text and its reports, with the device simulator streaming to it.
#include "support/QmdDeviceRig.h"

#include "VeltranoPlugins/QmdViewsPlugin/stream/QmdStreamHandler.h"
#include "VeltranoPlugins/QmdViewsPlugin/stream/QmdStreamReceiver.h"
#include "VeltranoPlugins/QmdViewsPlugin/views/QmdBScanView.h"

#include "QorWidgets/images/CvMatViewWidget.h"

#include <QLabel>
#include <QRegularExpression>

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <mutex>
#include <thread>

namespace {

// The process's threads by name; the system keeps the first 15 characters.
std::map<QString, int> threadNames()
{
    // Linux lists each thread of the process as a directory under /proc/self/task, with its name
    // in the file comm. A thread that ends between the listing and the open is simply skipped, and
    // trimmed() removes the newline after the name.
    std::map<QString, int> names;
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(tasks.filePath(task + QStringLiteral("/comm")));
        if (comm.open(QIODevice::ReadOnly))
            ++names[QString::fromUtf8(comm.readAll()).trimmed()];
    }
    return names;
}

// Full names, each at least 15 characters long. Their first 15 characters still differ, for
// example "QmdStreamReceiv" and "QmdStreamHandle", and a new name must keep that up to be counted
// separately.
const QStringList WorkerThreads = {
    QStringLiteral("QmdStreamReceiverThread"), QStringLiteral("QmdStreamHandlerThread"),
    QStringLiteral("QmdImageDecoderThread"), QStringLiteral("QmdSequenceSaverThread"),
    QStringLiteral("PositionDataHandlerThread")};

int workerThreadCount(const QString& name)
{
    const auto names = threadNames();
    // The wanted name is cut like the system's own, otherwise "QmdStreamReceiverThread" would
    // never be found.
    const auto found = names.find(name.left(15));
    return found == names.end() ? 0 : found->second;
}

// A call that hangs fails the test through the watchdog ending the process.
void within5Seconds(const char* what, const std::function<void()>& call)
{
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    std::thread watchdog([&] {
        std::unique_lock<std::mutex> locker(mutex);
        // The predicate covers a call that returns before the watchdog starts to wait: the
        // notification is then already gone, but finished is true and the wait ends at once.
        if (!done.wait_for(locker, std::chrono::seconds(5), [&] { return finished; })) {
            std::fprintf(stderr, "%s did not return within 5 s\n", what);
            // A blocked call cannot be interrupted from another thread, so the whole process is
            // ended.
            std::abort();
        }
    });
    call();
    {
        // Setting the flag under the mutex keeps it from changing between the watchdog's check and
        // its falling asleep, which would lose the wake-up.
        std::lock_guard<std::mutex> locker(mutex);
        finished = true;
    }
    done.notify_one();
    // The watchdog uses this function's locals by reference and a joinable std::thread must not be
    // destroyed, so it has to end before the return.
    watchdog.join();
}

} // namespace

// Each test starts with a connected controller that is not watched yet; watch() takes that step,
// so a test can also look at the state before it.
class QmdProcessingControl : public QmdDeviceRig
{
protected:
    void SetUp() override
    {
        QmdDeviceRig::SetUp();
        sim = serve(Scaling());
        handle = connect(*sim);
        ASSERT_NE(handle, TLV_INVALID_HANDLE_VALUE);
    }

    void TearDown() override
    {
        // The plug-in goes first, while the simulated controller and the rig it works with still
        // exist.
        plugin.reset();
        QmdDeviceRig::TearDown();
    }

    void watch()
    {
        plugin->setActiveController(quint32(handle));
        ASSERT_EQ(plugin->getControllerHandle(), quint32(handle));
    }

    // The caller owns the returned view and has to delete it. The cast gives null if the widget is
    // of another type.
    CQmdBScanView* bScanView() { return qobject_cast<CQmdBScanView*>(plugin->getGuiWidget(BScanViewId)); }

    // Frames of 64 x 128 whose middle fragment is lost: each one dropped.
    void sendDroppedFrames(int count)
    {
        QmdSim::FrameSpec frame;
        frame.image = QmdSim::makeImage(QmdSim::Pattern::Noise, 64, 128);
        // Small fragments split the frame over several datagrams, so that there is a middle one to
        // leave out while its neighbours still arrive.
        frame.fragmentSize = 200;
        frame.fault = QmdSim::Fault::DropFragment;
        for (int i = 0; i < count; ++i)
            ASSERT_TRUE(device->send(QmdSim::frameDatagrams(frame)));
    }

    std::unique_ptr<TLV_CAL_Tests::CSimulatedController> sim;
    HController handle = TLV_INVALID_HANDLE_VALUE;
};

TEST_F(QmdProcessingControl, BuildsOneChainOnlyForAWatchedController)
{
    // Without a watched controller the call is ignored, and no worker thread may appear.
    plugin->startProcessing();
    EXPECT_FALSE(plugin->isProcessing());
    for (const QString& name : WorkerThreads)
        EXPECT_EQ(workerThreadCount(name), 0) << name.toStdString();

    watch();
    plugin->startProcessing();
    // The second start must not build a second chain; the thread counts below would then be 2
    // instead of 1.
    plugin->startProcessing();
    ASSERT_TRUE(plugin->isProcessing());
    for (const QString& name : WorkerThreads)
        EXPECT_TRUE(QTest::qWaitFor([&] { return workerThreadCount(name) == 1; }, TestSupport::WaitBoundMs))
            << name.toStdString();

    plugin->stopProcessing();
    EXPECT_FALSE(plugin->isProcessing());
    // An ended thread leaves the system's list a moment after it was waited for.
    for (const QString& name : WorkerThreads)
        EXPECT_TRUE(QTest::qWaitFor([&] { return workerThreadCount(name) == 0; }, TestSupport::WaitBoundMs))
            << name.toStdString();
}

TEST_F(QmdProcessingControl, RunsWhileAViewIsVisibleAndShowsTheFrames)
{
    watch();
    std::unique_ptr<QWidget> bscan(plugin->getGuiWidget(BScanViewId));
    ASSERT_TRUE(bscan);
    // Any second view counts alike.
    auto ascan = std::make_unique<QWidget>();
    auto* view = static_cast<CQmdBScanView*>(bscan.get());
    // Without fitting, the pixmap keeps the image's own size, which is what the check below
    // compares.
    view->cvMatViewWidget()->setFitToWindow(false);
    bscan->show();
    plugin->addVisibleView(bscan.get());
    plugin->addVisibleView(ascan.get());
    ASSERT_TRUE(plugin->isProcessing());

    // The device's frames reach the B-scan view.
    const auto shownSize = [view] {
        auto* label = qobject_cast<QLabel*>(view->cvMatViewWidget()->widget());
        return label ? label->pixmap(Qt::ReturnByValue).size() : QSize();
    };
    QmdSim::FrameSpec frame;
    frame.image = QmdSim::makeImage(QmdSim::Pattern::Gradient, 64, 128);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // The frame is sent again on each poll, because datagrams that arrive before the
            // receiver listens are lost.
            device->send(QmdSim::frameDatagrams(frame));
            QTest::qWait(50);
            // The image has 64 rows and 128 columns, while QSize takes the width first.
            return shownSize() == QSize(128, 64);
        },
        TestSupport::WaitBoundMs));
    // While running the status holds the receiver's and the handler's lines.
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->statusLabel()->text().contains("Frame rate"); },
                                TestSupport::WaitBoundMs));
    // One copy of the text serves all the checks below, so an update in between cannot mix two
    // states.
    const QString running = view->statusLabel()->text();
    for (const char* line : {"Max Rcv-Buffer : ", "RTP datagrams  : ", "Dropped images : ",
                             "Dropped position packages : ", "Position data packets : "})
        EXPECT_TRUE(running.contains(QLatin1String(line))) << line;
    EXPECT_TRUE(QRegularExpression(QStringLiteral("Frame rate     : \\d+\\.\\d fps\\n")).match(running).hasMatch())
        << running.toStdString();

    // Processing goes on until the last visible view is removed; the B-scan view is still there.
    plugin->removeVisibleView(ascan.get());
    EXPECT_TRUE(plugin->isProcessing());
    plugin->removeVisibleView(bscan.get());
    EXPECT_FALSE(plugin->isProcessing());
    // After the stop the counters read 0 and the lines that exist only while running, such as the
    // frame rate, are gone.
    EXPECT_EQ(view->statusLabel()->text(), QStringLiteral("RTP datagrams  : 0 \nEncoded images : 0 \n"
                                                          "Decoded images : 0 \nPosition data packets : 0 \n"));
    // Shown again: processing again.
    plugin->addVisibleView(bscan.get());
    EXPECT_TRUE(plugin->isProcessing());
    plugin->stopProcessing();
    bscan.reset();
    ascan.reset();
}

// A check compares the dropped images with those of the check before, so the increase counts and
// not the total. The drops 2, 0, 3 give totals of 2, 2, 5: the first check warns and the third,
// though it sees 3 more, stays silent. With 1, 1, 1 the total reaches 3 but no check sees two.
TEST_F(QmdProcessingControl, WarnsOnceWhenTwoImagesDropWithinACheck)
{
    struct Case
    {
        const char* label;
        std::vector<int> dropsPerCheck;
        int warnings;
    };
    const Case cases[] = {
        {"two within one second", {2, 0, 3}, 1},
        {"one", {1}, 0},
        {"one each second", {1, 1, 1}, 0},
    };
    watch();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        host->messages.clear();
        // An interval of one hour keeps the timer from firing by itself, so the checks happen only
        // where the test calls the slot.
        plugin->setDroppedImagesCheckInterval(3600 * 1000);
        plugin->startProcessing();
        ASSERT_TRUE(plugin->isProcessing());
        // Frames sent before the receiver runs would vanish without being counted as dropped.
        ASSERT_TRUE(QTest::qWaitFor([&] { return plugin->getStreamReceiver()->isRunning(); },
                                    TestSupport::WaitBoundMs));
        quint32 dropped = 0;
        for (int drops : c.dropsPerCheck) {
            sendDroppedFrames(drops);
            dropped += quint32(drops);
            // The handler's count grows over the whole run, so it is compared with the sum so far.
            // The check may only follow once all drops of its interval have been counted.
            ASSERT_TRUE(QTest::qWaitFor([&] { return plugin->getStreamHandler()->getDroppedImageCount() == dropped; },
                                        TestSupport::WaitBoundMs));
            plugin->on_droppedImagesTimer();
        }
        int warnings = 0;
        for (const TestHost::Message& message : host->messages) {
            // Messages of other kinds may occur and are not counted.
            if (message.kind != QLatin1String("warning"))
                continue;
            ++warnings;
            EXPECT_EQ(message.caller, QStringLiteral("QmdViewsPlugin::CQmdViewsPlugin::on_droppedImagesTimer"));
            EXPECT_EQ(message.texts.value(0), QStringLiteral("Suspicious \"dropped images\" count"));
            EXPECT_EQ(message.texts.value(1), QStringLiteral("In the last second 2 images were dropped. This seems "
                                                             "to be an unreasonably high number."));
        }
        EXPECT_EQ(warnings, c.warnings);
        // Ends the run so that the next case starts with a new chain whose count begins at 0, like
        // the local sum.
        plugin->stopProcessing();
    }
}

TEST_F(QmdProcessingControl, ReportsEachSocketErrorAndGoesOn)
{
    watch();
    plugin->startProcessing();
    CQmdStreamReceiver* receiver = plugin->getStreamReceiver();
    ASSERT_NE(receiver, nullptr);
    host->messages.clear();
    // Emitted off the GUI thread, as the receiver's socket reports it.
    std::thread socketThread([receiver] {
        for (int i = 0; i < 2; ++i)
            emit receiver->udpSocketError(QAbstractSocket::DatagramTooLargeError, QStringLiteral("too large"));
    });
    // Joined first, so both emissions are done. The reports reach the host through the GUI
    // thread's event loop, which the wait below keeps running.
    socketThread.join();
    ASSERT_TRUE(QTest::qWaitFor([&] { return host->messages.size() == 2; }, TestSupport::WaitBoundMs));
    for (const TestHost::Message& message : host->messages) {
        EXPECT_EQ(message.kind, QStringLiteral("error"));
        EXPECT_EQ(message.caller, QStringLiteral("QmdViewsPlugin::CQmdViewsPlugin::on_udpSocketError"));
        // The error number, the description and an empty third text make up each report. Two equal
        // errors give two reports; they are not merged.
        EXPECT_EQ(message.texts,
                  QStringList({QStringLiteral("QUdpSocket error %1").arg(int(QAbstractSocket::DatagramTooLargeError)),
                               QStringLiteral("Error description: too large"), QString()}));
    }
    // A socket error is only reported and does not stop the chain.
    EXPECT_TRUE(plugin->isProcessing());
}

TEST_F(QmdProcessingControl, DecodersFollowTheProcessor)
{
    // Half the ideal thread count, rounded down and kept between 1 and 4: 3 gives 1, 6 gives 3,
    // and 16 gives 4 instead of 8. A single thread still gets one decoder.
    const std::pair<int, quint32> cases[] = {{1, 1}, {3, 1}, {4, 2}, {6, 3}, {8, 4}, {16, 4}};
    for (const auto& [ideal, decoders] : cases)
        EXPECT_EQ(CQmdViewsPlugin::defaultImageDecoderThreads(ideal), decoders) << ideal;
}

TEST_F(QmdProcessingControl, StopsPromptlyUnderAStreamAndOnDestruction)
{
    watch();
    std::atomic<bool> sending{true};
    std::thread stream([&] {
        QmdSim::Device::Run run;
        run.frames = 100000;
        run.framesPerSecond = 100;
        run.rows = 64;
        run.columns = 512;
        run.positionPoints = 50;
        // 100000 frames at 100 per second would take about 1000 s. The limit ends each run after
        // 200 ms, so the loop soon sees that sending was cleared.
        run.timeLimit = std::chrono::milliseconds(200);
        while (sending.load())
            device->run(run);
    });
    auto* view = bScanView();
    ASSERT_NE(view, nullptr);
    // A stop right after the start, before the workers began their loops.
    within5Seconds("stopProcessing right after the start", [&] {
        // Repeated because the outcome depends on how far the new threads have come when the stop
        // arrives.
        for (int i = 0; i < 5; ++i) {
            plugin->startProcessing();
            plugin->stopProcessing();
        }
    });
    plugin->startProcessing();
    // Gives the stream time to reach the workers, so this stop meets them in the middle of their
    // work.
    QTest::qWait(500);
    within5Seconds("stopProcessing", [&] { plugin->stopProcessing(); });
    EXPECT_FALSE(plugin->isProcessing());
    EXPECT_EQ(view->statusLabel()->text(), QStringLiteral("RTP datagrams  : 0 \nEncoded images : 0 \n"
                                                          "Decoded images : 0 \nPosition data packets : 0 \n"));

    // Destroyed while running: the chain stops first.
    plugin->startProcessing();
    QTest::qWait(300);
    within5Seconds("destruction", [&] {
        // The view is deleted while frames still arrive, then the plug-in is destroyed without a
        // stopProcessing before it.
        delete view;
        plugin.reset();
    });
    for (const QString& name : WorkerThreads)
        EXPECT_TRUE(QTest::qWaitFor([&] { return workerThreadCount(name) == 0; }, TestSupport::WaitBoundMs))
            << name.toStdString();
    // The stream is ended only now, so that the stops and the destruction above all happen under
    // incoming data.
    sending = false;
    stream.join();
}

// Decoders, position handler and image saver stop promptly whether their
// queues are full or empty, and what is left queued is freed by clear.
#include "VeltranoPlugins/QmdViewsPlugin/saver/QmdImageSaver.h"
#include "VeltranoPlugins/QmdViewsPlugin/stream/PositionDataHandler.h"

#include "support/DecoderOutputs.h"
#include "support/StreamChain.h"

#include "TestSupport/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <QThread>

#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <thread>

namespace {

// A stop that hangs never returns to fail the test: the watchdog ends the
// process instead, which fails it as well.
void stopWithin5Seconds(const char* what, const std::function<void()>& stop)
{
    // The stop runs on the calling thread while a second thread watches the time. Both share these
    // locals by reference, so the watchdog is joined before they go out of scope.
    std::mutex mutex;
    std::condition_variable done;
    bool stopped = false;
    std::thread watchdog([&] {
        std::unique_lock<std::mutex> locker(mutex);
        // The predicate covers a stop that finishes before the watchdog begins to wait: the
        // notification is lost then, but the flag is already set.
        if (!done.wait_for(locker, std::chrono::seconds(5), [&] { return stopped; })) {
            std::fprintf(stderr, "%s did not stop within 5 s\n", what);
            std::abort();
        }
    });
    stop();
    {
        // Without the lock, the flag could change between the watchdog's test and its sleep. It
        // would miss the notification and hold up the join until the five seconds are over.
        std::lock_guard<std::mutex> locker(mutex);
        stopped = true;
    }
    done.notify_one();
    watchdog.join();
}

CQmdImageData* copyOf(const CQmdImageData& frame)
{
    auto* copy = new CQmdImageData;
    copy->m_rows = frame.m_rows;
    copy->m_columns = frame.m_columns;
    // Every record gets a QByteArray object of its own, but the bytes behind it are shared
    // implicitly, so a hundred copies of a large frame cost little memory.
    copy->m_data = new QByteArray(*frame.m_data);
    copy->m_saveImages = frame.m_saveImages;
    return copy;
}

// Must exceed what the saver can write between its start and its stop, or the check for leftover
// records fails.
const int QueuedCount = 100;

} // namespace

TEST(WorkerStop, DecodersStopWithFullAndEmptyQueues)
{
    std::unique_ptr<CQmdImageData> frame(
        DecoderOutputs::frame(QmdSim::makeImage(QmdSim::Pattern::Noise, 512, 2048, 1), 1));
    for (bool full : {false, true}) {
        SCOPED_TRACE(full ? "full" : "empty");
        DecoderOutputs outputs(false);
        if (full)
            for (int i = 0; i < QueuedCount; ++i)
                outputs.frames.enqueue(copyOf(*frame));
        outputs.startDecoders(2);
        // The run calls are queued and need the event loop, which this wait keeps turning.
        // Stopping before both decoders run would not test the stop of a working one.
        ASSERT_TRUE(QTest::qWaitFor([&] { return outputs.decoders[0]->isRunning() && outputs.decoders[1]->isRunning(); },
                                    TestSupport::WaitBoundMs));
        // The five seconds cover both decoders, stopped one after the other, and their
        // destruction.
        stopWithin5Seconds("a decoder", [&] { outputs.stopDecoders(); });
        outputs.frames.clear();
        outputs.saves.clear();
        EXPECT_TRUE(outputs.frames.isEmpty());
    }
}

TEST(WorkerStop, PositionHandlerStopsWithFullAndEmptyQueues)
{
    for (bool full : {false, true}) {
        SCOPED_TRACE(full ? "full" : "empty");
        CPositionDataHandler::PositionQueue queue;
        if (full)
            for (int i = 0; i < QueuedCount; ++i)
                queue.enqueue(new QList<QByteArray>{QByteArray(200000, '\0'), QByteArray(400000, '\0')});
        // Declared after the queue, so it is destroyed first and its pointer to the queue stays
        // valid throughout.
        CPositionDataHandler handler(&queue);
        QMetaObject::invokeMethod(&handler, "run", Qt::QueuedConnection);
        ASSERT_TRUE(QTest::qWaitFor([&] { return handler.isRunning(); }, TestSupport::WaitBoundMs));
        stopWithin5Seconds("the position handler", [&] { handler.stop(); });
        queue.clear();
        EXPECT_TRUE(queue.isEmpty());
    }
}

TEST(WorkerStop, SaverStopsWithFullAndEmptyQueues)
{
    TestSupport::TemporaryFolder temporary;
    CQmdImageSaver::resetErrorStates();
    const QmdSim::Image image = QmdSim::makeImage(QmdSim::Pattern::Noise, 512, 2048, 2);
    for (bool full : {false, true}) {
        SCOPED_TRACE(full ? "full" : "empty");
        CQmdImageSaver::FrameQueue queue;
        if (full) {
            for (int i = 0; i < QueuedCount; ++i) {
                auto* record = new CQmdImageData;
                record->m_rows = image.rows;
                record->m_columns = image.columns;
                // The saver gets plain pixels, unlike the decoders above, whose frames are
                // compressed.
                record->m_data = new QByteArray(DecoderOutputs::pixels(image));
                record->m_frameNumber = quint64(i);
                record->m_saveImages = true;
                queue.enqueue(record);
            }
        }
        QThread thread;
        thread.setObjectName(QStringLiteral("QmdSequenceSaverThread"));
        thread.start(QThread::NormalPriority);
        CQmdImageSaver saver(nullptr, &queue, QString::fromStdString(temporary.path()) + QLatin1Char('/'),
                             QStringLiteral("QmdImage_"), QStringLiteral("png"), 6);
        // Moved before run is invoked, so that the queued call is delivered to this thread's event
        // loop and not to the test's.
        saver.moveToThread(&thread);
        QMetaObject::invokeMethod(&saver, "run", Qt::QueuedConnection);
        ASSERT_TRUE(QTest::qWaitFor([&] { return saver.isRunning(); }, TestSupport::WaitBoundMs));
        // The event loop can only quit once run has returned, so the wait shows that saving has
        // really ended. It also has to finish before the QThread is destroyed, which must not
        // happen while it runs.
        stopWithin5Seconds("the image saver", [&] {
            saver.stop();
            thread.quit();
            thread.wait();
        });
        // Leftover records show that the stop cut the work short instead of letting the saver
        // finish all hundred first.
        if (full) {
            EXPECT_GT(queue.count(), 0) << "the saver went on after stop";
        }
        queue.clear();
    }
    // Taken once after both rounds, so a message from either of them fails the test.
    EXPECT_TRUE(StreamMessages::instance().take().isEmpty());
}

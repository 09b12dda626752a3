// The measuring device's datagrams come from the network: a run of them, each
// behind a two-byte big-endian length, goes through the stream handler's
// reassembly on its own thread, and whatever frames and position buffers come
// out stay within the handler's caps.
#include "FuzzCheck.h"
#include "ThreadEnd.h"

#include "VeltranoPlugins/QmdViewsPlugin/data/QmdImageData.h"
#include "VeltranoPlugins/QmdViewsPlugin/stream/QmdStreamHandler.h"

#include <QCoreApplication>

#include <cstddef>
#include <algorithm>
#include <cstdint>
#include <thread>

namespace {

void quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

} // namespace

// The plug-in's message handler lives for the whole process and is handed to
// an event loop at exit, which a fuzz program no longer runs.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:CPluginMessageHandler::instance\n";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The handler's own thread runs an event loop, which needs an application.
    static int argc = 1;
    static char name[] = "QmdStreamFuzzer";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* application = [] {
        qInstallMessageHandler(quiet);
        // The handler's thread never runs an event of its own: Qt's own
        // event dispatcher starts it far faster than glib's, and keeps no
        // glib caches per thread.
        qputenv("QT_NO_GLIB", "1");
        return new QCoreApplication(argc, argv);
    }();
    (void)application;

    pid_t handlerThread = 0;
    CQmdStreamHandler::DatagramQueue datagrams;
    CQmdStreamHandler::FrameQueue frames;
    CQmdStreamHandler::PositionQueue positions;
    {
        CQmdStreamHandler handler(&datagrams, &frames, &positions);
        handlerThread = threadIdOf(&handler);
        size_t at = 0;
        while (at + 2 <= size) {
            const size_t length = size_t(data[at]) << 8 | data[at + 1];
            at += 2;
            const size_t taken = std::min(length, size - at);
            datagrams.enqueue(new QByteArray(reinterpret_cast<const char*>(data + at), int(taken)));
            at += taken;
        }
        std::thread worker([&handler] { handler.run(); });
        while (!handler.isRunning())
            std::this_thread::yield();
        while (datagrams.count() > 0)
            std::this_thread::yield();
        handler.setRunning(false);
        datagrams.enqueue(new QByteArray()); // wakes a handler waiting for datagrams
        worker.join();
    }
    waitForThreadEnd(handlerThread);
    FUZZ_CHECK(frames.count() <= CQmdStreamHandler::MaximumQueuedFrames);
    while (CQmdImageData* frame = frames.dequeue()) {
        FUZZ_CHECK(frame->m_rows <= CQmdStreamHandler::MaximumRows);
        FUZZ_CHECK(frame->m_columns <= CQmdStreamHandler::MaximumColumns);
        FUZZ_CHECK(!frame->m_data ||
                   frame->m_data->size() <= CQmdStreamHandler::maximumCompressedSize(frame->m_rows, frame->m_columns));
        delete frame;
    }
    while (QList<QByteArray>* buffers = positions.dequeue()) {
        for (const QByteArray& buffer : *buffers)
            FUZZ_CHECK(buffer.size() <= CQmdStreamHandler::MaximumPositionBytes);
        delete buffers;
    }
    datagrams.clear();
    return 0;
}

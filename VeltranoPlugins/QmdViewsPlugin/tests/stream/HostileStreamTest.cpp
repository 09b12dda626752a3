// Faulty and foreign datagrams from the device's address: nothing crashes,
// nothing is read past a datagram, no frame outgrows the caps, and the
// stream goes on afterwards.
#include "support/StreamChain.h"

#include <sys/resource.h>

#include <QElapsedTimer>

#include <future>
#include <random>

namespace {

bool within(const CQmdImageData& record)
{
    return record.m_columns >= 2 && record.m_columns <= CQmdStreamHandler::MaximumColumns && record.m_rows >= 1
        && record.m_rows <= CQmdStreamHandler::MaximumRows && record.m_data
        && record.m_data->size() <= CQmdStreamHandler::maximumCompressedSize(record.m_rows, record.m_columns);
}

double processSeconds()
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
         + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

} // namespace

using HostileStream = StreamChain;

TEST_F(HostileStream, EveryFaultOfTheDeviceIsSurvived)
{
    for (const std::string& name : QmdSim::faultNames()) {
        SCOPED_TRACE(name);
        QmdSim::Fault fault;
        ASSERT_TRUE(QmdSim::faultByName(name, fault));
        startChain();
        QmdSim::FrameSpec frame;
        frame.image = QmdSim::makeImage(QmdSim::Pattern::Noise, 16, 128, 5);
        frame.fragmentSize = 300;
        for (quint16 i = 0; i < 40; ++i)
            frame.points.push_back({i, quint16(i * 3), quint32(i * 1000), 5});
        frame.fault = fault;
        ASSERT_TRUE(device->send(QmdSim::frameDatagrams(frame)));
        if (fault == QmdSim::Fault::Profile1000) {
            // The stream cannot be read any further: emptied, never processed.
            QTest::qWait(200);
            ASSERT_TRUE(QTest::qWaitFor([this] { return datagrams.isEmpty(); }, TestSupport::WaitBoundMs));
            EXPECT_TRUE(frames.isEmpty());
        } else {
            ASSERT_TRUE(sentinel());
        }
        for (const auto& record : taken)
            EXPECT_TRUE(within(*record));
        const QList<StreamMessages::Message> reported = messages().take();
        for (const StreamMessages::Message& message : reported)
            EXPECT_NE(message.kind, QStringLiteral("exception"));
        if (fault == QmdSim::Fault::WrongSourcePort) {
            EXPECT_EQ(reported.size(), 1);
        }
        if (fault >= QmdSim::Fault::Columns0 && fault <= QmdSim::Fault::Rows0) {
            ASSERT_EQ(reported.size(), 1);
            EXPECT_EQ(reported[0].texts.value(0),
                      QStringLiteral("Unsupported image size %1 x %2")
                          .arg(fault == QmdSim::Fault::Rows0 ? 0 : 16)
                          .arg(fault == QmdSim::Fault::Columns0      ? 0
                               : fault == QmdSim::Fault::Columns1    ? 1
                               : fault == QmdSim::Fault::Columns4097 ? 4097
                               : fault == QmdSim::Fault::Columns65535 ? 65535
                                                                    : 128));
            EXPECT_EQ(handler->getDroppedImageCount(), 1u);
        }
        stopChain();
        drain();
        taken.clear();
    }
}

TEST_F(HostileStream, RandomDatagramsAreSurvived)
{
    startChain();
    std::mt19937 random(99);
    for (int i = 0; i < 10000; ++i) {
        QmdSim::Bytes bytes(random() % 200);
        for (auto& byte : bytes)
            byte = std::uint8_t(random());
        // Half of them get far enough to be read as the device's.
        if (i % 2 == 0 && bytes.size() >= 20) {
            const char* kinds[] = {QmdSim::StreamOn, QmdSim::LocalMax, QmdSim::WedgePos};
            std::copy_n("QMD ", 4, bytes.begin() + 8);
            std::copy_n(kinds[i % 3], 8, bytes.begin() + 12);
            bytes[0] = std::uint8_t((bytes[0] & 0xF0) | 2);
            if (bytes.size() >= 24 && i % 4 == 0) {
                bytes[20] = 0xBE;
                bytes[21] = 0xDE;
            }
        }
        // An unknown profile would end all processing: kept out here.
        const std::size_t extension = 12 + 4 * std::size_t(bytes.empty() ? 0 : bytes[0] & 0x0F);
        if (bytes.size() >= extension + 2 && (bytes[0] & 0x10)
            && !(bytes[extension] == 0xBE && bytes[extension + 1] == 0xDE))
            bytes[0] &= 0xEF;
        ASSERT_TRUE(device->send(bytes));
    }
    ASSERT_TRUE(sentinel());
    for (const auto& record : taken)
        EXPECT_TRUE(within(*record));
    for (const StreamMessages::Message& message : messages().take())
        EXPECT_NE(message.kind, QStringLiteral("exception"));
}

TEST_F(HostileStream, StopReturnsWithAndWithoutTrafficAndAnIdleChainRests)
{
    for (bool traffic : {false, true}) {
        SCOPED_TRACE(traffic ? "with traffic" : "idle");
        startChain();
        std::atomic<bool> sending{traffic};
        std::thread sender([&] {
            QmdSim::Device::Run run;
            run.frames = 1;
            run.framesPerSecond = 0;
            run.rows = 16;
            run.columns = 256;
            while (sending)
                device->run(run);
        });
        if (!traffic) {
            const double before = processSeconds();
            QElapsedTimer wall;
            wall.start();
            std::this_thread::sleep_for(std::chrono::milliseconds(1000));
            EXPECT_LT(processSeconds() - before, 0.5 * double(wall.elapsed()) / 1000.0);
        } else {
            QTest::qWait(300);
        }
        // A watchdog instead of a hang.
        std::packaged_task<void()> stopping([this] { stopChain(); });
        std::future<void> stopped = stopping.get_future();
        QElapsedTimer watch;
        watch.start();
        std::thread stopper(std::move(stopping));
        const bool inTime = stopped.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
        sending = false;
        sender.join();
        if (!inTime) {
            ADD_FAILURE() << "stop did not return within 5 s";
            stopper.detach();
            return;
        }
        stopper.join();
        drain();
    }
}

// A writer fed by a real controller's packets, as the recorder view feeds it.
#include "signalstreams/StreamWriterFixture.h"
#include "support/BridgeFixture.h"

#include "QorSim/SignalStreamCommands.h"
#include "TLV_CAL/controllers/AbstractSystemController.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace StreamWriterTests;

// Streams 5000 samples from the simulator through a real controller into one stream writer and
// compares the finished file byte for byte. The controller's packet signal feeds the writer, and
// the writer's own signal destroys it on the last packet, which ends the wait. The file is read
// only after that, once the writer is gone.
TEST_F(CStreamWriterTest, RecordsAStreamedChannelIntoOneFile)
{
    QorSim::CSignalStreamSettings settings;
    settings.samplesPerSecond = 10000;
    settings.samplesPerBlock = 100;
    settings.blocksPerStream = 50;
    settings.startTick = 3600 * 32000000000ULL;
    sim.commands.data->signalStreams()->setSettings(settings);
    // 32000000000 ticks make one second, so at 10000 samples per second one sample lasts 3200000
    // ticks.
    const quint64 period = 32000000000ULL / 10000;

    const QString channel = "CommandedScannerPositionXYZ";
    std::unique_ptr<CTssGenericStreamWriter> writer = makeWriter(channel, "mmCartesianSample", 0);
    ASSERT_NE(writer->connectionId(), CTssGenericStreamWriter::NoConnection);
    // The writer is the context object, so its destruction also ends this connection.
    QObject::connect(controller, &TLV_CAL::CAbstractSystemController::tssNewDataReceived, writer.get(),
                     [&](TLV_CAL::CAbstractSystemController*, const TLV_CAL::CTssPacketInfo& info,
                         const QByteArray& data) {
                         if (writer && info.connectionId == writer->connectionId())
                             writer->processPackage(info, data);
                     },
                     Qt::DirectConnection);
    // The recording ends in the last packet's own signal, as the view stops it.
    int packets = 0;
    QObject::connect(writer.get(), &CTssGenericStreamWriter::packageArrived, controller,
                     [&](int, bool last) {
                         ++packets;
                         // The writer dies while its own signal is being emitted, so the code that
                         // emits packageArrived must not touch the writer afterwards.
                         if (last)
                             writer.reset();
                     },
                     Qt::DirectConnection);
    ASSERT_TRUE(TLV_CAL_Tests::waitUntil([&] { return !writer; }, 60000));
    EXPECT_EQ(packets, 50);

    const QByteArray file = readFile(folder.filePath(channel + "_000000.bin"));
    const int headerSize = 24 + 17;
    ASSERT_EQ(file.size(), headerSize + 5000 * 12);
    EXPECT_EQ(little64(file, 21), settings.startTick);
    // The end tick is exclusive: 5000 * 3200000 = 16000000000 ticks, half a second after the
    // start.
    EXPECT_EQ(little64(file, 29), settings.startTick + 5000 * period);
    EXPECT_EQ(file.mid(headerSize), littleEndianFields(generated("mmCartesianSample", 0, 5000, period), 12));
    EXPECT_EQ(filesIn(folder.path()), QStringList{channel + "_000000.bin"});
}

// The stream writers' files: binary header, naming, roll-over, the start-time
// repair of rolled-over files, the connection's lifetime and the messages.
#include "signalstreams/StreamWriterFixture.h"
#include "support/CapturedDebugOutput.h"
#include "support/SimulatorRequests.h"

#include "Veltrano3/signalstreams/TssDigital16BitStreamWriter.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QtEndian>

#include <gtest/gtest.h>

using namespace StreamWriterTests;

namespace {

// Two digital samples (time stamp, value) as they lie in a binary record.
QByteArray digitalRecord(quint64 stamp, quint16 value)
{
    // The ten bytes may start uninitialized because the two writes below fill them all: eight for
    // the stamp, two for the value, both little-endian whatever the host's order is.
    QByteArray record(10, Qt::Uninitialized);
    qToLittleEndian(stamp, record.data());
    qToLittleEndian(value, record.data() + 8);
    return record;
}

// Channel name and specifier of the simulator's last data request.
std::pair<std::string, std::string> lastDataRequest(TLV_CAL_Tests::CSimulatedController& sim)
{
    namespace K = TLV_Kovlink;
    // This pair comes back unchanged when no request was recorded, so a comparison fails with a
    // readable text. Later requests overwrite earlier ones in the loop, which leaves the last.
    std::pair<std::string, std::string> request{"none", "none"};
    for (const QorSim::CRecordedFrame& frame : sim.simulator.frames().frames()) {
        if (!frame.isRequest() || frame.command != "RequestTimedSignalStreamData")
            continue;
        // The casts may give null when a child has another tag; the texts below stand in for it,
        // so the test reports a mismatch and does not crash.
        const auto* name = K::tagCast<K::TOBJ_NAME>(frame.child(1));
        const auto* specifier = K::tagCast<K::TOBJ_STRING>(frame.child(2));
        request = {name ? name->text() : "no name", specifier ? specifier->text() : "no specifier"};
    }
    return request;
}

// Reaches the file counter.
class CCounterWriter : public CTssDigital16BitStreamWriter
{
public:
    using CTssDigital16BitStreamWriter::CTssDigital16BitStreamWriter;
    // Lets a test begin near the end of the six-digit numbers without writing a million files
    // first.
    void setFileCounter(int counter) { m_fileCounter = counter; }
};

} // namespace

TEST_F(CStreamWriterTest, BinaryFileHoldsHeaderRecordsAndFinalTimeStamps)
{
    // The start needs more than 31 bits even in milliseconds, and the 5 extra ticks would be lost
    // if the header stored anything coarser than ticks.
    const quint64 t0 = (quint64(1) << 31) * TicksPerMillisecond + 5;
    const quint64 t1 = t0 + 2 * TicksPerMillisecond;
    // A folder named "encrypted" is no reason to leave the header unpatched.
    for (const QString subfolder : {"plain", "Encrypted-Runs"}) {
        SCOPED_TRACE(subfolder.toStdString());
        const QString path = folder.filePath(subfolder);
        ASSERT_TRUE(QDir().mkpath(path));
        // The simulator keeps the frames of both rounds of this loop, so the test compares with
        // the count before and not with 1.
        const int requestsBefore = simulatorRequests(sim, "RequestTimedSignalStreamData").size();
        auto writer = makeWriter("X", "digital16bit", 0, 268435456, path);
        ASSERT_EQ(simulatorRequests(sim, "RequestTimedSignalStreamData").size(), requestsBefore + 1);
        EXPECT_EQ(lastDataRequest(sim), std::make_pair(std::string("X"), std::string()));
        // Kept in a local, because the writer is gone by the time the cancel request is compared
        // with it.
        const int connectionId = writer->connectionId();
        ASSERT_NE(connectionId, CTssGenericStreamWriter::NoConnection);

        // The samples begin at number 7, so their stamps are 7 and 8 milliseconds after t0, while
        // the header must still carry the packet's own start, t0.
        writer->processPackage(packet(1, t0, t1), generated("digital16bit", 7, 2, TicksPerMillisecond, t0));
        const QString fileName = path + "/X_000000.bin";
        // The type name's length as a 32-bit number (0x0C = 12), then the name itself. After it
        // come the start, an end time that stays 0 while the file is open, and the rate, 0x3E8 =
        // 1000.
        QByteArray expected = QByteArray::fromHex("0C000000") + "digital16bit";
        QByteArray stamp(8, 0);
        qToLittleEndian(t0, stamp.data());
        expected += stamp + QByteArray(8, 0) + QByteArray::fromHex("E8030000");
        expected += digitalRecord(t0 + 7 * TicksPerMillisecond, 7) + digitalRecord(t0 + 8 * TicksPerMillisecond, 8);
        EXPECT_EQ(readFile(fileName).toHex().toStdString(), expected.toHex().toStdString());

        writer.reset();
        const QByteArray closed = readFile(fileName);
        // 36 header bytes and two records of 10.
        ASSERT_EQ(closed.size(), 56);
        // The start lies behind the length and the name, at 4 + 12 = 16, and the end 8 bytes
        // further on, at 24.
        EXPECT_EQ(little64(closed, 16), t0);
        EXPECT_EQ(little64(closed, 24), t1);
        // From byte 32 on come the rate and the records, which closing the file must leave as they
        // were; only the time stamps change.
        EXPECT_EQ(closed.mid(32), expected.mid(32));
        EXPECT_EQ(filesIn(path), QStringList{"X_000000.bin"});
        EXPECT_TRUE(sim.simulator.frames().waitFor(
            [](const QorSim::CRecordedFrame& frame) {
                return frame.isRequest() && frame.command == "CancelTimedSignalStreamData";
            },
            std::chrono::seconds(30)));
        // Destroying the writer cancels its stream, and the request names the stream by its
        // connection id.
        EXPECT_EQ(simulatorRequests(sim, "CancelTimedSignalStreamData").last(), QString::number(connectionId));
    }
}

TEST_F(CStreamWriterTest, WriterWithoutPacketsOrOutputLeavesNoFile)
{
    struct Case
    {
        const char* name;
        bool feed;
        int format;
        QByteArray payload;
        bool noController;
    };
    // Each case removes one thing that a file needs: a packet, bytes in it, a known format or a
    // controller. The last two carry three good samples, so an empty payload cannot be what keeps
    // the file away.
    const Case cases[] = {
        {"destroyed before any packet", false, 0, {}, false},
        {"an empty packet", true, 0, QByteArray(), false},
        {"a format that is neither binary nor CSV", true, 2, generated("digital16bit", 0, 3), false},
        {"no controller", true, 0, generated("digital16bit", 0, 3), true},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        QTemporaryDir empty;
        // Built directly and not through makeWriter, which always passes the connected
        // controller's handle.
        auto writer = std::make_unique<CTssDigital16BitStreamWriter>(
            test.noController ? -1 : handle(), "X", "digital16bit", 1000);
        writer->m_fileFormat = test.format;
        writer->setDataPath(empty.path());
        writer->requestData();
        QSignalSpy arrived(writer.get(), &CTssGenericStreamWriter::packageArrived);
        if (test.feed)
            writer->processPackage(packet(1, 0, 3 * TicksPerMillisecond), test.payload);
        // The signal reports the packet and not the output: it comes for an empty packet and for
        // an unknown format too, but not without a controller. It has to be counted before the
        // writer is destroyed.
        EXPECT_EQ(arrived.size(), test.feed && !test.noController ? 1 : 0);
        writer.reset();
        EXPECT_TRUE(filesIn(empty.path()).isEmpty());
    }
}

TEST_F(CStreamWriterTest, RollsOverWholeBlocksAtTheSizeLimit)
{
    // "digital16bit": a 36-byte header and 10-byte records; packets of two.
    struct Case
    {
        const char* name;
        qint64 limit;
        QList<int> fileSizes;
    };
    // One packet brings a file to 36 + 20 = 56 bytes and a second one to 76. A limit of 76
    // therefore takes both, while 75 sends the second packet to a new file. With 40 even the first
    // packet is too large, yet it is neither split nor preceded by a file holding only a header.
    const Case cases[] = {
        {"exactly reaching the limit stays", 76, {76}},
        {"passing it by one byte starts the next file", 75, {56, 56}},
        {"a block larger than the limit goes whole into a fresh file", 40, {56, 56}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        QTemporaryDir path;
        auto writer = makeWriter("X", "digital16bit", 0, test.limit, path.path());
        writer->processPackage(packet(1, 100, 200), generated("digital16bit", 0, 2));
        writer->processPackage(packet(2, 200, 300), generated("digital16bit", 2, 2));
        writer.reset();
        const QStringList files = filesIn(path.path());
        // Checked with ASSERT because the loop uses the same index for the expected sizes.
        ASSERT_EQ(files.size(), test.fileSizes.size());
        for (int index = 0; index < files.size(); ++index) {
            // Six digits, padded with zeros: index 1 gives X_000001.bin.
            EXPECT_EQ(files[index], QString("X_%1.bin").arg(index, 6, 10, QLatin1Char('0')));
            const QByteArray bytes = readFile(path.filePath(files[index]));
            EXPECT_EQ(bytes.size(), test.fileSizes[index]);
            // Each file's header spans its own packets.
            EXPECT_EQ(little64(bytes, 16), index == 0 ? 100u : 200u);
            // A single file covers both packets, 100 to 300. Of two files the first ends at 200,
            // where the second begins.
            EXPECT_EQ(little64(bytes, 24), index == 0 && files.size() == 2 ? 200u : 300u);
        }
    }
}

// Unlike a binary block, which stays whole, one CSV packet is divided between files at row
// boundaries. Five rows at two a file give 2, 2 and 1, and each file repeats the header.
TEST_F(CStreamWriterTest, DigitalCsvRowsSplitBetweenFiles)
{
    const QByteArray header = "Timestamp (days:hours:minutes:seconds:milliseconds); Value\n";
    // Header and two rows of "0:00:00:00:00n; n\n" fit.
    const qint64 limit = header.size() + 2 * 18;
    auto writer = makeWriter("X", "digital16bit", 1, limit);
    const QByteArray payload = generated("digital16bit", 0, 5);
    writer->processPackage(packet(1, 0, 5 * TicksPerMillisecond), payload);
    writer.reset();
    EXPECT_EQ(filesIn(folder.path()), QStringList({"X_000000.csv", "X_000001.csv", "X_000002.csv"}));
    const QByteArray rows = pythonRows("digital16bit", 1000, 0, payload);
    // split() removes the line breaks, so the comparisons below add one to each row again.
    const QList<QByteArray> expected = rows.split('\n');
    EXPECT_EQ(readFile(folder.filePath("X_000000.csv")), header + expected[0] + '\n' + expected[1] + '\n');
    EXPECT_EQ(readFile(folder.filePath("X_000001.csv")), header + expected[2] + '\n' + expected[3] + '\n');
    EXPECT_EQ(readFile(folder.filePath("X_000002.csv")), header + expected[4] + '\n');
}

TEST_F(CStreamWriterTest, FileNumbersGrowPastSixDigitsWithAMessage)
{
    // The limit of 56 is the size of a file with one packet, so each of the three packets needs a
    // file of its own.
    CCounterWriter writer(handle(), "X", "digital16bit", 56);
    writer.setDataPath(folder.path());
    writer.setFileCounter(999998);
    CapturedDebugOutput output;
    for (int block = 1; block <= 3; ++block)
        writer.processPackage(packet(block, 0, 0), generated("digital16bit", 0, 2));
    // Three files, but two messages: running past the six digits is reported and the recording
    // goes on.
    EXPECT_EQ(writerMessages().count("Error - maxFileCounter reached!"), 2);
    // The writer is a local object that outlives the check below, so its last file is closed by
    // this call and not by the destructor.
    writer.finish();
    // The list is sorted as text, which puts 1000000 before 999998.
    EXPECT_EQ(filesIn(folder.path()), QStringList({"X_1000000.bin", "X_999998.bin", "X_999999.bin"}));
}

TEST_F(CStreamWriterTest, RolledOverActuatorFileOfAStreamWithoutBlockOneGetsItsStartRepaired)
{
    // "degMmActuatorSample": L = 19, a 43-byte header and 20-byte samples; one
    // packet of 1000 samples fills a file.
    const int headerSize = 43;
    // 20043 bytes. The first packet reaches the limit exactly, which does not yet start a new
    // file; the second packet does.
    const qint64 limit = headerSize + 1000 * 20;
    const quint64 period = TicksPerMillisecond;
    const quint64 start = 500 * period + 17; // not where the samples say it is
    const quint64 end = start + 1000 * period;
    struct Case
    {
        const char* name;
        int firstBlock;
        int format;
        int samplesPerSecond;
        quint64 firstFileStart;
    };
    // The count back uses the samples in the file: 20000 bytes of data at 20 bytes each are 1000
    // samples, or 1000 periods before the end. It needs a rate above 0, as the period is derived
    // from it.
    const Case cases[] = {
        {"without block 1 the start follows from the end", 2, 0, 1000, end - 1000 * period},
        {"with block 1 the opening start stays", 1, 0, 1000, start},
        {"a rate of 0 gives no period to count back with", 2, 0, 0, start},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        QTemporaryDir path;
        auto writer = makeWriter("degMmActuatorSample", "degMmActuatorSample", test.format, limit, path.path());
        const QByteArray samples = generated("degMmActuatorSample", 0, 1000);
        writer->processPackage(packet(test.firstBlock, start, end, test.samplesPerSecond), samples);
        // This packet no longer fits, so the first file is closed while the stream goes on, which
        // is when a file counts as rolled over.
        writer->processPackage(packet(test.firstBlock + 1, end, end + 1000 * period, test.samplesPerSecond),
                               samples);
        writer.reset();
        const QByteArray first = readFile(path.filePath("degMmActuatorSample_000000.bin"));
        const QByteArray last = readFile(path.filePath("degMmActuatorSample_000001.bin"));
        ASSERT_EQ(first.size(), limit);
        ASSERT_EQ(last.size(), limit);
        // The name has 19 characters here, so the start lies at 4 + 19 = 23 and the end at 31.
        EXPECT_EQ(little64(first, 23), test.firstFileStart);
        EXPECT_EQ(little64(first, 31), end);
        // The last file, closed with the writer, is never repaired.
        EXPECT_EQ(little64(last, 23), end);
        EXPECT_EQ(little64(last, 31), end + 1000 * period);
    }
}

// The stream begins with block 2, as in the binary case whose start is counted back. A CSV file
// has no binary time fields, so writing at their offsets would overwrite part of the column
// header.
TEST_F(CStreamWriterTest, CsvFilesAreNeverRepaired)
{
    const QByteArray header = "Timestamp (days:hours:minutes:seconds:milliseconds); PEM0; PEM1; PEM2; PEM3; Z;\n";
    const QByteArray samples = generated("degMmActuatorSample", 0, 3);
    const QByteArray rows = pythonRows("degMmActuatorSample", 1000, 5 * TicksPerMillisecond, samples);
    // The limit is exactly one header and one packet's rows, which sends the second packet to a
    // second file.
    auto writer = makeWriter("degMmActuatorSample", "degMmActuatorSample", 1, header.size() + rows.size());
    writer->processPackage(packet(2, 5 * TicksPerMillisecond, 8 * TicksPerMillisecond), samples);
    // Sent with the same times as the packet before, so that both files must hold the same text
    // and one run of the reference serves for both.
    writer->processPackage(packet(3, 5 * TicksPerMillisecond, 8 * TicksPerMillisecond), samples);
    writer.reset();
    EXPECT_EQ(readFile(folder.filePath("degMmActuatorSample_000000.csv")), header + rows);
    EXPECT_EQ(readFile(folder.filePath("degMmActuatorSample_000001.csv")), header + rows);
}

TEST_F(CStreamWriterTest, ReRecordingOverALongerFileLeavesNoStaleTail)
{
    // Leaves a file of 4096 bytes under the name the writer is going to use. If it were opened
    // without being truncated, 4040 of the old bytes would remain behind the 56 new ones.
    QFile old(folder.filePath("X_000000.bin"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write(QByteArray(4096, 'z'));
    old.close();
    auto writer = makeWriter("X", "digital16bit", 0);
    writer->processPackage(packet(1, 0, 0), generated("digital16bit", 0, 2));
    writer.reset();
    EXPECT_EQ(readFile(folder.filePath("X_000000.bin")).size(), 56);
}

TEST_F(CStreamWriterTest, ReportsItsMistakesAsDebugMessages)
{
    // Each block below has its own scope, so its writer and its captured output end before the
    // next block starts. The lists are compared whole, which means that one message too many fails
    // as well.
    const QString deprecated = "The TSS channel X uses a deprecated time stamp format!";
    {
        SCOPED_TRACE("setDataPath after requestData keeps the path");
        CapturedDebugOutput output;
        // makeWriter has already called requestData, so the setDataPath call below comes too late.
        auto writer = makeWriter("X", "digital16bit", 0);
        const QString path = writer->dataPath();
        // The writer stores the path with native separators and one separator at the end, ready
        // for a file name to be appended.
        EXPECT_EQ(path, QDir::toNativeSeparators(folder.path()) + QDir::separator());
        writer->setDataPath(folder.filePath("other"));
        EXPECT_EQ(writerMessages(), QStringList{"Error - setDataPath() must be called before requestData()!"});
        EXPECT_EQ(writer->dataPath(), path);
    }
    {
        SCOPED_TRACE("requestData without a path sends nothing");
        const int before = simulatorRequests(sim, "RequestTimedSignalStreamData").size();
        CapturedDebugOutput output;
        CTssDigital16BitStreamWriter writer(handle(), "X", "digital16bit", 1000);
        writer.requestData();
        EXPECT_EQ(writerMessages(), QStringList{"Error - m_dataPath is not set!"});
        EXPECT_EQ(writer.connectionId(), CTssGenericStreamWriter::NoConnection);
        EXPECT_EQ(simulatorRequests(sim, "RequestTimedSignalStreamData").size(), before);
    }
    {
        SCOPED_TRACE("block 1 without integer time stamps, once");
        auto writer = makeWriter("X", "digital16bit", 0);
        CapturedDebugOutput output;
        // The last argument, 0, says that the packet has no integer time stamps. Block 2 says the
        // same and must not repeat the message.
        writer->processPackage(packet(1, 0, 0, 1000, 0, 0), generated("digital16bit", 0, 1));
        writer->processPackage(packet(2, 0, 0, 1000, 0, 0), generated("digital16bit", 1, 1));
        EXPECT_EQ(writerMessages(), QStringList{deprecated});
    }
    {
        SCOPED_TRACE("a file that cannot be opened, once");
        // The folder does not exist and the writer does not create it. Opening the stream still
        // succeeds, because the file is first opened when a packet brings data; hasFailed()
        // changes only then.
        auto writer = makeWriter("X", "digital16bit", 0, 268435456, folder.filePath("missing/folder"));
        CapturedDebugOutput output;
        EXPECT_FALSE(writer->hasFailed());
        writer->processPackage(packet(1, 0, 0), generated("digital16bit", 0, 1));
        writer->processPackage(packet(2, 0, 0), generated("digital16bit", 1, 1));
        // Two packets, one message. The ASSERT also protects the first() call below from an empty
        // list.
        ASSERT_EQ(writerMessages().size(), 1);
        EXPECT_TRUE(writerMessages().first().startsWith("Error - file " + QDir::toNativeSeparators(folder.path())));
        EXPECT_TRUE(writer->hasFailed());
    }
}

TEST_F(CStreamWriterTest, RefusesChannelNamesThatAreNoSingleFileName)
{
    // An empty name, names with either kind of path separator, the parent folder, and control
    // characters, of which 0x7F lies above the printable ASCII range.
    const QString names[] = {"", "../X", "a/b", "a\\b", "..", "X\nY", QString("X") + QChar(0x7F)};
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        QTemporaryDir path;
        // The data path is one level below the temporary folder, so a file that "../X" put beside
        // it would show up in the listing of the outer folder.
        ASSERT_TRUE(QDir(path.path()).mkdir("data"));
        const int before = simulatorRequests(sim, "RequestTimedSignalStreamData").size();
        CapturedDebugOutput output;
        CTssDigital16BitStreamWriter writer(handle(), name, "digital16bit", 1000);
        writer.setDataPath(path.filePath("data"));
        writer.requestData();
        // The packet arrives although no stream was opened. The refusal must hold for this call
        // and for finish() as well, without a second message.
        writer.processPackage(packet(1, 0, 0), generated("digital16bit", 0, 2));
        writer.finish();
        const QString refusal = QString("Error - the channel name \"%1\" cannot name a file!").arg(name);
        EXPECT_EQ(writerMessages(), QStringList{refusal});
        EXPECT_EQ(simulatorRequests(sim, "RequestTimedSignalStreamData").size(), before);
        EXPECT_TRUE(writer.hasFailed());
        EXPECT_EQ(filesIn(path.path()), QStringList{"data"});
        EXPECT_TRUE(filesIn(path.filePath("data")).isEmpty());
    }
}

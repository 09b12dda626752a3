// What the seven fixed-size writers make of the samples: CSV texts against the
// Python reference, binary records against a serial conversion, time texts.
#include "signalstreams/StreamWriterFixture.h"

#include "Veltrano3/signalstreams/TssGenericStreamWriter.h"

#include <QDir>
#include <QMap>

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

using namespace StreamWriterTests;

namespace {

// Gives 0 for a type outside the table, because QMap::value falls back to a default int.
// FourPartConversionKeepsThePacketOrder skips types by that 0, and it must, since
// littleEndianFields divides by this number.
int floatBytesPerSample(const QString& type)
{
    static const QMap<QString, int> sizes{{"mmCartesianSample", 12}, {"mmCartesianLine", 8}, {"pyrometerVoltage", 4},
                                          {"degMmActuatorSample", 20}, {"degActuatorSample", 12}};
    return sizes.value(type);
}

// Reads only the first file of a channel, number 000000, so a test using it must stay below the
// writer's size limit. A missing file reads as empty and shows up as a text mismatch.
QByteArray recorded(const QString& folder, const QString& channel, const QString& extension)
{
    return readFile(QDir(folder).filePath(channel + "_000000." + extension));
}

} // namespace

TEST_F(CStreamWriterTest, CsvFilesMatchThePythonReference)
{
    // Past 2^31 milliseconds, then three samples a second (a truncated period),
    // then a rate of 0, where every sample takes the packet's start.
    struct Packet
    {
        int samplesPerSecond;
        quint64 start;
        int firstSample;
        int count;
    };
    // Three ticks short of 2^31 milliseconds: the first row still falls in millisecond 2147483647
    // and the second, one period later, in 2147483648, so the crossing happens inside the packet.
    const quint64 late = (quint64(1) << 31) * TicksPerMillisecond - 3;
    // The sample numbers run on from packet to packet: 3 + 1000 = 1003 and 1003 + 7 = 1010.
    const Packet packets[] = {
        {1000, late, 3, 1000}, {3, 98765432109ULL, 1003, 7}, {0, 5 * TicksPerMillisecond, 1010, 3}};
    for (const QString& type : streamTypes()) {
        // The generator lays text bytes out unswapped; text records come from
        // wire bytes in their own test.
        if (type == "text")
            continue;
        SCOPED_TRACE(type.toStdString());
        QTemporaryDir path;
        auto writer = makeWriter(type, type, 1, 268435456, path.path());
        QByteArray expected = csvHeader(type);
        int block = 1;
        for (const Packet& sent : packets) {
            // Integer division drops the fraction: at 3 samples a second the period is 10666666666
            // ticks. The check for 0 avoids a division by zero and makes the packet end where it
            // starts.
            const quint64 period = sent.samplesPerSecond > 0 ? 32000000000ULL / sent.samplesPerSecond : 0;
            const QByteArray payload = generated(type, sent.firstSample, sent.count, period, sent.start);
            writer->processPackage(packet(block++, sent.start, sent.start + sent.count * period, sent.samplesPerSecond),
                                   payload);
            expected += pythonRows(type, sent.samplesPerSecond, sent.start, payload);
        }
        // The writer is destroyed before its file is read, because closing the file is part of
        // what it does.
        writer.reset();
        const QList<QByteArray> lines = recorded(path.path(), type, "csv").split('\n');
        const QList<QByteArray> expectedLines = expected.split('\n');
        // Equal sizes are asserted first, since the loop below indexes both lists with one
        // counter.
        ASSERT_EQ(lines.size(), expectedLines.size());
        for (int index = 0; index < lines.size(); ++index)
            ASSERT_EQ(lines[index].toStdString(), expectedLines[index].toStdString()) << "line " << index;
    }
}

TEST_F(CStreamWriterTest, CartesianCsvHeaderAndRowTimes)
{
    auto writer = makeWriter("mmCartesianSample", "mmCartesianSample", 1);
    writer->processPackage(packet(1, 0, 1000 * TicksPerMillisecond), generated("mmCartesianSample", 0, 1000));
    writer.reset();
    const QList<QByteArray> lines = recorded(folder.path(), "mmCartesianSample", "csv").split('\n');
    // The header, 1000 rows and the empty piece that split() leaves after the last line break.
    ASSERT_EQ(lines.size(), 1002);
    EXPECT_EQ(lines[0] + '\n', "Timestamp (days:hours:minutes:seconds:milliseconds); X; Y; Z;\n");
    EXPECT_TRUE(lines[3].startsWith("0:00:00:00:002; ")) << lines[3].toStdString();
    EXPECT_EQ(lines[1000], "0:00:00:00:999; 999.000000; 499.500000; -999.000000;");
}

TEST_F(CStreamWriterTest, DigitalValuesPrintUnsigned)
{
    struct Case
    {
        const char* type;
        std::vector<uint8_t> wire;
        QByteArray row;
    };
    // A record is an 8-byte time stamp followed by the value. 32000000000 ticks are 1000
    // milliseconds, hence one second. With every value bit set, a signed reading would print -1 in
    // both cases.
    const Case cases[] = {
        {"digital16bit", TLV_CAL_Tests::CRecordBytes().u64(32000000000ULL).u16(0xFFFF).bytes,
         "0:00:00:01:000; 65535\n"},
        {"digital32bit", TLV_CAL_Tests::CRecordBytes().u64(32000000000ULL).u16(0xFFFF).u16(0xFFFF).bytes,
         "0:00:00:01:000; 4294967295\n"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.type);
        QTemporaryDir path;
        auto writer = makeWriter(test.type, test.type, 1, 268435456, path.path());
        // The packet starts at 0 while the row says one second: digital rows take their time from
        // the record, not from the packet.
        writer->processPackage(packet(1, 0, 0), fromWire(test.wire));
        writer.reset();
        EXPECT_EQ(recorded(path.path(), test.type, "csv"), csvHeader(test.type) + test.row);
    }
}

TEST_F(CStreamWriterTest, ExtremeFloatsPrintAsPythonDoes)
{
    TLV_CAL_Tests::CRecordBytes wire;
    // FLT_MAX needs 39 digits before the point, and -0.0f has a sign to keep. The two values
    // around 5e-7 lie on either side of the rounding step of the sixth decimal, and 16777217 is
    // not representable as a float, so it is already 16777216 here.
    for (const float value : {FLT_MAX, -FLT_MAX, FLT_MIN, FLT_TRUE_MIN, -0.0f, 4.9999995e-7f, 5.0000005e-7f, 0.1f,
                              -123456.789f, 16777217.0f, INFINITY, -INFINITY})
        wire.f32(value);
    const QByteArray payload = fromWire(wire.bytes);
    auto writer = makeWriter("pyrometerVoltage", "pyrometerVoltage", 1);
    writer->processPackage(packet(1, 0, 0), payload);
    writer.reset();
    EXPECT_EQ(recorded(folder.path(), "pyrometerVoltage", "csv").toStdString(),
              (csvHeader("pyrometerVoltage") + pythonRows("pyrometerVoltage", 1000, 0, payload)).toStdString());
}

TEST(StreamWriterTimeText, FormatsDaysHoursMinutesSecondsMilliseconds)
{
    struct Case
    {
        quint64 ticks;
        const char* text;
    };
    // 31999999 is one tick short of a millisecond and still gives 0, so the text truncates and
    // does not round. 93784005 milliseconds are 86400000 + 7200000 + 180000 + 4000 + 5, one unit
    // of text for each part. Days have no fixed width.
    const Case cases[] = {
        {0, "0:00:00:00:000"},
        {31999999, "0:00:00:00:000"},
        {32000000000ULL, "0:00:00:01:000"},
        {2764800000000000ULL, "1:00:00:00:000"},
        {93784005ULL * 32000000ULL, "1:02:03:04:005"},
        {(quint64(1) << 31) * 32000000ULL, "24:20:31:23:648"},
        {~0ULL, "6671:23:59:12:303"},
    };
    for (const Case& test : cases) {
        // The largest tick count gives 17 characters, which with the terminator take 18 of the 20
        // bytes.
        char buffer[20];
        formatTimeStamp(test.ticks, buffer);
        EXPECT_STREQ(buffer, test.text) << test.ticks;
        EXPECT_EQ(timeStampToString(test.ticks), QString(test.text));
    }
}

TEST_F(CStreamWriterTest, FourPartConversionKeepsThePacketOrder)
{
    struct Case
    {
        QString type;
        QByteArray payload;
    };
    std::vector<Case> cases;
    for (const QString& type : streamTypes()) {
        if (floatBytesPerSample(type) == 0)
            continue;
        // Counts of 1 and 3 are fewer than four parts, 7 and 10 leave a remainder, and 1000
        // divides evenly.
        for (const int count : {1, 3, 7, 10, 1000})
            cases.push_back({type, generated(type, 11, count)});
    }
    // 45 bytes: three cartesian samples, two actuator samples, and the rest.
    for (const QString type : {"mmCartesianSample", "degMmActuatorSample"})
        cases.push_back({type, generated(type, 11, 4).left(45)});
    for (const Case& test : cases) {
        SCOPED_TRACE(test.type.toStdString() + " of " + std::to_string(test.payload.size()) + " bytes");
        for (const int format : {0, 1}) {
            QTemporaryDir path;
            auto writer = makeWriter(test.type, test.type, format, 268435456, path.path());
            writer->processPackage(packet(1, 7 * TicksPerMillisecond, 0), test.payload);
            writer.reset();
            if (format == 0) {
                const QByteArray file = recorded(path.path(), test.type, "bin");
                // For the 45-byte payloads this keeps 36 bytes of cartesian samples (3 * 12) or 40
                // bytes of actuator samples (2 * 20); the incomplete sample after them must not
                // reach the file.
                const QByteArray expected = littleEndianFields(test.payload, floatBytesPerSample(test.type));
                // The header takes 24 bytes besides the type name: 4 for the name's length, 8 each
                // for start and end time and 4 for the rate.
                EXPECT_EQ(file.mid(24 + test.type.size()).toHex().toStdString(), expected.toHex().toStdString());
            } else {
                EXPECT_EQ(recorded(path.path(), test.type, "csv").toStdString(),
                          (csvHeader(test.type) + pythonRows(test.type, 1000, 7 * TicksPerMillisecond, test.payload))
                              .toStdString());
            }
        }
    }
}

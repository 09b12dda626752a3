// Binary recordings made by the stream writers, turned into CSV files: against
// an independent Python conversion, against the writers' own CSV rows, and
// through the recorder view's convert button.
#include "signalstreams/StreamWriterFixture.h"
#include "support/CapturedDebugOutput.h"

#include "TLV_Common/options/StringOption.h"
#include "TestSupport/ModalAnswer.h"
#include "Veltrano3/shell/VeltranoOptions.h"
#include "Veltrano3/signalstreams/BinaryToCsvConverter.h"
#include "Veltrano3/signalstreams/TssSubframeBackchannelStreamWriter.h"
#include "Veltrano3/signalstreams/TssRecorderViewWidget.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QtEndian>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <system_error>

using namespace StreamWriterTests;
using TestSupport::ModalAnswer;

namespace {

// Seven milliseconds and five ticks: the time column must show 0:00:00:00:007 while the tick
// column keeps the odd 5, so a converter that rounds ticks to milliseconds is caught.
constexpr quint64 Start = 7 * TicksPerMillisecond + 5;

// Wire bytes of text records: time stamp, length, message (an even total:
// the payload is handed over in 16-bit words).
QByteArray textPayload(const std::vector<std::pair<quint64, std::string>>& messages)
{
    // Each record takes 12 bytes before its message. The four messages in everyType() have 5 + 0 +
    // 8 + 5 = 18 characters, so that payload is 4 * 12 + 18 = 66 bytes, an even total as required.
    TLV_CAL_Tests::CRecordBytes wire;
    for (const auto& [stamp, text] : messages) {
        // The 32-bit length goes out as two 16-bit halves, the high half first: "first" gives 0
        // and then 5.
        wire.u64(stamp).u16(quint16(text.size() >> 16)).u16(quint16(text.size()));
        wire.bytes.insert(wire.bytes.end(), text.begin(), text.end());
    }
    return fromWire(wire.bytes);
}

// Runs the reference script on a recording that is already on disk and returns what it prints. A
// script that fails or does not start is reported as a non-fatal failure and the output is still
// returned, so the caller has to check that it is not empty.
QByteArray pythonConversion(const QString& recording)
{
    QProcess python;
    const QString interpreter = QFile::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3";
    python.start(interpreter, {qEnvironmentVariable("VELTRANO_SOURCE_DIR")
                                   + "/Veltrano3/tests/signalstreams/BinaryToCsvReference.py",
                               recording});
    python.waitForStarted(60000);
    if (!python.waitForFinished(60000) || python.exitCode() != 0)
        ADD_FAILURE() << "the Python conversion failed: " << python.readAllStandardError().toStdString();
    return python.readAllStandardOutput();
}

// Everything one conversion yields, copied out so that it can be compared after the buffers, and a
// temporary converter, are gone.
struct Conversion
{
    CBinaryToCsvConverter::Outcome outcome;
    QString type;
    QByteArray text;
    QString reason;
    qint64 dropped = 0;
};

// Converts in memory, so a test can pass damaged or cut bytes without making a file. The converter
// may be shared between calls: its failure reason and dropped bytes are asked for after the
// conversion, so they are copied here before its next use.
Conversion convert(const QByteArray& recording, const CBinaryToCsvConverter& converter = CBinaryToCsvConverter())
{
    QBuffer input;
    input.setData(recording);
    input.open(QIODevice::ReadOnly);
    QBuffer output;
    output.open(QIODevice::WriteOnly);
    Conversion result;
    result.outcome = converter.convert(input, output, &result.type);
    result.text = output.data();
    result.reason = converter.failureReason();
    result.dropped = converter.droppedBytes();
    return result;
}

// The lines without their first column (the ticks) and without the header.
QList<QByteArray> withoutTicks(const QByteArray& text)
{
    // The text ends in a newline, so split() leaves an empty last element. It has no "; ",
    // indexOf() gives -1 and mid(1) of an empty line stays empty; the element therefore survives
    // and a missing final newline would show in a comparison.
    QList<QByteArray> lines = text.split('\n');
    lines.removeFirst();
    for (QByteArray& line : lines)
        line = line.mid(line.indexOf("; ") + 2);
    return lines;
}

} // namespace

// Each case: a type, the samples of its one packet, the rate, and the file
// format (0 binary, 1 CSV: only the back channel's encrypted CSV converts).
struct RecordingCase
{
    QString type;
    // The samples in the form processPackage() takes them, not the bytes of the finished file.
    QByteArray payload;
    int samplesPerSecond;
    int format = 0;
};

// A recording's plain header naming `type`, and `records` bytes after it.
QByteArray plainRecording(const QByteArray& type, const QByteArray& records)
{
    // The layout is a 4-byte little-endian type length, the type's characters without a closing
    // zero, 16 bytes left at zero here, and the sample rate as a 4-byte little-endian number. For
    // "unknownSample" that makes 4 + 13 + 20 = 37 bytes before the records.
    QByteArray bytes(4, '\0');
    qToLittleEndian<qint32>(type.size(), bytes.data());
    QByteArray values(20, '\0');
    qToLittleEndian<qint32>(1000, values.data() + 16);
    return bytes + type + values + records;
}

// Lets the stream writers themselves make the recordings, so the converter is tested on the bytes
// they produce and not on a copy of their format kept in the test.
class BinaryToCsvTest : public CStreamWriterTest
{
protected:
    // The writer's recording of the packet, binary (0) or CSV (1); the
    // writer's files name `coordinateSystem` as their type when it is given.
    QByteArray record(const RecordingCase& test, int format, const QString& coordinateSystem = {})
    {
        // A folder of its own for each recording: the check below that exactly one file was
        // written depends on it.
        QTemporaryDir path;
        // Makes a writer through its meta-object, which is how a class known only at run time can
        // be constructed. The result is null when no invokable constructor fits the arguments or
        // the object is no stream writer; the caller tests for that.
        const auto newWriter = [&](const QMetaObject* writerClass) {
            QObject* object = writerClass->newInstance(
                Q_ARG(HController, handle()), Q_ARG(QString, test.type),
                Q_ARG(QString, coordinateSystem.isEmpty() ? test.type : coordinateSystem), Q_ARG(qint64, 268435456));
            std::unique_ptr<CTssGenericStreamWriter> made(qobject_cast<CTssGenericStreamWriter*>(object));
            if (made) {
                made->m_fileFormat = format;
                made->setDataPath(path.path());
                made->requestData();
            }
            return made;
        };
        std::unique_ptr<CTssGenericStreamWriter> writer =
            test.type == QLatin1String("subframeBackchannelSample")
                ? newWriter(&CTssSubframeBackchannelStreamWriter::staticMetaObject)
                : makeWriter(test.type, test.type, format, 268435456, path.path());
        // makeWriter() is given the type for both names, so for another coordinate system its
        // writer serves just to tell the class. It is destroyed before its successor is made, as
        // both use the same folder; the meta-object is static and outlives it.
        if (writer && !coordinateSystem.isEmpty()) {
            const QMetaObject* writerClass = writer->metaObject();
            writer.reset();
            writer = newWriter(writerClass);
        }
        // ASSERT macros need a function returning void, so failures here are added by hand and an
        // empty array is returned. Callers see an empty recording.
        if (!writer) {
            ADD_FAILURE() << "no writer for " << test.type.toStdString();
            return {};
        }
        writer->processPackage(packet(1, Start, Start + 1000 * TicksPerMillisecond, test.samplesPerSecond),
                               test.payload);
        // Destroying the writer ends the recording; the file is looked for and read after that.
        writer.reset();
        // One file: "<channel>_000000.bin" or ".csv", or the encrypted name.
        const QStringList files = filesIn(path.path());
        if (files.size() != 1) {
            ADD_FAILURE() << test.type.toStdString() << ": " << files.join(' ').toStdString();
            return {};
        }
        // The bytes are read before the temporary folder is removed on return.
        return readFile(path.filePath(files.first()));
    }

    // Builds 35 cases: nine types with 1, 3 and 1000 samples (27), the back channel in two formats
    // with three sizes (6), one pyrometer recording at an uneven rate and one text recording.
    static std::vector<RecordingCase> everyType()
    {
        std::vector<RecordingCase> cases;
        for (const char* type : {"mmCartesianSample", "degActuatorSample", "mmCartesianLine", "degMmActuatorSample",
                                 "pyrometerVoltage", "smPayload", "qmdPayload", "digital16bit", "digital32bit"})
            for (const int count : {1, 3, 1000})
                cases.push_back({type, generated(type, 11, count, TicksPerMillisecond, Start), 1000});
        // The reference decrypts record by record: fewer samples.
        for (const int format : {0, 1})
            for (const int count : {1, 3, 40})
                cases.push_back({"subframeBackchannelSample",
                                 generated("subframeBackchannelSample", 11, count, TicksPerMillisecond, Start), 1000,
                                 format});
        // At 3 samples a second the period is 32000000000 / 3 ticks, which is no whole number, so
        // both conversions have to treat the remainder alike.
        cases.push_back({"pyrometerVoltage", generated("pyrometerVoltage", 0, 5), 3});
        // The texts cover an empty message, a zero byte inside a message, a separator inside a
        // message, and the largest 64-bit time stamp followed by a small one. The explicit length
        // 8 keeps the characters after the zero; without it the string would end at "cut".
        cases.push_back({"text",
                         textPayload({{32000000000ULL, "first"},
                                      {32000000001ULL, ""},
                                      {~0ULL, std::string("cut\0here", 8)},
                                      {5, "a;b c"}}),
                         1000});
        return cases;
    }
};

// Each recording goes once through the Python reference and once through each converter, and the
// texts must agree byte for byte. With chunks of seven, 1000 records make 142 full chunks and a
// last one of 6. Task counts of 0 and -3 must give the same text as 8.
TEST_F(BinaryToCsvTest, EveryConvertibleTypeMatchesThePythonConversion)
{
    // Eight tasks: the one- and three-record files have fewer records than
    // tasks; a chunk of seven records splits the larger files.
    const CBinaryToCsvConverter converters[] = {CBinaryToCsvConverter(8), CBinaryToCsvConverter(8, 7),
                                                CBinaryToCsvConverter(0), CBinaryToCsvConverter(-3, 1)};
    for (const RecordingCase& test : everyType()) {
        SCOPED_TRACE(test.type.toStdString() + " with " + std::to_string(test.payload.size()) + " bytes, format "
                     + std::to_string(test.format));
        const QByteArray recording = record(test, test.format);
        ASSERT_FALSE(recording.isEmpty());
        const QString file = folder.filePath("recording.bin");
        {
            // The inner scope closes the file before Python opens it; otherwise the last bytes
            // could still sit in the buffer.
            QFile out(file);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(recording);
        }
        const QByteArray expected = pythonConversion(file);
        // Without this check a reference run that printed nothing would match a converter that
        // wrote nothing.
        ASSERT_FALSE(expected.isEmpty());
        for (const CBinaryToCsvConverter& converter : converters) {
            const Conversion result = convert(recording, converter);
            EXPECT_EQ(result.outcome, CBinaryToCsvConverter::Outcome::Converted);
            // An encrypted CSV recording names no type.
            EXPECT_EQ(result.type, test.format == 0 ? test.type : QString());
            ASSERT_EQ(result.text.toStdString(), expected.toStdString());
        }
    }
}

TEST_F(BinaryToCsvTest, CartesianTicksGrowByThePeriodAndTheTotalsAreReported)
{
    // Has to exist before the conversion, since the totals are written to the debug output while
    // it runs.
    CapturedDebugOutput debug;
    const Conversion result =
        convert(record({"mmCartesianSample", generated("mmCartesianSample", 0, 1000), 1000}, 0), CBinaryToCsvConverter(8));
    const QList<QByteArray> lines = result.text.split('\n');
    // One header, 1000 rows and the empty element after the final newline make 1002.
    ASSERT_EQ(lines.size(), 1002);
    // As many fields in the header as in every row: both end with a separator.
    EXPECT_EQ(lines[0] + '\n', "Timestamp; Timestamp (days:hours:minutes:seconds:milliseconds); X; Y; Z;\n");
    EXPECT_EQ(lines[0].count(';'), lines[1].count(';'));
    EXPECT_TRUE(lines[1].startsWith(QByteArray::number(Start) + "; 0:00:00:00:007; "));
    // At 1000 samples a second the period is 32000000000 / 1000 = 32000000 ticks. Row n therefore
    // starts with Start + (n - 1) * 32000000, and row 1000 with 999 periods.
    EXPECT_TRUE(lines[2].startsWith(QByteArray::number(Start + 32000000) + "; "));
    EXPECT_TRUE(lines[1000].startsWith(QByteArray::number(Start + 999 * 32000000ULL) + "; "));
    // 1000 records over 8 tasks give 125 for each task.
    EXPECT_TRUE(debug.lines().contains("Elements / cores = 125"));
    EXPECT_TRUE(debug.lines().contains("Entries1: 1000"));
    EXPECT_TRUE(debug.lines().contains("Total: 1000"));
    // A type with a single value has a header without the closing separator, unlike the Cartesian
    // one above.
    EXPECT_TRUE(convert(record({"digital16bit", generated("digital16bit", 0, 1), 1000}, 0))
                    .text.startsWith("Timestamp; Timestamp (days:hours:minutes:seconds:milliseconds); Value\n"));
}

// Every case is recorded twice from the same payload, once as CSV and once as binary. The header
// rows are left out of the comparison because the converted one has the extra tick column.
TEST_F(BinaryToCsvTest, ConvertedRowsAgreeWithTheWritersCsvRows)
{
    // Where the writer's CSV row is the converted line without its ticks.
    const RecordingCase cases[] = {
        {"mmCartesianSample", generated("mmCartesianSample", 3, 250), 1000},
        {"mmCartesianLine", generated("mmCartesianLine", 3, 250), 1000},
        {"degMmActuatorSample", generated("degMmActuatorSample", 3, 250), 1000},
        {"digital16bit", generated("digital16bit", 3, 40), 1000},
        {"digital32bit", generated("digital32bit", 3, 40), 1000},
        {"text", textPayload({{32000000000ULL, "one"}, {64000000000ULL, ""}}), 1000},
    };
    for (const RecordingCase& test : cases) {
        SCOPED_TRACE(test.type.toStdString());
        // The empty element after the last newline is kept here just as withoutTicks() keeps it,
        // so both lists have the same length.
        const QList<QByteArray> written = [&] {
            QList<QByteArray> rows = record(test, 1).split('\n');
            rows.removeFirst();
            return rows;
        }();
        const Conversion result = convert(record(test, 0));
        ASSERT_EQ(result.outcome, CBinaryToCsvConverter::Outcome::Converted);
        EXPECT_EQ(withoutTicks(result.text), written);
    }
}

TEST_F(BinaryToCsvTest, HeadersAndRecordsThatCannotBeReadEndWithoutReadingPastTheFile)
{
    const QByteArray cartesian = record({"mmCartesianSample", generated("mmCartesianSample", 0, 4), 1000}, 0);
    // The rate follows the 4-byte type length, the 17 characters of "mmCartesianSample" and 16
    // further bytes, so it starts at byte 37.
    const int rateAt = 4 + 17 + 16;
    // Overwrites the four rate bytes in a copy, so the length stays the same and the shared
    // recording is untouched for the other cases.
    const auto withRate = [&](qint32 rate) {
        QByteArray bytes = cartesian;
        const qint32 value = qToLittleEndian(rate);
        return bytes.replace(rateAt, 4, reinterpret_cast<const char*>(&value), 4);
    };
    // Puts another number where the header says how long the type name is (17 in the recording),
    // to lead a reader to a negative length or far past the end.
    const auto withLength = [&](qint32 length) {
        QByteArray bytes = cartesian;
        const qint32 value = qToLittleEndian(length);
        return bytes.replace(0, 4, reinterpret_cast<const char*>(&value), 4);
    };
    const QByteArray text = record({"text", textPayload({{1, "whole!"}}), 1000}, 0);
    ASSERT_FALSE(text.isEmpty());
    const RecordingCase backchannel{"subframeBackchannelSample", generated("subframeBackchannelSample", 0, 3), 1000};
    const QByteArray encrypted = record(backchannel, 0);
    // Five header records and three samples, 88 bytes each. The cuts below rely on it: 300 bytes
    // end inside the fourth header record, and 5 bytes less than the whole end inside the last
    // sample.
    ASSERT_EQ(encrypted.size(), 5 * 88 + 3 * 88);
    QByteArray damaged = encrypted;
    // Alters one byte of the last record and keeps the file's length. Such a record fails the
    // whole conversion, whereas a record that is merely cut short is dropped and the rest
    // converted.
    damaged[damaged.size() - 1] = char(damaged.at(damaged.size() - 1) ^ 0x5a);
    using Outcome = CBinaryToCsvConverter::Outcome;
    const QString notARecording = QStringLiteral("The file is not a recording");
    // A Cartesian record has 12 bytes, so cutting 5 leaves 7 to drop; of the samples at 7, 8, 9
    // and 10 ms the last row is then the one at 9. The text case appends an 8-byte stamp, a 4-byte
    // length of 0x7fffffff and two characters: 14 bytes dropped, with "whole!" still the last row.
    // The cut back channel loses its sample at 9 ms and drops 88 - 5 = 83 bytes.
    const struct
    {
        const char* what;
        QByteArray recording;
        Outcome outcome;
        // Text that the last row must contain; empty where there is no row to look at.
        QByteArray lastLine;
        QString type; // of an unsupported one
        QString reason = {}; // the start of a failure's reason
        qint64 dropped = 0;  // bytes of a last record cut short
    } cases[] = {
        {"negative type length", withLength(-1), Outcome::Failed, {}, {}, notARecording},
        {"type length past the end", withLength(0x7fffffff), Outcome::Failed, {}, {}, notARecording},
        {"cut in the header", cartesian.left(30), Outcome::Failed, {}, {}, "The recording's header is cut short."},
        {"rate 0", withRate(0), Outcome::Failed, {}, {},
         "The recording's header gives the sample rate 0, which is no rate."},
        {"negative rate", withRate(-1000), Outcome::Failed, {}, {},
         "The recording's header gives the sample rate -1000, which is no rate."},
        {"a type no writer records", plainRecording("unknownSample", QByteArray(10, 'x')), Outcome::UnsupportedType,
         {}, "unknownSample"},
        {"cut record", cartesian.left(cartesian.size() - 5), Outcome::Converted, "0:00:00:00:009; ", {}, {}, 7},
        {"text length past the end", text + QByteArray::fromHex("0100000000000000ffffff7f") + "xy", Outcome::Converted,
         "0:00:00:00:000; whole!", {}, {}, 14},
        {"encrypted back channel", encrypted, Outcome::Converted, "0:00:00:00:009; ", {}},
        {"encrypted, cut in its last record", encrypted.left(encrypted.size() - 5), Outcome::Converted,
         "0:00:00:00:008; ", {}, {}, CRecordCipher::TextRecordSize - 5},
        {"encrypted, a damaged record", damaged, Outcome::Failed, {}, {},
         "The recording holds a record that cannot be read"},
        {"encrypted, cut in its header", encrypted.left(300), Outcome::Failed, {}, {}, notARecording},
        {"encrypted, naming another type", record(backchannel, 0, "otherSample"), Outcome::UnsupportedType, {},
         "otherSample"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        const Conversion result = convert(test.recording);
        EXPECT_EQ(result.outcome, test.outcome);
        // Any text starts with an empty one, so the second half is needed: it demands that no
        // reason is given where none is expected.
        EXPECT_TRUE(result.reason.startsWith(test.reason) && result.reason.isEmpty() == test.reason.isEmpty())
            << result.reason.toStdString();
        EXPECT_EQ(result.dropped, test.dropped);
        // An unsupported type is still named, so that the user can be told which it was, and not
        // even a header is written.
        if (test.outcome == Outcome::UnsupportedType) {
            EXPECT_EQ(result.type, test.type);
            EXPECT_TRUE(result.text.isEmpty());
        }
        if (!test.lastLine.isEmpty()) {
            // trimmed() removes the final newline; without it last() would be the empty element
            // behind that newline.
            const QList<QByteArray> lines = result.text.trimmed().split('\n');
            EXPECT_TRUE(lines.last().contains(test.lastLine)) << lines.last().toStdString();
        }
    }
    // Under another pass phrase an encrypted recording reads as nothing at all.
    const CBinaryToCsvConverter otherPhrase(0, 1 << 20, QStringLiteral("another"));
    EXPECT_EQ(convert(encrypted, otherPhrase).outcome, Outcome::Failed);
    // The encrypted CSV form has no plain header either, so the wrong pass phrase must end in a
    // failure here as well.
    EXPECT_EQ(convert(record(backchannel, 1), otherPhrase).outcome, Outcome::Failed);
}

TEST_F(BinaryToCsvTest, TheConvertButtonAsksAndReportsAsTheOperatorSeesIt)
{
    QTemporaryDir settings;
    CVeltranoOptions options(settings.filePath("Veltrano.ini"), nullptr);
    // The file dialog is expected to open in this folder. The recordings lie in another one, so
    // the dialog's start folder cannot be right merely because the file is there.
    options.getTssRecorderStoragePath()->setValue(folder.path());
    CTssRecorderViewWidget view(&options, nullptr);
    view.show();
    const QByteArray good = record({"mmCartesianSample", generated("mmCartesianSample", 0, 20), 1000}, 0);
    const QByteArray unsupported = plainRecording("unknownSample", QByteArray(20, 'x'));
    const QByteArray encrypted =
        record({"subframeBackchannelSample", generated("subframeBackchannelSample", 0, 5), 1000}, 0);
    // %in and %csv stand for the paths of the case and are filled in before the comparison, since
    // each case has its own temporary folder.
    const QString sameFileBox = "Output is the input: The output file %csv is the file to convert (the same name or "
                                "a link to it); writing it would destroy the recording.\n\nNothing was converted. "
                                "Rename the recording or remove the link, then convert again.";
    enum class Link
    {
        None,
        Symbolic,
        Hard
    };

    const struct
    {
        const char* what;
        QString name;
        QByteArray content;
        // Puts a folder where the CSV file would go, so the name exists but cannot be opened for
        // writing.
        bool outputIsFolder;
        // Content of a CSV file that is there beforehand; empty for none.
        QByteArray earlierCsv;
        // The buttons to click, one for each message box in the order the boxes appear. The file
        // dialog comes before them and is not counted.
        QList<QMessageBox::StandardButton> answers;
        QStringList boxes; // title: text
        // Besides "-", a "*" stands for the text convert() gives for the same recording; anything
        // else is the exact content expected.
        QByteArray csvLeft;   // "-" for no file
        Link csvLink = Link::None; // the CSV name made a link to the recording first
    } cases[] = {
        {"converted", "rec.bin", good, false, {}, {QMessageBox::Ok}, {"Converted: Converted successfully to %csv"}, "*"},
        {"the back channel's encrypted recording converted", "X_encryptedBinary_000000.bin", encrypted, false, {},
         {QMessageBox::Ok}, {"Converted: Converted successfully to %csv"}, "*"},
        {"upper-case suffix, declined", "rec.BIN", good, false, {}, {QMessageBox::No},
         {"Wrong suffix: %in seems to have the wrong suffix.\n\nContinue?"}, "-"},
        {"no suffix, accepted", "rec", good, false, {}, {QMessageBox::Yes, QMessageBox::Ok},
         {"Wrong suffix: %in seems to have the wrong suffix.\n\nContinue?", "Converted: Converted successfully to %csv"},
         "*"},
        {"unsupported type", "d32.bin", unsupported, false, {}, {QMessageBox::Ok},
         {"Unsupported coordinatesystem: unknownSample is currently not supported."}, "-"},
        {"unsupported type keeps the earlier CSV", "d32.bin", unsupported, false, "mine\n",
         {QMessageBox::Yes, QMessageBox::Ok},
         {"File exists: %csv already exists.\n\nReplace it?",
          "Unsupported coordinatesystem: unknownSample is currently not supported."},
         "mine\n"},
        {"a recording named .csv is its own output", "rec.csv", good, false, {}, {QMessageBox::Yes, QMessageBox::Ok},
         {"Wrong suffix: %in seems to have the wrong suffix.\n\nContinue?", sameFileBox}, good},
        {"the CSV name is a symbolic link to the recording", "rec.bin", good, false, {}, {QMessageBox::Ok},
         {sameFileBox}, good, Link::Symbolic},
        {"the CSV name is a hard link to the recording", "rec.bin", good, false, {}, {QMessageBox::Ok},
         {sameFileBox}, good, Link::Hard},
        {"empty file", "empty.bin", {}, false, {}, {QMessageBox::Ok}, {"File is empty: %in is empty!"}, "-"},
        {"not a recording", "notes.bin", "hello, this is no recording", false, {}, {QMessageBox::Ok},
         {"Conversion failed: Conversion of file %in failed: The file is not a recording: it starts with neither a "
          "recording's channel type nor an encrypted recording under the set pass phrase."},
         "-"},
        {"a recording cut in its last record", "cut.bin", good.left(good.size() - 5), false, {}, {QMessageBox::Ok},
         {"Converted without the recording's end: Converted to %csv, but without the last 7 byte(s) of the "
          "recording: its last record is cut short, as when the recording was not ended."},
         "*"},
        {"earlier CSV kept", "rec.bin", good, false, "mine\n", {QMessageBox::No},
         {"File exists: %csv already exists.\n\nReplace it?"}, "mine\n"},
        {"earlier CSV replaced", "rec.bin", good, false, "mine\n", {QMessageBox::Yes, QMessageBox::Ok},
         {"File exists: %csv already exists.\n\nReplace it?", "Converted: Converted successfully to %csv"}, "*"},
        {"output cannot be written", "rec.bin", good, true, {}, {QMessageBox::Yes, QMessageBox::Ok},
         {"File exists: %csv already exists.\n\nReplace it?", "Conversion failed: Conversion of file %in failed: The CSV file %csv could not be opened: Filename "
          "refers to a directory"},
         "-"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        QTemporaryDir place;
        const QString input = place.filePath(test.name);
        // The name is cut at its first dot, so "rec.BIN" gives "rec.csv". A name without a dot
        // just gets the letters appended: "rec" gives "reccsv".
        const QString csv = test.name.contains('.') ? place.filePath(test.name.section('.', 0, 0) + ".csv")
                                                    : input + "csv";
        {
            QFile file(input);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(test.content);
        }
        if (test.outputIsFolder) {
            ASSERT_TRUE(QDir().mkpath(csv));
        }
        if (test.csvLink == Link::Symbolic) {
            ASSERT_TRUE(QFile::link(input, csv));
        } else if (test.csvLink == Link::Hard) {
            std::error_code error;
            // The overload with an error code does not throw, so a file system that refuses the
            // link fails this case with a readable message.
            std::filesystem::create_hard_link(QFile::encodeName(input).toStdString(),
                                              QFile::encodeName(csv).toStdString(), error);
            ASSERT_FALSE(error) << error.message();
        }
        if (!test.earlierCsv.isEmpty()) {
            QFile file(csv);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(test.earlierCsv);
        }
        QStringList boxes;
        int next = 0;
        bool chosen = false;
        int answered = 0;
        // Each answer arms the next one, so that no two answer the same dialog.
        std::vector<std::unique_ptr<ModalAnswer>> answerers;
        // A std::function and not a plain lambda variable, because the body hands itself on to the
        // next answerer. It captures by reference and so must not outlive this round of the loop.
        std::function<bool(QWidget*)> answer = [&](QWidget* widget) {
            // There is one dialog for the file and one for each answer. With two answers the first
            // and second call arm a successor and the third does not. The successor is armed
            // before the click below, as that click may bring up the next dialog. The answerers
            // are held by pointer, so the vector can grow while one of them is running.
            if (++answered < 1 + test.answers.size())
                answerers.push_back(std::make_unique<ModalAnswer>(answer, 30000));
            if (auto* dialog = qobject_cast<QFileDialog*>(widget)) {
                EXPECT_EQ(dialog->windowTitle(), "Open binary file");
                EXPECT_EQ(QDir(dialog->directory()).canonicalPath(), QDir(folder.path()).canonicalPath());
                chosen = true;
                return ModalAnswer::fileDialogPath(input)(widget);
            }
            auto* box = qobject_cast<QMessageBox*>(widget);
            // A dialog that is no message box, or one more box than the case has answers for, is
            // not answered.
            if (!box || next >= test.answers.size())
                return false;
            // Title and text are noted before the click, while the box is still open.
            boxes << box->windowTitle() + ": " + box->text();
            QAbstractButton* button = box->button(test.answers.at(next++));
            if (!button)
                return false;
            button->click();
            return true;
        };
        answerers.push_back(std::make_unique<ModalAnswer>(answer, 30000));
        // The dialogs are answered while this click is being handled. Clearing the answerers
        // afterwards keeps one that was not used from answering a dialog of the next case.
        QTest::mouseClick(view.findChild<QPushButton*>("btn_convert"), Qt::LeftButton);
        answerers.clear();
        EXPECT_TRUE(chosen);
        QStringList expected;
        for (const QString& box : test.boxes)
            expected << QString(box).replace("%in", QDir::toNativeSeparators(input))
                            .replace("%csv", QDir::toNativeSeparators(csv));
        // Comparing the whole list checks the texts, their order and that no box is missing.
        EXPECT_EQ(boxes, expected) << boxes.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(readFile(input), test.content) << "the recording itself is never changed";
        if (test.csvLeft == "-") {
            // Asks for a file and not for mere existence, because the case with the folder leaves
            // a directory of that name.
            EXPECT_FALSE(QFileInfo(csv).isFile());
        } else if (test.csvLeft == "*") {
            EXPECT_EQ(readFile(csv), convert(test.content).text);
        } else {
            // Where the CSV name is a link or the recording itself, this reads the recording
            // through that name, so it also shows that the link was not replaced by other content.
            EXPECT_EQ(readFile(csv), test.csvLeft);
        }
    }
}

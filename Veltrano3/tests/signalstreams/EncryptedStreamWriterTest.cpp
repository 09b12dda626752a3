// Encrypted recordings of the back-channel stream, checked with the openssl
// command-line tool: key and initialisation vector derived from SHA-1 digests
// of the pass phrase's derivation bytes and the record's salt, then AES-128-CBC.
#include "signalstreams/StreamWriterFixture.h"
#include "support/CapturedDebugOutput.h"

#include "Veltrano3/signalstreams/RecordCipher.h"
#include "Veltrano3/signalstreams/TssSubframeBackchannelStreamWriter.h"

#include <QDir>
#include <QProcess>
#include <QtEndian>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>

using namespace StreamWriterTests;

namespace {

// Feeds the input to openssl and returns its raw output. A failure is reported without ending the
// test, and the comparison that follows then fails on the output as well.
QByteArray runTool(const QStringList& arguments, const QByteArray& input)
{
    QProcess tool;
    tool.start("openssl", arguments);
    if (!tool.waitForStarted(60000)) {
        ADD_FAILURE() << "openssl did not start";
        return {};
    }
    tool.write(input);
    // openssl reads until the end of its input; with the channel left open it would wait until the
    // time limit.
    tool.closeWriteChannel();
    if (!tool.waitForFinished(60000) || tool.exitCode() != 0)
        ADD_FAILURE() << "openssl " << arguments.join(' ').toStdString() << ": "
                      << tool.readAllStandardError().toStdString();
    return tool.readAllStandardOutput();
}

QByteArray sha1(const QByteArray& data)
{
    return runTool({"dgst", "-sha1", "-binary"}, data);
}

// The first 8 bytes of "quimbtel" in UTF-16LE: what the key derivation reads.
const QByteArray DerivationData = QByteArray("q\0u\0i\0m\0", 8);

struct CKey
{
    QByteArray key;
    QByteArray initialisationVector;
};

// Two chained digests of 20 bytes give the 32 bytes needed. The first 16 bytes of the first digest
// are the key; its last 4 and the first 12 of the second make the initialisation vector. The salt
// enters both, so every salt leads to another key.
CKey keyFor(const QByteArray& salt)
{
    const QByteArray first = sha1(DerivationData + salt);
    const QByteArray second = sha1(first + DerivationData + salt);
    return {first.left(16), first.mid(16, 4) + second.left(12)};
}

// Key and vector are handed over as hexadecimal numbers, so openssl derives nothing itself and
// puts no salt header of its own into the output. Its default padding stays on.
QStringList cipherArguments(const CKey& key)
{
    return {"enc", "-aes-128-cbc", "-K", key.key.toHex(), "-iv", key.initialisationVector.toHex()};
}

// The plain bytes of one record (salt and cipher text).
QByteArray decrypt(const QByteArray& record)
{
    // The first 8 bytes are the salt and the rest is cipher text. An 88-byte record leaves 80
    // bytes, which decrypt to 64 once the padding block is removed.
    return runTool(cipherArguments(keyFor(record.left(8))) << "-d", record.mid(8));
}

// Meant for plain texts that end in a zero. A text that fills its record has none and is compared
// as a whole.
QByteArray textOf(const QByteArray& plain)
{
    return plain.left(plain.indexOf('\0'));
}

// Gives one sample as its record should hold it. The payload is turned back into wire order, then
// each 8-byte field is reversed, from the high byte first to the low byte first. A sample has 8
// fields of 8 bytes, so field 3 of sample 2 starts at 2 * 64 + 3 * 8 = 152.
QByteArray doubles(const QByteArray& payload, int sample)
{
    const QByteArray wire = fromWire(std::vector<uint8_t>(payload.begin(), payload.end()));
    QByteArray values;
    for (int field = 0; field < 8; ++field) {
        QByteArray bytes = wire.mid(sample * 64 + field * 8, 8);
        std::reverse(bytes.begin(), bytes.end());
        values += bytes;
    }
    return values;
}

std::unique_ptr<CTssGenericStreamWriter> backChannelWriter(HController handle, const QString& folder, int format,
                                                           qint64 maxFileSize = 268435456)
{
    // Made as the recorder makes its writers.
    QObject* object = CTssSubframeBackchannelStreamWriter::staticMetaObject.newInstance(
        Q_ARG(HController, handle), Q_ARG(QString, "X"), Q_ARG(QString, "subframeBackchannelSample"),
        Q_ARG(qint64, maxFileSize));
    std::unique_ptr<CTssGenericStreamWriter> writer(qobject_cast<CTssGenericStreamWriter*>(object));
    // When the cast fails the unique pointer is empty and owns nothing, so the object has to be
    // deleted here; deleting null does nothing.
    if (!writer) {
        ADD_FAILURE() << "the meta-object made no back-channel writer";
        delete object;
        return writer;
    }
    writer->m_fileFormat = format;
    writer->setDataPath(folder);
    writer->requestData();
    return writer;
}

// Critical messages, which the cipher gives.
class CCapturedCriticalOutput
{
public:
    // Replaces the process-wide message handler and clears what an earlier instance captured.
    // While it lives, messages of other kinds are dropped and not passed on.
    CCapturedCriticalOutput() : m_previous(qInstallMessageHandler(&record)) { lines().clear(); }
    ~CCapturedCriticalOutput() { qInstallMessageHandler(m_previous); }
    static QStringList& lines()
    {
        // Static, because a message handler is a plain function with no object to store into. Two
        // instances alive together would share this list.
        static QStringList captured;
        return captured;
    }

private:
    static void record(QtMsgType type, const QMessageLogContext&, const QString& text)
    {
        if (type == QtCriticalMsg)
            lines().append(text);
    }
    QtMessageHandler m_previous;
};

// Encryption updates fail from the given call on.
std::atomic<int> g_updatesLeft{0};
int failingUpdate(EVP_CIPHER_CTX* context, unsigned char* out, int* length, const unsigned char* in, int inLength)
{
    // fetch_sub() returns the value before the subtraction: starting from 10, ten calls pass and
    // the eleventh returns 0, which is how EVP functions report failure. The counter goes on below
    // zero, so later calls fail too.
    if (g_updatesLeft.fetch_sub(1) <= 0)
        return 0;
    return CRecordCipher::openSslOperations().encryptUpdate(context, out, length, in, inLength);
}

} // namespace

// With a given salt the records are repeatable, so they can be compared byte for byte with what
// openssl makes of the same plain bytes, and not just decrypted again.
TEST(RecordCipher, RecordsEqualWhatOpensslEncrypts)
{
    const QByteArray salt = QByteArray::fromHex("0011223344556677");
    CRecordCipher cipher(CRecordCipher::defaultPassPhrase(), salt);
    QByteArray text(64, Qt::Uninitialized);
    QByteArray block(200, Qt::Uninitialized);
    // None of the 200 bytes is zero: the first would come at index 219, where 219 * 7 + 3 = 1536 =
    // 6 * 256. The text can thus not seem to end early.
    for (int index = 0; index < block.size(); ++index)
        block[index] = char(index * 7 + 3);
    text = block.left(64);
    const QStringList arguments = cipherArguments(keyFor(salt));

    const QByteArray textRecord = cipher.encryptText(text);
    // 8 bytes of salt and 80 of cipher text: 64 bytes fill four cipher blocks, and the padding
    // then adds a whole fifth one.
    ASSERT_EQ(textRecord.size(), 88);
    EXPECT_EQ(textRecord.left(8), salt);
    EXPECT_EQ(textRecord.mid(8).toHex(), runTool(arguments, text).toHex());

    const QByteArray blockRecord = cipher.encryptBlock(block.constData());
    // 200 bytes are padded to 13 cipher blocks, 208 bytes, and the salt makes it 216.
    ASSERT_EQ(blockRecord.size(), 216);
    EXPECT_EQ(blockRecord.left(8), salt);
    EXPECT_EQ(blockRecord.mid(8).toHex(), runTool(arguments, block).toHex());

    // Longer texts are cut to 64 bytes without a zero; shorter ones end in one.
    EXPECT_EQ(decrypt(cipher.encryptText(block.left(70))), block.left(64));
    EXPECT_EQ(decrypt(cipher.encryptText("17")), QByteArray("17") + QByteArray(62, '\0'));
    EXPECT_FALSE(cipher.hasFailed());
}

TEST_F(CStreamWriterTest, EncryptedBinaryFileHoldsHeaderRecordsAndOneRecordPerSample)
{
    const quint64 start = 1234567890123ULL;
    const quint64 period = 32000000000ULL / 1000;
    const QByteArray first = generated("subframeBackchannelSample", 0, 5);
    const QByteArray second = generated("subframeBackchannelSample", 5, 3);
    auto writer = backChannelWriter(handle(), folder.path(), 0);
    writer->processPackage(packet(1, start, start + 5 * period), first);
    writer->processPackage(packet(2, start + 5 * period, start + 8 * period), second);
    writer.reset();

    EXPECT_EQ(filesIn(folder.path()), QStringList{"X_encryptedBinary_000000.bin"});
    const QByteArray file = readFile(folder.filePath("X_encryptedBinary_000000.bin"));
    ASSERT_EQ(file.size(), 440 + 88 * 8);
    // "25" is the length of the type name after it. The end time is that of the first packet,
    // although a second one follows: the header is written when the file is opened.
    const QList<QByteArray> header = {"25", "subframeBackchannelSample", QByteArray::number(start),
                                      QByteArray::number(start + 5 * period), "1000"};
    for (int index = 0; index < 5; ++index) {
        const QByteArray plain = decrypt(file.mid(88 * index, 88));
        ASSERT_EQ(plain.size(), 64);
        EXPECT_EQ(textOf(plain), header[index]) << index;
        EXPECT_EQ(plain[header[index].size()], '\0');
        EXPECT_EQ(file.mid(88 * index, 8), file.left(8)) << "the header records share one salt";
    }
    QList<QByteArray> salts;
    for (int sample = 0; sample < 8; ++sample) {
        const QByteArray record = file.mid(440 + 88 * sample, 88);
        // Samples 0 to 4 come from the first packet; sample 5 is number 0 of the second.
        const QByteArray values = sample < 5 ? doubles(first, sample) : doubles(second, sample - 5);
        EXPECT_EQ(decrypt(record).toHex(), values.toHex()) << sample;
        salts << record.left(8);
    }
    // Packet 1 in parts of 1, 1, 1 and 2 samples; packet 2 all in its last part.
    EXPECT_EQ(salts[3], salts[4]);
    EXPECT_EQ(salts[5], salts[6]);
    EXPECT_EQ(salts[6], salts[7]);
    // One salt from each group that shares one, and the header's: six in all, which must differ
    // from one another.
    const QList<QByteArray> distinct{salts[0], salts[1], salts[2], salts[3], salts[5], file.left(8)};
    for (int one = 0; one < distinct.size(); ++one)
        for (int other = one + 1; other < distinct.size(); ++other)
            EXPECT_NE(distinct[one], distinct[other]) << one << " and " << other;
}

TEST_F(CStreamWriterTest, EncryptedCsvFileHoldsOneBlockRecordPerLine)
{
    const quint64 start = 77 * 32000000ULL;
    // Seven generated samples, then one whose line is longer than a block.
    TLV_CAL_Tests::CRecordBytes wide;
    for (int field = 0; field < 8; ++field) {
        // Written with all its digits this value takes 23 characters. Eight of them make 184, and
        // the time stamp and separators carry the line past 200 bytes.
        const double value = -1.234567890123457e-305;
        quint64 bits;
        std::memcpy(&bits, &value, sizeof bits);
        wide.u64(bits);
    }
    const QByteArray payload = generated("subframeBackchannelSample", 0, 7) + fromWire(wide.bytes);
    auto writer = backChannelWriter(handle(), folder.path(), 1);
    CapturedDebugOutput output;
    writer->processPackage(packet(1, start, start + 8 * 32000000ULL), payload);
    writer.reset();

    EXPECT_EQ(filesIn(folder.path()), QStringList{"X_encryptedCSV_000000.bin"});
    const QByteArray file = readFile(folder.filePath("X_encryptedCSV_000000.bin"));
    // One header line and eight sample lines, each in a block record of 216 bytes.
    ASSERT_EQ(file.size(), 216 * 9);
    const QByteArray header =
        "Timestamp (days:hours:minutes:seconds:milliseconds); SF0; SF1; SF2; SF3; SF4; SF5; SF6; SF7\n";
    EXPECT_EQ(decrypt(file.left(216)), header + QByteArray(200 - header.size(), '\0'));
    const QList<QByteArray> rows = pythonRows("subframeBackchannelSample", 1000, start, payload).split('\n');
    // Eight rows and the empty element after the last newline.
    ASSERT_EQ(rows.size(), 9);
    for (int line = 0; line < 8; ++line) {
        const QByteArray expected = rows[line] + '\n';
        const QByteArray plain = decrypt(file.mid(216 * (line + 1), 216));
        ASSERT_EQ(plain.size(), 200);
        // A line of exactly 200 bytes already fills the record and leaves no room for a zero,
        // hence "less than". A longer line loses its end, newline included.
        if (expected.size() < 200)
            EXPECT_EQ(textOf(plain).toStdString(), expected.toStdString()) << line;
        else
            EXPECT_EQ(plain.toStdString(), expected.left(200).toStdString()) << line;
    }
    EXPECT_GE(rows[7].size(), 200);
    // The message gives the length before the cut, and the added 1 is the newline that split()
    // removed.
    EXPECT_EQ(writerMessages(),
              QStringList{QString("Error - a CSV line of channel X is %1 bytes long; its record holds the first 200 "
                                  "bytes only!")
                              .arg(rows[7].size() + 1)});
}

TEST_F(CStreamWriterTest, EncryptedRollOverReplacesOnlyTheEndTimeRecord)
{
    const quint64 period = 32000000ULL;
    // The limit equals the header and five samples, 880 bytes, so the first packet fills the file
    // exactly and the second must open a new one.
    auto writer = backChannelWriter(handle(), folder.path(), 0, 440 + 88 * 5);
    writer->processPackage(packet(1, 100 * period, 105 * period), generated("subframeBackchannelSample", 0, 5));
    const QString firstFile = folder.filePath("X_encryptedBinary_000000.bin");
    const QByteArray before = readFile(firstFile);
    ASSERT_EQ(before.size(), 440 + 88 * 5);
    writer->processPackage(packet(2, 105 * period, 108 * period), generated("subframeBackchannelSample", 5, 3));
    const QByteArray after = readFile(firstFile);
    ASSERT_EQ(after.size(), before.size());
    // The end time is the fourth header record, bytes 264 to 351. All before and behind it must
    // stay as it was.
    EXPECT_EQ(after.left(264), before.left(264));
    EXPECT_EQ(after.mid(352), before.mid(352));
    // The end time was 105 periods from the first packet on, so the value does not change. The
    // bytes differ because the record is encrypted anew under another salt.
    EXPECT_NE(after.mid(264, 88), before.mid(264, 88));
    EXPECT_EQ(textOf(decrypt(after.mid(264, 88))), QByteArray::number(105 * period));
    writer.reset();
    const QByteArray next = readFile(folder.filePath("X_encryptedBinary_000001.bin"));
    ASSERT_EQ(next.size(), 440 + 88 * 3);
    // Records 2 and 3 of the new file's header are its start and end time: it starts where the
    // first file ended.
    EXPECT_EQ(textOf(decrypt(next.mid(176, 88))), QByteArray::number(105 * period));
    EXPECT_EQ(textOf(decrypt(next.mid(264, 88))), QByteArray::number(108 * period));
}

TEST_F(CStreamWriterTest, CipherFailureEndsTheRecordingWithoutABrokenRecord)
{
    // Encryption order: a packet's three samples, then (when it opens a file)
    // the five header records, or (when it rolls over) the end-time record.
    struct Case
    {
        const char* name;
        // Encryption calls that succeed before the failure. The first packet uses 3 + 5 = 8. With
        // 10, two samples of the second packet still pass and are kept, 5 in all. With 11, all
        // three pass and the end-time record fails, so the first file keeps its 3 samples and no
        // second file appears.
        int updates;
        qint64 limit;
        QStringList files;
        int firstFileSize;
    };
    const Case cases[] = {
        {"the third sample of the second packet", 10, 268435456, {"X_encryptedBinary_000000.bin"}, 440 + 5 * 88},
        {"the end-time record at the roll-over", 11, 440 + 3 * 88, {"X_encryptedBinary_000000.bin"}, 440 + 3 * 88},
    };
    // A copy of the real operations with one function exchanged, so everything but the update
    // works as usual.
    CRecordCipher::Operations failing = CRecordCipher::openSslOperations();
    failing.encryptUpdate = &failingUpdate;
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        QTemporaryDir path;
        g_updatesLeft = test.updates;
        CRecordCipher::setOperations(&failing);
        CCapturedCriticalOutput critical;
        auto writer = backChannelWriter(handle(), path.path(), 0, test.limit);
        // Three packets: the second meets the failure, and the third must add neither bytes nor a
        // second message.
        for (int block = 2; block <= 4; ++block)
            writer->processPackage(packet(block, 0, 0), generated("subframeBackchannelSample", 3 * block, 3));
        EXPECT_TRUE(writer->hasFailed());
        // The writer ends while the failing operations are still in place, so closing the
        // recording is covered too. They are reset afterwards because they are shared by all
        // ciphers and point to a local variable.
        writer.reset();
        CRecordCipher::setOperations(nullptr);

        EXPECT_EQ(filesIn(path.path()), test.files);
        EXPECT_EQ(readFile(path.filePath(test.files.first())).size(), test.firstFileSize);
        ASSERT_EQ(critical.lines().size(), 1);
        EXPECT_TRUE(critical.lines().first().startsWith("EVP_EncryptUpdate() failed "))
            << critical.lines().first().toStdString();
    }
}

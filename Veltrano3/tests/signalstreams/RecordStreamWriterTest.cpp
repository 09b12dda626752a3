// The writers of records with their own time stamps: sync payloads, Qmd
// payloads and text messages.
#include "signalstreams/StreamWriterFixture.h"
#include "support/BridgeFixture.h"
#include "support/CapturedDebugOutput.h"

#include "QorSim/SignalStreamCommands.h"
#include "TLV_CAL/controllers/AbstractSystemController.h"
#include "Veltrano3/signalstreams/TssQmdPayloadStreamWriter.h"
#include "Veltrano3/signalstreams/TssSmPayloadStreamWriter.h"
#include "Veltrano3/signalstreams/TssTextStreamWriter.h"

#include <QDir>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <cstring>

#include <sys/mman.h>
#include <unistd.h>

using namespace StreamWriterTests;
using TLV_CAL_Tests::CRecordBytes;

namespace {

// Appends the high half first, so 6145 goes in as 0 and then 6145. It returns the record so that
// calls can be nested; the innermost call then writes first.
CRecordBytes& u32(CRecordBytes& record, quint32 value)
{
    return record.u16(quint16(value >> 16)).u16(quint16(value));
}

// The same fields, little-endian, for a binary file.
struct CLittleEndian
{
    QByteArray bytes;
    template <typename Value>
    CLittleEndian& put(Value value)
    {
        // The lowest byte goes first, and the type of the argument sets the width: quint16(7)
        // gives 07 00, 6145u gives 01 18 00 00. A literal without its cast or suffix may therefore
        // write the wrong number of bytes. Floats must go through floatBits(), as the conversion
        // to quint64 would turn 1.5 into 1.
        for (size_t byte = 0; byte < sizeof value; ++byte)
            bytes += char(quint64(value) >> (8 * byte));
        return *this;
    }
};

// Stamp, length and text, 12 bytes ahead of the characters. The length is written as given and not
// checked against the text, so a test can claim 100 bytes for "cut".
std::vector<uint8_t> textRecord(quint64 stamp, const std::string& text, quint32 length)
{
    CRecordBytes record;
    u32(record.u64(stamp), length);
    record.bytes.insert(record.bytes.end(), text.begin(), text.end());
    return record.bytes;
}

// The honest form, whose length is that of the text: "ok" makes a record of 8 + 4 + 2 = 14 bytes.
std::vector<uint8_t> textRecord(quint64 stamp, const std::string& text)
{
    return textRecord(stamp, text, quint32(text.size()));
}

std::vector<uint8_t> joined(std::initializer_list<std::vector<uint8_t>> parts)
{
    std::vector<uint8_t> all;
    for (const auto& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Copies the bit pattern instead of converting the number: 1.5f becomes 0x3FC00000.
quint32 floatBits(float value)
{
    quint32 bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

} // namespace

TEST_F(CStreamWriterTest, PayloadRecordsGiveTheirLinesAndReversedFields)
{
    CRecordBytes sm;
    // Read from the inside out: the stamp, then 1, 2, 3 and 4, which makes 24 bytes.
    u32(u32(u32(u32(sm.u64(1000), 1), 2), 3), 4);
    CRecordBytes qmd;
    // Two records of 26 bytes: stamp, three floats, a 16-bit number and a 32-bit word. The second
    // stamp and word are large, to show where the columns made from them are cut.
    for (const auto& [stamp, word] : {std::pair<quint64, quint32>{512, 6145}, {(quint64(1) << 40) + 256, 0xFFFFFFFF}}) {
        u32(u32(u32(qmd.u64(stamp), floatBits(1.5f)), floatBits(-2.25f)), floatBits(0.125f)).u16(7);
        u32(qmd, word);
    }
    struct Case
    {
        const char* type;
        std::vector<uint8_t> wire;
        QByteArray rows;
        QByteArray records;
    };
    // The ten extra bytes of the second case are too few for a 24-byte record and must leave no
    // trace. In the qmd rows the second column fits the stamp divided by 256 without its high
    // bits: 2^40 + 256 gives 2^32 + 1, shown as 1. The word 6145 is 3 * 2048 + 1 and gives 3 and
    // 1; the word with all bits set gives 131071 and 2047, so these columns are 17 and 11 bits
    // wide.
    const Case cases[] = {
        {"smPayload", sm.bytes, "1000; 1; 2; 3; 4\n",
         CLittleEndian().put(quint64(1000)).put(1u).put(2u).put(3u).put(4u).bytes},
        {"smPayload", joined({sm.bytes, std::vector<uint8_t>(10, 0x55)}), "1000; 1; 2; 3; 4\n",
         CLittleEndian().put(quint64(1000)).put(1u).put(2u).put(3u).put(4u).bytes},
        {"qmdPayload", qmd.bytes,
         "512; 2; 1.500000; -2.250000; 0.125000; 7; 3; 1; 6145;\n"
         "1099511628032; 1; 1.500000; -2.250000; 0.125000; 7; 131071; 2047; 4294967295;\n",
         CLittleEndian()
                 .put(quint64(512)).put(floatBits(1.5f)).put(floatBits(-2.25f)).put(floatBits(0.125f))
                 .put(quint16(7)).put(6145u)
                 .put((quint64(1) << 40) + 256).put(floatBits(1.5f)).put(floatBits(-2.25f)).put(floatBits(0.125f))
                 .put(quint16(7)).put(0xFFFFFFFFu)
                 .bytes},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(std::string(test.type) + " of " + std::to_string(test.wire.size()) + " bytes");
        const QByteArray payload = fromWire(test.wire);
        // The expected rows are checked against the Python reference first, so that the writer is
        // not measured against a mistaken table.
        EXPECT_EQ(pythonRows(test.type, 1000, 0, payload), test.rows);
        for (const int format : {0, 1}) {
            QTemporaryDir path;
            auto writer = makeWriter(test.type, test.type, format, 268435456, path.path());
            writer->processPackage(packet(1, 5, 6), payload);
            // The writer is destroyed before its file is read, so that nothing it may still hold
            // back is missing.
            writer.reset();
            const QString name = path.filePath(QString(test.type) + (format == 0 ? "_000000.bin" : "_000000.csv"));
            // The records start after a header of 24 bytes plus the type name, 34 bytes for
            // qmdPayload. Hex keeps a failure readable.
            if (format == 1)
                EXPECT_EQ(readFile(name).toStdString(), (csvHeader(test.type) + test.rows).toStdString());
            else
                EXPECT_EQ(readFile(name).mid(24 + qstrlen(test.type)).toHex(), test.records.toHex());
        }
    }
}

TEST_F(CStreamWriterTest, StreamedTextRecordsBecomeLinesAsTheyCame)
{
    // Stamp units in one second: this value prints as 0:00:00:01:000 and its double as
    // 0:00:00:02:000.
    const quint64 second = 32000000000ULL;
    struct Case
    {
        const char* name;
        std::vector<std::vector<uint8_t>> blocks;
        QByteArray lines;
        QByteArray records;
        QStringList messages;
    };
    // Each inner vector is one packet. Text is written without escaping, so "a;b\nc!" spreads over
    // two lines of the CSV file. In the last case both packets hold a record that claims 100
    // bytes: the records before it are kept, and the message comes once for the writer, not once
    // per packet.
    const Case cases[] = {
        {"an empty text, then a separator and a line feed",
         {joined({textRecord(second, ""), textRecord(2 * second, "a;b\nc!")})},
         "0:00:00:01:000; \n0:00:00:02:000; a;b\nc!\n",
         CLittleEndian().put(second).put(0u).put(2 * second).put(6u).bytes + "a;b\nc!",
         {}},
        {"a lone byte after the records", {joined({textRecord(second, "ok"), {'Z'}})}, "0:00:00:01:000; ok\n",
         CLittleEndian().put(second).put(2u).bytes + "ok", {}},
        {"a length past the packet ends the walk, reported once",
         {joined({textRecord(second, "ok"), textRecord(second, "cut", 100)}), textRecord(second, "xy", 100)},
         "0:00:00:01:000; ok\n", CLittleEndian().put(second).put(2u).bytes + "ok",
         {"Error - a text record of channel text runs past the end of its packet; the rest of the packet is "
          "skipped!"}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        for (const int format : {0, 1}) {
            scriptBlocks(test.blocks);
            QTemporaryDir path;
            CapturedDebugOutput output;
            auto writer = makeWriter("text", "text", format, 268435456, path.path());
            QSignalSpy arrived(writer.get(), &CTssGenericStreamWriter::packageArrived);
            // With the writer as context object, the connection ends when the writer is destroyed.
            QObject::connect(controller, &TLV_CAL::CAbstractSystemController::tssNewDataReceived, writer.get(),
                             [&](TLV_CAL::CAbstractSystemController*, const TLV_CAL::CTssPacketInfo& info,
                                 const QByteArray& data) {
                                 // The controller's signal is not tied to one stream, so packets
                                 // of other connections have to be passed over.
                                 if (info.connectionId == writer->connectionId())
                                     writer->processPackage(info, data);
                             });
            // All packets must have arrived before the writer goes, or the file would end early.
            ASSERT_TRUE(TLV_CAL_Tests::waitUntil([&] { return arrived.size() == int(test.blocks.size()); }, 30000));
            writer.reset();
            EXPECT_EQ(writerMessages(), test.messages);
            if (format == 1) {
                const QByteArray file = readFile(path.filePath("text_000000.csv"));
                EXPECT_EQ(file.toStdString(), (csvHeader("text") + test.lines).toStdString());
                QByteArray reference;
                // The reference runs block by block, because a record that runs past the end stops
                // the walk through its own packet only.
                for (const auto& block : test.blocks)
                    reference += pythonRows("text", 1000, 0, fromWire(block));
                EXPECT_EQ(reference.toStdString(), test.lines.toStdString());
            } else {
                // The 24 fixed bytes of the header and the four letters of "text".
                EXPECT_EQ(readFile(path.filePath("text_000000.bin")).mid(28).toHex(), test.records.toHex());
            }
        }
    }
}

// The writers' own conversion, reached directly.
template <typename Writer>
class CDirectWriter : public Writer
{
public:
    using Writer::Writer;
    using Writer::convertPackage;
};

TEST_F(CStreamWriterTest, RecordsThatRunPastThePacketAreNotReadBeyondIt)
{
    // The packet ends where an inaccessible page begins.
    const long page = sysconf(_SC_PAGESIZE);
    char* pages =
        static_cast<char*>(mmap(nullptr, 2 * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
    ASSERT_NE(pages, MAP_FAILED);
    // Any read past the first page now stops the process at once, where ordinary memory might hand
    // back stray bytes unnoticed.
    ASSERT_EQ(mprotect(pages + page, page, PROT_NONE), 0);
    // Puts the last byte of the packet right before the closed page. Each call overwrites the one
    // before, so a packet must be converted before the next is placed, and it must fit into one
    // page.
    const auto atPageEnd = [&](const std::vector<uint8_t>& bytes) {
        char* start = pages + page - bytes.size();
        std::memcpy(start, bytes.data(), bytes.size());
        return start;
    };
    // The second text would start at offset 28. In 32 bits, 28 + 0xFFFFFFF0 wraps round to 12,
    // which lies inside the 32-byte packet, so a check that adds the two that way would let the
    // length pass.
    const std::vector<uint8_t> text = joined({textRecord(5, "fine"), textRecord(5, "long", 0xFFFFFFF0u)});
    // Ten bytes remain after the first record, two short of the stamp and length of another.
    const std::vector<uint8_t> head = joined({textRecord(5, "fine"), std::vector<uint8_t>(10, 1)});
    // One whole record of 24 bytes and 23 more, a single byte short of the second.
    const std::vector<uint8_t> payload = joined({CRecordBytes().u64(5).raw(16).bytes, std::vector<uint8_t>(23, 1)});
    // Likewise one whole record of 26 bytes and 25 more.
    const std::vector<uint8_t> qmd = CRecordBytes().u64(5).raw(18 + 25).bytes;
    CapturedDebugOutput output;
    for (const int format : {0, 1}) {
        CDirectWriter<CTssTextStreamWriter> textWriter(handle(), "text", "text", 268435456);
        CDirectWriter<CTssSmPayloadStreamWriter> payloadWriter(handle(), "smPayload", "smPayload", 268435456);
        CDirectWriter<CTssQmdPayloadStreamWriter> qmdWriter(handle(), "qmdPayload", "qmdPayload", 268435456);
        for (CTssGenericStreamWriter* writer :
             std::initializer_list<CTssGenericStreamWriter*>{&textWriter, &payloadWriter, &qmdWriter}) {
            writer->m_fileFormat = format;
            writer->setDataPath(folder.filePath(QString::number(format)));
        }
        // Created before the first conversion, so that the writers find their folder.
        ASSERT_TRUE(QDir().mkpath(folder.filePath(QString::number(format))));
        textWriter.convertPackage(atPageEnd(text), int(text.size()), false);
        textWriter.convertPackage(atPageEnd(head), int(head.size()), false);
        payloadWriter.convertPackage(atPageEnd(payload), int(payload.size()), false);
        qmdWriter.convertPackage(atPageEnd(qmd), int(qmd.size()), false);
    }
    munmap(pages, 2 * page);
    // Only the text writers report, once each.
    EXPECT_EQ(writerMessages().size(), 2);
    // One line from each of the two packets; a stamp of 5 is far below a millisecond and prints as
    // zero.
    EXPECT_EQ(readFile(folder.filePath("1/text_000000.csv")), csvHeader("text") + "0:00:00:00:000; fine\n"
                                                                  + "0:00:00:00:000; fine\n");
    EXPECT_EQ(readFile(folder.filePath("1/smPayload_000000.csv")), csvHeader("smPayload") + "5; 0; 0; 0; 0\n");
    // Header, type name and exactly one record: the incomplete second one adds nothing.
    EXPECT_EQ(readFile(folder.filePath("0/qmdPayload_000000.bin")).size(), 24 + 10 + 26);
}

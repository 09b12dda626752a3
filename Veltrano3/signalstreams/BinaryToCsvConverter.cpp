/*
 * Turns binary recordings into semicolon-separated text. convert() reads the channel type at the
 * input's current position and picks a converter; if none fits, it tries the encrypted layouts.
 * Fixed-size samples and payloads go through convertParallel(), which decodes on the calling
 * thread, formats on the thread pool and writes in record order. The digital, text and encrypted
 * CSV layouts stay on the calling thread. The failure text and dropped byte count live in members
 * that convert() resets, so one object serves one conversion at a time.
 */
#include "Veltrano3/signalstreams/BinaryToCsvConverter.h"

#include "Veltrano3/signalstreams/TssGenericStreamWriter.h"

#include <QFuture>
#include <QCoreApplication>
#include <QIODevice>
#include <QList>
#include <QMap>
#include <QThread>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>
#include <QtDebug>
#include <QtEndian>

#include <charconv>
#include <cstring>
#include <functional>
#include <memory>

namespace {

// The unit of the time stamps. Sampled recordings divide it by their rate: 100000 samples per
// second give 320000 ticks from one sample to the next.
constexpr quint64 TicksPerSecond = 32000000000ULL;
// Start, end and rate as they lie in the file, 20 bytes without padding. sizeof(SHeaderValues) may
// be larger and must not take its place.
constexpr int HeaderValuesSize = 8 + 8 + 4;

// Ends with a separator so that writeHeader() can append the channel's own column names directly.
const char* const TimeColumns = "Timestamp; Timestamp (days:hours:minutes:seconds:milliseconds); ";

struct SHeaderValues
{
    quint64 start = 0;
    quint64 end = 0;
    qint32 sampleRate = 0;
};

bool readExactly(QIODevice& input, char* buffer, qint64 size)
{
    // A short read counts as failure just like an error, so callers never decode a partly filled
    // buffer.
    return input.read(buffer, size) == size;
}

// `reason` says why not; a recording of samples needs a rate to time them.
bool readHeaderValues(QIODevice& input, qint64& remaining, SHeaderValues& values, QString& reason, bool needsRate)
{
    char bytes[HeaderValuesSize];
    // The size test comes first so that a file that is too short gets the message about its header
    // and no read is tried.
    if (remaining < HeaderValuesSize || !readExactly(input, bytes, HeaderValuesSize)) {
        reason = QCoreApplication::translate("CBinaryToCsvConverter", "The recording's header is cut short.");
        return false;
    }
    // 'remaining' is the caller's variable. Taking the header off it leaves exactly the bytes of
    // the records, from which the record count and the dropped bytes are worked out.
    remaining -= HeaderValuesSize;
    values.start = qFromLittleEndian<quint64>(bytes);
    values.end = qFromLittleEndian<quint64>(bytes + 8);
    values.sampleRate = qFromLittleEndian<qint32>(bytes + 16);
    // Rejecting zero and negative rates here is what allows the callers to divide by the rate.
    // Recordings whose records carry their own time stamps pass false, and their rate may be
    // anything.
    if (needsRate && values.sampleRate <= 0) {
        reason = QCoreApplication::translate("CBinaryToCsvConverter",
                                             "The recording's header gives the sample rate %1, which is no rate.")
                     .arg(values.sampleRate);
        return false;
    }
    return true;
}

bool writeHeader(QIODevice& output, const char* columns)
{
    const QByteArray line = (QString::fromLatin1(TimeColumns) + QString::fromLatin1(columns)).toLocal8Bit();
    // Compares against the encoded bytes and not the characters, since the local encoding may use
    // several bytes for one.
    return output.write(line) == line.size();
}

bool writeAll(QIODevice& output, const QByteArray& bytes)
{
    return output.write(bytes) == bytes.size();
}

// Why a conversion stopped that found nothing wrong in the recording itself.
QString failureOfDevices(const QIODevice& input, const QIODevice& output)
{
    // The output is asked first, so when both devices report an error the message names the CSV
    // file. Only when neither reports one is the recording itself blamed.
    if (!output.errorString().isEmpty() && output.errorString() != QLatin1String("Unknown error"))
        return QCoreApplication::translate("CBinaryToCsvConverter", "The CSV file could not be written: %1")
            .arg(output.errorString());
    if (!input.errorString().isEmpty() && input.errorString() != QLatin1String("Unknown error"))
        return QCoreApplication::translate("CBinaryToCsvConverter", "The recording could not be read: %1")
            .arg(input.errorString());
    return QCoreApplication::translate("CBinaryToCsvConverter",
                                       "The recording holds a record that cannot be read (damaged or encrypted "
                                       "under another pass phrase).");
}

// The C conventions of "%llu", "%u", "%hu" and "%.6f" in the C locale,
// without printf's cost per field.
char* putUnsigned(char* out, quint64 value)
{
    // The largest 64-bit value, 18446744073709551615, has 20 digits, so 20 bytes are enough. No
    // terminating zero is written; the returned pointer marks the end and is where the next field
    // goes.
    return std::to_chars(out, out + 20, value).ptr;
}

// Writes six decimals, so 1.5 becomes "1.500000". Sign, 39 digits, point and decimals make at most
// 47 characters, within the 64 granted.
char* putFloat(char* out, float value)
{
    // A float prints with at most 39 digits before the point.
    return std::to_chars(out, out + 64, double(value), std::chars_format::fixed, 6).ptr;
}

// "%.16g", as the back channel's writer prints its values.
char* putDouble(char* out, double value)
{
    // Sixteen significant digits without trailing zeros, so 0.5 stays "0.5". The longest results,
    // such as "-1.234567890123456e-308", have 23 characters.
    return std::to_chars(out, out + 32, value, std::chars_format::general, 16).ptr;
}

char* putSeparator(char* out)
{
    *out++ = ';';
    *out++ = ' ';
    return out;
}

// "<ticks>; <time text>; "
char* putTimeColumns(char* out, quint64 ticks)
{
    // Ticks first, then the same moment as readable text.
    out = putSeparator(putUnsigned(out, ticks));
    formatTimeStamp(ticks, out);
    // formatTimeStamp() leaves a zero-terminated text, so its end has to be searched for. The
    // separator then overwrites the terminator, which keeps zeros out of the CSV line.
    return putSeparator(out + std::strlen(out));
}

// Shared loop of the format functions: 'line' writes one record into the buffer and returns the
// end. It works on the range it is given and on local data only, so several calls can run at once
// on different parts of one array.
template <typename Record, typename Line>
CBinaryToCsvConverter::SLines formatLines(const Record* records, int first, int last, Line line)
{
    CBinaryToCsvConverter::SLines lines;
    // 'last' is inclusive, so an empty share arrives as last = first - 1, for example 0 to -1, and
    // gives no lines.
    if (last < first)
        return lines;
    // 80 bytes a line is an estimate that saves reallocations; longer lines only make the text
    // grow.
    lines.text.reserve((last - first + 1) * 80);
    // Used again for each record. 'line' gets no size, so a new format must stay below 1024
    // characters per line.
    char buffer[1024];
    for (int index = first; index <= last; ++index) {
        char* end = line(buffer, records[index]);
        lines.text.append(buffer, int(end - buffer));
        ++lines.count;
    }
    return lines;
}

float floatAt(const char* bytes)
{
    // Going through an integer and memcpy makes the result independent of the host's byte order
    // and of the alignment of 'bytes'. The bytes 00 00 80 3F give 1.0.
    const quint32 bits = qFromLittleEndian<quint32>(bytes);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

double doubleAt(const char* bytes)
{
    const quint64 bits = qFromLittleEndian<quint64>(bytes);
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// Decrypts the records of an encrypted recording. The records of one part of
// a packet share their salt, so a key is derived again only when the salt
// changes.
class CRecordReader
{
public:
    static constexpr int TextRecordSize = CRecordCipher::TextRecordSize;
    static constexpr int BlockRecordSize = CRecordCipher::BlockRecordSize;

    explicit CRecordReader(const QString& passPhrase) : m_passPhrase(passPhrase) {}

    bool decrypt(const char* record, int size, QByteArray& plain)
    {
        // A record is its 8-byte salt followed by the encrypted bytes. The salt is copied, since
        // the caller's buffer is filled again for the next chunk while m_salt has to last.
        const QByteArray salt(record, 8);
        // The missing cipher covers the first record; after that only a different salt leads to a
        // new one.
        if (!m_cipher || salt != m_salt) {
            m_cipher = std::make_unique<CRecordCipher>(m_passPhrase, salt);
            m_salt = salt;
        }
        return m_cipher->decrypt(record + 8, size - 8, plain);
    }

    // The 64 plain bytes of a text record.
    bool block64(const char* record, QByteArray& plain)
    {
        // The size check lets the caller read eight doubles from the result without further tests.
        return decrypt(record, TextRecordSize, plain) && plain.size() == 64;
    }

    // The text of a text or block record: its plain block up to the first zero.
    bool text(const char* record, int size, QByteArray& text)
    {
        // A block of the wrong length is refused before the zero is looked for. A block without a
        // zero is full and is kept whole.
        if (!decrypt(record, size, text) || text.size() != (size == TextRecordSize ? 64 : CRecordCipher::BlockSize))
            return false;
        const int zero = text.indexOf('\0');
        if (zero >= 0)
            text.truncate(zero);
        return true;
    }

private:
    QString m_passPhrase;
    QByteArray m_salt;
    std::unique_ptr<CRecordCipher> m_cipher;
};

// Accepts a text only if all of it is one number in range. "25" passes, while "", "25a", " 25" and
// a number too large for the type fail. This strictness is also how convertEncrypted() tells the
// binary layout from others.
template <typename Number>
bool parseDecimal(const QByteArray& text, Number& value)
{
    const char* end = text.constData() + text.size();
    const auto result = std::from_chars(text.constData(), end, value);
    return !text.isEmpty() && result.ec == std::errc() && result.ptr == end;
}

} // namespace

// Both numbers end up at least 1, because convertParallel() divides by the thread count and its
// loop must advance by at least one record. A thread count of zero or less selects the machine's
// own.
CBinaryToCsvConverter::CBinaryToCsvConverter(int threadCount, int chunkRecords, QString passPhrase)
    : m_threadCount(threadCount > 0 ? threadCount : qMax(1, QThread::idealThreadCount())),
      m_chunkRecords(qMax(1, chunkRecords)), m_passPhrase(std::move(passPhrase))
{
}

CBinaryToCsvConverter::Outcome CBinaryToCsvConverter::convert(QIODevice& input, QIODevice& output,
                                                              QString* type) const
{
    using Converter = bool (CBinaryToCsvConverter::*)(qint64, QIODevice&, QIODevice&) const;
    // Two channel types share convertCartesianFile() because their records have the same layout of
    // three floats. A new type needs its exact name from the file here, as the lookup respects
    // case.
    static const QMap<QString, Converter> converters{
        {QStringLiteral("mmCartesianSample"), &CBinaryToCsvConverter::convertCartesianFile},
        {QStringLiteral("degActuatorSample"), &CBinaryToCsvConverter::convertCartesianFile},
        {QStringLiteral("mmCartesianLine"), &CBinaryToCsvConverter::convertCartesianLineFile},
        {QStringLiteral("degMmActuatorSample"), &CBinaryToCsvConverter::convertActuatorFile},
        {QStringLiteral("digital16bit"), &CBinaryToCsvConverter::convertDigital16bitFile},
        {QStringLiteral("digital32bit"), &CBinaryToCsvConverter::convertDigital32bitFile},
        {QStringLiteral("pyrometerVoltage"), &CBinaryToCsvConverter::convertPyrometerFile},
        {QStringLiteral("qmdPayload"), &CBinaryToCsvConverter::convertQmdPayloadFile},
        {QStringLiteral("smPayload"), &CBinaryToCsvConverter::convertSmPayloadFile},
        {QStringLiteral("text"), &CBinaryToCsvConverter::convertTextFile},
    };
    // Cleared for each call so that a reused converter does not report the result of an earlier
    // recording.
    m_failure.clear();
    m_droppedBytes = 0;
    // The recording may start behind the beginning of the device. This position is kept for the
    // encrypted attempt, which has to go back to it.
    const qint64 start = input.pos();
    qint64 remaining = input.size() - start;
    // An encrypted recording starts with its salt: the length is then
    // mostly negative or runs past the file, and nothing is allocated for it.
    bool plainHeader = false;
    QString typeText;
    char lengthBytes[4];
    // For the type "text" the file starts with 04 00 00 00 and then the four letters, so 8 bytes
    // are taken off 'remaining' before the converter sees it.
    if (remaining >= 4 && readExactly(input, lengthBytes, 4)) {
        remaining -= 4;
        const qint32 typeLength = qFromLittleEndian<qint32>(lengthBytes);
        // Testing the length against the bytes left keeps a nonsense length from reaching read().
        if (typeLength >= 0 && typeLength <= remaining) {
            const QByteArray typeBytes = input.read(typeLength);
            plainHeader = typeBytes.size() == typeLength;
            remaining -= typeLength;
            typeText = readUtf8Text(typeBytes.constData(), typeBytes.size());
        }
    }
    // A readable name is not yet proof of a plain recording, because a salt can happen to look
    // like a small length. An unknown name therefore falls through to the encrypted attempt.
    if (plainHeader) {
        const auto found = converters.constFind(typeText);
        if (found != converters.constEnd()) {
            if (type)
                *type = typeText;
            if ((this->*found.value())(remaining, input, output))
                return Outcome::Converted;
            // A converter that found a fault in the header has set its own text, which must not be
            // replaced by the general one.
            if (m_failure.isEmpty())
                m_failure = failureOfDevices(input, output);
            return Outcome::Failed;
        }
    }
    Outcome outcome = Outcome::Failed;
    // The return value says whether the file was recognized and 'outcome' how it went. Only an
    // unrecognized file goes on to the messages below.
    if (convertEncrypted(start, input, output, type, outcome)) {
        if (outcome == Outcome::Failed && m_failure.isEmpty())
            m_failure = failureOfDevices(input, output);
        return outcome;
    }
    if (!plainHeader) {
        m_failure = QCoreApplication::translate(
            "CBinaryToCsvConverter",
            "The file is not a recording: it starts with neither a recording's channel type nor an encrypted "
            "recording under the set pass phrase.");
        return Outcome::Failed;
    }
    if (type)
        *type = typeText;
    // Reached with a well-formed header whose name has no converter. The name has been passed to
    // the caller, so it can be shown.
    return Outcome::UnsupportedType;
}

bool CBinaryToCsvConverter::convertEncrypted(qint64 start, QIODevice& input, QIODevice& output, QString* type,
                                             Outcome& outcome) const
{
    // Both attempts below begin with a seek, which a sequential device cannot do.
    if (input.isSequential())
        return false;
    CRecordReader reader(m_passPhrase);
    // A binary one: five text records, the type's length, the type, the start
    // and end time stamps and the rate, all in decimal.
    constexpr int HeaderRecords = 5;
    QByteArray header(HeaderRecords * CRecordReader::TextRecordSize, Qt::Uninitialized);
    QByteArray texts[HeaderRecords];
    // After this read the input stands right behind the five header records.
    // convertEncryptedBackchannel() relies on that position to count its samples.
    bool binary = input.seek(start) && readExactly(input, header.data(), header.size());
    for (int index = 0; binary && index < HeaderRecords; ++index)
        binary = reader.text(header.constData() + index * CRecordReader::TextRecordSize, CRecordReader::TextRecordSize,
                             texts[index]);
    SHeaderTexts values;
    qint32 typeLength = 0;
    quint64 end = 0;
    // A text record holds 64 characters, so a longer name is compared by its first 64. For
    // "subframeBackchannelSample" the first text must be "25" and the second must have 25
    // characters. The end stamp has to parse as well, but serves only as a test here.
    binary = binary && parseDecimal(texts[0], typeLength) && typeLength >= 0
             && texts[1].size() == qMin(typeLength, 64) && parseDecimal(texts[2], values.start)
             && parseDecimal(texts[3], end) && parseDecimal(texts[4], values.sampleRate);
    if (binary) {
        values.type = QString::fromLatin1(texts[1]);
        if (type)
            *type = values.type;
        if (values.type != QLatin1String("subframeBackchannelSample"))
            outcome = Outcome::UnsupportedType;
        else
            outcome = convertEncryptedBackchannel(values, input, output) ? Outcome::Converted : Outcome::Failed;
        return true;
    }
    // A CSV one: block records of lines, the column header first.
    QByteArray first(CRecordReader::BlockRecordSize, Qt::Uninitialized);
    QByteArray line;
    // Decrypting the first block tells whether the pass phrase fits. The second seek goes back to
    // it because it holds the column header and has to be converted with the rest.
    if (!input.seek(start) || !readExactly(input, first.data(), first.size())
        || !reader.text(first.constData(), first.size(), line) || !input.seek(start))
        return false;
    outcome = convertEncryptedCsv(input, output) ? Outcome::Converted : Outcome::Failed;
    return true;
}

bool CBinaryToCsvConverter::convertEncryptedBackchannel(const SHeaderTexts& header, QIODevice& input,
                                                        QIODevice& output) const
{
    // Must precede the division below, and stands before writeHeader() so that a bad rate leaves
    // the output untouched.
    if (header.sampleRate <= 0)
        return false;
    if (!writeHeader(output, "SF0; SF1; SF2; SF3; SF4; SF5; SF6; SF7;\n"))
        return false;
    const quint64 period = TicksPerSecond / quint64(header.sampleRate);
    // The reader and 'plain' are shared by all records through the lambda. That works because
    // convertParallel() calls the decoder on one thread, record after record; only the formatting
    // runs in parallel.
    CRecordReader reader(m_passPhrase);
    QByteArray plain;
    return convertParallel<SBackchannelData>(
        input.size() - input.pos(), CRecordReader::TextRecordSize, input, output,
        [&](const char* bytes, qint64 index, SBackchannelData& record) {
            if (!reader.block64(bytes, plain))
                return false;
            record.timeStamp = header.start + quint64(index) * period;
            for (int field = 0; field < 8; ++field)
                record.values[field] = doubleAt(plain.constData() + 8 * field);
            return true;
        },
        &CBinaryToCsvConverter::formatBackchannelLines);
}

bool CBinaryToCsvConverter::convertEncryptedCsv(QIODevice& input, QIODevice& output) const
{
    CRecordReader reader(m_passPhrase);
    const int recordSize = CRecordReader::BlockRecordSize;
    QByteArray bytes;
    QByteArray lines;
    QByteArray line;
    // A record cut short by the end of the file gives no line.
    m_droppedBytes = (input.size() - input.pos()) % recordSize;
    for (qint64 count = (input.size() - input.pos()) / recordSize; count > 0;) {
        const int chunk = int(qMin<qint64>(chunkRecords(recordSize), count));
        bytes.resize(chunk * recordSize);
        if (!readExactly(input, bytes.data(), bytes.size()))
            return false;
        lines.clear();
        for (int index = 0; index < chunk; ++index) {
            // One unreadable block ends the conversion. The lines of its own chunk are lost, while
            // earlier chunks have already been written.
            if (!reader.text(bytes.constData() + index * recordSize, recordSize, line))
                return false;
            // The blocks already hold finished text with its line ends, so nothing is added
            // between them and no column header is written.
            lines += line;
        }
        if (!writeAll(output, lines))
            return false;
        count -= chunk;
    }
    return true;
}

int CBinaryToCsvConverter::chunkRecords(int recordSize) const
{
    // The large encrypted records would otherwise make chunks of a hundred
    // megabytes and more.
    constexpr int MaximumChunkBytes = 32 << 20;
    // The limit is 33554432 bytes, which allows 2796202 records of 12 bytes. The outer qMax keeps
    // one record per chunk even for a record larger than the limit, where the division gives 0.
    return qMax(1, qMin(m_chunkRecords, MaximumChunkBytes / recordSize));
}

QString CBinaryToCsvConverter::readUtf8Text(const char* bytes, int n)
{
    // Text may be padded with zeros, so it ends at the first one: six bytes "text\0\0" give
    // "text". Without a zero all n bytes count.
    const char* zero = static_cast<const char*>(std::memchr(bytes, 0, size_t(qMax(0, n))));
    return QString::fromUtf8(bytes, zero ? int(zero - bytes) : n);
}

CBinaryToCsvConverter::SLines CBinaryToCsvConverter::formatCartesianLines(const SMmCartesianData* records, int first,
                                                                          int last)
{
    // A line ends with ";" before the line break, like the column header that
    // convertCartesianFile() writes. The number and order of the fields must follow that header.
    return formatLines(records, first, last, [](char* out, const SMmCartesianData& record) {
        out = putTimeColumns(out, record.timeStamp);
        out = putSeparator(putFloat(out, record.x));
        out = putSeparator(putFloat(out, record.y));
        out = putFloat(out, record.z);
        *out++ = ';';
        *out++ = '\n';
        return out;
    });
}

CBinaryToCsvConverter::SLines CBinaryToCsvConverter::formatCartesianLineLines(const SMmCartesianLineData* records,
                                                                              int first, int last)
{
    return formatLines(records, first, last, [](char* out, const SMmCartesianLineData& record) {
        out = putTimeColumns(out, record.timeStamp);
        out = putSeparator(putFloat(out, record.x));
        out = putFloat(out, record.y);
        *out++ = ';';
        *out++ = '\n';
        return out;
    });
}

CBinaryToCsvConverter::SLines CBinaryToCsvConverter::formatActuatorLines(const SActuatorData* records, int first,
                                                                         int last)
{
    return formatLines(records, first, last, [](char* out, const SActuatorData& record) {
        out = putTimeColumns(out, record.timeStamp);
        // The list fixes the column order PEM0 to PEM3; z follows outside the loop because its
        // separator has no space after it.
        for (const float value : {record.pem0, record.pem1, record.pem2, record.pem3})
            out = putSeparator(putFloat(out, value));
        out = putFloat(out, record.z);
        *out++ = ';';
        *out++ = '\n';
        return out;
    });
}

CBinaryToCsvConverter::SLines CBinaryToCsvConverter::formatBackchannelLines(const SBackchannelData* records, int first,
                                                                            int last)
{
    return formatLines(records, first, last, [](char* out, const SBackchannelData& record) {
        out = putTimeColumns(out, record.timeStamp);
        // Seven values with a full separator and the eighth by itself, matching the header SF0 to
        // SF7.
        for (int field = 0; field < 7; ++field)
            out = putSeparator(putDouble(out, record.values[field]));
        out = putDouble(out, record.values[7]);
        *out++ = ';';
        *out++ = '\n';
        return out;
    });
}

CBinaryToCsvConverter::SLines CBinaryToCsvConverter::formatPyrometerLines(const SPyrometerData* records, int first,
                                                                          int last)
{
    return formatLines(records, first, last, [](char* out, const SPyrometerData& record) {
        out = putFloat(putTimeColumns(out, record.timeStamp), record.voltage);
        *out++ = ';';
        *out++ = '\n';
        return out;
    });
}

CBinaryToCsvConverter::SLines CBinaryToCsvConverter::formatSmPayloadLines(const SSmData* records, int first, int last)
{
    return formatLines(records, first, last, [](char* out, const SSmData& record) {
        out = putTimeColumns(out, record.timeStamp);
        out = putSeparator(putUnsigned(out, record.value1));
        out = putSeparator(putUnsigned(out, record.value2));
        out = putSeparator(putUnsigned(out, record.value3));
        out = putUnsigned(out, record.value4);
        *out++ = ';';
        *out++ = '\n';
        return out;
    });
}

CBinaryToCsvConverter::SLines CBinaryToCsvConverter::formatQmdPayloadLines(const SQmdData* records, int first,
                                                                           int last)
{
    return formatLines(records, first, last, [](char* out, const SQmdData& record) {
        out = putTimeColumns(out, record.timeStamp);
        out = putSeparator(putFloat(out, record.x));
        out = putSeparator(putFloat(out, record.y));
        out = putSeparator(putFloat(out, record.z));
        // Both integers widen to 64 bits without loss, so one function serves the 16-bit and the
        // 32-bit field.
        out = putSeparator(putUnsigned(out, record.wedgePosition));
        out = putUnsigned(out, record.rawValue);
        *out++ = ';';
        *out++ = '\n';
        return out;
    });
}

// 'decode' turns the bytes of one record into a Record and may refuse it, which ends the
// conversion. 'format' turns a range of records into lines and runs on pool threads, so it must
// not touch shared state. With no whole record the loop is skipped and the result is true, leaving
// a CSV with only its column header.
template <typename Record, typename Decode, typename Format>
bool CBinaryToCsvConverter::convertParallel(qint64 remaining, int recordSize, QIODevice& input, QIODevice& output,
                                            Decode decode, Format format) const
{
    qDebug("Start");
    const qint64 count = remaining / recordSize;
    m_droppedBytes = remaining % recordSize;
    // The number of shares a chunk is cut into. How many of them run at once is up to the global
    // pool.
    const int threads = m_threadCount;
    qDebug().noquote() << QStringLiteral("Elements / cores = %1").arg(count / threads);
    qint64 total = 0;
    QByteArray bytes;
    // Two chunks in turn: the lines of one are written while the next one's
    // are formatted.
    std::vector<Record> records[2];
    QList<QFuture<SLines>> pending;
    // Waits for each task even after a failed write, so when it returns, no task of that chunk
    // still reads its record buffer. Taking the results in list order keeps the lines in recording
    // order.
    const auto writePending = [&]() {
        bool written = true;
        for (QFuture<SLines>& task : pending) {
            const SLines lines = task.result();
            total += lines.count;
            written = written && writeAll(output, lines.text);
        }
        pending.clear();
        return written;
    };
    int slot = 0;
    // The slot changes after each chunk. Chunk 2 reuses the buffer of chunk 0, whose tasks have
    // ended by then, because chunk 1 called writePending() before it finished its turn.
    for (qint64 done = 0; done < count; slot = 1 - slot) {
        const int chunk = int(qMin<qint64>(chunkRecords(recordSize), count - done));
        bytes.resize(chunk * recordSize);
        if (!readExactly(input, bytes.data(), bytes.size())) {
            // Brings the lines of the previous chunk into the file and, more importantly, ends its
            // tasks before the record buffers go out of scope.
            writePending();
            return false;
        }
        std::vector<Record>& decoded = records[slot];
        // Resizing may move the records, so it has to be done before the tasks below get their
        // pointer.
        decoded.resize(size_t(chunk));
        for (int index = 0; index < chunk; ++index)
            if (!decode(bytes.constData() + qint64(index) * recordSize, done + index, decoded[size_t(index)])) {
                writePending();
                return false;
            }
        // Task i takes an equal share; the last one also takes the rest.
        const int share = chunk / threads;
        QList<QFuture<SLines>> tasks;
        for (int task = 0; task < threads; ++task) {
            const int first = task * share;
            const int last = task == threads - 1 ? chunk - 1 : (task + 1) * share - 1;
            const Record* data = decoded.data();
            tasks << QtConcurrent::run(QThreadPool::globalInstance(),
                                       [data, first, last, format] { return format(data, first, last); });
        }
        if (!writePending()) {
            // The tasks just started hold a raw pointer into 'decoded', so they must end before
            // this return destroys it, even though their lines are no longer wanted.
            for (QFuture<SLines>& task : tasks)
                task.waitForFinished();
            return false;
        }
        pending = tasks;
        done += chunk;
    }
    // The last chunk is still pending when the loop ends; without this call its lines would be
    // missing.
    if (!writePending())
        return false;
    qDebug().noquote() << QStringLiteral("Entries1: %1").arg(count);
    qDebug().noquote() << QStringLiteral("Total: %1").arg(total);
    return true;
}

bool CBinaryToCsvConverter::convertCartesianFile(qint64 remaining, QIODevice& input, QIODevice& output) const
{
    SHeaderValues header;
    // The header is checked before anything is written, so a damaged one leaves the output
    // untouched.
    if (!readHeaderValues(input, remaining, header, m_failure, true))
        return false;
    if (!writeHeader(output, "X; Y; Z;\n"))
        return false;
    // Whole ticks, rounded down. It cannot become 0, since even the largest 32-bit rate gives 14.
    const quint64 period = TicksPerSecond / quint64(header.sampleRate);
    return convertParallel<SMmCartesianData>(
        remaining, 12, input, output,
        [&header, period](const char* bytes, qint64 index, SMmCartesianData& record) {
            // The index counts from the start of the recording and not of the chunk. At 320000
            // ticks per sample, record 3 lies 960000 ticks after the start.
            record = SMmCartesianData{header.start + quint64(index) * period, floatAt(bytes), floatAt(bytes + 4),
                                    floatAt(bytes + 8)};
            return true;
        },
        &CBinaryToCsvConverter::formatCartesianLines);
}

bool CBinaryToCsvConverter::convertCartesianLineFile(qint64 remaining, QIODevice& input, QIODevice& output) const
{
    SHeaderValues header;
    if (!readHeaderValues(input, remaining, header, m_failure, true))
        return false;
    if (!writeHeader(output, "X; Y;\n"))
        return false;
    const quint64 period = TicksPerSecond / quint64(header.sampleRate);
    return convertParallel<SMmCartesianLineData>(
        remaining, 8, input, output,
        [&header, period](const char* bytes, qint64 index, SMmCartesianLineData& record) {
            record = SMmCartesianLineData{header.start + quint64(index) * period, floatAt(bytes), floatAt(bytes + 4)};
            return true;
        },
        &CBinaryToCsvConverter::formatCartesianLineLines);
}

bool CBinaryToCsvConverter::convertActuatorFile(qint64 remaining, QIODevice& input, QIODevice& output) const
{
    SHeaderValues header;
    if (!readHeaderValues(input, remaining, header, m_failure, true))
        return false;
    if (!writeHeader(output, "PEM0; PEM1; PEM2; PEM3; Z;\n"))
        return false;
    const quint64 period = TicksPerSecond / quint64(header.sampleRate);
    // Twenty bytes are the four PEM floats and z. The size given here and the offsets in the
    // lambda must change together.
    return convertParallel<SActuatorData>(
        remaining, 20, input, output,
        [&header, period](const char* bytes, qint64 index, SActuatorData& record) {
            record = SActuatorData{header.start + quint64(index) * period, floatAt(bytes), floatAt(bytes + 4),
                                   floatAt(bytes + 8), floatAt(bytes + 12), floatAt(bytes + 16)};
            return true;
        },
        &CBinaryToCsvConverter::formatActuatorLines);
}

bool CBinaryToCsvConverter::convertPyrometerFile(qint64 remaining, QIODevice& input, QIODevice& output) const
{
    SHeaderValues header;
    if (!readHeaderValues(input, remaining, header, m_failure, true))
        return false;
    if (!writeHeader(output, "Voltage (V);\n"))
        return false;
    const quint64 period = TicksPerSecond / quint64(header.sampleRate);
    return convertParallel<SPyrometerData>(
        remaining, 4, input, output,
        [&header, period](const char* bytes, qint64 index, SPyrometerData& record) {
            record = SPyrometerData{header.start + quint64(index) * period, floatAt(bytes)};
            return true;
        },
        &CBinaryToCsvConverter::formatPyrometerLines);
}

bool CBinaryToCsvConverter::convertSmPayloadFile(qint64 remaining, QIODevice& input, QIODevice& output) const
{
    SHeaderValues header;
    if (!readHeaderValues(input, remaining, header, m_failure, false))
        return false;
    if (!writeHeader(output, "Value1; Value2; Value3; Value4;\n"))
        return false;
    // Each record brings its own time stamp, so the index is ignored and the header's rate is not
    // asked for. The 24 bytes are 8 for the stamp and four times 4.
    return convertParallel<SSmData>(
        remaining, 24, input, output,
        [](const char* bytes, qint64, SSmData& record) {
            record = SSmData{qFromLittleEndian<quint64>(bytes), qFromLittleEndian<quint32>(bytes + 8),
                           qFromLittleEndian<quint32>(bytes + 12), qFromLittleEndian<quint32>(bytes + 16),
                           qFromLittleEndian<quint32>(bytes + 20)};
            return true;
        },
        &CBinaryToCsvConverter::formatSmPayloadLines);
}

bool CBinaryToCsvConverter::convertQmdPayloadFile(qint64 remaining, QIODevice& input, QIODevice& output) const
{
    SHeaderValues header;
    if (!readHeaderValues(input, remaining, header, m_failure, false))
        return false;
    if (!writeHeader(output, "X; Y; Z; WedgePos; Rawvalue;\n"))
        return false;
    // The fields are packed: 8 bytes of time stamp, three floats, a 16-bit and a 32-bit number
    // make 26. The last one starts at offset 22, off its natural alignment, and is therefore read
    // bytewise and not through a struct.
    return convertParallel<SQmdData>(
        remaining, 26, input, output,
        [](const char* bytes, qint64, SQmdData& record) {
            record = SQmdData{qFromLittleEndian<quint64>(bytes), floatAt(bytes + 8), floatAt(bytes + 12),
                            floatAt(bytes + 16), qFromLittleEndian<quint16>(bytes + 20),
                            qFromLittleEndian<quint32>(bytes + 22)};
            return true;
        },
        &CBinaryToCsvConverter::formatQmdPayloadLines);
}

bool CBinaryToCsvConverter::convertDigital16bitFile(qint64 remaining, QIODevice& input, QIODevice& output) const
{
    return convertDigitalFile(remaining, 2, input, output);
}

bool CBinaryToCsvConverter::convertDigital32bitFile(qint64 remaining, QIODevice& input, QIODevice& output) const
{
    return convertDigitalFile(remaining, 4, input, output);
}

// 'valueBytes' is 2 or 4; anything but 2 is read as a 32-bit value. The records are 10 or 12 bytes
// long.
bool CBinaryToCsvConverter::convertDigitalFile(qint64 remaining, int valueBytes, QIODevice& input,
                                               QIODevice& output) const
{
    SHeaderValues header;
    if (!readHeaderValues(input, remaining, header, m_failure, false))
        return false;
    if (!writeHeader(output, "Value\n"))
        return false;
    // Each record: its time stamp and its value, both little-endian.
    const int recordSize = 8 + valueBytes;
    const qint64 count = remaining / recordSize;
    m_droppedBytes = remaining % recordSize;
    QByteArray bytes;
    QByteArray lines;
    char buffer[1024];
    for (qint64 done = 0; done < count;) {
        const int chunk = int(qMin<qint64>(m_chunkRecords, count - done));
        bytes.resize(chunk * recordSize);
        if (!readExactly(input, bytes.data(), bytes.size()))
            return false;
        lines.clear();
        for (int index = 0; index < chunk; ++index) {
            const char* record = bytes.constData() + index * recordSize;
            char* out = putTimeColumns(buffer, qFromLittleEndian<quint64>(record));
            // Neither this line nor the column header "Value" ends with ";", unlike the other
            // sample layouts.
            out = putUnsigned(out, valueBytes == 2 ? quint64(qFromLittleEndian<quint16>(record + 8))
                                                   : quint64(qFromLittleEndian<quint32>(record + 8)));
            *out++ = '\n';
            lines.append(buffer, int(out - buffer));
        }
        if (!writeAll(output, lines))
            return false;
        done += chunk;
    }
    return true;
}

bool CBinaryToCsvConverter::convertTextFile(qint64 remaining, QIODevice& input, QIODevice& output) const
{
    SHeaderValues header;
    if (!readHeaderValues(input, remaining, header, m_failure, false))
        return false;
    if (!writeHeader(output, "Text\n"))
        return false;
    char fixed[12];
    // Holds just the two time columns. The message has no fixed length and is appended to a
    // QByteArray instead.
    char buffer[64];
    // Twelve bytes are the fixed part of a record: time stamp and message length. A shorter rest
    // ends the loop and is counted as dropped.
    while (remaining >= 12) {
        if (!readExactly(input, fixed, 12))
            return false;
        remaining -= 12;
        const quint32 length = qFromLittleEndian<quint32>(fixed + 8);
        // A record cut short by the end of the file gives no line; its
        // length is checked before anything is allocated for it.
        if (length > quint64(remaining)) {
            // Gives the fixed part back so that the whole cut record counts as dropped: with 5 of
            // 20 message bytes present, 17 and not 5.
            remaining += 12;
            break;
        }
        const QByteArray message = input.read(length);
        // The length fitted into the file, so fewer bytes mean a read error and not a cut
        // recording.
        if (message.size() != int(length))
            return false;
        remaining -= length;
        char* out = putTimeColumns(buffer, qFromLittleEndian<quint64>(fixed));
        QByteArray line(buffer, int(out - buffer));
        line += readUtf8Text(message.constData(), message.size()).toLocal8Bit();
        line += '\n';
        if (!writeAll(output, line))
            return false;
    }
    m_droppedBytes = remaining;
    return true;
}

#include "Veltrano3/signalstreams/BinaryToCsvConverter.h"

#include "Veltrano3/signalstreams/TssGenericStreamWriter.h"

#include <QFuture>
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

namespace {

constexpr quint64 TicksPerSecond = 32000000000ULL;
constexpr int HeaderValuesSize = 8 + 8 + 4;

const char* const TimeColumns = "Timestamp; Timestamp (days:hours:minutes:seconds:milliseconds); ";

struct SHeaderValues
{
    quint64 start = 0;
    quint64 end = 0;
    qint32 sampleRate = 0;
};

bool readExactly(QIODevice& input, char* buffer, qint64 size)
{
    return input.read(buffer, size) == size;
}

bool readHeaderValues(QIODevice& input, qint64& remaining, SHeaderValues& values)
{
    char bytes[HeaderValuesSize];
    if (remaining < HeaderValuesSize || !readExactly(input, bytes, HeaderValuesSize))
        return false;
    remaining -= HeaderValuesSize;
    values.start = qFromLittleEndian<quint64>(bytes);
    values.end = qFromLittleEndian<quint64>(bytes + 8);
    values.sampleRate = qFromLittleEndian<qint32>(bytes + 16);
    return true;
}

bool writeHeader(QIODevice& output, const char* columns)
{
    const QByteArray line = (QString::fromLatin1(TimeColumns) + QString::fromLatin1(columns)).toLocal8Bit();
    return output.write(line) == line.size();
}

bool writeAll(QIODevice& output, const QByteArray& bytes)
{
    return output.write(bytes) == bytes.size();
}

// The C conventions of "%llu", "%u", "%hu" and "%.6f" in the C locale,
// without printf's cost per field.
char* putUnsigned(char* out, quint64 value)
{
    return std::to_chars(out, out + 20, value).ptr;
}

char* putFloat(char* out, float value)
{
    // A float prints with at most 39 digits before the point.
    return std::to_chars(out, out + 64, double(value), std::chars_format::fixed, 6).ptr;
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
    out = putSeparator(putUnsigned(out, ticks));
    formatTimeStamp(ticks, out);
    return putSeparator(out + std::strlen(out));
}

template <typename Record, typename Line>
CBinaryToCsvConverter::SLines formatLines(const Record* records, int first, int last, Line line)
{
    CBinaryToCsvConverter::SLines lines;
    if (last < first)
        return lines;
    lines.text.reserve((last - first + 1) * 80);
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
    const quint32 bits = qFromLittleEndian<quint32>(bytes);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

} // namespace

CBinaryToCsvConverter::CBinaryToCsvConverter(int threadCount, int chunkRecords)
    : m_threadCount(threadCount > 0 ? threadCount : qMax(1, QThread::idealThreadCount())),
      m_chunkRecords(qMax(1, chunkRecords))
{
}

CBinaryToCsvConverter::Outcome CBinaryToCsvConverter::convert(QIODevice& input, QIODevice& output,
                                                              QString* type) const
{
    using Converter = bool (CBinaryToCsvConverter::*)(qint64, QIODevice&, QIODevice&) const;
    static const QMap<QString, Converter> converters{
        {QStringLiteral("mmCartesianSample"), &CBinaryToCsvConverter::convertCartesianFile},
        {QStringLiteral("degActuatorSample"), &CBinaryToCsvConverter::convertCartesianFile},
        {QStringLiteral("digital16bit"), &CBinaryToCsvConverter::convertDigital16bitFile},
        {QStringLiteral("digital32bit"), &CBinaryToCsvConverter::convertDigital32bitFile},
        {QStringLiteral("pyrometerVoltage"), &CBinaryToCsvConverter::convertPyrometerFile},
        {QStringLiteral("qmdPayload"), &CBinaryToCsvConverter::convertQmdPayloadFile},
        {QStringLiteral("smPayload"), &CBinaryToCsvConverter::convertSmPayloadFile},
        {QStringLiteral("text"), &CBinaryToCsvConverter::convertTextFile},
    };
    qint64 remaining = input.size() - input.pos();
    char lengthBytes[4];
    if (remaining < 4 || !readExactly(input, lengthBytes, 4))
        return Outcome::Failed;
    remaining -= 4;
    // An encrypted recording starts with its salt: the length is then
    // negative or runs past the file, and nothing is allocated for it.
    const qint32 typeLength = qFromLittleEndian<qint32>(lengthBytes);
    if (typeLength < 0 || typeLength > remaining)
        return Outcome::Failed;
    const QByteArray typeBytes = input.read(typeLength);
    if (typeBytes.size() != typeLength)
        return Outcome::Failed;
    remaining -= typeLength;
    const QString typeText = readUtf8Text(typeBytes.constData(), typeBytes.size());
    if (type)
        *type = typeText;
    const auto found = converters.constFind(typeText);
    if (found == converters.constEnd())
        return Outcome::UnsupportedType;
    return (this->*found.value())(remaining, input, output) ? Outcome::Converted : Outcome::Failed;
}

QString CBinaryToCsvConverter::readUtf8Text(const char* bytes, int n)
{
    const char* zero = static_cast<const char*>(std::memchr(bytes, 0, size_t(qMax(0, n))));
    return QString::fromUtf8(bytes, zero ? int(zero - bytes) : n);
}

CBinaryToCsvConverter::SLines CBinaryToCsvConverter::formatCartesianLines(const SMmCartesianData* records, int first,
                                                                          int last)
{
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
        out = putSeparator(putUnsigned(out, record.wedgePosition));
        out = putUnsigned(out, record.rawValue);
        *out++ = ';';
        *out++ = '\n';
        return out;
    });
}

template <typename Record, typename Decode, typename Format>
bool CBinaryToCsvConverter::convertParallel(qint64 remaining, int recordSize, QIODevice& input, QIODevice& output,
                                            Decode decode, Format format) const
{
    qDebug("Start");
    const qint64 count = remaining / recordSize;
    const int threads = m_threadCount;
    qDebug().noquote() << QStringLiteral("Elements / cores = %1").arg(count / threads);
    qint64 total = 0;
    QByteArray bytes;
    // Two chunks in turn: the lines of one are written while the next one's
    // are formatted.
    std::vector<Record> records[2];
    QList<QFuture<SLines>> pending;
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
    for (qint64 done = 0; done < count; slot = 1 - slot) {
        const int chunk = int(qMin<qint64>(m_chunkRecords, count - done));
        bytes.resize(chunk * recordSize);
        if (!readExactly(input, bytes.data(), bytes.size())) {
            writePending();
            return false;
        }
        std::vector<Record>& chunkRecords = records[slot];
        chunkRecords.resize(size_t(chunk));
        for (int index = 0; index < chunk; ++index)
            chunkRecords[size_t(index)] = decode(bytes.constData() + qint64(index) * recordSize, done + index);
        // Task i takes an equal share; the last one also takes the rest.
        const int share = chunk / threads;
        QList<QFuture<SLines>> tasks;
        for (int task = 0; task < threads; ++task) {
            const int first = task * share;
            const int last = task == threads - 1 ? chunk - 1 : (task + 1) * share - 1;
            const Record* data = chunkRecords.data();
            tasks << QtConcurrent::run(QThreadPool::globalInstance(),
                                       [data, first, last, format] { return format(data, first, last); });
        }
        if (!writePending()) {
            for (QFuture<SLines>& task : tasks)
                task.waitForFinished();
            return false;
        }
        pending = tasks;
        done += chunk;
    }
    if (!writePending())
        return false;
    qDebug().noquote() << QStringLiteral("Entries1: %1").arg(count);
    qDebug().noquote() << QStringLiteral("Total: %1").arg(total);
    return true;
}

bool CBinaryToCsvConverter::convertCartesianFile(qint64 remaining, QIODevice& input, QIODevice& output) const
{
    SHeaderValues header;
    if (!readHeaderValues(input, remaining, header) || header.sampleRate <= 0)
        return false;
    if (!writeHeader(output, "X; Y; Z;\n"))
        return false;
    const quint64 period = TicksPerSecond / quint64(header.sampleRate);
    return convertParallel<SMmCartesianData>(
        remaining, 12, input, output,
        [&header, period](const char* bytes, qint64 index) {
            return SMmCartesianData{header.start + quint64(index) * period, floatAt(bytes), floatAt(bytes + 4),
                                    floatAt(bytes + 8)};
        },
        &CBinaryToCsvConverter::formatCartesianLines);
}

bool CBinaryToCsvConverter::convertPyrometerFile(qint64 remaining, QIODevice& input, QIODevice& output) const
{
    SHeaderValues header;
    if (!readHeaderValues(input, remaining, header) || header.sampleRate <= 0)
        return false;
    if (!writeHeader(output, "Voltage (V);\n"))
        return false;
    const quint64 period = TicksPerSecond / quint64(header.sampleRate);
    return convertParallel<SPyrometerData>(
        remaining, 4, input, output,
        [&header, period](const char* bytes, qint64 index) {
            return SPyrometerData{header.start + quint64(index) * period, floatAt(bytes)};
        },
        &CBinaryToCsvConverter::formatPyrometerLines);
}

bool CBinaryToCsvConverter::convertSmPayloadFile(qint64 remaining, QIODevice& input, QIODevice& output) const
{
    SHeaderValues header;
    if (!readHeaderValues(input, remaining, header))
        return false;
    if (!writeHeader(output, "Value1; Value2; Value3; Value4;\n"))
        return false;
    return convertParallel<SSmData>(
        remaining, 24, input, output,
        [](const char* bytes, qint64) {
            return SSmData{qFromLittleEndian<quint64>(bytes), qFromLittleEndian<quint32>(bytes + 8),
                           qFromLittleEndian<quint32>(bytes + 12), qFromLittleEndian<quint32>(bytes + 16),
                           qFromLittleEndian<quint32>(bytes + 20)};
        },
        &CBinaryToCsvConverter::formatSmPayloadLines);
}

bool CBinaryToCsvConverter::convertQmdPayloadFile(qint64 remaining, QIODevice& input, QIODevice& output) const
{
    SHeaderValues header;
    if (!readHeaderValues(input, remaining, header))
        return false;
    if (!writeHeader(output, "X; Y; Z; WedgePos; Rawvalue;\n"))
        return false;
    return convertParallel<SQmdData>(
        remaining, 26, input, output,
        [](const char* bytes, qint64) {
            return SQmdData{qFromLittleEndian<quint64>(bytes), floatAt(bytes + 8), floatAt(bytes + 12),
                            floatAt(bytes + 16), qFromLittleEndian<quint16>(bytes + 20),
                            qFromLittleEndian<quint32>(bytes + 22)};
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

bool CBinaryToCsvConverter::convertDigitalFile(qint64 remaining, int valueBytes, QIODevice& input,
                                               QIODevice& output) const
{
    SHeaderValues header;
    if (!readHeaderValues(input, remaining, header))
        return false;
    if (!writeHeader(output, "Value\n"))
        return false;
    // Each record: its time stamp and its value, both little-endian.
    const int recordSize = 8 + valueBytes;
    const qint64 count = remaining / recordSize;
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
    if (!readHeaderValues(input, remaining, header))
        return false;
    if (!writeHeader(output, "Text\n"))
        return false;
    char fixed[12];
    char buffer[64];
    while (remaining >= 12) {
        if (!readExactly(input, fixed, 12))
            return false;
        remaining -= 12;
        const quint32 length = qFromLittleEndian<quint32>(fixed + 8);
        // A record cut short by the end of the file gives no line; its
        // length is checked before anything is allocated for it.
        if (length > quint64(remaining))
            break;
        const QByteArray message = input.read(length);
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
    return true;
}

/*
 * Turns packets of fixed-size big-endian records into little-endian binary records or CSV rows.
 * convertPackage picks the format and hands the base a function that converts one quarter of the
 * packet. The four calls only read the shared packet and each fills a buffer of its own, so they
 * need no lock.
 */
#include "Veltrano3/signalstreams/TssQmdPayloadStreamWriter.h"

#include <QFile>
#include <QtEndian>

#include <charconv>
#include <cstring>
#include <type_traits>

namespace {

// Time stamp 8 bytes, three floats at 8, 12 and 16, a 16-bit value at 20 and a 32-bit word at 22:
// 8 + 12 + 2 + 4 = 26.
constexpr int RecordSize = 26;

struct RecordRange
{
    int first = 0;
    int end = 0;
};

// Records [first, end) of part 0 to 3 of a packet: three quarters and the rest.
RecordRange qmdRecordRange(int size, int part)
{
    // Bytes after the last whole record are ignored: 270 bytes give 10 records, split as 0-2, 2-4,
    // 4-6 and 6-10. With fewer than four records part 3 converts them all.
    const int count = size / RecordSize;
    const int quarter = count / 4;
    return {part * quarter, part < 3 ? (part + 1) * quarter : count};
}

float floatAt(const char* bytes)
{
    // The bytes are swapped as an integer and the bits then copied, because reading them through a
    // float pointer would break the aliasing rules.
    const quint32 bits = qFromBigEndian<quint32>(bytes);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// No column takes more than this (a float in fixed notation: 39 digits, a
// sign, a point and six decimals), so a row fits in 9 of them.
constexpr int ColumnRoom = 52;

// Writes the value and the separator; numbers as printf's "%u" and "%.6f"
// print them in the C locale.
template <typename Value>
char* putColumn(char* out, Value value, char separator)
{
    if constexpr (std::is_floating_point_v<Value>)
        out = std::to_chars(out, out + ColumnRoom, double(value), std::chars_format::fixed, 6).ptr;
    else
        out = std::to_chars(out, out + ColumnRoom, value).ptr;
    *out++ = separator;
    return out;
}

} // namespace

CTssQmdPayloadStreamWriter::CTssQmdPayloadStreamWriter(HController controllerHandle, QString channelName,
                                                       QString coordinateSystem, qint64 maxFileSize)
    : CTssGenericStreamWriter(controllerHandle, std::move(channelName), std::move(coordinateSystem), maxFileSize)
{
}

void CTssQmdPayloadStreamWriter::convertPackage(const char* data, int size, bool)
{
    if (!data || size == 0)
        return;
    m_bytesPerSample = RecordSize;
    if (m_fileFormat == 0)
        writeInFourParts([&](int part) { return convertChunkBinary(data, size, part); });
    else if (m_fileFormat == 1)
        writeInFourParts([&](int part) { return convertChunkCsv(data, size, part); });
}

QByteArray CTssQmdPayloadStreamWriter::convertChunkBinary(const char* data, int size, int part) const
{
    const RecordRange range = qmdRecordRange(size, part);
    QByteArray output((range.end - range.first) * RecordSize, Qt::Uninitialized);
    char* out = output.data();
    for (int index = range.first; index < range.end; ++index, out += RecordSize) {
        const char* record = data + index * RecordSize;
        qToLittleEndian(qFromBigEndian<quint64>(record), out);
        // The floats are swapped as 32-bit integers, so their bit patterns pass unchanged.
        for (const int offset : {8, 12, 16})
            qToLittleEndian(qFromBigEndian<quint32>(record + offset), out + offset);
        qToLittleEndian(qFromBigEndian<quint16>(record + 20), out + 20);
        qToLittleEndian(qFromBigEndian<quint32>(record + 22), out + 22);
    }
    return output;
}

QByteArray CTssQmdPayloadStreamWriter::convertChunkCsv(const char* data, int size, int part) const
{
    const RecordRange range = qmdRecordRange(size, part);
    const char separator = m_separator.toLatin1();
    // Worst case per row: 9 columns of 52 characters, each with its separator and a blank or the
    // line end, 9 * 54 = 486 bytes. The buffer is cut to the used length at the end.
    QByteArray output((range.end - range.first) * 9 * (ColumnRoom + 2) + 1, Qt::Uninitialized);
    char* out = output.data();
    for (int index = range.first; index < range.end; ++index) {
        const char* record = data + index * RecordSize;
        const quint64 timeStamp = qFromBigEndian<quint64>(record);
        const quint32 word = qFromBigEndian<quint32>(record + 22);
        out = putColumn(out, timeStamp, separator);
        *out++ = ' ';
        // 32 GHz / 256 = 125 MHz, so 25600 ticks become 100. The cast keeps the low 32 bits, so
        // this column starts again at 0 after about 34 seconds.
        out = putColumn(out, quint32(timeStamp >> 8), separator);
        for (const int offset : {8, 12, 16}) {
            *out++ = ' ';
            out = putColumn(out, floatAt(record + offset), separator);
        }
        // The word is split into bits 11 to 27 and bits 0 to 10, then written whole: 6149 gives 3,
        // 5 and 6149.
        for (const quint32 column : {quint32(qFromBigEndian<quint16>(record + 20)), (word >> 11) & 0x1FFFFu,
                                     word & 0x7FFu, word}) {
            *out++ = ' ';
            out = putColumn(out, column, separator);
        }
        *out++ = '\n';
    }
    output.truncate(int(out - output.constData()));
    return output;
}

void CTssQmdPayloadStreamWriter::writeCsvHeader()
{
    const QString header = QStringLiteral("Timestamp_32GHz%1 Timestamp_125MHz%1 X%1 Y%1 NormalizedLocalMax%1 "
                                          "WedgePos%1 SNR%1 RawLocalMax%1 RawValue\n")
                               .replace(QLatin1String("%1"), QString(m_separator));
    if (m_file)
        m_file->write(header.toLocal8Bit());
}

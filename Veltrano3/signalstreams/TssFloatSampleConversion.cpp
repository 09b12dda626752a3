#include "Veltrano3/signalstreams/TssFloatSampleConversion.h"

#include "Veltrano3/signalstreams/TssGenericStreamWriter.h"

#include <QtEndian>

#include <charconv>
#include <cstring>

namespace TssFloatSampleConversion {

namespace {

struct SampleRange
{
    int first = 0;
    int end = 0;
};

SampleRange floatSampleRange(int size, int part, int fieldCount)
{
    const int count = size / (4 * fieldCount);
    const int quarter = count / 4;
    return {part * quarter, part < 3 ? (part + 1) * quarter : count};
}

double fieldAt(const char* sample, int field)
{
    const quint32 bits = qFromBigEndian<quint32>(sample + 4 * field);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// Appends "; " and the value as "%.6f" prints it in the C locale (to_chars
// promises exactly that text), whatever the program's locale and without
// printf's cost per call.
char* appendField(char* out, char* end, double value)
{
    *out++ = ';';
    *out++ = ' ';
    return std::to_chars(out, end, value, std::chars_format::fixed, 6).ptr;
}

} // namespace

QByteArray binaryPart(const char* data, int size, int part, int fieldCount)
{
    const SampleRange range = floatSampleRange(size, part, fieldCount);
    const int fieldTotal = (range.end - range.first) * fieldCount;
    QByteArray output(fieldTotal * 4, Qt::Uninitialized);
    const char* in = data + range.first * fieldCount * 4;
    char* out = output.data();
    for (int field = 0; field < fieldTotal; ++field)
        qToLittleEndian(qFromBigEndian<quint32>(in + 4 * field), out + 4 * field);
    return output;
}

QByteArray csvPart(const char* data, int size, int part, int fieldCount, quint64 packetStart, quint64 period)
{
    const SampleRange range = floatSampleRange(size, part, fieldCount);
    QByteArray output;
    output.reserve((range.end - range.first) * (24 + 14 * fieldCount));
    // A float prints with at most 39 digits before the point: a row of five
    // fits with room to spare.
    char row[1024];
    char* const rowEnd = row + sizeof row;
    for (int index = range.first; index < range.end; ++index) {
        formatTimeStamp(packetStart + quint64(index) * period, row);
        char* out = row + std::strlen(row);
        const char* sample = data + index * fieldCount * 4;
        for (int field = 0; field < fieldCount; ++field)
            out = appendField(out, rowEnd, fieldAt(sample, field));
        *out++ = ';';
        *out++ = '\n';
        output.append(row, int(out - row));
    }
    return output;
}

} // namespace TssFloatSampleConversion

#include "Veltrano3/signalstreams/TssFloatSampleConversion.h"

#include "Veltrano3/signalstreams/TssGenericStreamWriter.h"

#include <QtEndian>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <locale.h>

namespace TssFloatSampleConversion {

namespace {

struct SampleRange
{
    int first = 0;
    int end = 0;
};

SampleRange partRange(int size, int part, int fieldCount)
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

// Rows are numbers in files: printed in the C locale whatever the program's
// locale is, switched for the printing thread only.
class CNumericLocaleC
{
public:
    CNumericLocaleC() : m_previous(uselocale(cLocale())) {}
    ~CNumericLocaleC() { uselocale(m_previous); }
    CNumericLocaleC(const CNumericLocaleC&) = delete;
    CNumericLocaleC& operator=(const CNumericLocaleC&) = delete;

private:
    static locale_t cLocale()
    {
        static const locale_t locale = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
        return locale;
    }
    locale_t m_previous;
};

int printRow(char* buffer, size_t size, const char* time, const char* sample, int fieldCount)
{
    switch (fieldCount) {
    case 1:
        return std::snprintf(buffer, size, "%s; %.6f;\n", time, fieldAt(sample, 0));
    case 2:
        return std::snprintf(buffer, size, "%s; %.6f; %.6f;\n", time, fieldAt(sample, 0), fieldAt(sample, 1));
    case 3:
        return std::snprintf(buffer, size, "%s; %.6f; %.6f; %.6f;\n", time, fieldAt(sample, 0), fieldAt(sample, 1),
                             fieldAt(sample, 2));
    case 5:
        return std::snprintf(buffer, size, "%s; %.6f; %.6f; %.6f; %.6f; %.6f;\n", time, fieldAt(sample, 0),
                             fieldAt(sample, 1), fieldAt(sample, 2), fieldAt(sample, 3), fieldAt(sample, 4));
    default:
        return 0;
    }
}

} // namespace

QByteArray binaryPart(const char* data, int size, int part, int fieldCount)
{
    const SampleRange range = partRange(size, part, fieldCount);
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
    const SampleRange range = partRange(size, part, fieldCount);
    CNumericLocaleC numericLocale;
    QByteArray output;
    output.reserve((range.end - range.first) * (24 + 14 * fieldCount));
    char time[20];
    char row[1024];
    for (int index = range.first; index < range.end; ++index) {
        formatTimeStamp(packetStart + quint64(index) * period, time);
        const int length = printRow(row, sizeof row, time, data + index * fieldCount * 4, fieldCount);
        output.append(row, std::min(length, int(sizeof row) - 1));
    }
    return output;
}

} // namespace TssFloatSampleConversion

#include "VeltranoPlugins/QmdViewsPlugin/stream/QmdImageCodec.h"

#include <array>
#include <cstring>

namespace {

// k, u and (n - u) / 2 of the adjusted binary code for each range size n.
struct AdjustedBinary
{
    unsigned bits = 0;
    unsigned shortValues = 0;
    unsigned offset = 0;
};

const std::array<AdjustedBinary, 257>& adjustedBinaryTable()
{
    static const std::array<AdjustedBinary, 257> table = [] {
        std::array<AdjustedBinary, 257> entries{};
        for (unsigned n = 2; n <= 256; ++n) {
            unsigned bits = 0;
            while ((1u << bits) <= n - 1)
                ++bits;
            const unsigned shortValues = (1u << bits) - n;
            entries[n] = {bits, shortValues, (n - shortValues) / 2};
        }
        return entries;
    }();
    return table;
}

} // namespace

CQmdImageCodec::CQmdImageCodec(const unsigned char* data, std::size_t size, quint32 width, quint32 height)
    : m_Data(data), m_Size(data ? size : 0), m_Width(width), m_Height(height)
{
}

void CQmdImageCodec::seek(std::size_t position)
{
    m_BytePosition = position;
    m_Accumulator = 0;
    m_BitsInAccumulator = 0;
    m_BitsUsed = 0;
    m_BitsAvailable = position < m_Size ? quint64(m_Size - position) * 8 : 0;
}

void CQmdImageCodec::refill()
{
    while (m_BitsInAccumulator <= 56) {
        const quint64 byte = m_BytePosition < m_Size ? m_Data[m_BytePosition] : 0;
        ++m_BytePosition;
        m_Accumulator |= byte << (56 - m_BitsInAccumulator);
        m_BitsInAccumulator += 8;
    }
}

unsigned CQmdImageCodec::readBits(unsigned count)
{
    if (count == 0)
        return 0;
    if (m_BitsInAccumulator < count)
        refill();
    const unsigned value = unsigned(m_Accumulator >> (64 - count));
    m_Accumulator <<= count;
    m_BitsInAccumulator -= count;
    m_BitsUsed += count;
    return value;
}

unsigned CQmdImageCodec::readOnes()
{
    unsigned ones = 0;
    for (;;) {
        if (m_BitsInAccumulator <= 56)
            refill();
        // Zeros follow the data, so the run ends at the latest there.
        const quint64 inverted = ~m_Accumulator;
        const unsigned run = inverted == 0 ? 64u : unsigned(__builtin_clzll(inverted));
        if (run < m_BitsInAccumulator) {
            ones += run;
            readBits(run);
            readBits(1);
            return ones;
        }
        ones += m_BitsInAccumulator;
        m_BitsUsed += m_BitsInAccumulator;
        m_Accumulator = 0;
        m_BitsInAccumulator = 0;
    }
}

quint8 CQmdImageCodec::readAdjustedBinary(unsigned n)
{
    if (n < 2)
        return 0;
    if (n > 256)
        n = 256;
    const AdjustedBinary& code = adjustedBinaryTable()[n];
    unsigned x = readBits(code.bits - 1);
    if (x >= code.shortValues)
        x = 2 * x + readBits(1) - code.shortValues;
    const unsigned c = x + code.offset;
    return quint8(c < n ? c : c - n);
}

quint8 CQmdImageCodec::readRice(unsigned k)
{
    const unsigned quotient = readOnes();
    const unsigned remainder = readBits(k);
    return quint8((quotient << k) + remainder);
}

bool CQmdImageCodec::decode(unsigned char* output)
{
    m_CutShort = false;
    if (m_Width < MinimumWidth || m_Width > MaximumWidth || !output)
        return false;
    const std::size_t total = std::size_t(m_Width) * m_Height;
    if (total == 0)
        return true;
    std::memset(output, 0, total);
    if (m_Size < 2) {
        m_CutShort = true;
        return true;
    }
    output[0] = m_Data[0];
    output[1] = m_Data[1];
    seek(2);

    const quint32 width = m_Width;
    for (quint32 y = 0; y < m_Height; ++y) {
        unsigned char* row = output + std::size_t(y) * width;
        const unsigned char* above = row - width;
        for (quint32 x = (y == 0 ? 2 : 0); x < width; ++x) {
            unsigned a;
            unsigned b;
            if (y == 0) {
                a = row[x - 1];
                b = row[x - 2];
            } else if (x == 0) {
                a = above[0];
                b = above[1];
            } else {
                a = row[x - 1];
                b = above[x];
            }
            const unsigned low = a < b ? a : b;
            const unsigned high = a < b ? b : a;
            unsigned pixel;
            if (readBits(1) == 0) {
                pixel = high == low ? low : low + readAdjustedBinary(high - low + 1);
            } else if (readBits(1) == 1) {
                pixel = (high + 1 + readRice(3)) & 0xFF;
            } else {
                pixel = (low - 1 - readRice(3)) & 0xFF;
            }
            if (exhausted()) {
                // Already zero from here on.
                m_CutShort = true;
                return true;
            }
            row[x] = static_cast<unsigned char>(pixel);
        }
    }
    return true;
}

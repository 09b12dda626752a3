#include "VeltranoPlugins/QmdViewsPlugin/stream/QmdImageCodec.h"

#include <QtEndian>

#include <array>
#include <cstring>

// k, u and (n - u) / 2 of the adjusted binary code for each range size n; a
// range of one value has a code of no bits.
struct CQmdImageCodec::AdjustedBinary
{
    unsigned bits = 0;
    unsigned shortValues = 0;
    unsigned offset = 0;
    // 63 - bits: where the code's bits begin after the first bit.
    unsigned shift = 63;
};

const std::array<CQmdImageCodec::AdjustedBinary, 257>& CQmdImageCodec::adjustedBinaryTable()
{
    static const std::array<AdjustedBinary, 257> table = [] {
        std::array<AdjustedBinary, 257> entries{};
        for (unsigned n = 2; n <= 256; ++n) {
            unsigned bits = 0;
            while ((1u << bits) <= n - 1)
                ++bits;
            const unsigned shortValues = (1u << bits) - n;
            entries[n] = {bits, shortValues, (n - shortValues) / 2, 63 - bits};
        }
        return entries;
    }();
    return table;
}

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
    // A word at a time while eight bytes remain. The bits below the count
    // may already hold the next bytes' bits; loading them again ORs in the
    // same values.
    if (m_BitsInAccumulator < 56 && m_BytePosition <= m_Size && m_Size - m_BytePosition >= 8) {
        m_Accumulator |= qFromBigEndian<quint64>(m_Data + m_BytePosition) >> m_BitsInAccumulator;
        m_BytePosition += (63 - m_BitsInAccumulator) >> 3;
        m_BitsInAccumulator |= 56;
        return;
    }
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

// One pixel from the accumulator, which holds at least 56 bits: the codes of
// a pixel are at most 46 bits long but for a Rice run of more than 40 ones,
// which is left to the bit-by-bit reader.
struct CQmdImageCodec::PixelReader
{
    CQmdImageCodec& codec;
    const unsigned char* data;
    const AdjustedBinary* table;
    // Where reading began; the bits used follow from the bytes loaded and
    // those still in the accumulator, so that no count is kept per pixel.
    std::size_t start;
    // The last position from which a whole word can be read.
    std::size_t lastWord;
    quint64 accumulator = 0;
    unsigned bitsInAccumulator = 0;
    std::size_t bytePosition = 0;

    Q_ALWAYS_INLINE void load()
    {
        accumulator = codec.m_Accumulator;
        bitsInAccumulator = codec.m_BitsInAccumulator;
        bytePosition = codec.m_BytePosition;
    }
    Q_ALWAYS_INLINE void store()
    {
        codec.m_Accumulator = accumulator;
        codec.m_BitsInAccumulator = bitsInAccumulator;
        codec.m_BitsUsed = bitsUsed();
        codec.m_BytePosition = bytePosition;
    }
    Q_ALWAYS_INLINE quint64 bitsUsed() const { return quint64(bytePosition - start) * 8 - bitsInAccumulator; }
    // While a whole word remains, fewer bits than the data holds have been
    // used: the count is needed only near the end.
    Q_ALWAYS_INLINE bool exhausted(quint64 available) const
    {
        return Q_UNLIKELY(bytePosition > lastWord) && bitsUsed() > available;
    }

    // The long runs and the data's end are rare: kept out of line, so that
    // the common path is inlined into the loops. They work on the codec's
    // own state, so that the reader's never leaves the registers.
    Q_NEVER_INLINE static unsigned longRiceOf(CQmdImageCodec& codec)
    {
        codec.readBits(2);
        return codec.readRice(3);
    }
    Q_NEVER_INLINE static void refillOf(CQmdImageCodec& codec) { codec.refill(); }
    Q_ALWAYS_INLINE unsigned longRice(bool above, unsigned low, unsigned high)
    {
        store();
        const unsigned rice = longRiceOf(codec);
        load();
        return (above ? high + 1 + rice : low - 1 - rice) & 0xFF;
    }
    Q_ALWAYS_INLINE void refillNearEnd()
    {
        store();
        refillOf(codec);
        load();
    }

    Q_ALWAYS_INLINE unsigned pixel(unsigned a, unsigned b)
    {
        // A word each pixel while one remains: cheaper than a branch on the
        // count, whose outcome the codes' lengths make random.
        if (Q_LIKELY(bytePosition <= lastWord)) {
            accumulator |= qFromBigEndian<quint64>(data + bytePosition) >> bitsInAccumulator;
            bytePosition += (63 - bitsInAccumulator) >> 3;
            bitsInAccumulator |= 56;
        } else if (bitsInAccumulator < 46) {
            refillNearEnd();
        }
        const unsigned low = a < b ? a : b;
        const unsigned high = a < b ? b : a;
        const quint64 bits = accumulator;
        unsigned length;
        unsigned value;
        if ((bits >> 63) == 0) {
            // In the interval; an interval of one value takes no code.
            const unsigned n = high - low + 1;
            const AdjustedBinary& code = table[n];
            const unsigned top = unsigned(((bits << 1) >> 1) >> code.shift);
            const unsigned shortValue = top >> 1;
            const bool isLong = shortValue >= code.shortValues;
            const unsigned x = isLong ? top - code.shortValues : shortValue;
            length = code.bits + unsigned(isLong);
            const unsigned c = x + code.offset;
            value = low + (c < n ? c : c - n);
        } else {
            // Beyond it: the side, then a Rice code with k = 3. The two bits
            // shifted in are zeros, so the inverse is never 0.
            const bool above = (bits >> 62) & 1;
            const quint64 rest = bits << 2;
            const unsigned ones = unsigned(__builtin_clzll(~rest));
            if (Q_UNLIKELY(ones > 40))
                return longRice(above, low, high);
            const unsigned rice = ((ones << 3) + unsigned((rest << (ones + 1)) >> 61)) & 0xFF;
            length = ones + 6;
            // The side is a coin toss on noise: chosen by a mask, not a branch.
            const unsigned aboveMask = 0u - unsigned(above);
            value = (((high + 1 + rice) & aboveMask) | ((low - 1 - rice) & ~aboveMask)) & 0xFF;
        }
        accumulator <<= length;
        bitsInAccumulator -= length;
        return value;
    }
};

// A second build for processors with BMI2 and LZCNT, chosen at load time: a
// Rice code's count of ones and the shifts by a code's length lie on the path
// from one pixel to the next, where the generic instructions take several
// cycles more. Everything the loop calls is inlined into both builds, so that
// the reader's state stays in registers in each. (clang 14 leaves out the
// chooser of such a function when its own file does not call it.)
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define QMD_DECODER_BUILDS __attribute__((target_clones("arch=x86-64-v3", "default")))
#else
#define QMD_DECODER_BUILDS
#endif
QMD_DECODER_BUILDS bool CQmdImageCodec::decode(unsigned char* output)
{
    m_CutShort = false;
    if (m_Width < MinimumWidth || m_Width > MaximumWidth || !output)
        return false;
    const std::size_t total = std::size_t(m_Width) * m_Height;
    if (total == 0)
        return true;
    if (m_Size < 2) {
        std::memset(output, 0, total);
        m_CutShort = true;
        return true;
    }
    output[0] = m_Data[0];
    output[1] = m_Data[1];
    seek(2);

    // Reading starts at byte 2, so a last word position below it reads none.
    PixelReader reader{*this, m_Data, adjustedBinaryTable().data(), 2, m_Size >= 8 ? m_Size - 8 : 0};
    reader.load();
    const quint64 available = m_BitsAvailable;
    const quint32 width = m_Width;
    // The pixels from the first one whose code runs past the data are 0.
    const auto cut = [&](std::size_t from) __attribute__((always_inline)) {
        std::memset(output + from, 0, total - from);
        m_CutShort = true;
        reader.store();
        return true;
    };
    unsigned char* row = output;
    for (quint32 x = 2; x < width; ++x) {
        const unsigned pixel = reader.pixel(row[x - 1], row[x - 2]);
        if (reader.exhausted(available))
            return cut(x);
        row[x] = static_cast<unsigned char>(pixel);
    }
    for (quint32 y = 1; y < m_Height; ++y) {
        const unsigned char* above = row;
        row += width;
        unsigned left = reader.pixel(above[0], above[1]);
        if (reader.exhausted(available))
            return cut(std::size_t(row - output));
        row[0] = static_cast<unsigned char>(left);
        for (quint32 x = 1; x < width; ++x) {
            const unsigned pixel = reader.pixel(left, above[x]);
            if (reader.exhausted(available))
                return cut(std::size_t(row - output) + x);
            row[x] = static_cast<unsigned char>(pixel);
            left = pixel;
        }
    }
    reader.store();
    return true;
}

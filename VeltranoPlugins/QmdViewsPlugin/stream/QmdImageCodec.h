#pragma once

#include <QtGlobal>

#include <array>
#include <cstddef>

// Decodes the device's losslessly compressed 8-bit images: two raw bytes, then
// one code per pixel relative to the interval of two decoded neighbours (in
// the interval: an adjusted binary code; beyond it: a side bit and a Rice code
// with k = 3). One codec per image; it keeps nothing between images.
//
// The bytes come from the network: the codec never reads past 'size', and the
// pixels from the first one whose code runs past the end are 0.
class CQmdImageCodec
{
public:
    static constexpr quint32 MinimumWidth = 2;
    static constexpr quint32 MaximumWidth = 4096;

    CQmdImageCodec(const unsigned char* data, std::size_t size, quint32 width, quint32 height);

    // Fills 'output' (width x height bytes, row by row). False, with nothing
    // written, for a width the format cannot carry.
    bool decode(unsigned char* output);
    // True when the last decode ran out of data before the last pixel.
    bool wasCutShort() const { return m_CutShort; }

    // One value in 0 to n - 1, 2 <= n <= 256.
    quint8 readAdjustedBinary(unsigned n);
    // One Rice-coded value with parameter k (k <= 8), modulo 256.
    quint8 readRice(unsigned k);

    // Starts reading at byte 'position' of the data.
    void seek(std::size_t position);

private:
    struct AdjustedBinary;
    struct PixelReader;

    static const std::array<AdjustedBinary, 257>& adjustedBinaryTable();

    unsigned readBits(unsigned count);
    unsigned readOnes();
    void refill();
    bool exhausted() const { return m_BitsUsed > m_BitsAvailable; }

    const unsigned char* m_Data;
    std::size_t m_Size;
    quint32 m_Width;
    quint32 m_Height;

    // Bits are taken from the top of the accumulator; past the data it is
    // filled with zeros, and the count of bits used tells when that happened.
    std::size_t m_BytePosition = 0;
    quint64 m_Accumulator = 0;
    unsigned m_BitsInAccumulator = 0;
    quint64 m_BitsUsed = 0;
    quint64 m_BitsAvailable = 0;
    bool m_CutShort = false;
};

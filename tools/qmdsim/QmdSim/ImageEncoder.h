#pragma once

#include <cstdint>
#include <vector>

namespace QmdSim {

// An 8-bit grey image, rows one after the other.
struct Image
{
    std::uint32_t rows = 0;
    std::uint32_t columns = 0;
    std::vector<std::uint8_t> pixels;
};

enum class Pattern
{
    Gradient,
    Constant,
    Noise,
    // Values around 0 and 255, where the codes wrap.
    NearZero,
    NearFull,
};

Image makeImage(Pattern pattern, std::uint32_t rows, std::uint32_t columns, std::uint32_t seed = 1);

// Compresses an image as the device does: the first two pixels raw, then per
// pixel a range flag and either an adjusted binary code inside the interval
// of two neighbours or a side bit and a Rice code (k = 3) beyond it. Images
// narrower than two pixels cannot be coded; the result is then empty.
std::vector<std::uint8_t> encodeImage(const Image& image);

// Bit writer, most significant bit first; exposed for tests of single codes.
class BitWriter
{
public:
    void bit(unsigned value);
    void bits(unsigned value, unsigned count);
    void adjustedBinary(unsigned value, unsigned n);
    void rice(unsigned value, unsigned k);
    // The bytes so far, the last one filled up with zero bits.
    std::vector<std::uint8_t> bytes() const;

private:
    std::vector<std::uint8_t> m_Bytes;
    unsigned m_Used = 8;
};

} // namespace QmdSim

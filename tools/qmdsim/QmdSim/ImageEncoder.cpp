#include "QmdSim/ImageEncoder.h"

#include <algorithm>
#include <random>

namespace QmdSim {

void BitWriter::bit(unsigned value)
{
    if (m_Used == 8) {
        m_Bytes.push_back(0);
        m_Used = 0;
    }
    if (value & 1)
        m_Bytes.back() = std::uint8_t(m_Bytes.back() | (0x80u >> m_Used));
    ++m_Used;
}

void BitWriter::bits(unsigned value, unsigned count)
{
    for (unsigned i = count; i > 0; --i)
        bit(value >> (i - 1));
}

// The short code words sit in the middle of the range: value v is coded as
// x = (v - (n - u) / 2) mod n, with k - 1 bits when x < u, else k bits.
void BitWriter::adjustedBinary(unsigned value, unsigned n)
{
    unsigned k = 0;
    while ((1u << k) <= n - 1)
        ++k;
    const unsigned u = (1u << k) - n;
    const unsigned offset = (n - u) / 2;
    const unsigned x = (value + n - offset) % n;
    if (x < u) {
        bits(x, k - 1);
    } else {
        bits((x + u) >> 1, k - 1);
        bit((x + u) & 1);
    }
}

void BitWriter::rice(unsigned value, unsigned k)
{
    for (unsigned q = value >> k; q > 0; --q)
        bit(1);
    bit(0);
    bits(value & ((1u << k) - 1), k);
}

std::vector<std::uint8_t> BitWriter::bytes() const { return m_Bytes; }

std::vector<std::uint8_t> encodeImage(const Image& image)
{
    const std::uint32_t width = image.columns;
    if (width < 2 || image.rows == 0 || image.pixels.size() < std::size_t(width) * image.rows)
        return {};
    const std::uint8_t* pixels = image.pixels.data();
    std::vector<std::uint8_t> out{pixels[0], pixels[1]};
    BitWriter writer;
    for (std::uint32_t y = 0; y < image.rows; ++y) {
        const std::uint8_t* row = pixels + std::size_t(y) * width;
        const std::uint8_t* above = row - width;
        for (std::uint32_t x = (y == 0 ? 2 : 0); x < width; ++x) {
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
            const unsigned low = std::min(a, b);
            const unsigned high = std::max(a, b);
            const unsigned pixel = row[x];
            if (pixel >= low && pixel <= high) {
                writer.bit(0);
                if (high != low)
                    writer.adjustedBinary(pixel - low, high - low + 1);
            } else if (pixel > high) {
                writer.bit(1);
                writer.bit(1);
                writer.rice(pixel - high - 1, 3);
            } else {
                writer.bit(1);
                writer.bit(0);
                writer.rice(low - 1 - pixel, 3);
            }
        }
    }
    const std::vector<std::uint8_t> stream = writer.bytes();
    out.insert(out.end(), stream.begin(), stream.end());
    return out;
}

Image makeImage(Pattern pattern, std::uint32_t rows, std::uint32_t columns, std::uint32_t seed)
{
    Image image;
    image.rows = rows;
    image.columns = columns;
    image.pixels.resize(std::size_t(rows) * columns);
    std::mt19937 random(seed);
    for (std::uint32_t y = 0; y < rows; ++y) {
        for (std::uint32_t x = 0; x < columns; ++x) {
            std::uint8_t value = 0;
            switch (pattern) {
            case Pattern::Gradient:
                value = std::uint8_t((x + y + seed) & 0xFF);
                break;
            case Pattern::Constant:
                value = std::uint8_t(seed & 0xFF);
                break;
            case Pattern::Noise:
                value = std::uint8_t(random() & 0xFF);
                break;
            case Pattern::NearZero:
                value = std::uint8_t(random() % 6);
                break;
            case Pattern::NearFull:
                value = std::uint8_t(250 + random() % 6);
                break;
            }
            image.pixels[std::size_t(y) * columns + x] = value;
        }
    }
    return image;
}

} // namespace QmdSim

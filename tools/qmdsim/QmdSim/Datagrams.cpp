/*
 * Builds the simulated device's datagrams in two steps: image or position data is first cut into
 * Fragment records, and each record then serialises itself with datagram(). Between the two steps
 * a caller may change any field of a record, which is how Device.cpp makes faulty datagrams. All
 * multi-byte numbers are written high byte first. The cutting helper returns at least one fragment
 * even for empty data, and both public builders rely on that when they mark the last one.
 */
#include "QmdSim/Datagrams.h"

#include <algorithm>

namespace QmdSim {

const char* const StreamOn = "STREAMON";
const char* const LocalMax = "LOCALMAX";
const char* const WedgePos = "WEDGEPOS";

namespace {

void put16(Bytes& out, unsigned value)
{
    out.push_back(std::uint8_t(value >> 8));
    out.push_back(std::uint8_t(value));
}

void put32(Bytes& out, std::uint32_t value)
{
    put16(out, value >> 16);
    put16(out, value & 0xFFFF);
}

// Writes exactly 'size' bytes: a shorter text is filled with zeros, a longer one is cut, so the
// fields behind it keep their offsets.
void putText(Bytes& out, const std::string& text, std::size_t size)
{
    for (std::size_t i = 0; i < size; ++i)
        out.push_back(i < text.size() ? std::uint8_t(text[i]) : 0);
}

std::vector<Fragment> split(const Bytes& bytes, const char* kind, std::size_t fragmentSize)
{
    std::vector<Fragment> fragments;
    // A size of 0 becomes 1; otherwise the offset would never advance.
    fragmentSize = std::max<std::size_t>(fragmentSize, 1);
    for (std::size_t offset = 0; offset < bytes.size() || fragments.empty(); offset += fragmentSize) {
        Fragment fragment;
        fragment.kind = kind;
        // The index has 12 bits and starts again at 0 after 4096 fragments. The upper four bits
        // just vary: fragment 3 gets 21 & 15 = 5.
        fragment.index = std::uint16_t(fragments.size() & 0xFFF);
        fragment.sequenceHigh = std::uint8_t(fragments.size() * 7 & 0xF);
        const std::size_t end = std::min(bytes.size(), offset + fragmentSize);
        fragment.payload.assign(bytes.begin() + std::ptrdiff_t(std::min(offset, end)),
                                bytes.begin() + std::ptrdiff_t(end));
        fragments.push_back(std::move(fragment));
        if (bytes.empty())
            break;
    }
    return fragments;
}

} // namespace

Bytes Fragment::datagram() const
{
    const bool withExtension = extension || columns || rows;
    // Rounded up to whole 32-bit words: the usual eight characters give 2.
    const std::size_t kindWords = (kind.size() + 3) / 4;
    Bytes out;
    out.reserve(24 + payload.size());
    // A forced CSRC count changes only these four bits; the kind is still written in full below.
    out.push_back(std::uint8_t(0x80 | (withExtension ? 0x10 : 0) | (csrcCount.value_or(kindWords) & 0x0F)));
    out.push_back(std::uint8_t((marker ? 0x80 : 0) | 96));
    put16(out, unsigned(sequenceHigh & 0xF) << 12 | (index & 0xFFF));
    put32(out, timestamp);
    putText(out, ssrc, 4);
    putText(out, kind, kindWords * 4);
    if (withExtension) {
        Bytes elements;
        if (columns) {
            elements.push_back(0x11);
            put16(elements, *columns);
        }
        if (rows) {
            elements.push_back(0x12);
            put16(elements, *rows);
        }
        // The extension length counts 32-bit words. Columns and rows take 3 bytes each, so 6 bytes
        // are padded to 8 and the length is 2.
        while (elements.size() % 4 != 0)
            elements.push_back(0);
        put16(out, profile);
        put16(out, extensionWords.value_or(std::uint16_t(elements.size() / 4)));
        out.insert(out.end(), elements.begin(), elements.end());
    }
    out.insert(out.end(), payload.begin(), payload.end());
    return out;
}

std::vector<Fragment> imageFragments(const Bytes& compressed, std::uint32_t rows, std::uint32_t columns,
                                     std::size_t fragmentSize)
{
    std::vector<Fragment> fragments = split(compressed, StreamOn, fragmentSize);
    for (Fragment& fragment : fragments) {
        fragment.columns = std::uint16_t(columns);
        fragment.rows = std::uint16_t(rows);
    }
    fragments.back().marker = true;
    return fragments;
}

std::vector<Fragment> positionFragments(const std::vector<PositionPoint>& points, std::size_t fragmentSize)
{
    Bytes maxima;
    Bytes wedges;
    for (const PositionPoint& point : points) {
        // Example: junk 5, ratio 1009 and position 37 give 0xA01F8825. The masks keep an oversized
        // value out of its neighbour's bits.
        put32(maxima, std::uint32_t(point.junk & 0x7) << 29 | (point.signalToNoise & 0x3FFFF) << 11
                          | (point.rawPosition & 0x7FF));
        put16(wedges, point.wedge);
    }
    // Whole words per fragment.
    std::vector<Fragment> fragments = split(maxima, LocalMax, std::max<std::size_t>(fragmentSize / 4, 1) * 4);
    // The wedge fragments are numbered from 0 again, and their size is rounded down to an even
    // number so that no index is split.
    std::vector<Fragment> wedgeFragments = split(wedges, WedgePos, std::max<std::size_t>(fragmentSize / 2, 1) * 2);
    wedgeFragments.back().marker = true;
    fragments.insert(fragments.end(), wedgeFragments.begin(), wedgeFragments.end());
    return fragments;
}

} // namespace QmdSim

#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace FdtReading {

// Reads the header and offset table of FDT bytes the way the controller does,
// so that tests can check where each glyph's words are.
struct FdtView {
    std::vector<uint8_t> bytes;
    std::string name;
    int fontType = 0;
    int flags = 0;
    int highest = 0;
    size_t boxOffset = 0;
    int16_t xmin = 0, xmax = 0, ymax = 0, ymin = 0;
    int characterWidth = -1; // fixed-width fonts only
    size_t tableOffset = 0;
    int offsetWidth = 0;
    size_t chunksOffset = 0; // first byte after the offset table

    bool proportional() const { return (flags & 4) != 0; }

    uint16_t word(size_t at) const { return static_cast<uint16_t>(bytes.at(at) << 8 | bytes.at(at + 1)); }

    uint32_t number(size_t at, int width) const
    {
        uint32_t value = 0;
        for (int i = 0; i < width; ++i)
            value = value << 8 | bytes.at(at + static_cast<size_t>(i));
        return value;
    }

    size_t offset(int code) const
    {
        return number(tableOffset + static_cast<size_t>(code * offsetWidth), offsetWidth);
    }

    // The words of a glyph's data up to and including its end word.
    std::vector<uint16_t> glyphWords(int code) const
    {
        std::vector<uint16_t> words;
        size_t at = offset(code);
        for (;;) {
            const uint16_t x = word(at);
            words.push_back(x);
            at += 2;
            const int flags = x & 7;
            if (flags == 2 || flags == 3 || flags == 7)
                return words; // undefined, empty fixed-width, empty proportional
            if (flags == 4)
                continue; // proportional advance, points follow
            const uint16_t y = word(at);
            words.push_back(y);
            at += 2;
            if (y & 1)
                return words;
        }
    }
};

inline FdtView readFdt(const std::vector<uint8_t>& bytes)
{
    FdtView view;
    view.bytes = bytes;
    size_t at = 4;
    while (bytes.at(at) != 0)
        view.name += static_cast<char>(bytes.at(at++));
    at += 4; // zero, 1A 04 00
    view.fontType = bytes.at(at++);
    view.flags = bytes.at(at++);
    view.highest = bytes.at(at++);
    if (at % 2 != 0)
        ++at;
    view.boxOffset = at;
    view.xmin = static_cast<int16_t>(view.word(at));
    view.xmax = static_cast<int16_t>(view.word(at + 2));
    view.ymax = static_cast<int16_t>(view.word(at + 4));
    view.ymin = static_cast<int16_t>(view.word(at + 6));
    at += 8;
    if (!view.proportional()) {
        view.characterWidth = view.word(at);
        at += 2;
    }
    view.tableOffset = at;
    view.offsetWidth = 1 << (view.flags & 3);
    view.chunksOffset = at + static_cast<size_t>((view.highest + 1) * view.offsetWidth);
    return view;
}

} // namespace FdtReading

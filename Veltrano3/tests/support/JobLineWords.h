#pragma once
// Job-line words for tests: the float coordinates of a point split into
// high and low words after its command, as the controller sends them.
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <vector>

namespace JobLineWords {

using Words = std::vector<uint16_t>;

inline void appendPoint(Words& words, uint16_t command, float x, float y)
{
    words.push_back(command);
    for (float value : {x, y}) {
        uint32_t bits;
        std::memcpy(&bits, &value, 4);
        words.push_back(uint16_t(bits >> 16));
        words.push_back(uint16_t(bits & 0xFFFF));
    }
}

// A command word with its point.
inline Words command(uint16_t word, float x, float y)
{
    Words words;
    appendPoint(words, word, x, y);
    return words;
}

inline Words join(std::initializer_list<Words> parts)
{
    Words words;
    for (const Words& part : parts)
        words.insert(words.end(), part.begin(), part.end());
    return words;
}

// One horizontal line at y from x -40 to 40, pen 1.
inline Words horizontalLine(float y)
{
    Words words{0x240A, 1};
    appendPoint(words, 0x5416, -40.0f, y);
    appendPoint(words, 0x5417, 40.0f, y);
    return words;
}

} // namespace JobLineWords

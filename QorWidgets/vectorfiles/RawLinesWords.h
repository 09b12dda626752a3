#pragma once

#include <QtGlobal>

#include <cstring>
#include <vector>

// Words the importers write into raw-lines data.
namespace QorRawLines {

constexpr unsigned short penSelectWord = 0x240A;

// A float as two words, the high word first.
inline void appendFloat(std::vector<unsigned short>& words, float value)
{
    quint32 bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    words.push_back(static_cast<unsigned short>(bits >> 16));
    words.push_back(static_cast<unsigned short>(bits & 0xFFFF));
}

} // namespace QorRawLines

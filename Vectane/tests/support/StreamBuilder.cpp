/*
 * Assembles word streams for tests and turns a document's iteration back into text that can be
 * compared. The builder's calls append a command word with its operands to one vector and return
 * the builder, so a chain of calls reads in stream order. In the other direction, iterateRecords()
 * sends a recording callback through a document and returns the strings it gathered.
 */
#include "support/StreamBuilder.h"

#include "Vectane/document/RawLines.h"

#include <cstring>
#include <sstream>

namespace VectaneTest {

CStreamBuilder& CStreamBuilder::pen(uint16_t pen)
{
    m_words.push_back(0x240A);
    m_words.push_back(pen);
    return *this;
}

CStreamBuilder& CStreamBuilder::move(float x, float y)
{
    point(0x5416, x, y);
    return *this;
}

// Three coordinates have a command word of their own, so z = 0 given here still makes a seven-word
// command, not the five-word one.
CStreamBuilder& CStreamBuilder::move(float x, float y, float z)
{
    point(0x7426, x, y, z);
    return *this;
}

CStreamBuilder& CStreamBuilder::line(float x, float y)
{
    point(0x5417, x, y);
    return *this;
}

CStreamBuilder& CStreamBuilder::line(float x, float y, float z)
{
    point(0x7427, x, y, z);
    return *this;
}

CStreamBuilder& CStreamBuilder::dot(float x, float y)
{
    point(0x541A, x, y);
    return *this;
}

CStreamBuilder& CStreamBuilder::dot(float x, float y, float z)
{
    point(0x742A, x, y, z);
    return *this;
}

// The words go in as given, with no command word or length added.
CStreamBuilder& CStreamBuilder::raw(std::initializer_list<uint16_t> words)
{
    m_words.insert(m_words.end(), words.begin(), words.end());
    return *this;
}

void CStreamBuilder::point(uint16_t word, float x, float y)
{
    m_words.push_back(word);
    addFloat(x);
    addFloat(y);
}

void CStreamBuilder::point(uint16_t word, float x, float y, float z)
{
    point(word, x, y);
    addFloat(z);
}

void CStreamBuilder::addFloat(float value)
{
    // The bits are copied unchanged and split high word first: 1.0f gives 0x3F80, 0x0000.
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    m_words.push_back(static_cast<uint16_t>(bits >> 16));
    m_words.push_back(static_cast<uint16_t>(bits));
}

std::string describe(const Vectane::TPoint& p)
{
    // Default formatting keeps six significant digits, so values that differ only beyond them
    // compare as equal.
    std::ostringstream out;
    // + 0.0f turns -0 into 0, which a write does as well.
    out << p.x() + 0.0f << ' ' << p.y() + 0.0f << ' ' << p.z() + 0.0f;
    return out.str();
}

Vectane::TPoint point(float x, float y, float z)
{
    return Vectane::TPoint(x, y, z);
}

void CRecordingCallback::onDot(const Vectane::TPoint& position)
{
    records.push_back("D " + describe(position));
}

void CRecordingCallback::onLine(const Vectane::TPoint& start, const Vectane::TPoint& end, bool first, bool last)
{
    records.push_back("L " + describe(start) + " > " + describe(end) + (first ? " first" : "") + (last ? " last" : ""));
}

void CRecordingCallback::onUnsupportedElement(const Vectane::TWords& words)
{
    std::ostringstream out;
    out << 'U';
    // Hexadecimal without prefix or padding: the words 0x240A and 3 give "U 240a 3".
    for (uint16_t w : words)
        out << ' ' << std::hex << w;
    records.push_back(out.str());
}

std::vector<std::string> iterateRecords(const Vectane::CRawLines& document)
{
    CRecordingCallback recorder;
    document.iterate(recorder);
    return recorder.records;
}

} // namespace VectaneTest

/*
 * Declares helpers for tests on raw-lines streams: a builder for the input words, and a callback
 * that records what an iteration delivers as strings.
 */
#pragma once

#include "Vectane/VectaneTypes.h"
#include "Vectane/collections/IIteratorCallback.h"

#include <string>
#include <vector>

namespace Vectane {
// Only references to the class appear here, so its header is needed just where a document is
// iterated.
class CRawLines;
}

namespace VectaneTest {

// Builds raw-lines word streams command by command.
class CStreamBuilder
{
public:
    CStreamBuilder& pen(uint16_t pen);
    CStreamBuilder& move(float x, float y);
    CStreamBuilder& move(float x, float y, float z);
    CStreamBuilder& line(float x, float y);
    CStreamBuilder& line(float x, float y, float z);
    CStreamBuilder& dot(float x, float y);
    CStreamBuilder& dot(float x, float y, float z);
    CStreamBuilder& raw(std::initializer_list<uint16_t> words);
    // The reference points into the builder: it lasts no longer than the builder, and later calls
    // change what it shows.
    const Vectane::TWords& words() const { return m_words; }

private:
    // The command word must suit the number of coordinates; neither overload checks it.
    void point(uint16_t word, float x, float y);
    void point(uint16_t word, float x, float y, float z);
    void addFloat(float value);

    Vectane::TWords m_words;
};

// One line per callback, e.g. "L 0 0 0 > 1 0 0 first" or "D 1 2 0".
class CRecordingCallback : public Vectane::IIteratorCallback
{
public:
    void onDot(const Vectane::TPoint& position) override;
    void onLine(const Vectane::TPoint& start, const Vectane::TPoint& end, bool first, bool last) override;
    void onUnsupportedElement(const Vectane::TWords& words) override;

    // In the order of the callbacks. Nothing clears the list, so a recorder used for two
    // iterations holds both.
    std::vector<std::string> records;
};

std::string describe(const Vectane::TPoint& p);
Vectane::TPoint point(float x, float y, float z = 0.0f);
std::vector<std::string> iterateRecords(const Vectane::CRawLines& document);

} // namespace VectaneTest

#pragma once

#include "Vectane/VectaneTypes.h"

#include <QByteArray>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <stdexcept>

// Builds a raw-lines word stream (host order) straight from drawing calls, for
// importers that only append. The words are those a Vectane model built by the
// same newDot/newLine/appendLine calls would serialise to, without keeping one
// heap element per point. No pen is ever selected.
class CRawLinesWordWriter
{
public:
    // A dot; consecutive dots form one dot collection.
    void newDot(const Vectane::TPoint& position);
    // A new subpath of one line.
    void newLine(const Vectane::TPoint& start, const Vectane::TPoint& end);
    // A line from the end of the last subpath, or from the last dot, which then
    // becomes the subpath's start. False (nothing written) when the stream is
    // empty.
    bool appendLine(const Vectane::TPoint& position);

    // The words as bytes in host order; shared with the writer, not copied.
    QByteArray bytes();

    // The most words the stream may hold: one byte array's worth. A call
    // that would write past it throws CRawLinesWordWriter::Full and writes
    // nothing. Lowered by tests.
    static constexpr int largestWordLimit = INT_MAX / 4;
    void setWordLimit(int words) { m_wordLimit = std::min(words, largestWordLimit); }
    // The fewest words a point takes: its command and two floats. So the
    // stream holds at most a fifth of its words as points.
    static constexpr int wordsPerPoint = 5;
    static constexpr qint64 mostPoints(int words) { return words / wordsPerPoint; }
    int wordLimit() const { return m_wordLimit; }
    struct Full : std::length_error
    {
        Full() : std::length_error("raw-lines word limit") {}
    };

private:
    enum class Last { Nothing, Dot, SubPath };
    void appendPoint(uint16_t word2D, uint16_t word3D, const Vectane::TPoint& point);

    // Sized in large steps (reallocation moves no data for big blocks) and
    // cut to the words written when handed out, without a copy.
    QByteArray m_bytes;
    int m_used = 0;
    Last m_last = Last::Nothing;
    int m_lastDot = 0; // byte offset of the last dot's command
    int m_wordLimit = largestWordLimit;
};

/*
 * Packs drawing calls into one growing byte buffer: a command word, then two words for each
 * coordinate. The limit is checked before the buffer is touched.
 */
#include "QorWidgets/vectorfiles/RawLinesWordWriter.h"

#include "Vectane/elements/Opcodes.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>

using namespace Vectane;

void CRawLinesWordWriter::appendPoint(uint16_t word2D, uint16_t word3D, const TPoint& point)
{
    // A point with z equal to 0 takes the short form of 5 words, any other takes 7.
    const bool threeD = point.z() != 0.0f;
    const int count = threeD ? 7 : 5;
    if (m_used / 2 > m_wordLimit - count)
        throw Full();
    // The buffer starts at 65536 bytes and doubles; the inner minimum keeps the doubling within
    // int. At the limit the size stops at two bytes per allowed word, which still fits the point
    // because the check above passed.
    if (m_used + 2 * count > m_bytes.size())
        m_bytes.resize(std::min(2 * m_wordLimit, std::max(1 << 16, std::min(INT_MAX / 2, m_bytes.size()) * 2)));
    uint16_t words[7];
    words[0] = threeD ? word3D : word2D;
    const float values[3] = {point.x(), point.y(), point.z()};
    for (int i = 0; i < (count - 1) / 2; ++i) {
        uint32_t bits = 0;
        std::memcpy(&bits, &values[i], sizeof bits);
        words[1 + 2 * i] = static_cast<uint16_t>(bits >> 16); // high word first
        words[2 + 2 * i] = static_cast<uint16_t>(bits & 0xFFFFu);
    }
    std::memcpy(m_bytes.data() + m_used, words, size_t(2 * count));
    m_used += 2 * count;
}

void CRawLinesWordWriter::newDot(const TPoint& position)
{
    m_lastDot = m_used;
    appendPoint(Opcode::DOT_2D, Opcode::DOT_3D, position);
    m_last = Last::Dot;
}

void CRawLinesWordWriter::newLine(const TPoint& start, const TPoint& end)
{
    appendPoint(Opcode::MOVE_TO_2D, Opcode::MOVE_TO_3D, start);
    appendPoint(Opcode::LINE_TO_2D, Opcode::LINE_TO_3D, end);
    m_last = Last::SubPath;
}

// Rewriting only the dot's command word is enough, because a dot and a move carry their
// coordinates alike; m_lastDot is an offset, so it survives a reallocation.
bool CRawLinesWordWriter::appendLine(const TPoint& position)
{
    if (m_last == Last::Nothing)
        return false;
    if (m_last == Last::Dot) {
        // The last dot is the last element written: it turns into the move
        // that starts the new subpath, with the same coordinates.
        char* at = m_bytes.data() + m_lastDot;
        uint16_t command = 0;
        std::memcpy(&command, at, 2);
        command = command == Opcode::DOT_3D ? Opcode::MOVE_TO_3D : Opcode::MOVE_TO_2D;
        std::memcpy(at, &command, 2);
        m_last = Last::SubPath;
    }
    appendPoint(Opcode::LINE_TO_2D, Opcode::LINE_TO_3D, position);
    return true;
}

QByteArray CRawLinesWordWriter::bytes()
{
    m_bytes.resize(m_used); // shrinking keeps the block
    return m_bytes;
}

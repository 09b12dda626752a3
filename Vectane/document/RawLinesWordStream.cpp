// Reading and writing the raw-lines word stream and Pyl files.
#include "Vectane/document/RawLines.h"

#include "Vectane/collections/DotCollection.h"
#include "Vectane/collections/SubPath.h"
#include "Vectane/collections/UnsupportedElementCollection.h"
#include "Vectane/elements/Opcodes.h"
#include "Vectane/serialization/SerializationState.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <limits>
#include <memory>

namespace Vectane {

namespace {

float readFloat(const uint16_t* words)
{
    // The high word comes first: 0x3F80, 0x0000 gives the bits 0x3F800000, which is 1.0f. memcpy
    // takes over the bit pattern, where a cast would convert the number.
    const uint32_t bits = (static_cast<uint32_t>(words[0]) << 16) | words[1];
    float value = 0.0f;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

TPoint readPoint(const uint16_t* operands, bool threeD)
{
    // A 2D command gets z 0.0, the same value that marks a point as 2D when it is written. A 3D
    // command whose z is 0.0 is therefore written back in the 2D form.
    return TPoint(readFloat(operands), readFloat(operands + 2), threeD ? readFloat(operands + 4) : 0.0f);
}

// The number of commands word2D / word3D from position on, pen selects
// between them skipped: lets a new collection take its size at once.
std::size_t countRun(const uint16_t* data, std::size_t position, std::size_t count, uint16_t word2D, uint16_t word3D)
{
    // Line-to, pen select, line-to, dot gives a run of 2. The result only sizes a reservation, so
    // it does no harm that a last command cut short by the end of the data is counted as well.
    std::size_t run = 0;
    while (position < count) {
        const uint16_t word = data[position];
        if (word == Opcode::PEN_SELECT) {
            position += 2;
            continue;
        }
        if (word != word2D && word != word3D)
            break;
        ++run;
        position += word == word3D ? 7 : 5;
    }
    return run;
}

} // namespace

bool CRawLines::paste(const TWords& words)
{
    enum class EOpen { None, Unsupported, Dots, SubPath };
    // Names the kind of collection that the next element may still join; the pointer of that kind
    // is set whenever open has its value. An element of another kind starts a new collection,
    // which keeps the list in stream order.
    EOpen open = EOpen::None;
    CSubPath* subPath = nullptr;
    CDotCollection* dots = nullptr;
    CUnsupportedElementCollection* unsupported = nullptr;
    // The current position and the index and pen that the next line-to gives
    // its start point. A start that no move-to or line-to stands for (at the
    // very beginning, after a dot or an uninterpreted command) has no command
    // of its own and stays unassigned until the next write.
    TPoint position(0.0f, 0.0f, 0.0f);
    uint32_t startIndex = UNASSIGNED_OPCODE_INDEX;
    uint16_t startPen = NO_PEN;

    const std::size_t count = words.size();
    const uint16_t* data = words.data();
    std::size_t i = 0;
    while (i < count) {
        const uint16_t word = data[i];
        const std::size_t left = count - i;
        std::size_t length = 0;
        switch (word) {
        case Opcode::PEN_SELECT:
            // Every length check comes before the operands are read and before the command changes
            // anything, so after a false return the collections and m_opcodeCount still match the
            // commands read so far.
            if (left < 2)
                return false;
            // A pen select takes no opcode index and leaves the open collection open, so one
            // sub-path can hold lines of several pens. The pen is a member and carries over into
            // the next paste.
            m_currentPen = data[i + 1];
            i += 2;
            continue;
        case Opcode::MOVE_TO_2D:
        case Opcode::MOVE_TO_3D: {
            const bool threeD = word == Opcode::MOVE_TO_3D;
            length = threeD ? 7 : 5;
            if (left < length)
                return false;
            position = readPoint(data + i + 1, threeD);
            // A move-to creates no element. It ends the open sub-path and hands its position,
            // index and pen to the next line-to, but it uses up an opcode index even when no
            // line-to follows.
            open = EOpen::None;
            startIndex = m_opcodeCount;
            startPen = m_currentPen;
            break;
        }
        case Opcode::LINE_TO_2D:
        case Opcode::LINE_TO_3D: {
            const bool threeD = word == Opcode::LINE_TO_3D;
            length = threeD ? 7 : 5;
            if (left < length)
                return false;
            const TPoint end = readPoint(data + i + 1, threeD);
            if (open != EOpen::SubPath) {
                auto created = std::make_unique<CSubPath>();
                created->getLines().reserve(countRun(data, i, count, Opcode::LINE_TO_2D, Opcode::LINE_TO_3D));
                subPath = created.get();
                m_collections.push_back(created.release());
                open = EOpen::SubPath;
            }
            // Neighbouring lines share the index of their common point: from count 0, a move-to
            // and two line-tos take the indices 0, 1 and 2 and give the lines (0, 1) and (1, 2).
            subPath->addLine(CLine(position, end, startPen, m_currentPen, startIndex, m_opcodeCount));
            position = end;
            startIndex = m_opcodeCount;
            startPen = m_currentPen;
            break;
        }
        case Opcode::DOT_2D:
        case Opcode::DOT_3D: {
            const bool threeD = word == Opcode::DOT_3D;
            length = threeD ? 7 : 5;
            if (left < length)
                return false;
            // The dot also becomes the current position, so a line-to that follows starts at the
            // dot, in a sub-path of its own.
            position = readPoint(data + i + 1, threeD);
            if (open != EOpen::Dots) {
                auto created = std::make_unique<CDotCollection>();
                created->reserve(countRun(data, i, count, Opcode::DOT_2D, Opcode::DOT_3D));
                dots = created.get();
                m_collections.push_back(created.release());
                open = EOpen::Dots;
            }
            dots->addDot(CDot(position, m_currentPen, m_opcodeCount));
            startIndex = UNASSIGNED_OPCODE_INDEX;
            break;
        }
        default: {
            // The top four bits are the length including the command word, so a value of 1 means a
            // command without operands. Zero selects the long form below.
            length = word >> 12;
            if (length == 0) {
                // 32-bit length form: the length counts the command word and
                // the two length words as well.
                if (left < 3)
                    return false;
                const uint32_t longLength = (static_cast<uint32_t>(data[i + 1]) << 16) | data[i + 2];
                // The lower bound also keeps the loop moving: a length of 0 would leave i where it
                // is for ever. The upper bound keeps the copy below inside words.
                if (longLength < 3 || longLength > left)
                    return false;
                length = longLength;
            } else if (left < length) {
                return false;
            }
            if (open != EOpen::Unsupported) {
                auto created = std::make_unique<CUnsupportedElementCollection>();
                unsupported = created.get();
                m_collections.push_back(created.release());
                open = EOpen::Unsupported;
            }
            const auto first = words.begin() + static_cast<std::ptrdiff_t>(i);
            unsupported->addElement(
                CUnsupportedElement(TWords(first, first + static_cast<std::ptrdiff_t>(length)), m_opcodeCount));
            startIndex = UNASSIGNED_OPCODE_INDEX;
            break;
        }
        }
        i += length;
        // Counts each command except pen selects, which continue the loop before they get here.
        // The count is raised only after the element has been stored with the old value as its
        // index.
        ++m_opcodeCount;
    }
    return true;
}

bool CRawLines::setBinaryRawLinesData(const TWords& words)
{
    // The old contents are gone even when paste then fails. Count and pen are reset first, because
    // paste numbers from the one and starts drawing with the other.
    clear();
    m_opcodeCount = 0;
    m_currentPen = NO_PEN;
    return paste(words);
}

uint32_t CRawLines::write(TWords& words, TIndexMap* indexMap) const
{
    // At most a pen select and a 3D command per point; growing the vector
    // step by step would cost more than the writing itself.
    std::size_t points = 0;
    for (const CCollection* collection : m_collections)
        points += collection->getPointsCount();
    // Nine words are a pen select (2) plus a 3D command (1 + 3 * 2). This is only a capacity;
    // longer uninterpreted commands just make the vector grow.
    words.reserve(words.size() + points * 9);
    CSerializationState state(words, indexMap);
    for (CCollection* collection : m_collections)
        collection->serialize(state);
    // The count now covers what was written. Indices that paste gave to move-tos without a line
    // belong to no element and drop out here.
    m_opcodeCount = state.getNextIndex();
    return m_opcodeCount;
}

uint32_t CRawLines::serialize(TWords& words, TIndexMap* indexMap)
{
    if (indexMap) {
        // The map is only ever extended, so the larger of its size and the opcode count is what it
        // will hold: size 10 and count 12 allow indices up to 11. The whole check runs before the
        // map or any element is changed.
        const std::size_t limit = std::max<std::size_t>(indexMap->size(), m_opcodeCount);
        const uint32_t limit32 =
            static_cast<uint32_t>(std::min<std::size_t>(limit, std::numeric_limits<uint32_t>::max()));
        for (const CCollection* collection : m_collections) {
            if (!collection->hasIndicesBelow(limit32))
                throw "memory corruption";
        }
        if (indexMap->size() < m_opcodeCount)
            indexMap->resize(m_opcodeCount, UNASSIGNED_OPCODE_INDEX);
    }
    return write(words, indexMap);
}

bool CRawLines::readPylFile(const std::string& fileName, TWords& words, std::string& errorText)
{
    // Opening at the end makes tellg return the file size.
    std::ifstream file(fileName, std::ios::binary | std::ios::ate);
    if (!file) {
        errorText = "File could not be opened!";
        return false;
    }
    const std::streamoff size = file.tellg();
    // A negative size means that tellg failed. An odd size cannot be split into 16-bit words; an
    // empty file is accepted and gives no words.
    if (size < 0 || size > std::numeric_limits<int32_t>::max() || size % 2 != 0) {
        errorText = "File has wrong length!";
        return false;
    }
    std::string bytes(static_cast<std::size_t>(size), '\0');
    file.seekg(0);
    if (!file.read(bytes.data(), size)) {
        errorText = "File could not be opened!";
        return false;
    }
    // words is touched only from here on, after the last possible failure has returned.
    words.resize(bytes.size() / 2);
    for (std::size_t k = 0; k < words.size(); ++k) {
        // The bytes 0x24, 0x0A give 0x240A. Without the unsigned casts a byte from 0x80 up could
        // be sign-extended and overwrite the high half.
        words[k] = static_cast<uint16_t>((static_cast<unsigned char>(bytes[2 * k]) << 8)
                                         | static_cast<unsigned char>(bytes[2 * k + 1]));
    }
    return true;
}

bool CRawLines::writePylFile(const std::string& fileName, TWords& words, std::string& errorText)
{
    // An existing file is emptied as soon as it is opened, before any word is written.
    std::ofstream file(fileName, std::ios::binary | std::ios::trunc);
    if (!file) {
        errorText = "File to save could not be opened!";
        return false;
    }
    std::string bytes(words.size() * 2, '\0');
    for (std::size_t k = 0; k < words.size(); ++k) {
        bytes[2 * k] = static_cast<char>(words[k] >> 8);
        bytes[2 * k + 1] = static_cast<char>(words[k] & 0xFF);
    }
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer, so some write errors show only in the stream state afterwards.
    file.close();
    if (!file) {
        // A full disk must not pass for a saved job; there is no text of its own.
        errorText = "File to save could not be opened!";
        return false;
    }
    return true;
}

} // namespace Vectane

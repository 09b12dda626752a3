/*
 * Converts between the 16-bit word stream of a raw-lines node and a list of drill points. Reading
 * first joins the bytes into words, then walks them element by element and derives each row's type
 * from its command word and its place in the stream. Both writers go through one template and
 * differ only in the byte order of the words they append. LineJoin and LineEnd share a command
 * word, so the difference between them is not stored and is found again from position on reading.
 */
#include "QorWidgets/tables/RawDrillFormat.h"

#include <QtEndian>

#include <cstring>
#include <vector>

namespace {

float floatFromWords(quint16 high, quint16 low)
{
    // The first word holds sign, exponent and upper mantissa: 0x3F80 and 0x0000 give 0x3F800000,
    // which is 1.0f.
    const quint32 bits = (quint32(high) << 16) | low;
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

quint32 floatBits(float value)
{
    quint32 bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

template <typename PutWord>
void writeWords(const QList<CRawDrillPoint>& points, PutWord put)
{
    for (const CRawDrillPoint& p : points) {
        put(p.type == CRawDrillPoint::LineStart ? CRawDrillFormat::startCommand : CRawDrillFormat::continueCommand);
        // The order in this list is the stream order and must match v[0] to v[5] in readPoints.
        for (float v : {p.x, p.y, p.z, p.a, p.px, p.py}) {
            const quint32 bits = floatBits(v);
            put(quint16(bits >> 16));
            put(quint16(bits & 0xFFFF));
        }
    }
}

} // namespace

QList<CRawDrillPoint> CRawDrillFormat::readPoints(const QByteArray& controllerValue)
{
    const qint64 byteCount = controllerValue.size();
    const qint64 wordCount = (byteCount + 1) / 2;
    std::vector<quint16> words(size_t(wordCount), 0);
    const auto* bytes = reinterpret_cast<const uchar*>(controllerValue.constData());
    // Even byte offsets fill the high half of a word: bytes 12 34 56 (hex) become 0x1234 and
    // 0x5600.
    for (qint64 b = 0; b < byteCount; ++b)
        words[size_t(b / 2)] |= quint16(bytes[b]) << (b % 2 ? 0 : 8);

    QList<CRawDrillPoint> rows;
    qint64 i = 0;
    while (i < wordCount) {
        const quint16 w = words[size_t(i)];
        if (w == startCommand || w == continueCommand) {
            if (i + pointWords > wordCount)
                break; // a point cut off ends the value
            float v[6];
            // The last pair, k = 5, reads words i + 11 and i + 12, the end of the 13 checked
            // above.
            for (int k = 0; k < 6; ++k)
                v[k] = floatFromWords(words[size_t(i + 1 + 2 * k)], words[size_t(i + 2 + 2 * k)]);
            i += pointWords;
            int32_t type;
            if (w == startCommand) {
                type = CRawDrillPoint::LineStart;
                if (!rows.isEmpty())
                    rows.last() = rows.last().withType(CRawDrillPoint::LineEnd);
            } else {
                // A continued point further inside the value starts as a join and becomes an end
                // when the next start command is met.
                type = i == wordCount ? CRawDrillPoint::LineEnd : CRawDrillPoint::LineJoin;
            }
            rows.append(CRawDrillPoint(type, v[0], v[1], v[2], v[3], v[4], v[5]));
        } else if (w >= 0x1000) {
            // The top four bits are the element's length in words, so 0x3001 skips three. The
            // drill commands are also in this range and must be tested first. The step is at least
            // 1, so the walk moves on.
            i += w >> 12;
        } else {
            // A 32-bit length, high word first, counting the three header words.
            if (i + 3 > wordCount)
                break;
            const quint32 length = (quint32(words[size_t(i + 1)]) << 16) | words[size_t(i + 2)];
            if (length < 3)
                break; // would not move past its own header
            // The 64-bit index takes even the largest 32-bit length without wrapping, and a jump
            // past the end just ends the loop.
            i += length;
        }
    }
    return rows;
}

QByteArray CRawDrillFormat::writeHostWords(const QList<CRawDrillPoint>& points)
{
    QByteArray value;
    value.reserve(points.size() * pointWords * 2);
    writeWords(points, [&value](quint16 word) { value.append(reinterpret_cast<const char*>(&word), 2); });
    return value;
}

QByteArray CRawDrillFormat::writeControllerValue(const QList<CRawDrillPoint>& points)
{
    QByteArray value;
    value.reserve(points.size() * pointWords * 2);
    writeWords(points, [&value](quint16 word) {
        // After the swap the high byte comes first in memory whatever the host's byte order.
        const quint16 big = qToBigEndian(word);
        value.append(reinterpret_cast<const char*>(&big), 2);
    });
    return value;
}

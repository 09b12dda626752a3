/*
 * Stores a value as a sequence of slices of reference-counted byte arrays. A new value is one
 * slice over its whole buffer; shareWith finds the prefix and suffix in common with another value
 * and rebuilds the sequence from that value's slices and its own middle, and toByteArray joins the
 * slices again. Slices are never empty, their lengths add up to m_size, and m_null keeps a null
 * value apart from an empty one.
 */
#include "QorWidgets/helpers/ChunkedBytes.h"

#include <algorithm>
#include <cstring>

CChunkedBytes::CChunkedBytes(const QByteArray& value) : m_size(value.size()), m_null(value.isNull())
{
    if (!value.isEmpty())
        m_pieces.append({value, 0, value.size()});
}

QByteArray CChunkedBytes::toByteArray() const
{
    if (m_null)
        return QByteArray();
    // A single slice over a whole buffer is handed back shared, without copying the bytes.
    if (m_pieces.size() == 1 && m_pieces.front().offset == 0 && m_pieces.front().length == m_pieces.front().buffer.size())
        return m_pieces.front().buffer;
    QByteArray value(""); // an empty value stays non-null
    value.reserve(m_size);
    for (const SPiece& piece : m_pieces)
        value.append(piece.data(), piece.length);
    return value;
}

void CChunkedBytes::appendRange(QVector<SPiece>& pieces, const QVector<SPiece>& source, int from, int length,
                                bool compact)
{
    const int end = from + length;
    int start = 0;
    for (const SPiece& piece : source) {
        const int pieceEnd = start + piece.length;
        const int first = std::max(from, start);
        const int last = std::min(end, pieceEnd);
        if (first < last) {
            SPiece part{piece.buffer, piece.offset + (first - start), last - first};
            // A small part must not keep a large buffer alive on its own.
            if (compact && part.length * 2 < part.buffer.size())
                part = SPiece{QByteArray(part.data(), part.length), 0, part.length};
            // Adjoining ranges of one buffer are merged, also across calls on the same vector: [0,
            // 2) and [2, 5) become [0, 5), which keeps repeated sharing from splitting a value
            // further than needed.
            SPiece* previous = pieces.isEmpty() ? nullptr : &pieces.back();
            if (previous && previous->buffer.constData() == part.buffer.constData() &&
                previous->offset + previous->length == part.offset)
                previous->length += part.length;
            else
                pieces.append(part);
        }
        if (pieceEnd >= end)
            break;
        start = pieceEnd;
    }
}

int CChunkedBytes::commonPrefix(const CChunkedBytes& a, const CChunkedBytes& b, int limit)
{
    int done = 0;
    int ia = 0, ib = 0, oa = 0, ob = 0; // piece and offset inside it
    while (done < limit && ia < a.m_pieces.size() && ib < b.m_pieces.size()) {
        const SPiece& pa = a.m_pieces[ia];
        const SPiece& pb = b.m_pieces[ib];
        const int step = std::min({pa.length - oa, pb.length - ob, limit - done});
        const char* da = pa.data() + oa;
        const char* db = pb.data() + ob;
        // Equal addresses mean that both values already share this storage, so comparing the bytes
        // is skipped.
        if (da != db && std::memcmp(da, db, size_t(step)) != 0)
            return done + int(std::mismatch(da, da + step, db).first - da);
        done += step;
        oa += step;
        ob += step;
        if (oa == pa.length) {
            ++ia;
            oa = 0;
        }
        if (ob == pb.length) {
            ++ib;
            ob = 0;
        }
    }
    return done;
}

int CChunkedBytes::commonSuffix(const CChunkedBytes& a, const CChunkedBytes& b, int limit)
{
    int done = 0;
    int ia = a.m_pieces.size() - 1, ib = b.m_pieces.size() - 1;
    int ra = ia >= 0 ? a.m_pieces[ia].length : 0; // bytes left in the piece, counted from its start
    int rb = ib >= 0 ? b.m_pieces[ib].length : 0;
    while (done < limit && ia >= 0 && ib >= 0) {
        const SPiece& pa = a.m_pieces[ia];
        const SPiece& pb = b.m_pieces[ib];
        const int step = std::min({ra, rb, limit - done});
        const char* da = pa.data() + ra - step;
        const char* db = pb.data() + rb - step;
        if (da != db && std::memcmp(da, db, size_t(step)) != 0) {
            int same = 0;
            // memcmp only tells that the bytes differ; counting back from the end finds how many
            // still match.
            while (same < step && da[step - 1 - same] == db[step - 1 - same])
                ++same;
            return done + same;
        }
        done += step;
        ra -= step;
        rb -= step;
        if (ra == 0 && --ia >= 0)
            ra = a.m_pieces[ia].length;
        if (rb == 0 && --ib >= 0)
            rb = b.m_pieces[ib].length;
    }
    return done;
}

void CChunkedBytes::shareWith(const CChunkedBytes& base)
{
    if (m_null || base.m_null || m_size == 0 || base.m_size == 0)
        return;
    const int limit = std::min(m_size, base.m_size);
    const int prefix = commonPrefix(*this, base, limit);
    // The suffix may use only what the prefix left over. For "aXa" and base "aXXa" the limit is 3
    // and the prefix 2; an unlimited suffix would also be 2 and make the middle 3 - 2 - 2 = -1
    // bytes long.
    const int suffix = prefix == limit ? 0 : commonSuffix(*this, base, limit - prefix);
    if (prefix + suffix == 0)
        return;
    // "abcdef" against base "abXdef" has prefix 2 and suffix 3, which gives base [0, 2), a
    // one-byte copy of "c" and base [3, 6). The new sequence is built apart because the middle is
    // still read from m_pieces. Base slices are not compacted, as a copy would give up the
    // sharing.
    QVector<SPiece> pieces;
    appendRange(pieces, base.m_pieces, 0, prefix, false);
    appendRange(pieces, m_pieces, prefix, m_size - prefix - suffix, true);
    appendRange(pieces, base.m_pieces, base.m_size - suffix, suffix, false);
    m_pieces = std::move(pieces);
}

// Buffers are told apart by address and counted whole, even where a slice uses only a part. One
// set passed through several values gives their joint total: two values on the same 1000-byte
// buffer add 1000 and then 0.
qint64 CChunkedBytes::heldBytes(QSet<const char*>& seen) const
{
    qint64 bytes = 0;
    for (const SPiece& piece : m_pieces) {
        if (seen.contains(piece.buffer.constData()))
            continue;
        seen.insert(piece.buffer.constData());
        bytes += piece.buffer.size();
    }
    return bytes;
}

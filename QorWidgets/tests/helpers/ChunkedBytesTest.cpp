#include "QorWidgets/helpers/ChunkedBytes.h"

#include <gtest/gtest.h>

namespace {

QByteArray pattern(int size, char seed)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        bytes[i] = char(seed + i * 7);
    return bytes;
}

} // namespace

TEST(ChunkedBytesTest, RoundTripsAtPieceBoundariesAndKeepsNullApartFromEmpty)
{
    const int piece = CChunkedBytes::kChunkSize;
    for (int size : {0, 1, piece - 1, piece, piece + 1, 3 * piece + 5}) {
        const QByteArray value = pattern(size, 'a');
        const CChunkedBytes chunks(value);
        EXPECT_EQ(chunks.toByteArray(), value) << size;
        EXPECT_EQ(chunks.size(), size);
        EXPECT_FALSE(chunks.toByteArray().isNull()) << size;
    }
    EXPECT_TRUE(CChunkedBytes(QByteArray()).toByteArray().isNull());
    EXPECT_TRUE(CChunkedBytes().isNull());
}

TEST(ChunkedBytesTest, EqualPiecesShareStorageAndContentStays)
{
    const int piece = CChunkedBytes::kChunkSize;
    const QByteArray first = pattern(3 * piece + 10, 'x');
    QByteArray second = first;
    second[piece + 3] = char(second[piece + 3] + 1); // the second piece differs
    second.append("tail");
    const CChunkedBytes base(first);
    CChunkedBytes edited(second);
    edited.shareWith(base);
    EXPECT_EQ(edited.toByteArray(), second);

    QSet<const char*> seen;
    const qint64 baseBytes = base.heldBytes(seen);
    EXPECT_EQ(baseBytes, first.size());
    // Only the changed piece and the longer last one are its own.
    EXPECT_EQ(edited.heldBytes(seen), qint64(piece + 14));
}

/*
 * Checks that a byte value kept in chunks reads back unchanged and that edited copies share
 * storage with the value they came from. The sharing is measured with heldBytes(), which takes a
 * set of the chunks already counted and adds only new ones. The order of these calls therefore
 * decides which value a shared chunk is charged to.
 */
#include "QorWidgets/helpers/ChunkedBytes.h"

#include <gtest/gtest.h>

namespace {

// Steps by 7 modulo 256, so neighbouring bytes differ and the pattern repeats only after 256
// bytes.
QByteArray pattern(int size, char seed)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        bytes[i] = char(seed + i * 7);
    return bytes;
}

} // namespace

TEST(ChunkedBytesTest, RoundTripsAndKeepsNullApartFromEmpty)
{
    for (int size : {0, 1, 1000, 65537, 200005}) {
        const QByteArray value = pattern(size, 'a');
        const CChunkedBytes chunks(value);
        EXPECT_EQ(chunks.toByteArray(), value) << size;
        EXPECT_EQ(chunks.size(), size);
        // Size 0 gives an empty value that is not null, and the round trip must keep that
        // difference.
        EXPECT_FALSE(chunks.toByteArray().isNull()) << size;
    }
    EXPECT_TRUE(CChunkedBytes(QByteArray()).toByteArray().isNull());
    EXPECT_TRUE(CChunkedBytes().isNull());
}

TEST(ChunkedBytesTest, AnEditedValueHoldsOnlyWhatTheEditChanged)
{
    const QByteArray first = pattern(300000, 'x');
    const struct
    {
        const char* edit;
        QByteArray value;
        // The bytes the edited value holds beyond the base. Equal bytes at the start and the end
        // are shared, even when moved; the stretch between the first and the last difference
        // counts whole. Changing bytes 0 and 299999 thus costs all 300000.
        qint64 own;
    } cases[] = {
        {"one byte changed", QByteArray(first).replace(70003, 1, "?"), 1},
        {"bytes inserted: the rest moves", QByteArray(first).insert(150000, "four"), 4},
        {"bytes removed", QByteArray(first).remove(1000, 6), 0},
        {"appended", first + "tail", 4},
        {"first and last byte changed", QByteArray(first).replace(0, 1, "?").replace(299999, 1, "?"), 300000},
        {"equal", first, 0},
    };
    for (const auto& c : cases) {
        const CChunkedBytes base(first);
        CChunkedBytes edited(c.value);
        edited.shareWith(base);
        EXPECT_EQ(edited.toByteArray(), c.value) << c.edit;
        QSet<const char*> seen;
        // The base goes first and fills the set; what edited then reports is its own share.
        EXPECT_EQ(base.heldBytes(seen), first.size());
        EXPECT_EQ(edited.heldBytes(seen), c.own) << c.edit;
    }
}

TEST(ChunkedBytesTest, AHistoryOfEditsHoldsAboutOneCopy)
{
    QByteArray value = pattern(200000, 'h');
    QVector<CChunkedBytes> history{CChunkedBytes(value)};
    QVector<QByteArray> expected{value};
    for (int i = 0; i < 100; ++i) {
        // Cell edits: a number changed in place, or a point that grew.
        if (i % 2 == 0)
            value.insert((i * 7919) % value.size(), "abc");
        else
            value[(i * 104729) % value.size()] = char(value[(i * 104729) % value.size()] + 1);
        CChunkedBytes next(value);
        // Shares with the latest entry only, so the savings have to carry along the chain.
        next.shareWith(history.back());
        history.append(next);
        expected.append(value);
    }
    // One set for the whole history, so each shared chunk counts once.
    QSet<const char*> seen;
    qint64 held = 0;
    for (int i = 0; i < history.size(); ++i) {
        EXPECT_EQ(history[i].toByteArray(), expected[i]) << i;
        held += history[i].heldBytes(seen);
    }
    // 206400 bytes at most: one copy plus 64 for each of the 100 edits, where 101 separate copies
    // would take over 20 million.
    EXPECT_LT(held, 200000 + 100 * 64);
}

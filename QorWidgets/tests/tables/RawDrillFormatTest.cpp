/*
 * Checks the conversion between CRawDrillPoint rows and the controller's raw bytes in both
 * directions, and the comparison of such points. Hex strings stand on one side and point lists on
 * the other, and expectSameRows holds them against each other field by field. A join and a path
 * end have the same header in the bytes, so the reader must take the type of a row from what
 * follows it. Damaged values must still yield the rows read before the damage.
 */
#include "QorWidgets/tables/RawDrillFormat.h"

#include <gtest/gtest.h>

// Byte fixtures below were made with Python's struct.pack('>H6f', ...).
namespace {

using P = CRawDrillPoint;

const QByteArray fiveRows = QByteArray::fromHex(
    "d4263f80000040000000404000004080000040a0000040c00000d427bfc000003e80000042c80000c2c800004248000040e00000"
    "d427000000000000000000000000000000000000000000000000d42649742400c000000000000000000000000000000000000000"
    "d4273f0000003f0000003f8000003f8000003f8000003f800000");

// Rows 2, 3 and 5 all have the header d427. Row 2 is followed by another d427 and reads as
// LineJoin; row 3 is followed by d426 and row 5 by the end of the data, so both read as LineEnd.
const QList<P> fiveRowPoints = {
    P(P::LineStart, 1, 2, 3, 4, 5, 6),       P(P::LineJoin, -1.5f, 0.25f, 100, -100, 50, 7),
    P(P::LineEnd, 0, 0, 0, 0, 0, 0),         P(P::LineStart, 1e6f, -2, 0, 0, 0, 0),
    P(P::LineEnd, 0.5f, 0.5f, 1, 1, 1, 1),
};

// Compares the fields one by one because the == of CRawDrillPoint tolerates small differences and
// would hide a rounded coordinate.
void expectSameRows(const QList<P>& actual, const QList<P>& expected)
{
    // Stops the helper before the loop can index past the shorter list. It returns only from here,
    // so the calling test goes on.
    ASSERT_EQ(actual.size(), expected.size());
    for (int r = 0; r < actual.size(); ++r) {
        EXPECT_EQ(actual[r].type, expected[r].type) << "row " << r;
        // Exact bit patterns: the format must not round.
        for (auto m : {&P::x, &P::y, &P::z, &P::a, &P::px, &P::py})
            EXPECT_EQ(actual[r].*m, expected[r].*m) << "row " << r;
    }
}

} // namespace

TEST(RawDrillFormatTest, WritesAndReadsPathsAsControllerBytes)
{
    EXPECT_EQ(CRawDrillFormat::writeControllerValue(fiveRowPoints), fiveRows);
    expectSameRows(CRawDrillFormat::readPoints(fiveRows), fiveRowPoints);

    EXPECT_EQ(CRawDrillFormat::writeControllerValue({P(P::LineStart, 1)}),
              QByteArray::fromHex("d4263f8000000000000000000000000000000000000000000000"));

    // Host order: each word of the controller value with its bytes in host order.
    QByteArray host = CRawDrillFormat::writeHostWords(fiveRowPoints);
    // Five rows of 26 bytes: a 2-byte header and six 4-byte floats.
    ASSERT_EQ(host.size(), 130);
    for (int i = 0; i < host.size(); i += 2) {
        const quint16 hostWord = *reinterpret_cast<const quint16*>(host.constData() + i);
        // Joins two controller bytes with the high one first, so d4 and 26 must equal the host
        // word 0xd426.
        EXPECT_EQ(hostWord, quint16((uchar(fiveRows[i]) << 8) | uchar(fiveRows[i + 1]))) << "byte " << i;
    }
}

TEST(RawDrillFormatTest, PathEndsFollowTheElements)
{
    // A continued point followed by a pen select stays a join; a last start stays a start;
    // other elements (1-word and 3-word headers) are skipped.
    const struct
    {
        const char* name;
        const char* hex;
        QList<P> rows;
    } cases[] = {
        {"join then pen select",
         "d4263f8000004000000000000000000000000000000000000000d4274040000040800000000000000000000000000000000000"
         "00240a0001",
         {P(P::LineStart, 1, 2), P(P::LineJoin, 3, 4)}},
        {"last start", "d4263f8000004000000000000000000000000000000000000000", {P(P::LineStart, 1, 2)}},
        {"skipped elements",
         "d4263f8000004000000000000000000000000000000000000000000100000004000722010009d4274040000040800000000000"
         "000000000000000000000000",
         {P(P::LineStart, 1, 2), P(P::LineEnd, 3, 4)}},
        {"empty", "", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        expectSameRows(CRawDrillFormat::readPoints(QByteArray::fromHex(c.hex)), c.rows);
    }
}

TEST(RawDrillFormatTest, HostileValuesEndTheWalkKeepingEarlierRows)
{
    // A length of zero would keep the walk on the same element and a negative one would lead it
    // back, so both have to end it. In the odd byte case the last float is read from 40 00 ab with
    // a zero byte added, which gives 2.0104370.
    const P first(P::LineStart, 1, 2);
    const struct
    {
        const char* name;
        const char* hex;
        QList<P> rows;
    } cases[] = {
        {"3-word element of length 0",
         "d4263f8000004000000000000000000000000000000000000000000100000000d42740400000408000000000000000000000"
         "0000000000000000",
         {first}},
        {"backward length",
         "d4263f80000040000000000000000000000000000000000000000001fffffff0d42740400000408000000000000000000000"
         "0000000000000000",
         {first}},
        {"3-word header in the last two words", "d4263f800000400000000000000000000000000000000000000000010000",
         {first}},
        {"point cut off", "d4263f8000004000000000000000000000000000000000000000d4274040000040800000", {first}},
        {"odd byte count: last byte is a high byte", "d4263f80000040000000404000004080000040a000004000ab",
         {P(P::LineStart, 1, 2, 3, 4, 5, 2.01043701171875f)}},
        {"lone odd byte", "d4", {}},
        {"lone 3-word header", "0000", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        expectSameRows(CRawDrillFormat::readPoints(QByteArray::fromHex(c.hex)), c.rows);
    }
}

TEST(RawDrillPointTest, FuzzyEqualityAndWithType)
{
    // The tolerance is relative: near 1 a difference of 0.000001 passes and 0.0001 does not, while
    // next to zero even 1e-30 counts as different.
    const struct
    {
        float a;
        float b;
        bool equal;
    } cases[] = {
        {0.0f, 0.0f, true},     {0.0f, 1e-30f, false},    {1.0f, 1.000001f, true},
        {1.0f, 1.0001f, false}, {-2.5f, -2.5f, true},     {-2.5f, 2.5f, false},
    };
    for (const auto& c : cases) {
        for (auto m : {&P::x, &P::y, &P::z, &P::a, &P::px, &P::py}) {
            // Both points start out equal, so the one member set below decides the result. This
            // shows that no coordinate is left out of the comparison.
            P left(P::LineJoin), right(P::LineJoin);
            left.*m = c.a;
            right.*m = c.b;
            EXPECT_EQ(left == right, c.equal) << c.a << " vs " << c.b;
        }
    }
    EXPECT_FALSE(P(P::LineStart, 1) == P(P::LineEnd, 1));

    const P join(P::LineJoin, 1, 2, 3, 4, 5, 6);
    // withType returns a changed copy; the join keeps its own type.
    const P end = join.withType(P::LineEnd);
    EXPECT_EQ(end.type, P::LineEnd);
    EXPECT_EQ(join.type, P::LineJoin);
    EXPECT_TRUE(end == P(P::LineEnd, 1, 2, 3, 4, 5, 6));
}

/*
 * Pins down the parse and format pair of the index list: parse drops entries that are no unsigned
 * 32-bit number instead of failing, and what format writes reads back as the same list.
 */
#include "QorWidgets/helpers/OpcodeIndexList.h"

#include <gtest/gtest.h>

TEST(OpcodeIndexListTest, ReadsBothSeparatorsAndSkipsWhatIsNoIndex)
{
    // From "x,1,-2,3.5" only 1 survives, while "7,7" keeps its duplicate and its order.
    const struct
    {
        const char* text;
        QList<quint32> expected;
    } cases[] = {
        {"3, 5", {3, 5}},     {"3,5,7", {3, 5, 7}}, {"2,,5", {2, 5}},  {"", {}},
        {" 4 ,  9 ", {4, 9}}, {"x,1,-2,3.5", {1}},  {"7,7", {7, 7}}, {"4294967295", {4294967295u}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(OpcodeIndexList::parse(QString::fromLatin1(c.text)), c.expected) << c.text;
}

TEST(OpcodeIndexListTest, WritesWithTheSeparatorGivenAndReadsItBack)
{
    const QList<quint32> indices{3, 5, 7};
    EXPECT_EQ(OpcodeIndexList::format(indices, ", "), "3, 5, 7");
    EXPECT_EQ(OpcodeIndexList::format(indices, ","), "3,5,7");
    EXPECT_EQ(OpcodeIndexList::format({}, ", "), "");
    EXPECT_EQ(OpcodeIndexList::parse(OpcodeIndexList::format(indices, ", ")), indices);
}

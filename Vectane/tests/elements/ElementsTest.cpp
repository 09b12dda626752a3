/*
 * Writes single dots, lines and unknown commands into a serialization state, without a document
 * around them. The state collects the words and hands out the next opcode index; serializing an
 * element stores that index in it, whereas the copy methods only emit words. Reversing a line and
 * moving a dot are checked directly on the element.
 */
#include "Vectane/elements/Dot.h"
#include "Vectane/elements/Line.h"
#include "Vectane/elements/UnsupportedElement.h"
#include "Vectane/serialization/SerializationState.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace Vectane;
using ::testing::ElementsAre;

namespace {

struct SDotCase
{
    float z;
    uint16_t word;
    std::size_t length;
};

// GoogleTest finds this by argument-dependent lookup and prints the z value in place of the raw
// bytes of the struct.
void PrintTo(const SDotCase& c, std::ostream* out)
{
    *out << "z=" << c.z;
}

class DotDimension : public ::testing::TestWithParam<SDotCase>
{
};

} // namespace

TEST_P(DotDimension, IsWrittenIn3DFormExactlyWhenZIsNotZero)
{
    TWords words;
    CSerializationState state(words);
    // NO_PEN keeps a pen select out of the output, so words[0] is the dot command. The index
    // starts at 9 so that the 0 expected later proves a renumbering.
    CDot dot(TPoint(1, 2, GetParam().z), NO_PEN, 9);
    dot.serialize(state);
    ASSERT_EQ(words.size(), GetParam().length);
    EXPECT_EQ(words[0], GetParam().word);
    EXPECT_EQ(words[1], 0x3F80); // 1.0f, high word first
    EXPECT_EQ(dot.getOpcodeIndex(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Elements, DotDimension,
                         ::testing::Values(SDotCase{0.0f, 0x541A, 5}, SDotCase{0.5f, 0x742A, 7},
                                           SDotCase{-0.0f, 0x541A, 5}));

TEST(Elements, CopyLeavesIndexAndMapAloneAndJudgesEachLineEndByItsOwnZ)
{
    TWords words;
    TIndexMap map(10, UNASSIGNED_OPCODE_INDEX);
    CSerializationState state(words, &map);
    const CLine line(TPoint(0, 0, 0), TPoint(1, 0, 3), 4, 4, 5, 6);
    line.copyMoveTo(state);
    line.copyLineTo(state);
    // One pen select of 2 words, a 2D move of 5 and a 3D line-to of 7. Both ends use pen 4, so the
    // second call adds no select, and the line-to starts at word 7.
    ASSERT_EQ(words.size(), 2u + 5 + 7);
    EXPECT_EQ(words[2], 0x5416);
    EXPECT_EQ(words[7], 0x7427);
    EXPECT_EQ(line.getOpcodeIndex(), 5u);
    EXPECT_EQ(map, TIndexMap(10, UNASSIGNED_OPCODE_INDEX));
}

TEST(Elements, EndPointTakesTheIndexAfterTheStartJustWritten)
{
    TWords words;
    CSerializationState state(words);
    // Seven commands bring the next index to 7. The line must then take 7 and 8, not keep its 40
    // and 41, and its start has to be written before its end.
    for (int k = 0; k < 7; ++k)
        state.addOpcode(0x1001, UNASSIGNED_OPCODE_INDEX);
    CLine line(TPoint(0, 0, 0), TPoint(1, 0, 0), 1, 1, 40, 41);
    line.serializeStartPointAsMoveTo(state);
    line.serializeEndPointAsLineTo(state);
    EXPECT_EQ(line.getOpcodeIndex(), 7u);
    EXPECT_EQ(line.getEndOpcodeIndex(), 8u);
}

TEST(Elements, ReverseSwapsPositionsAndIndicesButNotPens)
{
    CLine line(TPoint(1, 0, 0), TPoint(2, 0, 0), 1, 2, 5, 6);
    // Pens belong to the place in the line, not to the point: (1, 0, 0) takes its index 5 along to
    // the end but is now drawn with pen 2.
    line.reverse();
    EXPECT_EQ(line.getPosition(), TPoint(2, 0, 0));
    EXPECT_EQ(line.getEndPosition(), TPoint(1, 0, 0));
    EXPECT_EQ(line.getOpcodeIndex(), 6u);
    EXPECT_EQ(line.getEndOpcodeIndex(), 5u);
    EXPECT_EQ(line.getPenNumber(), 1);
    EXPECT_EQ(line.getEndPenNumber(), 2);
}

TEST(Elements, SetPointResetsTheIndexOnlyWhenAskedAndKeepsThePen)
{
    CDot dot(TPoint(0, 0, 0), 7, 3);
    dot.setPoint(TPoint(1, 1, 1), false);
    EXPECT_EQ(dot.getOpcodeIndex(), 3u);
    dot.setPoint(TPoint(2, 2, 2), true);
    EXPECT_EQ(dot.getOpcodeIndex(), UNASSIGNED_OPCODE_INDEX);
    EXPECT_EQ(dot.getPenNumber(), 7);
}

TEST(Elements, UnsupportedElementIsWrittenVerbatimAndRenumbered)
{
    TWords words;
    CSerializationState state(words);
    // The old index 17 has no influence on the result; the first command written to a fresh state
    // is number 0.
    CUnsupportedElement element({0x3001, 0x0001, 0x0002}, 17);
    element.serialize(state);
    EXPECT_THAT(words, ElementsAre(0x3001, 0x0001, 0x0002));
    EXPECT_EQ(element.getOpcodeIndex(), 0u);
}

/*
 * Checks how collections answer queries by opcode index and what is left after edits, mainly for
 * dots, with unsupported elements and a sub-path beside them. The fixture's indices start at 7, so
 * an index can't be confused with a position in the vector. Results are tested together with the
 * state left behind, since a call that returns false may already have changed or written
 * something. Elements without an assigned index exist in a collection but don't widen its opcode
 * range.
 */
#include "Vectane/collections/DotCollection.h"
#include "Vectane/collections/SubPath.h"
#include "Vectane/collections/UnsupportedElementCollection.h"
#include "Vectane/serialization/SerializationState.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace Vectane;

namespace {

// Dots 7, 8, 9 with pens 1, 2, 3 at x = 7, 8, 9.
class DotCollectionFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (uint32_t k = 7; k <= 9; ++k)
            dots.addDot(CDot(TPoint(float(k), 0, 0), uint16_t(k - 6), k));
    }
    CDotCollection dots;
};

// Each element is one word long, so the words written by a copy equal the elements copied.
CUnsupportedElementCollection unsupportedElements(std::initializer_list<uint32_t> indices)
{
    CUnsupportedElementCollection collection;
    for (uint32_t index : indices)
        collection.addElement(CUnsupportedElement({0x1000}, index));
    return collection;
}

} // namespace

TEST(DotCollection, RangeIgnoresUnassignedIndices)
{
    CDotCollection dots;
    EXPECT_EQ(dots.getMinOpcodeIndex(), UNASSIGNED_OPCODE_INDEX);
    EXPECT_EQ(dots.getMaxOpcodeIndex(), 0u);
    dots.addDot(CDot(TPoint(0, 0, 0), 1, UNASSIGNED_OPCODE_INDEX));
    EXPECT_EQ(dots.getMinOpcodeIndex(), UNASSIGNED_OPCODE_INDEX);
    dots.addDot(CDot(TPoint(0, 0, 0), 1, 7));
    dots.addDot(CDot(TPoint(0, 0, 0), 1, 9));
    EXPECT_EQ(dots.getMinOpcodeIndex(), 7u);
    EXPECT_EQ(dots.getMaxOpcodeIndex(), 9u);
}

TEST_F(DotCollectionFixture, DeleteKeepsTheRange)
{
    // The range is a bound that deletion doesn't tighten: the maximum stays 9 while the last dot
    // left is 8.
    EXPECT_TRUE(dots.deletePoint(9));
    EXPECT_EQ(dots.getMaxOpcodeIndex(), 9u);
    EXPECT_EQ(dots.getEndIndex(), 8u);
    // 9 still lies inside the range but no longer names a dot.
    EXPECT_FALSE(dots.deletePoint(9));
}

TEST_F(DotCollectionFixture, InsertDotFollowsTheNamedDotWithItsPen)
{
    // The order becomes 7, new, 8, 9, new, which is why all[1] has the pen of dot 7 and all[4]
    // that of dot 9.
    EXPECT_TRUE(dots.insertDot(9, TPoint(10, 0, 0)));
    EXPECT_TRUE(dots.insertDot(7, TPoint(7.5f, 0, 0)));
    EXPECT_FALSE(dots.insertDot(5, TPoint(0, 0, 0)));
    ASSERT_EQ(dots.getPointsCount(), 5u);
    const auto& all = dots.getDots();
    EXPECT_EQ(all[1].getPosition().x(), 7.5f);
    EXPECT_EQ(all[1].getPenNumber(), 1);
    EXPECT_EQ(all[1].getOpcodeIndex(), UNASSIGNED_OPCODE_INDEX);
    EXPECT_EQ(all[4].getPenNumber(), 3);
    EXPECT_EQ(dots.getMaxOpcodeIndex(), 9u);
    // Ten entries have room for index 9, so the false result comes from the unassigned dot and not
    // from the size.
    std::vector<EOpcodeType> types(10, OPCODE_NONE);
    EXPECT_FALSE(dots.getOpcodeTypes(types));
    // The unassigned dot after 7 ends the query.
    EXPECT_EQ(types[7], OPCODE_DOT);
    EXPECT_EQ(types[8], OPCODE_NONE);
}

TEST(Collections, OpcodeTypesStopAtTheFirstUnassignedIndex)
{
    struct Case {
        const char* name;
        std::function<std::unique_ptr<CCollection>()> make;
        std::vector<EOpcodeType> expected; // indices 0 to 5
    };
    const auto N = OPCODE_NONE;
    const Case cases[] = {
        {"dots",
         []() {
             // Indices 2 and 3 would fit into the six entries, yet they stay OPCODE_NONE because
             // they come after the unassigned dot.
             auto dots = std::make_unique<CDotCollection>();
             for (uint32_t index : {1u, UNASSIGNED_OPCODE_INDEX, 2u, 3u})
                 dots->addDot(CDot(TPoint(0, 0, 0), 1, index));
             return dots;
         },
         {N, OPCODE_DOT, N, N, N, N}},
        {"unsupported elements",
         []() {
             auto elements = std::make_unique<CUnsupportedElementCollection>();
             for (uint32_t index : {2u, UNASSIGNED_OPCODE_INDEX, 4u})
                 elements->addElement(CUnsupportedElement({0x1000}, index));
             return elements;
         },
         {N, N, OPCODE_UNSUPPORTED, N, N, N}},
        {"sub-path",
         []() {
             // Points 1, unassigned, 2, 3: the inner unassigned point stops before the rest.
             auto path = std::make_unique<CSubPath>();
             path->addLine(CLine(TPoint(0, 0, 0), TPoint(2, 0, 0), 1, 1, 1, 2));
             path->addLine(CLine(TPoint(2, 0, 0), TPoint(3, 0, 0), 1, 1, 2, 3));
             EXPECT_TRUE(path->insertLinePoint(1, TPoint(1, 0, 0)));
             return path;
         },
         {N, OPCODE_SUBPATH_START, N, N, N, N}},
    };
    for (const Case& c : cases) {
        const auto collection = c.make();
        std::vector<EOpcodeType> types(6, OPCODE_NONE);
        // False still leaves the entries filled before the stop, here one per collection.
        EXPECT_FALSE(collection->getOpcodeTypes(types)) << c.name;
        EXPECT_EQ(types, c.expected) << c.name;
    }
}

TEST_F(DotCollectionFixture, OpcodeTypesBeyondTheCallersVectorFail)
{
    // Nine entries end at index 8: dots 7 and 8 are recorded, dot 9 has no entry and makes the
    // call fail.
    std::vector<EOpcodeType> types(9, OPCODE_NONE);
    EXPECT_FALSE(dots.getOpcodeTypes(types));
    EXPECT_EQ(types[7], OPCODE_DOT);
    EXPECT_EQ(types[8], OPCODE_DOT);
    types.assign(10, OPCODE_NONE);
    EXPECT_TRUE(dots.getOpcodeTypes(types));
}

TEST_F(DotCollectionFixture, ChangePenReportsIndicesNotFoundButKeepsChangesMade)
{
    // 11 names no dot, so the call reports false, but dot 7 has its new pen and isn't rolled back.
    EXPECT_FALSE(dots.changePen({7, 11}, 4));
    uint16_t pen = 0;
    ASSERT_TRUE(dots.getPenNumber(7, pen));
    EXPECT_EQ(pen, 4);
    EXPECT_TRUE(dots.changePen({8, 9}, 5));
    // An empty selection is reported as a failure, too.
    EXPECT_FALSE(dots.changePen({}, 5));
}

TEST_F(DotCollectionFixture, CompletenessNeedsEveryDot)
{
    EXPECT_TRUE(dots.isCompleteCollection({7, 8, 9}));
    EXPECT_FALSE(dots.isCompleteCollection({7, 9}));
    EXPECT_FALSE(dots.isCompleteCollection({}));
}

TEST_F(DotCollectionFixture, CopyWritesSelectedDotsOnly)
{
    TWords words;
    CSerializationState state(words);
    EXPECT_TRUE(dots.copy({8}, state));
    // One dot is one command; a pen selection in front of it would not move the counter.
    EXPECT_EQ(state.getNextIndex(), 1u);
    EXPECT_FALSE(dots.copy({8, 12}, state));
    EXPECT_EQ(dots.getStartIndex(), 7u);
}

TEST_F(DotCollectionFixture, DeletePointsRemovesFromTheBackAndReportsMissingIndices)
{
    // 42 is missing, yet 8 is deleted; the next call must then name just 7 and 9 to succeed.
    EXPECT_FALSE(dots.deletePoints({8, 42}));
    EXPECT_EQ(dots.getPointsCount(), 2u);
    EXPECT_TRUE(dots.deletePoints({7, 9}));
    EXPECT_TRUE(dots.isEmpty());
    EXPECT_EQ(dots.getLastPenNumber(), NO_PEN);
}

TEST(UnsupportedElementCollection, DeletesAndCopiesByIndexAndRejectsPointEdits)
{
    CUnsupportedElementCollection elements = unsupportedElements({7, 8, 9});
    TWords words;
    CSerializationState state(words);
    // Unlike the dot collection, this copy accepts the unknown index 12 and still writes element
    // 8.
    EXPECT_TRUE(elements.copy({8, 12}, state));
    EXPECT_EQ(words.size(), 1u);
    EXPECT_FALSE(elements.setPosition(8, TPoint(0, 0, 0)));
    EXPECT_FALSE(elements.transform(TTransform::Identity()));
    EXPECT_EQ(elements.getOpcodeType(8), OPCODE_UNSUPPORTED);
    EXPECT_TRUE(elements.deletePoints({8, 9}));
    EXPECT_EQ(elements.getUnsupportedOpcodeCount(), 1u);
    EXPECT_FALSE(elements.deletePoints({42}));
}

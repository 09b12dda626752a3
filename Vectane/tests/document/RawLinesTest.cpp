/*
 * Checks whole documents: edits addressed by opcode index, the order of collections, and the words
 * and index map produced by a write. An edit leaves the surviving indices in place, so gaps and
 * points without an index can exist until serialize, or copying the document, renumbers everything
 * from 0. The tests look at the shown records, which iterateRecords lists as text, and at the map
 * that leads from old to new indices. The fixture holds one sub-path and one dot collection and is
 * built anew for each test.
 */
#include "Vectane/collections/DotCollection.h"
#include "Vectane/collections/SubPath.h"
#include "Vectane/document/RawLines.h"
#include "support/StreamBuilder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <map>

using namespace Vectane;
using VectaneTest::CStreamBuilder;
using VectaneTest::iterateRecords;
using ::testing::ElementsAre;

namespace {

// move (0,0), line (1,0), line (1,1), dot (5,5), dot (6,6): indices 0..4.
class RawLinesFixture : public ::testing::Test
{
protected:
    // Pen selections take no opcode index, so the five drawing commands are 0 to 4.
    CRawLines document{CStreamBuilder().pen(1).move(0, 0).line(1, 0).line(1, 1).pen(2).dot(5, 5).dot(6, 6).words()};
    const TPoint p{7, 7, 0};
};

} // namespace

TEST_F(RawLinesFixture, AnswersOpcodeTypesAndCollectionsByIndex)
{
    const EOpcodeType expected[] = {OPCODE_SUBPATH_START, OPCODE_SUBPATH_POINT, OPCODE_SUBPATH_END, OPCODE_DOT,
                                    OPCODE_DOT,           OPCODE_NONE,          OPCODE_NONE};
    for (uint32_t i = 0; i < 7; ++i)
        EXPECT_EQ(document.getOpcodeType(i), expected[i]) << i;
    const uint32_t collections[] = {0, 0, 0, 1, 1};
    for (uint32_t i = 0; i < 5; ++i)
        EXPECT_EQ(document.getCollectionIndexOfPoint(i), collections[i]) << i;
    EXPECT_EQ(document.getCollectionIndexOfPoint(7), UNASSIGNED_OPCODE_INDEX);
    EXPECT_EQ(CRawLines().getCollectionIndexOfPoint(0), UNASSIGNED_OPCODE_INDEX);
    std::vector<EOpcodeType> types;
    EXPECT_TRUE(document.getOpcodeTypes(types));
    EXPECT_EQ(std::vector<EOpcodeType>(expected, expected + 5), types);
}

TEST_F(RawLinesFixture, AppendingLinesToDotsEmptiesAndRemovesTheDotCollection)
{
    // Dot 4 leaves its collection and starts a sub-path of its own, which makes three collections;
    // after dot 3 goes the same way, the emptied dot collection is removed.
    ASSERT_TRUE(document.appendLine(4, p));
    EXPECT_EQ(document.getCollections().size(), 3u);
    ASSERT_TRUE(document.appendLine(3, p));
    EXPECT_THAT(iterateRecords(document), ElementsAre("L 0 0 0 > 1 0 0 first", "L 1 0 0 > 1 1 0 last",
                                                      "L 6 6 0 > 7 7 0 first last", "L 5 5 0 > 7 7 0 first last"));
    // The dot's pen goes with it.
    TWords words;
    document.serialize(words);
    uint16_t pen = 0;
    // After the write, 3 and 4 are the ends of the line from (6, 6), which carries the dots' pen
    // 2.
    ASSERT_TRUE(CRawLines(words).getPenNumber(4, pen));
    EXPECT_EQ(pen, 2);
}

TEST_F(RawLinesFixture, AppendLineNamesASubPathByItsStart)
{
    EXPECT_TRUE(document.appendLine(0, p));
    // 2 is the end of the same sub-path and is refused, so the count is the old four records plus
    // one.
    EXPECT_FALSE(document.appendLine(2, p));
    EXPECT_EQ(iterateRecords(document).size(), 5u);
}

TEST_F(RawLinesFixture, InsertDotAfterACollectionEndOnly)
{
    // 2 is the last point of the sub-path, so the new dot gets a collection between the two; 1 is
    // an inner point and is refused.
    ASSERT_TRUE(document.insertDot(2, p));
    EXPECT_EQ(document.getCollections().size(), 3u);
    EXPECT_THAT(iterateRecords(document)[2], "D 7 7 0");
    EXPECT_FALSE(document.insertDot(1, p));
    EXPECT_EQ(document.getCollections().size(), 3u);
}

TEST_F(RawLinesFixture, ChangePenWithAnUnknownIndexChangesNothing)
{
    // Unlike the dot collection, the document changes nothing when one index is unknown: point 0
    // keeps pen 1.
    EXPECT_FALSE(document.changePen({0, 99}, 3));
    uint16_t pen = 0;
    ASSERT_TRUE(document.getPenNumber(0, pen));
    EXPECT_EQ(pen, 1);
    EXPECT_TRUE(document.changePen({0, 3}, 3));
    ASSERT_TRUE(document.getPenNumber(3, pen));
    EXPECT_EQ(pen, 3);
}

TEST_F(RawLinesFixture, DeletingAllPointsOfACollectionDestroysIt)
{
    EXPECT_TRUE(document.deletePoints({4}));
    EXPECT_EQ(document.getCollections().size(), 2u);
    EXPECT_TRUE(document.deletePoints({0, 1, 2}));
    EXPECT_EQ(document.getCollections().size(), 1u);
    EXPECT_TRUE(document.deletePoints({3})); // now the whole collection
    EXPECT_TRUE(document.getCollections().empty());
}

TEST_F(RawLinesFixture, CollectionOrderEditsNeedTheStartIndex)
{
    EXPECT_TRUE(document.collectionMoveUp(0));
    EXPECT_FALSE(document.collectionMakeFirst(4));
    EXPECT_TRUE(document.collectionMakeFirst(3));
    EXPECT_EQ(document.getCollectionIndexOfPoint(3), 0u);
    EXPECT_TRUE(document.collectionMoveDown(3));
    EXPECT_EQ(document.getCollectionIndexOfPoint(3), 1u);
}

TEST_F(RawLinesFixture, ConnectingASubPathToItselfClosesIt)
{
    // A join is refused within one sub-path; a connection adds the closing line from (1, 1) to (0,
    // 0).
    EXPECT_FALSE(document.joinSubpath(2, 0));
    EXPECT_TRUE(document.connectSubpath(2, 0));
    EXPECT_EQ(iterateRecords(document)[2], "L 1 1 0 > 0 0 0 last");
}

TEST_F(RawLinesFixture, CopyOfAWholeSubPathIsAppendedToTheWords)
{
    TWords words{0xAAAA};
    ASSERT_TRUE(document.copy({0, 1, 2}, words));
    TWords expected{0xAAAA};
    const TWords path = CStreamBuilder().pen(1).move(0, 0).line(1, 0).line(1, 1).words();
    expected.insert(expected.end(), path.begin(), path.end());
    EXPECT_EQ(words, expected);
    EXPECT_FALSE(document.copy({0, 42}, words));
}

TEST(RawLines, CopyingRenumbersTheSourceAndEqualsIt)
{
    CRawLines source(CStreamBuilder().move(0, 0).line(1, 0).line(2, 0).line(3, 0).words());
    ASSERT_TRUE(source.deletePoint(2));
    const CRawLines& constant = source;
    // Copying through a const reference still renumbers the source: 0, 1, 3 become 0, 1, 2, so
    // index 2 finds (3, 0, 0).
    CRawLines copy(constant);
    EXPECT_EQ(source.getOpcodeCount(), 3u);
    TPoint p;
    ASSERT_TRUE(source.getPosition(2, p));
    EXPECT_EQ(p, TPoint(3, 0, 0));
    EXPECT_EQ(iterateRecords(copy), iterateRecords(source));
    EXPECT_EQ(copy.getOpcodeCount(), 3u);

    CRawLines assigned;
    assigned = copy;
    EXPECT_EQ(iterateRecords(assigned), iterateRecords(source));
}

TEST(RawLines, BuildsDocumentsFromScratch)
{
    CRawLines document;
    EXPECT_FALSE(document.appendLine(TPoint(1, 1, 0)));
    document.newDot(TPoint(0, 0, 0));
    // A new dot goes into the last collection if that holds dots; after the line a new one is
    // needed.
    document.newDot(TPoint(1, 0, 0));
    EXPECT_EQ(document.getCollections().size(), 1u);
    document.newLine(TPoint(0, 0, 0), TPoint(0, 1, 0));
    document.newDot(TPoint(2, 0, 0));
    EXPECT_EQ(document.getCollections().size(), 3u);
    // The last dot becomes the start of the line and leaves the dots.
    EXPECT_TRUE(document.appendLine(TPoint(3, 0, 0)));
    EXPECT_THAT(iterateRecords(document),
                ElementsAre("D 0 0 0", "D 1 0 0", "L 0 0 0 > 0 1 0 first last", "L 2 0 0 > 3 0 0 first last"));
}

TEST(RawLines, JoinedRangeCoversTheCollectionBetweenUntilTheNextWrite)
{
    CRawLines document(CStreamBuilder().move(0, 0).line(1, 0).dot(5, 5).move(2, 0).line(3, 0).words());
    // The joined path keeps 0 and 4 with an unassigned point between, and its range 0 to 4 covers
    // dot 2. Lookups of 2 therefore end at collection 0 until the write numbers the path 0 to 2
    // and the dot 3.
    ASSERT_TRUE(document.joinSubpath(1, 3));
    EXPECT_EQ(document.getCollectionIndexOfPoint(2), 0u);
    EXPECT_FALSE(document.deletePoints({2})); // reaches the joined sub-path, which lacks it
    TWords words;
    TIndexMap map;
    ASSERT_NO_THROW(document.serialize(words, &map));
    EXPECT_EQ(document.getCollectionIndexOfPoint(map[2]), 1u);
}

TEST(RawLines, IndexMapFollowsEveryPointThroughEditSequences)
{
    using TEdit = std::function<void(CRawLines&)>;
    struct SCase
    {
        const char* name;
        TEdit edit;
    };
    const SCase cases[] = {
        {"insert a line point, then delete the first point",
         [](CRawLines& d) {
             EXPECT_TRUE(d.insertLinePoint(0, TPoint(0.5f, 0, 0)));
             EXPECT_TRUE(d.deletePoint(0));
         }},
        {"join collections 1 and 3, then delete a point",
         [](CRawLines& d) {
             // Points 2 and 5 merge into one without an index, so neither appears in the positions
             // collected below.
             EXPECT_TRUE(d.joinSubpath(2, 5));
             EXPECT_TRUE(d.deletePoint(6));
         }},
        {"delete points, then split",
         [](CRawLines& d) {
             // Leaves 0, 2 and 5, 7, 8, so 7 is an inner point where a split is allowed.
             EXPECT_TRUE(d.deletePoints({1, 6}));
             EXPECT_TRUE(d.splitSubpath(7));
         }},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // sub-path 0..2, dots 3..4, sub-path 5..8
        CRawLines document(
            CStreamBuilder().move(0, 0).line(1, 0).line(2, 0).dot(5, 5).dot(6, 6).move(0, 3).line(1, 3).line(2, 3).line(3, 3).words());
        // Read before the edit, so the loop covers the indices of the unedited document.
        const uint32_t oldCount = document.getOpcodeCount();
        c.edit(document);
        std::map<uint32_t, TPoint> before;
        for (uint32_t i = 0; i < oldCount; ++i) {
            TPoint p;
            if (document.getPosition(i, p))
                before[i] = p;
        }
        TWords words;
        TIndexMap map;
        ASSERT_NO_THROW(document.serialize(words, &map));
        for (const auto& [oldIndex, position] : before) {
            TPoint after;
            ASSERT_NE(map[oldIndex], UNASSIGNED_OPCODE_INDEX) << oldIndex;
            ASSERT_TRUE(document.getPosition(map[oldIndex], after)) << oldIndex;
            EXPECT_EQ(after, position) << oldIndex;
        }
    }
}

TEST(RawLines, SelectionsOfManyPointsOverManyCollectionsStayCorrect)
{
    // Disjoint ranges take the sorted table; collections moved out of index
    // order must still be found.
    CStreamBuilder builder;
    // Turn k takes the indices 3k to 3k + 2: a sub-path of two points and an uninterpreted
    // command, 600 indices in all.
    for (int k = 0; k < 200; ++k)
        builder.move(float(k), 0).line(float(k), 1).raw({0x1001});
    CRawLines document(builder.words());
    // 300 is the start of the sub-path from turn 100.
    ASSERT_TRUE(document.collectionMakeFirst(300));
    std::vector<uint32_t> selection;
    // Steps of 3 select the start of each sub-path, 200 points in 200 collections.
    for (uint32_t i = 0; i < document.getOpcodeCount(); i += 3)
        selection.push_back(i);
    EXPECT_TRUE(document.transformPoints(selection, TTransform::Identity()));
    EXPECT_TRUE(document.changePen(selection, 4));
    uint16_t pen = 0;
    ASSERT_TRUE(document.getPenNumber(300, pen));
    EXPECT_EQ(pen, 4);
    // 605 lies past the last index 599, so the whole change is refused and pen 4 stays.
    selection.push_back(document.getOpcodeCount() + 5);
    EXPECT_FALSE(document.changePen(selection, 5));
    ASSERT_TRUE(document.getPenNumber(300, pen));
    EXPECT_EQ(pen, 4);
}

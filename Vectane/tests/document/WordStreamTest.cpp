/*
 * Feeds hand-built word streams to a document and checks the collections it forms, the opcode
 * index of each point and the words it writes back. The indices tie the tests together: moves,
 * line-tos, dots and unknown commands take the next number in stream order, while pen selects take
 * none. Writing numbers the elements afresh, and an optional map carries each old index to its new
 * one. The last two tests leave the document out and check the static file functions, which turn
 * bytes into words and back.
 */
#include "Vectane/collections/DotCollection.h"
#include "Vectane/collections/SubPath.h"
#include "Vectane/collections/UnsupportedElementCollection.h"
#include "Vectane/document/RawLines.h"
#include "support/StreamBuilder.h"

#include <TestSupport/TemporaryFolder.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace Vectane;
using VectaneTest::CStreamBuilder;
using VectaneTest::iterateRecords;
using ::testing::ElementsAre;

namespace {

// Gives null when the collection at that position has another type, so a test can check type and
// position in one step. The position must be below the number of collections, because std::advance
// checks no bounds.
template <typename T>
T* collectionAt(CRawLines& document, std::size_t position)
{
    auto it = document.begin();
    std::advance(it, position);
    return dynamic_cast<T*>(*it);
}

// Writing is not a read-only step: it renumbers the elements, so indices taken from the document
// earlier may no longer fit. With a map, those old indices can be translated.
TWords written(CRawLines& document, TIndexMap* map = nullptr)
{
    TWords words;
    document.serialize(words, map);
    return words;
}

} // namespace

TEST(WordStream, ReadsMoveAndLinesAsOneSubPathAndWritesTheSameWords)
{
    const TWords words = CStreamBuilder().move(0, 0).line(1, 0).line(1, 1).words();
    CRawLines document(words);
    ASSERT_EQ(document.getCollections().size(), 1u);
    auto* path = collectionAt<CSubPath>(document, 0);
    ASSERT_NE(path, nullptr);
    ASSERT_EQ(path->getLines().size(), 2u);
    // The move has index 0 and the two line-tos have 1 and 2. A line holds the index of its start
    // and of its end, so the first line spans 0 to 1 and the second ends at 2.
    EXPECT_EQ(path->getLines()[0].getOpcodeIndex(), 0u);
    EXPECT_EQ(path->getLines()[0].getEndOpcodeIndex(), 1u);
    EXPECT_EQ(path->getLines()[1].getEndOpcodeIndex(), 2u);
    EXPECT_EQ(document.getOpcodeCount(), 3u);
    EXPECT_EQ(written(document), words);
}

TEST(WordStream, EveryMoveStartsANewSubPath)
{
    CRawLines document(CStreamBuilder().move(0, 0).line(1, 0).move(5, 5).line(6, 5).words());
    // A record shows a line's start and end, then whether it is the first or last of its sub-path.
    // "first last" on both records therefore means two paths of one line each.
    EXPECT_THAT(iterateRecords(document),
                ElementsAre("L 0 0 0 > 1 0 0 first last", "L 5 5 0 > 6 5 0 first last"));
}

TEST(WordStream, PenSelectsDoNotSplitARunOfDots)
{
    // Each dot carries its own pen, so a pen change needs no new collection. The four commands
    // give an opcode count of 2, since the two selects are not counted.
    CRawLines document(CStreamBuilder().pen(1).dot(0, 0).pen(2).dot(1, 0).words());
    ASSERT_EQ(document.getCollections().size(), 1u);
    auto* dots = collectionAt<CDotCollection>(document, 0);
    ASSERT_NE(dots, nullptr);
    ASSERT_EQ(dots->getPointsCount(), 2u);
    EXPECT_EQ(dots->getDots()[0].getPenNumber(), 1);
    EXPECT_EQ(dots->getDots()[1].getPenNumber(), 2);
    EXPECT_EQ(document.getOpcodeCount(), 2u);
}

TEST(WordStream, LineAfterADotStartsAtTheDotWithoutBorrowingAnotherPointsIndex)
{
    CRawLines document(CStreamBuilder().move(9, 9).line(8, 8).dot(3, 4).line(5, 4).words());
    EXPECT_THAT(iterateRecords(document), ElementsAre("L 9 9 0 > 8 8 0 first last", "D 3 4 0", "L 3 4 0 > 5 4 0 first last"));
    // The line's start has no command of its own: it must not claim index 1,
    // which is the first sub-path's end.
    TIndexMap map;
    const TWords words = written(document, &map);
    EXPECT_THAT(map, ElementsAre(0u, 1u, 2u, 4u));
    TPoint p;
    // The map's values are valid in the document itself, as the write has just renumbered it. Had
    // the inserted move claimed old index 1, map[1] would lead to (3, 4) instead of (8, 8).
    ASSERT_TRUE(document.getPosition(map[1], p));
    EXPECT_EQ(p, TPoint(8, 8, 0));
    EXPECT_EQ(iterateRecords(CRawLines(words)), iterateRecords(document));
}

TEST(WordStream, LineAsTheFirstCommandStartsAtTheOrigin)
{
    CRawLines document(CStreamBuilder().line(1, 0).words());
    EXPECT_THAT(iterateRecords(document), ElementsAre("L 0 0 0 > 1 0 0 first last"));
    auto* path = collectionAt<CSubPath>(document, 0);
    EXPECT_EQ(path->getLines()[0].getPenNumber(), NO_PEN);
    // The line is the only command, so its end has index 0 and its implied start has none. The
    // write adds the missing move to (0, 0), so the output is longer than the input.
    EXPECT_EQ(path->getLines()[0].getEndOpcodeIndex(), 0u);
    EXPECT_EQ(written(document), CStreamBuilder().move(0, 0).line(1, 0).words());
}

TEST(WordStream, KeepsUnknownCommandsVerbatimByTheirLengthField)
{
    // The lengths count the whole command, head included. The leading hex digit of 0x3001 gives
    // three words; in 0x0ABC it is 0, and the next two words hold the length instead, high word
    // first, here 5.
    const TWords shortForm{0x3001, 0x0001, 0x0002};
    const TWords longForm{0x0ABC, 0x0000, 0x0005, 0x1111, 0x2222};
    for (const TWords& words : {shortForm, longForm}) {
        CRawLines document(words);
        ASSERT_EQ(document.getCollections().size(), 1u);
        auto* elements = collectionAt<CUnsupportedElementCollection>(document, 0);
        ASSERT_NE(elements, nullptr);
        ASSERT_EQ(elements->getElements().size(), 1u);
        EXPECT_EQ(elements->getElements()[0].getBinaryElementData(), words);
        EXPECT_EQ(document.getOpcodeCount(), 1u);
        EXPECT_EQ(written(document), words);
    }
}

TEST(WordStream, TruncatedCommandsStopReadingAndKeepWhatWasRead)
{
    const TWords complete = CStreamBuilder().move(0, 0).line(1, 0).words();
    // Each tail follows two complete commands, so reading fails only after something has been
    // accepted.
    const std::vector<TWords> tails = {
        {0x240A},                         // pen select without its pen
        {0x5417, 0x3F80},                 // line-to without operands
        {0x742A, 0, 0, 0, 0, 0},          // 3D dot one word short
        {0x4001, 0x0001},                 // short-form length beyond the end
        {0x0ABC, 0x0000},                 // 32-bit length cut off
        {0x0ABC, 0x0000, 0x0000},         // length 0 would never advance
        {0x0ABC, 0x0000, 0x0002, 0x0000}, // shorter than its own head
        {0x0ABC, 0x0000, 0x0009, 0x0000}, // beyond the end
    };
    for (const TWords& tail : tails) {
        TWords words = complete;
        words.insert(words.end(), tail.begin(), tail.end());
        CRawLines document;
        // A false result does not mean an unchanged document: the move and the line read before
        // the bad tail stay, and the tail itself is absent when the document is written.
        EXPECT_FALSE(document.paste(words)) << tail[0];
        EXPECT_EQ(document.getOpcodeCount(), 2u);
        EXPECT_THAT(iterateRecords(document), ElementsAre("L 0 0 0 > 1 0 0 first last"));
        EXPECT_EQ(written(document), complete);
    }
}

TEST(WordStream, PasteNumbersFromTheOpcodeCountAndStartsNewCollections)
{
    CRawLines document(CStreamBuilder().dot(0, 0).dot(1, 0).words());
    EXPECT_TRUE(document.paste(CStreamBuilder().dot(2, 0).raw({0x240A, 5}).words()));
    // The pasted dot would fit the existing run of dots, yet it gets collection 1 and index 2. The
    // raw words after it are a pen select, so the count stops at 3.
    EXPECT_EQ(document.getCollections().size(), 2u);
    EXPECT_EQ(document.getCollectionIndexOfPoint(2), 1u);
    EXPECT_EQ(document.getOpcodeCount(), 3u);
}

TEST(WordStream, WritesEachDotIn2DOr3DFormByItsZ)
{
    // Negative zero compares equal to zero, so its sign is lost: of these four dots only the one
    // with z 0.5 keeps the 3D form.
    CRawLines document(CStreamBuilder().dot(1, 2).dot(1, 2, 0.5f).dot(1, 2, -0.0f).dot(1, 2, 0.0f).words());
    const TWords words = written(document);
    EXPECT_EQ(words, CStreamBuilder().dot(1, 2).dot(1, 2, 0.5f).dot(1, 2).dot(1, 2).words());
}

TEST(WordStream, WritesPenSelectsOnlyOnAChangeAndKeepsAFirstPenZero)
{
    CRawLines document(
        CStreamBuilder().pen(0).dot(0, 0).pen(0).dot(1, 0).pen(65535).dot(2, 0).pen(3).dot(3, 0).pen(3).dot(4, 0).words());
    const TWords words = written(document);
    // The repeated selects of 0 and 3 disappear, and so does the select of 65535, which leaves the
    // dot at (2, 0) behind pen 0 in the output.
    EXPECT_EQ(words, CStreamBuilder().pen(0).dot(0, 0).dot(1, 0).dot(2, 0).pen(3).dot(3, 0).dot(4, 0).words());
    // Starting from NO_PEN makes sure that the 0 found below was really stored by the call.
    uint16_t pen = NO_PEN;
    ASSERT_TRUE(CRawLines(words).getPenNumber(0, pen));
    EXPECT_EQ(pen, 0);
}

TEST(WordStream, IndexMapMarksDeletedPointsUnassigned)
{
    CRawLines document(CStreamBuilder().move(0, 0).line(1, 0).line(2, 0).line(3, 0).words());
    ASSERT_TRUE(document.deletePoint(2));
    TIndexMap map;
    TWords words;
    EXPECT_EQ(document.serialize(words, &map), 3u);
    // The map is indexed by the old numbers and keeps a slot for the deleted point. Old index 3
    // becomes 2 because only three commands are written.
    EXPECT_THAT(map, ElementsAre(0u, 1u, UNASSIGNED_OPCODE_INDEX, 2u));
}

TEST(WordStream, AWriteThatWouldCorruptLeavesTheDocumentUnchanged)
{
    CRawLines document(CStreamBuilder().dot(0, 0).dot(1, 0).move(5, 5).line(6, 6).words());
    auto* dots = collectionAt<CDotCollection>(document, 0);
    // The stream gave indices 0 to 3, so 40 has no slot in the map.
    dots->begin()[1].setOpcodeIndex(40); // an index no stream gave
    auto* path = collectionAt<CSubPath>(document, 1);
    // Renumbering would give this start index 2. Setting it to 3 makes a partly finished
    // renumbering visible after the exception.
    path->getLines()[0].setOpcodeIndex(3);
    TWords words{0x1234};
    TIndexMap map;
    try {
        document.serialize(words, &map);
        FAIL() << "no exception";
    } catch (const char* text) {
        // The exception is a plain C string, so a handler for std::exception would not catch it.
        EXPECT_STREQ(text, "memory corruption");
    }
    EXPECT_THAT(words, ElementsAre(0x1234));
    EXPECT_EQ(path->getLines()[0].getOpcodeIndex(), 3u);
    EXPECT_EQ(dots->getDots()[0].getOpcodeIndex(), 0u);
    EXPECT_EQ(document.getOpcodeCount(), 4u);
    // Without a map nothing is checked and the write renumbers everything.
    EXPECT_EQ(document.serialize(words), 4u);
}

TEST(PylFile, ReadsAndWritesBigEndianWords)
{
    TestSupport::TemporaryFolder folder;
    const std::string file = folder.file("job.pyl");
    // The explicit length is needed because the literal holds a zero byte, at which a string built
    // from the pointer alone would end.
    ASSERT_TRUE(TestSupport::writeFile(file, std::string("\x54\x16\x00\x01", 4)));
    TWords words;
    std::string error;
    ASSERT_TRUE(CRawLines::readPylFile(file, words, error));
    EXPECT_THAT(words, ElementsAre(0x5416, 0x0001));
    const std::string copy = folder.file("copy.pyl");
    ASSERT_TRUE(CRawLines::writePylFile(copy, words, error));
    EXPECT_EQ(TestSupport::readFile(copy), std::string("\x54\x16\x00\x01", 4));

    // An empty file is a valid, empty stream. The two words from the earlier read must be gone, so
    // a successful read replaces the contents and does not append.
    ASSERT_TRUE(TestSupport::writeFile(file, ""));
    ASSERT_TRUE(CRawLines::readPylFile(file, words, error));
    EXPECT_TRUE(words.empty());
    EXPECT_TRUE(error.empty());
}

TEST(PylFile, ReportsFailuresAndLeavesTheWords)
{
    TestSupport::TemporaryFolder folder;
    ASSERT_TRUE(TestSupport::writeFile(folder.file("odd.pyl"), "abc"));
    struct SCase
    {
        std::string file;
        bool write;
        const char* error;
    };
    // A word takes two bytes, so the three bytes of "abc" cannot be read. The last case relies on
    // the Linux device that accepts an open but refuses the data, and it expects the same message
    // as a failed open.
    const SCase cases[] = {
        {folder.file("odd.pyl"), false, "File has wrong length!"},
        {folder.file("missing.pyl"), false, "File could not be opened!"},
        {folder.file("no/such/folder.pyl"), true, "File to save could not be opened!"},
        {"/dev/full", true, "File to save could not be opened!"}, // opens, but writing fails
    };
    for (const SCase& c : cases) {
        TWords words{7};
        std::string error;
        const bool ok = c.write ? CRawLines::writePylFile(c.file, words, error)
                                : CRawLines::readPylFile(c.file, words, error);
        EXPECT_FALSE(ok);
        EXPECT_EQ(error, c.error);
        EXPECT_THAT(words, ElementsAre(7));
    }
}

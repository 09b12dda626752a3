// Random edit sequences: whatever the edits, the document must stay writable,
// show what it writes, and carry every surviving point over to its new index.
#include "Vectane/document/RawLines.h"
#include "support/StreamBuilder.h"

#include <gtest/gtest.h>

#include <map>
#include <random>

using namespace Vectane;
using VectaneTest::CStreamBuilder;
using VectaneTest::iterateRecords;

namespace {

// One generator feeds the start stream and the edits, so a seed repeats a whole run on the same
// compiler and standard library. An extra draw anywhere shifts the values after it and turns the
// known seeds into different sequences.
class CRandomEditor
{
public:
    explicit CRandomEditor(uint32_t seed)
        : m_random(seed)
    {
    }

    TWords randomStream()
    {
        CStreamBuilder builder;
        const int runs = number(1, 6);
        for (int r = 0; r < runs; ++r) {
            if (chance(0.3))
                builder.pen(uint16_t(number(0, 3)));
            // Of six outcomes three give a sub-path, two a row of dots and one an uninterpreted
            // command.
            switch (number(0, 5)) {
            case 0:
            case 1:
            case 2: {
                builder.move(coordinate(), coordinate());
                const int lines = number(1, 5);
                for (int k = 0; k < lines; ++k) {
                    if (chance(0.2))
                        builder.pen(uint16_t(number(0, 3)));
                    if (chance(0.3))
                        builder.line(coordinate(), coordinate(), coordinate());
                    else
                        builder.line(coordinate(), coordinate());
                }
                break;
            }
            case 3:
            case 4: {
                const int dots = number(1, 4);
                for (int k = 0; k < dots; ++k)
                    builder.dot(coordinate(), coordinate());
                break;
            }
            default:
                builder.raw({0x3001, uint16_t(number(0, 9)), 0x0002});
                break;
            }
        }
        return builder.words();
    }

    // One edit chosen at random; its result does not matter, only what it
    // leaves behind.
    void edit(CRawLines& document)
    {
        const uint32_t a = index(document);
        const uint32_t b = index(document);
        const TPoint p(coordinate(), coordinate(), chance(0.2) ? coordinate() : 0.0f);
        // The transform shifts x by a whole number and, half the time, mirrors z.
        TTransform m = TTransform::Identity();
        m(0, 3) = coordinate();
        m(2, 2) = chance(0.5) ? 1.0f : -1.0f;
        // The range must reach the default branch: 0 to 26 are the named cases and 27 falls to
        // newLine. A new case needs a larger upper bound. Deleting and inserting line points own
        // two numbers each and so come up twice as often.
        const int choice = number(0, 27);
        // An entry such as 19(4,7) is connectSubpath(4, 7). Points, transforms and index lists
        // aren't logged, so repeating a run takes the seed as well.
        log += std::to_string(choice) + "(" + std::to_string(a) + "," + std::to_string(b) + ") ";
        switch (choice) {
        case 0: document.setPosition(a, p); break;
        case 1: document.setPenNumber(a, uint16_t(number(0, 3))); break;
        case 2: document.transformPoint(a, m); break;
        case 3: case 4: document.deletePoint(a); break;
        case 5: case 6: document.insertLinePoint(a, p); break;
        case 7: document.insertDot(a, p); break;
        case 8: document.insertLine(a, p, TPoint(coordinate(), 0, 0)); break;
        case 9: document.changePen(indices(document), uint16_t(number(0, 3))); break;
        case 10: document.deletePoints(indices(document)); break;
        case 11: document.transformPoints(indices(document), m); break;
        case 12: document.appendLine(a, p); break;
        case 13: document.prependLine(a, p); break;
        case 14: document.closeSubpath(a); break;
        case 15: document.reverseSubpathDirection(a); break;
        case 16: document.openSubpath(a); break;
        case 17: document.splitSubpath(a); break;
        case 18: document.setClosedSubpathStart(a, b); break;
        case 19: document.connectSubpath(a, b); break;
        case 20: document.joinSubpath(a, b); break;
        case 21: document.collectionMoveUp(a); break;
        case 22: document.collectionMakeLast(a); break;
        case 23: document.simplify(0.5f); break;
        case 24: document.newDot(p); break;
        case 25: document.appendLine(p); break;
        case 26: document.transform(m); break;
        default: document.newLine(p, TPoint(0, coordinate(), 0)); break;
        }
    }

    std::string log; // the edits made, shown when a check fails

private:
    int number(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_random); }
    bool chance(double p) { return std::bernoulli_distribution(p)(m_random); }
    // A grid of nine whole values makes coinciding points frequent, which brings paths with equal
    // ends into play.
    float coordinate() { return float(number(-4, 4)); }
    uint32_t index(const CRawLines& document)
    {
        if (chance(0.05))
            return UNASSIGNED_OPCODE_INDEX;
        // With 5 opcodes the result is 0 to 6, so 5 and 6 test indices past the end.
        return uint32_t(number(0, int(document.getOpcodeCount()) + 1));
    }
    std::vector<uint32_t> indices(const CRawLines& document)
    {
        // The list may be empty and may name an index twice.
        std::vector<uint32_t> result(std::size_t(number(0, 4)));
        for (uint32_t& i : result)
            i = index(document);
        return result;
    }

    std::mt19937 m_random;
};

struct SPointRecord
{
    TPoint position;
    EOpcodeType type;
};

} // namespace

TEST(RandomEdits, DocumentStaysWritableShowsWhatItWritesAndKeepsIndicesOfSurvivingPoints)
{
    for (uint32_t seed = 1; seed <= 300; ++seed) {
        SCOPED_TRACE(seed);
        CRandomEditor editor(seed);
        CRawLines document(editor.randomStream());
        // serialize renumbers the document, so later rounds edit a document whose indices come
        // from a write and no longer from the start stream.
        for (int round = 0; round < 4; ++round) {
            for (int k = 0; k < 6; ++k)
                editor.edit(document);

            // What each old index addresses before the write.
            std::map<uint32_t, TPoint> before;
            // Points inserted since the last write have no index and are missing here; the
            // comparison of records covers them.
            for (uint32_t i = 0; i < document.getOpcodeCount(); ++i) {
                TPoint p;
                if (document.getPosition(i, p))
                    before[i] = p;
            }
            const auto shown = iterateRecords(document);

            TWords words;
            TIndexMap map;
            uint32_t count = 0;
            // An assigned index outside the map makes the serialization state throw, which would
            // end the test here.
            ASSERT_NO_THROW(count = document.serialize(words, &map));

            // The first check reads the written words back, the second shows that writing leaves
            // the document's own content unchanged.
            EXPECT_EQ(iterateRecords(CRawLines(words)), shown);
            EXPECT_EQ(iterateRecords(document), shown);
            for (const auto& [oldIndex, position] : before) {
                // An old index without a new one is tolerated; one that has a new index must lead
                // to the same position.
                if (map[oldIndex] == UNASSIGNED_OPCODE_INDEX)
                    continue;
                TPoint after;
                ASSERT_TRUE(document.getPosition(map[oldIndex], after)) << "old index " << oldIndex;
                EXPECT_EQ(after, position) << "old index " << oldIndex;
            }
            std::vector<EOpcodeType> types;
            EXPECT_TRUE(document.getOpcodeTypes(types));
            // New indices have to be gapless from 0 to count - 1.
            for (uint32_t i = 0; i < count; ++i)
                EXPECT_NE(types[i], OPCODE_NONE) << "new index " << i;
            // Stops at the first failing seed; the log covers the edits of the rounds so far.
            if (HasFailure()) {
                ADD_FAILURE() << "edits: " << editor.log;
                return;
            }
        }
    }
}

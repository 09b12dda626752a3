#include "Veltrano3/wizard/viewer/ScanfieldCorrectionGridState.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace {

// A record as GetCorrectionGrid fills it, over a block of 16-bit words in host
// order, two words per value, the high word first.
struct GridRecord
{
    GridRecord(int x, int y, int z, int perSample)
        : words(size_t(x) * size_t(y) * size_t(z) * size_t(perSample) * 2u, 0)
    {
        std::memset(&record, 0, sizeof record);
        record.samplesX = x;
        record.samplesY = y;
        record.samplesZ = z;
        record.valuesPerSample = perSample;
        record.minX = -50.0;
        record.minY = -30.0;
        record.minZ = -2.0;
        record.maxX = 50.0;
        record.maxY = 30.0;
        record.maxZ = 2.0;
        attach();
    }

    void setValue(size_t number, quint16 high, quint16 low)
    {
        words[number * 2] = high;
        words[number * 2 + 1] = low;
    }

    void attach()
    {
        record.data = words.data();
        record.dataSize = int32_t(words.size() * sizeof(quint16));
    }

    std::vector<quint16> words;
    TLV_CORRECTIONGRID record;
};

// A loaded grid of 5 columns, 4 rows and 2 planes.
class GridSelection : public ::testing::Test
{
protected:
    void SetUp() override
    {
        GridRecord grid(5, 4, 2, 3);
        ASSERT_EQ(0, state.load(grid.record));
    }

    // From no selection to (x, y); x -1 leaves none.
    void select(int x, int y)
    {
        state.clearSelection();
        if (x < 0)
            return;
        state.setSelectedIndexX(x);
        state.setSelectedIndexY(y);
        ASSERT_EQ(x, state.selectedX());
        ASSERT_EQ(y, state.selectedY());
    }

    CScanfieldCorrectionGridState state;
};

TEST(ScanfieldCorrectionGridState, DecodesEverySamplePlaneAfterPlaneRowAfterRow)
{
    // 5 x 3 x 2 samples of 4 values; every value tells its number in both
    // words, the low word marked so that swapped words show.
    GridRecord grid(5, 3, 2, 4);
    for (size_t n = 0; n < 5 * 3 * 2 * 4; ++n)
        grid.setValue(n, quint16(n), quint16(0x8000 + n));
    const auto expected = [](int number) { return CScanfieldCorrectionGridState::toPercent(qint32((number << 16) | (0x8000 + number))); };

    CScanfieldCorrectionGridState state;
    ASSERT_EQ(0, state.load(grid.record));
    EXPECT_EQ(5, state.xCount());
    EXPECT_EQ(3, state.yCount());
    EXPECT_EQ(2, state.zCount());
    ASSERT_EQ(2, state.horizontalPlaneCount());
    for (int z = 0; z < 2; ++z)
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 5; ++x) {
                SCOPED_TRACE(testing::Message() << x << ", " << y << ", " << z);
                const int first = ((z * 3 + y) * 5 + x) * 4;
                const QVector3D sample = state.sampleAt(x, y, z);
                EXPECT_EQ(expected(first), sample.x());
                EXPECT_EQ(expected(first + 1), sample.y());
                EXPECT_EQ(expected(first + 2), sample.z());
                EXPECT_EQ(sample, state.horizontalPlane(z).at(y * 5 + x));
            }
    // The last value read is the third of the last sample.
    EXPECT_EQ(expected((5 * 3 * 2 - 1) * 4 + 2), state.sampleAt(4, 2, 1).z());
}

TEST(ScanfieldCorrectionGridState, ValuesAreSignedAndScaledToPercent)
{
    struct Case
    {
        quint16 high;
        quint16 low;
        float percent;
    };
    const Case cases[] = {
        {0x4000, 0x0000, 50.0f},  {0x8000, 0x0000, -100.0f}, {0xC000, 0x0000, -50.0f},
        {0x0000, 0x0000, 0.0f},   {0x0000, 0x0001, 100.0f / 2147483648.0f},
        {0xFFFF, 0xFFFF, -100.0f / 2147483648.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.high << " " << c.low);
        GridRecord grid(1, 1, 1, 3);
        grid.setValue(0, c.high, c.low);
        grid.setValue(1, c.high, c.low);
        grid.setValue(2, c.high, c.low);
        CScanfieldCorrectionGridState state;
        ASSERT_EQ(0, state.load(grid.record));
        EXPECT_EQ(QVector3D(c.percent, c.percent, c.percent), state.sampleAt(0, 0, 0));
    }
}

TEST(ScanfieldCorrectionGridState, MalformedRecordsLeaveTheGridEmpty)
{
    struct Case
    {
        const char* name;
        void (*spoil)(GridRecord&);
        int result;
    };
    const Case cases[] = {
        {"no block", [](GridRecord& g) { g.record.data = nullptr; g.record.dataSize = 0; },
         CScanfieldCorrectionGridState::MalformedGrid},
        {"block not allocated", [](GridRecord& g) { g.record.data = nullptr; },
         CScanfieldCorrectionGridState::NotEnoughMemory},
        {"no column", [](GridRecord& g) { g.record.samplesX = 0; }, CScanfieldCorrectionGridState::MalformedGrid},
        {"negative rows", [](GridRecord& g) { g.record.samplesY = -1; }, CScanfieldCorrectionGridState::MalformedGrid},
        {"no plane", [](GridRecord& g) { g.record.samplesZ = 0; }, CScanfieldCorrectionGridState::MalformedGrid},
        {"two values per sample", [](GridRecord& g) { g.record.valuesPerSample = 2; },
         CScanfieldCorrectionGridState::MalformedGrid},
        {"block one byte short", [](GridRecord& g) { g.record.dataSize -= 1; },
         CScanfieldCorrectionGridState::MalformedGrid},
        {"negative block size", [](GridRecord& g) { g.record.dataSize = -4; },
         CScanfieldCorrectionGridState::MalformedGrid},
        // 32-bit products would wrap to a small size.
        {"counts past 32 bits", [](GridRecord& g) { g.record.samplesX = 65536; g.record.samplesY = 65536; },
         CScanfieldCorrectionGridState::MalformedGrid},
        {"counts past 64 bits",
         [](GridRecord& g) {
             g.record.samplesX = g.record.samplesY = g.record.samplesZ = std::numeric_limits<int32_t>::max();
             g.record.valuesPerSample = std::numeric_limits<int32_t>::max();
         },
         CScanfieldCorrectionGridState::MalformedGrid},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GridRecord grid(4, 3, 2, 3);
        c.spoil(grid);
        CScanfieldCorrectionGridState state;
        // A grid loaded before is gone as well.
        GridRecord good(2, 2, 1, 3);
        ASSERT_EQ(0, state.load(good.record));
        EXPECT_EQ(c.result, CScanfieldCorrectionGridState::check(grid.record));
        EXPECT_EQ(c.result, state.load(grid.record));
        EXPECT_EQ(0, state.xCount());
        EXPECT_EQ(0, state.yCount());
        EXPECT_EQ(0, state.zCount());
        EXPECT_EQ(0, state.horizontalPlaneCount());
        EXPECT_EQ(0.0f, state.xMin());
        EXPECT_EQ(1.0f, state.zMax());
    }
    // Exactly the block the counts need is enough, extra values per sample too.
    GridRecord exact(4, 3, 2, 5);
    EXPECT_EQ(0, CScanfieldCorrectionGridState::check(exact.record));
}

TEST(ScanfieldCorrectionGridState, NominalPositionsSpanTheRanges)
{
    struct Case
    {
        int xCount, yCount, zCount;
        int x, y, z;
        QVector3D position;
    };
    const Case cases[] = {
        {5, 4, 3, 0, 0, 0, {-50.0f, -30.0f, -2.0f}},
        {5, 4, 3, 3, 1, 2, {25.0f, -10.0f, 2.0f}},
        {5, 4, 3, 4, 3, 1, {50.0f, 30.0f, 0.0f}},
        // A flat correction is at zMin on every plane number.
        {5, 4, 1, 2, 2, 0, {0.0f, 10.0f, -2.0f}},
        {5, 4, 1, 2, 2, 7, {0.0f, 10.0f, -2.0f}},
        // A single column or row stays at its minimum instead of dividing by zero.
        {1, 1, 1, 0, 0, 0, {-50.0f, -30.0f, -2.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.xCount << "x" << c.yCount << "x" << c.zCount << " at " << c.x << ", "
                                        << c.y << ", " << c.z);
        GridRecord grid(c.xCount, c.yCount, c.zCount, 3);
        CScanfieldCorrectionGridState state;
        ASSERT_EQ(0, state.load(grid.record));
        state.setSelectedIndexX(c.x);
        state.setSelectedIndexY(c.y);
        state.setSelectedIndexZ(c.z);
        EXPECT_FLOAT_EQ(c.position.x(), state.selectedPositionX());
        EXPECT_FLOAT_EQ(c.position.y(), state.selectedPositionY());
        EXPECT_FLOAT_EQ(c.position.z(), state.selectedPositionZ());
        EXPECT_FALSE(std::isnan(state.selectedPositionX()) || std::isnan(state.selectedPositionY()));
    }
}

TEST(ScanfieldCorrectionGridState, StartsAndResetsWithoutGridOrSelection)
{
    CScanfieldCorrectionGridState state;
    const auto expectEmpty = [&state] {
        EXPECT_EQ(0, state.xCount());
        EXPECT_EQ(QVector3D(-1, -1, -1), QVector3D(state.selectedX(), state.selectedY(), state.selectedZ()));
        EXPECT_EQ(0.0f, state.xMin());
        EXPECT_EQ(1.0f, state.xMax());
        EXPECT_EQ(0.0f, state.yMin());
        EXPECT_EQ(1.0f, state.yMax());
        EXPECT_EQ(0.0f, state.zMin());
        EXPECT_EQ(1.0f, state.zMax());
        EXPECT_EQ(0, state.horizontalPlaneCount());
    };
    expectEmpty();
    GridRecord grid(3, 3, 2, 3);
    ASSERT_EQ(0, state.load(grid.record));
    EXPECT_EQ(-1, state.selectedZ()) << "the window selects plane 0 once its planes exist";
    state.setSelectedIndexX(1);
    state.setSelectedIndexZ(1);
    state.reset();
    expectEmpty();
}

struct SelectionCase
{
    const char* name;
    int startX, startY;
    char axis;
    int value;
    int x, y;
    bool signalled;
};

TEST_F(GridSelection, IndexWrapsAlongRowsAndColumns)
{
    const SelectionCase cases[] = {
        {"x below 0 in row 0", 0, 0, 'x', -1, 0, 0, true},
        {"x below 0 in row 3", 0, 3, 'x', -1, 4, 2, true},
        {"x past the end", 4, 1, 'x', 5, 0, 2, true},
        {"x past the end in the last row", 4, 3, 'x', 5, 4, 3, true},
        {"x far past the end", 2, 1, 'x', 9, 0, 2, true},
        {"x inside", 1, 2, 'x', 3, 3, 2, true},
        {"y past the end", 1, 3, 'y', 4, 2, 0, true},
        {"y past the end in the last column", 4, 3, 'y', 4, 4, 3, true},
        {"y below 0 in column 0", 0, 0, 'y', -1, 0, 0, true},
        {"y below 0 in column 2", 2, 0, 'y', -1, 1, 3, true},
        {"x with no row", -1, -1, 'x', 2, 2, 0, true},
        {"y with no column", -1, -1, 'y', 2, 0, 2, true},
        {"the same x", 2, 1, 'x', 2, 2, 1, false},
        {"the same y", 2, 1, 'y', 1, 2, 1, false},
    };
    for (const SelectionCase& c : cases) {
        SCOPED_TRACE(c.name);
        select(c.startX, c.startY);
        QSignalSpy changed(&state, &CScanfieldCorrectionGridState::selectedIndexChanged);
        QSignalSpy highlighted(&state, &CScanfieldCorrectionGridState::selectionSet);
        QSignalSpy columns(&state, &CScanfieldCorrectionGridState::columnSelected);
        QSignalSpy rows(&state, &CScanfieldCorrectionGridState::rowSelected);
        if (c.axis == 'x')
            state.setSelectedIndexX(c.value);
        else
            state.setSelectedIndexY(c.value);
        EXPECT_EQ(c.x, state.selectedX());
        EXPECT_EQ(c.y, state.selectedY());
        EXPECT_EQ(c.signalled ? 1 : 0, changed.count());
        ASSERT_EQ(c.signalled ? 1 : 0, highlighted.count());
        if (c.signalled) {
            EXPECT_EQ(c.x, highlighted.first().at(0).toInt());
            EXPECT_EQ(c.y, highlighted.first().at(1).toInt());
            // Only the axis that was set enables its vertical plane.
            EXPECT_EQ(c.axis == 'x' ? 1 : 0, columns.count());
            EXPECT_EQ(c.axis == 'y' ? 1 : 0, rows.count());
            if (c.axis == 'x' && !columns.isEmpty()) {
                EXPECT_EQ(c.x, columns.first().at(0).toInt());
            }
            if (c.axis == 'y' && !rows.isEmpty()) {
                EXPECT_EQ(c.y, rows.first().at(0).toInt());
            }
        }
    }
}

TEST_F(GridSelection, PlaneAndClearKeepTheirOwnAxes)
{
    QSignalSpy changed(&state, &CScanfieldCorrectionGridState::selectedIndexChanged);
    QSignalSpy planes(&state, &CScanfieldCorrectionGridState::planeSelected);
    QSignalSpy highlighted(&state, &CScanfieldCorrectionGridState::selectionSet);
    state.setSelectedIndexZ(1);
    state.setSelectedIndexZ(1);
    EXPECT_EQ(1, changed.count());
    ASSERT_EQ(1, planes.count());
    EXPECT_EQ(1, planes.first().at(0).toInt());
    EXPECT_EQ(0, highlighted.count());

    state.setSelectedIndexX(3);
    state.setSelectedIndexY(2);
    changed.clear();
    highlighted.clear();
    state.clearSelection();
    EXPECT_EQ(-1, state.selectedX());
    EXPECT_EQ(-1, state.selectedY());
    EXPECT_EQ(1, state.selectedZ());
    EXPECT_EQ(1, changed.count());
    ASSERT_EQ(1, highlighted.count());
    EXPECT_EQ(QVariantList({-1, -1}), highlighted.first());

    // The plane number is not range-checked.
    state.setSelectedIndexZ(9);
    EXPECT_EQ(9, state.selectedZ());
}

TEST_F(GridSelection, ReadoutsAreZeroOutsideTheLoadedPlanes)
{
    GridRecord grid(5, 4, 2, 3);
    grid.setValue(((1 * 4 + 2) * 5 + 3) * 3 + 0, 0x4000, 0);
    grid.setValue(((1 * 4 + 2) * 5 + 3) * 3 + 1, 0xC000, 0);
    grid.setValue(((1 * 4 + 2) * 5 + 3) * 3 + 2, 0x2000, 0);
    ASSERT_EQ(0, state.load(grid.record));
    state.setSelectedIndexX(3);
    state.setSelectedIndexY(2);
    state.setSelectedIndexZ(1);
    EXPECT_EQ(50.0f, state.selectedSampleX());
    EXPECT_EQ(-50.0f, state.selectedSampleY());
    EXPECT_EQ(25.0f, state.selectedSampleZ());

    for (const int z : {2, -1}) {
        SCOPED_TRACE(z);
        state.setSelectedIndexZ(z);
        EXPECT_EQ(0.0f, state.selectedSampleX());
        EXPECT_EQ(0.0f, state.selectedSampleY());
        EXPECT_EQ(0.0f, state.selectedSampleZ());
        EXPECT_FLOAT_EQ(25.0f, state.selectedPositionX());
        EXPECT_FLOAT_EQ(10.0f, state.selectedPositionY());
        EXPECT_FLOAT_EQ(z == 2 ? 6.0f : -6.0f, state.selectedPositionZ());
    }
}

TEST_F(GridSelection, PickedVertexSelectsItsColumnAndRow)
{
    EXPECT_EQ(QPoint(3, 2), state.indexOfVertex(13));
    EXPECT_EQ(QPoint(0, 0), state.indexOfVertex(0));
    EXPECT_EQ(QPoint(4, 3), state.indexOfVertex(19));

    QSignalSpy changed(&state, &CScanfieldCorrectionGridState::selectedIndexChanged);
    QSignalSpy highlighted(&state, &CScanfieldCorrectionGridState::selectionSet);
    state.selectVertex(13);
    EXPECT_EQ(3, state.selectedX());
    EXPECT_EQ(2, state.selectedY());
    // The sample already selected is no change.
    state.selectVertex(13);
    EXPECT_EQ(1, changed.count());
    ASSERT_EQ(1, highlighted.count());
    EXPECT_EQ(QVariantList({3, 2}), highlighted.first());
}

TEST(ScanfieldCorrectionGridState, StripsAndPolylinesFollowTheLattice)
{
    GridRecord grid(3, 3, 2, 3);
    for (size_t n = 0; n < 3 * 3 * 2 * 3; ++n)
        grid.setValue(n, quint16(n), 0);
    CScanfieldCorrectionGridState state;
    ASSERT_EQ(0, state.load(grid.record));

    const QVector<QVector<uint>> strips = state.horizontalPlaneStrips();
    EXPECT_EQ(QVector<QVector<uint>>({{3, 0, 4, 1, 5, 2}, {6, 3, 7, 4, 8, 5}}), strips);

    const QVector<QVector<QVector3D>> column = state.columnPolylines(2);
    ASSERT_EQ(2, column.size());
    for (int z = 0; z < 2; ++z)
        EXPECT_EQ(QVector<QVector3D>({state.sampleAt(2, 0, z), state.sampleAt(2, 1, z), state.sampleAt(2, 2, z)}),
                  column.at(z));
    const QVector<QVector<QVector3D>> row = state.rowPolylines(1);
    ASSERT_EQ(2, row.size());
    for (int z = 0; z < 2; ++z)
        EXPECT_EQ(QVector<QVector3D>({state.sampleAt(0, 1, z), state.sampleAt(1, 1, z), state.sampleAt(2, 1, z)}),
                  row.at(z));
    EXPECT_TRUE(state.columnPolylines(3).isEmpty());
    EXPECT_TRUE(state.rowPolylines(-1).isEmpty());

    // A single row has no strip.
    GridRecord line(4, 1, 1, 3);
    ASSERT_EQ(0, state.load(line.record));
    EXPECT_TRUE(state.horizontalPlaneStrips().isEmpty());
}

} // namespace

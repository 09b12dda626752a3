// The improve grid's models and its two files: the extrapolation data (Zed)
// file that the protocol library reads, and the grid CSV file.
#include "support/RecordedReports.h"

#include "TestSupport/TemporaryFolder.h"
#include "Veltrano3/interfaces/IFixedRows.h"
#include "Veltrano3/interfaces/IScanfieldCorrectionGridData.h"
#include "Veltrano3/interfaces/ISelectedColumn.h"
#include "Veltrano3/wizard/ImproveGrid.h"
#include "Veltrano3/wizard/ImproveMeasureHeaderModel.h"
#include "Veltrano3/wizard/ImproveMeasureTableModel.h"

#include <QAbstractItemModelTester>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QProcess>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Model = CImproveMeasureTableModel;

// The table model as the table widget leaves it: two fixed rows.
struct CGridModel
{
    // The grid starts below the fixed rows, so the helpers add 2 to a grid row to get the model
    // row.
    CGridModel() { model.setFixedRows(2); }

    // Takes a grid row and a point, and writes two cells, because a point has a dx column followed
    // by a dy column. Row 3, point 4 is model row 5, columns 8 and 9.
    void setDelta(int row, int point, float dx, float dy)
    {
        model.setData(model.index(row + 2, 2 * point), dx, Qt::EditRole);
        model.setData(model.index(row + 2, 2 * point + 1), dy, Qt::EditRole);
    }
    // Unlike setDelta, this takes a column and not a point: the dy of point 1 is column 3.
    float value(int row, int column) const { return model.data(model.index(row + 2, column), Qt::EditRole).toFloat(); }
    // Every cell's text, row by row.
    QStringList cells() const
    {
        // These are display texts with six decimals, so two grids count as equal when they agree
        // to that precision. The fixed rows are left out.
        QStringList texts;
        for (int row = 2; row < model.rowCount(); ++row)
            for (int column = 0; column < model.columnCount(); ++column)
                texts << model.data(model.index(row, column)).toString();
        return texts;
    }

    Model model{nullptr};
};

QString path(const TestSupport::TemporaryFolder& folder, const char* name)
{
    return QString::fromStdString(folder.file(name));
}

bool write(const QString& file, const QByteArray& bytes)
{
    // The bytes go through std::string with their length, so line ends reach the file exactly as a
    // test spells them.
    return TestSupport::writeFile(file.toStdString(), bytes.toStdString());
}

QByteArray read(const QString& file)
{
    return QByteArray::fromStdString(TestSupport::readFile(file.toStdString()));
}

// Runs a tool and gives its trimmed standard output; "<failed>" when it did not run
// or exited with an error.
QString runTool(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    // A program that cannot start also makes waitForFinished return false. The exit status is
    // asked before the exit code, which means nothing after a crash. The marker in the result
    // keeps a failed run from passing for the empty output that xmllint gives on success.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return QStringLiteral("<failed>") + QString::fromUtf8(process.readAllStandardError());
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

} // namespace

// ---- the models

TEST(ImproveGridModels, NewModelsShowTheDefaultGridUnderTwoFrozenRows)
{
    CGridModel grid;
    Model& model = grid.model;
    // Follows the signals of the model for the rest of the test and logs a broken rule of the item
    // model interface as a warning.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Warning);
    // 57 points per axis make 57 rows plus the two fixed ones, and 2 * 57 = 114 columns.
    EXPECT_EQ(model.rowCount(), 59);
    EXPECT_EQ(model.columnCount(), 114);
    EXPECT_FALSE(model.isDataModified());
    for (int row : {0, 1}) {
        // The fixed rows hold no values in this model, though they do have an alignment. Their
        // captions come from the header model below.
        EXPECT_FALSE(model.data(model.index(row, 0)).isValid());
        EXPECT_FALSE(model.data(model.index(row, 113), Qt::EditRole).isValid());
        EXPECT_EQ(model.data(model.index(row, 5), Qt::TextAlignmentRole).toInt(), int(Qt::AlignRight | Qt::AlignVCenter));
    }
    // Y falls from top to bottom over a grid of 100 mm. The spacing is 100 / 56 mm, so grid row
    // 28, which is model row 30, lies at 50 - 28 * 100 / 56 = 0.
    EXPECT_EQ(model.headerData(2, Qt::Vertical).toString(), "Y = 50.000 mm");
    EXPECT_EQ(model.headerData(30, Qt::Vertical).toString(), "Y = 0.000 mm");
    EXPECT_EQ(model.headerData(58, Qt::Vertical).toString(), "Y = -50.000 mm");
    EXPECT_FALSE(model.headerData(1, Qt::Vertical).isValid());
    EXPECT_FALSE(model.headerData(3, Qt::Horizontal).isValid());
    EXPECT_EQ(model.data(model.index(2, 0)).toString(), "0.000000");

    grid.setDelta(0, 0, -0.0125f, 3.5f);
    EXPECT_EQ(model.data(model.index(2, 0)).toString(), "-0.012500");
    EXPECT_EQ(model.data(model.index(2, 1)).toString(), "3.500000");
    EXPECT_FLOAT_EQ(model.data(model.index(2, 0), Qt::EditRole).toFloat(), -0.0125f);

    CImproveMeasureHeaderModel header;
    // The header is a model of its own, so the number of fixed rows has to be set here as well.
    header.setFixedRows(2);
    EXPECT_EQ(header.rowCount(), 2);
    EXPECT_EQ(header.columnCount(), 114);
    // Both columns of a point carry its X: columns 0 and 1 belong to the first point, 112 and 113
    // to the last.
    EXPECT_EQ(header.data(header.index(0, 0)).toString(), "X = -50.000 mm");
    EXPECT_EQ(header.data(header.index(0, 1)).toString(), "X = -50.000 mm");
    EXPECT_EQ(header.data(header.index(0, 112)).toString(), "X = 50.000 mm");
    EXPECT_EQ(header.data(header.index(0, 113)).toString(), "X = 50.000 mm");
    EXPECT_EQ(header.data(header.index(1, 0)).toString(), "dx");
    EXPECT_EQ(header.data(header.index(1, 1)).toString(), "dy");
    EXPECT_FALSE(header.flags(header.index(0, 0)) & Qt::ItemIsEditable);
    EXPECT_EQ(header.data(header.index(1, 7), Qt::TextAlignmentRole).toInt(), int(Qt::AlignCenter));
}

TEST(ImproveGridModels, TheSelectedColumnIsBoldOverItsPairAndInItsOwnCaption)
{
    CImproveMeasureHeaderModel header;
    header.setFixedRows(2);
    // A cell without a font gives a default QFont, which is not bold, so the lambda can be used
    // for any cell.
    auto bold = [&](int row, int column) { return header.data(header.index(row, column), Qt::FontRole).value<QFont>().bold(); };
    EXPECT_FALSE(bold(0, 0));
    // Column 5 is the dy of point 2, whose pair is columns 4 and 5. The X caption in row 0 is bold
    // over both, while in row 1 just the dy caption of column 5 is.
    qobject_cast<ISelectedColumn*>(&header)->setSelectedColumn(5);
    struct Case
    {
        int row;
        int column;
        bool bold;
    };
    for (const Case& c : std::vector<Case>{{0, 4, true}, {0, 5, true}, {0, 6, false}, {1, 5, true}, {1, 4, false}, {0, 3, false}})
        EXPECT_EQ(bold(c.row, c.column), c.bold) << c.row << "/" << c.column;
}

// An entry that is taken for equal has to leave four things alone: the return value is false, the
// flag stays clear, no signal comes and the stored number is kept.
TEST(ImproveGridModels, AValueEqualWithinTheToleranceChangesNothing)
{
    struct Case
    {
        float stored;
        float entered;
        bool changes;
    };
    // The tolerance is relative. A difference of 0.000001 is ignored next to 1 but is a change
    // next to 0.
    const std::vector<Case> cases = {
        {0.0f, 0.0f, false}, {1.0f, 1.000001f, false}, {-2.5f, -2.500002f, false},
        {1.0f, 1.0001f, true}, {0.0f, 0.000001f, true}, {0.25f, -0.25f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.stored) + " -> " + std::to_string(c.entered));
        CGridModel grid;
        grid.setDelta(3, 4, c.stored, 0.0f);
        // setDelta may have set the flag, and the spies below have to start from an unmodified
        // model to count this one entry.
        grid.model.setDataModified(false);
        QSignalSpy flag(&grid.model, &Model::dataModifiedChanged);
        QSignalSpy changed(&grid.model, &QAbstractItemModel::dataChanged);
        // Model row 5, column 8 is the dx that setDelta(3, 4, ...) has stored.
        EXPECT_EQ(grid.model.setData(grid.model.index(5, 8), c.entered, Qt::EditRole), c.changes);
        EXPECT_EQ(grid.model.isDataModified(), c.changes);
        EXPECT_EQ(flag.count(), c.changes ? 1 : 0);
        EXPECT_EQ(changed.count(), c.changes ? 1 : 0);
        // EXPECT_FLOAT_EQ allows four units in the last place. 1.000001 is about eight away from
        // 1, so the check does notice if an ignored entry was stored after all.
        EXPECT_FLOAT_EQ(grid.value(3, 8), c.changes ? c.entered : c.stored);
    }
}

TEST(ImproveGridModels, OnlyEditsOfGridCellsAreAccepted)
{
    CGridModel grid;
    QSignalSpy flag(&grid.model, &Model::dataModifiedChanged);
    // Refused in turn: a fixed row, a role other than the edit role, and an invalid index.
    EXPECT_FALSE(grid.model.setData(grid.model.index(1, 0), 5.0, Qt::EditRole));
    EXPECT_FALSE(grid.model.setData(grid.model.index(2, 0), 5.0, Qt::DisplayRole));
    EXPECT_FALSE(grid.model.setData(QModelIndex(), 5.0, Qt::EditRole));
    EXPECT_EQ(flag.count(), 0);
    EXPECT_TRUE(grid.model.setData(grid.model.index(58, 113), 5.0, Qt::EditRole));
    EXPECT_TRUE(grid.model.setData(grid.model.index(58, 112), 6.0, Qt::EditRole));
    // Two edits give one signal, because dataModifiedChanged reports a change of the flag and the
    // second edit finds it already set.
    EXPECT_EQ(flag.count(), 1);
    // Model row 58 is the last grid row, and columns 112 and 113 are its last point, so both edits
    // land in the last list entry.
    EXPECT_FLOAT_EQ(grid.model.grid().deltas().last().dx, 6.0f);
    EXPECT_FLOAT_EQ(grid.model.grid().deltas().last().dy, 5.0f);
}

TEST(ImproveGridModels, ANewDimensionZeroesTheGridAndAnInvalidOneIsRefused)
{
    CGridModel grid;
    auto* gridData = qobject_cast<IScanfieldCorrectionGridData*>(&grid.model);
    ASSERT_NE(gridData, nullptr);
    grid.setDelta(0, 0, 1.0f, 2.0f);
    QSignalSpy reset(&grid.model, &QAbstractItemModel::modelReset);
    QSignalSpy flag(&grid.model, &Model::dataModifiedChanged);

    // 57 is the current dimension, so nothing is reset and the value entered above survives.
    gridData->setDimension(57);
    EXPECT_EQ(reset.count(), 0);
    EXPECT_FLOAT_EQ(grid.value(0, 0), 1.0f);

    // A new size moves the captions and leaves the deltas and the shape of the table alone, hence
    // no reset.
    gridData->setGridSize(200.0f);
    EXPECT_EQ(reset.count(), 0);
    EXPECT_EQ(grid.model.headerData(2, Qt::Vertical).toString(), "Y = 100.000 mm");
    EXPECT_FLOAT_EQ(grid.value(0, 0), 1.0f);

    gridData->setDimension(5);
    EXPECT_EQ(reset.count(), 1);
    // setDelta had set the flag, and the single signal is its return to false: a freshly zeroed
    // grid counts as unmodified.
    EXPECT_EQ(flag.count(), 1);
    EXPECT_FALSE(grid.model.isDataModified());
    EXPECT_EQ(grid.model.rowCount(), 7);
    EXPECT_EQ(grid.model.columnCount(), 10);
    EXPECT_FLOAT_EQ(grid.value(0, 0), 0.0f);
    EXPECT_EQ(grid.model.headerData(2, Qt::Vertical).toString(), "Y = 100.000 mm");
    // The size of 200 mm has outlived the new dimension. With five points the spacing is 200 / 4 =
    // 50 mm, so the second row lies at 100 - 50.
    EXPECT_EQ(grid.model.headerData(3, Qt::Vertical).toString(), "Y = 50.000 mm");

    // A refused value leaves the dimension at 5; it is not clamped to the nearest permitted one.
    for (int refused : {1, 0, -3, 1002, 100000000}) {
        gridData->setDimension(refused);
        EXPECT_EQ(gridData->getDimension(), 5) << refused;
    }

    // The header keeps a dimension and a size of its own, so both have to be set on it separately
    // from the table.
    CImproveMeasureHeaderModel header;
    header.setFixedRows(2);
    QSignalSpy headerReset(&header, &QAbstractItemModel::modelReset);
    qobject_cast<IScanfieldCorrectionGridData*>(&header)->setDimension(3);
    qobject_cast<IScanfieldCorrectionGridData*>(&header)->setGridSize(10.0f);
    // The one reset comes from the dimension; the size adds none here either.
    EXPECT_EQ(headerReset.count(), 1);
    EXPECT_EQ(header.columnCount(), 6);
    EXPECT_EQ(header.data(header.index(0, 5)).toString(), "X = 5.000 mm");
}

// ---- the Zed file

TEST(ImproveGridZedFile, TheFileForTwoPointsPerAxisIsExactAndReadsBack)
{
    TestSupport::TemporaryFolder folder;
    CGridModel grid;
    // Has to come before the deltas, since a new dimension zeroes the grid.
    qobject_cast<IScanfieldCorrectionGridData*>(&grid.model)->setDimension(2);
    // Storage row 0 is the top grid row.
    grid.setDelta(0, 0, 1.5e-05f, -0.0125f);
    grid.setDelta(0, 1, 111.685f, 0.0f);
    grid.setDelta(1, 0, 2.0f, -3.25f);
    grid.setDelta(1, 1, -0.5f, 1000000.0f);
    const QString file = path(folder, "grid.zed");
    ASSERT_TRUE(grid.model.saveDataToZedFile(file));
    // The file starts with indexy 0, the bottom row, so storage row 1 is written before storage
    // row 0. Numbers have at most six significant digits, which turns 1000000 into 1e+06. The
    // blank before most line breaks is part of the expected bytes.
    EXPECT_EQ(read(file).toStdString(),
              "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?> \n"
              "<EXTRAPOLATIONDATA dimension=\"2\" gridsize=\"100\"> \n"
              "\t<DELTA indexx=\"0\" indexy=\"0\" valuex=\"2\" valuey=\"-3.25\"/> \n"
              "\t<DELTA indexx=\"1\" indexy=\"0\" valuex=\"-0.5\" valuey=\"1e+06\"/> \n"
              "\t<DELTA indexx=\"0\" indexy=\"1\" valuex=\"1.5e-05\" valuey=\"-0.0125\"/> \n"
              "\t<DELTA indexx=\"1\" indexy=\"1\" valuex=\"111.685\" valuey=\"0\"/> \n"
              "</EXTRAPOLATIONDATA>\n");

    // An independent parser accepts it and finds every point.
    EXPECT_EQ(runTool(QStringLiteral("xmllint"), {QStringLiteral("--noout"), file}), QString());
    EXPECT_EQ(runTool(QStringLiteral("xmllint"), {QStringLiteral("--xpath"),
                                                  QStringLiteral("count(/EXTRAPOLATIONDATA/DELTA)"), file}),
              "4");

    // Starts with the default 57 points, so the dimension of 2 checked below can only come from
    // the file.
    CGridModel loaded;
    QAbstractItemModelTester tester(&loaded.model, QAbstractItemModelTester::FailureReportingMode::Warning);
    ASSERT_TRUE(loaded.model.loadDataFromZedFile(file));
    // Loaded data counts as modified, unlike a grid that was zeroed by a new dimension.
    EXPECT_TRUE(loaded.model.isDataModified());
    EXPECT_EQ(loaded.model.getDimension(), 2);
    EXPECT_FLOAT_EQ(loaded.model.getGridSize(), 100.0f);
    EXPECT_EQ(loaded.cells(), grid.cells());
}

TEST(ImproveGridZedFile, ALargeGridRoundTripsThroughAnIndependentParser)
{
    TestSupport::TemporaryFolder folder;
    CGridModel grid;
    auto* gridData = qobject_cast<IScanfieldCorrectionGridData*>(&grid.model);
    gridData->setDimension(57);
    gridData->setGridSize(111.685f);
    // Seven and 57 have no common factor, so (row * 7) % 57 hits each column exactly once. Every
    // row and column then has one filled point, and a swapped or shifted index would show in the
    // comparison.
    for (int row = 0; row < 57; ++row)
        grid.setDelta(row, (row * 7) % 57, 0.001f * float(row + 1), -0.0001f * float(row));
    const QString file = path(folder, "large.zed");
    ASSERT_TRUE(grid.model.saveDataToZedFile(file));
    // All 57 * 57 = 3249 points are written, including the many that are zero.
    EXPECT_EQ(runTool(QStringLiteral("xmllint"), {QStringLiteral("--xpath"),
                                                  QStringLiteral("count(/EXTRAPOLATIONDATA/DELTA)"), file}),
              QString::number(57 * 57));
    // The point in the top grid row of column 0 is indexy 56.
    EXPECT_EQ(runTool(QStringLiteral("xmllint"),
                      {QStringLiteral("--xpath"),
                       QStringLiteral("string(/EXTRAPOLATIONDATA/DELTA[@indexx=0 and @indexy=56]/@valuex)"), file}),
              "0.001");
    CGridModel loaded;
    ASSERT_TRUE(loaded.model.loadDataFromZedFile(file));
    // 111.685 has six significant digits, as many as the file keeps.
    EXPECT_FLOAT_EQ(loaded.model.getGridSize(), 111.685f);
    EXPECT_EQ(loaded.cells(), grid.cells());
}

TEST(ImproveGridZedFile, ReadingFollowsTheElementsUpToTheFirstOtherNode)
{
    struct Case
    {
        const char* name;
        QByteArray text;
        // Dimension and size are expected to come from the attributes of the root element, or from
        // the reader's defaults where they are missing.
        int dimension;
        float gridSize;
        // dx of the points (indexx, indexy) = (0, 0), (1, 0), (0, 1), (1, 1) or
        // of the first four list entries for other dimensions.
        std::vector<float> dx;
    };
    const QByteArray head = "<?xml version=\"1.0\"?>\n<EXTRAPOLATIONDATA dimension=\"2\" gridsize=\"10\">";
    // valuey is fixed at 0, because the test compares dx alone.
    auto delta = [](int x, int y, float dx) {
        return QByteArray("<DELTA indexx=\"") + QByteArray::number(x) + "\" indexy=\"" + QByteArray::number(y)
               + "\" valuex=\"" + QByteArray::number(double(dx)) + "\" valuey=\"0\"/>";
    };
    const QByteArray tail = "</EXTRAPOLATIONDATA>";
    // Two outcomes have to be kept apart. A comment, a foreign element or text ends the reading,
    // and later points stay 0. An incomplete DELTA or an index outside 0 to 1 is passed over, and
    // the points after it still count. In the case without attributes, indexy 52 is the top row of
    // 53, so its value lands in list entry 0.
    const std::vector<Case> cases = {
        {"line breaks and tabs", head + "\n\t" + delta(0, 0, 1) + "\n\n\t\t" + delta(1, 1, 4) + "\r\n" + tail, 2, 10,
         {1, 0, 0, 4}},
        {"a comment ends the walk", head + delta(0, 0, 1) + "<!-- measured twice -->" + delta(1, 1, 4) + tail, 2, 10,
         {1, 0, 0, 0}},
        {"another element ends the walk", head + delta(1, 0, 2) + "<NOTE/>" + delta(0, 1, 3) + tail, 2, 10,
         {0, 2, 0, 0}},
        {"text ends the walk", head + delta(1, 0, 2) + "x" + delta(0, 1, 3) + tail, 2, 10, {0, 2, 0, 0}},
        {"a point without a value is skipped",
         head + "<DELTA indexx=\"0\" indexy=\"0\" valuex=\"5\"/>" + delta(0, 1, 3) + tail, 2, 10, {0, 0, 3, 0}},
        {"points outside the grid are ignored",
         head + delta(2, 0, 7) + delta(0, -1, 7) + delta(0, 2, 7) + delta(1, 1, 4) + tail, 2, 10, {0, 0, 0, 4}},
        {"no attributes: 53 points of 200 mm", "<EXTRAPOLATIONDATA>" + delta(0, 52, 6) + tail, 53, 200,
         {6, 0, 0, 0}},
        {"a grid size that is no number", "<EXTRAPOLATIONDATA dimension=\"3\" gridsize=\"wide\"/>", 3, 0,
         {0, 0, 0, 0}},
    };
    TestSupport::TemporaryFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = path(folder, "case.zed");
        ASSERT_TRUE(write(file, c.text));
        RecordedReports reports;
        CGridModel grid;
        ASSERT_TRUE(grid.model.loadDataFromZedFile(file));
        // Points that are passed over, and a walk that ends early, are not reported as errors.
        EXPECT_TRUE(reports.reports.empty());
        EXPECT_EQ(grid.model.getDimension(), c.dimension);
        EXPECT_FLOAT_EQ(grid.model.getGridSize(), c.gridSize);
        EXPECT_EQ(grid.model.rowCount(), c.dimension + 2);
        const CImproveGrid& data = grid.model.grid();
        ASSERT_EQ(data.deltas().size(), c.dimension * c.dimension);
        if (c.dimension == 2) {
            // Pairs of indexx and indexy in the order in which the dx lists of the cases are
            // written. listIndex() turns them into list positions, so the test need not know that
            // the top row is stored first.
            const int points[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
            for (int i = 0; i < 4; ++i)
                EXPECT_FLOAT_EQ(data.deltas().at(data.listIndex(points[i][0], points[i][1])).dx, c.dx[size_t(i)]) << i;
        } else {
            for (int i = 0; i < 4; ++i)
                EXPECT_FLOAT_EQ(data.deltas().at(i).dx, c.dx[size_t(i)]) << i;
        }
    }
}

// All refusals look the same from outside: the result is false, the grid and its dimension stay,
// no reset is signalled and one report names the file.
TEST(ImproveGridZedFile, AFileThatIsNotReadKeepsTheGridAndIsReported)
{
    struct Case
    {
        const char* name;
        const char* text; // nullptr: no file
        qint64 size = 0;  // beyond the text: a sparse file of that size
    };
    // 4294967298 is 2^32 + 2; cut to 32 bits it would pass for a valid dimension of 2. The last
    // case is one byte larger than the bound.
    const std::vector<Case> cases = {
        {"missing", nullptr},
        {"not XML", "dimension=2\ngridsize=10\n"},
        {"unclosed", "<EXTRAPOLATIONDATA dimension=\"2\"><DELTA indexx=\"0\" indexy=\"0\" valuex=\"1\" valuey=\"1\"/>"},
        {"other root", "<CORRECTION dimension=\"2\" gridsize=\"10\"/>"},
        {"dimension 1", "<EXTRAPOLATIONDATA dimension=\"1\" gridsize=\"10\"/>"},
        {"dimension no number", "<EXTRAPOLATIONDATA dimension=\"many\" gridsize=\"10\"/>"},
        {"dimension too large", "<EXTRAPOLATIONDATA dimension=\"1002\" gridsize=\"10\"/>"},
        {"dimension overflow", "<EXTRAPOLATIONDATA dimension=\"4294967298\" gridsize=\"10\"/>"},
        {"beyond the bound", "<EXTRAPOLATIONDATA dimension=\"2\" gridsize=\"10\"/>", CImproveGrid::MaxFileBytes + 1},
    };
    TestSupport::TemporaryFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = path(folder, c.name);
        if (c.text) {
            ASSERT_TRUE(write(file, c.text));
        }
        if (c.size) {
            // Grows the file after its text was written, so it begins with proper XML and is still
            // too large.
            ASSERT_TRUE(QFile(file).resize(c.size));
        }
        CGridModel grid;
        // A value other than zero, so that a kept grid can be told from one that was zeroed.
        grid.setDelta(10, 3, 0.75f, -0.5f);
        const QStringList before = grid.cells();
        grid.model.setDataModified(false);
        QSignalSpy reset(&grid.model, &QAbstractItemModel::modelReset);
        RecordedReports reports;
        EXPECT_FALSE(grid.model.loadDataFromZedFile(file));
        EXPECT_EQ(grid.model.getDimension(), 57);
        EXPECT_EQ(grid.cells(), before);
        // The refusal has to come before the model starts a reset; views would otherwise lose
        // their selection over a file that was not loaded.
        EXPECT_EQ(reset.count(), 0);
        ASSERT_EQ(reports.reports.size(), 1u);
        const RecordedReport& report = reports.reports.front();
        EXPECT_EQ(report.identifier, "VT_OperationFailed");
        EXPECT_EQ(report.place, "CImproveMeasureTableModel::loadDataFromZedFile()");
        EXPECT_EQ(report.parameter("OPERATION"), "loadDataFromZedFile");
        EXPECT_TRUE(report.parameter("CAUSE").contains(file)) << report.parameter("CAUSE").toStdString();
        if (c.size) {
            // The cause has to give the actual size and the bound, which shows that the size
            // stopped the load and not the content.
            EXPECT_TRUE(report.parameter("CAUSE").contains(QString::number(c.size))
                        && report.parameter("CAUSE").contains(QString::number(CImproveGrid::MaxFileBytes)))
                << report.parameter("CAUSE").toStdString();
        }
    }
}

TEST(ImproveGridFiles, AFileThatCannotBeWrittenIsReportedAndTheOldOneKept)
{
    TestSupport::TemporaryFolder folder;
    const QString missingFolder = path(folder, "missing/grid.out");
    const QString aFolder = QString::fromStdString(folder.path());
    // Two targets that cannot be opened as files: one whose parent folder does not exist, and one
    // that is itself a folder.
    for (const QString& file : {missingFolder, aFolder}) {
        for (const char* method : {"saveDataToZedFile", "exportDataToCsvFile"}) {
            SCOPED_TRACE(file.toStdString() + " " + method);
            CGridModel grid;
            RecordedReports reports;
            const bool written = QLatin1String(method) == QLatin1String("saveDataToZedFile")
                                     ? grid.model.saveDataToZedFile(file)
                                     : grid.model.exportDataToCsvFile(file, false);
            EXPECT_FALSE(written);
            ASSERT_EQ(reports.reports.size(), 1u);
            // Each method reports under its own name, so a shared writing routine has to be told
            // who called it.
            EXPECT_EQ(reports.reports.front().place, QStringLiteral("CImproveMeasureTableModel::%1()").arg(method));
            EXPECT_TRUE(reports.reports.front().parameter("CAUSE").contains(file));
        }
    }
    // A failed save must not replace the folder with a file.
    EXPECT_TRUE(QFileInfo(aFolder).isDir());
}

// ---- the grid CSV file

TEST(ImproveGridCsvFile, ExportAndImportRoundTripOrMirrorByTheirOrders)
{
    TestSupport::TemporaryFolder folder;
    CGridModel grid;
    qobject_cast<IScanfieldCorrectionGridData*>(&grid.model)->setDimension(3);
    qobject_cast<IScanfieldCorrectionGridData*>(&grid.model)->setGridSize(111.685f);
    // The values differ in every row: dx is the row plus an eighth per point, so row 2, point 1
    // has 2.125. A row in the wrong place is therefore noticed.
    for (int row = 0; row < 3; ++row)
        for (int point = 0; point < 3; ++point)
            grid.setDelta(row, point, float(row) + 0.125f * float(point), -0.0125f * float(row + point));
    const QString descending = path(folder, "descending.csv");
    const QString ascending = path(folder, "ascending.csv");
    // With false the top storage row is written first, with true the bottom one.
    ASSERT_TRUE(grid.model.exportDataToCsvFile(descending, false));
    ASSERT_TRUE(grid.model.exportDataToCsvFile(ascending, true));
    EXPECT_EQ(read(descending).toStdString(), "dimension=3\ngridsize=111.685\n"
                                              "0;0;0.125;-0.0125;0.25;-0.025\n"
                                              "1;-0.0125;1.125;-0.025;1.25;-0.0375\n"
                                              "2;-0.025;2.125;-0.0375;2.25;-0.05\n");

    struct Case
    {
        const QString* file;
        bool reverse;
        bool mirrored;
    };
    // Reading in the order of writing restores the grid, and reading in the other order turns it
    // upside down. The flag is not stored in the file, so the caller has to know it.
    for (const Case& c : std::vector<Case>{{&descending, false, false},
                                           {&ascending, true, false},
                                           {&descending, true, true},
                                           {&ascending, false, true}}) {
        SCOPED_TRACE(c.file->toStdString() + (c.reverse ? " reverse" : ""));
        CGridModel loaded;
        ASSERT_TRUE(loaded.model.importDataFromCsvFile(*c.file, c.reverse));
        EXPECT_EQ(loaded.model.getDimension(), 3);
        EXPECT_FLOAT_EQ(loaded.model.getGridSize(), 111.685f);
        // Mirrored, grid row 0 is compared with row 2, and row 1 with itself. The columns and the
        // signs of the deltas stay as they were.
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 6; ++column)
                EXPECT_FLOAT_EQ(loaded.value(row, column), grid.value(c.mirrored ? 2 - row : row, column));
    }

    // Debian's csv module sees 2·N fields in every data line.
    const QString script = QStringLiteral(
        "import csv, sys\n"
        "rows = list(csv.reader(open(sys.argv[1], newline=''), delimiter=';'))\n"
        "print(' '.join(str(len(r)) for r in rows[2:]))\n");
    // Three points give six fields per line. The script leaves out the first two rows, which are
    // the header lines.
    EXPECT_EQ(runTool(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), script, descending}).trimmed(),
              "6 6 6");
}

// A data line counts when it has exactly 2 * N fields, here four. Other lines are skipped without
// using up a grid row, and rows that the file does not fill stay 0.
TEST(ImproveGridCsvFile, DataLinesAreSplitAtSemicolonsAndCountedWhenComplete)
{
    struct Case
    {
        const char* name;
        QByteArray text;
        std::vector<float> values; // the first row's dx, dy, dx, dy, then the second row's
    };
    // Since a comma is a decimal sign, "1,2,3,4" is a single field and the line is skipped. ";;;"
    // has four empty fields and so is a complete row of zeros. The header lines may come in either
    // order and with blanks, but data counts only after both: the line before them is dropped and
    // "5;6;7;8" becomes the first row.
    const std::vector<Case> cases = {
        {"decimal commas", "dimension=2\ngridsize=10\n0,5;1,25;,5;-2\n3;4;5;6\n", {0.5f, 1.25f, 0.5f, -2, 3, 4, 5, 6}},
        {"commas only", "dimension=2\ngridsize=10\n1,2,3,4\n5,6,7,8\n", {0, 0, 0, 0, 0, 0, 0, 0}},
        {"short and long lines are skipped", "dimension=2\ngridsize=10\n1;2;3\n1;2;3;4;5\n7;8;9;10\n",
         {7, 8, 9, 10, 0, 0, 0, 0}},
        {"lines beyond the grid are ignored", "dimension=2\ngridsize=10\n1;2;3;4\n5;6;7;8\n9;9;9;9\n",
         {1, 2, 3, 4, 5, 6, 7, 8}},
        {"blanks, empty lines and CR LF", "\r\n  gridsize = 10  \r\ndimension= 2\r\n\r\n 1;2;3;4 \r\n;;;\r\n",
         {1, 2, 3, 4, 0, 0, 0, 0}},
        {"values that are no numbers", "dimension=2\ngridsize=10\nx;2;;4\n", {0, 2, 0, 4, 0, 0, 0, 0}},
        {"data before the header is ignored", "1;2;3;4\ndimension=2\ngridsize=10\n5;6;7;8\n",
         {5, 6, 7, 8, 0, 0, 0, 0}},
    };
    TestSupport::TemporaryFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = path(folder, "case.csv");
        ASSERT_TRUE(write(file, c.text));
        RecordedReports reports;
        CGridModel grid;
        ASSERT_TRUE(grid.model.importDataFromCsvFile(file, false));
        // Skipped lines and fields that are no numbers, which read as 0, lead to no report.
        EXPECT_TRUE(reports.reports.empty());
        EXPECT_EQ(grid.model.getDimension(), 2);
        EXPECT_FLOAT_EQ(grid.model.getGridSize(), 10.0f);
        // Four values make a grid row, so i = 5 is row 1, column 1, the dy of its first point.
        for (int i = 0; i < 8; ++i)
            EXPECT_FLOAT_EQ(grid.value(i / 4, i % 4), c.values[size_t(i)]) << i;
    }
}

TEST(ImproveGridCsvFile, AFileWithoutItsHeaderIsReportedAndKeepsTheGrid)
{
    // Both remedies are compared in full, so the texts here and in the model have to change
    // together.
    const QString dimensionRemedy = "Edit the file and add a line of the form \"dimension=n\", where n has to be the "
                                    "dimension of the grid.";
    const QString sizeRemedy = "Edit the file and add a line of the form \"gridsize=111.685\", where the float "
                               "number has to be the real size of the grid in mm.";
    struct Case
    {
        const char* name;
        const char* text; // nullptr: no file
        QString cause;    // empty: one that names the file
        QString remedy;
    };
    // The dimension is looked for first: the empty file lacks both lines, yet the report speaks of
    // the dimension. The keys are case-sensitive, so "Dimension=2" counts as missing. A line that
    // is present but has an unusable value gets a cause that names the file instead.
    const std::vector<Case> cases = {
        {"empty", "", "The dimension could not be read from the file.", dimensionRemedy},
        {"only the grid size", "gridsize=10\n1;2;3;4\n", "The dimension could not be read from the file.",
         dimensionRemedy},
        {"upper case", "Dimension=2\ngridsize=10\n", "The dimension could not be read from the file.",
         dimensionRemedy},
        {"no grid size", "dimension=2\n1;2;3;4\n", "The grid size could not be read from the file.", sizeRemedy},
        {"dimension no number", "dimension=two\ngridsize=10\n", QString(), QString()},
        {"dimension too large", "dimension=5000\ngridsize=10\n", QString(), QString()},
        {"missing", nullptr, QString(), QString()},
    };
    TestSupport::TemporaryFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = path(folder, c.name);
        // Tests the pointer and not the length, so the "empty" case does create a file of zero
        // bytes, and "missing" creates none.
        if (c.text) {
            ASSERT_TRUE(write(file, c.text));
        }
        CGridModel grid;
        grid.setDelta(0, 0, 0.5f, 0.25f);
        const QStringList before = grid.cells();
        RecordedReports reports;
        EXPECT_FALSE(grid.model.importDataFromCsvFile(file, false));
        EXPECT_EQ(grid.model.getDimension(), 57);
        EXPECT_EQ(grid.cells(), before);
        // One report per failed import, even for the empty file, where two header lines are
        // missing.
        ASSERT_EQ(reports.reports.size(), 1u);
        const RecordedReport& report = reports.reports.front();
        EXPECT_EQ(report.identifier, "VT_OperationFailed");
        EXPECT_EQ(report.place, "CImproveMeasureTableModel::importDataFromCsvFile()");
        EXPECT_EQ(report.parameter("OPERATION"), "importDataFromCsvFile");
        // An empty cause in the table stands for a message whose wording is left open; it just has
        // to contain the path.
        if (c.cause.isEmpty()) {
            EXPECT_TRUE(report.parameter("CAUSE").contains(file)) << report.parameter("CAUSE").toStdString();
        } else {
            EXPECT_EQ(report.parameter("CAUSE"), c.cause);
            EXPECT_EQ(report.parameter("REMEDY"), c.remedy);
        }
    }
}

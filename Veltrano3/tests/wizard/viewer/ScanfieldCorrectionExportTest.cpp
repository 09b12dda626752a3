#include "Veltrano3/wizard/viewer/ScanfieldCorrectionExport.h"

#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <vector>

using namespace ScanfieldCorrectionExport;

namespace {

// A record as GetCorrectionGrid fills it: 16-bit words in host order, the high
// word of each value first; value k of sample number s is valueOf(s, k).
struct Grid
{
    static qint32 valueOf(int sample, int k)
    {
        if (sample == 1 && k == 0)
            return std::numeric_limits<qint32>::min();
        return (sample * 100 + k) * (k == 1 ? -70000 : 3);
    }

    Grid(int x, int y, int z, int perSample = 3)
        : words(size_t(x * y * z * perSample) * 2u)
    {
        std::memset(&record, 0, sizeof record);
        record.samplesX = x;
        record.samplesY = y;
        record.samplesZ = z;
        record.valuesPerSample = perSample;
        record.minX = -50.25;
        record.maxX = 50.5;
        record.minY = -30.0;
        record.maxY = 30.0;
        record.minZ = -2.0;
        record.maxZ = 1234567.0;
        for (int s = 0; s < x * y * z; ++s)
            for (int k = 0; k < perSample; ++k) {
                const quint32 value = quint32(valueOf(s, k));
                words[size_t(s * perSample + k) * 2] = quint16(value >> 16);
                words[size_t(s * perSample + k) * 2 + 1] = quint16(value & 0xFFFFu);
            }
        record.data = words.data();
        record.dataSize = int32_t(words.size() * 2);
    }

    std::vector<quint16> words;
    TLV_CORRECTIONGRID record;
};

CsvHeader header(const QString& kind)
{
    return {QStringLiteral("Lens F160"), kind, QStringLiteral("Galvo 2"), QDate(2026, 3, 4)};
}

// The rows as Python's csv module reads them with ";" as delimiter, one
// row per line, fields joined by "|".
QStringList pythonRows(const QString& text)
{
    QProcess python;
    const QString interpreter = QFile::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3";
    python.start(interpreter,
                 {"-c", "import csv,sys\nfor r in csv.reader(sys.stdin, delimiter=';'): print('|'.join(r))"});
    if (!python.waitForStarted(60000)) {
        ADD_FAILURE() << "python3 did not start";
        return {};
    }
    python.write(text.toUtf8());
    python.closeWriteChannel();
    if (!python.waitForFinished(60000) || python.exitCode() != 0)
        ADD_FAILURE() << python.readAllStandardError().toStdString();
    return QString::fromUtf8(python.readAllStandardOutput()).split('\n');
}

TEST(ScanfieldCorrectionCsvTest, FlatCorrectionReadsBackWithEveryStoredValue)
{
    Grid grid(3, 2, 1);
    const QString text = csvHeader(header("2D flat correction"), grid.record) +
                         csvTables("2D flat correction", grid.record);
    const QStringList rows = pythonRows(text);
    QStringList expected = {"NameOfDistortion=Lens F160", "ExportDate=2026-03-04",
                            "KindOfDistortion=2D flat correction", "ScanfieldSize=100.75mm",
                            "NumberOfSamplingPoints=3x2", ""};
    for (int k = 0; k < 3; ++k) {
        expected << QStringLiteral("A%1:").arg(QChar("XYZ"[k]));
        for (int y = 0; y < 2; ++y) {
            QStringList fields;
            for (int x = 0; x < 3; ++x)
                fields << QString::number(Grid::valueOf(y * 3 + x, k));
            // Every line ends with "; ": a last field of one blank.
            expected << fields.join("| ") + "| ";
        }
        expected << "";
    }
    expected << ""; // after the final newline
    EXPECT_EQ(expected, rows);
    EXPECT_TRUE(text.contains("\n0; -2147483648; 600; \n")) << text.toStdString();
}

TEST(ScanfieldCorrectionCsvTest, KindDecidesHeaderPlaneLinesAndThirdTable)
{
    struct Case
    {
        const char* kind;
        int headerLines;
        bool planeLines;
        bool thirdTable;
    };
    for (const Case& c : {Case{"3D correction", 13, true, true}, Case{"3D measured grid", 13, true, false},
                          Case{"2D measured grid", 5, false, false}, Case{"Correction 3D", 13, false, false}}) {
        SCOPED_TRACE(c.kind);
        Grid grid(2, 2, 2);
        const QStringList head = csvHeader(header(c.kind), grid.record).split('\n');
        ASSERT_EQ(c.headerLines + 2, head.size());
        EXPECT_EQ("", head.at(c.headerLines));
        if (c.headerLines == 13) {
            EXPECT_EQ("ScanheadType=Galvo 2", head.at(3));
            EXPECT_EQ("MinimumX_mm=-50.25", head.at(4));
            EXPECT_EQ("MaximumZ_mm=1.23457e+06", head.at(9));
            EXPECT_EQ("SamplesZ=2", head.at(12));
        }
        const QString tables = csvTables(c.kind, grid.record);
        EXPECT_EQ(c.planeLines, tables.startsWith("Plane 1:\nAX:\n"));
        EXPECT_EQ(c.planeLines, tables.contains("\n\nPlane 2:\nAX:\n"));
        EXPECT_EQ(c.thirdTable ? 2 : 0, tables.count("AZ:\n"));
        EXPECT_EQ(2, tables.count("AY:\n"));
    }
}

TEST(ScanfieldCorrectionCsvTest, ControllerTextsCannotAddLines)
{
    Grid grid(1, 1, 1);
    CsvHeader h = header("2D\r\nSamplesX=9");
    h.name = "a\nNumberOfSamplingPoints=99x99";
    const QStringList lines = csvHeader(h, grid.record).split('\n');
    EXPECT_EQ("NameOfDistortion=a NumberOfSamplingPoints=99x99", lines.at(0));
    EXPECT_EQ("KindOfDistortion=2D  SamplesX=9", lines.at(2));
    EXPECT_EQ(7, lines.size());
}

TEST(ScanfieldCorrectionCsvTest, BlockShorterThanTheCountsWritesNoTable)
{
    for (int perSample : {2, 3}) {
        Grid grid(3, 2, 1, perSample);
        if (perSample == 3)
            grid.record.dataSize -= 2;
        EXPECT_TRUE(csvTables("2D correction", grid.record).isEmpty()) << perSample;
    }
}

TEST(ScanfieldCorrectionDstTest, RenderingsAreJoinedFromTheirQuotedNames)
{
    const QList<QPair<QString, QString>> renderings = {
        {"tbl", "<Children>\n<Var Name=\"tbl\" Value=\"1;2\"/>\n"},
        {"mode", "<Tree>\n<Var Name=\"mode\" Value=\"Distortion\"/>\n"},
        {"dst_name", "<Tree>\n<Var Name=\"dst_name\" Value=\"\"/>\n"},
        {"config", "\"config\" Value=\"2D\"/>\n"},
        {"lh_scale", "<Tree>\n<Var Name=\"lh_scale\" Value=\"Distortion\"/>\n"},
    };
    EXPECT_EQ(QString("<Tree>\n<Var Name=\"mode\" Value=\"Correction 65x65\"/>\n"
                      "\"config\" Value=\"2D\"/>\n"
                      "\"dst_name\" Value=\"lens.dst\"/>\n"
                      "\"lh_scale\" Value=\"Distortion\"/>\n"
                      "\"tbl\" Value=\"1;2\"/>\n"),
              dstText(renderings, "lens.dst"));
    // A name of its own stays; a mode other than "Distortion" is kept.
    EXPECT_EQ(QString("<Var Name=\"mode\" Value=\"Other\"/>\"dst_name\" Value=\"mine.dst\""),
              dstText({{"mode", "<Var Name=\"mode\" Value=\"Other\"/>"},
                       {"dst_name", "<Var Name=\"dst_name\" Value=\"mine.dst\""}},
                      "lens.dst"));
}

TEST(ScanfieldCorrectionDstTest, FileNamesThatWouldBreakTheValueAreRefused)
{
    for (const char* name : {"lens.dst", "Linse ä 2.dst", "a'b.dst"})
        EXPECT_TRUE(isAcceptableDstFileName(QString::fromUtf8(name))) << name;
    for (const char* name : {"a\"b.dst", "a\nb.dst", "a\rb.dst", "a\tb.dst"})
        EXPECT_FALSE(isAcceptableDstFileName(QString::fromUtf8(name))) << name;
    EXPECT_FALSE(isAcceptableDstFileName(QString("a") + QChar(0x2028) + "b.dst"));
}

TEST(ScanfieldCorrectionExportNameTest, ProposedNameKeepsOnlyHarmlessCharacters)
{
    struct Case
    {
        const char* dstName;
        const char* proposed;
    };
    for (const Case& c : {Case{"lens_F160.dstx", "lens_F160.csv"}, Case{"C:\\dist\\head 1.dst", "head 1.csv"},
                          Case{"../../etc/passwd", "passwd.csv"}, Case{"a<b>|c*.dst", "abc.csv"},
                          Case{"..", ""}, Case{"", ""}, Case{"v1.2.old.dst", "v1.2.old.csv"}}) {
        EXPECT_EQ(QString(c.proposed), proposedFileName(QString::fromUtf8(c.dstName), "csv")) << c.dstName;
    }
}

} // namespace

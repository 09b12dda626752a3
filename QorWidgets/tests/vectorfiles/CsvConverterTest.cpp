/*
 * Checks the conversion between semicolon-separated rows and command words in both directions. The
 * reading tests write text to a temporary folder, run CPylFromCsv and compare the appended bytes,
 * turned back into words, with words built by the helpers below. The writing tests hand words to
 * CPylToCsv as host and as controller bytes and expect the same text from both. One test writes a
 * file and reads it back with Python's csv module and with the reader, and the failure tests check
 * that existing data is kept.
 */
#include "QorWidgets/vectorfiles/PylFromCsv.h"
#include "QorWidgets/vectorfiles/PylToCsv.h"

#include "RawLinesTestWords.h"

#include <TestSupport/TemporaryFolder.h>

#include <QFile>
#include <QLocale>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace RawLinesTestWords;

namespace {

// The three-coordinate form, which is the one the reader produces. A row without z gives z = 0.
Words point(unsigned short command, float x, float y, float z)
{
    Words words;
    appendCommand(words, command, {x, y, z});
    return words;
}

// The two-coordinate form serves as writer input; the writer fills the z column with 0,000.
Words point2D(unsigned short command, float x, float y)
{
    Words words;
    appendCommand(words, command, {x, y});
    return words;
}

const Words pen2{0x240A, 2};
const Words pen0{0x240A, 0};

} // namespace

TEST(CsvConverterTest, ReadsRowsIntoThreeDimensionalWords)
{
    // A pen word is written when the pen changes. The pens 33 and -1 give no word, yet the next
    // row with pen 1 states it again; an empty pen field gives pen 0. Rows with a lower-case or
    // indented letter, an unknown letter or too few fields are skipped. Decimals may use comma or
    // point, and "nan", "inf" and "abc" are read as 0.
    const struct
    {
        const char* text;
        Words words;
    } cases[] = {
        {"M;1;2\n", point(0x7426, 1, 2, 0)},
        {"M;0;0;0;1\nL;10;0;0;1\nL;20;0;0;2\n",
         join({pen1, point(0x7426, 0, 0, 0), point(0x7427, 10, 0, 0), pen2, point(0x7427, 20, 0, 0)})},
        {"M;0;0;0;1\nL;1;0;0;33\nL;2;0;0;1\n",
         join({pen1, point(0x7426, 0, 0, 0), point(0x7427, 1, 0, 0), pen1, point(0x7427, 2, 0, 0)})},
        {"M;0;0;0;1\nL;1;0;0;-1\nL;2;0;0;1\n",
         join({pen1, point(0x7426, 0, 0, 0), point(0x7427, 1, 0, 0), pen1, point(0x7427, 2, 0, 0)})},
        {"D;1;2;3;\n", join({pen0, point(0x742A, 1, 2, 3)})},
        {"m;1;1;1\n M;1;1;1\nM;1\n\nX;1;1;1\nD;1,5;.5\n", point(0x742A, 1.5f, 0.5f, 0)},
        {"L;nan;inf;-inf\r\nM;abc;1e2;\r\n", join({point(0x7427, 0, 0, 0), point(0x7426, 0, 100, 0)})},
        {"x;y;z\n", {}},
        {"", {}},
    };
    TestSupport::TemporaryFolder folder;
    const QString fileName = QString::fromStdString(folder.file("part.csv"));
    for (const auto& c : cases) {
        ASSERT_TRUE(TestSupport::writeFile(fileName.toStdString(), c.text));
        CPylFromCsv reader(1234, nullptr);
        // These bytes are the words 0x240A and 1, low byte first, and must still lead the result.
        QByteArray data = QByteArray::fromHex("0a240100"); // words are appended
        EXPECT_TRUE(reader.convert(fileName, data)) << c.text;
        EXPECT_EQ(wordsOf(data), join({{0x240A, 1}, c.words})) << c.text;
        ASSERT_FALSE(reader.getMessages().isEmpty());
        EXPECT_EQ(reader.getMessages().first(), QStringLiteral("   part.csv:"));
    }
}

TEST(CsvConverterTest, ReaderReportsMissingAndUnreadableFiles)
{
    TestSupport::TemporaryFolder folder;
    CPylFromCsv reader(1234, nullptr);
    QByteArray data("kept");
    EXPECT_FALSE(reader.convert(QString::fromStdString(folder.file("missing.csv")), data));
    EXPECT_EQ(reader.getMessages(), (QStringList{"   missing.csv:", "   File not found."}));
    EXPECT_EQ(data, QByteArray("kept"));

    const std::string locked = folder.file("locked.csv");
    ASSERT_TRUE(TestSupport::writeFile(locked, "M;1;1;1\n"));
    ::chmod(locked.c_str(), 0);
    // Some accounts, root among them, can read a file of mode 0, and then the open error cannot be
    // provoked.
    if (::access(locked.c_str(), R_OK) == 0)
        GTEST_SKIP() << "running with rights that read any file";
    EXPECT_FALSE(reader.convert(QString::fromStdString(locked), data));
    // The same reader is used again, so this also shows that each conversion starts with an empty
    // message list.
    EXPECT_EQ(reader.getMessages(), (QStringList{"   locked.csv:", "   Error opening file."}));
}

TEST(CsvConverterTest, WritesRowsWithCommaDecimalsInAnyLocale)
{
    const Words path = join({pen1, point2D(0x5416, 0, 0), point2D(0x5417, 10.5f, 0), point2D(0x5417, 10.5f, 2)});
    Words dot;
    appendCommand(dot, 0x541A, {1, 1});
    Words negative;
    appendCommand(negative, 0x7426, {-1.25f, 2, 3});
    // Three decimals are written, so 6.0004 becomes 6,000. Without a pen word before them, the
    // rows have no pen column.
    appendCommand(negative, 0x7427, {4, -5, 6.0004f});
    const struct
    {
        Words words;
        const char* text;
    } cases[] = {
        {path, "M;0,000;0,000;0,000;1\nL;10,500;0,000;0,000;1\nL;10,500;2,000;0,000;1\n"},
        {dot, "D;1,000;1,000;0,000\n"},
        {negative, "M;-1,250;2,000;3,000\nL;4,000;-5,000;6,000\n"},
        {{}, ""},
    };
    // The default locale belongs to the whole process and is put back at the end. The checks in
    // between are non-fatal, so that line is reached even when one fails.
    const QLocale previous;
    for (const char* locale : {"C", "de_DE"}) {
        QLocale::setDefault(QLocale(QString::fromLatin1(locale)));
        for (const auto& c : cases) {
            CPylToCsv hostWriter(1234, nullptr);
            EXPECT_EQ(hostWriter.toCsv(hostBytes(c.words)), QByteArray(c.text)) << locale;
            // The first argument goes with the byte form: 1234 is used with hostBytes(), 4321 with
            // controllerBytes().
            CPylToCsv controllerWriter(4321, nullptr);
            EXPECT_EQ(controllerWriter.toCsv(controllerBytes(c.words)), QByteArray(c.text)) << locale;
            EXPECT_TRUE(controllerWriter.getMessages().isEmpty());
        }
    }
    QLocale::setDefault(previous);
}

TEST(CsvConverterTest, WrittenFileReadsBackByPythonAndByTheReader)
{
    Words words = join({pen1, point2D(0x5416, 0, 0), point2D(0x5417, 10.5f, 0), point2D(0x5417, 10.5f, 2), pen2});
    appendCommand(words, 0x541A, {-3, 4});
    appendCommand(words, 0x742A, {7, 8, 9});
    TestSupport::TemporaryFolder folder;
    const QString fileName = QString::fromStdString(folder.file("out.csv"));
    CPylToCsv writer(4321, nullptr);
    ASSERT_TRUE(writer.convert(controllerBytes(words), fileName));

    const QString script = QStringLiteral(
        "import csv, sys\n"
        "with open(sys.argv[1], newline='') as f:\n"
        "    for row in csv.reader(f, delimiter=';'):\n"
        "        print(len(row), row[0], float(row[1].replace(',', '.')))\n");
    const auto python = runTool(QStringLiteral("/usr/bin/python3"), {"-c", script, fileName});
    ASSERT_TRUE(python.finished && python.exitCode == 0) << python.errors.constData();
    // Five fields per row: letter, x, y, z and pen. The dots have a pen too, since pen 2 was set
    // before them.
    EXPECT_EQ(python.output, QByteArray("5 M 0.0\n5 L 10.5\n5 L 10.5\n5 D -3.0\n5 D 7.0\n"));

    CPylFromCsv reader(1234, nullptr);
    QByteArray back;
    ASSERT_TRUE(reader.convert(fileName, back));
    // Two-coordinate commands come back in the three-coordinate form: 0x541A with (-3, 4) returns
    // as 0x742A with (-3, 4, 0). The words read therefore differ from those written.
    Words dots;
    appendCommand(dots, 0x742A, {-3, 4, 0});
    appendCommand(dots, 0x742A, {7, 8, 9});
    EXPECT_EQ(wordsOf(back),
              join({pen1, point(0x7426, 0, 0, 0), point(0x7427, 10.5f, 0, 0), point(0x7427, 10.5f, 2, 0), pen2, dots}));
}

TEST(CsvConverterTest, FailedWriteKeepsTheOldFile)
{
    TestSupport::TemporaryFolder folder;
    const std::string target = folder.file("old.csv");
    ASSERT_TRUE(TestSupport::writeFile(target, "old content\n"));
    CPylToCsv writer(1234, nullptr);
    EXPECT_FALSE(writer.convert(QByteArray(), QString::fromStdString(folder.file("no/such/folder.csv"))));
    ::chmod(target.c_str(), 0444);
    const bool written = writer.convert(hostBytes(point(0x742A, 1, 1, 1)), QString::fromStdString(target));
    // Root may write despite mode 0444, so a success there says nothing about the failure path.
    if (::geteuid() == 0 && written)
        GTEST_SKIP() << "running with rights that write anywhere";
    EXPECT_FALSE(written);
    EXPECT_EQ(TestSupport::readFile(target), "old content\n");
}

/*
 * Runs small drawings through CRawLinesHelper::importRawlinesFromVectorGraphicsFile and checks the
 * return value, the raw-lines data, the report lines and the format name it hands back. Each case
 * writes its file into a temporary folder, since the import takes a path and picks the reader by
 * the extension. Output arguments are often preset, so that a value left alone can be told from
 * one that was written. Two inputs come from outside tools, python3 with ezdxf and plotutils.
 */
#include "QorWidgets/vectorfiles/RawLinesHelper.h"

#include "vectorfiles/RawLinesTestWords.h"
#include "vectorfiles/iges/IgesTestFiles.h"

#include <TestSupport/TemporaryFolder.h>

#include <QFile>

#include <gtest/gtest.h>

namespace {

// A viewBox of 100 units over 100 mm makes one unit one millimetre, so the radius is 40 mm. The
// outline is curved, which lets the flatness show in the size of the result.
const QByteArray kSvgCircle = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100mm\" height=\"100mm\" "
                              "viewBox=\"0 0 100 100\"><circle cx=\"50\" cy=\"50\" r=\"40\"/></svg>\n";

// The file is closed when the QFile leaves scope, so the import opens it complete. WriteOnly
// truncates, so a name can be used again. EXPECT is used because ASSERT cannot leave a function
// that returns a value.
QString writeFile(const TestSupport::TemporaryFolder& folder, const char* name, const QByteArray& text)
{
    const QString path = QString::fromStdString(folder.file(name));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
    return path;
}

} // namespace

TEST(ImportDispatchTest, ExtensionChoosesTheReader)
{
    TestSupport::TemporaryFolder folder;
    const struct
    {
        const char* file;
        QByteArray text;
        const char* format;
        // Governs two checks: the return value, and whether data is filled.
        bool ok;
    } cases[] = {
        {"a.SVG", kSvgCircle, "SVG", true},
        {"b.svg", kSvgCircle, "SVG", true},
        {"c.Svg", kSvgCircle, "SVG", true},
        // Text that is no drawing proves which reader saw it.
        {"d.svg", "no drawing\n", "SVG", false},
        {"a.csv", "M;0;0;0\nL;10;0;0\n", "CSV", true},
        {"Drawing.DXF", "no drawing\n", "DXF", false},
        {"a.plt", "SP1;PU0,0;PD40,0;", "HPGL", true},
        {"a.hpgl", "SP1;PU0,0;PD40,0;", "HPGL", true},
        {"a.igs", "no drawing\n", "IGES", false},
        {"a.IGES", "no drawing\n", "IGES", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const QString path = writeFile(folder, c.file, c.text);
        QByteArray data;
        // Had the import appended to the list, "old" would still be the first entry and the check
        // of the name line would fail.
        QStringList messages{"old"};
        QString format;
        EXPECT_EQ(CRawLinesHelper::importRawlinesFromVectorGraphicsFile(path, 0.01, data, messages, format), c.ok);
        EXPECT_EQ(format, QString::fromLatin1(c.format));
        ASSERT_FALSE(messages.isEmpty());
        EXPECT_EQ(messages.first(), QStringLiteral("   %1:").arg(QLatin1String(c.file)));
        EXPECT_EQ(data.isEmpty(), !c.ok);
        if (format == QLatin1String("CSV")) {
            EXPECT_EQ(messages.size(), 1);
        }
    }

    // Neither a plain text nor a raw-lines file is a drawing of this dispatch.
    for (const char* name : {"a.txt", "a.pyl"}) {
        SCOPED_TRACE(name);
        const QString path = writeFile(folder, name, "\x74\x26");
        QByteArray data;
        QStringList messages{"old"};
        QString format("none");
        // True alone does not mean that geometry arrived: for these extensions the call succeeds
        // and leaves all three outputs as they were.
        EXPECT_TRUE(CRawLinesHelper::importRawlinesFromVectorGraphicsFile(path, 0.01, data, messages, format));
        EXPECT_TRUE(data.isEmpty());
        EXPECT_EQ(messages, QStringList{"old"});
        EXPECT_EQ(format, QStringLiteral("none"));
    }
}

TEST(ImportDispatchTest, SvgReaderGetsTheFlatness)
{
    TestSupport::TemporaryFolder folder;
    const QString path = writeFile(folder, "circle.svg", kSvgCircle);
    // Only the flatness changes between calls, so it alone explains a different size. The result
    // counts bytes, which makes no difference to a ratio.
    auto wordCount = [&](double flatness) {
        QByteArray data;
        QStringList messages;
        QString format;
        EXPECT_TRUE(CRawLinesHelper::importRawlinesFromVectorGraphicsFile(path, flatness, data, messages, format));
        return data.size();
    };
    // The chord count of a circle grows with the inverse root of the flatness. With r = 40, 0.5
    // needs about 20 chords and 0.001 about 444, some 22 times as many, so a factor of 4 leaves
    // room for how the curve is split.
    EXPECT_GT(wordCount(0.001), 4 * wordCount(0.5));
}

// A file holding nothing the reader supports fails, whatever its format: the
// report lists what it held and says that none of it is supported, and the
// caller's data stays as it was.
TEST(ImportDispatchTest, FileWithoutSupportedGeometryFails)
{
    TestSupport::TemporaryFolder folder;
    const QString dxf = QString::fromStdString(folder.file("notes.dxf"));
    // Text, a hatch and a solid, as a CAD program writes them.
    const auto made = RawLinesTestWords::runTool(
        QStringLiteral("/usr/bin/python3"),
        {"-c",
         "import sys, ezdxf\n"
         "doc = ezdxf.new('R2010'); msp = doc.modelspace()\n"
         "msp.add_text('Note', dxfattribs={'height': 2.5})\n"
         "msp.add_mtext('More text')\n"
         "hatch = msp.add_hatch(color=2); hatch.paths.add_polyline_path([(0, 0), (10, 0), (10, 10)])\n"
         "msp.add_solid([(0, 0), (5, 0), (0, 5)])\n"
         "doc.saveas(sys.argv[1])\n",
         dxf});
    // A missing tool fails the test instead of skipping it.
    ASSERT_TRUE(made.finished && made.exitCode == 0) << "python3-ezdxf is needed: " << made.errors.constData();

    const struct
    {
        const char* file;
        QByteArray text;
        const char* format;
        QStringList listed; // lines of the report that name what the file held
    } cases[] = {
        {"text.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\"><text>x</text><image/></svg>", "SVG",
         {"Text currently not supported!", "Unknown Element: image "}},
        {"moves.csv", "M;1;2;0;3\nM;4;5;0\n", "CSV", {}},
        {"notes.dxf", {}, "DXF", {"      Text: 1", "      MText: 1", "      Hatch: 1", "      Solid: 1"}},
        {"label.plt", "IN;SP1;LBOnly a label\x03;SP0;", "HPGL", {"The following unsupported instructions have been ignored:"}},
        {"note.igs", IgesTestFiles::file({{212, "1,4,1.,1.,0,0.,0.,0,0,0.,0.,0.,4HNOTE"}}), "IGES",
         {"   Known entities in the file: 0", "      212: 1 (General Note)"}},
    };
    const QString unsupported = QStringLiteral("   None of the file's content is supported: the import yields no geometry.");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // An empty text stands for the DXF made above, so its row must carry the name notes.dxf
        // for the check of the first message to hold.
        const QString path = c.text.isEmpty() ? dxf : writeFile(folder, c.file, c.text);
        QByteArray data("kept");
        QStringList messages;
        QString format;
        EXPECT_FALSE(CRawLinesHelper::importRawlinesFromVectorGraphicsFile(path, 0.01, data, messages, format));
        EXPECT_EQ(format, QString::fromLatin1(c.format));
        EXPECT_EQ(data, QByteArray("kept"));
        ASSERT_FALSE(messages.isEmpty());
        EXPECT_EQ(messages.first(), QStringLiteral("   %1:").arg(QLatin1String(c.file)));
        // The IGES reader itself refuses a file without known entities.
        if (format != QLatin1String("IGES")) {
            EXPECT_EQ(messages.last(), unsupported) << messages.join(QLatin1Char('\n')).toStdString();
        }
        // contains() compares whole lines, leading blanks included, and ignores their order.
        for (const QString& line : c.listed)
            EXPECT_TRUE(messages.contains(line)) << line.toStdString() << "\n" << messages.join(QLatin1Char('\n')).toStdString();
    }

    // An HPGL file that is empty or only moves the pen holds no drawing; it
    // is not refused for unsupported content. Plotutils writes an empty plot
    // as set-up instructions and a move.
    const auto plotted = RawLinesTestWords::runTool(
        QStringLiteral("/bin/sh"), {"-c", "echo | graph -T hpgl -x 0 1 -y 0 1 -g 0"});
    ASSERT_TRUE(plotted.finished && plotted.exitCode == 0) << "plotutils is needed: " << plotted.errors.constData();
    // Without this move the plot would not show that set-up plus a move counts as empty.
    ASSERT_TRUE(plotted.output.contains("PA0,0;")) << plotted.output.constData();
    // PA keeps the pen state, so after PU40,40 the PA10,10 is still a move with the pen up.
    for (const QByteArray& text : {QByteArray(), QByteArray("IN;SP1;PU0,0;PU40,40;PA10,10;SP0;"), plotted.output}) {
        SCOPED_TRACE(text.constData());
        const QString path = writeFile(folder, "moves.plt", text);
        QByteArray kept("kept");
        QStringList report;
        QString format;
        EXPECT_FALSE(CRawLinesHelper::importRawlinesFromVectorGraphicsFile(path, 0.01, kept, report, format));
        EXPECT_EQ(kept, QByteArray("kept"));
        EXPECT_EQ(report.last(), QStringLiteral("   The file holds no drawing: it draws no line or dot with the pen down."))
            << report.join(QLatin1Char('\n')).toStdString();
    }

    // One dot is enough to be a drawing.
    const QString dot = writeFile(folder, "dot.csv", "D;1;2;0\n");
    QByteArray data;
    QStringList messages;
    QString format;
    EXPECT_TRUE(CRawLinesHelper::importRawlinesFromVectorGraphicsFile(dot, 0.01, data, messages, format));
    EXPECT_EQ(messages, QStringList{"   dot.csv:"});
    // One command word of 2 bytes and three coordinates of 4 bytes each: 2 + 3 * 4 = 14.
    EXPECT_EQ(data.size(), 14);
}

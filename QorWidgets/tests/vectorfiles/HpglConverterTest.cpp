#include "QorWidgets/vectorfiles/hpgl/PylFromPlt.h"

#include "RawLinesTestWords.h"

#include <TestSupport/TemporaryFolder.h>

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

using namespace RawLinesTestWords;
using TestSupport::TemporaryFolder;

namespace {

Words move(float x, float y)
{
    Words words;
    appendCommand(words, 0x5416, {x, y});
    return words;
}

Words line(float x, float y)
{
    Words words;
    appendCommand(words, 0x5417, {x, y});
    return words;
}


struct Converted
{
    bool ok = false;
    Words words;
    QStringList messages;
};

Converted convertText(const TemporaryFolder& folder, const QByteArray& text, const char* name = "plot.plt")
{
    const QString path = QString::fromStdString(folder.file(name));
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(text);
    file.close();
    CPylFromPlt converter(1234, nullptr);
    Converted result;
    QByteArray data;
    result.ok = converter.convertFile(path, data);
    result.words = wordsOf(data);
    result.messages = converter.getMessages();
    return result;
}

const QString ignoredHeader = QStringLiteral("The following unsupported instructions have been ignored:");

} // namespace

TEST(HpglConverterTest, FileTextGivesWordsAndReport)
{
    const struct
    {
        const char* text;
        Words words;
        QStringList report; // lines after the file-name line
    } cases[] = {
        {"IN;SP1;PU0,0;PD400,0,400,400;PU;", join({pen1, move(0, 0), line(10, 0), line(10, 10)}),
         {ignoredHeader, "IN"}},
        // Missing terminator before PD is inserted when there are no line breaks.
        {"SP1;PU0,0PD40,0;", join({pen1, move(0, 0), line(1, 0)}), {}},
        // In a line-broken file the same text stays one PU with three parameters.
        {"SP1;PU0,0PD40,0;\n", pen1, {}},
        // One instruction per line, no terminators.
        {"SP1\nPU0,0\nPD40,0\n", join({pen1, move(0, 0), line(1, 0)}), {}},
        {"PD;PR40,0,0,40;", join({line(1, 0), line(1, 1)}), {}},
        {"PU;PA1.9,2.9;", move(0.025f, 0.05f), {}},
        {"PD100,200,300;", {}, {}},
        // Blank after a "," sample switches the separator.
        {"PU10,10;PU0 0;PD40 0;", join({move(0.25f, 0.25f), move(0, 0), line(1, 0)}), {}},
        {"SP40;SP-1;", {}, {}},
        {"SP;SPx;", Words{0x240A, 0, 0x240A, 0}, {}},
        {"pu0,0;", {}, {ignoredHeader, "pu0,0"}},
        {"LT;LT;LT1;LT2;LT1;", {}, {ignoredHeader, "LT\r\nLT1\r\nLT2"}},
        {"", {}, {}},
        // Relative mode carries over to PU and PD coordinates until PA.
        {"PU40,40;PR;PD40,0;PU0,40;PA;PD0,0;",
         join({move(1, 1), line(2, 1), move(2, 2), line(0, 0)}), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        TemporaryFolder folder;
        const Converted result = convertText(folder, c.text);
        EXPECT_TRUE(result.ok);
        QStringList expected{QStringLiteral("   plot.plt:")};
        expected << c.report;
        EXPECT_EQ(result.messages, expected);
        EXPECT_EQ(result.words, c.words);
    }
}

namespace {

struct PlotStep
{
    bool line = false; // else a move
    float x = 0, y = 0; // millimetres
};

// Moves and lines of the words; pen selections are left out.
std::vector<PlotStep> stepsOf(const Words& words)
{
    std::vector<PlotStep> steps;
    for (size_t i = 0; i < words.size();) {
        if (words[i] == 0x240A) {
            i += 2;
            continue;
        }
        if (i + 5 > words.size())
            break;
        const auto number = [&](size_t at) {
            const quint32 bits = (quint32(words[at]) << 16) | words[at + 1];
            float value = 0;
            std::memcpy(&value, &bits, 4);
            return value;
        };
        steps.push_back({words[i] == 0x5417, number(i + 1), number(i + 3)});
        i += 5;
    }
    return steps;
}

void expectSteps(const std::vector<PlotStep>& actual, const std::vector<PlotStep>& expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i) {
        EXPECT_EQ(actual[i].line, expected[i].line) << i;
        EXPECT_NEAR(actual[i].x, expected[i].x, 1e-4) << i;
        EXPECT_NEAR(actual[i].y, expected[i].y, 1e-4) << i;
    }
}

} // namespace

TEST(HpglConverterTest, ScalingPointsAndUserUnitsPlaceTheDrawing)
{
    const struct
    {
        const char* text;
        std::vector<PlotStep> steps;
        QStringList report;
    } cases[] = {
        // 10000 user units over 8128 plotter units.
        {"IN;IP0,0,8128,8128;SC0,10000,0,10000;SP1;PA2000,2000;PD;PA8000,2000;",
         {{false, 40.64f, 40.64f}, {true, 162.56f, 40.64f}}, {ignoredHeader, "IN"}},
        // Relative steps and PU/PD coordinates are in user units too.
        {"IP0,0,4000,4000;SC0,100,0,100;PU10,10;PR;PD10,0;PA;PU0,0;", {{false, 10, 10}, {true, 20, 10}, {false, 0, 0}}, {}},
        // Fractions of user units count.
        {"IP0,0,1000,1000;SC0,1,0,1;PU0.5,0.25;", {{false, 12.5f, 6.25f}}, {}},
        // The user range need not start at 0, nor P1 at the origin.
        {"IP1000,1000,2000,2000;SC-10,10,-10,10;PU0,0;PU10,-10;", {{false, 37.5f, 37.5f}, {false, 50, 25}}, {}},
        // Isotropic: one factor, centred in the room left over.
        {"IP0,0,2000,1000;SC0,10,0,10,1;PU0,0;PU10,10;", {{false, 12.5f, 0}, {false, 37.5f, 25}}, {}},
        // ... or placed by the left and bottom percentages.
        {"IP0,0,2000,1000;SC0,10,0,10,1,0,0;PU10,10;", {{false, 25, 25}}, {}},
        // Point factor: plotter units per user unit from P1.
        {"IP100,100,200,200;SC0,40,0,40,2;PU1,1;", {{false, 3.5f, 3.5f}}, {}},
        // IP with P1 only moves P2 along.
        {"IP0,0,1000,1000;IP1000,0;SC0,1,0,1;PU1,1;", {{false, 50, 25}}, {}},
        // SC without parameters, and IN, end the scaling.
        {"IP0,0,1000,1000;SC0,1,0,1;PU1,1;SC;PU40,40;", {{false, 25, 25}, {false, 1, 1}}, {}},
        {"IP0,0,1000,1000;SC0,1,0,1;IN;PU40,40;", {{false, 1, 1}}, {ignoredHeader, "IN"}},
        // Without scaling points of the file the user units have no place.
        {"SC0,10,0,10;PU40,40;", {{false, 1, 1}}, {ignoredHeader, "SC0,10,0,10"}},
        {"IP0,0,1000,1000;SC0,0,0,1;PU40,40;", {{false, 1, 1}}, {ignoredHeader, "SC0,0,0,1"}},
        // A scaling type other than 0 to 2, also one beyond any integer, is refused.
        {"IP0,0,1000,1000;SC0,1,0,1,3;PU40,40;", {{false, 1, 1}}, {ignoredHeader, "SC0,1,0,1,3"}},
        {"IP0,0,1000,1000;SC0,1,0,1,7999320000;PU40,40;", {{false, 1, 1}}, {ignoredHeader, "SC0,1,0,1,7999320000"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        TemporaryFolder folder;
        const Converted result = convertText(folder, c.text);
        EXPECT_TRUE(result.ok);
        QStringList expected{QStringLiteral("   plot.plt:")};
        expected << c.report;
        EXPECT_EQ(result.messages, expected);
        expectSteps(stepsOf(result.words), c.steps);
    }
}

TEST(HpglConverterTest, PlotutilsDrawingHasItsSize)
{
    // GNU graph puts the data range 0..100 onto 0.2..0.8 of its square
    // display, 8 inches wide on a letter page and 19.81 cm on A4, through
    // IP and SC.
    const struct
    {
        const char* page;
        float display; // mm
    } pages[] = {{"letter", 203.2f}, {"a4", 198.125f}};
    for (const auto& page : pages) {
        SCOPED_TRACE(page.page);
        const ToolResult graph = runTool(QStringLiteral("/usr/bin/graph"),
                                         {"-T", "hpgl", "--page-size", page.page, "-x", "0", "100", "-y", "0", "100",
                                          "-g", "0", "-w", "0.6", "-h", "0.6", "-u", "0.2", "-r", "0.2"},
                                         "0 0\n100 0\n100 50\n");
        ASSERT_TRUE(graph.finished && graph.exitCode == 0) << "plotutils is needed: " << graph.errors.constData();
        ASSERT_TRUE(graph.output.contains("SC0,10000,0,10000;")) << graph.output.constData();
        TemporaryFolder folder;
        const Converted result = convertText(folder, graph.output);
        ASSERT_TRUE(result.ok);
        const auto mm = [&](float data) { return (0.2f + 0.006f * data) * page.display; };
        const std::vector<PlotStep> steps = stepsOf(result.words);
        ASSERT_GE(steps.size(), 3u);
        expectSteps({steps.begin(), steps.begin() + 3},
                    {{false, mm(0), mm(0)}, {true, mm(100), mm(0)}, {true, mm(100), mm(50)}});
        EXPECT_FALSE(result.messages.join(QLatin1Char('\n')).contains(QLatin1String("SC")));
        EXPECT_FALSE(result.messages.join(QLatin1Char('\n')).contains(QLatin1String("IP")));
    }
}

TEST(HpglConverterTest, MissingFileIsRefusedAndDataKept)
{
    TemporaryFolder folder;
    CPylFromPlt converter(1234, nullptr);
    QByteArray data("keep");
    EXPECT_FALSE(converter.convertFile(QString::fromStdString(folder.file("none.hpgl")), data));
    EXPECT_EQ(data, QByteArray("keep"));
    EXPECT_EQ(converter.getMessages(), (QStringList{"   none.hpgl:", "   File not found."}));
}

TEST(HpglConverterTest, LongLineWithoutBreaksIsReadInPieces)
{
    // Pieces of 2048 characters are extended to the next terminator, so no
    // instruction is cut.
    QByteArray text = "SP1;";
    Words expected = pen1;
    for (int i = 0; i < 3000; ++i) {
        text += "PU" + QByteArray::number(i) + ",0;PD" + QByteArray::number(i) + ",40;";
        const Words m = move(i * 0.025f, 0), l = line(i * 0.025f, 1);
        expected.insert(expected.end(), m.begin(), m.end());
        expected.insert(expected.end(), l.begin(), l.end());
    }
    TemporaryFolder folder;
    const Converted result = convertText(folder, text);
    EXPECT_TRUE(result.ok);
    EXPECT_EQ(result.words, expected);
}

TEST(HpglConverterTest, HostileBytesNeverCrash)
{
    QRandomGenerator random(94);
    const QByteArray alphabet("PUDARS;, \n\r-0123456789.eE\0\xff", 27);
    for (int round = 0; round < 200; ++round) {
        QByteArray text;
        const int length = int(random.bounded(3000));
        for (int i = 0; i < length; ++i)
            text += alphabet.at(int(random.bounded(alphabet.size())));
        if (round % 4 == 0)
            text += "PR1e30,1e30;PD-9e9,3e38;";
        TemporaryFolder folder;
        const Converted result = convertText(folder, text);
        EXPECT_TRUE(result.ok);
        // Only whole groups with finite coordinates.
        for (size_t i = 0; i < result.words.size();) {
            const unsigned short command = result.words[i];
            if (command == 0x240A) {
                i += 2;
                continue;
            }
            ASSERT_TRUE(command == 0x5416 || command == 0x5417);
            ASSERT_LE(i + 5, result.words.size());
            for (size_t k = 0; k < 2; ++k) {
                const quint32 bits = (quint32(result.words[i + 1 + 2 * k]) << 16) | result.words[i + 2 + 2 * k];
                float value = 0;
                std::memcpy(&value, &bits, sizeof value);
                ASSERT_TRUE(std::isfinite(value));
            }
            i += 5;
        }
    }
}

namespace {

// Dark pixels of an image, mapped from the image's own dark bounding box onto
// 'target' (both drawings fitted to the same box).
QVector<QPointF> darkPixels(const QImage& image, const QRectF& target)
{
    const QImage gray = image.convertToFormat(QImage::Format_Grayscale8);
    QVector<QPoint> dark;
    QRect box;
    for (int y = 0; y < gray.height(); ++y)
        for (int x = 0; x < gray.width(); ++x)
            if (gray.constScanLine(y)[x] < 128) {
                dark << QPoint(x, y);
                box |= QRect(x, y, 1, 1);
            }
    QVector<QPointF> mapped;
    for (const QPoint& p : dark)
        mapped << QPointF(target.left() + (p.x() - box.left()) * target.width() / std::max(1, box.width() - 1),
                          target.top() + (p.y() - box.top()) * target.height() / std::max(1, box.height() - 1));
    return mapped;
}

// Largest distance from a mapped pixel to the nearest dark pixel of 'image'.
double worstDistance(const QVector<QPointF>& pixels, const QImage& image)
{
    const QImage gray = image.convertToFormat(QImage::Format_Grayscale8);
    double worst = 0;
    for (const QPointF& p : pixels) {
        double best = 1e9;
        for (int dy = -4; dy <= 4; ++dy)
            for (int dx = -4; dx <= 4; ++dx) {
                const int x = int(std::lround(p.x())) + dx, y = int(std::lround(p.y())) + dy;
                if (x >= 0 && y >= 0 && x < gray.width() && y < gray.height() && gray.constScanLine(y)[x] < 128)
                    best = std::min(best, std::hypot(x - p.x(), y - p.y()));
            }
        worst = std::max(worst, best);
    }
    return worst;
}

} // namespace

TEST(HpglConverterTest, DrawingAgreesWithHp2xxRaster)
{
    const char* plots[] = {
        // Frame, diagonal and relative moves, three pens.
        "IN;SP1;PU0,0;PD2000,0,2000,1200,0,1200,0,0;SP2;PU400,400;PD1600,800;PU;PR0,200;PD400,0;PA1000,100;"
        "SP3;PU200,1000;PD1800,1000;PU;",
        // One instruction per line, blank separators.
        "IN\nSP1\nPU0 0\nPD800 0 800 800 0 800 0 0\nSP2\nPU100 100\nPD700 700\nSP4\nPU700 100\nPD100 700\n",
        // Relative plotting throughout.
        "IN;SP1;PU100,100;PR;PD600,0,0,600,-600,0,0,-600;SP2;PU200,200;PD200,0,0,200;PA;SP0;",
    };
    for (const char* plot : plots) {
        SCOPED_TRACE(plot);
        TemporaryFolder folder;
        const Converted ours = convertText(folder, plot);
        ASSERT_TRUE(ours.ok);

        // Our lines at 10 px/mm, y up as on the plotter.
        QVector<QLineF> lines;
        QRectF bounds;
        QPointF last;
        for (size_t i = 0; i < ours.words.size();) {
            if (ours.words[i] == 0x240A) {
                i += 2;
                continue;
            }
            quint32 bx = (quint32(ours.words[i + 1]) << 16) | ours.words[i + 2];
            quint32 by = (quint32(ours.words[i + 3]) << 16) | ours.words[i + 4];
            float x = 0, y = 0;
            std::memcpy(&x, &bx, 4);
            std::memcpy(&y, &by, 4);
            const QPointF p(x * 10.0, -y * 10.0);
            if (ours.words[i] == 0x5417) {
                lines << QLineF(last, p);
                bounds |= QRectF(last, p).normalized().adjusted(-0.5, -0.5, 0.5, 0.5);
            }
            last = p;
            i += 5;
        }
        ASSERT_FALSE(lines.isEmpty());
        QImage drawn(int(bounds.width()) + 20, int(bounds.height()) + 20, QImage::Format_Grayscale8);
        drawn.fill(255);
        {
            QPainter painter(&drawn);
            painter.translate(10 - bounds.left(), 10 - bounds.top());
            painter.setPen(QPen(Qt::black, 1));
            painter.drawLines(lines);
        }

        const QString plt = QString::fromStdString(folder.file("plot.plt"));
        const QString png = QString::fromStdString(folder.file("plot.png"));
        const ToolResult tool = runTool(QStringLiteral("hp2xx"), {"-q", "-m", "png", "-d", "254", "-c", "11111111", "-f", png, plt});
        ASSERT_TRUE(tool.finished && tool.exitCode == 0) << "hp2xx is needed: " << tool.errors.constData();
        QImage reference(png);
        ASSERT_FALSE(reference.isNull());

        QRect ourBox;
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x)
                if (drawn.constScanLine(y)[x] < 128)
                    ourBox |= QRect(x, y, 1, 1);
        const QRectF target(ourBox.left(), ourBox.top(), ourBox.width() - 1, ourBox.height() - 1);
        EXPECT_LE(worstDistance(darkPixels(reference, target), drawn), 2.0);
        EXPECT_LE(worstDistance(darkPixels(drawn, target), drawn), 0.0);
        // And the other way: each of our pixels has a reference pixel nearby.
        QImage fitted(drawn.size(), QImage::Format_Grayscale8);
        fitted.fill(255);
        for (const QPointF& p : darkPixels(reference, target)) {
            const int x = int(std::lround(p.x())), y = int(std::lround(p.y()));
            if (x >= 0 && y >= 0 && x < fitted.width() && y < fitted.height())
                fitted.scanLine(y)[x] = 0;
        }
        EXPECT_LE(worstDistance(darkPixels(drawn, target), fitted), 2.0);
    }
}

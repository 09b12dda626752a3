// Drawings from other tools imported into the demo's raw-lines job "Lines" in
// the real program under Xvfb, against the demo controller served from this
// process, land where they were drawn: an IGES file from Open CASCADE's DRAW
// with its reals rewritten with D exponents, as older CAD translators write
// them, and a DXF file from ezdxf whose block has a base point away from the
// origin. Each is loaded with "Load vectorgraphics..." from the job's context
// menu, shown in the vector editor and checked on the screen's pixels at
// world points on and off the drawing.
#include "support/InProcessDemo.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <QSettings>

namespace ImportPlacementEndToEnd {

using namespace ProgramProbe;

const std::string LinesData = "usr.job.Lines..data";
const QString LoadAction = QStringLiteral("action_fileLoadVectorgraphics");
const QString ZoomAction = QStringLiteral("action_zoomToAllObjects");

// A circle of radius 5 around (20, 10), placed there by a transformation
// matrix, and a line from (0, 0) to (10, 0).
const char* const DrawScript = R"(pload MODELING XSDRAW
circle c 0 0 0 5
mkedge e1 c
ttranslate e1 20 10 0
line l 0 0 0 1 0 0
trim lt l 0 10
mkedge e2 lt
compound e1 e2 all
brepiges all %1
exit
)";

// Block "B" with the base point (5, 5): a circle of radius 5 around the base
// point and a line from it 10 to the right; placed at (40, 20).
const char* const EzdxfScript = R"(import sys
import ezdxf
doc = ezdxf.new("R12")
block = doc.blocks.new("B", base_point=(5, 5))
block.add_circle((5, 5), 5)
block.add_line((5, 5), (15, 5))
doc.modelspace().add_blockref("B", (40, 20))
doc.saveas(sys.argv[1])
)";

QJsonObject entryStartingWith(const QJsonArray& entries, const QString& start)
{
    for (const QJsonValue& entry : entries)
        if (entry.toObject().value("text").toString().remove(QLatin1Char('&')).startsWith(start))
            return entry.toObject();
    return QJsonObject();
}

QString modalClass(const QJsonObject& state)
{
    return state.value("modal").toObject().value("class").toString();
}

// Every real of the parameter lines other than zero written with a D
// exponent (5. as 5.D0, 1.5E-15 as 1.5D-15), the 80-column layout kept.
QByteArray withDExponents(const QByteArray& iges, int* rewritten)
{
    static const QRegularExpression real(QStringLiteral("(?<=[,;])(-?[0-9]+\\.[0-9]*)(E[-+]?[0-9]+)?(?=[,;])"));
    QStringList lines = QString::fromLatin1(iges).split(QLatin1Char('\n'));
    for (QString& line : lines) {
        if (line.size() < 80 || line.at(72) != QLatin1Char('P'))
            continue;
        QString data = line.left(64).trimmed();
        QString result;
        int last = 0;
        for (QRegularExpressionMatchIterator it = real.globalMatch(data); it.hasNext();) {
            const QRegularExpressionMatch match = it.next();
            result += data.mid(last, match.capturedStart() - last);
            QString value = match.captured(1);
            if (value.toDouble() != 0.0) {
                value += match.captured(2).isEmpty() ? QStringLiteral("D0") : match.captured(2).replace('E', 'D');
                ++*rewritten;
            } else {
                value += match.captured(2);
            }
            result += value;
            last = match.capturedEnd();
        }
        result += data.mid(last);
        if (result.size() > 64)
            return QByteArray();
        line = result.leftJustified(64, QLatin1Char(' ')) + line.mid(64);
    }
    return lines.join(QLatin1Char('\n')).toLatin1();
}

// Pixels within `radius` of the point that differ from the background colour.
int drawnPixels(const QImage& shot, const QPoint& at, QRgb background, int radius = 2)
{
    int drawn = 0;
    for (int y = at.y() - radius; y <= at.y() + radius; ++y)
        for (int x = at.x() - radius; x <= at.x() + radius; ++x)
            drawn += shot.valid(x, y) && shot.pixel(x, y) != background ? 1 : 0;
    return drawn;
}

class ImportPlacement : public InProcessDemoTest
{
protected:
    void SetUp() override
    {
        // The drawing is checked as imported, not as optimised after it.
        QSettings seeded(home.filePath(QStringLiteral("Documents/Quorvale/Veltrano/Config/Veltrano.ini")),
                         QSettings::IniFormat);
        seeded.setValue(QStringLiteral("VectorImportParameters/RunOptimize"), false);
        seeded.sync();
        ASSERT_NO_FATAL_FAILURE(startWithDemo({LoadAction, ZoomAction}));
    }

    std::vector<uint8_t> linesData() const
    {
        std::string type;
        QorSim::CSimValue value;
        demo->tree().nodeInfo(LinesData, type, value);
        return value.bytes;
    }

    // "Load vectorgraphics..." from the context menu of the job's row, the
    // file's name typed into the file dialog, the import options accepted,
    // until the controller holds new data for the job; the step that did not
    // come to pass, empty when all did.
    QString load(const QString& path)
    {
        const QStringList lines{QStringLiteral("Jobs"), QStringLiteral("Lines")};
        const std::vector<uint8_t> before = linesData();
        if (!clickRow(lines))
            return QStringLiteral("the job's row clicked");
        if (!waitForReport([&](const QJsonObject& state) {
                return reportedObject(state, LoadAction).value("enabled").toBool() &&
                       navigatorRow(state, lines).contains("centre");
            }))
            return QStringLiteral("the load action enabled");
        const auto entry = [](const QJsonObject& state) {
            return entryStartingWith(state.value("popupMenu").toArray(), QStringLiteral("Load vectorgraphics"));
        };
        const QPoint row = pointOf(navigatorRow(report, lines).value("centre"));
        if (!xdotool(QStringLiteral("mousemove --sync %1 %2 click 3").arg(row.x()).arg(row.y())) ||
            !waitForReport([&](const QJsonObject& state) { return entry(state).contains("centre"); }))
            return QStringLiteral("the context menu shown");
        if (!click(pointOf(entry(report).value("centre"))) ||
            !waitForReport([](const QJsonObject& state) { return modalClass(state) == "QFileDialog"; }))
            return QStringLiteral("the file dialog shown");
        if (!xdotool(QStringLiteral("type --delay 20 '%1'").arg(path)) || !xdotool(QStringLiteral("key Return")) ||
            !waitForReport([](const QJsonObject& state) {
                return modalClass(state) == QLatin1String("CVectorImportOptionsDialog");
            }))
            return QStringLiteral("the import options shown");
        if (!xdotool(QStringLiteral("key Return")) || !waitForReport([&](const QJsonObject& state) {
                return !state.contains("modal") && linesData() != before && !linesData().empty();
            }))
            return QStringLiteral("the job's new data on the controller");
        return QString();
    }

    // A screenshot once two shots agree, the mouse outside the editor.
    QImage settledScreen(const QString& name)
    {
        const QPoint outside = pointOf(editorOf(report).value("topLeft")) + QPoint(2, 2);
        xdotool(QStringLiteral("mousemove --sync %1 %2").arg(outside.x()).arg(outside.y()));
        QImage shot(screenshot(name));
        QElapsedTimer settling;
        settling.start();
        for (QImage again; (again = QImage(screenshot(name))) != shot && settling.elapsed() < TestSupport::WaitBoundMs;) {
            shot = again;
            program.waitForFinished(300);
        }
        return shot;
    }

    // Shows the job in the editor zoomed to its drawing until the screen
    // has the pixels at the world points `on` drawn and those at `off` not
    // (the editor may still show the job's former drawing for a moment);
    // the last screenshot then.
    QImage showLines(const std::vector<QPointF>& on, const std::vector<QPointF>& off, const QString& name)
    {
        QImage shot;
        QElapsedTimer timer;
        timer.start();
        do {
            ScreenMapping mapping;
            // The raw-lines job shows as three selectable objects.
            if (!showJob(QStringLiteral("Lines"), 3) || !mapScreen(&mapping))
                continue;
            shot = settledScreen(name);
            // Off points lie inside the drawing, on no line: the first gives
            // the background.
            const QRgb background = shot.pixel(pixelOf(mapping, off.front().x(), off.front().y()));
            bool expected = true;
            for (const QPointF& point : on)
                expected = expected && drawnPixels(shot, pixelOf(mapping, point.x(), point.y()), background) > 0;
            for (const QPointF& point : off)
                expected = expected && drawnPixels(shot, pixelOf(mapping, point.x(), point.y()), background) == 0;
            if (expected)
                return shot;
        } while (timer.elapsed() < TestSupport::WaitBoundMs);
        return QImage();
    }
};

TEST_F(ImportPlacement, IgesWithDExponentsAndDxfWithABlockBasePointAreDrawnWhereTheyWereDrawn)
{
    if (!QFileInfo::exists(QStringLiteral("/usr/bin/occt-draw")))
        GTEST_SKIP() << "occt-draw is not installed";
    const QString written = home.filePath(QStringLiteral("written.igs"));
    const QString script = home.filePath(QStringLiteral("drawing.tcl"));
    {
        QFile file(script);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QString::fromLatin1(DrawScript).arg(written).toLatin1());
    }
    ASSERT_TRUE(runTool(QStringLiteral("/usr/bin/occt-draw -b -f '%1'").arg(script)));
    QFile writtenFile(written);
    ASSERT_TRUE(writtenFile.open(QIODevice::ReadOnly));
    int rewritten = 0;
    const QByteArray dExponents = withDExponents(writtenFile.readAll(), &rewritten);
    ASSERT_FALSE(dExponents.isEmpty());
    ASSERT_GE(rewritten, 6);
    const QString igs = home.filePath(QStringLiteral("circle-and-line.igs"));
    {
        QFile file(igs);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(dExponents), dExponents.size());
    }
    const QString dxf = home.filePath(QStringLiteral("block-base-point.dxf"));
    const QString ezdxf = home.filePath(QStringLiteral("block.py"));
    {
        QFile file(ezdxf);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(EzdxfScript);
    }
    ASSERT_TRUE(runTool(QStringLiteral("/usr/bin/python3 '%1' '%2'").arg(ezdxf, dxf)) && QFileInfo::exists(dxf))
        << "python3-ezdxf is needed";

    // The IGES drawing: the circle around (20, 10), the line along the X axis.
    ASSERT_EQ(load(igs).toStdString(), std::string()) << QJsonDocument(report).toJson().toStdString();
    EXPECT_FALSE(showLines({{25, 10}, {15, 10}, {20, 15}, {20, 5}, {5, 0}}, {{20, 10}, {18, 12}, {5, 6}, {10, 12}},
                           QStringLiteral("import-placement-iges.png"))
                     .isNull())
        << QJsonDocument(editorOf(report)).toJson().toStdString();

    // The DXF drawing: the block's base point (5, 5) on the insertion point
    // (40, 20), so the circle lies around (40, 20), not around (45, 25).
    ASSERT_EQ(load(dxf).toStdString(), std::string()) << QJsonDocument(report).toJson().toStdString();
    EXPECT_FALSE(showLines({{35, 20}, {40, 25}, {40, 15}, {48, 20}}, {{38, 22}, {37, 17}, {42, 23}, {48, 24}},
                           QStringLiteral("import-placement-dxf.png"))
                     .isNull())
        << QJsonDocument(editorOf(report)).toJson().toStdString();

    EXPECT_TRUE(stopProgram()) << program.readAll().toStdString();
}

} // namespace ImportPlacementEndToEnd

#include "QorWidgets/vectorfiles/iges/PylFromIgs.h"

#include "vectorfiles/RawLinesTestWords.h"
#include "vectorfiles/iges/IgesTestFiles.h"

#include <TestSupport/TemporaryFolder.h>

#include <QFileInfo>

#include <gtest/gtest.h>

#include <cmath>
#include <random>

using namespace IgesTestFiles;

namespace {

// Known geometry written by Open CASCADE's DRAW interpreter (occt-draw, batch
// mode): a circle of radius 5, a line of length 10, an ellipse 8 x 3 (written
// as a B-spline curve) and the circle moved by (20, 0, 0) through a
// transformation matrix that stands after the arc in the file.
const char* const kScript = R"(pload MODELING XSDRAW
circle c 0 0 0 5
mkedge e1 c
line l 0 0 0 1 0 0
trim lt l 0 10
mkedge e2 lt
ellipse el 0 0 0 8 3
mkedge e3 el
tcopy e1 e4
ttranslate e4 20 0 0
compound e1 e2 e3 e4 all
brepiges all %1
exit
)";

TEST(IgesRealFilesTest, DrawWrittenFileGivesItsGeometry)
{
    if (!QFileInfo::exists(QStringLiteral("/usr/bin/occt-draw")))
        GTEST_SKIP() << "occt-draw is not installed";
    TestSupport::TemporaryFolder folder;
    const QString igs = QString::fromStdString(folder.file("drawing.igs"));
    const QString script = QString::fromStdString(folder.file("drawing.tcl"));
    ASSERT_TRUE(TestSupport::writeFile(script.toStdString(), QString::fromLatin1(kScript).arg(igs).toStdString()));
    const RawLinesTestWords::ToolResult draw =
        RawLinesTestWords::runTool(QStringLiteral("/usr/bin/occt-draw"), {"-b", "-f", script});
    ASSERT_TRUE(draw.finished && QFileInfo::exists(igs)) << draw.output.toStdString() << draw.errors.toStdString();

    const float flatness = 0.01f;
    CPylFromIgs reader(1234, nullptr);
    reader.setFlatness(flatness);
    QByteArray data;
    ASSERT_TRUE(reader.convertFile(igs, data));
    const QStringList messages = reader.getMessages();
    for (const char* line : {"   Total Entities in the file: 6", "   Known entities in the file: 5",
                             "      100: 2 (Circular Arc)", "      110: 1 (Line)",
                             "      124: 1 (Transformation Matrix)", "      126: 1 (Rational B - Spline Curve)",
                             "   Unknown entities in the file: 1", "      402: 1 (Associativity Instance (Form 1))"})
        EXPECT_TRUE(messages.contains(QLatin1String(line))) << line << "\n" << messages.join('\n').toStdString();

    const std::vector<Figure> drawn = figures(data);
    ASSERT_EQ(drawn.size(), 4u);
    const auto onCircle = [](const QVector3D& p, float cx) { return std::hypot(p.x() - cx, p.y()); };
    for (const QVector3D& p : drawn[0].points)
        EXPECT_NEAR(onCircle(p, 0), 5.0, 1e-3);
    ASSERT_EQ(drawn[1].points.size(), 2u);
    EXPECT_LT((drawn[1].points[1] - QVector3D(10, 0, 0)).length(), 1e-4f);
    for (size_t i = 0; i + 1 < drawn[2].points.size(); ++i) {
        // Vertices on the ellipse, chord middles within the flatness (the
        // file's own approximation adds a little).
        const QVector3D p = drawn[2].points[i];
        EXPECT_NEAR(std::hypot(p.x() / 8.0, p.y() / 3.0), 1.0, 1e-3);
        const QVector3D m = (p + drawn[2].points[i + 1]) / 2;
        EXPECT_LT(std::fabs(std::hypot(m.x() / 8.0, m.y() / 3.0) - 1.0) * 3.0, flatness + 1e-3);
    }
    for (const QVector3D& p : drawn[3].points)
        EXPECT_NEAR(onCircle(p, 20), 5.0, 1e-3);

    // Cut copies of the real file end cleanly.
    const QByteArray bytes = QByteArray::fromStdString(TestSupport::readFile(igs.toStdString()));
    std::mt19937 random(7);
    for (int i = 0; i < 40; ++i) {
        const int cut = int(random() % unsigned(bytes.size()));
        const std::string copy = folder.file("cut.igs");
        ASSERT_TRUE(TestSupport::writeFile(copy, bytes.left(cut).toStdString()));
        CPylFromIgs cutReader(1234, nullptr);
        QByteArray cutData;
        cutReader.convertFile(QString::fromStdString(copy), cutData);
    }
}

} // namespace

/*
 * Paints the gradient legend into memory images and checks single pixels and whole label boxes,
 * then checks the scene node that carries the legend. The fixture holds one legend with its size
 * and palette set; the cases choose range, decimals and position and paint it. A label is checked
 * by working out its box from font metrics, drawing the text alone on a transparent image and
 * comparing the two regions. The size must be updated before painting, because the image is
 * created from it. The last case follows size and position from the node into its material and
 * quad.
 */
#include "Veltrano3/scene/GradientLegendMaterial.h"
#include "Veltrano3/scene/GradientLegendSceneNode.h"
#include "Veltrano3/scene/GradientLegendTextureImage.h"

#include "TLV_Common/util/PaletteData.h"
#include "TLV_Common/util/PaletteManager.h"

#include <Qt3DRender/QTexture>

#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Lengths of a legend drawn for a 1920 x 1080 screen.
constexpr int Margin = 16;
constexpr int BarWidth = 32;
// The bar covers rows 16 to 101, and with a margin above and below it gives the legend height: 16
// + 86 + 16 = 118.
constexpr int BarHeight = 86;
constexpr int TickOffset = 8;
constexpr int MajorTick = 8;
constexpr int LabelGap = 4;

// The expected labels match only if this is the font the legend draws with, at the application's
// default point size.
QFont labelFont()
{
    QFont font(QStringLiteral("Courier New"));
    font.setPointSizeF(QGuiApplication::font().pointSizeF());
    return font;
}

QImage paintLegend(CGradientLegendTextureImage& legend)
{
    QImage image(legend.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::red); // painting must clear it
    QPainter painter(&image);
    legend.paint(&painter);
    painter.end();
    return image;
}

struct Label
{
    QString text;
    QRect rect;
};

// Where the legend puts a label at a major tick end, from the font metrics.
Label labelAt(const QString& text, const QPoint& tickEnd, bool right)
{
    const QFontMetrics metrics(labelFont());
    const int width = metrics.horizontalAdvance(text);
    // A label right of the ticks starts at the gap, one left of them ends at it. With a tick end
    // at x = 122 and a text 40 wide, the left-hand case gives 122 - 4 - 40 = 78.
    const int x = right ? tickEnd.x() + LabelGap : (tickEnd.x() - LabelGap) - width;
    // Centres the box on the tick row and drops the fraction: row 59 and a height of 15 give 51.5,
    // so y = 51.
    const int y = int(float(tickEnd.y()) - float(metrics.height()) / 2.0f);
    return {text, QRect(x, y, width, metrics.height())};
}

// The label drawn alone onto a transparent image of the same size.
QImage labelAlone(const QSize& size, const Label& label)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    // Hints, font, pen and alignment have to equal the legend's own, since antialiased edge pixels
    // are compared exactly.
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setFont(labelFont());
    painter.setPen(Qt::black);
    painter.drawText(label.rect, Qt::AlignCenter, label.text);
    return image;
}

bool sameRegion(const QImage& a, const QImage& b, const QRect& region)
{
    // Clipping keeps the reads inside a, and b must be at least as large. A region wholly outside
    // gives true, so the caller needs one that overlaps the image.
    const QRect clipped = region.intersected(a.rect());
    for (int y = clipped.top(); y <= clipped.bottom(); ++y)
        for (int x = clipped.left(); x <= clipped.right(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                return false;
    return true;
}

bool hasInk(const QImage& image, const QRect& region)
{
    const QRect clipped = region.intersected(image.rect());
    for (int y = clipped.top(); y <= clipped.bottom(); ++y)
        for (int x = clipped.left(); x <= clipped.right(); ++x)
            if (qAlpha(image.pixel(x, y)) != 0)
                return true;
    return false;
}

int majorTickRow(int i)
{
    // Ten equal steps over 87 rows, starting one row above the bar. Tick 0 is at row 15, tick 5 at
    // 15 + round(43.5) = 59 and tick 10 at 102, the row just below the bar.
    return (Margin - 1) + int(std::round(float(i) * float(BarHeight + 1) / 10.0f));
}

class GradientLegendTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        legend.setReferenceLength(1080);
        legend.updateSize();
        legend.setPaletteName(QStringLiteral("Jet"));
        ASSERT_NE(nullptr, legend.palette());
    }

    CGradientLegendTextureImage legend;
};

TEST_F(GradientLegendTest, SizesForAFullHdScreen)
{
    EXPECT_EQ(QSize(186, 118), legend.size());
    EXPECT_EQ(2, legend.legendPosition());
    // An unchanged screen keeps the size.
    legend.updateSize();
    EXPECT_EQ(QSize(186, 118), legend.size());
}

TEST_F(GradientLegendTest, ALegendOnTheLeftHasTheBarAtTheMarginAndLabelsRightOfTheTicks)
{
    legend.setMinimum(-100.0f);
    legend.setMaximum(100.0f);
    legend.setDecimals(1);
    for (unsigned position : {2u, 3u}) {
        SCOPED_TRACE(position);
        legend.setLegendPosition(position);
        const QImage image = paintLegend(legend);
        const int width = image.width();
        // The bar, maximum at the top, minimum at the bottom, inside a black frame.
        EXPECT_EQ(QColor(legend.palette()->lookupF(1.0f)).rgb(), image.pixel(Margin + BarWidth / 2, Margin));
        EXPECT_EQ(QColor(legend.palette()->lookupF(0.0f)).rgb(), image.pixel(Margin + BarWidth / 2, Margin + BarHeight - 1));
        EXPECT_EQ(qRgb(0, 0, 0), image.pixel(Margin, Margin + BarHeight / 2));
        EXPECT_EQ(0, qAlpha(image.pixel(width - Margin - BarWidth / 2, Margin + BarHeight / 2)));
        EXPECT_EQ(0, qAlpha(image.pixel(2, 2)));

        const int tickEnd = Margin + BarWidth + TickOffset + MajorTick;
        const Label labels[] = {labelAt(QStringLiteral("100.0"), QPoint(tickEnd, majorTickRow(0)), true),
                                labelAt(QStringLiteral("0.0"), QPoint(tickEnd, majorTickRow(5)), true),
                                labelAt(QStringLiteral("-100.0"), QPoint(tickEnd, majorTickRow(10)), true)};
        for (const Label& label : labels) {
            SCOPED_TRACE(label.text.toStdString());
            EXPECT_GT(label.rect.left(), tickEnd);
            EXPECT_TRUE(hasInk(image, label.rect));
            EXPECT_TRUE(sameRegion(image, labelAlone(image.size(), label), label.rect.adjusted(0, 0, 0, -1)));
        }
    }
}

TEST_F(GradientLegendTest, ALegendOnTheRightHasTheBarAtTheRightAndLabelsLeftOfTheTicks)
{
    legend.setMinimum(-100.0f);
    legend.setMaximum(100.0f);
    legend.setDecimals(1);
    for (unsigned position : {1u, 4u}) {
        SCOPED_TRACE(position);
        legend.setLegendPosition(position);
        const QImage image = paintLegend(legend);
        const int width = image.width();
        // 186 - 16 - 32 = 138 is the bar's left edge. The ticks then point left and end at 138 - 8
        // - 8 = 122.
        const int barLeft = width - Margin - BarWidth;
        EXPECT_EQ(QColor(legend.palette()->lookupF(1.0f)).rgb(), image.pixel(barLeft + BarWidth / 2, Margin));
        EXPECT_EQ(qRgb(0, 0, 0), image.pixel(barLeft, Margin + BarHeight / 2));
        EXPECT_EQ(0, qAlpha(image.pixel(Margin + BarWidth / 2, Margin + BarHeight / 2)));

        const int tickEnd = barLeft - TickOffset - MajorTick;
        const Label top = labelAt(QStringLiteral("100.0"), QPoint(tickEnd, majorTickRow(0)), false);
        const Label bottom = labelAt(QStringLiteral("-100.0"), QPoint(tickEnd, majorTickRow(10)), false);
        for (const Label& label : {top, bottom}) {
            SCOPED_TRACE(label.text.toStdString());
            EXPECT_LT(label.rect.right(), tickEnd);
            EXPECT_TRUE(sameRegion(image, labelAlone(image.size(), label), label.rect.adjusted(0, 0, 0, -1)));
        }
    }
}

// A range of zero gives no scale to spread over the bar, so the single value is expected at tick
// 5, row 59.
TEST_F(GradientLegendTest, EqualMinimumAndMaximumPaintOneLabelAtMidBar)
{
    legend.setMinimum(5.0f);
    legend.setMaximum(5.0f);
    legend.setDecimals(3);
    legend.setLegendPosition(3);
    const QImage image = paintLegend(legend);
    const int tickEnd = Margin + BarWidth + TickOffset + MajorTick;
    const Label middle = labelAt(QStringLiteral("5.000"), QPoint(tickEnd, majorTickRow(5)), true);
    EXPECT_TRUE(sameRegion(image, labelAlone(image.size(), middle), middle.rect.adjusted(0, 0, 0, -1)));
    // Nothing right of the ticks at the top and bottom anchors.
    const QRect labelColumn(tickEnd + 1, 0, image.width() - tickEnd - 1, image.height());
    // This rectangle stops at the row above the label and the next one starts at the row below it;
    // hasInk clips the part that reaches past the image.
    EXPECT_FALSE(hasInk(image, labelColumn.intersected(QRect(0, 0, image.width(), middle.rect.top()))));
    EXPECT_FALSE(hasInk(image, labelColumn.intersected(QRect(0, middle.rect.bottom() + 1, image.width(), image.height()))));
}

// Without a palette, painting must still wipe the red fill and then draw nothing, frame and ticks
// included.
TEST_F(GradientLegendTest, AnUnknownPaletteGivesATransparentImage)
{
    legend.setPaletteName(QStringLiteral("NoSuchPalette"));
    EXPECT_EQ(nullptr, legend.palette());
    const QImage image = paintLegend(legend);
    EXPECT_FALSE(hasInk(image, image.rect()));
}

TEST(GradientLegendSceneNodeTest, UpdateLegendHandsSizeAndPositionToTheMaterial)
{
    CGradientLegendSceneNode node(nullptr, nullptr);
    node.textureImage()->setReferenceLength(1080);
    node.setLegendPosition(1);
    // The test makes no updateSize call here: updateLegend itself has to bring the size up to date
    // before handing it on.
    node.updateLegend();
    EXPECT_EQ(186, node.material()->imageWidth());
    EXPECT_EQ(118, node.material()->imageHeight());
    EXPECT_EQ(1, node.material()->imagePosition());
    EXPECT_TRUE(node.material()->legendTexture()->textureImages().contains(node.textureImage()));

    node.updateGeometry();
    EXPECT_EQ(CGraphicComponentSceneNode::Ready, node.geometryState());
    ASSERT_EQ(4, node.vertices().size());
    // In the four-corner fan the triangles 0-1-2 and 0-2-3 share the diagonal from corner 0 to
    // corner 2, so these two corners fix the quad's extent.
    EXPECT_EQ(QVector3D(0, 118, 0), node.vertices().at(0));
    EXPECT_EQ(QVector3D(186, 0, 0), node.vertices().at(2));
    EXPECT_EQ(Qt3DRender::QGeometryRenderer::TriangleFan, node.primitiveType());
}

} // namespace

/*
 * Renders chart plots in a real window, reads the frames back and checks single pixels, so that
 * geometry, material and frame graph are tested together. RenderedPlot sets up the window, the
 * capture node and a fixed mapping from plot units to pixels. A test sets colours and styles,
 * appends samples, calls upload() to pass them on at once, and then asks for a frame with a
 * condition that tells when the change is visible. The checks after that use colour helpers with a
 * tolerance, because rendered edges are blended.
 */
#include "QorWidgets/charts/ChartPlotFrameGraph.h"
#include "QorWidgets/charts/ChartPlotGeometry.h"
#include "QorWidgets/charts/ChartPlotMaterial.h"
#include "QorWidgets/charts/ChartPlotWidget.h"
#include "QorWidgets/charts/ChartSlidersMaterial.h"
#include "TestSupport/Qt3DCaptureWindow.h"
#include "TestSupport/WaitBounds.h"

#include <Qt3DRender/QRenderCapture>
#include <Qt3DRender/QRenderStateSet>
#include <Qt3DRender/QRenderSettings>

#include <QDir>
#include <QElapsedTimer>
#include <QPointer>
#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

constexpr int Side = 120;

// A plot of Side x Side pixels over x, y -1 .. 11 (10 pixels per unit), white
// background, frames read through a capture node at the end of its frame graph.
class RenderedPlot
{
public:
    RenderedPlot()
        : plot(std::make_unique<CChartPlotWidget>())
    {
        plot->resize(Side, Side);
        plot->setBackgroundColor(Qt::white);
        // The border would colour the outermost pixels, so it is off unless a test turns it on.
        plot->setBorderShow(false);
        // Qt3D reads a capture back after the first leaf below the capture
        // node; the last leaf (the border pass) sees the whole frame.
        auto* lastPass = plot->frameGraph()->findChild<Qt3DRender::QRenderStateSet*>();
        // The node becomes a child of the last pass, so the plot's frame graph owns it and the raw
        // pointer is valid as long as the plot lives.
        capture = new Qt3DRender::QRenderCapture(lastPass);
        plot->zoomTo(QVector2D(-1, -1), QVector2D(11, 11));
        // On demand, a capture can read a frame prepared before the last
        // change; continuous rendering keeps the read-back current.
        plot->renderSettings()->setRenderPolicy(Qt3DRender::QRenderSettings::Always);
        plot->show();
        // A constructor cannot use the ASSERT macros, since they return from the function; a
        // window that is not exposed is recorded as a failure and the test goes on.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(plot.get()));
    }

    // A frame of the last change. The first frame after a change may predate
    // it, and on a loaded machine a few more may: with `drawn`, frames are read
    // until one shows the change, up to the shared bound.
    QImage frame(const char* name, const std::function<bool(const QImage&)>& drawn = {})
    {
        plot->requestUpdate();
        // The result of this first capture is dropped on purpose, as it may still show the old
        // state.
        TestSupport::captureFrame(capture);
        QImage image = TestSupport::captureFrame(capture);
        QElapsedTimer waited;
        waited.start();
        // Ends when the condition holds, when a capture comes back null or when time is up. In the
        // last case the latest image is returned as it is, so the caller has to check it again
        // itself.
        while (drawn && !image.isNull() && !drawn(image) && waited.elapsed() < TestSupport::WaitBoundMs)
            image = TestSupport::captureFrame(capture);
        const QString dir = qEnvironmentVariable("VELTRANO_BINARY_DIR", QDir::tempPath());
        // Every frame is stored, which helps to see why a check failed. A name used again
        // overwrites the earlier picture, so of the three border rounds the last one remains.
        image.save(dir + "/chart-" + name + ".png");
        return image;
    }

    static QPoint pixel(float x, float y)
    {
        // Plot y grows upwards and image rows grow downwards, hence the subtraction: (5, 2)
        // becomes column 60, row 90. The formula holds for the Side x Side plot with its fixed
        // zoom, not for a resized one.
        return QPoint(int((x + 1.0f) * 10.0f), Side - int((y + 1.0f) * 10.0f));
    }

    std::unique_ptr<CChartPlotWidget> plot;
    Qt3DRender::QRenderCapture* capture = nullptr;
};

// Compares channel by channel and ignores alpha. With the default tolerance (216, 0, 0) still
// counts as pure red, while (204, 0, 0) is 51 away and does not.
bool near(QRgb a, const QColor& b, int tolerance = 40)
{
    return qAbs(qRed(a) - b.red()) <= tolerance && qAbs(qGreen(a) - b.green()) <= tolerance &&
           qAbs(qBlue(a) - b.blue()) <= tolerance;
}

// Whether a pixel of the colour lies within 'radius' pixels of the point.
bool colourNear(const QImage& image, QPoint at, const QColor& colour, int radius = 1)
{
    // A radius of 0 tests exactly one pixel and 1 tests a 3 x 3 block. Positions outside the image
    // are skipped, so points at the edge are allowed.
    for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx) {
            const QPoint p = at + QPoint(dx, dy);
            if (image.rect().contains(p) && near(image.pixel(p), colour))
                return true;
        }
    return false;
}

// Width of the run of pixels of the colour in the box round a point.
QRect colourBounds(const QImage& image, QPoint centre, int half, const QColor& colour)
{
    // Starts as a null rectangle and grows to enclose each match, including gaps between matches.
    // It stays empty when the colour is not found, which callers use as the "nothing drawn"
    // answer.
    QRect bounds;
    for (int y = centre.y() - half; y <= centre.y() + half; ++y)
        for (int x = centre.x() - half; x <= centre.x() + half; ++x)
            if (image.rect().contains(x, y) && near(image.pixel(x, y), colour))
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

void upload(CChartPlotGeometry* geometry)
{
    // Calls the slot by name and directly, so the appended samples are processed before this
    // returns instead of at the next timer tick. The call reports false if no such slot exists;
    // the assertion then leaves this helper, not the calling test.
    ASSERT_TRUE(QMetaObject::invokeMethod(geometry, "onTimer", Qt::DirectConnection));
}

IExtendedChartMaterialProperties* properties(CChartPlotWidget& plot, int layer)
{
    // The interface is not a QObject itself, so the cast goes through the material's QObject base.
    // A material that does not implement the interface gives null.
    return qobject_cast<IExtendedChartMaterialProperties*>(static_cast<QObject*>(plot.material(layer)));
}

} // namespace

TEST(ChartPlotRenderTest, SegmentToTheNewestSampleIsDrawnAlsoAcrossAWrap)
{
    // With room for 10 samples, 2 stay well below the limit, while the eleventh goes past it and
    // forces the wrap in the middle of the line.
    for (int samples : {2, 11}) {
        SCOPED_TRACE(samples);
        RenderedPlot r;
        CChartPlotGeometry* geometry = r.plot->geometry(0);
        geometry->setMaxSampleCount(10);
        properties(*r.plot, 0)->setChannel1Color(Qt::red);
        // Flat at 2, then the newest sample jumps to 8.
        const float step = samples == 2 ? 10.0f : 1.0f;
        // Adds all samples but the last. For 2 that is one point at x = 0; for 11 it is ten points
        // at x = 0 to 9, which fill the buffer exactly.
        for (int i = 0; i < samples - 1; ++i)
            geometry->appendCustomVertex(QVector4D(i * step, 2, 0, 0));
        const QVector4D previous(float(samples - 2) * step, 2, 0, 0);
        const QVector4D newest(float(samples - 1) * step, 8, 0, 0);
        geometry->appendCustomVertex(newest);
        upload(geometry);
        // Halfway along the last segment: (5, 5) for two samples and (9.5, 5) for eleven. Nothing
        // but that segment passes there, because the others are flat at 2.
        const QVector4D mid = (previous + newest) / 2.0f;
        const QImage image = r.frame(samples == 2 ? "two-samples" : "wrapped", [&](const QImage& shown) {
            return colourNear(shown, RenderedPlot::pixel(mid.x(), mid.y()), Qt::red);
        });
        ASSERT_FALSE(image.isNull());
        EXPECT_TRUE(colourNear(image, RenderedPlot::pixel(mid.x(), mid.y()), Qt::red));
        // The counter-check: no sample is higher than 8, so red at y = 10 would mean a stray line.
        EXPECT_FALSE(colourNear(image, RenderedPlot::pixel(mid.x(), 10.0f), Qt::red));
    }
}

TEST(ChartPlotRenderTest, StylesAndChannelMask)
{
    RenderedPlot r;
    CChartPlotGeometry* geometry = r.plot->geometry(0);
    IExtendedChartMaterialProperties* material = properties(*r.plot, 0);
    material->setChannel1Color(Qt::red);
    // One vertex carries x and the values of three channels, so these two samples give flat lines
    // at 2, 5 and 8 from x = 0 to x = 10.
    geometry->appendCustomVertices({QVector4D(0, 2, 5, 8), QVector4D(10, 2, 5, 8)});
    upload(geometry);

    material->setChannel1Style(9);
    QImage image =
        r.frame("style9", [](const QImage& shown) { return colourNear(shown, RenderedPlot::pixel(5, 2), Qt::red); });
    // (5, 2) is halfway between the samples, so red there means that style 9 joins them.
    EXPECT_TRUE(colourNear(image, RenderedPlot::pixel(5, 2), Qt::red));

    material->setChannel1Style(CChartPlotMaterial::Circle);
    material->setSymbolRadius(1.0f);
    image = r.frame("circle1",
                    [](const QImage& shown) { return !colourNear(shown, RenderedPlot::pixel(5, 2), Qt::red); });
    EXPECT_FALSE(colourNear(image, RenderedPlot::pixel(5, 2), Qt::red)) << "symbols are not joined";
    // The box reaches 8 pixels each way from the second sample at column 110, row 90, which leaves
    // the symbol room to grow and still ends inside the image.
    const QRect small = colourBounds(image, RenderedPlot::pixel(10, 2), 8, Qt::red);
    material->setSymbolRadius(3.0f);
    image = r.frame("circle3", [](const QImage& shown) {
        return colourBounds(shown, RenderedPlot::pixel(10, 2), 8, Qt::red).width() >= 6;
    });
    const QRect large = colourBounds(image, RenderedPlot::pixel(10, 2), 8, Qt::red);
    EXPECT_FALSE(small.isEmpty());
    EXPECT_LE(small.width(), 4);
    // The limits for the two radii do not overlap, at most 4 pixels against at least 6, so the
    // symbol must really follow the setting.
    EXPECT_GE(large.width(), 6);
    EXPECT_GE(large.height(), 6);
    // The first segment also draws the symbol at its start.
    EXPECT_FALSE(colourBounds(image, RenderedPlot::pixel(0, 2), 8, Qt::red).isEmpty());

    // 6 is binary 110: bit 0 is off and hides channel 1, while bits 1 and 2 keep channels 2 and 3.
    material->setChannelMask(6u);
    image = r.frame("mask6", [&](const QImage& shown) {
        return !colourNear(shown, RenderedPlot::pixel(5, 2), Qt::red, 3) &&
               colourNear(shown, RenderedPlot::pixel(5, 5), material->channel2Color());
    });
    EXPECT_FALSE(colourNear(image, RenderedPlot::pixel(5, 2), Qt::red, 3));
    EXPECT_TRUE(colourNear(image, RenderedPlot::pixel(5, 5), material->channel2Color()));
    EXPECT_TRUE(colourNear(image, RenderedPlot::pixel(5, 8), material->channel3Color()));
}

TEST(ChartPlotRenderTest, SelectedSliderSpansTheFullHeight)
{
    RenderedPlot r;
    CChartSlidersContainer* sliders = r.plot->sliders();
    // This slider is added in black but has to appear in the material's selected colour, so the
    // two colours cannot be confused.
    sliders->addVerticalSlider(5.0f, Qt::black, true, true);
    sliders->addVerticalSlider(8.0f, Qt::blue, false, true);
    // Called once after both sliders have been added, so that the frame holds the two of them.
    sliders->applyGeometry();
    const QColor selected = sliders->material()->selectedColor();
    const QImage image = r.frame("sliders", [&](const QImage& shown) {
        return colourNear(shown, QPoint(RenderedPlot::pixel(5, 0).x(), Side / 2), selected);
    });
    // Rows 1 and 118 with a search radius of 1 reach the first and last rows of the image, so a
    // slider that stops clearly short of either end fails.
    for (int y : {1, Side / 2, Side - 2}) {
        EXPECT_TRUE(colourNear(image, QPoint(RenderedPlot::pixel(5, 0).x(), y), selected)) << y;
        // Not selectable: drawn in its own colour.
        EXPECT_TRUE(colourNear(image, QPoint(RenderedPlot::pixel(8, 0).x(), y), Qt::blue)) << y;
    }
}

TEST(ChartPlotRenderTest, BorderFollowsResizes)
{
    for (int round = 0; round < 3; ++round) {
        // Each round has a new plot that starts at 120 x 120 and is then resized, to widths of
        // 160, 180 and 200.
        RenderedPlot r;
        r.plot->setBorderShow(true);
        r.plot->setBorderColor(Qt::blue);
        const QSize size(160 + round * 20, 90);
        r.plot->resize(size);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(r.plot.get()));
        const int w = size.width(), h = size.height();
        const QImage image = r.frame("border", [&](const QImage& shown) {
            // The size is compared first, so a frame captured before the resize is not accepted.
            // The radius of 0 demands the border in the outermost pixel column itself.
            return shown.size() == size && colourNear(shown, QPoint(0, h / 2), Qt::blue, 0) &&
                   colourNear(shown, QPoint(w - 1, h / 2), Qt::blue, 0);
        });
        ASSERT_EQ(image.size(), size);
        // The middle of each side, worked out from the new size because RenderedPlot::pixel() fits
        // the original size only.
        for (QPoint p : {QPoint(0, h / 2), QPoint(w - 1, h / 2), QPoint(w / 2, 0), QPoint(w / 2, h - 1)})
            EXPECT_TRUE(colourNear(image, p, Qt::blue, 0)) << p.x() << "," << p.y();
        // The border has to be a frame and not a filled area, so the centre keeps the background
        // colour.
        EXPECT_TRUE(near(image.pixel(w / 2, h / 2), Qt::white));
    }
}

TEST(ChartPlotRenderTest, ReplacedLayerGeometryIsTheOneDrawn)
{
    RenderedPlot r;
    properties(*r.plot, 0)->setChannel1Color(Qt::red);
    // A QPointer becomes null when its object is destroyed, which is how the test sees that the
    // plot deletes the geometry it replaces.
    QPointer<CChartPlotGeometry> previous = r.plot->geometry(0);
    previous->setMaxSampleCount(10);
    previous->appendCustomVertex(QVector4D(0, 2, 0, 0));
    previous->appendCustomVertex(QVector4D(10, 2, 0, 0));
    upload(previous);

    auto* replacement = new CChartPlotGeometry;
    replacement->setMaxSampleCount(10);
    // The plot takes ownership here, so the test does not delete the replacement. Samples are
    // appended afterwards, to the geometry already in use.
    r.plot->setLayerGeometry(0, replacement);
    EXPECT_TRUE(previous.isNull());
    EXPECT_EQ(r.plot->geometry(0), replacement);
    replacement->appendCustomVertex(QVector4D(0, 8, 0, 0));
    replacement->appendCustomVertex(QVector4D(10, 8, 0, 0));
    upload(replacement);

    const QImage image = r.frame("replaced-geometry", [](const QImage& shown) {
        // Waits for the new line at 8 and for the old one at 2 to disappear, since a frame with
        // both would still be out of date.
        return colourNear(shown, RenderedPlot::pixel(5, 8), Qt::red) &&
               !colourNear(shown, RenderedPlot::pixel(5, 2), Qt::red);
    });
    ASSERT_FALSE(image.isNull());
    EXPECT_TRUE(colourNear(image, RenderedPlot::pixel(5, 8), Qt::red));
    EXPECT_FALSE(colourNear(image, RenderedPlot::pixel(5, 2), Qt::red));

    // Out of range: the geometry is deleted, the layer keeps its own.
    QPointer<CChartPlotGeometry> stray = new CChartPlotGeometry;
    // Ownership passes to the plot even when the layer number is refused, so a caller must not use
    // or delete the geometry after the call.
    r.plot->setLayerGeometry(3, stray);
    EXPECT_TRUE(stray.isNull());
    EXPECT_EQ(r.plot->geometry(0), replacement);
}

// The focus charts' styles, smoothing on: red hatch crosses at the measured
// points, nothing between them, and the fitted curve as a thin black line.
TEST(ChartPlotRenderTest, SmoothedPointsAreHatchCrossesAndTheCurveAThinLine)
{
    RenderedPlot r;
    // A new plot has one data layer; the second holds the curve, so that points and curve can have
    // different styles.
    r.plot->appendDataLayer();
    ASSERT_EQ(r.plot->dataLayerCount(), 2);
    struct Style
    {
        int style;
        QColor colour;
        float radius;
    };
    const Style styles[] = {{CChartPlotMaterial::HatchCross, QColor(204, 0, 0), 4.0f},
                            {CChartPlotMaterial::Line, Qt::black, 3.0f}};
    for (int layer = 0; layer < 2; ++layer) {
        IExtendedChartMaterialProperties* material = properties(*r.plot, layer);
        // The samples leave z and w at 0. With channels 2 and 3 on, these would show up as extra
        // marks at y = 0 and spoil the stray pixel counts.
        material->setChannelMask(1);
        material->setChannel1Style(styles[layer].style);
        material->setChannel1Color(styles[layer].colour);
        material->setSymbolRadius(styles[layer].radius);
        material->setLineSmooth(true);
        material->setLineWidth(1.0f);
        EXPECT_TRUE(material->lineSmooth());
    }
    const QVector<QVector4D> points{QVector4D(1, 2, 0, 0), QVector4D(5, 9, 0, 0), QVector4D(9, 3, 0, 0)};
    r.plot->geometry(0)->appendCustomVertices(points);
    upload(r.plot->geometry(0));
    // 101 samples from (0, 5) to (10, 5), as the charts sample their curves.
    QVector<QVector4D> curve;
    // The end value is included, which makes 101 samples. They are 0.1 units apart, one pixel at
    // this scale.
    for (int k = 0; k <= 100; ++k)
        curve << QVector4D(float(k) / 10.0f, 5.0f, 0, 0);
    r.plot->geometry(1)->appendCustomVertices(curve);
    upload(r.plot->geometry(1));

    const QImage image = r.frame("crosses-and-curve", [&](const QImage& shown) {
        return !colourBounds(shown, RenderedPlot::pixel(points[0].x(), points[0].y()), 8, QColor(204, 0, 0)).isEmpty();
    });
    ASSERT_FALSE(image.isNull());
    // Stricter on pale pixels than a plain colour match: smoothing blends edges with the white
    // background, and a half covered pixel has green and blue near 128, so it is not counted.
    const auto red = [](QRgb p) { return qRed(p) > 120 && qGreen(p) < 110 && qBlue(p) < 110; };
    // In the same way a half covered pixel of the black line is a grey of about 128 and does not
    // count as dark.
    const auto dark = [](QRgb p) { return qRed(p) < 110 && qGreen(p) < 110 && qBlue(p) < 110; };
    const QColor cross(204, 0, 0);

    for (const QVector4D& point : points) {
        // The three points land at (20, 90), (60, 20) and (100, 80), all well away from the curve
        // in row 60, so crosses and curve do not mix.
        const QPoint at = RenderedPlot::pixel(point.x(), point.y());
        SCOPED_TRACE(QStringLiteral("point %1,%2").arg(at.x()).arg(at.y()).toStdString());
        const QRect bounds = colourBounds(image, at, 8, cross);
        EXPECT_GE(bounds.width(), 4);
        EXPECT_LE(bounds.width(), 8);
        EXPECT_GE(bounds.height(), 4);
        EXPECT_LE(bounds.height(), 8);
        EXPECT_LE((bounds.center() - at).manhattanLength(), 2);
        // Arms on the diagonals, nothing straight above, below or beside the centre.
        for (QPoint arm : {QPoint(2, 2), QPoint(-2, 2), QPoint(2, -2), QPoint(-2, -2)})
            EXPECT_TRUE(colourNear(image, at + arm, cross, 1)) << arm.x() << "," << arm.y();
        // A plain upright cross or a filled symbol would have colour in these places. The radius
        // of 0 keeps the diagonal arms close by from being picked up.
        for (QPoint side : {QPoint(3, 0), QPoint(-3, 0), QPoint(0, 3), QPoint(0, -3)})
            EXPECT_FALSE(colourNear(image, at + side, cross, 0)) << side.x() << "," << side.y();
    }

    const int curveRow = RenderedPlot::pixel(0, 5).y();
    const int firstColumn = RenderedPlot::pixel(0, 5).x();
    const int lastColumn = RenderedPlot::pixel(10, 5).x();
    int strayRed = 0;
    int strayDark = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            // Red is allowed in the 11 x 11 block round a measured point; anywhere else it would
            // be a line joining the points.
            bool nearPoint = false;
            for (const QVector4D& point : points) {
                const QPoint d = QPoint(x, y) - RenderedPlot::pixel(point.x(), point.y());
                nearPoint = nearPoint || (qAbs(d.x()) <= 5 && qAbs(d.y()) <= 5);
            }
            strayRed += red(p) && !nearPoint ? 1 : 0;
            // Dark pixels may lie in rows 59 to 61 and columns 9 to 111, which is the curve from
            // (10, 60) to (110, 60) with one pixel of slack on every side.
            strayDark += dark(p) && (qAbs(y - curveRow) > 1 || x < firstColumn - 1 || x > lastColumn + 1) ? 1 : 0;
        }
    EXPECT_EQ(strayRed, 0) << "red away from the points";
    EXPECT_EQ(strayDark, 0) << "dark pixels away from the curve";
    // The curve is a line without gaps, one or two pixels thick.
    for (int x = firstColumn + 1; x < lastColumn; ++x) {
        int thickness = 0;
        // Looks at seven rows, 57 to 63, so a line thicker than two pixels is noticed on either
        // side of its centre.
        for (int y = curveRow - 3; y <= curveRow + 3; ++y)
            thickness += dark(image.pixel(x, y)) ? 1 : 0;
        EXPECT_GE(thickness, 1) << x;
        EXPECT_LE(thickness, 2) << x;
    }
}

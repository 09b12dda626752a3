// The drawings of the focus measurement pages, painted into images at the
// size their forms give them.
#include "Veltrano3/wizard/Focus2DMeasureGraphic.h"
#include "Veltrano3/wizard/Focus3DMeasureGraphic.h"

#include "support/PaintedPixels.h"

#include <QImage>
#include <QPointF>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace {

using PaintedPixels::red;
using PaintedPixels::dark;
using PaintedPixels::white;

QImage paint(QWidget& drawing)
{
    drawing.setFixedSize(300, 300);
    QImage image(drawing.size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    drawing.render(&image);
    return image;
}

bool black(QRgb pixel)
{
    return qRed(pixel) < 90 && qGreen(pixel) < 90 && qBlue(pixel) < 90;
}

bool lightGrey(QRgb pixel)
{
    return qGray(pixel) > 150 && qGray(pixel) < 235 && std::abs(qRed(pixel) - qBlue(pixel)) < 10;
}

// Whether every pixel of the 3 × 3 square around `p` is such.
bool allNear(const QImage& image, QPointF p, const std::function<bool(QRgb)>& such)
{
    const QPoint centre = p.toPoint();
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (!such(image.pixel(centre.x() + dx, centre.y() + dy)))
                return false;
    return true;
}

bool anyIn(const QImage& image, const QRect& rect, const std::function<bool(QRgb)>& such)
{
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            if (such(image.pixel(x, y)))
                return true;
    return false;
}

// The focus circle of a 300-pixel drawing: centre (180, 180), radius 85.
const QPointF kCentre(180, 180);
constexpr double kRadius = 85.0;

// The point `radius` from the centre at `degrees` counter-clockwise from 3 o'clock.
QPointF at(double degrees, double radius = kRadius)
{
    const double radians = degrees * M_PI / 180.0;
    return kCentre + QPointF(radius * std::cos(radians), -radius * std::sin(radians));
}

struct CAngleCase
{
    double angle;
    std::vector<double> redAt;
    std::vector<double> notRedAt;
};

template <class Drawing>
void checkFocusCircle()
{
    // The dots cover the arc from 45° before the angle on.
    const std::vector<CAngleCase> cases = {{90, {10, 30, 38}, {140, 200, 315}},
                                           {0, {}, {60, 90, 180, 270, 300}},
                                           {200, {10, 100, 140}, {260, 300, 350}}};
    for (const CAngleCase& c : cases) {
        Drawing drawing;
        drawing.setAngle(c.angle);
        const QImage image = paint(drawing);
        for (double degrees : c.redAt)
            EXPECT_TRUE(red(image.pixel(at(degrees).toPoint()))) << c.angle << ": no red arc at " << degrees;
        for (double degrees : c.notRedAt)
            EXPECT_FALSE(red(image.pixel(at(degrees).toPoint()))) << c.angle << ": red at " << degrees;
        // The smallest dot sits on the angle, the biggest 45° to either side:
        // 4 pixels outside the circle only the big dots reach.
        EXPECT_TRUE(black(image.pixel(at(c.angle).toPoint()))) << c.angle;
        EXPECT_TRUE(white(image.pixel(at(c.angle, kRadius + 4.5).toPoint()))) << c.angle;
        for (double side : {45.0, -45.0})
            EXPECT_TRUE(black(image.pixel(at(c.angle + side, kRadius + 3.5).toPoint()))) << c.angle << " + " << side;
        // The marks of the centre and of 0°, inside the circle.
        EXPECT_TRUE(allNear(image, kCentre, black)) << c.angle;
        EXPECT_TRUE(allNear(image, QPointF(250, 180), black)) << c.angle;
    }
}

TEST(FocusMeasureDrawings, TheAngleTurnsTheRedArcAndTheDotsCounterClockwiseFromThreeOClock)
{
    checkFocusCircle<CFocus2DMeasureGraphic>();
    checkFocusCircle<CFocus3DMeasureGraphic>();
}

TEST(FocusMeasureDrawings, TheTwoDimensionalOverviewShowsTheCirclesAlongTheDiagonal)
{
    CFocus2DMeasureGraphic drawing;
    const QImage image = paint(drawing);
    // The frame's top and right edges, the axes to its left and below it.
    EXPECT_TRUE(anyIn(image, QRect(60, 4, 1, 3), dark));
    EXPECT_TRUE(anyIn(image, QRect(103, 60, 3, 1), dark));
    EXPECT_TRUE(anyIn(image, QRect(4, 20, 3, 60), dark));
    EXPECT_TRUE(anyIn(image, QRect(20, 103, 80, 3), dark));
    // The circles' dots and their numbers.
    for (const QPointF& dot : {QPointF(57.5, 57.5), QPointF(72.5, 42.5), QPointF(87.5, 27.5)})
        EXPECT_TRUE(black(image.pixel(dot.toPoint()))) << dot.x();
    EXPECT_TRUE(white(image.pixel(65, 65)));
    EXPECT_TRUE(anyIn(image, QRect(15, 84, 20, 16), dark));
    EXPECT_TRUE(anyIn(image, QRect(25, 75, 20, 8), dark));
}

TEST(FocusMeasureDrawings, TheThreeDimensionalOverviewStacksThreeNumberedPlanesUnderTheZArrow)
{
    CFocus3DMeasureGraphic drawing;
    const QImage image = paint(drawing);
    // The planes' light grey hatch, their outlines, and white between them.
    for (int y : {30, 50, 70}) {
        EXPECT_TRUE(anyIn(image, QRect(30, y + 4, 6, 6), lightGrey)) << y;
        EXPECT_TRUE(anyIn(image, QRect(60, y - 1, 3, 3), dark)) << y;
        EXPECT_TRUE(white(image.pixel(80, y + 10 + 6))) << y;
    }
    // The line through the planes with the arrow head and the axis name.
    for (int y : {27, 33, 48, 70})
        EXPECT_TRUE(anyIn(image, QRect(49, y, 2, 1), dark)) << y;
    EXPECT_TRUE(black(image.pixel(50, 22)));
    EXPECT_FALSE(dark(image.pixel(50, 12)));
    EXPECT_TRUE(anyIn(image, QRect(54, 6, 12, 12), dark));
    // The plane numbers and the dots above them.
    for (int top : {25, 45, 65})
        EXPECT_TRUE(anyIn(image, QRect(104, top, 12, 12), dark)) << top;
    for (int y : {5, 12, 19})
        EXPECT_TRUE(anyIn(image, QRect(106, y - 1, 3, 3), dark)) << y;
    EXPECT_TRUE(white(image.pixel(107, 9)));
}

} // namespace

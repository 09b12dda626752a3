// The millimetre rulers of the vector editor dock: where their ticks and
// labels go, how many decimals the labels have, which labels are left out
// at the ends, and that bad grid values end in a bare ruler.
#include "Veltrano3/editor/VectorEditorRulers.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPalette>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using namespace VectorEditorRulers;

const double PointSize = 9.0;

QPalette plainPalette()
{
    QPalette palette;
    palette.setColor(QPalette::Window, Qt::white);
    palette.setColor(QPalette::WindowText, Qt::black);
    palette.setColor(QPalette::Shadow, Qt::blue);
    palette.setColor(QPalette::Dark, Qt::darkGray);
    palette.setColor(QPalette::Light, Qt::lightGray);
    return palette;
}

// A horizontal state: the visible area from 'left' to 'right' millimetres.
CVectorEditorRulerState horizontalState(double left, double right, double major, double minor)
{
    CVectorEditorRulerState state;
    state.majorStep = major;
    state.minorStep = minor;
    state.topLeft = QVector3D(float(left), 50.0f, 0.0f);
    state.bottomRight = QVector3D(float(right), -50.0f, 0.0f);
    return state;
}

QImage paintedHorizontal(const CVectorEditorRulerState* state, int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::magenta);
    QPainter painter(&image);
    paintHorizontal(&painter, image.rect(), plainPalette(), state, PointSize);
    painter.end();
    return image;
}

// Pixels of the text colour inside a column range of the label rows.
int textPixels(const QImage& image, double from, double to, int rowFrom, int rowTo)
{
    int count = 0;
    for (int x = std::max(0, int(std::floor(from))); x <= std::min(image.width() - 1, int(std::ceil(to))); ++x)
        for (int y = rowFrom; y <= rowTo; ++y)
            count += qGray(image.pixel(x, y)) < 96 ? 1 : 0;
    return count;
}

QVector<double> labelValues(const CVectorEditorRulerMarks& marks)
{
    QVector<double> values;
    for (const CVectorEditorRulerLabel& label : marks.labels)
        values.append(label.value);
    return values;
}

} // namespace

TEST(VectorEditorRulers, LabelsEveryStepHalfStepOrFifthByThePixelsPerStep)
{
    // 100 mm on 1000 pixels: 10 pixels per millimetre.
    const struct
    {
        double major;
        double labelStep;
        int decimals;
    } cases[] = {
        {10.0, 10.0, 0},  // 100 pixels per step
        {20.0, 20.0, 0},  // exactly 200: still every step
        {25.0, 12.5, 1},  // 250: every half step
        {50.0, 25.0, 0},  // exactly 500: still every half step
        {60.0, 12.0, 0},  // 600: every fifth
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.major);
        const CVectorEditorRulerMarks found = marks(1000.0, 0.0, 100.0, 0.0, c.major, c.major / 10.0);
        ASSERT_FALSE(found.labels.isEmpty());
        EXPECT_EQ(found.decimals, c.decimals);
        for (int i = 0; i < found.labels.size(); ++i) {
            const double expected = i * c.labelStep;
            EXPECT_NEAR(found.labels.at(i).value, expected, 1e-9);
            EXPECT_NEAR(found.labels.at(i).position, expected * 10.0, 1e-6);
        }
        // The last label lies within one label step of the end.
        EXPECT_GT(found.labels.last().value + c.labelStep, 100.0 - 1e-9);
        EXPECT_LT(found.labels.last().value, 100.0);
        // A tick per minor step, a long one at each label of the plain and the half mode.
        EXPECT_EQ(found.ticks.size(), int(std::ceil(100.0 / (c.major / 10.0) - 1e-9)));
    }

    // The first tick comes from the grid origin, whole major steps away.
    const CVectorEditorRulerMarks shifted = marks(1000.0, -13.0, 87.0, 3.0, 10.0, 1.0);
    EXPECT_EQ(labelValues(shifted), (QVector<double>{-7, 3, 13, 23, 33, 43, 53, 63, 73, 83}));
    EXPECT_NEAR(shifted.labels.first().position, 60.0, 1e-6);
    EXPECT_TRUE(shifted.ticks.first().position >= 0.0);
    EXPECT_NEAR(shifted.ticks.first().position, 0.0, 1e-6);
}

TEST(VectorEditorRulers, DecimalsFollowTheFractionOfTheLabelStep)
{
    const struct
    {
        double step;
        int decimals;
    } cases[] = {{1.0, 0}, {10.0, 0}, {1000.0, 0}, {0.5, 1}, {2.5, 1}, {0.1, 1}, {0.05, 2}, {0.01, 2}, {0.002, 3}};
    for (const auto& c : cases)
        EXPECT_EQ(decimalsForStep(c.step), c.decimals) << c.step;
    const CVectorEditorRulerMarks fine = marks(1000.0, 0.0, 1.0, 0.0, 0.1, 0.01);
    ASSERT_GE(fine.labels.size(), 3);
    EXPECT_EQ(fine.labels.at(2).text, QStringLiteral("0.2"));
}

TEST(VectorEditorRulers, BadGridValuesGiveNoMarksAndEndTheLoop)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const struct
    {
        double length, start, end, origin, major, minor;
    } empty[] = {
        {1000, 0, 100, 0, 0, 0},        // steps before the first camera change
        {1000, 0, 100, 0, 10, 0},       {1000, 0, 100, 0, -10, -1}, {1000, 0, 100, 0, nan, 1},
        {1000, 0, 100, 0, 10, inf},     {0, 0, 100, 0, 10, 1},      {1000, 5, 5, 0, 10, 1},
        {1000, nan, 100, 0, 10, 1},     {1000, 0, 100, inf, 10, 1},
    };
    for (const auto& c : empty) {
        const CVectorEditorRulerMarks found = marks(c.length, c.start, c.end, c.origin, c.major, c.minor);
        EXPECT_TRUE(found.ticks.isEmpty() && found.labels.isEmpty())
            << c.length << " " << c.start << " " << c.end << " " << c.major << " " << c.minor;
    }
    // Where adding a step no longer changes the value, the loop still ends.
    const CVectorEditorRulerMarks far = marks(1000.0, 1e20, 1e20 + 1e6, 0.0, 1e-2, 1e-3);
    EXPECT_LE(far.ticks.size(), 4 * 1000 + 10 + 4);

    // Painting such a state leaves the bevel on the window colour.
    const CVectorEditorRulerState zero = horizontalState(0.0, 100.0, 0.0, 0.0);
    const QImage bare = paintedHorizontal(&zero, 400, 21);
    const QImage bevelOnly = paintedHorizontal(nullptr, 400, 21);
    EXPECT_EQ(bare, bevelOnly);
    EXPECT_EQ(bare.pixel(200, 10), QColor(Qt::white).rgba());
    EXPECT_EQ(bare.pixel(200, 0), QColor(Qt::darkGray).rgba());
    EXPECT_EQ(bare.pixel(200, 1), QColor(Qt::lightGray).rgba());
}

TEST(VectorEditorRulers, PaintsTicksAndLeavesOutLabelsCutAtTheEnds)
{
    const QFont font = labelFont(PointSize);
    QImage probe(1, 1, QImage::Format_ARGB32);
    const QFontMetrics metrics(font, &probe);
    const int unit = metrics.horizontalAdvance(QStringLiteral("mm"));
    const int height = 60;
    const int textTop = 2;
    const int textBottom = 1 + metrics.ascent() - 2;
    // Ticks hang from the bottom row: short ones 0.6, long ones 0.9 of the
    // point size (square caps add half a pixel).
    const int longOnlyRow = int(std::ceil(height - 1 - 0.9 * PointSize));
    ASSERT_GT(longOnlyRow, 1 + metrics.height());
    const auto isTick = [](QRgb pixel) { return qBlue(pixel) > 200 && qRed(pixel) < 100; };

    // 100 mm on 1000 pixels, major 10, each tick on a pixel's centre.
    const CVectorEditorRulerState state = horizontalState(-0.05, 99.95, 10.0, 1.0);
    const QImage image = paintedHorizontal(&state, 1000, height);
    for (int mm = 1; mm < 100; ++mm) {
        const int x = mm * 10;
        EXPECT_EQ(isTick(image.pixel(x, longOnlyRow)), mm % 10 == 0) << mm;
        EXPECT_TRUE(isTick(image.pixel(x, height - 3))) << mm;
        EXPECT_FALSE(isTick(image.pixel(x + 5, height - 3))) << mm;
    }
    // "0" would be cut at the start: left out. "10" to "90" are shown.
    const double zeroHalf = metrics.horizontalAdvance(QStringLiteral("0")) / 2.0;
    EXPECT_EQ(textPixels(image, 0, zeroHalf, textTop, textBottom), 0);
    for (int value = 10; value <= 90; value += 10) {
        const double half = metrics.horizontalAdvance(QString::number(value)) / 2.0;
        EXPECT_GT(textPixels(image, value * 10 - half, value * 10 + half, textTop, textBottom), 0) << value;
    }
    // "mm" at the end.
    EXPECT_GT(textPixels(image, 1000 - unit - 4, 1000 - 4, textTop, textBottom), 0);

    // Shifted so that "100" ends two pixels into the space before "mm".
    const double lastHalf = metrics.horizontalAdvance(QStringLiteral("100")) / 2.0;
    const double lastPosition = 1000.0 - (unit + 7) - lastHalf + 2.0;
    const double left = 100.0 - lastPosition / 10.0;
    const CVectorEditorRulerState ends = horizontalState(left, left + 100.0, 10.0, 1.0);
    const QImage endsImage = paintedHorizontal(&ends, 1000, height);
    const CVectorEditorRulerMarks found = marks(1000.0, left, left + 100.0, 0.0, 10.0, 1.0);
    ASSERT_GE(found.labels.size(), 2);
    EXPECT_EQ(found.labels.last().text, QStringLiteral("100"));
    EXPECT_EQ(found.labels.first().text, QStringLiteral("10"));
    const double firstPosition = found.labels.first().position;
    const double firstHalf = metrics.horizontalAdvance(QStringLiteral("10")) / 2.0;
    ASSERT_GE(firstPosition, firstHalf);
    EXPECT_GT(textPixels(endsImage, firstPosition - firstHalf, firstPosition + firstHalf, textTop, textBottom), 0);
    EXPECT_EQ(textPixels(endsImage, lastPosition - lastHalf, 1000 - unit - 5, textTop, textBottom), 0);
    // Moved back by three pixels it fits.
    const CVectorEditorRulerState fits = horizontalState(left + 0.3, left + 100.3, 10.0, 1.0);
    EXPECT_GT(textPixels(paintedHorizontal(&fits, 1000, height), lastPosition - 3 - lastHalf, 1000 - unit - 5,
                         textTop, textBottom),
              0);
}

TEST(VectorEditorRulers, VerticalRulerCountsUpwardsFromTheBottom)
{
    CVectorEditorRulerState state;
    state.majorStep = 10.0;
    state.minorStep = 1.0;
    state.topLeft = QVector3D(-50.0f, 99.95f, 0.0f);
    state.bottomRight = QVector3D(50.0f, -0.05f, 0.0f);
    QImage image(60, 1000, QImage::Format_ARGB32);
    image.fill(Qt::magenta);
    QPainter painter(&image);
    paintVertical(&painter, image.rect(), plainPalette(), &state, PointSize);
    painter.end();
    // Long ticks every 10 mm up from the bottom edge, drawn from the right edge leftwards.
    const int longOnlyColumn = int(std::ceil(60 - 1 - 0.9 * PointSize));
    for (int mm = 1; mm < 100; ++mm) {
        const QRgb pixel = image.pixel(longOnlyColumn, 999 - mm * 10);
        EXPECT_EQ(qBlue(pixel) > 200 && qRed(pixel) < 100, mm % 10 == 0) << mm;
    }
    const QFontMetrics metrics(labelFont(PointSize), &image);
    const auto textPixelsInRows = [&](double from, double to) {
        int count = 0;
        for (int y = std::max(0, int(from)); y <= std::min(999, int(to)); ++y)
            for (int x = 2; x < metrics.ascent(); ++x)
                count += qGray(image.pixel(x, y)) < 96 ? 1 : 0;
        return count;
    };
    // "mm" reads upwards at the bottom; the labels are centred on their ticks.
    const int unit = metrics.horizontalAdvance(QStringLiteral("mm"));
    EXPECT_GT(textPixelsInRows(1000 - 4 - unit, 1000 - 5), 0);
    EXPECT_EQ(textPixelsInRows(1000 - 4 - unit - 20, 1000 - 4 - unit - 2), 0);
    const double half = metrics.horizontalAdvance(QStringLiteral("10")) / 2.0;
    EXPECT_GT(textPixelsInRows(899.5 - half, 899.5 + half), 0);
}

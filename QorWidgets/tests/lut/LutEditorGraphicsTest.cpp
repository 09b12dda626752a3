/*
 * Renders the curve view into images and checks it pixel by pixel, then sends mouse clicks and
 * tooltip events to the same coordinates. The fixture joins a table model to the view, so a change
 * in the model shows up in the next grab. Drawing and hit testing are held to one geometry,
 * pointAt(), which places a cell by its index and its percentage. Large dark red points mark the
 * editable cells; they are the ones expected to take clicks and show a percentage.
 */
#include "QorWidgets/lut/LutEditorGraphics.h"
#include "QorWidgets/lut/LutModel.h"

#include <QApplication>
#include <QHelpEvent>
#include <QImage>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Where the view draws the point of cell index i showing percent (fixed frame).
QPoint pointAt(int i, double percent)
{
    // Cells lie 4 pixels apart and one percent is 2.56 pixels high, so cell 32 at 50 % lands on
    // (140, 140). The y axis is flipped because widget coordinates grow downwards.
    return QPoint(12 + 4 * i, int(12 + (100.0 - percent) * 2.56));
}

class LutEditorGraphicsTest : public ::testing::Test
{
protected:
    LutEditorGraphicsTest() { view.setModel(&model); }

    QImage grab()
    {
        // The size follows from pointAt(): 12 pixels of margin, 63 steps of 4 pixels, and 12 more
        // of margin make 276.
        const QImage image = view.grab().toImage();
        EXPECT_EQ(image.size(), QSize(276, 276));
        return image;
    }

    int countColour(const QImage& image, const QColor& colour)
    {
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                count += image.pixelColor(x, y).rgb() == colour.rgb();
        return count;
    }

    QString toolTipAt(const QPoint& pos)
    {
        // sendEvent() delivers synchronously, so the tooltip set by the handler can be read
        // straight away.
        QHelpEvent help(QEvent::ToolTip, pos, view.mapToGlobal(pos));
        QApplication::sendEvent(&view, &help);
        return view.toolTip();
    }

    // Declared before the view so that it is destroyed after it.
    CLutModel model;
    CLutEditorGraphics view;
};

} // namespace

TEST_F(LutEditorGraphicsTest, WithoutAModelOnlyTheFrameIsDrawn)
{
    CLutEditorGraphics empty;
    const QImage image = empty.grab().toImage();
    const QRgb background = image.pixel(138, 138);
    for (int y = 0; y < 276; ++y)
        for (int x = 0; x < 276; ++x) {
            const bool border = x == 0 || y == 0 || x == 275 || y == 275;
            if (border) {
                ASSERT_LT(qGray(image.pixel(x, y)), qGray(background) - 60) << x << "," << y;
            } else if (x > 1 && y > 1 && x < 274 && y < 274) {
                // The ring next to the border is left unchecked; pixels from 2 to 273 must match
                // the centre exactly.
                ASSERT_EQ(image.pixel(x, y), background) << x << "," << y;
            }
        }
}

TEST_F(LutEditorGraphicsTest, DefaultRowIsARisingLineOfLargeEditablePoints)
{
    const QImage image = grab();
    for (int i = 0; i < 64; ++i) {
        const QPoint point = pointAt(i, model.percentage(0, i));
        ASSERT_EQ(image.pixelColor(point).rgb(), QColor(Qt::darkRed).rgb()) << i;
    }
    EXPECT_EQ(pointAt(0, 0), QPoint(12, 268));   // bottom-left
    EXPECT_EQ(pointAt(63, 100), QPoint(264, 12)); // top-right
}

TEST_F(LutEditorGraphicsTest, CoarseGridDrawsOnlyGridPointsLargeAndTakesClicksOnThem)
{
    model.setGridStep(32);
    const QImage image = grab();
    for (int i = 0; i < 64; ++i) {
        // The last index belongs to the grid although 63 is no multiple of 32.
        const bool large = i == 0 || i == 32 || i == 63;
        EXPECT_EQ(image.pixelColor(pointAt(i, model.percentage(0, i))).rgb() == QColor(Qt::darkRed).rgb(), large)
            << i;
    }

    view.show();
    QSignalSpy clicked(&view, &CLutEditorGraphics::elementClicked);
    // One pixel off the centre, to show that the point takes clicks over an area.
    QTest::mouseClick(&view, Qt::LeftButton, {}, pointAt(32, model.percentage(0, 32)) + QPoint(1, -1));
    ASSERT_EQ(clicked.count(), 1);
    EXPECT_EQ(clicked[0][0].toInt(), 0);
    EXPECT_EQ(clicked[0][1].toInt(), 32);

    clicked.clear();
    const QPoint between = pointAt(16, model.percentage(0, 16));
    // Cell 16 is off the grid. The other positions lie beside the end points at x 12 and 264,
    // where a column clamped to 0..63 would wrongly hit.
    for (const QPoint& miss : {between, QPoint(5, 268), QPoint(270, 12), QPoint(9, 268), QPoint(267, 12)})
        QTest::mouseClick(&view, Qt::LeftButton, {}, miss);
    QTest::mouseClick(&view, Qt::RightButton, {}, pointAt(32, model.percentage(0, 32)));
    EXPECT_EQ(clicked.count(), 0);
}

TEST_F(LutEditorGraphicsTest, ColumnViewReportsTheClickedRowAndItsColumn)
{
    model.setGridStep(32);
    view.setMode(CLutEditorGraphics::ColumnView);
    view.setCurrentColumn(32);
    view.show();
    QSignalSpy clicked(&view, &CLutEditorGraphics::elementClicked);
    // In the column view the horizontal axis counts rows, so x index 63 means row 63.
    QTest::mouseClick(&view, Qt::LeftButton, {}, pointAt(63, model.percentage(63, 32)));
    ASSERT_EQ(clicked.count(), 1);
    EXPECT_EQ(clicked[0][0].toInt(), 63);
    EXPECT_EQ(clicked[0][1].toInt(), 32);
}

TEST_F(LutEditorGraphicsTest, RowOutsideTheTableDrawsNoPoints)
{
    view.setCurrentRow(64);
    const QImage image = grab();
    EXPECT_EQ(countColour(image, Qt::darkRed), 0);
    EXPECT_EQ(countColour(image, Qt::darkGray), 0);
}

TEST_F(LutEditorGraphicsTest, ToolTipShowsTheEditablePointsPercentage)
{
    model.setGridStep(32);
    // 50 % is stored as 32767, which is 49.999 % and is shown rounded to 50.00.
    model.setData(model.index(0, 32), 50);
    EXPECT_EQ(toolTipAt(pointAt(32, 50)), "50.00");
    EXPECT_EQ(toolTipAt(pointAt(16, model.percentage(0, 16))), "-1");
    EXPECT_EQ(toolTipAt(QPoint(3, 3)), "-1");
}

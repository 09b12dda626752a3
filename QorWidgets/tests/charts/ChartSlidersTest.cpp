/*
 * Drives a slider container through adding, changing, searching and hit testing, and counts its
 * position and selection signals to tell real changes from ignored calls. Sliders are addressed by
 * insertion index, so the expected indices follow the order of the add calls. The last test also
 * writes a vertex straight into the slider geometry, because the type query and the hit test read
 * their data from there.
 */
#include "QorWidgets/charts/ChartSlidersContainer.h"
#include "TLV_Common/graphics3d/DynamicGeometry.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using C = CChartSlidersContainer;

TEST(ChartSlidersTest, AddReadAndSelect)
{
    C sliders;
    QSignalSpy positions(&sliders, &C::positionChanged);
    QSignalSpy selections(&sliders, &C::selectionChanged);
    sliders.addVerticalSlider(5.0f, Qt::black, true, false);
    // Adding a slider already announces index and position. The ASSERT ends the test if nothing
    // was emitted, since at(0) needs an entry.
    ASSERT_EQ(positions.count(), 1);
    EXPECT_EQ(positions.at(0).at(0).toUInt(), 0u);
    EXPECT_FLOAT_EQ(positions.at(0).at(1).toFloat(), 5.0f);
    EXPECT_EQ(sliders.count(), 1);
    EXPECT_EQ(sliders.getTypeAt(0), C::CST_VERTICAL);
    EXPECT_TRUE(sliders.getSelectableAt(0));
    EXPECT_FALSE(sliders.getSelectedAt(0));
    EXPECT_EQ(sliders.getColorAt(0), QColor(Qt::black));

    sliders.addHorizontalSlider(2.0f, Qt::blue, false, true);
    EXPECT_EQ(sliders.getTypeAt(1), C::CST_HORIZONTAL);
    // Selected counts only for a selectable slider.
    EXPECT_FALSE(sliders.getSelectedAt(1));
    // The slider was added as not selectable, so neither call changes its state and no signal may
    // follow.
    sliders.setSelectedAt(1, true, TLV_Common::IMMEDIATE);
    sliders.setSelectedAt(1, false, TLV_Common::IMMEDIATE);
    EXPECT_EQ(selections.count(), 0);

    positions.clear();
    // Setting the position it already has stays silent; the move from 5 to 7 gives one signal.
    sliders.setPositionAt(0, 5.0f, TLV_Common::IMMEDIATE);
    EXPECT_EQ(positions.count(), 0);
    sliders.setPositionAt(0, 7.0f, TLV_Common::IMMEDIATE);
    EXPECT_EQ(positions.count(), 1);
    EXPECT_FLOAT_EQ(sliders.getPositionAt(0), 7.0f);

    sliders.setSelectedAt(0, true, TLV_Common::IMMEDIATE);
    sliders.setSelectedAt(0, true, TLV_Common::IMMEDIATE);
    ASSERT_EQ(selections.count(), 1);
    EXPECT_TRUE(selections.at(0).at(1).toBool());
    EXPECT_EQ(sliders.getIndexOfFirstSelectedSlider(), 0);
    sliders.setColorAt(0, Qt::green, TLV_Common::IMMEDIATE);
    EXPECT_EQ(sliders.getColorAt(0), QColor(Qt::green));
}

TEST(ChartSlidersTest, OutOfRangeIndicesAreNeutral)
{
    C sliders;
    sliders.addVerticalSlider(3.0f, Qt::red, true, true);
    QSignalSpy positions(&sliders, &C::positionChanged);
    QSignalSpy selections(&sliders, &C::selectionChanged);
    // With one slider, 1 is the first index past the end. unsigned(-1) wraps to the largest value,
    // which is what a search result of -1 becomes when passed on as an index.
    for (unsigned int index : {1u, 5u, unsigned(-1)}) {
        EXPECT_FLOAT_EQ(sliders.getPositionAt(index), 0.0f);
        EXPECT_FALSE(sliders.getColorAt(index).isValid());
        EXPECT_EQ(sliders.getTypeAt(index), C::CST_UNDEFINED);
        EXPECT_FALSE(sliders.getSelectableAt(index));
        EXPECT_FALSE(sliders.getSelectedAt(index));
        sliders.setPositionAt(index, 9.0f, TLV_Common::IMMEDIATE);
        sliders.setSelectedAt(index, false, TLV_Common::IMMEDIATE);
        sliders.setColorAt(index, Qt::blue, TLV_Common::IMMEDIATE);
    }
    EXPECT_EQ(positions.count(), 0);
    EXPECT_EQ(selections.count(), 0);
    EXPECT_EQ(sliders.count(), 1);
    EXPECT_EQ(sliders.sliderGeometry()->colorCount(), 1u);
}

TEST(ChartSlidersTest, SearchesAndHitTests)
{
    C sliders;
    sliders.addVerticalSlider(5.0f, Qt::black, true, false);
    sliders.addVerticalSlider(8.0f, Qt::black, false, false);
    sliders.addHorizontalSlider(5.0f, Qt::black, true, false);

    struct Step
    {
        int from, previous, next;
    };
    // Sliders 0 and 2 are selectable, 1 is not. From -1 the backward search begins at the last
    // slider and the forward one at the first. From 2 forwards and from 0 backwards the result is
    // -1: there is no wrap-around.
    for (const Step& s : {Step{-1, 2, 0}, Step{2, 0, -1}, Step{0, -1, 2}, Step{1, 0, 2}}) {
        EXPECT_EQ(sliders.getIndexOfPrevSelectableSlider(s.from), s.previous) << s.from;
        EXPECT_EQ(sliders.getIndexOfNextSelectableSlider(s.from), s.next) << s.from;
    }

    struct Hit
    {
        QVector3D point;
        int any, selectable;
    };
    // A vertical slider is compared by x, a horizontal one by y, and the distance must be below
    // the tolerance: 5.4 is 0.4 away and hits, 5.5 is exactly 0.5 away and misses.
    for (const Hit& h : {Hit{{5.4f, 100, 0}, 0, 0}, Hit{{5.5f, 100, 0}, -1, -1}, Hit{{7.6f, 100, 0}, 1, -1},
                         Hit{{100, 5.3f, 0}, 2, 2}, Hit{{100, 5.5f, 0}, -1, -1}}) {
        EXPECT_EQ(sliders.getSliderIndexAtPosition(h.point, 0.5f), h.any) << h.point.x() << "," << h.point.y();
        EXPECT_EQ(sliders.getSelectableSliderIndexAtPosition(h.point, 0.5f), h.selectable);
    }

    // A stored type 0 is never hit.
    sliders.sliderGeometry()->setCustomVertex(0, QVector4D(5.0f, 0.0f, 1.0f, 0.0f), TLV_Common::IMMEDIATE);
    EXPECT_EQ(sliders.getTypeAt(0), C::CST_UNDEFINED);
    // The point lies exactly on slider 0, so by distance alone this would give 0.
    EXPECT_EQ(sliders.getSliderIndexAtPosition(QVector3D(5.0f, 100, 0), 0.5f), -1);
}

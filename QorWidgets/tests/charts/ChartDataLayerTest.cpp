/*
 * Tests the chart sample ring buffer from two sides: the scene node that draws it as one or two
 * vertex spans, and the extent the geometry keeps for zooming. The span tests append samples, run
 * the upload by hand and then read the ranges set on the renderers. The extent tests use a
 * geometry without a scene node and tell it first which attribute is in use.
 */
#include "QorWidgets/charts/ChartDataSceneNode.h"
#include "QorWidgets/charts/ChartPlotGeometry.h"

#include <Qt3DRender/QGeometryRenderer>

#include <gtest/gtest.h>

#include <cfloat>

namespace {

// The interval upload the layer's timer would run.
void upload(CChartPlotGeometry* geometry)
{
    // A direct invocation by name finishes before it returns, so the caller can check the spans at
    // once. A failed ASSERT leaves just this helper and the calling test goes on.
    ASSERT_TRUE(QMetaObject::invokeMethod(geometry, "onTimer", Qt::DirectConnection));
}

// One row of the span table: the samples appended to a ring of 10 slots and the vertex ranges
// expected after the upload. The second span has no start field because it is expected to begin at
// slot 0.
struct SpanCase
{
    int samples;
    int firstStart, firstCount;
    bool secondEnabled;
    int secondCount;
};

} // namespace

TEST(ChartDataLayerTest, SpansCoverEverySampleAcrossAWrap)
{
    const SpanCase cases[] = {
        {1, 0, 1, false, 0},
        {2, 0, 2, false, 0},
        {10, 0, 10, false, 0},
        // the 11th sample wraps: slot 0 repeats slot 9, the new sample is slot 1
        {11, 2, 8, true, 2},
        {12, 3, 7, true, 3},
    };
    // With 12 samples the slots 3 to 9 hold samples 3 to 9, and slots 0 to 2 hold sample 9 again,
    // then 10 and 11. That gives 7 vertices from slot 3 and 3 from slot 0.
    for (const SpanCase& c : cases) {
        SCOPED_TRACE(c.samples);
        CChartDataSceneNode layer;
        CChartPlotGeometry* geometry = layer.chartPlotGeometry();
        geometry->setMaxSampleCount(10);
        // A layer without samples has nothing to draw, so its span stays off until the first
        // upload.
        EXPECT_FALSE(layer.firstSpanEntity()->isEnabled());
        for (int i = 0; i < c.samples; ++i)
            geometry->appendCustomVertex(QVector4D(float(i), float(i % 3), 0.0f, 0.0f));
        upload(geometry);
        EXPECT_TRUE(layer.firstSpanEntity()->isEnabled());
        EXPECT_TRUE(layer.firstSpanRenderer()->isEnabled());
        EXPECT_EQ(layer.firstSpanRenderer()->firstVertex(), c.firstStart);
        EXPECT_EQ(layer.firstSpanRenderer()->vertexCount(), c.firstCount);
        EXPECT_EQ(layer.secondSpanEntity()->isEnabled(), c.secondEnabled);
        EXPECT_EQ(layer.secondSpanRenderer()->isEnabled(), c.secondEnabled);
        EXPECT_EQ(layer.secondSpanRenderer()->firstVertex(), 0);
        EXPECT_EQ(layer.secondSpanRenderer()->vertexCount(), c.secondCount);
        // The two spans are separate draws, so without the repeated sample the curve would show a
        // gap between slot 9 and slot 0.
        if (c.secondEnabled) {
            // The second span continues where the first ends.
            EXPECT_EQ(geometry->customVertexAt(0), geometry->customVertexAt(9));
        }
    }
}

TEST(ChartDataLayerTest, ResetDisablesTheSpansAgain)
{
    CChartDataSceneNode layer;
    CChartPlotGeometry* geometry = layer.chartPlotGeometry();
    geometry->setMaxSampleCount(10);
    // Twelve samples in ten slots wrap the ring, so the second span is in use before the reset.
    for (int i = 0; i < 12; ++i)
        geometry->appendCustomVertex(QVector4D(float(i), 0, 0, 0));
    upload(geometry);
    geometry->resetGeometry();
    geometry->appendCustomVertex(QVector4D(1, 1, 0, 0));
    // The renderers are checked after another upload, which brings the ranges from the wrapped
    // state back to a single vertex at slot 0.
    upload(geometry);
    EXPECT_EQ(layer.firstSpanRenderer()->firstVertex(), 0);
    EXPECT_EQ(layer.firstSpanRenderer()->vertexCount(), 1);
    EXPECT_FALSE(layer.secondSpanEntity()->isEnabled());
}

TEST(ChartDataLayerTest, ExtentTable)
{
    QVector<QVector4D> ramp;
    // The ramp runs over x 100 to 200 and y 5 to 10. It holds no zero, so a minimum of 0 can come
    // only from the state left by the reset.
    for (int i = 0; i <= 100; ++i)
        ramp.append(QVector4D(100.0f + i, 5.0f + i * 0.05f, 0.0f, 0.0f));

    {
        SCOPED_TRACE("batch after reset keeps the zero start until invalidated");
        CChartPlotGeometry geometry;
        geometry.setUsedAttributeTypes(CRingBufferGeometry::CustomVertex);
        geometry.resetGeometry();
        geometry.appendCustomVertices(ramp);
        CBox3D box = geometry.boundingBox(1);
        EXPECT_FLOAT_EQ(box.minimum().x(), 0.0f);
        EXPECT_FLOAT_EQ(box.maximum().x(), 200.0f);
        EXPECT_FLOAT_EQ(box.minimum().y(), 0.0f);
        EXPECT_FLOAT_EQ(box.maximum().y(), 10.0f);
        // Invalidating makes the next query take the extent from the stored samples alone, which
        // moves the minimum from (0, 0) to (100, 5).
        geometry.invalidateBoundingBox();
        box = geometry.boundingBox(1);
        EXPECT_FLOAT_EQ(box.minimum().x(), 100.0f);
        EXPECT_FLOAT_EQ(box.maximum().x(), 200.0f);
        EXPECT_FLOAT_EQ(box.minimum().y(), 5.0f);
        EXPECT_FLOAT_EQ(box.maximum().y(), 10.0f);
    }
    {
        SCOPED_TRACE("mask 5 joins y and w; mask 0 leaves y unbounded");
        CChartPlotGeometry geometry;
        geometry.setUsedAttributeTypes(CRingBufferGeometry::CustomVertex);
        geometry.appendCustomVertex(QVector4D(0, 0, 7, -3));
        geometry.appendCustomVertex(QVector4D(1, 1, -9, 2));
        EXPECT_FALSE(geometry.isBoundingBoxValid());
        // Mask bits 0 and 2 select y and w: y covers 0 to 1 and w covers -3 to 2, together -3 to
        // 2. The z values 7 and -9 would widen the range if they were counted.
        CBox3D box = geometry.boundingBox(5);
        EXPECT_FLOAT_EQ(box.minimum().y(), -3.0f);
        EXPECT_FLOAT_EQ(box.maximum().y(), 2.0f);
        EXPECT_FLOAT_EQ(box.minimum().z(), -FLT_MAX);
        EXPECT_FLOAT_EQ(box.maximum().z(), FLT_MAX);
        box = geometry.boundingBox(0);
        EXPECT_FLOAT_EQ(box.minimum().y(), -FLT_MAX);
        EXPECT_FLOAT_EQ(box.maximum().y(), FLT_MAX);
        // The mask affects the vertical range only; x still comes from the samples.
        EXPECT_FLOAT_EQ(box.maximum().x(), 1.0f);
    }
    {
        SCOPED_TRACE("after a wrap min x is the oldest sample's x");
        CChartPlotGeometry geometry;
        geometry.setUsedAttributeTypes(CRingBufferGeometry::CustomVertex);
        geometry.setMaxSampleCount(10);
        QVector<QVector4D> batch;
        for (int i = 0; i < 5; ++i)
            batch.append(QVector4D(float(i), 1, 0, 0));
        geometry.appendCustomVertices(batch);
        for (auto& v : batch)
            v.setX(v.x() + 5.0f);
        geometry.appendCustomVertices(batch);
        for (auto& v : batch)
            v.setX(v.x() + 5.0f);
        // The first two batches fill the ten slots exactly with x 0 to 9. This third one, x 10 to
        // 14, forces the wrap.
        geometry.appendCustomVertices(batch);
        // Without a wrap the oldest sample would be slot 0 with x = 0, and the comparison below
        // would prove nothing.
        ASSERT_GT(geometry.firstSample(), 0);
        const float oldest = geometry.customVertexAt(unsigned(geometry.firstSample())).x();
        EXPECT_GT(oldest, 0.0f);
        EXPECT_FLOAT_EQ(geometry.minCustomVertex().x(), oldest);
        EXPECT_FLOAT_EQ(geometry.maxCustomVertex().x(), 14.0f);
    }
    {
        SCOPED_TRACE("a refused batch into an empty geometry still sets the extent");
        CChartPlotGeometry geometry;
        geometry.setUsedAttributeTypes(CRingBufferGeometry::CustomVertex);
        geometry.setMaxSampleCount(3);
        // Four samples do not fit a capacity of three, so none is stored. The extent is still
        // taken per component: x is 4, 8, 6, 5 and y is 4, 2, 9, 3, giving minima 4 and 2 and
        // maxima 8 and 9.
        geometry.appendCustomVertices({QVector4D(4, 4, 4, 4), QVector4D(8, 2, 0, 0), QVector4D(6, 9, 1, 1),
                                       QVector4D(5, 3, 2, 2)});
        EXPECT_EQ(geometry.sampleCount(), 0);
        EXPECT_TRUE(geometry.isBoundingBoxValid());
        EXPECT_EQ(geometry.minCustomVertex(), QVector4D(4, 2, 0, 0));
        EXPECT_EQ(geometry.maxCustomVertex(), QVector4D(8, 9, 4, 4));
    }
}

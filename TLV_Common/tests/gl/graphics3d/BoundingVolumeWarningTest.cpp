// The appendable geometries drawn by a real Qt3D renderer under Xvfb: in
// every state they pass through (new, filled, emptied again, partly used
// rings of every attribute set the signal streams use) the renderer finds a
// bounding volume it can compute, so that it prints no warning.
#include "TLV_Common/graphics3d/DynamicGeometry.h"
#include "TLV_Common/graphics3d/RingBufferGeometry.h"
#include "TLV_Common/graphics3d/StandardFlatColorMaterial.h"

#include "TestSupport/Qt3DCaptureWindow.h"

#include <Qt3DCore/QEntity>
#include <Qt3DRender/QGeometryRenderer>

#include <QMutex>
#include <QMutexLocker>
#include <QStringList>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Qt3D warns from its job threads.
QMutex g_warningsMutex;
// Guarded by g_warningsMutex: recordWarning adds to it and takeWarnings empties it.
QStringList g_warnings;
// Set in SetUp and put back in TearDown. The messages are passed on to it, so they still show up
// in the test's output.
QtMessageHandler g_previousHandler = nullptr;

// Runs on whichever thread logs the message. Only warnings are recorded; debug, info and critical
// messages are just forwarded.
void recordWarning(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type == QtWarningMsg) {
        QMutexLocker locker(&g_warningsMutex);
        g_warnings << text;
    }
    // The locker's scope has ended here, so the previous handler runs without the mutex held and
    // cannot block other threads that log.
    if (g_previousHandler)
        g_previousHandler(type, context, text);
}

// Takes and clears the list in one locked step, so that each stage of a test sees just the
// warnings logged since the last call and none falls between reading and clearing.
QStringList takeWarnings()
{
    QMutexLocker locker(&g_warningsMutex);
    QStringList taken;
    taken.swap(g_warnings);
    return taken;
}

class BoundingVolumeWarning : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The list is global and outlives a test: warnings logged while an earlier test's window
        // was being destroyed may still be in it and would count against this test.
        takeWarnings();
        g_previousHandler = qInstallMessageHandler(recordWarning);
    }
    void TearDown() override { qInstallMessageHandler(g_previousHandler); }

    // Draws the geometry as points in a window of its own.
    Qt3DRender::QGeometryRenderer* show(TestSupport::Qt3DCaptureWindow& window, Qt3DRender::QGeometry* geometry)
    {
        // The entity hangs under the window's scene and becomes the parent of the geometry, the
        // renderer and the material, so they all end with the scene. The returned renderer and the
        // geometry must not be used after the window is gone.
        auto* entity = new Qt3DCore::QEntity(window.scene());
        auto* renderer = new Qt3DRender::QGeometryRenderer(entity);
        geometry->setParent(entity);
        renderer->setGeometry(geometry);
        renderer->setPrimitiveType(Qt3DRender::QGeometryRenderer::Points);
        auto* material = new CStandardFlatColorMaterial(entity);
        material->init();
        material->setColor(Qt::white);
        entity->addComponent(renderer);
        entity->addComponent(material);
        return renderer;
    }

    // Frames enough for the renderer to have looked at the geometry's latest state.
    static void draw(TestSupport::Qt3DCaptureWindow& window)
    {
        // A failed ASSERT leaves only this function, not the calling test, which goes on with the
        // failure recorded.
        for (int frame = 0; frame < 3; ++frame)
            ASSERT_FALSE(window.capture().isNull());
    }
};

QString joined(const QStringList& warnings)
{
    return warnings.join(QLatin1Char('\n'));
}

TEST_F(BoundingVolumeWarning, DynamicGeometryNewFilledAndEmptiedDrawsWithoutWarning)
{
    TestSupport::Qt3DCaptureWindow window;
    auto* geometry = new CDynamicGeometry();
    // The attribute is added with no vertex behind it, so that the first frames meet an attribute
    // of an empty buffer.
    geometry->addAttributeBuffer(CDynamicGeometry::Vertex);
    show(window, geometry);
    draw(window);
    QStringList warnings = takeWarnings();
    EXPECT_TRUE(warnings.isEmpty()) << "new: " << joined(warnings).toStdString();

    geometry->appendVertex(QVector3D(0.1f, 0.2f, 0.0f));
    geometry->appendVertex(QVector3D(-0.3f, 0.4f, 0.0f));
    geometry->applyGeometry();
    draw(window);
    warnings = takeWarnings();
    EXPECT_TRUE(warnings.isEmpty()) << "filled: " << joined(warnings).toStdString();

    // Emptied while it is still shown: the renderer goes from two points to none on the same
    // geometry object.
    geometry->resetGeometry();
    geometry->applyGeometry();
    draw(window);
    warnings = takeWarnings();
    EXPECT_TRUE(warnings.isEmpty()) << "emptied: " << joined(warnings).toStdString();
}

// A geometry of colours only (no positions) gets a bounding volume too.
TEST_F(BoundingVolumeWarning, DynamicGeometryWithoutPositionsDrawsWithoutWarning)
{
    TestSupport::Qt3DCaptureWindow window;
    auto* geometry = new CDynamicGeometry();
    // The fourth component makes these vertices a different attribute from Vertex, which this
    // geometry never gets. It is filled before it is shown, so the empty state plays no part here.
    geometry->addAttributeBuffer(CDynamicGeometry::CustomVertex);
    geometry->appendCustomVertex(QVector4D(0.1f, 0.2f, 0.0f, 1.0f));
    geometry->applyGeometry();
    show(window, geometry);
    draw(window);
    const QStringList warnings = takeWarnings();
    EXPECT_TRUE(warnings.isEmpty()) << joined(warnings).toStdString();
}

// One attribute layout to test. The append function must add one entry to each attribute named in
// types, so that the attributes stay equally long.
struct RingCase
{
    // Becomes the end of the test's name, so it must be unique among the cases and hold only
    // letters, digits and underscores.
    const char* name;
    CRingBufferGeometry::AttributeTypes types;
    std::function<void(CRingBufferGeometry&)> append;
};

class RingBoundingVolumeWarning : public BoundingVolumeWarning, public ::testing::WithParamInterface<RingCase>
{
};

// Set up as a signal stream's ring is: interval uploads, a start size, then
// samples arriving.
TEST_P(RingBoundingVolumeWarning, RingNewAndFilledDrawsWithoutWarning)
{
    TestSupport::Qt3DCaptureWindow window;
    auto* geometry = new CRingBufferGeometry();
    // The ten samples appended below stay under the start count of 64, so the filled stage is a
    // partly used ring that has not wrapped round.
    geometry->setStartSampleCount(64);
    geometry->setMaxSampleCount(1024);
    geometry->setUsedAttributeTypes(GetParam().types);
    Qt3DRender::QGeometryRenderer* renderer = show(window, geometry);
    draw(window);
    QStringList warnings = takeWarnings();
    EXPECT_TRUE(warnings.isEmpty()) << "new: " << joined(warnings).toStdString();

    for (int sample = 0; sample < 10; ++sample)
        GetParam().append(*geometry);
    geometry->applyGeometry();
    // As a signal-stream layer draws the samples it holds.
    renderer->setVertexCount(10);
    draw(window);
    warnings = takeWarnings();
    EXPECT_TRUE(warnings.isEmpty()) << "filled: " << joined(warnings).toStdString();

    geometry->resetGeometry();
    geometry->applyGeometry();
    // The vertex count is kept by hand: left at 10, it would still ask for ten points of a ring
    // that holds none.
    renderer->setVertexCount(0);
    draw(window);
    warnings = takeWarnings();
    EXPECT_TRUE(warnings.isEmpty()) << "emptied: " << joined(warnings).toStdString();
}

// The last argument names the tests after their case, such as
// SignalStreamLayouts/RingBoundingVolumeWarning.RingNewAndFilledDrawsWithoutWarning/Positions.
INSTANTIATE_TEST_SUITE_P(
    SignalStreamLayouts, RingBoundingVolumeWarning,
    ::testing::Values(
        RingCase{"Positions", CRingBufferGeometry::Vertex,
                 [](CRingBufferGeometry& ring) { ring.appendVertex(QVector3D(0.1f, 0.2f, 0.0f)); }},
        RingCase{"PositionsAndValues", CRingBufferGeometry::Vertex | CRingBufferGeometry::CustomUInt32Value,
                 [](CRingBufferGeometry& ring) {
                     // Both attributes grow by one per sample: after the ten calls there are ten
                     // positions and ten values.
                     ring.appendVertex(QVector3D(0.1f, 0.2f, 0.0f));
                     ring.appendCustomUInt32Value(1);
                 }},
        RingCase{"CustomVertices", CRingBufferGeometry::CustomVertex,
                 [](CRingBufferGeometry& ring) { ring.appendCustomVertex(QVector4D(0.1f, 0.2f, 0.0f, 1.0f)); }},
        RingCase{"Doubles", CRingBufferGeometry::CustomDoubleValue,
                 [](CRingBufferGeometry& ring) { ring.appendCustomDoubleValue(0.5); }},
        RingCase{"DoublesAndValues", CRingBufferGeometry::CustomDoubleValue | CRingBufferGeometry::CustomUInt32Value,
                 [](CRingBufferGeometry& ring) {
                     ring.appendCustomDoubleValue(0.5);
                     ring.appendCustomUInt32Value(3);
                 }}),
    [](const ::testing::TestParamInfo<RingCase>& info) { return std::string(info.param.name); });

} // namespace

// The Qmd height map and its legend drawing what a controller connected to
// the simulator streams, in Qt3D windows with the editor's frame graph.
#include "gl/signalstreams/TssEditorWindow.h"
#include "support/BridgeFixture.h"
#include "support/RenderedFrames.h"
#include "support/TssFixture.h"

#include "QorSim/DataCommands.h"
#include "QorSim/SignalStreamCommands.h"
#include "TLV_CAL/signalstreams/TssDataManager.h"
#include "TLV_CAL/signalstreams/TssQmdTopologyData.h"
#include "Veltrano3/scene/GradientLegendSceneNode.h"
#include "Veltrano3/scene/GradientLegendTextureImage.h"
#include "Veltrano3/signalstreams/QmdTopologyLegendSceneNode.h"
#include "Veltrano3/signalstreams/QmdTopologyMaterial.h"
#include "Veltrano3/signalstreams/QmdTopologySceneNode.h"
#include "Veltrano3/signalstreams/TssSceneManager.h"

#include <Qt3DRender/QCamera>
#include <Qt3DRender/QGeometryRenderer>

#include <QVector3D>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <utility>

using namespace TLV_CAL;
using namespace TLV_CAL_Tests;
using RenderedFrames::Background;
using RenderedFrames::boundsOf;
using RenderedFrames::keep;
using RenderedFrames::near;
using RenderedFrames::settledFrame;
using TssEditorWindow::Editor;
using TssEditorWindow::ReportedMessages;

namespace {

// Stops of the "Jet" palette at 0, 0.5 and 1, and its first segment
// extrapolated to -1 (clamped to black).
const QColor JetLow = QColor::fromRgbF(0.0, 0.0, 0.5);
const QColor JetMiddle = QColor::fromRgbF(0.5, 1.0, 0.5);
const QColor JetHigh = QColor::fromRgbF(0.5, 0.0, 0.0);
const QColor JetBelow = QColor(Qt::black);

// One payload channel for each case of the first test, QmdA to QmdD, because a channel's height
// data cannot start again with fresh bounds. The other tests stay with QmdA. Only the position
// channel names its fields; the payload channels leave that list empty.
std::vector<QorSim::CSimChannel> qmdChannels()
{
    return {{"TrackedScannerPositionXYZ", "mmCartesianSample", {"X", "Y", "Z"}},
            {"QmdA", "qmdPayload", {}},
            {"QmdB", "qmdPayload", {}},
            {"QmdC", "qmdPayload", {}},
            {"QmdD", "qmdPayload", {}}};
}

// Payload records: time stamp, x, y, z, wedge position, raw value.
std::vector<uint8_t> heights(const QVector<QVector3D>& points)
{
    // Time stamp and wedge position are zero in every record, so points differ by their
    // coordinates alone.
    CRecordBytes record;
    for (const QVector3D& point : points)
        record.u64(0).f32(point.x()).f32(point.y()).f32(point.z()).u16(0).raw(4);
    return record.bytes;
}

// The window camera of the legend's layer: window pixels, as the view's
// viewport camera.
void pixelViewportCamera(Editor& editor)
{
    // The camera is found by its object name below the scene root. ASSERT_NE needs a function that
    // returns void; on failure it leaves this helper before the null pointer is used.
    auto* camera = editor.window.scene()->findChild<Qt3DRender::QCamera*>(QStringLiteral("ViewportCamera"));
    ASSERT_NE(nullptr, camera);
    camera->setPosition(QVector3D(0.0f, 0.0f, 1.0f));
    camera->setViewCenter(QVector3D(0.0f, 0.0f, 0.0f));
    // One world unit is one pixel, with the origin in the window's bottom left corner. Seen from z
    // = 1, the planes at 0.1 and 10 enclose z from 0.9 down to -9, so flat geometry at z = 0 is in
    // view.
    camera->lens()->setOrthographicProjection(0.0f, float(editor.window.width()), 0.0f,
                                              float(editor.window.height()), 0.1f, 10.0f);
}

// Creates height map nodes and tells when they draw. The channel name ties the helpers together:
// topologyNode registers it with the manager, and topologyData asks the manager for the geometry
// under that channel's id.
class QmdTopologyDisplayTest : public CTssTest
{
protected:
    // A node of the height map of the payload channel in the editor, with
    // the default settings.
    CQmdTopologySceneNode* topologyNode(Editor& editor, const QString& channel = QStringLiteral("QmdA"))
    {
        auto* node = new CQmdTopologySceneNode(editor.layer, &editor.window, controller,
                                               manager->registerChannel(channel),
                                               CQmdTopologySceneNode::StaticName, QString());
        // The node is not switched on here, so a test can still set the material's range before
        // setEnabled(true) starts the streaming.
        node->loadMaterialProperties(nullptr);
        return node;
    }

    CTssQmdTopologyData* topologyData(const QString& channel = QStringLiteral("QmdA")) const
    {
        // The cast gives null both when there is no geometry for the channel and when it is of
        // another type.
        return qobject_cast<CTssQmdTopologyData*>(manager->getGeometry(manager->channelId(channel)));
    }

    static bool draws(CTssSampleSceneNode* node, int samples)
    {
        // The renderer can still be null while a test waits, so it is checked before anything is
        // read through it. One vertex stands for one sample, and more than asked for also passes,
        // since a running stream goes on adding points.
        return node->firstPartRenderer() && node->firstPartContainer()->isEnabled() &&
               node->firstPartRenderer()->vertexCount() >= samples;
    }
};

TEST_F(QmdTopologyDisplayTest, HeightsAreRoundPointsInTheJetColoursOfTheRangeInUse)
{
    struct Case
    {
        const char* name;
        // Heights and colours are matched by index with the x positions below, so both need
        // exactly three entries.
        QVector<float> z;
        // Manual range; none when mMin > mMax.
        float mMin;
        float mMax;
        QVector<QColor> colours;
    };
    // A colour's place in the palette is (z - minimum) / (maximum - minimum). In the first case
    // 0.5 lies at 4.5 / 9 = 0.5, the middle. With the manual range 0 to 4, z = -4 lies at -1 and
    // comes out black. With -2 to 2, z = -1 lies at 0.25, between the named stops. A flat surface
    // has a span of zero and is expected in the middle colour.
    const Case cases[] = {
        {"lowest, middle and highest of the data", {-4.0f, 0.5f, 5.0f}, 1.0f, 0.0f, {JetLow, JetMiddle, JetHigh}},
        {"a flat surface", {1.0f, 1.0f, 1.0f}, 1.0f, 0.0f, {JetMiddle, JetMiddle, JetMiddle}},
        {"a manual range narrower than the data", {-4.0f, 0.0f, 4.0f}, 0.0f, 4.0f, {JetBelow, JetLow, JetHigh}},
        {"a manual range wider than the data", {-2.0f, -1.0f, 0.0f}, -2.0f, 2.0f,
         {JetLow, QColor::fromRgbF(0.0, 0.5, 1.0), JetMiddle}},
    };
    ASSERT_TRUE(connectWith(qmdChannels()));
    // The points differ in x and share y = 0, so the height shows in the colour and not in the
    // place.
    const QVector<float> xs = {-0.5f, 0.0f, 0.5f};
    std::vector<std::vector<uint8_t>> blocks;
    for (const Case& c : cases) {
        QVector<QVector3D> points;
        for (int i = 0; i < xs.size(); ++i)
            points << QVector3D(xs[i], 0.0f, c.z[i]);
        blocks.push_back(heights(points));
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A payload channel of its own per case: the data keeps its bounds
        // for its whole life.
        const int index = int(&c - cases);
        // The index comes from the address of c, which works because c is a reference into the
        // array; a copy would break it. Index 0 gives QmdA and 3 gives QmdD, so a fifth case also
        // needs a fifth payload channel.
        const QString channel = QStringLiteral("Qmd%1").arg(QChar('A' + index));
        // Scripted before the node is switched on, because switching it on requests the stream
        // that delivers this block.
        scriptBlocks({blocks[size_t(index)]});
        Editor editor;
        CQmdTopologySceneNode* node = topologyNode(editor, channel);
        // Cases with 1 and 0 as their limits skip this and keep the automatic range taken from the
        // data.
        if (c.mMin <= c.mMax) {
            node->material()->setManualScaling(true);
            node->material()->setMMin(c.mMin);
            node->material()->setMMax(c.mMax);
        }
        node->setEnabled(true);
        ASSERT_TRUE(waitUntil([&] { return draws(node, 3); }));
        // The bounds reach the material a moment after the samples.
        ASSERT_TRUE(waitUntil([&] { return node->material()->zMin() == *std::min_element(c.z.begin(), c.z.end()); }));
        // These are the bounds of the data, also under a manual range: in the last case zMax
        // becomes 0 although mMax is 2. Comparing floats exactly works because the heights are
        // sent as 32-bit floats and are not recalculated here.
        ASSERT_TRUE(waitUntil([&] { return node->material()->zMax() == *std::max_element(c.z.begin(), c.z.end()); }));
        EXPECT_EQ(QStringLiteral("geometry of QmdTopology scene node"), topologyData(channel)->objectName());
        EXPECT_EQ(QStringLiteral("QmdTopology first part container"), node->firstPartContainer()->objectName());

        const QImage image = settledFrame(editor.window);
        ASSERT_FALSE(image.isNull());
        keep(image, "qmd-topology.png");
        for (int i = 0; i < xs.size(); ++i) {
            SCOPED_TRACE(i);
            const QPointF point(xs[i], 0.0);
            EXPECT_TRUE(near(c.colours[i], editor.colourNear(image, point, QPointF(0.5, 0.5)), 3))
                << editor.colourNear(image, point, QPointF(0.5, 0.5)).name().toStdString() << " instead of "
                << c.colours[i].name().toStdString();
            const QPoint centre = editor.windowPoint(image, point).toPoint();
            // The search covers 16 by 16 pixels around the expected centre. In the flat case all
            // three points have the same colour, and a search of the whole frame would join them
            // into one wide box.
            const QRect bounds = boundsOf(image, c.colours[i], QRect(centre - QPoint(8, 8), QSize(16, 16)), 3);
            EXPECT_EQ(QSize(6, 6), bounds.size()) << "points of size 6";
            // QRect's corner functions return the outermost pixels inside the box, so a square
            // point would colour them, while a round one leaves them as background.
            for (const QPoint& corner : {bounds.topLeft(), bounds.topRight(), bounds.bottomLeft(), bounds.bottomRight()})
                EXPECT_EQ(Background, image.pixelColor(corner)) << "the corners stay background";
        }
        // The node is switched off and deleted while its editor still exists; the editor goes at
        // the end of the pass.
        node->setEnabled(false);
        delete node;
    }
}

// The legend's part of a frame: the bottom right corner (placement 4).
QImage legendArea(const QImage& frame, const QSize& legendSize)
{
    // Image rows count from the top, so the bottom right corner starts at the frame's size minus
    // the legend's size.
    return frame.copy(QRect(QPoint(frame.width() - legendSize.width(), frame.height() - legendSize.height()),
                            legendSize));
}

// A plain gradient legend of "Jet" at placement 4 with three decimals over
// the range, drawn alone in a window like the editor's.
QImage referenceLegend(const QSize& windowSize, float minimum, float maximum)
{
    // Only the width is handed on. The caller passes the size of the frame under test, so both
    // legends are placed in windows of equal width.
    Editor editor(QRectF(-1, -1, 2, 2), windowSize.width());
    pixelViewportCamera(editor);
    auto* viewport = new CVectorEditorSceneNode(editor.window.scene(), &editor.window);
    viewport->setLayer(editor.frameGraph->viewportLayer());
    auto* legend = new CGradientLegendSceneNode(viewport, &editor.window);
    legend->setLayer(editor.frameGraph->viewportLayer());
    legend->setPaletteName(QStringLiteral("Jet"));
    legend->setLegendPosition(4);
    legend->setDecimals(3);
    legend->setMinimum(minimum);
    legend->setMaximum(maximum);
    // No scene manager drives this legend, so the update steps are called by hand, after palette,
    // position, decimals and range are set.
    legend->updateLegend();
    legend->updateGeometry();
    legend->sceneNodeRegistered(0);
    legend->updateTextureImage();
    return settledFrame(editor.window);
}

TEST_F(QmdTopologyDisplayTest, TheLegendStatesTheRangeAndFollowsAPacketThatWidensIt)
{
    ASSERT_TRUE(connectWith(qmdChannels()));
    const int pixels = 320;
    Editor editor(QRectF(-1, -1, 2, 2), pixels);
    pixelViewportCamera(editor);
    auto* viewport = new CVectorEditorSceneNode(editor.window.scene(), &editor.window);
    viewport->setLayer(editor.frameGraph->viewportLayer());
    CTssSceneManager sceneManager;
    sceneManager.setOwner(&editor.window);
    sceneManager.setSampleParentSceneNode(editor.layer);
    sceneManager.setCombinationParentSceneNode(editor.layer);
    sceneManager.setTopologyParentSceneNode(editor.layer);
    sceneManager.setViewportLayerSceneNode(viewport);
    // The parents and the viewport layer are set before the controller; the nodes are fetched
    // after it.
    sceneManager.setViewedController(controller);
    CQmdTopologySceneNode* node = sceneManager.topologySceneNode();
    CQmdTopologyLegendSceneNode* legend = sceneManager.topologyLegendSceneNode();
    ASSERT_NE(nullptr, node);
    ASSERT_NE(nullptr, legend);

    // Read once, and used to crop every frame and reference alike.
    const QSize legendSize = legend->textureImage()->size();
    ASSERT_FALSE(legendSize.isEmpty());
    legend->setEnabled(true);
    struct Phase
    {
        const char* name;
        std::vector<std::vector<uint8_t>> blocks;
        // The limits the legend must show after this phase, with the earlier packets included: -1
        // to 1 first, then -3.25 to 2.5.
        float minimum;
        float maximum;
    };
    // The points stay left of the legend.
    const Phase phases[] = {
        {"the first packet", {heights({{-0.75f, 0.0f, -1.0f}, {-0.5f, 0.0f, 1.0f}})}, -1.0f, 1.0f},
        {"a packet that widens the bounds",
         {heights({{-0.75f, 0.5f, -3.25f}, {-0.75f, -0.5f, 0.0f}, {-0.5f, 0.25f, 2.5f}})},
         -3.25f,
         2.5f},
    };
    for (const Phase& phase : phases) {
        SCOPED_TRACE(phase.name);
        // A new request streams the phase's packets: a new stream starts a
        // new ring, but the data keeps its bounds.
        scriptBlocks(phase.blocks);
        // The node is still on from the first phase when the second begins, so it is switched off
        // first to make the next line a new request.
        node->setEnabled(false);
        node->setEnabled(true);
        // This compares pointers, not text, to recognise the first phase. The two points left from
        // it cannot pass for the three of the second.
        const int samples = phase.name == phases[0].name ? 2 : 3;
        ASSERT_TRUE(waitUntil([&] { return draws(node, samples); }))
            << "drawn " << (node->firstPartRenderer() ? node->firstPartRenderer()->vertexCount() : -1) << " of "
            << topologyData()->sampleCount();
        // Drawn samples do not yet mean an updated legend, so its range is awaited separately
        // before the frame is taken.
        ASSERT_TRUE(waitUntil([&] {
            return legend->textureImage()->minimum() == phase.minimum &&
                   legend->textureImage()->maximum() == phase.maximum;
        }));
        const QImage frame = settledFrame(editor.window);
        ASSERT_FALSE(frame.isNull());
        keep(frame, "qmd-legend.png");
        const QImage expected = referenceLegend(frame.size(), phase.minimum, phase.maximum);
        keep(expected, "qmd-legend-reference.png");
        EXPECT_EQ(legendArea(expected, legendSize), legendArea(frame, legendSize)) << "the range's labels";
        // Two blank areas would also be equal, so dark pixels must be found in the legend as well.
        EXPECT_FALSE(boundsOf(legendArea(frame, legendSize), Qt::black, QRect(QPoint(), legendSize), 40).isEmpty())
            << "the legend is drawn";
    }
    // The same number of decimals as the reference legend is given.
    EXPECT_EQ(3u, legend->textureImage()->decimals());
    // The check above sees the labels: another range looks otherwise.
    const QImage frame = settledFrame(editor.window);
    EXPECT_NE(legendArea(referenceLegend(frame.size(), -1.0f, 1.0f), legendSize), legendArea(frame, legendSize));

    // Lets go of the controller while the manager, the nodes and the window still exist.
    sceneManager.setViewedController(nullptr);
}

TEST_F(QmdTopologyDisplayTest, ASecondEditorCannotShowTheHeightMapTheFirstShows)
{
    ASSERT_TRUE(connectWith(qmdChannels()));
    QorSim::CSignalStreamSettings streaming;
    streaming.samplesPerSecond = 1000;
    streaming.samplesPerBlock = 10;
    streaming.blocksPerStream = 0;
    // Single points at the origin with heights 0, 1, 2, 0 and so on. There are many of them so
    // that the first editor still receives data after the second was refused.
    for (int block = 0; block < 200; ++block)
        streaming.scriptedPayloads.push_back(heights({{0.0f, 0.0f, float(block % 3)}}));
    sim.commands.data->signalStreams()->setSettings(streaming);

    Editor first;
    Editor second;
    CQmdTopologySceneNode* shown = topologyNode(first);
    // Both nodes use the default channel QmdA, which is what brings them into conflict.
    CQmdTopologySceneNode* refused = topologyNode(second);
    shown->setEnabled(true);
    ASSERT_TRUE(waitUntil([&] { return draws(shown, 1); }));

    // Created after the first node draws, so it collects only what the second activation reports.
    ReportedMessages reports;
    refused->setEnabled(true);
    // Checked without waiting: the refusal has to be complete when setEnabled returns.
    EXPECT_FALSE(refused->isEnabled()) << "it switches itself off";
    EXPECT_EQ(nullptr, refused->firstPartContainer());
    const QList<ReportedMessages::Message> failures = reports.named(QStringLiteral("VT_OperationFailed"));
    ASSERT_EQ(1, failures.size());
    EXPECT_EQ(controller, failures.first().sender);
    EXPECT_EQ(QStringLiteral("CQmdTopologySceneNode::requestTssData()"), failures.first().place);
    EXPECT_EQ(QStringLiteral("Activating the QMD Topology layer"),
              failures.first().parameters.value(QStringLiteral("OPERATION")));

    // The first editor goes on drawing.
    const int before = topologyData()->sampleCount();
    // Two samples beyond the current count prove that the stream still runs; the old geometry
    // alone would not be enough.
    ASSERT_TRUE(waitUntil([&] { return draws(shown, before + 2); }));
    const QImage image = settledFrame(first.window);
    keep(image, "qmd-first-editor.png");
    // The colour changes with the height that arrived last, so the test only asks for something
    // other than background.
    EXPECT_NE(Background, first.colourNear(image, QPointF(0.0, 0.0), QPointF(0.5, 0.5)));
    shown->setEnabled(false);
}

} // namespace

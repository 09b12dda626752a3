/*
 * Builds the vector editor's frame graph on its own, without a window, and compares its structure
 * and render states with fixed expectations. One test compares the printed tree as a whole;
 * another walks the Qt3D nodes through findChildren() and checks how layers, filters and states
 * are linked. Both depend on the order in which the nodes were created and on their exact object
 * names, so moving or renaming a node means changing the expectations too.
 */
#include "Veltrano3/editor/VectorEditorFrameGraph.h"

#include "support/CapturedDebugOutput.h"

#include <Qt3DRender/QBlendEquation>
#include <Qt3DRender/QBlendEquationArguments>
#include <Qt3DRender/QClearBuffers>
#include <Qt3DRender/QCullFace>
#include <Qt3DRender/QDepthTest>
#include <Qt3DRender/QLayer>
#include <Qt3DRender/QLayerFilter>
#include <Qt3DRender/QNoDepthMask>
#include <Qt3DRender/QRenderStateSet>

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// The dump with each id replaced by N. Trailing blanks and the odd spellings of some names count,
// since the lines are compared exactly. The ten entries at the end, directly under the root, are
// the layers although their names end in LayerFilter; the real filters sit further in, below the
// camera selectors.
const char* const ExpectedTree = R"(CVectorEditorFrameGraph, Id = N
 | 
 +-SurfaceSelector, Id = N
 |  | 
 |  +-ClearBuffer, Id = N
 |  |  | 
 |  |  +-NoDraw, Id = N
 |  | 
 |  +-ContentCameraSelector, Id = N
 |  |  | 
 |  |  +-BackdropRenderStateSet, Id = N
 |  |  |  | 
 |  |  |  +-BackdropLayerFilter, Id = N
 |  |  | 
 |  |  +-BackgroundDecorationRenderStateSet, Id = N
 |  |  |  | 
 |  |  |  +-BackgroundDecorationLayerFilter, Id = N
 |  |  |  | 
 |  |  |  +-ackgroundDecorationDepthTest, Id = N
 |  |  | 
 |  |  +-ContentRenderStateSet, Id = N
 |  |  |  | 
 |  |  |  +-JobLinesLayerFilter, Id = N
 |  |  |  | 
 |  |  |  +-TssDataLayerFilter, Id = N
 |  |  |  | 
 |  |  |  +-ContentDepthTest, Id = N
 |  |  | 
 |  |  +-BackgroundRenderStateSet, Id = N
 |  |  |  | 
 |  |  |  +-BackgroundLayerFilter, Id = N
 |  |  |  | 
 |  |  |  +-BackgroundDepthTest, Id = N
 |  |  | 
 |  |  +-GridRenderStateSet, Id = N
 |  |  |  | 
 |  |  |  +-GridLayerFilter, Id = N
 |  |  |  | 
 |  |  |  +-pGridDepthTest, Id = N
 |  |  | 
 |  |  +-MachineModelRenderStateSet, Id = N
 |  |  |  | 
 |  |  |  +-pMachineModelLayerFilter, Id = N
 |  |  |  | 
 |  |  |  +-MachineModelDepthTest, Id = N
 |  |  |  | 
 |  |  |  +-MachineModelCullFace, Id = N
 |  |  | 
 |  |  +-ContentDecorationRenderStateSet, Id = N
 |  |     | 
 |  |     +-ContentDecorationLayerFilter, Id = N
 |  |     | 
 |  |     +-Qt3DRender::QNoDepthMask, Id = N
 |  | 
 |  +-ViewportCameraSelector, Id = N
 |  |  | 
 |  |  +-ViewportRenderStateSet, Id = N
 |  |     | 
 |  |     +-pViewportLayerFilter, Id = N
 |  |     | 
 |  |     +-Qt3DRender::QNoDepthMask, Id = N
 |  | 
 |  +-WindowFrameCameraSelector, Id = N
 |     | 
 |     +-WindowFrameLayerFilter, Id = N
 |        | 
 |        +-WindowFrameRenderStateSet, Id = N
 |           | 
 |           +-WindowFrameBlendEquation, Id = N
 |           | 
 |           +-WindowFrameBlendEquationArguments, Id = N
 |           | 
 |           +-Qt3DRender::QNoDepthMask, Id = N
 | 
 +-BackgroundLayerFilter, Id = N
 | 
 +-BackdropLayerFilter, Id = N
 | 
 +-GridLayerFilter, Id = N
 | 
 +-BackgroundDecorationLayerFilter, Id = N
 | 
 +-JobLinesLayerFilter, Id = N
 | 
 +-TssDataLayerFilter, Id = N
 | 
 +-MachineModelLayerFilter, Id = N
 | 
 +-ContentDecorationLayerFilter, Id = N
 | 
 +-ViewportLayerFilter, Id = N
 | 
 +-WindowFrameLayerFilter, Id = N)";

TEST(VectorEditorFrameGraphTest, DumpListsTheTreeWithNamesAndIds)
{
    CVectorEditorFrameGraph frameGraph;
    QStringList lines;
    {
        // The inner scope ends the capture before the assertions run. The lines are fetched while
        // the capturing object is still alive.
        CapturedDebugOutput output;
        frameGraph.dumpFrameGraph();
        lines = CapturedDebugOutput::lines();
    }
    // Has to be fatal, as first() on an empty list is not allowed.
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(QStringLiteral("CVectorEditorFrameGraph, Id = %1").arg(frameGraph.id().id()), lines.first());
    // A single blank before the branch marks a direct child of the root, and the id proves that
    // this line is the layer and not the filter of the same name.
    EXPECT_TRUE(lines.contains(QStringLiteral(" +-JobLinesLayerFilter, Id = %1").arg(frameGraph.jobLinesLayer()->id().id())));

    QStringList normalised;
    // Ids differ from run to run, so "GridLayerFilter, Id = 42" becomes "GridLayerFilter, Id = N".
    // The pattern is tied to the line's end, and the replacement works on a copy because replace()
    // changes the string in place.
    for (const QString& line : lines)
        normalised << QString(line).replace(QRegularExpression(QStringLiteral("Id = \\d+$")), QStringLiteral("Id = N"));
    EXPECT_EQ(QString::fromLatin1(ExpectedTree).split(QLatin1Char('\n')), normalised)
        << normalised.join(QLatin1Char('\n')).toStdString();
}

TEST(VectorEditorFrameGraphTest, NodeDescriptionOfNullIsEmpty)
{
    EXPECT_TRUE(CVectorEditorFrameGraph::nodeDescription(nullptr).isEmpty());
}

// Ten filters with one layer each, and each of the ten layers found in exactly one filter,
// together make a one-to-one match: no layer is left undrawn and none is drawn through two
// filters.
TEST(VectorEditorFrameGraphTest, EveryLayerIsRecursiveAndTheOnlyLayerOfExactlyOneFilter)
{
    CVectorEditorFrameGraph frameGraph;
    const QList<Qt3DRender::QLayer*> layers = {
        frameGraph.backgroundLayer(),           frameGraph.backdropLayer(),     frameGraph.gridLayer(),
        frameGraph.backgroundDecorationLayer(), frameGraph.jobLinesLayer(),     frameGraph.tssDataLayer(),
        frameGraph.machineModelLayer(),         frameGraph.contentDecorationLayer(),
        frameGraph.viewportLayer(),             frameGraph.windowFrameLayer()};
    const auto filters = frameGraph.findChildren<Qt3DRender::QLayerFilter*>();
    ASSERT_EQ(10, filters.size());
    for (Qt3DRender::QLayerFilter* filter : filters) {
        ASSERT_EQ(1, filter->layers().size()) << filter->objectName().toStdString();
        EXPECT_EQ(Qt3DRender::QLayerFilter::AcceptAnyMatchingLayers, filter->filterMode());
    }
    for (Qt3DRender::QLayer* layer : layers) {
        ASSERT_NE(nullptr, layer);
        SCOPED_TRACE(layer->objectName().toStdString());
        EXPECT_TRUE(layer->recursive());
        EXPECT_EQ(&frameGraph, layer->parent());
        int users = 0;
        for (Qt3DRender::QLayerFilter* filter : filters)
            users += filter->layers().contains(layer) ? 1 : 0;
        EXPECT_EQ(1, users);
    }
    // findChildren() walks depth first in creation order, so index 6 is the seventh filter in the
    // tree: backdrop, background decoration, job lines, samples, background, grid, machine model.
    // That order is also the order of the branches.
    EXPECT_EQ("pMachineModelLayerFilter",
              frameGraph.findChildren<Qt3DRender::QLayerFilter*>().at(6)->objectName().toStdString());
    EXPECT_EQ(frameGraph.machineModelLayer(), frameGraph.findChildren<Qt3DRender::QLayerFilter*>().at(6)->layers().first());

    auto* clear = frameGraph.findChild<Qt3DRender::QClearBuffers*>();
    ASSERT_NE(nullptr, clear);
    EXPECT_EQ(QColor(Qt::white), clear->clearColor());
    EXPECT_EQ(Qt3DRender::QClearBuffers::ColorDepthBuffer, clear->buffers());
    // The new colour has to reach the clear node found above, which was white until now.
    frameGraph.setClearColor(Qt::darkCyan);
    EXPECT_EQ(QColor(Qt::darkCyan), clear->clearColor());
    EXPECT_EQ(QRectF(0, 0, 1, 1), frameGraph.normalizedRect());

    using Depth = Qt3DRender::QDepthTest;
    // The functions differ for fragments at equal depth: LessOrEqual lets the later one through,
    // Less keeps the one already there.
    const std::pair<const char*, Depth::DepthFunction> depthTests[] = {
        {"ackgroundDecorationDepthTest", Depth::LessOrEqual}, {"ContentDepthTest", Depth::Less},
        {"BackgroundDepthTest", Depth::LessOrEqual},          {"pGridDepthTest", Depth::Less},
        {"MachineModelDepthTest", Depth::LessOrEqual}};
    // The count keeps the table complete: a sixth depth test would fail here even though the loop
    // does not look for it.
    ASSERT_EQ(5, frameGraph.findChildren<Depth*>().size());
    for (const auto& depthTest : depthTests) {
        auto* state = frameGraph.findChild<Depth*>(QLatin1String(depthTest.first));
        ASSERT_NE(nullptr, state) << depthTest.first;
        EXPECT_EQ(depthTest.second, state->depthFunction()) << depthTest.first;
        // Being a child of the state set is not enough; the state must also be added to it to take
        // part in rendering, so both are checked.
        auto* set = qobject_cast<Qt3DRender::QRenderStateSet*>(state->parent());
        ASSERT_NE(nullptr, set);
        EXPECT_TRUE(set->renderStates().contains(state));
    }
    auto* cullFace = frameGraph.findChild<Qt3DRender::QCullFace*>(QStringLiteral("MachineModelCullFace"));
    ASSERT_NE(nullptr, cullFace);
    EXPECT_EQ(Qt3DRender::QCullFace::Back, cullFace->mode());
    // These sets must not write depth, so what they draw cannot hide something drawn later.
    // Exactly one mask is expected in each.
    for (const char* name : {"ContentDecorationRenderStateSet", "ViewportRenderStateSet", "WindowFrameRenderStateSet"}) {
        auto* set = frameGraph.findChild<Qt3DRender::QRenderStateSet*>(QLatin1String(name));
        ASSERT_NE(nullptr, set);
        int masks = 0;
        for (Qt3DRender::QRenderState* state : set->renderStates())
            masks += qobject_cast<Qt3DRender::QNoDepthMask*>(state) ? 1 : 0;
        EXPECT_EQ(1, masks) << name;
    }
    EXPECT_TRUE(frameGraph.findChild<Qt3DRender::QRenderStateSet*>(QStringLiteral("BackdropRenderStateSet"))
                    ->renderStates()
                    .isEmpty());

    auto* arguments = frameGraph.findChild<Qt3DRender::QBlendEquationArguments*>();
    ASSERT_NE(nullptr, arguments);
    // One for the source and Zero for the destination replace what is there: with an additive
    // equation, 0.3 drawn over 0.8 gives 0.3 * 1 + 0.8 * 0 = 0.3, for colour and alpha alike.
    EXPECT_EQ(Qt3DRender::QBlendEquationArguments::One, arguments->sourceRgb());
    EXPECT_EQ(Qt3DRender::QBlendEquationArguments::One, arguments->sourceAlpha());
    EXPECT_EQ(Qt3DRender::QBlendEquationArguments::Zero, arguments->destinationRgb());
    EXPECT_EQ(Qt3DRender::QBlendEquationArguments::Zero, arguments->destinationAlpha());
    EXPECT_EQ(-1, arguments->bufferIndex());
}

} // namespace

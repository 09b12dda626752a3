// The editor's frame graph drawing real entities under Xvfb.
#include "Veltrano3/editor/VectorEditorFrameGraph.h"

#include "TLV_Common/graphics3d/StandardFlatColorMaterial.h"
#include "support/RenderedFrames.h"

#include <Qt3DCore/QTransform>
#include <Qt3DExtras/QCuboidMesh>
#include <Qt3DRender/QCamera>
#include <Qt3DRender/QDepthTest>
#include <Qt3DRender/QEffect>
#include <Qt3DRender/QRenderPass>
#include <Qt3DRender/QTechnique>
#include <Qt3DRender/QLayer>

#include <gtest/gtest.h>

namespace {

using namespace RenderedFrames;

// A capture window drawing with the editor's frame graph; all three cameras
// show x and y in [-1, 1].
class EditorFrame
{
public:
    EditorFrame()
    {
        frameGraph = new CVectorEditorFrameGraph();
        frameGraph->setSurface(&window);
        window.useFrameGraph(frameGraph);
        frameGraph->setContentCamera(window.camera());
        viewportCamera = new Qt3DRender::QCamera(window.scene());
        viewportCamera->setObjectName(QStringLiteral("ViewportCamera"));
        viewportCamera->lens()->setOrthographicProjection(-1.0f, 1.0f, -1.0f, 1.0f, 0.1f, 100.0f);
        viewportCamera->setPosition(QVector3D(0.0f, 0.0f, 10.0f));
        viewportCamera->setViewCenter(QVector3D(0.0f, 0.0f, 0.0f));
        frameGraph->setViewportCamera(viewportCamera);
        windowFrameCamera = new Qt3DRender::QCamera(window.scene());
        windowFrameCamera->setObjectName(QStringLiteral("WindowFrameCamera"));
        windowFrameCamera->lens()->setOrthographicProjection(-1.0f, 1.0f, -1.0f, 1.0f, -1.0f, 1.0f);
        frameGraph->setWindowFrameCamera(windowFrameCamera);
    }

    // A flat box covering 'area' around depth z, in one colour.
    Qt3DCore::QEntity* box(Qt3DCore::QNode* parent, const QRectF& area, float z, const QColor& colour,
                           Qt3DRender::QLayer* layer, bool depthTested = false)
    {
        auto* entity = new Qt3DCore::QEntity(parent ? parent : window.scene());
        auto* mesh = new Qt3DExtras::QCuboidMesh(entity);
        mesh->setXExtent(float(area.width()));
        mesh->setYExtent(float(area.height()));
        mesh->setZExtent(0.1f);
        auto* transform = new Qt3DCore::QTransform(entity);
        transform->setTranslation(QVector3D(float(area.center().x()), float(area.center().y()), z));
        auto* material = new CStandardFlatColorMaterial(entity);
        material->init();
        material->setColor(colour);
        if (depthTested) {
            auto* depthTest = new Qt3DRender::QDepthTest(material);
            depthTest->setDepthFunction(Qt3DRender::QDepthTest::Less);
            material->effect()->techniques().first()->renderPasses().first()->addRenderState(depthTest);
        }
        entity->addComponent(mesh);
        entity->addComponent(transform);
        entity->addComponent(material);
        if (layer)
            entity->addComponent(layer);
        return entity;
    }

    TestSupport::Qt3DCaptureWindow window {QSize(96, 96)};
    CVectorEditorFrameGraph* frameGraph = nullptr;
    Qt3DRender::QCamera* viewportCamera = nullptr;
    Qt3DRender::QCamera* windowFrameCamera = nullptr;
};

const QRectF LeftHalf(-0.9, -0.9, 0.8, 1.8);
const QRectF RightHalf(0.1, -0.9, 0.8, 1.8);

TEST(FrameGraphRendering, ClearsToWhiteThenToTheViewsColour)
{
    EditorFrame frame;
    const QImage fresh = settledFrame(frame.window);
    ASSERT_FALSE(fresh.isNull());
    keep(fresh, "framegraph-fresh.png");
    EXPECT_EQ(QColor(Qt::white), colourAt(fresh, 0.0f, 0.0f));
    EXPECT_EQ(QColor(Qt::white), colourAt(fresh, -0.95f, 0.95f));

    frame.frameGraph->setClearColor(QColor(20, 40, 200));
    const QImage coloured = settledFrame(frame.window);
    EXPECT_EQ(QColor(20, 40, 200), colourAt(coloured, 0.0f, 0.0f));
}

TEST(FrameGraphRendering, OnlyEntitiesUnderALayerOfTheFrameGraphAreDrawn)
{
    EditorFrame frame;
    frame.box(nullptr, LeftHalf, 0.0f, Qt::red, nullptr);
    frame.box(nullptr, RightHalf, 0.0f, Qt::red, new Qt3DRender::QLayer(frame.window.scene()));
    const QImage none = settledFrame(frame.window);
    keep(none, "framegraph-unlayered.png");
    EXPECT_EQ(QColor(Qt::white), colourAt(none, -0.5f, 0.0f)) << "no layer: drawn by no pass";
    EXPECT_EQ(QColor(Qt::white), colourAt(none, 0.5f, 0.0f)) << "a foreign layer: drawn by no pass";

    // A plain entity below a layered one is drawn in that layer's pass.
    auto* layered = new Qt3DCore::QEntity(frame.window.scene());
    layered->addComponent(frame.frameGraph->jobLinesLayer());
    auto* inner = new Qt3DCore::QEntity(layered);
    frame.box(inner, LeftHalf, 0.0f, Qt::blue, nullptr);
    const QImage nested = settledFrame(frame.window);
    keep(nested, "framegraph-nested.png");
    EXPECT_EQ(QColor(Qt::blue), colourAt(nested, -0.5f, 0.0f));
    EXPECT_EQ(QColor(Qt::white), colourAt(nested, 0.5f, 0.0f));
}

TEST(FrameGraphRendering, EveryLayerIsDrawnByItsPass)
{
    EditorFrame frame;
    const QList<Qt3DRender::QLayer*> layers = {
        frame.frameGraph->backdropLayer(),     frame.frameGraph->backgroundDecorationLayer(),
        frame.frameGraph->jobLinesLayer(),     frame.frameGraph->tssDataLayer(),
        frame.frameGraph->backgroundLayer(),   frame.frameGraph->gridLayer(),
        frame.frameGraph->machineModelLayer(), frame.frameGraph->contentDecorationLayer(),
        frame.frameGraph->viewportLayer(),     frame.frameGraph->windowFrameLayer()};
    for (int i = 0; i < layers.size(); ++i) {
        const float x = -0.95f + 0.19f * float(i);
        frame.box(nullptr, QRectF(x, -0.5, 0.15, 1.0), 0.0f, QColor::fromHsv(i * 30, 255, 255), layers.at(i));
    }
    const QImage image = settledFrame(frame.window);
    keep(image, "framegraph-passes.png");
    for (int i = 0; i < layers.size(); ++i) {
        const float x = -0.95f + 0.19f * float(i) + 0.075f;
        EXPECT_TRUE(near(QColor::fromHsv(i * 30, 255, 255), colourAt(image, x, 0.0f)))
            << layers.at(i)->objectName().toStdString();
    }
}

TEST(FrameGraphRendering, ContentDecorationDoesNotHideLaterGeometryThroughDepth)
{
    EditorFrame frame;
    // In front of the later quads (the cameras look down from z = 10).
    frame.box(nullptr, LeftHalf, 2.0f, Qt::red, frame.frameGraph->contentDecorationLayer());
    frame.box(nullptr, RightHalf, 2.0f, Qt::red, frame.frameGraph->jobLinesLayer());
    // Later quads behind them that test depth themselves.
    frame.box(nullptr, LeftHalf, 0.0f, Qt::blue, frame.frameGraph->viewportLayer(), true);
    frame.box(nullptr, RightHalf, 0.0f, Qt::blue, frame.frameGraph->viewportLayer(), true);
    const QImage image = settledFrame(frame.window);
    keep(image, "framegraph-depth.png");
    EXPECT_EQ(QColor(Qt::blue), colourAt(image, -0.5f, 0.0f)) << "no depth written by the decoration";
    EXPECT_EQ(QColor(Qt::red), colourAt(image, 0.5f, 0.0f)) << "job lines write depth";
}

TEST(FrameGraphRendering, TheWindowFrameIsDrawnLastAndOpaque)
{
    EditorFrame frame;
    frame.frameGraph->setClearColor(Qt::black);
    frame.box(nullptr, QRectF(-0.9, -0.9, 1.8, 1.8), 0.0f, Qt::red, frame.frameGraph->viewportLayer());
    frame.box(nullptr, QRectF(-0.5, -0.5, 1.0, 1.0), 0.0f, QColor(0, 255, 0, 128), frame.frameGraph->windowFrameLayer());
    const QImage image = settledFrame(frame.window);
    keep(image, "framegraph-window-frame.png");
    EXPECT_EQ(QColor(0, 255, 0), colourAt(image, 0.0f, 0.0f)) << "source colour unchanged, destination dropped";
    EXPECT_EQ(QColor(Qt::red), colourAt(image, -0.7f, 0.0f));
}

} // namespace

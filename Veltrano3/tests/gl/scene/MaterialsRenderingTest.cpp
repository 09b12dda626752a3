// The program's own materials and shader programs drawn by Mesa under Xvfb.
#include "Veltrano3/editor/ShaderManager.h"
#include "Veltrano3/scene/ExtendedFlatColorMaterial.h"
#include "Veltrano3/scene/FlatTextureMaterial.h"
#include "Veltrano3/scene/GradientLegendSceneNode.h"
#include "Veltrano3/scene/GradientLegendTextureImage.h"
#include "Veltrano3/scene/PreviewNodesMaterial.h"

#include "TLV_Common/graphics3d/ShaderResources.h"
#include "TLV_Common/util/PaletteData.h"
#include "TLV_Common/util/PaletteManager.h"
#include "support/RenderedFrames.h"

#include <Qt3DCore/QTransform>
#include <Qt3DExtras/QCuboidMesh>
#include <Qt3DRender/QCamera>
#include <Qt3DRender/QEffect>
#include <Qt3DRender/QFilterKey>
#include <Qt3DRender/QRenderPass>
#include <Qt3DRender/QShaderProgram>
#include <Qt3DRender/QTechnique>

#include <QMutex>
#include <QMutexLocker>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace RenderedFrames;

// One corner of a strip. The kind travels in the first component of the custom vertex, where the
// preview material takes the line's colour from it; the tests with other materials pass it along
// without checking it.
struct StripVertex
{
    QVector3D position;
    float kind;
};

// One geometry node of line strips (or triangles) with a line kind per vertex.
CGraphicComponentSceneNode* geometryNode(Qt3DCore::QNode* parent, const QList<QList<StripVertex>>& strips,
                                         Qt3DRender::QGeometryRenderer::PrimitiveType type)
{
    auto* node = new CGraphicComponentSceneNode(parent, nullptr);
    node->clearGeometry();
    {
        // Held from the first vertex to the primitive type, so that no reader of the geometry sees
        // it half built. The block ends before the node is registered, which releases the lock
        // first.
        QWriteLocker locker(node->geometryLock());
        node->beginAppend();
        for (const QList<StripVertex>& strip : strips) {
            // Starts a new strip; without it the last vertex of one strip would be joined to the
            // first of the next.
            node->newSegment();
            for (const StripVertex& vertex : strip) {
                node->addIndexedVertex(vertex.position);
                // Exactly one custom vertex for each position, in the same order, so that the two
                // stay paired.
                node->addCustomVertex(QVector4D(vertex.kind, 2.0f, 0.0f, 0.0f));
            }
        }
        node->endAppend();
        node->setPrimitiveType(type);
    }
    node->sceneNodeRegistered(0);
    return node;
}

// The triangle covers the part of the clip square where x + y < 0. The points (-0.5, -0.5) and
// (-0.9, 0.7) have sums of -1 and -0.2 and lie inside; (0.5, 0.5) lies outside.
TEST(MaterialsRendering, ExtendedFlatColourTakesPositionsAsClipCoordinatesAtIdentity)
{
    TestSupport::Qt3DCaptureWindow window;
    window.setClearColor(Qt::white);
    // The camera would squeeze the triangle to a dot; the material ignores it.
    window.camera()->lens()->setOrthographicProjection(-100.0f, 100.0f, -100.0f, 100.0f, 0.1f, 100.0f);
    CGraphicComponentSceneNode* node = geometryNode(
        window.scene(), {{{QVector3D(-1, -1, 0), 0}, {QVector3D(1, -1, 0), 0}, {QVector3D(-1, 1, 0), 0}}},
        Qt3DRender::QGeometryRenderer::Triangles);
    auto* material = new CExtendedFlatColorMaterial(node);
    material->initTechnique();
    material->setColor(Qt::magenta);
    node->addComponent(material);

    const QImage image = settledFrame(window);
    ASSERT_FALSE(image.isNull());
    keep(image, "extended-flat-colour.png");
    EXPECT_EQ(QColor(Qt::magenta), colourAt(image, -0.5f, -0.5f));
    EXPECT_EQ(QColor(Qt::magenta), colourAt(image, -0.9f, 0.7f));
    EXPECT_EQ(QColor(Qt::white), colourAt(image, 0.5f, 0.5f));

    // A matrix moves it: scaled by a half about the origin.
    QMatrix4x4 half;
    half.scale(0.5f);
    // The corners are now (-0.5, -0.5), (0.5, -0.5) and (-0.5, 0.5). The point (-0.8, -0.8),
    // covered before, is free, while (-0.3, -0.3) is still inside.
    material->setJoblinesModelViewProjection(half);
    const QImage scaled = settledFrame(window);
    EXPECT_EQ(QColor(Qt::white), colourAt(scaled, -0.8f, -0.8f));
    EXPECT_EQ(QColor(Qt::magenta), colourAt(scaled, -0.3f, -0.3f));
}

TEST(MaterialsRendering, HalfTransparentTextureBlendsOverTheBackground)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // The format has to carry alpha, and PNG stores it without loss, so the material gets exactly
    // the 128 filled in below.
    QImage texel(8, 8, QImage::Format_ARGB32);
    texel.fill(QColor(0, 0, 255, 128));
    const QString file = folder.filePath(QStringLiteral("half-blue.png"));
    ASSERT_TRUE(texel.save(file));

    TestSupport::Qt3DCaptureWindow window;
    window.setClearColor(Qt::red);
    auto* entity = new Qt3DCore::QEntity(window.scene());
    auto* mesh = new Qt3DExtras::QCuboidMesh(entity);
    // Reaches from -0.5 to 0.5, which leaves the point (0.8, 0.8) to the background.
    mesh->setXExtent(1.0f);
    mesh->setYExtent(1.0f);
    mesh->setZExtent(0.1f);
    auto* material = new CFlatTextureMaterial(entity);
    material->initTechnique();
    material->setTextureSource(QUrl::fromLocalFile(file));
    entity->addComponent(mesh);
    entity->addComponent(material);

    const QImage image = settledFrame(window);
    ASSERT_FALSE(image.isNull());
    keep(image, "flat-texture.png");
    const QColor mixed = colourAt(image, 0.0f, 0.0f);
    // Alpha 128 of 255 is about 0.502: blue becomes 255 * 0.502 = 128 and the red behind it 255 *
    // 0.498 = 127. The tolerance of 3 takes up rounding.
    EXPECT_TRUE(near(QColor(127, 0, 128), mixed, 3)) << mixed.name().toStdString();
    EXPECT_EQ(QColor(Qt::red), colourAt(image, 0.8f, 0.8f));
}

// Draws strips with the preview material in a window of 200 x 200 pixels. The camera shows -1 to 1
// at first, so 0.01 in a coordinate is one pixel, which the pixel limits in the tests rely on.
class PreviewRendering : public ::testing::Test
{
protected:
    void SetUp() override
    {
        window.setClearColor(Qt::white);
        window.resize(200, 200);
    }

    // Gives each kind a colour of its own, with blue for body lines, and turns the arrows on. The
    // node belongs to the scene and the material to the node, so callers need not delete the
    // result.
    CPreviewNodesMaterial* show(const QList<QList<StripVertex>>& strips)
    {
        CGraphicComponentSceneNode* node =
            geometryNode(window.scene(), strips, Qt3DRender::QGeometryRenderer::LineStrip);
        auto* material = new CPreviewNodesMaterial(node);
        material->initTechnique();
        material->setHeadLinesColor(Qt::red);
        material->setTailLinesColor(Qt::green);
        material->setJumpLinesColor(Qt::magenta);
        material->setBodyLinesColor(Qt::blue);
        material->setLineEndPointArrowsShow(true);
        node->addComponent(material);
        return material;
    }

    // The arrow legs at the end of a horizontal segment pointing right: blue
    // pixels left of the tip, off the rows that the segment itself covers.
    QRect legsLeftOf(const QImage& image, const QPoint& tip)
    {
        // A null rectangle adds nothing to a union, so the result stays empty when no row has a
        // leg.
        QRect legs;
        for (int y = tip.y() - 8; y <= tip.y() + 8; ++y) {
            // The legs reach back only 8 pixels, so blue at 14 pixels from the tip belongs to the
            // segment itself and the row is passed over. White is 255 away from blue in red and
            // green; a tolerance of 250 therefore takes in pale edge pixels but not the
            // background.
            if (near(image.pixelColor(tip.x() - 14, y), Qt::blue, 250))
                continue;
            // Covers the columns from 14 to 2 left of the tip. The last two are left out, as a
            // line that goes on upwards from the tip would be taken for a leg there.
            legs |= boundsOf(image, Qt::blue, QRect(tip.x() - 14, y, 13, 1), 250);
        }
        return legs;
    }

    TestSupport::Qt3DCaptureWindow window;
};

TEST_F(PreviewRendering, EverySegmentGetsItsArrowAndKindZeroIsABodyLine)
{
    // The first strip bends at (0.2, -0.3), so its first segment ends in the middle of a strip; an
    // arrow drawn only at the end of a strip would be missed there.
    show({{{QVector3D(-0.6f, -0.3f, 0), 0}, {QVector3D(0.2f, -0.3f, 0), 0}, {QVector3D(0.2f, 0.6f, 0), 0}},
          {{QVector3D(-0.9f, -0.7f, 0), 1}, {QVector3D(-0.5f, -0.7f, 0), 1}},
          {{QVector3D(-0.9f, -0.8f, 0), 2}, {QVector3D(-0.5f, -0.8f, 0), 2}},
          {{QVector3D(-0.9f, -0.9f, 0), 3}, {QVector3D(-0.5f, -0.9f, 0), 3}}});
    const QImage image = settledFrame(window);
    ASSERT_FALSE(image.isNull());
    keep(image, "preview-arrows.png");
    // Head, tail and jump lines in their colours, only below y = -0.6.
    const QRect lower(0, pixelOf(image, 0.0f, -0.6f).y(), image.width(), image.height());
    // The three short lines lie 10 pixels apart, so a box five rows high allows for rounding
    // without reaching a neighbour. x = -0.7 is their middle, 20 pixels from the arrows.
    auto drawnNear = [&image](const QColor& colour, float x, float y) {
        const QPoint pixel = pixelOf(image, x, y);
        return !boundsOf(image, colour, QRect(pixel.x() - 1, pixel.y() - 2, 3, 5)).isEmpty();
    };
    EXPECT_TRUE(drawnNear(Qt::red, -0.7f, -0.7f));
    EXPECT_TRUE(drawnNear(Qt::green, -0.7f, -0.8f));
    EXPECT_TRUE(drawnNear(Qt::magenta, -0.7f, -0.9f));
    // No red may appear higher up, where only lines of kind 0 are drawn.
    EXPECT_TRUE(lower.contains(boundsOf(image, Qt::red, image.rect())));
    EXPECT_TRUE(boundsOf(image, Qt::black, image.rect(), 60).isEmpty()) << "kind 0 is not black";
    const QPoint corner = pixelOf(image, 0.2f, -0.3f);
    const QRect firstLegs = legsLeftOf(image, corner);
    EXPECT_FALSE(firstLegs.isEmpty()) << "the first segment has its own arrow";
    // The legs reach back 8 pixels, with two more allowed, and must show on both sides of the
    // segment.
    EXPECT_GE(firstLegs.left(), corner.x() - 10);
    EXPECT_LE(firstLegs.top(), corner.y() - 2);
    EXPECT_GE(firstLegs.bottom(), corner.y() + 2);
    // The second segment points upwards: its legs stand below its end.
    const QPoint top = pixelOf(image, 0.2f, 0.6f);
    // Starts one row below the tip. With 3 pixels to each side of the line the legs are about 7
    // wide, which the limits of 6 and 9 enclose.
    const QRect below = boundsOf(image, Qt::blue, QRect(top.x() - 8, top.y() + 1, 17, 12));
    EXPECT_GE(below.width(), 6);
    EXPECT_LE(below.width(), 9);
}

TEST_F(PreviewRendering, ArrowHeadsKeepTheirPixelSizeWhenZoomed)
{
    show({{{QVector3D(-0.5f, 0, 0), 4}, {QVector3D(0.5f, 0, 0), 4}}});
    const QImage zoomedIn = settledFrame(window);
    keep(zoomedIn, "preview-zoom-1.png");
    const QRect nearLegs = legsLeftOf(zoomedIn, pixelOf(zoomedIn, 0.5f, 0.0f));

    // Twice the range at the same window size: the tip at 0.5 now appears at 0.25, and the segment
    // shrinks from 100 to 50 pixels. That is still longer than the 14 pixels which legsLeftOf
    // looks back.
    window.camera()->lens()->setOrthographicProjection(-2.0f, 2.0f, -2.0f, 2.0f, 0.1f, 100.0f);
    const QImage zoomedOut = settledFrame(window);
    keep(zoomedOut, "preview-zoom-2.png");
    const QRect farLegs = legsLeftOf(zoomedOut, pixelOf(zoomedOut, 0.25f, 0.0f));

    // Length 8 (the legs reach 8 pixels back from the tip; the two columns at
    // the tip are left out) and width 3 on each side.
    EXPECT_GE(nearLegs.width(), 5);
    EXPECT_LE(nearLegs.width(), 8);
    EXPECT_GE(nearLegs.height(), 6);
    EXPECT_LE(nearLegs.height(), 8);
    // Arrows sized in scene units would be half as large in the second picture, far more than the
    // one pixel allowed.
    EXPECT_NEAR(nearLegs.width(), farLegs.width(), 1);
    EXPECT_NEAR(nearLegs.height(), farLegs.height(), 1);
}

TEST_F(PreviewRendering, ASegmentOfZeroWindowLengthDrawsNoArrow)
{
    // The last vertex repeats the one before, so the second segment has no direction an arrow
    // could follow.
    show({{{QVector3D(-0.5f, 0, 0), 4}, {QVector3D(0.5f, 0, 0), 4}, {QVector3D(0.5f, 0, 0), 4}}});
    const QImage image = settledFrame(window);
    keep(image, "preview-zero-segment.png");
    const QPoint start = pixelOf(image, -0.5f, 0.0f);
    const QPoint tip = pixelOf(image, 0.5f, 0.0f);
    EXPECT_FALSE(legsLeftOf(image, tip).isEmpty()) << "the real segment keeps its arrow";
    // Measured over the whole picture, so a stray arrow is caught wherever it lands: blue may go
    // one pixel beyond either end and 4 rows from the line, enough for the real legs of 3.
    const QRect drawn = boundsOf(image, Qt::blue, image.rect(), 250);
    EXPECT_GE(drawn.left(), start.x() - 1);
    EXPECT_LE(drawn.right(), tip.x() + 1);
    EXPECT_GE(drawn.top(), tip.y() - 4);
    EXPECT_LE(drawn.bottom(), tip.y() + 4);
}

// A legend image drawn for a 1920 x 1080 screen: 186 x 118 pixels.
TEST(MaterialsRendering, TheLegendSitsInItsCornerAtItsPixelSizeAlsoAfterAResize)
{
    TestSupport::Qt3DCaptureWindow window(QSize(320, 240));
    window.setClearColor(Qt::white);
    // Makes one scene unit one window pixel. The projection holds the window's size, so it has to
    // be set again after each resize.
    auto pixelCamera = [&window](const QSize& size) {
        window.camera()->lens()->setOrthographicProjection(0.0f, float(size.width()), 0.0f, float(size.height()),
                                                           0.1f, 100.0f);
    };
    pixelCamera(window.size());
    auto* legend = new CGradientLegendSceneNode(window.scene(), nullptr);
    // This length gives the image its 186 x 118 pixels, on which the positions below are built.
    legend->textureImage()->setReferenceLength(1080);
    legend->setPaletteName(QStringLiteral("Jet"));
    legend->setMinimum(-1.0f);
    legend->setMaximum(1.0f);
    legend->setLegendPosition(1);
    legend->updateLegend();
    legend->updateGeometry();
    legend->sceneNodeRegistered(0);
    TLV_Common::CPaletteData* jet = TLV_Common::CPaletteManager::instance()->palette(QStringLiteral("Jet"));

    for (const QSize& size : {QSize(320, 240), QSize(400, 300)}) {
        SCOPED_TRACE(size.width());
        // The first round already has its size; only the second one resizes, with the legend
        // already drawn.
        if (window.size() != size) {
            window.resize(size);
            pixelCamera(size);
        }
        const QImage image = settledFrame(window);
        ASSERT_EQ(size, image.size());
        keep(image, size.width() == 320 ? "legend-320.png" : "legend-400.png");
        // Image pixel (x, y) of the legend lies at window pixel (left + x, y).
        const int left = size.width() - 186;
        // For a width of 320 the legend starts at 134 and the bar's centre is at 288; for 400 they
        // are 214 and 368.
        const int barCentre = left + 186 - 16 - 16;
        EXPECT_TRUE(near(jet->lookupF(1.0f), image.pixelColor(barCentre, 16), 8));
        EXPECT_TRUE(near(jet->lookupF(0.0f), image.pixelColor(barCentre, 16 + 85), 8));
        // Half the bar's width, 16 pixels, left of its centre: 272 in the small window. Row 59 is
        // halfway down the bar.
        EXPECT_EQ(QColor(Qt::black), image.pixelColor(left + 186 - 16 - 32, 16 + 43)) << "the frame";
        EXPECT_EQ(QColor(Qt::white), image.pixelColor(left - 2, 16 + 43)) << "left of the legend";
        EXPECT_EQ(QColor(Qt::white), image.pixelColor(barCentre, 118 + 2)) << "below the legend";
        EXPECT_TRUE(boundsOf(image, Qt::black, QRect(0, 120, size.width(), size.height() - 120), 40).isEmpty());
    }

    // Bottom left: the bar moves to the left margin.
    legend->setLegendPosition(3);
    legend->updateLegend();
    // The bar changes its place within the image too, its centre going from 154 to 32, so the
    // image has to be drawn anew.
    legend->updateTextureImage();
    const QImage bottomLeft = settledFrame(window);
    keep(bottomLeft, "legend-bottom-left.png");
    // The window still has the 400 x 300 pixels of the last round, so the legend begins at row
    // 182.
    const int top = bottomLeft.height() - 118;
    EXPECT_TRUE(near(jet->lookupF(1.0f), bottomLeft.pixelColor(16 + 16, top + 16), 8));
    EXPECT_EQ(QColor(Qt::black), bottomLeft.pixelColor(16, top + 16 + 43)) << "the frame";
    EXPECT_EQ(QColor(Qt::white), bottomLeft.pixelColor(16 + 16, top - 2)) << "above the legend";
    EXPECT_TRUE(boundsOf(bottomLeft, Qt::black, QRect(0, 0, bottomLeft.width(), top - 1), 40).isEmpty());
}

// Compile and link errors of GL programs, as Qt's OpenGL classes warn them
// (from the render thread).
class ShaderWarnings
{
public:
    // The message handler belongs to the whole process and replaces the previous one, which gets
    // no messages until the destructor puts it back.
    ShaderWarnings() : m_previous(qInstallMessageHandler(&ShaderWarnings::record)) { lines().clear(); }
    ~ShaderWarnings() { qInstallMessageHandler(m_previous); }

    // Returns a copy made under the lock, since the render thread may be adding to the list. The
    // list is not emptied by this.
    static QStringList taken()
    {
        QMutexLocker locker(&mutex());
        return lines();
    }

private:
    // Static, because a message handler is a plain function without an object to keep the list in.
    static QStringList& lines()
    {
        static QStringList recorded;
        return recorded;
    }
    static QMutex& mutex()
    {
        static QMutex lock;
        return lock;
    }
    static void record(QtMsgType type, const QMessageLogContext&, const QString& text)
    {
        // Other messages are dropped, so an unrelated warning cannot fail the test.
        if (type != QtWarningMsg || !text.contains(QLatin1String("QOpenGLShader")))
            return;
        QMutexLocker locker(&mutex());
        lines().append(text);
    }

    QtMessageHandler m_previous;
};

// Wraps a bare program in the least that Qt 3D needs to draw with it: pass, technique, effect and
// material on a node with one line. A program without a parent becomes a child of the pass, and so
// goes with the window's scene.
void drawWithProgram(TestSupport::Qt3DCaptureWindow& window, Qt3DRender::QShaderProgram* program)
{
    CGraphicComponentSceneNode* node = geometryNode(
        window.scene(), {{{QVector3D(-0.5f, 0, 0), 4}, {QVector3D(0.5f, 0, 0), 4}}},
        Qt3DRender::QGeometryRenderer::LineStrip);
    auto* material = new Qt3DRender::QMaterial(node);
    auto* effect = new Qt3DRender::QEffect(material);
    auto* technique = new Qt3DRender::QTechnique(effect);
    auto* pass = new Qt3DRender::QRenderPass(technique);
    auto* filterKey = new Qt3DRender::QFilterKey(technique);
    pass->setShaderProgram(program);
    technique->addRenderPass(pass);
    setupForwardGL32CoreTechnique(technique, filterKey);
    technique->addFilterKey(filterKey);
    effect->addTechnique(technique);
    material->setEffect(effect);
    node->addComponent(material);
}

// Every shipped program compiles and links on Mesa; sources that later
// issues add are drawn the same way.
TEST(MaterialsRendering, EveryShippedProgramLinks)
{
    const std::function<Qt3DRender::QShaderProgram*()> factories[] = {
        &CShaderManager::extendedFlatColorProgram, &CShaderManager::flatTextureProgram,
        &CShaderManager::gradientLegendProgram, &CShaderManager::previewNodeProgram,
        &CShaderManager::graphicNodeProgram, &CShaderManager::scanfieldCorrectionPointProgram,
        &CShaderManager::scanfieldCorrectionSolidProgram, &CShaderManager::scanfieldCorrectionWireframeProgram,
        &CShaderManager::tssCartesianSampleMaterialProgram,
        &CShaderManager::tssDigitalAxisOverCartesianSampleMaterialProgram,
        &CShaderManager::tssTemperatureOverCartesianSampleMaterialProgram,
        &CShaderManager::qmdTopologyMaterialProgram, &CShaderManager::coordinateAxesProgram};
    // Declared before both windows and so destroyed after them, which keeps the handler in place
    // for as long as anything is rendered.
    ShaderWarnings warnings;
    {
        TestSupport::Qt3DCaptureWindow window;
        int shipped = 0;
        for (const auto& factory : factories) {
            Qt3DRender::QShaderProgram* program = factory();
            // A program without vertex code has nothing to compile. It has not been given to a
            // pass, so it has no parent and is deleted here.
            if (program->vertexShaderCode().isEmpty()) {
                delete program;
                continue;
            }
            drawWithProgram(window, program);
            ++shipped;
        }
        // Without a lower limit the test would also pass if every program were skipped.
        EXPECT_GE(shipped, 4);
        // Programs are compiled only when they are drawn, so the warnings can be read only after a
        // frame has settled.
        ASSERT_FALSE(settledFrame(window).isNull());
        EXPECT_TRUE(ShaderWarnings::taken().isEmpty()) << ShaderWarnings::taken().join('\n').toStdString();
    }

    // A control: a program that cannot compile is noticed this way.
    TestSupport::Qt3DCaptureWindow window;
    Qt3DRender::QShaderProgram* broken = CShaderManager::extendedFlatColorProgram();
    // The undeclared name makes compiling fail, which must leave a warning; otherwise the empty
    // list above would prove nothing.
    broken->setVertexShaderCode("#version 150 core\nvoid main() { gl_Position = undefinedThing; }\n");
    drawWithProgram(window, broken);
    ASSERT_FALSE(settledFrame(window).isNull());
    EXPECT_FALSE(ShaderWarnings::taken().isEmpty());
}

} // namespace

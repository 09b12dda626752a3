// Job lines drawn by their material and shader program under Xvfb, through a
// frame graph that selects no technique by key (the material carries none).
#include "Veltrano3/scene/GraphicComponentSceneNode.h"
#include "Veltrano3/scene/GraphicNodesMaterial.h"

#include "Veltrano3/shell/ProgramConstants.h"
#include "support/RenderedFrames.h"

#include <Qt3DRender/QCamera>
#include <Qt3DRender/QCameraSelector>
#include <Qt3DRender/QClearBuffers>
#include <Qt3DRender/QEffect>
#include <Qt3DRender/QRenderPass>
#include <Qt3DRender/QRenderSurfaceSelector>
#include <Qt3DRender/QShaderProgram>
#include <Qt3DRender/QTechnique>
#include <Qt3DRender/QViewport>

#include <QWriteLocker>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace {

using namespace RenderedFrames;

// The values are spelled out because buildStrips writes them as floats into the second component
// of each custom vertex, so renumbering changes the vertex data and not just this enum.
enum Kind { MoveTo = 2, LineTo = 3, Dot = 4 };

struct Vertex
{
    float x;
    float y;
    // A float because it travels in a QVector4D. The scenes also use 65535 and 40, which have no
    // entry in the pen tables and are expected to appear in the default colour.
    float pen;
    Kind kind;
    // Defaults to false so that the scene tables can leave it out and name it just for selected
    // vertices.
    bool selected = false;
};

// The colours below all differ, so the colour of a pixel tells which colouring rule was applied to
// the line or marker.
const QColor DefaultColour(0, 0, 200);
const QColor Pen2(0, 160, 0);
const QColor Pen3(160, 0, 160);
const QColor MaterialSelected(220, 0, 0);
const QColor Highlighted(250, 140, 0);
const QColor Superior(90, 60, 30);
const QColor MaterialInactive(120, 120, 120);
const QColor StartPoints(0, 200, 200);
const QColor Arrows(200, 200, 0);

// Strips as the job-line decoder writes them: a dot is a strip holding its
// index twice; vertex i of the list is vertex i of the stream.
void buildStrips(CGraphicComponentSceneNode* node, const std::vector<std::vector<Vertex>>& strips)
{
    node->clearGeometry();
    // The write lock covers the whole append sequence and the primitive type, and is released when
    // the function returns. clearGeometry runs before the lock is taken; keep that order.
    QWriteLocker locker(node->geometryLock());
    node->beginAppend();
    // Runs on across strips and is not reset, because indices count from the start of the vertex
    // stream. Three strips of two vertices get the indices 0 1, 2 3 and 4 5.
    uint next = 0;
    for (const std::vector<Vertex>& strip : strips) {
        node->newSegment();
        for (const Vertex& vertex : strip) {
            node->addVertex(QVector3D(vertex.x, vertex.y, 0.0f));
            node->addCustomVertex(QVector4D(vertex.pen, float(vertex.kind), vertex.selected ? 1.0f : 0.0f, 0.0f));
            node->addIndex(next);
            // A line strip needs two indices to form a segment, so a dot becomes a segment of zero
            // length. The vertex itself is stored once, so next still advances by one: a dot at
            // vertex 4 gives the indices 4 4.
            if (vertex.kind == Dot)
                node->addIndex(next);
            ++next;
        }
    }
    node->endAppend();
    node->setPrimitiveType(Qt3DRender::QGeometryRenderer::LineStrip);
}

// A line drawn in 'colour' passes within a pixel of (x, y).
bool drawnNear(const QImage& image, const QColor& colour, float x, float y)
{
    const QPoint pixel = pixelOf(image, x, y);
    // The 3 by 3 square absorbs rounding between scene coordinates and pixels; one pixel of the
    // colour in it is enough.
    return !boundsOf(image, colour, QRect(pixel.x() - 1, pixel.y() - 1, 3, 3)).isEmpty();
}

// Anything but the background within 'radius' pixels of (x, y).
bool anythingNear(const QImage& image, float x, float y, int radius)
{
    const QPoint pixel = pixelOf(image, x, y);
    // Clipped to the image because pixelColor needs coordinates inside it. The square has an odd
    // side with the point in its centre: radius 3 gives 7 by 7 pixels.
    const QRect area = QRect(pixel.x() - radius, pixel.y() - radius, 2 * radius + 1, 2 * radius + 1)
                           .intersected(image.rect());
    for (int py = area.top(); py <= area.bottom(); ++py)
        for (int px = area.left(); px <= area.right(); ++px)
            if (!near(image.pixelColor(px, py), Background))
                return true;
    return false;
}

// Bounding rectangle of the pixels in 'colour' within the square around (x, y), empty if there are
// none. The square also limits the result: with radius 4 no side can exceed 9 pixels, so a size
// check needs a radius that leaves room around the expected shape.
QRect boundsNear(const QImage& image, const QColor& colour, float x, float y, int radius)
{
    const QPoint pixel = pixelOf(image, x, y);
    return boundsOf(image, colour, QRect(pixel.x() - radius, pixel.y() - radius, 2 * radius + 1, 2 * radius + 1));
}

struct Scene
{
    const char* name;
    std::vector<std::vector<Vertex>> strips;
    // May be empty. It runs after addScene has set its defaults, so a scene states just what
    // differs from them.
    std::function<void(CGraphicNodesMaterial&)> configure;
    // Serves twice: it is handed to settledFramePassing to choose a frame and is then run on the
    // frame returned. It must therefore give the same verdict each time it sees the same image and
    // keep no state.
    std::function<void(const QImage&)> check;
};

// Test listings name the scene instead of dumping its bytes.
void PrintTo(const Scene& scene, std::ostream* os)
{
    *os << scene.name;
}

// A window whose frame graph clears to the background and draws everything.
void useClearingFrameGraph(TestSupport::Qt3DCaptureWindow& window)
{
    // Each node is the parent of the next, so the graph is a single branch with one leaf, and
    // surface, viewport, camera and clearing apply to the same pass over the scene. The window is
    // given the root.
    auto* surface = new Qt3DRender::QRenderSurfaceSelector();
    surface->setSurface(&window);
    auto* viewport = new Qt3DRender::QViewport(surface);
    auto* cameraSelector = new Qt3DRender::QCameraSelector(viewport);
    cameraSelector->setCamera(window.camera());
    auto* clear = new Qt3DRender::QClearBuffers(cameraSelector);
    clear->setBuffers(Qt3DRender::QClearBuffers::ColorDepthBuffer);
    // anythingNear compares pixels with this same colour, so the two must stay in step.
    clear->setClearColor(Background);
    window.useFrameGraph(surface);
}

// The scene's lines with their material in the window.
CGraphicNodesMaterial* addScene(TestSupport::Qt3DCaptureWindow& window, const Scene& scene)
{
    auto* node = new CGraphicComponentSceneNode(window.scene(), nullptr);
    buildStrips(node, scene.strips);
    node->sceneNodeRegistered(0);

    auto* material = new CGraphicNodesMaterial(node);
    material->initTechnique();
    QVariantList colours;
    for (const QColor& colour : defaultPenColors())
        colours << colour;
    // The position in the list is the pen number. Pens 2 and 3 get known colours, so the checks do
    // not depend on the program's default palette.
    colours[2] = Pen2;
    colours[3] = Pen3;
    material->setStandardPenColors(colours);
    // One zero for each standard pen; the table has to cover the same pens as the colour table.
    QVariantList standardColoursFirst;
    for (int pen = 0; pen < StandardPenCount; ++pen)
        standardColoursFirst << 0;
    material->setSuperiorPenMapUse(standardColoursFirst);
    material->setColor(DefaultColour);
    material->setSelectedColor(MaterialSelected);
    material->setHighlightedColor(Highlighted);
    material->setSuperiorPenColor(Superior);
    material->setInactiveColor(MaterialInactive);
    material->setLineStartPointsColor(StartPoints);
    material->setLineEndPointArrowsColor(Arrows);
    material->setJoblinesModelView(window.camera()->viewMatrix());
    // The right factor applies first, so a point passes through the view and then the projection.
    // Both matrices are taken from the camera as it stands now; changing the camera later does not
    // update them here.
    material->setJoblinesModelViewProjection(window.camera()->projectionMatrix() * window.camera()->viewMatrix());
    // A scene with nullptr here holds an empty std::function, and calling that would throw.
    if (scene.configure)
        scene.configure(*material);
    node->addComponent(material);
    return material;
}

Qt3DRender::QRenderPass* renderPassOf(CGraphicNodesMaterial* material)
{
    // first() requires a list that is not empty, so call this on a material whose technique is set
    // up, as addScene returns it.
    return material->effect()->techniques().first()->renderPasses().first();
}

class GraphicNodesRendering : public ::testing::TestWithParam<Scene>
{
protected:
    // The size matters to the checks: radii and expected marker sizes are in pixels, while the
    // vertices are in scene coordinates. The frame graph is in place before a test adds its scene.
    GraphicNodesRendering() : window(QSize(200, 200)) { useClearingFrameGraph(window); }

    TestSupport::Qt3DCaptureWindow window;
};

TEST_P(GraphicNodesRendering, DrawsTheScene)
{
    const Scene& scene = GetParam();
    CGraphicNodesMaterial* material = addScene(window, scene);

    // Two equal frames from before the scene reached the renderer would pass
    // for settled on a loaded machine.
    const QImage image = settledFramePassing(window, scene.check);
    ASSERT_FALSE(image.isNull());
    keep(image, (std::string("job-lines-") + scene.name + ".png").c_str());
    scene.check(image);

    Qt3DRender::QShaderProgram* program = renderPassOf(material)->shaderProgram();
    // Compares against Error and not for Ready, so a status not yet reported passes. The log check
    // below also catches warnings from a program that did link.
    EXPECT_NE(Qt3DRender::QShaderProgram::Error, program->status());
    EXPECT_TRUE(program->log().trimmed().isEmpty()) << program->log().toStdString();
}

// While no marker shows, the lines are drawn with the program without
// markers, and pixel for pixel as the program with them draws them.
TEST_P(GraphicNodesRendering, DrawsWithoutTheMarkersProgramExactlyWhatItWouldDraw)
{
    const Scene& scene = GetParam();
    CGraphicNodesMaterial* chosen = addScene(window, scene);
    const bool markers = chosen->showGripHandles() || chosen->lineStartPointsShow() || chosen->lineEndPointArrowsShow();
    Qt3DRender::QRenderPass* pass = renderPassOf(chosen);
    ASSERT_NE(nullptr, pass->shaderProgram());
    EXPECT_EQ(markers ? "graphicNodeShader" : "graphicNodeLinesAndDotsShader",
              pass->shaderProgram()->objectName().toStdString());
    // Scenes that switch on a marker, such as grip-handles, end here: they already use the full
    // program, so there is nothing to compare.
    if (markers)
        return;

    TestSupport::Qt3DCaptureWindow withMarkersProgram(QSize(200, 200));
    useClearingFrameGraph(withMarkersProgram);
    CGraphicNodesMaterial* reached = addScene(withMarkersProgram, scene);
    Qt3DRender::QRenderPass* forced = renderPassOf(reached);
    // The pass keeps the full program as a child object even while the other one is set, so it can
    // be found by name and forced onto a scene without markers.
    auto* full = forced->findChild<Qt3DRender::QShaderProgram*>(QStringLiteral("graphicNodeShader"));
    ASSERT_NE(nullptr, full);
    forced->setShaderProgram(full);

    const QImage image = settledFramePassing(window, scene.check);
    const QImage reference = settledFramePassing(withMarkersProgram, scene.check);
    ASSERT_FALSE(image.isNull());
    ASSERT_FALSE(reference.isNull());
    // Checking the reference too keeps two equally wrong images from counting as a match.
    scene.check(reference);
    EXPECT_TRUE(image == reference) << "the two programs drew different pixels";
    EXPECT_TRUE(pass->shaderProgram()->log().trimmed().isEmpty()) << pass->shaderProgram()->log().toStdString();

    // Zoomed out and in about a point off the middle, as a wheel step zooms:
    // the geometry stage projects with the camera's projection.
    QImage before = image;
    const QMatrix4x4 projection = window.camera()->projectionMatrix();
    for (const float scale : {0.4f, 2.5f}) {
        SCOPED_TRACE(scale);
        QMatrix4x4 zoom;
        // Scales about (0.3, -0.2): that point moves to the origin, is scaled there and moves
        // back. With scale 0.4 an x of 0.8 lands at 0.3 + 0.4 * 0.5 = 0.5.
        zoom.translate(0.3f, -0.2f, 0.0f);
        zoom.scale(scale, scale, 1.0f);
        zoom.translate(-0.3f, 0.2f, 0.0f);
        // Starts from the saved projection each time, so the steps do not multiply. Chained, 0.4
        // and 2.5 would give 1 and bring back the first picture.
        window.camera()->setProjectionMatrix(zoom * projection);
        withMarkersProgram.camera()->setProjectionMatrix(zoom * projection);
        // Captures 'before' by reference and serves both windows. That works because their
        // previous frames were expected to be equal, and it means 'before' may be replaced only
        // after both waits.
        const auto changed = [&before](const QImage& frame) { return frame != before; };
        const QImage zoomed = settledFrameWhere(window, changed);
        const QImage zoomedReference = settledFrameWhere(withMarkersProgram, changed);
        ASSERT_FALSE(zoomed.isNull());
        EXPECT_TRUE(zoomed != before) << "the zoom reached the frame";
        EXPECT_TRUE(zoomed == zoomedReference) << "the two programs drew different pixels";
        before = zoomed;
    }

    // A marker shown takes the markers' program, and hiding it again the other.
    chosen->setShowGripHandles(true);
    // Read straight after the setter with no frame in between, so the material has to swap
    // programs within the call.
    EXPECT_EQ("graphicNodeShader", pass->shaderProgram()->objectName().toStdString());
    chosen->setShowGripHandles(false);
    EXPECT_EQ("graphicNodeLinesAndDotsShader", pass->shaderProgram()->objectName().toStdString());
}

// Builds a show table indexed by pen, where 0 hides and 1 shows. showTable(3) hides pen 3 alone; a
// negative argument hides every standard pen.
QVariantList showTable(int hiddenPen)
{
    QVariantList show;
    for (int pen = 0; pen < StandardPenCount; ++pen)
        show << (hiddenPen < 0 || pen == hiddenPen ? 0 : 1);
    return show;
}

// Thirteen vertices 0.15 apart from x -0.9 to 0.9. Vertices 10, 11 and 12 lie at 0.6, 0.75 and
// 0.9, so the middles of the last two lines are 0.675 and 0.825, where the animation scenes look.
std::vector<Vertex> animatedPath()
{
    std::vector<Vertex> path;
    for (int i = 0; i < 13; ++i)
        path.push_back({-0.9f + 0.15f * float(i), 0.0f, 2, i == 0 ? MoveTo : LineTo});
    return path;
}

// Each entry gives a name, strips, settings and a check. The name becomes part of both the test
// name and the image file name, so it has to be unique and fit for a file name.
const std::vector<Scene> scenes = {
    {"pens",
     {{{-0.8f, 0.6f, 2, MoveTo}, {0.8f, 0.6f, 2, LineTo}},
      {{-0.8f, 0.0f, 65535, MoveTo}, {0.8f, 0.0f, 65535, LineTo}},
      {{-0.8f, -0.6f, 40, MoveTo}, {0.8f, -0.6f, 40, LineTo}}},
     nullptr,
     [](const QImage& image) {
         EXPECT_TRUE(drawnNear(image, Pen2, 0.0f, 0.6f));
         EXPECT_TRUE(drawnNear(image, DefaultColour, 0.0f, 0.0f));
         EXPECT_TRUE(drawnNear(image, DefaultColour, 0.0f, -0.6f));
     }},
    {"invalid-pens-ignore-the-show-table",
     {{{-0.8f, 0.6f, 2, MoveTo}, {0.8f, 0.6f, 2, LineTo}},
      {{-0.8f, 0.0f, 65535, MoveTo}, {0.8f, 0.0f, 65535, LineTo}},
      {{-0.8f, -0.6f, 40, MoveTo}, {0.8f, -0.6f, 40, LineTo}}},
     [](CGraphicNodesMaterial& material) { material.setStandardPenShow(showTable(-1)); },
     [](const QImage& image) {
         EXPECT_FALSE(anythingNear(image, 0.0f, 0.6f, 3)) << "every pen is hidden";
         // Pens without an entry in the show table cannot be hidden by it, so these lines remain
         // in the default colour.
         EXPECT_TRUE(drawnNear(image, DefaultColour, 0.0f, 0.0f));
         EXPECT_TRUE(drawnNear(image, DefaultColour, 0.0f, -0.6f));
     }},
    {"hidden-pen",
     {{{-0.6f, 0.5f, 3, MoveTo}, {0.6f, 0.5f, 3, LineTo}},
      {{-0.6f, -0.5f, 2, MoveTo}, {0.6f, -0.5f, 3, LineTo}}},
     [](CGraphicNodesMaterial& material) {
         material.setStandardPenShow(showTable(3));
         // All three markers are on to show that a hidden line takes its markers with it. The
         // check looks at the start, middle and end of that line.
         material.setLineStartPointsShow(true);
         material.setLineEndPointArrowsShow(true);
         material.setShowGripHandles(true);
     },
     [](const QImage& image) {
         for (float x : {-0.6f, 0.0f, 0.6f})
             EXPECT_FALSE(anythingNear(image, x, 0.5f, 6)) << "nothing of the pen-3 line at x " << x;
         EXPECT_TRUE(drawnNear(image, Pen2, 0.0f, -0.5f)) << "a line starting with pen 2 is drawn";
         EXPECT_FALSE(boundsNear(image, StartPoints, -0.6f, -0.5f, 4).isEmpty());
         // Looks a little left of the end at 0.6, because the arrow extends back from its tip
         // along the line.
         EXPECT_FALSE(boundsNear(image, Arrows, 0.55f, -0.5f, 8).isEmpty());
     }},
    {"animation-stops-after-vertex-10",
     {animatedPath()},
     [](CGraphicNodesMaterial& material) { material.setLastVisibleVertex(10); },
     [](const QImage& image) {
         // The limit applies to the vertex a line starts from: the line starting at 10 is still
         // drawn, the one starting at 11 is not.
         EXPECT_TRUE(drawnNear(image, Pen2, 0.675f, 0.0f)) << "line 10 to 11";
         EXPECT_FALSE(anythingNear(image, 0.825f, 0.0f, 2)) << "line 11 to 12";
     }},
    {"animation-off-draws-all",
     {animatedPath()},
     [](CGraphicNodesMaterial& material) { material.setLastVisibleVertex(-1); },
     [](const QImage& image) { EXPECT_TRUE(drawnNear(image, Pen2, 0.825f, 0.0f)); }},
    {"highlight-wins-but-selection-stays",
     {{{-0.8f, 0.5f, 2, MoveTo}, {0.8f, 0.5f, 2, LineTo}},
      {{-0.8f, 0.0f, 2, MoveTo, true}, {0.8f, 0.0f, 3, LineTo, true}}},
     [](CGraphicNodesMaterial& material) {
         // With highlight and superior colour both on, the unselected line must take the
         // highlight, while the selected line keeps its selection colour.
         material.setUseHighlightedColor(true);
         material.setUseSuperiorPenColor(true);
     },
     [](const QImage& image) {
         EXPECT_TRUE(drawnNear(image, Highlighted, 0.0f, 0.5f));
         EXPECT_TRUE(drawnNear(image, MaterialSelected, 0.0f, 0.0f));
     }},
    {"half-selected-line-and-selected-dot",
     {{{-0.8f, 0.5f, 2, MoveTo, true}, {0.8f, 0.5f, 3, LineTo}},
      {{-0.8f, 0.0f, 3, MoveTo}, {0.8f, 0.0f, 2, LineTo, true}},
      {{0.0f, -0.5f, 2, Dot, true}}},
     nullptr,
     [](const QImage& image) {
         EXPECT_TRUE(drawnNear(image, Pen2, 0.0f, 0.5f)) << "the start vertex's pen";
         EXPECT_TRUE(drawnNear(image, Pen3, 0.0f, 0.0f));
         // One selected end does not make a line selected: both lines have one and must show no
         // selection colour. A dot has a single vertex, which decides alone.
         EXPECT_TRUE(boundsNear(image, MaterialSelected, 0.0f, 0.5f, 3).isEmpty());
         EXPECT_TRUE(boundsNear(image, MaterialSelected, 0.0f, 0.0f, 3).isEmpty());
         EXPECT_FALSE(boundsNear(image, MaterialSelected, 0.0f, -0.5f, 3).isEmpty()) << "the selected dot";
     }},
    {"selected-lines-are-wider-than-a-pen-s",
     {{{-0.6f, 0.5f, 2, MoveTo, true}, {0.6f, 0.5f, 2, LineTo, true}},
      {{-0.6f, -0.5f, 2, MoveTo}, {0.6f, -0.5f, 2, LineTo}},
      {{-0.5f, -0.2f, 3, MoveTo, true}, {0.5f, 0.2f, 3, LineTo, true}}},
     nullptr,
     [](const QImage& image) {
         // A selection colour near a pen's would otherwise not tell the two apart.
         EXPECT_EQ(boundsNear(image, MaterialSelected, 0.0f, 0.5f, 4).height(), 3);
         EXPECT_EQ(boundsNear(image, Pen2, 0.0f, -0.5f, 4).height(), 1);
         const QPoint middle = pixelOf(image, 0.0f, 0.0f);
         // Measures a column one pixel wide and 13 high through the middle of the slanted line,
         // since a bounding box of a sloping line would include its rise and not just its
         // thickness.
         EXPECT_GE(boundsOf(image, MaterialSelected, QRect(middle.x(), middle.y() - 6, 1, 13)).height(), 3)
             << "a slanted line too";
     }},
    {"manipulation-preview",
     {{{-0.6f, -0.6f, 2, MoveTo, true}, {0.6f, -0.6f, 2, LineTo, true}},
      {{-0.6f, 0.6f, 2, MoveTo}, {0.6f, 0.6f, 2, LineTo}}},
     [](CGraphicNodesMaterial& material) {
         QMatrix4x4 up;
         up.translate(0.0f, 0.4f, 0.0f);
         // The shift applies to selected lines: the one at y -0.6 must appear at -0.6 + 0.4 = -0.2
         // and leave its old place empty.
         material.setExtraTransformation(up);
         material.setUseExtraTransformation(true);
     },
     [](const QImage& image) {
         EXPECT_TRUE(drawnNear(image, MaterialInactive, 0.0f, -0.2f)) << "moved and inactive";
         EXPECT_FALSE(anythingNear(image, 0.0f, -0.6f, 3));
         EXPECT_TRUE(drawnNear(image, Pen2, 0.0f, 0.6f)) << "unselected lines stay";
     }},
    {"marker-sizes",
     {{{-0.5f, 0.5f, 2, MoveTo}, {0.5f, 0.5f, 2, LineTo}}, {{-0.5f, -0.5f, 3, Dot}}, {{0.5f, -0.5f, 2, Dot}}},
     [](CGraphicNodesMaterial& material) {
         material.setLineStartPointsShow(true);
         material.setLineEndPointArrowsShow(true);
     },
     [](const QImage& image) {
         const QRect square = boundsNear(image, StartPoints, -0.5f, 0.5f, 6);
         // Sizes are in pixels with one pixel of tolerance either way, so 4 to 6 pass here.
         EXPECT_NEAR(5, square.width(), 1);
         EXPECT_NEAR(5, square.height(), 1);
         const QRect arrow = boundsNear(image, Arrows, 0.5f, 0.5f, 12);
         EXPECT_NEAR(8, arrow.width(), 1) << "length";
         EXPECT_NEAR(6, arrow.height(), 1) << "width";
         EXPECT_LE(arrow.right(), pixelOf(image, 0.5f, 0.5f).x() + 1) << "the tip sits on the end";
         const QRect dot = boundsNear(image, Pen3, -0.5f, -0.5f, 5);
         EXPECT_NEAR(3, dot.width(), 1);
         EXPECT_NEAR(3, dot.height(), 1);
     }},
    {"grip-handles",
     {{{0.0f, 0.0f, 2, Dot}}},
     [](CGraphicNodesMaterial& material) { material.setShowGripHandles(true); },
     [](const QImage& image) {
         // The grip takes the colour of the dot's pen. Radius 8 searches 17 by 17 pixels, so a
         // grip larger than the expected 8 is not cropped to a passing size.
         const QRect grip = boundsNear(image, Pen2, 0.0f, 0.0f, 8);
         EXPECT_NEAR(8, grip.width(), 1);
         EXPECT_NEAR(8, grip.height(), 1);
     }},
    {"zero-length-line",
     {{{0.0f, 0.0f, 2, MoveTo}, {0.0f, 0.0f, 2, LineTo}}},
     [](CGraphicNodesMaterial& material) { material.setLineEndPointArrowsShow(true); },
     [](const QImage& image) {
         // With both vertices at one point there is no direction to derive an arrow from. The
         // whole image is searched for the arrow colour, then four large areas around the middle
         // for stray pixels; nothing is required of the centre itself.
         EXPECT_TRUE(boundsOf(image, Arrows, image.rect()).isEmpty()) << "no direction, no arrow";
         EXPECT_FALSE(anythingNear(image, 0.0f, 0.5f, 40)) << "no stray pixels";
         EXPECT_FALSE(anythingNear(image, 0.0f, -0.5f, 40));
         EXPECT_FALSE(anythingNear(image, 0.5f, 0.0f, 40));
         EXPECT_FALSE(anythingNear(image, -0.5f, 0.0f, 40));
     }},
};

INSTANTIATE_TEST_SUITE_P(Scenes, GraphicNodesRendering, ::testing::ValuesIn(scenes),
                         [](const ::testing::TestParamInfo<Scene>& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so "hidden-pen" becomes "hidden_pen". The change is made on
                             // a copy; the image files keep the hyphens.
                             std::string name = info.param.name;
                             for (char& c : name)
                                 if (c == '-')
                                     c = '_';
                             return name;
                         });

} // namespace

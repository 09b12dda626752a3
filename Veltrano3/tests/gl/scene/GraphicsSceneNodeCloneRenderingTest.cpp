// The manipulator's stand-in drawn under Xvfb: the source's lines, moved by
// the drag, in the inactive-objects colour of the preferences, and new lines
// of the source showing in the same clone.
#include "Veltrano3/scene/GraphicSceneNode.h"
#include "Veltrano3/scene/GraphicsSceneNodeClone.h"

#include "support/CameraOwner.h"
#include "support/JobLineWords.h"
#include "support/RenderedFrames.h"
#include "support/StartupScenario.h"

#include "TLV_Common/options/ColorOption.h"
#include "Veltrano3/shell/VeltranoLifetimeManager.h"
#include "Veltrano3/shell/VeltranoOptions.h"
#include "Veltrano3/startup/OpenGLCheck.h"

#include <Qt3DRender/QCameraSelector>
#include <Qt3DRender/QClearBuffers>
#include <Qt3DRender/QRenderSurfaceSelector>
#include <Qt3DRender/QViewport>

#include <QSurfaceFormat>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using namespace RenderedFrames;

using JobLineWords::command;

// One line from a to b in pen 3.
std::vector<quint16> line(float ax, float ay, float bx, float by)
{
    // The pen words stand first, so that pen 3 is in force for the line that follows: 0x5416
    // carries the start a, 0x5417 the end b.
    std::vector<quint16> words{0x240A, 3};
    for (const auto& part : {command(0x5416, ax, ay), command(0x5417, bx, by)})
        words.insert(words.end(), part.begin(), part.end());
    return words;
}

// Must differ from both Background and the colour of pen 3, or the checks could not tell the clone
// from the source or from empty space.
const QColor CloneInactive(200, 40, 160);

} // namespace

// Started by name from the test at the end. The source stays at y = 0.5 while its clone is dragged
// to y = -0.5; then only the source gets new lines, and the clone has to follow.
STARTUP_SCENARIO(CloneDrawsTheSourcesLinesMovedInTheInactiveColour)
{
    CVeltranoLifetimeManager::instance()->initPrepare();
    CVeltranoOptions* options = CVeltranoLifetimeManager::getOptions();
    ASSERT_NE(options, nullptr);
    options->getVectorEditorObjectsInactiveColor()->setValue(CloneInactive);
    // The default format reaches only windows and contexts made later, so it is set before the
    // capture window.
    QSurfaceFormat::setDefaultFormat(getProcessSurfaceFormat());

    TestSupport::Qt3DCaptureWindow window(QSize(200, 200));
    // The selectors form a single branch, each the child of the one before, so one pass clears and
    // draws the scene.
    auto* surface = new Qt3DRender::QRenderSurfaceSelector();
    surface->setSurface(&window);
    auto* viewport = new Qt3DRender::QViewport(surface);
    auto* cameraSelector = new Qt3DRender::QCameraSelector(viewport);
    cameraSelector->setCamera(window.camera());
    auto* clear = new Qt3DRender::QClearBuffers(cameraSelector);
    clear->setBuffers(Qt3DRender::QClearBuffers::ColorDepthBuffer);
    clear->setClearColor(Background);
    window.useFrameGraph(surface);

    CCameraOwner owner(window.camera());
    auto* source = new CGraphicSceneNode(window.scene(), &owner);
    std::vector<quint16> words = line(-0.8f, 0.5f, 0.8f, 0.5f);
    source->addJobLinesPacket(0, 1, 1, words.data(), int(2 * words.size()));
    source->sceneNodeRegistered(0);

    // The cast gives null for a node of another class too, so the assertion below covers both
    // cases.
    auto* clone = qobject_cast<CGraphicsSceneNodeClone*>(source->clone(window.scene()));
    ASSERT_NE(clone, nullptr);
    QMatrix4x4 drag;
    drag.translate(0.0f, -1.0f, 0.0f);
    clone->setExtraTransformation(drag);

    QImage image = settledFrame(window);
    ASSERT_FALSE(image.isNull());
    keep(image, "clone-moved-lines.png");
    const QColor pen3 = source->penColors().at(3);
    EXPECT_TRUE(shows(image, pen3, 0.0f, 0.5f)) << image.pixelColor(pixelOf(image, 0.0f, 0.5f)).name().toStdString();
    EXPECT_TRUE(shows(image, CloneInactive, 0.0f, -0.5f))
        << image.pixelColor(pixelOf(image, 0.0f, -0.5f)).name().toStdString();

    // New lines of the source, a vertical one at x = 0.5.
    words = line(0.5f, 0.2f, 0.5f, 0.9f);
    // The length is in bytes, two for each word. The old line, dragged, also crossed (0.5, -0.5),
    // so the colour found there does not prove the change alone; the background at (-0.5, -0.5),
    // where the old line ran as well, shows that it is gone.
    source->addJobLinesPacket(0, 1, 1, words.data(), int(2 * words.size()));
    image = settledFrame(window);
    keep(image, "clone-new-lines.png");
    EXPECT_TRUE(shows(image, CloneInactive, 0.5f, -0.5f))
        << image.pixelColor(pixelOf(image, 0.5f, -0.5f)).name().toStdString();
    EXPECT_TRUE(near(colourAt(image, -0.5f, -0.5f), Background))
        << image.pixelColor(pixelOf(image, -0.5f, -0.5f)).name().toStdString();
    // Both nodes go while the owner and the window, which are locals, still exist.
    delete clone;
    delete source;
}

TEST(GraphicsSceneNodeCloneRendering, DrawsTheSourcesLinesMovedInTheInactiveColour)
{
    QTemporaryDir home;
    const auto result = StartupScenario::run("CloneDrawsTheSourcesLinesMovedInTheInactiveColour", home.path());
    ASSERT_TRUE(result.finished) << result.output.toStdString();
    EXPECT_EQ(result.exitCode, 0) << result.output.toStdString();
}

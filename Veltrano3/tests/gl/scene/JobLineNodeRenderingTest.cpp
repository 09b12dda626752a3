// A job-line node drawn under Xvfb: its decoded lines reach the screen in
// the colours of the preferences' standard pens.
#include "Veltrano3/interfaces/IGLCamera.h"
#include "Veltrano3/scene/GraphicSceneNode.h"

#include "support/CameraOwner.h"
#include "support/JobLineWords.h"
#include "support/RenderedFrames.h"
#include "support/StartupScenario.h"

#include "TLV_Common/options/ColorVectorOption.h"
#include "Veltrano3/shell/VeltranoLifetimeManager.h"
#include "Veltrano3/startup/OpenGLCheck.h"
#include "Veltrano3/shell/VeltranoOptions.h"

#include <Qt3DRender/QCamera>
#include <Qt3DRender/QCameraSelector>
#include <Qt3DRender/QClearBuffers>
#include <Qt3DRender/QRenderSurfaceSelector>
#include <Qt3DRender/QViewport>

#include <QSurfaceFormat>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace RenderedFrames;

using JobLineWords::command;

const QColor JobLinesBackground(Qt::white);
// Has to differ from the standard colour of pen 3, or the test would pass without the preference
// being used.
const QColor PreferredPen3(0, 170, 90);

} // namespace

// Run by name from the test below. Only pen 3 is changed in the preferences, and a second line in
// pen 2 shows that the change does not spill over to other pens.
STARTUP_SCENARIO(JobLinesTakeThePreferredPenColours)
{
    CVeltranoLifetimeManager::instance()->initPrepare();
    CVeltranoOptions* options = CVeltranoLifetimeManager::getOptions();
    ASSERT_NE(options, nullptr);
    // Set before the node exists, so the node meets the changed colour whenever it reads the
    // preferences.
    options->getStandardPenColors()->setValueAt(3, PreferredPen3);
    // The job-line shaders need the core profile the program asks for.
    QSurfaceFormat::setDefaultFormat(getProcessSurfaceFormat());

    TestSupport::Qt3DCaptureWindow window(QSize(200, 200));
    // One frame graph branch from surface to clear; the camera selector takes the window's own
    // camera, which the owner below is given too.
    auto* surface = new Qt3DRender::QRenderSurfaceSelector();
    surface->setSurface(&window);
    auto* viewport = new Qt3DRender::QViewport(surface);
    auto* cameraSelector = new Qt3DRender::QCameraSelector(viewport);
    cameraSelector->setCamera(window.camera());
    auto* clear = new Qt3DRender::QClearBuffers(cameraSelector);
    clear->setBuffers(Qt3DRender::QClearBuffers::ColorDepthBuffer);
    clear->setClearColor(JobLinesBackground);
    window.useFrameGraph(surface);

    CCameraOwner owner(window.camera());
    auto* node = new CGraphicSceneNode(window.scene(), &owner);
    // Both lines travel in one packet: pen 3 with a line at y = 0.3, then pen 2 with a line at y =
    // -0.3.
    std::vector<quint16> words{0x240A, 3};
    for (const auto& part : {command(0x5416, -0.8f, 0.3f), command(0x5417, 0.8f, 0.3f)})
        words.insert(words.end(), part.begin(), part.end());
    // A pen holds until the next selection, so this pair has to stand between the two lines.
    words.push_back(0x240A);
    words.push_back(2);
    for (const auto& part : {command(0x5416, -0.8f, -0.3f), command(0x5417, 0.8f, -0.3f)})
        words.insert(words.end(), part.begin(), part.end());
    // The size is counted in bytes, hence twice the number of words.
    node->addJobLinesPacket(0, 1, 1, words.data(), int(2 * words.size()));
    node->sceneNodeRegistered(0);

    const QImage image = settledFrame(window);
    ASSERT_FALSE(image.isNull());
    keep(image, "job-line-node-preferred-pens.png");
    const QPoint pen3 = pixelOf(image, 0.0f, 0.3f);
    // One matching pixel in the 3 x 3 square is enough, since rasterising may put the thin line a
    // pixel beside the computed row.
    EXPECT_FALSE(boundsOf(image, PreferredPen3, QRect(pen3.x() - 1, pen3.y() - 1, 3, 3)).isEmpty())
        << image.pixelColor(pen3).name().toStdString();
    // Pen 2 keeps its standard colour.
    const QPoint pen2 = pixelOf(image, 0.0f, -0.3f);
    // Read from the options rather than written out here, so the test does not depend on the
    // standard palette.
    const QColor standard2 = options->getStandardPenColors()->getValueAt(2);
    EXPECT_FALSE(boundsOf(image, standard2, QRect(pen2.x() - 1, pen2.y() - 1, 3, 3)).isEmpty())
        << image.pixelColor(pen2).name().toStdString();
    delete node;
}

TEST(JobLineNodeRendering, LinesTakeThePreferredPenColours)
{
    QTemporaryDir home;
    const auto result = StartupScenario::run("JobLinesTakeThePreferredPenColours", home.path());
    // Checked first, because the exit code means something only for a run that came to its end.
    ASSERT_TRUE(result.finished) << result.output.toStdString();
    EXPECT_EQ(result.exitCode, 0) << result.output.toStdString();
}


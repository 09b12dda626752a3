// The selection as Mesa draws it under Xvfb: a job-line node selected by a
// press shows in the preferences' selection colour, a node only under the
// mouse (marked) keeps its pen colour, and while the move grip is dragged the
// preview of the selection follows the mouse in the inactive colour until
// the release takes it away.
#include "Veltrano3/editor/Move2DManipulator.h"
#include "Veltrano3/editor/SceneNodeSelectionManager.h"
#include "Veltrano3/interfaces/IGLCamera.h"
#include "Veltrano3/interfaces/ISelectionBoundsrect.h"
#include "Veltrano3/scene/GraphicSceneNode.h"
#include "Veltrano3/scene/ExtendedComponentSceneNode.h"
#include "Veltrano3/shell/InputOptions.h"
#include "Veltrano3/shell/VeltranoLifetimeManager.h"
#include "Veltrano3/shell/VeltranoOptions.h"
#include "Veltrano3/startup/OpenGLCheck.h"

#include "support/ControllerFixture.h"
#include "support/JobLineWords.h"
#include "support/ProgramControllers.h"
#include "support/RenderedFrames.h"
#include "support/StartupScenario.h"

#include "QorSim/JobCommands.h"
#include "QorSim/NodeTree.h"
#include "TLV_CAL/nodes/AbstractJobNode.h"
#include "TLV_Common/graphics3d/GLViewport.h"
#include "TLV_Common/graphics3d/OpenGLUtils.h"
#include "TLV_Common/options/ColorOption.h"

#include <Qt3DRender/QCamera>
#include <Qt3DRender/QCameraSelector>
#include <Qt3DRender/QClearBuffers>
#include <Qt3DRender/QRenderSurfaceSelector>
#include <Qt3DRender/QViewport>

#include <QMouseEvent>
#include <QSurfaceFormat>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using namespace RenderedFrames;

// Feeds two scene nodes with hand-made line packets, drives selection and dragging through direct
// calls, and reads the colours back from captured frames. The simulated controller supplies the
// job nodes A and B, and the selection manager, given mouse rays and a press, decides which scene
// node is marked or selected. The move manipulator is then handed to the manager, and dragging it
// brings up the preview clones. Options and surface format are set before the window exists, and
// the selection or clone state is checked before each frame is captured. The TEST at the end runs
// the scenario by name and judges its exit code.
const QSize SelectionWindowSize(200, 200);
const QColor PreferenceSelected(230, 120, 0);
const QColor PreferenceInactive(200, 40, 160);
// Two pixels of the window, which shows x and y in [-1, 1].
constexpr float Tolerance = 0.02f;

// The view as the manager, the nodes and the grip meet it.
class CViewStandIn : public QObject, public ISelectionBoundsrect, public IGLCamera, public IGLViewport
{
    Q_OBJECT
    Q_INTERFACES(ISelectionBoundsrect IGLCamera IGLViewport)

public:
    explicit CViewStandIn(Qt3DRender::QCamera* camera) : m_camera(camera) { }
    // Empty until manager is set: the manager takes this object in its constructor, so the two can
    // only be joined afterwards.
    CBox3D selectionBounds() override { return manager ? manager->selectionBounds() : CBox3D(); }
    void invalidateSelectionBounds() override { }
    Qt3DRender::QCamera* getGLCamera() override { return m_camera; }
    QRect getGLViewport() override { return QRect(QPoint(0, 0), SelectionWindowSize); }

    CSceneNodeSelectionManager* manager = nullptr;

private:
    Qt3DRender::QCamera* m_camera;
};

using JobLineWords::command;

// A horizontal line across the window at height y in pen 3.
std::vector<quint16> selectionLineAt(float y)
{
    // The pen comes first, then one command for each end of the line. Ends at -0.8 and 0.8 leave x
    // = 0, where the checks look, well inside the line.
    std::vector<quint16> words {0x240A, 3};
    for (const auto& part : {command(0x5416, -0.8f, y), command(0x5417, 0.8f, y)})
        words.insert(words.end(), part.begin(), part.end());
    return words;
}

QPoint windowPoint(float x, float y)
{
    // The range -1..1 maps onto pixels 0..199, with y turned over: (0, 0.6) gives (99.5, 39.8),
    // rounded to (100, 40). Rounding moves a point by half a pixel at most, about 0.005 units, far
    // less than Tolerance.
    return QPoint(qRound((x + 1.0f) * 0.5f * float(SelectionWindowSize.width() - 1)),
                  qRound((1.0f - y) * 0.5f * float(SelectionWindowSize.height() - 1)));
}

std::string colourName(const QImage& image, float x, float y)
{
    return image.pixelColor(pixelOf(image, x, y)).name().toStdString();
}

// Builds events as Qt does: a move has no button of its own but reports the left one as held, and
// a release names the left button while none is held any more. Types other than press and move go
// to mouseReleaseEvent().
void mouse(CGenericManipulator& manipulator, QEvent::Type type, const QPoint& at)
{
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons,
                      Qt::NoModifier);
    if (type == QEvent::MouseButtonPress)
        manipulator.mousePressEvent(&event);
    else if (type == QEvent::MouseMove)
        manipulator.mouseMoveEvent(&event);
    else
        manipulator.mouseReleaseEvent(&event);
}

} // namespace

STARTUP_SCENARIO(SelectionShowsInTheNodesAndInTheDragPreview)
{
    TLV_CAL_Tests::CSimulatedController sim;
    QorSim::CNodeTree& tree = sim.nodes->tree();
    tree.addExecJobNode("usr.job", "S", "JOB:Job", "Run");
    tree.addExecJobNode("usr.job.S", "A", "JOB:Polyline", "Run");
    tree.addExecJobNode("usr.job.S", "B", "JOB:Polyline", "Run");
    sim.commands.jobs->addLineJobNodeTypes();
    ASSERT_TRUE(sim.simulator.start()) << sim.simulator.errorText();

    CVeltranoLifetimeManager::instance()->initPrepare();
    CVeltranoOptions* options = CVeltranoLifetimeManager::getOptions();
    ASSERT_NE(options, nullptr);
    options->getVectorEditorObjectsSelectedColor()->setValue(PreferenceSelected);
    options->getVectorEditorObjectsInactiveColor()->setValue(PreferenceInactive);
    // The job-line shaders need the core profile the program asks for.
    QSurfaceFormat::setDefaultFormat(getProcessSurfaceFormat());
    TLV_CAL::CAbstractSystemController* controller = connectedController(sim);
    ASSERT_NE(controller, nullptr);

    // A default surface format reaches only windows and contexts created after it is set, so the
    // window has to come later than that call.
    TestSupport::Qt3DCaptureWindow window(SelectionWindowSize);
    // Each node is the parent of the next, so the frame graph is a single branch and yields one
    // pass: clear colour and depth, then draw the scene through the window's camera.
    auto* surface = new Qt3DRender::QRenderSurfaceSelector();
    surface->setSurface(&window);
    auto* viewport = new Qt3DRender::QViewport(surface);
    auto* cameraSelector = new Qt3DRender::QCameraSelector(viewport);
    cameraSelector->setCamera(window.camera());
    auto* clear = new Qt3DRender::QClearBuffers(cameraSelector);
    clear->setBuffers(Qt3DRender::QClearBuffers::ColorDepthBuffer);
    clear->setClearColor(Background);
    window.useFrameGraph(surface);

    CViewStandIn view(window.camera());
    QTemporaryDir folder;
    CInputOptions inputOptions(folder.filePath(QStringLiteral("InputOptions.ini")));
    CSceneNodeSelectionManager manager(nullptr, &view);
    manager.setInputOptions(&inputOptions);
    view.manager = &manager;

    // A across the upper half, B across the lower half.
    std::vector<CGraphicSceneNode*> nodes;
    for (const auto& element : {std::make_pair("A", 0.6f), std::make_pair("B", -0.6f)}) {
        auto* node = new CGraphicSceneNode(window.scene(), &view);
        node->setJobNode(
            qobject_cast<TLV_CAL::CAbstractJobNode*>(controller->getNode(QStringLiteral("usr.job.S.") + element.first)));
        ASSERT_TRUE(node->isLineDataSource()) << element.first;
        const std::vector<quint16> words = selectionLineAt(element.second);
        // The size is in bytes, two for each 16-bit word.
        node->addJobLinesPacket(0, 1, 1, words.data(), int(2 * words.size()));
        node->geometryComponent()->sceneNodeRegistered(0);
        manager.process_sceneNodeAddedSignal(1, node);
        nodes.push_back(node);
    }
    CGraphicSceneNode* a = nodes[0];
    CGraphicSceneNode* b = nodes[1];
    // Read from the node, so the checks follow its pen table; index 3 is the pen chosen in
    // selectionLineAt().
    const QColor pen3 = a->penColors().at(3);
    const QRect viewRect(QPoint(0, 0), SelectionWindowSize);

    // A press on A selects it; the mouse then rests over B without a press.
    manager.updateObjectsNearRay(
        COpenGLUtils::windowCoordinatesToObjectRay(window.camera(), viewRect, windowPoint(0.0f, 0.6f)), Tolerance);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(windowPoint(0.0f, 0.6f)), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    // The ray update comes before the press so that the manager already knows A is near the mouse.
    // A ray without a press only marks, as B shows below.
    manager.processMousePressEvent(&press);
    manager.updateObjectsNearRay(
        COpenGLUtils::windowCoordinatesToObjectRay(window.camera(), viewRect, windowPoint(0.0f, -0.6f)), Tolerance);
    ASSERT_TRUE(a->isSelected());
    ASSERT_FALSE(b->isSelected());
    ASSERT_TRUE(b->isMarked());

    QImage image = settledFrame(window);
    ASSERT_FALSE(image.isNull());
    keep(image, "selection-selected-and-marked.png");
    EXPECT_TRUE(shows(image, PreferenceSelected, 0.0f, 0.6f)) << colourName(image, 0.0f, 0.6f);
    EXPECT_FALSE(shows(image, pen3, 0.0f, 0.6f)) << colourName(image, 0.0f, 0.6f);
    EXPECT_TRUE(shows(image, pen3, 0.0f, -0.6f)) << "marking shows nothing: " << colourName(image, 0.0f, -0.6f);
    EXPECT_TRUE(near(colourAt(image, 0.0f, 0.0f), Background)) << colourName(image, 0.0f, 0.0f);

    // The move grip dragged from A to the middle of the window.
    CMove2DManipulator manipulator(window.scene(), &view);
    manipulator.setOptionSources(&inputOptions, options);
    manipulator.setDirectManipulation(true);
    manager.setManipulator(&manipulator);
    mouse(manipulator, QEvent::MouseButtonPress, windowPoint(0.0f, 0.6f));
    // Two moves in the same direction, 10 pixels and then 50 more (y 40, 50, 100), shift the
    // preview by -0.6 in all, from A's height 0.6 to 0.
    mouse(manipulator, QEvent::MouseMove, windowPoint(0.0f, 0.5f));
    mouse(manipulator, QEvent::MouseMove, windowPoint(0.0f, 0.0f));
    // Only the selected A gets a clone; B is just marked.
    ASSERT_EQ(1, manager.clones().size());

    image = settledFrame(window);
    ASSERT_FALSE(image.isNull());
    keep(image, "selection-drag-preview.png");
    EXPECT_TRUE(shows(image, PreferenceInactive, 0.0f, 0.0f)) << colourName(image, 0.0f, 0.0f);
    EXPECT_TRUE(shows(image, PreferenceSelected, 0.0f, 0.6f)) << "A stays until the controller moves it";
    EXPECT_TRUE(shows(image, pen3, 0.0f, -0.6f)) << colourName(image, 0.0f, -0.6f);

    mouse(manipulator, QEvent::MouseButtonRelease, windowPoint(0.0f, 0.0f));
    EXPECT_TRUE(manager.clones().isEmpty());
    image = settledFrame(window);
    ASSERT_FALSE(image.isNull());
    keep(image, "selection-after-release.png");
    EXPECT_FALSE(shows(image, PreferenceInactive, 0.0f, 0.0f)) << colourName(image, 0.0f, 0.0f);
    // A still shows at its old height because nothing here sends its node new lines; its selection
    // outlasts the drag.
    EXPECT_TRUE(shows(image, PreferenceSelected, 0.0f, 0.6f)) << colourName(image, 0.0f, 0.6f);

    manager.setManipulator(nullptr);
    for (CGraphicSceneNode* node : nodes) {
        // The manager outlives the nodes, so it is told of each removal before the delete;
        // otherwise it could keep pointers to destroyed nodes.
        manager.process_sceneNodeRemovingSignal(node);
        delete node;
    }
}

TEST(SelectionRendering, SelectedNodesAndTheDragPreviewShowInTheirColours)
{
    QTemporaryDir home;
    // The string has to match the name given to STARTUP_SCENARIO above.
    const auto result = StartupScenario::run("SelectionShowsInTheNodesAndInTheDragPreview", home.path());
    ASSERT_TRUE(result.finished) << result.output.toStdString();
    EXPECT_EQ(result.exitCode, 0) << result.output.toStdString();
}

#include "SelectionRenderingTest.moc"

// The vector editor view as a real window under Xvfb with the program's
// options and controller list: its scene after construction, a simulated
// job drawn through its layers, zooms and pans of its content camera, the
// grid dimensions that follow the camera, the switchable layers, the machine
// models of a connected controller and repeated opening and closing.
#include "Veltrano3/editor/VectorEditorFrameGraph.h"
#include "Veltrano3/editor/VectorEditorLayer.h"
#include "Veltrano3/editor/VectorEditorLayerList.h"
#include "Veltrano3/editor/VectorEditorOverlayManager.h"
#include "Veltrano3/editor/VectorEditorViewWidget.h"
#include "Veltrano3/editor/VectorEditorWindow.h"
#include "Veltrano3/interfaces/IVectorEditorLayers.h"
#include "Veltrano3/mainwindow/Toast.h"
#include "Veltrano3/scene/CoordinateAxesSceneNodes.h"
#include "Veltrano3/scene/DeviceModelSceneNode.h"
#include "Veltrano3/scene/GraphicSceneNode.h"
#include "Veltrano3/scene/JobSceneManager.h"
#include "Veltrano3/scene/ModelSceneNode.h"
#include "Veltrano3/shell/VeltranoLifetimeManager.h"
#include "Veltrano3/shell/VeltranoMessageHandler.h"
#include "Veltrano3/shell/VeltranoOptions.h"
#include "Veltrano3/signalstreams/TssCartesianSampleSceneNode.h"
#include "Veltrano3/signalstreams/TssSceneManager.h"
#include "Veltrano3/signalstreams/TssTemperatureOverCartesianSampleMaterial.h"
#include "Veltrano3/signalstreams/TssTemperatureOverCartesianSampleSceneNode.h"
#include "Veltrano3/startup/OpenGLCheck.h"

#include "support/ControllerFixture.h"
#include "support/EditorProgram.h"
#include "support/JobLineWords.h"
#include "support/ProgramControllers.h"
#include "support/RenderedFrames.h"
#include "support/StartupScenario.h"
#include "support/ViewFrames.h"

#include "QorSim/DeviceCommands.h"
#include "QorSim/GuiResourceFeature.h"
#include "QorSim/ResourceCommands.h"
#include "QorSim/JobCommands.h"
#include "QorSim/MachineModelFixture.h"
#include "QorSim/NodeTree.h"
#include "TLV_CAL/nodes/DeviceNode.h"
#include "TLV_Common/graphics3d/OpenGLUtils.h"
#include "TLV_Common/options/BooleanOption.h"
#include "TLV_Common/options/FloatOption.h"
#include "TLV_Common/options/IntegerOption.h"

#include <Qt3DRender/QCamera>
#include <Qt3DRender/QClearBuffers>
#include <Qt3DRender/QLayer>
#include <Qt3DRender/QLayerFilter>
#include <Qt3DRender/QRenderCapture>
#include <Qt3DRender/QRenderSettings>
#include <Qt3DRender/QRenderSurfaceSelector>

#include <QApplication>
#include <QFile>
#include <QLibraryInfo>
#include <QProcess>
#include <QMutex>
#include <QParallelAnimationGroup>
#include <QSet>
#include <QSignalSpy>
#include <QSurfaceFormat>
#include <QTemporaryDir>
#include <QTest>
#include <QResizeEvent>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// Pairs each TEST with a STARTUP_SCENARIO: the test runs the scenario by name with a temporary
// home directory and passes when it finished with exit code 0, while the checks of the view itself
// stand in the scenario. The scenarios that need a controller fill the simulator first, start it,
// then start the editor program and take the connected controller, and build the view last. Shared
// helpers show a window, bring a job into it, measure the camera lens and send wheel events. Much
// of the view's work arrives later through the event loop, so checks wait for a state with a
// timeout, while direct calls and sent events are checked at once.
extern quintptr Q_CORE_EXPORT qtHookData[];

using Manager = CVeltranoLifetimeManager;
using namespace RenderedFrames;

namespace {

using JobLineWords::Words;
using JobLineWords::command;
using JobLineWords::join;

// One horizontal line at y 20 from x -40 to 40, pen 1.
const Words JobLine = join({{0x240A, 1}, command(0x5416, -40.0f, 20.0f), command(0x5417, 40.0f, 20.0f)});

// The simulator's job "usr.job.V0" with the line above in "usr.job.V0.Line".
void addViewedJob(TLV_CAL_Tests::CSimulatedController& sim)
{
    // The job tree, the type names and the line words must be in place before the simulator
    // starts, so both callers run this ahead of start().
    QorSim::CNodeTree& tree = sim.nodes->tree();
    tree.addExecJobNode("usr.job", "V0", "JOB:Job", "Run");
    tree.addExecJobNode("usr.job.V0", "Line", "JOB:Polyline", "Run");
    auto jobs = sim.commands.jobs;
    jobs->addLineJobNodeTypes();
    // Job nodes carry their type only when the controller names it.
    std::vector<std::string> types = jobs->jobNodeTypes(0);
    // The known types are read first and sent back with "Job" appended, so that the types set up
    // by addLineJobNodeTypes() stay in the list.
    types.push_back("Job");
    jobs->setJobNodeTypes(0, types);
    // The lookup holds the tree by reference, so the tree in sim.nodes has to live as long as the
    // job commands use it.
    jobs->setNodePathLookup([&tree](int64_t id) { return tree.pathOf(id); });
    jobs->setNodeLines("usr.job.V0.Line", JobLine, 1);
}

// Returns true once the window is exposed and really has the asked size, each awaited for up to 20
// seconds. The size takes effect asynchronously, and the callers' pixel and aspect calculations
// hold just for the exact size.
bool show(CVectorEditorViewWidget& view, const QSize& size)
{
    view.resize(size);
    view.show();
    return QTest::qWaitForWindowExposed(view.window3D(), 20000) &&
           QTest::qWaitFor([&] { return view.window3D()->size() == size; }, 20000);
}

// A job shown, its lines received.
bool showViewedJob(CVectorEditorViewWidget& view, TLV_CAL::CAbstractSystemController* controller)
{
    // A missing job returns false without a message of its own; the later failures add one, so the
    // caller's ASSERT_TRUE is not the sole hint.
    TLV_CAL::CAbstractNode* job = controller->getNode(QStringLiteral("usr.job.V0"));
    if (!job)
        return false;
    view.onNodeContextChanged(job, nullptr);
    CJobSceneManager* manager = view.jobSceneManager();
    if (view.getViewedNode() != job) {
        ADD_FAILURE() << "not viewed";
        return false;
    }
    // The order matters: the scene has to be initialised before the end of the line update means
    // anything, and the bounding box below is the final proof that geometry has reached the layer.
    if (!manager->waitForInitialisationComplete(20000) || !manager->waitForUpdateLinesFinished(20000)) {
        ADD_FAILURE() << "scene not complete";
        return false;
    }
    if (!QTest::qWaitFor([&] { return !view.layerById(QStringLiteral("JobLines"))->boundingBox().isNull(); },
                         20000)) {
        QStringList nodes;
        for (CVectorEditorSceneNode* node : view.layerById(QStringLiteral("JobLines"))->allSubSceneNodes()) {
            auto* graphic = qobject_cast<CGraphicSceneNode*>(node);
            // On a timeout the message lists each node with its vertex count; -1 marks a node that
            // is not a graphic node, which differs from a graphic node with 0 vertices.
            nodes << node->description() + QStringLiteral(" vertices ") +
                         QString::number(graphic ? graphic->vertexCount() : -1);
        }
        ADD_FAILURE() << "no lines: " << nodes.join(QStringLiteral("; ")).toStdString();
        return false;
    }
    return true;
}

float visibleHeight(Qt3DRender::QCamera* camera)
{
    // Reads the orthographic extents of the lens, so it measures zoom in parallel projection; a
    // perspective zoom shows in the field of view instead.
    return camera->top() - camera->bottom();
}

float visibleWidth(Qt3DRender::QCamera* camera)
{
    return camera->right() - camera->left();
}

QVector3D scenePointAt(CVectorEditorViewWidget& view, const QPoint& pixel)
{
    // The depth is fixed at 0.0, so two results for the same pixel differ only by what the camera
    // did in between. In parallel projection that is enough to compare the point under the cursor.
    return COpenGLUtils::windowToObjectCoordinates(view.getGLCamera(), view.getGLViewport(), pixel, 0.0);
}

void wheel(CVectorEditorViewWidget& view, const QPoint& pixel, int delta)
{
    // The delta goes in as the vertical angle delta with an empty pixel delta, like a plain mouse
    // wheel, where 120 is one notch. sendEvent() delivers synchronously, so the caller can check
    // the camera right after this returns.
    QWheelEvent event(QPointF(pixel), QPointF(view.window3D()->mapToGlobal(pixel)), QPoint(), QPoint(0, delta),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(view.window3D(), &event);
}

void expectNear(const QVector3D& actual, const QVector3D& expected, float tolerance, const char* what)
{
    // Compares by distance, not per coordinate, and does not end the scenario on failure.
    EXPECT_LE((actual - expected).length(), tolerance)
        << what << ": (" << actual.x() << ", " << actual.y() << ", " << actual.z() << ") instead of ("
        << expected.x() << ", " << expected.y() << ", " << expected.z() << ")";
}

// Every QObject alive, to count the Qt3D nodes among them; objects are made
// and destroyed on the aspect threads too.
struct LiveObjects
{
    // Never destroyed: objects may go after static destruction began.
    static QMutex& mutex()
    {
        static QMutex* lock = new QMutex();
        return *lock;
    }
    static QSet<QObject*>& objects()
    {
        static QSet<QObject*>* set = new QSet<QObject*>();
        return *set;
    }
    static void added(QObject* object)
    {
        // The mutex is not recursive, so no QObject may be made or destroyed while it is held:
        // that would call a hook again on the same thread and block it. Changing the set creates
        // none.
        QMutexLocker locker(&mutex());
        objects().insert(object);
    }
    static void removed(QObject* object)
    {
        QMutexLocker locker(&mutex());
        objects().remove(object);
    }
    static void install()
    {
        // Qt calls the functions in these two slots when a QObject is constructed and destroyed.
        // Objects made before the installation are not in the set; removing such a one later has
        // no effect.
        qtHookData[3] = reinterpret_cast<quintptr>(&added);
        qtHookData[4] = reinterpret_cast<quintptr>(&removed);
    }
    static void uninstall()
    {
        // From here on destroyed objects stay in the set as stale pointers, so qt3dNodes() may be
        // called only while the hooks are installed.
        qtHookData[3] = 0;
        qtHookData[4] = 0;
    }
    static int qt3dNodes()
    {
        // Holding the lock keeps the objects from leaving the set during the walk, as removed()
        // has to wait for it.
        QMutexLocker locker(&mutex());
        int count = 0;
        // The class is asked for here and not in added(): that hook runs from the QObject
        // constructor, when the derived part does not exist yet and every object would look like a
        // plain QObject.
        for (QObject* object : qAsConst(objects()))
            count += object->inherits("Qt3DCore::QNode") ? 1 : 0;
        return count;
    }
};

} // namespace

STARTUP_SCENARIO(VectorEditorViewWithoutOptions)
{
    // No startEditorProgram() here, so the view must build its scene while the options pointer is
    // null.
    ASSERT_EQ(Manager::getOptions(), nullptr);
    auto view = std::make_unique<CVectorEditorViewWidget>();
    // State 2 is expected once the constructor returns; teardown() below moves it to 3.
    EXPECT_EQ(view->initState(), 2);
    EXPECT_EQ(view->getViewMode(), ViewMode2D);
    EXPECT_TRUE(view->coordinateAxes2D()->isEnabled());
    EXPECT_FALSE(view->coordinateAxes3D()->isEnabled());
    EXPECT_EQ(view->window3D()->renderSettings()->renderPolicy(), Qt3DRender::QRenderSettings::OnDemand);
    auto* clear = view->frameGraph()->findChild<Qt3DRender::QClearBuffers*>();
    ASSERT_NE(clear, nullptr);
    EXPECT_EQ(clear->clearColor(), QApplication::palette().color(QPalette::Window));

    // The ids stand in the order of the layer list's children and pair by index with the enabled
    // flags below; the machine model layer alone starts disabled.
    const char* ids[] = {"Background", "Backdrop",     "Grid",          "BackgroundDecoration",
                         "JobLines",   "TssData",      "MachineModel",  "ContentDecorationLayer", "ViewportLayer"};
    const bool enabled[] = {true, true, true, true, true, true, false, true, true};
    const QList<CVectorEditorSceneNode*> layers = view->layerList()->childSceneNodes();
    ASSERT_EQ(layers.size(), 9);
    for (int i = 0; i < 9; ++i) {
        SCOPED_TRACE(ids[i]);
        auto* layer = qobject_cast<CVectorEditorLayer*>(layers.at(i));
        // The cast must succeed before the layer is used, as the list is typed for general scene
        // nodes.
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(layer->objectName(), QString::fromLatin1(ids[i]) + QStringLiteral(" layer"));
        EXPECT_EQ(layer->isEnabled(), enabled[i]);
        EXPECT_NE(layer->layer(), nullptr);
    }
    // Eight layers are enabled, yet the list of active names holds just the job lines: the fixed
    // layers do not appear in it.
    EXPECT_EQ(view->activeLayerNames(), QStringList{view->layerById(QStringLiteral("JobLines"))->name()});

    // A null node announced is ignored; a second teardown does nothing.
    view->process_sceneNodeAddedSignal(7, nullptr);
    view->teardown();
    EXPECT_EQ(view->initState(), 3);
    EXPECT_EQ(view->layerList(), nullptr);
    // The layer list is already null at this point, so this call and the destructor after it must
    // both cope with a scene that is gone.
    view->teardown();
    view.reset();
}

TEST(VectorEditorView, WithoutOptionsItDrawsOnDemandOnThePaletteColourWithItsNineLayers)
{
    QTemporaryDir home;
    // The text must match the scenario's name given to STARTUP_SCENARIO above; the same holds for
    // each test and scenario pair below.
    const auto result = StartupScenario::run("VectorEditorViewWithoutOptions", home.path());
    // Asserted first because the exit code means something only for a run that finished; the
    // captured output becomes the failure message.
    ASSERT_TRUE(result.finished) << result.output.toStdString();
    EXPECT_EQ(result.exitCode, 0) << result.output.toStdString();
}

STARTUP_SCENARIO(VectorEditorViewShowsAJob)
{
    // Declared before the view, so the simulator and its nodes outlive the view that shows them.
    TLV_CAL_Tests::CSimulatedController sim;
    addViewedJob(sim);
    ASSERT_TRUE(sim.simulator.start()) << sim.simulator.errorText();
    startEditorProgram();
    TLV_CAL::CAbstractSystemController* controller = connectedController(sim);
    ASSERT_NE(controller, nullptr);

    CVectorEditorViewWidget view;
    CViewFrames frames(view);
    const QSize size(400, 300);
    ASSERT_TRUE(show(view, size));
    ASSERT_TRUE(showViewedJob(view, controller));

    // The first show put the page (-50..50) into view at the window's aspect.
    Qt3DRender::QCamera* camera = view.getGLCamera();
    EXPECT_TRUE(view.isFirstShowDone());
    // The page is 100 units high and the window is wider than high, so the height fits exactly and
    // the width follows: 100 x 400 / 300 = 133.3 units, which makes 3 pixels per unit both ways.
    EXPECT_FLOAT_EQ(visibleHeight(camera), 100.0f);
    EXPECT_NEAR(visibleWidth(camera), 100.0f * 400.0f / 300.0f, 1e-3);
    expectNear(camera->viewCenter(), QVector3D(0, 0, 0), 1e-4f, "view centre");

    // The line at y 20 from x -40 to 40 lies on pixel row (50 - 20) / 100 x 300.
    const QImage shown = frames.settled();
    ASSERT_FALSE(shown.isNull());
    keep(shown, "vector-editor-job.png");
    auto* layers = qobject_cast<IVectorEditorLayers*>(&view);
    ASSERT_NE(layers, nullptr);
    // The layer is switched by index below, so index 0 has to be the job lines or the comparison
    // would hide something else.
    ASSERT_EQ(layers->layerName(0), view.layerById(QStringLiteral("JobLines"))->name());
    layers->setLayerActive(0, false);
    // The picture without lines is the reference for the later comparisons, so that the grid and
    // page behind the lines cancel out.
    const QImage hidden = frames.settled();
    keep(hidden, "vector-editor-job-lines-off.png");
    const int row = 90;
    const auto lineColumns = [&](const QImage& image) {
        int columns = 0;
        // The line spans pixels 80 to 320: (x + 66.7) x 3.
        for (int x = 90; x <= 310; x += 10) {
            bool differs = false;
            // One row above and below also count, since the line may be drawn on a neighbouring
            // row or spread by smoothing.
            for (int y = row - 1; y <= row + 1; ++y)
                differs = differs || image.pixel(x, y) != hidden.pixel(x, y);
            columns += differs ? 1 : 0;
        }
        return columns;
    };
    // Samples at 90, 100, ... 310 make (310 - 90) / 10 + 1 = 23 columns, so a single gap in the
    // line fails. The range stays 10 pixels inside each end.
    EXPECT_EQ(lineColumns(shown), 23);
    // Beyond the line's ends and away from its row the pictures agree.
    for (const QPoint& outside : {QPoint(20, row), QPoint(380, row), QPoint(200, row + 20), QPoint(200, row - 20)})
        EXPECT_EQ(shown.pixel(outside), hidden.pixel(outside)) << outside.x() << "," << outside.y();
    // Behind the lines: the page outline and the grid, not a plain clear colour.
    QSet<QRgb> colours;
    // Every third pixel of row 151, just below the middle, gives 134 samples across the vertical
    // grid lines; a bare clear colour would leave one entry in the set.
    for (int x = 0; x < hidden.width(); x += 3)
        colours.insert(hidden.pixel(x, hidden.height() / 2 + 1));
    EXPECT_GT(colours.size(), 1);
    layers->setLayerActive(0, true);
    // A new frame must be drawn after the layer is switched back on, again compared with the
    // earlier picture without lines.
    EXPECT_EQ(lineColumns(frames.settled()), 23);
}

TEST(VectorEditorView, ShowsTheJobLinesAtTheirPlaceAndHidesThemWithTheirLayer)
{
    QTemporaryDir home;
    const auto result = StartupScenario::run("VectorEditorViewShowsAJob", home.path());
    ASSERT_TRUE(result.finished) << result.output.toStdString();
    EXPECT_EQ(result.exitCode, 0) << result.output.toStdString();
}

STARTUP_SCENARIO(VectorEditorViewZooms)
{
    startEditorProgram();
    CVectorEditorViewWidget view;
    ASSERT_TRUE(show(view, QSize(400, 300)));
    Qt3DRender::QCamera* camera = view.getGLCamera();
    QParallelAnimationGroup* animation = view.zoomAnimationGroup();
    // Key zooms are animated, so the lens has its final value only when the group has stopped. If
    // the group never started this returns true at once, which is why the lens is checked as well.
    const auto settle = [&] {
        return QTest::qWaitFor([&] { return animation->state() == QAbstractAnimation::Stopped; }, 10000);
    };

    // Nothing to zoom to: no lines, no selection.
    const QVector3D position = camera->position();
    const float height = visibleHeight(camera);
    view.zoomToAllObjects();
    view.zoomToSelection();
    // Leaves time for a wrongly started animation to move the camera before the exact comparisons.
    QTest::qWait(100);
    EXPECT_EQ(camera->position(), position);
    EXPECT_EQ(visibleHeight(camera), height);

    // Key zooms keep the view centre.
    camera->setViewCenter(QVector3D(12.0f, -7.0f, 0.0f));
    camera->setPosition(QVector3D(12.0f, -7.0f, 300.0f));
    const QVector3D centre = camera->viewCenter();
    view.zoomIn();
    ASSERT_TRUE(settle());
    EXPECT_LT(visibleHeight(camera), height);
    expectNear(camera->viewCenter(), centre, 1e-4f, "centre after zoom in");
    view.zoomOut();
    ASSERT_TRUE(settle());
    // One zoom out undoes one zoom in, up to a relative error of 1e-4.
    EXPECT_NEAR(visibleHeight(camera), height, height * 1e-4);
    expectNear(camera->viewCenter(), centre, 1e-4f, "centre after zoom out");

    // A wheel zoom keeps the scene point under the cursor, in both lenses.
    const QPoint cursor(300, 80);
    for (int delta : {120, -120, 480}) {
        SCOPED_TRACE(delta);
        // Taken anew for each delta, because the previous wheel step already changed the lens. One
        // notch in, one out and four in at once must all hold the point.
        const QVector3D before = scenePointAt(view, cursor);
        wheel(view, cursor, delta);
        expectNear(scenePointAt(view, cursor), before, 1e-3f, "parallel");
    }
    view.setViewMode(ViewMode3D);
    view.setProjectionMode(ProjectionModePerspective);
    // The lens changes once the camera is back above the XY plane.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return camera->projectionType() == Qt3DRender::QCameraLens::PerspectiveProjection; }, 10000));
    for (int delta : {120, -240}) {
        SCOPED_TRACE(delta);
        // In perspective the point under a pixel depends on its depth, so the comparison uses the
        // view plane instead of the fixed depth of scenePointAt().
        const QVector3D before = COpenGLUtils::unprojectToViewPlane(camera, view.getGLViewport(), cursor);
        const float fov = camera->fieldOfView();
        wheel(view, cursor, delta);
        // The perspective zoom works through the field of view, so a step that left it alone would
        // pass the point check without zooming.
        EXPECT_NE(camera->fieldOfView(), fov);
        expectNear(COpenGLUtils::unprojectToViewPlane(camera, view.getGLViewport(), cursor), before, 1e-2f,
                   "perspective");
    }
    // A field of view of 180 degrees or more is refused.
    camera->setFieldOfView(170.0f);
    const QVector3D perspectivePosition = camera->position();
    // Starting at 170 degrees, this large step out would exceed the limit. The whole step is
    // dropped: neither the lens nor the position may change, not even partly.
    view.zoom(-1000, cursor, false);
    EXPECT_EQ(camera->fieldOfView(), 170.0f);
    EXPECT_EQ(camera->position(), perspectivePosition);
    view.setViewMode(ViewMode2D);
    ASSERT_TRUE(QTest::qWaitFor([&] { return camera->projectionType() == Qt3DRender::QCameraLens::OrthographicProjection; },
                                10000));
    // The up vector is awaited separately, as the projection type alone does not show that the
    // camera has finished turning back to the 2D view.
    ASSERT_TRUE(QTest::qWaitFor([&] { return camera->upVector() == QVector3D(0, 1, 0); }, 10000));

    // Zooming in stops at grid step 0.01, out at 1000; each step inside is taken.
    for (int i = 0; i < 200; ++i)
        view.zoom(400, QPoint(-1, -1), false);
    EXPECT_DOUBLE_EQ(view.gridStep(), 0.01);
    // Twice as many steps as before, because this run crosses the full range from 0.01 to 1000.
    for (int i = 0; i < 400; ++i)
        view.zoom(-400, QPoint(-1, -1), false);
    EXPECT_DOUBLE_EQ(view.gridStep(), 1000.0);

    // A wheel zoom during an animated zoom goes on from the reached lens.
    for (int i = 0; i < 8; ++i)
        view.zoom(400, QPoint(-1, -1), false);
    view.zoomIn();
    // Waits until the animation is under way, and the assertion after it makes sure that it has
    // not ended already, so the wheel really interrupts it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return animation->currentTime() > 60; }, 10000));
    ASSERT_EQ(animation->state(), QAbstractAnimation::Running);
    // No events are processed between this reading and the wheel event, so the animation cannot
    // advance and the height is exactly the one the wheel step starts from.
    const float reached = visibleHeight(camera);
    const double f = view.window3D()->zoomDelta(-120).x();
    wheel(view, QPoint(200, 150), -120);
    EXPECT_EQ(animation->state(), QAbstractAnimation::Stopped);
    // The factor f is the share by which the lens shrinks, negative for a step out: with f = -0.1
    // a reached height of 50 would become 55.
    const float expected = float(double(reached) * (1.0 - f));
    EXPECT_NEAR(visibleHeight(camera), expected, expected * 1e-4);
    // An animation still alive would pull the lens on to its own end value in this time, so the
    // height is checked a second time.
    QTest::qWait(300);
    EXPECT_NEAR(visibleHeight(camera), expected, expected * 1e-4);

    // Resizing: a landscape window keeps its visible height, a portrait one its width.
    const struct
    {
        QSize from, to;
        bool keepsHeight;
    } resizes[] = {{QSize(400, 300), QSize(500, 300), true}, {QSize(300, 400), QSize(300, 500), false}};
    for (const auto& c : resizes) {
        SCOPED_TRACE(c.to.width());
        // The starting size is reached and awaited before the lens is read; the change from the
        // previous case's size is not judged itself.
        view.resize(c.from);
        ASSERT_TRUE(QTest::qWaitFor([&] { return view.window3D()->size() == c.from; }, 10000));
        const float h = visibleHeight(camera);
        const float w = visibleWidth(camera);
        view.resize(c.to);
        ASSERT_TRUE(QTest::qWaitFor([&] { return view.window3D()->size() == c.to; }, 10000));
        if (c.keepsHeight) {
            EXPECT_FLOAT_EQ(visibleHeight(camera), h);
            // From 400 x 300 to 500 x 300 the height stays and the width becomes h x 5 / 3; in the
            // portrait case the width stays and the height becomes w x 5 / 3.
            EXPECT_NEAR(visibleWidth(camera), h * float(c.to.width()) / float(c.to.height()), 1e-3f * w);
        } else {
            EXPECT_FLOAT_EQ(visibleWidth(camera), w);
            EXPECT_NEAR(visibleHeight(camera), w * float(c.to.height()) / float(c.to.width()), 1e-3f * h);
        }
    }
}

TEST(VectorEditorView, ZoomsAboutTheCursorWithinTheGridLimitsAndKeepsItsLensOnResize)
{
    QTemporaryDir home;
    const auto result = StartupScenario::run("VectorEditorViewZooms", home.path());
    ASSERT_TRUE(result.finished) << result.output.toStdString();
    EXPECT_EQ(result.exitCode, 0) << result.output.toStdString();
}

STARTUP_SCENARIO(VectorEditorViewGridDimensions)
{
    startEditorProgram();
    CVectorEditorViewWidget view;
    // 375 pixels: 75 of them are a fifth of the lens width.
    ASSERT_TRUE(show(view, QSize(375, 300)));

    // The span is the scene width covered by 75 pixels, and the step is the smallest power of ten
    // not below it: 3.2 gives 10, exactly 10 stays 10, 10.5 goes up to 100 and 0.05 to 0.1.
    const struct
    {
        float span;
        double step;
    } spans[] = {{3.2f, 10.0}, {10.0f, 10.0}, {10.5f, 100.0}, {0.05f, 0.1}};
    for (const auto& c : spans) {
        SCOPED_TRACE(c.span);
        Qt3DRender::QCamera lens;
        // Turns the span into half the lens width: 3.2 x 375 / 75 / 2 = 8, so the lens runs from
        // -8 to 8.
        const float half = c.span * 375.0f / 75.0f / 2.0f;
        lens.lens()->setOrthographicProjection(-half, half, -1.0f, 1.0f, -1.0f, 1.0f);
        EXPECT_DOUBLE_EQ(view.gridStepForCamera(&lens), c.step);
    }
    // Without a camera the step falls back to 1.
    EXPECT_DOUBLE_EQ(view.gridStepForCamera(nullptr), 1.0);

    // Every camera change announces new grid and pixel dimensions.
    Qt3DRender::QCamera* camera = view.getGLCamera();
    QSignalSpy grid(&view, &CVectorEditorViewWidget::gridDimensionsChanged);
    QSignalSpy pixels(&view, &CVectorEditorViewWidget::pixelDimensionsChanged);
    // Lens, view centre and position are changed one at a time, so that each kind of change has to
    // announce itself. The lens of 16 x 12.8 units has the window's aspect, and after the last
    // change the camera looks straight down on (123.4, -56.7).
    const std::function<void()> changes[] = {
        [&] { camera->lens()->setOrthographicProjection(-8.0f, 8.0f, -6.4f, 6.4f, -100.0f, 100.0f); },
        [&] { camera->setViewCenter(QVector3D(123.4f, -56.7f, 0.0f)); },
        [&] { camera->setPosition(QVector3D(123.4f, -56.7f, 50.0f)); },
    };
    for (const auto& change : changes) {
        const int before = grid.count();
        change();
        // One change may announce itself more than once, so the count just has to grow; the pixel
        // dimensions must be announced equally often.
        EXPECT_GT(grid.count(), before);
        EXPECT_EQ(pixels.count(), grid.count());
    }
    // 75 pixels cover 16 x 75 / 375 = 3.2 units, hence a step of 10, and the minor step is a tenth
    // of it.
    EXPECT_DOUBLE_EQ(view.gridStep(), 10.0);
    EXPECT_DOUBLE_EQ(view.minorGridStep(), 1.0);
    // The origins are multiples of their step near the view centre: 123.4 gives 120 and 123, and
    // -56.7 gives -60 and -57, so negative values are not cut towards zero.
    EXPECT_EQ(view.gridOrigin(), QVector3D(120.0f, -60.0f, 0.0f));
    EXPECT_EQ(view.minorGridOrigin(), QVector3D(123.0f, -57.0f, 0.0f));
    // The expected corners are (115.4, -50.3) and (131.4, -63.1). One pixel is about 0.043 units,
    // so the tolerance allows a little over two pixels.
    expectNear(view.worldTopLeft(), QVector3D(123.4f - 8.0f, -56.7f + 6.4f, 0.0f), 0.1f, "top left");
    expectNear(view.worldBottomRight(), QVector3D(123.4f + 8.0f, -56.7f - 6.4f, 0.0f), 0.1f, "bottom right");

    // A collapsed window (the X server keeps it at one pixel, so the event
    // is sent) spoils neither the lens nor the grid step.
    for (const QSize& collapsed : {QSize(375, 0), QSize(0, 300)}) {
        SCOPED_TRACE(collapsed.width());
        const float aspect = camera->aspectRatio();
        const float left = camera->left();
        const float top = camera->top();
        QResizeEvent event(collapsed, QSize(375, 300));
        QCoreApplication::sendEvent(view.window3D(), &event);
        // Moving the camera makes the grid recalculate while the window counts as collapsed;
        // without it the step would merely be the value from before. A height of 0 must not be
        // divided by, and a width of 0 must not reach the lens.
        camera->setPosition(camera->position() + QVector3D(1.0f, 0.0f, 0.0f));
        EXPECT_EQ(camera->aspectRatio(), aspect);
        EXPECT_EQ(camera->left(), left);
        EXPECT_EQ(camera->top(), top);
        EXPECT_DOUBLE_EQ(view.gridStep(), 10.0);
    }
}

TEST(VectorEditorView, DerivesADecimalGridFromItsCamera)
{
    QTemporaryDir home;
    const auto result = StartupScenario::run("VectorEditorViewGridDimensions", home.path());
    ASSERT_TRUE(result.finished) << result.output.toStdString();
    EXPECT_EQ(result.exitCode, 0) << result.output.toStdString();
}

STARTUP_SCENARIO(VectorEditorViewLayers)
{
    startEditorProgram();
    CVectorEditorViewWidget view;
    auto* layers = qobject_cast<IVectorEditorLayers*>(&view);
    ASSERT_NE(layers, nullptr);
    ASSERT_EQ(layers->layerCount(), 1);
    EXPECT_EQ(layers->layerName(0), view.layerById(QStringLiteral("JobLines"))->name());
    EXPECT_TRUE(layers->isLayerActive(0));
    // Indices on both sides of the valid range yield empty names, a null icon or inactive instead
    // of failing.
    EXPECT_TRUE(layers->layerName(-1).isEmpty());
    EXPECT_TRUE(layers->layerName(1).isEmpty());
    EXPECT_TRUE(layers->layerIcon(1).isNull());
    EXPECT_FALSE(layers->isLayerActive(-1));
    EXPECT_EQ(layers->layerIcon(0).availableSizes(), QList<QSize>{QSize(48, 16)});
    EXPECT_TRUE(CVectorEditorOverlayManager().createOverlays().isEmpty());

    // A signal-stream node without samples: switched on, its name listed once,
    // the user told once per switching.
    auto* samples = new CTssCartesianSampleSceneNode(view.layerById(QStringLiteral("TssData")), &view, nullptr, 3,
                                                    QStringLiteral("Cartesian_Position"), QString());
    // The signal is emitted by hand because the node was made directly and no job supplies data;
    // after it the layer count must include the new node.
    emit view.tssSceneManager()->tssSceneNodesChanged();
    ASSERT_EQ(layers->layerCount(), 2);
    // The displayed name is the signal's name with the underscore turned into a space.
    EXPECT_EQ(layers->layerName(1), QStringLiteral("Cartesian Position"));
    EXPECT_EQ(layers->layerIcon(1).availableSizes(), QList<QSize>{QSize(48, 16)});
    QStringList informations;
    CVeltranoMessageHandler* handler = CVeltranoMessageHandler::instance();
    QObject::connect(handler, &TLV_Common::CGenericMessageHandler::newMessage, &view,
                     [&](QObject* sender, QDate, QTime, TLV_Common::TMessageTime, QString identifier, QString place,
                         TLV_Common::TMessageParameters parameters) {
                         // Other messages may pass through the shared handler, so just the
                         // information messages sent by this view are collected, as
                         // "place|remedy".
                         if (identifier == QLatin1String("VT_Information") && sender == &view)
                             informations << place + QLatin1Char('|') +
                                                 parameters.value(QStringLiteral("REMEDY")).toString();
                     });
    layers->setLayerActive(1, true);
    EXPECT_TRUE(samples->isEnabled());
    EXPECT_TRUE(layers->isLayerActive(1));
    EXPECT_EQ(informations, QStringList{QStringLiteral("CVectorEditorViewWidget::layerSetActive()|Select and execute "
                                                       "the job you want to see the data for.")});
    // The toast has to exist before its text is read. Its beginning alone is compared, up to and
    // including the line break.
    ASSERT_NE(CToast::sharedToast(), nullptr);
    EXPECT_TRUE(CToast::sharedToast()->message().startsWith(
        QStringLiteral("A VectorEditor layer was activated which data depends on the job execution.\n")));
    // Switching on an already active layer informs the user again, giving two messages, but must
    // not add the name to the list a second time.
    layers->setLayerActive(1, true);
    EXPECT_EQ(informations.size(), 2);
    EXPECT_EQ(view.activeLayerNames().count(QStringLiteral("Cartesian Position")), 1);
    // Switching off drops the name; the job lines stay listed.
    layers->setLayerActive(1, false);
    EXPECT_FALSE(samples->isEnabled());
    EXPECT_EQ(view.activeLayerNames(), QStringList{layers->layerName(0)});
    // Still two: switching off tells the user nothing.
    EXPECT_EQ(informations.size(), 2);

    // A temperature node's dots show the colour of its hot end.
    auto* temperature = new CTssTemperatureOverCartesianSampleSceneNode(
        view.layerById(QStringLiteral("TssData")), &view, nullptr, 4, QStringLiteral("Head_Temperature"), QString());
    // Start and end get clearly different colours, so the icon's pixel shows which of the two was
    // used.
    temperature->material()->setStartColor(Qt::blue);
    temperature->material()->setEndColor(Qt::red);
    emit view.tssSceneManager()->tssSceneNodesChanged();
    ASSERT_EQ(layers->layerCount(), 3);
    EXPECT_EQ(layers->layerName(2), QStringLiteral("Head Temperature"));
    // Pixel (3, 8) is near the left edge at half the height of the 48 x 16 icon and has to lie
    // inside a dot.
    EXPECT_EQ(layers->layerIcon(2).pixmap(48, 16).toImage().pixelColor(3, 8), QColor(Qt::red));
}

TEST(VectorEditorView, OffersTheJobLinesAndSignalStreamNodesAsSwitchableLayers)
{
    QTemporaryDir home;
    const auto result = StartupScenario::run("VectorEditorViewLayers", home.path());
    ASSERT_TRUE(result.finished) << result.output.toStdString();
    EXPECT_EQ(result.exitCode, 0) << result.output.toStdString();
}

STARTUP_SCENARIO(VectorEditorViewMachineModels)
{
    TLV_CAL_Tests::CSimulatedController sim;
    QorSim::CNodeTree& tree = sim.nodes->tree();
    tree.loadDeviceFixture();
    QorSim::addMachineModel(tree, "Laser1", "L1", "Arm", {1, 2, 3}, {90, 0, 90});
    auto devices = QorSim::installDeviceCommands(sim.simulator, sim.nodes, sim.writes);
    // The controller's GUI resource holds the machine's two part files.
    QTemporaryDir parts;
    ASSERT_TRUE(parts.isValid());
    // The build name is used twice, in the resource path and as the controller's firmware build,
    // and both must agree for the models to be found.
    const std::string build = "VTMODELS-131";
    for (const char* part : {"Base.obj", "Arm.obj"}) {
        QFile file(parts.filePath(QString::fromLatin1(part)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Both parts hold the same single triangle; the checks tell them apart by name, not by
        // shape.
        file.write("v -1 0 0\nv 2 0 0\nv 0 3 0\nf 1 2 3\n");
    }
    {
        // The enclosing block closes the file and so writes its content out before rcc reads it;
        // the part files are closed at the end of each loop pass in the same way.
        QFile qrc(parts.filePath(QStringLiteral("gui.qrc")));
        ASSERT_TRUE(qrc.open(QIODevice::WriteOnly));
        qrc.write(QStringLiteral("<RCC><qresource prefix=\"/%1/models/Arm\"><file>Base.obj</file>"
                                 "<file>Arm.obj</file></qresource></RCC>\n")
                      .arg(QString::fromStdString(build))
                      .toUtf8());
    }
    QProcess rcc;
    // The file names in the qrc file and the arguments are relative, so rcc has to run inside the
    // parts directory.
    rcc.setWorkingDirectory(parts.path());
    rcc.start(QLibraryInfo::location(QLibraryInfo::BinariesPath) + QStringLiteral("/rcc"),
              {QStringLiteral("-binary"), QStringLiteral("gui.qrc"), QStringLiteral("-o"), QStringLiteral("gui.rcc")});
    ASSERT_TRUE(rcc.waitForFinished(60000) && rcc.exitCode() == 0) << rcc.readAllStandardError().toStdString();
    ASSERT_TRUE(QorSim::serveGuiResourceFile(*sim.commands.session, "", "gui.rcc",
                                             parts.filePath(QStringLiteral("gui.rcc")).toStdString()));
    ASSERT_TRUE(QorSim::setFirmwareBuildName(*sim.nodes, build));
    // Resource file, build name and feature version are all set before the simulator starts, so
    // the controller finds them when it connects.
    QorSim::setGuiResourceFeatureVersion(*sim.commands.session, 3);
    ASSERT_TRUE(sim.simulator.start()) << sim.simulator.errorText();
    startEditorProgram();
    TLV_CAL::CAbstractSystemController* controller = connectedController(sim);
    ASSERT_NE(controller, nullptr);

    CVectorEditorViewWidget view;
    ASSERT_TRUE(show(view, QSize(300, 200)));
    CVectorEditorLayer* models = view.layerById(QStringLiteral("MachineModel"));
    const auto deviceModels = [models] {
        QList<CDeviceModelSceneNode*> found;
        // Children that are not device models are skipped, so the counts below speak of models
        // alone.
        for (CVectorEditorSceneNode* node : models->childSceneNodes())
            if (auto* model = qobject_cast<CDeviceModelSceneNode*>(node))
                found << model;
        return found;
    };
    EXPECT_FALSE(view.isPreviewUpdating());
    EXPECT_FALSE(view.isPreviewVisible());
    // No controller is viewed yet, so starting and aborting a preview has nothing to work on; the
    // calls just have to return.
    view.startPreviewUpdate();
    view.abortPreviewUpdate();

    view.setViewedController(controller);
    // The model appears some time after the controller is set, hence the wait; the name checked
    // below shows that it belongs to the device given a model above.
    ASSERT_TRUE(QTest::qWaitFor([&] { return deviceModels().size() == 1; }, 20000));
    TLV_CAL::CDeviceNode* modelled = deviceModels().first()->deviceNode();
    ASSERT_NE(modelled, nullptr);
    EXPECT_EQ(modelled->getName(), QStringLiteral("L1"));
    // One model node per part.
    const auto partNames = [&] {
        QStringList names;
        for (CVectorEditorSceneNode* node : deviceModels().first()->childSceneNodes())
            if (qobject_cast<CModelSceneNode*>(node))
                names << node->objectName();
        // Sorted because the parts may arrive in either order.
        names.sort();
        return names;
    };
    EXPECT_TRUE(QTest::qWaitFor([&] { return partNames() == QStringList{QStringLiteral("Arm"), QStringLiteral("Base")}; },
                                20000))
        << partNames().join(QLatin1Char(',')).toStdString();
    EXPECT_TRUE(QTest::qWaitFor([&] { return view.lightEntities().size() == 3; }, 20000));

    // A device without model node changes nothing; the modelled one's node goes.
    for (TLV_CAL::CDeviceNode* device : controller->getDeviceNodes())
        if (device != modelled && device->getDrvNodeRef())
            view.process_deviceDeleted(controller, device);
    view.process_deviceDeleted(controller, nullptr);
    EXPECT_EQ(deviceModels().size(), 1);
    view.process_deviceDeleted(controller, modelled);
    // Checked without waiting: the model leaves the layer within the call.
    EXPECT_TRUE(deviceModels().isEmpty());

    // A disconnected controller leaves the layer empty; a view without models has no lights.
    view.updateMachineModels(controller);
    ASSERT_TRUE(QTest::qWaitFor([&] { return deviceModels().size() == 1; }, 20000));
    controller->disconnectDevice();
    ASSERT_TRUE(QTest::qWaitFor([&] { return controller->getConnectionState() == TLV_CAL::Disconnected; }, 20000));
    view.updateMachineModels(controller);
    EXPECT_TRUE(models->childSceneNodes().isEmpty());
    CVectorEditorViewWidget second;
    second.setViewedController(controller);
    // Gives a model that would wrongly load late the time to appear before the layer and the
    // lights are checked.
    QTest::qWait(200);
    EXPECT_TRUE(second.layerById(QStringLiteral("MachineModel"))->childSceneNodes().isEmpty());
    EXPECT_TRUE(second.lightEntities().isEmpty());
}

TEST(VectorEditorView, KeepsOneMachineModelPerModelledDeviceOfAConnectedController)
{
    QTemporaryDir home;
    const auto result = StartupScenario::run("VectorEditorViewMachineModels", home.path());
    ASSERT_TRUE(result.finished) << result.output.toStdString();
    EXPECT_EQ(result.exitCode, 0) << result.output.toStdString();
}

STARTUP_SCENARIO(VectorEditorViewsOpenAndClose)
{
    // The hooks go in before anything else, so that the nodes of the first view are recorded as
    // well.
    LiveObjects::install();
    TLV_CAL_Tests::CSimulatedController sim;
    addViewedJob(sim);
    ASSERT_TRUE(sim.simulator.start()) << sim.simulator.errorText();
    startEditorProgram();
    TLV_CAL::CAbstractSystemController* controller = connectedController(sim);
    ASSERT_NE(controller, nullptr);

    const auto openShowAndClose = [&] {
        // Held by pointer so that the view can be destroyed inside the lambda, before the
        // remaining events are worked off.
        auto view = std::make_unique<CVectorEditorViewWidget>();
        CViewFrames frames(*view);
        ASSERT_TRUE(show(*view, QSize(200, 150)));
        ASSERT_TRUE(showViewedJob(*view, controller));
        // A rendered frame is demanded, so the view is closed after the rendering side has really
        // been used and not just constructed.
        ASSERT_FALSE(frames.settled().isNull());
        view.reset();
        QTest::qWait(50);
        // Objects handed to deleteLater() are destroyed here; left pending they would still be
        // counted as alive.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    // The first view brings the process-wide objects.
    openShowAndClose();
    // The baseline is taken after one full round. Without that round the objects kept for the
    // whole process would look like leftovers of the views.
    const int start = LiveObjects::qt3dNodes();
    for (int i = 0; i < 20; ++i) {
        SCOPED_TRACE(i);
        openShowAndClose();
        // An ASSERT inside the lambda leaves just the lambda, so the loop has to check for it; the
        // hooks are removed before the early return too.
        if (::testing::Test::HasFatalFailure()) {
            LiveObjects::uninstall();
            return;
        }
    }
    // A single node left per view would show as start + 20. The count has to come before the hooks
    // are removed, while the set is still kept up to date.
    EXPECT_EQ(LiveObjects::qt3dNodes(), start);
    LiveObjects::uninstall();
}

TEST(VectorEditorView, OpeningAndClosingTwentyViewsLeavesNoQt3DNodes)
{
    QTemporaryDir home;
    const auto result = StartupScenario::run("VectorEditorViewsOpenAndClose", home.path());
    ASSERT_TRUE(result.finished) << result.output.toStdString();
    EXPECT_EQ(result.exitCode, 0) << result.output.toStdString();
}

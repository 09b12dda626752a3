// The selection manager following 10^3, 10^4 and 10^5 selectable nodes, each
// a short line of its own on a square grid: announcing them as the factory
// does, selecting and deselecting all, one press that selects one node among
// them (the search along the ray visits every node), the same press once a
// node has moved (every world box is computed anew), removing them all, and
// resetting a full selection while a manipulator shows its grips.
// JobLineNodes are real job-line nodes mirroring one job element of a
// simulated controller; each holds its geometry, material and picking (about
// 80 kB), so 10^5 of them would take 8 GB: they run up to 10^4. LineNodes are
// plain selectable scene nodes with the same signals and box, so that the
// manager's own cost at 10^5 shows.
#include "ProgramEnvironment.h"
#include "Veltrano3/editor/Move2DManipulator.h"
#include "Veltrano3/editor/SceneNodeSelectionManager.h"
#include "Veltrano3/interfaces/IGLCamera.h"
#include "Veltrano3/scene/GraphicSceneNode.h"
#include "Veltrano3/shell/InputOptions.h"
#include "Veltrano3/shell/VeltranoOptions.h"

#include "../TLV_CAL/BenchApplication.h"
#include "QorSim/NodeTree.h"
#include "TLV_CAL/controllers/AbstractSystemController.h"
#include "TLV_CAL/nodes/AbstractJobNode.h"
#include "TLV_Common/graphics3d/GLViewport.h"
#include "TLV_Common/graphics3d/Ray3D.h"
#include "Vectane/document/RawLines.h"

#include <Qt3DRender/QCamera>
#include <Qt3DRender/QCameraLens>

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

using BenchSupport::runUntil;

namespace {

// Each scene is built once at its cap, and run() indexes nodes from 0 to count - 1, so the largest
// Arg of a benchmark must not exceed its constant: 10000 for job lines, 100000 for plain lines.
constexpr int MostJobLineNodes = 10000;
constexpr int MostLineNodes = 100000;
// 317 * 317 is 100489, just above the largest count, so 10^5 nodes fill a nearly square grid: x
// runs from 0 to 316, y from 0 to 315.
constexpr int Columns = 317;

// QApplication keeps a reference to argc and uses argv as long as it lives, so both are static.
// Both benchmarks share the one instance, made by the first call.
QApplication& application()
{
    static int argc = 1;
    static char name[] = "bench_SelectionManagerNodes";
    static char* argv[] = {name, nullptr};
    static QTemporaryDir home;
    // This has to come before the constructor below, because Qt picks its platform plugin while
    // QApplication is being built.
    prepareProgramEnvironment(home, "offscreen");
    // Never destroyed: at exit it would go after Qt's own clean-up.
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

// Stands in for the editor's view: the manager, the scene nodes and the manipulator get it as
// their owner and can reach bounds, camera and viewport through it. Q_INTERFACES is what lets
// qobject_cast find the three interfaces.
class CBenchView : public QObject, public ISelectionBoundsrect, public IGLCamera, public IGLViewport
{
    Q_OBJECT
    Q_INTERFACES(ISelectionBoundsrect IGLCamera IGLViewport)

public:
    CBenchView()
    {
        // The camera looks down the z axis from 10 units away, so the plane z = 0 of the lines
        // lies between the near and far limits. An orthographic width of 1000 units over a
        // viewport of 1000 pixels makes one unit one pixel, with the world origin at pixel (500,
        // 500).
        camera.setPosition(QVector3D(0, 0, 10));
        camera.setViewCenter(QVector3D(0, 0, 0));
        camera.setUpVector(QVector3D(0, 1, 0));
        camera.lens()->setOrthographicProjection(-500, 500, -500, 500, 0.1f, 100.0f);
    }
    // Forwards to the manager of the current iteration; between iterations there is none and a
    // default box is returned.
    CBox3D selectionBounds() override { return manager ? manager->selectionBounds() : CBox3D(); }
    void invalidateSelectionBounds() override {}
    Qt3DRender::QCamera* getGLCamera() override { return &camera; }
    QRect getGLViewport() override { return QRect(0, 0, 1000, 1000); }

    Qt3DRender::QCamera camera;
    // Not owned. run() points it at a manager on its stack and clears it before that manager goes.
    CSceneNodeSelectionManager* manager = nullptr;
};

// A selectable scene node that is near a ray when its box is.
class CLineNode : public CVectorEditorSceneNode, public IMarkableObject, public ISelectableObject
{
    Q_OBJECT
    Q_INTERFACES(IMarkableObject ISelectableObject)

public:
    CLineNode(Qt3DCore::QNode* parent, QObject* owner, const CBox3D& box)
        : CVectorEditorSceneNode(parent, owner), m_box(box)
    {
    }
    bool isMarked() override { return m_marked; }
    void setMarked(bool marked) override { m_marked = marked; }
    bool isSelected() override { return m_selected; }
    void setSelected(bool selected) override
    {
        // Only a real change emits the signal. The flag is stored before the emit, so a slot that
        // reads isSelected() sees the new state.
        if (selected == m_selected)
            return;
        m_selected = selected;
        emit selectionChanged(this);
    }
    bool isNearRay(const CRay3D& ray, double tolerance) override
    {
        // The box of a line is flat in y and z, so it is grown by the tolerance on every side.
        // With 0.05, a line at y = 1 is hit from 0.95 to 1.05. The next row is 1 away and the next
        // line in the row 0.5, so grown boxes do not overlap.
        const float t = float(tolerance);
        const QVector3D grow(t, t, t);
        return CBox3D(m_box.minimum() - grow, m_box.maximum() + grow).intersects(ray);
    }
    // The flag is tested first, so an unselected node costs no box test.
    bool isOnSelection(const CRay3D& ray, double tolerance) override { return m_selected && isNearRay(ray, tolerance); }
    CBox3D boundingBox() override { return m_box; }

signals:
    void selectionChanged(CVectorEditorSceneNode* sender);
    void boundingBoxChanged(CVectorEditorSceneNode* sender);

private:
    // Fixed at construction and not adjusted for the parent's matrix; the benchmark moves nodes
    // through the layer instead.
    CBox3D m_box;
    bool m_marked = false;
    bool m_selected = false;
};

// Node i holds the line from (x, y) to (x + 0.5, y) of its grid cell.
QPointF cell(int i)
{
    // The division is done on integers before the conversion, which gives whole rows: cell(500) is
    // (183, 1).
    return QPointF(double(i % Columns), double(i / Columns));
}

// All nodes hang below the layer, so one matrix set there moves them together, and nodes[i] is the
// line at cell(i). The scene is reused by later runs, so a run must hand it back with nothing
// selected and the layer at identity.
struct Scene
{
    std::unique_ptr<BenchSupport::CBenchController> bench;
    CBenchView view;
    std::unique_ptr<CVectorEditorSceneNode> layer;
    std::vector<CVectorEditorSceneNode*> nodes;
    // Set as the last step of building. A scene that gave up earlier keeps false, and run() then
    // reports an error instead of measuring.
    bool ready = false;
};

// Built once for the largest count; the smaller runs announce a prefix.
Scene& lineNodeScene()
{
    static Scene* built = nullptr;
    if (built)
        return *built;
    built = new Scene;
    built->layer = std::make_unique<CVectorEditorSceneNode>(nullptr, &built->view);
    built->nodes.reserve(MostLineNodes);
    for (int i = 0; i < MostLineNodes; ++i) {
        const QPointF at = cell(i);
        const CBox3D box(QVector3D(float(at.x()), float(at.y()), 0.0f),
                         QVector3D(float(at.x() + 0.5), float(at.y()), 0.0f));
        built->nodes.push_back(new CLineNode(built->layer.get(), &built->view, box));
    }
    built->ready = true;
    return *built;
}

// Starts a simulated controller, waits for its node tree, then gives each scene node the same job
// element and a line packet of its own. Any step that fails returns the scene with ready still
// false.
Scene& jobLineNodeScene()
{
    static Scene* built = nullptr;
    if (built)
        return *built;
    // Assigned before anything can fail, so a failed start is remembered and not tried again by
    // the next run.
    built = new Scene;
    // The job B is added before the polyline P because P names B as its parent; together they give
    // the path usr.job.B.P looked up below.
    built->bench = std::make_unique<BenchSupport::CBenchController>([](QorSim::CNodeTree& tree) {
        tree.addExecJobNode("usr.job", "B", "JOB:Job", "Run");
        tree.addExecJobNode("usr.job.B", "P", "JOB:Polyline", "Run");
    });
    TLV_CAL::CAbstractSystemController* controller = built->bench->started ? built->bench->controller : nullptr;
    if (!controller)
        return *built;
    controller->connectDevice(false);
    // The three conditions are tested in this order, so the node is looked up only once the
    // connection stands and the tree is complete.
    if (!runUntil([&] {
            return controller->getConnectionState() == TLV_CAL::Connected && controller->createNodeTreeIsFinished()
                   && controller->getNode(QStringLiteral("usr.job.B.P"));
        }))
        return *built;
    auto* element = qobject_cast<TLV_CAL::CAbstractJobNode*>(controller->getNode(QStringLiteral("usr.job.B.P")));
    if (!element)
        return *built;
    built->layer = std::make_unique<CVectorEditorSceneNode>(nullptr, &built->view);
    built->nodes.reserve(MostJobLineNodes);
    for (int i = 0; i < MostJobLineNodes; ++i) {
        auto* node = new CGraphicSceneNode(built->layer.get(), &built->view);
        node->setJobNode(element);
        const QPointF at = cell(i);
        Vectane::CRawLines model;
        model.newLine(Vectane::TPoint(float(at.x()), float(at.y()), 0.0f),
                      Vectane::TPoint(float(at.x() + 0.5), float(at.y()), 0.0f));
        Vectane::TWords words;
        // The packet is made of bytes, hence twice the word count for its size. QByteArray copies
        // them, so words may go at the end of each pass.
        model.serialize(words);
        node->addJobLinesPacket(0, 1, 1,
                                QByteArray(reinterpret_cast<const char*>(words.data()), int(2 * words.size())));
        built->nodes.push_back(node);
    }
    built->ready = true;
    return *built;
}

// Reads the timer without restarting it. Nanoseconds keep the fraction that whole milliseconds
// would lose: 2500000 ns gives 2.5.
double msSince(const QElapsedTimer& timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

// Takes a new manager through all phases in each iteration, timing each phase by itself. Set-up
// and checks stay outside the timers, and the end of the iteration undoes what it did to the
// shared scene.
void run(benchmark::State& state, Scene& s)
{
    if (!s.ready) {
        state.SkipWithError("no scene");
        return;
    }
    const int count = int(state.range(0));
    // The option files lie in a new, empty folder, so no stored settings of the user affect the
    // run.
    QTemporaryDir folder;
    CInputOptions inputOptions(folder.filePath(QStringLiteral("InputOptions.ini")));
    CVeltranoOptions options(folder.filePath(QStringLiteral("Veltrano.ini")), nullptr);

    // Declared outside the loop but overwritten in each iteration, so the counters at the end show
    // the last iteration, not a mean.
    double announceMs = 0;
    double selectAllMs = 0;
    double deselectAllMs = 0;
    double pressMs = 0;
    double pressAfterMoveMs = 0;
    double removeMs = 0;
    double resetMs = 0;
    for (auto _ : state) {
        CSceneNodeSelectionManager manager(nullptr, &s.view);
        manager.setInputOptions(&inputOptions);
        s.view.manager = &manager;
        QElapsedTimer timer;

        timer.start();
        for (int i = 0; i < count; ++i)
            manager.process_sceneNodeAddedSignal(1, s.nodes[size_t(i)]);
        announceMs = msSince(timer);

        timer.start();
        manager.selectAll();
        selectAllMs = msSince(timer);
        // SkipWithError marks the run as failed but does not leave the loop body, so the later
        // phases and the clean-up of the shared nodes still take place.
        if (manager.selectedObjectCount() != count)
            state.SkipWithError("not all selected");

        timer.start();
        manager.deselectAll();
        deselectAllMs = msSince(timer);

        // A press on the middle node's line.
        const QPointF target = cell(count / 2) + QPointF(0.25, 0.0);
        // For 1000 nodes the middle one is 500 at (183, 1), so the ray goes straight down through
        // (183.25, 1), halfway along its line. Search and press are timed together.
        timer.start();
        manager.updateObjectsNearRay(CRay3D(QVector3D(float(target.x()), float(target.y()), 10.0f),
                                            QVector3D(0.0f, 0.0f, -1.0f)),
                                     0.05f);
        // Pixel (500, 500) is the world origin, not the target. The check below therefore relies
        // on the press using what the search before it found.
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(500, 500), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        manager.processMousePressEvent(&press);
        pressMs = msSince(timer);
        // The count alone would accept a wrong neighbour, so the node itself is compared too.
        if (manager.selectedObjectCount() != 1 || manager.firstSelectedObject() != s.nodes[size_t(count / 2)])
            state.SkipWithError("the press selected the wrong nodes");

        // The same press once a scene node has moved: every node's world
        // box is computed anew.
        manager.deselectAll();
        QMatrix4x4 away;
        away.translate(1.0f, 0.0f);
        s.layer->setModelMatrix(away);
        // Back to identity, so that the same ray meets the same node. Left one column to the
        // right, node 499 would lie under the target of node 500.
        s.layer->setModelMatrix(QMatrix4x4());
        timer.start();
        manager.updateObjectsNearRay(CRay3D(QVector3D(float(target.x()), float(target.y()), 10.0f),
                                            QVector3D(0.0f, 0.0f, -1.0f)),
                                     0.05f);
        manager.processMousePressEvent(&press);
        pressAfterMoveMs = msSince(timer);
        if (manager.selectedObjectCount() != 1 || manager.firstSelectedObject() != s.nodes[size_t(count / 2)])
            state.SkipWithError("the press after the move selected the wrong nodes");

        timer.start();
        // The middle node is still selected from the press, so the removal covers a selected node
        // as well.
        for (int i = 0; i < count; ++i)
            manager.process_sceneNodeRemovingSignal(s.nodes[size_t(i)]);
        removeMs = msSince(timer);
        if (manager.selectableObjectCount() != 0)
            state.SkipWithError("nodes left");

        // A full selection reset while the grips follow it.
        for (int i = 0; i < count; ++i)
            manager.process_sceneNodeAddedSignal(1, s.nodes[size_t(i)]);
        // Attached before selectAll(), so the manipulator is in place while the selection grows;
        // only the reset is timed.
        CMove2DManipulator manipulator(nullptr, &s.view);
        manipulator.setOptionSources(&inputOptions, &options);
        manager.setManipulator(&manipulator);
        manager.selectAll();
        timer.start();
        manager.resetSelection();
        resetMs = msSince(timer);
        // The manipulator is a local declared after the manager and is destroyed first, so it is
        // detached here.
        manager.setManipulator(nullptr);
        for (int i = 0; i < count; ++i) {
            // The nodes outlive this manager. One left selected would carry its state into the
            // next iteration or the next count.
            qobject_cast<ISelectableObject*>(s.nodes[size_t(i)])->setSelected(false);
            manager.process_sceneNodeRemovingSignal(s.nodes[size_t(i)]);
        }
        if (manager.lockTimeoutCount() != 0)
            state.SkipWithError("a read lock waited");
        // The view lives on in the static scene, while the manager ends with this iteration.
        s.view.manager = nullptr;
        // Google Benchmark takes seconds here, so the sum of the seven phases in milliseconds is
        // divided by 1000.
        state.SetIterationTime((announceMs + selectAllMs + deselectAllMs + pressMs + pressAfterMoveMs + removeMs + resetMs)
                               / 1e3);
    }
    state.counters["announce_ms"] = announceMs;
    state.counters["selectAll_ms"] = selectAllMs;
    state.counters["deselectAll_ms"] = deselectAllMs;
    state.counters["press_ms"] = pressMs;
    state.counters["pressAfterMove_ms"] = pressAfterMoveMs;
    state.counters["remove_ms"] = removeMs;
    state.counters["reset_ms"] = resetMs;
}
void JobLineNodes(benchmark::State& state)
{
    // The application comes first, since the scene's Qt objects and the controller's events depend
    // on it.
    application();
    run(state, jobLineNodeScene());
}
BENCHMARK(JobLineNodes)->Arg(1000)->Arg(10000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void LineNodes(benchmark::State& state)
{
    application();
    run(state, lineNodeScene());
}
// The scene is built before the measuring loop of the first run, so its cost is in none of the
// reported times.
BENCHMARK(LineNodes)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

} // namespace

#include "SelectionManagerNodes.moc"

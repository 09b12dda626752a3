// The selection manager over a small real scene: job-line nodes of a
// simulated controller's job, filled with fixed line packets, and a
// primitive, announced as the scene-node factory announces them, with
// presses made of real rays from a camera looking down on the plane z = 0.
#include "Veltrano3/editor/Move2DManipulator.h"
#include "Veltrano3/editor/Rotate2DManipulator.h"
#include "Veltrano3/editor/Scale2DManipulator.h"
#include "Veltrano3/editor/SceneNodeSelectionManager.h"
#include "Veltrano3/interfaces/IGLCamera.h"
#include "Veltrano3/interfaces/IViewedNode.h"
#include "Veltrano3/scene/GenericHandle.h"
#include "Veltrano3/scene/GraphicSceneNode.h"
#include "Veltrano3/scene/GraphicsSceneNodeClone.h"
#include "Veltrano3/scene/PrimitiveSceneNodes.h"
#include "Veltrano3/scene/TransformSceneNode.h"
#include "Veltrano3/shell/InputOptions.h"
#include "Veltrano3/shell/VeltranoOptions.h"

#include "support/ControllerFixture.h"

#include "QorSim/JobCommands.h"
#include "QorSim/NodeTree.h"
#include "TLV_CAL/controllers/AbstractSystemController.h"
#include "TLV_CAL/nodes/AbstractJobNode.h"
#include "TLV_Common/graphics3d/Frustum.h"
#include "TLV_Common/graphics3d/GLViewport.h"
#include "TLV_Common/graphics3d/OpenGLUtils.h"
#include "TLV_Common/graphics3d/Ray3D.h"
#include "Vectane/document/RawLines.h"

#include <Qt3DCore/QTransform>
#include <Qt3DRender/QCamera>
#include <Qt3DRender/QCameraLens>

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <set>

namespace {

// 200 pixels for the 20 world units of the camera give the 0.1 units per pixel below; changing the
// size, the projection or that constant alone would make the presses miss their lines.
const QRect SelectionViewport(0, 0, 200, 200);
// The camera looks down on (5, 5) and shows 20 x 20 world units.
constexpr double WorldPerPixel = 0.1;
// Two pixels, or 0.2 world units. Positions are rounded to whole pixels, an error of at most half
// a pixel, so a point on a line stays well inside this distance, while a point 0.5 units away
// stays outside.
constexpr double Tolerance = 2 * WorldPerPixel;

// The view as the manager and the manipulators meet it: the viewed job, the
// selection bounds (relayed to the manager), camera and viewport.
class CViewStandIn : public QObject,
                     public IViewedNode,
                     public ISelectionBoundsrect,
                     public IGLCamera,
                     public IGLViewport
{
    Q_OBJECT
    Q_INTERFACES(IViewedNode ISelectionBoundsrect IGLCamera IGLViewport)

public:
    // The projection reaches 10 units to each side of the view centre, so x and y run from -5 to
    // 15. The plane z = 0 lies 10 units in front of the camera and the raised node R 9 units, both
    // between the near and far planes.
    CViewStandIn()
    {
        camera.setPosition(QVector3D(5, 5, 10));
        camera.setViewCenter(QVector3D(5, 5, 0));
        camera.setUpVector(QVector3D(0, 1, 0));
        camera.lens()->setOrthographicProjection(-10, 10, -10, 10, 0.1f, 100.0f);
    }
    TLV_CAL::CAbstractNode* getViewedNode() const override { return viewed; }
    void setViewedNode(TLV_CAL::CAbstractNode* node) override { viewed = node; }
    // The manager is null until SetUp hands it over, and fixture members built earlier already
    // hold this view; until then the answer is a default box.
    CBox3D selectionBounds() override { return manager ? manager->selectionBounds() : CBox3D(); }
    void invalidateSelectionBounds() override {}
    Qt3DRender::QCamera* getGLCamera() override { return &camera; }
    QRect getGLViewport() override { return SelectionViewport; }

    static QPoint window(double x, double y)
    {
        // Window y grows downwards while world y grows upwards, hence the minus. The world point
        // (3, 3) becomes x = 100 - 20 = 80 and y = 100 + 20 = 120. The formula holds only for this
        // orthographic camera and its centre (5, 5).
        return QPoint(qRound(100.0 + (x - 5.0) / WorldPerPixel), qRound(100.0 - (y - 5.0) / WorldPerPixel));
    }

    Qt3DRender::QCamera camera;
    TLV_CAL::CAbstractNode* viewed = nullptr;
    CSceneNodeSelectionManager* manager = nullptr;
};

using Line = std::pair<QPointF, QPointF>;

// The controller's word stream of the lines, as the raw-lines model writes it.
QByteArray lineWords(const std::vector<Line>& lines)
{
    Vectane::CRawLines model;
    for (const Line& line : lines)
        model.newLine(Vectane::TPoint(float(line.first.x()), float(line.first.y()), 0.0f),
                      Vectane::TPoint(float(line.second.x()), float(line.second.y()), 0.0f));
    Vectane::TWords words;
    model.serialize(words);
    // The size is counted in bytes, two for each word. QByteArray copies the data it is given
    // here, so the local words may go when the function returns.
    return QByteArray(reinterpret_cast<const char*>(words.data()), int(2 * words.size()));
}

// The job elements and their lines. S1, S2 and S3 cross at (3, 3); R lies
// one unit above the plane (its scene node is raised).
const std::map<std::string, std::vector<Line>> Elements = {
    {"S1", {{{2, 3}, {4, 3}}}}, {"S2", {{{3, 2}, {3, 4}}}}, {"S3", {{{2, 2}, {4, 4}}}},
    {"E", {{{8, 8}, {9, 8}}}},  {"F", {{{6, 1}, {7, 1}}}},  {"R", {{{6, 6}, {7, 7}}}},
};

const QPointF Stack(3, 3);

// Builds a job on the simulated controller, mirrors parts of it as scene nodes below the layer and
// announces them to the manager. Tests choose the elements with buildScene, preselect with select
// and then compare two views of the result: the flags the nodes hold and the list the manager
// keeps.
class SceneNodeSelectionManagerTest : public TLV_CAL_Tests::CControllerTest
{
protected:
    // Both option objects get files in the temporary folder, so each test starts without stored
    // settings and leaves none behind.
    SceneNodeSelectionManagerTest()
        : inputOptions(folder.filePath(QStringLiteral("InputOptions.ini"))),
          options(folder.filePath(QStringLiteral("Veltrano.ini")), nullptr)
    {
    }

    void SetUp() override
    {
        // The job tree and the line job types are set up before the base class's SetUp and before
        // the connection, so the controller connects to a simulator that already holds every node
        // the tests look up by path.
        QorSim::CNodeTree& tree = sim.nodes->tree();
        tree.addExecJobNode("usr.job", "S", "JOB:Job", "Run");
        // The key of an element serves as job node name, scene node name and test label at once;
        // lineNode relies on this when it builds the path usr.job.S.<name>.
        for (const auto& element : Elements)
            tree.addExecJobNode("usr.job.S", element.first, "JOB:Polyline", "Run");
        // A polyline below another polyline, for the test in which an ancestor draws the lines of
        // its descendant.
        tree.addExecJobNode("usr.job.S.S1", "Inner", "JOB:Polyline", "Run");
        // A polyline inside a transform node, for the drag test: it takes part in a request
        // although it is not selectable on its own.
        tree.addExecJobNode("usr.job.S", "T", "JOB:Transform2D", "Run");
        tree.addExecJobNode("usr.job.S.T", "Moved", "JOB:Polyline", "Run");
        sim.commands.jobs->addLineJobNodeTypes();
        CControllerTest::SetUp();
        controller = connectedWithTree();
        // A failed assertion here is fatal for SetUp, and GoogleTest then skips the test body, so
        // the tests use the controller and the viewed job without checking them again.
        ASSERT_TRUE(controller);
        view.manager = &manager;
        view.viewed = controller->getNode(QStringLiteral("usr.job.S"));
        ASSERT_TRUE(view.viewed);
        manager.setInputOptions(&inputOptions);
        // QSignalSpy keeps signal arguments as QVariants, which needs these types known to the
        // meta-type system. The tests later read the viewed job and the list of job nodes back out
        // of the recorded requests.
        qRegisterMetaType<TLV_CAL::CAbstractNode*>();
        qRegisterMetaType<QList<TLV_CAL::CAbstractNode*>>();
    }

    TLV_CAL::CAbstractJobNode* job(const QString& path)
    {
        // A wrong path or a node of another type gives null. The expectation reports the path but
        // does not stop the test, so the caller still receives the null pointer.
        auto* node = qobject_cast<TLV_CAL::CAbstractJobNode*>(controller->getNode(path));
        EXPECT_TRUE(node) << path.toStdString();
        return node;
    }

    // A job-line node of the element below the parent, filled with its lines
    // in one package.
    CGraphicSceneNode* lineNode(const std::string& name, const std::vector<Line>& lines,
                                Qt3DCore::QNode* parent = nullptr, const QString& path = QString())
    {
        // Without a parent the node goes directly below the layer, which then owns it. Tests that
        // need a transformation above the node, or an ancestor that draws, pass their own parent.
        auto* node = new CGraphicSceneNode(parent ? parent : &layer, &view);
        node->setObjectName(QString::fromStdString(name));
        // An empty path means an element directly below the viewed job: "E" becomes usr.job.S.E.
        // Nested jobs such as usr.job.S.T.Moved have to give the full path.
        node->setJobNode(job(path.isEmpty() ? QStringLiteral("usr.job.S.") + QString::fromStdString(name) : path));
        node->addJobLinesPacket(0, 1, 1, lineWords(lines));
        return node;
    }

    // The elements in the order given, announced in that order.
    void buildScene(const std::vector<std::string>& names)
    {
        for (const std::string& name : names) {
            // Elements.at throws for a name that is not in the table, so a typing error in a test
            // ends it instead of adding an empty node.
            CGraphicSceneNode* node = lineNode(name, Elements.at(name));
            // The raise is a model matrix and not part of the line data: R's lines are sent at z =
            // 0 and stand at z = 1 in the world. This is what sets the 2D frames and the frustum
            // apart in the frame test.
            if (name == "R") {
                QMatrix4x4 raised;
                raised.translate(0, 0, 1);
                node->setModelMatrix(raised);
            }
            nodes[name] = node;
            // The order of these calls becomes the manager's order of objects. Stepping through
            // the selection, the first object of a stack and selectedObjectIndex all depend on it.
            manager.process_sceneNodeAddedSignal(1, node);
        }
    }

    ISelectableObject* selectable(const std::string& name) { return qobject_cast<ISelectableObject*>(nodes.at(name)); }

    // Only adds to the selection, by way of the nodes' own flags, which the manager has to notice.
    // The set is walked in alphabetical order: select({"S1", "E"}) selects E before S1. Where the
    // order of selecting matters, call this once for each name.
    void select(const std::set<std::string>& names)
    {
        for (const std::string& name : names)
            selectable(name)->setSelected(true);
    }

    // The names of the selected nodes (the nodes' own flags) and of the
    // selected list.
    std::set<std::string> selectedFlags()
    {
        std::set<std::string> result;
        for (const auto& node : nodes) {
            // The QPointer is null once its node has been deleted; such an entry is skipped.
            if (node.second && selectable(node.first)->isSelected())
                result.insert(node.first);
        }
        return result;
    }
    // A set drops order and duplicates, so an object listed twice would not show here. The bulk
    // test therefore compares selectedCount as well, and the drag test checks the order through
    // the clones.
    std::set<std::string> selectedList()
    {
        std::set<std::string> result;
        for (QObject* object : manager.selectedObjects())
            result.insert(object->objectName().toStdString());
        return result;
    }

    // The pixel comes from the mapping of the top-down view, so the camera passed in must show the
    // scene the same way. The perspective test projects its points itself for this reason.
    static CRay3D rayAt(Qt3DRender::QCamera* camera, const QPointF& world)
    {
        return COpenGLUtils::windowCoordinatesToObjectRay(camera, SelectionViewport,
                                                          CViewStandIn::window(world.x(), world.y()));
    }

    // A press as the view makes it: the search along the ray, then the
    // triggers.
    void press(const QPointF& world, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // The search marks the objects near the ray, and the press acts on what is marked. With
        // the order turned round, the press would work on the objects of the previous position.
        manager.updateObjectsNearRay(rayAt(&view.camera, world), float(Tolerance));
        QMouseEvent event(QEvent::MouseButtonPress, QPointF(CViewStandIn::window(world.x(), world.y())),
                          Qt::LeftButton, Qt::LeftButton, modifiers);
        manager.processMousePressEvent(&event);
    }

    // The order of the members matters. The folder exists before the option files are named in it,
    // and the view before the layer and the manager that take its address. On destruction the
    // manager goes first, then the layer with the nodes it owns, and the view after both.
    QTemporaryDir folder;
    CInputOptions inputOptions;
    CVeltranoOptions options;
    TLV_CAL::CAbstractSystemController* controller = nullptr;
    CViewStandIn view;
    CVectorEditorSceneNode layer {nullptr, &view};
    CSceneNodeSelectionManager manager {nullptr, &view};
    // The layer or another parent owns the nodes; these pointers only watch them and turn null
    // when a node is deleted.
    std::map<std::string, QPointer<CGraphicSceneNode>> nodes;
};

using Operation = std::function<void(CSceneNodeSelectionManager&)>;

// Keyed by name so that a case can state its operation as text, which also serves as its trace
// message.
const std::map<std::string, Operation> BulkOperations = {
    {"selectNext", [](CSceneNodeSelectionManager& m) { m.selectNext(); }},
    {"selectPrevious", [](CSceneNodeSelectionManager& m) { m.selectPrevious(); }},
    {"selectAll", [](CSceneNodeSelectionManager& m) { m.selectAll(); }},
    {"deselectAll", [](CSceneNodeSelectionManager& m) { m.deselectAll(); }},
    {"invertSelection", [](CSceneNodeSelectionManager& m) { m.invertSelection(); }},
};

} // namespace

// Every operation has to emit selectionChanged exactly once, even on an empty scene or when it
// leaves the selection as it was. Flags, list, count, index and bounds must agree afterwards.
TEST_F(SceneNodeSelectionManagerTest, BulkOperationsEmitOnceAndStepAroundTheEnds)
{
    struct Case
    {
        std::vector<std::string> scene;
        std::set<std::string> before;
        std::string operation;
        std::set<std::string> after;
    };
    // With nothing selected, next starts at the first object and previous at the last. With one
    // selected they step and wrap around: from F, the last of three, next leads to S1. With two
    // selected there is no single place to step from, and both stay as they are.
    const std::vector<Case> cases = {
        {{}, {}, "selectNext", {}},
        {{}, {}, "selectPrevious", {}},
        {{}, {}, "selectAll", {}},
        {{}, {}, "deselectAll", {}},
        {{}, {}, "invertSelection", {}},
        {{"S1"}, {}, "selectNext", {"S1"}},
        {{"S1", "E", "F"}, {}, "selectNext", {"S1"}},
        {{"S1", "E", "F"}, {}, "selectPrevious", {"F"}},
        {{"S1", "E", "F"}, {"S1"}, "selectNext", {"E"}},
        {{"S1", "E", "F"}, {"F"}, "selectNext", {"S1"}},
        {{"S1", "E", "F"}, {"S1"}, "selectPrevious", {"F"}},
        {{"S1", "E", "F"}, {"E"}, "selectPrevious", {"S1"}},
        {{"S1", "E", "F"}, {"S1", "F"}, "selectNext", {"S1", "F"}},
        {{"S1", "E", "F"}, {"S1", "F"}, "selectPrevious", {"S1", "F"}},
        {{"S1", "E", "F"}, {"E"}, "selectAll", {"S1", "E", "F"}},
        {{"S1", "E", "F"}, {"S1", "E"}, "deselectAll", {}},
        {{"S1", "E", "F"}, {"E"}, "invertSelection", {"S1", "F"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.operation + " over " + std::to_string(c.scene.size()) + " with "
                     + std::to_string(c.before.size()) + " selected");
        // The manager lets go of the nodes of the previous case before they are deleted, so it
        // holds no pointer to a destroyed node. The map is emptied only after that, because the
        // deletes go through it.
        manager.resetSelection();
        for (auto& node : nodes)
            delete node.second.data();
        nodes.clear();
        buildScene(c.scene);
        select(c.before);
        // Created after the preselection, since each node selected there makes the manager emit
        // too and would spoil the count of one.
        QSignalSpy changed(&manager, &CSceneNodeSelectionManager::selectionChanged);
        BulkOperations.at(c.operation)(manager);
        EXPECT_EQ(1, changed.count());
        EXPECT_EQ(c.after, selectedFlags());
        EXPECT_EQ(c.after, selectedList());
        EXPECT_EQ(int(c.after.size()), manager.selectedCount());
        // The index is a position among all selectable objects and exists only for a single
        // selection: F alone in the scene S1, E, F has index 2. None or several selected give -1.
        if (c.after.size() == 1) {
            const auto it = std::find(c.scene.begin(), c.scene.end(), *c.after.begin());
            EXPECT_EQ(int(it - c.scene.begin()), manager.selectedObjectIndex());
        } else {
            EXPECT_EQ(-1, manager.selectedObjectIndex());
        }
        EXPECT_EQ(c.after.empty(), manager.selectionBounds().isNull());
    }
}

TEST_F(SceneNodeSelectionManagerTest, SelectionBoundsUniteTheSelectedNodesInWorldCoordinates)
{
    buildScene({"S1", "E", "R"});
    select({"S1", "R"});
    // S1 spans (2, 3) to (4, 3) at z = 0 and R spans (6, 6) to (7, 7) at z = 1, which gives (2, 3,
    // 0) to (7, 7, 1). If the unselected E were counted, the maximum would be (9, 8, 1).
    const CBox3D bounds = manager.selectionBounds();
    EXPECT_EQ(QVector3D(2, 3, 0), bounds.minimum());
    EXPECT_EQ(QVector3D(7, 7, 1), bounds.maximum());

    // A selected node that moves moves the box.
    QSignalSpy changed(&manager, &CSceneNodeSelectionManager::selectionChanged);
    // Takes the start of S1 from (2, 3) to the origin, the new minimum of the box, as R lies
    // further out. The same matrix is then given to E, which must not cause a signal.
    QMatrix4x4 moved;
    moved.translate(-2, -3);
    nodes["S1"]->setModelMatrix(moved);
    EXPECT_EQ(1, changed.count());
    EXPECT_EQ(QVector3D(0, 0, 0), manager.selectionBounds().minimum());
    // One that is not selected does not.
    nodes["E"]->setModelMatrix(moved);
    EXPECT_EQ(1, changed.count());
}

TEST_F(SceneNodeSelectionManagerTest, PressTriggersActOnTheObjectsUnderTheMouse)
{
    struct Case
    {
        const char* name;
        Qt::KeyboardModifiers modifiers;
        QPointF at;
        std::set<std::string> before;
        std::set<std::string> after;
        bool changedOnPress;
    };
    // S1 is announced before S2 and S3, so it is the first of the stack for a plain press. Shift
    // only adds, while control flips each object there: with S2 selected before, S1 and S3 come
    // and S2 goes. E lies elsewhere and is kept by both.
    const std::vector<Case> cases = {
        {"plain on the selection keeps all of it", Qt::NoModifier, {8.5, 8}, {"E", "F"}, {"E", "F"}, false},
        {"plain on an unselected object selects it alone", Qt::NoModifier, {6.5, 1}, {"E"}, {"F"}, true},
        {"plain on the stack selects the first", Qt::NoModifier, Stack, {"E"}, {"S1"}, true},
        {"plain on empty space does nothing", Qt::NoModifier, {5, 9}, {"E"}, {"E"}, false},
        {"shift extends by every object there", Qt::ShiftModifier, Stack, {"E", "S2"}, {"E", "S1", "S2", "S3"}, true},
        {"shift on the selection changes nothing", Qt::ShiftModifier, {8.5, 8}, {"E"}, {"E"}, false},
        {"control toggles every object there", Qt::ControlModifier, Stack, {"E", "S2"}, {"E", "S1", "S3"}, true},
    };
    buildScene({"S1", "S2", "S3", "E", "F"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The scene is built once for all cases, so each one starts by clearing what the previous
        // press left selected.
        manager.deselectAll();
        select(c.before);
        press(c.at, c.modifiers);
        EXPECT_EQ(c.after, selectedFlags());
        EXPECT_EQ(c.after, selectedList());
        EXPECT_EQ(c.changedOnPress, manager.selectionChangedOnPress());
    }
}

TEST_F(SceneNodeSelectionManagerTest, SelectNextAtSamePositionCyclesThroughTheStack)
{
    buildScene({"S1", "S2", "S3", "E"});
    select({"E"});
    // A plain press replaces the selection: E goes and S1, the first of the three marked objects,
    // comes. The cycle below starts from there, which is why S2 is the first name expected.
    press(Stack);
    EXPECT_EQ(3, manager.markedObjectCount());
    EXPECT_EQ((std::set<std::string> {"S1"}), selectedFlags());

    // Alt cycles the objects under the mouse; E, selected elsewhere, stays.
    select({"E"});
    // The fourth press shows that the cycle goes on after wrapping from S3 to S1. Each step must
    // move the flag and the list entry together and leave exactly one of the stack selected.
    for (const char* expected : {"S2", "S3", "S1", "S2"}) {
        press(Stack, Qt::AltModifier);
        EXPECT_EQ((std::set<std::string> {expected, "E"}), selectedFlags()) << expected;
        EXPECT_EQ(selectedFlags(), selectedList());
        EXPECT_TRUE(manager.isMarkedObjectSelected());
    }

    // Two of the stack selected: both go, the first comes.
    select({"S2", "S3"});
    // S2 is still selected from the last step of the loop and S3 has been added, so there is no
    // single object to go on from and the cycle starts again at S1.
    press(Stack, Qt::AltModifier);
    EXPECT_EQ((std::set<std::string> {"S1", "E"}), selectedFlags());
}

TEST_F(SceneNodeSelectionManagerTest, LinesDrawnByAnAncestorAreNeverUnderTheMouseButAreUnmarked)
{
    buildScene({"S1"});
    // Its line runs from (2.5, 3) to (3.5, 3) and so lies on top of S1's line. A ray at (3, 3)
    // meets both, and position alone cannot explain why only S1 is found.
    CGraphicSceneNode* inner =
        lineNode("Inner", {{{2.5, 3}, {3.5, 3}}}, nodes["S1"], QStringLiteral("usr.job.S.S1.Inner"));
    ASSERT_FALSE(inner->isLineDataSource());
    ASSERT_TRUE(nodes["S1"]->isLineDataSource());
    manager.process_sceneNodeAddedSignal(1, inner);
    // Marked by hand, so that the search below has a stale mark to remove: it must clear the node
    // although it does not report it.
    inner->setMarked(true);

    const QList<QObject*> found = manager.getObjectsNearRay(rayAt(&view.camera, {3, 3}), Tolerance);
    EXPECT_EQ(QList<QObject*>({nodes["S1"].data()}), found);
    EXPECT_FALSE(inner->isMarked());
    EXPECT_TRUE(nodes["S1"]->isMarked());

    // Even when it is selected, the press over it does not count it.
    inner->setSelected(true);
    EXPECT_FALSE(manager.isOnSelection(rayAt(&view.camera, {3, 3}), Tolerance));
    // Refusing the inner node still clears the earlier marks, so S1 loses the one it got from the
    // search and the count falls to 0. Marking S1 itself works afterwards.
    EXPECT_FALSE(manager.markObject(inner));
    EXPECT_FALSE(nodes["S1"]->isMarked());
    EXPECT_EQ(0, manager.markedObjectCount());
    EXPECT_TRUE(manager.markObject(nodes["S1"]));
    EXPECT_EQ(nodes["S1"].data(), manager.firstMarkedObject());
}

// The manager keeps each node's world box between presses: whatever moves a
// node's lines must reach it, or the press looks at the old place.
TEST_F(SceneNodeSelectionManagerTest, APressFindsANodeWhereverItsLinesAndTransformationsPutIt)
{
    // Moves by -7 in x and +1 in y, which takes (8, 8) to (1, 9) and (9, 8) to (2, 9). Every case
    // has to end at this one place, whichever way it gets there.
    QMatrix4x4 shift;
    shift.translate(-7, 1);
    // Stands ready with its matrix already set, so the last case changes only the parent link and
    // no matrix. It is a local child of the layer and outlives the nodes each case puts below it,
    // as those are deleted at the end of the loop body.
    CVectorEditorSceneNode shiftedParent(&layer, &view);
    shiftedParent.setModelMatrix(shift);
    struct Case
    {
        const char* name;
        std::function<void(CGraphicSceneNode*, CVectorEditorSceneNode*)> change;
    };
    // Each change takes E's line from (8, 8)..(9, 8) to (1, 9)..(2, 9).
    const std::vector<Case> cases = {
        {"new lines arrive",
         [](CGraphicSceneNode* node, CVectorEditorSceneNode*) {
             node->addJobLinesPacket(0, 1, 1, lineWords({{{1, 9}, {2, 9}}}));
         }},
        {"its own transformation", [&](CGraphicSceneNode* node, CVectorEditorSceneNode*) { node->setModelMatrix(shift); }},
        {"its parent's transformation",
         [&](CGraphicSceneNode*, CVectorEditorSceneNode* parent) { parent->setModelMatrix(shift); }},
        {"its parent moved below a shifted node",
         [&](CGraphicSceneNode*, CVectorEditorSceneNode* parent) {
             parent->setParent(static_cast<Qt3DCore::QNode*>(&shiftedParent));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* parent = new CVectorEditorSceneNode(&layer, &view);
        CGraphicSceneNode* node = lineNode("E", Elements.at("E"), parent);
        nodes["E"] = node;
        manager.process_sceneNodeAddedSignal(1, node);
        // This press at the old place makes the manager work out the world box of the node before
        // the change. Without it nothing would be kept yet, and an outdated box could not show.
        press({8.5, 8});
        ASSERT_EQ(std::set<std::string>({"E"}), selectedFlags());
        ASSERT_EQ(QVector3D(8, 8, 0), manager.selectionBounds().minimum());

        c.change(node, parent);
        // Checks the node itself first: its own box, taken through its world matrix, must already
        // be at the new place. A failure after this point then lies with the manager and not with
        // the change.
        CBox3D moved = node->boundingBox();
        moved.transform(node->worldModelMatrix());
        ASSERT_EQ(QVector3D(1, 9, 0), moved.minimum());
        press({8.5, 8});
        EXPECT_EQ(0, manager.markedObjectCount()) << "nothing is left at the old place";
        // A plain press on empty space keeps the selection, so the node is still selected here.
        // Clearing it makes sure that the press at the new place is what selects it.
        manager.deselectAll();
        press({1.5, 9});
        EXPECT_EQ(std::set<std::string>({"E"}), selectedFlags());
        EXPECT_TRUE(manager.isOnSelection(rayAt(&view.camera, {1.5, 9}), Tolerance));
        EXPECT_EQ(QVector3D(1, 9, 0), manager.selectionBounds().minimum());

        // The manager is told before the node is destroyed. The node is deleted before its parent,
        // which would otherwise delete it as a child and leave a second delete on the same
        // pointer.
        manager.process_sceneNodeRemovingSignal(node);
        delete node;
        delete parent;
        nodes.clear();
    }
}

// New lines of a selected node move the selection's bounds, and the grips
// that follow them hear of it.
TEST_F(SceneNodeSelectionManagerTest, NewLinesOfASelectedNodeMoveTheSelectionBounds)
{
    buildScene({"S1", "E"});
    select({"E"});
    ASSERT_EQ(QVector3D(9, 8, 0), manager.selectionBounds().maximum());
    QSignalSpy changed(&manager, &CSceneNodeSelectionManager::selectionChanged);

    // The package replaces the lines of E. The second line reaches (12, 10), so the maximum of the
    // bounds moves there from (9, 8).
    nodes["E"]->addJobLinesPacket(0, 1, 1, lineWords({{{8, 8}, {9, 8}}, {{8, 8}, {12, 10}}}));
    // At least one signal is required, not exactly one, because clearing the old lines and adding
    // the new ones may each be announced.
    EXPECT_GE(changed.count(), 1);
    EXPECT_EQ(QVector3D(12, 10, 0), manager.selectionBounds().maximum());

    // A new request clears the lines first; an empty answer leaves none.
    changed.clear();
    // E stays selected but has no lines any more, so the selection exists while its bounds are
    // invalid.
    nodes["E"]->addJobLinesPacket(0, 1, 1, QByteArray());
    EXPECT_GE(changed.count(), 1);
    EXPECT_FALSE(manager.selectionBounds().isValid());

    // Lines of a node that is not selected leave the selection alone.
    changed.clear();
    nodes["S1"]->addJobLinesPacket(0, 1, 1, lineWords({{{0, 0}, {1, 1}}}));
    EXPECT_EQ(0, changed.count());
}

// A camera in perspective, as the 3D view has it: the press ray runs from the
// eye into the scene, so the line under the mouse is found.
TEST_F(SceneNodeSelectionManagerTest, APressThroughAPerspectiveCameraSelectsTheLineUnderTheMouse)
{
    buildScene({"S1", "E", "F"});
    Qt3DRender::QCamera perspective;
    // Seen from a height of 10, an opening angle of 60 degrees shows 10 * tan(30°), about 5.8
    // units, to each side of (5, 5). Both targets, (8.5, 8) and (6.5, 1), lie inside that range.
    perspective.lens()->setPerspectiveProjection(60.0f, 1.0f, 0.1f, 100.0f);
    perspective.setPosition(QVector3D(5, 5, 10));
    perspective.setViewCenter(QVector3D(5, 5, 0));
    perspective.setUpVector(QVector3D(0, 1, 0));
    // QVector3D::project measures y from the bottom of the viewport, window coordinates from the
    // top, hence the subtraction from the height. One pixel is about 0.06 world units on the
    // plane, so rounding stays far below the tolerance.
    auto windowOf = [&](const QPointF& world) {
        const QVector3D projected = QVector3D(float(world.x()), float(world.y()), 0.0f)
                                        .project(perspective.viewMatrix(), perspective.projectionMatrix(), SelectionViewport);
        return QPoint(qRound(projected.x()), qRound(float(SelectionViewport.height()) - projected.y()));
    };
    for (const auto& target : std::vector<std::pair<QPointF, std::string>> {{{8.5, 8}, "E"}, {{6.5, 1}, "F"}}) {
        SCOPED_TRACE(target.second);
        const CRay3D ray = COpenGLUtils::windowCoordinatesToObjectRay(&perspective, SelectionViewport, windowOf(target.first));
        manager.updateObjectsNearRay(ray, float(Tolerance));
        QMouseEvent event(QEvent::MouseButtonPress, QPointF(windowOf(target.first)), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        manager.processMousePressEvent(&event);
        EXPECT_EQ(std::set<std::string>({target.second}), selectedFlags());
    }
}

TEST_F(SceneNodeSelectionManagerTest, IsOnSelectionFindsOnlySelectedObjectsUnderTheRay)
{
    buildScene({"S1", "E"});
    // The same ray is asked three times: with nothing selected, with only S1 selected and with E
    // selected too. Only the last may answer true, so neither being under the ray nor having some
    // selection is enough by itself.
    const CRay3D overE = rayAt(&view.camera, {8.5, 8});
    EXPECT_FALSE(manager.isOnSelection(overE, Tolerance));
    select({"S1"});
    EXPECT_FALSE(manager.isOnSelection(overE, Tolerance));
    select({"E"});
    EXPECT_TRUE(manager.isOnSelection(overE, Tolerance));
    // Inside E's box but away from its line.
    EXPECT_FALSE(manager.isOnSelection(rayAt(&view.camera, {8.5, 8.5}), Tolerance));
}

TEST_F(SceneNodeSelectionManagerTest, FramesActOnExactlyTheObjectsInside)
{
    // The rectangle and the volume hold S1, S2, S3 and R's x/y extent; E and F
    // lie outside.
    const QRectF rect(1.5, 1.5, 6, 6);
    CFrustum frustum;
    // The corners go round in the same order at z = 5 and then at z = -5. The volume covers 1.5 to
    // 7.5 in x and y, like the rectangle, but its depth also takes in R at z = 1.
    frustum.update({1.5, 7.5, 5}, {7.5, 7.5, 5}, {7.5, 1.5, 5}, {1.5, 1.5, 5}, {1.5, 7.5, -5}, {7.5, 7.5, -5},
                   {7.5, 1.5, -5}, {1.5, 1.5, -5});
    using Frame = std::function<void(CSceneNodeSelectionManager&)>;
    struct Case
    {
        const char* name;
        Frame frame;
        std::set<std::string> before;
        std::set<std::string> after;
    };
    // Selecting in a frame also drops what lies outside it, so E goes, while the other three
    // operations leave outside objects alone. In the frustum cases R takes part: toggling with S1
    // and E selected removes S1, adds S2, S3 and R and keeps E.
    const std::vector<Case> cases = {
        // R lies above the plane: the 2D frames leave it as it is.
        {"select in rect", [&](auto& m) { m.selectInRect(rect); }, {"E", "S2"}, {"S1", "S2", "S3"}},
        {"select in rect keeps R selected", [&](auto& m) { m.selectInRect(rect); }, {"R"}, {"S1", "S2", "S3", "R"}},
        {"deselect in rect", [&](auto& m) { m.deselectInRect(rect); }, {"E", "S2", "R"}, {"E", "R"}},
        {"extend in rect", [&](auto& m) { m.extendInRect(rect); }, {"E", "S2"}, {"E", "S1", "S2", "S3"}},
        {"toggle in rect", [&](auto& m) { m.toggleInRect(rect); }, {"E", "S2"}, {"E", "S1", "S3"}},
        {"select in frustum", [&](auto& m) { m.selectInFrustum(frustum); }, {"E", "S2"}, {"S1", "S2", "S3", "R"}},
        {"deselect in frustum", [&](auto& m) { m.deselectInFrustum(frustum); }, {"E", "S2", "R"}, {"E"}},
        {"extend in frustum", [&](auto& m) { m.extendInFrustum(frustum); }, {"F"}, {"F", "S1", "S2", "S3", "R"}},
        {"toggle in frustum", [&](auto& m) { m.toggleInFrustum(frustum); }, {"S1", "E"}, {"E", "S2", "S3", "R"}},
    };
    buildScene({"S1", "S2", "S3", "E", "F", "R"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        manager.deselectAll();
        select(c.before);
        QSignalSpy changed(&manager, &CSceneNodeSelectionManager::selectionChanged);
        c.frame(manager);
        EXPECT_EQ(c.after, selectedFlags());
        EXPECT_EQ(c.after, selectedList());
        // One frame gives one signal however many nodes it changes; extending F by four nodes in
        // the frustum still counts as one.
        EXPECT_EQ(c.after == c.before ? 0 : 1, changed.count());
    }
}

TEST_F(SceneNodeSelectionManagerTest, FollowsTheNodesTheFactoryAnnounces)
{
    buildScene({"S1", "E"});
    // This local spy hides the fixture's selectable() inside the test body; select() still reaches
    // the method, as it runs in the scope of the fixture.
    QSignalSpy selectable(&manager, &CSceneNodeSelectionManager::selectableObjectsChanged);
    QSignalSpy changed(&manager, &CSceneNodeSelectionManager::selectionChanged);

    // A node already known, a null pointer, a scene node that is no job-line node and a node
    // marked as being deleted must all be ignored, without a signal and without a change of the
    // count.
    manager.process_sceneNodeAddedSignal(2, nodes["S1"]);
    manager.process_sceneNodeAddedSignal(2, nullptr);
    CVectorEditorSceneNode plain(&layer, &view);
    manager.process_sceneNodeAddedSignal(2, &plain);
    // The mark has to be set before the announcement, since it is at that moment that the manager
    // decides whether to take the node in.
    CGraphicSceneNode* dying = lineNode("F", Elements.at("F"));
    dying->markBeingDeleted();
    manager.process_sceneNodeAddedSignal(2, dying);
    EXPECT_EQ(2, manager.selectableCount());
    EXPECT_EQ(0, selectable.count());

    // A selection made on the node itself reaches the list.
    select({"S1", "E"});
    EXPECT_EQ(2, manager.selectedCount());
    EXPECT_EQ(2, changed.count());

    // Removing a selected node is reported as a change of the selection only. The removal of an
    // unselected one, further down, is reported as a change of the selectable objects only.
    // Listeners that track the nodes need both signals.
    manager.process_sceneNodeRemovingSignal(nodes["S1"]);
    EXPECT_EQ(3, changed.count());
    EXPECT_EQ(0, selectable.count());
    EXPECT_EQ(1, manager.selectedCount());
    EXPECT_EQ(1, manager.selectableCount());
    // The removed node is no longer heard.
    nodes["S1"]->setSelected(false);
    nodes["S1"]->setSelected(true);
    EXPECT_EQ(3, changed.count());

    // Leaves E unselected, and the spy is cleared afterwards, so the last removal can be checked
    // for emitting no selectionChanged.
    manager.deselectAll();
    changed.clear();
    manager.process_sceneNodeRemovingSignal(nodes["E"]);
    EXPECT_EQ(1, selectable.count());
    EXPECT_EQ(0, changed.count());
    EXPECT_EQ(0, manager.selectableCount());
    EXPECT_EQ(nullptr, manager.firstSelectableObject());
}

TEST_F(SceneNodeSelectionManagerTest, APrimitiveIsMarkedAndFlaggedByAPressButNeverSelectedInTheList)
{
    // A primitive is near every ray, and its box is where its scene node is:
    // at the origin.
    auto* cube = new CCubeSceneNode(&layer, &view);
    // Announced before E, so the cube comes first in the manager's order; it is still neither
    // counted nor taken as the first selected object.
    manager.process_sceneNodeAddedSignal(1, cube);
    buildScene({"E"});
    select({"E"});
    // Taken while E is selected. Its validity, checked at the end, shows that the null box after
    // the press comes from losing E and not from bounds that were empty all along.
    const CBox3D before = manager.selectionBounds();

    press({0, 0});
    EXPECT_TRUE(cube->isMarked());
    EXPECT_EQ(cube, manager.firstMarkedObject());
    EXPECT_TRUE(cube->isSelected());
    EXPECT_TRUE(manager.selectionChangedOnPress());
    // The press deselected E, and the cube stays out of the counts and bounds.
    EXPECT_FALSE(nodes["E"]->isSelected());
    EXPECT_EQ(0, manager.selectedCount());
    EXPECT_TRUE(manager.selectionBounds().isNull());
    EXPECT_EQ(nullptr, manager.firstSelectedObject());
    // Manipulating goes by the selected list, so the flag of the cube is not enough: to the
    // manager nothing is selected.
    EXPECT_FALSE(manager.canManipulate(1));
    EXPECT_TRUE(before.isValid());
}

TEST_F(SceneNodeSelectionManagerTest, ADoubleClickOnEmptySpaceDeselectsAll)
{
    buildScene({"S1", "E"});
    select({"S1", "E"});
    // The search comes first, as with a press, because the double click also goes by the marked
    // objects. Over E it keeps both nodes selected; at (5, 9), where nothing is marked, it clears
    // the selection, which a plain press there would not do.
    auto doubleClick = [&](const QPointF& at) {
        manager.updateObjectsNearRay(rayAt(&view.camera, at), float(Tolerance));
        QMouseEvent event(QEvent::MouseButtonDblClick, QPointF(CViewStandIn::window(at.x(), at.y())),
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        manager.processMouseDoubleClickEvent(&event);
    };
    doubleClick({8.5, 8});
    EXPECT_EQ(2, manager.selectedCount());
    doubleClick({5, 9});
    EXPECT_EQ(0, manager.selectedCount());
}

TEST_F(SceneNodeSelectionManagerTest, WithoutInputOptionsAPressChangesNothing)
{
    buildScene({"E"});
    // Marking works without input options, but the triggers that turn a press into a selection
    // need them. The press therefore marks E and leaves its flag unset.
    manager.setInputOptions(nullptr);
    press({8.5, 8});
    EXPECT_TRUE(nodes["E"]->isMarked());
    EXPECT_FALSE(nodes["E"]->isSelected());
}

// Listeners called directly read the counts again from inside the signal;
// none of them may meet a held lock (a writer cannot take the read lock on
// its own thread, so the count would wait its 50 ms and answer 0).
TEST_F(SceneNodeSelectionManagerTest, DirectListenersReadTheTrueCountsAndNoLockWaits)
{
    buildScene({"S1", "S2", "S3", "E", "F"});
    // Filled from inside the signal: with a direct connection the lambda runs before the emitting
    // call returns, so each entry is the count as a listener meets it at that moment.
    std::vector<int> seen;
    QObject::connect(&manager, &CSceneNodeSelectionManager::selectionChanged, &manager,
                     [&](QObject*) { seen.push_back(manager.selectedCount()); }, Qt::DirectConnection);
    struct Case
    {
        const char* name;
        Operation operation;
        int count;
    };
    // The cases build on one another and cannot be reordered. E alone gives 1, all give 5,
    // removing F leaves 4, and the rectangle up to 4.5 takes away S1, S2 and S3, which leaves E.
    // The press on the stack then replaces E by S1, so the count is 1 again.
    const std::vector<Case> cases = {
        {"a node selected on its own", [&](auto&) { selectable("E")->setSelected(true); }, 1},
        {"select all", [](auto& m) { m.selectAll(); }, 5},
        {"bounds invalidated", [](auto& m) { m.invalidateSelectionBounds(); }, 5},
        {"a selected node removed", [&](auto& m) { m.process_sceneNodeRemovingSignal(nodes["F"]); }, 4},
        {"deselect in rect", [](auto& m) { m.deselectInRect(QRectF(1.5, 1.5, 3, 3)); }, 1},
        {"press", [&](auto&) { press(Stack); }, 1},
        {"reset", [](auto& m) { m.resetSelection(); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        seen.clear();
        c.operation(manager);
        ASSERT_FALSE(seen.empty());
        EXPECT_EQ(c.count, seen.back());
    }
    // Checked once for the whole sequence: a single wait that ran out in any of the operations
    // would show here, even if the last count seen happened to be right.
    EXPECT_EQ(0, manager.lockTimeoutCount());
}

TEST_F(SceneNodeSelectionManagerTest, AfterAResetTheGripsOfTheShownManipulatorSitOnNoSelection)
{
    buildScene({"S1", "E"});
    CMove2DManipulator manipulator(nullptr, &view);
    manipulator.setOptionSources(&inputOptions, &options);
    manager.setManipulator(&manipulator);
    select({"E"});
    // The handles must have been placed by the selection of E first; otherwise the null bounds
    // after the reset would say nothing about a change.
    ASSERT_TRUE(manipulator.areHandlesPositioned());
    std::vector<CBox3D> seenByGrips;
    // Reads the bounds the way the grips do, at the moment of the signal. The manager has to empty
    // its lists before it emits, and emit once, or the grips would be placed on the old box.
    QObject::connect(&manager, &CSceneNodeSelectionManager::selectionChanged, &manipulator,
                     [&](QObject*) { seenByGrips.push_back(manipulator.ownerSelectionBounds()); });

    manager.resetSelection();
    ASSERT_EQ(1u, seenByGrips.size());
    EXPECT_TRUE(seenByGrips.front().isNull());
    EXPECT_EQ(0, manager.selectedCount());
    EXPECT_EQ(0, manager.selectableCount());
    EXPECT_EQ(0, manager.markedObjectCount());
    EXPECT_EQ(0, manager.lockTimeoutCount());
    // The nodes keep their own flags.
    EXPECT_TRUE(nodes["E"]->isSelected());
}

TEST_F(SceneNodeSelectionManagerTest, ManipulationNeedsASelectionExceptInModeNone)
{
    buildScene({"E"});
    // Mode 0 is possible without a selection, the other modes need one. The loop after the
    // selection shows that mode 0 stays possible too.
    for (int mode : {0, 1, 2, 3})
        EXPECT_EQ(mode == 0, manager.canManipulate(mode)) << mode;
    select({"E"});
    for (int mode : {0, 1, 2, 3})
        EXPECT_TRUE(manager.canManipulate(mode)) << mode;
}

TEST_F(SceneNodeSelectionManagerTest, TheManipulatorFollowsTheSelectionUntilItGoes)
{
    buildScene({"S1", "E"});
    // Held by a pointer so that the test can destroy it while the manager still knows it.
    auto manipulator = std::make_unique<CScale2DManipulator>(nullptr, &view);
    manipulator->setOptionSources(&inputOptions, &options);
    manager.setManipulator(manipulator.get());
    EXPECT_EQ(manipulator.get(), manager.manipulator());

    QSignalSpy updated(&manager, &CSceneNodeSelectionManager::manipulatorUpdated);
    emit manipulator->updated();
    EXPECT_EQ(1, updated.count());

    // The grips take the new bounds directly.
    select({"E"});
    // A copy of the position, not a reference to the grip. Adding S1 widens the bounds from E's
    // line to (2, 3)..(9, 8), so the first grip has to leave the copied place.
    const QVector3D gripAtE = manipulator->handles().front()->transform()->translation();
    select({"S1"});
    EXPECT_NE(gripAtE, manipulator->handles().front()->transform()->translation());

    // Destroyed without telling the manager, which has to notice by itself and answer null instead
    // of keeping a dangling pointer.
    manipulator.reset();
    EXPECT_EQ(nullptr, manager.manipulator());
    // A new manipulator can be set and cleared again.
    CRotate2DManipulator rotate(nullptr, &view);
    // Set and cleared at once: the connection to the manipulator must be cut on clearing, so the
    // signal emitted afterwards is not passed on.
    manager.setManipulator(&rotate);
    manager.setManipulator(nullptr);
    QSignalSpy rotateUpdated(&manager, &CSceneNodeSelectionManager::manipulatorUpdated);
    emit rotate.updated();
    EXPECT_EQ(0, rotateUpdated.count());
}

namespace {

// Mouse input to a manipulator, in window pixels.
void mouse(CGenericManipulator& manipulator, QEvent::Type type, const QPoint& at)
{
    // Follows the rules of Qt for mouse events: the buttons of a release no longer contain the one
    // let go, and a move has no button of its own but still lists the left one as held.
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

void deleteLaterNow()
{
    // Objects passed to deleteLater go when control returns to an event loop, and none runs inside
    // a test body. Sending the deferred deletes by hand lets the test check at once that they are
    // gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

TEST_F(SceneNodeSelectionManagerTest, ADragPreviewsTheSelectedLinesAndRequestsOneTranslation)
{
    buildScene({"S1", "E", "F"});
    // The transform node itself is not announced to the manager; only the line node below it is,
    // so just that one can enter the selected list.
    auto* transform = new CTransformSceneNode(&layer, &view);
    transform->setJobNode(job(QStringLiteral("usr.job.S.T")));
    nodes["Moved"] = lineNode("Moved", {{{5, 5}, {6, 5}}}, transform, QStringLiteral("usr.job.S.T.Moved"));
    manager.process_sceneNodeAddedSignal(1, nodes["Moved"]);
    QMatrix4x4 placed;
    placed.translate(1, 2);
    nodes["E"]->setModelMatrix(placed);
    auto* cube = new CCubeSceneNode(&layer, &view);
    manager.process_sceneNodeAddedSignal(1, cube);
    // The list's order is the order of selecting; the cube is selected only
    // in its own flag.
    select({"E"});
    select({"S1"});
    select({"Moved"});
    cube->setSelected(true);

    CMove2DManipulator manipulator(nullptr, &view);
    manipulator.setOptionSources(&inputOptions, &options);
    manipulator.setDirectManipulation(true);
    manager.setManipulator(&manipulator);
    QSignalSpy preview(&manipulator, &CGenericManipulator::transformationChanged);
    QSignalSpy offsets(&manipulator, &CMove2DManipulator::performTranslate);
    QSignalSpy requests(&manager, &CSceneNodeSelectionManager::performJobNodesTranslate);

    const QPoint from = CViewStandIn::window(3, 3);
    mouse(manipulator, QEvent::MouseButtonPress, from);
    mouse(manipulator, QEvent::MouseMove, from + QPoint(10, 10));
    // At 0.1 units per pixel the drag ends 40 pixels right and 20 up, a way of 4 and 2 world
    // units. The test does not fix the resulting offset but compares the previews and the request
    // with what the manipulator reports.
    mouse(manipulator, QEvent::MouseMove, from + QPoint(40, -20));
    ASSERT_FALSE(preview.isEmpty());
    const QMatrix4x4 shift = preview.last().at(0).value<QMatrix4x4>();
    ASSERT_FALSE(shift.isIdentity());

    const QList<CVectorEditorSceneNode*> clones = manager.clones();
    // One clone for each of the three listed nodes. The cube has its flag set but is not in the
    // list, so it gets none.
    ASSERT_EQ(3, clones.size());
    const char* sources[] = {"E", "S1", "Moved"};
    QList<QPointer<CVectorEditorSceneNode>> watched;
    for (int i = 0; i < 3; ++i) {
        auto* clone = qobject_cast<CGraphicsSceneNodeClone*>(clones[i]);
        ASSERT_TRUE(clone) << i;
        EXPECT_EQ(nodes[sources[i]].data(), clone->sourceNode()) << i;
        EXPECT_EQ(&manipulator, clone->parent()) << i;
        // The shift stands on the left and so applies after the node's own placement, in world
        // coordinates. For E, placed at (1, 2), a shift by (4, 2) would give (5, 4). The source
        // nodes themselves stay where they are during the preview.
        EXPECT_EQ(shift * nodes[sources[i]]->worldModelMatrix(), clone->modelMatrix()) << i;
        watched.append(clone);
    }
    EXPECT_EQ(placed, nodes["E"]->worldModelMatrix());

    mouse(manipulator, QEvent::MouseButtonRelease, from + QPoint(40, -20));
    ASSERT_EQ(1, offsets.count());
    ASSERT_EQ(1, requests.count());
    // The arguments are the viewed job, the job nodes in the order of selecting and the offset.
    // Three nodes travel in one request, not in three.
    const QList<QVariant> request = requests.at(0);
    EXPECT_EQ(view.viewed, request.at(0).value<TLV_CAL::CAbstractNode*>());
    const QList<TLV_CAL::CAbstractNode*> changed = request.at(1).value<QList<TLV_CAL::CAbstractNode*>>();
    EXPECT_EQ(QList<TLV_CAL::CAbstractNode*>({nodes["E"]->jobNode(), nodes["S1"]->jobNode(),
                                              nodes["Moved"]->jobNode()}),
              changed);
    EXPECT_EQ(offsets.at(0).at(0).toPointF(), request.at(2).toPointF());
    // A node inside a transform node is not selectable on its own.
    EXPECT_TRUE(nodes["S1"]->isSelectable());
    EXPECT_FALSE(nodes["Moved"]->isSelectable());

    // The previews leave the scene at once and are gone once control returns.
    EXPECT_TRUE(manager.clones().isEmpty());
    // Right after the release a clone may either be deleted already or still wait for its
    // deletion; in the second case it must have no parent any more and so be out of the scene.
    for (const auto& clone : watched)
        EXPECT_EQ(nullptr, clone ? clone->parent() : nullptr);
    deleteLaterNow();
    for (const auto& clone : watched)
        EXPECT_TRUE(clone.isNull());
}

TEST_F(SceneNodeSelectionManagerTest, EachManipulatorsResultBecomesOneRequestOrNone)
{
    buildScene({"S1", "E"});
    // Two calls, because a single set would select E first; the expected list of job nodes below
    // depends on S1 coming before E.
    select({"S1"});
    select({"E"});
    const QList<TLV_CAL::CAbstractNode*> jobNodes = {nodes["S1"]->jobNode(), nodes["E"]->jobNode()};
    CMove2DManipulator move(nullptr, &view);
    CRotate2DManipulator rotate(nullptr, &view);
    CScale2DManipulator scale(nullptr, &view);
    struct Case
    {
        const char* name;
        CGenericManipulator* manipulator;
        std::function<void()> perform;
        const char* request;
        QVariantList values;
    };
    // The two points differ in both coordinates, so swapped arguments would be noticed. Their
    // values, like the angle 30.5, have exact binary forms, so comparing for equality is sound.
    const QPointF a(1.5, -2.5);
    const QPointF b(3.25, 4.0);
    const std::vector<Case> cases = {
        {"translate", &move, [&] { emit move.performTranslate(a); }, "performJobNodesTranslate", {a}},
        {"rotate", &rotate, [&] { emit rotate.performRotate(30.5f, b); }, "performJobNodesRotate",
         {QVariant::fromValue(30.5f), b}},
        {"slant", &rotate, [&] { emit rotate.performSlant(a, b); }, "performJobNodesSlant", {a, b}},
        {"scale", &scale, [&] { emit scale.performScale(b, a); }, "performJobNodesScale", {b, a}},
    };
    std::map<std::string, std::unique_ptr<QSignalSpy>> spies;
    for (const char* name :
         {"performJobNodesTranslate", "performJobNodesRotate", "performJobNodesSlant", "performJobNodesScale"}) {
        const QMetaObject& type = CSceneNodeSelectionManager::staticMetaObject;
        for (int i = type.methodOffset(); i < type.methodCount(); ++i) {
            // The leading "2" is what Qt's SIGNAL macro puts before a signature. Looking the
            // signals up by name in the meta-object spares the test their full signatures, which
            // differ from one to the next; the assertion below makes sure that all four were
            // found.
            const QByteArray signal = QByteArray("2") + type.method(i).methodSignature();
            if (type.method(i).name() == name)
                spies[name] = std::make_unique<QSignalSpy>(&manager, signal.constData());
        }
    }
    ASSERT_EQ(4u, spies.size());
    for (bool viewed : {true, false}) {
        // The second round runs the same cases with no viewed job: the previews still appear and
        // go, but no request may be sent.
        view.viewed = viewed ? controller->getNode(QStringLiteral("usr.job.S")) : nullptr;
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (viewed ? " with a viewed job" : " without a viewed job"));
            for (auto& spy : spies)
                spy.second->clear();
            manager.setManipulator(c.manipulator);
            // The signals of a real drag are played by hand in their order: the start creates a
            // clone for each selected node, the result is turned into a request, and the end
            // removes the clones.
            emit c.manipulator->operationStarted();
            EXPECT_EQ(2, manager.clones().size());
            c.perform();
            emit c.manipulator->operationFinished();
            EXPECT_TRUE(manager.clones().isEmpty());
            for (auto& spy : spies) {
                // Checks all four spies and not only the expected one, so a result that also set
                // off a request of another kind would fail.
                if (spy.first != c.request || !viewed) {
                    EXPECT_EQ(0, spy.second->count()) << spy.first;
                    continue;
                }
                ASSERT_EQ(1, spy.second->count());
                const QList<QVariant> request = spy.second->at(0);
                EXPECT_EQ(view.viewed, request.at(0).value<TLV_CAL::CAbstractNode*>());
                EXPECT_EQ(jobNodes, request.at(1).value<QList<TLV_CAL::CAbstractNode*>>());
                // The first two arguments are the viewed job and the nodes; what follows must be
                // the manipulator's own values, unchanged and in the same order. The angle is
                // stored as a float in the case because a plain literal would make it a double.
                EXPECT_EQ(c.values, request.mid(2));
            }
        }
    }

    // Without job nodes among the clones nothing is requested either.
    view.viewed = controller->getNode(QStringLiteral("usr.job.S"));
    // With nothing selected the start creates no clones, so the result of the manipulator has no
    // job nodes to apply to.
    manager.deselectAll();
    for (auto& spy : spies)
        spy.second->clear();
    manager.setManipulator(&move);
    emit move.operationStarted();
    emit move.performTranslate(a);
    emit move.operationFinished();
    EXPECT_EQ(0, spies["performJobNodesTranslate"]->count());
    manager.setManipulator(nullptr);
}

TEST_F(SceneNodeSelectionManagerTest, AManipulatorThatGoesTakesItsPreviewsAlong)
{
    buildScene({"S1", "E"});
    select({"S1", "E"});
    auto first = std::make_unique<CMove2DManipulator>(nullptr, &view);
    manager.setManipulator(first.get());
    emit first->operationStarted();
    // Copies the clones into guarded pointers, because the manager's own list is empty once the
    // manipulator is gone and could not show whether they were really deleted.
    QList<QPointer<CVectorEditorSceneNode>> leftovers;
    for (CVectorEditorSceneNode* clone : manager.clones())
        leftovers.append(clone);
    ASSERT_EQ(2, leftovers.size());

    // The manipulator goes in the middle of an operation, so operationFinished is not emitted; the
    // manager has to clean up on the destruction alone.
    first.reset();
    EXPECT_EQ(nullptr, manager.manipulator());
    EXPECT_TRUE(manager.clones().isEmpty());
    deleteLaterNow();
    for (const auto& clone : leftovers)
        EXPECT_TRUE(clone.isNull());

    CMove2DManipulator second(nullptr, &view);
    manager.setManipulator(&second);
    emit second.operationStarted();
    // Two and not four: nothing of the interrupted operation is left, and the new clones belong to
    // the second manipulator.
    ASSERT_EQ(2, manager.clones().size());
    for (CVectorEditorSceneNode* clone : manager.clones())
        EXPECT_EQ(&second, clone->parent());
    emit second.operationFinished();
    EXPECT_TRUE(manager.clones().isEmpty());
}

#include "SceneNodeSelectionManagerTest.moc"

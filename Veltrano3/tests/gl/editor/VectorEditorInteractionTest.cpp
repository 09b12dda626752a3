// The vector editor view's interaction as a user meets it, in a real window
// under Xvfb with the program's options and a simulated controller: clicks
// select the job's lines, a drag of the move grip becomes one job-node
// command that the controller applies and that undo takes back, the modes
// and their rules, the forwarding of the edit actions, frames, the context
// menu request, vertex editing of a raw-lines node and the keys.
#include "Veltrano3/editor/Move2DManipulator.h"
#include "Veltrano3/editor/Rotate2DManipulator.h"
#include "Veltrano3/editor/Scale2DManipulator.h"
#include "Veltrano3/editor/SceneNodeSelectionManager.h"
#include "Veltrano3/editor/VectorEditorFrameGraph.h"
#include "Veltrano3/editor/VectorEditorLayer.h"
#include "Veltrano3/editor/VectorEditorViewWidget.h"
#include "Veltrano3/editor/VectorEditorWindow.h"
#include "Veltrano3/interfaces/IEditableObject.h"
#include "Veltrano3/interfaces/IMarkableObject.h"
#include "Veltrano3/interfaces/ISelectableObject.h"
#include "Veltrano3/mainwindow/Toast.h"
#include "Veltrano3/scene/GraphicSceneNode.h"
#include "Veltrano3/scene/JobSceneManager.h"
#include "Veltrano3/scene/PolylineSceneNode.h"
#include "Veltrano3/scene/RawLinesSceneNode.h"
#include "Veltrano3/shell/VeltranoEnvironment.h"
#include "Veltrano3/shell/VeltranoLifetimeManager.h"
#include "Veltrano3/shell/VeltranoMessageHandler.h"
#include "Veltrano3/shell/VeltranoOptions.h"
#include "Veltrano3/startup/OpenGLCheck.h"

#include "support/CapturedDebugOutput.h"
#include "support/ControllerFixture.h"
#include "support/EditorProgram.h"
#include "support/JobLineWords.h"
#include "support/ProgramControllers.h"
#include "support/RenderedFrames.h"
#include "support/StartupScenario.h"
#include "support/VectorEditorInput.h"
#include "support/ViewFrames.h"

#include "QorSim/JobCommands.h"
#include "QorSim/NodeTree.h"
#include "TLV_CAL/nodes/AbstractJobNode.h"
#include "TLV_Common/options/BooleanOption.h"
#include "TLV_Common/options/FloatOption.h"
#include "TLV_Common/options/IntegerOption.h"

#include <Qt3DRender/QCamera>

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QMimeData>
#include <QProcess>
#include <QSignalSpy>
#include <QSurfaceFormat>
#include <QTemporaryDir>
#include <QTest>
#include <QUndoStack>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using Manager = CVeltranoLifetimeManager;
using namespace VectorEditorInput;
using namespace JobLineWords;

namespace {

const float LineA = 20.0f;
const float LineB = -20.0f;

// The job "usr.job.V0" with the lines "A" (y 20) and "B" (y -20), each with
// a line-data variable, and the simulator applying transforms to them.
void addEditedJob(TLV_CAL_Tests::CSimulatedController& sim, const std::string& jobName = "V0")
{
    QorSim::CNodeTree& tree = sim.nodes->tree();
    const std::string job = "usr.job." + jobName;
    tree.addExecJobNode("usr.job", jobName, "JOB:Job", "Run");
    tree.addExecJobNode(job, "A", "JOB:Polyline", "Run", {"modified"});
    tree.addExecJobNode(job, "B", "JOB:Polyline", "Run", {"modified"});
    auto jobs = sim.commands.jobs;
    jobs->addLineJobNodeTypes();
    std::vector<std::string> types = jobs->jobNodeTypes(0);
    types.push_back("Job");
    jobs->setJobNodeTypes(0, types);
    jobs->setNodeLines(job + ".A", horizontalLine(LineA), 1);
    jobs->setNodeLines(job + ".B", horizontalLine(LineB), 1);
    QorSim::announceJobTransforms(jobs, sim.nodes);
}

// 400 x 300 pixels showing the page -50..50: three pixels per world unit.
const QSize InteractionWindowSize(400, 300);

QPoint viewPixel(double x, double y)
{
    return QPoint(qRound(200.0 + 3.0 * x), qRound(150.0 - 3.0 * y));
}

bool show(CVectorEditorViewWidget& view)
{
    view.resize(InteractionWindowSize);
    view.show();
    return QTest::qWaitForWindowExposed(view.window3D(), 20000) &&
           QTest::qWaitFor([&] { return view.window3D()->size() == InteractionWindowSize; }, 20000);
}

CGraphicSceneNode* lineNode(CVectorEditorViewWidget& view, const QString& path)
{
    for (CVectorEditorSceneNode* node : view.layerById(QStringLiteral("JobLines"))->allSubSceneNodes()) {
        auto* graphic = qobject_cast<CGraphicSceneNode*>(node);
        if (graphic && graphic->jobNode() && graphic->jobNode()->getFullName() == path)
            return graphic;
    }
    return nullptr;
}

// The job shown, every one of the named line nodes drawn.
bool showEditedJob(CVectorEditorViewWidget& view, TLV_CAL::CAbstractSystemController* controller, const QString& jobPath,
             const QStringList& lines)
{
    TLV_CAL::CAbstractNode* job = controller->getNode(jobPath);
    if (!job)
        return false;
    view.onNodeContextChanged(job, nullptr);
    CJobSceneManager* manager = view.jobSceneManager();
    if (view.getViewedNode() != job || !manager->waitForInitialisationComplete(20000) ||
        !manager->waitForUpdateLinesFinished(20000))
        return false;
    return QTest::qWaitFor(
        [&] {
            for (const QString& line : lines) {
                CGraphicSceneNode* node = lineNode(view, line);
                if (!node || node->boundingBox().isNull())
                    return false;
            }
            return view.selectionManager()->selectableObjectCount() >= lines.size();
        },
        20000);
}

bool showEditedJob(CVectorEditorViewWidget& view, TLV_CAL::CAbstractSystemController* controller)
{
    return showEditedJob(view, controller, QStringLiteral("usr.job.V0"),
                   {QStringLiteral("usr.job.V0.A"), QStringLiteral("usr.job.V0.B")});
}

bool nearPoint(const QPointF& actual, const QPointF& expected, double tolerance = 0.05)
{
    return std::abs(actual.x() - expected.x()) <= tolerance && std::abs(actual.y() - expected.y()) <= tolerance;
}

QPointF boxCentre(CVectorEditorSceneNode* node)
{
    const QVector3D centre = node->boundingBox().center();
    return QPointF(double(centre.x()), double(centre.y()));
}

// Pixels of the rows around y that show a colour close to `colour`.
int pixelsOfColour(const QImage& image, int row, const QColor& colour)
{
    int count = 0;
    for (int y = row - 1; y <= row + 1; ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (std::abs(c.red() - colour.red()) + std::abs(c.green() - colour.green()) +
                    std::abs(c.blue() - colour.blue()) <
                60)
                ++count;
        }
    return count;
}

// The exception reports of the message handler, by place.
class CExceptionReports : public QObject
{
public:
    CExceptionReports()
    {
        QObject::connect(CVeltranoMessageHandler::instance(), &TLV_Common::CGenericMessageHandler::newMessage, this,
                         [this](QObject*, QDate, QTime, TLV_Common::TMessageTime, QString identifier, QString place,
                                TLV_Common::TMessageParameters) {
                             if (identifier == QLatin1String("VT_Exception"))
                                 places << place;
                         });
    }
    QStringList places;
};

} // namespace

// ------------------------------------------------------------------ the main path

STARTUP_SCENARIO(VectorEditorDragMovesTheSelectionOnTheController)
{
    TLV_CAL_Tests::CSimulatedController sim;
    addEditedJob(sim);
    ASSERT_TRUE(sim.simulator.start()) << sim.simulator.errorText();
    startEditorProgram();
    TLV_CAL::CAbstractSystemController* controller = connectedController(sim);
    ASSERT_NE(controller, nullptr);

    CVectorEditorViewWidget view;
    CViewFrames frames(view);
    ASSERT_TRUE(show(view));
    ASSERT_TRUE(showEditedJob(view, controller));
    QObject::connect(&view, &CVectorEditorViewWidget::performJobNodesTranslate, Manager::instance(),
                     &Manager::process_performJobNodesTranslate);
    CGraphicSceneNode* a = lineNode(view, QStringLiteral("usr.job.V0.A"));
    ASSERT_NE(a, nullptr);
    const QColor selectedColour = view.selectedColor();
    const QImage before = frames.settled();
    EXPECT_EQ(pixelsOfColour(before, viewPixel(0, LineA).y(), selectedColour), 0);

    // A click on the line selects it; the move grip appears on it, and the
    // active view hands the line's job node on as the resource context.
    view.process_activeStateChanged(true);
    QSignalSpy contexts(&view, &CVectorEditorViewWidget::resourceContextChanged);
    click(view, viewPixel(0, LineA));
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.getTransformationMode() == TransformationModeMove; }, 10000));
    EXPECT_EQ(view.selectedCount(), 1);
    ASSERT_EQ(contexts.count(), 1);
    EXPECT_EQ(contexts.first().at(0).value<TLV_CAL::CAbstractSystemController*>(), controller);
    EXPECT_EQ(contexts.first().at(1).value<TLV_CAL::CAbstractNode*>(), controller->getNode(QStringLiteral("usr.job.V0.A")));
    EXPECT_EQ(view.selectionManager()->firstSelectedObject(), a);
    EXPECT_NE(qobject_cast<CMove2DManipulator*>(view.manipulator()), nullptr);
    const QImage selected = frames.settled();
    RenderedFrames::keep(selected, "vector-editor-selected-line.png");
    EXPECT_GT(pixelsOfColour(selected, viewPixel(0, LineA).y(), selectedColour), 100);
    EXPECT_EQ(pixelsOfColour(selected, viewPixel(0, LineB).y(), selectedColour), 0);

    // A drag of 30 pixels right and up moves the line by 10 world units each.
    QSignalSpy translations(&view, &CVectorEditorViewWidget::performJobNodesTranslate);
    drag(view, {viewPixel(0, LineA), viewPixel(1, LineA), viewPixel(4, LineA + 3), viewPixel(10, LineA + 10)});
    ASSERT_EQ(translations.count(), 1);
    const QList<QVariant> request = translations.first();
    TLV_CAL::CAbstractNode* job = controller->getNode(QStringLiteral("usr.job.V0"));
    EXPECT_EQ(request.at(0).value<TLV_CAL::CAbstractNode*>(), job);
    EXPECT_EQ(request.at(1).value<QList<TLV_CAL::CAbstractNode*>>(),
              QList<TLV_CAL::CAbstractNode*>{controller->getNode(QStringLiteral("usr.job.V0.A"))});
    EXPECT_TRUE(nearPoint(request.at(2).toPointF(), QPointF(10, 10))) << request.at(2).toPointF().x() << ","
                                                                 << request.at(2).toPointF().y();

    // The controller receives one transform: the job's id first, then A's.
    QorSim::CNodeTree& tree = sim.nodes->tree();
    const auto transforms = [&] { return sim.commands.jobs->transforms(); };
    ASSERT_TRUE(QTest::qWaitFor([&] { return transforms().size() == 1; }, 20000));
    const QorSim::CJobState::CTransform moved = transforms().front();
    EXPECT_EQ(moved.nodeIds, (std::vector<int64_t>{tree.idOf("usr.job.V0"), tree.idOf("usr.job.V0.A")}));
    EXPECT_EQ(moved.mode, "Offset");
    ASSERT_EQ(moved.values.size(), 2u);
    EXPECT_TRUE(nearPoint(QPointF(moved.values[0], moved.values[1]), QPointF(10, 10)));
    // The lines come back from the controller at their new place; B stays.
    CGraphicSceneNode* b = lineNode(view, QStringLiteral("usr.job.V0.B"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return nearPoint(boxCentre(a), QPointF(10, LineA + 10), 0.1); }, 20000))
        << boxCentre(a).x() << "," << boxCentre(a).y();
    EXPECT_TRUE(nearPoint(boxCentre(b), QPointF(0, LineB), 0.1));
    RenderedFrames::keep(frames.settled(), "vector-editor-moved-line.png");

    // Undo sends the negated offset and the line returns.
    Manager::getUndoStack()->undo();
    ASSERT_TRUE(QTest::qWaitFor([&] { return transforms().size() == 2; }, 20000));
    const QorSim::CJobState::CTransform undone = transforms().back();
    EXPECT_EQ(undone.nodeIds, moved.nodeIds);
    EXPECT_EQ(undone.mode, "Offset");
    ASSERT_EQ(undone.values.size(), 2u);
    EXPECT_TRUE(nearPoint(QPointF(undone.values[0], undone.values[1]), QPointF(-10, -10)));
    EXPECT_TRUE(QTest::qWaitFor([&] { return nearPoint(boxCentre(a), QPointF(0, LineA), 0.1); }, 20000))
        << boxCentre(a).x() << "," << boxCentre(a).y();
}

TEST(VectorEditorInteraction, DraggingTheMoveGripSendsOneTransformThatUndoTakesBack)
{
    QTemporaryDir home;
    const auto result = StartupScenario::run("VectorEditorDragMovesTheSelectionOnTheController", home.path());
    ASSERT_TRUE(result.finished) << result.output.toStdString();
    EXPECT_EQ(result.exitCode, 0) << result.output.toStdString();
}

// ------------------------------------------------------------------ modes

STARTUP_SCENARIO(VectorEditorModes)
{
    TLV_CAL_Tests::CSimulatedController sim;
    addEditedJob(sim);
    ASSERT_TRUE(sim.simulator.start()) << sim.simulator.errorText();
    startEditorProgram();
    TLV_CAL::CAbstractSystemController* controller = connectedController(sim);
    ASSERT_NE(controller, nullptr);
    CVectorEditorViewWidget view;
    ASSERT_TRUE(show(view));
    ASSERT_TRUE(showEditedJob(view, controller));
    Qt3DRender::QCamera* camera = view.getGLCamera();
    CVeltranoOptions* options = Manager::getOptions();

    QStringList announced;
    QObject::connect(&view, &CVectorEditorViewWidget::viewModeChanged, &view,
                     [&](VectorEditorViewMode now, VectorEditorViewMode before) {
                         announced << QStringLiteral("view %1<-%2").arg(now).arg(before);
                     });
    QObject::connect(&view, &CVectorEditorViewWidget::projectionModeChanged, &view,
                     [&](VectorEditorProjectionMode now, VectorEditorProjectionMode before) {
                         announced << QStringLiteral("projection %1<-%2").arg(now).arg(before);
                     });
    QObject::connect(&view, &CVectorEditorViewWidget::transformationModeChanged, &view,
                     [&](VectorEditorTransformationMode now, VectorEditorTransformationMode before) {
                         announced << QStringLiteral("transformation %1<-%2").arg(now).arg(before);
                     });

    // "LimitTo2D" keeps the view in 2D; perspective is refused in 2D.
    options->getVectorEditorCommonLimitTo2D()->setValue(true);
    view.setViewMode(ViewMode3D);
    view.setProjectionMode(ProjectionModePerspective);
    EXPECT_EQ(view.getViewMode(), ViewMode2D);
    EXPECT_EQ(view.getProjectionMode(), ProjectionModeParallel);
    EXPECT_FALSE(view.isProjectionModeAllowed(ProjectionModePerspective));
    EXPECT_TRUE(announced.isEmpty()) << announced.join(QLatin1Char(';')).toStdString();
    options->getVectorEditorCommonLimitTo2D()->setValue(false);

    // Selecting with mode None switches to Move; the same mode again does
    // nothing; None removes the manipulator; selecting again brings Move.
    click(view, viewPixel(0, LineA));
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.getTransformationMode() == TransformationModeMove; }, 10000));
    QPointer<CGenericManipulator> manipulator = view.manipulator();
    ASSERT_TRUE(manipulator);
    EXPECT_EQ(manipulator->parent(), view.layerById(QStringLiteral("ContentDecorationLayer")));
    EXPECT_EQ(view.selectionManager()->manipulator(), manipulator.data());
    announced.clear();
    view.setTransformationMode(TransformationModeMove);
    EXPECT_EQ(view.manipulator(), manipulator.data());
    view.setTransformationMode(TransformationModeRotate);
    EXPECT_NE(qobject_cast<CRotate2DManipulator*>(view.manipulator()), nullptr);
    EXPECT_TRUE(manipulator.isNull());
    view.setTransformationMode(TransformationModeNone);
    EXPECT_EQ(view.manipulator(), nullptr);
    EXPECT_EQ(view.selectionManager()->manipulator(), nullptr);
    EXPECT_EQ(announced, (QStringList{QStringLiteral("transformation 2<-1"), QStringLiteral("transformation 0<-2")}));

    // Clearing the selection sets None again.
    view.setTransformationMode(TransformationModeScale);
    EXPECT_NE(qobject_cast<CScale2DManipulator*>(view.manipulator()), nullptr);
    view.deselectAll();
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.getTransformationMode() == TransformationModeNone; }, 10000));
    EXPECT_EQ(view.manipulator(), nullptr);
    EXPECT_FALSE(view.isTransformationModeAllowed(TransformationModeMove));
    EXPECT_TRUE(view.isTransformationModeAllowed(TransformationModeNone));

    // 3D without editing deselects all and allows no transformation.
    view.selectAll();
    ASSERT_EQ(view.selectedCount(), 2);
    view.setViewMode(ViewMode3D);
    EXPECT_EQ(view.selectedCount(), 0);
    EXPECT_FALSE(view.isTransformationModeAllowed(TransformationModeNone));
    EXPECT_FALSE(view.isInteractionModeAllowed(InteractionModeEdit));

    // A perspective 3D view switched to 2D: one view change, then the
    // projection returns to parallel with the camera above the XY plane.
    view.setProjectionMode(ProjectionModePerspective);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return camera->projectionType() == Qt3DRender::QCameraLens::PerspectiveProjection; }, 10000));
    camera->setUpVector(QVector3D(0.0f, 0.6f, 0.8f));
    camera->setPosition(camera->position() + QVector3D(0.0f, -40.0f, 0.0f));
    QCoreApplication::processEvents();
    announced.clear();
    view.setViewMode(ViewMode2D);
    EXPECT_EQ(announced, (QStringList{QStringLiteral("view 0<-1"), QStringLiteral("projection 0<-1")}));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return camera->projectionType() == Qt3DRender::QCameraLens::OrthographicProjection &&
                   qFuzzyCompare(camera->upVector(), QVector3D(0, 1, 0)) &&
                   std::abs(camera->position().x() - camera->viewCenter().x()) < 1e-3f &&
                   std::abs(camera->position().y() - camera->viewCenter().y()) < 1e-3f;
        },
        10000));
    EXPECT_EQ(view.getProjectionMode(), ProjectionModeParallel);
}

TEST(VectorEditorInteraction, ModesFollowTheirRulesAndAnnounceEachChangeOnce)
{
    QTemporaryDir home;
    const auto result = StartupScenario::run("VectorEditorModes", home.path());
    ASSERT_TRUE(result.finished) << result.output.toStdString();
    EXPECT_EQ(result.exitCode, 0) << result.output.toStdString();
}

// ------------------------------------------------------------------ forwarding in object mode

STARTUP_SCENARIO(VectorEditorObjectModeForwarding)
{
    TLV_CAL_Tests::CSimulatedController sim;
    addEditedJob(sim);
    ASSERT_TRUE(sim.simulator.start()) << sim.simulator.errorText();
    startEditorProgram();
    TLV_CAL::CAbstractSystemController* controller = connectedController(sim);
    ASSERT_NE(controller, nullptr);
    CVectorEditorViewWidget view;
    ASSERT_TRUE(show(view));
    ASSERT_TRUE(showEditedJob(view, controller));
    auto* permissions = qobject_cast<ISelectionPermissions*>(&view);
    auto* clipboard = qobject_cast<IClipboardPermissions*>(&view);
    ASSERT_TRUE(permissions && clipboard);
    CSceneNodeSelectionManager* manager = view.selectionManager();
    QObject* first = manager->selectableObjects().value(0);
    QObject* last = manager->selectableObjects().value(1);

    // Which selection steps the view allows, by what is selected (A is
    // announced before B).
    const struct
    {
        const char* what;
        QList<QObject*> selected;
        VectorEditorViewMode mode;
        bool all, none, invert, next, previous;
    } cases[] = {
        {"nothing selected", {}, ViewMode2D, true, false, true, true, true},
        {"the first", {first}, ViewMode2D, true, true, true, true, false},
        {"the last", {last}, ViewMode2D, true, true, true, false, true},
        {"both", {first, last}, ViewMode2D, false, true, true, false, false},
        {"3D", {}, ViewMode3D, false, false, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        view.setViewMode(c.mode);
        view.deselectAll();
        for (QObject* object : c.selected)
            qobject_cast<ISelectableObject*>(object)->setSelected(true);
        QCoreApplication::processEvents();
        ASSERT_EQ(view.selectedCount(), c.mode == ViewMode3D ? 0 : c.selected.size());
        EXPECT_EQ(permissions->canSelectAll(), c.all);
        EXPECT_EQ(permissions->canDeselectAll(), c.none);
        EXPECT_EQ(permissions->canInvertSelection(), c.invert);
        EXPECT_EQ(permissions->canSelectNext(), c.next);
        EXPECT_EQ(permissions->canSelectPrevious(), c.previous);
        EXPECT_FALSE(permissions->canDeleteSelection());
    }
    view.setViewMode(ViewMode2D);

    // In object mode the clipboard and raw-lines commands do nothing, even
    // with raw-lines data on the clipboard.
    auto* data = new QMimeData();
    data->setData(TLV_CAL::CAbstractNode::getPylDataMimeType(), QByteArray(8, '\0'));
    QGuiApplication::clipboard()->setMimeData(data);
    view.deselectAll();
    qobject_cast<ISelectableObject*>(first)->setSelected(true);
    QCoreApplication::processEvents();
    EXPECT_FALSE(clipboard->canCut());
    EXPECT_FALSE(clipboard->canCopy());
    EXPECT_FALSE(clipboard->canPaste());
    EXPECT_EQ(view.editingObject(), nullptr);
    auto* rawLines = qobject_cast<IRawLinesModifier*>(&view);
    auto* commands = qobject_cast<IClipboardModifier*>(&view);
    ASSERT_TRUE(rawLines && commands);
    EXPECT_EQ(rawLines->permissionMask(), 0xFFFFFFFFu);
    commands->cut();
    commands->copy();
    commands->paste();
    using Command = void (IRawLinesModifier::*)();
    const Command every[] = {
        &IRawLinesModifier::selectAllVertices, &IRawLinesModifier::deselectAllVertices,
        &IRawLinesModifier::invertSelection, &IRawLinesModifier::selectNextVertex, &IRawLinesModifier::selectPreviousVertex,
        &IRawLinesModifier::selectNextPath, &IRawLinesModifier::selectPreviousPath, &IRawLinesModifier::selectPath,
        &IRawLinesModifier::deselectPath, &IRawLinesModifier::editSelection, &IRawLinesModifier::deleteSelection,
        &IRawLinesModifier::clipboardCut, &IRawLinesModifier::clipboardCopy, &IRawLinesModifier::clipboardPaste,
        &IRawLinesModifier::addDot, &IRawLinesModifier::insertVertex, &IRawLinesModifier::deleteVertex,
        &IRawLinesModifier::newLine, &IRawLinesModifier::prependLine, &IRawLinesModifier::appendLine,
        &IRawLinesModifier::split, &IRawLinesModifier::join, &IRawLinesModifier::open, &IRawLinesModifier::connect,
        &IRawLinesModifier::pathMakeFirst, &IRawLinesModifier::pathMoveUp, &IRawLinesModifier::pathMoveDown,
        &IRawLinesModifier::pathMakeLast, &IRawLinesModifier::pathReverse, &IRawLinesModifier::pathClose,
        &IRawLinesModifier::pathSetStartPoint, &IRawLinesModifier::createFromSubnodes, &IRawLinesModifier::fill,
        &IRawLinesModifier::optimize, &IRawLinesModifier::shuffle, &IRawLinesModifier::setPenId,
        &IRawLinesModifier::addOffset};
    for (Command command : every)
        (rawLines->*command)();
    QCoreApplication::processEvents();
    EXPECT_EQ(view.selectedCount(), 1);
    EXPECT_EQ(manager->firstSelectedObject(), first);
    EXPECT_EQ(manager->selectableObjectCount(), 2);
    // The selection command of the same name inverts the objects' selection.
    qobject_cast<ISelectionModifier*>(&view)->invertSelection();
    EXPECT_EQ(manager->selectedObjects(), QList<QObject*>{last});
    qobject_cast<ISelectionModifier*>(&view)->deleteSelection();
    EXPECT_EQ(manager->selectableObjectCount(), 2);
    QTest::qWait(200);
    EXPECT_TRUE(sim.commands.jobs->transforms().empty());
}

TEST(VectorEditorInteraction, ObjectModeAllowsSelectionStepsByPositionAndNoEditing)
{
    QTemporaryDir home;
    const auto result = StartupScenario::run("VectorEditorObjectModeForwarding", home.path());
    ASSERT_TRUE(result.finished) << result.output.toStdString();
    EXPECT_EQ(result.exitCode, 0) << result.output.toStdString();
}

// ------------------------------------------------------------------ mouse

STARTUP_SCENARIO(VectorEditorMouse)
{
    TLV_CAL_Tests::CSimulatedController sim;
    addEditedJob(sim);
    ASSERT_TRUE(sim.simulator.start()) << sim.simulator.errorText();
    startEditorProgram();
    TLV_CAL::CAbstractSystemController* controller = connectedController(sim);
    ASSERT_NE(controller, nullptr);
    CVectorEditorViewWidget view;
    ASSERT_TRUE(show(view));
    ASSERT_TRUE(showEditedJob(view, controller));
    CSceneNodeSelectionManager* manager = view.selectionManager();
    CGraphicSceneNode* a = lineNode(view, QStringLiteral("usr.job.V0.A"));
    CGraphicSceneNode* b = lineNode(view, QStringLiteral("usr.job.V0.B"));
    CPolylineSceneNode* frame = view.selectionFrame();
    QSignalSpy menus(&view, &CVectorEditorViewWidget::requestContextMenu);
    QSignalSpy positions(&view, &CVectorEditorViewWidget::currentPositionChanged);

    // A move to where the mouse already is tells nothing.
    move(view, QPoint(30, 30), Qt::NoButton);
    ASSERT_EQ(positions.count(), 1);
    EXPECT_NEAR(view.currentPosition().x(), (30 - 200) / 3.0, 0.05);
    EXPECT_NEAR(view.currentPosition().y(), (150 - 30) / 3.0, 0.05);
    move(view, QPoint(30, 30), Qt::NoButton);
    EXPECT_EQ(positions.count(), 1);

    // Clicking the selection cycles Move -> Scale -> Rotate -> Move; a click
    // that changes the selection does not.
    click(view, viewPixel(0, LineA));
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.getTransformationMode() == TransformationModeMove; }, 10000));
    for (VectorEditorTransformationMode next : {TransformationModeScale, TransformationModeRotate,
                                                TransformationModeMove}) {
        click(view, viewPixel(-5, LineA));
        EXPECT_EQ(view.getTransformationMode(), next);
    }
    click(view, viewPixel(0, LineB));
    EXPECT_EQ(manager->firstSelectedObject(), b);
    EXPECT_EQ(view.getTransformationMode(), TransformationModeMove);

    // Frames start beyond three pixels; a release three pixels from the
    // press completes a started frame, two pixels count as a click. The
    // press is on empty space between the lines.
    const QPoint empty = viewPixel(-45, 0);
    press(view, empty);
    move(view, empty + QPoint(2, 1));
    EXPECT_FALSE(frame->isEnabled());
    move(view, empty + QPoint(1, 2));
    EXPECT_FALSE(frame->isEnabled());
    move(view, empty + QPoint(3, 1));
    EXPECT_TRUE(frame->isEnabled());
    move(view, empty + QPoint(2, 0));
    release(view, empty + QPoint(2, 0));
    QCoreApplication::processEvents();
    EXPECT_FALSE(frame->isEnabled());
    EXPECT_EQ(manager->firstSelectedObject(), b) << "a click keeps the selection";
    drag(view, {empty, empty + QPoint(4, 0), empty + QPoint(3, 0)});
    EXPECT_FALSE(frame->isEnabled());
    EXPECT_EQ(view.selectedCount(), 0) << "a completed frame selects only what lies inside";
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.getTransformationMode() == TransformationModeNone; }, 10000));

    // A frame over both lines selects them; a toggle frame over B toggles B
    // alone, and neither cycles the mode nor asks for a menu.
    drag(view, {viewPixel(-45, 30), viewPixel(-20, 0), viewPixel(45, -30)});
    EXPECT_EQ(view.selectedCount(), 2);
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.getTransformationMode() == TransformationModeMove; }, 10000));
    drag(view, {viewPixel(-45, -10), viewPixel(-45, -35), viewPixel(45, -30)}, Qt::ControlModifier);
    EXPECT_EQ(manager->selectedObjects(), QList<QObject*>{a});
    EXPECT_EQ(view.getTransformationMode(), TransformationModeMove);
    EXPECT_EQ(menus.count(), 0);

    // A right click asks for the context menu, in object mode without object.
    click(view, viewPixel(0, LineB), Qt::RightButton);
    ASSERT_EQ(menus.count(), 1);
    EXPECT_EQ(menus.first().at(0).value<QObject*>(), &view);
    EXPECT_EQ(menus.first().at(1).value<QObject*>(), nullptr);
    EXPECT_EQ(menus.first().at(2).toPoint(), view.window3D()->mapToGlobal(viewPixel(0, LineB)));
    // A right drag is no click.
    press(view, viewPixel(0, 0), Qt::RightButton);
    move(view, viewPixel(5, 5), Qt::RightButton);
    release(view, viewPixel(5, 5), Qt::RightButton);
    EXPECT_EQ(menus.count(), 1);
}

TEST(VectorEditorInteraction, MouseSelectsFramesCyclesManipulatorsAndAsksForMenus)
{
    QTemporaryDir home;
    const auto result = StartupScenario::run("VectorEditorMouse", home.path());
    ASSERT_TRUE(result.finished) << result.output.toStdString();
    EXPECT_EQ(result.exitCode, 0) << result.output.toStdString();
}

// ------------------------------------------------------------------ vertex editing and keys

namespace {

// Big-endian words, as the controller stores a raw-lines node's data: the
// square (-30, -30) .. (-10, -10) as one closed path.
std::vector<uint8_t> squareData()
{
    Words words;
    const float corners[][2] = {{-30, -30}, {-10, -30}, {-10, -10}, {-30, -10}, {-30, -30}};
    bool first = true;
    for (const auto& corner : corners) {
        words.push_back(first ? 0x7426 : 0x7427);
        first = false;
        for (float value : {corner[0], corner[1], 0.0f}) {
            uint32_t bits;
            std::memcpy(&bits, &value, 4);
            words.push_back(uint16_t(bits >> 16));
            words.push_back(uint16_t(bits & 0xFFFF));
        }
    }
    std::vector<uint8_t> bytes;
    for (uint16_t word : words) {
        bytes.push_back(uint8_t(word >> 8));
        bytes.push_back(uint8_t(word & 0xFF));
    }
    return bytes;
}

// The job "usr.job.E": the raw-lines node "R" (the square) and the line
// P"<1 at y 20, whose name needs escaping in XML.
const char* const OddName = "P\"<1";

void addEditJob(TLV_CAL_Tests::CSimulatedController& sim)
{
    QorSim::CNodeTree& tree = sim.nodes->tree();
    tree.addExecJobNode("usr.job", "E", "JOB:Job", "Run");
    tree.addExecJobNode("usr.job.E", "R", "JOB:RawLines", "Run");
    tree.add("usr.job.E.R.", "data", "VAR:BIN", QorSim::CSimValue::bin(squareData()));
    tree.addRawLinesOptionSet("usr.job.E.R", true, "");
    tree.addExecJobNode("usr.job.E", OddName, "JOB:Polyline", "Run");
    auto jobs = sim.commands.jobs;
    jobs->addLineJobNodeTypes();
    std::vector<std::string> types = jobs->jobNodeTypes(0);
    types.push_back("Job");
    jobs->setJobNodeTypes(0, types);
    jobs->setNodeLines(std::string("usr.job.E.") + OddName, horizontalLine(LineA), 1);
    QorSim::announceJobTransforms(jobs, sim.nodes);
}

void setClipboard(bool rawLines)
{
    auto* data = new QMimeData();
    if (rawLines)
        data->setData(TLV_CAL::CAbstractNode::getPylDataMimeType(), QByteArray(8, '\0'));
    else
        data->setText(QStringLiteral("text"));
    QGuiApplication::clipboard()->setMimeData(data);
}

} // namespace

STARTUP_SCENARIO(VectorEditorEditsARawLinesNode)
{
    TLV_CAL_Tests::CSimulatedController sim;
    addEditJob(sim);
    ASSERT_TRUE(sim.simulator.start()) << sim.simulator.errorText();
    startEditorProgram();
    TLV_CAL::CAbstractSystemController* controller = connectedController(sim);
    ASSERT_NE(controller, nullptr);
    CVectorEditorViewWidget view;
    ASSERT_TRUE(show(view));
    const QString oddPath = QStringLiteral("usr.job.E.") + QString::fromUtf8(OddName);
    ASSERT_TRUE(showEditedJob(view, controller, QStringLiteral("usr.job.E"), {QStringLiteral("usr.job.E.R"), oddPath}));
    CSceneNodeSelectionManager* manager = view.selectionManager();
    auto* rawLines = qobject_cast<CRawLinesSceneNode*>(lineNode(view, QStringLiteral("usr.job.E.R")));
    ASSERT_NE(rawLines, nullptr);
    CGraphicSceneNode* line = lineNode(view, oddPath);
    auto* clipboard = qobject_cast<IClipboardPermissions*>(&view);
    QSignalSpy modes(&view, &CVectorEditorViewWidget::interactionModeChanged);

    // Two selected objects and nothing under the mouse: edit mode without
    // an edited object, the counts still the manager's.
    click(view, viewPixel(45, -45));
    view.selectAll();
    ASSERT_EQ(manager->markedObjectCount(), 0);
    ASSERT_EQ(view.selectedCount(), 2);
    view.setInteractionMode(InteractionModeEdit);
    EXPECT_EQ(view.getInteractionMode(), InteractionModeEdit);
    EXPECT_EQ(view.editedObject(), nullptr);
    EXPECT_EQ(view.selectedObjectIndex(), -1);
    EXPECT_EQ(view.selectedCount(), 2);
    view.setInteractionMode(InteractionModeObject);

    // One marked editable object is taken even while another is selected.
    view.deselectAll();
    click(view, viewPixel(0, LineA));
    ASSERT_EQ(manager->selectedObjects(), QList<QObject*>{line});
    ASSERT_TRUE(manager->markObject(rawLines));
    view.setInteractionMode(InteractionModeEdit);
    EXPECT_EQ(view.editedObject(), rawLines);
    EXPECT_EQ(view.editingObject(), rawLines);
    EXPECT_TRUE(rawLines->isEditing());
    view.setInteractionMode(InteractionModeObject);
    EXPECT_FALSE(rawLines->isEditing());
    EXPECT_EQ(view.editingObject(), nullptr);

    // Ctrl+E edits the one selected raw-lines node. Without a selected
    // vertex nothing can be cut or copied; pasting needs raw-lines data.
    view.deselectAll();
    click(view, viewPixel(-20, -30));
    ASSERT_EQ(manager->selectedObjects(), QList<QObject*>{rawLines});
    key(view, Qt::Key_E, Qt::ControlModifier);
    ASSERT_EQ(view.editedObject(), rawLines);
    EXPECT_EQ(view.getInteractionMode(), InteractionModeEdit);
    QCoreApplication::processEvents();
    ASSERT_EQ(view.selectedCount(), 0);
    EXPECT_FALSE(clipboard->canCut());
    EXPECT_FALSE(clipboard->canCopy());
    setClipboard(false);
    EXPECT_FALSE(clipboard->canPaste());
    setClipboard(true);
    EXPECT_TRUE(clipboard->canPaste());

    // Selected vertices bring the move grip; Escape deselects them and a
    // second Escape leaves edit mode.
    qobject_cast<IRawLinesModifier*>(&view)->selectAllVertices();
    QCoreApplication::processEvents();
    EXPECT_GT(view.selectedCount(), 1);
    EXPECT_TRUE(clipboard->canCut());
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.getTransformationMode() == TransformationModeMove; }, 10000));
    EXPECT_EQ(rawLines->manipulator(), view.manipulator());
    key(view, Qt::Key_Escape);
    EXPECT_EQ(view.selectedCount(), 0);
    EXPECT_EQ(view.getInteractionMode(), InteractionModeEdit);
    key(view, Qt::Key_Escape);
    EXPECT_EQ(view.getInteractionMode(), InteractionModeObject);
    EXPECT_FALSE(rawLines->isEditing());

    // One selected vertex can be moved but not rotated: the user is told
    // and the move grip stays.
    view.deselectAll();
    click(view, viewPixel(-20, -30));
    key(view, Qt::Key_E, Qt::ControlModifier);
    ASSERT_EQ(view.editedObject(), rawLines);
    key(view, Qt::Key_Right);
    QCoreApplication::processEvents();
    ASSERT_EQ(view.selectedCount(), 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.getTransformationMode() == TransformationModeMove; }, 10000));
    CGenericManipulator* moveGrip = view.manipulator();
    view.setTransformationMode(TransformationModeRotate);
    EXPECT_EQ(view.getTransformationMode(), TransformationModeMove);
    EXPECT_EQ(view.manipulator(), moveGrip);
    ASSERT_NE(CToast::sharedToast(), nullptr);
    EXPECT_EQ(CToast::sharedToast()->message(),
              QStringLiteral("A single vertex can't be scaled or rotated.\n You need at least two vertices in the "
                             "selection to scale or rotate them."));

    // A right click in the edited node asks for a menu of its job node.
    QSignalSpy menus(&view, &CVectorEditorViewWidget::requestContextMenu);
    click(view, viewPixel(-20, -30), Qt::RightButton);
    ASSERT_EQ(menus.count(), 1);
    EXPECT_EQ(menus.first().at(1).value<QObject*>(), controller->getNode(QStringLiteral("usr.job.E.R")));

    // F9 writes the job as SVG into the data folder; xmllint accepts it.
    const QString svgPath = QDir(Manager::getEnvironment()->appDataPath()).filePath(QStringLiteral("VeContents.svg"));
    QFile::remove(svgPath);
    key(view, Qt::Key_F9);
    ASSERT_TRUE(QFile::exists(svgPath)) << svgPath.toStdString();
    const QString svg = StartupScenario::readText(svgPath);
    EXPECT_TRUE(svg.contains(QStringLiteral("<svg"))) << svg.left(300).toStdString();
    QProcess xmllint;
    xmllint.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), svgPath});
    ASSERT_TRUE(xmllint.waitForFinished(60000));
    EXPECT_EQ(xmllint.exitCode(), 0) << xmllint.readAllStandardError().toStdString();

    // F10 lists the frame graph and the scene tree, F11 the nodes' details.
    {
        CapturedDebugOutput output;
        key(view, Qt::Key_F10);
        const QString listing = CapturedDebugOutput::lines().join(QLatin1Char('\n'));
        EXPECT_TRUE(listing.contains(QStringLiteral("SelectionFrame"))) << listing.left(2000).toStdString();
        EXPECT_TRUE(listing.contains(QStringLiteral(" +-")));
        CapturedDebugOutput::clear();
        key(view, Qt::Key_F11);
        EXPECT_FALSE(CapturedDebugOutput::lines().isEmpty());
    }

    // The job node deleted on the controller ends edit mode.
    modes.clear();
    sim.nodes->notifyDeleted({"usr.job.E.R"});
    EXPECT_TRUE(QTest::qWaitFor([&] { return view.getInteractionMode() == InteractionModeObject; }, 20000));
    EXPECT_EQ(view.editedObject(), nullptr);
    EXPECT_EQ(modes.count(), 1);
}

TEST(VectorEditorInteraction, EditsARawLinesNodeVertexByVertexWithKeysAndMenus)
{
    QTemporaryDir home;
    const auto result = StartupScenario::run("VectorEditorEditsARawLinesNode", home.path());
    ASSERT_TRUE(result.finished) << result.output.toStdString();
    EXPECT_EQ(result.exitCode, 0) << result.output.toStdString();
}

STARTUP_SCENARIO(VectorEditorKeysIn3D)
{
    TLV_CAL_Tests::CSimulatedController sim;
    addEditJob(sim);
    ASSERT_TRUE(sim.simulator.start()) << sim.simulator.errorText();
    startEditorProgram();
    TLV_CAL::CAbstractSystemController* controller = connectedController(sim);
    ASSERT_NE(controller, nullptr);
    CVectorEditorViewWidget view;
    ASSERT_TRUE(show(view));
    const QString oddPath = QStringLiteral("usr.job.E.") + QString::fromUtf8(OddName);
    ASSERT_TRUE(showEditedJob(view, controller, QStringLiteral("usr.job.E"), {QStringLiteral("usr.job.E.R"), oddPath}));
    CSceneNodeSelectionManager* manager = view.selectionManager();
    auto* rawLines = qobject_cast<CRawLinesSceneNode*>(lineNode(view, QStringLiteral("usr.job.E.R")));

    // In 2D the arrows step the selection and Escape clears it; Ctrl+A and
    // Ctrl+D select and deselect all, other modifiers on the letters nothing.
    key(view, Qt::Key_Right);
    EXPECT_EQ(view.selectedCount(), 1);
    key(view, Qt::Key_Escape);
    EXPECT_EQ(view.selectedCount(), 0);
    key(view, Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(view.selectedCount(), 0);
    key(view, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(view.selectedCount(), 2);
    key(view, Qt::Key_D);
    EXPECT_EQ(view.selectedCount(), 2);
    key(view, Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(view.selectedCount(), 0);

    // In 3D they reach only the window's own handling; Ctrl+E tells the
    // user that editing needs 2D, and so does the mouse's edit trigger.
    view.setViewMode(ViewMode3D);
    for (int arrow : {Qt::Key_Right, Qt::Key_Left}) {
        key(view, arrow);
        EXPECT_EQ(view.selectedCount(), 0);
    }
    rawLines->setSelected(true);
    key(view, Qt::Key_E, Qt::ControlModifier);
    EXPECT_EQ(view.getInteractionMode(), InteractionModeObject);
    ASSERT_NE(CToast::sharedToast(), nullptr);
    EXPECT_EQ(CToast::sharedToast()->message(),
              QStringLiteral("Objects can be edited in 2D view mode only.\nEnter the 2D view mode and try again."));
    CToast::showToast(QStringLiteral("other"));
    rawLines->setSelected(false);
    click(view, viewPixel(-20, -30), Qt::LeftButton, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(manager->markedObjects(), QList<QObject*>{rawLines});
    EXPECT_EQ(view.getInteractionMode(), InteractionModeObject);
    EXPECT_EQ(CToast::sharedToast()->message(),
              QStringLiteral("Objects can be edited in 2D view mode only.\nEnter the 2D view mode and try again."));
    // Back in 2D the same trigger edits the node.
    view.setViewMode(ViewMode2D);
    click(view, viewPixel(-20, -30), Qt::LeftButton, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(view.editedObject(), rawLines);
    EXPECT_TRUE(rawLines->isEditing());

    // Another viewed job ends edit mode and the selection.
    view.setViewedNode(nullptr);
    EXPECT_EQ(view.getInteractionMode(), InteractionModeObject);
    EXPECT_EQ(view.editedObject(), nullptr);
    EXPECT_FALSE(rawLines->isEditing());
    EXPECT_EQ(manager->selectedObjectCount(), 0);
    EXPECT_EQ(manager->markedObjectCount(), 0);
}

TEST(VectorEditorInteraction, ArrowKeysStepTheSelectionOnlyIn2DAndEditingNeeds2D)
{
    QTemporaryDir home;
    const auto result = StartupScenario::run("VectorEditorKeysIn3D", home.path());
    ASSERT_TRUE(result.finished) << result.output.toStdString();
    EXPECT_EQ(result.exitCode, 0) << result.output.toStdString();
}

// ------------------------------------------------------------------ failures inside the handlers

namespace {

// An editable object whose mouse handling fails.
class CFailingEditable : public CVectorEditorSceneNode,
                         public ISelectableObject,
                         public IMarkableObject,
                         public IEditableObject
{
    Q_OBJECT
    Q_INTERFACES(ISelectableObject IMarkableObject IEditableObject)

public:
    CFailingEditable(Qt3DCore::QNode* parent, QObject* owner) : CVectorEditorSceneNode(parent, owner) { }

    CBox3D boundingBox() override { return CBox3D(QVector3D(-10, -10, 0), QVector3D(10, 10, 0)); }
    bool isSelected() override { return m_selected; }
    void setSelected(bool selected) override { m_selected = selected; }
    bool isNearRay(const CRay3D&, double) override { return true; }
    bool isOnSelection(const CRay3D&, double) override { return false; }
    bool isMarked() override { return m_marked; }
    void setMarked(bool marked) override { m_marked = marked; }
    bool isEditing() override { return m_editing; }
    void setEditing(bool editing) override { m_editing = editing; }
    QList<int> getObjectsNearRay(const CRay3D&, double) override { return {}; }
    void updateObjectsNearRay(const CRay3D&, float) override { }
    void processMousePressEvent(QMouseEvent*, float, const CRay3D&) override { throw std::runtime_error("press"); }
    void processMouseMoveEvent(QMouseEvent*) override { throw std::runtime_error("move"); }
    void processMouseReleaseEvent(QMouseEvent*) override { throw std::runtime_error("release"); }
    void processMouseDoubleClickEvent(QMouseEvent*) override { throw std::runtime_error("double click"); }

private:
    bool m_selected = false;
    bool m_marked = false;
    bool m_editing = false;
};

} // namespace

STARTUP_SCENARIO(VectorEditorHandlerFailures)
{
    startEditorProgram();
    CVectorEditorViewWidget view;
    ASSERT_TRUE(show(view));
    auto* failing = new CFailingEditable(view.layerById(QStringLiteral("JobLines")), &view);
    view.selectionManager()->process_sceneNodeAddedSignal(0, failing);
    ASSERT_EQ(view.selectableCount(), 1);
    key(view, Qt::Key_E, Qt::ControlModifier);
    ASSERT_EQ(view.editedObject(), failing);
    EXPECT_TRUE(failing->isEditing());

    // Each handler reports the failure with its place; the program goes on.
    CExceptionReports reports;
    press(view, QPoint(200, 150));
    release(view, QPoint(200, 150));
    move(view, QPoint(210, 160), Qt::NoButton);
    mouse(view, QEvent::MouseButtonDblClick, QPoint(210, 160), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    EXPECT_EQ(reports.places, (QStringList{QStringLiteral("CVectorEditorViewWidget::processMousePressEvent()"),
                                           QStringLiteral("CVectorEditorViewWidget::processMouseReleaseEvent()"),
                                           QStringLiteral("CVectorEditorViewWidget::processMouseMoveEvent()"),
                                           QStringLiteral("CVectorEditorViewWidget::mouseDoubleClickEvent()")}));
    view.setInteractionMode(InteractionModeObject);
    EXPECT_FALSE(failing->isEditing());
    EXPECT_EQ(view.editedObject(), nullptr);
}

TEST(VectorEditorInteraction, FailuresInsideTheMouseHandlersAreReportedAndSurvived)
{
    QTemporaryDir home;
    const auto result = StartupScenario::run("VectorEditorHandlerFailures", home.path());
    ASSERT_TRUE(result.finished) << result.output.toStdString();
    EXPECT_EQ(result.exitCode, 0) << result.output.toStdString();
}

#include "VectorEditorInteractionTest.moc"

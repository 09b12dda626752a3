// The line-order animation and the layer chooser in the running program
// under Xvfb: a simulated job of two lines drawn up in the captured frames,
// the chooser switching the job lines of a real view, and the chooser
// following the active vector-editor dock of the main window.
#include "Veltrano3/editor/VeLayersComboBox.h"
#include "Veltrano3/editor/VeLayersListContainer.h"
#include "Veltrano3/editor/VectorEditorDockWidget.h"
#include "Veltrano3/editor/VectorEditorLayer.h"
#include "Veltrano3/editor/VectorEditorViewWidget.h"
#include "Veltrano3/editor/VectorEditorWindow.h"
#include "Veltrano3/mainwindow/MainWindow.h"
#include "Veltrano3/scene/GraphicSceneNode.h"
#include "Veltrano3/scene/JobSceneManager.h"
#include "Veltrano3/shell/VeltranoLifetimeManager.h"
#include "Veltrano3/shell/VeltranoOptions.h"
#include "Veltrano3/signalstreams/TssCartesianSampleSceneNode.h"
#include "Veltrano3/signalstreams/TssSceneManager.h"
#include "Veltrano3/startup/OpenGLCheck.h"

#include "support/ControllerFixture.h"
#include "support/EditorProgram.h"
#include "support/ProgramControllers.h"
#include "support/RenderedFrames.h"
#include "support/StartupScenario.h"
#include "support/ViewFrames.h"

#include "QorSim/JobCommands.h"
#include "QorSim/NodeTree.h"
#include "TLV_Common/options/FloatOption.h"
#include "TLV_Common/options/IntegerOption.h"

#include <QListView>
#include <QPointer>
#include <QSequentialAnimationGroup>
#include <QSignalSpy>
#include <QStyleOptionViewItem>
#include <QSurfaceFormat>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using Manager = CVeltranoLifetimeManager;
using namespace RenderedFrames;

namespace {

// Nine vertices from x -40 to 40 in steps of 10 at height y, pen 1.
std::vector<uint16_t> lineAt(float y)
{
    std::vector<uint16_t> words{0x240A, 1};
    for (int i = 0; i < 9; ++i) {
        const float x = -40.0f + 10.0f * float(i);
        uint32_t bx;
        uint32_t by;
        std::memcpy(&bx, &x, 4);
        std::memcpy(&by, &y, 4);
        words.insert(words.end(), {uint16_t(i == 0 ? 0x5416 : 0x5417), uint16_t(bx >> 16), uint16_t(bx & 0xFFFF),
                                   uint16_t(by >> 16), uint16_t(by & 0xFFFF)});
    }
    return words;
}

// The job "usr.job.V0" with the element "A" at y 20 marked before "B" at y -20.
void addJob(TLV_CAL_Tests::CSimulatedController& sim)
{
    QorSim::CNodeTree& tree = sim.nodes->tree();
    tree.addExecJobNode("usr.job", "V0", "JOB:Job", "Run");
    tree.addExecJobNode("usr.job.V0", "A", "JOB:Polyline", "Run");
    tree.addExecJobNode("usr.job.V0", "B", "JOB:Polyline", "Run");
    auto jobs = sim.commands.jobs;
    jobs->addLineJobNodeTypes();
    std::vector<std::string> types = jobs->jobNodeTypes(0);
    types.push_back("Job");
    jobs->setJobNodeTypes(0, types);
    jobs->setNodePathLookup([&tree](int64_t id) { return tree.pathOf(id); });
    jobs->setNodeLines("usr.job.V0.A", lineAt(20.0f), 1);
    jobs->setNodeLines("usr.job.V0.B", lineAt(-20.0f), 1);
}

CGraphicSceneNode* elementNode(CVectorEditorViewWidget& view, const QString& name)
{
    for (CVectorEditorSceneNode* node : view.layerById(QStringLiteral("JobLines"))->allSubSceneNodes()) {
        auto* graphic = qobject_cast<CGraphicSceneNode*>(node);
        if (graphic && graphic->jobNode() && graphic->jobNode()->getName() == name)
            return graphic;
    }
    return nullptr;
}

QPoint checkBoxOf(QListView* list, int row)
{
    QStyleOptionViewItem option;
    option.initFrom(list);
    option.rect = list->visualRect(list->model()->index(row, 0));
    option.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay |
                      QStyleOptionViewItem::HasDecoration;
    return list->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, list).center();
}

// The world x of the columns on the line's row (y 20 or -20) where the two
// pictures differ, sampled every 10 pixels along the line. In a 400 x 300
// window the page -50..50 is 300 pixels high: x maps to (x + 66.7) x 3,
// y to (50 - y) x 3.
std::vector<double> differingX(const QImage& a, const QImage& b, double y)
{
    const int row = int((50.0 - y) * 3.0);
    std::vector<double> xs;
    for (int column = 90; column <= 310; column += 10) {
        bool differs = false;
        for (int dy = -1; dy <= 1; ++dy)
            differs = differs || a.pixel(column, row + dy) != b.pixel(column, row + dy);
        if (differs)
            xs.push_back(column / 3.0 - 200.0 / 3.0);
    }
    return xs;
}

} // namespace

STARTUP_SCENARIO(LineOrderAnimationDrawsTheJobUp)
{
    TLV_CAL_Tests::CSimulatedController sim;
    addJob(sim);
    ASSERT_TRUE(sim.simulator.start()) << sim.simulator.errorText();
    startEditorProgram();
    // The view takes its animation settings from the options once.
    CVeltranoOptions* options = Manager::getOptions();
    options->getVectorEditorAnimationsLineOrderMode()->setValue(0);
    options->getVectorEditorAnimationsLineOrderPause()->setValue(300);
    options->getVectorEditorAnimationsLineOrderTimePerVertex()->setValue(40.0);
    TLV_CAL::CAbstractSystemController* controller = connectedController(sim);
    ASSERT_NE(controller, nullptr);

    CVectorEditorViewWidget view;
    EXPECT_EQ(view.lineOrderLoopMode(), 0);
    EXPECT_EQ(view.lineOrderPause(), 300);
    EXPECT_DOUBLE_EQ(view.timePerVertex(), 40.0);
    CViewFrames frames(view);
    view.resize(400, 300);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.window3D(), 20000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.window3D()->size() == QSize(400, 300); }, 20000));
    EXPECT_FALSE(view.canStartAnimation()) << "no job shown";
    TLV_CAL::CAbstractNode* job = controller->getNode(QStringLiteral("usr.job.V0"));
    ASSERT_NE(job, nullptr);
    view.onNodeContextChanged(job, nullptr);
    ASSERT_TRUE(view.jobSceneManager()->waitForInitialisationComplete(20000));
    ASSERT_TRUE(view.jobSceneManager()->waitForUpdateLinesFinished(20000));
    CGraphicSceneNode* first = nullptr;
    CGraphicSceneNode* second = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            first = elementNode(view, QStringLiteral("A"));
            second = elementNode(view, QStringLiteral("B"));
            return first && second && first->vertexCount() == 9 && second->vertexCount() == 9;
        },
        20000));
    EXPECT_TRUE(view.canStartAnimation());
    const QImage whole = frames.settled();

    // The chooser's job-lines row hides the job lines at once.
    CVeLayersComboBox box;
    box.setEnabled(true);
    box.setLayers(&view);
    box.show();
    box.showPopup();
    QListView* list = box.layersView();
    ASSERT_NE(list, nullptr);
    ASSERT_GE(list->model()->rowCount(), 1);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, checkBoxOf(list, 0));
    EXPECT_FALSE(view.isLayerActive(0));
    const QImage hidden = frames.settled();
    keep(hidden, "line-order-lines-off.png");
    EXPECT_EQ(differingX(whole, hidden, 20.0).size(), 23u);
    EXPECT_EQ(differingX(whole, hidden, -20.0).size(), 23u);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, checkBoxOf(list, 0));
    box.hidePopup();
    EXPECT_TRUE(view.isLayerActive(0));
    EXPECT_EQ(differingX(frames.settled(), hidden, 20.0).size(), 23u);

    // Part-way through the first node: only its first lines.
    QSignalSpy states(&view, &CVectorEditorViewWidget::animationStateChanged);
    view.setTimePerVertex(300.0);
    view.startAnimation();
    ASSERT_TRUE(view.isAnimationRunning());
    ASSERT_TRUE(QTest::qWaitFor([&] { return first->lastVisibleVertex() >= 3; }, 20000));
    // Held still for the capture; the frames before it were drawn running.
    view.lineOrderAnimation()->pause();
    const int reached = first->lastVisibleVertex();
    ASSERT_LT(reached, 8);
    ASSERT_EQ(second->lastVisibleVertex(), -1) << "whole while waiting for its turn";
    const QImage partial = frames.settled();
    keep(partial, "line-order-part-way.png");
    const std::vector<double> drawn = differingX(partial, hidden, 20.0);
    ASSERT_FALSE(drawn.empty());
    EXPECT_LT(drawn.front(), -35.0);
    EXPECT_LE(drawn.back(), -40.0 + 10.0 * (reached + 1) + 1.0) << "vertex " << reached;
    // The next node waits for its turn shown whole.
    EXPECT_EQ(differingX(partial, hidden, -20.0).size(), 23u);
    view.lineOrderAnimation()->resume();
    view.setTimePerVertex(20.0);

    // After the pass the whole job shows again.
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.lineOrderAnimation() == nullptr; }, 30000));
    EXPECT_FALSE(view.isAnimationRunning());
    EXPECT_FALSE(states.last().at(1).toBool());
    const QImage after = frames.settled();
    keep(after, "line-order-after-pass.png");
    EXPECT_EQ(differingX(after, hidden, 20.0).size(), 23u);
    EXPECT_EQ(differingX(after, hidden, -20.0).size(), 23u);

    // A new viewed node ends a running loop.
    view.setLineOrderLoopMode(1);
    view.startAnimation();
    ASSERT_TRUE(QTest::qWaitFor([&] { return second->lastVisibleVertex() >= 0; }, 20000));
    QPointer<QSequentialAnimationGroup> running = view.lineOrderAnimation();
    view.setViewedNode(nullptr);
    EXPECT_FALSE(view.isAnimationRunning());
    EXPECT_FALSE(states.last().at(1).toBool());
    EXPECT_TRUE(QTest::qWaitFor([&] { return running.isNull(); }, 20000));
}

TEST(LineOrderAnimation, DrawsTheJobUpInTheRunningProgram)
{
    QTemporaryDir home;
    const auto result = StartupScenario::run("LineOrderAnimationDrawsTheJobUp", home.path());
    ASSERT_TRUE(result.finished) << result.output.toStdString();
    EXPECT_EQ(result.exitCode, 0) << result.output.toStdString();
}

STARTUP_SCENARIO(LayerChooserFollowsTheActiveEditorDock)
{
    Manager* manager = Manager::instance();
    manager->initPrepare();
    QSurfaceFormat::setDefaultFormat(getProcessSurfaceFormat());
    CMainWindow* window = manager->getMainWindow();
    ASSERT_NE(window, nullptr);
    window->show();
    CVeLayersComboBox* box = window->getVeLayersComboBox();
    ASSERT_NE(box, nullptr);
    manager->on_action_viewVectorEditor_triggered();
    manager->on_action_viewVectorEditor_triggered();
    const QList<CVectorEditorDockWidget*> docks = window->findChildren<CVectorEditorDockWidget*>();
    ASSERT_EQ(docks.size(), 2);
    QList<CVectorEditorViewWidget*> views;
    for (CVectorEditorDockWidget* dock : docks)
        views << qobject_cast<CVectorEditorViewWidget*>(dock->getView());
    ASSERT_TRUE(views.at(0) && views.at(1));
    // The second view also shows a signal-stream layer.
    new CTssCartesianSampleSceneNode(views.at(1)->layerById(QStringLiteral("TssData")), views.at(1), nullptr, 3,
                                     QStringLiteral("Cartesian_Position"), QString());
    emit views.at(1)->tssSceneManager()->tssSceneNodesChanged();

    const auto rows = [box] {
        box->showPopup();
        QListView* list = box->layersView();
        list->viewport()->repaint();
        QStringList names;
        for (int row = 0; row < list->model()->rowCount(); ++row)
            names << list->model()->index(row, 0).data().toString();
        box->hidePopup();
        return names;
    };
    const QString jobLines = views.at(0)->layerById(QStringLiteral("JobLines"))->name();
    docks.at(0)->setActive(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return box->getLayers() == views.at(0); }, 10000));
    EXPECT_TRUE(box->isEnabled());
    EXPECT_EQ(rows(), QStringList{jobLines});
    docks.at(1)->setActive(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return box->getLayers() == views.at(1); }, 10000));
    EXPECT_EQ(rows(), (QStringList{jobLines, QStringLiteral("Cartesian Position")}));
    box->showPopup();
    keep(box->popupContainer()->grab().toImage(), "layer-chooser.png");
    box->hidePopup();

    // The active dock closes: the list empties and nothing reaches the view.
    QPointer<CVectorEditorViewWidget> closing = views.at(1);
    docks.at(1)->close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return closing.isNull(); }, 10000));
    EXPECT_EQ(box->getLayers(), nullptr);
    EXPECT_TRUE(rows().isEmpty());
    EXPECT_EQ(box->currentText(), QStringLiteral("Layers"));
}

TEST(LayerChooser, FollowsTheActiveEditorDockOfTheMainWindow)
{
    QTemporaryDir home;
    const auto result = StartupScenario::run("LayerChooserFollowsTheActiveEditorDock", home.path());
    ASSERT_TRUE(result.finished) << result.output.toStdString();
    EXPECT_EQ(result.exitCode, 0) << result.output.toStdString();
}

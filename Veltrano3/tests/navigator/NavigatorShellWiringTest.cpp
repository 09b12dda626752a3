// The navigator inside the real shell: its selection reaches the application's
// context manager through the shell's connection by name.
#include "ModelRows.h"
#include "support/BridgeFixture.h"
#include "support/ControllerFixture.h"
#include "support/PluginHome.h"
#include "support/StartupScenario.h"
#include "QorSim/JobCommands.h"
#include "QorSim/NodeSetCommands.h"
#include "QorSim/NodeTree.h"
#include "TLV_CAL/controllers/AbstractSystemController.h"
#include "TLV_CAL/controllers/SystemControllerList.h"
#include "TLV_CAL/nodes/AbstractNode.h"
#include "Veltrano3/mainwindow/MainWindow.h"
#include "Veltrano3/navigator/NavigatorViewWidget.h"
#include "Veltrano3/shell/ContextManager.h"
#include "Veltrano3/shell/VeltranoLifetimeManager.h"
#include "TestSupport/WaitBounds.h"

#include <QApplication>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

using Manager = CVeltranoLifetimeManager;

} // namespace

// The body is started by name from the test below, which sees just its exit code and output. It
// works on the shell's single manager instance, with a simulated controller as the device.
STARTUP_SCENARIO(NavigatorShellWiring)
{
    TLV_CAL_Tests::CSimulatedController sim;
    // The tree is filled before the simulator starts, so the controller reads the finished fixture
    // when it connects.
    sim.nodes->tree().loadNavigatorFixture();
    ASSERT_TRUE(sim.simulator.start()) << sim.simulator.errorText();

    Manager* manager = Manager::instance();
    manager->initPrepare();
    CMainWindow* window = manager->getMainWindow();
    ASSERT_TRUE(window);
    auto* navigator = qobject_cast<CNavigatorViewWidget*>(window->getNavigatorView());
    ASSERT_TRUE(navigator);
    CContextManager* contexts = Manager::getContextManager();
    TLV_CAL::CSystemControllerList* list = Manager::getSystemControllerList();
    // With the list emptied first, the simulator is the sole controller: at(0) in the list and row
    // 0 of the model both mean it.
    list->clear();
    list->add(sim.identifier());
    TLV_CAL::CAbstractSystemController* controller = list->at(0);
    controller->connectDevice(false);
    QAbstractItemModel* model = navigator->model();
    // Two things are awaited: the controller has read its node tree, and the navigator's model
    // shows the controller's four child rows. The lookups below need the second as well as the
    // first.
    ASSERT_TRUE(TLV_CAL_Tests::waitUntil(
        [&] { return controller->createNodeTreeIsFinished() && model->rowCount(model->index(0, 0)) == 4; },
            TestSupport::WaitBoundMs));

    const auto select = [&](const QModelIndex& index) {
        navigator->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows |
                                                       QItemSelectionModel::Current);
    };
    // A selection model signals only changes. Should row 0 already be selected, selecting it again
    // would signal nothing, so the selection is emptied first.
    navigator->selectionModel()->clearSelection();
    select(model->index(0, 0));
    // No events are processed between the selection and these checks, so the context has to follow
    // within the call itself. For a controller's row the node context is its root node.
    EXPECT_EQ(contexts->getControllerContext(), controller);
    EXPECT_EQ(contexts->getNodeContext(), controller->getRootNode());
    // The name is looked up one level at a time. If "Jobs" were not found, the inner call would
    // give an invalid index, which stands for the model's top level, and "A" would be searched
    // there.
    const QModelIndex jobA = childNamed(*model, childNamed(*model, model->index(0, 0), "Jobs"), "A");
    ASSERT_TRUE(jobA.isValid());
    select(jobA);
    EXPECT_EQ(contexts->getNodeContext(), controller->getNode(QStringLiteral("usr.job.A")));

    // The window is not closed in this scenario, so its end is reported to the manager by hand, as
    // the last step.
    manager->process_mainWindowDestroying(window);
}

// The scenario's own failures show up here as a non-zero exit code, and its output is printed so
// that they can be read.
TEST(NavigatorShellWiring, SelectionBecomesTheApplicationsContext)
{
    PluginHome home;
    const auto result = home.run("NavigatorShellWiring");
    EXPECT_EQ(result.exitCode, 0) << result.output.toStdString();
}

// A drawing dropped on a raw-lines job is imported into it with the shell's
// options (a line-data file needs no import dialog).
STARTUP_SCENARIO(NavigatorDrawingDrop)
{
    TLV_CAL_Tests::CSimulatedController sim;
    QorSim::CNodeTree& tree = sim.nodes->tree();
    tree.loadNavigatorFixture();
    tree.loadRawLinesJobFixture({});
    // This shared pointer shares ownership with sim.nodes but points at the tree inside it, so the
    // tree lives as long as the store is in use. Written values thus land in the same tree that
    // stored() reads below.
    sim.writes->setValueStore(std::shared_ptr<QorSim::CNodeTree>(sim.nodes, &tree));
    ASSERT_TRUE(sim.simulator.start()) << sim.simulator.errorText();

    Manager* manager = Manager::instance();
    manager->initPrepare();
    CMainWindow* window = manager->getMainWindow();
    ASSERT_TRUE(window);
    auto* navigator = qobject_cast<CNavigatorViewWidget*>(window->getNavigatorView());
    ASSERT_TRUE(navigator);
    TLV_CAL::CSystemControllerList* list = Manager::getSystemControllerList();
    list->clear();
    list->add(sim.identifier());
    TLV_CAL::CAbstractSystemController* controller = list->at(0);
    controller->connectDevice(false);
    QAbstractItemModel* model = navigator->model();
    ASSERT_TRUE(TLV_CAL_Tests::waitUntil(
        [&] { return controller->createNodeTreeIsFinished() && model->rowCount(model->index(0, 0)) == 4; },
            TestSupport::WaitBoundMs));
    const QModelIndex jobs = childNamed(*model, model->index(0, 0), "Jobs");
    const QModelIndex lines = childNamed(*model, jobs, "Lines");
    ASSERT_TRUE(lines.isValid());
    // A row inside a collapsed branch has an empty visual rectangle. Both ancestors are opened,
    // from the outside in, and the row is scrolled into view before its centre is taken as the
    // drop point.
    navigator->expand(model->index(0, 0));
    navigator->expand(jobs);
    navigator->scrollTo(lines);

    QTemporaryDir folder;
    // The suffix is in capitals, so the drop also depends on the file type being matched without
    // regard to case.
    const QString drawing = folder.filePath(QStringLiteral("Drawing.PYL"));
    ASSERT_TRUE(QFile::copy(QString::fromStdString(QorSim::jobLinesFixturePath()), drawing));
    QFile file(drawing);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // An empty file would make the final comparison worthless, since it could match a node that
    // had never been written.
    ASSERT_FALSE(bytes.isEmpty());
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(drawing)});
    // The rectangle is in the viewport's coordinates, which is why both events go to the viewport
    // and not to the view.
    const QPoint at = navigator->visualRect(lines).center();
    // The enter event has to come first, as a drop is delivered to the widget that accepted the
    // enter.
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    enter.setDropAction(Qt::CopyAction);
    QApplication::sendEvent(navigator->viewport(), &enter);
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(navigator->viewport(), &drop);
    EXPECT_TRUE(drop.isAccepted());
    // Reads the simulator's side, so a match proves that the data travelled through the
    // controller. The returned array is a copy of the bytes and outlives the local value.
    const auto stored = [&] {
        std::string type;
        QorSim::CSimValue value;
        tree.nodeInfo("usr.job.Lines..data", type, value);
        return QByteArray(reinterpret_cast<const char*>(value.bytes.data()), int(value.bytes.size()));
    };
    // The import goes on after the drop has been accepted, so the content is polled for. Both
    // sides are printed in hex if the bytes never match.
    EXPECT_TRUE(TLV_CAL_Tests::waitUntil([&] { return stored() == bytes; }, TestSupport::WaitBoundMs))
        << stored().toHex().toStdString() << " / " << bytes.toHex().toStdString();

    manager->process_mainWindowDestroying(window);
}

TEST(NavigatorShellWiring, ADrawingDroppedOnARawLinesJobIsImported)
{
    PluginHome home;
    const auto result = home.run("NavigatorDrawingDrop");
    EXPECT_EQ(result.exitCode, 0) << result.output.toStdString();
}

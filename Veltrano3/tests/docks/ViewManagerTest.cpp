// The register of view docks against real nodes and controllers of the
// simulator.
#include "FakeViews.h"

#include "support/ControllerFixture.h"
#include "QorSim/NodeTree.h"

#include "TLV_CAL/controllers/AbstractSystemController.h"
#include "TLV_CAL/nodes/AbstractNode.h"
#include "Veltrano3/docks/ViewManager.h"

#include <QSignalSpy>

#include <gmock/gmock.h>

namespace {

// Each test starts with two jobs in the simulator's node tree and with a register of its own that
// has seen no dock yet.
class ViewManagerTest : public TLV_CAL_Tests::CControllerTest
{
protected:
    void SetUp() override
    {
        // The jobs are added before the base set-up runs, so that a set-up step reading the tree
        // already finds them.
        sim.nodes->tree().add("usr.job", "job1", "JOB:Job");
        sim.nodes->tree().add("usr.job", "job2", "JOB:Job");
        CControllerTest::SetUp();
    }

    CTestInspectorDock* dockWithView(CFakeView** view)
    {
        // The caller takes over the dock. The view comes back as a plain pointer and is built with
        // the dock, so use it only while the dock lives.
        auto* dock = new CTestInspectorDock;
        *view = new CFakeView({}, dock);
        dock->setView(*view);
        return dock;
    }

    CViewManager views;
};

TEST_F(ViewManagerTest, IndexesDocksByTheNodeAndControllerTheyShow)
{
    TLV_CAL::CAbstractSystemController* controller = connectedWithTree();
    ASSERT_NE(controller, nullptr);
    TLV_CAL::CAbstractNode* a = controller->getNode("usr.job.job1");
    TLV_CAL::CAbstractNode* b = controller->getNode("usr.job.job2");
    ASSERT_TRUE(a && b);

    CFakeView* view = nullptr;
    std::unique_ptr<CTestInspectorDock> dock(dockWithView(&view));
    // Node and controller are set as plain fields before the dock is announced, so the register
    // has to read them when the dock is created.
    view->node = a;
    view->controller = controller;
    QSignalSpy added(&views, &CViewManager::viewAdded);
    views.process_dockWidgetCreated(dock.get());
    // Announcing the same dock twice must neither signal again nor list it twice.
    views.process_dockWidgetCreated(dock.get());
    EXPECT_EQ(added.count(), 1);
    EXPECT_EQ(views.getViewsOfNode(a->getNodeHandle()), QList<QWidget*>{dock.get()});

    // Nothing is called on the register here: it has to follow the view's own change and move the
    // dock from a to b.
    view->setViewedNode(b);
    EXPECT_TRUE(views.getViewsOfNode(a->getNodeHandle()).isEmpty());
    EXPECT_EQ(views.getViewsOfNode(b->getNodeHandle()), QList<QWidget*>{dock.get()});
    // The same node as current and previous changes nothing.
    emit view->viewedNodeChanged(a, a);
    EXPECT_TRUE(views.getViewsOfNode(a->getNodeHandle()).isEmpty());

    // Passing through null drops the controller entry and adds it again; the entry under node b
    // has to survive both changes.
    view->setViewedController(nullptr);
    view->setViewedController(controller);
    EXPECT_EQ(views.getViewsOfNode(controller->getWholeLifeHandle()), QList<QWidget*>{dock.get()});
    EXPECT_EQ(views.getViewsOfNode(b->getNodeHandle()), QList<QWidget*>{dock.get()});

    EXPECT_EQ(views.getViewsByClassName("CTestInspectorDock"), QList<QWidget*>{dock.get()});
    EXPECT_TRUE(views.getViewsByClassName("CNoSuchDock").isEmpty());

    views.process_dockWidgetDestroying(dock.get());
    EXPECT_TRUE(views.getViewsOfNode(b->getNodeHandle()).isEmpty());
    EXPECT_TRUE(views.getViewsOfNode(controller->getWholeLifeHandle()).isEmpty());
    // The view still lives after its dock was taken out, and a later node change must not bring
    // the dock back into the index.
    view->setViewedNode(a);
    EXPECT_TRUE(views.getViewsOfNode(a->getNodeHandle()).isEmpty());
}

TEST(ViewManagerActiveTest, DestroyingTheActiveDockClearsItBeforeItIsRemoved)
{
    CViewManager views;
    auto* dock = new CTestInspectorDock;
    // With this connection the delete itself reaches the register, as no test line calls the
    // removal.
    QObject::connect(dock, &CDockWidgetView::dockWidgetViewDestroying, &views,
                     &CViewManager::process_dockWidgetDestroying);
    views.process_dockWidgetCreated(dock);
    dock->setActive(true);
    ASSERT_EQ(views.getActiveView(), dock);

    QStringList order;
    // Connected after the activation, so the list holds only what the delete causes.
    QObject::connect(&views, &CViewManager::activeViewChanged, [&](QWidget* widget) {
        order << (widget ? "active" : "active null");
    });
    QObject::connect(&views, &CViewManager::viewRemoving, [&](QWidget*) { order << "removing"; });
    delete dock;
    EXPECT_EQ(order, (QStringList{"active null", "removing"}));
    EXPECT_TRUE(views.getViews().isEmpty());
}

} // namespace

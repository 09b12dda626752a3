/*
 * Exercises the navigator tree view and its state column delegate against a simulated controller.
 * The fixture fills the simulator's node tree first; a test then usually creates the view with
 * attach() and calls connectController() when it needs rows below a controller. Rows are looked up
 * by name, turned into node handles and compared with what the view reports as current, expanded
 * or movable. Painting is checked by rendering one cell into an image and comparing it with an
 * image built from icons at fixed slots. Much of the work arrives through the event loop, so the
 * tests wait for a state before they look at it.
 */
#include "Veltrano3/navigator/AbstractNavNode.h"
#include "Veltrano3/navigator/NavigatorViewModel.h"
#include "Veltrano3/navigator/NavigatorViewStateColumnDelegate.h"
#include "Veltrano3/navigator/NavigatorViewWidget.h"

#include "ModelRows.h"
#include "QorSim/DeviceCommands.h"
#include "QorSim/JobCommands.h"
#include "QorSim/JobSelection.h"
#include "QorSim/NodeTree.h"
#include "TLV_CAL/controllers/AbstractSystemController.h"
#include "TLV_CAL/controllers/SystemControllerList.h"
#include "TLV_CAL/nodes/AbstractNode.h"
#include "TLV_CAL/nodes/DeviceNode.h"
#include "Veltrano3/docks/InspectorDockWidget.h"
#include "Veltrano3/docks/NavigatorDockWidget.h"
#include "Veltrano3/docks/ViewManager.h"
#include "Veltrano3/mainwindow/Toast.h"
#include "support/BridgeFixture.h"
#include "support/CapturedDebugOutput.h"
#include "support/ControllerFixture.h"
#include "support/PluginHome.h"
#include "views/ViewTestSupport.h"
#include "Veltrano3/interfaces/INavigatorFilter.h"
#include "Veltrano3/views/InspectorViewWidget.h"
#include "TestSupport/WaitBounds.h"

#include <QPluginLoader>

#include <QDataStream>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTest>
#include <QThreadPool>

#include <gtest/gtest.h>

namespace {

using TLV_CAL::CAbstractSystemController;
using TLV_CAL_Tests::waitUntil;

// The view belongs to this class while the controller list comes from the base, so the view, which
// holds a raw pointer to that list, is destroyed before the base class's members are.
class NavigatorViewWidgetTest : public TLV_CAL_Tests::CControllerTest
{
protected:
    void SetUp() override
    {
        CControllerTest::SetUp();
        // Has to happen before a test connects, because the waits below count on this tree giving
        // a controller row exactly four children; the tests look up Devices, Pens, Fonts and Jobs
        // among them.
        sim.nodes->tree().loadNavigatorFixture();
    }

    // May be called again within a test: the new view is built first, then the assignment destroys
    // the old one. Indexes taken from the old view's model must not be used after that.
    void attach(bool withFilter = false)
    {
        view = std::make_unique<CNavigatorViewWidget>(list.get(), withFilter);
        view->resize(300, 600);
    }

    // Call attach() first, since the last wait reads the view's model. That wait looks at row 0,
    // so the helper suits only the first controller in the list. It uses EXPECT because the ASSERT
    // macros need a function returning void; a failed step is therefore recorded and the test runs
    // on.
    CAbstractSystemController* connectController()
    {
        CAbstractSystemController* controller = addController();
        EXPECT_TRUE(controller && connectThreaded(controller));
        EXPECT_TRUE(waitUntil([controller] { return controller->createNodeTreeIsFinished(); },
            TestSupport::WaitBoundMs));
        // The controller finishing its node tree does not yet mean that the model has rows for it,
        // so this is a second, separate wait.
        EXPECT_TRUE(waitUntil([&] { return view->model()->rowCount(view->model()->index(0, 0)) == 4; }));
        return controller;
    }

    QModelIndex row(const QModelIndex& parent, const char* name)
    {
        return childNamed(*view->model(), parent, QString::fromLatin1(name));
    }

    // The model keeps the node handle in the index's internal id, which lets a row be passed to
    // the controller and to the handle-based methods of the view. An invalid index has internal id
    // 0 and so gives handle 0.
    HNodeObject handleOf(const QModelIndex& index) { return HNodeObject(index.internalId()); }

    // Replaces the selection with the whole row. QItemSelectionModel::select() does not move the
    // selection model's own current index; the tests read the outcome through the view's
    // getCurrentIndex() instead.
    void select(const QModelIndex& index)
    {
        view->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows |
                                                  QItemSelectionModel::Current);
    }

    std::unique_ptr<CNavigatorViewWidget> view;
};

// The state column of one row painted with the delegate on a transparent image.
QImage paintState(CNavigatorViewWidget& view, const QModelIndex& index, CViewManager* views = nullptr)
{
    // Size and format match those in expectedIcons(), because QImage's comparison fails for images
    // that differ in size, whatever their pixels.
    QImage image(90, 20, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    QStyleOptionViewItem option;
    option.initFrom(&view);
    option.widget = &view;
    // Everything set from here on must follow initFrom(), which fills in the view's own rectangle
    // and state. The rectangle is reduced to one cell, and the state to plain enabled, so that
    // focus, hover or an active window cannot change the painted result.
    option.rect = QRect(0, 0, 90, 20);
    option.state = QStyle::State_Enabled;
    option.decorationAlignment = Qt::AlignCenter;
    CNavigatorViewStateColumnDelegate delegate;
    // With the default null no view manager takes part; only the checks of the views slot pass
    // one.
    delegate.setViewManager(views);
    delegate.paint(&painter, option, index);
    return image;
}

// One icon expected in a cell. The tests use slot 0 for the node's state, slot 1 for the managed
// mark and slot 2 for the views showing the node.
struct PaintedIcon
{
    const char* name; // below the state icons, or a path
    int slot;
};

// The icons painted where a 90x20 row's slots are: (8,2), then 20 px apart.
QImage expectedIcons(std::initializer_list<PaintedIcon> icons)
{
    QImage image(90, 20, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    for (const PaintedIcon& painted : icons) {
        const QString name = QString::fromLatin1(painted.name);
        // A leading colon marks a full resource path, used unchanged. Anything else is completed,
        // so "NodeMarking" becomes ":/Resources/Icons/States/NodeMarking.svg".
        const QIcon icon(name.startsWith(':') ? name : QStringLiteral(":/Resources/Icons/States/%1.svg").arg(name));
        // Without this check a missing resource would leave the slot blank here, and a delegate
        // that paints nothing would match it.
        EXPECT_FALSE(icon.pixmap(16, 16).isNull()) << painted.name;
        // Slot 0 starts at x = 8, slot 1 at 28 and slot 2 at 8 + 20 * 2 = 48, each 16 pixels
        // square with 2 pixels free above and below in the 20 pixel row.
        icon.paint(&painter, QRect(QPoint(8 + 20 * painted.slot, 2), QSize(16, 16)), Qt::AlignCenter);
    }
    return image;
}

// Takes a bare state name as well as a path, since it only forwards to expectedIcons().
QImage expectedIcon(const char* path, int slot)
{
    return expectedIcons({{path, slot}});
}

// An inspector dock known to a view manager while it lives.
struct RegisteredInspector
{
    // The viewed node is set before the dock is announced, so the manager never learns of a dock
    // that has no node yet.
    RegisteredInspector(CViewManager& views, TLV_CAL::CAbstractNode* node) : views(views)
    {
        dock.getInspectorViewWidget()->setViewedNode(node);
        views.process_dockWidgetCreated(&dock);
    }
    // A destructor's body runs before the members are destroyed, so the manager is told while the
    // dock is still a complete object. The manager must outlive this object; declare it first.
    ~RegisteredInspector() { views.process_dockWidgetDestroying(&dock); }
    void activate() { views.process_activeDockWidgetChanged(&dock); }

    CViewManager& views;
    CInspectorDockWidget dock;
};

// Uses plain TEST under its own suite name, as it needs neither simulator nor view and GoogleTest
// does not allow TEST and TEST_F to share a suite.
TEST(NavigatorViewStateColumnDelegateTest, SlotsAndActiveFrame)
{
    // The position is relative to the cell: 10 + 8 = 18 and 30 + 2 = 32. The next slot lies 20
    // pixels further right, at 38.
    EXPECT_EQ(CNavigatorViewStateColumnDelegate::slotPosition(QRect(10, 30, 90, 20), 0), QPoint(18, 32));
    EXPECT_EQ(CNavigatorViewStateColumnDelegate::slotPosition(QRect(10, 30, 90, 20), 1), QPoint(38, 32));

    QPixmap pixmap(10, 10);
    pixmap.fill(Qt::blue);
    // The 10 pixel pixmap must come back as 16 pixels square, with the frame drawn inside that
    // size.
    CNavigatorViewStateColumnDelegate::drawActiveFrame(pixmap, 16);
    const QImage framed = pixmap.toImage();
    ASSERT_EQ(framed.size(), QSize(16, 16));
    // The points cover the outer and the inner pixel of the border, for example x = 15 and x = 14
    // on the right, which together show a frame two pixels wide.
    for (QPoint edge : {QPoint(0, 0), QPoint(1, 1), QPoint(15, 15), QPoint(14, 8), QPoint(8, 1)})
        EXPECT_EQ(framed.pixelColor(edge), QColor(Qt::green)) << edge.x() << "," << edge.y();
    // Directly inside the frame the content must already be visible. A 10 pixel image merely
    // centred in 16 would begin at 3 and leave this pixel empty.
    EXPECT_EQ(framed.pixelColor(2, 2), QColor(Qt::blue));
    // A null pixmap must stay null instead of becoming a framed empty square.
    QPixmap none;
    CNavigatorViewStateColumnDelegate::drawActiveFrame(none, 16);
    EXPECT_TRUE(none.isNull());
}

TEST_F(NavigatorViewWidgetTest, StateColumnShowsTheConnectionStateAtTheFirstSlot)
{
    attach();
    addController();
    // Column 1 is the state column. The controller has been added but not connected, so this is
    // the disconnected icon.
    const QModelIndex controllerRow = view->model()->index(0, 1);
    EXPECT_EQ(paintState(*view, controllerRow),
              expectedIcon(":/Resources/Icons/States/ControllerDisconnected.svg", 0));

    ASSERT_TRUE(connectThreaded(list->at(0)));
    EXPECT_EQ(paintState(*view, view->model()->index(0, 1)),
              expectedIcon(":/Resources/Icons/States/ControllerConnected.svg", 0));
    // A folder row has no state icon.
    ASSERT_TRUE(waitUntil([&] { return view->model()->rowCount(view->model()->index(0, 0)) == 4; }));
    const QModelIndex pens = row(view->model()->index(0, 0), "Pens");
    QImage empty(90, 20, QImage::Format_ARGB32_Premultiplied);
    empty.fill(Qt::transparent);
    EXPECT_EQ(paintState(*view, pens.siblingAtColumn(1)), empty);

    // "Devices" with the failure and the ready bit: failure wins.
    ASSERT_TRUE(ViewTesting::sendPlcWord(sim, list->at(0), 0x6));
    // 0x6 is binary 110, so two bits are set at once and the icon shows which of them takes
    // precedence.
    const QModelIndex devices = row(view->model()->index(0, 0), "Devices");
    EXPECT_EQ(paintState(*view, devices.siblingAtColumn(1)),
              expectedIcon(":/Resources/Icons/States/SmallboxDarkRed.svg", 0));
}

TEST_F(NavigatorViewWidgetTest, StateColumnMarksDevicesTheSelectedJobAndItsViews)
{
    auto devices = QorSim::installDeviceCommands(sim.simulator, sim.nodes, sim.writes);
    QorSim::CJobSelection selection(sim.simulator, sim.nodes);
    // Set before the connect, so that L1 is already managed when the controller reads the tree;
    // the icon in slot 1 depends on it.
    ASSERT_TRUE(sim.nodes->tree().setValue("drv.Laser1.L1.managed", QorSim::CSimValue::boolean(true)));
    attach();
    CAbstractSystemController* controller = connectController();
    const QModelIndex controllerRow = view->model()->index(0, 0);
    const QModelIndex l1 = findRow(*view->model(), row(controllerRow, "Devices"), "L1");
    const QModelIndex l2 = findRow(*view->model(), row(controllerRow, "Devices"), "L2");
    const QModelIndex jobA = row(row(controllerRow, "Jobs"), "A");
    ASSERT_TRUE(l1.isValid() && l2.isValid() && jobA.isValid());
    // The row gives only a handle, and this lookup turns it into the node that selectJob() and the
    // inspectors need.
    TLV_CAL::CAbstractNode* jobNode = controller->findExistingNode(handleOf(jobA));
    ASSERT_TRUE(jobNode);
    ASSERT_NE(controller->selectJob(jobNode), 0u);
    // A non-zero result from selectJob() does not yet mean that the job is selected, so wait until
    // the controller reports it. Activating the device below follows the same pattern.
    ASSERT_TRUE(waitUntil([&] { return controller->getSelectedNode() == jobNode; }));
    // An active device follows its error state ("ok", 1); an inactive one has none (0 or 8).
    TLV_CAL::CDeviceNode* device = controller->getDeviceNode(QStringLiteral("L1"));
    ASSERT_TRUE(device);
    ASSERT_NE(controller->activateDevice(device), 0u);
    ASSERT_TRUE(waitUntil([&] { return device->getErrorState() == TLV_DEVICE_ERROR_OK; }));
    const int l2State = int(controller->getDeviceNode(QStringLiteral("L2"))->getErrorState());
    ASSERT_TRUE(l2State == 0 || l2State == TLV_DEVICE_ERROR_UNDEFINED) << l2State;

    // Each case sends its PLC word before painting, so none depends on the word left by the one
    // before. The last leaves 0x20 set, and that must be cleared before the views slot is checked,
    // because the images there expect "NodeSelected" in slot 0 and not "NodeMarking".
    const struct {
        const char* what;
        uint32_t plcWord;
        QModelIndex index;
        QImage expected;
    } cases[] = {
        {"device ok and managed", 0, l1, expectedIcons({{"SmallboxDarkGreen", 0}, {"ManagedState", 1}})},
        {"device in no known error state", 0, l2, expectedIcons({})},
        {"selected job, nothing runs", 0, jobA, expectedIcon("NodeSelected", 0)},
        {"selected job while a job runs", 0x20, jobA, expectedIcon("NodeMarking", 0)},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(ViewTesting::sendPlcWord(sim, controller, c.plcWord));
        EXPECT_EQ(paintState(*view, c.index.siblingAtColumn(1)), c.expected) << c.what;

    }

    // The views slot: the kind of the one view showing the node, framed while that view is active.
    ASSERT_TRUE(ViewTesting::sendPlcWord(sim, controller, 0));
    // Declared ahead of the inspectors, which hold a reference to it and sign off in their
    // destructors; locals are destroyed in reverse order.
    CViewManager views;
    const auto painted = [&] { return paintState(*view, jobA.siblingAtColumn(1), &views); };
    RegisteredInspector shown(views, jobNode);
    // Shows job J, so making it active takes the frame away from job A without closing A's own
    // inspector.
    RegisteredInspector other(views, controller->findExistingNode(handleOf(row(row(controllerRow, "Jobs"), "J"))));
    shown.activate();
    // Cuts out slot 2, which starts at 8 + 20 * 2 = 48. Only border pixels are compared, as the
    // icon inside the frame is covered by the next comparison.
    const QImage framed = painted().copy(48, 2, 16, 16);
    for (QPoint edge : {QPoint(0, 0), QPoint(1, 1), QPoint(15, 15), QPoint(14, 8)})
        EXPECT_EQ(framed.pixelColor(edge), QColor(Qt::green)) << edge.x() << "," << edge.y();
    other.activate();
    EXPECT_EQ(painted(), expectedIcons({{"NodeSelected", 0}, {":/Resources/Icons/Views/Inspector.svg", 2}}));
    // A second inspector on the same node replaces the icon for the kind of view with the one for
    // several views. It is not activated, so no frame is expected.
    RegisteredInspector second(views, jobNode);
    EXPECT_EQ(painted(), expectedIcons({{"NodeSelected", 0}, {"MultipleView", 2}}));
}

TEST_F(NavigatorViewWidgetTest, AnswersEachViewInterfaceByIdentifierAndByName)
{
    attach();
    for (const char* name :
         {"IWidgetData", "IViewInitialisation", "INodeContextListener", "IViewContextListener", "IPluginConsumer",
          "IUiTranslation", "IEventFilterWhiteList", "ITreeNodeStateByModelIndex", "ITreeNodeStateByNodeHandle",
          "ITreeNodeActionsByNodeHandle", "ITreeNodeSubtreeExpandedState", "ISelectionPermissions",
          "ISelectionModifier", "IClipboardPermissions", "IClipboardModifier"}) {
        // qobject_cast on an interface asks qt_metacast() for this identifier, not for the class
        // name. An interface the view does not declare to Qt would come back as null, even if the
        // class inherits it.
        const QByteArray identifier = "telvor.widgets." + QByteArray(name) + "/1.0";
        EXPECT_NE(view->qt_metacast(identifier.constData()), nullptr) << identifier.constData();
        // Both lookups must reach the same interface subobject. Two nulls would also be equal,
        // which is why the check above comes first.
        EXPECT_EQ(view->qt_metacast(name), view->qt_metacast(identifier.constData())) << name;
    }

    // Until the navigator edits, it offers none of the selection commands.
    auto* permissions = qobject_cast<ISelectionPermissions*>(view.get());
    ASSERT_TRUE(permissions);
    EXPECT_FALSE(permissions->canSelectAll() || permissions->canDeselectAll() || permissions->canInvertSelection() ||
                 permissions->canSelectNext() || permissions->canSelectPrevious() ||
                 permissions->canDeleteSelection());
}

TEST_F(NavigatorViewWidgetTest, SelectionBecomesTheResourceContextAndTheMenuObject)
{
    attach();
    QSignalSpy context(view.get(), &CNavigatorViewWidget::resourceContextChanged);
    QSignalSpy menu(view.get(), &CNavigatorViewWidget::requestContextMenu);
    CAbstractSystemController* controller = connectController();
    ASSERT_TRUE(waitUntil([&] { return controller->getRootNode() != nullptr; }));
    const QModelIndex controllerRow = view->model()->index(0, 0);
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));

    // The connect may already have selected this row. Clearing the selection and then the recorded
    // signals makes sure that what the spy holds afterwards comes from this select().
    view->selectionModel()->clearSelection();
    context.clear();
    select(controllerRow);
    ASSERT_FALSE(context.isEmpty());
    EXPECT_EQ(context.last().at(0).value<CAbstractSystemController*>(), controller);
    EXPECT_EQ(context.last().at(1).value<TLV_CAL::CAbstractNode*>(), controller->getRootNode());
    // The handler is called directly with a position in viewport coordinates, which is what
    // visualRect() returns.
    view->process_customContextMenuRequested(view->visualRect(controllerRow).center());
    ASSERT_EQ(menu.count(), 1);
    EXPECT_EQ(menu.last().at(1).value<QObject*>(), controller);

    // A container row stands for its controller node, which the menu then carries.
    const QModelIndex fonts = row(controllerRow, "Fonts");
    // The parent must be expanded first: QTreeView gives an empty rectangle for a row inside a
    // collapsed parent, and its centre would not hit "Fonts".
    view->expand(controllerRow);
    select(fonts);
    view->process_customContextMenuRequested(view->visualRect(fonts).center());
    CAbstractNavNode* navNode = view->getNavigatorModel()->getNavNode(handleOf(fonts));
    ASSERT_TRUE(navNode && navNode->getNode());
    EXPECT_EQ(menu.last().at(1).value<QObject*>(), navNode->getNode());
    EXPECT_EQ(context.last().at(0).value<CAbstractSystemController*>(), controller);

    // Beside the rows: no context object, selection cleared.
    view->process_customContextMenuRequested(QPoint(5, view->viewport()->height() - 2));
    // The click was 2 pixels above the bottom of the viewport, so this relies on the rows not
    // filling the 600 pixel high view.
    EXPECT_EQ(menu.last().at(1).value<QObject*>(), nullptr);
    EXPECT_FALSE(view->getCurrentIndex().isValid());
}

TEST_F(NavigatorViewWidgetTest, FollowsControllersAddedAndRemoved)
{
    attach();
    CAbstractSystemController* first = addController(QStringLiteral("QOR#127.0.0.250:1"));
    // The first controller added becomes current without any call to select it; the two added
    // after it must not take that over.
    EXPECT_EQ(view->getCurrentIndex(), view->model()->index(0, 0));
    CAbstractSystemController* second = addController(QStringLiteral("QOR#127.0.0.251:1"));
    addController(QStringLiteral("QOR#127.0.0.252:1"));
    EXPECT_EQ(view->getCurrentIndex(), view->model()->index(0, 0));

    list->remove(first);
    ASSERT_TRUE(view->getCurrentIndex().isValid());
    // Compared by handle because rows move up on a removal: the second controller now sits in row
    // 0. A controller's row carries its whole-life handle as internal id.
    EXPECT_EQ(handleOf(view->getCurrentIndex()), HNodeObject(second->getWholeLifeHandle()));

    // The list now holds the second and the third controller, so at(1) is the third. Removing it
    // leaves the second as the last one.
    list->remove(list->at(1));
    // Created only now, so that it records just the removal of the last controller, which must
    // announce a context of two nulls.
    QSignalSpy context(view.get(), &CNavigatorViewWidget::resourceContextChanged);
    list->remove(second);
    ASSERT_FALSE(context.isEmpty());
    EXPECT_EQ(context.last().at(0).value<CAbstractSystemController*>(), nullptr);
    EXPECT_EQ(context.last().at(1).value<TLV_CAL::CAbstractNode*>(), nullptr);
}

TEST_F(NavigatorViewWidgetTest, AConnectSelectsItsControllerUnlessAnotherConnectedOneIsCurrent)
{
    // A second simulator with its own tree, because two controllers have to be connected at once.
    // The fixture's simulator serves the first.
    TLV_CAL_Tests::CSimulatedController other;
    other.nodes->tree().loadNavigatorFixture();
    ASSERT_TRUE(other.simulator.start()) << other.simulator.errorText();
    attach();
    CAbstractSystemController* first = addController();
    // Never connected. It takes row 1, which puts the second connected controller in row 2.
    CAbstractSystemController* idle = addController(QStringLiteral("QOR#127.0.0.251:1"));
    CAbstractSystemController* second = addController(other.identifier());

    // A disconnected controller is current: the connected one takes the selection.
    view->selectController(idle);
    ASSERT_TRUE(connectThreaded(first));
    EXPECT_TRUE(waitUntil([&] { return view->getCurrentIndex() == view->model()->index(0, 0); }));

    // A row of a connected controller is current: it stays.
    ASSERT_TRUE(waitUntil([&] { return view->model()->rowCount(view->model()->index(0, 0)) == 4; }));
    const QModelIndex pens = row(view->model()->index(0, 0), "Pens");
    select(pens);
    ASSERT_TRUE(connectThreaded(second));
    ASSERT_TRUE(waitUntil([&] { return view->model()->rowCount(view->model()->index(2, 0)) == 4; }));
    // Gives a selection change that is still queued the chance to arrive; without it the check
    // could pass merely by being too early.
    QCoreApplication::processEvents();
    EXPECT_EQ(view->getCurrentIndex(), pens);
}

TEST_F(NavigatorViewWidgetTest, NodeContextExpandsAndSelectsAndTreeStateRoundTrips)
{
    attach();
    CAbstractSystemController* controller = connectController();
    const QModelIndex controllerRow = view->model()->index(0, 0);
    const QModelIndex jobs = row(controllerRow, "Jobs");
    const QModelIndex jobA = row(jobs, "A");
    const QModelIndex x = row(jobA, "x");
    ASSERT_TRUE(x.isValid());

    TLV_CAL::CAbstractNode* node = controller->findExistingNode(handleOf(x));
    ASSERT_TRUE(node);
    // No row has been expanded by the test so far, so the view has to open the way down to "x" by
    // itself before it can select it.
    view->onNodeContextChanged(node, nullptr);
    EXPECT_EQ(view->getCurrentIndex(), x);
    // The qualified call reaches QTreeView's version, which takes an index. The view's own
    // isExpanded() is called with a handle further down.
    EXPECT_TRUE(view->QTreeView::isExpanded(x));

    // A leaf row never expanded itself keeps the subtree from counting as complete.
    view->expandNode(int(handleOf(jobs)));
    EXPECT_FALSE(view->isSubtreeExpanded(handleOf(jobA)));
    view->expandSubtree(int(handleOf(jobs)));
    EXPECT_TRUE(view->isSubtreeExpanded(handleOf(jobs)));
    view->collapseNode(int(handleOf(row(jobs, "S"))));
    // "S" is closed again, but "A" is still open and has children, and one such child is enough.
    EXPECT_TRUE(view->hasExpandedChildWithChildren(handleOf(jobs)));

    // The saved state is a list of handles of expanded rows, so a collapsed row such as "S" is
    // simply absent from it.
    QList<HNodeObject> saved;
    view->getSubtreeExpandedState(handleOf(jobs), saved);
    EXPECT_TRUE(saved.contains(handleOf(jobA)));
    EXPECT_FALSE(saved.contains(handleOf(row(jobs, "S"))));
    view->collapseSubtree(int(handleOf(jobs)));
    EXPECT_FALSE(view->isExpanded(handleOf(jobA)));
    view->setSubtreeExpandedState(handleOf(jobs), saved);
    QList<HNodeObject> restored;
    view->getSubtreeExpandedState(handleOf(jobs), restored);
    // QList compares element by element, so the restored state must also list the handles in the
    // same order.
    EXPECT_EQ(restored, saved);
}

TEST_F(NavigatorViewWidgetTest, WidgetDataRestoresTheSelectedController)
{
    attach();
    addController(QStringLiteral("QOR#127.0.0.250:1"));
    CAbstractSystemController* second = addController(QStringLiteral("QOR#127.0.0.251:1"));
    view->selectController(second);
    const QByteArray data = view->getWidgetData();
    {
        // The saved form is a 32-bit version number followed by the controller's friendly hardware
        // id. It names the controller by id and not by row.
        QDataStream stream(data);
        qint32 version = 0;
        QString id;
        stream >> version >> id;
        EXPECT_EQ(version, 1);
        EXPECT_EQ(id, second->getFriendlyHardwareId());
    }

    // Loads saved data into a fresh view on the same list and returns the row it selects, or -1
    // for none. The selection is cleared between setWidgetData() and initialiseView(), so the row
    // can only come from what initialiseView() does.
    const auto restoredRow = [&](const QByteArray& saved) {
        CNavigatorViewWidget restored(list.get(), false);
        EXPECT_TRUE(restored.setWidgetData(saved, 1));
        restored.selectionModel()->clearSelection();
        restored.initialiseView();
        return restored.getCurrentIndex().isValid() ? restored.getCurrentIndex().row() : -1;
    };
    EXPECT_EQ(restoredRow(data), 1);
    // An id that matches no controller leaves nothing selected, whereas empty data falls back to
    // the first row. Both are accepted by setWidgetData().
    QByteArray unknown;
    QDataStream(&unknown, QIODevice::WriteOnly) << qint32(1) << QStringLiteral("nobody");
    EXPECT_EQ(restoredRow(unknown), -1);
    EXPECT_EQ(restoredRow(QByteArray()), 0);
}

TEST_F(NavigatorViewWidgetTest, EnterOnAJobExplainsCtrlEnterAndF12DumpsTheMap)
{
    attach();
    connectController();
    const QModelIndex jobA = row(row(view->model()->index(0, 0), "Jobs"), "A");
    view->show();
    view->activateWindow();
    view->setFocus();
    ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
    select(jobA);
    const struct {
        Qt::KeyboardModifiers modifiers;
        bool hint;
    } cases[] = {{Qt::NoModifier, true}, {Qt::AltModifier, true}, {Qt::KeypadModifier, true},
                 {Qt::ControlModifier, false}};
    for (const auto& c : cases) {
        // The toast is shared, so the text of the previous case has to go first; otherwise the
        // Ctrl case would still find the old hint.
        if (CToast* toast = CToast::sharedToast())
            toast->clearMessage();
        select(jobA);
        // The Enter key of the number pad arrives as Key_Enter with the keypad modifier, the main
        // one as Key_Return. Both have to give the hint.
        QTest::keyClick(view.get(), c.modifiers == Qt::KeypadModifier ? Qt::Key_Enter : Qt::Key_Return,
                        c.modifiers);
        const QString shown = CToast::sharedToast() ? CToast::sharedToast()->message() : QString();
        EXPECT_EQ(shown == "Please use Ctrl-Enter to select a job", c.hint) << int(c.modifiers);
    }

    {
        // Lives in its own block so that this capture has ended before the next one begins.
        CapturedDebugOutput tree;
        select(view->model()->index(0, 0));
        QTest::keyClick(view.get(), Qt::Key_F11);
        ASSERT_FALSE(tree.lines().isEmpty());
        EXPECT_EQ(tree.lines().first(), list->at(0)->getFriendlyHardwareId() + " complete node tree:");
    }

    CapturedDebugOutput output;
    // Called directly here and not through a key press.
    view->dumpNavNodeMaps();
    const QStringList lines = output.lines();
    ASSERT_GE(lines.size(), 3);
    EXPECT_EQ(lines.first(), "NavigatorView NavNodeMap:");
    EXPECT_EQ(lines.last(), "");
    // One heading, one line for each map entry and an empty line at the end make size + 2.
    EXPECT_EQ(lines.size(), view->getNavigatorModel()->getNavNodeMap()->size() + 2);
    const auto map = *view->getNavigatorModel()->getNavNodeMap();
    // The handle is written as eight hexadecimal digits padded with zeros, so 0x1a2b gives
    // "$00001a2b". Type and name go in with a single arg() call, so a percent sign in the type is
    // not taken for a place marker.
    EXPECT_EQ(lines.at(1), QStringLiteral("   $%1 %2 %3")
                               .arg(uint(map.firstKey()), 8, 16, QLatin1Char('0'))
                               .arg(map.first()->getType(), map.first()->getName()));
    EXPECT_TRUE(QRegularExpression("^   \\$[0-9a-f]{8} ").match(lines.at(2)).hasMatch()) << lines.at(2).toStdString();
}

TEST_F(NavigatorViewWidgetTest, CloseWaitsForTheThreadPoolOnlyForItsTimeLimit)
{
    attach();
    QSemaphore release;
    // Occupies a pool thread until the semaphore is released, which happens only after close() has
    // returned. A close that waited without limit would therefore hang here.
    QThreadPool::globalInstance()->start([&release] { release.acquire(); });
    view->setThreadPoolWaitMs(200);
    QElapsedTimer timer;
    timer.start();
    view->close();
    // The bound is far above the 200 ms limit, to leave room for a slow machine.
    EXPECT_LT(timer.elapsed(), 3000);
    // The task holds the semaphore by reference, so it must be released and have finished before
    // this function returns and destroys it.
    release.release();
    QThreadPool::globalInstance()->waitForDone();
}

TEST_F(NavigatorViewWidgetTest, AClickOnARowActivatesTheNavigatorDock)
{
    addController();
    CNavigatorDockWidget dock(list.get(), false);
    dock.resize(300, 400);
    dock.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dock));
    CNavigatorViewWidget* tree = dock.getNavigatorViewWidget();
    ASSERT_TRUE(tree);
    EXPECT_EQ(tree->getClassNamesWhiteList(), QStringList{"CNavigatorViewWidget"});
    // Makes the dock inactive and takes the focus away, so that only the click below can make it
    // active again.
    dock.setActive(false);
    tree->clearFocus();
    const QModelIndex first = tree->model()->index(0, 0);
    // Item views receive their mouse events on the viewport, and visualRect() is given in its
    // coordinates.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, tree->visualRect(first).center());
    EXPECT_TRUE(waitUntil([&] { return dock.isActive(); }, TestSupport::WaitBoundMs));
}

TEST_F(NavigatorViewWidgetTest, FilterSelectsTheNearestVisibleRowAndKeepsRowsAcrossAConfigurationChange)
{
    // A loader's destructor does not unload the plugin, and instance() returns the same object
    // while it stays loaded. Properties set in one test can thus still be there in the next, so
    // both filter lists are set explicitly.
    QPluginLoader loader(PluginHome::fixture("NavigatorFilterPlugin"));
    QObject* plugin = loader.instance();
    ASSERT_TRUE(qobject_cast<INavigatorFilter*>(plugin)) << loader.errorString().toStdString();
    plugin->setProperty("hiddenNodeClassNames", QStringList());
    plugin->setProperty("hiddenSubtreeClassNames", QStringList{"JOB:Line"});
    auto jobTypes = QorSim::installJobCommands(sim.simulator);
    jobTypes->setJobNodeTypes(0, {"Job", "Line"});
    attach(true);
    view->attachPlugin(plugin);
    CAbstractSystemController* controller = connectController();
    const QModelIndex jobs = row(view->model()->index(0, 0), "Jobs");
    const QModelIndex jobA = row(jobs, "A");
    ASSERT_TRUE(jobA.isValid());
    EXPECT_EQ(view->model()->rowCount(jobA), 0);

    // "x" is hidden: its job is selected instead.
    TLV_CAL::CAbstractNode* x = controller->findExistingNode(QStringLiteral("usr.job.A.x"));
    ASSERT_TRUE(x);
    view->onNodeContextChanged(x, nullptr);
    EXPECT_EQ(view->getCurrentIndex(), jobA);
    EXPECT_TRUE(view->isExpanded(handleOf(jobs)));

    // Jobs become hidden as well: the current row falls back to "Jobs", which stays expanded.
    plugin->setProperty("hiddenSubtreeClassNames", QStringList{"JOB:Line", "JOB:Job"});
    // Changing the properties alone does not tell the view anything; this call announces it.
    // Plugin and test share a thread, so it runs at once and the checks can follow directly.
    ASSERT_TRUE(QMetaObject::invokeMethod(plugin, "announceChange"));
    // Looked up again because an index taken before the filter change may no longer be valid.
    const QModelIndex jobsAfter = row(view->model()->index(0, 0), "Jobs");
    ASSERT_TRUE(jobsAfter.isValid());
    EXPECT_EQ(view->model()->rowCount(jobsAfter), 0);
    EXPECT_EQ(view->getCurrentIndex(), jobsAfter);
    EXPECT_TRUE(view->isExpanded(handleOf(view->model()->index(0, 0))));

    view->detachPlugin(plugin);
    EXPECT_EQ(view->getNavigatorFilter(), nullptr);
}

TEST_F(NavigatorViewWidgetTest, WithTheFilterAMoveIsRefusedBesideHiddenOrTransparentSiblings)
{
    QPluginLoader loader(PluginHome::fixture("NavigatorFilterPlugin"));
    QObject* plugin = loader.instance();
    ASSERT_TRUE(qobject_cast<INavigatorFilter*>(plugin)) << loader.errorString().toStdString();
    // Gives job A a text beside the line "x", so that filtering lines affects a sibling of the
    // text. It must be in the tree before the connect.
    sim.nodes->tree().add("usr.job.A", "t", "JOB:Text");
    auto jobTypes = QorSim::installJobCommands(sim.simulator);
    jobTypes->setJobNodeTypes(0, {"Job", "Line", "Text"});
    attach(true);
    view->attachPlugin(plugin);
    CAbstractSystemController* controller = connectController();
    // Finds nodes by path and not by row, since some of them have no row once they are filtered.
    const auto handle = [controller](const char* path) {
        TLV_CAL::CAbstractNode* node = controller->findExistingNode(QString::fromLatin1(path));
        return node ? node->getNodeHandle() : TLV_INVALID_HANDLE_VALUE;
    };
    const HNodeObject text = handle("usr.job.A.t");
    const HNodeObject line = handle("usr.job.A.x");
    const HNodeObject single = handle("usr.job.Single");
    ASSERT_NE(text, TLV_INVALID_HANDLE_VALUE);
    ASSERT_NE(line, TLV_INVALID_HANDLE_VALUE);
    // The column "transparent" goes to hiddenNodeClassNames and "hidden" to
    // hiddenSubtreeClassNames. Filtering lines either way refuses moving the text, whose sibling
    // "x" is a line. The job "Single" stays movable, as it does not lie beside a line, and a
    // filtered type that does not occur beside the text changes nothing.
    const struct {
        const char* what;
        QStringList transparent, hidden;
        bool text, line, single;
    } cases[] = {
        {"nothing filtered", {}, {}, true, true, true},
        {"lines hidden", {}, {"JOB:Line"}, false, true, true},
        {"lines transparent", {"JOB:Line"}, {}, false, true, true},
        {"another type filtered", {"JOB:Rectangle"}, {}, true, true, true},
    };
    for (const auto& c : cases) {
        plugin->setProperty("hiddenNodeClassNames", c.transparent);
        plugin->setProperty("hiddenSubtreeClassNames", c.hidden);
        ASSERT_TRUE(QMetaObject::invokeMethod(plugin, "announceChange"));
        // A hidden node has no row of its own to move past others.
        EXPECT_EQ(view->isMoveWithinLevelAllowed(text), c.text) << c.what;
        EXPECT_EQ(view->isMoveWithinLevelAllowed(line), c.line) << c.what;
        EXPECT_EQ(view->isMoveWithinLevelAllowed(single), c.single) << c.what;
    }
    view->detachPlugin(plugin);

    // Replaces the filtered view, from which the plugin has just been detached, with one created
    // without a filter.
    attach(false);
    EXPECT_TRUE(view->isMoveWithinLevelAllowed(text)) << "without the filter";
}

TEST_F(NavigatorViewWidgetTest, ARemovalArrivingDuringADisconnectRunsAfterIt)
{
    attach();
    CAbstractSystemController* controller = connectController();
    CAbstractSystemController* second = addController(QStringLiteral("QOR#127.0.0.251:1"));
    select(row(view->model()->index(0, 0), "Jobs"));
    const auto currentHandle = [&] { return HNodeObject(view->getCurrentIndex().internalId()); };
    // The disconnect selects its own row, the current one lying inside it, then processes
    // events: the removal arrives there and must not move the selection while the
    // disconnect is still running.
    bool ran = false;
    HNodeObject currentRightAfterRemoval = 0;
    // Queued, so it runs only when events are processed. Nothing in the test does that before the
    // check, so the disconnect handler itself has to.
    QMetaObject::invokeMethod(
        view.get(),
        [&] {
            view->process_systemControllerRemoving(controller);
            currentRightAfterRemoval = currentHandle();
            ran = true;
        },
        Qt::QueuedConnection);
    view->process_systemControllerDisconnecting(controller);
    ASSERT_TRUE(ran);
    // The removal handler has returned by then, yet the selection is still on the disconnecting
    // controller. Its effect shows only after the disconnect handler is done, when the second
    // controller is current.
    EXPECT_EQ(currentRightAfterRemoval, HNodeObject(controller->getWholeLifeHandle()));
    EXPECT_EQ(currentHandle(), HNodeObject(second->getWholeLifeHandle()));
}

// A disconnecting controller takes the selection only from rows about to go:
// a current row inside it, or none; another controller's row stays current.
TEST_F(NavigatorViewWidgetTest, ADisconnectTakesTheSelectionOnlyFromItsOwnRowsOrNone)
{
    attach();
    CAbstractSystemController* controller = connectController();
    ASSERT_NE(addController(QStringLiteral("QOR#127.0.0.251:1")), nullptr);
    const QModelIndex controllerRow = view->model()->index(0, 0);
    const QModelIndex otherRow = view->model()->index(1, 0);
    struct Case
    {
        const char* name;
        QModelIndex current;
        QModelIndex expected;
    };
    const Case cases[] = {
        {"a row inside the controller", row(controllerRow, "Jobs"), controllerRow},
        {"the controller's own row", controllerRow, controllerRow},
        {"no row", QModelIndex(), controllerRow},
        {"another controller's row", otherRow, otherRow},
    };
    for (const Case& c : cases) {
        // clear() resets the current index as well as the selection, so the case without a row
        // really begins with none.
        view->selectionModel()->clear();
        if (c.current.isValid())
            select(c.current);
        // Only the view's handler is called and the controller stays connected, so its rows remain
        // and the same indexes serve all the cases.
        view->process_systemControllerDisconnecting(controller);
        EXPECT_EQ(handleOf(view->getCurrentIndex()), handleOf(c.expected)) << c.name;
    }
}

} // namespace

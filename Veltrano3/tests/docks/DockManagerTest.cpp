// Numbering, announcement, activation and removal of the numbered docks.
#include "FakeViews.h"

#include "TLV_Common/messages/GenericMessageHandler.h"
#include "Veltrano3/docks/DockManager.h"
#include "Veltrano3/docks/DockWidgetTitleBar.h"
#include "Veltrano3/docks/ViewManager.h"
#include "Veltrano3/shell/VeltranoMessageHandler.h"

#include <QMainWindow>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <gmock/gmock.h>

namespace {

// Gives the tests a dock manager wired to a real main window. Docks created through it become
// children of that window, so they need no clean-up in the tests.
class DockManagerTest : public ::testing::Test
{
protected:
    // The host is set before a test body runs, because createDockWidget() gives new docks this
    // window as parent.
    DockManagerTest() { manager.setDockHost(&host); }

    // Takes a dock through the two separate steps, creation by class and placement in the top
    // area. A number of -1 asks for the lowest free one. If the manager returns null, nothing is
    // added and the caller gets the null.
    CExtendedDockWidget* create(int number)
    {
        auto* dock = qobject_cast<CExtendedDockWidget*>(
            manager.createDockWidget(CTestInspectorDock::staticMetaObject, number));
        if (dock)
            manager.addDockWidget(Qt::TopDockWidgetArea, dock);
        return dock;
    }

    // Declared before the manager, so it is destroyed after it and the pointer passed to
    // setDockHost() stays valid for the manager's whole life.
    QMainWindow host;
    CDockManager manager;
};

// One row of the numbering table: a starting state, one request and the number the new dock should
// get.
struct NumberingCase
{
    const char* name;
    // Each number must be free when its turn comes, since the test asserts that the dock gets
    // exactly this one.
    QList<int> existing;  // numbers requested first, in order
    QList<int> closed;    // then closed
    // -1 leaves the choice to the manager; another value is a wish that is granted if the number
    // is free.
    int requested;
    int expected;
};

// The cases share one manager, so each has to end with all docks closed, or its numbers would
// still be taken in the next.
TEST_F(DockManagerTest, NumbersDocksByTheLowestFreeNumberUnlessAFreeOneIsAskedFor)
{
    // With docks 1, 2 and 4 open, -1 gives 3. A request for 2 also gives 3, because 2 is taken and
    // the lowest free number is used instead. A request for 7 is granted although 3, 5 and 6 are
    // free. After closing 2 out of 1 to 3, the number 2 is available again.
    const NumberingCase cases[] = {
        {"first", {}, {}, -1, 1},
        {"gap", {1, 2, 4}, {}, -1, 3},
        {"taken", {1, 2, 4}, {}, 2, 3},
        {"free high", {1, 2, 4}, {}, 7, 7},
        {"closed", {1, 2, 3}, {2}, -1, 2},
    };
    for (const NumberingCase& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        for (int number : testCase.existing)
            ASSERT_EQ(create(number)->getDockNumber(), number);
        // The next dock is created without returning to the event loop, so the number has to be
        // free as soon as removeDockWidget() returns.
        for (int number : testCase.closed)
            manager.removeDockWidget(manager.findDockWidgetByNumber(number));
        CExtendedDockWidget* dock = create(testCase.requested);
        ASSERT_NE(dock, nullptr);
        EXPECT_EQ(dock->getDockNumber(), testCase.expected);
        // The object name carries the number finally given, not the one requested: in the "taken"
        // case it ends in 3, not 2.
        EXPECT_EQ(dock->objectName(), QStringLiteral("DetailViewDock%1").arg(testCase.expected));
        EXPECT_EQ(dock->parent(), &host);

        // The spy starts after the docks exist, so it sees the closing alone. Closing several
        // docks must give one signal with the final count 0, not one signal per dock.
        QSignalSpy counts(&manager, &CDockManager::dockWidgetCountChanged);
        manager.closeAllDockWidgets();
        ASSERT_EQ(counts.count(), 1);
        EXPECT_EQ(counts.at(0).at(0).toInt(), 0);
        EXPECT_EQ(manager.getDockWidgetCount(), 0);
    }
    // The last case had 1 to 3 open; once they are closed, numbering starts at 1 again.
    EXPECT_EQ(create(-1)->getDockNumber(), 1);
}

// Mixes docks made by the manager with one merely handed to it, to show that closing treats both
// kinds alike.
TEST_F(DockManagerTest, CloseAllDeletesPlainAndExtendedDocksOnce)
{
    // QPointer turns null when its object is destroyed. The checks follow closeAllDockWidgets()
    // directly, so the docks must be deleted within that call and not by a deferred delete.
    QPointer<CExtendedDockWidget> first = create(-1);
    // Not made by createDockWidget(), so it has no dock number, yet it counts towards the three
    // docks once added.
    QPointer<QDockWidget> plain = new QDockWidget(&host);
    manager.addDockWidget(Qt::TopDockWidgetArea, plain);
    QPointer<CExtendedDockWidget> second = create(-1);
    ASSERT_EQ(manager.getDockWidgetCount(), 3);

    QSignalSpy counts(&manager, &CDockManager::dockWidgetCountChanged);
    QSignalSpy destroying(&manager, &CDockManager::dockWidgetDestroying);
    manager.closeAllDockWidgets();

    EXPECT_TRUE(first.isNull());
    EXPECT_TRUE(plain.isNull());
    EXPECT_TRUE(second.isNull());
    // The count is reported once for the whole operation, while dockWidgetDestroying comes once
    // for each of the three docks.
    ASSERT_EQ(counts.count(), 1);
    EXPECT_EQ(counts.at(0).at(0).toInt(), 0);
    EXPECT_EQ(destroying.count(), 3);
    EXPECT_TRUE(manager.getDockWidgets().isEmpty());
}

// The manager has to notice the destruction of a dock it did not delete itself.
TEST_F(DockManagerTest, APlainDockDeletedElsewhereLeavesTheList)
{
    auto* plain = new QDockWidget(&host);
    manager.addDockWidget(Qt::TopDockWidgetArea, plain);
    delete plain;
    EXPECT_EQ(manager.getDockWidgetCount(), 0);
    // With a stale entry left in the list, this call would work on the deleted dock.
    manager.closeAllDockWidgets();
}

TEST_F(DockManagerTest, AClassThatIsNoDockIsReportedAndGivesNull)
{
    QStringList seen;
    TLV_Common::TMessageParameters seenParameters;
    // Serves as the context of the connection. The message handler outlives this test, and the
    // connection ends with this object, so the lambda is not called once the locals it captures
    // are gone.
    QObject receiver;
    QObject::connect(CVeltranoMessageHandler::instance(), &TLV_Common::CGenericMessageHandler::newMessage, &receiver,
                     [&](QObject* from, QDate, QTime, TLV_Common::TMessageTime, QString identifier, QString place,
                         TLV_Common::TMessageParameters parameters) {
                         // The handler is a shared instance, so messages from other senders or
                         // with other identifiers are passed over.
                         if (from != &manager || identifier != "VT_OperationFailed")
                             return;
                         seen << identifier + " " + place;
                         seenParameters = parameters;
                     },
                     Qt::DirectConnection);
    // The class can be instantiated but is no dock, so the result is null. The direct connection
    // runs the lambda inside this call, so the message is already recorded on the next line.
    EXPECT_EQ(manager.createDockWidget(CNotADock::staticMetaObject, -1), nullptr);
    EXPECT_EQ(seen, QStringList{"VT_OperationFailed CDockManager::createDockWidget()"});
    EXPECT_EQ(seenParameters.value("OPERATION").toString(), "Create dock widget");
    EXPECT_EQ(seenParameters.value("CAUSE").toString(), "The creation of a dock widget of the type CNotADock failed");
    // The entry has to exist although its text is empty, hence one check for its presence and one
    // for its content.
    EXPECT_TRUE(seenParameters.contains("REMEDY"));
    EXPECT_EQ(seenParameters.value("REMEDY").toString(), "");
}

// Creation is announced by a signal, which would be lost while nobody is connected; the manager
// therefore keeps such docks until the first connection.
TEST_F(DockManagerTest, DocksCreatedBeforeAnyReceiverAreAnnouncedToTheFirstOneOldestFirst)
{
    QDockWidget* first = manager.createDockWidget(CTestInspectorDock::staticMetaObject, -1);
    QDockWidget* second = manager.createDockWidget(CTestInspectorDock::staticMetaObject, -1);
    QDockWidget* deleted = manager.createDockWidget(CTestInspectorDock::staticMetaObject, -1);
    // A dock that dies while waiting must drop out, or the first receiver would be handed a
    // dangling pointer.
    delete deleted;
    QList<QDockWidget*> announced;
    // The act of connecting delivers the waiting docks: the list is filled before the next line,
    // with no event loop in between.
    QObject::connect(&manager, &CDockManager::dockWidgetCreated, [&](QDockWidget* dock) { announced.append(dock); });
    EXPECT_EQ(announced, (QList<QDockWidget*>{first, second}));
    // With a receiver present, a new dock is announced during its creation. The total of 3 shows
    // that the first two are not announced again.
    QDockWidget* third = manager.createDockWidget(CTestInspectorDock::staticMetaObject, -1);
    EXPECT_EQ(announced.last(), third);
    EXPECT_EQ(announced.size(), 3);
}

// The dock class switches off docking in its constructor, and the manager has to respect that even
// when an area is requested.
TEST_F(DockManagerTest, AFloatOnlyDockGetsNoDockArea)
{
    QDockWidget* dock = manager.createDockWidget(CFloatOnlyDock::staticMetaObject, -1);
    manager.addDockWidget(Qt::TopDockWidgetArea, dock);
    EXPECT_EQ(dock->allowedAreas(), Qt::NoDockWidgetArea);
    // For comparison, a normal dock added at the top ends up allowing exactly that area.
    EXPECT_EQ(create(-1)->allowedAreas(), Qt::TopDockWidgetArea);
}

// Three kinds give four class names, so there is no one-to-one match. These kinds are also not the
// values of getDockWidgetType(): 5 is the node properties dock there, and that class does not
// appear here.
TEST_F(DockManagerTest, RestorableTypesFollowTheCustomUiKinds)
{
    manager.setRestorableDockWidgetTypes({1, 5, 9});
    EXPECT_EQ(manager.getRestorableClassNames(),
              (QStringList{"CNavigatorDockWidget", "CUiFileContainerDockWidget", "CMessageDockWidget",
                           "CInspectorDockWidget"}));
}

// Activation by a click inside a view, through both managers.
class ActivationTest : public DockManagerTest
{
protected:
    // Connects the three signals by which the dock manager keeps the view manager informed. This
    // happens before a dock exists, so creation, activation and destruction all reach the view
    // manager in order.
    ActivationTest()
    {
        QObject::connect(&manager, &CDockManager::dockWidgetCreated, &views, &CViewManager::process_dockWidgetCreated);
        QObject::connect(&manager, &CDockManager::dockWidgetDestroying, &views,
                         &CViewManager::process_dockWidgetDestroying);
        QObject::connect(&manager, &CDockManager::activeDockWidgetChanged, &views,
                         &CViewManager::process_activeDockWidgetChanged);
    }

    // The dock is created, announced and added before it gets its view. The view is a child of the
    // dock and is deleted with it.
    CExtendedDockWidget* withView(const QStringList& whiteList)
    {
        CExtendedDockWidget* dock = create(-1);
        dock->setView(new CFakeView(whiteList, dock));
        return dock;
    }

    // As a member of the derived fixture it is destroyed before the manager and the host. Qt drops
    // its connections then, so signals sent while those two are torn down no longer reach it.
    CViewManager views;
};

TEST_F(ActivationTest, AClickOnAWhiteListedChildActivatesTheDockAndDeactivatesTheOthers)
{
    CExtendedDockWidget* first = withView({"QTreeView"});
    CExtendedDockWidget* second = withView({"QTreeView"});
    host.show();
    // Starts with the first dock active, so that the click has something to deactivate. The
    // recording below is connected later and does not see this activation.
    manager.on_becameActiveDockWidget(first);
    ASSERT_TRUE(first->isActive());
    ASSERT_TRUE(first->isActiveDock());

    // Records both signals in one list, because their sequence matters: the view reports first and
    // the manager answers. Comparing the whole list also rules out repeated signals or one for
    // another dock.
    QStringList order;
    QObject::connect(second, &CDockWidgetView::becameActiveView, [&] { order << "becameActiveView"; });
    QObject::connect(&manager, &CDockManager::activeDockWidgetChanged, [&](QDockWidget* dock) {
        order << (dock == second ? "activeDockWidgetChanged" : "other");
    });
    auto* view = static_cast<CFakeView*>(second->getView());
    // The event goes to the tree view itself and not to its viewport, so the object hit is the one
    // whose class name is on the white list.
    QTest::mouseClick(view->tree, Qt::LeftButton);
    EXPECT_EQ(order, (QStringList{"becameActiveView", "activeDockWidgetChanged"}));
    EXPECT_TRUE(second->isActive());
    EXPECT_FALSE(first->isActive());
    EXPECT_FALSE(first->isActiveDock());
    // Both managers must agree: the second is told by activeDockWidgetChanged, not by the click.
    EXPECT_EQ(manager.getActiveDockWidget(), second);
    EXPECT_EQ(views.getActiveView(), second);
    // The title bar shows the state by its background, gray when active and light gray otherwise.
    EXPECT_EQ(second->getTitleBar()->palette().color(QPalette::Window), QColor(Qt::gray));
    EXPECT_EQ(first->getTitleBar()->palette().color(QPalette::Window), QColor(Qt::lightGray));
}

TEST_F(ActivationTest, OnlyWhiteListedObjectsActivateAndTheListCanChange)
{
    CExtendedDockWidget* first = withView({"QTreeView"});
    CExtendedDockWidget* second = withView({"QTreeView"});
    host.show();
    manager.on_becameActiveDockWidget(first);
    auto* view = static_cast<CFakeView*>(second->getView());

    // A line edit is not on the list yet, so the click on it passes without activating the dock.
    QTest::mouseClick(view->edit, Qt::LeftButton);
    EXPECT_FALSE(second->isActive());
    EXPECT_TRUE(second->isFiltered(view->tree));
    EXPECT_FALSE(second->isFiltered(view->edit));

    // The change must be applied to children that already exist, in both directions: the edit is
    // now watched and the tree is released.
    view->changeWhiteList({"QLineEdit"});
    EXPECT_TRUE(second->isFiltered(view->edit));
    EXPECT_FALSE(second->isFiltered(view->tree));
    // A child added after the list was read must be picked up too. Qt announces a child from
    // inside the QWidget constructor, when its class name is not yet QLineEdit; polishing
    // announces it again as a finished object.
    auto* later = new QLineEdit(view);
    later->show();
    later->ensurePolished();
    EXPECT_TRUE(second->isFiltered(later));
    QTest::mouseClick(later, Qt::LeftButton);
    EXPECT_TRUE(second->isActive());
    EXPECT_EQ(manager.getActiveDockWidget(), second);
}

// Without the white list interface there is nothing to choose by, so the view and its child
// widgets are all watched.
TEST_F(ActivationTest, AViewWithoutWhiteListIsWatchedWidgetByWidget)
{
    CExtendedDockWidget* dock = create(-1);
    auto* view = new CPlainView(dock);
    // Created before setView(), so the dock has to find it in the existing widget tree.
    auto* child = new QLineEdit(view);
    dock->setView(view);
    EXPECT_TRUE(dock->isFiltered(view));
    EXPECT_TRUE(dock->isFiltered(child));
    delete child;
    // The deleted child must leave the set of watched objects; the one left is the view itself.
    EXPECT_EQ(dock->getFilteredObjectCount(), 1);
}

} // namespace

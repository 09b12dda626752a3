// The main window on its own (no lifetime manager): its docks, dock host,
// action groups, undo and redo, and an accepted close without a question.
#include "Veltrano3/docks/DockManager.h"
#include "Veltrano3/docks/InspectorDockWidget.h"
#include "Veltrano3/docks/JobControlDockWidget.h"
#include "Veltrano3/docks/MessageDockWidget.h"
#include "Veltrano3/docks/NavigatorDockWidget.h"
#include "Veltrano3/docks/ViewManager.h"
#include "Veltrano3/mainwindow/MainWindow.h"
#include "Veltrano3/navigator/NavigatorViewWidget.h"
#include "Veltrano3/views/MessageViewWidget.h"
#include "ui_FMainWindow.h"

#include <QAction>
#include <QActionGroup>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QPointer>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

// Members are built in the order declared, so both managers exist when the window's constructor
// takes their addresses. The destructor body runs before the members go, so the window is deleted
// while the managers it points to are still alive. Keep the window last.
struct WindowParts
{
    CDockManager docks;
    CViewManager views;
    // The pointer turns null when the window is deleted by anyone else, as in the close test,
    // where the window deletes itself. The delete in the destructor then gets null and does
    // nothing, instead of freeing the window twice.
    QPointer<CMainWindow> window = new CMainWindow(nullptr, nullptr, nullptr, &docks, &views);
    WindowParts()
    {
        window->createMenuBar();
        window->createToolBars();
        window->init();
    }
    ~WindowParts() { delete window.data(); }
};

} // namespace

// Follows one window from its first layout to the loss of two docks. The null checks are ASSERTs
// because the lines after them use the pointers.
TEST(MainWindow, InitBuildsTheDockHostAndTheThreeFixedDocks)
{
    WindowParts parts;
    CMainWindow* window = parts.window;
    window->resize(1000, 700);
    window->show();
    // Showing only posts part of the layout work. Running the events here gives the docks their
    // real places before their geometry is compared further down.
    QCoreApplication::processEvents();

    EXPECT_EQ(window->objectName(), QStringLiteral("Veltrano MainWindow"));
    EXPECT_EQ(window->centralWidget()->objectName(), QStringLiteral("CentralWidget of the Veltrano MainWindow"));
    QMainWindow* host = window->getDockHost();
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(host->objectName(), QStringLiteral("DockHost of the Veltrano MainWindow"));
    EXPECT_EQ(host->parentWidget(), window->centralWidget());
    // The dock manager must hold the very host the window built, since docks it creates later are
    // placed through it.
    EXPECT_EQ(parts.docks.getDockHost(), host);
    EXPECT_FALSE(host->dockOptions() & QMainWindow::AllowTabbedDocks);
    EXPECT_FALSE(host->dockOptions() & QMainWindow::GroupedDragging);
    EXPECT_TRUE(host->dockOptions() & QMainWindow::AnimatedDocks);
    EXPECT_TRUE(host->isDockNestingEnabled());
    // The host has no central widget of its own, unlike the window, whose central widget is the
    // host's parent.
    EXPECT_EQ(host->centralWidget(), nullptr);

    CNavigatorDockWidget* navigator = window->getNavigatorDockWidget();
    ASSERT_NE(navigator, nullptr);
    EXPECT_EQ(window->dockWidgetArea(navigator), Qt::LeftDockWidgetArea);
    EXPECT_EQ(navigator->features(), QDockWidget::NoDockWidgetFeatures);
    EXPECT_EQ(navigator->allowedAreas(), Qt::LeftDockWidgetArea);
    EXPECT_EQ(navigator->minimumWidth(), 150);
    EXPECT_EQ(navigator->objectName(), QStringLiteral("NavigatorViewDock"));
    EXPECT_EQ(window->getNavigatorView(), navigator->getView());
    EXPECT_NE(qobject_cast<CNavigatorViewWidget*>(window->getNavigatorView()), nullptr);

    auto* jobControl = qobject_cast<CJobControlDockWidget*>(window->getJobControlDockWidget());
    ASSERT_NE(jobControl, nullptr);
    EXPECT_EQ(window->dockWidgetArea(jobControl), Qt::LeftDockWidgetArea);
    EXPECT_EQ(jobControl->features(), QDockWidget::DockWidgetClosable);
    // The job-control dock lies above the navigator in the same left area. QRect's bottom is top +
    // height - 1, so a dock at y 0 with height 100 ends at 99 and a navigator starting at 100
    // passes.
    EXPECT_LE(jobControl->geometry().bottom(), navigator->geometry().top());
    EXPECT_TRUE(navigator->isVisible());

    CMessageDockWidget* messages = window->getMessageDockWidget();
    ASSERT_NE(messages, nullptr);
    EXPECT_EQ(window->dockWidgetArea(messages), Qt::BottomDockWidgetArea);
    EXPECT_EQ(messages->features(), QDockWidget::NoDockWidgetFeatures);
    EXPECT_EQ(messages->minimumHeight(), 100);
    EXPECT_EQ(window->getMessageView(), messages->getView());
    EXPECT_NE(qobject_cast<CMessageViewWidget*>(window->getMessageView()), nullptr);

    // The fixed docks live in the window, never in the dock host; the view
    // manager knows them all.
    EXPECT_TRUE(host->findChildren<QDockWidget*>().isEmpty());
    // A braced list needs one element type, hence the casts from three different dock classes to
    // the common base.
    for (QDockWidget* dock : {static_cast<QDockWidget*>(navigator), static_cast<QDockWidget*>(jobControl),
                              static_cast<QDockWidget*>(messages)})
        EXPECT_TRUE(parts.views.getViews().contains(dock)) << dock->objectName().toStdString();

    // The navigator follows the numbered docks of the dock manager.
    auto* navigatorView = static_cast<CNavigatorViewWidget*>(window->getNavigatorView());
    // The inspector comes from the dock manager rather than from the window, which is what puts it
    // in the navigator's list. The comparison with a one-element list also shows that the three
    // fixed docks are not in it.
    QDockWidget* inspector = parts.docks.createDockWidget(CInspectorDockWidget::staticMetaObject, -1);
    ASSERT_NE(inspector, nullptr);
    EXPECT_EQ(navigatorView->getDockWidgets(), QList<QDockWidget*>{inspector});
    // A plain delete is enough: the navigator drops the entry without being told by the test.
    delete inspector;
    EXPECT_TRUE(navigatorView->getDockWidgets().isEmpty());

    // Closing the job-control dock forgets it; placing it again does nothing.
    delete jobControl;
    // The getter gives null rather than a dangling pointer. Placing works on an existing dock and
    // makes none, so only createJobControlDock brings one back.
    EXPECT_EQ(window->getJobControlDockWidget(), nullptr);
    window->placeJobControlDock();
    EXPECT_EQ(window->getJobControlDockWidget(), nullptr);
    window->createJobControlDock();
    EXPECT_NE(window->getJobControlDockWidget(), nullptr);
}

// Compares the groups with the form's actions by position, so both the order of the groups and the
// order of the actions inside a group are part of what is checked.
TEST(MainWindow, ActionGroupsAreExclusiveAndUndoRedoUseTheStandardKeys)
{
    WindowParts parts;
    CMainWindow* window = parts.window;
    Ui::FMainWindow* form = window->getUi();
    const QList<QActionGroup*> groups = window->getActionGroups();
    // This has to stop the test on a mismatch, because the loop below uses the same index for the
    // groups and for the expected members.
    ASSERT_EQ(groups.size(), 8);
    const QList<QList<QAction*>> members = {
        {form->action_messageShowList, form->action_messageShowDetails},
        {form->action_veViewMode2D, form->action_veViewMode3D},
        {form->action_veProjectionModeParallel, form->action_veProjectionModePerspective},
        {form->action_veInteractionModeObject, form->action_veInteractionModeEdit},
        {form->action_veTransformationModeMove, form->action_veTransformationModeRotate,
         form->action_veTransformationModeScale},
        {form->action_veShowGrid},
        {form->action_veShowLineStartPoints},
        {form->action_veShowLineDirection}};
    for (int index = 0; index < groups.size(); ++index) {
        EXPECT_TRUE(groups.at(index)->isExclusive());
        EXPECT_EQ(groups.at(index)->actions(), members.at(index));
    }
    EXPECT_TRUE(form->action_messageShowList->isChecked());
    // Checking 2D first makes the start state irrelevant: when 3D is checked next, 2D can only
    // have lost its mark through the group's exclusiveness.
    form->action_veViewMode2D->setChecked(true);
    form->action_veViewMode3D->setChecked(true);
    EXPECT_FALSE(form->action_veViewMode2D->isChecked());
    form->action_messageShowDetails->setChecked(true);
    EXPECT_FALSE(form->action_messageShowList->isChecked());

    QAction* undo = window->getUndoAction();
    QAction* redo = window->getRedoAction();
    ASSERT_TRUE(undo && redo);
    EXPECT_EQ(undo->text(), QStringLiteral("&Undo"));
    EXPECT_EQ(redo->text(), QStringLiteral("&Redo"));
    // The key lists differ between platforms, so they are compared with what Qt reports for the
    // running one and not with fixed keys.
    EXPECT_EQ(undo->shortcuts(), QKeySequence::keyBindings(QKeySequence::Undo));
    EXPECT_EQ(redo->shortcuts(), QKeySequence::keyBindings(QKeySequence::Redo));
    EXPECT_TRUE(undo->objectName().isEmpty());
    // Nothing has been done yet in a fresh window, so there is nothing to undo.
    EXPECT_FALSE(undo->isEnabled());
    EXPECT_EQ(undo->parent(), window);
}

// The window signals twice while it closes. The docks must still exist at the first signal and be
// gone at the second, and a further close event must not start the teardown again.
TEST(MainWindow, AnAcceptedCloseTearsDownOnceBetweenClosingAndDestroying)
{
    WindowParts parts;
    CMainWindow* window = parts.window;
    // These guarded pointers turn null when their objects are deleted, so the handlers below can
    // tell at each signal whether the objects still exist.
    QPointer<QDockWidget> navigator = window->getNavigatorDockWidget();
    QPointer<QDockWidget> messages = window->getMessageDockWidget();
    QPointer<QActionGroup> group = window->getActionGroups().first();
    QStringList events;
    QObject::connect(window, &CMainWindow::closing, [&](QObject* sender) {
        EXPECT_EQ(sender, window);
        events << QStringLiteral("closing") + (navigator ? QStringLiteral(" with docks") : QString());
    });
    QObject::connect(window, &CMainWindow::destroying, [&](QObject* sender) {
        EXPECT_EQ(sender, window);
        // The conditional applies to the whole or-expression: a single survivor among the
        // navigator, the messages and the group is enough to add the suffix and fail the
        // comparison below.
        events << QStringLiteral("destroying") + (navigator || messages || group ? QStringLiteral(" with docks")
                                                                                   : QString());
    });
    // Without an option set and without modified jobs no question is asked.
    EXPECT_TRUE(window->close());
    EXPECT_EQ(events, (QStringList{"closing with docks", "destroying"}));
    EXPECT_TRUE(window->isClosing());
    EXPECT_TRUE(window->getActionGroups().isEmpty());
    EXPECT_EQ(window->getNavigatorView(), nullptr);

    QCloseEvent again;
    // The event is sent directly, so it reaches the window although it is already closed. The
    // window object still exists here, because its deletion is deferred. The count stays at 2 as
    // neither signal comes a second time.
    QCoreApplication::sendEvent(window, &again);
    EXPECT_EQ(events.size(), 2);
    // The window deletes itself on close.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The deferred deletion has been delivered by hand, since no event loop runs here to do it.
    EXPECT_TRUE(parts.window.isNull());
}

// The vector editor dock around its view: the ruler layout, rulers that give
// way in 3D and follow only their own view's grid, the follow-context title
// button and the title-bar tool tip.
#include "Veltrano3/docks/DockWidgetTitleButton.h"
#include "Veltrano3/editor/VectorEditorDockWidget.h"
#include "Veltrano3/editor/VectorEditorViewWidget.h"
#include "Veltrano3/shell/UserInterfaceUtils.h"
#include "Veltrano3/shell/VeltranoLifetimeManager.h"
#include "Veltrano3/shell/VeltranoOptions.h"
#include "QorWidgets/charts/CustomPaintWidget.h"
#include "TLV_Common/options/BooleanOption.h"

#include "support/StartupScenario.h"

#include <QApplication>
#include <QGridLayout>
#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using Manager = CVeltranoLifetimeManager;

namespace {

// Counts the paint events a widget receives.
class CPaintCounter : public QObject
{
public:
    // The counter is its own event filter. Qt drops a filter object when it is destroyed, so the
    // counter may go before the widget it watches.
    explicit CPaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    int count = 0;

protected:
    // Returning false passes each event on, so the watched widget still paints as usual.
    bool eventFilter(QObject*, QEvent* event) override
    {
        count += event->type() == QEvent::Paint ? 1 : 0;
        return false;
    }
};

// Scales 21 pixels by the screen's resolution above 96 dpi and cuts off the fraction: 120 dpi
// gives 26.25 and so 26, 144 dpi gives 31.5 and so 31. At 96 or below it stays 21.
int expectedThickness()
{
    const int dpi = int(QGuiApplication::primaryScreen()->logicalDotsPerInch());
    return dpi > 96 ? int(21 * dpi / 96.0) : 21;
}

// Whether the rulers are shown with their thickness, or hidden and take no space.
void expectRulers(CVectorEditorDockWidget& dock, bool shown)
{
    // Pending events and the layout have to be worked off first, or the geometry read below could
    // still be that of the previous state.
    QApplication::processEvents();
    dock.rulerContainer()->layout()->activate();
    const int thickness = shown ? dock.rulerThickness() : 0;
    // isVisibleTo() asks about the rulers relative to their container, so the answer does not
    // depend on the dock itself being on the screen. The casts give the list one common element
    // type.
    for (QWidget* ruler : {static_cast<QWidget*>(dock.cornerSquare()), static_cast<QWidget*>(dock.horizontalRuler()),
                           static_cast<QWidget*>(dock.verticalRuler())})
        EXPECT_EQ(ruler->isVisibleTo(dock.rulerContainer()), shown) << ruler->objectName().toStdString();
    // The maximum sizes are checked as well as the visibility, because they are what limits the
    // ruler row and column. With a thickness of 21 the view starts at (21, 21), with hidden rulers
    // at (0, 0), and in both cases it reaches the container's bottom right corner.
    EXPECT_EQ(dock.horizontalRuler()->maximumHeight(), thickness);
    EXPECT_EQ(dock.verticalRuler()->maximumWidth(), thickness);
    EXPECT_EQ(dock.cornerSquare()->maximumSize(), QSize(thickness, thickness));
    EXPECT_EQ(dock.viewContainer()->geometry().topLeft(), QPoint(thickness, thickness));
    EXPECT_EQ(dock.viewContainer()->geometry().bottomRight(), dock.rulerContainer()->rect().bottomRight());
}

} // namespace

// Run by name from the TEST below, which judges it by exit code and output. It needs a start
// without options, as the first assertion checks, and so covers the rulers' behaviour when no
// option can be asked.
STARTUP_SCENARIO(VectorEditorDockLayoutAndRulers)
{
    ASSERT_EQ(Manager::getOptions(), nullptr);
    CVectorEditorDockWidget dock;
    CVectorEditorViewWidget* view = dock.viewWidget();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(dock.objectName(), QStringLiteral("VectorEditorViewDock"));
    // The same type number yields the plain title "Vector Editor" in the title scenario below.
    EXPECT_EQ(dock.getDockWidgetType(), 9);
    EXPECT_EQ(dock.features(), QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable |
                                   QDockWidget::DockWidgetFloatable);
    EXPECT_EQ(dock.getView(), view);
    EXPECT_EQ(dock.widget(), dock.rulerContainer());
    EXPECT_EQ(dock.rulerThickness(), expectedThickness());

    QWidget* container = dock.viewContainer();
    EXPECT_EQ(container->objectName(), QStringLiteral("DockWidgetViewContainer"));
    EXPECT_EQ(container->minimumSize(), QSize(200, 150));
    EXPECT_EQ(container->focusPolicy(), Qt::StrongFocus);
    EXPECT_EQ(container->sizePolicy().horizontalPolicy(), QSizePolicy::MinimumExpanding);
    EXPECT_EQ(container->sizePolicy().verticalPolicy(), QSizePolicy::MinimumExpanding);
    // Asks for an ancestor and not the direct parent, so widgets may lie between the container and
    // the view.
    EXPECT_TRUE(container->isAncestorOf(view));
    auto* grid = qobject_cast<QGridLayout*>(dock.rulerContainer()->layout());
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->spacing(), 0);
    EXPECT_EQ(grid->itemAtPosition(0, 0)->widget(), dock.cornerSquare());
    EXPECT_EQ(grid->itemAtPosition(0, 1)->widget(), dock.horizontalRuler());
    EXPECT_EQ(grid->itemAtPosition(1, 0)->widget(), dock.verticalRuler());
    EXPECT_EQ(grid->itemAtPosition(1, 1)->widget(), container);
    // With this attribute Qt does not erase the background before a paint event, so these widgets
    // have to fill their whole area themselves.
    for (QWidget* widget : {dock.rulerContainer(), static_cast<QWidget*>(dock.horizontalRuler()), container})
        EXPECT_TRUE(widget->testAttribute(Qt::WA_OpaquePaintEvent));

    dock.resize(500, 400);
    dock.show();
    // The paint counting further down relies on a window that is really on the screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dock));
    // Without an option set the rulers are there in 2D and give way in 3D.
    expectRulers(dock, true);
    view->setViewMode(ViewMode3D);
    expectRulers(dock, false);
    view->setViewMode(ViewMode2D);
    expectRulers(dock, true);

    // The rulers follow the grid of their own view only.
    CPaintCounter paints(dock.horizontalRuler());
    // A copy, so that it keeps the old steps for comparison whatever the dock does next.
    const CVectorEditorRulerState before = dock.rulerState();
    CVectorEditorViewWidget other;
    other.updateGridDimensions();
    // Makes sure the other view has a real grid step to offer; otherwise ignoring it would prove
    // little.
    ASSERT_GT(other.gridStep(), 0.0);
    // The slot is called directly with a foreign view. Neither the ruler steps nor the paint count
    // may change, even after the pending events have run.
    dock.process_gridDimensionsChanged(&other);
    QApplication::processEvents();
    EXPECT_EQ(dock.rulerState().majorStep, before.majorStep);
    EXPECT_EQ(dock.rulerState().minorStep, before.minorStep);
    EXPECT_EQ(paints.count, 0);
    // Here the slot is not called by the test: the dock has to learn of its own view's change by
    // itself. The state is up to date at once, while the repaint comes through the event loop and
    // is waited for.
    view->updateGridDimensions();
    EXPECT_EQ(dock.rulerState().majorStep, view->gridStep());
    EXPECT_EQ(dock.rulerState().minorStep, view->minorGridStep());
    EXPECT_EQ(dock.rulerState().topLeft, view->worldTopLeft());
    EXPECT_EQ(dock.rulerState().bottomRight, view->worldBottomRight());
    EXPECT_TRUE(QTest::qWaitFor([&] { return paints.count > 0; }));
}

TEST(VectorEditorDock, EmbedsTheViewBetweenRulersThatGiveWayIn3DAndFollowTheirOwnView)
{
    QTemporaryDir home;
    // The scenario gets a temporary home directory, which is removed when the test ends. Its
    // output is attached to both checks, as the failed assertions inside it show up there.
    const auto result = StartupScenario::run("VectorEditorDockLayoutAndRulers", home.path());
    ASSERT_TRUE(result.finished) << result.output.toStdString();
    EXPECT_EQ(result.exitCode, 0) << result.output.toStdString();
}

// The rulers show only when the view is in 2D and the option is on. The steps change one condition
// at a time, including the option being switched on while in 3D, which has to wait for the return
// to 2D.
STARTUP_SCENARIO(VectorEditorDockRulerOption)
{
    // Has to come before getOptions() is used: without this step the layout scenario above finds
    // no options at all.
    Manager::instance()->initPrepare();
    TLV_Common::CBooleanOption* showRulers = Manager::getOptions()->getVectorEditorCommonShowRulers();
    // Set before the dock is built, so that its first layout already starts from a known value.
    showRulers->setValue(true);
    CVectorEditorDockWidget dock;
    dock.resize(500, 400);
    dock.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dock));
    expectRulers(dock, true);
    showRulers->setValue(false);
    expectRulers(dock, false);
    // Back from 3D only with the option on.
    dock.viewWidget()->setViewMode(ViewMode3D);
    dock.viewWidget()->setViewMode(ViewMode2D);
    expectRulers(dock, false);
    dock.viewWidget()->setViewMode(ViewMode3D);
    showRulers->setValue(true);
    expectRulers(dock, false);
    dock.viewWidget()->setViewMode(ViewMode2D);
    expectRulers(dock, true);
}

TEST(VectorEditorDock, TheShowRulersOptionHidesAndShowsTheRulersIn2D)
{
    QTemporaryDir home;
    const auto result = StartupScenario::run("VectorEditorDockRulerOption", home.path());
    ASSERT_TRUE(result.finished) << result.output.toStdString();
    EXPECT_EQ(result.exitCode, 0) << result.output.toStdString();
}

// Checks the button and the view in both directions, since either side can change the follow and
// lock state, and then the composed tool tip.
STARTUP_SCENARIO(VectorEditorDockTitle)
{
    CVectorEditorDockWidget dock;
    CVectorEditorViewWidget* view = dock.viewWidget();
    CDockWidgetTitleButton* follow = dock.followNodeContextButton();
    ASSERT_NE(follow, nullptr);
    EXPECT_TRUE(follow->isCheckable());
    EXPECT_NE(follow, dock.getLockButton());

    // The tip names what the next press will do, not the present state: unchecked offers the node
    // context, checked the job context. The blank before the line break is part of the compared
    // text.
    const QString nodeTip = QStringLiteral("Press to let the view \nfollow the node context.");
    const QString jobTip = QStringLiteral("Press to let the view \nfollow the job context.");
    EXPECT_TRUE(follow->isEnabled());
    EXPECT_FALSE(follow->isChecked());
    EXPECT_EQ(follow->toolTip(), nodeTip);
    // The button toggles the view's flag; the view's flag checks the button.
    follow->click();
    EXPECT_TRUE(view->isFollowingNodeContext());
    EXPECT_TRUE(follow->isChecked());
    EXPECT_EQ(follow->toolTip(), jobTip);
    // Changed on the view this time; the button has to follow without a click.
    view->setFollowNodeContext(false);
    EXPECT_FALSE(follow->isChecked());
    EXPECT_EQ(follow->toolTip(), nodeTip);

    // Locked: disabled and without a tool tip, whichever way the lock comes.
    view->setViewLocked(true);
    EXPECT_FALSE(follow->isEnabled());
    EXPECT_EQ(follow->toolTip(), QString());
    // A lock set on the view also has to show on the lock button, and the click below takes the
    // opposite way, from the button to the view.
    EXPECT_TRUE(dock.getLockButton()->isChecked());
    view->setViewLocked(false);
    EXPECT_TRUE(follow->isEnabled());
    EXPECT_EQ(follow->toolTip(), nodeTip);
    dock.getLockButton()->click();
    EXPECT_TRUE(view->isViewLocked());
    EXPECT_FALSE(follow->isEnabled());
    EXPECT_EQ(follow->toolTip(), QString());

    const QString plain = CUserInterfaceUtils::getPlainViewTitle(9);
    EXPECT_EQ(plain, QStringLiteral("Vector Editor"));
    const QString tip = dock.getTitleBarToolTip();
    EXPECT_TRUE(tip.startsWith(QStringLiteral("<B><U> Vector Editor View </U></B><BR><BR>"))) << tip.toStdString();
    // The expected text is put together from the same helpers, with null standing for no viewed
    // node, so this checks the order of the parts and the breaks between them. The heading is
    // spelled out and checked on its own above.
    EXPECT_EQ(tip, QStringLiteral("<B><U> Vector Editor View </U></B><BR><BR>") +
                       CUserInterfaceUtils::getViewedNodeToolTip(nullptr) + QStringLiteral("<BR>") +
                       CUserInterfaceUtils::getLockedNodeViewToolTip(view, nullptr));
}

TEST(VectorEditorDock, FollowButtonTogglesFollowingAndIsDisabledWithoutToolTipWhileLocked)
{
    QTemporaryDir home;
    const auto result = StartupScenario::run("VectorEditorDockTitle", home.path());
    ASSERT_TRUE(result.finished) << result.output.toStdString();
    EXPECT_EQ(result.exitCode, 0) << result.output.toStdString();
}

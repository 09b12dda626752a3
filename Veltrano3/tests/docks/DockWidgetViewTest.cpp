// The dock's title bar, lock button, floating title, interfaces and screen
// placement.
#include "FakeViews.h"

#include "Veltrano3/docks/DockWidgetTitleBar.h"
#include "Veltrano3/docks/DockWidgetTitleButton.h"

#include <QHelpEvent>
#include <QImage>
#include <QLabel>
#include <QMainWindow>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

#include <gmock/gmock.h>

namespace {

// Looks through the whole widget tree below the dock and gives null if no widget has the name,
// which some tests use to show that a part is absent.
QWidget* child(QWidget* dock, const char* name)
{
    return dock->findChild<QWidget*>(QLatin1String(name));
}

// qobject_cast to an interface goes through qt_metacast() with the identifier, while the bare name
// is a second accepted spelling. Each interface has to answer to both.
TEST(DockWidgetViewTest, AnswersItsInterfacesByIdentifierAndByBareName)
{
    CTestInspectorDock dock;
    for (const char* name : {"telvor.widgets.IDockWidgetType/1.0", "IDockWidgetType",
                             "telvor.widgets.IDockWidgetTitle/1.0", "IDockWidgetTitle",
                             "telvor.widgets.IUiTranslation/1.0", "IUiTranslation",
                             "telvor.widgets.IDockWidgetExtensions/2.0", "IDockWidgetExtensions"}) {
        SCOPED_TRACE(name);
        EXPECT_NE(dock.qt_metacast(name), nullptr);
    }
    // qt_metacast() returns a void pointer, so the compiler cannot adjust it. With several base
    // classes the interface part may lie at another address than the dock, and a wrong address
    // would only show when a method is called through it.
    EXPECT_EQ(dock.qt_metacast("IDockWidgetType"), static_cast<IDockWidgetType*>(&dock));
}

TEST(DockWidgetViewTest, TitleBarNamesItsPartsAndFollowsTheFeatures)
{
    CTestInspectorDock dock;
    // The features change after the title bar was built, so the buttons have to follow later
    // changes and not just the initial state.
    dock.setFeatures(QDockWidget::DockWidgetClosable);
    for (const char* name : {"dockwidgettitlebar_widgeticon", "dockwidgettitlebar_widgettitle",
                             "dockwidgettitlebar_floatbutton", "dockwidgettitlebar_closebutton"})
        EXPECT_NE(child(&dock, name), nullptr) << name;
    EXPECT_FALSE(child(&dock, "dockwidgettitlebar_floatbutton")->isEnabled());
    EXPECT_TRUE(child(&dock, "dockwidgettitlebar_closebutton")->isEnabled());
    dock.setFeatures(QDockWidget::DockWidgetFloatable);
    EXPECT_TRUE(child(&dock, "dockwidgettitlebar_floatbutton")->isEnabled());
    EXPECT_FALSE(child(&dock, "dockwidgettitlebar_closebutton")->isEnabled());

    CDockWidgetTitleBar* bar = dock.getTitleBar();
    // Custom buttons are numbered from 0 in order of creation, but placed the other way round:
    // from left to right the layout holds title, button 1, button 0, float button.
    CDockWidgetTitleButton* first = bar->addCustomButton();
    CDockWidgetTitleButton* second = bar->addCustomButton();
    EXPECT_EQ(first->objectName(), "dockwidgettitlebar_custombutton0");
    EXPECT_EQ(second->objectName(), "dockwidgettitlebar_custombutton1");
    // The newest stands leftmost: right after the icon-and-title part.
    EXPECT_LT(bar->layout()->indexOf(second), bar->layout()->indexOf(first));
    EXPECT_LT(bar->layout()->indexOf(first), bar->layout()->indexOf(child(&dock, "dockwidgettitlebar_floatbutton")));
}

TEST(DockWidgetViewTest, ToolTipRequestsAreSentOnlyWhileSomethingListens)
{
    CTestInspectorDock dock;
    CDockWidgetTitleBar* bar = dock.getTitleBar();
    // Sent while nothing is connected to the signal. Either outcome of the event is accepted here,
    // handled or ignored.
    QHelpEvent unheard(QEvent::ToolTip, QPoint(3, 4), QPoint(30, 40));
    EXPECT_TRUE(QCoreApplication::sendEvent(bar, &unheard) || !unheard.isAccepted());
    // Creating the spy connects it to the signal, and this alone turns the requests on.
    QSignalSpy requests(bar, &CDockWidgetTitleBar::requestToolTipAtPosition);
    QHelpEvent heard(QEvent::ToolTip, QPoint(3, 4), QPoint(30, 40));
    QCoreApplication::sendEvent(bar, &heard);
    ASSERT_EQ(requests.count(), 1);
    // The first argument is the position within the title bar, the second the one on the screen,
    // in the order of the QHelpEvent constructor.
    EXPECT_EQ(requests.at(0).at(0).toPoint(), QPoint(3, 4));
    EXPECT_EQ(requests.at(0).at(1).toPoint(), QPoint(30, 40));
}

TEST(DockWidgetViewTest, CaptionFollowsTheDockAtTheNextPaint)
{
    QMainWindow host;
    auto* dock = new CTestInspectorDock(&host);
    host.addDockWidget(Qt::TopDockWidgetArea, dock);
    // Changing the number does not have to update the label at once; the test looks at it after a
    // paint.
    dock->setDockNumber(3);
    host.show();
    // grab() renders the title bar immediately, which forces the paint that refreshes the caption
    // without running the event loop.
    dock->getTitleBar()->grab();
    auto* title = static_cast<QLabel*>(child(dock, "dockwidgettitlebar_widgettitle"));
    EXPECT_EQ(title->text(), "Inspector - [3]");
    // The same paint updates the window title, which is what a floating dock displays.
    EXPECT_EQ(dock->windowTitle(), "Inspector - [3]");
}

// Whether a button appears depends on the view implementing ILockView: CPlainView does not,
// CFakeView does.
TEST(DockWidgetViewTest, OnlyALockableViewGetsALockButtonThatFollowsTheView)
{
    CTestInspectorDock plainDock;
    plainDock.setView(new CPlainView(&plainDock));
    EXPECT_EQ(plainDock.getLockButton(), nullptr);
    EXPECT_EQ(child(&plainDock, "dockwidgettitlebar_custombutton0"), nullptr);

    CTestInspectorDock dock;
    auto* view = new CFakeView({}, &dock);
    dock.setView(view);
    CDockWidgetTitleButton* lock = dock.getLockButton();
    ASSERT_NE(lock, nullptr);
    // The lock button is an ordinary custom button and, as the first one added, takes index 0.
    EXPECT_EQ(lock->objectName(), "dockwidgettitlebar_custombutton0");
    EXPECT_EQ(lock->toolTip(), "Press to lock view");
    EXPECT_FALSE(lock->isChecked());
    // The button shows the docking icon set's padlock, drawn like its neighbours.
    const QImage padlock(QStringLiteral(":/Resources/Icons/Docking/Lock.png"));
    // A missing resource yields a null image without an error, so this has to be checked before
    // sizes and pixels are compared.
    ASSERT_FALSE(padlock.isNull());
    EXPECT_EQ(padlock.size(), QImage(QStringLiteral(":/Resources/Icons/Docking/JobBlack.png")).size());
    // An alpha of 255 means that the centre pixel is fully opaque, so the icon is not an empty
    // transparent picture.
    EXPECT_EQ(qAlpha(padlock.pixel(padlock.width() / 2, padlock.height() / 2)), 255);
    EXPECT_FALSE(lock->icon().pixmap(16, 16).isNull());

    // One click must lead to exactly one setViewLocked() call. The fake sends no signal from its
    // setter, so the checked state and the new tool tip come from handling the click.
    lock->click();
    EXPECT_EQ(view->lockCalls, 1);
    EXPECT_TRUE(view->locked);
    EXPECT_TRUE(lock->isChecked());
    EXPECT_EQ(lock->toolTip(), "Press to unlock view");

    // Emitted by hand while the view's own flag is still true. The button therefore follows the
    // value carried by the signal.
    emit view->viewLockStateChanged(false);
    EXPECT_FALSE(lock->isChecked());
    EXPECT_EQ(lock->toolTip(), "Press to lock view");
}

// A floating dock gives up its own title bar so that the window system draws one. The custom bar
// is kept and put back when the dock is docked again.
TEST(DockWidgetViewTest, FloatingShowsTheWindowSystemTitle)
{
    QMainWindow host;
    auto* dock = new CTestInspectorDock(&host);
    host.addDockWidget(Qt::TopDockWidgetArea, dock);
    host.show();
    EXPECT_EQ(dock->titleBarWidget(), dock->getTitleBar());
    dock->setFloating(true);
    EXPECT_EQ(dock->titleBarWidget(), nullptr);
    dock->applyDefaultFloatingSize();
    EXPECT_EQ(dock->size(), QSize(400, 300));
    dock->setFloating(false);
    EXPECT_EQ(dock->titleBarWidget(), dock->getTitleBar());
    const QSize docked = dock->size();
    // The default size is meant for floating docks; while docked, the call must leave the size
    // chosen by the main window's layout alone.
    dock->applyDefaultFloatingSize();
    EXPECT_EQ(dock->size(), docked);
}

// Input and result of one placement: the dock's rectangle, the usable areas of the primary and the
// active screen, and whether to centre first.
struct PlacementCase
{
    const char* name;
    QRect dock;
    QRect primary;
    QRect active;
    // When set, the dock is first centred on the primary area and then moved onto the active one.
    bool centre;
    QPoint expected;
};

TEST(DockWidgetViewTest, PlacesAFloatingDockOnTheActiveScreen)
{
    const QRect primary(0, 0, 1920, 1040);
    const QRect right(1920, 0, 1280, 1000);
    // QRect::right() is left + width - 1, so 1919 here, and the limit 1919 - 39 = 1880 keeps 40
    // pixel columns visible; the bottom edge works alike. Centring 400 x 300 on the centre (959,
    // 519) takes off half of size minus one, 199 and 149, giving (760, 370); x is then raised to
    // 1920, the left edge of the active screen. For 401 x 301 it takes off 200 and 150, giving
    // (759, 369).
    const PlacementCase cases[] = {
        {"inside", QRect(100, 100, 400, 300), primary, primary, false, QPoint(100, 100)},
        {"beyond right edge", QRect(2500, 100, 400, 300), primary, primary, false, QPoint(1919 - 39, 100)},
        {"beyond bottom", QRect(100, 5000, 400, 300), primary, primary, false, QPoint(100, 1039 - 39)},
        {"left of active screen", QRect(100, 100, 400, 300), primary, right, false, QPoint(1920, 100)},
        {"centred on primary", QRect(-1, -1, 401, 301), primary, primary, true, QPoint(759, 369)},
        {"centred, then onto the active screen", QRect(-1, -1, 400, 300), primary, right, true, QPoint(1920, 370)},
        {"above the top", QRect(3000, -50, 400, 300), primary, right, false, QPoint(3000, 0)},
    };
    for (const PlacementCase& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        // The calculation is a static function of plain rectangles, so two-screen layouts can be
        // tested on a machine with one screen.
        EXPECT_EQ(CExtendedDockWidget::activeScreenPosition(testCase.dock, testCase.primary, testCase.active,
                                                            testCase.centre),
                  testCase.expected);
    }
}

// Checks the same limit with a real window: moved 500 pixels past the right edge, it returns to
// where 40 pixels remain on the screen.
TEST(DockWidgetViewTest, MovesAFloatingDockBackOntoTheScreen)
{
    CTestInspectorDock dock;
    dock.setFloating(true);
    dock.show();
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    dock.move(area.right() + 500, area.top() + 10);
    dock.moveToActiveScreen();
    EXPECT_EQ(dock.x(), area.right() - 39);
}

} // namespace

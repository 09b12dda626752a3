// The controller root node page as the node properties view shows it: at
// the widths a dock has, its buttons and the titles of its tabs show their
// whole texts.
#include "MaintenanceRig.h"

#include "Veltrano3/maintenance/ControllerRootNodeWidget.h"
#include "Veltrano3/views/NodePropertiesViewWidget.h"

#include <QApplication>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <gmock/gmock.h>

namespace {

class RootNodeTexts : public MaintenanceRig
{
protected:
    bool needsServer() const override { return false; }
};

// The part of the widget that the scroll area's viewport shows, in the widget's coordinates.
QRect shownPart(QWidget* widget, QScrollArea& area)
{
    const QRect viewport(widget->mapFrom(area.viewport(), QPoint(0, 0)), area.viewport()->size());
    return widget->rect().intersected(viewport);
}

// The button's text is shown whole: its width fits the button's contents
// rectangle, and the button lies inside what the viewport shows.
::testing::AssertionResult shownWhole(QPushButton* button, QScrollArea& area)
{
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    const QRect contents = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
    const int needed = button->fontMetrics().horizontalAdvance(button->text());
    if (needed > contents.width())
        return ::testing::AssertionFailure() << button->objectName().toStdString() << " needs " << needed
                                             << " pixels, its contents rectangle has " << contents.width();
    if (shownPart(button, area) != button->rect())
        return ::testing::AssertionFailure() << button->objectName().toStdString() << " is cut by the viewport";
    return ::testing::AssertionSuccess();
}

// Each tab title is whole: not elided, its tab wide enough for it; when
// `allInSight`, every tab is inside the visible tab bar with no scroll arrow.
::testing::AssertionResult titlesWhole(QTabWidget* tabs, QScrollArea& area, bool allInSight)
{
    QTabBar* bar = tabs->tabBar();
    if (bar->elideMode() != Qt::ElideNone)
        return ::testing::AssertionFailure() << tabs->objectName().toStdString() << " elides its titles";
    for (int index = 0; index < bar->count(); ++index) {
        const int needed = bar->fontMetrics().horizontalAdvance(bar->tabText(index));
        if (bar->tabRect(index).width() < needed)
            return ::testing::AssertionFailure() << '"' << bar->tabText(index).toStdString() << "\" needs "
                                                 << needed << " pixels, its tab has " << bar->tabRect(index).width();
        if (!allInSight)
            continue;
        if (!shownPart(bar, area).contains(bar->tabRect(index)))
            return ::testing::AssertionFailure()
                   << '"' << bar->tabText(index).toStdString() << "\" is not in sight at a width of "
                   << area.width();
    }
    if (allInSight)
        for (QToolButton* arrow : bar->findChildren<QToolButton*>())
            if (arrow->isVisible())
                return ::testing::AssertionFailure() << tabs->objectName().toStdString() << " scrolls its tabs";
    return ::testing::AssertionSuccess();
}

// A change of size goes up the widgets one posted layout request at a time.
void settle()
{
    for (int round = 0; round < 10; ++round) {
        QApplication::processEvents();
        QTest::qWait(5);
    }
}

} // namespace

// The node properties view about as narrow as the dock of the first start's
// window, about as wide as half a large one, and wider: both connection
// buttons always read whole inside the view and tab titles are never elided.
// Every page fits the view without scrolling sideways, but for the network
// settings, whose tabs are at least 500 pixels wide in the form; where the
// view is wide enough, every main tab is in sight.
TEST_F(RootNodeTexts, ButtonsAndTabTitlesAreWholeInTheNodePropertiesView)
{
    const struct
    {
        int width;
        QStringList scrolling;  // the main tabs' pages that may scroll sideways, by object name
        bool allTabsInSight;
    } views[] = {
        {360, {"tab_settings"}, false},
        {560, {"tab_settings"}, false},
        {1000, {}, true},
    };
    for (const auto& shown : views) {
        SCOPED_TRACE(shown.width);
        CNodePropertiesViewWidget view;
        view.resize(shown.width, 700);
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
        settle();
        auto* area = view.findChild<QScrollArea*>(QStringLiteral("NodePropertiesScrollArea"));
        auto* widget = view.findChild<CControllerRootNodeWidget*>();
        ASSERT_NE(area, nullptr);
        ASSERT_NE(widget, nullptr);
        ASSERT_TRUE(widget->isVisible()) << "the view opens on the controller page";
        auto* tabs = widget->findChild<QTabWidget*>(QStringLiteral("tw_mainTabWidget"));
        ASSERT_NE(tabs, nullptr);
        for (int page = 0; page < tabs->count(); ++page) {
            tabs->setCurrentIndex(page);
            settle();
            const std::string title = tabs->tabText(page).toStdString();
            for (const char* name : {"btn_connectCs", "btn_disconnectCs"}) {
                auto* button = widget->findChild<QPushButton*>(QLatin1String(name));
                ASSERT_NE(button, nullptr) << name;
                EXPECT_TRUE(shownWhole(button, *area)) << title;
            }
            if (!shown.scrolling.contains(tabs->widget(page)->objectName())) {
                EXPECT_LE(widget->width(), area->viewport()->width()) << title << ": the page is wider than the view";
                EXPECT_FALSE(area->horizontalScrollBar()->isVisible()) << title;
            }
            EXPECT_TRUE(titlesWhole(tabs, *area, shown.allTabsInSight)) << title;
            for (QTabWidget* inner : tabs->widget(page)->findChildren<QTabWidget*>())
                EXPECT_TRUE(titlesWhole(inner, *area, false)) << title;
        }
    }
}

// Layout and view-opening actions of the lifetime manager on the real main
// window and its dock host.
#include "support/StartupScenario.h"

#include "Veltrano3/docks/DockManager.h"
#include "Veltrano3/docks/ExtendedDockWidget.h"
#include "Veltrano3/docks/InspectorDockWidget.h"
#include "Veltrano3/help/HelpDockWidget.h"
#include "Veltrano3/mainwindow/MainWindow.h"
#include "Veltrano3/shell/VeltranoLifetimeManager.h"

#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using Manager = CVeltranoLifetimeManager;

namespace {

int dockNumber(QDockWidget* dock)
{
    auto* extended = qobject_cast<CExtendedDockWidget*>(dock);
    return extended ? extended->getDockNumber() : -1;
}

} // namespace

STARTUP_SCENARIO(LayoutActions)
{
    Manager* manager = Manager::instance();
    manager->initPrepare();
    CMainWindow* window = manager->getMainWindow();
    CDockManager* docks = Manager::getDockManager();
    ASSERT_NE(window, nullptr);
    ASSERT_NE(docks, nullptr);
    window->resize(1400, 900);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));

    // Reset: the default classes side by side at half the host's width each.
    manager->on_action_layoutReset_triggered();
    QList<QDockWidget*> opened = docks->getDockWidgets();
    ASSERT_EQ(opened.size(), 2);
    EXPECT_STREQ(opened.at(0)->metaObject()->className(), "CNodePropertiesDockWidget");
    EXPECT_STREQ(opened.at(1)->metaObject()->className(), "CVectorEditorDockWidget");
    QTest::qWait(50);
    EXPECT_NEAR(opened.at(0)->width(), opened.at(1)->width(), 8);
    EXPECT_GT(opened.at(0)->width() + opened.at(1)->width(), window->getDockHost()->width() - 20);

    // Split acts on the active dock; both halves come out alike.
    docks->closeAllDockWidgets();
    QDockWidget* first = docks->createDockWidget(CInspectorDockWidget::staticMetaObject, -1);
    docks->addDockWidget(Qt::TopDockWidgetArea, first);
    qobject_cast<CExtendedDockWidget*>(first)->setActiveDock(true);
    ASSERT_EQ(docks->getActiveDockWidget(), first);
    QTest::qWait(50);
    manager->on_action_layoutSplitHorz_triggered();
    ASSERT_EQ(docks->getDockWidgetCount(), 2);
    QDockWidget* second = docks->findDockWidgetByNumber(2);
    ASSERT_NE(second, nullptr);
    EXPECT_STREQ(second->metaObject()->className(), "CInspectorDockWidget");
    QTest::qWait(50);
    EXPECT_NEAR(first->width(), second->width(), 8);
    manager->on_action_layoutSplitVert_triggered();
    EXPECT_EQ(docks->getDockWidgetCount(), 3);

    // Remove takes the active dock and frees its number.
    qobject_cast<CExtendedDockWidget*>(second)->setActiveDock(true);
    manager->on_action_layoutRemoveView_triggered();
    EXPECT_EQ(docks->findDockWidgetByNumber(2), nullptr);
    EXPECT_EQ(docks->getDockWidgetCount(), 2);
    manager->on_action_viewInspector_triggered();
    QDockWidget* inspector = docks->findDockWidgetByNumber(2);
    ASSERT_NE(inspector, nullptr);
    EXPECT_TRUE(inspector->isFloating());

    // Without an active dock split and remove do nothing.
    docks->closeAllDockWidgets();
    manager->on_action_layoutSplitHorz_triggered();
    manager->on_action_layoutRemoveView_triggered();
    EXPECT_EQ(docks->getDockWidgetCount(), 0);

    // The help dock floats (its size is bounded below by the help view's own
    // minimum, which exceeds the default floating size offscreen).
    manager->on_action_helpManual_triggered();
    ASSERT_EQ(docks->getDockWidgetCount(), 1);
    QDockWidget* help = docks->getDockWidgets().first();
    EXPECT_NE(qobject_cast<CHelpDockWidget*>(help), nullptr);
    EXPECT_TRUE(help->isFloating());
    EXPECT_EQ(dockNumber(help), 1);

    // A hidden job-control dock is only shown again.
    QWidget* jobControl = window->getJobControlDockWidget();
    if (jobControl) {
        jobControl->hide();
        manager->on_action_viewJobControl_triggered();
        EXPECT_EQ(window->getJobControlDockWidget(), jobControl);
        EXPECT_TRUE(jobControl->isVisible());
    }

    Manager::instance()->process_mainWindowDestroying(window);
}

TEST(LayoutActions, ResetSplitRemoveAndOpenDocks)
{
    QTemporaryDir home;
    const auto result = StartupScenario::run("LayoutActions", home.path());
    EXPECT_EQ(result.exitCode, 0) << result.output.toStdString();
}

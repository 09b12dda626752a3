// The lifetime manager creates and wires the dock and view managers and
// answers about open views; each start-up runs in a child process.
#include "FakeViews.h"
#include "support/PluginHome.h"
#include "support/StartupScenario.h"

#include "TLV_Common/options/IntegerOption.h"
#include "Veltrano3/docks/DockManager.h"
#include "Veltrano3/docks/DockWidgetTitleBar.h"
#include "Veltrano3/docks/ViewManager.h"
#include "Veltrano3/mainwindow/MainWindow.h"
#include "Veltrano3/shell/VeltranoLifetimeManager.h"
#include "Veltrano3/shell/VeltranoOptions.h"

#include <QLabel>
#include <QMainWindow>

#include <gmock/gmock.h>

namespace {

using Manager = CVeltranoLifetimeManager;

// Runs in a child process because it starts up the application's single lifetime manager, whose
// state would otherwise carry over into other tests.
STARTUP_SCENARIO(DockAndViewManagers)
{
    Manager* manager = Manager::instance();
    // Creates the dock and view managers, so it has to run before they are asked for.
    manager->initPrepare();
    CDockManager* docks = Manager::getDockManager();
    ASSERT_NE(docks, nullptr);
    ASSERT_NE(Manager::getViewManager(), nullptr);
    // The custom-UI test plug-in allows every kind but job control.
    EXPECT_EQ(docks->getRestorableClassNames(),
              (QStringList{"CNavigatorDockWidget", "CUiFileContainerDockWidget", "CMessageDockWidget",
                           "CVectorEditorDockWidget", "CNodePropertiesDockWidget", "CInspectorDockWidget",
                           "CUiFileContainerDockWidget"}));

    // The main window's fixed docks are views too.
    const int fixedViews = manager->getViews().size();
    auto* host = new QMainWindow;
    // The test docks go into a window of their own, which can be deleted separately from the main
    // window.
    docks->setDockHost(host);
    QList<QWidget*> views;
    for (int i = 0; i < 2; ++i) {
        // -1 gives these two docks the numbers 1 and 2, on which the lookup by number below
        // relies.
        auto* dock = qobject_cast<CExtendedDockWidget*>(docks->createDockWidget(CTestInspectorDock::staticMetaObject, -1));
        ASSERT_NE(dock, nullptr);
        auto* view = new CFakeView({}, dock);
        dock->setView(view);
        docks->addDockWidget(Qt::TopDockWidgetArea, dock);
        views << view;
    }
    // Asks for 9 explicitly, so that the numbers from 3 to 8 stay unused and the lookup of 5 has
    // to give null.
    auto* plain = qobject_cast<CExtendedDockWidget*>(docks->createDockWidget(CTestInspectorDock::staticMetaObject, 9));
    plain->setView(new CPlainView(plain));
    docks->addDockWidget(Qt::TopDockWidgetArea, plain);

    // The type is matched by class name: the plain view is left out, and the views come in order
    // of creation.
    EXPECT_EQ(manager->getViewsOfType("CFakeView"), views);
    // Counted relative to the number taken before the test docks were added, since the fixed docks
    // contribute views as well.
    EXPECT_EQ(manager->getViews().size(), fixedViews + 3);
    EXPECT_EQ(manager->getViewByDockNumber(2), views.at(1));
    EXPECT_EQ(manager->getViewByDockNumber(5), nullptr);

    // The caption follows the display mode at the next paint (no content:
    // the separator before it goes).
    host->show();
    plain->getTitleBar()->grab();
    auto* title = plain->findChild<QLabel*>(QStringLiteral("dockwidgettitlebar_widgettitle"));
    EXPECT_EQ(title->text(), "Inspector - [9]");
    // Mode 1 puts the number in front. Changing the option is enough: the next paint picks it up,
    // and with no content the caption ends in a single blank.
    Manager::getOptions()->getGUIWidgetCaptionDisplayMode()->setValue(1);
    plain->getTitleBar()->grab();
    EXPECT_EQ(title->text(), "[9] - Inspector ");
    EXPECT_EQ(plain->windowTitle(), "[9] - Inspector ");

    // Removes the three test docks together with their views; the main window's fixed docks are
    // not affected.
    docks->closeAllDockWidgets();
    EXPECT_EQ(manager->getViews().size(), fixedViews);
    delete host;
    // Called directly in place of a real window shutdown. Afterwards the static accessor must
    // return null and not a deleted manager.
    manager->process_mainWindowDestroying(manager->getMainWindow());
    EXPECT_EQ(Manager::getDockManager(), nullptr);
}

// Starts the scenario above by its name, so the string passed to run() must match the name given
// to STARTUP_SCENARIO.
TEST(LifetimeManagerViews, CreatesWiresAndAnswersFromTheDockAndViewManagers)
{
    PluginHome home;
    const QString folder = home.addFolder();
    // The plug-in has to be in place before the child process starts, as it determines the
    // restorable dock types the scenario expects.
    ASSERT_TRUE(PluginHome::copy(PluginHome::fixture("CustomUiPlugin"), folder));
    const auto result = home.run("DockAndViewManagers");
    // The exit code means something only if the process came to its end, so this is asserted
    // first. The child's output is attached to show which check failed there.
    ASSERT_TRUE(result.finished);
    EXPECT_EQ(result.exitCode, 0) << result.output.toStdString();
}

} // namespace

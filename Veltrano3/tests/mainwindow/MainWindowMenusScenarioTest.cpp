// The parts of the menus that depend on the running program: the
// most-recently-used section, the plug-in menus, and switched-off toasts.
#include "support/PluginHome.h"
#include "support/StartupScenario.h"

#include "Veltrano3/mainwindow/MainWindow.h"
#include "Veltrano3/mainwindow/Toast.h"
#include "Veltrano3/shell/VeltranoLifetimeManager.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include <gtest/gtest.h>

using Manager = CVeltranoLifetimeManager;
using StartupScenario::expectSucceeded;

namespace {

// Returns the names in menu bar order, so a caller can check position as well as presence. Each
// action in the bar must carry a menu, because its name is read without a null check.
QStringList menuNames(CMainWindow* window)
{
    QStringList names;
    for (QAction* action : window->menuBar()->actions())
        names << action->menu()->objectName();
    return names;
}

} // namespace

STARTUP_SCENARIO(MenusWithRecentFilesAndPlugin)
{
    Manager* manager = Manager::instance();
    manager->initPrepare();
    CMainWindow* window = manager->getMainWindow();
    ASSERT_TRUE(window);
    const QList<QAction*>& recent = manager->getMostRecentlyUsedActions();
    // The sizes are asserted before the fixed indexes below are used, since at() must not be
    // called out of range. Eleven entries cover indexes 0 to 10.
    ASSERT_GE(recent.size(), 4);
    const QList<QAction*> file = window->findChild<QMenu*>(QStringLiteral("menu_File"))->actions();
    ASSERT_GE(file.size(), 11);
    // Expected order: "Save as" at 3, a separator at 4, the disabled header at 5, four files at 6
    // to 9 and a closing separator at 10.
    EXPECT_EQ(file.at(3)->objectName(), QStringLiteral("action_fileSaveAs"));
    EXPECT_TRUE(file.at(4)->isSeparator());
    EXPECT_EQ(file.at(5)->objectName(), QStringLiteral("action_fileMostRecentlyUsedHeader"));
    EXPECT_EQ(file.at(5)->text(), QStringLiteral("Most recently used files:"));
    EXPECT_FALSE(file.at(5)->isEnabled());
    // This compares pointers: the menu must hold the manager's own action objects in the same
    // order, not copies with equal texts.
    EXPECT_EQ(file.mid(6, 4), recent.mid(0, 4));
    EXPECT_TRUE(file.at(10)->isSeparator());

    // The whole list is compared, so the plug-in menu must sit exactly between Messages and
    // Manuals.
    EXPECT_EQ(menuNames(window), QString::fromLatin1("menu_File menu_Edit menu_View menu_Controller menu_Messages "
                                                     "menu_Plugins menu_Manuals menu_About")
                                     .split(QLatin1Char(' ')));
    QMenu* plugins = window->findChild<QMenu*>(QStringLiteral("menu_Plugins"));
    // One plug-in was copied into the home, hence one entry, which is itself a submenu titled with
    // the plug-in's name.
    ASSERT_EQ(plugins->actions().size(), 1);
    QMenu* submenu = plugins->actions().first()->menu();
    ASSERT_TRUE(submenu);
    EXPECT_EQ(submenu->title(), QStringLiteral("Recording base"));
    QStringList texts;
    for (QAction* action : submenu->actions())
        texts << action->text();
    EXPECT_EQ(texts, QStringList({"About recording", "Plug-in load"}));
    QStringList about;
    for (QAction* action : window->findChild<QMenu*>(QStringLiteral("menu_About"))->actions())
        about << action->objectName();
    EXPECT_EQ(about, QStringList({"action_helpAboutVeltrano", "action_helpAboutPlugins", "action_helpAboutQt"}));
}

STARTUP_SCENARIO(MenusWithoutRecentFilesOrToasts)
{
    Manager* manager = Manager::instance();
    manager->initPrepare();
    CMainWindow* window = manager->getMainWindow();
    ASSERT_TRUE(window);
    const QList<QAction*> file = window->findChild<QMenu*>(QStringLiteral("menu_File"))->actions();
    ASSERT_GE(file.size(), 6);
    // Without the section, the separator at 4 is followed directly by the next regular action at
    // 5. Neither a header nor a second separator may remain.
    EXPECT_TRUE(file.at(4)->isSeparator());
    EXPECT_EQ(file.at(5)->objectName(), QStringLiteral("action_optionsExploreDocuments"));
    // The header must not exist at all below the window; a hidden action would still be found
    // here.
    EXPECT_EQ(window->findChild<QAction*>(QStringLiteral("action_fileMostRecentlyUsedHeader")), nullptr);
    EXPECT_FALSE(menuNames(window).contains(QStringLiteral("menu_Plugins")));

    // Both kinds of toast are tried before the check, so neither of them may create the shared one
    // while the option is off.
    CToast::showToast(QStringLiteral("off"));
    CToast::showErrorToast(QStringLiteral("off"));
    EXPECT_EQ(CToast::sharedToast(), nullptr);
}

TEST(MainWindowMenus, RecentFilesSectionAndPluginSubmenu)
{
    PluginHome home;
    // The plug-in has to be in the home before the child starts, because the scenario looks at the
    // menus straight after initPrepare().
    ASSERT_TRUE(PluginHome::copy(PluginHome::fixture("RecordingBasePlugin"), home.addFolder()));
    expectSucceeded(home.run("MenusWithRecentFilesAndPlugin"));
}

TEST(MainWindowMenus, NoRecentFilesSectionWhenShowIsZeroAndNoToastsWhenOff)
{
    PluginHome home;
    // Both options are stored before the run, so the child starts with them instead of changing
    // them while it runs.
    home.setOption(QStringLiteral("MostRecentlyUsedFileNames/show"), 0);
    home.setOption(QStringLiteral("Preferences/ShowToasts"), false);
    expectSucceeded(home.run("MenusWithoutRecentFilesOrToasts"));
}
